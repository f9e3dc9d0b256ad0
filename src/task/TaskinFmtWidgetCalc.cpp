// The panel's duration helpers: one implementation, shared with the task table.
#include "TaskinFmtWidget.h"

#include "TaskDuration.h"

// Forwards the task panel's limit, finish and exclusive-finish calculations to TaskDuration
// unchanged, so a rule changed there reaches the callers of these static helpers, which keep no
// state of their own.
double TaskinFmtWidget::limitDuration(JXDocument* document, int unit, double value)
{
    return TaskDuration::limitDuration(document, unit, value);
}

QDateTime TaskinFmtWidget::calcFinishDateTime(JXDocument* document, const JXTaskInfo* task, QDateTime start,
                                              double value)
{
    return TaskDuration::calcFinishDateTime(document, task, start, value);
}

uint TaskinFmtWidget::exclusiveFinish(int unit, const QDateTime& end)
{
    return TaskDuration::exclusiveFinish(unit, end);
}
