// The marks panel: the list view's rows and collapsed state, toggling marks,
// hide unused, the context menus, renaming and deleting, the tile view's
// sizes; the mark group manager dialog.
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QtTest>

#include "ActionManager.h"
#include "AppFrame.h"
#include "AppWindow.h"
#include "CustomRClickMenu.h"
#include "GanttChartModel.h"
#include "GroupMarkDialog.h"
#include "GroupMarkPage.h"
#include "JXConfig.h"
#include "JXDocument.h"
#include "JXFilePathManager.h"
#include "JXMMShape.h"
#include "JXMark.h"
#include "JXMarkData.h"
#include "JXMarkGroup.h"
#include "JXMarkSheet.h"
#include "JXPage.h"
#include "JXTool.h"
#include "JXView.h"
#include "PageStyleCommands.h"
#include "MarkTreeWidget.h"
#include "ModalResponder.h"
#include "RibbonGallery.h"
#include "TaskAction.h"
#include "TestConfigDir.h"
#include "UnitUtil.h"

namespace {

// Puts the window title first and then the text of each label below the widget, parted by '|', so
// a test can check the title with startsWith() and the message with contains().
QString labelTexts(QWidget* w)
{
    QString out = w->windowTitle();
    for (QLabel* label : w->findChildren<QLabel*>())
        out += QLatin1Char('|') + label->text();
    return out;
}

// Answers the next box with its button `text` and records what it said.
void answerBox(ModalResponder& responder, QString* seen, const QString& text)
{
    // The callback runs later, once the box is open, and writes through `seen`, so that string
    // must live until waitDone() has returned. The text is taken before the click because the
    // click may close the box. A box without the wanted button is recorded but not clicked.
    responder.answer([seen, text](QWidget* w) {
        *seen = labelTexts(w);
        if (QAbstractButton* b = ModalResponder::findButton(w, text))
            b->click();
    });
}

// The cast is not checked at run time: it holds only for items of the panel's own tree, whose rows
// are MarkTreeItem. A null item stays null.
MarkTreeItem* row(QTreeWidgetItem* item)
{
    return static_cast<MarkTreeItem*>(item);
}

} // namespace

// Tests for the marks panel and its dialog. Qt Test runs init() before and cleanup() after each
// test function, and again for each data row, so a test starts from a fresh document with a main
// idea, one subtopic and a panel in list view. Tests mostly drive the panel by emitting its
// signals and triggering menu entries, then compare the tree, the mark sheet, the topics and the
// undo count.
class TestTopicMarkPage : public QObject
{
    Q_OBJECT
private:
    // cleanup() deletes m_config, m_window and m_panel and gives m_doc back through
    // removeDocument(). The frame, the view and the two topics are borrowed from these and must
    // not be deleted here.
    TestConfigDir* m_config = nullptr;
    QMainWindow* m_window = nullptr;
    AppFrame* m_frame = nullptr;
    JXView* m_view = nullptr;
    JXDocument* m_doc = nullptr;
    JXMMShape* m_root = nullptr;
    JXMMShape* m_child = nullptr;
    GroupMarkPage* m_panel = nullptr;

    // One sheet shared by the whole process, so a rename or delete in one test would reach the
    // next one if init() did not rebuild it.
    JXMarkSheet& sheet() { return JXMarkSheet::getInstance(); }
    MarkTreeWidget* tree() { return m_panel->tree(); }

    // Compares the key in `name`, not the text on screen, so it still finds a group after its
    // display name has changed. Gives null if there is no such row. After a fillTree() the tests
    // look rows up again instead of keeping the old pointer.
    MarkTreeItem* groupRow(const QString& name)
    {
        for (int i = 0; i < tree()->topLevelItemCount(); ++i)
            if (row(tree()->topLevelItem(i))->name == name)
                return row(tree()->topLevelItem(i));
        return nullptr;
    }
    // The group is needed because keys repeat between groups: both "flag" and "star" have a "red".
    // With an unknown group `g` is null, the loop condition ends at once and the result is null.
    MarkTreeItem* markRow(const QString& group, const QString& mark)
    {
        MarkTreeItem* g = groupRow(group);
        for (int i = 0; g && i < g->childCount(); ++i)
            if (row(g->child(i))->name == mark)
                return row(g->child(i));
        return nullptr;
    }
    // Adds a group to the shared sheet with display names equal to the keys. The tree does not
    // show it until the next fillTree().
    JXMarkGroup* addIconGroup(const QString& name, const QStringList& marks)
    {
        auto* group = new JXMarkGroup(false);
        group->name = name;
        group->displayName = name;
        for (const QString& m : marks)
            group->createMarkData(m)->displayName = m;
        sheet().addMarkGroup(group);
        return group;
    }
    // insertMark() is not told a topic and works on the selection, so the topic is selected first
    // and stays selected afterwards. A failed QVERIFY leaves only this helper; the calling test
    // runs on.
    void putMark(JXMMShape* topic, const QString& group, const QString& mark)
    {
        m_view->selectObject(topic, false);
        QVERIFY(m_view->insertMark(group, mark, true));
    }
    void showList()
    {
        m_panel->iconTextView();
        m_panel->fillTree(m_view->page(), true);
    }

private slots:
    void init()
    {
        // Made first and deleted last, so that everything the fixture builds, and the files it
        // saves, fall within its lifetime.
        m_config = new TestConfigDir;
        // Fixed screen values keep the pixel checks, such as those in galleryHeights(),
        // independent of the machine.
        UnitUtil::initScreen(96, 1.0, QSize(1920, 1080));
        JXConfig::instance().reset();
        // Mode 1 is the list view; galleryToggle() checks that the tile view stores 0. It has to
        // be set before the panel is built further down.
        JXConfig::instance().markPanelViewMode = 1;
        JXDocument::s_config = &JXConfig::instance();
        // Index 17 exists only in a list of at least 18 entries. The text put there is the one the
        // tests look for among the names of the undo steps.
        if (JXTool::s_localString.size() < 18)
            JXTool::s_localString.resize(18);
        JXTool::s_localString[17] = QStringLiteral("Modify Task");
        // Clearing before the built-in groups are made again drops what an earlier test renamed,
        // moved, added or deleted.
        sheet().clear(true);
        sheet().createBuiltInGroups();
        // release() takes the window out of its smart pointer, which is why cleanup() has to
        // delete it.
        m_window = makeMainWindow().release();
        m_frame = AppFrame::of(m_window);
        m_view = m_frame->commands<PageStyleCommands>()->galleryView();
        QVERIFY(m_view);
        m_doc = m_view->newDocument(false, -1);
        // The new document must be the active one before the main idea is added, since
        // addMainIdea() works on the view's current page.
        m_view->setActDocument(m_doc, false);
        m_view->addMainIdea();
        m_root = m_view->page()->centerTopic(true);
        // The subtopic is inserted below the selected topic, so the root has to be selected first.
        m_view->selectObject(m_root, false);
        m_child = m_view->insertSubTopic();
        QVERIFY(m_child);
        // An emptied topic lets firstDisplay() check the label used for topics without text.
        m_child->text()->setPlainText(QString());
        m_panel = new GroupMarkPage(m_frame);
        m_panel->resize(300, 600);
        m_panel->initPage();
        m_panel->setDocument(m_view->page(), true);
    }
    void cleanup()
    {
        // Taken down in the reverse order of init(): the panel was built on the frame and shows
        // the document's page, so it goes before both, and the document leaves the view before the
        // window is deleted.
        delete m_panel;
        m_panel = nullptr;
        m_view->removeDocument(m_doc);
        delete m_window;
        m_window = nullptr;
        // This list is static and outlives the window, so entries left in it would be met by the
        // next test.
        JXView::s_documents.clear();
        delete m_config;
        m_config = nullptr;
    }

