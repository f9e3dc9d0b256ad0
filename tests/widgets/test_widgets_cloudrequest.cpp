// Requests to the product's services: addresses and bodies with encoded
// values, headers and the Bearer token, the reply verdict, the bounded wait,
// upload MIME types and the network-error box.
#include <QtTest>

#include <QAbstractButton>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTcpServer>
#include <QUrlQuery>

#include "CloudRequest.h"
#include "FakeHttpServer.h"
#include "JXConfig.h"
#include "JXDocument.h"
#include "JXVersion.h"
#include "ModalResponder.h"
#include "TestConfigDir.h"

// The network tests share one path: a FakeHttpServer is given its answer, CloudRequest builds the
// address and request, waitFor() runs until the reply ends, and the checks then look at what the
// server received or at what judge() made of the reply.
class TestWidgetsCloudRequest : public QObject
{
    Q_OBJECT
    TestConfigDir m_config;

private slots:
    // Suffixes match in either case. The type mostly repeats the suffix, so jpg gives image/jpg
    // and jpeg gives image/jpeg, while pgm and pbm share image/ppm. The empty suffix and unknown
    // ones fall back to text/html.
    void mimeTypes_data()
    {
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<QString>("type");
        QTest::newRow("svg") << "svg" << "image/svg+xml";
        QTest::newRow("xml") << "xml" << "text/xml";
        QTest::newRow("capitals") << "PNG" << "image/png";
        QTest::newRow("jpeg") << "jpeg" << "image/jpeg";
        QTest::newRow("jpg") << "jpg" << "image/jpg";
        QTest::newRow("tiff") << "Tiff" << "image/tiff";
        QTest::newRow("tif") << "tif" << "image/tif";
        QTest::newRow("gif") << "gif" << "image/gif";
        QTest::newRow("bmp") << "bmp" << "image/bmp";
        QTest::newRow("ppm") << "ppm" << "image/ppm";
        QTest::newRow("pgm") << "pgm" << "image/ppm";
        QTest::newRow("pbm") << "PBM" << "image/ppm";
        QTest::newRow("json") << "json" << "application/json";
        QTest::newRow("JSON") << "JSON" << "application/json";
        QTest::newRow("empty") << "" << "text/html";
        QTest::newRow("doc") << "doc" << "text/html";
        // The suffix is expected without its dot; with one it counts as unknown, even for a known
        // type.
        QTest::newRow("dotted") << ".png" << "text/html";
    }
    void mimeTypes()
    {
        QFETCH(QString, suffix);
        QFETCH(QString, type);
        QCOMPARE(mimeTypeForSuffix(suffix), type);
    }

    // Values reach the server exactly as given, whatever they hold.
    void valuesSurviveEncoding_data()
    {
        QTest::addColumn<QString>("value");
        QTest::newRow("ampersand") << "R&D plan";
        QTest::newRow("hash") << "#1 and the rest";
        QTest::newRow("plus") << "a+b";
        QTest::newRow("equals and percent") << "x=1%20";
        QTest::newRow("unicode") << QString::fromUtf8("Pläne/2026 ✓");
        QTest::newRow("empty") << "";
    }
    void valuesSurviveEncoding()
    {
        // The same value travels twice, in the query of the address and in the form body, because
        // the two are encoded by separate functions.
        QFETCH(QString, value);
        FakeHttpServer server;
        server.setFallback({200, R"({"status":"success","data":{}})", {}, 0});
        const QString base = server.url("/").toString();
        // The base ends in a slash and the path starts without one, so the joined path is
        // /api/user/42/share.
        const QUrl url = CloudRequest::address(base, "api/user/42/share", {{"obj", value}, {"pro", "rf"}});
        QNetworkAccessManager manager;
        const QByteArray body = CloudRequest::formBody({{"title", value}, {"download", "1"}});
        QNetworkReply* reply = manager.post(CloudRequest::build(url, CloudRequest::Content::Form, "T"), body);
        QVERIFY(CloudRequest::waitFor(reply, 5000));
        QVERIFY(CloudRequest::judge(reply).ok());
        QCOMPARE(server.requestCount(), 1);
        const FakeHttpServer::Request got = server.requests().at(0);
        QCOMPARE(got.path, QByteArray("/api/user/42/share"));
        const QUrlQuery query(QString::fromLatin1(got.query));
        // An ampersand left bare would split the value: "R&D plan" would arrive as obj=R plus an
        // item "D plan", making three items instead of two. A bare hash would cut off the rest of
        // the query as a fragment.
        QCOMPARE(query.queryItems(QUrl::FullyDecoded).size(), 2);
        // Decoding happens once, so the percent sign itself must be encoded: "x=1%20" has to
        // travel with %2520 to come back as %20 and not as a blank.
        QCOMPARE(query.queryItemValue("obj", QUrl::FullyDecoded), value);
        QCOMPARE(query.queryItemValue("pro", QUrl::FullyDecoded), QString("rf"));
        // A form decoder reads "+" as a blank: the body has none of its own.
        QVERIFY(!got.body.contains('+'));
        // QUrlQuery keeps a plus as a plus, unlike a form decoder, so this comparison alone would
        // accept a bare "+" in the body. That is why the body is searched for one first.
        const QUrlQuery form(QString::fromLatin1(got.body));
        QCOMPARE(form.queryItemValue("title", QUrl::FullyDecoded), value);
        QCOMPARE(form.queryItemValue("download", QUrl::FullyDecoded), QString("1"));
    }

