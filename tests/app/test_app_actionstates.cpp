/*
 * Qt Test cases that check how the main window's ribbon actions go on and off as the document,
 * page, selection and clipboard change, and what else a refresh touches: tool tips, labels,
 * panels, the zoom slider and recorded events. Many tests build a MapView, hand its view to the
 * window with setActionStateView(), put actions in the state opposite to the expected one and call
 * updateActionStates() with a bit mask. The others work on the window's own canvas, mostly leaving
 * its events to bring the refresh. Process-wide statics such as JXView::s_documents and
 * JXVersion::s_langPackingID outlive a test, so they have to be put back between tests.
 */
#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QFile>
#include <QJsonObject>
#include <QtTest>

#include "ActionManager.h"
#include "CommentWidget.h"
#include "DataFormat.h"
#include "JXConfig.h"
#include "JXDocument.h"
#include "JXLayoutMindmap.h"
#include "JXMMShape.h"
#include "JXMultiSel.h"
#include "JXPage.h"
#include "JXRelatConnector.h"
#include "JXText.h"
#include "JXVersion.h"
#include "JXView.h"
#include "MdiView.h"
#include "NoDocumentActions.h"
#include "DKFontSettingPage.h"
#include "JXFontComboBox.h"
#include "SizeComboBox.h"
#include "SidePanelsForFormat.h"
#include "AppFrame.h"
#include "TaskAction.h"
#include "TopicCommands.h"
#include "EditCommands.h"
#include "SlidesCommands.h"
#include "MainWindow.h"
#include "QtitanRibbon.h"
#include "TestConfigDir.h"
#include "app_fixtures.h"
#include "app_test_config.h"
#include "RibbonEntries.h"
#include "ViewCommands.h"
#include "WindowPartsCommands.h"

namespace {

// Counts by name from index `from` on. Callers take the list's size as the baseline before the
// step under test, so events of earlier tests or of the set-up stay out. With nothing added since,
// the loop doesn't run and the result is 0.
int countEventsFrom(const QString& event, int from)
{
    const QVector<QJsonObject> events = DataFormat::recentEvents();
    int n = 0;
    for (int i = from; i < events.size(); ++i)
        if (events.at(i).value("e").toString() == event)
            ++n;
    return n;
}

} // namespace

// Qt Test runs init() before and cleanup() after each test slot and each data row, so every row
// gets its own window. cleanup() also runs when a check fails and leaves the test early, which is
// why the shared statics are reset there and not only at the end of a test.
class TestAppActionStates : public QObject
{
    Q_OBJECT
private:
    // Made before the window and deleted after it, so the test's configuration directory lasts as
    // long as the window does.
    TestConfigDir* m_config = nullptr;
    // Owned by the test object. A test that deletes the window itself must set this to null,
    // because cleanup() deletes it again.
    MainWindow* m_window = nullptr;

    // The window's own action of that name, set to a state the refresh must change.
    QAction* action(const QString& name, bool enabled)
    {
        // QVERIFY can't be used here, since it returns without a value. A name the window doesn't
        // have therefore ends the whole run through qFatal.
        QAction* a = ribbonAction(m_window, name);
        if (!a)
            qFatal("The window has no action %s", qPrintable(name));
        a->setEnabled(enabled);
        return a;
    }
    // Called with the opposite of the expected result, so that a refresh that does nothing makes
    // the test fail.
    void setAll(const QStringList& names, bool enabled)
    {
        for (const QString& n : names)
            action(n, enabled);
    }
    // The action must exist, as the lookup isn't checked for null. "LaTeX format", which depends
    // on the language pack, is asked for only when the pack is 4.
    bool enabled(const QString& name) const { return ribbonAction(m_window, name)->isEnabled(); }
    // Some actions are made or left out while the window is built, so a changed s_langPackingID
    // shows only in a new window.
    void remakeWindow()
    {
        delete m_window;
        m_window = new MainWindow;
        JXView::s_isFirstUse = false;
    }

private slots:
    void init()
    {
        m_config = new TestConfigDir;
        // The configuration is a singleton that carries over from the previous test. It is reset
        // once the new directory object exists and before the window is built.
        JXConfig::instance().reset();
        JXDocument::s_config = &JXConfig::instance();
        // 1 is the value the data rows below call "international". A test that needs 4 sets it and
        // then calls remakeWindow().
        JXVersion::s_langPackingID = 1;
        JXView::s_isFirstUse = false;
        m_window = new MainWindow;
        // The window marks a first run; the tests choose it themselves.
        JXView::s_isFirstUse = false;
    }
    void cleanup()
    {
        // The window goes first, while the configuration objects it was built with still exist.
        delete m_window;
        m_window = nullptr;
        JXView::s_isFirstUse = false;
        JXVersion::s_langPackingID = 1;
        delete m_config;
        m_config = nullptr;
    }

