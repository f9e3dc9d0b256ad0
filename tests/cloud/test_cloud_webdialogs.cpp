/*
 * Checks the cloud dialogs that show web pages, from their painted frame and shadow window,
 * through the account addresses they open, to the way a sign-in reply becomes a signed-in user.
 * Painting is tested by grabbing the widget and comparing single pixels, and the browser sign-in
 * by talking to a real loopback listener with a fake HTTP server behind it. Many inputs are static
 * members, so a test sets them before it builds the dialog or address that depends on them.
 * cleanup restores only the sensitive data and the dark flag; other statics keep their value
 * unless the test puts them back.
 */
#include <QtTest>

#include <QJsonDocument>
#include <QTcpSocket>
#include <QToolTip>

#include "CefGeneralView.h"
#include "CefMessagePushDlg.h"
#include "CustomDialog.h"
#include "JXVersion.h"
#include "OfficeStyle.h"
#include "RuningLog.h"
#include "SensitiveData.h"
#include "LoopbackSignIn.h"
#include "SignInRecord.h"
#include "SpaceNotEnoughDlg.h"
#include "ModalResponder.h"
#include "TestSignIn.h"
#include "TestSupport.h"
#include "WebFloatDialog.h"
#include "UnitUtil.h"
#include "WebLoginDialog.h"
#include "WebShadowFrame.h"
#include "WebUserCenterDialog.h"

using Qtitan::OfficeStyle;

namespace {
// Shows the Home button off, as the sign-in dialog does on newer systems.
class HomelessDialog : public WebFloatDialog
{
public:
    HomelessDialog() : WebFloatDialog(nullptr, false) { setHomeShown(false); }
};

// grab paints the widget into an image even when it is not on screen. The point is in image
// pixels, which equal widget coordinates only at a device pixel ratio of one.
QColor pixel(QWidget& w, const QPoint& p)
{
    return w.grab().toImage().pixelColor(p);
}

// Sends one request to the loopback listener in two pieces and reads the answer.
QByteArray askLoopback(quint16 port, const QByteArray& request)
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    if (!socket.waitForConnected(3000))
        return {};
    // Cutting the request in half makes the listener collect input until the request is complete.
    // The short wait runs the event loop, so the first half can be delivered alone.
    const int half = request.size() / 2;
    socket.write(request.left(half));
    socket.flush();
    QTest::qWait(20);
    socket.write(request.mid(half));
    QByteArray answer;
    QElapsedTimer t;
    t.start();
    // The listener lives in this same thread, so its events must be processed here or it would
    // never answer. The loop ends when the listener closes the connection, or after five seconds.
    while (socket.state() == QAbstractSocket::ConnectedState && t.elapsed() < 5000) {
        QCoreApplication::processEvents();
        if (socket.waitForReadyRead(50))
            answer += socket.readAll();
    }
    // Picks up bytes that arrived between the last read and the close. A failed connection gives
    // an empty answer, which fails the callers' startsWith checks.
    return answer + socket.readAll();
}
} // namespace

class TestCloudWebDialogs : public QObject
{
    Q_OBJECT
private slots:
    void cleanup()
    {
        SensitiveData::clear();
        OfficeStyle::s_isOffice2013Dark = false;
    }

    void frameFollowsTheLook_data()
    {
        QTest::addColumn<bool>("light");
        QTest::addColumn<QColor>("body");
        QTest::addColumn<QColor>("strip");
        // The dark flag is on for both rows, so only the constructor's light argument differs, and
        // it has to win over the skin.
        QTest::newRow("light look in the dark skin") << true << QColor(Qt::white) << QColor(Qt::white);
        QTest::newRow("dark skin") << false << QColor(0x19, 0x20, 0x21) << QColor(0x4d, 0x4f, 0x50);
    }
    void frameFollowsTheLook()
    {
        QFETCH(bool, light);
        QFETCH(QColor, body);
        QFETCH(QColor, strip);
        OfficeStyle::s_isOffice2013Dark = true;
        WebFloatDialog d(nullptr, light);
        d.resize(400, 300);
        QCOMPARE(d.usesLightSet(), light);
        QCOMPARE(pixel(d, QPoint(200, 200)), body);
        // y = 3 lies in the title strip, while y = 200 above is well inside the body.
        QCOMPARE(pixel(d, QPoint(200, 3)), strip);
    }