    // A null token and an empty one differ: QString() sends no Authorization header, while ""
    // still sends the word Bearer. The content kind is stored as an int, which needs no metatype
    // registration, and is cast back in headers().
    void headers_data()
    {
        QTest::addColumn<int>("content");
        QTest::addColumn<QString>("token");
        QTest::addColumn<bool>("foreign");
        QTest::addColumn<QByteArray>("type");
        QTest::addColumn<QByteArray>("authorization");
        using C = CloudRequest::Content;
        QTest::newRow("form with token") << int(C::Form) << "T" << false
                                         << QByteArray("application/x-www-form-urlencoded") << QByteArray("Bearer T");
        // The token goes into the header as UTF-8, so the letter ö becomes the two bytes c3 b6.
        QTest::newRow("json, UTF-8 token") << int(C::Json) << QString::fromUtf8("tö") << false
                                           << QByteArray("application/json") << QByteArray("Bearer t\xc3\xb6");
        // (the server reads header values without their trailing blank)
        QTest::newRow("empty token still sent") << int(C::Form) << "" << false
                                                << QByteArray("application/x-www-form-urlencoded") << QByteArray("Bearer");
        QTest::newRow("no token") << int(C::Octet) << QString() << false << QByteArray("application/octet-stream")
                                  << QByteArray();
        // The boundary is fixed in the header, so a multipart body must use this same string
        // between its parts or the receiver cannot split it.
        QTest::newRow("multipart") << int(C::Multipart) << QString() << false
                                   << QByteArray("multipart/form-data; boundary=JXATA170414") << QByteArray();
        QTest::newRow("foreign service") << int(C::Octet) << QString() << true << QByteArray("application/octet-stream")
                                         << QByteArray();
    }
    void headers()
    {
        QFETCH(int, content);
        QFETCH(QString, token);
        QFETCH(bool, foreign);
        QFETCH(QByteArray, type);
        QFETCH(QByteArray, authorization);
        FakeHttpServer server;
        server.setFallback({200, R"({"status":"success"})", {}, 0});
        const QUrl url = CloudRequest::address(server.url("/").toString(), "api/aws/7/obj/info");
        // buildForeign() takes no token, and its request must also lack the X-Requested-With
        // header that the product's own services get.
        const QNetworkRequest request = foreign
            ? CloudRequest::buildForeign(url, CloudRequest::Content(content))
            : CloudRequest::build(url, CloudRequest::Content(content), token);
        QNetworkAccessManager manager;
        // This reply is not passed to judge(); it is a child of the manager and is deleted with it
        // when the test ends.
        QVERIFY(CloudRequest::waitFor(manager.get(request), 5000));
        QCOMPARE(server.requestCount(), 1);
        const FakeHttpServer::Request got = server.requests().at(0);
        // With no query items the target is the bare path, without a trailing question mark.
        QCOMPARE(got.target, QByteArray("/api/aws/7/obj/info"));
        QCOMPARE(got.header("content-type"), type);
        QCOMPARE(got.header("x-requested-with"), foreign ? QByteArray() : QByteArray("XMLHttpRequest"));
        // Presence is checked apart from the value, because a missing header also reads as an
        // empty array and the next line could not tell the two apart.
        QCOMPARE(got.headers.contains("authorization"), !authorization.isEmpty());
        QCOMPARE(got.header("authorization"), authorization);
        QVERIFY(!got.target.contains("token"));
    }

