// Gantt time scale: chart span, boundary lists, width, time <-> x, the
// automatic unit and the working-time helpers.
#include "GanttChartModel.h"

#include "JXDocument.h"
#include "AppFrame.h"
#include "UnitUtil.h"
#include "GanttViewForGantt.h"

#include <cmath>

namespace {

QDateTime toDT(uint t)
{
    return QDateTime::fromSecsSinceEpoch(qint64(t));
}

// Times before 1970 become 0 and times past 32 bits stick at 0xFFFFFFFF instead of wrapping round.
uint fromDT(const QDateTime& dt)
{
    const qint64 v = dt.toSecsSinceEpoch();
    return v <= 0 ? 0u : uint(qMin<qint64>(v, 0xFFFFFFFFll));
}

uint clampTime(qint64 v)
{
    return v <= 0 ? 0u : uint(qMin<qint64>(v, 0xFFFFFFFFll));
}

uint atMidnight(const QDate& d)
{
    return clampTime(JXTaskInfo::localDay(d).start);
}

} // namespace

uint GanttChartModel::dayStartOf(uint t)
{
    return clampTime(JXTaskInfo::localDayAt(t).start);
}

// Moves by local calendar days, not by 86400 seconds each: the seconds elapsed since the day's
// start are carried over to the target day, so a change of clocks in between does not shift the
// result into a neighbouring day.
uint GanttChartModel::addDays(uint t, int days)
{
    const JXLocalDay d = JXTaskInfo::localDayAt(t);
    return clampTime(JXTaskInfo::localDay(d.date.addDays(days)).start + (qint64(t) - d.start));
}

// Keeps the time of day; callers that need midnight pass the result on through atMidnight or
// dayStartOf.
uint GanttChartModel::monthStartOf(uint t)
{
    const QDateTime dt = toDT(t);
    return fromDT(QDateTime(QDate(dt.date().year(), dt.date().month(), 1), dt.time()));
}

uint GanttChartModel::quarterStartOf(uint t)
{
    const QDateTime dt = toDT(t);
    // Integer division picks the quarter's first month: August gives (8 - 1) / 3 * 3 + 1 = 7, so
    // July.
    const int m = (dt.date().month() - 1) / 3 * 3 + 1;
    return fromDT(QDateTime(QDate(dt.date().year(), m, 1), dt.time()));
}

uint GanttChartModel::mondayOf(uint t)
{
    // Qt counts Monday as 1 and Sunday as 7, so a Sunday goes back six days and a Monday stays.
    // The time of day is kept.
    return addDays(t, 1 - JXTaskInfo::localDayAt(t).date.dayOfWeek());
}

// Limits a task to 24000 days. The sum is done in 64 bits because start plus the limit can exceed
// a uint; a finish before the start passes through unchanged.
uint GanttChartModel::clampSpan(uint start, uint finish)
{
    const qint64 limit = qint64(start) + 24000ll * 86400;
    return qint64(finish) > limit ? uint(qMin<qint64>(limit, 0xFFFFFFFFll)) : finish;
}

// Unit codes run from coarse to fine, Year being 0, so a larger code means a finer unit. The bound
// keeps stored settings within the range the unit switches and tables expect.
int GanttChartModel::majorUnit() const
{
    JXDocument* doc = document();
    return doc ? qBound(0, doc->gantt.majorUnit, 6) : gantt::Week;
}

int GanttChartModel::minorUnit() const
{
    JXDocument* doc = document();
    return doc ? qBound(0, doc->getMinorUnit(), 6) : gantt::Day;
}

int GanttChartModel::scalePercent() const
{
    JXDocument* doc = document();
    return doc && doc->gantt.scalePercent > 0 ? doc->gantt.scalePercent : 100;
}

// Can be zero or negative when the two hours are set that way, so callers test for h <= 0 before
// dividing or laying out hour columns.
int GanttChartModel::workingHours() const
{
    JXDocument* doc = document();
    return JXTaskInfo::startOrFinishHour(doc, false) - JXTaskInfo::startOrFinishHour(doc, true);
}

