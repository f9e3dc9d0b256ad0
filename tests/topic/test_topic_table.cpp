// Tables in topics: the size dialog, the table editor's toolbar rules and
// commands, its snapshot undo, the grid, the in-cell editor and the table
// picture a topic gets.
#include <QJsonObject>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest>

#include "../app/app_test_config.h"
#include "../canvas/canvas_fixture.h"
#include "ActionManager.h"
#include "CustomSpinBox.h"
#include "DataFormat.h"
#include "DialogButtonBox.h"
#include "JXImage.h"
#include "JXMMShape.h"
#include "JXTable.h"
#include "ModalResponder.h"
#include "OfficeStyle.h"
#include "RibbonGallery.h"
#include "StyleButton.h"
#include "TableCommands.h"
#include "TableDialog.h"
#include "TableEdit.h"
#include "TableForm.h"
#include "TableSettingDialog.h"
#include "UnitUtil.h"
#include "GalleryItemColor.h"

namespace {
// A table of rows x columns plain cells, laid out in the dialog's grid.
void fill(TableDialog& d, int rows, int columns, const QStringList& texts = {})
{
    // The helper changes the grid's current JXTable in place, so a table pointer a test took
    // earlier stays the one being filled. It doesn't write rowCount or columnCount itself.
    JXTable* t = d.grid()->table;
    t->rowHeights.assign(size_t(rows), 30.0);
    t->columnWidths.assign(size_t(columns), 100.0);
    // Tests call the helper several times on one dialog; without clearing, a second call would
    // append its rows below those of the first.
    t->rows.clear();
    for (int r = 0; r < rows; ++r) {
        JXTableRow row;
        for (int c = 0; c < columns; ++c) {
            JXTableCell cell;
            // Texts are read row by row: in a 2 x 2 table, index 2 is row 1, column 0.
            // QStringList::value gives an empty string past the end, so a short list such as
            // {"ab"} fills the first cell and leaves the others empty.
            cell.text = texts.value(r * columns + c);
            row.cells.append(cell);
        }
        t->rows.append(row);
    }
    // The model was changed without the dialog's commands, so the layout is recomputed first and
    // the button states after it. The helper itself touches neither the current cell, the
    // selection nor the undo steps; a test that fills the table again sets those up as it needs
    // them.
    d.grid()->relayout();
    d.updateButton();
}

bool enabled(TableDialog& d, const char* tooltip)
{
    // Buttons are looked up by tooltip text. A null result gives false just as a disabled button
    // does, so the names used in the negative checks must match the tooltips exactly.
    QToolButton* b = d.button(QString::fromLatin1(tooltip));
    return b && b->isEnabled();
}

JXImage* tablePictureOf(JXMMShape* topic)
{
    // Only the topic's direct children are searched, and an image that isn't a table is passed
    // over. The tests read a null result as "no table was inserted".
    for (JXObject* c : topic->children())
        if (JXImage* img = c->objToImage())
            if (img->isTable())
                return img;
    return nullptr;
}

void select(TableForm* g, std::initializer_list<std::pair<int, int>> cells)
{
    // This replaces the selection with (row, column) pairs but doesn't move the current cell or
    // refresh the buttons, so callers run updateButton() before they check the toolbar.
    g->selection.clear();
    for (const auto& p : cells)
        g->selection.insert(p);
}
} // namespace

