/*
 * Paints a fixed-height row of bordered colour squares in the Office style's colours; it only
 * shows them and handles no mouse input.
 */
#pragma once
#include <QPainter>
#include <QWidget>

#include "QtitanRibbon.h"
#include "UnitUtil.h"

using Qtitan::OfficeStyle;

// Thin strip of the standard colours under the canvas.
class ColorStrip : public QWidget
{
public:
    explicit ColorStrip(QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("colorStrip"));
        setFixedHeight(UnitUtil::dpiValue(22));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // The values carry no alpha byte; QColor made from a QRgb ignores alpha, so they come out
        // opaque.
        static const QRgb colors[] = {0xFFFFFF, 0x000000, 0xE7E6E6, 0x44546A, 0x4472C4, 0xED7D31, 0xA5A5A5,
                                      0xFFC000, 0x5B9BD5, 0x70AD47, 0xC00000, 0xFF0000, 0xFFC000, 0xFFFF00,
                                      0x92D050, 0x00B050, 0x00B0F0, 0x0070C0, 0x002060, 0x7030A0};
        QPainter p(this);
        p.fillRect(rect(), OfficeStyle::colors().statusBack);
        const int n = int(sizeof colors / sizeof colors[0]);
        // At a height of 22 a square is 14 wide, starts at y 4, and follows the previous one by
        // 17.
        const int cell = qMax(8, height() - 8);
        int x = 6;
        for (int i = 0; i < n; ++i, x += cell + 3) {
            const QRect r(x, (height() - cell) / 2, cell, cell);
            p.fillRect(r, QColor(colors[i]));
            p.setPen(OfficeStyle::colors().pageBorder);
            // A one-pixel pen draws past the right and bottom edges, hence the smaller rectangle.
            p.drawRect(r.adjusted(0, 0, -1, -1));
        }
    }
};

