// Presentation pens: laser pointer, colour pencil, rectangle, ellipse and
// arrow pens, and the eraser. Strokes take the configured pen colour.
#include "JXTool.h"
#include "JXTrace.h"

#include "JXConfig.h"
#include "JXDocument.h"
#include "JXPage.h"
#include "JXView.h"

#include <QHash>
#include <QLineF>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <cmath>

namespace {

// Strokes per page, created on first use. The key is a plain pointer, so the entry has to go when
// its page is destroyed; otherwise a new page at the same address would inherit old strokes.
QHash<const JXPage*, QVector<JXTraceStroke>>& store()
{
    static QHash<const JXPage*, QVector<JXTraceStroke>> s;
    return s;
}

constexpr double kLaserRadius = 7;

bool isPenMode(int mode)
{
    return mode == JXTool::ModeLaser || mode == JXTool::ModePencil || mode == JXTool::ModeRectPen
        || mode == JXTool::ModeEllipsePen || mode == JXTool::ModeArrowPen || mode == JXTool::ModeEraser;
}

// Falls back to red when there is no configuration or its colour value is not valid.
QColor penColor()
{
    QColor c;
    if (JXDocument::s_config)
        c = QColor(JXDocument::s_config->penColor);
    return c.isValid() ? c : QColor(255, 0, 0);
}

// Builds the geometry shared by drawing, hit testing and bounds. The shape pens use only the first
// and last point, and normalized() lets a rectangle or ellipse be dragged in any direction. No
// points give an empty path.
QPainterPath strokePath(const JXTraceStroke& s)
{
    QPainterPath path;
    if (s.points.isEmpty())
        return path;
    const QPointF a = s.points.first(), b = s.points.last();
    switch (s.mode) {
    case JXTool::ModeRectPen:
        path.addRect(QRectF(a, b).normalized());
        break;
    case JXTool::ModeEllipsePen:
        path.addEllipse(QRectF(a, b).normalized());
        break;
    case JXTool::ModeArrowPen: {
        path.moveTo(a);
        path.lineTo(b);
        // Runs from the tip back to the start, so that both head lines begin at the tip when their
        // length and angle are changed. Each is turned 25 degrees off the shaft; at width 2.5 the
        // head is max(10, 2.5 * 4) = 10 long. An arrow of length 1 or less gets no head.
        const QLineF line(b, a);
        if (line.length() > 1) {
            const double head = std::max(10.0, s.width * 4);
            QLineF l1 = line, l2 = line;
            l1.setLength(head);
            l2.setLength(head);
            l1.setAngle(line.angle() + 25);
            l2.setAngle(line.angle() - 25);
            path.moveTo(l1.p2());
            path.lineTo(b);
            path.lineTo(l2.p2());
        }
        break;
    }
    default:
        path.moveTo(a);
        for (int i = 1; i < s.points.size(); ++i)
            path.lineTo(s.points[i]);
        break;
    }
    return path;
}

} // namespace

// ---- strokes ----------------------------------------------------------------------

QRectF JXTraceStroke::bounds() const
{
    // The margin covers the pen width plus one unit, and for arrows the head length too: a pencil
    // of width 3 gets 4, an arrow of width 2.5 gets 2.5 + 10 + 1 = 13.5.
    const double m = width + (mode == JXTool::ModeArrowPen ? std::max(10.0, width * 4) : 0) + 1;
    return strokePath(*this).boundingRect().adjusted(-m, -m, m, m);
}

// Widens the outline by the tolerance on both sides. With width 3 and tolerance 4 the stroker is
// 11 wide, so points within 5.5 of the line count. A point well inside a large rectangle or
// ellipse does not, because only the outline is tested.
bool JXTraceStroke::hit(QPointF pt, double tolerance) const
{
    QPainterPathStroker stroker;
    stroker.setWidth(width + 2 * tolerance);
    return stroker.createStroke(strokePath(*this)).contains(pt);
}

void JXTraceStroke::draw(QPainter* p) const
{
    QPen pen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p->setPen(pen);
    p->setBrush(Qt::NoBrush);
    p->drawPath(strokePath(*this));
}

// Returns a copy, and an empty list for a page without strokes, without creating an entry for it.
QVector<JXTraceStroke> JXTrace::strokes(const JXPage* page)
{
    return store().value(page);
}

void JXTrace::add(JXPage* page, const JXTraceStroke& stroke)
{
    if (!page)
        return;
    auto& s = store();
    // A missing entry means the page has no cleanup connection yet. Lookups elsewhere must
    // therefore not create entries, or the connection would never be made.
    if (!s.contains(page))
        QObject::connect(page, &QObject::destroyed, [page]() { store().remove(page); });
    s[page].append(stroke);
}

// Removes whole strokes, not the parts under the point, and returns their joint bounds, which stay
// empty when nothing was hit.
QRectF JXTrace::eraseAt(JXPage* page, QPointF pt, double tolerance)
{
    QRectF area;
    auto it = store().find(page);
    if (it == store().end())
        return area;
    QVector<JXTraceStroke>& list = it.value();
    // Goes backwards so that removing a stroke does not shift the ones still to be checked.
    for (int i = list.size() - 1; i >= 0; --i)
        if (list[i].hit(pt, tolerance)) {
            area |= list[i].bounds();
            list.remove(i);
        }
    return area;
}

