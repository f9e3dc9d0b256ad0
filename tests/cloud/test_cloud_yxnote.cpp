// The older note export against a fake export page in a real web view, and
// the cloud link reply handed to the hyperlink dialog.
#include <QtTest>

#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>

#include "CefViewHandler.h"
#include "FakeHttpServer.h"
#include "HyperLinkPage.h"
#include "JXConfig.h"
#include "JXDocument.h"
#include "JXFilePathManager.h"
#include "JXVersion.h"
#include "ModalResponder.h"
#include "SensitiveData.h"
#include "TestWebEngine.h"
#include "YinxiangNoteDialog.h"

namespace {
const char kFakePage[] =
        "<!DOCTYPE html><html><body><script>"
        "var calls = []; var list = []; var tmpText = ''; var text = ''; window.obj = {};"
        "var BASE64 = { decode: function (s) { return decodeURIComponent(escape(atob(s))); } };"
        "function getToken() { calls.push('getToken'); }"
        "function createNote() { calls.push('createNote'); }"
        "</script></body></html>";
} // namespace

// The tests share one data folder, which lives as long as this object, and the global
// configuration. QtTest calls init() before each test and each data row, so a test that needs
// saved credentials sets them itself.
class TestCloudYxNote : public QObject
{
    Q_OBJECT
    QTemporaryDir m_data;

    // Prefers the configuration JXDocument points to and falls back on the singleton. Tests set
    // and check credentials through this one function, so both sides use the same object.
    JXConfig& config() { return JXDocument::s_config ? *JXDocument::s_config : JXConfig::instance(); }

    // Turns the asynchronous script call into a blocking one. A script that gives no answer within
    // 10 seconds yields an invalid QVariant, which reads as an empty string and so fails the
    // comparisons made here.
    QVariant evaluate(CefYinxiangNoteView* view, const QString& script)
    {
        QVariant value;
        bool done = false;
        view->runJavaScript(script, [&](const QVariant& v) {
            value = v;
            done = true;
        });
        // qWaitFor keeps the event loop running, which lets the callback arrive while this
        // function waits.
        if (!QTest::qWaitFor([&done] { return done; }, 10000))
            return QVariant();
        return value;
    }
    // Shows the dialog and follows the redirect to the export page, loaded.
    bool exportPageLoaded(CefYinxiangNoteDialog& d)
    {
        d.show();
        // The view gets its client some time after the dialog is shown, so the redirect has to
        // wait for it.
        if (!QTest::qWaitFor([&d] { return d.view()->client() != nullptr; }, 20000))
            return false;
        // The spy is in place before judgeUrl() starts the redirect, so the load signal can't slip
        // by unseen.
        QSignalSpy loaded(d.view(), &CefYinxiangNoteView::loadFininsh);
        d.judgeUrl(QStringLiteral("https://www.quorvex-cn.example/done?state=1"));
        // An accepted address starts the timer within judgeUrl(). An inactive timer means the
        // redirect was refused, and the 30 second wait below would be pointless.
        if (!d.waitTimer()->isActive())
            return false;
        // Both conditions are needed: the page has loaded, and the dialog has marked its first
        // request as started.
        return QTest::qWaitFor([&] { return !loaded.isEmpty() && d.started(); }, 30000);
    }

private slots:
    void initTestCase()
    {
        // Points the program's data folder at the temporary one, so exportPage() resolves to the
        // fake page written below.
        qputenv("RAMIFLOW_DATA_DIR", m_data.path().toUtf8());
        QVERIFY(QDir().mkpath(m_data.filePath("ExpMediate/DX/YXNote")));
        QFile page(m_data.filePath("ExpMediate/DX/YXNote/index.html"));
        QVERIFY(page.open(QIODevice::WriteOnly));
        page.write(kFakePage);
        page.close();
    }
    void init()
    {
        // The host that judgeUrl() has to recognise. It is set again for each test because
        // cleanup() clears the table.
        SensitiveData::s_homeCnPage = QStringLiteral("https://www.quorvex-cn.example");
        config().noteServiceToken.clear();
        config().noteStoreUrl.clear();
    }
    void cleanup() { SensitiveData::clear(); }

