// Painting: the spatial index, rendering to images, and drawing only what
// the exposed rectangle crosses.
#include <QtTest>

#include "ActionManager.h"
#include "JXImage.h"
#include "JXMark.h"
#include "JXMarkData.h"
#include "JXMarkGroup.h"
#include "JXMarkSheet.h"
#include "MapPainter.h"
#include "PageEngine.h"
#include "PathFlattening.h"
#include "SpatialGrid.h"
#include "ConnectorGeometry.h"
#include "ColorUtil.h"
#include "JXColor.h"
#include "JXTable.h"
#include "JXWatermark.h"
#include "ThemeStyle.h"
#include "model_view_fixture.h"
#include "TestPictures.h"

#include <QPainter>
#include <QPicture>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <random>

// Tests painting by setting a fast or partial way of working beside a plain reference: grid
// queries beside a scan of the rectangles, a redrawn piece beside the whole picture, banded or
// culled lines beside an ordinary pass. Tests of drawing build a map with MapFixture, paint it
// into a QImage and count pixels. The painter's last...() counters tell of the latest draw, so
// they are read before the next one. A slot ending in _data fills the rows its namesake fetches.
// Band count and culling are settings shared between tests, so a test that changes them puts them
// back.
class TestModelPaint : public QObject
{
    Q_OBJECT
private slots:
    void gridQueriesMatchBruteForce();
    void watermarkInPiecesLooksAsInOnePass_data();
    void watermarkInPiecesLooksAsInOnePass();
    void gridPointOrderTopmostFirst();
    void gridTallEntriesMatchBruteForce();
    void gridMixedSizesMatchBruteForce_data();
    void gridMixedSizesMatchBruteForce();
    void gridCopyKeepsItsOwnCells();
    void renderedPixelsInsideLayout_data();
    void renderedPixelsInsideLayout();
    void exposedRectangleVisitsOnlyItsObjects();
    void collapsedBranchLeavesIndex();
    void addedTopicsStackInPageOrder_data();
    void addedTopicsStackInPageOrder();
    void selectionImageAndBitmap();
    void oversizedImageRefused();
    void marksShowTheirOwnPicture_data();
    void marksShowTheirOwnPicture();
    void pictureSelectionFramesThePicture();
    void foldedBadgeNeverUndercounts_data();
    void foldedBadgeNeverUndercounts();
    void orgChartElbowsMeetBetweenTheRows();
    void farLineBundleDrawnOnceLooksTheSame_data();
    void farLineBundleDrawnOnceLooksTheSame();
    void farLinePiecesEndAsTheWholeLine_data();
    void farLinePiecesEndAsTheWholeLine();
    void branchLinesTakeTheirTopicsLook_data();
    void branchLinesTakeTheirTopicsLook();
    void branchLinesInBandsLookAsInOnePass_data();
    void branchLinesInBandsLookAsInOnePass();
    void visibleFlatteningKeepsWhatCrossesTheArea_data();
    void visibleFlatteningKeepsWhatCrossesTheArea();
    void bandedPartsMatchTheWholeDrawing_data();
    void bandedPartsMatchTheWholeDrawing();
    void textOnAFillReads_data();
    void textOnAFillReads();
    void unseenLinesLeftOutLookTheSame_data();
    void unseenLinesLeftOutLookTheSame();
};

