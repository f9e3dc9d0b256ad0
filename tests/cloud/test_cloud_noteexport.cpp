/*
 * Drives the note export dialog through its exchange with the note service, with a loopback server
 * answering in place of the real hosts. The export tests hand the dialog a redirect address, as
 * the embedded browser would, then check which requests the server recorded and how the dialog
 * ended. The order under test is redirect, token request, one upload per picture, and last the
 * note itself. The service addresses and the client id are static, so init() sets them before a
 * test and cleanup() clears them afterwards.
 */
#include <QtTest>

#include <QNetworkAccessManager>

#include "NoteExportDialog.h"
#include "SensitiveData.h"
#include "TestSupport.h"

class TestCloudNoteExport : public QObject
{
    Q_OBJECT
private:
    FakeHttpServer* m_server = nullptr;
    QNetworkAccessManager* m_network = nullptr;

    // The maker's service and the note service are one loopback server here.
    void setUpService()
    {
        // chopped(1) takes off the trailing slash, because the paths the server answers start with
        // a slash themselves.
        SensitiveData::s_noteServiceUrl = m_server->url("").toString().chopped(1);
        SensitiveData::s_viewerApi = SensitiveData::s_noteServiceUrl;
        SensitiveData::s_noteRedirectUrl = QStringLiteral("https://www.quorvex.example/");
        CefYoudaoNoteDialog::s_clientId = QStringLiteral("c1");
    }
    // Builds the address the browser lands on after sign-in. The default code is percent-encoded
    // (X%2B1 stands for X+1), and foo is a parameter the dialog has to leave out of its token
    // request.
    QString redirect(const QString& state, const QString& extra = "&code=X%2B1&foo=2") const
    {
        return "https://www.quorvex.example/?state=" + state + extra;
    }

private slots:
    void init()
    {
        m_server = new FakeHttpServer(this);
        m_network = new QNetworkAccessManager(this);
        setUpService();
    }
    void cleanup()
    {
        // The parent of both objects is the test object, which lives until the last test has run,
        // so without these deletes the servers and managers would pile up.
        delete m_server;
        delete m_network;
        SensitiveData::clear();
        CefYoudaoNoteDialog::s_clientId.clear();
    }

    void authorizeAddressHasARandomState()
    {
        // Two dialogs are needed to show that the state is made anew for each dialog.
        CefYoudaoNoteDialog a(nullptr, nullptr), b(nullptr, nullptr);
        QVERIFY(a.state().size() >= 20);
        QVERIFY(a.state() != b.state());
        const QUrlQuery q(a.authorizeUrl());
        QCOMPARE(a.authorizeUrl().path(), QStringLiteral("/oauth/authorize2"));
        QCOMPARE(q.queryItemValue("state"), a.state());
        QCOMPARE(q.queryItemValue("client_id"), QStringLiteral("c1"));
        QVERIFY(!a.authorizeUrl().toString().contains("secret"));
    }

    void picturesUploadedThenTheNote()
    {
        QTemporaryDir pictures;
        for (const char* name : {"a.png", "b.png", "chart.png"}) {
            QFile f(pictures.filePath(name));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("PNG");
        }
        m_server->reply("POST", "/public/api/youdao/pc", 200, "{\"accessToken\":\"T0\"}");
        // All uploads get the same address back, so the check of the note's text does not depend
        // on the order in which the pictures are sent.
        m_server->reply("POST", "/yws/open/resource/upload.json", 200, "{\"url\":\"https://n.example/u1\"}");
        // Text after the closing brace must not keep the reply from being read: the note still has
        // to count as created.
        m_server->reply("POST", "/yws/open/note/create.json", 200, "{\"path\":\"/n/1\"} trailing");
        CefYoudaoNoteDialog d(nullptr, nullptr);
        d.setNetworkManager(m_network);
        d.noteTitle = QStringLiteral("Plan ä");
        d.noteContent = QStringLiteral("<img src=\"chart\"><img path=\"chart\">");
        d.resourceFolder = pictures.path();
        // The state and a code are right here but the host is not, so no token request may start.
        d.cefUrlChange(QStringLiteral("https://other.example/?state=") + d.state() + "&code=1");
        QCOMPARE(m_server->requestCount(), 0);
        d.cefUrlChange(redirect(d.state()));
        // A repeated redirect (a sub-frame, a reload) starts nothing more.
        d.cefUrlChange(redirect(d.state()));
        // Five requests are one for the token, three for the pictures and one for the note.
        QVERIFY(m_server->waitForRequests(5));
        // The dialog ends as Rejected after success too, so noteCreated is what tells success from
        // failure.
        QTRY_VERIFY(!d.isVisible() && d.result() == QDialog::Rejected && d.noteCreated);
        const auto requests = m_server->requests();
        QCOMPARE(requests.size(), 5);
        // The code is passed on with its escape intact; a bare plus sign in a form body would be
        // read as a space.
        QCOMPARE(requests.at(0).body, QByteArray("code=X%2B1&redirect_uri=https%3A%2F%2Fwww.quorvex.example%2F"));
        // The content type carries the multipart boundary, so three different values mean that no
        // two uploads share one.
        QSet<QByteArray> boundaries;
        for (int i = 1; i <= 3; ++i) {
            QCOMPARE(requests.at(i).path, QByteArray("/yws/open/resource/upload.json"));
            QCOMPARE(requests.at(i).header("authorization"), QByteArray("OAuth oauth_token=\"T0\""));
            boundaries.insert(requests.at(i).header("content-type"));
        }
        QCOMPARE(boundaries.size(), 3);
        const auto& note = requests.at(4);
        QCOMPARE(note.path, QByteArray("/yws/open/note/create.json"));
        // Only the src value is replaced by the uploaded address; the same name in a path
        // attribute stays as it was.
        QVERIFY(note.body.contains("<img src=\"https://n.example/u1\"><img path=\"chart\">"));
        QVERIFY(note.body.contains(QStringLiteral("Plan ä").toUtf8()));
    }

