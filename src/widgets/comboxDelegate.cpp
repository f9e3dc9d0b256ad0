/*
 * Paints its own flat row background, then lets the base delegate draw the content.
 */
#include "comboxDelegate.h"

#include <QPainter>

#include "StyleEnv.h"

void comboxDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem copy(option);
    copy.state &= ~QStyle::State_HasFocus;
    const QStyle::State marked = QStyle::State_Selected | QStyle::State_MouseOver | QStyle::State_Sibling;
    if (copy.state & marked) {
        painter->save();
        painter->fillRect(copy.rect.adjusted(1, 1, 0, 0), QColor(StyleEnv::dark() ? "#353738" : "#d2d2d2"));
        painter->restore();
        // Cleared after the fill, or the style could draw its own highlight over it.
        copy.state &= ~marked;
    }
    QStyledItemDelegate::paint(painter, copy, index);
}
