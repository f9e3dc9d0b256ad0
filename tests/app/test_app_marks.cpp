// Mark and tag galleries of the Home page, the mark menu of the canvas and
// the layout gallery.
#include <QCalendarWidget>
#include <QImage>
#include <QJsonObject>
#include <QLineEdit>
#include <QMainWindow>
#include <QStackedWidget>
#include <QtTest>

#include "ActionManager.h"
#include "AppFrame.h"
#include "AppWindow.h"
#include "CustomCalendarWidget.h"
#include "CustomRClickMenu.h"
#include "DataFormat.h"
#include "GalleryMenu.h"
#include "JXConfig.h"
#include "JXDocument.h"
#include "JXMMShape.h"
#include "JXMark.h"
#include "JXMarkData.h"
#include "JXMarkGroup.h"
#include "JXMarkSheet.h"
#include "JXPage.h"
#include "JXTaskInfo.h"
#include "JXView.h"
#include "JXViewEvent.h"
#include "PageStyleCommands.h"
#include "MdiView.h"
#include "ModalResponder.h"
#include "QtitanRibbon.h"
#include "TestConfigDir.h"
#include "UnitUtil.h"
#include "app_fixtures.h"
#include "MarkCommands.h"
#include "DockWidthAnimation.h"
#include "WindowDocks.h"
#include "RibbonEntries.h"

using namespace Qtitan;

// Tests of the mark, tag and layout commands against a real window with one open map. init
// rebuilds the shared mark sheet and opens the map; a test then adds its own groups, refills a
// gallery or context menu, and emits the click signal itself instead of moving a mouse. Outcomes
// are read from the topic, the undo count and the recorded usage events. Marks inserted through
// the view land on the selected topic, which is the root until a test selects something else.
class TestAppMarks : public QObject
{
    Q_OBJECT
private:
    TestConfigDir* m_config = nullptr;
    // init takes this out of its smart pointer with release(), so nothing frees it automatically;
    // cleanup hands it to closeGalleryMap.
    QMainWindow* m_window = nullptr;
    AppFrame* m_frame = nullptr;
    // The view, document and root topic are filled in by openGalleryMap, so they are usable only
    // once init has succeeded.
    JXView* m_view = nullptr;
    JXDocument* m_doc = nullptr;
    JXMMShape* m_root = nullptr;

    // Compared before and after an action: one user action should add exactly one undo step, and
    // an action without effect none.
    int undoCount() { return m_doc->actionManager()->undoCount(); }
    JXMarkSheet& sheet() { return JXMarkSheet::getInstance(); }
    // Adds a group whose marks are named by position: m0, m1 and so on for icons, t0, t1 for tags.
    // Two icon groups therefore share mark names and differ only by group. A group of the same
    // name is removed first, so the number of marks is exactly the one asked for. The result is
    // looked up in the sheet, so callers work with the group the sheet really holds.
    JXMarkGroup* addGroup(const QString& name, int marks, bool text, bool shown = true)
    {
        if (JXMarkGroup* old = sheet().groupByName(name))
            sheet().removeMarkGroup(old);
        auto* group = new JXMarkGroup(text);
        group->name = name;
        group->displayName = name;
        group->m_isShown = shown;
        for (int i = 0; i < marks; ++i) {
            JXMarkData* m = group->createMarkData(QStringLiteral("%1%2").arg(text ? "t" : "m").arg(i));
            m->displayName = m->name;
            if (!text)
                m->path = QStringLiteral(":/marks/flag/1.png");
        }
        sheet().addMarkGroup(group);
        return sheet().groupByName(name);
    }
    // Counts the recent events in which all three fields match. Earlier actions may have left
    // equal entries, so callers compare with a count taken beforehand instead of expecting a fixed
    // number.
    int eventCount(const QString& c, const QString& e, const QString& l)
    {
        int n = 0;
        for (const QJsonObject& o : DataFormat::recentEvents())
            if (o.value("c").toString() == c && o.value("e").toString() == e && o.value("l").toString() == l)
                ++n;
        return n;
    }
    // Returns the first item with this bind name, or null when there is none. Separators serve as
    // group headers and are skipped. The name alone does not tell groups apart, so with two groups
    // that both hold m0 the earlier one wins.
    RibbonGalleryItem* galleryItem(RibbonGalleryGroup* group, const QString& bind)
    {
        for (int i = 0; i < group->itemCount(); ++i)
            if (!group->item(i)->isSeparator() && group->item(i)->bindName() == bind)
                return group->item(i);
        return nullptr;
    }
    // Flattens a menu to what a user would see: hidden actions are dropped and separators become
    // "|". The menus are refilled in place, so the expected lists cover order and visibility
    // alike.
    QStringList menuTexts(QMenu* menu)
    {
        QStringList out;
        for (QAction* a : menu->actions())
            if (a->isVisible())
                out << (a->isSeparator() ? QStringLiteral("|") : a->text());
        return out;
    }

private slots:
    void init()
    {
        m_config = new TestConfigDir;
        // Fixed screen values keep the pixel sizes asserted below, such as the 272 pixel tag
        // gallery, independent of the machine that runs the test.
        UnitUtil::initScreen(96, 1.0, QSize(1920, 1080));
        JXConfig::instance().reset();
        JXDocument::s_config = &JXConfig::instance();
        // The mark sheet is a singleton and still holds the groups of the previous test. It is
        // brought back to the built-in groups before the window exists, so that nothing in the
        // window is built from leftovers.
        sheet().clear(true);
        sheet().createBuiltInGroups();
        m_window = makeMainWindow().release();
        m_frame = AppFrame::of(m_window);
        QVERIFY(openGalleryMap(m_frame, m_view, m_doc, m_root));
        m_doc->setModified(false);
    }
    void cleanup()
    {
        // The map and the window go first, while the configuration they were opened with still
        // exists.
        closeGalleryMap(m_window, m_view, m_doc);
        delete m_config;
        m_config = nullptr;
    }

