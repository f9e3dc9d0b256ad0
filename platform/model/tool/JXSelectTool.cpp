/*
 * Turns mouse and keyboard input on a mind map page into selecting, dragging, resizing, panning,
 * text editing and reordering. A press runs the hit tests in a fixed order and stores the outcome
 * in m_opeKind; moves act on that value, and the release commits it or finishOperation() cancels
 * it. During a drag, updateDrop() keeps the candidate place in m_drop, which drawOverlay() paints
 * and commitDrag() carries out. Edits made here open an undo step with preUndoAction(), register
 * the items they touch and end in the view's finishCommand(). Hit tests and arrow keys read the
 * page's PageEngine, so the page has to be laid out first.
 */
#include "JXSelectTool.h"
#include <QTextCursor>

#include "ActionManager.h"
#include "ColorUtil.h"
#include "ConnectorGeometry.h"
#include "JXConfig.h"
#include "JXDocument.h"
#include "JXImage.h"
#include "JXLayoutMindmap.h"
#include "JXMMShape.h"
#include "JXMark.h"
#include "JXMultiSel.h"
#include "JXPage.h"
#include "JXRelatConnector.h"
#include "JXText.h"
#include "JXView.h"
#include "JXFloat.h"
#include "MapPainter.h"
#include "MapSides.h"
#include "PageEngine.h"
#include "ThemeStyle.h"

#include <QPainter>
#include <QTextEdit>
#include <algorithm>
#include <cmath>

JXSelectTool::JXSelectTool(JXView* view) : JXTool(view) {}

JXPage* JXSelectTool::page() const
{
    return m_view ? m_view->page() : nullptr;
}

QVector<JXMMShape*> JXSelectTool::selectedTopics() const
{
    return m_view ? m_view->allMMShapesActive() : QVector<JXMMShape*>();
}

void JXSelectTool::selectAndNotify(JXOpeObject* obj)
{
    if (m_view)
        m_view->selectObject(obj, true);
}

// The grid supplies the candidates near the point and the rectangle test decides, so a point up to
// 6 units outside a topic's edge still hits it. Drag previews and the topics in exclude are passed
// over, and the first match in grid order wins.
JXMMShape* JXSelectTool::topicAt(QPointF pt, const QVector<JXMMShape*>& exclude) const
{
    JXPage* pg = page();
    if (!pg)
        return nullptr;
    PageEngine* e = PageEngine::of(pg);
    for (void* h : e->grid.at(pt, 6)) {
        auto* o = static_cast<JXOpeObject*>(h);
        JXMMShape* t = o->objToMMShape();
        if (!t || (o->opeFlags() & JXOpeObject::DragPreview) || exclude.contains(t))
            continue;
        if (t->rect().adjusted(-6, -6, 6, 6).contains(pt))
            return t;
    }
    return nullptr;
}

// Returns the code of the icon under the point, or 0 for none. The topic pointer is written only
// on a hit, so callers must look at the return value first.
int JXSelectTool::floatButtonAt(QPointF pt, JXMMShape** topic) const
{
    JXPage* pg = page();
    if (!pg)
        return 0;
    PageEngine* e = PageEngine::of(pg);
    for (void* h : e->grid.at(pt, 0)) {
        JXMMShape* t = static_cast<JXOpeObject*>(h)->objToMMShape();
        if (!t || !t->rect().contains(pt))
            continue;
        const TopicParts parts = topicParts(t);
        for (const auto& ic : parts.icons)
            if (ic.second.adjusted(-1, -1, 1, 1).contains(pt)) {
                *topic = t;
                return ic.first;
            }
        // The first topic that contains the point settles the answer, even when none of its icons
        // is hit; topics later in the grid's list are not asked.
        return 0;
    }
    return 0;
}

bool JXSelectTool::toggleAt(QPointF pt, JXMMShape** topic) const
{
    JXPage* pg = page();
    if (!pg)
        return false;
    PageEngine* e = PageEngine::of(pg);
    for (void* h : e->grid.at(pt, 10)) {
        JXMMShape* t = static_cast<JXOpeObject*>(h)->objToMMShape();
        // Only topics with sub topics have a toggle, and a point inside the topic's own rectangle
        // belongs to the topic, not to the toggle.
        if (!t || t->subShapeNum() == 0 || t->rect().contains(pt))
            continue;
        const QRectF r = t->rect();
        // These are the possible toggle centres: 9 units out from the middle of each side, plus
        // one below the left corner. For a right edge at 100 and a middle at y 50, the first is
        // (109, 50), so a press at (107, 50) is 2 away and within the limit of 8.
        const QPointF candidates[] = {QPointF(r.right() + 9, r.center().y()), QPointF(r.left() - 9, r.center().y()),
                                      QPointF(r.center().x(), r.bottom() + 9), QPointF(r.center().x(), r.top() - 9),
                                      QPointF(r.left() + 8, r.bottom() + 9)};
        for (const QPointF& c : candidates)
            if (QLineF(c, pt).length() <= 8) {
                *topic = t;
                return true;
            }
    }
    return false;
}

// Only the selected relationship can be hit, and only when both its ends exist. Returns 1 or 2 for
// the control point and -1 for neither; where both are in reach, the first wins.
int JXSelectTool::controlPointAt(QPointF pt, JXRelatConnector** rel) const
{
    if (!m_view || !m_view->selection())
        return -1;
    JXRelatConnector* r = m_view->selection()->objToRelatConnector();
    if (!r || !r->fromItem() || !r->toItem())
        return -1;
    QPointF c1, c2;
    // The path routine gives the points as placed on the page, also where control1 and control2
    // are null. Since rel is set before the distance tests, it can be non-null although the result
    // is -1.
    ConnectorGeometry::relationshipPath(r->fromItem()->rect(), r->toItem()->rect(), r->control1, r->control2, &c1, &c2);
    *rel = r;
    if (QLineF(c1, pt).length() <= 6)
        return 1;
    if (QLineF(c2, pt).length() <= 6)
        return 2;
    return -1;
}

bool JXSelectTool::resizeHandleAt(QPointF pt, JXMMShape** topic) const
{
    if (!m_view || !m_view->selection())
        return false;
    JXMMShape* t = m_view->selection()->objToMMShape();
    if (!t)
        return false;
    const QRectF r = t->rect();
    // The grip is a strip just right of the selected topic. With the right edge at 100 it spans x
    // 100.5 to 106.5, and it stops 2 units short of the top and bottom edges.
    if (std::abs(pt.x() - (r.right() + 3.5)) <= 3 && pt.y() > r.top() + 2 && pt.y() < r.bottom() - 2) {
        *topic = t;
        return true;
    }
    return false;
}

// ---------------------------------------------------------------------------
// Mouse