    // Both topics carry flag/red, so that row must count "(2)" and hold two topic rows, while the
    // unused flag/blue must show an empty count. The second half opens rows and fills the tree
    // again to see that they stay open.
    void firstDisplay()
    {
        putMark(m_root, QStringLiteral("flag"), QStringLiteral("red"));
        putMark(m_child, QStringLiteral("flag"), QStringLiteral("red"));
        m_panel->fillTree(m_view->page(), true);
        QVERIFY(m_panel->isListView());
        QVERIFY(tree()->topLevelItemCount() >= 3);
        for (int i = 0; i < tree()->topLevelItemCount(); ++i) {
            QTreeWidgetItem* g = tree()->topLevelItem(i);
            // Groups 0 and 1 start open and those from 2 on closed. The check for at least three
            // groups above makes sure the closed case is really met.
            QCOMPARE(g->isExpanded(), i < 2);
            for (int m = 0; m < g->childCount(); ++m)
                QVERIFY(!g->child(m)->isExpanded());
        }
        MarkTreeItem* red = markRow(QStringLiteral("flag"), QStringLiteral("red"));
        QVERIFY(red && red->isMark);
        QCOMPARE(red->text(1), QStringLiteral("(2)"));
        // Both sides are cast to int because QCOMPARE needs two values of the same type.
        QCOMPARE(int(red->textAlignment(1)), int(Qt::AlignCenter));
        // the count column is inside the tree, after the names
        m_panel->setParent(nullptr);
        // Without a parent the panel is a window of its own, so it can be shown and laid out at
        // exactly this size while the main window stays out of the way.
        m_panel->resize(300, 600);
        m_panel->show();
        QHeaderView* header = tree()->header();
        // show() does not promise that the layout is finished, so this keeps the event loop
        // running until the tree is visible and no wider than the panel.
        QTRY_VERIFY(tree()->isVisible() && tree()->width() <= 300);
        QVERIFY(header->sectionSize(1) > 0);
        // The left edge of the column plus its width gives its right edge. If that lay beyond the
        // viewport, the counts would be cut off or need scrolling.
        QVERIFY(header->sectionViewportPosition(1) + header->sectionSize(1) <= tree()->viewport()->width());
        QCOMPARE(markRow(QStringLiteral("flag"), QStringLiteral("blue"))->text(1), QString());
        QCOMPARE(red->childCount(), 2);
        // The test does not rely on the order of the two topic rows: the row whose text is not the
        // root's must be the child's.
        QTreeWidgetItem* childRow = red->child(0)->text(0) == m_root->plainText() ? red->child(1) : red->child(0);
        // A topic without text is shown by its id, so a child with id 5 would read "5 No text".
        QCOMPARE(childRow->text(0), QString::number(m_child->id()) + QStringLiteral(" No text"));
        QCOMPARE(row(childRow)->shapeId, m_child->id());
        // icons by kind: main idea (27) and main topic (28)
        QVERIFY(!childRow->icon(0).isNull());
        QTreeWidgetItem* rootRow = childRow == red->child(0) ? red->child(1) : red->child(0);
        QVERIFY(!rootRow->icon(0).isNull());
        // Different cache keys mean that the two rows do not share one icon, so the kind of topic
        // does change the picture.
        QVERIFY(rootRow->icon(0).cacheKey() != childRow->icon(0).cacheKey());

        // collapsed rows are remembered for the document
        groupRow(QStringLiteral("flag"))->setExpanded(true);
        red->setExpanded(true);
        m_panel->fillTree(m_view->page(), true);
        QVERIFY(markRow(QStringLiteral("flag"), QStringLiteral("red"))->isExpanded());
        QVERIFY(groupRow(QStringLiteral("flag"))->isExpanded());
        // A row nobody opened must still be closed; otherwise a fill that simply opened everything
        // would pass the two checks above.
        QVERIFY(!groupRow(QStringLiteral("priority"))->child(0)->isExpanded());
    }

