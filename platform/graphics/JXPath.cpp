/*
 * Gathers rectangles, free outlines and cut-outs, and turns them into one QPainterPath on demand.
 * Each change sets m_dirty; toPainterPath rebuilds m_cache when that flag is set, and isEmpty,
 * contains and boundingRect all go through it. A new method that changes the parts has to set the
 * flag too, or readers get the old path.
 */
#include "JXPath.h"

void JXPath::addRect(const QRectF& rect)
{
    m_rects.append(rect.normalized());
    m_dirty = true;
}

void JXPath::addEllipse(const QRectF& rect)
{
    m_free.addEllipse(rect.normalized());
    m_dirty = true;
}

void JXPath::addPolygon(const QPolygonF& polygon)
{
    m_free.addPolygon(polygon);
    m_free.closeSubpath();
    m_dirty = true;
}

void JXPath::addPath(const QPainterPath& path)
{
    m_free.addPath(path);
    m_dirty = true;
}

// Applies to the rectangles alone, including those added earlier. A radius of 8 on a 10 x 40
// rectangle is drawn as 5.
void JXPath::setCornerRound(double radius)
{
    m_radius = qMax(0.0, radius);
    m_dirty = true;
}

// Stores the shape that other has now; later changes to other do not show here. The cut is made on
// conversion, so it also affects parts added afterwards.
void JXPath::subtract(const JXPath& other)
{
    if (other.isEmpty())
        return;
    m_subtracted.append(other.toPainterPath());
    m_dirty = true;
}

void JXPath::clear()
{
    m_rects.clear();
    m_free = QPainterPath();
    m_subtracted.clear();
    m_radius = 0.0;
    m_dirty = true;
}

void JXPath::translate(const QPointF& offset)
{
    for (QRectF& r : m_rects)
        r.translate(offset);
    m_free.translate(offset);
    for (QPainterPath& p : m_subtracted)
        p.translate(offset);
    m_dirty = true;
}

bool JXPath::isEmpty() const { return toPainterPath().isEmpty(); }

bool JXPath::contains(const QPointF& point) const { return toPainterPath().contains(point); }

QPainterPath JXPath::toPainterPath() const
{
    if (!m_dirty)
        return m_cache;
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    for (const QRectF& r : m_rects) {
        // The radius never exceeds half the shorter side.
        const double radius = qMin(m_radius, qMin(r.width(), r.height()) / 2.0);
        if (radius > 0)
            path.addRoundedRect(r, radius, radius);
        else
            path.addRect(r);
    }
    if (!m_free.isEmpty()) {
        QPainterPath free = m_free;
        free.closeSubpath();
        path.addPath(free);
    }
    if (!m_subtracted.isEmpty()) {
        // Several parts are merged into one outline before the cuts are made.
        if (m_rects.size() + (m_free.isEmpty() ? 0 : 1) > 1)
            path = path.simplified();
        for (const QPainterPath& cut : m_subtracted)
            path = path.subtracted(cut);
        // Boolean results may keep zero-area slivers along shared edges.
        path = path.simplified();
    }
    m_cache = path;
    m_dirty = false;
    return m_cache;
}

QRectF JXPath::boundingRect() const { return toPainterPath().boundingRect(); }
