// The table editor's commands: rows, columns, merge and split, bold, colours, alignment.
#include "TableDialog.h"
#include "TableEdit.h"
#include "TableForm.h"

#include "SharedColorDialog.h"
#include "GalleryItemColor.h"
#include "JXConfig.h"
#include "JXDocument.h"
#include "JXTable.h"
#include "JXText.h"
#include "AppFrame.h"
#include "RibbonGallery.h"
#include "StyleButton.h"
#include "UnitUtil.h"
#include "ColorsForTopic.h"

#include <QAction>
#include <algorithm>

using Qtitan::RibbonGalleryItem;

namespace {
// Turns toolbar actions into direct edits of the JXTable held by the grid, with the cells to
// change taken from the grid's selection or its current cell. A typical command checks the table,
// calls takeStep() so that undo has the state before the edit, changes the model, then relays out
// or repaints and marks the dialog changed. Row and column commands must keep the cell lists, the
// counts and the height or width vectors in step, because the code indexes one by the other.
// Gallery colours come through clickColor into an apply method, while hover colours stay in the
// grid's preview fields and never enter the table.
constexpr double kNewRowHeight = 30.0;
constexpr double kNewColumnWidth = 100.0;
const QColor kNoFillColor(0xf1, 0xf1, 0xf1);

// A value every cell shares becomes the table's common one.
template <class T>
void keepCommonValue(JXTable* t, T JXTableCell::*field, T JXTable::*common)
{
    // An empty table has no first cell to compare with, so the common value stays as it was.
    if (t->rows.isEmpty() || t->rows[0].cells.isEmpty())
        return;
    // The first cell is the reference. With bold values true, true, true the table's value becomes
    // true; with true, false, true the loop returns at the second cell and the old common value is
    // kept, not reset.
    const T v = t->rows[0].cells[0].*field;
    for (const JXTableRow& r : t->rows)
        for (const JXTableCell& c : r.cells)
            if (c.*field != v)
                return;
    t->*common = v;
}
} // namespace

// The colour and bold commands use this as their guard. The null test comes first because the
// other tests read through the pointer.
bool TableDialog::hasRowsAndColumns() const
{
    const JXTable* t = m_grid->table;
    return t && !t->rows.isEmpty() && t->rowCount > 0 && t->columnCount > 0;
}

// Fills out with the cells a command works on, in row then column order because the selection is a
// sorted set. A selection wins over the current cell. An empty list still gives true; a single
// cell outside the table gives false, though out stays filled. With wholeTableRule the table must
// not be null.
bool TableDialog::targets(bool wholeTableRule, std::vector<std::pair<int, int>>* out, bool* appliedWholeTable)
{
    TableForm* g = m_grid;
    if (appliedWholeTable)
        *appliedWholeTable = false;
    // With nothing selected and no current cell, the whole table becomes the target. This writes
    // into the grid's real selection, so the cells remain selected after the command: a 2 by 3
    // table ends up with six selected cells.
    if (wholeTableRule && g->selection.empty() && g->anchorCell.size() != 2) {
        for (int r = 0; r < g->table->rows.size(); ++r)
            for (int c = 0; c < g->table->rows[r].cells.size(); ++c)
                g->selection.insert({r, c});
        if (appliedWholeTable)
            *appliedWholeTable = true;
    }
    // Cleared first, so a caller's old entries cannot mix with the new targets.
    out->clear();
    if (!g->selection.empty())
        out->assign(g->selection.begin(), g->selection.end());
    else if (g->anchorCell.size() == 2)
        out->push_back({g->anchorCell[0], g->anchorCell[1]});
    for (const auto& p : *out)
        if (!g->isValidCell(p.first, p.second))
            return false;
    return true;
}

// ---- rows -------------------------------------------------------------------------------------

void TableDialog::insertInitialRow()
{
    // Seeds an empty table with one row of four cells, 30 high and 100 wide each. The caller must
    // have checked that the table exists.
    JXTable* t = m_grid->table;
    t->rowHeights.assign(1, kNewRowHeight);
    t->columnWidths.assign(4, kNewColumnWidth);
    JXTableRow row;
    for (int i = 0; i < 4; ++i)
        row.cells.append(JXTableCell());
    t->rows = {row};
    m_grid->relayout();
}