    // Emits itemClicked() directly, so the panel's handler runs without a real mouse. The undo
    // count tells whether a click did anything: column 1 must leave it alone, column 0 acts on the
    // selected topic.
    void toggle()
    {
        putMark(m_root, QStringLiteral("flag"), QStringLiteral("red"));
        m_view->selectObject(m_root, false);
        m_panel->fillTree(m_view->page(), true);
        ActionManager* actions = m_doc->actionManager();
        const int before = actions->undoCount();

        // column 1: nothing
        emit tree()->itemClicked(markRow(QStringLiteral("flag"), QStringLiteral("red")), 1);
        QCOMPARE(actions->undoCount(), before);
        QVERIFY(m_root->findMark(QStringLiteral("flag"), QStringLiteral("red")));

        // the carried mark comes off, then goes back on
        emit tree()->itemClicked(markRow(QStringLiteral("flag"), QStringLiteral("red")), 0);
        QVERIFY(!m_root->findMark(QStringLiteral("flag"), QStringLiteral("red")));
        QVERIFY(actions->undoActionNames().contains(QStringLiteral("Modify Task")));
        // The global refresh switch has to be on once the toggle has returned.
        QVERIFY(s_ganttRefreshEnabled);
        // Filled again so that the second click goes to a row built from the topic without the
        // mark.
        m_panel->fillTree(m_view->page(), true);
        emit tree()->itemClicked(markRow(QStringLiteral("flag"), QStringLiteral("red")), 0);
        QVERIFY(m_root->findMark(QStringLiteral("flag"), QStringLiteral("red")));

        // a group row only records the step
        m_panel->fillTree(m_view->page(), true);
        const int steps = actions->undoCount();
        const int marks = m_root->marks().size();
        emit tree()->itemClicked(groupRow(QStringLiteral("star")), 0);
        QCOMPARE(actions->undoCount(), steps + 1);
        QCOMPARE(actions->undoActionNames().first(), QStringLiteral("Modify Task"));
        // The undo step is added although no mark changed, so the step count and the mark count
        // are checked apart.
        QCOMPARE(m_root->marks().size(), marks);
    }

    // Clicking a tile must put the mark on the selected topic just as a click in the list does.
    // Switching views also writes the mode to the configuration.
    void galleryToggle()
    {
        m_panel->iconNoTextView();
        QVERIFY(!m_panel->isListView());
        QCOMPARE(JXConfig::instance().markPanelViewMode, 0);
        m_view->selectObject(m_root, false);
        m_panel->fillGalleries();
        RibbonGalleryGroup* icons = m_panel->iconGroup();
        RibbonGalleryItem* star = nullptr;
        for (int i = 0; i < icons->itemCount(); ++i) {
            RibbonGalleryItem* item = icons->item(i);
            // Captions are separators in the same item list, so they are skipped here. The key
            // "green" alone does not tell which group a tile belongs to.
            if (item->isSeparator() || item->bindName() != QLatin1String("green"))
                continue;
            // the first "green" after the "Star" caption
            for (int c = i; c >= 0; --c)
                if (icons->item(c)->isSeparator()) {
                    if (icons->item(c)->caption() == sheet().groupByName(QStringLiteral("star"))->displayName)
                        star = item;
                    // The walk back ends at the nearest caption whether it matched or not. Going
                    // further would credit a "green" from a later group to "Star" as well.
                    break;
                }
            if (star)
                break;
        }
        QVERIFY(star);
        emit m_panel->iconGallery()->itemClicked(star);
        QVERIFY(m_root->findMark(QStringLiteral("star"), QStringLiteral("green")));
    }

    // Only star/red is used, so hiding must drop the whole "flag" group and leave a single row
    // below "star". Pressing the button again brings the rest back.
    void hideUnused()
    {
        putMark(m_root, QStringLiteral("star"), QStringLiteral("red"));
        m_panel->fillTree(m_view->page(), true);
        QVERIFY(groupRow(QStringLiteral("flag")));
        // Opened by hand so that the last check can prove that a group keeps its open state while
        // it is hidden.
        groupRow(QStringLiteral("flag"))->setExpanded(true);
        m_panel->hideButton()->click();
        QVERIFY(m_panel->isHideUnused());
        QVERIFY(!groupRow(QStringLiteral("flag")));
        MarkTreeItem* star = groupRow(QStringLiteral("star"));
        QVERIFY(star);
        QVERIFY(star->isExpanded());
        QCOMPARE(star->childCount(), 1);

        m_panel->iconNoTextView();
        // The tile view has to follow the same filter: a caption other than that of "star" would
        // mean an unused group is still shown.
        for (int i = 0; i < m_panel->iconGroup()->itemCount(); ++i)
            if (m_panel->iconGroup()->item(i)->isSeparator())
                QCOMPARE(m_panel->iconGroup()->item(i)->caption(), QString(sheet().groupByName(QStringLiteral("star"))->displayName));
        m_panel->iconTextView();

        m_panel->hideButton()->click();
        QVERIFY(!m_panel->isHideUnused());
        QVERIFY(groupRow(QStringLiteral("flag")));
        QVERIFY(groupRow(QStringLiteral("flag"))->isExpanded());
    }

