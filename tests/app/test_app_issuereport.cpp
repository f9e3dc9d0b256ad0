/*
 * Drives the issue report dialog from its first check to the ticket it sends, against an HTTP
 * server inside the test. A typical case scripts the server's replies, queues answers for the
 * modal boxes, fills in the dialog and presses Submit; then it compares the boxes seen and the
 * requests received. A full run goes token, upload credential, upload, ticket, and without an
 * attachment the middle two are left out. Account address, product id and time limit are static
 * values that init sets before every case, so a case may change them.
 */
#include <QtTest>

#include <QAbstractButton>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QPushButton>
#include <QTextEdit>

#include "AppFrame.h"
#include "IssueReportForCanvas.h"
#include "AppWindow.h"
#include "DocumentCommands.h"
#include "JXVersion.h"
#include "ReportDialog.h"
#include "RuningLog.h"
#include "SecretStore.h"
#include "SensitiveData.h"
#include "TestSupport.h"
#include "app_test_config.h"

namespace {

// Goes into the token request's body and must not turn up in the log.
const char* const kSecret = "0123456789abcdef0123456789abcdef";
const char* const kAppKey = "fedcba9876543210fedcba9876543210";

// Sends every request to the fake server, keeping path and query; remembers
// the addresses the program asked for.
class ToFakeServer : public QNetworkAccessManager
{
public:
    explicit ToFakeServer(quint16 port) : m_port(port) {}
    QList<QUrl> asked;

protected:
    // Notes the address as asked, then swaps scheme, host and port so that the request reaches the
    // test server. Path and query stay as they are, which lets a case check both the real address
    // and what arrived.
    QNetworkReply* createRequest(Operation op, const QNetworkRequest& request, QIODevice* data) override
    {
        asked << request.url();
        // Copying the request keeps its headers, which the upload case reads back from the server.
        QNetworkRequest moved(request);
        QUrl url = request.url();
        url.setScheme(QStringLiteral("http"));
        url.setHost(QStringLiteral("127.0.0.1"));
        url.setPort(m_port);
        moved.setUrl(url);
        return QNetworkAccessManager::createRequest(op, moved, data);
    }

private:
    quint16 m_port;
};

QByteArray reportLog()
{
    QFile f(RuningLog::logFilePath());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestAppIssueReport : public QObject
{
    Q_OBJECT
private:
    TestConfigDir* m_config = nullptr;
    FakeHttpServer* m_server = nullptr;

    // The default text holds quotes and a line break, so sending it also tests the escaping in the
    // ticket's JSON.
    void fill(ReportDialog& d, const QString& email = QStringLiteral("ann@example.org"),
              const QString& text = QStringLiteral("It broke \"here\"\nand there"))
    {
        d.emailEdit()->setText(email);
        d.descriptionEdit()->setPlainText(text);
    }
    // Scripts one token reply. Replies for the same path are used in turn, as
    // timeOutEndsTheAttempt needs: its first attempt meets T1 and its second T3. The delay holds
    // the reply back by so many milliseconds.
    void scriptToken(const QByteArray& token = "T1", int expiresIn = 7200, int delayMs = 0)
    {
        m_server->reply("POST", "/v3/user/client/token", 200,
                        "{\"data\":{\"access_token\":\"" + token + "\",\"expires_in\":" + QByteArray::number(expiresIn)
                                + "}}",
                        {}, delayMs);
    }
    // Compares the path without the query and keeps the order of arrival.
    QVector<FakeHttpServer::Request> requestsTo(const QByteArray& path) const
    {
        QVector<FakeHttpServer::Request> out;
        for (const auto& r : m_server->requests())
            if (r.path == path)
                out << r;
        return out;
    }

private slots:
    void init()
    {
        m_config = openFreshConfig();
        m_server = new FakeHttpServer(this);
        // The dialog builds its requests from these static values, so they have to be set before
        // one is submitted.
        SensitiveData::s_accountApiUrl = m_server->url("/").toString();
        SensitiveData::s_accountAppKey = QString::fromLatin1(kAppKey);
        SensitiveData::s_reportOssSuffix = QStringLiteral(".store.example");
        SensitiveData::s_supportRedirectUrl = QStringLiteral("https://support.example");
        QVERIFY(SecretStore::write(QStringLiteral("endpoints/accountAppSecret"), QString::fromLatin1(kSecret)));
        JXVersion::s_pid = 321;
        // timeOutEndsTheAttempt lowers the limit and may stop before raising it again, so it is
        // set afresh for each case.
        ReportDialog::s_timeoutMs = 30000;
    }
    void cleanup()
    {
        // Deleted here and not left to the parent, so that each case starts with a server without
        // old requests or replies.
        delete m_server;
        m_server = nullptr;
        SensitiveData::clear();
        closeFreshConfig(m_config);
        // A wait cursor left behind would mean that an attempt ended without putting it back.
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    }

    void checksComeInOrderAndSendNothing_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("said");
        QTest::newRow("all empty") << "" << "" << "Please enter the email address.";
        // The address ann is not valid either, yet the missing description is named first: the
        // form of the address is checked last.
        QTest::newRow("no description") << "ann" << "" << "Please enter the relevant description.";
        QTest::newRow("bad address") << "ann" << "x" << "Please enter your valid email.";
    }
    void checksComeInOrderAndSendNothing()
    {
        QFETCH(QString, email);
        QFETCH(QString, text);
        QFETCH(QString, said);
        ReportDialog d(0, nullptr);
        d.show();
        fill(d, email, text);
        ModalResponder responder;
        // The answer is queued before the click so that it is ready when the box opens.
        responder.answer("OK");
        d.submitButton()->click();
        QVERIFY(responder.waitDone());
        // The responder notes each modal window as its title, a bar and its text.
        QCOMPARE(responder.seen(), QStringList{"Issue Report|" + said});
        // The entered data stays; nothing was sent.
        QCOMPARE(d.emailEdit()->text(), email);
        QCOMPARE(d.descriptionEdit()->toPlainText(), text);
        QCOMPARE(m_server->requestCount(), 0);
        QVERIFY(d.submitButton()->isEnabled());
    }

    // What the pattern accepts differs from common mail addresses in both directions: no dot is
    // needed after the @ as long as three characters follow, while a dot before it is refused.
    void emailPattern_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<bool>("valid");
        QTest::newRow("three after @, no dot") << "a@bcd" << true;
        QTest::newRow("two after @") << "a@bc" << false;
        QTest::newRow("dot before @") << "a.b@c.com" << false;
        QTest::newRow("hyphen after @") << "a@b-c.com" << true;
        QTest::newRow("underscore and digits") << "a_1@x9.org" << true;
        QTest::newRow("blank before @") << "a b@c.com" << false;
        QTest::newRow("nothing after the dot") << "a@b." << false;
        QTest::newRow("upper case") << "Ann@Example.ORG" << true;
    }
    void emailPattern()
    {
        QFETCH(QString, email);
        QFETCH(bool, valid);
        QCOMPARE(ReportDialog::isValidEmail(email), valid);
    }

