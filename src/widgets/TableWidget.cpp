/*
 * Colours whole rows through the background role of their items as the pointer moves over and
 * clicks them. The constructor wires the table's own cell signals to listEntered and listClicked,
 * and m_lastHoveredRow links one entry to the next so that the row left behind is cleared. Leaving
 * the table or moving over an empty place clears rows in bulk.
 */
#include "TableWidget.h"

#include "JXVersion.h"
#include "Widgets3Skin.h"

#include <QHeaderView>
#include <QMouseEvent>

TableWidget::TableWidget(QWidget* parent)
    : QTableWidget(parent)
{
    horizontalHeader()->setStretchLastSection(true);
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setVisible(false);
    verticalHeader()->setVisible(false);
    // Without tracking, cellEntered would come only while a mouse button is held.
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);
    setGridStyle(Qt::NoPen);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setFont(JXVersion::menuFont());
    horizontalHeader()->setFont(JXVersion::menuFont());

    connect(this, &QTableWidget::cellEntered, this, &TableWidget::listEntered);
    connect(this, &QTableWidget::cellClicked, this, &TableWidget::listClicked);
}

QColor TableWidget::hoverColor()
{
    return w3skin::isDark() ? QColor(70, 72, 78) : QColor(212, 222, 240);
}

QColor TableWidget::clickColor()
{
    return w3skin::isDark() ? QColor(88, 92, 102) : QColor(175, 190, 223);
}

// An invalid colour gives the row back the table's own ground.
void TableWidget::paintRow(int row, const QColor& color)
{
    for (int c = 0; c < columnCount(); ++c) {
        // Cells without an item are skipped, so they never take a row colour.
        if (QTableWidgetItem* it = item(row, c))
            it->setData(Qt::BackgroundRole, color.isValid() ? QVariant(QBrush(color)) : QVariant());
    }
}

void TableWidget::listEntered(int row, int column)
{
    // The remembered row may have been removed since; item() then returns null and nothing is
    // repainted.
    if (m_lastHoveredRow >= 0 && item(m_lastHoveredRow, 0))
        paintRow(m_lastHoveredRow, QColor());
    QTableWidgetItem* it = item(row, column);
    // Hovering a cell without text lights nothing, and the current row keeps its look.
    if (it && !it->isSelected() && !it->text().isEmpty() && row != currentRow())
        paintRow(row, hoverColor());
    // Stored even when the row was not coloured; clearing it later does no harm.
    m_lastHoveredRow = row;
}

void TableWidget::listClicked(int row, int column)
{
    QTableWidgetItem* it = item(row, column);
    if (it && !it->text().isEmpty() && row != currentRow())
        paintRow(row, clickColor());
}

void TableWidget::leaveEvent(QEvent* event)
{
    const int current = currentRow();
    for (int r = 0; r < rowCount(); ++r) {
        // The current row keeps the colour it has when the pointer leaves.
        if (r != current)
            paintRow(r, QColor());
    }
    QTableWidget::leaveEvent(event);
}

void TableWidget::mouseMoveEvent(QMouseEvent* event)
{
    // No cellEntered comes for the space beyond the items, so the last hovered row is cleared
    // here, along with the current one.
    if (!itemAt(event->pos())) {
        for (int r = 0; r < rowCount(); ++r)
            paintRow(r, QColor());
    }
    QTableWidget::mouseMoveEvent(event);
}