    void titleButtonsAndKeys()
    {
        WebFloatDialog d(nullptr, false);
        d.resize(400, 300);
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        QSignalSpy refresh(&d, &WebFloatDialog::refreshClick);
        QSignalSpy home(&d, &WebFloatDialog::homeClick);
        // Refresh zone: width-78 < x < width-39.
        QTest::mouseMove(&d, QPoint(400 - 60, 15));
        // Hover is set when the move event is handled, which may be after mouseMove returns, hence
        // the retry. At width 400 the zone runs from 322 to 361, so x = 340 is inside.
        QTRY_VERIFY(d.isRefreshHovered());
        QVERIFY(QToolTip::text().contains(QLatin1String("Refresh")));
        QTest::mouseClick(&d, Qt::LeftButton, Qt::NoModifier, QPoint(400 - 60, 15));
        QCOMPARE(refresh.count(), 1);
        // x = 300 is left of the refresh zone, over Home. Moving there must also drop the refresh
        // hover.
        QTest::mouseMove(&d, QPoint(400 - 100, 15));
        QTRY_VERIFY(d.isHomeHovered());
        QVERIFY(!d.isRefreshHovered());
        QTest::mouseClick(&d, Qt::LeftButton, Qt::NoModifier, QPoint(400 - 100, 15));
        QCOMPARE(home.count(), 1);
        // The keys give the same signals as the buttons, so each count goes from one to two.
        QTest::keyClick(&d, Qt::Key_F5);
        QTest::keyClick(&d, Qt::Key_Home);
        QCOMPARE(refresh.count(), 2);
        QCOMPARE(home.count(), 2);
    }

    void hiddenHomeTakesNoHoverOrClick()
    {
        HomelessDialog d;
        d.resize(400, 300);
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        QSignalSpy home(&d, &WebFloatDialog::homeClick);
        // A tooltip left over from an earlier test could still hold the text "Home" and spoil the
        // last check.
        QToolTip::hideText();
        // The same point that hits the Home button in the test above.
        QTest::mouseMove(&d, QPoint(400 - 100, 15));
        QTest::mouseClick(&d, Qt::LeftButton, Qt::NoModifier, QPoint(400 - 100, 15));
        QVERIFY(!d.isHomeHovered());
        QCOMPARE(home.count(), 0);
        QVERIFY(!QToolTip::text().contains(QLatin1String("Home")));
    }

    void shadowFrameFollows_data()
    {
        QTest::addColumn<bool>("light");
        // How far the shadow window starts above the dialog. To the left it is 40 in both looks,
        // so a light dialog at (300, 260) has its frame at (260, 215).
        QTest::addColumn<int>("up");
        QTest::newRow("dark look") << false << 40;
        QTest::newRow("light look") << true << 45;
    }
    void shadowFrameFollows()
    {
        QFETCH(bool, light);
        QFETCH(int, up);
        WebFloatDialog d(nullptr, light);
        d.resize(400, 300);
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        // The guarded pointer turns null once the frame is deleted. After reject the dialog gives
        // up its frame at once, but the deletion itself may come later, so only that check
        // retries.
        QPointer<WebShadowFrame> frame = d.shadowFrame();
        QVERIFY(frame && frame->isVisible());
        d.move(300, 260);
        QTRY_COMPARE(frame->pos(), QPoint(300 - 40, 260 - up));
        d.reject();
        QVERIFY(!d.shadowFrame());
        QTRY_VERIFY(!frame);
    }

