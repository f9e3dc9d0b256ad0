/*
 * Builds shapes from rectangles and an ellipse and checks subtraction, corner rounding, moving and
 * clearing by their bounds and by probing single points. Each test makes its own paths, so none
 * depends on another.
 */
#include <QtTest>

#include "JXPath.h"

class TestGraphicsPath : public QObject
{
    Q_OBJECT
private slots:
    void subtraction_data()
    {
        QTest::addColumn<QRectF>("cut");
        QTest::addColumn<QRectF>("bounds");
        QTest::addColumn<QPointF>("inside");
        QTest::addColumn<QPointF>("outside");
        QTest::newRow("right half") << QRectF(50, 0, 50, 100) << QRectF(0, 0, 50, 100) << QPointF(25, 50)
                                    << QPointF(75, 50);
        // A cut that touches no edge leaves the bounds alone, so only the point in the middle
        // shows the hole.
        QTest::newRow("hole") << QRectF(25, 25, 50, 50) << QRectF(0, 0, 100, 100) << QPointF(10, 10)
                              << QPointF(50, 50);
        QTest::newRow("disjoint") << QRectF(200, 200, 10, 10) << QRectF(0, 0, 100, 100) << QPointF(99, 99)
                                  << QPointF(205, 205);
        QTest::newRow("overhang") << QRectF(-10, 60, 200, 100) << QRectF(0, 0, 100, 60) << QPointF(50, 30)
                                  << QPointF(50, 80);
    }
    void subtraction()
    {
        QFETCH(QRectF, cut);
        QFETCH(QRectF, bounds);
        QFETCH(QPointF, inside);
        QFETCH(QPointF, outside);
        JXPath path;
        path.addRect(QRectF(0, 0, 100, 100));
        JXPath other;
        other.addRect(cut);
        path.subtract(other);
        QCOMPARE(path.boundingRect(), bounds);
        QVERIFY(path.contains(inside));
        QVERIFY(!path.contains(outside));
        QVERIFY(path.toPainterPath().contains(inside));
    }

    void subtractEverything()
    {
        JXPath path;
        path.addRect(QRectF(0, 0, 10, 10));
        JXPath all;
        // One unit larger on each side, so no sliver along a shared edge can keep the path from
        // being empty.
        all.addRect(QRectF(-1, -1, 12, 12));
        path.subtract(all);
        QVERIFY(path.isEmpty());
        QVERIFY(!path.contains(QPointF(5, 5)));
    }

    void roundCorners()
    {
        JXPath path;
        path.addRect(QRectF(0, 0, 100, 40));
        path.setCornerRound(10);
        QCOMPARE(path.boundingRect(), QRectF(0, 0, 100, 40));
        QVERIFY(!path.contains(QPointF(1, 1)));      // cut off by the corner
        // The corner circle has its centre at (10, 10): this point is 9 away and inside, while (1,
        // 1) is 12.7 away.
        QVERIFY(path.contains(QPointF(10, 1)));
        QVERIFY(path.contains(QPointF(50, 20)));
        // A radius larger than the shape is limited to half the short side.
        path.setCornerRound(500);
        QVERIFY(path.contains(QPointF(50, 20)));
        // The limit is 40 / 2 = 20. From the centre (20, 20) this point is 24 away; with the
        // earlier radius of 10 it would be inside, so it also shows that the new radius replaced
        // the old one.
        QVERIFY(!path.contains(QPointF(3, 3)));
        QCOMPARE(path.boundingRect(), QRectF(0, 0, 100, 40));
    }

    void unionOfShapes()
    {
        JXPath path;
        path.addRect(QRectF(0, 0, 10, 10));
        path.addRect(QRectF(5, 5, 10, 10));   // overlap stays filled
        path.addEllipse(QRectF(100, 0, 20, 20));
        QVERIFY(path.contains(QPointF(7, 7)));
        QVERIFY(path.contains(QPointF(110, 10)));
        QCOMPARE(path.boundingRect(), QRectF(0, 0, 120, 20));
        JXPath hole;
        hole.addRect(QRectF(6, 6, 2, 2));
        path.subtract(hole);
        QVERIFY(!path.contains(QPointF(7, 7)));
        QVERIFY(path.contains(QPointF(9, 9)));
        path.translate(QPointF(10, 0));
        // The hole moves along with the shape: (7, 7) is now (17, 7).
        QVERIFY(!path.contains(QPointF(17, 7)));
        QVERIFY(path.contains(QPointF(120, 10)));
        path.clear();
        QVERIFY(path.isEmpty());
    }
};

// A core application is enough, so these tests need no display.
QTEST_GUILESS_MAIN(TestGraphicsPath)
#include "test_graphics_path.moc"
