/*
 * Lays out, paints and edits the grid of one table, which it owns. Sizes in the table are unscaled
 * and are multiplied by UnitUtil::dpiScale() to reach pixels. Mouse and key handlers step through
 * mode and change anchorCell and selection, from which the update methods derive the rectangles
 * and cell pointers used for painting. A change of text or width must be followed by row fitting,
 * cell layout, widget sizing and then those updates, in that order. Typing arrives through one
 * editor widget, whose textChanged signal writes into the cell at editRow and editColumn.
 */
#include "TableForm.h"
#include "TableDialog.h"
#include "TableEdit.h"

#include "JXTable.h"
#include "JXText.h"
#include "JXVersion.h"
#include "OfficeStyle.h"
#include "StyleButton.h"
#include "TablePainter.h"
#include "UnitUtil.h"

#include <QAbstractTextDocumentLayout>
#include <QCursor>
#include <QKeyEvent>
#include <QPainter>
#include <QPixmap>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextDocument>
#include <QTextOption>

#include <cmath>

namespace {
using TablePainter::cellFont;
} // namespace

QColor TableForm::noPreviewColor()
{
    // A marker rather than a colour to draw: the constructor stores it in all three preview
    // colours, which paintTable() tests before replacing a cell's own colours.
    QColor c(0, 0, 0);
    c.setAlpha(222);
    return c;
}

QString TableForm::escapeCellText(const QString& text)
{
    return TablePainter::cellHtml(text);
}

TableForm::TableForm(QWidget* parent) : QWidget(parent)
{
    previewFillColor = previewTextColor = previewLineColor = noPreviewColor();
    table = new JXTable;
    setFont(JXVersion::menuFont());
    setFocusPolicy(Qt::StrongFocus);
    // The form filters its own events so that eventFilter() sees Tab before QWidget turns it into
    // a change of focus.
    installEventFilter(this);
    // Without tracking, move events arrive only while a button is held, and the split cursor over
    // column borders would not appear.
    setMouseTracking(true);
    editor = new TableEdit(QString(), this);
    connect(editor, &QPlainTextEdit::textChanged, this, &TableForm::receveSignalToHeight);
    connect(editor, &TableEdit::enterInPreEditSignal, this, &TableForm::enterInPreEdit);
    const int m = int(6 * UnitUtil::dpiScale());
    editor->setContentsMargins(m, m, m, m);
    editor->hide();
}

TableForm::~TableForm()
{
    unsetCursor();
    // the editor must not report a hide into a half-destroyed dialog
    editor->blockSignals(true);
    // The form owns both tables. The editor is a child widget and is deleted by ~QWidget, so it
    // still exists at this point but outlives the table it writes to.
    delete backupTable;
    delete table;
}

bool TableForm::isValidCell(int row, int column) const
{
    // The column is checked against the cells of this very row, so rows of unequal length are
    // handled. Other methods use this as their bounds check before they touch a cell.
    return table && row >= 0 && row < table->rows.size() && column >= 0
        && column < table->rows[row].cells.size();
}

bool TableForm::hasCurrentCell() const
{
    return anchorCell.size() == 2 && isValidCell(anchorCell[0], anchorCell[1]);
}

TableForm::Cell TableForm::currentCell() const
{
    // The pair (-1, -1) stands for "no cell" throughout; callers test for a negative row or pass
    // it to isValidCell().
    return hasCurrentCell() ? Cell(anchorCell[0], anchorCell[1]) : Cell(-1, -1);
}

JXTableCell* TableForm::cell(int row, int column) const
{
    return isValidCell(row, column) ? &table->rows[row].cells[column] : nullptr;
}

void TableForm::clearCurrentAndSelection()
{
    // These five fields describe one state and are emptied together; a leftover rectangle or
    // pointer would describe a cell that is no longer chosen. The mode is left to the caller.
    anchorCell.clear();
    selection.clear();
    currentCellRect.clear();
    selectionRects.clear();
    selectedCells.clear();
}

void TableForm::setDialogChanged()
{
    if (dialog)
        dialog->setChanged(true);
}

// ---- layout ---------------------------------------------------------------------------------

void TableForm::relayout()
{
    // Each step feeds the next: fitted heights give the cell positions, these give the table size
    // that sizes the widget, and the derived rectangles come last because they copy the finished
    // cell geometry.
    fitRowHeightsToText();
    layoutCells();
    fitToViewport();
    updateSelectedCells();
    updateCurrentCellRect();
    updateSelectionRects();
}

double TableForm::columnSpanWidth(int start, int n) const
{
    // Returns -1 when the span runs past the last column, and the column's own width when n is 0,
    // as for a covered cell. With widths 50, 60 and 70, (1, 2) gives 130, (1, 0) gives 60 and (2,
    // 2) gives -1, since 4 exceeds 3.
    const int len = int(table->columnWidths.size());
    if (start < 0 || start + n > len)
        return -1;
    if (n == 0)
        return start < len ? table->columnWidths[size_t(start)] : -1;
    double sum = 0;
    for (int i = start; i < start + n; ++i)
        sum += table->columnWidths[size_t(i)];
    return sum;
}

