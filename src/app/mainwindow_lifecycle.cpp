// Life cycle of the main window: model string tables, timers, start-up
// information, first show, start file, hand-over, instances, recovery.
#include "MainWindow.h"
#include "DiagnosticsCommands.h"
#include "UpdateCommands.h"
#include "FrameParts.h"
#include "DocumentCommands.h"
#include "ImportCommands.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QDateTime>
#include <QDesktopWidget>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QGraphicsView>
#include <QMimeData>
#include <QScreen>
#include <QThread>
#include <QTimer>

#include "ActionManager.h"
#include "CrashHandler.h"
#include "CustomMsgBox.h"
#include "DataFormat.h"
#include "DataOpeThread.h"
#include "FileAssociation.h"
#include "FileRecoveryDialog.h"
#include "InstanceFiles.h"
#include "JXConfig.h"
#include "JXDocument.h"
#include "JXFilePathManager.h"
#include "JXRecentFileManager.h"
#include "JXTool.h"
#include "JXVersion.h"
#include "JXView.h"
#include "LifecycleUtil.h"
#include "MdiView.h"
#include "PresentCommands.h"
#include "ModelStrings.h"
#include "RuningLog.h"
#include "ServiceCommands.h"
#include "ServiceClientCommands.h"
#include "SingleClient.h"
#include "StartupData.h"
#include "UnitUtil.h"
#include "WindowPlacement.h"

#include <unistd.h>

using namespace Qtitan;

// Runs the main window from its first show to its close. The first showEvent places the window and
// queues openStartFile, which passes the command line to openStartFiles; otherClientOpen takes a
// path at run time and opens it by the same two ways, as a document or through an importer.
// Background work hangs on m_parts: a timer starts the first data threads, backupWritten starts
// later ones, and stopWorkerThreads ends them, while the closing flag bars new ones. Several
// running instances find each other through InstanceFiles, keyed by process id and by instanceId.
bool MainWindow::s_closeConfirmed = false;

