/*
 * Signs the user in to Google Drive and moves files between the disk and the Drive v3 API, driven
 * partly by the web page in the view and partly by direct calls with a saved token. A sign-in runs
 * from googleOpenForm through the loopback listener of Googlelogin to the system browser, and the
 * code that comes back is handed to the page as a script. The page answers through the jsCall
 * slots, which report by signal, while the static quick functions return a path or an entry.
 * Transfers set drive::replyPending before the request starts, wait for the reply in place and
 * abort it when the wait fails.
 */
#include "CefGoogleDrive.h"

#include <QApplication>
#include <QBuffer>
#include <QDesktopServices>
#include <QFileInfo>
#include <QHttpMultiPart>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrlQuery>
#include <memory>

#include "AppFrame.h"
#include "CustomMsgBox.h"
#include "DriveAccess.h"
#include "DriveFiles.h"
#include "JXDocument.h"
#include "JXView.h"
#include "LoopbackSignIn.h"
#include "RuningLog.h"
#include "SensitiveData.h"
#include "SharedNetwork.h"
#include "WebLoginDialog.h"

namespace {
// Google's codes: letters, digits, "/" and "._~-".
const char* const kGoogleCodeForm = "[A-Za-z0-9._~/-]{1,2048}";

// Builds the GET for a file's content; without alt=media the Drive API answers with the file's
// metadata as JSON. The id is percent-encoded because it becomes one path segment: "a/b" goes out
// as "a%2Fb" and cannot split the path. The transfer timeout aborts the request after 30 s in
// which no bytes move, which is separate from the wait limit the callers apply.
QNetworkRequest googleMediaRequest(const QString& fileId, const QString& token)
{
    QUrl url(SensitiveData::join(SensitiveData::s_googleDriveApiUrl,
                                 QStringLiteral("drive/v3/files/") + QString::fromLatin1(QUrl::toPercentEncoding(fileId))));
    url.setQuery(QStringLiteral("alt=media"));
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/x-www-form-urlencoded"));
    request.setRawHeader("Authorization", "Bearer " + token.toUtf8());
    request.setTransferTimeout(30000);
    return request;
}

// The file id of an upload's answer ({"id": ...}), else empty.
QString googleIdOfAnswer(const QByteArray& answer)
{
    // Parsing text that is empty or not complete JSON gives a null document, so the chain ends in
    // an empty string and the caller can try again with later bytes.
    return QJsonDocument::fromJson(answer).object().value(QStringLiteral("id")).toString();
}
} // namespace

// ---- Googlelogin

Googlelogin::Googlelogin(QObject* parent) : QObject(parent) {}

// The Drive client id takes precedence; the general Google client id stands in when that one is
// empty. The result can still be empty, which missingSetting and authorizeUrl both test.
QString Googlelogin::clientId()
{
    return SensitiveData::s_googleDriveClientId.isEmpty() ? LoopbackSignIn::googleClientId()
                                                          : SensitiveData::s_googleDriveClientId;
}

// The state value comes back unchanged in Google's redirect, which ties the answer to this
// attempt. Offline access asks for a refresh token besides the access token, and
// response_type=code makes the redirect carry a code that still has to be exchanged for tokens.
QUrl Googlelogin::authorizeUrl(const QString& clientId, const QString& redirectUri, const QString& state)
{
    if (SensitiveData::s_googleAuthUrl.isEmpty() || clientId.isEmpty())
        return QUrl();
    QUrl url(SensitiveData::join(SensitiveData::s_googleAuthUrl, QStringLiteral("o/oauth2/v2/auth")));
    QUrlQuery q;
    q.addQueryItem(QStringLiteral("client_id"), clientId);
    q.addQueryItem(QStringLiteral("scope"), QStringLiteral("https://www.googleapis.com/auth/drive"));
    q.addQueryItem(QStringLiteral("state"), state);
    q.addQueryItem(QStringLiteral("access_type"), QStringLiteral("offline"));
    q.addQueryItem(QStringLiteral("redirect_uri"), redirectUri);
    q.addQueryItem(QStringLiteral("response_type"), QStringLiteral("code"));
    q.addQueryItem(QStringLiteral("include_granted_scopes"), QStringLiteral("true"));
    url.setQuery(q);
    return url;
}