    // Without a document the commands that act on one are off and say why;
    // a document gives them back their own tool tips.
    void commandsWaitForADocument()
    {
        AppFrame& frame = *AppFrame::of(m_window);
        MdiView* canvas = frame.mdiView();
        QVERIFY(canvas && !canvas->document());
        const QStringList names{"Paste", "Callout", "Boundary", "Summary", "Note", "Mark", "Hyperlink", "Attachment"};
        // Gives an empty string when every listed action is disabled and shows the common reason,
        // otherwise a text naming the first one that isn't. Comparing that text with QString()
        // puts the culprit's name in the failure message.
        auto off = [&] {
            for (const QString& name : names) {
                QAction* a = ribbonAction(m_window, name);
                if (!a)
                    return name + " missing";
                if (a->isEnabled() || a->toolTip() != NoDocumentActions::reason())
                    return name + " looks usable: " + a->toolTip();
            }
            return QString();
        };
        QCOMPARE(off(), QString());
        // A tip its owner gives while no map is open is the one it gets back.
        QAction* hyperlink = ribbonAction(m_window, "Hyperlink");
        const QString ownTip = QStringLiteral("Link a web page or a file to the topic.");
        hyperlink->setToolTip(ownTip);
        // Hyperlink must show the common reason again straight after setToolTip(), so the owner's
        // text has to be kept elsewhere until a document opens.
        QCOMPARE(off(), QString());

        JXDocument* doc = canvas->newDocument(QString());
        QVERIFY(doc);
        // Only the tool tips are checked for the whole list. Whether an action is enabled also
        // depends on the selection, which is tried with "Note" below.
        for (const QString& name : names) {
            const QString tip = ribbonAction(m_window, name)->toolTip();
            QVERIFY2(!tip.isEmpty() && tip != NoDocumentActions::reason(), qPrintable(name));
        }
        QCOMPARE(hyperlink->toolTip(), ownTip);
        canvas->selectObject(canvas->page()->centerTopic(true), false);
        // QTRY_VERIFY keeps the event loop running until the condition holds or its time runs out,
        // so the refresh may come later than the selection.
        QTRY_VERIFY(ribbonAction(m_window, "Note")->isEnabled());

        canvas->removeDocument(doc);
        QVERIFY(!canvas->document());
        // Compared without waiting: the actions must be off with the common reason as soon as the
        // document is removed.
        QCOMPARE(off(), QString());
        // The style page shows no font of its own while no map is open.
        DKFontSettingPage* font = SidePanelsForFormat::fontPanelOf(&frame, true);
        QVERIFY(font);
        // The refresh is asked for directly, so the check doesn't depend on the panel being
        // visible or on an event reaching it.
        font->refreshControls();
        QCOMPARE(font->sizeBox()->currentText(), QString());
        QCOMPARE(font->familyBox()->currentText(), QString());
    }

    void noActivePageStopsAtSlideshow()
    {
        MapView map;
        m_window->setActionStateView(&map.view);
        setAll({"Undo", "Picture"}, false);
        // On although the new map has no undo step. An undo refresh would turn it off, so finding
        // it still on proves that this refresh was skipped.
        action("Undo", true);
        // Only the page is taken away; the view keeps its document.
        map.view.m_page = nullptr;
        Qtitan::RibbonPage* slideshow = ribbonPage(m_window->ribbonBar(), QStringLiteral("Slideshow"));
        QVERIFY(slideshow);
        slideshow->setEnabled(true);
        m_window->zoomSlider()->setValue(100);

        // Asks for several parts at once. Without a page the call still turns the Slideshow page
        // off and then stops, leaving Undo, Picture and the slider as they were set above.
        m_window->updateActionStates(0x2000 | 0x4000 | 0x20 | 0x80 | 0x8000);
        QVERIFY(!slideshow->isEnabled());
        // The undo and topic refreshes did not run: nothing can be undone, yet "Undo" keeps its state.
        QVERIFY(enabled("Undo"));
        QVERIFY(!enabled("Picture"));
        QCOMPARE(m_window->zoomSlider()->value(), 100);

        // With the page the same call goes on to the undo and insert actions.
        map.view.m_page = map.page;
        // Undo goes from on to off and Picture from off to on, so both checks see a real change.
        m_window->updateActionStates(0x2000 | 0x20 | 0x8000);
        QVERIFY(!enabled("Undo"));
        QVERIFY(enabled("Picture"));
    }