    // The flat index counts each non-empty group's header as well as its marks. For {3, 2}, 0 is
    // the first header, 1 to 3 its marks, 4 the second header and 5 to 6 its marks, so 7 is past
    // the end. An empty group has no header either: for {0, 2}, index 0 is already the second
    // group's header and 1 its first mark.
    void groupOfFlatIndex_data()
    {
        QTest::addColumn<QList<int>>("counts");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("group");
        const QList<int> threeTwo{3, 2};
        QTest::newRow("first header") << threeTwo << 0 << 0;
        QTest::newRow("first group's last mark") << threeTwo << 3 << 0;
        QTest::newRow("second header") << threeTwo << 4 << 1;
        QTest::newRow("second group's first mark") << threeTwo << 5 << 1;
        QTest::newRow("past the end") << threeTwo << 7 << -1;
        QTest::newRow("empty group takes no items") << QList<int>{0, 2} << 1 << 1;
        QTest::newRow("negative") << threeTwo << -1 << -1;
    }
    void groupOfFlatIndex()
    {
        QFETCH(QList<int>, counts);
        QFETCH(int, index);
        QFETCH(int, group);
        QCOMPARE(MarkCommands::galleryGroupOfIndex(counts, index), group);
    }

    void galleryHeights()
    {
        // Fourteen marks give 50 pixels and the fifteenth raises that to 76, so a row holds
        // fourteen. Eight such groups would need 8 * 76 = 608 pixels, which the limit cuts to 600.
        QCOMPARE(MarkCommands::markGalleryHeight({15}), 26 + 26 + 24);
        QCOMPARE(MarkCommands::markGalleryHeight(QList<int>{15, 15, 15, 15, 15, 15, 15, 15}), 600);
        QCOMPARE(MarkCommands::markGalleryHeight({14}), 26 + 24);
    }

