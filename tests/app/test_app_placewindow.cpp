/*
 * Checks which rectangle WindowPlacement::place picks from a saved rectangle, a list of screen
 * areas, a scale and a flag. Qt Test runs a slot ending in _data first and feeds its rows to the
 * slot of the same name without the suffix. A usable saved rectangle must come back unchanged;
 * otherwise the expected value comes from the class's own default and fitting helpers, and literal
 * rectangles pin the one-screen default separately.
 */
#include <QtTest>

#include "WindowPlacement.h"

class TestAppPlaceWindow : public QObject
{
    Q_OBJECT
private slots:
    void oneScreen_data()
    {
        QTest::addColumn<QRect>("saved");
        QTest::addColumn<double>("scale");
        QTest::addColumn<bool>("useDefault");
        const QRect ok(100, 50, 1200, 800);
        QTest::newRow("inside") << ok << 1.0 << false;
        // At scale 1.0 the left edge must stay at least 150 short of the right border at 1600, so
        // 1451 is refused here and 1450 is kept in the next row.
        QTest::newRow("left edge near right border") << QRect(1600 - 149, 50, 800, 600) << 1.0 << true;
        QTest::newRow("left edge just clear") << QRect(1600 - 150, 50, 800, 600) << 1.0 << false;
        // The margin grows with the scale: 150 * 1.5 = 225 puts the limit at 1375, and 1400 is
        // past it.
        QTest::newRow("near border scaled") << QRect(1600 - 200, 50, 800, 600) << 1.5 << true;
        QTest::newRow("negative top") << QRect(100, -1, 800, 600) << 1.0 << true;
        QTest::newRow("top below area") << QRect(100, 1001, 800, 600) << 1.0 << true;
        QTest::newRow("right edge too far left") << QRect(-700, 50, 800, 600) << 1.0 << true;
    }
    void oneScreen()
    {
        QFETCH(QRect, saved);
        QFETCH(double, scale);
        QFETCH(bool, useDefault);
        const WindowPlacement p = WindowPlacement::place(saved, {QRect(0, 0, 1600, 1000)}, scale, true);
        QCOMPARE(p.useDefault, useDefault);
        QCOMPARE(p.geometry, useDefault ? WindowPlacement::fitted(WindowPlacement::defaultGeometry(scale), QRect(0, 0, 1600, 1000)) : saved);
    }

    // The default rectangle never reaches past the screen: moved first, shrunk only where it must be.
    void defaultFitsTheScreen_data()
    {
        QTest::addColumn<QRect>("area");
        QTest::addColumn<QRect>("expected");
        QTest::newRow("large screen") << QRect(0, 0, 1920, 1080) << QRect(200, 70, 1490, 900);
        // 200 + 1490 = 1690 overruns 1600 by 90, so the left edge goes to 110 and the size stays.
        QTest::newRow("moved left") << QRect(0, 0, 1600, 1000) << QRect(110, 70, 1490, 900);
        QTest::newRow("laptop") << QRect(0, 0, 1366, 740) << QRect(0, 0, 1366, 740);
        // The area ends at 40 + 900 = 940, so the top must rise from 70 to 40, not to 0.
        QTest::newRow("panel on top") << QRect(0, 40, 1600, 900) << QRect(110, 40, 1490, 900);
    }
    void defaultFitsTheScreen()
    {
        QFETCH(QRect, area);
        QFETCH(QRect, expected);
        const WindowPlacement first = WindowPlacement::place(QRect(), {area}, 1.0, false);
        QVERIFY(first.useDefault);
        QCOMPARE(first.geometry, expected);
    }

    void defaultIsScaledAndTruncated()
    {
        QCOMPARE(WindowPlacement::defaultGeometry(1.0), QRect(200, 70, 1490, 900));
        // 70 * 1.25 = 87.5 and 1490 * 1.25 = 1862.5; rounding would give 88 and 1863.
        QCOMPARE(WindowPlacement::defaultGeometry(1.25), QRect(250, 87, 1862, 1125));
    }

    void emptySaved()
    {
        const QRect area(0, 0, 1600, 960);
        // With nothing saved the last argument decides: true fills the area, false gives the
        // fitted default.
        QCOMPARE(WindowPlacement::place(QRect(), {area}, 1.0, true).geometry, area);
        const WindowPlacement first = WindowPlacement::place(QRect(), {area}, 1.0, false);
        QVERIFY(first.useDefault);
        QCOMPARE(first.geometry, WindowPlacement::fitted(WindowPlacement::defaultGeometry(1.0), area));
    }

    void severalScreens_data()
    {
        QTest::addColumn<QRect>("saved");
        QTest::addColumn<bool>("useDefault");
        QTest::newRow("on second") << QRect(2000, 100, 800, 600) << false;
        QTest::newRow("on no screen") << QRect(5000, 100, 800, 600) << true;
        QTest::newRow("right edge near left") << QRect(-700, 100, 800, 600) << true;
    }
    void severalScreens()
    {
        QFETCH(QRect, saved);
        QFETCH(bool, useDefault);
        const QList<QRect> screens{QRect(0, 0, 1600, 1000), QRect(1600, 0, 1920, 1080)};
        const WindowPlacement p = WindowPlacement::place(saved, screens, 1.0, true);
        QCOMPARE(p.useDefault, useDefault);
        QCOMPARE(p.geometry, useDefault ? WindowPlacement::fitted(WindowPlacement::multiScreenDefault(1.0), screens.first()) : saved);
    }
};

QTEST_MAIN(TestAppPlaceWindow)
#include "test_app_placewindow.moc"