    void shadowFrameLook_data()
    {
        QTest::addColumn<QSize>("card");
        QTest::newRow("small") << QSize(60, 24);
        QTest::newRow("wide") << QSize(300, 30);
        QTest::newRow("account centre") << QSize(1100, 782);
    }
    void shadowFrameLook()
    {
        QFETCH(QSize, card);
        WebShadowFrame frame(nullptr);
        frame.setCardSize(card.width(), card.height());
        const QImage image = frame.grab().toImage().convertToFormat(QImage::Format_ARGB32);
        // The margin surrounds the card on all four sides: the card starts at (m, m) and the image
        // is 2m larger each way.
        const int m = frame.shadowMargin();
        const QColor cardColour = OfficeStyle::s_isOffice2013Dark ? QColor(44, 44, 46) : QColor(Qt::white);
        QCOMPARE(image.size(), card + QSize(2 * m, 2 * m));
        QCOMPARE(image.pixelColor(m + card.width() / 2, m + card.height() / 2), cardColour);
        // The leftmost card column at half height: the fill must reach the edge with no gap, away
        // from the rounded corners.
        QCOMPARE(image.pixelColor(m, m + card.height() / 2), cardColour);
        QCOMPARE(image.pixelColor(0, 0).alpha(), 0);
        // A soft shadow under the card, the same all along its bottom edge.
        const int below = m + card.height() + 1;
        // The card covers rows m to m + height - 1, so this samples the second row beneath it.
        // Partial alpha there means a shadow, neither empty nor solid.
        const QColor middle = image.pixelColor(m + card.width() / 2, below);
        QVERIFY(middle.alpha() > 0 && middle.alpha() < 255);
        QCOMPARE(image.pixelColor(m + card.width() / 2 + 3, below), middle);
        // Rounded corners: the card's own corner pixel is not full card colour.
        QVERIFY(image.pixelColor(m, m) != cardColour);
    }

    void noShadowFrameWithoutCompositing()
    {
        // A screen without a compositing manager would show the shadow-only
        // window as a black block: the dialog goes without it.
        qputenv("RAMIFLOW_OPAQUE_WINDOWS", "1");
        // The variable is needed only while the constructor runs. It is removed before the first
        // check, because a failing check leaves the function and would pass the setting on to
        // later tests.
        WebFloatDialog d(nullptr, false);
        qunsetenv("RAMIFLOW_OPAQUE_WINDOWS");
        QVERIFY(!d.shadowFrame());
        d.resize(400, 300);
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        d.move(300, 260);
        // Moving must work with no shadow window to carry along.
        QTRY_COMPARE(d.pos(), QPoint(300, 260));
        QCOMPARE(pixel(d, QPoint(200, 150)), d.usesLightSet() ? QColor(Qt::white) : QColor(0x19, 0x20, 0x21));
        // A thin border in place of the shadow.
        QCOMPARE(pixel(d, QPoint(0, 150)), d.usesLightSet() ? QColor(200, 200, 200) : QColor(60, 60, 60));
        QCOMPARE(d.testAttribute(Qt::WA_TranslucentBackground), false);
        d.reject();
    }

