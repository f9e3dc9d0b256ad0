// The Gantt chart as painted: bars, summaries, milestones, header, labels and
// the today line, grabbed offscreen.
#include <QScrollBar>
#include <QtTest>

#include "GanttCommands.h"
#include "OfficeStyle.h"
#include "UnitUtil.h"
#include "gantt_fixture.h"

namespace {
// Pixels are compared for exact equality with these two fills, so sample points have to lie well
// inside a bar, away from blended edges.
const QColor kNotDone(130, 193, 255);
const QColor kDone(104, 218, 104);

// The chart of the fixture's page at a fixed scale, in the shown window.
struct PaintedChart : GanttFixture
{
    // Besides setting the scale, it marks the units as the user's choice and turns the first
    // automatic scaling off. The pixel positions in the tests hold only while the scale stays the
    // one passed in.
    PaintedChart(int major, int minor, int percent)
    {
        setScale(major, minor, percent);
        doc->gantt.unitsSetByUser = true;
        s_ganttFirstAutoScale = false;
    }
    // The first call shows the window and builds the chart; later calls only refresh and grab. If
    // the window is never exposed the result is a null image, whose pixelColor() gives an invalid
    // colour that equals none of the expected ones.
    QImage paint()
    {
        if (!window.isVisible()) {
            window.resize(1300, 900);
            window.show();
            if (!QTest::qWaitForWindowExposed(&window))
                return QImage();
        }
        if (!gantt.isGanttShown()) {
            // The chart alone: the task table beside it would take half of its width.
            gantt.createGanttArea();
            gantt.ganttTaskTable()->hide();
            gantt.createGanttChart();
        }
        // Topics, progress and links changed since the last call enter the picture through this
        // refresh, so tests call paint() again after an edit and look their rows up anew.
        chart->refreshGantt();
        return chart->viewport()->grab().toImage();
    }
    // The chart scrolled to chart x h.
    QImage paintAt(int h)
    {
        // Nothing is refreshed here, only scrolled. Since x() subtracts the current scroll
        // position, viewport positions for this image must be worked out after the call.
        chart->horizontalScrollBar()->setValue(h);
        return chart->viewport()->grab().toImage();
    }
    // Turns a row's chart position into a viewport y, the given number of pixels below the row's
    // top. The default 8 hits the middle of an ordinary bar; a negative value gives a point above
    // the row.
    int y(const JXMMShape* t, double below = 8) const
    {
        return int(row(t)->topY - chart->vScroll() + below);
    }
    // The chart position is cut to a whole pixel before the scroll is taken off: 142.5 at scroll
    // 100 gives 42.
    int x(double chartX) const { return int(chartX) - chart->hScroll(); }
};
} // namespace

