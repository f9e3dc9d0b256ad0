// The cloud file manager's frame against a fake service on 127.0.0.1: the
// dispatcher's result for every kind of reply, reply tags, time-outs, stale
// replies, busy scopes, the wait loops and the small helpers.
#include <QtTest>

#include <QDir>
#include <QMainWindow>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTcpServer>

#include "AppFrame.h"
#include "AppWindow.h"
#include "CloudRequest.h"
#include "DocumentCommands.h"
#include "FakeHttpServer.h"
#include "JXCloudManager.h"
#include "JXConfig.h"
#include "JXDocument.h"
#include "MdiView.h"
#include "ModalResponder.h"
#include "RunningLogText.h"
#include "TestConfigDir.h"

namespace {
// One emission of requestFinished, unpacked from the variant list that QSignalSpy records: first
// argument the kind, second the result.
struct Finished
{
    uint kind;
    uint result;
};

// A port on 127.0.0.1 that nothing listens on.
quint16 closedPort()
{
    // listen() without a port lets the system pick a free one. The number is read before close(),
    // because serverPort() gives 0 once the server has stopped listening. Nothing holds the port
    // after the return, so the number is meant for use straight away.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}
} // namespace

// One window, manager and document serve the whole run, while the fake server is new for each test
// row. Flags, the request timer and success steps therefore carry over between rows unless
// cleanup() resets them, and a test that changes other shared state has to put it back itself.
class TestCloudManager : public QObject
{
    Q_OBJECT
    TestConfigDir m_config;
    // Owns the window. The manager is a child of it, so resetting this pointer ends m_cloud as
    // well; the raw pointers below it own nothing, apart from m_server.
    std::unique_ptr<QMainWindow> m_window;
    AppFrame* m_frame = nullptr;
    JXCloudManager* m_cloud = nullptr;
    JXDocument* m_doc = nullptr;
    // Made in init() and deleted in cleanup(), so canned replies and the request count start
    // afresh for each row.
    FakeHttpServer* m_server = nullptr;

    // Sends a GET to the fake server. Without a document the request belongs to the manager's own
    // scope, with one to that document's. The result is null when the scope is busy. The base
    // address already ends in a slash, so mid(1) takes the leading one off the path: "/api/r"
    // becomes "api/r".
    QNetworkReply* send(int kind, const QString& path, JXDocument* doc = nullptr, int saveType = -1)
    {
        const QUrl url = CloudRequest::address(m_server->url("/").toString(), path.mid(1));
        return m_cloud->sendRequest(kind, CloudRequest::build(url, CloudRequest::Content::Form, "T"),
                                    JXCloudManager::Verb::Get, {}, doc, saveType);
    }
    static QList<Finished> finished(const QSignalSpy& spy)
    {
        QList<Finished> out;
        for (const QList<QVariant>& args : spy)
            out.append({args.at(0).toUInt(), args.at(1).toUInt()});
        return out;
    }

private slots:
    void initTestCase()
    {
        // A static pointer that the tests read and write directly; it is set before the window and
        // the document are made.
        JXDocument::s_config = &JXConfig::instance();
        m_window = makeMainWindow();
        m_frame = AppFrame::of(m_window.get());
        QVERIFY(m_frame);
        m_cloud = JXCloudManager::of(m_frame);
        QVERIFY(m_cloud);
        // The new drawing gives the view the document that stands for "a document" in all later
        // tests.
        m_frame->commands<DocumentCommands>()->newDrawing();
        m_doc = m_frame->mdiView()->document();
        QVERIFY(m_doc);
    }
    void cleanupTestCase()
    {
        // The order matters: the document is still needed for this call, closing needs the frame's
        // commands, and the window goes last because frame and manager depend on it.
        m_doc->setModified(false, false);
        m_frame->commands<DocumentCommands>()->closeAllDocuments();
        m_window.reset();
    }
    void init()
    {
        m_server = new FakeHttpServer;
        QVERIFY(m_server->isListening());
    }
    void cleanup()
    {
        // The steps set by the tests are lambdas that hold references to the test's local
        // variables, so they must be taken out before a later reply could call them. Qt Test runs
        // cleanup() after a failed check too, which makes this the right place.
        m_cloud->setSuccessStep(CAT_SVGPost, nullptr);
        m_cloud->setSuccessStep(CAT_SaveFile, nullptr);
        // Stops a 30 s time-out left armed by a test that ended early, which would otherwise fire
        // in the middle of a later one. The flags below are cleared for the same reason: a scope
        // left busy would refuse the next send().
        m_cloud->requestTimer()->stop();
        m_cloud->setBusy(false);
        m_doc->requestRunning = false;
        delete m_server;
        m_server = nullptr;
    }