    void noPicturesMakesTheNoteAtOnce()
    {
        QTemporaryDir empty;
        m_server->reply("POST", "/public/api/youdao/pc", 200, "{\"accessToken\":\"T0\"}");
        // The reply is valid JSON with status 200 but holds an error and no path, which must count
        // as a failure.
        m_server->reply("POST", "/yws/open/note/create.json", 200, "{\"error\":1}");
        CefYoudaoNoteDialog d(nullptr, nullptr);
        d.setNetworkManager(m_network);
        d.resourceFolder = empty.path();
        ModalResponder responder;
        responder.answer(QMessageBox::Ok);
        d.cefUrlChange(redirect(d.state()));
        QVERIFY(m_server->waitForRequests(2));
        QVERIFY(responder.waitDone());
        QTRY_COMPARE(d.result(), int(QDialog::Rejected));
        QVERIFY(responder.seen().join('\n').contains("Failed to create."));
        QVERIFY(!d.noteCreated);
    }

    void unexpectedRepliesEndTheExport_data()
    {
        QTest::addColumn<QString>("extra");
        QTest::addColumn<QByteArray>("tokenReply");
        // The number of requests the server may see: 0 if the redirect itself is refused, 1 if the
        // token reply ends the export.
        QTest::addColumn<int>("requests");
        QTest::newRow("wrong state") << "&code=1" << QByteArray() << 0;
        QTest::newRow("no code") << "&error=access_denied" << QByteArray() << 0;
        QTest::newRow("no token") << "&code=1" << QByteArray("{\"error\":\"x\"}") << 1;
        QTest::newRow("not json") << "&code=1" << QByteArray("<html>") << 1;
    }
    void unexpectedRepliesEndTheExport()
    {
        QFETCH(QString, extra);
        QFETCH(QByteArray, tokenReply);
        QFETCH(int, requests);
        m_server->reply("POST", "/public/api/youdao/pc", 200, tokenReply);
        CefYoudaoNoteDialog d(nullptr, nullptr);
        d.setNetworkManager(m_network);
        ModalResponder responder;
        responder.answer(QMessageBox::Ok);
        // The real state exists only once the dialog does, so a data row cannot hold it; the row's
        // name picks the state instead.
        const bool wrongState = QByteArray(QTest::currentDataTag()) == "wrong state";
        d.cefUrlChange(redirect(wrongState ? QStringLiteral("forged") : d.state(), extra));
        QVERIFY(responder.waitDone());
        QTRY_COMPARE(d.result(), int(QDialog::Rejected));
        QCOMPARE(m_server->requestCount(), requests);
    }

    // No token within 8 s: the reply is dropped and the export ends with a message.
    void tokenTimesOut()
    {
        m_server->reply("POST", "/public/api/youdao/pc", 200, "{\"accessToken\":\"late\"}", {}, 9500);
        CefYoudaoNoteDialog d(nullptr, nullptr);
        d.setNetworkManager(m_network);
        ModalResponder responder;
        responder.answer(QMessageBox::Ok);
        QElapsedTimer clock;
        clock.start();
        d.cefUrlChange(redirect(d.state()));
        QVERIFY(responder.waitDone(12000));
        // The limit is 8000 ms; 100 ms are allowed for a timer that fires slightly early.
        QVERIFY(clock.elapsed() >= 7900);
        QVERIFY(responder.seen().join('\n').contains("Login timed out."));
        QTRY_COMPARE(d.result(), int(QDialog::Rejected));
        QCOMPARE(m_server->requestCount(), 1);
    }

    void safeFileNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("safe");
        QTest::newRow("plain") << "a.png" << "a.png";
        QTest::newRow("quote") << "a\".png" << "a\\\".png";
        // Without its line break, the rest of the name cannot start a line of its own.
        QTest::newRow("line break") << "a\r\nX: y.png" << "aX: y.png";
        QTest::newRow("backslash") << "a\\b.png" << "a\\\\b.png";
    }
    void safeFileNames()
    {
        QFETCH(QString, name);
        QFETCH(QString, safe);
        QCOMPARE(CefYoudaoNoteDialog::safeFileName(name), safe);
    }
};

QTEST_MAIN(TestCloudNoteExport)
#include "test_cloud_noteexport.moc"