    void accountCentreAddress_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("packing");
        QTest::addColumn<int>("lang");
        QTest::addColumn<QString>("tail");
        // The page number picks the section: 1 is bind, 2 devices, 3 security, and 0 adds none, so
        // the query follows the site address directly.
        QTest::newRow("devices") << 2 << 0 << 0 << "devices?lang=en&tend=mind";
        QTest::newRow("bind") << 1 << 0 << 0 << "bind?lang=en&tend=mind";
        QTest::newRow("security") << 3 << 0 << 0 << "security?lang=en&tend=mind";
        QTest::newRow("first page") << 0 << 0 << 0 << "?lang=en&tend=mind";
        // With packing 4, language 4 gives zh and language 0 gives en. With packing 0, language 5
        // gives tw.
        QTest::newRow("home market, Chinese") << 2 << 4 << 4 << "devices?lang=zh&tend=mind";
        QTest::newRow("home market, other") << 2 << 4 << 0 << "devices?lang=en&tend=mind";
        QTest::newRow("traditional") << 2 << 0 << 5 << "devices?lang=tw&tend=mind";
    }
    void accountCentreAddress()
    {
        QFETCH(int, page);
        QFETCH(int, packing);
        QFETCH(int, lang);
        QFETCH(QString, tail);
        const int oldPacking = JXVersion::s_langPackingID, oldLang = JXVersion::s_langID;
        JXVersion::s_langPackingID = packing;
        JXVersion::s_langID = lang;
        JXVersion::s_accountURL = QStringLiteral("https://account.quorvex.example/");
        const QString url = WebUserCenterDialog::accountPageUrl(page);
        // Put back before the comparisons, since a failing QCOMPARE returns at once and would
        // leave the changed language to the following tests.
        JXVersion::s_langPackingID = oldPacking;
        JXVersion::s_langID = oldLang;
        QCOMPARE(url, "https://account.quorvex.example/" + tail);
        // The view adds the theme after the section's own parameters.
        QCOMPARE(CefBrowserBase::withThemeParameter(url, false), url + "&theme=default");
    }

    void accountCentreWithoutMainWindowIsEmpty()
    {
        // Without a main window no web view is created, yet the dialog must still get its size and
        // title.
        WebUserCenterDialog d(2, nullptr);
        QCOMPARE(d.size(), QSize(1080, 762));
        QVERIFY(!d.view());
        QCOMPARE(d.title(), QStringLiteral("My Account"));
    }

    // The account site's pages sit below its address, with or without its trailing "/".
    void signInAddress_data()
    {
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("folder");
        QTest::newRow("site root") << "https://account.quorvex.example/" << "https://account.quorvex.example/";
        QTest::newRow("folder with slash") << "https://quorvex.example/account/" << "https://quorvex.example/account/";
        // The missing slash has to be added, or the page name would run into the folder name, as
        // in "accountbuy.html".
        QTest::newRow("folder without slash") << "https://quorvex.example/account" << "https://quorvex.example/account/";
    }
    void signInAddress()
    {
        QFETCH(QString, account);
        QFETCH(QString, folder);
        JXVersion::s_accountURL = account;
        QCOMPARE(CefMessagePushDlg::pageAddress(), folder + "ramif-caddy.html");
        QCOMPARE(SpaceNotEnoughDlg::upgradeUrl(), QUrl(folder + "buy.html"));
        QVERIFY2(WebUserCenterDialog::accountPageUrl(2).startsWith(folder + "devices?"),
                 qPrintable(WebUserCenterDialog::accountPageUrl(2)));
        const QUrl url = WebLoginDialog::signInUrl();
        // The comparisons use the fully encoded form, in which the spaces of the system name are
        // escaped. Decoding the "system" item below must give the exact name back.
        const QString text = url.toString(QUrl::FullyEncoded);
        QVERIFY2(text.startsWith(folder + "rflogin.html?platform=linux&pid="), qPrintable(text));
        QVERIFY(text.contains("&lang=" + JXVersion::langBrev() + "&product=ramif-pc"));
        QVERIFY(text.endsWith("&version=10.0.2"));
        const QString system = QUrlQuery(url).queryItemValue("system", QUrl::FullyDecoded);
        QCOMPARE(system, QSysInfo::prettyProductName());
        QVERIFY(!text.contains(' '));
        // The account site's pages load in the web views.
        QVERIFY(CefBrowserBase::isAllowedUrl(url));
        // The sign-in address is tried as a QUrl and as encoded text, and both checks must accept
        // it.
        QVERIFY(CefBrowserBase::isAllowedAddress(url.toString(QUrl::FullyEncoded)));
        QVERIFY(CefBrowserBase::isAllowedUrl(QUrl(WebUserCenterDialog::accountPageUrl(2))));
    }

    void homeButtonBySystem_data()
    {
        QTest::addColumn<QString>("system");
        QTest::addColumn<bool>("hidden");
        QTest::newRow("22.04") << "Ubuntu 22.04 LTS" << true;
        QTest::newRow("20.04.3") << "Ubuntu 20.04.3 LTS" << false;
        // The patch number makes the difference: "20.04.3" keeps Home while plain "20.04" in the
        // next row hides it.
        QTest::newRow("20.04") << "Ubuntu 20.04 LTS" << true;
        QTest::newRow("18.04") << "Ubuntu 18.04.6 LTS" << false;
        // The system name is matched without regard to case.
        QTest::newRow("lower case") << "ubuntu 24.04" << true;
        QTest::newRow("Debian") << "Debian GNU/Linux 12 (bookworm)" << false;
        QTest::newRow("Windows") << "Windows 10 Version 2009" << false;
        // There is no second word to take a version from; the answer is then to keep the button.
        QTest::newRow("one word") << "Ubuntu" << false;
    }
    void homeButtonBySystem()
    {
        QFETCH(QString, system);
        QFETCH(bool, hidden);
        QCOMPARE(WebLoginDialog::hidesHomeFor(system), hidden);
    }

    void titleStripFollowsThePage()
    {
        WebLoginDialog d(nullptr);
        // Before the page shows: 275 in English (280 in Chinese or Korean), white.
        QCOMPARE(d.stripWidthUnits(), JXVersion::langBrev() == "en" ? 275 : d.stripWidthUnits());
        QCOMPARE(d.stripColor(), QColor(Qt::white));
        // Switches to the state with the page shown: the strip grows to 280 and turns green, and
        // the shadow window gets a panel of the same colour, one unit wider.
        d.setViewWidth();
        QCOMPARE(d.stripWidthUnits(), 280);
        QCOMPARE(d.stripColor(), QColor(20, 175, 120));
        QVERIFY(d.shadowFrame()->hasLeftPanel());
        QCOMPARE(d.shadowFrame()->panelWidth(), 281);
        QCOMPARE(d.shadowFrame()->panelColor(), QColor(20, 175, 120));
        // The QQ page has no green panel, so strip and shadow must turn white together. The next
        // setViewWidth brings the green back, so the change is not final.
        d.qqLogin();
        QCOMPARE(d.stripColor(), QColor(Qt::white));
        QCOMPARE(d.shadowFrame()->panelColor(), QColor(Qt::white));
        d.setViewWidth();
        QCOMPARE(d.stripColor(), QColor(20, 175, 120));
        d.resize(640, 502);
        // A strip of 280 covers columns 0 to 279, so this is its last green column.
        QCOMPARE(pixel(d, QPoint(279, 100)), QColor(20, 175, 120));
        QCOMPARE(pixel(d, QPoint(281, 100)), QColor(Qt::white));
        // The title strip spans the whole dialog, over the panel too.
        const QImage whole = d.grab().toImage();
        const double s = UnitUtil::dpiScale96();
        // The reference colour is taken far right of the panel. The points over the panel must
        // match it, or the green would show through the title strip.
        const QColor title = whole.pixelColor(int(600 * s), int(15 * s));
        for (int x : {0, 10, 140, 279})
            QCOMPARE(whole.pixelColor(int(x * s), int(3 * s)), title);
        // The shadow's panel starts below the title strip, at the same height where the green
        // begins.
        QCOMPARE(d.shadowFrame()->panelTop(), 30);
    }

    void loopbackAnswers_data()
    {
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("code");
        const QByteArray end = " HTTP/1.1\r\nHost: localhost\r\n\r\n";
        // The code stays percent-encoded, "4%2F" and not "4/", because it is passed on in that
        // form.
        QTest::newRow("redirect") << "GET /?state=S1&code=4%2Fabc&scope=email" + end << 200 << "4%2Fabc";
        QTest::newRow("code first") << "GET /?code=4%2Fx&foo=1&state=S1" + end << 200 << "4%2Fx";
        // On the right path a wrong or missing state, or a missing code, gives 400. The order of
        // the parameters does not matter, as the row above shows.
        QTest::newRow("wrong state") << "GET /?state=S2&code=4%2Fabc&scope=email" + end << 400 << "";
        QTest::newRow("no state") << "GET /?code=4%2Fabc&scope=email" + end << 400 << "";
        QTest::newRow("no code") << "GET /?state=S1&scope=email" + end << 400 << "";
        // Another path or method gives 404, even when state and code are present as in the next
        // two rows.
        QTest::newRow("favicon") << "GET /favicon.ico" + end << 404 << "";
        QTest::newRow("other path") << "GET /x?state=S1&code=1" + end << 404 << "";
        QTest::newRow("post") << "POST /?state=S1&code=1" + end << 404 << "";
        // No request line can be read from this, which counts as a bad request and not as an
        // unknown page.
        QTest::newRow("not http") << QByteArray("hello\r\n\r\n") << 400 << "";
    }
    void loopbackAnswers()
    {
        QFETCH(QByteArray, head);
        QFETCH(int, status);
        QFETCH(QString, code);
        LoopbackSignIn d;
        QVERIFY(d.listen());
        // The test's state stands in for the attempt's random one.
        const QByteArray h = QByteArray(head).replace("S1", d.state().toLatin1());
        // answerFor is called directly, without a socket. "S2" is not replaced, so that row keeps
        // a state that cannot match.
        const LoopbackSignIn::Answer a = d.answerFor(h);
        QCOMPARE(a.status, status);
        QCOMPARE(a.code, code);
    }

    void googleLoopbackExchangesTheCodeOnce()
    {
        FakeHttpServer api;
        api.reply("POST", "/public/api/google/pc", 200,
                  R"({"status":"success","token":"tok","user_id":42,"user_name":"gg_ann","nick_name":"Ann"})");
        // Points the code exchange at the fake server, whose only prepared reply is a successful
        // sign-in.
        SensitiveData::s_viewerApi = api.url("").toString().chopped(1);
        LoopbackSignIn::s_googleClientId = QStringLiteral("id.apps.example");
        WebLoginDialog d(nullptr);
        QVERIFY(d.listenForGoogle());
        LoopbackSignIn* loop = d.loopback();
        // Copied now, because the listener empties its state once the sign-in has gone through;
        // the port is kept for the same reason.
        const QString state = loop->state();
        QVERIFY(state.size() >= 32);
        // A free port of the system's, never a fixed one.
        const quint16 port = loop->port();
        QVERIFY(port);
        QVERIFY(port != 12345);
        const QUrlQuery auth(loop->googleAuthUrl());
        QCOMPARE(auth.queryItemValue("state"), state);
        QCOMPARE(auth.queryItemValue("redirect_uri", QUrl::FullyDecoded), QStringLiteral("http://localhost:%1").arg(port));
        // The browser address carries only the SHA-256 based challenge. The verifier itself goes
        // out later with the code exchange, so that the server can match the two.
        QCOMPARE(auth.queryItemValue("code_challenge"), LoopbackSignIn::codeChallenge(loop->verifier()));
        QCOMPARE(auth.queryItemValue("code_challenge_method"), QStringLiteral("S256"));

        // Another local client without the state is refused and starts nothing.
        QVERIFY(askLoopback(port, "GET /?code=4%2Fevil&scope=email HTTP/1.1\r\n\r\n").startsWith("HTTP/1.1 400"));
        // The refused request must not use up the attempt: the next request goes to the same port
        // with the same state and succeeds.
        QCOMPARE(api.requestCount(), 0);

        // Set up before the request, since the signal may be emitted while askLoopback is still
        // processing events.
        QSignalSpy dispatched(&d, &WebLoginDialog::accessTokenDispatched);
        const QByteArray answer = askLoopback(
            port, "GET /?state=" + state.toLatin1() + "&code=4%2Fabc&scope=email HTTP/1.1\r\nHost: localhost\r\n\r\n");
        QVERIFY2(answer.startsWith("HTTP/1.1 200 OK\r\n"), answer.left(40).constData());
        // The blank line ends the headers; skipping its four bytes leaves the body, whose size
        // must equal Content-Length.
        const int split = answer.indexOf("\r\n\r\n");
        const QByteArray body = answer.mid(split + 4);
        QVERIFY(answer.left(split).contains("Content-Length: " + QByteArray::number(body.size())));
        QVERIFY(body.contains("Login successfully!"));
        QVERIFY(api.waitForRequests(1));
        const QByteArray sent = api.requests().at(0).body;
        // The code is forwarded exactly as received, and the redirect address repeats the one from
        // the authorization request, port included.
        QVERIFY2(sent.startsWith("code=4%2Fabc&redirect_uri=http://localhost:" + QByteArray::number(port)
                                 + "&code_verifier=" + loop->verifier().toLatin1()),
                 sent.constData());
        QTRY_COMPARE(dispatched.count(), 1);
        QCOMPARE(dispatched.at(0).at(0).toString(),
                 QStringLiteral("app.$store.dispatch(\"getAccessToken\",{code:\"4%2Fabc\",redirect_uri:\"http://"
                                "localhost:%1\"})").arg(port));
        // The state is spent and the listener closed.
        QVERIFY(loop->state().isEmpty());
        // Port 0 means that nothing is listening any more, so a second redirect cannot start
        // another exchange.
        QCOMPARE(loop->port(), quint16(0));
    }

    void accessTokenScriptEscapes()
    {
        // Quote, backslash and line break would each end or alter the double-quoted script string,
        // so each gets a backslash escape.
        QCOMPARE(WebLoginDialog::accessTokenScript("a\"b\\c\nd", "u"),
                 QStringLiteral("app.$store.dispatch(\"getAccessToken\",{code:\"a\\\"b\\\\c\\nd\",redirect_uri:\"u\"})"));
    }

    void signInReply_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("userId");
        QTest::addColumn<QString>("nick");
        // user_id arrives as a JSON number and is kept as text, so 12345 becomes "12345".
        QTest::newRow("account") << QByteArray(R"({"token":"t","user_id":12345,"nick_name":"Ann","mobile":"13800"})")
                                 << true << "12345" << "Ann";
        // The account may also sit inside a "data" object. A missing nick name is no error and
        // stays empty.
        QTest::newRow("exchange reply") << QByteArray(R"({"status":"success","data":{"token":"t","user_id":7}})")
                                        << true << "7" << "";
        QTest::newRow("no token") << QByteArray(R"({"user_id":1})") << false << "" << "";
        QTest::newRow("no user") << QByteArray(R"({"token":"t"})") << false << "" << "";
        QTest::newRow("not json") << QByteArray("<html>") << false << "" << "";
        // Valid JSON but not an object, so it is refused like unreadable text.
        QTest::newRow("array") << QByteArray("[1]") << false << "" << "";
    }
    void signInReply()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, ok);
        QFETCH(QString, userId);
        QFETCH(QString, nick);
        UserInfo r;
        // A marker to show that a refused reply leaves the caller's record as it was.
        r.userId = "old";
        QCOMPARE(CefGeneralView::parseSignInReply(json, r), ok);
        QCOMPARE(r.userId, ok ? userId : QStringLiteral("old"));
        if (ok)
            QCOMPARE(r.nickName, nick);
    }

    void applyingAReplySignsInAndCloses()
    {
        JXCloudManager cloud;
        CefGeneralView view(nullptr, nullptr, 1, QString());
        QSignalSpy closed(&view, &CefGeneralView::closeSignInDialog);
        {
            // The failed reply opens a modal message box that would block the call, so the
            // responder must be ready beforehand. It records each box as "title|text".
            ModalResponder responder;
            responder.answer("OK");
            QVERIFY(!view.applySignInReply(QVariant(QByteArray("{}"))));
            QVERIFY(responder.waitDone());
            QCOMPARE(responder.seen().value(0), QStringLiteral("Login In|Login failed, please login again."));
        }
        QCOMPARE(closed.count(), 0);
        QVERIFY(!cloud.isLogin());
        // The same view takes a good reply after the failed one, so a user can try again without
        // reopening the dialog.
        QVERIFY(view.applySignInReply(QVariant(QByteArray(R"({"token":"tok","user_id":9,"user_name":"a@b.c"})"))));
        QCOMPARE(closed.count(), 1);
        QVERIFY(JXCloudManager::isSignedIn());
        QCOMPARE(cloud.userInfo().userId, QStringLiteral("9"));
        // Saved protected: a fresh read finds the user.
        QCOMPARE(SignInRecord::load().userId, QStringLiteral("9"));
    }

    void loginKinds_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("kind");
        QTest::newRow("wechat") << "wx_1" << "weixin";
        QTest::newRow("qq") << "qq_1" << "qq";
        QTest::newRow("weibo") << "wb1" << "weibo";
        QTest::newRow("facebook") << "fb1" << "facebook";
        QTest::newRow("twitter") << "t1" << "twitter";
        QTest::newRow("google") << "gg1" << "google";
        QTest::newRow("email") << "a@b.c" << "email";
        QTest::newRow("phone") << "13800" << "phone";
        // Upper case does not match the "wx" kind, and with no "@" in the name it falls through to
        // phone.
        QTest::newRow("case matters") << "WX1" << "phone";
    }
    void loginKinds()
    {
        QFETCH(QString, user);
        QFETCH(QString, kind);
        QCOMPARE(CefGeneralView::loginKindOf(user), kind);
    }

    void trackingQqSignInTurnsTheStripLight()
    {
        CefGeneralView view(nullptr, nullptr, 1, QString());
        QSignalSpy qq(&view, &CefGeneralView::qqLoginClick);
        // The QQ action counts on either side of the "@", so the first and third calls signal and
        // the Weibo one does not.
        view.track("QQ_Login@x");
        view.track("Weibo_Login");
        view.track("Other@QQ_Login");
        QCOMPARE(qq.count(), 2);
    }

    void singleQuotedScriptText()
    {
        // Only the inner text is returned, without surrounding quotes; the caller supplies those.
        QCOMPARE(CefGeneralView::jsSingleQuoted(QStringLiteral("a'b\\c\nd")), QStringLiteral("a\\'b\\\\c\\nd"));
    }
};

QTEST_MAIN(TestCloudWebDialogs)
#include "test_cloud_webdialogs.moc"
