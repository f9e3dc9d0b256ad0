// Layout of a page through the view: incremental relayout against a full one,
// insert and undo on a larger map, the spatial index after moves, main topics
// with a side of their own, callouts in the layout, free topics.
#include <QtTest>
#include "JXBoundary.h"

#include <functional>

#include "ActionManager.h"
#include "JXCallout.h"
#include "JXDocumentIO.h"
#include "ConnectorGeometry.h"
#include "JXRelatConnector.h"
#include "JXToggleDrill.h"
#include "PageEngine.h"
#include "TestConfigDir.h"
#include "model_view_fixture.h"

#include <QPainterPathStroker>
#include <QTemporaryDir>

namespace {

using Geometry = QMap<uint, QRectF>;
using LayoutEdit = std::function<void(MapFixture&, const QVector<JXMMShape*>&)>;

// Every shown topic is in the index at the place layout gave it.
QString indexMismatch(JXPage* page)
{
    PageEngine* e = PageEngine::peek(page);
    if (!e)
        return QStringLiteral("no engine");
    for (JXMMShape* t : page->getMMShapeAll(false)) {
        if (t->isHidden(true))
            continue;
        if (!e->grid.contains(t))
            return QStringLiteral("topic %1 not indexed").arg(t->id());
        if (e->grid.rectOf(t) != e->indexRectOf(t))
            return QStringLiteral("topic %1 indexed at a stale place").arg(t->id());
        bool hit = false;
        for (void* h : e->grid.at(t->rect().center()))
            hit = hit || h == t;
        if (!hit)
            return QStringLiteral("topic %1 not found at its centre").arg(t->id());
    }
    return QString();
}

QString firstOverlap(const QVector<JXMMShape*>& topics)
{
    for (int a = 0; a < topics.size(); ++a)
        for (int b = a + 1; b < topics.size(); ++b)
            if (topics[a]->rect().adjusted(0.5, 0.5, -0.5, -0.5).intersects(topics[b]->rect()))
                return QStringLiteral("%1 and %2").arg(topics[a]->text()->plainText(), topics[b]->text()->plainText());
    return QString();
}

// Everything a relayout writes for each shown topic, compared to the bit:
// box, branch extent, branch line, side and index entry.
QString layoutOutput(JXPage* page, QMap<uint, QVector<double>>& out)
{
    PageEngine* e = PageEngine::peek(page);
    if (!e)
        return QStringLiteral("no engine");
    out.clear();
    for (JXMMShape* t : page->getMMShapeAll(false)) {
        if (t->isHidden(true))
            continue;
        const QRectF r = t->rect(), b = t->m_branchRect, g = e->grid.rectOf(t);
        out.insert(t->id(), {r.x(), r.y(), r.width(), r.height(), b.x(), b.y(), b.width(), b.height(),
                             t->m_connectorFrom.x(), t->m_connectorFrom.y(), t->m_connectorTo.x(),
                             t->m_connectorTo.y(), double(t->m_layoutSide), g.x(), g.y(), g.width(), g.height()});
    }
    return QString();
}

QString firstDifference(const QMap<uint, QVector<double>>& a, const QMap<uint, QVector<double>>& b)
{
    if (a.keys() != b.keys())
        return QStringLiteral("different topics");
    for (auto it = a.cbegin(); it != a.cend(); ++it) {
        const QVector<double>& v = b[it.key()];
        for (int k = 0; k < v.size(); ++k)
            if (!(v[k] == it.value()[k]))
                return QStringLiteral("topic %1, value %2: %3 against %4")
                    .arg(it.key()).arg(k).arg(it.value()[k], 0, 'g', 17).arg(v[k], 0, 'g', 17);
    }
    return QString();
}

JXMMShape* deepTopic(JXPage* page)
{
    JXMMShape* t = page->centerTopic(true);
    while (t->subShapeNum() > 0)
        t = t->subShapeAt(t->subShapeNum() / 2);
    return t->parentShape();
}

} // namespace

Q_DECLARE_METATYPE(LayoutEdit)

class TestModelPageLayout : public QObject
{
    Q_OBJECT
private slots:
    void insertUndoRedoMatchFullLayout_data();
    void insertUndoRedoMatchFullLayout();
    void deleteUndoRedoGiveBackEveryRectangle_data();
    void deleteUndoRedoGiveBackEveryRectangle();
    void incrementalWritesWhatFullLayoutWrites_data();
    void incrementalWritesWhatFullLayoutWrites();
    void geometrySetOutsideIsPlacedAgain();
    void freeTopicsFollowTheirBranch();
    void mapSide_data();
    void mapSide();
    void mapSideCommandSavedAndCopied();
    void editsKeepMainTopicSides_data();
    void editsKeepMainTopicSides();
    void relationshipHiddenWithItsEnd_data();
    void relationshipHiddenWithItsEnd();
    void drilledBranchIsShownAlone();
    void topicsWaitingForTheLayout();
    void summaryBesideItsRange_data();
    void summaryBesideItsRange();
    void calloutsInLayout_data();
    void calloutsInLayout();
    void looseCalloutLeavesAGrownNeighbour();
    void newFloatingTopicTakesFreeSpace_data();
    void newFloatingTopicTakesFreeSpace();
    void newFloatingTopicKeepsOffRelationships();
    void showLevelOnLargeMap_data();
    void showLevelOnLargeMap();
    void grownNeighbourMovesFloatingAside_data();
    void grownNeighbourMovesFloatingAside();
    void newCalloutKeepsOffBranchLines_data();
    void newCalloutKeepsOffBranchLines();
    void numberLabels_data();
    void numberLabels();
    void drawingOrderSurvivesReopen();
};

void TestModelPageLayout::insertUndoRedoMatchFullLayout_data()
{
    QTest::addColumn<int>("layout");
    QTest::addColumn<bool>("sibling");
    QTest::newRow("balanced map, sub-topic") << 11 << false;
    QTest::newRow("balanced map, sibling") << 11 << true;
    QTest::newRow("logic right") << 6 << false;
    QTest::newRow("org chart") << 2 << true;
    QTest::newRow("tree") << 5 << false;
}

// Insert deep in a map of 2,000 topics: the incremental result equals a
// layout from scratch, undo gives back every rectangle without measuring
// the map again, redo the inserted state; the index follows each step.
void TestModelPageLayout::insertUndoRedoMatchFullLayout()
{
    QFETCH(int, layout);
    QFETCH(bool, sibling);
    MapFixture f;
    f.page->setLayoutCodeValue(layout);
    buildLargeMap(f.page, 2000);
    JXLayoutMindmap::placeAllShapes(f.page);
    const Geometry before = f.geometry();

    JXMMShape* target = deepTopic(f.page);
    f.view.selectObject(target, false);
    JXMMShape* added = sibling ? f.view.insertTopic(0) : f.view.insertSubTopic();
    QVERIFY(added);
    QVERIFY2(JXLayoutMindmap::lastMeasuredCount() < 20, qPrintable(QString::number(JXLayoutMindmap::lastMeasuredCount())));
    const Geometry inserted = f.geometry();
    QCOMPARE(inserted.size(), before.size() + 1);
    QCOMPARE(indexMismatch(f.page), QString());
    JXLayoutMindmap::placeAllShapes(f.page);
    QCOMPARE(f.geometry(), inserted);

    QVERIFY(f.doc->actionManager()->undo(1));
    QVERIFY2(JXLayoutMindmap::lastMeasuredCount() < 20, qPrintable(QString::number(JXLayoutMindmap::lastMeasuredCount())));
    QCOMPARE(f.geometry(), before);
    QCOMPARE(indexMismatch(f.page), QString());
    QCOMPARE(f.view.activeMMShape(), target);

    QVERIFY(f.doc->actionManager()->redo(1));
    QCOMPARE(f.geometry(), inserted);
    QCOMPARE(indexMismatch(f.page), QString());
}

