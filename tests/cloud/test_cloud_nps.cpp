// The satisfaction survey: when it shows, its address, the page's bridge
// messages and replies, the product facts from a fake service and the
// survey view's load check.
#include <QAbstractButton>
#include <QCryptographicHash>
#include <QDesktopServices>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMainWindow>
#include <QPointer>
#include <QtTest>

#include "AppFrame.h"
#include "AppWindow.h"
#include "CefNpsView.h"
#include "CefViewHandler.h"
#include "DataFormat.h"
#include "JXConfig.h"
#include "JXDocument.h"
#include "JXVersion.h"
#include "NpsDialog.h"
#include "OfficeStyle.h"
#include "SecretStore.h"
#include "SensitiveData.h"
#include "TestSignIn.h"
#include "TestSupport.h"
#include "UnitUtil.h"
#include "UrlSink.h"

namespace {
// Builds a bridge message as the page would send it. The session id s1 must come back in the
// reply, and mode can be changed to send a message that is not meant for the program.
QString npsMessage(const QString& action, const QJsonObject& params = {}, const QString& mode = "h5_to_app")
{
    const QJsonObject o{{"mode", mode}, {"session_id", "s1"}, {"action", action}, {"version", "1"}, {"params", params}};
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}
// Reads the JSON text that is the first argument of the i-th recorded signal. That signal must
// already have arrived, since there is no check of the index here.
QJsonObject replyOf(const QSignalSpy& spy, int i = 0)
{
    return QJsonDocument::fromJson(spy.at(i).at(0).toString().toUtf8()).object();
}
// 15 + 13 + 64 = 92 characters, the first 15 being the same as the app id the tests set. The
// request's sign is the hash of this whole text.
const QString kSignText = QStringLiteral("123456789012345") + QStringLiteral("abcdefghijklm") + QString(64, QLatin1Char('f'));
} // namespace

// One main window and one configuration serve all tests. The product id, language, pack, style and
// screen scale are static, so a test may change them freely as long as cleanup() puts them back.
class TestCloudNps : public QObject
{
    Q_OBJECT
private:
    TestConfigDir* m_config = nullptr;
    std::unique_ptr<QMainWindow> m_window;
    // The values found at the start of the run, which cleanup() restores after every test.
    int m_lang = 0, m_pack = 0, m_pid = 0;

    // Usable only after initTestCase() has set the pointer.
    JXConfig& config() { return *JXDocument::s_config; }
    AppFrame* frame() { return AppFrame::of(m_window.get()); }
    // The main window is the parent, but a dialog also deletes itself when it closes. Callers
    // therefore keep it in a QPointer, which turns null in that case and makes a later delete
    // harmless. The two texts come back as did and tid in the survey address.
    NpsDialog* makeDialog() { return new NpsDialog(m_window.get(), m_window.get(), {"DID", "TID"}); }

private slots:
    void initTestCase()
    {
        m_config = new TestConfigDir;
        JXConfig::instance().reset();
        JXDocument::s_config = &JXConfig::instance();
        // release() gives up ownership, so m_window is the only owner from here on.
        m_window.reset(makeMainWindow().release());
        m_lang = JXVersion::s_langID;
        m_pack = JXVersion::s_langPackingID;
        m_pid = JXVersion::s_pid;
    }
    void init()
    {
        // This number reappears in the expected texts: in the survey address, in the path of the
        // product request and in the support address.
        JXVersion::s_pid = 77;
        SensitiveData::s_surveyUrl = QStringLiteral("https://survey.example.net");
        SensitiveData::s_supportRedirectUrl = QStringLiteral("https://go.example.net");
        // Emptied so that a date found later must have been written by the test's own dialog or
        // message.
        config().surveyDate.clear();
    }
    void cleanup()
    {
        // Needs the frame of the main window, which is still there because the window goes only in
        // cleanupTestCase().
        signOutForTest(JXCloudManager::of(frame()));
        SensitiveData::clear();
        JXVersion::s_langID = m_lang;
        JXVersion::s_langPackingID = m_pack;
        JXVersion::s_pid = m_pid;
        // Undoes the 144 dpi of resizeFollowsTheScreenScale(), which would otherwise scale the
        // dialogs of later tests.
        UnitUtil::initFromPrimaryScreen();
        Qtitan::OfficeStyle::s_isOffice2013Dark = false;
    }
    void cleanupTestCase()
    {
        // The window goes first, so the configuration folder is still there while it is torn down.
        m_window.reset();
        delete m_config;
    }