    void groupMenu_data()
    {
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("addText");
        QTest::addColumn<bool>("addOn");
        QTest::addColumn<bool>("renameOn");
        QTest::newRow("fixed icon group") << "priority" << "Add Icon Mark" << false << false;
        // This row tells the two flags apart: the group takes new marks, yet it can be neither
        // renamed nor deleted.
        QTest::newRow("resource") << "resource" << "Add Text Mark" << true << false;
        QTest::newRow("user icon group") << "flag" << "Add Icon Mark" << true << true;
    }
    void groupMenu()
    {
        QFETCH(QString, group);
        MarkTreeItem* g = groupRow(group);
        QVERIFY(g);
        QString name;
        // The result is 1 for a group row, 2 for a mark row and 0 where no menu may open, as
        // markMenu() and noMenu() check. The name it fills in is passed on to setMenuRow().
        QCOMPARE(m_panel->menuKindFor(g, &name), 1);
        m_panel->setMenuRow(g, name);
        // Emitted by hand so that the entries are brought up to date without opening a menu, which
        // would wait for the user. The row must be set before this.
        emit m_panel->groupContextMenu()->aboutToShow();
        const QList<QAction*> e = m_panel->groupContextMenu()->actions();
        // Entries are addressed by position: 0 adds a mark, 1 renames, 2 deletes. Inserting an
        // entry in the menu shifts these indexes here and in the tests that trigger them. Rename
        // and delete share one expected value.
        QTEST(e[0]->text(), "addText");
        QTEST(e[0]->isEnabled(), "addOn");
        QTEST(e[1]->isEnabled(), "renameOn");
        QTEST(e[2]->isEnabled(), "renameOn");
    }

    // Rows without a menu are a topic below a mark, a group that comes with the document, and the
    // marks of such a group.
    void noMenu()
    {
        putMark(m_root, QStringLiteral("flag"), QStringLiteral("red"));
        m_panel->fillTree(m_view->page(), true);
        QCOMPARE(m_panel->menuKindFor(markRow(QStringLiteral("flag"), QStringLiteral("red"))->child(0)), 0);
        // a group the document brings and the user's sheet does not hold
        auto* own = new JXMarkGroup(false);
        own->name = QStringLiteral("mine");
        own->displayName = QStringLiteral("Mine");
        // This flag gives the row its " (Document)" ending. The group goes into the document's own
        // list below, not into the shared sheet.
        own->m_isDocument = true;
        own->createMarkData(QStringLiteral("a"));
        m_doc->markGroups.append(own);
        m_panel->fillTree(m_view->page(), true);
        MarkTreeItem* docRow = groupRow(QStringLiteral("mine"));
        QVERIFY(docRow);
        QCOMPARE(docRow->text(0), QStringLiteral("Mine (Document)"));
        QCOMPARE(m_panel->menuKindFor(docRow), 0);
        QCOMPARE(m_panel->menuKindFor(docRow->child(0)), 0);
        // a fixed group: Delete asks nothing and does nothing
        MarkTreeItem* priority = groupRow(QStringLiteral("priority"));
        m_panel->setMenuRow(priority, QStringLiteral("priority"));
        // No answer is queued: the responder is here only to notice boxes, and an empty seen()
        // proves that none came up.
        ModalResponder responder;
        m_panel->groupContextMenu()->actions()[2]->trigger();
        QVERIFY(responder.seen().isEmpty());
        QVERIFY(sheet().groupByName(QStringLiteral("priority")));
    }

    void markMenu_data()
    {
        QTest::addColumn<QString>("group");
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("upOn");
        QTest::addColumn<bool>("downOn");
        QTest::addColumn<bool>("renameOn");
        QTest::newRow("first") << "flag" << 0 << false << true << true;
        QTest::newRow("middle") << "flag" << 1 << true << true << true;
        // Index 6 is the end only while the built-in "flag" group holds exactly seven marks; a
        // change to that group needs a change here.
        QTest::newRow("last") << "flag" << 6 << true << false << true;
        QTest::newRow("single") << "solo" << 0 << false << false << true;
        // Index 1 is not at the top, so a disabled "up" must come from the group being fixed and
        // not from the position.
        QTest::newRow("fixed icon group") << "priority" << 1 << false << false << false;
    }
    void markMenu()
    {
        QFETCH(QString, group);
        QFETCH(int, index);
        // Added for each data row although only "single" uses it. The fill that follows gives it a
        // row in the tree.
        addIconGroup(QStringLiteral("solo"), {QStringLiteral("one")});
        m_panel->fillTree(m_view->page(), true);
        MarkTreeItem* m = row(groupRow(group)->child(index));
        QString name;
        QCOMPARE(m_panel->menuKindFor(m, &name), 2);
        m_panel->setMenuRow(m, name);
        emit m_panel->markContextMenu()->aboutToShow();
        // Positions again: 0 adds to the topic, 3 and 4 move up and down, 6 renames, 7 deletes.
        // moveMark(), the rename tests and deleteMark() trigger them by the same numbers.
        const QList<QAction*> e = m_panel->markContextMenu()->actions();
        QTEST(e[3]->isEnabled(), "upOn");
        QTEST(e[4]->isEnabled(), "downOn");
        QTEST(e[6]->isEnabled(), "renameOn");
        // the root carries no mark of the row: only "Add to Topic"
        QVERIFY(e[0]->isEnabled());
        QVERIFY(!e[1]->isEnabled());
    }

    // Moving up must change the order in the sheet and in the tree alike, and announce it exactly
    // once. The first row is looked up again after the move rather than read from `m`.
    void moveMark()
    {
        MarkTreeItem* m = markRow(QStringLiteral("flag"), QStringLiteral("orange"));
        m_panel->setMenuRow(m, QStringLiteral("orange"));
        QSignalSpy changed(m_panel, &GroupMarkPage::groupChanged);
        m_panel->markContextMenu()->actions()[3]->trigger();
        QCOMPARE(sheet().groupByName(QStringLiteral("flag"))->markAt(0)->name, QStringLiteral("orange"));
        QCOMPARE(row(groupRow(QStringLiteral("flag"))->child(0))->name, QStringLiteral("orange"));
        QCOMPARE(changed.count(), 1);
    }