    // The window makes one manager, kept for the run; the canvas uses the same.
    void oneManagerInTheWindow()
    {
        QCOMPARE(JXCloudManager::of(m_frame), m_cloud);
        // The cast turns the manager pointer into its base class pointer, so that both sides of
        // QCOMPARE have the same type.
        QCOMPARE(m_frame->commands<DocumentCommands>()->cloudManager(), static_cast<CloudForCanvas*>(m_cloud));
        QCOMPARE(m_cloud->parent(), m_window.get());
        QVERIFY(m_cloud->networkManager());
        QVERIFY(m_cloud->shareManager());
        QVERIFY(m_cloud->networkManager() != m_cloud->shareManager());
        QVERIFY(!m_cloud->requestTimer()->isActive());
        QVERIFY(!m_cloud->shareTimer()->isActive());
        QVERIFY(!m_cloud->isBusy());
        // No firewall step at start: the rule state stays as it was.
        QCOMPARE(JXDocument::s_config->firewallRuleState, 0);
        // Elsewhere it has no managers and sends nothing.
        QObject other;
        // The parent here is a plain QObject, not a main window, and that alone leaves the manager
        // without network managers and timers; sendRequest() then returns null instead of failing.
        // Being declared after its parent, it is destroyed first and leaves the parent's child
        // list in time.
        JXCloudManager loose(&other);
        QVERIFY(!loose.networkManager());
        QVERIFY(!loose.requestTimer());
        QVERIFY(!loose.sendRequest(CAT_PersonalList, QNetworkRequest(m_server->url("/x")), JXCloudManager::Verb::Get));
        QCOMPARE(m_server->requestCount(), 0);
    }