namespace {
// The topic drawn alone at four times its size on white.
QImage drawnTopic(JXMMShape* t, double scale)
{
    const QRectF r = t->rect();
    // The image holds just the topic's rectangle, so a topic of 100 by 30 drawn at scale 4 gives
    // 400 by 120 pixels.
    QImage img((r.size() * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(scale, scale);
    // Coming after scale(), this shift counts in page units: the topic's top left corner lands on
    // pixel 0,0 at whatever scale. Callers rely on that when they map a mark's or picture's
    // rectangle into the image.
    p.translate(-r.topLeft());
    MapPainter::drawTopic(&p, t, MapPainter::Output);
    return img;
}
// The strongest contrast with the ground that the strongest twentieth of
// a picture's other pixels reach (1 when there are none).
double inkContrast(const QImage& picture, const QColor& ground)
{
    // One ratio per pixel that differs from the ground. A high rank is taken instead of the mean,
    // because the soft edges of glyphs blend with the ground and would pull a mean down even where
    // the strokes read well.
    std::vector<double> ratios;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const double r = ColorUtil::contrastRatio(QColor(picture.pixel(x, y)), ground);
            // A pixel of the ground's own luminance has ratio 1; the small margin drops those and
            // near copies of it.
            if (r > 1.05)
                ratios.push_back(r);
        }
    // Fewer than three differing pixels count as no ink. The check also keeps the index below from
    // going under zero.
    if (ratios.size() < 3)
        return 1.0;
    std::sort(ratios.begin(), ratios.end());
    // The lowest ratio among the strongest twentieth, and among at least three pixels: 200 ratios
    // give index 190, 30 ratios give index 27. A single odd pixel therefore cannot decide the
    // result.
    return ratios[ratios.size() - std::max<size_t>(3, ratios.size() / 20)];
}
} // namespace

// A part of the page drawn again (as a repaint of a changed area does) lays
// the watermark's tiles where the whole page has them.
void TestModelPaint::watermarkInPiecesLooksAsInOnePass_data()
{
    QTest::addColumn<bool>("diagonal");
    QTest::addColumn<QRectF>("piece");
    // The pieces start away from the page's corner, so tiles laid from the piece's own corner
    // would fall elsewhere than in the whole drawing. Two of them reach the page's right edge (137
    // + 263 = 400), the last lies wholly inside.
    QTest::newRow("right part") << false << QRectF(137, 0, 263, 300);
    QTest::newRow("lower right part, slanted") << true << QRectF(91, 113, 309, 187);
    QTest::newRow("small inner part") << false << QRectF(55, 71, 90, 60);
}

void TestModelPaint::watermarkInPiecesLooksAsInOnePass()
{
    QFETCH(bool, diagonal);
    QFETCH(QRectF, piece);
    JXWatermark mark;
    mark.kind = 1;
    mark.text = QStringLiteral("DRAFT");
    mark.alpha = 255;
    mark.color = JXColor(QColor(Qt::black));
    mark.diagonal = diagonal;
    const QRectF whole(0, 0, 400, 300);
    QImage once(400, 300, QImage::Format_RGB32);
    once.fill(Qt::white);
    {
        QPainter p(&once);
        mark.draw(&p, nullptr, 0, whole);
    }
    // Starting from a copy means the pixels outside the piece already agree; they count as apart
    // only if drawing the piece touches them.
    QImage again = once;
    {
        QPainter p(&again);
        // The piece is wiped first, as a repaint would do. With the old text left in place, a tile
        // that was not drawn again would go unnoticed.
        p.fillRect(piece, Qt::white);
        // No clip is set on the painter, so what the mark draws beyond the piece lands on the kept
        // picture and is counted too.
        mark.draw(&p, nullptr, 0, piece);
    }
    int apart = 0;
    // The comparison covers all 120,000 pixels, inside the piece and outside it.
    for (int y = 0; y < once.height(); ++y)
        for (int x = 0; x < once.width(); ++x)
            apart += once.pixel(x, y) != again.pixel(x, y);
    // glyph edges on the piece's border may round apart
    QVERIFY2(apart < 40, qPrintable(QString::number(apart)));
    // Two empty pictures would also be equal, so the first drawing must differ from plain white.
    QImage blank(once.size(), QImage::Format_RGB32);
    blank.fill(Qt::white);
    QVERIFY(once != blank);
}

void TestModelPaint::gridQueriesMatchBruteForce()
{
    SpatialGrid g;
    // A fixed seed repeats the same rectangles and queries in each run, so a failure can be
    // reproduced.
    std::mt19937 rnd(3);
    std::uniform_real_distribution<double> pos(-5000, 5000), len(1, 900);
    std::vector<QRectF> rects(2000);
    for (size_t i = 0; i < rects.size(); ++i) {
        rects[i] = QRectF(pos(rnd), pos(rnd), len(rnd), len(rnd));
        // The handles are numbers cast to pointers, not objects. Adding 1 keeps index 0 from
        // becoming a null pointer, and the expected lists are built with the same cast. The index
        // also serves as z.
        g.insert(reinterpret_cast<void*>(i + 1), rects[i], i);
    }
    // move some, remove some
    for (size_t i = 0; i < rects.size(); i += 7) {
        // The list and the grid are changed in step: the list is the truth that the later scan
        // reads.
        rects[i].translate(1500, -700);
        g.update(reinterpret_cast<void*>(i + 1), rects[i]);
    }
    // grow some over many cells, shrink others into one
    for (size_t i = 5; i < rects.size(); i += 13) {
        // Index 5 is odd and grows to 2600 by 1700, index 18 is even and shrinks to 3 by 3, and so
        // on in turn, so entries gain and lose cells in the same pass.
        rects[i].setSize(i % 2 ? QSizeF(2600, 1700) : QSizeF(3, 3));
        g.update(reinterpret_cast<void*>(i + 1), rects[i]);
    }
    for (size_t i = 3; i < rects.size(); i += 11) {
        g.remove(reinterpret_cast<void*>(i + 1));
        // A null rectangle marks an entry as removed. The random sizes start at 1, so no live
        // entry looks like that.
        rects[i] = QRectF();
    }
    for (int q = 0; q < 50; ++q) {
        // Areas reach up to 2700 by 1800, large enough to take in entries of quite different
        // sizes.
        const QRectF area(pos(rnd), pos(rnd), len(rnd) * 3, len(rnd) * 2);
        std::vector<void*> got = g.query(area);
        std::vector<void*> want;
        for (size_t i = 0; i < rects.size(); ++i)
            if (!rects[i].isNull() && rects[i].intersects(area))
                want.push_back(reinterpret_cast<void*>(i + 1));
        // Both lists are sorted because this test asks only which entries are found; the order of
        // results is checked in the tests with tall and mixed entries. A handle returned twice
        // would still fail the comparison.
        std::sort(got.begin(), got.end());
        std::sort(want.begin(), want.end());
        QCOMPARE(got, want);
    }
}

// Entries over many cells (the connectors of a long column of siblings) among
// small ones: queries and points find what a scan of every rectangle finds, in
// z-order, while entries turn tall and small again and go.
void TestModelPaint::gridTallEntriesMatchBruteForce()
{
    SpatialGrid g;
    std::mt19937 rnd(7);
    std::uniform_real_distribution<double> pos(-20000, 20000), len(1, 600), tall(40000, 90000);
    std::vector<QRectF> rects(1500);
    for (size_t i = 0; i < rects.size(); ++i) {
        // Each third entry starts at y = -45000 and is 40000 to 90000 tall, so it ends somewhere
        // between -5000 and 45000 and passes through many rows of cells.
        rects[i] = i % 3 ? QRectF(pos(rnd), pos(rnd), len(rnd), len(rnd)) : QRectF(pos(rnd), -45000, len(rnd), tall(rnd));
        g.insert(reinterpret_cast<void*>(i + 1), rects[i], i);
    }
    for (size_t i = 0; i < rects.size(); i += 5) {
        // Changes go both ways: entry 15 was tall and becomes 20 by 20, entry 10 was small and
        // becomes tall. The old cells must let go of an entry as surely as the new ones take it
        // up.
        rects[i] = i % 2 ? QRectF(pos(rnd), pos(rnd), 20, 20) : QRectF(pos(rnd), pos(rnd), 300, tall(rnd));
        g.update(reinterpret_cast<void*>(i + 1), rects[i]);
    }
    for (size_t i = 2; i < rects.size(); i += 7) {
        g.remove(reinterpret_cast<void*>(i + 1));
        rects[i] = QRectF();
    }
    // Counts entries, not the cells they lie in: a tall one still adds one, and a removed one adds
    // nothing.
    QCOMPARE(g.count(), int(std::count_if(rects.begin(), rects.end(), [](const QRectF& r) { return !r.isNull(); })));
    for (int q = 0; q < 60; ++q) {
        const QRectF area(pos(rnd), pos(rnd), len(rnd) * 4, len(rnd) * 3);
        std::vector<void*> want;
        for (size_t i = 0; i < rects.size(); ++i)
            if (!rects[i].isNull() && rects[i].intersects(area))
                want.push_back(reinterpret_cast<void*>(i + 1));
        // bottom first: z is the insertion number
        QCOMPARE(g.query(area), want);
        const QPointF p = area.center();
        std::vector<void*> under;
        // The loop runs from the last index down to 0, testing before it decrements so that the
        // unsigned counter never wraps inside the body. That gives the topmost first, the reverse
        // of the order query() returns.
        for (size_t i = rects.size(); i-- > 0;)
            if (!rects[i].isNull() && rects[i].contains(p))
                under.push_back(reinterpret_cast<void*>(i + 1));
        QCOMPARE(g.at(p), under);
    }
    // After clear() an area that spans the whole range of positions must find nothing, tall
    // entries included.
    g.clear();
    QCOMPARE(g.query(QRectF(-50000, -50000, 100000, 100000)).size(), size_t(0));
}

// Boxes, long thin rectangles (a topic's line to a far parent) and huge
// ones, moved between sizes: queries and hit tests still find exactly the
// rectangles brute force finds, in z-order.
void TestModelPaint::gridMixedSizesMatchBruteForce_data()
{
    QTest::addColumn<int>("seed");
    QTest::addColumn<double>("longest");
    // The number is the upper limit for the long sides; the lower limit is 1000 in each row, so
    // moderate and extreme lengths are mixed.
    QTest::newRow("lines of a wide branch") << 5 << 40000.0;
    QTest::newRow("page-sized") << 9 << 300000.0;
    QTest::newRow("beyond the coarsest cells") << 13 << 3.0e7;
}

void TestModelPaint::gridMixedSizesMatchBruteForce()
{
    QFETCH(int, seed);
    QFETCH(double, longest);
    SpatialGrid g;
    std::mt19937 rnd{quint32(seed)};
    std::uniform_real_distribution<double> pos(-30000, 30000), small(1, 400), big(1000, longest), pick(0, 1);
    auto makeRect = [&](size_t i) {
        // The kind follows from the index: a small box, a tall line, a wide line, a rectangle
        // large both ways. The thin sides are at most 400 / 8 = 50.
        switch (i % 4) {
        case 0: return QRectF(pos(rnd), pos(rnd), small(rnd), small(rnd));
        case 1: return QRectF(pos(rnd), pos(rnd), small(rnd) / 8, big(rnd));   // tall line
        case 2: return QRectF(pos(rnd), pos(rnd), big(rnd), small(rnd) / 8);   // wide line
        default: return QRectF(pos(rnd), pos(rnd), big(rnd), big(rnd));
        }
    };
    std::vector<QRectF> rects(1500);
    for (size_t i = 0; i < rects.size(); ++i) {
        rects[i] = makeRect(i);
        // Here z runs against the order of insertion: entry 0 gets 1500 and entry 1499 gets 1. A
        // grid that returned entries as they were inserted would fail.
        g.insert(reinterpret_cast<void*>(i + 1), rects[i], quint64(rects.size() - i));
    }
    // sizes change between fine and coarse cells both ways; some leave
    for (size_t i = 0; i < rects.size(); i += 5) {
        // pick gives a step of 0, 1 or 2 on top of i + 1, so the entry takes one of the three
        // other kinds. Entry 5, a tall line, becomes a wide line, a large rectangle or a small
        // box.
        rects[i] = makeRect(i + 1 + size_t(pick(rnd) * 3));
        QRectF old;
        // Odd entries change through update(), even ones through move(), so both ways of giving an
        // entry a new rectangle are held to the same reference. Neither call passes z, so the
        // order set at insertion has to survive.
        if (i % 2)
            g.update(reinterpret_cast<void*>(i + 1), rects[i]);
        else
            QVERIFY(g.move(reinterpret_cast<void*>(i + 1), rects[i], old));
    }
    for (size_t i = 2; i < rects.size(); i += 9) {
        g.remove(reinterpret_cast<void*>(i + 1));
        rects[i] = QRectF();
    }
    // large objects are indexed up to a window around their origin
    const double reach = 255 * SpatialGrid::kCell * 512;
    // The reference for query(): an intersecting rectangle is expected only while the area starts
    // within `reach` of the rectangle's left and top edges. A plain intersection test would expect
    // far ends of huge rectangles that the index does not cover.
    auto findable = [&](size_t i, const QRectF& area) {
        const QRectF r = rects[i];
        return !r.isNull() && r.intersects(area) && area.right() >= r.left() && area.bottom() >= r.top()
            && area.left() <= r.left() + reach && area.top() <= r.top() + reach;
    };
    std::uniform_real_distribution<double> extent(10, 5000);
    for (int q = 0; q < 80; ++q) {
        // Every tenth area is 40 times as wide, up to 200,000 units, so broad queries are tried
        // beside ordinary ones.
        const QRectF area(pos(rnd), pos(rnd), extent(rnd) * (q % 10 == 0 ? 40 : 1), extent(rnd));
        std::vector<void*> want;
        for (size_t i = rects.size(); i-- > 0;)   // z falls with i: drawing order is i descending
            if (findable(i, area))
                want.push_back(reinterpret_cast<void*>(i + 1));
        QCOMPARE(g.query(area), want);
        // The hit test has a tolerance of 2, which the reference imitates by growing each
        // rectangle by 2 on all sides. Its scan goes up through the indices because z falls with
        // them, which puts the topmost first.
        const QPointF p = area.center();
        std::vector<void*> under;
        for (size_t i = 0; i < rects.size(); ++i)
            if (!rects[i].isNull() && rects[i].adjusted(-2, -2, 2, 2).contains(p))
                under.push_back(reinterpret_cast<void*>(i + 1));
        QCOMPARE(g.at(p, 2), under);
    }
    QCOMPARE(g.count(), int(std::count_if(rects.begin(), rects.end(), [](const QRectF& r) { return !r.isNull(); })));
}

void TestModelPaint::gridPointOrderTopmostFirst()
{
    SpatialGrid g;
    int a, b, c;
    g.insert(&a, QRectF(0, 0, 100, 100), 1);
    g.insert(&b, QRectF(50, 50, 100, 100), 3);
    g.insert(&c, QRectF(60, 60, 10, 10), 2);
    // The point 65,65 lies in all three rectangles. Their z values 1, 3 and 2 give the order b, c,
    // a, although c was inserted last and is the smallest.
    const std::vector<void*> hits = g.at(QPointF(65, 65));
    QCOMPARE(hits, (std::vector<void*>{&b, &c, &a}));
    QVERIFY(g.at(QPointF(400, 400)).empty());
    // objects crossing a cell boundary are found from both sides
    g.insert(&a, QRectF(500, 500, 30, 30), 1);
    // Exactly one hit is expected from either point, so an object that lies in more than one cell
    // must not be reported twice.
    QCOMPARE(g.at(QPointF(510, 510)).size(), size_t(1));
    QCOMPARE(g.at(QPointF(520, 520)).size(), size_t(1));
}

// Objects linked after a copy go into the grid they were given to.
void TestModelPaint::gridCopyKeepsItsOwnCells()
{
    SpatialGrid g;
    int a, b, c;
    g.insert(&a, QRectF(10, 10, 20, 20), 1);
    // One copy is made by construction and the other below by assignment to an existing grid; C++
    // treats these as separate operations, so each is tried.
    const SpatialGrid copy = g;
    g.insert(&b, QRectF(40, 10, 20, 20), 2);
    SpatialGrid other;
    other = g;
    g.insert(&c, QRectF(70, 10, 20, 20), 3);
    const QRectF cell(0, 0, 500, 500);
    // The three objects lie close together in one area. If the grids shared storage, b or c,
    // inserted after this copy was taken, would turn up in it.
    QCOMPARE(copy.query(cell), (std::vector<void*>{&a}));
    QCOMPARE(other.query(cell), (std::vector<void*>{&a, &b}));
    QCOMPARE(g.query(cell), (std::vector<void*>{&a, &b, &c}));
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
    // At 96 dpi a page unit is one pixel here: the width expected below is the content's width
    // plus ten pixels on each side, rounded up. Content 300.4 wide gives an image of 321.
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
                // Turns a pixel back into a page point: pixel 10,10 is the top left corner of the
                // content. The 3 units allowed around the content leave room for line widths and
                // soft edges.
                const QPointF pagePt(content.left() - margin + x, content.top() - margin + y);
                QVERIFY2(content.adjusted(-3, -3, 3, 3).contains(pagePt),
                         qPrintable(QStringLiteral("%1,%2").arg(pagePt.x()).arg(pagePt.y())));
            }
    // Without this a blank image would pass, as the check in the loop runs only for painted
    // pixels.
    QVERIFY(painted > 1000);
    const QRectF r = f.root->rect();
    // The forward mapping, from page to pixel, for the middle of the main idea.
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
    // A window of 800 by 600 centred on the main idea, at one pixel to a unit, as a screen would
    // expose it.
    const QRectF exposed(f.root->rect().center() - QPointF(400, 300), QSizeF(800, 600));
    p.translate(-exposed.topLeft());
    MapPainter::draw(&p, f.page, exposed, 0, &f.view);
    p.end();
    int crossing = 0;
    // The expected number is counted from the rectangles the index holds for the topics, not from
    // rect(), since those decide what an area finds.
    PageEngine* e = PageEngine::of(f.page);
    for (JXMMShape* t : f.page->getMMShapeAll(true))
        if (e->indexRectOf(t).intersects(exposed))
            ++crossing;
    QVERIFY(MapPainter::lastVisited() >= 1);
    // Compares the work done with what the area crosses, with a few visits to spare, so a painter
    // that walks the whole map fails although its picture would look the same.
    QVERIFY2(MapPainter::lastVisited() <= crossing + 5,
             qPrintable(QStringLiteral("%1 of %2").arg(MapPainter::lastVisited()).arg(crossing)));
    // A limit of its own, independent of `crossing`: should the index rectangles swell until most
    // topics cross the window, the check above would still hold but this one would not.
    QVERIFY(MapPainter::lastVisited() < 500);
}