double TableForm::rowSpanHeight(int start, int n) const
{
    // Follows the same rules as columnSpanWidth(), applied to rows: -1 for a span that does not
    // fit, the row's own height for a span of 0.
    const int len = int(table->rowHeights.size());
    if (start < 0 || start + n > len)
        return -1;
    if (n == 0)
        return start < len ? table->rowHeights[size_t(start)] : -1;
    double sum = 0;
    for (int i = start; i < start + n; ++i)
        sum += table->rowHeights[size_t(i)];
    return sum;
}

void TableForm::layoutCells()
{
    if (!table)
        return;
    table->rowCount = int(table->rowHeights.size());
    table->columnCount = int(table->columnWidths.size());
    if (int(table->rowHeights.size()) == table->rows.size())
        for (int i = 0; i < table->rows.size(); ++i)
            table->rows[i].height = table->rowHeights[size_t(i)];
    // Every row needs a height below; with fewer heights than rows the positions could not be
    // computed, so the cells keep their old geometry.
    if (table->rows.size() > int(table->rowHeights.size()))
        return;
    double y = 0;
    for (int r = 0; r < table->rows.size(); ++r) {
        JXTableRow& row = table->rows[r];
        if (row.cells.size() <= int(table->columnWidths.size())) {
            double x = 0;
            for (int c = 0; c < row.cells.size(); ++c) {
                JXTableCell& cell = row.cells[c];
                cell.row = r;
                cell.column = c;
                // A span of 0 in either direction marks a cell hidden under a merged neighbour.
                // The flag is derived afresh on each layout, so code that changes spans must lay
                // out again before relying on covered.
                cell.covered = cell.rowSpan == 0 || cell.columnSpan == 0;
                cell.x = x;
                cell.y = y;
                const double w = columnSpanWidth(c, cell.columnSpan);
                // The span helpers answer -1 for a span that does not fit the table; the cell then
                // keeps its previous width instead of taking a negative one.
                if (std::abs(w + 1) > 1e-6)
                    cell.width = w;
                const double h = rowSpanHeight(r, cell.rowSpan);
                if (std::abs(h + 1) > 1e-6)
                    cell.height = h;
                // Advances by the single column, not by the cell's width, because the covered
                // cells after a merged one are still in the list and take their own places. With
                // columns of 100 and a first cell spanning two, the next cells start at 100 and
                // 200.
                x += table->columnWidths[size_t(c)];
            }
        }
        y += table->rowHeights[size_t(r)];
    }
    double w = 0, h = 0;
    for (double v : table->columnWidths)
        w += v;
    for (double v : table->rowHeights)
        h += v;
    table->width = w;
    table->height = h;
    update();
}

void TableForm::fitRowHeightsToText()
{
    // Measures each cell's text at its present width and gives the row the tallest result, with a
    // minimum of 30. Heights are rebuilt from that minimum, so a row also shrinks when text is
    // removed. It reads width and covered as the last layout left them.
    if (!table || int(table->rowHeights.size()) != table->rows.size())
        return;
    const double s = UnitUtil::dpiScale();
    QTextDocument doc;
    doc.setDocumentMargin(6 * s);
    for (int r = 0; r < table->rows.size(); ++r) {
        double h = 30;
        for (const JXTableCell& c : table->rows[r].cells) {
            if (c.covered)
                continue;
            doc.setDefaultFont(cellFont(c));
            doc.setTextWidth(c.width * s + 2 * s);
            doc.setHtml(escapeCellText(c.text));
            // The document is measured in pixels while heights are stored unscaled. At a scale of
            // 2, a text 90 pixels high exceeds 30 * 2 = 60, so h becomes 45.
            const double dh = doc.size().height();
            if (dh > h * s)
                h = dh / s;
        }
        table->rowHeights[size_t(r)] = h;
        table->rows[r].height = h;
    }
}

void TableForm::fitToViewport()
{
    if (!scrollArea || !scrollArea->viewport() || !table)
        return;
    const double s = UnitUtil::dpiScale();
    const double W = table->width * s;
    const double H = table->height * s;
    // The grid fills the viewport and grows past it only where the table does:
    // a table that fits never scrolls sideways. The room a scroll bar takes is
    // left out where the other direction needs one.
    const QSize room = scrollArea->maximumViewportSize();
    const int barW = scrollArea->verticalScrollBar()->sizeHint().width();
    const int barH = scrollArea->horizontalScrollBar()->sizeHint().height();
    const bool tall = H > room.height();
    const bool wide = W > room.width() - (tall ? barW : 0);
    // Either bar can make the other necessary. In a room of 400 by 300 with bars of 17, a table of
    // 450 by 290 is too wide; the horizontal bar leaves 283 of height, less than 290, so room for
    // a vertical bar is taken off as well. The widget becomes 450 by 290.
    const double availW = room.width() - ((tall || (wide && H > room.height() - barH)) ? barW : 0);
    const double availH = room.height() - (wide ? barH : 0);
    resize(int(std::ceil(qMax(W, availW))), int(std::ceil(qMax(H, availH))));
}

void TableForm::updateCurrentCellRect()
{
    // Stored as left, top, right, bottom in unscaled units. An empty list means that there is no
    // current cell, and paintTable() checks for exactly four values.
    currentCellRect.clear();
    if (const JXTableCell* c = hasCurrentCell() ? cell(anchorCell[0], anchorCell[1]) : nullptr)
        currentCellRect = {c->topLeft().x(), c->topLeft().y(), c->bottomRight().x(), c->bottomRight().y()};
}

