// Topic commands: insert every topic kind, move, relationships, boundaries,
// clipboard and deletion. Each records one undo step, lays out again and
// raises the events of the change.
#include "JXView.h"

#include "ActionManager.h"
#include "ClipbdManager.h"
#include "JXBoundary.h"
#include "JXCallout.h"
#include "JXDocument.h"
#include "JXLayoutMindmap.h"
#include "JXMMShape.h"
#include "JXMultiSel.h"
#include "JXPage.h"
#include "JXRelatConnector.h"
#include "JXSelectTool.h"
#include "JXText.h"
#include "JXToggleDrill.h"
#include "LayoutAction.h"
#include "MapPainter.h"
#include "MapSides.h"
#include "PageEngine.h"

#include <QMimeData>
#include <algorithm>

namespace {
// Set while insertFloatingAlone places its topic.
bool s_floatingSeeksFreeSpot = false;
}

// A branch that changed level is measured again (fonts follow the level).
static void branchChangedLevel(JXMMShape* t)
{
    // The flag is set directly on the topics of the branch, and markLayoutDirty is then called
    // once, on its top topic.
    for (JXMMShape* d : t->allBranchShapes(true))
        d->m_layoutDirty = true;
    t->markLayoutDirty();
}

// A new topic takes the caption of its kind.
static void captionNew(JXMMShape* t)
{
    // Only an empty text is filled, so a topic that already carries text keeps it.
    if (t && t->text() && t->text()->plainText().isEmpty())
        t->text()->setPlainText(t->typeNameU());
}

JXMMShape* JXView::insertSubTopic()
{
    endEditing();
    JXMMShape* parent = activeMMShape();
    if (!m_page || !parent || !parent->isCanAddTopic())
        return nullptr;
    ActionManager::preUndoAction(m_page, JXUndoKind::InsertSubtopic);
    // Only the parent's list of sub-topics changes (and the new topic comes):
    // every position follows from the tree, so undo restores it by layout.
    ActionManager::addChangedItem(parent, JXUndoMask::Structure);
    MapSides::keepShown(parent); // the new topic is balanced, the others stay
    // A collapsed parent is opened first, inside the undo record, so the new topic can be seen and
    // selected.
    if (parent->isCollapsed())
        JXToggleDrill::toggle(parent, false);
    JXMMShape* t = parent->addSubTopic(nullptr, false, true);
    // The record is already open here, so it has to be dropped or a step without any change would
    // stay pending.
    if (!t) {
        ActionManager::clearUndoAction();
        return nullptr;
    }
    captionNew(t);
    ActionManager::addAddedItem(t);
    selectObject(t, false);
    finishCommand(JXViewEvent::ObjectsAdded, true);
    return t;
}

// Adds a sibling next to the active topic: in front of it when before is not zero, behind it when
// it is zero.
JXMMShape* JXView::insertTopic(int before)
{
    endEditing();
    JXMMShape* ref = activeMMShape();
    if (!m_page || !ref)
        return nullptr;
    JXMMShape* parent = ref->parentShape();
    if (!parent || ref->type() == JXKind::MainIdea || ref->type() == JXKind::FloatingTopic || ref->type() == JXKind::SummaryTopic || ref->type() == JXKind::Callout) {
        // no siblings here: a sub-topic instead
        if (ref->type() == JXKind::MainIdea || ref->type() == JXKind::FloatingTopic)
            return insertSubTopic();
        if (!parent)
            return nullptr;
    }
    ActionManager::preUndoAction(m_page, JXUndoKind::InsertTopic);
    ActionManager::addChangedItem(parent, JXUndoMask::Structure);
    MapSides::keepShown(parent);
    JXMMShape* t = parent->addSubTopic(ref, before != 0, true);
    if (!t) {
        ActionManager::clearUndoAction();
        return nullptr;
    }
    captionNew(t);
    ActionManager::addAddedItem(t);
    selectObject(t, false);
    finishCommand(JXViewEvent::ObjectsAdded, true);
    return t;
}