    // Starting a rename sets renameItem to the row, and setText() then plays the part of the
    // finished edit. A name already used by another group brings up a box, puts the old text back
    // and ends the rename.
    void renameGroupTaken()
    {
        MarkTreeItem* g = groupRow(QStringLiteral("flag"));
        m_panel->setMenuRow(g, QStringLiteral("flag"));
        m_panel->groupContextMenu()->actions()[1]->trigger();
        QCOMPARE(tree()->renameItem, g);
        ModalResponder responder;
        QString seen;
        // Queued before the text changes, because a modal box waits for its answer and the test
        // could not give one from behind it.
        answerBox(responder, &seen, QStringLiteral("OK"));
        const QString taken = sheet().groupByName(QStringLiteral("star"))->displayName;
        g->setText(0, taken);
        QVERIFY(responder.waitDone());
        QVERIFY2(seen.startsWith(QStringLiteral("Rename Group")), qPrintable(seen));
        QVERIFY(seen.contains(QStringLiteral("The name already exists.")));
        QCOMPARE(g->text(0), QString(sheet().groupByName(QStringLiteral("flag"))->displayName));
        QVERIFY(!tree()->renameItem);

        // The refused name ended the rename, so it has to be started anew. Blanks at both ends are
        // cut: "  Banners " is stored as "Banners".
        m_panel->groupContextMenu()->actions()[1]->trigger();
        g->setText(0, QStringLiteral("  Banners "));
        QCOMPARE(sheet().groupByName(QStringLiteral("flag"))->displayName, QStringLiteral("Banners"));
    }

    // A new text reaches the sheet and its file at once, while the rename stays open until
    // finishRename().
    void renameMarkSavesAndEmptyRestores()
    {
        MarkTreeItem* m = markRow(QStringLiteral("flag"), QStringLiteral("red"));
        m_panel->setMenuRow(m, QStringLiteral("red"));
        const QString shown = sheet().markByName(QStringLiteral("flag"), QStringLiteral("red"))->displayName;
        m_panel->markContextMenu()->actions()[6]->trigger();
        QCOMPARE(tree()->renameItem, m);
        m->setText(0, QStringLiteral("Scarlet"));
        QCOMPARE(sheet().markByName(QStringLiteral("flag"), QStringLiteral("red"))->displayName, QStringLiteral("Scarlet"));
        // The test has not called save(), so the file can only come from the rename itself.
        QVERIFY(QFile::exists(JXFilePathManager::configPath(QStringLiteral("marksheet.xml"))));
        // an edit that ends empty gets the shown name back, not the key
        m->setText(0, QString());
        // What comes back is the name from when the rename began, not "Scarlet", although that had
        // already been stored. The row and the sheet must both return to it.
        m_panel->finishRename();
        QCOMPARE(m->text(0), shown);
        QCOMPARE(sheet().markByName(QStringLiteral("flag"), QStringLiteral("red"))->displayName, shown);
        QVERIFY(!tree()->renameItem);
    }

    // Deleting a group must take its marks off topics on pages that are not shown, too. First "No"
    // and then "Yes" is answered to the same question.
    void deleteGroupEveryPage()
    {
        JXMarkGroup* group = addIconGroup(QStringLiteral("team"), {QStringLiteral("a"), QStringLiteral("b")});
        Q_UNUSED(group)
        putMark(m_root, QStringLiteral("team"), QStringLiteral("a"));
        // a topic on a second page carries one too
        JXPage* first = m_view->page();
        JXPage* second = m_doc->createPage(1);
        // addMainIdea() and insertMark() work on the active page, so the second page is made
        // active while it is filled. Switching back afterwards leaves its topic out of view when
        // the group is deleted.
        m_view->setActivePage(second, false, false);
        m_view->addMainIdea();
        JXMMShape* other = second->centerTopic(true);
        putMark(other, QStringLiteral("team"), QStringLiteral("b"));
        m_view->setActivePage(first, false, false);
        m_panel->fillTree(first, true);
        // The preparation changed the document, so the flag is cleared to let the later check see
        // the deletion alone.
        m_doc->setModified(false);
        const int steps = m_doc->actionManager()->undoCount();

        m_panel->setMenuRow(groupRow(QStringLiteral("team")), QStringLiteral("team"));
        {
            // The block ends this responder before the next is made, so that the two do not wait
            // for boxes at the same time.
            ModalResponder responder;
            QString seen;
            answerBox(responder, &seen, QStringLiteral("No"));
            m_panel->groupContextMenu()->actions()[2]->trigger();
            QVERIFY(responder.waitDone());
            QVERIFY(seen.contains(QStringLiteral("This operation cannot be undone, are you sure to delete the group?")));
            QVERIFY(sheet().groupByName(QStringLiteral("team")));
        }
        ModalResponder responder;
        QString seen;
        answerBox(responder, &seen, QStringLiteral("Yes"));
        m_panel->groupContextMenu()->actions()[2]->trigger();
        QVERIFY(responder.waitDone());
        QVERIFY(seen.startsWith(QStringLiteral("Delete Group")));
        QVERIFY(!sheet().groupByName(QStringLiteral("team")));
        QVERIFY(!groupRow(QStringLiteral("team")));
        QVERIFY(!m_root->findMark(QStringLiteral("team"), QStringLiteral("a")));
        QVERIFY(!other->findMark(QStringLiteral("team"), QStringLiteral("b")));
        QVERIFY(m_doc->isModified());
        // Two pages carried a mark of the group and each gets its own undo step, hence 2 and not
        // 1.
        QCOMPARE(m_doc->actionManager()->undoCount(), steps + 2);
        QVERIFY(m_doc->actionManager()->undo());
        // One undo restores one page. The test leaves open which page comes first, so either mark
        // will do.
        QVERIFY(other->findMark(QStringLiteral("team"), QStringLiteral("b"))
                || m_root->findMark(QStringLiteral("team"), QStringLiteral("a")));
    }

    // One confirmed delete must reach three places: the sheet, the topic that carries the mark and
    // the tree.
    void deleteMark()
    {
        putMark(m_root, QStringLiteral("flag"), QStringLiteral("red"));
        m_panel->fillTree(m_view->page(), true);
        m_panel->setMenuRow(markRow(QStringLiteral("flag"), QStringLiteral("red")), QStringLiteral("red"));
        ModalResponder responder;
        QString seen;
        answerBox(responder, &seen, QStringLiteral("Yes"));
        m_panel->markContextMenu()->actions()[7]->trigger();
        QVERIFY(responder.waitDone());
        QVERIFY(seen.startsWith(QStringLiteral("Delete Mark")));
        QVERIFY(!sheet().markByName(QStringLiteral("flag"), QStringLiteral("red")));
        QVERIFY(!m_root->findMark(QStringLiteral("flag"), QStringLiteral("red")));
        QVERIFY(!markRow(QStringLiteral("flag"), QStringLiteral("red")));
    }

