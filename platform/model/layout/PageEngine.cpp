/*
 * Keeps a page's layout tree, spatial grid and stacking ranks in step with its objects, and
 * measures its topics. Static hooks note what joins, leaves or is moved; sync then checks the
 * touched geometry, files summaries and callouts under their parents, collects the roots and walks
 * each one through syncTopic, which skips branches that are clean. Topic and node point at each
 * other through a number in the topic and a table in the engine, and nodeOf checks both. The grid
 * answers where there is free room on the page. One function, computeTopicParts, yields both a
 * topic's size and the places of its contents, so measuring and showing agree.
 */
#include "PageEngine.h"

#include "JXBoundary.h"
#include "JXConfig.h"
#include "JXDocument.h"
#include "JXImage.h"
#include "JXMMShape.h"
#include "JXMark.h"
#include "JXPage.h"
#include "JXRelatConnector.h"
#include "ConnectorGeometry.h"
#include "JXText.h"
#include "TextMetrics.h"
#include "ThemeStyle.h"

#include <QPainterPathStroker>
#include <QtMath>
#include <algorithm>
#include <cmath>

using namespace rflayout;

namespace {

// The hooks are static members shared by all pages, so one installation serves the whole process.
// The object and geometry hooks find the engine with peek, so a change on a page without an engine
// creates none.
void installHooks()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    JXPage::s_spatialExtDeleter = [](void* p) { delete static_cast<PageEngine*>(p); };
    JXMMShape::s_layoutExtDeleter = [](void*) {}; // the topic's slot holds a node number only
    JXPage::s_objectHook = [](JXPage* page, JXObject* obj, bool added) {
        PageEngine* e = PageEngine::peek(page);
        if (!e)
            return;
        if (!obj) {
            // the children were reordered in place
            e->restack();
            return;
        }
        if (added)
            e->objectJoined(obj);
        else
            e->objectLeft(obj);
        if (added) {
            e->pendingAdds.insert(obj);
            e->objectAdded(obj);
        } else {
            e->pendingAdds.remove(obj);
            // what it covered shows no more
            if (JXOpeObject* op = obj->objToOpeObject())
                if (e->grid.contains(op))
                    page->addDirtyRect(e->indexRectOf(op));
            e->objectRemoved(obj);
            // Has to follow the dirty rectangle above, which is added only while the grid still
            // holds the object.
            e->unindexObject(obj);
            if (JXMMShape* t = obj->objToMMShape())
                e->forgetTopic(t);
        }
    };
    JXMMShape::s_geometryHook = [](JXMMShape* t) {
        if (PageEngine* e = PageEngine::peek(t->page()))
            e->geometryTouched(t);
    };
}

// These kinds are kept in m_dependents, so sync finds the summaries and callouts without walking
// all of the page's children.
bool isDependentType(int type)
{
    return type == JXKind::Callout || type == JXKind::Boundary || type == JXKind::Summary || type == JXKind::Relationship || type == JXKind::Picture || type == JXKind::Clipart;
}

bool onPageLevel(const JXObject* o)
{
    return o->parentObj() && o->parentObj()->isPageObject();
}

// Z bands: drawing order and hit-test order.
quint64 bandOf(const JXObject* o)
{
    switch (o->type()) {
    case JXKind::Boundary: return 1;
    case JXKind::Summary: return 2;
    case JXKind::Relationship: return 3;
    case JXKind::Callout: return 5;
    case JXKind::Picture:
    case JXKind::Clipart: return 6;
    default: return 4;
    }
}

} // namespace

PageEngine* PageEngine::peek(const JXPage* page)
{
    return page ? static_cast<PageEngine*>(page->m_spatialExt) : nullptr;
}

// Creates the engine on first use and stores it in the page, where the deleter hook can free it;
// the hooks are therefore installed before the slot is filled. Use peek where a missing engine
// should stay missing.
PageEngine* PageEngine::of(JXPage* page)
{
    if (!page)
        return nullptr;
    installHooks();
    if (!page->m_spatialExt)
        page->m_spatialExt = new PageEngine(page);
    return static_cast<PageEngine*>(page->m_spatialExt);
}

PageEngine::PageEngine(JXPage* page) : m_page(page) {}

// Sets a flag and does no layout work itself. While the flag stands, canSyncAhead answers false.
void PageEngine::invalidate(JXPage* page)
{
    if (PageEngine* e = peek(page))
        e->fullPass = true;
}

// The topic's slot holds the node number plus one, so that null can mean "no node": node 0 is
// stored as 1. The number alone proves little, because slots are freed while topics live on, so
// the node must also be alive, carry this topic's id and map back to this very topic.
int PageEngine::nodeOf(const JXMMShape* t) const
{
    if (!t || !t->m_layoutExt)
        return -1;
    const int i = int(reinterpret_cast<quintptr>(t->m_layoutExt)) - 1;
    if (!tree.isAlive(i) || tree.node(i).key != t->id() || size_t(i) >= m_topicOfNode.size()
        || m_topicOfNode[size_t(i)] != t)
        return -1;
    return i;
}

// Links topic and node in both directions. A new node is added without a parent and gets its
// parent number by hand, because syncTopic writes the parent's child list itself once the order of
// all children is known.
int PageEngine::ensureNode(JXMMShape* t, int parentNode)
{
    int i = nodeOf(t);
    if (i >= 0)
        return i;
    i = tree.addNode(t->size(), -1);
    LayoutNode& n = tree.node(i);
    n.key = t->id();
    n.pos = t->pos();
    n.parent = parentNode;
    if (m_topicOfNode.size() <= size_t(i))
        m_topicOfNode.resize(size_t(i) + 1, nullptr);
    m_topicOfNode[size_t(i)] = t;
    t->m_layoutExt = reinterpret_cast<void*>(quintptr(i + 1));
    // A node made early by addNodeAhead already exists when syncTopic reaches it. This flag keeps
    // the early return there from skipping the topic's first measuring.
    t->m_layoutDirty = true;
    return i;
}

static bool isLayoutChild(const JXMMShape* c)
{
    return c && c->type() != JXKind::Callout; // callouts are placed beside their host
}

