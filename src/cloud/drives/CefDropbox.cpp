/*
 * Connects the Dropbox pages to the application: sign-in through the system browser, transfers the
 * page asks for, and quick open and save without the page. For sign-in, a loopback listener
 * receives the code and the page exchanges it for a token. Page transfers keep token and path in
 * members, start from a timer and report by signals, while the quick functions take everything as
 * arguments and return a string that is empty on failure. Uploads and quick transfers wait for
 * their reply and abort it if the wait fails; they share the flags in the drive namespace. Places
 * in Dropbox are written as entries of the form made by entryOf.
 */
#include "CefDropbox.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrlQuery>

#include "AppFrame.h"
#include "CustomMsgBox.h"
#include "DataFormat.h"
#include "DriveAccess.h"
#include "DriveFiles.h"
#include "JXDocument.h"
#include "JXView.h"
#include "LoopbackSignIn.h"
#include "RuningLog.h"
#include "SensitiveData.h"
#include "SharedNetwork.h"

namespace {
// Dropbox's codes: letters, digits and "._~-".
const char* const kDropboxCodeForm = "[A-Za-z0-9._~-]{1,512}";

// Dropbox's content calls take their parameters as JSON in the Dropbox-API-Arg header, which
// leaves the body free for the bare file content.
QNetworkRequest dropboxRequest(const QString& path, const QString& token, const QByteArray& arg)
{
    QNetworkRequest request(QUrl(SensitiveData::join(SensitiveData::s_dropboxContentUrl, path)));
    request.setRawHeader("Authorization", "Bearer " + token.toUtf8());
    request.setRawHeader("Dropbox-API-Arg", arg);
    return request;
}
} // namespace

// Both address functions are called before the base class exists, so they must not depend on the
// object's state.
CefDropbox::CefDropbox(QWidget* parent, QWidget* mainWindow)
    : DriveView(parent, mainWindow, 6, openPageAddress(), savePageAddress())
{
    // Closing the window deletes the object, so pointers to it must not be kept past that.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlag(Qt::WindowMinimizeButtonHint, false);
}

CefDropbox::~CefDropbox()
{
    // abort() emits finished at once. In the destructor's body the members still exist, so the
    // upload's handler can close the file and clear replyPending.
    if (m_upload)
        m_upload->abort();
}

QString CefDropbox::openPageAddress()
{
    return SensitiveData::join(SensitiveData::s_drivePageUrl,
                               QStringLiteral("drivesdk/dropbox/dropboxOpen2.html#action=open#version=9"));
}

QString CefDropbox::savePageAddress()
{
    return SensitiveData::join(SensitiveData::s_drivePageUrl, QStringLiteral("drivesdk/dropbox/dropboxSave2.html#version=9"));
}

// Returns an empty URL when the address or the client id is missing, which jsCallDropBox treats as
// a failure. The state value goes out with the request and comes back with the redirect, as OAuth
// 2.0 defines, so that an answer can be matched to its attempt.
QUrl CefDropbox::authorizeUrl(const QString& clientId, const QString& redirectUri, const QString& state)
{
    if (SensitiveData::s_dropboxAuthUrl.isEmpty() || clientId.isEmpty())
        return QUrl();
    QUrl url(SensitiveData::join(SensitiveData::s_dropboxAuthUrl, QStringLiteral("oauth2/authorize")));
    QUrlQuery q;
    q.addQueryItem(QStringLiteral("response_type"), QStringLiteral("code"));
    q.addQueryItem(QStringLiteral("client_id"), clientId);
    q.addQueryItem(QStringLiteral("redirect_uri"), redirectUri);
    q.addQueryItem(QStringLiteral("state"), state);
    url.setQuery(q);
    return url;
}

// Accepts a path with or without a leading slash: "/a/b.pdf" and "a/b.pdf" both give
// "#$#/Dropbox/a/b.pdf". openFileQuick and uploadFile take this form apart again, so all three
// must change together.
QString CefDropbox::entryOf(const QString& path)
{
    return QStringLiteral("#$#/Dropbox") + (path.startsWith(QLatin1Char('/')) ? path : QLatin1Char('/') + path);
}

void CefDropbox::prepareSave(const QString& title, const QString& localPath, const QString& fileName,
                             const QString& entry, bool notify, bool watchdog)
{
    keepSaveTarget(title, localPath, fileName, entry, notify);
    watchSave(watchdog);
}

QString CefDropbox::fileNameScript(const QString& json) const
{
    // The argument is put into the script as it is, so it must already be a complete JSON value,
    // quotes included.
    return QStringLiteral("app.inputValue = ") + json + QLatin1Char(';');
}

