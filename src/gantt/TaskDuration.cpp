// Duration limits per unit and the finish a duration gives from a start.
#include "TaskDuration.h"

#include "GanttChartModel.h"
#include "JXTaskInfo.h"

#include <cmath>

namespace {

constexpr qint64 kDay = 86400;

// Working hours of a day; 0 or less means none.
int workingHours(const JXDocument* doc)
{
    return JXTaskInfo::startOrFinishHour(doc, false) - JXTaskInfo::startOrFinishHour(doc, true);
}

} // namespace

namespace TaskDuration {

double limitDuration(JXDocument* document, int unit, double value)
{
    if (!document)
        return 0;
    const int h = workingHours(document);
    switch (unit) {
    case 0: return value > 50 ? 50 : value;
    case 1: return value > 266 ? 266 : value;
    case 2: return value > 800 ? 800 : value;
    case 3: return value > 3428.58 ? 3428 : value;
    case 4: return value > 17144 ? 17144 : value;
    // Without working hours an hour or minute duration has no length.
    case 5: return h <= 0 ? 0 : qMin(value, double(h) * 17144);
    case 6: return h <= 0 ? 0 : qMin(value, double(h) * 1028640);
    default: return value;
    }
}

QDateTime calcFinishDateTime(JXDocument* document, const JXTaskInfo* task, QDateTime start, double value)
{
    if (!document || !task)
        return start;
    const int h = workingHours(document);
    const int u = task->durationUnit;
    qint64 nDays = 0;
    QDateTime t = start;
    double whole = 0;
    const double fraction = std::modf(value, &whole);
    switch (u) {
    case 0: t = start.addDays(qint64(value * 365)); break;
    case 1: t = start.addDays(qint64(value * 90)); break;
    case 2: t = start.addDays(qint64(value * 30)); break;
    case 3: {
        double days = 0;
        const double f = std::modf(value * 7, &days);
        t = start.addDays(qint64(days));
        if (f != 0)
            t = t.addSecs(qRound64(f * kDay));
        break;
    }
    case 4:
        t = start.addDays(qint64(whole));
        if (fraction != 0)
            t = t.addSecs(qRound64(fraction * kDay));
        break;
    case 5:
    case 6: {
        if (h <= 0)
            return start;
        const qint64 m = u == 5 ? h : qint64(h) * 60;
        nDays = qint64(value / double(m));
        if (nDays >= 1)
            t = start.addDays(nDays);
        const double r = double(qint64(whole) % m) + fraction;
        if (r != 0)
            t = t.addSecs(qRound64(r / double(m) * kDay));
        break;
    }
    default: break;
    }
    if (u < 4)
        return QDateTime::fromSecsSinceEpoch(JXTaskInfo::removeLastDayOff(document, uint(t.toSecsSinceEpoch())));

    // Days off inside the span lengthen it until it holds k working days.
    if (!JXTaskInfo::isHaveWorkDay(document))
        return t;
    const qint64 k = start.daysTo(t) + (t.time() != QTime(0, 0) ? 1 : 0);
    const uint s = uint(start.toSecsSinceEpoch());
    t = JXTaskInfo::dateOnDayOff(document, uint(t.toSecsSinceEpoch()), false, uint(t.toSecsSinceEpoch()) > task->finish);
    qint64 off = JXTaskInfo::totalDayOff(document, s, uint(t.toSecsSinceEpoch()));
    qint64 span = start.daysTo(t) + 1;
    for (int round = 0; span - off != k && round < 48000; ++round) {
        t = t.addDays(k + off - span);
        off = JXTaskInfo::totalDayOff(document, s, uint(t.toSecsSinceEpoch()));
        span = start.daysTo(t) + 1;
        if (nDays > 17144)
            break;
    }
    // The count may settle on a day off after the last working day: the task
    // ends on that working day (the days off between change no count).
    for (int i = 0; i < 7 && !JXTaskInfo::isWorkday(document, t.date().dayOfWeek() - 1) && t.addDays(-1) >= start; ++i)
        t = t.addDays(-1);
    return t;
}

uint exclusiveFinish(int unit, const QDateTime& end)
{
    // A working-day count ends on the day it names: the stored finish is the
    // next midnight; the other units already end where the task stops.
    const uint t = uint(end.toSecsSinceEpoch());
    if (unit == 4 && end.time() == QTime(0, 0))
        return uint(end.addDays(1).toSecsSinceEpoch());
    return t;
}

double writeDuration(JXDocument* document, JXTaskInfo& task, int unit, double value)
{
    double whole = 0;
    if (unit == 6 && std::modf(value, &whole) != 0)
        value = whole + 1;
    const double capped = limitDuration(document, unit, value);
    task.durationUnit = unit;
    if (capped == 0) {
        task.finish = task.start + 1;
        task.duration = 0;
        task.milestone = true;
        return capped;
    }
    const QDateTime begin = QDateTime::fromSecsSinceEpoch(task.start);
    const QDateTime end = calcFinishDateTime(document, &task, begin, capped);
    if (end.date() < begin.date())
        task.start = uint(QDateTime(end.date(), QTime(0, 0)).toSecsSinceEpoch());
    task.finish = GanttChartModel::clampSpan(task.start, qMax(task.start + 1, exclusiveFinish(unit, end)));
    task.duration = JXTaskInfo::durationSecs(document, task.start, task.finish, unit);
    return capped;
}

} // namespace TaskDuration