// Covers all rows, including those not visible, so collapsing a summary does not move the chart's
// ends. Without rows both ends are the current time.
void GanttChartModel::taskSpan(uint* start, uint* end) const
{
    *start = *end = 0;
    if (m_rows.isEmpty()) {
        *start = *end = uint(QDateTime::currentSecsSinceEpoch());
        return;
    }
    for (const GanttTaskRow* r : m_rows) {
        if (!*start || r->start < *start)
            *start = r->start;
        if (r->finish > *end)
            *end = r->finish;
    }
}

void GanttChartModel::computeSpan()
{
    if (!document())
        return;
    uint start = 0;
    uint end = 0;
    taskSpan(&start, &end);
    const int minor = minorUnit();
    // chartStart has to be set first, because alignChartEnd measures its minimum length from it.
    chartStart = alignChartStart(start, minor);
    chartEnd = alignChartEnd(end, minor);
}

// Leaves one unit of room before the first task and then goes back to that unit's first day. With
// Month, 15 May 2024 becomes 15 April and then 1 April; with Week, that same Wednesday becomes 8
// May and then Monday 6 May. Each threshold is the longest length of the unit in seconds plus one
// (365, 92, 31, 7 or 1 days), so stepping back cannot pass the epoch.
uint GanttChartModel::alignChartStart(uint t, int minor) const
{
    QDateTime dt = toDT(t);
    switch (minor) {
    case gantt::Year:
        if (t >= 31536001u) {
            dt = dt.addMonths(-12);
            dt = QDateTime(QDate(dt.date().year(), 1, 1), QTime(0, 0));
        }
        break;
    case gantt::Quarter:
        if (t >= 7948801u) {
            dt = dt.addMonths(-3);
            dt = QDateTime(QDate(dt.date().year(), (dt.date().month() - 1) / 3 * 3 + 1, 1), QTime(0, 0));
        }
        break;
    case gantt::Month:
        if (t >= 2678401u) {
            dt = dt.addMonths(-1);
            dt = QDateTime(QDate(dt.date().year(), dt.date().month(), 1), QTime(0, 0));
        }
        break;
    case gantt::Week:
        if (t >= 604801u)
            dt = toDT(mondayOf(fromDT(dt.addDays(-7))));
        break;
    default:
        if (t >= 86401u)
            dt = dt.addDays(-1);
        break;
    }
    const uint v = fromDT(dt);
    return v < 86400u ? 0u : atMidnight(dt.date());
}

// Returns the first day of the chart's last column, not its right edge; unitSpanEnd adds that last
// unit. Short projects are stretched to a minimum length from chartStart, such as ten days for
// Day: a start of 1 May and an end of 5 May give 11 May. Longer ones get one unit of room after
// the end. Minute has no minimum.
uint GanttChartModel::alignChartEnd(uint end, int minor) const
{
    const QDateTime start = toDT(chartStart);
    // The end is exclusive, so the second before it decides the last day. A task ending at
    // midnight on 1 June belongs to 31 May, and with Month one month of room then leads to 1 June,
    // not 1 July.
    const QDateTime e = toDT(end ? end - 1 : 0);
    const QDateTime endDT = toDT(end);
    QDateTime r;
    switch (minor) {
    case gantt::Year: {
        const QDateTime limit = start.addYears(10);
        r = endDT < limit ? limit : e.addYears(1);
        r = QDateTime(QDate(r.date().year(), 1, 1), QTime(0, 0));
        break;
    }
    case gantt::Quarter: {
        const QDateTime limit = start.addYears(3);
        r = endDT >= limit ? e.addMonths(3) : limit;
        r = toDT(quarterStartOf(fromDT(r)));
        break;
    }
    case gantt::Month: {
        const QDateTime limit = start.addMonths(10);
        r = endDT >= limit ? e.addMonths(1) : limit;
        r = toDT(monthStartOf(fromDT(r)));
        break;
    }
    case gantt::Week: {
        const QDateTime limit = start.addDays(70);
        r = endDT >= limit ? e.addDays(7) : limit;
        r = toDT(mondayOf(fromDT(r)));
        break;
    }
    case gantt::Day: {
        const QDateTime limit = start.addDays(10);
        r = endDT < limit ? limit : e.addDays(1);
        break;
    }
    case gantt::Hour: {
        const QDateTime limit = start.addDays(2);
        r = endDT < limit ? limit : e.addDays(1);
        break;
    }
    default:
        r = e.addDays(1);
        break;
    }
    return atMidnight(r.date());
}

