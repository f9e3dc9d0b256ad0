// Hyperlinks, attachments and notes followed from the canvas: topic links,
// confirmation before local files, web schemes, cloud links against a fake
// service on 127.0.0.1, and the note stored as one undo step.
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QAction>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QtTest>

#include "ActionManager.h"
#include "DocumentCommands.h"
#include "FakeHttpServer.h"
#include "JXAttachment.h"
#include "JXCloudManager.h"
#include "JXFilePathManager.h"
#include "JXHyperlink.h"
#include "JXMMShape.h"
#include "JXVersion.h"
#include "LinkCommands.h"
#include "ModalResponder.h"
#include "NoteDialog.h"
#include "TextEdit.h"
#include "TestSignIn.h"
#include "UnitUtil.h"
#include "UrlSink.h"
#include "canvas_fixture.h"

namespace {

// Adds a link to the topic and returns it, so that a test can set its cloudRef or read back a
// rewritten subAddress. The tests here use type 1 for a topic in the map, 2 for a local path, 3
// for a web address and 5 for a cloud file. They then open the link by index 0, as the first on
// its topic.
JXHyperlink* addLink(JXMMShape* topic, int type, const QString& address, const QString& sub = QString())
{
    JXHyperlink* link = topic->hyperlinkSheet()->autoAddHyperlink();
    link->setType(type);
    link->setTarget(address, sub);
    return link;
}

// The QFile closes when the function returns, so the data is on disk before a caller uses the
// path. The path is returned even if the file could not be opened.
QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& data = "x")
{
    const QString path = dir.filePath(name);
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(data);
    return path;
}

// A second page with its main idea; the first page stays active.
JXPage* addPageWithMainIdea(CanvasFixture& f)
{
    // The main idea is added to whichever page is active, so the new page has to be active for
    // that moment. Callers count undo steps after this helper, which keeps its page switches out
    // of their numbers.
    JXPage* first = f.view.page();
    JXPage* page = f.doc->createPage(-1);
    f.view.setActivePage(page, true, true);
    f.view.addMainIdea();
    f.view.setActivePage(first, true, true);
    return page;
}

} // namespace

// The url sink lives as long as the test object, while the server is made anew for each data row.
// The sink stands in for the desktop and the server for the cloud, so the tests can count what
// each of them was asked for.
class TestCanvasLinks : public QObject
{
    Q_OBJECT
    UrlSink sink;
    // Created in init and deleted in cleanup, so the pointer is valid only while a test runs.
    FakeHttpServer* server = nullptr;

