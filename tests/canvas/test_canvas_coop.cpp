// The canvas's collaboration call-backs and their service client.
#include <QtTest>

#include "CoopRequestManager.h"
#include "SensitiveData.h"
#include "TestSignIn.h"
#include "TestSupport.h"
#include "canvas_fixture.h"

// Runs the canvas's collaboration calls against a local FakeHttpServer. A test first writes an
// endpoints file that points the service at that server and registers replies by method and path.
// It then triggers a request, through the view or on the client directly, and compares what the
// server recorded or what the client signalled. The endpoints must be in place before a fixture or
// client is made. The client, the configuration and the environment variable outlive a test, so
// init() and cleanup() reset them around each data row.
class TestCanvasCoop : public QObject
{
    Q_OBJECT
private:
    // Made new in init() and deleted in cleanup(), so request counts and indexes start from zero
    // in each test and data row.
    FakeHttpServer* m_server = nullptr;
    TestConfigDir* m_config = nullptr;

    // A null coopUrl writes a table with no entry at all, while an empty but non-null one still
    // writes an entry with an empty address. The address goes into the attribute unescaped, so
    // pass one without quotes or ampersands.
    void writeEndpoints(const QString& coopUrl)
    {
        const QString path = m_config->filePath(QStringLiteral("endpoints.xml"));
        QByteArray xml = "<endpoints>";
        if (!coopUrl.isNull())
            xml += "<endpoint key=\"coop_api\" url=\"" + coopUrl.toUtf8() + "\"/>";
        xml += "</endpoints>";
        QVERIFY(m_config->writeFile(QStringLiteral("endpoints.xml"), xml));
        // The variable belongs to the process, not to the test, which is why cleanup() has to
        // unset it.
        qputenv("RAMIFLOW_ENDPOINTS", path.toUtf8());
    }
    // An empty token signs out. Any other token signs in the user "u1", shown as "Dana", on the
    // frame's own manager, so the view under test sees the change.
    void signIn(CanvasFixture& f, const QString& token)
    {
        if (token.isEmpty())
            JXCloudManager::of(&f.frame)->signOut();
        else
            signInForTest(testUser(QStringLiteral("u1"), token, QStringLiteral("Dana")), JXCloudManager::of(&f.frame));
    }

private slots:
    void init()
    {
        m_config = new TestConfigDir;
        m_server = new FakeHttpServer;
        JXConfig::instance().reset();
        JXDocument::s_config = &JXConfig::instance();
        // Drops a client left from before, which would still carry an earlier address or token.
        CoopRequestManager::reset();
    }
    void cleanup()
    {
        // The client goes first, while the server it talks to still exists.
        CoopRequestManager::reset();
        qunsetenv("RAMIFLOW_ENDPOINTS");
        delete m_server;
        delete m_config;
    }

    void pictureGoesToItsOwnPath()
    {
        // This address has no closing slash and the other tests use "/coop/" with one. Both must
        // give exactly one slash before the next path part.
        writeEndpoints(m_server->url(QStringLiteral("/coop/v1")).toString());
        // The reply is registered under the encoded path: in "a/..?b c.png" the slash becomes %2F,
        // the question mark %3F and the space %20, while the dots stay.
        m_server->reply("PUT", "/coop/v1/image/a%2F..%3Fb%20c.png", 200, "{}");
        CanvasFixture f;
        signIn(f, QStringLiteral("tok-123"));
        QCOMPARE(f.view.currentUserName(), QStringLiteral("Dana"));
        f.view.uploadCoopImage(QByteArray("PNGDATA"), QStringLiteral("a/..?b c.png"));
        // Requests leave through the event loop, so the recorded list may be read only after this
        // wait.
        QVERIFY(m_server->waitForRequests(1));
        const FakeHttpServer::Request r = m_server->requests().at(0);
        QCOMPARE(r.method, QByteArray("PUT"));
        // The name stays one path segment: it cannot climb or add a query.
        QCOMPARE(r.path, QByteArray("/coop/v1/image/a%2F..%3Fb%20c.png"));
        // The whole query comes from the client; an unencoded question mark in the name would have
        // added "b c.png" to it.
        QCOMPARE(r.query, QByteArray("type=canvas"));
        QCOMPARE(r.header("authorization"), QByteArray("Bearer tok-123"));
        QCOMPARE(r.header("content-type"), QByteArray("application/octet-stream"));
        QCOMPARE(r.body, QByteArray("PNGDATA"));
    }

