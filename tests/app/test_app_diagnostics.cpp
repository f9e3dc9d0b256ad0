/*
 * Runs the network diagnostics window, its Ctrl+F10 key, the start-up usage report and the proxy
 * check against a local HTTP server. init() starts a new server for each test and points the
 * static service addresses at it, so a test can judge both the text shown to the user and the
 * requests that really arrived. The diagnostics run starts by itself once its dialog exists and
 * ends with a signal, so tests attach a spy and wait. Time limits and addresses are statics shared
 * by all tests, and what a test changes has to be put back.
 */
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMainWindow>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QShortcut>
#include <QSysInfo>
#include <QtTest>

#include "AppFrame.h"
#include "AppWindow.h"
#include "CustomToolBtn.h"
#include "DiagnosticsCommands.h"
#include "DocumentCommands.h"
#include "JXCloudManager.h"
#include "JXVersion.h"
#include "MdiView.h"
#include "ModalResponder.h"
#include "SecretStore.h"
#include "SensitiveData.h"
#include "TestNetworkDialog.h"
#include "TestSignIn.h"
#include "TestSupport.h"
#include "app_test_config.h"

namespace {
// bothPassesLogEveryProbe() searches the requests for these exact texts: the first has to arrive
// in the authorization header, and neither may appear in a request target.
const QString kToken = QStringLiteral("abcdefghijklmnopqrstuvwxyz01");
const QString kToken2 = QStringLiteral("zyxwvutsrqponmlkjihgfedcba9");

// Listening on port 0 lets the system pick a free port. It is closed again before the number is
// returned, so a connection to it is refused as long as no other program takes the port.
quint16 closedDiagPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}
} // namespace

class TestAppDiagnostics : public QObject
{
    Q_OBJECT
private:
    TestConfigDir* m_config = nullptr;
    // Lives for one test: made in init(), deleted in cleanup(). Tests add replies to it before the
    // code under test sends its requests.
    FakeHttpServer* m_server = nullptr;

    // Gives the services different paths below one server, so the path of a request tells which
    // service was addressed. A request for "/svg/..." used the s_svg address, and "/ramiflow/" is
    // the home page that proxyCheck() expects.
    void pointServicesAt(FakeHttpServer& server)
    {
        JXVersion::s_cloud = server.url("/").toString();
        JXVersion::s_svg = server.url("/svg/").toString();
        JXVersion::s_accountURL = server.url("/site/").toString();
        JXVersion::s_homePage = server.url("/ramiflow/").toString();
        SensitiveData::s_diagnosticsTarget = server.url("/front").toString();
        SensitiveData::s_siblingApi = server.url("/sibling/").toString();
        SensitiveData::s_diagnosticsToken = kToken;
        SensitiveData::s_diagnosticsToken2 = kToken2;
    }

private slots:
    void init()
    {
        m_config = openFreshConfig();
        SecretStore::setBackend(SecretStore::Backend::File);
        // Comes before pointServicesAt(), which fills fields of the same class.
        SensitiveData::clear();
        m_server = new FakeHttpServer;
        // A path without a reply of its own is answered with status 200 and an empty JSON object.
        // Tests thus script only the replies that matter to them, and the other probes still log a
        // success.
        m_server->setFallback({200, QByteArray("{}"), {}, 0});
        pointServicesAt(*m_server);
        // Shortens the run, which makes dozens of requests; cleanup() puts 100 back.
        TestNetworkDialog::s_pauseMs = 5;
    }
    void cleanup()
    {
        delete m_server;
        SensitiveData::clear();
        SecretStore::resetBackend();
        // Resets here rather than at the end of the tests that change these statics, because a
        // failed check leaves a test early and cleanup() still runs.
        JXVersion::s_partnerEdition = false;
        TestNetworkDialog::s_pauseMs = 100;
        TestNetworkDialog::s_probeTimeoutMs = 20000;
        closeFreshConfig(m_config);
    }

