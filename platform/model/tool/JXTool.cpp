/*
 * Holds the behaviour tools share: mode and operation state, hit testing, resets and zooming about
 * the pointer. A hit test lays out the page, takes candidates from the page engine's grid and
 * narrows them by kind. The resets build on each other through virtual calls, so a subclass's
 * overrides run too. The hovered and hot objects are plain pointers that have to be cleared before
 * the page objects behind them go away.
 */
#include "JXTool.h"

#include "JXDocument.h"
#include "JXFloat.h"
#include "JXImage.h"
#include "JXMMShape.h"
#include "JXMark.h"
#include "JXMultiSel.h"
#include "JXPage.h"
#include "JXView.h"
#include "MapPainter.h"
#include "PageEngine.h"

#include <QPainter>

QVector<QString> JXTool::s_localString;
QColor JXTool::s_textEditBkColor;

QString JXTool::localString(int i, const char* fallback)
{
    // value() yields an empty string for an index outside the table, so an unfilled or short table
    // leads to the fallback, not to a crash.
    const QString s = s_localString.value(i);
    return s.isEmpty() ? QString::fromUtf8(fallback) : s;
}

JXTool::JXTool(JXView* view) : m_view(view) {}

JXTool::~JXTool() = default;

bool JXTool::isToolOperating() const
{
    // A bare press does not count, since it may still end as a click; an operation starts once the
    // kind moves on from OpePress.
    return m_opeKind != OpeNone && m_opeKind != OpePress;
}

void JXTool::setMode(int mode)
{
    // Switching mode abandons the running operation, but the hovered object, the band and the
    // button flags stay as they are.
    m_mode = mode;
    m_secondary = 0;
    m_opeKind = OpeNone;
    m_mouseState = MouseIdle;
    if (m_view)
        m_view->raiseEvent(JXViewEvent::MiniToolbarRefresh);
}

void JXTool::clearRightMouseStatus()
{
    m_rightDown = false;
}

void JXTool::selectObject(JXOpeObject* obj, bool notify)
{
    if (m_view)
        m_view->selectObject(obj, notify);
}

JXOpeObject* JXTool::getTopObjectAt(QPointF pt, bool deep)
{
    JXPage* page = m_view ? m_view->page() : nullptr;
    if (!page)
        return nullptr;
    // Layout has to come before the grid lookup, or the rectangles tested below could be out of
    // date.
    MapPainter::ensureLaidOut(page);
    PageEngine* e = PageEngine::of(page);
    const std::vector<void*> hits = e->grid.at(pt, 3);
    for (void* h : hits) {
        auto* o = static_cast<JXOpeObject*>(h);
        // The preview follows the pointer and would otherwise hide the object beneath it.
        if (o->opeFlags() & JXOpeObject::DragPreview)
            continue;
        if (JXMMShape* t = o->objToMMShape()) {
            if (!t->rect().adjusted(-1, -1, 1, 1).contains(pt))
                continue;
            // Marks are tried before pictures, so a point inside both returns the mark; without
            // deep the topic itself is returned.
            if (deep) {
                const TopicParts parts = topicParts(t);
                for (const auto& m : parts.marks)
                    if (m.second.contains(pt))
                        return m.first;
                for (const auto& pic : parts.pictures)
                    if (pic.second.contains(pt))
                        return pic.first;
            }
            return t;
        }
        if (o->type() == JXKind::Relationship) {
            // relationships: near the curve only
            const QRectF r = o->rect();
            if (r.contains(pt))
                return o;
            continue;
        }
        if (o->type() == JXKind::Boundary) {
            // boundaries: on the frame (the inside belongs to the topics)
            const QRectF r = o->rect();
            // With a left edge at x = 0, and y well inside, x from -3 to just under 6 hits the
            // frame; x = 20 lies in the inner rectangle and the search goes on to the next
            // candidate.
            const QRectF inner = r.adjusted(6, 6, -6, -6);
            if (r.adjusted(-3, -3, 3, 3).contains(pt) && !inner.contains(pt))
                return o;
            continue;
        }
        if (o->rect().adjusted(-2, -2, 2, 2).contains(pt))
            return o;
    }
    return nullptr;
}

