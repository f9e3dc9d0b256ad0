// The e-mail sign-up, password, nickname and team dialogs against a fake
// cloud API.
#include <QtTest>

#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QUrlQuery>

#include "AccountEditDialogs.h"
#include "AppFrame.h"
#include "AppWindow.h"
#include "CustomCheckBox.h"
#include "CustomLineEdit.h"
#include "FakeHttpServer.h"
#include "JXCloudManager.h"
#include "JXConfig.h"
#include "JXDocument.h"
#include "JXVersion.h"
#include "LegacyRequest.h"
#include "ModalResponder.h"
#include "RegistDialog.h"
#include "SensitiveData.h"
#include "TeamDialogs.h"
#include "TestConfigDir.h"
#include "UserInfo.h"

namespace {

// Reads one field from a URL-encoded form body. FullyDecoded turns percent codes back into
// characters, so "p%26w" comes out as "p&w". QUrlQuery leaves a "+" as it is and does not read it
// as a blank. A missing key gives an empty string, so the tests check the key list with keysOf as
// well.
QString formOf(const QByteArray& body, const QString& key)
{
    return QUrlQuery(QString::fromLatin1(body)).queryItemValue(key, QUrl::FullyDecoded);
}

// Lists the form keys in the order they were sent, with duplicates kept. Comparing the result with
// a fixed list therefore pins the field order and also catches an extra field, such as one created
// by an unescaped "&" inside a value.
QStringList keysOf(const QByteArray& body)
{
    QStringList keys;
    for (const auto& item : QUrlQuery(QString::fromLatin1(body)).queryItems())
        keys << item.first;
    return keys;
}

// Sent even with bodies that are not JSON, such as "<html>", so the rows for unreadable replies
// depend on the content of the body and not on its declared type.
const FakeHttpServer::Headers kJsonType{{"Content-Type", "application/json"}};

} // namespace

// The tests share one main window, but each gets its own server. A typical test registers a canned
// reply, fills in a dialog and calls its slot directly. It then checks what the slot did at once,
// and only afterwards lets a QTRY macro run the event loop so that the reply can arrive. Checks
// placed before the first QTRY see the dialog while its request is still pending.
class TestCloudLegacyAccount : public QObject
{
    Q_OBJECT
    TestConfigDir m_config;
    std::unique_ptr<QMainWindow> m_window;
    // Looked up through the frame of m_window and not deleted here. It is meant for use only
    // between initTestCase and cleanupTestCase, which destroys the window.
    JXCloudManager* m_cloud = nullptr;
    // Replaced before each test function and each data row, so request counts and indexes such as
    // requests().at(0) start from nothing every time.
    std::unique_ptr<FakeHttpServer> m_server;

private slots:
    void initTestCase()
    {
        // Set before the window is built, so that whatever reads the configuration through
        // JXDocument during construction finds it in place.
        JXDocument::s_config = &JXConfig::instance();
        m_window = makeMainWindow();
        m_cloud = JXCloudManager::of(AppFrame::of(m_window.get()));
        QVERIFY(m_cloud);
    }
    void cleanupTestCase() { m_window.reset(); }
    void init()
    {
        m_server = std::make_unique<FakeHttpServer>();
        // The base address has to be set again for each new server. Paths registered with reply()
        // begin with "/cloud/" because the dialogs append their "api/..." part to this address.
        JXVersion::s_cloud = m_server->url("/cloud/").toString();
    }
    void cleanup()
    {
        SensitiveData::clear();
        m_server.reset();
    }

    // --- e-mail sign-up ---

