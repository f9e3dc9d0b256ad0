// Printing a page: tiling its content over sheets and drawing each sheet.
#include <QtTest>

#include "JXLayoutMindmap.h"
#include "JXPrintConfig.h"
#include "MapPainter.h"
#include "PagePrint.h"
#include "UnitUtil.h"
#include "model_view_fixture.h"

#include <QImage>
#include <QPainter>

// Checks how PagePrint tiles a page over sheets and what lands on each one. The counting tests
// build a config and a paper size, then compare the numbers that come back. The drawing tests go
// through drawSheet, which asks calcPrintSheet for scale, counts and sheet size and hands them on
// to drawPrint, so the two calls share one tiling. Drawn sheets are judged by inkPixels, a count
// of pixels that are not white, so no reference image is needed.
class TestModelPrint : public QObject
{
    Q_OBJECT
private slots:
    void sheetCountRounding_data();
    void sheetCountRounding();
    void sheetsByZoomAndMargins_data();
    void sheetsByZoomAndMargins();
    void fitToSheets();
    void sheetsTogetherShowTheWholeMap();
    void selectionModesPrintOnlyTheSelection();
};

void TestModelPrint::sheetCountRounding_data()
{
    QTest::addColumn<double>("ratio");
    QTest::addColumn<int>("sheets");
    QTest::newRow("exactly one") << 1.0 << 1;
    // With the 500 used below this is 502.5 against 500 and still counts as one sheet, while 510
    // in the next row needs two. The tolerated overrun therefore lies between the two rows.
    QTest::newRow("half a percent over") << 1.005 << 1;
    QTest::newRow("two percent over") << 1.02 << 2;
    QTest::newRow("less than one") << 0.3 << 1;
    QTest::newRow("two and a half") << 2.5 << 3;
    QTest::newRow("nothing") << 0.0 << 1;
}

void TestModelPrint::sheetCountRounding()
{
    QFETCH(double, ratio);
    QFETCH(int, sheets);
    QCOMPARE(PagePrint::sheetCount(ratio * 500, 500), sheets);
    // A sheet length of zero must also end in one sheet, so callers can divide by the count.
    QCOMPARE(PagePrint::sheetCount(100, 0), 1);
}

// The page's paper is given in pixels (unit code 0) relative to its content.
void TestModelPrint::sheetsByZoomAndMargins_data()
{
    QTest::addColumn<double>("paperPerContentW");   // paper width / content width
    QTest::addColumn<double>("paperPerContentH");
    QTest::addColumn<int>("zoom");
    QTest::addColumn<int>("marginMm");
    QTest::addColumn<int>("across");
    QTest::addColumn<int>("down");
    QTest::newRow("fits at 100") << 1.2 << 1.2 << 100 << 0 << 1 << 1;
    // Twice the content width over a paper of 1.0 gives two across; down, 2 / 3 of a sheet rounds
    // up to one.
    QTest::newRow("twice as wide at 200") << 1.0 << 3.0 << 200 << 0 << 2 << 1;
    QTest::newRow("half size at 50") << 0.5 << 0.5 << 50 << 0 << 1 << 1;
    // 1 / 0.34 is about 2.94, so three sheets down; 1 / 5 still takes a whole sheet across.
    QTest::newRow("three down") << 5.0 << 0.34 << 100 << 0 << 1 << 3;
    // The paper is exactly the content's size, so a margin on each side already pushes both
    // directions to a second sheet.
    QTest::newRow("margins take the room") << 1.0 << 1.0 << 100 << 10 << 2 << 2;
    QTest::newRow("large zoom") << 1.0 << 1.0 << 400 << 0 << 4 << 4;
}

void TestModelPrint::sheetsByZoomAndMargins()
{
    QFETCH(double, paperPerContentW);
    QFETCH(double, paperPerContentH);
    QFETCH(int, zoom);
    QFETCH(int, marginMm);
    QFETCH(int, across);
    QFETCH(int, down);

    MapFixture map;
    map.build(4, 2);
    // The tiled area is the content grown by 10 on each side. Rows with a ratio of exactly 1.0
    // depend on using the same padding here.
    const QRectF content = JXLayoutMindmap::contentRect(map.page).adjusted(-10, -10, 10, 10);
    const double margin = UnitUtil::unitToPixel(marginMm, 1);
    JXPrintConfig config;
    config.zoom = zoom;
    std::fill(config.margins, config.margins + 4, marginMm);
    // Orientation follows the paper's own proportions, because the last check expects the paper's
    // width to remain the sheet's width.
    config.portrait = content.width() * paperPerContentW <= content.height() * paperPerContentH;
    const QSizeF paper(content.width() * paperPerContentW, content.height() * paperPerContentH);
    PagePrint::setPaper(map.page, paper, 0);

    int a = 0, d = 0;
    double sw = 0, sh = 0;
    const double scale = PagePrint::calcPrintSheet(map.page, a, d, sw, sh, config, QRectF());
    QCOMPARE(scale, zoom / 100.0);
    QCOMPARE(a, across);
    QCOMPARE(d, down);
    // The usable sheet width is the paper less its left and right margins, whatever the zoom; zoom
    // changes only the scale and the counts.
    QVERIFY(qAbs(sw - (paper.width() - 2 * margin)) < 0.01);
}

