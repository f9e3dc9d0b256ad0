// Undo steps over recorded snapshots: the kind of an object comes back, a
// laid-out page is laid out again after undo and redo, the page reports
// a changed size once, and no step follows an object another step replaced.
#include "model_view_fixture.h"
#include "ModelFixture.h"
#include "ActionManager.h"
#include "JXBoundary.h"
#include "JXDocXml.h"
#include "JXImage.h"
#include "JXLayoutMindmap.h"
#include "JXPage.h"
#include "JXSelectTool.h"
#include "JXTextFormat.h"
#include "NoteAction.h"
#include "PageEngine.h"
#include "PageRemoveAction.h"
#include "TaskAction.h"

#include <QtTest>

using KindMaker = std::function<JXItem*(MapFixture&)>;
// Qt Test keeps table values in QVariant, so a function type needs this declaration before it can
// be used with addColumn and QFETCH. It has to stand at global scope, ahead of the first use.
Q_DECLARE_METATYPE(KindMaker)
// Edits made through the view's commands, given a picture file.
using EditScript = std::function<void(MapFixture&, const QString& picture)>;
// A script gets the fixture by reference because it may change it: the row that deletes the page
// points f.page at the restored one, and the test goes on with that.
Q_DECLARE_METATYPE(EditScript)
Q_DECLARE_METATYPE(JXTextFormat)

class TestModelUndo : public QObject
{
    Q_OBJECT
private slots:
    void kindComesBack_data();
    void kindComesBack();
    void undoLaysOutAgain();
    void extendPageReportsChangeOnce();
    void pictureBytesComeBack();
    void textFormatStepComesBackExactly_data();
    void textFormatStepComesBackExactly();
    void layoutStepComesBackExactly_data();
    void layoutStepComesBackExactly();
    void mapStepComesBackExactly_data();
    void mapStepComesBackExactly();
    void groupRecordsOneStep_data();
    void groupRecordsOneStep();
    void groupedMarkAndTaskComeBackTogether();
    void stepsFollowNoReplacedObject_data();
    void stepsFollowNoReplacedObject();
    void addedSiblingsComeBackInPlace();
};

// Each row gives a function that puts one object on the fixture's page, the type number it starts
// with and the number it is changed to. The starting number is checked against the fresh object,
// so a wrong row fails before any undo.
void TestModelUndo::kindComesBack_data()
{
    QTest::addColumn<KindMaker>("make");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::newRow("sub-topic made floating") << KindMaker([](MapFixture& f) -> JXItem* {
        return f.build(1, 1).first()->subShapeAt(0);
    }) << 29 << 30;
    QTest::newRow("main topic made sub-topic") << KindMaker([](MapFixture& f) -> JXItem* {
        return f.build(1, 0).first();
    }) << 28 << 29;
    QTest::newRow("picture made clip art") << KindMaker([](MapFixture& f) -> JXItem* {
        auto* img = new JXImage(JXKind::Picture);
        f.page->addShape(img, true);
        return img;
    }) << 25 << 39;
    QTest::newRow("boundary made summary") << KindMaker([](MapFixture& f) -> JXItem* {
        auto* b = new JXBoundary(JXKind::Boundary);
        // The boundary refers to its topic by id, so the topic is built first and the boundary is
        // added to the page only once the id is in place.
        b->topicIds = {f.build(1, 0).first()->id()};
        f.page->addShape(b, true);
        return b;
    }) << 33 << 34;
}

void TestModelUndo::kindComesBack()
{
    QFETCH(KindMaker, make);
    QFETCH(int, from);
    QFETCH(int, to);
    MapFixture f;
    JXItem* item = make(f);
    QCOMPARE(item->type(), from);
    ActionManager::preUndoAction(f.page, JXUndoKind::ResizeShape);
    // The item is recorded before its type changes, because the step has to hold the old state.
    // The order is open the record, name the item, change it, close the record.
    ActionManager::addChangedItem(item, 0x2000);
    item->setType(to);
    QVERIFY(ActionManager::addUndoAction());
    QVERIFY(f.doc->actionManager()->undo(1));
    // The same pointer is read after undo and redo, so the step must restore the type on the
    // existing object and not put a new one in its place.
    QCOMPARE(item->type(), from);
    QVERIFY(f.doc->actionManager()->redo(1));
    QCOMPARE(item->type(), to);
}

