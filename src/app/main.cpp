#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QScreen>
#include <QTranslator>

#include "CrashHandler.h"
#include "CustomQSplashScreen.h"
#include "JXConfig.h"
#include "JXDocument.h"
#include "JXFilePathManager.h"
#include "JXMarkSheet.h"
#include "JXRecentFileManager.h"
#include "JXVersion.h"
#include "MainWindow.h"
#include "QtitanRibbon.h"
#include "RuningLog.h"
#include "SingleClient.h"
#include "StartupSteps.h"
#include "UnitUtil.h"

int main(int argc, char* argv[])
{
    RuningLog::clear(30);
    QApplication app(argc, argv);
    RuningLog::log(QStringLiteral("Launching Ramiflow"));

    QApplication::setApplicationName(JXVersion::productName());
    QApplication::setOrganizationName(QStringLiteral("Halvex"));
    // Plug-ins come from the program folder only, never the working folder.
    QApplication::addLibraryPath(QCoreApplication::applicationDirPath());

    RuningLog::log(QStringLiteral("Version: %1").arg(JXVersion::versionText()));
    RuningLog::log(QStringLiteral("---------- arguments ----------"));
    for (const QString& arg : QCoreApplication::arguments())
        RuningLog::log(arg);
    RuningLog::log(QStringLiteral("---------- end arguments ----------"));

    const bool recovering = CrashHandler::isRecoveryStart(QCoreApplication::arguments());
    const QStringList arguments = CrashHandler::withoutRecovery(QCoreApplication::arguments());

    JXConfig& config = JXConfig::instance();
    JXDocument::s_config = &config;
    if (!JXConfig::s_isLoaded)
        config.load(QStringLiteral("settings.xml"));
    Qtitan::OfficeStyle::s_isOffice2013Dark = config.skin == 2;

    SingleClient guard(false, nullptr, arguments);
    if (guard.handedOver)
        return 0;
    RuningLog::log(QStringLiteral("singleApp"));

    CrashHandler::install(JXFilePathManager::configDir(QStringLiteral("Crash")),
                          QCoreApplication::applicationFilePath(), !recovering);

    // Loaded once here, before the window reads them.
    JXMarkSheet::getInstance().load(QStringLiteral("marksheet.xml"));
    config.recentFileManager().setMaxCount(config.recentFileCount);
    config.recentFileManager().load();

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

    JXVersion::initUIFont(config.defaultFontFamily);
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        RuningLog::log(QStringLiteral("initScreen, logicalDpi:%1, pixelRatio:%2")
                           .arg(screen->logicalDotsPerInch(), 0, 'g')
                           .arg(screen->devicePixelRatio(), 0, 'g'));
        UnitUtil::initScreen(screen->logicalDotsPerInch(), screen->devicePixelRatio(), screen->size(), screen);
    }

    QElapsedTimer startClock;
    startClock.start();
    CustomQSplashScreen splash(CustomQSplashScreen::startPicture());
    const bool newVersion = StartupSteps::showSplash(&splash, arguments) || recovering;
    RuningLog::log(QStringLiteral("Is new version: ") + (newVersion ? QStringLiteral("true") : QStringLiteral("false")));

    setSplashProgress(5);
    MainWindow window;
    RuningLog::log(QStringLiteral("splash.finish"));
    if (config.windowRect.isEmpty() && config.lastRunTime != 0)
        window.showMaximized();
    else
        window.show();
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
    RuningLog::log(QStringLiteral("Ramiflow show."));

    QObject::connect(&guard, &SingleClient::autoQuit, &window, &MainWindow::closeTheParogram);
    QObject::connect(&guard, &SingleClient::startOpen, &window, &MainWindow::otherClientOpen);
    const QString startFile = StartupSteps::startFile(arguments);
    if (!startFile.isEmpty())
        QMetaObject::invokeMethod(&window, [&window, startFile] { window.otherClientOpen(startFile, false); },
                                  Qt::QueuedConnection);

    const int code = app.exec();
    CrashHandler::uninstall();
    return code;
}
