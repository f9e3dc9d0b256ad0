// The selection tool: clicks, rubber band, dragging and re-parenting with the
// drop indicator, relationship drawing, resizing, panning, keys and zoom.
#include <QtTest>

#include "ActionManager.h"
#include "JXRelatConnector.h"
#include "ConnectorGeometry.h"
#include "JXSelectTool.h"
#include "ThemeStyle.h"
#include "model_view_fixture.h"

// The tests call the tool's press, move and release methods directly, with page points taken from
// the shapes' own rectangles, so no window or real mouse is involved. Results are read from the
// selection, the topic tree, the undo count and the events the fixture's view records.
class TestModelTool : public QObject
{
    Q_OBJECT
private slots:
    void clickSelectsAndModifiersExtend_data();
    void clickSelectsAndModifiersExtend();
    void clickOnChangedShapeSelects_data();
    void clickOnChangedShapeSelects();
    void rubberBandSelects();
    void dragReparentsWithOneUndoStep();
    void dragIntoOwnBranchRefused();
    void dragOntoMainIdeaChoosesSide();
    void dropMatchesPreview_data();
    void dropMatchesPreview();
    void dragToEmptySpaceMakesFloating();
    void escapeCancelsDrag();
    void relationshipByTwoClicks();
    void resizeHandleSetsWidth();
    void spacePanScrolls();
    void arrowKeysMoveSelection_data();
    void arrowKeysMoveSelection();
    void arrowKeysFollowTheBranches_data();
    void arrowKeysFollowTheBranches();
    void reorderByKeys();
    void wheelZoomKeepsPoint();
    void toolModesAndCursors_data();
    void toolModesAndCursors();
};

// Switches to the selection tool before handing it out, so a test does not depend on which tool
// was active.
static JXSelectTool* toolOf(MapFixture& f)
{
    f.view.setActiveTool(0);
    return f.view.selectTool();
}

void TestModelTool::clickSelectsAndModifiersExtend_data()
{
    // 0x100 stands for Ctrl and 0x200 for Shift. One topic is already selected before the click,
    // so a plain click leaves 1 selected and an extending one 2.
    QTest::addColumn<unsigned>("mods");
    QTest::addColumn<int>("expected");
    QTest::newRow("plain") << 0u << 1;
    QTest::newRow("ctrl adds") << 0x100u << 2;
    QTest::newRow("shift adds") << 0x200u << 2;
}

void TestModelTool::clickSelectsAndModifiersExtend()
{
    QFETCH(unsigned, mods);
    QFETCH(int, expected);
    MapFixture f;
    const auto mains = f.build(3, 1);
    JXSelectTool* tool = toolOf(f);
    f.view.selectObject(mains[0], false);
    f.view.clearLog();
    const QPointF at = mains[2]->rect().center();
    tool->mousePress(at, mods);
    tool->mouseRelease(at, mods);
    QCOMPARE(f.view.selectedItems().size(), expected);
    QVERIFY(f.view.selectedItems().contains(mains[2]));
    // Press and release together must report the change of selection once, with no other event
    // beside it.
    QCOMPARE(f.view.codes(), QList<int>{JXViewEvent::SelectionChanged});
    QVERIFY(!tool->isToolOperating());
    // Ctrl on a selected object removes it again
    if (mods == 0x100u) {
        tool->mousePress(at, mods);
        tool->mouseRelease(at, mods);
        QVERIFY(!f.view.selectedItems().contains(mains[2]));
    }
    // a click on empty page clears
    tool->mousePress(f.root->rect().center() + QPointF(0, -2000), 0);
    tool->mouseRelease(f.root->rect().center() + QPointF(0, -2000), 0);
    QVERIFY(!f.view.selection());
}

void TestModelTool::clickOnChangedShapeSelects_data()
{
    QTest::addColumn<int>("shape");
    QTest::newRow("circle") << 11;
    QTest::newRow("ellipse") << 6;
    QTest::newRow("diamond") << 7;
    QTest::newRow("rectangle") << 1;
}

