/*
 * Keeps a tree of sized boxes in slots addressed by index and works out their positions under a
 * set of layout rules. Edits mark the changed node and its ancestors dirty; layout then runs two
 * passes. Measuring works from the leaves up and stores, for each parent, the offsets of its
 * children, summaries and callouts, plus an extent: the bounding box of the branch in the node's
 * own frame. Placing adds these offsets up from the root and records which nodes moved. Clean
 * nodes whose rule is unchanged are skipped when measuring, and branches that neither moved nor
 * were measured again are skipped when placing.
 */
#include "LayoutTree.h"
#include "HugePages.h"

#include <QtMath>
#include <algorithm>
#include <cmath>

namespace rflayout {

// Codes 25 to 28 and anything outside 1 to 35 are refused. ruleFor and layout then fall back to
// the inherited rule, the page's code or Classic, so a stray code in a node does no more than lose
// its effect.
bool isKnownCode(int code)
{
    return (code >= 1 && code <= 24) || (code >= 29 && code <= 35);
}

// A range test, so it depends on the radial codes having consecutive values from Sunburst to
// Radial. A code inserted between them would count as radial here, while measure picks the radial
// rules by name.
bool isRadialCode(int code)
{
    return code >= Sunburst && code <= Radial;
}

namespace {
// Stored as the rule of topics that a ring layout has positioned. No known code equals it, so when
// such a topic later comes under an ordinary parent the rule test in measure fails and the topic
// is measured afresh, although it is not dirty.
constexpr int RulePlacedByRadial = -2;

QRectF moved(const QRectF& r, QPointF d)
{
    return r.translated(d);
}
} // namespace

// ---------------------------------------------------------------------------
// Tree edits

int LayoutTree::addNode(QSizeF size, int parent, int index)
{
    // Freed slots are reused before the vector grows, so an index kept from before a removal may
    // later name a different node. A reused slot is reset first, so nothing of its former node
    // survives.
    int i;
    if (!m_free.empty()) {
        i = m_free.back();
        m_free.pop_back();
        m_nodes[size_t(i)] = LayoutNode();
        m_alive[size_t(i)] = 1;
    } else {
        i = count();
        m_nodes.emplace_back();
        m_alive.push_back(1);
    }
    LayoutNode& n = m_nodes[size_t(i)];
    n.size = size;
    n.parent = parent;
    if (parent >= 0) {
        auto& ch = node(parent).children;
        // A negative index or one at or past the end appends. With three children, index 1 inserts
        // before the second, while -1, 3 and 7 all put the new node last.
        if (index < 0 || index >= int(ch.size()))
            ch.push_back(i);
        else
            ch.insert(ch.begin() + index, i);
        markDirty(parent);
    }
    return i;
}

void LayoutTree::reserve(int n)
{
    // Growing moves the nodes, so references and pointers into the vector do not survive this
    // call. The memory hint covers the unused tail, from the current size to the capacity, and is
    // given only when new storage was allocated.
    if (size_t(n) > m_nodes.capacity()) {
        m_nodes.reserve(size_t(n));
        HugePages::advise(m_nodes.data() + m_nodes.size(), (m_nodes.capacity() - m_nodes.size()) * sizeof(LayoutNode));
    }
    m_alive.reserve(size_t(n));
}

void LayoutTree::removeSubtree(int i)
{
    if (!isAlive(i))
        return;
    // The node is unhooked from its parent's three lists before anything is freed. A link left
    // behind would point at an empty slot, or at an unrelated node once addNode reuses the slot.
    const int p = node(i).parent;
    if (p >= 0) {
        auto& ch = node(p).children;
        ch.erase(std::remove(ch.begin(), ch.end(), i), ch.end());
        auto& sums = node(p).summaries;
        sums.erase(std::remove_if(sums.begin(), sums.end(), [i](const SummaryGroup& g) { return g.node == i; }),
                   sums.end());
        auto& cos = node(p).callouts;
        cos.erase(std::remove(cos.begin(), cos.end(), i), cos.end());
        markDirty(p);
    }
    // An explicit stack rather than recursion, so a very deep branch does not use up the call
    // stack.
    std::vector<int> stack{i};
    while (!stack.empty()) {
        const int k = stack.back();
        stack.pop_back();
        // children adopted by another node since stay alive
        for (int c : node(k).children)
            if (isAlive(c) && node(c).parent == k)
                stack.push_back(c);
        for (const auto& g : node(k).summaries)
            if (g.node >= 0 && isAlive(g.node) && node(g.node).parent == k)
                stack.push_back(g.node);
        for (int c : node(k).callouts)
            if (isAlive(c) && node(c).parent == k)
                stack.push_back(c);
        // The slot is reset after its children, summaries and callouts have been pushed, since the
        // reset empties those lists. The index goes to the free list once, because the alive flag
        // is cleared here and a second removal returns at the top.
        m_alive[size_t(k)] = 0;
        m_nodes[size_t(k)] = LayoutNode();
        m_free.push_back(k);
    }
}

// Moves a branch by relinking its top node; the nodes below keep their links. newParent must not
// be the node itself or lie below it: that is not checked, and the parent chain would then form a
// loop that depth never leaves. A negative newParent makes the node a root.
void LayoutTree::moveNode(int i, int newParent, int index)
{
    const int p = node(i).parent;
    if (p >= 0) {
        auto& ch = node(p).children;
        ch.erase(std::remove(ch.begin(), ch.end(), i), ch.end());
        markDirty(p);
    }
    node(i).parent = newParent;
    if (newParent >= 0) {
        // The index counts positions after the node has been taken out, which matters within one
        // parent. Moving a in a, b, c to index 1 gives b, a, c, and index 2 gives b, c, a.
        auto& ch = node(newParent).children;
        if (index < 0 || index >= int(ch.size()))
            ch.push_back(i);
        else
            ch.insert(ch.begin() + index, i);
    }
    // Starts at the moved node rather than its parent, so the node is measured again as well as
    // its new ancestors. The old parent was marked above, while the link to it was still known.
    markDirty(i);
}

// An unchanged value marks nothing, so the node and its ancestors keep their measured results. The
// same holds for setCode and setCollapsed.
void LayoutTree::setSize(int i, QSizeF size)
{
    if (node(i).size != size) {
        node(i).size = size;
        markDirty(i);
    }
}

void LayoutTree::setCode(int i, int code)
{
    if (node(i).code != code) {
        node(i).code = code;
        markDirty(i);
    }
}

void LayoutTree::setCollapsed(int i, bool collapsed)
{
    if (node(i).collapsed != collapsed) {
        node(i).collapsed = collapsed;
        markDirty(i);
    }
}

void LayoutTree::markDirty(int i)
{
    while (i >= 0) {
        LayoutNode& n = node(i);
        // Stopping needs both the node and its parent to be dirty. A dirty node can hang under a
        // clean parent, for instance just after moveNode, and the walk must then go on: measure
        // returns at a clean ancestor and would never reach the change.
        if (n.dirty && n.parent >= 0 && node(n.parent).dirty)
            return; // ancestors already dirty
        n.dirty = true;
        i = n.parent;
    }
}

// Counts the steps to the node without a parent, so a root has depth 0 and its children depth 1.
int LayoutTree::depth(int i) const
{
    int d = 0;
    while (node(i).parent >= 0) {
        i = node(i).parent;
        ++d;
    }
    return d;
}

void LayoutTree::clear()
{
    m_nodes.clear();
    m_alive.clear();
    m_free.clear();
    m_moved.clear();
}

QRectF LayoutTree::subtreeRect(int i) const
{
    // The extent is relative to the node's top-left corner and often starts at negative
    // coordinates. With the node at (100, 50) and an extent from (-20, -10) sized 200 by 80, the
    // result starts at (80, 40) with the same size. It is up to date only after a layout.
    return node(i).extent.translated(node(i).pos);
}

// ---------------------------------------------------------------------------
// Placement rules

class LayoutRules
{
public:
    // Works on references to the tree and the parameters, so both must outlive the object; layout
    // creates one for a single run. Nodes are not added during a run, which keeps references into
    // the node vector valid across the recursive calls.
    LayoutRules(LayoutTree& t, const LayoutParams& p) : m_tree(t), prm(p) {}

