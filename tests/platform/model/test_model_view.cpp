// The view interface: commands, the call-backs and events they raise, undo
// of each command, previews, find and replace, and a canvas demo on a
// 30,000-topic map.
#include <QtTest>

#include "ActionManager.h"
#include "JXBoundary.h"
#include "JXImage.h"
#include "JXMultiSel.h"
#include "JXRelatConnector.h"
#include "ClipbdManager.h"
#include "JXSelectTool.h"
#include "MapPainter.h"
#include "PageEngine.h"
#include "TextFindResult.h"
#include "model_view_fixture.h"

#include <QPainter>
#include <QWidget>
#include <functional>

namespace {

using Command = std::function<void(MapFixture&, const QVector<JXMMShape*>&)>;

// One command with the events it must raise. The same rows drive commandEvents and
// undoRestoresGeometry, so a row added to commandRows() is checked for its events, for making
// exactly one undo step, and for undo and redo of the geometry.
struct CommandRow {
    const char* name;
    Command run;
    QList<int> events;   // expected event codes in order (scene size and mini toolbar ignored)
};

// Plain text on the view's clipboard, pasted onto target (null: nothing selected).
void pasteText(MapFixture& f, JXMMShape* target, const char* text)
{
    auto* data = new QMimeData;
    data->setText(QString::fromUtf8(text));
    f.view.setClipboardData(data);
    f.view.selectObject(target, false);
    f.view.pasteShape();
}

QList<CommandRow> commandRows()
{
    using namespace JXViewEvent;
    // m holds the main topics of build(4, 2), so a row may use m[0] to m[3], each with two
    // subtopics. Selecting with false as the last argument raises no event of its own here;
    // otherwise these lists would begin with SelectionChanged. The two move rows differ only in
    // whether the moved topic is selected, and only the selected one ends with SelectionChanged.
    return {
        {"insert subtopic", [](MapFixture& f, auto& m) { f.view.selectObject(m[0], false); f.view.insertSubTopic(); },
         {ObjectsAdded, UndoStateChanged, SelectionChanged}},
        {"insert topic after", [](MapFixture& f, auto& m) { f.view.selectObject(m[1], false); f.view.insertTopic(0); },
         {ObjectsAdded, UndoStateChanged, SelectionChanged}},
        {"insert topic before", [](MapFixture& f, auto& m) { f.view.selectObject(m[1], false); f.view.insertTopic(1); },
         {ObjectsAdded, UndoStateChanged, SelectionChanged}},
        {"insert parent topic", [](MapFixture& f, auto& m) { f.view.selectObject(m[2], false); f.view.insertParentTopic(); },
         {ObjectsAdded, UndoStateChanged, SelectionChanged}},
        {"insert floating topic", [](MapFixture& f, auto&) { f.view.insertFloatingAlone(); }, {ObjectsAdded, UndoStateChanged, SelectionChanged}},
        {"insert callout", [](MapFixture& f, auto& m) { f.view.selectObject(m[0], false); f.view.insertCallout(); },
         {ObjectsAdded, UndoStateChanged, SelectionChanged}},
        {"insert boundary", [](MapFixture& f, auto& m) { f.view.selectItems({m[0], m[1]}, false); f.view.insertBoundary(false); },
         {ObjectsAdded, UndoStateChanged, SelectionChanged}},
        {"insert summary", [](MapFixture& f, auto& m) { f.view.selectItems({m[0], m[1]}, false); f.view.insertBoundary(true); },
         {ObjectsAdded, UndoStateChanged, SelectionChanged}},
        {"relationship", [](MapFixture& f, auto& m) { f.view.selectItems({m[0], m[2]}, false); f.view.insertRelationship(false); },
         {ObjectsAdded, UndoStateChanged, SelectionChanged}},
        {"delete", [](MapFixture& f, auto& m) { f.view.selectObject(m[1], false); f.view.deleteShape(); }, {ObjectsRemoved, UndoStateChanged, SelectionChanged}},
        {"delete topic only", [](MapFixture& f, auto& m) { f.view.selectObject(m[1], false); f.view.deleteTopicOnly(); },
         {ObjectsRemoved, UndoStateChanged, SelectionChanged}},
        {"move to another parent", [](MapFixture& f, auto& m) { f.view.moveTopics({m[0]}, m[2], -1, QPointF(), 5); },
         {ContentChanged, UndoStateChanged}},
        {"move the selected topic", [](MapFixture& f, auto& m) { f.view.selectObject(m[0], false); f.view.moveTopics({m[0]}, m[2], -1, QPointF(), 5); },
         {ContentChanged, UndoStateChanged, SelectionChanged}},
        {"fill colour", [](MapFixture& f, auto& m) { f.view.selectObject(m[0], false); f.view.setFillColor(JXColor(QColor(Qt::red)), false); },
         {FormatChanged, UndoStateChanged, ShapeColorApplied}},
        {"shape", [](MapFixture& f, auto& m) { f.view.selectObject(m[0], false); f.view.replaceShape(6, false); },
         {FormatChanged, UndoStateChanged}},
        {"collapse", [](MapFixture& f, auto& m) { f.view.toggleCollapse(m[0]); }, {ContentChanged, UndoStateChanged}},
        {"show level 1", [](MapFixture& f, auto&) { f.view.expandLevelChanged(0); }, {ContentChanged, UndoStateChanged}},
        {"numbering", [](MapFixture& f, auto&) { f.view.setMapNumbering(1, 2, QString()); }, {ContentChanged, UndoStateChanged}},
        {"layout", [](MapFixture& f, auto&) { f.view.setMapLayout(2, QString()); }, {ContentChanged, UndoStateChanged}},
        {"connector style", [](MapFixture& f, auto&) { f.view.setMapConnectorStyle(2, false, QString()); }, {ContentChanged, UndoStateChanged}},
        {"theme", [](MapFixture& f, auto&) { f.view.changeTheme(43, false, false); }, {ThemeApplied, UndoStateChanged}},
        {"paste an outline onto a topic", [](MapFixture& f, auto& m) { pasteText(f, m[0], "P1\n\tQ1\n\t\tR1\n\tQ2"); },
         {ObjectsAdded, UndoStateChanged, SelectionChanged}},
        {"paste an outline as floating topics", [](MapFixture& f, auto&) { pasteText(f, nullptr, "P1\n\tQ1\n\tQ2"); },
         {ObjectsAdded, UndoStateChanged, SelectionChanged}},
        {"paste a copied branch", [](MapFixture& f, auto& m) {
             // Copying must raise no event and make no undo step, since the expected list and the
             // step count cover the paste alone.
             f.view.selectObject(m[0], false);
             f.view.copyShape();
             f.view.selectObject(m[1], false);
             f.view.pasteShape(); },
         {ObjectsAdded, UndoStateChanged, SelectionChanged}},
        {"page colour", [](MapFixture& f, auto&) { f.view.setPageFillColor(JXColor(QColor("#fafae0")), false); },
         {PageFormatChanged, UndoStateChanged, PageStyleApplied}},
    };
}

// Also drops ModifiedChanged and ScrollRequest. Order and repeats of the remaining codes are kept,
// so a command that raises an expected event twice fails the comparison.
QList<int> significant(const QList<int>& codes)
{
    QList<int> out;
    for (int c : codes)
        if (c != JXViewEvent::SceneSizeChanged && c != JXViewEvent::MiniToolbarRefresh
            && c != JXViewEvent::ModifiedChanged && c != JXViewEvent::ScrollRequest)
            out << c;
    return out;
}

} // namespace