    void exportPageAddress_data()
    {
        QTest::addColumn<int>("edition");
        QTest::addColumn<QString>("query");
        // Edition 4 adds the query "cn" to the page address, edition 1 adds none.
        QTest::newRow("home market") << 4 << "cn";
        QTest::newRow("international") << 1 << "";
    }
    void exportPageAddress()
    {
        QFETCH(int, edition);
        QFETCH(QString, query);
        const int saved = JXVersion::s_langPackingID;
        JXVersion::s_langPackingID = edition;
        const QUrl page = CefYinxiangNoteDialog::exportPage();
        // Restored before the first check, because a failing QCOMPARE leaves the function at once
        // and would hand the changed edition to later tests.
        JXVersion::s_langPackingID = saved;
        QVERIFY(page.isLocalFile());
        QCOMPARE(page.toLocalFile(), QDir(m_data.path()).absolutePath() + "/ExpMediate/DX/YXNote/index.html");
        QCOMPARE(page.query(), query);
        QVERIFY(!page.toString().startsWith("file:////"));
    }

    // Only the export page may call the bridge of view type 12, and only its two functions.
    void bridgeOfTheNoteView()
    {
        QVERIFY(CefViewHandler::acceptsMessage(12, "initYXNoteData"));
        QVERIFY(CefViewHandler::acceptsMessage(12, "exportYXNoteSuccess"));
        QVERIFY(!CefViewHandler::acceptsMessage(12, "jsCallUserInfo"));
        QVERIFY(!CefViewHandler::acceptsMessage(2, "initYXNoteData"));
        QVERIFY(CefBrowserBase::localPageFolders().contains(JXFilePathManager::appConfigDir() + "ExpMediate"));
        // Puts this host into the address table, so the refusal below shows that a listed web
        // address still gets no bridge in this view.
        SensitiveData::s_com_open = QStringLiteral("https://web.quorvex.example/");
        CefYinxiangNoteView view(nullptr, nullptr, QStringLiteral("about:blank"));
        QVERIFY(view.isBridgeOrigin(CefYinxiangNoteDialog::exportPage()));
        QVERIFY(!view.isBridgeOrigin(QUrl("https://web.quorvex.example/page.html")));
        QVERIFY(!view.isBridgeOrigin(QUrl("https://www.quorvex-cn.example/")));
        // Each wiring row of the view type names a member the view has.
        const QMetaObject* meta = view.metaObject();
        // normalizedSignature() brings the row's text into the form the meta-object stores, as
        // indexOfMethod() compares exact text. It returns -1 for an unknown method.
        for (const CefViewHandler::Wire& w : CefViewHandler::wiring(12))
            QVERIFY2(meta->indexOfMethod(QMetaObject::normalizedSignature(w.member).constData()) >= 0, w.member);
        // The fixed count also keeps the loop above from passing on an empty table.
        QCOMPARE(CefViewHandler::wiring(12).size(), 4);
    }

    // The expected name is only the start of a longer host in the first address and only part of
    // the query in the second. Neither may start the timer or be kept as the redirect.
    void otherHostsChangeNothing()
    {
        CefYinxiangNoteDialog d(nullptr, QStringLiteral("about:blank"));
        d.judgeUrl(QStringLiteral("https://www.quorvex-cn.example.evil.example/"));
        d.judgeUrl(QStringLiteral("https://accounts.notes.example/oauth?redirect=https://www.quorvex-cn.example/"));
        QVERIFY(!d.waitTimer()->isActive());
        QCOMPARE(d.getRedirectUrl(), QUrl());
    }

