#include "JXLayoutMindmap.h"

#include "ActionManager.h"
#include "ConnectorGeometry.h"
#include "JXBoundary.h"
#include "JXCallout.h"
#include "JXDocument.h"
#include "JXImage.h"
#include "JXMMShape.h"
#include "JXMark.h"
#include "JXPage.h"
#include "JXRelatConnector.h"
#include "PageEngine.h"

using namespace rflayout;

namespace {
thread_local bool s_extendChanged = false;
thread_local int s_measured = 0;
thread_local int s_asideDepth = 0;   // passes that place floating branches moved aside

bool horizontalAttach(int attach)
{
    return attach == AttachRight || attach == AttachLeft || attach == AttachTreeRight || attach == AttachTreeLeft
        || attach == AttachTreeRightUp || attach == AttachTreeLeftUp;
}

// Branch end points from how the child hangs on its parent.
void connectorEnds(const LayoutTree& tree, int parent, int child, QPointF& from, QPointF& to)
{
    const LayoutNode& p = tree.node(parent);
    const LayoutNode& c = tree.node(child);
    const QRectF pr(p.pos, p.size), cr(c.pos, c.size);
    const int rule = p.rule;
    const double indent = std::min(30.0, pr.width() / 2) / 2;
    switch (c.attach) {
    case AttachRight:
        from = QPointF(pr.right(), pr.center().y());
        to = QPointF(cr.left(), cr.center().y());
        break;
    case AttachLeft:
        from = QPointF(pr.left(), pr.center().y());
        to = QPointF(cr.right(), cr.center().y());
        break;
    case AttachDown:
        if (rule == RightFishbone || rule == LeftFishbone) {
            from = QPointF(rule == LeftFishbone ? cr.left() : cr.right(), pr.center().y());
            to = QPointF(cr.center().x(), cr.top());
        } else {
            from = QPointF(pr.center().x(), pr.bottom());
            to = QPointF(cr.center().x(), cr.top());
        }
        break;
    case AttachUp:
        if (rule == RightFishbone || rule == LeftFishbone) {
            from = QPointF(rule == LeftFishbone ? cr.left() : cr.right(), pr.center().y());
            to = QPointF(cr.center().x(), cr.bottom());
        } else {
            from = QPointF(pr.center().x(), pr.top());
            to = QPointF(cr.center().x(), cr.bottom());
        }
        break;
    case AttachTreeRight:
        from = QPointF(pr.left() + indent, pr.bottom());
        to = QPointF(cr.left(), cr.center().y());
        break;
    case AttachTreeLeft:
        from = QPointF(pr.right() - indent, pr.bottom());
        to = QPointF(cr.right(), cr.center().y());
        break;
    case AttachTreeRightUp:
        from = QPointF(pr.left() + indent, pr.top());
        to = QPointF(cr.left(), cr.center().y());
        break;
    case AttachTreeLeftUp:
        from = QPointF(pr.right() - indent, pr.top());
        to = QPointF(cr.right(), cr.center().y());
        break;
    default:
        from = ConnectorGeometry::rectEdgePoint(pr, cr.center());
        to = ConnectorGeometry::rectEdgePoint(cr, pr.center());
        break;
    }
}

void layoutParams(const JXPage* page, LayoutParams& prm)
{
    prm.hSpacing = page->hSpacing();
    prm.vSpacing = page->vSpacing();
    if (const JXDocument* d = page->document())
        prm.timelineTurnWidth = d->timelineTurnWidth;
}

// Objects whose geometry follows topics: boundaries, summaries, relationships.
void placeDependents(JXPage* page, PageEngine* e, QRectF& dirty)
{
    for (JXObject* o : e->dependents()) {
        const int type = o->type();
        if (type != JXKind::Boundary && type != JXKind::Summary && type != JXKind::Relationship)
            continue;
        if (!o->parentObj() || !o->parentObj()->isPageObject())
            continue;
        if (type == JXKind::Boundary || type == JXKind::Summary) {
            auto* b = static_cast<JXBoundary*>(o);
            QRectF u;
            JXMMShape* parent = nullptr;
            for (uint id : b->topicIds)
                if (JXMMShape* t = page->getMMShapeByID(id)) {
                    u |= t->m_branchRect.isNull() ? t->rect() : t->m_branchRect;
                    parent = t->parentShape();
                }
            QRectF r;
            if (type == JXKind::Boundary) {
                r = u.adjusted(-10, -10, 10, 10);
            } else if (parent) {
                const int pn = e->nodeOf(parent);
                if (pn >= 0)
                    for (const auto& g : e->tree.node(pn).summaries)
                        if (JXMMShape* st = e->topicOf(g.node); st && st->id() == b->summaryTopicId)
                            r = g.braceRect.translated(e->tree.node(pn).pos);
            }
            if (r != b->rect()) {
                dirty |= b->rect();
                b->setPin(r.topLeft());
                b->setSize(r.size());
                dirty |= r;
            }
            e->indexObject(b);
        } else {
            auto* rel = static_cast<JXRelatConnector*>(o);
            JXItem* a = rel->fromItem();
            JXItem* b = rel->toItem();
            if (!a || !b)
                continue;
            QPointF c1, c2;
            const QPainterPath path =
                ConnectorGeometry::relationshipPath(a->rect(), b->rect(), rel->control1, rel->control2, &c1, &c2);
            QRectF r = path.boundingRect().adjusted(-6, -6, 6, 6);
            if (JXText* t = rel->text())
                if (!t->plainText().isEmpty()) {
                    const QSizeF ts = t->isSizeValid() ? t->cachedSize() : QSizeF(80, 20);
                    const QPointF mid = path.pointAtPercent(0.5);
                    r |= QRectF(mid - QPointF(ts.width() / 2, ts.height() / 2), ts).adjusted(-4, -4, 4, 4);
                }
            const bool shown = e->grid.contains(rel);
            if (r != rel->rect()) {
                dirty |= rel->rect();
                rel->setPin(r.topLeft());
                rel->setSize(r.size());
                dirty |= r;
            }
            // hidden with an end inside a collapsed branch
            e->indexObject(rel);
            if (shown != e->grid.contains(rel))
                dirty |= rel->rect();
        }
    }
}

// Where a callout outside the layout goes: above the host's top-right corner,
// else the first other corner or side of the host where it covers no topic,
// else the nearest free place.
QPointF calloutPosition(const PageEngine* e, const JXMMShape* c, const JXMMShape* host)
{
    const QRectF h = host->rect();
    const QSizeF s = c->size();
    const QPointF candidates[] = {
        {h.right() - 12, h.top() - s.height() - 18},
        {h.left() - s.width() + 12, h.top() - s.height() - 18},
        {h.right() - 12, h.bottom() + 18},
        {h.left() - s.width() + 12, h.bottom() + 18},
        {h.right() + 24, h.center().y() - s.height() / 2},
        {h.left() - s.width() - 24, h.center().y() - s.height() / 2},
    };
    constexpr double margin = 6;
    for (const QPointF& p : candidates)
        if (e->isAreaFree(QRectF(p, s).adjusted(-margin, -margin, margin, margin), {c, host}))
            return p;
    const QPointF first = candidates[0] + QPointF(s.width() / 2, s.height() / 2);
    return e->freeSpotNear(first, s, margin, {c, host}) - QPointF(s.width() / 2, s.height() / 2);
}

// Callouts outside the layout: above the host's top-right corner. Those the
// layout placed only get their line and their index entry here. A callout
// of a hidden host is hidden too.
void layoutCallouts(JXPage* page, PageEngine* e, QRectF& dirty)
{
    Q_UNUSED(page);
    for (JXObject* o : e->dependents()) {
        if (o->type() != JXKind::Callout || !o->parentObj() || !o->parentObj()->isPageObject())
            continue;
        auto* c = static_cast<JXMMShape*>(o);
        JXMMShape* host = c->parentShape();
        if (!host)
            continue;
        if (e->nodeOf(c) < 0) {
            if (c->m_layoutDirty || c->size().isEmpty()) {
                c->setSize(measureTopicSize(c));
                c->m_layoutDirty = false;
            }
            const QPointF pos = calloutPosition(e, c, host);
            if (c->pos() != pos) {
                dirty |= c->rect();
                c->setPin(pos);
                dirty |= c->rect();
            }
        }
        c->m_connectorFrom = host->rect().center();
        c->m_connectorTo = c->rect().center();
        const bool hostShown = e->grid.contains(host);
        if (hostShown != e->grid.contains(c) || hostShown) {
            dirty |= e->indexRectOf(c);
            if (hostShown)
                e->indexObject(c);
            else
                e->unindexObject(c);
        }
    }
}

// A floating branch that other content grew into in this pass (an edit of a
// neighbour, not a move of its own) goes to the nearest free place. Only
// inside an edit's undo record, which keeps its old place for undo.
bool moveFloatingAside(JXPage* page, PageEngine* e, const QRectF& dirty, quint32 now)
{
    if (!ActionManager::s_undoAction || dirty.isNull())
        return false;
    constexpr double margin = 12;
    bool moved = false;
    for (JXMMShape* f : e->roots()) {
        if (f->type() != JXKind::FloatingTopic || f->parentId() || !e->grid.contains(f))
            continue;
        const int n = e->nodeOf(f);
        if (n < 0 || e->stamp[size_t(n)] == now)
            continue;
        const QRectF branch = f->m_branchRect.isNull() ? f->rect() : f->m_branchRect;
        if (!dirty.intersects(branch))
            continue;
        auto own = [f](const JXOpeObject* o) { return PageEngine::treeRootOf(o) == f; };
        if (e->isAreaFree(branch.adjusted(-margin / 2, -margin / 2, margin / 2, margin / 2), own))
            continue;
        const QPointF spot = e->freeSpotNear(branch.center(), branch.size(), margin, own);
        if (spot == branch.center())
            continue;
        ActionManager::addChangedItem(f, 0x2);
        f->setPin(f->pos() + (spot - branch.center()));
        f->markLayoutDirty();
        moved = true;
    }
    Q_UNUSED(page);
    return moved;
}

// A layout asked for while one waits between its pieces is left to the next.
thread_local JXPage* s_pausedPage = nullptr;

void layoutPage(JXPage* page, bool full, const std::function<void()>& between = {})
{
    if (!page || page == s_pausedPage)
        return;
    s_measured = 0;
    PageEngine* e = PageEngine::of(page);
    const bool firstTime = (e->grid.count() == 0 && e->tree.count() == 0) || e->fullPass;
    e->fullPass = false;
    const std::vector<JXMMShape*> roots = e->sync(full, firstTime);
    e->writingBack = true;
    LayoutParams prm;
    layoutParams(page, prm);
    QRectF dirty;

    JXMMShape* center = page->centerTopic(true);
    JXMMShape* drilled = center && center->drilledTopicId() ? page->getMMShapeByID(center->drilledTopicId()) : nullptr;

    // Nodes placed or measured in this pass, marked by stamp.
    if (++e->stampNow == 0) {
        std::fill(e->stamp.begin(), e->stamp.end(), 0);
        e->stampNow = 1;
    }
    const quint32 now = e->stampNow;
    if (e->stamp.size() < size_t(e->tree.count()))
        e->stamp.resize(size_t(e->tree.count()), 0);
    if (e->gridHint.size() < size_t(e->tree.count()))
        e->gridHint.resize(size_t(e->tree.count()), -1);
    // bit 0: changed (moved or measured); measured nodes also get bit 1
    std::vector<int> changed;
    std::vector<char> measuredSet(size_t(e->tree.count()), 0);
    auto collect = [&]() {
        for (int n : e->tree.moved())
            if (e->stamp[size_t(n)] != now) {
                e->stamp[size_t(n)] = now;
                changed.push_back(n);
            }
        for (int n : e->tree.measuredNodes()) {
            measuredSet[size_t(n)] = 1;
            if (e->stamp[size_t(n)] != now) {
                e->stamp[size_t(n)] = now;
                changed.push_back(n);
            }
        }
    };
    for (JXMMShape* r : roots) {
        int node = e->nodeOf(r);
        if (node < 0)
            continue;
        const QPointF rootPos = r->pos();
        if (drilled && r == center) {
            const int dn = e->nodeOf(drilled);
            if (dn >= 0) {
                // The drilled topic takes the main idea's place.
                const QPointF c = center->rect().center();
                const QPointF p = c - QPointF(drilled->size().width() / 2, drilled->size().height() / 2);
                const int parent = e->tree.node(dn).parent;
                e->tree.node(dn).parent = -1;
                s_measured += e->tree.layout(dn, prm, JXLayoutMindmap::rootRule(page, center), &p);
                e->tree.node(dn).parent = parent;
                collect();
                continue;
            }
        }
        s_measured += e->tree.layout(node, prm, JXLayoutMindmap::rootRule(page, r), &rootPos);
        collect();
    }

    // Write positions, extents and connector ends back to the topics.
    auto connectorOf = [&](int n, JXMMShape* t) {
        const LayoutNode& ln = e->tree.node(n);
        if (ln.parent < 0) {
            t->m_connectorFrom = t->m_connectorTo = QPointF();
            return;
        }
        if (t->type() == JXKind::Callout) {
            // a callout's line runs between the centres
            if (JXMMShape* host = e->topicOf(ln.parent)) {
                t->m_connectorFrom = host->rect().center();
                t->m_connectorTo = t->rect().center();
            }
            return;
        }
        QPointF a, b;
        connectorEnds(e->tree, ln.parent, n, a, b);
        t->m_connectorFrom = a;
        t->m_connectorTo = b;
    };
    // What is shown changed only where a topic moved or changed size: a
    // parent measured again without moving (a subtopic grew) adds nothing of
    // its own, its children that moved add their branches (`shown`). `dirty`
    // keeps the whole extent of every changed branch, for the floating
    // branches that the change may now overlap.
    QRectF shown;
    std::vector<char> shifted(size_t(e->tree.count()), 0);
    for (int n : changed) {
        const JXMMShape* t = e->topicOf(n);
        const LayoutNode& ln = e->tree.node(n);
        shifted[size_t(n)] = !t || t->pos() != ln.pos || t->size() != ln.size;
    }
    for (int n : e->restoredNodes)
        if (size_t(n) < shifted.size() && e->stamp[size_t(n)] == now)
            shifted[size_t(n)] = 1;
    e->restoredNodes.clear();
    for (size_t k = 0; k < changed.size(); ++k) {
        // topics lie all over the heap: ask for the next ones early
        if (k + 16 < changed.size())
            e->prefetchNode(changed[k + 16]);
        if (k + 6 < changed.size())
            if (const JXMMShape* ahead = e->topicOf(changed[k + 6])) {
                __builtin_prefetch(ahead);
                __builtin_prefetch(reinterpret_cast<const char*>(ahead) + 64);
                __builtin_prefetch(&ahead->m_branchRect);
                __builtin_prefetch(&ahead->m_connectorFrom);
                __builtin_prefetch(&ahead->m_connectorTo);
                e->grid.prefetch(e->gridHint[size_t(changed[k + 6])]);
            }
        const int n = changed[k];
        JXMMShape* t = e->topicOf(n);
        if (!t)
            continue;
        const LayoutNode& ln = e->tree.node(n);
        // The repaint area: a branch that moved as a whole is covered by its
        // old and new extent; its descendants add nothing.
        const bool top = ln.parent < 0 || e->stamp[size_t(ln.parent)] != now;
        const bool own = shifted[size_t(n)] && (top || !shifted[size_t(ln.parent)]);
        // a fishbone spine runs along the branch's extent
        const bool spine = ln.rule == rflayout::RightFishbone || ln.rule == rflayout::LeftFishbone;
        const QRectF oldBranch = t->m_branchRect;
        if (top && !t->m_branchRect.isNull())
            dirty |= t->m_branchRect.adjusted(-16, -16, 16, 16);
        // the plain setters: no geometry report while layout writes back
        t->JXOpeObject::setPin(ln.pos);
        t->JXOpeObject::setSize(ln.size);
        t->m_branchRect = ln.extent.translated(ln.pos);
        if (top)
            dirty |= t->m_branchRect.adjusted(-16, -16, 16, 16);
        if (own || (spine && oldBranch != t->m_branchRect)) {
            if (!oldBranch.isNull())
                shown |= oldBranch.adjusted(-16, -16, 16, 16);
            shown |= t->m_branchRect.adjusted(-16, -16, 16, 16);
        }
        t->m_layoutSide = qint8(ln.side);
        t->setSectorSize(ln.sector);
        connectorOf(n, t);
        // Children's connectors start on this topic: those that did not move
        // themselves are done here.
        auto follow = [&](int c) {
            if (c < 0 || e->stamp[size_t(c)] == now)
                return;
            JXMMShape* ct = e->topicOf(c);
            if (!ct)
                return;
            const QPointF from = ct->m_connectorFrom, to = ct->m_connectorTo;
            connectorOf(c, ct);
            if ((ct->m_connectorFrom != from || ct->m_connectorTo != to) && e->grid.contains(ct)) {
                const QRectF before = e->indexRectOf(ct);
                e->indexObject(ct);
                const QRectF line = before | e->indexRectOf(ct);
                dirty |= line;
                shown |= line;
            }
        };
        if (!ln.collapsed)
            for (int c : ln.children)
                follow(c);
        for (int c : ln.callouts)
            follow(c);
        if ((t->opeFlags() & JXOpeObject::Hidden) || t->size().isEmpty()) {
            e->unindexObject(t);
        } else {
            // as PageEngine::indexRectOf, from what was just written
            const QRectF r = topicIndexRect(t->rect(), ln.parent >= 0, t->m_connectorFrom, t->m_connectorTo);
            QRectF old;
            if (e->grid.move(e->gridHint[size_t(n)], t, r, old)) {
                // its line to the parent lies outside the branch
                if (top)
                    dirty |= old | r;
                if (own)
                    shown |= old | r;
            }
        }
    }

    // A layout in pieces lets the window's events run between them: the page
    // takes no other layout meanwhile, and new topics show once indexed.
    auto pauseHere = [&] {
        if (!between)
            return;
        e->writingBack = false;
        s_pausedPage = page;
        between();
        s_pausedPage = nullptr;
        e->writingBack = true;
    };
    pauseHere();

    // Visibility: topics inside collapsed branches leave the index; shown ones
    // enter it. Only branches whose structure was measured again, or whose
    // visibility changed, are walked; the topics that turn are found first.
    {
        const bool everything = full || firstTime;
        const bool drilledPage = drilled != nullptr;
        std::vector<std::pair<JXMMShape*, bool>> stack;
        // a topic that turns; one new in the index has its entry made here
        struct Turning {
            JXMMShape* t;
            bool show;
            bool fresh;
            QRectF r;
            quint64 z;
        };
        std::vector<Turning> turning;
        for (JXMMShape* r : roots)
            stack.push_back({r, true});
        while (!stack.empty()) {
            auto [t, visible] = stack.back();
            stack.pop_back();
            const bool inIndex = e->grid.contains(t);
            // visibility follows from the parent; drill-down needs the full test,
            // and the drilled topic shows although the main idea above it does not
            const bool show = (visible || t == drilled) && !(t->opeFlags() & JXOpeObject::Hidden)
                              && (!drilledPage || !t->isHidden(true));
            const bool turned = show != inIndex || (show && e->pendingAdds.contains(t));
            if (turned && show && !inIndex) {
                quint64 z = 0;
                const QRectF r = e->indexRectOf(t, &z);
                turning.push_back({t, true, true, r, z});
            } else if (turned) {
                turning.push_back({t, show, false, QRectF(), 0});
            }
            const int n = e->nodeOf(t);
            if (!everything && !turned && (n < 0 || !measuredSet[size_t(n)]))
                continue;
            const bool childVisible = show && !t->isCollapsed();
            const QVector<uint>& subs = t->subIds();
            // A topic synced in this pass whose children all take part in the
            // layout has them in the same order as its node: no look-ups.
            if (n >= 0 && measuredSet[size_t(n)] && e->tree.node(n).children.size() == size_t(subs.size())) {
                for (int c : e->tree.node(n).children)
                    if (JXMMShape* ct = e->topicOf(c))
                        stack.push_back({ct, childVisible});
                continue;
            }
            for (uint id : subs)
                if (JXMMShape* c = page->getMMShapeByID(id))
                    if (c->type() != JXKind::Callout)
                        stack.push_back({c, childVisible});
        }
        pauseHere();
        for (const Turning& k : turning) {
            QRectF r = k.r;
            if (k.fresh) {
                e->indexShownTopic(k.t, r, k.z);
            } else {
                if (k.show)
                    e->indexObject(k.t);
                else
                    e->unindexObject(k.t);
                r = e->indexRectOf(k.t);
            }
            dirty |= r;
            shown |= r;
        }
    }

    QRectF dependents;
    layoutCallouts(page, e, dependents);
    placeDependents(page, e, dependents);
    dirty |= dependents;
    shown |= dependents;
    // Free pictures and anything else added since the last layout.
    // (topics were indexed above: they need no look-up here)
    for (JXObject* o : e->pendingAdds)
        if (JXOpeObject* op = o->objToOpeObject())
            if (!op->objToMMShape() && page->isInPage(op) && op->type() != JXKind::Trace && op->type() != JXKind::Mark
                && !((op->type() == JXKind::Picture || op->type() == JXKind::Clipart) && op->parentObj() != page))
                e->indexObject(op);
    e->pendingAdds.clear();
    e->writingBack = false;
    if (!shown.isNull())
        page->addDirtyRect(shown);
    const bool movedAside = !firstTime && !full && moveFloatingAside(page, e, dirty, now);
    s_extendChanged = JXLayoutMindmap::extendPage(page);
    if (movedAside && s_asideDepth < 3) {
        // the floating branches that moved are laid out at their new places
        const int measured = s_measured;
        ++s_asideDepth;
        layoutPage(page, false);
        --s_asideDepth;
        s_measured += measured;
        s_extendChanged = true;
    }
}

} // namespace