    // Both passes against the services: the labels and results in order, the
    // second pass numbered from 101 without the site probes, the sign-in
    // state at the end; no token ever in an address.
    void bothPassesLogEveryProbe_data()
    {
        // An empty user id means signed out; it decides whether the test signs in and becomes part
        // of the request paths below.
        QTest::addColumn<QString>("userId");
        QTest::addColumn<QString>("stateLine");
        QTest::newRow("signed out") << QString() << QString::fromUtf8("未登录状态 ...\n");
        QTest::newRow("signed in") << QStringLiteral("u9") << QString::fromUtf8("登录状态 ...\n");
    }
    void bothPassesLogEveryProbe()
    {
        QFETCH(QString, userId);
        QFETCH(QString, stateLine);
        auto window = makeMainWindow();
        JXCloudManager* cloud = JXCloudManager::of(AppFrame::of(window.get()));
        if (!userId.isEmpty()) {
            signInForTest(testUser(userId, "USERTOKEN", "mia@x.org"), cloud);
            // The sign-in's own personal list goes first.
            QVERIFY(m_server->waitForRequests(1));
            // Drops the sign-in's own traffic, so that the request count further down covers the
            // probes alone.
            m_server->clearRequests();
        }
        // The user id is part of the path. Signed in it is "/api/oss/u9/nodelimit/detail/"; signed
        // out the id is empty and the path keeps two slashes in a row. The type "free" in this
        // reply is what the log must show as the limit type.
        m_server->reply("GET", "/api/oss/" + userId.toUtf8() + "/nodelimit/detail/", 200,
                        R"({"status":"success","data":{"type":"free"}})");
        TestNetworkDialog dialog;
        // Nothing here starts the run, so the spy is attached right after construction, before the
        // event loop gets a chance to finish it.
        QSignalSpy done(&dialog, &TestNetworkDialog::testsFinished);
        QVERIFY(done.wait(60000));
        const QString log = dialog.logText();
        QVERIFY2(log.startsWith(QStringLiteral("Test Start ...\nsupports Ssl\n000 baidu --get test\nStatus Code = "
                                               "200\n\n1. rf user info --get --/api/user\nStatus Code = 200\n\n")),
                 qPrintable(log.left(300)));
        QVERIFY(log.contains(QStringLiteral("11. rf check update --get //127.0.0.1\n")));
        QVERIFY(log.contains(QStringLiteral("------------------------------clearAccessCache clearConnectionCache"
                                            "------------------------------\n\n16. rf check 444444")));
        QVERIFY(log.contains(QStringLiteral("18. rf check 666666 --get //api/user ssl ignoreSslErrors\n")));
        QVERIFY(log.contains(QStringLiteral("20. rf Limit Type 888888 --get //api/oss\nStatus Code = 200\nLimit Type = "
                                            "free\n\n")));
        // Splits the log at the first label of the second pass. The check for a position above 0
        // has to come first, since a missing label gives -1 and mid() would then return the whole
        // log.
        const int second = log.indexOf(QStringLiteral("101. rf user info --get --/api/user\n"));
        QVERIFY(second > 0);
        QVERIFY(!log.mid(second).contains(QStringLiteral("rf buy")));
        QVERIFY(!log.mid(second).contains(QStringLiteral("000 baidu")));
        // The second pass counts its own probes and does not add 100 to the old numbers: the limit
        // probe is number 20 in the first pass and 117 in the second, because skipped probes leave
        // no gap.
        QVERIFY(log.contains(QStringLiteral("117. rf Limit Type 888888 --get //api/oss\n")));
        QVERIFY(log.endsWith(stateLine + QStringLiteral("Test End ...\n")));

        const QVector<FakeHttpServer::Request> requests = m_server->requests();
        // The first pass has the probe labelled 000 and numbers 1 to 20, which makes 21 requests.
        // The second runs from 101 to 117, which makes 17, so 38 in all. Adding or dropping a
        // probe changes this sum and the labels above.
        QCOMPARE(requests.size(), 21 + 17);
        // The target holds the path together with the query, so a token is found in either. The
        // user's own token matters in the signed-in row.
        for (const FakeHttpServer::Request& r : requests) {
            QVERIFY2(!r.target.contains(kToken.toUtf8()) && !r.target.contains(kToken2.toUtf8())
                         && !r.target.contains("USERTOKEN") && !r.target.contains("token="),
                     r.target.constData());
        }
        // The user-info probe: first pass with the service headers, second without them.
        const QByteArray userPath = "/api/user/" + userId.toUtf8();
        // Requests are kept in the order of arrival, so entry 0 belongs to the first pass and
        // entry 1 to the second. Both must carry the bearer token; only the extra service header
        // is missing in the second.
        QList<FakeHttpServer::Request> userInfo;
        for (const FakeHttpServer::Request& r : requests)
            if (r.path == userPath)
                userInfo << r;
        QCOMPARE(userInfo.size(), 2);
        QCOMPARE(userInfo.at(0).header("authorization"), "Bearer " + kToken.toUtf8());
        QCOMPARE(userInfo.at(0).header("x-requested-with"), QByteArray("XMLHttpRequest"));
        QCOMPARE(userInfo.at(1).header("authorization"), "Bearer " + kToken.toUtf8());
        QVERIFY(userInfo.at(1).header("x-requested-with").isEmpty());
        // The share probe's form carries the author.
        for (const FakeHttpServer::Request& r : requests)
            if (r.path == "/svg/" + userId.toUtf8() + "/share")
                QVERIFY(r.body.contains("&download=1&cloud=aws&page_num=1"));
    }