    // Fills offsets and extent of a node under the given rule, measuring the children it needs
    // first. Positions are not touched until place.
    void measure(int i, int rule);
    void place(int i, QPointF p);

private:
    LayoutTree& m_tree;
    const LayoutParams& prm;

    LayoutNode& N(int i) { return m_tree.node(i); }
    int ruleFor(int child, int inherited) const
    {
        // A node's own code wins over the rule handed down by its parent. Inherit and unknown
        // codes count as no choice.
        const int own = m_tree.node(child).code;
        if (own != Inherit && isKnownCode(own))
            return own;
        return inherited;
    }
    void measureChild(int c, int inherited) { measure(c, ruleFor(c, inherited)); }

    void column(int i, int dir, const std::vector<int>& kids, double topY, bool centre, int inherited);
    void row(int i, int dir, const std::vector<int>& kids, int attach);
    void indented(int i, int vdir, int hdir);
    void mapSides(int i, bool leftFirst);
    void alternate(int i, int rule);
    void timeline(int i, int rule);
    void winding(int i);
    void grid(int i, bool toRight);
    void radial(int i, int rule);
    void ringSummaries(const std::vector<int>& order, const std::vector<int>& parentItem,
                       const std::vector<QPointF>& centre);
    void summaries(int i, int dir);
    void looseSummaries(int i, int prefer);
    void placeSummary(int s, int prefer, const QRectF& owner, const QRectF& range, const QRectF& all,
                      const std::vector<QRectF>& others, QRectF& brace, QPointF& offset);
    void finishExtent(int i);
    // With grow false the callouts get their offsets but leave the extent as it is; radial uses
    // this for topics other than the root.
    void callouts(int i, int rule, bool grow);

