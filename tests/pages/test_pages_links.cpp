// Topic links in the window: the index document, typing a link, choosing a
// row, keeping links in step, following them and the two pop-ups.
#include <memory>
#include <QTemporaryDir>
#include <QtTest>
#include <QJsonArray>
#include <QJsonObject>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>

#include "CustomMsgBox.h"
#include "DataFormat.h"
#include "DoubleLinkTextTool.h"
#include "DoubleLinkedDlg.h"
#include "DoubleLinkedQueryDlg.h"
#include "DoubleLinkedUnitil.h"
#include "FakeHttpServer.h"
#include "JXMMShape.h"
#include "JXText.h"
#include "JXVersion.h"
#include "LinkCommands.h"
#include "ModalResponder.h"
#include "RuningLog.h"
#include "RibbonBackstageView.h"
#include "TestSignIn.h"
#include "QtitanRibbon.h"
#include "TipWidget.h"
#include "UnitUtil.h"
#include <QLabel>
#include <QLayout>
#include "pages_fixture.h"

namespace {

// Hand-driven time in milliseconds for the pop-up's clock. fakeNow() is a plain function because
// its address is assigned to the static pointer DoubleLinkedDlg::s_clock, so the value it reads
// has to be a global as well.
qint64 s_now = 0;
qint64 fakeNow() { return s_now; }

// Builds a topic record (type 1). The default file id 500 differs from 77, the id LinksFixture
// gives its own document, so such a row is not mistaken for the topic being edited. Tests that
// check a link address depend on these defaults: topic 5 gives "500#300000009#5".
DLinkedData topicRow(qint64 id, const QString& text, qint64 fileId = 500, qint64 pageId = 300000009)
{
    DLinkedData d;
    d.type = 1;
    d.fileID = fileId;
    d.pageID = pageId;
    d.shapeID = id;
    d.text = text;
    d.fileName = QStringLiteral("Other");
    d.pageName = QStringLiteral("Sheet");
    return d;
}

// Counts the recorded events whose name ("e") matches and whose parameter object ("p") holds the
// given value under key. Nothing here clears the record, so a caller takes the count before and
// after its action and compares the difference.
int eventsNamed(const QString& event, const QString& key, const QString& value)
{
    int n = 0;
    for (const QJsonObject& e : DataFormat::recentEvents())
        if (e.value(QStringLiteral("e")).toString() == event
            && e.value(QStringLiteral("p")).toObject().value(key).toString() == value)
            ++n;
    return n;
}

} // namespace

// Window, fake service and link controller in a known state for one test. The member initialisers
// use the frame from PagesFixture, which exists by then because a base is built before the
// members. The constructor body then redirects the cloud address to the fake server.
struct LinksFixture : PagesFixture
{
    FakeHttpServer server;
    DoubleLinkedUnitil* links = DoubleLinkedUnitil::instance();
    LinkCommands* commands = frame.commands<LinkCommands>();
    DoubleLinkedDlg* search = commands->searchPopup(true);
    // Member initialisers run before the constructor body, so this keeps the address as it was
    // before the body overwrites it. The destructor puts it back.
    QString cloudBefore = JXVersion::s_cloud;

    // Filled only when no cloud manager is alive yet; otherwise it stays null and the existing one
    // is used.
    std::unique_ptr<JXCloudManager> ownCloud;

    // signedIn = false and cloud = false give the two states in which links are unavailable: no
    // user, or a document with no cloud path. The document starts with two pages, which is why the
    // index tests count two pages, or three after adding one.
    explicit LinksFixture(bool signedIn = true, bool cloud = true) : PagesFixture(2)
    {
        JXVersion::s_cloud = server.url(QStringLiteral("/")).toString();
        // A request that no test has scripted is answered with success and an empty data list, so
        // a test only needs to script the replies it cares about.
        server.setFallback({200, "{\"status\":\"success\",\"data\":[]}", {}, 0});
        if (!JXCloudManager::live())
            ownCloud = std::make_unique<JXCloudManager>();
        // Signing out first gives both values of signedIn the same starting point, whatever the
        // previous test left behind.
        signOutForTest();
        if (signedIn)
            signInForTest(testUser(QStringLiteral("U"), QStringLiteral("T"), QStringLiteral("u")));
        // Without this path the document counts as never uploaded, and the search pop-up then
        // shows its cloud-only page.
        if (cloud)
            doc->remotePath = QStringLiteral("/Personal/Plan.rmfx");
        doc->setRemoteFileID(QStringLiteral("77"));
        // With both guides marked as shown, making a link does not end editing, so tests can go on
        // typing in the same editor. firstLinkShowsTheJumpGuide sets the first flag back to false
        // to see the guide.
        config().dLinkJumpGuideShown = true;
        config().dLinkShowGuideShown = true;
        // The controller is a single shared instance that outlives each fixture. A keyword
        // position or result page left by an earlier test would otherwise carry over; -1 means
        // that no keyword is being typed.
        links->keywordPos = -1;
        links->resetQueryPaging();
    }
    // This body runs before the members and the base are destroyed, so the pop-up is hidden and
    // editing ended while the window, the view and the fake server still exist.
    ~LinksFixture()
    {
        search->hide();
        view.endEditing();
        signOutForTest();
        JXVersion::s_cloud = cloudBefore;
    }
    // Adds a subtopic under the main topic of the current page and leaves it selected. The main
    // topic is selected first because the new topic is inserted relative to the selection; without
    // that, a second call would hang its topic under the first one.
    JXMMShape* topic(const QString& text)
    {
        view.selectObject(doc->page()->centerTopic(true), true);
        JXMMShape* t = view.insertSubTopic();
        t->text()->setPlainText(text);
        view.selectObject(t, true);
        return t;
    }
    // Starts editing the topic with the caret at the end.
    QTextEdit* edit(JXMMShape* t)
    {
        // Returns null when the view refuses to start editing. Otherwise the result is the shared
        // editor JXText::s_richEdit, which the caller does not own and must not delete.
        view.selectObject(t, true);
        if (!view.startTextEdit(t->text(), QPointF()))
            return nullptr;
        QTextEdit* ed = JXText::s_richEdit;
        QTextCursor c = ed->textCursor();
        c.movePosition(QTextCursor::End);
        ed->setTextCursor(c);
        return ed;
    }
    // Sends one key click per character, because the trigger and the keyword search react to
    // single keystrokes. Editing must have started, as the keys go to the shared editor. A
    // character outside Latin-1 converts to 0 and is typed as "a" instead.
    void type(const QString& text)
    {
        for (const QChar ch : text)
            QTest::keyClick(JXText::s_richEdit, ch.toLatin1() ? ch.toLatin1() : 'a');
    }
};

