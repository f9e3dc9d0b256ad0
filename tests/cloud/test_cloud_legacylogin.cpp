// The native sign-in dialog against a fake user API: account classification,
// account and code sign-in, verification codes and their count-down, the
// reply parser, recent accounts, the sign-up and recovery pages.
#include <QtTest>

#include <QCryptographicHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QNetworkReply>
#include <QUrlQuery>

#include "AppFrame.h"
#include "AccountCommands.h"
#include "AppWindow.h"
#include "CustomCheckBox.h"
#include "DataFormat.h"
#include "FakeHttpServer.h"
#include "JXCloudManager.h"
#include "JXConfig.h"
#include "JXDocument.h"
#include "JXVersion.h"
#include "LegacyRequest.h"
#include "LoginDialog.h"
#include "ModalResponder.h"
#include "RegistDialog.h"
#include "CustomLineEdit.h"
#include <QPushButton>
#include "SensitiveData.h"
#include "TestConfigDir.h"

namespace {

// Reads one field of a posted form body. Latin-1 loses nothing because percent-encoded text is
// ASCII, and FullyDecoded turns the escapes back into characters. QUrlQuery hands a '+' back as
// '+', not as a space, and a key that is absent gives an empty string.
QString formValue(const QByteArray& body, const QString& key)
{
    return QUrlQuery(QString::fromLatin1(body)).queryItemValue(key, QUrl::FullyDecoded);
}

// Field names in the order they were sent, repeats included, so comparing the result with a list
// checks the order of the fields as well as their presence.
QStringList formKeys(const QByteArray& body)
{
    QStringList keys;
    for (const auto& item : QUrlQuery(QString::fromLatin1(body)).queryItems())
        keys << item.first;
    return keys;
}

// Requests that reached the fake user API below the path (the sign-in's own
// background requests go elsewhere).
QVector<FakeHttpServer::Request> requestsTo(const FakeHttpServer& server, const QByteArray& path)
{
    QVector<FakeHttpServer::Request> out;
    for (const auto& r : server.requests())
        if (QUrl::fromPercentEncoding(r.path).toUtf8().startsWith(path))
            out << r;
    return out;
}

// Events recorded after `from` (an index into recentEvents) as "kind|category|event".
QStringList eventNamesSince(int from)
{
    // The result is empty when nothing was recorded after the mark. Take the mark from
    // recentEvents().size() before the action under test, as signInSuccessFillsTheRecord does.
    QStringList out;
    const QVector<QJsonObject> all = DataFormat::recentEvents();
    for (int i = from; i < all.size(); ++i)
        out << all.at(i).value("k").toString() + '|' + all.at(i).value("c").toString() + '|'
                   + all.at(i).value("e").toString();
    return out;
}

// Headers for the canned replies that carry, or pretend to carry, JSON. The "not json" rows use
// them too, so there it is the body that decides the outcome, not the content type.
const FakeHttpServer::Headers kJson{{"Content-Type", "application/json"}};

} // namespace

// Drives LoginDialog through its widgets and slots against a server that lives for one test. A
// test first sets the canned reply, then types into the dialog and calls a slot, then lets the
// event loop run until isBusy() drops or the dialog finishes, and last compares labels, the
// recorded requests and the signed-in user. The main window and its cloud manager are shared by
// the whole class, so init() has to undo any sign-in left by the test before.
class TestCloudLegacyLogin : public QObject
{
    Q_OBJECT
    TestConfigDir m_config;
    // Owned here from initTestCase to cleanupTestCase. m_frame and m_cloud are looked up from it
    // and are not deleted by this class.
    std::unique_ptr<QMainWindow> m_window;
    AppFrame* m_frame = nullptr;
    JXCloudManager* m_cloud = nullptr;
    // Made anew in init() for each test function and each data row. That is why tests can read
    // requests().at(0) as their own first request and compare requestCount() with absolute
    // numbers.
    std::unique_ptr<FakeHttpServer> m_server;

    // A shown dialog of the service, its account and password typed in.
    std::unique_ptr<LoginDialog> dialog(bool international)
    {
        // The fields are left for the caller to fill. The dialog is shown because isVisible() of a
        // child widget is false while its window is hidden, and several tests check which rows are
        // visible.
        auto d = std::make_unique<LoginDialog>(m_frame, international);
        d->show();
        return d;
    }

private slots:
    void initTestCase()
    {
        // Set before makeMainWindow() so that the configuration is in place while the window is
        // being built.
        JXDocument::s_config = &JXConfig::instance();
        m_window = makeMainWindow();
        m_frame = AppFrame::of(m_window.get());
        m_cloud = JXCloudManager::of(m_frame);
        // A failed check in initTestCase makes Qt Test skip the test functions, so none of them
        // runs with a null m_cloud.
        QVERIFY(m_cloud);
    }
    void cleanupTestCase() { m_window.reset(); }
    void init()
    {
        // Signing in with a default UserInfo and then out puts an empty record in place of the
        // last test's user and ends signed out. Checks such as !isLogin() and the single
        // loginChanged signal depend on this start.
        m_cloud->signIn(UserInfo());
        m_cloud->signOut();
        // The server has to exist before the next two lines, since they ask it for its own URLs.
        m_server = std::make_unique<FakeHttpServer>();
        // Both services share one server under different prefixes, so the path of a request tells
        // which service the dialog chose: /cn/ for international == false, /com/ for true.
        SensitiveData::s_cn_userapi = m_server->url("/cn/").toString();
        SensitiveData::s_com_userapi = m_server->url("/com/").toString();
        // The code-request tests need a non-empty value here;
        // codeRequestWithoutTheServiceValueSendsNothing clears it again to see the refusal.
        SensitiveData::s_smsCodeSecret = QStringLiteral("k3y");
    }
    void cleanup()
    {
        // The addresses are dropped before the server they point to is destroyed.
        SensitiveData::clear();
        m_server.reset();
    }

    void classifyAccount_data()
    {
        // The kinds as the rows and the label check below show them: 0 is not acceptable, 1 a
        // phone number, 2 an e-mail address, 3 empty. A phone number is kind 1 at home but 0 in
        // the international service.
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("international");
        QTest::addColumn<int>("kind");
        // 171 letters plus the 9 characters of "@c.com.cn" make 180, which is refused. mid(1) in
        // the row further down drops one letter, and the resulting 179 characters are accepted.
        const QString mail179 = QString(171, 'a') + "@c.com.cn";
        QTest::newRow("empty") << "" << false << 3;
        QTest::newRow("empty intl") << "" << true << 3;
        QTest::newRow("phone home") << "13812345678" << false << 1;
        QTest::newRow("phone intl") << "13812345678" << true << 0;
        // Eleven characters with a bar in second place are classified as a phone number too.
        QTest::newRow("phone with bar") << "1|812345678" << false << 1;
        QTest::newRow("short phone") << "1381234567" << false << 0;
        QTest::newRow("e-mail") << "a.b@c.com" << false << 2;
        QTest::newRow("e-mail intl") << "a.b@c.com" << true << 2;
        QTest::newRow("plus e-mail") << "a+b@x.com" << true << 2;
        QTest::newRow("179 chars") << mail179.mid(1) << true << 2;
        QTest::newRow("180 chars") << mail179 << true << 0;
        // 174 letters plus the 6 of "@c.com" are again 180 characters. With a different domain
        // length and the home service the answer is still 0, so the limit counts the whole address
        // and not the part before the '@'.
        QTest::newRow("180-char e-mail") << (QString(174, 'a') + "@c.com") << false << 0;
        QTest::newRow("no at") << "abc" << false << 0;
        QTest::newRow("blank inside") << "a b@c.com" << false << 0;
    }
    void classifyAccount()
    {
        QFETCH(QString, text);
        QFETCH(bool, international);
        QFETCH(int, kind);
        QCOMPARE(int(LoginDialog::classifyAccount(text, international)), kind);
        // Typing it sets the error label of the sign-in page.
        LoginDialog d(m_frame, international);
        // QLineEdit signals a change only when the text differs, and the field starts empty, so
        // the empty rows would otherwise trigger nothing. "x" is also invalid, which puts the
        // error up first; the valid and empty rows then have to take it down again.
        d.accountEdit()->setText("x");
        d.accountEdit()->setText(text);
        // Two spaces are the label's "no error" text. An empty account (kind 3) counts as no error
        // while typing; it is reported when sign-in is pressed, see longOrEmptyInputs.
        QCOMPARE(d.accountError()->text(), kind == 0 ? QStringLiteral("Please enter valid account.") : QStringLiteral("  "));
        QCOMPARE(d.accountError()->textFormat(), Qt::PlainText);
    }