void TableForm::updateSelectionRects()
{
    // Old rectangles stay in place when the selection is empty; paintTable() also tests the
    // selection itself, so they are not drawn.
    if (selection.empty())
        return;
    selectionRects.clear();
    for (const Cell& p : selection)
        if (const JXTableCell* c = cell(p.first, p.second))
            selectionRects.insert({c->topLeft().x(), c->topLeft().y(), c->bottomRight().x(), c->bottomRight().y()});
}

void TableForm::updateSelectedCells()
{
    // The current cell comes first and appears a second time if it is also in the selection. The
    // entries point into the table's own rows, so the list must be rebuilt whenever rows or cells
    // are replaced.
    selectedCells.clear();
    if (hasCurrentCell())
        selectedCells.append(cell(anchorCell[0], anchorCell[1]));
    for (const Cell& p : selection)
        if (JXTableCell* c = cell(p.first, p.second))
            selectedCells.append(c);
}

// ---- queries ------------------------------------------------------------------------------------

bool TableForm::rowHasMergedCell(int row) const
{
    // A row that does not exist answers true, the cautious reply for callers that ask whether the
    // row is free of merging.
    if (row < 0 || row >= table->rows.size())
        return true;
    for (const JXTableCell& c : table->rows[row].cells)
        if (c.rowSpan != 1 || c.columnSpan != 1)
            return true;
    return false;
}

bool TableForm::columnHasMergedCell(int column) const
{
    for (const JXTableRow& r : table->rows) {
        // One row too short to have this column is enough for true, as is an index below 0.
        if (column < 0 || column >= r.cells.size())
            return true;
        const JXTableCell& c = r.cells[column];
        if (c.rowSpan != 1 || c.columnSpan != 1)
            return true;
    }
    return false;
}

bool TableForm::rowHasCoveredCell(int row) const
{
    // The index just past the last row is accepted and has no covered cells; any other index
    // outside the table answers true.
    if (row == table->rows.size())
        return false;
    if (row < 0 || row > table->rows.size())
        return true;
    for (const JXTableCell& c : table->rows[row].cells)
        if (c.covered)
            return true;
    return false;
}

bool TableForm::columnHasCoveredCell(int column) const
{
    for (const JXTableRow& r : table->rows) {
        // The first row decides for the index just past its end, which takes for granted that the
        // rows are equally long.
        if (column == r.cells.size())
            return false;
        if (column < 0 || column > r.cells.size() || r.cells[column].covered)
            return true;
    }
    return false;
}

int TableForm::cellMergeState(int row, int column) const
{
    // Yields 0 for a plain or non-existent cell, 1 for the cell that carries a merge and 2 for one
    // hidden under it. A cell with spans 1 by 2 gives 1, and its right neighbour with columnSpan 0
    // gives 2.
    const JXTableCell* c = cell(row, column);
    if (!c || (c->rowSpan == 1 && c->columnSpan == 1))
        return 0;
    return c->rowSpan != 0 && c->columnSpan != 0 ? 1 : 2;
}

bool TableForm::isBorderInsideMerge(int r1, int c1, int r2, int c2) const
{
    const JXTableCell* a = cell(r1, c1);
    const JXTableCell* b = cell(r2, c2);
    if (!a || !b)
        return false;
    const bool horizontal = r1 == r2 && c1 != c2;
    const bool vertical = c1 == c2 && r1 != r2;
    if ((!horizontal && !vertical) || (!a->covered && !b->covered))
        return false;
    // The later cell of the pair decides: a span of 0 in the direction crossed means that it
    // belongs to a merge begun before it. If (0, 0) spans two columns and (0, 1) has columnSpan 0,
    // the border between them is inside the merge, whichever order the two are passed in.
    if (horizontal)
        return (c2 > c1 ? b : a)->columnSpan == 0;
    return (r2 > r1 ? b : a)->rowSpan == 0;
}

TableForm::Cell TableForm::cellAt(double x, double y) const
{
    const double s = UnitUtil::dpiScale();
    for (const JXTableRow& r : table->rows)
        for (const JXTableCell& c : r.cells)
            if (c.topLeft().x() * s <= x && x < c.bottomRight().x() * s && c.topLeft().y() * s <= y
                && y < c.bottomRight().y() * s)
                return Cell(c.row, c.column);
    return Cell(-1, -1);
}

TableForm::Cell TableForm::cellAtForRange(double x, double y, bool forLast) const
{
    const double s = UnitUtil::dpiScale();
    // Points beyond the right or bottom edge are pulled one pixel inside the table. Negative
    // points are not moved and give (-1, -1).
    x = qMin(x, table->width * s - 1);
    y = qMin(y, table->height * s - 1);
    Cell found = cellAt(x, y);
    if (forLast && found.first >= 0) {
        const JXTableCell* c = cell(found.first, found.second);
        // A merged cell reaches further than its own index, so its spans are added: a cell at (1,
        // 1) spanning 2 rows and 3 columns gives (3, 4). The result is a drawing limit and may lie
        // outside the table.
        if (c && !(c->rowSpan == 1 && c->columnSpan == 1))
            found = Cell(found.first + c->rowSpan, found.second + c->columnSpan);
    }
    return found;
}

// ---- selection ----------------------------------------------------------------------------------