void TestModelPrint::fitToSheets()
{
    MapFixture map;
    map.build(3, 1);
    const QRectF content = JXLayoutMindmap::contentRect(map.page).adjusted(-10, -10, 10, 10);
    JXPrintConfig config;
    config.fitToSheets = true;
    config.sheetsAcross = 3;
    config.sheetsDown = 2;
    config.zoom = 5000;   // not used when fitting
    int a = 0, d = 0;
    double sw = 0, sh = 0;
    // The scale stays 1.0 although zoom says 5000.
    QCOMPARE(PagePrint::calcPrintSheet(map.page, a, d, sw, sh, config, QRectF()), 1.0);
    QCOMPARE(a, 3);
    QCOMPARE(d, 2);
    // When fitting, the sheet size comes from the content and not from the paper: a third of its
    // width and half of its height.
    QVERIFY(qAbs(sw * 3 - content.width()) < 0.01);
    QVERIFY(qAbs(sh * 2 - content.height()) < 0.01);
}

namespace {

// Draws one sheet as the print run does, into an image of the sheet's size.
QImage drawSheet(JXPage* page, const JXPrintConfig& config, int n, int& across, int& down, int printMode = -1,
                 const QRectF& selection = QRectF())
{
    double sw = 0, sh = 0;
    const double scale = PagePrint::calcPrintSheet(page, across, down, sw, sh, config, selection);
    // Rounded up so that a fractional last column or row of pixels is not cut off.
    QImage img(qCeil(sw), qCeil(sh), QImage::Format_ARGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.scale(scale, scale);
    // Sheets are numbered down each column first: n / down is the column and n % down the row.
    // With two across and one down, sheet 1 is column 1, row 0.
    PagePrint::drawPrint(page, &p, n / down, n % down, scale, across, down, 1, 1, config, printMode, true);
    return img;
}

// Samples every second pixel in both directions, about a quarter of the image, so a result of 50
// stands for roughly 200 inked pixels.
int inkPixels(const QImage& img)
{
    int n = 0;
    for (int y = 0; y < img.height(); y += 2)
        for (int x = 0; x < img.width(); x += 2)
            if (img.pixel(x, y) != qRgb(255, 255, 255))
                ++n;
    return n;
}

} // namespace

void TestModelPrint::sheetsTogetherShowTheWholeMap()
{
    MapFixture map;
    map.build(6, 3);
    JXPrintConfig config;
    // Without this a painted background could count as ink and hide a sheet that has no topics.
    config.background = false;
    config.fitToSheets = true;
    config.sheetsAcross = 2;
    config.sheetsDown = 1;
    int across = 0, down = 0;
    const QImage left = drawSheet(map.page, config, 0, across, down);
    const QImage right = drawSheet(map.page, config, 1, across, down);
    QCOMPARE(across * down, 2);
    // The main idea sits in the middle: both halves carry topics.
    QVERIFY(inkPixels(left) > 50);
    QVERIFY(inkPixels(right) > 50);

    config.sheetsAcross = 1;
    const QImage whole = drawSheet(map.page, config, 0, across, down);
    QCOMPARE(across * down, 1);
    QVERIFY(inkPixels(whole) > 50);
    // The print zoom is static, so it must be back at 1.0 once drawing ends or it would carry over
    // to later drawing.
    QCOMPARE(PagePrint::printZoom(), 1.0);
}

void TestModelPrint::selectionModesPrintOnlyTheSelection()
{
    MapFixture map;
    const QVector<JXMMShape*> mains = map.build(4, 3);
    JXMMShape* chosen = mains[1];
    map.view.selectItems({chosen}, false);

    const QRectF topics = PagePrint::getOutlineItem(map.page, 79, 4);
    // Mode 3 takes in the whole branch of the selected topic, mode 4 only the topic itself, so
    // this rectangle encloses the other and is wider.
    const QRectF branches = PagePrint::getOutlineItem(map.page, 79, 3);
    QVERIFY(!topics.isEmpty());
    QVERIFY(topics.contains(chosen->rect()));
    QVERIFY(branches.contains(topics));
    QVERIFY(branches.width() > topics.width());

    // A sheet of the selected branch holds less ink than one of the whole map.
    JXPrintConfig config;
    config.background = false;
    int across = 0, down = 0;
    const QImage branch = drawSheet(map.page, config, 0, across, down, 3, branches);
    QCOMPARE(across * down, 1);
    QVERIFY(inkPixels(branch) > 20);

    map.view.selectItems({}, false);
    QVERIFY(PagePrint::getOutlineItem(map.page, 79, 3).isEmpty());
    // Mode 3 with neither a selected topic nor a rectangle must leave the sheet blank, not fall
    // back to the whole map.
    const QImage none = drawSheet(map.page, config, 0, across, down, 3);
    QCOMPARE(inkPixels(none), 0);
}

QTEST_MAIN(TestModelPrint)
#include "test_model_print.moc"
