// The topic ids of each mark follow the page the view shows: marks put on
// and taken off, deleted branches, undo and redo, page switches and a
// document opened from its file.
#include "model_view_fixture.h"
#include "ActionManager.h"
#include "JXDocumentIO.h"
#include "JXMark.h"
#include "JXMarkData.h"
#include "JXMarkSheet.h"
#include "JXTaskInfo.h"
#include "TestConfigDir.h"

#include <QtTest>

namespace {
// Reads the ids from the shared mark sheet and sorts them, so tests compare which topics carry a
// mark and not the order they were added in.
QList<uint> idsOf(const QString& group, const QString& mark)
{
    JXMarkData* d = JXMarkSheet::getInstance().markByName(group, mark);
    // An unknown mark gives one id of all set bits. An empty list would look the same as a known
    // mark that no topic carries.
    if (!d)
        return {QList<uint>{0xFFFFFFFFu}};
    QList<uint> ids = d->topicIds();
    std::sort(ids.begin(), ids.end());
    return ids;
}
// Sorts the expected ids the same way. It works on its own copy, so a braced list can be passed
// in.
QList<uint> sorted(QList<uint> ids)
{
    std::sort(ids.begin(), ids.end());
    return ids;
}
}

// Checks the ids that the shared mark sheet holds against the topics of the shown page. The sheet
// outlives each test's fixture, so ids left behind by one test would show up in the next one that
// uses the same mark.
class TestModelMarkIds : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Starts from the built-in groups alone, whatever the sheet held before. The tests look up
        // flag, priority, star and smiley marks by name.
        JXMarkSheet::getInstance().clear(true);
        JXMarkSheet::getInstance().createBuiltInGroups();
    }
    void idsFollowEdits();
    void idsFollowUndoAndDeletion();
    void idsFollowShownPage();
    void idsRefilledAfterLoad();
    void removeSameMark_data();
    void removeSameMark();
    void removeMarkFromSelection();
};

void TestModelMarkIds::removeSameMark_data()
{
    QTest::addColumn<int>("carriers");   // of the two selected topics
    QTest::addColumn<bool>("removed");
    QTest::newRow("both carry it") << 2 << true;
    // A mark that only one of the selected topics has is not common to them, so the command must
    // refuse and change nothing.
    QTest::newRow("one carries it") << 1 << false;
    QTest::newRow("none carries it") << 0 << false;
}

void TestModelMarkIds::removeSameMark()
{
    QFETCH(int, carriers);
    QFETCH(bool, removed);
    MapFixture f;
    const QVector<JXMMShape*> t = f.build(2, 0);
    // Marks are put straight on the topics, before the undo count is read, so only the view's
    // command can change that count.
    for (int i = 0; i < carriers; ++i)
        t[i]->addMark(QStringLiteral("flag"), QStringLiteral("red"));
    f.view.selectItems({t[0], t[1]}, false);
    ActionManager* undo = f.doc->actionManager();
    const int steps = undo->undoCount();
    QCOMPARE(f.view.removeSameMark(QStringLiteral("flag"), QStringLiteral("red")), removed);
    // A refused removal must not leave an empty undo step behind.
    QCOMPARE(undo->undoCount(), steps + (removed ? 1 : 0));
    if (removed) {
        QVERIFY(!t[0]->findMark(QStringLiteral("flag"), QStringLiteral("red")));
        QVERIFY(!t[1]->findMark(QStringLiteral("flag"), QStringLiteral("red")));
        QVERIFY(idsOf("flag", "red").isEmpty());
        undo->undo(1);
        // A single undo puts the mark back on both topics, and the ids return with it.
        QCOMPARE(idsOf("flag", "red"), sorted({t[0]->id(), t[1]->id()}));
    } else {
        // With one carrier the first topic must still have its mark; with none it must not have
        // gained one.
        QCOMPARE(t[0]->findMark(QStringLiteral("flag"), QStringLiteral("red")) != nullptr, carriers >= 1);
    }
}