// Fills string tables that other classes read by index, so the position of a name in each array is
// its meaning. The texts go through tr() at the time of the call, so a further call replaces them
// with those of the language then installed.
void MainWindow::translateModelStrings()
{
    StartupData::loadRecentFiles();
    StartupData::loadThemes();
    StartupData::loadMarks();

    QMap<int, QString>& u = ActionManager::s_undoString;
    const char* const undo[] = {
        QT_TR_NOOP("Unknow"), QT_TR_NOOP("Insert Shape"), QT_TR_NOOP("Delete Shape"), QT_TR_NOOP("Cut"),
        QT_TR_NOOP("Paste"), QT_TR_NOOP("Move Shape"), QT_TR_NOOP("Resize Shape"), QT_TR_NOOP("Line Style"),
        QT_TR_NOOP("Text Style"), QT_TR_NOOP("Typing"), QT_TR_NOOP("Order Shapes"),
        QT_TR_NOOP("Change Relationship"), QT_TR_NOOP("Change Relationship"), QT_TR_NOOP("Modify Control"),
        QT_TR_NOOP("Insert Topic"), QT_TR_NOOP("Insert Subtopic"), QT_TR_NOOP("Parent Topic"),
        QT_TR_NOOP("Split Topic"), QT_TR_NOOP("Insert Callout"), QT_TR_NOOP("Insert Boundary"),
        QT_TR_NOOP("Change Boundary"), QT_TR_NOOP("Insert Summary"), QT_TR_NOOP("Insert Floating Topic"),
        QT_TR_NOOP("Move Relationship"), QT_TR_NOOP("Delete Relationship"), QT_TR_NOOP("Add Relationship"),
        QT_TR_NOOP("Insert Mark"), QT_TR_NOOP("Delete Mark"), QT_TR_NOOP("Insert Formula"),
        QT_TR_NOOP("Edit Formula"), QT_TR_NOOP("Insert Picture"), QT_TR_NOOP("Delete Picture"),
        QT_TR_NOOP("Toggle"), QT_TR_NOOP("Stop Toggle"), QT_TR_NOOP("Drill Down"), QT_TR_NOOP("Drill Up"),
        QT_TR_NOOP("Change Shape"), QT_TR_NOOP("Replace Text"), QT_TR_NOOP("Replace Mark"),
        QT_TR_NOOP("Replace Picture"), QT_TR_NOOP("Picture Position"), QT_TR_NOOP("Move Picture"),
        QT_TR_NOOP("Format Painter"), QT_TR_NOOP("Shape Format"), QT_TR_NOOP("Line Format"),
        QT_TR_NOOP("Shadow Effect"), QT_TR_NOOP("Text Format"), QT_TR_NOOP("Image Format"),
        QT_TR_NOOP("Watermark"), QT_TR_NOOP("Page Settings"), QT_TR_NOOP("Page Background"),
        QT_TR_NOOP("Remove Background"), QT_TR_NOOP("Theme"), QT_TR_NOOP("Theme Effect"),
        QT_TR_NOOP("Theme Color"), QT_TR_NOOP("Theme Font"), QT_TR_NOOP("Display Level"),
        QT_TR_NOOP("Line Effect"), QT_TR_NOOP("Rainbow"), QT_TR_NOOP("Thickness"), QT_TR_NOOP("Add Page"),
        QT_TR_NOOP("Delete Page"), QT_TR_NOOP("Rename Page"), QT_TR_NOOP("Reorder Page"),
        QT_TR_NOOP("Switch Page"), QT_TR_NOOP("Insert Table"), QT_TR_NOOP("Edit Table"),
        QT_TR_NOOP("Move Shape")};
    // Stops the build when a name is added or lost without adapting the loop. It cannot see a
    // changed order: a name put in at 3 would turn "Cut" into key 4 and shift the rest.
    static_assert(sizeof(undo) / sizeof(undo[0]) == 68, "undo names 0-67");
    for (int key = 0; key < 68; ++key)
        u.insert(key, tr(undo[key]));
    // The keys 68 to 70 get no text here.
    u.insert(71, tr("Edit Outline Text"));

    const char* const local[] = {
        QT_TR_NOOP("Page"), QT_TR_NOOP("Main Idea"), QT_TR_NOOP("Main Topic"), QT_TR_NOOP("Subtopic"),
        QT_TR_NOOP("Floating Topic"), QT_TR_NOOP("Summary"), QT_TR_NOOP("Topic"), QT_TR_NOOP("Label"),
        QT_TR_NOOP("Callout"), QT_TR_NOOP("Slide Deck"), QT_TR_NOOP("Resources: "), QT_TR_NOOP("Task Date: "),
        QT_TR_NOOP("Duration: "), QT_TR_NOOP("Progress: "), QT_TR_NOOP("Custom Map"),
        QT_TR_NOOP("Create a document from a custom template"), QT_TR_NOOP("Group"), QT_TR_NOOP("Modify Task"),
        QT_TR_NOOP("Gantt Option"), QT_TR_NOOP("copy"),
        QT_TR_NOOP("It is detected that the program memory usage is too high. To prevent file abnormalities, "
                   "please restart the software.")};
    QVector<QString>& l = JXTool::s_localString;
    if (l.size() < 21)
        l.resize(21);   // the library's table holds indexes 0 to 20
    for (int i = 0; i < 21; ++i)
        l[i] = tr(local[i]);

    QVector<QString>& b = JXFilePathManager::s_baseString;
    // Grown only when too short, so entries beyond those set here are kept.
    if (b.size() < 2)
        b.resize(2);
    b[0] = tr("Zip File");
    b[1] = tr("There is a problem with the file path.");

    QVector<QString>& d = driveOperationStrings;
    if (d.size() < 6)
        d.resize(6);
    d[0] = tr("Open");
    d[3] = tr("File error.\n");
    d[1] = tr("Save");
    d[4] = tr("File not found.\n");
    d[2] = tr("C disk temporary path has no permission.");
    d[5] = tr("System disk has no permission.");
}

