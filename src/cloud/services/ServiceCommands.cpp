// Services of the window outside the ribbon: recent documents already open,
// the Gantt splitter, the issue-report box, the start-up settings event and
// the theme packages of the theme service.
#include "ServiceCommands.h"
#include "BackstageForServices.h"
#include "DocumentCommands.h"
#include "GanttCommands.h"
#include "IssueReportForServices.h"
#include "ThemeCommands.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include "CustomMsgBox.h"
#include "DataFormat.h"
#include "JXConfig.h"
#include "JXDocument.h"
#include "JXFilePathManager.h"
#include "JXZip.h"
#include "MdiTitle.h"
#include "MdiView.h"
#include "OfficeStyle.h"
#include "RuningLog.h"
#include "SensitiveData.h"
#include "SharedNetwork.h"
#include "ThemePackage.h"
#include "ThemePackageTransfer.h"

namespace {
// Falls back to the singleton while the document class has no configuration pointer, so callers
// get a reference and need no null test of their own.
JXConfig& serviceConfig() { return JXDocument::s_config ? *JXDocument::s_config : JXConfig::instance(); }
const char* yesNo(bool on) { return on ? "True" : "False"; }
} // namespace

// Looks the path up among the open documents, activates the match and hides the backstage. A false
// result leaves the window as it was: the path is not open, other is not empty, or there is no
// view or document behind the index.
bool ServiceCommands::openRecentFile(const QString& path, const QString& other)
{
    const int index = frame().commands<DocumentCommands>()->findOpenDocument(path, true);
    MdiView* view = frame().mdiView();
    if (index < 0 || !other.isEmpty() || !view)
        return false;
    JXDocument* doc = view->docByIndex(index);
    if (!doc)
        return false;
    // The title of the current tab is read before activateDocument, because activation can change
    // the current tab and the comparison further down would then match the tab with itself. The
    // document index is used as a tab index there too, so documents and tabs have to stay in the
    // same order.
    MdiTitle* tabs = frame().tabStrip();
    const int currentTab = tabs ? tabs->currentIndex() : -1;
    const QString currentTitle =
        (tabs && currentTab >= 0 && currentTab < tabs->count()) ? tabs->tabs().at(currentTab)->title : QString();
    frame().commands<DocumentCommands>()->activateDocument(doc);
    if (auto* backstage = frame().get<BackstageForServices>())
        backstage->hideBackstage();
    // Coming back to the document already shown closes the Gantt chart.
    if (tabs && currentTab >= 0 && currentTab < tabs->count() && index < tabs->count()
        && currentTitle == tabs->tabs().at(index)->title)
        frame().commands<GanttCommands>()->setGantToHide();
    return true;
}

void ServiceCommands::showReportIssueBox(int kind, const QString& title, const QString& text)
{
    // OK only closes the box; the report is a button of its own, offered
    // only when the support service is set up.
    IssueReportForServices* report = frame().get<IssueReportForServices>();
    if (!report || !report->issueReportAvailable()) {
        // The override cursor is restored after the box closes, on this path and on the one below.
        // One call takes off one level, so it pairs with a single earlier override.
        CustomMsgBox::showInformation(window(), title, text, QMessageBox::Ok);
        QGuiApplication::restoreOverrideCursor();
        return;
    }
    const int answer = CustomMsgBox::showInformationButtons(window(), title, text, tr("OK"), tr("Report Issue..."));
    QGuiApplication::restoreOverrideCursor();
    // Answers count the buttons from 1, so 2 is the report button. OK, or any other result, ends
    // here.
    if (answer != 2)
        return;
    // The dialog sets and restores its own wait cursor.
    report->runIssueReport(kind, window());
}

// Passes the settings one property at a time under a single event name. The flags are bit tests:
// with optionFlags 0x2004, the tests for 0x4 and 0x2000 give "True" and the one for 0x800 gives
// "False".
void ServiceCommands::sendStartupSettingsEvent()
{
    JXConfig& c = serviceConfig();
    const char* event = "S_Start_Success";
    DataFormat::data_eventShence(event, "S_isAutoCheckUpgrade", yesNo(c.optionFlags & 0x4));
    // The division comes before the conversion to double, so with whole seconds 90 is passed as
    // 1.0 minute, not 1.5.
    DataFormat::data_eventShenceFloat(event, "Auto_Backup_Time", double(c.autoSaveSeconds / 60));
    DataFormat::data_eventShence(event, "S_isMultiple_Instances", yesNo(c.optionFlags & 0x2000));
    DataFormat::data_eventShence(event, "S_isDisplayPlusButton", yesNo(c.optionFlags & 0x800));
    DataFormat::data_eventShence(event, "is_AutoSave_File", yesNo(c.optionFlags & 0x10000));
    DataFormat::data_eventShence(event, "is_AutoSave_History", yesNo(c.optionFlags & 0x4000));
    DataFormat::data_eventShence(event, "is_Display_Mini_Toolbar", yesNo(c.optionFlags & 0x20000));
    // The 'g' format drops trailing zeros: 30 becomes "30%" and 12.5 becomes "12.5%".
    const QString transparency = QString::number(c.uiTransparency, 'g', 6) + QLatin1Char('%');
    DataFormat::data_eventShence(event, "S_Windows_Transparency", transparency);
    // Tells whether a colour is set, not which one.
    DataFormat::data_eventShence(event, "S_Windows_Color", c.frostedGlassColor.isEmpty() ? "default" : "custom");
    DataFormat::data_eventShence(event, "S_Skin", Qtitan::OfficeStyle::s_isOffice2013Dark ? "dark" : "light");
}

