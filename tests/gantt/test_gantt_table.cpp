// The task table beside the Gantt chart: its cells, edits, editors, and the
// duration cap and finish helpers the edits use.
#include <QAction>
#include <QCalendarWidget>
#include <QHeaderView>
#include <QScopeGuard>
#include <QScrollBar>
#include <QStyleOptionViewItem>
#include <QtTest>

#include "GanttCommands.h"
#include "ActionManager.h"
#include "DataFormat.h"
#include "CustomLineEdit.h"
#include "GtTreeWidget.h"
#include "JXMarkData.h"
#include "JXMarkGroup.h"
#include "JXMarkSheet.h"
#include "OfficeStyle.h"
#include "TaskDuration.h"
#include "gantt_fixture.h"

namespace {

struct TableFixture : GanttFixture
{
    // Fetched in the initializer, which works because the base fixture, and with it gantt, is
    // fully built before this member.
    GtTreeWidget* table = gantt.ganttTaskTable();
    // Switches refreshing on every time, so it works whatever an earlier test left in the global
    // flag. No window is needed: tests that only read or set cell texts call this and never
    // show().
    void refresh()
    {
        s_ganttRefreshEnabled = true;
        chart->refreshGantt();
    }
    // Looked up by topic id on each call instead of being kept, so a test gets the item that
    // belongs to the table's present content.
    GtTreeItem* item(const JXMMShape* t) const { return chart->findTreeItem(t->id()); }
    // Tests take the count before an edit and compare it afterwards, which shows both that the
    // edit was recorded and that it took a single step.
    int undoCount() const { return doc->actionManager()->undoCount(); }
    void show()
    {
        window.resize(1400, 900);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        gantt.createGanttChart();
        refresh();
    }
    // Presses the middle of a cell the way a user would. It scrolls sideways by itself but not up
    // or down, so a row far down has to be brought into view by the caller first.
    void press(const JXMMShape* t, int column)
    {
        table->horizontalScrollBar()->setValue(table->header()->sectionPosition(column));
        const QRect r = table->visualItemRect(item(t));
        // Worked out after the horizontal scroll, because columnViewportPosition() depends on it.
        const int x = table->columnViewportPosition(column) + table->columnWidth(column) / 2;
        QTest::mousePress(table->viewport(), Qt::LeftButton, {}, QPoint(x, r.center().y()));
        QTest::mouseRelease(table->viewport(), Qt::LeftButton, {}, QPoint(x, r.center().y()));
    }
};
} // namespace

// Two kinds of tests share the fixture. Some write cell texts without a window and check the task,
// its row, the cell and the undo count; the others show the window and use presses, editors and
// scroll bars. Slots ending in _data feed the slot of the same name.
class TestGanttTable : public QObject
{
    Q_OBJECT
private slots:
    void contents()
    {
        TableFixture f;
        JXMMShape* s = f.topic(f.root(), kMonday, 4);
        JXMMShape* a = f.topic(s, kMonday, 2);
        JXMMShape* b = f.topic(s, kMonday.addDays(2), 2);
        JXTaskInfo done = b->taskInfo();
        done.progress = 1;
        done.progressMark = 9;
        b->setTaskInfo(done);
        // The summary's own progress is set to 0.25, different from the mean of its children, so
        // that the checks can tell the two apart.
        JXTaskInfo own = s->taskInfo();
        own.progress = 0.25;
        s->setTaskInfo(own);
        f.refresh();
        f.refresh();

        QStringList labels;
        for (int c = 0; c < f.table->columnCount(); ++c)
            labels << f.table->model()->headerData(c, Qt::Horizontal).toString();
        QCOMPARE(labels, QStringList({"Task", "Start", "Finish", "Duration", "Progress", "Priority", "Resources"}));
        // Only the summary is a top row. The map's root has no row, and the two tasks are children
        // of the summary's item.
        QCOMPARE(f.table->model()->rowCount(), 1);
        QCOMPARE(f.item(s)->childCount(), 2);
        QCOMPARE(f.item(a)->text(GtTreeWidget::Progress), QStringLiteral("0%"));
        // The cell shows the mean of 0 and 1. The 0.25 stored in the summary's task stays as it
        // was, so the computed value lives in the row only.
        QCOMPARE(f.item(s)->text(GtTreeWidget::Progress), QStringLiteral("50%"));
        QCOMPARE(s->taskInfo().progress, 0.25);
        // The Start cell is the adjusted date in the current date format followed by hours and
        // minutes.
        QCOMPARE(f.item(a)->text(GtTreeWidget::Start),
                 JXTaskInfo::showDateTime(f.doc, f.row(a)->start, true)
                     .toString(GanttGraphicsView::currentDateFormat() + " hh:mm"));
        QVERIFY(f.item(a)->text(GtTreeWidget::Duration).endsWith(JXGanttSettings::getNameByMinorUnit(4, false)));
        // Column 0, the task name, is left out: the centring applies to the other six columns.
        for (int c = 1; c < 7; ++c)
            QCOMPARE(f.item(a)->textAlignment(c), int(Qt::AlignHCenter | Qt::AlignVCenter));
        // Two refreshes leave exactly one connection of the date signal.
        QVERIFY(QObject::disconnect(f.table, &GtTreeWidget::dateChange, f.chart, &GanttGraphicsView::gtDateTimeChaged));
        QVERIFY(!QObject::disconnect(f.table, &GtTreeWidget::dateChange, f.chart, &GanttGraphicsView::gtDateTimeChaged));
    }