    // The limit itself still fits: a file of kMaxAttachment bytes is taken and one byte more is
    // refused.
    void attachmentSizeLimit()
    {
        QTemporaryDir dir;
        const QString fits = dir.filePath("fits.bin");
        const QString over = dir.filePath("over.bin");
        for (const auto& [path, size] : {std::make_pair(fits, ReportDialog::kMaxAttachment),
                                         std::make_pair(over, ReportDialog::kMaxAttachment + 1)}) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // Sets the length without writing data, so the large files cost little time.
            QVERIFY(f.resize(size));
        }
        ReportDialog d(0, nullptr);
        d.show();
        ModalResponder responder;
        responder.answerFile(fits);
        d.fileClicked();
        QVERIFY(responder.waitDone());
        QCOMPARE(d.attachmentPath(), fits);
        QCOMPARE(d.attachmentLabel()->text(), QStringLiteral("fits.bin"));
        QCOMPARE(d.attachmentLabel()->toolTip(), fits);
        QVERIFY(d.removeButton()->isVisible());

        // Two windows come up in turn, the file dialog and then the refusal, so two answers are
        // queued.
        responder.answerFile(over);
        responder.answer("OK");
        d.fileClicked();
        QVERIFY(responder.waitDone());
        QVERIFY(responder.seen().contains("Choose File|The maximum upload size is 50MB!"));
        QCOMPARE(d.attachmentPath(), fits);