    // The saved token decides the first request: without one the page is asked to get a token,
    // with one it creates the note directly.
    void firstRequestIsMadeOnce_data()
    {
        QTest::addColumn<QString>("token");
        QTest::addColumn<QString>("call");
        QTest::newRow("no token") << "" << "getToken";
        QTest::newRow("saved token") << "S=1:U=2" << "createNote";
    }
    void firstRequestIsMadeOnce()
    {
        if (!webEngineOrSkip())
            return;
        QFETCH(QString, token);
        QFETCH(QString, call);
        // init() has just emptied the token, so the row's value goes in before the dialog is
        // built.
        config().noteServiceToken = token;
        CefYinxiangNoteDialog d(nullptr, QStringLiteral("about:blank"));
        QVERIFY(exportPageLoaded(d));
        QVERIFY(d.view()->client()->unwired().isEmpty());
        // judgeUrl() started this timer, and it has to be stopped again once the page is loaded
        // and the request is under way.
        QVERIFY(!d.waitTimer()->isActive());
        // Polls, as the request may reach the page after the load signal. The whole array is
        // compared, so a second call would fail too: one getToken gives ["getToken"].
        QTRY_COMPARE_WITH_TIMEOUT(evaluate(d.view(), "JSON.stringify(calls)").toString(), "[\"" + call + "\"]", 10000);
        QCOMPARE(d.getRedirectUrl(), QUrl("https://www.quorvex-cn.example/done?state=1"));
        // Loaded again, the page gets no second request.
        QSignalSpy loaded(d.view(), &CefYinxiangNoteView::loadFininsh);
        // Reloading runs the page's script afresh and empties calls, so an entry found afterwards
        // could only come from a new request.
        d.view()->refresh();
        QVERIFY(loaded.wait(30000));
        QCOMPARE(evaluate(d.view(), "JSON.stringify(calls)").toString(), QStringLiteral("[]"));
    }

    // The texts hold what breaks a carelessly quoted script: both kinds of line content, quotes,
    // backslashes, a closing script tag and characters outside ASCII. They must come back
    // character for character.
    void noteDataReachesThePageUnchanged()
    {
        if (!webEngineOrSkip())
            return;
        config().noteStoreUrl = QStringLiteral("https://notes.example/shard/s1/notestore");
        CefYinxiangNoteDialog d(nullptr, QStringLiteral("about:blank"));
        const QString title = QStringLiteral("It's a \\path\\\nsecond line </script>");
        const QString content = QStringLiteral("<p>Zürich 'quoted' \\ \u4e2d\u6587</p>");
        d.setNote(title, content, QJsonArray{QStringLiteral("res'1\\"), QStringLiteral("res\n2")});
        QVERIFY(exportPageLoaded(d));
        // The page calls into the program here, and the program answers with scripts of its own.
        // evaluate() returns once the call has run, which can be before that answer arrives.
        evaluate(d.view(), "qtsdk.initYXNoteData()");
        // The fake page never declares window.title, so its type stays "undefined" until the
        // program sets it.
        QTRY_VERIFY_WITH_TIMEOUT(evaluate(d.view(), "typeof window.title").toString() == "string", 10000);
        // Fetches all values in one script as JSON, whose escaping carries quotes and line breaks
        // back intact. The indexes below follow the order of this array.
        const QJsonArray got = QJsonDocument::fromJson(
                evaluate(d.view(), "JSON.stringify([list, text, window.title, window.token, window.noteStoreURL,"
                                   " window.obj.url, calls])").toString().toUtf8()).array();
        QCOMPARE(got.at(0).toArray(), (QJsonArray{"res'1\\", "res\n2"}));
        QCOMPARE(got.at(1).toString(), content);
        QCOMPARE(got.at(2).toString(), title);
        QCOMPARE(got.at(3).toString(), QString());
        QCOMPARE(got.at(4).toString(), QStringLiteral("https://notes.example/shard/s1/notestore"));
        QCOMPARE(got.at(5).toString(), QStringLiteral("https://www.quorvex-cn.example/done?state=1"));
        // No other script ran.
        QCOMPARE(got.at(6).toArray(), QJsonArray{"getToken"});
    }