// Fills the lists for every unit from Year to Day, indexed by unit code, whichever unit is in use.
// Both end days are included. Walking by date and not by seconds keeps each entry at its own day's
// start when the clocks change.
void GanttChartModel::buildScaleSteps(uint start, uint end)
{
    for (QVector<uint>& list : boundaries)
        list.clear();
    const QDate last = JXTaskInfo::localDayAt(end).date;
    for (QDate d = JXTaskInfo::localDayAt(start).date; d.isValid() && d <= last; d = d.addDays(1)) {
        const uint t = atMidnight(d);
        if (d.day() == 1) {
            if (d.month() == 1)
                boundaries[0].append(t);
            if ((d.month() - 1) % 3 == 0)
                boundaries[1].append(t);
            boundaries[2].append(t);
        }
        if (d.dayOfWeek() == 1)
            boundaries[3].append(t);
        boundaries[4].append(t);
    }
}

// An unknown kind or an index outside the list gives an invalid QDateTime, so callers can probe
// past the ends.
QDateTime GanttChartModel::boundary(int kind, int index) const
{
    if (kind < 0 || kind > 4 || index < 0 || index >= boundaries[kind].size())
        return QDateTime();
    return toDT(boundaries[kind].at(index));
}

// One minor column is scalePercent pixels wide before DPI scaling: 30 Day columns at 60 percent
// make 1800. Hour and Minute have no boundary list, so each day counts its working hours or
// minutes: 10 days of 8 hours make 80 hour columns. Needs chartStart and chartEnd to be current.
void GanttChartModel::computeWidth()
{
    buildScaleSteps(chartStart, chartEnd);
    const int minor = minorUnit();
    qint64 n = 0;
    if (minor <= gantt::Day) {
        n = boundaries[minor].size();
    } else {
        const int h = workingHours();
        n = h > 0 ? qint64(boundaries[4].size()) * h * (minor == gantt::Minute ? 60 : 1) : 0;
    }
    // Bounded as a double, since converting an out-of-range double to uint is undefined.
    const double w = double(n) * scalePercent() * UnitUtil::dpiScale96();
    chartWidth = uint(qBound(0.0, w, 4294967295.0));
}

uint GanttChartModel::unitSpanEnd(uint end, int minor) const
{
    const QDateTime e = toDT(end);
    switch (minor) {
    case gantt::Year: return fromDT(e.addYears(1));
    case gantt::Quarter: return fromDT(e.addMonths(3));
    case gantt::Month: return fromDT(e.addMonths(1));
    case gantt::Week: return fromDT(e.addDays(7));
    default: return fromDT(e.addDays(1));
    }
}

// Painting and layout ask for this for many x values, so the result is cached. The key holds
// everything it depends on, so changing chartStart, chartEnd or the unit needs no explicit reset.
qint64 GanttChartModel::spanSecs(int minor) const
{
    if (m_spanKey[0] != chartStart || m_spanKey[1] != chartEnd || m_spanKey[2] != uint(minor)) {
        m_spanKey[0] = chartStart;
        m_spanKey[1] = chartEnd;
        m_spanKey[2] = uint(minor);
        m_span = qint64(unitSpanEnd(chartEnd, minor)) - qint64(chartStart);
    }
    return m_span;
}

double GanttChartModel::xOfCalendarTime(uint t) const
{
    const qint64 span = spanSecs(minorUnit());
    if (span <= 0)
        return 0;
    return double(qint64(t) - qint64(chartStart)) * double(chartWidth) / double(span);
}

double GanttChartModel::xOfHourTime(uint t) const
{
    return xOfMinuteTime(t) / 60.0;
}

