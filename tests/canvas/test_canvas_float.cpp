/*
 * Exercises a canvas view in two areas: what a topic's floating information buttons do, and when
 * high memory use leads to a restart question; a last test follows the count shown in the window.
 * Button tests either ask floatButtonAction directly or build a fixture, give a topic links or
 * attachments, and then click or dispatch a code. Memory tests run checkMemory against a reader
 * and a process starter that touch only the globals at the top, so a test chooses the figures and
 * sees a start as a counter change. Dialogs hold up the call that opens them, so their answers are
 * queued on a ModalResponder beforehand.
 */
#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QTimer>
#include <QTableWidget>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include "DoubleLinkedQueryDlg.h"
#include "JXAttachment.h"
#include "JXHyperlink.h"
#include "JXLayoutMindmap.h"
#include "JXMMShape.h"
#include "JXTaskInfo.h"
#include "JXText.h"
#include "JXTool.h"
#include "UnitUtil.h"
#include "layout/PageEngine.h"
#include "ModalResponder.h"
#include "canvas_fixture.h"
#include "MainWindow.h"
#include "MemoryGuard.h"

namespace {

// The figures handed out by fakeReader, in the order used, peak. init does not reset them, so a
// test that calls checkMemory sets them first.
MemoryGuard::MemoryCounters g_counters;
int g_reads = 0;
bool fakeReader(MemoryGuard::MemoryCounters& counters)
{
    // Counting the reads tells a check that stopped early apart from one that read the figures and
    // found no reason to ask.
    ++g_reads;
    counters = g_counters;
    return true;
}

// What the last start request carried. g_starts has to be looked at as well, since an empty
// program alone does not show how often the starter ran.
QString g_program;
QStringList g_arguments;
int g_starts = 0;
bool fakeStarter(const QString& program, const QStringList& arguments)
{
    ++g_starts;
    g_program = program;
    g_arguments = arguments;
    return true;
}

} // namespace

// QtTest runs each private slot as a test and feeds it the rows of the slot with the same name
// plus _data, so the two names of a pair have to be changed together.
class TestCanvasFloat : public QObject
{
    Q_OBJECT
private slots:
    // Runs before each row of a data-driven test as well, so the counters a row compares with 0 or
    // 1 hold only its own calls.
    void init()
    {
        JXConfig::instance().reset();
        // This pointer is static and shared by all documents, so it is set here, before a test
        // builds its fixture.
        JXDocument::s_config = &JXConfig::instance();
        MemoryGuard::setMemoryReader(fakeReader);
        MemoryGuard::setProcessStarter(fakeStarter);
        MemoryGuard::setRestartPending(false);
        g_reads = g_starts = 0;
        g_program.clear();
        g_arguments.clear();
    }
    // Runs after a failed check too, because QVERIFY and QCOMPARE merely return from the test
    // function. The hooks and the pending flag are static and would otherwise outlast the test
    // that set them.
    void cleanup()
    {
        MemoryGuard::setRestartPending(false);
        MemoryGuard::setMemoryReader(nullptr);
        MemoryGuard::setProcessStarter(nullptr);
    }

