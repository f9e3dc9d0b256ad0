/*
 * Checks the character grid of CharacterWidget, 16 columns wide, where a cell stands for the code
 * 32 + 16 * row + column. Mouse events go in at pixel positions, and the selected key and the
 * characterSelected signal are read back. A left click only selects, while a double click also
 * emits the signal if the code is assigned. The fixed pixel positions assume cells of 32 px, which
 * is the size at 96 dpi.
 */
#include "CharacterWidget.h"
#include "UnitUtil.h"

#include <QSignalSpy>
#include <QtTest>

class TestSymbol : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cellCodes_data();
    void cellCodes();
    void singleClickSelects();
    void doubleClickAssigned();
    void doubleClickUnassigned();
    void sizes();
};

void TestSymbol::init()
{
    UnitUtil::initScreen(96, 1.0, QSize(1920, 1080));
}

void TestSymbol::cellCodes_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("code");
    QTest::newRow("space") << 0 << 0 << 32;
    QTest::newRow("A") << 2 << 1 << 65;
    // 32 + 16 * 13 + 15 = 255, in the last of the 14 rows that the size hint has room for.
    QTest::newRow("last visible") << 13 << 15 << 255;
    QTest::newRow("row 15") << 15 << 15 << 287;
}

void TestSymbol::cellCodes()
{
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(int, code);
    QCOMPARE(CharacterWidget::keyAt(row, column), code);
    CharacterWidget grid;
    grid.resize(grid.sizeHint());
    const int size = grid.squareSize();
    // For row 15 this is y = 15 * 32 + 16 = 496, below the hinted height of 449. The event goes
    // straight to the grid, which must still select the cell.
    QTest::mouseClick(&grid, Qt::LeftButton, Qt::NoModifier, QPoint(column * size + size / 2, row * size + size / 2));
    QCOMPARE(grid.selectedKey(), code);
}

void TestSymbol::singleClickSelects()
{
    CharacterWidget grid;
    grid.resize(grid.sizeHint());
    QSignalSpy spy(&grid, &CharacterWidget::characterSelected);
    // 40 / 32 = 1 in both directions, so this hits cell (1, 1), code 49.
    QTest::mouseClick(&grid, Qt::LeftButton, Qt::NoModifier, QPoint(40, 40));
    QCOMPARE(grid.selectedKey(), CharacterWidget::keyAt(1, 1));
    QCOMPARE(spy.count(), 0);
    // Lies in cell (3, 3), so a right click that selected would change the key.
    QTest::mouseClick(&grid, Qt::RightButton, Qt::NoModifier, QPoint(100, 100));
    QCOMPARE(grid.selectedKey(), CharacterWidget::keyAt(1, 1));

    // The selected cell is highlighted.
    grid.show();
    const QImage image = grid.grab().toImage();
    QCOMPARE(image.pixelColor(32 + 3, 32 + 3), QColor(190, 220, 255));
}

void TestSymbol::doubleClickAssigned()
{
    CharacterWidget grid;
    grid.resize(grid.sizeHint());
    QSignalSpy spy(&grid, &CharacterWidget::characterSelected);
    QTest::mouseDClick(&grid, Qt::LeftButton, Qt::NoModifier, QPoint(2 * 32 + 5, 3 * 32 + 5));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toInt(), 32 + 48 + 2);
}

void TestSymbol::doubleClickUnassigned()
{
    CharacterWidget grid;
    // Tall enough for row 53, which the size hint would leave outside.
    grid.resize(16 * 32, 60 * 32);
    QSignalSpy spy(&grid, &CharacterWidget::characterSelected);
    // Row 53, column 8 is U+0378, an unassigned code point.
    QVERIFY(!CharacterWidget::isAssigned(0x378));
    QTest::mouseDClick(&grid, Qt::LeftButton, Qt::NoModifier, QPoint(8 * 32 + 5, 53 * 32 + 5));
    // 32 + 16 * 53 + 8 = 888 = 0x378: the cell is selected although no signal follows.
    QCOMPARE(grid.selectedKey(), 0x378);
    QCOMPARE(spy.count(), 0);
}

void TestSymbol::sizes()
{
    CharacterWidget grid;
    // 14 rows of 32 px plus 1 px give 449.
    QCOMPARE(grid.sizeHint(), QSize(16 * 32, 449));
    grid.updateSize(QStringLiteral("40"));
    // Only a lower bound, because glyph sizes at 40 points depend on the installed fonts.
    QVERIFY(grid.squareSize() >= 32);
    QCOMPARE(grid.displayFont().pointSize(), 40);
    grid.updateSymbolFont(QFont(QStringLiteral("DejaVu Serif"), 9));
    // With a small font the cells are back at their least size.
    QCOMPARE(grid.squareSize(), 32);
    QCOMPARE(grid.displayFont().family(), QStringLiteral("DejaVu Serif"));
    grid.updateSymbolColor(Qt::red);
    QCOMPARE(grid.glyphColor(), QColor(Qt::red));
}

QTEST_MAIN(TestSymbol)
#include "test_widgets_symbol.moc"
