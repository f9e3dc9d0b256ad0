// The View page: select by kind, levels, branch display, fold and unfold,
// drill, focus; the gallery show and leave slots.
#include <QtTest>

#include "ActionManager.h"
#include "AppFrame.h"
#include "AppWindow.h"
#include "CustomRClickMenu.h"
#include "JXLayoutMindmap.h"
#include "JXMMShape.h"
#include "JXPage.h"
#include "JXText.h"
#include "JXTool.h"
#include "JXToggleDrill.h"
#include "PageStyleCommands.h"
#include "MdiView.h"
#include "QtitanRibbon.h"
#include "ViewCommands.h"
#include "app_fixtures.h"
#include "app_test_config.h"
#include "RibbonEntries.h"

using namespace Qtitan;

namespace {

// main idea -> A -> A1 -> A11, main idea -> B; a floating topic and a callout on B.
struct ViewMap : WindowMap
{
    // These initialisers run in the order they are declared, after WindowMap has made root. Each
    // parent must therefore stand above its children, or add would get an unset pointer. With root
    // that makes five topics, the number the select-all tests expect; selectMenuEntries adds the
    // callout and the floating topic itself.
    JXMMShape* a = add(root, QStringLiteral("A"));
    JXMMShape* a1 = add(a, QStringLiteral("A1"));
    JXMMShape* a11 = add(a1, QStringLiteral("A11"));
    JXMMShape* b = add(root, QStringLiteral("B"));

    QVector<JXItem*> selected() const { return view.selectedItems(); }
    ViewCommands* commands() const { return frame.commands<ViewCommands>(); }
    // Finds an entry by its exact text and returns null when there is none, so a renamed entry
    // fails the caller's QVERIFY.
    QAction* selectEntry(const QString& text) const
    {
        for (QAction* a : commands()->selectMenu()->actions())
            if (a->text() == text)
                return a;
        return nullptr;
    }
};

// The texts of menu entries, a separator as "|".
QStringList entryTexts(const QList<QAction*>& actions)
{
    QStringList out;
    for (QAction* a : actions)
        out << (a->isSeparator() ? QStringLiteral("|") : a->text());
    return out;
}

} // namespace

// Most tests build a ViewMap of their own and call the command slots directly, then read the
// result from the topics, the selection, the undo steps or the recorded events. The two about the
// ribbon page and the layout gallery make a plain main window instead. Level commands are guarded
// against quick repeats, so tests that send several in a row call waitIdle between them.
class TestAppView : public QObject
{
    Q_OBJECT
private:
    TestConfigDir* m_config = nullptr;

private slots:
    void init() { m_config = openFreshConfig(); }
    void cleanup() { closeFreshConfig(m_config); }