    // A refresh for a view without a page puts the window's comment panel
    // away and lets go of its topic.
    void noPageHidesCommentPanel()
    {
        MapView map;
        m_window->setActionStateView(&map.view);
        CommentWidget* panel = AppFrame::of(m_window)->commands<TopicCommands>()->commentWidget();
        QVERIFY(panel);
        // The panel gets a topic and is shown first, so that hiding it and dropping the topic are
        // both visible changes.
        panel->setShape(map.a, false);
        panel->show();
        QCOMPARE(panel->shape(), map.a);
        map.view.m_page = nullptr;
        m_window->updateActionStates(0x80);
        QVERIFY(panel->isHidden());
        QVERIFY(!panel->shape());
        // The fixture gets its page back before it goes out of scope.
        map.view.m_page = map.page;
    }

    void firstUndoStepRecordsEditEvent()
    {
        MapView map;
        m_window->setActionStateView(&map.view);
        action("Undo", false);
        // Taken before the edit, so the counts below cover the insertion and every refresh after
        // it.
        const int from = DataFormat::recentEvents().size();

        map.view.selectObject(map.a, false);
        QVERIFY(map.view.insertSubTopic());
        // One step on the undo stack is what makes the next refresh record a first edit; with two
        // steps, as further down, nothing is added.
        QCOMPARE(map.doc->actionManager()->undoCount(), 1);
        m_window->updateActionStates(0x20);
        QVERIFY(enabled("Undo"));
        QCOMPARE(countEventsFrom("SL128_Edit_MindMap", from), 1);
        QCOMPARE(countEventsFrom("S_Edit_MindMap", from), 1);
        // init() left s_isFirstUse false, so the first-run event must not appear.
        // firstUndoStepEvents() covers the case where it is true.
        QCOMPARE(countEventsFrom("SL142_Edit_First_New_Blank_MindMap", from), 0);

        // A second step is not a first edit.
        QVERIFY(map.view.insertSubTopic());
        // The baseline hasn't moved, so a total still at 1 after two refreshes means the second
        // one recorded nothing.
        m_window->updateActionStates(0x20);
        QCOMPARE(countEventsFrom("SL128_Edit_MindMap", from), 1);
        QCOMPARE(countEventsFrom("S_Edit_MindMap", from), 1);
    }

    // Both rows are a first use. They differ only in suppressEvents, which must hold back the edit
    // event and the first-run event alike: 1 and 1 without it, 0 and 0 with it.
    void firstUndoStepEvents_data()
    {
        QTest::addColumn<bool>("firstUse");
        QTest::addColumn<bool>("suppressed");
        QTest::addColumn<int>("edits");
        QTest::addColumn<int>("firstRun");
        QTest::newRow("first use") << true << false << 1 << 1;
        QTest::newRow("suppressed") << true << true << 0 << 0;
    }
    void firstUndoStepEvents()
    {
        QFETCH(bool, firstUse);
        QFETCH(bool, suppressed);
        QFETCH(int, edits);
        QFETCH(int, firstRun);
        MapView map;
        m_window->setActionStateView(&map.view);
        // Set after the window was built, because building it changes this flag.
        JXView::s_isFirstUse = firstUse;
        map.view.selectObject(map.a, false);
        QVERIFY(map.view.insertSubTopic());
        // Suppression starts and the baseline is taken after the insertion, so only events
        // recorded by the refresh itself are counted.
        map.doc->suppressEvents = suppressed;
        const int from = DataFormat::recentEvents().size();
        m_window->updateActionStates(0x20);
        map.doc->suppressEvents = false;
        QCOMPARE(countEventsFrom("SL128_Edit_MindMap", from), edits);
        QCOMPARE(countEventsFrom("SL142_Edit_First_New_Blank_MindMap", from), firstRun);
    }