void TestModelUndo::undoLaysOutAgain()
{
    MapFixture f;
    const QVector<JXMMShape*> mains = f.build(3, 2);
    const QMap<uint, QRectF> before = f.geometry();
    JXMMShape* gone = mains[1];
    // The ids of the topic and its two subtopics are taken while the branch still exists. After
    // the deletion everything is looked up by these ids, as the old pointers may no longer stand
    // for what is on the page.
    const QVector<uint> goneIds{gone->id(), gone->subShapeAt(0)->id(), gone->subShapeAt(1)->id()};

    ActionManager::preUndoAction(f.page, JXUndoKind::DeleteShape);
    // The layout is saved before the deletion and the new layout runs before the record closes, so
    // positions from both sides belong to the one step.
    ActionManager::backupLayoutData(0x3);
    ActionManager::addDeletedItem(gone);
    JXLayoutMindmap::reLayoutMindMap(f.page);
    QVERIFY(ActionManager::addUndoAction());
    QVERIFY(!f.page->getMMShapeByID(goneIds.first()));
    // the view shows another page: the step itself lays out the page it restores
    JXPage* other = f.doc->createPage(-1);
    f.view.setActivePage(other, false, false);

    QVERIFY(f.doc->actionManager()->undo(1));
    QCOMPARE(f.geometry(), before);
    // the restored branch is laid out and indexed, nothing waits for a layout
    PageEngine* e = PageEngine::peek(f.page);
    QVERIFY(e);
    QVERIFY(e->pendingAdds.isEmpty());
    for (uint id : goneIds) {
        JXMMShape* t = f.page->getMMShapeByID(id);
        QVERIFY(t);
        QVERIFY(!t->m_layoutDirty);
        QVERIFY2(e->grid.contains(static_cast<JXOpeObject*>(t)), "restored topic is in the spatial index");
        // Being in the index is not enough: the indexed rectangle must cover the topic's present
        // centre, or the topic would be filed under a place where it no longer is.
        QVERIFY(e->grid.rectOf(static_cast<JXOpeObject*>(t)).contains(t->rect().center()));
    }
    QVERIFY(f.page->pageRect().contains(f.page->getMMShapeByID(goneIds.last())->rect()));
    for (JXMMShape* t : f.page->getMMShapeAll(false))
        QVERIFY2(!t->m_layoutDirty, qPrintable(t->text()->plainText()));

    QVERIFY(f.doc->actionManager()->redo(1));
    QVERIFY(e->pendingAdds.isEmpty());
    for (JXMMShape* t : f.page->getMMShapeAll(false))
        QVERIFY2(!t->m_layoutDirty, qPrintable(t->text()->plainText()));
    // After the redo none of the three ids may be found, so the subtopics must go together with
    // their parent.
    for (uint id : goneIds)
        QVERIFY(!f.page->getMMShapeByID(id));
}

void TestModelUndo::extendPageReportsChangeOnce()
{
    MapFixture f;
    f.build(2, 0);
    // The first call settles the page size. Only then can the next call, made with nothing
    // changed, be expected to report nothing.
    f.page->extendPage();
    f.view.clearLog();
    f.page->extendPage();
    QVERIFY(!f.view.codes().contains(JXViewEvent::SceneSizeChanged));

    JXMMShape* far = f.root->addSubTopic(nullptr, false, false);
    far->text()->setPlainText(QStringLiteral("far"));
    JXLayoutMindmap::reLayoutMindMap(f.page);
    auto* img = new JXImage(JXKind::Picture);
    img->setSize(QSizeF(10, 10));
    // The picture is pinned far from the map and covers (4000, 3000) to (4010, 3010), so the page
    // has to grow to hold it.
    img->setPin(QPointF(4000, 3000));
    f.page->addShape(img, true);
    JXLayoutMindmap::reLayoutMindMap(f.page);
    // The log is emptied after the layout, so a size report made by the layout itself is not
    // counted as one from extendPage.
    f.view.clearLog();
    f.page->extendPage();
    QCOMPARE(f.view.codes().count(JXViewEvent::SceneSizeChanged), 1);
    QVERIFY(f.page->pageRect().contains(QRectF(4000, 3000, 10, 10)));
    f.view.clearLog();
    f.page->extendPage();
    QCOMPARE(f.view.codes().count(JXViewEvent::SceneSizeChanged), 0);
}

