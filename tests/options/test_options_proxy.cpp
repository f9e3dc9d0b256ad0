/*
 * Tests the proxy section of the options page by comparing three places: the settings held in
 * JXConfig, the widgets on the page, and the proxy Qt uses for the whole application. Six tests
 * open the section in a real main window and act on it as a user would; the two about program
 * start call the page's static functions and need no window. Types are plain list indexes: 0 no
 * proxy, 1 the system's, 2 HTTP, 3 SOCKS5. The settings object, the application proxy and the home
 * page address outlive a single test, so FreshConfig comes first in each test and cleanup() resets
 * the other two.
 */
#include <QLabel>
#include <QNetworkProxy>
#include <QPushButton>
#include <QScopeGuard>
#include <QTcpServer>
#include <QtTest>

#include "CustomComboBox.h"
#include "CustomLineEdit.h"
#include "FakeHttpServer.h"
#include "JXVersion.h"
#include "ModalResponder.h"
#include "OptNetProxyPage.h"
#include "options_fixture.h"

class TestOptionsProxy : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();
    void portShownForTheType_data();
    void portShownForTheType();
    void noAndSystemProxyEmptyTheBoxes();
    void builtWithAStoredTypeChangesNothingInForce();
    void failedTestKeepsTheTypedValues();
    void successfulTestPutsTheProxyInForce();
    void passwordStaysOutOfTheSettingsFile();
    void storedProxyAppliedAtStart_data();
    void storedProxyAppliedAtStart();
    void singleSystemProxyAppliedWithoutACheck();
};

namespace {

OptNetProxyPage* proxySection(AppFrame& w)
{
    return openOptions(w)->proxySection();
}

// QComboBox emits activated() only when the user picks an entry, not on setCurrentIndex(), so the
// helper emits it by hand after moving the index. Without the emit, a handler that listens for the
// user's choice would not run.
void choose(OptNetProxyPage* page, int index)
{
    page->typeList()->setCurrentIndex(index);
    emit page->typeList()->activated(index);
}

// A loopback port nothing listens on.
quint16 deadPort()
{
    // With no port given, listen() lets the system pick a free one. After close() a connection to
    // it is refused, which gives the tests a proxy that fails quickly and without a real network.
    QTcpServer server;
    server.listen(QHostAddress::LocalHost);
    // Must be read before close(): serverPort() is 0 once the server has stopped listening.
    const quint16 port = server.serverPort();
    server.close();
    return port;
}

// Title and text of the message box joined by a bar, the form in which ModalResponder::seen()
// reports a dialog.
const QString kFailure = QStringLiteral(
    "Test Proxy Server|Unable to connect to a given proxy server, Please check the proxy settings.");

} // namespace

// QtTest calls this after each test function and each data row, also after a failed one. Both
// values are static state, so a proxy left in force here would carry over into the requests of the
// next test.
void TestOptionsProxy::cleanup()
{
    QNetworkProxy::setApplicationProxy(QNetworkProxy());
    JXVersion::s_homePage.clear();
}

// A stored port of 0 counts as none, and the page then shows the usual port of the type: 80 for
// HTTP, 1080 for SOCKS5. A stored 8080 wins over both defaults.
void TestOptionsProxy::portShownForTheType_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("shown");
    QTest::newRow("http, none stored") << 0 << 2 << "80";
    QTest::newRow("socks, none stored") << 0 << 3 << "1080";
    QTest::newRow("http, stored") << 8080 << 2 << "8080";
    QTest::newRow("socks, stored") << 8080 << 3 << "8080";
}

void TestOptionsProxy::portShownForTheType()
{
    QFETCH(int, stored);
    QFETCH(int, type);
    QFETCH(QString, shown);
    FreshConfig config;
    JXConfig& c = JXConfig::instance();
    c.proxyPort = stored;
    c.proxyHost = QStringLiteral("proxy.example");
    c.proxyUser = QStringLiteral("ann");
    // The window has to outlive the frame reference and the page pointer taken from it, so it is
    // held here until the test ends.
    const std::unique_ptr<QMainWindow> window = makeMainWindow();
    AppFrame& w = *AppFrame::of(window.get());
    OptNetProxyPage* page = proxySection(w);
    // The stored type is still 0, so the boxes start out disabled; the choice below is what
    // enables them.
    QVERIFY(!page->addressBox()->isEnabled());
    choose(page, type);
    QCOMPARE(page->portBox()->text(), shown);
    QCOMPARE(page->addressBox()->text(), c.proxyHost);
    QCOMPARE(page->userBox()->text(), QStringLiteral("ann"));
    QVERIFY(page->addressBox()->isEnabled() && page->passwordBox()->isEnabled());
    QVERIFY(page->testButton()->isEnabled());
    QCOMPARE(page->passwordBox()->echoMode(), QLineEdit::Password);
    // workingProxy() already reflects the chosen type here, although the stored type checked below
    // is still 0.
    QCOMPARE(page->workingProxy().type(), type == 2 ? QNetworkProxy::HttpProxy : QNetworkProxy::Socks5Proxy);
    // Choosing a type stores nothing.
    QCOMPARE(c.proxyType, 0);
}