    void relationshipDisablesInsertions_data()
    {
        QTest::addColumn<int>("pack");
        QTest::newRow("international") << 1;
        QTest::newRow("home market") << 4;
    }
    void relationshipDisablesInsertions()
    {
        QFETCH(int, pack);
        // The LaTeX entry is made with the home-market pack only.
        JXVersion::s_langPackingID = pack;
        remakeWindow();
        MapView map;
        m_window->setActionStateView(&map.view);
        // The relationship is made from the two selected topics and then selected alone, so the
        // refresh sees a selection without a topic.
        map.view.selectItems({map.a, map.b}, false);
        QVERIFY(map.view.insertRelationship(false));
        QVERIFY(!map.page->relationships().isEmpty());
        map.view.selectObject(map.page->relationships().first(), false);

        QStringList insertions{"Table", "Clipart", "Calcivo Formula", "Formula"};
        // With the other pack this action doesn't exist, and setAll() would end the run on its
        // name.
        if (pack == 4)
            insertions << "LaTeX format";
        setAll(insertions, true);
        // "Picture" and "More" are kept out of the list, so they are preset and checked one by
        // one.
        action("Picture", true);
        action("More", true);
        m_window->updateActionStates(0x8000);
        for (const QString& name : insertions)
            QVERIFY2(!enabled(name), qPrintable(name));
        QVERIFY(!enabled("Picture"));
        QVERIFY(!enabled("More"));

        // A topic enables them again; the LaTeX action only with the home-market pack.
        setAll(insertions, false);
        // The list was just turned off and "Picture" is still off from the refresh before, so each
        // action found on was turned on by this call.
        map.view.selectObject(map.a, false);
        m_window->updateActionStates(0x8000);
        for (const QString& name : {"Table", "Clipart", "Calcivo Formula", "Formula", "Picture"})
            QVERIFY2(enabled(name), qPrintable(name));
        // Checks presence against the pack both ways: the action must be there with 4 and must be
        // missing with 1.
        QCOMPARE(ribbonAction(m_window, "LaTeX format") != nullptr, pack == 4);
        if (pack == 4)
            QVERIFY(enabled("LaTeX format"));
    }

    // Moving between two topics leaves every action as it was: none of them
    // reports a change (a change re-lays out its ribbon group), though the
    // refresh turns some off before it turns them on again.
    void unchangedStatesReportNoChange()
    {
        MapView map;
        m_window->setActionStateView(&map.view);
        map.view.selectObject(map.a, false);
        // Brings all actions to their state for the first topic before anything is counted.
        // Without it, the second refresh would also report changes left over from building the
        // window.
        m_window->updateActionStates(0xFFFFF);
        QVector<QAction*> all;
        for (const QString& name : {"Picture", "Add Slide", "Callout", "Topic Before", "Formula", "Cut"})
            if (QAction* a = ribbonAction(m_window, name))
                all << a;
        // Names the window doesn't have are skipped above, so at least four of the six must be
        // found for the test to mean anything.
        QVERIFY(all.size() >= 4);
        QVector<bool> before;
        for (QAction* a : all)
            before << a->isEnabled();
        // If every action were off, turning them off and on again could never be seen.
        QVERIFY(before.contains(true));
        int changes = 0;
        // QAction emits changed() when one of its properties changes, so an off and on within one
        // refresh would count as two even though the final state is the same.
        for (QAction* a : all)
            connect(a, &QAction::changed, this, [&changes] { ++changes; });
        map.view.selectObject(map.b, false);
        m_window->updateActionStates(0xFFFFF);
        QCOMPARE(changes, 0);
        // Compared directly as well, which also catches a change that came without its signal.
        for (int i = 0; i < all.size(); ++i)
            QCOMPARE(all[i]->isEnabled(), before[i]);
        // a real change still arrives
        map.view.selectObject(nullptr, false);
        m_window->updateActionStates(0xFFFFF);
        // With nothing selected Cut must go off. The counter then has to rise, which proves that
        // the connections work and that the 0 above wasn't empty.
        QVERIFY(!ribbonAction(m_window, QStringLiteral("Cut"))->isEnabled());
        QVERIFY(changes > 0);
    }

    // The main idea rules both commands out, even when a main topic is selected with it. One or
    // more main topics alone allow them.
    void topicBeforeAndCallout_data()
    {
        QTest::addColumn<QString>("selection");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("main idea") << "root" << false;
        QTest::newRow("main idea with a topic") << "root+a" << false;
        QTest::newRow("main topic") << "a" << true;
        QTest::newRow("two main topics") << "a+b" << true;
    }
    void topicBeforeAndCallout()
    {
        QFETCH(QString, selection);
        QFETCH(bool, allowed);
        MapView map;
        m_window->setActionStateView(&map.view);
        QVector<JXItem*> items;
        // "root+a" splits into "root" and "a" and gives map.root and map.a. Any part other than
        // "root" or "a" stands for map.b, so a new row must keep to these names.
        for (const QString& part : selection.split('+'))
            items << (part == "root" ? map.root : part == "a" ? map.a : map.b);
        map.view.selectItems(items, false);
        setAll({"Topic Before", "Callout"}, !allowed);
        m_window->updateActionStates(0x8000);
        QCOMPARE(enabled("Topic Before"), allowed);
        QCOMPARE(enabled("Callout"), allowed);
    }

