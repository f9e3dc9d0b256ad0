#include "MainWindow.h"
#include "WindowFrame.h"
#include "FrameParts.h"
#include "CommandEntries.h"
#include "PageStyleCommands.h"
#include "DocumentAutoSave.h"
#include "DocumentCommands.h"
#include "JXCloudManager.h"
#include "WindowForward.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDesktopWidget>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProcess>
#include <QThread>
#include <QTimer>
#include <QMessageBox>
#include <QPainter>
#include <QScreen>
#include <QSplitter>
#include <QStackedWidget>
#include "CanvasMenus.h"
#include "MdiTitle.h"
#include "ShortcutCommands.h"
#include <QVBoxLayout>

#include "CefViewHandler.h"
#include "CommandsRegistry.h"
#include "LinkCommands.h"
#include "CustomMsgBox.h"
#include "CustomQSplashScreen.h"
#include "JXConfig.h"
#include "JXDocument.h"
#include "JXMarkSheet.h"
#include "JXRecentFileManager.h"
#include "JXVersion.h"
#include "JXView.h"
#include "RuningLog.h"
#include "UnitUtil.h"
#include "WindowPlacement.h"
#include "CrashHandler.h"
#include "MdiView.h"
#include "MemoryGuard.h"
#include "DataFormat.h"
#include "DataOpeThread.h"
#include "HotKeys.h"
#include "JXFilePathManager.h"
#include "LifecycleUtil.h"
#include "Analytics.h"
#include "TopicCommands.h"
#include "ServiceClientCommands.h"

using namespace Qtitan;

AppFrame& MainWindow::frame() const
{
    return *m_frame;
}

MainWindow::MainWindow(QWidget* parent) : RibbonWindow(parent), m_parts(new FrameParts(this)), m_frame(std::make_unique<WindowFrame>(*this, *m_parts))
{
    // Shared start values (font family, colour tables, frosted glass) come before any widget.
    PageStyleCommands::initWindowState();
    setSplashProgress(20);
    s_closeConfirmed = false;
    m_parts->ribbon = RibbonMainWindow::ribbonBar();
    JXDocument::s_mainWindow = this;
    setObjectName(QStringLiteral("MainWindow"));
    setWindowTitle(JXVersion::productName());
    translateModelStrings();
    setWindowFlags(windowFlags() | Qt::Window);
    QApplication::setEffectEnabled(Qt::UI_AnimateCombo, false);
    setWindowIcon(QIcon(QStringLiteral(":/app/ramiflow.svg")));
    setAcceptDrops(true);
    setMinimumSize(UnitUtil::dpiSize(800, 580));
    placeWindow();

    m_parts->commandEntries = new CommandEntries(this);
    m_frame->provide<CommandEntries>(m_parts->commandEntries);
    registerCommands();
    new JXCloudManager(this);
    addWindowCommands();
    createCentralArea();
    setSplashProgress(25);
    DataFormat::data_event2("Start", "SL001_Start", JXVersion::productName().toUtf8().constData(), 0);
    DataFormat::data_eventShence("S_Start", "Start");
    OfficeStyle::s_isOffice2013Dark = config().skin == 2;

    setSplashProgress(35);
    createQuickAccessBar();
    // Backstage pages are built by the file-menu subsystem.
    setSplashProgress(45);
    setSplashProgress(65);
    RuningLog::log(QStringLiteral("loading : 60"));

    RuningLog::log(QStringLiteral("loading : 70"));
    createStatusBar();
    setSplashProgress(70);
    createRibbon();
    setSplashProgress(85);
    createDocks();
    commands<CanvasMenus>()->createTopicEditActions();
    commands<CanvasMenus>()->rebuildContextMenus();
    commands<TopicCommands>()->createToolWidgets();
    createDocumentShortcuts();
    commands<ShortcutCommands>()->createCommandShortcuts();
    setSplashProgress(90);
    RuningLog::log(QStringLiteral("loading : 90"));

    applySkin();
    commands<HotKeys>()->install();
    commands<LinkCommands>();   // the topic links follow the editor from the start

    checkCrashedInstances();
    if (QDesktopWidget* desktop = QApplication::desktop()) {
        connect(desktop, &QDesktopWidget::screenCountChanged, this, &MainWindow::screenCountChanged);
        connect(desktop, &QDesktopWidget::workAreaResized, this, [this](int) { checkResolutionChange(); });
    }

    const bool firstUse = config().lastRunTime == 0;
    JXView::s_isFirstShowTest = firstUse;
    JXView::s_isFirstUse = firstUse;
    armStartupTimers();
    // Push messages follow the window after a while.
    commands<ServiceClientCommands>()->startPushClient();

    // After an update the installer replaces the program; an unchanged digest means it failed.
    if (config().updateMarker != 0
        && LifecycleUtil::programUnchanged(JXFilePathManager::configPath(), QCoreApplication::applicationFilePath()))
        QTimer::singleShot(500, this, &MainWindow::showUpgradeFailed);

    const QStringList arguments = QCoreApplication::arguments();
    m_parts->programPath = arguments.isEmpty() ? QString() : arguments.first();
    setSplashProgress(100);
    RuningLog::log(QStringLiteral("loading : 100"));
    placeWindow();

    m_parts->kind5Thread = new DataOpeThread(5, this);
    // A backup written while the folder was being trimmed gets its own pass.
    connect(m_parts->kind5Thread, &QThread::finished, this, [this] {
        if (m_parts->kind5Again && m_parts->kind5Thread && !m_parts->closing) {
            m_parts->kind5Again = false;
            m_parts->kind5Thread->start(QThread::InheritPriority);
        }
    });
}

