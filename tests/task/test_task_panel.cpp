// The "Task" side page: loading the selection, the schedule editors, marks,
// adding and removing task records, and the duration helpers.
#include <QMainWindow>
#include <QStackedWidget>
#include <QtTest>

#include "AppFrame.h"
#include "AppWindow.h"
#include "GanttCommands.h"
#include "ActionManager.h"
#include "CustomCheckBox.h"
#include "CustomComboBox.h"
#include "CustomDateTimeEdit.h"
#include "CustomDoubSpinBox.h"
#include "CustomLineEdit.h"
#include "GanttChartModel.h"
#include "GanttGraphicsView.h"
#include "GanttOptionWidget.h"
#include "GtTreeWidget.h"
#include "JXDocument.h"
#include "JXMMShape.h"
#include "JXMark.h"
#include "JXPage.h"
#include "JXView.h"
#include "DataFormat.h"
#include "DocumentCommands.h"
#include "MdiView.h"
#include "JXViewEvent.h"
#include "Menu.h"
#include "ModalResponder.h"
#include "TaskinFmtWidget.h"
#include "TestConfigDir.h"
#include "task_fixture.h"

namespace {

// Offsets from this day are easy to read: 0 to 4 are working days, 5 and 6 the weekend, 7 the next
// Monday.
const QDate kMonday(2027, 1, 4);

// A window with one document and the built task page, made anew by the tests that need it. The
// members depend on the ones above them and are initialised in that order, so the config directory
// has to stay first. The tests put topics in with topic() or floating(), load the page with
// select(), call the page's handlers and then count steps().
struct PanelFixture
{
    TestConfigDir configDir;
    std::unique_ptr<QMainWindow> mainWindow = makeMainWindow();
    QMainWindow& window = *mainWindow;
    AppFrame& frame = *AppFrame::of(mainWindow.get());
    MdiView& view = *frame.mdiView();
    JXDocument* doc = view.newDocument(QString());
    JXMMShape* root = view.page()->centerTopic(true);
    TaskinFmtWidget* panel = nullptr;

    PanelFixture()
    {
        // The ribbon and side panels follow the canvas.
        QVERIFY(frame.actionStateView() == &view);
        // The flag is a global and outlives a fixture, so each one sets it again instead of taking
        // over what the test before left.
        s_ganttRefreshEnabled = true;
        // The page is built on request, and the pointer is null when the build fails; tests that
        // depend on it from the start check it first.
        panel = frame.commands<GanttCommands>()->builtTaskPanel();
        doc->actionManager()->clear();
    }
    // Without days the result is a plain topic, with 0 days a task one second long, otherwise a
    // task ending at a midnight. The milestone flag is separate and has to be passed along with 0
    // days. The record is written straight to the topic, so no undo step comes from the set-up.
    JXMMShape* topic(JXMMShape* parent, int days = -1, bool milestone = false)
    {
        JXMMShape* t = parent->addSubTopic(nullptr, false, false);
        if (days >= 0) {
            JXTaskInfo info;
            info.isTask = true;
            info.milestone = milestone;
            info.start = at(kMonday);
            // A task of no length is stored with its finish one second after its start, the same
            // form the page writes for a duration of 0.
            info.finish = days ? at(kMonday.addDays(days)) : info.start + 1;
            info.duration = days ? JXTaskInfo::durationSecs(doc, info.start, info.finish, 4) : 0;
            t->setTaskInfo(info);
        }
        return t;
    }
    JXMMShape* floating()
    {
        // Inserting a floating topic goes through the view, so the undo history is emptied
        // afterwards. Call this before the edits to be counted, as it also drops their steps.
        JXMMShape* t = view.insertFloatingAt(QPointF(900, 900));
        doc->actionManager()->clear();
        return t;
    }
    void select(JXMMShape* t)
    {
        // Selecting on the canvas does not by itself load the topic into the page, so the page is
        // told to read the selection. Null clears the selection and loads the empty state.
        view.selectObject(t, false);
        panel->updateFromSelection(true);
    }
    int steps() const { return doc->actionManager()->undoCount(); }
    // Shows the window with its Gantt chart; null when the window did not show.
    GanttGraphicsView* showChart()
    {
        window.resize(1400, 900);
        window.show();
        // The Qt Test macros leave a function without a value, so they do not fit a helper that
        // returns a pointer. Null goes back instead, and the caller verifies it.
        if (!QTest::qWaitForWindowExposed(&window))
            return nullptr;
        frame.commands<GanttCommands>()->createGanttChart();
        return frame.commands<GanttCommands>()->ganttGraphicsView();
    }
};

// What the task table and the chart show: every cell with its tooltip and
// every bar, in table order.
QStringList shownTasks(GanttGraphicsView* chart)
{
    QStringList out;
    for (GtTreeItem* item : chart->treeItems()) {
        QString line = QString::number(item->topicId);
        // The two-argument arg() fills both places in one pass, so a percent sign in a cell, as in
        // the Progress column, is not taken for a place marker.
        for (int c = 0; c < 7; ++c)
            line += QStringLiteral("|%1~%2").arg(item->text(c), item->toolTip(c));
        // Priority is drawn as an icon, which has no text to compare. Only its presence is noted,
        // so a change from one priority to another would not show in this line.
        line += item->icon(GtTreeWidget::Priority).isNull() ? QStringLiteral("|-") : QStringLiteral("|icon");
        out << line;
    }
    const GanttChartModel* m = chart->model();
    // The bars' x positions depend on the chart's range and width, so these are compared as well.
    out << QStringLiteral("chart %1 %2 %3").arg(m->chartStart).arg(m->chartEnd).arg(m->chartWidth);
    for (const GanttTaskRow* r : m->rows()) {
        QStringList links;
        for (uint id : r->successorIds)
            links << QString::number(id);
        // Each arg() fills the lowest number still left, so the calls must stay in the order of
        // the numbers. A new field needs its marker and its arg() at the same place in the
        // sequence.
        out << QStringLiteral("row %1 %2-%3 %4 u%5 p%6/%7 pr%8 m%9 x%10-%11 y%12 ->%13")
                   .arg(r->topicId)
                   .arg(r->start)
                   .arg(r->finish)
                   .arg(r->durationSecs)
                   .arg(r->durationUnit)
                   .arg(r->progress)
                   .arg(r->progressMark)
                   .arg(r->priority)
                   .arg(r->milestone)
                   .arg(r->leftX)
                   .arg(r->rightX)
                   .arg(r->topY)
                   .arg(links.join(QLatin1Char(',')));
    }
    return out;
}

// The edits that editUpdatesItsRowsOnly() chooses from; a value here needs a case in its switch
// and a data row.
enum PanelEdit { EditDuration, EditMilestone, EditStart, EditFinish, EditUnit, EditPriority, EditProgress, EditResources };

} // namespace

// Lets the enum travel in a test data column, which stores its values as QVariant. The macro
// specialises a Qt template and therefore has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(PanelEdit)