void TableDialog::insertInitialColumn()
{
    // The upright counterpart of insertInitialRow: four rows of one cell each, used when the first
    // thing added to an empty table is a column.
    JXTable* t = m_grid->table;
    t->rowHeights.assign(4, kNewRowHeight);
    t->columnWidths.assign(1, kNewColumnWidth);
    t->rows.clear();
    for (int i = 0; i < 4; ++i) {
        JXTableRow row;
        row.cells.append(JXTableCell());
        t->rows.append(row);
    }
    m_grid->relayout();
}

// Builds a row of columnCount cells, each taking its properties from the cell of the same column
// in the source row. A source outside the table, or a source row that is too short, leaves default
// cells, so the new row has full length in either case.
static JXTableRow newRowLike(const JXTable* t, int source)
{
    JXTableRow row;
    row.height = kNewRowHeight;
    for (int j = 0; j < t->columnCount; ++j) {
        JXTableCell cell;
        if (source >= 0 && source < t->rows.size() && j < t->rows[source].cells.size())
            cell.copyProperty(t->rows[source].cells[j]);
        cell.height = kNewRowHeight;
        // The width follows the existing column, so the new row lines up with the others; the
        // default serves only when that column has no stored width.
        cell.width = j < int(t->columnWidths.size()) ? t->columnWidths[size_t(j)] : kNewColumnWidth;
        row.cells.append(cell);
    }
    return row;
}

// Inserts above the current cell's row, or at the top when there is no current cell. The current
// indices are not moved, so they now name the new row: with row 2 current, the new row becomes 2
// and the old one 3.
void TableDialog::addUp()
{
    JXTable* t = m_grid->table;
    if (!t)
        return;
    if (!m_grid->hasCurrentCell())
        m_grid->anchorCell = {0, 0};
    takeStep();
    if (t->rows.isEmpty()) {
        // Only a table with no rows, no columns and no widths gets the starting grid. deleteRow
        // and deleteColumn leave exactly this state once the last row or column is gone.
        if (t->columnCount == 0 && t->columnWidths.empty()) {
            insertInitialRow();
            finishCommand();
        }
        return;
    }
    if (t->columnCount == 0)
        return;
    // The bound keeps the index usable for insertion even if the current row lies past the end:
    // row 7 in a table of 3 rows becomes 2.
    const int r = qBound(0, m_grid->anchorCell[0], t->rows.size() - 1);
    t->rows.insert(r, newRowLike(t, r));
    t->rowCount += 1;
    // The height goes in at the same index as the row. Without it, the later rows would take their
    // neighbours' heights.
    t->rowHeights.insert(t->rowHeights.begin() + r, kNewRowHeight);
    finishCommand();
}

// Inserts below the current cell's row, or after the last row when there is no current cell.
// Unlike addUp, it moves the current cell and the selection to follow the new row.
void TableDialog::addDown()
{
    JXTable* t = m_grid->table;
    if (!t)
        return;
    if (!m_grid->hasCurrentCell())
        m_grid->anchorCell = {t->rowCount - 1, 0};
    if (t->rows.isEmpty()) {
        if (t->columnCount == 0 && t->columnWidths.empty()) {
            insertInitialRow();
            m_grid->anchorCell.clear();
            finishCommand();
        }
        return;
    }
    if (t->columnCount == 0)
        return;
    takeStep();
    const int r = qBound(0, m_grid->anchorCell[0], t->rows.size() - 1);
    // The new row copies row r but lands at r + 1: from row 2 of 3, index 3 is one past the end
    // and therefore appends.
    t->rows.insert(r + 1, newRowLike(t, r));
    t->rowCount += 1;
    t->rowHeights.insert(t->rowHeights.begin() + r + 1, kNewRowHeight);
    m_grid->anchorCell = {r + 1, m_grid->anchorCell[1]};
    // Set entries cannot be changed in place, so the shifted selection is built aside and then
    // swapped in. A selection of (1,0) and (1,1) becomes (2,0) and (2,1).
    std::set<TableForm::Cell> moved;
    for (const auto& p : m_grid->selection)
        moved.insert({p.first + 1, p.second});
    m_grid->selection = moved;
    // The edit position must name the same cell as the current one, since both were moved by the
    // insertion.
    m_grid->editRow = m_grid->anchorCell[0];
    m_grid->editColumn = m_grid->anchorCell[1];
    finishCommand();
}

