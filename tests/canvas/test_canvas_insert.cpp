// Topic insertion commands of the main window, their ribbon buttons and the
// canvas keys that reach them.
#include <QtTest>

#include <QAbstractButton>
#include <QLabel>
#include <QMainWindow>
#include <QShortcut>
#include <QTextDocument>
#include <QTextEdit>

#include "ActionManager.h"
#include "AppFrame.h"
#include "AppWindow.h"
#include "DataFormat.h"
#include "CommandEntries.h"
#include "CustomMsgBox.h"
#include "EditCommands.h"
#include "GCustomShortcut.h"
#include "JXImage.h"
#include "JXMMShape.h"
#include "JXText.h"
#include "JXTool.h"
#include "ModalResponder.h"
#include "QtitanRibbon.h"
#include "TextLabel.h"
#include "canvas_fixture.h"
#include "RibbonEntries.h"

namespace {

// Adds the counts that the tests read before and after a command. Both the page and the undo
// manager are asked anew at each call, so a value saved in a local stays a snapshot to compare
// with.
struct InsertFixture : CanvasFixture
{
    JXMMShape* root() const { return page()->centerTopic(); }
    int undoCount() const { return doc->actionManager()->undoCount(); }
    int topicCount() const { return countTopics(root()); }
    // Counts the given topic and its descendants by recursion: a topic with two leaf children
    // gives 1 + 1 + 1 = 3. The pointer must not be null. Objects that hang on the page without
    // being sub-shapes are not counted, which is why some insertions are expected to add 0 topics.
    static int countTopics(JXMMShape* t)
    {
        int n = 1;
        for (int i = 0; i < t->subShapeNum(); ++i)
            n += countTopics(t->subShapeAt(i));
        return n;
    }
    // Cheap direct children of the page, so that it holds `count` in all.
    void fillPageTo(int count)
    {
        // The count is read again on each turn, so a page that already holds that many children or
        // more is left as it is.
        while (page()->childCount() < count) {
            // The 25 given here is what nodeLimitWarnsOnceThenTypingGoesOn looks for in type()
            // when it takes fillers off the page again, so the two places must change together.
            auto* filler = new JXImage(25);
            page()->appendChild(filler, false);
        }
    }
};

// Runs an editing command by its slot name (the rows name them); the picture
// is the topic commands', run through the window's command table.
bool runCommand(AppFrame& window, const QByteArray& slot)
{
    // The picture command goes by its id in CommandEntries and not by a slot name, so it needs its
    // own branch. A window without that table gives false.
    if (slot == "addPicture") {
        CommandEntries* entries = window.get<CommandEntries>();
        return entries && entries->run(QStringLiteral("AddPicture"));
    }
    EditCommands* edit = window.commands<EditCommands>();
    // The slot is looked up by name at run time, and an unknown name gives false, so a misspelt
    // data row fails its QVERIFY. The direct connection runs the command before this returns,
    // which lets callers check the result at once. True means that the slot was called, not that
    // anything was inserted.
    return edit && QMetaObject::invokeMethod(edit, slot.constData(), Qt::DirectConnection);
}

// The node-limit warnings showing over the window.
QList<CustomMsgBox*> limitBoxes(InsertFixture& f)
{
    QList<CustomMsgBox*> out;
    // The search covers the whole object tree below the window. A box that was closed may still
    // exist as a child there, so visible ones alone are counted.
    for (CustomMsgBox* box : f.window.findChildren<CustomMsgBox*>())
        if (box->isVisible())
            out << box;
    return out;
}

} // namespace

// Each test builds its own window and document, so no test depends on what an earlier one
// inserted. The functions ending in _data supply the rows for the test of the same name.
class TestCanvasInsert : public QObject
{
    Q_OBJECT
private slots:
    void withoutPageNothingHappens_data();
    void withoutPageNothingHappens();
    void commandsInsertWithOneUndoStep_data();
    void commandsInsertWithOneUndoStep();
    void nodeLimitWarnsAfterInsertion_data();
    void nodeLimitWarnsAfterInsertion();
    void nodeLimitWarnsOnceThenTypingGoesOn();
    void subTopic2WhileEditingKeepsEditing();
    void calloutWhileEditingBreaksParagraph();
    void canvasKeysReachTheCommands_data();
    void canvasKeysReachTheCommands();
    void ribbonGroups();
    void customKeyReplacesSubtopicKey();
};