// Tests the same two values that make authorizeUrl return an empty address, so the two must change
// together: googleOpenForm relies on this to tell a missing setting from a listener that did not
// start.
QString Googlelogin::missingSetting()
{
    if (SensitiveData::s_googleAuthUrl.isEmpty())
        return SensitiveData::missingText("googleAuth", tr("Google Drive sign-in needs the address of Google's "
                                                           "authorization site (\"googleAuth\" in endpoints.xml), "
                                                           "and none is set up."));
    if (clientId().isEmpty())
        return tr("Google Drive sign-in needs a client id (\"googleDriveClientId\" or \"googleClientId\" in "
                  "endpoints.xml), and none is set up.");
    return QString();
}

// The listener is created once and reused by later attempts; connecting it again on each attempt
// would deliver one code several times. The order matters: listen() comes first, then the redirect
// address and state of this attempt are read and built into the address. The caller gets an empty
// address when listening fails or a setting is missing.
QUrl Googlelogin::startAuthorization()
{
    if (!m_signIn) {
        m_signIn = new LoopbackSignIn(this);
        m_signIn->setPageExchange(QString::fromLatin1(kGoogleCodeForm));
        connect(m_signIn, &LoopbackSignIn::codeReceived, this, &Googlelogin::listenFinished);
    }
    if (!m_signIn->listen())
        return QUrl();
    // Kept for listenFinished, because OAuth requires the code exchange to name the same redirect
    // address as the authorization request.
    m_redirect = m_signIn->redirectUri();
    const QUrl url = authorizeUrl(clientId(), m_redirect, m_signIn->state());
    // No browser will be sent to this attempt, so the listener must not stay open waiting for it.
    if (url.isEmpty())
        m_signIn->stop();
    return url;
}

// Passes the code on together with the redirect address stored by startAuthorization, since the
// exchange needs both.
void Googlelogin::listenFinished(const QString& code)
{
    m_code = code;
    emit runCodeRedirect(code, m_redirect);
}

// ---- the view

CefGoogleDrive::CefGoogleDrive(QWidget* parent, QWidget* mainWindow)
    : DriveView(parent, mainWindow, 7, openPageAddress(), savePageAddress())
{
}

CefGoogleDrive::~CefGoogleDrive() = default;

QString CefGoogleDrive::openPageAddress()
{
    return SensitiveData::join(SensitiveData::s_drivePageUrl, QStringLiteral("drivesdk/googledrive/drive.html?mode=open"));
}

QString CefGoogleDrive::savePageAddress()
{
    return SensitiveData::join(SensitiveData::s_drivePageUrl, QStringLiteral("drivesdk/googledrive/drive.html?mode=save"));
}

// Joins parent id, file id and a display path with "#$#". Parent "P", file "F" and name
// "Plan.rmfx" give "P#$#F#$#/GoogleDrive/Plan.rmfx", and "/Plan.rmfx" gives the same because the
// slash is added just when it is missing. openFileQuick and uploadFile split this form again, so
// the order of the parts must not change.
QString CefGoogleDrive::entryOf(const QString& parentId, const QString& fileId, const QString& name)
{
    return parentId + QStringLiteral("#$#") + fileId + QStringLiteral("#$#/GoogleDrive")
           + (name.startsWith(QLatin1Char('/')) ? name : QLatin1Char('/') + name);
}

// An empty entry means a new save: the thumbnail and the target are stored for the later
// jsCallUpload, and the name is put into the page's input field. With an entry the stored values
// stay as they are and just the watchdog setting is passed on.
void CefGoogleDrive::sendSaveNameToPage(const QString& title, const QString& localPath, const QString& fileName,
                                        const QString& entry, bool notify, bool watchdog, const QPixmap& thumbnail)
{
    if (entry.isEmpty()) {
        m_thumbnail = thumbnail;
        keepSaveTarget(title, localPath, fileName, entry, notify);
        drivefiles::runPageScript(this, fileNameScript(QString::fromLatin1(drivefiles::jsonString(fileName))));
    }
    watchSave(watchdog);
}