void JXSelectTool::mousePress(QPointF pt, unsigned mods)
{
    // The press data is cleared before any early return, so a release after a press that was taken
    // elsewhere finds no button, mark or object from an earlier click.
    m_leftDown = true;
    m_pressPt = m_lastPt = pt;
    m_pressObject = nullptr;
    m_pressButton = 0;
    m_pressButtonTopic = nullptr;
    m_pressOnMark = false;
    JXPage* pg = page();
    if (!pg || !m_view)
        return;
    // Layout must be current here, because the hit tests below compare the point with topic
    // rectangles and the grid.
    MapPainter::ensureLaidOut(pg);
    // >>> pens and floating layer take the press first
    if (traceMousePress(pt) || floatMousePress(pt))
        return;
    // <<<
    if (m_view->isEditting()) {
        // A press inside the item being edited stays with the editor. A press elsewhere ends the
        // editing and then goes on as an ordinary press, so one click both closes the editor and
        // selects the next object.
        JXText* text = m_view->m_editText;
        JXItem* owner = text ? text->owner() : nullptr;
        if (owner && owner->rect().contains(pt)) {
            m_mouseState = MouseEditing;
            m_opeKind = OpeEditing;
            return;
        }
        m_view->endEditing();
    }

    switch (m_mode) {
    case ModeRelationship: {
        JXMMShape* t = topicAt(pt, {});
        // Drawing a relationship takes two presses. The first on a topic stores it as the start
        // and sets m_secondary to 1; the second has to hit a different topic. A press on the start
        // topic or on empty space changes nothing, and the tool keeps waiting.
        if (m_secondary == 0) {
            if (t) {
                m_relStart = t;
                m_secondary = 1;
                m_isDrawingRelationFlag = true;
            }
        } else if (t && t != m_relStart) {
            m_view->insertRelationship(false, t);
        }
        return;
    }
    // The mode serves one press: a topic is inserted only where no object lies, and the select
    // tool comes back in either case.
    case ModeAddFloating:
        if (!getTopObjectAt(pt, false))
            m_view->insertFloatingAt(pt);
        m_view->setActiveTool(eSelect);
        return;
    case ModeFormatPainter: {
        JXOpeObject* target = getTopObjectAt(pt, false);
        JXOpeObject* source = m_view->m_formatPainterSource.get();
        // Source and target must both exist and differ, and both must be shapes. Otherwise nothing
        // is changed, yet the painter is still switched off below.
        if (target && source && target != source) {
            JXShape* dst = target->objToShape();
            JXShape* src = source->objToShape();
            if (dst && src) {
                // The undo step is opened and the target registered before the first setter runs,
                // so that the state from before the change is the one on record.
                ActionManager::preUndoAction(pg, JXUndoKind::FormatPainter);
                ActionManager::addChangedItem(dst, 0x2000 | 0x10 | 2);
                JXMMShape* t = dst->objToMMShape();
                if (JXMMShape* from = src->objToMMShape(); t && from) {
                    // The look the source shows, theme and own settings together,
                    // becomes the target's own.
                    const TopicStyle look = ThemeStyle::topicStyle(from);
                    JXShapeFormat format = t->shapeFormat();
                    format.fill = look.fill;
                    format.line = look.line;
                    format.shadow = look.shadow;
                    t->setShapeFormat(format);
                    // The bits mark fill, line, shadow, shape and text as the target's own
                    // settings. They are added to the bits already set, so other custom settings
                    // of the target stay marked.
                    t->setShapeStyle(look.shape);
                    t->setCustomFormatBits(t->customFormatBits() | JXShape::CustomFill | JXShape::CustomLine
                                           | JXShape::CustomShadow | JXShape::CustomShape | JXShape::CustomText);
                    JXTextFormat text = from->text()->textFormat();
                    text.charFormat.setFontFamily(look.font.family());
                    // A font whose size was set in pixels reports a point size of -1, so only a
                    // positive size is taken over.
                    if (look.font.pointSizeF() > 0)
                        text.charFormat.setFontPointSize(look.font.pointSizeF());
                    // Weight is reduced to two steps: what Qt counts as bold becomes Bold, and the
                    // rest becomes Normal.
                    text.charFormat.setFontWeight(look.font.bold() ? QFont::Bold : QFont::Normal);
                    text.charFormat.setFontItalic(look.font.italic());
                    text.charFormat.setFontUnderline(look.font.underline());
                    text.charFormat.setFontStrikeOut(look.font.strikeOut());
                    if (look.textColor.isValid()) {
                        text.textColor = JXColor(look.textColor);
                        text.charFormat.setForeground(QBrush(look.textColor));
                    }
                    t->text()->setTextFormat(text, JXTextFormat::AllChar);
                    // the branch line travels with the topic's look
                    if (look.branchColor.isValid())
                        t->setBranchColor(JXColor(look.branchColor));
                    t->setBranchWeight(look.branchWidth);
                    t->setBranchDash(look.branchDash);
                    t->setBranchArrow(look.branchArrow);
                    t->setBranchThickness(from->branchThickness());
                } else {
                    // When either side is not a topic, the source's stored settings are copied as
                    // they are, custom bits included, without working out a theme look first.
                    dst->setShapeFormat(src->shapeFormat());
                    dst->setCustomFormatBits(src->customFormatBits());
                    dst->setShapeStyle(src->shapeStyle());
                    if (dst->text() && src->text())
                        dst->text()->setTextFormat(src->text()->textFormat(), JXTextFormat::AllChar);
                }
                if (t)
                    t->calcLayout();
                m_view->finishCommand(JXViewEvent::FormatChanged, false);
            }
        }
        m_view->setActiveTool(eSelect);
        return;
    }
    default:
        break;
    }

    // Panning is tested after the modes above, which return on their own, so holding Space does
    // not pan while a relationship is being drawn or a format is being painted.
    if (m_spacePressed || m_middleDown) {
        m_opeKind = OpeSpacePan;
        m_panCentre = m_view->scrollPreviewRate();
        m_view->setToolCursor(3);
        return;
    }
    JXMMShape* t = nullptr;
    // Small targets are tested before whole objects, in the order icon, toggle, control point and
    // resize grip; otherwise an object under them would take the press. An icon is only remembered
    // here, and mouseRelease() checks that the pointer is still on it.
    if (const int code = floatButtonAt(pt, &t)) {
        m_pressButton = code;
        m_pressButtonTopic = t;
        m_mouseState = MouseOnObject;
        return;
    }
    // Unlike an icon, the toggle acts on the press itself, and no operation is left for the
    // release to finish.
    if (toggleAt(pt, &t)) {
        m_view->toggleCollapse(t);
        return;
    }
    JXRelatConnector* rel = nullptr;
    const int cp = controlPointAt(pt, &rel);
    if (cp > 0) {
        m_opeKind = OpeControlPoint;
        m_ctrlRel = rel;
        m_ctrlIndex = cp;
        m_ctrlStart = cp == 1 ? rel->control1 : rel->control2;
        // Two null controls stand for the automatic curve. The automatic points are computed so
        // that m_ctrlStart holds the one being grabbed, and the drag then starts from the curve on
        // screen instead of from zero. Both controls are null again afterwards, until mouseMove()
        // writes the dragged one and fills in the other.
        if (rel->control1.isNull() && rel->control2.isNull() && rel->fromItem() && rel->toItem()) {
            // fix the automatic bow before editing one end
            rel->control1 = ConnectorGeometry::autoControl(rel->fromItem()->rect(), rel->toItem()->rect(), true);
            rel->control2 = ConnectorGeometry::autoControl(rel->fromItem()->rect(), rel->toItem()->rect(), false);
            m_ctrlStart = cp == 1 ? rel->control1 : rel->control2;
            ActionManager::preUndoAction(pg, JXUndoKind::ModifyControl);
            ActionManager::addChangedItem(rel, 2);
            rel->control1 = rel->control2 = QPointF();
        } else {
            ActionManager::preUndoAction(pg, JXUndoKind::ModifyControl);
            ActionManager::addChangedItem(rel, 2);
        }
        return;
    }
    if (resizeHandleAt(pt, &t)) {
        m_opeKind = OpeResizing;
        m_isResizingFlag = true;
        m_resizeTopic = t;
        // The drag starts from the custom width if there is one, else from the text's measured
        // width, taken as at least 40 so that an empty topic can still be widened.
        m_resizeStartWidth = t->text()->hasCustomWidth() ? t->text()->customWidth()
                                                         : std::max(40.0, t->text()->cachedSize().width());
        // The step stays open for the whole drag: mouseMove() changes the topic directly, and
        // either the release finishes the step or finishOperation() rolls it back.
        ActionManager::preUndoAction(pg, JXUndoKind::ResizeShape);
        ActionManager::addChangedItem(t, 0x2012);
        return;
    }

    JXOpeObject* obj = getTopObjectAt(pt, true);
    if (obj && obj->type() == JXKind::Mark) {
        // a mark: remember it, select its topic, raise 5 on release
        m_pressOnMark = true;
        m_view->m_markUnderMouse = static_cast<JXMark*>(obj);
        obj = static_cast<JXMark*>(obj)->itemParent();
    }
    if (obj) {
        JXItem* item = obj->objToItem();
        QVector<JXItem*> sel = m_view->selectedItems();
        // Ctrl toggles the item and Shift only adds it. A plain press on an item that is already
        // selected leaves the selection alone, so that the whole group can be dragged; if no drag
        // follows, mouseRelease() reduces the selection to that item.
        if ((mods & ModCtrl) && item) {
            if (sel.contains(item))
                sel.removeAll(item);
            else
                sel.append(item);
            m_view->selectItems(sel, true);
        } else if ((mods & ModShift) && item) {
            if (!sel.contains(item))
                sel.append(item);
            m_view->selectItems(sel, true);
        } else if (!item || !sel.contains(item)) {
            selectAndNotify(obj);
        }
        m_pressObject = obj;
        m_mouseState = MouseOnObject;
        m_opeKind = OpePress;
        return;
    }
    // A press on empty page clears the selection unless Ctrl or Shift is held. The same keys make
    // commitRubberBand() add to the selection rather than replace it.
    if (!(mods & (ModCtrl | ModShift)) && m_view->selection())
        selectAndNotify(nullptr);
    m_mouseState = MouseOnPage;
    m_opeKind = OpeRubberBand;
    m_band = QRectF();
}

