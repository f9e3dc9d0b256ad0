/*
 * Checks screen scaling, unit conversion, paper sizes, an event-loop wait and colour arithmetic
 * against fixed numbers. Slots ending in _data fill a table, and the slot of the same name then
 * runs once per row. UnitUtil's scale is static state set through initScreen, so a scaling test
 * calls that before it reads a value. The state and the RAMIFLOW_SCALE variable outlive a test,
 * which is why cleanup resets both.
 */
#include <QtTest>

#include "JXColor.h"
#include "ColorUtil.h"
#include "JXMath.h"
#include "UnitUtil.h"

class TestGeometryUnit : public QObject
{
    Q_OBJECT
private slots:
    // cleanup runs only after a test, so a RAMIFLOW_SCALE inherited from the shell has to go here
    // or it would override the dpi of the first scale row.
    void initTestCase() { qunsetenv("RAMIFLOW_SCALE"); }
    // QtTest calls it after each test function and after each data row, also when a check failed
    // and returned early, so forcedScale need not restore anything itself.
    void cleanup()
    {
        qunsetenv("RAMIFLOW_SCALE");
        UnitUtil::initScreen(96, 1.0, QSize(1920, 1080));
    }

    void scale_data()
    {
        QTest::addColumn<double>("dpi");
        QTest::addColumn<double>("ratio");
        QTest::addColumn<double>("scale");
        QTest::addColumn<double>("scale96");
        QTest::addColumn<int>("value10");
        QTest::addColumn<int>("value15");
        QTest::addColumn<bool>("isScale");
        QTest::addColumn<bool>("smallImg");
        QTest::addColumn<bool>("smallImgReal");
        QTest::newRow("96 dpi") << 96.0 << 1.0 << 1.0 << 1.0 << 10 << 15 << false << true << true;
        // The scale is dpi / 96, here 1.5, and dpiValue cuts the fraction: 15 * 1.5 = 22.5 gives
        // 22.
        QTest::newRow("144 dpi") << 144.0 << 1.0 << 1.5 << 1.5 << 15 << 22 << true << false << false;
        QTest::newRow("120 dpi") << 120.0 << 1.0 << 1.25 << 1.25 << 12 << 18 << true << false << false;
        // The raw scale of 1.1458 still drives dpiValue (15 * 1.1458 = 17.19, so 17), while
        // dpiScale96 yields 1.25. The two small-image answers differ in this row alone.
        QTest::newRow("110 dpi snaps down") << 110.0 << 1.0 << 110.0 / 96 << 1.25 << 11 << 17 << true << false << true;
        // Below 96 dpi only dpiScale96 is held at 1.0; dpiValue does shrink, 10 * 0.75 = 7.5 to 7,
        // yet isScale stays false.
        QTest::newRow("72 dpi clamps") << 72.0 << 1.0 << 0.75 << 1.0 << 7 << 11 << false << true << true;
        QTest::newRow("96 dpi retina") << 96.0 << 2.0 << 1.0 << 1.0 << 10 << 15 << false << false << false;
        QTest::newRow("huge") << 960.0 << 1.0 << 10.0 << 4.0 << 100 << 150 << true << false << false;
    }
    void scale()
    {
        QFETCH(double, dpi);
        QFETCH(double, ratio);
        QFETCH(double, scale);
        QFETCH(double, scale96);
        QFETCH(int, value10);
        QFETCH(int, value15);
        QFETCH(bool, isScale);
        QFETCH(bool, smallImg);
        QFETCH(bool, smallImgReal);
        UnitUtil::initScreen(dpi, ratio, QSize(1920, 1080));
        QVERIFY(qFuzzyCompare(UnitUtil::dpiScale(), scale));
        QVERIFY(qFuzzyCompare(UnitUtil::dpiScale96(), scale96));
        QCOMPARE(UnitUtil::dpiValue(10), value10);
        QCOMPARE(UnitUtil::dpiValue(15), value15);
        QCOMPARE(UnitUtil::dpiSize(QSize(10, 15)), QSize(value10, value15));
        QCOMPARE(UnitUtil::dpiPoint(QPoint(15, 10)), QPoint(value15, value10));
        QCOMPARE(UnitUtil::isScale(), isScale);
        QCOMPARE(UnitUtil::isSmallImg(), smallImg);
        QCOMPARE(UnitUtil::isSmallImgReal(), smallImgReal);
        QVERIFY(qFuzzyCompare(UnitUtil::dpiAndPixel(), scale * ratio));
        QCOMPARE(UnitUtil::s_pixelRatio, ratio);
        // The cache spans three screens in device pixels: 3 * 1920 * 2 = 11520 wide at ratio 2.
        // s_screenSize below stays without the ratio.
        QCOMPARE(UnitUtil::s_cacheWidth, int(3 * 1920 * ratio));
        QCOMPARE(UnitUtil::s_cacheHeight, int(3 * 1080 * ratio));
        QCOMPARE(UnitUtil::s_screenSize, QSize(1920, 1080));
    }

