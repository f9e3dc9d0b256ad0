/*
 * Drives a real MainWindow from Qt Test and checks what the Home and Advanced ribbon pages offer
 * and do. Tests that edit a map also create a MapView, hand its view to the window with
 * setActionStateView, trigger a command, then read the result back from the topic, the document's
 * undo list or the recorded usage events. Language pack, shortcut table, configuration and button
 * source are global state, so init resets them before each test and a test changes them before it
 * builds its window. The small helpers at the top turn menus, ribbon groups and usage events into
 * plain strings that can be compared whole.
 */
#include <QAction>
#include <QDesktopServices>
#include <QFile>
#include <QFrame>
#include <QJsonObject>
#include <QSplitter>
#include <QtTest>
#include "NewMapStyle.h"
#include "SidePanelsForFormat.h"

#include "GanttCommands.h"
#include "FormulaCommands.h"
#include "ActionManager.h"
#include "CustomRClickMenu.h"
#include "DataFormat.h"
#include "EditCommands.h"
#include "GCustomShortcut.h"
#include "GalleryMenu.h"
#include "JXConfig.h"
#include "JXDocument.h"
#include "JXLayoutMindmap.h"
#include "JXMMShape.h"
#include "JXPage.h"
#include "JXTaskInfo.h"
#include "JXVersion.h"
#include "JXView.h"
#include "GanttGraphicsView.h"
#include "MainWindow.h"
#include "MenuStyleButton.h"
#include "ModalResponder.h"
#include "QtitanRibbon.h"
#include "StyleButton.h"
#include "TestConfigDir.h"
#include "app_fixtures.h"
#include "app_test_config.h"
#include "UnitUtil.h"
#include "TopicCommands.h"
#include "MarkCommands.h"
#include "RibbonEntries.h"
#include "SkinIcon.h"

using namespace Qtitan;

namespace {

QStringList menuTexts(const QMenu* menu)
{
    // A separator becomes an empty string, so an expected list pins the place of the separators as
    // well as the order of the entries. List indexes therefore match menu->actions(), separators
    // included.
    QStringList out;
    for (QAction* a : menu->actions())
        out << (a->isSeparator() ? QString() : a->text());
    return out;
}

QStringList groupTexts(const RibbonGroup* group)
{
    // Follows the same convention as menuTexts: separators are kept as empty strings.
    QStringList out;
    for (QAction* a : group->actions())
        out << (a->isSeparator() ? QString() : a->text());
    return out;
}

RibbonGroup* groupByTitle(RibbonPage* page, const QString& title)
{
    // The first group with the title wins. The result is null when no title matches, and the tests
    // use it unchecked, so a renamed group has to be renamed here too.
    for (RibbonGroup* g : page->groups())
        if (g->title() == title)
            return g;
    return nullptr;
}

// The last usage event with that identifier ("category|label"), or "".
QString lastEvent(const QString& id)
{
    // Scans from the end so that the newest match is returned when a test has recorded the same
    // event several times. A missing label reads as an empty string, so a plain button press gives
    // "Home|" while a menu choice gives, for example, "Home|Level 2".
    const QVector<QJsonObject> events = DataFormat::recentEvents();
    for (int i = events.size() - 1; i >= 0; --i)
        if (events.at(i).value("e").toString() == id)
            return events.at(i).value("c").toString() + QLatin1Char('|') + events.at(i).value("l").toString();
    return QString();
}

} // namespace