// The argument is inserted without quotes, so it must already be a complete JavaScript literal:
// "Plan.rmfx" with its quotes gives app.$root.UI.setInput("Plan.rmfx"). A raw file name would
// break the script.
QString CefGoogleDrive::fileNameScript(const QString& json) const
{
    return QStringLiteral("app.$root.UI.setInput(") + json + QLatin1Char(')');
}

// Starts one sign-in in the system browser. The helper and its connection are made once, on first
// use, so a repeated click does not run the code script twice.
void CefGoogleDrive::googleOpenForm()
{
    if (!m_googleLogin) {
        m_googleLogin = new Googlelogin(this);
        connect(m_googleLogin, &Googlelogin::runCodeRedirect, this, &CefGoogleDrive::runCodeRedirect);
    }
    const QString missing = Googlelogin::missingSetting();
    if (!missing.isEmpty()) {
        RuningLog::errorLog(QStringLiteral("Google Drive: no authorization site or client id"));
        CustomMsgBox::showInformation(this, tr("Login In"), missing);
        return;
    }
    const QUrl url = m_googleLogin->startAuthorization();
    // The settings were tested just above, so an empty address here means that the loopback
    // listener did not start, and the message says so.
    if (url.isEmpty()) {
        RuningLog::errorLog(QStringLiteral("Google Drive: no loopback port for the sign-in"));
        CustomMsgBox::showInformation(this, tr("Login In"), LoopbackSignIn::listenFailedText());
        return;
    }
    emit authorizationOpened(url);
    QDesktopServices::openUrl(url);
}

// Hands the code and its redirect address to the page as a script. The browser has the focus after
// the sign-in, so the window that holds the view is raised and activated; without a placement the
// window is left alone.
void CefGoogleDrive::runCodeRedirect(QString realCode, QString realRedirect)
{
    const QString script = WebLoginDialog::accessTokenScript(realCode, realRedirect);
    runJavaScript(script);
    emit codeHandedOn(script);
    if (QWidget* w = placement() ? placement()->window() : nullptr) {
        w->raise();
        w->activateWindow();
    }
}

// Passes the request on instead of uploading here: DriveCommands::saveGoogleRootFolder writes the
// document and uploads it through the static uploadFile.
void CefGoogleDrive::saveToRootFolder(QString fileName, QString token)
{
    drive::pageCalled = true;
    emit saveGoogleRoot(fileName, token, QStringLiteral("GoogleDrive"));
}

// ---- page transfers