    void durationEdit_data()
    {
        QTest::addColumn<int>("unit");
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("stored");
        QTest::addColumn<bool>("milestone");
        QTest::newRow("zero makes a milestone") << 4 << "0" << 0.0 << true;
        // Minutes are whole numbers and round up, so 2.2 is stored as 3, while the same text in
        // days stays 2.2.
        QTest::newRow("minutes round up") << 6 << "2.2" << 3.0 << false;
        QTest::newRow("days keep the fraction") << 4 << "2.2" << 2.2 << false;
        QTest::newRow("percent sign ignored") << 4 << "3%" << 3.0 << false;
        // Text that cannot be read counts as 0 and has the same effect as a typed 0: the task
        // becomes a milestone.
        QTest::newRow("not a number reads 0") << 4 << "abc" << 0.0 << true;
    }
    void durationEdit()
    {
        QFETCH(int, unit);
        QFETCH(QString, text);
        QFETCH(double, stored);
        QFETCH(bool, milestone);
        TableFixture f;
        JXMMShape* t = f.topic(f.root(), kMonday, 2);
        JXTaskInfo info = t->taskInfo();
        info.start = at(kMonday, 8);
        info.durationUnit = unit;
        t->setTaskInfo(info);
        f.refresh();
        const int undo = f.undoCount();
        // Setting the item's text sets off the whole edit: the text is read, the task and its row
        // are changed, and the cell is written again in its final form.
        f.item(t)->setText(GtTreeWidget::Duration, text);
        const JXTaskInfo after = t->taskInfo();
        QCOMPARE(after.milestone, milestone);
        QCOMPARE(f.row(t)->milestone, milestone);
        // A milestone keeps a length of one second instead of none, so its finish still comes
        // after its start.
        if (milestone)
            QCOMPARE(after.finish, after.start + 1);
        if (!milestone) {
            const QDateTime start = QDateTime::fromSecsSinceEpoch(after.start);
            // The finish passes through the chart's x, exact to the minute.
            const uint expected = uint(TaskDuration::calcFinishDateTime(f.doc, &after, start, stored).toSecsSinceEpoch()) + 1;
            QVERIFY2(qAbs(qint64(after.finish) - qint64(expected)) < 60, qPrintable(QString::number(after.finish)));
        }
        // The cell keeps the number as read.
        QCOMPARE(f.item(t)->text(GtTreeWidget::Duration),
                 DataFormat::formatNumber(stored, 3, 1, 1) + JXGanttSettings::getNameByMinorUnit(unit, false));
        QCOMPARE(f.undoCount(), undo + 1);
    }

