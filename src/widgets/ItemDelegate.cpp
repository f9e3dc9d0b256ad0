/*
 * Draws calendar cells entirely by itself, without the base class's painting. The parent calendar
 * supplies the hovered cell, the header formats and the first day of the week. From the header
 * formats paint() works out which rows and columns are headers, then draws a cell either as a day
 * or as a tinted header.
 */
#include "ItemDelegate.h"

#include "CustomCalendarWidget.h"
#include "JXVersion.h"
#include "UnitUtil.h"
#include "Widgets3Skin.h"

#include <QPainter>

// The list must start with Sunday, since paint() indexes it with Sunday as 0. The names are
// translated once, at construction.
ItemDelegate::ItemDelegate(QObject* parent)
    : QStyledItemDelegate(parent)
    , m_weekdayNames{tr("Sun"), tr("Mon"), tr("Tue"), tr("Wed"), tr("Thu"), tr("Fri"), tr("Sat")}
{
}

void ItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                         const QModelIndex& index) const
{
    auto* calendar = qobject_cast<CustomCalendarWidget*>(parent());
    if (!calendar)
        return;
    const bool dark = w3skin::isDark();
    const double d = UnitUtil::dpiScale();
    const QFont font = JXVersion::menuFont();
    const QRect cell = option.rect;
    // A visible header takes row 0 or column 0 of the model, so the days start at 1 there.
    const int firstRow = calendar->horizontalHeaderFormat() == QCalendarWidget::NoHorizontalHeader ? 0 : 1;
    const int firstColumn = calendar->verticalHeaderFormat() == QCalendarWidget::NoVerticalHeader ? 0 : 1;
    const int row = index.row();
    const int column = index.column();

    painter->save();
    painter->setFont(font);
    if (row >= firstRow && column >= firstColumn) {
        const QString text = index.data(Qt::DisplayRole).toString();
        QPen pen(QColor(208, 208, 208), d);
        const bool hovered = row == calendar->hoveredRow() && column == calendar->hoveredColumn();
        const bool selected = option.state & QStyle::State_Selected;
        if (selected || hovered) {
            pen.setColor(QColor(0, 175, 120));
            painter->save();
            painter->setRenderHint(QPainter::Antialiasing);
            const QFontMetrics fm(font);
            // The larger of text width and height keeps the mark round. Text 14 wide and 16 high
            // gives 16, and with 2 * d added on each side 20 at scale 1.
            const int diameter = qMax(fm.horizontalAdvance(text), fm.height());
            QRectF circle(0, 0, diameter, diameter);
            circle.moveCenter(QRectF(cell).center());
            circle.adjust(-2 * d, -2 * d, 2 * d, 2 * d);
            painter->setPen(pen);
            // Hover wins over selection: a filled circle with white text, against a green outline
            // with green text.
            painter->setBrush(hovered ? QBrush(QColor(20, 175, 120)) : QBrush(Qt::NoBrush));
            painter->drawEllipse(circle);
            painter->restore();
            if (hovered)
                pen.setColor(Qt::white);
        } else if (index.data(Qt::ForegroundRole).value<QBrush>().color() == QColor(Qt::white)) {
            // White in the model stands for a day without a colour of its own, which gets the
            // theme's text colour; the others keep the light grey.
            pen.setColor(dark ? QColor(208, 208, 208) : QColor(68, 68, 68));
        }
        painter->setPen(pen);
        painter->drawText(cell, Qt::AlignCenter, text);
    } else {
        painter->fillRect(cell, dark ? QColor(53, 55, 56) : QColor(238, 238, 238));
        QString text = index.data(Qt::DisplayRole).toString();
        QColor pen(208, 208, 208);
        if (row < firstRow && column >= firstColumn) {
            // Qt counts Monday as 1 and Sunday as 7, so % 7 turns Sunday into 0. With Monday first
            // and firstColumn 1, column 1 gives 1 (Mon) and column 7 gives 7 % 7 = 0 (Sun).
            const int day = (int(calendar->firstDayOfWeek()) % 7 + column - firstColumn) % 7;
            if (day >= 0 && day < m_weekdayNames.size())
                text = m_weekdayNames.at(day);
            pen = dark ? QColor(208, 208, 208) : QColor(Qt::black);
        }
        painter->setPen(pen);
        painter->drawText(cell, Qt::AlignCenter, text);
    }
    painter->restore();
}