void TestModelPaint::collapsedBranchLeavesIndex()
{
    MapFixture f;
    const auto mains = f.build(3, 4);
    PageEngine* e = PageEngine::of(f.page);
    JXMMShape* child = mains[1]->subShapeAt(2);
    // Checked first so that the absence after folding means something.
    QVERIFY(e->grid.contains(child));
    f.view.toggleCollapse(mains[1]);
    // The index is looked at right after the fold, with no layout call in between: the hidden
    // child must already be gone from it.
    QVERIFY(!e->grid.contains(child));
    // a point on the old place of the hidden child hits nothing of it
    for (void* h : e->grid.at(child->rect().center()))
        QVERIFY(h != child);
    // One undo step unfolds the branch again; after the layout the child has to be back in the
    // index, or it could be neither drawn nor hit.
    f.doc->actionManager()->undo(1);
    JXLayoutMindmap::reLayoutMindMap(f.page);
    QVERIFY(e->grid.contains(child));
}

void TestModelPaint::addedTopicsStackInPageOrder_data()
{
    QTest::addColumn<int>("added");
    QTest::newRow("a few") << 30;
    // The same check at a size where thousands of entries join the index before one layout, so a
    // shortcut for large batches has to keep the same order as single insertions.
    QTest::newRow("very many at once") << 6000;
}

// Topics added to a laid-out page, a few or very many before the next layout,
// lie in the index in the order of the page's children (a point meets the
// later one on top).
void TestModelPaint::addedTopicsStackInPageOrder()
{
    QFETCH(int, added);
    MapFixture f;
    const auto mains = f.build(3, 2);
    PageEngine* e = PageEngine::of(f.page);
    // The topics go to the three main topics in turn, so neighbours in order of creation belong to
    // different branches.
    for (int i = 0; i < added; ++i)
        mains[i % 3]->addSubTopic(nullptr, false, false);
    JXLayoutMindmap::reLayoutMindMap(f.page);
    // Maps each object to its position in the page's child list, the order the index is measured
    // against.
    QHash<const void*, int> place;
    for (size_t i = 0; i < f.page->shapes().size(); ++i)
        place.insert(f.page->shapes()[i], int(i));
    // A query returns the lowest z first, so over the whole page it lists the objects from bottom
    // to top.
    const std::vector<void*> stacked = e->grid.query(f.page->pageRect());
    // Holds the page positions of the topics in stacking order; other objects in the result are
    // passed over. An object unknown to the page gets -1.
    std::vector<int> order;
    for (void* h : stacked)
        if (static_cast<JXObject*>(h)->objToMMShape())
            order.push_back(place.value(h, -1));
    // Equal counts show that no topic is absent from the index. A sorted list alone would not
    // tell.
    QCOMPARE(int(order.size()), f.page->getMMShapeAll(false).size());
    QVERIFY(std::is_sorted(order.begin(), order.end()));
    // The list is sorted, so its first value is the smallest; if that is not -1, none is.
    QVERIFY(order.front() >= 0);
}

void TestModelPaint::selectionImageAndBitmap()
{
    MapFixture f;
    const auto mains = f.build(3, 3);
    const QImage one = mains[0]->toImage(QColor(Qt::white), QSizeF(), 0x10, 96, 96, 20);
    // The margin of 20 is added on each side and 96 dpi keeps one pixel to a unit: a topic of 100
    // by 30 gives 140 by 70.
    QCOMPARE(one.size(), (mains[0]->rect().adjusted(-20, -20, 20, 20).size()).toSize());
    const QPixmap thumb = f.page->toBitmap(QColor(Qt::white), QSize(200, 150), 0x50, 40, true);
    // The bitmap has exactly the size asked for, whatever the proportions of the page.
    QCOMPARE(thumb.size(), QSize(200, 150));
}

void TestModelPaint::marksShowTheirOwnPicture_data()
{
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("mark");
    QTest::newRow("red flag") << "flag" << "red";
    QTest::newRow("orange flag") << "flag" << "orange";
    QTest::newRow("blue flag") << "flag" << "blue";
    QTest::newRow("priority 1") << "priority" << "1";
    // This group name makes the test create a group with a picture file of its own and register it
    // in the sheet.
    QTest::newRow("custom picture") << "custom" << "tile";
}

void TestModelPaint::marksShowTheirOwnPicture()
{
    QFETCH(QString, group);
    QFETCH(QString, mark);
    JXMarkSheet& sheet = JXMarkSheet::getInstance();
    // The sheet is one shared instance, so a row that finds the flag group already there does not
    // load it again.
    if (!sheet.groupByName(QStringLiteral("flag")))
        QVERIFY(sheet.load());
    // Deletes its folder when the function ends, so it is declared up here to outlive the drawing
    // that reads the picture file.
    QTemporaryDir dir;
    JXMarkGroup* custom = nullptr;
    if (group == QLatin1String("custom")) {
        // A user's picture mark: a plain teal square.
        QImage tile(40, 40, QImage::Format_ARGB32);
        tile.fill(QColor(0, 128, 128));
        const QString file = dir.filePath(QStringLiteral("tile.png"));
        QVERIFY(tile.save(file));
        custom = new JXMarkGroup;
        custom->name = group;
        custom->createMarkData(mark)->path = file;
        sheet.addMarkGroup(custom);
    }
    const JXMarkData* data = sheet.findMark(group, mark, nullptr);
    QVERIFY(data);

    MapFixture f;
    const auto mains = f.build(1, 0);
    JXMMShape* t = mains[0];
    t->addMark(group, mark);
    JXLayoutMindmap::reLayoutMindMap(f.page);
    const TopicParts parts = topicParts(t);
    // One mark was added, so parts.marks[0] is that mark with the rectangle it takes on the page.
    QCOMPARE(parts.marks.size(), 1);
    const double scale = 4;
    const QImage drawn = drawnTopic(t, scale);
    // The mark's place in the enlarged picture: its offset from the topic's corner times 4. A mark
    // 6,5 into the topic and 16 wide starts at pixel 24,20 and is 64 pixels wide.
    const QRectF at((parts.marks[0].second.topLeft() - t->rect().topLeft()) * scale, parts.marks[0].second.size() * scale);

    // The picture the mark panel shows, drawn alone on transparency.
    QImage want(drawn.size(), QImage::Format_ARGB32_Premultiplied);
    want.fill(Qt::transparent);
    {
        QPainter p(&want);
        p.setRenderHint(QPainter::Antialiasing);
        // An SVG file is rendered straight into the target rectangle, so it is as sharp as the
        // enlarged topic; other files are scaled as images.
        if (data->filePath().endsWith(QLatin1String(".svg"))) {
            QSvgRenderer renderer(data->filePath());
            QVERIFY(renderer.isValid());
            renderer.render(&p, at);
        } else {
            p.drawImage(at, QImage(data->filePath()));
        }
    }
    // Every pixel the picture covers fully has the picture's colour.
    int covered = 0;
    int same = 0;
    for (int y = int(at.top()); y < int(at.bottom()); ++y)
        for (int x = int(at.left()); x < int(at.right()); ++x) {
            const QRgb w = want.pixel(x, y);
            // Half-covered edge pixels mix with the topic's fill in the drawing but with nothing
            // in the reference, so only opaque ones can be compared.
            if (qAlpha(w) != 255)
                continue;
            ++covered;
            const QRgb d = drawn.pixel(x, y);
            // Each channel may be up to 23 levels off, which leaves room for different scaling of
            // the same picture but not for a flag of another colour.
            if (std::abs(qRed(d) - qRed(w)) < 24 && std::abs(qGreen(d) - qGreen(w)) < 24
                && std::abs(qBlue(d) - qBlue(w)) < 24)
                ++same;
        }
    // The group leaves the shared sheet before the two last checks, because a failing QVERIFY
    // returns at once and would leave it there for the rows that follow.
    if (custom)
        sheet.removeMarkGroup(custom);
    // With nothing covered the comparison after this would read 0 >= 0 and pass. With 400 covered
    // pixels at least 380 must agree.
    QVERIFY(covered > 100);
    QVERIFY2(same >= covered * 95 / 100, qPrintable(QStringLiteral("%1 of %2").arg(same).arg(covered)));
}