    // Box of the k-th child's whole branch in the frame of node i. It is meaningful once that
    // child's offset has been set; before that the offset is (0, 0) and the box lies on top of the
    // node.
    QRectF childBox(int i, size_t k)
    {
        const int c = N(i).children[k];
        return N(c).extent.translated(N(i).offsets[k]);
    }
    // Place of c among i's children. Children are mostly asked for in order,
    // or every other one (one side of a map's main topic): the search goes on
    // from the place found last, then from the start.
    int indexOf(int i, int c)
    {
        const auto& ch = N(i).children;
        // The remembered place may come from another node with a longer list, hence the clamp to
        // this list's size.
        const auto from = ch.begin() + long(std::min(m_lastIndex + 1, ch.size()));
        auto it = std::find(from, ch.end(), c);
        if (it == ch.end()) {
            // This second search ends at the point where the first began, so a miss returns that
            // point and not the end of the list. It is mapped to the end to keep a miss from
            // looking like a hit. Callers use the result as a subscript, so c must be a child of
            // i.
            it = std::find(ch.begin(), from, c);
            if (it == from)
                it = ch.end();
        }
        m_lastIndex = size_t(it - ch.begin());
        return int(m_lastIndex);
    }
    size_t m_lastIndex = 0;
};

void LayoutRules::measure(int i, int rule)
{
    LayoutNode& n = N(i);
    // This is what makes layout incremental. The test covers the dirty flag and the rule, not the
    // spacing in LayoutParams, so nodes measured with other parameters keep their offsets until
    // they are marked dirty.
    if (!n.dirty && n.rule == rule)
        return;
    ++m_tree.m_measured;
    m_tree.m_measuredList.push_back(i);
    n.rule = rule;
    n.dirty = false;
    // Tells place to go into this branch even if the node itself stays where it is, because the
    // offsets below it may have changed.
    n.replaced = true;
    n.offsets.assign(n.children.size(), QPointF());
    n.summaryOffsets.assign(n.summaries.size(), QPointF());
    n.extent = QRectF(QPointF(0, 0), n.size);
    n.calloutOffsets.assign(n.callouts.size(), QPointF());
    n.sector = 0;   // ring layouts give it again
    // A null brace means that no rule has placed the summary yet. looseSummaries picks up the
    // groups still null after the rule has run, and place and finishExtent skip those that remain
    // null.
    for (size_t g = 0; g < n.summaries.size(); ++g)
        n.summaries[g].braceRect = QRectF();
    // Children of a collapsed node are not measured and keep their dirty flags, so they are dealt
    // with once setCollapsed opens the node and marks it. The extent is then the node's own box
    // plus its callouts.
    if (n.collapsed || n.children.empty()) {
        callouts(i, rule, true);
        return;
    }
    switch (rule) {
    case Right:
    case Freedom:
        column(i, 1, n.children, 0, true, Right);
        break;
    case Left:
        column(i, -1, n.children, 0, true, Left);
        break;
    case Classic:
    case Balanced:
    case ReservedMap:
        mapSides(i, false);
        break;
    case Reverse:
        mapSides(i, true);
        break;
    case Bottom:
        row(i, 1, n.children, AttachDown);
        break;
    case Top:
        row(i, -1, n.children, AttachUp);
        break;
    case TreeMap:
        row(i, 1, n.children, AttachDown);
        break;
    case ReverseTreeMap:
        row(i, -1, n.children, AttachUp);
        break;
    case RightTreeMap:
        indented(i, 1, 1);
        break;
    case LeftTreeMap:
        indented(i, 1, -1);
        break;
    case ReverseRightTreeMap:
        indented(i, -1, 1);
        break;
    case ReverseLeftTreeMap:
        indented(i, -1, -1);
        break;
    case Stagger:
    case StaggerUp:
    case TopBottom:
    case RightFishbone:
    case LeftFishbone:
    case TimeTreeUp:
    case TimeTreeDown:
        alternate(i, rule);
        break;
    case HTimeline:
    case VTimeline:
        timeline(i, rule);
        break;
    case WindingTimeline:
        winding(i);
        break;
    case Wall:
        grid(i, false);
        break;
    case Matrix:
        grid(i, true);
        break;
    case Sunburst:
    case Bubble:
    case CirclePacking:
    case Radial:
        // Returns early because radial settles the extents, summaries and callouts of the whole
        // ring itself.
        radial(i, rule);
        return;
    // Codes without a case of their own are laid out like Right, and their children inherit Right.
    default:
        column(i, 1, n.children, 0, true, Right);
        break;
    }
    const bool indentedRule = rule == RightTreeMap || rule == LeftTreeMap || rule == ReverseRightTreeMap
        || rule == ReverseLeftTreeMap;
    // The order matters: loose summaries need the child offsets, the extent needs the summary
    // boxes, and callouts must see both before they enlarge the extent. Indented trees ask for the
    // side their branches grow to, the other rules for the side away from the node.
    looseSummaries(i, indentedRule ? (rule == RightTreeMap || rule == ReverseRightTreeMap ? 1 : -1) : 0);
    finishExtent(i);
    callouts(i, rule, true);
}

// Summaries the node's rule gave no brace: beside their range, on the first
// side (prefer: 1 right, -1 left, 2 down, -2 up; 0 away from the node) where
// brace and summary cover no other branch of the node, else past all of them.
void LayoutRules::looseSummaries(int i, int prefer)
{
    for (size_t g = 0; g < N(i).summaries.size(); ++g) {
        const SummaryGroup sg = N(i).summaries[g];
        const int count = int(N(i).children.size());
        if (sg.node < 0 || !sg.braceRect.isNull() || count == 0)
            continue;
        // Ranges may be out of step with the child list after edits, so both ends are clamped.
        // With 4 children, a range of 2 to 9 becomes 2 to 3, and one of 6 to 8 becomes 3 to 3.
        const int a = qBound(0, sg.first, count - 1);
        const int b = qBound(a, sg.last, count - 1);
        QRectF range, all(QPointF(0, 0), N(i).size);
        // The node's own box is the first obstacle, so a summary cannot land on the topic it
        // belongs to.
        std::vector<QRectF> others{all};
        for (int k = 0; k < count; ++k) {
            const QRectF box = childBox(i, size_t(k));
            all |= box;
            if (k >= a && k <= b)
                range |= box;
            else
                others.push_back(box);
        }
        QRectF brace;
        QPointF offset;
        placeSummary(sg.node, prefer, QRectF(QPointF(0, 0), N(i).size), range, all, others, brace, offset);
        N(i).summaries[g].braceRect = brace;
        N(i).summaryOffsets[g] = offset;
    }
}

// Brace and offset (from the frame's origin) of summary node s beside range,
// on the first side from prefer (0: away from owner) where neither covers a
// box of others, else on that side past all. The summary hangs on that side.
void LayoutRules::placeSummary(int s, int prefer, const QRectF& owner, const QRectF& range, const QRectF& all,
                               const std::vector<QRectF>& others, QRectF& brace, QPointF& offset)
{
    const double bw = prm.braceWidth, hGap = prm.hSpacing / 3, vGap = prm.vSpacing / 3;
    int dir = prefer;
    // The larger component of the vector from owner to range decides, with ties going sideways. A
    // range centre at (120, -40) from the owner's gives 1, right; (30, -80) gives -2, up.
    if (dir == 0) {
        const QPointF d = range.center() - owner.center();
        dir = std::abs(d.x()) >= std::abs(d.y()) ? (d.x() >= 0 ? 1 : -1) : (d.y() >= 0 ? 2 : -2);
    }
    // brace and summary offset on one side, the brace beyond `edge`
    auto placeOn = [&](int side, const QRectF& edge) {
        const bool across = side == 1 || side == -1;
        // The summary is measured again for each side tried, since its inherited rule follows the
        // side and its extent may change with it. After a failed try it still holds the shape for
        // that side, so the accepted side has to be the one measured last.
        measure(s, ruleFor(s, side == 1 ? Right : side == -1 ? Left : side == 2 ? Bottom : Top));
        const QRectF e = N(s).extent;
        if (across) {
            brace = QRectF(side > 0 ? edge.right() + hGap : edge.left() - hGap - bw, range.top(), bw, range.height());
            // The offset lines up the edge and centre of the summary's whole branch, not of its
            // topic alone. Subtracting the extent's edge accounts for parts that reach left of or
            // above the topic's corner.
            offset = QPointF(side > 0 ? brace.right() + hGap - e.left() : brace.left() - hGap - e.right(),
                             range.center().y() - (e.top() + e.bottom()) / 2);
        } else {
            brace = QRectF(range.left(), side > 0 ? edge.bottom() + vGap : edge.top() - vGap - bw, range.width(), bw);
            offset = QPointF(range.center().x() - (e.left() + e.right()) / 2,
                             side > 0 ? brace.bottom() + vGap - e.top() : brace.top() - vGap - e.bottom());
        }
        for (const QRectF& o : others)
            if (o.intersects(brace) || o.intersects(e.translated(offset)))
                return false;
        return true;
    };
    // Tries the wanted side, its opposite, then the two sides of the other axis. For 1 the order
    // is 1, -1, 2, -2; for -2 it is -2, 2, 1, -1.
    const int order[] = {dir, -dir, dir == 1 || dir == -1 ? 2 : 1, dir == 1 || dir == -1 ? -2 : -1};
    int side = 0;
    for (int d : order)
        if (placeOn(d, range)) {
            side = d;
            break;
        }
    // No side was free, so the wanted one is used with the brace beyond the box around everything
    // instead of beyond the range. The result of this call is not needed; it runs to set brace and
    // offset and to restore the measurement for that side.
    if (side == 0) {
        side = dir;
        placeOn(side, all);
    }
    N(s).attach = side == 1 ? AttachRight : side == -1 ? AttachLeft : side == 2 ? AttachDown : AttachUp;
}

// Callouts of a node stand beside it on the side away from its children
// (above, or below when the branch grows upwards), lifted clear of every box
// of the subtree under them; the extent then takes them in.
void LayoutRules::callouts(int i, int rule, bool grow)
{
    LayoutNode& n = N(i);
    n.calloutOffsets.assign(n.callouts.size(), QPointF());
    if (n.callouts.empty())
        return;
    const bool below = rule == Top || rule == ReverseTreeMap || rule == ReverseRightTreeMap
        || rule == ReverseLeftTreeMap || rule == TimeTreeUp;
    int hdir = 0; // 1: align right edges (children on the right), -1: left edges
    if (rule == Right || rule == Freedom || !isKnownCode(rule))
        hdir = 1;
    else if (rule == Left)
        hdir = -1;
    const double gap = prm.calloutGap;
    const double w = n.size.width(), h = n.size.height();
    std::vector<QRectF> boxes;
    // Boxes of a collapsed node are hidden, so its callouts sit directly at the node.
    if (!n.collapsed) {
        for (size_t k = 0; k < n.children.size() && k < n.offsets.size(); ++k)
            boxes.push_back(childBox(i, k));
        for (size_t g = 0; g < n.summaries.size() && g < n.summaryOffsets.size(); ++g) {
            const SummaryGroup& sg = n.summaries[g];
            if (sg.node < 0 || sg.braceRect.isNull())
                continue;
            boxes.push_back(sg.braceRect);
            boxes.push_back(N(sg.node).extent.translated(n.summaryOffsets[g]));
        }
    }
    for (size_t k = 0; k < n.callouts.size(); ++k) {
        const int c = n.callouts[k];
        // Callouts are measured as Right, whatever code they carry themselves.
        measure(c, Right);
        const QSizeF cs = N(c).extent.size();
        const double x = hdir > 0 ? w - cs.width() : hdir < 0 ? 0 : (w - cs.width()) / 2;
        double edge = below ? h : 0;
        for (const QRectF& b : boxes) {
            // Boxes that stay at least the gap away sideways cannot collide and do not push the
            // callout outwards.
            if (b.right() + gap <= x || b.left() - gap >= x + cs.width())
                continue;
            edge = below ? std::max(edge, b.bottom()) : std::min(edge, b.top());
        }
        const double y = below ? edge + gap : edge - gap - cs.height();
        const QPointF off(x - N(c).extent.left(), y - N(c).extent.top());
        N(i).calloutOffsets[k] = off;
        N(c).attach = AttachCentre;
        const QRectF box = N(c).extent.translated(off);
        // Each callout becomes an obstacle for the next, so they stack. With a gap of 10 and two
        // callouts 30 high in the same column above a bare node, the first starts at y = -40 and
        // the second at -80.
        boxes.push_back(box);
        if (grow)
            N(i).extent |= box;
    }
}

void LayoutRules::finishExtent(int i)
{
    LayoutNode& n = N(i);
    QRectF e(QPointF(0, 0), n.size);
    for (size_t k = 0; k < n.children.size(); ++k)
        e |= childBox(i, k);
    for (size_t g = 0; g < n.summaries.size(); ++g) {
        const SummaryGroup& s = n.summaries[g];
        if (s.node < 0 || s.braceRect.isNull())
            continue;
        e |= s.braceRect;
        e |= N(s.node).extent.translated(n.summaryOffsets[g]);
    }
    n.extent = e;
}

// Children stacked in a column beside the node: dir 1 right, -1 left.
// Summary ranges are stacked as one block with their brace and topic.
void LayoutRules::column(int i, int dir, const std::vector<int>& kids, double, bool, int inherited)
{
    const double hGap = prm.hSpacing, vGap = prm.vSpacing;
    for (int c : kids)
        measureChild(c, inherited);
    LayoutNode& n = N(i);
    const double w = n.size.width(), h = n.size.height();

    // Blocks: single children or summary ranges (only ranges within kids).
    struct Block { int first, last, group; double height; };
    std::vector<Block> blocks;
    std::vector<int> groupAt(kids.size(), -1);
    for (size_t g = 0; g < n.summaries.size(); ++g) {
        const SummaryGroup& s = n.summaries[g];
        if (s.node < 0)
            continue;
        // A range counts here when both its end children are in kids. In a map, where each call
        // gets one side, a range with ends on different sides is passed over by both calls and
        // left to looseSummaries. n.children is not empty, as measure returns earlier in that
        // case.
        const int a = std::find(kids.begin(), kids.end(), n.children[size_t(qBound(0, s.first, int(n.children.size()) - 1))]) - kids.begin();
        const int b = std::find(kids.begin(), kids.end(), n.children[size_t(qBound(0, s.last, int(n.children.size()) - 1))]) - kids.begin();
        if (a >= int(kids.size()) || b >= int(kids.size()) || b < a)
            continue;
        // When ranges overlap, the group listed first takes the children and the later one gets no
        // block. It keeps its null brace and is placed by looseSummaries.
        bool free = true;
        for (int k = a; k <= b; ++k)
            free = free && groupAt[size_t(k)] < 0;
        if (!free)
            continue;
        for (int k = a; k <= b; ++k)
            groupAt[size_t(k)] = int(g);
    }
    for (int k = 0; k < int(kids.size());) {
        const int g = groupAt[size_t(k)];
        int last = k;
        if (g >= 0)
            while (last + 1 < int(kids.size()) && groupAt[size_t(last + 1)] == g)
                ++last;
        double hh = 0;
        for (int m = k; m <= last; ++m)
            hh += N(kids[size_t(m)]).extent.height() + (m > k ? vGap : 0);
        if (g >= 0) {
            const int s = n.summaries[size_t(g)].node;
            measure(s, ruleFor(s, dir > 0 ? Right : Left));
            // A block is as high as the taller of its stacked children and its summary. This keeps
            // a tall summary from running into the neighbouring blocks.
            hh = std::max(hh, N(s).extent.height());
        }
        blocks.push_back({k, last, g, hh});
        k = last + 1;
    }
    double total = 0;
    for (size_t b = 0; b < blocks.size(); ++b)
        total += blocks[b].height + (b ? vGap : 0);

    // Centres the stack on the node. With node height 40 and one block 90 high, the cursor starts
    // at 20 - 45 = -25; children stacked to 70 then begin at -15, and a summary 90 high begins at
    // -25.
    double cursor = h / 2 - total / 2;
    for (const Block& b : blocks) {
        double stacked = 0;
        for (int m = b.first; m <= b.last; ++m)
            stacked += N(kids[size_t(m)]).extent.height() + (m > b.first ? vGap : 0);
        double y = cursor + (b.height - stacked) / 2;
        QRectF unionBox;
        for (int m = b.first; m <= b.last; ++m) {
            const int c = kids[size_t(m)];
            LayoutNode& cn = N(c);
            // Aligns the near edge of each branch, so a child whose callout or own branch sticks
            // out towards the node is pushed further away instead of overlapping it.
            const double x = dir > 0 ? w + hGap - cn.extent.left() : -hGap - cn.extent.right();
            const QPointF off(x, y - cn.extent.top());
            N(i).offsets[size_t(indexOf(i, c))] = off;
            cn.attach = dir > 0 ? AttachRight : AttachLeft;
            // The side is kept between layouts: mapSides reads it next time to measure the child
            // under the rule it probably still has.
            cn.side = dir;
            unionBox |= cn.extent.translated(off);
            y += cn.extent.height() + vGap;
        }
        if (b.group >= 0) {
            SummaryGroup& sg = N(i).summaries[size_t(b.group)];
            LayoutNode& sn = N(sg.node);
            const double bw = prm.braceWidth;
            // The brace sits a third of the gap beyond the widest branch of the range. With a
            // right edge of 200, a gap of 30 and a brace 12 wide, it spans 210 to 222 and the
            // summary starts at 232.
            const double braceX = dir > 0 ? unionBox.right() + hGap / 3 : unionBox.left() - hGap / 3 - bw;
            sg.braceRect = QRectF(braceX, unionBox.top(), bw, unionBox.height());
            const double sy = cursor + (b.height - sn.extent.height()) / 2 - sn.extent.top();
            const double sx = dir > 0 ? braceX + bw + hGap / 3 - sn.extent.left() : braceX - hGap / 3 - sn.extent.right();
            N(i).summaryOffsets[size_t(b.group)] = QPointF(sx, sy);
            sn.attach = dir > 0 ? AttachRight : AttachLeft;
        }
        cursor += b.height + vGap;
    }
    summaries(i, 0);
}

// Summary ranges outside column layouts: brace beyond the range's union on the
// side away from the parent.
void LayoutRules::summaries(int i, int dir)
{
    LayoutNode& n = N(i);
    for (size_t g = 0; g < n.summaries.size(); ++g) {
        SummaryGroup& s = n.summaries[g];
        if (s.node < 0 || dir == 0)
            continue;
        if (n.children.empty()) {
            s.braceRect = QRectF();
            continue;
        }
        const int a = qBound(0, s.first, int(n.children.size()) - 1);
        const int b = qBound(a, s.last, int(n.children.size()) - 1);
        QRectF u;
        for (int k = a; k <= b; ++k)
            u |= childBox(i, size_t(k));
        // The brace is as wide as its range but lies beyond the node and all its children, so a
        // long branch outside the range cannot cross it. With a lowest edge of 130, a vertical gap
        // of 30 and a thickness of 12, it runs from 140 to 152 and the summary starts at 162.
        QRectF all(QPointF(0, 0), n.size);
        for (size_t k = 0; k < n.children.size(); ++k)
            all |= childBox(i, k);
        const double bw = prm.braceWidth;
        measure(s.node, ruleFor(s.node, dir == 2 ? Bottom : Top));
        LayoutNode& sn = N(s.node);
        if (dir == 2) { // downward rows: brace under the whole area
            s.braceRect = QRectF(u.left(), all.bottom() + prm.vSpacing / 3, u.width(), bw);
            n.summaryOffsets[g] = QPointF(u.center().x() - (sn.extent.left() + sn.extent.right()) / 2,
                                          s.braceRect.bottom() + prm.vSpacing / 3 - sn.extent.top());
            sn.attach = AttachDown;
        } else {
            s.braceRect = QRectF(u.left(), all.top() - prm.vSpacing / 3 - bw, u.width(), bw);
            n.summaryOffsets[g] = QPointF(u.center().x() - (sn.extent.left() + sn.extent.right()) / 2,
                                          s.braceRect.top() - prm.vSpacing / 3 - sn.extent.bottom());
            sn.attach = AttachUp;
        }
    }
}

// Children in a row below (dir 1) or above (-1) the node, centred.
void LayoutRules::row(int i, int dir, const std::vector<int>& kids, int attach)
{
    const double hGap = prm.hSpacing, vGap = prm.vSpacing;
    const int rule = N(i).rule;
    int inherited = dir > 0 ? Bottom : Top;
    // Tree maps place only the first level in a row; the children inherit an indented rule, so the
    // levels below hang in columns.
    if (rule == TreeMap)
        inherited = RightTreeMap;
    else if (rule == ReverseTreeMap)
        inherited = ReverseRightTreeMap;
    double total = 0;
    for (size_t k = 0; k < kids.size(); ++k) {
        measureChild(kids[k], inherited);
        total += N(kids[k]).extent.width() + (k ? hGap : 0);
    }
    const double w = N(i).size.width(), h = N(i).size.height();
    // Centres the row on the node by branch widths. With node width 100, branches of 60 and 80 and
    // a gap of 20, the total is 160: the first starts at -30, the second at 50, and the row ends
    // at 130, equally far out on both sides.
    double x = w / 2 - total / 2;
    for (int c : kids) {
        LayoutNode& cn = N(c);
        const double y = dir > 0 ? h + vGap - cn.extent.top() : -vGap - cn.extent.bottom();
        N(i).offsets[size_t(indexOf(i, c))] = QPointF(x - cn.extent.left(), y);
        cn.attach = attach;
        cn.side = dir;
        x += cn.extent.width() + hGap;
    }
    // alternate calls this for one side at a time, when the other side may not have offsets yet.
    // Its rules are therefore excluded, and looseSummaries handles their ranges once both rows
    // stand.
    if (rule == Bottom || rule == TreeMap || rule == Top || rule == ReverseTreeMap)
        summaries(i, dir > 0 ? 2 : -2);
}

// Indented tree: children stacked below (vdir 1) or above (-1), indented to
// the right (hdir 1) or left (-1).
void LayoutRules::indented(int i, int vdir, int hdir)
{
    const double vGap = prm.vSpacing;
    const int rule = N(i).rule;
    const std::vector<int> kids = N(i).children;
    for (int c : kids)
        measureChild(c, rule);
    const double w = N(i).size.width(), h = N(i).size.height();
    // The indent is limited to half the node's width, so branches still start under a narrow node:
    // width 60 and spacing 40 give 30.
    const double indent = std::min(prm.hSpacing, w / 2);
    // The cursor is the near edge of the next branch: its top when stacking down, its bottom when
    // stacking up. Going up, the first child is therefore the one closest to the node.
    double cursor = vdir > 0 ? h + vGap : -vGap;
    for (int c : kids) {
        LayoutNode& cn = N(c);
        const double x = hdir > 0 ? indent - cn.extent.left() : w - indent - cn.extent.right();
        double y;
        if (vdir > 0) {
            y = cursor - cn.extent.top();
            cursor += cn.extent.height() + vGap;
        } else {
            y = cursor - cn.extent.bottom();
            cursor -= cn.extent.height() + vGap;
        }
        N(i).offsets[size_t(indexOf(i, c))] = QPointF(x, y);
        cn.attach = vdir > 0 ? (hdir > 0 ? AttachTreeRight : AttachTreeLeft)
                             : (hdir > 0 ? AttachTreeRightUp : AttachTreeLeftUp);
        cn.side = hdir;
    }
}

// Balanced map: children split greedily by subtree height between the right
// and the left side; each side is a column.
void LayoutRules::mapSides(int i, bool leftFirst)
{
    const std::vector<int> kids = N(i).children;
    // If the side from the last layout still holds, the child's cached measurement stays valid and
    // this costs nothing. A child that changes sides is measured again by column, so the heights
    // used for balancing come from its former side.
    for (int c : kids) {
        // Measure with the side the child had, to learn its height.
        const int prev = N(c).side < 0 ? Left : Right;
        measureChild(c, prev);
    }
    std::vector<int> right, left;
    // Children with a side of their own go there; the others balance the
    // heights, counting the fixed ones from the start.
    double hr = 0, hl = 0;
    for (int c : kids)
        if (N(c).userSide != 0)
            (N(c).userSide > 0 ? hr : hl) += N(c).extent.height() + prm.vSpacing;
    for (size_t k = 0; k < kids.size(); ++k) {
        const int side = N(kids[k]).userSide;
        if (side != 0) {
            (side > 0 ? right : left).push_back(kids[k]);
            continue;
        }
        const double hh = N(kids[k]).extent.height() + prm.vSpacing;
        // The tie decides where the first child goes: right normally, left for Reverse. With
        // spacing 10 and heights 100, 30, 30, 30, the first goes right (110) and the other three
        // go left, since 40, 80 and finally 120 are reached there before the right is the lower
        // side again.
        const bool goRight = leftFirst ? (hr < hl) : (hr <= hl);
        if (goRight) {
            right.push_back(kids[k]);
            hr += hh;
        } else {
            left.push_back(kids[k]);
            hl += hh;
        }
    }
    // Summaries of a map root follow the side of their first child.
    column(i, 1, right, 0, true, Right);
    std::vector<QPointF> keepOffsets = N(i).offsets;
    std::vector<QPointF> keepSum = N(i).summaryOffsets;
    std::vector<QRectF> keepBrace;
    for (const auto& s : N(i).summaries)
        keepBrace.push_back(s.braceRect);
    column(i, -1, left, 0, true, Left);
    for (int c : right) {
        const int k = indexOf(i, c);
        N(i).offsets[size_t(k)] = keepOffsets[size_t(k)];
    }
    for (size_t g = 0; g < N(i).summaries.size(); ++g) {
        SummaryGroup& s = N(i).summaries[g];
        if (s.first >= 0 && s.first < int(kids.size())
            && std::find(right.begin(), right.end(), kids[size_t(s.first)]) != right.end()) {
            N(i).summaryOffsets[g] = keepSum[g];
            s.braceRect = keepBrace[g];
        }
    }
}

// Two sides sharing one node: above/below (stagger, top-bottom, fishbone) or
// left/right (time trees).
void LayoutRules::alternate(int i, int rule)
{
    const double hGap = prm.hSpacing, vGap = prm.vSpacing;
    const std::vector<int> kids = N(i).children;
    const double w = N(i).size.width(), h = N(i).size.height();
    const size_t n = kids.size();
    auto firstSide = [&](size_t k) -> bool { // true = "first" side (above / left)
        switch (rule) {
        case Stagger: return k % 2 == 1;
        case StaggerUp: return k % 2 == 0;
        // The first half goes above, and an odd count gives it the extra child: with 5 children, 3
        // stand above and 2 below.
        case TopBottom: return k < (n + 1) / 2;
        default: return k % 2 == 0;
        }
    };
    if (rule == Stagger || rule == StaggerUp || rule == TopBottom) {
        std::vector<int> above, below;
        for (size_t k = 0; k < n; ++k)
            (firstSide(k) ? above : below).push_back(kids[k]);
        row(i, -1, above, AttachUp);
        std::vector<QPointF> keep = N(i).offsets;
        row(i, 1, below, AttachDown);
        for (int c : above) {
            const int k = indexOf(i, c);
            N(i).offsets[size_t(k)] = keep[size_t(k)];
        }
        return;
    }
    if (rule == RightFishbone || rule == LeftFishbone) {
        // The direction is a sign used in the arithmetic below: 1 grows to the right of the node,
        // -1 to its left.
        const int dir = rule == LeftFishbone ? 1 : -1; // growth direction
        double curA = dir > 0 ? w + hGap : -hGap;
        double curB = curA;
        double prev = curA - dir * hGap; // near edge of the previous bone
        for (size_t k = 0; k < n; ++k) {
            const int c = kids[k];
            const bool above = firstSide(k);
            const int inherited = dir > 0 ? (above ? ReverseRightTreeMap : RightTreeMap)
                                          : (above ? ReverseLeftTreeMap : LeftTreeMap);
            measureChild(c, inherited);
            LayoutNode& cn = N(c);
            // A reference, so the advance at the end of the loop moves the cursor of the side just
            // used. With width 100, gap 20 and bones 80 wide growing right, the starts are 120
            // above, 140 below, 220 above and 240 below.
            double& cur = above ? curA : curB;
            // Bones keep their order along the spine: each starts past the previous one.
            cur = dir > 0 ? std::max(cur, prev + hGap) : std::min(cur, prev - hGap);
            prev = cur;
            const double x = dir > 0 ? cur - cn.extent.left() : cur - cn.extent.right();
            const double y = above ? h / 2 - vGap / 2 - cn.extent.bottom() : h / 2 + vGap / 2 - cn.extent.top();
            N(i).offsets[k] = QPointF(x, y);
            cn.attach = above ? AttachUp : AttachDown;
            cn.side = dir;
            cur += dir * (cn.extent.width() + hGap);
        }
        return;
    }
    // Time trees: vertical spine through the node's centre.
    const int vdir = rule == TimeTreeDown ? 1 : -1;
    double curL = vdir > 0 ? h + vGap : -vGap;
    // The right side starts two gaps further along the spine, so the first left and right branches
    // do not branch off at the same height. With node height 40 and gap 10 going down, the left
    // starts at 50 and the right at 70.
    double curR = curL + vdir * vGap * 2;
    for (size_t k = 0; k < n; ++k) {
        const int c = kids[k];
        const bool left = firstSide(k);
        measureChild(c, left ? Left : Right);
        LayoutNode& cn = N(c);
        double& cur = left ? curL : curR;
        const double x = left ? w / 2 - hGap / 2 - cn.extent.right() : w / 2 + hGap / 2 - cn.extent.left();
        double y;
        if (vdir > 0) {
            y = cur - cn.extent.top();
            cur += cn.extent.height() + vGap;
        } else {
            y = cur - cn.extent.bottom();
            cur -= cn.extent.height() + vGap;
        }
        N(i).offsets[k] = QPointF(x, y);
        cn.attach = left ? AttachLeft : AttachRight;
        cn.side = left ? -1 : 1;
    }
}

// Horizontal timeline: children in a row to the right on the node's centre
// line, branches hanging below. Vertical timeline: a column below the node,
// centred on its vertical centre line, branches growing right.
void LayoutRules::timeline(int i, int rule)
{
    const double hGap = prm.hSpacing, vGap = prm.vSpacing;
    const std::vector<int> kids = N(i).children;
    const double w = N(i).size.width(), h = N(i).size.height();
    if (rule == HTimeline) {
        double x = w + hGap;
        for (size_t k = 0; k < kids.size(); ++k) {
            const int c = kids[k];
            measureChild(c, RightTreeMap);
            LayoutNode& cn = N(c);
            // Uses the topic's own height, not its extent, so the topics share the node's centre
            // line however far their branches hang down.
            double y = h / 2 - cn.size.height() / 2;
            y = std::max(y, h / 2 - cn.size.height() / 2);
            N(i).offsets[k] = QPointF(x - cn.extent.left(), y);
            cn.attach = AttachRight;
            cn.side = 1;
            x += cn.extent.width() + hGap;
        }
        return;
    }
    double y = h + vGap;
    for (size_t k = 0; k < kids.size(); ++k) {
        const int c = kids[k];
        measureChild(c, Right);
        LayoutNode& cn = N(c);
        // Centres the topic's own box on the spine. A branch growing to the right widens the
        // extent and would otherwise pull the topic to the left.
        double x = w / 2 - cn.size.width() / 2;
        N(i).offsets[k] = QPointF(x, y - cn.extent.top());
        cn.attach = AttachDown;
        cn.side = 1;
        y += cn.extent.height() + vGap;
    }
}

// Winding timeline: rows that turn at the timeline turning width, each row
// running the other way (a snake), branches hanging below.
void LayoutRules::winding(int i)
{
    const double hGap = prm.hSpacing, vGap = prm.vSpacing;
    const std::vector<int> kids = N(i).children;
    const double w = N(i).size.width(), h = N(i).size.height();
    // The width is at least the node plus two gaps, so a small setting cannot put the turn inside
    // the node.
    const double turn = std::max(prm.timelineTurnWidth, w + hGap * 2);
    for (int c : kids)
        measureChild(c, RightTreeMap);
    std::vector<std::vector<int>> rows(1);
    double x = w + hGap;
    for (int c : kids) {
        const double cw = N(c).extent.width();
        // A child that does not fit opens a new row unless the current one is empty, so a branch
        // wider than the turning width gets a row to itself. With node width 100, gap 20, turn 400
        // and branches of 120, the first row takes two and the second three.
        if (x + cw > turn && !rows.back().empty()) {
            rows.emplace_back();
            x = 0;
        }
        rows.back().push_back(c);
        x += cw + hGap;
    }
    double rowTop = 0;
    double prevBottom = h;
    for (size_t r = 0; r < rows.size(); ++r) {
        const auto& items = rows[r];
        double rowWidth = 0;
        for (size_t k = 0; k < items.size(); ++k)
            rowWidth += N(items[k]).extent.width() + (k ? hGap : 0);
        // The first row starts beside the node; later ones start at the turning width when running
        // left and at 0 when running right.
        double cx = r == 0 ? w + hGap : ((r % 2) ? turn : 0);
        double bottom = rowTop;
        for (int c : items) {
            LayoutNode& cn = N(c);
            double y = r == 0 ? h / 2 - cn.size.height() / 2 : rowTop - cn.extent.top();
            double ox;
            if (r % 2 == 1) { // right to left
                ox = cx - cn.extent.right();
                cx -= cn.extent.width() + hGap;
                cn.attach = AttachLeft;
            } else {
                ox = cx - cn.extent.left();
                cx += cn.extent.width() + hGap;
                cn.attach = AttachRight;
            }
            N(i).offsets[size_t(indexOf(i, c))] = QPointF(ox, y);
            cn.side = (r % 2) ? -1 : 1;
            bottom = std::max(bottom, y + cn.extent.bottom());
        }
        // Starting from the node's height, this keeps the second row below the node even when the
        // first row is flatter than it.
        prevBottom = std::max(prevBottom, bottom);
        rowTop = prevBottom + vGap;
        Q_UNUSED(rowWidth);
    }
}

// Wall (grid below the node) and matrix (grid to the right).
void LayoutRules::grid(int i, bool toRight)
{
    const double hGap = prm.hSpacing, vGap = prm.vSpacing;
    const std::vector<int> kids = N(i).children;
    const double w = N(i).size.width(), h = N(i).size.height();
    double cw = 0, ch = 0;
    for (int c : kids) {
        measureChild(c, RightTreeMap);
        // Cells share one size, the widest by the tallest branch, so columns and rows stay aligned
        // whatever the branches look like.
        cw = std::max(cw, N(c).extent.width());
        ch = std::max(ch, N(c).extent.height());
    }
    // Nearly square, rounded towards more columns: 5 children give 3 columns and 2 rows, 7 give 3
    // by 3.
    const int cols = std::max(1, int(std::ceil(std::sqrt(double(kids.size())))));
    const int rows = int((kids.size() + size_t(cols) - 1) / size_t(cols));
    const double gw = cols * cw + (cols - 1) * hGap, gh = rows * ch + (rows - 1) * vGap;
    const QPointF start = toRight ? QPointF(w + hGap, h / 2 - gh / 2) : QPointF(w / 2 - gw / 2, h + vGap);
    for (size_t k = 0; k < kids.size(); ++k) {
        LayoutNode& cn = N(kids[k]);
        const int col = int(k) % cols, rw = int(k) / cols;
        N(i).offsets[k] = QPointF(start.x() + col * (cw + hGap) - cn.extent.left(),
                                  start.y() + rw * (ch + vGap) - cn.extent.top());
        cn.attach = toRight ? AttachRight : AttachDown;
        cn.side = 1;
    }
}

// Radial families: the whole subtree on rings around the node. Each topic
// gets an angular span proportional to its leaf count; ring radii are chosen
// so that bounding circles on a ring and on neighbouring rings never meet.
void LayoutRules::radial(int root, int rule)
{
    const double gap = std::max(prm.hSpacing, prm.vSpacing) * (rule == Bubble ? 0.6 : 1.0);
    struct Item { int node; int level; double leaves; double a0; double a1; };
    std::vector<Item> items;
    std::vector<int> order{root};
    // Breadth-first order of the visible subtree.
    std::vector<int> parentItem{-1};
    // The list grows while it is walked, giving breadth-first order with parentItem in step. Later
    // loops rely on parents coming before their children and on siblings being adjacent. A
    // collapsed topic keeps its place on the ring but adds no children.
    for (size_t q = 0; q < order.size(); ++q) {
        const LayoutNode& n = N(order[q]);
        if (n.collapsed && order[q] != root)
            continue;
        for (int c : n.children) {
            order.push_back(c);
            parentItem.push_back(int(q));
        }
    }
    std::vector<double> leaves(order.size(), 0.0);
    std::vector<int> level(order.size(), 0);
    for (size_t q = 1; q < order.size(); ++q)
        level[q] = level[size_t(parentItem[q])] + 1;
    // Running backwards reaches children before their parent. A topic still at 0 has no visible
    // children and counts as one leaf.
    for (size_t q = order.size(); q-- > 0;) {
        if (leaves[q] == 0)
            leaves[q] = 1;
        if (q > 0)
            leaves[size_t(parentItem[q])] += leaves[q];
    }
    // leaves of the root counted from its children only
    std::vector<double> a0(order.size(), 0), a1(order.size(), 2 * M_PI);
    std::vector<double> cursor(order.size(), 0);
    for (size_t q = 0; q < order.size(); ++q)
        cursor[q] = a0[q];
    // Siblings are contiguous in breadth-first order: their natural spans
    // (by leaf count) get the weights added, then share the parent's span.
    std::vector<double> spanOf(order.size(), 2 * M_PI);
    for (size_t q = 1; q < order.size(); ++q) {
        const size_t p = size_t(parentItem[q]);
        if (q > 1 && size_t(parentItem[q - 1]) == p)
            continue; // first sibling computed the group
        size_t end = q;
        while (end < order.size() && size_t(parentItem[end]) == p)
            ++end;
        const double parentSpan = a1[p] - a0[p];
        const double parentLeaves = std::max(1.0, leaves[p]);
        const double minSpan = parentSpan * 0.02;
        double sum = 0;
        for (size_t k = q; k < end; ++k) {
            double span = parentSpan * leaves[k] / parentLeaves;
            if (p != 0 && end - q == 1)
                span = parentSpan;
            // sectorWeight is in degrees and may be negative; the floor of 2% of the parent's span
            // keeps a topic from vanishing. The group is then scaled to fit: on a full circle, 3
            // leaves and 1 leaf give 270 and 90; a weight of 30 on the second makes 270 and 120,
            // scaled to about 249 and 111.
            span = std::max(minSpan, span + N(order[k]).sectorWeight * M_PI / 180.0);
            spanOf[k] = span;
            sum += span;
        }
        for (size_t k = q; k < end && sum > 0; ++k)
            spanOf[k] *= parentSpan / sum;
        for (size_t k = q; k < end; ++k) {
            a0[k] = cursor[p];
            a1[k] = cursor[p] + spanOf[k];
            cursor[p] += spanOf[k];
            cursor[k] = a0[k];
        }
    }
    const int maxLevel = *std::max_element(level.begin(), level.end());
    std::vector<double> dmax(size_t(maxLevel) + 1, 0), smin(size_t(maxLevel) + 1, 2 * M_PI);
    for (size_t q = 0; q < order.size(); ++q) {
        const QSizeF s = N(order[q]).size;
        const double d = std::hypot(s.width(), s.height());
        dmax[size_t(level[q])] = std::max(dmax[size_t(level[q])], d);
        smin[size_t(level[q])] = std::min(smin[size_t(level[q])], a1[q] - a0[q]);
    }
    std::vector<double> radius(size_t(maxLevel) + 1, 0);
    for (int l = 1; l <= maxLevel; ++l) {
        double r = radius[size_t(l - 1)] + dmax[size_t(l - 1)] / 2 + dmax[size_t(l)] / 2 + gap;
        // Limited to half a turn because the sine falls again beyond it. A lone topic spans the
        // full circle, whose half-angle sine is about 0, and would otherwise ask for a huge
        // radius.
        const double s = std::min(smin[size_t(l)], M_PI);
        // Neighbours on a ring are 2 r sin(s / 2) apart, which must cover the largest diagonal
        // plus the gap. For a diagonal of 100, a gap of 20 and 60 degree spans this asks for 120;
        // with a root diagonal of 120 the step from the centre gives 130, so 130 stands.
        if (s > 1e-9)
            r = std::max(r, (dmax[size_t(l)] + gap) / (2 * std::sin(s / 2)));
        radius[size_t(l)] = r;
    }
    // Centres; then offsets relative to each parent's top-left.
    std::vector<QPointF> centre(order.size());
    const QSizeF rs = N(root).size;
    centre[0] = QPointF(rs.width() / 2, rs.height() / 2);
    for (size_t q = 1; q < order.size(); ++q) {
        // Takes the middle of the span, turned back a quarter so that angle 0 points up; as y
        // grows downwards, topics run clockwise. With four equal branches the first sits at the
        // upper right.
        const double a = (a0[q] + a1[q]) / 2 - M_PI / 2;
        const double r = radius[size_t(level[q])];
        centre[q] = centre[0] + QPointF(r * std::cos(a), r * std::sin(a));
    }
    for (size_t q = 0; q < order.size(); ++q) {
        LayoutNode& n = N(order[q]);
        if (q > 0) {
            // Ring topics never pass through measure here, so their state is set by hand. The root
            // is left out because measure has already set its own and its rule must stay the one
            // it was measured under.
            n.dirty = false;
            n.replaced = true;
            n.rule = RulePlacedByRadial;
            n.attach = AttachCentre;
        }
        n.sector = (a1[q] - a0[q]) * 180.0 / M_PI;
        n.offsets.assign(n.children.size(), QPointF());
        n.summaryOffsets.assign(n.summaries.size(), QPointF());
        n.calloutOffsets.assign(n.callouts.size(), QPointF());
        for (auto& s : n.summaries)
            s.braceRect = QRectF();
    }
    for (size_t q = 1; q < order.size(); ++q) {
        const size_t p = size_t(parentItem[q]);
        LayoutNode& pn = N(order[p]);
        const QSizeF cs = N(order[q]).size;
        const QSizeF ps = pn.size;
        const QPointF childTL = centre[q] - QPointF(cs.width() / 2, cs.height() / 2);
        const QPointF parentTL = centre[p] - QPointF(ps.width() / 2, ps.height() / 2);
        // Stored relative to the parent's corner because place adds offsets along the parent
        // chain, although the ring was computed around the root.
        pn.offsets[size_t(indexOf(order[p], order[q]))] = childTL - parentTL;
    }
    // Summaries come after the child offsets and before the callouts: callouts keep clear of child
    // branches and braces, and those need the extents set here.
    ringSummaries(order, parentItem, centre);
    for (size_t q = 0; q < order.size(); ++q)
        callouts(order[q], rule, q == 0);
}

// Summaries of a ring layout beside their range (the branches of the topics
// they span), clear of every other topic of the ring; then each node's
// extent takes in its branch and its summaries. Frame: the root's top-left.
void LayoutRules::ringSummaries(const std::vector<int>& order, const std::vector<int>& parentItem,
                                const std::vector<QPointF>& centre)
{
    const size_t n = order.size();
    std::vector<QRectF> box(n);
    std::vector<size_t> firstChild(n, 0);
    for (size_t q = 0; q < n; ++q) {
        const QSizeF s = N(order[q]).size;
        box[q] = QRectF(centre[q] - QPointF(s.width() / 2, s.height() / 2), s);
    }
    // Going backwards leaves the lowest index, which is the first child. Index 0 is the root,
    // which is nobody's child, so 0 can stand for no children on the ring.
    for (size_t q = n; q-- > 1;)
        firstChild[size_t(parentItem[q])] = q;
    std::vector<QRectF> branch(box);
    for (size_t q = n; q-- > 1;)
        branch[size_t(parentItem[q])] |= branch[q];
    std::vector<QRectF> placed;   // braces and summary branches so far
    std::vector<QRectF> summaryBoxes(n);
    QRectF all = branch[0];
    std::vector<char> inRange(n, 0);
    for (size_t p = 0; p < n; ++p) {
        LayoutNode& pn = N(order[p]);
        const int count = int(pn.children.size());
        // a folded branch shows no summary: its children are not on the ring
        const bool shown = count > 0 && firstChild[p] > 0;
        for (size_t g = 0; g < pn.summaries.size(); ++g) {
            const SummaryGroup sg = pn.summaries[g];
            if (sg.node < 0 || !shown)
                continue;
            const size_t a = firstChild[p] + size_t(qBound(0, sg.first, count - 1));
            const size_t b = firstChild[p] + size_t(qBound(int(a - firstChild[p]), sg.last, count - 1));
            QRectF range;
            for (size_t k = a; k <= b; ++k)
                range |= branch[k];
            // Braces and summaries placed earlier count as obstacles too, so the groups of
            // different topics keep clear of each other.
            std::vector<QRectF> others(placed);
            for (size_t q = 0; q < n; ++q) {
                // A topic is in range if it lies between the ends or its parent is in range. One
                // pass is enough because the parent's flag has been set earlier in the same pass.
                inRange[q] = q >= a && q <= b ? 1 : q > 0 ? inRange[size_t(parentItem[q])] : 0;
                if (!inRange[q])
                    others.push_back(box[q]);
            }
            QRectF brace;
            QPointF offset;
            placeSummary(sg.node, 0, box[p], range, all, others, brace, offset);
            const QRectF summary = N(sg.node).extent.translated(offset);
            placed.push_back(brace);
            placed.push_back(summary);
            all |= brace | summary;
            summaryBoxes[p] |= brace | summary;
            // Converts from the root's frame to that of the owning topic, which is the frame place
            // and callouts expect.
            N(order[p]).summaries[g].braceRect = brace.translated(-box[p].topLeft());
            N(order[p]).summaryOffsets[g] = offset - box[p].topLeft();
        }
    }
    std::vector<QRectF> extent(n);
    for (size_t q = 0; q < n; ++q)
        extent[q] = box[q] | summaryBoxes[q];
    // Adds up from the leaves, so a summary next to a deep topic also enlarges the extents of the
    // ancestors up to the root.
    for (size_t q = n; q-- > 1;)
        extent[size_t(parentItem[q])] |= extent[q];
    for (size_t q = 0; q < n; ++q)
        N(order[q]).extent = extent[q].translated(-box[q].topLeft());
}

void LayoutRules::place(int i, QPointF p)
{
    LayoutNode& n = N(i);
    // exact: an incremental pass writes what a full one would
    const bool movedNode = n.pos.x() != p.x() || n.pos.y() != p.y();
    // Stopping here is sound because a change below marks the ancestors dirty, and measuring them
    // sets replaced on the way down to it.
    if (!movedNode && !n.replaced)
        return;
    if (movedNode) {
        n.pos = p;
        m_tree.m_moved.push_back(i);
    }
    n.replaced = false;
    // nodes are not added while placing: references stay valid
    for (size_t k = 0; k < n.callouts.size() && k < n.calloutOffsets.size(); ++k)
        place(n.callouts[k], p + n.calloutOffsets[k]);
    // Callouts are placed before this test and so follow a collapsed node. Its hidden children
    // keep their former positions and are not reported as moved.
    if (n.collapsed)
        return;
    for (size_t k = 0; k < n.children.size() && k < n.offsets.size(); ++k)
        place(n.children[k], p + n.offsets[k]);
    for (size_t g = 0; g < n.summaries.size() && g < n.summaryOffsets.size(); ++g) {
        const int s = n.summaries[g].node;
        if (s >= 0 && !n.summaries[g].braceRect.isNull())
            place(s, p + n.summaryOffsets[g]);
    }
}

// Lays out the tree below root and returns how many times a node was measured, 0 if root is not
// alive. Without rootPos the root stays where it is. The root's own code takes precedence over
// pageCode, and Classic is used if neither is known.
int LayoutTree::layout(int root, const LayoutParams& params, int pageCode, const QPointF* rootPos)
{
    m_moved.clear();
    m_measuredList.clear();
    m_measured = 0;
    if (!isAlive(root))
        return 0;
    LayoutRules rules(*this, params);
    int rule = node(root).code != Inherit && isKnownCode(node(root).code) ? node(root).code : pageCode;
    if (!isKnownCode(rule))
        rule = Classic;
    rules.measure(root, rule);
    const QPointF p = rootPos ? *rootPos : node(root).pos;
    node(root).replaced = true;
    const QPointF old = node(root).pos;
    // p and old are read before this line, as it overwrites the position. The far value makes
    // place treat the root as moved, which puts it first in the moved list.
    node(root).pos = QPointF(1e300, 1e300); // force the root's own placement
    rules.place(root, p);
    // The root was listed because of the forced move; if it ends where it was, the entry is taken
    // out again so that callers see real moves.
    if (old == p && !m_moved.empty() && m_moved.front() == root)
        m_moved.erase(m_moved.begin());
    return m_measured;
}

} // namespace rflayout
