// The outline page's edits reach the map: each call is checked, makes one
// undo step and answers with its refresh name.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextDocument>
#include <QtTest>

#include "ActionManager.h"
#include "CefOutlineView.h"
#include "JXAttachment.h"
#include "JXImage.h"
#include "JXMark.h"
#include "JXMarkData.h"
#include "JXMarkGroup.h"
#include "JXMarkSheet.h"
#include "JXMultiSel.h"
#include "JXText.h"
#include "JXTextFormat.h"
#include "UnitUtil.h"
#include "ViewCommands.h"
#include "outline_fixture.h"

namespace {

// Only arrays and objects make sense here: any value that is not an array goes through toObject(),
// so a bare string or number would come out as "{}". The compact form matches what a page script
// would send, on one line.
QString json(const QJsonValue& v)
{
    return v.isArray() ? QString::fromUtf8(QJsonDocument(v.toArray()).toJson(QJsonDocument::Compact))
                       : QString::fromUtf8(QJsonDocument(v.toObject()).toJson(QJsonDocument::Compact));
}

// A null shape or a shape without text gives an empty string, so a failed lookup shows up as a
// failed comparison and not as a crash. Blanks around the text are trimmed and so are not tested.
QString plain(JXMMShape* t)
{
    return t && t->text() ? t->text()->plainText().trimmed() : QString();
}

// Texts of the topics one level below t, in the order mmSubLevelShapes() hands them out. The
// structure tests compare these lists element by element, so that order is part of what they
// check.
QStringList subTexts(JXMMShape* t)
{
    QStringList out;
    QVector<JXMMShape*> subs;
    t->mmSubLevelShapes(subs, false, false, false);
    for (JXMMShape* s : subs)
        out << plain(s);
    return out;
}

// An outline view on the fixture's window, shown without its web page: the
// tree script it would send is kept, so each refresh can be read back.
struct Outline : OutlineFixture
{
    // The view takes a pointer to the fixture's window. As window belongs to the base class, it is
    // built before v and destroyed after it.
    CefOutlineView v{nullptr, &window, 17, QString()};
    // The three starting subtopics, filled in by the constructor once the fixture's map exists.
    // Tests go on reading them after an undo, so they count on text changes being taken back in
    // the same object.
    JXMMShape* a = nullptr;
    JXMMShape* b = nullptr;
    JXMMShape* c = nullptr;

    // The order matters: the view is shown and told it is past its first load, then the topics are
    // added, and the marker is sent last so that it is the newest script when a test begins.
    Outline()
    {
        v.show();
        // A first load is sent as window.initDataManager(...), which carries no refresh name.
        // Without this call refresh() would have nothing to read after mark().
        v.cefSetNotFirstOutline();
        a = addSub(root(), "A");
        b = addSub(root(), "B");
        c = addSub(root(), "C");
        mark();
    }
    // Sends a tree under a name that no edit uses. If refresh() still gives "marker" after a call,
    // that call sent no tree. Call it again before expecting a name that was already sent, because
    // two refreshes with the same name look alike.
    void mark() { v.cefOutlineSlot(QStringLiteral("marker")); }
    // The refresh name of the last tree sent.
    QString refresh() const
    {
        // Takes the last argument out of the script. In "DataManager.updateDataByPC(`[]`,
        // `switchPage`)" the comma is at 31 and the size is 46, so the name starts at 34 and has
        // 46 - 31 - 5 = 10 characters. The 5 are the comma, blank and backquote before it and the
        // backquote and bracket after it. A first-load script has no such comma and gives an empty
        // string.
        const QString s = v.lastTreeScript();
        const int open = s.lastIndexOf(QLatin1String(", `"));
        return open < 0 ? QString() : s.mid(open + 3, s.size() - open - 5);
    }
    // Tests compare this with a value taken just before the call, so steps left over from the
    // setup do not matter.
    int undoCount() const { return doc->actionManager()->undoCount(); }
    bool undo() { return doc->actionManager()->undo(); }
    // The id as decimal text, for the slots that take a plain string. The JSON arguments carry ids
    // as numbers instead, hence the double(...) casts in the tests.
    QString id(JXItem* t) const { return QString::number(t->id()); }
};

} // namespace

