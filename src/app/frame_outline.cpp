// The window's calls up to outline mode and the Gantt chart.
#include "WindowFrame.h"

#include "GanttCommands.h"
#include "OutlineCommands.h"

void WindowFrame::updateOutlineView(const QString& notice)
{
    if (OutlineCommands* outline = commands<OutlineCommands>())
        outline->updateOutlineView(notice);
}

bool WindowFrame::isGanttShown() const
{
    GanttCommands* gantt = commands<GanttCommands>();
    return gantt && gantt->isGanttShown();
}

void WindowFrame::updateGanttMarkColumns(const QVector<JXMMShape*>& topics, const QString& groupName)
{
    if (GanttCommands* gantt = commands<GanttCommands>())
        gantt->updateGanttMarkColumns(topics, groupName);
}
