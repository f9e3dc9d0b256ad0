// The floating layer's share of mouse input: hovering a topic's note,
// comment, hyperlink, attachment or slide button opens its pop-up; a click
// on a list-menu entry reports that entry's float-button code to the view
// (like a release on a float button); pinned notes are pinned, closed, moved
// and resized; the "+" button adds a sub-topic.
#include "JXTool.h"

#include "JXDocument.h"
#include "JXFloat.h"
#include "JXMMShape.h"
#include "JXPage.h"
#include "JXView.h"

namespace {

JXFloat* layerOf(JXView* v)
{
    return v && v->page() && !v->isOutlineMode() ? v->m_float : nullptr;
}

// Pop-ups stay inside what the view shows.
void menuArea(JXView* v, QPointF* a, QPointF* b)
{
    QRectF r = v->m_coveredPageRect;
    if (!r.isValid() || r.isEmpty())
        r = QRectF(v->visiblePageRect(false));
    *a = r.topLeft();
    *b = r.bottomRight();
}

// Hits 6 and 8 are a topic's own task and topic-link buttons: their clicks
// go to the select tool like the topic's other buttons.
bool onPopup(int hit)
{
    return (hit >= 1 && hit < 1000 && hit != 6 && hit != 8) || hit >= 20000;
}

void markModified(JXView* v)
{
    if (JXDocument* d = v->document())
        d->setModified(true, false);
}

} // namespace

bool JXTool::floatMouseMove(QPointF pt)
{
    JXFloat* f = layerOf(m_view);
    if (!f)
        return false;
    if (m_leftDown) {
        if (m_floatPress >= 30000) {
            f->dragPinnedNote(m_floatPress, m_floatLast, pt, false);
            m_floatLast = pt;
            m_view->setToolCursor(m_floatPress >= 40000 ? 11 : 3);
            return true;
        }
        return m_floatPress >= 0;
    }
    if (isToolOperating())
        return false;
    const int before = f->hitCode;
    const bool menuEmpty = !f->floatingMenu.isOpen() || f->floatingMenu.codes.isEmpty();
    int hit = f->pickHoverHit(pt);
    QPointF a, b;
    menuArea(m_view, &a, &b);
    if (hit == -1) {
        f->updateFloatMenus(a, b);
        hit = f->pickHoverHit(pt);
    } else if (hit >= 1000 && hit < 20000 && (hit != before || menuEmpty)) {
        f->updateFloatMenus(a, b);
    }
    if (hit != before && (before >= 50 && before < 1000 || hit >= 50 && hit < 1000 || hit == 7 || before == 7))
        m_view->viewUpdateTool(f->popupsRect());
    if (!onPopup(hit))
        return false;
    m_hovered = nullptr;
    m_view->setToolCursor(hit >= 40000 ? 11 : hit >= 30000 ? 3 : 4);
    return true;
}

bool JXTool::floatMousePress(QPointF pt)
{
    m_floatPress = -1;
    JXFloat* f = layerOf(m_view);
    if (!f)
        return false;
    const int hit = f->pickHoverHit(pt);
    // the note button itself opens the note editor (float-button code 801);
    // only the pop-up's own pin button pins
    if (hit == 2 && !f->hoverNote.rect.contains(pt)) {
        f->clearFloatingMenus();
        return false;
    }
    if (!onPopup(hit)) {
        // a press elsewhere closes the pop-ups that are not pinned
        if (hit < 1000 && (f->floatingMenu.isOpen() || f->hoverNote.isOpen() || f->commentPopup.isOpen()))
            f->clearFloatingMenus();
        return false;
    }
    m_floatPress = hit;
    m_floatLast = pt;
    if (hit >= 30000)
        m_view->setToolCursor(hit >= 40000 ? 11 : 3);
    return true;
}

bool JXTool::floatMouseRelease(QPointF pt)
{
    const int hit = m_floatPress;
    m_floatPress = -1;
    JXFloat* f = layerOf(m_view);
    if (hit < 0 || !f)
        return false;
    const QRectF before = f->popupsRect();
    bool changed = false;
    if (hit >= 50 && hit < 1000) {
        if (f->pickHoverHit(pt) == hit) {
            const int code = f->menuCommand(hit - 50);
            if (JXMMShape* t = f->floatingMenu.topic; code && t) {
                // the view acts on the active topic
                if (m_view->activeMMShape() != t)
                    m_view->selectObject(t, true);
                m_view->m_floatButtonCode = code;
                m_view->m_floatPressedObject = t;
            }
            f->clearFloatingMenus();
        }
    } else if (hit == 2) {
        changed = f->pinHoverNote();
    } else if (hit == 1) {
        f->hoverNote.clear();
    } else if (hit == 7) {
        if (JXMMShape* t = f->addSubTopicTarget()) {
            if (f->pickHoverHit(pt) == 7) {
                m_view->selectObject(t, false);
                m_view->insertSubTopic();
            }
        }
    } else if (hit >= 30000) {
        changed = f->dragPinnedNote(hit, m_floatLast, pt, true);
    } else if (hit >= 20000) {
        changed = f->closePinnedNote(hit - 20000);
    }
    f->hitCode = f->secondHitCode = -1;
    if (changed)
        markModified(m_view);
    m_view->viewUpdateTool(before | f->popupsRect());
    m_view->setToolCursor(1);
    return true;
}