// Removes each row that the selection touches, even if only one of its cells is selected, or else
// the current cell's row. With neither, the last row goes.
void TableDialog::deleteRow()
{
    JXTable* t = m_grid->table;
    if (!t || t->rows.isEmpty() || t->rowCount == 0 || t->columnCount == 0)
        return;
    TableForm* g = m_grid;
    if (g->anchorCell.isEmpty() && g->selection.empty())
        g->anchorCell = {t->rowCount - 1, 0};
    if (g->anchorCell.size() != 2 && g->selection.empty())
        return;
    takeStep();
    // A set folds several selected cells of one row into one entry, so that row is removed only
    // once.
    std::set<int> rows;
    if (!g->selection.empty()) {
        for (const auto& p : g->selection)
            rows.insert(p.first);
    } else {
        rows.insert(g->anchorCell[0]);
    }
    int highest = -1;
    // Goes from the highest index down, so a removal never shifts a row still waiting its turn.
    // For rows 1 and 3, removing 1 first would turn row 3 into row 2.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        const int r = *it;
        if (r < 0 || r >= t->rows.size())
            continue;
        highest = qMax(highest, r);
        t->rows.removeAt(r);
        t->rowCount -= 1;
        if (r < int(t->rowHeights.size()))
            t->rowHeights.erase(t->rowHeights.begin() + r);
    }
    // Without rows the columns are dropped too. This gives the fully empty state that the add
    // commands look for before they seed a starting grid.
    if (t->rows.isEmpty()) {
        t->columnCount = 0;
        t->columnWidths.clear();
        t->rowCount = 0;
        t->rowHeights.clear();
    }
    // Kept indices are valid only while the highest removed one is still below the new count.
    // Removing rows 1 and 3 of 5 leaves 3, and 3 >= 3, so the selection moves to the last row, 2.
    // Removing row 0 of 5 leaves the indices alone, and they then name the row that moved up.
    if (highest >= t->rowCount) {
        g->clearCurrentAndSelection();
        if (t->rowCount > 0) {
            g->anchorCell = {t->rowCount - 1, 0};
            g->selection.insert({t->rowCount - 1, 0});
        }
    } else if (!g->hasCurrentCell()) {
        // a current cell left outside the table would keep commands on stale indices
        g->anchorCell.clear();
    }
    // The in-cell editor may sit over a cell that no longer exists, so editing ends before the
    // grid is laid out again.
    if (g->mode == TableForm::Editing) {
        g->editor->hide();
        g->mode = TableForm::Idle;
    }
    finishCommand();
}

// Inserts before the current cell's column, or at the left edge when there is none. As in addUp,
// the current indices stay put and so come to name the new column.
void TableDialog::addLeft()
{
    JXTable* t = m_grid->table;
    if (!m_grid->hasCurrentCell())
        m_grid->anchorCell = {0, 0};
    if (!t)
        return;
    takeStep();
    if (t->rows.isEmpty()) {
        if (t->columnCount == 0 && t->columnWidths.empty()) {
            insertInitialColumn();
            finishCommand();
        }
        return;
    }
    if (t->columnCount == 0)
        return;
    const int c = qBound(0, m_grid->anchorCell[1], t->columnCount - 1);
    for (int i = 0; i < t->rows.size(); ++i) {
        JXTableCell cell;
        if (c < t->rows[i].cells.size())
            cell.copyProperty(t->rows[i].cells[c]);
        cell.width = kNewColumnWidth;
        // The new cell takes its row's stored height, while its width is the default one, not that
        // of the neighbouring column.
        cell.height = i < int(t->rowHeights.size()) ? t->rowHeights[size_t(i)] : kNewRowHeight;
        // A row may hold fewer cells than columnCount. The smaller index then appends instead of
        // inserting past the end: for column 3 and a row of 2 cells, the new one goes in at 2.
        t->rows[i].cells.insert(qMin(c, t->rows[i].cells.size()), cell);
    }
    t->columnCount += 1;
    t->columnWidths.insert(t->columnWidths.begin() + c, kNewColumnWidth);
    finishCommand();
}

