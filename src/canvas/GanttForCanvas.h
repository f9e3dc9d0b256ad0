#pragma once
// What the canvas asks of the Gantt chart: it follows the canvas's edits
// (full) and selection while it shows.
class GanttForCanvas
{
public:
    virtual ~GanttForCanvas() = default;
    virtual void refreshGanttView(bool full) = 0;
};