void TestCanvasInsert::withoutPageNothingHappens_data()
{
    QTest::addColumn<QByteArray>("slot");
    // The slot name also serves as the row name, so a failure report tells directly which command
    // broke.
    for (const char* s : {"addTopic", "addTopicBefore", "addSubTopic", "addSubTopic2", "addParentTopic", "addFloating",
                          "addCallout", "addRelationship", "addRelationshipStraight", "addBoundary", "addSummary",
                          "addPicture"})
        QTest::newRow(s) << QByteArray(s);
}

void TestCanvasInsert::withoutPageNothingHappens()
{
    QFETCH(QByteArray, slot);
    InsertFixture f;
    // The view loses its document while the fixture keeps its own, so the undo count can still be
    // read from that document at the end.
    f.view.setActDocument(nullptr, false);
    QVERIFY(!f.view.page());
    ModalResponder responder;   // a dialog would be recorded as unanswered
    // Taken before the command runs, so that an event recorded ahead of the command's page check
    // would show up as a difference.
    const int events = DataFormat::recentEvents().size();
    QVERIFY(runCommand(f.frame, slot));
    QVERIFY(responder.unanswered().isEmpty());
    QCOMPARE(DataFormat::recentEvents().size(), events);
    QCOMPARE(f.undoCount(), 0);
}

void TestCanvasInsert::commandsInsertWithOneUndoStep_data()
{
    // The second column counts topics reached from the root through sub-shapes. Callout, boundary
    // and floating topic add none there; a summary adds one because its topic belongs to the tree.
    QTest::addColumn<QByteArray>("slot");
    QTest::addColumn<int>("topics");   // topics of the map tree added
    QTest::newRow("subtopic") << QByteArray("addSubTopic") << 1;
    QTest::newRow("subtopic by key") << QByteArray("addSubTopic2") << 1;
    QTest::newRow("callout") << QByteArray("addCallout") << 0;
    QTest::newRow("boundary") << QByteArray("addBoundary") << 0;
    QTest::newRow("summary") << QByteArray("addSummary") << 1;   // the summary's topic
    QTest::newRow("floating") << QByteArray("addFloating") << 0;
}

void TestCanvasInsert::commandsInsertWithOneUndoStep()
{
    QFETCH(QByteArray, slot);
    QFETCH(int, topics);
    InsertFixture f;
    // work on a main topic so that every kind applies
    f.view.selectObject(f.root(), false);
    // This insertion is only preparation. The new topic becomes the active one, and the counts
    // below are taken after it so that its undo step and its topic are not charged to the tested
    // command.
    QVERIFY(runCommand(f.frame, "addSubTopic"));
    JXMMShape* topic = f.view.activeMMShape();
    QVERIFY(topic && topic != f.root());
    const int before = f.undoCount();
    const int tree = f.topicCount();
    const int pageChildren = f.page()->childCount();
    QVERIFY(runCommand(f.frame, slot));
    // Exactly one step must be recorded however many objects the command creates. Otherwise the
    // undo(1) below would take back just a part of the insertion.
    QCOMPARE(f.undoCount(), before + 1);
    QCOMPARE(f.topicCount(), tree + topics);
    QVERIFY(f.doc->actionManager()->undo(1));
    QCOMPARE(f.topicCount(), tree);
    // The topic count cannot show whether a callout, boundary or floating topic was removed, since
    // those rows add 0 to it. The page's child count covers them.
    QCOMPARE(f.page()->childCount(), pageChildren);
}

void TestCanvasInsert::nodeLimitWarnsAfterInsertion_data()
{
    // The column children is the page's size after the tested insertion. The warning needs more
    // than the limit: 30000 stays silent and 30001 warns. The parent topic row exceeds the limit
    // too and still expects no box.
    QTest::addColumn<QByteArray>("slot");
    QTest::addColumn<int>("children");
    QTest::addColumn<bool>("warns");
    QTest::newRow("subtopic at the limit") << QByteArray("addSubTopic") << 30000 << false;
    QTest::newRow("subtopic above it") << QByteArray("addSubTopic") << 30001 << true;
    QTest::newRow("key subtopic above it") << QByteArray("addSubTopic2") << 30001 << true;
    QTest::newRow("parent topic never warns") << QByteArray("addParentTopic") << 30001 << false;
}

