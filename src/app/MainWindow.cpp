#include "MainWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDesktopWidget>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QScreen>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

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

using namespace Qtitan;

namespace {

JXConfig& config()
{
    return JXDocument::s_config ? *JXDocument::s_config : JXConfig::instance();
}

} // namespace

MainWindow::MainWindow(QWidget* parent) : RibbonMainWindow(parent)
{
    setSplashProgress(20);
    m_ribbon = RibbonMainWindow::ribbonBar();
    JXDocument::s_mainWindow = this;
    setObjectName(QStringLiteral("MainWindow"));
    setWindowTitle(JXVersion::productName());
    setWindowFlags(windowFlags() | Qt::Window);
    QApplication::setEffectEnabled(Qt::UI_AnimateCombo, false);
    setWindowIcon(QIcon(QStringLiteral(":/app/ramiflow.svg")));
    setAcceptDrops(true);
    setMinimumSize(UnitUtil::dpiSize(800, 580));
    placeWindow();

    createCentralArea();
    setSplashProgress(25);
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
    setSplashProgress(90);
    RuningLog::log(QStringLiteral("loading : 90"));

    applySkin();

    if (config().lastRunTime == 0) {
        JXView::s_isFirstShowTest = true;
        JXView::s_isFirstUse = true;
    }
    setSplashProgress(100);
    RuningLog::log(QStringLiteral("loading : 100"));
    placeWindow();
}

MainWindow::~MainWindow()
{
    if (JXDocument::s_mainWindow == this)
        JXDocument::s_mainWindow = nullptr;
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
    if (!isActiveWindow()) {
        if (isMaximized())
            showMaximized();
        else
            showNormal();
        activateWindow();
        raise();
    }
    setFocus(Qt::OtherFocusReason);
}

void MainWindow::windowActivated()
{
    bringForward();
}

void MainWindow::otherClientOpen(const QString& filePath, bool isWinAct)
{
    if (isWinAct)
        bringForward();
    if (filePath.isEmpty())
        return;
    // Opening documents belongs to the document life cycle; log the request.
    RuningLog::log(QStringLiteral("Is open success : %1").arg(0));
}

void MainWindow::closeTheParogram()
{
    bringForward();
    close();
}

bool MainWindow::askSaveModified()
{
    const QList<JXDocument*> documents = JXView::s_documents;
    for (JXDocument* doc : documents) {
        if (!doc || !doc->isModified())
            continue;
        const QString name = doc->fileName().isEmpty() ? tr("Untitled") : doc->fileName();
        const int answer = CustomMsgBox::showQuestionButtons(
            this, JXVersion::productName(),
            tr("Do you want to save the changes to \"%1\"?").arg(CustomMsgBox::escaped(name)), tr("Save"),
            tr("Don't Save"), tr("Cancel"), 1);
        if (answer != 1 && answer != 2)
            return false;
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
    RibbonBar::s_isViewEditing = false;
    JXConfig& c = config();
    const int screenCount = QGuiApplication::screens().size();
    if ((!isMaximized() && !isFullScreen()) || screenCount > 1) {
        QRect r = geometry();
        const double s = UnitUtil::dpiScale96();
        if (s != 1.0)
            r.setTop(r.top() - int(2 * s));
        c.windowRect = r;
    } else {
        c.windowRect = QRect(0, 0, 0, 0);
    }
    if (!askSaveModified()) {
        event->ignore();
        return;
    }
    m_closing = true;
    saveSessionState();
    RibbonMainWindow::closeEvent(event);
}