// Each slot builds its own LinksFixture, so the tests share no document. A slot with a matching
// _data function runs once for each row of that table.
class TestPagesLinks : public QObject
{
    Q_OBJECT

private slots:
    // The index document: every page, its topics with text (empty ones too), no relationship.
    void indexDocumentListsPagesAndTopics()
    {
        LinksFixture f;
        JXPage* a = f.doc->pageByIndex(0);
        a->setName(QStringLiteral("A"));
        // The largest unsigned 32-bit value. Treated as a signed 32-bit number it would become -1,
        // which the last check of this test looks for in the whole document.
        a->setId(4294967295u);
        JXMMShape* centre = a->centerTopic(true);
        JXMMShape* plan = f.topic(QStringLiteral("Plan"));
        JXMMShape* blank = f.topic(QString());
        f.view.selectObject(plan, true);
        // Links the selected "Plan" to the blank topic by a relationship, so the page holds an
        // object that must not turn up among the shapes.
        f.view.insertRelationship(true, blank);
        JXPage* b = f.doc->createPage(-1);
        b->setName(QStringLiteral("B"));
        const QJsonObject root = DoubleLinkedUnitil::dLinkedJson(f.doc).object();
        const QJsonArray pages = root.value(QStringLiteral("data")).toArray();
        // The two pages of the fixture plus "B".
        QCOMPARE(pages.size(), 3);
        const QJsonObject first = pages.at(0).toObject();
        // indexID carries the page id as a string, while PageID further down carries the same id
        // as a number.
        QCOMPARE(first.value(QStringLiteral("indexID")).toString(), QStringLiteral("4294967295"));
        QCOMPARE(first.value(QStringLiteral("fileName")).toString(), f.doc->fileName());
        QCOMPARE(first.value(QStringLiteral("fileID")).toString(), QString());
        const QJsonObject page = first.value(QStringLiteral("page")).toObject();
        QCOMPARE(page.value(QStringLiteral("pageName")).toString(), QStringLiteral("A"));
        QCOMPARE(page.value(QStringLiteral("PageID")).toDouble(), 4294967295.0);
        // The parsed number cannot show how it was written, so the serialised text is checked too:
        // the id must appear with all its digits, not in exponent form or as a string.
        QVERIFY(QJsonDocument(root).toJson(QJsonDocument::Compact).contains("\"PageID\":4294967295"));
        QStringList texts;
        QList<qint64> ids;
        for (const QJsonValue& v : page.value(QStringLiteral("shapes")).toArray()) {
            texts << v.toObject().value(QStringLiteral("text")).toString();
            ids << qint64(v.toObject().value(QStringLiteral("ID")).toDouble());
        }
        QCOMPARE(texts.size(), 3);   // the main topic, "Plan" and the blank one: not the relationship
        QVERIFY(texts.contains(QStringLiteral("Plan")));
        QVERIFY(texts.contains(QString()));
        QVERIFY(ids.contains(centre->id()) && ids.contains(plan->id()) && ids.contains(blank->id()));
        // The third entry is the page added last. It has no topics but is listed all the same,
        // with nothing under shapes.
        const QJsonObject last = pages.at(2).toObject().value(QStringLiteral("page")).toObject();
        QCOMPARE(last.value(QStringLiteral("shapes")).toArray().size(), 0);
        QVERIFY(!QJsonDocument(root).toJson().contains("-1"));
    }

    // The cloud object key: the user's root and the cloud path; none when local or signed out.
    void cloudObjectKey()
    {
        // The fixture signs in with "u" as the user's root, so "/Personal/d/Plan.rmfx" becomes
        // "u/Personal/d/Plan.rmfx". remotePathOf goes the other way and must cut only the leading
        // root: the sample path has a folder and a file named "u" that have to survive.
        LinksFixture f;
        QCOMPARE(DoubleLinkedUnitil::getCloudObj(QStringLiteral("/Personal/d/Plan.rmfx")), QStringLiteral("u/Personal/d/Plan.rmfx"));
        QCOMPARE(DoubleLinkedUnitil::getCloudObj(QString()), QString());
        QCOMPARE(DoubleLinkedUnitil::remotePathOf(QStringLiteral("u/Personal/u/u.rmfx")), QStringLiteral("/Personal/u/u.rmfx"));
        signOutForTest();
        // With nobody signed in there is no root to put in front, so even a valid cloud path gives
        // an empty key.
        QCOMPARE(DoubleLinkedUnitil::getCloudObj(QStringLiteral("/Personal/Plan.rmfx")), QString());
    }

    // Both triggers run through the same steps and must behave alike, although one takes a single
    // keystroke and the other two.
    void triggerRecordsAndLettersSearch_data()
    {
        QTest::addColumn<QString>("trigger");
        QTest::newRow("at") << QStringLiteral("@");
        QTest::newRow("brackets") << QStringLiteral("[[");
    }
    void triggerRecordsAndLettersSearch()
    {
        QFETCH(QString, trigger);
        LinksFixture f;
        JXMMShape* t = f.topic(QStringLiteral("go "));
        QVERIFY(f.edit(t));
        // The spies are in place before the trigger is typed, so the request made by the opening
        // pop-up is counted as well.
        QSignalSpy queries(f.links, &DoubleLinkedUnitil::sigQueryKeyword);
        QSignalSpy recent(f.links, &DoubleLinkedUnitil::sigGetRecentFile);
        f.type(trigger);
        // "go " has three characters, so the recorded position is 3, where the trigger itself
        // begins. It is therefore the same for "@" and for "[[".
        QCOMPARE(f.links->keywordPos, 3);
        // The opened pop-up asks for the recent files and waits for them, busy.
        QVERIFY(f.search->isVisible());
        // Its header speaks the interface's language.
        QStringList texts;
        for (const QLabel* label : f.search->findChildren<QLabel*>())
            texts << label->text();
        QVERIFY2(texts.contains(QStringLiteral("Link to:")), qPrintable(texts.join(" | ")));
        // A bare trigger has an empty keyword: it leads to one request for recent files and to no
        // keyword search.
        QVERIFY(queries.isEmpty());
        QCOMPARE(recent.size(), 1);
        QVERIFY(f.search->isBusyShown());
        QCOMPARE(f.search->currentPage(), int(DoubleLinkedDlg::ResultPage));
        f.type(QStringLiteral("x"));
        // The first letter starts a search. The signal carries the user id, the token, the keyword
        // without its trigger, and the result page, which begins at 1.
        QCOMPARE(queries.size(), 1);
        QCOMPARE(queries.at(0).at(0).toString(), QStringLiteral("U"));
        QCOMPARE(queries.at(0).at(1).toString(), QStringLiteral("T"));
        QCOMPARE(queries.at(0).at(2).toString(), QStringLiteral("x"));
        QCOMPARE(queries.at(0).at(3).toUInt(), 1u);
        QVERIFY(f.search->isBusyShown());
        // A keyword of blanks asks nothing; an empty one asks for the recent files.
        QTest::keyClick(JXText::s_richEdit, Qt::Key_Backspace);
        // Removing "x" leaves the bare trigger again, so the recent files are asked for a second
        // time.
        QCOMPARE(recent.size(), 2);
        QTest::keyClick(JXText::s_richEdit, Qt::Key_Space);
        // Both counts stand still after the space: a blank keyword is neither searched for nor
        // treated as empty.
        QCOMPARE(queries.size(), 1);
        QCOMPARE(recent.size(), 2);
        // Signed out nothing goes, and the pop-up shows no busy mark.
        f.search->setQueryResult(false, {}, true);
        // The empty result set just before has ended the earlier wait, so a busy mark seen after
        // the next key could come only from that key.
        signOutForTest();
        f.type(QStringLiteral("y"));
        QCOMPARE(queries.size(), 1);
        QVERIFY(!f.search->isBusyShown());
        // The recent files were asked of the service by the worker.
        const auto recentAsked = [&f] {
            for (const FakeHttpServer::Request& r : f.server.requests())
                if (r.method == "GET" && r.path == "/api/oss/U/obj/openrecord")
                    return true;
            return false;
        };
        // The request is made on another thread, so the test polls for up to ten seconds while
        // events keep running instead of checking once.
        QTRY_VERIFY_WITH_TIMEOUT(recentAsked(), 10000);
    }