void TestCanvasInsert::nodeLimitWarnsAfterInsertion()
{
    QFETCH(QByteArray, slot);
    QFETCH(int, children);
    QFETCH(bool, warns);
    InsertFixture f;
    // children counts the page's objects after the insertion
    const int before = f.page()->childCount();
    QVERIFY(runCommand(f.frame, "addSubTopic"));
    // The first subtopic shows how many page objects one insertion adds, and the page is filled to
    // the target less that number. If a topic adds one object, the row with 30001 fills to 30000
    // and the tested command brings it to 30001. The last check of this test confirms that the sum
    // came out.
    f.fillPageTo(children - (f.page()->childCount() - before));
    const int tree = f.topicCount();
    ModalResponder responder;   // the warning never blocks
    QVERIFY(runCommand(f.frame, slot));
    const QList<CustomMsgBox*> boxes = limitBoxes(f);
    // The insertion and its warning have both happened by now, because runCommand calls the slot
    // directly.
    QCOMPARE(boxes.size(), warns ? 1 : 0);
    if (warns) {
        QVERIFY(boxes[0]->textLabel()->text().contains(QStringLiteral("maximum limit")));
        QVERIFY(!boxes[0]->isModal());
        boxes[0]->buttons().value(0)->click();
        QTRY_VERIFY(limitBoxes(f).isEmpty());
    }
    QVERIFY(responder.seen().isEmpty());
    QCOMPARE(f.topicCount(), tree + 1);   // the topic stays
    QCOMPARE(f.page()->childCount(), children);
}

// Enter on a page above the limit, the word typed at once: the box comes for
// the first new topic only and takes none of the keys, so every word reaches
// its topic. Back under the limit and past it again, it warns again.
void TestCanvasInsert::nodeLimitWarnsOnceThenTypingGoesOn()
{
    InsertFixture f;
    f.window.show();
    // Keyboard focus matters in this test, so the window has to be on screen before focus is set
    // and keys are sent.
    QVERIFY(QTest::qWaitForWindowExposed(&f.window));
    QVERIFY(runCommand(f.frame, "addSubTopic"));
    // The page starts above the limit, so each of the three typed topics would be reason enough
    // for a warning. That makes a single box proof that the later ones were held back.
    f.fillPageTo(EditCommands::kNodeLimit + 1);
    f.view.setFocus(Qt::OtherFocusReason);
    QTRY_VERIFY(f.view.inputAnchor()->hasFocus());
    ModalResponder responder;   // any modal box fails the test
    // Types one topic the way a user does: Return creates it, the letters go into its text, and a
    // second Return ends the editing. The focus widget is asked for again before each key, because
    // the first letter may move the focus from the canvas to the text editor.
    auto typeTopic = [&f](const QString& word) {
        QWidget* keys = QApplication::focusWidget();
        QVERIFY(keys);
        QTest::keyClick(keys, Qt::Key_Return);
        // no wait between Enter and the word: the keys go where the focus is
        for (QChar c : word)
            QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
        // Fetched before the closing Return, while the new topic is still the active one, so that
        // its text can be compared afterwards.
        JXMMShape* added = f.view.activeMMShape();
        QVERIFY(added);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(!f.view.isEditting());
        QCOMPARE(added->text()->plainText(), word);
    };
    const int tree = f.topicCount();
    typeTopic(QStringLiteral("first"));
    QCOMPARE(limitBoxes(f).size(), 1);
    typeTopic(QStringLiteral("second"));
    typeTopic(QStringLiteral("third"));
    QCOMPARE(f.topicCount(), tree + 3);
    // Still the box from the first topic: it was left open during the other two, and no second one
    // joined it.
    QCOMPARE(limitBoxes(f).size(), 1);
    limitBoxes(f)[0]->buttons().value(0)->click();
    QTRY_VERIFY(limitBoxes(f).isEmpty());
    // under the limit again, then past it
    for (int i = f.page()->childCount() - 1; i >= 0 && f.page()->childCount() >= EditCommands::kNodeLimit; --i)
        if (f.page()->childAt(i)->type() == 25)   // a filler
            f.page()->removeChild(f.page()->childAt(i), true);
    // The loop above stops at kNodeLimit - 1 objects. It walks from the last child down, so a
    // removal does not shift the indexes still to be visited. This insertion must stay within the
    // limit and show no box; after it, the earlier warning no longer holds back a new one.
    QVERIFY(runCommand(f.frame, "addSubTopic"));
    QVERIFY(limitBoxes(f).isEmpty());
    // Fillers raise the page past the limit without running a command, so the box counted below
    // comes from the subtopic that follows.
    f.fillPageTo(EditCommands::kNodeLimit + 1);
    QVERIFY(runCommand(f.frame, "addSubTopic"));
    QCOMPARE(limitBoxes(f).size(), 1);
    QVERIFY(responder.seen().isEmpty());
}