void TestModelPaint::pictureSelectionFramesThePicture()
{
    MapFixture f;
    const auto mains = f.build(2, 0);
    JXMMShape* t = mains[1];
    auto* picture = new JXImage(JXKind::Picture);
    QPixmap pixels(60, 40);
    pixels.fill(Qt::darkGreen);
    picture->setBitmap(pixels, QStringLiteral("png"));
    t->appendChild(picture, true);
    // The topic is laid out with its new picture first, then the page around it, so that the
    // places read below are final.
    t->calcLayout();
    JXLayoutMindmap::reLayoutMindMap(f.page);
    // Stays empty if the topic's parts do not list the picture, which the next check would catch.
    QRectF inTopic;
    for (const auto& pic : topicParts(t).pictures)
        if (pic.first == picture)
            inTopic = pic.second;
    QVERIFY(!inTopic.isEmpty());
    QVERIFY(t->rect().contains(inTopic));
    // The rectangle shown for a picture is its place within the topic, while a topic's is its own
    // rectangle.
    QCOMPARE(shownRect(picture), inTopic);
    QCOMPARE(shownRect(t), t->rect());

    // The frame is drawn around the picture and nowhere near the main idea.
    f.view.selectObject(picture, false);
    const QRectF area = JXLayoutMindmap::contentRect(f.page).adjusted(-20, -20, 20, 20);
    QImage img(area.size().toSize(), QImage::Format_ARGB32_Premultiplied);
    QImage plain(img.size(), img.format());
    // Both images are drawn alike except that only the first gets the view, which holds the
    // selection. Pixels that differ between them therefore belong to what the view adds.
    for (QImage* target : {&img, &plain}) {
        target->fill(Qt::white);
        QPainter p(target);
        p.translate(-area.topLeft());
        MapPainter::draw(&p, f.page, area, 0, target == &img ? &f.view : nullptr);
    }
    auto changedIn = [&](const QRectF& r) {
        int n = 0;
        // Page units are turned into pixels and cut to the image, so a rectangle grown past the
        // border does not read outside it.
        const QRect px = r.translated(-area.topLeft()).toAlignedRect() & img.rect();
        for (int y = px.top(); y <= px.bottom(); ++y)
            for (int x = px.left(); x <= px.right(); ++x)
                if (img.pixel(x, y) != plain.pixel(x, y))
                    ++n;
        return n;
    };
    // The picture's rectangle is widened by 6 units because the frame lies around it, partly
    // outside.
    QVERIFY(changedIn(inTopic.adjusted(-6, -6, 6, 6)) > 20);
    QCOMPARE(changedIn(f.root->rect()), 0);
}

void TestModelPaint::foldedBadgeNeverUndercounts_data()
{
    QTest::addColumn<int>("hidden");
    QTest::addColumn<QString>("text");
    QTest::newRow("one") << 1 << "1";
    QTest::newRow("ninety-nine") << 99 << "99";
    // 99 is the last number shown as it is. From 100 on the plus says that more are hidden, where
    // a bare 99 would tell too few.
    QTest::newRow("a hundred") << 100 << "99+";
    QTest::newRow("a thousand") << 1000 << "99+";
}

void TestModelPaint::foldedBadgeNeverUndercounts()
{
    QFETCH(int, hidden);
    QFETCH(QString, text);
    QCOMPARE(MapPainter::foldedCountText(hidden), text);

    // The count stays inside the badge's ring: around the ring's inner edge
    // and outside it the badge looks as it does with a one-digit count.
    const double zoom = 4;
    // Draws just the badge of a folded main topic with `count` subtopics and hands back its
    // centre. Each call builds a map of its own, so the pictures differ only by the count.
    auto badge = [&](int count, QPointF* centre) {
        MapFixture f;
        JXMMShape* m = f.build(1, 0).first();
        for (int i = 0; i < count; ++i)
            m->addSubTopic(nullptr, false, false);
        m->setCollapsed(true);
        JXLayoutMindmap::reLayoutMindMap(f.page);
        const QRectF r = m->rect();
        *centre = QPointF(r.right() + 9, r.center().y());
        // The badge's centre is taken 9 units right of the topic's edge; a square of 18 around it
        // gives 72 by 72 pixels at zoom 4, with the centre at 9,9 in units of the area.
        const QRectF area(*centre - QPointF(9, 9), QSizeF(18, 18));
        QImage img((area.size() * zoom).toSize(), QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::white);
        QPainter p(&img);
        p.scale(zoom, zoom);
        p.translate(-area.topLeft());
        MapPainter::draw(&p, f.page, area, 0, nullptr);
        return img;
    };
    QPointF c, c1;
    const QImage shown = badge(hidden, &c);
    const QImage one = badge(1, &c1);
    // The pictures can be compared pixel by pixel only if the badge sits at the same place in both
    // maps.
    QCOMPARE(c, c1);
    // Only pixels more than 6.1 units from the centre are compared. In the middle row pixel 60
    // lies at 60.5 / 4 = 15.125, about 6.13 away, and counts; pixel 59 is about 5.88 away and may
    // hold part of the number.
    int differ = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            if (QLineF(QPointF(x + 0.5, y + 0.5) / zoom, QPointF(9, 9)).length() > 6.1)
                differ += shown.pixel(x, y) != one.pixel(x, y);
    QCOMPARE(differ, 0);
}

void TestModelPaint::orgChartElbowsMeetBetweenTheRows()
{
    MapFixture f;
    f.page->setLayoutCodeValue(2);   // org chart: main topics in a row below
    f.root->markLayoutDirty();
    const auto mains = f.build(5, 0);
    // Branches leave the main idea downwards and enter each child from above:
    // in the gaps between the children nothing runs along their tops.
    const QRectF area = JXLayoutMindmap::contentRect(f.page).adjusted(-10, -10, 10, 10);
    QImage img(area.size().toSize(), QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::white);
    {
        QPainter p(&img);
        p.translate(-area.topLeft());
        MapPainter::draw(&p, f.page, area, MapPainter::Output, nullptr);
    }
    // There has to be room between the main idea and the row, or a bend halfway down could not be
    // told from one along the tops.
    QVERIFY(mains[0]->rect().top() - f.root->rect().bottom() > 8);
    int gapPixels = 0;
    int inked = 0;
    for (int i = 0; i + 1 < mains.size(); ++i) {
        const QRectF a = mains[i]->rect(), b = mains[i + 1]->rect();
        // Two pixels above the higher of the two tops: with a top at 200 and the area starting at
        // 50 this is row 148.
        const int y = int(std::min(a.top(), b.top()) - area.top()) - 2;
        // Two pixels at either side are left out, so the outline of a child or its soft edge is
        // not taken for a line.
        for (int x = int(a.right() - area.left()) + 2; x < int(b.left() - area.left()) - 2; ++x) {
            ++gapPixels;
            if (img.pixel(x, y) != qRgb(255, 255, 255))
                ++inked;
        }
    }
    // Makes sure gaps were looked at; if the children touched, the loops would be empty and find
    // no ink.
    QVERIFY(gapPixels > 20);
    QCOMPARE(inked, 0);
}

void TestModelPaint::oversizedImageRefused()
{
    MapFixture f;
    f.build(2, 0);
    // 300 dpi of a wide page area would pass 200 megapixels
    f.root->setPin(QPointF(-100000, -30000));
    JXMMShape* far = f.root->subShapeAt(0);
    Q_UNUSED(far);
    // Together with the main idea pinned at the opposite corner, this stretches the content over
    // about 200,000 by 60,000 units, 12,000 million square units even before the resolution
    // enlarges it.
    f.view.insertFloatingAt(QPointF(100000, 30000));
    const QImage img = f.page->toImage(QColor(Qt::white), QSizeF(), 0x40050, 300, 300, 40);
    // A refusal comes back as a null image, so callers have to test for it before they use the
    // result.
    QVERIFY(img.isNull());
}

