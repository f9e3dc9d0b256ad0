// Painting: the spatial index, rendering to images, and drawing only what
// the exposed rectangle crosses.
#include <QtTest>

#include "ActionManager.h"
#include "MapPainter.h"
#include "PageEngine.h"
#include "SpatialGrid.h"
#include "model_view_fixture.h"

#include <QPainter>
#include <random>

class TestModelPaint : public QObject
{
    Q_OBJECT
private slots:
    void gridQueriesMatchBruteForce();
    void gridPointOrderTopmostFirst();
    void renderedPixelsInsideLayout_data();
    void renderedPixelsInsideLayout();
    void exposedRectangleVisitsOnlyItsObjects();
    void collapsedBranchLeavesIndex();
    void selectionImageAndBitmap();
    void oversizedImageRefused();
};

void TestModelPaint::gridQueriesMatchBruteForce()
{
    SpatialGrid g;
    std::mt19937 rnd(3);
    std::uniform_real_distribution<double> pos(-5000, 5000), len(1, 900);
    std::vector<QRectF> rects(2000);
    for (size_t i = 0; i < rects.size(); ++i) {
        rects[i] = QRectF(pos(rnd), pos(rnd), len(rnd), len(rnd));
        g.insert(reinterpret_cast<void*>(i + 1), rects[i], i);
    }
    // move some, remove some
    for (size_t i = 0; i < rects.size(); i += 7) {
        rects[i].translate(1500, -700);
        g.update(reinterpret_cast<void*>(i + 1), rects[i]);
    }
    for (size_t i = 3; i < rects.size(); i += 11) {
        g.remove(reinterpret_cast<void*>(i + 1));
        rects[i] = QRectF();
    }
    for (int q = 0; q < 50; ++q) {
        const QRectF area(pos(rnd), pos(rnd), len(rnd) * 3, len(rnd) * 2);
        std::vector<void*> got = g.query(area);
        std::vector<void*> want;
        for (size_t i = 0; i < rects.size(); ++i)
            if (!rects[i].isNull() && rects[i].intersects(area))
                want.push_back(reinterpret_cast<void*>(i + 1));
        std::sort(got.begin(), got.end());
        std::sort(want.begin(), want.end());
        QCOMPARE(got, want);
    }
}

void TestModelPaint::gridPointOrderTopmostFirst()
{
    SpatialGrid g;
    int a, b, c;
    g.insert(&a, QRectF(0, 0, 100, 100), 1);
    g.insert(&b, QRectF(50, 50, 100, 100), 3);
    g.insert(&c, QRectF(60, 60, 10, 10), 2);
    const std::vector<void*> hits = g.at(QPointF(65, 65));
    QCOMPARE(hits, (std::vector<void*>{&b, &c, &a}));
    QVERIFY(g.at(QPointF(400, 400)).empty());
    // objects crossing a cell boundary are found from both sides
    g.insert(&a, QRectF(500, 500, 30, 30), 1);
    QCOMPARE(g.at(QPointF(510, 510)).size(), size_t(1));
    QCOMPARE(g.at(QPointF(520, 520)).size(), size_t(1));
}

void TestModelPaint::renderedPixelsInsideLayout_data()
{
    QTest::addColumn<int>("layout");
    QTest::newRow("map") << 8;
    QTest::newRow("org chart") << 2;
    QTest::newRow("logic right") << 6;
    QTest::newRow("fishbone") << 24;
    QTest::newRow("radial") << 33;
}

