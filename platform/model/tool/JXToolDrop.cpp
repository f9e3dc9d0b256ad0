// Drags that insert from outside the map: clip art from the library, ideas
// from the idea panel, text and files from other programs. The view's drag
// preview object (one item or a JXMultiSel) carries the operation flag 0x100
// and follows the pointer; the topic under the pointer is the drop target.
// The release places the preview where it was dropped: new topics become
// sub-topics of the target topic, clip art becomes its picture.
#include "JXTool.h"

#include "ActionManager.h"
#include "JXImage.h"
#include "JXLayoutMindmap.h"
#include "JXMMShape.h"
#include "JXMultiSel.h"
#include "JXPage.h"
#include "JXView.h"
#include "LayoutAction.h"
#include "PageEngine.h"

namespace {

// Vertical space, in page units, between one stacked preview item and the next.
constexpr double kStackGap = 8;

// Asks the page's grid for objects within 4 units of pt and returns the first visible topic whose
// rectangle, grown by 4 on each side, contains the point. Objects flagged DragPreview are skipped
// because the preview sits right under the pointer and would otherwise be found as its own target.
// Returns null when no topic qualifies.
JXMMShape* dropTopicAt(JXPage* page, QPointF pt)
{
    PageEngine* e = PageEngine::of(page);
    for (void* h : e->grid.at(pt, 4)) {
        auto* o = static_cast<JXOpeObject*>(h);
        JXMMShape* t = o->objToMMShape();
        if (!t || (o->opeFlags() & JXOpeObject::DragPreview) || t->isHidden(true))
            continue;
        if (t->rect().adjusted(-4, -4, 4, 4).contains(pt))
            return t;
    }
    return nullptr;
}

bool isPicture(const JXItem* it)
{
    return it->type() == JXKind::Picture || it->type() == JXKind::Clipart;
}

QRectF areaOf(const QVector<JXItem*>& items)
{
    QRectF r;
    for (JXItem* it : items)
        r |= it->rect();
    return r.adjusted(-6, -6, 6, 6);
}

// The tool mode to return to when the drag ends. It is one variable for the whole program, not one
// per tool.
int s_modeBeforeDrag = JXTool::ModeSelect;

} // namespace

// Flattens the view's preview object into a list: the members of a multi-selection, a single item
// wrapped in a list, or nothing when there is no view or no preview.
QVector<JXItem*> JXTool::insertPreviewItems() const
{
    JXOpeObject* o = m_view ? m_view->m_dragPreview : nullptr;
    if (!o)
        return {};
    if (JXMultiSel* ms = o->objToMultiSel())
        return ms->items();
    if (JXItem* it = o->objToItem())
        return {it};
    return {};
}

// Stacks the preview items downwards, the first one centred on pt.
void JXTool::placeInsertPreview(QPointF pt)
{
    const QVector<JXItem*> items = insertPreviewItems();
    if (items.isEmpty())
        return;
    JXPage* page = m_view->page();
    // Only the first item is centred vertically; the others follow below it. With pt.y 100 and a
    // first item 40 high, its top is 80 and the second item starts at 80 + 40 + 8 = 128.
    double y = pt.y() - items.first()->size().height() / 2;
    bool topics = false;
    for (JXItem* it : items) {
        const QSizeF s = it->size();
        it->moveTo(QPointF(pt.x() - s.width() / 2, y));
        y += s.height() + kStackGap;
        if (JXMMShape* t = it->objToMMShape()) {
            // Topics are only marked here and laid out together once after the loop. Other items
            // get their outline and grid entry refreshed at once, since the layout call is made
            // only for topics.
            t->markLayoutDirty();
            topics = true;
        } else if (page) {
            it->updateOutline(false);
            PageEngine::of(page)->indexObject(it);
        }
    }
    if (topics && page)
        JXLayoutMindmap::reLayoutMindMap(page);
}