void TestModelMarkIds::removeMarkFromSelection()
{
    MapFixture f;
    const QVector<JXMMShape*> t = f.build(3, 0);
    for (JXMMShape* topic : t)
        topic->addMark(QStringLiteral("priority"), QStringLiteral("2"));
    JXTaskInfo info;
    info.priority = 2;
    // The first and third topics get both the mark and the task priority, the second only the
    // mark. As the third is not selected, it shows that the command keeps to the selection.
    t[0]->setTaskInfo(info);
    t[2]->setTaskInfo(info);
    f.view.selectItems({t[0], t[1]}, false);
    QVERIFY(f.view.removeMark(QStringLiteral("priority"), QStringLiteral("2")));
    QVERIFY(!t[0]->findMark(QStringLiteral("priority"), QStringLiteral("2")));
    QVERIFY(!t[1]->findMark(QStringLiteral("priority"), QStringLiteral("2")));
    QVERIFY(t[2]->findMark(QStringLiteral("priority"), QStringLiteral("2")));
    // The task field the mark set goes with it, on the selected topics only.
    QCOMPARE(t[0]->taskInfo().priority, 0);
    QCOMPARE(t[2]->taskInfo().priority, 2);
    // Index 0 is the newest step. value() gives an empty string when there is no step, so the
    // comparison fails without reading past the list.
    QCOMPARE(f.doc->actionManager()->undoActionNames().value(0), ActionManager::undoName(27));
    // Nothing is left to remove on the selection, so the command returns false. The single undo
    // that follows has to reach the first removal, so this call must not have added a step.
    QVERIFY(!f.view.removeMark(QStringLiteral("priority"), QStringLiteral("2")));
    f.doc->actionManager()->undo(1);
    QVERIFY(t[0]->findMark(QStringLiteral("priority"), QStringLiteral("2")));
    // The task field returns in the same undo step as the mark.
    QCOMPARE(t[0]->taskInfo().priority, 2);
}

void TestModelMarkIds::idsFollowEdits()
{
    MapFixture f;
    const QVector<JXMMShape*> t = f.build(3, 0);
    t[0]->addMark(QStringLiteral("flag"), QStringLiteral("red"));
    // A mark set directly on a topic, without a view command, reaches the sheet at once.
    QCOMPARE(idsOf("flag", "red"), QList<uint>{t[0]->id()});
    t[1]->addMark(QStringLiteral("flag"), QStringLiteral("red"));
    QCOMPARE(idsOf("flag", "red"), sorted({t[0]->id(), t[1]->id()}));
    QCOMPARE(JXMarkSheet::getInstance().markByName("flag", "red")->shapeCount(), 2);
    t[0]->removeMark(QStringLiteral("flag"), QStringLiteral("red"));
    QCOMPARE(idsOf("flag", "red"), QList<uint>{t[1]->id()});
    // the view's command: exclusive group replaces
    f.view.selectObject(t[2], false);
    QVERIFY(f.view.insertMark(QStringLiteral("priority"), QStringLiteral("1"), true));
    QCOMPARE(idsOf("priority", "1"), QList<uint>{t[2]->id()});
    // The topic already has priority 1, so setting 2 must take 1 off: its id moves from one mark's
    // list to the other.
    QVERIFY(f.view.insertMark(QStringLiteral("priority"), QStringLiteral("2"), true));
    QCOMPARE(idsOf("priority", "1"), QList<uint>{});
    QCOMPARE(idsOf("priority", "2"), QList<uint>{t[2]->id()});
    // One undo reverses both halves of the replacement, the mark added and the mark taken off.
    QVERIFY(f.doc->actionManager()->undo(1));
    QCOMPARE(idsOf("priority", "1"), QList<uint>{t[2]->id()});
    QCOMPARE(idsOf("priority", "2"), QList<uint>{});
    QVERIFY(f.doc->actionManager()->redo(1));
    QCOMPARE(idsOf("priority", "2"), QList<uint>{t[2]->id()});
}