// Only working hours take up width, so whole days count h hours each and the clock is measured
// from the first working hour. With hours 9 to 17, 10:30 two days after the chart's start is 30 +
// (10 - 9 + 2 * 8) * 60 = 1050 minutes, which is then scaled to pixels. xOfHourTime divides this
// by 60.
double GanttChartModel::xOfMinuteTime(uint t) const
{
    const int h = workingHours();
    if (h <= 0)
        return 0;
    const JXLocalDay c = JXTaskInfo::localDayAt(JXTaskInfo::secsDayTransHour(document(), t));
    const qint64 secs = qint64(JXTaskInfo::secsDayTransHour(document(), t)) - c.start;
    const qint64 d = JXTaskInfo::localDayAt(chartStart).date.daysTo(c.date);
    const int first = JXTaskInfo::startOrFinishHour(document(), true);
    return (secs % 3600 / 60 + (secs / 3600 - first + double(d) * h) * 60.0) * scalePercent()
        * UnitUtil::dpiScale96();
}

double GanttChartModel::xOfTime(uint t) const
{
    switch (minorUnit()) {
    case gantt::Hour: return xOfHourTime(t);
    case gantt::Minute: return xOfMinuteTime(t);
    default: return xOfCalendarTime(t);
    }
}

// Inverse of xOfCalendarTime. For Hour and Minute it uses the Day span, so a day's working columns
// are spread over its full 24 hours: with 8 working hours, one hour column stands for 10800
// seconds.
uint GanttChartModel::timeOfX(double x) const
{
    if (chartWidth == 0)
        return 0;
    const int minor = minorUnit();
    const qint64 span = spanSecs(minor <= gantt::Day ? minor : gantt::Day);
    if (span <= 0)
        return 0;
    const qint64 v = qint64(chartStart) + qint64(std::floor(x / double(chartWidth) * double(span)));
    if (v <= 0)
        return 0;
    qint64 t = v;
    // Rounds up to the next full minute, so 61 becomes 120.
    if (t % 60)
        t += 60 - t % 60;
    return uint(qMin<qint64>(t, 0xFFFFFFFFll));
}

uint GanttChartModel::milestoneBarStart(const GanttTaskRow* row) const
{
    const int minor = minorUnit();
    // The last second before the exclusive finish, so a milestone finishing at midnight on 1 June
    // lies in the May column.
    const uint f = row->finish ? row->finish - 1 : 0;
    switch (minor) {
    case gantt::Year: {
        const QDate d = toDT(f).date();
        return atMidnight(QDate(d.year(), 1, 1));
    }
    case gantt::Quarter: return dayStartOf(quarterStartOf(f));
    case gantt::Month: return dayStartOf(monthStartOf(f));
    case gantt::Week: return dayStartOf(mondayOf(f));
    case gantt::Day: return dayStartOf(f);
    default: break;
    }
    const int h = workingHours();
    if (h <= 0)
        return row->finish;
    JXDocument* doc = document();
    if (minor == gantt::Hour) {
        uint end = row->finish;
        const uint clock = JXTaskInfo::secsDayTransHour(doc, end);
        // Rounds up to the full hour on the clock and converts back, so the milestone fills a
        // whole column. barEndX repeats this rounding and the two must stay in step.
        if (clock % 3600)
            end = JXTaskInfo::secsHourTransDay(doc, clock + 3600 - clock % 3600);
        // Steps back one hour column in stored time, 86400 / 8 = 10800 seconds for an 8 hour day.
        // The qMin keeps the unsigned subtraction from wrapping below 0.
        return end - qMin<uint>(end, uint(86400 / h));
    }
    return row->finish - qMin<uint>(row->finish, uint(86400 / (h * 60)));
}

double GanttChartModel::barStartX(const GanttTaskRow* row) const
{
    if (!row)
        return 0;
    const int minor = minorUnit();
    if (!row->milestone) {
        const double x = xOfTime(row->start);
        // Minute positions are cut to whole pixels; barEndX does the same.
        return minor == gantt::Minute ? std::trunc(x) : x;
    }
    if (minor > gantt::Day && workingHours() <= 0)
        return 0;
    return xOfTime(milestoneBarStart(row));
}

