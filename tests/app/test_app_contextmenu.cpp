// Topic, page and information-icon menus of the canvas.
#include <QApplication>
#include <QClipboard>
#include <QMainWindow>
#include <QMimeData>
#include <QtTest>

#include "ActionManager.h"
#include "AppFrame.h"
#include "AppWindow.h"
#include "CanvasMenus.h"
#include "CommandEntries.h"
#include "CustomRClickMenu.h"
#include "EditCommands.h"
#include "GalleryMenu.h"
#include "JXConfig.h"
#include "JXDocument.h"
#include "JXImage.h"
#include "JXMMShape.h"
#include "JXPage.h"
#include "JXSlideSheet.h"
#include "JXTable.h"
#include "JXTaskInfo.h"
#include "JXView.h"
#include "MdiView.h"
#include "PresentCommands.h"
#include "TestConfigDir.h"
#include "UnitUtil.h"
#include "ViewCommands.h"
#include "app_fixtures.h"
#include "MarkCommands.h"

// Builds the context menus for a given selection and map state, then compares entry texts, enabled
// states and attached submenus. Menus are built and read directly instead of being popped up, so
// no test has to close one.
class TestAppContextMenu : public QObject
{
    Q_OBJECT
private:
    TestConfigDir* m_config = nullptr;
    // Released from its smart pointer in init(), so nothing frees it automatically; cleanup()
    // hands it to closeGalleryMap().
    QMainWindow* m_window = nullptr;
    AppFrame* m_frame = nullptr;
    CanvasMenus* m_menus = nullptr;
    JXView* m_view = nullptr;
    JXDocument* m_doc = nullptr;
    JXMMShape* m_root = nullptr;

    QStringList topicMenu()
    {
        if (!m_menus->buildTopicContextMenu())
            return {QStringLiteral("<none>")};
        return texts(m_menus->topicContextMenu());
    }
    // Separators become "|" and keep their place in the list, so a comparison by position also
    // notices a separator between two entries.
    static QStringList texts(QMenu* menu)
    {
        QStringList out;
        for (QAction* a : menu->actions())
            out << (a->isSeparator() ? QStringLiteral("|") : a->text());
        return out;
    }
    // Returns the first action whose text matches exactly, or null. Callers that expect the entry
    // check for null before using it.
    QAction* entry(QMenu* menu, const QString& text)
    {
        for (QAction* a : menu->actions())
            if (a->text() == text)
                return a;
        return nullptr;
    }
    // insertSubTopic() takes no parent and works from the selection, hence the select call first.
    // The new topic is read back as the active shape, so the caller's earlier selection is gone
    // afterwards and tests select explicitly what they need next.
    JXMMShape* addChild(JXMMShape* parent)
    {
        m_view->selectObject(parent, false);
        m_view->insertSubTopic();
        return m_view->activeMMShape();
    }

private slots:
    void init()
    {
        m_config = new TestConfigDir;
        // Screen and configuration are settled before the window is made, so whatever it reads
        // from them while being built is the same for each test.
        UnitUtil::initScreen(96, 1.0, QSize(1920, 1080));
        JXConfig::instance().reset();
        JXDocument::s_config = &JXConfig::instance();
        m_window = makeMainWindow().release();
        m_frame = AppFrame::of(m_window);
        m_menus = m_frame->commands<CanvasMenus>();
        QVERIFY(openGalleryMap(m_frame, m_view, m_doc, m_root));
    }
    void cleanup()
    {
        // The map and window go first and the configuration directory last, so the directory still
        // exists while they are closing.
        closeGalleryMap(m_window, m_view, m_doc);
        delete m_config;
        m_config = nullptr;
    }

    void mainIdeaHasNoDelete()
    {
        // Nothing is selected here by the test itself; the first menu depends on the selection
        // that openGalleryMap() leaves behind.
        const QStringList main = topicMenu();
        QVERIFY(main.contains(QStringLiteral("Cut")));
        QVERIFY(main.contains(QStringLiteral("Insert")));
        QVERIFY(!main.contains(QStringLiteral("Delete")));
        QVERIFY(!main.contains(QStringLiteral("Delete Selected Topic")));
        JXMMShape* child = addChild(m_root);
        m_view->selectObject(child, false);
        const QStringList sub = topicMenu();
        QVERIFY(sub.contains(QStringLiteral("Delete")));
        QVERIFY(sub.contains(QStringLiteral("Delete Selected Topic")));
        QVERIFY(sub.contains(QStringLiteral("Mark")));
        QVERIFY(sub.contains(QStringLiteral("Tag")));
        // Mark and Tag open the Home galleries.
        QCOMPARE(entry(m_menus->topicContextMenu(), QStringLiteral("Tag"))->menu(),
                 static_cast<QMenu*>(m_frame->commands<MarkCommands>()->tagGalleryMenu()));
    }