QRectF JXTrace::clear(JXPage* page)
{
    QRectF area;
    auto it = store().find(page);
    if (it == store().end())
        return area;
    for (const JXTraceStroke& s : it.value())
        area |= s.bounds();
    // Empties the list but keeps the entry, so that add does not connect the same page a second
    // time.
    it.value().clear();
    return area;
}

// ---- tool ----------------------------------------------------------------------

void JXTool::clearBrainstormingTrace(JXPage* page)
{
    // The stroke being drawn is dropped too. Only a page that is on view needs a repaint.
    const QRectF area = JXTrace::clear(page);
    m_tracePoints.clear();
    if (m_view && page == m_view->page() && !area.isEmpty())
        m_view->viewUpdateTool(area);
}

bool JXTool::traceMousePress(QPointF pt)
{
    if (!isPenMode(m_mode) || !m_view || !m_view->page())
        return false;
    m_leftDown = true;
    m_pressPt = m_lastPt = pt;
    m_traceState |= 1;
    if (m_mode == ModeEraser) {
        const QRectF area = JXTrace::eraseAt(m_view->page(), pt, 4);
        if (!area.isEmpty())
            m_view->viewUpdateTool(area);
    } else if (m_mode != ModeLaser) {
        // The first point marks a stroke as running; move and release do nothing for the drawing
        // pens while the list is empty.
        m_tracePoints = {pt};
    }
    return true;
}

bool JXTool::traceMouseMove(QPointF pt)
{
    if (!isPenMode(m_mode) || !m_view || !m_view->page())
        return false;
    const QPointF last = m_lastPt;
    m_lastPt = pt;
    if (m_mode == ModeLaser) {
        // Repaints the laser spot at its old and new place, 2 units wider than its radius to cover
        // soft edges. The laser follows the pointer without a button held.
        const QPointF r(kLaserRadius + 2, kLaserRadius + 2);
        m_view->viewUpdateTool(QRectF(last - r, last + r) | QRectF(pt - r, pt + r));
    } else if (m_leftDown && m_mode == ModeEraser) {
        const QRectF area = JXTrace::eraseAt(m_view->page(), pt, 4);
        if (!area.isEmpty())
            m_view->viewUpdateTool(area);
    } else if (m_leftDown && !m_tracePoints.isEmpty()) {
        // A temporary stroke used just for its bounds. Width 3 is enough for all pens, as they
        // draw with 3 or 2.5.
        JXTraceStroke s;
        s.mode = m_mode;
        s.width = 3;
        s.points = m_tracePoints;
        const QRectF before = s.bounds();
        if (m_mode == ModePencil) {
            // Pencil points less than 1 unit from the last one are skipped, which keeps the path
            // short.
            if (QLineF(m_tracePoints.last(), pt).length() >= 1)
                m_tracePoints.append(pt);
        } else {
            // Shape pens keep just the press point and the current point, so each move replaces
            // the shape.
            m_tracePoints = {m_pressPt, pt};
        }
        s.points = m_tracePoints;
        m_view->viewUpdateTool(before | s.bounds());
    }
    return true;
}

bool JXTool::traceMouseRelease(QPointF pt)
{
    if (!isPenMode(m_mode) || !m_view || !m_view->page())
        return false;
    m_lastPt = pt;
    if (m_leftDown && !m_tracePoints.isEmpty() && m_mode != ModeEraser && m_mode != ModeLaser) {
        if (m_mode == ModePencil) {
            if (m_tracePoints.last() != pt)
                m_tracePoints.append(pt);
        } else {
            m_tracePoints = {m_pressPt, pt};
        }
        JXTraceStroke s;
        s.mode = m_mode;
        s.color = penColor();
        s.width = m_mode == ModePencil ? 3 : 2.5;
        s.points = m_tracePoints;
        // a click without a drag leaves no stroke
        if (QLineF(s.points.first(), pt).length() >= 2 || s.points.size() > 2) {
            // The number of points matters for the pencil: a loop that ends where it began is kept
            // if it has more than two points. Shapes have exactly two, so their ends must lie at
            // least 2 apart.
            JXTrace::add(m_view->page(), s);
            m_view->viewUpdateTool(s.bounds());
        }
    }
    m_tracePoints.clear();
    m_leftDown = false;
    return true;
}

void JXTool::drawTraces(QPainter* p) const
{
    JXPage* page = m_view ? m_view->page() : nullptr;
    // The pens draw over a presentation: the map itself shows none of it,
    // and the page keeps the traces for the next one.
    if (!page || !m_view->isViewFullScreen())
        return;
    p->save();
    p->setRenderHint(QPainter::Antialiasing, true);
    for (const JXTraceStroke& s : JXTrace::strokes(page))
        s.draw(p);
    // The unfinished stroke is drawn over the stored ones, with the same colour and width it gets
    // on release, so it does not change its look when stored.
    if (!m_tracePoints.isEmpty() && m_leftDown) {
        JXTraceStroke s;
        s.mode = m_mode;
        s.color = penColor();
        s.width = m_mode == ModePencil ? 3 : 2.5;
        s.points = m_tracePoints;
        s.draw(p);
    }
    if (m_mode == ModeLaser) {
        QRadialGradient g(m_lastPt, kLaserRadius);
        g.setColorAt(0, QColor(255, 40, 40, 230));
        g.setColorAt(0.6, QColor(255, 0, 0, 140));
        g.setColorAt(1, QColor(255, 0, 0, 0));
        p->setPen(Qt::NoPen);
        p->setBrush(g);
        p->drawEllipse(m_lastPt, kLaserRadius, kLaserRadius);
    }
    p->restore();
}