// Inserts after the current cell's column, or after the last one when there is none, and carries
// the current cell, selection and edit position over to the new column.
void TableDialog::addRight()
{
    JXTable* t = m_grid->table;
    if (!t)
        return;
    if (!m_grid->hasCurrentCell())
        m_grid->anchorCell = {0, t->columnCount - 1};
    takeStep();
    if (t->rows.isEmpty()) {
        if (t->columnCount == 0 && t->columnWidths.empty()) {
            insertInitialColumn();
            m_grid->anchorCell.clear();
            finishCommand();
        }
        return;
    }
    if (t->columnCount == 0)
        return;
    const int c = qBound(0, m_grid->anchorCell[1], t->columnCount - 1);
    for (int i = 0; i < t->rows.size(); ++i) {
        JXTableCell cell;
        if (c < t->rows[i].cells.size())
            cell.copyProperty(t->rows[i].cells[c]);
        cell.width = kNewColumnWidth;
        cell.height = i < int(t->rowHeights.size()) ? t->rowHeights[size_t(i)] : kNewRowHeight;
        // The copied properties come from column c and the cell goes to c + 1, limited to the
        // row's length so that short rows simply grow at their end.
        t->rows[i].cells.insert(qMin(c + 1, t->rows[i].cells.size()), cell);
    }
    t->columnCount += 1;
    t->columnWidths.insert(t->columnWidths.begin() + c + 1, kNewColumnWidth);
    m_grid->anchorCell = {m_grid->anchorCell[0], c + 1};
    std::set<TableForm::Cell> moved;
    for (const auto& p : m_grid->selection)
        moved.insert({p.first, p.second + 1});
    m_grid->selection = moved;
    m_grid->editRow = m_grid->anchorCell[0];
    m_grid->editColumn = m_grid->anchorCell[1];
    finishCommand();
}

// Works like deleteRow, but on the columns the selection touches. The fallback with nothing
// selected is the last column.
void TableDialog::deleteColumn()
{
    JXTable* t = m_grid->table;
    if (!t || t->rows.isEmpty() || t->rowCount == 0 || t->columnCount == 0)
        return;
    TableForm* g = m_grid;
    if (g->anchorCell.isEmpty() && g->selection.empty())
        g->anchorCell = {0, t->columnCount - 1};
    if (g->anchorCell.size() != 2 && g->selection.empty())
        return;
    takeStep();
    std::set<int> columns;
    if (!g->selection.empty()) {
        for (const auto& p : g->selection)
            columns.insert(p.second);
    } else {
        columns.insert(g->anchorCell[1]);
    }
    int highest = -1;
    // Descending order matters here for the same reason as with rows: each removal shifts only the
    // columns to its right, which are already done.
    for (auto it = columns.rbegin(); it != columns.rend(); ++it) {
        const int c = *it;
        if (c < 0 || c >= t->columnCount)
            continue;
        highest = qMax(highest, c);
        // Short rows have no cell at this column and are left as they are; the count and the width
        // still drop by one.
        for (JXTableRow& row : t->rows)
            if (c < row.cells.size())
                row.cells.removeAt(c);
        t->columnCount -= 1;
        if (c < int(t->columnWidths.size()))
            t->columnWidths.erase(t->columnWidths.begin() + c);
    }
    // Rows without cells would not count as an empty table in the add commands, so they are
    // cleared together with the heights.
    if (t->columnCount == 0) {
        t->rows.clear();
        t->rowCount = 0;
        t->rowHeights.clear();
        t->columnWidths.clear();
    }
    // Example: deleting column 3 of 4 leaves 3 columns, so column 2 of the first row becomes
    // current and selected.
    if (highest >= t->columnCount) {
        g->clearCurrentAndSelection();
        if (t->columnCount > 0) {
            g->anchorCell = {0, t->columnCount - 1};
            g->selection.insert({0, t->columnCount - 1});
        }
    } else if (!g->hasCurrentCell()) {
        g->anchorCell.clear();
    }
    if (g->mode == TableForm::Editing) {
        g->editor->hide();
        g->mode = TableForm::Idle;
    }
    finishCommand();
}