    void progressEdit_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("progress");
        QTest::addColumn<int>("mark");
        QTest::addColumn<QString>("shown");
        // a typed value takes the nearest progress step, the one the panel and the mark show
        QTest::newRow("plain") << "45" << 0.5 << 5 << "50%";
        QTest::newRow("with percent") << "45%" << 0.5 << 5 << "50%";
        QTest::newRow("below the half way") << "40" << 0.375 << 4 << "37.5%";
        QTest::newRow("a step") << "12.5" << 0.125 << 2 << "12.5%";
        // Values over 100 are cut to 100 percent, the last step, with mark 9.
        QTest::newRow("above 100") << "150" << 1.0 << 9 << "100%";
        // An emptied cell is not the same as a typed 0 percent: mark 0 means no progress mark at
        // all, and the cell stays blank.
        QTest::newRow("emptied") << "" << 0.0 << 0 << "";
    }
    void progressEdit()
    {
        QFETCH(QString, text);
        QFETCH(double, progress);
        QFETCH(int, mark);
        TableFixture f;
        JXMMShape* t = f.topic(f.root(), kMonday, 2);
        // The topic is selected first, since insertMark() is given no topic to work on.
        f.view.selectObject(t, false);
        f.view.insertMark("progress", JXMarkSheet::getInstance().groupAt(1)->markAt(2)->name, false);
        JXTaskInfo info = t->taskInfo();
        // The task is made to agree with the mark just inserted: the third mark stands for step 2,
        // a quarter. Task and mark start out consistent, and undo has to bring back both.
        info.progress = 0.25;
        info.progressMark = 3;
        t->setTaskInfo(info);
        f.refresh();
        const int undo = f.undoCount();
        const QString quarter = JXMarkSheet::getInstance().groupAt(1)->markAt(2)->name;
        f.item(t)->setText(GtTreeWidget::Progress, text);
        QCOMPARE(t->taskInfo().progress, progress);
        QCOMPARE(t->taskInfo().progressMark, mark);
        QCOMPARE(f.row(t)->progress, progress);
        QTEST(f.item(t)->text(GtTreeWidget::Progress), "shown");
        // The old mark has to go when another step is typed. None of the data rows leads to mark
        // 3, so here the quarter mark must be gone each time.
        QCOMPARE(t->findMark("progress", quarter) != nullptr, mark == 3);
        // The mark and the typed value are one undo step.
        QCOMPARE(f.undoCount(), undo + 1);
        // Kept before the undo, so that the redo can be compared with the complete task info and
        // not just the progress.
        const JXTaskInfo edited = t->taskInfo();
        QVERIFY(f.doc->actionManager()->undo());
        QCOMPARE(t->taskInfo(), info);
        QVERIFY(t->findMark("progress", quarter));
        QVERIFY(f.doc->actionManager()->redo());
        QCOMPARE(t->taskInfo(), edited);
        QCOMPARE(t->findMark("progress", quarter) != nullptr, mark == 3);
    }

    void indexOfPercent_data()
    {
        QTest::addColumn<double>("fraction");
        QTest::addColumn<int>("index");
        QTest::newRow("exact") << 0.125 << 1;
        // The steps are 0.125 apart, so 0.0625 is just half way between 0 and 1 and goes up, while
        // 0.06 stays at 0.
        QTest::newRow("half way goes up") << 0.0625 << 1;
        QTest::newRow("below half way") << 0.06 << 0;
        QTest::newRow("full") << 1.0 << 8;
        // A fraction over 1 gives index 0, not the last step. Callers have to cut the value to 1
        // first, as the Progress cell does with a typed 150.
        QTest::newRow("above the last") << 1.2 << 0;
    }
    void indexOfPercent()
    {
        QFETCH(double, fraction);
        QFETCH(int, index);
        // The expected indexes hold only for a progress group of nine marks, 0 to 8 eighths.
        QCOMPARE(JXMarkSheet::getInstance().groupAt(1)->count(), 9);
        QCOMPARE(GtTreeWidget::indexOfPercent(fraction), index);
    }

    void limitDuration_data()
    {
        QTest::addColumn<int>("unit");
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("capped");
        // The rows run through the unit numbers used all over these tests: 0 is the year, 4 the
        // workday, 5 the hour and 6 the minute.
        QTest::newRow("year") << 0 << 60.0 << 50.0;
        QTest::newRow("quarter") << 1 << 300.0 << 266.0;
        QTest::newRow("month") << 2 << 900.0 << 800.0;
        QTest::newRow("week stays") << 3 << 3428.5 << 3428.5;
        // The limit and the value it caps to differ: 3428.5 is still accepted although it is above
        // 3428, and only a value over the limit drops to the whole number.
        QTest::newRow("week capped to whole") << 3 << 3428.6 << 3428.0;
        QTest::newRow("workday") << 4 << 20000.0 << 17144.0;
        QTest::newRow("workday at the limit") << 4 << 17144.0 << 17144.0;
        // A working day has 9 hours here, so the hour cap is the workday cap times 9, 154296. The
        // minute cap is 60 times that, 9257760.
        QTest::newRow("hour") << 5 << 1e9 << 9.0 * 17144;
        QTest::newRow("minute") << 6 << 1e12 << 9.0 * 1028640;
        // A unit outside the known ones has no cap and the value comes back unchanged.
        QTest::newRow("unknown unit") << 9 << 1e12 << 1e12;
    }
    void limitDuration()
    {
        QFETCH(int, unit);
        QFETCH(double, value);
        QFETCH(double, capped);
        TableFixture f;
        // Without a document the result is 0 whatever the unit, even for the unknown one.
        QCOMPARE(TaskDuration::limitDuration(nullptr, unit, value), 0.0);
        QCOMPARE(TaskDuration::limitDuration(f.doc, unit, value), capped);
    }

    // No working hours: hour and minute durations are refused instead of dividing by zero.
    void noWorkingHours()
    {
        TableFixture f;
        // Start and finish of the day are equal, so the working day has length zero and hours
        // cannot be turned into days.
        f.doc->gantt.dayStart = 23 * 3600;
        f.doc->gantt.dayFinish = 23 * 3600;
        JXTaskInfo task;
        task.isTask = true;
        task.durationUnit = 5;
        const QDateTime start(kMonday, QTime(8, 0));
        QCOMPARE(TaskDuration::limitDuration(f.doc, 5, 10), 0.0);
        // With the duration refused, the finish is simply the start.
        QCOMPARE(TaskDuration::calcFinishDateTime(f.doc, &task, start, 10), start);
        // The Duration cell of an hour task changes nothing then.
        JXMMShape* t = f.topic(f.root(), kMonday, 2);
        JXTaskInfo info = t->taskInfo();
        info.durationUnit = 5;
        t->setTaskInfo(info);
        f.refresh();
        const int undo = f.undoCount();
        f.item(t)->setText(GtTreeWidget::Duration, QStringLiteral("10"));
        // The whole task info is compared, not just the finish, so a stray change to the milestone
        // flag or the unit would show as well.
        QCOMPARE(t->taskInfo(), info);
        QCOMPARE(f.undoCount(), undo);
    }

    void calcFinish_data()
    {
        QTest::addColumn<int>("unit");
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<double>("value");
        QTest::addColumn<QDateTime>("finish");
        // The half day is half of 24 hours and not of the working hours, which is why the result
        // is noon on Tuesday.
        QTest::newRow("1.5 workdays") << 4 << QDateTime(kMonday, QTime(0, 0)) << 1.5
                                      << QDateTime(kMonday.addDays(1), QTime(12, 0));
        // With 9 working hours a day, 18 hours make 2 whole days, and the time of day is kept:
        // Monday 8:00 leads to Wednesday 8:00.
        QTest::newRow("hours, whole days") << 5 << QDateTime(kMonday, QTime(8, 0)) << 18.0
                                           << QDateTime(kMonday.addDays(2), QTime(8, 0));
        QTest::newRow("workday 0") << 4 << QDateTime(kMonday, QTime(8, 0)) << 0.0
                                   << QDateTime(kMonday, QTime(8, 0));
        // The last working day, not the weekend after it.
        QTest::newRow("5 workdays end on Friday") << 4 << QDateTime(kMonday, QTime(0, 0)) << 5.0
                                                  << QDateTime(kMonday.addDays(4), QTime(0, 0));
        // The sixth working day is the Monday after the weekend, so the result jumps from day 4 to
        // day 7 without landing on Saturday or Sunday.
        QTest::newRow("6 workdays end on Monday") << 4 << QDateTime(kMonday, QTime(0, 0)) << 6.0
                                                  << QDateTime(kMonday.addDays(7), QTime(0, 0));
    }
    void calcFinish()
    {
        QFETCH(int, unit);
        QFETCH(QDateTime, start);
        QFETCH(double, value);
        QFETCH(QDateTime, finish);
        TableFixture f;
        JXTaskInfo task;
        task.isTask = true;
        task.durationUnit = unit;
        task.start = uint(start.toSecsSinceEpoch());
        // A finish one day after the start is filled in for every row. The expected results do not
        // follow it; they depend on start, unit and value.
        task.finish = task.start + 86400;
        // Without a document there are no working days to count, and the start comes back
        // unchanged.
        QCOMPARE(TaskDuration::calcFinishDateTime(nullptr, &task, start, value), start);
        QCOMPARE(TaskDuration::calcFinishDateTime(f.doc, &task, start, value), finish);
    }

    // With no working day at all a workday duration returns instead of hanging.
    void noWorkingDay()
    {
        TableFixture f;
        // The loop variable is a reference, so the document's own flags are cleared.
        for (bool& d : f.doc->gantt.workdays)
            d = false;
        JXTaskInfo task;
        task.isTask = true;
        task.durationUnit = 4;
        const QDateTime start(kMonday, QTime(0, 0));
        // The count falls back to calendar days: 3 workdays from Monday end on Thursday at the
        // same time.
        QCOMPARE(TaskDuration::calcFinishDateTime(f.doc, &task, start, 3), start.addDays(3));
    }

    void editorsOfSummary_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<bool>("editable");
        QTest::addColumn<bool>("dateEditor");
        // Of a summary only the name is typed in place. Its start opens the date editor, while
        // finish, duration and progress accept no input, progress being the mean of the children.
        QTest::newRow("task") << 0 << true << false;
        QTest::newRow("start") << 1 << false << true;
        QTest::newRow("finish") << 2 << false << false;
        QTest::newRow("duration") << 3 << false << false;
        QTest::newRow("progress") << 4 << false << false;
    }
    void editorsOfSummary()
    {
        QFETCH(int, column);
        QFETCH(bool, editable);
        QFETCH(bool, dateEditor);
        TableFixture f;
        JXMMShape* s = f.topic(f.root(), kMonday, 4);
        f.topic(s, kMonday, 2);
        f.show();
        f.press(s, column);
        // The editable flag belongs to the whole item, not to a column, and the press sets it for
        // the column that was hit. It therefore has to be read after the press.
        QCOMPARE(bool(f.item(s)->flags() & Qt::ItemIsEditable), editable);
        QCOMPARE(f.table->dateEditor()->isVisible(), dateEditor);
        QCOMPARE(f.table->currentTopicId(), qint64(s->id()));
    }

    // The date editor, made on its first use, takes the skin's calendar colours then and after.
    void dateEditorCalendarFollowsTheSkin()
    {
        TableFixture f;
        JXMMShape* t = f.topic(f.root(), kMonday, 2);
        // The skin flag is static and this class has no cleanup slot, so the guard puts it back
        // even when a check leaves the test early.
        const auto restore = qScopeGuard([] { Qtitan::OfficeStyle::s_isOffice2013Dark = false; });
        Qtitan::OfficeStyle::s_isOffice2013Dark = true;
        // Applied while the date editor does not exist yet. The later press creates it, and it
        // must come up in the dark colours all the same.
        f.table->applyThemeStyle(QString());
        f.show();
        f.press(t, GtTreeWidget::Start);
        QCalendarWidget* calendar = f.table->dateEditor()->calendarWidget();
        QVERIFY(calendar);
        QVERIFY2(calendar->styleSheet().contains("rgb(53, 55, 56)"), qPrintable(calendar->styleSheet()));
        Qtitan::OfficeStyle::s_isOffice2013Dark = false;
        // Now the editor exists, and the same calendar object has to be restyled by this call.
        f.table->applyThemeStyle(QString());
        QVERIFY2(calendar->styleSheet().contains("rgb(255, 255, 255)"), qPrintable(calendar->styleSheet()));
    }

    void priorityNone()
    {
        TableFixture f;
        JXMMShape* t = f.topic(f.root(), kMonday, 2);
        f.show();
        f.press(t, GtTreeWidget::Priority);
        QVERIFY(f.table->priorityBox()->isVisible());
        QCOMPARE(f.table->priorityBox()->itemText(0), QStringLiteral("None"));
        // "None" takes index 0 of the box, so the entries are one ahead of the marks: index 2 is
        // the group's second mark, markAt(1), and priority 2.
        const QString second = JXMarkSheet::getInstance().groupAt(0)->markAt(1)->name;
        const int undo = f.undoCount();
        f.table->priorityBox()->setCurrentIndex(2);
        // Setting the index from code does not emit activated(), which Qt sends only for a choice
        // by the user, so the test emits it.
        emit f.table->priorityBox()->activated(2);
        QCOMPARE(t->taskInfo().priority, 2);
        QVERIFY(t->findMark("priority", second));
        QVERIFY(!f.item(t)->icon(GtTreeWidget::Priority).isNull());
        QCOMPARE(f.undoCount(), undo + 1);
        // The box still stands at index 2 here. The choice must be taken from the signal's
        // argument and not from the current index.
        emit f.table->priorityBox()->activated(0);
        QCOMPARE(t->taskInfo().priority, 0);
        QVERIFY(!t->findMark("priority", second));
        QVERIFY(f.item(t)->icon(GtTreeWidget::Priority).isNull());
        QCOMPARE(f.undoCount(), undo + 2);
        // Each choice undoes as one step, mark and task together.
        QVERIFY(f.doc->actionManager()->undo());
        QCOMPARE(t->taskInfo().priority, 2);
        QVERIFY(t->findMark("priority", second));
        QVERIFY(f.doc->actionManager()->undo());
        QCOMPARE(t->taskInfo().priority, 0);
        QVERIFY(!t->findMark("priority", second));
        // Two undos have taken back the two choices, so the count is where it was before the first
        // one.
        QCOMPARE(f.undoCount(), undo);
    }

    void resources()
    {
        TableFixture f;
        JXMMShape* t = f.topic(f.root(), kMonday, 2);
        f.show();
        f.view.selectObject(t, false);
        f.press(t, GtTreeWidget::Resources);
        CustomLineEdit* edit = f.table->resourcesEditor();
        QVERIFY(edit->isVisible());
        // The mark sheet is a single shared instance, so the name is made from the clock. It
        // cannot be among the resource marks yet, and finding it later shows that the edit added
        // it.
        const QString fresh = QStringLiteral("Resource %1").arg(QDateTime::currentMSecsSinceEpoch());
        const int undo = f.undoCount();
        edit->setText(fresh + "; Bob");
        // Called directly in place of the editor's own signal, after the text has been set.
        f.table->resourcesEditFinished();
        QCOMPARE(t->taskInfo().resources, fresh + "; Bob");
        QCOMPARE(f.undoCount(), undo + 1);
        JXMarkGroup* group = JXMarkSheet::getInstance().groupByName("resource");
        // A name the group does not know becomes a new mark in it, besides being stored in the
        // task.
        QVERIFY(group && group->markByDisplayName(fresh));
        QCOMPARE(f.item(t)->text(GtTreeWidget::Resources), fresh + "; Bob");
        // The same names in another order record nothing.
        f.press(t, GtTreeWidget::Resources);
        edit->setText("Bob; " + fresh);
        f.table->resourcesEditFinished();
        QCOMPARE(f.undoCount(), undo + 1);
        // The task takes over the new order although the undo count stays the same, since the set
        // of names has not changed.
        QCOMPARE(t->taskInfo().resources, "Bob; " + fresh);
    }

    // Keys typed into the date editor step its date even where the window
    // has a shortcut on them; a date picked from its calendar applies.
    void dateEditorKeysAndCalendar()
    {
        TableFixture f;
        JXMMShape* t = f.topic(f.root(), kMonday, 2);
        f.topic(f.root(), kMonday, 1);
        f.show();
        int shortcuts = 0;
        QAction up(&f.window);
        up.setShortcut(Qt::Key_Up);
        // The action sits on the window with the same key the editor uses for stepping, and the
        // counter shows which of the two got the key.
        f.window.addAction(&up);
        connect(&up, &QAction::triggered, this, [&shortcuts] { ++shortcuts; });
        QApplication::setActiveWindow(&f.window);
        // Shortcuts and keyboard focus work only in the active window, and activation arrives some
        // time after the request.
        QTRY_VERIFY(f.window.isActiveWindow());
        // The window's layout settles first: a canvas resize gives the canvas the focus.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
        f.press(t, GtTreeWidget::Start);
        DateTimeEdit* editor = f.table->dateEditor();
        QVERIFY(editor->isVisible());
        QTRY_VERIFY(editor->hasFocus());
        // Up changes the section the cursor is in. With the day chosen, one key press moves Monday
        // to Tuesday, which is checked below.
        editor->setCurrentSection(QDateTimeEdit::DaySection);
        // Sent to the window and not to the editor, so the key takes the way of a real one, where
        // the shortcut on the window could catch it before the widget with the focus.
        QTest::keyClick(f.window.windowHandle(), Qt::Key_Up);
        QCOMPARE(shortcuts, 0);
        QVERIFY(editor->isVisible());
        QCOMPARE(f.table->currentTopicId(), qint64(t->id()));
        QCOMPARE(QDateTime::fromSecsSinceEpoch(t->taskInfo().start).date(), kMonday.addDays(1));

        // The calendar takes the focus from the editor, which stays for the pick.
        QFocusEvent intoPopup(QEvent::FocusOut, Qt::PopupFocusReason);
        QApplication::sendEvent(editor, &intoPopup);
        QVERIFY(editor->isVisible());
        // The pick is simulated through the calendar's signal. It replaces the date reached with
        // the key: Tuesday becomes Thursday.
        emit editor->calendarWidget()->clicked(kMonday.addDays(3));
        QCOMPARE(QDateTime::fromSecsSinceEpoch(t->taskInfo().start).date(), kMonday.addDays(3));
        // Any other focus loss closes it.
        QFocusEvent away(QEvent::FocusOut, Qt::MouseFocusReason);
        QApplication::sendEvent(editor, &away);
        QVERIFY(!editor->isVisible());
    }

    // Start and Finish show their whole text at the width they come with,
    // and keep a width the user gave them.
    void dateColumnsFitTheirText_data()
    {
        QTest::addColumn<QString>("format");
        QTest::newRow("numeric") << "yyyy-MM-dd";
        QTest::newRow("names") << "dddd,MMMM dd,yyyy";
    }
    void dateColumnsFitTheirText()
    {
        QFETCH(QString, format);
        // The list of formats is searched just below, so it has to be loaded before.
        if (!DataFormat::s_isLoaded)
            DataFormat::init();
        const int index = DataFormat::s_dateFormats.indexOf(format);
        QVERIFY(index >= 0);
        // The default format is a static setting. The guard takes its old value in the capture,
        // before the assignment that follows, and puts it back on every way out.
        const auto restore = qScopeGuard([defaultIndex = DataFormat::s_defDateFmt] {
            DataFormat::s_defDateFmt = defaultIndex;
        });
        // Chosen before the fixture is built and shown, because the first widths have to suit this
        // format.
        DataFormat::s_defDateFmt = index;
        TableFixture f;
        // The 23rd of September 2026 is a Wednesday, so the format with names gives one of the
        // longest texts in English: "Wednesday,September 23,2026".
        JXMMShape* t = f.topic(f.root(), QDate(2026, 9, 23), 2);
        f.show();
        // The text room the table's style gives the cell.
        for (int column : {int(GtTreeWidget::Start), int(GtTreeWidget::Finish)}) {
            const QModelIndex index = f.table->indexOf(f.item(t), column);
            // The option is filled in by hand as for drawing the cell. Without HasDisplay and the
            // text the style would have no text area to report.
            QStyleOptionViewItem option;
            option.initFrom(f.table->viewport());
            option.widget = f.table;
            option.font = f.table->font();
            option.index = index;
            option.text = index.data().toString();
            option.features = QStyleOptionViewItem::HasDisplay;
            option.displayAlignment = Qt::Alignment(GtTreeWidget::Centred);
            option.rect = f.table->visualRect(index);
            // The style draws the text inside that room less a margin on each side, eliding what is wider.
            const int margin = f.table->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, f.table) + 1;
            // The margin counts on both sides: with a style metric of 2 it is 3, and the room is 6
            // pixels less than the style's text area.
            const int room =
                f.table->style()->subElementRect(QStyle::SE_ItemViewItemText, &option, f.table).width() - 2 * margin;
            const qreal text = QFontMetricsF(option.font).horizontalAdvance(option.text);
            QVERIFY2(text <= room, qPrintable(QStringLiteral("%1: %2 > %3").arg(option.text).arg(text).arg(room)));
        }
        // Set as if the user had dragged the column. The refresh after it fills the table again
        // and must not fit the column to its text once more.
        f.table->setColumnWidth(GtTreeWidget::Finish, 90);
        f.refresh();
        QCOMPARE(f.table->columnWidth(GtTreeWidget::Finish), 90);
    }

    void scrollingFollows()
    {
        TableFixture f;
        for (int i = 0; i < 60; ++i)
            f.topic(f.root(), kMonday.addDays(i % 5), 1);
        f.show();
        f.table->dateEditor()->show();
        // The table lays its rows out on its next event round.
        QTRY_VERIFY(f.table->verticalScrollBar()->maximum() > 96);
        f.table->verticalScrollBar()->setValue(64);
        QCOMPARE(f.chart->verticalScrollBar()->value(), 64);
        QCOMPARE(f.chart->vScroll(), 64);
        // The editor lies over one row and would be left at the wrong place by the scroll, so
        // scrolling hides it.
        QVERIFY(!f.table->dateEditor()->isVisible());
        // The other direction: the chart is moved and the table follows to the same value.
        f.chart->verticalScrollBar()->setValue(96);
        QCOMPARE(f.table->verticalScrollBar()->value(), 96);
    }

    // Of many rows only those in view get their cells; scrolled down, the
    // rows then in view get theirs and the chart paints their bars.
    void rowsMadeAsTheyComeIntoView()
    {
        TableFixture f;
        QVector<JXMMShape*> tasks;
        for (int i = 0; i < 400; ++i)
            tasks << f.topic(f.root(), kMonday.addDays(i % 5), 1);
        f.show();
        // All 400 rows of 32 pixels have to count in the scroll range, although most have no cells
        // yet. The 64 allows two rows of slack.
        QTRY_VERIFY(f.table->verticalScrollBar()->maximum() > 400 * 32 - f.table->viewport()->height() - 64);
        f.table->viewport()->repaint();
        GanttTableModel* rows = f.table->tableModel();
        QCOMPARE(rows->rowCount(), 400);
        // Two rows are added for those cut off at the top and bottom: a viewport 800 high gives
        // 800 / 32 + 2 = 27.
        const int inView = f.table->viewport()->height() / 32 + 2;
        QVERIFY2(rows->madeItems().size() <= inView, qPrintable(QString::number(rows->madeItems().size())));
        JXMMShape* last = tasks.last();
        // Asks for an item already made, without making one, which is why the fixture's item() is
        // not used here.
        QVERIFY(!rows->madeItem(last->id()));

        f.table->verticalScrollBar()->setValue(f.table->verticalScrollBar()->maximum());
        QCOMPARE(f.chart->vScroll(), f.chart->verticalScrollBar()->value());
        f.table->viewport()->repaint();
        QVERIFY(rows->madeItem(last->id()));
        // Items of the first view may still be there next to those of the new one, so twice the
        // number is allowed, far below 400.
        QVERIFY(rows->madeItems().size() <= 2 * inView);
        const QRect r = f.table->visualItemRect(f.item(last));
        QVERIFY(r.top() >= 0 && r.center().y() < f.table->viewport()->height());
        QCOMPARE(f.table->indexAt(QPoint(4, r.top() + 4)).data().toString(), last->plainText());
        QCOMPARE(f.item(last)->text(GtTreeWidget::Start), GtTreeWidget::dateText(f.doc, f.row(last)->start, true));

        // The chart draws the last row's bar where the table shows its row.
        const GanttTaskRow* row = f.row(last);
        // Brings the bar's left end 10 pixels into view. The x below is computed after this, since
        // it subtracts the scroll position.
        f.chart->horizontalScrollBar()->setValue(int(row->leftX) - 10);
        const QImage chart = f.chart->viewport()->grab().toImage();
        const int y = int(row->topY - f.chart->vScroll() + 8);
        // Half way into the bar but at most 20 pixels from its left end, so a wide bar cannot push
        // the sample out of view.
        const int x = int(row->leftX + qMin(row->width / 2, 20.0)) - f.chart->hScroll();
        QVERIFY(chart.rect().contains(x, y));
        QCOMPARE(chart.pixelColor(x, y), QColor(130, 193, 255));
        const QPoint inTable = f.table->viewport()->mapTo(&f.window, QPoint(4, r.top() + 16));
        const QPoint inChart = f.chart->viewport()->mapTo(&f.window, QPoint(x, y));
        // Both points are mapped to the window, because table and chart have coordinates of their
        // own. The one in the table is the middle of its row, the one in the chart the middle of
        // the bar, and up to 8 pixels between them are accepted.
        QVERIFY2(qAbs(inTable.y() - inChart.y()) <= 8, qPrintable(QStringLiteral("%1 %2").arg(inTable.y()).arg(inChart.y())));
    }

    // A row far down edits like the first: a duration typed into its cell, a
    // date from the editor over its row.
    void editFarDown()
    {
        TableFixture f;
        QVector<JXMMShape*> tasks;
        for (int i = 0; i < 400; ++i)
            tasks << f.topic(f.root(), kMonday, 1);
        f.show();
        QTRY_VERIFY(f.table->verticalScrollBar()->maximum() > 0);
        JXMMShape* t = tasks.at(390);
        // The tasks are all alike, so this is the finish of each of them before any edit.
        const uint before = t->taskInfo().finish;
        // What the cell's editor writes back, on the first row and on one far down.
        QVERIFY(f.table->model()->setData(f.table->indexOf(f.item(tasks.first()), GtTreeWidget::Duration), "3"));
        // The chart is scrolled and the table follows. This also brings the row into view for the
        // press further down.
        f.chart->verticalScrollBar()->setValue(int(f.row(t)->topY - 200));
        const int undo = f.undoCount();
        QVERIFY(f.table->model()->setData(f.table->indexOf(f.item(t), GtTreeWidget::Duration), "3"));
        QCOMPARE(f.undoCount(), undo + 1);
        QVERIFY(t->taskInfo().finish > before);
        // The same text on equal tasks must give the same finish, wherever the row is.
        QCOMPARE(t->taskInfo().finish, tasks.first()->taskInfo().finish);
        QCOMPARE(f.row(t)->finish, t->taskInfo().finish);
        QCOMPARE(f.item(t)->text(GtTreeWidget::Finish), GtTreeWidget::dateText(f.doc, t->taskInfo().finish, false));
        // The neighbour just above keeps its finish, which would fail if the edit reached the
        // wrong row.
        QCOMPARE(tasks.at(389)->taskInfo().finish, before);

        f.press(t, GtTreeWidget::Start);
        DateTimeEdit* editor = f.table->dateEditor();
        QVERIFY(editor->isVisible());
        QCOMPARE(f.table->currentTopicId(), qint64(t->id()));
        const QRect r = f.table->visualItemRect(f.item(t));
        // The editor's geometry is relative to the table and the cell's rectangle to its viewport,
        // so the rectangle is mapped before the two are compared.
        QVERIFY2(qAbs(editor->geometry().center().y() - f.table->viewport()->mapTo(f.table, r.center()).y()) <= 8,
                 qPrintable(QStringLiteral("%1 %2").arg(editor->geometry().center().y()).arg(r.center().y())));
        // Only the date moves, one week on, and the time is kept. Setting it applies at once, with
        // no closing of the editor, and adds the second undo step.
        editor->setDateTime(QDateTime(kMonday.addDays(7), editor->time()));
        QCOMPARE(QDateTime::fromSecsSinceEpoch(t->taskInfo().start).date(), kMonday.addDays(7));
        QCOMPARE(f.item(t)->text(GtTreeWidget::Start), GtTreeWidget::dateText(f.doc, t->taskInfo().start, true));
        QCOMPARE(f.undoCount(), undo + 2);
    }

    // Selection follows both ways for rows far down: a press in the table
    // selects the topic, a topic selected on the map scrolls to its row.
    void selectionFollowsAfterScrolling()
    {
        TableFixture f;
        QVector<JXMMShape*> tasks;
        for (int i = 0; i < 400; ++i)
            tasks << f.topic(f.root(), kMonday.addDays(i % 5), 1);
        f.show();
        QTRY_VERIFY(f.table->verticalScrollBar()->maximum() > 0);
        JXMMShape* far = tasks.at(300);
        f.chart->verticalScrollBar()->setValue(int(f.row(far)->topY - 100));
        f.press(far, GtTreeWidget::Task);
        // One press has to move three things together: the active topic on the map, the table's
        // current item and the model's current row.
        QCOMPARE(f.view.activeMMShape(), far);
        QCOMPARE(f.table->currentItem(), f.item(far));
        QCOMPARE(f.model->currentRow(), f.row(far));

        JXMMShape* other = tasks.at(20);
        f.view.selectObject(other, true);
        // This call carries the map's selection over to chart and table, and it has to scroll as
        // well: row 20 is far above the rows in view.
        f.gantt.refreshGanttView(false);
        QCOMPARE(f.model->currentRow(), f.row(other));
        QCOMPARE(f.table->currentItem(), f.item(other));
        // The row pressed before must be deselected, not just lose its place as the current one.
        QCOMPARE(f.table->selectionModel()->selectedRows().size(), 1);
        QCOMPARE(f.table->verticalScrollBar()->value(), f.chart->vScroll());
        const QRect r = f.table->visualItemRect(f.item(other));
        QVERIFY(r.top() >= 0 && r.bottom() < f.table->viewport()->height());

        JXMMShape* last = tasks.last();
        f.view.selectObject(last, true);
        f.gantt.refreshGanttView(false);
        QCOMPARE(f.table->currentItem(), f.item(last));
        const double y = f.row(last)->topY - f.chart->vScroll();
        // The row has to lie below the header, which takes the top 40 pixels, and far enough up
        // for its bar to be seen.
        QVERIFY(y > 40 && y + 16 < f.chart->viewport()->height());
        const QRect lastRect = f.table->visualItemRect(f.item(last));
        QVERIFY(lastRect.top() >= 0 && lastRect.center().y() < f.table->viewport()->height());
    }

    // Summaries open or closed as their tasks say, also far down; closing one
    // in the table hides its rows in the chart and stays closed after a refill.
    void collapseFarDown()
    {
        TableFixture f;
        for (int i = 0; i < 300; ++i)
            f.topic(f.root(), kMonday, 1);
        JXMMShape* open = f.topic(f.root(), kMonday, 3);
        f.topic(open, kMonday, 1);
        f.topic(open, kMonday.addDays(1), 1);
        JXMMShape* closed = f.topic(f.root(), kMonday, 3);
        JXMMShape* hidden = f.topic(closed, kMonday, 1);
        JXTaskInfo info = closed->taskInfo();
        // Set before the table is first filled, so the item has to come up closed without any
        // action in the table.
        info.collapsed = true;
        closed->setTaskInfo(info);
        f.show();
        QTRY_VERIFY(f.table->verticalScrollBar()->maximum() > 0);
        QVERIFY(f.item(open)->isExpanded());
        QVERIFY(!f.item(closed)->isExpanded());
        // 300 single tasks, the open summary with its 2 children and the closed summary make 304;
        // the hidden child is not counted.
        QCOMPARE(f.model->visibleRows, 304);
        QVERIFY(!f.row(hidden)->isVisible());
        // At the end of the list, where the child would stand if its summary were open. An empty
        // rectangle then means hidden and not scrolled away.
        f.chart->verticalScrollBar()->setValue(f.chart->verticalScrollBar()->maximum());
        QVERIFY(f.table->visualItemRect(f.item(hidden)).isEmpty());

        f.item(open)->setExpanded(false);
        QCOMPARE(f.model->visibleRows, 302);
        // The state is written to the task, and the refresh below relies on that when it fills the
        // table again.
        QVERIFY(open->taskInfo().collapsed);
        // One row height for the top plus 32 for each visible row: 32 + 32 * 302 = 9696. The scene
        // shrinks with the rows.
        QCOMPARE(f.chart->sceneRect().height(), 32.0 + 32 * 302);
        f.refresh();
        QVERIFY(!f.item(open)->isExpanded());
        QCOMPARE(f.model->visibleRows, 302);
        f.item(closed)->setExpanded(true);
        QVERIFY(f.row(hidden)->isVisible());
        QVERIFY(!closed->taskInfo().collapsed);
        // Only the child of the summary just opened comes back, 302 + 1, as the other summary
        // stays closed.
        QCOMPARE(f.model->visibleRows, 303);
    }
};

// As the class is declared in a .cpp, the moc output must be included below it for the signals and
// slots to link.
QTEST_MAIN(TestGanttTable)
#include "test_gantt_table.moc"
