/*
 * Checks gallery items that show colour swatches, a table size grid and an undo list, by reading
 * their properties and by painting them into images and comparing pixels. The colour tests fill a
 * RibbonGalleryGroup through the static fill functions and read the items back. The table and undo
 * tests put a group into a RibbonGallery and select an item by index, since the highlighting there
 * depends on the gallery's selection. A fresh JXConfig is published through JXDocument::s_config
 * for each test function and data row.
 */
#include "GalleryItemColor.h"
#include "GalleryItemTable.h"
#include "GalleryItemTableLabel.h"
#include "GalleryItemUndo.h"
#include "JXConfig.h"
#include "JXDocument.h"
#include "ThemeRecords.h"
#include "UnitUtil.h"
#include "WidgetGalleryUndo.h"

#include <QLabel>
#include <QPainter>
#include <QtTest>

using Qtitan::RibbonGallery;
using Qtitan::RibbonGalleryGroup;

namespace {
// Gives null when the item at this index is of another type, which recentColors() uses to
// recognise the entry shown for an empty list.
GalleryItemColor* colorItem(RibbonGalleryGroup& group, int i)
{
    return dynamic_cast<GalleryItemColor*>(group.item(i));
}

// Paints one item on a grey 40 x 40 canvas, larger than the rectangles passed in, so pixels the
// item leaves alone can be recognised by their grey. The gallery may be null for swatches, as in
// swatchFrames().
QImage drawItem(Qtitan::RibbonGalleryItem& item, RibbonGallery* gallery, const QRect& rect, bool selected,
                bool checked)
{
    QImage image(40, 40, QImage::Format_ARGB32);
    image.fill(Qt::gray);
    QPainter p(&image);
    item.draw(&p, gallery, rect, true, selected, false, checked);
    // Painting has to end before the image is handed out, because a painter must not be active on
    // an image that goes away.
    p.end();
    return image;
}
} // namespace

class TestGallery : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void themeColors();
    void standardColors();
    void penColors();
    void recentColors_data();
    void recentColors();
    void swatchSize_data();
    void swatchSize();
    void swatchFrames_data();
    void swatchFrames();
    void tableGrid();
    void tableSingleColumn();
    void tableCellDrawing();
    void undoEntries();
    void undoLabel();

private:
    // Owned by the fixture: created in init(), deleted in cleanup() and null in between.
    JXConfig* m_config = nullptr;
};

void TestGallery::init()
{
    UnitUtil::initScreen(96, 1.0, QSize(1920, 1080));
    m_config = new JXConfig;
    JXDocument::s_config = m_config;
}

void TestGallery::cleanup()
{
    // The global pointer is cleared before the object is deleted, so it never refers to freed
    // memory.
    JXDocument::s_config = nullptr;
    delete m_config;
    m_config = nullptr;
}

void TestGallery::themeColors()
{
    ThemeColor theme;
    // Hues are 36 degrees apart, from 0 to 324, so the ten theme colours all differ and a swatch
    // in the wrong column is noticed.
    for (int i = 0; i < 10; ++i)
        theme.colors[i] = QColor::fromHsv(i * 36, 200, 200);
    RibbonGalleryGroup group;
    // The fill must replace what the group holds: 7 rows of 12 make 84 items, and a surviving old
    // entry would make it 85.
    group.addItem(QStringLiteral("old"));
    GalleryItemColor::fillThemeColors(&group, &theme);
    QCOMPARE(group.itemCount(), 84);
    for (int row = 0; row < 7; ++row) {
        for (int col = 0; col < 12; ++col) {
            // Swatches are stored row by row, so row 2, column 3 is item 2 * 12 + 3 = 27.
            GalleryItemColor* item = colorItem(group, row * 12 + col);
            QVERIFY(item);
            QCOMPARE(item->color().qColor(), theme.getColorByPos(col, row));
            // Row 0 has a gap on both sides and stands apart. Rows 1 to 6 form one block, with a
            // gap only above row 1 and below row 6.
            QCOMPARE(item->hasTopGap(), row <= 1);
            QCOMPARE(item->hasBottomGap(), row == 0 || row == 6);
            QVERIFY(item->caption().isEmpty());
        }
    }
    GalleryItemColor::fillThemeColors(nullptr, &theme); // nothing happens
}