// Brings a topic's node up to date and recurses into its children, summary topics and callouts.
// Outside a full pass, a topic that has a node and no dirty flag returns at once with its branch
// unvisited, so a change further down is reached only if the topics above it are flagged too.
// Returns the node number.
int PageEngine::syncTopic(JXMMShape* t, int parentNode, bool full)
{
    // Read before ensureNode, after which each topic has a node and a new one could not be told
    // from a known one.
    const bool existed = nodeOf(t) >= 0;
    const int i = ensureNode(t, parentNode);
    ++syncedTopics;
    if (tree.node(i).parent != parentNode) {
        tree.node(i).parent = parentNode;
        tree.markDirty(i);
    }
    if (existed && !t->m_layoutDirty && !full)
        return i;

    // Own data.
    const QSizeF size = measureTopicSize(t);
    if (t->size() != size) {
        // Plain setters: the engine's own writes are not geometry set from
        // outside, which the next pass would check topic by topic.
        // A root keeps its centre when it grows or shrinks.
        if (parentNode < 0 && !t->size().isEmpty())
            t->JXOpeObject::setPin(t->rect().center() - QPointF(size.width() / 2, size.height() / 2));
        // Follows the pin, which is worked out from the old rectangle. A root with its left edge
        // at 0 that grows from 100 to 140 wide has its centre at 50 and is pinned at 50 - 70 =
        // -20.
        t->JXOpeObject::setSize(size);
    }
    tree.setSize(i, size);
    tree.setCode(i, t->layoutCode());
    tree.setCollapsed(i, t->isCollapsed());
    if (tree.node(i).userSide != t->mapSide()) {
        // the side is the parent's business: the branch itself is unchanged
        tree.node(i).userSide = t->mapSide();
        tree.markDirty(parentNode >= 0 ? parentNode : i);
    }
    if (tree.node(i).sectorWeight != t->sectorWeight()) {
        tree.node(i).sectorWeight = t->sectorWeight();
        tree.markDirty(i);
    }

    // Summaries spanning this topic's children.
    std::vector<SummaryGroup> groups;
    // Summary topics can stand in the list of sub-topics. Those gathered here are left out of the
    // ordinary children below and are synced through their group instead.
    QSet<uint> summaryTopics;
    const QVector<uint>& subs = t->subIds();
    if (!subs.isEmpty() && m_summariesByParent.contains(t->id())) {
        for (JXBoundary* b : m_summariesByParent.value(t->id())) {
            // The range runs from the smallest to the largest index found, whatever the order of
            // the ids: a summary over the sub-topics at 3 and 1 gives first 1 and last 3. An id
            // that still exists on the page but is no sub-topic of t voids the summary.
            int first = -1, last = -1;
            for (uint id : b->topicIds) {
                const int k = subs.indexOf(id);
                if (k < 0 && !m_page->getMMShapeByID(id))
                    continue;   // deleted: the bracket spans the topics left
                if (k < 0) {
                    first = -1;
                    break;
                }
                first = first < 0 ? k : std::min(first, k);
                last = std::max(last, k);
            }
            if (first >= 0)
                summaryTopics.insert(b->summaryTopicId);
            // The node field carries the summary topic's id for now; it is exchanged for a node
            // number once the children are synced.
            if (first >= 0)
                groups.push_back({first, last, int(b->summaryTopicId), QRectF()});
        }
    }

    // Numbers depend on the place among siblings: a changed parent re-measures its branch.
    if (t->subShapeNum() > 0 && !full) {
        for (const JXMMShape* a = t; a && !full; a = a->parentShape())
            if (a->numberingStyle() > 0)
                full = true;
    }
    // Children in order.
    std::vector<int> kids;
    // Translates a place in subs into a place in kids, as the two drift apart wherever a sub-topic
    // is passed over. For subs A, S, B with S a summary topic the result is 0, -1, 1.
    std::vector<int> childIndexOfSub(size_t(subs.size()), -1);
    kids.reserve(size_t(subs.size()));
    for (int k = 0; k < subs.size(); ++k) {
        if (summaryTopics.contains(subs[k]))
            continue;
        JXMMShape* c = m_page->getMMShapeByID(subs[k]);
        if (!isLayoutChild(c))
            continue;
        childIndexOfSub[size_t(k)] = int(kids.size());
        kids.push_back(syncTopic(c, i, full));
    }
    // Summary ranges refer to positions among the layout children.
    for (auto& g : groups) {
        // Narrows the range to the layout children inside it. With the indexes 0, -1, 1, a range
        // of 0 to 1 becomes 0 to 0, and a range of 1 to 2 becomes 1 to 1.
        int a = -1, b = -1;
        for (int k = g.first; k <= g.last; ++k) {
            const int ci = childIndexOfSub[size_t(k)];
            if (ci < 0)
                continue;
            a = a < 0 ? ci : a;
            b = ci;
        }
        JXMMShape* st = m_page->getMMShapeByID(uint(g.node));
        // A group whose summary topic is gone gets node -1, and one without a layout child in its
        // range keeps first at -1; both are erased below.
        g.node = st ? syncTopic(st, i, full) : -1;
        g.first = a;
        g.last = b;
    }
    groups.erase(std::remove_if(groups.begin(), groups.end(),
                                [](const SummaryGroup& g) { return g.node < 0 || g.first < 0; }),
                 groups.end());

    LayoutNode& n = tree.node(i);
    if (n.children != kids) {
        // Children that left: free them unless another parent took them (the
        // children kept are looked up sorted: a parent may have thousands).
        std::vector<int> kept(kids);
        std::sort(kept.begin(), kept.end());
        for (int old : n.children)
            if (!std::binary_search(kept.begin(), kept.end(), old) && tree.isAlive(old)
                && tree.node(old).parent == i) {
                // a topic that left without a new parent may be a free topic now
                if (JXMMShape* gone = topicOf(old); gone && gone->parentId() == 0)
                    m_detached.push_back(gone);
                tree.node(old).parent = -1;
                tree.removeSubtree(old);
            }
        tree.node(i).children = kids;
        tree.markDirty(i);
    }
    // Callouts of this topic, when they take part in the layout.
    std::vector<int> cos;
    if (m_calloutsInLayout && t->type() != JXKind::Callout)
        for (JXMMShape* c : m_calloutsByHost.value(t->id()))
            cos.push_back(syncTopic(c, i, full));
    if (tree.node(i).callouts != cos) {
        for (int old : tree.node(i).callouts)
            if (std::find(cos.begin(), cos.end(), old) == cos.end() && tree.isAlive(old)
                && tree.node(old).parent == i) {
                tree.node(old).parent = -1;
                tree.removeSubtree(old);
            }
        tree.node(i).callouts = cos;
        tree.markDirty(i);
    }
    bool sameGroups = n.summaries.size() == groups.size();
    for (size_t g = 0; sameGroups && g < groups.size(); ++g)
        sameGroups = n.summaries[g].first == groups[g].first && n.summaries[g].last == groups[g].last
            && n.summaries[g].node == groups[g].node;
    if (!sameGroups) {
        tree.node(i).summaries = groups;
        tree.markDirty(i);
    }
    // The flag is lowered after the whole branch is synced. The node is then marked dirty whatever
    // the comparisons above found, so a topic that got past the early return counts as changed.
    t->m_layoutDirty = false;
    tree.markDirty(i);
    return i;
}