    // The action records no change of its own; adding it must be enough to mark the document
    // modified and make undo available.
    void pushMarksModified()
    {
        m_doc->setModified(false);
        m_doc->actionManager()->addUndoAction(new TaskAction(m_view->page(), QStringLiteral("Modify Task")), true);
        QVERIFY(m_doc->isModified());
        QVERIFY(m_doc->actionManager()->canUndo());
    }

    void galleryHeights_data()
    {
        QTest::addColumn<int>("panelWidth");
        QTest::addColumn<double>("layoutWidth");
        QTest::newRow("wide") << 318 << 300.0;
        // The expected layout width is 232.5, more than the panel's 160, so the galleries must not
        // follow the panel down to that width.
        QTest::newRow("narrow") << 160 << 296 - 63.5;
    }
    // Works out the expected heights from the groups in the sheet, so the test holds when built-in
    // groups gain or lose marks.
    void galleryHeights()
    {
        QFETCH(int, panelWidth);
        m_panel->iconNoTextView();
        m_panel->resize(panelWidth, 600);
        m_panel->fillGalleries();
        QTEST(m_panel->galleryWidth(), "layoutWidth");
        QFETCH(double, layoutWidth);
        // Icon tiles take 24 and text tiles 72, with the fraction of the width cut first: 300
        // gives 12 and 4 columns, 232.5 gives 232 and so 9 and 3.
        const int iconColumns = int(layoutWidth) / 24;
        const int textColumns = int(layoutWidth) / 72;
        int iconGroups = 0, iconRows = 0, textGroups = 0, textRows = 0;
        sheet().order();
        for (JXMarkGroup* g : sheet().docMarkGroupSheet(m_doc)) {
            // An empty group adds neither a row nor the fixed height per group.
            if (g->count() == 0)
                continue;
            if (g->isTextGroup()) {
                ++textGroups;
                textRows += (g->count() + textColumns - 1) / textColumns;
            } else {
                ++iconGroups;
                // Adding columns - 1 rounds the division up: with 12 columns, 12 marks give 23 /
                // 12 = 1 row and 13 marks give 24 / 12 = 2.
                iconRows += (g->count() + iconColumns - 1) / iconColumns;
            }
        }
        // The 1.5 per group is summed before it is rounded. With 3 groups and 4 rows that is
        // qRound(4.5) = 5, plus 66, plus 96, so 167; rounding per group would give 168.
        QCOMPARE(m_panel->iconGalleryHeight(), qRound(1.5 * iconGroups) + 22 * iconGroups + 24 * iconRows);
        QCOMPARE(m_panel->textGalleryHeight(), qRound(3.5 * textGroups) + 20 * textGroups + 24 * textRows);
    }
    // ---- mark group manager
    void dialogForms_data()
    {
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("single");
        QTest::newRow("user group") << "flag" << "Icon Group Modify" << true;
        // The dialog opens for one group only if it is given one that may be edited. An empty name
        // and a fixed group both lead to the manager with the group list.
        QTest::newRow("no group") << "" << "Icon Group Manager" << false;
        QTest::newRow("fixed group") << "priority" << "Icon Group Manager" << false;
    }
    void dialogForms()
    {
        QFETCH(QString, group);
        GroupMarkDialog dialog(group, m_frame, m_panel);
        QTEST(dialog.windowTitle(), "title");
        QTEST(dialog.isSingleGroup(), "single");
        QVERIFY(dialog.currentGroup());
        if (dialog.isSingleGroup()) {
            QCOMPARE(dialog.currentGroup()->name, group);
            // isHidden() is used because the dialog is never shown: isVisible() would be false for
            // every widget in it and prove nothing.
            QVERIFY(dialog.groups()->isHidden());
        } else {
            QCOMPARE(dialog.groups()->currentRow(), 0);
            // A listed group may be missing from the sheet, as a document's own group is, but one
            // that the sheet holds must not be fixed.
            for (int i = 0; i < dialog.groups()->count(); ++i)
                QVERIFY(!sheet().groupByName(static_cast<ListItem*>(dialog.groups()->item(i))->name())
                        || !sheet().groupByName(static_cast<ListItem*>(dialog.groups()->item(i))->name())->isFixGroup());
        }
        QCOMPARE(dialog.table()->rowCount(), dialog.currentGroup()->count());
        QCOMPARE(dialog.table()->item(0, 0)->toolTip(), QStringLiteral("Modify icon 1"));
    }

    void fitPicture_data()
    {
        QTest::addColumn<QSize>("in");
        QTest::addColumn<QSize>("out");
        QTest::addColumn<bool>("resized");
        QTest::newRow("128 x 64") << QSize(128, 64) << QSize(64, 32) << true;
        QTest::newRow("64 x 64") << QSize(64, 64) << QSize(64, 64) << false;
        // Scaling 65 down to 64 makes the height 30 * 64 / 65 = 29.5, which is cut to 29 and not
        // rounded to 30. The 64 x 64 row shows that the limit itself is still allowed.
        QTest::newRow("65 x 30") << QSize(65, 30) << QSize(64, 29) << true;
    }
    void fitPicture()
    {
        QFETCH(QSize, in);
        QPixmap picture(in);
        picture.fill(Qt::red);
        bool resized = false;
        QTEST(GroupMarkDialog::fitPicture(picture, &resized).size(), "out");
        QTEST(resized, "resized");
    }