void MainWindow::armStartupTimers()
{
    // One pass after the start; later passes follow the backups that need them.
    m_parts->startupWork = new QTimer(this);
    m_parts->startupWork->setSingleShot(true);
    // Fires once, five seconds after the start. The time stamp makes the ten minutes counted in
    // backupWritten begin here.
    connect(m_parts->startupWork, &QTimer::timeout, this, [this] {
        startupInformation();
        startDataThread(3);
        startDataThread(1);
        m_parts->compactedAtMs = QDateTime::currentMSecsSinceEpoch();
    });
    m_parts->startupWork->start(5000);
}

// False before the timer is made, after it has fired and after stopWorkerThreads has stopped it.
bool MainWindow::startupWorkPending() const
{
    return m_parts->startupWork && m_parts->startupWork->isActive();
}

// Follows up a written backup with two independent jobs: a run of the kind 5 thread, if there is
// one, and a kind 3 thread at most once in ten minutes.
void MainWindow::backupWritten()
{
    if (m_parts->closing)
        return;
    if (m_parts->kind5Thread) {
        // start() on a running QThread does nothing, so a request that comes during a run is kept
        // as a flag instead of being lost.
        if (m_parts->kind5Thread->isRunning())
            m_parts->kind5Again = true;
        else
            m_parts->kind5Thread->start(QThread::InheritPriority);
    }
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // 600000 ms are ten minutes: with the last pass at 12:00, a backup at 12:09 starts nothing and
    // one at 12:11 does. While the start-up timer is pending, its own kind 3 pass is still to
    // come. The stamp is set before the thread starts, so a burst of backups starts one thread.
    if (!startupWorkPending() && now - m_parts->compactedAtMs >= 600000) {
        m_parts->compactedAtMs = now;
        startDataThread(3);
    }
}

void MainWindow::startDataThread(int kind)
{
    // Once the window is closing no thread may start, since stopWorkerThreads would not wait for
    // it.
    if (m_parts->closing)
        return;
    // A QPointer turns null when its thread is deleted; these dead entries are swept out here, so
    // the list does not grow over a long session.
    m_parts->dataThreads.removeAll(QPointer<QThread>());
    auto* thread = new DataOpeThread(kind);
    m_parts->dataThreads.append(thread);
    thread->start(QThread::InheritPriority);
}

// Collects the threads that still exist, finished ones included; waiting on a finished thread
// returns at once. The result is a separate list, so stopWorkerThreads may clear kind5Thread while
// walking it.
QList<QThread*> MainWindow::workerThreads() const
{
    QList<QThread*> threads;
    for (const QPointer<QThread>& t : m_parts->dataThreads)
        if (t)
            threads << t.data();
    if (m_parts->kind5Thread)
        threads << m_parts->kind5Thread;
    return threads;
}

// Ends the background work before the window goes. The limit msEach holds for each thread in turn:
// three busy threads and 500 ms can take a second and a half.
void MainWindow::stopWorkerThreads(int msEach)
{
    // The timer goes first, or it could start new threads after the list was taken.
    if (m_parts->startupWork)
        m_parts->startupWork->stop();
    m_parts->kind5Again = false;
    for (QThread* t : workerThreads()) {
        // quit() only ends an event loop; work in progress is not interrupted, which is why the
        // wait has a limit.
        t->quit();
        if (!t->wait(static_cast<unsigned long>(msEach))) {
            // Never block the close on housekeeping: leave it to finish alone.
            RuningLog::errorLog(QStringLiteral("close: a worker thread is still running"));
            // Destroying a running QThread aborts the program, and a thread parented to the window
            // would be destroyed with it. It is therefore detached and deletes itself when it
            // finishes.
            if (t->parent() == this) {
                t->setParent(nullptr);
                connect(t, &QThread::finished, t, &QObject::deleteLater);
            }
            // The thread may delete itself from now on, so no pointer to it may stay behind.
            if (t == m_parts->kind5Thread)
                m_parts->kind5Thread = nullptr;
        }
    }
}

