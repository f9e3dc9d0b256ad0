/*
 * Adds the scaled extra height to the base hint: 6 pixels at scale 1.5.
 */
#include "addHeightDelegate.h"

#include "UnitUtil.h"

QSize addHeightDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    size.rheight() += int(4 * UnitUtil::dpiScale96());
    return size;
}