class TestTopicTable : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        // Qt Test runs init() before each test function and each data row. The state reset here is
        // shared by the whole process, so without it the dark row or a 144 dpi row would leak into
        // the tests after it.
        JXConfig::instance().reset();
        JXDocument::s_config = &JXConfig::instance();
        UnitUtil::initScreen(96, 1.0, QSize(1600, 1000));
        Qtitan::OfficeStyle::s_isOffice2013Dark = false;
    }

    void sizeDialogKeepsOneToThirty_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("arrow");
        QTest::addColumn<int>("expected");
        QTest::newRow("above the limit") << "45" << 0 << 30;
        QTest::newRow("zero") << "0" << 0 << 1;
        QTest::newRow("up from 30") << "30" << int(Qt::Key_Up) << 30;
        QTest::newRow("down from 1") << "1" << int(Qt::Key_Down) << 1;
    }
    void sizeDialogKeepsOneToThirty()
    {
        QFETCH(QString, typed);
        QFETCH(int, arrow);
        QFETCH(int, expected);
        TestConfigDir dir;
        TableSettingDialog d;
        QCOMPARE(d.rowsBox()->value(), 4);
        QCOMPARE(d.columnsBox()->value(), 4);
        // The box starts at 4, so its text has to be selected for the typed digits to replace it
        // instead of being added to it.
        d.rowsBox()->selectAll();
        QTest::keyClicks(d.rowsBox(), typed);
        // An arrow value of 0 stands for no key press. The arrow rows type the limit itself first
        // and then try to step past it: 30 and Up must stay 30.
        if (arrow)
            QTest::keyClick(d.rowsBox(), Qt::Key(arrow));
        QCOMPARE(d.rowsBox()->value(), expected);
        QCOMPARE(d.rowsBox()->text(), QString::number(expected));
        QVERIFY(d.buttonBox()->button(QDialogButtonBox::Ok)->isEnabled());
    }

    void insertTableCommand_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("text");
        QTest::newRow("light") << false << "#868686" << "#3c3c3c";
        QTest::newRow("dark") << true << "#696a6b" << "#e4e4e4";
    }
    void insertTableCommand()
    {
        QFETCH(bool, dark);
        QFETCH(QString, line);
        QFETCH(QString, text);
        CanvasFixture f;
        Qtitan::OfficeStyle::s_isOffice2013Dark = dark;
        JXMMShape* main = f.page()->centerTopic();
        // Event counts run on from one data row to the next, so the check further down compares
        // against this starting value and not against zero.
        const int started = eventCount("Table", "SL125_Edit_Table", "Insert_Table");
        const int before = f.doc->actionManager()->undoCount();

        // the size dialog's defaults go through to a 4 x 4 editor; Cancel there inserts nothing
        ModalResponder cancel;
        // Answers are used in the order they are queued and must be in place before the command
        // opens its dialogs: the first accepts the size dialog, the second handles the table
        // editor that follows.
        cancel.answer([&](QWidget* w) { static_cast<QDialog*>(w)->accept(); });
        cancel.answer([&](QWidget* w) {
            auto* d = qobject_cast<TableDialog*>(w);
            QVERIFY(d);
            QCOMPARE(d->grid()->table->rowCount, 4);
            QCOMPARE(d->grid()->table->columnCount, 4);
            d->reject();
        });
        f.frame.commands<TableCommands>()->setTable();
        QVERIFY(cancel.waitDone());
        QCOMPARE(f.doc->actionManager()->undoCount(), before);
        QVERIFY(!tablePictureOf(main));

        ModalResponder responder;
        responder.answer([&](QWidget* w) {
            auto* d = qobject_cast<TableDialog*>(w);
            QVERIFY(d);
            // Two more than at the start: the cancelled attempt counted as well, and this one is
            // already counted while its editor is still open.
            QCOMPARE(eventCount("Table", "SL125_Edit_Table", "Insert_Table"), started + 2);
            const JXTable* t = d->grid()->table;
            QCOMPARE(t->rows.size(), 3);
            for (const JXTableRow& r : t->rows) {
                QCOMPARE(r.cells.size(), 2);
                for (const JXTableCell& c : r.cells)
                    QCOMPARE(c.textColor.name(), text);
            }
            QCOMPARE(t->rowHeights, std::vector<double>(3, 30.0));
            QCOMPARE(t->columnWidths, std::vector<double>(2, 100.0));
            QVERIFY(t->noFill);
            QCOMPARE(t->lineColor.name(), line);
            // A new table counts as unchanged, yet accepting it below still inserts the picture.
            // Insertion doesn't depend on isChanged(), unlike editing an existing table again.
            QVERIFY(!d->isChanged());
            d->accept();
        });
        f.frame.commands<TableCommands>()->addTable(3, 2);
        QVERIFY(responder.waitDone());

        JXImage* img = tablePictureOf(main);
        QVERIFY(img);
        QCOMPARE(img->getTable()->rows.size(), 3);
        // Two columns of 100 and three rows of 30 give 200 x 90. The pixmap has the same number of
        // pixels because init() set 96 dpi and a ratio of 1.
        QCOMPARE(img->size(), QSizeF(200, 90));
        QCOMPARE(img->pixmap().size(), QSize(200, 90));
        QCOMPARE(f.doc->actionManager()->undoCount(), before + 1);
        // This total also carries over between data rows: the light row brings it to 1, and the
        // dark row, which runs second, to 2. The cancelled editor adds nothing to it.
        QCOMPARE(eventCount("Table", "SL125_Edit_Table_Success", "Insert_Table_Success"), 1 + (dark ? 1 : 0));
        // The whole insertion is one step, so a single undo removes the picture and a single redo
        // brings it back.
        f.doc->actionManager()->undo(1);
        QVERIFY(!tablePictureOf(main));
        f.doc->actionManager()->redo(1);
        QVERIFY(tablePictureOf(main));
    }

    void galleryCellGivesTheSize_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("columns");
        // Indexes count from 1 through rows of ten cells: row = (index - 1) / 10 + 1 and column =
        // (index - 1) % 10 + 1. Index 11 gives row 2, column 1, and index 80 gives row 8, column
        // 10.
        QTest::newRow("first") << 1 << 1 << 1;
        QTest::newRow("end of the first row") << 10 << 1 << 10;
        QTest::newRow("start of the second row") << 11 << 2 << 1;
        QTest::newRow("last") << 80 << 8 << 10;
    }
    void galleryCellGivesTheSize()
    {
        QFETCH(int, index);
        QFETCH(int, rows);
        QFETCH(int, columns);
        CanvasFixture f;
        Qtitan::RibbonGalleryGroup group;
        Qtitan::RibbonGalleryItem* item = nullptr;
        // An item gets its index from its place in the group, so all items from 0 up to the wanted
        // one are added, and the last one is clicked.
        for (int i = 0; i <= index; ++i)
            item = group.addItem(QString::number(i));
        QCOMPARE(item->getIndex(), index);
        // The start value of -1 matches no expected size, so the comparisons fail if the responder
        // didn't fill these in.
        int seenRows = -1, seenColumns = -1;
        ModalResponder responder;
        responder.answer([&](QWidget* w) {
            auto* d = qobject_cast<TableDialog*>(w);
            seenRows = d->grid()->table->rowCount;
            seenColumns = d->grid()->table->columnCount;
            d->reject();
        });
        f.frame.commands<TableCommands>()->itemClickedForTable(item);
        QVERIFY(responder.waitDone());
        QCOMPARE(seenRows, rows);
        QCOMPARE(seenColumns, columns);
    }

    void reEditReplacesThePictureOnlyWhenChanged()
    {
        CanvasFixture f;
        JXMMShape* main = f.page()->centerTopic();
        ModalResponder insert;
        insert.answer([](QWidget* w) { static_cast<QDialog*>(w)->accept(); });
        f.frame.commands<TableCommands>()->addTable(2, 2);
        QVERIFY(insert.waitDone());
        JXImage* img = tablePictureOf(main);
        QVERIFY(img);
        ActionManager* undo = f.doc->actionManager();
        // Taken after the insertion, so the counts below measure the two edits alone.
        const int steps = undo->undoCount();

        ModalResponder unchanged;
        unchanged.answer([](QWidget* w) { static_cast<QDialog*>(w)->accept(); });
        f.frame.commands<TableCommands>()->reEditTable(img);
        QVERIFY(unchanged.waitDone());
        QCOMPARE(undo->undoCount(), steps);

        ModalResponder edit;
        edit.answer([](QWidget* w) {
            auto* d = qobject_cast<TableDialog*>(w);
            // The current cell is {row, column}. With column 1 current, addRight() adds a third
            // column after it, which makes the picture 3 x 100 = 300 wide.
            d->grid()->anchorCell = {0, 1};
            d->addRight();
            d->grid()->table->rows[0].cells[0].text = QStringLiteral("cell");
            d->accept();
        });
        f.frame.commands<TableCommands>()->reEditTable(img);
        QVERIFY(edit.waitDone());
        QCOMPARE(undo->undoCount(), steps + 1);
        // The edit updates the existing image object and doesn't create a new one. That is why img
        // can still be used below, also after undo and redo.
        QCOMPARE(tablePictureOf(main), img);
        QCOMPARE(img->getTable()->columnCount, 3);
        QCOMPARE(img->getTable()->rows[0].cells[0].text, QStringLiteral("cell"));
        QCOMPARE(img->size().width(), 300.0);
        // Both accepted edits are counted, including the one that changed nothing and left no undo
        // step.
        QCOMPARE(eventCount("Table", "SL125_Edit_Table_Success", "Edit_Table_Success"), 2);

        undo->undo(1);
        // The table data and the picture's size go back together in the same undo step.
        QCOMPARE(img->getTable()->columnCount, 2);
        QCOMPARE(img->size().width(), 200.0);
        undo->redo(1);
        QCOMPARE(img->getTable()->columnCount, 3);
    }

    void tablePictureIsSavedWithTheDocument()
    {
        CanvasFixture f;
        JXMMShape* main = f.page()->centerTopic();
        ModalResponder responder;
        responder.answer([](QWidget* w) {
            auto* d = qobject_cast<TableDialog*>(w);
            // a control character pasted into the model must not make the file unreadable
            d->grid()->table->rows[1].cells[0].text = QStringLiteral("r1") + QChar(0x02);
            d->grid()->table->rows[0].cells[1].text = QStringLiteral("<&>");
            // The texts were written straight into the model, past the dialog's own commands, so
            // the change is flagged by hand.
            d->setChanged(true);
            d->accept();
        });
        f.frame.commands<TableCommands>()->addTable(2, 2);
        QVERIFY(responder.waitDone());
        QVERIFY(tablePictureOf(main));
        const QString path = f.configDir.filePath(QStringLiteral("table.rmfx"));
        QVERIFY(f.doc->save(path));
        // Loading into a second document makes sure that the values checked below come from the
        // file and not from the objects still in memory. A return value of 0 from loadFromFile
        // means success.
        JXDocument back(true);
        QCOMPARE(back.loadFromFile(path, 0), 0);
        JXImage* img = tablePictureOf(back.page()->centerTopic());
        QVERIFY(img);
        QCOMPARE(img->getTable()->rows.size(), 2);
        // The control character is gone after saving and loading, while the markup characters in
        // the other cell come back exactly as they were.
        QCOMPARE(img->getTable()->rows[1].cells[0].text, QStringLiteral("r1"));
        QCOMPARE(img->getTable()->rows[0].cells[1].text, QStringLiteral("<&>"));
        QVERIFY(!img->pixmap().isNull());
    }

    void emptiedTableInsertsNothing()
    {
        CanvasFixture f;
        JXMMShape* main = f.page()->centerTopic();
        const int steps = f.doc->actionManager()->undoCount();
        ModalResponder responder;
        responder.answer([](QWidget* w) {
            auto* d = qobject_cast<TableDialog*>(w);
            // With no current cell and no selection, deleteRow() takes the last row, so two calls
            // empty a table of two rows. The second one also sets the column count to 0, although
            // three columns were left.
            d->grid()->clearCurrentAndSelection();
            d->deleteRow();
            d->deleteRow();
            QCOMPARE(d->grid()->table->rowCount, 0);
            QCOMPARE(d->grid()->table->columnCount, 0);
            d->accept();
        });
        f.frame.commands<TableCommands>()->addTable(2, 3);
        QVERIFY(responder.waitDone());
        // Accepting a 0 x 0 table ends like a cancel: no picture and no undo step.
        QVERIFY(!tablePictureOf(main));
        QCOMPARE(f.doc->actionManager()->undoCount(), steps);
    }

    void tablePictureSize_data()
    {
        QTest::addColumn<double>("dpi");
        QTest::addColumn<double>("ratio");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("columns");
        QTest::addColumn<QSize>("expected");
        // Two columns of 100 and two rows of 30 are 200 x 60, and a ratio of 2 doubles that to 400
        // x 120 pixels.
        QTest::newRow("2 x 2 at ratio 2") << 96.0 << 2.0 << 2 << 2 << QSize(400, 120);
        // 144 dpi is 1.5 times 96. Three columns give 300 x 1.5 = 450, and four rows give 120 x
        // 1.5 = 180.
        QTest::newRow("3 x 4 at scale 1.5") << 144.0 << 1.0 << 4 << 3 << QSize(450, 180);
    }
    void tablePictureSize()
    {
        QFETCH(double, dpi);
        QFETCH(double, ratio);
        QFETCH(int, rows);
        QFETCH(int, columns);
        QFETCH(QSize, expected);
        CanvasFixture f;
        // The screen values change after the fixture is built and before the dialog is, so the
        // dialog is created and drawn at the tested scale. They are set back as soon as the
        // picture has been taken.
        UnitUtil::initScreen(dpi, ratio, QSize(1600, 1000));
        TableDialog d(&f.window);
        fill(d, rows, columns);
        d.grid()->table->rows[0].cells[0].fillColor = Qt::red;
        // A current cell is set on purpose: the grid would outline it on screen, and the picture
        // must not show that outline.
        d.grid()->anchorCell = {0, 0};
        d.grid()->updateCurrentCellRect();
        const QPixmap pix = d.grid()->tablePicture();
        UnitUtil::initScreen(96, 1.0, QSize(1600, 1000));
        QCOMPARE(pix.size(), expected);
        // The sample points are the centres of the first and last cells in picture pixels. For 400
        // x 120 with two rows and two columns, the first is (100, 30) and the last (300, 90).
        const QImage img = pix.toImage();
        // transparent outside the cells' fills, every cell painted, no selection outline
        QCOMPARE(img.pixelColor(img.width() / (2 * columns), img.height() / (2 * rows)), QColor(Qt::red));
        QCOMPARE(img.pixelColor(img.width() - img.width() / (2 * columns), img.height() - img.height() / (2 * rows)).alpha(),
                 255);
        // the frame's four sides lie inside the picture
        const QColor line = d.grid()->table->lineColor;
        // The outermost pixels are sampled, x = 0 and x = width - 1, so a frame line drawn half
        // outside the picture or cut off at its edge would fail here.
        QCOMPARE(img.pixelColor(0, img.height() / 2), line);
        QCOMPARE(img.pixelColor(img.width() - 1, img.height() / 2), line);
        QCOMPARE(img.pixelColor(img.width() / 2, 0), line);
        QCOMPARE(img.pixelColor(img.width() / 2, img.height() - 1), line);
    }

    void toolbarRules()
    {
        CanvasFixture f;
        TableDialog d(&f.window);
        for (const char* name : {"Delete row", "Delete column", "Merge Cells", "Split Cells"})
            QVERIFY2(!enabled(d, name), name);
        QVERIFY(enabled(d, "Insert Above"));

        // Thirty is the upper limit for rows, so both row inserts go off while the column inserts,
        // with two columns, stay on.
        fill(d, 30, 2);
        TableForm* g = d.grid();
        g->anchorCell = {29, 0};
        d.updateButton();
        QVERIFY(!enabled(d, "Insert Above"));
        QVERIFY(!enabled(d, "Insert Below"));
        QVERIFY(enabled(d, "Insert Left"));
        // No updateButton() call follows: deleteRow() refreshes the toolbar itself, and 29 rows
        // bring the row inserts back.
        d.deleteRow();
        QCOMPARE(g->table->rowCount, 29);
        QVERIFY(enabled(d, "Insert Above"));
        QVERIFY(enabled(d, "Insert Below"));

        // merge needs more than one plain cell
        fill(d, 3, 3);
        // Filling the table again doesn't by itself drop the earlier current cell, so it is
        // cleared here to let the selection alone decide about merging.
        g->clearCurrentAndSelection();
        select(g, {{0, 0}});
        d.updateButton();
        QVERIFY(!enabled(d, "Merge Cells"));
        select(g, {{0, 0}, {0, 1}, {1, 0}, {1, 1}});
        d.updateButton();
        QVERIFY(enabled(d, "Merge Cells"));
        d.mergeCell();
        // the block's head is current: split; a selection touching it: no insert or delete, no merge
        g->anchorCell = {0, 0};
        d.updateButton();
        QVERIFY(enabled(d, "Split Cells"));
        // The selection covers two cells of the merged block and the plain cell beside it, so it
        // reaches over the block's edge.
        select(g, {{0, 0}, {0, 1}, {0, 2}});
        d.updateButton();
        QVERIFY(!enabled(d, "Split Cells"));
        QVERIFY(!enabled(d, "Merge Cells"));
        for (const char* name : {"Insert Above", "Insert Below", "Delete row", "Insert Left", "Insert Right",
                                 "Delete column"})
            QVERIFY2(!enabled(d, name), name);
        // A plain current cell with no selection has nothing to split, even though the table still
        // holds a merged block elsewhere.
        g->anchorCell = {2, 2};
        g->selection.clear();
        d.updateButton();
        QVERIFY(!enabled(d, "Split Cells"));

        // a current cell left outside the table after deletions before it
        fill(d, 3, 3);
        // The selection removes rows 0 and 1 of three. One row stays, so the current cell's old
        // row index of 2 would point past the end.
        g->anchorCell = {2, 2};
        select(g, {{0, 0}, {1, 0}});
        d.deleteRow();
        // Either outcome is accepted: the current cell is dropped or it lies inside the table. The
        // order of the two conditions matters, because the row is read only when there is a
        // current cell.
        QVERIFY(!g->hasCurrentCell() || g->anchorCell[0] < g->table->rowCount);
        QVERIFY(!enabled(d, "Split Cells"));

        // while a cell is edited only OK stays; the whole text selected gives back colour and bold
        fill(d, 2, 2, {"ab"});
        g->anchorCell = {0, 0};
        g->startEditing();
        d.updateButton();
        QVERIFY(!enabled(d, "Bold"));
        QVERIFY(!d.textColorButton()->isEnabled());
        QVERIFY(d.okButton()->isEnabled());
        // No updateButton() call is needed after this one: the change of selection in the editor
        // refreshes the toolbar by itself.
        g->editor->selectAll();
        QVERIFY(enabled(d, "Bold"));
        QVERIFY(d.textColorButton()->isEnabled());
        QVERIFY(!enabled(d, "Insert Above"));
    }

    void mergeAndSplit_data()
    {
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QString>("merged");
        // Texts are joined in row order with one line break between filled cells. In the next row,
        // "", "b", "", "d" becomes "b\nd", with no leading or double break.
        QTest::newRow("all filled") << QStringList{"H2", "H3", "c", "d"} << QStringLiteral("H2\nH3\nc\nd");
        QTest::newRow("empty cells add no line") << QStringList{"", "b", "", "d"} << QStringLiteral("b\nd");
        QTest::newRow("only the head") << QStringList{"a", "", "", ""} << QStringLiteral("a");
    }

    void mergeAndSplit()
    {
        QFETCH(QStringList, texts);
        QFETCH(QString, merged);
        CanvasFixture f;
        TableDialog d(&f.window);
        fill(d, 2, 2, texts);
        TableForm* g = d.grid();
        select(g, {{0, 0}, {0, 1}, {1, 0}, {1, 1}});
        d.mergeCell();
        const JXTable* t = g->table;
        QCOMPARE(t->rows[0].cells[0].text, merged);
        QCOMPARE(t->rows[0].cells[0].rowSpan, 2);
        QCOMPARE(t->rows[0].cells[0].columnSpan, 2);
        // The head's width is the sum of the columns it spans, 100 + 100.
        QCOMPARE(t->rows[0].cells[0].width, 200.0);
        // Merged cells stay in the model, so each row keeps its full number of cells. The cells
        // under the block are emptied and marked as covered.
        for (auto p : {std::make_pair(0, 1), std::make_pair(1, 0), std::make_pair(1, 1)}) {
            QVERIFY(t->rows[p.first].cells[p.second].text.isEmpty());
            QVERIFY(t->rows[p.first].cells[p.second].covered);
        }
        QVERIFY(g->selection.empty());
        QVERIFY(d.isChanged());

        g->anchorCell = {0, 0};
        // mergeCell() cleared the selection, so the head is made current to tell splitCell() which
        // block to take apart.
        d.splitCell();
        for (const JXTableRow& r : t->rows)
            for (const JXTableCell& c : r.cells) {
                QCOMPARE(c.rowSpan, 1);
                QCOMPARE(c.columnSpan, 1);
                QVERIFY(!c.covered);
            }
        // Splitting restores the spans but doesn't hand the texts back: the joined text stays in
        // the head and the other cells remain empty.
        QCOMPARE(t->rows[0].cells[0].text, merged);
    }

    void insertAndDeleteRowsAndColumns()
    {
        CanvasFixture f;
        TableDialog d(&f.window);
        TableForm* g = d.grid();
        // Insert Above without a current cell: above row 0, with row 0's formatting
        fill(d, 2, 2, {"a", "b", "c", "d"});
        g->table->rows[0].cells[1].bold = true;
        g->table->rows[0].cells[1].fillColor = Qt::yellow;
        d.addUp();
        QCOMPARE(g->table->rowCount, 3);
        // The new row takes over bold and fill colour but no text, and the old first row moves
        // down to index 1.
        QCOMPARE(g->table->rows[0].cells[0].text, QString());
        QVERIFY(g->table->rows[0].cells[1].bold);
        QCOMPARE(g->table->rows[0].cells[1].fillColor, QColor(Qt::yellow));
        QCOMPARE(g->table->rows[1].cells[0].text, QStringLiteral("a"));
        QCOMPARE(d.undoCount(), 1);

        // Insert Right without a current cell: after the last column
        g->clearCurrentAndSelection();
        d.addRight();
        // The cell texts keep their columns because the new one is added behind them, with the
        // default width of 100.
        QCOMPARE(g->table->columnCount, 3);
        QCOMPARE(g->table->rows[1].cells[1].text, QStringLiteral("b"));
        QCOMPARE(g->table->columnWidths[2], 100.0);

        // delete with nothing selected: the last row
        g->clearCurrentAndSelection();
        // The rows are now empty, "a" and "c" by their first cells, so removing the last one
        // leaves "a" at index 1.
        d.deleteRow();
        QCOMPARE(g->table->rowCount, 2);
        QCOMPARE(g->table->rows[1].cells[0].text, QStringLiteral("a"));

        // selected rows 1 and 3 of five: exactly those
        fill(d, 5, 1, {"0", "1", "2", "3", "4"});
        // Indexes shift while rows are being removed: once row 1 is gone, the old row 3 sits at
        // index 2. The result must still be "0", "2", "4".
        select(g, {{1, 0}, {3, 0}});
        d.deleteRow();
        QStringList left;
        for (const JXTableRow& r : g->table->rows)
            left << r.cells[0].text;
        QCOMPARE(left, QStringList({"0", "2", "4"}));

        // deleting the last row leaves 0 x 0
        fill(d, 1, 3);
        g->clearCurrentAndSelection();
        d.deleteRow();
        // A table without rows keeps no columns either, so both counts go to 0 together.
        QCOMPARE(g->table->rowCount, 0);
        QCOMPARE(g->table->columnCount, 0);
    }

    void emptyTableGetsFirstRowOrColumn_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("steps");
        // A first row comes with four columns and a first column with four rows. The last value is
        // the number of undo steps expected: none for addDown and one for each of the other three.
        QTest::newRow("above") << "addUp" << 1 << 4 << 1;
        QTest::newRow("below") << "addDown" << 1 << 4 << 0;
        QTest::newRow("left") << "addLeft" << 4 << 1 << 1;
        QTest::newRow("right") << "addRight" << 4 << 1 << 1;
    }
    void emptyTableGetsFirstRowOrColumn()
    {
        QFETCH(QString, command);
        QFETCH(int, rows);
        QFETCH(int, columns);
        QFETCH(int, steps);
        CanvasFixture f;
        TableDialog d(&f.window);
        fill(d, 0, 0);
        // The commands are called by name, so they have to stay known to Qt's meta-object system.
        // invokeMethod returns false for a name it can't find, which fails the test at once.
        QVERIFY(QMetaObject::invokeMethod(&d, command.toLatin1().constData()));
        QCOMPARE(d.grid()->table->rowCount, rows);
        QCOMPARE(d.grid()->table->columnCount, columns);
        QCOMPARE(d.grid()->table->rowHeights[0], 30.0);
        QCOMPARE(d.grid()->table->columnWidths[0], 100.0);
        QCOMPARE(d.undoCount(), steps);
    }

    void snapshotUndo()
    {
        CanvasFixture f;
        TableDialog d(&f.window);
        fill(d, 1, 1);
        TableForm* g = d.grid();
        g->anchorCell = {0, 0};
        // Each call flips the cell and records the state before it. The stack holds 60 steps, so
        // the 61st call pushes out the first one, the plain cell.
        for (int i = 0; i < 61; ++i)
            d.boldText();
        QCOMPARE(d.undoCount(), 60);
        int undone = 0;
        while (d.undoCount() > 0) {
            d.undoExecute();
            ++undone;
        }
        QCOMPARE(undone, 60);
        // the state before the first change is gone: 60 undos of 61 flips leave it bold
        QVERIFY(g->table->rows[0].cells[0].bold);
        // Each undone state moves to the redo side, so none of the 60 is lost on the way back.
        QCOMPARE(d.redoCount(), 60);
        // An undo drops the current cell and the selection. Code that needs a current cell
        // afterwards has to set it again, as this test does before addDown().
        QVERIFY(g->anchorCell.isEmpty());
        QVERIFY(g->selection.empty());

        d.redoExecute();
        QCOMPARE(d.redoCount(), 59);
        QCOMPARE(d.undoCount(), 1);
        // The oldest state left is the one after the first flip, which is bold, so one redo leads
        // to the state after the second flip, which is plain.
        QVERIFY(!g->table->rows[0].cells[0].bold);
        d.undoExecute();
        QVERIFY(g->table->rows[0].cells[0].bold);
        g->anchorCell = {0, 0};
        d.addDown();
        // A new change discards the remaining redo steps.
        QCOMPARE(d.redoCount(), 0);
        d.undoExecute();
        d.undoExecute();   // empty stack: nothing
        QCOMPARE(g->table->rowCount, 1);
    }

    void cellColourMenuSteps()
    {
        CanvasFixture f;
        TableDialog d(&f.window);
        fill(d, 2, 2);
        TableForm* g = d.grid();
        g->anchorCell = {0, 0};
        // opening the menu records a step, a picked colour another
        d.showCellColorMenu();
        d.applyCellColor(Qt::green);
        QCOMPARE(d.undoCount(), 2);
        QCOMPARE(g->table->rows[0].cells[0].fillColor, QColor(Qt::green));
        // One undo takes back the picked colour alone; the step recorded when the menu opened is
        // still on the stack.
        d.undoExecute();
        QVERIFY(g->table->rows[0].cells[0].fillColor != QColor(Qt::green));

        // No Fill records nothing itself: one undo returns to the menu's opening
        g->table->rows[1].cells[1].fillColor = Qt::yellow;
        // The yellow fill was written directly and before the menu opens, so the step recorded on
        // opening contains it and the undo below can bring it back.
        g->anchorCell = {1, 1};
        d.showCellColorMenu();
        d.cellNoFill();
        QVERIFY(g->table->noFill);
        QCOMPARE(g->table->rows[1].cells[1].fillColor.name(), QStringLiteral("#f1f1f1"));
        d.undoExecute();
        QCOMPARE(g->table->rows[1].cells[1].fillColor, QColor(Qt::yellow));

        // nothing current and nothing selected: the whole table, which stays selected
        g->clearCurrentAndSelection();
        // With no target given, the command selects all four cells itself. As they then share one
        // colour, it also becomes the table's common text colour.
        d.applyTextColor(Qt::blue);
        QCOMPARE(int(g->selection.size()), 4);
        for (const JXTableRow& r : g->table->rows)
            for (const JXTableCell& c : r.cells)
                QCOMPARE(c.textColor, QColor(Qt::blue));
        QCOMPARE(g->table->commonTextColor, QColor(Qt::blue));
    }

    void boldFlipsEachCell()
    {
        CanvasFixture f;
        TableDialog d(&f.window);
        fill(d, 1, 2);
        d.grid()->table->rows[0].cells[0].bold = true;
        select(d.grid(), {{0, 0}, {0, 1}});
        d.boldText();
        // Each cell is flipped on its own and not set to one common value: bold and plain become
        // plain and bold.
        QVERIFY(!d.grid()->table->rows[0].cells[0].bold);
        QVERIFY(d.grid()->table->rows[0].cells[1].bold);
    }

    void hoverPreviewsAndLeaveRestores()
    {
        CanvasFixture f;
        TableDialog d(&f.window);
        fill(d, 1, 2);
        TableForm* g = d.grid();
        select(g, {{0, 1}});
        // The selection was written directly, so the grid has to be told to work out its selected
        // cells before a preview can apply to them.
        g->updateSelectedCells();
        g->previewFillColor = Qt::red;
        const QImage withPreview = g->tablePicture().toImage();
        // With columns 100 wide and rows 30 high, (150, 15) is the centre of the selected second
        // cell and (50, 15) that of the first, which must not show the preview.
        QVERIFY(withPreview.pixelColor(150, 15) == QColor(Qt::red));
        QVERIFY(withPreview.pixelColor(50, 15) != QColor(Qt::red));
        d.cellColorLeave();
        // noPreviewColor() is the value that means no preview is active; leaving puts it back. The
        // preview is held in the grid and not in the cells, so the dialog remains unchanged.
        QCOMPARE(g->previewFillColor, TableForm::noPreviewColor());
        QVERIFY(g->tablePicture().toImage().pixelColor(150, 15) != QColor(Qt::red));
        QVERIFY(!d.isChanged());
    }

    // Each colour of the toolbar reaches its own part of the table: a gallery
    // click sets it (one step) and shows it on the button, a hover previews it
    // in the grid and leaving drops the preview; a colour all cells share
    // becomes the table's common one.
    void galleryColoursReachTheirTarget_data()
    {
        // The target is an index into the arrays of buttons, previews and handlers in the test
        // below: 0 for cell fill, 1 for lines, 2 for text. All of those arrays have to keep this
        // order.
        QTest::addColumn<int>("target");
        QTest::newRow("cell fill") << 0;
        QTest::newRow("lines") << 1;
        QTest::newRow("text") << 2;
    }

    void galleryColoursReachTheirTarget()
    {
        QFETCH(int, target);
        CanvasFixture f;
        TableDialog d(&f.window);
        fill(d, 2, 2);
        TableForm* g = d.grid();
        // With nothing current or selected, the colour goes to the whole table, which is why the
        // last cell can be checked later on.
        g->clearCurrentAndSelection();
        const QColor red(Qt::red);
        GalleryItemColor item(JXColor(red), QString(), false, false, 1.0);
        StyleButton* buttons[] = {d.cellColorButton(), d.lineColorButton(), d.textColorButton()};
        QColor TableForm::*previews[] = {&TableForm::previewFillColor, &TableForm::previewLineColor,
                                          &TableForm::previewTextColor};
        void (TableDialog::*clicks[])(Qtitan::RibbonGalleryItem*) = {
            &TableDialog::cellColorClicked, &TableDialog::lineColorClicked, &TableDialog::textColorClicked};
        void (TableDialog::*hovers[])(Qtitan::RibbonGalleryItem*) = {
            &TableDialog::cellColorHover, &TableDialog::lineColorHover, &TableDialog::textColorHover};
        void (TableDialog::*leaves[])() = {&TableDialog::cellColorLeave, &TableDialog::lineColorLeave,
                                          &TableDialog::textColorLeave};

        (d.*hovers[target])(&item);
        QCOMPARE(g->*previews[target], red);
        // The two other previews must stay at the no-preview value, which would show up handlers
        // wired to the wrong colour.
        for (int other = 0; other < 3; ++other)
            if (other != target)
                QCOMPARE(g->*previews[other], TableForm::noPreviewColor());
        (d.*leaves[target])();
        QCOMPARE(g->*previews[target], TableForm::noPreviewColor());
        QVERIFY(!d.isChanged());

        (d.*clicks[target])(&item);
        QCOMPARE(d.undoCount(), 1);
        QVERIFY(d.isChanged());
        QCOMPARE(buttons[target]->colorBrush().color(), red);
        JXTable* t = g->table;
        const JXTableCell& cell = t->rows[1].cells[1];
        // Comparing against target == 0 checks both directions: the fill turns red when it is the
        // target and stays as it was when it isn't. The next two lines do the same for lines and
        // text.
        QCOMPARE(cell.fillColor == red, target == 0);
        QCOMPARE(t->lineColor == red, target == 1);
        QCOMPARE(cell.textColor == red, target == 2);
        // Lines have no such check because lineColor is already one value for the whole table.
        if (target == 0)
            QCOMPARE(t->commonFillColor, red);
        if (target == 2)
            QCOMPARE(t->commonTextColor, red);
        d.undoExecute();
        // The cell is looked up again through the table instead of using the reference from above,
        // since an undo restores a snapshot and may replace the rows that reference pointed into.
        QVERIFY(t->rows[1].cells[1].fillColor != red && t->lineColor != red && t->rows[1].cells[1].textColor != red);
    }

    void rowHeightsFollowText()
    {
        CanvasFixture f;
        TableDialog d(&f.window);
        fill(d, 2, 1, {"x"});
        TableForm* g = d.grid();
        QCOMPARE(g->table->rowHeights[0], 30.0);
        // The text is written directly, so the row keeps its old height until relayout() measures
        // it again.
        g->table->rows[1].cells[0].text = QStringLiteral("1\n2\n3\n4\n5");
        g->relayout();
        QCOMPARE(g->table->rowHeights[0], 30.0);
        // The exact height depends on the font, so only a lower bound is checked. The row with a
        // single line stays at 30.
        QVERIFY(g->table->rowHeights[1] > 60.0);
        QCOMPARE(g->table->height, g->table->rowHeights[0] + g->table->rowHeights[1]);
    }

    void escapesCellText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("html");
        QTest::newRow("angle brackets") << "<b>" << "&lt;b&gt;";
        // The ampersand has to be replaced before the angle brackets. The other way round, "<"
        // would first become "&lt;" and then "&amp;lt;", which is this row's result and not that
        // of the row above.
        QTest::newRow("typed entity stays") << "&lt;" << "&amp;lt;";
        // HTML shows a run of plain spaces as one, so both are turned into non-breaking ones.
        QTest::newRow("two spaces") << "a  b" << "a&nbsp;&nbsp;b";
        QTest::newRow("line break") << "a\nb" << "a<br/>b";
    }
    void escapesCellText()
    {
        QFETCH(QString, text);
        QFETCH(QString, html);
        QCOMPARE(TableForm::escapeCellText(text), html);
    }

    void gridKeys()
    {
        CanvasFixture f;
        TableDialog d(&f.window);
        fill(d, 2, 2, {"a", "b", "c", "d"});
        TableForm* g = d.grid();
        QSignalSpy adjust(g, &TableForm::adjustButtonEnable);
        QSignalSpy ended(g, &TableForm::endDelete);

        g->anchorCell = {1, 1};
        // In the last cell, Down and Right have nowhere to go: the current cell stays and no
        // signal is sent. Tab, in contrast, wraps round to the first cell.
        for (Qt::Key k : {Qt::Key_Down, Qt::Key_Right}) {
            QTest::keyClick(g, k);
            QCOMPARE(g->anchorCell, QVector<int>({1, 1}));
        }
        QCOMPARE(adjust.count(), 0);
        QTest::keyClick(g, Qt::Key_Tab);
        QCOMPARE(g->anchorCell, QVector<int>({0, 0}));
        QTest::keyClick(g, Qt::Key_Right);
        QCOMPARE(g->anchorCell, QVector<int>({0, 1}));
        // One signal in total for the Tab and the Right key press together.
        QCOMPARE(adjust.count(), 1);

        select(g, {{0, 0}, {0, 1}, {1, 0}});
        QTest::keyClick(g, Qt::Key_Delete);
        // Three cells are cleared with one signal and one undo step, and the unselected cell keeps
        // its "d".
        QCOMPARE(ended.count(), 1);
        QVERIFY(g->table->rows[0].cells[0].text.isEmpty());
        QVERIFY(g->table->rows[1].cells[0].text.isEmpty());
        QCOMPARE(g->table->rows[1].cells[1].text, QStringLiteral("d"));
        QCOMPARE(d.undoCount(), 1);
        d.undoExecute();
        QCOMPARE(g->table->rows[0].cells[0].text, QStringLiteral("a"));
    }

    void columnBorderDrag()
    {
        CanvasFixture f;
        TableDialog d(&f.window);
        fill(d, 1, 2);
        TableForm* g = d.grid();
        g->resize(700, 300);
        // The move events are built by hand so that the position and the held buttons are exactly
        // as wanted: no button for hovering, the left one for dragging. x = 100 is the border
        // between the two columns, reported as column 0.
        QMouseEvent hover(QEvent::MouseMove, QPointF(100, 10), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(g, &hover);
        QCOMPARE(g->hoverColumn, 0);
        // The press starts a resize because it lands on the border found by the hover before it.
        QTest::mousePress(g, Qt::LeftButton, Qt::NoModifier, QPoint(100, 10));
        QCOMPARE(g->mode, int(TableForm::Resizing));
        QMouseEvent move(QEvent::MouseMove, QPointF(2, 10), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(g, &move);
        // The pointer at x = 2 asks for a width of 2, and the column stops at its minimum of 20.
        // The table is then 20 + 100 = 120 wide.
        QCOMPARE(g->table->columnWidths[0], 20.0);
        QTest::mouseRelease(g, Qt::LeftButton, Qt::NoModifier, QPoint(2, 10));
        QCOMPARE(g->mode, int(TableForm::Idle));
        QCOMPARE(g->table->width, 120.0);
        QVERIFY(d.isChanged());
    }

    // A table that fits never scrolls sideways; a wider one does.
    void gridScrollsOnlyWhenTheTableIsWider_data()
    {
        QTest::addColumn<int>("columns");
        QTest::addColumn<bool>("scrolls");
        // Columns are 100 wide each, so these rows stand for tables 400, 500 and 1000 wide.
        QTest::newRow("four columns") << 4 << false;
        QTest::newRow("five columns") << 5 << false;
        QTest::newRow("ten columns") << 10 << true;
    }
    void gridScrollsOnlyWhenTheTableIsWider()
    {
        QFETCH(int, columns);
        QFETCH(bool, scrolls);
        CanvasFixture f;
        TableDialog d(&f.window);
        d.show();
        // The scroll area gets its real size once the window is on screen, so the test waits for
        // that before it fills the grid.
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        fill(d, 3, columns);
        QScrollArea* area = d.grid()->scrollArea;
        QVERIFY(area);
        // Both widths are read before the loop starts, so the first pass uses the size the dialog
        // opened with and the second its minimum.
        for (const int width : {d.width(), d.minimumWidth()}) {
            d.resize(width, d.height());
            // The scroll bar's range follows the resize through later layout events, so the check
            // is repeated until it holds or times out.
            QTRY_COMPARE(area->horizontalScrollBar()->maximum() > 0, scrolls);
            QVERIFY(d.grid()->width() >= int(d.grid()->table->width));
        }
    }

    void shiftClickExtendsTheSelection()
    {
        CanvasFixture f;
        TableDialog d(&f.window);
        fill(d, 3, 3);
        TableForm* g = d.grid();
        g->resize(700, 300);
        // cells are 100 x 30: (row, column) centre at (50 + 100 c, 15 + 30 r)
        QTest::mouseClick(g, Qt::LeftButton, Qt::NoModifier, QPoint(50, 15));
        // The point lies in column 1 and row 2, so the range from the first cell covers three rows
        // and two columns, six cells.
        QTest::mouseClick(g, Qt::LeftButton, Qt::ShiftModifier, QPoint(150, 75));
        QCOMPARE(g->selection, (std::set<TableForm::Cell>{{0, 0}, {0, 1}, {1, 0}, {1, 1}, {2, 0}, {2, 1}}));
        QCOMPARE(g->mode, int(TableForm::RangeSelected));
        // a second Shift+click keeps the first cell as the corner
        QTest::mouseClick(g, Qt::LeftButton, Qt::ShiftModifier, QPoint(250, 15));
        // Row 0, column 2 is now the opposite corner. The range is built anew from the first cell,
        // so the cells in rows 1 and 2 drop out.
        QCOMPARE(g->selection, (std::set<TableForm::Cell>{{0, 0}, {0, 1}, {0, 2}}));
        // a plain click starts again
        QTest::mouseClick(g, Qt::LeftButton, Qt::NoModifier, QPoint(250, 75));
        QVERIFY(g->selection.empty());
    }

    void dragFromRightOfTheTable()
    {
        CanvasFixture f;
        TableDialog d(&f.window);
        fill(d, 3, 2);
        TableForm* g = d.grid();
        g->resize(700, 300);
        // The table is 200 wide, so x = 400 misses it, while y = 45 lies in row 1. No cell becomes
        // current, but the drag still starts from that row.
        QTest::mousePress(g, Qt::LeftButton, Qt::NoModifier, QPoint(400, 45));
        QVERIFY(!g->hasCurrentCell());
        QMouseEvent into(QEvent::MouseMove, QPointF(50, 80), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(g, &into);
        // The pointer is in row 2, column 0. The range runs from there to the last column of row
        // 1, the side the drag came from.
        QCOMPARE(g->selection, (std::set<TableForm::Cell>{{1, 0}, {1, 1}, {2, 0}, {2, 1}}));
        QMouseEvent outside(QEvent::MouseMove, QPointF(450, 80), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(g, &outside);
        // Moving back out to the right of the table while the button is held empties the selection
        // again.
        QVERIFY(g->selection.empty());
        QTest::mouseRelease(g, Qt::LeftButton, Qt::NoModifier, QPoint(450, 80));
    }

    void inCellEditor()
    {
        CanvasFixture f;
        TableDialog d(&f.window);
        fill(d, 2, 2, {"a", "b", "c", "d"});
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        TableForm* g = d.grid();
        TableEdit* e = g->editor;

        // a click puts the editor into pre-edit; a letter replaces the text
        QTest::mouseClick(g, Qt::LeftButton, Qt::NoModifier, QPoint(50, 15));
        // In pre-edit the editor already takes the keys but the cell still keeps its text; the
        // first letter decides that it is replaced.
        QVERIFY(e->preEdit);
        QTest::keyClick(e, Qt::Key_X, Qt::NoModifier);
        QCOMPARE(g->table->rows[0].cells[0].text, QStringLiteral("x"));
        QCOMPARE(g->mode, int(TableForm::Editing));
        // The editor lies exactly over the cell, 100 x 30 at the grid's origin.
        QCOMPARE(e->geometry(), QRect(0, 0, 100, 30));
        QTest::keyClicks(e, "yz");
        // Enter ends the edit as one step and moves down into pre-edit
        QTest::keyClick(e, Qt::Key_Return);
        QCOMPARE(g->table->rows[0].cells[0].text, QStringLiteral("xyz"));
        // Typing writes each letter to the cell at once, yet the three letters together make up
        // one undo step.
        QCOMPARE(d.undoCount(), 1);
        QVERIFY(e->preEdit);

        // Enter used to move through cells records nothing and keeps the redo steps
        d.undoExecute();
        QCOMPARE(g->table->rows[0].cells[0].text, QStringLiteral("a"));
        // The undo above dropped the current cell, so it is set again before pre-edit is entered
        // directly.
        g->anchorCell = {0, 0};
        g->enterInPreEdit();
        QTest::keyClick(e, Qt::Key_Return);
        QCOMPARE(g->anchorCell, QVector<int>({1, 0}));
        QCOMPARE(d.undoCount(), 0);
        QCOMPARE(d.redoCount(), 1);
        // Ctrl+Y in pre-edit is the table's redo and types nothing
        QTest::keyClick(e, Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(g->table->rows[0].cells[0].text, QStringLiteral("xyz"));
        QCOMPARE(g->table->rows[1].cells[0].text, QStringLiteral("c"));

        // Space opens the cell with its text and types a space at its end
        g->anchorCell = {1, 1};
        g->enterInPreEdit();
        QTest::keyClick(e, Qt::Key_Space);
        QCOMPARE(g->mode, int(TableForm::Editing));
        QCOMPARE(g->table->rows[1].cells[1].text, QStringLiteral("d "));
        // Shift+Enter is a line break; a click on another cell ends the edit and makes it current
        QTest::keyClick(e, Qt::Key_Return, Qt::ShiftModifier);
        QCOMPARE(g->table->rows[1].cells[1].text, QStringLiteral("d \n"));
        QTest::mouseClick(g, Qt::LeftButton, Qt::NoModifier, QPoint(150, 15));
        // Two outcomes are fine here: the editor is hidden, or it already waits in pre-edit on the
        // clicked cell.
        QVERIFY(e->isHidden() || e->preEdit);
        QCOMPARE(g->anchorCell, QVector<int>({0, 1}));
        // Ending the edit trims nothing; the trailing space and line break stay in the cell.
        QCOMPARE(g->table->rows[1].cells[1].text, QStringLiteral("d \n"));

        // F2 opens unchanged; OK keeps what is typed
        QTest::keyClick(g, Qt::Key_F2);
        QCOMPARE(g->mode, int(TableForm::Editing));
        QCOMPARE(e->toPlainText(), QStringLiteral("b"));
        QCOMPARE(g->table->rows[0].cells[1].text, QStringLiteral("b"));
        e->insertPlainText(QStringLiteral("!"));
        // The dialog is accepted while the editor is still open, so accepting has to end the edit
        // as well, which the Idle mode below shows.
        QMetaObject::invokeMethod(&d, "accept");
        QCOMPARE(g->table->rows[0].cells[1].text, QStringLiteral("b!"));
        QCOMPARE(g->mode, int(TableForm::Idle));
    }

    // Tab while a cell is edited types no tab: it ends the edit as one step and
    // moves on to the next cell (Shift+Tab to the previous), wrapping round.
    void tabEndsTheEditAndMovesOn()
    {
        CanvasFixture f;
        TableDialog d(&f.window);
        fill(d, 2, 2, {"a", "b", "c", "d"});
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        TableForm* g = d.grid();
        TableEdit* e = g->editor;
        g->anchorCell = {0, 0};
        g->startEditing();
        // startEditing() opens the cell with the caret at the end of its text, so "q" is added to
        // "a", unlike in pre-edit, where a letter replaces it.
        QTest::keyClicks(e, "q");
        QTest::keyClick(e, Qt::Key_Tab);
        QCOMPARE(g->table->rows[0].cells[0].text, QStringLiteral("aq"));
        QCOMPARE(g->anchorCell, QVector<int>({0, 1}));
        // Pre-edit doesn't count as editing: the grid is Idle while the editor waits for a key.
        QCOMPARE(g->mode, int(TableForm::Idle));
        QVERIFY(e->preEdit);
        QCOMPARE(d.undoCount(), 1);

        g->startEditing();
        // Qt reports Shift+Tab as Key_Backtab. Nothing was typed in this cell, so ending the edit
        // adds no undo step and the count stays at 1.
        QTest::keyClick(e, Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(g->table->rows[0].cells[1].text, QStringLiteral("b"));
        QCOMPARE(g->anchorCell, QVector<int>({0, 0}));
        QCOMPARE(d.undoCount(), 1);
        // The editor is in pre-edit now, and from the first cell the move back wraps round to the
        // last one.
        QTest::keyClick(e, Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(g->anchorCell, QVector<int>({1, 1}));
        g->startEditing();
        QTest::keyClick(e, Qt::Key_Tab);
        QCOMPARE(g->anchorCell, QVector<int>({0, 0}));
        for (const JXTableRow& row : g->table->rows)
            for (const JXTableCell& cell : row.cells)
                QVERIFY(!cell.text.contains(QLatin1Char('\t')));
    }

    void controlCharactersNeverReachTheCell()
    {
        CanvasFixture f;
        TableDialog d(&f.window);
        fill(d, 1, 1);
        TableForm* g = d.grid();
        g->anchorCell = {0, 0};
        g->startEditing();
        // Inserted text doesn't pass through the key handling, so this checks that the control
        // character is removed from the content itself, as for a paste.
        g->editor->insertPlainText(QStringLiteral("a") + QChar(0x01) + QStringLiteral("b"));
        QCOMPARE(g->table->rows[0].cells[0].text, QStringLiteral("ab"));
    }

    void escapeAsksOnlyAfterAChange()
    {
        CanvasFixture f;
        {
            // The inner block destroys this dialog and its responder before the second case builds
            // its own. fill() writes directly to the table, so the dialog counts as unchanged and
            // Escape closes it.
            TableDialog d(&f.window);
            fill(d, 2, 2);
            ModalResponder none;
            QTest::keyClick(&d, Qt::Key_Escape);
            QCOMPARE(d.result(), int(QDialog::Rejected));
            // No answer was queued, and the empty list shows that no message box came up.
            QVERIFY(none.seen().isEmpty());
        }
        TableDialog d(&f.window);
        fill(d, 2, 2);
        d.grid()->anchorCell = {0, 0};
        d.boldText();
        ModalResponder ask;
        // The bold step above marked the dialog as changed, so Escape now brings up the question.
        // Its answer has to be queued before the key is pressed.
        ask.answer(QMessageBox::No);
        QTest::keyClick(&d, Qt::Key_Escape);
        QVERIFY(ask.waitDone());
        QVERIFY(ask.seen().value(0).contains(QStringLiteral("Do you want to save the changes?")));
    }
};

QTEST_MAIN(TestTopicTable)
#include "test_topic_table.moc"
