// The window's accessors of its own state.
#include "MainWindow.h"
#include "FrameParts.h"
#include "EditCommands.h"

// Gives other code read access to the widgets, menus, timers and flags kept in the m_parts
// structure, so that callers need not know its layout. Nearly all of these read one field and
// return it as it stands, which may be null for a part that has not been made yet. m_parts itself
// is followed without a test, so it has to exist before any accessor that uses it is called. Two
// accessors ask EditCommands instead, and two setters store a flag.
Qtitan::RibbonBar* MainWindow::ribbonBar() const { return m_parts->ribbon; }
Qtitan::RibbonSliderPane* MainWindow::zoomSlider() const { return m_parts->zoomSlider; }
MdiTitle* MainWindow::tabStrip() const { return m_parts->tabStrip; }
QSplitter* MainWindow::centralSplitter() const { return m_parts->splitter; }
QWidget* MainWindow::colorStrip() const { return m_parts->colorStrip; }
Qtitan::RibbonBackstageView* MainWindow::backstageView() const { return m_parts->backstageView; }
// Writing "class" in the return type names the type without needing its header here, which is
// enough for handing on a pointer.
class CustomRClickMenu* MainWindow::quickExportMenu() const { return m_parts->quickExportMenu; }
// The undo menu is not a field of m_parts: EditCommands is asked on each call and must already be
// there, as its pointer is used untested.
class GalleryMenu* MainWindow::undoMenu() const { return commands<EditCommands>()->undoHistoryMenu(); }
int MainWindow::outlineHiddenQuickAccess() const { return m_parts->outlineQuickAccessMask; }
class CustomRClickMenu* MainWindow::skinMenu() const { return m_parts->skinMenu; }
Qtitan::RibbonButton* MainWindow::productButton() const { return m_parts->productButton; }
Qtitan::RibbonButton* MainWindow::appButton() const { return m_parts->appButton; }
class HoveShowMenu* MainWindow::appMenu() const { return m_parts->appMenu; }
class QTimer* MainWindow::firstUpdateCheckTimer() const { return m_parts->firstUpdateCheck; }
class QToolButton* MainWindow::zoomButton() const { return m_parts->zoomButton; }
class QSpinBox* MainWindow::zoomField() const { return m_parts->zoomField; }
class CustomRClickMenu* MainWindow::zoomMenu() const { return m_parts->zoomMenu; }
class QPushButton* MainWindow::countButton() const { return m_parts->countButton; }
class TipWidget* MainWindow::wordCountBalloon() const { return m_parts->wordCountBalloon; }
class TipWidget* MainWindow::unsavedBubble() const { return m_parts->unsavedBubble; }
class TipWidget* MainWindow::downloadBalloon() const { return m_parts->downloadBalloon; }
class QTimer* MainWindow::bubbleTimer() const { return m_parts->bubbleTimer; }
int MainWindow::bubbleCount() const { return m_parts->bubbleCount; }
int MainWindow::countWidth() const { return m_parts->countWidth; }
class PageWidgetBar* MainWindow::pageWidgetBar() const { return m_parts->pageBar; }
class PagePreview* MainWindow::pagePreview() const { return m_parts->pagePreview; }
class MdiView* MainWindow::mdiView() const { return m_parts->mdiView; }
class QGraphicsScene* MainWindow::canvasScene() const { return m_parts->canvasScene; }
// The list is returned by value, so adding to or removing from the result leaves the window's own
// list alone; the shortcuts it points to are still the same objects.
QList<class QShortcut*> MainWindow::quickShortcuts() const { return m_parts->quickShortcuts; }
int MainWindow::sidePanelBaseWidth() const { return m_parts->sidePanelBase; }
int MainWindow::firstModifyMark() const { return m_parts->firstModifyMark; }
bool MainWindow::isSidePanelOpen() const { return m_parts->sidePanelOpen; }
int MainWindow::rememberedSidePage() const { return m_parts->sidePage; }
// Only stores the flag. Nothing is laid out again here, so a panel already on screen does not
// change through this call alone.
void MainWindow::setSidePanelSinglePage(bool on) { m_parts->sideSinglePage = on; }
QStringList MainWindow::sidePanelPageTitles() const { return m_parts->sidePageTitles; }
class QStackedWidget* MainWindow::sidePanelStack() const { return m_parts->sideStack; }
QList<class MenuStyleButton*> MainWindow::sidePanelTabs() const { return m_parts->sideTabs; }
class DockWidget* MainWindow::rightDock() const { return m_parts->rightDock; }
class DKFontSettingPage* MainWindow::fontSettingPage() const { return m_parts->fontPage; }
class DockWidget* MainWindow::previewDock() const { return m_parts->previewDock; }
class QStackedWidget* MainWindow::previewStack() const { return m_parts->previewStack; }
QString MainWindow::programPath() const { return m_parts->programPath; }
bool MainWindow::isCloseRequested() const { return m_parts->closeRequested; }
bool MainWindow::isRestartRequested() const { return m_parts->restartRequested; }
// Records the state and starts nothing; whoever reads the flag has to act on it.
void MainWindow::setInstallPending(bool pending) { m_parts->installPending = pending; }
QWidget* MainWindow::guideAnchor(AppFrame::GuideTarget target) const { return commands<EditCommands>()->guideAnchor(target); }
