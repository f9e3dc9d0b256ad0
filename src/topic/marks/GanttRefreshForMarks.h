#pragma once
// A mark change of several steps refreshes the Gantt chart once: its
// refresh off while the marks change, and on again.
class GanttRefreshForMarks
{
public:
    virtual ~GanttRefreshForMarks() = default;
    virtual void setGanttRefreshEnabled(bool on) = 0;
};
