// The full-display view: zoom steps and limits, fit, the fading zoom label,
// the floating bar's keys and closing.
#include <QtTest>

#include <QMainWindow>

#include "AppWindow.h"
#include "AppFrame.h"
#include "HoverToolBar.h"
#include "JXDocument.h"
#include "JXFullDisplayView.h"
#include "JXLayoutMindmap.h"
#include "JXMMShape.h"
#include "JXPage.h"
#include "JXText.h"
#include "JXView.h"
#include "MdiView.h"
#include "TestConfigDir.h"
#include "UnitUtil.h"
#include "ZoomLabel.h"

namespace {

// Shows a small mind map in the full-display view of a real main window, and checks zoom, fit,
// label fading, keys and closing. Every test builds its own Display, which makes the document,
// adds three topics, lays them out and hands the page to the view. Tests then change the rate
// through the view, its bar or its zoom label and read the result back from the view. Fading is
// stepped by hand with startUpdateEffect, so it needs no waiting for timers.
struct Display
{
    // Members are built in the order they are declared, and most use an earlier one: frame needs
    // window, view needs frame, and display needs scene and window. Reordering them would read
    // members that aren't built yet.
    TestConfigDir configDir;
    std::unique_ptr<QMainWindow> window = makeMainWindow();
    AppFrame& frame = *AppFrame::of(window.get());
    MdiView& view = *frame.mdiView();
    JXDocument* doc = view.newDocument(QString());
    JXPage* page = view.page();
    QGraphicsScene scene;
    JXFullDisplayView* display = new JXFullDisplayView(&scene, window.get());

    Display()
    {
        for (const char* t : {"one", "two", "three"}) {
            // The central topic is selected again before each insert, so that all three topics
            // hang directly from it.
            view.selectObject(page->centerTopic(true), false);
            view.insertSubTopic()->text()->setPlainText(QString::fromLatin1(t));
        }
        // The texts change the topics' sizes, so the layout is redone before the page is shown.
        JXLayoutMindmap::reLayoutMindMap(page);
        display->showPage(page);
    }
    ~Display()
    {
        // Some tests have closed the display already, by Escape or closeFullScreen, and it isn't
        // closed a second time.
        if (display->isVisible())
            display->closeFullScreen();
        // This runs before the members are destroyed, so the scene and the window still exist
        // while the view goes.
        delete display;
    }
    void ticks(int n)
    {
        for (int i = 0; i < n; ++i)
            display->startUpdateEffect();
    }
};

} // namespace

class TestFullDisplay : public QObject
{
    Q_OBJECT
private slots:
    void zoomLimits_data()
    {
        QTest::addColumn<double>("start");
        QTest::addColumn<int>("command");   // 0 add, 1 minus, 2 wheel rate
        QTest::addColumn<double>("amount");
        QTest::addColumn<double>("expected");
        // One step is 0.3 and the result is held between 0.1 and 9.99: 9.9 + 0.3 = 10.2 becomes
        // 9.99, and 0.3 - 0.3 = 0 becomes 0.1.
        QTest::newRow("add at 9.9") << 9.9 << 0 << 0.0 << 9.99;
        QTest::newRow("add at 1") << 1.0 << 0 << 0.0 << 1.3;
        QTest::newRow("minus at 0.3") << 0.3 << 1 << 0.0 << 0.1;
        QTest::newRow("minus at 1") << 1.0 << 1 << 0.0 << 0.7;
        QTest::newRow("change by 0.1") << 1.0 << 2 << 0.1 << 1.1;
        // Comparisons with NaN are false, so a plain range check could let it through. The
        // expected result is the upper limit.
        QTest::newRow("change not a number") << 1.0 << 2 << qQNaN() << 9.99;
    }
    void zoomLimits()
    {
        QFETCH(double, start);
        QFETCH(int, command);
        QFETCH(double, amount);
        QFETCH(double, expected);
        Display d;
        d.display->setRate(start);
        if (command == 0)
            d.display->zoomAdd();
        else if (command == 1)
            d.display->zoomMinus();
        else
            emit d.display->zoomLabel()->zoomChange(amount);
        QCOMPARE(d.display->rate(), expected);
        QVERIFY(d.display->zoomLabel()->isVisible());
        // Scene rectangle and transform follow the rate.
        const double w = d.display->width(), h = d.display->height(), r = expected;
        // At a width of 1000 and a rate of 1.3 the left edge is (1000 - 1300) * 0.5 = -150 and the
        // scene width is 1300 - 4 = 1296. The cast to int cuts towards zero.
        QCOMPARE(d.display->sceneRect(), QRectF(int((w - w * r) * 0.5), int((h - h * r) * 0.5), w * r - 4, h * r - 4));
        QCOMPARE(d.display->pageTransform().m11(), r * UnitUtil::dpiScale());
    }