void CefGoogleDrive::jsCallDownload(QString token, QString fileName, QString fileId, QString parentId)
{
    // Downloads a file picked in the page into the cache folder and reports through
    // downloadFinished: 0 for success, 1 for a failed transfer, 3 when token and name are both
    // empty, 5 when the cache folder or the local file cannot be used.
    drive::pageCalled = true;
    // The drive name is left empty, so DriveCommands::refreshDriveToken counts the event of type 1
    // but stores no token.
    emit refreshToken(token, QString(), false, 1);
    if (token.isEmpty() && fileName.isEmpty()) {
        emit downloadFinished(3, QString(), QString());
        return;
    }
    const QString cache = drivefiles::cacheFolder(QStringLiteral("GGDriveSDK"));
    if (cache.isEmpty()) {
        drivefiles::showBox(this, 0, 5);
        emit downloadFinished(5, QString(), QString());
        return;
    }
    // The name comes from the page, so one leading slash is dropped and plainName reduces the rest
    // before it becomes part of a local path. An empty result leaves the local path empty, which
    // the check before the download turns into code 5.
    const QString name = drivefiles::plainName(fileName.startsWith(QLatin1Char('/')) ? fileName.mid(1) : fileName);
    const QString local = name.isEmpty() ? QString() : cache + QLatin1Char('/') + name;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The file object is shared by downloads and uploads of this view, and QFile does not accept a
    // new name while it is open.
    if (m_transferFile.isOpen())
        m_transferFile.close();
    m_transferFile.setFileName(local);
    if (local.isEmpty() || !m_transferFile.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        QApplication::restoreOverrideCursor();
        drivefiles::showBox(this, 0, 3, local);
        emit downloadFinished(5, local, QString());
        return;
    }
    const QString entry = entryOf(parentId, fileId, fileName);
    // Set before the request starts, because the callback clears it; setting it afterwards could
    // overwrite a reply that has already ended.
    drive::replyPending = true;
    QPointer<QNetworkReply> reply = drivefiles::download(
        googleMediaRequest(fileId, token), &m_transferFile, this, [this, local, entry](QNetworkReply::NetworkError error) {
            const bool ok = error == QNetworkReply::NoError;
            drive::replyPending = false;
            // On failure the network error number is appended to the entry. An aborted transfer
            // has error 5, so "P#$#F#$#/GoogleDrive/Plan.rmfx" is reported as
            // "P#$#F#$#/GoogleDrive/Plan.rmfx5"; such a string is no longer a usable entry.
            emit downloadFinished(ok ? 0 : 1, local, ok ? entry : entry + QString::number(int(error)));
        });
    // The reply can be deleted while the wait runs events, so it is held in a QPointer and tested
    // before the abort.
    if (!drive::waitForDriveReply(drive::replyWaitMs) && reply)
        reply->abort();
    QApplication::restoreOverrideCursor();
}