void JXSelectTool::rightPress(QPointF pt, unsigned)
{
    m_rightDown = true;
    m_lastPt = pt;
    if (!m_view || !page())
        return;
    JXOpeObject* obj = getTopObjectAt(pt, false);
    if (obj) {
        JXItem* item = obj->objToItem();
        // A right press on a member of the selection keeps the whole group selected; on another
        // object it selects that object alone.
        if (!item || !m_view->selectedItems().contains(item))
            selectAndNotify(obj);
        m_mouseState = MouseOnObject;
    } else {
        m_mouseState = MouseOnPage;
    }
}

void JXSelectTool::updateHover(QPointF pt)
{
    if (!m_view)
        return;
    JXOpeObject* obj = getTopObjectAt(pt, true);
    JXMark* mark = obj && obj->type() == JXKind::Mark ? static_cast<JXMark*>(obj) : nullptr;
    // The event is raised on change only: when the pointer enters a mark, leaves it
    // (m_markUnderMouse is then null) or passes from one mark to another. Moving about within one
    // mark raises nothing.
    if (mark != m_view->m_markUnderMouse && (mark || m_view->m_markUnderMouse)) {
        m_view->m_markUnderMouse = mark;
        m_view->raiseEvent(JXViewEvent::MarkHover);
    }
    if (mark)
        obj = mark->itemParent();
    // A picture that sits in another item hovers as that item, so the highlight does not jump
    // while the pointer crosses it.
    if (obj && obj->type() == JXKind::Picture && obj->objToItem() && obj->objToItem()->itemParent())
        obj = obj->objToItem()->itemParent();
    if (m_hovered && m_hovered != obj) {
        // A topic with keepHover set stays hovered while the pointer is over no object. It does
        // not hold against another object, which replaces it in the next step.
        JXMMShape* keep = m_hovered->objToMMShape();
        if (!(keep && keep->keepHover)) {
            m_view->viewUpdateTool(m_hovered->rect().adjusted(-16, -16, 16, 16));
            m_hovered = nullptr;
        }
    }
    if (obj && m_hovered != obj) {
        m_hovered = obj;
        m_view->viewUpdateTool(obj->rect().adjusted(-16, -16, 16, 16));
    }
}

void JXSelectTool::mouseMove(QPointF pt, unsigned mods)
{
    // Stored before any return, because others depend on it without getting a position of their
    // own: the line in drawOverlay(), the cursor in keyRelease() and the start of a middle-button
    // pan.
    m_lastPt = pt;
    if (!m_view || !page())
        return;
    m_view->m_lastMousePagePt = pt;
    // >>> pens and floating layer
    if (traceMouseMove(pt) || floatMouseMove(pt))
        return;
    // <<<
    switch (m_opeKind) {
    case OpeSpacePan:
        if (m_leftDown || m_middleDown) {
            // The point is in page coordinates, which shift under the pointer as the view scrolls.
            // With the press at x 100 and the pointer at 110, the centre moves by -10 and the
            // pointer is over 100 again. That is why each step adds to the last centre instead of
            // starting from the first one.
            const QPointF c = m_panCentre + (m_pressPt - pt);
            m_spaceMoveDistance += QLineF(m_panCentre, c).length();
            m_spaceMoveMode = true;
            m_panCentre = c;
            m_view->scrollToPt(c, true);
        }
        return;
    case OpePress:
        // The threshold is 3 screen pixels, hence the zoom factor: at zoom 0.5 the pointer must
        // travel more than 6 page units, at zoom 2 more than 1.5. Below it the gesture remains a
        // click.
        if (m_leftDown && QLineF(pt, m_pressPt).length() * page()->zoomFactor() > 3)
            startDrag(pt);
        return;
    case OpeMoving:
        updateDrop(pt);
        return;
    case OpeRubberBand:
        if (m_leftDown) {
            const QRectF old = m_band;
            m_band = QRectF(m_pressPt, pt).normalized();
            // The old band is included in the repaint, or its outline would stay on screen when
            // the band shrinks.
            m_view->viewUpdateTool(old | m_band);
            m_view->setToolCursor(7);
        }
        return;
    case OpeResizing:
        if (m_resizeTopic) {
            // The width follows the distance from the press point and never drops below 30. From a
            // start width of 120 and a press at x 200, moving to 250 gives 170, while moving to 50
            // gives -30, which becomes 30.
            const double w = std::max(30.0, m_resizeStartWidth + (pt.x() - m_pressPt.x()));
            m_resizeTopic->text()->setCustomWidth(1, w);
            // The measured size belongs to the old width, so it is dropped before the topic, and
            // then the whole map, is laid out again.
            m_resizeTopic->text()->invalidateSize();
            m_resizeTopic->calcLayout();
            JXLayoutMindmap::reLayoutMindMap(page());
            m_view->notifyRepaint(false);
        }
        return;
    case OpeControlPoint:
        if (m_ctrlRel) {
            // The point is worked out from the start value and the total offset, so rounding does
            // not build up over many moves. If the other control is still null it gets its
            // automatic value, which leaves that end of the curve where it was.
            const QPointF v = m_ctrlStart + (pt - m_pressPt);
            if (m_ctrlIndex == 1) {
                m_ctrlRel->control1 = v;
                if (m_ctrlRel->control2.isNull() && m_ctrlRel->fromItem() && m_ctrlRel->toItem())
                    m_ctrlRel->control2 = ConnectorGeometry::autoControl(m_ctrlRel->fromItem()->rect(),
                                                                         m_ctrlRel->toItem()->rect(), false);
            } else {
                m_ctrlRel->control2 = v;
                if (m_ctrlRel->control1.isNull() && m_ctrlRel->fromItem() && m_ctrlRel->toItem())
                    m_ctrlRel->control1 = ConnectorGeometry::autoControl(m_ctrlRel->fromItem()->rect(),
                                                                         m_ctrlRel->toItem()->rect(), true);
            }
            JXLayoutMindmap::reLayoutMindMap(page());
            m_view->notifyRepaint(false);
        }
        return;
    default:
        break;
    }
    // The moving line from the start topic to the pointer is painted by drawOverlay(). The area
    // around it is grown by 20 so that the line's last position nearby is painted over as well.
    if (m_mode == ModeRelationship && m_secondary == 1 && m_relStart)
        m_view->viewUpdateTool(QRectF(m_relStart->rect().center(), pt).normalized().adjusted(-20, -20, 20, 20));
    updateHover(pt);
    m_view->setToolCursor(cursorAt(pt, mods));
}

