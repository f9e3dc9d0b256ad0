/*
 * Turns a painter path into polylines in device coordinates, leaving out the parts of curves that
 * cannot touch a given area. The path's elements are walked in order and mapped; straight segments
 * are kept whole, while each curve is halved repeatedly until a piece is either flat enough for
 * one line or wholly outside. One open polygon is carried through the walk, and a skipped piece or
 * a new subpath closes it, so one subpath may yield several polygons. Projective transforms and
 * incomplete curves go to Qt's own conversion, uncut.
 */
#include "PathFlattening.h"

#include <cmath>

namespace PathFlattening {

namespace {

struct FlatCubic
{
    double x1, y1, x2, y2, x3, y3, x4, y4;
};

// Halves at t = 0.5 with the operations of Qt's own subdivision, so that the
// points are the ones QPainterPath would give.
void splitCubic(const FlatCubic& c, FlatCubic& first, FlatCubic& second)
{
    auto half = [](double a1, double a2, double a3, double a4, double& f1, double& f2, double& f3, double& f4,
                   double& s1, double& s2, double& s3, double& s4) {
        const double mid = (a2 + a3) * .5;
        f2 = (a1 + a2) * .5;
        s3 = (a3 + a4) * .5;
        f1 = a1;
        s4 = a4;
        f3 = (f2 + mid) * .5;
        s2 = (s3 + mid) * .5;
        f4 = s1 = (f3 + s2) * .5;
    };
    // The copy lets an output be the same object as the input. For one coordinate, 0, 0, 8, 8
    // splits into 0, 0, 2, 4 and 4, 6, 8, 8.
    const FlatCubic o = c;
    half(o.x1, o.x2, o.x3, o.x4, first.x1, first.x2, first.x3, first.x4, second.x1, second.x2, second.x3, second.x4);
    half(o.y1, o.y2, o.y3, o.y4, first.y1, first.y2, first.y3, first.y4, second.y1, second.y2, second.y3, second.y4);
}

bool cubicOutside(const FlatCubic& c, const QRectF& area)
{
    // A cubic stays within the hull of its four points, so all of them beyond one edge proves it
    // unseen. A curve passing a corner may still count as inside, which only costs work. Pen width
    // is not considered; the area has to include it.
    return (c.x1 < area.left() && c.x2 < area.left() && c.x3 < area.left() && c.x4 < area.left())
        || (c.x1 > area.right() && c.x2 > area.right() && c.x3 > area.right() && c.x4 > area.right())
        || (c.y1 < area.top() && c.y2 < area.top() && c.y3 < area.top() && c.y4 < area.top())
        || (c.y1 > area.bottom() && c.y2 > area.bottom() && c.y3 > area.bottom() && c.y4 > area.bottom());
}

// Appends the flattened curve to `current` (which ends at its start); a piece
// outside `area` closes `current` into `out` and starts it again at the
// piece's end. Same tolerance and depth as QPainterPath's flattening.
void addVisibleCubic(const FlatCubic& curve, const QRectF& area, QPolygonF& current, QList<QPolygonF>& out)
{
    constexpr double threshold = 0.5;
    // Ten entries suffice: each split lowers the level by one and raises the stack by one, so
    // entry 9 has level 0 and is not split.
    FlatCubic stack[10];
    int levels[10];
    stack[0] = curve;
    levels[0] = 9;
    int top = 0;
    while (top >= 0) {
        FlatCubic& b = stack[top];
        if (cubicOutside(b, area)) {
            if (current.size() > 1)
                out += current;
            current.clear();
            // Restarting at the end point lets the next visible piece or line join correctly.
            // Successive outside pieces just replace this point, and a lone point is never output.
            current += QPointF(b.x4, b.y4);
            --top;
            continue;
        }
        const double y4y1 = b.y4 - b.y1;
        const double x4x1 = b.x4 - b.x1;
        double l = std::abs(x4x1) + std::abs(y4y1);
        double d;
        if (l > 1.) {
            // Sums both control points' distances from the chord, times its length. For a chord
            // from (0,0) to (10,0) with control points 0.2 off it, d is 4, below 0.5 * 10, so one
            // line does; at 0.3 off, d is 6 and it splits.
            d = std::abs((x4x1) * (b.y1 - b.y2) - (y4y1) * (b.x1 - b.x2))
                + std::abs((x4x1) * (b.y1 - b.y3) - (y4y1) * (b.x1 - b.x3));
        } else {
            // On a very short chord, as in a loop, the products above vanish and would call any
            // curve flat, so the control points' distance from the start is used.
            d = std::abs(b.x1 - b.x2) + std::abs(b.y1 - b.y2) + std::abs(b.x1 - b.x3) + std::abs(b.y1 - b.y3);
            l = 1.;
        }
        if (d < threshold * l || levels[top] == 0) {
            current += QPointF(b.x4, b.y4);
            --top;
        } else {
            const FlatCubic whole = b;
            // The first half goes on top and is handled first, which keeps the points in curve
            // order.
            splitCubic(whole, stack[top + 1], stack[top]);
            levels[top + 1] = --levels[top];
            ++top;
        }
    }
}

} // namespace

QList<QPolygonF> visibleSubpathPolygons(const QPainterPath& path, const QTransform& toDevice, const QRectF& deviceArea)
{
    // Mapping the control points alone gives the mapped curve only for affine transforms.
    if (toDevice.type() >= QTransform::TxProject)
        return path.toSubpathPolygons(toDevice);
    QList<QPolygonF> out;
    QPolygonF current;
    const int n = path.elementCount();
    for (int i = 0; i < n; ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        switch (e.type) {
        case QPainterPath::MoveToElement:
            if (current.size() > 1)
                out += current;
            current.clear();
            current += toDevice.map(QPointF(e.x, e.y));
            break;
        case QPainterPath::LineToElement:
            current += toDevice.map(QPointF(e.x, e.y));
            break;
        case QPainterPath::CurveToElement: {
            // A curve needs a start point before it and two data elements after it; otherwise what
            // was collected is dropped and the whole path converted.
            if (i + 2 >= n || i == 0)
                return path.toSubpathPolygons(toDevice);
            const QPainterPath::Element s = path.elementAt(i - 1);
            const QPainterPath::Element c2 = path.elementAt(i + 1);
            const QPainterPath::Element end = path.elementAt(i + 2);
            const QPointF p1 = toDevice.map(QPointF(s.x, s.y)), p2 = toDevice.map(QPointF(e.x, e.y));
            const QPointF p3 = toDevice.map(QPointF(c2.x, c2.y)), p4 = toDevice.map(QPointF(end.x, end.y));
            addVisibleCubic({p1.x(), p1.y(), p2.x(), p2.y(), p3.x(), p3.y(), p4.x(), p4.y()}, deviceArea, current,
                            out);
            // Passes over the two data elements just read; the loop's own step moves on from the
            // curve element.
            i += 2;
            break;
        }
        case QPainterPath::CurveToDataElement:
            break;
        }
    }
    // No move follows the last subpath, so it is closed here.
    if (current.size() > 1)
        out += current;
    return out;
}

} // namespace PathFlattening