void TestOptionsProxy::noAndSystemProxyEmptyTheBoxes()
{
    FreshConfig config;
    JXConfig& c = JXConfig::instance();
    c.proxyType = 2;
    c.proxyHost = QStringLiteral("proxy.example");
    c.proxyPort = 3128;
    const std::unique_ptr<QMainWindow> window = makeMainWindow();
    AppFrame& w = *AppFrame::of(window.get());
    OptNetProxyPage* page = proxySection(w);
    QCOMPARE(page->addressBox()->text(), c.proxyHost);
    // System proxy: the boxes are emptied and the port box is disabled, but the test button stays
    // usable because this type still has to pass a test.
    choose(page, 1);
    QVERIFY(page->addressBox()->text().isEmpty() && page->portBox()->text().isEmpty());
    QVERIFY(!page->portBox()->isEnabled());
    QVERIFY(page->testButton()->isEnabled());
    // Choosing the system proxy leaves the stored HTTP type alone. "No Proxy" below needs no test,
    // so it is stored as 0 at once.
    QCOMPARE(c.proxyType, 2);
    choose(page, 0);
    QCOMPARE(c.proxyType, 0);
    QVERIFY(!page->testButton()->isEnabled());
    QVERIFY(!page->addressBox()->isEnabled());
    QVERIFY(page->addressBox()->text().isEmpty());
    QCOMPARE(page->workingProxy().type(), QNetworkProxy::NoProxy);
    // The fields themselves are kept for a later choice.
    QCOMPARE(c.proxyHost, QStringLiteral("proxy.example"));
}

void TestOptionsProxy::builtWithAStoredTypeChangesNothingInForce()
{
    FreshConfig config;
    JXConfig& c = JXConfig::instance();
    c.proxyType = 3;
    c.proxyHost = QStringLiteral("socks.example");
    // Taken before the window exists, so the comparison at the end covers the building of the
    // window as well as the opening of the section.
    const QNetworkProxy before = QNetworkProxy::applicationProxy();
    const std::unique_ptr<QMainWindow> window = makeMainWindow();
    AppFrame& w = *AppFrame::of(window.get());
    OptNetProxyPage* page = proxySection(w);
    QCOMPARE(page->typeList()->currentIndex(), 3);
    // No port was stored, so the SOCKS5 default appears although nobody chose the type by hand.
    QCOMPARE(page->portBox()->text(), QStringLiteral("1080"));
    QCOMPARE(page->addressBox()->text(), QStringLiteral("socks.example"));
    QCOMPARE(QNetworkProxy::applicationProxy(), before);
}

void TestOptionsProxy::failedTestKeepsTheTypedValues()
{
    FreshConfig config;
    JXVersion::s_homePage = QStringLiteral("http://home.test/");
    JXConfig& c = JXConfig::instance();
    c.proxyType = 2;
    const std::unique_ptr<QMainWindow> window = makeMainWindow();
    AppFrame& w = *AppFrame::of(window.get());
    OptNetProxyPage* page = proxySection(w);
    const quint16 port = deadPort();
    page->addressBox()->setText(QStringLiteral("127.0.0.1"));
    page->portBox()->setText(QString::number(port));
    page->userBox()->setText(QStringLiteral("ann"));
    page->passwordBox()->setText(QStringLiteral("s3cret"));
    const QNetworkProxy before = QNetworkProxy::applicationProxy();
    ModalResponder responder;
    // The answer has to be queued before the click: the message box is modal and would otherwise
    // hold up click() with nobody to close it.
    responder.answer(QMessageBox::Ok);
    page->testButton()->click();
    QVERIFY(responder.waitDone());
    QCOMPARE(responder.seen(), QStringList{kFailure});
    // A failed test sets the stored type back to 0, while the list still shows HTTP and the typed
    // host, port and user are stored. The user can correct the values without entering them again.
    QCOMPARE(c.proxyType, 0);
    QCOMPARE(page->typeList()->currentIndex(), 2);
    QCOMPARE(c.proxyHost, QStringLiteral("127.0.0.1"));
    QCOMPARE(c.proxyPort, int(port));
    QCOMPARE(c.proxyUser, QStringLiteral("ann"));
    QVERIFY(page->successLabel()->isHidden());
    // The page says at once that the proxy is not in use.
    QVERIFY(!page->untestedLabel()->isHidden());
    QCOMPARE(QNetworkProxy::applicationProxy(), before);

    // Typing takes digits only, five at most; a port out of the range is not tested.
    page->portBox()->setText(QStringLiteral("80"));
    // Starting from "80", the "x" is refused, "312" is appended and the final "8" no longer fits
    // into five characters, which leaves "80312".
    QTest::keyClicks(page->portBox(), QStringLiteral("x3128"));
    QCOMPARE(page->portBox()->text(), QStringLiteral("80312"));
    // setText() does not apply the validator that limits typing, so even "abc" gets into the box
    // and testNetworkProxy() has to check the value itself. "0" lies just below the range and
    // "80312" is above 65535.
    for (const char* bad : {"abc", "0", "80312"}) {
        page->portBox()->setText(QString::fromLatin1(bad));
        responder.answer(QMessageBox::Ok);
        page->testNetworkProxy();
        QVERIFY(responder.waitDone());
        QCOMPARE(responder.seen().last(), QStringLiteral("Test Proxy Server|The port is a number from 1 to 65535."));
        // A refused port is not stored either: the settings keep the one from the failed test
        // above.
        QCOMPARE(c.proxyPort, int(port));
    }
}

