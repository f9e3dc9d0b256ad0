/*
 * Keeps one client per process for the current token and sends its requests with that token as
 * bearer. A request method builds the address and body, sends them and hands the reply to track(),
 * which wires it to a finished slot, an error slot and the SSL slot. The finished slots read the
 * body, let logReply() log it and schedule the reply's deletion, then turn accepted JSON into
 * signals. createCoopFile() has to succeed before patchShareLink(), because the file key it stores
 * becomes part of the share address.
 */
#include "CoopRequestManager.h"

#include "JXFilePathManager.h"
#include "RuningLog.h"
#include "SensitiveData.h"
#include "SharedNetwork.h"

#include <QDomDocument>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaEnum>
#include <QMutex>
#include <QMutexLocker>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QPointer>

namespace {
// Guards g_coopClient in instance() and reset(); it does not cover the requests themselves.
QMutex g_coopMutex;
// A QPointer, because the parent given to instance() may destroy the client; it then reads as null
// and the next instance() call makes a new one.
QPointer<CoopRequestManager> g_coopClient;
constexpr int kCoopTimeoutMs = 30000;
// Used in the Content-Type header and in the body's separators; the two must match or the server
// cannot split the parts.
const QByteArray kCoopBoundary = "JXATA170414";

// A field value or file name inside the multipart header: no line breaks,
// quotes escaped (RFC 7578).
QByteArray coopHeaderText(const QString& text)
{
    // A line break left in would end the header line early. The name a"b comes out as a%22b.
    QByteArray v = text.toUtf8();
    v.replace('\r', "").replace('\n', "");
    v.replace('"', "%22");
    return v;
}
} // namespace

// Reads the endpoint table on each call. The first "coop_api" entry decides: if its address is
// empty or not accepted the result is empty, and later entries are not tried.
QString CoopRequestManager::serviceBase()
{
    const QString path = SensitiveData::tablePath();
    if (path.isEmpty())
        return QString();
    QDomDocument doc;
    if (!JXFilePathManager::loadXmlFile(doc, path, nullptr))
        return QString();
    for (QDomElement e = doc.documentElement().firstChildElement(QStringLiteral("endpoint")); !e.isNull();
         e = e.nextSiblingElement(QStringLiteral("endpoint"))) {
        if (e.attribute(QStringLiteral("key")) != QLatin1String("coop_api"))
            continue;
        QString url = e.attribute(QStringLiteral("url")).trimmed();
        if (url.isEmpty() || !SensitiveData::isAcceptedUrl(url))
            return QString();
        // patchShareLink() appends the file key straight to the base, so the slash must be there.
        if (!url.endsWith(QLatin1Char('/')))
            url += QLatin1Char('/');
        return url;
    }
    return QString();
}

QString CoopRequestManager::shareLink(const QString& fileKey)
{
    if (SensitiveData::s_coopEditorUrl.isEmpty())
        return QString();
    // Encoding keeps the key a single path segment: "a/b" becomes "a%2Fb".
    return SensitiveData::join(SensitiveData::s_coopEditorUrl,
                               QStringLiteral("app/editor/") + QString::fromLatin1(QUrl::toPercentEncoding(fileKey)));
}

CoopRequestManager* CoopRequestManager::instance(QObject* parent, const QString& token)
{
    QMutexLocker lock(&g_coopMutex);
    // A token of "0" counts as not signed in, just like an empty one.
    if (token.isEmpty() || token == QLatin1String("0"))
        return nullptr;
    // With an unchanged token the existing client is returned as it is; the endpoint table is not
    // read again and the parent argument is ignored.
    if (g_coopClient && g_coopClient->m_token == token)
        return g_coopClient;
    const QString base = serviceBase();
    if (base.isEmpty())
        return nullptr;
    // Deletion is deferred, so a slot of the old client that is still running can finish. Its
    // connections end when it is destroyed.
    if (g_coopClient)
        g_coopClient->deleteLater();
    g_coopClient = new CoopRequestManager(parent, base, token);
    return g_coopClient;
}

void CoopRequestManager::reset()
{
    QMutexLocker lock(&g_coopMutex);
    // Deletes at once, unlike instance(), so it must not be called from a handler running directly
    // on one of the client's signals.
    delete g_coopClient.data();
    g_coopClient = nullptr;
}

