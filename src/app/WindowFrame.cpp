// The frame's parts: what the window itself owns.
#include "WindowFrame.h"
#include "MainWindow.h"

WindowFrame::WindowFrame(MainWindow& window) : w(window)
{
    AppFrame::attach(&window, this);
}

WindowFrame::~WindowFrame()
{
    if (AppFrame::ofWindow(&w) == this)
        AppFrame::detach(&w);
}

QObject* WindowFrame::commandsObject(const QMetaObject& type) const
{
    return w.commandsObject(type);
}

QObject* WindowFrame::commandReceiver(const char* signature) const
{
    return w.commandReceiver(signature);
}

QMainWindow* WindowFrame::frameWindow() const
{
    return w.frameWindow();
}

Qtitan::RibbonBar* WindowFrame::ribbonBar() const
{
    return w.ribbonBar();
}

Qtitan::RibbonBackstageView* WindowFrame::backstageView() const
{
    return w.backstageView();
}

QWidget* WindowFrame::backstagePage(const QString& objectName) const
{
    return w.backstagePage(objectName);
}

Qtitan::RibbonSliderPane* WindowFrame::zoomSlider() const
{
    return w.zoomSlider();
}

MdiView* WindowFrame::mdiView() const
{
    return w.mdiView();
}

MdiTitle* WindowFrame::tabStrip() const
{
    return w.tabStrip();
}

QSplitter* WindowFrame::centralSplitter() const
{
    return w.centralSplitter();
}

QWidget* WindowFrame::colorStrip() const
{
    return w.colorStrip();
}

JXView* WindowFrame::canvasJXView() const
{
    return w.canvasJXView();
}

QGraphicsView* WindowFrame::canvasWidget() const
{
    return w.canvasWidget();
}

JXView* WindowFrame::actionStateView() const
{
    return w.actionStateView();
}

QAction* WindowFrame::findRibbonAction(const QString& name) const
{
    return w.findRibbonAction(name);
}

Qtitan::RibbonPage* WindowFrame::findRibbonPage(const QString& title) const
{
    return w.findRibbonPage(title);
}

Qtitan::RibbonGroup* WindowFrame::findRibbonGroup(const QString& title) const
{
    return w.findRibbonGroup(title);
}

void WindowFrame::updateActionStates(int mask)
{
    w.updateActionStates(mask);
}

void WindowFrame::setViewFocus()
{
    w.setViewFocus();
}

DockWidget* WindowFrame::rightDock() const
{
    return w.rightDock();
}

DockWidget* WindowFrame::previewDock() const
{
    return w.previewDock();
}

QStackedWidget* WindowFrame::sidePanelStack() const
{
    return w.sidePanelStack();
}

void WindowFrame::showSidePanelPage(int page, bool singlePage)
{
    w.showSidePanelPage(page, singlePage);
}

void WindowFrame::updateSidePanel(int code)
{
    w.updateSidePanel(code);
}

void WindowFrame::updateSidePanelButtons()
{
    w.updateSidePanelButtons();
}

int WindowFrame::sidePanelBaseWidth() const
{
    return w.sidePanelBaseWidth();
}

int WindowFrame::sidePanelWidth() const
{
    return w.sidePanelWidth();
}

bool WindowFrame::isSidePanelOpen() const
{
    return w.isSidePanelOpen();
}

void WindowFrame::refreshPreviewDock(int arg)
{
    w.refreshPreviewDock(arg);
}

bool WindowFrame::isPagePreviewShown() const
{
    return w.isPagePreviewShown();
}

bool WindowFrame::isSlidePreviewShown() const
{
    return w.isSlidePreviewShown();
}

PagePreview* WindowFrame::pagePreview() const
{
    return w.pagePreview();
}

PageWidgetBar* WindowFrame::pageWidgetBar() const
{
    return w.pageWidgetBar();
}

void WindowFrame::setStatusBarCount(const QString& text)
{
    w.setStatusBarCount(text);
}

void WindowFrame::refreshPageBar()
{
    w.refreshPageBar();
}

void WindowFrame::updateEncryptAction()
{
    w.updateEncryptAction();
}

void WindowFrame::initMarkPanel()
{
    w.initMarkPanel();
}

void WindowFrame::setSidePanelSinglePage(bool on)
{
    w.setSidePanelSinglePage(on);
}

void WindowFrame::closeDockWidget(bool show)
{
    w.closeDockWidget(show);
}

void WindowFrame::hideQuickAccessActions()
{
    w.hideQuickAccessActions();
}

int WindowFrame::outlineHiddenQuickAccess() const
{
    return w.outlineHiddenQuickAccess();
}

void WindowFrame::showOutlineHiddenQuickAccess()
{
    w.showOutlineHiddenQuickAccess();
}

void WindowFrame::initTaskPanel()
{
    w.initTaskPanel();
}

void WindowFrame::closeSlideDockWidget(bool show)
{
    w.closeSlideDockWidget(show);
}

int WindowFrame::countWidth() const
{
    return w.countWidth();
}

void WindowFrame::setUserRecord(bool signedIn, const QString& userId, const QString& nickName)
{
    w.setUserRecord(signedIn, userId, nickName);
}

QByteArray WindowFrame::currentUserIdUtf8() const
{
    return w.currentUserIdUtf8();
}
