#pragma once
// Task durations: the cap per unit, the finish a duration gives from a start
// and the stored finish; shared by the task panel and the Gantt task table.
#include <QDateTime>

class JXDocument;
class JXTaskInfo;

namespace TaskDuration {

// The value, or the unit's limit when the value is larger; 0 without a document
// (and for hours or minutes when the day has no working hours).
double limitDuration(JXDocument* document, int unit, double value);
// The last moment of a task of the given length from start in the task's unit.
QDateTime calcFinishDateTime(JXDocument* document, const JXTaskInfo* task, QDateTime start, double value);
// The stored (exclusive) finish of a task whose last moment calcFinishDateTime gave.
uint exclusiveFinish(int unit, const QDateTime& end);

} // namespace TaskDuration