    // Signs the test user in; the sign-in's root-folder listing is left out of the counts.
    void signInAndSettle(AppFrame& frame)
    {
        // Signing in sends a request of its own. It is awaited and checked here and then cleared,
        // so that it cannot arrive late and be counted. Tests can then compare requestCount() with
        // plain numbers such as 0 or 1.
        const int before = server->requestCount();
        signInForTest(testUser("u1", "t", "root"), JXCloudManager::of(&frame));
        QVERIFY(server->waitForRequests(before + 1));
        QCOMPARE(server->requests().last().path, QByteArray("/api/oss/u1"));
        server->clearRequests();
    }

private slots:
    // Sends these schemes to the sink for the whole run, so a link that is followed is recorded
    // and starts no browser or file viewer. The list must match the one in cleanupTestCase.
    void initTestCase()
    {
        for (const char* scheme : {"file", "http", "https", "mailto", "ftp"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &sink, "open");
    }
    // The handlers are global to the process and point to a member of this object, so they are
    // removed before the object goes away.
    void cleanupTestCase()
    {
        for (const char* scheme : {"file", "http", "https", "mailto", "ftp"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }
    // Runs before each data row. The settings, the sink's list and the server start fresh, so the
    // counts in a row are its own.
    void init()
    {
        JXConfig::instance().reset();
        JXDocument::s_config = &JXConfig::instance();
        sink.opened.clear();
        server = new FakeHttpServer;
        QVERIFY(server->isListening());
        // The cloud address is a static, so it has to point to this row's server before a fixture
        // signs in.
        JXVersion::s_cloud = server->url(QStringLiteral("/")).toString();
    }
    // Qt Test also runs this after a failed row, so the statics are put back in any case. The
    // timeout matters because failedDownloadsShowAMessage shortens it to 300.
    void cleanup()
    {
        delete server;
        server = nullptr;
        JXVersion::s_cloud.clear();
        CloudForCanvas::s_cloudTimeoutMs = 60000;
    }

    // Page keys: short numbers, names (rewritten to the id form), names with "?".
    void topicLinkFindsPageAndTopic_data()
    {
        // Page ids are known only once the page exists, so %ID and %SHORT are placeholders that
        // the test replaces. The column rewritten tells whether following the link must change the
        // stored address to the id form.
        QTest::addColumn<QString>("pageKey");
        QTest::addColumn<bool>("rewritten");
        QTest::newRow("full page id") << "%ID" << false;
        QTest::newRow("short page number") << "%SHORT" << false;
        QTest::newRow("page name") << "Budget" << true;
        QTest::newRow("page name with ?") << "Q1?Q2" << true;
    }
    void topicLinkFindsPageAndTopic()
    {
        QFETCH(QString, pageKey);
        QFETCH(bool, rewritten);
        CanvasFixture f;
        signInAndSettle(f.frame);
        JXPage* first = f.page();
        JXPage* second = addPageWithMainIdea(f);
        second->setName(pageKey == QLatin1String("Q1?Q2") ? pageKey : QStringLiteral("Budget"));
        JXMMShape* target = second->centerTopic();
        QVERIFY(target);
        pageKey.replace(QLatin1String("%ID"), QString::number(second->id()));
        // The short form is the page id less 300000000, so a page with the id 300000002 is
        // addressed as 2.
        pageKey.replace(QLatin1String("%SHORT"), QString::number(second->id() - 300000000));
        QVERIFY(f.view.page() == first);
        JXMMShape* main = first->centerTopic();
        // The stored form is page key, question mark, topic id. With the name Q1?Q2 the address
        // has two question marks, and only the last one separates the page from the topic.
        JXHyperlink* link = addLink(main, 1, QString(), pageKey + QLatin1Char('?') + QString::number(target->id()));
        const int undoBefore = f.doc->actionManager()->undoCount();

        // The result is false although the link is followed, so it must not be read as a failure.
        // The page and the selection below show what happened.
        QVERIFY(!f.view.openHyperlink(main, 0));
        QCOMPARE(f.view.page(), second);
        QCOMPARE(f.view.selection(), static_cast<JXOpeObject*>(target));
        // The page switch is one undo step.
        QCOMPARE(f.doc->actionManager()->undoCount(), undoBefore + 1);
        // A page name is replaced by the id in the stored address, while a full or short number
        // stays as written. The undo check above also shows that this rewriting adds no step
        // beyond the page switch.
        if (rewritten)
            QCOMPARE(link->subAddress, QStringLiteral("%1?%2").arg(second->id()).arg(target->id()));
        else
            QVERIFY(link->subAddress.startsWith(pageKey));
    }

    void topicLinkToMissingTopicSelectsNothingThere()
    {
        CanvasFixture f;
        signInAndSettle(f.frame);
        JXPage* second = addPageWithMainIdea(f);
        JXMMShape* main = f.page()->centerTopic();
        f.view.selectObject(main, true);
        // The page part is valid and the topic id is meant to match nothing, so just the first
        // half of the address can be resolved.
        addLink(main, 1, QString(), QStringLiteral("%1?999999").arg(second->id()));
        QVERIFY(!f.view.openHyperlink(main, 0));
        QCOMPARE(f.view.page(), second);
        // The page has changed although the topic was not found. The old topic must not stay
        // selected, since it belongs to the page that was left.
        QVERIFY(!f.view.selection() || f.view.selection()->objToMMShape() != main);
    }

    // Local files and folders are asked about (with the path shown) before the desktop gets them.
    void localFileIsConfirmedFirst_data()
    {
        QTest::addColumn<bool>("attachment");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("opened");
        QTest::newRow("link, yes") << false << "Yes" << 1;
        QTest::newRow("link, no") << false << "No" << 0;
        QTest::newRow("attachment, yes") << true << "Yes" << 1;
        QTest::newRow("attachment, no") << true << "No" << 0;
    }
    void localFileIsConfirmedFirst()
    {
        QFETCH(bool, attachment);
        QFETCH(QString, answer);
        QFETCH(int, opened);
        CanvasFixture f;
        signInAndSettle(f.frame);
        QTemporaryDir dir;
        const QString path = writeFile(dir, QStringLiteral("report.pdf"));
        JXMMShape* main = f.page()->centerTopic();
        if (attachment)
            main->attachmentSheet()->autoAddAttachment()->path = path;
        else
            addLink(main, 2, path);
        // Building the map and adding the link may mark the document as changed. Clearing the flag
        // here makes the last check speak for the opening alone.
        f.doc->setModified(false, false);
        ModalResponder responder;
        responder.answer(answer);
        // An attachment reports true for both answers, so the result does not tell whether the
        // file was opened; the sink does.
        if (attachment)
            QVERIFY(f.view.openLinkedFile(main, 0));
        else
            f.view.openHyperlink(main, 0);
        QVERIFY(responder.waitDone());
        QVERIFY(responder.seen().value(0).contains(QStringLiteral("report.pdf")));
        QCOMPARE(sink.opened.size(), opened);
        if (opened)
            QCOMPARE(sink.opened.first(), QUrl::fromLocalFile(path));
        // Opening an attachment marks the document as modified. Following a link does not, and
        // neither does a refused question, so just the row "attachment, yes" expects true.
        QCOMPARE(f.doc->isModified(), attachment && opened == 1);
    }

    void launchersAreNeverOpened_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("attachment");
        QTest::newRow("desktop file link") << "run.desktop" << false;
        QTest::newRow("script attachment") << "setup.sh" << true;
        QTest::newRow("executable bit") << "tool" << true;
    }
    void launchersAreNeverOpened()
    {
        QFETCH(QString, name);
        QFETCH(bool, attachment);
        CanvasFixture f;
        signInAndSettle(f.frame);
        QTemporaryDir dir;
        const QString path = writeFile(dir, name, "#!/bin/sh\n");
        // The three rows all get the owner's executable bit. For the name "tool" it is the one
        // sign of a program, since there is no extension to go by.
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        JXMMShape* main = f.page()->centerTopic();
        if (attachment)
            main->attachmentSheet()->autoAddAttachment()->path = path;
        else
            addLink(main, 2, path);
        ModalResponder responder;
        responder.answer("OK");
        if (attachment)
            f.view.openLinkedFile(main, 0);
        else
            f.view.openHyperlink(main, 0);
        QVERIFY(responder.waitDone());
        // The user gets a message with nothing to confirm, unlike the question for an ordinary
        // file, and the sink must stay empty afterwards.
        QVERIFY(responder.seen().value(0).contains(QStringLiteral("can run programs")));
        QVERIFY(sink.opened.isEmpty());
    }

    void webSchemes_data()
    {
        // An empty answer means that no dialog may appear. Yes and No answer a question, while OK
        // closes a refusal, so the last two rows expect nothing to be opened.
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("answer");   // empty: no question
        QTest::addColumn<bool>("opened");
        QTest::newRow("https opens") << "https://example.org/a" << "" << true;
        QTest::newRow("bare host gets http") << "www.example.org" << "" << true;
        QTest::newRow("mailto opens") << "mailto:a@example.org" << "" << true;
        QTest::newRow("ftp is asked, yes") << "ftp://example.org/f" << "Yes" << true;
        QTest::newRow("ftp is asked, no") << "ftp://example.org/f" << "No" << false;
        QTest::newRow("javascript refused") << "javascript:alert(1)" << "OK" << false;
        QTest::newRow("file scheme refused") << "file:///etc/passwd" << "OK" << false;
    }
    void webSchemes()
    {
        QFETCH(QString, address);
        QFETCH(QString, answer);
        QFETCH(bool, opened);
        CanvasFixture f;
        signInAndSettle(f.frame);
        JXMMShape* main = f.page()->centerTopic();
        addLink(main, 3, address);
        ModalResponder responder;
        if (!answer.isEmpty())
            responder.answer(answer);
        f.view.openHyperlink(main, 0);
        QVERIFY(responder.waitDone());
        // With no answer queued, a dialog that appears after all is recorded as unanswered and
        // fails the row here.
        QVERIFY(responder.unanswered().isEmpty());
        QCOMPARE(sink.opened.size(), opened ? 1 : 0);
    }

    // The keys of the content editors reach them from the canvas.
    void contentKeysOpenTheEditors_data()
    {
        QTest::addColumn<QKeySequence>("key");
        QTest::addColumn<QString>("editor");
        QTest::newRow("Ctrl+K") << QKeySequence(Qt::CTRL | Qt::Key_K) << "HyperLinkPage";
        QTest::newRow("Ctrl+H") << QKeySequence(Qt::CTRL | Qt::Key_H) << "AttachmentPage";
        QTest::newRow("Ctrl+T") << QKeySequence(Qt::CTRL | Qt::Key_T) << "NoteDialog";
    }
    void contentKeysOpenTheEditors()
    {
        QFETCH(QKeySequence, key);
        QFETCH(QString, editor);
        CanvasFixture f;
        signInAndSettle(f.frame);
        f.view.selectObject(f.page()->centerTopic(), true);
        QAction* action = nullptr;
        // The action is found by its key among the window's own actions, so the test fails if the
        // key is missing there even when the editor could be opened another way.
        for (QAction* a : f.window.actions())
            if (a->shortcut() == key)
                action = a;
        QVERIFY2(action, qPrintable(key.toString()));
        QVERIFY(action->isEnabled());
        ModalResponder responder;
        QString seen;
        // The note editor is not modal: nothing to answer.
        const bool modal = editor != QLatin1String("NoteDialog");
        // The answer is queued before the trigger, because a modal dialog holds trigger() until it
        // closes. The callback notes the dialog's object name and rejects it, which lets the call
        // return.
        if (modal)
            responder.answer([&seen](QWidget* w) {
                seen = w->objectName();
                qobject_cast<QDialog*>(w)->reject();
            });
        action->trigger();
        if (!modal) {
            QVERIFY(f.view.noteEditor() && f.view.noteEditor()->isVisible());
            // Lets the event loop run for a moment, so that an editor which closes itself right
            // after opening is noticed.
            QTest::qWait(50);
            QVERIFY(f.view.noteEditor()->isVisible());
            QCOMPARE(responder.seen(), QStringList());
        } else {
            QVERIFY(responder.waitDone());
            QCOMPARE(seen, editor);
        }
    }

    // Empty -> note: one undo step; undo restores the note and the topic's size.
    void noteEditIsOneUndoStepWithLayout()
    {
        CanvasFixture f;
        signInAndSettle(f.frame);
        JXMMShape* main = f.page()->centerTopic();
        f.view.selectObject(main, true);
        // The subtopic is there to show the layout: its position must come back on undo together
        // with the main topic's size. Inserting it moves the selection, so the main topic is
        // selected again afterwards.
        JXMMShape* sub = f.view.insertSubTopic();
        f.view.selectObject(main, true);
        const QSizeF sizeBefore = main->size();
        const QPointF subBefore = sub->pos();
        const int undoBefore = f.doc->actionManager()->undoCount();
        f.view.openNoteEditor(main);
        auto* editor = qobject_cast<NoteDialog*>(f.view.noteEditor());
        QVERIFY(editor);
        QVERIFY(editor->isVisible());
        editor->textEdit()->setPlainText(QStringLiteral("Call the supplier"));
        // Calls the OK handler directly. It has to store the note and hide the editor, and the
        // note and the new layout must share one undo step.
        editor->okBtnClicked();
        QVERIFY(!editor->isVisible());
        QCOMPARE(f.doc->actionManager()->undoCount(), undoBefore + 1);
        QVERIFY(main->noteHtml().contains(QStringLiteral("Call the supplier")));
        QVERIFY(main->size() != sizeBefore);

        QVERIFY(f.doc->actionManager()->undo(1));
        QVERIFY(!main->hasNote());
        // Undo has to restore the layout as well as the text. A size or position that stayed
        // behind would leave the map drawn for a note that is gone.
        QCOMPARE(main->size(), sizeBefore);
        QCOMPARE(sub->pos(), subBefore);
        QVERIFY(f.doc->actionManager()->redo(1));
        QVERIFY(main->noteHtml().contains(QStringLiteral("Call the supplier")));
    }

    void wideNoteIsStoredWrapped()
    {
        CanvasFixture f;
        signInAndSettle(f.frame);
        JXMMShape* main = f.page()->centerTopic();
        f.view.openNoteEditor(main);
        auto* editor = qobject_cast<NoteDialog*>(f.view.noteEditor());
        QVERIFY(editor);
        // The 300 letters form one word without a space, so the text is far wider than the limit
        // and cannot be kept narrow by breaking between words alone.
        editor->textEdit()->setPlainText(QString(300, QLatin1Char('w')) + QStringLiteral(" end"));
        editor->okBtnClicked();
        QVERIFY(main->note().width <= 400);
        // The expected width goes through the display scale and back, just as a stored width
        // would: at a scale of 1.5, 400 becomes 600 and then 400 again. The cut to int can only
        // lower the value, which agrees with the upper bound above.
        QCOMPARE(main->note().width, int(400 * UnitUtil::dpiScale() / UnitUtil::dpiScale()));
        QVERIFY(main->note().height > 0);
    }

    void unchangedNoteRecordsNothing()
    {
        CanvasFixture f;
        signInAndSettle(f.frame);
        JXMMShape* main = f.page()->centerTopic();
        f.view.openNoteEditor(main);
        // Read after the editor is open, so the comparison covers pressing OK on an untouched text
        // and nothing else.
        const int undoBefore = f.doc->actionManager()->undoCount();
        qobject_cast<NoteDialog*>(f.view.noteEditor())->okBtnClicked();
        QCOMPARE(f.doc->actionManager()->undoCount(), undoBefore);
        QVERIFY(!main->hasNote());
    }

    void selectionChangeReloadsTheEditor()
    {
        CanvasFixture f;
        signInAndSettle(f.frame);
        JXMMShape* main = f.page()->centerTopic();
        f.view.selectObject(main, true);
        JXMMShape* sub = f.view.insertSubTopic();
        // Set directly on the topic and not through the editor, so the editor can get this text
        // only by reading the newly selected topic.
        sub->setNoteHtml(Qt::convertFromPlainText(QStringLiteral("Sub note")));
        f.view.selectObject(main, true);
        f.view.openNoteEditor(main);
        auto* editor = qobject_cast<NoteDialog*>(f.view.noteEditor());
        editor->textEdit()->setPlainText(QStringLiteral("Main note"));
        // OK was not pressed for the text typed above. Selecting another topic must store it
        // before the editor loads the other note, or the typing would be lost.
        f.view.selectObject(sub, true);
        // Polled, because the editor may follow the selection a little later. The checks after it
        // rely on the reload being done.
        QTRY_COMPARE(editor->topic(), sub);
        QVERIFY(editor->isVisible());
        QCOMPARE(editor->textEdit()->toPlainText(), QStringLiteral("Sub note"));
        // The text typed for the first topic was kept.
        QVERIFY(main->noteHtml().contains(QStringLiteral("Main note")));
    }

    // ---- cloud links against the fake service
    void refusedCloudLinks_data()
    {
        QTest::addColumn<QString>("cloudRef");
        QTest::addColumn<QString>("message");
        // The part after the slash names the owner. The test user is u1, so u2 is another account,
        // and a reference without a slash has no owner to compare.
        QTest::newRow("other account") << "code7/u2" << "Open failed! the file does not belong to the current account.";
        QTest::newRow("no owner part") << "code7" << "Open failed! The file are moved or deleted.";
    }
    void refusedCloudLinks()
    {
        QFETCH(QString, cloudRef);
        QFETCH(QString, message);
        CanvasFixture f;
        signInAndSettle(f.frame);
        QVERIFY(f.frame.commands<DocumentCommands>()->isSignedIn());
        JXMMShape* main = f.page()->centerTopic();
        JXHyperlink* link = addLink(main, 5, QStringLiteral("/Plans/Plan.rmfx"));
        link->cloudRef = cloudRef;
        ModalResponder responder;
        responder.answer("OK");
        f.view.openHyperlink(main, 0);
        QVERIFY(responder.waitDone());
        QVERIFY(responder.seen().value(0).contains(message));
        // Both links are refused from the reference alone. The count starts at 0 after the
        // sign-in, so a single request to the service would show here.
        QCOMPARE(server->requestCount(), 0);
    }

    void failedDownloadsShowAMessage_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("delayMs");
        QTest::newRow("not found") << 404 << QByteArray("map") << 0;
        QTest::newRow("empty body") << 200 << QByteArray() << 0;
        // The reply is delayed by 3000 and the test sets a timeout of 300, so the request must
        // give up long before the body arrives. Status and body are fine here; the delay alone
        // makes it fail.
        QTest::newRow("stalled server") << 200 << QByteArray("map") << 3000;
    }
    void failedDownloadsShowAMessage()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(int, delayMs);
        CanvasFixture f;
        signInAndSettle(f.frame);
        CloudForCanvas::s_cloudTimeoutMs = 300;
        server->reply("GET", "/files/Plan.rmfx", status, body, {}, delayMs);
        // A failed download must not leave an empty document behind, so the number of open
        // documents is compared before and after.
        const int documents = JXView::s_documents.size();
        ModalResponder responder;
        responder.answer("OK");
        f.frame.commands<LinkCommands>()->downloadCloudLinkedFile(
                server->url(QStringLiteral("/files/Plan.rmfx")).toString(), QStringLiteral("Plan.rmfx"),
                QStringLiteral("Plans/Plan.rmfx"));
        QVERIFY(responder.waitDone());
        QVERIFY(responder.seen().value(0).contains(QStringLiteral("Open failed! The file are moved or deleted.")));
        QCOMPARE(JXView::s_documents.size(), documents);
    }