    void fontAndPictureSizes()
    {
        UnitUtil::initScreen(144, 2.0, QSize(2560, 1440));
        QCOMPARE(UnitUtil::fontSize(9), 9);      // 9 * 1.5 / 1.5
        QCOMPARE(UnitUtil::pixValue(64), 32);
        QCOMPARE(UnitUtil::pixSize(QSize(64, 33)), QSize(32, 16));
        UnitUtil::initScreen(110, 1.0, QSize(1920, 1080));
        QCOMPARE(UnitUtil::fontSize(10), 11);    // 10 * 1.25 / 1.1458 = 10.9
    }

    void forcedScale()
    {
        qputenv("RAMIFLOW_SCALE", "2");
        UnitUtil::initScreen(96, 1.0, QSize(1920, 1080));
        QCOMPARE(UnitUtil::dpiScale(), 2.0);
        QCOMPARE(UnitUtil::dpiValue(7), 14);
        // Text that is no number is ignored and the scale comes from the dpi again. 144 dpi is
        // used so that 1.5 differs from both the earlier 2.0 and the plain 1.0.
        qputenv("RAMIFLOW_SCALE", "nonsense");
        UnitUtil::initScreen(144, 1.0, QSize(1920, 1080));
        QCOMPARE(UnitUtil::dpiScale(), 1.5);
    }

    void platform()
    {
        QVERIFY(!UnitUtil::isWin());
        QVERIFY(!UnitUtil::isMac());
        QVERIFY(UnitUtil::isLinux());
    }

    void waitWithEventsProcessesEvents()
    {
        bool fired = false;
        // Can only fire while events are being processed, so fired proves that the wait runs the
        // event loop and does not just sleep.
        QTimer::singleShot(10, [&fired]() { fired = true; });
        QElapsedTimer t;
        t.start();
        const qint64 passed = waitWithEvents(60);
        QVERIFY(fired);
        QVERIFY(t.elapsed() >= 55);
        QVERIFY(passed >= 60);
        QVERIFY(passed <= t.elapsed());
    }
    void waitWithEventsOfNothingReturnsAtOnce_data()
    {
        QTest::addColumn<int>("ms");
        QTest::newRow("zero") << 0;
        QTest::newRow("negative") << -5;
    }
    void waitWithEventsOfNothingReturnsAtOnce()
    {
        QFETCH(int, ms);
        // Nothing pending runs: the wait is no event round at all.
        bool fired = false;
        QTimer::singleShot(0, [&fired]() { fired = true; });
        QCOMPARE(waitWithEvents(ms), qint64(0));
        QVERIFY(!fired);
        // Runs the event loop until the timer has fired. Needed before returning, since the lambda
        // holds a reference to the local fired.
        QTRY_VERIFY(fired);
    }

