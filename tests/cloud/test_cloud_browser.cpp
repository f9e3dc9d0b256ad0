/*
 * Drives CefBrowserBase views in real windows, against a local test server and a page folder on
 * disk, and checks what the view and its CefViewHandler report back. A test builds a view with
 * makeView, shows it with showLoaded, which waits for the first page, and then talks to that page
 * through js or runJavaScript while signal spies on view->client() record the results. A spy has
 * to exist before the action it watches, because it records nothing that was emitted earlier. The
 * server, the window list, the configuration and the dark flag are shared between tests, so
 * cleanup and some test ends put them back.
 */
#include <QtTest>

#include <QAction>
#include <QDesktopServices>
#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QFile>
#include <QVBoxLayout>

#include "CefBrowserBase.h"
#include "CefViewHandler.h"
#include "FakeHttpServer.h"
#include "JXFilePathManager.h"
#include "ModalResponder.h"
#include "JXConfig.h"
#include "JXRecentFileManager.h"
#include "OfficeStyle.h"
#include "SensitiveData.h"
#include "UrlSink.h"
#include "WebViewPlugin.h"

namespace {

// A window that counts the close requests it gets and refuses none.
class Window : public QWidget
{
public:
    // The close tests expect 0 here while browsers are still going away and 1 once the window has
    // been asked again.
    int closes = 0;

protected:
    void closeEvent(QCloseEvent* e) override
    {
        // The base call leaves the event accepted, so a counted request also really closes the
        // window.
        ++closes;
        QWidget::closeEvent(e);
    }
};

// Has no script of its own, so a $qt object found in this page can only come from the view.
const QByteArray kPage = "<!DOCTYPE html><html><head><title>t</title></head><body>page</body></html>";

} // namespace

// Web views on the web engine, with pages of a service on 127.0.0.1 and of
// the program's own page folder.
class TestCloudBrowser : public QObject
{
    Q_OBJECT
private:
    // One server for all tests: the replies set in initTestCase stay registered, and a test adds
    // further paths for itself.
    FakeHttpServer m_server;
    // Set in initTestCase and removed with all its content in cleanupTestCase, so it must name a
    // folder that holds only files of this test.
    QString m_localFolder;
    // Guarded pointers, because a window may be gone before cleanup runs; its entry is then null
    // and deleting it does nothing.
    QList<QPointer<QWidget>> m_windows;

    // Builds the window and the view but shows neither, so a test can still change the address or
    // attach spies. The window is listed for cleanup before the view is made, and the layout makes
    // the view its child, so deleting the window is enough to end both.
    CefBrowserBase* makeView(int type, const QString& address, Window** windowOut = nullptr)
    {
        auto* window = new Window;
        m_windows.append(window);
        window->resize(600, 400);
        new QVBoxLayout(window);
        auto* view = new CefBrowserBase(window, window, type, address);
        window->layout()->addWidget(view);
        if (windowOut)
            *windowOut = window;
        return view;
    }

    // Shows the view and waits for its first page.
    bool showLoaded(CefBrowserBase* view)
    {
        // The spy can only be made once client() exists, which is asked for after show(). This
        // works as long as the first page finishes later, in the event loop; a finish reported
        // inside show() would be missed and the wait would run into its 20 seconds.
        view->window()->show();
        if (!view->client())
            return false;
        QSignalSpy finished(view->client(), &CefViewHandler::cefLoadFinished);
        return finished.wait(20000);
    }

    // Turns the asynchronous runJavaScript into a plain call by running the event loop until the
    // callback has come. After 10 seconds without an answer the result is an invalid QVariant,
    // which reads as an empty string or false.
    QVariant js(CefBrowserBase* view, const QString& script)
    {
        QVariant out;
        // Kept apart from the value, since a script may itself answer with an invalid variant and
        // that must still end the wait.
        bool done = false;
        view->runJavaScript(script, [&](const QVariant& v) {
            out = v;
            done = true;
        });
        if (!QTest::qWaitFor([&] { return done; }, 10000))
            return QVariant();
        return out;
    }