    void storageSegment_data()
    {
        QTest::addColumn<int>("packing");
        QTest::addColumn<QString>("segment");
        QTest::newRow("home market") << 4 << "api/oss/";
        QTest::newRow("international") << 1 << "api/aws/";
    }
    void storageSegment()
    {
        QFETCH(int, packing);
        QFETCH(QString, segment);
        // The packing ID is static and shared with the other tests, so the old value is kept and
        // put back.
        const int before = JXVersion::s_langPackingID;
        JXVersion::s_langPackingID = packing;
        QCOMPARE(CloudRequest::storageSegment(), segment);
        JXVersion::s_langPackingID = before;
        // An empty base gives an empty address, not a relative one made of the path alone.
        QVERIFY(CloudRequest::address(QString(), "api/x").isEmpty());
    }

    // Each kind of reply gets its verdict and the one message every caller shows for it.
    void verdict_data()
    {
        QTest::addColumn<int>("status"); // -1: nothing listens
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("parsed");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("msg");
        QTest::addColumn<int>("failure");
        QTest::addColumn<QString>("text");
        // Ends the message when the service sent no msg of its own; a msg such as "file num is
        // over limit" takes its place.
        const QString tryLater = "\n\nPlease try again later.";
        // On success the failure column holds the HTTP status, 200, and the text is empty.
        QTest::newRow("success") << 200 << QByteArray(R"({"status":"success","data":{"k":1}})") << true << true << ""
                                 << 200 << "";
        QTest::newRow("status error on 200")
            << 200 << QByteArray(R"({"status": "error","msg":"file num is over limit"})") << true << false
            << "file num is over limit" << int(CloudRequest::FailRefused)
            << "The service did not carry out the request: file num is over limit";
        // The status word is compared with its case, so "Success" counts as a refusal although the
        // HTTP status is 200.
        QTest::newRow("status in capitals") << 200 << QByteArray(R"({"status":"Success"})") << true << false << ""
                                            << int(CloudRequest::FailRefused)
                                            << "The service did not carry out the request." + tryLater;
        QTest::newRow("not JSON") << 200 << QByteArray("<html>") << false << false << ""
                                  << int(CloudRequest::FailUnreadable) << "The service's answer could not be read." + tryLater;
        QTest::newRow("empty answer") << 200 << QByteArray() << false << false << "" << int(CloudRequest::FailUnreadable)
                                      << "The service's answer could not be read." + tryLater;
        // The HTTP status outranks the body: the JSON is parsed and says success, yet the verdict
        // is not ok and the failure is 500.
        QTest::newRow("HTTP error with success body")
            << 500 << QByteArray(R"({"status":"success"})") << true << false << "" << 500
            << "The service answered with an error.\n\nStatus code 500";
        // An HTTP error also outranks an unreadable body, so this gives 401 and not
        // FailUnreadable.
        QTest::newRow("token refused") << 401 << QByteArray() << false << false << "" << 401
                                       << "The service answered with an error.\n\nStatus code 401";
        QTest::newRow("no service") << -1 << QByteArray() << false << false << "" << int(CloudRequest::FailNoConnection)
                                    << "Connection error.\n\nPlease check your network connection or firewall settings.";
    }
    void verdict()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, parsed);
        QFETCH(bool, ok);
        QFETCH(QString, msg);
        QFETCH(int, failure);
        QFETCH(QString, text);
        FakeHttpServer server;
        server.reply("GET", "/r", status, body);
        QUrl url = server.url("/r");
        // Listening briefly yields a port that was free, and closing it again leaves nothing there
        // to accept the connection. The port is read before close(), since a closed server reports
        // 0.
        if (status < 0) {
            QTcpServer probe;
            QVERIFY(probe.listen(QHostAddress::LocalHost));
            url.setPort(probe.serverPort());
            probe.close();
        }
        QNetworkAccessManager manager;
        // The QPointer turns null once the reply is deleted, which the last check of this test
        // waits for.
        QPointer<QNetworkReply> reply = manager.get(CloudRequest::build(url, CloudRequest::Content::Form));
        QVERIFY(CloudRequest::waitFor(reply, 5000));
        const CloudRequest::Verdict v = CloudRequest::judge(reply);
        // Without a connection there is no HTTP status, so the row's -1 is expected as 0.
        QCOMPARE(v.status, qMax(status, 0));
        QCOMPARE(v.body, body);
        QCOMPARE(v.parsed, parsed);
        QCOMPARE(v.ok(), ok);
        QCOMPARE(v.msg, msg);
        QCOMPARE(v.error != QNetworkReply::NoError, status >= 400 || status < 0);
        if (ok)
            QCOMPARE(v.data.toObject().value("k").toInt(), 1);
        QCOMPARE(CloudRequest::failureOf(v), failure);
        // The failure number and the msg are enough to build the text, so a caller can keep those
        // two and drop the reply.
        QCOMPARE(CloudRequest::failureText(failure, v.msg), text);
        // Handed to deleteLater.
        QTRY_VERIFY(reply.isNull());
    }

    // A server that never answers ends the wait at its limit, the reply aborted.
    void waitEndsAtItsLimit()
    {
        FakeHttpServer server;
        // The answer is held back for 60000 ms, far beyond the 200 ms limit below. The 5000 ms
        // bound on the clock leaves room for a slow machine and still proves that the wait did not
        // last until the answer.
        server.reply("GET", "/slow", 200, "{}", {}, 60000);
        QNetworkAccessManager manager;
        QNetworkReply* reply = manager.get(CloudRequest::build(server.url("/slow"), CloudRequest::Content::Form));
        QElapsedTimer clock;
        clock.start();
        QVERIFY(!CloudRequest::waitFor(reply, 200));
        QVERIFY(clock.elapsed() < 5000);
        // The abort has completed by the time waitFor() returns, so the caller may read the error
        // at once.
        QVERIFY(reply->isFinished());
        QCOMPARE(reply->error(), QNetworkReply::OperationCanceledError);
        // After a timeout the reply still belongs to the caller; judge() was not called, so it is
        // deleted here.
        delete reply;
    }

    // No firewall rules on this system: the caller's text in every state.
    void networkErrorShowsCallersText_data()
    {
        QTest::addColumn<int>("firewallState");
        QTest::addColumn<QString>("title");
        QTest::newRow("state 0") << 0 << "Network Reply";
        QTest::newRow("state 3") << 3 << "Network";
    }
    void networkErrorShowsCallersText()
    {
        QFETCH(int, firewallState);
        QFETCH(QString, title);
        // The pointer must be set first, because the next line writes through it.
        JXDocument::s_config = &JXConfig::instance();
        JXDocument::s_config->firewallRuleState = firewallState;
        const QString text = "Connection error.\n\nPlease check your network connection or firewall settings.";
        ModalResponder responder;
        // Starts as true so that the check below fails if the handler does not run.
        bool hasParent = true;
        QStringList buttons;
        // Registered before showNetworkError() so that it is in place when the box opens. It
        // captures by reference, and the locals it fills are read after waitDone().
        responder.answer([&](QWidget* box) {
            hasParent = box->parentWidget() != nullptr;
            QList<QAbstractButton*> shown;
            // Hidden buttons and those without text are left out, so the list holds what the user
            // can read and press.
            for (QAbstractButton* button : box->findChildren<QAbstractButton*>())
                if (button->isVisible() && !button->text().isEmpty())
                    shown << button;
            // The texts are collected before the click, which may close the box.
            for (QAbstractButton* button : shown)
                buttons << button->text();
            if (!shown.isEmpty())
                shown.first()->click();
        });
        showNetworkError(title, text);
        QVERIFY(responder.waitDone());
        QVERIFY(!hasParent);
        QCOMPARE(buttons, QStringList{"OK"});
        QCOMPARE(responder.seen().size(), 1);
        // A seen entry starts with the box title and a bar, as in "Network Reply|".
        QVERIFY2(responder.seen().at(0).startsWith(title + "|"), qPrintable(responder.seen().at(0)));
        QVERIFY2(responder.seen().at(0).contains("Please check your network connection"), qPrintable(responder.seen().at(0)));
        QVERIFY(!responder.seen().at(0).contains("administrator"));
        // The config is one shared instance, so the state goes back to 0 for whatever runs next.
        JXDocument::s_config->firewallRuleState = 0;
    }
};

QTEST_MAIN(TestWidgetsCloudRequest)
#include "test_widgets_cloudrequest.moc"