void JXSelectTool::startDrag(QPointF pt)
{
    QVector<JXItem*> items = m_view->selectedItems();
    // Topics whose ancestor is dragged too move with it.
    QVector<JXItem*> top;
    for (JXItem* it : items) {
        JXMMShape* t = it->objToMMShape();
        bool covered = false;
        if (t)
            for (JXItem* other : items)
                if (JXMMShape* o = other->objToMMShape())
                    if (o != t && o->isAncestorOf(t))
                        covered = true;
        // Relationships, boundaries, summaries and marks are not dragged by themselves. With a
        // topic and its own child both selected, only the topic enters the list; listing the child
        // too would move it out of its branch as a separate item.
        if (!covered && it->type() != JXKind::Relationship && it->type() != JXKind::Boundary && it->type() != JXKind::Summary && it->type() != JXKind::Mark)
            top.append(it);
    }
    // With nothing movable in the selection the gesture ends here, and further moves only update
    // hover and cursor.
    if (top.isEmpty()) {
        m_opeKind = OpeNone;
        return;
    }
    m_dragItems = top;
    m_dragStart.clear();
    for (JXItem* it : top)
        m_dragStart.append(it->pos());
    m_opeKind = OpeMoving;
    m_isDraggingFlag = true;
    m_view->setToolCursor(12);
    // The drop place is worked out at once, so the indicator shows from the moment the drag begins
    // and not one move later.
    updateDrop(pt);
}

void JXSelectTool::updateDrop(QPointF pt)
{
    // Each move starts from an empty DropInfo, so no target, index or refusal survives from the
    // last position. The old indicator is kept only for the repaint at the end.
    const QRectF oldIndicator = m_drop.indicator;
    m_drop = DropInfo();
    JXPage* pg = page();
    JXMMShape* first = m_dragItems.isEmpty() ? nullptr : m_dragItems.first()->objToMMShape();
    const QPointF delta = pt - m_pressPt;
    const QRectF moved = m_dragItems.isEmpty() ? QRectF() : m_dragItems.first()->rect().translated(delta);
    m_drop.indicator = moved;
    // The first dragged item decides for the group. If it is the main idea or not a topic, no
    // target is sought and the drop is a free move.
    if (first && first->type() != JXKind::MainIdea) {
        JXMMShape* t = topicAt(pt, {});
        // The pointer over the first dragged topic itself also counts as a free move, so a short
        // shift that has not yet left the topic's old place is not refused.
        if (t && t != first) {
            bool own = false;
            for (JXItem* it : m_dragItems)
                if (JXMMShape* d = it->objToMMShape())
                    if (d == t || d->isAncestorOf(t))
                        own = true;
            // A target inside a dragged branch would make the branch its own ancestor, so the drop
            // is marked as refused and commitDrag() shows a hint instead.
            if (own) {
                m_drop.refused = true;
            } else {
                const QRectF r = t->rect();
                // The height of the pointer within the target chooses the kind of drop. For a
                // target from y 100 to 140, above 110 means before it, below 130 means after it,
                // and between them it becomes the parent. The lower bound of 1 keeps a flat
                // rectangle from dividing by zero.
                const double rel = (pt.y() - r.top()) / std::max(1.0, r.height());
                JXMMShape* parent = t->parentShape();
                if (parent && t->type() != JXKind::SummaryTopic && (rel < 0.25 || rel > 0.75)) {
                    const bool above = rel < 0.25;
                    m_drop.target = parent;
                    // The index is a gap between siblings, counted with the dragged topics still
                    // in the list: for a target at index 2 it is 2 above and 3 below.
                    m_drop.index = parent->subIds().indexOf(t->id()) + (above ? 0 : 1);
                    m_drop.indicator = above ? QRectF(r.left(), r.top() - 6, r.width(), 3)
                                             : QRectF(r.left(), r.bottom() + 3, r.width(), 3);
                    // beside a main topic of a map: on that topic's side
                    if (!parent->parentShape() && MapSides::isBalancedMap(parent))
                        m_drop.mapSide = t->m_layoutSide;
                } else {
                    m_drop.target = t;
                    m_drop.index = t->subShapeNum();
                    const QSizeF s = first->size();
                    // onto the main idea of a map: the side of the drop point
                    const int rule = t->type() == JXKind::MainIdea ? JXLayoutMindmap::rootRule(pg, t) : 0;
                    // For these layout rules the drop point picks the side: left of the main
                    // idea's centre gives -1, otherwise 1. Where mapSide stays 0, no side is asked
                    // for.
                    if (rule >= 8 && rule <= 11)
                        m_drop.mapSide = pt.x() < r.center().x() ? -1 : 1;
                    // The preview box has the size of the dragged topic and lies 24 units beside
                    // the target. A chosen side comes first; without one the box goes left only if
                    // the target has a parent and is itself laid out on the left.
                    m_drop.indicator = m_drop.mapSide < 0
                        ? QRectF(r.left() - 24 - s.width(), r.center().y() - s.height() / 2, s.width(), s.height())
                        : m_drop.mapSide > 0
                        ? QRectF(r.right() + 24, r.center().y() - s.height() / 2, s.width(), s.height())
                        : t->m_layoutSide < 0 && t->parentId()
                        ? QRectF(r.left() - 24 - s.width(), r.center().y() - s.height() / 2, s.width(), s.height())
                        : QRectF(r.right() + 24, r.center().y() - s.height() / 2, s.width(), s.height());
                    if (m_drop.mapSide != 0) {
                        // appended: last on that side, under the main topics shown there
                        double x = 0, bottom = 0;
                        bool any = false;
                        for (int k = 0; k < t->subShapeNum(); ++k) {
                            JXMMShape* m = t->subShapeAt(k);
                            // Topics on the other side, hidden ones and summaries do not count,
                            // nor do the dragged topics, since they are about to leave their
                            // place.
                            if (!m || m->m_layoutSide != m_drop.mapSide || m->type() == JXKind::SummaryTopic || m->isHidden(true)
                                || m_dragItems.contains(m))
                                continue;
                            const QRectF mr = m->rect();
                            // The box lines up with the edge nearest the main idea and goes 8
                            // units under the lowest branch. On the right side, left edges at 300
                            // and 310 with bottoms at 200 and 260 give a box at x 300, y 268.
                            const double edge = m_drop.mapSide > 0 ? mr.left() : mr.right();
                            const double low = m->m_branchRect.isNull() ? mr.bottom() : m->m_branchRect.bottom();
                            x = !any ? edge : m_drop.mapSide > 0 ? std::min(x, edge) : std::max(x, edge);
                            bottom = !any ? low : std::max(bottom, low);
                            any = true;
                        }
                        if (any)
                            m_drop.indicator = QRectF(m_drop.mapSide > 0 ? x : x - s.width(), bottom + 8, s.width(), s.height());
                    }
                }
            }
        }
    }
    m_view->m_dropTarget = m_drop.target;
    // The old indicator, the new one and the moved item's outline are joined, so one repaint both
    // erases and draws.
    m_view->viewUpdateTool(oldIndicator | m_drop.indicator | moved);
}

void JXSelectTool::commitDrag(QPointF pt, unsigned)
{
    const QPointF delta = pt - m_pressPt;
    QVector<JXMMShape*> topics;
    QVector<JXItem*> freeItems;
    for (JXItem* it : m_dragItems) {
        if (JXMMShape* t = it->objToMMShape())
            topics.append(t);
        else
            freeItems.append(it);
    }
    // A refusal stops the whole drop, including items in the group that are not topics.
    if (m_drop.refused) {
        m_view->showHintToolTip(pt, QStringLiteral("A topic cannot be moved into its own branch."));
        return;
    }
    if (QLineF(QPointF(), delta).length() < 1e-6)
        return;
    if (!topics.isEmpty()) {
        // With a target, the index and side from the last updateDrop() apply and no position is
        // passed. Without one, the topics are placed freely, starting from the first topic's old
        // position plus the drag distance.
        if (m_drop.target)
            m_view->moveTopics(topics, m_drop.target, m_drop.index, QPointF(), JXUndoKind::MoveShape, m_drop.mapSide);
        else
            m_view->moveTopics(topics, nullptr, -1, topics.first()->pos() + delta, JXUndoKind::MoveShape);
    }
    // Items that are not topics cannot be hung on a target; they are shifted by the drag distance
    // in a command of their own.
    if (!freeItems.isEmpty()) {
        ActionManager::preUndoAction(page(), JXUndoKind::MoveShape);
        for (JXItem* it : freeItems) {
            ActionManager::addChangedItem(it, 2);
            it->moveTo(it->pos() + delta);
        }
        m_view->finishCommand(JXViewEvent::ContentChanged, false);
    }
}