        d.removeButton()->click();
        QCOMPARE(d.attachmentPath(), QString());
        QCOMPARE(d.attachmentLabel()->text(), QString());
        QVERIFY(!d.removeButton()->isVisible());
    }

    // The plain path without an attachment: two requests, the token first, because the ticket
    // carries it as its Bearer value.
    void submitSendsTokenThenTicket()
    {
        scriptToken("T1", 7200);
        m_server->reply("POST", "/v1/support/tickets", 200, "{}");
        ReportDialog d(2, nullptr);
        d.show();
        fill(d);
        QCOMPARE(m_server->requestCount(), 0);
        ModalResponder responder;
        responder.answer("OK");
        const qint64 before = QDateTime::currentSecsSinceEpoch();
        d.submitButton()->click();
        // Sending goes on after click() returns; the button stays off meanwhile so that a report
        // is not sent twice.
        QVERIFY(!d.submitButton()->isEnabled());
        QVERIFY(responder.waitDone(10000));
        QCOMPARE(responder.seen(), QStringList{"Issue Report|Your information has been submitted successfully! Thank you!"});
        QTRY_VERIFY(!d.isVisible());
        QCOMPARE(d.result(), int(QDialog::Accepted));
        const qint64 after = QDateTime::currentSecsSinceEpoch();
        // The server grants 7200 seconds, but the dialog counts on 5400 only, 1800 less, so a
        // token is not used close to its end. The times taken before and after the click bracket
        // the moment it arrived.
        QVERIFY(d.tokenExpiry() >= before + 5400 && d.tokenExpiry() <= after + 5400);

        const auto requests = m_server->requests();
        QCOMPARE(requests.size(), 2);
        const auto& token = requests.at(0);
        QCOMPARE(token.method, QByteArray("POST"));
        QCOMPARE(token.path, QByteArray("/v3/user/client/token"));
        QCOMPARE(token.body, QByteArray("{\"grant_type\": \"client_credentials\", \"app_secret\": \"") + kSecret + "\"}");
        QCOMPARE(token.header("content-type"), QByteArray("application/json"));
        QCOMPARE(token.header("x-app-key"), QByteArray(kAppKey));
        QCOMPARE(token.header("x-client-type"), QByteArray("1"));
        QCOMPARE(token.header("x-client-sn"), JXConnector_serial());
        QCOMPARE(token.header("x-prod-id"), QByteArray("321"));
        // init sets the product id but not the version, so this text follows the program's version
        // and has to change with it, as do the bodies below.
        QCOMPARE(token.header("x-prod-ver"), QByteArray("10.0.2"));
        const auto& ticket = requests.at(1);
        QCOMPARE(ticket.path, QByteArray("/v1/support/tickets"));
        QCOMPARE(ticket.header("authorization"), QByteArray("Bearer T1"));
        QCOMPARE(ticket.header("content-type"), QByteArray("application/json"));
        // The keys stand in alphabetical order because QJsonObject sorts them. The line break of
        // the description arrives as an escape of two characters, and the name is sent empty.
        QCOMPARE(ticket.body,
                 QByteArray("{\"contents\":\"It broke \\\"here\\\"\\nand there\",\"email\":\"ann@example.org\",\"name\":\"\","
                            "\"product_id\":321,\"product_version\":\"10.0.2\",\"title\":\"save file\","
                            "\"via\":{\"channel\":\"client\",\"platform\":\"vantory\",\"source\":{\"from\":"
                            "{\"product_id\":321,\"product_version\":\"10.0.2\"},\"to\":{\"channel\":\"api\"}}}}"));
        // No token or body in the log.
        QVERIFY(!reportLog().contains(kSecret));
    }

    void failedTicketOffersTheSupportPage()
    {
        scriptToken("T1");
        m_server->reply("POST", "/v1/support/tickets", 500, "{}");
        ReportDialog d(0, nullptr);
        d.show();
        fill(d);
        ModalResponder responder;
        responder.answer("OK");
        d.submitButton()->click();
        QVERIFY(responder.waitDone(10000));
        const QUrl support = ReportDialog::supportAddress(QStringLiteral("ann@example.org"));
        // The link is percent-encoded first and HTML-escaped after that, because it stands inside
        // an href attribute of rich text.
        QCOMPARE(responder.seen(),
                 QStringList{"Issue Report|Submission failed! The service answered with an error (HTTP status 500). "
                             "Please try again later. <br/>You can also send your information through <a href=\""
                             + support.toString(QUrl::FullyEncoded).toHtmlEscaped()
                             + "\" style='color: #017FFF;'>Support page</a>."});
        QVERIFY(d.isVisible());
        // A failed attempt drops the token, so the next Submit asks for a new one.
        QCOMPARE(d.token(), QString());
        QVERIFY(d.submitButton()->isEnabled());
        // The custom value is the Base64 of the product's JSON, percent-encoded.
        const QString custom = QUrlQuery(support).queryItemValue("custom", QUrl::FullyDecoded);
        // The support page gets the address typed in the report.
        QCOMPARE(QByteArray::fromBase64(custom.toLatin1()),
                 QByteArray("{\"product_id\": 321, \"version\": \"10.0.2\", \"email\": \"ann@example.org\"}"));
        QCOMPARE(support.path(), QStringLiteral("/go.php"));

        // The next Submit asks for a token without a refresh token; without a
        // support page the failure offers no link.
        SensitiveData::s_supportRedirectUrl.clear();
        // Only the record is emptied. The scripted replies stay, so the second attempt meets the
        // same 500.
        m_server->clearRequests();
        responder.answer("OK");
        d.submitButton()->click();
        QVERIFY(responder.waitDone(10000));
        QCOMPARE(responder.seen().last(),
                 QStringLiteral("Issue Report|Submission failed! The service answered with an error (HTTP status 500). "
                                "Please try again later."));
        QVERIFY(!requestsTo("/v3/user/client/token").isEmpty());
        QVERIFY(!requestsTo("/v3/user/client/token").at(0).body.contains("refresh_token"));
    }

    void failedTokenReplies_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        // The body holds a usable token, but the status decides and T9 must not be taken.
        QTest::newRow("401 with JSON") << 401 << QByteArray("{\"data\":{\"access_token\":\"T9\"}}");
        QTest::newRow("empty token") << 200 << QByteArray("{\"data\":{\"access_token\":\"\"}}");
        QTest::newRow("no JSON") << 200 << QByteArray("<html>");
    }
    void failedTokenReplies()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        m_server->reply("POST", "/v3/user/client/token", status, body);
        ReportDialog d(0, nullptr);
        d.show();
        fill(d);
        ModalResponder responder;
        responder.answer("OK");
        d.submitButton()->click();
        QVERIFY(responder.waitDone(10000));
        QVERIFY(responder.seen().value(0).startsWith("Issue Report|Submission failed!"));
        // Just the token request: without a token no ticket is sent.
        QCOMPARE(m_server->requestCount(), 1);
        QCOMPARE(d.token(), QString());
    }

    // Follows one attachment through all four requests, then compares the record kept by the
    // dialog, the address the upload asked for and the ticket's body with one another.
    void attachmentIsUploadedUnderItsKey()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("report.tar.gz");
        {
            // The inner block closes the file, so its bytes are written out before the dialog
            // reads it.
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("tarball bytes");
        }
        scriptToken("T2");
        // The blanks in key id and folder and the plus in the security token are characters that
        // matter in an address; the checks below look at each.
        m_server->reply("GET", "/v1/support/oss/credential", 200,
                        "{\"data\":{\"access_key_id\":\"id 1\",\"access_key_secret\":\"sec\",\"bucket\":\"bkt\","
                        "\"region\":\"oss-r1\",\"security_token\":\"st+1\",\"upload_dir\":\"tickets/a b/\"}}");
        // The upload's address holds the time: any unscripted request is the upload.
        m_server->setFallback({200, QByteArray(), {}, 0});
        m_server->reply("POST", "/v1/support/tickets", 200, "{}");
        // Used for the upload alone; declared before the dialog so that it outlives it.
        ToFakeServer upload(m_server->port());
        ReportDialog d(0, nullptr);
        d.setUploadNetwork(&upload);
        d.show();
        fill(d);
        QVERIFY(d.chooseAttachment(path));
        ModalResponder responder;
        responder.answer("OK");
        const qint64 before = QDateTime::currentSecsSinceEpoch();
        d.submitButton()->click();
        QVERIFY(responder.waitDone(10000));
        QCOMPARE(responder.seen().value(0), QStringLiteral("Issue Report|Your information has been submitted successfully! Thank you!"));
        const qint64 after = QDateTime::currentSecsSinceEpoch();

        const auto requests = m_server->requests();
        QCOMPARE(requests.size(), 4);
        QCOMPARE(requests.at(1).target, QByteArray("/v1/support/oss/credential?op=rw"));
        QCOMPARE(requests.at(1).header("authorization"), QByteArray("Bearer T2"));
        const auto& put = requests.at(2);
        QCOMPARE(put.method, QByteArray("PUT"));
        QCOMPARE(put.body, QByteArray("tarball bytes"));
        QCOMPARE(put.header("content-type"), QByteArray("application/octet-stream"));
        QCOMPARE(put.header("x-requested-with"), QByteArray("XMLHttpRequest"));
        // The Bearer token stays out of the upload; what permits it is the signature in the query.
        QVERIFY(put.header("authorization").isEmpty());

        const QJsonObject record = d.attachmentRecord();
        const QString key = record.value("path").toString();
        // The seconds go between the base name and the whole ending, so .tar.gz stays in one
        // piece.
        QVERIFY2(key.startsWith("tickets/a b/report_") && key.endsWith(".tar.gz"), qPrintable(key));
        // The start tickets/a b/report_ is 19 characters long and the ending .tar.gz 7, so what
        // lies between is the time in seconds.
        const qint64 seconds = key.mid(19, key.size() - 19 - 7).toLongLong();
        QVERIFY(seconds >= before && seconds <= after);
        QCOMPARE(key, ReportDialog::objectKey("tickets/a b/", "report.tar.gz", seconds));
        QCOMPARE(record.value("file_type").toString(), QStringLiteral("tar.gz"));
        QCOMPARE(record.value("file_name").toString(), QStringLiteral("report.tar.gz"));
        // The text tarball bytes has 7 + 1 + 5 = 13 bytes.
        QCOMPARE(record.value("file_size").toInt(), 13);
        QCOMPARE(record.value("bucket").toString(), QStringLiteral("bkt"));
        QCOMPARE(record.value("region").toString(), QStringLiteral("oss-r1"));

        // The address: the bucket's host, the key's segments encoded, the signed query.
        QCOMPARE(upload.asked.size(), 1);
        const QUrl asked = upload.asked.at(0);
        QCOMPARE(asked.scheme(), QStringLiteral("https"));
        QCOMPARE(asked.host(), QStringLiteral("bkt.oss-r1.store.example"));
        // The blank becomes %20 while the slashes between the segments stay.
        QCOMPARE(asked.path(QUrl::FullyEncoded), "/tickets/a%20b/report_" + QString::number(seconds) + ".tar.gz");
        const QUrlQuery q(asked);
        QCOMPARE(q.queryItemValue("OSSAccessKeyId", QUrl::FullyDecoded), QStringLiteral("id 1"));
        QCOMPARE(q.queryItemValue("security-token", QUrl::FullyDecoded), QStringLiteral("st+1"));
        const QString expires = q.queryItemValue("Expires");
        // The signed address is good for one hour from the time it was made.
        QVERIFY(expires.toLongLong() >= before + 3600 && expires.toLongLong() <= after + 3600);
        // What is signed is the bucket and the key in plain form, with the blank not encoded,
        // followed by the security token. Signing the encoded path would give another value.
        const QByteArray signature = ReportDialog::storageSignature(
                "sec", expires, "/bkt/tickets/a b/report_" + QString::number(seconds) + ".tar.gz?security-token=st+1");
        QCOMPARE(q.queryItemValue("Signature", QUrl::FullyDecoded).toLatin1(), signature);

        const QJsonObject ticket = QJsonDocument::fromJson(requests.at(3).body).object();
        QCOMPARE(ticket.value("attachment").toArray(), QJsonArray{record});
        // The keys are sorted, so attachment comes ahead of contents and opens the body.
        QVERIFY(requests.at(3).body.startsWith("{\"attachment\":[{\"bucket\":\"bkt\",\"file_name\""));
    }

    // One empty credential value is enough to give up: after token and credential neither upload
    // nor ticket is sent.
    void credentialWithoutKeysFails()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("a.txt");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        scriptToken("T2");
        m_server->reply("GET", "/v1/support/oss/credential", 200,
                        "{\"data\":{\"access_key_id\":\"id\",\"access_key_secret\":\"\",\"bucket\":\"b\","
                        "\"region\":\"r\",\"security_token\":\"s\",\"upload_dir\":\"u/\"}}");
        ReportDialog d(0, nullptr);
        d.show();
        fill(d);
        QVERIFY(d.chooseAttachment(path));
        ModalResponder responder;
        responder.answer("OK");
        d.submitButton()->click();
        QVERIFY(responder.waitDone(10000));
        QVERIFY(responder.seen().value(0).startsWith("Issue Report|Submission failed!"));
        QCOMPARE(m_server->requestCount(), 2);
    }

    // A request without an answer is given up at the time limit; a second
    // click while it runs sends nothing, and the next Submit starts afresh.
    void timeOutEndsTheAttempt()
    {
        ReportDialog::s_timeoutMs = 300;
        // The first reply comes after 5000 ms, far beyond the limit of 300, and the second at
        // once.
        scriptToken("T1", 7200, 5000);
        scriptToken("T3", 7200, 0);
        m_server->reply("POST", "/v1/support/tickets", 200, "{}");
        ReportDialog d(0, nullptr);
        d.show();
        fill(d);
        ModalResponder responder;
        responder.answer("OK");
        d.submitButton()->click();
        // The button is off by now and ignores click(), so the second try calls accepted()
        // directly.
        d.accepted();
        QVERIFY(responder.waitDone(10000));
        QCOMPARE(responder.seen().size(), 1);
        QVERIFY(responder.seen().value(0).startsWith("Issue Report|Submission failed!"));
        QVERIFY(reportLog().contains("Issue Report requestTimedOut"));
        // Neither the second try nor the abandoned attempt sent anything further.
        QCOMPARE(m_server->requestCount(), 1);
        QVERIFY(d.isVisible() && d.submitButton()->isEnabled());

        ReportDialog::s_timeoutMs = 30000;
        responder.answer("OK");
        d.submitButton()->click();
        QVERIFY(responder.waitDone(10000));
        QCOMPARE(responder.seen().value(1), QStringLiteral("Issue Report|Your information has been submitted successfully! Thank you!"));
        const auto tickets = requestsTo("/v1/support/tickets");
        QCOMPARE(tickets.size(), 1);
        // T3 shows that the token of the abandoned request was not used.
        QCOMPARE(tickets.at(0).header("authorization"), QByteArray("Bearer T3"));
    }

    // Cancel while a request runs: the dialog goes without a message and the
    // wait cursor with it.
    void cancelWhileSendingEndsQuietly()
    {
        // Three seconds keep the request open while the dialog is cancelled.
        scriptToken("T1", 7200, 3000);
        ModalResponder responder;
        {
            // The dialog is destroyed at the end of this block, so the checks after it also cover
            // what its destructor leaves.
            ReportDialog d(0, nullptr);
            d.show();
            fill(d);
            d.submitButton()->click();
            // Waits until the request has reached the server, so that the cancel falls into a
            // running one.
            QVERIFY(m_server->waitForRequests(1));
            QVERIFY(QGuiApplication::overrideCursor());
            d.reject();
        }
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
        // Gives a message still waiting in the event queue the chance to appear.
        QCoreApplication::processEvents();
        QVERIFY(responder.seen().isEmpty());
    }

    // OK on the window's failure box only closes it; the report is a button
    // of its own, there only when the support service is set up, and its
    // text and ticket title fit the failure.
    void failureBoxOffersTheReportApart_data()
    {
        QTest::addColumn<bool>("service");
        QTest::addColumn<QString>("press");
        QTest::addColumn<bool>("reportShown");
        QTest::newRow("OK closes") << true << "OK" << false;
        QTest::newRow("report button") << true << "Report Issue..." << true;
        QTest::newRow("no service, no report button") << false << "OK" << false;
    }
    void failureBoxOffersTheReportApart()
    {
        QFETCH(bool, service);
        QFETCH(QString, press);
        QFETCH(bool, reportShown);
        // Without the app key serviceAvailable answers false; init puts the key back for the next
        // row.
        if (!service)
            SensitiveData::s_accountAppKey.clear();
        QCOMPARE(ReportDialog::serviceAvailable(), service);
        QTemporaryDir dir;
        const auto window = makeMainWindow();
        AppFrame& frame = *AppFrame::of(window.get());
        ModalResponder responder;
        QStringList buttons;
        // Collects the visible captions before pressing, because the box is gone afterwards.
        responder.answer([&buttons, press](QWidget* modal) {
            for (QAbstractButton* b : modal->findChildren<QAbstractButton*>())
                if (b->isVisibleTo(modal) && !b->text().isEmpty())
                    buttons << b->text();
            QAbstractButton* b = ModalResponder::findButton(modal, press);
            QVERIFY(b);
            b->click();
        });
        QString heading;
        bool asChild = false;
        // A second window is expected in the report row only; a queued answer without a window
        // would leave waitDone waiting.
        if (reportShown)
            responder.answer([&](QWidget* modal) {
                auto* report = qobject_cast<ReportDialog*>(modal);
                QVERIFY(report);
                asChild = report->parentWidget() == window.get() && report->isModal();
                for (QLabel* l : report->findChildren<QLabel*>())
                    heading += l->text() + QLatin1Char('|');
                // Closed without Submit, which is why the server sees no request at the end.
                modal->close();
            });
        // The folder is empty, so opening gone.rmfx fails and brings up the box.
        QVERIFY(!frame.commands<DocumentCommands>()->openDocumentFile(dir.filePath("gone.rmfx")));
        QVERIFY2(responder.waitDone(), qPrintable(responder.seen().join('\n') + responder.errors().join('\n')));
        QVERIFY(responder.seen().value(0).startsWith("Open File|Open failed, the linked file are moved or deleted!"));
        QVERIFY(!responder.seen().value(0).contains("to report"));
        QCOMPARE(buttons.contains("Report Issue..."), service);
        QCOMPARE(responder.seen().size(), reportShown ? 2 : 1);
        if (reportShown) {
            QVERIFY(asChild);
            QVERIFY2(heading.contains("a problem opening your file"), qPrintable(heading));
            QVERIFY(!heading.contains("import"));
        }
        QCOMPARE(m_server->requestCount(), 0);
    }

    void ticketTitleFollowsTheKind_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("heading");
        QTest::newRow("open") << int(ReportDialog::OpenFailed) << "open file" << "opening your file";
        QTest::newRow("import") << int(ReportDialog::ImportFailed) << "import file" << "importing your file";
        QTest::newRow("save") << int(ReportDialog::SaveFailed) << "save file" << "saving your file";
        QTest::newRow("crash") << int(ReportDialog::Crashed) << "program error" << "closed unexpectedly";
    }
    void ticketTitleFollowsTheKind()
    {
        QFETCH(int, kind);
        QFETCH(QString, title);
        QFETCH(QString, heading);
        scriptToken("T1");
        m_server->reply("POST", "/v1/support/tickets", 200, "{}");
        ReportDialog d(kind, nullptr);
        QCOMPARE(d.kind(), kind);
        QString labels;
        for (QLabel* l : d.findChildren<QLabel*>())
            labels += l->text() + QLatin1Char('|');
        // The heading is there as soon as the dialog is built, before it is shown.
        QVERIFY2(labels.contains(heading), qPrintable(labels));
        d.show();
        fill(d);
        ModalResponder responder;
        responder.answer("OK");
        d.submitButton()->click();
        QVERIFY(responder.waitDone(10000));
        const auto tickets = requestsTo("/v1/support/tickets");
        QCOMPARE(tickets.size(), 1);
        QCOMPARE(QJsonDocument::fromJson(tickets.at(0).body).object().value("title").toString(), title);
    }

    // Under the window, with its page set up, the report offers the
    // customer-service chat; without the window (after a crash) or the page it does not.
    void customerServiceLink()
    {
        const auto window = makeMainWindow();
        // Finds the label by the end of its link, which leaves the address out of the search;
        // nullptr when there is none.
        const auto linkOf = [](QDialog& d) -> QLabel* {
            for (QLabel* l : d.findChildren<QLabel*>())
                if (l->text().contains(QLatin1String(">Customer Service</a>")))
                    return l;
            return nullptr;
        };
        SensitiveData::s_customerServicePage = QStringLiteral("https://service.example/chat");
        ReportDialog alone(4, nullptr);
        QVERIFY(!linkOf(alone));
        ReportDialog report(0, window.get());
        QVERIFY(linkOf(report));
        // The window remains, so this shows that the window alone does not bring the link.
        SensitiveData::s_customerServicePage.clear();
        ReportDialog withoutPage(0, window.get());
        QVERIFY(!linkOf(withoutPage));
    }

    // Closing the box by its window, without a button, counts as a refusal: one box is seen and no
    // report follows.
    void closingTheBoxOtherwiseOffersNothing()
    {
        const auto window = makeMainWindow();
        AppFrame& frame = *AppFrame::of(window.get());
        ModalResponder responder;
        responder.answer([](QWidget* modal) { modal->close(); });
        QVERIFY(frame.get<IssueReportForCanvas>());
        frame.get<IssueReportForCanvas>()->showReportIssueBox(2, QStringLiteral("Save to Cloud"), QStringLiteral("Failed."));
        QVERIFY(responder.waitDone());
        QCOMPARE(responder.seen().size(), 1);
    }

private:
    // Defined below the class, after the include of JXConnector.h that it needs.
    static QByteArray JXConnector_serial();
};

#include "JXConnector.h"
QByteArray TestAppIssueReport::JXConnector_serial()
{
    return JXConnector::connectPort().toUtf8();
}

QTEST_MAIN(TestAppIssueReport)
#include "test_app_issuereport.moc"
