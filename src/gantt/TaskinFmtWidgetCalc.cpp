// Duration limits and finish computation of task durations.
#include "TaskinFmtWidget.h"

#include "JXTaskInfo.h"

#include <cmath>

namespace {
// Working hours of a day; 0 or less: none.
int workingHours(const JXDocument* doc)
{
    return JXTaskInfo::startOrFinishHour(doc, false) - JXTaskInfo::startOrFinishHour(doc, true);
}

QDateTime fromSecs(uint t)
{
    return QDateTime::fromSecsSinceEpoch(qint64(t));
}

// Clamps to the unsigned 32-bit range, so a moment before 1970 becomes 0 instead of wrapping to a
// far future one.
uint toSecs(const QDateTime& t)
{
    return uint(qBound<qint64>(0, t.toSecsSinceEpoch(), 0xffffffffLL));
}

// Rounds of the day-off correction before it gives up.
const int kMaxCorrectionRounds = 2 * 24000;
} // namespace

// Only the upper end is limited; a negative value passes through unchanged.
double TaskinFmtWidget::limitDuration(JXDocument* document, int unit, double value)
{
    if (!document)
        return 0;
    const int h = workingHours(document);
    switch (unit) {
    case 0: return qMin(value, 50.0);
    case 1: return qMin(value, 266.0);
    case 2: return qMin(value, 800.0);
    case 3: return value > 3428.58 ? 3428.0 : value;
    case 4: return qMin(value, 17144.0);
    // No working hours: hour and minute durations are refused.
    case 5: return h > 0 ? qMin(value, double(h) * 17144) : 0;
    // Same ceiling as hours, in minutes: 17144 * 60 = 1028640 per working hour, so both units stop
    // at 17144 working days.
    case 6: return h > 0 ? qMin(value, double(h) * 1028640) : 0;
    default: return value;
    }
}

// Works in two passes: the length is first laid out from start in plain calendar time, then units
// 4 to 6 are stretched over the days off. The value is not capped here.
QDateTime TaskinFmtWidget::calcFinishDateTime(JXDocument* document, const JXTaskInfo* task, QDateTime start,
                                              double value)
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
        // 1.5 gives 10.5 days: 10 whole days, then 43200 seconds.
        const double f = std::modf(value * 7, &days);
        t = start.addDays(qint64(days));
        if (f != 0)
            t = t.addSecs(qint64(f * 86400));
        break;
    }
    case 4:
        t = start.addDays(qint64(whole));
        if (fraction != 0)
            t = t.addSecs(qint64(fraction * 86400));
        break;
    case 5:
    case 6: {
        // Also keeps the divisions by m below from dividing by zero.
        if (h <= 0)
            return start;
        const double m = u == 5 ? h : h * 60.0;
        nDays = qint64(value / m);
        if (nDays >= 1)
            t = start.addDays(nDays);
        // The remainder is scaled to a 24-hour day: with h = 8, 10 hours give one day plus 2/8 of
        // 86400, or 21600 seconds.
        const double r = std::fmod(whole, m) + fraction;
        if (r != 0)
            t = t.addSecs(qint64(r / m * 86400));
        break;
    }
    default: break;
    }
    if (u < 4)
        return fromSecs(JXTaskInfo::removeLastDayOff(document, toSecs(t)));
    // Without any working day there is no working length to keep.
    if (!JXTaskInfo::isHaveWorkDay(document))
        return t;
    // The number of working days to reach; a finish at midnight does not count the day it falls
    // on.
    const qint64 k = start.daysTo(t) + (t.time() != QTime(0, 0) ? 1 : 0);
    t = JXTaskInfo::dateOnDayOff(document, toSecs(t), false, toSecs(t) > task->finish);
    const uint s0 = toSecs(start);
    qint64 off = JXTaskInfo::totalDayOff(document, s0, toSecs(t));
    qint64 span = start.daysTo(t) + 1;
    for (int round = 0; span - off != k && round < kMaxCorrectionRounds; ++round) {
        // Moves by the shortfall, then recounts, as the move may take in more days off. With k =
        // 3, span = 4 and off = 2 it adds one day.
        t = t.addDays(k + off - span);
        off = JXTaskInfo::totalDayOff(document, s0, toSecs(t));
        span = start.daysTo(t) + 1;
        if (nDays > 17144)
            break;
    }
    return t;
}
