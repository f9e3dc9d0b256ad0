// The user record and sign-in: page and Google sign-ins, the start-up token
// check and refresh, the user-info JSON for pages and the page's analytics.
#include <QtTest>

#include <QDesktopServices>
#include <QJSEngine>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpSocket>

#include "AccountService.h"
#include "AccountCommands.h"
#include "AppFrame.h"
#include "AppWindow.h"
#include "CefGeneralView.h"
#include "DataFormat.h"
#include "JXCloudManager.h"
#include "JXConfig.h"
#include "JXDocument.h"
#include "JXVersion.h"
#include "JXView.h"
#include "LoopbackSignIn.h"
#include "ModalResponder.h"
#include "RunningLogText.h"
#include "SensitiveData.h"
#include "SignInRecord.h"
#include "TestConfigDir.h"
#include "TestSignIn.h"
#include "TestSupport.h"
#include "UrlSink.h"

namespace {

// The expected values in pageSignInFillsTheRecord come from this reply. Storage arrives in bytes
// and is kept in units of 1024 * 1024: 3145728 becomes 3 and 21474836480 becomes 20480. The
// numeric ids 42 and 7 end up as text in the record.
const QByteArray kAccount = R"({"token":"T","user_id":42,"user_name":"ann@x.org","nick_name":"Ann",)"
                            R"("used_storage":3145728,"max_storage":21474836480,"avatar_url":"https://p.example/a.png",)"
                            R"("vt_info":{"vt_id":7,"access_token":"A","refresh_token":"R","expires_in":3600},"checked":1})";

// Events recorded after `from` (an index into recentEvents) as "kind|category|event|label|props".
QStringList eventsSince(int from)
{
    // Callers take recentEvents().size() before the action and pass it here, so only the events of
    // that action are compared. A missing text field prints as nothing and a missing "p" as {},
    // which is why plain events end in "||{}". Compact JSON keeps the props comparable as one
    // string.
    QStringList out;
    const QVector<QJsonObject> all = DataFormat::recentEvents();
    for (int i = from; i < all.size(); ++i) {
        const QJsonObject& e = all.at(i);
        out << e.value("k").toString() + '|' + e.value("c").toString() + '|' + e.value("e").toString() + '|'
                   + e.value("l").toString() + '|'
                   + QString::fromUtf8(QJsonDocument(e.value("p").toObject()).toJson(QJsonDocument::Compact));
    }
    return out;
}

// Sends the browser's redirect to the loopback listener; the listener's answer.
QByteArray redirect(quint16 port, const QString& state, const QByteArray& code)
{
    // Plays the browser inside the test's own thread. It returns an empty array when no connection
    // comes up within 3 seconds, which then fails the callers' check for "HTTP/1.1 200 OK".
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    if (!socket.waitForConnected(3000))
        return {};
    // The code goes into the request line as given, so the caller must pass it percent-encoded
    // already, as in "4%2Fabc" for 4/abc.
    socket.write("GET /?state=" + state.toLatin1() + "&code=" + code + "&scope=email HTTP/1.1\r\nHost: localhost\r\n\r\n");
    QByteArray answer;
    QElapsedTimer t;
    t.start();
    // The listener needs this thread's event loop to accept and answer, so each turn processes
    // events and then waits at most 20 ms for data. The loop ends when the listener closes the
    // connection, or after 5 seconds with whatever has arrived.
    while (socket.state() == QAbstractSocket::ConnectedState && t.elapsed() < 5000) {
        QCoreApplication::processEvents();
        if (socket.waitForReadyRead(20))
            answer += socket.readAll();
    }
    // Bytes that came in together with the close are still in the socket's buffer after the loop,
    // so they are read once more here.
    return answer + socket.readAll();
}

} // namespace