    // Each row gives a kind and a way of answering, and the expected outcome on four channels: the
    // success step, the signal's result, the running log and the message box. An empty logLine
    // means the log is not checked, not that it must stay empty.
    void dispatcher_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("how");   // "reply", "refused", "abort"
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("routed");   // the kind's success step ran
        QTest::addColumn<int>("result");    // -1: nothing reported
        QTest::addColumn<QString>("logLine");
        QTest::addColumn<QString>("message"); // the box the window shows, "" for none
        const QString connection = "Connection error.\n\nPlease check your network connection or firewall settings.";
        const QString refused = "The service did not carry out the request.\n\nPlease try again later.";
        const QString unreadable = "The service's answer could not be read.\n\nPlease try again later.";
        // An aborted reply is the end of a wait (waitFor's limit): a time-out.
        const QString timedOut =
            "The service did not answer in time.\n\nPlease check your network connection and try again.";
        const QByteArray ok = R"({"status":"success","data":{}})";
        // This kind is judged by its status code: 204 with an empty body runs the step, whereas
        // the next row's 200 fails with result 7 although its body says success.
        QTest::newRow("share image 204") << int(CAT_SVGPost) << "reply" << 204 << QByteArray() << true << -1 << "" << QString();
        QTest::newRow("share image 200")
                << int(CAT_SVGPost) << "reply" << 200 << ok << false << 7
                << "cloudRequestFinished-----CAT_SVGPost-----HttpStatusCodeAttribute!=204" << refused;
        QTest::newRow("connection refused") << int(CAT_PersonalList) << "refused" << 0 << QByteArray() << false << 5
                                            << "cloudRequestFinished-----The network is not currently accessible"
                                            << connection;
        // Status 0 is not sent: the reply is cut off before the server answers.
        QTest::newRow("aborted") << int(CAT_PersonalList) << "abort" << 0 << QByteArray() << false << 4 << "" << timedOut;
        // With an HTTP error the body decides. JSON gives result 6 and no box; a body that does
        // not parse gives 7 and a box naming the status code, as the next row shows.
        QTest::newRow("HTTP 500, JSON") << int(CAT_PersonalList) << "reply" << 500 << QByteArray(R"({"status":"error"})")
                                        << false << 6 << "cloudRequestFinished-----RequestErr" << QString();
        QTest::newRow("HTTP 500, not JSON") << int(CAT_PersonalList) << "reply" << 500 << QByteArray("<html>oops")
                                            << false << 7 << "cloudRequestFinished-----ServerErr"
                                            << QString("The service answered with an error.\n\nStatus code 500");
        // The same error body is treated by kind: object info and version end silently, with no
        // signal and no box, while the list two rows on reports 7 and tells the user.
        QTest::newRow("object info says error") << int(CAT_ObjInfo) << "reply" << 200
                                                << QByteArray(R"({"status":"error"})") << false << -1
                                                << "cloudRequestFinished-----status != success" << QString();
        QTest::newRow("version says error") << int(CAT_ObjVersion) << "reply" << 200
                                            << QByteArray(R"({"status":"error"})") << false << -1 << "" << QString();
        QTest::newRow("list says error") << int(CAT_PersonalList) << "reply" << 200
                                         << QByteArray(R"({"status":"error"})") << false << 7 << "" << refused;
        QTest::newRow("not JSON") << int(CAT_PersonalList) << "reply" << 200 << QByteArray("<html>") << false << 7
                                  << "cloudRequestFinished-----parseError" << unreadable;
        // No step is set for the list, so "routed" is false although the request succeeds. The 1
        // is the manager's own result, the one lateReplyAfterTimeOut() names CloudResultHandled.
        QTest::newRow("list success") << int(CAT_PersonalList) << "reply" << 200 << ok << false << 1 << "" << QString();
        // The 0 is what the test's own step returns: a step's return value becomes the reported
        // result.
        QTest::newRow("save signature success") << int(CAT_SaveFile) << "reply" << 200 << ok << true << 0 << "" << QString();
        // The signed open's step reports itself: with no open under way there is no file to write.
        QTest::newRow("signed open reports itself") << int(CAT_OpenPersonalFile) << "reply" << 200 << ok << false
                                                    << int(CloudResultHttpError) << "" << QString();
        // Without the signature there is nothing to download: a failure, never silence.
        QTest::newRow("signed open without data") << int(CAT_OpenPersonalFile) << "reply" << 200
                                                  << QByteArray(R"({"status":"success"})") << false
                                                  << int(CloudResultFailed) << "" << QString();
        // A null "data" counts the same as a missing one.
        QTest::newRow("signed open with null data") << int(CAT_OpenPersonalFile) << "reply" << 200
                                                    << QByteArray(R"({"status":"success","data":null})") << false
                                                    << int(CloudResultFailed) << "" << QString();
        // Neither outcome of this kind is signalled; it shows in isProxyOk(), which the test
        // checks at its end.
        QTest::newRow("proxy check") << int(CAT_ProxyCheck) << "reply" << 200 << QByteArray() << false << -1 << "" << QString();
        QTest::newRow("proxy check refused") << int(CAT_ProxyCheck) << "refused" << 0 << QByteArray() << false << -1
                                             << "" << QString();
        QTest::newRow("first-start report") << int(CAT_InstallOpen) << "reply" << 200 << QByteArray() << false << -1
                                            << "" << QString();
        // The same refused connection gives 5 for the list but 8 here, with another log line and
        // text.
        QTest::newRow("first-start report refused")
                << int(CAT_InstallOpen) << "refused" << 0 << QByteArray() << false << 8
                << "cloudRequestFinished-----OperationCanceledError StatusCode0" << QString("Operation Canceled");
        QTest::newRow("kind 0 answered") << int(CAT_None) << "reply" << 200 << ok << false << -1 << "" << QString();
    }
    void dispatcher()
    {
        QFETCH(int, kind);
        QFETCH(QString, how);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, routed);
        QFETCH(int, result);
        QFETCH(QString, logLine);
        QFETCH(QString, message);
        // Emptied so that the check at the end sees what this row's reply wrote, not an earlier
        // row's.
        JXDocument::s_config->reportedVersion.clear();
        int steps = 0;
        JXDocument* stepDoc = nullptr;
        // A value that no row sends, so a step that was not run cannot pass for one that was.
        int stepType = -9;
        // Records how it was called. For the share image it returns CloudResultNone, which is why
        // that row expects the step to run and yet no signal; otherwise it returns success,
        // reported as 0.
        auto step = [&](const QJsonDocument&, JXDocument* doc, int saveType) {
            ++steps;
            stepDoc = doc;
            stepType = saveType;
            return kind == CAT_SVGPost ? int(CloudResultNone) : int(CloudResultSuccess);
        };
        m_cloud->setSuccessStep(CAT_SVGPost, step);
        m_cloud->setSuccessStep(CAT_SaveFile, step);
        // A refused request goes to a closed port, so the route set here is not the one it asks
        // for. For "abort" the answer is held back 5 s, which keeps the request open until the
        // test cuts it off.
        if (how == "refused")
            m_server->reply("GET", "/never", 200, "");
        else
            m_server->reply("GET", "/api/r", status, body, {}, how == "abort" ? 5000 : 0);
        QSignalSpy spy(m_cloud, &JXCloudManager::requestFinished);
        // The log keeps growing through the run, so its present length is kept and only what comes
        // after it is examined.
        const QByteArray logBefore = runningLogText();
        ModalResponder responder;
        // The window tells the user about a request that failed on its way.
        const bool told = result == 4 || result == 5 || result == 7 || result == 8;
        // The answer is queued before sending, since the box can open while waitReply() is still
        // running below.
        if (kind == CAT_OpenPersonalFile || told)
            responder.answer(QMessageBox::Ok);

