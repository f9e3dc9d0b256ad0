#pragma once
#include <QList>
#include <QPainterPath>
#include <QRectF>

// A closed vector path: rectangles (optionally with round corners), free outlines,
// less the paths subtracted from it.
class JXPath
{
public:
    JXPath() = default;

    void addRect(const QRectF& rect);
    void addEllipse(const QRectF& rect);
    void addPolygon(const QPolygonF& polygon);
    // Free outline (sectors, bubbles); closed when converted.
    void addPath(const QPainterPath& path);
    void setCornerRound(double radius);
    double cornerRound() const { return m_radius; }
    void subtract(const JXPath& other);
    void clear();
    void translate(const QPointF& offset);

    bool isEmpty() const;
    bool contains(const QPointF& point) const;
    QPainterPath toPainterPath() const;
    QRectF boundingRect() const;

private:
    QList<QRectF> m_rects;
    QPainterPath m_free;
    QList<QPainterPath> m_subtracted;
    double m_radius = 0.0;
    mutable QPainterPath m_cache;
    mutable bool m_dirty = true;
};
