/*
 * Calendar arithmetic for task times: it measures the working time between two instants, moves
 * times off non-working days and maps full days onto working hours. The functions read the Gantt
 * settings through settingsOf, so they also work without a document. Instants become local days
 * through localDay and localDayAt, which share a per-thread cache. Finish times are exclusive,
 * which is why several steps look at the second before a finish.
 */
#include "JXTaskInfo.h"
#include "JXDocument.h"
#include <QDate>
#include <QHash>
#include <cmath>

bool JXTaskInfo::s_isSetTime = false;

// durationUnit is left out on purpose of the test: a record that differs from a new one only in
// its unit still counts as empty, although operator== tells the two apart.
bool JXTaskInfo::isEmpty() const
{
    return !isTask && !milestone && !collapsed && successors.isEmpty() && priority == 0
        && progressMark == 0 && progress == 0 && start == 0 && finish == 0 && duration == 0
        && resources.isEmpty();
}

// successors compare as an ordered list, so the same ids in another order make the records
// unequal.
bool JXTaskInfo::operator==(const JXTaskInfo& o) const
{
    return isTask == o.isTask && milestone == o.milestone && collapsed == o.collapsed
        && successors == o.successors && priority == o.priority && progressMark == o.progressMark
        && progress == o.progress && start == o.start && finish == o.finish
        && duration == o.duration && durationUnit == o.durationUnit && resources == o.resources;
}

// A null document gets the default settings (Monday to Friday, 8:00 to 17:00). They are static
// because a reference to them is returned.
static const JXGanttSettings& settingsOf(const JXDocument* doc)
{
    static const JXGanttSettings defaults;
    return doc ? doc->gantt : defaults;
}

static QDateTime toDT(uint t) { return QDateTime::fromSecsSinceEpoch(qint64(t)); }
static QDate dateOf(uint t) { return JXTaskInfo::localDayAt(t).date; }
// East of Greenwich the local day holding t = 0 starts before 1970, at -3600 for UTC+1. The clamp
// keeps such a start from wrapping to a huge uint.
static uint dayStartOf(uint t)
{
    return uint(qMax<qint64>(0, JXTaskInfo::localDayAt(t).start));
}

JXLocalDay JXTaskInfo::localDay(const QDate& date)
{
    // One cache per thread, so no lock is needed.
    static thread_local QHash<qint64, JXLocalDay> cache;
    const qint64 key = date.toJulianDay();
    auto it = cache.constFind(key);
    if (it != cache.constEnd())
        return *it;
    if (cache.size() > 200000)
        cache.clear();
    JXLocalDay d;
    d.date = date;
    d.start = QDateTime(date, QTime(0, 0)).toSecsSinceEpoch();
    // The end is taken from the next date's midnight rather than start + 86400, as a day with a
    // clock change lasts 23 or 25 hours.
    d.end = QDateTime(date.addDays(1), QTime(0, 0)).toSecsSinceEpoch();
    cache.insert(key, d);
    return d;
}

// Division rounds down for negative times as well: t = -1 gives day -1, the day before 1970-01-01,
// where plain division would give 0.
JXLocalDay JXTaskInfo::localDayAt(qint64 t)
{
    // The local date is the UTC date or one of its neighbours.
    const qint64 utcDay = (t >= 0 ? t / 86400 : (t - 86399) / 86400) + 2440588;
    for (qint64 k : {utcDay, utcDay - 1, utcDay + 1}) {
        const JXLocalDay d = localDay(QDate::fromJulianDay(k));
        if (t >= d.start && t < d.end)
            return d;
    }
    // Reached when none of the three candidates contains t; Qt then picks the date itself.
    return localDay(QDateTime::fromSecsSinceEpoch(t).date());
}
static int weekdayOf(const QDate& d) { return d.dayOfWeek() - 1; }   // 0 = Monday

// The range test also turns away the -1 that weekdayOf gives for an invalid date.
bool JXTaskInfo::isWorkday(const JXDocument* doc, int weekday)
{
    return weekday >= 0 && weekday < 7 && settingsOf(doc).workdays[weekday];
}

bool JXTaskInfo::isHaveWorkDay(const JXDocument* doc)
{
    for (int i = 0; i < 7; ++i)
        if (isWorkday(doc, i))
            return true;
    return false;
}

// The start rounds down and the finish rounds up, so the whole hours cover the working time: 8:30
// to 17:30 gives 8 and 18.
int JXTaskInfo::startOrFinishHour(const JXDocument* doc, bool first)
{
    const JXGanttSettings& g = settingsOf(doc);
    return first ? g.dayStart / 3600 : (g.dayFinish + 3599) / 3600;
}