void TestModelPaint::farLineBundleDrawnOnceLooksTheSame_data()
{
    QTest::addColumn<QPointF>("offset");   // from the main topic's right edge
    QTest::addColumn<double>("zoom");
    QTest::newRow("beside the parent") << QPointF(150, 0) << 1.0;
    QTest::newRow("far above the parent") << QPointF(40, -3000) << 1.0;
    QTest::newRow("zoomed out") << QPointF(150, -4000) << 0.25;
    QTest::newRow("zoomed in") << QPointF(40, -2000) << 2.0;
}

void TestModelPaint::farLineBundleDrawnOnceLooksTheSame()
{
    QFETCH(QPointF, offset);
    QFETCH(double, zoom);
    MapFixture f;
    // A single main topic with 800 subtopics makes a very tall column, so hundreds of lines leave
    // one point and run nearly on top of each other.
    const JXMMShape* main = f.build(1, 800).first();
    const QPointF at(main->rect().right() + offset.x(), main->rect().center().y() + offset.y());
    const QSize size(600, 400);
    // The area in page units that fills the image: at zoom 0.25 the 600 by 400 pixels show 2400 by
    // 1600 units, at zoom 2 only 300 by 200.
    const QRectF area(at - QPointF(size.width() / 2.0, size.height() / 2.0) / zoom, QSizeF(size) / zoom);
    auto setUp = [&](QPainter& p) {
        p.scale(zoom, zoom);
        p.translate(-area.topLeft());
    };
    // Drawn on the screen's kind of device, and recorded as vector commands
    // (where every line is kept) then played back on the same kind.
    QImage drawn(size, QImage::Format_ARGB32_Premultiplied);
    drawn.fill(Qt::white);
    {
        QPainter p(&drawn);
        setUp(p);
        MapPainter::draw(&p, f.page, area, MapPainter::Output, nullptr);
    }
    // Has to be read before the recording is drawn, as the counter holds the pieces of the latest
    // drawing only.
    const int stroked = MapPainter::lastFarPieces();
    QPicture recorded;
    {
        QPainter p(&recorded);
        setUp(p);
        MapPainter::draw(&p, f.page, area, MapPainter::Output, nullptr);
    }
    const int allPieces = MapPainter::lastFarPieces();
    QImage reference(size, QImage::Format_ARGB32_Premultiplied);
    reference.fill(Qt::white);
    {
        QPainter p(&reference);
        recorded.play(&p);
    }
    QVERIFY2(allPieces > 300, qPrintable(QString::number(allPieces)));
    // Less than a quarter of the pieces may be stroked on the image: of 400, at most 99. Without
    // this check a painter that left nothing out would pass the comparison too.
    QVERIFY2(stroked * 4 < allPieces, qPrintable(QStringLiteral("%1 of %2").arg(stroked).arg(allPieces)));
    // Where many lines run within a fraction of a pixel of each other, their
    // soft edges add up a shade darker than the few drawn: every line is
    // there, within a pixel, and nothing is drawn where none runs.
    auto inkedAt = [](const QImage& img, int x, int y, int within) {
        for (int dy = -within; dy <= within; ++dy)
            for (int dx = -within; dx <= within; ++dx) {
                const int u = x + dx, v = y + dy;
                if (u >= 0 && v >= 0 && u < img.width() && v < img.height() && qRed(img.pixel(u, v)) < 200)
                    return true;
            }
        return false;
    };
    int inked = 0, missing = 0, extra = 0;
    long long diff = 0;
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) {
            const QRgb a = drawn.pixel(x, y), b = reference.pixel(x, y);
            diff += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
            // A clearly dark pixel needs only some ink, below 200, within one pixel in the other
            // picture. The looser limit lets a line be a little softer or shifted by a fraction,
            // while a lost line is still found. The same test runs the other way for extra ink.
            if (qRed(b) < 120) {
                ++inked;
                missing += !inkedAt(drawn, x, y, 1);
            }
            if (qRed(a) < 120)
                extra += !inkedAt(reference, x, y, 1);
        }
    // The search above is worth something only if the reference shows a fair amount of lines.
    QVERIFY2(inked > 2000, qPrintable(QString::number(inked)));
    QCOMPARE(missing, 0);
    QCOMPARE(extra, 0);
    // The mean difference per channel stays below 2 levels: over 600 x 400 x 3 = 720,000 values
    // the sum must be under 1,440,000.
    QVERIFY2(diff / (3.0 * size.width() * size.height()) < 2.0, qPrintable(QString::number(diff)));
}

void TestModelPaint::farLinePiecesEndAsTheWholeLine_data()
{
    QTest::addColumn<int>("child");   // whose topic the area shows
    QTest::addColumn<QPointF>("offset");   // of the area's centre from the child's left edge
    QTest::newRow("a line ends in the area") << 2 << QPointF(0, 0);
    QTest::newRow("lines cross the area") << 5 << QPointF(-40, 0);
    QTest::newRow("a line bends in the area") << 30 << QPointF(-20, 20);
}

// A line cut to the drawn area, its pieces stroked on their own, shows what
// the whole line stroked shows: round ends where the line ends, no gap and
// no cap where it was cut.
void TestModelPaint::farLinePiecesEndAsTheWholeLine()
{
    QFETCH(int, child);
    QFETCH(QPointF, offset);
    MapFixture f;
    JXMMShape* main = f.build(1, 36).first();
    const JXMMShape* t = main->subShapeAt(child);
    const QSize size(240, 160);
    // Rounded to whole pixels, so that lines fall on the same fractions of a pixel in the part as
    // in the whole drawing; otherwise soft edges would differ for that reason alone.
    const QPoint at = (QPointF(t->rect().left(), t->rect().center().y()) + offset).toPoint();
    const QRect area(at - QPoint(size.width() / 2, size.height() / 2), size);
    // every line of the map lies whole inside this one
    const QRect all = f.page->pageRect().toAlignedRect().adjusted(-50, -50, 50, 50);
    QVERIFY(all.contains(area));
    auto drawn = [&](const QRect& r) {
        QImage img(r.size(), QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::white);
        QPainter p(&img);
        p.translate(-r.topLeft());
        MapPainter::draw(&p, f.page, r, MapPainter::Output, nullptr);
        return img;
    };
    const QImage part = drawn(area);
    // Shows that cutting took place in the part. It is read before the whole map is drawn, which
    // sets the counter anew.
    QVERIFY2(MapPainter::lastFarPieces() > 0, "no line was cut to the area");
    // The whole map is drawn in one go and the same area copied out, moved from page coordinates
    // to those of the large image.
    const QImage whole = drawn(all).copy(area.translated(-all.topLeft()));
    int inked = 0, worst = 0;
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) {
            const QRgb a = part.pixel(x, y), b = whole.pixel(x, y);
            inked += qRed(b) < 200;
            // Keeps the largest difference in one channel, since a small gap or an extra cap
            // touches few pixels and would vanish in a sum.
            worst = std::max({worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                              std::abs(qBlue(a) - qBlue(b))});
        }
    QVERIFY2(inked > 100, qPrintable(QString::number(inked)));
    // Differences in soft edges are allowed up to 71 of 255 levels.
    QVERIFY2(worst < 72, qPrintable(QString::number(worst)));
}

void TestModelPaint::branchLinesTakeTheirTopicsLook_data()
{
    QTest::addColumn<int>("rainbow");  // the page's rainbow mode
    QTest::addColumn<bool>("ownColor"); // one subtopic's branch in a colour of its own
    QTest::addColumn<bool>("ownWidth"); // one main topic's branch wider
    QTest::newRow("the theme's colour") << 0 << false << false;
    QTest::newRow("a colour per main topic") << 1 << false << false;
    QTest::newRow("one of its own among them") << 1 << true << false;
    QTest::newRow("one of its own, one wider") << 0 << true << true;
}

// Every branch line is drawn in its own topic's branch colour, whatever the
// lines drawn before it took.
void TestModelPaint::branchLinesTakeTheirTopicsLook()
{
    QFETCH(int, rainbow);
    QFETCH(bool, ownColor);
    QFETCH(bool, ownWidth);
    MapFixture f;
    const QVector<JXMMShape*> mains = f.build(4, 3);
    f.page->setRainbowModeValue(rainbow);
    if (ownColor)
        mains.at(1)->subShapeAt(1)->setBranchColor(JXColor(QColor(220, 20, 20)));
    if (ownWidth)
        mains.at(2)->setBranchWeight(6);
    // Enlarged three times so that even a thin line has pixels of its full colour in the middle,
    // away from the blended edges.
    const double scale = 3;
    const QRectF all = f.page->pageRect();
    QImage img((all.size() * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::white);
    {
        QPainter p(&img);
        p.scale(scale, scale);
        p.translate(-all.topLeft());
        MapPainter::draw(&p, f.page, all, MapPainter::Output, nullptr);
    }
    QSet<QRgb> colours;
    for (JXMMShape* t : f.page->getMMShapeAll(false)) {
        // The main idea has no parent, so no branch line leads to it.
        if (t == f.root)
            continue;
        const TopicStyle st = ThemeStyle::topicStyle(t);
        colours.insert(st.branchColor.rgb());
        // Rebuilds the line from the topic's own connector ends and style, to know where on the
        // page to look for it.
        const QPainterPath line = ConnectorGeometry::branchPath(t->m_connectorFrom, t->m_connectorTo, st.connector, true);
        const QPoint at = ((line.pointAtPercent(0.5) - all.topLeft()) * scale).toPoint();
        // Takes the best match among 25 pixels around the line's middle, as rounding may put the
        // point beside the stroke. The start value, 765, is the largest sum the three channels can
        // give.
        int nearest = 255 * 3;
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx) {
                const QRgb c = img.pixel(at + QPoint(dx, dy));
                nearest = std::min(nearest, std::abs(qRed(c) - st.branchColor.red()) + std::abs(qGreen(c) - st.branchColor.green())
                                                + std::abs(qBlue(c) - st.branchColor.blue()));
            }
        QVERIFY2(nearest < 40, qPrintable(QStringLiteral("%1: %2 from %3").arg(t->text()->plainText()).arg(nearest).arg(st.branchColor.name())));
    }
    // Without rainbow mode or an own colour the topics must share one colour, otherwise there must
    // be several. This confirms that the row set up the case it names.
    QCOMPARE(colours.size() > 1, rainbow != 0 || ownColor);
}