void MainWindow::startupInformation()
{
    if (!m_parts->programPath.isEmpty()) {
        RuningLog::log(QStringLiteral("Exe path:") + m_parts->programPath);
        RuningLog::log(QStringLiteral("Exe name:") + LifecycleUtil::exeName(m_parts->programPath));
    }
    JXConfig& c = config();
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    // Compared before lastRunTime is overwritten below, else each start would look like the same
    // day. Two starts on one day raise the count once.
    if (!LifecycleUtil::sameDay(c.lastRunTime, now)) {
        ++c.useDayCount;
        DataFormat::data_event2("default", "Use Days", QString::number(c.useDayCount).toUtf8().constData(), 0);
    }
    c.lastRunTime = now;
    if (!bubbleTimer())
        createBubbleTimer();
}

void MainWindow::copyRuningLog()
{
    const QByteArray tail = LifecycleUtil::fileTail(JXFilePathManager::configPath(QStringLiteral("runinglog.xml")));
    // Null means there is no tail to copy, and the clipboard keeps what it had. An empty but
    // non-null tail still replaces it.
    if (tail.isNull())
        return;
    // The clipboard takes ownership of the mime data, so it is not deleted here.
    auto* mime = new QMimeData;
    mime->setText(QString::fromUtf8(tail));
    QApplication::clipboard()->setMimeData(mime);
}

// Null while there is no canvas; callers have to test it.
JXView* MainWindow::lifecycleView() const
{
    return m_parts->mdiView;
}

void MainWindow::reportViewEvent(int code)
{
    if (JXView* view = lifecycleView())
        view->onViewEvent(code, JXView::NOPOS, JXView::NOPOS);
}

void MainWindow::setInstanceGuard(SingleClient* guard)
{
    m_parts->guard = guard;
    // Only in multi-instance mode does the window listen under its own id, the same id it writes
    // beside its documents in openDocumentPath.
    if (guard && guard->isMultiInstance())
        guard->listenForWindow(instanceId());
}

// The id is taken from winId() once and then kept. Qt may give a window a new native handle later,
// and records already written under the old number would no longer match. The first call may
// itself create the native window.
quint64 MainWindow::instanceId() const
{
    if (!m_parts->instanceId)
        m_parts->instanceId = quint64(winId());
    return m_parts->instanceId;
}

void MainWindow::requestRestart(const QStringList& arguments)
{
    // Both fields are set before close(), because the close event is handled inside that call.
    m_parts->restartRequested = true;
    m_parts->restartArguments = arguments;
    close();
}

void MainWindow::checkCrashedInstances()
{
    const int dropped = InstanceFiles::refreshPids(qint64(getpid()));
    // Two things must hold: process ids were dropped from the list, and there are backup files to
    // offer. The dialog opens later from the event loop, not within this call.
    if (dropped > 0 && !FileRecoveryDialog::backupFiles().isEmpty())
        QTimer::singleShot(600, this, &MainWindow::showFileRecoveryDialog);
}

void MainWindow::removeInstancePid()
{
    InstanceFiles::removePid(qint64(getpid()));
}

void MainWindow::showFileRecoveryDialog()
{
    QApplication::setOverrideCursor(Qt::BusyCursor);
    FileRecoveryDialog dialog(this, true);
    // The busy cursor covers only the building of the dialog; it must be gone before exec() starts
    // to wait for the user.
    QApplication::restoreOverrideCursor();
    // A cancelled dialog leaves the backstage view open as it was.
    if (dialog.exec() == QDialog::Accepted && backstageView())
        backstageView()->hide();
    setCursor(Qt::ArrowCursor);
}

void MainWindow::fileRecovery()
{
    setCursor(Qt::WaitCursor);
    FileRecoveryDialog dialog(this, false);
    dialog.exec();
    setCursor(Qt::ArrowCursor);
    DataFormat::data_event2("Advanced", "Font Symbol", "File Recovery");
}