class DemoCanvas;

// A slot ending in _data fills the table for the slot of the same name, which Qt Test then runs
// once per row. Each test builds its own view and map; the list JXView::s_documents is static and
// shared between views.
class TestModelView : public QObject
{
    Q_OBJECT
private slots:
    void commandEvents_data();
    void commandEvents();
    void undoRestoresGeometry_data();
    void undoRestoresGeometry();
    void firstChangeMarksModified();
    void insertSelectsAndLaysOut();
    void previewLeavesNoUndo();
    void noChangeRaisesNothing();
    void refusedDeleteChangesNothing();
    void hoverGoesWithTheDeletedTopic_data();
    void hoverGoesWithTheDeletedTopic();
    void selectByKindCodes_data();
    void selectByKindCodes();
    void multiSelectionMembers_data();
    void multiSelectionMembers();
    void findAndReplaceCodes();
    void zoomAndCoordinates();
    void demoCanvasScrollsLargeMap();
    void insertPictureOnTopicOrFree();
    void pictureBehindText_data();
    void pictureBehindText();
    void documentsLeaveWithTheirView();
    void copiedBranchKeepsSummary_data();
    void copiedBranchKeepsSummary();
};

void TestModelView::commandEvents_data()
{
    // The table holds just the index, because QFETCH needs a type known to Qt's meta-type system
    // and CommandRow is not registered with it. The test builds the list again and picks the row
    // by that index, so commandRows() must return the same order on each call.
    QTest::addColumn<int>("row");
    const auto rows = commandRows();
    for (int i = 0; i < rows.size(); ++i)
        QTest::newRow(rows[i].name) << i;
}

void TestModelView::commandEvents()
{
    QFETCH(int, row);
    const CommandRow r = commandRows()[row];
    MapFixture f;
    const auto mains = f.build(4, 2);
    // The document is marked modified and the log emptied only after building, so what is compared
    // below comes from the command alone.
    f.doc->setModified(true);
    f.view.clearLog();
    const int before = f.doc->actionManager()->undoCount();
    r.run(f, mains);
    QCOMPARE(significant(f.view.codes()), r.events);
    // However many objects a command touches, it has to end up as a single undo step.
    QCOMPARE(f.doc->actionManager()->undoCount(), before + 1);
    // the repaint request comes last
    QVERIFY(!f.view.calls.isEmpty());
    QVERIFY(f.view.calls.last().startsWith(QLatin1String("repaint")));
}

void TestModelView::undoRestoresGeometry_data()
{
    // Uses the same rows as commandEvents, so the two tests cannot drift apart.
    commandEvents_data();
}

