#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QScreen>
#include <QThread>
#include <QTimer>
#include <QTranslator>
#include <algorithm>
#include <memory>

#include "BrowserInit.h"
#include "CefBrowserBase.h"
#include "CefMarkdownDialog.h"
#include "CrashHandler.h"
#include "ReportDialog.h"
#include "DataFormat.h"
#include "FileRecoveryDialog.h"
#include "HugePages.h"
#include "MdiView.h"
#include "SensitiveData.h"
#include "CustomQSplashScreen.h"
#include "JXConfig.h"
#include "JXDocument.h"
#include "JXFilePathManager.h"
#include "JXHtmlSdk.h"
#include "JXMarkSheet.h"
#include "JXPage.h"
#include "JXRecentFileManager.h"
#include "JXVersion.h"
#include "MainWindow.h"
#include "OptNetProxyPage.h"
#include "ProxyCheck.h"
#include "QtitanRibbon.h"
#include "RuningLog.h"
#include "SingleClient.h"
#include "StartupData.h"
#include "StartupSteps.h"
#include "UnitUtil.h"

int main(int argc, char* argv[])
{
    // The window's start fills some tens of MB of heap: asked for at once, in
    // huge pages, rather than page by page.
    auto startHeap = std::make_unique<LoadHeap>(std::size_t(32) << 20);
    RuningLog::clear(30);
    // No OpenGL driver (tens of MB and a tenth of a second under X; the
    // first web view would still load it): widgets and web views draw in
    // software.
    if (!qEnvironmentVariableIsSet("QT_XCB_GL_INTEGRATION"))
        qputenv("QT_XCB_GL_INTEGRATION", "none");
    QApplication app(argc, argv);
    QApplication::setAttribute(Qt::AA_ForceRasterWidgets);
    RuningLog::log(QStringLiteral("Launching Ramiflow"));
    SensitiveData::parse();
    SensitiveData::xmlUrlsParse();

    QApplication::setApplicationName(JXVersion::productName());
    QApplication::setOrganizationName(QStringLiteral("Halvex"));
    // Plug-ins come from the program folder only, never the working folder.
    QApplication::addLibraryPath(QCoreApplication::applicationDirPath());

    const int browserResult = BrowserInit::executeProcess();
    if (browserResult >= 0)
        return browserResult;

    RuningLog::log(QStringLiteral("Version: %1").arg(JXVersion::versionText()));
    RuningLog::log(QStringLiteral("---------- arguments ----------"));
    for (const QString& arg : QCoreApplication::arguments())
        RuningLog::log(arg);
    RuningLog::log(QStringLiteral("---------- end arguments ----------"));

    const bool recovering = CrashHandler::isRecoveryStart(QCoreApplication::arguments());
    const QStringList arguments = CrashHandler::withoutRecovery(QCoreApplication::arguments());

    JXConfig& config = JXConfig::instance();
    JXDocument::s_config = &config;
    StartupData::loadConfig();
    Qtitan::OfficeStyle::s_isOffice2013Dark = config.skin == 2;
    // The language chosen in Options takes effect from this start on.
    if (config.languageId >= 0)
        JXVersion::s_langID = config.languageId;
    // The stored proxy is in force before any request, the browser's included.
    OptNetProxyPage::applyStoredProxy(config, [](const QNetworkProxy& proxy) {
        return ProxyCheck::reaches(proxy, ProxyCheck::homePage());
    });

    BrowserInit::resetCacheIfRequested(config);
    BrowserInit::initialize(BrowserInit::settingsFor(config.skin));

    SingleClient guard(false, nullptr, arguments);
    if (guard.handedOver)
        return 0;
    // A Markdown file to import: the web engine loads beside the start.
    const bool markdownStart = arguments.size() > 1
        && std::any_of(arguments.cbegin() + 1, arguments.cend(),
                       [](const QString& arg) {
                           return SingleClient::importKind(arg) == QLatin1String("md") && SingleClient::isAcceptedPath(arg);
                       });
    if (markdownStart)
        CefBrowserBase::loadEngineAhead();
    RuningLog::log(QStringLiteral("singleApp"));

    CrashHandler::s_eventSuppression = &MdiView::s_suppressEvents;
    CrashHandler::install(JXFilePathManager::configDir(QStringLiteral("Crash")),
                          QCoreApplication::applicationFilePath(), !recovering);

    // Configuration, recent files, marks and themes load beside the GUI thread.
    auto* dataThread = new InitDataThread;
    dataThread->start(QThread::InheritPriority);

    auto* style = new Qtitan::RibbonStyle;
    QApplication::setStyle(style);
    style->setTheme(config.skin == 2 ? Qtitan::OfficeStyle::Office2013Dark : Qtitan::OfficeStyle::Office2013White);

    QString appFolder = QCoreApplication::applicationDirPath();
    appFolder.replace(QLatin1Char('\\'), QLatin1Char('/'));
    appFolder += QLatin1Char('/');
    RuningLog::log(QStringLiteral("CURRENT_PATH ") + appFolder);

    QTranslator qtTranslator;
    QTranslator appTranslator;
    StartupSteps::installTranslators(appFolder, JXVersion::s_langID, &qtTranslator, &appTranslator);

    // The interface keeps the system's font; the default font is the topics' (Options > Format).
    JXVersion::initUIFont();
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        RuningLog::log(QStringLiteral("initScreen, logicalDpi:%1, pixelRatio:%2")
                           .arg(screen->logicalDotsPerInch(), 0, 'g')
                           .arg(screen->devicePixelRatio(), 0, 'g'));
        UnitUtil::initScreen(screen->logicalDotsPerInch(), screen->devicePixelRatio(), screen->size(), screen);
    }

    if (JXVersion::isKQTM()) {
        // The agreement state comes with the loaded settings.
        StartupData::waitForLoads();
        if (!StartupSteps::consentGiven(config)) {
            dataThread->wait();
            return 0;
        }
    }

    QElapsedTimer startClock;
    startClock.start();
    CustomQSplashScreen splash(CustomQSplashScreen::startPicture());
    const bool newVersion = StartupSteps::showSplash(&splash, arguments);
    RuningLog::log(QStringLiteral("Is new version: ") + (newVersion ? QStringLiteral("true") : QStringLiteral("false")));

    setSplashProgress(5);
    // The window reads what the start-up thread loads: wait for those loads.
    StartupData::waitForLoads();
    MainWindow window;
    RuningLog::log(QStringLiteral("splash.finish"));
    window.show();
    if (markdownStart)
        CefMarkdownDialog::preparePageAfterPaint(&window, window.ribbonBar());
    if (newVersion) {
        window.windowActivated();
        RuningLog::log(QStringLiteral("New version, window activated."));
    } else {
        window.activateWindow();
        window.raise();
        window.setFocus(Qt::OtherFocusReason);
    }
    splash.hide();
    splash.close();
    // A document opened next has a heap of its own size.
    startHeap.reset();
    RuningLog::log(QStringLiteral("Ramiflow show."));
    if (StartupSteps::exitAfterShownRequested()) {
        // A document named on the command line: once its map is drawn.
        MdiView* view = window.mdiView();
        if (arguments.size() > 1 && SingleClient::isAcceptedPath(arguments.last()) && view)
            StartupSteps::quitAfterFirstPaint(view->viewport(),
                                              [view] { return view->page() && view->page()->childCount() > 0; });
        else
            StartupSteps::quitAfterFirstPaint(window.ribbonBar(), {});
    }
    DataFormat::data_eventShenceFloat("S_Start_Success", "S_event_duration2",
                                      float(startClock.elapsed() / 1000.0));

    QObject::connect(&guard, &SingleClient::autoQuit, &window, &MainWindow::closeTheParogram);
    QObject::connect(&guard, &SingleClient::startOpen, &window, &MainWindow::otherClientOpen);
    window.setInstanceGuard(&guard);
    // Run from a build folder, the desktop learns the file type from the user's data
    // folder (an installed program has its entries in the system's share folder).
    QTimer::singleShot(3000, &window, [&window]() { window.registerFileAssociation(); });
    if (recovering) {
        // Started again after a crash: offer the auto-save backups, else just come forward.
        const bool backups = !FileRecoveryDialog::backupFiles().isEmpty();
        if (!backups)
            window.windowActivated();
        QTimer::singleShot(600, &window, [&window, backups] {
            if (backups)
                window.showFileRecoveryDialog();
            // The crash may be reported where a support service is set up; the dialog has no parent.
            if (ReportDialog::serviceAvailable()) {
                ReportDialog report(ReportDialog::Crashed, nullptr);
                report.exec();
            }
        });
    }

    const int code = app.exec();
    // note pictures were held open while the program ran
    JXHtmlSdk::closeTempHandles();
    CrashHandler::uninstall();
    return code;
}