// ---- authorization

QString CefDropbox::missingSetting(const QString& clientId)
{
    if (SensitiveData::s_dropboxAuthUrl.isEmpty())
        return SensitiveData::missingText("dropboxAuth", tr("Dropbox sign-in needs the address of Dropbox's "
                                                            "authorization site (\"dropboxAuth\" in endpoints.xml), "
                                                            "and none is set up."));
    if (clientId.isEmpty())
        return tr("Dropbox sign-in needs the application key (\"dropboxAppKey\" in endpoints.xml), and none is set up.");
    return QString();
}

// Starts one sign-in attempt: settings are checked first, then the listener is bound, and only
// then is the address built, because it needs the listener's redirect address and state.
void CefDropbox::jsCallDropBox(QString clientId)
{
    if (!placement())
        return;
    const QString missing = missingSetting(clientId);
    if (!missing.isEmpty()) {
        RuningLog::errorLog(QStringLiteral("Dropbox: no authorization site or application key is set up"));
        CustomMsgBox::showInformation(this, tr("Login In"), missing);
        return;
    }
    listenSuccessLogin();
    if (!m_signIn->listen()) {
        CustomMsgBox::showInformation(this, tr("Login In"), LoopbackSignIn::listenFailedText());
        return;
    }
    const QUrl url = authorizeUrl(clientId, m_signIn->redirectUri(), m_signIn->state());
    if (url.isEmpty()) {
        // No browser will be opened, so no answer can come and the listener is stopped.
        m_signIn->stop();
        RuningLog::errorLog(QStringLiteral("Dropbox: the authorization address could not be made"));
        CustomMsgBox::showInformation(this, tr("Login In"), tr("Login failed, please login again."));
        return;
    }
    emit authorizationOpened(url);
    QDesktopServices::openUrl(url);
}

void CefDropbox::listenSuccessLogin()
{
    // One listener serves later attempts too; connecting it again would hand each code to the page
    // more than once.
    if (m_signIn)
        return;
    m_signIn = new LoopbackSignIn(this);
    m_signIn->setPageExchange(QString::fromLatin1(kDropboxCodeForm));
    connect(m_signIn, &LoopbackSignIn::codeReceived, this, &CefDropbox::getSuccessInfo);
}

void CefDropbox::getSuccessInfo(const QString& code)
{
    if (code.isEmpty())
        return;
    // jsonString turns the code into a quoted literal. The page's call returns a promise, so
    // codeInit runs only when the token has arrived, after this method has returned.
    const QString script = QStringLiteral("app.getDropBoxUserToken(") + QString::fromLatin1(drivefiles::jsonString(code))
                           + QStringLiteral(").then(infor=>app.codeInit(infor))");
    runJavaScript(script);
    emit codeHandedOn(script);
    // The browser is in front at this point, so the window is raised to bring the user back.
    if (QWidget* w = placement() ? placement()->window() : nullptr) {
        w->raise();
        w->activateWindow();
    }
}

void CefDropbox::jsCallAuthorize(QString token)
{
    drive::pageCalled = true;
    // The page sends the word "quit" in place of a token; the signal's third argument tells the
    // two cases apart.
    if (token == QLatin1String("quit"))
        emit refreshToken(QStringLiteral("quit"), QStringLiteral("Dropbox"), true, 0);
    else
        emit refreshToken(token, QStringLiteral("Dropbox"), false, 0);
}

// ---- page transfers

void CefDropbox::jsCallDownload(QString token, QString filePath)
{
    drive::pageCalled = true;
    m_token = token;
    m_remotePath = filePath;
    // The work starts from the event loop, so the page's call returns before the download begins.
    QTimer::singleShot(1, this, &CefDropbox::fileDownload);
}