    // Names from the service never leave the template folder.
    void downloadNamesStayInTheTemplateFolder_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("accepted");
        // Both kinds of separator are cut off, so "../../evil.rmfx" and "..\..\evil.rmfx" both end
        // as evil.rmfx inside the folder. Two dots or an empty text leave no file name and are
        // refused.
        QTest::newRow("parent folder") << "../../evil.rmfx" << true;
        QTest::newRow("backslashes") << "..\\..\\evil.rmfx" << true;
        QTest::newRow("dot dot only") << ".." << false;
        QTest::newRow("empty") << "" << false;
    }
    void downloadNamesStayInTheTemplateFolder()
    {
        QFETCH(QString, name);
        QFETCH(bool, accepted);
        CanvasFixture f;
        signInAndSettle(f.frame);
        server->reply("GET", "/files/x", 200, "not a map");
        const QString folder = JXFilePathManager::templateFolder();
        const QString outside = QDir(folder).absoluteFilePath(QStringLiteral("../evil.rmfx"));
        const QString inside = QDir(folder).filePath(QStringLiteral("evil.rmfx"));
        // Removes a file that an earlier run might have left there, so that its absence at the end
        // says something about this run.
        QFile::remove(outside);
        // A name kept is downloaded and opened, and what came is no map; a
        // name refused is a failed open. Closed, the open failure's box offers nothing.
        ModalResponder responder;
        // Closes the box without choosing a button, so the same answer fits both outcomes: the
        // failed opening and the refused name.
        responder.answer([](QWidget* box) { box->close(); });
        f.frame.commands<LinkCommands>()->downloadCloudLinkedFile(server->url(QStringLiteral("/files/x")).toString(),
                                                                  name, QStringLiteral("Plans/x.rmfx"));
        QVERIFY(responder.waitDone());
        // Each recorded entry is the box's title, a bar and its text. Comparing the whole list
        // also shows that exactly one box appeared and that the path in it lies in the template
        // folder.
        QCOMPARE(responder.seen(),
                 QStringList{accepted ? QStringLiteral("Open File|&quot;evil.rmfx&quot; could not be opened.<br/>The file is not a "
                                                       "Ramiflow document.<br/>")
                                            + QDir::toNativeSeparators(inside)
                                      : QStringLiteral("Hyperlink|Open failed! The file are moved or deleted.")});
        QVERIFY(!QFile::exists(outside));
        QCOMPARE(QFile::exists(inside), accepted);
        // A refused name must be rejected before the download starts, so the server sees no
        // request. An accepted one is fetched once.
        QCOMPARE(server->requestCount(), accepted ? 1 : 0);
    }

    void openCloudDocumentIsActivatedNotDownloaded()
    {
        CanvasFixture f;
        signInAndSettle(f.frame);
        QVERIFY(f.frame.commands<DocumentCommands>()->isSignedIn());
        JXDocument* first = f.doc;
        // The document gets an empty local path and a cloud path, so the cloud path is what the
        // link can be matched with.
        first->setFilePath(QString(), QStringLiteral("/Personal/Plans/Plan.rmfx"));
        f.view.newDocument(QString());
        QVERIFY(f.view.document() != first);
        JXMMShape* main = f.view.page()->centerTopic();
        // The link starts with code7 and the open document's path with /Personal, so the two texts
        // differ and the match has to rest on the shared part, Plans/Plan.rmfx. The owner u1 set
        // below is the signed-in user, so the link is not refused as foreign.
        JXHyperlink* link = addLink(main, 5, QStringLiteral("code7/Plans/Plan.rmfx"));
        link->cloudRef = QStringLiteral("code7/u1");
        f.view.openHyperlink(main, 0);
        // The view must return to the very same document object. A second copy of the file would
        // fail here, and a download would show in the request count.
        QCOMPARE(f.view.document(), first);
        QCOMPARE(server->requestCount(), 0);
    }
};

QTEST_MAIN(TestCanvasLinks)
#include "test_canvas_links.moc"