// Syncing ahead relies on what the last pass left behind: the page has been scanned, no full pass
// is pending, the topic above has a node, and the document's callout setting is the one the engine
// last worked with.
bool PageEngine::canSyncAhead(const JXMMShape* under) const
{
    const JXDocument* doc = m_page->document();
    if (!m_scanned || fullPass || nodeOf(under) < 0 || (doc && doc->calloutsInLayout) != m_calloutsInLayout)
        return false;
    // numbered branches are measured whole by every sync
    for (const JXMMShape* a = under; a; a = a->parentShape())
        if (a->numberingStyle() > 0)
            return false;
    return true;
}

// Gives a new topic its node before the next pass, provided its parent has one. syncAhead does
// nothing for a topic without a node, so this call comes first.
void PageEngine::addNodeAhead(JXMMShape* t)
{
    const int parent = nodeOf(t->parentShape());
    if (parent >= 0 && isLayoutChild(t))
        ensureNode(t, parent);
}

void PageEngine::syncAhead(JXMMShape* t)
{
    const int parent = nodeOf(t->parentShape());
    if (parent >= 0 && nodeOf(t) >= 0)
        syncTopic(t, parent, false);
}

// Cuts the link from node to topic, so nodeOf answers -1 from here on, but leaves the node itself
// in the tree. The parent is flagged so that its next syncTopic finds the number missing among its
// children and frees the slot; a root's node is dropped by sync.
void PageEngine::forgetTopic(JXMMShape* t)
{
    m_touched.remove(t);
    const int n = nodeOf(t);
    if (n < 0)
        return;
    m_topicOfNode[size_t(n)] = nullptr;
    if (const int p = tree.node(n).parent; p >= 0) {
        tree.markDirty(p);
        if (JXMMShape* host = topicOf(p))
            host->markLayoutDirty();
    }
}

void PageEngine::objectAdded(JXObject* obj)
{
    if (isDependentType(obj->type()))
        m_dependents.insert(obj);
}

// These lists hold bare pointers that a later pass would follow, so a leaving topic must be taken
// out of each of them.
void PageEngine::objectRemoved(JXObject* obj)
{
    m_dependents.remove(obj);
    if (JXMMShape* t = obj->objToMMShape()) {
        m_touched.remove(t);
        m_roots.erase(std::remove(m_roots.begin(), m_roots.end(), t), m_roots.end());
        m_detached.erase(std::remove(m_detached.begin(), m_detached.end(), t), m_detached.end());
    }
}

void PageEngine::geometryTouched(JXMMShape* t)
{
    // Changes made while writingBack is set are not noted, so verifyGeometry does not look at
    // them.
    if (!writingBack)
        m_touched.insert(t);
}

// Geometry restored behind the layout's back (undo, tools) shows as topics
// whose rectangle differs from what layout last wrote: those are placed again.
void PageEngine::verifyGeometry()
{
    // Works on a copy with the set already emptied, so a topic touched during the loop is noted
    // for the next call and does not disturb this one.
    const QSet<JXMMShape*> touched = m_touched;
    m_touched.clear();
    for (JXMMShape* t : touched) {
        const int i = nodeOf(t);
        if (i < 0)
            continue;
        const LayoutNode& n = tree.node(i);
        if (t->pos() != n.pos || t->size() != n.size) {
            t->markLayoutDirty();
            t->m_layoutDirty = true;
            tree.markDirty(i);
            tree.node(i).replaced = true;
            // Infinity compares unequal to every finite position, so wherever the node is placed
            // next, the result differs from what is stored here.
            tree.node(i).pos = QPointF(qInf(), qInf());
            restoredNodes.push_back(i);
        }
    }
}

// Everything the incremental lists hold, from the page itself.
void PageEngine::rescanPage()
{
    if (tree.count() == 0) {
        // a page laid out for the first time: its objects need no room to grow
        const int n = m_page->childCount();
        tree.reserve(n);
        m_topicOfNode.reserve(size_t(n));
        grid.reserve(n);
    }
    m_dependents.clear();
    m_roots.clear();
    m_detached.clear();
    // The main idea is kept out of m_roots, here and in collectRoots, because sync puts it in
    // front of the other roots itself.
    JXMMShape* center = m_page->centerTopic(true);
    for (int k = 0; k < m_page->childCount(); ++k) {
        JXObject* o = m_page->childAt(k);
        if (!o)
            continue;
        objectAdded(o);
        if (JXMMShape* t = o->objToMMShape())
            if (t->parentId() == 0 && t != center && t->type() != JXKind::Callout)
                m_roots.push_back(t);
    }
    m_scanned = true;
}

