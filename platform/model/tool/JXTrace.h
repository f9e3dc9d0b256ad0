#pragma once
// Presentation traces: what the pens draw over a page while presenting.
// They belong to the page while it lives but are not part of the map: not
// selectable, not saved, copied or undone.
#include <QColor>
#include <QPointF>
#include <QRectF>
#include <QVector>

class JXPage;
class QPainter;

struct JXTraceStroke
{
    int mode = 6;             // tool mode that drew it: 6 pencil, 8 rectangle, 9 ellipse, 10 arrow
    QColor color;
    double width = 3;
    QVector<QPointF> points;  // pencil: the path; shapes: the two corners / ends
    QRectF bounds() const;
    bool hit(QPointF pt, double tolerance) const;
    void draw(QPainter* p) const;
};

namespace JXTrace {
QVector<JXTraceStroke> strokes(const JXPage* page);
void add(JXPage* page, const JXTraceStroke& stroke);
// Removes the strokes under pt; returns the area they covered.
QRectF eraseAt(JXPage* page, QPointF pt, double tolerance);
// Removes every stroke of the page; returns the area they covered.
QRectF clear(JXPage* page);
} // namespace JXTrace