    QString page(const QString& path) const { return m_server.url(path).toString(); }
    QString localPage() const { return QUrl::fromLocalFile(m_localFolder + QStringLiteral("/page.html")).toString(); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_server.isListening());
        m_server.reply("GET", "/page.html", 200, kPage, {{"Content-Type", "text/html"}});
        // The attachment header makes the engine download this reply instead of showing it, which
        // the download test relies on.
        m_server.reply("GET", "/out.pdf", 200, "%PDF-1.4 test",
                       {{"Content-Type", "application/octet-stream"},
                        {"Content-Disposition", "attachment; filename=\"out.pdf\""}});
        SensitiveData::s_com_open = m_server.url("/open").toString();
        // A local tool page in the program's web data folder (this test's own data home).
        m_localFolder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
                        + QStringLiteral("/ramiflow/web/test-browser");
        // Succeeds as well when the folder is already there from a run that was broken off.
        QVERIFY(QDir().mkpath(m_localFolder));
        // Flushed and closed when it leaves scope at the end of this method, before a test loads
        // the page from disk.
        QFile file(m_localFolder + QStringLiteral("/page.html"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(kPage);
        QString error;
        // Asked for here, before there is a view, so an engine that cannot start fails once with
        // its own message. QtTest runs no test function after a failed initTestCase.
        QVERIFY2(CefBrowserBase::factory(&error), qPrintable(error));
    }
    void cleanupTestCase()
    {
        QDir(m_localFolder).removeRecursively();
        SensitiveData::clear();
    }
    // Runs after every data row, also after one that stopped at a failed check, so no window with
    // a live browser reaches the next row.
    void cleanup()
    {
        for (const QPointer<QWidget>& w : m_windows)
            delete w.data();
        m_windows.clear();
        // Only the theme test sets this flag; left on, it would change the theme parameter that
        // later tests expect, such as the "?theme=default" on the error page.
        Qtitan::OfficeStyle::s_isOffice2013Dark = false;
    }

    void themeParameterIsAppendedOnce_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QString>("opened");
        // Without a query the parameter starts one with "?"; with "?a=1" already there, as in the
        // next row, it is joined with "&".
        QTest::newRow("light, no query") << "/page.html" << false << "/page.html?theme=default";
        QTest::newRow("dark, with query") << "/page.html?a=1" << true << "/page.html?a=1&theme=dark";
    }
    void themeParameterIsAppendedOnce()
    {
        QFETCH(QString, path);
        QFETCH(bool, dark);
        QFETCH(QString, opened);
        Qtitan::OfficeStyle::s_isOffice2013Dark = dark;
        CefBrowserBase* view = makeView(2, QString());
        // Before the first show the address is only kept.
        view->loadUrl(page(path));
        QVERIFY(!view->webView());
        QCOMPARE(view->address(), page(path));
        QVERIFY(showLoaded(view));
        QCOMPARE(view->currentUrl().toString(), page(opened));
        QSignalSpy finished(view->client(), &CefViewHandler::cefLoadFinished);
        // Going home loads the address the view now holds, which already has the parameter. The
        // second row must stay at "?a=1&theme=dark" and not grow a second "&theme=dark".
        view->home();
        QVERIFY(finished.wait(20000));
        QCOMPARE(view->currentUrl().toString(), page(opened));
        // Before the first show address() gave the plain address; from the first load on it gives
        // the one with the theme.
        QCOMPARE(view->address(), page(opened));
    }

