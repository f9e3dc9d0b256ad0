/*
 * Computes the painter paths for branch lines, relationships, braces and topic outlines, without
 * keeping any state between calls. A relationship is resolved to the rectangles of its two items,
 * gets automatic control points if it has none, and has its ends placed at the edges of the
 * rectangles. It is then drawn as one cubic curve or, for some line types, handed to the branch
 * line code. Shapes and lines are chosen by style number, and unknown numbers fall back to a
 * default form.
 */
#include "ConnectorGeometry.h"

#include "JXRelatConnector.h"
#include "ThemeStyle.h"

#include <QtMath>
#include <algorithm>
#include <cmath>

namespace ConnectorGeometry {

// The horizontal flag tells along which axis the map grows from a to b; the two variants of a
// style mirror each other with x and y exchanged.
QPainterPath branchPath(QPointF a, QPointF b, int style, bool horizontal)
{
    QPainterPath p(a);
    const double dx = b.x() - a.x(), dy = b.y() - a.y();
    switch (style) {
    case 11:
        // Style 11 draws no line: the path is empty, without even the start point.
        return QPainterPath();
    case 1:
    case 8:
        p.lineTo(b);
        break;
    case 2:
    case 9:
        if (horizontal) {
            // Turns halfway: from (0, 0) to (100, 40) the corners are at (50, 0) and (50, 40).
            p.lineTo(a.x() + dx / 2, a.y());
            p.lineTo(a.x() + dx / 2, b.y());
        } else {
            p.lineTo(a.x(), a.y() + dy / 2);
            p.lineTo(b.x(), a.y() + dy / 2);
        }
        p.lineTo(b);
        break;
    case 3: {
        // Half of each span is the limit, so the two arcs can meet but not overlap. With dx = 100
        // and dy = 10 the radius is 5 and no straight piece remains between them; with dy = 0 the
        // corners vanish.
        const double r = std::min({8.0, std::abs(dx) / 2, std::abs(dy) / 2});
        if (horizontal) {
            const double mx = a.x() + dx / 2;
            // The signs turn the arcs towards b, whichever side of a it lies on.
            const double sx = dx >= 0 ? 1 : -1, sy = dy >= 0 ? 1 : -1;
            p.lineTo(mx - sx * r, a.y());
            p.quadTo(mx, a.y(), mx, a.y() + sy * r);
            p.lineTo(mx, b.y() - sy * r);
            p.quadTo(mx, b.y(), mx + sx * r, b.y());
        } else {
            const double my = a.y() + dy / 2;
            const double sx = dx >= 0 ? 1 : -1, sy = dy >= 0 ? 1 : -1;
            p.lineTo(a.x(), my - sy * r);
            p.quadTo(a.x(), my, a.x() + sx * r, my);
            p.lineTo(b.x() - sx * r, my);
            p.quadTo(b.x(), my, b.x(), my + sy * r);
        }
        p.lineTo(b);
        break;
    }
    case 5:
        // Unlike the other styles this one leaves a across the main axis and arrives at b along
        // it, because the control point is the corner at a's x and b's y.
        if (horizontal)
            p.quadTo(a.x(), b.y(), b.x(), b.y());
        else
            p.quadTo(b.x(), a.y(), b.x(), b.y());
        break;
    case 6:
        if (horizontal) {
            p.moveTo(a);
            // Turns after 30 percent of the way, so the longer leg is on b's side: for dx = 100
            // the bend is at 30.
            p.lineTo(a.x() + dx * 0.3, a.y());
            p.lineTo(a.x() + dx * 0.3, b.y());
        } else {
            p.lineTo(a.x(), a.y() + dy * 0.3);
            p.lineTo(b.x(), a.y() + dy * 0.3);
        }
        p.lineTo(b);
        break;
    case 7:
        if (horizontal)
            p.cubicTo(a.x() + dx * 0.25, a.y(), a.x() + dx * 0.25, b.y(), b.x(), b.y());
        else
            p.cubicTo(a.x(), a.y() + dy * 0.25, b.x(), a.y() + dy * 0.25, b.x(), b.y());
        break;
    default: // 0 and 4: smooth curve
        // Both control points are halfway along the main axis, each level with its own end, so the
        // curve leaves and arrives parallel to that axis.
        if (horizontal)
            p.cubicTo(a.x() + dx / 2, a.y(), a.x() + dx / 2, b.y(), b.x(), b.y());
        else
            p.cubicTo(a.x(), a.y() + dy / 2, b.x(), a.y() + dy / 2, b.x(), b.y());
        break;
    }
    return p;
}

// Gives a closed outline to be filled, not a line to be stroked: one edge runs from a to b, the
// other comes back. Width 6 is 3 to each side at a and narrows to 0.5 to each side at b. Widths
// below 1 count as 1, so the band does not get thinner at a than at b.
QPainterPath taperedPath(QPointF a, QPointF b, double width, bool horizontal)
{
    const double w = std::max(1.0, width) / 2;
    const double dx = b.x() - a.x(), dy = b.y() - a.y();
    QPainterPath p;
    if (horizontal) {
        p.moveTo(a.x(), a.y() - w);
        p.cubicTo(a.x() + dx / 2, a.y() - w, a.x() + dx / 2, b.y() - 0.5, b.x(), b.y() - 0.5);
        p.lineTo(b.x(), b.y() + 0.5);
        p.cubicTo(a.x() + dx / 2, b.y() + 0.5, a.x() + dx / 2, a.y() + w, a.x(), a.y() + w);
    } else {
        p.moveTo(a.x() - w, a.y());
        p.cubicTo(a.x() - w, a.y() + dy / 2, b.x() - 0.5, a.y() + dy / 2, b.x() - 0.5, b.y());
        p.lineTo(b.x() + 0.5, b.y());
        p.cubicTo(b.x() + 0.5, a.y() + dy / 2, a.x() + w, a.y() + dy / 2, a.x() + w, a.y());
    }
    p.closeSubpath();
    return p;
}

QPointF rectEdgePoint(const QRectF& r, QPointF target)
{
    const QPointF c = r.center();
    const double dx = target.x() - c.x(), dy = target.y() - c.y();
    // A target at the centre gives no direction to follow.
    if (std::abs(dx) < 1e-9 && std::abs(dy) < 1e-9)
        return c;
    const double hw = r.width() / 2, hh = r.height() / 2;
    // The huge value takes an axis without movement out of the minimum below and avoids a division
    // by zero.
    const double tx = std::abs(dx) > 1e-9 ? hw / std::abs(dx) : 1e300;
    const double ty = std::abs(dy) > 1e-9 ? hh / std::abs(dy) : 1e300;
    // The side reached first decides. For a 100 by 40 rectangle around (0, 0) and target (100,
    // 20), tx is 0.5 and ty is 1, giving (50, 10). A target inside the rectangle has a factor
    // above 1 and is pushed out to the edge.
    const double t = std::min(tx, ty);
    return QPointF(c.x() + dx * t, c.y() + dy * t);
}

// The result is an offset from the centre of the rectangle it belongs to, not a page position.
QPointF autoControl(const QRectF& from, const QRectF& to, bool first)
{
    const QPointF a = from.center(), b = to.center();
    const QPointF d = b - a;
    const QPointF normal(-d.y(), d.x());
    const double len = std::hypot(d.x(), d.y());
    // Limits the sideways bend to 120 units: centres 100 apart bend by 30, centres 1000 apart by
    // 120. Both offsets use the same normal, so the curve bows to one side instead of forming an
    // S.
    const double bow = len > 0 ? std::min(0.3, 120 / len) : 0;
    return first ? d * 0.25 + normal * bow : -d * 0.25 + normal * bow;
}

QPainterPath relationshipPath(const QRectF& from, const QRectF& to, QPointF c1, QPointF c2, QPointF* c1Out,
                              QPointF* c2Out, int lineType)
{
    // Automatic points are used only if both offsets are null; a single null one is taken as
    // given.
    if (c1.isNull() && c2.isNull()) {
        c1 = autoControl(from, to, true);
        c2 = autoControl(from, to, false);
    }
    const QPointF p1 = from.center() + c1, p2 = to.center() + c2;
    // The ends sit on a rectangle 2 units larger, which leaves a gap to the item. Each aims at its
    // control point, so the curve leaves on the ray from the centre.
    const QPointF a = rectEdgePoint(from.adjusted(-2, -2, 2, 2), p1);
    const QPointF b = rectEdgePoint(to.adjusted(-2, -2, 2, 2), p2);
    if (c1Out)
        *c1Out = p1;
    if (c2Out)
        *c2Out = p2;
    if (lineType >= 2 && lineType <= 4) {
        const bool horizontal = std::abs(b.x() - a.x()) >= std::abs(b.y() - a.y());
        // Line types 2 to 4 are branch styles 1 to 3: straight, right-angled and rounded. The
        // control points still determine where a and b lie, and the longer span picks the axis.
        return branchPath(a, b, lineType - 1, horizontal);
    }
    QPainterPath p(a);
    p.cubicTo(p1, p2, b);
    return p;
}

QPainterPath relationshipPath(const JXRelatConnector* rel, QPointF* c1Out, QPointF* c2Out)
{
    JXItem* a = rel ? rel->fromItem() : nullptr;
    JXItem* b = rel ? rel->toItem() : nullptr;
    if (!a || !b)
        return QPainterPath();
    return relationshipPath(a->rect(), b->rect(), rel->control1, rel->control2, c1Out, c2Out,
                            ThemeStyle::shapeStyleOf(rel).shape);
}

QPainterPath bracePath(const QRectF& r, int dir)
{
    QPainterPath p;
    if (dir == 1 || dir == -1) {
        // The open ends are at x0 and the tip at x1; -1 swaps the two sides. The spine runs
        // midway, at 10 for a rectangle from 0 to 20.
        const double x0 = dir > 0 ? r.left() : r.right();
        const double x1 = dir > 0 ? r.right() : r.left();
        const double xm = (x0 + x1) / 2;
        const double top = r.top(), bottom = r.bottom(), mid = r.center().y();
        p.moveTo(x0, top);
        p.cubicTo(xm, top, xm - (xm - x0) * 0.0, top, xm, top + std::min(12.0, (mid - top) / 2));
        // The limits shrink with the height: if half of it is 10, end arc and tip arc take 5 each
        // and just meet.
        p.lineTo(xm, mid - std::min(8.0, (mid - top) / 2));
        p.quadTo(xm, mid, x1, mid);
        // Starts again at the tip, so the whole brace is a single open stroke.
        p.quadTo(xm, mid, xm, mid + std::min(8.0, (bottom - mid) / 2));
        p.lineTo(xm, bottom - std::min(12.0, (bottom - mid) / 2));
        p.cubicTo(xm, bottom, xm, bottom, x0, bottom);
    } else {
        // Any direction other than 1 and -1 lies flat: positive has its tip at the bottom, the
        // rest at the top.
        const double y0 = dir > 0 ? r.top() : r.bottom();
        const double y1 = dir > 0 ? r.bottom() : r.top();
        const double ym = (y0 + y1) / 2;
        const double left = r.left(), right = r.right(), mid = r.center().x();
        p.moveTo(left, y0);
        p.quadTo(left, ym, left + std::min(12.0, (mid - left) / 2), ym);
        p.lineTo(mid - std::min(8.0, (mid - left) / 2), ym);
        p.quadTo(mid, ym, mid, y1);
        p.quadTo(mid, ym, mid + std::min(8.0, (right - mid) / 2), ym);
        p.lineTo(right - std::min(12.0, (right - mid) / 2), ym);
        p.quadTo(right, ym, right, y0);
    }
    return p;
}

bool isOpenShape(int style)
{
    // Style 4 is just a bottom line and style 5 nothing at all, so neither encloses an area.
    return style == 4 || style == 5;
}

QPainterPath shapePath(const QRectF& r, int style, double radius)
{
    QPainterPath p;
    const double w = r.width(), h = r.height();
    switch (style) {
    case 1:
        p.addRect(r);
        break;
    case 3:
        p.addRoundedRect(r, h / 2, h / 2);
        break;
    case 4:
        p.moveTo(r.bottomLeft());
        p.lineTo(r.bottomRight());
        break;
    case 5:
        break;
    case 6:
        p.addEllipse(r);
        break;
    case 7:
        p.moveTo(r.center().x(), r.top());
        p.lineTo(r.right(), r.center().y());
        p.lineTo(r.center().x(), r.bottom());
        p.lineTo(r.left(), r.center().y());
        p.closeSubpath();
        break;
    case 8: {
        // The slant is at most a quarter of the width, so at least half of the top edge stays
        // flat: 100 by 40 gives 20, 60 by 40 gives 15.
        const double k = std::min(h / 2, w / 4);
        p.moveTo(r.left() + k, r.top());
        p.lineTo(r.right() - k, r.top());
        p.lineTo(r.right(), r.center().y());
        p.lineTo(r.right() - k, r.bottom());
        p.lineTo(r.left() + k, r.bottom());
        p.lineTo(r.left(), r.center().y());
        p.closeSubpath();
        break;
    }
    case 9: {
        const double k = std::min(h / 2, w / 5);
        p.moveTo(r.left() + k, r.top());
        p.lineTo(r.right(), r.top());
        p.lineTo(r.right() - k, r.bottom());
        p.lineTo(r.left(), r.bottom());
        p.closeSubpath();
        break;
    }
    case 10: {
        const double k = std::min(w, h) * 0.25;
        p.moveTo(r.left() + k, r.top());
        p.lineTo(r.right() - k, r.top());
        p.lineTo(r.right(), r.top() + k);
        p.lineTo(r.right(), r.bottom() - k);
        p.lineTo(r.right() - k, r.bottom());
        p.lineTo(r.left() + k, r.bottom());
        p.lineTo(r.left(), r.bottom() - k);
        p.lineTo(r.left(), r.top() + k);
        p.closeSubpath();
        break;
    }
    case 11: {
        // The diameter is the longer side, so the circle reaches beyond r on the shorter one: for
        // 100 by 40 by 30 at top and bottom.
        const double d = std::max(w, h);
        p.addEllipse(QRectF(r.center().x() - d / 2, r.center().y() - d / 2, d, d).intersected(r.adjusted(-d, -d, d, d)));
        break;
    }
    case 12: {
        // Cloud: bumps along an ellipse.
        const QPointF c = r.center();
        const int bumps = 10;
        for (int i = 0; i < bumps; ++i) {
            // Ten bumps, 36 degrees apart; their size follows the shorter side, so they keep their
            // form in a wide topic.
            const double a = 2 * M_PI * i / bumps;
            const QPointF q(c.x() + w / 2.6 * std::cos(a), c.y() + h / 2.6 * std::sin(a));
            const double br = std::min(w, h) / 3.2;
            p.addEllipse(q, br, br * 0.8);
        }
        p.addEllipse(r.adjusted(w * 0.12, h * 0.12, -w * 0.12, -h * 0.12));
        p = p.simplified();
        break;
    }
    default: // 2 and unknown: rounded rectangle
        // A radius of 0 or less means 6, and half the height is the limit: at height 8 it becomes
        // 4.
        p.addRoundedRect(r, std::min(radius > 0 ? radius : 6.0, h / 2), std::min(radius > 0 ? radius : 6.0, h / 2));
        break;
    }
    return p;
}

} // namespace ConnectorGeometry