void TestModelView::undoRestoresGeometry()
{
    QFETCH(int, row);
    const CommandRow r = commandRows()[row];
    MapFixture f;
    const auto mains = f.build(4, 2);
    // Rectangles are keyed by topic id, which lets a topic be matched across undo and redo even if
    // its object were created again.
    const QMap<uint, QRectF> before = f.geometry();
    r.run(f, mains);
    const QMap<uint, QRectF> after = f.geometry();
    QVERIFY(f.doc->actionManager()->canUndo());
    f.doc->actionManager()->undo(1);
    // The layout is run by hand before comparing, so that the positions come from a finished
    // layout and not from a state halfway through an update.
    JXLayoutMindmap::reLayoutMindMap(f.page);
    // This block only prints which topics moved or are surplus, since a failed QCOMPARE of two
    // maps does not show their contents. The verdict comes from the comparison after it.
    if (f.geometry() != before) {
        const auto g = f.geometry();
        for (auto it = before.begin(); it != before.end(); ++it)
            if (g.value(it.key()) != it.value())
                qDebug() << "id" << it.key() << f.page->getMMShapeByID(it.key())->text()->plainText() << it.value() << g.value(it.key());
        for (auto it = g.begin(); it != g.end(); ++it)
            if (!before.contains(it.key()))
                qDebug() << "extra" << it.key();
    }
    // Whole maps are compared, so a topic that is missing or left over fails just as one in the
    // wrong place does.
    QCOMPARE(f.geometry(), before);
    f.doc->actionManager()->redo(1);
    JXLayoutMindmap::reLayoutMindMap(f.page);
    if (f.geometry() != after) {
        const auto g = f.geometry();
        for (auto it = after.begin(); it != after.end(); ++it)
            if (g.value(it.key()) != it.value())
                qDebug() << "redo id" << it.key() << f.page->getMMShapeByID(it.key())->text()->plainText() << it.value() << g.value(it.key());
    }
    // Redo has to give the same ids as the first run as well as the same rectangles, because the
    // ids are the keys.
    QCOMPARE(f.geometry(), after);
}

void TestModelView::firstChangeMarksModified()
{
    MapFixture f;
    f.build(2, 0);
    // The flag is cleared explicitly, so that the insertion below is the first change whatever
    // build() left behind.
    f.doc->setModified(false);
    f.view.clearLog();
    f.view.selectObject(f.root, false);
    f.view.insertSubTopic();
    // undo push first: auto-save armed and 8 raised before the content event
    const int arm = f.view.calls.indexOf(QStringLiteral("armAutoSave"));
    const int modified = f.view.calls.indexOf(QStringLiteral("e8"));
    const int added = f.view.calls.indexOf(QStringLiteral("e2"));
    // indexOf() gives -1 for an entry that is not there. Requiring arm to be at least 0 and each
    // later index to be larger therefore proves both that all three entries exist and that they
    // come in this order.
    QVERIFY(arm >= 0 && modified > arm && added > modified);
    f.view.clearLog();
    f.view.insertSubTopic();
    QVERIFY(!f.view.codes().contains(JXViewEvent::ModifiedChanged)); // already modified
}

void TestModelView::insertSelectsAndLaysOut()
{
    MapFixture f;
    const auto mains = f.build(3, 0);
    f.view.selectObject(mains[1], false);
    JXMMShape* t = f.view.insertSubTopic();
    QVERIFY(t);
    // The cast to the base class gives both sides the same type, which the QCOMPARE template
    // needs.
    QCOMPARE(f.view.selection(), static_cast<JXOpeObject*>(t));
    QCOMPARE(t->parentShape(), mains[1]);
    // placed beside its parent, not on top of anything
    QVERIFY(!t->size().isEmpty());
    QVERIFY(!t->rect().intersects(mains[1]->rect()));
    // The new topic is checked against the other topics too, so making room for it has to work
    // across branches and not just next to its parent.
    for (JXMMShape* o : f.page->getMMShapeAll(false))
        if (o != t)
            QVERIFY2(!o->rect().intersects(t->rect()), qPrintable(o->text()->plainText()));
}

void TestModelView::previewLeavesNoUndo()
{
    MapFixture f;
    const auto mains = f.build(3, 1);
    f.view.selectObject(mains[0], false);
    // A preview changes both the format and the bits that mark it as customised, so both are saved
    // to check that leaving restores them.
    const JXShapeFormat fmt = mains[0]->shapeFormat();
    const quint32 bits = mains[0]->customFormatBits();
    const int steps = f.doc->actionManager()->undoCount();
    f.view.clearLog();
    f.view.setFillColor(JXColor(QColor(Qt::green)), true);
    QVERIFY(mains[0]->customFormatBits() & JXShape::CustomFill);
    // A second preview on top of the first. Leaving must go back to the format from before the
    // green one, so the saved state may not be overwritten while a preview is already showing.
    f.view.setFillColor(JXColor(QColor(Qt::blue)), true);
    f.view.hoverLeave(128, false);
    QVERIFY(mains[0]->shapeFormat() == fmt);
    QCOMPARE(mains[0]->customFormatBits(), bits);
    QCOMPARE(f.doc->actionManager()->undoCount(), steps);
    // previews repaint only
    for (int c : f.view.codes())
        QVERIFY2(c == JXViewEvent::MiniToolbarRefresh || c == JXViewEvent::SceneSizeChanged, qPrintable(QString::number(c)));
    // page previews too
    const uint theme = f.page->themeId();
    f.view.changeTheme(45, true, true);
    QCOMPARE(f.page->themeId(), 45u);
    // The page has its own way out of a preview, separate from the hoverLeave() used for shapes
    // above.
    f.view.hoverLeavePage();
    QCOMPARE(f.page->themeId(), theme);
    QCOMPARE(f.doc->actionManager()->undoCount(), steps);
    // hover then commit gives one step
    f.view.setFillColor(JXColor(QColor(Qt::green)), true);
    // The preview already shows this green, so a check for changes against the displayed colour
    // would find none. The commit has to be measured against the state before the preview to
    // produce its step.
    f.view.setFillColor(JXColor(QColor(Qt::green)), false);
    QCOMPARE(f.doc->actionManager()->undoCount(), steps + 1);
}