// A free picture swapped inside a caller's record gets its old picture back.
void TestModelUndo::pictureBytesComeBack()
{
    MapFixture f;
    QPixmap red(16, 16), blue(16, 16);
    red.fill(Qt::red);
    blue.fill(Qt::blue);
    auto* img = new JXImage(JXKind::Picture);
    // The red picture is set before the record opens. It is therefore the state that undo returns
    // to and not part of the step.
    img->setBitmap(red, QStringLiteral("png"));
    f.page->addShape(img, true);
    ActionManager::preUndoAction(f.page, JXUndoKind::ReplacePicture);
    // The test never names the picture as a changed item, so changeBitmap itself has to put the
    // old picture into the open record.
    QVERIFY(img->changeBitmap(blue, QStringLiteral("png")));
    QVERIFY(ActionManager::addUndoAction());
    // Each pixmap is filled with a single colour, so one pixel is enough to tell which picture is
    // in place.
    QCOMPARE(img->pixmap().toImage().pixelColor(3, 3), QColor(Qt::blue));
    QVERIFY(f.doc->actionManager()->undo(1));
    QCOMPARE(img->pixmap().toImage().pixelColor(3, 3), QColor(Qt::red));
    QVERIFY(f.doc->actionManager()->redo(1));
    QCOMPARE(img->pixmap().toImage().pixelColor(3, 3), QColor(Qt::blue));
}

// The format carries the values and the mask tells which of them to apply, so each row changes one
// property and leaves the others out.
void TestModelUndo::textFormatStepComesBackExactly_data()
{
    QTest::addColumn<JXTextFormat>("format");
    QTest::addColumn<unsigned>("mask");
    JXTextFormat big;
    big.charFormat.setFontPointSize(28);
    QTest::newRow("size") << big << unsigned(JXTextFormat::Size);
    JXTextFormat bold;
    bold.charFormat.setFontWeight(75);
    QTest::newRow("weight") << bold << unsigned(JXTextFormat::Weight);
    JXTextFormat red;
    red.textColor = JXColor(QColor(Qt::red));
    // The colour is given both as the text colour and as the foreground of the character format,
    // so the two agree.
    red.charFormat.setForeground(QColor(Qt::red));
    QTest::newRow("colour") << red << unsigned(JXTextFormat::TextColor);
}

// A font change on several topics is one step; undo and redo bring back each
// topic as it was saved, and the layout with it.
void TestModelUndo::textFormatStepComesBackExactly()
{
    QFETCH(JXTextFormat, format);
    QFETCH(unsigned, mask);
    MapFixture f;
    const QVector<JXMMShape*> mains = f.build(3, 2);
    // The picked topics sit on two levels and in three branches: a main topic, the second subtopic
    // of another one, and a third main topic. The step has to hold them all.
    const QVector<JXItem*> picked{mains[0], mains[1]->subShapeAt(1), mains[2]};
    // Saves each picked topic as bytes, in the order of the list, so that a comparison covers
    // everything that is saved and not just the font.
    auto states = [&picked]() {
        QVector<QByteArray> out;
        for (JXItem* i : picked)
            out << JXDocXml::itemState(i, nullptr);
        return out;
    };
    const QVector<QByteArray> before = states();
    const QMap<uint, QRectF> geometryBefore = f.geometry();
    ActionManager* undo = f.doc->actionManager();
    // Counted after the map is built, so the test does not depend on whether building it recorded
    // anything.
    const int steps = undo->undoCount();

    f.view.selectItems(picked, false);
    f.view.setTextFormat(format, mask, false, false);
    QCOMPARE(undo->undoCount(), steps + 1);
    const QVector<QByteArray> after = states();
    const QMap<uint, QRectF> geometryAfter = f.geometry();
    for (int k = 0; k < picked.size(); ++k) {
        // Every topic must have changed and be marked as having text settings of its own. Without
        // this, a command that skipped a topic would still pass the undo check.
        QVERIFY(after[k] != before[k]);
        QVERIFY(static_cast<JXShape*>(picked[k])->customFormatBits() & JXShape::CustomText);
    }

    QVERIFY(undo->undo(1));
    QCOMPARE(states(), before);
    QCOMPARE(f.geometry(), geometryBefore);
    QVERIFY(undo->redo(1));
    QCOMPARE(states(), after);
    QCOMPARE(f.geometry(), geometryAfter);
}