CoopRequestManager::CoopRequestManager(QObject* parent, const QString& base, const QString& token)
    : QObject(parent), m_token(token), m_network(new CappedNetworkAccessManager(this)), m_base(base)
{
}

QUrl CoopRequestManager::imageUrl(const QString& base, const QString& name)
{
    // The name is one encoded path segment: it cannot reach another path or query.
    const QString segment = QString::fromLatin1(QUrl::toPercentEncoding(name));
    // The query is added after encoding, so its "?" stays a separator while one in the name
    // becomes "%3F".
    return QUrl(SensitiveData::join(base, QStringLiteral("image/") + segment + QStringLiteral("?type=canvas")));
}

QNetworkRequest CoopRequestManager::request(const QUrl& url, const QByteArray& contentType) const
{
    QNetworkRequest r(url);
    r.setRawHeader("Content-Type", contentType);
    r.setRawHeader("Authorization", "Bearer " + m_token.toUtf8());
    // The limit is on silence, not total time: a transfer is aborted after 30 seconds without any
    // bytes moving.
    r.setTransferTimeout(kCoopTimeoutMs);
    return r;
}

// The finished signal carries no reply, so a lambda passes it on. After a failure Qt emits
// errorOccurred and then finished, so both slots run; the reply is released in the finished one.
template <class Finished, class Failed>
void CoopRequestManager::track(QNetworkReply* reply, Finished finished, Failed failed)
{
    connect(reply, &QNetworkReply::finished, this, [this, reply, finished] { (this->*finished)(reply); });
    connect(reply, &QNetworkReply::errorOccurred, this, failed);
    connect(reply, &QNetworkReply::sslErrors, this, &CoopRequestManager::onHttpPutSslError);
}

QNetworkReply* CoopRequestManager::uploadCanvasImage(const QByteArray& data, const QString& name)
{
    // Nothing is sent without a name, so callers must expect null. A returned reply is deleted
    // after it finishes and must not be kept beyond that.
    if (name.isEmpty())
        return nullptr;
    QNetworkReply* reply = m_network->put(request(imageUrl(m_base, name), "application/octet-stream"), data);
    track(reply, &CoopRequestManager::imageUpliadFinished, &CoopRequestManager::imageUploadError);
    return reply;
}

// Three parts: name, folder_id and the file. An empty line ends the headers of a part, and the
// CRLF after the data belongs to the next separator, not to the file.
QByteArray CoopRequestManager::importBody(const QString& name, const QByteArray& data)
{
    const QByteArray crlf = "\r\n";
    const QByteArray open = "--" + kCoopBoundary + crlf;
    const QByteArray text = coopHeaderText(name);
    QByteArray body;
    body += open + "Content-Disposition: form-data; name=\"name\"" + crlf + crlf + text + crlf;
    body += open + "Content-Disposition: form-data; name=\"folder_id\"" + crlf + crlf + "0" + crlf;
    body += open + "Content-Disposition: form-data; name=\"files\"; filename=\"" + text + "\"" + crlf;
    body += "Content-Type: application/octet-stream" + crlf + crlf;
    body += data + crlf;
    body += "--" + kCoopBoundary + "--";
    return body;
}

QNetworkReply* CoopRequestManager::createCoopFile(const QString& name, const QByteArray& data)
{
    QNetworkReply* reply = m_network->post(
        request(QUrl(SensitiveData::join(m_base, QStringLiteral("import"))), "multipart/form-data; boundary=" + kCoopBoundary),
        importBody(name, data));
    track(reply, &CoopRequestManager::createCoopFileFinished, &CoopRequestManager::createCoopFileError);
    return reply;
}

QByteArray CoopRequestManager::shareBody(int role, bool encrypt)
{
    // Role 2 with encryption gives {"role":2,"encrypt":1}; role 7 is sent as 0.
    const int r = (role == 1 || role == 2) ? role : 0;
    return "{\"role\":" + QByteArray::number(r) + ",\"encrypt\":" + QByteArray(encrypt ? "1" : "0") + "}";
}