void TestModelView::noChangeRaisesNothing()
{
    MapFixture f;
    f.build(2, 0);
    const int steps = f.doc->actionManager()->undoCount();
    f.view.clearLog();
    // None of these may count as a change on a fresh map: there is no page background and no
    // watermark to remove, and a spacing of 30 has to match what the map already uses. Each call
    // must therefore return without an undo step or an event.
    f.view.removePageBkgnd();
    f.view.removeWatermark();
    f.view.setMapSpacing(30, true, QString());
    QCOMPARE(f.doc->actionManager()->undoCount(), steps);
    QVERIFY(f.view.events.isEmpty());
}

void TestModelView::refusedDeleteChangesNothing()
{
    MapFixture f;
    const auto mains = f.build(3, 2);
    const int count = f.page->getMMShapeAll(false).size();
    // Makes the fixture's view answer the delete confirmation with a refusal.
    f.view.allowDelete = false;
    f.view.selectObject(mains[0], false);
    f.view.clearLog();
    f.view.deleteShape();
    // The whole log is compared, so after the refusal not even a repaint may be requested.
    QCOMPARE(f.view.calls, QStringList{QStringLiteral("confirmDelete")});
    QCOMPARE(f.page->getMMShapeAll(false).size(), count);
    // the main idea alone cannot be cut
    f.view.selectObject(f.root, false);
    QVERIFY(!f.view.cutShape());
}

void TestModelView::hoverGoesWithTheDeletedTopic_data()
{
    QTest::addColumn<int>("hovered");   // index into the main topics
    QTest::addColumn<bool>("kept");
    QTest::newRow("the deleted topic") << 0 << false;
    // A negative index stands for the first subtopic of main topic 0, which is deleted along with
    // its parent.
    QTest::newRow("a child of it") << -1 << false;
    QTest::newRow("another topic") << 1 << true;
}

void TestModelView::hoverGoesWithTheDeletedTopic()
{
    QFETCH(int, hovered);
    QFETCH(bool, kept);
    MapFixture f;
    const auto mains = f.build(2, 1);
    JXOpeObject* under = hovered >= 0 ? static_cast<JXOpeObject*>(mains[hovered])
                                      : f.page->getMMShapeByID(mains[0]->subIds().value(0));
    QVERIFY(under);
    // The hovered object is set directly on the tool, so the test needs no mouse events.
    f.view.selectTool()->setHoveredObject(under);
    f.view.selectObject(mains[0], false);
    f.view.deleteShape();
    QVERIFY(!f.page->isInPage(mains[0]));
    // The tool holds a pointer to the hovered object, so it must let go of anything in the deleted
    // branch and not just of the selected topic. A topic outside the branch stays hovered.
    QCOMPARE(f.view.selectTool()->hoveredObject(), kept ? under : nullptr);
}

void TestModelView::selectByKindCodes_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("expected");
    // build(3, 2) gives 1 root, 3 main topics and 6 subtopics, and the test adds 1 floating topic:
    // 11 in all. The selected topic is main topic 1.
    QTest::newRow("all topics") << 6 << 1 + 3 + 6 + 1;
    // The selected topic counts as one of its own peers, so all 3 main topics are expected.
    QTest::newRow("peers") << 1 << 3;
    QTest::newRow("next level") << 5 << 2;
    QTest::newRow("all parents") << 3 << 1;
    // The branch is the selected main topic with its 2 subtopics; the next-level row above leaves
    // the topic itself out and gets 2.
    QTest::newRow("current branch") << 4 << 3;
    QTest::newRow("floating topics") << 11 << 1;
    // Everything except the one selected topic: 11 - 1 = 10.
    QTest::newRow("invert") << 13 << 1 + 3 + 6 + 1 - 1;
}

void TestModelView::selectByKindCodes()
{
    QFETCH(int, code);
    QFETCH(int, expected);
    MapFixture f;
    const auto mains = f.build(3, 2);
    f.view.insertFloatingAlone();
    // Must come after the floating topic is inserted, because an insertion moves the selection to
    // the new object.
    f.view.selectObject(mains[1], false);
    f.view.clearLog();
    f.view.selectAllShapes(code);
    QCOMPARE(f.view.selectedItems().size(), expected);
    QCOMPARE(f.view.codes(), QList<int>{JXViewEvent::SelectionChanged});
}

// A selection of several topics holds each once, in the order given; its
// top topics are those without a selected ancestor; the repaint it asks for
// covers the topics that lost the selection and those that got it.
void TestModelView::multiSelectionMembers_data()
{
    // topics by name: r (the root), m0..m2 (main topics), s00, s01, s10, ... (their subtopics)
    QTest::addColumn<QStringList>("select");
    QTest::addColumn<QStringList>("held");
    QTest::addColumn<QStringList>("tops");
    // m0 stays at its first place and its repeat is dropped. s00 and s01 are held as well but are
    // not top topics, because their parent m0 is selected.
    QTest::newRow("a topic given twice") << QStringList{"m0", "s00", "m0", "s01"} << QStringList{"m0", "s00", "s01"}
                                         << QStringList{"m0"};
    // s01 comes before s00 on purpose: the selection keeps the order given, not the order in the
    // map.
    QTest::newRow("siblings and cousins") << QStringList{"s01", "s00", "s10"} << QStringList{"s01", "s00", "s10"}
                                          << QStringList{"s01", "s00", "s10"};
    // The parent of s20 is m2, which is not selected, while the root above it is. Looking only at
    // the direct parent would wrongly report s20 as a top topic.
    QTest::newRow("an ancestor two levels up") << QStringList{"s20", "r", "m1"} << QStringList{"s20", "r", "m1"}
                                               << QStringList{"r"};
}