    void registChecks_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("confirm");
        QTest::addColumn<QString>("message");
        // Only a truly empty field gets the "empty" message. The next row shows that blanks alone
        // count as a wrong format.
        QTest::newRow("empty e-mail") << "" << "Ann" << "pw" << "pw" << "Account can not be empty.";
        QTest::newRow("blanks-only e-mail") << "   " << "Ann" << "pw" << "pw" << "Account format error.";
        QTest::newRow("no dot") << "a@b" << "Ann" << "pw" << "pw" << "Account format error.";
        // 175 letters plus the 6 characters of "@b.com" make 181. The address is otherwise well
        // formed, so its length is what gets it refused.
        QTest::newRow("181 characters") << (QString(175, 'a') + "@b.com") << "Ann" << "pw" << "pw"
                                        << "Account format error.";
        // For the name, blanks alone count as empty, although registSucceedsAndClosesItself shows
        // that a valid name is sent with its leading blanks kept.
        QTest::newRow("blanks-only name") << "a@b.com" << "   " << "pw" << "pw" << "Name can not be empty.";
        QTest::newRow("empty password") << "a@b.com" << "Ann" << "" << "" << "Password can not be empty.";
        // A password that is too long shares its message with an empty one. Both fields hold the
        // same 181 characters, so the comparison of the two cannot be the cause.
        QTest::newRow("181-char password") << "a@b.com" << "Ann" << QString(181, 'p') << QString(181, 'p')
                                           << "Password can not be empty.";
        QTest::newRow("different") << "a@b.com" << "Ann" << "pw1" << "pw2" << "Two passwords are not the same.";
    }
    void registChecks()
    {
        QFETCH(QString, email);
        QFETCH(QString, name);
        QFETCH(QString, password);
        QFETCH(QString, confirm);
        QFETCH(QString, message);
        RegistDialog d;
        // The dialog must be shown, because isVisible() on a child widget is false as long as its
        // window is hidden.
        d.show();
        d.emailEdit()->setText(email);
        d.nameEdit()->setText(name);
        d.passwordEdit()->setText(password);
        d.confirmEdit()->setText(confirm);
        // The checks run inside this call, so the message can be read straight away without
        // running the event loop. The idle timer and the enabled button below show that no sign-up
        // was started.
        d.accountRegist();
        QCOMPARE(d.messageLabel()->text(), message);
        QVERIFY(d.messageLabel()->isVisible());
        QCOMPARE(d.messageLabel()->styleSheet(), QStringLiteral("color: rgb(230, 0, 0);"));
        QVERIFY(!d.timer()->isActive());
        QVERIFY(d.signUpButton()->isEnabled());
    }

    void registSucceedsAndClosesItself()
    {
        m_server->reply("POST", "/cloud/api/user", 200, R"({"status":"success"})", kJsonType);
        RegistDialog d;
        d.show();
        QSignalSpy finished(&d, &QDialog::finished);
        // The inputs are chosen to expose trimming and escaping: blanks around the address,
        // leading blanks in the name, and "&" and "=" inside values, which would split the form if
        // sent unescaped.
        d.emailEdit()->setText("  a_b.c@x.com ");
        d.nameEdit()->setText("  Ann & Bo");
        d.passwordEdit()->setText("p&w=1");
        d.confirmEdit()->setText("p&w=1");
        d.accountRegist();
        // No event has been processed since the call, so this is the waiting state: progress text
        // in green, both buttons locked and a 30 second limit on the reply.
        QCOMPARE(d.messageLabel()->text(), QStringLiteral("Sending email..."));
        QCOMPARE(d.messageLabel()->styleSheet(), QStringLiteral("color: rgb(0, 190, 0);"));
        QVERIFY(!d.signUpButton()->isEnabled() && !d.cancelButton()->isEnabled());
        QCOMPARE(d.timer()->interval(), 30000);
        // Runs the event loop until the reply has been handled. Everything checked after this
        // belongs to the success page.
        QTRY_VERIFY(d.isSignedUp());
        const FakeHttpServer::Request r = m_server->requests().at(0);
        QCOMPARE(keysOf(r.body), QStringList({"email", "pw", "name", "lang"}));
        QCOMPARE(formOf(r.body, "email"), QStringLiteral("a_b.c@x.com"));
        QCOMPARE(formOf(r.body, "name"), QStringLiteral("  Ann & Bo"));
        // The password leaves the dialog as an MD5 hex string, not as typed. The field is hashed
        // exactly as entered.
        QCOMPARE(formOf(r.body, "pw"), LegacyRequest::md5Hex("p&w=1"));
        QCOMPARE(formOf(r.body, "lang"), JXVersion::langBrev().toUpper());
        QCOMPARE(r.header("x-requested-with"), QByteArray("XMLHttpRequest"));
        QCOMPARE(d.accountEmail(), QStringLiteral("a_b.c@x.com"));
        QCOMPARE(d.accountName(), QStringLiteral("  Ann & Bo"));
        QCOMPARE(d.pages()->currentIndex(), 1);
        QVERIFY(!d.messageLabel()->isVisible());
        QCOMPARE(d.titleLabel()->text(), QStringLiteral("6 ... Automatic jump"));
        QVERIFY(d.signUpButton()->isEnabled());
        // One step a second: the steps run here one by one.
        QVERIFY(d.timer()->isActive());
        // The timer that limited the request to 30000 ms now drives the count-down at 1000 ms, so
        // its slot has two roles that depend on the state of the dialog.
        QCOMPARE(d.timer()->interval(), 1000);
        QStringList titles;
        for (int step = 0; step < 6; ++step) {
            QCOMPARE(finished.count(), 0);
            // Calls the timer's slot by hand. The loop runs no events, so the real timer cannot
            // add a step of its own, and six calls take the title from 6 down to 0.
            d.requestReplyTimedOut();
            titles << d.titleLabel()->text();
        }
        QCOMPARE(titles, QStringList({"5 ... Automatic jump", "4 ... Automatic jump", "3 ... Automatic jump",
                                      "2 ... Automatic jump", "1 ... Automatic jump", "0 ... Automatic jump"}));
        // The dialog closes in the same step that shows 0. The check at the top of the loop shows
        // that it had not finished before the sixth call.
        QCOMPARE(finished.count(), 1);
        // A successful sign-up ends with Rejected, because the count-down closes the dialog that
        // way. A caller has to ask isSignedUp() and cannot rely on the result code.
        QCOMPARE(finished.at(0).at(0).toInt(), int(QDialog::Rejected));
        // The counter is back at its starting value and the timer has stopped, so no further tick
        // can arrive after closing.
        QCOMPARE(d.countDown(), 6);
        QVERIFY(!d.timer()->isActive());
    }

    void registCountDownRunsByItself()
    {
        m_server->reply("POST", "/cloud/api/user", 200, R"({"status":"success"})", kJsonType);
        RegistDialog d;
        // Shortens the count-down step to 5 ms, and must come before the reply starts the
        // count-down. This test lets the real timer do what the previous one did by hand.
        d.setTickInterval(5);
        d.show();
        QSignalSpy finished(&d, &QDialog::finished);
        d.emailEdit()->setText("a@b.com");
        d.nameEdit()->setText("Ann");
        d.passwordEdit()->setText("pw");
        d.confirmEdit()->setText("pw");
        d.accountRegist();
        // The wait covers the request as well as the six ticks, hence the generous limit of 20
        // seconds.
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 20000);
        QCOMPARE(finished.at(0).at(0).toInt(), int(QDialog::Rejected));
        QCOMPARE(d.titleLabel()->text(), QStringLiteral("0 ... Automatic jump"));
    }

    void registReplies_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("message");
        // A refusal is recognised by entries in the "email" list. With an empty list, as in the
        // next row, the text set when sending stays in place.
        QTest::newRow("taken") << 422 << QByteArray(R"({"email":["taken"]})") << "This mailbox has been signed up.";
        QTest::newRow("refused, no list") << 422 << QByteArray(R"({"email":[]})") << "Sending email...";
        // Status 0 makes the fake server give no HTTP answer, so the dialog sees a network error
        // instead of a status code.
        QTest::newRow("no answer") << 0 << QByteArray() << "The network request error!";
        QTest::newRow("not json") << 200 << QByteArray("<html>") << "Unknown error.";
        QTest::newRow("other status") << 200 << QByteArray(R"({"status":"error"})") << "Sending email...";
    }
    void registReplies()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, message);
        m_server->reply("POST", "/cloud/api/user", status, body, kJsonType);
        RegistDialog d;
        d.show();
        d.emailEdit()->setText("a@b.com");
        d.nameEdit()->setText("Ann");
        d.passwordEdit()->setText("pw");
        d.confirmEdit()->setText("pw");
        d.accountRegist();
        // A sound signal that the reply was handled: accountRegist disables the button before it
        // returns, so this cannot pass too early.
        QTRY_VERIFY(d.signUpButton()->isEnabled());
        QCOMPARE(d.messageLabel()->text(), message);
        QVERIFY(!d.isSignedUp());
        QCOMPARE(d.pages()->currentIndex(), 0);
    }

    void registTimesOut()
    {
        // The last argument holds the reply back far longer than the test runs, so the timeout is
        // certain to come first.
        m_server->reply("POST", "/cloud/api/user", 200, R"({"status":"success"})", kJsonType, 60000);
        RegistDialog d;
        d.show();
        ModalResponder responder;
        QString messageAtBox;
        // Runs while the box is open and records the label at that moment. Reading the label after
        // the box has closed could not show which of the two came first.
        responder.answer([&](QWidget* box) {
            messageAtBox = d.messageLabel()->text();
            if (QAbstractButton* ok = ModalResponder::findButton(box, QStringLiteral("OK")))
                ok->click();
        });
        d.emailEdit()->setText("a@b.com");
        d.nameEdit()->setText("Ann");
        d.passwordEdit()->setText("pw");
        d.confirmEdit()->setText("pw");
        d.accountRegist();
        QVERIFY(d.timer()->isActive());
        // Restarts the running timer with 1 ms, so the 30 second limit expires as soon as the
        // event loop runs.
        d.timer()->start(1);
        // Each entry of seen() joins the title and the text of a box with "|".
        QTRY_COMPARE(responder.seen(), QStringList({"Sign up|Sign up timed out."}));
        QVERIFY(responder.waitDone());
        // The aborted request was handled before the box came up.
        QCOMPARE(messageAtBox, QStringLiteral("The network request error!"));
        QVERIFY(d.signUpButton()->isEnabled());
    }

    void registCancelAccepts()
    {
        RegistDialog d;
        d.show();
        QSignalSpy finished(&d, &QDialog::finished);
        d.cancelButton()->click();
        QCOMPARE(finished.count(), 1);
        // Cancel ends with Accepted, while a completed sign-up ends with Rejected.
        QCOMPARE(finished.at(0).at(0).toInt(), int(QDialog::Accepted));
    }

    // --- change password ---

    void changePasswordChecks_data()
    {
        QTest::addColumn<QString>("userId");
        QTest::addColumn<QString>("token");
        QTest::addColumn<QString>("oldPw");
        QTest::addColumn<QString>("newPw");
        QTest::addColumn<QString>("confirm");
        QTest::addColumn<QString>("message");
        // The constructor takes the user id and the token. If either one is empty, the dialog
        // reports a missing login before it looks at the passwords.
        QTest::newRow("no user") << "" << "T" << "a" << "b" << "b" << "No login.";
        QTest::newRow("no token") << "42" << "" << "a" << "b" << "b" << "No login.";
        // Several fields are wrong here: the new password is empty and the confirmation differs.
        // The message still concerns the old password, which shows that it is checked first.
        QTest::newRow("51-char old") << "42" << "T" << QString(51, 'o') << "" << "x" << "Password format incorrect.";
        QTest::newRow("empty old") << "42" << "T" << "" << "b" << "b" << "Password format incorrect.";
        // The new password and its confirmation are equal here, so the message comes from the
        // format check and not from the comparison.
        QTest::newRow("empty new") << "42" << "T" << "a" << "" << "" << "New password format incorrect.";
        QTest::newRow("51-char new") << "42" << "T" << "a" << QString(51, 'n') << QString(51, 'n')
                                     << "New password format incorrect.";
        // This row and the next fix the order of the last two checks: "a", "a", "b" reports the
        // mismatch, and only when the confirmation also matches is the new password compared with
        // the old one.
        QTest::newRow("same as old, unconfirmed") << "42" << "T" << "a" << "a" << "b" << "Two passwords do not match.";
        QTest::newRow("same as old") << "42" << "T" << "a" << "a" << "a" << "The new password is the same as the old one.";
    }
    void changePasswordChecks()
    {
        QFETCH(QString, userId);
        QFETCH(QString, token);
        QFETCH(QString, oldPw);
        QFETCH(QString, newPw);
        QFETCH(QString, confirm);
        QFETCH(QString, message);
        ChangePassword d(userId, token);
        d.show();
        d.oldPasswordEdit()->setText(oldPw);
        d.newPasswordEdit()->setText(newPw);
        d.confirmEdit()->setText(confirm);
        d.confirmChange();
        QCOMPARE(d.messageLabel()->text(), message);
        QVERIFY(d.messageLabel()->isVisible());
        QVERIFY(!d.timer()->isActive());
        QVERIFY(d.okButton()->isEnabled());
        // A failed check must stop the dialog before any network traffic.
        QCOMPARE(m_server->requestCount(), 0);
    }

    void changePasswordSucceeds()
    {
        // The user id "42" given to the constructor is part of the path, so a wrong id would miss
        // this reply.
        m_server->reply("PUT", "/cloud/api/user/update/42", 200, R"({"status":"success"})", kJsonType);
        ChangePassword d("42", "T0k");
        d.show();
        QSignalSpy finished(&d, &QDialog::finished);
        d.oldPasswordEdit()->setText("old&1");
        d.newPasswordEdit()->setText("new+2");
        d.confirmEdit()->setText("new+2");
        d.confirmChange();
        // The lock is set before confirmChange returns, which is what allows changePasswordReplies
        // to wait for the button to be enabled again.
        QVERIFY(!d.okButton()->isEnabled() && !d.cancelButton()->isEnabled());
        QCOMPARE(d.timer()->interval(), 30000);
        QTRY_VERIFY(d.isChanged());
        const FakeHttpServer::Request r = m_server->requests().at(0);
        QCOMPARE(r.method, QByteArray("PUT"));
        QCOMPARE(r.header("authorization"), QByteArray("Bearer T0k"));
        // The token may travel only in the Authorization header. In the address it could end up in
        // logs and histories.
        QVERIFY(!r.target.contains("T0k"));
        // The confirmation is sent too, hashed in the same way as the new password, even though
        // the dialog has already compared the two.
        QCOMPARE(keysOf(r.body), QStringList({"pw", "npw", "npw_confirmation"}));
        QCOMPARE(formOf(r.body, "pw"), LegacyRequest::md5Hex("old&1"));
        QCOMPARE(formOf(r.body, "npw"), LegacyRequest::md5Hex("new+2"));
        QCOMPARE(formOf(r.body, "npw_confirmation"), LegacyRequest::md5Hex("new+2"));
        QCOMPARE(d.pages()->currentIndex(), 1);
        QCOMPARE(d.titleLabel()->text(), QStringLiteral("6 ... Automatic jump"));
        QCOMPARE(d.timer()->interval(), 1000);
        // The same count-down as after a sign-up: six steps from 6 to 0, and the last one closes
        // the dialog.
        for (int step = 0; step < 6; ++step)
            d.requestReplyTimedOut();
        QCOMPARE(d.titleLabel()->text(), QStringLiteral("0 ... Automatic jump"));
        QCOMPARE(finished.count(), 1);
        QCOMPARE(finished.at(0).at(0).toInt(), int(QDialog::Rejected));
    }

    void changePasswordReplies_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("message");
        // The server's own text is shown unchanged. The tags in it serve the text format check in
        // changePasswordReplies.
        QTest::newRow("refused with msg") << 400 << QByteArray(R"({"status":"error","msg":"<b>wrong</b>"})") << "<b>wrong</b>";
        QTest::newRow("refused, not json") << 500 << QByteArray("oops") << "Unknown error.";
        QTest::newRow("no answer") << 0 << QByteArray() << "The network request error.";
        // The HTTP status alone does not decide: a 200 whose JSON status is "error" is a failure
        // too and shows its "msg".
        QTest::newRow("error status") << 200 << QByteArray(R"({"status":"error","msg":"old password wrong"})")
                                      << "old password wrong";
    }
    void changePasswordReplies()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, message);
        m_server->reply("PUT", "/cloud/api/user/update/42", status, body, kJsonType);
        ChangePassword d("42", "T");
        d.show();
        d.oldPasswordEdit()->setText("a");
        d.newPasswordEdit()->setText("b");
        d.confirmEdit()->setText("b");
        d.confirmChange();
        QTRY_VERIFY(d.okButton()->isEnabled());
        QCOMPARE(d.messageLabel()->text(), message);
        // With the default automatic format, QLabel would take "<b>wrong</b>" for rich text and
        // render it. Plain text keeps server content from being read as markup.
        QCOMPARE(d.messageLabel()->textFormat(), Qt::PlainText);
        QVERIFY(!d.isChanged());
    }

    void changePasswordTimesOut()
    {
        m_server->reply("PUT", "/cloud/api/user/update/42", 200, R"({"status":"success"})", kJsonType, 60000);
        ChangePassword d("42", "T");
        d.show();
        ModalResponder responder;
        // Arranged before the timer can fire, because the box holds up the test until it is
        // answered.
        responder.answer("OK");
        d.oldPasswordEdit()->setText("a");
        d.newPasswordEdit()->setText("b");
        d.confirmEdit()->setText("b");
        d.confirmChange();
        d.timer()->start(1);
        QTRY_COMPARE(responder.seen(), QStringList({"Change|Change password timed out."}));
        // The request still runs: the buttons wait for its reply.
        QVERIFY(!d.okButton()->isEnabled());
    }

    // --- nickname ---

    void nicknameUnchangedSendsNothing_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("editing");
        QTest::newRow("same") << "Ann" << false;
        // The typed text is trimmed before it is compared, so "  Ann  " counts as unchanged and
        // closes the editor. Blanks alone leave nothing to save, and the editor stays open.
        QTest::newRow("same with blanks") << "  Ann  " << false;
        QTest::newRow("blanks only") << "   " << true;
    }
    void nicknameUnchangedSendsNothing()
    {
        QFETCH(QString, typed);
        QFETCH(bool, editing);
        UserInfoDialog d("42", "T", "ann@x.org", "Ann");
        d.show();
        d.modifyUserName();
        QVERIFY(d.nicknameEdit()->isVisible());
        // Editing starts with the current nickname already filled in.
        QCOMPARE(d.nicknameEdit()->text(), QStringLiteral("Ann"));
        d.nicknameEdit()->setText(typed);
        d.okBtnClicked();
        QCOMPARE(d.nicknameEdit()->isVisible(), editing);
        QVERIFY(!d.timer()->isActive());
        QCOMPARE(m_server->requestCount(), 0);
    }

    void nicknameWithoutAccountSendsNothing()
    {
        // The third argument, the account, is empty. Even a changed nickname is then not sent, and
        // the editor stays open.
        UserInfoDialog d("42", "T", "", "Ann");
        d.show();
        d.modifyUserName();
        d.nicknameEdit()->setText("Bo");
        d.okBtnClicked();
        QVERIFY(d.nicknameEdit()->isVisible());
        QVERIFY(!d.timer()->isActive());
    }

    void nicknameChanges()
    {
        m_server->reply("PUT", "/cloud/api/user/42", 200, R"({"status":"success"})", kJsonType);
        UserInfo user;
        user.userId = "42";
        user.token = "T";
        user.userName = "ann@x.org";
        user.nickName = "Ann";
        // The manager needs a signed-in user so that the end of the test can check that the dialog
        // passes the new nickname on to it.
        m_cloud->signIn(user);
        UserInfoDialog d("42", "T", "ann@x.org", "Ann");
        d.show();
        d.modifyUserName();
        // One value covers three things: the outer blanks are trimmed, the "&" survives the form
        // encoding, and the tags must appear literally in the label.
        d.nicknameEdit()->setText(" Bo & <i>Co</i> ");
        d.okBtnClicked();
        QCOMPARE(d.timer()->interval(), 30000);
        QTRY_VERIFY(d.nicknameLabel()->isVisible());
        QCOMPARE(d.nicknameLabel()->text(), QStringLiteral("Bo & <i>Co</i>"));
        QCOMPARE(d.nicknameLabel()->textFormat(), Qt::PlainText);
        // The sign-in asked for the personal list first; the change is the PUT.
        FakeHttpServer::Request r;
        // Picks the change out by its method, not by its position in the list. If no PUT was sent,
        // r stays empty and the path check below fails.
        for (const FakeHttpServer::Request& each : m_server->requests())
            if (each.method == "PUT")
                r = each;
        QCOMPARE(r.path, QByteArray("/cloud/api/user/42"));
        QCOMPARE(r.header("authorization"), QByteArray("Bearer T"));
        QCOMPARE(keysOf(r.body), QStringList({"name", "lang"}));
        QCOMPARE(formOf(r.body, "name"), QStringLiteral("Bo & <i>Co</i>"));
        QCOMPARE(formOf(r.body, "lang"), JXVersion::langBrev().toUpper());
        // The new name must reach the shared account data as well as the label of this dialog.
        QCOMPARE(m_cloud->userInfo().nickName, QStringLiteral("Bo & <i>Co</i>"));
        // m_cloud outlives this test, so the signed-in user would otherwise carry over into the
        // following ones.
        m_cloud->signOut();
    }

    void nicknameFailures_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("message");
        // Here failures are reported in a message box and not in a label, so the expected strings
        // have the "title|text" form of ModalResponder.
        QTest::newRow("refused with json") << 400 << QByteArray(R"({"status":"error"})") << "Modify|Failed to modify the nickname.";
        QTest::newRow("refused, not json") << 500 << QByteArray("x") << "Modify|Unknown error.";
        QTest::newRow("no answer") << 0 << QByteArray() << "Modify|The network request error!";
    }
    void nicknameFailures()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, message);
        m_server->reply("PUT", "/cloud/api/user/42", status, body, kJsonType);
        UserInfoDialog d("42", "T", "ann@x.org", "Ann");
        d.show();
        ModalResponder responder;
        responder.answer("OK");
        d.modifyUserName();
        d.nicknameEdit()->setText("Bo");
        d.okBtnClicked();
        QTRY_COMPARE(responder.seen(), QStringList({message}));
        // After a failure the dialog leaves editing mode and shows the old nickname again.
        QCOMPARE(d.nicknameLabel()->text(), QStringLiteral("Ann"));
        QVERIFY(d.nicknameLabel()->isVisible());
    }

    void nicknameTimesOut()
    {
        m_server->reply("PUT", "/cloud/api/user/42", 200, R"({"status":"success"})", kJsonType, 60000);
        UserInfoDialog d("42", "T", "ann@x.org", "Ann");
        d.show();
        ModalResponder responder;
        // Two answers are needed because two boxes follow each other: one for the network error of
        // the aborted request, then one for the timeout itself.
        responder.answer("OK");
        responder.answer("OK");
        d.modifyUserName();
        d.nicknameEdit()->setText("Bo");
        d.okBtnClicked();
        QVERIFY(d.timer()->isActive());
        d.timer()->start(1);
        QTRY_COMPARE(responder.seen(),
                     QStringList({"Modify|The network request error!", "Modify|Modify the nickname timed out."}));
        QCOMPARE(d.nicknameLabel()->text(), QStringLiteral("Ann"));
    }

    // --- teams ---

    void teamNumberChecks_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("message");
        // Only a blank inside the number is an error. teamSearch enters " 123 " and expects "123"
        // to be sent.
        QTest::newRow("blank inside") << "12 3" << "Team number is invalid.";
        QTest::newRow("letters") << "12a" << "Team number is invalid.";
        QTest::newRow("empty") << "" << "Team number can not be empty.";
        QTest::newRow("blanks only") << "   " << "Team number can not be empty.";
    }
    void teamNumberChecks()
    {
        QFETCH(QString, number);
        QFETCH(QString, message);
        FindTeamJoinDialog d("ann@x.org", "7", "T");
        d.show();
        d.numberEdit()->setText(number);
        d.findTeam();
        QCOMPARE(d.messageLabel()->text(), message);
        QCOMPARE(d.messageLabel()->styleSheet(), QStringLiteral("color: rgb(230, 0, 0);"));
        QVERIFY(!d.isBusy());
    }

    void teamSearch_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("permission");
        QTest::addColumn<bool>("joinEnabled");
        QTest::addColumn<bool>("application");
        // The status word sets three things: the permission text, whether joining is possible, and
        // whether a field for an application text appears. Only "CHECK" asks for that text.
        QTest::newRow("public") << "PUBLIC" << "Team permission: Public" << true << false;
        QTest::newRow("private") << "PRIVATE" << "Team permission: Private" << false << false;
        QTest::newRow("verification") << "CHECK" << "Team permission: Verification" << true << true;
    }
    void teamSearch()
    {
        QFETCH(QString, status);
        QFETCH(QString, permission);
        QFETCH(bool, joinEnabled);
        QFETCH(bool, application);
        // The ids are JSON numbers, yet the dialog returns them as the strings "55" and "9". The
        // null "about" must lead to the "No description" text.
        const QJsonObject data{{"team_name", "<b>R&D</b>"}, {"team_id", 55},         {"creator_id", 9},
                               {"creator_email", "c@x.org"}, {"creator", "Cy"},      {"status", status},
                               {"about", QJsonValue::Null}};
        m_server->reply("GET", "/cloud/api/oss/7/team", 200,
                        QJsonDocument(QJsonObject{{"status", "success"}, {"data", data}}).toJson(), kJsonType);
        FindTeamJoinDialog d("ann@x.org", "7", "T0k");
        d.show();
        d.numberEdit()->setText(" 123 ");
        d.findTeam();
        QVERIFY(d.isBusy());
        QCOMPARE(d.messageLabel()->text(), QStringLiteral("Searching for..."));
        // A search is given 20 seconds, less than the 30 allowed for account requests.
        QCOMPARE(d.timer()->interval(), 20000);
        QTRY_VERIFY(!d.isBusy());
        const FakeHttpServer::Request r = m_server->requests().at(0);
        QCOMPARE(r.method, QByteArray("GET"));
        QCOMPARE(QUrlQuery(QString::fromLatin1(r.query)).queryItemValue("uuid"), QStringLiteral("123"));
        QVERIFY(!r.target.contains("T0k"));
        // Rules out an empty or differently valued token parameter too, which the check for the
        // token's value alone would let through.
        QVERIFY(!r.target.contains("token"));
        QCOMPARE(r.header("authorization"), QByteArray("Bearer T0k"));
        QVERIFY(d.teamArea()->isVisible());
        QCOMPARE(d.nameLabel()->text(), QStringLiteral("Team name: <b>R&D</b>"));
        QCOMPARE(d.nameLabel()->textFormat(), Qt::PlainText);
        QCOMPARE(d.creatorLabel()->text(), QStringLiteral("Team creator: Cy"));
        QCOMPARE(d.descriptionLabel()->text(), QStringLiteral("Team description: No description"));
        QCOMPARE(d.permissionLabel()->text(), permission);
        QCOMPARE(d.joinButton()->isEnabled(), joinEnabled);
        QCOMPARE(d.applicationEdit()->isVisible(), application);
        // Compares the flag with the row's status, so it must be true for "PUBLIC" and false for
        // the other two.
        QCOMPARE(d.isPublicTeam(), status == "PUBLIC");
        QCOMPARE(d.teamId(), QStringLiteral("55"));
        QCOMPARE(d.creatorId(), QStringLiteral("9"));
        QVERIFY(!d.messageLabel()->isVisible());
    }

    void teamSearchFailures_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("message");
        QTest::newRow("404") << 404 << QByteArray() << "Unknown error.";
        QTest::newRow("500 with body") << 500 << QByteArray("x") << "Unknown error.";
        QTest::newRow("no answer") << 0 << QByteArray() << "The network request error.";
        // Only a readable reply with an error status means that the team does not exist. A 404 is
        // reported as an unknown error.
        QTest::newRow("not found") << 200 << QByteArray(R"({"status":"error"})") << "The team does not exist!";
        QTest::newRow("not json") << 200 << QByteArray("x") << "Unknown error.";
    }
    void teamSearchFailures()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, message);
        m_server->reply("GET", "/cloud/api/oss/7/team", status, body, kJsonType);
        FindTeamJoinDialog d("ann@x.org", "7", "T");
        d.show();
        d.numberEdit()->setText("123");
        d.findTeam();
        QTRY_VERIFY(!d.isBusy());
        QCOMPARE(d.messageLabel()->text(), message);
        // Without a team found, the area with its details and the join button must stay hidden.
        QVERIFY(!d.teamArea()->isVisible());
    }

    void joinTeam_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("userId");
        QTest::addColumn<QString>("application");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QString>("result");
        // The user id 9 equals the creator_id in the reply, which is how the dialog knows that the
        // user already belongs to the team.
        QTest::newRow("own team") << "PUBLIC" << "9" << "" << "You are already in the team." << QStringList() << "";
        QTest::newRow("101 characters") << "CHECK" << "7" << QString(101, 'x') << "No more than 200 words."
                                        << QStringList() << "";
        // "keys" lists the form fields expected in the request: a public team receives the e-mail
        // address, a team with verification receives the application text.
        QTest::newRow("public") << "PUBLIC" << "7" << "" << "" << QStringList{"email"} << "Join the team successfully!";
        QTest::newRow("application") << "CHECK" << "7" << "  let me in & out " << "" << QStringList{"msg"}
                                     << "The request has been sent. Please wait for the creator's confirmation.";
        // Blanks alone are trimmed away. The request is still sent, but with no form fields at
        // all.
        QTest::newRow("empty application") << "CHECK" << "7" << "  " << "" << QStringList()
                                           << "The request has been sent. Please wait for the creator's confirmation.";
    }
    void joinTeam()
    {
        QFETCH(QString, status);
        QFETCH(QString, userId);
        QFETCH(QString, application);
        QFETCH(QString, message);
        QFETCH(QStringList, keys);
        QFETCH(QString, result);
        const QJsonObject data{{"team_name", "Ops"}, {"team_id", 55}, {"creator_id", 9}, {"status", status}};
        // The user id is part of the path and differs between rows, so both replies are registered
        // under the path of the current row.
        const QByteArray teamPath = "/cloud/api/oss/" + userId.toLatin1() + "/team";
        m_server->reply("GET", teamPath, 200,
                        QJsonDocument(QJsonObject{{"status", "success"}, {"data", data}}).toJson(), kJsonType);
        m_server->reply("POST", teamPath + "/55/apply", 200, R"({"status":"success"})", kJsonType);
        FindTeamJoinDialog d("a+b@x.org", userId, "T");
        d.show();
        d.numberEdit()->setText("123");
        d.findTeam();
        QTRY_VERIFY(d.teamArea()->isVisible());
        d.applicationEdit()->setPlainText(application);
        d.joinTeam();
        // A row with a message expects joinTeam to refuse locally. The one recorded request is
        // then the search that came before.
        if (!message.isEmpty()) {
            QCOMPARE(d.messageLabel()->text(), message);
            QVERIFY(!d.isBusy());
            QCOMPARE(m_server->requestCount(), 1);
            return;
        }
        QVERIFY(d.isBusy());
        QTRY_VERIFY(!d.isBusy());
        // Index 0 is the search, index 1 the request to join.
        const FakeHttpServer::Request r = m_server->requests().at(1);
        QCOMPARE(r.method, QByteArray("POST"));
        QCOMPARE(r.path, teamPath + "/55/apply");
        QCOMPARE(r.header("authorization"), QByteArray("Bearer T"));
        QCOMPARE(keysOf(r.body), keys);
        if (keys == QStringList{"email"})
            QCOMPARE(formOf(r.body, "email"), QStringLiteral("a+b@x.org"));
        if (keys == QStringList{"msg"})
            QCOMPARE(formOf(r.body, "msg"), application.trimmed());
        QCOMPARE(d.pages()->currentIndex(), 1);
        QCOMPARE(d.resultLabel()->text(), result);
    }

    void joinRefused()
    {
        const QJsonObject data{{"team_name", "Ops"}, {"team_id", 55}, {"creator_id", 9}, {"status", "PUBLIC"}};
        m_server->reply("GET", "/cloud/api/oss/7/team", 200,
                        QJsonDocument(QJsonObject{{"status", "success"}, {"data", data}}).toJson(), kJsonType);
        // The HTTP status is 200, so the refusal lies entirely in the JSON status.
        m_server->reply("POST", "/cloud/api/oss/7/team/55/apply", 200, R"({"status":"error"})", kJsonType);
        FindTeamJoinDialog d("a@x.org", "7", "T");
        d.show();
        d.numberEdit()->setText("123");
        d.findTeam();
        QTRY_VERIFY(d.teamArea()->isVisible());
        d.joinTeam();
        QTRY_VERIFY(!d.isBusy());
        QCOMPARE(d.messageLabel()->text(), QStringLiteral("Failed to join in! You may have been in the team."));
    }

    void teamSearchTimesOut()
    {
        m_server->reply("GET", "/cloud/api/oss/7/team", 200, R"({"status":"error"})", kJsonType, 60000);
        FindTeamJoinDialog d("a@x.org", "7", "T");
        d.show();
        ModalResponder responder;
        responder.answer("OK");
        d.numberEdit()->setText("123");
        d.findTeam();
        d.timer()->start(1);
        // Unlike the nickname dialog, this one shows a single box. The network error of the ended
        // request goes to the label, which is checked below.
        QTRY_COMPARE(responder.seen(), QStringList({"Search team|Search timed out."}));
        QVERIFY(!d.isBusy());
        QCOMPARE(d.messageLabel()->text(), QStringLiteral("The network request error."));
    }

    void createTeam_data()
    {
        QTest::addColumn<QString>("description");
        QTest::addColumn<bool>("privateTeam");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<int>("privacy");
        // The last column is the value of teamPrivacy(): 1 for a public team, 2 for a private one.
        QTest::newRow("public") << "About us" << false << true << 1;
        QTest::newRow("private") << "" << true << true << 2;
        QTest::newRow("100 bytes") << QString(100, 'd') << false << true << 1;
        // One byte over the accepted 100. The private option is chosen, yet 1 is expected, because
        // a refused dialog does not take over the choice.
        QTest::newRow("101 bytes") << QString(101, 'd') << true << false << 1;
    }
    void createTeam()
    {
        QFETCH(QString, description);
        QFETCH(bool, privateTeam);
        QFETCH(bool, accepted);
        QFETCH(int, privacy);
        CreateTeamDialog d;
        d.show();
        QSignalSpy finished(&d, &QDialog::finished);
        d.nameEdit()->setText("  Ops  ");
        d.descriptionEdit()->setPlainText(description);
        (privateTeam ? d.privateOption() : d.publicOption())->setChecked(true);
        d.createTeamFinished();
        // The dialog decides within the call, so the signal count can be checked at once: one for
        // an accepted form, none while it stays open.
        QCOMPARE(finished.count(), accepted ? 1 : 0);
        QCOMPARE(d.teamPrivacy(), privacy);
        if (accepted) {
            // "  Ops  " has been trimmed, whereas the description is expected exactly as entered.
            QCOMPARE(d.teamName(), QStringLiteral("Ops"));
            QCOMPARE(d.teamDescription(), description);
        }
    }

    void rowWidgetsPassClicksOn()
    {
        RefreshWidget refresh;
        QSignalSpy clicked(&refresh, &RefreshWidget::clicked);
        // The inner button is clicked, not the widget itself, to show that the click is passed on
        // as the widget's own signal.
        refresh.findChild<QPushButton*>()->click();
        QCOMPARE(clicked.count(), 1);

        TeamMemberItem item("bo@x.org");
        QSignalSpy deleted(&item, &TeamMemberItem::deleteItem);
        QSignalSpy permission(&item, &TeamMemberItem::memberPermiss);
        item.closeButton()->click();
        item.permissionBox()->click();
        QCOMPARE(deleted.count(), 1);
        // The signal carries the button that was clicked, so a receiver that handles several rows
        // can tell which one is meant.
        QCOMPARE(deleted.at(0).at(0).value<QPushButton*>(), item.closeButton());
        QCOMPARE(permission.count(), 1);
        QCOMPARE(permission.at(0).at(0).value<CustomCheckBox*>(), item.permissionBox());
        // Called directly, there is no sender to pass on.
        item.deleteTeamMember();
        // Index 1 is the second emission, the one from the direct call. The signal is still sent,
        // so receivers must be prepared for a null pointer.
        QCOMPARE(deleted.at(1).at(0).value<QPushButton*>(), static_cast<QPushButton*>(nullptr));
    }
};

// Supplies main() with the application object that widgets need. The moc file is included after it
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestCloudLegacyAccount)
#include "test_cloud_legacyaccount.moc"
