/*
 * Records one edit of a page and plays it back in both directions. While the edit runs, m_before
 * gathers old states, added items are noted by id, and deleted objects move from the page into
 * m_pool. close() then places the added objects, captures the matching after state and drops what
 * did not change. unExecute() and execute() move objects between page and pool and apply the
 * before or after state; m_done makes them alternate. close() has to run after the edit and before
 * the first undo.
 */
#include "LayoutAction.h"
#include "UndoRepaint.h"
#include "ShapeOrder.h"
#include "JXPage.h"
#include "JXDocument.h"
#include "JXMMShape.h"
#include "JXDocXml.h"
#include "JXView.h"
#include "JXMultiSel.h"
#include "JXIdeaSheet.h"
#include "JXLayoutMindmap.h"

#include <algorithm>

LayoutAction::LayoutAction(JXPage* page, const QString& name) : JXOpeAction(name), m_page(page)
{
    // The document must be set first: the selection and the options below are read through it.
    // Both are taken at construction, so the action has to be created before the edit starts.
    if (page)
        setDocument(page->document());
    m_before.selection = currentSelection();
    m_docBefore = docOptions();
}

LayoutAction::DocOptions LayoutAction::docOptions() const
{
    DocOptions o;
    if (m_doc) {
        o.timelineTurnWidth = m_doc->timelineTurnWidth;
        o.calloutsInLayout = m_doc->calloutsInLayout;
    }
    return o;
}

void LayoutAction::applyDocOptions(const DocOptions& options)
{
    // m_docChanged is decided in close(). A step that left the options alone does not write them
    // back, so it cannot overwrite a later setting.
    if (!m_doc || !m_docChanged)
        return;
    m_doc->timelineTurnWidth = options.timelineTurnWidth;
    m_doc->calloutsInLayout = options.calloutsInLayout;
}

LayoutAction::~LayoutAction()
{
    // The pool owns the objects that are off the page at this moment: the deleted ones after the
    // edit or a redo, the added ones after an undo.
    qDeleteAll(m_pool);
}

QVector<uint> LayoutAction::currentSelection() const
{
    // For a multiple selection the reference item's id goes first; restoreSelection() relies on
    // that order.
    QVector<uint> ids;
    JXView* v = m_doc ? m_doc->view() : nullptr;
    if (!v || !v->m_selection)
        return ids;
    JXOpeObject* sel = v->m_selection;
    if (JXMultiSel* ms = sel->objToMultiSel()) {
        if (ms->refItem())
            ids.append(ms->refItem()->id());
        for (JXItem* i : ms->items())
            if (i != ms->refItem())
                ids.append(i->id());
    } else {
        ids.append(sel->id());
    }
    return ids;
}

void LayoutAction::backupRelayoutData(unsigned mask)
{
    if (m_page)
        m_before.capturePage(m_page, mask);
}

void LayoutAction::addChangedItem(JXItem* item, unsigned mask)
{
    // Items of other pages are ignored, and a mask of 0 stands for geometry alone.
    if (item && item->page() == m_page)
        m_before.captureItemInto(item, mask ? mask : 0x2);
}

void LayoutAction::addAddedItem(JXItem* item)
{
    // Just the id is noted, and once per item. The place among the siblings is worked out later,
    // because further insertions of the same edit could still shift it.
    if (item && !m_addedSet.contains(item->id())) {
        m_addedSet.insert(item->id());
        m_addedIds.append(item->id());
    }
}

namespace {
// How far past the sibling found last the next one is looked for before the
// parent's siblings are indexed.
constexpr size_t kNearSiblings = 8;
// Objects of one parent found by a scan of all its children before their
// index is built: a step that adds or deletes a few topics under a parent of
// a thousand children scans them, far cheaper than indexing them.
constexpr int kScansBeforeIndex = 4;
}