    void cutCopyFollowSelection()
    {
        MapView map;
        m_window->setActionStateView(&map.view);
        setAll({"Cut", "Copy", "Format Painter"}, false);
        map.view.selectObject(map.a, false);
        // The two refreshes use different masks on purpose: 0x4 turns the three actions on here,
        // and 0x200 turns them off below.
        m_window->updateActionStates(0x4);
        QVERIFY(enabled("Cut") && enabled("Copy") && enabled("Format Painter"));
        map.view.selectObject(nullptr, false);
        m_window->updateActionStates(0x200);
        QVERIFY(!enabled("Cut") && !enabled("Copy") && !enabled("Format Painter"));
    }

    void saveFollowsModifiedAndMarksFirstChange()
    {
        MapView map;
        m_window->setActionStateView(&map.view);
        // Starts on, as the new map is unmodified and the first refresh must turn it off.
        action("Save", true);
        m_window->updateActionStates(0x1);
        QVERIFY(!enabled("Save"));
        // The mark is -1 until a refresh finds the document modified, and 0 after that.
        QCOMPARE(m_window->firstModifyMark(), -1);
        map.doc->setModified(true);
        m_window->updateActionStates(0x1);
        QVERIFY(enabled("Save"));
        QCOMPARE(m_window->firstModifyMark(), 0);
    }

    // On the window's canvas, Paste follows the system clipboard across selection changes.
    void pasteFollowsClipboard()
    {
        JXView* view = nullptr;
        JXDocument* doc = nullptr;
        JXMMShape* root = nullptr;
        QVERIFY(openGalleryMap(AppFrame::of(m_window), view, doc, root));
        // The fixture must have opened the map on the window's own canvas, because no refresh is
        // called by hand in this test.
        QVERIFY(view == static_cast<JXView*>(m_window->mdiView()));
        JXMMShape* a = root->addSubTopic(nullptr, false, false);
        QClipboard* clipboard = QGuiApplication::clipboard();
        clipboard->clear();
        view->selectObject(a, true);
        // Clipboard changes are waited for with QTRY_VERIFY, while the checks right after a
        // selection change don't wait: moving the selection must leave Paste as the clipboard set
        // it.
        QTRY_VERIFY(!enabled("Paste"));
        clipboard->setText(QStringLiteral("a pasted line"));
        QTRY_VERIFY(enabled("Paste"));
        view->selectObject(root, true);
        QVERIFY(enabled("Paste"));
        clipboard->clear();
        QTRY_VERIFY(!enabled("Paste"));
        view->selectObject(a, true);
        QVERIFY(!enabled("Paste"));
        // The document is closed and the shared list emptied, so the next test starts without open
        // documents.
        view->removeDocument(doc);
        JXView::s_documents.clear();
    }

    // On the window's canvas, Export Gantt Chart follows the page's tasks,
    // set and undone, while the selection moves.
    void exportGanttFollowsTasks()
    {
        JXView* view = nullptr;
        JXDocument* doc = nullptr;
        JXMMShape* root = nullptr;
        QVERIFY(openGalleryMap(AppFrame::of(m_window), view, doc, root));
        JXMMShape* a = root->addSubTopic(nullptr, false, false);
        view->selectObject(a, true);
        QVERIFY(!enabled("Export Gantt Chart"));

        JXTaskInfo task;
        task.isTask = true;
        task.start = uint(QDateTime(QDate(2026, 3, 2), QTime(8, 0)).toSecsSinceEpoch());
        // Times are in seconds, so 24 * 3600 = 86400 puts the finish one day after the start.
        task.finish = task.start + 24 * 3600;
        // The undo step is added before the task is set, and undo() below takes the task away
        // again.
        doc->actionManager()->addUndoAction(new TaskAction(view->page(), QStringLiteral("Task")), true);
        a->setTaskInfo(task);
        // setTaskInfo() is called on the topic directly, so the test raises the event for the task
        // change itself.
        view->raiseEvent(JXViewEvent::TasksChanged);
        view->selectObject(root, true);
        QVERIFY(enabled("Export Gantt Chart"));

        doc->actionManager()->undo();
        QVERIFY(!a->hasTask());
        // No event is raised by hand after the undo; the action must be off by the time the
        // selection has moved.
        view->selectObject(a, true);
        QVERIFY(!enabled("Export Gantt Chart"));
        view->removeDocument(doc);
        JXView::s_documents.clear();
    }