// Flags the preview items, switches the tool to drop-preview mode and runs a first move so that
// the target is known at once. Returns false without changing anything when there is no page or
// the kind lies outside OpeInsertText to OpeInsertIdea.
bool JXTool::startInsertDrag(QPointF pt, int kind)
{
    if (!m_view || !m_view->page() || kind < OpeInsertText || kind > OpeInsertIdea)
        return false;
    const QVector<JXItem*> items = insertPreviewItems();
    for (JXItem* it : items)
        it->addOpeFlag(JXOpeObject::DragPreview);
    // A second start during a running drag must not save ModeDropPreview, or ending the drag would
    // leave the tool stuck in it.
    if (m_mode != ModeDropPreview)
        s_modeBeforeDrag = m_mode;
    m_mode = ModeDropPreview;
    m_opeKind = kind;
    m_pressPt = m_lastPt = pt;
    placeInsertPreview(pt);
    moveInsertDrag(pt);
    m_view->setToolCursor(13);
    return true;
}

void JXTool::moveInsertDrag(QPointF pt)
{
    if (!m_view || !m_view->page() || !isInsertDragging())
        return;
    const QVector<JXItem*> items = insertPreviewItems();
    // The repaint area gathers the old item positions and old target here, then the new ones after
    // the move, so that no trace of the earlier preview or target highlight remains.
    QRectF dirty = areaOf(items);
    if (m_view->m_dropTarget)
        dirty |= m_view->m_dropTarget->rect().adjusted(-6, -6, 6, 6);
    m_lastPt = pt;
    placeInsertPreview(pt);
    JXMMShape* target = dropTopicAt(m_view->page(), pt);
    // clip art lands on any topic; new topics on topics that take sub-topics
    if (target && m_opeKind != OpeInsertClipart && !target->isCanAddTopic())
        target = nullptr;
    m_view->m_dropTarget = target;
    m_view->m_dropAttachParent = target;
    dirty |= areaOf(items);
    if (target)
        dirty |= target->rect().adjusted(-6, -6, 6, 6);
    m_view->viewUpdateTool(dirty);
}

void JXTool::releaseInsertDrag(QPointF pt, unsigned)
{
    if (!m_view || !m_view->page() || !isInsertDragging()) {
        resetInsertDrag();
        return;
    }
    JXPage* page = m_view->page();
    const int kind = m_opeKind;
    // A last move brings the preview and the drop target to the release point, so the target must
    // be read after this call.
    moveInsertDrag(pt);
    const QVector<JXItem*> items = insertPreviewItems();
    JXMMShape* target = m_view->m_dropTarget;
    if (items.isEmpty()) {
        resetInsertDrag();
        return;
    }
    // a caller with its own record (the canvas's drop operations) closes it
    const bool ownRecord = ActionManager::s_undoAction == nullptr;
    // The record has to be open, with the layout and the target backed up, before the loop below
    // changes either of them.
    if (ownRecord) {
        ActionManager::preUndoAction(page, kind == OpeInsertClipart ? JXUndoKind::InsertShape : JXUndoKind::InsertSubtopic);
        ActionManager::backupLayoutData(0x8002);
        if (target)
            ActionManager::addChangedItem(target, 0x2003);
    }
    QVector<JXItem*> added;
    QVector<JXMMShape*> docked;
    for (JXItem* it : items) {
        it->removeOpeFlag(JXOpeObject::DragPreview);
        JXMMShape* t = it->objToMMShape();
        // A dropped main idea never docks; it stays a separate item on the page. Other topics are
        // appended after the target's last sub-topic and become main topics under a main idea, or
        // sub-topics under anything else.
        if (target && t && t != target && t->type() != JXKind::MainIdea) {
            target->insertSubShape(t, target->subShapeNum());
            JXMMShape::changeTopicType(t, target->type() == JXKind::MainIdea ? JXKind::MainTopic : JXKind::SubTopic);
            docked.append(t);
        } else if (target && kind == OpeInsertClipart && isPicture(it) && it->parentObj()) {
            // The preview gave the picture its own grid entry, which is removed before the picture
            // moves into the target. A picture without a parent does not get here and is added as
            // a loose item.
            PageEngine::of(page)->unindexObject(it);
            it->parentObj()->moveChildTo(it, target);
            target->calcLayout();
            continue;   // part of the target's content now
        }
        added.append(it);
    }
    // A collapsed target is opened so that the topics just docked are visible.
    if (target && target->isCollapsed() && !docked.isEmpty())
        target->setCollapsed(false);
    // Formats are applied in a second pass, once every docked topic has its place and type and the
    // target is expanded.
    for (JXMMShape* t : docked)
        JXMMShape::applyFormatWhenDocking(t, target, false);
    if (target)
        target->markLayoutDirty();
    JXLayoutMindmap::reLayoutMindMap(page);
    if (ownRecord)
        ActionManager::addAddedItems(added);
    m_view->m_dragPreview = nullptr;
    m_view->m_dropTarget = nullptr;
    m_view->m_dropAttachParent = nullptr;
    m_opeKind = OpeNone;
    m_mode = s_modeBeforeDrag;
    if (ownRecord) {
        // When all the items went into the target as pictures, added is empty, so the target
        // itself is selected. With a caller's record, only the items in added are selected and
        // finishCommand is not called.
        m_view->selectItems(added.isEmpty() && target ? QVector<JXItem*>{target} : added, false);
        m_view->finishCommand(JXViewEvent::ObjectsAdded, true);
    } else {
        m_view->selectItems(added, true);
    }
    m_view->setToolCursor(1);
}

