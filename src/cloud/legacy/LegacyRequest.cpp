/*
 * Builds, sends and reads the form requests of the account dialogs, with small helpers for their
 * labels, fields and waits. A base that address() does not accept becomes an empty URL, send()
 * turns that into a null reply, and read() turns a null reply into a default Answer.
 */
#include "LegacyRequest.h"

#include <QCryptographicHash>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QTimer>

#include "CustomMsgBox.h"
#include "SensitiveData.h"
#include "SharedNetwork.h"
#include "UnitUtil.h"

namespace LegacyRequest {

QString md5Hex(const QString& text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex());
}

QUrl address(const QString& base, const QString& path, const CloudRequest::Pairs& query)
{
    if (base.isEmpty() || !SensitiveData::isAcceptedUrl(base))
        return QUrl();
    return CloudRequest::address(base, path, query);
}

QString segment(const QString& text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

QNetworkReply* send(Method method, const QUrl& url, const CloudRequest::Pairs& form, const QString& token,
                    bool withLength)
{
    if (!url.isValid() || url.isEmpty())
        return nullptr;
    QNetworkRequest request = CloudRequest::build(url, CloudRequest::Content::Form, token);
    const QByteArray body = CloudRequest::formBody(form);
    if (withLength)
        request.setHeader(QNetworkRequest::ContentLengthHeader, body.size());
    QNetworkAccessManager* manager = sharedNetworkAccessManager();
    switch (method) {
    case Method::Get: return manager->get(request);
    case Method::Post: return manager->post(request, body);
    case Method::Put: return manager->put(request, body);
    }
    return nullptr;
}

Answer read(QNetworkReply* reply)
{
    Answer a;
    if (!reply)
        return a;
    // Without an HTTP answer the attribute is missing and converts to 0, so status 0 means no
    // status line arrived.
    a.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    a.networkError = reply->error() != QNetworkReply::NoError;
    // An aborted reply is closed and has nothing to read.
    if (reply->isOpen())
        a.body = reply->readAll();
    // Deletion is deferred because read() is called from handlers of the reply's own finished
    // signal.
    reply->deleteLater();
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(a.body, &error);
    // A JSON array also counts as json here; it leaves the object empty, and with it state and
    // msg.
    a.json = error.error == QJsonParseError::NoError && !doc.isNull();
    a.object = doc.object();
    a.state = a.object.value(QStringLiteral("status")).toString();
    a.msg = a.object.value(QStringLiteral("msg")).toString();
    return a;
}

void dropReplies(QObject* owner)
{
    for (QNetworkReply* reply : owner->findChildren<QNetworkReply*>(QString(), Qt::FindDirectChildrenOnly)) {
        // The disconnect has to come first: abort() emits finished at once and would call into an
        // owner that may be in its destructor.
        reply->disconnect(owner);
        reply->abort();
        delete reply;
    }
}

void setPlainText(QLabel* label, const QString& text)
{
    if (!label)
        return;
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
}

QLineEdit* field(const QString& placeholder, QWidget* parent, bool password)
{
    auto* edit = new QLineEdit(parent);
    edit->setPlaceholderText(placeholder);
    edit->setMinimumHeight(int(30 * UnitUtil::dpiScale96()));
    if (password)
        edit->setEchoMode(QLineEdit::Password);
    return edit;
}

void endWait(QWidget* dialog, QTimer* timer)
{
    timer->stop();
    dialog->setCursor(Qt::ArrowCursor);
}

void timedOut(QWidget* dialog, QTimer* timer, QNetworkReply* reply, const QString& title, const QString& text)
{
    // The timer and cursor are reset before abort(), whose finished signal can run the dialog's
    // handler before this function goes on.
    endWait(dialog, timer);
    if (reply)
        reply->abort();
    CustomMsgBox::showInformation(dialog, title, text);
}

} // namespace LegacyRequest
