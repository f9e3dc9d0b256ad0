// Layout invariants of every layout family, and incremental relayout.
#include <QtTest>

#include "LayoutTree.h"

using namespace rflayout;

namespace {

// Deterministic tree: a root with `mains` children, each with a few levels.
int buildTree(LayoutTree& t, int mains, int fan, int depth, quint32 seed = 7)
{
    // A small generator over the caller's seed. Unsigned arithmetic wraps, and each call gives 15
    // bits (0 to 32767), so equal arguments build equal trees. incrementalEqualsFullLayout depends
    // on that when it builds its two trees.
    auto rnd = [&seed]() {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) & 0x7fff;
    };
    const int root = t.addNode(QSizeF(140, 56));
    std::vector<int> level{root};
    for (int d = 0; d < depth; ++d) {
        std::vector<int> next;
        for (int p : level) {
            // The first level gets exactly `mains` children. Deeper levels get 0 to `fan` each, so
            // with a fan of 3 some nodes stay leaves and others have up to 3 children.
            const int n = d == 0 ? mains : int(rnd() % (fan + 1));
            for (int k = 0; k < n; ++k)
                next.push_back(t.addNode(QSizeF(40 + rnd() % 120, 20 + rnd() % 30), p));
        }
        level = next;
    }
    return root;
}

std::vector<int> visibleNodes(const LayoutTree& t, int root)
{
    // Depth-first walk with an explicit stack, so the result is in stack order, not in child
    // order. Callers may rely on the set of nodes only.
    std::vector<int> out, stack{root};
    while (!stack.empty()) {
        const int i = stack.back();
        stack.pop_back();
        out.push_back(i);
        // A collapsed node is itself listed, but its children and summary topics are not, as they
        // take no room in the layout.
        if (t.node(i).collapsed)
            continue;
        for (int c : t.node(i).children)
            stack.push_back(c);
        // Summary topics are reached through the summaries list, not through children. A negative
        // node index means a summary without a topic.
        for (const auto& s : t.node(i).summaries)
            if (s.node >= 0)
                stack.push_back(s.node);
    }
    return out;
}

QString firstOverlap(const LayoutTree& t, const std::vector<int>& nodes)
{
    std::vector<QRectF> rects;
    // Each rectangle shrinks by 0.01 on every side, so neighbours that touch, or overlap by a
    // rounding error below 0.02, are not reported.
    for (int i : nodes)
        rects.push_back(QRectF(t.node(i).pos, t.node(i).size).adjusted(0.01, 0.01, -0.01, -0.01));
    // Compares every pair, so the cost grows with the square of the node count; the tests call it
    // on small trees. An empty string means no overlap, otherwise it names the first pair found by
    // node index.
    for (size_t a = 0; a < rects.size(); ++a)
        for (size_t b = a + 1; b < rects.size(); ++b)
            if (rects[a].intersects(rects[b]))
                return QStringLiteral("%1 and %2").arg(nodes[a]).arg(nodes[b]);
    return QString();
}

// The codes that noOverlapAndRootKept runs through. The values 25 to 28 are not in the list, so a
// new layout code has to be added here to be covered.
const int allCodes[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24,
                        29, 30, 31, 32, 33, 34, 35};

} // namespace

// Checks the results of layout() on generated trees: first rules that hold for every code, then
// the order and side of the main topics for chosen codes, then per-branch settings, and last how
// little work a second layout does.
class TestModelLayout : public QObject
{
    Q_OBJECT
private slots:
    void noOverlapAndRootKept_data();
    void noOverlapAndRootKept();
    void childrenOrdered_data();
    void childrenOrdered();
    void perBranchCodeAndSummary();
    void collapsedChildrenSkipped();
    void incrementalTouchesOnlyTheBranch();
    void incrementalEqualsFullLayout();
};

void TestModelLayout::noOverlapAndRootKept_data()
{
    QTest::addColumn<int>("code");
    // The code doubles as the row name, so a failure tells which layout broke.
    for (int c : allCodes)
        QTest::newRow(qPrintable(QString::number(c))) << c;
}

