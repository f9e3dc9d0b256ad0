/*
 * Holds the look of a line as plain values: a paint, measures, cap and dash codes, and a head for
 * either end. The colour lives in the paint, so the colour accessors go through its first stop.
 */
#pragma once
#include "JXPaint.h"
#include <QPointF>

class QPainter;

class JXArrowHead
{
public:
    qint16 type = 0;     // 0 none, 1-49
    double size = 6.0;   // points
    // Must restate the defaults of the two fields above, or a cleared head would differ from a new
    // one in operator==.
    void clear() { type = 0; size = 6.0; }
    static int sizeIndex(double size);
    bool operator==(const JXArrowHead& o) const { return type == o.type && size == o.size; }
};

class JXLineFormat
{
public:
    JXPaint paint;
    float width = 1.f;         // page pixels
    float cornerRadius = 0.f;  // page pixels
    // toPen casts this straight to the Qt enum, so it has to hold one of the three Qt values.
    int cap = 0;               // Qt::PenCapStyle: 0 flat, 16 square, 32 round
    int dash = 0;              // 0 default solid, 1-10
    JXArrowHead beginArrow;
    JXArrowHead endArrow;

    JXPaint& getPaint() { return paint; }
    const JXPaint& getPaint() const { return paint; }
    JXColor getColor() const { return paint.getSolidColor(); }
    // Makes the paint solid, so a gradient's other stops are dropped.
    void setColor(const JXColor& c) { paint.setSolidColor(c); }
    QPen toPen(double scale = 1.0) const;
    void drawLine(QPainter& p, const QPointF& p1, const QPointF& p2, const QRectF& bounds,
                  double scale = 1.0, const QTransform* t = nullptr) const;
    bool isSameInTheme(const JXLineFormat& o) const;
    void assign(const JXLineFormat& o) { *this = o; }
    bool operator==(const JXLineFormat& o) const;
    bool operator!=(const JXLineFormat& o) const { return !(*this == o); }
};