// Every test builds its own Outline, calls a slot of the view with the text the page would send,
// and then reads up to three results: the map itself, the number of undo steps and the refresh
// name of the last tree. A slot named x_data fills the table for the test x, which then runs once
// per row. New tests have to stand under private slots, or Qt Test does not run them.
class TestOutlineEdits : public QObject
{
    Q_OBJECT
private slots:
    // ---- frame -----------------------------------------------------------------------
    void badArgumentsChangeNothing_data()
    {
        QTest::addColumn<QString>("call");
        QTest::addColumn<QString>("argument");
        QTest::newRow("insert not JSON") << "insert" << "{targetId: 1";
        // The NUL stands in front, so the text up to it is empty and the rest is not read. That is
        // why the %1 can stay unfilled.
        QTest::newRow("insert cut at NUL") << "insert" << QStringLiteral("{\"targetId\":%1,\"type\":\"sub\"}").prepend(QChar(0));
        QTest::newRow("insert unknown id") << "insert" << "{\"targetId\":999999,\"type\":\"sub\"}";
        QTest::newRow("insert id as text") << "insert" << "{\"targetId\":\"x\",\"type\":\"sub\"}";
        QTest::newRow("text unknown id") << "text" << "[{\"id\":999999,\"text\":\"<p>zzzzz</p>\"}]";
        QTest::newRow("text not JSON") << "text" << "[{\"id\":";
        // Valid JSON this time, but with nothing to move: it must not leave an empty undo step or
        // send a tree.
        QTest::newRow("move empty") << "move" << "[]";
        QTest::newRow("toggle unknown") << "toggle" << "{\"id\":999999,\"type\":\"toggle\"}";
        QTest::newRow("mark not JSON") << "mark" << "nope";
    }
    // Runs one refused call and checks four things that an early return could get wrong: the undo
    // count, the number of main branches, the refresh and the open undo record.
    void badArgumentsChangeNothing()
    {
        QFETCH(QString, call);
        QFETCH(QString, argument);
        Outline f;
        const int steps = f.undoCount();
        const int topics = f.root()->subShapeNum();
        // A call name without a branch of its own ends in the last else, cefChangeMarkItem(), so a
        // row for another slot needs a branch added here.
        if (call == "insert")
            f.v.cefInsertTopic(argument);
        else if (call == "text")
            f.v.cefChangeText(argument);
        else if (call == "move")
            f.v.cefMoveShape(argument);
        else if (call == "toggle")
            f.v.cefTogglerTopic(argument);
        else
            f.v.cefChangeMarkItem(argument);
        QCOMPARE(f.undoCount(), steps);
        QCOMPARE(f.root()->subShapeNum(), topics);
        QCOMPARE(f.refresh(), QStringLiteral("marker"));
        // s_undoAction is static and would outlive this test's view. A record left open by a
        // refused call would still be there for later edits, some of which are refused while one
        // is open (see expandLevel).
        QVERIFY(!ActionManager::s_undoAction);
    }

    // JSON after a NUL is not read: the call stops at the NUL.
    void jsonIsReadUpToNul()
    {
        Outline f;
        const QString arg = QStringLiteral("{\"targetId\":%1,\"type\":\"sub\",\"newText\":\"<p>New</p>\"}").arg(f.a->id());
        // The QString carries the NUL and the text after it as ordinary characters. If the slot
        // parsed the whole string, the JSON parser would reject the trailing text and nothing
        // would be inserted.
        f.v.cefInsertTopic(arg + QChar(0) + QStringLiteral("garbage"));
        QCOMPARE(subTexts(f.a), QStringList{"New"});
        QCOMPARE(f.refresh(), QStringLiteral("cefInsertTopic"));
    }

    // Three slots that pass a request on differ in their answer: the picture or edit request sends
    // no tree, copying selects the topic and emits copySlot without a tree, and cutting does send
    // one.
    void relayCallsRefreshAsDocumented()
    {
        Outline f;
        f.v.cefPrevPictureOrEdit(f.id(f.a));
        QCOMPARE(f.refresh(), QStringLiteral("marker"));
        // The spy has to be connected before the call, as it records only what is emitted from
        // then on.
        QSignalSpy copies(&f.v, &CefOutlineView::copySlot);
        f.v.cefCopySlotInOutline(f.id(f.a));
        QCOMPARE(copies.count(), 1);
        QCOMPARE(f.view.selection(), static_cast<JXOpeObject*>(f.a));
        QCOMPARE(f.refresh(), QStringLiteral("marker"));
        // Only the answer of the cut is checked here, not what was removed. The marker from before
        // is still the last name, so the new one must come from this call.
        f.v.cefCutSlotInOutline("-1");
        QCOMPARE(f.refresh(), QStringLiteral("cefCutSlotInOutline"));
    }

    // The page's undo and redo carry no argument and act on the history that the text change was
    // written to: "A" becomes "Changed", goes back to "A" and returns to "Changed".
    void undoFromThePageIsTheWindowsUndo()
    {
        Outline f;
        f.v.cefChangeText(json(QJsonArray{QJsonObject{{"id", double(f.a->id())}, {"text", "<p>Changed</p>"}}}));
        QCOMPARE(plain(f.a), QStringLiteral("Changed"));
        f.v.cefUndo();
        QCOMPARE(plain(f.a), QStringLiteral("A"));
        f.v.cefRedo();
        QCOMPARE(plain(f.a), QStringLiteral("Changed"));
    }