bool MainWindow::registerFileAssociation()
{
    bool changed = false;
    // A copy run from its build folder registers itself unless an installed program
    // does; either way an entry an older build copy left in the installed one's name goes.
    const bool installed = FileAssociation::installedBeside(QCoreApplication::applicationDirPath())
                           || FileAssociation::installedInSystem();
    const bool ok = FileAssociation::registerAssociation(QCoreApplication::applicationFilePath(), tr("Open"), QString(),
                                                         &changed, installed);
    // Logged only when the registration altered something, so repeated calls do not fill the log.
    // The return value tells success, not change.
    if (changed)
        RuningLog::log(QStringLiteral("file association registered"));
    return ok;
}

void MainWindow::checkResolutionChange()
{
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen || !LifecycleUtil::resolutionChanged(screen->logicalDotsPerInch(), UnitUtil::dpiScale()))
        return;
    // The message box runs its own event loop. Blocking the desktop's signals keeps further screen
    // changes from being reported through it meanwhile; the former state is put back afterwards,
    // not simply "unblocked".
    QDesktopWidget* desktop = QApplication::desktop();
    const bool blocked = desktop ? desktop->blockSignals(true) : false;
    CustomMsgBox::showInformation(this, QStringLiteral("Ramiflow"),
                                  tr("Ramiflow detected that your screen resolution has been changed, and this may "
                                     "cause some display issues. To solve this problem, please restart the program."),
                                  QMessageBox::Ok);
    if (desktop)
        desktop->blockSignals(blocked);
}

// Brings the window back when its screen has gone. The count passed in is ignored; the screens are
// asked anew.
void MainWindow::screenCountChanged(int)
{
    const double s = UnitUtil::dpiScale();
    QScreen* primary = QGuiApplication::primaryScreen();
    if (!primary)
        return;
    const QRect area = primary->availableGeometry();
    const QRect g = geometry();
    const int right = g.x() + g.width();
    // Less than 150 scaled pixels of the window's width within reach counts as lost, but only with
    // a single screen left. At scale 1 on an area 1920 wide, a window at x = 2000 is reset to the
    // default geometry, and one at x = 1700 stays.
    if ((150 * s > right || g.x() > area.width() - 150 * s) && QGuiApplication::screens().size() <= 1)
        setGeometry(WindowPlacement::fitted(WindowPlacement::defaultGeometry(s), area));
}

void MainWindow::showUpgradeFailed()
{
    JXConfig& c = config();
    QFile file(c.updateDescriptionPath);
    // An empty path, an unreadable file or text that is not a JSON object leaves
    // failedUpdateVersion as it was; the message appears in each case.
    if (!c.updateDescriptionPath.isEmpty() && file.open(QIODevice::ReadOnly)) {
        const QJsonDocument doc = QJsonDocument::fromJson(file.readAll());
        if (doc.isObject())
            c.failedUpdateVersion = doc.object().value(QStringLiteral("version")).toString();
    }
    c.updateMarker = 0;
    CustomMsgBox::showInformation(this, QStringLiteral("Ramiflow"),
                                  tr("Failed to upgrade! Please download the latest installation package."),
                                  QMessageBox::Ok);
}

void MainWindow::applicationStateChanged(Qt::ApplicationState state)
{
    QGraphicsView* view = m_parts->mdiView;
    // Goes on only when the program has just become active, this window is the active one and the
    // canvas is full screen.
    if (!view || !view->isFullScreen() || state != Qt::ApplicationActive || !isActiveWindow())
        return;
    view->showFullScreen();
    view->activateWindow();
    view->raise();
    // In outline mode the focus is left where it is.
    if (!OfficeStyle::s_isOutlineMode)
        view->setFocus();
}