void JXTool::pickClickedStaticBtn()
{
    // The information icon under the right-click: its menu acts on it; the
    // task icon opens the task menu of the topic's mark menu instead.
    if (!m_view || !m_view->page())
        return;
    int code = 0;
    JXMMShape* topic = JXFloat::infoIconAt(m_view->page(), m_lastPt, &code);
    // Works from m_lastPt, so the last point must be current; icons of topics other than the
    // active one are ignored.
    if (!topic || topic != m_view->activeMMShape())
        return;
    // 804 also lies in the 800 to 805 range below, so it must be handled first to keep it from
    // being recorded as a clicked button.
    if (code == 804) {
        topic->m_taskMenu = topic->hasTask();
        return;
    }
    if ((code >= 800 && code <= 805) || code == 6000) {
        m_view->m_clickedObject = topic;
        m_view->m_clickedCode = code;
        m_view->m_floatButtonCode = code;
        m_view->m_floatPressedObject = topic;
    }
}

void JXTool::prepareTextEdit(JXText* text)
{
    // Typing takes over: no hover highlight or pending press outlives it.
    if (!text)
        return;
    // Only a pending press is cancelled; an operation that has gone further keeps its kind.
    if (m_opeKind == OpePress)
        m_opeKind = OpeNone;
    m_hovered = nullptr;
    m_hot = nullptr;
}

QPointF JXTool::processCrossShape(JXTool*, QRectF)
{
    // Layout keeps topics apart; free objects are left where the user put them.
    return QPointF();
}

void JXTool::resetOperation()
{
    // Mode, button flags and hover survive; resetState clears those as well.
    m_opeKind = OpeNone;
    m_mouseState = MouseIdle;
    m_band = QRectF();
    m_isDraggingFlag = m_isResizingFlag = false;
}

void JXTool::resetState()
{
    resetOperation();
    m_mode = ModeSelect;
    m_secondary = 0;
    m_hovered = nullptr;
    m_hot = nullptr;
    m_leftDown = m_rightDown = m_middleDown = false;
    m_spacePressed = false;
    m_spaceCount = 0;
    m_spaceMoveMode = false;
    m_spaceMoveDistance = 0;
    m_isDrawingRelationFlag = false;
    m_traceState = 0;
}

void JXTool::dropTransientState()
{
    m_hovered = nullptr;
    m_hot = nullptr;
}

void JXTool::forgetObjects()
{
    // The base tool's page object pointers are the two cleared by this call; a subclass that holds
    // more must clear its own.
    dropTransientState();
}

void JXTool::clearActiveShape()
{
    m_hovered = nullptr;
    m_hot = nullptr;
}

void JXTool::updateScaleEdgeAreas(const QVector<QRectF>& areas)
{
    m_edgeAreas = areas;
}

void JXTool::updateToolOpeRect(bool)
{
    // A null band has zero width and height, so there is nothing to repaint.
    if (m_view && !m_band.isNull())
        m_view->viewUpdateTool(m_band);
}

void JXTool::drawOverlay(QPainter*) {}

void JXTool::wheelZoom(QPointF pt, int angleDelta)
{
    JXPage* page = m_view ? m_view->page() : nullptr;
    if (!page || angleDelta == 0)
        return;
    const double z0 = page->zoomFactor();
    int f = qRound(z0 * 100);
    // One common wheel notch of 120 gives 15 percentage points; the integer division turns deltas
    // under 8 into no change.
    const int g = angleDelta / 8;
    if ((f <= 10 && g < 0) || (f >= 400 && g > 0))
        return;
    int h = f + g;
    // Stops at 100% when a step would jump over it: 95 + 15 = 110 becomes 100. From exactly 100
    // neither test holds, so the next step moves on to 115.
    if ((f < 100 && h > 100) || (f > 100 && h < 100))
        h = 100;
    h = qBound(10, h, 400);
    // Keep pt where it is: centre moves towards pt by the zoom ratio.
    const QPointF c = m_view->scrollPreviewRate();
    const double z1 = h / 100.0;
    // With c = 200, pt = 100 and zoom going from 1 to 2, the new centre is 100 + 100 * 0.5 = 150:
    // the pointer was 100 * 1 from the centre and is now 50 * 2. The old centre is read before the
    // zoom and the scroll comes after it.
    const QPointF newCentre = pt + (c - pt) * (z0 / z1);
    m_view->zoom(z1, false);
    m_view->scrollToPt(newCentre, true);
}