class TestTaskPanel : public QObject
{
    Q_OBJECT

private slots:
    void buildsRowsAndUnits()
    {
        PanelFixture f;
        QVERIFY(f.panel && f.panel->isBuilt());
        QStringList labels;
        // The labels are collected at any depth, so the layout may change freely as long as the
        // texts stay.
        for (QLabel* l : f.panel->findChildren<QLabel*>())
            labels << l->text();
        for (const char* text : {"Task Information", "Resources:", "Priority:", "Progress:", "Start date:", "End date:",
                                 "Duration:", "Milestone:", "Setting Task"})
            QVERIFY2(labels.contains(QLatin1String(text)), text);
        QComboBox* units = f.panel->durationUnitBox();
        QCOMPARE(units->count(), 7);
        QCOMPARE(units->itemText(0), QStringLiteral("Year"));
        QCOMPARE(units->itemText(6), QStringLiteral("Minute"));
        // With no task loaded the unit box stands at 4, the workday unit that topic() also uses.
        QCOMPARE(units->currentIndex(), 4);
        QCOMPARE(f.frame.get<TaskinFmtWidget>(), f.panel);
    }

    void dateFormatFailures_data()
    {
        // An empty list stops the build and gives no page. A default index outside the list only
        // brings up a message, and the page is still built.
        QTest::addColumn<bool>("emptyList");
        QTest::addColumn<QString>("seen");
        QTest::addColumn<bool>("built");
        QTest::newRow("no formats") << true << QStringLiteral("Ramiflow|DataFormat的xml文件没读取到，需添加对应文件。")
                                    << false;
        QTest::newRow("default outside the list") << false << QStringLiteral("|Data format load failed") << true;
    }
    void dateFormatFailures()
    {
        QFETCH(bool, emptyList);
        // The formats are static and shared by the whole process. They are loaded first, so that
        // the copies saved below are real values and can be put back.
        if (!DataFormat::s_isLoaded)
            DataFormat::init();
        const QStringList formats = DataFormat::s_dateFormats;
        const int defaultIndex = DataFormat::s_defDateFmt;
        if (emptyList)
            DataFormat::s_dateFormats.clear();
        else
            DataFormat::s_defDateFmt = formats.size();
        // The window is made by hand because PanelFixture builds the page in its constructor,
        // whereas here the build has to happen with the altered formats and with an answer
        // waiting.
        TestConfigDir configDir;
        const auto mainWindow = makeMainWindow();
        AppFrame& frame = *AppFrame::of(mainWindow.get());
        ModalResponder responder;
        // The answer is queued before the build, since the message appears during that call.
        responder.answer(QMessageBox::Ok);
        TaskinFmtWidget* panel = frame.commands<GanttCommands>()->builtTaskPanel();
        // Put back before the first check. A failing check returns from the test at once and would
        // otherwise leave the altered formats to every test after it.
        DataFormat::s_dateFormats = formats;
        DataFormat::s_defDateFmt = defaultIndex;
        QVERIFY(responder.waitDone());
        QTEST(responder.seen().value(0), "seen");
        QTEST(panel != nullptr, "built");
        // A failed build is tried again at the next use.
        QVERIFY(frame.commands<GanttCommands>()->builtTaskPanel());
    }

    void enabledStates_data()
    {
        // The page itself stays enabled in each row; only its parts go on and off. A summary task
        // keeps the general fields but not the schedule, and a floating topic differs from a plain
        // one in that it cannot be made a task.
        QTest::addColumn<int>("kind");   // 0 none, 1 task, 2 summary task, 3 plain topic, 4 floating topic
        QTest::addColumn<bool>("panel");
        QTest::addColumn<bool>("general");
        QTest::addColumn<bool>("schedule");
        QTest::addColumn<bool>("add");
        QTest::addColumn<bool>("del");
        QTest::newRow("no selection") << 0 << true << false << false << false << false;
        QTest::newRow("task") << 1 << true << true << true << false << true;
        QTest::newRow("summary task") << 2 << true << true << false << false << true;
        QTest::newRow("plain topic") << 3 << true << false << false << true << false;
        QTest::newRow("floating topic") << 4 << true << false << false << false << false;
    }
    void enabledStates()
    {
        QFETCH(int, kind);
        PanelFixture f;
        // Stays null for kind 0, which select() takes as no selection. For kind 2 it is the outer
        // topic, whose child task turns it into a summary.
        JXMMShape* t = nullptr;
        if (kind == 1)
            t = f.topic(f.root, 2);
        else if (kind == 2)
            f.topic(t = f.topic(f.root, 2), 1);
        else if (kind == 3)
            t = f.topic(f.root);
        else if (kind == 4)
            t = f.floating();
        f.select(t);
        QTEST(f.panel->isEnabled(), "panel");
        QTEST(f.panel->generalWidget()->isEnabled(), "general");
        QTEST(f.panel->scheduleWidget()->isEnabled(), "schedule");
        QTEST(f.panel->addTaskButton()->isEnabled(), "add");
        QTEST(f.panel->deleteTaskButton()->isEnabled(), "del");
        // Loading a topic, whatever its kind, must not write to it.
        QCOMPARE(f.steps(), 0);
    }

    // A topic the model removed leaves the panel when the canvas tells of it.
    void removedTopicLeavesThePanel()
    {
        PanelFixture f;
        QVERIFY(f.panel && f.panel->isBuilt());
        JXMMShape* t = f.topic(f.root, 2);
        f.select(t);
        QCOMPARE(f.panel->shape(), t);
        // An empty selection alone does not reach the page, which goes on holding the topic. The
        // removal event below is what makes it let go, so a view that removes topics has to send
        // it.
        f.view.selectObject(nullptr, false);
        QCOMPARE(f.panel->shape(), t);
        f.view.onViewEvent(JXViewEvent::ObjectsRemoved, JXView::NOPOS, JXView::NOPOS);
        QVERIFY(!f.panel->shape());
    }

    void floatingTopicKeepsPageUsable()
    {
        // The task page opened alone, then a floating topic selected: the
        // fields go off, the close button and the page buttons stay.
        PanelFixture f;
        // A task elsewhere on the page gives the delete-all button something to act on, although
        // the selected topic has none.
        f.topic(f.root, 2);
        JXMMShape* t = f.floating();
        f.frame.showSidePanelPage(4, true);
        f.view.selectObject(t, false);
        f.frame.updateActionStates(0x8000);
        f.panel->updateFromSelection(true);
        QVERIFY(f.panel->isEnabled());
        QVERIFY(!f.panel->generalWidget()->isEnabled());
        QVERIFY(!f.panel->scheduleWidget()->isEnabled());
        QVERIFY(!f.panel->addTaskButton()->isEnabled());
        QVERIFY(!f.panel->deleteTaskButton()->isEnabled());
        QVERIFY(f.panel->closeButton()->isEnabled());
        QVERIFY(f.panel->ganttButton()->isEnabled());
        QVERIFY(f.panel->deleteAllTaskButton()->isEnabled());
        QCOMPARE(f.frame.sidePanelStack()->currentIndex(), 4);
        QTest::mouseClick(f.panel->closeButton(), Qt::LeftButton);
        // Closing brings another side page, number 1, to the front in place of the task page,
        // number 4.
        QCOMPARE(f.frame.sidePanelStack()->currentIndex(), 1);
        QCOMPARE(f.steps(), 0);
    }