// Qt Test runs each private slot as a test, wraps every data row in its own init and cleanup, and
// feeds a test from the slot of the same name ending in _data. openUrl is a public slot for that
// reason: it stays callable by name but is not run as a test.
class TestAppHomePage : public QObject
{
    Q_OBJECT
private:
    // Owned by the fixture: created in init, deleted and set back to null in cleanup, so it lives
    // for one test or one data row.
    TestConfigDir* m_config = nullptr;
    // Local paths passed to openUrl during the current test, in call order.
    QStringList m_opened;

public slots:
    // Stands in for the desktop's file handler.
    void openUrl(const QUrl& url) { m_opened << url.toLocalFile(); }

private slots:
    void init()
    {
        // The directory object comes first, so it already exists when the configuration singleton
        // is reset on the next line.
        m_config = new TestConfigDir;
        JXConfig::instance().reset();
        // Documents reach the configuration through this static pointer, so it is set before any
        // test creates a document.
        JXDocument::s_config = &JXConfig::instance();
        GCustomShortcut::resetInstance();
        // Pack 1 is the baseline. Menu indexes written as plain numbers in the tests count on it,
        // because pack 4 adds entries and shifts the later ones.
        JXVersion::s_langPackingID = 1;
        // -1 means that no style button has been pressed; a value left by an earlier test would
        // change the category of the next usage event.
        lastStyleButtonItemSource = -1;
        m_opened.clear();
        // Qt calls the handler by its slot name, so renaming openUrl means changing this string as
        // well. With it in place, opening a local file is recorded instead of starting a desktop
        // program.
        QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "openUrl");
    }
    void cleanup()
    {
        // The handler refers to this object, so it is removed again after each test.
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        // This list is static and outlasts the view that a test created, so it is emptied here to
        // keep documents from showing up in the next test.
        JXView::s_documents.clear();
        JXVersion::s_langPackingID = 1;
        GCustomShortcut::resetInstance();
        // Goes last, after the other global state has been put back.
        delete m_config;
        m_config = nullptr;
    }

    void homeGroupsInOrder()
    {
        // No view is given to this window, so the test sees the ribbon as it stands without a map.
        MainWindow w;
        RibbonPage* home = w.ribbonBar()->getPage(0);
        QStringList titles;
        for (RibbonGroup* g : home->groups())
            titles << g->title();
        const int clipboard = titles.indexOf("Clipboard");
        QVERIFY(clipboard >= 0);
        // Compares four neighbouring titles starting at Clipboard. Groups placed before it or
        // after Find do not matter, but one inserted between them fails the test.
        QCOMPARE(titles.mid(clipboard, 4), QStringList({"Clipboard", "Topic", "Insert", "Find"}));

        // Names without a matching action are passed over; those that exist must be disabled while
        // the window has no view.
        for (const char* name : {"Paste", "Cut", "Copy", "Format Painter"})
            if (QAction* a = ribbonAction(&w, QLatin1String(name)))
                QVERIFY2(!a->isEnabled(), name);

        RibbonGroup* insert = groupByTitle(home, "Insert");
        // The empty string is the separator between Summary and Note.
        QCOMPARE(groupTexts(insert), QStringList({"Relationship", "Callout", "Boundary", "Summary", QString(), "Note",
                                                  "Mark", "Picture", "Formula", "Numbering", "More"}));
        QAction* mark = ribbonAction(&w, "Mark");
        QVERIFY(mark && mark->isCheckable());
        // Compares pointers, not contents: the ribbon button has to share the gallery menu owned
        // by MarkCommands rather than hold a second copy.
        QCOMPARE(insert->buttonForAction(mark)->menu(), static_cast<QMenu*>(AppFrame::of(&w)->commands<MarkCommands>()->markGalleryMenu()));

        RibbonGroup* find = groupByTitle(home, "Find");
        QCOMPARE(SkinIcon::path(find), QString(":/home/image32/home/2_find.png"));
        QAction* findAction = find->actions().value(0);
        QCOMPARE(findAction->text(), QString("Find &&& Replace"));
        QCOMPARE(findAction->shortcut(), QKeySequence(QKeySequence::Find));
        // whatsThis holds the command identifier, which is separate from the visible text.
        // registeredActionsCarryTheirCommand finds actions by it.
        QCOMPARE(findAction->whatsThis(), QString("Find"));
        // InstantPopup opens the menu on a press of the button without triggering the action
        // itself.
        QCOMPARE(find->buttonForAction(findAction)->popupMode(), QToolButton::InstantPopup);
        QVERIFY(w.guideAnchor(AppFrame::GuideTarget::Topic));
        QVERIFY(w.guideAnchor(AppFrame::GuideTarget::MultipleTopics));
    }

    void moreMenuItems()
    {
        MainWindow w;
        QCOMPARE(menuTexts(AppFrame::of(&w)->commands<TopicCommands>()->moreMenu()), QStringList({"Clipart", "Table", QString(), "Hyperlink", "Attachment",
                                                       "Comment", "Tag", QString(), "Font Symbol"}));
        // Table and Tag open their galleries; the symbol gallery comes when the menu opens.
        const QList<QAction*> items = AppFrame::of(&w)->commands<TopicCommands>()->moreMenu()->actions();
        // Indexes count separators: Table is 1, Tag is 6 and Font Symbol is 8, with separators at
        // 2 and 7.
        QVERIFY(items.at(1)->menu());
        QCOMPARE(items.at(1)->menu()->findChildren<RibbonGallery*>().value(0)->galleryGroup()->itemCount(), 81);
        QCOMPARE(items.at(6)->menu(), static_cast<QMenu*>(AppFrame::of(&w)->commands<MarkCommands>()->tagGalleryMenu()));
        // Emitting the signal directly runs the connected code without putting a popup on the
        // screen. The submenu of entry 8 is checked after this because it is filled in at that
        // moment.
        emit AppFrame::of(&w)->commands<TopicCommands>()->moreMenu()->aboutToShow();
        QVERIFY(items.at(8)->menu());
        QCOMPARE(items.at(0)->whatsThis(), QString("ShowClipartPanel"));
        QCOMPARE(items.at(0)->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_I));
    }

    void formulaMenuFollowsLanguagePack_data()
    {
        QTest::addColumn<int>("pack");
        QTest::addColumn<QStringList>("items");
        QTest::newRow("other pack") << 1 << QStringList({"Calcivo Formula"});
        // Pack 4 keeps the first entry and adds the LaTeX one after it, so first() below finds the
        // same command in both rows.
        QTest::newRow("home market") << 4 << QStringList({"Calcivo Formula", "LaTeX format"});
    }
    void formulaMenuFollowsLanguagePack()
    {
        QFETCH(int, pack);
        QFETCH(QStringList, items);
        // Has to come before the window is created, so that its menus are built for this pack.
        JXVersion::s_langPackingID = pack;
        MainWindow w;
        QCOMPARE(menuTexts(w.commands<FormulaCommands>()->formulaMenu()), items);
        QAction* formula = w.commands<FormulaCommands>()->formulaMenu()->actions().first();
        QCOMPARE(formula->whatsThis(), QString("AddFormula"));
        // The action's data holds a tab followed by the key in the platform's own notation. In a
        // Qt menu text, whatever follows a tab is shown in the shortcut column.
        QCOMPARE(formula->data().toString(),
                 "\t" + QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_L).toString(QKeySequence::NativeText));
        // The action must also be added to the window itself, since Qt ties an action's shortcut
        // to the widgets it has been added to.
        QVERIFY(w.actions().contains(formula));
    }

    void registeredActionsCarryTheirCommand_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QKeySequence>("key");
        // The menu text: the key as the shortcut table names it ("Enter" for both Enter keys).
        QTest::addColumn<QString>("menuText");
        // An empty menuText means that the data is expected to hold the key's native text. Only
        // this row overrides it, because the shown name "Enter" differs from the text of
        // Key_Return.
        QTest::newRow("topic") << "AddTopic" << QKeySequence(Qt::Key_Return) << "Enter";
        // No built-in key: the shortcut must be empty and the check of the data is skipped.
        // customKeysReplaceBuiltInOnes gives this same command a key.
        QTest::newRow("subtopic") << "AddSubTopic" << QKeySequence() << QString();
        QTest::newRow("multiple") << "AddMutipleTopic" << QKeySequence(Qt::CTRL | Qt::Key_M) << QString();
        QTest::newRow("mark") << "ShowIconLibrary" << QKeySequence(Qt::Key_F9) << QString();
        QTest::newRow("numbering") << "AddNumber" << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_U) << QString();
        QTest::newRow("spelling") << "ShowSpellCheck" << QKeySequence(Qt::Key_F7) << QString();
        QTest::newRow("find") << "Find" << QKeySequence(QKeySequence::Find) << QString();
        QTest::newRow("paste") << "Paste" << QKeySequence(Qt::CTRL | Qt::Key_V) << QString();
    }
    void registeredActionsCarryTheirCommand()
    {
        QFETCH(QString, command);
        QFETCH(QKeySequence, key);
        QFETCH(QString, menuText);
        MainWindow w;
        QAction* found = nullptr;
        // Searches all descendants of the window and keeps the first action with the command, so
        // if several share one identifier, the order of the children decides which is tested.
        for (QAction* a : w.findChildren<QAction*>())
            if (a->whatsThis() == command && !found)
                found = a;
        QVERIFY(found);
        QCOMPARE(found->shortcut(), key);
        if (!key.isEmpty())
            QCOMPARE(found->data().toString(),
                     "\t" + (menuText.isEmpty() ? key.toString(QKeySequence::NativeText) : menuText));
    }

    void customKeysReplaceBuiltInOnes()
    {
        // Both entries go into the table before the window exists, which tests the keys picked up
        // at construction. The end of the test changes the table under a living window.
        GCustomShortcut* table = GCustomShortcut::instance();
        GCustomShortcut::Entry sub;
        sub.id = "AddSubTopic";
        sub.keys = QStringList({"Alt+S"});
        table->setEntry(sub);
        GCustomShortcut::Entry spell;
        spell.id = "ShowSpellCheck";
        spell.keys = QStringList({"Ctrl+F7"});
        table->setEntry(spell);
        MainWindow w;

        QAction* subtopic = ribbonAction(&w, "Subtopic");
        QCOMPARE(subtopic->shortcut(), QKeySequence(Qt::ALT | Qt::Key_S));
        QCOMPARE(subtopic->data().toString(), "\t" + QKeySequence(Qt::ALT | Qt::Key_S).toString(QKeySequence::NativeText));
        QAction* spelling = ribbonAction(&w, "Spelling Check");
        // Compares the full list of shortcuts, so the built-in F7 must be gone: a custom key
        // replaces it and is not added beside it.
        QCOMPARE(spelling->shortcuts(), QList<QKeySequence>({QKeySequence(Qt::CTRL | Qt::Key_F7)}));

        // The canvas keys of a new subtopic stay.
        QList<QKeySequence> canvasKeys;
        // These keys are separate QShortcut objects, not shortcuts of the ribbon action, so
        // replacing the action's key must leave them alone. Return and Enter are both listed
        // because Qt treats the main key and the keypad key as different keys.
        for (QShortcut* s : AppFrame::of(&w)->commands<EditCommands>()->topicShortcuts())
            canvasKeys << s->key();
        for (const QKeySequence& k : {QKeySequence(Qt::Key_Insert), QKeySequence(Qt::CTRL | Qt::Key_Return),
                                      QKeySequence(Qt::CTRL | Qt::Key_Enter)})
            QVERIFY2(canvasKeys.contains(k), qPrintable(k.toString()));

        // A later change of the table reaches the registered action.
        sub.keys = QStringList({"Alt+T"});
        table->setEntry(sub);
        QCOMPARE(subtopic->shortcut(), QKeySequence(Qt::ALT | Qt::Key_T));
        // Disabling the entry clears the shortcut even though sub.keys still holds Alt+T. The data
        // then shrinks to the bare tab.
        sub.enabled = false;
        table->setEntry(sub);
        QVERIFY(subtopic->shortcut().isEmpty());
        QCOMPARE(subtopic->data().toString(), QStringLiteral("\t"));
    }

    void numberingMenuEntries_data()
    {
        QTest::addColumn<int>("pack");
        QTest::addColumn<int>("entries");
        QTest::addColumn<int>("levelOne");
        // levelOne is the index of "Number Level 1", with a separator right before it. With pack 1
        // the styles fill 0 to 6, the separator is 7 and the levels run from 8 to 12. Pack 4 has
        // one more style, so both numbers grow by one.
        QTest::newRow("other pack") << 1 << 13 << 8;
        QTest::newRow("home market") << 4 << 14 << 9;
    }
    void numberingMenuEntries()
    {
        QFETCH(int, pack);
        QFETCH(int, entries);
        QFETCH(int, levelOne);
        JXVersion::s_langPackingID = pack;
        MainWindow w;
        const QList<QAction*> items = AppFrame::of(&w)->commands<TopicCommands>()->numberingMenu()->actions();
        QCOMPARE(items.size(), entries);
        QVERIFY(items.at(levelOne - 1)->isSeparator());
        QCOMPARE(items.at(levelOne)->text(), QString("Number Level 1"));
        // In a new window level 1 is the checked depth.
        QVERIFY(items.at(levelOne)->isChecked());
        QCOMPARE(items.last()->text(), QString("Number All"));
        // Index 6 is the same in both rows, so the additional style of pack 4 comes after it.
        QCOMPARE(items.at(6)->text(), QString::fromUtf8("\u2460, \u2461, \u2462"));
        QCOMPARE(AppFrame::of(&w)->commands<TopicCommands>()->numberingAction()->whatsThis(), QString("AddNumber"));
    }

    void numberingButtonTogglesNumbering()
    {
        MainWindow w;
        MapView map;
        w.setActionStateView(&map.view);
        // Topic a is selected, yet the numbering is read from the root: the command applies to the
        // parent whose children are numbered.
        map.view.selectObject(map.a, false);
        AppFrame::of(&w)->commands<TopicCommands>()->defaultNumbering();
        QCOMPARE(map.root->numberingStyle(), 1);
        QCOMPARE(map.root->numberingDepth(), 1);
        QCOMPARE(lastEvent("Numbering"), QString("Home|"));
        QCOMPARE(map.doc->actionManager()->undoActionNames().value(0), QString("Numbering"));

        // Pressed from the format panel, then the source is used up.
        lastStyleButtonItemSource = StyleButton::pressCode("Page Format Numbering");
        AppFrame::of(&w)->commands<TopicCommands>()->defaultNumbering();
        QCOMPARE(map.root->numberingStyle(), 0);
        QCOMPARE(lastEvent("Numbering"), QString("NavigationBar|"));
        QCOMPARE(lastStyleButtonItemSource, -1);
        // Undoes only the second press, so the numbering returns to style 1 instead of staying
        // off.
        map.doc->actionManager()->undo();
        QCOMPARE(map.root->numberingStyle(), 1);
    }

    void numberingMenuChoices()
    {
        MainWindow w;
        MapView map;
        w.setActionStateView(&map.view);
        // The style panel's numbering button shows the chosen style.
        NewMapStyle* panel = SidePanelsForFormat::stylePanelOf(AppFrame::of(&w), true);
        QVERIFY(panel);
        // The panel's controls are needed before numberButton is read, so the build is requested
        // first.
        panel->ensureBuilt();
        MenuStyleButton* label = panel->numberButton;
        QVERIFY(label);
        const QList<QAction*> items = AppFrame::of(&w)->commands<TopicCommands>()->numberingMenu()->actions();

        // With the pack 1 layout, index 8 is level 1 and 9 is level 2. Choosing a depth on a map
        // without numbering also switches on style 1.
        items.at(9)->trigger();   // Number Level 2
        QCOMPARE(map.root->numberingStyle(), 1);
        QCOMPARE(map.root->numberingDepth(), 2);
        QCOMPARE(lastEvent("Numbering"), QString("Home|Level 2"));

        // "Number All" is stored as depth 200, not as a separate flag, and leaves the style as it
        // was.
        items.last()->trigger();  // Number All
        QCOMPARE(map.root->numberingDepth(), 200);
        QCOMPARE(lastEvent("Numbering"), QString("Home|All Level"));
        // The check marks are brought up to date when the menu is about to open, so the signal has
        // to be sent before they are read. Style and depth are marked independently: entry 0 and
        // the last entry are checked together, and level 1 has lost its mark.
        emit AppFrame::of(&w)->commands<TopicCommands>()->numberingMenu()->aboutToShow();
        QVERIFY(items.last()->isChecked());
        QVERIFY(items.at(0)->isChecked());
        QVERIFY(!items.at(8)->isChecked());

        // Here the style number is the index plus one: entry 4 gives style 5, as entry 0 stands
        // for style 1. The depth stays at 200, so the two choices do not reset each other.
        items.at(4)->trigger();   // a, b, c
        QCOMPARE(map.root->numberingStyle(), 5);
        QCOMPARE(map.root->numberingDepth(), 200);
        QCOMPARE(lastEvent("Numbering"), QString("Home|Number Style a, b, c"));
        QCOMPARE(label->labelText(), QString("a, b, c"));
        // Labels on the map follow.
        emit AppFrame::of(&w)->commands<TopicCommands>()->numberingMenu()->aboutToShow();
        QVERIFY(items.at(4)->isChecked());
        QVERIFY(!items.at(0)->isChecked());
    }

    void numberingWithoutPageRecordsOnly()
    {
        MainWindow w;
        MapView map;
        w.setActionStateView(&map.view);
        // With no page the press is still counted, but no topic changes.
        map.view.m_page = nullptr;
        const int before = usageEventCount("SL154_Numbering");
        AppFrame::of(&w)->commands<TopicCommands>()->defaultNumbering();
        QCOMPARE(usageEventCount("SL154_Numbering"), before + 1);
        QCOMPARE(map.root->numberingStyle(), 0);
        // The page is put back before the fixture is destroyed.
        map.view.m_page = map.page;
    }

    void advancedGroups()
    {
        MainWindow w;
        RibbonPage* advanced = ribbonPage(w.ribbonBar(), "Advanced");
        QStringList titles;
        for (RibbonGroup* g : advanced->groups())
            titles << g->title();
        QCOMPARE(titles, QStringList({"Topic", "File", "Gantt", "Proofing"}));
        // Without a view the groups that work on a document are disabled. The File group stays
        // enabled as a whole while its encrypt action is disabled by itself.
        for (RibbonGroup* g : w.advancedDocumentGroups())
            QVERIFY2(!g->isEnabled(), qPrintable(g->title()));
        QVERIFY(w.fileGroup()->isEnabled());
        // The trailing space is part of the text and has to match.
        QCOMPARE(w.commands<TopicCommands>()->encryptAction()->text(), QString("Encrypt File "));
        QVERIFY(!w.commands<TopicCommands>()->encryptAction()->isEnabled());
        QVERIFY(w.fileGroup()->actions().contains(w.commands<TopicCommands>()->encryptAction()));
        // The encrypt and change password actions take turns in the group;
        // passwordSwapsEncryptAction covers the exchange.
        QVERIFY(!w.fileGroup()->actions().contains(w.commands<TopicCommands>()->changePasswordAction()));
        if (!UnitUtil::isSmallImgReal())
            QCOMPARE(groupByTitle(advanced, "Gantt")->property("collapsedIcon").toString(),
                     QString(":/home/image/home/2_gantt.png"));
        QAction* gantt = w.commands<GanttCommands>()->ganttAction();
        QVERIFY(gantt->isCheckable() && !gantt->isChecked() && !gantt->isEnabled());
    }

    void passwordSwapsEncryptAction()
    {
        MainWindow w;
        MapView map;
        w.setActionStateView(&map.view);
        map.doc->password = "secret";
        // The password is written straight into the field, which tells nobody, so the window has
        // to be asked to refresh. The same holds after it is cleared below.
        w.updateEncryptAction();
        QVERIFY(w.fileGroup()->actions().contains(w.commands<TopicCommands>()->changePasswordAction()));
        QVERIFY(!w.fileGroup()->actions().contains(w.commands<TopicCommands>()->encryptAction()));
        RibbonButton* button = w.fileGroup()->buttonForAction(w.commands<TopicCommands>()->changePasswordAction());
        QVERIFY(button);
        // MenuButtonPopup splits the button: the main part triggers the default action and the
        // arrow opens the menu. The default action must therefore be the change password action,
        // which also carries the menu.
        QCOMPARE(button->popupMode(), QToolButton::MenuButtonPopup);
        QCOMPARE(button->defaultAction(), w.commands<TopicCommands>()->changePasswordAction());
        QMenu* menu = button->defaultAction()->menu();
        QVERIFY(menu);
        QCOMPARE(menuTexts(menu), QStringList({"Change Password", "Remove Encryption"}));
        map.doc->password.clear();
        w.updateEncryptAction();
        QVERIFY(w.fileGroup()->actions().contains(w.commands<TopicCommands>()->encryptAction()));
        QVERIFY(!w.fileGroup()->actions().contains(w.commands<TopicCommands>()->changePasswordAction()));
    }

    void taskShowsTaskPageAlone()
    {
        MainWindow w;
        MapView map;
        w.setActionStateView(&map.view);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        ribbonAction(&w, "Task")->trigger();
        QCOMPARE(w.sidePanelStack()->currentIndex(), 4);
        // isHidden reports whether the row itself was hidden, while isVisible would also depend on
        // its parents. Page 4 is shown without the tab row, and switching to page 2 brings the row
        // back.
        QVERIFY(w.findChild<QFrame*>("sideTabRow")->isHidden());
        w.showSidePanelPage(2);
        QVERIFY(!w.findChild<QFrame*>("sideTabRow")->isHidden());
    }

    void ganttChartToggles()
    {
        MainWindow w;
        MapView map;
        w.setActionStateView(&map.view);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const int before = usageEventCount("SL087_Ganttchart");
        // One command both opens and closes the chart. Each call records an event, so opening and
        // closing adds two to the count.
        AppFrame::of(&w)->commands<GanttCommands>()->createGanttChart();
        QVERIFY(AppFrame::of(&w)->commands<GanttCommands>()->isGanttShown());
        QVERIFY(w.commands<GanttCommands>()->ganttAction()->isChecked());
        // Index 0 puts the chart in the first pane of the central splitter.
        QCOMPARE(w.centralSplitter()->indexOf(AppFrame::of(&w)->commands<GanttCommands>()->ganttSplitter()), 0);
        // no tasks on the page: nothing to export
        QVERIFY(!w.commands<GanttCommands>()->ganttExportAction()->isEnabled());
        AppFrame::of(&w)->commands<GanttCommands>()->createGanttChart();
        QVERIFY(!AppFrame::of(&w)->commands<GanttCommands>()->isGanttShown());
        QVERIFY(!w.commands<GanttCommands>()->ganttAction()->isChecked());
        QCOMPARE(usageEventCount("SL087_Ganttchart"), before + 2);

        // The chart's own close button, painted while the pointer is over the chart.
        AppFrame::of(&w)->commands<GanttCommands>()->createGanttChart();
        GanttGraphicsView* chart = AppFrame::of(&w)->commands<GanttCommands>()->ganttGraphicsView();
        // A scroll area receives its mouse and paint events on the viewport, so move, repaint and
        // click all go there. repaint draws at once, whereas update would wait for the event loop,
        // and closeRect is needed on the next line.
        QTest::mouseMove(chart->viewport(), QPoint(10, 60));
        chart->viewport()->repaint();
        QVERIFY(!chart->closeRect().isEmpty());
        // The click has to do the same as the command: hide the chart and also uncheck the ribbon
        // action.
        QTest::mouseClick(chart->viewport(), Qt::LeftButton, {}, chart->closeRect().center());
        QVERIFY(!AppFrame::of(&w)->commands<GanttCommands>()->isGanttShown());
        QVERIFY(!w.commands<GanttCommands>()->ganttAction()->isChecked());
    }

    void ganttPdfPath_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("written");
        QTest::newRow("no extension") << "/tmp/plan" << "/tmp/plan.pdf";
        QTest::newRow("lower case") << "/tmp/plan.pdf" << "/tmp/plan.pdf";
        // The test for the extension is case sensitive: ".PDF" does not count, so ".pdf" is added
        // behind it.
        QTest::newRow("upper case") << "/tmp/x.PDF" << "/tmp/x.PDF.pdf";
    }
    void ganttPdfPath()
    {
        QFETCH(QString, chosen);
        QFETCH(QString, written);
        QCOMPARE(GanttCommands::ganttPdfPath(chosen), written);
    }

    void ganttExportWritesPdf()
    {
        MainWindow w;
        MapView map;
        w.setActionStateView(&map.view);
        ModalResponder responder;

        // Without tasks the command asks nothing.
        const int success = usageEventCount("SL089_Export_Ganttchart_Success");
        AppFrame::of(&w)->commands<GanttCommands>()->clickedGanttExport();
        QVERIFY(responder.seen().isEmpty());
        QCOMPARE(usageEventCount("SL089_Export_Ganttchart_Success"), success);

        JXTaskInfo task;
        task.isTask = true;
        // Start and finish are seconds since the epoch in unsigned fields, built here from local
        // time.
        task.start = uint(QDateTime(QDate(2026, 3, 2), QTime(8, 0)).toSecsSinceEpoch());
        task.finish = uint(QDateTime(QDate(2026, 3, 6), QTime(17, 0)).toSecsSinceEpoch());
        task.progress = 0.5;
        map.a->setTaskInfo(task);
        // Confirms that the page now counts as having a task; without one the export would stop
        // early, as shown above.
        QVERIFY(map.page->hasTaskInPage());

        const QString chosen = m_config->path() + "/plan.PDF";
        // The answer is set up before the command runs, because the command itself asks for the
        // file name.
        responder.answerFile(chosen);
        AppFrame::of(&w)->commands<GanttCommands>()->clickedGanttExport();
        QVERIFY(responder.waitDone());
        // The chosen name ends in ".PDF", so by the rule in ganttPdfPath the file on disk is
        // "plan.PDF.pdf". The same full name must reach the desktop handler.
        QFile pdf(chosen + ".pdf");
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        // A PDF file starts with these five bytes, which shows that real output was written and
        // not just an empty file.
        QVERIFY(pdf.read(5) == "%PDF-");
        QCOMPARE(m_opened, QStringList({chosen + ".pdf"}));
        QCOMPARE(usageEventCount("SL089_Export_Ganttchart_Success"), success + 1);
        // The folder of the chosen file is remembered in the configuration, which init had reset.
        QCOMPARE(JXConfig::instance().recentFileFolder(), m_config->path());
    }
};

// Supplies main with an application object and runs the test slots. The moc file is included after
// it because the Q_OBJECT class is defined in a .cpp file rather than in a header.
QTEST_MAIN(TestAppHomePage)
#include "test_app_homepage.moc"