void TestModelView::multiSelectionMembers()
{
    QFETCH(QStringList, select);
    QFETCH(QStringList, held);
    QFETCH(QStringList, tops);
    MapFixture f;
    const auto mains = f.build(3, 2);
    const auto topic = [&](const QString& name) -> JXMMShape* {
        if (name == QLatin1String("r"))
            return f.root;
        // The first digit picks the main topic and the second its subtopic, so m1 is mains[1] and
        // s10 is mains[1]->subShapeAt(0).
        JXMMShape* m = mains[name.at(1).digitValue()];
        return name.startsWith(QLatin1Char('m')) ? m : m->subShapeAt(name.at(2).digitValue());
    };
    // Turns topics back into names so that failures are readable. The ten names cover the whole
    // map of build(3, 2), 1 + 3 + 6 topics, so nothing drops out of the list unnoticed.
    const auto names = [&](const QVector<JXMMShape*>& list) {
        QStringList out;
        for (JXMMShape* t : list)
            for (const QString& n : {"r", "m0", "m1", "m2", "s00", "s01", "s10", "s11", "s20", "s21"})
                if (topic(n) == t)
                    out << n;
        return out;
    };
    // This is s21, which no row selects, so it is always the topic that loses the selection.
    JXMMShape* before = mains[2]->subShapeAt(1);
    f.view.selectObject(before, false);
    // Selecting s21 may itself have marked an area for repainting; clearing it leaves only what
    // selectItems() asks for.
    f.view.clearDirty();
    QVector<JXItem*> items;
    for (const QString& n : select)
        items << topic(n);
    f.view.selectItems(items, true);
    JXMultiSel* multi = f.view.selection() ? f.view.selection()->objToMultiSel() : nullptr;
    QVERIFY(multi);
    QCOMPARE(names(multi->allMMShapes()), held);
    QCOMPARE(names(multi->topMMShapes()), tops);
    for (const QString& n : select)
        QVERIFY(multi->contains(topic(n)));
    QVERIFY(!multi->contains(before));
    QVector<JXItem*> marked = items;
    marked << before;
    for (JXItem* it : qAsConst(marked))
        QVERIFY2(f.view.m_extraDirtyRect.contains(it->rect()), "a topic's selection mark is not repainted");

    // Taken out, then given again: it comes back last.
    JXMMShape* first = topic(held.first());
    multi->removeSubObj(first);
    QVERIFY(!multi->contains(first));
    QCOMPARE(names(multi->allMMShapes()), held.mid(1));
    // For s01, s00, s10 the list is s00, s10 after the removal and s00, s10, s01 after this call.
    multi->addSubObj(first);
    QCOMPARE(names(multi->allMMShapes()), held.mid(1) << held.first());
}

void TestModelView::findAndReplaceCodes()
{
    MapFixture f;
    const auto mains = f.build(3, 2);
    TextFindResult none;
    QCOMPARE(f.view.findTextStr(QStringLiteral("nowhere"), 0, true, none), 0);
    // A result of 1 means a match was found. With true the search starts afresh, with false it
    // goes on from the last match. Two topics contain this text, Sub 1.0 and Sub 1.1, so the third
    // search has to start over at the top and reports 2.
    QCOMPARE(f.view.findTextStr(QStringLiteral("Sub 1."), 0, true, none), 1);
    QCOMPARE(f.view.activeMMShape()->text()->plainText(), QStringLiteral("Sub 1.0"));
    QCOMPARE(f.view.findTextStr(QStringLiteral("Sub 1."), 0, false, none), 1);
    QCOMPARE(f.view.findTextStr(QStringLiteral("Sub 1."), 0, false, none), 2); // wrapped
    // matches only inside a collapsed branch
    f.view.toggleCollapse(mains[2]);
    QCOMPARE(f.view.findTextStr(QStringLiteral("Sub 2."), 0, true, none), 3);
    // including hidden topics finds and reveals them (its own undo step)
    QCOMPARE(f.view.findTextStr(QStringLiteral("Sub 2."), 16, true, none), 1);
    QVERIFY(!mains[2]->isCollapsed());
    // replace all: one step for the page
    const int steps = f.doc->actionManager()->undoCount();
    // 5 is a result code, not a count: all six subtopics contain the text. The search above has
    // expanded branch 2 again, so no topic is hidden from a replacement with flags 0.
    QCOMPARE(f.view.replaceTextStr(QStringLiteral("Sub"), QStringLiteral("Item"), 0, true), 5);
    QCOMPARE(f.doc->actionManager()->undoCount(), steps + 1);
    // Nothing is left to replace, so the result is 0 and no undo step may be made; the two undo
    // calls at the end rely on that.
    QCOMPARE(f.view.replaceTextStr(QStringLiteral("Sub"), QStringLiteral("Item"), 0, true), 0);
    QVERIFY(f.view.codes().contains(JXViewEvent::TextReplaced));
    // one at a time
    QCOMPARE(f.view.replaceTextStr(QStringLiteral("Item 0."), QStringLiteral("Part 0."), 0, false), 6);
    f.doc->actionManager()->undo(1);
    // The first undo takes back the single replacement, Part 0. to Item 0., and this one the
    // replacement of the whole page, Item to Sub.
    f.doc->actionManager()->undo(1);
    QCOMPARE(mains[0]->subShapeAt(0)->text()->plainText(), QStringLiteral("Sub 0.0"));
}