    // The whole way through the window's worker thread and a fake service:
    // a search, a chosen row, then a cloud save that stores the link and the index.
    void linkMadeThroughTheService()
    {
        // The replies below are registered before any typing, because the first keystroke after
        // the trigger may already reach the server.
        LinksFixture f;
        JXMMShape* t = f.topic(QStringLiteral("see "));
        f.server.reply("GET", "/api/user/U/reciprocal_link/get_esobj", 200,
                       "{\"status\":\"success\",\"data\":[{\"fileID\":\"88\",\"fileName\":\"Forecast\","
                       "\"page\":{\"PageID\":300000001,\"pageName\":\"P\",\"shapes\":[{\"ID\":5,\"text\":\"Costs\"}]}}]}");
        // This id becomes the link's source file id: the test waits below until fromFileID has
        // turned from unset into 77.
        f.server.reply("GET", "/api/oss/U/obj/info", 200, "{\"status\":\"success\",\"data\":{\"info\":{\"id\":77}}}");
        f.server.reply("POST", "/api/user/U/reciprocal_link/save_link", 200, "{\"status\":\"success\",\"data\":{\"id\":9}}");
        // The offscreen platform activates a shown tool window: the pop-up is up
        // before editing starts, as it stays up while one types on an X server.
        f.search->show();
        QCoreApplication::processEvents();
        // Gives activation back to the main window after the pop-up was shown, so editing starts
        // in the active window.
        QApplication::setActiveWindow(&f.window);
        QTextEdit* ed = f.edit(t);
        QVERIFY(ed);
        f.type(QStringLiteral("@co"));
        // One file in the reply gives two rows: row 0 for the file "Forecast" itself, without a
        // path line, and row 1 for its topic "Costs", whose path line reads "Forecast>P".
        QTRY_COMPARE(f.search->list()->count(), 2);
        QCOMPARE(f.search->currentPage(), int(DoubleLinkedDlg::ResultPage));
        QVERIFY(!f.search->isBusyShown());
        LinkedItem* costs = f.search->list()->row(1);
        QCOMPARE(costs->data().text, QStringLiteral("Costs"));
        QCOMPARE(costs->pathText(), QStringLiteral("Forecast>P"));
        QVERIFY(!f.search->list()->row(0)->hasPathLine());
        QTest::mouseClick(costs, Qt::LeftButton);
        // The chosen text replaces the trigger together with the keyword: "see @co" becomes "see
        // Costs".
        QCOMPARE(ed->toPlainText(), QStringLiteral("see Costs"));
        // The source file's id comes back from the worker.
        QTRY_COMPARE(t->text()->dLinkedNodes.at(0).fromFileID, 77);
        // Drops the requests made by the search and the id lookup, so the checks that follow see
        // only what the cloud save sends.
        f.server.clearRequests();
        DoubleLinkTextTool::getIns()->cloudSaved(f.doc, QString());
        QTRY_VERIFY(f.server.requestCount() >= 3);
        QStringList paths;
        for (const FakeHttpServer::Request& r : f.server.requests()) {
            paths << QString::fromLatin1(r.method + ' ' + r.path);
            // The token has to travel in the Authorization header and must not show up in the
            // request address.
            QCOMPARE(r.header("Authorization"), QByteArray("Bearer T"));
            QVERIFY(!r.target.contains("token"));
        }
        QVERIFY2(paths.contains(QStringLiteral("POST /api/user/U/reciprocal_link/save_link")), qPrintable(paths.join(',')));
        QVERIFY2(paths.contains(QStringLiteral("POST /api/user/U/reciprocal_link/save_esobj")), qPrintable(paths.join(',')));
        // Once sent, the link leaves the page's pending list, so a later save does not send it
        // again.
        QVERIFY(f.doc->page()->tmpDLinkedNodes.isEmpty());
    }

    // A single "[" is no trigger.
    void singleBracketIsNoTrigger()
    {
        // keywordPos was set to -1 by the fixture and must still be -1, which shows that no
        // keyword was begun.
        LinksFixture f;
        QVERIFY(f.edit(f.topic(QStringLiteral("a"))));
        f.type(QStringLiteral("["));
        QCOMPARE(f.links->keywordPos, -1);
        QVERIFY(!f.search->isVisible());
    }

    // 45 kept results: 20, 20 more, then the last 5 and server page 2; the
    // edited topic and files without a common letter are left out.
    void resultsArePagedAndFiltered()
    {
        LinksFixture f;
        JXMMShape* t = f.topic(QStringLiteral("x"));
        QVERIFY(f.edit(t));
        f.type(QStringLiteral("@k"));
        // Created after "@k" was typed, so the search made by typing is not counted and the spy
        // sees only requests caused by paging.
        QSignalSpy queries(f.links, &DoubleLinkedUnitil::sigQueryKeyword);
        QVector<DLinkedData> rows;
        // Has the edited topic's own id, page and file (77), so it stands for the topic itself and
        // must be dropped: a topic is not offered as its own target.
        rows << topicRow(t->id(), QStringLiteral("self"), 77, f.doc->page()->id());
        // Type 0 rows are file rows. For the keyword "k", "zzz" shares no letter and goes, while
        // "kiwi" stays. The topic rows added next contain no "k" either and are kept, so this
        // filter does not apply to them.
        DLinkedData far;
        far.type = 0;
        far.text = QStringLiteral("zzz");
        DLinkedData near = far;
        near.text = QStringLiteral("kiwi");
        rows << far << near;
        // 44 topic rows and "kiwi" make the 45 kept results.
        for (int i = 0; i < 44; ++i)
            rows << topicRow(i + 1, QStringLiteral("row %1").arg(i));
        f.links->setQueryResultToUI(rows, false);
        QCOMPARE(f.links->queryResults().size(), 45);
        QCOMPARE(f.search->list()->count(), 20);
        QCOMPARE(f.search->list()->row(0)->data().text, QStringLiteral("kiwi"));
        QCOMPARE(f.search->list()->row(0)->data().keyword, QStringLiteral("k"));
        QCOMPARE(f.search->currentPage(), int(DoubleLinkedDlg::ResultPage));
        // Rows 21 to 40 come from the results already held, so no request goes to the service.
        f.links->appendQuery();
        QCOMPARE(f.search->list()->count(), 40);
        QVERIFY(queries.isEmpty());
        // Shows the remaining five rows. The held results are now used up, so this step also asks
        // the service for page 2.
        f.links->appendQuery();
        QCOMPARE(f.search->list()->count(), 45);
        QCOMPARE(queries.size(), 1);
        QCOMPARE(queries.at(0).at(3).toUInt(), 2u);
        // A new first page replaces what an older keyword found.
        f.links->setQueryResultToUI({topicRow(900, QStringLiteral("fresh"))}, false);
        // The 45 earlier results are gone instead of being added to; otherwise rows for an old
        // keyword would stay in the list.
        QCOMPARE(f.links->queryResults().size(), 1);
        QCOMPARE(f.search->list()->count(), 1);
    }

