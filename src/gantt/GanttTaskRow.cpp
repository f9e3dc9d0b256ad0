// One task row of the Gantt chart: its setters, which write through to the
// topic's task record, its links and its moves.
#include "GanttChartModel.h"

#include "ActionManager.h"
#include "JXDocument.h"
#include "JXMMShape.h"
#include "JXPage.h"
#include "JXTool.h"
#include "TaskAction.h"

// A row built without a topic gets id 0, and readTopic then leaves its fields as they are.
GanttTaskRow::GanttTaskRow(GanttChartModel* m, JXMMShape* t) : model(m), topic(t), topicId(t ? t->id() : 0)
{
    readTopic();
}

// Copies the task record into the row's own fields. Only the progress is limited, to 0 through 1;
// bar positions and predecessorIds are not filled here.
void GanttTaskRow::readTopic()
{
    if (!topic)
        return;
    const JXTaskInfo info = topic->taskInfo();
    priority = info.priority;
    progressMark = info.progressMark;
    progress = qBound(0.0, info.progress, 1.0);
    start = info.start;
    finish = info.finish;
    durationSecs = info.duration;
    durationUnit = info.durationUnit;
    milestone = info.milestone;
    collapsed = info.collapsed;
    successorIds = info.successors;
}

// Applies an edit to the topic's record. Without a topic the edit is dropped, so a setter then
// changes the row alone.
void GanttTaskRow::store(const std::function<void(JXTaskInfo&)>& change)
{
    if (topic)
        topic->editTaskInfo(change);
}

// With doStore false only the row changes, and the caller has to write the record if the new start
// is to last.
void GanttTaskRow::setStart(uint t, bool doStore)
{
    start = t;
    if (doStore)
        store([t](JXTaskInfo& i) { i.start = t; });
}

// Writes both ends in one edit of the record, so it is never stored with a new start and an old
// finish.
void GanttTaskRow::setSpan(uint from, uint to, bool doStore)
{
    start = from;
    finish = to;
    if (doStore)
        store([from, to](JXTaskInfo& i) {
            i.start = from;
            i.finish = to;
        });
}

void GanttTaskRow::setFinish(uint t, bool doStore)
{
    finish = t;
    if (doStore)
        store([t](JXTaskInfo& i) { i.finish = t; });
}

void GanttTaskRow::setDurationSecs(uint secs)
{
    // Compared before the field is overwritten: the record is written in either case, but the
    // topic's layout is recalculated only for a different duration.
    const bool changed = durationSecs != secs;
    durationSecs = secs;
    store([secs](JXTaskInfo& i) { i.duration = secs; });
    if (changed && topic)
        topic->calcLayout();
}

void GanttTaskRow::setDurationUnit(int unit)
{
    durationUnit = unit;
    store([unit](JXTaskInfo& i) { i.durationUnit = unit; });
}

void GanttTaskRow::setPriority(int index)
{
    priority = index;
    store([index](JXTaskInfo& i) { i.priority = index; });
}

// Changes the row only; applyProgress writes the record itself. The bar's width must already be
// set: with width 80 and fraction 0.25, progressWidth becomes 20 and restWidth 60.
void GanttTaskRow::setProgress(double fraction)
{
    progress = fraction;
    progressWidth = width * fraction;
    restWidth = width - progressWidth;
}

// Moves both edges by the same distance, so the width holds. The times are not touched.
void GanttTaskRow::shiftBar(double dx)
{
    leftX += dx;
    rightX += dx;
}

void GanttTaskRow::storeSuccessors()
{
    const QVector<uint> list = successorIds;
    store([list](JXTaskInfo& i) { i.successors = list; });
}

// An index out of range removes nothing, but the list is still written to the record.
void GanttTaskRow::removeSuccessorAt(int index)
{
    if (index >= 0 && index < successorIds.size())
        successorIds.removeAt(index);
    storeSuccessors();
}

void GanttTaskRow::removeSuccessor(uint id)
{
    successorIds.removeAll(id);
    storeSuccessors();
}

// Unlike removeSuccessor this stores nothing: the record holds the successors, and the
// predecessors are kept in the row.
void GanttTaskRow::removePredecessor(uint id)
{
    predecessorIds.removeAll(id);
}