    void zoomControlsDoNotFeedBack()
    {
        MapView map;
        m_window->setActionStateView(&map.view);
        // 1.125 is 112.5 percent, which the slider's whole numbers show as 113.
        map.page->setZoomFactor(1.125);
        QSignalSpy spy(m_window->zoomSlider(), SIGNAL(valueChanged(int)));
        m_window->updateActionStates(0x4000);
        QCOMPARE(m_window->zoomSlider()->value(), 113);
        // The refresh must move the slider without valueChanged, so the rounded 113 can't travel
        // back to the page as a zoom the user chose.
        QCOMPARE(spy.count(), 0);
    }

    // Exactly one of the two actions is in the File group at a time: "Change Password" when the
    // document has a password, "Encrypt File" when it has none.
    void passwordShowsChangePassword_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("hidden");
        QTest::newRow("password") << "secret" << "Change Password" << "Encrypt File";
        QTest::newRow("no password") << "" << "Encrypt File" << "Change Password";
    }
    void passwordShowsChangePassword()
    {
        QFETCH(QString, password);
        QFETCH(QString, shown);
        QFETCH(QString, hidden);
        MapView map;
        m_window->setActionStateView(&map.view);
        Qtitan::RibbonGroup* file = ribbonGroup(m_window->ribbonBar(), QStringLiteral("File"));
        QVERIFY(file);
        map.doc->password = password;
        // Two steps: the refresh sets whether the actions are enabled, and updateEncryptAction()
        // then settles which of them the group holds.
        m_window->updateActionStates(0x1);
        m_window->updateEncryptAction();
        QAction* on = ribbonAction(m_window, shown);
        QAction* off = ribbonAction(m_window, hidden);
        QVERIFY(on && off);
        QVERIFY(file->actions().contains(on));
        QVERIFY(!file->actions().contains(off));
        QVERIFY(file->buttonForAction(on));
        QVERIFY(!on->icon().isNull());
        // Both are enabled whichever one is in the group, so being shown and being enabled are
        // separate things here.
        QVERIFY(ribbonAction(m_window, "Change Password")->isEnabled());
        QVERIFY(ribbonAction(m_window, "Encrypt File")->isEnabled());
        const QString icon = password.isEmpty() ? ":/pro/image32/pro/5_encrypt.png" : ":/pro/image32/pro/5_decrypt.png";
        // Checks only that the picture is among the built-in resources; the action's own icon is
        // just checked for not being null above.
        QVERIFY(QFile::exists(icon));

        // A document no longer among the open ones takes no password, like none at all.
        JXView::s_documents.removeAll(map.doc);
        // The view still points at the document, but it's no longer in s_documents, and that alone
        // must turn both actions off.
        m_window->updateActionStates(0x1);
        m_window->updateEncryptAction();
        QVERIFY(!ribbonAction(m_window, "Change Password")->isEnabled());
        QVERIFY(!ribbonAction(m_window, "Encrypt File")->isEnabled());
        JXView::s_documents.append(map.doc);

        // Without a document the group offers "Encrypt File" again, and "Change Password" is off.
        m_window->updateActionStates(0x1);
        // The document is back in the list, so the action is on again first. Going off below is
        // then due to the missing document.
        QVERIFY(ribbonAction(m_window, "Change Password")->isEnabled());
        map.view.m_document = nullptr;
        m_window->updateActionStates(0x1);
        m_window->updateEncryptAction();
        QAction* change = ribbonAction(m_window, "Change Password");
        QVERIFY(!change->isEnabled());
        QVERIFY(!file->actions().contains(change));
        QVERIFY(file->actions().contains(ribbonAction(m_window, "Encrypt File")));
        map.view.m_document = map.doc;
    }

    // A refresh asked for while the window closes its commands objects (a
    // document or panel going with them) finds no commands and does nothing.
    void refreshWhileCommandsCloseDoesNothing()
    {
        AppFrame& frame = *AppFrame::of(m_window);
        MdiView& view = *frame.mdiView();
        JXDocument* doc = view.newDocument(QString());
        QVERIFY(doc);
        view.selectObject(view.page()->centerTopic(true), true);
        int refreshes = 0;
        // The last made of them goes first; the others are still there then.
        for (QObject* o : m_window->findChildren<FrameCommands*>())
            connect(o, &QObject::destroyed, m_window, [&frame, &refreshes] {
                // The result to check is that this call returns while the commands objects are
                // being destroyed one after another.
                frame.updateActionStates(0x7FFFF);
                ++refreshes;
            });
        delete m_window;
        m_window = nullptr;
        // Without this the test would pass even if no refresh had run. The window is the
        // connections' context object, and QObject drops those connections before it deletes its
        // children, so a count above 0 also shows that commands objects went earlier in the
        // window's destruction.
        QVERIFY(refreshes > 0);
        JXView::s_documents.clear();
    }

    // The ribbon as the user sees it while the window's canvas changes: each
    // entry on or off, whichever commands object keeps it. The canvas's own
    // events bring the refresh.
    void statesFollowTheCanvas_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<QStringList>("on");
        QTest::addColumn<QStringList>("off");
        QTest::newRow("no document")
            << "none" << QStringList{}
            << QStringList{"Paste", "Cut", "Copy", "Format Painter", "Note", "Mark", "Hyperlink", "Attachment",
                           "Callout", "Boundary", "Summary", "Save", "Brainstorming"};
        QTest::newRow("a map, nothing selected")
            << "map"
            << QStringList{"Topic", "Subtopic", "Multiple Topics", "Picture", "Calcivo Formula", "Formula",
                           "Brainstorming", "Gantt Chart", "Gantt Chart Option", "Encrypt File", "Change Password"}
            << QStringList{"Cut", "Copy", "Format Painter", "Save", "Undo", "Redo", "Note", "Mark", "Hyperlink",
                           "Callout", "Boundary", "Summary", "Topic Before", "Select Same Type", "Focus On",
                           "Export Gantt Chart", "Remove Background", "Export PPT", "Topic Margins",
                           "Topic Text Width"};
        QTest::newRow("the main idea")
            << "root"
            << QStringList{"Cut", "Copy", "Format Painter", "Topic", "Subtopic", "Note", "Mark", "Hyperlink",
                           "Attachment", "Comment", "Tag", "Select Same Type", "Focus On", "Picture", "Table", "Clipart", "More",
                           "Topic Margins", "Topic Text Width"}
            << QStringList{"Topic Before", "Callout", "Boundary", "Summary"};
        QTest::newRow("a main topic")
            << "topic"
            << QStringList{"Topic", "Topic Before", "Parent Topic", "Callout", "Boundary", "Summary", "Note",
                           "Mark", "Tag", "Focus On", "Picture", "Formula"}
            << QStringList{};
        QTest::newRow("two main topics")
            << "two" << QStringList{"Topic Before", "Callout", "Boundary", "Summary", "Mark", "Tag", "Focus On",
                                    "Topic Margins", "Topic Text Width"}
            << QStringList{"Note", "Hyperlink", "Attachment", "Comment"};
        QTest::newRow("a relationship")
            << "relationship" << QStringList{"Cut", "Copy", "Format Painter", "Select Same Type"}
            << QStringList{"Table", "Clipart", "Calcivo Formula", "Formula", "Picture", "More", "Note", "Mark",
                           "Callout", "Topic Before", "Boundary", "Focus On", "Topic Margins", "Topic Text Width"};
        QTest::newRow("a callout")
            << "callout" << QStringList{"Note", "Mark"}
            << QStringList{"Topic", "Subtopic", "Multiple Topics", "Callout", "Boundary", "Summary", "Tag"};
        QTest::newRow("a map closed again")
            << "closed" << QStringList{}
            << QStringList{"Gantt Chart", "Gantt Chart Option", "Export Gantt Chart", "Encrypt File", "Change Password",
                           "Note", "Save"};
        // Needs no edit of its own: the two subtopics inserted while the state is built already
        // modify the document.
        QTest::newRow("after an edit") << "edited" << QStringList{"Save", "Undo"} << QStringList{"Redo"};
        QTest::newRow("after an undo") << "undone" << QStringList{"Redo"} << QStringList{};
        QTest::newRow("a slide") << "slide" << QStringList{"Export PPT", "Export PDF", "Print Slides"}
                                 << QStringList{};
    }
    void statesFollowTheCanvas()
    {
        QFETCH(QString, state);
        QFETCH(QStringList, on);
        QFETCH(QStringList, off);
        AppFrame& frame = *AppFrame::of(m_window);
        MdiView& view = *frame.mdiView();
        // "none" leaves the pointer null, which skips the whole set-up and the removal at the end.
        JXDocument* doc = state == "none" ? nullptr : view.newDocument(QString());
        if (doc) {
            JXMMShape* root = view.page()->centerTopic(true);
            JXMMShape* a = nullptr;
            JXMMShape* b = nullptr;
            // "map" and "root" get no subtopics, so their document has no edit; the "map" row
            // relies on that to find Save and Undo off.
            if (state != "map" && state != "root") {
                view.selectObject(root, true);
                a = view.insertSubTopic();
                // The main idea is selected again so that the second subtopic goes under it too,
                // whatever the first insertion left selected.
                view.selectObject(root, true);
                b = view.insertSubTopic();
                QVERIFY(a && b);
            }
            if (state == "map") {
                view.selectObject(nullptr, true);
            } else if (state == "closed") {
                view.selectObject(root, true);
                // Waits until the action is on before closing the map, so that finding it off
                // afterwards is a real change.
                QTRY_VERIFY(ribbonAction(m_window, "Change Password")->isEnabled());
                view.removeDocument(doc);
                // Cleared so that the end of the test doesn't remove the document a second time.
                doc = nullptr;
            } else if (state == "root") {
                view.selectObject(root, true);
            } else if (state == "topic" || state == "edited") {
                view.selectObject(a, true);
            } else if (state == "two") {
                view.selectItems({a, b}, true);
            } else if (state == "relationship") {
                view.selectItems({a, b}, true);
                QVERIFY(view.insertRelationship(false));
                view.selectObject(view.page()->relationships().first(), true);
            } else if (state == "callout") {
                view.selectObject(a, true);
                JXMMShape* callout = view.insertCallout();
                QVERIFY(callout);
                view.selectObject(callout, true);
            } else if (state == "undone") {
                view.selectObject(a, true);
                frame.commands<EditCommands>()->undoSlot();
                // Makes sure the undo took a step back before the state of Redo is judged.
                QVERIFY(doc->actionManager()->canRedo());
            } else if (state == "slide") {
                view.selectObject(a, true);
                frame.commands<SlidesCommands>()->createSlideFromTopic();
            }
        }
        // Lists every mismatch rather than the first. With Save expected on but disabled, the text
        // is "Save off"; an unknown name gives "missing". An empty text means that all listed
        // actions are right.
        const auto wrong = [&] {
            QStringList found;
            for (const QString& name : on)
                if (QAction* a = ribbonAction(m_window, name); !a || !a->isEnabled())
                    found << name + (a ? " off" : " missing");
            for (const QString& name : off)
                if (QAction* a = ribbonAction(m_window, name); !a || a->isEnabled())
                    found << name + (a ? " on" : " missing");
            return found.join(QStringLiteral(", "));
        };
        // The lambda runs again on each try, so the ribbon has time to catch up with the canvas's
        // events.
        QTRY_COMPARE(wrong(), QString());
        if (doc)
            view.removeDocument(doc);
        JXView::s_documents.clear();
    }

    void drillDownRelabels()
    {
        MapView map;
        m_window->setActionStateView(&map.view);
        // Taken from the commands object and not by name, because the refresh changes its text.
        QAction* drill = AppFrame::of(m_window)->commands<ViewCommands>()->drillAction();
        QVERIFY(drill);
        drill->setEnabled(false);
        // The action was set to off and must come on for a main topic that has a subtopic.
        JXMMShape* sub = map.a->addSubTopic(nullptr, false, false);
        QVERIFY(sub);
        map.view.selectObject(map.a, false);
        m_window->updateActionStates(0x8000);
        QVERIFY(drill->isEnabled());
        map.a->setDrilled(true);
        // setDrilled() is called on the topic directly, and the text is read after the refresh
        // that follows.
        m_window->updateActionStates(0x8000);
        QCOMPARE(drill->text(), QStringLiteral("Drill Up"));
        // Still found after the relabel.
        map.a->setDrilled(false);
        m_window->updateActionStates(0x8000);
        QCOMPARE(drill->text(), QStringLiteral("Drill Down"));
        map.view.selectObject(map.root, false);
        m_window->updateActionStates(0x8000);
        // The main idea has subtopics as well, yet it can't be drilled into.
        QVERIFY(!drill->isEnabled());
    }
};

// Makes the main() that creates the application and runs the slots. The class is declared in a
// .cpp file, so its moc output has to be included below.
QTEST_MAIN(TestAppActionStates)
#include "test_app_actionstates.moc"