// After a shape change the topic's box holds what is drawn: a click anywhere
// on the drawn shape selects it, one outside misses, and undo gives the old
// box back.
void TestModelTool::clickOnChangedShapeSelects()
{
    QFETCH(int, shape);
    MapFixture f;
    const auto mains = f.build(3, 1);
    JXMMShape* t = mains[1];
    // The layout is run again after the text change, so the box kept for the undo check already
    // fits the longer text.
    t->text()->setPlainText(QStringLiteral("A topic of a longer text"));
    t->calcLayout();
    JXLayoutMindmap::reLayoutMindMap(f.page);
    const QRectF before = t->rect();
    f.view.selectObject(t, false);
    f.view.replaceShape(unsigned(shape), false);
    QCOMPARE(ThemeStyle::topicShape(t), shape);
    const QRectF box = t->rect();
    // The outline is computed from the box and the shape number. The frame may fall short of it by
    // at most one unit on each side.
    const QRectF drawn = ConnectorGeometry::shapePath(box, shape, 6).boundingRect();
    QVERIFY2(box.adjusted(-1, -1, 1, 1).contains(drawn), "the frame holds the shape");

    JXSelectTool* tool = toolOf(f);
    const QPointF c = drawn.center();
    // Each point lies 3 units inside the middle of an edge. Circle, ellipse and diamond touch
    // their bounding box there, so the points are on the drawn shape, which points near the
    // corners would not be.
    const QPointF inside[] = {{c.x(), drawn.top() + 3}, {c.x(), drawn.bottom() - 3}, {drawn.left() + 3, c.y()},
                              {drawn.right() - 3, c.y()}};
    for (const QPointF& at : inside) {
        // The selection is cleared before each click, so an earlier hit cannot stand in for a
        // miss.
        f.view.selectObject(nullptr, false);
        tool->mousePress(at, 0);
        tool->mouseRelease(at, 0);
        QVERIFY2(f.view.selectedItems() == QVector<JXItem*>{t},
                 qPrintable(QStringLiteral("click at %1,%2").arg(at.x()).arg(at.y())));
    }
    QVERIFY(f.doc->actionManager()->undo(1));
    QCOMPARE(t->rect(), before);
    // The new shape is put back so that the miss above it is tested against the changed box.
    QVERIFY(f.doc->actionManager()->redo(1));
    QCOMPARE(t->rect(), box);

    f.view.selectObject(nullptr, false);
    const QPointF above(c.x(), drawn.top() - 4);
    tool->mousePress(above, 0);
    tool->mouseRelease(above, 0);
    QVERIFY(!f.view.selectedItems().contains(t));
}

// Drags a band from empty page around one main topic and its branch, and expects that branch alone
// to be selected.
void TestModelTool::rubberBandSelects()
{
    MapFixture f;
    const auto mains = f.build(4, 2);
    JXSelectTool* tool = toolOf(f);
    // m_branchRect takes in the topic with its subtopics. The band starts one unit outside the
    // enlarged rectangle, because a press on an object would start a drag instead.
    QRectF around = mains[0]->m_branchRect.adjusted(-5, -5, 5, 5);
    const QPointF start = around.topLeft() + QPointF(-1, -1);
    // start on empty page
    QVERIFY(!tool->getTopObjectAt(start, false));
    tool->mousePress(start, 0);
    tool->mouseMove(around.center(), 0);
    QVERIFY(tool->isToolOperating());
    tool->mouseMove(around.bottomRight(), 0);
    tool->mouseRelease(around.bottomRight(), 0);
    const QVector<JXItem*> sel = f.view.selectedItems();
    QCOMPARE(sel.size(), 3); // the main topic and its two sub-topics
    QVERIFY(sel.contains(mains[0]));
}