void TestGallery::standardColors()
{
    RibbonGalleryGroup group;
    GalleryItemColor::fillStandardColors(&group);
    // The order matters as well as the values, because items are compared by index. Each caption
    // also serves as the tooltip.
    const QList<QPair<QString, QColor>> expected{
        {"Dark Red", QColor(192, 0, 0)}, {"Red", QColor(255, 0, 0)}, {"Dark Orange", QColor(249, 102, 40)},
        {"Orange", QColor(255, 192, 0)}, {"Yellow", QColor(255, 255, 0)}, {"Light Green", QColor(146, 208, 80)},
        {"Green", QColor(0, 176, 80)}, {"Blue Green", QColor(1, 146, 143)}, {"Light Blue", QColor(0, 176, 240)},
        {"Blue", QColor(0, 112, 192)}, {"Dark Blue", QColor(0, 32, 96)}, {"Purple", QColor(112, 48, 160)}};
    QCOMPARE(group.itemCount(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        GalleryItemColor* item = colorItem(group, i);
        QCOMPARE(item->caption(), expected.at(i).first);
        QCOMPARE(item->toolTip(), expected.at(i).first);
        QCOMPARE(item->color().qColor(), expected.at(i).second);
        QVERIFY(item->hasTopGap() && item->hasBottomGap());
    }
    // Unlike the theme fill, this one keeps existing items, so a second call doubles 12 to 24.
    GalleryItemColor::fillStandardColors(&group); // appends
    QCOMPARE(group.itemCount(), 24);
}

void TestGallery::penColors()
{
    RibbonGalleryGroup group;
    // The pen swatches are expected to take the item size of the group, which is therefore set
    // before they are filled in.
    group.setSize(QSize(24, 24));
    GalleryItemColor::fillPenColors(&group);
    QCOMPARE(group.itemCount(), 12);
    QCOMPARE(colorItem(group, 0)->caption(), QStringLiteral("White"));
    QCOMPARE(colorItem(group, 1)->color().qColor(), QColor(0, 0, 0));
    QCOMPARE(colorItem(group, 11)->color().qColor(), QColor(112, 48, 160));
    QCOMPARE(colorItem(group, 5)->sizeHint(), QSize(24, 24));
}

// The fill functions return the number of stored names, while the swatches shown stop at 12. With
// 20 names the result is 20 and the group holds 12 items.
void TestGallery::recentColors_data()
{
    QTest::addColumn<bool>("font");
    QTest::addColumn<int>("names");
    QTest::addColumn<int>("swatches");
    QTest::newRow("shape, empty") << false << 0 << 0;
    QTest::newRow("shape, 3") << false << 3 << 3;
    QTest::newRow("shape, 20") << false << 20 << 12;
    QTest::newRow("font, empty") << true << 0 << 0;
    QTest::newRow("font, 20") << true << 20 << 12;
}

void TestGallery::recentColors()
{
    QFETCH(bool, font);
    QFETCH(int, names);
    QFETCH(int, swatches);
    QStringList list;
    // Up to 20 names are made, with red running from 0 to 190 and green from 255 down to 65, so
    // the entries are all different and the order can be checked.
    for (int i = 0; i < names; ++i)
        list << QColor::fromRgb(i * 10, 255 - i * 10, 128).name();
    (font ? m_config->recentFontColors : m_config->recentShapeColors) = list;
    // The other list stays out of it.
    (font ? m_config->recentShapeColors : m_config->recentFontColors) = QStringList{"#123456"};

    RibbonGalleryGroup group;
    const int result = font ? GalleryItemColor::fillRecentFontColors(&group) : GalleryItemColor::fillRecentShapeColors(&group);
    QCOMPARE(result, names);
    // An empty list still yields one item. It is no swatch: it has a picture but no valid colour,
    // and the returned count stays 0.
    if (names == 0) {
        QCOMPARE(group.itemCount(), 1);
        QVERIFY(!colorItem(group, 0));
        QVERIFY(!group.item(0)->pixmap().isNull());
        QVERIFY(!group.item(0)->color().isValid());
        return;
    }
    QCOMPARE(group.itemCount(), swatches);
    for (int i = 0; i < swatches; ++i)
        QCOMPARE(colorItem(group, i)->color().qColor(), QColor(list.at(i)));
}

// Sizes 0 and 10 both give the default of 22 x 16, plus one pixel of height for each gap, so two
// gaps make 18. Sizes 11 and 24.7 give a square with the fraction cut off, and at 11 the gaps add
// nothing to the height.
void TestGallery::swatchSize_data()
{
    QTest::addColumn<double>("size");
    QTest::addColumn<bool>("top");
    QTest::addColumn<bool>("bottom");
    QTest::addColumn<QSize>("hint");
    QTest::newRow("11 square") << 11.0 << true << true << QSize(11, 11);
    QTest::newRow("10 default, no gaps") << 10.0 << false << false << QSize(22, 16);
    QTest::newRow("0 default, one gap") << 0.0 << true << false << QSize(22, 17);
    QTest::newRow("0 default, both gaps") << 0.0 << true << true << QSize(22, 18);
    QTest::newRow("24.7 truncated") << 24.7 << false << false << QSize(24, 24);
}

void TestGallery::swatchSize()
{
    QFETCH(double, size);
    QFETCH(bool, top);
    QFETCH(bool, bottom);
    QFETCH(QSize, hint);
    GalleryItemColor item(JXColor(10, 20, 30), QStringLiteral("x"), top, bottom, size);
    QCOMPARE(item.sizeHint(), hint);
}

void TestGallery::swatchFrames_data()
{
    QTest::addColumn<bool>("selected");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<QColor>("frame");
    // With neither state set no frame appears, so the frame pixel has the colour of the swatch
    // itself. When both are set, the hover colour wins over the checked one.
    QTest::newRow("plain") << false << false << QColor(10, 120, 30);
    QTest::newRow("hovered") << true << false << QColor(242, 148, 54);
    QTest::newRow("checked") << false << true << QColor(239, 72, 16);
    QTest::newRow("hovered and checked") << true << true << QColor(242, 148, 54);
}

void TestGallery::swatchFrames()
{
    QFETCH(bool, selected);
    QFETCH(bool, checked);
    QFETCH(QColor, frame);
    GalleryItemColor item(JXColor(10, 120, 30), QString(), true, true, 0);
    const QImage image = drawItem(item, nullptr, QRect(0, 0, 22, 18), selected, checked);
    QCOMPARE(QColor(image.pixel(0, 5)), QColor(Qt::gray)); // one pixel left free on the left
    QCOMPARE(QColor(image.pixel(5, 0)), QColor(Qt::gray)); // top gap
    // The top gap takes row 0, so the frame begins in row 1. A hovered or checked swatch has a
    // second, lighter line inside it in row 2.
    QCOMPARE(QColor(image.pixel(5, 1)), frame);
    QCOMPARE(QColor(image.pixel(10, 8)), QColor(10, 120, 30));
    if (selected || checked)
        QCOMPARE(QColor(image.pixel(5, 2)), QColor(255, 226, 148));
}

void TestGallery::tableGrid()
{
    RibbonGallery gallery;
    auto* group = new RibbonGalleryGroup(&gallery);
    group->setSize(QSize(19, 19));
    // The label is item 0, which makes the cells items 1 to 80 and lets an item index double as a
    // cell number counted from 1.
    auto* label = new GalleryItemTableLabel;
    group->appendItem(label);
    for (int i = 0; i < 80; ++i)
        group->appendItem(new GalleryItemTable);
    gallery.setGalleryGroup(group);
    gallery.setScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    gallery.resize(191, 181);
    // Ten cells of 19 pixels need 190, but the space a gallery keeps for itself can vary. The loop
    // widens it one pixel at a time until ten columns fit and gives up after a width of 259, where
    // the comparison below fails.
    int n = GalleryItemTable::columnCount(&gallery);
    for (int w = 191; n != 10 && w < 260; ++w) {
        gallery.resize(w, 181);
        n = GalleryItemTable::columnCount(&gallery);
    }
    QCOMPARE(n, 10);

    QImage image(gallery.size(), QImage::Format_ARGB32);
    QPainter p(&image);
    // The label updates its caption while drawing, so it must be drawn again after each change of
    // selection before the caption is read. The pixels are not examined.
    label->draw(&p, &gallery, QRect(0, 0, 191, 20), true, false, false, false);
    QCOMPARE(label->caption(), QStringLiteral("Insert Table"));
    QCOMPARE(GalleryItemTable::hoveredCell(&gallery), qMakePair(0, 0));

    // Cell 23 in a grid of ten columns: 22 / 10 = 2 with remainder 2, and counting from 1 gives
    // row 3, column 3.
    gallery.setSelectedItem(23);
    QCOMPARE(GalleryItemTable::hoveredCell(&gallery), qMakePair(3, 3));
    label->draw(&p, &gallery, QRect(0, 0, 191, 20), true, false, false, false);
    QCOMPARE(label->caption(), QStringLiteral("3 x 3 Table"));
    p.end();

    QList<int> lit;
    for (int i = 1; i <= 80; ++i) {
        // A cell is lit when both its row and its column lie within the hovered ones. Cell 13 is
        // row 2, column 3 and is lit; cell 14 is column 4 and is not.
        if (GalleryItemTable::isHighlighted(i, n, 3, 3))
            lit << i;
    }
    QCOMPARE(lit, (QList<int>{1, 2, 3, 11, 12, 13, 21, 22, 23}));

    gallery.setSelectedItem(15); // row 2, column 5: caption puts rows first
    QCOMPARE(GalleryItemTable::hoveredCell(&gallery), qMakePair(2, 5));
}

void TestGallery::tableSingleColumn()
{
    RibbonGallery gallery;
    auto* group = new RibbonGalleryGroup(&gallery);
    // An item width of 0 must still give one column. Each cell is then a row of its own, so with
    // three rows hovered cell 3 is lit and cell 4 is not.
    group->setSize(QSize(0, 19));
    gallery.setGalleryGroup(group);
    gallery.resize(191, 181);
    QCOMPARE(GalleryItemTable::columnCount(&gallery), 1);
    QVERIFY(GalleryItemTable::isHighlighted(3, 1, 3, 1));
    QVERIFY(!GalleryItemTable::isHighlighted(4, 1, 3, 1));
}

void TestGallery::tableCellDrawing()
{
    RibbonGallery gallery;
    auto* group = new RibbonGalleryGroup(&gallery);
    group->setSize(QSize(19, 19));
    group->appendItem(new GalleryItemTableLabel);
    auto* cell = new GalleryItemTable;
    group->appendItem(cell);
    for (int i = 0; i < 19; ++i)
        group->appendItem(new GalleryItemTable);
    gallery.setGalleryGroup(group);
    gallery.resize(200, 100);

    const QImage plain = drawItem(*cell, &gallery, QRect(0, 0, 19, 19), false, false);
    QCOMPARE(QColor(plain.pixel(2, 9)), QColor(Qt::black));
    QCOMPARE(QColor(plain.pixel(9, 9)), QColor(Qt::white));

    // The cell under test is item 1, after the label. Selecting it turns the black outline at x =
    // 2 into the light inner colour, with the orange frame one pixel further out.
    gallery.setSelectedItem(1);
    const QImage lit = drawItem(*cell, &gallery, QRect(0, 0, 19, 19), true, false);
    QCOMPARE(QColor(lit.pixel(1, 9)), QColor(239, 72, 16));
    QCOMPARE(QColor(lit.pixel(2, 9)), QColor(255, 226, 148));
}

void TestGallery::undoEntries()
{
    RibbonGallery gallery;
    auto* group = new RibbonGalleryGroup(&gallery);
    group->setSize(QSize(135, 20));
    QList<GalleryItemUndo*> items;
    for (int i = 0; i < 5; ++i) {
        items << new GalleryItemUndo(QStringLiteral("Action %1").arg(i));
        group->appendItem(items.last());
    }
    gallery.setGalleryGroup(group);
    gallery.resize(135, 100);
    for (int i = 0; i < 5; ++i)
        QVERIFY(!GalleryItemUndo::showsSelected(&gallery, i));
    gallery.setSelectedItem(2);
    // Hovering an entry marks it and all entries before it, so index 2 marks 0, 1 and 2. Without a
    // selection none is marked.
    for (int i = 0; i < 5; ++i)
        QCOMPARE(GalleryItemUndo::showsSelected(&gallery, i), i <= 2);

    // The first entry draws as selected although it is not the hovered one.
    Qtitan::RibbonGalleryItem reference;
    // A plain gallery item painted as selected supplies the expected picture. The undo entry is
    // painted with selected as false and must still match it pixel for pixel.
    reference.setCaption(QStringLiteral("Action 0"));
    QCOMPARE(drawItem(*items.first(), &gallery, QRect(0, 0, 40, 20), false, false),
             drawItem(reference, &gallery, QRect(0, 0, 40, 20), true, false));
    QCOMPARE(items.at(4)->caption(), QStringLiteral("Action 4"));
}

void TestGallery::undoLabel()
{
    QWidget holder;
    auto* gallery = new WidgetGalleryUndo;
    gallery->setParent(&holder);
    // The label is a sibling of the gallery under the same parent, and its text follows the
    // gallery's selection.
    auto* label = new QLabel(&holder);
    auto* group = new RibbonGalleryGroup(gallery);
    for (int i = 0; i < 4; ++i)
        group->appendItem(new GalleryItemUndo(QStringLiteral("Typing")));
    gallery->setGalleryGroup(group);
    gallery->setSelectedItem(2);
    // The selected index counts from 0, so index 2 stands for three actions. An index of -1 means
    // no selection and shows the cancel text.
    QCOMPARE(label->text(), QStringLiteral("Undo 3 Actions"));
    gallery->setSelectedItem(-1);
    QCOMPARE(label->text(), QStringLiteral("Cancel"));

    WidgetGalleryUndo lone; // no parent, no label: nothing to do
    auto* g2 = new RibbonGalleryGroup(&lone);
    g2->appendItem(new GalleryItemUndo(QStringLiteral("x")));
    lone.setGalleryGroup(g2);
    lone.setSelectedItem(0);
    // The selection must still be taken when there is no label to update.
    QVERIFY(lone.isItemSelected());
}

QTEST_MAIN(TestGallery)
#include "test_widgets_gallery.moc"