void TestCanvasInsert::subTopic2WhileEditingKeepsEditing()
{
    InsertFixture f;
    f.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.window));
    f.view.selectObject(f.root(), false);
    QVERIFY(f.view.startTextEdit(f.root()->text(), QPointF()));
    QVERIFY(f.view.isEditting());
    const int tree = f.topicCount();
    // The slot behind the key leaves the tree alone while a text is being edited and does not end
    // the editing. The call itself still succeeds, so the unchanged count is the real check.
    QVERIFY(runCommand(f.frame, "addSubTopic2"));
    QCOMPARE(f.topicCount(), tree);
    QVERIFY(f.view.isEditting());
    // The plain slot does insert in the same situation, which is the difference between the two
    // commands that this test fixes.
    QVERIFY(runCommand(f.frame, "addSubTopic"));
    QCOMPARE(f.topicCount(), tree + 1);
}

void TestCanvasInsert::calloutWhileEditingBreaksParagraph()
{
    InsertFixture f;
    f.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.window));
    f.view.selectObject(f.root(), false);
    QVERIFY(f.view.startTextEdit(f.root()->text(), QPointF()));
    // A static pointer shared by the text objects, so it is read after startTextEdit has begun the
    // editing.
    QTextEdit* ed = JXText::s_richEdit;
    QVERIFY(ed);
    const int blocks = ed->document()->blockCount();
    const int undoSteps = ed->document()->availableUndoSteps();
    const int children = f.page()->childCount();
    // During editing this command splits the paragraph in the text instead of adding a callout.
    // One more block, the same number of page children and a running editor together show that.
    QVERIFY(runCommand(f.frame, "addCallout"));
    QCOMPARE(ed->document()->blockCount(), blocks + 1);
    // The break must not add an undo step of its own to the editor's document.
    QCOMPARE(ed->document()->availableUndoSteps(), undoSteps);
    QCOMPARE(f.page()->childCount(), children);
    QVERIFY(f.view.isEditting());
}

void TestCanvasInsert::canvasKeysReachTheCommands_data()
{
    // Siblings are counted under the root and children under the selected topic. The column before
    // matters just for the rows that add a sibling.
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("siblingsAdded");
    QTest::addColumn<int>("childrenAdded");
    QTest::addColumn<bool>("before");
    QTest::newRow("Enter") << int(Qt::Key_Return) << int(Qt::NoModifier) << 1 << 0 << false;
    QTest::newRow("Shift+Enter") << int(Qt::Key_Return) << int(Qt::ShiftModifier) << 1 << 0 << true;
    QTest::newRow("Insert") << int(Qt::Key_Insert) << int(Qt::NoModifier) << 0 << 1 << false;
    QTest::newRow("Ctrl+Enter") << int(Qt::Key_Return) << int(Qt::ControlModifier) << 0 << 1 << false;
}