// Roots: the main idea, the known free topics still free, and topics that
// came onto the page or left their parent since the last pass.
void PageEngine::collectRoots()
{
    JXMMShape* center = m_page->centerTopic(true);
    std::vector<JXMMShape*> out;
    QSet<JXMMShape*> seen;
    // Accepts a topic once, and only if it is still free, on the page and not a callout. Known
    // roots are offered first and so keep their order, with arrivals behind them; a known root
    // that has gained a parent fails the test and drops out.
    auto take = [&](JXMMShape* t) {
        if (!t || t == center || t->type() == JXKind::Callout || t->parentId() != 0 || seen.contains(t) || !m_page->isInPage(t)
            || !onPageLevel(t))
            return;
        seen.insert(t);
        out.push_back(t);
    };
    for (JXMMShape* t : m_roots)
        take(t);
    for (JXObject* o : pendingAdds)
        if (JXMMShape* t = o->objToMMShape())
            take(t);
    for (JXMMShape* t : m_detached)
        take(t);
    m_detached.clear();
    // keep page order among the free topics that just arrived
    m_roots = out;
}

void PageEngine::dropRoot(int node)
{
    if (tree.isAlive(node))
        tree.removeSubtree(node);
}

// Carries the page's state over into the layout tree and returns the roots, main idea first, in
// the same order as m_rootNodes. A rescan rebuilds the lists; a full pass also measures every
// topic it reaches. Summaries and callouts must be filed before the first syncTopic call, which
// looks them up by topic id.
std::vector<JXMMShape*> PageEngine::sync(bool full, bool rescan)
{
    syncedTopics = 0;
    const JXDocument* doc = m_page->document();
    const bool callouts = doc && doc->calloutsInLayout;
    if (callouts != m_calloutsInLayout) {
        m_calloutsInLayout = callouts;
        // Switching the setting adds callouts to, or takes them from, hosts that are not flagged
        // dirty, and a partial pass would skip those.
        full = true;
    }
    if (rescan || full || !m_scanned)
        rescanPage();
    verifyGeometry();
    m_summariesByParent.clear();
    m_calloutsByHost.clear();
    for (JXObject* o : m_dependents) {
        if (!onPageLevel(o))
            continue;
        if (o->type() == JXKind::Summary) {
            auto* b = static_cast<JXBoundary*>(o);
            if (b->topicIds.isEmpty() || !b->summaryTopicId)
                continue;
            // The first spanned topic that still exists decides under which parent the summary is
            // filed; syncTopic checks the others against that parent.
            for (uint id : b->topicIds)
                if (JXMMShape* ref = m_page->getMMShapeByID(id)) {
                    m_summariesByParent[ref->parentId()].append(b);
                    break;
                }
        } else if (o->type() == JXKind::Callout && m_calloutsInLayout) {
            auto* c = static_cast<JXMMShape*>(o);
            if (c->parentId())
                m_calloutsByHost[c->parentId()].append(c);
            // Without the flag a clean host would return early from syncTopic and not take in its
            // new callout.
            if (pendingAdds.contains(c))
                if (JXMMShape* host = c->parentShape())
                    host->markLayoutDirty();
        }
    }
    // a stable order whatever the set's order
    for (auto& list : m_summariesByParent)
        std::sort(list.begin(), list.end(), [](const JXBoundary* a, const JXBoundary* b) { return a->id() < b->id(); });
    for (auto& list : m_calloutsByHost)
        std::sort(list.begin(), list.end(), [](const JXMMShape* a, const JXMMShape* b) { return a->id() < b->id(); });
    collectRoots();
    std::vector<JXMMShape*> roots;
    std::vector<int> rootNodes;
    if (JXMMShape* center = m_page->centerTopic(true); center && center->type() != JXKind::Callout) {
        rootNodes.push_back(syncTopic(center, -1, full));
        roots.push_back(center);
    }
    for (size_t k = 0; k < m_roots.size(); ++k) {
        rootNodes.push_back(syncTopic(m_roots[k], -1, full));
        roots.push_back(m_roots[k]);
    }
    // topics that left their parent during this pass and are free now
    while (!m_detached.empty()) {
        // Syncing one of these topics can detach others in turn. Each round therefore takes a copy
        // and empties the list, and the loop ends once a round leaves nothing new behind.
        const std::vector<JXMMShape*> more = m_detached;
        m_detached.clear();
        for (JXMMShape* t : more)
            if (t->parentId() == 0 && m_page->isInPage(t) && onPageLevel(t) && t->type() != JXKind::Callout
                && std::find(roots.begin(), roots.end(), t) == roots.end()) {
                m_roots.push_back(t);
                rootNodes.push_back(syncTopic(t, -1, full));
                roots.push_back(t);
            }
    }
    // Many free topics make many roots: look them up sorted.
    if (m_rootNodes != rootNodes) {
        // A former root that now has a parent was taken in as a child during this pass and keeps
        // its node; the test for a negative parent spares it.
        std::vector<int> kept = rootNodes;
        std::sort(kept.begin(), kept.end());
        for (int old : m_rootNodes)
            if (!std::binary_search(kept.begin(), kept.end(), old) && tree.isAlive(old) && tree.node(old).parent < 0)
                dropRoot(old);
    }
    m_rootNodes = rootNodes;
    return roots;
}

// A topic's indexed area depends on its connector ends and on whether it has a parent, not just on
// its box, so a change to any of these calls for indexing it again.
QRectF PageEngine::indexRectOf(JXOpeObject* obj) const
{
    if (JXMMShape* t = obj->objToMMShape())
        return topicIndexRect(t->rect(), t->parentId() != 0, t->m_connectorFrom, t->m_connectorTo);
    return obj->rect();
}

void PageEngine::indexObject(JXOpeObject* obj)
{
    if (!obj)
        return;
    // topics: the layout's visibility pass decides; others ask their own state
    const bool hidden = obj->objToMMShape() ? (obj->opeFlags() & JXOpeObject::Hidden) != 0 : obj->isHidden(true);
    if (hidden || obj->size().isEmpty()) {
        grid.remove(obj);
        return;
    }
    // Only insert is given a stacking key. An object already in the grid gets its area refreshed
    // here, while a new stacking order goes through restack, which inserts again.
    if (grid.contains(obj))
        grid.update(obj, indexRectOf(obj));
    else
        grid.insert(obj, indexRectOf(obj), zOf(obj));
}

namespace {
// Room between two children's places for later ones put between them.
constexpr qint64 kRankStep = qint64(1) << 16;
}