void TestModelPaint::branchLinesInBandsLookAsInOnePass_data()
{
    QTest::addColumn<QPointF>("offset");   // from the main topic's right edge
    QTest::addColumn<double>("zoom");
    QTest::addColumn<QString>("look");     // of every branch line
    QTest::addColumn<QRect>("exposed");    // device pixels; empty: all
    const QRect all;
    QTest::newRow("beside the parent") << QPointF(150, 0) << 1.0 << "curve" << all;
    QTest::newRow("far above the parent") << QPointF(40, -3000) << 1.0 << "curve" << all;
    QTest::newRow("zoomed out") << QPointF(150, -4000) << 0.25 << "curve" << all;
    QTest::newRow("zoomed in") << QPointF(40, -2000) << 2.0 << "curve" << all;
    QTest::newRow("a strip exposed") << QPointF(150, -600) << 1.0 << "curve" << QRect(0, 137, 800, 330);
    QTest::newRow("rounded elbows") << QPointF(150, -600) << 1.0 << "elbow" << all;
    QTest::newRow("tapered") << QPointF(150, -600) << 1.0 << "tapered" << all;
    QTest::newRow("dashed with arrows") << QPointF(150, -600) << 1.5 << "dashed" << all;
    QTest::newRow("hand-drawn") << QPointF(150, -600) << 1.0 << "hand" << all;
    QTest::newRow("wide, zoomed out, in a corner") << QPointF(150, 0) << 0.5 << "wide" << QRect(300, 20, 500, 400);
    // Sixty-one rows lie under the 64 that the test takes as the limit for bands, so here both
    // drawings go through one pass.
    QTest::newRow("a narrow strip in one pass") << QPointF(150, -600) << 1.0 << "curve" << QRect(0, 237, 800, 61);
}

// The branch lines of a large drawing are rasterized on several threads, a
// band each: the picture is the one a single pass draws, within rounding.
void TestModelPaint::branchLinesInBandsLookAsInOnePass()
{
    QFETCH(QPointF, offset);
    QFETCH(double, zoom);
    QFETCH(QString, look);
    QFETCH(QRect, exposed);
    MapFixture f;
    JXMMShape* main = f.build(1, 400).first();
    for (int i = 0; i < main->subShapeNum(); ++i) {
        JXMMShape* t = main->subShapeAt(i);
        if (look == QLatin1String("elbow"))
            t->setConnectorStyle(3);
        else if (look == QLatin1String("tapered"))
            t->setBranchThickness(2 + i % 3);
        else if (look == QLatin1String("dashed")) {
            // Dashes and arrowheads are tried together; the three dash styles alternate from topic
            // to topic, so neighbouring lines differ.
            t->setBranchDash(2 + i % 3);
            t->setBranchArrow(1);
        } else if (look == QLatin1String("wide"))
            t->setBranchWeight(1 + i % 5);
        // Every seventh line gets a colour of its own, in turn translucent and opaque: topic 0 has
        // alpha 140, topic 7 has 255. Where translucent lines cross, a wrong order or a line drawn
        // twice changes the shade.
        if (i % 7 == 0)
            t->setBranchColor(JXColor(QColor(30 + i % 200, 120, 200 - i % 150, i % 14 ? 255 : 140)));
    }
    f.page->setEffectIndex(look == QLatin1String("hand") ? 1 : 0);
    // The looks were changed after the map was built, so it is laid out again before measuring and
    // drawing.
    JXLayoutMindmap::reLayoutMindMap(f.page);
    const QPointF at(main->rect().right() + offset.x(), main->rect().center().y() + offset.y());
    const QSize size(800, 600);
    const QRectF area(at - QPointF(size.width() / 2.0, size.height() / 2.0) / zoom, QSizeF(size) / zoom);
    // The band count is set at the start of each call and stays until it is changed, so the two
    // calls draw the same map in the same area with only that differing.
    auto drawn = [&](int bands) {
        MapPainter::setLineBands(bands);
        QImage img(size, QImage::Format_RGB32);
        img.fill(Qt::black);
        QPainter p(&img);
        // The clip is set before scale() and translate(), because it is given in device pixels and
        // would otherwise be taken as page units.
        if (!exposed.isEmpty())
            p.setClipRect(exposed);
        p.scale(zoom, zoom);
        p.translate(-area.topLeft());
        MapPainter::draw(&p, f.page, area, 0, nullptr);
        return img;
    };
    const QImage one = drawn(1);
    // Asking for one band must mean the plain pass, or the reference would be a banded drawing
    // itself.
    QCOMPARE(MapPainter::lastLineBands(), 0);
    const QImage banded = drawn(4);
    // The setting goes back to 0 before the comparisons, since a failing check ends the function
    // at once.
    MapPainter::setLineBands(0);
    // a strip of a scroll is not worth the threads
    QCOMPARE(MapPainter::lastLineBands() > 1, exposed.isEmpty() || exposed.height() > 64);
    int worst = 0, differing = 0, inked = 0;
    long long total = 0;
    // The first exposed pixel stands for the background; what differs from it counts as ink, so
    // the limits below scale with the amount of drawing.
    const QRgb background = one.pixel(exposed.isEmpty() ? QPoint(0, 0) : exposed.topLeft());
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) {
            const QRgb a = one.pixel(x, y), b = banded.pixel(x, y);
            const int d = std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
            worst = std::max(worst, d);
            differing += d > 0;
            total += d;
            inked += a != background;
        }
    QVERIFY2(inked > 1000, qPrintable(QString::number(inked)));
    // Many soft edges over each other round apart by a few levels; a line
    // missing or out of place shows as far more.
    const QString what = QStringLiteral("%1 off at worst, in %2 of %3 inked pixels, %4 in all")
                             .arg(worst).arg(differing).arg(inked).arg(total);
    QVERIFY2(worst <= 12, qPrintable(what));
    // On average an inked pixel may be off by at most one level. The limit on the worst pixel
    // would let a slight shift of the whole picture through; this one does not.
    QVERIFY2(total <= inked, qPrintable(what));
}

namespace {

bool flatSegmentMeetsRect(const QPointF& a, const QPointF& b, const QRectF& r)
{
    // With an end inside the rectangle the segment meets it; this also covers a segment that lies
    // wholly within and crosses no edge.
    if (r.contains(a) || r.contains(b))
        return true;
    // With both ends outside, the segment meets the rectangle only by crossing an edge. A bounded
    // intersection lies on both segments, not merely on the endless lines through them.
    const QLineF seg(a, b);
    const QLineF edges[4] = {{r.topLeft(), r.topRight()}, {r.topRight(), r.bottomRight()},
                             {r.bottomRight(), r.bottomLeft()}, {r.bottomLeft(), r.topLeft()}};
    for (const QLineF& e : edges)
        if (seg.intersects(e, nullptr) == QLineF::BoundedIntersection)
            return true;
    return false;
}

// The segments that meet `r`, in order, each with whether it goes on from
// the one listed before it.
QList<QPair<QLineF, bool>> flatSegmentsMeeting(const QList<QPolygonF>& polys, const QRectF& r)
{
    QList<QPair<QLineF, bool>> out;
    for (const QPolygonF& poly : polys) {
        // Starts anew for each polygon. If the first, second and fourth segments meet the
        // rectangle, their flags are false, true, false: the gap after the second stays visible in
        // the list.
        bool joined = false;
        for (int i = 1; i < poly.size(); ++i) {
            if (flatSegmentMeetsRect(poly[i - 1], poly[i], r)) {
                out.append({QLineF(poly[i - 1], poly[i]), joined});
                joined = true;
            } else
                joined = false;
        }
    }
    return out;
}

} // namespace

namespace {

QPainterPath flatTestPath(const QString& name)
{
    const QPointF parent(200, 500);
    QPainterPath path;
    if (name == QLatin1String("fan")) {
        // Eighty-one curves from one parent to ends 97 units apart, from 3880 above it to 3880
        // below.
        for (int i = -40; i <= 40; ++i)
            path.addPath(ConnectorGeometry::branchPath(parent, parent + QPointF(120, i * 97.0), 0, true));
    } else if (name == QLatin1String("mixed")) {
        path = ConnectorGeometry::branchPath(parent, QPointF(900, -6000), 3, true);
        path.addPath(ConnectorGeometry::taperedPath(parent, QPointF(700, 9000), 6, true));
        path.addPath(ConnectorGeometry::branchPath(parent, QPointF(-3000, 400), 5, true));
        path.addPath(ConnectorGeometry::branchPath(parent, QPointF(260, 8000), 7, false));
        // Goes on from the end of the last path added, so one subpath holds curves, a straight
        // line and a quadratic curve in a row.
        path.lineTo(5000, 5000);
        path.quadTo(0, 8000, -4000, -100);
    } else {
        // The remaining name, "far", gives a single curve that rises 20,500 units while moving
        // only 200 sideways.
        path = ConnectorGeometry::branchPath(parent, QPointF(400, -20000), 0, true);
    }
    return path;
}

} // namespace