void TestModelLayout::noOverlapAndRootKept()
{
    QFETCH(int, code);
    LayoutTree t;
    const int root = buildTree(t, 7, 3, 3);
    // Minus half the root's size of 140 by 56, which centres the root on the origin. Layout has to
    // place everything else around this point and not shift the root.
    const QPointF rootPos(-70, -28);
    LayoutParams prm;
    t.layout(root, prm, code, &rootPos);
    QCOMPARE(t.node(root).pos, rootPos);
    const QString overlap = firstOverlap(t, visibleNodes(t, root));
    QVERIFY2(overlap.isEmpty(), qPrintable("overlap: " + overlap));
    // The subtree extent covers every topic.
    const QRectF ext = t.subtreeRect(root).adjusted(-0.5, -0.5, 0.5, 0.5);
    // The extent was grown by half a unit on each side, so rounding at its edge does not fail the
    // test.
    for (int i : visibleNodes(t, root))
        QVERIFY(ext.contains(QRectF(t.node(i).pos, t.node(i).size)));
}

void TestModelLayout::childrenOrdered_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("axis");   // 0 x grows, 1 y grows, 2 y shrinks
    QTest::addColumn<int>("where");  // main-topic side: 0 right, 1 left, 2 below, 3 above
    QTest::newRow("right") << 6 << 1 << 0;
    QTest::newRow("left") << 7 << 1 << 1;
    QTest::newRow("org chart") << 2 << 0 << 2;
    QTest::newRow("org chart up") << 1 << 0 << 3;
    QTest::newRow("tree map") << 3 << 0 << 2;
    QTest::newRow("right tree") << 5 << 1 << 2;
    QTest::newRow("left tree") << 4 << 1 << 2;
    // Here the main topics climb: each lies above the root, and the next one has a smaller y than
    // the one before.
    QTest::newRow("reverse right tree") << 14 << 2 << 3;
    QTest::newRow("timeline") << 17 << 0 << 0;
    QTest::newRow("vertical timeline") << 19 << 1 << 2;
    QTest::newRow("left fishbone") << 24 << 0 << 0;
}

void TestModelLayout::childrenOrdered()
{
    QFETCH(int, code);
    QFETCH(int, axis);
    QFETCH(int, where);
    LayoutTree t;
    const int root = buildTree(t, 6, 2, 2);
    LayoutParams prm;
    // No root position is passed, so the checks below compare with wherever the root ends up.
    t.layout(root, prm, code);
    const auto& kids = t.node(root).children;
    const QRectF r(t.node(root).pos, t.node(root).size);
    for (size_t k = 0; k < kids.size(); ++k) {
        const QRectF c(t.node(kids[k]).pos, t.node(kids[k]).size);
        // The side is checked for every main topic, the first included, and a shared edge is
        // accepted.
        switch (where) {
        case 0: QVERIFY(c.left() >= r.right()); break;
        case 1: QVERIFY(c.right() <= r.left()); break;
        case 2: QVERIFY(c.top() >= r.bottom()); break;
        case 3: QVERIFY(c.bottom() <= r.top()); break;
        }
        // The order checks below need a predecessor, which the first main topic lacks.
        if (k == 0)
            continue;
        // Compares top-left corners strictly, so two main topics at the same coordinate on the
        // growing axis count as out of order.
        const QPointF a = t.node(kids[k - 1]).pos, b = t.node(kids[k]).pos;
        if (axis == 0)
            QVERIFY(b.x() > a.x());
        else if (axis == 1)
            QVERIFY(b.y() > a.y());
        else
            QVERIFY(b.y() < a.y());
    }
}