        QNetworkReply* reply = nullptr;
        if (how == "refused") {
            // send() builds its address from the fake server, so the refused case makes its
            // request by hand, with the same document and save type 1.
            const QUrl url(QStringLiteral("http://127.0.0.1:%1/api/r").arg(closedPort()));
            reply = m_cloud->sendRequest(kind, CloudRequest::build(url, CloudRequest::Content::Form, "T"),
                                         JXCloudManager::Verb::Get, {}, m_doc, 1);
        } else {
            reply = send(kind, "/api/r", m_doc, 1);
        }
        QVERIFY(reply);
        // These checks run before any event is processed, so they show what sendRequest() does at
        // once: it marks the document, notes the kind and arms the time-out. The timer's object
        // name carries the handle of the document the time-out belongs to.
        QVERIFY(m_doc->requestRunning);
        QCOMPARE(m_doc->requestKind, kind);
        QVERIFY(m_cloud->requestTimer()->isActive());
        QCOMPARE(m_cloud->requestTimer()->interval(), 30000);
        QCOMPARE(m_cloud->requestTimer()->objectName(), JXCloudManager::documentHandle(m_doc));
        if (how == "abort") {
            // Waits until the request has reached the server, so that the abort hits a request
            // under way and not one still being set up.
            QVERIFY(m_server->waitForRequests(1));
            reply->abort();
        }
        // By the time this returns the reply has been dispatched, so everything below can be
        // checked without further waiting.
        m_cloud->waitReply(reply);

