// Custom theme commands: the editor and the theme list, and the custom themes
// kept in step with the cloud service: the package list, the download and
// merge of the package, and the upload of the local themes.
#include "ThemeCommands.h"
#include "ThemeUploadForTheme.h"

#include "CloudRequest.h"

#include "CustomLoadingDlg.h"
#include "CustomThemeDialog.h"
#include "CustomMsgBox.h"
#include "DataFormat.h"
#include "JXFilePathManager.h"
#include "JXVersion.h"
#include "ManageThemesDialog.h"
#include "MdiView.h"
#include "RuningLog.h"
#include "SharedNetwork.h"
#include "CloudForCanvas.h"
#include "ThemeManager.h"
#include "ThemePackage.h"
#include "ThemePackageTransfer.h"
#include "CommandEntries.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>

namespace {

// Only marked for translation here; tr() looks the text up when it is shown.
const char* const kNetworkError = QT_TRANSLATE_NOOP("ThemeCommands", "Network error, please check the network and try again!");
// Largest answer of the service's address requests.
constexpr qint64 kMaxAnswer = 1024 * 1024;

QString themeFolder()
{
    return JXFilePathManager::configDir(QStringLiteral("Theme"));
}

// Waits for the reply; false when it did not finish in time or the sync's
// loading dialog went first.
bool waitFor(QNetworkReply* reply, QObject* dialog)
{
    // The callbacks have the loop as their context, so they are disconnected when it goes out of
    // scope and cannot reach it or the reply afterwards.
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (dialog)
        QObject::connect(dialog, &QObject::destroyed, &loop, [&loop, reply] {
            reply->abort();
            loop.quit();
        });
    QTimer::singleShot(ThemeSync::s_requestLimitMs, &loop, [&loop, reply] {
        reply->abort();
        loop.quit();
    });
    // A reply that is finished before the loop starts has already sent its signal, and waiting for
    // it would last until the time limit.
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    // abort() also leaves the reply finished, so the error code has to tell a cancelled request
    // from an answered one. Other errors count as answered and are left to the caller's status
    // check.
    return reply->isFinished() && reply->error() != QNetworkReply::OperationCanceledError;
}

QJsonObject answerOf(QNetworkReply* reply)
{
    // One byte more than the limit is asked for, so that a body of exactly 1048576 bytes passes
    // and a longer one is noticed without being read in full. It then gives an empty object, as
    // does text that is not JSON.
    const QByteArray body = reply->read(kMaxAnswer + 1);
    if (body.size() > kMaxAnswer)
        return QJsonObject();
    return QJsonDocument::fromJson(body).object();
}

int statusOf(QNetworkReply* reply)
{
    // Gives 0 when no status was received, which fails a test for 200.
    return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
}

} // namespace

namespace ThemeSync {
// A request started with the dialog runs out after 15 seconds, one second before the sync as a
// whole.
int s_syncLimitMs = 16000;
int s_requestLimitMs = 15000;

// Builds the request shared by listing, uploading and deleting the package. The user id is
// percent-encoded to stay a single path segment: "a/b" becomes "a%2Fb".
QNetworkRequest serviceRequest()
{
    const UserInfo& user = CloudForCanvas::liveUser();
    QNetworkRequest request = CloudRequest::build(
            CloudRequest::address(JXVersion::s_cloud, QStringLiteral("api/oss/")
                                          + QString::fromLatin1(QUrl::toPercentEncoding(user.userId))
                                          + QStringLiteral("/themezip")),
            CloudRequest::Content::Form, user.token);
    // Redirects are not followed: a 302 comes back as the answer and fails the test for 200 in
    // getCustomThemes() and uploadLocalNewZip().
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setTransferTimeout(s_requestLimitMs);
    return request;
}
} // namespace ThemeSync

ThemeCommands::ThemeCommands(AppFrame& frame)
    : FrameCommands(frame)
{
    if (CommandEntries* entries = frame.get<CommandEntries>()) {
        entries->addCommand(QStringLiteral("CreateCustomTheme"), this, &ThemeCommands::extractDocumentTheme);
    }
}

