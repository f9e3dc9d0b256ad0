#pragma once
#include <functional>
// Per-page engine state kept by layout and painting: the layout mirror of the
// page's topic trees and the spatial index. Lives in JXPage::m_spatialExt.

#include "LayoutTree.h"

#include <initializer_list>
#include "SpatialGrid.h"
#include "JXObject.h"

#include <QFont>
#include <QHash>
#include <QPair>
#include <QString>
#include <QRectF>
#include <QSet>
#include <QVector>
#include <algorithm>
#include <vector>

class JXPage;
class JXMMShape;
class JXObject;
class JXOpeObject;
class JXBoundary;

// QRectF::normalized() and QRectF::operator| with the same arithmetic,
// inline: the layout uses them once per moved topic.
inline QRectF normalizedRect(const QRectF& r)
{
    double x = r.x(), y = r.y(), w = r.width(), h = r.height();
    if (w < 0) {
        x += w;
        w = -w;
    }
    if (h < 0) {
        y += h;
        h = -h;
    }
    return QRectF(x, y, w, h);
}

inline QRectF uniteRects(const QRectF& a, const QRectF& b)
{
    if (a.width() == 0. && a.height() == 0.)
        return b;
    if (b.width() == 0. && b.height() == 0.)
        return a;
    double left = a.x(), right = a.x();
    if (a.width() < 0)
        left += a.width();
    else
        right += a.width();
    if (b.width() < 0) {
        left = qMin(left, b.x() + b.width());
        right = qMax(right, b.x());
    } else {
        left = qMin(left, b.x());
        right = qMax(right, b.x() + b.width());
    }
    double top = a.y(), bottom = a.y();
    if (a.height() < 0)
        top += a.height();
    else
        bottom += a.height();
    if (b.height() < 0) {
        top = qMin(top, b.y() + b.height());
        bottom = qMax(bottom, b.y());
    } else {
        top = qMin(top, b.y());
        bottom = qMax(bottom, b.y() + b.height());
    }
    return QRectF(left, top, right - left, bottom - top);
}

// What a topic takes in the spatial index: its box, the line to its parent
// (when it has one) and room for the toggle icon, selection outline and
// numbering.
inline QRectF topicIndexRect(const QRectF& box, bool withLine, const QPointF& from, const QPointF& to)
{
    QRectF r = box;
    if (withLine && !from.isNull())
        r = uniteRects(r, normalizedRect(QRectF(from, to)).adjusted(-4, -4, 4, 4));
    r.adjust(-12, -12, 12, 12);
    return r;
}

// Objects added to a page since its last layout, in the order they came. Each
// object carries its own mark, so asking whether one is waiting costs no
// look-up and the list holds no per-object node. The page's hook takes an
// object out when it leaves the page.
class PendingObjects
{
public:
    using const_iterator = std::vector<JXObject*>::const_iterator;
    void insert(JXObject* o)
    {
        if (o->m_layoutPending)
            return;
        o->m_layoutPending = true;
        m_list.push_back(o);
    }
    void remove(JXObject* o)
    {
        if (!o->m_layoutPending)
            return;
        o->m_layoutPending = false;
        // mostly one that has just come
        const auto it = std::find(m_list.rbegin(), m_list.rend(), o);
        if (it != m_list.rend())
            m_list.erase(std::next(it).base());
    }
    bool contains(const JXObject* o) const { return o->m_layoutPending; }
    bool isEmpty() const { return m_list.empty(); }
    int size() const { return int(m_list.size()); }
    void clear()
    {
        for (JXObject* o : m_list)
            o->m_layoutPending = false;
        if (m_list.capacity() > 4096)
            m_list = std::vector<JXObject*>();   // a large page's first layout: give the room back
        else
            m_list.clear();
    }
    const_iterator begin() const { return m_list.cbegin(); }
    const_iterator end() const { return m_list.cend(); }

private:
    std::vector<JXObject*> m_list;
};