int JXLayoutMindmap::rootRule(const JXPage* page, const JXMMShape* root)
{
    int code = root && root->layoutCode() ? root->layoutCode() : 0;
    if (!isKnownCode(code)) {
        code = page ? page->layoutCode() : Classic;
        if (root && root->type() != JXKind::MainIdea) {
            // floating topics grow like a branch of the page layout
            if (code >= Classic && code <= Balanced)
                code = Right;
            else if (isRadialCode(code))
                code = Right;
        }
    }
    if (page && page->isLayoutAny() && !isRadialCode(code))
        return code;
    return isKnownCode(code) ? code : Classic;
}

void JXLayoutMindmap::reLayoutMindMap(JXPage* page)
{
    layoutPage(page, false);
}

void JXLayoutMindmap::reLayoutMindMap(JXPage* page, const std::function<void()>& between)
{
    layoutPage(page, false, between);
}

bool JXLayoutMindmap::isPaused(const JXPage* page)
{
    return page && page == s_pausedPage;
}

void JXLayoutMindmap::reLayoutMindMap(JXMMShape* topic, bool force)
{
    if (!topic || !topic->page())
        return;
    if (force) {
        JXMMShape* root = topic;
        while (JXMMShape* p = root->parentShape())
            root = p;
        for (JXMMShape* t : root->allBranchShapes(true))
            t->m_layoutDirty = true;
        root->markLayoutDirty();
    }
    layoutPage(topic->page(), false);
}