void ThemeCommands::extractDocumentTheme()
{
    CustomThemeDialog editor(window(), false, nullptr);
    if (editor.loadFailed())
        return;
    editor.setSaveDisabled(false);
    editor.setUploadAfterSave(true);
    editor.exec();
}

void ThemeCommands::manageCustomThemes()
{
    ManageThemesDialog list(window());
    // Repainted because an accepted list may have changed the themes that pages are drawn with.
    if (list.exec() == QDialog::Accepted && frame().mdiView())
        frame().mdiView()->viewport()->update();
}

bool ThemeCommands::canSyncCustomThemes() const
{
    return CloudForCanvas::isSignedIn() && !JXVersion::s_cloud.isEmpty();
}

void ThemeCommands::showThemeSyncDialog()
{
    // A sync in progress keeps its dialog and the time already running; there is one dialog for
    // the download and the upload that follows.
    if (themeUploadIndicator())
        return;
    auto* dialog = new CustomLoadingDlg(window(), QString(), tr("正在同步请稍后！！"));
    setThemeUploadIndicator(dialog);
    // The sync's own time limit: it ends with the dialog, so a later sync
    // keeps its own.
    auto* limit = new QTimer(dialog);
    limit->setSingleShot(true);
    // The timer is a child of the dialog and goes with it, so the captured pointer still stands
    // for a living dialog here. The comparison leaves alone a sync that has another indicator.
    connect(limit, &QTimer::timeout, this, [this, dialog] {
        if (themeUploadIndicator() != dialog)
            return;
        endThemeSync();
        CustomMsgBox::showInformation(window(), tr(ThemePackageTransfer::kUploadTitle),
                                      tr(ThemePackageTransfer::kUploadFailed));
    });
    limit->start(ThemeSync::s_syncLimitMs);
    dialog->show();
}

void ThemeCommands::endThemeSync()
{
    // Destroying the dialog also ends a wait in progress: waitFor() listens for it and aborts the
    // request. Without a dialog the delete does nothing.
    delete themeUploadIndicator();
    setThemeUploadIndicator(nullptr);
}

// Fetches the package list and merges or installs the matching package. True means the local
// themes are ready for an upload, which includes an empty list. With isUpPath set the dialog stays
// open for that upload.
bool ThemeCommands::getCustomThemes(bool, bool isUpPath)
{
    if (!canSyncCustomThemes())
        return false;
    showThemeSyncDialog();
    // Becomes null if the time limit deletes the dialog while the event loop below runs.
    QPointer<QWidget> dialog = themeUploadIndicator();
    QNetworkReply* reply = sharedNetworkAccessManager()->get(ThemeSync::serviceRequest());
    bool result = false;
    if (waitFor(reply, dialog) && statusOf(reply) == 200) {
        const QJsonArray entries = answerOf(reply).value(QStringLiteral("data")).toArray();
        result = entries.isEmpty();
        for (const QJsonValue& v : entries) {
            const QJsonObject entry = v.toObject();
            // Entries with another id are skipped and leave the result unchanged, so a list
            // without this package returns false.
            if (entry.value(QStringLiteral("did")).toString() != QLatin1String(ThemePackage::kPackageId))
                continue;
            const QString url = entry.value(QStringLiteral("url")).toString();
            ThemeManager& m = ThemeManager::instance();
            if (QFile::exists(themeFolder() + QStringLiteral("PresetThemes.xml")) && m.customThemes.count() > 0) {
                result = mergeThemePackage(url);
            } else {
                // Nothing local to merge with: the package becomes the themes.
                result = installThemePackage(url);
            }
        }
    }
    reply->deleteLater();
    if (!isUpPath)
        endThemeSync();
    return result;
}

