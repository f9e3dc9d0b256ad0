// Which right-click menu of the canvas opens where the view was clicked:
// the page menu, the information icon's, a mark's or the topic menu.
#include "CanvasMenus.h"

#include <QCursor>
#include <QMenu>

#include "JXFloat.h"
#include "JXMMShape.h"
#include "JXMark.h"
#include "JXTool.h"
#include "MarkMenusForCanvas.h"
#include "MdiView.h"

namespace {

// The object under a right click becomes the selection the menu acts on.
void selectContextTarget(MdiView* v, QPointF pagePoint)
{
    JXTool* tool = v->m_tool;
    JXOpeObject* selection = v->m_selection;
    if (selection && selection->objToMMShape()) {
        JXOpeObject* top = tool->getTopObjectAt(pagePoint, false);
        if (!top) {
            // The empty page: nothing selected, so the page menu opens.
            v->selectObject(nullptr, true);
            return;
        }
        // An ungrouped picture takes the selection, a grouped one leaves it alone. Any other
        // object takes it only when neither lookup, with false or with true, returns the selected
        // topic.
        const bool picture = top->objToImage() != nullptr;
        if ((picture && !top->isGrouped())
            || (!picture && top != selection && tool->getTopObjectAt(pagePoint, true) != selection))
            v->selectObject(top, true);
        return;
    }
    // A click inside the rectangle of a selected object that is no topic keeps it, unless a
    // different, ungrouped object is hit there. A multi-selection skips this branch.
    if (selection && !selection->objToMultiSel() && selection->rect().contains(pagePoint)) {
        JXOpeObject* top = tool->getTopObjectAt(pagePoint, true);
        if (top && !top->isGrouped() && top != selection)
            v->selectObject(top, true);
        return;
    }
    v->selectObject(tool->getTopObjectAt(pagePoint, false), true);
}

} // namespace

void CanvasMenus::execContextMenu(QPointF pagePoint)
{
    MdiView* v = frame().mdiView();
    JXTool* tool = v ? v->m_tool : nullptr;
    if (!tool)
        return;
    // This must come first: the selection it leaves decides below between the page menu and an
    // object's menu.
    selectContextTarget(v, pagePoint);
    tool->clearRightMouseStatus();
    // A right-button drag with the space bar moved the map: no menu.
    const bool spaceMoved = tool->m_spaceCount > 1 && tool->m_spaceMoveMode;
    if (!spaceMoved && !v->m_selection) {
        buildPageContextMenu();
        if (QMenu* menu = pageContextMenu())
            menu->exec(QCursor::pos());
    } else if (!spaceMoved) {
        // The flag is cleared before pickClickedStaticBtn, so a true value read further down was
        // set during this click and not left by an earlier one.
        JXMMShape* topic = v->m_selection->objToMMShape();
        if (topic)
            topic->m_taskMenu = false;
        tool->pickClickedStaticBtn();
        if (v->m_floatButtonCode > 0) {
            // The code is copied because the member is reset before the menu opens. Code 6000
            // still resets the button state but opens no menu.
            const int code = v->m_floatButtonCode;
            if (v->m_float)
                v->m_float->clearFloatingMenus();
            v->m_floatButtonCode = 0;
            v->m_floatPressedObject = nullptr;
            if (code != 6000)
                if (QMenu* menu = infoIconMenu())
                    menu->exec(QCursor::pos());
        } else {
            JXOpeObject* hit = topic ? tool->getTopObjectAt(pagePoint, true) : nullptr;
            JXMark* mark = hit ? hit->objToMark() : nullptr;
            const bool task = topic && topic->m_taskMenu;
            // A mark hit, a special state or the task flag leads to the mark menu; any other
            // selection gets the topic menu.
            if (topic && (mark || topic->specialState || task)) {
                JXOpeObject* hot = mark ? static_cast<JXOpeObject*>(mark) : v->m_selection;
                v->m_markUnderMouse = mark;
                tool->setHotObject(hot);
                v->viewUpdateTool(hot->outline(79));
                MarkMenusForCanvas* marks = frame().get<MarkMenusForCanvas>();
                if (QMenu* menu = marks ? marks->markMenuFor(mark, task) : nullptr)
                    menu->exec(QCursor::pos());
                // exec returns once the menu has closed, so m_markUnderMouse stays set for as long
                // as the menu is open.
                v->m_markUnderMouse = nullptr;
                topic->m_taskMenu = false;
            } else if (buildTopicContextMenu()) {
                if (QMenu* menu = topicContextMenu())
                    menu->exec(QCursor::pos());
            }
        }
        tool->setHotObject(nullptr);
    }
}