// Both end days count: Friday to Monday gives 2 with the default week. With no working day set at
// all the result is 0, not the full number of days.
int JXTaskInfo::totalDayOff(const JXDocument* doc, uint a, uint b)
{
    if (!isHaveWorkDay(doc) || b < a)
        return 0;
    int n = 0;
    const QDate end = dateOf(b);
    for (QDate d = dateOf(a); d <= end; d = d.addDays(1))
        if (!isWorkday(doc, weekdayOf(d)))
            ++n;
    return n;
}

static qint64 workingSecondsOfDay(const JXGanttSettings& g, qint64 from, qint64 to)
{
    // overlap of [from, to) (seconds after midnight) with the working hours
    const qint64 a = qMax<qint64>(from, g.dayStart);
    const qint64 b = qMin<qint64>(to, g.dayFinish);
    return b > a ? b - a : 0;
}

// The unit selects the way of counting: 4 counts each working day touched as a full 86400 seconds,
// 5 and 6 add up only the working hours, and the others take the plain difference.
uint JXTaskInfo::durationSecs(const JXDocument* doc, uint start, uint finish, int unit)
{
    if (finish <= start)
        return 0;
    const JXGanttSettings& g = settingsOf(doc);
    if (unit == 4) {
        // Whole weeks hold each working weekday once; the rest is counted by day.
        const QDate first = dateOf(start);
        // finish - 1 is the last second that belongs to the task, so a finish at midnight does not
        // add the day that begins there.
        const qint64 count = first.daysTo(dateOf(finish - 1)) + 1;
        if (count <= 0)
            return 0;
        int perWeek = 0;
        for (int w = 0; w < 7; ++w)
            perWeek += g.workdays[w] ? 1 : 0;
        // Ten days from a Thursday with the default week: one whole week gives 5, the remaining
        // Thursday, Friday and Saturday give 2 more, 7 in total.
        uint days = uint(count / 7) * uint(perWeek);
        const int firstWeekday = weekdayOf(first);
        for (int k = 0; k < count % 7; ++k)
            if (g.workdays[(firstWeekday + k) % 7])
                ++days;
        return days * 86400u;
    }
    if (unit == 5 || unit == 6) {
        qint64 secs = 0;
        const QDate first = dateOf(start);
        const QDate last = dateOf(finish - 1);
        for (QDate d = first; d <= last; d = d.addDays(1)) {
            if (!isWorkday(doc, weekdayOf(d)))
                continue;
            // Offsets are relative to this day's midnight, so only the first and last day are cut
            // short. Friday 15:00 to Monday 10:00 with default settings gives 2 h + 2 h = 14400
            // seconds.
            const qint64 d0 = localDay(d).start;
            const qint64 from = qMax<qint64>(0, qint64(start) - d0);
            const qint64 to = qMin<qint64>(86400, qint64(finish) - d0);
            secs += workingSecondsOfDay(g, from, to);
        }
        return uint(secs);
    }
    return finish - start;
}

// Nominal lengths, not calendar ones: a quarter is 91 days while three months make 90, so values
// do not carry over exactly between units.
static double unitSeconds(int unit)
{
    switch (unit) {
    case 0: return 365.0 * 86400;
    case 1: return 91.0 * 86400;
    case 2: return 30.0 * 86400;
    case 3: return 7.0 * 86400;
    case 4: return 86400;
    case 5: return 3600;
    case 6: return 60;
    default: return 86400;
    }
}

double JXTaskInfo::getDurationValue(const JXDocument*, uint secs, int unit)
{
    return secs / unitSeconds(unit);
}

// Inverse of getDurationValue, rounded to whole seconds; 1.5 in unit 4 gives 129600. Days off play
// no part here.
uint JXTaskInfo::getSecsByDuration(const JXDocument*, double value, int unit)
{
    return uint(std::llround(value * unitSeconds(unit)));
}

double JXTaskInfo::getDurationValue(const JXDocument* doc, const JXTaskInfo& task)
{
    return getDurationValue(doc, task.duration, task.durationUnit);
}

// Both steps must get the same unit: one default working day is 1 in unit 4 but 9 in unit 5.
double JXTaskInfo::totalWorkDays(const JXDocument* doc, uint start, uint finish, int unit)
{
    return getDurationValue(doc, durationSecs(doc, start, finish, unit), unit);
}