    void newTeamFileIsAMultipartImport()
    {
        writeEndpoints(m_server->url(QStringLiteral("/coop/")).toString());
        m_server->reply("POST", "/coop/import", 200, "{\"ok\":true}");
        CanvasFixture f;
        signIn(f, QStringLiteral("tok-9"));
        f.view.createCoopFile(QStringLiteral("Plan.rmfx"), QByteArray("ZIPDATA"));
        QVERIFY(m_server->waitForRequests(1));
        const FakeHttpServer::Request r = m_server->requests().at(0);
        QCOMPARE(r.method, QByteArray("POST"));
        QCOMPARE(r.path, QByteArray("/coop/import"));
        QCOMPARE(r.header("authorization"), QByteArray("Bearer tok-9"));
        QVERIFY(r.header("content-type").startsWith("multipart/form-data"));
        QVERIFY(r.header("content-type").contains("JXATA170414"));
        // In a multipart body an empty line parts the headers from the value, hence the two line
        // ends before the 0.
        QVERIFY(r.body.contains("name=\"folder_id\"\r\n\r\n0"));
        QVERIFY(r.body.contains("name=\"name\"\r\n\r\nPlan.rmfx"));
        QVERIFY(r.body.contains("ZIPDATA"));
    }

    void importBodyIsWrittenBytewise()
    {
        // The name holds an umlaut, quotes and a line break, the data a line break of its own. In
        // the name the quotes become %22 and the line break is dropped, since either would break
        // the header line it stands in. The data must come through unchanged.
        const QByteArray body = CoopRequestManager::importBody(QStringLiteral("Plän \"x\"\r\n.rmfx"), QByteArray("Z\r\nIP"));
        const QByteArray name = QStringLiteral("Plän %22x%22.rmfx").toUtf8();
        // The order of the parts is fixed: name, folder_id, then files. The last boundary ends in
        // two dashes with no line end after it.
        QCOMPARE(body, "--JXATA170414\r\nContent-Disposition: form-data; name=\"name\"\r\n\r\n" + name
                           + "\r\n--JXATA170414\r\nContent-Disposition: form-data; name=\"folder_id\"\r\n\r\n0\r\n"
                             "--JXATA170414\r\nContent-Disposition: form-data; name=\"files\"; filename=\""
                           + name + "\"\r\nContent-Type: application/octet-stream\r\n\r\nZ\r\nIP\r\n--JXATA170414--");
        // What goes out is exactly that body.
        writeEndpoints(m_server->url(QStringLiteral("/coop/")).toString());
        m_server->reply("POST", "/coop/import", 200, "{}");
        // Asking for the client with a token directly needs neither a view nor a sign-in.
        CoopRequestManager* client = CoopRequestManager::instance(nullptr, QStringLiteral("tok"));
        QVERIFY(client);
        client->createCoopFile(QStringLiteral("Plän \"x\"\r\n.rmfx"), QByteArray("Z\r\nIP"));
        QVERIFY(m_server->waitForRequests(1));
        // Comparing with the helper's result shows that sending adds nothing to the body and
        // re-encodes nothing.
        QCOMPARE(m_server->requests().at(0).body, body);
        QCOMPARE(m_server->requests().at(0).header("content-type"), QByteArray("multipart/form-data; boundary=JXATA170414"));
    }