// ---- merge and split ------------------------------------------------------------------------------

void TableDialog::mergeCell()
{
    JXTable* t = m_grid->table;
    TableForm* g = m_grid;
    if (!t || g->selection.empty())
        return;
    // The set sorts by row and then column, so its first and last entries serve as the top left
    // and bottom right corners. If the last one lies to the left of the first, the check below
    // rejects the merge.
    const auto first = *g->selection.begin();
    const auto last = *g->selection.rbegin();
    const int r1 = first.first, c1 = first.second, r2 = last.first, c2 = last.second;
    if (r2 >= t->rowCount || c2 >= t->columnCount || r1 < 0 || c1 < 0 || r2 < r1 || c2 < c1)
        return;
    // Each row must reach the last merged column, and this is checked before the snapshot so that
    // a refused merge adds no undo step.
    for (int r = r1; r <= r2; ++r)
        if (c2 >= t->rows[r].cells.size())
            return;
    takeStep();
    // This reference is used until the texts are joined. It stays usable because the merge only
    // changes cell values and never inserts or removes cells.
    JXTableCell& head = t->rows[r1].cells[c1];
    // The head's spans grow by those it absorbs, and a span of 0 marks a covered cell. For a 2 by
    // 2 block of plain cells, the head gets column span 2 from the cell on its right and row span
    // 2 from the one below. Cells covered by an earlier merge add 0, so they are not counted
    // twice.
    for (int c = c1 + 1; c <= c2; ++c) {
        head.columnSpan += t->rows[r1].cells[c].columnSpan;
        t->rows[r1].cells[c].columnSpan = 0;
    }
    for (int r = r1 + 1; r <= r2; ++r) {
        head.rowSpan += t->rows[r].cells[c1].rowSpan;
        t->rows[r].cells[c1].rowSpan = 0;
    }
    for (int r = r1 + 1; r <= r2; ++r)
        for (int c = c1 + 1; c <= c2; ++c) {
            t->rows[r].cells[c].rowSpan = 0;
            t->rows[r].cells[c].columnSpan = 0;
        }
    // each non-empty text keeps a line of its own, so words never run together
    for (int r = r1; r <= r2; ++r)
        for (int c = c1; c <= c2; ++c) {
            // The head's own text must be skipped, or it would be appended to itself and then
            // cleared.
            if (r == r1 && c == c1)
                continue;
            JXTableCell& cell = t->rows[r].cells[c];
            // The break is added only between two non-empty texts: "A", "" and "C" give "A", a
            // line break and "C", with no blank line.
            if (!cell.text.isEmpty() && !head.text.isEmpty())
                head.text += QLatin1Char('\n');
            head.text += cell.text;
            cell.text.clear();
        }
    g->clearCurrentAndSelection();
    g->relayout();
    // The joined text may need more height, so rows are fitted after the first layout and the
    // cells placed again. finishCommand(false) then leaves out its own relayout.
    g->fitRowHeightsToText();
    g->layoutCells();
    finishCommand(false);
}

