/*
 * Covers the zoom controls in the main window's status bar and the factor they give the page. A
 * CanvasFixture puts a canvas and a page into the window and counts the zoom calls; without one
 * only the controls can move. Tests drive the slider, the typed field, the presets and the fit
 * commands, then compare the page's factor, the number of zoom calls and the three controls. A
 * single call matters because the controls are updated by the zoom and must not start another.
 * ZoomMath is also tested alone with plain numbers.
 */
#include <QSpinBox>
#include <QToolButton>
#include <QtTest>

#include "app_test_config.h"
#include "CustomRClickMenu.h"
#include "JXConfig.h"
#include "MainWindow.h"
#include "QtitanRibbon.h"
#include "TestConfigDir.h"
#include "UnitUtil.h"
#include "status/ZoomMath.h"
#include "statusbar_canvas_fixture.h"

using Qtitan::OfficeStyle;

class TestAppZoom : public QObject
{
    Q_OBJECT
private:
    TestConfigDir* m_config = nullptr;
    MainWindow* w = nullptr;

    // Button, field and slider are passed separately because they can differ: the slider's range
    // is shorter, and the button rounds where the field cuts off. A failed comparison leaves only
    // this helper; the test is marked as failed but runs on.
    void expectControls(const QString& button, int field, int slider)
    {
        QCOMPARE(w->zoomButton()->text(), button);
        QCOMPARE(w->zoomField()->value(), field);
        QCOMPARE(w->zoomSlider()->value(), slider);
    }

private slots:
    void init()
    {
        m_config = openFreshConfig();
        OfficeStyle::s_isOutlineMode = false;
        w = new MainWindow;
    }
    // The window is a bare pointer owned from init() to here. It is deleted before its
    // configuration closes, and the static outline flag is cleared so that the next test does not
    // inherit it.
    void cleanup()
    {
        delete w;
        w = nullptr;
        OfficeStyle::s_isOutlineMode = false;
        closeFreshConfig(m_config);
    }

    void barIsBuilt()
    {
        QVERIFY(w->statusBar());
        QCOMPARE(w->zoomButton()->objectName(), QStringLiteral("zoompercent"));
        QCOMPARE(w->countButton()->objectName(), QStringLiteral("statusBar"));
        QCOMPARE(w->zoomButton()->menu(), static_cast<QMenu*>(w->zoomMenu()));
        expectControls("100%", 100, 100);
        QCOMPARE(w->zoomField()->minimum(), 10);
        QCOMPARE(w->zoomField()->maximum(), 1000);
        QCOMPARE(w->zoomSlider()->minimum(), 10);
        QCOMPARE(w->zoomSlider()->maximum(), 400);
        QStringList texts;
        for (QAction* a : w->zoomMenu()->actions())
            if (!a->isSeparator() && !a->text().isEmpty())
                texts << a->text();
        QCOMPARE(texts, QStringList({"Whole Page", "Page Width", "400 %", "200 %", "150 %", "125 %", "100 %", "75 %",
                                     "50 %", "25 %"}));
        // The status-bar pictures are in the resources.
        QVERIFY(!QPixmap(":/view/image/view/4_fitwindow.png").isNull());
        QVERIFY(!QPixmap(":/view/wimage32/view/4_fullscreen.png").isNull());
    }

    void sliderZoomsCanvas()
    {
        CanvasFixture f(w);
        // The signal is emitted without moving the slider, which still stands at 100. Finding it
        // at 130 afterwards shows that the window writes the value back, and the single zoom call
        // shows that this does not zoom again.
        emit w->zoomSlider()->valueChanged(130);
        expectControls("130%", 130, 130);
        QCOMPARE(f.page->zoomFactor(), 1.3);
        QCOMPARE(f.canvas->zoomCalls(), 1);
    }

    void typedPercent_data()
    {
        QTest::addColumn<int>("typed");
        QTest::addColumn<double>("factor");
        QTest::addColumn<int>("slider");
        QTest::newRow("250") << 250 << 2.5 << 250;
        // Above the slider's range the slider stops at 400 without zooming back.
        QTest::newRow("500") << 500 << 5.0 << 400;
        QTest::newRow("10") << 10 << 0.1 << 10;
    }
    void typedPercent()
    {
        QFETCH(int, typed);
        QFETCH(double, factor);
        QFETCH(int, slider);
        CanvasFixture f(w);
        // The event record is not tied to this window, so the test compares with the count taken
        // before and not with a fixed number.
        const int before = countEvents(DataFormat::recentEvents(), "Zoom (Input)");
        // The menu is opened first, or the later check that typing a value closes it would prove
        // nothing.
        w->zoomMenu()->show();
        w->zoomField()->setValue(typed);
        // Setting a value in code does not emit this signal, so it stands in for pressing Enter or
        // leaving the field.
        emit w->zoomField()->editingFinished();
        QCOMPARE(f.page->zoomFactor(), factor);
        QCOMPARE(f.canvas->zoomCalls(), 1);
        expectControls(QString::number(typed) + "%", typed, slider);
        QVERIFY(!w->zoomMenu()->isVisible());
        QCOMPARE(countEvents(DataFormat::recentEvents(), "Zoom (Input)"), before + 1);
    }

