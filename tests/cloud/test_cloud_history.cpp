// The version history of a cloud document against a fake cloud API on
// 127.0.0.1: the states of the page, the list drawn last version first, and
// preview, revert and delete with their requests and the documents they open.
#include <QtTest>

#include <QFile>
#include <QMainWindow>
#include <QStackedWidget>
#include <QUrlQuery>

#include "AppFrame.h"
#include "AppWindow.h"
#include "DocumentCommands.h"
#include "FakeHttpServer.h"
#include "HistoryPage.h"
#include "JXCloudManager.h"
#include "JXConfig.h"
#include "JXDocument.h"
#include "JXVersion.h"
#include "JXView.h"
#include "MdiView.h"
#include "ModalResponder.h"
#include "TestConfigDir.h"
#include "TestSignIn.h"
#include "UnitUtil.h"
#include "WebCommunityHelp.h"

namespace {
// Four versions, of which three get listed: number 3 has a "T" between date and time instead of a
// space and is left out. It still counts in the version index, so "last" has index 3 and id 4.
const QByteArray kVersions =
        "{\"status\":\"success\",\"data\":[{\"id\":1,\"created_at\":\"2026-01-01 10:00:00\",\"description\":\"first\"},"
        "{\"id\":2,\"created_at\":\"2026-01-02 11:00:00\",\"description\":\"second\"},"
        "{\"id\":3,\"created_at\":\"2026-01-03T12:00:00\",\"description\":\"no space\"},"
        "{\"id\":4,\"created_at\":\"2026-01-04 13:00:00\",\"description\":\"last\"}]}";
} // namespace

// The window and the served map last for the whole run, while init() gives each case a new server,
// sign-in and document. The static address and time limit are set there too, so a case may change
// them without undoing it.
class TestCloudHistory : public QObject
{
    Q_OBJECT
    TestConfigDir m_config;
    // Owns the main window; the frame below is looked up from it and must not be used after the
    // window is gone.
    std::unique_ptr<QMainWindow> m_window;
    AppFrame* m_frame = nullptr;
    // Owned by hand: created in init() and deleted in cleanup().
    FakeHttpServer* m_server = nullptr;
    // The bytes of a real saved drawing, served as the content of a version so that it can be
    // opened.
    QByteArray m_map;
    QString m_token;
    // Not owned. A successful revert closes this document, after which the pointer is good only
    // for comparing.
    JXDocument* m_doc = nullptr;