// Gives the cells under the current cell's spans their own 1 by 1 place again. The text is not
// divided: what a merge gathered stays in the head cell.
void TableDialog::splitCell()
{
    JXTable* t = m_grid->table;
    TableForm* g = m_grid;
    if (!t || !g->hasCurrentCell())
        return;
    const int r = g->anchorCell[0], c = g->anchorCell[1];
    // Both spans are copied before the loop because its first pass resets the head itself to 1 by
    // 1. Spans of 2 and 3 thus still reach all six cells.
    const int rs = t->rows[r].cells[c].rowSpan, cs = t->rows[r].cells[c].columnSpan;
    takeStep();
    for (int i = 0; i < rs; ++i)
        for (int j = 0; j < cs; ++j)
            if (JXTableCell* cell = g->cell(r + i, c + j)) {
                cell->rowSpan = 1;
                cell->columnSpan = 1;
            }
    g->clearCurrentAndSelection();
    g->relayout();
    g->fitRowHeightsToText();
    g->layoutCells();
    finishCommand(false);
}

// ---- bold ---------------------------------------------------------------------------------------

void TableDialog::boldText()
{
    JXTable* t = m_grid->table;
    if (!hasRowsAndColumns())
        return;
    std::vector<std::pair<int, int>> cells;
    const bool inside = targets(true, &cells);
    const bool editing = m_grid->mode == TableForm::Editing;
    // During in-cell editing no new step is taken; refreshPendingSnapshot() at the end brings the
    // pending one up to date instead.
    if (!editing)
        takeStep();
    for (const auto& p : cells) {
        if (!m_grid->isValidCell(p.first, p.second))
            break;
        JXTableCell& cell = t->rows[p.first].cells[p.second];
        cell.bold = !cell.bold;
    }
    if (editing) {
        QFont f = m_grid->editor->font();
        // The open editor has its own font, so it is switched separately from the cell: a weight
        // of 50 becomes 75, and 75 goes back to 50.
        f.setWeight(f.weight() < 58 ? 75 : 50);
        m_grid->editor->setFont(f);
    }
    Q_UNUSED(inside)
    m_grid->relayout();
    setChanged(true);
    optiSaveBold();
    refreshPendingSnapshot();
}

void TableDialog::optiSaveBold()
{
    keepCommonValue(m_grid->table, &JXTableCell::bold, &JXTable::commonBold);
}

void TableDialog::optiSaveCellColor()
{
    keepCommonValue(m_grid->table, &JXTableCell::fillColor, &JXTable::commonFillColor);
}

void TableDialog::optiSaveTextColor()
{
    keepCommonValue(m_grid->table, &JXTableCell::textColor, &JXTable::commonTextColor);
}

// ---- colours --------------------------------------------------------------------------------------

bool TableDialog::itemColor(RibbonGalleryItem* item, QColor* color)
{
    // A null item or one of another kind fails the cast and yields false. Going through the
    // colour's name keeps only red, green and blue, so any transparency is dropped.
    auto* colorItem = dynamic_cast<GalleryItemColor*>(item);
    if (!colorItem)
        return false;
    *color = QColor(colorItem->color().qColor().name());
    return color->isValid();
}

void TableDialog::rememberRecentColor(const QColor& color, int galleryIndex)
{
    // A negative index, the default of the apply methods, means that the colour did not come from
    // a gallery slot and is not recorded.
    if (!m_frame || galleryIndex < 0)
        return;
    if (JXDocument::s_config)
        JXDocument::s_config->insertShapeColor(color.name(), galleryIndex - 98);
    // Refreshed after the insertion, so the bar and galleries can pick up the new entry.
    if (ColorsForTopic* colors = m_frame->get<ColorsForTopic>()) {
        colors->refreshColorBar();
        colors->updateRecentColorGalleries(true);
    }
}

// Shows the dialog starting from the given colour, or white if that is invalid. An invalid result
// means cancelled, so callers must test isValid().
QColor TableDialog::pickColor(const QColor& start)
{
    QColor color = start.isValid() ? start : QColor(Qt::white);
    if (!pickColorWithDialog(color))
        return QColor();
    addCustomColor(color);
    return color;
}

// All or nothing: if one target lies outside the table, no cell is coloured. The result tells
// whether the whole-table rule applied, not whether the colouring succeeded.
bool TableDialog::setCellsColor(QColor JXTableCell::*field, const QColor& color)
{
    std::vector<std::pair<int, int>> cells;
    bool whole = false;
    if (targets(true, &cells, &whole))
        for (const auto& p : cells)
            m_grid->table->rows[p.first].cells[p.second].*field = color;
    return whole;
}