// Puts a new topic in the slot of the first moved sibling and hangs the moved ones under it. With
// siblings A B C D and B and D selected, the result is A T C, where T holds B and D.
JXMMShape* JXView::insertParentTopic()
{
    endEditing();
    JXMMShape* ref = activeMMShape();
    JXMMShape* parent = ref ? ref->parentShape() : nullptr;
    if (!m_page || !parent || ref->type() == JXKind::SummaryTopic || ref->type() == JXKind::Callout)
        return nullptr;
    // Selected siblings under the same parent move together.
    QVector<JXMMShape*> moving;
    for (JXMMShape* t : allMMShapesActive())
        if (t->parentShape() == parent)
            moving.append(t);
    // The active topic is the fallback, so moving.first() below is valid.
    if (moving.isEmpty())
        moving.append(ref);
    // Selection order can differ from tree order. Sorting by place makes first() the leftmost slot
    // and keeps the siblings in their order under the new parent.
    std::sort(moving.begin(), moving.end(), [parent](JXMMShape* a, JXMMShape* b) {
        return parent->subIds().indexOf(a->id()) < parent->subIds().indexOf(b->id());
    });
    ActionManager::preUndoAction(m_page, JXUndoKind::ParentTopic);
    ActionManager::backupLayoutData(ActionManager::StructureMask);
    // The topics are registered before the new parent is created, while parent and kind still have
    // their old values.
    for (JXMMShape* m : moving)
        ActionManager::addChangedItem(m, 0x2003); // kind may change
    JXMMShape* t = parent->addSubTopic(moving.first(), true, true);
    if (!t) {
        ActionManager::clearUndoAction();
        return nullptr;
    }
    captionNew(t);
    ActionManager::addAddedItem(t);
    for (JXMMShape* m : moving) {
        // Using the current count as index appends, so the sorted order is kept.
        t->insertSubShape(m, t->subShapeNum());
        // Under a main idea the new topic takes the main level, so the moved main topics drop one
        // level. Deeper down they are sub-topics before and after.
        if (m->type() == JXKind::MainTopic && t->type() == JXKind::MainTopic)
            JXMMShape::changeTopicType(m, JXKind::SubTopic);
        branchChangedLevel(m);
    }
    selectObject(t, false);
    finishCommand(JXViewEvent::ObjectsAdded, true);
    return t;
}

namespace {

// Where a free topic placed by a command starts looking for room: the view's
// centre, else below the main idea's branches.
QPointF freeTopicStart(JXView* view, JXPage* page)
{
    QPointF at = view->centerPtInPage();
    // A centre of exactly (0, 0) is taken as no answer from the view. The fallback lies under the
    // main idea: with a branch 400 high it is 200 + 80 = 280 below the centre of the main idea.
    if (at.isNull() && page) {
        if (JXMMShape* c = page->centerTopic(false))
            at = c->rect().center() + QPointF(0, c->m_branchRect.height() / 2 + 80);
    }
    return at;
}

} // namespace

JXMMShape* JXView::insertFloatingAlone()
{
    const QPointF at = freeTopicStart(this, m_page);
    // The search for a free place reads where things are on the page, so the layout has to be up
    // to date first.
    if (m_page)
        MapPainter::ensureLaidOut(m_page);
    // The flag is file-wide and read inside insertFloatingAt. It is put back to its former value,
    // so a later insertion by point goes exactly where it is told.
    const bool before = s_floatingSeeksFreeSpot;
    s_floatingSeeksFreeSpot = true;
    JXMMShape* t = insertFloatingAt(at);
    s_floatingSeeksFreeSpot = before;
    return t;
}

// pagePt is the centre of the new topic, not its corner. While s_floatingSeeksFreeSpot is set it
// is only the point from which the search starts.
JXMMShape* JXView::insertFloatingAt(QPointF pagePt)
{
    endEditing();
    if (!m_page)
        return nullptr;
    ActionManager::preUndoAction(m_page, JXUndoKind::InsertFloatingTopic);
    ActionManager::backupLayoutData(ActionManager::StructureMask);
    JXObject* o = m_page->createObjectByType(JXKind::FloatingTopic, true);
    JXMMShape* t = o ? o->objToMMShape() : nullptr;
    if (!t) {
        ActionManager::clearUndoAction();
        return nullptr;
    }
    // Depending on how it was created, the topic may already be on the page; the test prevents
    // adding it a second time.
    if (!m_page->isInPage(t))
        m_page->addShape(t, true);
    captionNew(t);
    // Measured after the caption is set, since the size depends on the text, and before placing,
    // since both the search and the centring need it.
    const QSizeF s = measureTopicSize(t);
    t->setSize(s);
    // A topic placed by the command (not by a click) goes where nothing is.
    const QPointF centre =
        s_floatingSeeksFreeSpot ? PageEngine::of(m_page)->freeSpotNear(pagePt, s, 20) : pagePt;
    // The pin is the top left corner here: a centre of (300, 200) and a size of 100 by 40 give a
    // pin of (250, 180).
    t->setPin(centre - QPointF(s.width() / 2, s.height() / 2));
    t->markLayoutDirty();
    ActionManager::addAddedItem(t);
    selectObject(t, false);
    finishCommand(JXViewEvent::ObjectsAdded, true);
    return t;
}