void MainWindow::showEvent(QShowEvent* event)
{
    // Qt sends a show event each time the window is shown again; this block must run for the first
    // one only.
    if (!m_parts->firstShowDone) {
        DataFormat::data_event2("Start", "SL002_Start_Success", "启动成功", 0);
        if (config().windowRect.isEmpty())
            setWindowState(windowState() | Qt::WindowMaximized);
        else
            placeWindow();
        // Queued, so that the window is shown before a file starts to load and its dialogs or
        // messages have a visible parent.
        QTimer::singleShot(60, this, &MainWindow::openStartFile);
        ++config().startCount;
        applyWindowTransparency();
        // No A/B-test service: both experiment flags keep their default (true).
        m_parts->firstShowDone = true;
        commands<ServiceCommands>()->sendStartupSettingsEvent();
        // The version that ran, the diagnostics key and the start-up usage report (when agreed to).
        QTimer::singleShot(100, this, [this] {
            commands<UpdateCommands>()->sendInstallOpenFirst();
            commands<DiagnosticsCommands>()->sendUserEvent();
        });
        commands<ServiceClientCommands>()->startSurveyTimer();
    }
    RibbonWindow::showEvent(event);
}

void MainWindow::selectSwitchedDocument()
{
    QString path;
    quint64 id = 0;
    // The record may name another instance; only the one with the matching id reacts.
    if (!InstanceFiles::readSwitchRecord(&path, &id) || id != instanceId())
        return;
    for (JXDocument* doc : JXView::s_documents) {
        if (doc && doc->filePath() == path) {
            commands<DocumentCommands>()->activateDocument(doc);
            return;
        }
    }
}

bool MainWindow::event(QEvent* event)
{
    // With several instances, activation is the moment at which this window looks up which
    // document it was asked to show.
    if (event->type() == QEvent::WindowActivate && config().multipleInstances)
        selectSwitchedDocument();
    // Qt sends this event when a modal dialog that blocked the window has closed.
    if (event->type() == QEvent::WindowUnblocked)
        if (PresentCommands* present = commands<PresentCommands>())
            present->modalDialogClosed();
    return RibbonWindow::event(event);
}

void MainWindow::openStartFile()
{
    // The first argument is the program itself and is dropped.
    openStartFiles(CrashHandler::withoutRecovery(QCoreApplication::arguments()).mid(1));
}

// Opens the files in order and calls itself for the remainder when an import is still pending.
// With a, b and c, a pending import of b ends this loop and a new call with c alone follows later.
void MainWindow::openStartFiles(const QStringList& files)
{
    for (int i = 0; i < files.size(); ++i) {
        QString arg = files.at(i);
        arg.replace(QLatin1Char('\\'), QLatin1Char('/'));
        if (arg == QLatin1String("RecentOpenFile")) {
            jumpToBackstageOpen(0);
            // This word ends the run: arguments after it are not opened.
            break;
        }
        if (arg.isEmpty() || arg == QLatin1String("New Version"))
            continue;
        if (backstageView() && backstageView()->isVisible())
            backstageView()->hide();
        bool opened = false;
        bool tried = false;
        if (arg.endsWith(QLatin1String(".rmfx"), Qt::CaseInsensitive)) {
            tried = true;
            opened = openDocumentPath(arg);
        } else {
            // An empty kind means that the file is no known import format, and the argument is
            // passed over without a message.
            const QString kind = SingleClient::importKind(arg);
            if (!kind.isEmpty()) {
                tried = true;
                opened = commands<ImportCommands>()->importForeignFile(arg, kind);
            }
        }
        // Only files that really opened enter the recent list.
        if (tried && opened) {
            config().recentFileManager().addOpenFileInfo(arg, 1, QString());
            reportViewEvent(JXViewEvent::PagesChanged);
        }
        if (m_parts->mdiView)
            m_parts->mdiView->setCursor(Qt::ArrowCursor);
        // An outline import builds its document a moment later: the next
        // file waits for it, so the tabs come in the order given.
        const QStringList rest = files.mid(i + 1);
        // A true result means the callback has taken over the rest, so the loop has to stop, or
        // those files would be opened twice.
        if (!rest.isEmpty() && commands<ImportCommands>()->afterPendingImport(this, [this, rest] { openStartFiles(rest); }))
            return;
    }
}