    // The entry of that text in a subtopic's menu and in the page menu.
    QList<QAction*> entryInTopicAndPageMenu(const QString& text)
    {
        m_view->selectObject(addChild(m_root), false);
        // The topic entry is looked up before the selection is cleared for the page menu. Either
        // element of the result can be null when the menu or the entry is absent, so callers test
        // the pointer. A call also adds one more subtopic to the map.
        QAction* inTopicMenu = m_menus->buildTopicContextMenu() ? entry(m_menus->topicContextMenu(), text) : nullptr;
        m_view->selectObject(nullptr, false);
        m_menus->buildPageContextMenu();
        return {inTopicMenu, entry(m_menus->pageContextMenu(), text)};
    }

    // Display Level opens its levels in the topic and the page menu.
    void displayLevelEntryHasLevels()
    {
        for (QAction* level : entryInTopicAndPageMenu(QStringLiteral("Display Level"))) {
            // A missing entry or one without a submenu gives an empty list, so the check below
            // fails instead of dereferencing null.
            const QStringList levels = level && level->menu() ? texts(level->menu()) : QStringList();
            QVERIFY(levels.contains(QStringLiteral("Level 1")) && levels.contains(QStringLiteral("All Levels")));
        }
    }

    // Select Topics opens the ribbon's own Select menu in the topic and the page menu.
    void selectTopicsEntryOpensRibbonMenu()
    {
        QMenu* ribbon = m_frame->commands<ViewCommands>()->selectMenu();
        QVERIFY(ribbon);
        for (QAction* select : entryInTopicAndPageMenu(QStringLiteral("Select Topics"))) {
            QVERIFY(select && select->isEnabled());
            // Compares the pointers, not the texts: a copy of the ribbon menu with equal entries
            // would fail.
            QCOMPARE(select->menu(), ribbon);
        }
    }

    void relationshipMenu()
    {
        JXMMShape* a = addChild(m_root);
        JXMMShape* b = addChild(m_root);
        m_view->selectObject(a, false);
        // The relationship takes two calls, the first with one topic selected and the second
        // naming the other topic. The selection is then checked to be the relationship, because
        // topicMenu() builds for whatever is selected.
        QVERIFY(m_view->insertRelationship(true));
        QVERIFY(m_view->insertRelationship(false, b));
        QVERIFY(m_view->selection() && m_view->selection()->type() == JXKind::Relationship);
        const QStringList menu = topicMenu();
        // Comparing the first four items as a block fixes their order and also rules out a
        // separator among them.
        QCOMPARE(menu.mid(0, 4), QStringList({"Cut", "Copy", "Paste", "Delete"}));
        for (const char* line : {"Begin arrow type", "End arrow type", "Text on path", "Line colors", "Weight", "Dashes"}) {
            QVERIFY2(menu.contains(QLatin1String(line)), line);
            // each opens the style panel's menu
            QAction* a = entry(m_menus->topicContextMenu(), QLatin1String(line));
            QVERIFY2(a && a->isEnabled() && a->menu(), line);
        }
        QVERIFY(!menu.contains(QStringLiteral("Insert")));
    }