void TestModelView::zoomAndCoordinates()
{
    MapFixture f;
    f.build(4, 2);
    f.view.clearLog();
    f.view.zoom(2.0, false);
    QCOMPARE(f.page->zoomFactor(), 2.0);
    QVERIFY(f.view.codes().contains(JXViewEvent::ViewReset));
    QVERIFY(f.view.calls.contains(QStringLiteral("repaintView")));
    const QPointF p(37.5, -12.25);
    // The round trip runs at zoom 2, so the two conversions have to undo each other's scaling as
    // well as the offset. The tolerance allows for floating-point rounding.
    const QPointF back = f.view.sceneToPage(f.view.pageToScene(p));
    QVERIFY(std::abs(back.x() - p.x()) < 1e-9 && std::abs(back.y() - p.y()) < 1e-9);
    f.view.zoom(50, false);
    // The requested factor of 50 is limited to the maximum of 10.
    QCOMPARE(f.page->zoomFactor(), 10.0);
    f.view.clearLog();
    f.view.scrollToPt(QPointF(100, 50), true);
    QCOMPARE(f.view.events.last()[0], int(JXViewEvent::ScrollRequest));
    // The values after the code carry the event's arguments; the first one here is the x
    // coordinate scrolled to.
    QCOMPARE(f.view.events.last()[1], 100);
    // Returns the point last scrolled to, in page coordinates. DemoCanvas relies on this and
    // treats it as the centre of its viewport.
    QCOMPARE(f.view.scrollPreviewRate(), QPointF(100, 50));
}