// Deleting one of many siblings moves much of the map; the undo step keeps
// only what the layout cannot work out again, and undo and redo still give
// back every rectangle.
void TestModelPageLayout::deleteUndoRedoGiveBackEveryRectangle_data()
{
    QTest::addColumn<int>("layout");
    QTest::addColumn<int>("at");
    QTest::newRow("map, first sibling") << 0 << 0;
    QTest::newRow("map, middle sibling") << 0 << 200;
    QTest::newRow("right, middle sibling") << 5 << 200;
    QTest::newRow("org chart, last sibling") << 2 << 399;
}

void TestModelPageLayout::deleteUndoRedoGiveBackEveryRectangle()
{
    QFETCH(int, layout);
    QFETCH(int, at);
    MapFixture f;
    f.page->setLayoutCodeValue(layout);
    f.root->markLayoutDirty();
    const auto mains = f.build(4, 400);
    const Geometry before = f.geometry();

    JXMMShape* gone = mains[1]->subShapeAt(at);
    f.view.selectObject(gone, false);
    f.view.deleteShape();
    QVERIFY(!f.page->isInPage(gone));
    const Geometry deleted = f.geometry();
    QCOMPARE(deleted.size(), before.size() - 1);
    int moved = 0;
    for (auto it = deleted.cbegin(); it != deleted.cend(); ++it)
        moved += before.value(it.key()) != it.value();
    QVERIFY2(moved > 100, qPrintable(QString::number(moved)));

    QVERIFY(f.doc->actionManager()->undo(1));
    QVERIFY2(JXLayoutMindmap::lastMeasuredCount() < 20, qPrintable(QString::number(JXLayoutMindmap::lastMeasuredCount())));
    QCOMPARE(f.geometry(), before);
    QCOMPARE(indexMismatch(f.page), QString());
    JXLayoutMindmap::placeAllShapes(f.page);
    QCOMPARE(f.geometry(), before);

    QVERIFY(f.doc->actionManager()->redo(1));
    QVERIFY2(JXLayoutMindmap::lastMeasuredCount() < 20, qPrintable(QString::number(JXLayoutMindmap::lastMeasuredCount())));
    QCOMPARE(f.geometry(), deleted);
    QCOMPARE(indexMismatch(f.page), QString());
}

void TestModelPageLayout::incrementalWritesWhatFullLayoutWrites_data()
{
    QTest::addColumn<int>("layout");
    QTest::addColumn<LayoutEdit>("edit");
    const LayoutEdit subTopic = [](MapFixture& f, auto&) {
        f.view.selectObject(deepTopic(f.page), false);
        QVERIFY(f.view.insertSubTopic());
    };
    const LayoutEdit sibling = [](MapFixture& f, auto&) {
        f.view.selectObject(deepTopic(f.page), false);
        QVERIFY(f.view.insertTopic(0));
    };
    const LayoutEdit remove = [](MapFixture& f, auto&) {
        f.view.selectObject(deepTopic(f.page), false);
        f.view.deleteShape();
    };
    const LayoutEdit collapse = [](MapFixture& f, auto& m) { f.view.toggleCollapse(m[1]); };
    const LayoutEdit longerText = [](MapFixture& f, auto& m) {
        m[2]->subShapeAt(1)->text()->setPlainText(QStringLiteral("A much longer text\non two lines"));
        m[2]->subShapeAt(1)->calcLayout();
        JXLayoutMindmap::reLayoutMindMap(f.page);
    };
    QTest::newRow("balanced map, sub-topic") << 11 << subTopic;
    QTest::newRow("balanced map, collapse") << 11 << collapse;
    QTest::newRow("logic right, delete") << 6 << remove;
    QTest::newRow("logic right, longer text") << 6 << longerText;
    QTest::newRow("org chart, sibling") << 2 << sibling;
    QTest::newRow("tree, sub-topic") << 5 << subTopic;
    QTest::newRow("fishbone, longer text") << 23 << longerText;
    QTest::newRow("timeline, sub-topic") << 17 << subTopic;
}

// After an edit, the incremental pass writes to the bit what a layout of the
// same page from scratch writes, for every output the painter and the hit
// test read.
void TestModelPageLayout::incrementalWritesWhatFullLayoutWrites()
{
    QFETCH(int, layout);
    QFETCH(LayoutEdit, edit);
    MapFixture f;
    f.page->setLayoutCodeValue(layout);
    buildLargeMap(f.page, 400);
    JXLayoutMindmap::placeAllShapes(f.page);
    QVector<JXMMShape*> mains;
    for (int k = 0; k < f.root->subShapeNum(); ++k)
        mains << f.root->subShapeAt(k);

    edit(f, mains);
    JXLayoutMindmap::reLayoutMindMap(f.page);
    QMap<uint, QVector<double>> incremental, full;
    QCOMPARE(layoutOutput(f.page, incremental), QString());
    JXLayoutMindmap::placeAllShapes(f.page);
    QCOMPARE(layoutOutput(f.page, full), QString());
    QVERIFY(incremental.size() > 100);
    QCOMPARE(firstDifference(incremental, full), QString());
}

// A position written behind the layout's back (a tool, an undo step) is
// replaced by the layout's own on the next pass.
void TestModelPageLayout::geometrySetOutsideIsPlacedAgain()
{
    MapFixture f;
    const QVector<JXMMShape*> mains = f.build(4, 3);
    JXMMShape* sub = mains[2]->subShapeAt(1);
    const QRectF placed = sub->rect();
    sub->setPin(placed.topLeft() + QPointF(400, -250));
    JXLayoutMindmap::reLayoutMindMap(f.page);
    QCOMPARE(sub->rect(), placed);
    QCOMPARE(indexMismatch(f.page), QString());
}