JXMMShape* JXView::insertCallout()
{
    endEditing();
    JXMMShape* host = activeMMShape();
    // This range test depends on the order of the values in JXKind: kinds numbered from
    // FloatingTopic to Callout are refused as hosts. Adding or moving a kind there changes who can
    // carry a callout.
    if (!m_page || !host || (host->type() >= JXKind::FloatingTopic && host->type() <= JXKind::Callout))
        return nullptr;
    ActionManager::preUndoAction(m_page, JXUndoKind::InsertCallout);
    // a callout in the layout moves topics around its host
    if (m_document && m_document->calloutsInLayout)
        ActionManager::backupLayoutData(ActionManager::StructureMask);
    auto* c = new JXCallout();
    c->text()->setPlainText(c->typeNameU());
    m_page->addShape(c, true);
    // The callout is tied to its host by id and is not inserted into the host's list of
    // sub-topics. The host is marked because its surroundings may need room.
    c->setParentId(host->id());
    host->markLayoutDirty();
    ActionManager::addAddedItem(c);
    selectObject(c, false);
    finishCommand(JXViewEvent::ObjectsAdded, true);
    return c;
}

// Works in two calls. With start set, it only arms the tool and returns true without an undo step;
// without it, the two ends are worked out and the connector is created.
bool JXView::insertRelationship(bool start, JXMMShape* target)
{
    endEditing();
    if (!m_page)
        return false;
    JXSelectTool* tool = m_ownTool;
    if (start) {
        setActiveTool(1);
        if (tool) {
            // the selection is the first end
            if (JXMMShape* s = activeMMShape()) {
                // A press at the topic's centre makes the tool take that topic as first end. The
                // button flag is cleared at once, since no real button is held and later moves
                // must not count as a drag.
                tool->mousePress(s->rect().center(), 0);
                tool->m_leftDown = false;
            }
        }
        return true;
    }
    // The end remembered by the tool goes before the active topic. Without a target, a selection
    // of two or more replaces both ends: with A, B and C selected, the line runs from A to C.
    JXItem* from = tool && tool->relationshipStart() ? tool->relationshipStart() : activeMMShape();
    JXItem* to = target;
    if (!to) {
        const QVector<JXItem*> sel = selectedItems();
        to = sel.size() > 1 ? sel.last() : nullptr;
        if (sel.size() > 1)
            from = sel.first();
    }
    if (!from || !to || from == to) {
        // The half-finished relationship is cleared on this path too, so the next attempt does not
        // start from an old end.
        clearRelationship();
        return false;
    }
    ActionManager::preUndoAction(m_page, JXUndoKind::AddRelationship);
    ActionManager::backupLayoutData(ActionManager::StructureMask);
    auto* rel = new JXRelatConnector();
    rel->fromId = from->id();
    rel->toId = to->id();
    m_page->addShape(rel, true);
    ActionManager::addAddedItem(rel);
    clearRelationship();
    if (m_tool)
        m_tool->setMode(JXTool::ModeSelect);
    selectObject(rel, false);
    finishCommand(JXViewEvent::ObjectsAdded, true);
    return true;
}

// Handles both boundaries and summaries. A summary needs a common parent, because it covers a
// range of siblings; a boundary can also go around topics without one.
bool JXView::insertBoundary(bool summary)
{
    endEditing();
    if (!m_page)
        return false;
    QVector<JXMMShape*> topics;
    // A floating topic can be surrounded by a boundary but not summed up, so it is let in only
    // when summary is false.
    for (JXMMShape* t : allMMShapesActive())
        if (t->isCanAddBoundary() || (!summary && t->type() == JXKind::FloatingTopic))
            topics.append(t);
    if (topics.isEmpty())
        return false;
    // Spanned topics must be siblings: keep those under the reference's parent.
    JXMMShape* parent = topics.first()->parentShape();
    // The first usable topic decides the parent, and topics under another parent are left out. If
    // it has no parent, the other parentless topics are kept with it.
    QVector<JXMMShape*> spanned;
    for (JXMMShape* t : topics)
        if (t->parentShape() == parent)
            spanned.append(t);
    if (summary && !parent)
        return false;
    // Sorted so that first() and last() are the outer ends of the range. Without a parent there is
    // no sibling order, and the selection order stays.
    if (parent)
        std::sort(spanned.begin(), spanned.end(), [parent](JXMMShape* a, JXMMShape* b) {
            return parent->subIds().indexOf(a->id()) < parent->subIds().indexOf(b->id());
        });
    ActionManager::preUndoAction(m_page, summary ? JXUndoKind::InsertSummary : JXUndoKind::InsertBoundary);
    ActionManager::backupLayoutData(ActionManager::StructureMask);
    auto* b = new JXBoundary(summary ? JXKind::Summary : JXKind::Boundary);
    if (parent && summary) {
        // a summary spans the contiguous range between the first and last selected
        const int a = parent->subIds().indexOf(spanned.first()->id());
        const int z = parent->subIds().indexOf(spanned.last()->id());
        // Siblings between the ends are included even if they are not selected: picking the second
        // and fourth gives a = 1 and z = 3, so three ids are added. A plain boundary lists only
        // the selected topics.
        for (int k = a; k <= z; ++k)
            b->topicIds.append(parent->subIds()[k]);
    } else {
        for (JXMMShape* t : spanned)
            b->topicIds.append(t->id());
    }
    m_page->addShape(b, true);
    ActionManager::addAddedItem(b);
    JXOpeObject* select = b;
    if (summary) {
        // The summary topic is a second new item with its own entry in the undo record. When it is
        // created, it becomes the selection instead of the bracket, ready for typing.
        if (JXMMShape* st = b->addSummaryTopic(true)) {
            ActionManager::addAddedItem(st);
            select = st;
        }
    }
    if (parent)
        parent->markLayoutDirty();
    selectObject(select, false);
    finishCommand(JXViewEvent::ObjectsAdded, true);
    return true;
}