    // Codes 800 to 805 belong to the buttons of the topic itself. Codes in a list range carry an
    // index as their distance from the first code: 1001 gives 0, 2000 gives 2000 - 1001 = 999, and
    // 3001 and 4001 start again at 0. An index of -1 goes with the actions that pick no item.
    void buttonCodes_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("attachments");
        QTest::addColumn<int>("hyperlinks");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("index");
        using A = MdiView::FloatAction;
        QTest::newRow("none") << 0 << 0 << 0 << int(A::None) << -1;
        QTest::newRow("comment") << 800 << 0 << 0 << int(A::CommentEditor) << -1;
        QTest::newRow("note") << 801 << 0 << 0 << int(A::NoteEditor) << -1;
        QTest::newRow("one attachment opens it") << 802 << 1 << 0 << int(A::OpenAttachment) << 0;
        QTest::newRow("two attachments: editor") << 802 << 2 << 0 << int(A::AttachmentEditor) << -1;
        QTest::newRow("one hyperlink opens it") << 803 << 0 << 1 << int(A::OpenHyperlink) << 0;
        QTest::newRow("two hyperlinks: a choice") << 803 << 0 << 2 << int(A::HyperlinkChoice) << -1;
        QTest::newRow("no hyperlink: editor") << 803 << 0 << 0 << int(A::HyperlinkEditor) << -1;
        QTest::newRow("task") << 804 << 0 << 0 << int(A::TaskPanel) << -1;
        QTest::newRow("slide") << 805 << 0 << 0 << int(A::TopicSlide) << -1;
        QTest::newRow("first attachment of a list") << 1001 << 3 << 0 << int(A::OpenAttachment) << 0;
        // Index 999 is expected although the topic has three attachments: the mapping does not
        // compare the index with the list, so whoever uses the action must reckon with one past
        // the end.
        QTest::newRow("last attachment code") << 2000 << 3 << 0 << int(A::OpenAttachment) << 999;
        QTest::newRow("first hyperlink of a list") << 3001 << 0 << 3 << int(A::OpenHyperlink) << 0;
        QTest::newRow("first slide of a list") << 4001 << 0 << 0 << int(A::TopicSlide) << 0;
        // 2500 lies above the last attachment code, 2000, and below the first hyperlink code,
        // 3001. It must give no action rather than attachment index 1499.
        QTest::newRow("between lists") << 2500 << 0 << 0 << int(A::None) << -1;
        QTest::newRow("topic link") << 6000 << 0 << 0 << int(A::TopicLinkPopup) << -1;
    }
    // Needs neither page nor view: floatButtonAction is static and decides from the code and the
    // number of items in the topic's sheets, which the two loops fill.
    void buttonCodes()
    {
        QFETCH(int, code);
        QFETCH(int, attachments);
        QFETCH(int, hyperlinks);
        QFETCH(int, kind);
        QFETCH(int, index);
        JXMMShape topic;
        for (int i = 0; i < attachments; ++i)
            topic.attachmentSheet()->autoAddAttachment();
        for (int i = 0; i < hyperlinks; ++i)
            topic.hyperlinkSheet()->autoAddHyperlink();
        const MdiView::FloatAction action = MdiView::floatButtonAction(code, &topic);
        // Compared as int because the table holds the kind that way, which spares the enum a
        // metatype declaration.
        QCOMPARE(int(action.kind), kind);
        QCOMPARE(action.index, index);
    }

    // Clicks the topic's information button of the code, as a user does.
    static bool clickTopicButton(CanvasFixture& f, JXMMShape* topic, int code)
    {
        // QtTest does not take this helper for a test although it stands among the private slots,
        // as it runs only slots that return void and have no parameters. The rectangle stays empty
        // if no icon carries the code.
        QRectF button;
        for (const auto& icon : topicParts(topic).icons)
            if (icon.first == code)
                button = icon.second;
        // Icons come from the topic's layout, so a caller that changes links or task data lays the
        // topic out again first. Returning false makes the caller's QVERIFY fail there instead of
        // clicking at a meaningless point.
        if (button.isEmpty())
            return false;
        // The icon rectangles are in page coordinates, while mouse events need viewport pixels,
        // which depend on zoom and scroll position.
        const QPoint at = f.view.pageToViewport(button.center());
        QTest::mousePress(f.view.viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseRelease(f.view.viewport(), Qt::LeftButton, Qt::NoModifier, at);
        return true;
    }

    void taskButtonOpensTheTaskPanel()
    {
        CanvasFixture f;
        f.window.resize(1000, 700);
        f.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.window));
        JXMMShape* topic = f.view.insertSubTopic();
        JXTaskInfo task;
        task.isTask = true;
        topic->setTaskInfo(task);
        // The task data changes which icons the topic has, so the topic is measured again and then
        // the map is arranged before the button's rectangle is looked up.
        topic->calcLayout();
        JXLayoutMindmap::reLayoutMindMap(f.page());
        f.view.selectObject(topic, true);
        QVERIFY(clickTopicButton(f, topic, 804));
        QTRY_VERIFY(f.frame.isSidePanelOpen());
        // The number is a position in the stack, so inserting a page before the task panel changes
        // it.
        QCOMPARE(f.frame.sidePanelStack()->currentIndex(), 4);
    }

    // The topic-link button lists the topics that link to the topic: one of
    // the same document is followed back to, one of another document (which
    // needs the topic-link service) is listed disabled.
    void topicLinkButtonListsTheLinkingTopics()
    {
        CanvasFixture f;
        f.window.resize(1000, 700);
        f.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.window));
        JXPage* page = f.page();
        JXMMShape* main = page->centerTopic(true);
        JXMMShape* source = f.view.insertSubTopic();
        source->text()->setPlainText(QStringLiteral("Budget"));
        // insertSubTopic adds below the selected topic. Selecting the main topic again makes
        // source and target siblings instead of parent and child.
        f.view.selectObject(main, true);
        JXMMShape* target = f.view.insertSubTopic();
        target->text()->setPlainText(QStringLiteral("Costs"));
        btdp::DLinkedNodeInfo here;
        here.fromID = source->id();
        here.fromPageID = page->id();
        // Equal file ids on both ends, 7 and 7, make this a link within one document.
        here.fromFileID = 7;
        here.toID = target->id();
        here.toPageID = page->id();
        here.toFileID = 7;
        btdp::DLinkedNodeInfo elsewhere = here;
        // Only the file id differs, 8 against 7, so this entry has to count as coming from another
        // document even though its topic and page ids match those of the source.
        elsewhere.fromFileID = 8;
        target->beDLinkedNodesRef() << here << elsewhere;
        target->calcLayout();
        JXLayoutMindmap::reLayoutMindMap(page);
        f.view.selectObject(target, true);

        QVERIFY(clickTopicButton(f, target, 6000));
        DoubleLinkedQueryDlg* popup = DoubleLinkedQueryDlg::existing();
        QVERIFY(popup);
        QTRY_VERIFY(popup->isVisible());
        QCOMPARE(popup->title(), QStringLiteral("This topic is linked by 2 topic(s)."));
        QTreeWidget* tree = popup->tree();
        QTreeWidgetItem* budget = nullptr;
        QTreeWidgetItem* other = nullptr;
        // Linking topics are child rows below a row for their page. A row with a parent that is
        // not named Budget is therefore the foreign entry, and rows without a parent are passed
        // over.
        for (QTreeWidgetItemIterator it(tree); *it; ++it) {
            if ((*it)->text(0) == QLatin1String("Budget"))
                budget = *it;
            else if ((*it)->parent())
                other = *it;
        }
        QVERIFY(budget && other);
        QVERIFY(budget->parent()->text(0).endsWith(QLatin1Char('>') + page->name()));
        // The missing flag is what makes the view ignore the click further down; the row is still
        // listed and counted in the title.
        QVERIFY(!(other->flags() & Qt::ItemIsEnabled));

        // A disabled row does nothing; the source topic's row goes to it.
        tree->scrollToItem(other);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, tree->visualItemRect(other).center());
        QVERIFY(popup->isVisible());
        QCOMPARE(f.view.selection(), static_cast<JXOpeObject*>(target));
        // visualItemRect is relative to the viewport, so the row is scrolled into sight before its
        // centre is used as a click position.
        tree->scrollToItem(budget);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, tree->visualItemRect(budget).center());
        QTRY_VERIFY(!popup->isVisible());
        QCOMPARE(f.view.selection(), static_cast<JXOpeObject*>(source));
    }

    void releaseOnlyForgetsButtonWhenBusyOrEmpty_data()
    {
        QTest::addColumn<bool>("withObject");
        QTest::newRow("no pressed object") << false;
        QTest::newRow("pressed object") << true;
    }
    // Sets the pressed button directly and dispatches it, without mouse events. Whether or not an
    // object was pressed, the remembered code and object must be gone afterwards; only the pressed
    // topic may bring up a dialog.
    void releaseOnlyForgetsButtonWhenBusyOrEmpty()
    {
        QFETCH(bool, withObject);
        CanvasFixture f;
        QVERIFY(f.view.m_float);
        // The centre topic has no attachment here, so this code leads to the editor and not to
        // opening a file.
        f.view.m_floatButtonCode = 802;
        f.view.m_floatPressedObject = withObject ? f.page()->centerTopic() : nullptr;
        ModalResponder responder;
        if (withObject)   // the attachment editor of a pressed topic comes up: closed
            responder.answer([](QWidget* editor) { editor->close(); });
        f.view.dispatchFloatButton();
        QVERIFY(responder.waitDone());
        QCOMPARE(responder.seen(), withObject ? QStringList{"Attachment|Name:"} : QStringList());
        // Code 0 maps to no action, so a later dispatch finds nothing left to repeat.
        QCOMPARE(f.view.m_floatButtonCode, 0);
        QVERIFY(!f.view.m_floatPressedObject);
    }

    // Code 802 decides by the number of attachments, while 1002 names one: 1002 - 1001 = 1, the
    // second, which is opened without showing the list. The message has to match the program's
    // wording letter for letter, as the test searches for it.
    void attachmentButtonOpensOneOrTheList_data()
    {
        QTest::addColumn<int>("attachments");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("seen");
        QTest::newRow("one attachment opens it") << 1 << 802 << "Open failed, the file are moved or deleted.";
        QTest::newRow("two attachments: the list") << 2 << 802 << "Attachment";
        QTest::newRow("second of a list") << 2 << 1002 << "Open failed, the file are moved or deleted.";
    }
    void attachmentButtonOpensOneOrTheList()
    {
        QFETCH(int, attachments);
        QFETCH(int, code);
        QFETCH(QString, seen);
        CanvasFixture f;
        JXMMShape* main = f.page()->centerTopic();
        for (int i = 0; i < attachments; ++i) {
            JXAttachment* a = main->attachmentSheet()->autoAddAttachment();
            a->name = QStringLiteral("notes%1.txt").arg(i);
            // Files that are gone: opening reports it instead of starting a program.
            a->path = QDir::temp().filePath(QStringLiteral("rf-missing-%1/notes%2.txt").arg(code).arg(i));
        }
        f.view.selectObject(main, true);
        f.view.m_floatButtonCode = code;
        f.view.m_floatPressedObject = main;
        ModalResponder responder;
        // Either dialog may come up, the error message or the attachment list. Both are QDialogs,
        // so one rejecting answer serves all rows.
        responder.answer([](QWidget* box) {
            if (auto* dialog = qobject_cast<QDialog*>(box))
                dialog->reject();
        });
        f.view.dispatchFloatButton();
        // Exactly one dialog: a row that opens an attachment must not show the list as well.
        QCOMPARE(responder.seen().size(), 1);
        QVERIFY2(responder.seen().value(0).contains(seen), qPrintable(responder.seen().value(0)));
        QCOMPARE(f.view.m_floatButtonCode, 0);
        QVERIFY(!f.view.m_floatPressedObject);
    }

    // A topic with a web link and a topic link: its link button offers both
    // and the editor; the chosen one is followed, Escape does nothing.
    void hyperlinkButtonOffersTheLinks_data()
    {
        QTest::addColumn<QString>("choice");          // empty: Escape
        QTest::addColumn<QStringList>("editorRows");  // the editor's rows, when it opens
        QTest::addColumn<bool>("followed");
        QTest::newRow("topic link") << "Costs" << QStringList() << true;
        // The editor lists links by their descriptions, Site and Budget, whereas the menu shows
        // the address and the linked topic's text. This is why the rows expected here differ from
        // the entries the menu offers.
        QTest::newRow("editor") << "Edit Hyperlink" << QStringList{"Site", "Budget"} << false;
        QTest::newRow("escape") << "" << QStringList() << false;
    }
    void hyperlinkButtonOffersTheLinks()
    {
        QFETCH(QString, choice);
        QFETCH(QStringList, editorRows);
        QFETCH(bool, followed);
        CanvasFixture f;
        f.window.resize(1000, 700);
        f.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.window));
        JXMMShape* main = f.page()->centerTopic();
        f.view.selectObject(main, true);
        JXMMShape* target = f.view.insertSubTopic();
        QVERIFY(target);
        target->text()->setPlainText(QStringLiteral("Costs"));
        JXHyperlink* web = main->hyperlinkSheet()->autoAddHyperlink();
        web->description = QStringLiteral("Site");
        web->setTarget(QStringLiteral("javascript:alert(1)"), QString());
        web->setType(3);
        JXHyperlink* topicLink = main->hyperlinkSheet()->autoAddHyperlink();
        topicLink->description = QStringLiteral("Budget");
        topicLink->setType(1);
        // A topic link's target joins the page id and the topic id with a question mark: page 1
        // and topic 12 would give 1?12.
        topicLink->setTarget(QString(), QStringLiteral("%1?%2").arg(f.page()->id()).arg(target->id()));
        main->calcLayout();
        JXLayoutMindmap::reLayoutMindMap(f.page());
        f.view.selectObject(main, true);

        ModalResponder responder;
        QStringList rows;
        // An answer is queued only if the editor is to open, since waitDone would otherwise wait
        // for a dialog that never comes.
        if (!editorRows.isEmpty())
            responder.answer([&rows](QWidget* dialog) {
                auto* list = dialog->findChild<QTableWidget*>(QStringLiteral("linkList"));
                for (int i = 0; list && i < list->rowCount(); ++i)
                    rows << list->item(i, 0)->text();
                qobject_cast<QDialog*>(dialog)->reject();
            });
        QStringList offered;
        // The test counts on the click returning only after the menu has closed, so the choice is
        // made from a timer that looks for an open popup every 10 ms while the menu waits.
        QTimer chooser;
        chooser.setInterval(10);
        QObject::connect(&chooser, &QTimer::timeout, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu || !menu->isVisible())
                return;
            // Stopped before the key is sent, so no further tick can act on this or another popup.
            chooser.stop();
            for (QAction* a : menu->actions()) {
                offered << a->text();
                if (!choice.isEmpty() && a->text() == choice)
                    menu->setActiveAction(a);
            }
            // Return triggers the entry made active in the loop. If no entry had the wanted text,
            // the later checks on rows or selection fail.
            QTest::keyClick(menu, choice.isEmpty() ? Qt::Key_Escape : Qt::Key_Return);
        });
        chooser.start();
        QVERIFY(clickTopicButton(f, main, 803));
        // If no menu appeared the timer is still running. Stopping it keeps it from answering a
        // later popup, and the empty list of offers then fails the comparison.
        chooser.stop();
        QCOMPARE(offered, (QStringList{"javascript:alert(1)", "Costs", QString(), "Edit Hyperlink"}));
        QVERIFY(responder.waitDone());
        QCOMPARE(rows, editorRows);
        // Rejecting the editor must leave both links in place.
        QCOMPARE(main->hyperlinkSheet()->count(), 2);
        // Compared as a truth value, so the rows that do not follow the link also prove that the
        // selection did not move to the target.
        QCOMPARE(f.view.selection() == static_cast<JXOpeObject*>(target), followed);
    }

    // A link that is no web address is refused, not handed to the desktop; a
    // topic link goes to its topic.
    void hyperlinksOpenOrAreRefused()
    {
        CanvasFixture f;
        JXMMShape* main = f.page()->centerTopic();
        f.view.selectObject(main, true);
        JXMMShape* target = f.view.insertSubTopic();
        QVERIFY(target);
        JXHyperlink* web = main->hyperlinkSheet()->autoAddHyperlink();
        web->setTarget(QStringLiteral("javascript:alert(1)"), QString());
        web->setType(3);
        JXHyperlink* topicLink = main->hyperlinkSheet()->autoAddHyperlink();
        topicLink->setType(1);
        topicLink->setTarget(QString(), QStringLiteral("%1?%2").arg(f.page()->id()).arg(target->id()));
        f.view.selectObject(main, true);
        ModalResponder responder;
        responder.answer("OK");
        // Indexes follow the order of adding: 0 is the web link, 1 the topic link. Only the first
        // needs a queued answer, because following a topic link shows no dialog.
        f.view.openHyperlink(main, 0);
        QVERIFY(responder.waitDone());
        QVERIFY(responder.seen().value(0).contains("Open failed"));
        f.view.openHyperlink(main, 1);
        QCOMPARE(f.view.selection(), static_cast<JXOpeObject*>(target));
    }

    void launchableAttachmentIsRefused()
    {
        // The file really exists, unlike those of the attachment button test, so the refusal has
        // to come from the kind of file and not from a failed lookup.
        CanvasFixture f;
        JXMMShape* main = f.page()->centerTopic();
        QTemporaryDir dir;
        const QString launcher = dir.filePath(QStringLiteral("open-me.desktop"));
        QFile file(launcher);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Should the entry ever be started by mistake, its command only returns an error status.
        file.write("[Desktop Entry]\nType=Application\nExec=false\n");
        file.close();
        JXAttachment* a = main->attachmentSheet()->autoAddAttachment();
        a->path = launcher;
        // Adding the attachment may mark the document as changed; clearing the flag here lets the
        // last check show the effect of openLinkedFile alone.
        f.doc->setModified(false, false);
        ModalResponder responder;
        responder.answer("OK");
        QVERIFY(f.view.openLinkedFile(main, 0));
        QVERIFY(responder.seen().value(0).contains("This file can run programs"));
        QVERIFY(!f.doc->isModified());
    }

    // The test passes a limit of 1100000, so the peak has to exceed 1100000 + 60000 = 1160000. A
    // peak of exactly 1160000 does not ask, 1170000 does. The last row has a very high peak but
    // uses only 1000000, below the limit, and so does not ask either.
    void memoryGuardAsksOnlyAboveLimitAndPeak_data()
    {
        QTest::addColumn<qint64>("used");
        QTest::addColumn<qint64>("peak");
        QTest::addColumn<bool>("asks");
        QTest::newRow("peak not above limit + 60000") << qint64(1120000) << qint64(1150000) << false;
        QTest::newRow("peak exactly limit + 60000") << qint64(1120000) << qint64(1160000) << false;
        QTest::newRow("peak above limit + 60000") << qint64(1120000) << qint64(1170000) << true;
        QTest::newRow("working set under the limit") << qint64(1000000) << qint64(1400000) << false;
    }
    void memoryGuardAsksOnlyAboveLimitAndPeak()
    {
        QFETCH(qint64, used);
        QFETCH(qint64, peak);
        QFETCH(bool, asks);
        CanvasFixture f;
        f.doc->createPage(-1);   // two pages: the guard applies
        g_counters = {used, peak};
        ModalResponder responder;
        if (asks)
            responder.answer("Restart later");
        // False in every row: checkMemory gives true only for a restart that goes ahead, so no
        // question and a postponed one look alike to the caller.
        QVERIFY(!f.view.checkMemory(1100000));
        QCOMPARE(g_reads, 1);
        // The figure is stored for others to use even if no question follows.
        QCOMPARE(UnitUtil::s_usedMemory, int(used));
        QCOMPARE(responder.pending(), 0);
        QCOMPARE(responder.seen().size(), asks ? 1 : 0);
        if (asks) {
            QVERIFY(responder.seen().value(0).contains(
                "It is detected that the program memory usage is too high."));
            QVERIFY(responder.seen().value(0).contains(QString::number(used)));
        }
        QVERIFY(!MemoryGuard::isMemoryQuestionShown());
        QVERIFY(!MemoryGuard::isRestartPending());
        QCOMPARE(g_starts, 0);
    }

    // Both figures lie far above the limits, so only the size of the document can hold the
    // question back. With its single page the check has to end before the reader is called.
    void smallMapsDoNotQueryMemory()
    {
        CanvasFixture f;
        g_counters = {2000000, 3000000};
        QVERIFY(!f.view.checkMemory(1100000));
        QCOMPARE(g_reads, 0);
    }

    void oneQuestionAtATime()
    {
        CanvasFixture f;
        f.doc->createPage(-1);
        g_counters = {1120000, 1170000};
        ModalResponder responder;
        // The starting values are the opposite of what is expected, so the test also fails if the
        // answer function never runs.
        bool nestedAnswer = true;
        int nestedReads = -1;
        responder.answer([&](QWidget* box) {
            // A paint during the open question checks again: no second box.
            nestedAnswer = f.view.checkMemory(1100000);
            // Still 1 when the inner check returns: it gave up because of the open question,
            // before reading the figures a second time.
            nestedReads = g_reads;
            if (QAbstractButton* later = ModalResponder::findButton(box, "Restart later"))
                later->click();
        });
        QVERIFY(!f.view.checkMemory(1100000));
        QVERIFY(!nestedAnswer);
        QCOMPARE(nestedReads, 1);
        QCOMPARE(responder.seen().size(), 1);
        QVERIFY(!MemoryGuard::isMemoryQuestionShown());
    }

    void restartNowClosesThenStartsTheProgram()
    {
        CanvasFixture f;
        f.doc->createPage(-1);
        // An unchanged document closes without a save question, which leaves the restart question
        // as the only dialog.
        f.doc->setModified(false, false);
        g_counters = {1120000, 1170000};
        ModalResponder responder;
        responder.answer("Restart now");
        QVERIFY(f.view.checkMemory(1100000));
        QCOMPARE(responder.seen().size(), 1);
        QVERIFY(responder.seen().first().contains("It is detected that the program memory usage is too high."));
        QVERIFY(MemoryGuard::isRestartPending());
        QCOMPARE(g_starts, 0);   // not before the program really ends
        // The start is a separate step after the close. It uses up the request, so the second call
        // below returns false and the starter is not called again.
        QVERIFY(MemoryGuard::startPendingRestart());
        QCOMPARE(g_starts, 1);
        // With an absolute path the start does not depend on the current folder.
        QVERIFY(QFileInfo(g_program).isAbsolute());
        QCOMPARE(g_program, QCoreApplication::applicationFilePath());
        QCOMPARE(g_arguments, QStringList{"RecentOpenFile"});
        QVERIFY(!MemoryGuard::startPendingRestart());
        QCOMPARE(g_starts, 1);
    }

    void refusedCloseKeepsRunning()
    {
        CanvasFixture f;
        f.doc->createPage(-1);
        // A changed document makes the close ask about saving, so two answers are queued and used
        // in the order in which the dialogs appear.
        f.doc->setModified(true, false);
        g_counters = {1120000, 1170000};
        ModalResponder responder;
        responder.answer("Restart now");
        responder.answer("Cancel");   // the save question of the close
        QVERIFY(!f.view.checkMemory(1100000));
        QCOMPARE(responder.pending(), 0);
        QCOMPARE(g_starts, 0);
        // The refused close drops the request: a later ordinary close does not restart.
        QVERIFY(!MemoryGuard::isRestartPending());
        f.doc->setModified(false, false);
        QVERIFY(f.window.close());
        QVERIFY(!MemoryGuard::startPendingRestart());
        QCOMPARE(g_starts, 0);
    }

    // One button shows two things: the type name and id in brackets while a topic is selected, and
    // the number of topics while nothing is.
    void countDisplay()
    {
        CanvasFixture f;
        JXMMShape* main = f.page()->centerTopic();
        QVERIFY(main);
        const QString one = QStringLiteral("[%1 %2]").arg(main->typeNameU()).arg(main->id());
        // A new map starts with its main topic selected, and the count says so.
        QCOMPARE(f.view.selection(), static_cast<JXOpeObject*>(main));
        QCOMPARE(static_cast<MainWindow&>(f.window).countButton()->text(), one);
        f.view.selectObject(nullptr, true);
        const int topics = f.page()->getShapeCount(false).first;
        QCOMPARE(topics, 1);
        QCOMPARE(static_cast<MainWindow&>(f.window).countButton()->text(), QStringLiteral("Count: %1").arg(topics));
        f.view.selectObject(main, true);
        QCOMPARE(static_cast<MainWindow&>(f.window).countButton()->text(), one);
        f.view.insertSubTopic();
        f.view.insertSubTopic();
        QVERIFY(f.view.selection() && f.view.selection()->objToMMShape());
        f.view.selectObject(nullptr, true);
        // The main topic and two inserted ones make 3, wherever in the map the second one was
        // placed.
        QCOMPARE(static_cast<MainWindow&>(f.window).countButton()->text(), QStringLiteral("Count: 3"));
    }
};

// Creates the QApplication the widgets need and runs the slots. The moc file is included below
// because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestCanvasFloat)
#include "test_canvas_float.moc"