    // The method column is the value recorded with the creation event, which names the trigger
    // that was used.
    void choosingARowWritesTheLink_data()
    {
        QTest::addColumn<QString>("trigger");
        QTest::addColumn<QString>("method");
        QTest::newRow("at") << QStringLiteral("@") << QStringLiteral("@_insert");
        QTest::newRow("brackets") << QStringLiteral("[[") << QStringLiteral("[[_insert");
    }
    void choosingARowWritesTheLink()
    {
        QFETCH(QString, trigger);
        QFETCH(QString, method);
        LinksFixture f;
        config().dLinkJumpGuideShown = false;
        JXMMShape* t = f.topic(QStringLiteral("see "));
        QTextEdit* ed = f.edit(t);
        QVERIFY(ed);
        // Taken before the link exists, to compare later with the colour of text typed after it.
        const QColor before = ed->textCursor().charFormat().foreground().color();
        f.type(trigger + QStringLiteral("kw"));
        const int events = eventsNamed(QStringLiteral("S_Create_Bi_Directional_Link"), QStringLiteral("S_Create_Methods"), method);
        DLinkedData row = topicRow(42, QStringLiteral("Budget"), 500, 300000004);
        // Typing goes on in the old format after the link.
        config().dLinkJumpGuideShown = true;
        // The pop-up's own signal is emitted in place of a click on a row, so the test also covers
        // the connection from the pop-up to the controller.
        emit f.search->sigDoubleLinkData(row);
        QVERIFY(!f.search->isVisible());
        QCOMPARE(ed->toPlainText(), QStringLiteral("see Budget"));
        QTextCursor c(ed->document());
        // A cursor reports the format of the character before it. "Budget" takes positions 4 to
        // 10, so position 6 lies inside the link.
        c.setPosition(6);
        QCOMPARE(c.charFormat().foreground().color(), QColor(0x00, 0x75, 0xFF));
        f.type(QStringLiteral("z"));
        // characterCount() includes the final paragraph separator, so one less is the end of the
        // text. "see Budgetz" has 11 characters, the count is 12, and the cursor at 11 reads the
        // format of "z".
        c.setPosition(ed->document()->characterCount() - 1);
        QCOMPARE(c.charFormat().foreground().color(), before);
        QCOMPARE(eventsNamed(QStringLiteral("S_Create_Bi_Directional_Link"), QStringLiteral("S_Create_Methods"), method),
                 events + 1);

        QCOMPARE(t->text()->dLinkedNodes.size(), 1);
        const DLinkedNodeInfo node = t->text()->dLinkedNodes.at(0);
        QCOMPARE(node.linkClass, 1);
        // The source end of the link is the edited topic and its page; the target end is copied
        // from the chosen row.
        QCOMPARE(node.fromID, qint64(t->id()));
        QCOMPARE(node.fromPageID, qint64(f.doc->page()->id()));
        // The source file's id is not known yet when the link is made. Until it arrives the link
        // has 0 here and waits in the page's pending list.
        QCOMPARE(node.fromFileID, 0);
        QCOMPARE(node.toID, 42);
        QCOMPARE(node.toPageID, 300000004);
        QCOMPARE(node.toFileID, 500);
        // The end is exclusive: "see " has 4 characters and "Budget" has 6, so the link runs from
        // 4 to 10.
        QCOMPARE(node.startPos, 4);
        QCOMPARE(node.endPos, 10);
        QCOMPARE(node.userID, QStringLiteral("U"));
        QCOMPARE(node.token, QStringLiteral("T"));
        QCOMPARE(f.doc->page()->tmpDLinkedNodes.size(), 1);

        // The file id arrives: the pending link takes it and goes out at the next save.
        f.links->updateFileIDForCreate(77);
        // The link is held twice, in the pending list and in the topic's text, and both copies
        // must receive the id. If only one did, the saved link and the one in the document would
        // disagree.
        QCOMPARE(f.doc->page()->tmpDLinkedNodes.at(0).second.fromFileID, 77);
        QCOMPARE(t->text()->dLinkedNodes.at(0).fromFileID, 77);
        QSignalSpy created(f.links, &DoubleLinkedUnitil::sigCreateNewDLinkNode);
        // Now that the source file id is set, the link is sent and removed from the pending list.
        f.links->saveTmpNodes(f.doc);
        QCOMPARE(created.size(), 1);
        QCOMPARE(created.at(0).at(3).value<DLinkedNodeInfo>().fromFileID, 77);
        QVERIFY(f.doc->page()->tmpDLinkedNodes.isEmpty());
    }

    // The first link ends editing and shows the guide once.
    void firstLinkShowsTheJumpGuide()
    {
        LinksFixture f;
        // Undoes the fixture's setting, so that this link counts as the user's first.
        config().dLinkJumpGuideShown = false;
        JXMMShape* t = f.topic(QStringLiteral("a"));
        QVERIFY(f.edit(t));
        f.type(QStringLiteral("@b"));
        f.links->selectDoubleLinked(topicRow(5, QStringLiteral("B")));
        QVERIFY(!f.view.isEditting());
        QVERIFY(config().dLinkJumpGuideShown);
        // Guide 1 is the one about following a link; guide 0, used in guideBubbleLooks, is the one
        // about creating links.
        TipWidget* guide = f.commands->guide(1);
        QVERIFY(guide && guide->isVisible());
        QCOMPARE(guide->content(), QStringLiteral("Click the blue text to follow the linked content"));
        QCOMPARE(guide->style(), 10);
    }

    // A cloud save hands the pending links and the search index to the service.
    void cloudSaveSendsLinksAndIndex()
    {
        LinksFixture f;
        // Two pending links that differ in one point: this one knows its source file and can go
        // out, while the other still has no source file id and has to wait.
        DLinkedNodeInfo ready;
        ready.fromFileID = 77;
        ready.toID = 3;
        DLinkedNodeInfo waiting;
        waiting.toID = 4;
        // The first half of each pair is the text that holds the link. It is null here, so only
        // the node data takes part.
        f.doc->page()->tmpDLinkedNodes << qMakePair(static_cast<JXText*>(nullptr), ready)
                                       << qMakePair(static_cast<JXText*>(nullptr), waiting);
        QSignalSpy created(f.links, &DoubleLinkedUnitil::sigCreateNewDLinkNode);
        QSignalSpy index(f.links, &DoubleLinkedUnitil::sigSendDLinkedJson);
        QSignalSpy lookups(f.links, &DoubleLinkedUnitil::sigGetTargetFileID);
        DoubleLinkTextTool::getIns()->cloudSaved(f.doc, QString());
        QCOMPARE(created.size(), 1);
        QCOMPARE(created.at(0).at(3).value<DLinkedNodeInfo>().toID, 3);
        // The node was queued without a token, so the token must be filled in from the signed-in
        // user at the moment of sending.
        QCOMPARE(created.at(0).at(3).value<DLinkedNodeInfo>().token, QStringLiteral("T"));
        // The link still without its source file waits, and its file id is asked for.
        QCOMPARE(f.doc->page()->tmpDLinkedNodes.size(), 1);
        QCOMPARE(f.doc->page()->tmpDLinkedNodes.at(0).second.toID, 4);
        QCOMPARE(lookups.size(), 1);
        QCOMPARE(index.size(), 1);
        QCOMPARE(index.at(0).at(1).toString(), QStringLiteral("u/Personal/Plan.rmfx"));
        // The index covers the whole document, one entry for each of its two pages, and is sent
        // once per save under the document's cloud key.
        QCOMPARE(index.at(0).at(0).toJsonDocument().object().value(QStringLiteral("data")).toArray().size(), 2);
        f.doc->page()->tmpDLinkedNodes.clear();
    }