    void drillEntry_data()
    {
        QTest::addColumn<int>("state");   // 0 drillable, 1 drilled, 2 slide mode, 3 leaf
        QTest::addColumn<QString>("text");
        QTest::newRow("drillable") << 0 << "Drill Down";
        QTest::newRow("drilled") << 1 << "Drill Up";
        QTest::newRow("slide mode") << 2 << "";
        QTest::newRow("no subtopics") << 3 << "";
    }
    void drillEntry()
    {
        QFETCH(int, state);
        QFETCH(QString, text);
        JXMMShape* topic = addChild(m_root);
        // State 3 leaves the topic without a subtopic; the other states need one so that there is
        // something to drill into.
        if (state != 3)
            addChild(topic);
        if (state == 1)
            topic->setDrilled(true);
        m_view->page()->slideSheet().visible = state == 2;
        m_view->selectObject(topic, false);
        const QStringList menu = topicMenu();
        // The menu texts are already copied, so the state can be undone before the comparisons. A
        // failing QCOMPARE returns from the function at once and would skip anything placed after
        // it.
        m_view->page()->slideSheet().visible = false;
        topic->setDrilled(false);
        // Both sides are booleans, so a row also checks absence. With "Drill Up" expected, "Drill
        // Down" must be missing (false equals false); with an empty text both must be missing.
        QCOMPARE(menu.contains(QStringLiteral("Drill Down")), text == QLatin1String("Drill Down"));
        QCOMPARE(menu.contains(QStringLiteral("Drill Up")), text == QLatin1String("Drill Up"));
    }

    void addTaskState_data()
    {
        QTest::addColumn<bool>("task");
        QTest::addColumn<int>("layout");
        QTest::addColumn<bool>("enabled");
        // Two independent reasons disable the entry: the topic already has a task, or its layout
        // code is 30 or 32. The rows change one of them at a time.
        QTest::newRow("plain topic") << false << 0 << true;
        QTest::newRow("has a task") << true << 0 << false;
        QTest::newRow("sunburst") << false << 30 << false;
        QTest::newRow("circle packing") << false << 32 << false;
    }
    void addTaskState()
    {
        QFETCH(bool, task);
        QFETCH(int, layout);
        QFETCH(bool, enabled);
        JXMMShape* topic = addChild(m_root);
        if (task) {
            JXTaskInfo info;
            info.isTask = true;
            topic->setTaskInfo(info);
        }
        topic->setLayoutCode(layout);
        m_view->selectObject(topic, false);
        QVERIFY(m_menus->buildTopicContextMenu());
        QAction* add = entry(m_menus->topicContextMenu(), QStringLiteral("Add Task"));
        // The entry is there because the task command is.
        QVERIFY(m_frame->get<CommandEntries>()->hasCommand(QStringLiteral("AddTask")));
        // The entry stays in the menu even when it cannot be used, so presence and enabled state
        // are checked separately.
        QVERIFY(add);
        QCOMPARE(add->isEnabled(), enabled);
    }

    void pictureEntry_data()
    {
        QTest::addColumn<int>("content");   // 0 plain, 1 table, 2 formula
        QTest::addColumn<QString>("text");
        QTest::newRow("plain") << 0 << "Preview Image";
        QTest::newRow("table") << 1 << "Edit Table";
        QTest::newRow("formula") << 2 << "Edit Formula";
    }
    void pictureEntry()
    {
        QFETCH(int, content);
        QFETCH(QString, text);
        auto* image = new JXImage(JXKind::Picture);
        m_view->page()->addShape(image, true);
        // The content decides which entry is expected: content 2 sets a formula, so "Edit Formula"
        // must appear, while content 0 leaves a bare picture and "Preview Image".
        if (content == 1)
            image->setTable(new JXTable);
        else if (content == 2)
            image->setFormula(QStringLiteral("x^2"), QStringLiteral("svg"));
        m_view->selectObject(image, false);
        const QStringList menu = topicMenu();
        QVERIFY(menu.contains(text));
        QVERIFY(menu.contains(QStringLiteral("Replace the image")));
        QVERIFY(!menu.contains(QStringLiteral("Paste")));
    }

    void previewActionDeletedElsewhereIsMadeAgain()
    {
        auto* image = new JXImage(JXKind::Picture);
        m_view->page()->addShape(image, true);
        m_view->selectObject(image, false);
        QVERIFY(m_menus->buildTopicContextMenu());
        QAction* first = m_menus->previewImageAction();
        QVERIFY(first);
        // A command that removed and deleted the entry must not leave it dangling.
        m_menus->topicContextMenu()->removeAction(first);
        delete first;
        // After the delete the getter must report null, not the old address. The next build then
        // has to create the action again and put it back into the menu.
        QVERIFY(!m_menus->previewImageAction());
        QVERIFY(m_menus->buildTopicContextMenu());
        QVERIFY(m_menus->previewImageAction());
        QVERIFY(entry(m_menus->topicContextMenu(), QStringLiteral("Preview Image")));
    }

