// The push client on a test push library, the account API's client token
// against a fake service, and the message centre's icon in a real window.
#include <QAction>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QMutex>
#include <QThread>
#include <QtTest>

#include <thread>

#include "AccountApiToken.h"
#include "AccountCommands.h"
#include "Analytics.h"
#include "AppFrame.h"
#include "AppWindow.h"
#include "CoopRequestManager.h"
#include "JXCloudManager.h"
#include "JXConnector.h"
#include "JXFilePathManager.h"
#include "JXVersion.h"
#include "ModalResponder.h"
#include "PushLibrary.h"
#include "SecretStore.h"
#include "SensitiveData.h"
#include "ServiceClientCommands.h"
#include "TestSignIn.h"
#include "TestSupport.h"
#include "VtMsgPush.h"
#include "app_test_config.h"
#include "SkinIcon.h"

namespace {
// Stands in for the closed push library: records the calls, holds a
// notification list and calls the client's call-backs when asked.
class TestPushLibrary : public PushLibrary
{
public:
    // Holds the arguments of the latest initSDK call. The byte arrays copy the characters, so a
    // test can compare them long after the client's own strings are gone.
    struct Init
    {
        QByteArray product, sign, language, version, folder;
        int pid = -1;
    };
    // Held by note() while it appends, so calls that come in from different threads cannot damage
    // the list.
    QMutex mutex;
    // Names of the noted calls in the order they came. queryNotifications and the three clear and
    // delete calls add nothing here, so a test can compare a run of names exactly even if the
    // client reads the notification list in between.
    QStringList calls;
    // One pair of user id and token for each bindToken call, oldest first. In these tests id 0
    // goes with a client token and 55 with the signed-in account's own token.
    QList<QPair<int, QByteArray>> binds;
    Init init;
    // The JSON text that queryNotifications hands out. Set it before the client is created if the
    // client is to find it at its start.
    QByteArray list;
    // The buffer size offered in each queryNotifications call, which shows whether the client came
    // back with a larger buffer.
    QList<int> bufferSizes;
    int unread = 0;
    // The call-backs stay null until the client registers them: onMessage and onToken through
    // initSDK, onLog through setLoggerDelegate. Tests call the first two directly to play the
    // library's part.
    MessageCallback onMessage = nullptr;
    TokenRequestCallback onToken = nullptr;
    LogDelegate onLog = nullptr;

    void note(const QString& call)
    {
        QMutexLocker lock(&mutex);
        calls << call;
    }
    // Returns the full length of the list whether or not it was copied, so a result that is not
    // below the offered size tells the caller to ask again with more room. In that case the buffer
    // is left untouched.
    int queryNotifications(const QByteArray&, char* buffer, int size) override
    {
        bufferSizes << size;
        // The strict comparison keeps one byte for the terminating null: a list of 2047 bytes fits
        // a buffer of 2048, a list of 2048 bytes does not.
        if (list.size() < size) {
            memcpy(buffer, list.constData(), size_t(list.size()));
            buffer[list.size()] = '\0';
        }
        return list.size();
    }
    void clearNotificationUnreadStateById(const QByteArray&) override {}
    void clearAllNotificationUnreadState() override {}
    void deleteNotificationById(const QByteArray&) override {}
    void setLoggerDelegate(LogDelegate d) override { onLog = d; note("setLoggerDelegate"); }
    void setQuilletDelegate(EventDelegate) override { note("setQuilletDelegate"); }
    // Keeps the identity values and the call-backs and reports 0. The two unnamed integers are
    // ignored, so no test here depends on them.
    int initSDK(const char* product, int pid, const char* sign, const char* language, const char* version,
                const char* folder, MessageCallback message, int, int, TokenRequestCallback token) override
    {
        init = {product, sign, language, version, folder, pid};
        onMessage = message;
        onToken = token;
        note("initSDK");
        return 0;
    }
    void bindToken(int userId, const char* token) override
    {
        binds << qMakePair(userId, QByteArray(token));
        note("bindToken");
    }
    void unbindToken() override { note("unbindToken"); }
    int queryNotificationUnreadCount() override
    {
        note("queryNotificationUnreadCount");
        return unread;
    }
    void releaseSDK() override { note("releaseSDK"); }
};

// The key and the secret differ, so a request that sent one in place of the other would fail the
// comparisons.
const QString kPushAppKey = QStringLiteral("0123456789abcdef0123456789abcdef");
const QString kPushSecret = QStringLiteral("fedcba9876543210fedcba9876543210");

// Builds the service's JSON answer around a token. The token goes in unescaped, so pass one
// without quotes or backslashes; the lifetime is fixed at 7200, the number that tokenReplies()
// expects back.
QByteArray tokenReply(const QByteArray& token)
{
    return "{\"data\":{\"access_token\":\"" + token + "\",\"expires_in\":7200}}";
}
} // namespace