// Drags a subtopic onto another main topic and checks the drop information before the release,
// then the new parent, the single undo step and the way back.
void TestModelTool::dragReparentsWithOneUndoStep()
{
    MapFixture f;
    const auto mains = f.build(3, 2);
    JXSelectTool* tool = toolOf(f);
    JXMMShape* moving = mains[0]->subShapeAt(0);
    const int steps = f.doc->actionManager()->undoCount();
    const QPointF from = moving->rect().center();
    const QPointF onto = mains[2]->rect().center();
    tool->mousePress(from, 0);
    // A short first move turns the press into a drag. The second move then carries the topic to
    // its target.
    tool->mouseMove(from + QPointF(20, 10), 0);
    tool->mouseMove(onto, 0);
    QCOMPARE(tool->dropInfo().target, mains[2]);
    QVERIFY(!tool->dropInfo().indicator.isNull());
    tool->mouseRelease(onto, 0);
    QCOMPARE(moving->parentShape(), mains[2]);
    QCOMPARE(f.doc->actionManager()->undoCount(), steps + 1);
    // The map must be laid out again after the drop, or the topic would still lie on its new
    // parent.
    QVERIFY(!moving->rect().intersects(mains[2]->rect()));
    f.doc->actionManager()->undo(1);
    QCOMPARE(moving->parentShape(), mains[0]);
}

// Drops a main topic on its own subtopic, which would make it its own ancestor. The tool must flag
// the refusal during the drag, and on release leave the tree and the undo count alone and show a
// hint.
void TestModelTool::dragIntoOwnBranchRefused()
{
    MapFixture f;
    const auto mains = f.build(2, 2);
    JXSelectTool* tool = toolOf(f);
    const QPointF from = mains[0]->rect().center();
    const QPointF onto = mains[0]->subShapeAt(1)->rect().center();
    const int steps = f.doc->actionManager()->undoCount();
    tool->mousePress(from, 0);
    tool->mouseMove(from + QPointF(10, 10), 0);
    tool->mouseMove(onto, 0);
    QVERIFY(tool->dropInfo().refused);
    // Emptied just before the release, so that the hint found below belongs to the drop.
    f.view.clearLog();
    tool->mouseRelease(onto, 0);
    QCOMPARE(mains[0]->parentShape(), f.root);
    QCOMPARE(f.doc->actionManager()->undoCount(), steps);
    QVERIFY(f.view.calls.contains(QStringLiteral("hint:A topic cannot be moved into its own branch.")));
}

// In a map, a main topic dropped on the left half of the main idea goes to the
// left side, in one undo step; dropped on the right half it goes back.
void TestModelTool::dragOntoMainIdeaChoosesSide()
{
    MapFixture f;
    f.page->setLayoutCodeValue(11);
    const auto mains = f.build(4, 1);
    JXSelectTool* tool = toolOf(f);
    JXMMShape* moving = mains[0];
    // The topic must start on the right, or landing on the left would show nothing.
    QVERIFY(moving->rect().left() > f.root->rect().right());
    const int steps = f.doc->actionManager()->undoCount();
    const QPointF from = moving->rect().center();
    // A quarter of the width from the centre is the middle of the left half, still inside the main
    // idea.
    const QPointF onto = f.root->rect().center() - QPointF(f.root->rect().width() / 4, 0);
    tool->mousePress(from, 0);
    tool->mouseMove(from + QPointF(-20, 0), 0);
    tool->mouseMove(onto, 0);
    QCOMPARE(tool->dropInfo().target, f.root);
    QCOMPARE(tool->dropInfo().mapSide, -1);
    QVERIFY(tool->dropInfo().indicator.right() < f.root->rect().left());
    tool->mouseRelease(onto, 0);
    QCOMPARE(moving->parentShape(), f.root);
    QCOMPARE(moving->mapSide(), -1);
    QVERIFY(moving->rect().right() < f.root->rect().left());
    QCOMPARE(f.doc->actionManager()->undoCount(), steps + 1);
    f.doc->actionManager()->undo(1);
    // The topic had no chosen side before the drag, so undo must give 0 again and not 1 for the
    // right. The layout then places it on the right by itself.
    QCOMPARE(moving->mapSide(), 0);
    QVERIFY(moving->rect().left() > f.root->rect().right());

    // outside a map the side is left alone
    f.page->setLayoutCodeValue(6);
    JXLayoutMindmap::placeAllShapes(f.page);
    tool->mousePress(moving->rect().center(), 0);
    tool->mouseMove(moving->rect().center() + QPointF(-20, 0), 0);
    tool->mouseMove(onto, 0);
    QCOMPARE(tool->dropInfo().mapSide, 0);
    tool->mouseRelease(onto, 0);
    QCOMPARE(moving->mapSide(), 0);
}

