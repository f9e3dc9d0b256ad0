#pragma once
// The task table and the time scale refresh only while the Gantt chart shows.
class GanttViewForGantt
{
public:
    virtual ~GanttViewForGantt() = default;
    virtual bool isGanttShown() const = 0;
};