void CefDropbox::fileDownload()
{
    const QString token = m_token;
    const QString path = m_remotePath;
    // The members are emptied at once and the local copies used from here on, so that an early
    // return leaves no token behind.
    m_token.clear();
    m_remotePath.clear();
    emit refreshToken(token, QStringLiteral("Dropbox"), false, 3);
    if (token.isEmpty() || path.isEmpty()) {
        // The first argument is the result: 3 for a missing token or path, 5 when no local file
        // can be opened, 0 for success.
        emit downloadFinished(3, QString(), QString());
        return;
    }
    const QString cache = drivefiles::cacheFolder(QStringLiteral("DropDriveSDK"));
    if (cache.isEmpty()) {
        drivefiles::showBox(this, 0, 2);
        emit downloadFinished(5, QString(), QString());
        return;
    }
    const QString local = drivefiles::localFileFor(cache, path);
    // A QFile must not be renamed while open, and an earlier transfer may have left it so.
    if (m_transferFile.isOpen())
        m_transferFile.close();
    m_transferFile.setFileName(local);
    if (local.isEmpty() || !m_transferFile.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        RuningLog::errorLog(QStringLiteral("Dropbox: no local file for the page's path"));
        drivefiles::showBox(this, 0, 3, local);
        emit downloadFinished(5, local, QString());
        return;
    }
    QNetworkRequest request = dropboxRequest(QStringLiteral("/2/files/download"), token,
                                             drivefiles::dropboxDownloadArg(path));
    // Aborts the download after 30 seconds in which no data has moved; it does not limit the total
    // time.
    request.setTransferTimeout(30000);
    const QString entry = entryOf(path);
    // The download goes on after this method returns, so it writes to a member file, and the
    // handler holds its own copies of the path and entry.
    drivefiles::download(request, &m_transferFile, this, [this, local, entry](QNetworkReply::NetworkError error) {
        if (error == QNetworkReply::ContentConflictError)
            emit downloadFinished(2, local, entry);
        emit downloadFinished(error == QNetworkReply::NoError ? 0 : 1, local, entry);
    });
}

void CefDropbox::jsCallUpload(QString token, QString filePath)
{
    drive::pageCalled = true;
    m_token = token;
    m_remotePath = filePath;
    QTimer::singleShot(1, this, &CefDropbox::fileUpload);
}

// Uploads the local file and stays here until the reply has ended or the wait has failed. The
// result reaches listeners through uploadFinished: 0 for success, 1 for a failed request, 5 when
// the local file cannot be opened.
void CefDropbox::fileUpload()
{
    emit refreshToken(m_token, QStringLiteral("Dropbox"), false, 4);
    // A path ending in a slash is a folder and takes the kept file name: "/docs/" with "a.pdf"
    // becomes "/docs/a.pdf", while "/docs/b.pdf" already names the file.
    const QString name = m_remotePath.endsWith(QLatin1Char('/')) ? m_fileName : QFileInfo(m_remotePath).fileName();
    JXDocument* doc = activeDocument();
    if (m_notifyBeforeUpload)
        emit startUploadFile(m_localPath, name, QStringLiteral("Dropbox"), doc);
    if (m_transferFile.isOpen())
        m_transferFile.close();
    m_transferFile.setFileName(m_localPath);
    if (m_localPath.isEmpty() || !m_transferFile.open(QIODevice::ReadOnly)) {
        drivefiles::showBox(this, 1, 4, m_localPath);
        m_token.clear();
        m_remotePath.clear();
        emit uploadFinished(5, QString(), nullptr);
        return;
    }
    QString remote = m_remotePath.endsWith(QLatin1Char('/')) ? m_remotePath + name : m_remotePath;
    // Suffix and leading slash are settled before both the request and the entry are made, so the
    // reported entry names the place that was really written.
    remote = drivefiles::withSuffix(remote);
    if (!remote.startsWith(QLatin1Char('/')))
        remote.prepend(QLatin1Char('/'));
    QNetworkRequest request = dropboxRequest(QStringLiteral("/2/files/upload"), m_token, drivefiles::dropboxUploadArg(remote));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/octet-stream"));
    const QByteArray body = m_transferFile.readAll();
    // Set before the request starts, so that it cannot overwrite the handler's reset to false.
    drive::replyPending = true;
    QNetworkReply* reply = sharedNetworkAccessManager()->post(request, body);
    m_upload = reply;
    connect(reply, &QNetworkReply::uploadProgress, this, [reply] { reply->readAll(); });
    const QString entry = entryOf(remote);
    connect(reply, &QNetworkReply::finished, this, [this, reply, entry, doc] {
        m_transferFile.close();
        const bool ok = reply->error() == QNetworkReply::NoError;
        if (ok) {
            DataFormat::data_event2("Save", "SL100_Click_to_Save_Dropbox");
            DataFormat::data_eventShence("S_Save", "S_Save_Method", "Dropbox");
        } else {
            RuningLog::errorLog(QStringLiteral("Dropbox: upload failed (%1)").arg(int(reply->error())));
        }
        reply->deleteLater();
        drive::replyPending = false;
        emit uploadFinished(ok ? 0 : 1, entry, doc);
    });
    // Aborting emits finished, so the handler above still closes the file, clears the flag and
    // reports 1.
    if (!drive::waitForDriveReply(drive::replyWaitMs) && m_upload) {
        m_upload->abort();
    }
    m_token.clear();
    m_remotePath.clear();
}

// ---- quick open and save