    // An empty key means that the reply must count as a failure. The HTTP status is 200 in all
    // rows, so the verdict has to come from the JSON: its "code", and "data" being an array. In
    // [7,{"fileKey":"k3"}] the number is passed over and k3 is taken.
    void importReplies_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("key");
        QTest::newRow("two keys: the first") << QByteArray(R"({"code":200,"data":[{"fileKey":"k1"},{"fileKey":"k2"}]})") << "k1";
        QTest::newRow("first object counts") << QByteArray(R"({"code":200,"data":[7,{"fileKey":"k3"}]})") << "k3";
        QTest::newRow("data is an object") << QByteArray(R"({"code":200,"data":{"fileKey":"k1"}})") << "";
        QTest::newRow("code 500") << QByteArray(R"({"code":500,"data":[{"fileKey":"k1"}]})") << "";
        QTest::newRow("no JSON") << QByteArray("oops") << "";
    }
    void importReplies()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QString, key);
        writeEndpoints(m_server->url(QStringLiteral("/coop/")).toString());
        m_server->reply("POST", "/coop/import", 200, reply);
        CoopRequestManager* client = CoopRequestManager::instance(nullptr, QStringLiteral("tok"));
        QSignalSpy success(client, &CoopRequestManager::createCoopFileSuccess);
        QNetworkReply* sent = client->createCoopFile(QStringLiteral("a.rmfx"), QByteArray("x"));
        // Waiting for the reply to be destroyed, not for the success signal, also works in rows
        // where no signal may come.
        QSignalSpy done(sent, &QNetworkReply::destroyed);
        QTRY_COMPARE(done.size(), 1);
        QCOMPARE(client->fileKey(), key);
        QCOMPARE(success.size(), key.isEmpty() ? 0 : 1);
    }

    // The body is compared byte for byte, so key order and the lack of spaces count. The flag is
    // sent as 1 or 0, and the out-of-range role 5 is sent as 0.
    void shareLinkRequests_data()
    {
        QTest::addColumn<int>("role");
        QTest::addColumn<bool>("encrypt");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("editor with password") << 2 << true << QByteArray(R"({"role":2,"encrypt":1})");
        QTest::newRow("viewer") << 1 << false << QByteArray(R"({"role":1,"encrypt":0})");
        QTest::newRow("role 5") << 5 << false << QByteArray(R"({"role":0,"encrypt":0})");
    }
    void shareLinkRequests()
    {
        QFETCH(int, role);
        QFETCH(bool, encrypt);
        QFETCH(QByteArray, body);
        writeEndpoints(m_server->url(QStringLiteral("/coop/")).toString());
        m_server->reply("POST", "/coop/import", 200, R"({"code":200,"data":[{"fileKey":"k1"}]})");
        m_server->reply("PATCH", "/coop/k1/coop/share", 200, "{}");
        CoopRequestManager* client = CoopRequestManager::instance(nullptr, QStringLiteral("tok"));
        QSignalSpy success(client, &CoopRequestManager::createCoopFileSuccess);
        client->createCoopFile(QStringLiteral("a.rmfx"), QByteArray("x"));
        // The import has to finish first: its reply supplies the key k1, which becomes part of the
        // PATCH path.
        QTRY_COMPARE(success.size(), 1);
        client->patchShareLink(role, encrypt);
        // Two requests are awaited because the import is recorded at index 0 and the share request
        // at index 1.
        QVERIFY(m_server->waitForRequests(2));
        const FakeHttpServer::Request r = m_server->requests().at(1);
        QCOMPARE(r.method, QByteArray("PATCH"));
        QCOMPARE(r.path, QByteArray("/coop/k1/coop/share"));
        QCOMPARE(r.body, body);
        QCOMPARE(r.header("content-type"), QByteArray("application/json;charset=UTF-8"));
        QCOMPARE(r.header("authorization"), QByteArray("Bearer tok"));
    }

    // The role arrives as a word and is signalled as a number: FileViewer gives 1, FileEditor 2
    // and another word 0, still with a signal. Where emitted is 0, the role and password columns
    // are not looked at.
    void shareLinkReplies_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("emitted");
        QTest::addColumn<int>("role");
        QTest::addColumn<QString>("password");
        QTest::newRow("viewer, no password") << QByteArray(R"({"code":200,"data":{"role":"FileViewer","pwd":""}})") << 1 << 1 << "";
        QTest::newRow("editor, password") << QByteArray(R"({"code":200,"data":{"role":"FileEditor","pwd":"x7"}})") << 1 << 2 << "x7";
        QTest::newRow("other role") << QByteArray(R"({"code":200,"data":{"role":"Owner","pwd":""}})") << 1 << 0 << "";
        QTest::newRow("data is an array") << QByteArray(R"({"code":200,"data":[]})") << 0 << 0 << "";
        QTest::newRow("code 403") << QByteArray(R"({"code":403,"data":{"role":"FileViewer"}})") << 0 << 0 << "";
    }
    void shareLinkReplies()
    {
        QFETCH(QByteArray, reply);
        QFETCH(int, emitted);
        QFETCH(int, role);
        QFETCH(QString, password);
        // The signalled link is this base, then "/app/editor/", then the file key.
        SensitiveData::s_coopEditorUrl = QStringLiteral("https://editor.example.net");
        writeEndpoints(m_server->url(QStringLiteral("/coop/")).toString());
        m_server->reply("POST", "/coop/import", 200, R"({"code":200,"data":[{"fileKey":"k1"}]})");
        m_server->reply("PATCH", "/coop/k1/coop/share", 200, reply);
        CoopRequestManager* client = CoopRequestManager::instance(nullptr, QStringLiteral("tok"));
        QSignalSpy success(client, &CoopRequestManager::createCoopFileSuccess);
        QSignalSpy link(client, &CoopRequestManager::shapreLinkFinished);
        client->createCoopFile(QStringLiteral("a.rmfx"), QByteArray("x"));
        QTRY_COMPARE(success.size(), 1);
        // All rows ask for role 1, yet the editor row expects 2: the signal reports what the
        // service answered, not what was asked.
        QNetworkReply* sent = client->patchShareLink(1, false);
        QSignalSpy done(sent, &QNetworkReply::destroyed);
        QTRY_COMPARE(done.size(), 1);
        QCOMPARE(link.size(), emitted);
        // Without a signal there is no first entry to read.
        if (emitted) {
            QCOMPARE(link.at(0).at(0).toInt(), role);
            QCOMPARE(link.at(0).at(1).toString(), password);
            QCOMPARE(link.at(0).at(2).toString(), QStringLiteral("https://editor.example.net/app/editor/k1"));
        }
        SensitiveData::s_coopEditorUrl.clear();
    }

    void aNewSignInSendsItsOwnToken()
    {
        writeEndpoints(m_server->url(QStringLiteral("/coop/")).toString());
        m_server->reply("PUT", "/coop/image/p.png", 200, "{}");
        CanvasFixture f;
        signIn(f, QStringLiteral("first"));
        f.view.uploadCoopImage(QByteArray("x"), QStringLiteral("p.png"));
        // The first upload must have arrived before the sign-in changes, so that index 0 surely
        // belongs to the first token.
        QVERIFY(m_server->waitForRequests(1));
        signIn(f, QStringLiteral("second"));
        f.view.uploadCoopImage(QByteArray("y"), QStringLiteral("p.png"));
        QVERIFY(m_server->waitForRequests(2));
        QCOMPARE(m_server->requests().at(0).header("authorization"), QByteArray("Bearer first"));
        QCOMPARE(m_server->requests().at(1).header("authorization"), QByteArray("Bearer second"));
    }

    // In each row one condition for a client is missing. "ok" stands for the fake server's
    // address, which is known only at run time, and a null endpoint leaves the entry out of the
    // table.
    void nothingIsSentWithoutClient_data()
    {
        QTest::addColumn<QString>("endpoint");
        QTest::addColumn<QString>("token");
        QTest::newRow("not signed in") << "ok" << "";
        QTest::newRow("no service in the table") << QString() << "tok";
        QTest::newRow("plain http to another host") << "http://example.org/coop/" << "tok";
    }
    void nothingIsSentWithoutClient()
    {
        QFETCH(QString, endpoint);
        QFETCH(QString, token);
        writeEndpoints(endpoint == QLatin1String("ok") ? m_server->url(QStringLiteral("/coop/")).toString() : endpoint);
        CanvasFixture f;
        signIn(f, token);
        f.view.uploadCoopImage(QByteArray("x"), QStringLiteral("p.png"));
        f.view.createCoopFile(QStringLiteral("n"), QByteArray("y"));
        // Passing takes the full 300 ms, as nothing but the time limit can show that no request
        // came.
        QVERIFY(!m_server->waitForRequests(1, 300));
        // The row with the other host needs this check most: a request sent there would never show
        // up on the fake server.
        QVERIFY(!CoopRequestManager::instance(nullptr, token));
    }
};

QTEST_MAIN(TestCanvasCoop)
#include "test_canvas_coop.moc"
