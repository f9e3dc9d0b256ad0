// "Gantt Chart Options": unit lists, working-day times and what OK stores.
#include <QtTest>

#include <QGroupBox>
#include <QMainWindow>
#include <QTimeEdit>

#include "AppFrame.h"
#include "AppWindow.h"
#include "GanttCommands.h"
#include "ActionManager.h"
#include "CustomCheckBox.h"
#include "CustomComboBox.h"
#include "CustomDateTimeEdit.h"
#include "GanttGraphicsView.h"
#include "GanttOptionWidget.h"
#include "JXDocument.h"
#include "JXMMShape.h"
#include "JXPage.h"
#include "MdiView.h"
#include "TestConfigDir.h"
#include "task_fixture.h"

namespace {

// Members are built in the order they stand and destroyed in reverse: the config directory comes
// before the window that is made after it, and frame, view, document and main topic are each taken
// from the member above. Moving a line up would read a member that does not exist yet.
struct OptionsFixture
{
    TestConfigDir configDir;
    std::unique_ptr<QMainWindow> mainWindow = makeMainWindow();
    QMainWindow& window = *mainWindow;
    AppFrame& frame = *AppFrame::of(mainWindow.get());
    MdiView& view = *frame.mdiView();
    JXDocument* doc = view.newDocument(QString());
    JXMMShape* root = view.page()->centerTopic(true);

    OptionsFixture()
    {
        // The ribbon and side panels follow the canvas.
        QVERIFY(frame.actionStateView() == &view);
        // Making the document and its main topic may leave steps and a modified flag. Both are
        // reset, so undo counts and isModified() in a test show what the dialog did.
        doc->actionManager()->clear();
        doc->setModified(false);
    }
    // Adds a task under the main topic that ends at the midnight after its last day: two days from
    // Monday 4 January give a finish of Wednesday 00:00. The days are calendar days, so a span
    // across a weekend is not stretched.
    JXMMShape* task(const QDate& start, int days)
    {
        JXMMShape* t = root->addSubTopic(nullptr, false, false);
        JXTaskInfo info;
        info.isTask = true;
        info.start = at(start);
        info.finish = at(start.addDays(days));
        info.duration = JXTaskInfo::durationSecs(doc, info.start, info.finish, 4);
        t->setTaskInfo(info);
        return t;
    }
};

} // namespace

class TestTaskOptions : public QObject
{
    Q_OBJECT

private slots:
    void minorUnitsFollowMajor_data()
    {
        // Units are numbered from 0, Year, to 6, Minute. Week (3) offers the units after it, 4 to
        // 6, and Hour (5) only Minute, while Year also offers itself.
        QTest::addColumn<int>("major");
        QTest::addColumn<QStringList>("minors");
        QTest::newRow("year") << 0 << QStringList{"Year", "Quarter", "Month", "Week", "Day", "Hour", "Minute"};
        QTest::newRow("week") << 3 << QStringList{"Day", "Hour", "Minute"};
        QTest::newRow("hour") << 5 << QStringList{"Minute"};
    }
    void minorUnitsFollowMajor()
    {
        QFETCH(int, major);
        OptionsFixture f;
        GanttOptionWidget dialog(f.frame.commands<GanttCommands>()->ganttGraphicsView(), &f.window);
        dialog.majorBox(major);
        QStringList shown;
        for (int i = 0; i < dialog.minorUnitBox()->count(); ++i)
            shown << dialog.minorUnitBox()->itemText(i);
        QTEST(shown, "minors");
        // Only another major unit counts as set by the user.
        QCOMPARE(f.doc->gantt.unitsSetByUser, major != f.doc->gantt.majorUnit);
    }

    void workingTimes_data()
    {
        // Times snap to whole hours and the day stays at least an hour long. A start of 8:40
        // becomes 9:00, which meets the finish, so that moves to 10:00. QTime has no 24:00, so
        // 23:59:59 stands for the day's end: a 23:40 finish goes there instead of down to 23:00,
        // and a 23:45 start goes back to 23:00.
        QTest::addColumn<bool>("editStart");
        QTest::addColumn<QTime>("start");
        QTest::addColumn<QTime>("finish");
        QTest::addColumn<QTime>("newStart");
        QTest::addColumn<QTime>("newFinish");
        QTest::newRow("start rounds up, pushes finish") << true << QTime(8, 40) << QTime(9, 0) << QTime(9, 0) << QTime(10, 0);
        QTest::newRow("late start") << true << QTime(23, 45) << QTime(17, 0) << QTime(23, 0) << QTime(23, 59, 59);
        QTest::newRow("finish at least one") << false << QTime(0, 0) << QTime(0, 10) << QTime(0, 0) << QTime(1, 0);
        QTest::newRow("finish rounds down") << false << QTime(8, 0) << QTime(17, 29) << QTime(8, 0) << QTime(17, 0);
        QTest::newRow("finish at day end") << false << QTime(8, 0) << QTime(23, 40) << QTime(8, 0) << QTime(23, 59, 59);
    }
    void workingTimes()
    {
        // Both functions change the two times in place through the pointers, so the fetched values
        // are input and result at once.
        QFETCH(bool, editStart);
        QFETCH(QTime, start);
        QFETCH(QTime, finish);
        if (editStart)
            GanttOptionWidget::roundStartTime(&start, &finish);
        else
            GanttOptionWidget::roundFinishTime(&start, &finish);
        QTEST(start, "newStart");
        QTEST(finish, "newFinish");
    }

