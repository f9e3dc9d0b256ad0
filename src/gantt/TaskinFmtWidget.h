#pragma once
// Duration cap per unit and the finish reached from a start, shared by the
// task panel and the Gantt task table.
#include <QDateTime>

class JXDocument;
class JXTaskInfo;

class TaskinFmtWidget
{
public:
    // The value, or the unit's limit when the value is larger; 0 without a document.
    static double limitDuration(JXDocument* document, int unit, double value);
    // The last moment of a task of the given length from start in the task's unit
    // (callers store one second more as the exclusive finish).
    static QDateTime calcFinishDateTime(JXDocument* document, const JXTaskInfo* task, QDateTime start, double value);
};