// A sub-topic moved to a free place becomes a root of its own with its
// branch; undo puts it back; a free topic added later is laid out and indexed.
void TestModelPageLayout::freeTopicsFollowTheirBranch()
{
    MapFixture f;
    const QVector<JXMMShape*> mains = f.build(3, 2);
    const Geometry before = f.geometry();
    JXMMShape* moved = mains[1];
    QVERIFY(f.view.moveTopics({moved}, nullptr, -1, QPointF(900, 600)));
    QCOMPARE(moved->parentId(), 0u);
    // dropped there; as a free topic it keeps its centre when its size changes
    QVERIFY((moved->rect().center() - QPointF(900, 600)).manhattanLength() < 100);
    for (int k = 0; k < moved->subShapeNum(); ++k)
        QVERIFY(moved->subShapeAt(k)->rect().left() > moved->rect().right());
    QCOMPARE(indexMismatch(f.page), QString());
    QVERIFY(f.doc->actionManager()->undo(1));
    QCOMPARE(f.geometry(), before);

    JXMMShape* floating = f.view.insertFloatingAt(QPointF(-700, 500));
    QVERIFY(floating);
    f.view.selectObject(floating, false);
    JXMMShape* child = f.view.insertSubTopic();
    QVERIFY(child);
    QVERIFY(child->rect().left() > floating->rect().right());
    QCOMPARE(indexMismatch(f.page), QString());
    QVERIFY(JXLayoutMindmap::contentRect(f.page).contains(child->rect()));
}

void TestModelPageLayout::mapSide_data()
{
    QTest::addColumn<int>("layout");
    QTest::addColumn<QList<int>>("sides");      // side asked for each main topic
    QTest::addColumn<QList<int>>("expected");   // where each lands: 1 right, -1 left
    QTest::newRow("all right") << 11 << QList<int>{1, 1, 1, 1} << QList<int>{1, 1, 1, 1};
    QTest::newRow("all left") << 8 << QList<int>{-1, -1, -1, -1} << QList<int>{-1, -1, -1, -1};
    QTest::newRow("mixed, others balance") << 11 << QList<int>{-1, 0, 0, -1} << QList<int>{-1, 1, 1, -1};
    QTest::newRow("automatic") << 11 << QList<int>{0, 0, 0, 0} << QList<int>{1, -1, 1, -1};
    QTest::newRow("reverse map") << 9 << QList<int>{1, 0, 0, 0} << QList<int>{1, -1, -1, 1};
    QTest::newRow("logic right ignores it") << 6 << QList<int>{-1, -1, 1, 0} << QList<int>{1, 1, 1, 1};
}

// The side of a main topic puts its whole branch there; children keep their order on each side.
void TestModelPageLayout::mapSide()
{
    QFETCH(int, layout);
    QFETCH(QList<int>, sides);
    QFETCH(QList<int>, expected);
    MapFixture f;
    f.page->setLayoutCodeValue(layout);
    const QVector<JXMMShape*> mains = f.build(4, 2);
    for (int k = 0; k < mains.size(); ++k)
        mains[k]->setMapSide(sides[k]);
    JXLayoutMindmap::reLayoutMindMap(f.page);
    const QRectF root = f.root->rect();
    QList<int> landed;
    for (JXMMShape* m : mains) {
        const int side = m->rect().left() >= root.right() ? 1 : m->rect().right() <= root.left() ? -1 : 0;
        landed << side;
        QCOMPARE(int(m->m_layoutSide), side);
        for (int k = 0; k < m->subShapeNum(); ++k) {
            const QRectF r = m->subShapeAt(k)->rect();
            QVERIFY(side > 0 ? r.left() > m->rect().right() : r.right() < m->rect().left());
        }
    }
    QCOMPARE(landed, expected);
    for (int s : {1, -1}) {
        double y = -1e9;
        for (int k = 0; k < mains.size(); ++k)
            if (landed[k] == s) {
                QVERIFY(mains[k]->rect().top() > y);
                y = mains[k]->rect().top();
            }
    }
    QCOMPARE(firstOverlap(f.page->getMMShapeAll(false)), QString());
    // incremental equals from scratch
    const Geometry g = f.geometry();
    JXLayoutMindmap::placeAllShapes(f.page);
    QCOMPARE(f.geometry(), g);
}

// The side command is one undo step; the side is saved with the document and
// travels with a copied topic.
void TestModelPageLayout::mapSideCommandSavedAndCopied()
{
    MapFixture f;
    f.page->setLayoutCodeValue(11);
    const QVector<JXMMShape*> mains = f.build(4, 1);
    const Geometry before = f.geometry();
    JXMMShape* m = mains[0];
    QVERIFY(m->rect().left() > f.root->rect().right());
    f.view.selectObject(m, false);
    QVERIFY(f.view.setTopicMapSide(-1));
    QVERIFY(!f.view.setTopicMapSide(-1)); // nothing changes: no step
    QCOMPARE(m->mapSide(), -1);
    QVERIFY(m->rect().right() < f.root->rect().left());
    QCOMPARE(f.doc->actionManager()->undoActionNames().first(), ActionManager::undoName(JXUndoKind::MoveShape));
    QVERIFY(f.doc->actionManager()->undo(1));
    QCOMPARE(m->mapSide(), 0);
    QCOMPARE(f.geometry(), before);
    QVERIFY(f.doc->actionManager()->redo(1));
    QCOMPARE(m->mapSide(), -1);

    QByteArray bytes;
    QVERIFY(JXDocumentIO::saveBytes(f.doc, bytes, false, nullptr));
    JXDocument loaded(true);
    QCOMPARE(JXDocumentIO::loadBytes(&loaded, bytes, QString(), nullptr), 0);
    JXPage* lp = loaded.pageByIndex(0);
    QVERIFY(lp);
    JXMMShape* lm = lp->getMMShapeByID(m->id());
    QVERIFY(lm);
    QCOMPARE(lm->mapSide(), -1);
    QCOMPARE(lp->getMMShapeByID(mains[1]->id())->mapSide(), 0);

    f.view.selectObject(m, false);
    f.view.copyShape();
    f.view.selectObject(f.root, false);
    f.view.pasteShape();
    JXMMShape* pasted = f.view.activeMMShape();
    QVERIFY(pasted && pasted != m);
    QCOMPARE(pasted->mapSide(), -1);
    QVERIFY(pasted->rect().right() < f.root->rect().left());
}

void TestModelPageLayout::editsKeepMainTopicSides_data()
{
    QTest::addColumn<LayoutEdit>("edit");
    QTest::addColumn<bool>("bigCollapsed"); // the tall first branch starts collapsed
    QTest::newRow("expand a branch") << LayoutEdit([](MapFixture& f, auto& m) { f.view.toggleCollapse(m[0]); }) << true;
    QTest::newRow("collapse a branch") << LayoutEdit([](MapFixture& f, auto& m) { f.view.toggleCollapse(m[0]); }) << false;
    QTest::newRow("collapse a deeper topic")
        << LayoutEdit([](MapFixture& f, auto& m) { f.view.toggleCollapse(m[0]->subShapeAt(0)); }) << false;
    QTest::newRow("show all levels") << LayoutEdit([](MapFixture& f, auto&) {
        JXToggleDrill::displayShapesByLevel(f.page, nullptr, 10000, true); }) << true;
    QTest::newRow("insert a main topic first")
        << LayoutEdit([](MapFixture& f, auto& m) { f.view.selectObject(m[0], false); f.view.insertTopic(1); }) << false;
    QTest::newRow("insert a sub-topic into a collapsed branch")
        << LayoutEdit([](MapFixture& f, auto& m) { f.view.selectObject(m[0], false); f.view.insertSubTopic(); }) << true;
    QTest::newRow("delete the tall branch")
        << LayoutEdit([](MapFixture& f, auto& m) { f.view.selectObject(m[0], false); f.view.deleteShape(); }) << false;
    QTest::newRow("move a branch under another")
        << LayoutEdit([](MapFixture& f, auto& m) { f.view.moveTopics({m[0]}, m[5], -1, QPointF(), 5); }) << false;
}

