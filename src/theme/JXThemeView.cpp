/*
 * Draws one map page, scaled to fit the viewport, and lets the user pick shapes on it with the
 * mouse. Fitting builds a transform from page to viewport coordinates; painting applies it, and
 * hit testing uses its inverse, so both agree on where a shape lies. Mouse handlers change the
 * selection or the hover rectangle and request a repaint, and the paint handler draws both over
 * the map. The page must be set before anything but a white background appears.
 */
#include "JXThemeView.h"

#include "ColorUtil.h"
#include "JXMMShape.h"
#include "JXPage.h"
#include "JXShape.h"
#include "MapPainter.h"
#include "UnitUtil.h"

#include <QMouseEvent>
#include <QPainter>

JXThemeView::JXThemeView(QGraphicsScene* scene, QWidget* parent) : QGraphicsView(scene, parent)
{
    // Without tracking, move events arrive only while a button is held, and hovering would mark
    // nothing.
    setMouseTracking(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
}

// Centres the page's visible shapes in the viewport. With refit false the current zoom is kept and
// only the bounds and centring are renewed.
void JXThemeView::fitPage(bool refit)
{
    if (!m_page)
        return;
    MapPainter::ensureLaidOut(m_page);
    QRectF content;
    for (JXObject* o : m_page->shapes())
        if (JXShape* s = o->objToShape(); s && !s->isHidden())
            content |= s->rect();
    // With no visible shapes the null rectangle becomes 40 by 40 here and 200 by 200 below, so the
    // divisions for the zoom never meet zero.
    content.adjust(-20, -20, 20, 20);
    // Small maps keep a sensible size instead of filling the view.
    if (content.width() < 200)
        content.adjust(-(200 - content.width()) / 2, 0, (200 - content.width()) / 2, 0);
    if (content.height() < 200)
        content.adjust(0, -(200 - content.height()) / 2, 0, (200 - content.height()) / 2);
    m_pageRect = content;
    const QSizeF area = viewport()->size();
    if (refit && area.width() > 0 && area.height() > 0)
        m_zoom = qBound(0.1, qMin(area.width() / content.width(), area.height() / content.height()), 10.0);
    m_transform = QTransform();
    // Calls apply to a point in reverse order: the content centre moves to the origin, is scaled,
    // then lands mid-viewport.
    m_transform.translate(area.width() / 2, area.height() / 2);
    m_transform.scale(m_zoom, m_zoom);
    m_transform.translate(-content.center().x(), -content.center().y());
    viewport()->update();
}

// Replaces the selection without emitting selectShape, unlike a click.
void JXThemeView::setSelection(const QVector<JXShape*>& shapes)
{
    m_selection = shapes;
    viewport()->update();
}

// Returns a topic as soon as one contains the point; any other shape is only remembered, the first
// one found winning if no topic does.
JXShape* JXThemeView::shapeAt(const QPoint& viewPoint) const
{
    if (!m_page)
        return nullptr;
    const QPointF pt = m_transform.inverted().map(QPointF(viewPoint));
    JXShape* other = nullptr;
    for (JXOpeObject* o : m_page->getObjectsAt(pt, 3)) {
        JXShape* s = o->objToShape();
        if (!s || s->type() == JXKind::Trace || s->type() == JXKind::MMConnector)
            continue;
        if (JXMMShape* t = s->objToMMShape()) {
            if (t->rect().adjusted(-1, -1, 1, 1).contains(pt))
                return t;
            continue;
        }
        if (s->type() == JXKind::Boundary) {
            // a boundary is picked on its frame; its inside belongs to its topics
            const QRectF r = s->rect();
            if (r.adjusted(6, 6, -6, -6).contains(pt))
                continue;
        }
        if (!other)
            other = s;
    }
    return other;
}

void JXThemeView::paintEvent(QPaintEvent*)
{
    QPainter p(viewport());
    p.fillRect(viewport()->rect(), Qt::white);
    if (!m_page)
        return;
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setTransform(m_transform);
    const QRectF visible = m_transform.inverted().mapRect(QRectF(viewport()->rect()));
    MapPainter::draw(&p, m_page, visible, 0, nullptr);
    // Dividing by the zoom keeps outlines 2 pixels wide: at zoom 0.5 the pen is 4 page units.
    const double w = 2 / qMax(0.1, m_zoom);
    if (!m_hoverRect.isEmpty()) {
        p.setPen(QPen(ColorUtil::s_hoverMMShape, w));
        p.setBrush(Qt::NoBrush);
        p.drawRect(m_hoverRect);
    }
    p.setBrush(Qt::NoBrush);
    for (JXShape* s : m_selection)
        if (m_page->isInPage(s)) {
            p.setPen(QPen(s == m_selection.last() ? ColorUtil::s_selectMMRefShape : ColorUtil::s_selectMMShape, w));
            p.drawRect(s->rect().adjusted(-3, -3, 3, 3));
        }
}

void JXThemeView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_pressed = true;
    m_moved = false;
    m_pressX = event->pos().x();
    m_pressY = event->pos().y();
}

void JXThemeView::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_pressed || event->button() != Qt::LeftButton)
        return;
    // The distance is the sum of both axes: at a scale of 1, 3 right and 2 down gives 5, a drag.
    // m_moved also catches a drag that returned to its start.
    m_pressed = false;
    // A drag picks nothing.
    const bool moved = m_moved
                       || qAbs(event->pos().x() - m_pressX) + qAbs(event->pos().y() - m_pressY)
                              > 4 * UnitUtil::dpiScale();
    m_moved = false;
    if (moved)
        return;
    JXShape* s = shapeAt(event->pos());
    if (event->modifiers() & Qt::ControlModifier) {
        // Ctrl adds or takes away; the last one added is the reference object.
        if (s && !m_selection.removeOne(s))
            m_selection.append(s);
    } else {
        m_selection.clear();
        if (s)
            m_selection.append(s);
    }
    viewport()->update();
    emit selectShape(currentShape());
}

void JXThemeView::mouseMoveEvent(QMouseEvent* event)
{
    if (m_pressed && (event->buttons() & Qt::LeftButton)
        && qAbs(event->pos().x() - m_pressX) + qAbs(event->pos().y() - m_pressY) > 4 * UnitUtil::dpiScale())
        m_moved = true;
    // A boundary's area marks the topic under the mouse, never the boundary;
    // a picked object is not marked again.
    JXShape* s = m_pressed ? nullptr : shapeAt(event->pos());
    if (s && (s->type() == JXKind::Boundary || m_selection.contains(s)))
        s = nullptr;
    const QRectF r = s ? s->rect().adjusted(-2, -2, 2, 2) : QRectF();
    // Repaints only when the mark changes, not on each mouse move.
    if (r != m_hoverRect) {
        m_hoverRect = r;
        viewport()->update();
    }
}

void JXThemeView::leaveEvent(QEvent* event)
{
    m_hoverRect = QRectF();
    viewport()->update();
    QGraphicsView::leaveEvent(event);
}

void JXThemeView::resizeEvent(QResizeEvent* event)
{
    QGraphicsView::resizeEvent(event);
    fitPage(true);
}

void JXThemeView::showEvent(QShowEvent* event)
{
    QGraphicsView::showEvent(event);
    fitPage(true);
}