    void invalidAccountSignsNothingIn()
    {
        auto d = dialog(true);
        // A home phone number typed into the international dialog is kind 0, so accountLogin() has
        // to return before it goes busy or starts the time-out. Both are decided inside the call,
        // hence no waiting here.
        d->accountEdit()->setText("13812345678");
        d->passwordEdit()->setText("secret");
        d->accountLogin();
        QVERIFY(!d->isBusy());
        QVERIFY(!d->requestTimer()->isActive());
    }

    void accountSignInRequest_data()
    {
        QTest::addColumn<bool>("international");
        QTest::addColumn<QString>("account");
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<QString>("key");
        // The exact field list in order. The international service gets one more field, pw_ismd5,
        // which tells it that pw is a digest; the home service gets none.
        QTest::addColumn<QStringList>("keys");
        QTest::newRow("international e-mail") << true << "a@b.com" << QByteArray("/com/api/user/login") << "email"
                                              << QStringList{"email", "pw", "pw_ismd5"};
        QTest::newRow("plus sign arrives") << true << "a+b@x.com" << QByteArray("/com/api/user/login") << "email"
                                           << QStringList{"email", "pw", "pw_ismd5"};
        QTest::newRow("home phone") << false << "13812345678" << QByteArray("/cn/api/user/login") << "mobile"
                                    << QStringList{"mobile", "pw"};
        QTest::newRow("home e-mail") << false << "a@b.com" << QByteArray("/cn/api/user/login") << "email"
                                     << QStringList{"email", "pw"};
    }
    void accountSignInRequest()
    {
        QFETCH(bool, international);
        QFETCH(QString, account);
        QFETCH(QByteArray, path);
        QFETCH(QString, key);
        QFETCH(QStringList, keys);
        auto d = dialog(international);
        // Holds characters with a meaning in form data (& + % = #) and one outside ASCII. The
        // first group would break a body that carried the password unencoded; the last one makes
        // the digest depend on the text encoding.
        const QString password = QStringLiteral("p&w+%=#é");
        d->accountEdit()->setText(account);
        d->passwordEdit()->setText(password);
        d->accountLogin();
        // Busy state and timer are set within accountLogin() itself, so they can be checked before
        // the event loop has delivered anything.
        QVERIFY(d->isBusy());
        QCOMPARE(d->requestTimer()->interval(), 30000);
        QVERIFY(d->requestTimer()->isActive());
        // Must come before requests().at(0), because at() asserts on an empty list.
        QVERIFY(m_server->waitForRequests(1));
        const FakeHttpServer::Request r = m_server->requests().at(0);
        QCOMPARE(r.method, QByteArray("POST"));
        QCOMPARE(r.path, path);
        QCOMPARE(formKeys(r.body), keys);
        QCOMPARE(formValue(r.body, key), account);
        QCOMPARE(formValue(r.body, "pw"), LegacyRequest::md5Hex(password));
        // Works out the digest without LegacyRequest, which pins it as the MD5 of the UTF-8 bytes
        // in hex. The line before would hold for any encoding, as long as dialog and helper agreed
        // on it.
        QCOMPARE(formValue(r.body, "pw"),
                 QString::fromLatin1(QCryptographicHash::hash(password.toUtf8(), QCryptographicHash::Md5).toHex()));
        if (international)
            QCOMPARE(formValue(r.body, "pw_ismd5"), QStringLiteral("1"));
        // The length has to count bytes of the encoded body, not characters of the text it was
        // built from.
        QCOMPARE(r.header("content-length").toInt(), r.body.size());
        QCOMPARE(r.header("content-type"), QByteArray("application/x-www-form-urlencoded"));
        QCOMPARE(r.header("x-requested-with"), QByteArray("XMLHttpRequest"));
        // An account is remembered once its request has gone out, whatever the reply. Input turned
        // away before that is not remembered, see longOrEmptyInputs.
        QVERIFY(d->recentAccounts().contains(account));
        // Lets the exchange end before the dialog and then the server are destroyed.
        QTRY_VERIFY(!d->isBusy());
    }

    void plainHttpServiceIsRefused()
    {
        // Passwords go only to HTTPS services (or a local one).
        SensitiveData::s_com_userapi = QStringLiteral("http://user.example/");
        auto d = dialog(true);
        d->accountEdit()->setText("a@b.com");
        d->passwordEdit()->setText("secret");
        d->accountLogin();
        QVERIFY(!d->isBusy());
        QVERIFY(!d->requestTimer()->isActive());
        QCOMPARE(d->accountError()->text(), QStringLiteral("The network request error."));
        QCOMPARE(m_server->requestCount(), 0);
    }

    void longOrEmptyInputs_data()
    {
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("accountError");
        QTest::addColumn<QString>("passwordError");
        // Over-long input is dropped without a message, so both labels keep their two spaces.
        // Empty input, in the last two rows, does name the field at fault.
        QTest::newRow("181-char password") << "a@b.com" << QString(181, 'p') << "  " << "  ";
        // 175 letters plus the 6 of "@b.com" make 181 characters.
        QTest::newRow("181-char account") << (QString(175, 'a') + "@b.com") << "pw" << "  " << "  ";
        QTest::newRow("empty account") << "" << "pw" << "Account can not be empty." << "  ";
        QTest::newRow("empty password") << "a@b.com" << "" << "  " << "Password can not be empty.";
    }
    void longOrEmptyInputs()
    {
        QFETCH(QString, account);
        QFETCH(QString, password);
        QFETCH(QString, accountError);
        QFETCH(QString, passwordError);
        auto d = dialog(false);
        d->accountEdit()->setText(account);
        // Typing the 181-character account has already put the "valid account" error in this
        // label. Resetting it leaves only what accountLogin() itself writes to be compared.
        d->accountError()->setText("  ");
        d->passwordEdit()->setText(password);
        d->accountLogin();
        QVERIFY(!d->isBusy());
        QVERIFY(!d->requestTimer()->isActive());
        QCOMPARE(d->accountError()->text(), accountError);
        QCOMPARE(d->passwordError()->text(), passwordError);
        // Also shows that the list belongs to one dialog: accounts remembered by the dialogs of
        // earlier tests do not appear in a new one.
        QVERIFY(d->recentAccounts().isEmpty());
    }