// In a balanced map, opening or closing a branch, adding, removing or moving
// topics leaves every other main topic on the side it was shown on; the
// result equals a layout from scratch and undo gives the old map back.
void TestModelPageLayout::editsKeepMainTopicSides()
{
    QFETCH(LayoutEdit, edit);
    QFETCH(bool, bigCollapsed);
    MapFixture f;
    f.page->setLayoutCodeValue(11);
    const QVector<JXMMShape*> mains = f.build(6, 1);
    for (int k = 0; k < 7; ++k)
        mains[0]->addSubTopic(nullptr, false, false)->text()->setPlainText(QStringLiteral("More %1").arg(k));
    mains[0]->subShapeAt(0)->addSubTopic(nullptr, false, false)->text()->setPlainText(QStringLiteral("Deep"));
    mains[0]->setCollapsed(bigCollapsed);
    JXLayoutMindmap::placeAllShapes(f.page);
    const Geometry before = f.geometry();
    QMap<JXMMShape*, int> shown;
    for (JXMMShape* m : mains)
        shown.insert(m, m->m_layoutSide);
    QVERIFY(shown.values().contains(-1) && shown.values().contains(1));

    edit(f, mains);
    for (JXMMShape* m : mains) {
        if (!f.page->isInPage(m) || m->parentShape() != f.root)
            continue;
        QCOMPARE(int(m->m_layoutSide), shown.value(m));
        const bool right = m->rect().left() >= f.root->rect().right();
        QCOMPARE(right ? 1 : -1, shown.value(m));
    }
    QCOMPARE(firstOverlap(f.page->getMMShapeAll(false)), QString());
    QCOMPARE(indexMismatch(f.page), QString());
    const Geometry after = f.geometry();
    JXLayoutMindmap::placeAllShapes(f.page);
    QCOMPARE(f.geometry(), after);

    // topics inside a collapsed branch keep whatever place they had
    auto shownGeometry = [&f](Geometry g) {
        for (JXMMShape* t : f.page->getMMShapeAll(false))
            if (t->isHidden(true))
                g.remove(t->id());
        return g;
    };
    QVERIFY(f.doc->actionManager()->undo(1));
    QCOMPARE(shownGeometry(f.geometry()), shownGeometry(before));
    for (JXMMShape* m : mains)
        QCOMPARE(m->mapSide(), 0);
}

void TestModelPageLayout::relationshipHiddenWithItsEnd_data()
{
    QTest::addColumn<QString>("from");     // "main" index, or "main.sub"
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("action");   // "collapse 2", "drill 1"
    QTest::addColumn<bool>("shown");
    QTest::newRow("end in a collapsed branch") << "0" << "2.1" << "collapse 2" << false;
    QTest::newRow("start in a collapsed branch") << "2.0" << "0" << "collapse 2" << false;
    QTest::newRow("ends on the collapsed topic") << "0" << "2" << "collapse 2" << true;
    QTest::newRow("other branch collapsed") << "0" << "1.1" << "collapse 2" << true;
    QTest::newRow("start drilled out") << "0" << "1.0" << "drill 1" << false;
}

// A relationship with an end inside a collapsed branch (or outside the
// drilled branch) is hidden with it, label included: not painted, not hit;
// it comes back when the branch opens again.
void TestModelPageLayout::relationshipHiddenWithItsEnd()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, action);
    QFETCH(bool, shown);
    MapFixture f;
    const QVector<JXMMShape*> mains = f.build(4, 2);
    auto topic = [&](const QString& path) {
        const QStringList p = path.split('.');
        JXMMShape* t = mains[p[0].toInt()];
        return p.size() > 1 ? t->subShapeAt(p[1].toInt()) : t;
    };
    f.view.selectItems({topic(from), topic(to)}, false);
    f.view.insertRelationship(false);
    QCOMPARE(f.page->relationships().size(), 1);
    JXRelatConnector* rel = f.page->relationships().first();
    rel->text()->setPlainText(QStringLiteral("depends on"));
    JXLayoutMindmap::placeAllShapes(f.page);
    PageEngine* e = PageEngine::peek(f.page);
    QVERIFY(e->grid.contains(rel));
    QVERIFY(!rel->isHidden());

    const QStringList a = action.split(' ');
    JXMMShape* target = mains[a[1].toInt()];
    f.view.selectObject(rel, false);
    if (a[0] == QLatin1String("collapse")) {
        f.view.toggleCollapse(target);
        QCOMPARE(f.view.selectedItems().contains(rel), shown); // a hidden one leaves the selection
    } else {
        JXToggleDrill::drill(target, true);
    }
    QCOMPARE(!rel->isHidden(), shown);
    QCOMPARE(e->grid.contains(rel), shown);
    const QRectF area = rel->rect();
    bool hit = false;
    for (void* h : e->grid.query(area))
        hit = hit || h == rel;
    QCOMPARE(hit, shown);

    QVERIFY(f.doc->actionManager()->undo(1));
    QVERIFY(!rel->isHidden());
    QVERIFY(e->grid.contains(rel));
}

// Drilling into a topic shows its branch, in the main idea's place, and
// nothing else; drilling up shows the whole map again.
void TestModelPageLayout::drilledBranchIsShownAlone()
{
    MapFixture f;
    const QVector<JXMMShape*> mains = f.build(3, 2);
    JXLayoutMindmap::placeAllShapes(f.page);
    PageEngine* e = PageEngine::peek(f.page);
    JXMMShape* center = f.page->centerTopic(true);
    JXMMShape* target = mains[1];
    const QPointF middle = center->rect().center();

    JXToggleDrill::drill(target, false);
    QVERIFY(target->isDrilled());
    for (JXMMShape* t : {target, target->subShapeAt(0), target->subShapeAt(1)}) {
        QVERIFY(!t->isHidden());
        QVERIFY(e->grid.contains(t));
        bool hit = false;
        for (void* h : e->grid.query(t->rect()))
            hit = hit || h == t;
        QVERIFY(hit);
    }
    for (JXMMShape* t : {center, mains[0], mains[2], mains[0]->subShapeAt(0)})
        QVERIFY(!e->grid.contains(t));
    QVERIFY(qAbs(target->rect().center().x() - middle.x()) < 1);
    QVERIFY(qAbs(target->rect().center().y() - middle.y()) < 1);

    JXToggleDrill::stopDrill(target);
    for (JXMMShape* t : {center, mains[0], mains[2], target, target->subShapeAt(1)})
        QVERIFY(e->grid.contains(t));
}