// Runs every test between init() and cleanup(), so each has its own configuration, fake service
// and test library. A test prepares the service's replies and the library's list first, then
// creates the window or the client, and finally reads what both fakes recorded.
class TestAppPushClient : public QObject
{
    Q_OBJECT
private:
    TestConfigDir* m_config = nullptr;
    FakeHttpServer* m_server = nullptr;
    TestPushLibrary* m_library = nullptr;
    // Values of the JXVersion statics from before the test. They are process-wide, so cleanup()
    // has to put them back or one test's language pack or language would leak into the next.
    int m_pack = 0, m_lang = 0, m_pid = 0;

    // Points the account API at the fake service, which must exist by now because its address goes
    // into the URL. The key is set in a static field while the secret goes through SecretStore. A
    // failed QVERIFY returns from this helper alone, so it is kept as the last step of init().
    void setUpAccountApi()
    {
        SensitiveData::s_accountApiUrl = m_server->url(QStringLiteral("/account/")).toString();
        SensitiveData::s_accountAppKey = kPushAppKey;
        QVERIFY(SecretStore::write(QStringLiteral("endpoints/accountAppSecret"), kPushSecret));
    }
    JXConfig& config() { return *JXDocument::s_config; }
    // Picks the client token requests out of everything the service received, in order of arrival,
    // so that at(0) is the first one and other traffic from the window does not disturb the
    // counts. It matches on the path and not on the method.
    QVector<FakeHttpServer::Request> tokenRequests() const
    {
        QVector<FakeHttpServer::Request> out;
        for (const FakeHttpServer::Request& r : m_server->requests())
            if (r.path == "/account/v3/user/client/token")
                out << r;
        return out;
    }

private slots:
    // The library is installed here, before a test can create a window, and consent is given
    // because the client is not created without it. noClientWithoutLibraryOrConsent() takes these
    // two away again, one per row.
    void init()
    {
        m_config = openFreshConfig();
        m_server = new FakeHttpServer;
        m_library = new TestPushLibrary;
        PushLibrary::setInstance(m_library);
        m_pack = JXVersion::s_langPackingID;
        m_lang = JXVersion::s_langID;
        m_pid = JXVersion::s_pid;
        // Set only after the old value has been saved. The number comes back in the X-Prod-Id
        // header and as the pid passed to initSDK.
        JXVersion::s_pid = 77;
        config().backgroundServicesConsent = true;
        setUpAccountApi();
    }
    // Windows and clients are locals of the tests and are destroyed before this runs, so their
    // last calls, such as unbindToken and releaseSDK, still reach a live library.
    void cleanup()
    {
        // Detach the library before deleting it, or PushLibrary would keep a pointer to freed
        // memory.
        PushLibrary::setInstance(nullptr);
        delete m_library;
        delete m_server;
        SensitiveData::clear();
        CoopRequestManager::reset();
        // Set by signOutDropsTheCollaborationClient(). It is removed here and not at the end of
        // that test, because a failed check returns early and would leave it set for the tests
        // that follow.
        qunsetenv("RAMIFLOW_ENDPOINTS");
        JXVersion::s_langPackingID = m_pack;
        JXVersion::s_langID = m_lang;
        JXVersion::s_pid = m_pid;
        closeFreshConfig(m_config);
    }
    void tokenRequestHeadersAndBodies()
    {
        const AccountApiToken::Settings s = AccountApiToken::settings();
        QVERIFY(s.isComplete());
        const QNetworkRequest r = AccountApiToken::request(s);
        QCOMPARE(r.url().toString(), m_server->url(QStringLiteral("/account/v3/user/client/token")).toString());
        // Comparing the whole list fixes both the set of headers and their order, so a header
        // added to the request must be added here too.
        QCOMPARE(r.rawHeaderList(), (QList<QByteArray>{"Content-Type", "X-App-Key", "X-Client-Type", "X-Client-Sn",
                                                        "X-Prod-Id", "X-Prod-Ver"}));
        QCOMPARE(r.rawHeader("Content-Type"), QByteArray("application/json"));
        QCOMPARE(r.rawHeader("X-App-Key"), kPushAppKey.toLatin1());
        QCOMPARE(r.rawHeader("X-Client-Type"), QByteArray("1"));
        QCOMPARE(r.rawHeader("X-Client-Sn"), JXConnector::connectPort().toUtf8());
        QCOMPARE(r.rawHeader("X-Prod-Id"), QByteArray("77"));
        QCOMPARE(r.rawHeader("X-Prod-Ver"), QByteArray("10.0.2"));
        // An empty refresh token leaves the member out altogether instead of sending an empty
        // string. The comparison is byte for byte, including the blank after each colon and comma.
        QCOMPARE(AccountApiToken::body(QString(), QStringLiteral("s1")),
                 QByteArray("{\"grant_type\": \"client_credentials\", \"app_secret\": \"s1\"}"));
        QCOMPARE(AccountApiToken::body(QStringLiteral("T1"), QStringLiteral("s1")),
                 QByteArray("{\"grant_type\": \"client_credentials\", \"refresh_token\": \"T1\", \"app_secret\": \"s1\"}"));
        // A token with quotes cannot change the body's members.
        QCOMPARE(AccountApiToken::body(QStringLiteral("a\",\"x\":\"y"), QStringLiteral("s1")),
                 QByteArray("{\"grant_type\": \"client_credentials\", \"refresh_token\": \"a\\\",\\\"x\\\":\\\"y\", "
                            "\"app_secret\": \"s1\"}"));
    }

