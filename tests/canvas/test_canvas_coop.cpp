// The canvas's collaboration call-backs and their service client.
#include <QtTest>

#include "CoopRequestManager.h"
#include "TestSignIn.h"
#include "TestSupport.h"
#include "canvas_fixture.h"

class TestCanvasCoop : public QObject
{
    Q_OBJECT
private:
    FakeHttpServer* m_server = nullptr;
    TestConfigDir* m_config = nullptr;

    void writeEndpoints(const QString& coopUrl)
    {
        const QString path = m_config->filePath(QStringLiteral("endpoints.xml"));
        QByteArray xml = "<endpoints>";
        if (!coopUrl.isNull())
            xml += "<endpoint key=\"coop_api\" url=\"" + coopUrl.toUtf8() + "\"/>";
        xml += "</endpoints>";
        QVERIFY(m_config->writeFile(QStringLiteral("endpoints.xml"), xml));
        qputenv("RAMIFLOW_ENDPOINTS", path.toUtf8());
    }
    void signIn(CanvasFixture& f, const QString& token)
    {
        if (token.isEmpty())
            f.frame.cloudService()->signOut();
        else
            signInForTest(testUser(QStringLiteral("u1"), token, QStringLiteral("Dana")), f.frame.cloudService());
    }

private slots:
    void init()
    {
        m_config = new TestConfigDir;
        m_server = new FakeHttpServer;
        JXConfig::instance().reset();
        JXDocument::s_config = &JXConfig::instance();
        CoopRequestManager::reset();
    }
    void cleanup()
    {
        CoopRequestManager::reset();
        qunsetenv("RAMIFLOW_ENDPOINTS");
        delete m_server;
        delete m_config;
    }

    void pictureGoesToItsOwnPath()
    {
        writeEndpoints(m_server->url(QStringLiteral("/coop/v1")).toString());
        m_server->reply("PUT", "/coop/v1/image/a%2F..%3Fb%20c.png", 200, "{}");
        CanvasFixture f;
        signIn(f, QStringLiteral("tok-123"));
        QCOMPARE(f.view.currentUserName(), QStringLiteral("Dana"));
        f.view.uploadCoopImage(QByteArray("PNGDATA"), QStringLiteral("a/..?b c.png"));
        QVERIFY(m_server->waitForRequests(1));
        const FakeHttpServer::Request r = m_server->requests().at(0);
        QCOMPARE(r.method, QByteArray("PUT"));
        // The name stays one path segment: it cannot climb or add a query.
        QCOMPARE(r.path, QByteArray("/coop/v1/image/a%2F..%3Fb%20c.png"));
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
        QVERIFY(r.body.contains("name=\"folder_id\"\r\n\r\n0"));
        QVERIFY(r.body.contains("name=\"name\"\r\n\r\nPlan.rmfx"));
        QVERIFY(r.body.contains("ZIPDATA"));
    }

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
        QVERIFY(!m_server->waitForRequests(1, 300));
        QVERIFY(!CoopRequestManager::instance(nullptr, token));
    }
};

QTEST_MAIN(TestCanvasCoop)
#include "test_canvas_coop.moc"