QString CefDropbox::openFileQuick(const QString& token, const QString& entry, QWidget* parent)
{
    // The caller must have set driveQuickBusy beforehand; without it nothing is opened.
    if (!drive::driveQuickBusy || token.isEmpty() || entry.isEmpty() || !parent)
        return QString();
    // For "#$#/Dropbox/a/b.pdf" the split gives an empty part and "/Dropbox/a/b.pdf". value(1)
    // yields an empty string, not an out-of-range access, when the marker is missing. Removing the
    // 8 characters of "/Dropbox" below leaves "/a/b.pdf".
    QString path = entry.split(QStringLiteral("#$#")).value(1);
    const QString cache = drivefiles::cacheFolder(QStringLiteral("DropDriveSDK"));
    if (cache.isEmpty()) {
        drivefiles::showBox(parent, 0, 2);
        return QString();
    }
    if (path.startsWith(QLatin1String("/Dropbox")))
        path.remove(0, 8);
    path = drivefiles::withSuffix(path);
    const QString local = drivefiles::localFileFor(cache, path);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QFile file(local);
    if (local.isEmpty() || !file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        // Override cursors are stacked, so each way out after setOverrideCursor has to restore
        // once.
        QApplication::restoreOverrideCursor();
        drivefiles::showBox(parent, 0, 3, local);
        return QString();
    }
    QString result;
    // Declared after file and result and therefore destroyed before them, which cuts the handler
    // off before the variables it uses are gone.
    QObject context;
    drive::replyPending = true;
    QNetworkReply* reply = drivefiles::download(
        dropboxRequest(QStringLiteral("/2/files/download"), token, drivefiles::dropboxDownloadArg(path)), &file,
        &context, [&result, local, path](QNetworkReply::NetworkError error) {
            if (error == QNetworkReply::NoError)
                result = local + QStringLiteral("#@#") + entryOf(path);
            drive::replyPending = false;
        });
    // The reply may be deleted during the wait, so a guarded pointer decides whether there is
    // still something to abort.
    QPointer<QNetworkReply> running(reply);
    if (!drive::waitForDriveReply(drive::replyWaitMs) && running)
        running->abort();
    QApplication::restoreOverrideCursor();
    return result;
}

// The counterpart of openFileQuick, with the same need for driveQuickBusy. Returns the entry of
// the written file, or an empty string if nothing was sent or the request failed.
QString CefDropbox::uploadFile(const QString& token, const QString& localPath, const QString& entry, QWidget* parent)
{
    if (!drive::driveQuickBusy || token.isEmpty() || localPath.isEmpty() || entry.isEmpty())
        return QString();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QString name = QFileInfo(localPath).fileName();
    QFile file(localPath);
    if (!file.open(QIODevice::ReadOnly)) {
        QApplication::restoreOverrideCursor();
        drivefiles::showBox(parent, 1, 4, localPath);
        return QString();
    }
    QString remote;
    // Only an entry with the Dropbox marker gives a target: "#$#/Dropbox/a/b.pdf" becomes
    // "/a/b.pdf". For other entries remote stays empty and the function stops below.
    if (entry.contains(QLatin1String("#$#/Dropbox/"))) {
        const QStringList parts = entry.split(QStringLiteral("#$#"));
        remote = parts.size() > 1 ? parts.at(1) : name;
        if (remote.startsWith(QLatin1String("/Dropbox")))
            remote.remove(0, 8);
    }
    if (remote.isEmpty()) {
        // No Dropbox place in the entry: nothing is sent.
        QApplication::restoreOverrideCursor();
        return QString();
    }
    remote = drivefiles::withSuffix(remote);
    QNetworkRequest request = dropboxRequest(QStringLiteral("/2/files/upload"), token, drivefiles::dropboxUploadArg(remote));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/octet-stream"));
    QString result;
    QObject context;
    drive::replyPending = true;
    // The content is read into memory and posted as a byte array, so the request does not depend
    // on the open file.
    QPointer<QNetworkReply> reply = sharedNetworkAccessManager()->post(request, file.readAll());
    QObject::connect(reply, &QNetworkReply::uploadProgress, &context, [r = reply.data()] { r->readAll(); });
    // The result is set only on success, so an aborted or refused upload returns the empty string.
    // The entry is built from the path with its suffix, which may differ from the one passed in.
    QObject::connect(reply, &QNetworkReply::finished, &context, [&result, r = reply.data(), remote] {
        if (r->error() == QNetworkReply::NoError)
            result = entryOf(remote);
        r->deleteLater();
        drive::replyPending = false;
    });
    if (!drive::waitForDriveReply(drive::replyWaitMs) && reply)
        reply->abort();
    file.close();
    QApplication::restoreOverrideCursor();
    return result;
}