void TableForm::selectToCell(Cell target)
{
    // Selects the rectangle between the current cell and the target, in whichever direction the
    // drag went. Without a valid target or current cell the selection ends up empty.
    selection.clear();
    if (target.first < 0 || target.second < 0 || !hasCurrentCell())
        return;
    const int r0 = qMin(anchorCell[0], target.first), r1 = qMax(anchorCell[0], target.first);
    const int c0 = qMin(anchorCell[1], target.second), c1 = qMax(anchorCell[1], target.second);
    for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c)
            if (isValidCell(r, c))
                selection.insert(Cell(r, c));
    if (selection.empty())
        return;
    // widen the rectangle over merged blocks it touches
    const double s = UnitUtil::dpiScale();
    // The set is ordered by row, then column, so its first and last entries are the top left and
    // bottom right corners.
    const JXTableCell* first = cell(selection.begin()->first, selection.begin()->second);
    const JXTableCell* last = cell(selection.rbegin()->first, selection.rbegin()->second);
    const QRectF R(QPointF(first->topLeft().x() * s, first->topLeft().y() * s),
                   QPointF(last->bottomRight().x() * s, last->bottomRight().y() * s));
    selection.clear();
    for (int r = 0; r < table->rows.size() && r < int(table->rowHeights.size()); ++r)
        for (int c = 0; c < table->rows[r].cells.size() && c < int(table->columnWidths.size()); ++c) {
            const JXTableCell& cl = table->rows[r].cells[c];
            // The centre comes from the single row and column, even for merged cells. With columns
            // of 100 and (0, 1) spanning two, a drag from (0, 0) to (0, 1) gives a rectangle from
            // 0 to 300; the covered cell (0, 2) has its centre at 250 and is therefore selected
            // too.
            const double cx = (table->columnWidths[size_t(c)] * 0.5 + cl.topLeft().x()) * s;
            const double cy = (table->rowHeights[size_t(r)] * 0.5 + cl.topLeft().y()) * s;
            if (cx >= R.left() && cx <= R.right() && cy >= R.top() && cy <= R.bottom())
                selection.insert(Cell(r, c));
        }
}

void TableForm::selectRange(Cell a, Cell b)
{
    // A plain rectangle of indexes in either direction, without widening over merged cells;
    // positions outside the table are skipped.
    selection.clear();
    const int r0 = qMin(a.first, b.first), r1 = qMax(a.first, b.first);
    const int c0 = qMin(a.second, b.second), c1 = qMax(a.second, b.second);
    for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c)
            if (isValidCell(r, c))
                selection.insert(Cell(r, c));
}

void TableForm::selectFromOutside(QMouseEvent* event)
{
    // Handles a drag that began beside the table. pressPoint is filled only by a press that hit no
    // cell and is emptied on release.
    if (pressPoint.size() != 2)
        return;
    const double s = UnitUtil::dpiScale();
    const double maxX = table->width * s - 1, maxY = table->height * s - 1;
    // Both ends are moved to the nearest point inside the table. At a table width of 300 pixels, a
    // press at x = 350 counts as 299 and so lies in the last column.
    const double sx = qMin(qMax(pressPoint[0], 1.0), maxX);
    const double sy = qMin(qMax(pressPoint[1], 1.0), maxY);
    const Cell startCell = cellAt(sx, sy);
    double cx = qMax(double(event->pos().x()), 1.0);
    double cy = qMax(double(event->pos().y()), 1.0);
    // While both ends lie beyond the same edge, the drag has not reached the table and selects
    // nothing; clamping alone would pick cells along that edge.
    if ((pressPoint[0] >= table->width * s && cx >= table->width * s)
        || (pressPoint[1] >= table->height * s && cy >= table->height * s)) {
        selection.clear();
        selectionRects.clear();
        return;
    }
    cx = qMin(cx, maxX);
    cy = qMin(cy, maxY);
    selectRange(startCell, cellAt(cx, cy));
}

// ---- painting -----------------------------------------------------------------------------------

void TableForm::updateVisibleRange()
{
    if (!scrollArea || !scrollArea->viewport())
        return;
    const double s = UnitUtil::dpiScale();
    // The scroll area moves this widget to negative positions, so the negated position is the
    // point of the grid shown at the top left of the viewport.
    const QPointF origin = -QPointF(pos());
    firstVisibleCell = cellAtForRange(origin.x(), origin.y(), false);
    lastVisibleCell = cellAtForRange(origin.x() + qMax(581, scrollArea->viewport()->width()) * s,
                                     origin.y() + qMax(225, scrollArea->viewport()->height()) * s, true);
}

void TableForm::autoScroll()
{
    // Runs from paintEvent() and needs no timer: as long as the button is held with the pointer
    // outside, each paint scrolls and asks for the next one. The step is a tenth of the overshoot,
    // so 50 pixels past the right edge move the bar by 5.
    if (!scrollArea || !mouseDown)
        return;
    const QPointF d = QPointF(QCursor::pos()) - QPointF(scrollArea->mapToGlobal(QPoint(0, 0)));
    const double vw = scrollArea->viewport()->width(), vh = scrollArea->viewport()->height();
    QScrollBar* hb = scrollArea->horizontalScrollBar();
    QScrollBar* vb = scrollArea->verticalScrollBar();
    bool scrolled = false;
    if (d.x() > vw) { hb->setValue(int(hb->value() + (d.x() - vw) / 10)); scrolled = true; }
    if (d.y() > vh) { vb->setValue(int(vb->value() + (d.y() - vh) / 10)); scrolled = true; }
    if (d.x() < 0) { hb->setValue(int(hb->value() + d.x() / 10)); scrolled = true; }
    if (d.y() < 0) { vb->setValue(int(vb->value() + d.y() / 10)); scrolled = true; }
    if (scrolled)
        update();
}