// Finds where an object sits: its place in the parent's children and, for a topic, its place among
// the parent topic's subtopics. With a SiblingIndex it tries a short stretch after the last hit,
// then a few full scans, then a built index, which keeps large batches from scanning all siblings
// for each object.
LayoutAction::Placement LayoutAction::placementOf(JXObject* o, SiblingIndex* siblings) const
{
    Placement p;
    p.id = o->id();
    JXObject* parent = o->parentObj();
    // 0 stands for an object that lies directly on the page.
    p.parentObjId = (parent && !parent->isPageObject()) ? parent->id() : 0;
    if (parent && siblings) {
        const std::vector<JXObject*>& kids = parent->children();
        int& last = siblings->lastChild[parent];
        // With the last hit at 9 the search covers places 10 to 17, so objects asked for in
        // sibling order are found after few comparisons.
        const size_t near = std::min(kids.size(), size_t(last) + kNearSiblings);
        const auto found = std::find(kids.begin() + std::min(kids.size(), size_t(last)), kids.begin() + near, o);
        if (found != kids.begin() + near) {
            p.index = int(found - kids.begin());
            // The counter rises only when the near search missed and no index exists. Four misses
            // under one parent are scanned; the fifth builds the index.
            last = p.index + 1;
        } else if (!siblings->children.contains(parent) && siblings->childScans[parent]++ < kScansBeforeIndex) {
            const auto at = std::find(kids.begin(), kids.end(), o);
            p.index = at == kids.end() ? -1 : int(at - kids.begin());
            last = p.index + 1;
        } else {
            auto it = siblings->children.find(parent);
            if (it == siblings->children.end()) {
                it = siblings->children.insert(parent, {});
                it->reserve(int(kids.size()));
                for (size_t i = kids.size(); i-- > 0;)
                    it->insert(kids[i], int(i));   // from the end: the first of repeats wins
            }
            p.index = it->value(o, -1);
            // For an object not found the index is -1, which puts the cursor back to 0.
            last = p.index + 1;
        }
    } else {
        p.index = parent ? parent->indexOfChild(o) : -1;
    }
    if (JXMMShape* t = o->objToMMShape()) {
        p.parentTopicId = t->parentId();
        if (JXMMShape* pt = t->parentShape()) {
            if (siblings) {
                // The same three-stage search, now over the ids of the parent topic's subtopics.
                const QVector<uint>& ids = pt->subIds();
                int& last = siblings->lastSubtopic[pt];
                const int near = qMin(ids.size(), qMax(0, last) + int(kNearSiblings));
                const auto found = std::find(ids.begin() + qMin(ids.size(), qMax(0, last)), ids.begin() + near, t->id());
                if (found != ids.begin() + near) {
                    p.subIndex = int(found - ids.begin());
                    last = p.subIndex + 1;
                } else if (!siblings->subtopics.contains(pt) && siblings->subtopicScans[pt]++ < kScansBeforeIndex) {
                    p.subIndex = ids.indexOf(t->id());
                    last = p.subIndex + 1;
                } else {
                    auto it = siblings->subtopics.find(pt);
                    if (it == siblings->subtopics.end()) {
                        // Filled from the end as well, so a repeated id yields its first place,
                        // just as indexOf() does.
                        it = siblings->subtopics.insert(pt, {});
                        it->reserve(ids.size());
                        for (int i = ids.size(); i-- > 0;)
                            it->insert(ids.at(i), i);
                    }
                    p.subIndex = it->value(t->id(), -1);
                    last = p.subIndex + 1;
                }
            } else {
                p.subIndex = pt->subIds().indexOf(t->id());
            }
        }
    }
    return p;
}

// Takes an object off its page and hands its ownership to the pool. An id that is not on the page
// is passed over.
void LayoutAction::detach(const Placement& p)
{
    JXObject* o = m_page ? m_page->objectByID(p.id) : nullptr;
    if (!o)
        return;
    m_page->remove(o, false);
    // The object just removed is the current bearer of the id, so a different one left in the pool
    // under that id is deleted.
    JXObject*& slot = m_pool[p.id];
    if (slot && slot != o)
        delete slot;
    slot = o;
}