uint GanttTaskRow::snapTime(uint t)
{
    GanttChartModel* m = model;
    JXDocument* doc = m->document();
    const int minor = m->minorUnit();
    // A time that was typed rather than dragged stays exact on the day scale and coarser ones.
    if (JXTaskInfo::s_isSetTime && minor <= gantt::Day)
        return t;
    bool corrected = false;
    if (t < m->chartStart) {
        // The chart is extended back to the day of t, which keeps the offset below from being
        // negative. This changes the model, not just the result.
        m->chartStart = GanttChartModel::dayStartOf(t);
        corrected = true;
    }
    qint64 s = qint64(t) - m->chartStart;
    if (minor <= gantt::Day) {
        const qint64 rest = s % 86400;
        // Rounds to the nearest half day from the chart start: 05:00 goes to 00:00, 10:00 to 12:00
        // and 20:00 to the next midnight.
        s = s / 86400 * 86400 + (rest < 21600 ? 0 : rest < 64800 ? 43200 : 86400);
    } else {
        s = qint64(JXTaskInfo::secsDayTransHour(doc, t)) - m->chartStart;
        if (minor == gantt::Hour) {
            if (!JXTaskInfo::s_isSetTime) {
                const qint64 rest = s % 3600;
                // Rounds to the nearest half hour: 10:10 gives 10:00, 10:20 gives 10:30 and 10:50
                // gives 11:00.
                s = s / 3600 * 3600 + (rest < 900 ? 0 : rest < 2700 ? 1800 : 3600);
            }
        } else {
            s = s / 60 * 60 + (s % 60 >= 30 ? 60 : 0);
        }
    }
    qint64 result = qint64(m->chartStart) + s;
    if (corrected && finish > start) {
        const qint64 len = qint64(finish) - start;
        const int offBefore = JXTaskInfo::totalDayOff(doc, start, finish - 1);
        const int offAfter = JXTaskInfo::totalDayOff(doc, uint(result), uint(result + len - 1));
        // Makes up for a different number of days off in the new place. If the old span held two
        // and the new one holds none, the result moves two days later. The finish is exclusive,
        // hence the minus 1 when counting.
        result += qint64(offBefore - offAfter) * 86400;
    }
    return uint(qBound<qint64>(0, result, 0xFFFFFFFFll));
}

// The time under chart x: snapped, or on the Hour and Minute scales the
// working-hour clock time; 0 for none.
uint GanttTaskRow::droppedTime(double x, bool snap)
{
    const uint t = model->timeOfX(x);
    if (!t)
        return 0;
    if (snap)
        return snapTime(t);
    return model->minorUnit() > gantt::Day ? JXTaskInfo::secsDayTransHour(model->document(), t) : t;
}

void GanttTaskRow::moveStart(double x, GanttTaskRow* origin, bool snap)
{
    GanttChartModel* m = model;
    JXDocument* doc = m->document();
    if (!doc || !topic)
        return;
    const bool hours = m->minorUnit() > gantt::Day;
    uint t = droppedTime(x, snap);
    if (!t)
        return;
    // On the hour scales the dropped time is a working-hour clock time; start is kept in day time,
    // so it is converted before the two are compared.
    const uint asStart = hours ? JXTaskInfo::secsHourTransDay(doc, t) : t;
    if (asStart == start)
        return;
    t = asStart;
    if (milestone) {
        const uint barStart = m->milestoneBarStart(this);
        if (t == barStart)
            return;
        // A milestone's bar need not begin at its start, so the distance between them is added to
        // the drop: start 1000, bar 900 and drop 950 give 1050.
        t = uint(qMax<qint64>(0, qint64(t) + qint64(start) - qint64(barStart)));
    }
    // The task can't start before a predecessor has finished, so t rises to the latest of their
    // finishes.
    for (uint id : predecessorIds) {
        GanttTaskRow* g = m->rowByTopicId(id);
        if (!g || t >= g->finish)
            continue;
        if (!snap && origin && m->isAncestor(origin, g))
            continue;
        t = g->finish;
    }
    // An ancestor that has predecessors of its own also holds the task back, to that ancestor's
    // start.
    for (GanttTaskRow* p : m->ancestorsOf(this))
        if (!p->predecessorIds.isEmpty() && t < p->start)
            t = p->start;

    const uint s = m->workdayStart(t);
    const bool workdays = JXTaskInfo::isHaveWorkDay(doc);
    // The last second of a bar of the old length placed at s; the finish itself is one second
    // later.
    const uint h0 = uint(qMax<qint64>(0, qint64(s) + qint64(finish) - qint64(start) - 1));
    uint h = h0;
    bool moved = false;
    // Goes forward to a working day, at most seven steps, and not at all when the document has no
    // working days.
    for (int i = 0; workdays && i < 7 && !m->isWorkingDay(h); ++i) {
        h = GanttChartModel::addDays(h, 1);
        moved = true;
    }
    // The working days the new span has beyond the old one. Three before and two now give -1,
    // which puts the finish one day later below.
    double l = JXTaskInfo::totalWorkDays(doc, s, h + 1, durationUnit)
        - JXTaskInfo::totalWorkDays(doc, start, finish, durationUnit);
    if (moved && l > 0)
        l += m->daysOffAround(h0);
    uint n = uint(qMax<qint64>(1, qint64(double(h) + 1 - l * 86400)) - 1);
    for (int i = 0; workdays && i < 7 && !m->isWorkingDay(n); ++i)
        n = GanttChartModel::addDays(n, -1);
    // Back from the last second to the exclusive finish.
    const uint f = n + 1;
    setStart(s, true);
    setFinish(f, true);
    setDurationSecs(JXTaskInfo::durationSecs(doc, s, f, topic->taskInfo().durationUnit));
    m->placeBar(this);
    m->relayoutAfterMove();
}