    void presets_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<double>("factor");
        QTest::addColumn<QString>("button");
        // The index follows the order of the percent entries in the menu: 0 is 400 %, 3 is 125 %,
        // 5 is 75 % and 7 is 25 %. An index past the end leaves the page at 1.0.
        QTest::newRow("400") << 0 << 4.0 << "400%";
        QTest::newRow("125") << 3 << 1.25 << "125%";
        QTest::newRow("75") << 5 << 0.75 << "75%";
        QTest::newRow("25") << 7 << 0.25 << "25%";
        QTest::newRow("out of range") << 12 << 1.0 << "100%";
    }
    void presets()
    {
        QFETCH(int, index);
        QFETCH(double, factor);
        QFETCH(QString, button);
        CanvasFixture f(w);
        const int before = countEvents(DataFormat::recentEvents(), "Zoom");
        w->zoomLevelChanged(index);
        QCOMPARE(f.page->zoomFactor(), factor);
        // At the page's own factor nothing zooms, but the choice is still recorded.
        QCOMPARE(f.canvas->zoomCalls(), factor == 1.0 ? 0 : 1);
        QCOMPARE(w->zoomButton()->text(), button);
        QCOMPARE(countEvents(DataFormat::recentEvents(), "Zoom"), before + 1);
    }

    // In outline mode a preset is recorded like any other choice, but the page keeps its factor:
    // index 0 would otherwise give 4.0.
    void presetsWaitForOutlineView()
    {
        CanvasFixture f(w);
        OfficeStyle::s_isOutlineMode = true;
        const int before = countEvents(DataFormat::recentEvents(), "Zoom");
        w->zoomLevelChanged(0);
        QCOMPARE(f.canvas->zoomCalls(), 0);
        QCOMPARE(f.page->zoomFactor(), 1.0);
        QCOMPARE(countEvents(DataFormat::recentEvents(), "Zoom"), before + 1);
    }

    void brainstormingFitIsFixed()
    {
        CanvasFixture f(w);
        f.addTopic("one");
        // Puts the controls at a value other than the fit's result, so that the last check can
        // tell that the fit left them alone. The calls counted so far are then cleared to count
        // the fit by itself.
        w->zoomSliderPane(80);
        f.canvas->events.clear();
        w->fitToWindow(true);
        QCOMPARE(f.page->zoomFactor(), 1.5);
        QCOMPARE(f.canvas->zoomCalls(), 1);
        expectControls("80%", 80, 80);
    }

    void wholePageUsesSmallerFactor_data()
    {
        QTest::addColumn<QSize>("viewSize");
        QTest::newRow("wide view") << QSize(1600, 500);
        QTest::newRow("tall view") << QSize(500, 1600);
        QTest::newRow("square") << QSize(900, 900);
    }
    void wholePageUsesSmallerFactor()
    {
        QFETCH(QSize, viewSize);
        CanvasFixture f(w, viewSize);
        for (int i = 0; i < 6; ++i)
            f.addTopic(QStringLiteral("Topic %1").arg(i));
        f.canvas->events.clear();
        const QRectF r = f.page->getOutline2(0x4F);
        const double s = UnitUtil::dpiScale96();
        const ZoomMath::FitMargins m = ZoomMath::fitMargins(r.width(), s);
        // The smaller of the two factors is the one at which the whole outline fits. With an
        // outline of 400 x 200 at scale 1 the margin is 120; a view of 1600 x 500 gives (500 -
        // 120) / 200 = 1.9 by height and (1600 - 120) / 400 = 3.7 by width, so 1.9 is used.
        const double expected =
            qMin((viewSize.height() - m.margin) / (r.height() * s), (viewSize.width() - m.margin) / (r.width() * s));
        w->fitToWindow(false);
        // The page keeps the exact factor: the controls do not zoom it again.
        QCOMPARE(f.page->zoomFactor(), qBound(0.1, expected, 10.0));
        QCOMPARE(f.canvas->zoomCalls(), 1);
        // The button rounds while the field and the slider take the whole percent: a factor of
        // 1.239 reads "124%" on the button and 123 in the other two. Above 400 the slider stays at
        // its end and the field goes on up to 1000.
        const int whole = ZoomMath::wholePercent(expected);
        expectControls(QString::number(qRound(expected * 100)) + "%", qBound(10, whole, 1000), qBound(10, whole, 400));
    }

    void tinyFitShowsTheZoomItGot()
    {
        // A view just wider than the margin gives a factor below every control's minimum.
        CanvasFixture f(w);
        f.addTopic("one");
        const QRectF r = f.page->getOutline2(0x4F);
        const double s = UnitUtil::dpiScale96();
        const double m = ZoomMath::fitMargins(r.width(), s).margin;
        // Leaves about a twentieth of the outline's width beside the margin, and a height so large
        // that the width decides. An outline 200 wide at scale 1 has a margin of 180, so the view
        // becomes 180 + 10 + 1 = 191 wide and the factor 11 / 200 = 0.055.
        f.canvas->resize(int(m + 0.05 * r.width() * s) + 1, 4000);
        f.canvas->events.clear();
        // Read back from the canvas, since a widget may limit the size it is given; the check
        // below then confirms that the factor really is under the minimum.
        const QSize v = f.canvas->size();
        const double expected = qMin((v.height() - m) / (r.height() * s), (v.width() - m) / (r.width() * s));
        QVERIFY(expected < 0.1);
        w->fitToWindow(false);
        QCOMPARE(f.canvas->zoomCalls(), 1);
        QCOMPARE(f.page->zoomFactor(), 0.1);
        // The controls show the page's zoom, not the factor it was asked for.
        expectControls("10%", 10, 10);
    }

    void pageWidthScrollsToMainTopic()
    {
        CanvasFixture f(w);
        f.addTopic("one");
        const int scrolls = f.canvas->mainTopicScrolls;
        f.canvas->events.clear();
        w->zoomFitToWidth();
        QCOMPARE(f.canvas->zoomCalls(), 1);
        QCOMPARE(f.canvas->mainTopicScrolls, scrolls + 1);
        const QRectF r = f.page->getOutline2(0x4F);
        const double s = UnitUtil::dpiScale96();
        // Only the width counts here. The 1000 has to match the canvas width the fixture uses when
        // no size is passed.
        const double expected = (1000 - ZoomMath::fitMargins(r.width(), s).margin) / (r.width() * s);
        QCOMPARE(f.page->zoomFactor(), qBound(0.1, expected, 10.0));
    }

    void fitMargins_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("margin");
        QTest::addColumn<double>("offset");
        // The rows sit on both sides of each step, at 320, 500 and 800: wider outlines get a
        // smaller margin and a larger offset.
        QTest::newRow("0") << 0.0 << 180.0 << 1.0;
        QTest::newRow("319") << 319.0 << 180.0 << 1.0;
        QTest::newRow("320") << 320.0 << 120.0 << 2.0;
        QTest::newRow("499") << 499.0 << 120.0 << 2.0;
        QTest::newRow("500") << 500.0 << 100.0 << 3.0;
        QTest::newRow("799") << 799.0 << 100.0 << 3.0;
        QTest::newRow("800") << 800.0 << 80.0 << 5.0;
        QTest::newRow("5000") << 5000.0 << 80.0 << 5.0;
    }
    void fitMargins()
    {
        QFETCH(double, width);
        QFETCH(double, margin);
        QFETCH(double, offset);
        // The scale multiplies the results but not the width steps: at 1.5 a width of 320 still
        // falls in the second group and gives 120 * 1.5 = 180 and 2 * 1.5 = 3.
        for (double s : {1.0, 1.5}) {
            const ZoomMath::FitMargins m = ZoomMath::fitMargins(width, s);
            QCOMPARE(m.margin, margin * s);
            QCOMPARE(m.offset, offset * s);
        }
    }

    void factorArithmetic()
    {
        // An outline without width has nothing to divide by, so the factor falls back to 1.
        QCOMPARE(ZoomMath::pageWidthFactor(1000, 0, 180, 1), 1.0);
        QCOMPARE(ZoomMath::wholePageFactor(1000, 600, 0, 0, 180, 1), 1.0);
        // Only the side with an extent counts: (600 - 180) / 210 = 2.
        QCOMPARE(ZoomMath::wholePageFactor(1000, 600, 0, 210, 180, 1), 2.0);
        QCOMPARE(ZoomMath::roundedPercent(1.234), 123);
        QCOMPARE(ZoomMath::roundedPercent(1.235), 124);
        QCOMPARE(ZoomMath::wholePercent(1.239), 123);
        // In floating point 0.29 * 100 comes out just under 29, so plain truncation would give 28.
        QCOMPARE(ZoomMath::wholePercent(0.29), 29);
        QCOMPARE(ZoomMath::buttonText(250), QStringLiteral("250%"));
    }

    void withoutCanvasOnlyControlsMove()
    {
        w->zoomSliderPane(150);
        expectControls("150%", 150, 150);
        const int before = DataFormat::recentEvents().size();
        w->fitToWindow(false);
        w->zoomFitToWidth();
        // Index 1 would mean 200 %, but without a canvas the controls stay at 150. Nothing is
        // recorded either, unlike a preset in outline mode, which leaves an event.
        w->zoomLevelChanged(1);
        QCOMPARE(DataFormat::recentEvents().size(), before);
        expectControls("150%", 150, 150);
    }

    void countTextSetsWidth()
    {
        w->setStatusBarCount(QStringLiteral("Topics: 3"));
        const int shortWidth = w->countWidth();
        QCOMPARE(w->countButton()->width(), shortWidth);
        QCOMPARE(w->countButton()->text(), QStringLiteral("Topics: 3"));
        w->setStatusBarCount(QStringLiteral("Topics: 3   Characters: 123456   Selected: 12"));
        // The pixel width depends on the font, so the test only asks that a longer text gets more
        // room.
        QVERIFY(w->countWidth() > shortWidth);
        QCOMPARE(w->countButton()->width(), w->countWidth());
    }
};

QTEST_MAIN(TestAppZoom)
#include "test_app_zoom.moc"
