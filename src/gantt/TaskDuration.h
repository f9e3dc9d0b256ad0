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
// A duration typed in the task panel or the task table, written into the task:
// its unit, finish and duration seconds; 0 makes a milestone. Minutes round up
// to whole ones; a finish on an earlier day than the start moves the start to
// that day's midnight. Returns the value applied (capped to the unit's limit).
double writeDuration(JXDocument* document, JXTaskInfo& task, int unit, double value);

} // namespace TaskDuration