    // The fill depends on the skin, while the white text and the sizes are the same for both rows.
    void guideBubbleLooks_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QColor>("fill");
        QTest::newRow("light") << false << QColor(0x33, 0x33, 0x33);
        QTest::newRow("dark") << true << QColor(0x00, 0xbe, 0x84);
    }
    // The create guide: the link balloon (kind 10), its text in white on the skin's fill; hidden on request.
    void guideBubbleLooks()
    {
        QFETCH(bool, dark);
        QFETCH(QColor, fill);
        LinksFixture f;
        // The skin flag is static and shared with the other tests, so its value is kept and put
        // back at the end.
        const bool before = Qtitan::OfficeStyle::s_isOffice2013Dark;
        Qtitan::OfficeStyle::s_isOffice2013Dark = dark;
        f.commands->showGuideDLinkedCreate();
        QPointer<TipWidget> guide = f.commands->guide(0);
        QVERIFY(guide && guide->isVisible());
        QCOMPARE(guide->style(), 10);
        QVERIFY(guide->content().startsWith(QStringLiteral("Bi-directional link is available now.")));
        auto* label = guide->findChild<QLabel*>();
        QVERIFY(label && !label->wordWrap());
        // Sizes follow the screen scale and are cut to whole pixels. At a scale of 1.5, the left
        // margin of 25 becomes 37 and the right margin of 31 becomes 46.
        QVERIFY(label->minimumWidth() >= int(175 * UnitUtil::dpiScale()));
        QCOMPARE(label->styleSheet(), QStringLiteral("QLabel{color: #ffffff;}"));
        const QMargins m = guide->layout()->contentsMargins();
        QCOMPARE(m.left(), int(25 * UnitUtil::dpiScale()));
        QCOMPARE(m.right(), int(31 * UnitUtil::dpiScale()));
        const QImage picture = guide->grab().toImage();
        // Five pixels left of the label is still inside the bubble's left margin, so the sample
        // shows the fill and not a letter.
        const QPoint inside(label->geometry().left() - 5, label->geometry().center().y());
        // The grabbed image is measured in device pixels, so the point has to be multiplied by the
        // pixel ratio; at a ratio of 2, (20, 30) becomes (40, 60).
        QCOMPARE(picture.pixelColor(inside * picture.devicePixelRatio()).rgb(), fill.rgb());
        Qtitan::OfficeStyle::s_isOffice2013Dark = before;
        f.commands->hideGuideDLinkedCreate();
        QVERIFY(!guide->isVisible());
        // Hiding takes effect at once, deletion only later through the event loop. The QPointer
        // turns null when the widget is gone, and that is what the wait looks for.
        QTRY_VERIFY(!guide);
    }

    // Signed out, nothing is sent and the pending links stay.
    void signedOutSaveKeepsPendingLinks()
    {
        LinksFixture f;
        DLinkedNodeInfo node;
        // With its source file known the link could be sent, so the missing sign-in is the only
        // thing that holds it back.
        node.fromFileID = 77;
        f.doc->page()->tmpDLinkedNodes.append({nullptr, node});
        signOutForTest();
        QSignalSpy created(f.links, &DoubleLinkedUnitil::sigCreateNewDLinkNode);
        f.links->saveTmpNodes(f.doc);
        QVERIFY(created.isEmpty());
        QCOMPARE(f.doc->page()->tmpDLinkedNodes.size(), 1);
        f.doc->page()->tmpDLinkedNodes.clear();
    }

    // Typing before a saved link moves it; a backspace into it removes it whole.
    void savedLinkFollowsEdits()
    {
        LinksFixture f;
        JXMMShape* t = f.topic(QStringLiteral("ab Link"));
        DLinkedNodeInfo node;
        // The link already has an id, so edits are reported to the service as changes and
        // deletions. It covers "Link" in "ab Link", positions 3 to 7.
        node.id = 9;
        node.startPos = 3;
        node.endPos = 7;
        t->text()->dLinkedNodes << node;
        QTextEdit* ed = f.edit(t);
        QVERIFY(ed);
        QSignalSpy changed(f.links, &DoubleLinkedUnitil::sigModifyDLinkedNode);
        QSignalSpy deleted(f.links, &DoubleLinkedUnitil::sigDeleteDLinkNode);
        QTextCursor c = ed->textCursor();
        // The caret goes between "a" and "b". Typing "xy" there moves the link by two, from 3 to 7
        // to 5 to 9.
        c.setPosition(1);
        ed->setTextCursor(c);
        f.type(QStringLiteral("xy"));
        QCOMPARE(t->text()->dLinkedNodes.at(0).startPos, 5);
        QCOMPARE(t->text()->dLinkedNodes.at(0).endPos, 9);
        // One change is sent per keystroke, not one for the whole word, and each carries the
        // link's id as text.
        QCOMPARE(changed.size(), 2);
        QCOMPARE(changed.last().at(2).toString(), QStringLiteral("9"));
        c = ed->textCursor();
        c.movePosition(QTextCursor::End);
        ed->setTextCursor(c);
        // The caret stands at the link's end, so the backspace would take only the "k". A link is
        // not left with part of its text: all of "Link" goes, "axyb " remains, and the service is
        // told to delete link 9.
        QTest::keyClick(ed, Qt::Key_Backspace);
        QCOMPARE(ed->toPlainText(), QStringLiteral("axyb "));
        QVERIFY(t->text()->dLinkedNodes.isEmpty());
        QCOMPARE(deleted.size(), 1);
        QCOMPARE(deleted.at(0).at(2).toString(), QStringLiteral("9"));
    }

    // A deletion that ends at a link's start, or lies after its end, leaves it.
    void deletionBesideALinkKeepsIt()
    {
        LinksFixture f;
        JXMMShape* t = f.topic(QStringLiteral("abLinkcd"));
        DLinkedNodeInfo node;
        node.id = 4;
        // The link covers "Link" in "abLinkcd", positions 2 to 6.
        node.startPos = 2;
        node.endPos = 6;
        t->text()->dLinkedNodes << node;
        QTextEdit* ed = f.edit(t);
        QSignalSpy deleted(f.links, &DoubleLinkedUnitil::sigDeleteDLinkNode);
        QTest::keyClick(ed, Qt::Key_Backspace);   // the "d" after it
        QTextCursor c = ed->textCursor();
        // With the caret at 2, the backspace removes the range from 1 to 2, which touches the
        // link's start without entering it. The link moves back by one and now starts at 1.
        c.setPosition(2);
        ed->setTextCursor(c);
        QTest::keyClick(ed, Qt::Key_Backspace);   // the "b" before it
        QCOMPARE(ed->toPlainText(), QStringLiteral("aLinkc"));
        QCOMPARE(t->text()->dLinkedNodes.size(), 1);
        QCOMPARE(t->text()->dLinkedNodes.at(0).startPos, 1);
        QVERIFY(deleted.isEmpty());
    }

    // The page's links from the service: a repeated link is kept once and deleted there.
    void pageMergeDropsRepeatedLinks()
    {
        LinksFixture f;
        JXPage* page = f.doc->page();
        JXMMShape* source = f.topic(QStringLiteral("Source text"));
        JXMMShape* target = f.topic(QStringLiteral("Target"));
        // A saved link on "Source", positions 0 to 6 of "Source text", pointing to a topic on the
        // same page.
        DLinkedNodeInfo n;
        n.id = 1;
        n.fromID = source->id();
        n.fromPageID = page->id();
        n.fromFileID = 77;
        n.toID = target->id();
        n.toPageID = page->id();
        n.toFileID = 77;
        n.startPos = 0;
        n.endPos = 6;
        // Equal to the first link except for its id, which makes it the repeat. The first in the
        // list is kept, and id 2 is the one deleted at the service.
        DLinkedNodeInfo again = n;
        again.id = 2;
        // Has the same source topic but a target on another page, and covers "text" at 7 to 11. It
        // therefore counts as a link of its own and is kept.
        DLinkedNodeInfo otherPage = n;
        otherPage.id = 3;
        otherPage.toPageID = 300000099;
        otherPage.startPos = 7;
        otherPage.endPos = 11;
        QSignalSpy deleted(f.links, &DoubleLinkedUnitil::sigDeleteDLinkNode);
        QSignalSpy texts(f.links, &DoubleLinkedUnitil::sigGetDLinkedShapeInfo);
        // An answer for another page changes nothing.
        const QString key = DoubleLinkedUnitil::getCloudObj(f.doc->remotePath);
        // The first call names a wrong page id, the second the right page under another document's
        // cloud key. Both must match before an answer is merged, as it may arrive after the user
        // has moved on.
        f.links->handlePageDLinkedNodes(77, {n, again}, QStringLiteral("1"), key);
        f.links->handlePageDLinkedNodes(77, {n, again}, QString::number(page->id()), QStringLiteral("u/Personal/Other.rmfx"));
        QVERIFY(source->text()->dLinkedNodes.isEmpty());
        QVERIFY(deleted.isEmpty());
        f.links->handlePageDLinkedNodes(77, {n, again, otherPage}, QString::number(page->id()), key);
        QCOMPARE(deleted.size(), 1);
        QCOMPARE(deleted.at(0).at(2).toString(), QStringLiteral("2"));
        QCOMPARE(source->text()->dLinkedNodes.size(), 2);
        QCOMPARE(target->beDLinkedNodes().size(), 1);
        QCOMPARE(page->centerTopic(false)->beDLinkedNodes().size(), 1);
        QVERIFY(f.links->linkedTopicIDs().contains(int(source->id())));
        // The merge asks once for the current texts of the link targets. Each is named as
        // file#page#topic, and the last argument is false, whereas the linked-by button passes
        // true for the same signal.
        QCOMPARE(texts.size(), 1);
        QCOMPARE(texts.at(0).at(3).toBool(), false);
        QVERIFY(texts.at(0).at(2).toStringList().contains(QStringLiteral("77#%1#%2").arg(page->id()).arg(target->id())));
        QFile log(RuningLog::logFilePath());
        QVERIFY(log.open(QIODevice::ReadOnly));
        // The searched words are spelled just as the program logs them; correcting the spelling
        // here alone would make the check fail.
        QVERIFY(log.readAll().contains("Delate repeat dlinked"));

        // The target's text changed: the link text follows, and so does the later link.
        DLinkedData now;
        now.fileID = 77;
        now.pageID = page->id();
        now.shapeID = target->id();
        now.text = QStringLiteral("Goal");
        QSignalSpy changed(f.links, &DoubleLinkedUnitil::sigModifyDLinkedNode);
        // "Source" has 6 characters and "Goal" has 4, so the first link now ends at 4 and the
        // second moves back by two, from 7 to 5. Both saved links have changed, hence two signals.
        f.links->updateShapeDLinkedText({now});
        QCOMPARE(source->text()->plainText(), QStringLiteral("Goal text"));
        QCOMPARE(source->text()->dLinkedNodes.at(0).endPos, 4);
        QCOMPARE(source->text()->dLinkedNodes.at(1).startPos, 5);
        QCOMPARE(changed.size(), 2);
    }

    void gotoTargetSwitchesPage()
    {
        LinksFixture f;
        JXPage* second = f.doc->pageByIndex(1);
        // The target is given below as page "5", and this page with the id 300000005 must be found
        // for it: the short number counts from 300000000.
        second->setId(300000005u);
        JXMMShape* topic = second->centerTopic(true);
        // The jump must add one undo step, so that a single undo brings the user back to the page
        // the link was followed from.
        const int undo = f.undoCount();
        f.links->gotoTarget(QStringLiteral("5"), QString::number(topic->id()));
        QCOMPARE(f.view.page(), second);
        QCOMPARE(f.view.selection(), static_cast<JXOpeObject*>(topic));
        QCOMPARE(f.undoCount(), undo + 1);
        f.doc->actionManager()->undo();
        QCOMPARE(f.view.page(), f.doc->pageByIndex(0));
    }

    // The type chooses the title: 3 for opening, 4 for inserting, 9 for the general one. The code
    // chooses the sentence and is shown without its minus sign, so -2000 reads 2000. Code 0 is a
    // timeout and shows no number; a code that is not handled, such as 500, is shown as 4000.
    void errorsBecomeMessages_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("seen");
        QTest::newRow("open, refused") << 3 << -2000
            << QStringLiteral("Open Bi-Directional Link|Open failed. Please try again later. Error code:2000");
        QTest::newRow("insert, not JSON") << 4 << -1000
            << QStringLiteral("Insert Bi-Directional Link|Open failed. Please try again later. Error code:1000");
        QTest::newRow("lookup") << 9 << -3000
            << QStringLiteral("Bi-directional Link|Open failed. Please restart Ramiflow and try again. Code:3000");
        QTest::newRow("no answer") << 9 << 0
            << QStringLiteral("Bi-directional Link|Open failed. The connection has timed out, please try again later.");
        QTest::newRow("other") << 9 << 500
            << QStringLiteral("Bi-directional Link|Operation failed. Please try again later. Error code:4000");
    }
    void errorsBecomeMessages()
    {
        QFETCH(int, type);
        QFETCH(int, code);
        QFETCH(QString, seen);
        LinksFixture f;
        // The answer is prepared before the call, because a message box that waits for the user
        // would otherwise keep the test from going on.
        ModalResponder responder;
        responder.answer(QMessageBox::Ok);
        f.links->networkErr(type, code);
        QVERIFY(responder.waitDone());
        QCOMPARE(responder.seen(), QStringList{seen});
    }

    void failedDownloadSaysSo()
    {
        LinksFixture f;
        ModalResponder responder;
        responder.answer(QMessageBox::Ok);
        // On a failed status there is neither a local file nor an ETag, so the message must come
        // from the status alone.
        f.links->downloadFinished(404, QString(), QString(), QStringLiteral("9#1#2"), QStringLiteral("u/Personal/x.rmfx"));
        QVERIFY(responder.waitDone());
        QCOMPARE(responder.seen(),
                 QStringList{QStringLiteral("Ramiflow|Open failed. The linked file might have been deleted and the bi-directional link is invalid.")});
    }

    // A downloaded target opens with its cloud path and goes on the service's recent-open list.
    void downloadedTargetOpensAndIsRecorded()
    {
        LinksFixture f;
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("x.rmfx"));
        // Saves a real document to the temporary folder, since the download handler opens the file
        // it is given.
        QVERIFY(f.doc->saveTo(file, false, false));
        f.server.reply("GET", "/api/oss/U/obj/info", 200, R"({"status":"success","data":{"info":{"id":51}}})");
        f.links->downloadFinished(200, file, QStringLiteral("\"e9\""), QStringLiteral("9#0#0"),
                                  QStringLiteral("u/Personal/x.rmfx"));
        // The view shows the newly opened document, while f.doc still points to the original one,
        // so the two can be compared. The cloud path comes from the object key without its root,
        // and the ETag keeps its quotation marks.
        JXDocument* opened = f.view.m_document;
        QVERIFY(opened && opened != f.doc);
        QCOMPARE(opened->remotePath, QStringLiteral("/Personal/x.rmfx"));
        QCOMPARE(opened->eTag(), QStringLiteral("\"e9\""));
        // Looks for the request that records the opening and checks the id in its body. The 51
        // comes from the scripted info reply, not from the 9 in the link address.
        auto recorded = [&f] {
            for (const auto& r : f.server.requests())
                if (r.method == "POST" && r.path.endsWith("/U/obj/openrecord"))
                    return r.body == "obj_id=51";
            return false;
        };
        QTRY_VERIFY(recorded());
    }

    // The action column does double duty: "click" and "page" name a step, while "Yes" and "No" are
    // the button pressed in the deletion question.
    void canvasHidesSearchPopup_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("staysUp");
        QTest::newRow("click on the canvas") << "click" << false;
        QTest::newRow("another page shown") << "page" << false;
        QTest::newRow("linked topic deleted") << "Yes" << false;
        QTest::newRow("deletion refused") << "No" << true;
    }
    // The search pop-up goes when the canvas is clicked, shows another page
    // or deletes a linked topic; a refused deletion leaves it up.
    void canvasHidesSearchPopup()
    {
        QFETCH(QString, action);
        QFETCH(bool, staysUp);
        LinksFixture f;
        JXMMShape* t = f.topic(QStringLiteral("linked"));
        // One incoming link is enough to make the topic a linked one, so that deleting it asks for
        // confirmation first.
        t->beDLinkedNodesRef().append(DLinkedNodeInfo());
        // The id is kept because the topic may no longer exist after the deletion; t must not be
        // used from then on.
        const uint id = t->id();
        f.search->show();
        QVERIFY(f.search->isVisible());
        ModalResponder responder;
        if (action == QLatin1String("click")) {
            QTest::mouseClick(f.view.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        } else if (action == QLatin1String("page")) {
            f.view.setActivePage(f.doc->pageByIndex(1), true, true);
        } else {
            responder.answer(action);
            f.view.deleteShape();
            QVERIFY(responder.waitDone());
            // The popup's state and the topic's fate go together: after "No" both stay, after
            // "Yes" both are gone.
            QCOMPARE(f.view.page()->getMMShapeByID(id) == nullptr, !staysUp);
        }
        QCOMPARE(f.search->isVisible(), staysUp);
    }

    // An answer of 0 means that no question is expected, so the test prepares no reply and does
    // not wait for one.
    void pageDeletionLeavesTheIndex_data()
    {
        QTest::addColumn<bool>("withLinks");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("result");
        QTest::addColumn<int>("sent");
        QTest::newRow("links, no") << true << int(QMessageBox::No) << false << 0;
        QTest::newRow("links, yes") << true << int(QMessageBox::Yes) << true << 1;
        QTest::newRow("no links") << false << 0 << true << 1;
    }
    void pageDeletionLeavesTheIndex()
    {
        QFETCH(bool, withLinks);
        QFETCH(int, answer);
        QFETCH(bool, result);
        QFETCH(int, sent);
        LinksFixture f;
        JXPage* page = f.doc->pageByIndex(1);
        // A link record on the page is what brings up the question. Without it the deletion is
        // allowed at once.
        if (withLinks)
            page->dLinkedShapeNodes.append({page->centerTopic(true)->id(), DLinkedNodeInfo()});
        ModalResponder responder;
        if (answer)
            responder.answer(answer == int(QMessageBox::Yes) ? "Yes" : "No");
        QSignalSpy removed(f.links, &DoubleLinkedUnitil::sigDeleteEsPageInfo);
        // The result tells whether the page may be deleted. The request to drop the page from the
        // search index goes out exactly when it is true, so a refusal must leave the index as it
        // was.
        QCOMPARE(DoubleLinkedUnitil::confirmPageDelete(page, DoubleLinkedUnitil::getCloudObj(f.doc->remotePath)), result);
        QCOMPARE(removed.size(), sent);
        if (sent) {
            QCOMPARE(removed.at(0).at(2).toString(), QStringLiteral("u/Personal/Plan.rmfx"));
            QCOMPARE(removed.at(0).at(3).toString(), QString::number(page->id()));
        }
        if (answer)
            QVERIFY(responder.waitDone());
    }

    void searchPopupPages_data()
    {
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<bool>("cloud");
        QTest::addColumn<bool>("networkError");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("text");
        // The first two rows deliver three results and still expect a message page: a missing
        // sign-in or cloud path takes precedence over whatever was found.
        QTest::newRow("signed out") << false << true << false << 3 << int(DoubleLinkedDlg::SignInPage)
                                    << QStringLiteral("sign in");
        QTest::newRow("never uploaded") << true << false << false << 3 << int(DoubleLinkedDlg::CloudOnlyPage)
                                        << QStringLiteral("only available for cloud documents");
        QTest::newRow("network error") << true << true << true << 0 << int(DoubleLinkedDlg::NetworkErrorPage)
                                       << QStringLiteral("Load failed. The connection has timed out.");
        QTest::newRow("nothing found") << true << true << false << 0 << int(DoubleLinkedDlg::NoResultPage)
                                       << QStringLiteral("No results found");
        QTest::newRow("results") << true << true << false << 2 << int(DoubleLinkedDlg::ResultPage) << QString();
    }
    void searchPopupPages()
    {
        QFETCH(bool, signedIn);
        QFETCH(bool, cloud);
        QFETCH(bool, networkError);
        QFETCH(int, rows);
        QFETCH(int, page);
        QFETCH(QString, text);
        LinksFixture f(signedIn, cloud);
        QVector<DLinkedData> batch;
        for (int i = 0; i < rows; ++i)
            batch << topicRow(i + 1, QStringLiteral("r"));
        f.search->show();
        f.search->setQueryResult(networkError, batch, true);
        QCOMPARE(f.search->currentPage(), page);
        if (!text.isEmpty())
            QVERIFY(f.search->messageLabel(page)->text().contains(text));
        // The retry link is checked here, and the row ends with it because activating the link has
        // already started a new wait.
        if (page == DoubleLinkedDlg::NetworkErrorPage) {
            QVERIFY(f.search->retryLabel()->isVisibleTo(f.search));
            QVERIFY(f.search->retryLabel()->text().contains(QStringLiteral("Try Again")));
            QSignalSpy retry(f.search, &DoubleLinkedDlg::sigRetryNetwork);
            f.search->activateLink(page);
            QCOMPARE(retry.size(), 1);
            QVERIFY(f.search->isBusyShown());
            return;
        }
        // A new request waits on the (empty) list instead of repeating "No results found".
        f.search->slotInputChar();
        // Only the "nothing found" page gives way to the list when a key is typed. The sign-in and
        // cloud-only pages stay, as typing does not change their cause.
        QCOMPARE(f.search->currentPage(), page == DoubleLinkedDlg::NoResultPage ? int(DoubleLinkedDlg::ResultPage) : page);
        f.search->setQueryResult(false, batch, true);
        QCOMPARE(f.search->currentPage(), page);
    }

    // "save" opens the File menu on Save As.
    void cloudOnlySaveOpensSaveAs()
    {
        // Signed in but without a cloud path, the one combination that leads to the cloud-only
        // page.
        LinksFixture f(true, false);
        f.search->show();
        f.search->setQueryResult(false, {}, true);
        QCOMPARE(f.search->currentPage(), int(DoubleLinkedDlg::CloudOnlyPage));
        f.search->activateLink(DoubleLinkedDlg::CloudOnlyPage);
        QTRY_VERIFY(f.frame.backstageView() && f.frame.backstageView()->isVisible());
        // Left open: closing the File menu would start the first-run timers of the window.
    }

    // A notch of -120 turns the wheel towards the user and asks for more rows, but a second notch
    // 300 ms later is ignored while one 600 ms later counts. This keeps one long turn of the wheel
    // from asking for many pages.
    void wheelAsksForMoreRows_data()
    {
        QTest::addColumn<int>("delta");
        QTest::addColumn<int>("gapMs");
        QTest::addColumn<int>("asks");
        QTest::newRow("towards, 300 ms apart") << -120 << 300 << 1;
        QTest::newRow("towards, 600 ms apart") << -120 << 600 << 2;
        QTest::newRow("away") << 120 << 600 << 0;
    }
    void wheelAsksForMoreRows()
    {
        QFETCH(int, delta);
        QFETCH(int, gapMs);
        QFETCH(int, asks);
        LinksFixture f;
        const auto clock = DoubleLinkedDlg::s_clock;
        DoubleLinkedDlg::s_clock = &fakeNow;
        s_now = 1000000;
        QSignalSpy more(f.search, &DoubleLinkedDlg::sigAppendQuery);
        for (int i = 0; i < 2; ++i) {
            QWheelEvent wheel(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                              Qt::NoScrollPhase, false);
            // sendEvent() returns after the event has been handled, so the clock moves on only
            // between two notches.
            QApplication::sendEvent(f.search, &wheel);
            s_now += gapMs;
        }
        // Put back before the comparison, because a failing QCOMPARE leaves the function at once
        // and the pop-up would keep the fake clock for later tests.
        DoubleLinkedDlg::s_clock = clock;
        QCOMPARE(more.size(), asks);
    }

    // Groups (f,p1) x3 and (f,p2) x2: header, 3 rows, separator, header, 2 rows.
    void linkedByPopupGroups()
    {
        LinksFixture f;
        JXMMShape* t = f.topic(QStringLiteral("Here"));
        QVector<DLinkedData> records;
        for (int i = 0; i < 5; ++i) {
            DLinkedData d = topicRow(i + 1, QStringLiteral("t%1").arg(i));
            d.type = -1;
            d.fileName = QStringLiteral("f");
            d.pageName = i < 3 ? QStringLiteral("p1") : QStringLiteral("p2");
            records << d;
        }
        // Now a "p2" record comes first and a "p1" record last. The popup must still put all of
        // "p1" together and in front.
        std::swap(records[0], records[4]);   // arrival order does not decide the groups
        DoubleLinkedQueryDlg* popup = f.commands->linkedByPopup(true);
        f.links->showQueryLinkedInfo(records);
        QVERIFY(popup->isVisible());
        QCOMPARE(popup->title(), QStringLiteral("This topic is linked by 5 topic(s)."));
        QList<int> kinds;
        for (LinkedWgtItem* row : popup->tree()->rows())
            kinds << row->kind();
        // Kind 0 is a group header, 1 a topic row and 2 the separator between groups.
        QCOMPARE(kinds, (QList<int>{0, 1, 1, 1, 2, 0, 1, 1}));
        const QList<LinkedWgtItem*> rows = popup->tree()->rows();
        QCOMPARE(rows.at(0)->headerText(), QStringLiteral("f>p1"));
        // Each row carries the text of the linked topic, "Here", as its keyword.
        QCOMPARE(rows.at(1)->data().keyword, t->text()->plainText());
        QSignalSpy chosen(popup, &DoubleLinkedQueryDlg::sigDoubleLinkData);
        // Row 0 and row 5 are headers and row 4 is the separator. Clicking them must not choose
        // anything.
        for (int i : {0, 4, 5})
            QTest::mouseClick(rows.at(i), Qt::LeftButton);
        QVERIFY(chosen.isEmpty());
        QSignalSpy opened(f.links, &DoubleLinkedUnitil::sigOpenTargetFile);
        // The service does not know the file: the follow ends in a message.
        f.server.reply("GET", "/api/oss/U/obj/500", 404, "{}");
        ModalResponder responder;
        responder.answer(QMessageBox::Ok);
        // Row 6 is the first row of the "p2" group. After the swap that is the record with topic
        // id 5, which explains the address ending in "#5" below.
        QTest::mouseClick(rows.at(6), Qt::LeftButton);
        QVERIFY(responder.waitDone());
        QCOMPARE(responder.seen(), QStringList{QStringLiteral("Open Bi-Directional Link|Operation failed. Please try again later. Error code:4000")});
        QCOMPARE(chosen.size(), 1);
        QCOMPARE(opened.size(), 1);
        QCOMPARE(opened.at(0).at(3).toString(), QStringLiteral("500#300000009#5"));
        QVERIFY(!popup->isVisible());
        // An empty list must not bring the popup up again after it was closed.
        f.links->showQueryLinkedInfo({});
        QVERIFY(!popup->isVisible());
    }

    // Signed in, the linked-by button asks the service for the linking topics' texts.
    void linkedByButtonAsksTheService()
    {
        LinksFixture f;
        JXMMShape* t = f.topic(QStringLiteral("Here"));
        DLinkedNodeInfo a;
        a.fromFileID = 8;
        a.fromPageID = 300000002;
        a.fromID = 6;
        DLinkedNodeInfo b = a;
        b.fromID = 7;
        // The first link is listed twice, so three entries give two addresses: each linking topic
        // is asked for once, in the order of its first appearance.
        t->beDLinkedNodesRef() << a << b << a;
        QSignalSpy asked(f.links, &DoubleLinkedUnitil::sigGetDLinkedShapeInfo);
        DoubleLinkTextTool::getIns()->requestLinkedBy(t, QPoint(10, 10));
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked.at(0).at(2).toStringList(),
                 (QStringList{QStringLiteral("8#300000002#6"), QStringLiteral("8#300000002#7")}));
        QVERIFY(asked.at(0).at(3).toBool());
    }

    // A click on the blue text follows the link; elsewhere it does not.
    void linkRunIsFollowed()
    {
        LinksFixture f;
        JXMMShape* t = f.topic(QStringLiteral("go Target now"));
        DLinkedNodeInfo node;
        node.startPos = 3;
        node.endPos = 9;
        node.toFileID = 8;
        node.toPageID = 300000002;
        node.toID = 6;
        t->text()->dLinkedNodes << node;
        // A position counts as belonging to the character before it. For a link from 3 to 9,
        // position 3 still belongs to the blank before "Target", positions 4 to 9 hit the link,
        // and 10 is past it.
        QCOMPARE(DoubleLinkTextTool::linkIndexAt(t->text(), 3), -1);
        QCOMPARE(DoubleLinkTextTool::linkIndexAt(t->text(), 4), 0);
        QCOMPARE(DoubleLinkTextTool::linkIndexAt(t->text(), 9), 0);
        QCOMPARE(DoubleLinkTextTool::linkIndexAt(t->text(), 10), -1);
        QSignalSpy clicked(DoubleLinkTextTool::getIns(), &DoubleLinkTextTool::sigDLinkedClicked);
        QSignalSpy opened(f.links, &DoubleLinkedUnitil::sigOpenTargetFile);
        const QRectF box = t->text()->editBoxF();
        // One unit from the left edge lies on the "g" of "go", outside the link, so the click is
        // reported as not handled.
        QVERIFY(!DoubleLinkTextTool::getIns()->clickAt(t->text(), QPointF(box.left() + 1, box.center().y())));
        // The controller's part of following is tested with the linked-by pop-up.
        QObject::disconnect(DoubleLinkTextTool::getIns(), &DoubleLinkTextTool::sigDLinkedClicked, f.links, nullptr);
        // "Target" sits in the middle of "go Target now", so the centre of the text box falls on
        // the link.
        QVERIFY(DoubleLinkTextTool::getIns()->clickAt(t->text(), QPointF(box.center().x(), box.center().y())));
        QCOMPARE(clicked.size(), 1);
        QCOMPARE(clicked.at(0).at(0).toLongLong(), 8);
        QCOMPARE(clicked.at(0).at(2).toLongLong(), 6);
        // The tool only announces the click. With the controller disconnected nothing opens, which
        // shows that opening is the controller's work.
        QVERIFY(opened.isEmpty());
    }

    // The pointer over the blue text shows a pointing hand; off it the hand goes.
    void linkRunShowsHand()
    {
        LinksFixture f;
        JXMMShape* t = f.topic(QStringLiteral("go Target now"));
        DLinkedNodeInfo node;
        node.startPos = 3;
        node.endPos = 9;
        t->text()->dLinkedNodes << node;
        // The hand belongs to a topic that is shown, not edited, so the editor is closed before
        // the pointer moves.
        f.view.endEditing();
        QWidget* port = f.view.viewport();
        const QRectF box = t->text()->editBoxF();
        // The text box is in page coordinates and the mouse event in viewport coordinates, so the
        // point has to be converted first.
        QTest::mouseMove(port, f.view.pageToViewport(box.center()));
        QCOMPARE(port->cursor().shape(), Qt::PointingHandCursor);
        QTest::mouseMove(port, f.view.pageToViewport(QPointF(box.left() + 1, box.center().y())));
        QVERIFY(port->cursor().shape() != Qt::PointingHandCursor);
    }
};

// Supplies main() with an application object and runs the slots. The include after it brings in
// the meta-object code, which is needed there because the Q_OBJECT class is declared in a source
// file and not in a header.
QTEST_MAIN(TestPagesLinks)
#include "test_pages_links.moc"