bool ServiceCommands::downloadThemeZip(const QString& url)
{
    return ThemePackageTransfer::download(sharedNetworkAccessManager(), url,
                                          JXFilePathManager::configDir(QStringLiteral("Theme")));
}

// Writes folder on success alone; after a failure the caller's string keeps its old value.
bool ServiceCommands::downloadCustomThemeZip(const QString& url, QString& folder)
{
    QString destination = JXFilePathManager::templateFolder();
    if (!destination.endsWith(QLatin1Char('/')))
        destination += QLatin1Char('/');
    const bool ok = ThemePackageTransfer::download(sharedNetworkAccessManager(), url, destination);
    if (ok)
        folder = destination;
    return ok;
}

// Packs the theme folder, checks the address, starts the upload and then waits in a local event
// loop for at most 15 seconds. Both early exits delete the file object and drop the indicator
// before they show their message.
void ServiceCommands::saveCustomThemesToCloud(const QString& url, bool report)
{
    // configPath, not configDir: the folder must not be made here.
    const QString themes = JXFilePathManager::configPath(QStringLiteral("Theme"));
    // The package lies beside the folder ("Theme" and "Theme.zip"), so packing the folder does not
    // take in the zip itself.
    const QString package = themes + QStringLiteral(".zip");
    const bool hasThemes = QFileInfo(themes).isDir() && !QDir(themes).isEmpty();
    // Made on the heap because the upload reads from it after this function may have returned. The
    // condition below relies on its order: pack writes the zip before open reads it, and neither
    // runs without themes.
    QFile* file = new QFile(package);
    // Only the theme lists and thumbnails go into the package.
    if (!hasThemes || !ThemePackage::pack(themes, package) || !file->open(QIODevice::ReadOnly)) {
        delete file;
        dropThemeUploadIndicator();
        CustomMsgBox::showInformation(window(), tr(ThemePackageTransfer::kUploadTitle),
                                      tr(ThemePackageTransfer::kNoCustomTheme));
        return;
    }
    const QUrl address(url, QUrl::TolerantMode);
    if (!SensitiveData::isServiceUrl(address)) {
        // The user's files go only to the theme service of the endpoint table.
        delete file;
        RuningLog::errorLog(QStringLiteral("theme upload: address refused (host %1)").arg(address.host()));
        dropThemeUploadIndicator();
        CustomMsgBox::showInformation(window(), tr(ThemePackageTransfer::kUploadTitle),
                                      tr(ThemePackageTransfer::kUploadFailed));
        return;
    }
    QNetworkRequest request(address);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/octet-stream"));
    QNetworkReply* reply = sharedNetworkAccessManager()->put(request, file);
    // The network manager reads the file while sending, so it must live as long as the reply. As a
    // child it is deleted together with the reply.
    file->setParent(reply);
    QPointer<ServiceCommands> self(this);
    connect(reply, &QNetworkReply::finished, this, [self, reply, report] {
        // Deletion waits for the event loop, so the reply can still be read by reportUpload below.
        reply->deleteLater();
        if (!self)
            return;
        self->dropThemeUploadIndicator();
        ThemePackageTransfer::reportUpload(self->window(), reply, report);
    });
    // This quit is connected after the handler above, and slots run in the order of connection, so
    // the result has been reported by the time the loop ends.
    QEventLoop loop;
    connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // The time-out ends the wait, not the upload: a reply that finishes later still reaches the
    // handler above.
    QTimer::singleShot(15000, &loop, &QEventLoop::quit);
    // A reply that has already finished would not emit its signal again, and the loop would then
    // run until the time-out. User input is held back during the wait, so the user cannot start
    // another action from inside this call.
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
}

// The widget is deleted later, but the pointer is cleared at once, so nobody picks up an indicator
// that is waiting for deletion.
void ServiceCommands::dropThemeUploadIndicator()
{
    ThemeCommands* themes = frame().commands<ThemeCommands>();
    if (QWidget* indicator = themes->themeUploadIndicator())
        indicator->deleteLater();
    themes->setThemeUploadIndicator(nullptr);
}
