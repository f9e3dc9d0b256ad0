// Canvas view: the pens and traces of full-screen and brainstorming mode set
// the view's tool and cursor; the trace menu of the bar shows the pen in use
// (brainstorming keeps the bar's pen colours).
#include "MdiView.h"

#include "AppFrame.h"
#include "BrainstormForCanvas.h"
#include "CustomRClickMenu.h"
#include "JXSelectTool.h"
#include "QtitanRibbon.h"

#include <QAction>
#include <QMenu>

// Switches the view between its pens by changing three things together: the tool's mode, the
// cursor and the checked entry of the trace menu. Most pens differ just in the arguments they hand
// to penTool, which drops the selection and the running operation before it sets the mode, then
// repaints and sets the cursor. Without a tool the mode and cursor stay as they are, and without a
// trace menu the check is skipped.
void MdiView::checkTraceAction(int index)
{
    CustomRClickMenu* trace = traceMenu();
    if (!trace)
        return;
    const QList<QAction*> actions = trace->actions();
    if (index < actions.size())
        actions.at(index)->setChecked(true);
}

void MdiView::restoreArrowCursor()
{
    if (!m_tool)
        return;
    setActiveTool(JXTool::eSelect);
    setToolCursor(1);
    checkTraceAction(0);
}

void MdiView::laserPenTool()
{
    if (!m_tool)
        return;
    m_tool->resetState();
    m_tool->setMode(JXTool::ModeLaser);
    setToolCursor(19);
    checkTraceAction(1);
}

void MdiView::penTool(int mode, int cursorId, int checkIndex, bool clearRelation)
{
    if (!m_tool)
        return;
    if (clearRelation)
        if (JXSelectTool* t = selectTool())
            t->clearRelationship();
    m_tool->selectObject(nullptr, true);
    m_tool->resetOperation();
    m_tool->setMode(mode);
    viewUpdateClient(true);
    repaintChanged();
    setToolCursor(cursorId);
    // An index of -1 marks a pen without a menu entry. It has to stop here, because
    // checkTraceAction tests the upper bound alone.
    if (checkIndex >= 0)
        checkTraceAction(checkIndex);
}

void MdiView::colorPencilTool() { penTool(JXTool::ModePencil, 20, 3, true); }
void MdiView::drawRectangleTool() { penTool(JXTool::ModeRectPen, 22, -1, true); }
void MdiView::drawEllipseTool() { penTool(JXTool::ModeEllipsePen, 23, -1, true); }
void MdiView::drawArrowsTool() { penTool(JXTool::ModeArrowPen, 24, -1, false); }
void MdiView::clearTraces() { penTool(JXTool::ModeEraser, 26, 10, true); }

void MdiView::clearAllTraces()
{
    if (!m_tool)
        return;
    m_tool->clearBrainstormingTrace(m_page);
    // The eraser gives way to the arrow once the traces are cleared; another pen stays in use.
    if (m_tool->mode() == JXTool::ModeEraser)
        restoreArrowCursor();
    viewUpdateClient(true);
    repaintChanged();
}

void MdiView::penToolColorChanged(Qtitan::RibbonGalleryItem* item)
{
    if (BrainstormForCanvas* b = brainstorm())
        b->penColorClicked(this, item);
}

int MdiView::indexFromStandColor(const QString& clrName)
{
    BrainstormForCanvas* b = brainstorm();
    return b ? b->checkPenColor(this, clrName) : -1;
}