MainWindow::~MainWindow()
{
    // The panels clean up when hidden and call back into the window: hide
    // them while it is whole, not from the base class destructor.
    hide();
    stopWorkerThreads(3000);
    closeCommands();
    if (JXDocument::s_mainWindow == this)
        JXDocument::s_mainWindow = nullptr;
    // The children go here, in the order Qt would delete them, while this is
    // still a MainWindow: their destructors may still ask the window for its
    // state through the frame. From here the frame does not find the window.
    AppFrame::detach(this);
    QList<QPointer<QObject>> children;
    for (QObject* child : QObject::children())
        if (child != m_parts && child != layout())
            children.append(child);
    for (const QPointer<QObject>& child : qAsConst(children))
        delete child.data();
    delete m_parts;
    m_parts = nullptr;
    m_frame.reset();
}

void MainWindow::placeWindow()
{
    QList<QRect> screens;
    if (QScreen* primary = QGuiApplication::primaryScreen()) {
        screens << primary->availableGeometry();
        for (QScreen* s : QGuiApplication::screens())
            if (s != primary)
                screens << s->availableGeometry();
    }
    const QRect saved = config().windowRect;
    const WindowPlacement p =
        WindowPlacement::place(saved, screens, UnitUtil::dpiScale96(), config().lastRunTime != 0);
    if (p.restored) {
        RuningLog::log(QStringLiteral("show windows position : %1 %2 %3x%4")
                           .arg(saved.x()).arg(saved.y()).arg(saved.width()).arg(saved.height()));
        move(saved.topLeft());
        resize(saved.size());
    } else {
        setGeometry(p.geometry);
    }
}

void MainWindow::bringForward()
{
    bringWindowForward(this);
}

bool MainWindow::isClosing() const
{
    return m_parts->closing;
}

void MainWindow::windowActivated()
{
    bringForward();
}

bool MainWindow::askSaveModified()
{
    // The tab strip closes every document with its save question, last tab first.
    if (m_parts->tabStrip && m_parts->tabStrip->count() > 0 && !commands<DocumentCommands>()->closeAllDocuments())
        return false;
    const QList<JXDocument*> documents = JXView::s_documents;
    for (JXDocument* doc : documents) {
        // The canvas's question also tells the updater when a requested close is cancelled.
        if (m_parts->mdiView) {
            if (doc && doc->isModified() && !m_parts->mdiView->askSaveDocument(doc))
                return false;
            continue;
        }
        if (!doc || !doc->isModified())
            continue;
        const QString name = doc->fileName().isEmpty() ? tr("Untitled") : doc->fileName();
        const int answer = CustomMsgBox::showQuestionButtons(
            this, JXVersion::productName(),
            tr("Do you want to save the changes to \"%1\"?").arg(CustomMsgBox::escaped(name)), tr("Save"),
            tr("Don't Save"), tr("Cancel"), 1);
        if (answer != 1 && answer != 2)
            return false;
        if (answer == 2)
            doc->removeAutoSaveFile(true);   // the user dropped these changes
        if (answer == 1 && !doc->save()) {
            CustomMsgBox::showWarning(this, JXVersion::productName(),
                                      tr("\"%1\" could not be saved.").arg(CustomMsgBox::escaped(name)));
            return false;
        }
    }
    return true;
}