void TestModelPaint::renderedPixelsInsideLayout()
{
    QFETCH(int, layout);
    MapFixture f;
    f.page->setLayoutCodeValue(layout);
    f.root->markLayoutDirty();
    f.build(5, 3);
    const QRectF content = JXLayoutMindmap::contentRect(f.page);
    const int margin = 10;
    const QImage img = f.page->toImage(QColor(Qt::white), QSizeF(), 0x10 | 0x8, 96, 96, margin);
    QVERIFY(!img.isNull());
    QCOMPARE(img.width(), int(std::ceil(content.width() + 2 * margin)));
    // every topic is inside the content, so pixels outside content + margin stay white,
    // and each topic's centre is painted
    int painted = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixel(x, y) != qRgb(255, 255, 255)) {
                ++painted;
                const QPointF pagePt(content.left() - margin + x, content.top() - margin + y);
                QVERIFY2(content.adjusted(-3, -3, 3, 3).contains(pagePt),
                         qPrintable(QStringLiteral("%1,%2").arg(pagePt.x()).arg(pagePt.y())));
            }
    QVERIFY(painted > 1000);
    const QRectF r = f.root->rect();
    const QPoint centre((r.center() - content.topLeft() + QPointF(margin, margin)).toPoint());
    QVERIFY(img.pixel(centre) != qRgb(255, 255, 255));
}

void TestModelPaint::exposedRectangleVisitsOnlyItsObjects()
{
    MapFixture f;
    buildLargeMap(f.page, 3000);
    JXLayoutMindmap::reLayoutMindMap(f.page);
    QImage img(800, 600, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&img);
    const QRectF exposed(f.root->rect().center() - QPointF(400, 300), QSizeF(800, 600));
    p.translate(-exposed.topLeft());
    MapPainter::draw(&p, f.page, exposed, 0, &f.view);
    p.end();
    int crossing = 0;
    PageEngine* e = PageEngine::of(f.page);
    for (JXMMShape* t : f.page->getMMShapeAll(true))
        if (e->indexRectOf(t).intersects(exposed))
            ++crossing;
    QVERIFY(MapPainter::lastVisited() >= 1);
    QVERIFY2(MapPainter::lastVisited() <= crossing + 5,
             qPrintable(QStringLiteral("%1 of %2").arg(MapPainter::lastVisited()).arg(crossing)));
    QVERIFY(MapPainter::lastVisited() < 500);
}

void TestModelPaint::collapsedBranchLeavesIndex()
{
    MapFixture f;
    const auto mains = f.build(3, 4);
    PageEngine* e = PageEngine::of(f.page);
    JXMMShape* child = mains[1]->subShapeAt(2);
    QVERIFY(e->grid.contains(child));
    f.view.toggleCollapse(mains[1]);
    QVERIFY(!e->grid.contains(child));
    // a point on the old place of the hidden child hits nothing of it
    for (void* h : e->grid.at(child->rect().center()))
        QVERIFY(h != child);
    f.doc->actionManager()->undo(1);
    JXLayoutMindmap::reLayoutMindMap(f.page);
    QVERIFY(e->grid.contains(child));
}

void TestModelPaint::selectionImageAndBitmap()
{
    MapFixture f;
    const auto mains = f.build(3, 3);
    const QImage one = mains[0]->toImage(QColor(Qt::white), QSizeF(), 0x10, 96, 96, 20);
    QCOMPARE(one.size(), (mains[0]->rect().adjusted(-20, -20, 20, 20).size()).toSize());
    const QPixmap thumb = f.page->toBitmap(QColor(Qt::white), QSize(200, 150), 0x50, 40, true);
    QCOMPARE(thumb.size(), QSize(200, 150));
}

void TestModelPaint::oversizedImageRefused()
{
    MapFixture f;
    f.build(2, 0);
    // 300 dpi of a wide page area would pass 200 megapixels
    f.root->setPin(QPointF(-100000, -30000));
    JXMMShape* far = f.root->subShapeAt(0);
    Q_UNUSED(far);
    f.view.insertFloatingAt(QPointF(100000, 30000));
    const QImage img = f.page->toImage(QColor(Qt::white), QSizeF(), 0x40050, 300, 300, 40);
    QVERIFY(img.isNull());
}

QTEST_MAIN(TestModelPaint)
#include "test_model_paint.moc"