    void bridgeShape()
    {
        CefBrowserBase* view = makeView(2, page("/page.html"));
        QVERIFY(showLoaded(view));
        // The engine's profile folder is the user's alone.
        const QFileInfo profile(JXFilePathManager::configPath(QStringLiteral("CefCache")));
        QVERIFY(profile.isDir());
        // Masks out the owner's bits, so only rights of group and others count: 0700 leaves
        // nothing and passes, while 0750 leaves ReadGroup and ExeGroup and fails.
        QCOMPARE(profile.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther
                                          | QFile::WriteOther | QFile::ExeOther),
                 QFile::Permissions());
        QVERIFY(view->isBridgeExposed());
        QCOMPARE(js(view, "$qt === qtsdk").toBool(), true);
        QCOMPARE(js(view, "JSON.stringify(Object.keys(external))").toString(), QStringLiteral("[\"VTClientFunction\"]"));
        // No user record behind this view: no user data.
        QCOMPARE(js(view, "typeof $qt.getWebUserInfo()").toString(), QStringLiteral("undefined"));
        // An undefined result or a timeout would also compare equal to the empty string here, so
        // the next check asks for the type to show that a real string came back.
        QCOMPARE(js(view, "$qt.jsCallGetFormulaEdit()").toString(), QString());
        QCOMPARE(js(view, "typeof $qt.jsCallGetFormulaEdit()").toString(), QStringLiteral("string"));
    }

    // Page calls reach the handler's signals; rows without a signal send
    // nothing (a later call of the same page arrives first).
    void pageCallsReachTheirSignals_data()
    {
        // The type is the view type given to makeView. An empty signal column means the call must
        // send nothing, and args is then not looked at.
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("call");
        QTest::addColumn<QByteArray>("signal");
        QTest::addColumn<QVariantList>("args");
        // The same page function leads to different signals: three arguments in type 7, two in
        // type 6 and one in type 2, where the text arrives as a byte array.
        QTest::newRow("upload, 3") << 7 << "$qt.jsCallUpload('a','b','c')"
                                   << QByteArray(SIGNAL(cefGoogleDriveFileUpload(QString, QString, QString)))
                                   << QVariantList{"a", "b", "c"};
        QTest::newRow("upload, 2") << 6 << "$qt.jsCallUpload('a','b')"
                                   << QByteArray(SIGNAL(cefDropboxFileUpload(QString, QString)))
                                   << QVariantList{"a", "b"};
        QTest::newRow("upload, 1") << 2 << "$qt.jsCallUpload('x')" << QByteArray(SIGNAL(cefSignInSuccess(QByteArray)))
                                   << QVariantList{QByteArray("x")};
        // Four arguments are too few and send nothing; with five, as in the next row, the first
        // four are passed on and the last is dropped.
        QTest::newRow("download, 4") << 7 << "$qt.jsCallDownload('a','b','c','d')" << QByteArray() << QVariantList();
        QTest::newRow("download, 5") << 7 << "$qt.jsCallDownload('t','n','i','p','x')"
                                     << QByteArray(SIGNAL(cefGoogleDriveFileDownload(QString, QString, QString, QString)))
                                     << QVariantList{"t", "n", "i", "p"};
        QTest::newRow("save formula, 3") << 5 << "$qt.jsCallSaveFormula('a','b','c')" << QByteArray() << QVariantList();
        QTest::newRow("save formula, 2") << 5 << "$qt.jsCallSaveFormula('f','mml')"
                                         << QByteArray(SIGNAL(cefSaveFormula(QString, QString)))
                                         << QVariantList{"f", "mml"};
        // The page gives no argument, yet the signal carries the text "1".
        QTest::newRow("new cloud file") << 2 << "$qt.jsCallNewCloudFile()"
                                        << QByteArray(SIGNAL(cefNewCloudFile(QString))) << QVariantList{"1"};
        // A missing argument becomes an empty text here, while "one text, none given" below sends
        // no signal at all.
        QTest::newRow("update layout") << 2 << "$qt.jsCallUpdateLayout()"
                                       << QByteArray(SIGNAL(cefUpdateLayout(QString))) << QVariantList{""};
        // The object is flattened to text with "@" after the action, so {action:'A'} arrives as
        // "A@"; a plain string in its place is dropped.
        QTest::newRow("track") << 2 << "$qt.jsCallTrack({action:'A'})" << QByteArray(SIGNAL(cefTrack(QByteArray)))
                               << QVariantList{QByteArray("A@")};
        QTest::newRow("track, no object") << 2 << "$qt.jsCallTrack('A')" << QByteArray() << QVariantList();
        QTest::newRow("font size") << 5 << "$qt.jsCallFontSize(14)" << QByteArray(SIGNAL(cefFormulaFontSize(int)))
                                   << QVariantList{14};
        QTest::newRow("change text, outline") << 17 << "$qt.jsCallChangeText('t')"
                                              << QByteArray(SIGNAL(cefChangeText(QString))) << QVariantList{"t"};
        QTest::newRow("change text, general") << 2 << "$qt.jsCallChangeText('t')" << QByteArray() << QVariantList();
        QTest::newRow("one text, none given") << 2 << "$qt.jsCallCloudFileUpload()" << QByteArray() << QVariantList();
        QTest::newRow("external") << 10 << "external.VTClientFunction('{}')"
                                  << QByteArray(SIGNAL(cefVTClientFunction(QString))) << QVariantList{"{}"};
    }
    void pageCallsReachTheirSignals()
    {
        QFETCH(int, type);
        QFETCH(QString, call);
        QFETCH(QByteArray, signal);
        QFETCH(QVariantList, args);
        // A later call each type takes, and its signal.
        static const QHash<int, QPair<QString, QByteArray>> marker{
            {2, {"$qt.jsCallUserInfo()", SIGNAL(cefSendUserInfoToWeb())}},
            {5, {"$qt.jsCallOpenMathFile()", SIGNAL(cefOpenMathFile())}},
            {6, {"$qt.jsCallAuthorize('m')", SIGNAL(cefDroboxAuthorize(QString))}},
            {7, {"$qt.jsCallAuthGoogleDrive()", SIGNAL(cefAuthGoogleDrive())}},
            {10, {"external.VTClientFunction('m')", SIGNAL(cefVTClientFunction(QString))}},
            {17, {"$qt.jsCallUndo()", SIGNAL(cefUndo())}},
        };
        // Local tool types load their page from disk and the others from the server; the bridge
        // must be there in both cases.
        CefBrowserBase* view = makeView(type, CefBrowserBase::isLocalToolType(type) ? localPage() : page("/page.html"));
        QVERIFY(showLoaded(view));
        QVERIFY(view->isBridgeExposed());
        if (!signal.isEmpty()) {
            QSignalSpy spy(view->client(), signal.constData());
            view->runJavaScript(call);
            QVERIFY(spy.wait(10000));
            // The wait ends with the first emission, so the count shows that the call did not send
            // its signal twice in one go.
            QCOMPARE(spy.size(), 1);
            QCOMPARE(spy.at(0), args);
            return;
        }
        // A row that expects no signal needs its type in the marker table; a missing entry would
        // give an empty signal name and nothing to wait for.
        QSignalSpy later(view->client(), marker.value(type).second.constData());
        // Every signal of the handler, to see that the call itself gave none.
        QList<QSharedPointer<QSignalSpy>> all;
        const QMetaObject* mo = view->client()->metaObject();
        // Starts at methodOffset() to leave out inherited signals such as destroyed, which say
        // nothing about page calls.
        for (int i = mo->methodOffset(); i < mo->methodCount(); ++i) {
            const QMetaMethod m = mo->method(i);
            if (m.methodType() == QMetaMethod::Signal)
                all.append(QSharedPointer<QSignalSpy>::create(view->client(), m));
        }
        // Both calls travel in one script, for example
        // "$qt.jsCallTrack('A');$qt.jsCallUserInfo()", so once the second has arrived the first
        // has had its turn. This replaces waiting a fixed time for something that should not
        // happen.
        view->runJavaScript(call + QStringLiteral(";") + marker.value(type).first);
        QVERIFY(later.wait(10000));
        int emitted = 0;
        for (const auto& s : all)
            emitted += s->size();
        // The one emission is the marker's own; a signal from the tested call would make it 2.
        QCOMPARE(emitted, 1);
    }

    // A frame inside a page, of another site, gets no bridge.
    void subFramesGetNoBridge()
    {
        QUrl inner = m_server.url("/frame.html");
        inner.setHost(QStringLiteral("localhost"));
        m_server.reply("GET", "/frame.html", 200,
                       "<script>parent.postMessage([typeof qt, typeof $qt, typeof qtsdk].join(), '*');</script>",
                       {{"Content-Type", "text/html"}});
        // The listener stands before the iframe in the markup, so it is in place when the frame
        // posts its message.
        m_server.reply("GET", "/outer.html", 200,
                       "<script>window.addEventListener('message', function (e) { window.seen = e.data; });</script>"
                       "<iframe src=\"" + inner.toEncoded() + "\"></iframe>",
                       {{"Content-Type", "text/html"}});
        CefBrowserBase* view = makeView(2, page("/outer.html"));
        QVERIFY(showLoaded(view));
        // The outer page must have the bridge, otherwise its absence in the frame would prove
        // nothing.
        QVERIFY(view->isBridgeExposed());
        // Until the message arrives String(window.seen) is the single word "undefined", which
        // differs from the three joined ones, so polling cannot succeed too early.
        QTRY_COMPARE_WITH_TIMEOUT(js(view, "String(window.seen)").toString(), QStringLiteral("undefined,undefined,undefined"),
                                  10000);
    }

    // A view type that takes no bridge calls has no bridge in its pages.
    void typeWithoutWiringHasNoBridge()
    {
        CefBrowserBase* view = makeView(16, page("/page.html"));
        QVERIFY(showLoaded(view));
        QVERIFY(!view->isBridgeExposed());
        QCOMPARE(js(view, "typeof $qt").toString(), QStringLiteral("undefined"));
    }

    void layoutIsReadBackInTheSameView()
    {
        CefBrowserBase* view = makeView(2, page("/page.html"));
        QVERIFY(showLoaded(view));
        QSignalSpy layout(view->client(), &CefViewHandler::cefUpdateLayout);
        // The script's answer is its last expression, so storing and reading back happen in one
        // go; the three arguments come back joined with "@".
        QCOMPARE(js(view, "$qt.jsCallUpdateLayout('a','b','c'); $qt.jsCallLoadFinishedToWebLayout()").toString(),
                 QStringLiteral("a@b@c"));
        // The signal is separate from the script's answer and may come after it, hence the
        // polling.
        QTRY_COMPARE(layout.size(), 1);
        QCOMPARE(layout.at(0).at(0).toString(), QStringLiteral("a@b@c"));
        // The next document of the view reads what the page stored last.
        QSignalSpy finished(view->client(), &CefViewHandler::cefLoadFinished);
        view->refresh();
        QVERIFY(finished.wait(20000));
        QCOMPARE(js(view, "$qt.jsCallLoadFinishedToWebLayout()").toString(), QStringLiteral("a@b@c"));
    }

    void refusedAddressShowsTheErrorPage()
    {
        // Port 9 is expected to have no server behind it. The "%2F" must appear unchanged in the
        // error text; decoded it would read "a/b", a different address.
        const QString address = QStringLiteral("http://127.0.0.1:9/a%2Fb");
        CefBrowserBase* view = makeView(2, address);
        // showLoaded is not used because this test waits for cefLoadError, not for a finished
        // load.
        view->window()->show();
        QVERIFY(view->client());
        QSignalSpy error(view->client(), &CefViewHandler::cefLoadError);
        QVERIFY(error.wait(20000));
        // The error page may replace the document only after the signal, and a document can be
        // without a body for a moment, so the script guards against that and is repeated.
        QTRY_VERIFY_WITH_TIMEOUT(js(view, "document.body ? document.body.innerText : ''").toString().contains("Network Error"),
                                 10000);
        const QString text = js(view, "document.body.innerText").toString();
        QVERIFY2(text.contains(QStringLiteral("Error link:") + address + QStringLiteral("?theme=default")), qPrintable(text));
        // Matches a text such as "Error code:ERR_CONNECTION_REFUSED (-102)" and leaves open which
        // network error the system reports.
        QVERIFY2(text.contains(QRegularExpression(QStringLiteral("Error code:ERR_[A-Z_]+ \\(-\\d+\\)"))), qPrintable(text));
        // The error page never has the bridge.
        QVERIFY(!view->isBridgeExposed());
        QCOMPARE(js(view, "typeof $qt").toString(), QStringLiteral("undefined"));
    }

    void zoomIsLimited_data()
    {
        QTest::addColumn<double>("asked");
        QTest::addColumn<double>("shown");
        // The factor is capped at the top: 5.0 reads back as 4.0, while 0.5 goes through
        // unchanged.
        QTest::newRow("above 4") << 5.0 << 4.0;
        QTest::newRow("one") << 1.0 << 1.0;
        QTest::newRow("half") << 0.5 << 0.5;
    }
    void zoomIsLimited()
    {
        QFETCH(double, asked);
        QFETCH(double, shown);
        CefBrowserBase* view = makeView(2, page("/page.html"));
        view->setZoomFactor(asked); // no browser yet: nothing
        QCOMPARE(view->zoomFactor(), 1.0);
        QVERIFY(showLoaded(view));
        view->setZoomFactor(asked);
        QCOMPARE(view->zoomFactor(), shown);
    }

    void newerWebVersionReloadsOnce()
    {
        JXConfig& c = config();
        // The configuration is shared by the whole process, so the test sets both values it
        // depends on and resets them at its end.
        c.webPageVersion = 2;
        c.browserCacheReset = false;
        CefBrowserBase* view = makeView(2, page("/page.html"));
        QVERIFY(showLoaded(view));
        QSignalSpy started(view->client(), &CefViewHandler::cefLoadStarted);
        QSignalSpy info(view->client(), &CefViewHandler::cefSendUserInfoToWeb);
        // The page reports the version already stored. The user info call behind it serves as a
        // marker: when its signal arrives, the version call has been handled, so zero started
        // loads is a real result and not an early look.
        view->runJavaScript("$qt.jsCallWebVersion(2); $qt.jsCallUserInfo()");
        QVERIFY(info.wait(10000));
        QCOMPARE(c.webPageVersion, 2.0);
        QCOMPARE(started.size(), 0);
        // 2.1 is above the stored 2, so the view stores it, sets browserCacheReset and loads the
        // page again.
        view->runJavaScript("$qt.jsCallWebVersion(2.1)");
        QVERIFY(started.wait(10000));
        QCOMPARE(c.webPageVersion, 2.1);
        QVERIFY(c.browserCacheReset);
        QSignalSpy finished(view->client(), &CefViewHandler::cefLoadFinished);
        QVERIFY(finished.wait(20000));
        // Still 1 after the reload has finished, so the reload does not set off another one.
        QCOMPARE(started.size(), 1);
        c.browserCacheReset = false;
        c.webPageVersion = 0;
    }

    // A service page's window is drawn before its browser is made; the page
    // loads in it afterwards. Local tool pages get theirs at once.
    void browserFollowsTheShownWindow_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("atOnce");
        QTest::newRow("cloud page") << 2 << false;
        QTest::newRow("local tool page") << 17 << true;
    }
    void browserFollowsTheShownWindow()
    {
        QFETCH(int, type);
        QFETCH(bool, atOnce);
        CefBrowserBase* view = makeView(type, type == 17 ? localPage() : page("/page.html"));
        // Made before the window is shown, because a local tool page gets its browser during
        // show() and a later spy could miss that signal.
        QSignalSpy ready(view, &CefBrowserBase::browserReady);
        view->window()->show();
        QVERIFY(view->client());
        // No events are processed between show() and this line, so a host found here was made
        // inside show() itself. The handler, checked just above, exists in both cases.
        QCOMPARE(view->hasBrowserHost(), atOnce);
        QSignalSpy finished(view->client(), &CefViewHandler::cefLoadFinished);
        QVERIFY(finished.wait(20000));
        QCOMPARE(ready.size(), 1);
        QVERIFY(view->webView());
    }

    // The page keeps F5 though its window has an action on F5 (the main
    // window's slide show).
    void f5Reloads()
    {
        Window* window = nullptr;
        CefBrowserBase* view = makeView(3, page("/page.html"), &window);
        auto* windowKey = new QAction(window);
        windowKey->setShortcut(QKeySequence(Qt::Key_F5));
        // With the action added, the window's shortcut would apply to focus anywhere inside it, so
        // it competes with the page for the key.
        window->addAction(windowKey);
        QSignalSpy windowRan(windowKey, &QAction::triggered);
        QVERIFY(showLoaded(view));
        QApplication::setActiveWindow(view->window());
        view->webView()->widget()->setFocus();
        // The engine may give the focus to a widget inside its own, so any descendant of the view
        // counts, and the key goes to the widget that really has the focus.
        QTRY_VERIFY(QApplication::focusWidget() && view->isAncestorOf(QApplication::focusWidget()));
        QSignalSpy finished(view->client(), &CefViewHandler::cefLoadFinished);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F5);
        QVERIFY(finished.wait(20000));
        QCOMPARE(windowRan.size(), 0);
    }

    // Downloads are saved where the user says; only the outline view's own
    // exports open at once.
    void downloadsAreSavedAndOpenedOnlyAsExports_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("ownExport");
        QTest::addColumn<bool>("opened");
        QTest::newRow("cloud page") << 2 << false << false;
        // Same view type as the export row but without expectExportDownload, which shows that the
        // type alone does not open a file.
        QTest::newRow("outline, page's own") << 17 << false << false;
        QTest::newRow("outline export") << 17 << true << true;
    }
    void downloadsAreSavedAndOpenedOnlyAsExports()
    {
        QFETCH(int, type);
        QFETCH(bool, ownExport);
        QFETCH(bool, opened);
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("saved.pdf"));
        UrlSink sink;
        // Sends openUrl calls for local files to the sink, so they are counted and no desktop
        // program starts. The sink is local, so the handler is taken out again before the test
        // ends.
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &sink, "open");
        CefBrowserBase* view = makeView(type, page("/page.html"));
        QVERIFY(showLoaded(view));
        if (ownExport)
            view->expectExportDownload();
        ModalResponder responder;
        // Prepared before the download starts, since the save dialog is modal and has to be
        // answered while it is open.
        responder.answerFile(target);
        view->loadUrl(page("/out.pdf"));
        QVERIFY(responder.waitDone(20000));
        // The saved file's folder becomes the recent one, which serves as the sign that the
        // download is through. An export must have been opened by then, as the handler is removed
        // next.
        QTRY_COMPARE_WITH_TIMEOUT(config().recentFileFolder(), dir.path(), 20000);
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        QVERIFY(QFile::exists(target));
        QCOMPARE(sink.opened.size(), opened ? 1 : 0);
        config().recentFileManager().setRecentFileFolder(QString());
    }

    // The window's close waits for its browsers: they close first, then the
    // window is asked again.
    void closeAllWaitsForEveryBrowser()
    {
        Window* window = nullptr;
        CefBrowserBase* first = makeView(2, page("/page.html"), &window);
        auto* second = new CefBrowserBase(window, window, 3, page("/page.html"));
        window->layout()->addWidget(second);
        QVERIFY(showLoaded(first));
        // showLoaded waited for the first view only; the second one shares the window and may get
        // its browser later.
        QTRY_VERIFY(second->webView());
        // The count covers the whole process, so 2 also means that earlier tests left no browser
        // open.
        QCOMPARE(CefViewHandler::openBrowserCount(), 2);
        QVERIFY(CefViewHandler::closeMustWait());
        CefViewHandler::closeAllBrowsers(false);
        // Closing browsers takes turns of the event loop, so right after the call the window has
        // not been asked yet.
        QCOMPARE(window->closes, 0);
        QTRY_COMPARE_WITH_TIMEOUT(CefViewHandler::openBrowserCount(), 0, 10000);
        // Two browsers closed, but the window they share is asked once, not once for each.
        QTRY_COMPARE(window->closes, 1);
        QVERIFY(!first->webView());
        QVERIFY(!second->webView());
        QVERIFY(!CefViewHandler::closeMustWait());
    }

    // A web window of its own (a web dialog) closing first: the window whose
    // close waited is asked again, once.
    void closeAllAsksTheRequesterAgain()
    {
        Window* web = nullptr;
        CefBrowserBase* view = makeView(2, page("/page.html"), &web);
        QVERIFY(showLoaded(view));
        auto* main = new Window;
        // Not made by makeView, so it has to be put on the cleanup list by hand.
        m_windows.append(main);
        main->show();
        QCOMPARE(CefViewHandler::openBrowserCount(), 1);
        // Only the web window has a browser; main is passed as the requester, and that is how it
        // gets asked although it holds no view.
        CefViewHandler::closeAllBrowsers(false, main);
        QTRY_COMPARE_WITH_TIMEOUT(CefViewHandler::openBrowserCount(), 0, 10000);
        QTRY_COMPARE(main->closes, 1);
        QCOMPARE(web->closes, 1);
        // Gives a second, queued close request the chance to arrive before the count is checked
        // again.
        QCoreApplication::processEvents();
        QCOMPARE(main->closes, 1);
    }
};

// The class is declared in a .cpp file, so its generated moc code has to be included after it for
// the slots to be found.
QTEST_MAIN(TestCloudBrowser)
#include "test_cloud_browser.moc"
