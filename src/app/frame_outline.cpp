// The window's calls up to outline mode, the Gantt chart and the pages.
#include "WindowFrame.h"
#include "FrameParts.h"

#include "CommentWidget.h"
#include "GanttCommands.h"
#include "OutlineCommands.h"

void WindowFrame::refreshOutlinePage(bool showOutline)
{
    // The commands object can be gone while the window closes, so each outline and Gantt refresh
    // here tests for it and otherwise does nothing.
    if (OutlineCommands* outline = commands<OutlineCommands>())
        outline->refreshOutlinePage(showOutline);
}

void WindowFrame::refreshOutlineDocumentTab()
{
    if (OutlineCommands* outline = commands<OutlineCommands>())
        outline->refreshOutlineDocumentTab();
}

void WindowFrame::turnToOutline()
{
    if (OutlineCommands* outline = commands<OutlineCommands>())
        outline->turnToOutline();
}

CommentWidget* WindowFrame::makeCommentWidget(QWidget* parent)
{
    // Each call creates another widget and no pointer to it is kept here, so the caller must hold
    // on to the result.
    return new CommentWidget(this, parent);
}

void WindowFrame::refreshGanttView(bool full)
{
    if (GanttCommands* gantt = commands<GanttCommands>())
        gantt->refreshGanttView(full);
}

QWidget* WindowFrame::taskPanelPage() const
{
    return m_parts.taskPanel;
}