// Topics added since the last layout wait for it in the order they came; one
// that leaves the page before it (or is deleted) no longer waits, one taken
// out and put back waits once. The layout indexes exactly the waiting ones.
void TestModelPageLayout::topicsWaitingForTheLayout()
{
    MapFixture f;
    const QVector<JXMMShape*> mains = f.build(2, 1);
    PageEngine* e = PageEngine::peek(f.page);
    QVERIFY(e && e->pendingAdds.isEmpty());
    JXMMShape* a = f.root->addSubTopic(nullptr, false, false);
    JXMMShape* b = mains[0]->addSubTopic(nullptr, false, false);
    JXMMShape* c = mains[1]->addSubTopic(nullptr, false, false);
    JXMMShape* d = f.root->addSubTopic(nullptr, false, false);
    for (JXMMShape* t : {a, b, c, d})
        QVERIFY(e->pendingAdds.contains(t));
    QCOMPARE(std::vector<JXObject*>(e->pendingAdds.begin(), e->pendingAdds.end()), (std::vector<JXObject*>{a, b, c, d}));
    f.page->remove(b, true);   // deleted before the layout
    f.page->remove(c, false);  // taken out and put back
    QVERIFY(!e->pendingAdds.contains(c));
    mains[1]->insertSubShape(c, 0);
    f.page->addShape(c, false);
    QCOMPARE(std::vector<JXObject*>(e->pendingAdds.begin(), e->pendingAdds.end()), (std::vector<JXObject*>{a, d, c}));
    JXLayoutMindmap::reLayoutMindMap(f.page);
    QVERIFY(e->pendingAdds.isEmpty());
    for (JXMMShape* t : {a, c, d}) {
        QVERIFY(!e->pendingAdds.contains(t));
        QVERIFY(e->grid.contains(t));
    }
    QCOMPARE(indexMismatch(f.page), QString());
}

void TestModelPageLayout::summaryBesideItsRange_data()
{
    QTest::addColumn<int>("layout");
    QTest::addColumn<bool>("mainTopics");   // the range: main topics, else sub-topics
    const std::pair<const char*, int> layouts[] = {
        {"map", 11}, {"logic right", 6}, {"org chart down", 2}, {"org chart up", 1}, {"tree map", 3},
        {"tree map right", 5}, {"tree map left", 4}, {"tree map up", 12}, {"stagger", 15},
        {"timeline", 17}, {"vertical timeline", 19}, {"fishbone", 23}, {"time tree", 21}, {"matrix", 35},
        {"wall", 34}, {"winding", 18}, {"classic", 8}, {"sunburst", 30}, {"bubble", 31}, {"circle packing", 32},
        {"radial", 33}};
    for (const auto& l : layouts) {
        QTest::newRow(qPrintable(QStringLiteral("%1, sub-topics").arg(l.first))) << l.second << false;
        QTest::newRow(qPrintable(QStringLiteral("%1, main topics").arg(l.first))) << l.second << true;
    }
}

// A new summary has its brace beside the topics it spans and its topic past
// the brace, covering no topic; undo and redo give the same places.
void TestModelPageLayout::summaryBesideItsRange()
{
    QFETCH(int, layout);
    QFETCH(bool, mainTopics);
    MapFixture f;
    f.page->setLayoutCodeValue(layout);
    const QVector<JXMMShape*> mains = f.build(3, 2);
    QVector<JXItem*> range;
    if (mainTopics)
        range = {mains[0], mains[1]};
    else
        range = {mains[1]->subShapeAt(0), mains[1]->subShapeAt(1)};
    f.view.selectItems(range, false);
    QVERIFY(f.view.insertBoundary(true));
    JXBoundary* summary = nullptr;
    for (JXBoundary* b : f.page->boundaries())
        if (b->type() == JXKind::Summary)
            summary = b;
    QVERIFY(summary);
    JXMMShape* topic = summary->summaryTopic();
    QVERIFY(topic);
    QCOMPARE(firstOverlap(f.page->getMMShapeAll(false)), QString());

    QRectF spanned;
    for (JXItem* t : range)
        spanned |= static_cast<JXMMShape*>(t)->m_branchRect;
    const QRectF brace = summary->rect();
    QVERIFY2(!brace.isEmpty(), "a bracket is drawn");
    auto gap = [](const QRectF& a, const QRectF& b) {
        const double dx = std::max({0.0, a.left() - b.right(), b.left() - a.right()});
        const double dy = std::max({0.0, a.top() - b.bottom(), b.top() - a.bottom()});
        return std::hypot(dx, dy);
    };
    QVERIFY2(gap(brace, spanned) < 40, "the bracket is beside the range");
    QVERIFY2(gap(topic->rect(), brace) < 40, "the summary topic is beside the bracket");
    QVERIFY2(!topic->rect().intersects(spanned), "the summary topic is off the range");
    // the bracket runs along the range
    const bool across = brace.height() > brace.width();
    QVERIFY(across ? brace.top() <= spanned.bottom() && brace.bottom() >= spanned.top()
                   : brace.left() <= spanned.right() && brace.right() >= spanned.left());
    for (JXMMShape* t : f.page->getMMShapeAll(false))
        if (t != topic)
            QVERIFY2(!t->rect().intersects(brace), qPrintable(t->text()->plainText()));

    const Geometry with = f.geometry();
    QVERIFY(f.doc->actionManager()->undo(1));
    QVERIFY(f.doc->actionManager()->redo(1));
    QCOMPARE(f.geometry(), with);
}

void TestModelPageLayout::calloutsInLayout_data()
{
    QTest::addColumn<int>("layout");
    QTest::addColumn<bool>("onMain");
    QTest::newRow("map, on a main topic") << 11 << true;
    QTest::newRow("map, on a sub-topic") << 11 << false;
    QTest::newRow("logic left") << 7 << false;
    QTest::newRow("org chart up") << 1 << false;
    QTest::newRow("org chart down") << 2 << true;
    QTest::newRow("tree") << 5 << false;
}