    void loadingStoresNothing()
    {
        // A task starting on a Saturday is shown from Monday; the topic keeps its record.
        PanelFixture f;
        JXMMShape* t = f.topic(f.root, 2);
        JXTaskInfo info = t->taskInfo();
        // Saturday 2 January to Monday 00:00, so the task lies wholly on a weekend. The page moves
        // the start only in its editor; comparing the whole record shows that the shift was not
        // written back.
        info.start = at(kMonday.addDays(-2));
        info.finish = at(kMonday);
        t->setTaskInfo(info);
        f.select(t);
        QCOMPARE(f.panel->startDateEdit()->date(), kMonday);
        QCOMPARE(t->taskInfo(), info);
        QVERIFY(!f.doc->isModified());
    }

    void durationEdits_data()
    {
        // A finish of 0 means that it is not checked. Five workdays from Monday end at Saturday
        // 00:00, 5 days on; the sixth falls on the next Monday, so the task ends at Tuesday 00:00,
        // 8 days on. For 2.3 workdays the finish is 172800 + 25920 seconds after the start.
        // Minutes are rounded up to whole ones, and 4000 weeks are cut to the limit of 3428.
        QTest::addColumn<int>("unit");
        QTest::addColumn<double>("typed");
        QTest::addColumn<double>("shown");
        QTest::addColumn<bool>("milestone");
        QTest::addColumn<uint>("finishAfterStart");
        QTest::newRow("zero makes a milestone") << 4 << 0.0 << 0.0 << true << 1u;
        QTest::newRow("workday keeps its fraction") << 4 << 2.3 << 2.3 << false << uint(86400 * 2 + 0.3 * 86400);
        QTest::newRow("three workdays") << 4 << 3.0 << 3.0 << false << 3u * 86400;
        QTest::newRow("five workdays end on Friday") << 4 << 5.0 << 5.0 << false << 5u * 86400;
        QTest::newRow("six workdays skip the weekend") << 4 << 6.0 << 6.0 << false << 8u * 86400;
        QTest::newRow("minute rounds up") << 6 << 2.3 << 3.0 << false << 0u;
        QTest::newRow("week beyond its limit") << 3 << 4000.0 << 3428.0 << false << 0u;
    }
    void durationEdits()
    {
        QFETCH(int, unit);
        QFETCH(double, typed);
        QFETCH(uint, finishAfterStart);
        PanelFixture f;
        JXMMShape* t = f.topic(f.root, 2);
        // The unit is stored before the topic is selected, because the page takes it from the
        // record when it loads.
        JXTaskInfo info = t->taskInfo();
        info.durationUnit = unit;
        t->setTaskInfo(info);
        f.select(t);
        // Calls the handler with the typed number directly, without keyboard or focus;
        // typedDurationIsOneStep() covers the typing.
        f.panel->durationEditChanged(typed);
        QTEST(f.panel->durationEdit()->value(), "shown");
        QTEST(f.panel->milestoneCheck()->isChecked(), "milestone");
        QTEST(t->taskInfo().milestone, "milestone");
        if (finishAfterStart)
            QCOMPARE(t->taskInfo().finish - t->taskInfo().start, finishAfterStart);
        // Duration, finish and milestone flag may all change, yet they make one step, and its undo
        // restores the whole record.
        QCOMPARE(f.steps(), 1);
        f.doc->actionManager()->undo();
        QCOMPARE(t->taskInfo(), info);
    }

    // The task table and the panel write a typed duration and a progress alike:
    // the same stored task, the table's finish included.
    void tableAndPanelWriteAlike_data()
    {
        // The mark is the index in the progress box: 0 is no progress, and 1 to 9 are the marks
        // that percentOfIndex() numbers from 0.
        QTest::addColumn<int>("unit");
        QTest::addColumn<double>("duration");
        QTest::addColumn<int>("progressMark");
        QTest::addColumn<uint>("finishAfterStart");   // 0: not checked
        QTest::newRow("two workdays end at midnight") << 4 << 2.0 << 3 << 2u * 86400;
        QTest::newRow("one workday") << 4 << 1.0 << 9 << 86400u;
        QTest::newRow("workday fraction") << 4 << 1.5 << 5 << uint(1.5 * 86400);
        QTest::newRow("six workdays skip the weekend") << 4 << 6.0 << 1 << 8u * 86400;
        QTest::newRow("zero makes a milestone") << 4 << 0.0 << 0 << 1u;
        QTest::newRow("a week") << 3 << 1.0 << 2 << 0u;
        QTest::newRow("hours") << 5 << 3.0 << 4 << 0u;
        QTest::newRow("minutes round up") << 6 << 2.3 << 6 << 0u;
    }
    void tableAndPanelWriteAlike()
    {
        QFETCH(int, unit);
        QFETCH(double, duration);
        QFETCH(int, progressMark);
        QFETCH(uint, finishAfterStart);
        PanelFixture f;
        // Two equal tasks, one edited in the page and the other in the table, so any difference at
        // the end comes from the way of editing.
        JXMMShape* byPanel = f.topic(f.root, 1);
        JXMMShape* byTable = f.topic(f.root, 1);
        for (JXMMShape* t : {byPanel, byTable}) {
            JXTaskInfo info = t->taskInfo();
            info.durationUnit = unit;
            t->setTaskInfo(info);
        }
        GanttGraphicsView* chart = f.showChart();
        QVERIFY(chart);
        s_ganttRefreshEnabled = true;
        chart->refreshGantt();

        f.select(byPanel);
        f.panel->durationEditChanged(duration);
        // Loaded again, so the progress edit starts from the record that the duration edit has
        // just written.
        f.select(byPanel);
        f.panel->progressBoxChanged(progressMark);

        GtTreeItem* item = chart->findTreeItem(byTable->id());
        QVERIFY(item);
        // Setting the text of a cell works as an edit: the table reads the text back into the
        // task, which is what b shows below.
        item->setText(GtTreeWidget::Duration, DataFormat::formatNumber(duration, 3, 1, 1));
        // Looked up again after the first write, so the test does not rely on the table having
        // kept the item.
        item = chart->findTreeItem(byTable->id());
        // The table takes a percentage where the page takes an index: mark 3 becomes 25 %, mark 2
        // becomes 12.5 %. An empty cell stands for mark 0, no progress.
        const QString percent = progressMark ? QString::number(JXTaskInfo::percentOfIndex(progressMark - 1) * 100) + QStringLiteral("%") : QString();
        item->setText(GtTreeWidget::Progress, percent);

        const JXTaskInfo a = byPanel->taskInfo();
        const JXTaskInfo b = byTable->taskInfo();
        // The fields are joined into one text, so a failed comparison prints all of them side by
        // side.
        const auto line = [](const JXTaskInfo& t) {
            return QStringLiteral("%1..%2 d%3 u%4 m%5 p%6 k%7").arg(t.start).arg(t.finish).arg(t.duration).arg(t.durationUnit)
                .arg(t.milestone).arg(t.progress).arg(t.progressMark);
        };
        QCOMPARE(line(b), line(a));
        QCOMPARE(b.progressMark, progressMark);
        if (finishAfterStart)
            QCOMPARE(b.finish - b.start, finishAfterStart);
        // the panel and the table show both tasks alike
        f.select(byPanel);
        const double shown = f.panel->durationEdit()->value();
        f.select(byTable);
        QCOMPARE(f.panel->durationEdit()->value(), shown);
        QCOMPARE(f.panel->progressBox()->currentIndex(), progressMark);
        QCOMPARE(chart->findTreeItem(byTable->id())->text(GtTreeWidget::Finish),
                 chart->findTreeItem(byPanel->id())->text(GtTreeWidget::Finish));
    }