// Seven rows try one layout code each with no layout on the main idea. The last repeats code 6 on
// a main idea that has its own.
void TestModelUndo::layoutStepComesBackExactly_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("rootHasLayout");
    for (int code : {2, 6, 17, 23, 30, 31, 32})
        QTest::newRow(qPrintable(QStringLiteral("layout %1").arg(code))) << code << false;
    QTest::newRow("main idea with a layout of its own") << 6 << true;
}

// The page's layout is one step: undo and redo bring back every item as it
// was saved, the page and the geometry.
void TestModelUndo::layoutStepComesBackExactly()
{
    QFETCH(int, code);
    QFETCH(bool, rootHasLayout);
    MapFixture f;
    const QVector<JXMMShape*> mains = f.build(4, 3);
    // One branch has its own layout before the step begins, so undo and redo are also tried on a
    // map that does not use the same layout throughout.
    mains[1]->setLayoutCode(17);
    if (rootHasLayout)
        f.root->setLayoutCode(2);
    // The layout is run before the states are taken. Otherwise the first geometry would belong to
    // the layout codes as they were before these changes.
    JXLayoutMindmap::reLayoutMindMap(f.page);
    auto states = [&f]() {
        // The page's own state comes first and the items follow in the order of the page's list.
        // The lists are compared by position, so a changed order of objects fails as well.
        QVector<QByteArray> out{JXDocXml::pageState(f.page)};
        for (JXObject* o : f.page->shapes())
            if (JXItem* i = o->objToItem())
                out << JXDocXml::itemState(i, nullptr);
        return out;
    };
    const QVector<QByteArray> before = states();
    const QMap<uint, QRectF> geometryBefore = f.geometry();
    ActionManager* undo = f.doc->actionManager();
    const int steps = undo->undoCount();

    f.view.selectObject(f.root, false);
    f.view.setMapLayout(unsigned(code), QStringLiteral("Map Layout"));
    QCOMPARE(undo->undoCount(), steps + 1);
    QCOMPARE(f.page->layoutCode(), code);
    // The layout goes to the page although the main idea is selected, and the main idea ends with
    // none of its own. In the last row the main idea goes from 2 to 0 while the page takes 6, and
    // both changes have to be in the one step.
    QCOMPARE(f.root->layoutCode(), 0);
    const QVector<QByteArray> after = states();
    const QMap<uint, QRectF> geometryAfter = f.geometry();
    // Guards against a command that changes nothing, for which the undo checks would pass without
    // testing anything.
    QVERIFY(after != before);

    QVERIFY(undo->undo(1));
    QCOMPARE(states(), before);
    QCOMPARE(f.geometry(), geometryBefore);
    QVERIFY(undo->redo(1));
    QCOMPARE(states(), after);
    QCOMPARE(f.geometry(), geometryAfter);
}


// The indexes count from 0 in a map of six main topics with eight subtopics each, so 2 and 3 mean
// the fourth subtopic of the third main topic.
void TestModelUndo::mapStepComesBackExactly_data()
{
    QTest::addColumn<QString>("step");
    QTest::addColumn<int>("main"); // the main topic it is made on
    QTest::addColumn<int>("sub");  // its subtopic, -1 the main topic itself
    QTest::newRow("a subtopic deleted") << "delete" << 2 << 3;
    QTest::newRow("a main topic and its branch deleted") << "delete" << 2 << -1;
    QTest::newRow("the last main topic's branch deleted") << "delete" << 5 << -1;
    QTest::newRow("subtopics of two main topics deleted") << "delete two" << 1 << 0;
    QTest::newRow("a subtopic added") << "add" << 3 << -1;
    QTest::newRow("a topic added before the first") << "add before" << 0 << 0;
}