    void units_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("pixels");
        // Codes and names must mean the same unit: 5 in, 1 mm, 2 cm, 10 pt, with 96 pixels to the
        // inch.
        QTest::newRow("inch") << 1.0 << 5 << "in" << 96.0;
        QTest::newRow("mm") << 25.4 << 1 << "mm" << 96.0;
        QTest::newRow("cm") << 2.54 << 2 << "cm" << 96.0;
        QTest::newRow("point") << 72.0 << 10 << "pt" << 96.0;
        QTest::newRow("A4 width") << 210.0 << 1 << "mm" << 793.7007874;
        QTest::newRow("half point") << 0.75 << 10 << "pt" << 1.0;
    }
    void units()
    {
        QFETCH(double, value);
        QFETCH(int, code);
        QFETCH(QString, text);
        QFETCH(double, pixels);
        QVERIFY(qAbs(UnitUtil::unitToPixel(value, code) - pixels) < 1e-6);
        QVERIFY(qAbs(UnitUtil::unitToPixel(value, text) - pixels) < 1e-6);
        QVERIFY(qAbs(UnitUtil::pixelToUnit(pixels, code) - value) < 1e-6);
        QVERIFY(qAbs(UnitUtil::pixelToUnit(pixels, text.toUpper()) - value) < 1e-6);
    }

    void papers_data()
    {
        QTest::addColumn<int>("k");
        QTest::addColumn<QSizeF>("paper");
        QTest::newRow("letter") << 0 << QSizeF(816, 1056);
        QTest::newRow("tabloid") << 7 << QSizeF(1056, 1632);
        QTest::newRow("A4") << 13 << QSizeF(210 * 96 / 25.4, 297 * 96 / 25.4);
        QTest::newRow("A3") << 12 << QSizeF(297 * 96 / 25.4, 420 * 96 / 25.4);
        QTest::newRow("B5 envelope") << 21 << QSizeF(176 * 96 / 25.4, 250 * 96 / 25.4);
    }
    void papers()
    {
        QFETCH(int, k);
        QFETCH(QSizeF, paper);
        // second is the whole sheet, first the sheet less 96 pixels, one inch in all, along each
        // axis: letter leaves 720 by 960.
        const QPair<QSizeF, QSizeF> p = UnitUtil::preDefinedPage(k);
        QVERIFY(qAbs(p.second.width() - paper.width()) < 1e-6);
        QVERIFY(qAbs(p.second.height() - paper.height()) < 1e-6);
        QVERIFY(qAbs(p.first.width() - (paper.width() - 96)) < 1e-6);
        QVERIFY(qAbs(p.first.height() - (paper.height() - 96)) < 1e-6);
    }

    void colours()
    {
        JXColor c(100, 150, 200);
        QCOMPARE(c.name(), QStringLiteral("#6496c8"));
        QCOMPARE(c.tint(), 0);
        // A positive tint moves each channel that share of the way to white: 100 + 155 * 0.5 =
        // 177.5, rounded to 178.
        c.modifyTint(50);
        QCOMPARE(c.tint(), 50);
        QCOMPARE(c.qColor(), QColor(178, 203, 228));
        // A negative tint scales towards black. It replaces the earlier tint and starts from the
        // base colour, so 100 becomes 50 and not half of 178.
        c.modifyTint(-50);
        QCOMPARE(c.qColor(), QColor(50, 75, 100));
        c.modifyTint(0);
        QCOMPARE(c.qColor(), QColor(100, 150, 200));
        c.modifyTint(300);
        QCOMPARE(c.tint(), 100);
        QCOMPARE(c.qColor(), QColor(Qt::white));

        JXColor themed;
        themed.setThemeColor(3, QColor("#ff0000"), -20);
        QCOMPARE(themed.themeSlot(), 3);
        QCOMPARE(themed.qColor(), QColor(204, 0, 0));
        QCOMPARE(JXColor(QColor(1, 2, 3, 4)).qColor().alpha(), 4);
        JXColor set;
        set.setColor(10, 20, 30, 40);
        QCOMPARE(set.qColor(), QColor(10, 20, 30, 40));
        QCOMPARE(set.themeSlot(), -1);

        QCOMPARE(ColorUtil::s_hoverMMShape, QColor(0x5b, 0x9b, 0xd5, 160));
        QCOMPARE(ColorUtil::s_selectMMShape.name(), QStringLiteral("#2f80ed"));
        QCOMPARE(ColorUtil::s_selectMMRefShape.name(), QStringLiteral("#f2994a"));
        QCOMPARE(JXMath::jxNormalizeRect(QRectF(10, 10, -4, -6)), QRectF(6, 4, 4, 6));
    }
};

QTEST_MAIN(TestGeometryUnit)
#include "test_geometry_unit.moc"