        QVERIFY(!m_doc->requestRunning);
        QVERIFY(!m_cloud->requestTimer()->isActive());
        QCOMPARE(steps, routed ? 1 : 0);
        if (routed) {
            // The document and save type handed to sendRequest() come back to the step through the
            // reply.
            QCOMPARE(stepDoc, m_doc);
            QCOMPARE(stepType, 1);
        }
        const QList<Finished> got = finished(spy);
        // Tests for exactly one signal or none, so a result reported twice fails as well.
        QCOMPARE(got.size(), result < 0 ? 0 : 1);
        if (result >= 0) {
            QCOMPARE(got.at(0).kind, uint(kind));
            QCOMPARE(got.at(0).result, uint(result));
        }
        const QByteArray added = runningLogText().mid(logBefore.size());
        if (!logLine.isEmpty())
            QVERIFY2(added.contains(logLine.toUtf8()), added.constData());
        if (kind == CAT_OpenPersonalFile) {
            QVERIFY(responder.waitDone());
            // Boxes are recorded as "title|text". Which of the two is expected follows from the
            // result: CloudResultFailed when the signature is missing, the other when it came but
            // no open was under way. value(0) gives an empty string if no box was seen, so the
            // comparison fails instead of asserting.
            QCOMPARE(responder.seen().value(0), result == int(CloudResultFailed)
                                                    ? QStringLiteral("Open File|Failed to open file.")
                                                    : QStringLiteral("Open|Open file failed."));
        } else if (told) {
            QVERIFY(responder.waitDone());
            // The box shows line breaks as <br/>.
            QCOMPARE(responder.seen().value(0), QStringLiteral("Network Reply|") + QString(message).replace("\n", "<br/>"));
        }
        // The refused row has status 0, so it expects false here.
        if (kind == CAT_ProxyCheck)
            QCOMPARE(m_cloud->isProxyOk(), status == 200);
        // The version is noted once the report has been answered; after a refused one it stays
        // empty.
        if (kind == CAT_InstallOpen)
            QCOMPARE(JXDocument::s_config->reportedVersion, how == "reply" ? QString("10.0.2") : QString());
    }

    // Tags: "<handle>" alone is save type 4; a trailing marker gives 0; a
    // second marker makes the reply unreadable: ignored, the flag left to the time-out.
    void replyTags_data()
    {
        // The suffix is appended to the document's handle. With "@For@SaveType@2" the tag has two
        // parts and the type is 2; with the marker twice it has three, and -9 is expected because
        // the step must not run.
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<bool>("dispatched");
        QTest::addColumn<int>("saveType");
        QTest::newRow("handle alone") << "" << true << 4;
        QTest::newRow("marker, nothing after") << "@For@SaveType@" << true << 0;
        QTest::newRow("save type 2") << "@For@SaveType@2" << true << 2;
        QTest::newRow("marker twice") << "@For@SaveType@1@For@SaveType@2" << false << -9;
    }
    void replyTags()
    {
        QFETCH(QString, suffix);
        QFETCH(bool, dispatched);
        QFETCH(int, saveType);
        int stepType = -9;
        m_cloud->setSuccessStep(CAT_SaveFile, [&](const QJsonDocument&, JXDocument*, int type) {
            stepType = type;
            return int(CloudResultSuccess);
        });
        m_server->reply("GET", "/api/r", 200, R"({"status":"success"})");
        QSignalSpy spy(m_cloud, &JXCloudManager::requestFinished);
        QNetworkReply* reply = send(CAT_SaveFile, "/api/r", m_doc);
        QVERIFY(reply);
        // The tag is the reply's object name and is read when the reply is dispatched. No event
        // has been processed since send(), so replacing it here is still in time.
        reply->setObjectName(JXCloudManager::documentHandle(m_doc) + suffix);
        m_cloud->waitReply(reply);
        QCOMPARE(stepType, saveType);
        QCOMPARE(spy.size(), dispatched ? 1 : 0);
        // An ignored reply reports nothing and also frees nothing: the document stays marked as
        // running.
        QCOMPARE(m_doc->requestRunning, !dispatched);
        if (dispatched)
            return;
        // The time-out must still be armed, as it is now the one thing left that releases the
        // document.
        QVERIFY(m_cloud->requestTimer()->isActive());
        QCOMPARE(m_cloud->requestTimer()->interval(), 30000);
        // The time-out releases the document.
        const int before = runningLogText().size();
        // Restarting with 1 ms makes the 30 s time-out fire almost at once; the tests below use
        // the same means.
        m_cloud->requestTimer()->start(1);
        QTRY_VERIFY(!m_doc->requestRunning);
        QVERIFY(!m_cloud->requestTimer()->isActive());
        QVERIFY(m_cloud->requestTimer()->objectName().isEmpty());
        QVERIFY(runningLogText().mid(before).contains("requestTimedOut---timeOut"));
    }

    // After a time-out a new request of the scope may start; the old reply,
    // when it comes, is dropped and leaves the new request's flag alone.
    void staleReplyIsDropped()
    {
        // The delays put the old reply, at about 1 s, in the middle of the new request, which is
        // answered after 2.5 s. Both are sent without a document and so share the manager's scope.
        m_server->reply("GET", "/api/old", 200, R"({"status":"success"})", {}, 1000);
        m_server->reply("GET", "/api/new", 200, R"({"status":"success"})", {}, 2500);
        QSignalSpy spy(m_cloud, &JXCloudManager::requestFinished);
        // A guarded pointer, because the reply may be deleted once it has been dropped; the wait
        // below accepts either state.
        QPointer<QNetworkReply> old = send(CAT_PersonalList, "/api/old");
        QVERIFY(old);
        QVERIFY(!send(CAT_TeamObjList, "/api/new"));
        // The time-out frees the scope but leaves the old request running, which is what makes its
        // reply stale.
        m_cloud->requestTimer()->start(1);
        QTRY_VERIFY(!m_cloud->isBusy());
        QNetworkReply* fresh = send(CAT_TeamObjList, "/api/new");
        QVERIFY(fresh);
        QCOMPARE(m_cloud->runningKind(), int(CAT_TeamObjList));
        QTRY_VERIFY(!old || old->isFinished());
        // The old reply has ended by now: it gave no signal, and neither the flag nor the timer of
        // the new request was touched.
        QVERIFY(spy.isEmpty());
        QVERIFY(m_cloud->isBusy());
        QVERIFY(m_cloud->requestTimer()->isActive());
        m_cloud->waitReply(fresh);
        QCOMPARE(spy.size(), 1);
        QCOMPARE(spy.at(0).at(0).toUInt(), uint(CAT_TeamObjList));
        QVERIFY(!m_cloud->isBusy());
    }

    // A late reply with no newer request is still dispatched, with its own kind.
    void lateReplyAfterTimeOut()
    {
        m_server->reply("GET", "/api/late", 200, R"({"status":"success"})", {}, 300);
        QSignalSpy spy(m_cloud, &JXCloudManager::requestFinished);
        QNetworkReply* reply = send(CAT_PersonalList, "/api/late", m_doc);
        QVERIFY(reply);
        m_cloud->requestTimer()->start(1);
        // The flag is already clear when the reply comes 300 ms after sending. Unlike in
        // staleReplyIsDropped(), no other request has taken the scope, so the result is still
        // reported.
        QTRY_VERIFY(!m_doc->requestRunning);
        m_cloud->waitReply(reply);
        QCOMPARE(finished(spy).size(), 1);
        QCOMPARE(spy.at(0).at(0).toUInt(), uint(CAT_PersonalList));
        QCOMPARE(spy.at(0).at(1).toUInt(), uint(CloudResultHandled));
    }

    // One request per scope; the signed-address open only refuses when the
    // running kind is not the sign-in.
    void busyScopes_data()
    {
        // "sameScope" means that the second request goes out without a document, like the first.
        // "seen" lists the boxes expected in order.
        QTest::addColumn<int>("running");
        QTest::addColumn<int>("next");
        QTest::addColumn<bool>("sameScope");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QStringList>("seen");
        // An open's signed reply without its signature says the open failed.
        const QStringList openFailed{QStringLiteral("Open File|Failed to open file.")};
        QTest::newRow("list while list") << int(CAT_PersonalList) << int(CAT_TeamObjList) << true << false
                                         << QStringList();
        QTest::newRow("open while list") << int(CAT_PersonalList) << int(CAT_OpenPersonalFile) << true << false
                                         << QStringList();
        // A running sign-in lets the personal open and its temporary variant through, but not the
        // team open two rows on.
        QTest::newRow("open while sign-in") << int(CAT_SignIn) << int(CAT_OpenPersonalFile) << true << true
                                            << openFailed;
        QTest::newRow("temp open while sign-in") << int(CAT_SignIn) << int(CAT_OpenPersonalFileTemp) << true << true
                                                 << openFailed;
        QTest::newRow("team open while sign-in") << int(CAT_SignIn) << int(CAT_OpenTeamFile) << true << false
                                                 << QStringList();
        // A document's request and one of the manager's do not block each other.
        QTest::newRow("document beside manager") << int(CAT_PersonalList) << int(CAT_SaveFile) << false << true
                                                 << QStringList();
    }
    void busyScopes()
    {
        QFETCH(int, running);
        QFETCH(int, next);
        QFETCH(bool, sameScope);
        QFETCH(bool, accepted);
        QFETCH(QStringList, seen);
        // Both requests use this route; the 300 ms keep the first one running when the second is
        // sent.
        m_server->reply("GET", "/api/slow", 200, R"({"status":"success"})", {}, 300);
        ModalResponder responder;
        // One answer per expected box. The accepted opens need one because the body above has no
        // "data".
        for (int i = 0; i < seen.size(); ++i)
            responder.answer("OK");
        QNetworkReply* first = send(running, "/api/slow");
        QVERIFY(first);
        QNetworkReply* second = send(next, "/api/slow", sameScope ? nullptr : m_doc);
        // A refused request is a null pointer, so there is no second reply to wait for.
        QCOMPARE(second != nullptr, accepted);
        m_cloud->waitReply(first);
        if (second)
            m_cloud->waitReply(second);
        QVERIFY(responder.waitDone());
        QCOMPARE(responder.seen(), seen);
        QVERIFY(!m_cloud->isBusy());
        QVERIFY(!m_doc->requestRunning);
    }

    void timeOutClearsFlagsAndCursor()
    {
        m_server->reply("GET", "/api/slow", 200, "{}", {}, 2000);
        QNetworkReply* reply = send(CAT_SaveFile, "/api/slow", m_doc);
        QVERIFY(reply);
        // The request belongs to the document, but the manager's flag is set as well, to show that
        // one time-out clears both.
        m_cloud->setBusy(true);
        m_window->setCursor(Qt::WaitCursor);
        m_cloud->requestTimer()->start(1);
        QTRY_VERIFY(!m_doc->requestRunning);
        QVERIFY(!m_cloud->isBusy());
        QCOMPARE(m_window->cursor().shape(), Qt::ArrowCursor);
        // The reply is not aborted.
        QVERIFY(reply->isRunning());
        // Ends the request here; the server would hold its answer back for 2 s.
        reply->abort();
    }

    void shareTimeOut()
    {
        // Share requests have a flag and a timer of their own, and a second one is refused even if
        // its kind differs. cleanup() leaves this state alone, so the test has to end with it
        // cleared, which the time-out does.
        QVERIFY(m_cloud->beginShareRequest(CAT_ShareList));
        QVERIFY(m_cloud->isSharing());
        QVERIFY(!m_cloud->beginShareRequest(CAT_ShareSave));
        // Read before start(1) below, which replaces the interval.
        QCOMPARE(m_cloud->shareTimer()->interval(), 30000);
        QVERIFY(m_cloud->shareTimer()->isActive());
        const int before = runningLogText().size();
        m_cloud->shareTimer()->start(1);
        QTRY_VERIFY(!m_cloud->isSharing());
        QVERIFY(!m_cloud->shareTimer()->isActive());
        QVERIFY(runningLogText().mid(before).contains("replyShareTimeOut---timeOut"));
    }

    // waitIdle ends at the third clear reading in a row.
    void waitIdle_data()
    {
        // "least" is the shortest time the wait may take. Even an idle scope needs some, 10 ms
        // here, because one clear reading is not enough; a scope busy for 250 ms cannot be left
        // sooner than that.
        QTest::addColumn<bool>("onDocument");
        QTest::addColumn<int>("busyFor");
        QTest::addColumn<int>("least");
        QTest::newRow("idle document") << true << 0 << 10;
        QTest::newRow("idle manager") << false << 0 << 10;
        QTest::newRow("document busy 250 ms") << true << 250 << 250;
        QTest::newRow("manager busy 250 ms") << false << 250 << 250;
    }
    void waitIdle()
    {
        QFETCH(bool, onDocument);
        QFETCH(int, busyFor);
        QFETCH(int, least);
        // Captures by value, so the copy kept by the timer below does not depend on this
        // function's locals.
        auto setBusy = [this, onDocument](bool busy) {
            if (onDocument)
                m_doc->requestRunning = busy;
            else
                m_cloud->setBusy(busy);
        };
        setBusy(busyFor > 0);
        // The flag is cleared by a timer event, so this also shows that waitIdle() lets events
        // run; otherwise it would not come back.
        if (busyFor > 0)
            QTimer::singleShot(busyFor, this, [setBusy] { setBusy(false); });
        QElapsedTimer clock;
        clock.start();
        // A null document means the manager's own flag.
        m_cloud->waitIdle(onDocument ? m_doc : nullptr);
        const qint64 took = clock.elapsed();
        QVERIFY2(took >= least, qPrintable(QString::number(took)));
        QVERIFY(!m_doc->requestRunning);
        QVERIFY(!m_cloud->isBusy());
    }

    // The upload waits end when the count leaves 1..bound-1, and forget the count.
    void waitPendingUploads_data()
    {
        // The bound is 3 for team uploads and 2 for personal ones: a team count of 1 or 2 waits
        // and 3 does not, a personal count of 1 waits and 2 does not. Dropping to 0 ends a wait as
        // well as reaching the bound.
        QTest::addColumn<bool>("coop");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("later");    // the count 150 ms later (-1: unchanged)
        QTest::addColumn<bool>("waits");
        QTest::newRow("team, none") << true << 0 << -1 << false;
        QTest::newRow("team, 3 done") << true << 3 << -1 << false;
        QTest::newRow("team, 1 then 3") << true << 1 << 3 << true;
        QTest::newRow("team, 2 then 0") << true << 2 << 0 << true;
        QTest::newRow("personal, 2 done") << false << 2 << -1 << false;
        QTest::newRow("personal, 1 then 2") << false << 1 << 2 << true;
    }
    void waitPendingUploads()
    {
        QFETCH(bool, coop);
        QFETCH(int, count);
        QFETCH(int, later);
        QFETCH(bool, waits);
        m_cloud->setUploadCount(coop, count);
        // Captured by reference in the timer's lambda, while the flag and counts go in by value.
        bool changed = false;
        bool eventsRan = false;
        QObject timers;  // takes the timers along when a check returns early
        if (later >= 0)
            QTimer::singleShot(150, &timers, [=, &changed] {
                m_cloud->setUploadCount(coop, later);
                changed = true;
            });
        // Runs at the first event round: a wait that does not wait runs none.
        QTimer::singleShot(0, &timers, [&eventsRan] { eventsRan = true; });
        m_cloud->waitPendingUploads(coop);
        // The count is back at 0 even where it had reached its bound, so the next batch starts
        // from nothing.
        QCOMPARE(m_cloud->uploadCount(coop), 0);
        QCOMPARE(m_cloud->uploadCount(!coop), 0);
        // Without a wait the zero timer is still pending here and goes away with "timers", before
        // the variable it refers to.
        QCOMPARE(eventsRan, waits);
        // A wait ends only once the count has left the range.
        QCOMPARE(changed, waits);
    }

    void clearBusyFlagsAndCloudData()
    {
        m_cloud->setBusy(true);
        m_doc->requestRunning = true;
        m_doc->cloudUploading = true;
        // Takes no document, yet clears the flags of the open document along with the manager's
        // own.
        m_cloud->clearBusyFlags();
        QVERIFY(!m_cloud->isBusy());
        QVERIFY(!m_doc->requestRunning);
        QVERIFY(!m_doc->cloudUploading);

        m_cloud->fileTree().parseCloudFileList(
            QJsonDocument::fromJson(R"({"data":{"files":[{"key":"jdoe/Personal/Plan.rmfx"}]}})"), "jdoe");
        // The lookup takes the folder with its closing slash and the name without the file suffix,
        // though the key in the list holds both in one string.
        QVERIFY(m_cloud->findCloudFile("jdoe/Personal/", "Plan"));
        m_cloud->clearCloudData();
        QVERIFY(!m_cloud->findCloudFile("jdoe/Personal/", "Plan"));
        QVERIFY(m_cloud->fileTree().roots.isEmpty());
    }

    void shareNames_data()
    {
        QTest::addColumn<QString>("saveName");
        // The suffix is removed wherever it occurs and whatever its case: "R&D.RMFX plan.Rmfx"
        // loses both and gives "R&D plan".
        QTest::addColumn<QString>("base");
        QTest::newRow("plain") << "Plan.rmfx" << "Plan";
        QTest::newRow("capitals, twice") << "R&D.RMFX plan.Rmfx" << "R&D plan";
        QTest::newRow("no suffix") << "Plan" << "Plan";
    }
    void shareNames()
    {
        QFETCH(QString, saveName);
        QFETCH(QString, base);
        // A reference to the manager's own record, so the assignments below are seen by the two
        // helpers, and the record is emptied again at the end for later tests.
        CloudServerStrings& info = m_cloud->svgUploadInfo();
        info.fileSaveName = saveName;
        info.m_svgpath = "share/42/";
        info.m_svguri = "abc/";
        QCOMPARE(m_cloud->shareFileBaseName(), base);
        // The two parts are joined as they are, each bringing its own closing slash.
        QCOMPARE(m_cloud->shareAddress(), QString("share/42/abc/"));
        info = CloudServerStrings();
    }

    // The handle names an open document only.
    void documentHandles_data()
    {
        QTest::addColumn<QString>("handle");
        QTest::addColumn<bool>("found");
        // The document exists by now, since initTestCase() runs before the data functions.
        QTest::newRow("open document") << JXCloudManager::documentHandle(m_doc) << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("zero") << "0" << false;
        QTest::newRow("not a number") << "doc" << false;
        QTest::newRow("unknown number") << "12345" << false;
    }
    void documentHandles()
    {
        QFETCH(QString, handle);
        QFETCH(bool, found);
        // A handle that matches no open document gives null, whether it is not a number, as "doc",
        // or a number nobody has, as "12345".
        QCOMPARE(JXCloudManager::documentOfHandle(handle), found ? m_doc : nullptr);
    }

    // Destruction removes the local copies and their folders once empty.
    void destructionRemovesLocalCopies()
    {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkpath("alone"));
        QVERIFY(QDir(dir.path()).mkpath("shared"));
        // Folder "alone" holds nothing but a registered copy and must vanish with it. "shared"
        // also holds keep.txt, which is not registered, so both that file and its folder must
        // stay.
        const QStringList files{dir.filePath("alone/a.rmfx"), dir.filePath("shared/b.rmfx"),
                                dir.filePath("shared/keep.txt")};
        for (const QString& path : files) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        // A second manager on the same window, made directly; the last check shows that of() still
        // finds the first.
        auto* manager = new JXCloudManager(m_window.get());
        QVERIFY(manager->networkManager());
        manager->addLocalCopy(files.at(0));
        manager->addLocalCopy(files.at(1));
        // Neither this file nor its folder exists; the destructor has to cope with that.
        manager->addLocalCopy(dir.filePath("gone/none.rmfx"));
        // Deleted by hand while the window lives on, which also takes it off the window's list of
        // children.
        delete manager;
        QVERIFY(!QFile::exists(files.at(0)));
        QVERIFY(!QDir(dir.filePath("alone")).exists());
        QVERIFY(!QFile::exists(files.at(1)));
        QVERIFY(QFile::exists(files.at(2)));
        QCOMPARE(JXCloudManager::of(m_frame), m_cloud);
    }
};

// Creates the application object that the widgets need and runs the private slots in order. The
// generated file below must be included because the Q_OBJECT class is defined in this source file
// and not in a header.
QTEST_MAIN(TestCloudManager)
#include "test_cloud_manager.moc"