// Every test builds its own chart, paints it and reads single pixels back at places computed from
// the row and model data. A slot ending in _data supplies the rows for the slot of the same name
// without it.
class TestGanttPaint : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        Qtitan::OfficeStyle::s_isOffice2013Dark = false;
        // The header height of 40 and the milestone width of 15 are written out as plain pixels,
        // which is right at a scale factor of 1 only.
        QCOMPARE(UnitUtil::dpiScale96(), 1.0);
    }
    // The skin flag is static and outlives a test. A failed comparison leaves its test early, so
    // the reset is done here, where it runs in either case.
    void cleanup() { Qtitan::OfficeStyle::s_isOffice2013Dark = false; }

    void summaryProgress_data()
    {
        QTest::addColumn<double>("progress");
        QTest::newRow("none") << 0.0;
        QTest::newRow("half") << 0.5;
        QTest::newRow("complete") << 1.0;
    }
    // A summary's fill follows the mean progress of its task children.
    void summaryProgress()
    {
        QFETCH(double, progress);
        PaintedChart c(gantt::Week, gantt::Day, 100);
        JXMMShape* s = c.topic(c.root(), kMonday, 4);
        JXMMShape* a = c.topic(s, kMonday, 2);
        JXMMShape* b = c.topic(s, kMonday.addDays(2), 2);
        // Both children get the same progress, so their mean is that very value. The summary's own
        // task info is left alone, and its fill can come only from the children.
        for (JXMMShape* t : {a, b}) {
            JXTaskInfo info = t->taskInfo();
            info.progress = progress;
            t->setTaskInfo(info);
        }
        const QImage img = c.paint();
        const GanttTaskRow* r = c.row(s);
        QCOMPARE(r->progress, progress);
        // Width of the done part in whole pixels: a bar 400 wide at 0.5 changes colour 200 pixels
        // from its left end.
        const int done = qRound(r->width * progress);
        const int y = c.y(s, 4);
        const int left = c.x(r->leftX);
        // Both samples keep 12 pixels away from the ends, so the check does not depend on how the
        // ends of a summary are shaped.
        const QColor first = img.pixelColor(left + 12, y);
        const QColor last = img.pixelColor(int(left + r->width) - 12, y);
        QCOMPARE(first, progress > 0 ? kDone : kNotDone);
        QCOMPARE(last, progress >= 1 ? kDone : kNotDone);
        // Only a partly done bar has a colour change inside it. At 1.0 the point 2 pixels past the
        // done part would already lie outside the bar.
        if (progress > 0 && progress < 1) {
            QCOMPARE(img.pixelColor(left + done - 2, y), kDone);
            QCOMPARE(img.pixelColor(left + done + 2, y), kNotDone);
        }
        // Ordinary bars: done part then the rest.
        QCOMPARE(img.pixelColor(c.x(c.row(a)->leftX) + 2, c.y(a)), progress > 0 ? kDone : kNotDone);
    }

    // The mean counts a child without a row as 0 and computes nested summaries first.
    void summaryProgressMean()
    {
        PaintedChart c(gantt::Week, gantt::Day, 100);
        JXMMShape* s = c.topic(c.root(), kMonday, 4);
        JXMMShape* inner = c.topic(s, kMonday, 2);
        JXMMShape* leaf = c.topic(inner, kMonday, 2);
        JXMMShape* other = c.topic(s, kMonday, 2);
        JXTaskInfo info = leaf->taskInfo();
        info.progress = 1.0;
        leaf->setTaskInfo(info);
        info = other->taskInfo();
        info.progress = 0.5;
        other->setTaskInfo(info);
        c.paint();
        // The inner summary takes 1.0 from its only leaf, and with 0.5 from the other child the
        // mean is (1.0 + 0.5) / 2 = 0.75.
        QCOMPARE(c.row(s)->progress, 0.75);
        // An id that no row has is added as a third child, giving (1.0 + 0.5 + 0) / 3 = 0.5. The
        // mean is then computed directly on the altered row, with no refresh in between.
        c.row(s)->taskChildren.append(4242424u);
        c.chart->computeSummaryProgress(c.row(s));
        QCOMPARE(c.row(s)->progress, 0.5);
    }

    void milestoneOffset_data()
    {
        QTest::addColumn<int>("percent");
        QTest::addColumn<double>("offset");
        // The diamond stays 15 wide at every scale and sits in the middle of a day column as many
        // pixels wide as the percentage: (100 - 15) / 2 = 42.5, (60 - 15) / 2 = 22.5, (20 - 15) /
        // 2 = 2.5.
        QTest::newRow("100") << 100 << 42.5;
        QTest::newRow("60") << 60 << 22.5;
        QTest::newRow("20") << 20 << 2.5;
    }
    void milestoneOffset()
    {
        QFETCH(int, percent);
        QFETCH(double, offset);
        PaintedChart c(gantt::Week, gantt::Day, percent);
        JXMMShape* m = c.topic(c.root(), kMonday.addDays(2), 1, true);
        const QImage img = c.paint();
        const GanttTaskRow* r = c.row(m);
        // The path comes in viewport coordinates, hence the scroll position is subtracted from
        // leftX but not from the diamond.
        const QRectF diamond = c.chart->milestonePath(r).boundingRect();
        QCOMPARE(diamond.left() - (r->leftX - c.chart->hScroll()), offset);
        QCOMPARE(diamond.width(), 15.0);
        QCOMPARE(img.pixelColor(int(diamond.center().x()), int(diamond.center().y())), kNotDone);
    }

    void todayLineAtNoon()
    {
        PaintedChart c(gantt::Week, gantt::Day, 100);
        // The task starts two days before today and runs for five, which puts today inside the
        // chart's time range.
        c.topic(c.root(), QDate::currentDate().addDays(-2), 5);
        c.chart->setShowTodayLine(true);
        const QImage img = c.paint();
        const double noon = c.model->xOfTime(uint(QDateTime(QDate::currentDate(), QTime(12, 0)).toSecsSinceEpoch()));
        const int x = c.x(noon);
        QVERIFY(x > 0 && x < img.width());
        // At y 10 the sample is in the header, so the line has to run through the header as well
        // as down to the bottom edge. Two pixels to the right it must have ended.
        QCOMPARE(img.pixelColor(x, 10), QColor(Qt::red));
        QCOMPARE(img.pixelColor(x, img.height() - 5), QColor(Qt::red));
        QVERIFY(img.pixelColor(x + 2, img.height() - 5) != QColor(Qt::red));
    }

    void headerSkins_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QColor>("background");
        QTest::addColumn<QColor>("bottom");
        QTest::newRow("light") << false << QColor(241, 241, 241) << QColor(241, 241, 241);
        QTest::newRow("dark") << true << QColor(53, 55, 56) << QColor("#595b5c");
    }
    void headerSkins()
    {
        QFETCH(bool, dark);
        QFETCH(QColor, background);
        QFETCH(QColor, bottom);
        PaintedChart c(gantt::Week, gantt::Day, 100);
        c.topic(c.root(), kMonday, 3);
        // Set before paint(), because the skin is read while painting.
        Qtitan::OfficeStyle::s_isOffice2013Dark = dark;
        const QImage img = c.paint();
        // Five pixels into Monday's column, clear of the line at the column's start.
        const int x = c.x(c.model->xOfTime(at(kMonday))) + 5;
        QCOMPARE(img.pixelColor(x, 5), background);
        // The header covers y 0 to 39, so this is its last line and 40 the first one below it.
        QCOMPARE(img.pixelColor(x, 39), background);
        // Light: no bottom line, the header simply ends at 40.
        QCOMPARE(img.pixelColor(x, 40), dark ? bottom : QColor(Qt::white));
    }

    void lowerLabels_data()
    {
        QTest::addColumn<int>("minor");
        QTest::addColumn<int>("percent");
        QTest::addColumn<QString>("label");
        const QString fmt = QStringLiteral("yyyy-MM-dd");
        QTest::newRow("Week 60") << int(gantt::Week) << 60 << QStringLiteral("Mar 02");
        QTest::newRow("Day 60") << int(gantt::Day) << 60 << QStringLiteral("Mar 02");
        // The label gets shorter with the scale: for a day it is the bare day number at 20, month
        // and day at 60 and the whole date in the given format at 100.
        QTest::newRow("Day 20") << int(gantt::Day) << 20 << QStringLiteral("2");
        QTest::newRow("Day 100") << int(gantt::Day) << 100 << QStringLiteral("2026-03-02");
        QTest::newRow("Year 100") << int(gantt::Year) << 100 << QStringLiteral("2026-03-02");
        QTest::newRow("Year 60") << int(gantt::Year) << 60 << QStringLiteral("2026");
        QTest::newRow("Year 20") << int(gantt::Year) << 20 << QStringLiteral("26");
        QTest::newRow("Year 40") << int(gantt::Year) << 40 << QStringLiteral("26");
        // An empty label is the expected result here: a month column at this scale carries no
        // text.
        QTest::newRow("Month 40") << int(gantt::Month) << 40 << QString();
        QTest::newRow("Quarter") << int(gantt::Quarter) << 20 << QStringLiteral("Q1");
        QTest::newRow("Month 100") << int(gantt::Month) << 100 << QStringLiteral("Mar-2026");
    }
    void lowerLabels()
    {
        QFETCH(int, minor);
        QFETCH(int, percent);
        QFETCH(QString, label);
        // The month names come from the default locale, so it is fixed to C; otherwise "Mar" would
        // depend on the machine's language.
        QLocale::setDefault(QLocale::c());
        const QDateTime dt(kMonday, QTime(0, 0));
        QCOMPARE(GanttGraphicsView::lowerLabel(minor, percent, dt, QStringLiteral("yyyy-MM-dd")), label);
    }

    // Minor Week, major Month: a month starting on a Wednesday gets its upper
    // label between the Mondays, at the interpolated place; one starting on a
    // Monday at that Monday's column.
    void weekColumnsMonthLabels()
    {
        PaintedChart c(gantt::Month, gantt::Week, 100);
        // April 2026 starts on a Wednesday, June 2026 on a Monday.
        c.topic(c.root(), QDate(2026, 3, 30), 70);
        const QImage img = c.paint();
        // Week starts in ascending order. Column i begins at i * 100 in the chart at this scale.
        const QVector<uint>& mondays = c.model->boundaries[3];
        const uint start = c.model->chartStart;
        const QColor separator(135, 135, 135);
        const uint april = at(QDate(2026, 4, 1));
        const int i = mondays.indexOf(at(QDate(2026, 3, 30)));
        QVERIFY(i >= 0 && i + 1 < mondays.size());
        // Interpolates between the chart start and the next Monday. The first of April lies 2 days
        // after Monday 30 March, so it falls 2/7 into that column: with i = 0 that is 100 * 2 / 7
        // = 28.57, cut to 28.
        const uint u = uint(double(i + 1) * 100 * double(april - start) / double(mondays.at(i + 1) - start));
        QCOMPARE(img.pixelColor(c.x(u), 10), separator);
        const int june = mondays.indexOf(at(QDate(2026, 6, 1)));
        QVERIFY(june >= 0);
        // Scrolled so that June's first column begins 100 pixels from the left edge, which leaves
        // room for the following week too.
        const QImage later = c.paintAt(june * 100 - 100);
        QVERIFY(c.x(june * 100 + 100) < later.width());
        QCOMPARE(later.pixelColor(c.x(june * 100), 10), separator);
        // One column on is Monday 8 June. A week begins there but no month, so the upper header
        // line has no separator.
        QVERIFY(later.pixelColor(c.x(june * 100 + 100), 10) != separator);
    }

    // Minor Hour without working hours: no columns, no grid, no crash.
    void hourScaleWithoutWorkingHours()
    {
        PaintedChart c(gantt::Day, gantt::Hour, 100);
        // The day starts at 18:00 and finishes at 10:00, so no working time is left and the
        // chart's width must come out as 0.
        c.doc->gantt.dayStart = 18 * 3600;
        c.doc->gantt.dayFinish = 10 * 3600;
        c.topic(c.root(), kMonday, 2);
        const QImage img = c.paint();
        QCOMPARE(c.model->chartWidth, 0u);
        for (int x = 0; x < 300; x += 7)
            QCOMPARE(img.pixelColor(x, 60), QColor(Qt::white));
    }

    // A link leaves the predecessor's right end along the middle of its bar
    // (no back link when the successor starts later) and turns down to it;
    // the link's undo entry does not rebuild the rows under the edit.
    void linkPath()
    {
        PaintedChart c(gantt::Week, gantt::Day, 100);
        JXMMShape* a = c.topic(c.root(), kMonday, 1);
        JXMMShape* b = c.topic(c.root(), kMonday.addDays(2), 1);
        c.paint();
        // Linking takes rows, which is why the chart is painted once before this, and a second
        // time after it to show the link.
        QVERIFY(c.model->addLink(c.row(a), c.row(b)));
        const QImage img = c.paint();
        const QColor link(100, 100, 100);
        const int cy = c.y(a);
        QCOMPARE(img.pixelColor(c.x(c.row(a)->rightX) + 3, cy), link);
        // The vertical part of the link runs 4 pixels right of the successor's left end; 10 pixels
        // below the first bar's middle it is between the two bars.
        const int tx = c.x(c.row(b)->leftX) + 4;
        QCOMPARE(img.pixelColor(tx, cy + 10), link);
    }

    // Bars are drawn for the rows in view only, but a link between rows above
    // and below the view still crosses it.
    void linkAcrossTheView()
    {
        PaintedChart c(gantt::Week, gantt::Day, 100);
        JXMMShape* a = c.topic(c.root(), kMonday, 1);
        QVector<JXMMShape*> between;
        // These tasks start one day after the successor, so their bars stay to the right of the
        // link's vertical part and cannot cover the sampled pixel.
        for (int i = 0; i < 120; ++i)
            between << c.topic(c.root(), kMonday.addDays(3), 1);
        JXMMShape* b = c.topic(c.root(), kMonday.addDays(2), 1);
        c.paint();
        QVERIFY(c.model->addLink(c.row(a), c.row(b)));
        c.paint();
        JXMMShape* middle = between.at(60);
        c.chart->verticalScrollBar()->setValue(int(c.row(middle)->topY) - c.chart->viewport()->height() / 2);
        // Makes sure that neither end of the link is in view: the predecessor's row lies above the
        // top edge and the successor's below the bottom one.
        QVERIFY(c.y(a, 24) < 0 && c.y(b, -8) > c.chart->viewport()->height());
        const QImage img = c.chart->viewport()->grab().toImage();
        const int tx = c.x(c.row(b)->leftX) + 4;
        QCOMPARE(img.pixelColor(tx, c.y(middle)), QColor(100, 100, 100));
        // The rows in view have their bars.
        const GanttTaskRow* r = c.row(middle);
        QCOMPARE(img.pixelColor(c.x(r->leftX + r->width / 2), c.y(middle)), kNotDone);
    }

    // The export leaves out the rows a collapsed summary hides.
    void exportHideList()
    {
        PaintedChart c(gantt::Week, gantt::Day, 100);
        JXMMShape* s = c.topic(c.root(), kMonday, 4);
        c.topic(s, kMonday, 2);
        c.topic(c.root(), kMonday, 1);
        c.paint();
        c.model->setCollapsed(s->id(), true);
        QList<bool> shown;
        c.chart->showOrHideList(shown);
        // The list has one entry per row in row order, and a hidden row is marked false instead of
        // being dropped.
        QCOMPARE(shown, QList<bool>({true, false, true}));
    }

    // The painted buttons: zoom in and out step the scale, close hides the area.
    void buttons()
    {
        PaintedChart c(gantt::Week, gantt::Day, 60);
        c.topic(c.root(), kMonday, 3);
        c.paint();
        QWidget* vp = c.chart->viewport();
        // The pointer enters the chart and a repaint follows before the button rectangles are
        // first asked for.
        QTest::mouseMove(vp, QPoint(20, 100));
        vp->repaint();
        QTest::mouseClick(vp, Qt::LeftButton, {}, c.chart->zoomInRect().center());
        QCOMPARE(c.doc->gantt.scalePercent, 100);
        QTest::mouseClick(vp, Qt::LeftButton, {}, c.chart->zoomInRect().center());
        // Above 100 percent the zoom goes over to the next finer unit at its smallest scale: Day
        // 100 becomes Hour 20. Zooming out takes exactly that step back.
        QCOMPARE(c.doc->getMinorUnit(), int(gantt::Hour));
        QCOMPARE(c.doc->gantt.scalePercent, 20);
        QTest::mouseClick(vp, Qt::LeftButton, {}, c.chart->zoomOutRect().center());
        QCOMPARE(c.doc->getMinorUnit(), int(gantt::Day));
        QCOMPARE(c.doc->gantt.scalePercent, 100);
        QCOMPARE(c.chart->viewScalePercent(), 100);
        QTest::mouseClick(vp, Qt::LeftButton, {}, c.chart->closeRect().center());
        QVERIFY(!c.gantt.isGanttShown());
    }
};

// The class with Q_OBJECT is defined in a .cpp, so the moc output has to be included after it.
QTEST_MAIN(TestGanttPaint)
#include "test_gantt_paint.moc"