// Adding and deleting are one step each: undo and redo bring back every
// item's saved state and the geometry, however the page's objects moved.
void TestModelUndo::mapStepComesBackExactly()
{
    QFETCH(QString, step);
    QFETCH(int, main);
    QFETCH(int, sub);
    MapFixture f;
    const QVector<JXMMShape*> mains = f.build(6, 8);
    auto states = [&f]() {
        // The states are keyed by id, so the order of the objects on the page does not count here.
        // A missing, extra or altered item still does.
        QMap<uint, QByteArray> out;
        for (JXObject* o : f.page->shapes())
            if (JXItem* i = o->objToItem())
                out.insert(i->id(), JXDocXml::itemState(i, nullptr));
        return out;
    };
    const QMap<uint, QByteArray> before = states();
    const QMap<uint, QRectF> geometryBefore = f.geometry();
    ActionManager* undo = f.doc->actionManager();
    const int steps = undo->undoCount();

    // A negative sub picks the main topic itself; otherwise the subtopic at that index is used.
    JXMMShape* t = sub < 0 ? mains.at(main) : mains.at(main)->subShapeAt(sub);
    if (step == QLatin1String("delete two")) {
        // The second topic comes from the branch two further on: with main 1 and sub 0 these are
        // the first subtopics of main topics 1 and 3. One deletion covers both.
        f.view.selectItems({t, mains.at(main + 2)->subShapeAt(sub)}, false);
        f.view.deleteShape();
    } else if (step == QLatin1String("delete")) {
        f.view.selectObject(t, false);
        f.view.deleteShape();
    } else {
        f.view.selectObject(t, false);
        // Both commands work on the selected topic, so it has to be selected first. For "add" a
        // subtopic is made under it; the other row uses insertTopic on the very first subtopic.
        QVERIFY(step == QLatin1String("add") ? f.view.insertSubTopic() : f.view.insertTopic(1));
    }
    QCOMPARE(undo->undoCount(), steps + 1);
    const QMap<uint, QByteArray> after = states();
    const QMap<uint, QRectF> geometryAfter = f.geometry();
    // Each row adds or removes items, so an unchanged count means that the command did nothing.
    QVERIFY(after.size() != before.size());

    QVERIFY(undo->undo(1));
    QCOMPARE(states(), before);
    QCOMPARE(f.geometry(), geometryBefore);
    QVERIFY(undo->redo(1));
    QCOMPARE(states(), after);
    QCOMPARE(f.geometry(), geometryAfter);
    // A second undo after the redo shows that the step can be used again, including on objects
    // which the redo may have put back.
    QVERIFY(undo->undo(1));
    QCOMPARE(f.geometry(), geometryBefore);
}

// Steps made inside begin/end group (given as a list of "s" steps and "(" ")"
// nesting) become the number of undo entries expected.
void TestModelUndo::groupRecordsOneStep_data()
{
    // The rows fix how entries are counted: a group without steps leaves none, a single step keeps
    // its name and a nested group joins the outer one. In "s(ss)s" the two outer steps and the
    // group make 3 entries, the newest being a plain step.
    QTest::addColumn<QString>("script");
    QTest::addColumn<int>("entries");
    QTest::addColumn<QString>("newestName");
    QTest::newRow("empty group") << "()" << 0 << QString();
    QTest::newRow("one step keeps its own name") << "(s)" << 1 << "step";
    QTest::newRow("three steps") << "(sss)" << 1 << "group";
    QTest::newRow("nested groups") << "(s(ss)s)" << 1 << "group";
    QTest::newRow("steps around a group") << "s(ss)s" << 3 << "step";
    QTest::newRow("two groups") << "(ss)(ss)" << 2 << "group";
}

void TestModelUndo::groupRecordsOneStep()
{
    QFETCH(QString, script);
    QFETCH(int, entries);
    QFETCH(QString, newestName);
    MapFixture f;
    JXMMShape* topic = f.build(1, 0).first();
    ActionManager* am = f.doc->actionManager();
    // Drops whatever building the map recorded, so that the count below comes from the script
    // alone.
    am->clear();
    int n = 0;
    for (QChar c : script) {
        if (c == QLatin1Char('(')) {
            am->beginGroup(QStringLiteral("group"));
        } else if (c == QLatin1Char(')')) {
            am->endGroup();
        } else {
            // The action is added before the task changes, so that it can take in the old values.
            // Adding it afterwards would leave nothing to go back to.
            am->addUndoAction(new TaskAction(f.page, QStringLiteral("step")), true);
            JXTaskInfo info = topic->taskInfo();
            // Each step writes the next number: "(s(ss)s)" sets 1, 2, 3 and 4, so the priority
            // tells which step was the last one applied.
            info.priority = ++n;
            topic->setTaskInfo(info);
        }
    }
    // Each script closes every group it opens. An open group at this point would make the count
    // below meaningless.
    QVERIFY(!am->inGroup());
    QCOMPARE(am->undoCount(), entries);
    // The newest entry is at index 0. For the empty group there is no entry, and value() then
    // gives the empty name that the row expects.
    QCOMPARE(am->undoActionNames().value(0), newestName);
    // Undoing every entry goes back to before the first step, redoing to after the last.
    while (am->canUndo())
        QVERIFY(am->undo(1));
    QVERIFY(topic->taskInfo().isEmpty());
    while (am->canRedo())
        QVERIFY(am->redo(1));
    // Redo must end at the last number written, which is 0 for the script without steps.
    QCOMPARE(topic->taskInfo().priority, n);
}