// With a parent the topics go into its list from index on, and a negative index means the end.
// Without one they are moved freely to freePos. The result is false when nothing moved.
bool JXView::moveTopics(const QVector<JXMMShape*>& topics, JXMMShape* parent, int index, QPointF freePos, int undoKind,
                        int mapSide)
{
    endEditing();
    if (!m_page || topics.isEmpty())
        return false;
    // The whole list is checked before anything changes. Hanging a topic under its own descendant
    // would make a loop in the tree, so one such topic refuses the whole move.
    for (JXMMShape* t : topics)
        if (parent && (t == parent || t->isAncestorOf(parent)))
            return false; // not into its own branch
    // Inside a record opened by the caller the moves join that record.
    const bool nested = ActionManager::s_undoAction != nullptr;
    if (!nested) {
        ActionManager::preUndoAction(m_page, undoKind);
        ActionManager::backupLayoutData(ActionManager::StructureMask);
    }
    // Main topics that stay where they are keep their side in a balanced map.
    QVector<JXMMShape*> kept;
    // These calls may fix the sides of topics that are not moved. The touched topics are collected
    // in kept so that this can be taken back if the move turns out to do nothing.
    if (parent)
        kept = MapSides::keepShown(parent, topics);
    for (JXMMShape* t : topics)
        if (t->parentShape())
            kept += MapSides::keepShown(t->parentShape(), topics);
    bool changed = false;
    QPointF offset;
    for (int k = 0; k < topics.size(); ++k) {
        JXMMShape* t = topics[k];
        ActionManager::addChangedItem(t, 0x2003); // parent, place and kind
        if (parent) {
            JXMMShape* old = t->parentShape();
            int at = index < 0 ? parent->subShapeNum() : index + k;
            // The side has a meaning only directly under the main idea. It is set before the place
            // is compared, so dropping a topic on the other side in the same slot still counts as
            // a change.
            if (mapSide != 0 && parent->type() == JXKind::MainIdea && t->type() != JXKind::MainIdea && t->mapSide() != mapSide) {
                ActionManager::addChangedItem(t, JXUndoMask::Content);
                t->setMapSide(mapSide);
                changed = true;
            }
            // The target slot counts the list with the topic still in it. With A B C D, moving A
            // to slot 3 gives at = 2, and the result is B C A D. Moving B to slot 1 or 2 leaves it
            // where it is.
            if (old == parent) {
                const int cur = parent->subIds().indexOf(t->id());
                if (cur < at)
                    --at; // removing it first shifts the slot
                if (cur == at)
                    continue;
            }
            // The main idea is the root of the map and is not hung under another topic.
            if (t->type() == JXKind::MainIdea)
                continue;
            parent->insertSubShape(t, at);
            // The kind follows the new parent: directly under the main idea a topic becomes a main
            // topic, anywhere else a sub-topic.
            if (parent->type() == JXKind::MainIdea && (t->type() == JXKind::SubTopic || t->type() == JXKind::FloatingTopic))
                JXMMShape::changeTopicType(t, JXKind::MainTopic);
            else if (parent->type() != JXKind::MainIdea && (t->type() == JXKind::MainTopic || t->type() == JXKind::FloatingTopic))
                JXMMShape::changeTopicType(t, JXKind::SubTopic);
            // A collapsed target is opened, otherwise the moved topic would vanish from sight.
            if (JXMMShape* p = parent; p->isCollapsed())
                p->setCollapsed(false);
            // The former parent lost a topic and must be laid out again as well.
            if (old)
                old->markLayoutDirty();
            branchChangedLevel(t);
            changed = true;
        } else {
            // free position: a root keeps its place, a sub-topic becomes floating
            if (k == 0)
                offset = freePos - t->pos();
            // Only a topic with a parent is detached and turned into a floating one; a root keeps
            // its kind.
            if (JXMMShape* old = t->parentShape()) {
                old->detachSubShape(t);
                JXMMShape::changeTopicType(t, JXKind::FloatingTopic);
            }
            // The offset is taken once, from the first topic, so the group keeps its shape. If the
            // first goes from (100, 100) to (300, 150), another at (180, 100) goes to (380, 150).
            t->setPin(t->pos() + offset);
            branchChangedLevel(t);
            changed = true;
        }
    }
    // Nothing moved, so the fixed sides go back to 0. Only a record opened here is dropped; a
    // caller's record may hold other changes.
    if (!changed) {
        for (JXMMShape* t : kept)
            t->setMapSide(0);
        if (!nested)
            ActionManager::clearUndoAction();
        return false;
    }
    // The caller closes its own record, so only the layout is brought up to date here, with no
    // finishCommand.
    if (nested) {
        JXLayoutMindmap::reLayoutMindMap(m_page);
        return true;
    }
    // A moved selected topic may change its kind and place: the panels that
    // show the selection read it again.
    const QVector<JXItem*> selected = selectedItems();
    const bool selectionMoved = std::any_of(topics.begin(), topics.end(),
                                            [&selected](JXMMShape* t) { return selected.contains(t); });
    return finishCommand(JXViewEvent::ContentChanged, selectionMoved);
}