// With the document option on, a callout stands beside its topic and no
// topic overlaps it; undo removes it and gives the old places back. With the
// option off it floats above its topic's corner.
void TestModelPageLayout::calloutsInLayout()
{
    QFETCH(int, layout);
    QFETCH(bool, onMain);
    MapFixture f;
    f.doc->calloutsInLayout = true;
    f.page->setLayoutCodeValue(layout);
    const QVector<JXMMShape*> mains = f.build(4, 3);
    const Geometry before = f.geometry();
    JXMMShape* host = onMain ? mains[1] : mains[1]->subShapeAt(1);
    f.view.selectObject(host, false);
    JXMMShape* callout = f.view.insertCallout();
    QVERIFY(callout);
    QCOMPARE(callout->parentShape(), host);
    QVERIFY(!callout->size().isEmpty());
    QCOMPARE(firstOverlap(f.page->getMMShapeAll(false)), QString());
    const QRectF h = host->rect(), c = callout->rect();
    QVERIFY2(c.right() > h.left() && c.left() < h.right(), "beside its topic");
    QVERIFY2(std::min(std::abs(c.bottom() - h.top()), std::abs(c.top() - h.bottom())) < 200, "near its topic");
    QVERIFY(host->m_branchRect.contains(c));
    QCOMPARE(callout->m_connectorFrom, h.center());
    QCOMPARE(indexMismatch(f.page), QString());
    const Geometry with = f.geometry();
    JXLayoutMindmap::placeAllShapes(f.page);
    QCOMPARE(f.geometry(), with);

    // a second callout on the same topic does not cover the first
    f.view.selectObject(host, false);
    JXMMShape* second = f.view.insertCallout();
    QVERIFY(second);
    QCOMPARE(firstOverlap(f.page->getMMShapeAll(false)), QString());

    QVERIFY(f.doc->actionManager()->undo(2));
    QCOMPARE(f.geometry(), before);

    f.doc->calloutsInLayout = false;
    JXLayoutMindmap::reLayoutMindMap(f.page);
    QCOMPARE(f.geometry(), before);
    f.view.selectObject(host, false);
    JXMMShape* loose = f.view.insertCallout();
    QVERIFY(loose);
    // Above the topic's top-right corner where that covers no topic, else
    // beside the topic; never on a topic.
    const QRectF corner(host->rect().right() - 12, host->rect().top() - loose->size().height() - 18,
                        loose->size().width(), loose->size().height());
    bool cornerFree = true;
    for (JXMMShape* t : f.page->getMMShapeAll(false))
        if (t != loose && t->rect().intersects(corner.adjusted(-6, -6, 6, 6)))
            cornerFree = false;
    if (cornerFree)
        QCOMPARE(loose->rect().bottom(), host->rect().top() - 18);
    QCOMPARE(firstOverlap(f.page->getMMShapeAll(false)), QString());
    QVERIFY(QLineF(loose->rect().center(), host->rect().center()).length() < 300);
    Geometry after = f.geometry();
    after.remove(loose->id());
    QCOMPARE(after, before);
    // a callout inside a collapsed branch is hidden with its topic
    if (!onMain) {
        PageEngine* e = PageEngine::peek(f.page);
        QVERIFY(e->grid.contains(loose));
        f.view.toggleCollapse(mains[1]);
        QVERIFY(!e->grid.contains(host));
        QVERIFY(!e->grid.contains(loose));
        f.view.toggleCollapse(mains[1]);
        QVERIFY(e->grid.contains(loose));
    }
}

// A callout outside the layout moves off a neighbour that grew into its
// place above its topic, and stays beside its topic.
void TestModelPageLayout::looseCalloutLeavesAGrownNeighbour()
{
    MapFixture f;
    f.doc->calloutsInLayout = false;
    f.page->setLayoutCodeValue(6);
    const QVector<JXMMShape*> mains = f.build(3, 0);
    JXMMShape* host = mains[1];
    f.view.selectObject(host, false);
    JXMMShape* callout = f.view.insertCallout();
    QVERIFY(callout);
    JXLayoutMindmap::reLayoutMindMap(f.page);
    QCOMPARE(firstOverlap(f.page->getMMShapeAll(false)), QString());
    mains[0]->text()->setPlainText(QStringLiteral("A neighbour that grew much wider than its topic\nand\ntaller"));
    mains[0]->markLayoutDirty();
    JXLayoutMindmap::reLayoutMindMap(f.page);
    QVERIFY(mains[0]->rect().right() > host->rect().right() + 40);
    QCOMPARE(firstOverlap(f.page->getMMShapeAll(false)), QString());
    const QRectF h = host->rect(), c = callout->rect();
    QVERIFY2(QLineF(h.center(), c.center()).length() < 300, "near its topic");
    QCOMPARE(callout->m_connectorFrom, h.center());
    QCOMPARE(callout->m_connectorTo, c.center());
    QCOMPARE(indexMismatch(f.page), QString());
}

void TestModelPageLayout::showLevelOnLargeMap_data()
{
    QTest::addColumn<int>("index");   // of the level menu: 0 one level, 9 all
    QTest::addColumn<bool>("fromMainIdea");
    QTest::newRow("one level, main idea selected") << 0 << true;
    QTest::newRow("one level, nothing selected") << 0 << false;
    QTest::newRow("two levels") << 1 << true;
}

// Folding a 30,000-topic map to a few levels leaves exactly the shown topics
// in the index, reports the whole old extent for repainting and the page's
// new size; undo brings every topic back.
void TestModelPageLayout::showLevelOnLargeMap()
{
    QFETCH(int, index);
    QFETCH(bool, fromMainIdea);
    MapFixture f;
    buildLargeMap(f.page, 30000);
    JXLayoutMindmap::placeAllShapes(f.page);
    const Geometry before = f.geometry();
    const QRectF extent = JXLayoutMindmap::contentRect(f.page);
    f.page->clearDirtyRect();
    f.view.selectObject(fromMainIdea ? f.root : nullptr, false);
    f.view.clearLog();
    f.view.expandLevelChanged(index);
    // the page shrank: the view hears of its new size
    QVERIFY(f.page->pageRect().height() < extent.height());
    QVERIFY(f.view.codes().contains(JXViewEvent::SceneSizeChanged));
    PageEngine* e = PageEngine::peek(f.page);
    QVERIFY(e);
    QVERIFY(e->grid.contains(f.root));
    QCOMPARE(indexMismatch(f.page), QString());
    int shown = 0;
    for (JXMMShape* t : f.page->getMMShapeAll(false)) {
        QVERIFY2(t->isHidden(true) != e->grid.contains(t), qPrintable(t->text()->plainText()));
        shown += !t->isHidden(true);
    }
    QCOMPARE(shown, index == 0 ? 13 : 13 + 12 * 8);
    QVERIFY(f.page->dirtyRect().contains(extent));
    QVERIFY(f.doc->actionManager()->undo(1));
    QCOMPARE(indexMismatch(f.page), QString());
    QCOMPARE(f.geometry(), before);
}

// What a topic takes on the page besides its box: the line to its parent and
// the frames of boundaries; "" when r is clear of all of it.
QString firstCover(JXPage* page, const QRectF& r, const JXMMShape* self)
{
    for (JXMMShape* t : page->getMMShapeAll(false)) {
        if (t == self || t->isHidden(true))
            continue;
        if (t->rect().intersects(r))
            return QStringLiteral("topic ") + t->text()->plainText();
        const QLineF line(t->m_connectorFrom, t->m_connectorTo);
        if (t->parentShape() && t->type() != JXKind::Callout && line.length() > 0) {
            for (int k = 0; k <= 50; ++k)
                if (r.contains(line.pointAt(k / 50.0)))
                    return QStringLiteral("line to ") + t->text()->plainText();
        }
    }
    for (JXBoundary* b : page->boundaries())
        if (b->rect().intersects(r) && !b->rect().contains(r))
            return QStringLiteral("boundary frame");
    return QString();
}