void TestModelTool::dropMatchesPreview_data()
{
    QTest::addColumn<QString>("dragged");  // "main" or "main.sub" index
    QTest::addColumn<QString>("drop");     // "left"/"right" half of the main idea, "above k", "below k", "onto k.j"
    QTest::newRow("tall branch onto the left half") << "0" << "left";
    QTest::newRow("tall branch onto the right half") << "0" << "right";
    QTest::newRow("main topic above another") << "3" << "above 0";
    QTest::newRow("main topic below another") << "1" << "below 4";
    QTest::newRow("sub-topic below a main topic") << "2.0" << "below 5";
    QTest::newRow("main topic into another branch") << "0" << "onto 5.0";
}

// In a balanced map a drop lands where its indicator shows (the side of the
// main idea, or beside the main topic it points at) and every other main
// topic stays on its side; one undo step gives the old map back.
void TestModelTool::dropMatchesPreview()
{
    QFETCH(QString, dragged);
    QFETCH(QString, drop);
    MapFixture f;
    f.page->setLayoutCodeValue(11);
    const auto mains = f.build(6, 1);
    // Seven subtopics make this branch much taller than the others. Moving it upsets the balance
    // of the two sides, which is when other main topics could be made to switch.
    for (int k = 0; k < 6; ++k)
        mains[0]->addSubTopic(nullptr, false, false)->text()->setPlainText(QStringLiteral("More %1").arg(k));
    JXLayoutMindmap::placeAllShapes(f.page);
    const auto before = f.geometry();
    // Reads a path such as "2.0" as the first subtopic of the third main topic, and "3" as the
    // fourth main topic.
    auto topic = [&](const QString& path) {
        const QStringList p = path.split('.');
        JXMMShape* t = mains[p[0].toInt()];
        return p.size() > 1 ? t->subShapeAt(p[1].toInt()) : t;
    };
    // The side of each main topic is noted before the drop, to be compared with the side after it.
    QMap<JXMMShape*, int> shown;
    for (JXMMShape* m : mains)
        shown.insert(m, m->m_layoutSide);

    JXMMShape* moving = topic(dragged);
    const QRectF root = f.root->rect();
    const QStringList d = drop.split(' ');
    // Stays null when the drop is on the main idea. The checks below use this to tell the two
    // kinds of drop apart.
    JXMMShape* near = d.size() > 1 ? topic(d[1]) : nullptr;
    QPointF to;
    // The point decides what kind of drop it is. Above and below aim at the outer tenth of the
    // near topic, for a height of 40 at 4 units inside the edge, while onto aims at its centre.
    if (d[0] == QLatin1String("left"))
        to = root.center() - QPointF(root.width() / 4, 0);
    else if (d[0] == QLatin1String("right"))
        to = root.center() + QPointF(root.width() / 4, 0);
    else if (d[0] == QLatin1String("above"))
        to = QPointF(near->rect().center().x(), near->rect().top() + near->rect().height() * 0.1);
    else if (d[0] == QLatin1String("below"))
        to = QPointF(near->rect().center().x(), near->rect().bottom() - near->rect().height() * 0.1);
    else
        to = near->rect().center();

    JXSelectTool* tool = toolOf(f);
    const QPointF from = moving->rect().center();
    tool->mousePress(from, 0);
    tool->mouseMove(from + QPointF(10, 10), 0);
    tool->mouseMove(to, 0);
    // Copied before the release, since the drop information belongs to the drag in progress.
    const QRectF indicator = tool->dropInfo().indicator;
    const int previewSide = indicator.center().x() < root.center().x() ? -1 : 1;
    tool->mouseRelease(to, 0);

    for (JXMMShape* m : mains)
        if (m != moving && m->parentShape() == f.root)
            QCOMPARE(int(m->m_layoutSide), shown.value(m));
    // A topic that stays under the main idea is checked for side and order. Otherwise it must have
    // become a child of the topic it was dropped onto.
    if (moving->parentShape() == f.root) {
        QCOMPARE(int(moving->m_layoutSide), previewSide);
        QCOMPARE(moving->rect().center().x() < root.center().x() ? -1 : 1, previewSide);
        QVector<JXMMShape*> column;
        for (int k = 0; k < f.root->subShapeNum(); ++k)
            if (f.root->subShapeAt(k)->m_layoutSide == previewSide)
                column << f.root->subShapeAt(k);
        // Sorted by position on the page, because the order the user sees is compared here, not
        // the order of the ids.
        std::sort(column.begin(), column.end(),
                  [](JXMMShape* a, JXMMShape* b) { return a->rect().top() < b->rect().top(); });
        // next to the topic the indicator points at; onto the main idea: last on its side,
        // as the indicator under that side's topics shows
        if (near)
            QCOMPARE(column.indexOf(moving) - column.indexOf(near), d[0] == QLatin1String("above") ? -1 : 1);
        else
            QCOMPARE(column.indexOf(moving), column.size() - 1);
        for (JXMMShape* m : column)
            if (m != moving && !near)
                QVERIFY(indicator.top() > m->rect().bottom());
    } else {
        QCOMPARE(moving->parentShape(), near);
    }
    QVERIFY(f.doc->actionManager()->undo(1));
    // The whole geometry is compared, so a neighbour that undo leaves slightly shifted also fails
    // the test.
    QCOMPARE(f.geometry(), before);
}