void LayoutAction::attachAll(const QVector<Placement>& list)
{
    JXPage* page = m_page;
    if (!page)
        return;
    // objects first in ascending position (exact z-order), then the tree links in record order
    QVector<const Placement*> sorted;
    // Objects no longer in the pool are not inserted again, though their tree links are still set
    // below.
    for (const Placement& p : list)
        if (m_pool.contains(p.id))
            sorted.append(&p);
    // Objects directly on the page go first, so parents are there when nested ones look them up.
    // Ascending places matter too: with 2 and 5 to fill, inserting 5 first would let the later
    // insertion at 2 push it to 6.
    std::stable_sort(sorted.begin(), sorted.end(), [](const Placement* a, const Placement* b) {
        if ((a->parentObjId == 0) != (b->parentObjId == 0))
            return a->parentObjId == 0;
        return a->index < b->index;
    });
    for (const Placement* p : sorted) {
        JXObject* o = m_pool.value(p->id);
        if (p->parentObjId) {
            JXObject* parent = page->objectByID(p->parentObjId);
            // Without its parent the object stays in the pool, which goes on owning it.
            if (!parent)
                continue;
            m_pool.remove(p->id);
            parent->insertChild(p->index, o, false);
        } else {
            m_pool.remove(p->id);
            page->insertShape(p->index, o->objToItem(), false);
        }
        // The link is cleared until the second loop, which runs when the objects are back and
        // parents can be found.
        if (JXMMShape* t = o->objToMMShape())
            t->setParentId(0);
    }
    // in ascending place among the siblings: each goes where it was, also
    // before one of its own step recorded earlier
    QVector<const Placement*> links;
    links.reserve(list.size());
    for (const Placement& p : list)
        links.append(&p);
    std::stable_sort(links.begin(), links.end(), [](const Placement* a, const Placement* b) {
        return a->subIndex < b->subIndex;
    });
    for (const Placement* p : links) {
        JXMMShape* t = page->getMMShapeByID(p->id);
        if (!t)
            continue;
        // A place beyond the end is cut back: 4 under a parent with 2 subtopics becomes 2, the
        // end. An unknown place, -1, also means the end. With no such parent on the page the
        // recorded id is set as it is, 0 for a topic without one.
        if (JXMMShape* pt = page->getMMShapeByID(p->parentTopicId))
            pt->insertSubShape(t, p->subIndex < 0 ? pt->subShapeNum() : qMin(p->subIndex, pt->subShapeNum()));
        else
            t->setParentId(p->parentTopicId);
    }
}

void LayoutAction::addDeletedItem(JXItem* item)
{
    if (!item || item->page() != m_page)
        return;
    QVector<JXObject*> objs;
    if (JXMMShape* t = item->objToMMShape()) {
        // the whole branch goes, deepest last so that undo re-adds parents first
        for (JXMMShape* s : t->allBranchShapes(true))
            objs.append(s);
    } else {
        objs.append(item);
    }
    // All placements are taken while the branch is still whole, and removal starts only
    // afterwards, so they describe the page before this deletion. With 3 earlier entries and a
    // branch of 2, the loop below detaches entry 4 and then entry 3.
    for (JXObject* o : objs) {
        const Placement p = placementOf(o);
        m_deleted.append(p);
    }
    // remove children before parents, keeping recorded indexes valid in reverse
    for (int i = objs.size() - 1; i >= 0; --i)
        detach(m_deleted[m_deleted.size() - objs.size() + i]);
}

void LayoutAction::updateBackupItemParent(JXItem* item)
{
    // Keeps the parent's old list of subtopics, so it must be called before the item changes
    // parent.
    if (JXMMShape* t = item ? item->objToMMShape() : nullptr)
        if (JXMMShape* p = t->parentShape())
            m_before.captureItemInto(p, 0x1);
}