void TestOptionsProxy::successfulTestPutsTheProxyInForce()
{
    FreshConfig config;
    // The stub answers only a proxied request for the home page.
    FakeHttpServer stub;
    QVERIFY(stub.isListening());
    // A client sends an HTTP proxy the full address in the request line, whereas a direct request
    // carries only the path. Matching on the full address therefore shows that the request went
    // through the proxy.
    stub.reply("GET", "http://home.test/", 200, "home");
    stub.setFallback({0, {}, {}, 0});
    JXVersion::s_homePage = QStringLiteral("http://home.test/");
    const std::unique_ptr<QMainWindow> window = makeMainWindow();
    AppFrame& w = *AppFrame::of(window.get());
    OptNetProxyPage* page = proxySection(w);
    QVERIFY(page->untestedLabel()->isHidden());
    choose(page, 2);
    QVERIFY(!page->untestedLabel()->isHidden());
    page->addressBox()->setText(QStringLiteral("127.0.0.1"));
    page->portBox()->setText(QString::number(stub.port()));
    ModalResponder responder;
    // No answer is queued, because success must not open a dialog. The checks follow without any
    // waiting, so the whole test request has to be finished when click() returns.
    page->testButton()->click();
    QVERIFY(page->untestedLabel()->isHidden());
    QVERIFY(responder.seen().isEmpty());
    QCOMPARE(stub.requestCount(), 1);
    QCOMPARE(stub.requests().at(0).header("x-requested-with"), QByteArray("XMLHttpRequest"));
    QVERIFY(!page->successLabel()->isHidden());
    QCOMPARE(page->successLabel()->text(), QStringLiteral("Test success"));
    QCOMPARE(JXConfig::instance().proxyType, 2);
    const QNetworkProxy inForce = QNetworkProxy::applicationProxy();
    QCOMPARE(inForce.type(), QNetworkProxy::HttpProxy);
    QCOMPARE(inForce.hostName(), QStringLiteral("127.0.0.1"));
    QCOMPARE(inForce.port(), stub.port());
    // Another type hides the success mark again and is not in use yet; an
    // edited address is not either; "No Proxy" is at once.
    choose(page, 3);
    QVERIFY(page->successLabel()->isHidden());
    QVERIFY(!page->untestedLabel()->isHidden());
    // Back at the type and address that are in force, so the untested mark goes away without a new
    // test. One more character in the address box is enough to bring it back.
    choose(page, 2);
    QVERIFY(page->untestedLabel()->isHidden());
    QTest::keyClicks(page->addressBox(), QStringLiteral("1"));
    QVERIFY(!page->untestedLabel()->isHidden());
    choose(page, 0);
    QVERIFY(page->untestedLabel()->isHidden());
}

void TestOptionsProxy::passwordStaysOutOfTheSettingsFile()
{
    FreshConfig config;
    JXVersion::s_homePage = QStringLiteral("http://home.test/");
    const std::unique_ptr<QMainWindow> window = makeMainWindow();
    AppFrame& w = *AppFrame::of(window.get());
    OptNetProxyPage* page = proxySection(w);
    choose(page, 2);
    page->addressBox()->setText(QStringLiteral("127.0.0.1"));
    // The proxy test is meant to fail: that already puts the typed values into the settings, so no
    // working proxy is needed to have a password to save.
    page->portBox()->setText(QString::number(deadPort()));
    page->userBox()->setText(QStringLiteral("ann"));
    page->passwordBox()->setText(QStringLiteral("pr0xy-Pa55"));
    ModalResponder responder;
    responder.answer(QMessageBox::Ok);
    page->testNetworkProxy();
    QVERIFY(responder.waitDone());
    QVERIFY(JXConfig::instance().save());
    const QByteArray settings = config.dir.readFile(QStringLiteral("settings.xml"));
    // Finding the user name shows that the proxy fields did reach the file; without it, the
    // missing password below would prove nothing. The Base64 form is searched too, since it can be
    // read as easily as plain text.
    QVERIFY(settings.contains("ann"));
    QVERIFY(!settings.contains("pr0xy-Pa55"));
    QVERIFY(!settings.contains(QByteArray("pr0xy-Pa55").toBase64()));
    // A second object, separate from the singleton, so the password must come back through load()
    // and not from the memory of the first.
    JXConfig reread;
    QVERIFY(reread.load());
    QCOMPARE(reread.proxyPassword, QStringLiteral("pr0xy-Pa55"));
    QCOMPARE(reread.proxyUser, QStringLiteral("ann"));
}