// The modes child and childFirst put the topics inside the target; before puts them in front of
// it, and any other text behind it. Ids that match no topic on the page are skipped.
bool JXView::moveShapeBySyllabus(QVector<int> ids, int targetId, QString mode)
{
    if (!m_page)
        return false;
    JXMMShape* target = m_page->getMMShapeByID(uint(targetId));
    if (!target)
        return false;
    QVector<JXMMShape*> topics;
    for (int id : ids)
        if (JXMMShape* t = m_page->getMMShapeByID(uint(id)))
            topics.append(t);
    if (mode == QLatin1String("child"))
        return moveTopics(topics, target, target->subShapeNum(), QPointF(), JXUndoKind::MoveShape);
    if (mode == QLatin1String("childFirst"))
        return moveTopics(topics, target, 0, QPointF(), JXUndoKind::MoveShape);
    JXMMShape* parent = target->parentShape();
    if (!parent)
        return false;
    // With the target at place 2, "before" inserts at 2 and the other case at 3. moveTopics
    // corrects the slot when a moved topic comes from the same parent.
    const int i = parent->subIds().indexOf(target->id());
    return moveTopics(topics, parent, mode == QLatin1String("before") ? i : i + 1, QPointF(), 5);
}

bool JXView::replaceShapeText(JXMMShape* topic, QString oldText, QString newText, bool notify)
{
    if (!m_page || !topic || !topic->text())
        return false;
    ActionManager::preUndoAction(m_page, JXUndoKind::ReplaceText);
    ActionManager::addChangedItem(topic, 0x12);
    QString plain = topic->text()->plainText();
    // An empty oldText or a full match replaces the whole text. Otherwise each occurrence is
    // replaced: "red and red" with red to blue gives "blue and blue".
    if (oldText.isEmpty() || plain == oldText)
        plain = newText;
    else
        plain.replace(oldText, newText);
    topic->text()->setPlainText(plain);
    topic->calcLayout();
    JXLayoutMindmap::reLayoutMindMap(m_page);
    // The event is attached to the record before it is pushed. If the push reports false, it is
    // raised by hand below, so listeners hear of the replacement in both cases.
    if (ActionManager::s_undoAction)
        ActionManager::s_undoAction->setContentEvent(JXViewEvent::TextReplaced);
    // always one step, even when the text stays the same
    const bool pushed = ActionManager::addUndoAction();
    if (!pushed)
        raiseEvent(JXViewEvent::TextReplaced);
    if (notify) {
        raiseEvent(JXViewEvent::SelectionChanged);
        raiseEvent(JXViewEvent::ContentChanged);
    }
    repaintChanged();
    return true;
}

bool JXView::setTopicMapSide(int side)
{
    endEditing();
    if (!m_page)
        return false;
    // Only the sign counts: 7 becomes 1, -3 becomes -1, and 0 stays 0, the value without a fixed
    // side.
    side = side > 0 ? 1 : side < 0 ? -1 : 0;
    QVector<JXMMShape*> topics;
    // Only topics that hang under a parent and have another side are taken, so choosing the
    // present side again leaves no undo step.
    for (JXMMShape* t : allMMShapesActive())
        if (t->parentShape() && t->type() != JXKind::SummaryTopic && t->type() != JXKind::Callout && t->mapSide() != side)
            topics.append(t);
    if (topics.isEmpty())
        return false;
    ActionManager::preUndoAction(m_page, JXUndoKind::MoveShape);
    for (JXMMShape* t : topics) {
        ActionManager::addChangedItem(t, JXUndoMask::Content);
        t->setMapSide(side);
    }
    return finishCommand(JXViewEvent::ContentChanged, false);
}