void JXSelectTool::commitRubberBand(unsigned mods)
{
    JXPage* pg = page();
    // A band thinner than 2 units in either direction counts as a click. The press has already
    // cleared the selection where it had to.
    if (!pg || m_band.width() < 2 || m_band.height() < 2)
        return;
    PageEngine* e = PageEngine::of(pg);
    QVector<JXItem*> sel = (mods & (ModCtrl | ModShift)) ? m_view->selectedItems() : QVector<JXItem*>();
    for (void* h : e->grid.query(m_band)) {
        auto* o = static_cast<JXOpeObject*>(h);
        JXItem* it = o->objToItem();
        if (!it || o->type() == JXKind::Trace)
            continue;
        // An item is taken when its centre lies in the band, so a large topic that is only touched
        // at its edge stays out.
        if (m_band.contains(o->rect().center()) && !sel.contains(it))
            sel.append(it);
    }
    m_view->selectItems(sel, true);
}

void JXSelectTool::mouseRelease(QPointF pt, unsigned mods)
{
    const bool leftWasDown = m_leftDown;
    m_lastPt = pt;
    // >>> pens and floating layer
    if (m_view && page() && leftWasDown && traceMouseRelease(pt))
        return;
    m_leftDown = false;
    if (m_view && page() && floatMouseRelease(pt)) {
        resetOperation();
        return;
    }
    // <<<
    if (!m_view || !page()) {
        resetOperation();
        return;
    }
    const QRectF band = m_band;
    switch (m_opeKind) {
    case OpeMoving:
        commitDrag(pt, mods);
        break;
    case OpeRubberBand:
        commitRubberBand(mods);
        m_view->viewUpdateTool(band);
        break;
    case OpeResizing:
        m_view->finishCommand(JXViewEvent::FormatChanged, false);
        break;
    case OpeControlPoint:
        m_view->finishCommand(JXViewEvent::ContentChanged, false);
        break;
    case OpeSpacePan:
        m_view->setToolCursor(m_spacePressed ? 2 : 1);
        break;
    default: {
        if (m_pressButton) {
            JXMMShape* t = nullptr;
            // The icon counts as clicked only if the release falls on the same icon of the same
            // topic as the press, so sliding off it cancels the click. Code and topic are then
            // left in the view's fields.
            if (floatButtonAt(pt, &t) == m_pressButton && t == m_pressButtonTopic) {
                m_view->m_floatButtonCode = m_pressButton;
                m_view->m_floatPressedObject = t;
            }
        }
        if (m_pressOnMark && m_view->m_markUnderMouse)
            m_view->raiseEvent(JXViewEvent::MarkClicked);
        // A plain click on one of several selected objects selects it alone.
        if (m_pressObject && !(mods & (ModCtrl | ModShift)) && m_view->selectedItems().size() > 1
            && m_pressObject->objToItem())
            selectAndNotify(m_pressObject);
        break;
    }
    }
    // The drop data and object pointers are cleared after each kind of operation, so the next
    // press cannot act on items from this one.
    m_drop = DropInfo();
    m_view->m_dropTarget = nullptr;
    m_dragItems.clear();
    m_pressObject = nullptr;
    m_resizeTopic = nullptr;
    m_ctrlRel = nullptr;
    resetOperation();
}

void JXSelectTool::mouseDoubleClick(QPointF pt, unsigned)
{
    if (!m_view || !page())
        return;
    // A picture goes to the view's own handler, a mark stands for the item it sits on, and an
    // object with text opens its editor at the point. An object without text swallows the double
    // click. Only an empty spot can create a floating topic, and only if the configuration allows
    // it.
    JXOpeObject* obj = getTopObjectAt(pt, true);
    if (obj && (obj->type() == JXKind::Picture || obj->type() == JXKind::Clipart)) {
        m_view->prevPictureOrEditFormula(obj->objToImage());
        return;
    }
    if (obj && obj->type() == JXKind::Mark)
        obj = static_cast<JXMark*>(obj)->itemParent();
    if (obj) {
        if (JXText* text = obj->text()) {
            selectAndNotify(obj);
            m_view->startTextEdit(text, pt);
            m_mouseState = MouseEditing;
        }
        return;
    }
    if (JXDocument::s_config && JXDocument::s_config->doubleClickFloatTopic)
        m_view->insertFloatingAt(pt);
}

void JXSelectTool::keyPress(int key, unsigned mods)
{
    Q_UNUSED(mods);
    if (key == Qt::Key_Space) {
        m_spacePressed = true;
        ++m_spaceCount;
        if (m_view)
            m_view->setToolCursor(2);
    }
}

void JXSelectTool::keyRelease(int key, unsigned)
{
    if (key == Qt::Key_Space) {
        m_spacePressed = false;
        m_spaceCount = 0;
        // With the left button still down the pan goes on and ends at the mouse release; otherwise
        // it ends with the key.
        if (m_opeKind == OpeSpacePan && !m_leftDown)
            resetOperation();
        if (m_view)
            m_view->setToolCursor(cursorAt(m_lastPt, 0));
    }
}

void JXSelectTool::setMiddleDown(bool down)
{
    m_middleDown = down;
    if (down && m_view && page()) {
        m_opeKind = OpeSpacePan;
        // No position is passed in, so the pan is anchored at the last point seen by a mouse
        // event. Letting the button go ends an operation only if it is a pan.
        m_pressPt = m_lastPt;
        m_panCentre = m_view->scrollPreviewRate();
    } else if (!down && m_opeKind == OpeSpacePan) {
        resetOperation();
    }
}

int JXSelectTool::cursorAt(QPointF pt, unsigned)
{
    // An active mode fixes the cursor whatever lies under the pointer. After that come a running
    // pan and the Space key, then the hit tests, with icon, toggle and resize grip ahead of whole
    // topics as in mousePress().
    switch (m_mode) {
    case ModeRubberBand: return 7;
    case ModeRelationship: return 17;
    case ModeFormatPainter: return 16;
    case ModeDropPreview: return 13;
    case ModeLaser: return 19;
    case ModePencil: return 20;
    case ModeAddFloating: return 18;
    case ModeRectPen: return 22;
    case ModeEllipsePen: return 23;
    case ModeArrowPen: return 24;
    case ModeEraser: return 26;
    default: break;
    }
    if (m_opeKind == OpeSpacePan)
        return 3;
    if (m_spacePressed)
        return 2;
    if (!page())
        return 1;
    JXMMShape* t = nullptr;
    if (floatButtonAt(pt, &t))
        return 4;
    if (toggleAt(pt, &t))
        return 4;
    if (resizeHandleAt(pt, &t))
        return 11;
    if (m_view && m_view->isEditting() && m_view->m_editText && m_view->m_editText->owner()
        && m_view->m_editText->owner()->rect().contains(pt))
        return 25;
    JXOpeObject* o = getTopObjectAt(pt, false);
    if (o && o->objToMMShape())
        return 12;
    return 1;
}