class PageEngine
{
public:
    static PageEngine* of(JXPage* page);          // created on first use
    static PageEngine* peek(const JXPage* page);  // null when none yet

    explicit PageEngine(JXPage* page);
    // The next layout re-checks every topic (visibility changed wholesale).
    static void invalidate(JXPage* page);
    bool fullPass = false;

    JXPage* page() const { return m_page; }
    rflayout::LayoutTree tree;
    SpatialGrid grid;

    int nodeOf(const JXMMShape* t) const;
    JXMMShape* topicOf(int node) const
    {
        return tree.isAlive(node) && size_t(node) < m_topicOfNode.size() ? m_topicOfNode[size_t(node)] : nullptr;
    }
    // Asks the cache early for what a pass over node n reads.
    void prefetchNode(int n) const
    {
        if (n < 0 || size_t(n) >= m_topicOfNode.size())
            return;
        __builtin_prefetch(&m_topicOfNode[size_t(n)]);
        const char* ln = reinterpret_cast<const char*>(&tree.node(n));
        __builtin_prefetch(ln);
        __builtin_prefetch(ln + 64);
        __builtin_prefetch(ln + 128);
        __builtin_prefetch(ln + 192);
        if (size_t(n) < gridHint.size())
            __builtin_prefetch(&gridHint[size_t(n)]);
    }

    // Bring the mirror in step with the page's topics (dirty topics only, or
    // everything when full) and measure what changed. Returns the roots.
    std::vector<JXMMShape*> sync(bool full, bool rescan = false);

    // New branches below a synced topic brought into the mirror ahead of the
    // next layout, a topic at a time (a large import between returns to the
    // event loop): first each new topic's node, parents first, then each
    // topic synced after its children. The next sync then measures nothing
    // below them. Nothing may change these topics until that layout. False
    // when the next sync would measure them all again anyway.
    // beginAhead makes room for count topics; finishAhead, once they are all
    // synced, checks what was set of their geometry, makes room for them in
    // the index and reads the drawing order of the page's children.
    bool canSyncAhead(const JXMMShape* under) const;
    void beginAhead(int count);
    void addNodeAhead(JXMMShape* t);
    void syncAhead(JXMMShape* t);
    void finishAhead(int count);
    // What a topic shown after the layout takes in the index: its rectangle
    // and drawing order; then its entry from these.
    QRectF indexRectOf(JXMMShape* t, quint64* z);
    void indexShownTopic(JXMMShape* t, const QRectF& r, quint64 z);

    // Index an object (or update its rectangle); remove one.
    void indexObject(JXOpeObject* obj);
    void unindexObject(JXObject* obj);
    void forgetTopic(JXMMShape* t);     // the topic left the page
    void verifyGeometry();
    // Nodes whose geometry verifyGeometry() found restored from outside: what
    // they showed before is repainted, wherever the layout puts them.
    std::vector<int> restoredNodes;
    void reindexAll();
    QRectF indexRectOf(JXOpeObject* obj) const;
    // Drawing order of the indexed objects again from the page's child order
    // (after the children were reordered in place).
    void restack();

    // True when nothing shown of the index takes room in r: topics with the
    // line to their parent, pictures, and the frames of boundaries and
    // summaries (the inside of a frame is free). Objects ignore accepts, or
    // those in except, are left aside.
    using Ignore = std::function<bool(const JXOpeObject*)>;
    // The top topic of the tree an object belongs to (a topic's, or the
    // first spanned topic's of a boundary or summary); null for others.
    static JXMMShape* treeRootOf(const JXOpeObject* o);
    bool isAreaFree(const QRectF& r, const Ignore& ignore) const;
    bool isAreaFree(const QRectF& r, std::initializer_list<const JXObject*> except = {}) const;
    // The point nearest to want where a box of size s centred on it leaves a
    // margin to everything isAreaFree sees; want itself when nothing is free
    // within reach.
    QPointF freeSpotNear(QPointF want, QSizeF s, double margin, const Ignore& ignore) const;
    QPointF freeSpotNear(QPointF want, QSizeF s, double margin,
                         std::initializer_list<const JXObject*> except = {}) const;