void JXLayoutMindmap::placeAllShapes(JXPage* page)
{
    layoutPage(page, true);
}

int JXLayoutMindmap::mmMaxLevelInShape(JXMMShape* topic, int& max, bool visibleOnly, int start, bool)
{
    if (!topic)
        return max;
    std::vector<std::pair<JXMMShape*, int>> stack{{topic, start}};
    while (!stack.empty()) {
        auto [t, level] = stack.back();
        stack.pop_back();
        max = std::max(max, level);
        if (visibleOnly && t->isCollapsed())
            continue;
        for (int i = 0; i < t->subShapeNum(); ++i)
            if (JXMMShape* c = t->subShapeAt(i))
                if (c->type() != JXKind::Callout)
                    stack.push_back({c, level + 1});
    }
    return max;
}

int JXLayoutMindmap::mmMaxLevelInPage(JXPage* page)
{
    int max = 0;
    if (!page)
        return 0;
    for (JXMMShape* r : page->topMMShapes())
        mmMaxLevelInShape(r, max, false, 1, false);
    return max;
}

QRectF JXLayoutMindmap::contentRect(JXPage* page)
{
    QRectF content;
    if (!page)
        return content;
    if (PageEngine* e = PageEngine::peek(page); e && e->tree.count() > 0) {
        // the engine's lists: no walk over every object of the page
        JXMMShape* center = page->centerTopic(true);
        auto add = [&content](JXMMShape* r) {
            if (r && !r->isHidden(true))
                content |= r->m_branchRect.isNull() ? r->rect() : r->m_branchRect;
        };
        add(center);
        for (JXMMShape* r : e->roots())
            if (r != center)
                add(r);
        for (JXObject* o : e->dependents())
            if (o->parentObj() && o->parentObj()->isPageObject())
                if (JXOpeObject* op = o->objToOpeObject())
                    if (!op->isHidden(true) && !op->size().isEmpty())
                        content |= op->rect();
        return content;
    }
    for (JXMMShape* r : page->topMMShapes())
        if (!r->isHidden(true))
            content |= r->m_branchRect.isNull() ? r->rect() : r->m_branchRect;
    for (int k = 0; k < page->childCount(); ++k) {
        JXObject* o = page->childAt(k);
        if (o && (o->type() == JXKind::Callout || o->type() == JXKind::Boundary || o->type() == JXKind::Summary || o->type() == JXKind::Relationship || o->type() == JXKind::Picture || o->type() == JXKind::Clipart))
            if (JXOpeObject* op = o->objToOpeObject())
                if (!op->isHidden(true) && !op->size().isEmpty())
                    content |= op->rect();
    }
    return content;
}

bool JXLayoutMindmap::extendPage(JXPage* page)
{
    if (!page)
        return false;
    QRectF content = contentRect(page);
    if (content.isNull())
        content = QRectF(-400, -300, 800, 600);
    const QRectF r = content.adjusted(-200, -200, 200, 200);
    if (r == page->pageRect())
        return false;
    page->setPageRect(r);
    return true;
}

bool JXLayoutMindmap::lastExtendChanged()
{
    return s_extendChanged;
}

int JXLayoutMindmap::lastMeasuredCount()
{
    return s_measured;
}
