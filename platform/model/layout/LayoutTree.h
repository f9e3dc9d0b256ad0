#pragma once
// Index-based topic tree the layout engine works on: sizes in, positions out.
// Each node caches its subtree extent and its children's offsets, so a change
// re-places only the dirty branches (a dirty node dirties its ancestors).

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <vector>

namespace rflayout {

// Layout codes (topic and page).
enum Code {
    Inherit = 0,
    Top = 1, Bottom = 2, TreeMap = 3, LeftTreeMap = 4, RightTreeMap = 5,
    Right = 6, Left = 7, Classic = 8, Reverse = 9, ReservedMap = 10, Balanced = 11,
    ReverseTreeMap = 12, ReverseLeftTreeMap = 13, ReverseRightTreeMap = 14,
    Stagger = 15, StaggerUp = 16, HTimeline = 17, WindingTimeline = 18, VTimeline = 19,
    TimeTreeUp = 20, TimeTreeDown = 21, TopBottom = 22, RightFishbone = 23, LeftFishbone = 24,
    Freedom = 29, Sunburst = 30, Bubble = 31, CirclePacking = 32, Radial = 33, Wall = 34, Matrix = 35
};

bool isKnownCode(int code);
bool isRadialCode(int code);

// How a node hangs on its parent; tells the painter where the branch starts
// and ends.
enum Attach { AttachRight = 0, AttachLeft = 1, AttachDown = 2, AttachUp = 3, AttachCentre = 4,
              AttachTreeRight = 5, AttachTreeLeft = 6, AttachTreeRightUp = 7, AttachTreeLeftUp = 8 };

struct SummaryGroup {
    int first = 0;        // index in the parent's children
    int last = 0;
    int node = -1;        // the summary topic (a root of its own subtree)
    QRectF braceRect;     // out, relative to the parent's top-left
};

struct LayoutNode {
    // inputs
    QSizeF size;
    int parent = -1;
    std::vector<int> children;
    std::vector<SummaryGroup> summaries;
    int code = Inherit;           // own layout code; 0 = from the parent
    bool collapsed = false;
    bool freePos = false;         // keep the user offset below
    QPointF freeOffset;           // top-left relative to the parent's top-left
    int userSide = 0;             // map side asked for: 1 right, -1 left, 0 automatic
    std::vector<int> callouts;    // callout nodes placed beside this node (leaves)
    quintptr key = 0;             // owner's handle (topic pointer or id)
    double sectorWeight = 0;      // ring layouts: degrees added to the natural sector

    // outputs
    QPointF pos;                  // top-left, page units
    int attach = AttachRight;
    int side = 1;                 // 1 right/down, -1 left/up (map sides)
    double sector = 0;            // ring layouts: angle of the node's sector, degrees

    // caches
    bool dirty = true;
    bool replaced = true;         // child offsets changed since the last placement
    int rule = -1;                // rule the cached extent was computed for
    QRectF extent;                // subtree box relative to own top-left
    std::vector<QPointF> offsets; // child top-left relative to own top-left
    std::vector<QPointF> summaryOffsets;
    std::vector<QPointF> calloutOffsets;
};

struct LayoutParams {
    double hSpacing = 30;
    double vSpacing = 30;
    double timelineTurnWidth = 2000;
    double braceWidth = 16;
    double calloutGap = 12;
};

class LayoutTree
{
public:
    int addNode(QSizeF size, int parent = -1, int index = -1);
    void removeSubtree(int node);          // detaches; indexes stay valid, slots are freed
    void moveNode(int node, int newParent, int index);
    int count() const { return int(m_nodes.size()); }
    void reserve(int n);                   // room for n nodes (no slack from growth)
    bool isAlive(int i) const { return i >= 0 && i < count() && m_alive[size_t(i)]; }

    LayoutNode& node(int i) { return m_nodes[size_t(i)]; }
    const LayoutNode& node(int i) const { return m_nodes[size_t(i)]; }

    void setSize(int i, QSizeF size);
    void setCode(int i, int code);
    void setCollapsed(int i, bool collapsed);
    void markDirty(int i);                 // node and its ancestors

    // Lays out the tree rooted at root whose top-left is kept at the root's pos
    // (or put at rootPos when given). Returns the number of nodes re-placed.
    int layout(int root, const LayoutParams& params, int pageCode, const QPointF* rootPos = nullptr);

    // Nodes whose position changed in the last layout() (for index updates).
    const std::vector<int>& moved() const { return m_moved; }
    QRectF subtreeRect(int i) const;       // absolute
    int measuredCount() const { return m_measured; }
    const std::vector<int>& measuredNodes() const { return m_measuredList; }
    int depth(int i) const;

    void clear();

private:
    friend class LayoutRules;
    std::vector<LayoutNode> m_nodes;
    std::vector<char> m_alive;
    std::vector<int> m_free;
    std::vector<int> m_moved;
    std::vector<int> m_measuredList;
    int m_measured = 0;
};

} // namespace rflayout