void JXView::toggleCollapse(JXMMShape* topic)
{
    // A topic without sub-topics has nothing to hide, so its state is left alone.
    if (!topic || topic->subShapeNum() == 0)
        return;
    // A collapsed branch keeps no hidden topic selected (the toggle moves it up).
    JXToggleDrill::toggle(topic, !topic->isCollapsed());
}

// ---------------------------------------------------------------------------
// Clipboard and delete

static QVector<JXItem*> topItems(const QVector<JXItem*>& items)
{
    // Drops a topic when one of its ancestors is in the list too, since the branch already brings
    // it along. With A and its child B selected, only A remains. Items that are not topics are
    // kept, except those of kind Trace.
    QVector<JXItem*> out;
    for (JXItem* it : items) {
        bool covered = false;
        if (JXMMShape* t = it->objToMMShape())
            for (JXItem* o : items)
                if (JXMMShape* a = o->objToMMShape())
                    if (a != t && a->isAncestorOf(t))
                        covered = true;
        if (!covered && it->type() != JXKind::Trace)
            out.append(it);
    }
    return out;
}

void JXView::copyShape()
{
    endEditing();
    if (!m_page || !m_document)
        return;
    const QVector<JXItem*> items = topItems(selectedItems());
    // Leaving here keeps the former clipboard content when nothing is selected.
    if (items.isEmpty())
        return;
    if (ClipbdManager* cm = m_document->clipboardManager()) {
        cm->copy(m_page, items);
        s_copiedPage = m_page;
    }
}

void JXView::copyInsertSubTopic()
{
    endEditing();
    JXMMShape* t = activeMMShape();
    if (!m_page || !m_document || !t)
        return;
    ClipbdManager* cm = m_document->clipboardManager();
    if (!cm)
        return;
    // Two separate copies are made: one goes to the clipboard, the other belongs to this method
    // and is freed on return. The paste reads its own copy and does not depend on the clipboard.
    std::unique_ptr<QMimeData> data(cm->copyData(m_page, {t}));
    setClipboardData(cm->copyData(m_page, {t}));
    s_copiedPage = m_page;
    ActionManager::preUndoAction(m_page, JXUndoKind::InsertSubtopic);
    ActionManager::backupLayoutData(0x88003);
    // The active topic is both the source and the target, so its copy ends up beneath it.
    const QVector<JXItem*> added = cm->pasteData(m_page, data.get(), t, true);
    if (added.isEmpty()) {
        ActionManager::clearUndoAction();
        return;
    }
    // The undo record takes the items that placedItems picks out of the result, while the
    // selection below shows the result as returned.
    ActionManager::addAddedItems(ClipbdManager::placedItems(added));
    selectItems(added, false);
    finishCommand(JXViewEvent::ObjectsAdded, true);
}

bool JXView::cutShape()
{
    endEditing();
    const QVector<JXItem*> items = topItems(selectedItems());
    if (!m_page || items.isEmpty())
        return false;
    // The main idea alone cannot be cut. Selected together with other items it is copied with them
    // but filtered out of the deletion below.
    if (items.size() == 1 && items.first()->type() == JXKind::MainIdea)
        return false;
    for (JXItem* it : items)
        if (it->type() == JXKind::Trace)
            return false;
    // Copying comes before the question, so the clipboard holds the items even when the deletion
    // is then refused.
    copyShape();
    QVector<JXItem*> del;
    for (JXItem* it : items)
        if (it->type() != JXKind::MainIdea)
            del.append(it);
    if (!confirmDeleteObjects(del, false))
        return false;
    // The next selection is worked out while the items are still in the tree, because it depends
    // on their neighbours.
    JXOpeObject* next = selectNextForDelete(del);
    ActionManager::preUndoAction(m_page, JXUndoKind::Cut);
    ActionManager::backupLayoutData(ActionManager::StructureMask);
    // Parents are marked now, while the topics still lead to them.
    for (JXItem* it : del)
        if (JXMMShape* p = it->objToMMShape() ? it->objToMMShape()->parentShape() : nullptr)
            p->markLayoutDirty();
    // The selection moves away before the items are deleted, so it does not point at something
    // that is gone.
    selectObject(next, false);
    ActionManager::addDeletedItems(del);
    finishCommand(JXViewEvent::ObjectsRemoved, true);
    return true;
}