double GanttChartModel::barEndX(const GanttTaskRow* row) const
{
    if (!row)
        return 0;
    const int minor = minorUnit();
    if (!row->milestone) {
        const double x = xOfTime(row->finish);
        return minor == gantt::Minute ? std::trunc(x) : x;
    }
    if (minor > gantt::Day) {
        if (workingHours() <= 0)
            return 0;
        uint end = row->finish;
        JXDocument* doc = document();
        const uint clock = JXTaskInfo::secsDayTransHour(doc, end);
        if (minor == gantt::Hour && clock % 3600)
            end = JXTaskInfo::secsHourTransDay(doc, clock + 3600 - clock % 3600);
        return xOfTime(end);
    }
    // Nominal lengths indexed by unit code, reached only for Year to Day. A Month milestone in
    // January therefore ends at the start of 31 January.
    static const int days[] = {365, 90, 30, 7, 1};
    return xOfTime(addDays(milestoneBarStart(row), days[minor]));
}

// Needs the span and chartWidth to be current. Only visible rows take a slot: below a 48 pixel
// header each is 32 high, so the third one starts at 48 + 2 * 32 = 112 before DPI scaling. Hidden
// rows keep their old geometry and are left out of m_laidOut.
void GanttChartModel::layoutBars()
{
    const double s = UnitUtil::dpiScale96();
    int k = 0;
    m_laidOut.clear();
    for (GanttTaskRow* r : m_rows) {
        if (!r->isVisible())
            continue;
        m_laidOut.append(r);
        r->leftX = barStartX(r);
        r->rightX = barEndX(r);
        r->width = r->rightX - r->leftX;
        r->topY = 48 * s + k * 32 * s;
        r->progressWidth = r->width * r->progress;
        r->restWidth = r->width - r->progressWidth;
        ++k;
    }
    visibleRows = k;
}

// Each step reads what the one before it wrote: the width comes from the span, and the bars from
// both.
void GanttChartModel::relayout()
{
    computeSpan();
    computeWidth();
    layoutBars();
}

int GanttChartModel::autoMinorUnit(qint64 days)
{
    if (days > 3200)
        return gantt::Year;
    if (days >= 1096)
        return gantt::Quarter;
    if (days >= 304)
        return gantt::Month;
    return days >= 70 ? gantt::Week : gantt::Day;
}

void GanttChartModel::autoScale()
{
    if (autoScaleSpan())
        layoutBars();
}

// Changes units, span and width but no bars; true tells the caller that a layout is due. Units
// chosen by the user are respected except on the first run, whose flag is cleared only once the
// chart is shown and the run completes.
bool GanttChartModel::autoScaleSpan()
{
    JXDocument* doc = document();
    const GanttViewForGantt* chart = m_window ? m_window->get<GanttViewForGantt>() : nullptr;
    if (!doc || !chart || !chart->isGanttShown())
        return false;
    bool ran = false;
    JXGanttSettings& g = doc->gantt;
    if (!g.unitsSetByUser || s_ganttFirstAutoScale) {
        uint start = 0;
        uint end = 0;
        taskSpan(&start, &end);
        const int target = autoMinorUnit(toDT(start).date().daysTo(toDT(end).date()));
        // The target is taken only if it is finer than the major unit, or if the major is Year.
        if (g.majorUnit == gantt::Year || target > g.majorUnit)
            g.setMinorUnit(target);
        g.scalePercent = 100;
        computeSpan();
        computeWidth();
        ran = true;
    }
    const double limit = 1300 * UnitUtil::dpiScale96();
    // Tries 60 and then 20 percent before going to the next coarser unit at 100 percent. Forty Day
    // columns go from 4000 to 2400 to 800 pixels and stop there. Span and width are recomputed
    // each round, as a coarser unit also has a longer minimum span. Year at 20 percent ends the
    // loop even if still too wide.
    while (chartWidth > limit && (s_ganttFirstAutoScale || !g.unitsSetByUser)) {
        if (g.scalePercent > 60) {
            g.scalePercent = 60;
        } else if (g.scalePercent > 20) {
            g.scalePercent = 20;
        } else {
            const int minor = g.getMinorUnit();
            if (minor <= gantt::Year)
                break;
            // A coarser minor unit than the major's list offers takes a coarser major along.
            if (g.majorUnit != gantt::Year && minor - 1 <= g.majorUnit)
                g.majorUnit = qMax(0, g.majorUnit - 1);
            g.setMinorUnit(minor - 1);
            g.scalePercent = 100;
        }
        computeSpan();
        computeWidth();
        ran = true;
    }
    s_ganttFirstAutoScale = false;
    return ran;
}