    // A duration typed and entered is one undo step; the chart's table follows it.
    void typedDurationIsOneStep()
    {
        PanelFixture f;
        JXMMShape* t = f.topic(f.root, 2);
        GanttGraphicsView* chart = f.showChart();
        QVERIFY(chart);
        f.select(t);
        const JXTaskInfo before = t->taskInfo();
        // Taken after the chart is shown, so that only the typing is counted.
        const int steps = f.steps();
        CustomDoubSpinBox* edit = f.panel->durationEdit();
        // A widget gets keyboard focus only in the active window, and the change may need some
        // turns of the event loop, hence the waiting check below.
        QApplication::setActiveWindow(&f.window);
        edit->setFocus();
        QTRY_VERIFY(edit->hasFocus());
        // The typed 3 has to replace the shown number, not be inserted next to it.
        edit->selectAll();
        QTest::keyClicks(edit, QStringLiteral("3"));
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(edit->value(), 3.0);
        // Return both changes the value and ends the editing. The two together may store the
        // duration only once.
        QCOMPARE(f.steps(), steps + 1);
        QCOMPARE(chart->findTreeItem(t->id())->text(GtTreeWidget::Duration),
                 GtTreeWidget::durationText(f.doc, 3, 4));
        QVERIFY(f.doc->actionManager()->undo());
        QCOMPARE(t->taskInfo(), before);
    }

    void milestoneThenDuration()
    {
        PanelFixture f;
        JXMMShape* t = f.topic(f.root, 2);
        f.select(t);
        f.panel->durationEditChanged(0);
        QVERIFY(t->taskInfo().milestone);
        // A duration of 0 leaves the start alone and puts the finish at 00:00:01. A duration of 2
        // then clears the milestone flag without a click on its box and ends the task at Wednesday
        // 00:00.
        QCOMPARE(t->taskInfo().finish, at(kMonday) + 1);
        f.panel->durationEditChanged(2);
        QVERIFY(!t->taskInfo().milestone);
        QVERIFY(!f.panel->milestoneCheck()->isChecked());
        QCOMPARE(t->taskInfo().finish, at(kMonday.addDays(2)));
        // Unchecking at zero length keeps the task one second long; checking moves nothing.
        f.panel->durationEditChanged(0);
        f.panel->milestoneBox(false);
        QCOMPARE(t->taskInfo().finish, at(kMonday) + 1);
        const JXTaskInfo before = t->taskInfo();
        f.panel->milestoneBox(true);
        QCOMPARE(t->taskInfo().start, before.start);
        QCOMPARE(t->taskInfo().finish, before.finish);
    }

    void unitChanges()
    {
        PanelFixture f;
        JXMMShape* t = f.topic(f.root, 3);
        f.select(t);
        QCOMPARE(f.panel->durationEdit()->value(), 3.0);
        // Changing the unit keeps the number and moves the finish: 3 days become 3 weeks. The
        // editor shows the last working day, Friday 22 January, 18 days after the Monday.
        f.panel->durationUnitBox()->setCurrentIndex(3);
        // Three weeks from a Monday end on the third Friday.
        QCOMPARE(t->taskInfo().durationUnit, 3);
        QCOMPARE(f.panel->finishDateEdit()->date(), kMonday.addDays(18));
        QCOMPARE(f.panel->durationEdit()->value(), 3.0);
        QCOMPARE(f.steps(), 1);

        // A milestone has no length in any unit, so the change to hours is stored but its one
        // second stays.
        JXMMShape* m = f.topic(f.root, 0, true);
        f.select(m);
        QCOMPARE(f.panel->durationEdit()->value(), 0.0);
        f.panel->durationUnitBox()->setCurrentIndex(5);
        QCOMPARE(m->taskInfo().durationUnit, 5);
        QCOMPARE(m->taskInfo().finish, at(kMonday) + 1);
    }

    void dates()
    {
        PanelFixture f;
        JXMMShape* t = f.topic(f.root, 2);
        f.select(t);
        // The day already shown: nothing.
        f.panel->finishDateEditChanged(kMonday.addDays(1));
        f.panel->startDateEditChanged(kMonday);
        // The finish editor holds the last day, Tuesday, while the record ends at Wednesday 00:00.
        // Setting either shown day again must not count as an edit.
        QCOMPARE(f.steps(), 0);
        // A new start keeps two working days: Wednesday..Thursday.
        f.panel->startDateEditChanged(kMonday.addDays(2));
        QCOMPARE(t->taskInfo().start, at(kMonday.addDays(2)));
        QCOMPARE(t->taskInfo().finish, at(kMonday.addDays(4)));
        QCOMPARE(f.steps(), 1);
        // Moved onto Friday: the second day is the next Monday.
        f.panel->startDateEditChanged(kMonday.addDays(4));
        // Friday 8 January is the first day and Monday 11 January the second, so the finish is
        // Tuesday 00:00, 8 days after the first Monday.
        QCOMPARE(t->taskInfo().finish, at(kMonday.addDays(8)));
        // A finish before the start ends the task on the start's day.
        f.panel->finishDateEditChanged(kMonday);
        // The start wins over an earlier finish: it stays on Friday, and the finish becomes the
        // midnight after it, which leaves a duration of one day.
        QCOMPARE(t->taskInfo().start, at(kMonday.addDays(4)));
        QCOMPARE(t->taskInfo().finish, at(kMonday.addDays(5)));
        QCOMPARE(f.panel->durationEdit()->value(), 1.0);
        // Two moves of the start and one of the finish; the two calls that changed nothing are not
        // among them.
        QCOMPARE(f.steps(), 3);
    }