    void pageMenuFoldEntries_data()
    {
        QTest::addColumn<int>("state");   // 0 plain, 1 drilled page, 2 collapsed main idea
        QTest::addColumn<bool>("fold");
        QTest::addColumn<bool>("unfold");
        QTest::newRow("plain") << 0 << true << true;
        // Drilling down turns off both entries, whereas a collapsed main idea turns off only
        // folding, since unfolding still has something to open.
        QTest::newRow("drilled down") << 1 << false << false;
        QTest::newRow("main idea collapsed") << 2 << false << true;
    }
    void pageMenuFoldEntries()
    {
        QFETCH(int, state);
        QFETCH(bool, fold);
        QFETCH(bool, unfold);
        JXMMShape* topic = addChild(m_root);
        addChild(topic);
        if (state == 1)
            m_root->setDrilledTopicId(topic->id());
        if (state == 2)
            m_root->setCollapsed(true);
        m_view->selectObject(nullptr, false);
        m_menus->buildPageContextMenu();
        // Restored before the checks because a failing one leaves the function early. The expected
        // states are the ones the actions received while the menu was being built.
        m_root->setDrilledTopicId(0);
        m_root->setCollapsed(false);
        CustomRClickMenu* menu = m_menus->pageContextMenu();
        QVERIFY(menu);
        QVERIFY(entry(menu, QStringLiteral("Fold All")));
        QVERIFY(entry(menu, QStringLiteral("Clipart")));
        QCOMPARE(m_menus->foldAllAction()->isEnabled(), fold);
        QCOMPARE(m_menus->unfoldAllAction()->isEnabled(), unfold);
    }

    void pageMenuIsNewEachTime()
    {
        m_menus->buildPageContextMenu();
        // QPointer becomes null when its object is destroyed, so this shows that the second build
        // has deleted the first menu by the time it returns. A plain pointer to a page menu must
        // therefore not be kept across builds.
        QPointer<CustomRClickMenu> first = m_menus->pageContextMenu();
        m_menus->buildPageContextMenu();
        QVERIFY(!first);
        QVERIFY(m_menus->pageContextMenu());
    }

    void pasteFollowsClipboard()
    {
        // The clipboard is shared with the rest of the system, so it is emptied first; leftover
        // text could otherwise enable Paste.
        QApplication::clipboard()->clear();
        m_menus->buildPageContextMenu();
        QVERIFY(!m_frame->commands<EditCommands>()->pasteAction()->isEnabled());
        QApplication::clipboard()->setText(QStringLiteral("a topic"));
        // Building the menu again is what the test relies on to bring the shared paste action up
        // to date with the new clipboard text.
        m_menus->buildPageContextMenu();
        QVERIFY(m_frame->commands<EditCommands>()->pasteAction()->isEnabled());
        QApplication::clipboard()->clear();
    }

    void fullScreenPageMenu()
    {
        m_frame->commands<PresentCommands>()->startFullScreen(nullptr);
        MdiView* view = m_frame->mdiView();
        // Polls until the view reports full screen, since the change need not be complete when
        // startFullScreen() returns. The menu is built only after that, as its entries depend on
        // the mode.
        QTRY_VERIFY(view->isViewFullScreen());
        m_menus->buildPageContextMenu();
        const QStringList menu = texts(m_menus->pageContextMenu());
        // Normal view is restored before the checks so that a failing one cannot leave the window
        // in full screen; the texts were copied beforehand.
        m_frame->commands<PresentCommands>()->showNormalView();
        for (const char* tool : {"Draw Trace", "Collect Ideas Window", "Display Timer", "New Document", "Open Document"})
            QVERIFY2(menu.contains(QLatin1String(tool)), tool);
        QVERIFY(!menu.contains(QStringLiteral("Clipart")));
    }

    void infoIconMenu()
    {
        // This menu is fetched without a build call, unlike the topic and page menus. The whole
        // list is compared, so an extra entry or separator would fail.
        CustomRClickMenu* menu = m_menus->infoIconMenu();
        QVERIFY(menu);
        QCOMPARE(texts(menu), QStringList({"Editing", "Remove"}));
        QCOMPARE(menu->width(), 100);
    }
};

QTEST_MAIN(TestAppContextMenu)
#include "test_app_contextmenu.moc"