void TestModelTool::dragToEmptySpaceMakesFloating()
{
    MapFixture f;
    const auto mains = f.build(2, 2);
    JXSelectTool* tool = toolOf(f);
    JXMMShape* moving = mains[1]->subShapeAt(0);
    const QPointF from = moving->rect().center();
    // 300 units left of the map and 400 below it, far enough away that no topic takes the drop.
    const QPointF to = f.root->m_branchRect.bottomLeft() + QPointF(-300, 400);
    tool->mousePress(from, 0);
    tool->mouseMove(from + QPointF(10, 0), 0);
    tool->mouseMove(to, 0);
    QVERIFY(!tool->dropInfo().target);
    tool->mouseRelease(to, 0);
    QCOMPARE(moving->parentId(), 0u);
    QCOMPARE(moving->type(), int(JXKind::FloatingTopic));
    // The topic was picked up at its centre, so its centre must land where the pointer was
    // released, give or take one unit.
    QVERIFY(QLineF(moving->rect().center(), to).length() < 1.0);
}

void TestModelTool::escapeCancelsDrag()
{
    MapFixture f;
    const auto mains = f.build(2, 1);
    JXSelectTool* tool = toolOf(f);
    const QPointF from = mains[0]->rect().center();
    tool->mousePress(from, 0);
    tool->mouseMove(from + QPointF(30, 30), 0);
    QVERIFY(tool->isDragging());
    // Ending the operation while the button is still down cancels the drag.
    tool->finishOperation(QPointF(), 0);
    QVERIFY(!tool->isToolOperating());
    // The release still arrives after the cancel. It must not complete the move from the new
    // position.
    tool->mouseRelease(from + QPointF(300, 300), 0);
    QCOMPARE(mains[0]->parentShape(), f.root);
}

// Draws a relationship with two separate clicks, not a drag. The tool has to remember the first
// topic between them and return to selection once the second is clicked.
void TestModelTool::relationshipByTwoClicks()
{
    MapFixture f;
    const auto mains = f.build(3, 0);
    f.view.setActiveTool(1);
    JXSelectTool* tool = f.view.selectTool();
    QCOMPARE(tool->mode(), int(JXTool::ModeRelationship));
    QCOMPARE(tool->cursorAt(QPointF(), 0), 17);
    tool->mousePress(mains[0]->rect().center(), 0);
    tool->mouseRelease(mains[0]->rect().center(), 0);
    // State 1 means that the start is chosen and the tool waits for the other end.
    QCOMPARE(tool->secondaryState(), 1);
    tool->mousePress(mains[2]->rect().center(), 0);
    tool->mouseRelease(mains[2]->rect().center(), 0);
    JXRelatConnector* rel = f.view.selection() ? f.view.selection()->objToRelatConnector() : nullptr;
    QVERIFY(rel);
    QCOMPARE(rel->fromId, mains[0]->id());
    QCOMPARE(rel->toId, mains[2]->id());
    QCOMPARE(tool->mode(), int(JXTool::ModeSelect));
    // The new connector must already have been given its geometry.
    QVERIFY(!rel->rect().isEmpty());
}