    void fitToScreen()
    {
        Display d;
        // Starting from 3 makes sure the fit replaces the old rate.
        d.display->setRate(3);
        d.display->fitViewPreview();
        const QRectF o = d.page->getOutline2(79);
        const QSize s = UnitUtil::s_screenSize;
        // The smaller ratio wins, so the page fits both ways. For an outline of 1120 x 460 on a
        // 1920 x 1080 screen, 1920 / 1200 = 1.6 and 1080 / 540 = 2, so the rate is 1.6.
        QCOMPARE(d.display->rate(), qMin(s.width() / (o.width() + 80), s.height() / (o.height() + 80)));
        QCOMPARE(d.display->lastOutline(), o);
        // Unlike a zoom step, a fit doesn't bring up the label.
        QVERIFY(!d.display->zoomLabel()->isVisible());
        // The page's middle lands in the view's middle.
        const QPointF mid = d.display->pageTransform().map(o.center());
        QVERIFY(qAbs(mid.x() - d.display->width() / 2.0) < 1);
        QVERIFY(qAbs(mid.y() - d.display->height() / 2.0) < 1);
    }

    void labelText_data()
    {
        QTest::addColumn<double>("rate");
        QTest::addColumn<QString>("text");
        // 12.5 % is rounded up to 13.
        QTest::newRow("0.125") << 0.125 << "13%";
        QTest::newRow("1.3") << 1.3 << "130%";
    }
    void labelText()
    {
        QFETCH(double, rate);
        QFETCH(QString, text);
        Display d;
        // Starting one step lower makes zoomAdd land on the wanted rate. For 0.125 the start is
        // -0.175, so setRate must take values below the zoom limit.
        d.display->setRate(rate - 0.3);
        d.display->zoomAdd();
        QCOMPARE(d.display->zoomLabel()->text(), text);
    }

    void labelFades()
    {
        Display d;
        d.display->zoomAdd();
        QVERIFY(d.display->fadeTimer()->isActive());
        QCOMPARE(d.display->fadeTimer()->interval(), 25);
        QVERIFY(d.display->hideTimer()->isActive());
        QCOMPARE(d.display->hideTimer()->interval(), 1000);
        // The fade-in takes five ticks: after four it is still below 0.8 and running, and the
        // fifth reaches 0.8 and stops the timer.
        d.ticks(4);
        QVERIFY(d.display->opacity() < 0.8);
        QVERIFY(d.display->fadeTimer()->isActive());
        d.ticks(1);
        QCOMPARE(d.display->opacity(), 0.8);
        QVERIFY(!d.display->fadeTimer()->isActive());
        // Shown: another zoom keeps 0.8 and starts the hide wait again.
        d.display->zoomAdd();
        d.ticks(1);
        QCOMPARE(d.display->opacity(), 0.8);
        QVERIFY(d.display->hideTimer()->isActive());
        // The hide wait ends: down by 0.08 a tick to 0.
        d.display->hideEffect();
        QVERIFY(!d.display->hideTimer()->isActive());
        double last = d.display->opacity();
        int steps = 0;
        // The cap of 20 ends the loop even if the timer never stops.
        while (d.display->fadeTimer()->isActive() && steps < 20) {
            d.display->startUpdateEffect();
            const double now = d.display->opacity();
            // qFuzzyCompare is of no use near 0, so 1 is added to both sides. The last step may be
            // shorter than 0.08, which the test for 0 allows.
            QVERIFY(qFuzzyCompare(1 + last - now, 1 + 0.08) || now == 0);
            last = now;
            ++steps;
        }
        QCOMPARE(d.display->opacity(), 0.0);
        // Ten steps of 0.08, and one more when rounding leaves a trace above 0.
        QVERIFY(steps == 10 || steps == 11);
    }