    void signInReplies_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("message");
        // The message contains both phrases, and the expected text shows that "server error" is
        // looked for before "password error".
        QTest::newRow("server before password") << 200 << QByteArray(R"({"status":"error","msg":"password error, server error"})")
                                                << "Server error";
        QTest::newRow("password") << 200 << QByteArray(R"({"status":"error","msg":"password error"})") << "Incorrect password.";
        QTest::newRow("unknown") << 200 << QByteArray(R"({"status":"error","msg":"unknown error"})") << "Unknown error";
        QTest::newRow("params") << 200 << QByteArray(R"({"status":"error","msg":"params error"})") << "Unknown error";
        QTest::newRow("locked") << 200 << QByteArray(R"({"status":"error","msg":"account try over limit"})")
                                << "You have entered the wrong passcode five times. You are temporarily locked out "
                                   "from trying to sign in, please try 1 hour later.";
        QTest::newRow("not exists") << 200 << QByteArray(R"({"status":"error","msg":"user not exists"})")
                                    << "Account does not exist.";
        QTest::newRow("other id") << 200 << QByteArray(R"({"status":"error","msg":"hx_pw not equal vt_pw"})")
                                  << "Password incorrect. Please log in with the password of Vantory ID.";
        // A message outside the known ones leaves the label as it was. "before" is the marker that
        // signInReplies puts there, and the server's markup is not shown.
        QTest::newRow("unlisted keeps label") << 200 << QByteArray(R"({"status":"error","msg":"<b>odd</b>"})") << "before";
        // This text ends with a full stop, while the "unknown error" and "params error" replies
        // give the one without. The stop marks the dialog's own verdict on a reply it could not
        // use.
        QTest::newRow("not json") << 200 << QByteArray("<html>") << "Unknown error.";
        QTest::newRow("success without data") << 200 << QByteArray(R"({"status":"success"})") << "Unknown error.";
        // Success alone is not enough: with data present but no user id in it, the reply is
        // treated as unusable and nobody is signed in.
        QTest::newRow("success without user") << 200 << QByteArray(R"({"status":"success","data":{"nick_name":"x"}})")
                                              << "Unknown error.";
        // For a 404 the body's "user" text chooses between wrong password and missing account.
        // Anything else, even a body that is not JSON, means the account does not exist.
        QTest::newRow("404 wrong password") << 404 << QByteArray(R"({"user":"Email or password error."})")
                                            << "Incorrect account or password.";
        QTest::newRow("404 other") << 404 << QByteArray(R"({"user":"gone"})") << "Account does not exist.";
        QTest::newRow("404 not json") << 404 << QByteArray("nope") << "Account does not exist.";
        QTest::newRow("500") << 500 << QByteArray(R"({"status":"error"})") << "Incorrect account or password.";
    }
    void signInReplies()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, message);
        // The canned reply is set before accountLogin() sends the request it is meant for.
        m_server->reply("POST", "/com/api/user/login", status, body, kJson);
        auto d = dialog(true);
        QSignalSpy finished(d.get(), &QDialog::finished);
        d->accountEdit()->setText("a@b.com");
        d->passwordEdit()->setText("secret");
        // Written after the account is typed, since typing rewrites this label. If it is still
        // there at the end, the reply changed nothing.
        d->accountError()->setText("before");
        d->accountLogin();
        QTRY_VERIFY(!d->isBusy());
        QCOMPARE(d->accountError()->text(), message);
        // Plain text keeps tags in a server message as visible characters instead of formatting
        // them.
        QCOMPARE(d->accountError()->textFormat(), Qt::PlainText);
        QVERIFY(!d->requestTimer()->isActive());
        // A failed sign-in leaves the dialog open for another try, so finished must not have been
        // emitted.
        QCOMPARE(finished.count(), 0);
        QVERIFY(!m_cloud->isLogin());
    }

    void signInSuccessFillsTheRecord_data()
    {
        QTest::addColumn<QJsonValue>("userId");
        QTest::addColumn<QJsonValue>("mobile");
        QTest::addColumn<QString>("userName");
        QTest::addColumn<QString>("storedId");
        QTest::addColumn<qint64>("storedMobile");
        QTest::addColumn<QStringList>("events");
        // The id is taken only as a JSON number and the mobile only as text. Here both have the
        // other type, so "42" is stored as "0" and 13800000000 as 0; the next row swaps the types
        // and both values arrive.
        QTest::newRow("text id, number mobile, weixin")
            << QJsonValue("42") << QJsonValue(13800000000.0) << "wx_a" << "0" << qint64(0)
            << QStringList{"e2|Signin|SL112_Wechat_Login_Success"};
        QTest::newRow("number id, text mobile, phone")
            << QJsonValue(42) << QJsonValue("13800000000") << "13800000000" << "42" << qint64(13800000000)
            << QStringList{"e2|Signin|SL115_PhoneQuick_Login_Success"};
        // A mobile that is text but not a number is stored as 0. The sign-in itself still
        // succeeds.
        QTest::newRow("e-mail records nothing") << QJsonValue(7) << QJsonValue("x") << "ann@x.org" << "7" << qint64(0)
                                                << QStringList();
        QTest::newRow("google records nothing") << QJsonValue(8) << QJsonValue() << "gg1" << "8" << qint64(0)
                                                << QStringList();
        QTest::newRow("qq") << QJsonValue(9) << QJsonValue() << "qq9" << "9" << qint64(0)
                            << QStringList{"e2|Signin|SL113_QQ_Login_Success"};
    }
    void signInSuccessFillsTheRecord()
    {
        QFETCH(QJsonValue, userId);
        QFETCH(QJsonValue, mobile);
        QFETCH(QString, userName);
        QFETCH(QString, storedId);
        QFETCH(qint64, storedMobile);
        QFETCH(QStringList, events);
        // Storage comes in bytes and is kept in whole units of 1048576 bytes, rounded down:
        // 1048576 becomes 1.0, and 1048575, one byte less, becomes 0.0.
        QJsonObject data{{"token", "T"}, {"user_id", userId}, {"user_name", userName}, {"nick_name", "Ann"},
                         {"used_storage", 1048576}, {"max_storage", 1048575}, {"googleAccessToken", "G"},
                         {"lastLoginType", "email_pw"}, {"checked", 1}};
        // A default QJsonValue is null. For those rows the key is left out altogether instead of
        // being sent as null.
        if (!mobile.isNull())
            data.insert("mobile", mobile);
        m_server->reply("POST", "/com/api/user/login", 200,
                        QJsonDocument(QJsonObject{{"status", "success"}, {"data", data}}).toJson(), kJson);
        auto d = dialog(true);
        QSignalSpy finished(d.get(), &QDialog::finished);
        // Created after init() has signed in and out, so those changes are not counted and exactly
        // one signal is expected.
        QSignalSpy login(m_cloud, &JXCloudManager::loginChanged);
        // Events stay recorded from earlier tests; the mark separates this sign-in's events from
        // them.
        const int mark = DataFormat::recentEvents().size();
        d->accountEdit()->setText("a@b.com");
        d->passwordEdit()->setText("secret");
        d->accountLogin();
        // The reply is handled in the event loop, which QTRY_COMPARE keeps running until the
        // dialog finishes or the wait runs out.
        QTRY_COMPARE(finished.count(), 1);
        QCOMPARE(finished.at(0).at(0).toInt(), int(QDialog::Accepted));
        QVERIFY(m_cloud->isLogin());
        QCOMPARE(login.count(), 1);
        const UserInfo& u = m_cloud->userInfo();
        QCOMPARE(u.userId, storedId);
        QCOMPARE(u.mobile, storedMobile);
        QCOMPARE(u.token, QStringLiteral("T"));
        QCOMPARE(u.userName, userName);
        QCOMPARE(u.nickName, QStringLiteral("Ann"));
        QCOMPARE(u.usedStorage, 1.0);
        QCOMPARE(u.maxStorage, 0.0);
        QCOMPARE(u.lastLoginType, QStringLiteral("email_pw"));
        // This token goes into the application's configuration, not into the user record checked
        // above.
        QCOMPARE(config().googleAccessToken, QStringLiteral("G"));
        QCOMPARE(eventNamesSince(mark), events);
        // The window's account button names the user.
        QCOMPARE(m_frame->commands<AccountCommands>()->accountSignInAction()->text(), QStringLiteral("Ann"));
    }

    void noWindowSignsNobodyIn()
    {
        LoginDialog d(nullptr, true);
        // Without a frame there is no window to sign in to, so the parser returns false although
        // token and user id are present. largeStorageKeeps64Bits passes the same two values with a
        // frame and gets true.
        QVERIFY(!d.parseLoginReply(QJsonObject{{"token", "T"}, {"user_id", 1}}));
        QVERIFY(!m_cloud->isLogin());
    }

    void largeStorageKeeps64Bits()
    {
        LoginDialog d(m_frame, true);
        // Both sizes are beyond a 32-bit int: 3221225472 is 3 times 2^30 and becomes 3072,
        // 21474836480 is 20 times 2^30 and becomes 20480. The parser is called directly, so no
        // request or reply is involved.
        QVERIFY(d.parseLoginReply(QJsonObject{{"token", "T"}, {"user_id", 1}, {"user_name", "a@b.c"},
                                              {"used_storage", 3221225472.0}, {"max_storage", 21474836480.0}}));
        QCOMPARE(m_cloud->userInfo().usedStorage, 3072.0);
        QCOMPARE(m_cloud->userInfo().maxStorage, 20480.0);
    }

    void signInTimesOut()
    {
        // The reply is held back for longer than the dialog's 30 seconds, so the time-out comes
        // first.
        m_server->reply("POST", "/com/api/user/login", 200, R"({"status":"error","msg":"server error"})", kJson, 60000);
        auto d = dialog(true);
        ModalResponder responder;
        // Has to be set up before the box can appear. A modal box runs its own event loop, and
        // with nobody to press OK the test would stay inside it.
        responder.answer("OK");
        d->accountEdit()->setText("a@b.com");
        d->passwordEdit()->setText("secret");
        d->accountLogin();
        QVERIFY(d->isBusy());
        QCOMPARE(d->requestTimer()->interval(), 30000);
        // More than 25 of the 30 seconds left shows that the running timer was started by this
        // sign-in.
        QCOMPARE(d->requestTimer()->remainingTime() > 25000, true);
        // Restarts the dialog's own timer with one millisecond, so the real time-out handler runs
        // without half a minute of waiting. The normal interval has to be checked before this,
        // because start(1) overwrites it.
        d->requestTimer()->start(1);
        QTRY_COMPARE(responder.seen(), QStringList({"Sign In|Sign in timed out."}));
        QVERIFY(!d->isBusy());
        QVERIFY(responder.waitDone());
    }

    void closingWithARequestOutAbortsIt()
    {
        m_server->reply("POST", "/com/api/user/login", 200, R"({"status":"error"})", kJson, 60000);
        auto d = dialog(true);
        d->accountEdit()->setText("a@b.com");
        d->passwordEdit()->setText("secret");
        d->accountLogin();
        // The reply is a child of the dialog, which is how findChild reaches it and why it is
        // destroyed along with the dialog. QPointer turns null when that happens.
        QPointer<QNetworkReply> reply = d->findChild<QNetworkReply*>();
        QVERIFY(reply);
        // Makes sure the request is really under way, with its answer still held back, when the
        // dialog is destroyed.
        QVERIFY(m_server->waitForRequests(1));
        d.reset();
        QVERIFY(!reply);
    }

    void codeRequestAndCountDown()
    {
        m_server->reply("POST", "/cn/api/mobile/app/", 200, R"({"status":"success"})", kJson);
        auto d = dialog(false);
        d->quickLoginClick();
        QVERIFY(d->isQuickMode());
        QVERIFY(d->countDownLabel()->isVisible());
        QVERIFY(!d->accountModeWidget()->isVisible());
        // The password field doubles as the code field in quick mode and shows what is typed.
        QCOMPARE(d->passwordEdit()->echoMode(), QLineEdit::Normal);
        d->accountEdit()->setText("13812345678");
        d->getVerifyCode();
        QVERIFY(d->isBusy());
        QVERIFY(m_server->waitForRequests(1));
        const FakeHttpServer::Request r = m_server->requests().at(0);
        QCOMPARE(r.method, QByteArray("POST"));
        QCOMPARE(r.path, QByteArray("/cn/api/mobile/app/"));
        // The phone number and the token travel in the query string; the POST body stays empty.
        const QUrlQuery query(QString::fromLatin1(r.query));
        QCOMPARE(query.queryItemValue("mobile"), QStringLiteral("13812345678"));
        const QString t = query.queryItemValue("t");
        // The token's length is not fixed, hence a range. The configured service value must not be
        // readable in it.
        QVERIFY2(t.size() >= 46 && t.size() <= 48, qPrintable(t));
        QVERIFY(!t.contains("k3y"));
        QVERIFY(r.body.isEmpty());
        QTRY_VERIFY(!d->isBusy());
        QCOMPARE(d->lastToolTip(), QStringLiteral("Verification code sent successfully"));
        // Each step is a one-second timer; the steps are run here one by one.
        QVERIFY(d->countDownTimer()->isActive());
        QCOMPARE(d->countDownTimer()->interval(), 1000);
        QStringList texts;
        // 61 steps cover the whole cycle: step 0 shows "60S", step n shows 60 - n, step 59 shows
        // "1S", and step 60 brings back the request text.
        for (int step = 0; step < 61; ++step) {
            // Stopping the timer first keeps a real tick from slipping in between, and it proves
            // that changeVerifyCodeLable() starts the next second itself: the timer is active
            // again after each step but the last.
            d->countDownTimer()->stop();
            d->changeVerifyCodeLable();
            texts << d->countDownLabel()->text();
            if (step == 0)
                QCOMPARE(d->countDownLabel()->styleSheet(), QStringLiteral("color: #d7d7d7;"));
            QCOMPARE(d->countDownTimer()->isActive(), step < 60);
            // Step 14 has just shown "46S" and left 45 on the counter, which is the number the
            // tool tip gives.
            if (step == 14) {
                // During the count-down a request sends nothing and says how long to wait.
                const int before = m_server->requestCount();
                d->getVerifyCode();
                QCOMPARE(d->lastToolTip(), QStringLiteral("45Sand try it later"));
                QVERIFY(!d->isBusy());
                QCOMPARE(m_server->requestCount(), before);
            }
        }
        QCOMPARE(texts.first(), QStringLiteral("60S"));
        QCOMPARE(texts.at(59), QStringLiteral("1S"));
        QCOMPARE(texts.last(), QStringLiteral("Get a verification code"));
        QCOMPARE(d->countDownLabel()->styleSheet(), QStringLiteral("color: #14af78;"));
        QCOMPARE(d->countDown(), 0);
    }

    void countDownRunsByItself()
    {
        m_server->reply("POST", "/cn/api/mobile/app/", 200, R"({"status":"success"})", kJson);
        auto d = dialog(false);
        d->quickLoginClick();
        d->accountEdit()->setText("13812345678");
        // The interval is shortened before the request, and the count-down keeps it when it
        // starts, so sixty steps take a fraction of a second.
        d->countDownTimer()->setInterval(2);
        d->getVerifyCode();
        // The label shows the same text when idle and when the count-down is over. Without first
        // waiting for the start, the next check could pass before a single step had run.
        QTRY_VERIFY(d->countDown() > 0);
        // Allows twenty seconds in place of the usual five of QTRY_COMPARE, since about sixty
        // timer steps have to run.
        QTRY_COMPARE_WITH_TIMEOUT(d->countDownLabel()->text(), QStringLiteral("Get a verification code"), 20000);
        QCOMPARE(d->countDown(), 0);
        QVERIFY(!d->countDownTimer()->isActive());
    }

    void codeRequestFailures_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("message");
        QTest::newRow("refused with json") << 500 << QByteArray(R"({"status":"error"})") << "Failed to sent the verification code";
        // When the request is refused, a JSON body leads to the "failed" message, while a body
        // that is not JSON leaves the label empty.
        QTest::newRow("refused, not json") << 500 << QByteArray("oops") << "";
        // Status 0 is the case where no HTTP answer comes back, as opposed to an error status with
        // a body.
        QTest::newRow("no answer") << 0 << QByteArray() << "The network request error.";
        QTest::newRow("other status") << 200 << QByteArray(R"({"status":"error"})") << "Unknown error.";
    }
    void codeRequestFailures()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, message);
        m_server->reply("POST", "/cn/api/mobile/app/", status, body, kJson);
        auto d = dialog(false);
        d->quickLoginClick();
        d->accountEdit()->setText("13812345678");
        d->getVerifyCode();
        QTRY_VERIFY(!d->isBusy());
        QCOMPARE(d->accountError()->text(), message);
        // The count-down belongs to a code that was sent. After a failure it must stay off so that
        // the user can ask again at once.
        QVERIFY(!d->countDownTimer()->isActive());
    }

    void codeRequestForInvalidAccountWaitsForTheTimeOut()
    {
        auto d = dialog(false);
        ModalResponder responder;
        responder.answer("OK");
        d->quickLoginClick();
        d->accountEdit()->setText("12345");
        d->getVerifyCode();
        // An account that is not a phone number sends nothing, yet the dialog goes busy and its
        // timer runs. With no reply to wait for, the time-out is what ends the busy state.
        QVERIFY(d->isBusy());
        QVERIFY(d->requestTimer()->isActive());
        QCOMPARE(d->requestTimer()->interval(), 30000);
        QCOMPARE(m_server->requestCount(), 0);
        d->requestTimer()->start(1);
        QTRY_COMPARE(responder.seen(), QStringList({"Sign In|Sign in timed out."}));
        QVERIFY(!d->isBusy());
    }

    void codeRequestWithoutTheServiceValueSendsNothing()
    {
        // Cleared after init() has filled it and before the dialog is used; init() fills it again
        // for the next test.
        SensitiveData::s_smsCodeSecret.clear();
        auto d = dialog(false);
        d->quickLoginClick();
        d->accountEdit()->setText("13812345678");
        d->getVerifyCode();
        QVERIFY(!d->isBusy());
        QVERIFY(!d->requestTimer()->isActive());
        QCOMPARE(d->accountError()->text(), QStringLiteral("Text-message codes are not set up (endpoints.xml)."));
        // The token function itself gives an empty string without the service value, whatever the
        // phone number and the second argument.
        QVERIFY(LoginDialog::requestToken("13812345678", 5).isEmpty());
    }

    void emptyAccountCodeRequest()
    {
        auto d = dialog(false);
        // The account field has not been touched, so no typing has set the label; the message
        // comes from getVerifyCode().
        d->quickLoginClick();
        d->getVerifyCode();
        QCOMPARE(d->accountError()->text(), QStringLiteral("Email address can't be blank."));
        QVERIFY(!d->isBusy());
    }

    void codeSignIn_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("passwordError");
        QTest::addColumn<bool>("sent");
        // A code must have exactly six characters. One fewer or one more is refused before
        // sending, with the message in the password label because that field holds the code.
        QTest::newRow("five characters") << "12345" << "Please enter valid verification code." << false;
        QTest::newRow("seven characters") << "1234567" << "Please enter valid verification code." << false;
        QTest::newRow("six") << "123456" << "  " << true;
    }
    void codeSignIn()
    {
        QFETCH(QString, code);
        QFETCH(QString, passwordError);
        QFETCH(bool, sent);
        m_server->reply("POST", "/cn/api/user/mobile/login/", 200,
                        R"({"status":"success","data":{"token":"T","user_id":5,"user_name":"13812345678"}})", kJson);
        auto d = dialog(false);
        QSignalSpy finished(d.get(), &QDialog::finished);
        d->quickLoginClick();
        d->accountEdit()->setText("13812345678");
        d->passwordEdit()->setText(code);
        // The same slot as for a password sign-in; in quick mode it checks the code and posts to
        // the mobile login address instead.
        d->accountLogin();
        QCOMPARE(d->passwordError()->text(), passwordError);
        // Covers both outcomes in one line: busy when the code was sent, idle when it was refused.
        QCOMPARE(d->isBusy(), sent);
        if (!sent)
            return;
        QTRY_COMPARE(finished.count(), 1);
        QCOMPARE(finished.at(0).at(0).toInt(), int(QDialog::Accepted));
        const FakeHttpServer::Request r = m_server->requests().at(0);
        // The code is sent as typed under "code", where the password sign-in sends a digest under
        // "pw".
        QCOMPARE(formKeys(r.body), QStringList({"mobile", "code", "lang"}));
        QCOMPARE(formValue(r.body, "code"), code);
        // The language goes out here as langBrev() gives it. The sign-up and e-mail code requests
        // send it in upper case.
        QCOMPARE(formValue(r.body, "lang"), JXVersion::langBrev());
        QCOMPARE(m_cloud->userInfo().userId, QStringLiteral("5"));
    }

    void codeSignInReplies_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("message");
        // A 500 is reported as a network error and its body is not used, unlike the password
        // sign-in, where a 500 reads as a wrong account or password.
        QTest::newRow("network error") << 500 << QByteArray(R"({"status":"error","msg":"x"})") << "The network request error.";
        // Code sign-in shows the server's message word for word instead of looking it up among
        // known phrases. An empty message, in the next row, leaves the label untouched.
        QTest::newRow("error msg") << 200 << QByteArray(R"({"status":"error","msg":"code expired"})") << "code expired";
        QTest::newRow("empty msg") << 200 << QByteArray(R"({"status":"error","msg":""})") << "before";
        QTest::newRow("other status") << 200 << QByteArray(R"({"status":"odd"})") << "Unknown error.";
        QTest::newRow("not json") << 200 << QByteArray("x") << "Unknown error.";
        QTest::newRow("success without user") << 200 << QByteArray(R"({"status":"success"})") << "Unknown error.";
    }
    void codeSignInReplies()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, message);
        m_server->reply("POST", "/cn/api/user/mobile/login/", status, body, kJson);
        auto d = dialog(false);
        d->quickLoginClick();
        d->accountEdit()->setText("13812345678");
        d->passwordEdit()->setText("123456");
        // Set last, after the typing that would have replaced it, so that "before" at the end
        // means the reply wrote nothing.
        d->accountError()->setText("before");
        // Calls the code sign-in directly instead of going through accountLogin().
        d->verifyCodeLogin();
        QTRY_VERIFY(!d->isBusy());
        QCOMPARE(d->accountError()->text(), message);
        QVERIFY(d->isVisible());
    }

    void modesAndEyes()
    {
        auto d = dialog(false);
        QCOMPARE(d->passwordEdit()->echoMode(), QLineEdit::Password);
        // The eye switches between hidden and readable, so after this click the password is shown.
        // That state is what the return from quick mode has to bring back.
        d->clickEye();
        QCOMPARE(d->passwordEdit()->echoMode(), QLineEdit::Normal);
        d->quickLoginClick();
        QCOMPARE(d->accountEdit()->placeholderText(), QStringLiteral("Please enter your phone number"));
        QCOMPARE(d->passwordEdit()->placeholderText(), QStringLiteral("Verification code"));
        // The eye is hidden because the field is readable in quick mode anyway.
        QVERIFY(!d->eyeButton()->isVisible());
        d->accountEdit()->setText("138");
        d->normalLoginCilck();
        QVERIFY(!d->isQuickMode());
        // Returning to the password mode empties the account, so a phone number typed for a code
        // is not left behind.
        QVERIFY(d->accountEdit()->text().isEmpty());
        QCOMPARE(d->accountEdit()->placeholderText(), QStringLiteral("Account"));
        QVERIFY(d->eyeButton()->isVisible());
        QVERIFY(!d->countDownLabel()->isVisible());
        // The shown state survives the mode change.
        QCOMPARE(d->passwordEdit()->echoMode(), QLineEdit::Normal);
        d->clickEye();
        QCOMPARE(d->passwordEdit()->echoMode(), QLineEdit::Password);
        d->clickEye1();
        // The sign-up page has its own eye and its own password field, which the clicks above have
        // not touched.
        QCOMPARE(d->signUpPasswordEdit()->echoMode(), QLineEdit::Normal);
    }

    void recentAccounts()
    {
        LoginDialog d(m_frame, false);
        // The newest account goes to the front, so after this loop the list reads a5, a4, a3, a2,
        // a1.
        for (const char* a : {"a1@x.org", "a2@x.org", "a3@x.org", "a4@x.org", "a5@x.org"})
            d.rememberAccount(a);
        QCOMPARE(d.recentAccounts().size(), 5);
        // A known account moves to the front instead of being listed twice; the size stays five.
        d.rememberAccount("a2@x.org");
        QCOMPARE(d.recentAccounts(), QStringList({"a2@x.org", "a5@x.org", "a4@x.org", "a3@x.org", "a1@x.org"}));
        // Accounts are compared with case, so "A2" is new beside "a2". The list holds five at
        // most, and the oldest, a1, drops off the end.
        d.rememberAccount("A2@x.org");
        QCOMPARE(d.recentAccounts(), QStringList({"A2@x.org", "a2@x.org", "a5@x.org", "a4@x.org", "a3@x.org"}));
        QCOMPARE(d.recentMenu()->actions().size(), 5);
        d.recentMenu()->actions().at(1)->trigger();
        QCOMPARE(d.accountEdit()->text(), QStringLiteral("a2@x.org"));
    }

    // --- sign-up page ---

    void signUpChecks_data()
    {
        QTest::addColumn<bool>("international");
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("passwordError");
        QTest::addColumn<QString>("codeError");
        // The path the request should reach; an empty value means the page refuses the input and
        // sends nothing.
        QTest::addColumn<QByteArray>("sentTo");
        const QString rule = "Your password must be 6-32 characters. It must contain letter and digit. Supported "
                             "special characters are as follows: ~!@#$%^&*()_+=-{}.";
        QTest::newRow("intl digits only") << true << "a@b.com" << "12345678" << "" << rule << "  " << QByteArray();
        QTest::newRow("intl letters only") << true << "a@b.com" << "abcdefgh" << "" << rule << "  " << QByteArray();
        // 3 letters and 14 digits are 17 characters: within the international limit of 32 but over
        // the home limit of 16, as the "home 17 characters" row shows. No code is needed here
        // either.
        QTest::newRow("intl 17 characters") << true << "a@b.com" << "abc12345678901234" << "" << "  " << "  "
                                            << QByteArray("/com/api/user");
        QTest::newRow("home 5 characters") << false << "13812345678" << "abc12" << "123456" << "密码长度为6～16位。"
                                           << "  " << QByteArray();
        QTest::newRow("home 17 characters") << false << "a@b.com" << "abc12345678901234" << "123456"
                                            << "密码长度为6～16位。" << "  " << QByteArray();
        QTest::newRow("empty password") << false << "a@b.com" << "" << "123456" << "Password can't be blank!" << "  "
                                        << QByteArray();
        QTest::newRow("home empty code") << false << "13812345678" << "abc123" << "" << "  "
                                         << "Verification code can't be blank!" << QByteArray();
        QTest::newRow("home short code") << false << "13812345678" << "abc123" << "12345" << "  "
                                         << "Invalid verification code." << QByteArray();
        // At home the kind of account picks the address: a phone number goes to user/code, an
        // e-mail address to user.
        QTest::newRow("home phone") << false << "13812345678" << "abc123" << "123456" << "  " << "  "
                                    << QByteArray("/cn/api/user/code");
        QTest::newRow("home e-mail") << false << "a@b.com" << "abc123" << "123456" << "  " << "  "
                                     << QByteArray("/cn/api/user");
    }
    void signUpChecks()
    {
        QFETCH(bool, international);
        QFETCH(QString, account);
        QFETCH(QString, password);
        QFETCH(QString, code);
        QFETCH(QString, passwordError);
        QFETCH(QString, codeError);
        QFETCH(QByteArray, sentTo);
        auto d = dialog(international);
        d->showPage(LoginDialog::SignUpPage);
        // Ticked beforehand because signing up without it opens a modal box, see
        // signUpNeedsTheTerms, and no responder is set up here to close it.
        d->termsBox()->setChecked(true);
        d->signUpAccountEdit()->setText(account);
        d->signUpPasswordEdit()->setText(password);
        d->signUpCodeEdit()->setText(code);
        d->signUpClick();
        QCOMPARE(d->signUpPasswordError()->text(), passwordError);
        QCOMPARE(d->signUpCodeError()->text(), codeError);
        QCOMPARE(d->isBusy(), !sentTo.isEmpty());
        if (sentTo.isEmpty())
            return;
        QVERIFY(m_server->waitForRequests(1));
        QCOMPARE(m_server->requests().at(0).path, sentTo);
    }

    void signUpNeedsTheTerms()
    {
        auto d = dialog(false);
        ModalResponder responder;
        responder.answer("OK");
        d->showPage(LoginDialog::SignUpPage);
        d->signUpAccountEdit()->setText("a@b.com");
        d->signUpPasswordEdit()->setText("abc123");
        // Account and password would pass, but the code is still empty. The terms box comes up all
        // the same, so a missing code does not hide it.
        d->signUpClick();
        // The box shows rich text: "&amp;" reads "&".
        QCOMPARE(responder.seen(), QStringList({"warning|Please agree to the Terms &amp; Conditons first."}));
        QVERIFY(!d->isBusy());
    }

    void signUpAccountKinds_data()
    {
        QTest::addColumn<bool>("international");
        QTest::addColumn<QString>("account");
        QTest::addColumn<bool>("passwordShown");
        QTest::addColumn<bool>("codeShown");
        QTest::addColumn<QString>("error");
        QTest::newRow("home phone") << false << "13812345678" << true << true << "  ";
        QTest::newRow("home e-mail") << false << "a@b.com" << true << true << "  ";
        // The international page hides the code row at first.
        // internationalSignUpAsksForACodeWhenTold shows what makes it appear.
        QTest::newRow("intl e-mail") << true << "a@b.com" << true << false << "  ";
        QTest::newRow("intl phone") << true << "13812345678" << false << false << "Please enter valid account.";
        QTest::newRow("home invalid") << false << "xyz" << false << false << "Please enter valid account.";
    }
    void signUpAccountKinds()
    {
        QFETCH(bool, international);
        QFETCH(QString, account);
        QFETCH(bool, passwordShown);
        QFETCH(bool, codeShown);
        QFETCH(QString, error);
        auto d = dialog(international);
        d->showPage(LoginDialog::SignUpPage);
        d->signUpAccountEdit()->setText(account);
        // The rows below the account follow what is typed: an account the service does not accept
        // hides both, and a valid one shows what that service asks for.
        QCOMPARE(d->signUpPasswordRow()->isVisible(), passwordShown);
        QCOMPARE(d->signUpCodeRow()->isVisible(), codeShown);
        QCOMPARE(d->signUpAccountError()->text(), error);
    }

    void internationalSignUpAsksForACodeWhenTold()
    {
        // A refusal with this message is what switches the page to asking for a code.
        m_server->reply("POST", "/com/api/user", 400, R"({"status":"error","msg":"invalid code"})", kJson);
        // A static value, so it outlasts the test; it is set back to 0 at the end. The number
        // turns up again as the "pid" field.
        JXVersion::s_pid = 17;
        auto d = dialog(true);
        d->showPage(LoginDialog::SignUpPage);
        d->termsBox()->setChecked(true);
        const QString password = QStringLiteral("Ab1&+=#x");
        d->signUpAccountEdit()->setText("a+b@x.com");
        d->signUpPasswordEdit()->setText(password);
        QVERIFY(!d->signUpCodeRow()->isVisible());
        d->signUpClick();
        QVERIFY(m_server->waitForRequests(1));
        const FakeHttpServer::Request first = m_server->requests().at(0);
        QCOMPARE(formKeys(first.body), QStringList({"email", "lang", "t", "pw", "product", "channel", "pid"}));
        QVERIFY(!first.body.contains("&code="));
        QCOMPARE(formValue(first.body, "email"), QStringLiteral("a+b@x.com"));
        // This request carries the password itself, form-encoded, so its '&', '+', '=' and '#'
        // have to survive the trip. The home phone sign-up sends an MD5 digest under the same
        // name.
        QCOMPARE(formValue(first.body, "pw"), password);
        QCOMPARE(formValue(first.body, "pid"), QStringLiteral("17"));
        QCOMPARE(formValue(first.body, "t"), QStringLiteral("vt"));
        QTRY_VERIFY(!d->isBusy());
        QVERIFY(d->isCodeRequired());
        QVERIFY(d->signUpCodeRow()->isVisible());
        QCOMPARE(d->signUpAccountError()->text(), QStringLiteral("invalid code"));
        // The next attempt needs a code, and sends it.
        d->signUpClick();
        // The same input that was sent a moment ago is now stopped on the page, because the code
        // has become compulsory. The request count stays at 1.
        QCOMPARE(d->signUpCodeError()->text(), QStringLiteral("Verification code can't be blank!"));
        QCOMPARE(m_server->requestCount(), 1);
        d->signUpCodeEdit()->setText("654321");
        d->signUpClick();
        // waitForRequests counts from the start of the test, so the second request is number 2 and
        // sits at index 1.
        QVERIFY(m_server->waitForRequests(2));
        QCOMPARE(formValue(m_server->requests().at(1).body, "code"), QStringLiteral("654321"));
        JXVersion::s_pid = 0;
    }

    void signUpReplies_data()
    {
        QTest::addColumn<bool>("international");
        QTest::addColumn<QString>("account");
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("accountError");
        QTest::addColumn<QString>("passwordError");
        // A phone sign-up fills both labels from an "errors" reply, and a part the server left out
        // reads "Unknown error".
        QTest::newRow("phone errors, mobile only") << false << "13812345678" << QByteArray("/cn/api/user/code") << 422
                                                   << QByteArray(R"({"errors":{"mobile":["taken"]}})") << "taken"
                                                   << "Unknown error";
        // The password message is read from "pw" beside "errors", not inside it, while the phone
        // message is looked for inside "errors" under "mobile".
        QTest::newRow("phone errors and pw") << false << "13812345678" << QByteArray("/cn/api/user/code") << 422
                                             << QByteArray(R"({"errors":{},"pw":["too weak"]})") << "Unknown error"
                                             << "too weak";
        QTest::newRow("phone error msg") << false << "13812345678" << QByteArray("/cn/api/user/code") << 200
                                         << QByteArray(R"({"status":"error","msg":"<i>no</i>"})") << "<i>no</i>" << "  ";
        QTest::newRow("phone no answer") << false << "13812345678" << QByteArray("/cn/api/user/code") << 0
                                         << QByteArray() << "The network request error." << "  ";
        // The e-mail sign-up reads "email" within "errors" and leaves the password label alone,
        // with or without a message.
        QTest::newRow("home e-mail errors") << false << "a@b.com" << QByteArray("/cn/api/user") << 422
                                            << QByteArray(R"({"errors":{"email":["used"]}})") << "used" << "  ";
        QTest::newRow("home e-mail errors empty") << false << "a@b.com" << QByteArray("/cn/api/user") << 422
                                                  << QByteArray(R"({"errors":{}})") << "Unkown error" << "  ";
        // The server's wording, with its detail after the colon, is replaced by the full password
        // rule, and the rule appears in the account label.
        QTest::newRow("intl format") << true << "a@b.com" << QByteArray("/com/api/user") << 400
                                     << QByteArray(R"({"msg":"password format error: need number"})")
                                     << "Your password must be 6-32 characters. It must contain letter and digit. "
                                        "Supported special characters are as follows: ~!@#$%^&*()_+=-{}."
                                     << "  ";
        QTest::newRow("other status") << true << "a@b.com" << QByteArray("/com/api/user") << 200
                                      << QByteArray(R"({"status":"odd"})") << "Unkown error" << "  ";
        QTest::newRow("success without user") << true << "a@b.com" << QByteArray("/com/api/user") << 200
                                              << QByteArray(R"({"status":"success"})") << "Unknown error." << "  ";
    }
    void signUpReplies()
    {
        QFETCH(bool, international);
        QFETCH(QString, account);
        QFETCH(QByteArray, path);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, accountError);
        QFETCH(QString, passwordError);
        m_server->reply("POST", path, status, body, kJson);
        auto d = dialog(international);
        d->showPage(LoginDialog::SignUpPage);
        d->termsBox()->setChecked(true);
        d->signUpAccountEdit()->setText(account);
        d->signUpPasswordEdit()->setText("abc123");
        // The home rows need a code to get past the page's own checks. The international page does
        // not ask for one at this point.
        d->signUpCodeEdit()->setText("123456");
        d->signUpClick();
        // Guards against an input check ending the sign-up early, in which case the labels would
        // be compared without any reply having been read.
        QVERIFY(d->isBusy());
        QTRY_VERIFY(!d->isBusy());
        QCOMPARE(d->signUpAccountError()->text(), accountError);
        QCOMPARE(d->signUpPasswordError()->text(), passwordError);
        // Includes the reply that claims success but brings no user: it must not sign anybody in.
        QVERIFY(!m_cloud->isLogin());
    }

    void signUpSuccessSignsIn()
    {
        m_server->reply("POST", "/cn/api/user/code", 200,
                        R"({"status":"success","data":{"token":"T","user_id":77,"user_name":"13812345678"}})", kJson);
        auto d = dialog(false);
        QSignalSpy finished(d.get(), &QDialog::finished);
        d->showPage(LoginDialog::SignUpPage);
        d->termsBox()->setChecked(true);
        d->signUpAccountEdit()->setText("13812345678");
        d->signUpPasswordEdit()->setText("abc123");
        d->signUpCodeEdit()->setText("123456");
        d->signUpClick();
        QTRY_COMPARE(finished.count(), 1);
        QCOMPARE(finished.at(0).at(0).toInt(), int(QDialog::Accepted));
        // Signing up also signs in: the user record is filled from the reply, without a separate
        // login request having to be answered.
        QCOMPARE(m_cloud->userInfo().userId, QStringLiteral("77"));
        const FakeHttpServer::Request r = m_server->requests().at(0);
        QCOMPARE(formKeys(r.body), QStringList({"mobile", "pw", "code", "lang", "product", "channel"}));
        QCOMPARE(formValue(r.body, "pw"), LegacyRequest::md5Hex("abc123"));
        QCOMPARE(formValue(r.body, "lang"), JXVersion::langBrev().toUpper());
        QCOMPARE(formValue(r.body, "product"), QStringLiteral("ramif-rfl"));
    }

    void emailCodeRequest()
    {
        // The account is one encoded path segment: every path is answered.
        m_server->setFallback({200, R"({"status":"success"})", kJson, 0});
        auto d = dialog(true);
        d->showPage(LoginDialog::SignUpPage);
        d->signUpAccountEdit()->setText("a+b@x.com");
        // The slot that asks for a text message in quick mode asks for an e-mail code on the
        // sign-up page, with a GET instead of a POST.
        d->getVerifyCode();
        QVERIFY(m_server->waitForRequests(1));
        const FakeHttpServer::Request r = m_server->requests().at(0);
        QCOMPARE(r.method, QByteArray("GET"));
        QCOMPARE(QUrl::fromPercentEncoding(r.path), QStringLiteral("/com/api/user/emailcode/a+b@x.com"));
        // The raw path must hold the '+' in escaped form; the decoded comparison above would
        // accept a bare one as well.
        QVERIFY(r.path.contains("%2B"));
        const QUrlQuery query(QString::fromLatin1(r.query));
        QCOMPARE(query.queryItemValue("lang"), JXVersion::langBrev().toUpper());
        QCOMPARE(query.queryItemValue("type"), QStringLiteral("REGISTER"));
        QTRY_VERIFY(!d->isBusy());
        QCOMPARE(d->lastToolTip(), QStringLiteral("A verificaiton code has been sent to your email."));
        QVERIFY(d->countDownTimer()->isActive());
    }

    // --- recovery page ---

    void findBackKinds()
    {
        auto d = dialog(false);
        d->showPage(LoginDialog::FindBackPage);
        d->findAccountEdit()->setText("13812345678");
        // A phone account is reset on this page with a code and a new password. An e-mail account
        // needs neither, because the service sends a mail.
        QVERIFY(d->findCodeRow()->isVisible() && d->findPasswordRow()->isVisible());
        d->findAccountEdit()->setText("a@b.com");
        QVERIFY(!d->findCodeRow()->isVisible() && !d->findPasswordRow()->isVisible());
        // A marker, to see that typing an unacceptable account clears this label. It becomes empty
        // here, not two spaces.
        d->findCodeError()->setText("x");
        d->findAccountEdit()->setText("nope");
        QCOMPARE(d->findAccountError()->text(), QStringLiteral("Please enter valid account."));
        QCOMPARE(d->findCodeError()->text(), QString());
        d->clickFindBackBtn();
        QVERIFY(!d->isBusy());
    }

    void phoneRecoveryChecks_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("passwordError");
        QTest::addColumn<QString>("codeError");
        QTest::newRow("no password") << "" << "123456" << "Password can't be blank!" << "";
        QTest::newRow("no code") << "abc123" << "" << "" << "Verification code can't be blank!";
        QTest::newRow("short code") << "abc123" << "123" << "" << "Please enter valid verification code.";
        // The new password must have 6 to 16 characters: "abc12" has 5 and the next row 17, and
        // both get the same message.
        QTest::newRow("short password") << "abc12" << "123456" << "密码限制为6～16位" << "";
        QTest::newRow("long password") << QString(17, 'a') << "123456" << "密码限制为6～16位" << "";
    }
    void phoneRecoveryChecks()
    {
        QFETCH(QString, password);
        QFETCH(QString, code);
        QFETCH(QString, passwordError);
        QFETCH(QString, codeError);
        auto d = dialog(false);
        d->showPage(LoginDialog::FindBackPage);
        d->findAccountEdit()->setText("13812345678");
        // Blanked after the account is typed, since typing there can rewrite the labels. An empty
        // expected text then means that the check left the label alone.
        d->findPasswordError()->setText("");
        d->findCodeError()->setText("");
        d->findPasswordEdit()->setText(password);
        d->findCodeEdit()->setText(code);
        d->clickFindBackBtn();
        QCOMPARE(d->findPasswordError()->text(), passwordError);
        QCOMPARE(d->findCodeError()->text(), codeError);
        QVERIFY(!d->isBusy());
    }

    void phoneRecoveryResets()
    {
        m_server->reply("PUT", "/cn/api/user/resetbymobile", 200, R"({"status":"success"})", kJson);
        auto d = dialog(false);
        ModalResponder responder;
        responder.answer("OK");
        d->showPage(LoginDialog::FindBackPage);
        d->findAccountEdit()->setText("13812345678");
        d->findPasswordEdit()->setText("n3w&pass");
        d->findCodeEdit()->setText("123456");
        d->clickFindBackBtn();
        // The box opens once the reply has arrived, so the test waits for it to be seen and not
        // just for the request.
        QTRY_COMPARE(responder.seen(),
                     QStringList({"Ramiflow|The password has been reset, please log in with the new password."}));
        QCOMPARE(d->currentPage(), LoginDialog::SignInPage);
        const FakeHttpServer::Request r = m_server->requests().at(0);
        QCOMPARE(r.method, QByteArray("PUT"));
        // The new password is sent twice, as itself and as its confirmation, both times as the
        // same MD5 digest; the page has a single field for it.
        QCOMPARE(formKeys(r.body), QStringList({"mobile", "code", "npw", "npw_confirmation"}));
        QCOMPARE(formValue(r.body, "npw"), LegacyRequest::md5Hex("n3w&pass"));
        QCOMPARE(formValue(r.body, "npw_confirmation"), LegacyRequest::md5Hex("n3w&pass"));
        // A successful reset remembers the account, ready for signing in with the new password.
        QCOMPARE(d->recentAccounts(), QStringList({"13812345678"}));
    }

    void emailRecovery_data()
    {
        QTest::addColumn<bool>("international");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("error");
        QTest::newRow("intl sent") << true << 200 << QByteArray(R"({"status":"success"})") << int(LoginDialog::MailSentPage)
                                   << "  ";
        QTest::newRow("home sent") << false << 200 << QByteArray(R"({"status":"success"})")
                                   << int(LoginDialog::MailSentPage) << "  ";
        QTest::newRow("refused") << true << 404 << QByteArray(R"({"status":"error"})") << int(LoginDialog::FindBackPage)
                                 << "The account does not exist or the sending failed.";
        // On a failure the recovery page stays open with the reason in its account label; a mail
        // that was sent moves on to the MailSentPage.
        QTest::newRow("no answer") << true << 0 << QByteArray() << int(LoginDialog::FindBackPage)
                                   << "The network request error.";
    }
    void emailRecovery()
    {
        QFETCH(bool, international);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(int, page);
        QFETCH(QString, error);
        const QByteArray base = international ? "/com" : "/cn";
        // Again a fallback, because the account is part of the path in escaped form.
        m_server->setFallback({status, body, kJson, 0});
        auto d = dialog(international);
        d->showPage(LoginDialog::FindBackPage);
        d->findAccountEdit()->setText("a+b@x.com");
        // The code and new password do not matter for a reset mail.
        d->findPasswordEdit()->setText("1");
        d->findCodeEdit()->setText("");
        d->clickFindBackBtn();
        QVERIFY(d->isBusy());
        QTRY_VERIFY(!d->isBusy());
        const FakeHttpServer::Request r = m_server->requests().at(0);
        QCOMPARE(r.method, QByteArray("GET"));
        QCOMPARE(QUrl::fromPercentEncoding(r.path), QString::fromLatin1(base) + "/api/user/forget/a+b@x.com");
        // The international service is told the language; the home request has no such parameter,
        // and a missing one reads as an empty string.
        QCOMPARE(QUrlQuery(QString::fromLatin1(r.query)).queryItemValue("lang"),
                 international ? JXVersion::langBrev().toUpper() : QString());
        QCOMPARE(int(d->currentPage()), page);
        QCOMPARE(d->findAccountError()->text(), error);
        if (page == LoginDialog::MailSentPage)
            QCOMPARE(d->mailSentLabel()->text(), QStringLiteral("a+b@x.com"));
    }

    void olderLostPassword()
    {
        m_server->reply("GET", "/cn/api/user/forget/a@b.com", 404, R"({"status":"error"})", kJson);
        auto d = dialog(false);
        // With no account typed yet this does nothing: no request and no timer.
        d->LostPassword();
        QVERIFY(!d->isBusy());
        QVERIFY(!d->requestTimer()->isActive());
        d->accountEdit()->setText("a@b.com");
        d->LostPassword();
        QVERIFY(d->isBusy());
        QVERIFY(m_server->waitForRequests(1));
        QTRY_VERIFY(!d->isBusy());
        QCOMPARE(QUrl::fromPercentEncoding(m_server->requests().at(0).path), QStringLiteral("/cn/api/user/forget/a@b.com"));
        QCOMPARE(d->lastAccount(), QStringLiteral("a@b.com"));
        // A refusal here leaves the label blank, where the recovery page would explain it.
        // trimmed() accepts both an empty text and the two spaces.
        QVERIFY(d->accountError()->text().trimmed().isEmpty());
    }

    void registerAccountRunsTheSignUpDialog()
    {
        auto d = dialog(false);
        ModalResponder responder;
        // registerAccount() runs a modal dialog and returns only after that is closed, so the
        // answer has to be ready beforehand.
        responder.answer("Cancel");
        d->registerAccount();
        QVERIFY(responder.waitDone());
        // Entries read "title|text" and the title is enough here. value(0) gives an empty string
        // if no dialog was seen, where at(0) would assert.
        QCOMPARE(responder.seen().value(0).section('|', 0, 0), QStringLiteral("Sign up"));
        QVERIFY(d->lastName().isEmpty());
    }

    void registerAccountTakesTheNewAccount()
    {
        // The sign-up dialog posts to this address and not to the two user API addresses set in
        // init().
        JXVersion::s_cloud = m_server->url("/cloud/").toString();
        m_server->reply("POST", "/cloud/api/user", 200, R"({"status":"success"})", kJson);
        auto d = dialog(false);
        ModalResponder responder;
        // Runs while registerAccount() is still inside the modal dialog, which is the one moment
        // its fields can be filled in.
        responder.answer([](QWidget* modal) {
            auto* sign = qobject_cast<RegistDialog*>(modal);
            QVERIFY(sign);
            sign->emailEdit()->setText("new@x.org");
            sign->nameEdit()->setText("New");
            sign->passwordEdit()->setText("pw");
            sign->confirmEdit()->setText("pw");
            sign->signUpButton()->click();
            // Once signed up, the success page's OK ends it (rejected).
            auto* poll = new QTimer(sign);
            // The sign-up ends when the server's reply arrives, after this callback has returned,
            // so a timer looks for it every 10 ms. The timer is a child of the dialog and goes
            // away with it.
            QObject::connect(poll, &QTimer::timeout, sign, [sign] {
                if (sign->isSignedUp())
                    sign->reject();
            });
            poll->start(10);
        });
        d->registerAccount();
        QVERIFY(responder.waitDone());
        // The dialog ended as rejected, yet its account and name are taken over: what counts is
        // that the sign-up went through, not how the dialog was closed.
        QCOMPARE(d->lastAccount(), QStringLiteral("new@x.org"));
        QCOMPARE(d->lastName(), QStringLiteral("New"));
    }
};

QTEST_MAIN(TestCloudLegacyLogin)
#include "test_cloud_legacylogin.moc"