// A progress mark put on by the mark command, then a task change made after
// it: one entry that undoes both and redoes both.
void TestModelUndo::groupedMarkAndTaskComeBackTogether()
{
    MapFixture f;
    JXMMShape* topic = f.build(1, 0).first();
    JXTaskInfo info;
    info.isTask = true;
    info.start = 1700000000;
    info.finish = 1700086400;
    // The task is filled in before the history is cleared, so this is the state undo has to return
    // to, not an empty task.
    topic->setTaskInfo(info);
    ActionManager* am = f.doc->actionManager();
    am->clear();
    f.view.selectObject(topic, false);
    {
        // The group lasts as long as this object, so the inner block must end before the entries
        // are counted.
        UndoGroup group(am, QStringLiteral("Task"));
        QVERIFY(f.view.insertMark(QStringLiteral("progress"), QStringLiteral("3"), true));
        QVERIFY(topic->findMark(QStringLiteral("progress"), QStringLiteral("3")));
        // The mark command above records its own step, while a change made directly on the topic
        // does not. Its action is therefore added by hand, ahead of the change.
        am->addUndoAction(new TaskAction(f.page, QStringLiteral("Task")), true);
        JXTaskInfo typed = topic->taskInfo();
        typed.progress = 0.45;
        topic->setTaskInfo(typed);
    }
    QCOMPARE(am->undoCount(), 1);
    const JXTaskInfo after = topic->taskInfo();
    QVERIFY(am->undo(1));
    QVERIFY(!topic->findMark(QStringLiteral("progress"), QStringLiteral("3")));
    // The whole task is compared with the one set at the start, so anything the mark command
    // changed in it must be undone along with the typed progress.
    QVERIFY(topic->taskInfo() == info);
    QVERIFY(!am->canUndo());
    QVERIFY(am->redo(1));
    QVERIFY(topic->findMark(QStringLiteral("progress"), QStringLiteral("3")));
    QVERIFY(topic->taskInfo() == after);
    QCOMPARE(topic->taskInfo().progress, 0.45);
}

namespace {

// Accepts a null topic and gives null when there is no picture, so callers can check a single
// result.
JXImage* pictureOf(JXMMShape* topic)
{
    const QVector<JXImage*> pictures = topic ? topic->pictures() : QVector<JXImage*>();
    return pictures.isEmpty() ? nullptr : pictures.first();
}

// A picture on the main idea, inserted with the topic selected.
JXImage* insertPictureOnRoot(MapFixture& f, const QString& picture)
{
    // The command works on the selection, so the main idea is selected first. The new picture is
    // then read from the topic, and null tells the caller that the command failed.
    f.view.selectObject(f.root, false);
    if (!f.view.insertPicture(picture))
        return nullptr;
    return pictureOf(f.root);
}

// A subtopic with a boundary, then the boundary and the picture clicked in turn.
void boundaryThenPicture(MapFixture& f, JXImage* image)
{
    f.view.selectObject(f.root, false);
    JXMMShape* a = f.view.insertSubTopic();
    QVERIFY(a);
    f.view.selectObject(a, false);
    QVERIFY(f.view.insertBoundary(false));
    // The new boundary is taken from the selection that the command leaves behind. With nothing
    // selected value(0) is null, which the next check catches.
    JXItem* boundary = f.view.selectedItems().value(0);
    QVERIFY(boundary && boundary->type() == JXKind::Boundary);
    // clicked in turn, each kept in the selection history
    JXSelectTool* tool = f.view.selectTool();
    f.view.selectObject(boundary, true);
    tool->switchBackOrFrontSelected(false);
    f.view.selectObject(image, true);
    tool->switchBackOrFrontSelected(false);
    // the pointer under the mouse is the picture too
    tool->setHoveredObject(image);
}

} // namespace