    // The 401 and network error rows carry a perfectly good body, so a token read from them would
    // show that the status or the error flag had been ignored.
    void tokenReplies_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("networkError");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("parsed");
        QTest::addColumn<QString>("token");
        QTest::addColumn<int>("expires");
        QTest::newRow("token") << 200 << false << tokenReply("T1") << true << "T1" << 7200;
        QTest::newRow("401 with JSON") << 401 << false << tokenReply("T1") << false << "" << 0;
        QTest::newRow("network error") << 200 << true << tokenReply("T1") << false << "" << 0;
        QTest::newRow("not JSON") << 200 << false << QByteArray("<html>") << false << "" << 0;
        // Shows why parsed and ok() are separate: the JSON is well formed and the lifetime is
        // read, but there is no token to use.
        QTest::newRow("empty token") << 200 << false << tokenReply("") << true << "" << 7200;
    }
    void tokenReplies()
    {
        QFETCH(int, status);
        QFETCH(bool, networkError);
        QFETCH(QByteArray, body);
        QFETCH(bool, parsed);
        QFETCH(QString, token);
        QFETCH(int, expires);
        const AccountApiToken::Answer a = AccountApiToken::read(status, networkError, body);
        QCOMPARE(a.parsed, parsed);
        QCOMPARE(a.accessToken, token);
        QCOMPARE(a.expiresIn, expires);
        // An answer counts as usable only if it was parsed and has a token. For the "empty token"
        // row this is true and false, so ok() must be false.
        QCOMPARE(a.ok(), parsed && !token.isEmpty());
    }

    // Numbers without a code, here 11 and -1, give an empty string and not a default language.
    void languageCodes_data()
    {
        QTest::addColumn<int>("lang");
        QTest::addColumn<QString>("code");
        QTest::newRow("0") << 0 << "en-us";
        QTest::newRow("4") << 4 << "zh-cn";
        QTest::newRow("5") << 5 << "zh-tw";
        QTest::newRow("10") << 10 << "ko-kr";
        QTest::newRow("11") << 11 << "";
        QTest::newRow("-1") << -1 << "";
    }
    void languageCodes()
    {
        QFETCH(int, lang);
        QFETCH(QString, code);
        QCOMPARE(VtMsgPush::languageCode(lang), code);
    }

    // Follows one client through its whole life: the delayed start, the first token, a renewal
    // asked for by the library, and the shutdown with the window.
    void startsUnderTheWindowAndBindsAClientToken()
    {
        // Must be set before the client starts, since the code is passed once, in initSDK.
        // Language 10 becomes "ko-kr", as in languageCodes_data().
        JXVersion::s_langID = 10;
        m_server->reply("POST", "/account/v3/user/client/token", 200, tokenReply("T1"));
        // The window is held by a pointer so that the test can destroy it halfway, at
        // window.reset(), and still look at the library afterwards.
        std::unique_ptr<QMainWindow> window(makeMainWindow().release());
        auto* clients = AppFrame::of(window.get())->commands<ServiceClientCommands>();
        QVERIFY(clients->messageCenterAction());
        // The window starts the client, not at once but after a while.
        QVERIFY(!clients->pushClient());
        QVERIFY(m_library->calls.isEmpty());
        // The start is delayed, so this waits up to 8 seconds, longer than the default of the QTRY
        // macros. The bind is awaited separately because it may come after the client object is
        // there.
        QTRY_VERIFY_WITH_TIMEOUT(clients->pushClient(), 8000);
        QTRY_COMPARE(m_library->binds.size(), 1);
        QCOMPARE(m_library->init.product, QByteArray("Ramiflow"));
        QCOMPARE(m_library->init.pid, 77);
        QCOMPARE(m_library->init.sign, Analytics::state().distinctId.toLatin1());
        QCOMPARE(m_library->init.language, QByteArray("ko-kr"));
        QCOMPARE(m_library->init.version, QByteArray("10.0.2"));
        QCOMPARE(m_library->init.folder, JXFilePathManager::configDir(QStringLiteral("DataPush")).toUtf8());
        QCOMPARE(m_library->binds.at(0), qMakePair(0, QByteArray("T1")));
        // The order is part of the check: both delegates are in place before initSDK, the token is
        // bound after it, and the unread count is asked for last.
        QCOMPARE(m_library->calls.mid(0, 5), (QStringList{"setLoggerDelegate", "setQuilletDelegate", "initSDK",
                                                         "bindToken", "queryNotificationUnreadCount"}));
        const auto requests = tokenRequests();
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests.at(0).header("x-app-key"), kPushAppKey.toLatin1());
        QCOMPARE(requests.at(0).body, AccountApiToken::body(QString(), kPushSecret));
        // No unread message: the plain icon.
        QCOMPARE(SkinIcon::path(clients->messageCenterAction()), QStringLiteral(":/skin/image32/pushWMsg.png"));
        // The library asks for a new token: the second request carries the first.
        m_server->clearReplies();
        // The new reply has a different token, so the second bind can be told from a repeat of the
        // first.
        m_server->reply("POST", "/account/v3/user/client/token", 200, tokenReply("T2"));
        m_library->onToken();
        QTRY_COMPARE(m_library->binds.size(), 2);
        QCOMPARE(m_library->binds.at(1), qMakePair(0, QByteArray("T2")));
        QCOMPARE(tokenRequests().at(1).body, AccountApiToken::body(QStringLiteral("T1"), kPushSecret));
        // Destroying the window ends the client too. The token has to be unbound before the
        // library is released, and these must be the last two calls.
        window.reset();
        QCOMPARE(m_library->calls.mid(m_library->calls.size() - 2), (QStringList{"unbindToken", "releaseSDK"}));
    }

    void failedTokensBindNothing_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("empty token") << 200 << tokenReply("");
        QTest::newRow("401") << 401 << tokenReply("T9");
    }
    // Without a usable token the client still starts the library but binds nothing. The 401 row
    // has a token in its body, T9, which must show up neither in a bind nor in token().
    void failedTokensBindNothing()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        m_server->reply("POST", "/account/v3/user/client/token", status, body);
        std::unique_ptr<QMainWindow> window(makeMainWindow().release());
        auto* clients = AppFrame::of(window.get())->commands<ServiceClientCommands>();
        // Creates the client directly, which spares the test the window's delayed start.
        clients->createPushClient();
        QVERIFY(clients->pushClient());
        // The constructor's wait ended with the reply.
        QCOMPARE(tokenRequests().size(), 1);
        // Wait for initSDK before looking at the binds; an empty list proves little while the
        // library has not been started.
        QTRY_VERIFY(m_library->calls.contains(QStringLiteral("initSDK")));
        QVERIFY(m_library->binds.isEmpty());
        QCOMPARE(clients->pushClient()->token(), QString());
    }

    // Checks that a slow service cannot hold up the caller for as long as it likes, and that the
    // late answer is still used.
    void tokenWaitIsBounded()
    {
        std::unique_ptr<QMainWindow> window(makeMainWindow().release());
        auto* clients = AppFrame::of(window.get())->commands<ServiceClientCommands>();
        m_server->reply("POST", "/account/v3/user/client/token", 200, tokenReply("T1"));
        clients->createPushClient();
        QTRY_COMPARE(m_library->binds.size(), 1);
        // A service that answers late: the wait ends first, the reply still binds.
        m_server->clearReplies();
        // The reply is held back for 7000 ms. A return within 6500 ms can therefore not be due to
        // the reply, only to the end of the wait itself.
        m_server->reply("POST", "/account/v3/user/client/token", 200, tokenReply("LATE"), {}, 7000);
        QElapsedTimer clock;
        clock.start();
        clients->pushClient()->requestToken(true);
        QVERIFY2(clock.elapsed() < 6500, qPrintable(QString::number(clock.elapsed())));
        // Still one bind, the T1 from the start: the call has returned but LATE has not arrived.
        QCOMPARE(m_library->binds.size(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(m_library->binds.size(), 2, 15000);
        QCOMPARE(m_library->binds.at(1).second, QByteArray("LATE"));
    }

    // The language pack decides whose identity is bound. With pack 1 the account's vtId "55"
    // becomes user id 55 and its access token ACC is used as it is, without a request; with pack 4
    // the same signed-in user gets id 0 and the requested token T1.
    void signedInUsersBindTheirAccount_data()
    {
        QTest::addColumn<int>("pack");
        QTest::addColumn<int>("userId");
        QTest::addColumn<QByteArray>("token");
        QTest::addColumn<int>("tokenRequests");
        QTest::newRow("international: the account") << 1 << 55 << QByteArray("ACC") << 0;
        QTest::newRow("home market: a client token") << 4 << 0 << QByteArray("T1") << 1;
    }
    void signedInUsersBindTheirAccount()
    {
        QFETCH(int, pack);
        QFETCH(int, userId);
        QFETCH(QByteArray, token);
        QFETCH(int, tokenRequests);
        JXVersion::s_langPackingID = pack;
        // The reply is ready in both rows, so a count of zero in the first row means that the
        // client did not ask, not that it asked in vain.
        m_server->reply("POST", "/account/v3/user/client/token", 200, tokenReply("T1"));
        std::unique_ptr<QMainWindow> window(makeMainWindow().release());
        AppFrame* frame = AppFrame::of(window.get());
        UserInfo user = testUser(QStringLiteral("u1"), QStringLiteral("session"), QStringLiteral("a@b.co"));
        user.vtId = QStringLiteral("55");
        user.accessToken = QStringLiteral("ACC");
        // Sign in before the client is created, so that the first bind already finds the user.
        signInForTest(user, JXCloudManager::of(frame));
        auto* clients = frame->commands<ServiceClientCommands>();
        clients->createPushClient();
        QTRY_COMPARE(m_library->binds.size(), 1);
        QCOMPARE(m_library->binds.at(0), qMakePair(userId, token));
        QCOMPARE(clients->pushClient()->userId(), userId);
        // The fetched number hides the method of the same name, hence the explicit this.
        QCOMPARE(this->tokenRequests().size(), tokenRequests);
    }

    // Covers the two announcements the client must tell apart: a repeated login, which changes
    // nothing, and a sign-out, which replaces the account's binding.
    void signOutBindsAClientToken()
    {
        m_server->reply("POST", "/account/v3/user/client/token", 200, tokenReply("T1"));
        std::unique_ptr<QMainWindow> window(makeMainWindow().release());
        AppFrame* frame = AppFrame::of(window.get());
        UserInfo user = testUser(QStringLiteral("u1"), QStringLiteral("session"), QStringLiteral("a@b.co"));
        user.vtId = QStringLiteral("55");
        user.accessToken = QStringLiteral("ACC");
        signInForTest(user, JXCloudManager::of(frame));
        auto* clients = frame->commands<ServiceClientCommands>();
        clients->createPushClient();
        QTRY_COMPARE(m_library->binds.size(), 1);
        // The same account again: nothing is bound anew.
        frame->commands<AccountCommands>()->announceUserLogin(true);
        // Checked straight after the announcement, together with the missing unbindToken: a
        // repeated login must not drop the binding and make it again.
        QCOMPARE(m_library->binds.size(), 1);
        QVERIFY(!m_library->calls.contains(QStringLiteral("unbindToken")));
        // Signed out: unbound, then a client token that refreshes the account's token.
        signOutForTest(JXCloudManager::of(frame));
        // The cloud manager is signed out first and the announcement follows, so the client no
        // longer finds the account when it reacts.
        frame->commands<AccountCommands>()->announceUserLogin(false);
        QTRY_COMPARE(m_library->binds.size(), 2);
        QCOMPARE(m_library->binds.at(1), qMakePair(0, QByteArray("T1")));
        QVERIFY(m_library->calls.contains(QStringLiteral("unbindToken")));
        // This is the first token request of the test, so the account's binding before it needed
        // none. Its body carries ACC, the account's token, as the refresh token.
        QCOMPARE(tokenRequests().at(0).body, AccountApiToken::body(QStringLiteral("ACC"), kPushSecret));
    }

    // An entry counts when its pop_type is "3" and its is_read is "0", both as strings. In the
    // first row the match is the second entry, so the search has to go past an unread entry of
    // another type. Empty or broken text counts as nothing unread.
    void unreadPopups_data()
    {
        QTest::addColumn<QByteArray>("list");
        QTest::addColumn<bool>("unread");
        QTest::newRow("unread pop-up") << QByteArray(R"([{"pop_type":"1","is_read":"0"},{"pop_type":"3","is_read":"0"}])") << true;
        QTest::newRow("read pop-up") << QByteArray(R"([{"pop_type":"3","is_read":"1"}])") << false;
        QTest::newRow("unread, not a pop-up") << QByteArray(R"([{"pop_type":"2","is_read":"0"}])") << false;
        QTest::newRow("empty") << QByteArray() << false;
        QTest::newRow("not JSON") << QByteArray("[{") << false;
    }
    void unreadPopups()
    {
        QFETCH(QByteArray, list);
        QFETCH(bool, unread);
        QCOMPARE(VtMsgPush::listHasUnreadPopup(list), unread);
    }

    // A list that outgrows the client's first buffer must be fetched again in full; if it were cut
    // off, the pop-up at its end would be missed.
    void longListsAreReadWhole()
    {
        // 5,000 bytes with the unread pop-up at the end.
        QByteArray list = "[";
        // Each entry here is 31 bytes long, so the loop stops after 160 of them at 1 + 160 * 31 =
        // 4961 bytes. The last entry takes the text to 4991.
        while (list.size() < 5000 - 40)
            list += R"({"pop_type":"1","is_read":"0"},)";
        list += R"({"pop_type":"3","is_read":"0"})";
        // Eight blanks after the opening bracket bring 4991 to 4999, and the closing bracket makes
        // it 5000. JSON allows blanks there, so the content stays the same.
        while (list.size() < 4999)
            list.insert(1, ' ');
        list += "]";
        QCOMPARE(list.size(), 5000);
        m_library->list = list;
        QWidget window;
        VtMsgPush client(&window, QStringLiteral("sign"));
        // Forget any sizes recorded while the client was being constructed, so that the comparison
        // below covers hasUnreadPopup() alone.
        m_library->bufferSizes.clear();
        QVERIFY(client.hasUnreadPopup());
        // The first try offers 2048 bytes and learns that 5000 are needed; the second offers 5000
        // + 512 = 5512.
        QCOMPARE(m_library->bufferSizes, (QList<int>{2048, 5512}));
    }

    // The library may call from a thread of its own. The client has to hand the messages over to
    // its own thread, keep their order and have lastPopType() match the message being announced.
    void messagesFromAnotherThreadArriveInOrder()
    {
        m_server->reply("POST", "/account/v3/user/client/token", 200, tokenReply("T1"));
        QWidget window;
        VtMsgPush client(&window, QStringLiteral("sign"));
        QList<int> seenPopTypes;
        QList<QThread*> threads;
        QStringList texts;
        // With a direct connection the lambda runs in whichever thread emits the signal. A queued
        // one would move the call to this thread and hide an emission from the wrong one. The pop
        // type is read inside the lambda because it changes with the next message.
        connect(&client, &VtMsgPush::vuRedeMsg, this, [&](const QString& text) {
            texts << text;
            seenPopTypes << client.lastPopType();
            threads << QThread::currentThread();
        }, Qt::DirectConnection);
        const auto onMessage = m_library->onMessage;
        // The pointer is null until initSDK has run, so check it before the other thread calls
        // through it.
        QVERIFY(onMessage);
        std::thread library([onMessage] {
            // The text lives in a temporary that is gone when the call returns, so the client must
            // copy it before handing it on.
            for (int i = 0; i < 30; ++i)
                onMessage(QStringLiteral("{\"pop_type\":\"%1\",\"nid\":\"n%2\"}").arg(i % 4).arg(i).toUtf8().constData());
        });
        // This thread runs no event loop while it waits here. A call-back that waited for this
        // thread to handle its message would hang the test; after the join, QTRY_COMPARE runs the
        // loop and lets the messages in.
        library.join();
        QTRY_COMPARE(texts.size(), 30);
        for (int i = 0; i < 30; ++i) {
            QCOMPARE(texts.at(i), QStringLiteral("{\"pop_type\":\"%1\",\"nid\":\"n%2\"}").arg(i % 4).arg(i));
            // Pop types repeat 0, 1, 2, 3, so neighbouring messages differ: message 29 must be
            // seen with 29 % 4 = 1, not with the type of the message before it.
            QCOMPARE(seenPopTypes.at(i), i % 4);
            QCOMPARE(threads.at(i), QThread::currentThread());
        }
        // Each message is reported with its notification id.
        QCOMPARE(eventCount(QString(), "vtp_p_s_m", "n29"), 1);
    }

    // Only the pop type 2 row opens the centre. Text that is not JSON is still passed on and still
    // switches the icon, with a pop type of 0.
    void messagesSwitchTheIconAndOpenTheCentre_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("popType");
        QTest::addColumn<int>("opened");
        QTest::newRow("pop type 2") << R"({"pop_type":"2","nid":"7"})" << 2 << 1;
        QTest::newRow("pop type 1") << R"({"pop_type":"1","nid":"8"})" << 1 << 0;
        QTest::newRow("not JSON") << "hello" << 0 << 0;
    }
    void messagesSwitchTheIconAndOpenTheCentre()
    {
        QFETCH(QString, message);
        QFETCH(int, popType);
        QFETCH(int, opened);
        m_server->reply("POST", "/account/v3/user/client/token", 200, tokenReply("T1"));
        std::unique_ptr<QMainWindow> window(makeMainWindow().release());
        auto* clients = AppFrame::of(window.get())->commands<ServiceClientCommands>();
        clients->createPushClient();
        QVERIFY(clients->pushClient());
        QSignalSpy arrived(clients, &ServiceClientCommands::vuRedeMsg);
        QSignalSpy centre(clients, &ServiceClientCommands::messageCentreRequested);
        // The centre opens at once; without a centre address it says so.
        ModalResponder responder;
        // Prepare the answer before the message is sent: the box is modal and would otherwise
        // block the test with nobody to close it.
        if (opened)
            responder.answer(QMessageBox::Ok);
        m_library->onMessage(message.toUtf8().constData());
        QTRY_COMPARE(arrived.size(), 1);
        if (opened) {
            QVERIFY(responder.waitDone());
            QCOMPARE(responder.seen(), QStringList{QStringLiteral("Message Center|No message centre address is configured.")});
        }
        QCOMPARE(arrived.at(0).at(0).toString(), message);
        QCOMPARE(clients->pushClient()->lastPopType(), popType);
        QCOMPARE(centre.size(), opened);
        // The icon for waiting messages, as opposed to pushWMsg.png, which the window shows while
        // nothing is unread. All three rows expect it.
        QCOMPARE(SkinIcon::path(clients->messageCenterAction()), QStringLiteral(":/skin/image32/pushMsg.png"));
        QVERIFY(!clients->messageCenterAction()->icon().isNull());
    }

    void unreadPopupOpensTheCentreAtStart()
    {
        // The list must be in place before the client starts, since this test sends no message and
        // the client has nothing but the list to go by.
        m_library->list = R"([{"pop_type":"3","is_read":"0","nid":"1"}])";
        m_server->reply("POST", "/account/v3/user/client/token", 200, tokenReply("T1"));
        std::unique_ptr<QMainWindow> window(makeMainWindow().release());
        auto* clients = AppFrame::of(window.get())->commands<ServiceClientCommands>();
        QSignalSpy centre(clients, &ServiceClientCommands::messageCentreRequested);
        ModalResponder responder;
        // As with an arriving message, the missing centre address brings up a modal box, so its
        // answer is prepared before the delayed start.
        responder.answer(QMessageBox::Ok);
        // Started by the window.
        QTRY_COMPARE_WITH_TIMEOUT(centre.size(), 1, 10000);
        QVERIFY(responder.waitDone());
        QVERIFY(clients->pushClient());
    }

    void noClientWithoutLibraryOrConsent_data()
    {
        QTest::addColumn<bool>("library");
        QTest::addColumn<bool>("consent");
        QTest::newRow("no library") << false << true;
        QTest::newRow("no consent") << true << false;
    }
    // Each row takes away one condition and leaves the other, and either one alone has to stop the
    // client, even when createPushClient() is called directly.
    void noClientWithoutLibraryOrConsent()
    {
        QFETCH(bool, library);
        QFETCH(bool, consent);
        if (!library)
            PushLibrary::setInstance(nullptr);
        config().backgroundServicesConsent = consent;
        std::unique_ptr<QMainWindow> window(makeMainWindow().release());
        auto* clients = AppFrame::of(window.get())->commands<ServiceClientCommands>();
        clients->createPushClient();
        QVERIFY(!clients->pushClient());
        QVERIFY(m_library->calls.isEmpty());
        // No client also means no network traffic: the fake service must not have received a
        // single request, for a token or anything else.
        QVERIFY(m_server->requests().isEmpty());
        // Outside a window the client stays inert too.
        PushLibrary::setInstance(m_library);
        // The library is back in place for this part, so the missing parent window is what is
        // tested. Construction must succeed without calling the library.
        VtMsgPush inert(nullptr, QStringLiteral("sign"));
        QVERIFY(!inert.isActive());
        QVERIFY(m_library->calls.isEmpty());
    }

    // Both forms of token must go, the one after "Bearer" and the one after "token=", while the
    // words around them stay, so that the log line remains readable.
    void libraryLogLinesHideTokens()
    {
        const QString line = VtMsgPush::redactedLog(
            QStringLiteral("bind Bearer abc.def token=eyJhbGciOiJIUzI1NiJ9xxxxxxxxxxxxxxxx done"));
        QVERIFY(!line.contains(QLatin1String("abc.def")));
        QVERIFY(!line.contains(QLatin1String("eyJhbGci")));
        QVERIFY(line.startsWith(QLatin1String("bind Bearer ***")));
        QVERIFY(line.endsWith(QLatin1String(" done")));
    }

    void signOutDropsTheCollaborationClient()
    {
        // Gives the collaboration client an address on the fake service. The file and the
        // environment variable must be set before CoopRequestManager::instance() is called.
        QVERIFY(m_config->writeFile(QStringLiteral("endpoints.xml"),
                                    "<endpoints><endpoint key=\"coop_api\" url=\"" + m_server->url("/coop/").toString().toUtf8()
                                        + "\"/></endpoints>"));
        qputenv("RAMIFLOW_ENDPOINTS", m_config->filePath(QStringLiteral("endpoints.xml")).toUtf8());
        std::unique_ptr<QMainWindow> window(makeMainWindow().release());
        AppFrame* frame = AppFrame::of(window.get());
        frame->commands<ServiceClientCommands>();
        // A QPointer turns null when its object is deleted, so the last check proves that the
        // client was destroyed and not merely forgotten by its owner.
        QPointer<CoopRequestManager> client = CoopRequestManager::instance(window.get(), QStringLiteral("tok"));
        QVERIFY(client);
        frame->commands<AccountCommands>()->announceUserLogin(true);
        QVERIFY(client);
        frame->commands<AccountCommands>()->announceUserLogin(false);
        // Checked without waiting: the client must be gone by the time the sign-out announcement
        // returns, whereas the login announcement before it leaves the client alone.
        QVERIFY(!client);
    }
};

QTEST_MAIN(TestAppPushClient)
#include "test_app_pushclient.moc"
