/*
 * Tests the message centre by replacing its two outside partners: a fake push library serves a
 * canned notification list and logs calls, and a local HTTP server delivers a page that records
 * what it is handed. Some tests show the dialog, let the real page load and read its recorded
 * calls back through script. Others skip the page and feed commands straight to a CefViewHandler
 * built on the dialog's view. The last two go through MessageCentreCommands, with a ModalResponder
 * answering the modal windows. The setup before each test installs a fresh library, account
 * address and main window, and the cleanup resets the static state that would otherwise leak into
 * the next test.
 */
#include <QtTest>

#include <QAction>
#include <QDesktopServices>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMainWindow>
#include <cstring>

#include "AppFrame.h"
#include "AppWindow.h"
#include "CefGeneralView.h"
#include "CefMesPushView.h"
#include "CefMessagePushDlg.h"
#include "CefViewHandler.h"
#include "DataFormat.h"
#include "JXVersion.h"
#include "MessageCentreCommands.h"
#include "PushLibrary.h"
#include "SensitiveData.h"
#include "TestSupport.h"
#include "UrlSink.h"

namespace {

// Stands in for the absent push library: a stored list and the calls made.
class StoredNotifications : public PushLibrary
{
public:
    // Returned byte for byte, so a test can also store text that isn't JSON.
    QByteArray list;
    // The size offered by each query, in order. A retry with a larger buffer therefore shows up as
    // a second entry.
    QList<int> bufferSizes;
    // Log of calls as plain text, such as "read m1" or "all read". An unfiltered query leaves no
    // entry, so an empty log means nothing was filtered, marked or deleted.
    QStringList calls;

    // Returns the length of the list whether or not it was copied, which is how the caller learns
    // that its buffer was too small and how much it needs.
    int queryNotifications(const QByteArray& filter, char* buffer, int size) override
    {
        bufferSizes << size;
        if (!filter.isEmpty())
            calls << QStringLiteral("filter ") + QString::fromLatin1(filter);
        // The comparison is strict because the terminator needs a byte: a list of 2047 bytes fits
        // a buffer of 2048, one of 2048 does not. When it doesn't fit, the buffer is left
        // untouched.
        if (list.size() < size) {
            std::memcpy(buffer, list.constData(), size_t(list.size()));
            buffer[list.size()] = '\0';
        }
        return list.size();
    }
    void clearNotificationUnreadStateById(const QByteArray& id) override
    {
        calls << QStringLiteral("read ") + QString::fromLatin1(id);
    }
    void clearAllNotificationUnreadState() override { calls << QStringLiteral("all read"); }
    void deleteNotificationById(const QByteArray& id) override
    {
        calls << QStringLiteral("delete ") + QString::fromLatin1(id);
    }
};

// The page keeps what the program hands its store.
const QByteArray kCentrePage = "<!DOCTYPE html><html><body><script>window.calls = [];"
                               "window.app = {$store: {dispatch: function (name, value) {"
                               "calls.push(value === undefined ? [name] : [name, value]); }}};"
                               "</script></body></html>";

// Counts recorded events whose action and "l" value both match. The default null value equals an
// empty or absent "l", since Qt treats null and empty strings as equal. Tests compare counts
// before and after a step, so events left by earlier steps don't disturb them.
int pushEventCount(const QString& action, const QString& value = QString())
{
    int n = 0;
    for (const QJsonObject& e : DataFormat::recentEvents())
        if (e.value(QStringLiteral("k")).toString() == QLatin1String("push")
            && e.value(QStringLiteral("e")).toString() == QLatin1String("vtp_p_s_m")
            && e.value(QStringLiteral("p")).toObject().value(QStringLiteral("action")).toString() == action
            && e.value(QStringLiteral("l")).toString() == value)
            ++n;
    return n;
}

// A JSON list of exactly size bytes.
QByteArray listOfSize(int size)
{
    // Head and tail take 21 and 3 bytes, so a size of 3000 gives a title of 2976 letters. Sizes
    // below 24 are outside what this helper can build.
    const QByteArray head = R"([{"id":"m1","title":")";
    const QByteArray tail = R"("}])";
    return head + QByteArray(size - head.size() - tail.size(), 'x') + tail;
}

// Hidden dialogs are left out, so a centre that exists but has been closed doesn't count.
int openCentres()
{
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<CefMessagePushDlg*>(w) && w->isVisible())
            ++n;
    return n;
}

} // namespace

