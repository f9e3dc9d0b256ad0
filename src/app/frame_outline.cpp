// The window's calls up to outline mode, the Gantt chart and the pages.
#include "WindowFrame.h"
#include "FrameParts.h"

#include "CommentWidget.h"
#include "GanttCommands.h"
#include "OutlineCommands.h"

void WindowFrame::updateOutlineView(const QString& notice)
{
    if (OutlineCommands* outline = commands<OutlineCommands>())
        outline->updateOutlineView(notice);
}

void WindowFrame::refreshOutlinePage(bool showOutline)
{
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
    return new CommentWidget(this, parent);
}

bool WindowFrame::isGanttShown() const
{
    GanttCommands* gantt = commands<GanttCommands>();
    return gantt && gantt->isGanttShown();
}

void WindowFrame::refreshGanttView(bool full)
{
    if (GanttCommands* gantt = commands<GanttCommands>())
        gantt->refreshGanttView(full);
}

void WindowFrame::updateGanttMarkColumns(const QVector<JXMMShape*>& topics, const QString& groupName)
{
    if (GanttCommands* gantt = commands<GanttCommands>())
        gantt->updateGanttMarkColumns(topics, groupName);
}

QWidget* WindowFrame::taskPanelPage() const
{
    return m_parts.taskPanel;
}