    // Each row and each group header takes 24 pixels times the scale: 3 rows and 1 group give 96,
    // and 10 rows with 2 groups at 1.5 give 12 * 36 = 432. With 24 rows and 2 groups the 624
    // pixels are cut to 600 on a 700 pixel screen and to 400 on a 500 pixel one. A cut gallery
    // gets a scroll bar and 18 more pixels of width; the scale leaves the width alone.
    void tagGallerySize_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("groups");
        QTest::addColumn<double>("scale");
        QTest::addColumn<int>("screen");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<bool>("scroll");
        QTest::newRow("fits") << 3 << 1 << 1.0 << 1080 << 272 << 96 << false;
        QTest::newRow("700 px screen caps at 600") << 24 << 2 << 1.0 << 700 << 290 << 600 << true;
        QTest::newRow("small screen limit") << 24 << 2 << 1.0 << 500 << 290 << 400 << true;
        QTest::newRow("scaled") << 10 << 2 << 1.5 << 1080 << 272 << 432 << false;
    }
    void tagGallerySize()
    {
        QFETCH(int, rows);
        QFETCH(int, groups);
        QFETCH(double, scale);
        QFETCH(int, screen);
        const MarkCommands::TagGallerySize size = MarkCommands::tagGallerySize(rows, groups, scale, screen);
        // QTEST compares with the data column of that name directly, which is why these three
        // columns are not fetched above.
        QTEST(size.width, "width");
        QTEST(size.height, "height");
        QTEST(size.scrollBar, "scroll");
    }

    void markGalleryTogglesMark()
    {
        addGroup(QStringLiteral("aaa"), 3, false);
        addGroup(QStringLiteral("bbb"), 2, false);
        addGroup(QStringLiteral("hidden"), 4, false, false);
        // The groups were added after init had built the window, so the gallery is refilled before
        // its items are inspected.
        m_frame->commands<MarkCommands>()->updateMarkMenuUI();
        RibbonGalleryGroup* group = m_frame->commands<MarkCommands>()->homeMarkGallery()->galleryGroup();
        QVERIFY(group);
        for (int i = 0; i < group->itemCount(); ++i)
            QVERIFY(group->item(i)->caption() != QLatin1String("hidden"));
        RibbonGalleryItem* item = galleryItem(group, QStringLiteral("m0"));
        // The first "m0" belongs to the first shown group with such a mark.
        int at = -1;
        // Looks for the header of "bbb", because both groups hold an "m0" and the bind name alone
        // cannot pick the right one. The marks follow their header in order, so at + 1 is m0 and
        // at + 2 is m1; at stays -1 when the header is missing.
        for (int i = 0; i < group->itemCount(); ++i)
            if (group->item(i)->isSeparator() && group->item(i)->caption() == QLatin1String("bbb"))
                at = i;
        QVERIFY(at > 0);
        item = group->item(at + 1);
        QCOMPARE(item->bindName(), QStringLiteral("m0"));

        const int events = eventCount("Home", "Mark", "Add Mark");
        const int before = undoCount();
        // Emitting the signal runs the connected handler before the next line, as a click on the
        // item would, so the topic can be checked at once.
        emit m_frame->commands<MarkCommands>()->homeMarkGallery()->itemClicked(item);
        QVERIFY(m_root->findMark(QStringLiteral("bbb"), QStringLiteral("m0")));
        QVERIFY(!m_root->findMark(QStringLiteral("aaa"), QStringLiteral("m0")));
        QCOMPARE(undoCount(), before + 1);
        QCOMPARE(eventCount("Home", "Mark", "Add Mark"), events + 1);

        // All selected topics carry it: the next click takes it off.
        emit m_frame->commands<MarkCommands>()->homeMarkGallery()->itemClicked(item);
        QVERIFY(!m_root->findMark(QStringLiteral("bbb"), QStringLiteral("m0")));
        QCOMPARE(undoCount(), before + 2);
        // Undoing the removal puts m0 back, which the replacement step below needs as its starting
        // point.
        m_doc->actionManager()->undo(1);
        QVERIFY(m_root->findMark(QStringLiteral("bbb"), QStringLiteral("m0")));

        // Another mark of the same group replaces it (marks pass replaceInGroup).
        emit m_frame->commands<MarkCommands>()->homeMarkGallery()->itemClicked(group->item(at + 2));
        QVERIFY(m_root->findMark(QStringLiteral("bbb"), QStringLiteral("m1")));
        QVERIFY(!m_root->findMark(QStringLiteral("bbb"), QStringLiteral("m0")));

        // Nothing selected: nothing happens.
        m_view->selectObject(nullptr, false);
        const int after = undoCount();
        emit m_frame->commands<MarkCommands>()->homeMarkGallery()->itemClicked(group->item(at + 1));
        QCOMPARE(undoCount(), after);
    }

    void tagGalleryAddsAndHighlights()
    {
        // A group without tags should leave no header behind. The check below matches by prefix,
        // so a header that shows more than the bare name would be caught too.
        addGroup(QStringLiteral("emptytags"), 0, true);
        addGroup(QStringLiteral("words"), 4, true);
        JXMarkGroup* words = sheet().groupByName(QStringLiteral("words"));
        // The overlong name must not widen the gallery, whose width is still expected to be 272.
        words->markAt(3)->displayName = QStringLiteral("a rather long tag name that cannot fit");
        m_frame->commands<MarkCommands>()->updateTagMenuUI();
        RibbonGalleryGroup* group = m_frame->commands<MarkCommands>()->tagGallery()->galleryGroup();
        for (int i = 0; i < group->itemCount(); ++i)
            QVERIFY(!group->item(i)->caption().startsWith(QLatin1String("emptytags")));
        QCOMPARE(m_frame->commands<MarkCommands>()->tagGallery()->scrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QCOMPARE(m_frame->commands<MarkCommands>()->tagGallery()->width(), 272);

        RibbonGalleryItem* item = galleryItem(group, QStringLiteral("t1"));
        QVERIFY(item);
        const int events = eventCount("Home", "Tag", "Add Tag");
        emit m_frame->commands<MarkCommands>()->tagGallery()->itemClicked(item);
        QVERIFY(m_root->findMark(QStringLiteral("words"), QStringLiteral("t1")));
        QCOMPARE(eventCount("Home", "Tag", "Add Tag"), events + 1);
        // Tags add: a second tag of the group stays beside the first.
        emit m_frame->commands<MarkCommands>()->tagGallery()->itemClicked(galleryItem(group, QStringLiteral("t2")));
        QVERIFY(m_root->findMark(QStringLiteral("words"), QStringLiteral("t1")));
        QVERIFY(m_root->findMark(QStringLiteral("words"), QStringLiteral("t2")));

        // The selected topic's tags are drawn on the highlight colour.
        m_frame->commands<MarkCommands>()->updateTagMenuUI();
        const QImage carried = galleryItem(group, QStringLiteral("t1"))->pixmap().toImage();
        const QImage plain = galleryItem(group, QStringLiteral("t0"))->pixmap().toImage();
        // Samples the middle of the second pixel row, near the top edge, where the background
        // shows instead of the tag's text. t1 is on the topic and t0 is not.
        QCOMPARE(carried.pixelColor(carried.width() / 2, 1), QColor("#d2d2d2"));
        QVERIFY(plain.pixelColor(plain.width() / 2, 1) != QColor("#d2d2d2"));
    }

    void taskMenuThenMarkMenu()
    {
        addGroup(QStringLiteral("icons"), 3, false);
        QVERIFY(m_view->insertMark(QStringLiteral("icons"), QStringLiteral("m1"), true));
        JXTaskInfo info;
        info.isTask = true;
        info.start = 1700000000;
        info.finish = 1700000000 + 86400;
        info.duration = 86400;
        m_root->setTaskInfo(info);

        // The task menu needs no mark: the topic's flag is raised and the second argument is true.
        // Its entries keep this order, and later tests fetch them by position: 1 is the start, 2
        // the end and 3 the duration.
        m_root->m_taskMenu = true;
        QVERIFY(m_frame->commands<MarkCommands>()->buildMarkContextMenu(nullptr, true));
        CustomRClickMenu* menu = m_frame->commands<MarkCommands>()->markContextMenu();
        QCOMPARE(menuTexts(menu), QStringList({"Remove", "Start Time", "End Time", "Duration"}));

        // With the flag lowered and a mark passed in, the same menu object is refilled with the
        // mark entries, so the menu pointer taken above stays usable.
        m_root->m_taskMenu = false;
        JXMark* mark = m_root->findMark(QStringLiteral("icons"), QStringLiteral("m1"));
        QVERIFY(m_frame->commands<MarkCommands>()->buildMarkContextMenu(mark, false));
        QCOMPARE(menuTexts(menu), QStringList({"Remove", "Remove All", "|", "Replace"}));
        // The clicked mark is ticked in the Replace list; the group is shown, so
        // no mark group manager entry.
        QMenu* replace = m_frame->commands<MarkCommands>()->markReplaceMenu();
        QStringList ticked;
        // Mark entries carry the mark's name as their object name, so they are identified by that
        // and not by the text shown.
        for (QAction* a : replace->actions())
            if (a->isChecked())
                ticked << a->objectName();
        QCOMPARE(ticked, QStringList{"m1"});
        for (QAction* a : replace->actions())
            QVERIFY(a->text() != QLatin1String("Mark Group Manager..."));

        // Hiding the group is the only change before the rebuild, so the extra last entry must
        // come from it. The Replace list is refilled in place and the pointer still applies.
        sheet().groupByName(QStringLiteral("icons"))->m_isShown = false;
        QVERIFY(m_frame->commands<MarkCommands>()->buildMarkContextMenu(mark, false));
        QCOMPARE(replace->actions().last()->text(), QStringLiteral("Mark Group Manager..."));
    }

    void topicWithTasksBelowGetsRemoveOnly()
    {
        addGroup(QStringLiteral("icons"), 2, false);
        // The task sits on the child while the mark goes on the root: it is a task below the
        // marked topic that shrinks the menu to a single entry.
        JXMMShape* child = m_root->addSubTopic(nullptr, false, false);
        QVERIFY(child);
        JXTaskInfo info;
        info.isTask = true;
        child->setTaskInfo(info);
        QVERIFY(m_view->insertMark(QStringLiteral("icons"), QStringLiteral("m0"), true));
        JXMark* mark = m_root->findMark(QStringLiteral("icons"), QStringLiteral("m0"));
        QVERIFY(m_root->subHasTask());
        QVERIFY(m_frame->commands<MarkCommands>()->buildMarkContextMenu(mark, false));
        QCOMPARE(menuTexts(m_frame->commands<MarkCommands>()->markContextMenu()), QStringList{"Remove"});

        // The next mark of a topic without tasks below gets the full menu again.
        m_view->selectObject(child, false);
        child->setTaskInfo(JXTaskInfo());
        QVERIFY(m_view->insertMark(QStringLiteral("icons"), QStringLiteral("m1"), true));
        QVERIFY(m_frame->commands<MarkCommands>()->buildMarkContextMenu(child->findMark(QStringLiteral("icons"), QStringLiteral("m1")), false));
        QCOMPARE(menuTexts(m_frame->commands<MarkCommands>()->markContextMenu()), QStringList({"Remove", "Remove All", "|", "Replace"}));
    }

    void symbolGroupShowsGallery()
    {
        QVERIFY(m_view->insertMark(QStringLiteral("symbol"), sheet().groupByName("symbol")->markAt(0)->name, true));
        JXMark* mark = m_root->marks().first();
        QVERIFY(m_frame->commands<MarkCommands>()->buildMarkContextMenu(mark, false));
        // For this group the Replace list is hidden and the popup gallery of the page style
        // commands takes its place. Its item count equals the number of marks, so it holds no
        // header item.
        QVERIFY(!m_frame->commands<MarkCommands>()->markReplaceMenu()->menuAction()->isVisible());
        QVERIFY(m_frame->commands<PageStyleCommands>()->markPopup()->menuAction()->isVisible());
        QCOMPARE(m_frame->commands<PageStyleCommands>()->markGroup()->itemCount(), sheet().groupByName("symbol")->count());
    }

    void tagMenu()
    {
        addGroup(QStringLiteral("words"), 3, true);
        // The last argument is false for tags, which may stand side by side in a group; icon marks
        // pass true and replace each other.
        QVERIFY(m_view->insertMark(QStringLiteral("words"), QStringLiteral("t0"), false));
        JXMark* tag = m_root->findMark(QStringLiteral("words"), QStringLiteral("t0"));
        QVERIFY(tag && tag->isTextMark());
        // The entry's wording follows this flag: true offers "Hide Group Name", false offers "Show
        // Group Name".
        m_doc->groupNameDisplay = true;
        m_view->m_markUnderMouse = tag;
        QVERIFY(m_frame->commands<MarkCommands>()->buildMarkContextMenu(tag, false));
        CustomRClickMenu* menu = m_frame->commands<MarkCommands>()->markContextMenu();
        QCOMPARE(menuTexts(menu), QStringList({"Remove", "Remove Group", "|", "Add", "Hide Group Name"}));
        QVERIFY(m_frame->commands<MarkCommands>()->tagRemoveMenu());
        // For a tag, "Remove" is not a plain action but opens a submenu with the topic's tags.
        QCOMPARE(menu->actions().first()->menu(), static_cast<QMenu*>(m_frame->commands<MarkCommands>()->tagRemoveMenu()));
        QCOMPARE(menuTexts(m_frame->commands<MarkCommands>()->tagRemoveMenu()), QStringList{"t0"});
        // The Add list leaves out the tag listed under Remove and ends with the manager.
        QStringList add = menuTexts(m_frame->commands<MarkCommands>()->markReplaceMenu());
        QCOMPARE(add, QStringList({"t1", "t2", "|", "Tag Manager..."}));

        // Removing through the tag list.
        const int before = undoCount();
        // The cast selects the triggered signal of QMenu itself. Emitting it with an action has
        // the effect of a click without popping the menu up.
        emit static_cast<QMenu*>(m_frame->commands<MarkCommands>()->tagRemoveMenu())->triggered(m_frame->commands<MarkCommands>()->tagRemoveMenu()->actions().first());
        QVERIFY(!m_root->findMark(QStringLiteral("words"), QStringLiteral("t0")));
        QCOMPARE(undoCount(), before + 1);

        // A resource tag offers no group-name entry.
        JXMarkGroup* resource = sheet().groupByName(QStringLiteral("resource"));
        // The group is told apart by its resource flag, not by its name or by holding text marks.
        QVERIFY(resource && resource->m_isResource);
        if (!resource->markByName(QStringLiteral("Alice")))
            resource->createMarkData(QStringLiteral("Alice"));
        m_view->insertMark(QStringLiteral("resource"), QStringLiteral("Alice"), false);
        JXMark* res = m_root->findMark(QStringLiteral("resource"), QStringLiteral("Alice"));
        QVERIFY(res);
        QVERIFY(m_frame->commands<MarkCommands>()->buildMarkContextMenu(res, false));
        // Both wordings are ruled out, so the check holds whichever way the display flag stands.
        QVERIFY(!menuTexts(menu).contains(QStringLiteral("Hide Group Name")));
        QVERIFY(!menuTexts(menu).contains(QStringLiteral("Show Group Name")));

        // An icon mark afterwards drops the tag list.
        addGroup(QStringLiteral("icons"), 2, false);
        QVERIFY(m_view->insertMark(QStringLiteral("icons"), QStringLiteral("m0"), true));
        QVERIFY(m_frame->commands<MarkCommands>()->buildMarkContextMenu(m_root->findMark("icons", "m0"), false));
        // The menu object is shared by all kinds of marks, so a rebuild for an icon must clear the
        // tag submenu from the first entry, or it would still list the previous tag.
        QVERIFY(!m_frame->commands<MarkCommands>()->tagRemoveMenu());
        QVERIFY(!menu->actions().first()->menu());
    }

    void groupNameToggle()
    {
        // No tags on the page: the flag flips, no undo step.
        const int before = undoCount();
        m_doc->groupNameDisplay = false;
        QVERIFY(m_frame->commands<MarkCommands>()->buildMarkContextMenu(nullptr, false));
        addGroup(QStringLiteral("words"), 2, true);
        QVERIFY(m_view->insertMark(QStringLiteral("words"), QStringLiteral("t0"), false));
        m_doc->actionManager()->undo(1);
        QVERIFY(m_frame->commands<MarkCommands>()->buildMarkContextMenu(m_root->marks().isEmpty() ? nullptr : m_root->marks().first(), false));
        QAction* toggle = nullptr;
        {
            // Fill for a tag to get the toggle entry, then take the tag off again.
            QVERIFY(m_view->insertMark(QStringLiteral("words"), QStringLiteral("t0"), false));
            QVERIFY(m_frame->commands<MarkCommands>()->buildMarkContextMenu(m_root->findMark("words", "t0"), false));
            // The toggle is offered only for a tag, so one is put on the topic just long enough to
            // get hold of the action. Undoing the insertion does not rebuild the menu, and the
            // action stays valid for the trigger below.
            toggle = m_frame->commands<MarkCommands>()->markContextMenu()->actions().last();
            QCOMPARE(toggle->text(), QStringLiteral("Show Group Name"));
            m_doc->actionManager()->undo(1);
            QVERIFY(!m_root->hasTextMark());
        }
        // Taken after the undo above, so that only the toggle's own effect is measured.
        const int steps = undoCount();
        emit static_cast<QMenu*>(m_frame->commands<MarkCommands>()->markContextMenu())->triggered(toggle);
        QVERIFY(m_doc->groupNameDisplay);
        QCOMPARE(undoCount(), steps);
        Q_UNUSED(before)

        // With a tag on the page the toggle is one undo step.
        QVERIFY(m_view->insertMark(QStringLiteral("words"), QStringLiteral("t1"), false));
        const int withTag = undoCount();
        // Measured while group names are displayed, since the first toggle switched them on.
        // Hiding them must narrow the topic, and the undo must restore the layout as well as the
        // flag.
        const double width = m_root->rect().width();
        emit static_cast<QMenu*>(m_frame->commands<MarkCommands>()->markContextMenu())->triggered(toggle);
        QVERIFY(!m_doc->groupNameDisplay);
        QCOMPARE(undoCount(), withTag + 1);
        QVERIFY(m_root->rect().width() < width);   // "words: t1" became "t1"
        m_doc->actionManager()->undo(1);
        QVERIFY(m_doc->groupNameDisplay);
        QCOMPARE(m_root->rect().width(), width);
    }

    void taskDuration_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("changes");
        QTest::newRow("number") << "3" << true;
        // The input is two spaces, not an empty string: blank text must count as no entry and
        // leave the task untouched.
        QTest::newRow("empty") << "  " << false;
        QTest::newRow("not a number") << "three" << false;
    }
    void taskDuration()
    {
        QFETCH(QString, typed);
        QFETCH(bool, changes);
        JXTaskInfo info;
        info.isTask = true;
        info.start = 1700000000;
        info.finish = 1700000000 + 86400;
        info.duration = 8 * 3600;
        info.durationUnit = 4;
        m_root->setTaskInfo(info);
        m_root->m_taskMenu = true;
        QVERIFY(m_frame->commands<MarkCommands>()->buildMarkContextMenu(nullptr, true));
        QAction* duration = m_frame->commands<MarkCommands>()->markContextMenu()->actions().at(3);
        QCOMPARE(duration->text(), QStringLiteral("Duration"));
        ModalResponder responder;
        QString title, label;
        // The callback runs while the trigger below is blocked in the modal dialog, so it is
        // registered first. If some other dialog appeared, the cast would fail, the label would
        // stay empty and the comparison further down would report it.
        responder.answer([&](QWidget* w) {
            title = w->windowTitle();
            if (auto* dialog = qobject_cast<QInputDialog*>(w)) {
                label = dialog->labelText();
                dialog->setTextValue(typed);
                dialog->accept();
            }
        });
        const int before = undoCount();
        emit static_cast<QMenu*>(m_frame->commands<MarkCommands>()->markContextMenu())->triggered(duration);
        QVERIFY(responder.waitDone());
        QCOMPARE(title, QStringLiteral("Duration"));
        QCOMPARE(label, QStringLiteral("Modify task duration:"));
        QCOMPARE(undoCount(), before + (changes ? 1 : 0));
        // A valid number only has to change the duration; for rejected input the whole task record
        // must equal the one set at the start.
        if (changes)
            QVERIFY(m_root->taskInfo().duration != info.duration);
        else
            QCOMPARE(m_root->taskInfo(), info);
    }

    void startCalendarMadeOnce()
    {
        JXTaskInfo info;
        info.isTask = true;
        info.start = uint(QDateTime(QDate(2026, 3, 2), QTime(0, 0)).toSecsSinceEpoch());
        // The finish is exclusive: midnight on 2 March plus two days is midnight on 4 March, so
        // the task covers 2 and 3 March.
        info.finish = info.start + 2 * 86400;
        info.duration = 2 * 86400;
        m_root->setTaskInfo(info);
        m_root->m_taskMenu = true;
        QVERIFY(m_frame->commands<MarkCommands>()->buildMarkContextMenu(nullptr, true));
        QAction* start = m_frame->commands<MarkCommands>()->markContextMenu()->actions().at(1);
        QCOMPARE(start->text(), QStringLiteral("Start Time"));
        emit static_cast<QMenu*>(m_frame->commands<MarkCommands>()->markContextMenu())->triggered(start);
        CustomCalendarWidget* calendar = m_frame->commands<MarkCommands>()->taskCalendar(true);
        QVERIFY(calendar);
        QCOMPARE(calendar->size(), QSize(320, 210));
        QCOMPARE(calendar->selectedDate(), QDate(2026, 3, 2));
        emit static_cast<QMenu*>(m_frame->commands<MarkCommands>()->markContextMenu())->triggered(start);
        // Opening the calendar again must give the same widget. A second one, or a second
        // connection to the first, could turn one pick into several changes, which the undo count
        // below would show.
        QCOMPARE(m_frame->commands<MarkCommands>()->taskCalendar(true), calendar);

        // One pick is one change, however often the calendar was opened.
        const int before = undoCount();
        emit calendar->clicked(QDate(2026, 3, 9));
        QCOMPARE(undoCount(), before + 1);
        QCOMPARE(QDateTime::fromSecsSinceEpoch(m_root->taskInfo().start).date(), QDate(2026, 3, 9));
        // Moving the start keeps the length: from 9 March, two days put the finish at 11 March.
        QCOMPARE(m_root->taskInfo().finish - m_root->taskInfo().start, 2u * 86400);
        QVERIFY(!calendar->isVisible());

        // The finish calendar sets the last day of the task.
        QAction* finish = m_frame->commands<MarkCommands>()->markContextMenu()->actions().at(2);
        emit static_cast<QMenu*>(m_frame->commands<MarkCommands>()->markContextMenu())->triggered(finish);
        CustomCalendarWidget* end = m_frame->commands<MarkCommands>()->taskCalendar(false);
        QVERIFY(end && end != calendar);
        emit end->clicked(QDate(2026, 3, 20));
        QCOMPARE(undoCount(), before + 2);
        // One second is subtracted because the finish is exclusive: midnight at the start of 21
        // March still means that 20 March is the last day. Only the finish moves here, so the task
        // grows longer while its start stays on 9 March.
        QCOMPARE(QDateTime::fromSecsSinceEpoch(m_root->taskInfo().finish - 1).date(), QDate(2026, 3, 20));
        QCOMPARE(QDateTime::fromSecsSinceEpoch(m_root->taskInfo().start).date(), QDate(2026, 3, 9));
        QVERIFY(!end->isVisible());
    }

    void replaceEntryReplacesIconMark()
    {
        addGroup(QStringLiteral("icons"), 3, false);
        QVERIFY(m_view->insertMark(QStringLiteral("icons"), QStringLiteral("m0"), true));
        JXMark* mark = m_root->findMark(QStringLiteral("icons"), QStringLiteral("m0"));
        // Replacing takes this mark off the topic, so the view must not go on pointing at it; the
        // last check expects the pointer to be cleared.
        m_view->m_markUnderMouse = mark;
        QVERIFY(m_frame->commands<MarkCommands>()->buildMarkContextMenu(mark, false));
        QAction* other = nullptr;
        for (QAction* a : m_frame->commands<MarkCommands>()->markReplaceMenu()->actions())
            if (a->objectName() == QLatin1String("m2"))
                other = a;
        QVERIFY(other);
        emit static_cast<QMenu*>(m_frame->commands<MarkCommands>()->markReplaceMenu())->triggered(other);
        QVERIFY(m_root->findMark(QStringLiteral("icons"), QStringLiteral("m2")));
        QVERIFY(!m_root->findMark(QStringLiteral("icons"), QStringLiteral("m0")));
        QVERIFY(!m_view->m_markUnderMouse);
    }

    // The Home page's Mark button: enabled for any topic selection, a mark
    // applied keeps it so, and it shows or hides the side panel's marks page.
    void homeMarkButton()
    {
        // Brings its own window, frame and view, so the members prepared by init play no part in
        // this test.
        WindowMap map;
        QAction* mark = ribbonAction(map.frame, QStringLiteral("Mark"));
        QVERIFY(mark);
        QVERIFY(mark->isCheckable());
        map.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&map.window));
        JXMMShape* topic = map.add(QStringLiteral("A"));
        map.view.selectObject(topic, true);
        QVERIFY(mark->isEnabled());
        map.view.selectObject(nullptr, true);
        QVERIFY(!mark->isEnabled());
        map.view.selectObject(topic, true);
        QVERIFY(mark->isEnabled());
        topic->addMark(QStringLiteral("flag"), QStringLiteral("red"));
        // addMark changes the topic directly and bypasses the view, so the view is told about the
        // change by hand.
        map.view.onViewEvent(JXViewEvent::MarksChanged, JXView::NOPOS, JXView::NOPOS);
        map.view.selectObject(topic, true);
        QVERIFY(mark->isEnabled());

        // The button toggles the panel, so an open panel is closed first; otherwise the first
        // trigger would hide it instead of showing it. Each step waits for the width animation to
        // release its lock, so that the next one starts from a settled panel.
        if (map.frame.isSidePanelOpen()) {
            map.frame.get<WindowDocks>()->closeDockWidget(false);
            QTRY_VERIFY(!DockWidthAnimation::isLocked());
        }
        mark->trigger();
        QTRY_VERIFY(map.frame.isSidePanelOpen());
        QCOMPARE(map.frame.sidePanelStack()->currentIndex(), 2);
        QTRY_VERIFY(!DockWidthAnimation::isLocked());
        mark->trigger();
        QTRY_VERIFY(!map.frame.isSidePanelOpen());
        QTRY_VERIFY(!DockWidthAnimation::isLocked());
    }

    void layoutGallery()
    {
        auto* gallery = m_window->findChild<RibbonGallery*>(QStringLiteral("layoutGallery"));
        QVERIFY(gallery);
        // Filled with the selected topic's layouts when its menu opens.
        m_frame->commands<PageStyleCommands>()->refillSelectionGallery();
        RibbonGalleryItem* right = nullptr;
        for (int i = 0; i < gallery->galleryGroup()->itemCount(); ++i)
            if (gallery->galleryGroup()->item(i)->data(257).toUInt() == 6)
                right = gallery->galleryGroup()->item(i);
        QVERIFY(right);
        const int events = eventCount("Home", "Layout Mode", QStringLiteral("Layout %1").arg(right->getIndex()));
        emit gallery->itemClicked(right);
        QCOMPARE(m_view->page()->layoutCode(), 6);
        // value(0) gives an empty string when the list is empty, so a missing undo step fails the
        // comparison instead of reading out of range.
        QCOMPARE(m_doc->actionManager()->undoActionNames().value(0), QStringLiteral("Map Layout"));
        QCOMPARE(eventCount("Home", "Layout Mode", QStringLiteral("Layout %1").arg(right->getIndex())), events + 1);
    }
};

QTEST_MAIN(TestAppMarks)
#include "test_app_marks.moc"