// The message centre: the push library's list handed to the page, the page's
// commands carried out, one dialog at a time.
class TestCloudMsgCentre : public QObject
{
    Q_OBJECT
private:
    FakeHttpServer m_server;
    StoredNotifications m_library;
    std::unique_ptr<QMainWindow> m_window;

    // Turns the asynchronous script call into a waiting one by running the event loop until the
    // result arrives. Signals can be delivered during that wait, so a spy must be created before
    // calling this.
    QVariant js(CefBrowserBase* view, const QString& script)
    {
        QVariant out;
        bool done = false;
        view->runJavaScript(script, [&](const QVariant& v) {
            out = v;
            done = true;
        });
        if (!QTest::qWaitFor([&] { return done; }, 10000))
            return QVariant();
        return out;
    }
    // The page's array is passed as JSON text and parsed again here. If the script yields nothing,
    // the result is an empty array, which then fails the comparison with the expected calls.
    QJsonArray pageCalls(CefBrowserBase* view)
    {
        return QJsonDocument::fromJson(js(view, QStringLiteral("JSON.stringify(calls)")).toString().toUtf8()).array();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_server.isListening());
        // The path must equal what pageAddress() builds from the address set in init():
        // "/account/" plus "ramif-caddy.html".
        m_server.reply("GET", "/account/ramif-caddy.html", 200, kCentrePage, {{"Content-Type", "text/html"}});
        QString error;
        QVERIFY2(CefBrowserBase::factory(&error), qPrintable(error));
    }
    void init()
    {
        JXVersion::s_accountURL = m_server.url("/account/").toString();
        // Assigning a new object empties the list and both logs while the member keeps its
        // address, which is what setInstance() is given.
        m_library = StoredNotifications();
        PushLibrary::setInstance(&m_library);
        m_window = makeMainWindow();
    }
    void cleanup()
    {
        // The window goes first, while the library is still installed, so anything its destruction
        // triggers still finds an instance.
        m_window.reset();
        PushLibrary::setInstance(nullptr);
        SensitiveData::clear();
        // This flag is static and outlives the window. Left set, it would make the sign-in test
        // fail at its first check.
        CefGeneralView::s_signInDialogShown = false;
    }

    // The page name is appended to the account address, and an empty account address gives an
    // empty page address rather than a bare file name.
    void pageAddressOfTheAccountSite()
    {
        JXVersion::s_accountURL = QStringLiteral("https://account.example/");
        QCOMPARE(CefMessagePushDlg::pageAddress(), QStringLiteral("https://account.example/ramif-caddy.html"));
        JXVersion::s_accountURL.clear();
        QVERIFY(CefMessagePushDlg::pageAddress().isEmpty());
    }

    // After the page loads it gets the whole list and then the count; a list
    // longer than the first buffer is asked for again with room to spare.
    void listReachesThePage_data()
    {
        QTest::addColumn<QByteArray>("list");
        QTest::addColumn<bool>("installed");
        QTest::addColumn<QList<int>>("onLoad");
        QTest::addColumn<QList<int>>("onAsk");
        QTest::addColumn<bool>("delivered");
        QTest::newRow("short") << QByteArray(R"([{"id":"m1","title":"Hi"}])") << true << QList<int>{2048}
                               << QList<int>{2048} << true;
        // The 3000 byte list doesn't fit the first 2048 bytes, so a second query follows. Its size
        // is the reported length plus 512 on load (3512) and plus 256 on later requests (3256).
        QTest::newRow("3000 bytes") << listOfSize(3000) << true << QList<int>{2048, 3512} << QList<int>{2048, 3256}
                                    << true;
        // The text fits the buffer and is fetched once, but it doesn't parse as JSON, so the page
        // must get no list. It would be runnable script if it were pasted into the call unchecked.
        QTest::newRow("no JSON") << QByteArray("alert(1)//") << true << QList<int>{2048} << QList<int>{2048} << false;
        QTest::newRow("no library") << QByteArray("[]") << false << QList<int>() << QList<int>() << false;
    }
    void listReachesThePage()
    {
        QFETCH(QByteArray, list);
        QFETCH(bool, installed);
        QFETCH(QList<int>, onLoad);
        QFETCH(QList<int>, onAsk);
        QFETCH(bool, delivered);
        m_library.list = list;
        if (!installed)
            PushLibrary::setInstance(nullptr);
        CefMessagePushDlg dialog(m_window.get());
        CefMesPushView* view = dialog.view();
        QVERIFY(view);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Message Center"));
        // The spy is created before the dialog is shown so that the end of loading can't be
        // missed.
        QSignalSpy loaded(view, &CefMesPushView::cefLoadFinished);
        dialog.show();
        QVERIFY(loaded.wait(20000));
        QCOMPARE(m_library.bufferSizes, onLoad);
        QJsonArray expected;
        const QJsonDocument parsed = QJsonDocument::fromJson(list);
        if (delivered)
            expected.append(QJsonArray{QStringLiteral("setPcAct"), parsed.array()});
        // The count is expected even when no list was delivered. It has no second element because
        // the page records just the name when the value is undefined.
        expected.append(QJsonArray{QStringLiteral("setCount")});
        QCOMPARE(pageCalls(view), expected);

        // A new message while open, and the page's own request: the list again.
        m_library.bufferSizes.clear();
        dialog.pushMsgGet(QStringLiteral("new message"));
        QCOMPARE(m_library.bufferSizes, onAsk);
        // Taken after pushMsgGet(), so the increase of one checked below belongs to the page's own
        // request alone.
        const int queried = pushEventCount(QStringLiteral("query_event"));
        m_library.bufferSizes.clear();
        QSignalSpy asked(view->client(), &CefViewHandler::cefVtDbMsgPush);
        js(view, QStringLiteral("$qt.jsCallDbMsgPush()"));
        // The signal may already have arrived while js() was running the event loop. As wait()
        // only notices new emissions, the size is checked first.
        QVERIFY(asked.size() == 1 || asked.wait(10000));
        QCOMPARE(m_library.bufferSizes, onAsk);
        QCOMPARE(pushEventCount(QStringLiteral("query_event")), queried + 1);
        // Two more lists, one for the new message and one for the page's request. No further count
        // is expected, as that comes with loading only.
        if (delivered)
            for (int i = 0; i < 2; ++i)
                expected.append(QJsonArray{QStringLiteral("setPcAct"), parsed.array()});
        QCOMPARE(pageCalls(view), expected);
        QCOMPARE(m_library.calls, QStringList());
    }

    // A new message or closing the centre puts the corner entry's icon back at rest.
    void messageIconReset()
    {
        AppFrame* frame = AppFrame::of(m_window.get());
        auto* commands = frame->commands<MessageCentreCommands>();
        QAction* entry = commands->messageAction();
        QVERIFY(entry);
        JXVersion::s_accountURL.clear();
        CefMessagePushDlg dialog(m_window.get());
        // A null icon serves as a marker: if the icon is non-null afterwards, the step in between
        // must have set it.
        entry->setIcon(QIcon());
        dialog.pushMsgGet(QString());
        QVERIFY(!entry->icon().isNull());
        dialog.show();
        // Cleared again after show(), so the icon found below can only come from hiding the
        // dialog.
        entry->setIcon(QIcon());
        dialog.hide();
        QVERIFY(!entry->icon().isNull());
    }

    // The page's commands reach the push library and record their events.
    void pageCommands_data()
    {
        QTest::addColumn<QString>("call");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QStringList>("libraryCalls");
        QTest::addColumn<QString>("event");
        QTest::addColumn<QString>("value");
        QTest::newRow("read") << "jsCallClearNotificationUnreadStateById" << QStringList{"m1"}
                              << QStringList{"read m1"} << "show" << "m1";
        // An empty id must stop before the library, so that no call with an empty id is logged.
        // The empty event name tells the test to skip the event check.
        QTest::newRow("read, no id") << "jsCallClearNotificationUnreadStateById" << QStringList{""} << QStringList()
                                     << "" << "";
        QTest::newRow("delete") << "jsCallDeleteNotificationById" << QStringList{"m2"} << QStringList{"delete m2"}
                                << "" << "";
        QTest::newRow("delete, no id") << "jsCallDeleteNotificationById" << QStringList{""} << QStringList() << ""
                                       << "";
        QTest::newRow("all read") << "jsCallClickAllRead" << QStringList() << QStringList{"all read"}
                                  << "click_all_read" << "";
        // A click is only recorded as an event with the message id as its value. It doesn't mark
        // the message as read in the library.
        QTest::newRow("click") << "jsCallClickMsgList" << QStringList{"m3"} << QStringList() << "click" << "m3";
    }
    void pageCommands()
    {
        QFETCH(QString, call);
        QFETCH(QStringList, args);
        QFETCH(QStringList, libraryCalls);
        QFETCH(QString, event);
        QFETCH(QString, value);
        CefMessagePushDlg dialog(m_window.get());
        CefViewHandler handler(15, m_window.get(), dialog.view());
        // Fails if the handler reports commands left without a connection, and names them in the
        // message.
        QVERIFY2(handler.unwired().isEmpty(), qPrintable(handler.unwired().join(' ')));
        QVERIFY(CefViewHandler::acceptsMessage(15, call));
        const int before = event.isEmpty() ? 0 : pushEventCount(event, value);
        handler.dispatch(call, args);
        QCOMPARE(m_library.calls, libraryCalls);
        if (!event.isEmpty())
            QCOMPARE(pushEventCount(event, value), before + 1);
    }

    // A sign-in report closes the centre only when it says "islogin" "true";
    // the page's close call closes it too.
    void closesOnSignInOrRequest_data()
    {
        QTest::addColumn<QString>("call");
        QTest::addColumn<QString>("arg");
        QTest::addColumn<bool>("closes");
        QTest::newRow("signed in") << "jsCallUpload" << R"({"islogin":"true","token":"t"})" << true;
        QTest::newRow("not signed in") << "jsCallUpload" << R"({"islogin":"false"})" << false;
        // The value must be the string "true"; the JSON boolean true doesn't count as signed in.
        QTest::newRow("a boolean") << "jsCallUpload" << R"({"islogin":true})" << false;
        QTest::newRow("no member") << "jsCallUpload" << R"({"user":"x"})" << false;
        // The closing brace is missing, so the text holds the right pair but doesn't parse. A
        // plain search for the words would wrongly close the dialog here.
        QTest::newRow("no JSON") << "jsCallUpload" << R"({"islogin":"true")" << false;
        QTest::newRow("close call") << "jsCallVuRedeDlg" << "" << true;
    }
    void closesOnSignInOrRequest()
    {
        QFETCH(QString, call);
        QFETCH(QString, arg);
        QFETCH(bool, closes);
        JXVersion::s_accountURL.clear();
        CefMessagePushDlg dialog(m_window.get());
        CefViewHandler handler(15, m_window.get(), dialog.view());
        dialog.show();
        QVERIFY(dialog.isVisible());
        handler.dispatch(call, arg.isEmpty() ? QStringList() : QStringList{arg});
        // Checked straight after dispatch() with no waiting, so the dialog has to close within the
        // call itself.
        QCOMPARE(dialog.isVisible(), !closes);
    }

    // The page may open web and mail addresses in the browser, nothing else.
    void clientFunctionOpensWebAndMailOnly_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("opened");
        const QString open = QStringLiteral(R"({"mode":"h5_to_app","action":"VT_APP_OPEN_BROWSER","params":{"url":"%1"}})");
        QTest::newRow("https") << open.arg("https://x") << "https://x";
        QTest::newRow("http") << open.arg("http://x.example/a?b=1") << "http://x.example/a?b=1";
        QTest::newRow("mail") << open.arg("mailto:help@x.example") << "mailto:help@x.example";
        QTest::newRow("file") << open.arg("file:///etc/passwd") << "";
        QTest::newRow("script") << open.arg("javascript:alert(1)") << "";
        QTest::newRow("other scheme") << open.arg("ftp://x.example/f") << "";
        QTest::newRow("empty") << open.arg("") << "";
        // The scheme is allowed but the host is empty, so a check of the scheme alone would not be
        // enough.
        QTest::newRow("no host") << open.arg("https:///a") << "";
        // In this row and the next the address is acceptable and just one field differs, so the
        // refusal must come from the action or the mode.
        QTest::newRow("other action")
            << R"({"mode":"h5_to_app","action":"VT_APP_CLOSE","params":{"url":"https://x"}})" << "";
        QTest::newRow("other mode")
            << R"({"mode":"app_to_h5","action":"VT_APP_OPEN_BROWSER","params":{"url":"https://x"}})" << "";
        QTest::newRow("no JSON") << R"({"mode":"h5_to_app")" << "";
    }
    void clientFunctionOpensWebAndMailOnly()
    {
        QFETCH(QString, json);
        QFETCH(QString, opened);
        UrlSink sink;
        // The refused schemes are caught as well, so an address that slips through lands in the
        // sink and fails the comparison instead of reaching the system.
        const QStringList schemes{"http", "https", "mailto", "file", "javascript", "ftp"};
        for (const QString& scheme : schemes)
            QDesktopServices::setUrlHandler(scheme, &sink, "open");
        CefMessagePushDlg dialog(m_window.get());
        CefViewHandler handler(15, m_window.get(), dialog.view());
        handler.dispatch(QStringLiteral("VTClientFunction"), {json});
        // Done before the comparison because a failing QCOMPARE returns at once, which would leave
        // the handlers pointing at a sink that no longer exists.
        for (const QString& scheme : schemes)
            QDesktopServices::unsetUrlHandler(scheme);
        QCOMPARE(sink.opened, opened.isEmpty() ? QList<QUrl>() : QList<QUrl>{QUrl(opened)});
    }

    // The page asks for a sign-in only while it is shown, once while one is pending.
    void signInRequestOnlyWhenShown()
    {
        CefMessagePushDlg dialog(m_window.get());
        CefViewHandler handler(15, m_window.get(), dialog.view());
        handler.dispatch(QStringLiteral("jsCallUserLogin"), {});
        // The flag is set as soon as a request is accepted, before the sign-in window appears, so
        // a clear flag here means the request from the hidden page was dropped.
        QVERIFY(!CefGeneralView::s_signInDialogShown);
        dialog.show();
        QTRY_VERIFY(dialog.view()->isVisible());
        ModalResponder responder;
        responder.answer([](QWidget* modal) { static_cast<QDialog*>(modal)->reject(); });
        handler.dispatch(QStringLiteral("jsCallUserLogin"), {});
        QVERIFY(CefGeneralView::s_signInDialogShown);
        // Sent while the first request is still pending. The single modal window counted at the
        // end shows that this one was ignored.
        handler.dispatch(QStringLiteral("jsCallUserLogin"), {});
        // The sign-in comes once, half a second later.
        QVERIFY(responder.waitDone(10000));
        QTRY_VERIFY_WITH_TIMEOUT(!CefGeneralView::s_signInDialogShown, 5000);
        QCOMPARE(responder.seen().size(), 1);
        QCOMPARE(responder.unanswered(), QStringList());
    }

    // One message centre at a time: a second call while it is open opens none.
    void oneCentreAtATime()
    {
        AppFrame* frame = AppFrame::of(m_window.get());
        // Both start at values the final checks reject. If the responder's function doesn't run to
        // its end, the test fails instead of passing unnoticed.
        int whileOpen = -1;
        bool freeWhileOpen = true;
        ModalResponder responder;
        auto* commands = frame->commands<MessageCentreCommands>();
        m_library.list = "[]";
        // With no centre open, news of a message must not query the library.
        commands->pushMessageArrived(QStringLiteral("closed"));
        QVERIFY(m_library.bufferSizes.isEmpty());
        responder.answer([&](QWidget* modal) {
            QVERIFY(qobject_cast<CefMessagePushDlg*>(modal));
            QCOMPARE(commands->dialog(), modal);
            // News of a message reaches the open centre.
            m_library.bufferSizes.clear();
            commands->pushMessageArrived(QStringLiteral("new"));
            QCOMPARE(m_library.bufferSizes, QList<int>{2048});
            frame->commands<MessageCentreCommands>()->showVuRedeMsg();
            whileOpen = openCentres();
            freeWhileOpen = MessageCentreCommands::isPushDialogFree();
            static_cast<QDialog*>(modal)->reject();
        });
        frame->commands<MessageCentreCommands>()->showVuRedeMsg();
        QVERIFY(responder.waitDone(10000));
        QCOMPARE(whileOpen, 1);
        QVERIFY(!freeWhileOpen);
        QVERIFY(MessageCentreCommands::isPushDialogFree());
        // Closed, it opens again.
        responder.answer([](QWidget* modal) { static_cast<QDialog*>(modal)->reject(); });
        frame->commands<MessageCentreCommands>()->showVuRedeMsg();
        QVERIFY(responder.waitDone(10000));
        // Two modal windows over the whole test, one for each opening. The call made while the
        // first was open added neither a second centre nor a message box.
        QCOMPARE(responder.seen().size(), 2);
    }

    // Without an account site the command says so instead of an empty window.
    void noAddressSaysSo()
    {
        JXVersion::s_accountURL.clear();
        ModalResponder responder;
        responder.answer(QMessageBox::Ok);
        AppFrame::of(m_window.get())->commands<MessageCentreCommands>()->showVuRedeMsg();
        QVERIFY(responder.waitDone(5000));
        // Each window seen is noted as title and text joined by a bar, so this checks both and
        // also that nothing else opened.
        QCOMPARE(responder.seen(), QStringList{"Message Center|No message centre address is configured."});
        // The refused attempt must not leave the centre marked as taken, or later calls would open
        // nothing.
        QVERIFY(MessageCentreCommands::isPushDialogFree());
    }
};

// Supplies main() with the application object the widgets need. The .moc file is included below
// because the Q_OBJECT class is defined in this source file rather than in a header.
QTEST_MAIN(TestCloudMsgCentre)
#include "test_cloud_msgcentre.moc"