// The system type, 1, has a test of its own below because it depends on the environment. The enum
// travels as int, which QtTest can store in a column without a registration.
void TestOptionsProxy::storedProxyAppliedAtStart_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("expected");
    QTest::newRow("none") << 0 << int(QNetworkProxy::NoProxy);
    QTest::newRow("http") << 2 << int(QNetworkProxy::HttpProxy);
    QTest::newRow("socks") << 3 << int(QNetworkProxy::Socks5Proxy);
}

void TestOptionsProxy::storedProxyAppliedAtStart()
{
    QFETCH(int, type);
    QFETCH(int, expected);
    FreshConfig config;
    JXConfig& c = JXConfig::instance();
    c.proxyType = type;
    c.proxyHost = QStringLiteral("proxy.example");
    c.proxyPort = 3128;
    c.proxyUser = QStringLiteral("ann");
    c.proxyPassword = QStringLiteral("pw");
    bool checked = false;
    // The callback would approve the proxy and record that it was called. The flag staying false
    // shows that a stored proxy is applied without being checked first.
    QVERIFY(OptNetProxyPage::applyStoredProxy(c, [&](const QNetworkProxy&) { return checked = true; }));
    QVERIFY(!checked);
    const QNetworkProxy inForce = QNetworkProxy::applicationProxy();
    QCOMPARE(int(inForce.type()), expected);
    // Type 0 ignores the host, port and login stored above, so there is nothing more to compare
    // for it.
    if (type) {
        QCOMPARE(inForce.hostName(), QStringLiteral("proxy.example"));
        QCOMPARE(inForce.port(), quint16(3128));
        QCOMPARE(inForce.user(), QStringLiteral("ann"));
        QCOMPARE(inForce.password(), QStringLiteral("pw"));
    }
}

void TestOptionsProxy::singleSystemProxyAppliedWithoutACheck()
{
    FreshConfig config;
    // The system's proxy comes from the environment, set here.
    const QByteArrayList names{"http_proxy", "https_proxy", "ftp_proxy", "all_proxy", "no_proxy",
                               "HTTP_PROXY", "HTTPS_PROXY", "FTP_PROXY", "ALL_PROXY", "NO_PROXY"};
    // Holds only the variables that were set, so the guard can tell one that was empty from one
    // that was missing and put each back as it was.
    QHash<QByteArray, QByteArray> saved;
    for (const QByteArray& name : names) {
        if (qEnvironmentVariableIsSet(name.constData()))
            saved.insert(name, qgetenv(name.constData()));
        // Each variable is cleared, in both spellings, so a proxy configured on the machine
        // running the test cannot add to the result or exclude the host.
        qunsetenv(name.constData());
    }
    // A failing QVERIFY or QCOMPARE returns from the function at once; the guard restores the
    // environment on that path too. It refers to names and saved, which are declared earlier and
    // so are destroyed after it has run.
    const auto restore = qScopeGuard([&] {
        for (const QByteArray& name : names)
            if (saved.contains(name))
                qputenv(name.constData(), saved.value(name));
            else
                qunsetenv(name.constData());
    });
    qputenv("http_proxy", "http://proxy.example:3128");
    const QList<QNetworkProxy> system = OptNetProxyPage::systemProxies();
    // The count matters: this test covers the case where the system offers exactly one proxy,
    // which is applied without calling the check.
    QCOMPARE(system.size(), 1);
    QCOMPARE(system.first().hostName(), QStringLiteral("proxy.example"));
    QCOMPARE(system.first().port(), quint16(3128));
    JXConfig& c = JXConfig::instance();
    c.proxyType = 1;
    bool checked = false;
    QVERIFY(OptNetProxyPage::applyStoredProxy(c, [&](const QNetworkProxy&) { return checked = true; }));
    QVERIFY(!checked);
    QCOMPARE(QNetworkProxy::applicationProxy(), system.first());
}

// Supplies main() with the QApplication that widgets need. The moc file is included below because
// the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestOptionsProxy)
#include "test_options_proxy.moc"