void GanttTaskRow::moveTask(double x, bool withUndo)
{
    GanttChartModel* m = model;
    JXDocument* doc = m->document();
    if (!doc || !topic)
        return;
    GanttBatch batch(m);
    // Kept because moveStart overwrites start, and the ancestors are updated from the old value.
    const uint old = start;
    const bool change = m->startWouldChange(this, int(x), false) || JXTaskInfo::s_isSetTime;
    if (change) {
        // The undo step is taken before the move, so that it holds the old times.
        if (withUndo)
            m->pushTaskUndo();
        moveStart(x, nullptr, true);
    }
    for (uint id : successorIds)
        m->pushSuccessor(this, m->rowByTopicId(id));
    if (change)
        m->updateAncestors(this, old);
    if (!summary)
        return;
    // For a summary, a descendant linked to a task outside the group gets its ancestors
    // recomputed, since that link may have stopped it from moving with the others.
    for (uint id : taskDescendants) {
        GanttTaskRow* c = m->rowByTopicId(id);
        if (!c)
            continue;
        bool outside = false;
        for (uint p : c->predecessorIds)
            outside = outside || !taskDescendants.contains(p);
        if (!outside)
            continue;
        for (GanttTaskRow* a : m->ancestorsOf(c))
            m->recomputeSummary(a, true);
    }
}

void GanttTaskRow::resizeFinish(double x, bool snap)
{
    GanttChartModel* m = model;
    JXDocument* doc = m->document();
    if (!doc || !topic)
        return;
    GanttBatch batch(m);
    const int minor = m->minorUnit();
    const bool hours = minor > gantt::Day;
    const uint t = droppedTime(x, snap);
    if (!t)
        return;
    const uint c = hours ? JXTaskInfo::secsHourTransDay(doc, t) : t;
    uint f = GanttChartModel::clampSpan(start, t);
    // A drop at or before the start leaves a shortest bar instead of a negative one: half an hour
    // on the Hour scale, one minute on the Minute scale.
    if (c <= start) {
        if (minor <= gantt::Day)
            f = durationUnit >= gantt::Day ? start + 43200 : JXTaskInfo::secsDayTransHour(doc, start) + 60;
        else if (minor == gantt::Hour)
            f = JXTaskInfo::secsDayTransHour(doc, start) + 1800;
        else
            f = JXTaskInfo::secsDayTransHour(doc, start) + 60;
    } else if (snap && c == finish) {
        // The finish snapped back to where it was, so nothing is written or laid out again.
        return;
    }
    if (hours)
        f = JXTaskInfo::secsHourTransDay(doc, f);
    const uint newFinish = m->workdayFinish(f);
    setFinish(newFinish, true);
    // Read after setFinish so that the duration is worked out from the record as it now stands.
    const JXTaskInfo info = topic->taskInfo();
    setDurationSecs(JXTaskInfo::durationSecs(doc, info.start, newFinish, info.durationUnit));
    rightX = m->xOfTime(newFinish);
    width = rightX - leftX;
    // Successors are pushed before the ancestors are recomputed, so the summaries take in the
    // pushed tasks.
    for (uint id : successorIds)
        m->pushSuccessor(this, m->rowByTopicId(id));
    for (GanttTaskRow* a : m->ancestorsOf(this))
        m->recomputeSummary(a, true);
    m->relayoutAfterMove();
}

// Puts a milestone at t with the working time of its old span. Start and finish are stored, but
// durationSecs is left alone.
void GanttTaskRow::anchorMilestone(uint t)
{
    if (!milestone)
        return;
    GanttChartModel* m = model;
    JXDocument* doc = m->document();
    const qint64 len = qint64(finish) - qint64(start);
    const uint s = m->workdayStart(t);
    uint f = m->nextWorkdayFinish(uint(qMax<qint64>(0, s + len)));
    const double l = JXTaskInfo::totalWorkDays(doc, s, f, durationUnit) - JXTaskInfo::totalWorkDays(doc, start, finish, durationUnit);
    const uint lastSecond = uint(qMax<qint64>(0, s + len - 1));
    int back = int(l);
    if (!m->isWorkingDay(lastSecond) && l > 0)
        back = m->daysOffAround(lastSecond) + int(l);
    // Takes the surplus working days off the finish, plus the days off around the end if it fell
    // on one. A fraction is cut: a surplus of 1.5 moves it back one day.
    f = GanttChartModel::addDays(f, -back);
    setStart(s, true);
    setFinish(f, true);
}