void JXSelectTool::finishOperation(QPointF, unsigned)
{
    // >>> an insert drag left the view or was cancelled
    if (isInsertDragging() || m_mode == ModeDropPreview) {
        resetInsertDrag();
        m_leftDown = false;
        return;
    }
    // <<<
    // Cancel what is under way and put things back.
    switch (m_opeKind) {
    // A resize changes the topic during the drag, so cancelling has to close the open step and
    // undo it. A move needs no such thing, because items keep their positions until commitDrag().
    case OpeResizing:
        if (m_resizeTopic) {
            ActionManager::addUndoAction();
            if (m_view && m_view->document() && m_view->document()->actionManager()
                && m_view->document()->actionManager()->canUndo())
                m_view->document()->actionManager()->undo(1);
        }
        break;
    case OpeControlPoint:
        if (m_ctrlRel) {
            // Same as for resizing: the control points were already rewritten by the moves, so the
            // closed step is undone to bring the old curve back.
            ActionManager::addUndoAction();
            if (m_view && m_view->document() && m_view->document()->actionManager()
                && m_view->document()->actionManager()->canUndo())
                m_view->document()->actionManager()->undo(1);
        }
        break;
    default:
        break;
    }
    if (m_mode == ModeRelationship || m_mode == ModeDropPreview)
        clearRelationship();
    // The area to repaint is taken before the drop data is cleared, since the indicator's place
    // would be lost afterwards.
    const QRectF dirty = m_band | m_drop.indicator;
    m_drop = DropInfo();
    m_dragItems.clear();
    if (m_view) {
        m_view->m_dropTarget = nullptr;
        m_view->viewUpdateTool(dirty);
    }
    m_leftDown = false;
    resetOperation();
}

void JXSelectTool::resetOperation()
{
    JXTool::resetOperation();
    m_isDraggingFlag = false;
    m_isResizingFlag = false;
}

void JXSelectTool::dropTransientState()
{
    JXTool::dropTransientState();
    m_drop = DropInfo();
}

void JXSelectTool::forgetObjects()
{
    JXTool::forgetObjects();
    // These are plain pointers to page objects, which must not be used once the objects are gone.
    // A relationship waiting for its second end is given up too, because its start topic is one of
    // them.
    m_dragItems.clear();
    m_pressObject = nullptr;
    m_pressButtonTopic = nullptr;
    m_resizeTopic = nullptr;
    m_ctrlRel = nullptr;
    if (m_relStart)
        clearRelationship();
}

void JXSelectTool::drawOverlay(QPainter* p)
{
    p->save();
    if (m_opeKind == OpeRubberBand && !m_band.isNull()) {
        QColor fill = ColorUtil::s_selectMMShape;
        fill.setAlpha(30);
        p->setPen(QPen(ColorUtil::s_selectMMShape, 1, Qt::DashLine));
        p->setBrush(fill);
        p->drawRect(m_band);
    }
    if (m_opeKind == OpeMoving) {
        // Red tells the user that releasing here will be refused; the usual selection colour means
        // the drop can go ahead.
        QColor c = m_drop.refused ? QColor(Qt::red) : ColorUtil::s_selectMMShape;
        p->setPen(QPen(c, 1.5, Qt::DashLine));
        p->setBrush(Qt::NoBrush);
        if (!m_drop.indicator.isNull())
            p->drawRoundedRect(m_drop.indicator, 4, 4);
        if (m_drop.target) {
            c.setAlpha(60);
            p->setBrush(c);
            p->drawRoundedRect(m_drop.target->rect().adjusted(-4, -4, 4, 4), 6, 6);
        }
    }
    if (m_mode == ModeRelationship && m_secondary == 1 && m_relStart) {
        p->setPen(QPen(ColorUtil::s_selectMMShape, 1.5, Qt::DashLine));
        p->drawLine(m_relStart->rect().center(), m_lastPt);
    }
    // The painter's state is restored first, so pens and brushes set above do not leak into the
    // traces and pop-ups.
    p->restore();
    // >>> presentation traces, then the floating layer's pop-ups on top
    drawTraces(p);
    if (m_view && m_view->m_float)
        m_view->m_float->drawAllFloatButton(p, nullptr);
    // <<<
}

// ---------------------------------------------------------------------------
// Keyboard commands

void JXSelectTool::keyF2StartEditing()
{
    if (!m_view)
        return;
    JXMMShape* t = m_view->activeMMShape();
    // The editor is touched only if editing really started and the shared edit widget exists. The
    // caret then goes to the end, so typing adds to the text.
    if (t && m_view->startTextEdit(t->text(), QPointF()) && JXText::s_richEdit) {
        QTextCursor c = JXText::s_richEdit->textCursor();
        c.movePosition(QTextCursor::End);
        JXText::s_richEdit->setTextCursor(c);
    }
}

void JXSelectTool::spaceStartEditing(unsigned mods)
{
    if (!m_view)
        return;
    JXMMShape* t = m_view->activeMMShape();
    if (!t || !m_view->startTextEdit(t->text(), QPointF()))
        return;
    if (!JXText::s_richEdit)
        return;
    // Without modifiers the whole text is selected, so the first typed character replaces it. With
    // a modifier the caret goes to the end and the text is kept.
    if (mods == 0) {
        JXText::s_richEdit->selectAll();
    } else {
        QTextCursor c = JXText::s_richEdit->textCursor();
        c.movePosition(QTextCursor::End);
        JXText::s_richEdit->setTextCursor(c);
    }
}

bool JXSelectTool::isInitialString(JXItem* item) const
{
    if (!item || !item->text())
        return false;
    // True when the item's text differs from its type name, and false while the two are equal or
    // when there is no text at all.
    return item->plainText() != item->typeNameU();
}

static QPointF dirVector(int key)
{
    // Page y grows downwards, so Up is -1. A key that is not an arrow gives a null vector, which
    // neighbour() takes as no direction.
    switch (key) {
    case Qt::Key_Left: return QPointF(-1, 0);
    case Qt::Key_Right: return QPointF(1, 0);
    case Qt::Key_Up: return QPointF(0, -1);
    case Qt::Key_Down: return QPointF(0, 1);
    default: return QPointF();
    }
}

// Nearest visible topic in a direction: distance along the axis plus twice
// the sideways offset.
static JXMMShape* neighbour(PageEngine* e, JXMMShape* from, int key)
{
    const QPointF d = dirVector(key);
    if (d.isNull() || !from)
        return nullptr;
    const QPointF c = from->rect().center();
    JXMMShape* best = nullptr;
    double bestScore = 1e300;
    // The search square grows until something is found, with reaches of 600, 2400 and 9600; the
    // next step, 38400, is past the limit. Near topics are thus found without scanning a large
    // map.
    for (double reach = 600; reach <= 24000 && !best; reach *= 4) {
        QRectF area(c - QPointF(reach, reach), QSizeF(2 * reach, 2 * reach));
        for (void* h : e->grid.query(area)) {
            JXMMShape* t = static_cast<JXOpeObject*>(h)->objToMMShape();
            if (!t || t == from)
                continue;
            const QPointF v = t->rect().center() - c;
            const double along = v.x() * d.x() + v.y() * d.y();
            // A topic behind the start or level with it is not in that direction at all.
            if (along <= 1)
                continue;
            const double side = std::abs(v.x() * d.y() - v.y() * d.x());
            // A topic 100 ahead and 40 to the side scores 180, while one 150 ahead and straight in
            // line scores 150 and wins.
            const double score = along + 2 * side;
            if (score < bestScore) {
                bestScore = score;
                best = t;
            }
        }
    }
    return best;
}

static int oppositeKey(int key)
{
    switch (key) {
    case Qt::Key_Left: return Qt::Key_Right;
    case Qt::Key_Right: return Qt::Key_Left;
    case Qt::Key_Up: return Qt::Key_Down;
    case Qt::Key_Down: return Qt::Key_Up;
    default: return 0;
    }
}

// The key that leads from a topic back to its parent, from how the layout
// hung the topic on it; 0 where the placement has no such direction.
static int keyTowardParent(int attach)
{
    switch (attach) {
    case rflayout::AttachRight:
    case rflayout::AttachTreeRight:
    case rflayout::AttachTreeRightUp:
        return Qt::Key_Left;
    case rflayout::AttachLeft:
    case rflayout::AttachTreeLeft:
    case rflayout::AttachTreeLeftUp:
        return Qt::Key_Right;
    case rflayout::AttachDown:
        return Qt::Key_Up;
    case rflayout::AttachUp:
        return Qt::Key_Down;
    default:
        return 0;
    }
}