void TestModelPaint::visibleFlatteningKeepsWhatCrossesTheArea_data()
{
    QTest::addColumn<QString>("pathName");
    QTest::addColumn<QTransform>("toDevice");
    QTest::addColumn<QRectF>("area");   // device pixels
    QTest::addColumn<bool>("mostlyOutside");
    const QRectF screen(0, 0, 1920, 1080);
    const QString fan = QStringLiteral("fan"), mixed = QStringLiteral("mixed"), far = QStringLiteral("far");
    // Points are scaled first and then moved: the parent at 200,500 comes to 600 - 300 = 300 and
    // 1500 + 4000 = 5500, well below the screen, which then shows only lines passing through.
    const QTransform zoomIn = QTransform::fromTranslate(-300, 4000).scale(3, 3);
    const QTransform zoomOut = QTransform::fromTranslate(900, 500).scale(0.1, 0.1);
    // Under a rotation the device area no longer lines up with the path's own axes, so what is
    // visible has to be judged after the transform.
    const QTransform turned = QTransform().translate(800, 300).rotate(25).scale(1.5, 1.5);
    QTest::newRow("fan, all of it in the area") << fan << QTransform() << QRectF(-1e6, -1e6, 2e6, 2e6) << false;
    QTest::newRow("fan on the screen") << fan << QTransform() << screen << false;
    QTest::newRow("fan zoomed in") << fan << zoomIn << screen << true;
    QTest::newRow("fan zoomed out") << fan << zoomOut << screen << true;
    QTest::newRow("fan turned") << fan << turned << screen << true;
    QTest::newRow("mixed, all in the area") << mixed << zoomIn << QRectF(-1e7, -1e7, 2e7, 2e7) << false;
    QTest::newRow("mixed on the screen") << mixed << QTransform() << screen << true;
    QTest::newRow("mixed zoomed in, a strip") << mixed << zoomIn << QRectF(0, 237, 1920, 61) << true;
    QTest::newRow("mixed turned") << mixed << turned << screen << true;
    QTest::newRow("far line zoomed in") << far << zoomIn << screen << true;
    QTest::newRow("far line, area off its path") << far << QTransform() << QRectF(3000, 3000, 100, 100) << true;
}

// Curves are flattened only near the drawn area: what crosses it is point
// for point what Qt's own flattening gives, and with the whole path in the
// area, so is everything.
void TestModelPaint::visibleFlatteningKeepsWhatCrossesTheArea()
{
    QFETCH(QString, pathName);
    QFETCH(QTransform, toDevice);
    const QPainterPath path = flatTestPath(pathName);
    QFETCH(QRectF, area);
    QFETCH(bool, mostlyOutside);
    // Qt's own flattening of the whole path is the reference for both kinds of check below.
    const QList<QPolygonF> whole = path.toSubpathPolygons(toDevice);
    const QList<QPolygonF> visible = PathFlattening::visibleSubpathPolygons(path, toDevice, area);
    int wholePoints = 0, visiblePoints = 0;
    for (const QPolygonF& p : whole)
        wholePoints += p.size();
    for (const QPolygonF& p : visible)
        visiblePoints += p.size();
    // A curve stays within the bounds of its control points, so when those fit in the area nothing
    // may be left out and the polygons have to be equal as a whole. The segment comparison is not
    // needed then.
    if (area.contains(toDevice.mapRect(path.controlPointRect()))) {
        QCOMPARE(visible, whole);
        return;
    }
    const auto expected = flatSegmentsMeeting(whole, area);
    // The flags are compared along with the segments: a visible line broken into two subpaths
    // fails even when its points are right, since it would be stroked with a cap or a join in the
    // wrong place.
    QCOMPARE(flatSegmentsMeeting(visible, area), expected);
    // and it is worth it: most of what lies outside is left out
    if (mostlyOutside)
        QVERIFY2(visiblePoints * 2 < wholePoints, qPrintable(QStringLiteral("%1 of %2").arg(visiblePoints).arg(wholePoints)));
}

void TestModelPaint::unseenLinesLeftOutLookTheSame_data()
{
    QTest::addColumn<int>("child");   // by whose branch line's end the area is placed
    QTest::addColumn<QPointF>("corner");   // the area's top right corner from there, in page units
    QTest::addColumn<double>("zoom");
    QTest::addColumn<int>("bands");
    QTest::newRow("lines into the area from the parent") << 60 << QPointF(10, -100) << 1.0 << 1;
    QTest::newRow("children's column, lines passing by") << 20 << QPointF(280, -100) << 1.0 << 1;
    QTest::newRow("between parent and children") << 40 << QPointF(100, -180) << 1.0 << 1;
    QTest::newRow("a line's edge just above the area") << 63 << QPointF(2, 0.1) << 1.0 << 1;
    QTest::newRow("a line's soft edge above the area") << 63 << QPointF(2, 0.45) << 1.0 << 1;
    QTest::newRow("a line just clear of the area") << 63 << QPointF(2, 3) << 1.0 << 1;
    // The area is 200 units tall and its top lies 200.2 above the line's end, so its bottom edge
    // is 0.2 above the end and only half of the stroke can reach in.
    QTest::newRow("a line's edge just below the area") << 57 << QPointF(2, -200.2) << 1.0 << 1;
    // A distance of 0.2 units is 0.6 pixels at this zoom; whether a stroke reaches the area
    // depends on both scales.
    QTest::newRow("zoomed in, an edge above") << 63 << QPointF(1, 0.2) << 3.0 << 1;
    QTest::newRow("zoomed out") << 10 << QPointF(360, -200) << 0.5 << 1;
    QTest::newRow("zoomed out, an edge above") << 63 << QPointF(4, 0.3) << 0.5 << 1;
    QTest::newRow("in bands") << 20 << QPointF(280, -100) << 1.0 << 4;
    QTest::newRow("in bands, an edge above") << 63 << QPointF(2, 0.1) << 1.0 << 4;
}

// Lines left out because their stroke cannot reach the drawn area change no
// pixel: the drawing equals the one where every line near it is stroked.
void TestModelPaint::unseenLinesLeftOutLookTheSame()
{
    QFETCH(int, child);
    QFETCH(QPointF, corner);
    QFETCH(double, zoom);
    QFETCH(int, bands);
    struct Restore
    {
        // Runs however the function is left, also when a check fails and returns early, so the
        // tests after this one find culling on and the band count at 0.
        ~Restore()
        {
            MapPainter::setCullsUnseenLines(true);
            MapPainter::setLineBands(0);
        }
    } restore;
    MapPainter::setLineBands(bands);
    MapFixture f;
    JXMMShape* main = f.build(1, 120).first();
    const JXMMShape* t = main->subShapeAt(child);
    // The corner is measured from the point where the child's line ends, which lets a row place
    // the area's edge a fraction of a unit from a stroke.
    const QPointF at = t->m_connectorTo + corner;
    const QSize size(320, 200);
    // `at` is the top right corner, so the area extends to the left, towards the parent: 320 units
    // at zoom 1, 640 at zoom 0.5.
    const QRectF area(at - QPointF(size.width() / zoom, 0), QSizeF(size) / zoom);
    auto drawn = [&](bool cull) {
        MapPainter::setCullsUnseenLines(cull);
        QImage img(size, QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::white);
        QPainter p(&img);
        p.scale(zoom, zoom);
        p.translate(-area.topLeft());
        MapPainter::draw(&p, f.page, area, MapPainter::Output, nullptr);
        return img;
    };
    // The reference strokes the lines near the area without culling; the counter checked next
    // confirms that none was left out.
    const QImage all = drawn(false);
    QCOMPARE(MapPainter::lastUnseenLines(), 0);
    const QImage culled = drawn(true);
    // some line near the area does not reach it
    QVERIFY(MapPainter::lastUnseenLines() > 0);
    int inked = 0;
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            inked += qRed(all.pixel(x, y)) < 200;
    QVERIFY2(inked > 100, qPrintable(QString::number(inked)));
    // The images must be equal to the last bit, with no tolerance: a line that cannot reach the
    // area has no share in rounding either.
    QCOMPARE(culled, all);
}

// Supplies main(), which starts the Qt application and runs the private slots. The test functions
// defined after it take part as well, since the class declaration lists them.
QTEST_MAIN(TestModelPaint)
// A tag's text and a table's text on a topic's dark or light fill contrast
// with what they lie on.
void TestModelPaint::textOnAFillReads_data()
{
    QTest::addColumn<bool>("table");
    QTest::addColumn<QColor>("fill");
    QTest::newRow("tag on dark blue") << false << QColor(0x1a, 0x2f, 0x5c);
    QTest::newRow("tag on light blue") << false << QColor(0xdc, 0xea, 0xfb);
    QTest::newRow("table on blue") << true << QColor(0x2f, 0x6f, 0xc0);
    QTest::newRow("table on dark blue") << true << QColor(0x1a, 0x2f, 0x5c);
    QTest::newRow("table on light yellow") << true << QColor(0xff, 0xf4, 0xc2);
}