bool ThemeCommands::installThemePackage(const QString& url)
{
    QTemporaryDir unpacked;
    if (!unpacked.isValid() || !ThemePackageTransfer::download(sharedNetworkAccessManager(), url, unpacked.path()))
        return false;
    // Nothing was delivered to install. This counts as success and leaves the local folder
    // untouched.
    if (!QFile::exists(unpacked.filePath(QStringLiteral("PresetThemes.xml"))))
        return true;
    if (!ThemePackage::install(unpacked.path(), themeFolder()))
        return false;
    // The lists in memory are read again from the files just installed.
    ThemeManager::instance().load();
    return true;
}

bool ThemeCommands::mergeThemePackage(const QString& url)
{
    // A fresh private folder, gone after the merge.
    QTemporaryDir unpacked;
    if (!unpacked.isValid() || !ThemePackageTransfer::download(sharedNetworkAccessManager(), url, unpacked.path()))
        return false;
    // A 404 answer: the service holds no package.
    if (!QFile::exists(unpacked.filePath(QStringLiteral("PresetThemes.xml"))))
        return true;
    ThemeManager& m = ThemeManager::instance();
    // The lists come first: if they cannot be merged, the local pictures are not touched and
    // nothing is saved.
    if (!ThemePackage::mergeLists(m, unpacked.path()))
        return false;
    ThemePackage::mergeIcons(m, unpacked.path(), themeFolder());
    return m.saveCustom(true);
}

void ThemeCommands::mergeSameDomXml(QString path, QString)
{
    // The path goes on as the address to download from; the second argument and the result are not
    // used.
    mergeThemePackage(path);
}

void ThemeCommands::mergeSameIcon(QString realPath)
{
    if (!realPath.isEmpty())
        ThemePackage::mergeIcons(ThemeManager::instance(), realPath, themeFolder());
}

void ThemeCommands::uploadLocalNewZip(bool isUploadPath)
{
    if (!canSyncCustomThemes())
        return;
    // As the second half of a sync the dialog of the download is used again; a separate upload
    // opens its own.
    if (!isUploadPath)
        showThemeSyncDialog();
    QPointer<QWidget> dialog = themeUploadIndicator();
    QNetworkRequest request = ThemeSync::serviceRequest();
    request.setRawHeader("Content-Type", "application/x-www-form-urlencoded ");
    // First of two steps: this asks the service for an address, and saveCustomThemesToCloud() then
    // sends the themes there.
    QNetworkReply* reply = sharedNetworkAccessManager()->put(
        request, "did=" + QByteArray(ThemePackage::kPackageId));
    const bool answered = waitFor(reply, dialog);
    // Without an answer the status is 0, which leaves the address empty and leads to the network
    // message below.
    const int status = answered ? statusOf(reply) : 0;
    const QString url = status == 200
        ? answerOf(reply).value(QStringLiteral("data")).toObject().value(QStringLiteral("url")).toString()
        : QString();
    reply->deleteLater();
    if (!dialog && !isUploadPath)
        return;   // the time limit already ended the sync and told the user
    if (url.isEmpty()) {
        endThemeSync();
        CustomMsgBox::showInformation(window(), tr(ThemePackageTransfer::kUploadTitle), tr(kNetworkError));
        return;
    }
    // The dialog is left open, as the upload itself is only starting.
    frame().require<ThemeUploadForTheme>()->saveCustomThemesToCloud(url, isUploadPath);
}

void ThemeCommands::mergToCloudCustomThemes()
{
    if (!canSyncCustomThemes())
        return;
    DataFormat::data_event2("Map_Style", "SL189_Upload_CustomTheme", "Upload_All");
    if (getCustomThemes(false, true)) {
        // Reads the lists again from the files before they are uploaded, so both hold the same
        // themes.
        ThemeManager::instance().load();
        uploadLocalNewZip(true);
        return;
    }
    // Has to be read before endThemeSync(), which clears the indicator. If it is already gone, the
    // time limit has ended the sync and shown its message, and a second one is avoided.
    const bool ended = !themeUploadIndicator();
    endThemeSync();
    if (!ended)
        CustomMsgBox::showInformation(window(), tr("Custom theme"), tr(ThemePackageTransfer::kUploadFailed));
}

