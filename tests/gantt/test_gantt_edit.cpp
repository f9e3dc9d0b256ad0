// Mouse editing of the Gantt chart, its zoom, navigation commands and tooltips.
#include <QScrollBar>
#include <QtTest>

#include "GanttCommands.h"
#include "ActionManager.h"
#include "GtTreeWidget.h"
#include "OfficeStyle.h"
#include "UnitUtil.h"
#include "gantt_fixture.h"

namespace {

// Drives the Gantt chart by sending mouse and wheel events straight to its viewport, or by calling
// its menu and navigation methods, and then compares the stored task info, the chart rows and the
// undo count. Each test builds its own fixture and adds its topics first; tests that need pixels
// then call show(), which lays out the chart, and only after that look up rows and compute points.
// A drag travels from barPoint() through drag() or send() to the chart, and sendEvent() is
// synchronous, so the result can be checked on the next line.
struct EditFixture : GanttFixture
{
    EditFixture()
    {
        // The pixel positions in the tests rest on Week over Day at 100 %, so the units are marked
        // as the user's own and the first automatic scale is switched off before any chart is
        // made.
        setScale(gantt::Week, gantt::Day, 100);
        doc->gantt.unitsSetByUser = true;
        s_ganttFirstAutoScale = false;
    }
    // Call this after the topics are added: refreshGantt() is what gives them rows and bar
    // positions. The window has to be exposed first so that the viewport has its real size when a
    // test sends events to it.
    void show()
    {
        window.resize(1600, 900);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        gantt.createGanttArea();
        gantt.ganttTaskTable()->hide();
        gantt.createGanttChart();
        chart->refreshGantt();
        chart->horizontalScrollBar()->setValue(0);
    }
    int undoCount() const { return doc->actionManager()->undoCount(); }
    // Chart coordinates become viewport coordinates by subtracting both scroll offsets; the point
    // lies 8 px below the row's top. The topic must already have a row, because the pointer is
    // used unchecked.
    QPoint barPoint(const JXMMShape* t, double atChartX) const
    {
        const GanttTaskRow* r = row(t);
        return QPoint(int(atChartX) - chart->hScroll(), int(r->topY - chart->vScroll() + 8));
    }
    // button is the one that changed and buttons are those held after the event. A move therefore
    // passes NoButton with LeftButton held, and a release passes LeftButton with nothing held.
    void send(QEvent::Type type, const QPoint& p, Qt::MouseButton button, Qt::MouseButtons buttons)
    {
        QMouseEvent e(type, p, chart->viewport()->mapToGlobal(p), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(chart->viewport(), &e);
    }
    void drag(const QPoint& from, const QPoint& to)
    {
        send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        // The halfway stop gives the chart two moves: one to start the drag in its direction, one
        // to reach the target.
        const QPoint mid = from + (to - from) / 2;
        send(QEvent::MouseMove, mid, Qt::NoButton, Qt::LeftButton);
        send(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    }
};
} // namespace

class TestGanttEdit : public QObject
{
    Q_OBJECT
private slots:
    // The skin flag is static and a failed comparison leaves a test at once, so it is cleared
    // before every test and every data row.
    void init() { Qtitan::OfficeStyle::s_isOffice2013Dark = false; }

    // A horizontal drag moves the bar by whole days with one undo entry.
    void dragMovesBar()
    {
        EditFixture f;
        JXMMShape* t = f.topic(f.root(), kMonday, 2);
        f.show();
        const GanttTaskRow* r = f.row(t);
        // Copied before the drag, which changes the task these values are compared with.
        const uint start = r->start;
        const int undo = f.undoCount();
        // The task covers two days, so half of its bar is one day, whatever the screen scaling.
        const double dayWidth = r->width / 2;
        const QPoint from = f.barPoint(t, r->leftX + r->width / 2);
        f.drag(from, from + QPoint(int(2 * dayWidth), 0));
        // Monday and Tuesday become Wednesday and Thursday. No weekend is crossed, so two columns
        // equal exactly 2 * 86400 seconds.
        QCOMPARE(t->taskInfo().start, start + 2 * 86400);
        QCOMPARE(f.undoCount(), undo + 1);
        QCOMPARE(f.chart->dragState(), 0);
    }