// The band fills the bits from 40 up and the place the bits below, so a topic in band 4 lies above
// a boundary in band 1 whatever their order on the page. Objects that are not page children start
// at 2^39; with a step of 2^16 the children's ranks stay below that up to 2^23, about eight
// million children.
quint64 PageEngine::zOf(const JXObject* obj)
{
    // A newly joined object is first fitted between its neighbours. All ranks are read again only
    // if that fails, which spares a walk over the whole page for each insertion.
    if (!m_rankStale && m_joined.contains(obj) && !placeJoined(obj))
        m_rankStale = true;
    if (m_rankStale)
        readRanks();
    const auto it = m_rank.constFind(obj);
    // not a child of the page: above the page's children, in arrival order
    const quint64 place = it != m_rank.cend() ? quint64(it.value()) : (quint64(1) << 39) + m_z++;
    return (bandOf(obj) << 40) | place;
}

// Spaces the children evenly: the first gets 65536, the second 131072. The gaps, including the one
// below the first child, are what placeJoined fills later.
void PageEngine::readRanks()
{
    const std::vector<JXObject*>& kids = m_page->shapes();
    m_rank.clear();
    m_rank.reserve(int(kids.size()));
    for (size_t k = 0; k < kids.size(); ++k)
        m_rank.insert(kids[k], qint64(k + 1) * kRankStep);
    m_joined.clear();
    m_rankStale = false;
}

// Makes room for a batch of count topics before their nodes are added; finishAhead is its
// counterpart before they are indexed.
void PageEngine::beginAhead(int count)
{
    tree.reserve(tree.count() + count);
    m_topicOfNode.reserve(m_topicOfNode.size() + size_t(count));
}

void PageEngine::finishAhead(int count)
{
    verifyGeometry();
    grid.reserve(grid.count() + count);
    // Reads the ranks once for the whole batch, so that zOf need not search the page's children
    // for each joined topic.
    if (m_rankStale || !m_joined.isEmpty())
        readRanks();
}

// First half of indexing a topic in two steps: this works out area and stacking key, and
// indexShownTopic puts them into the grid. The pointer z must not be null. The second step does
// not test the Hidden flag, so the caller has to know that the topic is shown.
QRectF PageEngine::indexRectOf(JXMMShape* t, quint64* z)
{
    *z = zOf(t);
    return topicIndexRect(t->rect(), t->parentId() != 0, t->m_connectorFrom, t->m_connectorTo);
}

void PageEngine::indexShownTopic(JXMMShape* t, const QRectF& r, quint64 z)
{
    // as indexObject for a shown topic
    if (t->size().isEmpty())
        grid.remove(t);
    else
        grid.insert(t, r, z);
}

// Gives a new child the middle of the gap between its neighbours' ranks. False means that the gap
// is used up or a neighbour has no rank yet, and zOf then reads all ranks again. An object that is
// not a page child counts as settled and gets no rank.
bool PageEngine::placeJoined(const JXObject* obj)
{
    m_joined.remove(obj);
    const std::vector<JXObject*>& kids = m_page->shapes();
    // new children are mostly at the end
    const auto at = std::find(kids.rbegin(), kids.rend(), obj);
    if (at == kids.rend())
        return true;   // not a child of the page
    const size_t i = size_t(kids.rend() - at) - 1;
    qint64 low = 0;
    if (i > 0) {
        const auto prev = m_rank.constFind(kids[i - 1]);
        if (prev == m_rank.cend())
            return false;
        low = prev.value();
    }
    // For a last child the middle of this assumed gap is exactly one step above its predecessor,
    // the same spacing as in readRanks: after 131072 comes 196608.
    qint64 high = low + 2 * kRankStep;
    if (i + 1 < kids.size()) {
        const auto next = m_rank.constFind(kids[i + 1]);
        if (next == m_rank.cend())
            return false;
        high = next.value();
    }
    // Between 65536 and 131072 the new rank is 98304. Each further insertion next to the same
    // neighbour halves the gap, so a full step takes 16 of them before no whole number is left in
    // between.
    if (high - low < 2)
        return false;
    m_rank.insert(obj, low + (high - low) / 2);
    return true;
}

// Inserts each indexed child again with its old area and a fresh key. The stale flag makes the
// first zOf call read the new order, and the calls after it use that result.
void PageEngine::restack()
{
    m_rankStale = true;
    for (JXObject* o : m_page->shapes())
        if (grid.contains(o))
            grid.insert(o, grid.rectOf(o), zOf(o));
}

void PageEngine::unindexObject(JXObject* obj)
{
    grid.remove(obj);
    for (JXObject* c : obj->children())
        grid.remove(c);
}

void PageEngine::reindexAll()
{
    grid.clear();
    // Every page child is visited below, so the list of arrivals has served its purpose.
    pendingAdds.clear();
    for (int k = 0; k < m_page->childCount(); ++k) {
        JXObject* o = m_page->childAt(k);
        if (JXOpeObject* op = o ? o->objToOpeObject() : nullptr)
            if (op->type() != JXKind::Trace)
                indexObject(op);
    }
}

// ---------------------------------------------------------------------------
// Topic measuring

// Kind of margins a topic takes: main topic or sub-topic margins follow the
// level, not the stored kind.
static int marginKindOf(const JXMMShape* t)
{
    int kind = t->marginOrWidthIndexByType();
    // For these three kinds a topic directly under a root takes kind 1, and deeper topics as well
    // as free ones take kind 2. Other kinds keep their own index.
    if (t->type() == JXKind::MainTopic || t->type() == JXKind::SubTopic || t->type() == JXKind::FloatingTopic) {
        const JXMMShape* p = t->parentId() ? t->parentShape() : nullptr;
        kind = (p && !p->parentId()) ? 1 : 2;
    }
    return kind;
}

constexpr int kCircleShape = 11;

// The value -6 means "not set" and hands over to the next source: the topic's own margin, then the
// configured one, then the default. The kind is passed by reference and looked up at most once for
// the four sides, and not at all if the topic sets its own margins.
static double marginOf(const JXMMShape* t, int side, int& kind)
{
    const double m = t->margin(side);
    if (m != -6)
        return m;
    if (kind < 0)
        kind = marginKindOf(t);
    if (JXDocument::s_config) {
        const double c = JXDocument::s_config->customMarginsF(kind, side);
        if (c != -6)
            return c;
    }
    return JXConfig::defaultMarginsF(kind, side);
}