    // Compares the path alone, so requests that differ in method or query are returned together;
    // deleteAsksFirst() has to filter by method itself.
    QVector<FakeHttpServer::Request> requestsTo(const QByteArray& path) const
    {
        QVector<FakeHttpServer::Request> out;
        for (const auto& r : m_server->requests())
            if (r.path == path)
                out << r;
        return out;
    }
    // A page with the versions listed.
    std::unique_ptr<HistoryPage> listedPage()
    {
        // The reply must be in place before refreshHistory(), which waits for the answer: callers
        // read the resulting page straight after it returns.
        m_server->reply("GET", "/api/user/42/objver", 200, kVersions);
        auto page = std::make_unique<HistoryPage>(m_frame);
        page->refreshHistory(false);
        return page;
    }
    // The index is the position in the server's array and not the row on the page. As the list
    // runs backwards, index 3 is the entry in row 0.
    std::unique_ptr<HistoryPage> pageWithVersion(int versionIndex)
    {
        auto page = listedPage();
        page->listPage()->list()->setSelectedIndex(versionIndex);
        return page;
    }
    MoreMenu* menuOf(HistoryPage& page) { return page.listPage()->list()->moreMenu(); }
    // Gives a full address on the fake server, since a download address on a foreign host is
    // refused.
    QString served(const char* name) { return m_server->url(QStringLiteral("/files/") + name).toString(); }

private slots:
    void initTestCase()
    {
        JXDocument::s_config = &JXConfig::instance();
        m_window = makeMainWindow();
        m_frame = AppFrame::of(m_window.get());
        QVERIFY(JXCloudManager::of(m_frame));
        m_frame->commands<DocumentCommands>()->newDrawing();
        const QString path = m_config.filePath(QStringLiteral("served.rmfx"));
        // Saving a new drawing yields a valid file in the program's own format, whose bytes the
        // downloads later return.
        QVERIFY(m_frame->mdiView()->document()->saveToJXMM(path, false, false));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        m_map = f.readAll();
    }
    void cleanupTestCase()
    {
        // The modified flags are cleared before closing, so no document counts as changed at that
        // point, and the documents are closed before their window is destroyed.
        for (JXDocument* d : JXView::s_documents)
            d->setModified(false, false);
        m_frame->commands<DocumentCommands>()->closeAllDocuments();
        m_window.reset();
    }
    void init()
    {
        m_server = new FakeHttpServer;
        JXVersion::s_cloud = m_server->url("/").toString();
        HistoryPage::s_waitMs = 8000;
        // 3600 * 24 * 30 seconds are 30 days, so the token does not run out during the tests.
        m_token = testJwt(3600 * 24 * 30);
        signInForTest(testUser("42", m_token, "ann@example.org"), JXCloudManager::of(m_frame));
        m_frame->commands<DocumentCommands>()->newDrawing();
        m_doc = m_frame->mdiView()->document();
        QVERIFY(m_doc);
        // The first path is the local one and the second the cloud one: this document exists only
        // in the cloud. Its owner, set next, is the user signed in above.
        m_doc->setFilePath(QString(), QStringLiteral("/Personal/Plan A.rmfx"));
        m_doc->setActId(QStringLiteral("42"));
        m_doc->setModified(false, false);
    }
    void cleanup()
    {
        // Signs out while the server still exists; the address is cleared after the server is
        // deleted, so it does not outlive it.
        signOutForTest(JXCloudManager::of(m_frame));
        delete m_server;
        m_server = nullptr;
        JXVersion::s_cloud.clear();
        for (JXDocument* d : JXView::s_documents)
            d->setModified(false, false);
        m_frame->commands<DocumentCommands>()->closeAllDocuments();
    }

    void anotherOwnersDocumentSendsNothing()
    {
        // Owner 77 is not the signed-in 42, and that is decided before any request goes out. After
        // signing out, the same document gives the sign-in page, so being signed in is checked
        // ahead of ownership.
        m_doc->setActId(QStringLiteral("77"));
        HistoryPage page(m_frame);
        page.refreshHistory(false);
        QCOMPARE(page.currentPage(), int(HistoryPage::OtherUserDoc));
        QVERIFY(requestsTo("/api/user/42/objver").isEmpty());
        signOutForTest(JXCloudManager::of(m_frame));
        page.refreshHistory(false);
        QCOMPARE(page.currentPage(), int(HistoryPage::NoLogin));
    }

    void listIsLastFirst()
    {
        m_doc->setActId(QString());  // a document without an owner is asked for like one's own
        auto page = listedPage();
        QCOMPARE(page->currentPage(), int(HistoryPage::NormalHistory));
        HistoryList* list = page->listPage()->list();
        QCOMPARE(list->items().size(), 3);
        QCOMPARE(list->items().at(0).description, QStringLiteral("last"));
        QCOMPARE(list->items().at(0).date, QStringLiteral("2026-01-04"));
        QCOMPARE(list->items().at(0).time, QStringLiteral("13:00:00"));
        QCOMPARE(list->items().at(0).versionIndex, 3);
        QCOMPARE(list->items().at(1).description, QStringLiteral("second"));
        QCOMPARE(list->items().at(2).description, QStringLiteral("first"));
        QCOMPARE(list->items().at(2).descriptionPos, QPointF(52, 36));
        // A row is 64 high and the list adds 100: 3 * 64 + 100 = 292 at scale 1, cut to whole
        // pixels at others.
        QCOMPARE(list->minimumHeight(), int((3 * 64 + 100) * UnitUtil::dpiScale()));
        if (UnitUtil::dpiScale() == 1.0)
            QCOMPARE(list->minimumHeight(), 292);
        const auto asked = requestsTo("/api/user/42/objver");
        QCOMPARE(asked.size(), 1);
        // The object is the account name joined with the cloud path. It is compared fully decoded
        // because the path contains a space.
        QCOMPARE(QUrlQuery(QString::fromLatin1(asked.at(0).query)).queryItemValue("obj", QUrl::FullyDecoded),
                 QStringLiteral("ann@example.org/Personal/Plan A.rmfx"));
        QCOMPARE(asked.at(0).header("authorization"), "Bearer " + m_token.toLatin1());
        // The token belongs in the header and must not show up in the request's address.
        QVERIFY(!asked.at(0).target.contains(m_token.toLatin1()));
    }