// Floating topics pasted without a target go, one after the other, to the
// nearest free places around the view's centre.
static void placePastedFloating(JXView* view, JXPage* page, const QVector<JXItem*>& added)
{
    // Only topics without a parent are placed here; their sub-topics follow them through the
    // layout.
    QVector<JXMMShape*> pending;
    for (JXItem* i : added)
        if (JXMMShape* t = i->objToMMShape())
            if (t->type() == JXKind::FloatingTopic && !t->parentId())
                pending.append(t);
    if (pending.isEmpty())
        return;
    const QPointF at = freeTopicStart(view, page);
    JXLayoutMindmap::reLayoutMindMap(page);   // sizes and extents of the pasted branches
    const PageEngine* e = PageEngine::of(page);
    while (!pending.isEmpty()) {
        JXMMShape* t = pending.takeFirst();
        // Tells the search which branches to ignore: the one being placed and those still waiting,
        // which lie at provisional places. A topic already placed has left pending and counts as
        // an obstacle for the next.
        auto aside = [&pending, t](const JXOpeObject* o) {
            JXMMShape* root = PageEngine::treeRootOf(o);
            return root == t || pending.contains(root);
        };
        // The place must hold the whole branch, not just its top topic. The topic's own rectangle
        // serves when no branch extent is known.
        const QRectF branch = t->m_branchRect.isNull() ? t->rect() : t->m_branchRect;
        const QPointF spot = e->freeSpotNear(at, branch.size(), 20, aside);
        // The topic is shifted by the distance between the two branch centres. With the branch
        // centred at (50, 50) and the spot at (250, 90), the pin moves by (200, 40).
        t->setPin(t->pos() + (spot - branch.center()));
        t->markLayoutDirty();
        // Laid out again after each one, so the next search sees this branch at its final place.
        JXLayoutMindmap::reLayoutMindMap(page);
    }
}

void JXView::pasteShape()
{
    endEditing();
    if (!m_page || !m_document)
        return;
    ClipbdManager* cm = m_document->clipboardManager();
    QMimeData* data = clipboardData();
    // Checked before the record is opened, so content that cannot be pasted leaves neither a step
    // nor a changed document state.
    if (!cm || !data || !ClipbdManager::canPasteData(data))
        return;
    m_document->pasteMarker = true;
    m_document->statusCode = 0;
    JXItem* parent = activeMMShape();
    ActionManager::preUndoAction(m_page, JXUndoKind::Paste);
    ActionManager::backupLayoutData(0x88003);
    const QVector<JXItem*> added = cm->pasteData(m_page, data, parent, ClipbdManager::s_pasteKeepFormat);
    if (added.isEmpty()) {
        ActionManager::clearUndoAction();
        return;
    }
    ActionManager::addAddedItems(ClipbdManager::placedItems(added));
    // With an active topic the pasted items belong to its surroundings and only the layout is
    // needed; without one, floating topics have to be given a place.
    if (parent) {
        if (JXMMShape* p = parent->objToMMShape())
            p->markLayoutDirty();
    } else {
        placePastedFloating(this, m_page, added);
    }
    selectItems(added, false);
    finishCommand(JXViewEvent::ObjectsAdded, true);
    if (added.size() > 1000)
        checkMemory(1200000);
}

// Copies one format of the clipboard into a fresh QMimeData, so the paste cannot choose another
// one. A format has to be both asked for and present.
void JXView::pasteSpecial(QString key)
{
    QMimeData* data = clipboardData();
    if (!data || !m_page || !m_document) {
        return;
    }
    // Narrow the clipboard to the chosen format, then paste as usual.
    auto* narrowed = new QMimeData;
    bool ok = false;
    if (key == QLatin1String(ClipbdManager::kMapMime) && data->hasFormat(key)) {
        narrowed->setData(key, data->data(key));
        ok = true;
    } else if (key == QLatin1String("Image") && data->hasImage()) {
        narrowed->setImageData(data->imageData());
        ok = true;
    } else if (key == QLatin1String("Text Split") && data->hasText()) {
        // The text is passed on with its line breaks. The next case uses simplified(), which also
        // trims the ends and reduces runs of white space to one space.
        narrowed->setText(data->text());
        ok = true;
    } else if (key == QLatin1String("Text") && data->hasText()) {
        // one topic: line breaks become spaces
        narrowed->setText(data->text().simplified());
        ok = true;
    } else if (key == QLatin1String("ImageBase64") && data->hasHtml()) {
        // The picture is taken from data embedded in the HTML. If none can be decoded, ok stays
        // false and the ordinary paste below takes over.
        const QPixmap pix = ClipbdManager::pixFromBase64Data(ClipbdManager::base64ImageData(data->html()));
        if (!pix.isNull()) {
            narrowed->setImageData(pix.toImage());
            ok = true;
        }
    } else if (key == QLatin1String("text/html") && data->hasHtml()) {
        narrowed->setHtml(data->html());
        ok = true;
    }
    // pasteShape reads the full clipboard and opens its own record, so it is called before
    // anything is recorded here. The narrowed data is not needed then and is freed first.
    if (!ok) {
        delete narrowed;
        pasteShape();
        return;
    }
    endEditing();
    ClipbdManager* cm = m_document->clipboardManager();
    JXItem* parent = activeMMShape();
    m_document->pasteMarker = true;
    m_document->statusCode = 0;
    ActionManager::preUndoAction(m_page, JXUndoKind::Paste);
    ActionManager::backupLayoutData(0x88003);
    const QVector<JXItem*> added = cm ? cm->pasteData(m_page, narrowed, parent, key != QLatin1String("Text"))
                                      : QVector<JXItem*>();
    const bool mapData = narrowed->hasFormat(QLatin1String(ClipbdManager::kMapMime));
    // The narrowed data belongs to this method and is freed once the paste has read it, before the
    // early return for an empty result.
    delete narrowed;
    if (added.isEmpty()) {
        ActionManager::clearUndoAction();
        return;
    }
    ActionManager::addAddedItems(ClipbdManager::placedItems(added));
    if (!parent)
        placePastedFloating(this, m_page, added);
    selectItems(added, false);
    finishCommand(JXViewEvent::ObjectsAdded, true);
}

