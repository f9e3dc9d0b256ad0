/*
 * Turns a line format into Qt drawing: toPen builds the pen from paint, width, cap and dash, and
 * drawLine strokes the line with it, then adds the arrow heads. The two comparisons differ only in
 * how they compare the paint.
 */
#include "JXLineFormat.h"
#include <QPainter>
#include <QtMath>

// The nearest entry wins, and a tie keeps the smaller one because the test is strict: 5 is as far
// from 4 as from 6 and gives index 2. Sizes beyond the table end at 0 or 6.
int JXArrowHead::sizeIndex(double size)
{
    static const double sizes[] = {2, 3, 4, 6, 9, 12, 14};
    int best = 0;
    for (int i = 1; i < 7; ++i)
        if (qAbs(sizes[i] - size) < qAbs(sizes[best] - size))
            best = i;
    return best;
}

QPen JXLineFormat::toPen(double scale) const
{
    QPen pen(paint.isNone() ? QColor(Qt::transparent) : paint.getSolidColor().qColor());
    pen.setWidthF(width * scale);
    pen.setCapStyle(Qt::PenCapStyle(cap));
    pen.setJoinStyle(Qt::RoundJoin);
    static const Qt::PenStyle styles[] = {Qt::SolidLine, Qt::SolidLine, Qt::DashLine, Qt::DotLine,
                                          Qt::DashDotLine, Qt::DashDotDotLine, Qt::DashLine,
                                          Qt::DotLine, Qt::DashLine, Qt::DashDotLine, Qt::DotLine};
    // The clamp keeps dash inside the 11 entries, so -1 draws solid and 12 draws like 10.
    pen.setStyle(styles[qBound(0, dash, 10)]);
    return pen;
}

static void drawArrow(QPainter& p, const QPointF& from, const QPointF& tip, double size,
                      const QColor& c)
{
    // The back corners lie 0.45 radians either side of the line's direction, s away from the tip.
    // Points become pixels at 96 dpi, so size 6 gives s = 8.
    const double a = std::atan2(tip.y() - from.y(), tip.x() - from.x());
    const double s = size * 96.0 / 72.0;
    QPolygonF poly;
    poly << tip << tip - QPointF(std::cos(a - 0.45) * s, std::sin(a - 0.45) * s)
         << tip - QPointF(std::cos(a + 0.45) * s, std::sin(a + 0.45) * s);
    p.setBrush(c);
    p.drawPolygon(poly);
}

void JXLineFormat::drawLine(QPainter& p, const QPointF& p1, const QPointF& p2, const QRectF&,
                            double scale, const QTransform* t) const
{
    if (paint.isNone())
        return;
    p.save();
    if (t)
        p.setTransform(*t, true);
    p.setPen(toPen(scale));
    p.drawLine(p1, p2);
    const QColor c = paint.getSolidColor().qColor();
    // drawPolygon outlines the head with the current pen, so a dashed line needs a solid copy here
    // or its arrow heads would have broken edges.
    QPen solid = toPen(scale);
    solid.setStyle(Qt::SolidLine);
    p.setPen(solid);
    if (endArrow.type)
        drawArrow(p, p1, p2, endArrow.size * scale, c);
    if (beginArrow.type)
        drawArrow(p, p2, p1, beginArrow.size * scale, c);
    p.restore();
}

bool JXLineFormat::isSameInTheme(const JXLineFormat& o) const
{
    // Only the paint is compared by theme identity; width, cap, dash and arrows must match
    // exactly.
    return paint.isSameInTheme(o.paint) && width == o.width && cornerRadius == o.cornerRadius
        && cap == o.cap && dash == o.dash && beginArrow == o.beginArrow && endArrow == o.endArrow;
}

bool JXLineFormat::operator==(const JXLineFormat& o) const
{
    return paint == o.paint && width == o.width && cornerRadius == o.cornerRadius && cap == o.cap
        && dash == o.dash && beginArrow == o.beginArrow && endArrow == o.endArrow;
}