void TableForm::paintEvent(QPaintEvent* event)
{
    autoScroll();
    updateVisibleRange();
    paintTable(this, false);
    QWidget::paintEvent(event);
}

void TableForm::paintTable(QPaintDevice* device, bool scaleToPixelRatio)
{
    if (!device || !table)
        return;
    const double s = UnitUtil::dpiScale();
    const bool onGrid = device == this;
    // The limits start as the whole table and are narrowed only on screen; a picture needs every
    // cell. The end values are exclusive, so a last visible cell of (5, 4) draws rows below 7 and
    // columns below 6, if there are that many.
    int rowStart = 0, colStart = 0;
    int rowEnd = int(table->rowHeights.size()), colEnd = int(table->columnWidths.size());
    if (onGrid) {
        if (firstVisibleCell.first >= 0 && firstVisibleCell.second >= 0) {
            rowStart = qMax(firstVisibleCell.first - 2, 0);
            colStart = qMax(firstVisibleCell.second - 2, 0);
        }
        if (lastVisibleCell.first >= 1 && lastVisibleCell.second >= 1) {
            rowEnd = qMin(lastVisibleCell.first + 2, rowEnd);
            colEnd = qMin(lastVisibleCell.second + 2, colEnd);
        }
    }
    auto drawn = [&](const JXTableCell& c) {
        return c.row >= rowStart && c.row < rowEnd && c.column >= colStart && c.column < colEnd;
    };
    auto inPreview = [&](const JXTableCell& c) {
        // With no cell chosen, a preview colour applies to the whole table. Otherwise cells are
        // matched by address, which works because selectedCells points into the same rows that are
        // painted.
        if (selectedCells.isEmpty())
            return true;
        for (const JXTableCell* p : selectedCells)
            if (p == &c)
                return true;
        return false;
    };

    QPainter p(device);
    if (scaleToPixelRatio)
        p.scale(UnitUtil::s_pixelRatio, UnitUtil::s_pixelRatio);
    TablePainter::Look look;
    // The callbacks capture local variables by reference, so this object is valid only within this
    // call.
    look.drawn = drawn;
    look.fill = [&](const JXTableCell& c) {
        return isPreview(previewFillColor) && inPreview(c) ? previewFillColor : TablePainter::cellFill(*table, c);
    };
    look.textColor = [&](const JXTableCell& c) {
        return isPreview(previewTextColor) && inPreview(c) ? previewTextColor : c.textColor;
    };
    look.text = [&](const JXTableCell& c) {
        // The cell being edited is painted without text because the editor lies over it; drawing
        // both would show the text twice.
        const bool beingEdited = mode == Editing && c.row == editRow && c.column == editColumn;
        return beingEdited ? QString() : c.text;
    };
    if (isPreview(previewLineColor))
        look.line = previewLineColor;
    // on the ground the map gives the table
    if (onGrid && ground.isValid())
        p.fillRect(QRectF(-0.5 * s, -0.5 * s, table->width * s, table->height * s), ground);
    TablePainter::paint(p, *table, s, look);

    p.setRenderHint(QPainter::Antialiasing);
    p.translate(-0.5 * s, -0.5 * s);
    if (!onGrid)
        return;
    p.setPen(QPen(QColor(QStringLiteral("#627FFF")), 1));
    if ((mode == Idle || mode == CellPressed || mode == CellSelected) && currentCellRect.size() == 4) {
        const double x0 = currentCellRect[0], y0 = currentCellRect[1], x1 = currentCellRect[2],
                     y1 = currentCellRect[3];
        const Cell cur = currentCell();
        QRectF r(x0 * s, y0 * s, (x1 - x0) * s, (y1 - y0) * s);
        // The painter is shifted by minus half a unit, so an outline at 0 would fall outside the
        // widget. In the first row or column the edge is moved in by 1 and is drawn at half a unit
        // instead.
        if (cur.first == 0 && cur.second == 0)
            r = QRectF((x0 + 1) * s, (y0 + 1) * s, (x1 - x0 - 1) * s, (y1 - y0 - 1) * s);
        else if (cur.first == 0)
            r = QRectF(x0 * s, (y0 + 1) * s, (x1 - x0) * s, (y1 - y0 - 1) * s);
        else if (cur.second == 0)
            r = QRectF((x0 + 1) * s, y0 * s, (x1 - x0 - 1) * s, (y1 - y0) * s);
        p.drawRect(r);
    } else if ((mode == RangeDragging || mode == RangeSelected) && !selectionRects.empty() && !selection.empty()) {
        // The rectangles are sorted by left, then top, so the first holds the top left corner of
        // the selection and the last the bottom right one.
        const std::vector<double>& a = *selectionRects.begin();
        const std::vector<double>& b = *selectionRects.rbegin();
        QPointF tl(a[0], a[1]);
        if (selection.begin()->second == 0)
            tl.rx() += 1;
        if (selection.begin()->first == 0)
            tl.ry() += 1;
        p.drawRect(QRectF(tl * s, QPointF(b[2], b[3]) * s));
    }
}