    // A panel edit rewrites the rows it changed (and those it pushed and the
    // summaries above) in place: the table keeps its items and shows what a
    // whole refill shows.
    void editUpdatesItsRowsOnly_data()
    {
        // The linked task is a, which has b as its successor and shares a summary with it. The
        // other rows edit a task that stands alone under the main topic.
        QTest::addColumn<PanelEdit>("edit");
        QTest::addColumn<bool>("onLinked");
        QTest::newRow("longer duration pushes the linked task") << EditDuration << true;
        QTest::newRow("duration 0 makes a milestone") << EditMilestone << false;
        QTest::newRow("start moved") << EditStart << false;
        QTest::newRow("finish moved past the linked task") << EditFinish << true;
        QTest::newRow("unit changed") << EditUnit << true;
        QTest::newRow("priority") << EditPriority << false;
        QTest::newRow("progress of a child") << EditProgress << true;
        QTest::newRow("resources") << EditResources << false;
    }
    void editUpdatesItsRowsOnly()
    {
        QFETCH(PanelEdit, edit);
        QFETCH(bool, onLinked);
        PanelFixture f;
        JXMMShape* summary = f.topic(f.root, 4);
        JXMMShape* a = f.topic(summary, 2);
        JXMMShape* b = f.topic(summary, 2);
        JXMMShape* other = f.topic(f.root, 3);
        JXTaskInfo later = b->taskInfo();
        // Task b is moved to Wednesday and Thursday, right behind a, so the link already holds
        // before the edit and any later shift of b comes from it.
        later.start = at(kMonday.addDays(2));
        later.finish = at(kMonday.addDays(4));
        b->setTaskInfo(later);
        JXTaskInfo link = a->taskInfo();
        link.successors << b->id();
        a->setTaskInfo(link);
        f.window.resize(1400, 900);
        f.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.window));
        f.frame.commands<GanttCommands>()->createGanttChart();
        GanttGraphicsView* chart = f.frame.commands<GanttCommands>()->ganttGraphicsView();
        QVERIFY(f.frame.commands<GanttCommands>()->isGanttShown());
        // The summary, its two children and the separate task; the main topic is no task and has
        // no row.
        QCOMPARE(chart->treeItems().size(), 4);
        // The item pointers are kept, not only their texts. The same pointers after the edit mean
        // that the table was not filled anew.
        const QList<GtTreeItem*> items = chart->treeItems();
        const QStringList before = shownTasks(chart);
        JXMMShape* edited = onLinked ? a : other;
        f.select(edited);
        switch (edit) {
        case EditDuration: f.panel->durationEditChanged(5); break;
        case EditMilestone: f.panel->durationEditChanged(0); break;
        case EditStart: f.panel->startDateEditChanged(kMonday.addDays(7)); break;
        // The new last day of a is Thursday, while b starts on Wednesday, so b has to move.
        case EditFinish: f.panel->finishDateEditChanged(kMonday.addDays(3)); break;
        case EditUnit: f.panel->durationUnitBox()->setCurrentIndex(3); break;
        case EditPriority: f.panel->priorityBoxChanged(3); break;
        case EditProgress: f.panel->progressBoxChanged(5); break;
        case EditResources:
            f.panel->resourcesEdit()->setText(QStringLiteral("Ann"));
            // Setting the text from code does not end an edit in a line edit, so the handler that
            // stores the names is called here.
            f.panel->resourcesEditFinished();
            break;
        }
        // Tasks pushed by a link and changed summaries belong to the step of the edit that caused
        // them.
        QCOMPARE(f.steps(), 1);
        QCOMPARE(chart->treeItems(), items);
        const QStringList updated = shownTasks(chart);
        QVERIFY(updated != before);
        // Progress is left out because it moves no dates. The other edits make a longer, and b
        // must not start before a finishes.
        if (onLinked && edit != EditProgress)
            QVERIFY2(b->taskInfo().start >= a->taskInfo().finish,
                     qPrintable(QStringLiteral("the linked task follows: %1 < %2")
                                    .arg(QDateTime::fromSecsSinceEpoch(b->taskInfo().start).toString(Qt::ISODate),
                                         QDateTime::fromSecsSinceEpoch(a->taskInfo().finish).toString(Qt::ISODate))));
        // The full refresh is the reference: rows updated one by one must read exactly like rows
        // built from the records. The flag is set first so that the refresh is not held back.
        s_ganttRefreshEnabled = true;
        chart->refreshGantt();
        QCOMPARE(updated, shownTasks(chart));
    }

    // A mark chosen for several selected tasks rewrites each one's row in place;
    // "None" for progress empties the Progress cells.
    void marksOnSeveralTasksUpdateTheirRows()
    {
        PanelFixture f;
        JXMMShape* a = f.topic(f.root, 2);
        JXMMShape* b = f.topic(f.root, 3);
        f.window.resize(1400, 900);
        f.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.window));
        f.frame.commands<GanttCommands>()->createGanttChart();
        GanttGraphicsView* chart = f.frame.commands<GanttCommands>()->ganttGraphicsView();
        const QList<GtTreeItem*> items = chart->treeItems();
        // Both tasks are selected at once and the page is then loaded, so the marks chosen next go
        // to each of them.
        f.view.selectItems({a, b}, false);
        f.panel->updateFromSelection(true);
        f.panel->priorityBoxChanged(2);
        f.panel->progressBoxChanged(5);
        QCOMPARE(chart->treeItems(), items);
        for (JXMMShape* t : {a, b}) {
            QCOMPARE(t->taskInfo().priority, 2);
            QVERIFY(!chart->findTreeItem(t->id())->icon(GtTreeWidget::Priority).isNull());
            QVERIFY(t->taskInfo().progress > 0);
            // The record holds progress as a fraction from 0 to 1, whereas progressText() takes a
            // percentage.
            QCOMPARE(chart->findTreeItem(t->id())->text(GtTreeWidget::Progress),
                     GtTreeWidget::progressText(t->taskInfo().progress * 100));
        }
        f.panel->progressBoxChanged(0);
        for (JXMMShape* t : {a, b}) {
            QCOMPARE(t->taskInfo().progress, 0.0);
            QCOMPARE(chart->findTreeItem(t->id())->text(GtTreeWidget::Progress), QString());
        }
        QCOMPARE(chart->treeItems(), items);
        // Priority, progress and no progress: one step for each choice, not one for each task.
        QCOMPARE(f.steps(), 3);
    }

    // The progress a mark stands for is what the table, the chart row and the
    // summary average show.
    void progressOfMark_data()
    {
        // Entry 0 of the box is no progress, so entry n stands for (n - 1) times 12.5 %: entry 3
        // is 25 % and entry 9 is 100 %. Entry 1 is a mark of its own although its progress is 0.
        QTest::addColumn<int>("box");
        QTest::addColumn<double>("progress");
        QTest::newRow("0 %") << 1 << 0.0;
        QTest::newRow("12.5 %") << 2 << 0.125;
        QTest::newRow("25 %") << 3 << 0.25;
        QTest::newRow("50 %") << 5 << 0.5;
        QTest::newRow("100 %") << 9 << 1.0;
    }
    void progressOfMark()
    {
        QFETCH(int, box);
        QFETCH(double, progress);
        PanelFixture f;
        JXMMShape* summary = f.topic(f.root, 4);
        JXMMShape* a = f.topic(summary, 2);
        JXMMShape* b = f.topic(summary, 3);
        GanttGraphicsView* chart = f.showChart();
        QVERIFY(chart);
        QVERIFY(chart->findTreeItem(a->id()) && chart->findTreeItem(summary->id()));
        f.select(a);
        f.panel->progressBoxChanged(box);
        QCOMPARE(a->taskInfo().progress, progress);
        QCOMPARE(f.panel->progressBox()->itemText(box), GtTreeWidget::progressText(progress * 100));
        QCOMPARE(chart->findTreeItem(a->id())->text(GtTreeWidget::Progress), GtTreeWidget::progressText(progress * 100));
        QCOMPARE(chart->model()->rowByTopicId(a->id())->progress, progress);
        // b has no progress: the summary's row averages the two.
        QCOMPARE(b->taskInfo().progress, 0.0);
        // A plain average that does not weigh the lengths: with 25 % on a and 0 on b the summary
        // shows 12.5 %, whereas weighing 2 days against 3 would give 10 %.
        QCOMPARE(chart->findTreeItem(summary->id())->text(GtTreeWidget::Progress),
                 GtTreeWidget::progressText(progress * 50));
    }

    // The panel's option button opens the Gantt options, made on the first press and kept.
    void optionButtonOpensOptions()
    {
        PanelFixture f;
        QVERIFY(f.panel);
        QVERIFY(!f.panel->optionWidget());
        f.panel->optionButton()->click();
        // The guarded pointer becomes null if the widget is deleted. Should hiding destroy the
        // options, the comparison after the second press would fail instead of reading freed
        // memory.
        QPointer<GanttOptionWidget> options = f.panel->optionWidget();
        // The click has already returned here with the options still on screen, so the button does
        // not wait for them to be closed.
        QVERIFY(options && options->isVisible());
        options->hide();
        f.panel->optionButton()->click();
        QCOMPARE(f.panel->optionWidget(), options.data());
        QVERIFY(options->isVisible());
        options->hide();
    }

    // Closing the last document takes the chart away and empties the panel.
    void lastDocumentClosed()
    {
        PanelFixture f;
        JXMMShape* a = f.topic(f.root, 2);
        QVERIFY(f.showChart());
        QVERIFY(f.frame.commands<GanttCommands>()->isGanttShown());
        f.select(a);
        // Every field gets a value first; otherwise the empty fields after closing would prove
        // nothing.
        f.panel->priorityBoxChanged(2);
        f.panel->progressBoxChanged(3);
        f.panel->resourcesEdit()->setText(QStringLiteral("Ann"));
        f.panel->resourcesEditFinished();
        // Loaded again, the panel shows every field of the task.
        f.select(a);
        QCOMPARE(f.panel->priorityBox()->currentIndex(), 2);
        QCOMPARE(f.panel->progressBox()->currentIndex(), 3);
        QCOMPARE(f.panel->resourcesEdit()->text(), QStringLiteral("Ann"));
        QVERIFY(f.panel->durationEdit()->value() > 0);
        QVERIFY(!f.panel->startDateEdit()->text().trimmed().isEmpty());
        // The edits above marked the document as modified. The flag is cleared so that closing has
        // no unsaved changes to ask about.
        f.doc->setModified(false);
        QVERIFY(f.frame.commands<DocumentCommands>()->closeDocument(f.doc));
        QVERIFY(!f.frame.commands<GanttCommands>()->isGanttShown());
        QVERIFY(!f.panel->isEnabled());
        QCOMPARE(f.panel->progressBox()->currentIndex(), 0);
        QCOMPARE(f.panel->priorityBox()->currentIndex(), 0);
        QVERIFY(f.panel->resourcesEdit()->text().isEmpty());
        QCOMPARE(f.panel->durationEdit()->value(), 0.0);
        // The editor is blank, not set to some default day, when no task is loaded.
        QCOMPARE(f.panel->startDateEdit()->text().trimmed(), QString());
    }

    // The shown task page follows the active document: one with nothing
    // selected shows nothing of the task loaded before, and after the last
    // document was closed the chart and option buttons work again.
    void followsTheActiveDocument_data()
    {
        QTest::addColumn<bool>("closeFirst");
        QTest::newRow("second document") << false;
        QTest::newRow("new document after the last one closed") << true;
    }
    void followsTheActiveDocument()
    {
        QFETCH(bool, closeFirst);
        PanelFixture f;
        DocumentCommands& documents = *f.frame.commands<DocumentCommands>();
        JXMMShape* a = f.topic(f.root, 2);
        f.frame.showSidePanelPage(4, true);
        if (!closeFirst) {
            // A second document with nothing selected, then back to the first.
            documents.newMapDocument();
            // The new document must have nothing selected, or the page would rightly show that
            // topic when it is switched to.
            f.view.selectObject(nullptr, true);
            // With two documents open, each switch goes to the other one, so this returns to the
            // first.
            documents.switchDocument();
            QCOMPARE(f.view.document(), f.doc);
        }
        f.select(a);
        f.panel->priorityBoxChanged(2);
        f.panel->resourcesEdit()->setText(QStringLiteral("Ann"));
        f.panel->resourcesEditFinished();
        QVERIFY(f.panel->ganttButton()->isEnabled());
        if (closeFirst) {
            f.doc->setModified(false);
            // Closing the only document empties the page at once; the values entered above must
            // not survive into the next document.
            QVERIFY(documents.closeDocument(f.doc));
            QVERIFY(!f.panel->isEnabled());
            QVERIFY(f.panel->resourcesEdit()->text().isEmpty());
            // without a map the task page gives way; it is opened again for the new one
            QVERIFY(f.frame.sidePanelStack()->currentIndex() != 4);
            documents.newMapDocument();
            f.view.selectObject(nullptr, true);
            f.frame.showSidePanelPage(4, true);
        } else {
            documents.switchDocument();
            QVERIFY(f.view.document() != f.doc);
        }
        // The list of documents is static. One was closed and one made, or a second was added to
        // the first.
        QCOMPARE(JXView::s_documents.size(), closeFirst ? 1 : 2);
        // The page is not loaded by hand after the change of document, so the empty fields show
        // that it follows by itself. The fields are off for want of a selection, while the chart
        // and option buttons need only a document.
        QVERIFY(f.panel->isEnabled());
        QCOMPARE(f.panel->resourcesEdit()->text(), QString());
        QCOMPARE(f.panel->priorityBox()->currentIndex(), 0);
        QCOMPARE(f.panel->durationEdit()->value(), 0.0);
        QVERIFY(!f.panel->generalWidget()->isEnabled());
        QVERIFY(f.panel->ganttButton()->isEnabled());
        QVERIFY(f.panel->optionButton()->isEnabled());
        if (!closeFirst) {
            // Back on the first document, its task shows again.
            documents.switchDocument();
            QCOMPARE(f.view.document(), f.doc);
            // Selected again through the helper, to show that the first document's task kept its
            // values while the other one was active.
            f.select(a);
            QCOMPARE(f.panel->resourcesEdit()->text(), QStringLiteral("Ann"));
            QCOMPARE(f.panel->priorityBox()->currentIndex(), 2);
        }
    }

    void priorityAndProgress()
    {
        PanelFixture f;
        JXMMShape* a = f.topic(f.root, 2);
        f.select(a);
        QVERIFY(f.panel->priorityBox()->count() > 2);
        // Choosing the value a task already has is no edit, whether it is none on a fresh task or
        // the same priority twice, and leaves no step.
        f.panel->priorityBoxChanged(0);
        QCOMPARE(f.steps(), 0);
        f.panel->priorityBoxChanged(2);
        QCOMPARE(a->taskInfo().priority, 2);
        QCOMPARE(f.steps(), 1);
        f.panel->priorityBoxChanged(2);
        QCOMPARE(f.steps(), 1);
        f.panel->priorityBoxChanged(0);
        QCOMPARE(a->taskInfo().priority, 0);
        // A priority is also kept as a mark on the topic, so taking it away has to remove the mark
        // too.
        QVERIFY(a->marks().isEmpty());
        f.panel->progressBoxChanged(3);
        QVERIFY(a->taskInfo().progress > 0);
        f.panel->progressBoxChanged(0);
        QCOMPARE(a->taskInfo().progress, 0.0);
        QCOMPARE(a->taskInfo().progressMark, 0);
        f.doc->actionManager()->undo();
        // Undoing the removal brings back the mark's index, 3, and not merely some progress.
        QCOMPARE(a->taskInfo().progressMark, 3);
    }

    void resources()
    {
        PanelFixture f;
        JXMMShape* a = f.topic(f.root, 2);
        f.select(a);
        f.panel->resourcesEdit()->setText(QStringLiteral("Ann; Bob"));
        f.panel->resourcesEditFinished();
        QCOMPARE(a->taskInfo().resources, QStringLiteral("Ann; Bob"));
        // The names are separated by semicolons, and each becomes a mark on the topic.
        QCOMPARE(a->marks().size(), 2);
        QCOMPARE(f.steps(), 1);
        // Reordered names: stored, without an undo step.
        f.panel->resourcesEdit()->setText(QStringLiteral("Bob;Ann "));
        f.panel->resourcesEditFinished();
        // The spaces at the end are trimmed. The same names in another order leave the same set of
        // resources, so the text is updated without a step.
        QCOMPARE(a->taskInfo().resources, QStringLiteral("Bob;Ann"));
        QCOMPARE(f.steps(), 1);
        // The menu's last entry manages resources; the others toggle names.
        f.panel->updateResourcesMenu();
        const QList<QAction*> entries = f.panel->resourcesMenu()->actions();
        QCOMPARE(entries.last()->text(), QStringLiteral("Manage Resource"));
        // Finds the entry by its text, since its place depends on the names known. If none
        // matches, the function gives null, which is not in the list, and the index is -1.
        const int ann = entries.indexOf([&] {
            for (QAction* e : entries)
                if (e->text() == QLatin1String("Ann"))
                    return e;
            return static_cast<QAction*>(nullptr);
        }());
        QVERIFY(ann >= 0);
        QVERIFY(entries.at(ann)->isChecked());
        // Ann is checked, so triggering her entry takes her off the task along with her mark, and
        // Bob stays.
        f.panel->resourcesTriggered(ann, ann);
        QCOMPARE(a->taskInfo().resources, QStringLiteral("Bob"));
        QCOMPARE(a->marks().size(), 1);
    }

    void addTask_data()
    {
        QTest::addColumn<int>("setup");   // 0 plain, 1 with task sub-topics, 2 under a milestone
        QTest::newRow("plain topic") << 0;
        QTest::newRow("sub-topics are tasks") << 1;
        QTest::newRow("under a milestone") << 2;
    }
    void addTask()
    {
        QFETCH(int, setup);
        PanelFixture f;
        JXMMShape* t = nullptr;
        JXMMShape* parent = nullptr;
        if (setup == 0) {
            t = f.topic(f.root);
        } else if (setup == 1) {
            t = f.topic(f.root);
            JXMMShape* s1 = f.topic(t, 2);
            JXMMShape* s2 = f.topic(t, 5);
            JXTaskInfo i = s1->taskInfo();
            // The first child moves a week back, to 28 and 29 December; the second runs from
            // Monday 4 to Friday 8 January. The new summary has to reach from the earliest start
            // to the latest finish, 7 days before the Monday to 5 after it.
            i.start = at(kMonday.addDays(-7));
            i.finish = at(kMonday.addDays(-5));
            s1->setTaskInfo(i);
            Q_UNUSED(s2)
        } else {
            // A milestone has no length and cannot hold a task below it, so adding one must clear
            // the parent's flag.
            parent = f.topic(f.root, 0, true);
            t = f.topic(parent);
        }
        f.select(t);
        f.panel->addTaskBtn();
        const JXTaskInfo info = t->taskInfo();
        QVERIFY(info.isTask);
        QCOMPARE(f.steps(), 1);
        if (setup == 0) {
            const QDate today = QDate::currentDate();
            QDate first = today;
            // A new task starts today or, on a day off, on the next working day. QDate counts
            // Monday as 1 and the working days count it as 0, hence the subtraction. Added on a
            // Saturday, the task starts on Monday and ends on Tuesday at 00:00.
            while (!JXTaskInfo::isWorkday(f.doc, first.dayOfWeek() - 1))
                first = first.addDays(1);
            QCOMPARE(info.start, at(first));
            QCOMPARE(info.finish, at(first.addDays(1)));
        } else if (setup == 1) {
            QCOMPARE(info.start, at(kMonday.addDays(-7)));
            QCOMPARE(info.finish, at(kMonday.addDays(5)));
        } else {
            QVERIFY(!parent->taskInfo().milestone);
        }
        // The page reloads after adding, so the button is off without another selection.
        QVERIFY(!f.panel->addTaskButton()->isEnabled());
        f.doc->actionManager()->undo();
        QVERIFY(!t->hasTask());
    }

    void addAndDeleteAll()
    {
        PanelFixture f;
        JXMMShape* a = f.topic(f.root);
        // Made after the plain topic because floating() empties the undo history; the counts below
        // start from here.
        JXMMShape* floating = f.floating();
        QAction* exportGantt = f.frame.commands<GanttCommands>()->ganttExportAction();
        f.select(a);
        QVERIFY(!exportGantt->isEnabled());
        f.panel->addAllTaskBtn();
        QVERIFY(a->hasTask());
        // Adding to all includes the main topic but leaves floating topics out, just as the single
        // button is off for them.
        QVERIFY(f.root->hasTask());
        QVERIFY(!floating->hasTask());
        QCOMPARE(f.steps(), 1);
        QVERIFY(exportGantt->isEnabled());
        f.panel->addAllTaskBtn();
        // Nothing was left to add, so the second call makes no step.
        QCOMPARE(f.steps(), 1);
        f.panel->deleteAllTaskBtn();
        QVERIFY(!a->hasTask());
        QVERIFY(!f.view.page()->hasTaskInPage());
        QCOMPARE(f.steps(), 2);
        QVERIFY(!exportGantt->isEnabled());
    }

    // Export Gantt Chart is on while the page keeps a task: one task's
    // removal leaves it on, the last one's turns it off.
    void exportGanttFollowsTaskButtons()
    {
        PanelFixture f;
        JXMMShape* a = f.topic(f.root);
        JXMMShape* b = f.topic(f.root);
        QAction* exportGantt = f.frame.commands<GanttCommands>()->ganttExportAction();
        QVERIFY(!exportGantt->isEnabled());
        for (JXMMShape* t : {a, b}) {
            f.select(t);
            f.panel->addTaskBtn();
            QVERIFY(t->hasTask());
            // The buttons update the export action themselves; nothing else refreshes it between
            // the click and the check.
            QVERIFY(exportGantt->isEnabled());
        }
        f.select(a);
        f.panel->deleteTaskBtn();
        QVERIFY(!a->hasTask());
        QVERIFY(exportGantt->isEnabled());
        f.select(b);
        f.panel->deleteTaskBtn();
        QVERIFY(!f.view.page()->hasTaskInPage());
        QVERIFY(!exportGantt->isEnabled());
    }

    void deleteTaskDropsLinksAndShrinksSpans()
    {
        PanelFixture f;
        JXMMShape* summary = f.topic(f.root, 10);
        JXMMShape* a = f.topic(summary, 2);
        JXMMShape* b = f.topic(summary, 10);
        JXMMShape* c = f.topic(f.root, 1);
        JXTaskInfo ia = a->taskInfo();
        // The links run from b to a to c. Deleting b and then a shows that each deleted task loses
        // its own list of successors.
        ia.successors = {c->id()};
        a->setTaskInfo(ia);
        JXTaskInfo ib = b->taskInfo();
        ib.successors = {a->id()};
        b->setTaskInfo(ib);
        f.select(b);
        f.panel->deleteTaskBtn();
        QVERIFY(!b->hasTask());
        QVERIFY(b->taskInfo().successors.isEmpty());
        // Task b reached 10 days on and a only 2. With b gone the summary shrinks to the tasks
        // that remain and ends on Wednesday at 00:00.
        QCOMPARE(summary->taskInfo().finish, at(kMonday.addDays(2)));
        f.select(a);
        f.panel->deleteTaskBtn();
        QVERIFY(a->taskInfo().successors.isEmpty());
        // The last task descendant gone: the summary keeps its span.
        QCOMPARE(summary->taskInfo().finish, at(kMonday.addDays(2)));
        QCOMPARE(f.steps(), 2);
    }

    void windowCommands()
    {
        PanelFixture f;
        JXMMShape* t = f.topic(f.root);
        // Only the canvas selection is set, without loading the page, because the window command
        // has to work from the selection itself.
        f.view.selectObject(t, false);
        f.frame.commands<GanttCommands>()->insertTask();
        QVERIFY(t->hasTask());
        QCOMPARE(f.steps(), 1);
        // A date from the canvas calendar goes through the panel.
        f.frame.commands<GanttCommands>()->startDateClicked(kMonday.addDays(7));
        QCOMPARE(t->taskInfo().start, at(kMonday.addDays(7)));
        QCOMPARE(f.steps(), 2);
        // Without a document the task buttons go off with the document commands.
        f.view.removeDocument(f.doc);
        // Removing the document goes past the close command, so the action states are brought up
        // to date by hand.
        f.frame.updateActionStates(0x1);
        QVERIFY(!f.panel->ganttButton()->isEnabled());
        QVERIFY(!f.panel->optionButton()->isEnabled());
        QVERIFY(!f.panel->addTaskButton()->isEnabled());
    }

    void limitDuration_data()
    {
        // The limits are 50 years and 17144 workdays, and for hours nine times that, 154296. For
        // weeks 3428.5 still passes while 3428.6 falls to 3428. An unknown unit has no limit, and
        // without a document the result is 0.
        QTest::addColumn<bool>("withDoc");
        QTest::addColumn<int>("unit");
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("limited");
        QTest::newRow("no document") << false << 4 << 5.0 << 0.0;
        QTest::newRow("year") << true << 0 << 60.0 << 50.0;
        QTest::newRow("week below") << true << 3 << 3428.5 << 3428.5;
        QTest::newRow("week above") << true << 3 << 3428.6 << 3428.0;
        QTest::newRow("workday at limit") << true << 4 << 17144.0 << 17144.0;
        QTest::newRow("hour") << true << 5 << 1e9 << 9.0 * 17144;
        QTest::newRow("unknown unit") << true << 9 << 1e9 << 1e9;
    }
    void limitDuration()
    {
        QFETCH(bool, withDoc);
        QFETCH(int, unit);
        QFETCH(double, value);
        // A document on its own is enough: the helper is static and needs neither window nor page.
        JXDocument doc;
        QTEST(TaskinFmtWidget::limitDuration(withDoc ? &doc : nullptr, unit, value), "limited");
    }

    void noWorkingTime_data()
    {
        QTest::addColumn<bool>("noDays");
        QTest::addColumn<int>("unit");
        QTest::newRow("no working day, workday") << true << 4;
        QTest::newRow("no working hours, hour") << false << 5;
        QTest::newRow("no working hours, minute") << false << 6;
    }
    void noWorkingTime()
    {
        // Neither divides by zero nor loops for ever.
        QFETCH(bool, noDays);
        QFETCH(int, unit);
        JXDocument doc;
        // One case leaves no weekday to work on, so a search for the next working day would find
        // none. The other lets the day start and finish at 23:00, which makes its length, by which
        // hours and minutes are divided, zero.
        if (noDays)
            std::fill(std::begin(doc.gantt.workdays), std::end(doc.gantt.workdays), false);
        else
            doc.gantt.dayStart = doc.gantt.dayFinish = 23 * 3600;
        JXTaskInfo task;
        task.durationUnit = unit;
        const QDateTime start(kMonday, QTime(0, 0));
        const QDateTime end = TaskinFmtWidget::calcFinishDateTime(&doc, &task, start, 5);
        // With no working time there is no right finish to expect. The call has to return, and the
        // task must not end before it starts.
        QVERIFY(end >= start);
        // A working day without hours holds no hours or minutes, so their limit is 0 and any
        // duration is cut to it.
        if (!noDays)
            QCOMPARE(TaskinFmtWidget::limitDuration(&doc, unit, 5), 0.0);
    }
};

QTEST_MAIN(TestTaskPanel)
#include "test_task_panel.moc"
