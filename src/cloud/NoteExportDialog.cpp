/*
 * Runs the export as a chain of network steps inside the dialog's exec(). The view reports the
 * redirect to cefUrlChange, which leads to getToken, upload, one uploadFinished per file and at
 * last makeNote. Each request has its own time limit, and m_finished is the shared end mark:
 * whichever step ends the export sets it, and replies that finish later return at once. The dialog
 * closes with reject() after success as well, so the caller has to read noteCreated and not the
 * result of exec().
 */
#include "NoteExportDialog.h"

#include <QDir>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHttpMultiPart>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMimeDatabase>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QScreen>
#include <QTimer>
#include <QUrlQuery>

#include "CustomMsgBox.h"
#include "JXDocument.h"
#include "JXView.h"
#include "AppFrame.h"
#include "RandomToken.h"
#include "RuningLog.h"
#include "SensitiveData.h"
#include "SharedNetwork.h"
#include "UnitUtil.h"
#include "YDNoteExport.h"

#ifndef RF_NOTE_CLIENT_ID
#define RF_NOTE_CLIENT_ID ""
#endif

QString CefYoudaoNoteDialog::s_clientId = QStringLiteral(RF_NOTE_CLIENT_ID);

namespace {
// Compares the host alone, in any letter case. An address without a host matches nothing, so two
// empty addresses do not count as the same place.
bool sameHost(const QUrl& a, const QUrl& b)
{
    return !a.host().isEmpty() && a.host().compare(b.host(), Qt::CaseInsensitive) == 0;
}
} // namespace

CefYoudaoNoteView::CefYoudaoNoteView(QWidget* parent, QWidget* placement, const QString& address)
    : CefBrowserBase(parent, placement, 11, address)
{
}

void CefYoudaoNoteView::cefLoadChange(const QString& url)
{
    emit cefUrlChange(url);
}

void CefYoudaoNoteView::cefLoadFininsh()
{
    emit loadFinish();
}

bool CefYoudaoNoteView::acceptsNavigation(const QUrl& url, bool mainFrame) const
{
    const QUrl root(SensitiveData::s_noteRedirectUrl);
    if (mainFrame && sameHost(url, root)) {
        // The signal is sent from the event loop, after this call has returned its answer, since
        // the receiver may open message boxes and end the dialog. The view may be gone by then,
        // which the QPointer notices. The const_cast is needed because this method is const and
        // the signal is not.
        QPointer<CefYoudaoNoteView> self(const_cast<CefYoudaoNoteView*>(this));
        const QString text = url.toString(QUrl::FullyEncoded);
        QTimer::singleShot(0, self, [self, text] {
            if (self)
                emit self->cefUrlChange(text);
        });
        return false;
    }
    // Frames inside the page, and other hosts, follow the base class's rules.
    return CefBrowserBase::acceptsNavigation(url, mainFrame);
}