void TestModelUndo::stepsFollowNoReplacedObject_data()
{
    QTest::addColumn<EditScript>("edit");
    QTest::newRow("picture position after a boundary") << EditScript([](MapFixture& f, const QString& picture) {
        JXImage* image = insertPictureOnRoot(f, picture);
        QVERIFY(image);
        boundaryThenPicture(f, image);
        // The picture is the last object selected, and its position is kept on the topic that
        // holds it. That is why the result is read from the main idea.
        f.view.setMapImagePosition(1, false, QStringLiteral("Image Position"));
        QCOMPARE(f.root->imagePos(), 1);
    });
    QTest::newRow("picture inserted, placed twice") << EditScript([](MapFixture& f, const QString& picture) {
        JXImage* image = insertPictureOnRoot(f, picture);
        QVERIFY(image);
        f.view.selectObject(image, false);
        f.view.setMapImagePosition(3, false, QStringLiteral("Image Position"));
        // The picture is looked up again and the earlier pointer is not reused, so the row works
        // even if the first placement put another object in its place.
        f.view.selectObject(pictureOf(f.root), false);
        f.view.setMapImagePosition(2, false, QStringLiteral("Image Position"));
        QCOMPARE(f.root->imagePos(), 2);
    });
    QTest::newRow("page edited, deleted and brought back") << EditScript([](MapFixture& f, const QString& picture) {
        QVERIFY(insertPictureOnRoot(f, picture));
        f.view.selectObject(f.root, false);
        JXMMShape* sub = f.view.insertSubTopic();
        QVERIFY(sub);
        // The note's action is added before the text is set, so that the step knows the topic
        // without the note.
        f.doc->actionManager()->addUndoAction(new NoteAction(sub, QStringLiteral("Note")), true);
        sub->setNoteHtml(QStringLiteral("<p>kept</p>"));
        // the page goes as the page tabs delete it, and comes back as a copy
        f.view.selectItems({}, false);
        // The index is read while the page is still in the document. The action is also made
        // before the removal, since the index stands for this page only until then.
        const int index = f.doc->indexOf(f.page);
        f.doc->actionManager()->addUndoAction(new PageRemoveAction(f.doc, index), true);
        f.doc->removePage(index);
        f.view.setActivePage(f.doc->page(), false, false);
        QVERIFY(f.doc->actionManager()->undo(1));
        // The fixture still holds the removed page, so it is pointed at the restored one before
        // anything else uses it.
        f.page = f.doc->pageByIndex(index);
        f.view.setActivePage(f.page, false, false);
    });
}

// Undo and redo of every step made leave the document as it was before and
// after, and the view's selection and hovered object on live objects of the page.
void TestModelUndo::stepsFollowNoReplacedObject()
{
    QFETCH(EditScript, edit);
    QTemporaryDir dir;
    QImage red(40, 30, QImage::Format_ARGB32);
    red.fill(Qt::red);
    const QString picture = dir.filePath(QStringLiteral("red.png"));
    // The insert command takes a file path, so a real picture is written first. The temporary
    // directory lives until the test ends and takes the file with it.
    QVERIFY(red.save(picture));

    MapFixture f;
    f.build(1, 0);
    // A second page is needed so that the document still has one to show after the script removes
    // the first. Making it may change the page shown, so the first is then activated again.
    f.doc->createPage(-1);
    f.view.setActivePage(f.page, false, false);
    ActionManager* am = f.doc->actionManager();
    // The history is cleared before the content is saved, so undoing every step leads exactly to
    // this content.
    am->clear();
    const QByteArray before = ModelFixture::contentOf(f.doc);
    edit(f, picture);
    // A failed check inside a script or helper returns only from that function. Without this test
    // the run would go on with a half-made document.
    if (QTest::currentTestFailed())
        return;
    const QByteArray after = ModelFixture::contentOf(f.doc);
    QVERIFY(after != before);
    // Runs after every single undo and redo, because a pointer to a replaced object may exist only
    // between two steps and be gone at the end.
    auto checkView = [&f] {
        JXPage* page = f.view.page();
        QVERIFY(page);
        for (JXItem* it : f.view.selectedItems())
            QVERIFY(page->isInPage(it));
        // No hovered object at all is fine. If there is one, it must belong to the page being
        // shown.
        if (JXOpeObject* hovered = f.view.selectTool()->hoveredObject())
            QVERIFY(page->isInPage(hovered));
        // back through the selection history and forward again
        JXSelectTool* tool = f.view.selectTool();
        const bool back = tool->switchBackOrFrontSelected(true);
        for (JXItem* it : f.view.selectedItems())
            QVERIFY(page->isInPage(it));
        // Goes forward only if going back worked, so the check leaves the place in the selection
        // history as it found it for the next step.
        if (back)
            tool->switchBackOrFrontSelected(false);
    };
    const int steps = am->undoCount();
    QVERIFY(steps > 0);
    // The second round starts from objects that the first round has already undone and redone,
    // which catches steps that work only once.
    for (int round = 0; round < 2; ++round) {
        for (int k = 0; k < steps; ++k) {
            QVERIFY(am->undo(1));
            checkView();
        }
        QCOMPARE(QString::fromUtf8(ModelFixture::contentOf(f.doc)), QString::fromUtf8(before));
        // Redo is counted and not run until nothing is left. The page removal that one script has
        // already undone is not among these steps, and repeating it would delete the page again.
        for (int k = 0; k < steps; ++k) {
            QVERIFY(am->redo(1));
            checkView();
        }
        QCOMPARE(QString::fromUtf8(ModelFixture::contentOf(f.doc)), QString::fromUtf8(after));
    }
}