void TestModelTool::resizeHandleSetsWidth()
{
    MapFixture f;
    const auto mains = f.build(2, 0);
    // The text has to be long, so that a narrower topic needs more lines and grows in height.
    mains[0]->text()->setPlainText(QStringLiteral("A rather long topic text that can wrap"));
    mains[0]->calcLayout();
    JXLayoutMindmap::reLayoutMindMap(f.page);
    JXSelectTool* tool = toolOf(f);
    f.view.selectObject(mains[0], false);
    const QRectF r = mains[0]->rect();
    // The handle lies just outside the right edge. The cursor check confirms that the point hits
    // it before the drag starts.
    const QPointF handle(r.right() + 3.5, r.center().y());
    QCOMPARE(tool->cursorAt(handle, 0), 11);
    const int steps = f.doc->actionManager()->undoCount();
    tool->mousePress(handle, 0);
    tool->mouseMove(handle - QPointF(120, 0), 0);
    tool->mouseRelease(handle - QPointF(120, 0), 0);
    QVERIFY(mains[0]->text()->hasCustomWidth());
    QVERIFY(mains[0]->rect().width() < r.width());
    QVERIFY(mains[0]->rect().height() > r.height()); // wrapped
    QCOMPARE(f.doc->actionManager()->undoCount(), steps + 1);
}

// Holding the space key turns the drag into panning. The key is released last, and after that no
// operation may be left running.
void TestModelTool::spacePanScrolls()
{
    MapFixture f;
    f.build(2, 0);
    JXSelectTool* tool = toolOf(f);
    f.view.scrollToPt(QPointF(0, 0), false);
    tool->keyPress(Qt::Key_Space, 0);
    QCOMPARE(tool->cursorAt(QPointF(), 0), 2);
    f.view.clearLog();
    tool->mousePress(QPointF(100, 100), 0);
    tool->mouseMove(QPointF(60, 80), 0);
    QCOMPARE(f.view.events.last()[0], int(JXViewEvent::ScrollRequest));
    // The page follows the pointer, so the view moves the other way: from (100, 100) to (60, 80)
    // the scroll position goes from (0, 0) to (40, 20).
    QCOMPARE(f.view.scrollPreviewRate(), QPointF(40, 20));
    tool->mouseRelease(QPointF(60, 80), 0);
    tool->keyRelease(Qt::Key_Space, 0);
    QVERIFY(!tool->isToolOperating());
}

void TestModelTool::arrowKeysMoveSelection_data()
{
    QTest::addColumn<int>("from");   // main topic index, -1 = the main idea
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("to");
    QTest::newRow("down") << 0 << int(Qt::Key_Down) << 1;
    QTest::newRow("up") << 2 << int(Qt::Key_Up) << 1;
    // From the main idea the key goes to the middle one of the three main topics, which is index
    // 1.
    QTest::newRow("right of the main idea") << -1 << int(Qt::Key_Right) << 1;
    QTest::newRow("left to the main idea") << 1 << int(Qt::Key_Left) << -1;
}

void TestModelTool::arrowKeysMoveSelection()
{
    QFETCH(int, from);
    QFETCH(int, key);
    QFETCH(int, to);
    MapFixture f;
    f.page->setLayoutCodeValue(6); // every main topic on the right
    f.root->markLayoutDirty();
    const auto mains = f.build(3, 0);
    JXSelectTool* tool = toolOf(f);
    f.view.selectObject(from < 0 ? f.root : mains[from], false);
    f.view.clearLog();
    // The return value tells that the key found a topic to move to.
    QVERIFY(tool->switchShapeByArrowKey(key, false));
    QCOMPARE(f.view.activeMMShape(), to < 0 ? f.root : mains[to]);
    QVERIFY(f.view.codes().contains(JXViewEvent::SelectionChanged));
}

