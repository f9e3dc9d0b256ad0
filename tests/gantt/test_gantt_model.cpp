// Gantt rows, time scale, snapping, links and task moves.
#include <QtTest>

#include "GanttCommands.h"
#include "ActionManager.h"
#include "DataFormat.h"
#include "ModalResponder.h"
#include "UnitUtil.h"
#include "gantt_fixture.h"

// Checks the chart's data model without mouse input: which topics get rows, how time maps to
// pixels, which links are accepted and how moves spread to other tasks. A test builds a topic
// tree, calls rebuild() to lay out the rows and then works on rows found by topic id. Edits go
// through the model or a row and are checked in both the row and the topic's stored task info,
// often with the undo count. Task info written directly to a topic reaches the rows only with the
// next rebuild(). Finish times are exclusive: a task whose last day is Friday ends on Saturday at
// 0:00.
class TestGanttModel : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        // These flags are static and outlive a test; autoScaleSteps(), for one, ends with the
        // first of them false.
        s_ganttFirstAutoScale = true;
        JXTaskInfo::s_isSetTime = false;
    }

    // Rows in the depth-first table order; a task below a topic without a
    // task counts only the ancestors that have rows.
    void rowsFollowTheTree()
    {
        GanttFixture f;
        JXMMShape* a = f.topic(f.root(), kMonday, 5);
        // Has no task and so no row, yet it stands between two tasks in the topic tree.
        JXMMShape* plain = f.topic(a);
        JXMMShape* b = f.topic(plain, kMonday, 2);
        JXMMShape* c = f.topic(b, kMonday, 1);
        JXMMShape* d = f.topic(a, kMonday.addDays(2), 1);
        JXMMShape* e = f.topic(f.root(), kMonday, 1);
        f.rebuild();
        QVector<uint> order;
        for (const GanttTaskRow* r : f.model->rows())
            order << r->topicId;
        QCOMPARE(order, QVector<uint>({a->id(), b->id(), c->id(), d->id(), e->id()}));
        // The search for a parent skips the topic without a task, so this row hangs directly under
        // the first task at depth 1 and its own child gets depth 2, not 3.
        QCOMPARE(f.row(b)->ganttParentId, a->id());
        QCOMPARE(f.row(b)->depth, 1);
        QCOMPARE(f.row(c)->depth, 2);
        QCOMPARE(f.row(e)->depth, 0);
        QVERIFY(f.row(a)->summary && f.row(b)->summary && !f.row(c)->summary);
        // Child ids skip the plain topic in the same way: its task counts as a direct child of the
        // summary above.
        QCOMPARE(f.row(a)->taskChildIds(), QVector<uint>({b->id(), d->id()}));
        QCOMPARE(f.row(a)->lastTaskChildId, d->id());
    }

    void pageWithoutTasksHasNoRows()
    {
        GanttFixture f;
        // No start date is given, so the topic gets no task.
        f.topic(f.root());
        f.rebuild();
        QVERIFY(f.model->rows().isEmpty());
        QCOMPARE(f.model->visibleRows, 0);
    }

    // A collapsed summary hides every task below it, also below collapsed
    // ones; expanding it shows only what it hid itself.
    void collapseHidesDescendants()
    {
        GanttFixture f;
        JXMMShape* top = f.topic(f.root(), kMonday, 5);
        JXMMShape* mid = f.topic(top, kMonday, 3);
        JXMMShape* leaf = f.topic(mid, kMonday, 1);
        f.rebuild();
        // The inner summary is collapsed first, so its leaf is already hidden when the outer one
        // closes. hiddenBy names the summary that hid a row, and 0 means visible.
        f.model->setCollapsed(mid->id(), true);
        f.model->setCollapsed(top->id(), true);
        QCOMPARE(f.row(mid)->hiddenBy, top->id());
        // The leaf keeps the inner summary's id. Were it overwritten by the outer one, expanding
        // the outer summary would wrongly reveal the leaf.
        QCOMPARE(f.row(leaf)->hiddenBy, mid->id());
        QCOMPARE(f.model->visibleRows, 1);
        QVERIFY(top->taskInfo().collapsed);
        f.model->setCollapsed(top->id(), false);
        QCOMPARE(f.row(mid)->hiddenBy, 0u);
        QCOMPARE(f.row(leaf)->hiddenBy, mid->id());
        // The stored flags survive the next rebuild.
        f.rebuild();
        QCOMPARE(f.row(leaf)->hiddenBy, mid->id());
        // The two summaries are visible and only the leaf stays hidden.
        QCOMPARE(f.model->visibleRows, 2);
    }

    void refreshFlagAndDateFormats_data()
    {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("formats");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("box");
        QTest::newRow("refresh on") << true << true << 1 << QString();
        QTest::newRow("refresh off") << false << true << 0 << QString();
        // Without date formats the refresh stops with a message box and makes no rows. An empty
        // box column means that no dialog may appear.
        QTest::newRow("no date formats") << true << false << 0
                                         << QStringLiteral("Ramiflow|DataFormat的xml文件没读取到，需添加对应文件。");
    }
    void refreshFlagAndDateFormats()
    {
        QFETCH(bool, enabled);
        QFETCH(bool, formats);
        QFETCH(int, rows);
        QFETCH(QString, box);
        GanttFixture f;
        f.topic(f.root(), kMonday, 2);
        // The list and the refresh flag are static. Both are restored before the comparisons,
        // because a failing comparison returns at once and would leave them changed for later
        // tests.
        const QStringList saved = DataFormat::s_dateFormats;
        if (!formats)
            DataFormat::s_dateFormats.clear();
        s_ganttRefreshEnabled = enabled;
        ModalResponder responder;
        // An answer is queued only where a box is expected.
        if (!box.isEmpty())
            responder.answer(QMessageBox::Ok);
        f.chart->refreshGantt();
        DataFormat::s_dateFormats = saved;
        s_ganttRefreshEnabled = true;
        QCOMPARE(f.model->rows().size(), rows);
        // All boxes seen are joined, so a second one would fail the row as well.
        QCOMPARE(responder.seen().join(QLatin1Char('\n')), box);
    }

    // ---- time scale

    void autoUnitByDays_data()
    {
        QTest::addColumn<int>("days");
        QTest::addColumn<int>("unit");
        // The pairs pin both sides of a limit: Day up to 69 days, Week from 70 to 303, Month from
        // 304, Year from 3201. Spans of 1096 and 3200 days both give Quarter.
        QTest::newRow("69 days") << 69 << int(gantt::Day);
        QTest::newRow("70 days") << 70 << int(gantt::Week);
        QTest::newRow("303 days") << 303 << int(gantt::Week);
        QTest::newRow("304 days") << 304 << int(gantt::Month);
        QTest::newRow("1096 days") << 1096 << int(gantt::Quarter);
        QTest::newRow("3200 days") << 3200 << int(gantt::Quarter);
        QTest::newRow("3201 days") << 3201 << int(gantt::Year);
    }
    void autoUnitByDays()
    {
        QFETCH(int, days);
        QFETCH(int, unit);
        QCOMPARE(GanttChartModel::autoMinorUnit(days), unit);
    }

    // With the area shown and major Year: the unit for the span, then 100 ->
    // 60 -> 20 % and a coarser unit while the chart is wider than 1300 px.
    void autoScaleSteps_data()
    {
        QTest::addColumn<int>("days");
        QTest::addColumn<int>("minor");
        QTest::addColumn<int>("percent");
        QTest::newRow("5 days fit at 100") << 5 << int(gantt::Day) << 100;
        QTest::newRow("12 days at 60") << 12 << int(gantt::Day) << 60;
        QTest::newRow("20 days at 20") << 20 << int(gantt::Day) << 20;
        // 3660 days lie beyond the 3200-day limit, so Year is chosen at once.
        QTest::newRow("ten years") << 3660 << int(gantt::Year) << 100;
    }
    void autoScaleSteps()
    {
        QFETCH(int, days);
        QFETCH(int, minor);
        QFETCH(int, percent);
        GanttFixture f;
        // Begins at Week, a unit that no row expects, so the result must have been chosen by the
        // automatic scale.
        f.setScale(gantt::Year, gantt::Week, 100);
        f.topic(f.root(), kMonday, days);
        // Used instead of rebuild(), which leaves the automatic scale out because the area stays
        // hidden.
        f.gantt.createGanttChart();
        QVERIFY(f.gantt.isGanttShown());
        QCOMPARE(f.doc->getMinorUnit(), minor);
        QCOMPARE(f.doc->gantt.scalePercent, percent);
        // The first automatic scale is used up by this run; init() arms it again.
        QVERIFY(!s_ganttFirstAutoScale);
        // Year has no coarser unit to fall back on, so only there may the chart stay wider than
        // 1300 px.
        QVERIFY(f.model->chartWidth <= 1300 || minor == gantt::Year);
    }

    void chartSpan_data()
    {
        QTest::addColumn<int>("minor");
        QTest::addColumn<bool>("withTask");
        QTest::addColumn<int>("startDaysBefore");
        QTest::addColumn<int>("minSteps");
        // The chart begins one minor unit before the first task, or before today when there are no
        // tasks, and has at least 11 columns however short the tasks are.
        QTest::newRow("no tasks, Day") << int(gantt::Day) << false << 1 << 11;
        QTest::newRow("Monday task, Week") << int(gantt::Week) << true << 7 << 11;
        QTest::newRow("Monday task, Day") << int(gantt::Day) << true << 1 << 11;
    }
    void chartSpan()
    {
        QFETCH(int, minor);
        QFETCH(bool, withTask);
        QFETCH(int, startDaysBefore);
        QFETCH(int, minSteps);
        GanttFixture f;
        f.setScale(gantt::Year, minor, 100);
        if (withTask)
            f.topic(f.root(), kMonday, 3);
        f.rebuild();
        const QDate first = withTask ? kMonday : QDate::currentDate();
        QCOMPARE(f.model->chartStart, at(first.addDays(-startDaysBefore)));
        // boundaries is indexed by unit and holds one entry for each column, so its size gives the
        // chart width: 11 columns at 100 % are 1100 px at 96 dpi.
        const int steps = f.model->boundaries[minor].size();
        QVERIFY(steps >= minSteps);
        QCOMPARE(f.model->chartWidth, uint(steps * 100 * UnitUtil::dpiScale96()));
        // One step per 100 px, both ways.
        QCOMPARE(f.model->xOfTime(f.model->chartStart), 0.0);
        const uint second = f.model->boundaries[minor].at(1);
        QCOMPARE(qRound(f.model->xOfTime(second)), qRound(100 * UnitUtil::dpiScale96()));
        // timeOfX() has to undo xOfTime() exactly at a column edge, since drags turn pixels back
        // into times.
        QCOMPARE(f.model->timeOfX(100 * UnitUtil::dpiScale96()), second);
    }

    // Multi-year spans keep their x in range (no 32-bit overflow of the product).
    void longChartMapsLinearly()
    {
        GanttFixture f;
        f.setScale(gantt::Year, gantt::Day, 100);
        // The start is a Monday, so the chart begins on Sunday, 3 January 2010.
        f.topic(f.root(), QDate(2010, 1, 4), 20 * 365);
        f.rebuild();
        const uint mid = at(QDate(2020, 1, 6));
        const double x = f.model->xOfTime(mid);
        QVERIFY(x > 0 && x < f.model->chartWidth);
        // The date is 3655 days after the chart's start. That is 315,792,000 seconds, and
        // multiplied by 100 px it no longer fits in 32 bits, so a wrapped product would give a far
        // smaller column.
        QCOMPARE(qRound(x / (100 * UnitUtil::dpiScale96())), int(QDate(2010, 1, 3).daysTo(QDate(2020, 1, 6))));
    }

    void snapping_data()
    {
        QTest::addColumn<int>("minor");
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("snapped");
        // The grid is half a day on the Day scale, half an hour on the Hour scale and a whole
        // minute on the Minute scale. Times go to the nearest grid point and ties go up: 6:00 is
        // midway between 0:00 and 12:00 and becomes 12:00, while 5:59 falls back to 0:00.
        QTest::newRow("day 5:59") << int(gantt::Day) << (5 * 3600 + 59 * 60) << 0;
        QTest::newRow("day 6:00") << int(gantt::Day) << 6 * 3600 << 12 * 3600;
        QTest::newRow("day 17:59") << int(gantt::Day) << (17 * 3600 + 59 * 60) << 12 * 3600;
        QTest::newRow("day 18:00") << int(gantt::Day) << 18 * 3600 << 24 * 3600;
        QTest::newRow("hour 14:59") << int(gantt::Hour) << (14 * 60 + 59) << 0;
        QTest::newRow("hour 15:00") << int(gantt::Hour) << 15 * 60 << 1800;
        QTest::newRow("hour 45:00") << int(gantt::Hour) << 45 * 60 << 3600;
        QTest::newRow("minute 29 s") << int(gantt::Minute) << (10 * 60 + 29) << 10 * 60;
        QTest::newRow("minute 30 s") << int(gantt::Minute) << (10 * 60 + 30) << 11 * 60;
    }
    // Day scale: offsets into a day; Hour and Minute scales: offsets past
    // 10:00, a working hour (the time given as a whole-day time, the result a clock time).
    void snapping()
    {
        QFETCH(int, minor);
        QFETCH(int, offset);
        QFETCH(int, snapped);
        GanttFixture f;
        f.setScale(minor == gantt::Day ? gantt::Week : gantt::Day, minor, 100);
        JXMMShape* t = f.topic(f.root(), kMonday, 3);
        f.rebuild();
        const QDate day = kMonday.addDays(1);
        // The Day scale needs no conversion to working hours, so input and result are both
        // whole-day times.
        if (minor == gantt::Day) {
            QCOMPARE(f.row(t)->snapTime(at(day) + uint(offset)), at(day) + uint(snapped));
            return;
        }
        const uint clock = at(day, 10) + uint(offset);
        // On the finer scales snapTime() takes whole-day time but returns clock time. The input is
        // therefore converted and the expected value is not: on the Hour scale 10:15 goes in
        // converted and 10:30 comes out.
        const uint wholeDay = JXTaskInfo::secsHourTransDay(f.doc, clock);
        QCOMPARE(f.row(t)->snapTime(wholeDay), at(day, 10) + uint(snapped));
    }

    // ---- links

    void refusedLinks_data()
    {
        QTest::addColumn<QString>("pair");
        QTest::newRow("reverse of an existing link") << "B>A";
        QTest::newRow("task to its own summary") << "T>S";
        QTest::newRow("summary to its own task") << "S>T";
        // The second summary already links to the first task. A link from that task to the
        // summary's child would make the summary wait for its own successor, so the check must
        // also look at the target's ancestors.
        QTest::newRow("successor's summary already leads back") << "A>U";
        QTest::newRow("same task") << "A>A";
    }
    // Fixture: A -> B, summary S over T, summary V over U with V -> A.
    void refusedLinks()
    {
        QFETCH(QString, pair);
        GanttFixture f;
        JXMMShape* a = f.topic(f.root(), kMonday, 1);
        JXMMShape* b = f.topic(f.root(), kMonday.addDays(7), 1);
        JXMMShape* s = f.topic(f.root(), kMonday, 2);
        JXMMShape* t = f.topic(s, kMonday, 2);
        // Ends twelve days before the first Monday, well ahead of its successor's start, so the
        // rebuild keeps the link.
        JXMMShape* v = f.topic(f.root(), kMonday.addDays(-14), 2);
        JXMMShape* u = f.topic(v, kMonday.addDays(-14), 2);
        f.rebuild();
        QVERIFY(f.model->addLink(f.row(a), f.row(b)));
        JXTaskInfo vi = v->taskInfo();
        // Written directly to the topic, so it needs the rebuild below before the rows know the
        // link.
        vi.successors = {a->id()};
        v->setTaskInfo(vi);
        f.rebuild();
        const QHash<QChar, GanttTaskRow*> rows = {{'A', f.row(a)}, {'B', f.row(b)}, {'S', f.row(s)}, {'T', f.row(t)}, {'V', f.row(v)}, {'U', f.row(u)}};
        // Confirms that the fixture's link survived the rebuild; otherwise the row about the
        // summary leading back would test nothing.
        QCOMPARE(f.row(a)->predecessorIds, QVector<uint>({v->id()}));
        ActionManager* actions = f.doc->actionManager();
        const int undo = actions->undoCount();
        GanttTaskRow* from = rows.value(pair.at(0));
        GanttTaskRow* to = rows.value(pair.at(2));
        // The row's list and the topic's stored list are both compared with this copy, so a
        // refused link may change neither.
        const QVector<uint> before = from->successorIds;
        QVERIFY(!f.model->addLink(from, to));
        QCOMPARE(actions->undoCount(), undo);
        QCOMPARE(from->successorIds, before);
        QCOMPARE(f.model->rowByTopicId(from->topicId)->topic->taskInfo().successors, before);
    }

    // A link is one undo step; successors follow the table order.
    void linksFollowTableOrder()
    {
        GanttFixture f;
        JXMMShape* a = f.topic(f.root(), kMonday, 1);
        JXMMShape* b = f.topic(f.root(), kMonday.addDays(7), 1);
        JXMMShape* c = f.topic(f.root(), kMonday.addDays(7), 1);
        f.rebuild();
        const int undo = f.doc->actionManager()->undoCount();
        // The later row is linked first on purpose: insertion order would give the opposite of the
        // list expected below.
        QVERIFY(f.model->addLink(f.row(a), f.row(c)));
        QVERIFY(f.model->addLink(f.row(a), f.row(b)));
        QCOMPARE(f.doc->actionManager()->undoCount(), undo + 2);
        QCOMPARE(a->taskInfo().successors, QVector<uint>({b->id(), c->id()}));
        QCOMPARE(f.row(b)->predecessorIds, QVector<uint>({a->id()}));
        QVERIFY(!f.model->leadsTo(f.row(b), f.row(c)));
        f.doc->actionManager()->undo();
        // Undo takes back only the second link and leaves the first.
        QCOMPARE(a->taskInfo().successors, QVector<uint>({c->id()}));
    }

    void refreshDropsBadLinks_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("deleted successor") << "deleted";
        QTest::newRow("successor starts before the finish") << "early";
        QTest::newRow("link to itself") << "self";
    }
    void refreshDropsBadLinks()
    {
        QFETCH(QString, kind);
        GanttFixture f;
        JXMMShape* a = f.topic(f.root(), kMonday, 5);
        // Only the "early" row starts before the predecessor's finish on day 5. The other rows use
        // day 7, so their links can be dropped only for the reason under test.
        JXMMShape* b = f.topic(f.root(), kMonday.addDays(kind == QLatin1String("early") ? 2 : 7), 1);
        JXTaskInfo info = a->taskInfo();
        const uint target = kind == QLatin1String("deleted") ? 987654u : kind == QLatin1String("self") ? a->id() : b->id();
        info.successors = {target};
        a->setTaskInfo(info);
        const uint aStart = info.start;
        const uint bStart = b->taskInfo().start;
        f.rebuild();
        QVERIFY(a->taskInfo().successors.isEmpty());
        QVERIFY(f.row(a)->successorIds.isEmpty());
        QVERIFY(f.row(b)->predecessorIds.isEmpty());
        // A refresh removes a bad link and leaves the dates alone. This differs from adding a link
        // or moving a task, which push the successor later.
        QCOMPARE(a->taskInfo().start, aStart);
        QCOMPARE(b->taskInfo().start, bStart);
    }

    // A graph of many crossing links answers the cycle check at once.
    void cycleCheckOnWideGraph()
    {
        GanttFixture f;
        QVector<JXMMShape*> tasks;
        // One-day tasks a week apart keep each link's successor after its predecessor's finish, so
        // the rebuild drops none of them.
        for (int i = 0; i < 60; ++i)
            tasks << f.topic(f.root(), kMonday.addDays(7 * i), 1);
        for (int i = 0; i + 1 < tasks.size(); ++i) {
            JXTaskInfo info = tasks[i]->taskInfo();
            // Each task links to the next three, fewer near the end. The number of different paths
            // grows exponentially along the chain, so a search that follows each path anew would
            // not finish in reasonable time.
            for (int j = i + 1; j < qMin(i + 4, tasks.size()); ++j)
                info.successors << tasks[j]->id();
            tasks[i]->setTaskInfo(info);
        }
        f.rebuild();
        QVERIFY(!f.model->leadsTo(f.row(tasks.first()), f.row(tasks.last())));
        // The first task reaches the last one through the chain, so a link back would close a loop
        // and is refused.
        QVERIFY(!f.model->addLink(f.row(tasks.last()), f.row(tasks.first())));
    }

    // ---- moves (Saturday and Sunday off)

    void moveKeepsWorkingLength_data()
    {
        QTest::addColumn<QDate>("drop");
        QTest::addColumn<QDate>("start");
        QTest::addColumn<QDate>("lastWorkday");
        // Days are counted from the first Monday. From Friday, day 4, five working days are 4, 7,
        // 8, 9 and 10; a drop on Saturday, day 5, first slides to Monday, day 7, and ends on day
        // 11.
        QTest::newRow("to a Friday") << kMonday.addDays(4) << kMonday.addDays(4) << kMonday.addDays(10);
        QTest::newRow("to a Saturday") << kMonday.addDays(5) << kMonday.addDays(7) << kMonday.addDays(11);
        QTest::newRow("to a Wednesday") << kMonday.addDays(9) << kMonday.addDays(9) << kMonday.addDays(15);
    }
    // A task of 5 working days (Monday to Friday) dropped elsewhere.
    void moveKeepsWorkingLength()
    {
        QFETCH(QDate, drop);
        QFETCH(QDate, start);
        QFETCH(QDate, lastWorkday);
        GanttFixture f;
        f.setScale(gantt::Week, gantt::Day, 100);
        JXMMShape* t = f.topic(f.root(), kMonday, 5);
        f.rebuild();
        GanttTaskRow* r = f.row(t);
        const int undo = f.doc->actionManager()->undoCount();
        r->moveTask(f.model->xOfTime(at(drop)), true);
        QCOMPARE(f.doc->actionManager()->undoCount(), undo + 1);
        QCOMPARE(t->taskInfo().start, at(start));
        // The finish is midnight after the last working day, hence the added day.
        QCOMPARE(t->taskInfo().finish, at(lastWorkday.addDays(1)));
        QCOMPARE(JXTaskInfo::totalWorkDays(f.doc, r->start, r->finish, 4), 5.0);
    }

    // Moving a predecessor later pushes the chain; a successor already late enough stays.
    void movePushesSuccessors()
    {
        GanttFixture f;
        f.setScale(gantt::Week, gantt::Day, 100);
        JXMMShape* a = f.topic(f.root(), kMonday, 2);
        // Starts exactly at the first task's finish, so adding the link does not shift it yet.
        JXMMShape* b = f.topic(f.root(), kMonday.addDays(2), 2);
        JXMMShape* c = f.topic(f.root(), kMonday.addDays(7), 1);
        JXMMShape* late = f.topic(f.root(), kMonday.addDays(21), 1);
        f.rebuild();
        QVERIFY(f.model->addLink(f.row(a), f.row(b)));
        QVERIFY(f.model->addLink(f.row(b), f.row(c)));
        QVERIFY(f.model->addLink(f.row(a), f.row(late)));
        f.row(a)->moveTask(f.model->xOfTime(at(kMonday.addDays(7))), true);
        // Two days from day 7 end on day 9. The second task then runs from 9 to 11, which pushes
        // the third from day 7 to day 11, while the one on day 21 has room to spare.
        QCOMPARE(a->taskInfo().finish, at(kMonday.addDays(9)));
        QCOMPARE(b->taskInfo().start, at(kMonday.addDays(9)));
        QCOMPARE(b->taskInfo().finish, at(kMonday.addDays(11)));
        QCOMPARE(c->taskInfo().start, at(kMonday.addDays(11)));
        QCOMPARE(late->taskInfo().start, at(kMonday.addDays(21)));
        // A successor dragged before its predecessor's finish starts at that finish.
        f.row(b)->moveTask(f.model->xOfTime(at(kMonday.addDays(7))), true);
        QCOMPARE(b->taskInfo().start, at(kMonday.addDays(9)));
    }

    // A summary moved a week later takes its tasks along, each keeping its
    // working-day offset; the summary's ancestors follow.
    void moveSummaryShiftsChildren()
    {
        GanttFixture f;
        f.setScale(gantt::Week, gantt::Day, 100);
        JXMMShape* top = f.topic(f.root(), kMonday, 5);
        JXMMShape* s = f.topic(top, kMonday, 5);
        JXMMShape* c1 = f.topic(s, kMonday, 2);
        // Starts two working days into the summary. After the move to day 7 that offset puts it on
        // day 9, and its three days end on day 12.
        JXMMShape* c2 = f.topic(s, kMonday.addDays(2), 3);
        f.rebuild();
        QCOMPARE(f.row(s)->start, at(kMonday));
        f.row(s)->moveTask(f.model->xOfTime(at(kMonday.addDays(7))), true);
        QCOMPARE(c1->taskInfo().start, at(kMonday.addDays(7)));
        QCOMPARE(c1->taskInfo().finish, at(kMonday.addDays(9)));
        QCOMPARE(c2->taskInfo().start, at(kMonday.addDays(9)));
        QCOMPARE(c2->taskInfo().finish, at(kMonday.addDays(12)));
        // The outer summary was not moved itself; its dates follow from the tasks below it.
        QCOMPARE(top->taskInfo().start, at(kMonday.addDays(7)));
        QCOMPARE(top->taskInfo().finish, at(kMonday.addDays(12)));
    }

    void finishBeforeStart_data()
    {
        QTest::addColumn<int>("minor");
        QTest::addColumn<int>("length");
        // The shortest task equals one snapping step of the scale: half a day, half an hour or one
        // minute.
        QTest::newRow("Day scale: half a day") << int(gantt::Day) << 43200;
        QTest::newRow("Hour scale: half an hour") << int(gantt::Hour) << 1800;
        QTest::newRow("Minute scale: one minute") << int(gantt::Minute) << 60;
    }
    // A finish dragged before the start gives the shortest task of the scale
    // (Hour and Minute: in working-hour clock time).
    void finishBeforeStart()
    {
        QFETCH(int, minor);
        QFETCH(int, length);
        GanttFixture f;
        f.setScale(minor == gantt::Day ? gantt::Week : gantt::Day, minor, 100);
        // Begins on Tuesday, so that Monday's x is a finish before the start.
        JXMMShape* t = f.topic(f.root(), kMonday.addDays(1), 2);
        f.rebuild();
        GanttTaskRow* r = f.row(t);
        r->resizeFinish(f.model->xOfTime(at(kMonday)), true);
        const JXTaskInfo info = t->taskInfo();
        if (minor == gantt::Day) {
            QCOMPARE(int(info.finish - info.start), length);
        } else {
            // Stored times are whole-day times, so their plain difference is not working time.
            // Both ends are converted to clock time before subtracting.
            QCOMPARE(int(JXTaskInfo::secsDayTransHour(f.doc, info.finish) - JXTaskInfo::secsDayTransHour(f.doc, info.start)),
                     length);
        }
    }

    // A refresh moves a task off a day off onto the next working day, its
    // finish by the same amount (then onto a working day).
    void refreshNormalizesToWorkdays_data()
    {
        QTest::addColumn<QDate>("start");
        QTest::addColumn<int>("days");
        QTest::addColumn<QDate>("newStart");
        QTest::addColumn<QDate>("newFinish");
        // Saturday is day 5 and moves two days on to 7, and the finish goes from 8 to 10 with it.
        QTest::newRow("Saturday start") << kMonday.addDays(5) << 3 << kMonday.addDays(7) << kMonday.addDays(10);
        // Sunday, day 6, moves by one, which takes the finish from 12 to 13. The last day would
        // then be a Saturday, so it goes on to Monday, day 14, and the finish becomes 15.
        QTest::newRow("Sunday start, shifted finish on a Sunday") << kMonday.addDays(6) << 6 << kMonday.addDays(7)
                                                                  << kMonday.addDays(15);
        QTest::newRow("finish after a weekend") << kMonday.addDays(3) << 3 << kMonday.addDays(3) << kMonday.addDays(8);
        // The finish is Saturday at 0:00, which still belongs to Friday, so nothing moves.
        QTest::newRow("working week stays") << kMonday << 5 << kMonday << kMonday.addDays(5);
    }
    void refreshNormalizesToWorkdays()
    {
        QFETCH(QDate, start);
        QFETCH(int, days);
        QFETCH(QDate, newStart);
        QFETCH(QDate, newFinish);
        GanttFixture f;
        JXMMShape* t = f.topic(f.root(), start, days);
        f.rebuild();
        // Read from the topic and not from the row: the refresh writes the corrected dates back to
        // the document.
        QCOMPARE(t->taskInfo().start, at(newStart));
        QCOMPARE(t->taskInfo().finish, at(newFinish));
    }

    // No working hours on the Hour scale: no width, no mapping, nothing divides by zero.
    void noWorkingHours()
    {
        GanttFixture f;
        f.setScale(gantt::Day, gantt::Hour, 100);
        // The working day begins at 17:00 and ends at 9:00, which leaves no working hours and so
        // no columns on the Hour scale.
        f.doc->gantt.dayStart = 17 * 3600;
        f.doc->gantt.dayFinish = 9 * 3600;
        JXMMShape* t = f.topic(f.root(), kMonday, 2, false);
        JXMMShape* m = f.topic(f.root(), kMonday, 1, true);
        f.rebuild();
        QCOMPARE(f.model->chartWidth, 0u);
        QCOMPARE(f.model->timeOfX(50), 0u);
        QCOMPARE(f.row(m)->width, 0.0);
        const uint start = t->taskInfo().start;
        f.row(t)->moveTask(40, true);
        // With no mapping, every x gives time 0. The move must be ignored, or that 0 would be
        // stored as the task's start.
        QCOMPARE(t->taskInfo().start, start);
    }
};

QTEST_MAIN(TestGanttModel)
#include "test_gantt_model.moc"