CefYoudaoNoteDialog::CefYoudaoNoteDialog(QWidget* parent, QWidget* placement)
    : QDialog(parent), m_placement(placement)
{
    // The state must exist before the view is made below, as authorizeUrl puts it into the first
    // address.
    m_state = randomUrlToken(18);
    setWindowTitle(tr("YouDaoNote"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    // The size is given for a scale of 1 and cut to whole pixels: at 1.5 it becomes 1447 by 1020.
    const double d = UnitUtil::dpiScale();
    const QSize size(int(965 * d), int(680 * d));
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect g = screen->geometry();
        move((g.width() - size.width()) / 2, (g.height() - size.height()) / 2);
    }
    setFixedSize(size);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_view = new CefYoudaoNoteView(this, placement, authorizeUrl().toString(QUrl::FullyEncoded));
    m_view->setFixedSize(size);
    connect(m_view, &CefYoudaoNoteView::loadFinish, this, &CefYoudaoNoteDialog::loadFinish);
    connect(m_view, &CefYoudaoNoteView::cefUrlChange, this, &CefYoudaoNoteDialog::cefUrlChange);
    layout->addWidget(m_view);
}

// All four settings are needed: the service address for authorising, uploading and creating, the
// redirect address to recognise the answer, the viewer API for the token, and the client id.
bool CefYoudaoNoteDialog::isAvailable()
{
    return !s_clientId.isEmpty() && !SensitiveData::s_noteServiceUrl.isEmpty()
           && !SensitiveData::s_noteRedirectUrl.isEmpty() && !SensitiveData::s_viewerApi.isEmpty();
}

QUrl CefYoudaoNoteDialog::authorizeUrl() const
{
    QUrl url(SensitiveData::join(SensitiveData::s_noteServiceUrl, QStringLiteral("oauth/authorize2")));
    QUrlQuery q;
    // cefUrlChange compares the state sent here with the one that comes back. The redirect address
    // is sent once more with the code in getToken, and the two have to be the same.
    q.addQueryItem(QStringLiteral("client_id"), s_clientId);
    q.addQueryItem(QStringLiteral("response_type"), QStringLiteral("code"));
    q.addQueryItem(QStringLiteral("state"), m_state);
    q.addQueryItem(QStringLiteral("display"), QStringLiteral("pc"));
    q.addQueryItem(QStringLiteral("redirect_uri"), SensitiveData::s_noteRedirectUrl);
    url.setQuery(q);
    return url;
}

QNetworkAccessManager* CefYoudaoNoteDialog::network()
{
    // A manager given by setNetworkManager is kept; the shared one is fetched only when there is
    // none or the earlier one has been destroyed.
    if (!m_network)
        m_network = sharedNetworkAccessManager();
    return m_network;
}

void CefYoudaoNoteDialog::loadFinish()
{
    // Only changes how the page looks. When the selector finds nothing, the script fails inside
    // the page and the export does not depend on it.
    if (m_view)
        m_view->runJavaScript(QStringLiteral(
            "document.querySelector('body > div.bd > div.login-main > div.login-right').hidden = true"));
}

void CefYoudaoNoteDialog::cefUrlChange(const QString& text)
{
    const QUrl url(text, QUrl::TolerantMode);
    if (m_redirectTaken || !sameHost(url, QUrl(SensitiveData::s_noteRedirectUrl)))
        return;
    // The view can report an address both from acceptsNavigation and from cefLoadChange, and a
    // code is good for one exchange. The mark is set before the checks, so an answer that fails
    // them also uses up this dialog's only try.
    m_redirectTaken = true;
    const QUrlQuery query(url);
    // The state ties the answer to the request made by this dialog, so it is checked before the
    // code is even read.
    if (query.queryItemValue(QStringLiteral("state"), QUrl::FullyDecoded) != m_state) {
        fail(this, tr("Attention"), tr("The note service's answer could not be checked. Please try again."));
        return;
    }
    const QString code = query.queryItemValue(QStringLiteral("code"), QUrl::FullyDecoded);
    if (code.isEmpty()) {
        fail(this, tr("Attention"), tr("The note service did not authorise the export."));
        return;
    }
    getToken(code);
}

void CefYoudaoNoteDialog::fail(QWidget* parent, const QString& title, const QString& text, QNetworkReply* abort)
{
    if (m_finished)
        return;
    // Set before the abort and the message box: abort() emits finished at once, and the box runs
    // an event loop in which other replies and timers may end. They all find the export over, so
    // only the first failure is shown.
    m_finished = true;
    // The aborted reply's own end then finds the export over.
    if (abort)
        abort->abort();
    CustomMsgBox::showWarning(parent, title, text, QMessageBox::Ok);
    reject();
}

QTimer* CefYoudaoNoteDialog::startTimer(int ms, QNetworkReply* reply, const QString& text, bool onParent)
{
    auto* timer = new QTimer(this);
    timer->setSingleShot(true);
    // A coarse timer may fire up to 5 % early: a time limit is kept exactly.
    timer->setTimerType(Qt::PreciseTimer);
    // The reply may be deleted before the timer is, so the timeout must not hold a plain pointer
    // to it. A null reply is simply not aborted.
    QPointer<QNetworkReply> guarded(reply);
    connect(timer, &QTimer::timeout, this, [this, guarded, text, onParent] {
        // The box goes to the parent window when this dialog has been made invisible, as it is
        // during the token exchange.
        fail(onParent ? parentWidget() : this, tr("Attention"), text, guarded);
    });
    timer->start(ms);
    return timer;
}

void CefYoudaoNoteDialog::getToken(const QString& code)
{
    // Hiding a QDialog would end its exec(), so it is made fully transparent and the export goes
    // on behind it.
    setWindowOpacity(0);
    // The maker's service holds the client secret and makes the exchange.
    QNetworkRequest request(QUrl(SensitiveData::join(SensitiveData::s_viewerApi, QStringLiteral("public/api/youdao/pc"))));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/x-www-form-urlencoded"));
    QUrlQuery body;
    // QUrlQuery leaves a "+" as it is, and a form reader takes that for a space. Encoded
    // beforehand, "a+b" is sent as "a%2Bb".
    body.addQueryItem(QStringLiteral("code"), QString::fromLatin1(QUrl::toPercentEncoding(code)));
    body.addQueryItem(QStringLiteral("redirect_uri"),
                      QString::fromLatin1(QUrl::toPercentEncoding(SensitiveData::s_noteRedirectUrl)));
    QNetworkReply* reply = network()->post(request, body.toString(QUrl::FullyEncoded).toUtf8());
    reply->setParent(this);
    QTimer* timer = startTimer(8000, reply, tr("Login timed out."), true);
    connect(reply, &QNetworkReply::finished, this, [this, reply, timer] {
        // Stopped first, so that the time limit cannot strike after the answer has come.
        timer->stop();
        reply->deleteLater();
        if (m_finished)
            return;
        const QJsonObject o = QJsonDocument::fromJson(reply->readAll()).object();
        const QString token = o.value(QStringLiteral("accessToken")).toString();
        // An answer that is no JSON object gives an empty token, so it ends here just as a network
        // error does.
        if (reply->error() != QNetworkReply::NoError || token.isEmpty()) {
            fail(parentWidget(), tr("Attention"), tr("Login failed."));
            return;
        }
        upload(token);
    });
}

QString CefYoudaoNoteDialog::safeFileName(const QString& name)
{
    QString out;
    for (const QChar c : name) {
        // A line end would break the part's header, and a bare quote would end the name early:
        // a"b.png becomes a\"b.png.
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            continue;
        if (c == QLatin1Char('"') || c == QLatin1Char('\\'))
            out += QLatin1Char('\\');
        out += c;
    }
    return out;
}

static QByteArray oauthHeader(const QString& token)
{
    return "OAuth oauth_token=\"" + token.toLatin1() + '"';
}

void CefYoudaoNoteDialog::upload(const QString& token)
{
    const QFileInfoList files = QDir(resourceFolder).entryInfoList(QDir::Files | QDir::NoSymLinks, QDir::Name | QDir::IgnoreCase);
    m_uploadTotal = 0;
    m_uploadedCount = 0;
    QMimeDatabase mime;
    for (const QFileInfo& info : files) {
        auto* file = new QFile(info.filePath());
        if (!file->open(QIODevice::ReadOnly)) {
            // A file that cannot be opened is left out and not counted, so the count of finished
            // uploads can still reach the total.
            delete file;
            continue;
        }
        auto* multi = new QHttpMultiPart(QHttpMultiPart::FormDataType);
        QHttpPart part;
        part.setHeader(QNetworkRequest::ContentDispositionHeader,
                       QStringLiteral("form-data; name=\"file\"; filename=\"%1\"").arg(safeFileName(info.fileName())));
        part.setHeader(QNetworkRequest::ContentTypeHeader, mime.mimeTypeForFile(info).name());
        part.setBodyDevice(file);
        // setBodyDevice does not take the file over, and it has to stay open while the request is
        // sent. So the file belongs to the multipart, the multipart to the reply and the reply to
        // the dialog; deleting the reply frees all three.
        file->setParent(multi);
        multi->append(part);
        QNetworkRequest request(QUrl(SensitiveData::join(SensitiveData::s_noteServiceUrl, QStringLiteral("yws/open/resource/upload.json"))));
        request.setRawHeader("Authorization", oauthHeader(token));
        QNetworkReply* reply = network()->post(request, multi);
        multi->setParent(reply);
        reply->setParent(this);
        // The uploads run side by side, but their finished signals are handled only once control
        // is back in the event loop. The total is therefore complete before the first
        // uploadFinished compares with it.
        ++m_uploadTotal;
        QTimer* timer = startTimer(16000, reply, tr("Network request timed out.\nPlease check the network state."), false);
        const QString path = info.filePath();
        connect(reply, &QNetworkReply::finished, this,
                [this, reply, timer, path, token] { uploadFinished(reply, timer, path, token); });
    }
    // Nothing to upload: the note is made at once.
    if (m_uploadTotal == 0)
        makeNote(token, noteTitle, noteContent);
}

void CefYoudaoNoteDialog::uploadFinished(QNetworkReply* reply, QTimer* timer, const QString& filePath,
                                         const QString& token)
{
    timer->stop();
    reply->deleteLater();
    if (m_finished)
        return;
    const QJsonDocument doc = QJsonDocument::fromJson(reply->readAll());
    // One failed picture ends the whole export, and no note is made without it.
    if (reply->error() != QNetworkReply::NoError || !doc.isObject()) {
        fail(this, tr("Attention"), tr("A picture could not be sent to the note service."));
        return;
    }
    const QJsonObject o = doc.object();
    // With the quotes a whole attribute value has to match, so "pic1" does not also change the
    // start of "pic10".
    const auto quoted = [](const QString& s) { return QLatin1Char('"') + s + QLatin1Char('"'); };
    // The answer comes in two forms. With a "path", both path and src hold the full local file
    // path in the HTML and are replaced. Otherwise src holds the file's name without folder and
    // last suffix: for /tmp/x/pic1.png, src="pic1" gets the answer's url.
    if (o.contains(QStringLiteral("path"))) {
        const QString p = o.value(QStringLiteral("path")).toString();
        const QString s = o.value(QStringLiteral("src")).toString();
        noteContent.replace(QStringLiteral("path=") + quoted(filePath), QStringLiteral("path=") + quoted(p));
        noteContent.replace(QStringLiteral("src=") + quoted(filePath), QStringLiteral("src=") + quoted(s));
    } else {
        const QString u = o.value(QStringLiteral("url")).toString();
        const QString base = QFileInfo(filePath).completeBaseName();
        noteContent.replace(QStringLiteral("src=") + quoted(base), QStringLiteral("src=") + quoted(u));
    }
    // Only successes are counted, and the uploads may end in any order; the one that completes the
    // total makes the note, when every reference has been rewritten.
    if (++m_uploadedCount == m_uploadTotal)
        makeNote(token, noteTitle, noteContent);
}

void CefYoudaoNoteDialog::makeNote(const QString& token, const QString& title, const QString& content)
{
    auto* multi = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    for (const auto& field : {qMakePair(QStringLiteral("content"), content), qMakePair(QStringLiteral("title"), title)}) {
        QHttpPart part;
        part.setHeader(QNetworkRequest::ContentDispositionHeader, QStringLiteral("form-data; name=\"%1\"").arg(field.first));
        part.setBody(field.second.toUtf8());
        multi->append(part);
    }
    QNetworkRequest request(QUrl(SensitiveData::join(SensitiveData::s_noteServiceUrl, QStringLiteral("yws/open/note/create.json"))));
    request.setRawHeader("Authorization", oauthHeader(token));
    QNetworkReply* reply = network()->post(request, multi);
    multi->setParent(reply);
    reply->setParent(this);
    QTimer* timer = startTimer(10000, reply, tr("network request timed out.\nPlease check the network state."), false);
    connect(reply, &QNetworkReply::finished, this, [this, reply, timer] {
        timer->stop();
        reply->deleteLater();
        if (m_finished)
            return;
        // Success is read from the first characters of the answer, not from the reply's error
        // code: anything that does not start with exactly {"path": counts as not created.
        noteCreated = reply->readAll().startsWith("{\"path\":");
        if (!noteCreated) {
            // Set before the box opens, since its event loop may run other handlers of this
            // dialog.
            m_finished = true;
            CustomMsgBox::showInformation(parentWidget(), tr("Failed"), tr("Failed to create."));
        }
        m_finished = true;
        reject();
    });
}

namespace NoteExport {

void exportActiveMap(AppFrame* frame)
{
    JXView* view = frame ? frame->canvasJXView() : nullptr;
    QWidget* window = frame ? frame->frameWindow() : nullptr;
    JXDocument* doc = view ? view->document() : nullptr;
    // A missing frame, view or document ends the command without a message.
    if (!doc)
        return;
    // Checked before the map is written, so nothing is exported that could not be sent.
    if (!CefYoudaoNoteDialog::isAvailable()) {
        CustomMsgBox::showInformation(window, CefYoudaoNoteDialog::tr("YouDaoNote"),
                                      CefYoudaoNoteDialog::tr("Exporting to the note service needs its addresses "
                                                              "and client id, and this build has none."));
        return;
    }
    YDNoteExport exporter(doc);
    QString html;
    if (!exporter.exportHtmlContent(html)) {
        CustomMsgBox::showInformation(window, CefYoudaoNoteDialog::tr("YouDaoNote"),
                                      CefYoudaoNoteDialog::tr("The map could not be written as a note."));
        return;
    }
    CefYoudaoNoteDialog dialog(window, window);
    dialog.noteTitle = QFileInfo(doc->fileName()).completeBaseName();
    dialog.noteContent = html;
    dialog.resourceFolder = exporter.resourceFolder;
    // Returns when the dialog rejects itself or the user closes it. Requests still running belong
    // to the dialog and go with it at the end of this function.
    dialog.exec();
    if (dialog.noteCreated)
        CustomMsgBox::showInformation(window, CefYoudaoNoteDialog::tr("YouDaoNote"),
                                      CefYoudaoNoteDialog::tr("The map was saved as a note."));
}

} // namespace NoteExport
