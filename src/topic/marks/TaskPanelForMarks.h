#pragma once
// What the mark menus and the marks page ask of the task commands: task dates
// and duration picked in the mark menu go to the task panel (false when it
// cannot be built); the Gantt table's mark columns follow the marks, and a
// mark change of several steps refreshes the chart once (its refresh off
// while the marks change, and on again).
class JXMMShape;
class QDate;
class QString;
template <typename T>
class QVector;

class TaskPanelForMarks
{
public:
    virtual ~TaskPanelForMarks() = default;
    virtual void startDateClicked(const QDate& date) = 0;
    virtual void endDateClicked(const QDate& date) = 0;
    virtual bool removeTopicTask(JXMMShape* topic) = 0;
    virtual bool hasTaskPanel() = 0;
    virtual void setTopicTaskDuration(JXMMShape* topic, double value) = 0;
    virtual bool isGanttShown() const = 0;
    virtual void updateGanttMarkColumns(const QVector<JXMMShape*>& topics, const QString& groupName) = 0;
    virtual void setGanttRefreshEnabled(bool on) = 0;
};