    // ---- structure -------------------------------------------------------------------
    void insertTopic_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QStringList>("rootSubs");
        QTest::addColumn<QStringList>("bSubs");
        QTest::newRow("prev") << "prev" << QStringList{"A", "New", "B", "C"} << QStringList{};
        QTest::newRow("next") << "next" << QStringList{"A", "B", "New", "C"} << QStringList{};
        QTest::newRow("sub") << "sub" << QStringList{"A", "B", "C"} << QStringList{"New"};
    }
    // The call does three things at once: it inserts the topic, gives it newText and gives the
    // target targetText. All of it has to land in a single undo step.
    void insertTopic()
    {
        QFETCH(QString, type);
        QFETCH(QStringList, rootSubs);
        QFETCH(QStringList, bSubs);
        Outline f;
        const int steps = f.undoCount();
        f.v.cefInsertTopic(json(QJsonObject{{"targetId", double(f.b->id())},
                                            {"type", type},
                                            {"targetText", "<p>B2</p>"},
                                            {"newText", "<p>New</p>"}}));
        // The call also renames the target, so the expected list follows: for "prev", A, New, B, C
        // becomes A, New, B2, C. Each row must therefore contain "B", because replace() needs a
        // valid index.
        rootSubs.replace(rootSubs.indexOf("B"), "B2");
        QCOMPARE(subTexts(f.root()), rootSubs);
        QCOMPARE(subTexts(f.b), bSubs);
        QCOMPARE(f.undoCount(), steps + 1);
        QCOMPARE(f.refresh(), QStringLiteral("cefInsertTopic"));
        // The record opened for the step must be closed again by the time the slot returns.
        QVERIFY(!ActionManager::s_undoAction);
        // One undo takes back the topic and both texts.
        QVERIFY(f.undo());
        QCOMPARE(subTexts(f.root()), (QStringList{"A", "B", "C"}));
        QCOMPARE(subTexts(f.b), QStringList{});
    }

    // Without unfolding, the topic just typed would be out of sight on the map. The new topic also
    // goes behind the existing subtopics, so A1 stays first.
    void insertSubUnderFoldedTopicUnfoldsIt()
    {
        Outline f;
        f.addSub(f.a, "A1");
        f.a->setCollapsed(true);
        f.v.cefInsertTopic(json(QJsonObject{{"targetId", double(f.a->id())}, {"type", "sub"}, {"newText", "<p>A2</p>"}}));
        QVERIFY(!f.a->isCollapsed());
        QCOMPARE(subTexts(f.a), (QStringList{"A1", "A2"}));
    }

    // The central topic has no place for a sibling before it, so "prev" turns into a new main
    // branch. Where among A, B and C it lands is left open: only the count and the presence of "D"
    // are checked.
    void insertPrevOnCentralTopicAddsSubtopic()
    {
        Outline f;
        f.v.cefInsertTopic(json(QJsonObject{{"targetId", double(f.root()->id())}, {"type", "prev"}, {"newText", "<p>D</p>"}}));
        QCOMPARE(subTexts(f.root()).size(), 4);
        QVERIFY(subTexts(f.root()).contains("D"));
    }

    // With a type that is none of the three, no topic is made and both texts go to the target,
    // targetText first. "Second" therefore overwrites "First". One undo leads straight back to
    // "A", so the two changes share a step.
    void insertUnknownTypeGivesTargetBothTexts()
    {
        Outline f;
        f.v.cefInsertTopic(json(QJsonObject{{"targetId", double(f.a->id())},
                                            {"type", "other"},
                                            {"targetText", "<p>First</p>"},
                                            {"newText", "<p>Second</p>"}}));
        QCOMPARE(subTexts(f.root()), (QStringList{"Second", "B", "C"}));
        QVERIFY(f.undo());
        QCOMPARE(plain(f.a), QStringLiteral("A"));
    }

    // The elements are worked off in order, each with its own target and mode. First A goes under
    // C, which leaves B, C; then B goes behind C, which gives C, B. One undo takes back both
    // moves.
    void moveShapeEachElementToItsTargetInOneStep()
    {
        Outline f;
        const int steps = f.undoCount();
        f.v.cefMoveShape(json(QJsonArray{
            QJsonObject{{"dragIds", QJsonArray{double(f.a->id())}}, {"targetId", double(f.c->id())}, {"mode", "child"}},
            QJsonObject{{"dragIds", QJsonArray{double(f.b->id())}}, {"targetId", double(f.c->id())}, {"mode", "after"}}}));
        QCOMPARE(subTexts(f.root()), (QStringList{"C", "B"}));
        QCOMPARE(subTexts(f.c), QStringList{"A"});
        QCOMPARE(f.undoCount(), steps + 1);
        QCOMPARE(f.refresh(), QStringLiteral("cefMoveShape"));
        QVERIFY(f.undo());
        QCOMPARE(subTexts(f.root()), (QStringList{"A", "B", "C"}));
    }

    // Dragging a topic while its text is being edited sends the text and the move in one object.
    // Both must arrive, in one step, and undoing that step restores the old text as well as the
    // old place.
    void moveInEditSetsTextAndMovesInOneStep()
    {
        Outline f;
        const int steps = f.undoCount();
        f.v.cefMoveInEdit(json(QJsonObject{{"dragId", double(f.a->id())},
                                           {"targetId", double(f.c->id())},
                                           {"mode", "after"},
                                           {"text", "<p>Moved</p>"},
                                           {"textBoldChange", true}}));
        QCOMPARE(subTexts(f.root()), (QStringList{"B", "C", "Moved"}));
        // "textBoldChange" in the argument is kept as bit 0x40 of the topic's change flags.
        // textBatchIsOneUndoStep checks the same for "textColorChange" and 0x400.
        QVERIFY(f.a->text()->formatChangeFlags() & 0x40);
        QCOMPARE(f.undoCount(), steps + 1);
        QVERIFY(f.undo());
        QCOMPARE(subTexts(f.root()), (QStringList{"A", "B", "C"}));
    }

    void deleteShapeList_data()
    {
        QTest::addColumn<QString>("pattern"); // %1 = A, %2 = C
        QTest::addColumn<QStringList>("left");
        // Two commas in a row are not valid JSON, yet the list still has to work: the empty entry
        // is passed over and both A and C are deleted.
        QTest::newRow("gap kept") << "[%1,,%2]" << QStringList{"B"};
        QTest::newRow("empty") << "[]" << QStringList{"A", "B", "C"};
        QTest::newRow("unknown") << "[999999]" << QStringList{"A", "B", "C"};
    }
    // The tree is sent for every row, even when the list is empty or names no topic, so the page
    // is brought back in line with the map in those cases too.
    void deleteShapeList()
    {
        QFETCH(QString, pattern);
        QFETCH(QStringList, left);
        Outline f;
        QString ids = pattern;
        // "[]" and "[999999]" have no place to fill, and arg() on them would print a warning. Each
        // arg() fills the lowest marker left, so A's id goes to %1 and C's to %2.
        if (ids.contains("%1"))
            ids = ids.arg(f.a->id()).arg(f.c->id());
        f.v.cefDeleteShape(ids);
        QCOMPARE(subTexts(f.root()), left);
        QCOMPARE(f.refresh(), QStringLiteral("cefDeleteShape"));
    }

    // The number is the expected size of the selection; -1 means that the selection made before
    // the call has to stay as it was.
    void setActiveTopic_data()
    {
        QTest::addColumn<QString>("ids"); // %1 = A, %2 = B
        QTest::addColumn<int>("selected");
        QTest::newRow("two") << "[%1,%2]" << 2;
        QTest::newRow("one") << "[%1]" << 1;
        QTest::newRow("empty clears") << "[]" << 0;
        // "[" is a single character and no list at all, so it is ignored, whereas "[]" is an empty
        // list and clears the selection.
        QTest::newRow("one character keeps") << "[" << -1;
    }
    void setActiveTopic()
    {
        QFETCH(QString, ids);
        QFETCH(int, selected);
        Outline f;
        // C is selected first and named in no row. This is what tells the outcomes apart: cleared
        // gives 0 topics, kept gives exactly C.
        f.view.selectItems({f.c}, false);
        // replace() leaves a row alone when it lacks a marker, which a chain of arg() calls would
        // warn about. The ids are plain digits, so filling %1 cannot create a new %2.
        f.v.cefSetActiveTopic(QString(ids).replace("%1", f.id(f.a)).replace("%2", f.id(f.b)));
        QCOMPARE(f.view.selectedItems().size(), selected < 0 ? 1 : selected);
        if (selected < 0)
            QCOMPARE(f.view.selectedItems().first(), static_cast<JXItem*>(f.c));
        // Selecting changes nothing that the tree shows, so no tree goes back to the page.
        QCOMPARE(f.refresh(), QStringLiteral("marker"));
    }

    // Level "0" folds the map, "-1" unfolds it fully. A1 with its own subtopic gives the call a
    // second level to work on.
    void expandLevel()
    {
        Outline f;
        JXMMShape* a1 = f.addSub(f.a, "A1");
        f.addSub(a1, "A11");
        f.v.cefExpandLevelChanged("0");
        QCOMPARE(f.refresh(), QStringLiteral("cefExpandLevelChanged"));
        // Either result counts as folded: A itself is collapsed, or its subtopic is hidden.
        QVERIFY(f.a->isCollapsed() || a1->isHidden(false));
        // The refused call below is proved by the marker staying in place. Without a new marker
        // the name of the first call would still be the last one.
        f.mark();
        // Refused while a record is open.
        ActionManager::preUndoAction(f.page(), 5);
        f.v.cefExpandLevelChanged("-1");
        QCOMPARE(f.refresh(), QStringLiteral("marker"));
        // The open record has to go before the next call, which would be refused for the same
        // reason as the one above.
        ActionManager::clearUndoAction();
        f.v.cefExpandLevelChanged("-1");
        QCOMPARE(f.refresh(), QStringLiteral("cefExpandLevelChanged"));
        QVERIFY(!f.a->isCollapsed() && !a1->isCollapsed());
    }

    // Both slots use paired types: "toggle" folds and "stopToggle" unfolds, "drill" goes into the
    // branch and "stopDrill" leaves it. A needs a subtopic for folding to mean something.
    void toggleAndDrill()
    {
        Outline f;
        f.addSub(f.a, "A1");
        f.v.cefTogglerTopic(json(QJsonObject{{"id", double(f.a->id())}, {"type", "toggle"}}));
        QVERIFY(f.a->isCollapsed());
        QCOMPARE(f.refresh(), QStringLiteral("cefTogglerTopic"));
        f.v.cefTogglerTopic(json(QJsonObject{{"id", double(f.a->id())}, {"type", "stopToggle"}}));
        QVERIFY(!f.a->isCollapsed());
        f.v.cefDrillTopic(json(QJsonObject{{"id", double(f.a->id())}, {"type", "drill"}}));
        QVERIFY(f.a->isDrilled());
        // The drilled branch is sent as the tree.
        QCOMPARE(f.refresh(), QStringLiteral("cefDrillTopic"));
        QVERIFY(f.v.lastTreeScript().contains(QStringLiteral("\"isDrill\":true")));
        // Leaving the branch sends the same name as entering it. Without the marker the last check
        // would pass on the earlier script.
        f.mark();
        f.v.cefDrillTopic(json(QJsonObject{{"id", double(f.a->id())}, {"type", "stopDrill"}}));
        QVERIFY(!f.a->isDrilled());
        QCOMPARE(f.refresh(), QStringLiteral("cefDrillTopic"));
    }

    // Drilling in and out, from the outline or with the map's key, only
    // changes how the map is looked at: a saved map stays saved, and the step
    // can still be undone.
    void drillingLeavesASavedMapSaved_data()
    {
        QTest::addColumn<bool>("fromOutline");
        QTest::newRow("outline") << true;
        QTest::newRow("map") << false;
    }
    // Goes in and out again, and each half must be its own undo step without marking the document
    // as changed.
    void drillingLeavesASavedMapSaved()
    {
        QFETCH(bool, fromOutline);
        Outline f;
        f.addSub(f.a, "A1");
        // The map's command gets no topic as an argument, so A is selected for it beforehand.
        f.view.selectObject(f.a, true);
        for (const bool in : {true, false}) {
            // Adding A1 may have marked the document as modified. Clearing the flag in each round
            // makes it show what this one drill did.
            f.doc->setModified(false);
            const int steps = f.undoCount();
            if (fromOutline)
                f.v.cefDrillTopic(json(QJsonObject{{"id", double(f.a->id())}, {"type", in ? "drill" : "stopDrill"}}));
            else
                f.frame.commands<ViewCommands>()->showOrstopDrill();
            QCOMPARE(f.a->isDrilled(), in);
            QVERIFY(!f.doc->isModified());
            QCOMPARE(f.undoCount(), steps + 1);
        }
        // The newest step is the way out, so a single undo puts the map back inside A.
        QVERIFY(f.undo());
        QVERIFY(f.a->isDrilled());
    }

    // A page that holds no topics at all still answers with a complete script: an empty array and
    // the refresh name. The page can then clear the rows of the map shown before.
    void pageWithoutMainTopicSendsAnEmptyOutline()
    {
        Outline f;
        auto* bare = new JXPage(f.doc);
        f.doc->insertPage(bare, 1);
        f.view.setActivePage(bare, true, true);
        QCOMPARE(f.page(), bare);
        // Makes sure the new page really lacks a main topic; otherwise the empty tree below would
        // prove nothing.
        QVERIFY(!bare->centerTopic(true));
        f.v.cefOutlineSlot(QStringLiteral("switchPage"));
        QCOMPARE(f.v.lastTreeScript(), QStringLiteral("DataManager.updateDataByPC(`[]`, `switchPage`)"));
    }

    // ---- text -------------------------------------------------------------------------
    // Only the body's content is replaced: a head holding the same text stays.
    void bodyContentOnlyIsReplaced()
    {
        // The letter x is both the title and the body text. A plain search and replace would
        // change the title too.
        const QString html = "<html><head><title>x</title></head><body>x</body></html>";
        QCOMPARE(CefOutlineView::replaceBodyContent(html, "<p>y</p>"),
                 QStringLiteral("<html><head><title>x</title></head><body><p>y</p></body></html>"));
        // Without a body there is nothing to replace, and the answer is a null string, which a
        // caller can tell from an empty result.
        QVERIFY(CefOutlineView::replaceBodyContent("no body", "y").isNull());
    }

    // The rows cover text without any tags, a normal paragraph, an empty text, which empties the
    // topic and is not skipped, and a character that XML forbids.
    void changeText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("short text kept") << "ok" << "ok";
        QTest::newRow("paragraph") << "<p>New words</p>" << "New words";
        QTest::newRow("empty empties") << "" << "";
        // U+0001 may not appear in an XML document. It is dropped and its neighbours close up: a,
        // U+0001, b becomes "ab".
        QTest::newRow("illegal xml removed") << QStringLiteral("<p>a%1b</p>").arg(QChar(1)) << "ab";
    }
    void changeText()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        Outline f;
        f.v.cefChangeText(json(QJsonArray{QJsonObject{{"id", double(f.a->id())}, {"text", text}}}));
        QCOMPARE(plain(f.a), expected);
        QCOMPARE(f.refresh(), QStringLiteral("cefChangeText"));
    }

    // An empty topic receiving text keeps the formatted document around it.
    void emptyTopicKeepsItsFormats()
    {
        Outline f;
        // The weight is set before the text is emptied, so that the document made for the empty
        // topic has a format of its own to carry.
        f.a->text()->textFormatRef().charFormat.setFontWeight(75);
        f.a->text()->setHtmlText(QString());
        const QString empty = f.v.emptyTopicHtml(f.a);
        // Position just behind the opening body tag. If no '>' is found, -1 + 1 gives 0, which the
        // check below rejects.
        const int bodyStart = empty.indexOf('>', empty.indexOf("<body")) + 1;
        QVERIFY(bodyStart > 0);
        // The bold part makes this formatted text. Plain paragraphs take another way, shown in
        // plainTextOnEmptyTopicStaysPlain.
        f.v.cefChangeText(json(QJsonArray{QJsonObject{{"id", double(f.a->id())}, {"text", "<p><b>Hi</b> there</p>"}}}));
        QCOMPARE(plain(f.a), QStringLiteral("Hi there"));
        // Everything up to and including the body tag must be the same as in the empty document,
        // so only the body's content was exchanged.
        QVERIFY(f.a->text()->htmlText().startsWith(empty.left(bodyStart)));
    }

    // Plain paragraphs on an empty topic keep the plain form: the theme's font draws them.
    void plainTextOnEmptyTopicStaysPlain()
    {
        Outline f;
        f.a->text()->setHtmlText(QString());
        f.v.cefChangeText(json(QJsonArray{QJsonObject{{"id", double(f.a->id())}, {"text", "<p>Hi &amp; bye</p>"}}}));
        // The stored text is compared character for character: no surrounding document is added
        // and the entity stays written out. Only reading it as plain text turns it into "&".
        QCOMPARE(f.a->text()->htmlText(), QStringLiteral("<p>Hi &amp; bye</p>"));
        QCOMPARE(plain(f.a), QStringLiteral("Hi & bye"));
    }

    // Text typed into an empty topic's paragraph is shown on the map, not only in the outline.
    void textTypedIntoEmptyParagraphIsDrawn()
    {
        Outline f;
        f.a->text()->setHtmlText(QString());
        // Qt writes -qt-paragraph-type:empty on paragraphs without text, and its HTML import skips
        // the content of a paragraph marked so. Typing into such a paragraph in the page leaves
        // the mark in place.
        const QString typed = QStringLiteral("<p style=\"-qt-paragraph-type:empty; margin-top:0px; font-weight:600;\">Typed</p>");
        f.v.cefChangeText(json(QJsonArray{QJsonObject{{"id", double(f.a->id())}, {"text", typed}}}));
        // Reading the stored text back through a QTextDocument shows what Qt makes of it. A search
        // in the HTML alone would find "Typed" even when it is not drawn.
        QTextDocument drawn;
        drawn.setHtml(f.a->text()->htmlText());
        QCOMPARE(drawn.toPlainText(), QStringLiteral("Typed"));
        // Only the mark for the empty paragraph may go; the rest of the style has to survive.
        QVERIFY(f.a->text()->htmlText().contains("font-weight:600"));
    }

    // Two topics change in one call and C is left out, so it must keep its text. The single undo
    // has to restore both texts and also the change flag that came with the first one.
    void textBatchIsOneUndoStep()
    {
        Outline f;
        const int steps = f.undoCount();
        f.v.cefChangeText(json(QJsonArray{
            QJsonObject{{"id", double(f.a->id())}, {"text", "<p>One</p>"}, {"textColorChange", true}},
            QJsonObject{{"id", double(f.b->id())}, {"text", "<p>Two</p>"}}}));
        QCOMPARE(subTexts(f.root()), (QStringList{"One", "Two", "C"}));
        QVERIFY(f.a->text()->formatChangeFlags() & 0x400);
        QCOMPARE(f.undoCount(), steps + 1);
        QVERIFY(f.undo());
        QCOMPARE(subTexts(f.root()), (QStringList{"A", "B", "C"}));
        QVERIFY(!(f.a->text()->formatChangeFlags() & 0x400));
    }

    // Bold is one switch for the whole selection: only when every selected topic is bold already
    // does it clear, otherwise it sets all.
    void boldToggle_data()
    {
        QTest::addColumn<bool>("allBold");
        QTest::addColumn<int>("weight");
        QTest::newRow("all bold clears") << true << 50;
        QTest::newRow("mixed sets") << false << 75;
    }
    // A starts at 75 in both rows and B decides: 75 and 75 become 50 and 50, while 75 and 50
    // become 75 and 75. The topics are not switched one by one, which would leave the mixed pair
    // mixed.
    void boldToggle()
    {
        QFETCH(bool, allBold);
        QFETCH(int, weight);
        Outline f;
        f.a->text()->textFormatRef().charFormat.setProperty(QTextFormat::FontWeight, 75);
        f.b->text()->textFormatRef().charFormat.setProperty(QTextFormat::FontWeight, allBold ? 75 : 50);
        f.view.selectItems({f.a, f.b}, false);
        f.v.cefMultiSetStyle(json(QJsonObject{{"type", "bold"}}));
        QCOMPARE(f.a->text()->textFormat().charFormat.intProperty(QTextFormat::FontWeight), weight);
        QCOMPARE(f.b->text()->textFormat().charFormat.intProperty(QTextFormat::FontWeight), weight);
        QCOMPARE(f.refresh(), QStringLiteral("cefMultiSetStyle"));
    }

    // An empty colour means there is nothing to set, so no undo step may appear, but the page
    // still gets its tree. The second call, with a real colour, shows that the same selection does
    // accept one.
    void emptyColourChangesNothingButRefreshes()
    {
        Outline f;
        f.view.selectItems({f.a}, false);
        const int steps = f.undoCount();
        f.v.cefMultiSetStyle(json(QJsonObject{{"type", "backcolor"}, {"color", ""}}));
        QCOMPARE(f.undoCount(), steps);
        QCOMPARE(f.refresh(), QStringLiteral("cefMultiSetStyle"));
        f.v.cefMultiSetStyle(json(QJsonObject{{"type", "forecolor"}, {"color", "#ff0000"}}));
        QCOMPARE(f.a->text()->textFormat().textColor.qColor(), QColor(Qt::red));
    }

    // The refresh name follows isAll and not the result: the last row finds nothing, leaves "B" as
    // it is and still answers.
    void replaceSendsItsName_data()
    {
        QTest::addColumn<bool>("all");
        QTest::addColumn<QString>("find");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("name");
        QTest::newRow("all") << true << "B" << "X" << "cefReplaceTextByFindAll";
        QTest::newRow("single") << false << "B" << "X" << "cefReplaceTextByFindSingle";
        QTest::newRow("nothing found") << false << "Q" << "B" << "cefReplaceTextByFindSingle";
    }
    // B is the only topic with that letter, so "B" to "X" shows in one place whichever way the
    // replacement is done.
    void replaceSendsItsName()
    {
        QFETCH(bool, all);
        QFETCH(QString, find);
        QFETCH(QString, expected);
        QFETCH(QString, name);
        Outline f;
        f.v.cefReplaceTextByFind(json(QJsonObject{{"findStr", find},
                                                  {"replaceStr", "X"},
                                                  {"isAll", all},
                                                  {"id", double(f.b->id())},
                                                  {"index", 0}}));
        QCOMPARE(plain(f.b), expected);
        QCOMPARE(f.refresh(), name);
    }

    // ---- content ----------------------------------------------------------------------
    void changeMarkItem_data()
    {
        QTest::addColumn<int>("newMark"); // index in the group; -1 the same mark, -2 "delete"
        QTest::addColumn<bool>("carried");
        QTest::newRow("same name removes") << -1 << false;
        QTest::newRow("delete removes") << -2 << false;
        QTest::newRow("other name replaces") << 3 << true;
    }
    void changeMarkItem()
    {
        QFETCH(int, newMark);
        QFETCH(bool, carried);
        Outline f;
        JXMarkGroup* group = JXMarkSheet::getInstance().groupAt(1);
        // The rows use index 3 and the old mark is index 2, so the group must have at least that
        // many marks.
        QVERIFY(group && group->markAt(3));
        const QString old = group->markAt(2)->name;
        f.view.selectItems({f.a}, false);
        QVERIFY(f.view.insertMark(group->name(), old, true));
        const QString next = newMark == -1 ? old : newMark == -2 ? QStringLiteral("delete") : group->markAt(newMark)->name;
        // Counted after the old mark is in, so that inserting it is not mistaken for a step of the
        // call.
        const int steps = f.undoCount();
        f.v.cefChangeMarkItem(json(QJsonObject{{"groupName", group->name()}, {"oldName", old}, {"newName", next}}));
        QCOMPARE(f.undoCount(), steps + 1);
        QCOMPARE(f.refresh(), QStringLiteral("cefChangeMarkItem"));
        bool hasNew = false, hasOld = false;
        // The children include more than marks; objToMark() gives null for the others.
        for (JXObject* o : f.a->children())
            if (JXMark* m = o->objToMark()) {
                hasOld = hasOld || m->markName() == old;
                // A new mark is looked for only when a row names one. In the "same name" row next
                // equals old, and a mark left over there belongs to hasOld.
                hasNew = hasNew || (newMark >= 0 && m->markName() == next);
            }
        QVERIFY(!hasOld);
        QCOMPARE(hasNew, carried);
    }

    // A mark the topic lacks: no change, no empty undo step, no refresh.
    void missingMarkChangesNothing()
    {
        Outline f;
        f.view.selectItems({f.a}, false);
        JXMarkGroup* group = JXMarkSheet::getInstance().groupAt(1);
        const int steps = f.undoCount();
        f.v.cefChangeMarkItem(json(QJsonObject{{"groupName", group->name()},
                                               {"oldName", QString(group->markAt(2)->name)},
                                               {"newName", "delete"}}));
        QCOMPARE(f.undoCount(), steps);
        QCOMPARE(f.refresh(), QStringLiteral("marker"));
    }

    // A long note is laid out 400 wide with a height worked out for it, and one undo brings back
    // the earlier text.
    void wideNoteIsStored400Wide()
    {
        Outline f;
        // The topic needs a note beforehand, since a change to a topic without one is ignored (see
        // emptyNoteStaysEmpty).
        f.a->setNoteHtml("<html><body><p>n</p></body></html>");
        f.view.selectItems({f.a}, false);
        // Turns 300 letters into 150 times "w w", 450 characters in all. The blanks give the text
        // places to wrap; a single long word would have none.
        const QString wide = QStringLiteral("<body><p>%1</p></body>").arg(QString(300, QLatin1Char('w')).replace("ww", "w w"));
        f.v.cefChangeNote(wide);
        QCOMPARE(f.refresh(), QStringLiteral("cefChangeNote"));
        QVERIFY(f.a->noteHtml().contains("w w"));
        QCOMPARE(f.a->note().width, 400);
        QVERIFY(f.a->note().height > 0);
        QVERIFY(f.undo());
        QVERIFY(f.a->noteHtml().contains("<p>n</p>"));
    }

    // The slot changes an existing note but does not create one.
    void emptyNoteStaysEmpty()
    {
        Outline f;
        f.view.selectItems({f.a}, false);
        f.v.cefChangeNote("<body><p>x</p></body>");
        QVERIFY(f.a->noteHtml().isEmpty());
    }

    // One attachment is present, so 0 is the only valid index. "1" is just past the end.
    void openAttachOutOfRangeOpensNothing_data()
    {
        QTest::addColumn<QString>("index");
        QTest::newRow("count") << "1";
        QTest::newRow("negative") << "-1";
        // toInt() gives 0 for text that is no number. Unless its ok flag is heeded, "x" would mean
        // the first attachment and delete it.
        QTest::newRow("not a number") << "x";
    }
    // The same bad index goes to opening and to deleting; neither may change the list or the
    // history. The valid "0" at the end shows that the deletion itself works and can be undone.
    void openAttachOutOfRangeOpensNothing()
    {
        QFETCH(QString, index);
        Outline f;
        auto* attachment = new JXAttachment;
        attachment->name = "a.txt";
        attachment->path = "a.txt";
        f.a->attachmentSheet()->appendAttachment(attachment);
        f.view.selectItems({f.a}, false);
        const int steps = f.undoCount();
        f.v.cefOpenAttach(index);
        f.v.cefDeleteAttach(index);
        QCOMPARE(f.a->attachmentSheet()->count(), 1);
        QCOMPARE(f.undoCount(), steps);
        f.v.cefDeleteAttach("0");
        QCOMPARE(f.a->attachmentSheet()->count(), 0);
        QCOMPARE(f.refresh(), QStringLiteral("cefDeleteAttach"));
        QVERIFY(f.undo());
        QCOMPARE(f.a->attachmentSheet()->count(), 1);
    }

    // The picture's id counts only as a JSON string, although the two topic ids in the same object
    // are numbers.
    void movePicture_data()
    {
        QTest::addColumn<bool>("idAsText");
        QTest::newRow("id as text moves") << true;
        QTest::newRow("id as number does not") << false;
    }
    void movePicture()
    {
        QFETCH(bool, idAsText);
        Outline f;
        auto* picture = new JXImage;
        QPixmap red(20, 10);
        red.fill(Qt::red);
        picture->setBitmap(red, "png");
        picture->setSize(QSizeF(20, 10));
        f.a->appendChild(picture, true);
        // The same id in both forms, so the JSON type is the only difference between the rows.
        const QJsonValue pic = idAsText ? QJsonValue(f.id(picture)) : QJsonValue(double(picture->id()));
        f.v.cefMovePicture(json(QJsonObject{{"oldTopic", double(f.a->id())}, {"newTopic", double(f.b->id())}, {"picID", pic}}));
        // The picture must hang under the new topic, or still under the old one when the call was
        // ignored. The casts give QCOMPARE the same type on both sides.
        QCOMPARE(picture->parentObj(), idAsText ? static_cast<JXObject*>(f.b) : static_cast<JXObject*>(f.a));
        QCOMPARE(f.refresh(), idAsText ? QStringLiteral("cefMovePicture") : QStringLiteral("marker"));
        if (idAsText) {
            QVERIFY(f.undo());
            // After the undo the topics' children are searched and the old pointer is left alone:
            // what counts is that A has one picture again and B has none.
            auto pictureIds = [](JXMMShape* t) {
                QList<uint> ids;
                for (JXObject* o : t->children())
                    if (JXImage* image = o ? o->objToImage() : nullptr)
                        ids << image->id();
                return ids;
            };
            QCOMPARE(pictureIds(f.a).size(), 1);
            QCOMPARE(pictureIds(f.b), QList<uint>{});
        }
    }

    // ---- drops ------------------------------------------------------------------------
    void dropPlan_data()
    {
        QTest::addColumn<QString>("urls"); // %1 = a picture file
        QTest::addColumn<QStringList>("menu");
        QTest::addColumn<int>("direct");
        QTest::addColumn<int>("ctrl");
        // The upper-case ending checks that the file type is recognised whatever its case.
        QTest::newRow("document") << "file:///tmp/x/map.RMFX"
                                  << QStringList{"Open the file", "Add as attachment", "Add as hyperlink"} << -1 << 0;
        QTest::newRow("picture") << "%1" << QStringList{"Add as picture", "Add as attachment", "Add as hyperlink"}
                                 << -1 << 3;
        // Several files, one per line, give the entries of both kinds in one menu, and Ctrl
        // follows the document: 0, not the picture's 3.
        QTest::newRow("document and picture") << "file:///tmp/x/a.md\n%1"
                                              << QStringList{"Open the file", "Add as picture", "Add as attachment",
                                                             "Add as hyperlink"}
                                              << -1 << 0;
        QTest::newRow("plain text") << "some words" << QStringList{} << 1 << 1;
        // A web address sets the direct mode to 4 even though the picture before it adds a menu
        // entry.
        QTest::newRow("web after picture") << "%1\nhttps://example.org/" << QStringList{"Add as picture"} << 4 << 4;
        QTest::newRow("other file") << "file:///tmp/x/a.bin"
                                    << QStringList{"Add as attachment", "Add as hyperlink"} << -1 << 5;
        // A drawing that cannot be read is not offered as a picture and gets the same plan as any
        // other file.
        QTest::newRow("unreadable drawing") << "file:///tmp/x/d.tspx"
                                            << QStringList{"Add as attachment", "Add as hyperlink"} << -1 << 5;
    }
    void dropPlan()
    {
        QFETCH(QString, urls);
        QFETCH(QStringList, menu);
        QFETCH(int, direct);
        QFETCH(int, ctrl);
        QTemporaryDir dir;
        // A real image is written for the rows with %1, because a picture has to be readable to
        // count as one.
        const QString png = dir.filePath("p.png");
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(Qt::green);
        QVERIFY(image.save(png));
        const CefOutlineView::DropPlan plan = CefOutlineView::planDrop(urls.contains("%1") ? urls.arg("file://" + png) : urls);
        QCOMPARE(plan.menu, menu);
        QCOMPARE(plan.directMode, direct);
        QCOMPARE(plan.ctrlMode, ctrl);
        if (urls.contains("%1"))
            QVERIFY(plan.entries.contains(png));
    }

    // A drop takes two calls: the first hands over the data, the second gives the topic and the
    // position and does the work. They have to come in this order.
    void droppedTextBecomesTopicText()
    {
        Outline f;
        f.v.cefDragDataInOutline(json(QJsonObject{{"mimeDataHtml", ""}, {"mimeDataText", "dropped words"}}), QString());
        f.v.cefOutDragEvent(json(QJsonObject{{"id", double(f.b->id())}, {"positionX", 10}, {"positionY", 10}}));
        QVERIFY(plain(f.b).contains("dropped words"));
        QCOMPARE(f.refresh(), QStringLiteral("cefOutDragEvent"));
    }

    // Closing the drop menu without a choice still refreshes the page.
    void dropMenuClosedWithoutChoiceRefreshes()
    {
        Outline f;
        f.v.cefDragDataInOutline(QString(), "file:///tmp/none/map.rmfx");
        // The menu runs its own event loop inside cefOutDragEvent(), so the test cannot go on
        // until it closes. The timer fires within that loop and closes it.
        QTimer closer;
        QStringList seen;
        closer.setInterval(20);
        QObject::connect(&closer, &QTimer::timeout, [&] {
            // Until the menu is up there is no active popup, the cast gives null and the timer
            // simply tries again 20 ms later.
            if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                // The entries are read before the menu is closed, as they may not exist
                // afterwards.
                for (QAction* a : menu->actions())
                    seen << a->text();
                menu->close();
            }
        });
        closer.start();
        f.v.cefOutDragEvent(json(QJsonObject{{"id", double(f.b->id())}, {"positionX", 10}, {"positionY", 10}}));
        QCOMPARE(seen, (QStringList{"Open the file", "Add as attachment", "Add as hyperlink"}));
        QCOMPARE(f.refresh(), QStringLiteral("cefOutDragEvent"));
        // No choice means no change: the topic the file was dropped on keeps its text and nothing
        // is added.
        QCOMPARE(subTexts(f.root()), (QStringList{"A", "B", "C"}));
    }
};

// Makes the application object that the widgets need and runs the slots. The moc file is included
// below it because the Q_OBJECT class is defined in this .cpp and not in a header.
QTEST_MAIN(TestOutlineEdits)
#include "test_outline_edits.moc"
