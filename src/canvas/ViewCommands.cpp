// View commands: select by kind, levels, branch display, focus, fold and
// unfold, drill, task panel, zoom steps.
#include "ViewCommands.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPainterPath>
#include <QTimer>

#include "CustomRClickMenu.h"
#include "DataFormat.h"
#include "JXLayoutMindmap.h"
#include "JXMMShape.h"
#include "JXPage.h"
#include "JXPath.h"
#include "JXToggleDrill.h"
#include "JXTool.h"
#include "MdiView.h"
#include "QtitanRibbon.h"
#include "OutlineForCanvas.h"
#include "CommandEntries.h"

namespace {

// Stands for "all levels" where displayShapesByLevel takes a number of levels: the tenth level key
// and Unfold All Sub Topics pass it.
constexpr int kAllLevels = 10000;
constexpr int kSunburstLayout = 30;

// Qt keeps override cursors on a stack, so each set needs exactly one restore. Tying the pair to a
// scope gives that on every way out of the block.
class WaitCursor
{
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

// A presentation pen (or the laser) is the current tool.
bool isTraceTool(const JXTool* tool)
{
    // The range test rests on the order of the kinds in JXTool. ModeAddFloating is excluded by
    // name because its value may fall between pencil and eraser without being a pen. The tool must
    // not be null; selectAll tests that first.
    const int k = tool->kind();
    return k == JXTool::ModeLaser || (k >= JXTool::ModePencil && k <= JXTool::ModeEraser && k != JXTool::ModeAddFloating);
}

} // namespace

using Qtitan::RibbonSliderPane;

ViewCommands::ViewCommands(AppFrame& frame)
    : FrameCommands(frame)
{
    // Without a command table nothing is registered here. The groups are given as callbacks that
    // receive the ribbon group to fill, so the fill methods never look for it themselves.
    if (CommandEntries* entries = frame.get<CommandEntries>()) {
        entries->addCommand(QStringLiteral("DrillOrNotDrill"), this, &ViewCommands::showOrstopDrill);
        // selectAll is overloaded; the lambda picks the version without an entry, which ends in
        // code 0.
        entries->addCommand(QStringLiteral("SelectAll"), this, [this] { selectAll(); });
        entries->addCommand(QStringLiteral("SelectSameType"), this, &ViewCommands::selectSameTypeAll);
        entries->addCommand(QStringLiteral("FocusOnTopic"), this, &ViewCommands::focusTopic);
        entries->addCommand(QStringLiteral("DisplayBranch"), this, &ViewCommands::showOrHideBranch);
        entries->addCommand(QStringLiteral("MapZoomPlus"), this, &ViewCommands::zoomPlus);
        entries->addCommand(QStringLiteral("MapZoomSubtract"), this, &ViewCommands::zoomMinus);
        entries->addCommand(QStringLiteral("MapZoomNormal"), this, &ViewCommands::zoomToHundred);
        using Qtitan::RibbonGroup;
        entries->withGroup(QStringLiteral("view.select"), this, [this](RibbonGroup* g) { fillSelectGroup(g); });
        entries->withGroup(QStringLiteral("view.display"), this, [this](RibbonGroup* g) { fillDisplayGroup(g); });
        // Its Zoom button opens the status bar's zoom menu.
        entries->withGroup(QStringLiteral("view.zoom"), this, [this, entries](RibbonGroup* g) {
            // The menu is looked up inside the callback, so it is the one the table holds when the
            // group is filled.
            fillZoomGroup(g, entries->menu(QStringLiteral("view.zoom")));
        });
    }
}

void ViewCommands::selectAll()
{
    selectAll(nullptr);
}

void ViewCommands::selectAll(QAction* act)
{
    MdiView* view = this->view();
    if (!view || !view->page() || !view->tool())
        return;
    // While a pen or the laser is the tool, the command selects nothing and only asks the view for
    // its arrow cursor back.
    if (isTraceTool(view->tool())) {
        view->restoreArrowCursor();
        return;
    }
    // sender() is the menu only when its triggered signal made this call. The entry's position in
    // the menu, separators included, is then what decides the selection code, so menu order and
    // code table must change together.
    auto* menu = qobject_cast<QMenu*>(sender());
    int index = 0;   // an entry not found in the menu selects everything
    if (menu)
        index = qMax(0, menu->actions().indexOf(act));
    else if (act)
        return;      // an entry of no menu
    // Without an entry (the canvas's Ctrl+A) everything is selected.
    const int code = selectCodeForIndex(index);
    if (code < 0)
        return;
    view->selectAllShapes(code);
    view->viewport()->update();
}

void ViewCommands::selectMenuToShow()
{
    if (!m_selectMenu)
        return;
    // Entries 1 to 6 are Select Same Type and the five selections relative to the current object,
    // which need something selected. Select All at 0 and the entries after the first separator
    // stay as they are. The size test keeps at(6) within the list.
    const QList<QAction*> actions = m_selectMenu->actions();
    if (actions.size() < 7)
        return;
    const bool hasObject = view() && view()->selection();
    for (int i = 1; i <= 6; ++i)
        actions.at(i)->setEnabled(hasObject);
}

void ViewCommands::expandChanged(QAction* action)
{
    MdiView* view = this->view();
    if (!view || !view->page() || view->isCopyOrPasteBusy())
        return;
    // The busy flag makes further level changes return at the top until the timer's call. The view
    // is the timer's context object, so a view deleted within the 30 ms is not called.
    view->setCopyOrPasteBusy(true);
    int index = 0;
    // The position is the level index: 0 for Level 1, 9 for All Levels. Display Branch sits in the
    // same menu, so its trigger arrives here as well, as index 11. An entry not found counts as 0.
    if (action && m_displayLevelMenu)
        index = qMax(0, m_displayLevelMenu->actions().indexOf(action));
    view->expandLevelChanged(index);
    QTimer::singleShot(30, view, &MdiView::copyOrPasteFinished);
}

void ViewCommands::expandChanged(int index)
{
    MdiView* view = this->view();
    if (!view || view->isCopyOrPasteBusy())
        return;
    view->setCopyOrPasteBusy(true);
    // Indexes 0 to 8 show index + 1 levels and 9 shows all of them; index 2, for example, shows
    // three. Another index changes no topic, yet still passes through the busy period and is
    // logged.
    if (index >= 0 && index < 10 && view->page()) {
        WaitCursor wait;
        JXToggleDrill::displayShapesByLevel(view->page(), view->activeMMShape(), index == 9 ? kAllLevels : index + 1,
                                            true);
    }
    DataFormat::data_event2("View", "Display Level");
    QTimer::singleShot(30, view, &MdiView::copyOrPasteFinished);
}

void ViewCommands::showOrHideLevelButton()
{
    MdiView* view = this->view();
    if (!m_displayLevelMenu || !view || !view->page())
        return;
    // The menu's levels apply to the main topic whatever is selected: Level n
    // is offered while the map has topics n levels below the main topic.
    int depth = 0;
    // depth is filled in by the call. With a depth of 3, positions 1 and 2 (Level 2 and Level 3)
    // are enabled and Level 4 to Level 9 are greyed.
    JXLayoutMindmap::mmMaxLevelInShape(view->page()->centerTopic(true), depth, false, 0, false);
    const QList<QAction*> actions = m_displayLevelMenu->actions();
    // Level 1 at position 0 is never greyed. With the menu's 12 actions the loop ends at 8, which
    // is Level 9, and so leaves out All Levels, the separator and Display Branch. Adding an entry
    // to the menu shifts this count.
    for (int i = 1; i <= actions.size() - 4; ++i)
        actions.at(i)->setEnabled(i < depth);
}

void ViewCommands::showOrHideBranch()
{
    MdiView* view = this->view();
    JXPage* page = view ? view->page() : nullptr;
    if (!page || page->slideSheet().isVisible())
        return;
    DataFormat::data_event2("View", "Display Branch");
    JXMMShape* topic = view->activeMMShape();
    if (!topic)
        topic = page->centerTopic(true);
    if (!topic)
        return;
    // Each call shows one more level and wraps round: with a depth of 3 the level goes 0, 1, 2 and
    // back to 0. A collapsed topic starts at 1 and a stored -1 becomes 0. The level is stored on
    // the page, not the topic, so the count carries on when another topic is selected.
    int level = page->branchLevel();
    if (topic->isCollapsed()) {
        level = 1;
    } else if (level == -1) {
        level = 0;
    } else {
        int depth = 0;
        JXLayoutMindmap::mmMaxLevelInShape(topic, depth, false, 1, true);
        ++level;
        if (level >= depth)
            level = 0;
    }
    page->setBranchLevel(level);
    WaitCursor wait;
    JXToggleDrill::displayShapesByLevel(page, topic, level, true);
}

void ViewCommands::focusTopic()
{
    MdiView* view = this->view();
    JXOpeObject* object = view ? view->selection() : nullptr;
    if (!view || !view->page() || !object)
        return;
    QPointF target = object->center();
    JXMMShape* topic = view->activeMMShape();
    if (topic && topic->layoutCode() == kSunburstLayout) {
        // A ring sector: its drawn middle, not its box.
        JXPath path;
        topic->outlinePath(path);
        const QRectF bounds = path.toPainterPath().boundingRect();
        // An outline without width or height keeps the object's own centre as the target.
        if (!bounds.isEmpty())
            target = bounds.center();
    }
    view->scrollToPt(target, true);
    DataFormat::data_event2("View", "Focus On");
}

void ViewCommands::foldAllSubTopics()
{
    MdiView* view = this->view();
    JXPage* page = view ? view->page() : nullptr;
    JXMMShape* mainIdea = page ? page->centerTopic(true) : nullptr;
    // The main topic decides whether folding is possible at all, while the levels are applied to
    // the active topic. A drilled map or an already collapsed main topic is left alone.
    if (!mainIdea || mainIdea->drilledTopicId() || mainIdea->isCollapsed())
        return;
    {
        WaitCursor wait;
        JXToggleDrill::displayShapesByLevel(page, view->activeMMShape(), 1, true);
    }
    DataFormat::data_event2("View", "Fold All Sub Topics");
}

void ViewCommands::unfoldAllSubTopics()
{
    MdiView* view = this->view();
    JXPage* page = view ? view->page() : nullptr;
    JXMMShape* mainIdea = page ? page->centerTopic(true) : nullptr;
    // Unlike folding, this does not stop at a collapsed main topic, since that is a state
    // unfolding has to open.
    if (!mainIdea || mainIdea->drilledTopicId())
        return;
    {
        WaitCursor wait;
        JXToggleDrill::displayShapesByLevel(page, view->activeMMShape(), kAllLevels, true);
    }
    DataFormat::data_event2("View", "Unfold All Sub Topics");
}

void ViewCommands::showOrstopDrill()
{
    MdiView* view = this->view();
    JXPage* page = view ? view->page() : nullptr;
    JXMMShape* topic = view ? view->activeMMShape() : nullptr;
    if (page && !page->slideSheet().isVisible() && topic) {
        // canDrill matters only on the way in; a drilled topic can be left whatever it returns.
        // The label names the next step, so it is set to the opposite of what was just done, and
        // updateActionStates later derives the same text from isDrilled.
        if (!topic->isDrilled() && topic->canDrill()) {
            drill();
            if (m_drillAction)
                m_drillAction->setText(tr("Drill Up"));
        } else if (topic->isDrilled()) {
            stopDrill();
            if (m_drillAction)
                m_drillAction->setText(tr("Drill Down"));
        }
    }
    DataFormat::data_event2("View", "Drill");
}

void ViewCommands::drill()
{
    MdiView* view = this->view();
    if (!view)
        return;
    JXToggleDrill::drill(view->activeMMShape(), false);
    view->repaintView();
}

void ViewCommands::stopDrill()
{
    MdiView* view = this->view();
    if (!view)
        return;
    JXToggleDrill::stopDrill(view->activeMMShape());
    view->repaintView();
}

void ViewCommands::taskInft()
{
    if (!view() || !view()->page())
        return;
    // The task page alone: no tab column beside it.
    frame().showSidePanelPage(4, true);
    DataFormat::data_event2("Ganttchart", "SL085_TaskPanel");
}

// A step that would pass the limit is refused, not shortened: 390 goes to 400, but 395 gives -1. A
// step that would jump over 100 stops there, so 95 goes up to 100 and 105 comes down to 100. The
// lower limit is 10, so 15 gives -1 going down.
int ViewCommands::zoomStep(int v, bool plus)
{
    if (plus) {
        if (v + 10 > 400)
            return -1;
        return v < 100 && v + 10 > 100 ? 100 : v + 10;
    }
    if (v - 10 < 10)
        return -1;
    return v > 100 && v - 10 < 100 ? 100 : v - 10;
}

void ViewCommands::zoomOneStep(bool plus)
{
    // The outline is asked first, and a true result means it took the step. Otherwise the slider's
    // value is the starting point; with no slider, or at a limit, next is -1 and nothing moves.
    OutlineForCanvas* outline = frame().get<OutlineForCanvas>();
    if (outline && outline->zoomOutline(plus ? QStringLiteral("+") : QStringLiteral("-")))
        return;
    RibbonSliderPane* slider = frame().zoomSlider();
    const int next = slider ? zoomStep(slider->value(), plus) : -1;
    if (next > 0)
        zoomCanvasTo(next);
}

void ViewCommands::zoomCanvasTo(int percent)
{
    if (RibbonSliderPane* slider = frame().zoomSlider()) {
        slider->setValue(percent);
        // The signal is sent explicitly, so its listeners hear the percentage even when the slider
        // already stood at that value.
        emit slider->valueChanged(percent);
    }
}

void ViewCommands::zoomPlus()
{
    zoomOneStep(true);
}

void ViewCommands::zoomMinus()
{
    zoomOneStep(false);
}

void ViewCommands::zoomToHundred()
{
    OutlineForCanvas* outline = frame().get<OutlineForCanvas>();
    if (outline && outline->zoomOutline(QStringLiteral("0")))
        return;
    zoomCanvasTo(100);
}

void ViewCommands::selectSameTypeAll()
{
    MdiView* view = this->view();
    if (!view || !view->document())
        return;
    // The same code selectCodeForIndex gives for entry 1 of the Select menu. The command table
    // comes here, while the button's action goes through the menu to selectAll.
    view->selectAllShapes(100);
    view->viewport()->update();
}