    // Apart from the first row, each row names one change to a set of facts that otherwise calls
    // for the survey, so a wrong result points at a single condition.
    void surveyRule_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("shows");
        QTest::newRow("everything met, never asked") << "" << true;
        QTest::newRow("folder younger than three days") << "young" << false;
        QTest::newRow("first start") << "first" << false;
        QTest::newRow("offline") << "offline" << false;
        QTest::newRow("partner edition") << "partner" << false;
        QTest::newRow("no consent") << "noconsent" << false;
        QTest::newRow("no survey address") << "noaddress" << false;
        QTest::newRow("same version, asked 89 days ago") << "89" << false;
        QTest::newRow("same version, asked 90 days ago") << "90" << true;
        QTest::newRow("same version, unreadable date") << "baddate" << true;
        QTest::newRow("older version, asked yesterday") << "older" << true;
    }
    void surveyRule()
    {
        QFETCH(QString, change);
        QFETCH(bool, shows);
        NpsFacts f;
        // Three days are 3 * 24 * 3600 = 259200 seconds, the youngest age that passes; the "young"
        // row is one second short of it.
        f.folderAgeSeconds = 259200;
        // The second start is the first one that may show the survey.
        f.startCount = 2;
        f.online = true;
        f.consent = true;
        f.haveAddress = true;
        f.runningVersion = "10.0.2";
        f.today = QDate(2026, 12, 19);
        const auto ago = [&f](int days) { return f.today.addDays(-days).toString("yyyy-MM-dd"); };
        if (change == "young") f.folderAgeSeconds = 259199;
        if (change == "first") f.startCount = 1;
        if (change == "offline") f.online = false;
        if (change == "partner") f.partnerEdition = true;
        if (change == "noconsent") f.consent = false;
        if (change == "noaddress") f.haveAddress = false;
        // The date of the last survey counts only if that survey was for the running version. 89
        // and 90 days lie on either side of the limit, and the row's name is itself the number of
        // days.
        if (change == "89" || change == "90" || change == "baddate") {
            f.surveyVersion = "10.0.2";
            // The day-first form does not fit yyyy-MM-dd. A date that cannot be read does not hold
            // the survey back.
            f.surveyDate = change == "baddate" ? QStringLiteral("19.12.2026") : ago(change.toInt());
        }
        // A survey answered for another version does not block this one, even if it was only
        // yesterday.
        if (change == "older") {
            f.surveyVersion = "9.3.1";
            f.surveyDate = ago(1);
        }
        QCOMPARE(NpsDialog::surveyDue(f), shows);
    }

    // Three of the program's short names differ from the codes the page expects; de passes through
    // unchanged.
    void surveyLanguages_data()
    {
        QTest::addColumn<QString>("brev");
        QTest::addColumn<QString>("lang");
        QTest::newRow("cn") << "cn" << "zh";
        QTest::newRow("ch") << "ch" << "zh-tw";
        QTest::newRow("jp") << "jp" << "ja";
        QTest::newRow("de") << "de" << "de";
    }
    void surveyLanguages()
    {
        QFETCH(QString, brev);
        QFETCH(QString, lang);
        QCOMPARE(NpsDialog::surveyLanguage(brev), lang);
    }

    void surveyAddress_data()
    {
        QTest::addColumn<int>("pack");
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QString>("query");
        // Pack 1 asks for an email contact and pack 4 for a mobile one. The language comes from
        // the language id, so it is zh in both rows.
        QTest::newRow("international, light")
            << 1 << false << "lang=zh&contype=email&theme=light";
        QTest::newRow("home market, dark") << 4 << true << "lang=zh&contype=mobile&theme=dark";
    }
    void surveyAddress()
    {
        QFETCH(int, pack);
        QFETCH(bool, dark);
        QFETCH(QString, query);
        JXVersion::s_langID = 4; // "cn"
        JXVersion::s_langPackingID = pack;
        Qtitan::OfficeStyle::s_isOffice2013Dark = dark;
        QPointer<NpsDialog> dialog = makeDialog();
        // The whole text is compared, so order and spacing count too. QJsonObject keeps its keys
        // sorted, which gives did, pid, pv, tid, uid, ut. The uid is empty because nobody is
        // signed in yet.
        QCOMPARE(dialog->surveyAddress(),
                 "https://survey.example.net/nps2/?embed=desktop&" + query
                     + "&source={\"did\":\"DID\",\"pid\":77,\"pv\":\"10.0.2\",\"tid\":\"TID\",\"uid\":\"\",\"ut\":1}");
        QVERIFY(dialog->view());
        QCOMPARE(dialog->view()->viewType(), 10);
        // A signed-in account's id goes in as "uid"; "0" counts as none.
        UserInfo user = testUser("u1", "tok", "a@b.co");
        // The uid is taken from this member and not from the id u1 given to testUser().
        user.vtId = "9001";
        signInForTest(user, JXCloudManager::of(frame()));
        QVERIFY(NpsDialog::sourceJson("d", 1, "t", "9001").contains("\"uid\":\"9001\""));
        // The first dialog was made while nobody was signed in, so a second one is made to pick up
        // the account.
        QPointer<NpsDialog> second = makeDialog();
        QVERIFY(second->surveyAddress().contains("\"uid\":\"9001\""));
        delete dialog;
        delete second;
    }

    void dialogSitsAtTheWindowsCorner()
    {
        QPointer<NpsDialog> dialog = makeDialog();
        // The base size is meant for 96 dpi and grows with the screen scale.
        QCOMPARE(dialog->size(), QSize(440, 561) * UnitUtil::dpiScale96());
        QCOMPARE(dialog->view()->size(), dialog->size());
        // Width and height are added by hand because QRect's bottomRight() lies one pixel inside
        // the true corner. The dialog's corner is worked out in the same way below.
        const QPoint corner = m_window->mapToGlobal(QPoint(m_window->width(), m_window->height()));
        QCOMPARE(dialog->frameGeometry().topLeft() + QPoint(dialog->width(), dialog->height()), corner);
        QVERIFY(dialog->windowFlags() & Qt::FramelessWindowHint);
        // Making the dialog is enough to record today as the survey date; init() had emptied it.
        QCOMPARE(config().surveyDate, QDate::currentDate().toString("yyyy-MM-dd"));
        delete dialog;
    }

    void withoutTheMainWindowTheDialogIsEmpty()
    {
        FakeHttpServer server;
        // Address, app id and sign text are all in place, so nothing but the missing main window
        // can explain why no request is sent.
        SensitiveData::s_productInfoUrl = server.url("/info").toString();
        SensitiveData::s_productInfoAppId = "123456789012345";
        QVERIFY(SecretStore::write("endpoints/productInfoSignText", kSignText));
        NpsDialog dialog(m_window.get(), nullptr, {});
        QVERIFY(!dialog.view());
        // Waits 300 ms for a request that must not come.
        QVERIFY(!server.waitForRequests(1, 300));
    }

    void messagesWithoutReply_data()
    {
        QTest::addColumn<QString>("text");
        // The action is a valid one, so only the mode can be the reason for the silence.
        QTest::newRow("other mode") << npsMessage("VT_APP_SUBMIT", {}, "app_to_h5");
        QTest::newRow("not JSON") << "VT_APP_SUBMIT";
        // This question is not refused but held back: productFactsAnswerTheVersion() shows it
        // being answered once the facts have come.
        QTest::newRow("version before any product facts") << npsMessage("VT_APP_GET_VERSION");
    }
    void messagesWithoutReply()
    {
        QFETCH(QString, text);
        // An old date, so the check for today below cannot pass on a value that was there before.
        config().surveyDate = "2020-01-01";
        QPointer<NpsDialog> dialog = makeDialog();
        QSignalSpy replies(dialog.data(), &NpsDialog::pageReply);
        dialog->VTClientFunction(text);
        QCOMPARE(replies.size(), 0);
        QCOMPARE(config().surveyDate, QDate::currentDate().toString("yyyy-MM-dd"));
        delete dialog;
    }

    // Replies are compared as text. Their keys are in sorted order, the session id is the one from
    // the message, and the status is 200 for done, 403 for a refused request and 404 for an
    // unknown action.
    void replies_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QJsonObject>("params");
        QTest::addColumn<QString>("reply");
        QTest::newRow("unknown action") << "VT_APP_DANCE" << QJsonObject()
                                        << R"({"action":"VT_APP_DANCE","msg":"","result":{},"session_id":"s1","status":404})";
        QTest::newRow("submit") << "VT_APP_SUBMIT" << QJsonObject()
                                << R"({"action":"VT_APP_SUBMIT","msg":"","result":{},"session_id":"s1","status":200})";
        QTest::newRow("support") << "VT_APP_GOTO_SUPPORT" << QJsonObject()
                                 << R"({"action":"VT_APP_GOTO_SUPPORT","msg":"","result":{},"session_id":"s1","status":200})";
        // One side of zero is enough to refuse the whole resize, even though the height is usable.
        QTest::newRow("resize to width 0") << "VT_APP_RESIZE_WINDOW" << QJsonObject{{"width", 0}, {"height", 600}}
                                           << R"({"action":"VT_APP_RESIZE_WINDOW","msg":"","result":{},"session_id":"s1","status":403})";
        QTest::newRow("empty url") << "VT_APP_OPEN_BROWSER" << QJsonObject{{"url", ""}}
                                   << R"({"action":"VT_APP_OPEN_BROWSER","msg":"url is empty","result":{},"session_id":"s1","status":403})";
        QTest::newRow("url that is no web page") << "VT_APP_OPEN_BROWSER" << QJsonObject{{"url", "file:///etc/passwd"}}
                                                 << R"({"action":"VT_APP_OPEN_BROWSER","msg":"url is not allowed","result":{},"session_id":"s1","status":403})";
        QTest::newRow("web page") << "VT_APP_OPEN_BROWSER" << QJsonObject{{"url", "https://www.example.org/terms"}}
                                  << R"({"action":"VT_APP_OPEN_BROWSER","msg":"","result":{},"session_id":"s1","status":200})";
    }
    void replies()
    {
        QFETCH(QString, action);
        QFETCH(QJsonObject, params);
        QFETCH(QString, reply);
        QPointer<NpsDialog> dialog = makeDialog();
        // None of the rows may change the size, the refused resize included.
        const QSize before = dialog->size();
        UrlSink sink;
        // Both schemes are sent to the sink, so no real program is started and a file address
        // opened by mistake would be recorded.
        QDesktopServices::setUrlHandler("https", &sink, "open");
        QDesktopServices::setUrlHandler("file", &sink, "open");
        QSignalSpy replies(dialog.data(), &NpsDialog::pageReply);
        dialog->VTClientFunction(npsMessage(action, params));
        // Removed before the checks, because a failing QCOMPARE returns from the function at once
        // and would skip this.
        QDesktopServices::unsetUrlHandler("https");
        QDesktopServices::unsetUrlHandler("file");
        QCOMPARE(replies.size(), 1);
        QCOMPARE(replies.at(0).at(0).toString(), reply);
        QCOMPARE(dialog->size(), before);
        // Status 200 alone is not enough: submit and support are answered with it too and must
        // open nothing here.
        const bool opened = reply.contains("\"status\":200") && action == "VT_APP_OPEN_BROWSER";
        QCOMPARE(sink.opened, opened ? QList<QUrl>{QUrl(params.value("url").toString())} : QList<QUrl>());
        delete dialog;
    }

    void resizeFollowsTheScreenScale()
    {
        // 144 / 96 gives a scale of 1.5, so the 500 x 600 the page asks for becomes 750 x 900 on
        // the screen.
        UnitUtil::initScreen(144, 1.0, QSize(1920, 1080));
        QCOMPARE(UnitUtil::dpiScale96(), 1.5);
        QPointer<NpsDialog> dialog = makeDialog();
        QSignalSpy replies(dialog.data(), &NpsDialog::pageReply);
        const QPoint topLeft = dialog->pos();
        dialog->VTClientFunction(npsMessage("VT_APP_RESIZE_WINDOW", {{"width", 500}, {"height", 600}}));
        QCOMPARE(replyOf(replies).value("status").toInt(), 200);
        QCOMPARE(dialog->pageSize(), QSize(750, 900));
        QCOMPARE(dialog->view()->size(), QSize(750, 900));
        QCOMPARE(dialog->size(), QSize(750, 900));
        // The dialog grows to the right and downwards; it is not moved back to the window's
        // corner.
        QCOMPARE(dialog->pos(), topLeft);
        delete dialog;
    }

    void closeRepliesThenCloses()
    {
        QPointer<NpsDialog> dialog = makeDialog();
        QSignalSpy replies(dialog.data(), &NpsDialog::pageReply);
        dialog->VTClientFunction(npsMessage("VT_APP_CLOSE_WINDOW"));
        QCOMPARE(replyOf(replies).value("status").toInt(), 200);
        // The dialog must still exist when the call returns, as it is read here. Its deletion
        // comes later from the event loop, which is why the next line waits.
        QCOMPARE(dialog->result(), int(QDialog::Rejected));
        QTRY_VERIFY(!dialog);
    }

    void productFactsAnswerTheVersion()
    {
        FakeHttpServer server;
        // The slash is cut off because the request path starts with one.
        SensitiveData::s_productInfoUrl = server.url("/").toString().chopped(1);
        SensitiveData::s_productInfoAppId = "123456789012345";
        QVERIFY(SecretStore::write("endpoints/productInfoSignText", kSignText));
        // The answer is held back for 300 ms, which leaves time to ask for the version before the
        // facts are there. The member named extra is one the page is not given.
        server.reply("GET", "/v1/product/77", 200,
                     R"({"data":{"product_id":77,"product_name":"Ramiflow","brand_name":"B","website":"https://w","extra":1}})",
                     {}, 300);
        QPointer<NpsDialog> dialog = makeDialog();
        QSignalSpy replies(dialog.data(), &NpsDialog::pageReply);
        // Asked before the facts came: answered when they come.
        dialog->VTClientFunction(npsMessage("VT_APP_GET_VERSION"));
        QCOMPARE(replies.size(), 0);
        QTRY_COMPARE(replies.size(), 1);
        const FakeHttpServer::Request r = server.requests().at(0);
        // The sign is the SHA-256 of the sign text in upper-case hex; a lower-case digest would
        // not match.
        const QString sign = QString::fromLatin1(
            QCryptographicHash::hash(kSignText.toUtf8(), QCryptographicHash::Sha256).toHex().toUpper());
        QCOMPARE(r.query, ("app_id=123456789012345&sign=" + sign).toLatin1());
        QCOMPARE(r.header("x-requested-with"), QByteArray("XMLHttpRequest"));
        QCOMPARE(r.header("content-type"), QByteArray("application/x-www-form-urlencoded"));
        // Four members come from the service, while platform and version are added by the program.
        // All six are sorted together into one object.
        QCOMPARE(replies.at(0).at(0).toString(),
                 QStringLiteral(R"({"action":"VT_APP_GET_VERSION","msg":"","result":{"brand_name":"B","platform":"linux",)"
                                R"("product_id":77,"product_name":"Ramiflow","version":"10.0.2","website":"https://w"},)"
                                R"("session_id":"s1","status":200})"));
        // The product members were handed over once.
        dialog->VTClientFunction(npsMessage("VT_APP_GET_VERSION"));
        // With the facts already there, the second question is answered within the call, but only
        // with the two members the program adds itself.
        QCOMPARE(replies.size(), 2);
        QCOMPARE(replyOf(replies, 1).value("result").toObject(),
                 (QJsonObject{{"platform", "linux"}, {"version", "10.0.2"}}));
        // Members the page is not given stay behind.
        QCOMPARE(dialog->productInfo(), (QJsonObject{{"extra", 1}}));
        delete dialog;
    }

    void collectLabel_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<bool>("addition");
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<QJsonObject>("expected");
        // What the addition puts in for everybody. MsgCode is the label's StarReview as text, so
        // 4.5 becomes "4.5".
        const QJsonObject added{{"MsgCode", "4.5"}, {"UserType", 1}, {"lang", "en"}, {"oslang", "en"}};
        QJsonObject withUser = added;
        withUser.insert("StarReview", 4.5);
        withUser.insert("id", "u1");
        withUser.insert("username", "a@b.co");
        withUser.insert("email", "a@b.co");
        QTest::newRow("addition, signed in") << R"({"StarReview":4.5})" << true << true << withUser;
        QJsonObject signedOut = added;
        signedOut.insert("StarReview", 4.5);
        QTest::newRow("addition, signed out") << R"({"StarReview":4.5})" << true << false << signedOut;
        // Without the addition the label is only rewritten compactly; nothing of the signed-in
        // account is put in.
        QTest::newRow("no addition") << R"({ "StarReview" : 4.5, "b": "x" })" << false << true
                                     << QJsonObject{{"StarReview", 4.5}, {"b", "x"}};
        // A label that cannot be parsed adds no members of its own, and with no StarReview to copy
        // MsgCode falls back to "0".
        QJsonObject invalid = added;
        invalid.insert("MsgCode", "0");
        QTest::newRow("invalid label, addition") << "{oops" << true << false << invalid;
    }
    void collectLabel()
    {
        QFETCH(QString, label);
        QFETCH(bool, addition);
        QFETCH(bool, signedIn);
        QFETCH(QJsonObject, expected);
        JXVersion::s_langID = 0;
        if (signedIn) {
            UserInfo user = testUser("u1", "tok", "a@b.co");
            // Set on purpose, so that the check for the phone number below has something it could
            // find.
            user.mobile = 15500000000;
            signInForTest(user, JXCloudManager::of(frame()));
        }
        const QString text = NpsDialog::collectLabel(label, addition, true);
        QCOMPARE(QJsonDocument::fromJson(text.toUtf8()).object(), expected);
        // Compact, and the phone number never goes in.
        QVERIFY(!text.contains(' '));
        QVERIFY(!text.contains("15500000000"));
        // An empty label with no addition gives an empty text and not a pair of braces.
        QCOMPARE(NpsDialog::collectLabel("{}", false, true), QString());
    }

    void feedbackClickOpensTheSupportPage()
    {
        signInForTest(testUser("u1", "tok", "a@b.co"), JXCloudManager::of(frame()));
        QPointer<NpsDialog> dialog = makeDialog();
        UrlSink sink;
        QDesktopServices::setUrlHandler("https", &sink, "open");
        QSignalSpy replies(dialog.data(), &NpsDialog::pageReply);
        // Other tests may have queued events already, so the new ones are counted from here.
        const int before = DataFormat::recentEvents().size();
        dialog->VTClientFunction(npsMessage(
            "VT_APP_COLLECT_LOG",
            {{"act", "FeedbackClick"}, {"category", "NPS"}, {"label", R"({"StarReview":4})"}, {"value", 3}, {"addition", false}}));
        QDesktopServices::unsetUrlHandler("https");
        QCOMPARE(replyOf(replies).value("status").toInt(), 200);
        // The spaces after colons and commas are part of the expected text. Base64 covers every
        // byte, so a compact object would give a different result.
        const QByteArray custom = QByteArray(R"({"product_id": 77, "version": "10.0.2", "email": "a@b.co"})").toBase64();
        QCOMPARE(sink.opened.size(), 1);
        // Base64 can contain plus, slash and equals signs, so it must be percent-encoded to
        // survive as a query value.
        QCOMPARE(sink.opened.at(0).toString(QUrl::FullyEncoded),
                 "https://go.example.net/go.php?pid=77&m=cm&custom=" + QString::fromLatin1(custom.toPercentEncoding()));
        // The answer went to the usage queue twice, with the label re-written compactly.
        const QVector<QJsonObject> events = DataFormat::recentEvents();
        QCOMPARE(events.size(), before + 2);
        QCOMPARE(events.at(before).value("l").toString(), QStringLiteral(R"({"StarReview":4})"));
        delete dialog;
    }

    // A page that finished loading keeps the dialog open, but an error counts even if it comes
    // after the finish.
    void loadCheck_data()
    {
        QTest::addColumn<bool>("finished");
        QTest::addColumn<bool>("failed");
        QTest::addColumn<bool>("closes");
        QTest::newRow("not loaded") << false << false << true;
        QTest::newRow("loaded") << true << false << false;
        QTest::newRow("loaded, then an error") << true << true << true;
    }
    void loadCheck()
    {
        QFETCH(bool, finished);
        QFETCH(bool, failed);
        QFETCH(bool, closes);
        QPointer<NpsDialog> dialog = makeDialog();
        if (finished)
            dialog->view()->cefLoadFinished();
        if (failed)
            dialog->view()->cefLoadError();
        // Called directly, so the test does not have to wait for the dialog's own timer.
        dialog->shouldCloseDialog();
        // The dialog is not shown here and a result of 0 means Rejected, so this holds for all
        // three rows. The deletion checked below is what tells them apart.
        QCOMPARE(dialog->result() == QDialog::Rejected && !dialog->isVisible(), true);
        // deleteLater() takes effect only when its event is delivered; this delivers it at once,
        // without running an event loop.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(dialog.isNull(), closes);
        delete dialog;
    }

    void pageNotLoadedInTimeClosesTheDialog()
    {
        QPointer<NpsDialog> dialog = makeDialog();
        dialog->setModal(false);
        // No load is ever reported, so the dialog's own timer has to end it. The extra 3000 ms
        // leave room for a slow machine.
        QTRY_VERIFY_WITH_TIMEOUT(dialog.isNull(), NpsDialog::LoadCheckMs + 3000);
    }

    // The window can always be dismissed, whatever the page shows.
    void escapeAndCloseButtonClose_data()
    {
        QTest::addColumn<bool>("button");
        QTest::newRow("Escape") << false;
        QTest::newRow("close button") << true;
    }
    void escapeAndCloseButtonClose()
    {
        QFETCH(bool, button);
        QPointer<NpsDialog> dialog = makeDialog();
        dialog->setModal(false);
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog.data()));
        // Reports the page as loaded, so the load check cannot close the dialog in place of the
        // key or the button.
        dialog->view()->cefLoadFinished();
        QAbstractButton* close = dialog->closeButton();
        QVERIFY(close && close->isVisible());
        QVERIFY(!close->toolTip().isEmpty());
        // Over the page's top-right corner.
        QVERIFY(dialog->rect().contains(close->geometry()));
        // The button's right edge must lie in the last quarter of the width and its top in the
        // first quarter of the height, which leaves its exact place free.
        QVERIFY(close->geometry().right() > dialog->width() * 3 / 4);
        QVERIFY(close->geometry().top() < dialog->height() / 4);
        if (button)
            close->click();
        else
            QTest::keyClick(dialog.data(), Qt::Key_Escape);
        QCOMPARE(dialog->result(), int(QDialog::Rejected));
        // Checked as well because the result would be Rejected even for a dialog that was never
        // closed.
        QVERIFY(!dialog->isVisible());
        QTRY_VERIFY(!dialog);
    }

    void viewRelaysThePagesCalls()
    {
        QWidget host;
        CefNpsView view(&host, nullptr, 10, QString());
        CefViewHandler handler(10, &host, &view);
        // On failure the message lists the names that were returned.
        QVERIFY2(handler.unwired().isEmpty(), qPrintable(handler.unwired().join(' ')));
        QSignalSpy relayed(&view, &CefNpsView::jsCallVTClientFunction);
        emit handler.cefVTClientFunction("{\"mode\":\"h5_to_app\"}");
        QCOMPARE(relayed.size(), 1);
        QCOMPARE(relayed.at(0).at(0).toString(), QStringLiteral("{\"mode\":\"h5_to_app\"}"));
        QVERIFY(!view.loadFinished() && !view.loadFailed());
        emit handler.cefLoadFinished();
        emit handler.cefLoadError();
        // An error does not take back the finished flag: both stay set, and the "loaded, then an
        // error" row of loadCheck() relies on the two being kept apart.
        QVERIFY(view.loadFinished() && view.loadFailed());
        // The survey host may use the bridge; other hosts may not.
        SensitiveData::s_surveyUrl = "https://survey.example.net";
        QVERIFY(CefBrowserBase::isAllowedUrl(QUrl("https://survey.example.net/nps2/")));
        // The path is the same as in the line above, so the host alone decides.
        QVERIFY(!CefBrowserBase::isAllowedUrl(QUrl("https://evil.example.org/nps2/")));
    }
};

QTEST_MAIN(TestCloudNps)
#include "test_cloud_nps.moc"