    void pageGroupsAndMenus()
    {
        const auto mainWindow = makeMainWindow();
        // The frame belongs to the window, so the reference holds only while mainWindow lives.
        AppFrame& frame = *AppFrame::of(mainWindow.get());
        RibbonPage* page = ribbonPage(frame.ribbonBar(), QStringLiteral("View"));
        QVERIFY(page);
        QStringList groups;
        for (int i = 0; i < page->groupCount(); ++i)
            groups << page->getGroup(i)->title();
        QCOMPARE(groups, QStringList({"Select", "Display", "Zoom"}));
        // The order matters beyond looks, since other tests reach entries by index: 1 to 6 are
        // those that need a selection.
        QCOMPARE(entryTexts(frame.commands<ViewCommands>()->selectMenu()->actions()),
                 QStringList({"Select All", "Select Same Type", "Select Peers", "Select All Peers", "Select All Parents",
                              "Select Current Branches", "Select Next Level", "|", "Select All Topics",
                              "Select All Relationships", "Select All Boundaries", "Select All Summaries",
                              "Select All Summary Topics", "Select All Floating Topics", "Select All Callouts", "|",
                              "Invert Selection"}));
        QCOMPARE(entryTexts(frame.commands<ViewCommands>()->displayLevelMenu()->actions()),
                 QStringList({"Level 1", "Level 2", "Level 3", "Level 4", "Level 5", "Level 6", "Level 7", "Level 8",
                              "Level 9", "All Levels", "|", "Display Branch"}));
        // Entry i stands for level i + 1, so index 2 is Level 3 with Alt+3. Index 9 is All Levels
        // with Alt+0.
        QCOMPARE(frame.commands<ViewCommands>()->displayLevelMenu()->actions().at(2)->data().toString(), QStringLiteral("\tAlt+3"));
        QCOMPARE(frame.commands<ViewCommands>()->displayLevelMenu()->actions().at(9)->data().toString(), QStringLiteral("\tAlt+0"));
        QCOMPARE(frame.commands<ViewCommands>()->drillAction()->text(), QStringLiteral("Drill Down"));
        QCOMPARE(frame.commands<ViewCommands>()->drillAction()->shortcut(), QKeySequence(Qt::Key_F4));
        QCOMPARE(frame.commands<ViewCommands>()->drillAction()->whatsThis(), QStringLiteral("DrillOrNotDrill"));
        QCOMPARE(frame.commands<ViewCommands>()->selectMenu()->actions().at(2)->whatsThis(), QStringLiteral("SelectSameLevel"));
        // The page waits for a document.
        QVERIFY(!page->isEnabled());
    }