    // Error 9 on authenticationToken means the saved sign-in is no longer accepted. Token and
    // store address are emptied in both dialog and configuration, and started() turns false while
    // the dialog stays open for another attempt.
    void expiredAuthorisationClearsTheCredentials()
    {
        config().noteServiceToken = QStringLiteral("S=1");
        config().noteStoreUrl = QStringLiteral("https://notes.example/store");
        CefYinxiangNoteDialog d(nullptr, QStringLiteral("about:blank"));
        d.show();
        ModalResponder responder;
        // Queued before the failure is reported, so the answer is ready when the message appears.
        responder.answer("OK");
        d.exportYXNoteSuccess("false", "{\"errorCode\":9,\"parameter\":\"authenticationToken\"}");
        QVERIFY(responder.waitDone());
        QCOMPARE(responder.seen(),
                 QStringList{"Error|Authorization is required. You need to sign in to your Evernote Account."});
        QCOMPARE(d.token(), QString());
        QCOMPARE(d.noteStoreUrl(), QString());
        QCOMPARE(config().noteServiceToken, QString());
        QCOMPARE(config().noteStoreUrl, QString());
        QVERIFY(!d.started());
        QCOMPARE(d.retryCount(), 1);
        QVERIFY(d.isVisible());
    }

    // The first three failures leave the dialog open, and the fourth closes it as rejected.
    void otherFailuresAndGivingUp()
    {
        CefYinxiangNoteDialog d(nullptr, QStringLiteral("about:blank"));
        d.show();
        ModalResponder responder;
        for (int i = 0; i < 4; ++i)
            responder.answer("OK");
        // Another error code, text that isn't JSON, and error 9 on a different parameter all count
        // as ordinary failures, with no request to sign in.
        for (const char* error : {"{\"errorCode\":3}", "not json", "{\"errorCode\":9,\"parameter\":\"title\"}"})
            d.exportYXNoteSuccess("false", error);
        QVERIFY(d.isVisible());
        QCOMPARE(d.retryCount(), 3);
        d.exportYXNoteSuccess("false", "{}");
        QVERIFY(responder.waitDone());
        // Four equal messages: the last failure is reported like the others before the dialog
        // gives up.
        QCOMPARE(responder.seen(), QStringList(QVector<QString>(4, QStringLiteral("Error|Failed to create.")).toList()));
        QVERIFY(!d.isVisible());
        QCOMPARE(d.result(), int(QDialog::Rejected));
    }

    void successCloses()
    {
        CefYinxiangNoteDialog d(nullptr, QStringLiteral("about:blank"));
        d.show();
        ModalResponder responder;
        d.exportYXNoteSuccess("true", QString());
        QVERIFY(!d.isVisible());
        // Without a window that publishes there is no invitation.
        QVERIFY(responder.seen().isEmpty());
    }

    // Both rows send the same body with a valid code, so only the HTTP status decides whether it
    // is taken.
    void cloudLinkReplyFeedsTheHyperlinkDialog_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("taken");
        QTest::newRow("200") << 200 << true;
        QTest::newRow("500") << 500 << false;
    }
    void cloudLinkReplyFeedsTheHyperlinkDialog()
    {
        QFETCH(int, status);
        QFETCH(bool, taken);
        FakeHttpServer server;
        server.reply("GET", "/link", status, "{\"data\":{\"code\":\"C-77\"}}");
        QNetworkAccessManager net;
        HyperLinkPage page(nullptr);
        QSignalSpy ok(&page, &HyperLinkPage::cloudFileOK);
        HyperLinkToCloud dialog(&page);
        dialog.setChosenPath(QStringLiteral("/Personal/Plan.rmfx"));
        dialog.show();
        QNetworkReply* reply = net.get(QNetworkRequest(server.url("/link")));
        // Handed over before the event loop runs again, so the reply can't finish before the
        // dialog watches it.
        dialog.watchReply(reply);
        QSignalSpy finished(reply, &QNetworkReply::finished);
        QVERIFY(finished.wait(10000));
        // A taken reply signals the page once and fills in code and path. A refused one leaves
        // page and dialog without a code.
        QCOMPARE(ok.size(), taken ? 1 : 0);
        QCOMPARE(page.cloudLinkCode, taken ? QStringLiteral("C-77") : QString());
        QCOMPARE(page.cloudFilePath, taken ? QStringLiteral("/Personal/Plan.rmfx") : QString());
        QCOMPARE(dialog.linkCode(), taken ? QStringLiteral("C-77") : QString());
        // Success closes the dialog as accepted, while a failed reply leaves it open.
        QCOMPARE(dialog.isVisible(), !taken);
        if (taken)
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }
};

QTEST_MAIN(TestCloudYxNote)
#include "test_cloud_yxnote.moc"