// Shown branch topics of t (no callouts, no summaries) that the layout hung
// so that key leads from t to them, with the key toward t.
static QVector<JXMMShape*> shownSubTopics(PageEngine* e, const JXMMShape* t, int key)
{
    QVector<JXMMShape*> out;
    if (!t || t->isCollapsed())
        return out;
    for (int i = 0; i < t->subShapeNum(); ++i) {
        JXMMShape* s = t->subShapeAt(i);
        if (!s || s->type() == JXKind::Callout || s->type() == JXKind::SummaryTopic || !e->grid.contains(s))
            continue;
        // For the Right key, a child hung on the right has Left as its key toward the parent,
        // which is the opposite of Right, so it is taken. A child on the left side is not.
        const int n = e->nodeOf(s);
        if (n >= 0 && keyTowardParent(e->tree.node(n).attach) == oppositeKey(key))
            out.append(s);
    }
    return out;
}

// The candidate nearest to from in the key's direction: ahead only when
// ahead is set, scored by the sideways offset first.
static JXMMShape* nearestOf(const QVector<JXMMShape*>& candidates, const JXMMShape* from, int key, bool ahead)
{
    const QPointF d = dirVector(key);
    const QPointF c = from->rect().center();
    JXMMShape* best = nullptr;
    double bestScore = 1e300;
    for (JXMMShape* t : candidates) {
        if (t == from)
            continue;
        const QPointF v = t->rect().center() - c;
        const double along = v.x() * d.x() + v.y() * d.y();
        const double side = std::abs(v.x() * d.y() - v.y() * d.x());
        if (ahead && along <= 1)
            continue;
        // Children are compared by sideways offset alone: with one 30 off the line and another 10
        // off, the second wins however far out it lies. Siblings must lie ahead and are scored by
        // distance as well. On a tie the earlier candidate stays.
        const double score = ahead ? along + 2 * side : side;
        if (score < bestScore) {
            bestScore = score;
            best = t;
        }
    }
    return best;
}

// The neighbour the map's structure gives: toward the parent its parent, away
// from it the child nearest in line, across it the next sibling on that side.
// Null where the structure has no answer; the spatial search decides then.
static JXMMShape* structuralNeighbour(PageEngine* e, JXMMShape* from, int key)
{
    if (from->type() == JXKind::Callout || from->type() == JXKind::SummaryTopic)
        return nullptr;
    JXMMShape* parent = from->parentShape();
    const int node = e->nodeOf(from);
    // A topic at the top of the tree has no parent direction, so each arrow looks for children
    // hung on that side: in a map with two sides, Right leads into the right half and Left into
    // the left one.
    if (!parent || node < 0 || e->tree.node(node).parent < 0)
        return nearestOf(shownSubTopics(e, from, key), from, key, false);
    const int toParent = keyTowardParent(e->tree.node(node).attach);
    if (!toParent)
        return nullptr;
    if (key == toParent)
        return e->grid.contains(parent) ? parent : nullptr;
    if (key == oppositeKey(toParent))
        return nearestOf(shownSubTopics(e, from, key), from, key, false);
    // For a topic hung on the right, Left has led to the parent and Right to a child by now, so Up
    // and Down remain. They look among the parent's topics on the same side; at the last sibling
    // this gives null, and the caller tries the spatial search.
    return nearestOf(shownSubTopics(e, parent, oppositeKey(toParent)), from, key, true);
}

bool JXSelectTool::switchShapeByArrowKey(int key, bool extend)
{
    if (!m_view || !page())
        return false;
    JXMMShape* from = m_view->activeMMShape();
    if (!from) {
        // With no active topic there is nothing to start from, so an arrow key first selects the
        // centre topic.
        if (JXMMShape* c = page()->centerTopic(false)) {
            selectAndNotify(c);
            return true;
        }
        return false;
    }
    // The tree nodes and rectangles used by both searches come from the layout, so it must be up
    // to date before either runs.
    MapPainter::ensureLaidOut(page());
    PageEngine* engine = PageEngine::of(page());
    // Structure goes first, so the arrows follow branches even where a topic of another branch
    // lies closer. The spatial search only fills the gaps.
    JXMMShape* to = structuralNeighbour(engine, from, key);
    if (!to)
        to = neighbour(engine, from, key);
    if (!to)
        return false;
    if (extend) {
        QVector<JXItem*> sel = m_view->selectedItems();
        if (!sel.contains(to))
            sel.append(to);
        m_view->selectItems(sel, true);
    } else {
        selectAndNotify(to);
    }
    const QRect vis = m_view->visiblePageRect(false);
    // The view scrolls only if the new topic is not wholly visible, which keeps the page still
    // while the user moves about on screen.
    if (!vis.isEmpty() && !QRectF(vis).contains(to->rect()))
        m_view->scrollToPt(to->rect().center(), true);
    return true;
}

bool JXSelectTool::switchShapeByOtherKey(int key)
{
    JXMMShape* t = m_view ? m_view->activeMMShape() : nullptr;
    JXMMShape* p = t ? t->parentShape() : nullptr;
    if (!p || p->subShapeNum() == 0)
        return false;
    // Home leads to the first topic under the same parent and other keys to the last. The result
    // is false when the active topic is already there.
    JXMMShape* target = key == Qt::Key_Home ? p->subShapeAt(0) : p->subShapeAt(p->subShapeNum() - 1);
    if (!target || target == t)
        return false;
    selectAndNotify(target);
    return true;
}

bool JXSelectTool::keySelectMapFirstAndLast(int key)
{
    JXPage* pg = page();
    if (!pg)
        return false;
    JXMMShape* c = pg->centerTopic(false);
    if (!c)
        return false;
    JXMMShape* target = c;
    if (key == Qt::Key_End) {
        // End follows the last child at each level and stops at a topic that is collapsed or has
        // no children, so a topic folded out of sight is not selected. Other keys select the
        // centre topic itself.
        while (target->subShapeNum() > 0 && !target->isCollapsed())
            target = target->subShapeAt(target->subShapeNum() - 1);
    }
    selectAndNotify(target);
    return true;
}

bool JXSelectTool::keyMultipleSelectSameLevel(int key)
{
    JXMMShape* t = m_view ? m_view->activeMMShape() : nullptr;
    JXMMShape* p = t ? t->parentShape() : nullptr;
    if (!p)
        return false;
    QVector<JXItem*> sel = m_view->selectedItems();
    const int i = p->subIds().indexOf(t->id());
    for (int k = 0; k < p->subShapeNum(); ++k) {
        // Home takes the siblings before the topic, End those after it, and the value 65 takes
        // them all. For index 2 of five, Home adds 0 and 1, End adds 3 and 4. The existing
        // selection is kept.
        const bool take = key == 65 || (key == Qt::Key_Home && k < i) || (key == Qt::Key_End && k > i);
        if (take)
            if (JXMMShape* s = p->subShapeAt(k))
                if (!sel.contains(s))
                    sel.append(s);
    }
    m_view->selectItems(sel, true);
    return true;
}

bool JXSelectTool::keyMultipleProcessing(int key)
{
    return switchShapeByArrowKey(key, true);
}

bool JXSelectTool::keyMultipleSelectNextLevelAll(int key)
{
    if (!m_view)
        return false;
    QVector<JXItem*> sel;
    for (JXMMShape* t : selectedTopics()) {
        // The result replaces the selection: Right moves from the selected topics to their
        // children, other keys to their parents. A collapsed topic adds nothing, and siblings
        // share one parent, hence the check for duplicates.
        if (key == Qt::Key_Right) {
            if (t->isCollapsed())
                continue;
            for (int k = 0; k < t->subShapeNum(); ++k)
                if (JXMMShape* c = t->subShapeAt(k))
                    if (!sel.contains(c))
                        sel.append(c);
        } else if (JXMMShape* p = t->parentShape()) {
            if (!sel.contains(p))
                sel.append(p);
        }
    }
    if (sel.isEmpty())
        return false;
    m_view->selectItems(sel, true);
    return true;
}