bool LayoutAction::close()
{
    // Further calls change nothing and repeat the first answer: whether the step holds anything
    // worth keeping.
    if (m_closed)
        return !m_empty;
    m_closed = true;
    if (!m_page) {
        m_empty = true;
        return false;
    }
    // placements of added objects (those not settled ahead)
    SiblingIndex own;
    SiblingIndex& siblings = m_settling ? *m_settling : own;
    // Starts where settleAdded() stopped, so no object is placed twice. Objects added and gone
    // again before the close get no placement.
    for (int k = m_settled; k < m_addedIds.size(); ++k)
        if (JXObject* o = m_page->objectByID(m_addedIds[k]))
            m_added.append(placementOf(o, &siblings));
    m_settled = m_addedIds.size();
    m_settling.reset();
    // after state of what was captured before
    m_after.mask = m_before.mask;
    if (m_before.mask & 0x1) {
        for (JXObject* o : m_page->shapes())
            m_after.order.append(o->id());
        m_after.centerId = m_page->centerTopicId();
        // An unchanged order is dropped together with its mask bit, which makes apply() treat the
        // step as one that moves nothing. Changed links of single items are still found by the
        // item comparison below.
        if (m_after.order == m_before.order && m_after.centerId == m_before.centerId) {
            m_before.order.clear();
            m_after.order.clear();
            m_before.mask &= ~0x1u;
            m_after.mask &= ~0x1u;
            m_hasOrder = false;
        } else {
            m_hasOrder = true;
        }
    }
    if (m_before.mask & 0x8000) {
        m_after.pageProps = JXDocXml::pageState(m_page);
        // Empty properties on both sides tell apply() to leave the page's own alone.
        if (m_after.pageProps == m_before.pageProps) {
            m_before.pageProps.clear();
            m_after.pageProps.clear();
        }
    }
    // Must come before the loop, which captures the after state of the entries this moves into the
    // item table.
    if (m_before.compactMask)
        m_before.settleCompact(m_page);
    for (auto it = m_before.items.begin(); it != m_before.items.end();) {
        JXObject* o = m_page->objectByID(it.key());
        JXItem* item = o ? o->objToItem() : nullptr;
        if (!item) {
            ++it;   // deleted: restored from the pool
            continue;
        }
        // Captured with the entry's own mask, so both sides hold the same groups. Items that come
        // out equal are removed, and the step keeps real changes only.
        JXItemState after = JXPageState::captureItem(item, it->mask);
        if (after.sameAs(it.value())) {
            it = m_before.items.erase(it);
            continue;
        }
        m_after.items.insert(it.key(), after);
        ++it;
    }
    m_after.selection = currentSelection();
    m_docAfter = docOptions();
    m_docChanged = !(m_docAfter == m_docBefore);
    // The selection is left out of this test: an edit that changed nothing but the selection
    // counts as empty.
    m_empty = !m_docChanged && m_added.isEmpty() && m_deleted.isEmpty() && !m_hasOrder && m_after.items.isEmpty()
        && m_before.pageProps.isEmpty() && m_ideas.isEmpty();
    // Additions take precedence when a step both adds and deletes.
    if (!m_added.isEmpty())
        m_contentEvent = JXViewEvent::ObjectsAdded;
    else if (!m_deleted.isEmpty())
        m_contentEvent = JXViewEvent::ObjectsRemoved;
    return !m_empty;
}

// Does part of close()'s placing ahead of time and returns how many added objects are left. With
// 250 added and a count of 100, successive calls return 150, 50 and 0. The sibling index is kept
// between the calls and not updated, so the page's structure must stay as it is from the first
// call until close().
int LayoutAction::settleAdded(int count)
{
    if (m_closed || !m_page)
        return 0;
    if (!m_settling)
        m_settling.reset(new SiblingIndex);
    const int end = qMin(m_addedIds.size(), m_settled + qMax(0, count));
    for (; m_settled < end; ++m_settled)
        if (JXObject* o = m_page->objectByID(m_addedIds[m_settled]))
            m_added.append(placementOf(o, m_settling.get()));
    return m_addedIds.size() - m_settled;
}

void LayoutAction::restoreOrder(const QVector<uint>& order, uint centerId)
{
    if (order.isEmpty())
        return;
    // Set before the early return below, since the central topic can change while the order stays
    // the same.
    m_page->setCenterTopicId(centerId);
    // Objects put back at their own places are in order already.
    const std::vector<JXObject*>& shapes = m_page->shapes();
    if (shapes.size() == size_t(order.size())
        && std::equal(shapes.begin(), shapes.end(), order.begin(), [](const JXObject* o, uint id) { return o->id() == id; }))
        return;
    QHash<uint, int> rank;
    rank.reserve(order.size());
    // Maps each id to its target place: the order 9, 4, 7 gives 9 rank 0, 4 rank 1 and 7 rank 2.
    for (int i = 0; i < order.size(); ++i)
        rank.insert(order[i], i);
    sortShapesByRank(m_page, rank);
}