// A null thumbnail leaves out contentHints. Otherwise the picture is stored as PNG in URL-safe
// base64 without padding, the form the Drive API asks for. An empty parent leaves out the folder,
// and a new file then lands in the root folder of the user's Drive.
QByteArray CefGoogleDrive::uploadMetadata(const QString& name, const QPixmap& thumbnail, const QString& parentId,
                                          const QString& fileId)
{
    QJsonObject meta{{QStringLiteral("mimeType"), QStringLiteral("application/zip")}, {QStringLiteral("name"), name}};
    if (!thumbnail.isNull()) {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        thumbnail.save(&buffer, "PNG");
        const QString image = QString::fromLatin1(
            png.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
        meta.insert(QStringLiteral("contentHints"),
                    QJsonObject{{QStringLiteral("thumbnail"), QJsonObject{{QStringLiteral("image"), image}}}});
    }
    if (!parentId.isEmpty())
        meta.insert(fileId.isEmpty() ? QStringLiteral("parents") : QStringLiteral("addParents"), QJsonArray{parentId});
    return QJsonDocument(meta).toJson(QJsonDocument::Compact);
}

// An empty file id creates a file with POST; a given id replaces that file's content with PATCH on
// its own address. The metadata part is appended before the file part, the order the multipart
// upload of the Drive API expects.
QNetworkReply* CefGoogleDrive::sendUpload(const QString& token, const QString& name, const QPixmap& thumbnail,
                                          const QString& parentId, const QString& fileId, const QByteArray& bytes)
{
    auto* form = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    QHttpPart metadata;
    metadata.setRawHeader("Content-Disposition", "form-data; name=\"metadata\"; filename=\"blob\"");
    metadata.setRawHeader("Content-Type", "application/json");
    metadata.setBody(uploadMetadata(name, thumbnail, parentId, fileId));
    form->append(metadata);
    QHttpPart file;
    file.setRawHeader("Content-Disposition", "form-data; name=\"file\"; filename=\"blob\"");
    file.setRawHeader("Content-Type", "application/zip");
    file.setBody(bytes);
    form->append(file);
    const QString base = SensitiveData::join(SensitiveData::s_googleDriveApiUrl, QStringLiteral("upload/drive/v3/files"));
    QUrl url(fileId.isEmpty() ? base : SensitiveData::join(base, QString::fromLatin1(QUrl::toPercentEncoding(fileId))));
    url.setQuery(QStringLiteral("uploadType=multipart"));
    QNetworkRequest request(url);
    request.setRawHeader("Authorization", "Bearer " + token.toUtf8());
    QNetworkReply* reply = fileId.isEmpty() ? sharedNetworkAccessManager()->post(request, form)
                                            : sharedNetworkAccessManager()->sendCustomRequest(request, "PATCH", form);
    // Qt reads the form while it sends, so it must live as long as the reply. As the reply's child
    // it is deleted with it, and callers have just the reply to release.
    form->setParent(reply);
    return reply;
}

// Uploads the file that sendSaveNameToPage prepared into the folder chosen in the page.
// uploadFinished carries no document, so DriveCommands::saveDriveFile falls back to the active
// one. Codes 3 and 5 bring up no message there; for 5 the box has already been shown here.
void CefGoogleDrive::jsCallUpload(QString token, QString parentId, QString fileName)
{
    drive::pageCalled = true;
    emit refreshToken(token, QString(), false, 2);
    if (token.isEmpty() && parentId.isEmpty()) {
        emit uploadFinished(3, QString(), nullptr);
        return;
    }
    // The page's name comes first, then the name of the local file, then a fixed one, so the
    // suffix is never added to an empty name.
    QString name = fileName;
    if (name.isEmpty())
        name = QFileInfo(m_localPath).fileName();
    if (name.isEmpty())
        name = QStringLiteral("Main Idea");
    name = drivefiles::withSuffix(name);
    // The connected DriveCommands::startSaveDriveFile writes the document to m_localPath during
    // this signal. It must therefore come before the file is opened and read, or the upload would
    // send the old content.
    if (m_notifyBeforeUpload)
        emit startUploadFile(m_localPath, name, QStringLiteral("GoogleDrive"), activeDocument());
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (m_transferFile.isOpen())
        m_transferFile.close();
    m_transferFile.setFileName(m_localPath);
    if (m_localPath.isEmpty() || !m_transferFile.open(QIODevice::ReadOnly)) {
        QApplication::restoreOverrideCursor();
        drivefiles::showBox(this, 1, 4, m_localPath);
        emit uploadFinished(5, QString(), nullptr);
        return;
    }
    drive::replyPending = true;
    QPointer<QNetworkReply> reply = sendUpload(token, name, m_thumbnail, parentId, QString(), m_transferFile.readAll());
    // Both handlers below share this string. readAll takes bytes out of the reply, so an id found
    // during the progress signals has to be kept for the finished handler.
    auto fileId = std::make_shared<QString>();
    connect(reply, &QNetworkReply::uploadProgress, this, [r = reply.data(), fileId] {
        const QByteArray answer = r->readAll();
        if (!answer.isEmpty() && fileId->isEmpty())
            *fileId = googleIdOfAnswer(answer);
    });
    connect(reply, &QNetworkReply::finished, this, [this, r = reply.data(), fileId, parentId, name] {
        m_transferFile.close();
        // The id usually comes with the end of the answer.
        if (fileId->isEmpty())
            *fileId = googleIdOfAnswer(r->readAll());
        const bool ok = r->error() == QNetworkReply::NoError;
        r->deleteLater();
        drive::replyPending = false;
        emit uploadFinished(ok ? 0 : 1, entryOf(parentId, *fileId, name), nullptr);
    });
    if (!drive::waitForDriveReply(drive::replyWaitMs) && reply)
        reply->abort();
    QApplication::restoreOverrideCursor();
}

// ---- quick open and save

QString CefGoogleDrive::openFileQuick(const QString& token, const QString& entry, QWidget* parent)
{
    // Works just while the caller has set driveQuickBusy. The entry must have three parts: from
    // "P#$#F#$#/GoogleDrive/Plan.rmfx" it takes the id "F" and the local name "Plan.rmfx". With
    // fewer parts id and name stay empty and nothing is downloaded.
    if (!drive::driveQuickBusy || token.isEmpty() || entry.isEmpty())
        return QString();
    const QStringList parts = entry.split(QStringLiteral("#$#"));
    const QString fileId = parts.size() >= 3 ? parts.at(1) : QString();
    const QString name = drivefiles::plainName(QFileInfo(parts.size() >= 3 ? parts.at(2) : QString()).fileName());
    const QString cache = drivefiles::cacheFolder(QStringLiteral("GGDriveSDK"));
    if (cache.isEmpty() || name.isEmpty() || fileId.isEmpty())
        return QString();
    const QString local = cache + QLatin1Char('/') + name;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QFile file(local);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        QApplication::restoreOverrideCursor();
        drivefiles::showBox(parent, 0, 3, local);
        return QString();
    }
    bool ok = false;
    // The callback writes to the local variable ok by reference. Aborting a reply ends it at once,
    // so the callback still runs while ok exists.
    QObject context;
    drive::replyPending = true;
    QPointer<QNetworkReply> reply = drivefiles::download(googleMediaRequest(fileId, token), &file, &context,
                                                         [&ok](QNetworkReply::NetworkError error) {
                                                             ok = error == QNetworkReply::NoError;
                                                             drive::replyPending = false;
                                                         });
    if (!drive::waitForDriveReply(drive::replyWaitMs) && reply)
        reply->abort();
    QApplication::restoreOverrideCursor();
    return ok ? local : QString();
}

