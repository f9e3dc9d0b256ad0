/*
 * Sets up a plain table with a fixed row height and its own item delegate, and signals when the
 * pointer leaves it.
 */
#include "TableView.h"

#include <QHeaderView>

#include "JXVersion.h"
#include "UnitUtil.h"
#include "comboxDelegate.h"

TableView::TableView(bool tallRows, QWidget* parent) : QTableView(parent)
{
    // The scaled height is cut to whole pixels: at a factor of 1.25, 24 gives 30 and 22 gives 27.
    verticalHeader()->setDefaultSectionSize(int((tallRows ? 24 : 22) * UnitUtil::dpiScale96()));
    horizontalHeader()->setStretchLastSection(true);
    horizontalHeader()->setSectionsClickable(false);
    verticalHeader()->setSectionsClickable(false);
    setItemDelegate(new comboxDelegate(this));
    setGridStyle(Qt::NoPen);
    setShowGrid(false);
    horizontalHeader()->hide();
    verticalHeader()->hide();
    setFont(JXVersion::menuFont());
}

void TableView::leaveEvent(QEvent* event)
{
    emit leaveView();
    QTableView::leaveEvent(event);
}