// Ends a drag without inserting: restores the mode, forgets the drop target and repaints where its
// highlight was. The tool's own state is reset even when there is no view.
void JXTool::resetInsertDrag()
{
    // Read before the fields change, because the repaint at the end depends on whether a drag was
    // running.
    const bool was = isInsertDragging() || m_mode == ModeDropPreview;
    if (isInsertDragging())
        m_opeKind = OpeNone;
    if (m_mode == ModeDropPreview)
        m_mode = s_modeBeforeDrag;
    if (!m_view)
        return;
    QRectF dirty;
    if (m_view->m_dropTarget)
        dirty = m_view->m_dropTarget->rect().adjusted(-6, -6, 6, 6);
    m_view->m_dropTarget = nullptr;
    m_view->m_dropAttachParent = nullptr;
    if (was && !dirty.isEmpty())
        m_view->viewUpdateTool(dirty);
}

// Turns preview items that are already in position into ordinary page items. When attachTo is a
// topic, pictures that hang under another parent move into that topic; the remaining items are
// placed on the page and, unless they are topics, indexed in the grid. Null items are skipped.
void JXTool::insertDragObjects(const QVector<JXItem*>& items, JXItem* attachTo)
{
    if (!m_view || !m_view->page())
        return;
    JXPage* page = m_view->page();
    JXMMShape* topic = attachTo ? attachTo->objToMMShape() : nullptr;
    QVector<JXItem*> placed;
    for (JXItem* it : items) {
        if (!it)
            continue;
        it->removeOpeFlag(JXOpeObject::DragPreview);
        if (topic && isPicture(it) && it->parentObj() && it->parentObj() != topic) {
            PageEngine::of(page)->unindexObject(it);
            it->parentObj()->moveChildTo(it, topic);
            topic->calcLayout();
            continue;
        }
        it->updateTransform();
        it->updateOutline(false);
        if (!it->objToMMShape())
            PageEngine::of(page)->indexObject(it);
        placed.append(it);
    }
    if (topic)
        JXLayoutMindmap::reLayoutMindMap(page);
    // The preview pointer is dropped once its items have become real ones, so that later preview
    // handling cannot move them. A multi-selection is dropped without comparing its members.
    if (m_view->m_dragPreview && (m_view->m_dragPreview->objToMultiSel() || items.contains(m_view->m_dragPreview->objToItem())))
        m_view->m_dragPreview = nullptr;
    m_view->selectItems(topic ? QVector<JXItem*>{topic} : placed, true);
    m_view->viewUpdateTool(areaOf(placed));
}