bool JXSelectTool::keyChangeTopicOrderInSuper(int key)
{
    JXMMShape* t = m_view ? m_view->activeMMShape() : nullptr;
    JXMMShape* p = t ? t->parentShape() : nullptr;
    if (!p)
        return false;
    const int i = p->subIds().indexOf(t->id());
    const int n = p->subShapeNum();
    switch (key) {
    case Qt::Key_Up:
        return i > 0 && m_view->moveTopics({t}, p, i - 1, QPointF(), JXUndoKind::OrderShapes);
    case Qt::Key_Down:
        // The index is counted with the topic still in its place. For a topic at index 1, gap 2 is
        // where it already ends, so moving it past the next sibling takes gap 3, which is i + 2.
        return i < n - 1 && m_view->moveTopics({t}, p, i + 2, QPointF(), JXUndoKind::OrderShapes);
    case Qt::Key_Home:
        return i > 0 && m_view->moveTopics({t}, p, 0, QPointF(), JXUndoKind::OrderShapes);
    case Qt::Key_End:
        return i < n - 1 && m_view->moveTopics({t}, p, n, QPointF(), JXUndoKind::OrderShapes);
    case Qt::Key_Left: {
        JXMMShape* gp = p->parentShape();
        if (!gp)
            return false;
        // The topic leaves its parent and becomes the sibling right after it.
        return m_view->moveTopics({t}, gp, gp->subIds().indexOf(p->id()) + 1, QPointF(), JXUndoKind::OrderShapes);
    }
    case Qt::Key_Right: {
        // Moving inwards makes the topic the last child of the sibling before it, so the first
        // topic cannot do this.
        if (i <= 0)
            return false;
        JXMMShape* prev = p->subShapeAt(i - 1);
        return prev && m_view->moveTopics({t}, prev, prev->subShapeNum(), QPointF(), JXUndoKind::OrderShapes);
    }
    default:
        return false;
    }
}

bool JXSelectTool::copySameShapeUpOrDown(bool up)
{
    JXMMShape* t = m_view ? m_view->activeMMShape() : nullptr;
    JXMMShape* p = t ? t->parentShape() : nullptr;
    JXPage* pg = page();
    if (!p || !pg)
        return false;
    ActionManager::preUndoAction(pg, JXUndoKind::InsertTopic);
    ActionManager::backupLayoutData(0x80003);
    JXMMShape* copy = p->addSubTopic(t, up, false);
    if (!copy) {
        // The step was opened before the topic was added, so on failure it has to be thrown away
        // rather than left open with nothing in it.
        ActionManager::clearUndoAction();
        return false;
    }
    // The text goes in first and its format after it, followed by the shape's format, custom bits
    // and style, so the copy shows the same look as the active topic.
    copy->text()->setHtmlText(t->text()->htmlText());
    copy->text()->setTextFormat(t->text()->textFormat(), 0xFFF0);
    copy->setShapeFormat(t->shapeFormat());
    copy->setCustomFormatBits(t->customFormatBits());
    copy->setShapeStyle(t->shapeStyle());
    ActionManager::addAddedItem(copy);
    m_view->selectObject(copy, false);
    m_view->finishCommand(JXViewEvent::ObjectsAdded, true);
    return true;
}

bool JXSelectTool::switchBackOrFrontSelected(bool back)
{
    if (!m_view)
        return false;
    QVector<uint> current;
    for (JXItem* it : m_view->selectedItems())
        current.append(it->id());
    // A selection that differs from the entry at the current position is recorded first, and
    // entries ahead of it are cut off. At B in A, B, C with D now selected, the list becomes A, B,
    // D, and going back leads to B.
    if (m_history.isEmpty() || m_history.value(m_historyPos) != current) {
        while (m_history.size() > m_historyPos + 1)
            m_history.removeLast();
        m_history.append(current);
        // At most 50 entries are kept, and the oldest goes first. The position is set afterwards,
        // so it always points at the entry just added.
        if (m_history.size() > 50)
            m_history.removeFirst();
        m_historyPos = m_history.size() - 1;
    }
    const int next = m_historyPos + (back ? -1 : 1);
    if (next < 0 || next >= m_history.size())
        return false;
    m_historyPos = next;
    QVector<JXItem*> sel;
    // The history holds ids and not pointers, so a topic that is no longer on the page is simply
    // left out of the restored selection.
    if (JXPage* pg = page())
        for (uint id : m_history[next])
            if (JXItem* it = pg->getItemByID(id))
                sel.append(it);
    m_view->selectItems(sel, true);
    return true;
}

void JXSelectTool::collapseMainIdeaToCenter()
{
    JXPage* pg = page();
    JXMMShape* c = pg ? pg->centerTopic(false) : nullptr;
    if (!c || !m_view)
        return;
    ActionManager::preUndoAction(pg, JXUndoKind::Toggle);
    bool any = false;
    // Only direct children of the centre topic that are open and have sub topics are collapsed;
    // deeper topics keep their own state for when the branch is opened again.
    for (int k = 0; k < c->subShapeNum(); ++k)
        if (JXMMShape* s = c->subShapeAt(k))
            if (!s->isCollapsed() && s->subShapeNum() > 0) {
                ActionManager::addChangedItem(s, 0x2002);
                s->setCollapsed(true);
                any = true;
            }
    // If nothing was collapsed the opened step is discarded, so Undo gets no step without effect.
    // The view scrolls to the main topic in both cases.
    if (any)
        m_view->finishCommand(JXViewEvent::ContentChanged, false);
    else
        ActionManager::clearUndoAction();
    m_view->scrollToMainTopic(pg);
}

bool JXSelectTool::keyMoveShape(int key, double dx, double dy)
{
    Q_UNUSED(key);
    if (!m_view || !page())
        return false;
    QVector<JXItem*> items;
    for (JXItem* it : m_view->selectedItems()) {
        JXMMShape* t = it->objToMMShape();
        // Only items with a free position can be nudged: topics without a parent, except callouts,
        // and pictures that sit in no other item. Topics in a branch are placed by the layout, so
        // they are skipped, and the result is false if nothing is left.
        if ((t && t->parentId() == 0 && t->type() != JXKind::Callout) || (!t && (it->type() == JXKind::Picture || it->type() == JXKind::Clipart) && !it->itemParent()))
            items.append(it);
    }
    if (items.isEmpty())
        return false;
    ActionManager::preUndoAction(page(), JXUndoKind::MoveShape);
    for (JXItem* it : items) {
        ActionManager::addChangedItem(it, 2);
        it->moveTo(it->pos() + QPointF(dx, dy));
        // The topic's layout is marked as outdated, because its position has changed.
        if (JXMMShape* t = it->objToMMShape())
            t->markLayoutDirty();
    }
    return m_view->finishCommand(JXViewEvent::ContentChanged, false);
}

void JXSelectTool::clearRelationship()
{
    // The mode and the event depend on whether a relationship was being drawn, so calling this in
    // another mode only clears the fields and leaves that mode active.
    const bool was = m_mode == ModeRelationship;
    m_relStart = nullptr;
    m_secondary = 0;
    m_isDrawingRelationFlag = false;
    if (was) {
        m_mode = ModeSelect;
        if (m_view)
            m_view->raiseEvent(JXViewEvent::MiniToolbarRefresh);
    }
}

bool JXSelectTool::processScaleByWidth(double width)
{
    if (!m_view || !page() || width <= 0)
        return false;
    const QVector<JXMMShape*> topics = selectedTopics();
    if (topics.isEmpty())
        return false;
    // One step covers all selected topics, so a single undo gives each of them its old width back.
    ActionManager::preUndoAction(page(), JXUndoKind::ResizeShape);
    for (JXMMShape* t : topics) {
        ActionManager::addChangedItem(t, 0x2012);
        t->text()->setCustomWidth(1, width);
        // The measured text size must be dropped before calcLayout(), or the topic could be laid
        // out with the size that fitted the old width.
        t->text()->invalidateSize();
        t->calcLayout();
    }
    return m_view->finishCommand(JXViewEvent::FormatChanged, false);
}