bool MainWindow::saveSessionState()
{
    bool ok = true;
    // Only what was loaded is written back, so a good file is never replaced by defaults.
    if (JXMarkSheet::s_isLoaded)
        ok = JXMarkSheet::getInstance().save(QStringLiteral("marksheet.xml")) && ok;
    JXConfig& c = config();
    c.endSession();
    ok = c.save(QStringLiteral("settings.xml")) && ok;
    if (c.recentFileManager().isLoaded())
        ok = c.recentFileManager().save() && ok;
    if (!ok)
        RuningLog::errorLog(QStringLiteral("close: settings not fully saved"));
    return ok;
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    m_parts->closeRequested = true;
    if (QApplication::desktop())
        DataFormat::data_eventShence("S_Multiple_Screen", "Screen_Count",
                                     QString::number(QGuiApplication::screens().size()));
    JXConfig& c = config();
    if (!s_closeConfirmed) {
        RibbonBar::s_isViewEditing = false;
        c.windowRect = LifecycleUtil::closeRect(geometry(), isMaximized() || isFullScreen(),
                                                QGuiApplication::screens().size(), UnitUtil::dpiScale96());
        if (backstageView() && backstageView()->isVisible())
            backstageView()->hide();
        if (!askSaveModified()) {
            // A refused close drops any restart that was waiting for it.
            m_parts->restartRequested = false;
            MemoryGuard::setRestartPending(false);
            event->ignore();
            return;
        }
        s_closeConfirmed = true;
        // Open web pages close first (their unload handlers run); the last
        // one to close brings this close again, which then shuts down.
        if (CefViewHandler::closeMustWait()) {
            CefViewHandler::closeAllBrowsers(false, this);
            event->ignore();
            return;
        }
    }
    m_parts->closing = true;
    DataFormat::data_event2("Start", "SL090_Exit", nullptr, 0);
    DataFormat::data_eventShence("S_Exit", "Exit");

    if (JXMarkSheet::s_isLoaded) {
        JXMarkSheet& marks = JXMarkSheet::getInstance();
        if (!marks.save(QStringLiteral("marksheet.xml")))
            RuningLog::errorLog(QStringLiteral("close: marks not saved"));
        marks.clearUserFolder();
        marks.clear(true);
        JXMarkSheet::s_isLoaded = false;
    }
    c.optionFlags &= ~uint(8);
    removeInstancePid();
    // Settings and recent list; marks were written above.
    c.endSession();
    bool ok = c.save(QStringLiteral("settings.xml"));
    if (c.recentFileManager().isLoaded())
        ok = c.recentFileManager().save() && ok;
    if (!ok)
        RuningLog::errorLog(QStringLiteral("close: settings not fully saved"));
    removeTempFiles();

    RibbonWindow::closeEvent(event);
    event->accept();
    Analytics::shutdown();
    hide();

    if (m_parts->installPending) {
        // The next start compares the digest to see whether the update replaced the program.
        LifecycleUtil::writeMainExeHash(JXFilePathManager::configPath(), QCoreApplication::applicationFilePath());
        c.updateMarker = 2557;
        c.save(QStringLiteral("settings.xml"));
        // No installer is started here: updates come through the system's package manager.
    }

    // Housekeeping threads get a bounded wait; the close never hangs on them.
    stopWorkerThreads(3000);
    if (DocumentCommands* documents = commands<DocumentCommands>())
        documents->autoSave()->stopBackupThreads(3000);

    if (m_parts->restartRequested) {
        // Absolute program path: never a program found through the working folder.
        const bool started = QProcess::startDetached(QCoreApplication::applicationFilePath(), m_parts->restartArguments);
        RuningLog::log(QStringLiteral("restart: %1").arg(started ? 1 : 0));
        m_parts->restartRequested = false;
    }
}