// Takes the largest fitting value again and again. The two-letter entries make fours and nines
// come out right: 1994 gives M, CM, XC, IV. Zero and negative numbers give an empty string.
static QString romanNumber(int n)
{
    static const std::pair<int, const char*> table[] = {{1000, "M"}, {900, "CM"}, {500, "D"}, {400, "CD"},
                                                        {100, "C"}, {90, "XC"}, {50, "L"}, {40, "XL"},
                                                        {10, "X"}, {9, "IX"}, {5, "V"}, {4, "IV"}, {1, "I"}};
    QString out;
    for (const auto& e : table)
        while (n >= e.first) {
            out += QLatin1String(e.second);
            n -= e.first;
        }
    return out;
}

// Counts as spreadsheet columns do, with no zero digit, hence the decrement before each division:
// 26 is Z, 27 is AA. For 28, 27 % 26 = 1 gives B, then the remaining 1 gives A in front: AB.
static QString letters(int n, char base)
{
    QString out;
    while (n > 0) {
        --n;
        out.prepend(QChar(base + n % 26));
        n /= 26;
    }
    return out;
}

// Numbers from 10 to 19 start with the sign for ten and have no digit before it; 35 is written as
// three, ten, five, and 20 has no digit after the ten. Outside 1 to 99 ordinary digits are used.
static QString chineseNumber(int n)
{
    static const QChar digits[] = {QChar(0x4e00), QChar(0x4e8c), QChar(0x4e09), QChar(0x56db), QChar(0x4e94),
                                   QChar(0x516d), QChar(0x4e03), QChar(0x516b), QChar(0x4e5d)};
    const QChar ten(0x5341);
    if (n < 1 || n > 99)
        return QString::number(n);
    QString out;
    if (n >= 10) {
        if (n / 10 > 1)
            out += digits[n / 10 - 1];
        out += ten;
    }
    if (n % 10)
        out += digits[n % 10 - 1];
    return out;
}

// The topic whose numbering covers `topic`: the nearest ancestor that numbers
// its branch down to the topic's distance (depth 200 = every level).
static const JXMMShape* numberingOwner(const JXMMShape* topic, int* distance)
{
    // With a depth of 2, children at distance 1 and grandchildren at 2 are covered. A topic
    // further down passes this ancestor by and may still be covered by one higher up.
    int dist = 0;
    for (const JXMMShape* a = topic->parentShape(); a; a = a->parentShape()) {
        ++dist;
        if (a->numberingStyle() > 0 && (a->numberingDepth() == 200 || dist <= a->numberingDepth())) {
            *distance = dist;
            return a;
        }
    }
    return nullptr;
}

// The owner supplies just the style; the number is the topic's place under its own parent, so
// counting restarts at 1 in each branch. Returns an empty string if the topic has no parent, is a
// callout or summary topic, or lies outside any numbering.
QString topicNumberLabel(const JXMMShape* topic)
{
    if (!topic || !topic->parentId() || topic->type() == JXKind::Callout || topic->type() == JXKind::SummaryTopic)
        return QString();
    int dist = 0;
    const JXMMShape* owner = numberingOwner(topic, &dist);
    if (!owner)
        return QString();
    const JXMMShape* p = topic->parentShape();
    const int n = p->subIds().indexOf(topic->id()) + 1;
    if (n <= 0)
        return QString();
    // Styles in the order of the numbering menu.
    switch (owner->numberingStyle()) {
    case 1: return QString::number(n) + QLatin1Char('.');
    case 2: return romanNumber(n) + QLatin1Char('.');
    case 3: return romanNumber(n).toLower() + QLatin1Char('.');
    case 4: return letters(n, 'A') + QLatin1Char('.');
    case 5: return letters(n, 'a') + QLatin1Char('.');
    case 6: return QLatin1Char('(') + QString::number(n) + QLatin1Char(')');
    // The circled numbers from U+2460 on form an unbroken run from 1 to 20; larger numbers fall
    // back to plain digits.
    case 7: return n <= 20 ? QString(QChar(0x2460 + n - 1)) : QString::number(n);
    case 8: return chineseNumber(n) + QChar(0x3001);
    default: return QString();
    }
}