void TestModelTool::arrowKeysFollowTheBranches_data()
{
    // Topics by path: "" the main idea, "1" its second main topic, "1.0" that
    // one's first subtopic. First topics have long texts, their siblings
    // short ones, so a sibling's centre lies nearer than the parent's.
    QTest::addColumn<int>("layout");
    QTest::addColumn<QString>("from");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("to");
    // Layout codes: main topics all to the right, all to the left, or in rows beneath their
    // parent.
    const int right = 6, left = 7, orgChart = 2;
    QTest::newRow("right map: first subtopic, left to its parent") << right << "1.0" << int(Qt::Key_Left) << "1";
    QTest::newRow("right map: last subtopic, left to its parent") << right << "1.2" << int(Qt::Key_Left) << "1";
    QTest::newRow("right map: first main topic, left to the main idea") << right << "0" << int(Qt::Key_Left) << "";
    QTest::newRow("right map: right to the middle child") << right << "1" << int(Qt::Key_Right) << "1.1";
    QTest::newRow("right map: down to the next sibling") << right << "1.0" << int(Qt::Key_Down) << "1.1";
    QTest::newRow("right map: up to the previous sibling") << right << "1.2" << int(Qt::Key_Up) << "1.1";
    QTest::newRow("right map: main idea, right to the middle") << right << "" << int(Qt::Key_Right) << "1";
    QTest::newRow("left map: first subtopic, right to its parent") << left << "1.0" << int(Qt::Key_Right) << "1";
    QTest::newRow("left map: first main topic, right to the main idea") << left << "0" << int(Qt::Key_Right) << "";
    QTest::newRow("left map: left to the middle child") << left << "1" << int(Qt::Key_Left) << "1.1";
    QTest::newRow("org chart: up to the parent") << orgChart << "1.0" << int(Qt::Key_Up) << "1";
    QTest::newRow("org chart: first main topic, up to the main idea") << orgChart << "0" << int(Qt::Key_Up) << "";
    QTest::newRow("org chart: right to the next sibling") << orgChart << "0" << int(Qt::Key_Right) << "1";
    QTest::newRow("org chart: left to the previous sibling") << orgChart << "2" << int(Qt::Key_Left) << "1";
    QTest::newRow("org chart: down to the middle child") << orgChart << "1" << int(Qt::Key_Down) << "1.1";
}

// Lays out the map with uneven text lengths, selects one topic by its path and checks which topic
// a single arrow key makes active.
void TestModelTool::arrowKeysFollowTheBranches()
{
    QFETCH(int, layout);
    QFETCH(QString, from);
    QFETCH(int, key);
    QFETCH(QString, to);
    MapFixture f;
    f.page->setLayoutCodeValue(layout);
    f.root->markLayoutDirty();
    const auto mains = f.build(3, 3);
    for (JXMMShape* m : mains) {
        m->subShapeAt(0)->text()->setPlainText(QStringLiteral("A first subtopic with a long text"));
        // A changed text does not show in the layout by itself here. The topics are marked first,
        // and one layout pass then places them all.
        m->subShapeAt(0)->markLayoutDirty();
    }
    mains[0]->text()->setPlainText(QStringLiteral("The first main topic with a long text"));
    mains[0]->markLayoutDirty();
    JXLayoutMindmap::reLayoutMindMap(f.page);
    auto topicAt = [&](const QString& path) {
        JXMMShape* t = f.root;
        // Without SkipEmptyParts the empty path would give one empty step, which reads as 0 and
        // leads to the first main topic. With it there are no steps, and the main idea is
        // returned.
        for (const QString& step : path.split(QLatin1Char('.'), Qt::SkipEmptyParts))
            t = t->subShapeAt(step.toInt());
        return t;
    };
    JXSelectTool* tool = toolOf(f);
    f.view.selectObject(topicAt(from), false);
    QVERIFY(tool->switchShapeByArrowKey(key, false));
    // The texts are compared first, because a failure then names the two topics while the pointers
    // below would only show addresses.
    QCOMPARE(f.view.activeMMShape()->text()->plainText(), topicAt(to)->text()->plainText());
    QCOMPARE(f.view.activeMMShape(), topicAt(to));
}