void MainWindow::otherClientOpen(const QString& filePath, bool isWinAct)
{
    // A single instance always comes forward. With several, it does so only when the sender asks
    // for it through isWinAct.
    if (!config().multipleInstances || isWinAct)
        bringForward();
    if (filePath.isEmpty())
        return;
    // This is a message, not a path: it renews the file association and opens nothing.
    if (filePath == QLatin1String("New Version")) {
        registerFileAssociation();
        return;
    }
    QString path = filePath;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const bool rmfx = path.endsWith(QLatin1String(".rmfx"), Qt::CaseInsensitive);
    const QString kind = rmfx ? QString() : SingleClient::importKind(path);
    bool ok = false;
    if (rmfx) {
        DataFormat::data_event2("Open", "SL133_Click_to_Open_Computer_File", "Double_Click_to_Open", 0);
        DataFormat::data_eventShence("S_Open", "S_Open_Method", "Double_click_Computer");
        ok = openDocumentPath(path);
    } else if (!kind.isEmpty()) {
        ok = commands<ImportCommands>()->importForeignFile(path, kind);
    }
    RuningLog::log(QStringLiteral("Is open success : %1").arg(ok ? 1 : 0));
    if (!ok)
        return;
    if (rmfx) {
        DataFormat::data_event2("Open", "SL130_Open_Computer_File_Success", "Double_Click_to_Open", 0);
        DataFormat::data_eventShence("S_Open_Success", "S_Open_Method", "Double_Click_Computer");
    }
    // Stores the path with forward slashes, as openStartFiles does, so one file does not appear in
    // two spellings.
    config().recentFileManager().addOpenFileInfo(path, 1, QString());
    if (backstageView()) {
        backstageView()->hide();
        if (rmfx) {
            DataFormat::data_event2("Edit", "SL127_Enter_Editpage_Success", "Open", 0);
            DataFormat::data_eventShence("S_Enter_Editpage_Success", "S_Enter_Method", "open");
        }
    }
    reportViewEvent(JXViewEvent::PagesChanged);
}

void MainWindow::closeTheParogram()
{
    // The canvas's save prompt tells the updater when the user cancels this close.
    if (m_parts->mdiView)
        m_parts->mdiView->setQuitRequested(true);
    bringForward();
    close();
}

// Opens a backup as an unsaved map. False means only that the file did not open; later steps that
// fail do not undo the opening.
bool MainWindow::openRecoveredFile(const QString& path)
{
    if (!commands<DocumentCommands>()->openDocumentFile(path, false, -1, false))
        return false;
    JXDocument* doc = m_parts->mdiView ? m_parts->mdiView->document() : nullptr;
    // If the document now shown is not the one from this path, it is left untouched: the steps
    // below would strip the wrong document of its path.
    if (!doc || QFileInfo(doc->localPath()) != QFileInfo(path))
        return true;
    // Without a path the map no longer counts the backup as its own saved file.
    doc->setFilePath(QString(), QString());
    doc->setFileName(RecoveryItem::documentName(path));
    // The backup is the reopened map's own from now on: dropping the map's
    // changes drops it, and a crash before the next backup still finds it.
    const QString own = doc->backupFilePath();
    // If both names mean the same file there is nothing to move, and the removal below would
    // destroy the backup itself.
    if (QFileInfo(own) != QFileInfo(path)) {
        // QFile::rename does not overwrite, so a file already at the target has to go first.
        QFile::remove(own);
        if (!QFile::rename(path, own))
            RuningLog::errorLog(QStringLiteral("recovery: backup not taken over"));
    }
    // The content exists only in the backup so far, so the map must count as changed. The tab is
    // refreshed last, when name and state are final.
    doc->setModified(true, false);
    commands<DocumentCommands>()->updateDocumentTab(doc);
    return true;
}

bool MainWindow::openDocumentPath(const QString& path)
{
    // A document that failed to open must not reach the shared list.
    if (!commands<DocumentCommands>()->openDocumentFile(path, false, -1, false))
        return false;
    // Other instances find the document through the shared list.
    if (config().multipleInstances)
        InstanceFiles::recordDocument(path, instanceId());
    return true;
}

void MainWindow::sendUpgradeCancel()
{
    SingleClient::sendUpgradeMessage(SingleClient::cancelMessage());
}