QString CefGoogleDrive::uploadFile(const QString& token, const QString& localPath, const QString& entry,
                                   QWidget* parent, const QPixmap& thumbnail)
{
    // An empty entry ends here without a request, which DriveCommands::saveDriveView uses to go on
    // to the page. The Drive name is taken from the local file, not from the entry, so the caller
    // has to name the local copy as the file should be called.
    if (token.isEmpty() || localPath.isEmpty() || entry.isEmpty())
        return QString();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QFile file(localPath);
    if (!file.open(QIODevice::ReadOnly)) {
        QApplication::restoreOverrideCursor();
        drivefiles::showBox(parent, 1, 4, localPath);
        return QString();
    }
    const QString name = drivefiles::withSuffix(QFileInfo(localPath).fileName());
    // "P#$#F#$#/GoogleDrive/Plan.rmfx" gives parent "P" and file "F" and so updates that file.
    // "/GoogleDrive/Plan.rmfx" has no separator, which leaves both ids empty and creates a new
    // file.
    const QStringList parts = entry.split(QStringLiteral("#$#"));
    const QString parentId = parts.size() >= 2 ? parts.at(0) : QString();
    QString fileId = parts.size() >= 2 ? parts.at(1) : QString();
    QString result;
    // Declared after fileId and result, so it is destroyed before them and cuts the connections
    // whose handlers refer to those variables.
    QObject context;
    drive::replyPending = true;
    QPointer<QNetworkReply> reply = sendUpload(token, name, thumbnail, parentId, fileId, file.readAll());
    QObject::connect(reply, &QNetworkReply::uploadProgress, &context, [r = reply.data(), &fileId] {
        const QByteArray answer = r->readAll();
        if (!answer.isEmpty() && fileId.isEmpty())
            fileId = googleIdOfAnswer(answer);
    });
    // For an update the id is known from the entry and the answer is not read; for a new file it
    // comes from the answer. result is set on success alone, so a network error or an abort
    // returns an empty string.
    QObject::connect(reply, &QNetworkReply::finished, &context, [r = reply.data(), &fileId, &result, parentId, name] {
        if (fileId.isEmpty())
            fileId = googleIdOfAnswer(r->readAll());
        if (r->error() == QNetworkReply::NoError)
            result = entryOf(parentId, fileId, name);
        r->deleteLater();
        drive::replyPending = false;
    });
    if (!drive::waitForDriveReply(drive::replyWaitMs) && reply)
        reply->abort();
    file.close();
    QApplication::restoreOverrideCursor();
    return result;
}