    void workingDaysRescheduleAsOneStep()
    {
        OptionsFixture f;
        const QDate monday(2027, 1, 4);
        JXMMShape* a = f.task(monday, 2);
        JXMMShape* b = f.task(monday.addDays(2), 1);
        const JXTaskInfo before = a->taskInfo();
        GanttOptionWidget dialog(f.frame.commands<GanttCommands>()->ganttGraphicsView(), &f.window);
        // Task a holds Monday and Tuesday, b Wednesday. With Monday off, a keeps two working days
        // and becomes Tuesday and Wednesday, ending Thursday 00:00. No link joins them, so b stays
        // where it is although a now overlaps it.
        dialog.workdayBoxes().at(0)->setChecked(false);   // Monday off
        dialog.accepted();
        QCOMPARE(a->taskInfo().start, at(monday.addDays(1)));
        QCOMPARE(a->taskInfo().finish, at(monday.addDays(3)));
        QCOMPARE(b->taskInfo().start, at(monday.addDays(2)));
        // The moved tasks and the changed working days share one step, so a single undo must bring
        // back both.
        QCOMPARE(f.doc->actionManager()->undoCount(), 1);
        QVERIFY(f.doc->isModified());
        f.doc->actionManager()->undo();
        QCOMPARE(a->taskInfo(), before);
        QVERIFY(f.doc->gantt.workdays[0]);
    }

    void unitsAloneMakeNoStep()
    {
        OptionsFixture f;
        f.task(QDate(2027, 1, 4), 2);
        const uint projectStart = f.doc->gantt.projectStart;
        GanttOptionWidget dialog(f.frame.commands<GanttCommands>()->ganttGraphicsView(), &f.window);
        // Major unit 2 is Month; the minor unit moves along to 3, Week. Units are stored outside
        // the undo history, yet they still mark the document as modified.
        dialog.majorBox(2);
        dialog.accepted();
        QCOMPARE(f.doc->gantt.majorUnit, 2);
        QCOMPARE(f.doc->gantt.getMinorUnit(), 3);
        QCOMPARE(f.doc->actionManager()->undoCount(), 0);
        QVERIFY(f.doc->isModified());
        // The date editors do not overwrite the document's project dates.
        QCOMPARE(f.doc->gantt.projectStart, projectStart);
    }

    void dateControlsFollowSelection_data()
    {
        QTest::addColumn<int>("selected");   // 0 main idea, 1 topic without task, 2 task
        QTest::addColumn<bool>("group");
        QTest::addColumn<bool>("dates");
        QTest::newRow("main idea") << 0 << false << false;
        QTest::newRow("no task") << 1 << true << false;
        QTest::newRow("task") << 2 << true << true;
    }
    void dateControlsFollowSelection()
    {
        QFETCH(int, selected);
        OptionsFixture f;
        JXMMShape* t = f.root;
        if (selected == 1)
            t = f.root->addSubTopic(nullptr, false, false);
        else if (selected == 2)
            t = f.task(QDate(2027, 1, 4), 2);
        // The selection is made before the dialog is built, because nothing here reloads the
        // dialog later.
        f.view.selectObject(t, false);
        GanttOptionWidget dialog(f.frame.commands<GanttCommands>()->ganttGraphicsView(), &f.window);
        dialog.show();
        QTEST(dialog.dateGroup()->isEnabled(), "group");
        // isEnabledTo() looks only at the widgets between the editor and the dialog, so the state
        // of the dialog itself has no say. For a topic without a task the group is on while its
        // date editors are off.
        QTEST(dialog.startDateEditor()->isEnabledTo(&dialog), "dates");
        if (selected == 2)
            QCOMPARE(dialog.startDateEditor()->date(), QDate(2027, 1, 4));
        dialog.hide();
    }

    // The finish editor shows the task's last day, whether the task ends at the
    // working day's end or at midnight after it.
    void finishDateIsTheLastDay_data()
    {
        QTest::addColumn<QDateTime>("finish");
        QTest::addColumn<QDate>("shown");
        QTest::newRow("working day's end") << QDateTime(QDate(2027, 12, 31), QTime(17, 0)) << QDate(2027, 12, 31);
        QTest::newRow("midnight after") << QDateTime(QDate(2028, 1, 1), QTime(0, 0)) << QDate(2027, 12, 31);
    }
    void finishDateIsTheLastDay()
    {
        QFETCH(QDateTime, finish);
        OptionsFixture f;
        JXMMShape* t = f.task(QDate(2027, 12, 29), 1);
        // Only start and finish are replaced. The duration remains that of one day, which would
        // end on the 29th, so a shown 31 December has to come from the stored finish.
        JXTaskInfo info = t->taskInfo();
        info.start = uint(QDateTime(QDate(2027, 12, 29), QTime(8, 0)).toSecsSinceEpoch());
        info.finish = uint(finish.toSecsSinceEpoch());
        t->setTaskInfo(info);
        f.view.selectObject(t, false);
        GanttOptionWidget dialog(f.frame.commands<GanttCommands>()->ganttGraphicsView(), &f.window);
        QCOMPARE(dialog.startDateEditor()->date(), QDate(2027, 12, 29));
        QTEST(dialog.finishDateEditor()->date(), "shown");
    }
};

QTEST_MAIN(TestTaskOptions)
#include "test_task_options.moc"