// Follows one topic through four keys. The order A B C becomes B A C with Down and B C A with End,
// then Right puts A under C and Left brings it back out.
void TestModelTool::reorderByKeys()
{
    MapFixture f;
    const auto mains = f.build(3, 0);
    JXSelectTool* tool = toolOf(f);
    f.view.selectObject(mains[0], false);
    QVERIFY(tool->keyChangeTopicOrderInSuper(Qt::Key_Down));
    QCOMPARE(f.root->subIds().indexOf(mains[0]->id()), 1);
    QVERIFY(tool->keyChangeTopicOrderInSuper(Qt::Key_End));
    QCOMPARE(f.root->subIds().indexOf(mains[0]->id()), 2);
    QVERIFY(tool->keyChangeTopicOrderInSuper(Qt::Key_Right)); // demote under the previous sibling
    QCOMPARE(mains[0]->parentShape(), mains[2]);
    QVERIFY(tool->keyChangeTopicOrderInSuper(Qt::Key_Left));  // promote back
    QCOMPARE(mains[0]->parentShape(), f.root);
    // The kind must follow the level, so the promoted topic is a main topic again and not a
    // subtopic.
    QCOMPARE(mains[0]->type(), int(JXKind::MainTopic));
}

void TestModelTool::wheelZoomKeepsPoint()
{
    MapFixture f;
    f.build(2, 0);
    JXSelectTool* tool = toolOf(f);
    f.view.scrollToPt(QPointF(0, 0), false);
    const QPointF pointer(200, 100);
    // One wheel step of 120 multiplies the zoom by 1.15.
    tool->wheelZoom(pointer, 120); // +15 %
    QCOMPARE(qRound(f.page->zoomFactor() * 100), 115);
    // the pointer's page point stays at the same offset from the centre on screen
    const QPointF c = f.view.scrollPreviewRate();
    // With the centre at 0 and a zoom of 1, the pointer was 200 from the centre on screen. Now
    // (200 - c.x) * 1.15 must still be 200, which puts the centre near 26.1.
    QVERIFY(std::abs((pointer - c).x() * 1.15 - 200) < 0.01);
    f.page->setZoomFactor(0.95);
    // One step from 95 % would reach about 109 %. A step that crosses 100 % stops there.
    tool->wheelZoom(pointer, 120);
    QCOMPARE(qRound(f.page->zoomFactor() * 100), 100); // stops at 100 %
    f.page->setZoomFactor(4.0);
    tool->wheelZoom(pointer, 120);
    // 400 % is the upper end, so a further step changes nothing.
    QCOMPARE(qRound(f.page->zoomFactor() * 100), 400);
}

void TestModelTool::toolModesAndCursors_data()
{
    // The tool type passed in and the mode the tool reports are numbered differently: type 1 gives
    // mode 2, type 2 gives 7 and type 4 gives 3.
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("cursor");
    QTest::newRow("select") << 0 << 0 << 1;
    QTest::newRow("relationship") << 1 << 2 << 17;
    QTest::newRow("floating") << 2 << 7 << 18;
    QTest::newRow("format painter") << 4 << 3 << 16;
}

void TestModelTool::toolModesAndCursors()
{
    QFETCH(int, type);
    QFETCH(int, mode);
    QFETCH(int, cursor);
    MapFixture f;
    f.build(1, 0);
    f.view.setActiveTool(type);
    QCOMPARE(f.view.selectTool()->mode(), mode);
    // The point is far from the map, so the cursor is that of the tool and not of a topic beneath
    // it.
    QCOMPARE(f.view.selectTool()->cursorAt(QPointF(5000, 5000), 0), cursor);
    if (type == 2) {
        // a click on empty page adds a floating topic there and returns to selection
        const int before = f.page->getMMShapeAll(false).size();
        f.view.selectTool()->mousePress(QPointF(0, 900), 0);
        f.view.selectTool()->mouseRelease(QPointF(0, 900), 0);
        // The tool adds exactly one topic and then falls back to selecting, so a second click
        // would not add another.
        QCOMPARE(f.page->getMMShapeAll(false).size(), before + 1);
        QCOMPARE(f.view.selectTool()->mode(), 0);
    }
}

QTEST_MAIN(TestModelTool)
#include "test_model_tool.moc"