void TestModelPageLayout::grownNeighbourMovesFloatingAside_data()
{
    QTest::addColumn<LayoutEdit>("grow");
    QTest::newRow("a picture in the topic") << LayoutEdit([](MapFixture& f, auto& m) {
        QTemporaryDir dir;
        QImage img(260, 180, QImage::Format_RGB32);
        img.fill(Qt::darkGreen);
        const QString path = dir.filePath(QStringLiteral("table.png"));
        QVERIFY(img.save(path));
        f.view.selectObject(m[1]->subShapeAt(0), false);
        QVERIFY(f.view.insertPicture(path));
    });
    QTest::newRow("subtopics") << LayoutEdit([](MapFixture& f, auto& m) {
        for (int i = 0; i < 4; ++i) {
            f.view.selectObject(m[1]->subShapeAt(0), false);
            QVERIFY(f.view.insertSubTopic());
        }
    });
}

// A floating topic beside a branch moves aside when that branch grows into
// it, clear of the topics, their lines and the boundary; one undo step puts
// both back.
void TestModelPageLayout::grownNeighbourMovesFloatingAside()
{
    QFETCH(LayoutEdit, grow);
    MapFixture f;
    f.page->setLayoutCodeValue(6);
    f.root->markLayoutDirty();
    const QVector<JXMMShape*> mains = f.build(3, 1);
    f.view.selectObject(mains[1], false);
    f.view.insertBoundary(false);
    JXLayoutMindmap::reLayoutMindMap(f.page);
    const QRectF near = mains[1]->subShapeAt(0)->rect();
    JXMMShape* floating = f.view.insertFloatingAt(near.topRight() + QPointF(90, near.height() / 2));
    QVERIFY(floating);
    JXLayoutMindmap::reLayoutMindMap(f.page);
    QCOMPARE(firstCover(f.page, floating->rect(), floating), QString());
    const Geometry before = f.geometry();
    const int steps = f.doc->actionManager()->undoCount();

    grow(f, mains);
    JXLayoutMindmap::reLayoutMindMap(f.page);
    QVERIFY(f.doc->actionManager()->undoCount() > steps);
    QCOMPARE(firstCover(f.page, floating->rect(), floating), QString());
    QVERIFY2(QLineF(floating->rect().center(), before.value(floating->id()).center()).length() < 600, "nearby");
    QCOMPARE(indexMismatch(f.page), QString());
    const Geometry after = f.geometry();

    QVERIFY(f.doc->actionManager()->undo(f.doc->actionManager()->undoCount() - steps));
    JXLayoutMindmap::reLayoutMindMap(f.page);
    QCOMPARE(f.geometry(), before);
    QVERIFY(f.doc->actionManager()->redo(f.doc->actionManager()->redoCount()));
    JXLayoutMindmap::reLayoutMindMap(f.page);
    QCOMPARE(f.geometry(), after);
}

void TestModelPageLayout::newCalloutKeepsOffBranchLines_data()
{
    QTest::addColumn<int>("layout");
    QTest::newRow("map") << 8;
    QTest::newRow("right") << 6;
    QTest::newRow("org chart") << 2;
}

// A new callout keeps off the topics and off the lines to the host's siblings.
void TestModelPageLayout::newCalloutKeepsOffBranchLines()
{
    QFETCH(int, layout);
    MapFixture f;
    f.doc->calloutsInLayout = false;
    f.page->setLayoutCodeValue(layout);
    f.root->markLayoutDirty();
    const QVector<JXMMShape*> mains = f.build(4, 2);
    for (JXMMShape* host : {mains[1], mains[2], mains[1]->subShapeAt(1), mains[2]->subShapeAt(0)}) {
        f.view.selectObject(host, false);
        JXMMShape* callout = f.view.insertCallout();
        QVERIFY(callout);
        JXLayoutMindmap::reLayoutMindMap(f.page);
        QCOMPARE(firstCover(f.page, callout->rect(), callout), QString());
    }
}

void TestModelPageLayout::newFloatingTopicTakesFreeSpace_data()
{
    QTest::addColumn<int>("layout");
    QTest::addColumn<bool>("pasted");   // an outline pasted with nothing selected
    QTest::newRow("map") << 8 << false;
    QTest::newRow("right") << 6 << false;
    QTest::newRow("org chart") << 2 << false;
    QTest::newRow("map, pasted") << 8 << true;
    QTest::newRow("org chart, pasted") << 2 << true;
}

// The command's floating topic goes to the nearest free place around the
// view's centre; each further one finds another.
void TestModelPageLayout::newFloatingTopicTakesFreeSpace()
{
    QFETCH(int, layout);
    QFETCH(bool, pasted);
    MapFixture f;
    f.page->setLayoutCodeValue(layout);
    f.root->markLayoutDirty();
    f.build(4, 2);
    f.view.visible = QRect((f.root->rect().center() - QPointF(960, 540)).toPoint(), QSize(1920, 1080));
    QVector<JXMMShape*> added;
    for (int i = 0; i < 3; ++i) {
        JXMMShape* t = nullptr;
        if (pasted) {
            auto* data = new QMimeData;
            data->setText(QStringLiteral("Pasted %1\n\tbelow\nSecond %1").arg(i));
            f.view.setClipboardData(data);
            f.view.selectObject(nullptr, false);
            f.view.pasteShape();
            t = f.view.selectedItems().isEmpty() ? nullptr : f.view.selectedItems().first()->objToMMShape();
        } else {
            t = f.view.insertFloatingAlone();
        }
        QVERIFY(t);
        JXLayoutMindmap::reLayoutMindMap(f.page);
        added << t;
        QCOMPARE(firstOverlap(f.page->getMMShapeAll(false)), QString());
        QVERIFY2(QLineF(t->rect().center(), f.root->rect().center()).length() < 1200, "near the view's centre");
    }
    // Undo and redo keep the place.
    const QRectF last = added.last()->rect();
    QVERIFY(f.doc->actionManager()->undo(1));
    QVERIFY(f.doc->actionManager()->redo(1));
    JXLayoutMindmap::reLayoutMindMap(f.page);
    JXMMShape* again = f.page->getMMShapeByID(added.last()->id());
    QVERIFY(again);
    QCOMPARE(again->rect(), last);
}