    // Adds "two" alone and then all three files together. The second round must add just the two
    // new ones and name the repeated one in a box.
    void addMarksSkipsRepeats()
    {
        QStringList files;
        for (const char* n : {"one", "two", "three"}) {
            // At 32 x 32 the pictures are below the limit of fitPicture(), so the marks keep the
            // paths of these files, which the checks below compare.
            QImage image(32, 32, QImage::Format_ARGB32);
            image.fill(Qt::blue);
            const QString path = m_config->filePath(QString::fromLatin1(n) + QStringLiteral(".png"));
            QVERIFY(image.save(path));
            files << path;
        }
        GroupMarkDialog dialog(QStringLiteral("flag"), m_frame, m_panel);
        const int rows = dialog.table()->rowCount();
        {
            ModalResponder responder;
            responder.answerFile(files[1]);
            dialog.addMarks();
            QVERIFY(responder.waitDone());
        }
        QCOMPARE(dialog.table()->rowCount(), rows + 1);
        QCOMPARE(dialog.paths().last(), files[1]);

        ModalResponder responder;
        // A choice of several files is handed over as one string with a line break between the
        // paths.
        responder.answerFile(files.join(QLatin1Char('\n')));
        QString seen;
        // The second answer in the queue: the file dialog comes first, then the box about the
        // repeated picture.
        answerBox(responder, &seen, QStringLiteral("OK"));
        dialog.addMarks();
        QVERIFY2(responder.waitDone(), qPrintable(responder.seen().join(QLatin1Char(';')) + responder.errors().join(QLatin1Char(';'))));
        QCOMPARE(dialog.table()->rowCount(), rows + 3);
        // The files are taken from last to first: "three" lands first as number 3, "two" is
        // skipped and "one" follows as number 1. The number is the place in the selection, not the
        // table row.
        QCOMPARE(dialog.table()->item(rows + 1, 0)->toolTip(), QStringLiteral("Modify icon 3"));
        QCOMPARE(dialog.table()->item(rows + 2, 0)->toolTip(), QStringLiteral("Modify icon 1"));
        QCOMPARE(dialog.table()->item(rows + 1, 1)->text(), QStringLiteral("three"));
        // The box text holds <br/> for line breaks and zero-width spaces inside long paths. Both
        // are undone, or the plain path would not be found in it.
        seen.replace(QStringLiteral("<br/>"), QStringLiteral("\n")).remove(QChar(0x200B));
        QVERIFY2(seen.startsWith(QStringLiteral("Repeat Name"))
                     && seen.contains(QStringLiteral("These pictures already exist.\n") + files[1]),
                 qPrintable(seen));
        QVERIFY(dialog.changed);
    }

    // Adds the same oversized picture twice. Each add stores a scaled copy of its own, so the
    // second is neither refused as a repeat nor written over the first.
    void largePicturesKeepUniqueFiles()
    {
        QImage image(128, 64, QImage::Format_ARGB32);
        image.fill(Qt::green);
        const QString big = m_config->filePath(QStringLiteral("big.png"));
        QVERIFY(image.save(big));
        GroupMarkDialog dialog(QStringLiteral("flag"), m_frame, m_panel);
        QStringList saved;
        for (int i = 0; i < 2; ++i) {
            ModalResponder responder;
            responder.answerFile(big);
            dialog.addMarks();
            QVERIFY(responder.waitDone());
            saved << dialog.paths().last();
        }
        // scaled copies in the template folder, never one over another
        QVERIFY(saved[0].startsWith(JXFilePathManager::templateFolder()));
        QVERIFY(saved[0] != saved[1]);
        QVERIFY(QFile::exists(saved[0]) && QFile::exists(saved[1]));
        QCOMPARE(QImage(saved[1]).size(), QSize(64, 32));
        JXMarkGroup* group = dialog.currentGroup();
        QCOMPARE(QString(group->markAt(group->count() - 1)->path), saved[1]);
        // The second mark cannot share the key of the first, so a number is added to the file's
        // base name.
        QCOMPARE(group->markAt(group->count() - 1)->name, QStringLiteral("big1"));
    }

