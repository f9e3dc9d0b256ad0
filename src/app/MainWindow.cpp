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

// Thin strip of the standard colours under the canvas.
class ColorStrip : public QWidget
{
public:
    explicit ColorStrip(QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("colorStrip"));
        setFixedHeight(UnitUtil::dpiValue(22));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        static const QRgb colors[] = {0xFFFFFF, 0x000000, 0xE7E6E6, 0x44546A, 0x4472C4, 0xED7D31, 0xA5A5A5,
                                      0xFFC000, 0x5B9BD5, 0x70AD47, 0xC00000, 0xFF0000, 0xFFC000, 0xFFFF00,
                                      0x92D050, 0x00B050, 0x00B0F0, 0x0070C0, 0x002060, 0x7030A0};
        QPainter p(this);
        p.fillRect(rect(), OfficeStyle::colors().statusBack);
        const int n = int(sizeof colors / sizeof colors[0]);
        const int cell = qMax(8, height() - 8);
        int x = 6;
        for (int i = 0; i < n; ++i, x += cell + 3) {
            const QRect r(x, (height() - cell) / 2, cell, cell);
            p.fillRect(r, QColor(colors[i]));
            p.setPen(OfficeStyle::colors().pageBorder);
            p.drawRect(r.adjusted(0, 0, -1, -1));
        }
    }
};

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

QStringList MainWindow::pageTitles()
{
    return {tr("Home"), tr("Page Style"), tr("Slideshow"), tr("Advanced"), tr("View")};
}

void MainWindow::createRibbon()
{
    m_ribbon->addSystemButton(tr("File"));
    const QStringList titles = pageTitles();
    for (int i = 0; i < titles.size(); ++i) {
        RibbonPage* page = m_ribbon->addPage(titles.at(i));
        page->setObjectName(QStringLiteral("page%1").arg(i));
        if (i == 1)
            setSplashProgress(77);
    }
    m_ribbon->setCurrentPage(0);
    m_ribbon->setMinimized(config().ribbonMinimized);
    connect(m_ribbon, &RibbonBar::minimizationChanged, this,
            [](bool minimized) { config().ribbonMinimized = minimized; });
}

void MainWindow::createQuickAccessBar()
{
    RibbonQuickAccessBar* bar = ribbonBar()->quickAccessBar();
    if (!bar)
        return;
    struct Command { const char* name; const char* text; QKeySequence::StandardKey key; };
    static const Command commands[] = {{"Undo", QT_TR_NOOP("Undo"), QKeySequence::Undo},
                                       {"Redo", QT_TR_NOOP("Redo"), QKeySequence::Redo},
                                       {"New", QT_TR_NOOP("New"), QKeySequence::New},
                                       {"Open", QT_TR_NOOP("Open"), QKeySequence::Open},
                                       {"Save", QT_TR_NOOP("Save"), QKeySequence::Save}};
    const QStringList shown = config().quickAccessCommands;
    for (const Command& c : commands) {
        auto* action = new QAction(tr(c.text), this);
        action->setObjectName(QString::fromLatin1(c.name));
        action->setShortcut(c.key);
        // The document commands connect these when they exist.
        action->setEnabled(false);
        bar->addAction(action);
        bar->setActionVisible(action, shown.contains(QString::fromLatin1(c.name)));
    }
    ribbonBar()->showQuickAccess(true);
}

void MainWindow::createStatusBar()
{
    auto* status = new RibbonStatusBar(this);
    setStatusBar(status);
    m_zoomSlider = new RibbonSliderPane(status);
    m_zoomSlider->setObjectName(QStringLiteral("zoomSlider"));
    m_zoomSlider->setScrollButtons(true);
    m_zoomSlider->setRange(10, 400);
    m_zoomSlider->setSingleStep(10);
    m_zoomSlider->setValue(100);
    auto* zoomText = new QLabel(QStringLiteral("100%"), status);
    zoomText->setObjectName(QStringLiteral("zoomText"));
    connect(m_zoomSlider, &RibbonSliderPane::valueChanged, zoomText,
            [zoomText](int v) { zoomText->setText(QStringLiteral("%1%").arg(v)); });
    status->addPermanentWidget(m_zoomSlider);
    status->addPermanentWidget(zoomText);
}

void MainWindow::createCentralArea()
{
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("centralArea"));
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // Document tabs; the document life cycle fills them.
    m_tabStrip = new QTabBar(central);
    m_tabStrip->setObjectName(QStringLiteral("mdiTitle"));
    m_tabStrip->setDocumentMode(true);
    m_tabStrip->setTabsClosable(true);
    m_tabStrip->setExpanding(false);
    m_tabStrip->hide();
    layout->addWidget(m_tabStrip);

    m_splitter = new QSplitter(Qt::Vertical, central);
    m_splitter->setObjectName(QStringLiteral("centralSplitter"));
    m_splitter->setChildrenCollapsible(false);
    m_viewArea = new QStackedWidget(m_splitter);
    m_viewArea->setObjectName(QStringLiteral("viewArea"));
    auto* empty = new QWidget(m_viewArea);
    empty->setAutoFillBackground(true);
    m_viewArea->addWidget(empty);
    m_slideArea = new QWidget(m_splitter);
    m_slideArea->setObjectName(QStringLiteral("slideArea"));
    m_slideArea->hide();
    m_splitter->addWidget(m_viewArea);
    m_splitter->addWidget(m_slideArea);
    layout->addWidget(m_splitter, 1);

    m_colorStrip = new ColorStrip(central);
    m_colorStrip->setVisible(config().showColorBar);
    layout->addWidget(m_colorStrip);
    setCentralWidget(central);
}

void MainWindow::applySkin()
{
    const int skin = config().skin;
    const OfficeStyle::Theme theme = skin == 1 ? OfficeStyle::Office2013Gray
                                     : skin == 2 ? OfficeStyle::Office2013Dark
                                                 : OfficeStyle::Office2013White;
    if (auto* style = qobject_cast<OfficeStyle*>(QApplication::style()))
        style->setTheme(theme);
    else
        OfficeStyle::setActiveTheme(theme);
    ribbonThemeChanged(skin == 2 ? 10 : 8);
}

void MainWindow::ribbonThemeChanged(int theme)
{
    const RibbonColors& c = OfficeStyle::colors();
    if (m_viewArea)
        m_viewArea->setStyleSheet(QStringLiteral("QStackedWidget#viewArea > QWidget { background: %1; }")
                                      .arg(theme == 10 ? QStringLiteral("#2b2b2b") : c.base.name()));
    emit themeApplied(theme);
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