// Arranges marks, number, text and icons in one row, puts margins round it and fits the pictures
// beside, above, below or behind it. All rectangles are relative to the topic's top-left. Without
// useCache the text is measured afresh and its cached size renewed. The topic's widthAddition is
// written as a side effect.
TopicParts computeTopicParts(JXMMShape* t, bool useCache)
{
    TopicParts parts;
    const JXText* text = t->text();
    const QFont font = ThemeStyle::topicFont(t);
    parts.font = font;
    QSizeF textSize;
    if (text) {
        if (useCache && text->isSizeValid()) {
            textSize = text->cachedSize();
        } else {
            textSize = TextMetrics::measure(text, font);
            // Text that measures to no height still gets one line, so an empty topic does not
            // collapse.
            if (textSize.height() <= 0)
                textSize.setHeight(TextMetrics::lineHeight(font));
            const_cast<JXText*>(text)->setCachedSize(textSize);
        }
    }
    const QString number = topicNumberLabel(t);
    double numberW = 0;
    // The trailing space is measured along with the number and forms the gap before the text.
    if (!number.isEmpty())
        numberW = TextMetrics::measure(number.toHtmlEscaped() + QLatin1Char(' '), font, 0).width();

    // Marks and tags before the text; indicator icons after it.
    struct Piece { JXMark* mark; double w, h; };
    std::vector<Piece> marks;
    double marksW = 0, marksH = 0;
    for (JXObject* c : t->children()) {
        if (c->type() != JXKind::Mark)
            continue;
        auto* m = static_cast<JXMark*>(c);
        double w, h;
        if (m->isTextMark()) {
            QFont tagFont = font;
            tagFont.setPointSizeF(std::max(7.0, font.pointSizeF() * 0.75));
            w = TextMetrics::measure(m->tagLabel().toHtmlEscaped(), tagFont, 0).width() + 8;
            h = TextMetrics::lineHeight(tagFont) + 2;
        } else {
            w = h = 18;
        }
        marks.push_back({m, w, h});
        marksW += w + 3;
        marksH = std::max(marksH, h);
    }
    std::vector<int> icons;
    if (t->hasNote())
        icons.push_back(801);
    if (t->hasHyperlinks())
        icons.push_back(803);
    if (t->hasAttachments())
        icons.push_back(802);
    if (t->hasComments())
        icons.push_back(800);
    if (t->hasTask())
        icons.push_back(804);
    if (t->hasSlide())   // slide button (floating layer)
        icons.push_back(805);
    if (!t->beDLinkedNodes().isEmpty())
        icons.push_back(6000);
    // Each icon is 16 wide with a gap of 2 after it, and the extra 2 is the gap between text and
    // first icon, as in the placing loop below. Three icons take 3 * 18 + 2 = 56.
    const double iconsW = icons.empty() ? 0 : icons.size() * 18.0 + 2;
    t->widthAddition = marksW + iconsW;

    int marginKind = -1;   // looked up on the first side that needs it
    const double ml = marginOf(t, 0, marginKind), mt = marginOf(t, 1, marginKind), mr = marginOf(t, 2, marginKind),
                 mb = marginOf(t, 3, marginKind);
    const double innerW = marksW + numberW + textSize.width() + iconsW;
    const double innerH = std::max({textSize.height(), marksH, icons.empty() ? 0.0 : 16.0});
    double w = ml + innerW + mr;
    double h = mt + innerH + mb;

    // Pictures: 0 top, 1 left, 2 bottom, 3 right, 4 behind the text.
    const QVector<JXImage*> pics = t->pictures();
    QSizeF ps;
    for (JXImage* p : pics) {
        const QSizeF s = p->size();
        ps = QSizeF(std::max(ps.width(), s.width()), ps.height() + s.height() + (ps.isEmpty() ? 0 : 4));
    }
    QPointF inner(ml, mt);          // top-left of the marks/text row
    QPointF picOrigin;
    const int pos = pics.isEmpty() ? -1 : t->imagePos();
    switch (pos) {
    case 1:
        picOrigin = QPointF(ml, mt);
        inner.rx() += ps.width() + 6;
        w += ps.width() + 6;
        h = std::max(h, ps.height() + mt + mb);
        break;
    case 3:
        picOrigin = QPointF(ml + innerW + 6, mt);
        w += ps.width() + 6;
        h = std::max(h, ps.height() + mt + mb);
        break;
    // Behind the text a picture takes up no room of its own: the topic merely grows until it
    // covers the picture, without margins.
    case 4:
        w = std::max(w, ps.width());
        h = std::max(h, ps.height());
        picOrigin = QPointF((w - ps.width()) / 2, (h - ps.height()) / 2);
        break;
    case 0:
        w = std::max(w, ps.width() + ml + mr);
        picOrigin = QPointF((w - ps.width()) / 2, mt);
        inner.ry() += ps.height() + 6;
        h += ps.height() + 6;
        break;
    case 2:
        w = std::max(w, ps.width() + ml + mr);
        picOrigin = QPointF((w - ps.width()) / 2, mt + innerH + 6);
        h += ps.height() + 6;
        break;
    default:
        break;
    }
    // Rounded up so that the content still fits, and at least 24 wide.
    w = std::ceil(std::max(w, 24.0));
    h = std::ceil(h);
    // A circle is drawn round the longer side: the topic's box is that square,
    // so its frame and hit area are the circle's.
    if (ThemeStyle::topicShape(t) == kCircleShape && w != h) {
        // A topic of 100 by 40 becomes 100 by 100, with the row and the pictures shifted down by
        // 30.
        const double d = std::max(w, h);
        const QPointF shift((d - w) / 2, (d - h) / 2);
        inner += shift;
        picOrigin += shift;
        w = h = d;
    }
    // Centre the marks/text row horizontally when the topic is wider.
    if (pos != 1 && pos != 3)
        inner.rx() = std::max(inner.x(), (w - innerW) / 2);
    // With a picture above or below, the row keeps the height it was given next to that picture.
    // In the other cases it is centred vertically.
    if (pos == 1 || pos == 3 || pos == 4 || pos < 0)
        inner.ry() = (h - innerH) / 2;
    double x = inner.x();
    for (const Piece& m : marks) {
        parts.marks.append({m.mark, QRectF(x, inner.y() + (innerH - m.h) / 2, m.w, m.h)});
        x += m.w + 3;
    }
    if (numberW > 0) {
        parts.numberLabel = number;
        parts.number = QRectF(x, inner.y() + (innerH - textSize.height()) / 2, numberW, textSize.height());
        x += numberW;
    }
    parts.text = QRectF(x, inner.y() + (innerH - textSize.height()) / 2, textSize.width(), textSize.height());
    x += textSize.width() + 2;
    for (int code : icons) {
        parts.icons.append({code, QRectF(x, inner.y() + (innerH - 16) / 2, 16, 16)});
        x += 18;
    }
    double py = picOrigin.y();
    for (JXImage* p : pics) {
        const QSizeF s = p->size();
        // Narrower pictures are centred on the widest one.
        parts.pictures.append({p, QRectF(picOrigin.x() + (ps.width() - s.width()) / 2, py, s.width(), s.height())});
        py += s.height() + 4;
    }
    parts.size = QSizeF(w, h);
    return parts;
}

// Measures afresh but leaves the new text size in the cache, so a later topicParts call, which
// reads the cache, arrives at the same arrangement.
QSizeF measureTopicSize(JXMMShape* t)
{
    return computeTopicParts(t, false).size;
}

// A boundary counts as part of the tree of its reference topic. The result is null for objects
// that lead to no topic.
JXMMShape* PageEngine::treeRootOf(const JXOpeObject* o)
{
    auto* object = const_cast<JXOpeObject*>(o);
    JXMMShape* t = object ? object->objToMMShape() : nullptr;
    if (!t)
        if (JXBoundary* b = object ? object->objToBoundary() : nullptr)
            t = b->referenceTopic();
    while (t && t->parentShape())
        t = t->parentShape();
    return t;
}