    void groupNameChecks_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty") << "   " << "Icon group name cannot be empty!";
        // The empty text is a placeholder: which names are taken is known only once the dialog
        // exists, so the test fills in the name of the second group. The row above uses blanks,
        // which must count as empty.
        QTest::newRow("taken") << "" << "Icon group name already exists, please rename!";
    }
    void groupNameChecks()
    {
        QFETCH(QString, text);
        GroupMarkDialog dialog(QString(), m_frame, m_panel);
        QListWidgetItem* item = dialog.groups()->item(0);
        const QString before = item->text();
        // QFETCH made a local copy, so changing it does not touch the data table.
        if (text.isEmpty())
            text = dialog.groups()->item(1)->text();
        ModalResponder responder;
        QString seen;
        answerBox(responder, &seen, QStringLiteral("OK"));
        item->setText(text);
        QVERIFY(responder.waitDone());
        QFETCH(QString, message);
        QVERIFY2(seen.contains(message), qPrintable(seen));
        QCOMPARE(item->text(), before);
        // A refused name must not count as an edit, besides the old text coming back.
        QVERIFY(!dialog.changed);
    }

    // A group that comes with the document can be looked at but not edited until the merge button
    // turns it into one of the user's own.
    void documentGroupMerge()
    {
        auto* own = new JXMarkGroup(false);
        own->name = QStringLiteral("mine");
        own->displayName = QStringLiteral("Mine");
        own->m_isDocument = true;
        own->createMarkData(QStringLiteral("a"))->displayName = QStringLiteral("A");
        m_doc->markGroups.append(own);
        GroupMarkDialog dialog(QString(), m_frame, m_panel);
        int at = -1;
        for (int i = 0; i < dialog.groups()->count(); ++i)
            if (dialog.groups()->item(i)->text() == QLatin1String("Mine (Document)"))
                at = i;
        QVERIFY(at >= 0);
        dialog.groups()->setCurrentRow(at);
        QVERIFY(!dialog.table()->isEnabled());
        QVERIFY(!dialog.addMarksBtn()->isEnabled());
        QVERIFY(!dialog.mergeBtn()->isHidden());
        QCOMPARE(dialog.mergeBtn()->text(), QStringLiteral("Add to Ramiflow"));
        dialog.mergeBtn()->click();
        QVERIFY(dialog.changed);
        QVERIFY(dialog.currentGroup());
        // After the merge the current group is no longer marked as the document's, so its row
        // loses the " (Document)" ending and the table can be edited.
        QVERIFY(!dialog.currentGroup()->m_isDocument);
        QCOMPARE(dialog.groups()->currentItem()->text(), QStringLiteral("Mine"));
        QVERIFY(dialog.table()->isEnabled());
    }

    // The dialog collects deletions and leaves the document alone until it is accepted. The first
    // half cancels, the second accepts through the panel, which then applies them.
    void deleteMarkThenCancel()
    {
        putMark(m_root, QStringLiteral("flag"), QStringLiteral("red"));
        m_panel->fillTree(m_view->page(), true);
        m_doc->setModified(false);
        {
            GroupMarkDialog dialog(QStringLiteral("flag"), m_frame, m_panel);
            // deletMark() works on the table's current row; row 0 of "flag" is "red", the mark the
            // root carries.
            dialog.table()->setCurrentCell(0, 1);
            ModalResponder responder;
            QString seen;
            answerBox(responder, &seen, QStringLiteral("Yes"));
            dialog.deletMark();
            QVERIFY(responder.waitDone());
            QVERIFY(seen.startsWith(QStringLiteral("Delete Mark")));
            // One topic and one mark are noted for removal; this is the list that reject() lets go
            // unused.
            QCOMPARE(dialog.removedMarkTopics.size(), 1);
            QCOMPARE(dialog.removedMarks.size(), 1);
            dialog.reject();
        }
        // Cancel leaves the document alone
        QVERIFY(m_root->findMark(QStringLiteral("flag"), QStringLiteral("red")));
        QVERIFY(!m_doc->isModified());
        QVERIFY(sheet().markByName(QStringLiteral("flag"), QStringLiteral("red")));

        // accepted through the panel: mark gone from topic and sheet, one undo step
        const int steps = m_doc->actionManager()->undoCount();
        ModalResponder responder;
        responder.answer([](QWidget* w) {
            auto* dialog = qobject_cast<GroupMarkDialog*>(w);
            if (!dialog)
                return;
            dialog->table()->setCurrentCell(0, 1);
            // The question about the deletion opens while the outer answer is still running, so it
            // needs a responder of its own.
            ModalResponder inner;
            inner.answer(QStringLiteral("Yes"));
            dialog->deletMark();
            // iconGroupManager() waits for the dialog to close, so the callback has to close it.
            // Accepting also makes the panel carry out the deletion.
            dialog->accept();
        });
        m_panel->iconGroupManager(QStringLiteral("flag"));
        QVERIFY(responder.waitDone());
        QVERIFY(!m_root->findMark(QStringLiteral("flag"), QStringLiteral("red")));
        QVERIFY(!sheet().markByName(QStringLiteral("flag"), QStringLiteral("red")));
        QCOMPARE(m_doc->actionManager()->undoCount(), steps + 1);
        QVERIFY(m_doc->isModified());
        QVERIFY(QFile::exists(JXFilePathManager::configPath(QStringLiteral("marksheet.xml"))));
    }

    void renamedMarkStaysReadable()
    {
        MarkTreeItem* m = markRow(QStringLiteral("flag"), QStringLiteral("blue"));
        m_panel->setMenuRow(m, QStringLiteral("blue"));
        m_panel->markContextMenu()->actions()[6]->trigger();
        // Characters 1 and 0x1b are control characters that XML 1.0 does not allow. They must be
        // dropped when the name is stored, or the saved sheet could not be read again.
        m->setText(0, QStringLiteral("Sky") + QChar(1) + QStringLiteral("Blue") + QChar(0x1b));
        QCOMPARE(sheet().markByName(QStringLiteral("flag"), QStringLiteral("blue"))->displayName, QStringLiteral("SkyBlue"));
        // the saved sheet reads back
        QVERIFY(sheet().save(QStringLiteral("marksheet.xml")));
        // A second sheet object reads the file, so the check sees what was written and not what
        // the shared sheet holds in memory.
        JXMarkSheet copy;
        QVERIFY(copy.load(QStringLiteral("marksheet.xml")));
        QCOMPARE(copy.markByName(QStringLiteral("flag"), QStringLiteral("blue"))->displayName, QStringLiteral("SkyBlue"));
        copy.clear(true);
    }

    // Both marks show the same empty name, so a delete that searched by the shown name would hit
    // "x" first. Choosing row 1 must remove "y" and keep "x".
    void deleteMarkWithEmptyNames()
    {
        JXMarkGroup* group = addIconGroup(QStringLiteral("blank"), {QStringLiteral("x"), QStringLiteral("y")});
        group->markAt(0)->displayName = QString();
        group->markAt(1)->displayName = QString();
        GroupMarkDialog dialog(QStringLiteral("blank"), m_frame, m_panel);
        dialog.table()->setCurrentCell(1, 1);
        ModalResponder responder;
        responder.answer(QStringLiteral("Yes"));
        dialog.deletMark();
        QVERIFY(responder.waitDone());
        JXMarkGroup* working = dialog.currentGroup();
        QCOMPARE(working->count(), 1);
        QCOMPARE(working->markAt(0)->name, QStringLiteral("x"));
        QCOMPARE(dialog.table()->rowCount(), 1);
    }
};

// The test class is declared in this .cpp file, so the code that moc makes for it is included at
// the end, after the class is known.
QTEST_MAIN(TestTopicMarkPage)
#include "test_topic_markpage.moc"