    // Objects added since the last layout, to index after it.
    PendingObjects pendingAdds;
    int syncedTopics = 0;     // topics visited by the last sync (tests)

    // Top-level topics (main idea first) and the page's objects that follow
    // topics (callouts, boundaries, summaries, relationships, free pictures),
    // kept up to date so that a relayout never walks the whole page.
    const std::vector<JXMMShape*>& roots() const { return m_roots; }
    const QSet<JXObject*>& dependents() const { return m_dependents; }
    void objectAdded(JXObject* obj);
    // An object joined or left the page: a new child takes a place between
    // its neighbours' when it is first drawn; the others keep their order.
    void objectJoined(const JXObject* obj)
    {
        if (m_rankStale)
            return;
        // Many new children: all places are read again at once.
        if (m_joined.size() >= kMaxJoined) {
            m_joined.clear();
            m_rankStale = true;
            return;
        }
        m_joined.insert(obj);
    }
    void objectLeft(const JXObject* obj)
    {
        m_rank.remove(obj);
        m_joined.remove(obj);
    }
    void objectRemoved(JXObject* obj);
    // A topic's geometry was set outside the layout.
    void geometryTouched(JXMMShape* t);
    // Callouts take part in the layout (document option) in the last sync.
    bool calloutsInLayout() const { return m_calloutsInLayout; }
    bool writingBack = false;  // the layout itself writes topic geometry
    // Node stamps of the current layout pass.
    std::vector<quint32> stamp;
    std::vector<int> gridHint;  // per node: the topic's entry in the grid
    quint32 stampNow = 0;

private:
    int ensureNode(JXMMShape* t, int parentNode);
    int syncTopic(JXMMShape* t, int parentNode, bool full);
    void dropRoot(int node);
    void rescanPage();
    void collectRoots();

    JXPage* m_page;
    std::vector<JXMMShape*> m_topicOfNode;
    std::vector<int> m_rootNodes;
    std::vector<JXMMShape*> m_roots;
    QSet<JXObject*> m_dependents;
    QSet<JXMMShape*> m_touched;
    std::vector<JXMMShape*> m_detached;
    bool m_scanned = false;
    bool m_calloutsInLayout = false;
    QHash<uint, QVector<JXBoundary*>> m_summariesByParent;
    QHash<uint, QVector<JXMMShape*>> m_calloutsByHost;
    // Grid z of an object: its band, then its place among the page's children.
    quint64 zOf(const JXObject* obj);

    // A joined child's place between its neighbours'; false when there is no
    // room or a neighbour has none yet.
    bool placeJoined(const JXObject* obj);
    void readRanks();

    quint64 m_z = 1;
    QHash<const JXObject*, qint64> m_rank;   // place among the page's children, spaced
    QSet<const JXObject*> m_joined;          // added since, not placed yet
    static constexpr int kMaxJoined = 4096;
    bool m_rankStale = true;
};

class JXMark;
class JXImage;

// Where the parts of a topic go (page units).
struct TopicParts
{
    QSizeF size;
    QFont font;
    QRectF text;
    QRectF number;
    QString numberLabel;
    QVector<QPair<JXMark*, QRectF>> marks;
    QVector<QPair<int, QRectF>> icons;       // float-button codes 800-804, 6000
    QVector<QPair<JXImage*, QRectF>> pictures;
};

// Topic size from its text, marks, pictures, icons and margins (page units).
QSizeF measureTopicSize(JXMMShape* topic);
TopicParts topicParts(JXMMShape* topic);
// Numbering label of a topic ("" when the map has no numbering for it).
QString topicNumberLabel(const JXMMShape* topic);
// Where an object is shown on the page: a picture or mark inside a topic sits
// among the topic's parts; anything else at its own rectangle.
QRectF shownRect(JXOpeObject* obj);