// Squeezes the 24 hours of a day into its working hours. With 8:00 to 17:00, noon is offset 43200,
// which becomes 16200 after 8:00, that is 12:30.
uint JXTaskInfo::secsDayTransHour(const JXDocument* doc, uint t)
{
    const JXGanttSettings& g = settingsOf(doc);
    const qint64 width = qMax(1, g.dayFinish - g.dayStart);
    const uint day = dayStartOf(t);
    const qint64 off = qint64(t) - day;
    return uint(day + g.dayStart + std::llround(double(off) * width / 86400.0));
}

// Stretches the working hours back over 24 hours, so 12:30 becomes noon again. Times before or
// after working hours are clamped to the day's beginning or end.
uint JXTaskInfo::secsHourTransDay(const JXDocument* doc, uint t)
{
    const JXGanttSettings& g = settingsOf(doc);
    // At least 1, since the width is the divisor below and the settings may hold equal hours.
    const qint64 width = qMax(1, g.dayFinish - g.dayStart);
    const uint day = dayStartOf(t);
    const qint64 off = qBound<qint64>(0, qint64(t) - day - g.dayStart, width);
    return uint(day + std::llround(double(off) * 86400.0 / width));
}

// A finish is shown as its last included second, so midnight appears as 23:59:59 of the day
// before. Zero is left alone because t - 1 would wrap.
QDateTime JXTaskInfo::showDateTime(const JXDocument*, uint t, bool isStart)
{
    return toDT(isStart || t == 0 ? t : t - 1);
}

uint JXTaskInfo::editTimeTransDayTime(const JXDocument*, const QDateTime& dt, bool isStart)
{
    const uint x = uint(dt.toSecsSinceEpoch());
    if (isStart)
        return dt.time() == QTime(23, 59, 59) ? x + 1 : x;
    return dayStartOf(x);
}

// A start moves forward to a working day and a finish moves back unless later is set: from a
// Saturday, Monday or Friday with the default week. The clock time stays the same.
QDateTime JXTaskInfo::dateOnDayOff(const JXDocument* doc, uint t, bool isStart, bool later)
{
    QDateTime dt = toDT(t);
    if (!isHaveWorkDay(doc))
        return dt;
    const int step = (isStart || later) ? 1 : -1;
    for (int i = 0; i < 7 && !isWorkday(doc, weekdayOf(dt.date())); ++i)
        dt = dt.addDays(step);
    return dt;
}

// Tests the day that ends at t, not the one that begins there. A finish on Monday 00:00 goes back
// over Sunday and Saturday to Saturday 00:00, right after Friday.
uint JXTaskInfo::removeLastDayOff(const JXDocument* doc, uint t)
{
    if (!isHaveWorkDay(doc) || t == 0)
        return t;
    QDateTime dt = toDT(t);
    for (int i = 0; i < 7 && !isWorkday(doc, weekdayOf(toDT(uint(dt.toSecsSinceEpoch()) - 1).date())); ++i)
        dt = dt.addDays(-1);
    return uint(dt.toSecsSinceEpoch());
}

void JXTaskInfo::onWeekWorkDays(const JXDocument* doc, QList<int>& offsets, bool)
{
    offsets.clear();
    for (int i = 0; i < 7; ++i)
        if (!isWorkday(doc, i))
            offsets.append(i);
}

// Steps of one eighth: index 4 gives 0.5, and anything from 8 up gives 1.
double JXTaskInfo::percentOfIndex(int i)
{
    return qBound(0, i, 8) * 0.125;
}

QString JXGanttSettings::getNameByMinorUnit(int unit, bool plural)
{
    static const char* names[] = {"Year", "Quarter", "Month", "Week", "Day", "Hour", "Minute"};
    if (unit < 0 || unit > 6)
        return QString();
    QString n = QString::fromLatin1(names[unit]);
    if (plural)
        n += QLatin1Char('s');
    return n;
}

// A field added to the settings must be added here too, or a change to it goes unnoticed in
// comparisons.
bool JXGanttSettings::operator==(const JXGanttSettings& o) const
{
    return std::equal(workdays, workdays + 7, o.workdays) && majorUnit == o.majorUnit
        && minorRelative == o.minorRelative && projectStart == o.projectStart
        && projectFinish == o.projectFinish && dayStart == o.dayStart && dayFinish == o.dayFinish
        && scalePercent == o.scalePercent && unitsSetByUser == o.unitsSetByUser;
}