void GanttChartModel::fillView(int viewWidth, int minor)
{
    if (fillViewSpan(viewWidth, minor))
        layoutBars();
}

// Sets the end so that the chart covers the view plus 200 pixels at the present density: 1000
// pixels for 10 days and a view of 1800 ask for 20 days. chartEnd is replaced, not just extended,
// so a wider chart becomes shorter. The caller must lay out the bars when this returns true.
bool GanttChartModel::fillViewSpan(int viewWidth, int minor)
{
    if (chartWidth == 0)
        return false;
    const double s = UnitUtil::dpiScale96();
    const qint64 span = qint64(chartEnd) - qint64(chartStart);
    const qint64 add = qint64((viewWidth + 200 * s) / double(chartWidth) * double(span));
    chartEnd = alignChartEnd(uint(qBound<qint64>(0, qint64(chartStart) + add, 0xFFFFFFFFll)), minor);
    computeWidth();
    return true;
}

// ---------------------------------------------------------------- working time

bool GanttChartModel::isWorkingDay(uint t) const
{
    return JXTaskInfo::isWorkday(document(), JXTaskInfo::localDayAt(t).date.dayOfWeek() - 1);
}

// A time on a working day is kept as it is; otherwise it moves to the start of the next working
// day. With weekends off, Saturday 14:00 becomes Monday 00:00.
uint GanttChartModel::workdayStart(uint t) const
{
    if (!JXTaskInfo::isHaveWorkDay(document()))
        return t;
    for (int i = 0; i < 7 && !isWorkingDay(t); ++i)
        t = addDays(dayStartOf(t), 1);
    return t;
}

// Moves an exclusive finish back, so the day before it is what counts. With weekends off, Monday
// 00:00 goes to Sunday 00:00 and then Saturday 00:00, the end of Friday.
uint GanttChartModel::workdayFinish(uint t) const
{
    if (!JXTaskInfo::isHaveWorkDay(document()) || t == 0)
        return t;
    for (int i = 0; i < 7 && t > 0 && !isWorkingDay(t - 1); ++i)
        t = dayStartOf(t - 1);
    return t;
}

// Moves the finish forward and keeps its time of day: with weekends off, Monday 00:00 becomes
// Tuesday 00:00, so that Monday is the last day covered.
uint GanttChartModel::nextWorkdayFinish(uint t) const
{
    if (!JXTaskInfo::isHaveWorkDay(document()) || t == 0)
        return t;
    for (int i = 0; i < 7 && !isWorkingDay(t - 1); ++i)
        t = addDays(t, 1);
    return t;
}

// Length of the unbroken run of days off that contains t, capped at 7; 0 on a working day. Either
// day of a free weekend gives 2.
int GanttChartModel::daysOffAround(uint t) const
{
    if (!JXTaskInfo::isHaveWorkDay(document()) || isWorkingDay(t))
        return 0;
    int n = 1;
    for (uint d = addDays(t, 1); n < 7 && !isWorkingDay(d); d = addDays(d, 1))
        ++n;
    for (uint d = addDays(t, -1); n < 7 && !isWorkingDay(d); d = addDays(d, -1))
        ++n;
    return n;
}

// Tells whether dropping an edge at x would give a new time, without changing the row. The snapped
// time gets the same workday shift as a start or a finish; for Hour and Minute the row's stored
// time goes through secsDayTransHour before the comparison.
bool GanttChartModel::startWouldChange(const GanttTaskRow* row, int x, bool finishSide)
{
    if (!row)
        return false;
    GanttTaskRow* r = const_cast<GanttTaskRow*>(row);
    const uint t = r->snapTime(timeOfX(x));
    const bool hours = minorUnit() > gantt::Day;
    if (finishSide) {
        const uint f = hours ? JXTaskInfo::secsDayTransHour(document(), row->finish) : row->finish;
        return workdayFinish(t) != f;
    }
    const uint s = hours ? JXTaskInfo::secsDayTransHour(document(), row->start) : row->start;
    return workdayStart(t) != s;
}