QNetworkReply* CoopRequestManager::patchShareLink(int role, bool encrypt)
{
    // Needs the key stored by createCoopFileFinished(), so call it after createCoopFileSuccess.
    // Key "k1" gives the base followed by "k1/coop/share".
    const QUrl url(m_base + QString::fromLatin1(QUrl::toPercentEncoding(m_fileKey)) + QStringLiteral("/coop/share"));
    QNetworkReply* reply =
        m_network->sendCustomRequest(request(url, "application/json;charset=UTF-8"), "PATCH", shareBody(role, encrypt));
    track(reply, &CoopRequestManager::patchShareLinkFinished, &CoopRequestManager::patchShareLinkError);
    return reply;
}

bool CoopRequestManager::logReply(QNetworkReply* reply, const QByteArray& body, bool logBody)
{
    // Done first so that failed replies are freed too. Deletion waits for the event loop, so the
    // attributes below can still be read.
    reply->deleteLater();
    if (reply->error() != QNetworkReply::NoError) {
        RuningLog::log(QStringLiteral("获取返回数据失败."));
        return false;
    }
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (status.isValid())
        RuningLog::log(QStringLiteral("response code:%1").arg(status.toInt()));
    const QVariant reason = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute);
    if (reason.isValid())
        RuningLog::log(QStringLiteral("Http Reason:%1").arg(reason.toString()));
    RuningLog::log(QStringLiteral("response :%1")
                       .arg(logBody ? QString::fromUtf8(body) : QStringLiteral("(%1 bytes)").arg(body.size())));
    return true;
}

void CoopRequestManager::createCoopFileFinished(QNetworkReply* reply)
{
    const QByteArray body = reply->readAll();
    if (!logReply(reply, body, true))
        return;
    const QJsonObject o = QJsonDocument::fromJson(body).object();
    // This code is a field of the JSON, separate from the HTTP status. Malformed JSON gives an
    // empty object, whose code reads as 0 and is refused.
    if (o.value(QStringLiteral("code")).toInt() != 200 || !o.value(QStringLiteral("data")).isArray())
        return;
    for (const QJsonValue& v : o.value(QStringLiteral("data")).toArray()) {
        if (!v.isObject())
            continue;
        // The first object in the array wins. The key is stored before the signal, so a handler
        // can call patchShareLink() right away.
        m_fileKey = v.toObject().value(QStringLiteral("fileKey")).toString();
        emit createCoopFileSuccess();
        return;
    }
}

void CoopRequestManager::patchShareLinkFinished(QNetworkReply* reply)
{
    const QByteArray body = reply->readAll();
    if (!logReply(reply, body, false))
        return;
    const QJsonObject o = QJsonDocument::fromJson(body).object();
    if (o.value(QStringLiteral("code")).toInt() != 200 || !o.value(QStringLiteral("data")).isObject())
        return;
    const QJsonObject data = o.value(QStringLiteral("data")).toObject();
    const QString role = data.value(QStringLiteral("role")).toString();
    // The reply names the role in words, while the request sent it as a number; this maps it back
    // to the same numbers.
    const int r = role == QLatin1String("FileEditor") ? 2 : role == QLatin1String("FileViewer") ? 1 : 0;
    emit shapreLinkFinished(r, data.value(QStringLiteral("pwd")).toString(), shareLink(m_fileKey));
}

void CoopRequestManager::imageUpliadFinished(QNetworkReply* reply)
{
    // The reply still has to pass through logReply(), which is what frees it.
    logReply(reply, reply->readAll(), true);
}

void CoopRequestManager::logError(QNetworkReply::NetworkError error)
{
    const QMetaEnum e = QMetaEnum::fromType<QNetworkReply::NetworkError>();
    RuningLog::log(QStringLiteral("地址调用失败 ：%1").arg(QString::fromLatin1(e.valueToKey(error))));
}

void CoopRequestManager::createCoopFileError(QNetworkReply::NetworkError error) { logError(error); }
void CoopRequestManager::patchShareLinkError(QNetworkReply::NetworkError error) { logError(error); }
void CoopRequestManager::imageUploadError(QNetworkReply::NetworkError error) { logError(error); }

// Only logs. The errors are not ignored, so Qt fails the connection and the error and finished
// slots follow.
void CoopRequestManager::onHttpPutSslError(const QList<QSslError>& errors)
{
    RuningLog::log(QStringLiteral("SSL 错误."));
    for (const QSslError& e : errors)
        RuningLog::log(e.errorString());
}
