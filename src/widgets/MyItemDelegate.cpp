/*
 * Paints a rounded background for hovered or selected items, then lets the base delegate draw the
 * content from an altered copy of the option.
 */
#include "MyItemDelegate.h"

#include <QPainter>

#include "UnitUtil.h"
#include "StyleEnv.h"

QColor MyItemDelegate::hoverColour(bool dark)
{
    return dark ? QColor(76, 76, 79) : QColor(242, 242, 242);
}

QColor MyItemDelegate::selectedColour(bool dark)
{
    return dark ? QColor(90, 90, 92) : QColor(225, 225, 225);
}

void MyItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem copy(option);
    copy.state &= ~QStyle::State_HasFocus;
    const bool dark = StyleEnv::dark();
    const QStyle::State hoverFlags = QStyle::State_MouseOver | QStyle::State(0x200000);
    const QStyle::State marked = hoverFlags | QStyle::State_Selected;
    if (copy.state & marked) {
        // Hovering wins over selection: a row that is both gets the hover colour.
        const QColor fill = (copy.state & hoverFlags) ? hoverColour(dark) : selectedColour(dark);
        const qreal radius = UnitUtil::dpiValue(6);
        // The view's painter is shared with other items, so its state must be put back.
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        painter->setBrush(fill);
        painter->drawRoundedRect(QRectF(copy.rect), radius, radius);
        painter->restore();
        // With these flags gone, the base delegate does not paint its own highlight over the
        // rounded one.
        copy.state &= ~marked;
    }
    QStyledItemDelegate::paint(painter, copy, index);
}