    void listReplies_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("page");
        // The status counts before the data: the same empty array means "no history" only together
        // with "success".
        QTest::newRow("not success") << 200 << QByteArray("{\"status\":\"fail\",\"data\":[]}") << int(HistoryPage::NetErr);
        QTest::newRow("not JSON") << 200 << QByteArray("<html>") << int(HistoryPage::NetErr);
        QTest::newRow("no versions") << 200 << QByteArray("{\"status\":\"success\",\"data\":[]}") << int(HistoryPage::NoHistory);
        QTest::newRow("server error") << 500 << QByteArray("{}") << int(HistoryPage::NetErr);
    }
    void listReplies()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(int, page);
        m_server->reply("GET", "/api/user/42/objver", status, body);
        HistoryPage history(m_frame);
        history.refreshHistory(false);
        QCOMPARE(history.currentPage(), page);
    }

    // No answer within the limit: the failure page, the request aborted; its
    // retry asks again.
    void unansweredListIsAborted()
    {
        // The page gives up after 300 ms while the answer is held back for 5000. Ending in under
        // 4000 shows that the limit and not the answer stopped the wait, with room for a slow
        // machine.
        HistoryPage::s_waitMs = 300;
        m_server->reply("GET", "/api/user/42/objver", 200, kVersions, {}, 5000);
        HistoryPage page(m_frame);
        QElapsedTimer clock;
        clock.start();
        page.refreshHistory(false);
        QVERIFY(clock.elapsed() < 4000);
        QCOMPARE(page.currentPage(), int(HistoryPage::NetErr));
        QVERIFY(!page.replied());
        HistoryPage::s_waitMs = 8000;
        m_server->clearReplies();
        m_server->reply("GET", "/api/user/42/objver", 200, kVersions);
        // The pages are stacked in the order of the enum, so its value serves as the widget's
        // index.
        auto* retry = qobject_cast<HistoryPageNetErr*>(page.pages()->widget(HistoryPage::NetErr));
        QVERIFY(retry);
        retry->updateHistoryPage();
        QCOMPARE(page.currentPage(), int(HistoryPage::NormalHistory));
        // The aborted request and the retry make two; clearing the replies does not clear the
        // record of requests.
        QCOMPARE(requestsTo("/api/user/42/objver").size(), 2);
    }

    void previewOpensAnUntitledCopy()
    {
        auto page = pageWithVersion(1);
        // The list and the address of a version are asked for at the same path and differ only in
        // the query, so the list's reply has to go before the new one is set.
        m_server->clearReplies();
        m_server->reply("GET", "/api/user/42/objver", 200,
                        "{\"status\":\"success\",\"data\":{\"url\":\"" + served("v2.rmfx").toUtf8() + "\"}}");
        m_server->reply("GET", "/files/v2.rmfx", 200, m_map, {{"ETag", "v2tag"}});
        const int before = JXView::s_documents.size();
        menuOf(*page)->previewVersion();
        // The download continues after previewVersion() returns, so the new document has to be
        // waited for.
        QTRY_COMPARE_WITH_TIMEOUT(JXView::s_documents.size(), before + 1, 10000);
        JXDocument* copy = m_frame->mdiView()->document();
        QVERIFY(copy != m_doc);
        // With both paths empty the copy is tied neither to a local file nor to the cloud
        // document.
        QCOMPARE(copy->localPath(), QString());
        QCOMPARE(copy->remotePath, QString());
        QCOMPARE(m_doc->remotePath, QStringLiteral("/Personal/Plan A.rmfx"));
        const auto asked = requestsTo("/api/user/42/objver");
        const QUrlQuery q(QString::fromLatin1(asked.last().query));
        // Index 1 is the second entry of the array, whose id is 2.
        QCOMPARE(q.queryItemValue("version_id"), QStringLiteral("2"));
        QCOMPARE(q.queryItemValue("obj", QUrl::FullyDecoded), QStringLiteral("ann@example.org/Personal/Plan A.rmfx"));
        QVERIFY(!asked.last().target.contains(m_token.toLatin1()));
    }

    void revertReopensUnderTheCloudPaths()
    {
        auto page = pageWithVersion(0);
        // A local path and unsaved changes are added so that the case shows two things: the
        // reverted document takes over both paths, and the changes do not stop the revert.
        m_doc->setFilePath(QStringLiteral("/tmp/local-plan.rmfx"), QStringLiteral("/Personal/Plan A.rmfx"));
        m_doc->setModified(true, false);
        m_server->reply("GET", "/api/user/42/objver/back", 200,
                        "{\"status\":\"success\",\"data\":{\"url\":\"" + served("v1.rmfx").toUtf8() + "\"}}");
        m_server->reply("GET", "/files/v1.rmfx", 200, m_map, {{"ETag", "abc"}});
        ModalResponder responder;
        responder.answer("Yes");
        menuOf(*page)->recoveryVersion();
        QVERIFY(responder.waitDone());
        QCOMPARE(responder.seen().value(0),
                 QStringLiteral("Revert to this version|This action cannot be undone. Are you sure you want to revert to "
                                "this version?"));
        // The old document leaving the list is the sign that the revert is complete; the current
        // document is read only after that.
        QTRY_VERIFY_WITH_TIMEOUT(!JXView::s_documents.contains(m_doc), 10000);
        JXDocument* reverted = m_frame->mdiView()->document();
        QVERIFY(reverted);
        QCOMPARE(reverted->localPath(), QStringLiteral("/tmp/local-plan.rmfx"));
        QCOMPARE(reverted->remotePath, QStringLiteral("/Personal/Plan A.rmfx"));
        // The quotes are part of the value, as HTTP writes an entity tag.
        QCOMPARE(reverted->eTag(), QStringLiteral("\"abc\""));
        QCOMPARE(reverted->actId(), QStringLiteral("42"));
        const auto back = requestsTo("/api/user/42/objver/back");
        QCOMPARE(back.size(), 1);
        QCOMPARE(QString::fromLatin1(back.at(0).query), QStringLiteral("version_id=1"));
        QCOMPARE(back.at(0).header("authorization"), "Bearer " + m_token.toLatin1());
    }

    // A version that does not open leaves the cloud document as it was, and
    // no other document takes its paths.
    void failedRevertChangesNothing()
    {
        auto page = pageWithVersion(0);
        m_server->reply("GET", "/api/user/42/objver/back", 200,
                        "{\"status\":\"success\",\"data\":{\"url\":\"" + served("bad.rmfx").toUtf8() + "\"}}");
        m_server->reply("GET", "/files/bad.rmfx", 200, QByteArray("not a map at all"));
        const QList<JXDocument*> before = JXView::s_documents;
        ModalResponder responder;
        // The answers are used in this order: first the confirmation, then the message about the
        // file that cannot be opened.
        responder.answer("Yes");
        responder.answer("OK"); // the failed open
        menuOf(*page)->recoveryVersion();
        QVERIFY(responder.waitDone(10000));
        QVERIFY(responder.seen().value(1).startsWith("Open File|"));
        // The lists hold pointers, so being equal means the very same documents in the same order.
        QCOMPARE(JXView::s_documents, before);
        QCOMPARE(m_doc->remotePath, QStringLiteral("/Personal/Plan A.rmfx"));
        for (JXDocument* d : JXView::s_documents)
            if (d != m_doc)
                QVERIFY(d->remotePath != m_doc->remotePath);
    }

    void deleteAsksFirst_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("sent");
        QTest::newRow("yes") << "Yes" << 1;
        QTest::newRow("no") << "No" << 0;
    }
    void deleteAsksFirst()
    {
        QFETCH(QString, answer);
        QFETCH(int, sent);
        auto page = pageWithVersion(3);
        m_server->reply("DELETE", "/api/user/42/objver", 200, "{\"status\":\"success\"}");
        ModalResponder responder;
        responder.answer(answer);
        menuOf(*page)->deleteVersion();
        QVERIFY(responder.waitDone());
        QCOMPARE(responder.seen().value(0),
                 QStringLiteral("Delete this version|This action cannot be undone. Are you sure you want to delete "
                                "this version?"));
        // Filtered by method, because listing the versions has already sent a GET to the same
        // path.
        QVector<FakeHttpServer::Request> deletes;
        for (const auto& r : m_server->requests())
            if (r.method == "DELETE")
                deletes << r;
        QCOMPARE(deletes.size(), sent);
        if (sent) {
            // Index 3 is the entry with id 4; the one that is not listed still counts.
            QCOMPARE(QString::fromLatin1(deletes.at(0).target), QStringLiteral("/api/user/42/objver?version_id=4"));
            QCOMPARE(deletes.at(0).header("authorization"), "Bearer " + m_token.toLatin1());
        }
        // The list keeps its entries.
        QCOMPARE(page->listPage()->list()->items().size(), 3);
    }

    void selectionOutsideTheVersionsDoesNothing()
    {
        // Four versions have the indexes 0 to 3, so 4 is the first one outside. No answer to a
        // dialog is queued, as none of the three actions may get as far as asking.
        auto page = pageWithVersion(4);
        const int before = m_server->requestCount();
        menuOf(*page)->previewVersion();
        menuOf(*page)->recoveryVersion();
        menuOf(*page)->deleteVersion();
        QCOMPARE(m_server->requestCount(), before);
    }

    void downloadFailures_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("said");
        // The box shows line breaks as <br/>.
        const QString text = QStringLiteral(
                "Network|Connection error.<br/><br/>Please check your network connection or firewall settings.");
        // A real status is named in the message, while 0, meaning no answer at all, gives the
        // advice about the connection. For 200 and 10000 no box is expected, which the empty text
        // stands for.
        QTest::newRow("404") << 404 << "Network|The service answered with an error.<br/><br/>Status code 404";
        QTest::newRow("no answer") << 0 << text;
        QTest::newRow("200") << 200 << QString();
        QTest::newRow("10000") << 10000 << QString();
    }
    void downloadFailures()
    {
        QFETCH(int, status);
        QFETCH(QString, said);
        auto page = pageWithVersion(0);
        ModalResponder responder;
        if (!said.isEmpty()) {
            responder.answer("OK");
            responder.answer("OK");
        }
        // The failure handlers are called directly with a status, so no download has to fail. Both
        // show the same box, hence the two answers and the two equal texts.
        menuOf(*page)->previewVersionFail(status);
        menuOf(*page)->recoveryVersionFail(status);
        if (!said.isEmpty()) {
            QVERIFY(responder.waitDone());
            QCOMPARE(responder.seen(), (QStringList{said, said}));
        } else {
            QVERIFY(responder.seen().isEmpty());
        }
    }

    // A download address off the service hosts is not fetched.
    void foreignDownloadAddressRefused()
    {
        auto page = pageWithVersion(1);
        m_server->clearReplies();
        m_server->reply("GET", "/api/user/42/objver", 200,
                        "{\"status\":\"success\",\"data\":{\"url\":\"https://elsewhere.example/v2.rmfx\"}}");
        const int before = JXView::s_documents.size();
        menuOf(*page)->previewVersion();
        // The API's reply itself was a success; the host of the address is what keeps the
        // downloader from starting.
        QVERIFY(!menuOf(*page)->previewDownloader()->isRunning());
        QCOMPARE(JXView::s_documents.size(), before);
    }
};

QTEST_MAIN(TestCloudHistory)
#include "test_cloud_history.moc"