// A tiny canvas: a widget that is also the view, painting the active page.
class DemoCanvas : public QWidget, public JXView
{
public:
    // Counts the paint events that really drew a page; those without an active page return
    // earlier.
    int paints = 0;
    DemoCanvas() { resize(1280, 720); }
    QRect visibleSceneRect() override { return QRect(QPoint(0, 0), size()); }
    // The part of the page in view, centred on the scroll point and shrunk by the zoom. For a 1280
    // by 720 widget at zoom 2 centred on (100, 50), it starts at (-220, -130) and measures 640 by
    // 360.
    QRect visiblePageRect(bool) override
    {
        if (!page())
            return QRect();
        const QPointF c = scrollPreviewRate();
        const double z = page()->zoomFactor();
        return QRectF(c.x() - width() / 2 / z, c.y() - height() / 2 / z, width() / z, height() / z).toRect();
    }
    // update() only schedules a paint, and Qt merges several requests into one, so repaint
    // requests and paints need not match in number.
    void repaintChanged() override { update(); }
    void repaintView() override { update(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (!page())
            return;
        ++paints;
        QPainter p(this);
        const QRectF area = visiblePageRect(false);
        const double z = page()->zoomFactor();
        // viewport centre shows the page's scroll centre
        p.translate(width() / 2.0, height() / 2.0);
        // QPainter applies the latest transform to a point first: the scroll centre is moved to
        // the origin, then scaled, then shifted to the middle of the widget. In another order the
        // zoom would also scale the shift and move the centre away.
        p.scale(z, z);
        p.translate(-scrollPreviewRate());
        // The painted area is the same rectangle visiblePageRect() reports, which lets the painter
        // leave out topics beyond it.
        MapPainter::draw(&p, page(), area, 0, this);
    }
};

void TestModelView::demoCanvasScrollsLargeMap()
{
    DemoCanvas canvas;
    JXDocument* doc = canvas.newDocument(false, -1);
    // The document must be active before the calls below, because page() is taken from the active
    // document.
    canvas.setActDocument(doc, false);
    canvas.addMainIdea();
    buildLargeMap(canvas.page(), 30000);
    JXLayoutMindmap::reLayoutMindMap(canvas.page());
    QVERIFY(canvas.page()->getMMShapeAll(false).size() >= 30000);
    const QRectF content = JXLayoutMindmap::contentRect(canvas.page());
    // scroll down the map in steps and paint each time
    for (int step = 0; step <= 8; ++step) {
        // x stays at 80 percent of the content's width, the centre plus another 0.3, while y goes
        // from the top edge to the bottom edge in eighths.
        const QPointF c(content.center().x() + content.width() * 0.3,
                        content.top() + content.height() * step / 8.0);
        canvas.scrollToPt(c, false);
        // grab() paints the widget at once, without a visible window, so lastVisited() below
        // belongs to this step.
        const QImage shot = canvas.grab().toImage();
        QVERIFY(!shot.isNull());
        // only what the viewport crosses is visited
        QVERIFY(MapPainter::lastVisited() < 2000);
    }
    // The loop runs for steps 0 to 8 and each grab paints once, giving at least nine.
    QVERIFY(canvas.paints >= 9);
    canvas.removeDocument(doc);
}

// The active topic's picture goes behind its text in one undo step: from a
// file (added or replacing), or the picture it has; nothing without either.
void TestModelView::pictureBehindText_data()
{
    QTest::addColumn<bool>("hasPicture");
    QTest::addColumn<bool>("fromFile");
    QTest::addColumn<bool>("changes");
    QTest::newRow("file, no picture yet") << false << true << true;
    QTest::newRow("file replaces the picture") << true << true << true;
    QTest::newRow("the topic's own picture") << true << false << true;
    QTest::newRow("no file and no picture") << false << false << false;
}

void TestModelView::pictureBehindText()
{
    QFETCH(bool, hasPicture);
    QFETCH(bool, fromFile);
    QFETCH(bool, changes);
    QTemporaryDir dir;
    QImage red(40, 30, QImage::Format_ARGB32);
    red.fill(Qt::red);
    QImage blue(20, 20, QImage::Format_ARGB32);
    blue.fill(Qt::blue);
    const QString a = dir.filePath(QStringLiteral("a.png")), b = dir.filePath(QStringLiteral("b.png"));
    // PNG keeps pixels exactly, so the colour checks below can compare for equality. Red and blue
    // tell the two files apart.
    QVERIFY(red.save(a) && blue.save(b));
    MapFixture f;
    const auto mains = f.build(2, 0);
    JXMMShape* t = mains[0];
    f.view.selectObject(t, false);
    if (hasPicture)
        QVERIFY(f.view.insertPicture(a));
    // Counted after the optional insertion, so that its own undo step is not mixed up with the one
    // under test.
    const int steps = f.doc->actionManager()->undoCount();
    QCOMPARE(f.view.setImageBackMode(fromFile ? b : QString(), nullptr, QStringLiteral("Image Sinking Mode")), changes);
    QCOMPARE(f.doc->actionManager()->undoCount(), steps + (changes ? 1 : 0));
    QCOMPARE(t->isImageBackMode(), changes);
    if (!changes)
        return;
    QCOMPARE(t->imagePos(), 4);
    JXImage* pic = t->lastChildPicture();
    QVERIFY(pic);
    QCOMPARE(pic->pixmap().toImage().pixelColor(5, 5), QColor(fromFile ? Qt::blue : Qt::red));
    QVERIFY(pic->isImageBackMode());
    // A single undo must reverse both the mode and any change of picture. Where the blue file had
    // replaced the red picture, the red one has to come back.
    QVERIFY(f.doc->actionManager()->undo(1));
    QVERIFY(!t->isImageBackMode());
    QCOMPARE(t->lastChildPicture() != nullptr, hasPicture);
    if (hasPicture)
        QCOMPARE(t->lastChildPicture()->pixmap().toImage().pixelColor(5, 5), QColor(Qt::red));
    // A file that is no picture changes nothing.
    QFile junk(dir.filePath(QStringLiteral("junk.png")));
    QVERIFY(junk.open(QIODevice::WriteOnly) && junk.write("x") > 0);
    junk.close();
    const int now = f.doc->actionManager()->undoCount();
    // The file name ends in .png but its content cannot be decoded, so a check of the extension
    // alone would not be enough.
    QVERIFY(!f.view.setImageBackMode(junk.fileName(), nullptr, QStringLiteral("Image Sinking Mode")));
    QCOMPARE(f.doc->actionManager()->undoCount(), now);
}

// A picture file goes onto the selected topic as one undo step; a second one
// replaces it; without a selection it is a free picture; a file that is no
// picture inserts nothing.
void TestModelView::insertPictureOnTopicOrFree()
{
    QTemporaryDir dir;
    QImage red(40, 30, QImage::Format_ARGB32);
    red.fill(Qt::red);
    QImage blue(20, 20, QImage::Format_ARGB32);
    blue.fill(Qt::blue);
    const QString a = dir.filePath(QStringLiteral("a.png")), b = dir.filePath(QStringLiteral("b.png"));
    QVERIFY(red.save(a) && blue.save(b));
    QFile junk(dir.filePath(QStringLiteral("junk.png")));
    QVERIFY(junk.open(QIODevice::WriteOnly) && junk.write("not a picture") > 0);
    junk.close();

    MapFixture f;
    const auto mains = f.build(2, 0);
    JXMMShape* t = mains[0];
    // Kept to show that the topic grows with a picture and returns to exactly this size once both
    // insertions are undone.
    const QSizeF plain = t->size();
    auto picturesOf = [](JXMMShape* topic) {
        QVector<JXImage*> out;
        // A topic has children other than pictures, and objToItem() can give null, so each child
        // is tested before the cast. Collecting all pictures, not just the last, reveals an old
        // one left behind by a replacement.
        for (JXObject* c : topic->children())
            if (JXItem* it = c->objToItem(); it && it->type() == JXKind::Picture)
                out << static_cast<JXImage*>(it);
        return out;
    };
    f.view.selectObject(t, false);
    const int steps = f.doc->actionManager()->undoCount();
    // The refused file is tried first, while the topic has no picture, and must leave the undo
    // count as it was.
    QVERIFY(!f.view.insertPicture(junk.fileName()));
    QCOMPARE(f.doc->actionManager()->undoCount(), steps);

    QVERIFY(f.view.insertPicture(a));
    QCOMPARE(picturesOf(t).size(), 1);
    QCOMPARE(picturesOf(t).first()->pixmap().toImage().pixelColor(5, 5), QColor(Qt::red));
    QVERIFY(t->size().height() > plain.height());
    QCOMPARE(f.doc->actionManager()->undoCount(), steps + 1);

    QVERIFY(f.view.insertPicture(b)); // replaces, keeps one picture
    QCOMPARE(picturesOf(t).size(), 1);
    QCOMPARE(picturesOf(t).first()->pixmap().toImage().pixelColor(5, 5), QColor(Qt::blue));
    // The replacement is a step of its own: this undo brings the red picture back, and the next
    // one takes the picture away altogether.
    QVERIFY(f.doc->actionManager()->undo(1));
    QCOMPARE(picturesOf(t).first()->pixmap().toImage().pixelColor(5, 5), QColor(Qt::red));
    QVERIFY(f.doc->actionManager()->undo(1));
    QVERIFY(picturesOf(t).isEmpty());
    // No layout is run here, so undo itself has to restore the size.
    QCOMPARE(t->size(), plain);

    // Clears the selection, so the next picture has no topic to go onto.
    f.view.selectObject(nullptr, false);
    QVERIFY(f.view.insertPicture(a));
    JXItem* free = f.view.selection() ? f.view.selection()->objToItem() : nullptr;
    QVERIFY(free && free->type() == JXKind::Picture && !free->itemParent());
    // A free picture has an id like other items, but looking that id up as a topic must find
    // nothing.
    QCOMPARE(f.page->getMMShapeByID(free->id()), nullptr);
    QVERIFY(free->rect().width() > 0);
}

// A view that goes first takes its open documents off the list and leaves
// them without a view; documents of another view stay.
void TestModelView::documentsLeaveWithTheirView()
{
    RecordingView other;
    JXDocument* stays = other.newDocument(false, -1);
    // The list is shared by all views, so the test compares against this count, which already
    // includes the first document, and not against a fixed number.
    const int before = JXView::s_documents.size();
    JXDocument* left = nullptr;
    {
        // The inner block ends this view's life before the checks below, while the document it
        // opened lives on.
        RecordingView view;
        left = view.newDocument(false, -1);
        view.setActDocument(left, false);
        QCOMPARE(left->view(), static_cast<JXView*>(&view));
        QCOMPARE(JXView::s_documents.size(), before + 1);
    }
    QVERIFY(!JXView::s_documents.contains(left));
    QCOMPARE(JXView::s_documents.size(), before);
    // The document must not keep a pointer to the destroyed view; the setModified() call after
    // this would otherwise reach through it.
    QCOMPARE(left->view(), nullptr);
    left->setModified(true, false); // no view to tell: nothing to reach
    QVERIFY(JXView::s_documents.contains(stays));
    QCOMPARE(stays->view(), static_cast<JXView*>(&other));
    // The view left this document alive, so the test deletes it. The other one still belongs to a
    // view and goes through removeDocument().
    delete left;
    other.removeDocument(stays);
}

void TestModelView::copiedBranchKeepsSummary_data()
{
    QTest::addColumn<bool>("otherMap");
    QTest::newRow("same map") << false;
    QTest::newRow("another map") << true;
}

// A branch whose children carry a summary and a boundary pastes with both,
// spanning the pasted children; one undo step takes all of it away.
void TestModelView::copiedBranchKeepsSummary()
{
    QFETCH(bool, otherMap);
    MapFixture f;
    const auto mains = f.build(3, 2);
    f.view.selectItems({mains[0]->subShapeAt(0), mains[0]->subShapeAt(1)}, false);
    f.view.insertBoundary(true);
    // The two subtopics are selected again before each insertion, because inserting moves the
    // selection to the new object.
    f.view.selectItems({mains[0]->subShapeAt(0), mains[0]->subShapeAt(1)}, false);
    f.view.insertBoundary(false);
    // and a relationship inside the branch
    f.view.selectItems({mains[0]->subShapeAt(0), mains[0]->subShapeAt(1)}, false);
    f.view.insertRelationship(false);
    f.view.selectObject(mains[0], false);
    f.view.copyShape();

    MapFixture other;
    // The map that receives the paste: the one copied from, or a second one with a view and
    // document of its own.
    MapFixture& g = otherMap ? other : f;
    JXMMShape* target = otherMap ? g.build(1, 0).first() : mains[1];
    // copyShape() filled the clipboard of the first view only, so the second view is handed the
    // data for the same branch directly.
    if (otherMap)
        g.view.setClipboardData(f.doc->clipboardManager()->copyData(f.page, {mains[0]}));
    const int objects = g.page->objectCount();
    const int boundaries = g.page->boundaries().size();
    const int steps = g.doc->actionManager()->undoCount();
    g.view.selectObject(target, false);
    g.view.pasteShape();
    QCOMPARE(g.doc->actionManager()->undoCount(), steps + 1);
    JXMMShape* pasted = g.view.activeMMShape();
    QVERIFY(pasted && pasted->parentShape() == target);
    QCOMPARE(g.page->boundaries().size(), boundaries + 2);
    // The ids of the pasted subtopics in order. The boundary, the summary and the relationship
    // must all refer to these and not to the ids of the copied originals.
    const QVector<uint> children{pasted->subShapeAt(0)->id(), pasted->subShapeAt(1)->id()};
    int summaries = 0;
    for (JXBoundary* b : g.page->boundaries()) {
        // In the same-map row the original boundary and summary are still on the page; they span
        // other ids and are passed over here.
        if (!b->topicIds.contains(children.first()))
            continue;
        QCOMPARE(b->topicIds, children);
        if (b->type() == JXKind::Summary) {
            ++summaries;
            JXMMShape* st = b->summaryTopic();
            QVERIFY(st);
            QCOMPARE(st->type(), int(JXKind::SummaryTopic));
            // The pasted summary topic must hang under the pasted branch, not under the branch it
            // was copied from.
            QCOMPARE(st->parentShape(), pasted);
        }
    }
    QCOMPARE(summaries, 1);
    int relationships = 0;
    // Adds 1 for each relationship with both ends among the pasted subtopics. One that still
    // pointed at an original would add 0 and fail the count below.
    for (JXRelatConnector* r : g.page->relationships())
        relationships += children.contains(r->fromId) && children.contains(r->toId);
    QCOMPARE(relationships, 1);
    const int afterPaste = g.page->objectCount();

    QVERIFY(g.doc->actionManager()->undo(1));
    // The count covers all objects of the page, so anything the paste added and undo forgot, such
    // as the summary topic, shows up here.
    QCOMPARE(g.page->objectCount(), objects);
    QCOMPARE(g.page->boundaries().size(), boundaries);
    QVERIFY(g.doc->actionManager()->redo(1));
    QCOMPARE(g.page->objectCount(), afterPaste);
}

// The canvas is a QWidget and the picture tests use QPixmap, so a GUI application object has to
// exist; a core application would not do.
QTEST_MAIN(TestModelView)
#include "test_model_view.moc"