void TestCanvasInsert::canvasKeysReachTheCommands()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, siblingsAdded);
    QFETCH(int, childrenAdded);
    QFETCH(bool, before);
    InsertFixture f;
    f.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.window));
    QVERIFY(runCommand(f.frame, "addSubTopic"));
    JXMMShape* topic = f.view.activeMMShape();
    QVERIFY(topic && topic != f.root());
    const int siblings = f.root()->subShapeNum();
    f.view.setFocus(Qt::OtherFocusReason);
    QTRY_VERIFY(f.view.inputAnchor()->hasFocus());
    // The key is sent to the view's input anchor, which holds the canvas focus, so it takes the
    // route of a real key press and not a direct slot call.
    QTest::keyClick(f.view.inputAnchor(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(f.root()->subShapeNum(), siblings + siblingsAdded);
    // The topic was created a moment ago and has no children yet, so its count can be compared
    // with the expected number without a value from before.
    QCOMPARE(topic->subShapeNum(), childrenAdded);
    if (siblingsAdded) {
        JXMMShape* added = f.view.activeMMShape();
        QVERIFY(added && added != topic);
        int at = -1, was = -1;
        for (int i = 0; i < f.root()->subShapeNum(); ++i) {
            if (f.root()->subShapeAt(i) == added)
                at = i;
            if (f.root()->subShapeAt(i) == topic)
                was = i;
        }
        // Both indexes are read after the insertion. With the topic first at 0, Enter puts the new
        // one at 1, so 1 = 0 + 1. Shift+Enter puts it at 0 and moves the topic to 1, so 0 = 1 - 1.
        QCOMPARE(at, was + (before ? -1 : 1));
    }
}

void TestCanvasInsert::ribbonGroups()
{
    InsertFixture f;
    Qtitan::RibbonGroup* topic = ribbonGroup(f.frame.ribbonBar(), QStringLiteral("Topic"));
    Qtitan::RibbonGroup* insert = ribbonGroup(f.frame.ribbonBar(), QStringLiteral("Insert"));
    QVERIFY(topic);
    QVERIFY(insert);
    QStringList texts;
    for (QAction* a : insert->actions())
        if (!a->isSeparator())
            texts << a->text();
    for (const char* label : {"Relationship", "Callout", "Boundary", "Summary", "Picture"})
        QVERIFY2(texts.contains(QString::fromLatin1(label)), label);
    // a ribbon button runs its command
    QAction* boundary = nullptr;
    for (QAction* a : insert->actions())
        if (a->text() == QLatin1String("Boundary"))
            boundary = a;
    QVERIFY(boundary);
    QCOMPARE(boundary->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_B));
    QCOMPARE(boundary->whatsThis(), QStringLiteral("AddBoundary"));
    // The boundary needs a topic to enclose, so one is added and left active. The undo count is
    // read after this, and the button's own step is then the difference of one.
    QVERIFY(runCommand(f.frame, "addSubTopic"));
    const int before = f.undoCount();
    boundary->trigger();
    QCOMPARE(f.undoCount(), before + 1);
    // with a topic selected the button is enabled once its command is in the program
    // (the boundary just inserted is selected now, and a boundary takes no topics)
    f.view.selectObject(f.root(), false);
    // The states are refreshed here explicitly, so the check below sees the new selection and not
    // the boundary's.
    f.frame.updateActionStates(-1);
    QAction* multiple = nullptr;
    for (QAction* a : topic->actions())
        if (a->whatsThis() == QLatin1String("AddMutipleTopic"))
            multiple = a;
    QVERIFY(multiple);
    QVERIFY(multiple->isEnabled());
}

void TestCanvasInsert::customKeyReplacesSubtopicKey()
{
    TestConfigDir config;
    // Drops the existing instance, so that the entry set below goes into a fresh one. The entry
    // has to be in place before the window is made, because the test expects the window's actions
    // to carry it from the start.
    GCustomShortcut::resetInstance();
    GCustomShortcut::Entry e;
    e.id = QStringLiteral("AddSubTopic");
    e.keys = QStringList{QStringLiteral("Ctrl+J")};
    GCustomShortcut::instance()->setEntry(e);
    {
        const auto mainWindow = makeMainWindow();
        QMainWindow& window = *mainWindow;
        AppFrame& frame = *AppFrame::of(mainWindow.get());
        QAction* sub = nullptr;
        for (QAction* a : window.findChildren<QAction*>())
            if (a->whatsThis() == QLatin1String("AddSubTopic"))
                sub = a;
        QVERIFY(sub);
        QCOMPARE(sub->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_J));
        // The action's data holds a tab followed by the key in the platform's own spelling, so it
        // has to follow the custom key as the shortcut does.
        QCOMPARE(sub->data().toString(), QStringLiteral("\t") + QKeySequence(Qt::CTRL | Qt::Key_J).toString(QKeySequence::NativeText));
        // the canvas keys stay
        QStringList keys;
        // The canvas keys are separate QShortcut objects and not the action's shortcut, so
        // replacing the action's key must leave them in place.
        for (QShortcut* sc : frame.commands<EditCommands>()->topicShortcuts())
            keys << sc->key().toString();
        QVERIFY(keys.contains(QStringLiteral("Ins")));
        QVERIFY(keys.contains(QStringLiteral("Ctrl+Return")));
    }
    // Runs after the inner block has destroyed the window, and keeps Ctrl+J from reaching whatever
    // asks for the shortcuts next.
    GCustomShortcut::resetInstance();
}

QTEST_MAIN(TestCanvasInsert)
#include "test_canvas_insert.moc"