    // A server that never answers holds its probe only up to the time-out.
    void silentServerDoesNotStopTheRun()
    {
        TestNetworkDialog::s_probeTimeoutMs = 300;
        // The reply is held back for 5000 ms while the probe waits 300 ms, so the probe has to
        // give up first. The path is that of the user-info probe with nobody signed in.
        m_server->reply("GET", "/api/user/", 200, "{}", {}, 5000);
        TestNetworkDialog dialog;
        QSignalSpy done(&dialog, &TestNetworkDialog::testsFinished);
        QVERIFY(done.wait(60000));
        const QString log = dialog.logText();
        // No HTTP answer arrived, so the status is logged as 0 and followed by an error text.
        QVERIFY2(log.contains(QStringLiteral("1. rf user info --get --/api/user\nStatus Code = 0\nReply Error = ")),
                 qPrintable(log.left(400)));
        QVERIFY(log.endsWith(QStringLiteral("Test End ...\n")));
    }

    // Copying puts the log on the clipboard; the button says so for two seconds.
    void copyButtonCopiesAndResets()
    {
        TestNetworkDialog dialog;
        QSignalSpy done(&dialog, &TestNetworkDialog::testsFinished);
        // Waits for the end of the run first, because the log still grows until then and the
        // clipboard could not be compared with it.
        QVERIFY(done.wait(60000));
        CustomToolBtn* copy = dialog.copyButton();
        QCOMPARE(copy->text(), QString::fromUtf8("复制信息"));
        copy->click();
        QCOMPARE(QApplication::clipboard()->text(), dialog.logText());
        QCOMPARE(copy->text(), QString::fromUtf8("复制成功"));
        // The reset comes from a timer, so the test polls; the limit leaves plenty of room above
        // the two seconds.
        QTRY_COMPARE_WITH_TIMEOUT(copy->text(), QString::fromUtf8("复制信息"), 6000);
    }