void TestModelMarkIds::idsFollowUndoAndDeletion()
{
    MapFixture f;
    const QVector<JXMMShape*> mains = f.build(2, 2);
    JXMMShape* sub = mains[0]->subShapeAt(1);
    sub->addMark(QStringLiteral("star"), QStringLiteral("blue"));
    mains[1]->addMark(QStringLiteral("star"), QStringLiteral("blue"));
    // Kept aside while the topic is alive, so the id checks after the deletion need not touch the
    // topic.
    const uint subId = sub->id();
    QCOMPARE(idsOf("star", "blue"), sorted({subId, mains[1]->id()}));

    // Recording runs in a fixed order: open an action on the page, register the items, then close
    // it with addUndoAction.
    ActionManager::preUndoAction(f.page, JXUndoKind::DeleteShape);
    ActionManager::addDeletedItem(mains[0]);   // the branch holding `sub`
    QVERIFY(ActionManager::addUndoAction());
    // The marked topic was not deleted by name but went with its parent branch, so its id must be
    // dropped as well.
    QCOMPARE(idsOf("star", "blue"), QList<uint>{mains[1]->id()});
    QVERIFY(f.doc->actionManager()->undo(1));
    QCOMPARE(idsOf("star", "blue"), sorted({subId, mains[1]->id()}));
    QVERIFY(f.doc->actionManager()->redo(1));
    QCOMPARE(idsOf("star", "blue"), QList<uint>{mains[1]->id()});

    // a recorded content change that takes the mark off, undone
    ActionManager::preUndoAction(f.page, JXUndoKind::DeleteMark);
    // The topic is registered before its mark is taken off, so that the recorded state still has
    // the mark for undo to restore.
    ActionManager::addChangedItem(mains[1], 0x4000);
    mains[1]->removeMark(QStringLiteral("star"), QStringLiteral("blue"));
    QVERIFY(ActionManager::addUndoAction());
    QCOMPARE(idsOf("star", "blue"), QList<uint>{});
    QVERIFY(f.doc->actionManager()->undo(1));
    QCOMPARE(idsOf("star", "blue"), QList<uint>{mains[1]->id()});
}

void TestModelMarkIds::idsFollowShownPage()
{
    MapFixture f;
    const QVector<JXMMShape*> first = f.build(1, 0);
    first[0]->addMark(QStringLiteral("smiley"), QStringLiteral("smile"));
    JXPage* second = f.doc->createPage(-1);
    // The new page needs a central topic before a topic can be added under it.
    auto* root = static_cast<JXMMShape*>(second->createObjectByType(JXKind::MainIdea, true));
    second->addShape(root, true);
    JXMMShape* other = root->addSubTopic(nullptr, false, false);
    // Both marks on this page are set while the first page is shown, so they must not be counted
    // yet.
    other->addMark(QStringLiteral("smiley"), QStringLiteral("smile"));
    root->addMark(QStringLiteral("smiley"), QStringLiteral("smile"));
    // only the shown page counts
    QCOMPARE(idsOf("smiley", "smile"), QList<uint>{first[0]->id()});
    f.view.setActivePage(second, false, false);
    // Switching pages replaces the ids: those of the first page are gone, not merged with the new
    // ones.
    QCOMPARE(idsOf("smiley", "smile"), sorted({root->id(), other->id()}));
    other->removeMark(QStringLiteral("smiley"), QStringLiteral("smile"));
    QCOMPARE(idsOf("smiley", "smile"), QList<uint>{root->id()});
    f.view.setActivePage(f.page, false, false);
    // Going back counts the first page again, untouched by the edits made on the second.
    QCOMPARE(idsOf("smiley", "smile"), QList<uint>{first[0]->id()});
}

void TestModelMarkIds::idsRefilledAfterLoad()
{
    TestConfigDir config;
    QByteArray bytes;
    // Declared outside the block with the bytes, since both are needed after the fixture and its
    // topics are gone.
    uint a = 0, b = 0;
    {
        MapFixture f;
        const QVector<JXMMShape*> t = f.build(3, 0);
        t[0]->addMark(QStringLiteral("flag"), QStringLiteral("green"));
        t[2]->addMark(QStringLiteral("flag"), QStringLiteral("green"));
        a = t[0]->id();
        b = t[2]->id();
        QVERIFY(JXDocumentIO::saveBytes(f.doc, bytes, false, nullptr));
    }
    // Closing the document must clear its ids. Otherwise the check after loading could pass on
    // leftovers.
    QCOMPARE(idsOf("flag", "green"), QList<uint>{});
    RecordingView view;
    JXDocument* doc = view.newDocument(true, -1);
    QCOMPARE(JXDocumentIO::loadBytes(doc, bytes, QString(), nullptr), 0);
    view.setActDocument(doc, false);
    // Matching the ids noted before saving also shows that topics keep their ids in the file.
    QCOMPARE(idsOf("flag", "green"), sorted({a, b}));
    view.removeDocument(doc);
    // Removing the shown document empties the list again, so no id points at a topic that no
    // longer exists.
    QCOMPARE(idsOf("flag", "green"), QList<uint>{});
}

QTEST_MAIN(TestModelMarkIds)
#include "test_model_markids.moc"