QColor TableDialog::pickCellsColor(QColor JXTableCell::*field)
{
    std::vector<std::pair<int, int>> cells;
    if (!targets(true, &cells) || cells.empty())
        return QColor();
    const auto first = cells.front();
    // The dialog starts from the first target's colour, even when the other targets differ.
    const QColor chosen = pickColor(m_grid->table->rows[first.first].cells[first.second].*field);
    if (!chosen.isValid())
        return chosen;
    // The snapshot waits until a colour has been chosen, so cancelling the dialog leaves the undo
    // stack as it was.
    takeStep();
    for (const auto& p : cells)
        m_grid->table->rows[p.first].cells[p.second].*field = chosen;
    return chosen;
}

void TableDialog::colorApplied(StyleButton* button, const QColor& color, int galleryIndex)
{
    rememberRecentColor(color, galleryIndex);
    m_grid->update();
    setChanged(true);
    button->setColor(QBrush(color), false);
}

void TableDialog::clickColor(void (TableDialog::*apply)(const QColor&, int), RibbonGalleryItem* item)
{
    QColor color;
    // The item is read only after itemColor succeeded, which also proves that it is not null.
    if (itemColor(item, &color))
        (this->*apply)(color, item->getIndex());
}

void TableDialog::hoverColor(QColor TableForm::*preview, RibbonGalleryItem* item)
{
    QColor color;
    if (item && hasRowsAndColumns() && itemColor(item, &color)) {
        // Only the grid's preview field changes, so hovering needs no undo step and leaves the
        // dialog unmarked.
        m_grid->*preview = color;
        m_grid->update();
    }
}

void TableDialog::leaveColor(QColor TableForm::*preview)
{
    // The sentinel colour tells the grid that there is no preview; the table's own colours were
    // untouched all along.
    m_grid->*preview = TableForm::noPreviewColor();
    m_grid->update();
}

void TableDialog::applyCellColor(const QColor& color, int galleryIndex)
{
    if (!hasRowsAndColumns() || !color.isValid())
        return;
    takeStep();
    // A fill given to the whole table cancels its no-fill flag; colouring only some cells leaves
    // the flag alone.
    if (setCellsColor(&JXTableCell::fillColor, color))
        m_grid->table->noFill = false;
    colorApplied(m_cellColorButton, color, galleryIndex);
    optiSaveCellColor();
    refreshPendingSnapshot();
}

void TableDialog::cellColorClicked(RibbonGalleryItem* item)
{
    clickColor(&TableDialog::applyCellColor, item);
}

void TableDialog::cellColorMore()
{
    if (!pickCellsColor(&JXTableCell::fillColor).isValid())
        return;
    m_grid->update();
    setChanged(true);
    optiSaveCellColor();
    refreshPendingSnapshot();
}

void TableDialog::cellNoFill()
{
    JXTable* t = m_grid->table;
    t->noFill = true;
    // The whole-table rule is off here: with no selection and no current cell, only the table's
    // flag is set and the cells keep their fill.
    std::vector<std::pair<int, int>> cells;
    if (targets(false, &cells))
        for (const auto& p : cells)
            t->rows[p.first].cells[p.second].fillColor = kNoFillColor;
    m_grid->update();
    setChanged(true);
    optiSaveCellColor();
    m_cellColorButton->setColor(QBrush(kNoFillColor), true);
    refreshPendingSnapshot();
}

void TableDialog::showCellColorMenu()
{
    if (hasRowsAndColumns())
        takeStep();
}

void TableDialog::cellColorHover(RibbonGalleryItem* item)
{
    hoverColor(&TableForm::previewFillColor, item);
}

void TableDialog::cellColorLeave()
{
    leaveColor(&TableForm::previewFillColor);
}

// The line colour is one value for the whole table, so the selection plays no part and no targets
// are gathered.
void TableDialog::applyLineColor(const QColor& color, int galleryIndex)
{
    if (!hasRowsAndColumns() || !color.isValid())
        return;
    takeStep();
    m_grid->table->lineColor = color;
    colorApplied(m_lineColorButton, color, galleryIndex);
    refreshPendingSnapshot();
}

