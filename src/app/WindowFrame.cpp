// The frame: its parts, read from the window's own state, and the registry
// of what the commands objects and other parts provide.
#include "WindowFrame.h"
#include "MainWindow.h"
#include "CefGeneralView.h"
#include "EditCommands.h"
#include "FindCommands.h"
#include "FormatCommands.h"
#include "FormulaCommands.h"
#include "DockWidget.h"
#include "FrameParts.h"
#include "GalleryMenu.h"
#include "HomeIcons.h"
#include "HoveShowMenu.h"
#include "MarkCommands.h"
#include "NewMapStyle.h"
#include "TipWidget.h"
#include "TopicCommands.h"
#include "ViewCommands.h"
#include <QAction>
#include <QDropEvent>
#include <QKeySequence>
#include <QMenu>
#include <QStackedWidget>

using namespace Qtitan;

// Registers itself as the frame of this window, so AppFrame::ofWindow can find it. It keeps
// references to both arguments, which must outlive it.
WindowFrame::WindowFrame(MainWindow& window, FrameParts& parts) : w(window), m_parts(parts)
{
    AppFrame::attach(&window, this);
}

WindowFrame::~WindowFrame()
{
    // Detaches only if this frame is still the registered one, so destroying an older frame does
    // not remove its successor.
    if (AppFrame::ofWindow(&w) == this)
        AppFrame::detach(&w);
}

// The window itself looks up its commands objects by meta-object; the frame keeps no list of them.
QObject* WindowFrame::commandsObject(const QMetaObject& type) const
{
    return w.commandsObject(type);
}

// Looks among the objects registered through provideObject first and asks the window only if none
// is found, so a registered object takes precedence over the window's own for the same type.
void* WindowFrame::providedObject(const std::type_info& type) const
{
    const auto it = m_provided.find(std::type_index(type));
    if (it != m_provided.end())
        return it->second;
    return w.providedObject(type);
}

// One object is kept per type: a second call replaces the first, and null removes the entry. The
// pointer comes back from providedObject unchanged, so it must already point to the given type
// before it becomes void*; with several base classes, the address of the whole object can differ.
// The map does not own the object, so its provider should withdraw it before destroying it.
void WindowFrame::provideObject(const std::type_info& type, void* object)
{
    if (object)
        m_provided[std::type_index(type)] = object;
    else
        m_provided.erase(std::type_index(type));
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

QWidget* WindowFrame::backstagePage(Backstage page) const
{
    return w.backstagePage(page);
}

void WindowFrame::ensureBackstagePages() const
{
    // Const here covers only the frame's own members; the window behind the reference is still
    // changed by building the pages.
    w.buildBackstagePages();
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

QStackedWidget* WindowFrame::viewArea() const
{
    // Read straight from the shared parts, unlike the neighbouring getters, so it shows the
    // current value even if the view area is set after the frame was made.
    return m_parts.viewArea;
}

QWidget* WindowFrame::colorStrip() const
{
    return w.colorStrip();
}

JXView* WindowFrame::canvasJXView() const
{
    return w.canvasJXView();
}

JXView* WindowFrame::actionStateView() const
{
    return w.actionStateView();
}

void WindowFrame::updateActionStates(int mask)
{
    w.updateActionStates(mask);
}

void WindowFrame::setViewFocus()
{
    w.setViewFocus();
}

// Finds the widget that a guide step points at. The result can be null, for instance for Register
// without a ribbon bar.
QWidget* WindowFrame::guideTarget(GuideTarget target) const
{
    switch (target) {
    case GuideTarget::SidePanel:
        return w.rightDock();
    case GuideTarget::Export:
        // The export, publish, share and system buttons are static members, hence shared by all
        // windows and not looked up through this one.
        return MainWindow::s_quickExportButton;
    case GuideTarget::Publish:
        return RibbonWindow::s_publishButton;
    case GuideTarget::Share:
        return RibbonWindow::s_shareButton;
    case GuideTarget::File:
    // File and Home both point at the system button.
    case GuideTarget::Home:
        return MainWindow::s_systemButton;
    case GuideTarget::Register:
        return w.ribbonBar() ? static_cast<QWidget*>(w.ribbonBar()->accountButton()) : nullptr;
    // Targets without a case of their own are left to the window's guideAnchor.
    default:
        return w.guideAnchor(target);
    }
}

void WindowFrame::prepareGuideStep(int step)
{
    // Steps 2 and 3 need something opened or shown before their target can be pointed at; other
    // steps need no preparation.
    if (step == 2)
        w.openSecondSidePanelPage();
    else if (step == 3)
        w.showQuickAccessExport();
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