// The class declares addedSiblingsComeBackInPlace as a slot, so it runs with the others although
// its body stands below this line.
QTEST_MAIN(TestModelUndo)
#include "test_model_undo.moc"

// Topics added in one step, recorded in their siblings' order and out of it
// (appended, put before earlier ones, under two parents): undo takes them all
// away, redo brings each back to its place among the siblings.
void TestModelUndo::addedSiblingsComeBackInPlace()
{
    MapFixture f;
    const QVector<JXMMShape*> mains = f.build(2, 3);
    // Takes two orders at once: the topic texts in branch order, which show the place among
    // siblings, and the ids in the order of the page's own list. Undo and redo must restore both.
    auto order = [&f]() {
        QStringList out;
        for (JXMMShape* t : f.root->allBranchShapes(false))
            out << t->text()->plainText();
        QVector<uint> shapes;
        for (JXObject* o : f.page->shapes())
            shapes << o->id();
        return qMakePair(out, shapes);
    };
    const auto before = order();
    ActionManager* undo = f.doc->actionManager();
    ActionManager::preUndoAction(f.page, JXUndoKind::InsertTopic);
    int n = 0;
    // Names the topics "new 1", "new 2" and so on, and records each one in the order it is made.
    // The counter n is shared, so it also gives the number of topics added.
    const auto add = [&n](JXMMShape* parent, JXMMShape* reference, bool before) {
        JXMMShape* t = parent->addSubTopic(reference, before, false);
        t->text()->setPlainText(QStringLiteral("new %1").arg(++n));
        ActionManager::addAddedItem(t);
        return t;
    };
    JXMMShape* last = nullptr;
    // Appends "new 1" to "new 40" in sibling order, then "new 41" goes in front of "new 40". The
    // record thus holds a topic ahead of one that comes before it on the map.
    for (int i = 0; i < 40; ++i)
        last = add(f.root, nullptr, false);
    add(f.root, last, true);
    add(mains[0], mains[0]->subShapeAt(0), true);
    for (int i = 0; i < 5; ++i)
        add(mains[0], nullptr, false);
    add(f.root, mains[1], true);
    // Index 2 is read after the earlier insertion at the front: "new 42" is at 0 and the two
    // oldest subtopics at 1 and 2. "new 49" therefore lands between those two old ones.
    add(mains[0], mains[0]->subShapeAt(2), true);
    JXLayoutMindmap::reLayoutMindMap(f.page);
    QVERIFY(ActionManager::addUndoAction());
    const auto after = order();
    // Both lists come from the same call, so they differ by just the added topics: 40 + 1 + 1 + 5
    // + 1 + 1 = 49.
    QCOMPARE(after.first.size(), before.first.size() + n);

    QVERIFY(undo->undo(1));
    QCOMPARE(order(), before);
    QVERIFY(undo->redo(1));
    // The two orders are compared one at a time, so a failure tells whether the siblings or the
    // page's list came back wrong.
    QCOMPARE(order().first, after.first);
    QCOMPARE(order().second, after.second);
}