void TableDialog::lineColorClicked(RibbonGalleryItem* item)
{
    clickColor(&TableDialog::applyLineColor, item);
}

void TableDialog::lineColorMore()
{
    if (!m_grid->table)
        return;
    const QColor chosen = pickColor(m_grid->table->lineColor);
    if (!chosen.isValid())
        return;
    takeStep();
    m_grid->table->lineColor = chosen;
    m_grid->update();
    setChanged(true);
    refreshPendingSnapshot();
}

void TableDialog::lineColorHover(RibbonGalleryItem* item)
{
    hoverColor(&TableForm::previewLineColor, item);
}

void TableDialog::lineColorLeave()
{
    leaveColor(&TableForm::previewLineColor);
}

void TableDialog::applyTextColor(const QColor& color, int galleryIndex)
{
    if (!hasRowsAndColumns() || !color.isValid())
        return;
    const bool editing = m_grid->mode == TableForm::Editing;
    if (!editing)
        takeStep();
    if (setCellsColor(&JXTableCell::textColor, color))
        m_grid->table->commonTextColor = color;
    // The editor draws with its own style sheet, so the new colour has to be set there too for the
    // user to see it while typing.
    if (editing)
        m_grid->editor->setStyleSheet(QStringLiteral("color : ") + color.name());
    colorApplied(m_textColorButton, color, galleryIndex);
    optiSaveTextColor();
    refreshPendingSnapshot();
}

void TableDialog::textColorClicked(RibbonGalleryItem* item)
{
    clickColor(&TableDialog::applyTextColor, item);
}

void TableDialog::textColorMore()
{
    const QColor chosen = pickCellsColor(&JXTableCell::textColor);
    if (!chosen.isValid())
        return;
    if (m_grid->mode == TableForm::Editing)
        m_grid->editor->setStyleSheet(QStringLiteral("color : ") + chosen.name());
    m_grid->update();
    setChanged(true);
    optiSaveTextColor();
    refreshPendingSnapshot();
}

void TableDialog::textColorHover(RibbonGalleryItem* item)
{
    hoverColor(&TableForm::previewTextColor, item);
}

void TableDialog::textColorLeave()
{
    leaveColor(&TableForm::previewTextColor);
}

// ---- alignment ----------------------------------------------------------------------------------

void TableDialog::textHorizontalAlign(QAction* align)
{
    int value = m_grid->table->alignment;
    if (align == m_leftAction)
        value = Qt::AlignLeft;
    else if (align == m_centerAction)
        value = Qt::AlignHCenter;
    else if (align == m_rightAction)
        value = Qt::AlignRight;
    // Choosing the alignment already in use does not mark the dialog changed, but the button and
    // grid are still refreshed below.
    if (value != m_grid->table->alignment) {
        m_grid->table->alignment = value;
        setChanged(true);
    }
    alignmentChanged(Qt::Alignment(m_grid->table->alignment));
    m_grid->update();
}

// Brings the checked action and the button icon in line with the given flags. They are tested bit
// by bit, so other flags may be present; with no horizontal one among the three, nothing changes.
void TableDialog::alignmentChanged(Qt::Alignment align)
{
    QAction* a = nullptr;
    if (align & Qt::AlignLeft)
        a = m_leftAction;
    else if (align & Qt::AlignHCenter)
        a = m_centerAction;
    else if (align & Qt::AlignRight)
        a = m_rightAction;
    if (!a)
        return;
    a->setChecked(true);
    // The icon side grows with the screen scale and is cut to whole pixels: a scale of 1.5 gives
    // 24.
    const int side = int(16 * UnitUtil::dpiScale());
    m_alignButton->setPixmap(a->icon().pixmap(side, side), true);
}

void TableDialog::showAlignMenu()
{
    // Synchronises the check mark and icon with the table, whose alignment may have changed by
    // another route than this menu, such as undo.
    alignmentChanged(Qt::Alignment(m_grid->table->alignment));
}