QPixmap TableForm::tablePicture()
{
    // Lays out first, since the size of the pixmap is taken from the table's width and height.
    layoutCells();
    const double s = UnitUtil::dpiScale();
    const double r = UnitUtil::s_pixelRatio;
    QPixmap pix(int(table->width * s * r), int(table->height * s * r));
    // A table without area gives a null pixmap, on which no painter can be opened; callers must
    // expect it.
    if (pix.isNull())
        return pix;
    pix.fill(Qt::transparent);
    paintTable(&pix, true);
    return pix;
}

// ---- mouse --------------------------------------------------------------------------------------

void TableForm::updateBorderHover(double x, double y)
{
    const double s = UnitUtil::dpiScale();
    double bottom = 0;
    for (int r = 0; r < table->rows.size() && r < int(table->rowHeights.size()); ++r) {
        bottom += table->rowHeights[size_t(r)];
        if (!(y < bottom * s))
            continue;
        double b = 0;
        for (int c = 0; c < int(table->columnWidths.size()); ++c) {
            b += table->columnWidths[size_t(c)];
            // Each border has a grab zone of 3 units on either side. With a first column of 100 at
            // scale 1, any x between 97 and 103 means column 0, the one to the left of the border.
            if ((b - 3) * s < x && x < (b + 3) * s) {
                const int m1 = cellMergeState(r, c), m2 = cellMergeState(r, c + 1);
                if (m1 && m2 && !(m1 == 1 && m2 == 1) && isBorderInsideMerge(r, c, r, c + 1))
                    return;
                setCursor(Qt::SplitHCursor);
                hoverRow = r;
                hoverColumn = c;
                return;
            }
        }
        break;
    }
    setCursor(Qt::ArrowCursor);
    hoverRow = hoverColumn = -1;
}

QRect TableForm::cellRectPixels(const JXTableCell& c) const
{
    const double s = UnitUtil::dpiScale();
    return QRect(int(c.topLeft().x() * s), int(c.topLeft().y() * s), int(c.width * s), int(c.height * s));
}

void TableForm::mousePressEvent(QMouseEvent* event)
{
    mouseDown = true;
    updateSelectedCells();
    updateCurrentCellRect();
    updateSelectionRects();
    // Relies on the last mouse move, which stored the border under the pointer; a value of -1
    // means none.
    const bool borderHovered = hoverRow >= 0 && hoverColumn >= 0;
    if (mode == Editing) {
        const Cell hit = cellAt(event->pos().x(), event->pos().y());
        if (hit != Cell(editRow, editColumn)) {
            // The old cell needs no saving here, since receveSignalToHeight() has already written
            // each change. The form takes the focus back so that keys reach the grid.
            editor->hide();
            setFocus(Qt::OtherFocusReason);
            clearCurrentAndSelection();
            if (isValidCell(hit.first, hit.second)) {
                anchorCell = {hit.first, hit.second};
                updateCurrentCellRect();
                mode = CellPressed;
            } else {
                mode = Idle;
            }
            update();
        }
    } else if (!borderHovered && mode != Resizing) {
        const Cell hit = cellAt(event->pos().x(), event->pos().y());
        if (hit.first >= 0 && (event->modifiers() & Qt::ShiftModifier) && hasCurrentCell()) {
            // Shift extends the selection from the current cell to the one pressed.
            dragCell = hit;
            selectToCell(dragCell);
            updateSelectionRects();
            mode = RangeDragging;
        } else if (hit.first >= 0) {
            anchorCell = {hit.first, hit.second};
            updateCurrentCellRect();
            mode = CellPressed;
            selection.clear();
            selectionRects.clear();
        } else {
            anchorCell.clear();
            currentCellRect.clear();
            selection.clear();
            selectionRects.clear();
            mode = Idle;
            pressPoint = {double(event->pos().x()), double(event->pos().y())};
        }
        update();
    }
    // Set after the branches above, so a press on a border starts resizing whatever they chose.
    if (borderHovered)
        mode = Resizing;
    QWidget::mousePressEvent(event);
}

void TableForm::mouseMoveEvent(QMouseEvent* event)
{
    const double x = event->localPos().x(), y = event->localPos().y();
    // The border is not looked up again during a drag; otherwise a fast pointer could leave the
    // grabbed column and resize another one.
    if (mode != RangeDragging && mode != Resizing)
        updateBorderHover(x, y);
    if (mode == Resizing) {
        const double s = UnitUtil::dpiScale();
        if (hoverColumn < 0 || hoverColumn >= int(table->columnWidths.size()))
            return;
        double left = 0;
        for (int c = 0; c < hoverColumn; ++c)
            left += table->columnWidths[size_t(c)];
        left *= s;
        // A column cannot become narrower than 20 units. At scale 2 with a left edge at 200
        // pixels, a pointer at 210 is raised to 240, which gives a width of (240 - 200) / 2 = 20.
        const double limit = qMax(20 * s + left, x);
        const double width = (limit - left) / s;
        setDialogChanged();
        table->columnWidths[size_t(hoverColumn)] = width;
        // The cells get the new width straight away because the fitting below wraps text at the
        // cell's width, while layoutCells() runs only after it.
        for (int r = 0; r < table->rowCount && r < table->rows.size(); ++r)
            if (hoverColumn < table->rows[r].cells.size())
                table->rows[r].cells[hoverColumn].width = width;
        fitRowHeightsToText();
        layoutCells();
        fitToViewport();
        updateSelectedCells();
        updateCurrentCellRect();
        updateSelectionRects();
    } else if (mode == CellPressed || mode == RangeDragging) {
        const Cell hit = cellAt(x, y);
        // Off the table the selection stays as it was at the last cell hit.
        if (hit.first >= 0) {
            dragCell = hit;
            selectToCell(dragCell);
            updateSelectionRects();
            mode = RangeDragging;
            update();
        }
    }
    if ((mode == Idle || mode == RangeDragging) && pressPoint.size() == 2 && mouseDown) {
        selectFromOutside(event);
        updateSelectionRects();
        mode = RangeDragging;
        update();
    }
    QWidget::mouseMoveEvent(event);
}