    void linkDrag_data()
    {
        QTest::addColumn<int>("target");   // 0 other bar, 1 same bar, 2 empty space
        QTest::addColumn<bool>("linked");
        QTest::newRow("other bar") << 0 << true;
        QTest::newRow("same bar") << 1 << false;
        QTest::newRow("empty space") << 2 << false;
    }
    void linkDrag()
    {
        QFETCH(int, target);
        QFETCH(bool, linked);
        EditFixture f;
        JXMMShape* a = f.topic(f.root(), kMonday, 2);
        JXMMShape* b = f.topic(f.root(), kMonday, 1);
        f.show();
        const int undo = f.undoCount();
        const GanttTaskRow* ra = f.row(a);
        const GanttTaskRow* rb = f.row(b);
        const QPoint from = f.barPoint(a, ra->leftX + 10);
        QPoint to = from + QPoint(0, 2);
        if (target == 0)
            to = f.barPoint(b, rb->leftX + 10);
        else if (target == 1)
            to = from + QPoint(0, 6);
        else
            to = QPoint(from.x(), f.chart->viewport()->height() - 30);
        // Straight down first, so the drag draws a link.
        f.send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        // The first move fixes the kind of drag, and state 2 is the link drag. Going sideways
        // first would move the bar, as in dragMovesBar().
        f.send(QEvent::MouseMove, from + QPoint(0, 6), Qt::NoButton, Qt::LeftButton);
        QCOMPARE(f.chart->dragState(), 2);
        f.send(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
        f.send(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
        QCOMPARE(a->taskInfo().successors.contains(b->id()), linked);
        if (linked) {
            // Both tasks begin on Monday, and the first ends on Wednesday at 0:00, so the new link
            // has to push the second one. One second of slack is allowed.
            QVERIFY(f.row(b)->start >= f.row(a)->finish - 1);
            QVERIFY(f.undoCount() > undo);
        } else {
            // A refused drop must leave no empty undo entry behind.
            QCOMPARE(f.undoCount(), undo);
        }
    }

    // The link menu names each linked task; hovering outlines it, choosing unlinks it.
    void linkMenu()
    {
        EditFixture f;
        JXMMShape* a = f.topic(f.root(), kMonday, 1);
        // Starts exactly when the first task ends. An earlier start would make the refresh drop
        // the link written below.
        JXMMShape* b = f.topic(f.root(), kMonday.addDays(1), 1);
        f.view.replaceShapeText(b, b->plainText(), QStringLiteral("Build & test"), false);
        JXTaskInfo info = a->taskInfo();
        info.successors << b->id();
        a->setTaskInfo(info);
        f.chart->refreshGantt();
        f.model->setCurrentTopic(a);
        f.chart->updateDependMenu();
        QStringList texts;
        for (QAction* action : f.chart->linkMenu()->actions())
            texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
        // Qt reads a single & in an action's text as a shortcut marker, so the name has to arrive
        // with it doubled.
        QCOMPARE(texts, QStringList({"-", "Unlink \"Build && test\""}));
        QAction* unlink = f.chart->linkMenu()->actions().last();
        f.chart->hoveredMenu(unlink);
        QVERIFY(f.row(b)->highlighted);
        f.chart->leveMenu();
        QVERIFY(!f.row(b)->highlighted);
        // Counted after the setup, so that only the unlinking is measured.
        const int undo = f.undoCount();
        f.chart->cancelDependOrDependOn(unlink);
        QVERIFY(a->taskInfo().successors.isEmpty());
        QVERIFY(f.row(b)->predecessorIds.isEmpty());
        QCOMPARE(f.undoCount(), undo + 1);
    }

    // The progress handle drag ends on the nearest progress step.
    void progressDrag()
    {
        EditFixture f;
        JXMMShape* t = f.topic(f.root(), kMonday, 4);
        f.show();
        const GanttTaskRow* r = f.row(t);
        // With no progress yet, the handle sits at the bar's left edge, so the drag distance as a
        // share of the width is the progress asked for: 37 %.
        const QPoint from = f.barPoint(t, r->leftX);
        const int undo = f.undoCount();
        f.drag(from, from + QPoint(int(r->width * 0.37), 0));
        const double p = t->taskInfo().progress * 100;
        QVERIFY(p > 20 && p < 50);
        // progressMark counts from 1, with 0 for no mark, while percentOfIndex() counts from 0.
        // The equality shows that progress was rounded to the step the mark stands for.
        QCOMPARE(p, JXTaskInfo::percentOfIndex(t->taskInfo().progressMark - 1) * 100);
        QCOMPARE(f.undoCount(), undo + 1);
        QCOMPARE(f.row(t)->progress, t->taskInfo().progress);
        QVERIFY(t->taskInfo().progressMark > 0);
        QVERIFY(f.doc->actionManager()->undo());
        // Progress and mark change together, so one undo has to bring both back to zero.
        QCOMPARE(t->taskInfo().progress, 0.0);
        QCOMPARE(t->taskInfo().progressMark, 0);
    }

    void zoomSteps_data()
    {
        QTest::addColumn<int>("minor");
        QTest::addColumn<int>("percent");
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("newMinor");
        QTest::addColumn<int>("newPercent");
        QTest::newRow("20 to 60") << int(gantt::Day) << 20 << 1 << int(gantt::Day) << 60;
        QTest::newRow("60 to 100") << int(gantt::Day) << 60 << 1 << int(gantt::Day) << 100;
        // Past 100 % the next finer unit begins at 20 %, and below 20 % the next coarser one
        // begins at 100 %. Minute and Year have no further unit, so they stay put.
        QTest::newRow("100 to finer unit") << int(gantt::Day) << 100 << 1 << int(gantt::Hour) << 20;
        QTest::newRow("back to coarser unit") << int(gantt::Hour) << 20 << -1 << int(gantt::Day) << 100;
        QTest::newRow("minute at 100 stays") << int(gantt::Minute) << 100 << 1 << int(gantt::Minute) << 100;
        QTest::newRow("year at 20 stays") << int(gantt::Year) << 20 << -1 << int(gantt::Year) << 20;
    }
    // Ctrl with the wheel zooms like the buttons and records no undo entry.
    void zoomSteps()
    {
        QFETCH(int, minor);
        QFETCH(int, percent);
        QFETCH(int, step);
        QFETCH(int, newMinor);
        QFETCH(int, newPercent);
        EditFixture f;
        f.topic(f.root(), kMonday, 2);
        f.setScale(minor == gantt::Year ? gantt::Year : qMax(0, minor - 1), minor, percent);
        // Cleared so that the check at the end proves the zoom itself marks the units as the
        // user's.
        f.doc->gantt.unitsSetByUser = false;
        f.show();
        // Set again after show(), so that the zoom starts from the row's values whatever building
        // the chart did to them.
        f.setScale(minor == gantt::Year ? gantt::Year : qMax(0, minor - 1), minor, percent);
        const int undo = f.undoCount();
        QWheelEvent wheel(QPointF(100, 100), f.chart->viewport()->mapToGlobal(QPoint(100, 100)), QPoint(),
                          QPoint(0, step > 0 ? 0 : -120), Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(f.chart->viewport(), &wheel);
        QCOMPARE(f.doc->gantt.getMinorUnit(), newMinor);
        QCOMPARE(f.doc->gantt.scalePercent, newPercent);
        QVERIFY(f.doc->gantt.unitsSetByUser);
        QCOMPARE(f.undoCount(), undo);
    }

    void todayLine()
    {
        EditFixture f;
        f.topic(f.root(), QDate::currentDate().addDays(30), 2);
        f.show();
        // Scrolled to the far end first, so that arriving at 0 shows a real jump.
        f.chart->horizontalScrollBar()->setValue(f.chart->horizontalScrollBar()->maximum());
        // Today lies before the chart: "Go To Today" goes to the left end.
        f.chart->goToToday();
        QCOMPARE(f.chart->hScroll(), 0);
        f.chart->horizontalScrollBar()->setValue(f.chart->horizontalScrollBar()->maximum());
        const int end = f.chart->hScroll();
        f.chart->showToDayLine();
        QVERIFY(f.chart->showsTodayLine());
        QVERIFY(f.chart->showTodayAction()->isChecked());
        QCOMPARE(f.chart->hScroll(), 0);
        f.chart->horizontalScrollBar()->setValue(end);
        // The same call switches the line off again, and only switching it on may scroll.
        f.chart->showToDayLine();
        QVERIFY(!f.chart->showsTodayLine());
        QCOMPARE(f.chart->hScroll(), end);
    }

    void goToSelected()
    {
        EditFixture f;
        f.topic(f.root(), kMonday, 2);
        JXMMShape* late = f.topic(f.root(), kMonday.addDays(60), 2);
        f.show();
        f.model->setCurrentTopic(late);
        f.chart->goToSelected();
        // At 100 % the target lies 100 px left of the bar, one Day column at 96 dpi. The scroll
        // bar limits its value, so the expected position is limited the same way.
        QCOMPARE(f.chart->hScroll(), qMin(int(f.row(late)->leftX - f.doc->gantt.scalePercent),
                                          f.chart->horizontalScrollBar()->maximum()));
    }

    void hideList()
    {
        EditFixture f;
        JXMMShape* s = f.topic(f.root(), kMonday, 4);
        JXMMShape* a = f.topic(s, kMonday, 2);
        f.topic(a, kMonday, 1);
        f.topic(f.root(), kMonday, 1);
        f.chart->refreshGantt();
        f.chart->findTreeItem(s->id())->setExpanded(false);
        QList<bool> shown;
        f.gantt.ganttTaskTable()->showOrHideList(shown);
        // One flag for each row in table order: the collapsed summary stays, its task and that
        // task's own child are hidden, and the unrelated last task stays.
        QCOMPARE(shown, QList<bool>({true, false, false, true}));
    }

    void tooltips_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QString>("colour");
        QTest::newRow("light") << false << "#3c3c3c";
        QTest::newRow("dark") << true << "#e4e4e4";
    }
    void tooltips()
    {
        QFETCH(bool, dark);
        QFETCH(QString, colour);
        EditFixture f;
        // After the window, whose construction applies the stored skin.
        Qtitan::OfficeStyle::s_isOffice2013Dark = dark;
        JXMMShape* m = f.topic(f.root(), kMonday, 1, true);
        f.view.replaceShapeText(m, m->plainText(), QStringLiteral("<b>Launch</b>"), false);
        f.chart->refreshGantt();
        // Read from the table, so the test holds for any date format and also proves that tip and
        // table agree.
        const QString finish = f.chart->findTreeItem(m->id())->text(GtTreeWidget::Finish);
        // The topic's markup must appear as literal text, while the tip's own line break stays a
        // tag.
        QCOMPARE(GanttGraphicsView::tipHtml(f.chart->taskTipText(f.row(m))),
                 QStringLiteral("<font color= %1> Task: &lt;b&gt;Launch&lt;/b&gt;<br />Finish: %2</font>")
                     .arg(colour, finish));
        Qtitan::OfficeStyle::s_isOffice2013Dark = false;
    }

    // The progress point on a Saturday off shows the end of the Friday before.
    void progressTipSkipsWeekend()
    {
        EditFixture f;
        JXMMShape* t = f.topic(f.root(), kMonday, 14);
        f.chart->refreshGantt();
        GanttTaskRow* r = f.row(t);
        const double saturdayNoon = f.model->xOfTime(at(kMonday.addDays(5), 12));
        // The wanted x is turned back into a share of the bar. The width comes from the row
        // because a refresh can move the finish off a weekend.
        r->setProgress((saturdayNoon - r->leftX) / r->width);
        const QString text = f.chart->progressTipText(r);
        // A day's end is shown as its last second, so the tip names Friday and not Saturday 0:00.
        const QString friday = QDateTime(kMonday.addDays(4), QTime(23, 59, 59)).toString(GanttGraphicsView::currentDateFormat());
        QVERIFY2(text.endsWith(friday), qPrintable(text));
    }
};

QTEST_MAIN(TestGanttEdit)
#include "test_gantt_edit.moc"