void TestModelPaint::textOnAFillReads()
{
    QFETCH(bool, table);
    QFETCH(QColor, fill);
    MapFixture f;
    JXMMShape* t = f.build(1, 0)[0];
    t->setFillFormat(JXPaint(JXColor(fill)), 500);
    JXImage* picture = nullptr;
    if (table) {
        // two cells without fill, dark grey text, as the table editor draws them
        auto* data = new JXTable;
        data->rowCount = 1;
        data->columnCount = 2;
        data->width = 120;
        data->height = 30;
        // Without a fill of their own the cells show the topic's fill, so that is the ground the
        // text must be read on.
        data->noFill = true;
        data->columnWidths = {60, 60};
        data->rowHeights = {30};
        JXTableRow row;
        row.height = 30;
        for (int c = 0; c < 2; ++c) {
            JXTableCell cell;
            cell.x = 60 * c;
            cell.width = 60;
            cell.height = 30;
            cell.column = c;
            cell.text = c ? QStringLiteral("42") : QStringLiteral("Cost");
            row.cells << cell;
        }
        data->rows << row;
        // The bitmap is twice the table's 120 by 30, which is why the pen is 2 wide and the font
        // 24 pixels high. It stays transparent between the strokes, so the topic's fill shows
        // through.
        QImage drawn(240, 60, QImage::Format_ARGB32_Premultiplied);
        drawn.fill(Qt::transparent);
        {
            QPainter p(&drawn);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(QPen(data->lineColor, 2));
            p.drawRect(QRectF(1, 1, 238, 58));
            p.drawLine(QPointF(120, 0), QPointF(120, 60));
            QFont font;
            font.setPixelSize(24);
            font.setBold(true);
            p.setFont(font);
            // The bitmap carries the text in the cell's own colour, the same for each fill in the
            // table rows, so its contrast with a dark fill is up to what is done when the topic is
            // painted.
            p.setPen(data->rows[0].cells[0].textColor);
            p.drawText(QRectF(0, 0, 120, 60), Qt::AlignCenter, QStringLiteral("Cost"));
            p.drawText(QRectF(120, 0, 120, 60), Qt::AlignCenter, QStringLiteral("42"));
        }
        picture = new JXImage(JXKind::Picture);
        picture->setBitmap(QPixmap::fromImage(drawn), QStringLiteral("png"));
        picture->setTable(data);
        picture->setSize(QSizeF(120, 30));
        t->appendChild(picture, true);
    } else {
        JXMark* tag = t->addMark(QStringLiteral("tag"), QStringLiteral("Plan"));
        QVERIFY(tag);
        // Shown as a text mark, the tag brings letters into the picture whose contrast can be
        // measured.
        tag->setTextMark(true);
    }
    t->calcLayout();
    JXLayoutMindmap::reLayoutMindMap(f.page);
    const TopicParts parts = topicParts(t);
    QRectF area;
    if (table) {
        for (const auto& pic : parts.pictures)
            if (pic.first == picture)
                area = pic.second;
    } else {
        QCOMPARE(parts.marks.size(), 1);
        area = parts.marks[0].second;
    }
    // An empty area would mean that the topic does not show the tag or table, and there would be
    // nothing to measure.
    QVERIFY(!area.isEmpty());
    const double scale = 4;
    const QImage drawn = drawnTopic(t, scale);
    // the inside of the tag or table, away from its outline
    const QRect inside = QRectF((area.topLeft() - t->rect().topLeft()) * scale, area.size() * scale)
                             .toRect()
                             .adjusted(6, 6, -6, -6);
    // Without an alpha channel equal colours have equal pixel values, which the counting below
    // relies on.
    QImage cut = drawn.copy(inside).convertToFormat(QImage::Format_RGB32);
    // Keeps the measured cutout to be looked at, named after the row with dashes for spaces, as in
    // text-on-fill-tag-on-dark-blue.png. The test does not depend on whether saving works.
    cut.save(testPicturePath(QStringLiteral("text-on-fill-%1.png").arg(QTest::currentDataTag()).replace(' ', '-')));
    // the ground is what shows most: the fill, or the tag's own ground on it
    QHash<QRgb, int> counts;
    for (int y = 0; y < cut.height(); ++y)
        for (int x = 0; x < cut.width(); ++x)
            ++counts[cut.pixel(x, y)];
    QRgb ground = 0;
    // Starting below zero makes the first colour win over nothing. Letters cover less than the
    // surface around them, so the most frequent colour is the ground.
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most) {
            most = it.value();
            ground = it.key();
        }
    const double ratio = inkContrast(cut, QColor(ground));
    // 4.5 to 1 is the contrast WCAG asks of normal-sized text at level AA. Text that blends into
    // its ground gives a ratio near 1.
    QVERIFY2(ratio >= 4.5, qPrintable(QStringLiteral("%1 on %2").arg(ratio).arg(QColor(ground).name())));
}

#include "test_model_paint.moc"

void TestModelPaint::bandedPartsMatchTheWholeDrawing_data()
{
    QTest::addColumn<QPointF>("offset");   // from the main topic's right edge
    QTest::addColumn<double>("zoom");
    QTest::addColumn<QRect>("exposed");    // device pixels
    QTest::addColumn<bool>("dashed");      // some lines dashed, with arrows
    // bands lie at fixed rows: 600 rows in eight bands of 75
    QTest::newRow("a strip across a band's edge") << QPointF(150, 0) << 1.0 << QRect(0, 70, 800, 12) << false;
    // Rows 300 to 374 are exactly the fifth band (4 x 75 = 300), while the strip in the row before
    // covers rows 70 to 81 and crosses the edge at 75.
    QTest::newRow("one band's rows") << QPointF(150, 0) << 1.0 << QRect(0, 300, 800, 75) << false;
    QTest::newRow("a column through every band") << QPointF(150, -300) << 1.0 << QRect(300, 0, 200, 600) << false;
    QTest::newRow("a part, zoomed out") << QPointF(150, -2000) << 0.5 << QRect(200, 280, 400, 300) << false;
    QTest::newRow("far above, a wide part") << QPointF(40, -3000) << 1.0 << QRect(0, 100, 800, 400) << false;
    QTest::newRow("dashed, a wide part") << QPointF(150, -300) << 1.0 << QRect(0, 100, 800, 400) << true;
}

// The lines of a drawing are cut to the area on several threads, kept in
// order while the bands already draw, and each band strokes only the pieces
// that reach into it: any part of the device drawn again, alone, shows what
// the whole drawing shows there, and drawing it again changes nothing.
void TestModelPaint::bandedPartsMatchTheWholeDrawing()
{
    QFETCH(QPointF, offset);
    QFETCH(double, zoom);
    QFETCH(QRect, exposed);
    QFETCH(bool, dashed);
    // in bands whatever the machine's processors (on two or fewer the program draws without them)
    struct Bands
    {
        Bands() { MapPainter::setLineBands(4); }
        // Restores the setting on each way out, including a failing check.
        ~Bands() { MapPainter::setLineBands(0); }
    } bands;
    MapFixture f;
    JXMMShape* main = f.build(1, 400).first();
    for (int i = 0; i < main->subShapeNum(); ++i) {
        JXMMShape* t = main->subShapeAt(i);
        if (i % 9 == 0)
            t->setBranchColor(JXColor(QColor(200, 40 + i % 160, 60)));
        // Each third line is dashed. A dash pattern runs from the line's start, so a cut piece has
        // to go on at the right phase, or its dashes shift against those of the whole drawing.
        if (dashed && i % 3 == 0) {
            t->setBranchDash(2 + i % 4);
            t->setBranchArrow(1);
        }
    }
    JXLayoutMindmap::reLayoutMindMap(f.page);
    const QPointF at(main->rect().right() + offset.x(), main->rect().center().y() + offset.y());
    const QSize size(800, 600);
    const QRectF area(at - QPointF(size.width() / 2.0, size.height() / 2.0) / zoom, QSizeF(size) / zoom);
    // The view of the page is the same in each call; only the clip makes a drawing partial. It is
    // set before scaling because it is in device pixels.
    auto draw = [&](QImage& img, const QRect& clip) {
        QPainter p(&img);
        if (!clip.isEmpty())
            p.setClipRect(clip);
        p.scale(zoom, zoom);
        p.translate(-area.topLeft());
        MapPainter::draw(&p, f.page, area, 0, nullptr);
    };
    QImage whole(size, QImage::Format_RGB32);
    whole.fill(Qt::black);
    draw(whole, QRect());
    // Both checks look at the drawing just made: it went through several bands and had lines cut
    // to the area, so the comparisons do test that path.
    QVERIFY(MapPainter::lastLineBands() > 1);
    QVERIFY2(MapPainter::lastFarPieces() > 0, "no line was cut to the area");
    QImage again(size, QImage::Format_RGB32);
    again.fill(Qt::black);
    draw(again, QRect());
    // Equality is exact here: the order in which threads finish must not show in the picture.
    QCOMPARE(again, whole);
    // Drawn over a picture of another colour, every pixel of the part is
    // drawn anew and none beside it. Under a clip, the edges of lines of
    // other colours over each other round a few levels apart; a piece
    // left out or drawn twice is tens of levels off.
    QImage part(size, QImage::Format_RGB32);
    part.fill(Qt::red);
    draw(part, exposed);
    int inked = 0, worst = 0;
    // Taken from the whole drawing at the corner of the part; pixels of the part that differ from
    // it there count as ink.
    const QRgb background = whole.pixel(exposed.topLeft());
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) {
            const QRgb a = part.pixel(x, y);
            if (!exposed.contains(x, y)) {
                // Outside the part the red must be untouched. Inside it, a pixel that was not
                // drawn stays red and shows up in `worst`.
                if (a != QColor(Qt::red).rgb())
                    QFAIL(qPrintable(QStringLiteral("pixel %1,%2 drawn outside the part").arg(x).arg(y)));
                continue;
            }
            const QRgb b = whole.pixel(x, y);
            worst = std::max({worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                              std::abs(qBlue(a) - qBlue(b))});
            inked += b != background;
        }
    // Makes sure the part holds lines at all; agreement on plain background would prove little.
    QVERIFY2(inked > 200, qPrintable(QString::number(inked)));
    QVERIFY2(worst <= 4, qPrintable(QString::number(worst)));
}
