/*
 * Shows rows in a two-column tree and reports clicks as signals instead of acting on them. A
 * rename is under way while renameItem is set; finishRename() ends it on Enter or on a press
 * outside the rows. A press clears the current row right after markClicked, so receivers must read
 * the row while handling that signal.
 */
#include "MarkTreeWidget.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>

#include "SkinStyleSheets.h"
#include "UnitUtil.h"
#include "addHeightDelegate.h"

MarkTreeWidget::MarkTreeWidget(QWidget* parent)
    : QTreeWidget(parent)
{
    setObjectName(QStringLiteral("markTree"));
    setMouseTracking(true);
    setFrameShape(QFrame::NoFrame);
    setColumnCount(2);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setItemDelegate(new addHeightDelegate(this));
    header()->hide();
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setColumnWidth(0, int(150 * UnitUtil::dpiScale()));
    setDragEnabled(false);
    setAcceptDrops(false);
    setDragDropMode(QAbstractItemView::NoDragDrop);
    verticalScrollBar()->setStyleSheet(verticalScrollBarSheet());
    horizontalScrollBar()->setStyleSheet(horizontalScrollBarSheet());
}

void MarkTreeWidget::finishRename()
{
    if (!renameItem)
        return;
    QTreeWidgetItem* item = renameItem;
    if (isPersistentEditorOpen(item, 0))
        closePersistentEditor(item, 0);
    // put back while the rename is still under way, so the model follows
    if (item->text(0).isEmpty())
        item->setText(0, renameRestoreText);
    renameItem = nullptr;
}

void MarkTreeWidget::keyReleaseEvent(QKeyEvent* event)
{
    // The base class gets the key first. finishRename() returns at once if no rename is open, so a
    // plain Enter only emits markClicked().
    QTreeWidget::keyReleaseEvent(event);
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        finishRename();
        emit markClicked();
    }
}

void MarkTreeWidget::mousePressEvent(QMouseEvent* event)
{
    if (!itemAt(event->pos()))
        finishRename();
    QTreeWidget::mousePressEvent(event);
    emit markClicked();
    setCurrentItem(nullptr);
}

void MarkTreeWidget::mouseReleaseEvent(QMouseEvent* event)
{
    QTreeWidget::mouseReleaseEvent(event);
    if (event->button() == Qt::RightButton)
        emit markRightMenu(event->pos());
}

void MarkTreeWidget::showEvent(QShowEvent* event)
{
    verticalScrollBar()->setStyleSheet(verticalScrollBarSheet());
    horizontalScrollBar()->setStyleSheet(horizontalScrollBarSheet());
    QTreeWidget::showEvent(event);
}

void MarkTreeWidget::resizeEvent(QResizeEvent* event)
{
    QTreeWidget::resizeEvent(event);
    const double s = UnitUtil::dpiScale();
    // Column 0 gets the width minus 70 but not less than 60, both scaled: at scale 1 a width of
    // 300 gives 230, and a width of 100 gives 60 instead of 30.
    setColumnWidth(0, qMax(int(60 * s), int(width() - 70 * s)));
    setColumnWidth(1, int(20 * s));
}