// The grid only offers candidates, as an indexed area can be larger than the object; each is then
// tested according to its kind, and kinds without a test here do not block. Relationship curves
// are taken from the page and tested last.
bool PageEngine::isAreaFree(const QRectF& r, const Ignore& ignore) const
{
    for (void* h : grid.query(r)) {
        auto* o = static_cast<JXOpeObject*>(h);
        if (ignore && ignore(o))
            continue;
        if (JXMMShape* t = o->objToMMShape()) {
            if (t->rect().intersects(r))
                return false;
            // the branch line from its parent (a callout's line may be crossed)
            if (t->parentId() && t->type() != JXKind::Callout && t->m_connectorFrom != t->m_connectorTo) {
                // The widening is needed for level and upright lines, whose rectangle would
                // otherwise have no height or width and so intersect nothing.
                const QRectF line = QRectF(t->m_connectorFrom, t->m_connectorTo).normalized().adjusted(-2, -2, 2, 2);
                if (line.intersects(r))
                    return false;
            }
        } else if (o->objToImage()) {
            if (o->rect().intersects(r))
                return false;
        } else if (o->type() == JXKind::Boundary || o->type() == JXKind::Summary) {
            const QRectF frame = o->rect();
            // A frame blocks with its edge and not with its inside. In a frame from 0 to 100, an
            // area from 10 to 50 in both directions is free, while one from 3 to 50 touches the
            // border zone of 6.
            if (frame.intersects(r) && !frame.adjusted(6, 6, -6, -6).contains(r))
                return false;
        }
    }
    // relationship curves, with a little room on either side of the line
    for (JXRelatConnector* rel : m_page->relationships()) {
        if (!rel || (ignore && ignore(rel)) || rel->isHidden(true))
            continue;
        JXItem* a = rel->fromItem();
        JXItem* b = rel->toItem();
        if (!a || !b)
            continue;
        const QPainterPath curve =
            ConnectorGeometry::relationshipPath(a->rect(), b->rect(), rel->control1, rel->control2);
        if (!curve.controlPointRect().intersects(r))
            continue;
        QPainterPathStroker stroke;
        // Reaches 3 to either side of the curve. The outline is costly to build, so it is made
        // only for curves whose control points' box meets the area.
        stroke.setWidth(6);
        if (stroke.createStroke(curve).intersects(r))
            return false;
    }
    return true;
}

bool PageEngine::isAreaFree(const QRectF& r, std::initializer_list<const JXObject*> except) const
{
    const std::vector<const JXObject*> aside(except);
    return isAreaFree(r, [&aside](const JXOpeObject* o) {
        return std::find(aside.begin(), aside.end(), o) != aside.end();
    });
}

QPointF PageEngine::freeSpotNear(QPointF want, QSizeF s, double margin,
                                 std::initializer_list<const JXObject*> except) const
{
    const std::vector<const JXObject*> aside(except);
    return freeSpotNear(want, s, margin, [&aside](const JXOpeObject* o) {
        return std::find(aside.begin(), aside.end(), o) != aside.end();
    });
}

// Both want and the result are the centre of the box, not its corner, and margin is added on all
// four sides. If 40 rings hold no free place, want itself comes back, so the result is no proof of
// free room.
QPointF PageEngine::freeSpotNear(QPointF want, QSizeF s, double margin, const Ignore& ignore) const
{
    const QSizeF box(s.width() + 2 * margin, s.height() + 2 * margin);
    auto freeAt = [&](QPointF c) {
        return isAreaFree(QRectF(c - QPointF(box.width() / 2, box.height() / 2), box), ignore);
    };
    if (freeAt(want))
        return want;
    // Rings of candidates half a box apart, the nearest free one wins.
    const double sx = box.width() / 2, sy = box.height() / 2;
    for (int ring = 1; ring <= 40; ++ring) {
        QPointF best;
        double bestDistance = -1;
        for (int i = -ring; i <= ring; ++i)
            for (int j = -ring; j <= ring; ++j) {
                // Only the rim of the square is tried, since earlier rings covered the inside: 8
                // candidates in ring 1, 16 in ring 2.
                if (std::max(std::abs(i), std::abs(j)) != ring)
                    continue;
                const QPointF c = want + QPointF(i * sx, j * sy);
                const double d = std::hypot(c.x() - want.x(), c.y() - want.y());
                // The distance is compared first, so the costlier area test runs only for
                // candidates that could win. Nearness counts within a ring: with steps of 50 and
                // 20, a free place 50 to the side in ring 1 is taken before one 40 below in ring
                // 2.
                if ((bestDistance < 0 || d < bestDistance) && freeAt(c)) {
                    best = c;
                    bestDistance = d;
                }
            }
        if (bestDistance >= 0)
            return best;
    }
    return want;
}

// Pictures and marks inside a topic appear where topicParts puts them, whatever rectangle they
// hold themselves. If the topic's parts do not list the object, or it has no topic as parent, its
// own rectangle is used; null gives an empty one.
QRectF shownRect(JXOpeObject* obj)
{
    if (!obj)
        return QRectF();
    JXObject* parent = obj->parentObj();
    JXMMShape* topic = parent ? parent->objToMMShape() : nullptr;
    if (topic && (obj->objToImage() || obj->objToMark())) {
        const TopicParts parts = topicParts(topic);
        for (const auto& pic : parts.pictures)
            if (pic.first == obj)
                return pic.second;
        for (const auto& mark : parts.marks)
            if (mark.first == obj)
                return mark.second;
    }
    return obj->rect();
}

// Moves each rectangle from the topic's own coordinates to the page's by adding its position. The
// size is an extent and stays as it is. Text is measured only if its cached size is not valid.
TopicParts topicParts(JXMMShape* t)
{
    TopicParts p = computeTopicParts(t, true);
    const QPointF o = t->pos();
    p.text.translate(o);
    p.number.translate(o);
    for (auto& m : p.marks)
        m.second.translate(o);
    for (auto& i : p.icons)
        i.second.translate(o);
    for (auto& i : p.pictures)
        i.second.translate(o);
    return p;
}