void TestModelLayout::perBranchCodeAndSummary()
{
    LayoutTree t;
    const int root = buildTree(t, 5, 3, 3, 11);
    // Main topic 1 also lies inside the summary's span below, so the branch with its own code and
    // the summary have to work together.
    const int branch = t.node(root).children[1];
    t.setCode(branch, Bottom);
    // A summary over the first two main topics.
    const int summary = t.addNode(QSizeF(90, 30));
    // The summary topic was added without a parent, so it is not among the root's children. Its
    // parent field and the root's summaries entry tie it in by hand.
    t.node(summary).parent = root;
    // The span 0 to 1 includes both ends. The brace rectangle starts null and layout has to fill
    // it, which the last check confirms.
    t.node(root).summaries.push_back({0, 1, summary, QRectF()});
    // The fields were written directly on the nodes, so the root is marked dirty by hand for the
    // layout to take the summary in.
    t.markDirty(root);
    LayoutParams prm;
    t.layout(root, prm, Right);
    QVERIFY(firstOverlap(t, visibleNodes(t, root)).isEmpty());
    // Sub-layout: the branch's children hang below it.
    for (int c : t.node(branch).children)
        QVERIFY(t.node(c).pos.y() >= t.node(branch).pos.y() + t.node(branch).size.height());
    // The summary topic sits beyond the spanned branches.
    const QRectF spanned = t.subtreeRect(t.node(root).children[0]) | t.subtreeRect(t.node(root).children[1]);
    // With the main topics to the right, beyond the span means past the right edge of both
    // subtrees taken together.
    QVERIFY(t.node(summary).pos.x() > spanned.right());
    QVERIFY(!t.node(root).summaries[0].braceRect.isNull());
}

void TestModelLayout::collapsedChildrenSkipped()
{
    LayoutTree t;
    const int root = buildTree(t, 4, 3, 3);
    LayoutParams prm;
    t.layout(root, prm, Classic);
    // Kept before collapsing, since the second layout overwrites the root's extent.
    const double fullHeight = t.node(root).extent.height();
    for (int c : t.node(root).children)
        t.setCollapsed(c, true);
    t.layout(root, prm, Classic);
    QVERIFY(t.node(root).extent.height() < fullHeight);
    QVERIFY(firstOverlap(t, visibleNodes(t, root)).isEmpty());
}

void TestModelLayout::incrementalTouchesOnlyTheBranch()
{
    LayoutTree t;
    const int root = buildTree(t, 20, 12, 5);
    // Guards the test itself: the bound on measured nodes below proves little unless the tree is
    // large.
    QVERIFY(t.count() > 20000);
    LayoutParams prm;
    t.layout(root, prm, Classic);
    // layout() returns how many nodes it measured, so an unchanged tree must give 0.
    QCOMPARE(t.layout(root, prm, Classic), 0); // clean: nothing measured
    // Insert one leaf deep in the tree: only its ancestors are measured again.
    int deep = root;
    // Follows first children down to a leaf. The new node then joins that leaf's parent, so it
    // lies deep in the tree with siblings beside it.
    while (!t.node(deep).children.empty())
        deep = t.node(deep).children.front();
    const int added = t.addNode(QSizeF(60, 24), t.node(deep).parent);
    const int measured = t.layout(root, prm, Classic);
    // The limit grows with the depth of the new node and not with the more than 20000 nodes of the
    // tree, so a full relayout would exceed it.
    QVERIFY2(measured <= t.depth(added) + 2, qPrintable(QString::number(measured)));
}

void TestModelLayout::incrementalEqualsFullLayout()
{
    LayoutTree a, b;
    // The same arguments and seed make both trees equal node by node, so the same index means the
    // same topic in each.
    const int ra = buildTree(a, 8, 4, 3, 5);
    const int rb = buildTree(b, 8, 4, 3, 5);
    LayoutParams prm;
    a.layout(ra, prm, Balanced);
    // Same edits on both; a is laid out incrementally, b from scratch.
    const int pa = a.node(ra).children[2], pb = b.node(rb).children[2];
    a.addNode(QSizeF(200, 80), pa, 0);
    b.addNode(QSizeF(200, 80), pb, 0);
    // Resizes a topic in another branch than the one that got the new node, so two separate
    // branches are out of date at once.
    a.setSize(a.node(ra).children[5], QSizeF(300, 90));
    b.setSize(b.node(rb).children[5], QSizeF(300, 90));
    a.layout(ra, prm, Balanced);
    // This is the first layout b gets, so nothing in it can be left over from an earlier one.
    b.layout(rb, prm, Balanced);
    QCOMPARE(a.count(), b.count());
    // Walks every node index, not just the main topics, so a stale offset deep inside an untouched
    // branch shows up too.
    for (int i = 0; i < a.count(); ++i)
        QCOMPARE(a.node(i).pos, b.node(i).pos);
}

// Layout is pure geometry, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestModelLayout)
#include "test_model_layout.moc"