void TableForm::mouseReleaseEvent(QMouseEvent* event)
{
    mouseDown = false;
    pressPoint.clear();
    if (mode == CellPressed)
        mode = CellSelected;
    else if (mode == RangeDragging)
        mode = RangeSelected;
    else if (mode == Resizing)
        mode = Idle;
    fitRowHeightsToText();
    layoutCells();
    fitToViewport();
    updateSelectedCells();
    updateCurrentCellRect();
    updateSelectionRects();
    emit adjustButtonEnable();
    Cell ref = !selection.empty() ? *selection.begin() : currentCell();
    if (isValidCell(ref.first, ref.second)) {
        syncSwatches(ref.first, ref.second);
        // Puts the editor in waiting so that the next letter typed goes into the chosen cell
        // without a double click. A running edit is left alone.
        if (mode != Editing)
            enterInPreEdit();
    } else {
        editor->preEdit = false;
    }
    QWidget::mouseReleaseEvent(event);
}

void TableForm::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Qt sends another release after a double click; mode is Editing by then, so
    // mouseReleaseEvent() does not return the cell to pre-edit.
    if (hasCurrentCell()) {
        startEditing();
        relayout();
    }
    QWidget::mouseDoubleClickEvent(event);
}

// ---- keyboard -----------------------------------------------------------------------------------