    void barKeys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<double>("rate");
        QTest::addColumn<bool>("visible");
        QTest::newRow("ctrl plus") << int(Qt::Key_Plus) << int(Qt::ControlModifier) << 1.3 << true;
        QTest::newRow("ctrl equal") << int(Qt::Key_Equal) << int(Qt::ControlModifier) << 1.3 << true;
        QTest::newRow("ctrl minus") << int(Qt::Key_Minus) << int(Qt::ControlModifier) << 0.7 << true;
        // Without Ctrl the plus key must leave the rate at 1.0.
        QTest::newRow("plus alone") << int(Qt::Key_Plus) << 0 << 1.0 << true;
        QTest::newRow("page key") << int(Qt::Key_Right) << 0 << 1.0 << true;
        QTest::newRow("escape") << int(Qt::Key_Escape) << 0 << 1.0 << false;
    }
    void barKeys()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(double, rate);
        QFETCH(bool, visible);
        Display d;
        d.display->setRate(1.0);
        // The key goes to the floating bar and not to the display, so this checks that the bar
        // passes it on.
        QTest::keyClick(d.display->bar(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(d.display->rate(), rate);
        QCOMPARE(d.display->isVisible(), visible);
    }

    void closing()
    {
        Display d;
        // The static flag is set by hand so that closing has something to clear.
        JXView::s_isFullTravel = true;
        // A zoom first shows the label and starts both timers. Without it the checks below would
        // hold even if closing did nothing to them.
        d.display->zoomAdd();
        d.display->closeFullScreen();
        QVERIFY(!JXView::s_isFullTravel);
        QVERIFY(d.display->bar()->isClosing());
        QVERIFY(!d.display->bar()->isVisible());
        QVERIFY(!d.display->zoomLabel()->isVisible());
        QVERIFY(!d.display->isVisible());
        QVERIFY(!d.display->fadeTimer()->isActive());
        QVERIFY(!d.display->hideTimer()->isActive());
    }

    void zoomLabelWheel_data()
    {
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("zooms");
        QTest::newRow("ctrl") << int(Qt::ControlModifier) << true;
        // Ctrl has to be the sole modifier: with Shift added the turn counts as scrolling.
        QTest::newRow("ctrl shift") << int(Qt::ControlModifier | Qt::ShiftModifier) << false;
        QTest::newRow("none") << 0 << false;
    }
    void zoomLabelWheel()
    {
        QFETCH(int, modifiers);
        QFETCH(bool, zooms);
        Display d;
        d.display->setRate(1.0);
        QSignalSpy zoom(d.display->zoomLabel(), &ZoomLabel::zoomChange);
        QSignalSpy scroll(d.display->zoomLabel(), &ZoomLabel::scrollChange);
        QWheelEvent e(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::KeyboardModifiers(modifiers), Qt::NoScrollPhase, false);
        QApplication::sendEvent(d.display->zoomLabel(), &e);
        QCOMPARE(zoom.count(), zooms ? 1 : 0);
        // Each wheel turn raises exactly one of the two signals.
        QCOMPARE(scroll.count(), zooms ? 0 : 1);
        if (zooms) {
            QCOMPARE(zoom.at(0).at(0).toDouble(), 0.1);
            // One notch of 120 gives a change of 0.1, and the display applies it: 1.0 becomes 1.1.
            QCOMPARE(d.display->rate(), 1.1);
        }
    }
};

QTEST_MAIN(TestFullDisplay)
#include "test_present_fulldisplay.moc"