// The command's floating topic keeps off a relationship's curve: with the
// curve drawn through the place it would take, it goes elsewhere.
void TestModelPageLayout::newFloatingTopicKeepsOffRelationships()
{
    MapFixture f;
    const QVector<JXMMShape*> mains = f.build(4, 0);
    f.view.visible = QRect((f.root->rect().center() - QPointF(960, 540)).toPoint(), QSize(1920, 1080));
    // where it goes on the map as it is
    JXMMShape* first = f.view.insertFloatingAlone();
    QVERIFY(first);
    JXLayoutMindmap::reLayoutMindMap(f.page);
    const QPointF spot = first->rect().center();
    QVERIFY(f.doc->actionManager()->undo(1));
    JXLayoutMindmap::reLayoutMindMap(f.page);

    // a relationship between two main topics, bowed through that place
    f.view.selectObject(mains.at(0), false);
    QVERIFY(f.view.insertRelationship(true, nullptr));
    QVERIFY(f.view.insertRelationship(false, mains.at(1)));
    QCOMPARE(f.page->relationships().size(), 1);
    JXRelatConnector* rel = f.page->relationships().first();
    const QPointF a = rel->fromItem()->rect().center(), b = rel->toItem()->rect().center();
    const QPointF control = (8 * spot - a - b) / 6;   // both control points there: the curve's middle is the spot
    rel->control1 = control - a;
    rel->control2 = control - b;
    JXLayoutMindmap::reLayoutMindMap(f.page);
    const QPainterPath curve =
        ConnectorGeometry::relationshipPath(rel->fromItem()->rect(), rel->toItem()->rect(), rel->control1, rel->control2);
    QVERIFY2(QRectF(spot - QPointF(2, 2), QSizeF(4, 4)).intersects(QPainterPathStroker().createStroke(curve).boundingRect()),
             "the curve passes the spot");

    JXMMShape* t = f.view.insertFloatingAlone();
    QVERIFY(t);
    JXLayoutMindmap::reLayoutMindMap(f.page);
    QPainterPathStroker line;
    line.setWidth(2);
    QVERIFY2(!line.createStroke(curve).intersects(t->rect()),
             qPrintable(QStringLiteral("at %1,%2").arg(t->rect().center().x()).arg(t->rect().center().y())));
    QVERIFY2(QLineF(t->rect().center(), spot).length() < 1200, "near where it was asked for");
}

// Topic captions in drawing order (bottom first), and the topmost one at pt.
static QStringList drawingOrder(JXPage* p, QPointF pt, QString* top)
{
    JXLayoutMindmap::reLayoutMindMap(p);
    QStringList out;
    for (void* o : PageEngine::of(p)->grid.query(QRectF(-1e5, -1e5, 2e5, 2e5)))
        if (JXMMShape* t = static_cast<JXOpeObject*>(o)->objToMMShape())
            out << t->text()->plainText();
    const QVector<JXOpeObject*> under = p->getObjectsAt(pt);
    JXMMShape* t = under.isEmpty() ? nullptr : under.first()->objToMMShape();
    if (top)
        *top = t ? t->text()->plainText() : QString();
    return out;
}

// Floating topics drawn over a main idea that grew under them stay on top
// after the map is saved and opened again.
void TestModelPageLayout::drawingOrderSurvivesReopen()
{
    TestConfigDir config;
    QTemporaryDir dir;
    MapFixture f;
    f.root->text()->setPlainText(QStringLiteral("Main"));
    f.root->addSubTopic(nullptr, false, false)->text()->setPlainText(QStringLiteral("Sub"));
    f.root->calcLayout();
    JXLayoutMindmap::reLayoutMindMap(f.page);
    const QPointF centre = f.root->rect().center();
    JXMMShape* a = f.view.insertFloatingAt(centre + QPointF(0, 60));
    a->text()->setPlainText(QStringLiteral("Float A"));
    JXMMShape* b = f.view.insertFloatingAt(centre + QPointF(10, 70));
    b->text()->setPlainText(QStringLiteral("Float B"));
    // the main idea grows under the floating topics
    f.root->text()->setPlainText(QStringLiteral("Main\nwith\nmany\nlines\nof\ntext\nthat\ngrow\nit"));
    f.root->calcLayout();
    b->calcLayout();
    JXLayoutMindmap::reLayoutMindMap(f.page);
    const QPointF overlap = b->rect().center();
    QVERIFY(f.root->rect().contains(overlap));
    QString topBefore;
    const QStringList before = drawingOrder(f.page, overlap, &topBefore);
    QCOMPARE(topBefore, QStringLiteral("Float B"));
    QVERIFY(before.indexOf(QStringLiteral("Float A")) > before.indexOf(f.root->text()->plainText()));
    // deleted and given back by undo: in its place between the others again
    f.view.selectObject(a, false);
    f.view.deleteShape();
    QVERIFY(f.doc->actionManager()->undo(1));
    JXLayoutMindmap::reLayoutMindMap(f.page);
    QCOMPARE(drawingOrder(f.page, overlap, nullptr), before);

    const QString path = dir.filePath(QStringLiteral("order.rmfx"));
    QVERIFY(f.doc->save(path));
    std::unique_ptr<JXDocument> back(new JXDocument(true));
    QCOMPARE(back->loadFromFile(path, 0), 0);
    QString topAfter;
    QCOMPARE(drawingOrder(back->pageByIndex(0), overlap, &topAfter), before);
    QCOMPARE(topAfter, topBefore);
}

QTEST_MAIN(TestModelPageLayout)
// Labels follow the numbering menu's styles; numbering set on any topic
// numbers its branch down to its depth, the nearest numbered ancestor wins.
void TestModelPageLayout::numberLabels_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<QStringList>("labels"); // 1st, 4th and 12th sub-topic
    QTest::newRow("1, 2, 3") << 1 << QStringList{"1.", "4.", "12."};
    QTest::newRow("I, II, III") << 2 << QStringList{"I.", "IV.", "XII."};
    QTest::newRow("i, ii, iii") << 3 << QStringList{"i.", "iv.", "xii."};
    QTest::newRow("A, B, C") << 4 << QStringList{"A.", "D.", "L."};
    QTest::newRow("a, b, c") << 5 << QStringList{"a.", "d.", "l."};
    QTest::newRow("(1), (2), (3)") << 6 << QStringList{"(1)", "(4)", "(12)"};
    QTest::newRow("circled") << 7 << QStringList{QString(QChar(0x2460)), QString(QChar(0x2463)), QString(QChar(0x246b))};
    QTest::newRow("chinese") << 8
                             << QStringList{QString(QChar(0x4e00)) + QChar(0x3001), QString(QChar(0x56db)) + QChar(0x3001),
                                            QString(QChar(0x5341)) + QChar(0x4e8c) + QChar(0x3001)};
}

void TestModelPageLayout::numberLabels()
{
    QFETCH(int, style);
    QFETCH(QStringList, labels);
    MapFixture f;
    const QVector<JXMMShape*> mains = f.build(12, 2);
    f.root->setNumbering(style, 1);
    QCOMPARE(topicNumberLabel(mains[0]), labels[0]);
    QCOMPARE(topicNumberLabel(mains[3]), labels[1]);
    QCOMPARE(topicNumberLabel(mains[11]), labels[2]);
    QCOMPARE(topicNumberLabel(mains[0]->subShapeAt(1)), QString()); // below the depth
    QCOMPARE(topicNumberLabel(f.root), QString());

    // numbering on a main topic numbers its own branch only
    f.root->setNumbering(0, 1);
    mains[1]->setNumbering(style, 200);
    QCOMPARE(topicNumberLabel(mains[0]), QString());
    QCOMPARE(topicNumberLabel(mains[1]->subShapeAt(0)), labels[0]);
    QCOMPARE(topicNumberLabel(mains[2]->subShapeAt(0)), QString());
}

#include "test_model_pagelayout.moc"