bool TableForm::eventFilter(QObject* watched, QEvent* event)
{
    // Only key presses are cast; for other events the key is 0, which matches neither Tab key.
    const int key = event->type() == QEvent::KeyPress ? static_cast<QKeyEvent*>(event)->key() : 0;
    if (watched == this && (key == Qt::Key_Tab || key == Qt::Key_Backtab)) {
        if (hasCurrentCell()) {
            // Tab walks the cells row by row, Shift+Tab back; both wrap around.
            int r = anchorCell[0], c = anchorCell[1];
            if (key == Qt::Key_Backtab) {
                if (c > 0) {
                    --c;
                } else {
                    // In a table of 2 rows and 3 columns, Shift+Tab at (0, 0) leads to (1, 2), and
                    // Tab from there leads back to (0, 0).
                    c = table->columnCount - 1;
                    r = r > 0 ? r - 1 : table->rowCount - 1;
                }
            } else if (c < table->columnCount - 1) {
                ++c;
            } else {
                c = 0;
                r = r < table->rowCount - 1 ? r + 1 : 0;
            }
            anchorCell = {r, c};
            updateCurrentCellRect();
            update();
        }
        // Tab is consumed even without a current cell, so it does not move the focus out of the
        // grid.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TableForm::keyPressEvent(QKeyEvent* event)
{
    const int k = event->key();
    const bool arrow = k == Qt::Key_Up || k == Qt::Key_Down || k == Qt::Key_Left || k == Qt::Key_Right;
    if (anchorCell.size() != 2) {
        // With no current cell, the first arrow key only picks the top left cell and does not move
        // from it.
        if (arrow) {
            anchorCell = {0, 0};
            updateCurrentCellRect();
            updateSelectedCells();
            update();
        }
        QWidget::keyPressEvent(event);
        return;
    }
    if (!hasCurrentCell())
        return;
    int r = anchorCell[0], c = anchorCell[1];
    const bool hasSel = !selection.empty();
    const Cell first = hasSel ? *selection.begin() : Cell(-1, -1);
    const Cell last = hasSel ? *selection.rbegin() : Cell(-1, -1);
    // Moves the whole selection by one step and drops cells that would leave the table. The
    // callers first check the edge the selection is heading for, so a block already touching it
    // stays put while the current cell goes on.
    auto shift = [this](int dr, int dc) {
        std::set<Cell> moved;
        for (const Cell& p : selection)
            if (isValidCell(p.first + dr, p.second + dc))
                moved.insert(Cell(p.first + dr, p.second + dc));
        selection = moved;
    };
    bool moved = false;
    switch (k) {
    case Qt::Key_Up:
        if (r < 1)
            return;
        --r;
        if (hasSel && first.first >= 1)
            shift(-1, 0);
        moved = true;
        break;
    case Qt::Key_Down:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (r >= table->rowCount - 1)
            return;
        ++r;
        if (hasSel && last.first < table->rowCount - 1)
            shift(1, 0);
        moved = true;
        break;
    case Qt::Key_Left:
        if (c < 1)
            return;
        --c;
        if (hasSel && first.second >= 1)
            shift(0, -1);
        moved = true;
        break;
    case Qt::Key_Right:
        if (c >= table->columnCount - 1)
            return;
        ++c;
        if (hasSel && last.second < table->columnCount - 1)
            shift(0, 1);
        moved = true;
        break;
    case Qt::Key_Space:
    case Qt::Key_F2:
        startEditing();
        return;
    case Qt::Key_Delete: {
        // The snapshot must come before the texts are cleared, or it would hold the emptied cells.
        // Only text is removed; colours and merging stay.
        takeSnapshot();
        if (hasSel) {
            for (const Cell& p : selection)
                if (JXTableCell* cl = cell(p.first, p.second))
                    cl->text.clear();
        } else if (JXTableCell* cl = cell(r, c)) {
            cl->text.clear();
        }
        relayout();
        setDialogChanged();
        emit endDelete();
        break;
    }
    default:
        break;
    }
    if (moved) {
        // The new position is stored first because all three updates below read anchorCell or
        // selection.
        anchorCell = {r, c};
        updateCurrentCellRect();
        updateSelectionRects();
        updateSelectedCells();
        update();
    }
    emit adjustButtonEnable();
    const Cell ref = !selection.empty() ? *selection.begin() : currentCell();
    if (isValidCell(ref.first, ref.second))
        syncSwatches(ref.first, ref.second);
    QWidget::keyPressEvent(event);
}

void TableForm::syncSwatches(int row, int column)
{
    const JXTableCell* c = cell(row, column);
    if (!c || !dialog)
        return;
    if (StyleButton* fill = dialog->cellColorButton())
        fill->setColor(QBrush(c->fillColor),
                       table->noFill && c->fillColor.name() == QLatin1String("#f1f1f1"));
    if (StyleButton* text = dialog->textColorButton())
        text->setColor(QBrush(c->textColor), false);
}

// ---- in-cell editing ------------------------------------------------------------------------------

void TableForm::takeSnapshot()
{
    // There is one snapshot, allocated on first use and overwritten on each call, so it must be
    // taken directly before the change it should be able to restore.
    if (!backupTable)
        backupTable = new JXTable;
    backupTable->assign(table);
}

void TableForm::applyEditorLook(const JXTableCell& c)
{
    editor->setFont(cellFont(c));
    // the cell's own colour, on the same ground as on the map
    editor->setStyleSheet(QStringLiteral("color : ") + c.textColor.name());
}

void TableForm::placeEditorOverCell()
{
    if (const JXTableCell* c = cell(editRow, editColumn))
        editor->setGeometry(cellRectPixels(*c));
}

void TableForm::enterInPreEdit()
{
    // Parks the editor outside the visible area, blank and focused, so that it catches the next
    // key for the chosen cell. The current cell takes precedence over the first selected one.
    if (!editor || mode == Editing)
        return;
    Cell target = currentCell();
    if (target.first < 0 && !selection.empty())
        target = *selection.begin();
    if (!isValidCell(target.first, target.second))
        return;
    // setPlainText() emits textChanged, which writes into the cell at these indexes. With -1 the
    // handler finds no cell; with the old values, blanking the editor would erase the text of the
    // cell edited last.
    editRow = editColumn = -1;
    editor->setPlainText(QString());
    editor->preEdit = true;
    takeSnapshot();
    editRow = editor->row = target.first;
    editColumn = editor->column = target.second;
    applyEditorLook(*cell(target.first, target.second));
    // The editor stays shown, though out of sight, because a hidden widget cannot receive keys.
    editor->setGeometry(-100, -100, 10, 10);
    editor->setFocus(Qt::OtherFocusReason);
    editor->show();
}

void TableForm::startEditing()
{
    if (!hasCurrentCell())
        return;
    mode = Editing;
    const JXTableCell& c = *cell(anchorCell[0], anchorCell[1]);
    applyEditorLook(c);
    // The indexes must name the new cell before its text is loaded. The textChanged handler then
    // compares the text with that same cell, finds no difference and changes nothing; with older
    // indexes it would overwrite another cell.
    editRow = editor->row = anchorCell[0];
    editColumn = editor->column = anchorCell[1];
    takeSnapshot();
    editor->setPlainText(c.text);
    editor->show();
    editor->setFocus(Qt::OtherFocusReason);
    editor->moveCursor(QTextCursor::End);
    placeEditorOverCell();
    update();
}

void TableForm::receveSignalToHeight()
{
    JXTableCell* c = cell(editRow, editColumn);
    if (!c)
        return;
    const QString typed = editor->toPlainText();
    // Filling the editor from the cell also emits textChanged; equal text means that nobody typed,
    // so the table is not marked as changed.
    if (typed == c->text)
        return;
    editor->preEdit = false;
    setDialogChanged();
    // characters XML cannot hold would make the saved document unreadable
    c->text = JXText::calcLegalXmlChar(typed).text();
    // The first character typed in pre-edit makes it a real edit. As the editor was blank, that
    // character replaces the old text: a cell holding "abc" becomes "x" after typing x. The signal
    // goes out once, at this switch.
    if (mode != Editing) {
        mode = Editing;
        emit adjustButtonEnable();
    }
    // The new text may change the row's height, so the layout is redone before the editor is
    // placed; the other way round it would get the old rectangle.
    relayout();
    placeEditorOverCell();
}