// Page and window tests share one main window and its cloud manager, which init() brings back to a
// blank state before each test and data row. Start-up token tests build their own JXCloudManager
// instead, save a SignInRecord and restore from it, as a program start would. Servers, client ids
// and time limits are set through static members, so whatever a test changes there has to be put
// back before the next one runs.
class TestCloudSignIn : public QObject
{
    Q_OBJECT
    TestConfigDir m_config;
    // Owns the window. The frame and the manager below are looked up through it and are never
    // deleted here.
    std::unique_ptr<QMainWindow> m_window;
    AppFrame* m_frame = nullptr;
    JXCloudManager* m_cloud = nullptr;
    // Stands in for the desktop browser and keeps the addresses it was asked to open, so no test
    // starts a real one.
    UrlSink m_browser;

private slots:
    // Runs once, before the first test. The config pointer is set ahead of building the window,
    // and the frame and manager are then found from that window.
    void initTestCase()
    {
        JXDocument::s_config = &JXConfig::instance();
        m_window = makeMainWindow();
        m_frame = AppFrame::of(m_window.get());
        m_cloud = JXCloudManager::of(m_frame);
        QVERIFY(m_cloud);
        QCOMPARE(JXCloudManager::live(), m_cloud);
        // QDesktopServices::openUrl hands both web schemes to the "open" slot of m_browser from
        // here on.
        for (const char* scheme : {"http", "https"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &m_browser, "open");
    }
    void cleanupTestCase()
    {
        // The handlers point at m_browser, a member of this object, so they must be removed before
        // it is destroyed.
        for (const char* scheme : {"http", "https"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
        m_window.reset();
    }
    // Qt Test calls this before each test function and again before each data row.
    void init()
    {
        // A blank record, signed out.
        m_cloud->signIn(UserInfo());
        // Both calls are needed, in this order. signOut() leaves some fields standing, such as
        // userId and maxStorage, so signing in with an empty record first wipes what the previous
        // test left there.
        m_cloud->signOut();
        m_browser.opened.clear();
    }
    // Also runs after a test that failed. A failed QVERIFY or QCOMPARE returns from the test at
    // once, so static settings restored here do not depend on the test reaching its end.
    void cleanup()
    {
        SensitiveData::clear();
        LoopbackSignIn::s_googleClientId.clear();
        // silentServerEndsTheCheck lowers this limit to 300 ms; the other refresh tests need the
        // long one back.
        JXCloudManager::s_refreshTimeoutMs = 30000;
    }

    void pageSignInFillsTheRecord()
    {
        CefGeneralView view(nullptr, m_window.get(), 1, QString());
        // Both theme lists start non-empty, so that finding them empty later proves the sign-in
        // cleared them.
        config().cloudThemeIds = QStringList{"t1"};
        config().cloudThemeFiles = QStringList{"f1"};
        QSignalSpy closed(&view, &CefGeneralView::closeSignInDialog);
        QSignalSpy success(m_cloud, &JXCloudManager::siginSuccess);
        QSignalSpy login(m_cloud, &JXCloudManager::loginChanged);
        // Taken before the sign-in, because the event list also holds the events of earlier tests.
        const int mark = DataFormat::recentEvents().size();
        view.signInSuccess(kAccount);
        const UserInfo& u = m_cloud->userInfo();
        QCOMPARE(u.userId, QStringLiteral("42"));
        QCOMPARE(u.usedStorage, 3.0);
        QCOMPARE(u.maxStorage, 20480.0);
        QCOMPARE(u.vtId, QStringLiteral("7"));
        QCOMPARE(u.accountName, QStringLiteral("ann@x.org"));
        QCOMPARE(u.accessToken, QStringLiteral("A"));
        QCOMPARE(u.refreshToken, QStringLiteral("R"));
        QCOMPARE(u.expiresIn, 3600);
        QVERIFY(u.checked);
        // The avatar address is checked in the config, not in the user record.
        QCOMPARE(config().avatarUrl, QStringLiteral("https://p.example/a.png"));
        QVERIFY(m_cloud->isLogin());
        // One account reply must give exactly one of each signal: the dialog closes once, and
        // listeners are not told twice of the same change.
        QCOMPARE(closed.count(), 1);
        QCOMPARE(success.count(), 1);
        QCOMPARE(login.count(), 1);
        QVERIFY(config().cloudThemeIds.isEmpty() && config().cloudThemeFiles.isEmpty());
        // The method "Account" follows from the user name, as the reply has no login_type;
        // successEvents covers the other names and types. The order of the two events counts in
        // this comparison.
        QCOMPARE(eventsSince(mark), QStringList({"e2|Signin|SL119_Account_Login_Success||{}",
                                                 "sh||S_Signin_Success||{\"S_Signin_Method\":\"Account\"}"}));
        // The window follows: the account button names the user, the folders root on the user name.
        QCOMPARE(m_frame->commands<AccountCommands>()->accountSignInAction()->text(), QStringLiteral("Ann"));
        // Both cloud folders hang below the user name and end in a slash, while cloudRoot() is the
        // bare name.
        QCOMPARE(m_cloud->personalCloudDir, QStringLiteral("ann@x.org/Personal/"));
        QCOMPARE(m_cloud->teamCloudDir, QStringLiteral("ann@x.org/Team/"));
        QCOMPARE(m_cloud->cloudRoot(), QStringLiteral("ann@x.org"));
        // Saved: a fresh read finds the user, the tokens kept safe.
        const SignInRecord saved = SignInRecord::load();
        // load() reads the stored record anew, so these checks cover what was saved and not what
        // is in memory. The reply's "token" is stored as token, its access_token as signInToken.
        QCOMPARE(saved.userId, QStringLiteral("42"));
        QCOMPARE(saved.token, QStringLiteral("T"));
        QCOMPARE(saved.signInToken, QStringLiteral("A"));
    }

    // An empty loginType means that the reply carries no login_type, and the user name decides.
    // Where both are given the type wins: "wx9" alone counts as wechat, but "wx9" with mobile_code
    // counts as PhoneQuick.
    void successEvents_data()
    {
        QTest::addColumn<QString>("userName");
        QTest::addColumn<QString>("loginType");
        QTest::addColumn<QStringList>("events");
        // Builds the usual pair for a successful sign-in: an "e2" event named after the method and
        // an "sh" event that carries the method in its props.
        const auto row = [](const char* event, const char* method) {
            return QStringList{QStringLiteral("e2|Signin|%1||{}").arg(event),
                               QStringLiteral("sh||S_Signin_Success||{\"S_Signin_Method\":\"%1\"}").arg(method)};
        };
        // The Google rows expect no event from the page path. Google's own success event,
        // SL116_Google_Login_Success, is checked in generalViewGoogleSignIn.
        QTest::newRow("google by name") << "gg12" << "" << QStringList();
        QTest::newRow("twitter") << "t" << "" << row("SL117_Twitter_Login_Success", "Twitter");
        QTest::newRow("weixin") << "wx9" << "" << row("SL112_Wechat_Login_Success", "wechat");
        QTest::newRow("phone") << "13800000000" << "" << row("SL115_PhoneQuick_Login_Success", "PhoneQuick");
        QTest::newRow("e-mail") << "ann@x.org" << "" << row("SL119_Account_Login_Success", "Account");
        QTest::newRow("google by type") << "ann@x.org" << "google" << QStringList();
        QTest::newRow("type over name") << "wx9" << "mobile_code" << row("SL115_PhoneQuick_Login_Success", "PhoneQuick");
        QTest::newRow("qq") << "x" << "qq" << row("SL113_QQ_Login_Success", "QQ");
        QTest::newRow("facebook") << "fb1" << "" << row("SL118_Facebook_Login_Success", "Facebook");
        QTest::newRow("weibo") << "x" << "weibo" << row("SL114_Weibo_Login_Success", "Weibo");
        QTest::newRow("password") << "x" << "email_pw" << row("SL119_Account_Login_Success", "Account");
    }
    void successEvents()
    {
        QFETCH(QString, userName);
        QFETCH(QString, loginType);
        QFETCH(QStringList, events);
        CefGeneralView view(nullptr, m_window.get(), 1, QString());
        QJsonObject o{{"token", "T"}, {"user_id", 5}, {"user_name", userName}};
        // The key is left out altogether when the row has no type, which is different from sending
        // it empty.
        if (!loginType.isEmpty())
            o.insert("login_type", loginType);
        const int mark = DataFormat::recentEvents().size();
        view.signInSuccess(QJsonDocument(o).toJson());
        // The sign-in has to succeed in each row, also in those that record no event.
        QVERIFY(m_cloud->isLogin());
        QCOMPARE(eventsSince(mark), events);
    }

    // Two kinds of bad reply: text that is no JSON at all, and valid JSON with a user but no
    // token.
    void unreadableAccountChangesNothing_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::newRow("not json") << QByteArray("<html>");
        QTest::newRow("no token") << QByteArray(R"({"user_id":1,"user_name":"bo@x.org"})");
    }
    void unreadableAccountChangesNothing()
    {
        QFETCH(QByteArray, data);
        CefGeneralView view(nullptr, m_window.get(), 1, QString());
        // A good sign-in comes first, so there is a record that the bad reply could damage. The
        // spies are made after it and therefore count only what the bad reply causes.
        view.signInSuccess(kAccount);
        QSignalSpy closed(&view, &CefGeneralView::closeSignInDialog);
        QSignalSpy login(m_cloud, &JXCloudManager::loginChanged);
        ModalResponder responder;
        // The answer is lined up before the call, because the message is modal and needs someone
        // to press OK.
        responder.answer("OK");
        view.signInSuccess(data);
        QVERIFY(responder.waitDone());
        QCOMPARE(responder.seen(), QStringList({"Login In|Failed to login , please try again."}));
        // The bad reply must leave the earlier user signed in with the old token, keep the dialog
        // open and announce no change.
        QCOMPARE(m_cloud->userInfo().userName, QStringLiteral("ann@x.org"));
        QCOMPARE(m_cloud->userInfo().token, QStringLiteral("T"));
        QVERIFY(m_cloud->isLogin());
        QCOMPARE(closed.count(), 0);
        QCOMPARE(login.count(), 0);
    }

    // The limit is two days, 2 * 86400 = 172800 seconds. A token with 172801 seconds left is
    // accepted without a request; one with exactly 172800 is refreshed. Status 0 means that no
    // server reply is set up, as no request is expected.
    void tokenExpiry_data()
    {
        QTest::addColumn<qint64>("ahead");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<bool>("newToken");
        QTest::addColumn<int>("requests");
        QTest::newRow("good for more than two days") << qint64(172801) << 0 << QByteArray() << true << false << 0;
        QTest::newRow("two days: refreshed") << qint64(172800) << 200 << QByteArray(R"({"data":{"token":"T2"}})")
                                             << true << true << 1;
        QTest::newRow("expired, refused") << qint64(-60) << 401 << QByteArray(R"({"status":"error"})") << false
                                          << false << 1;
        // A 200 status is not enough: without a token in the data the check ends signed out.
        QTest::newRow("answer without a token") << qint64(100) << 200 << QByteArray(R"({"data":[]})") << false
                                                << false << 1;
        QTest::newRow("server error") << qint64(100) << 500 << QByteArray("oops") << false << false << 1;
    }
    void tokenExpiry()
    {
        QFETCH(qint64, ahead);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, signedIn);
        QFETCH(bool, newToken);
        QFETCH(int, requests);
        FakeHttpServer api;
        // The base address has a path of its own, so the request must land on
        // /u/api/user/42/refresh, with the user id taken from the saved record.
        SensitiveData::s_cn_userapi = api.url("/u/").toString();
        if (status)
            api.reply("POST", "/u/api/user/42/refresh", status, body);
        // A manager of its own takes the start-up path: it knows only what restoreSavedSignIn()
        // reads from the record saved below.
        JXCloudManager cloud;
        SignInRecord saved;
        saved.userId = "42";
        saved.userName = "ann@x.org";
        saved.vtId = "7";
        // One clock reading for the token and the check: the margin is exact.
        const qint64 now = QDateTime::currentSecsSinceEpoch();
        saved.token = testJwt(ahead, now);
        QVERIFY(saved.save());
        QVERIFY(cloud.restoreSavedSignIn());
        // Emptied after the restore, so the "7" expected further down can only have been written
        // by the check itself. It is expected in each row, also when the check ends signed out.
        config().vtId.clear();
        QSignalSpy checked(&cloud, &JXCloudManager::tokenChecked);
        // The same clock reading made the token. With a second reading the 172801 row could slip
        // to 172800 and take the refresh path.
        cloud.checkTokenExpiry(now);
        // Decided at once, or when the refresh answers: the caller never waits.
        QCOMPARE(checked.count(), requests ? 0 : 1);
        // The signal may already have fired inside the call, and QSignalSpy::wait() only notices
        // new ones, so the count is looked at first.
        QVERIFY(checked.count() || checked.wait(10000));
        QCOMPARE(checked.at(0).at(0).toBool(), signedIn);
        QCOMPARE(checked.at(0).at(1).toBool(), newToken);
        QCOMPARE(cloud.isLogin(), signedIn);
        // A failed refresh leaves the old token in the record although the user is no longer
        // signed in; only a new token replaces it.
        QCOMPARE(cloud.userInfo().token, newToken ? QStringLiteral("T2") : saved.token);
        QCOMPARE(cloud.userInfo().accountName, QStringLiteral("ann@x.org"));
        QCOMPARE(config().vtId, QStringLiteral("7"));
        QCOMPARE(api.requestCount(), requests);
        if (requests) {
            const FakeHttpServer::Request r = api.requests().at(0);
            QCOMPARE(r.method, QByteArray("POST"));
            QCOMPARE(r.header("authorization"), "Bearer " + saved.token.toLatin1());
            QCOMPARE(r.header("x-requested-with"), QByteArray("XMLHttpRequest"));
            QCOMPARE(r.header("content-type"), QByteArray("application/x-www-form-urlencoded"));
            // The request is a form POST without content; the token travels in the authorization
            // header alone.
            QVERIFY(r.body.isEmpty());
            // The token never goes into the address.
            QVERIFY(!r.target.contains(saved.token.toLatin1()));
        }
        // The 200 reply without a token is not held to this log line; it is expected only for
        // error statuses such as 401 and 500.
        if (status != 200 && requests)
            QVERIFY(QString::fromUtf8(runningLogText()).contains(QStringLiteral("---refreshUserToken error %1").arg(status)));
        // The refreshed token must also reach the saved record, or the next start would read the
        // old one.
        if (newToken)
            QCOMPARE(SignInRecord::load().token, QStringLiteral("T2"));
    }

    // Two records that are settled without a request: a token with no dot, for which tokenExpiry()
    // gives -1, and a token that expired 10 seconds ago but belongs to a record with no user name.
    void tokensThatAreNoJwtSendNothing_data()
    {
        QTest::addColumn<QString>("token");
        QTest::addColumn<QString>("userName");
        QTest::newRow("no dot") << "plain-token" << "ann@x.org";
        QTest::newRow("no user name") << testJwt(-10) << "";
    }
    void tokensThatAreNoJwtSendNothing()
    {
        QFETCH(QString, token);
        QFETCH(QString, userName);
        FakeHttpServer api;
        SensitiveData::s_cn_userapi = api.url("/").toString();
        JXCloudManager cloud;
        SignInRecord saved;
        saved.userId = "42";
        saved.userName = userName;
        saved.token = token;
        saved.vtId = "8";
        QVERIFY(saved.save());
        cloud.restoreSavedSignIn();
        QSignalSpy login(&cloud, &JXCloudManager::loginChanged);
        QSignalSpy checked(&cloud, &JXCloudManager::tokenChecked);
        cloud.checkTokenExpiry();
        QCOMPARE(checked.count(), 1);
        QVERIFY(!cloud.isLogin());
        // No loginChanged is sent, although the check ends signed out, and the restored token
        // stays as it was.
        QCOMPARE(login.count(), 0);
        QCOMPARE(cloud.userInfo().token, token);
        QCOMPARE(config().vtId, QStringLiteral("8"));
        // A request could still go out after the call returned, so the server listens for another
        // 200 ms before the test concludes that none was sent.
        QVERIFY(!api.waitForRequests(1, 200));
    }

    void silentServerEndsTheCheck()
    {
        FakeHttpServer api;
        SensitiveData::s_cn_userapi = api.url("/").toString();
        FakeHttpServer::Reply slow;
        // The reply would take 5000 ms, the limit is 300 ms and the wait below 4000 ms. A signal
        // within that wait can therefore only come from the time limit, not from the late reply.
        slow.delayMs = 5000;
        slow.body = R"({"data":{"token":"late"}})";
        api.reply("POST", "/api/user/42/refresh", slow);
        // Must be set before checkTokenExpiry() starts the refresh; cleanup() puts the default
        // back.
        JXCloudManager::s_refreshTimeoutMs = 300;
        JXCloudManager cloud;
        SignInRecord saved;
        saved.userId = "42";
        saved.userName = "ann@x.org";
        saved.token = testJwt(10);
        QVERIFY(saved.save());
        cloud.restoreSavedSignIn();
        QSignalSpy checked(&cloud, &JXCloudManager::tokenChecked);
        cloud.checkTokenExpiry();
        // The call returns with the refresh still on its way.
        QCOMPARE(checked.count(), 0);
        QVERIFY(checked.wait(4000));
        QVERIFY(!cloud.isLogin());
        // Running into the limit signs the user out but keeps the old token, the same result as a
        // refused refresh in tokenExpiry.
        QCOMPARE(cloud.userInfo().token, saved.token);
    }

    void signOutDuringTheRefreshWins()
    {
        FakeHttpServer api;
        SensitiveData::s_cn_userapi = api.url("/").toString();
        FakeHttpServer::Reply slow;
        // Long enough for the sign-out to fall between the request and its reply.
        slow.delayMs = 3000;
        slow.body = R"({"data":{"token":"late"}})";
        api.reply("POST", "/api/user/42/refresh", slow);
        JXCloudManager cloud;
        SignInRecord saved;
        saved.userId = "42";
        saved.userName = "ann@x.org";
        saved.token = testJwt(10);
        QVERIFY(saved.save());
        cloud.restoreSavedSignIn();
        QSignalSpy checked(&cloud, &JXCloudManager::tokenChecked);
        cloud.checkTokenExpiry();
        // Waits until the request has reached the server. Without this the sign-out could come
        // before the refresh is under way, and the test would cover a different case.
        QVERIFY(api.waitForRequests(1));
        cloud.signOut();
        // The check still has to end with one signal, so that whoever waits for it is released,
        // and that signal must say signed out.
        QTRY_COMPARE(checked.count(), 1);
        QCOMPARE(checked.at(0).at(0).toBool(), false);
        QVERIFY(!cloud.isLogin());
        // The token must stay empty: neither the old one nor "late" from the reply may get back
        // into the record.
        QVERIFY(cloud.userInfo().token.isEmpty());
    }

    // The result tells three cases apart: -1 for a text with no dot, 0 for a dotted text without a
    // usable exp, and otherwise the exp itself. The signature is not needed, as the row with two
    // parts shows.
    void exp_data()
    {
        QTest::addColumn<QString>("token");
        QTest::addColumn<qint64>("exp");
        // Encodes a payload the way a JWT carries it: base64url without the trailing equals signs.
        const auto part = [](const QByteArray& json) {
            return QString::fromLatin1(json.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
        };
        QTest::newRow("payload") << "h." + part(R"({"exp":1893456000,"sub":"x"})") + ".s" << qint64(1893456000);
        QTest::newRow("no exp") << "h." + part(R"({"sub":"x"})") + ".s" << qint64(0);
        QTest::newRow("not a number") << "h." + part(R"({"exp":"soon-later"})") + ".s" << qint64(0);
        QTest::newRow("two parts") << "h." + part(R"({"exp":1893456000})") << qint64(1893456000);
        QTest::newRow("empty second part") << QStringLiteral("h..s") << qint64(0);
        QTest::newRow("no dot") << QStringLiteral("token") << qint64(-1);
        QTest::newRow("space after the colon") << "h." + part(R"({"exp": 1800949332})") + ".s" << qint64(1800949332);
        // Spaces, tabs and line breaks around the name and the colon are legal JSON and must not
        // hide the value.
        QTest::newRow("pretty printed, exp last") << "h." + part("{\n  \"sub\": \"x\",\n  \"exp\" :\t1800949332\n}\n")
                                                 + ".s" << qint64(1800949332);
        // The 31 bytes of this payload encode with two trailing equals signs, and the "?>?~~~"
        // brings both '-' and '_' into the text. The decoder has to cope with the padding and with
        // the base64url letters.
        QTest::newRow("padded base64url")
            << "h." + QString::fromLatin1(QByteArray(R"({"exp":1800949332,"n":"?>?~~~"})")
                                              .toBase64(QByteArray::Base64UrlEncoding)) + ".s" << qint64(1800949332);
        // The sub value contains the text "exp":1 in escaped quotes. A plain text search would
        // return 1; reading the JSON gives 1800949332.
        QTest::newRow("exp named inside a text") << "h." + part("{\"sub\":\"\\\"exp\\\":1\",\"exp\":1800949332}") + ".s"
                                                 << qint64(1800949332);
        // 18009493320 does not fit into 32 bits, so the value has to stay a qint64 all the way.
        QTest::newRow("eleven digits") << "h." + part(R"({"exp":18009493320})") + ".s" << qint64(18009493320);
        QTest::newRow("not JSON") << "h." + part(R"("exp":1800949332)") + ".s" << qint64(0);
        // A negative exp counts as none and gives 0, so it cannot be mixed up with the -1 for a
        // token without a dot.
        QTest::newRow("negative") << "h." + part(R"({"exp":-5})") + ".s" << qint64(0);
    }
    void exp()
    {
        QFETCH(QString, token);
        QFETCH(qint64, exp);
        QCOMPARE(JXCloudManager::tokenExpiry(token), exp);
    }

    void userInfoJson()
    {
        UserInfo u = testUser("42", "T", "ann@x.org");
        u.nickName = "Ann";
        // Held as a number in the record but sent to the page as text, "13800000000".
        u.mobile = 13800000000;
        u.maxStorage = 20480;
        u.vtId = "7";
        u.accessToken = "A";
        u.expiresIn = 3600;
        u.avatarUrl = "https://p.example/a.png";
        m_cloud->signIn(u);
        const QJsonObject in = QJsonDocument::fromJson(m_cloud->buildUserInfoJson(true).toUtf8()).object();
        // The types matter here, since QJsonValue compares type and value: islogin is the text
        // "true", while isLangCHN, aws and isNewUser are real booleans. Storage and expires_in
        // stay numbers, and ids are text.
        QCOMPARE(in.value("islogin"), QJsonValue("true"));
        QCOMPARE(in.value("email"), QJsonValue("ann@x.org"));
        QCOMPARE(in.value("user_name"), QJsonValue("ann@x.org"));
        QCOMPARE(in.value("user_id"), QJsonValue("42"));
        QCOMPARE(in.value("mobile"), QJsonValue("13800000000"));
        QVERIFY(in.value("isLangCHN").isBool() && in.value("aws").isBool() && in.value("isNewUser").isBool());
        QCOMPARE(in.value("aws").toBool(), JXVersion::s_langPackingID != 4);
        QCOMPARE(in.value("max_storage"), QJsonValue(20480));
        QCOMPARE(in.value("expires_in"), QJsonValue(3600));
        QCOMPARE(in.value("vt_id"), QJsonValue("7"));
        QCOMPARE(in.value("access_token"), QJsonValue("A"));
        QCOMPARE(in.value("token"), QJsonValue("T"));
        QCOMPARE(in.value("avatar"), QJsonValue("https://p.example/a.png"));
        QCOMPARE(in.value("version"), QJsonValue("10.0.2"));
        QCOMPARE(in.value("lang"), QJsonValue(JXVersion::langBrev().toUpper()));
        // Pages outside the allowed types get no tokens.
        const QJsonObject plain = QJsonDocument::fromJson(m_cloud->buildUserInfoJson(false).toUtf8()).object();
        // With false the tokens are left out, but the rest, such as the user id, is still there.
        QVERIFY(!plain.contains("token") && !plain.contains("access_token"));
        QCOMPARE(plain.value("user_id"), QJsonValue("42"));

        m_cloud->signOut();
        const QJsonObject remembered = QJsonDocument::fromJson(m_cloud->buildUserInfoJson(true).toUtf8()).object();
        QCOMPARE(remembered.value("islogin"), QJsonValue("false"));
        // What a signed-out page is offered depends on the user's checked flag. Here email and
        // mobile are still present; the second round below, with the flag off, expects both gone.
        QVERIFY(remembered.contains("email") && remembered.contains("mobile"));
        QVERIFY(!remembered.contains("token") && !remembered.contains("user_id"));
        // Signs in again with only the flag changed, so that the differences in the next JSON come
        // from it alone.
        u.checked = false;
        m_cloud->signIn(u);
        m_cloud->signOut();
        const QJsonObject out = QJsonDocument::fromJson(m_cloud->buildUserInfoJson(true).toUtf8()).object();
        QCOMPARE(out.value("islogin"), QJsonValue("false"));
        QVERIFY(!out.contains("email"));
        QVERIFY(!out.contains("mobile"));
        // These keys are present also for a signed-out user whose email is withheld.
        QVERIFY(out.contains("nick_name") && out.contains("lastLoginType") && out.contains("isNewUser"));
    }

    // Each name holds characters that would end or change a script string literal if they were
    // pasted in as they are: a quote, a backslash, a line break.
    void nickNameReachesThePageUnchanged_data()
    {
        QTest::addColumn<QString>("nick");
        QTest::newRow("quote and backslash") << QStringLiteral("O'Br\\ien");
        QTest::newRow("line break") << QStringLiteral("a\nb");
        QTest::newRow("closing quote") << QStringLiteral("x';alert(1);'");
    }
    void nickNameReachesThePageUnchanged()
    {
        QFETCH(QString, nick);
        UserInfo u = testUser("42", "T", "ann@x.org");
        u.nickName = nick;
        m_cloud->signIn(u);
        const QStringList scripts = CefGeneralView::userInfoScripts(m_cloud->buildUserInfoJson(false));
        QCOMPARE(scripts.size(), 3);
        QJSEngine js;
        // A minimal page for the scripts to run against: a window object, and an app whose store
        // keeps the last committed value so that it can be read back.
        js.evaluate("var window = {}; var app = {$store: {commit: function(n, v) { app.committed = v; }}};");
        for (const QString& script : scripts) {
            const QJSValue r = js.evaluate(script);
            // A name that broke out of its literal would show up here, as a syntax error or as a
            // call of alert, which this engine does not have.
            QVERIFY2(!r.isError(), qPrintable(r.toString()));
        }
        // The user info is handed to three places as JSON text. Parsing each one must give back
        // the exact name, so escaping may neither lose nor add a character.
        QCOMPARE(js.evaluate("JSON.parse(window.userData).nick_name").toString(), nick);
        QCOMPARE(js.evaluate("JSON.parse(app.userInfo).nick_name").toString(), nick);
        QCOMPARE(js.evaluate("JSON.parse(app.committed).nick_name").toString(), nick);
    }

    void pageRenamesTheUser()
    {
        CefGeneralView view(nullptr, m_window.get(), 1, QString());
        view.updateJsUserInfo(R"({"nick_name":"Zed"})");
        QVERIFY(m_cloud->userInfo().nickName.isEmpty());   // signed out: nothing taken
        view.signInSuccess(kAccount);
        view.updateJsUserInfo(R"({"nick_name":"Zed"})");
        QCOMPARE(m_cloud->userInfo().nickName, QStringLiteral("Zed"));
        QCOMPARE(m_frame->commands<AccountCommands>()->accountSignInAction()->text(), QStringLiteral("Zed"));
        // An empty name and unreadable text are both ignored, so the last good name stays.
        view.updateJsUserInfo(R"({"nick_name":""})");
        view.updateJsUserInfo("not json");
        QCOMPARE(m_cloud->userInfo().nickName, QStringLiteral("Zed"));
    }

    void signOutKeepsOnlyWhatThePartKeeps()
    {
        UserInfo u = testUser("42", "T", "ann@x.org");
        u.nickName = "Ann";
        u.email = "e@x.org";
        u.vtId = "7";
        u.accessToken = "A";
        u.expiresIn = 30;
        u.maxStorage = 99;
        m_cloud->signIn(u);
        QSignalSpy login(m_cloud, &JXCloudManager::loginChanged);
        // The second call finds nobody signed in and must not announce another change, hence the
        // single loginChanged below.
        m_cloud->signOut();
        m_cloud->signOut();
        QCOMPARE(login.count(), 1);   // once per change
        const UserInfo& after = m_cloud->userInfo();
        // Everything that names the user or grants access is emptied.
        for (const QString& s : {after.token, after.nickName, after.userName, after.email, after.vtId, after.accessToken})
            QVERIFY(s.isEmpty());
        QCOMPARE(after.expiresIn, 0);
        // The id and the storage size survive in memory, which is why init() signs in with a blank
        // record before it signs out. The saved record, in contrast, no longer has the id.
        QCOMPARE(after.userId, QStringLiteral("42"));
        QCOMPARE(after.maxStorage, 99.0);
        QVERIFY(m_cloud->personalCloudDir.isEmpty() && m_cloud->cloudRoot().isEmpty());
        QVERIFY(JXCloudManager::of(m_frame) && JXCloudManager::of(m_frame)->userSignedOut());
        QVERIFY(SignInRecord::load().userId.isEmpty());
    }

    // The page sends "name" or "name@value". The name selects the events and whether qqLoginClick
    // fires; the value is passed on only by some of them, as label, as prop or as both.
    void track_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<int>("qq");
        QTest::newRow("sign in") << QByteArray("Sign_In") << QStringList{"e2|Signin|SL003_Sign_In||{}"} << 0;
        QTest::newRow("sign up") << QByteArray("Sign_Up")
                                 << QStringList{"e2|Signin|SL004_Sign_Up||{}", "sh||S_Click_Register||{}"} << 0;
        QTest::newRow("wechat") << QByteArray("Wechat_Login")
                                << QStringList{"e2|Signin|SL005_Wechat_Login||{}",
                                               "sh||S_Signin||{\"S_Signin_Method\":\"wechat\"}"}
                                << 0;
        // The "@x" leaves no trace in the events. QQ and Weibo both raise the qqLoginClick signal,
        // the other sign-in names do not.
        QTest::newRow("qq") << QByteArray("QQ_Login@x")
                            << QStringList{"e2|Signin|SL006_QQ_Login||{}", "sh||S_Signin||{\"S_Signin_Method\":\"QQ\"}"}
                            << 1;
        QTest::newRow("weibo") << QByteArray("Weibo_Login")
                               << QStringList{"e2|Signin|SL007_Weibo_Login||{}",
                                              "sh||S_Signin||{\"S_Signin_Method\":\"weibo\"}"}
                               << 1;
        QTest::newRow("phone quick") << QByteArray("PhoneQuick_Login")
                                     << QStringList{"e2|Signin|SL111_PhoneQuick_Login||{}",
                                                    "sh||S_Signin||{\"S_Signin_Method\":\"phone quick\"}"}
                                     << 0;
        // The name is matched and recorded exactly as spelled here, and the value becomes the
        // label of the event.
        QTest::newRow("search with value") << QByteArray("Serach@maps")
                                           << QStringList{"e2|Community|SL102_Serach|maps|{}"} << 0;
        QTest::newRow("preview") << QByteArray("Preview_Page@Free")
                                 << QStringList{"e2|Community|SL106_Preview_Page|Free|{}",
                                                "sh||S_Preview_Page||{\"S_Templates_Type\":\"Free\"}"}
                                 << 0;
        QTest::newRow("share map") << QByteArray("S_Share_Map@Pro")
                                   << QStringList{"sh||S_Share_Map||{\"S_Templates_Type\":\"Pro\"}"} << 0;
        QTest::newRow("column page") << QByteArray("S_Column_Page@News")
                                     << QStringList{"sh||S_Column_Page||{\"S_Column_Name\":\"News\"}"} << 0;
        QTest::newRow("category") << QByteArray("S_Category_2@Work")
                                  << QStringList{"sh||S_Category_Page||{\"S_Category_2\":\"Work\"}"} << 0;
        // The value is dropped: the SHomePage prop is sent empty whatever follows the '@'.
        QTest::newRow("home page") << QByteArray("S_HomePage@ignored")
                                   << QStringList{"sh||S_HomePage||{\"SHomePage\":\"\"}"} << 0;
        QTest::newRow("pay success") << QByteArray("Community_Pay_Success@9")
                                     << QStringList{"e2|Community|SL108_Community_Pay_Success||{}"} << 0;
        QTest::newRow("unknown name") << QByteArray("Anything@x") << QStringList() << 0;
        // Only the part before the '@' may select an event; a known name in the value must not
        // trigger it.
        QTest::newRow("name in the value") << QByteArray("Other@QQ_Login") << QStringList() << 0;
        QTest::newRow("empty") << QByteArray() << QStringList() << 0;
    }
    void track()
    {
        QFETCH(QByteArray, data);
        QFETCH(QStringList, events);
        QFETCH(int, qq);
        // Made without a window: tracking needs nothing but the view itself.
        CefGeneralView view(nullptr, nullptr, 1, QString());
        QSignalSpy qqClicks(&view, &CefGeneralView::qqLoginClick);
        const int mark = DataFormat::recentEvents().size();
        view.track(data);
        QCOMPARE(eventsSince(mark), events);
        QCOMPARE(qqClicks.count(), qq);
    }

    // The general view's own Google sign-in: the browser, one loopback
    // listener on a free port, the exchange, the record.
    void generalViewGoogleSignIn_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<QString>("message");
        QTest::newRow("account") << 200
                                 << QByteArray(R"({"status":"success","data":{"token":"G","user_id":8,)"
                                               R"("user_name":"gg_bo","nick_name":"Bo","google_more":{"access_token":"GA"}}})")
                                 << true << QString();
        // A 200 reply with empty data must lead to the same message as a server error.
        QTest::newRow("no account in the reply") << 200 << QByteArray(R"({"status":"success","data":{}})") << false
                                                 << "Login In|Login failed, please login again.";
        QTest::newRow("refused") << 500 << QByteArray("<html>") << false << "Login In|Login failed, please login again.";
    }
    void generalViewGoogleSignIn()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, reply);
        QFETCH(bool, signedIn);
        QFETCH(QString, message);
        FakeHttpServer viewer;
        viewer.reply("POST", "/v/public/api/google/pc", status, reply);
        // The base has no trailing slash, because the exchange appends "/public/api/google/pc" to
        // it. The client id in the next line is needed as well, or googleLogin() would only show a
        // message.
        SensitiveData::s_viewerApi = viewer.url("/v").toString();
        LoopbackSignIn::s_googleClientId = QStringLiteral("id.apps.example");
        CefGeneralView view(nullptr, m_window.get(), 2, QString());
        QSignalSpy closed(&view, &CefGeneralView::closeSignInDialog);
        const int mark = DataFormat::recentEvents().size();
        view.googleLogin(true);
        LoopbackSignIn* loop = view.googleSignIn();
        QVERIFY(loop);
        // The port must be one picked at run time, not the fixed 12345.
        QVERIFY(loop->port() != 0 && loop->port() != 12345);
        QCOMPARE(m_browser.opened.size(), 1);
        // The state in the opened address must be that of this listener, since the browser sends
        // it back with the code and redirect() plays it back below.
        QCOMPARE(QUrlQuery(m_browser.opened.at(0)).queryItemValue("state"), loop->state());
        ModalResponder responder;
        // Only the failing rows line up an answer; the good row later checks that no message
        // appeared at all.
        if (!message.isEmpty())
            responder.answer("OK");
        // The browser gets its 200 page in the failing rows too, so this answer says nothing about
        // how the exchange ends.
        QVERIFY(redirect(loop->port(), loop->state(), "4%2Fabc").startsWith("HTTP/1.1 200 OK"));
        QVERIFY(viewer.waitForRequests(1));
        if (message.isEmpty()) {
            // The reply is still on its way when the request has been counted, so the sign-in is
            // waited for and not checked at once.
            QTRY_VERIFY(m_cloud->isLogin());
            QCOMPARE(m_cloud->userInfo().userName, QStringLiteral("gg_bo"));
            QCOMPARE(config().googleAccessToken, QStringLiteral("GA"));
            QCOMPARE(closed.count(), 1);
            QVERIFY(responder.seen().isEmpty());
        } else {
            QVERIFY(responder.waitDone());
            QCOMPARE(responder.seen().value(0), message);
        }
        QCOMPARE(m_cloud->isLogin(), signedIn);
        // The listener took its one redirect and closed.
        QCOMPARE(loop->port(), quint16(0));
        // The success event goes with the 200 status of the exchange, not with the sign-in: the
        // row without an account expects it too, although the user stays signed out.
        if (status == 200)
            QTRY_VERIFY(eventsSince(mark).contains("e2|Signin|SL116_Google_Login_Success||{}"));
    }

    // Without a usable "account" address the sign-in says why and opens no dialog.
    void signInWithoutTheAccountAddress_data()
    {
        // One table has no "account" entry, the other has one over plain http to another host. The
        // second message quotes name and address with &quot;, so the expected text has to carry
        // the escapes.
        QTest::addColumn<QByteArray>("table");
        QTest::addColumn<QString>("said");
        QTest::newRow("none") << QByteArray("<endpoints/>")
                              << "Account Login|Signing in needs the account service's address, and none is set up "
                                 "(endpoints.xml).";
        QTest::newRow("http to another host")
            << QByteArray("<endpoints><endpoint key=\"account\" url=\"http://account.example.net/\"/></endpoints>")
            << "Account Login|The address &quot;http://account.example.net/&quot; of &quot;account&quot; in "
               "endpoints.xml was refused: only https addresses are accepted, and http only to this computer "
               "(127.0.0.1 or localhost).";
    }
    void signInWithoutTheAccountAddress()
    {
        QFETCH(QByteArray, table);
        QFETCH(QString, said);
        QTemporaryDir dir;
        QFile file(dir.filePath("endpoints.xml"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(table);
        file.close();
        // Kept so that the caller's own setting can be put back after the test.
        const QByteArray previous = qgetenv("RAMIFLOW_ENDPOINTS");
        // The variable has to be set before parse(), which is to pick up the table just written.
        qputenv("RAMIFLOW_ENDPOINTS", file.fileName().toUtf8());
        SensitiveData::parse();
        ModalResponder responder;
        responder.answer("OK");
        const bool opened = AccountService::loginAliCloud(m_frame, LoginDialog::NormalLogin);
        // Settings and environment are restored before the first check below. A failed check
        // leaves the function at once, and the following tests would then run with this table.
        SensitiveData::clear();
        // qgetenv gives an empty array for a variable that is not set, so in that case it is
        // removed instead of being set to an empty text.
        if (previous.isEmpty())
            qunsetenv("RAMIFLOW_ENDPOINTS");
        else
            qputenv("RAMIFLOW_ENDPOINTS", previous);
        QVERIFY(!opened);
        QVERIFY(responder.waitDone());
        QCOMPARE(responder.seen(), QStringList{said});
        QVERIFY(!m_cloud->isLogin());
    }

    void googleWithoutClientIdSaysSo()
    {
        // Neither source of a client id is filled here, as cleanup() clears both after each test.
        // The sign-in must then stop at the message and never reach the browser.
        CefGeneralView view(nullptr, m_window.get(), 2, QString());
        ModalResponder responder;
        responder.answer("OK");
        view.googleLogin(true);
        QVERIFY(responder.waitDone());
        QCOMPARE(responder.seen().value(0), QStringLiteral("Account Login|Google sign-in is not available in this build."));
        QVERIFY(m_browser.opened.isEmpty());
    }

    // The id can come from the build or from the endpoint table. The table wins when both are set,
    // and the one from the build is used when the table has none.
    void clientIdComesFromTheEndpointTable_data()
    {
        QTest::addColumn<QString>("build");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("sent");
        QTest::newRow("table over build") << "build.id" << "table.id" << "table.id";
        QTest::newRow("build only") << "build.id" << "" << "build.id";
    }
    void clientIdComesFromTheEndpointTable()
    {
        QFETCH(QString, build);
        QFETCH(QString, table);
        QFETCH(QString, sent);
        LoopbackSignIn::s_googleClientId = build;
        SensitiveData::s_googleClientId = table;
        LoopbackSignIn loop;
        QVERIFY(loop.listen());
        QCOMPARE(QUrlQuery(loop.googleAuthUrl()).queryItemValue("client_id"), sent);
    }

    void codeExchangeHasATimeLimit()
    {
        FakeHttpServer viewer;
        FakeHttpServer::Reply silent;
        silent.delayMs = 5000;
        viewer.reply("POST", "/public/api/google/pc", silent);
        // The last character is cut off so that the base does not end in a slash; the exchange
        // path brings its own.
        SensitiveData::s_viewerApi = viewer.url("").toString().chopped(1);
        // The reply takes 5000 ms and the wait below 4000 ms, so a failure within that wait must
        // come from this 300 ms limit.
        LoopbackSignIn::s_exchangeTimeoutMs = 300;
        LoopbackSignIn loop;
        QVERIFY(loop.listen());
        QSignalSpy failed(&loop, &LoopbackSignIn::exchangeFailed);
        QSignalSpy exchanged(&loop, &LoopbackSignIn::exchanged);
        // The redirect is answered while the exchange is still waiting for its server, so the
        // browser does not hang with it.
        QVERIFY(redirect(loop.port(), loop.state(), "c1").startsWith("HTTP/1.1 200 OK"));
        QVERIFY(failed.wait(4000));
        QCOMPARE(failed.at(0).at(0).toString(), QStringLiteral("timed out"));
        QCOMPARE(exchanged.count(), 0);
        // Put back here for later tests, since cleanup() restores only the refresh limit.
        LoopbackSignIn::s_exchangeTimeoutMs = 30000;
    }
};

// The Q_OBJECT class is declared in a .cpp file, so its moc output has to be included below, after
// the class, for the program to link.
QTEST_MAIN(TestCloudSignIn)
#include "test_cloud_signin.moc"