    // Ctrl+F10, made after the first show: the diagnostics window; while
    // brainstorming in full screen the same key shows the timer panel.
    void ctrlF10OpensDiagnosticsOrTheTimer()
    {
        auto window = makeMainWindow();
        AppFrame* frame = AppFrame::of(window.get());
        auto* diagnostics = frame->commands<DiagnosticsCommands>();
        QVERIFY(!diagnostics->diagnosticsKey());
        window->resize(1000, 700);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        // The key is created some time after the window is shown, not within show(), so it has to
        // be polled. The reported version is expected to be set by the same moment.
        QTRY_VERIFY(diagnostics->diagnosticsKey());
        QCOMPARE(JXConfig::instance().reportedVersion, QStringLiteral("10.0.2"));
        QCOMPARE(diagnostics->diagnosticsKey()->key(), QKeySequence(Qt::CTRL | Qt::Key_F10));
        // Qt delivers a window shortcut only in the active window, so the key press below depends
        // on this.
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));

        ModalResponder responder;
        bool wasDiagnostics = false;
        // In place before the key press, because the window that opens is modal. It closes any
        // modal window it gets, so a wrong one fails the check on the flag and does not hold up
        // the test.
        responder.answer([&wasDiagnostics](QWidget* modal) {
            wasDiagnostics = qobject_cast<TestNetworkDialog*>(modal) != nullptr;
            modal->close();
        });
        QTest::keyClick(window.get(), Qt::Key_F10, Qt::ControlModifier);
        QVERIFY(responder.waitDone());
        QVERIFY(wasDiagnostics);

        // Brainstorming runs on a map, so a document is opened before the view enters full screen.
        frame->commands<DocumentCommands>()->newMapDocument();
        MdiView* view = frame->mdiView();
        view->startBrainstorming(false);
        QVERIFY(view->isViewFullScreen());
        QVERIFY(view->displayTimerAction());
        const bool timerBefore = view->displayTimerAction()->isChecked();
        // Has no answer set and serves only as a witness: if the key opened the diagnostics window
        // here too, it would turn up in seen().
        ModalResponder none;
        frame->commands<DiagnosticsCommands>()->ctrlF10Pressed();
        QCOMPARE(view->displayTimerAction()->isChecked(), !timerBefore);
        QVERIFY(none.seen().isEmpty());
        view->closeBrainstorming();
    }

    // The start-up usage report goes from the worker thread, and only once
    // the partner edition's user agreed and nobody is signed in.
    void usageReportNeedsConsent_data()
    {
        // The report goes out only for partner edition, consent no longer pending and nobody
        // signed in. The first row meets all three, and each other row breaks exactly one, so a
        // failing row names the condition that was lost.
        QTest::addColumn<bool>("partner");
        QTest::addColumn<bool>("pending");
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<bool>("sent");
        QTest::newRow("agreed") << true << false << false << true;
        QTest::newRow("not asked yet") << true << true << false << false;
        QTest::newRow("other edition") << false << false << false << false;
        QTest::newRow("signed in") << true << false << true << false;
    }
    void usageReportNeedsConsent()
    {
        QFETCH(bool, partner);
        QFETCH(bool, pending);
        QFETCH(bool, signedIn);
        QFETCH(bool, sent);
        auto window = makeMainWindow();
        AppFrame* frame = AppFrame::of(window.get());
        JXCloudManager* cloud = JXCloudManager::of(frame);
        if (signedIn)
            signInForTest(testUser("u1", "t", "mia@x.org"), cloud);
        // Removes the requests of the sign-in, which would otherwise count as a report.
        m_server->clearRequests();
        JXVersion::s_partnerEdition = partner;
        JXConfig::instance().termsConsentPending = pending;
        // Attached before sending, because the report finishes on another thread and the signal
        // must not be missed.
        QSignalSpy finished(cloud, &JXCloudManager::userReportFinished);
        QCOMPARE(frame->commands<DiagnosticsCommands>()->sendUserEvent(), sent);
        if (!sent) {
            // A refused report must not even create the worker, so nothing can go out later, after
            // this check.
            QVERIFY(!cloud->reportWorker());
            QCOMPARE(m_server->requestCount(), 0);
            return;
        }
        QVERIFY(cloud->reportWorker());
        // The worker has to live in another thread than the test, which runs in the GUI thread;
        // otherwise the report would hold up the start of the program.
        QVERIFY(cloud->reportWorker()->thread() != QThread::currentThread());
        QVERIFY(finished.wait(10000));
        QCOMPARE(finished.at(0).at(0).toInt(), 200);
        // The manager must have let go of its worker by the time the signal reaches the test.
        QVERIFY(!cloud->reportWorker());
        QCOMPARE(m_server->requestCount(), 1);
        const FakeHttpServer::Request r = m_server->requests().at(0);
        QCOMPARE(r.method, QByteArray("POST"));
        QCOMPARE(r.path, QByteArray("/api/analysis"));
        QCOMPARE(r.header("content-type"), QByteArray("application/x-www-form-urlencoded"));
        QCOMPARE(r.header("x-requested-with"), QByteArray("XMLHttpRequest"));
        QCOMPARE(r.header("user-agent"), QSysInfo::prettyProductName().toUtf8());
        // Compared with the manager's own user info and not with a fixed number, since the day
        // depends on when the test runs.
        QCOMPARE(r.header("first-time-use-software"), QByteArray::number(cloud->userInfo().dayNumber1));
        QCOMPARE(r.header("islogin"), QByteArray("false"));
        QCOMPARE(r.header("version"), QByteArray("10.0.2"));
    }

    // The proxy check keeps a proxy that reaches the home page and sets none
    // otherwise; it waits while another request of the manager runs.
    void proxyCheck()
    {
        auto window = makeMainWindow();
        JXCloudManager* cloud = JXCloudManager::of(AppFrame::of(window.get()));
        QVERIFY(cloud->networkManager());
        JXCloudManager::s_proxyCheckTimeoutMs = 5000;
        const QNetworkProxy direct(QNetworkProxy::NoProxy);
        QVERIFY(cloud->checkProxy(direct));
        QCOMPARE(cloud->networkManager()->proxy().type(), QNetworkProxy::NoProxy);
        // One check costs exactly one request, to the home page.
        QCOMPARE(m_server->requestCount(), 1);
        QCOMPARE(m_server->requests().at(0).path, QByteArray("/ramiflow/"));

        // Nothing listens on this port, so the home page cannot be reached through the proxy. The
        // manager must then be left without a proxy and not with the failed one.
        const QNetworkProxy dead(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), closedDiagPort());
        QVERIFY(!cloud->checkProxy(dead));
        QCOMPARE(cloud->networkManager()->proxy().type(), QNetworkProxy::NoProxy);

        // While the manager is busy the check is refused before any request is sent. The flag must
        // still be set afterwards: it belongs to the other request, and a refused check may not
        // clear it.
        cloud->setBusy(true);
        m_server->clearRequests();
        QVERIFY(!cloud->checkProxy(direct));
        QCOMPARE(m_server->requestCount(), 0);
        QVERIFY(cloud->isBusy());
        cloud->setBusy(false);
        JXCloudManager::s_proxyCheckTimeoutMs = 30100;
    }
};

QTEST_MAIN(TestAppDiagnostics)
#include "test_app_diagnostics.moc"