    void selectMenuEntries_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("selectedFirst");   // "" for nothing
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("same type") << "Select Same Type" << "A" << QStringList({"A", "B"});
        QTest::newRow("peers") << "Select Peers" << "A" << QStringList({"A", "B"});
        // The whole chain above A11 up to the main idea, without A11 itself.
        QTest::newRow("parents") << "Select All Parents" << "A11" << QStringList({"A1", "A", "Main Idea"});
        // One level down only: A11 is not reached, and A drops out of the selection.
        QTest::newRow("next level") << "Select Next Level" << "A" << QStringList({"A1"});
        QTest::newRow("callouts") << "Select All Callouts" << "" << QStringList({"C"});
        QTest::newRow("floating") << "Select All Floating Topics" << "" << QStringList({"F"});
        // The full map has seven topics here, so inverting a selection of A1 leaves six, callout
        // and floating topic included.
        QTest::newRow("invert") << "Invert Selection" << "A1" << QStringList({"Main Idea", "A", "A11", "B", "F", "C"});
    }
    // Builds the full map, selects the row's topic, triggers the entry through its action and
    // compares the texts of the selected topics.
    void selectMenuEntries()
    {
        QFETCH(QString, entry);
        QFETCH(QString, selectedFirst);
        QFETCH(QStringList, expected);
        ViewMap f;
        f.root->text()->setPlainText(QStringLiteral("Main Idea"));
        // The callout is inserted on the selected topic, so B has to be selected first.
        f.view.selectObject(f.b, false);
        JXMMShape* callout = f.view.insertCallout();
        QVERIFY(callout);
        callout->text()->setPlainText(QStringLiteral("C"));
        JXMMShape* floating = f.view.insertFloatingAlone();
        QVERIFY(floating);
        floating->text()->setPlainText(QStringLiteral("F"));
        // Clears whatever the two inserts left selected, so a row that names no topic starts with
        // nothing selected. The loop below then finds no match, as every topic has a text.
        f.view.selectObject(nullptr, false);
        for (JXMMShape* t : f.page->getMMShapeAll(true))
            if (t->text()->plainText() == selectedFirst)
                f.view.selectObject(t, false);

        QAction* act = f.selectEntry(entry);
        QVERIFY(act);
        act->trigger();   // the menu reports it: the command sees the menu as sender
        QStringList got;
        for (JXItem* it : f.selected())
            if (JXMMShape* t = it->objToMMShape())
                got << t->text()->plainText();
        // Both lists are sorted because the order of selection is not part of the promise: the
        // parents row is written A1, A, Main Idea and compared as A, A1, Main Idea.
        got.sort();
        expected.sort();
        QCOMPARE(got, expected);
    }

    void ctrlAWithPenOnlyRestoresSelectTool()
    {
        ViewMap f;
        f.view.selectObject(f.a, false);
        f.view.tool()->setMode(JXTool::ModePencil);
        // The first call only switches the tool back, so the selection remains the single topic A.
        f.commands()->selectAll();
        QCOMPARE(f.view.tool()->mode(), int(JXTool::ModeSelect));
        QCOMPARE(f.selected().size(), 1);
        // With the select tool Ctrl+A selects everything.
        f.commands()->selectAll();
        QCOMPARE(f.selected().size(), 5);
    }

    void selectMenuEntriesFollowSelection()
    {
        ViewMap f;
        f.view.selectObject(nullptr, false);
        f.commands()->selectMenuToShow();
        const QList<QAction*> actions = f.commands()->selectMenu()->actions();
        // Entries 1 to 6, from "Select Same Type" to "Select Next Level", start from the selected
        // topics and are off without one. "Select All" at 0 needs none.
        for (int i = 1; i <= 6; ++i)
            QVERIFY2(!actions.at(i)->isEnabled(), qPrintable(actions.at(i)->text()));
        QVERIFY(actions.at(0)->isEnabled());
        f.view.selectObject(f.a, false);
        // The enabled states are refreshed by this call, so it must run again after the selection
        // has changed.
        f.commands()->selectMenuToShow();
        for (int i = 1; i <= 6; ++i)
            QVERIFY(actions.at(i)->isEnabled());
    }

    void levelKeyRepeatWithinGuardIsDropped()
    {
        ViewMap f;
        f.view.selectObject(f.root, false);
        const int events = eventCount("View", "Display Level");
        const int steps = f.steps();
        // The argument counts from 0, so 1 shows two levels: A stays open and A1 folds.
        f.commands()->expandChanged(1);   // Alt+2
        f.commands()->expandChanged(1);
        // The dropped repeat must leave neither an event nor an undo step, so both counts rise by
        // one for the two calls.
        QCOMPARE(eventCount("View", "Display Level"), events + 1);
        QCOMPARE(f.steps(), steps + 1);
        QVERIFY(f.a1->isCollapsed());
        QVERIFY(!f.a->isCollapsed());
        // Waits until the guard has run out; without this the next call would be dropped as a
        // repeat.
        QVERIFY(f.waitIdle());
        f.commands()->expandChanged(9);   // Alt+0: all levels
        QVERIFY(!f.a1->isCollapsed());
        QCOMPARE(eventCount("View", "Display Level"), events + 2);
    }

    // Outside the home-market pack the canvas takes Alt+1 ... Alt+0 itself;
    // a selected topic that a level hides hands its selection to the shown
    // topic above it.
    void altDigitsShowLevels()
    {
        ViewMap f;
        f.window.resize(1000, 700);
        f.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.window));
        f.view.selectObject(f.a11, false);
        QTest::keyClick(&f.view, Qt::Key_1, Qt::AltModifier);
        QVERIFY(f.a->isCollapsed());
        // Level 1 hides both A11 and A1, so the selection climbs two steps to A.
        QCOMPARE(f.selected(), QVector<JXItem*>{f.a});
        QVERIFY(f.waitIdle());
        QTest::keyClick(&f.view, Qt::Key_0, Qt::AltModifier);
        QVERIFY(!f.a->isCollapsed() && !f.a1->isCollapsed());
        QVERIFY(f.waitIdle());
        // The selection moved to A with Alt+1, so A11 is selected again before the next level
        // hides it.
        f.view.selectObject(f.a11, false);
        QTest::keyClick(&f.view, Qt::Key_2, Qt::AltModifier);
        QVERIFY(!f.a->isCollapsed() && f.a1->isCollapsed());
        // Level 2 still shows A1, so this time the selection climbs only one step.
        QCOMPARE(f.selected(), QVector<JXItem*>{f.a1});
    }

    // The menu's levels apply to the main topic whatever is selected, so it
    // offers the levels the map has below it: A, A1, A11, three.
    void levelMenuFollowsMapDepth_data()
    {
        QTest::addColumn<QStringList>("selected");
        QTest::newRow("nothing") << QStringList();
        QTest::newRow("main topic") << QStringList({"root"});
        QTest::newRow("a leaf") << QStringList({"A11"});
        QTest::newRow("several topics") << QStringList({"A11", "B"});
    }
    void levelMenuFollowsMapDepth()
    {
        QFETCH(QStringList, selected);
        ViewMap f;
        // Holds every name the rows use. An unknown name would put a null pointer among the items.
        const QHash<QString, JXMMShape*> byName{{"root", f.root}, {"A11", f.a11}, {"B", f.b}};
        QVector<JXItem*> items;
        for (const QString& name : selected)
            items << byName.value(name);
        f.view.selectItems(items, false);
        // Makes sure the row's selection really took hold, the empty one included, before the menu
        // is judged by it.
        QCOMPARE(f.view.selectedItems().size(), items.size());
        f.commands()->showOrHideLevelButton();
        const QList<QAction*> actions = f.commands()->displayLevelMenu()->actions();
        // Entries 0 to 8 are Level 1 to Level 9. The longest branch, A, A1, A11, has three levels,
        // so only 0, 1 and 2 are on.
        for (int i = 0; i <= 8; ++i)
            QVERIFY2(actions.at(i)->isEnabled() == (i < 3), qPrintable(actions.at(i)->text()));
        QVERIFY(actions.at(9)->isEnabled());
        // A fourth level offers Level 4.
        f.add(f.a11, QStringLiteral("A111"));
        // Selects the row's topics again, so the second look at the menu does not depend on what
        // adding a topic does to the selection.
        f.view.selectItems(items, false);
        f.commands()->showOrHideLevelButton();
        QVERIFY(actions.at(3)->isEnabled());
        QVERIFY(!actions.at(4)->isEnabled());
    }

    void levelMenuEntryShowsLevelsOnce()
    {
        ViewMap f;
        // Gives B a child, so that B can fold too and B1 is a second leaf to check.
        JXMMShape* b1 = f.add(f.b, QStringLiteral("B1"));
        f.view.selectObject(nullptr, false);
        const int steps = f.steps();
        QAction* level1 = f.commands()->displayLevelMenu()->actions().at(0);
        level1->trigger();
        // The main topic shows its children only: each branch below folds, a leaf is not marked folded.
        QVERIFY(!f.root->isCollapsed());
        for (JXMMShape* t : {f.a, f.a1, f.b})
            QVERIFY2(t->isCollapsed(), qPrintable(t->plainText()));
        for (JXMMShape* t : {f.a11, b1})
            QVERIFY2(!t->isCollapsed(), qPrintable(t->plainText()));
        // Three topics were folded, yet the command makes one undo step.
        QCOMPARE(f.steps(), steps + 1);
        level1->trigger();   // within the guard: dropped
        QCOMPARE(f.steps(), steps + 1);
        // The guard has to run out here as well, so the next command is not taken for a repeat.
        QVERIFY(f.waitIdle());
        // Display Branch from the menu runs its own command only: the level
        // it sets is not overridden by showing all levels.
        f.view.selectObject(f.a, false);
        // Index 11 is "Display Branch", behind the separator at 10.
        f.commands()->displayLevelMenu()->actions().at(11)->trigger();
        QCOMPARE(f.page->branchLevel(), 1);
        QVERIFY(!f.a->isCollapsed());
        // If All Levels had run too, A1 would be open here.
        QVERIFY(f.a1->isCollapsed());
    }

    void displayBranchSteps()
    {
        ViewMap f;
        JXToggleDrill::toggle(f.a, true);
        f.view.selectObject(f.a, false);
        QList<int> levels;
        // Five calls cover one full round and the start of the next. A, A1 and A11 make a depth of
        // 3, so after level 2 the next step would be 3 and wraps to 0.
        for (int i = 0; i < 5; ++i) {
            f.commands()->showOrHideBranch();
            levels << f.page->branchLevel();
        }
        // Collapsed: level 1; then one more each time, back to 0 at the depth (3).
        QCOMPARE(levels, QList<int>({1, 2, 0, 1, 2}));
        // The fifth call ended on level 2, which shows A1 and A11, so both A and A1 are open.
        QVERIFY(!f.a->isCollapsed());
        QVERIFY(!f.a1->isCollapsed());
        f.commands()->showOrHideBranch();   // level 0: the topic alone
        QVERIFY(f.a->isCollapsed());
    }

    // Says for each state whether folding and unfolding may do anything. While a topic is drilled
    // neither does; with the main idea collapsed there is nothing more to fold, but unfolding
    // still works.
    void foldAndUnfoldGuards_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<bool>("folds");
        QTest::addColumn<bool>("unfolds");
        QTest::newRow("plain") << "" << true << true;
        QTest::newRow("drilled") << "drilled" << false << false;
        QTest::newRow("collapsed main idea") << "collapsed" << false << true;
    }
    void foldAndUnfoldGuards()
    {
        QFETCH(QString, state);
        QFETCH(bool, folds);
        QFETCH(bool, unfolds);
        ViewMap f;
        if (state == QLatin1String("drilled"))
            JXToggleDrill::drill(f.a, false);
        if (state == QLatin1String("collapsed"))
            JXToggleDrill::toggle(f.root, true);
        f.view.selectObject(nullptr, false);
        int steps = f.steps();
        f.commands()->foldAllSubTopics();
        // A new undo step is the sign that the command acted; a refused command must not leave
        // one.
        QCOMPARE(f.steps() > steps, folds);
        if (folds)
            QVERIFY(f.a->isCollapsed());
        // Read again, because folding may have added a step of its own.
        steps = f.steps();
        f.commands()->unfoldAllSubTopics();
        QCOMPARE(f.steps() > steps, unfolds);
        if (unfolds)
            QVERIFY(!f.root->isCollapsed() && !f.a->isCollapsed() && !f.a1->isCollapsed());
    }

    void drillKeyTogglesAndRelabels()
    {
        ViewMap f;
        f.view.selectObject(f.a, false);
        const int events = eventCount("View", "Drill");
        f.commands()->showOrstopDrill();
        QVERIFY(f.a->isDrilled());
        // The drilled state is kept in two places, a flag on the topic and the topic's id on the
        // main idea. Both must change together, and an id of 0 stands for no drill.
        QCOMPARE(f.root->drilledTopicId(), f.a->id());
        QCOMPARE(f.commands()->drillAction()->text(), QStringLiteral("Drill Up"));
        // Only the drilled branch is on the page now.
        QVERIFY(f.page->getMMShapeAll(true).contains(f.a1));
        QVERIFY(!f.page->getMMShapeAll(true).contains(f.b));
        f.commands()->showOrstopDrill();
        QVERIFY(!f.a->isDrilled());
        QCOMPARE(f.root->drilledTopicId(), 0u);
        QCOMPARE(f.commands()->drillAction()->text(), QStringLiteral("Drill Down"));
        // The main idea cannot be drilled: the event is still recorded.
        f.view.selectObject(f.root, false);
        f.commands()->showOrstopDrill();
        QVERIFY(!f.root->isDrilled());
        // Three calls, three events: down, up and the refused one on the main idea.
        QCOMPARE(eventCount("View", "Drill"), events + 3);
    }

    void canvasKeysReachTheCommands()
    {
        ViewMap f;
        f.window.resize(1000, 700);
        f.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.window));
        f.window.activateWindow();
        // The keys go to the canvas, and focus arrives only after the window system has activated
        // the window, hence the retrying check below.
        f.view.setFocus();
        QTRY_VERIFY(f.view.hasFocus());
        f.view.selectObject(f.a, false);
        QTest::keyClick(&f.view, Qt::Key_F4);
        QVERIFY(f.a->isDrilled());
        QCOMPARE(f.commands()->drillAction()->text(), QStringLiteral("Drill Up"));
        QTest::keyClick(&f.view, Qt::Key_F4);
        QVERIFY(!f.a->isDrilled());
        // Ctrl+A selects every topic.
        QTest::keyClick(&f.view, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(f.selected().size(), 5);
    }

    void focusCentresTheSelection()
    {
        ViewMap f;
        f.view.resize(800, 600);
        f.view.selectObject(f.a11, false);
        const int events = eventCount("View", "Focus On");
        f.commands()->focusTopic();
        QCOMPARE(eventCount("View", "Focus On"), events + 1);
        const QPointF centre = f.view.scrollPreviewRate();
        // Compares the point the view reports with the centre of A11, allowing less than 2 units
        // off on each axis, so an exact match is not required.
        QVERIFY2(qAbs(centre.x() - f.a11->center().x()) < 2 && qAbs(centre.y() - f.a11->center().y()) < 2,
                 qPrintable(QStringLiteral("%1,%2").arg(centre.x()).arg(centre.y())));
    }

    // The checked column is an index in the refilled gallery. Codes start at 1 there, so code 5
    // sits at index 4 and code 9 at index 8; code 27 is not offered and leaves nothing ticked.
    void layoutGalleryTicksTopicLayout_data()
    {
        QTest::addColumn<bool>("withPage");
        QTest::addColumn<int>("layout");
        QTest::addColumn<int>("checked");
        // With a page the menu offers the main idea's layouts: every map layout in code order.
        QTest::newRow("central topic's layout") << true << 5 << 4;
        QTest::newRow("reverse map") << true << 9 << 8;
        QTest::newRow("layout not offered") << true << 27 << -1;
        QTest::newRow("no page") << false << 5 << -1;
    }
    void layoutGalleryTicksTopicLayout()
    {
        QFETCH(bool, withPage);
        QFETCH(int, layout);
        QFETCH(int, checked);
        const auto mainWindow = makeMainWindow();
        AppFrame& frame = *AppFrame::of(mainWindow.get());
        // The layout gallery, offering three layouts until a page refills it.
        RibbonGalleryGroup* group = frame.commands<PageStyleCommands>()->layoutGroup();
        QVERIFY(group);
        group->clear();
        // Places code 5 at index 1. If the page did not refill the gallery, the first row would
        // find 1 ticked instead of the expected 4.
        for (int code : {3, 5, 7}) {
            RibbonGalleryItem* item = group->addItem(QString(), QPixmap(8, 8));
            item->setData(257, code);
        }
        RibbonGallery* gallery = frame.commands<PageStyleCommands>()->layoutGallery();
        QVERIFY(gallery);
        // A tick set beforehand, so the row without a page can show that it is left alone.
        gallery->setCheckedIndex(2);
        if (withPage) {
            frame.mdiView()->newDocument(QString());
            frame.mdiView()->page()->centerTopic(true)->setLayoutCode(layout);
            // With nothing selected the menu goes by the main idea's layout, which was just set.
            frame.mdiView()->selectObject(nullptr, false);
        }
        const int events = eventCount("Map_Style", "SL153_Layout", "Layout_Top");
        frame.commands<PageStyleCommands>()->showMapDirectionMenu();
        QCOMPARE(eventCount("Map_Style", "SL153_Layout", "Layout_Top"), events + (withPage ? 1 : 0));
        // Without a page nothing is refilled or recorded and the tick stays at 2, so the row's own
        // checked value is not used.
        QCOMPARE(gallery->checkedIndex(), withPage ? checked : 2);
    }
};

QTEST_MAIN(TestAppView)
#include "test_app_view.moc"