void JXView::deleteShape()
{
    endEditing();
    if (!m_page)
        return;
    QVector<JXItem*> del;
    // topItems leaves out topics that go with their ancestor anyway. The main idea is filtered
    // out, so the map keeps its root.
    for (JXItem* it : topItems(selectedItems()))
        if (it->type() != JXKind::MainIdea)
            del.append(it);
    if (del.isEmpty())
        return;
    if (!confirmDeleteObjects(del, false))
        return;
    JXOpeObject* next = selectNextForDelete(del);
    ActionManager::preUndoAction(m_page, JXUndoKind::DeleteShape);
    ActionManager::backupLayoutData(ActionManager::StructureMask);
    // The topics are gathered completely before the loop below, since keepShown needs the full
    // list of those leaving to tell them from the siblings that stay.
    QVector<JXMMShape*> gone;
    for (JXItem* it : del)
        if (JXMMShape* t = it->objToMMShape())
            gone.append(t);
    for (JXMMShape* t : gone)
        if (JXMMShape* p = t->parentShape()) {
            MapSides::keepShown(p, gone);
            p->markLayoutDirty();
        }
    selectObject(next, false);
    ActionManager::addDeletedItems(del);
    finishCommand(JXViewEvent::ObjectsRemoved, true);
}

void JXView::deleteShapes(JXItem* selection)
{
    // deleteShape works on the selection, so the item is selected first. It stays selected if the
    // deletion is refused.
    if (!selection)
        return;
    selectObject(selection, false);
    deleteShape();
}

// Removes the topics but keeps their sub-topics, which move up into the place of the removed one.
void JXView::deleteTopicOnly()
{
    endEditing();
    if (!m_page)
        return;
    QVector<JXMMShape*> topics;
    // A topic without a parent is left out, because its sub-topics would have nowhere to go.
    for (JXMMShape* t : allMMShapesActive())
        if (t->type() != JXKind::MainIdea && t->parentShape())
            topics.append(t);
    if (topics.isEmpty())
        return;
    QVector<JXItem*> del(topics.begin(), topics.end());
    if (!confirmDeleteObjects(del, false))
        return;
    ActionManager::preUndoAction(m_page, JXUndoKind::DeleteShape);
    ActionManager::backupLayoutData(ActionManager::StructureMask);
    JXOpeObject* next = nullptr;
    for (JXMMShape* t : topics) {
        JXMMShape* p = t->parentShape();
        if (!p)
            continue;
        int at = p->subIds().indexOf(t->id());
        // A copy of the ids is walked, because insertSubShape takes the topics out of this list
        // during the loop.
        const QVector<uint> subs = t->subIds();
        for (uint id : subs)
            if (JXMMShape* c = m_page->getMMShapeByID(id)) {
                ActionManager::addChangedItem(c, 0x2003);
                // Each sub-topic goes right behind the topic being removed, in order. For A T B
                // with x and y under T, at starts at 1, x goes to 2 and y to 3, giving A T x y B;
                // once T is deleted, A x y B remains.
                p->insertSubShape(c, ++at);
                // A sub-topic that now hangs directly under the main idea rises to a main topic.
                if (p->type() == JXKind::MainIdea && c->type() == JXKind::SubTopic)
                    JXMMShape::changeTopicType(c, JXKind::MainTopic);
                branchChangedLevel(c);
            }
        p->markLayoutDirty();
        // The parent of the topic handled last becomes the selection.
        next = p;
    }
    // Selection and deletion come after the loop, when the sub-topics already hang elsewhere and
    // are not taken along with their former parent.
    selectObject(next, false);
    ActionManager::addDeletedItems(del);
    finishCommand(JXViewEvent::ObjectsRemoved, true);
}