// Expects the step's objects to be on the page already, because snapshots find their items by id.
// Items and page properties come first, then the order, then one layout over the result, and last
// the selection.
void LayoutAction::apply(const JXPageState& state)
{
    // What moves is repainted by the layout; a step that changes only how
    // topics look (no structure) moves nothing and repaints them here.
    const unsigned looks = JXUndoMask::Text | JXUndoMask::Content | JXUndoMask::Marks | JXUndoMask::TextFormat;
    const bool structural = state.mask & JXUndoMask::Structure;
    // By id: restoring a topic may delete and remake the items below it.
    QVector<uint> restyled;
    for (auto it = state.items.constBegin(); it != state.items.constEnd(); ++it) {
        JXObject* o = m_page->objectByID(it.key());
        // A snapshot whose item is not on the page is skipped; the before state also keeps entries
        // of deleted items.
        if (JXItem* item = o ? o->objToItem() : nullptr) {
            if (!structural && (it.value().mask & looks)) {
                UndoRepaint::markShown(item);   // where it showed
                restyled.append(it.key());
            }
            JXPageState::restoreItem(item, it.value());
        }
    }
    if (!state.pageProps.isEmpty())
        JXDocXml::restorePageState(m_page, state.pageProps);
    if (m_hasOrder)
        restoreOrder(state.order, state.centerId);
    // a laid-out page lays out again what the snapshots touched (connectors,
    // boundaries, spatial index, page rectangle); the undo manager reports
    // the new size. A page never laid out is left to its first layout.
    if (m_page->m_spatialExt)
        JXLayoutMindmap::reLayoutMindMap(m_page);
    // The second marking, after the layout, covers where the items show now; the first covered
    // where they showed before.
    for (uint id : qAsConst(restyled)) {
        JXObject* o = m_page->objectByID(id);
        if (JXItem* item = o ? o->objToItem() : nullptr)
            UndoRepaint::markShown(item);
    }
    restoreSelection(state.selection);
}

// Has the view let go of its objects before any are taken off the page or remade, provided it is
// showing this page.
void LayoutAction::releaseView() const
{
    JXView* v = m_doc ? m_doc->view() : nullptr;
    if (v && m_page && v->m_page == m_page)
        v->forgetObjects();
}

void LayoutAction::restoreSelection(const QVector<uint>& ids)
{
    JXView* v = m_doc ? m_doc->view() : nullptr;
    if (!v || v->m_page != m_page)
        return;
    // the first id is the reference item: last in the view's selection
    QVector<JXItem*> items;
    // Turns the stored order by one place: 7, 3, 5 is looked up as 3, 5, 7, which puts the
    // reference item 7 last. Ids no longer on the page are left out, and with an empty list the
    // modulo is not reached.
    for (int k = 1; k <= ids.size(); ++k)
        if (JXItem* i = m_page->getItemByID(ids[k % ids.size()]))
            items.append(i);
    v->selectItems(items, false);
}

// Added objects leave in reverse order of their recording, then the deleted ones return, and only
// then are the old states applied.
void LayoutAction::unExecute()
{
    if (!m_page || !m_done)
        return;
    releaseView();
    for (int i = m_added.size() - 1; i >= 0; --i)
        detach(m_added[i]);
    attachAll(m_deleted);
    // Comes before apply(), so that the layout run there sees the restored options.
    applyDocOptions(m_docBefore);
    apply(m_before);
    if (m_doc)
        m_ideas.restoreTo(m_doc->ideaSheet());
    m_done = false;
}

// Has to be called before close(), where the removed ideas count as a change and keep the step
// from being empty.
void LayoutAction::setIdeaTexts(const QStringList& texts)
{
    m_ideas = m_doc ? JXIdeaRemoval(m_doc->ideaSheet(), texts) : JXIdeaRemoval();
}

void LayoutAction::execute()
{
    // A step already in effect is not done again; unExecute() has to clear m_done first.
    if (!m_page || m_done)
        return;
    releaseView();
    attachAll(m_added);
    // Detached from the last entry back, as in addDeletedItem(), so subtopics leave before their
    // parents. If the step holds an order, apply() then settles the final z-order.
    for (int i = m_deleted.size() - 1; i >= 0; --i)
        detach(m_deleted[i]);
    applyDocOptions(m_docAfter);
    apply(m_after);
    if (m_doc)
        m_ideas.removeFrom(m_doc->ideaSheet());
    m_done = true;
}
