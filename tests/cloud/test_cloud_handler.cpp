/*
 * Checks how embedded web views react to what a page sends, without loading a page. Many cases
 * build a handler with null window and view, feed it a message through dispatch() and watch its
 * signals with QSignalSpy; others call static helpers and compare the returned text. The integer
 * passed to handlers and views selects the wiring, the accepted messages and the popup rule, so
 * the tables are keyed by it. Some cases write to the process-wide config() and reset it at their
 * end. The engine check reads the state of the whole process, so a view shown earlier in the run
 * would spoil it.
 */
#include <QtTest>

#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QJsonDocument>
#include <QOpenGLContext>
#include <QJsonObject>
#include <QMimeData>

#include "CefBrowserBase.h"
#include "CefDropbox.h"
#include "CefGoogleDrive.h"
#include "CefGeneralView.h"
#include "CefMesPushView.h"
#include "CefViewHandler.h"
#include "CefNpsView.h"
#include "SmartServiceDialog.h"
#include "JXConfig.h"
#include "ModalResponder.h"
#include "UrlSink.h"
#include "UnitUtil.h"
#include "WebViewPlugin.h"

namespace {

// Fills the same fields whatever the flags are, so a difference in keys between the rows of
// userInfo() comes from the flags and not from an empty field. The lower-case language is there to
// show a conversion: userInfo() expects "EN" back.
WebUserInfo user(bool signedIn, bool checked)
{
    WebUserInfo u;
    u.signedIn = signedIn;
    u.checked = checked;
    u.langPackingId = 1;
    u.lang = QStringLiteral("en");
    u.userName = QStringLiteral("ann@example.org");
    u.nickName = QStringLiteral("Ann");
    u.userId = QStringLiteral("42");
    u.token = QStringLiteral("secret");
    // Larger than 32 bits can hold, so a conversion through a 32-bit integer would change the
    // digits that userInfo() compares.
    u.mobile = 123456789012LL;
    u.maxStorage = 1024;
    return u;
}

// Linux lists the files mapped into the process here, so the library's name appears once it has
// been loaded, by whatever route. A file that cannot be opened counts as not loaded.
bool engineLoaded()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libQt5WebEngineCore");
}

// Processes this one started (the engine's zygotes and renderers).
int childProcesses()
{
    // Walks the process table and compares each parent id with this process's own id, so it counts
    // direct children and not their descendants.
    int count = 0;
    const QByteArray self = QByteArray::number(QCoreApplication::applicationPid());
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(entry));
        // The listing also holds ".", ".." and directories that are no processes, which the digit
        // test drops. A process may end between the listing and the open; the open then fails and
        // the entry is skipped.
        if (!entry.at(0).isDigit() || !stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray text = stat.readAll();
        // The second field is the command name in parentheses and may itself contain spaces or a
        // parenthesis, so the split starts behind the last ")" and the space after it. From "12 (a
        // b) S 7 1" remains "S 7 1", which puts the state at index 0 and the parent's id at index
        // 1.
        const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 1 && fields.at(1) == self)
            ++count;
    }
    return count;
}

} // namespace

// The browser client without a browser: its dispatch, wiring, texts and rules.
class TestCloudHandler : public QObject
{
    Q_OBJECT
private slots:
    // A view that was never shown has not loaded the web engine.
    void engineLoadsOnFirstShowOnly()
    {
        QWidget host;
        CefBrowserBase view(&host, &host, 2, QStringLiteral("http://127.0.0.1:1/x"));
        // These calls come before the first show and are made on purpose: loading, scripting,
        // zooming and going home must all cope with a missing web view and must not create one.
        view.loadUrl(QStringLiteral("http://127.0.0.1:1/y"));
        view.runJavaScript(QStringLiteral("1"));
        view.setZoomFactor(2);
        view.home();
        QVERIFY(!view.client());
        QVERIFY(!view.webView());
        QVERIFY(!engineLoaded());
        // A shown window whose web view is not shown starts nothing either.
        view.hide();
        // The explicit hide() before this matters. Qt shows child widgets together with their
        // parent unless they were hidden by a call of their own, and that would count as the
        // view's first show.
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        QVERIFY(!view.client());
        QVERIFY(!engineLoaded());
        // The library check looks at this process alone, so helpers running as separate processes
        // are counted here. The two lines after it make sure that no shared OpenGL context was set
        // up and that none is current.
        QCOMPARE(childProcesses(), 0);
        QVERIFY(!QOpenGLContext::globalShareContext());
        QVERIFY(!QOpenGLContext::currentContext());
    }

    // The engine runs without the GPU (the views need no GL); flags of the
    // environment are kept, none is added twice, and the key store stays the
    // desktop's (no mock keychain, no plain password store).
    void engineFlags_data()
    {
        QTest::addColumn<QByteArray>("environment");
        QTest::addColumn<QByteArray>("flags");
        QTest::newRow("none") << QByteArray() << QByteArray("--disable-gpu --disable-gpu-compositing");
        // The extra spaces at both ends and between the flags disappear, and the two GPU flags are
        // appended behind the given ones.
        QTest::newRow("kept, spaces folded") << QByteArray("  --lang=de   --no-sandbox ")
                                             << QByteArray("--lang=de --no-sandbox --disable-gpu --disable-gpu-compositing");
        // The order is the reverse of the one in the first row and has to survive: what counts is
        // whether a flag is present, not where it stands.
        QTest::newRow("already there") << QByteArray("--disable-gpu-compositing --disable-gpu")
                                       << QByteArray("--disable-gpu-compositing --disable-gpu");
    }
    void engineFlags()
    {
        QFETCH(QByteArray, environment);
        QFETCH(QByteArray, flags);
        const QByteArray got = CefBrowserBase::engineFlags(environment);
        QCOMPARE(got, flags);
        QVERIFY(!got.contains("--use-mock-keychain"));
        QVERIFY(!got.contains("--password-store"));
    }

    // The helper processes' heap gives large freed blocks back; tunables of
    // the environment are kept, a threshold it sets wins.
    void helperTunables_data()
    {
        QTest::addColumn<QByteArray>("environment");
        QTest::addColumn<QByteArray>("tunables");
        // 1048576 bytes are 1 MiB. glibc serves requests from this size on with mmap, and freeing
        // such a block hands it back to the system at once. Entries are separated by colons, and
        // the added one goes last.
        QTest::newRow("none") << QByteArray() << QByteArray("glibc.malloc.mmap_threshold=1048576");
        QTest::newRow("others kept") << QByteArray("glibc.malloc.arena_max=2")
                                     << QByteArray("glibc.malloc.arena_max=2:glibc.malloc.mmap_threshold=1048576");
        // The same name in the environment stops the addition, so 65536 stays and the tunable does
        // not appear twice.
        QTest::newRow("its own threshold") << QByteArray("glibc.malloc.mmap_threshold=65536")
                                           << QByteArray("glibc.malloc.mmap_threshold=65536");
    }
    void helperTunables()
    {
        QFETCH(QByteArray, environment);
        QFETCH(QByteArray, tunables);
        QCOMPARE(CefBrowserBase::helperTunables(environment), tunables);
    }

    // Every wired signal exists; a slot resolves exactly when the view class has built it.
    void wiringResolves_data()
    {
        QTest::addColumn<int>("type");
        // Type 16 is left out because wiringResolves() demands at least one row, while
        // typeSixteenHasNoWiring() demands none.
        for (int type : {1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12, 13, 14, 15, 17, 18})
            QTest::addRow("type %d", type) << type;
    }
    // Looks up the signature texts of a type's wiring in the meta-objects, as a misspelt signature
    // would show up only at run time. What is asked of the member depends on the type: some types
    // need it to exist, while 1, 2, 3, 4 and 9 compare it with a list in both directions. For 5,
    // 11 to 14 and 17 only the signals are checked.
    void wiringResolves()
    {
        QFETCH(int, type);
        const QMetaObject& handler = CefViewHandler::staticMetaObject;
        const QList<CefViewHandler::Wire> rows = CefViewHandler::wiring(type);
        // An empty list would skip the loop below and pass without checking anything.
        QVERIFY(!rows.isEmpty());
        // Every slot of the general view's wiring is built.
        static const QStringList built{"updateLayout(QString)", "viewLoadFinish()", "cefViewLoadErro()",
                                       "sendUserInfo()", "signInSuccess(QByteArray)", "userLogin()",
                                       "track(QByteArray)", "updateJsUserInfo(QByteArray)", "googleLogin(bool)",
                                       "setFileNameAfterLoad()", "newCloudFile(QString)", "cloudFileUpdate()",
                                       "cloudFileUpload(QByteArray)", "cloudTeamUpload(QByteArray)",
                                       "communityFileOperate(QByteArray)"};
        for (const CefViewHandler::Wire& w : rows) {
            // The lookup compares exact text, so the signature is normalized first: "f(QString,
            // QString)" becomes "f(QString,QString)". Rows have to hold bare signatures, without
            // the digit that SIGNAL() and SLOT() put in front. A result of -1 means that nothing
            // matched.
            QVERIFY2(handler.indexOfSignal(QMetaObject::normalizedSignature(w.signal)) >= 0, w.signal);
            // The survey view has every member of its rows.
            if (type == 10)
                QVERIFY2(CefNpsView::staticMetaObject.indexOfMethod(QMetaObject::normalizedSignature(w.member)) >= 0,
                         w.member);
            // The message centre's page: every member is a slot of its view.
            if (type == 15) {
                const QByteArray member = QMetaObject::normalizedSignature(w.member);
                // indexOfSlot() refuses signals and plain invokable methods, which indexOfMethod()
                // would accept, so each row here must end in a real slot and not in a relayed
                // signal.
                QVERIFY2(!w.relay && CefMesPushView::staticMetaObject.indexOfSlot(member) >= 0, w.member);
                continue;
            }
            // The drive views have every member of their wiring.
            if (type == 6 || type == 7) {
                // Types 6 and 7 share the rule but not the class. indexOfMethod() finds signals as
                // well as slots, so a row that ends in a signal of the view passes too.
                const QMetaObject& view = type == 6 ? CefDropbox::staticMetaObject : CefGoogleDrive::staticMetaObject;
                QVERIFY2(view.indexOfMethod(QMetaObject::normalizedSignature(w.member)) >= 0, w.member);
                continue;
                continue;
            }
            // The customer-service view relays the page's size request as its own signal.
            if (type == 18) {
                QVERIFY(w.relay);
                // The member of a relay row is itself a signal, hence the search among signals; a
                // slot of the same name would not do.
                QVERIFY2(CefSmartCustomerServiceDialog::staticMetaObject.indexOfSignal(
                             QMetaObject::normalizedSignature(w.member)) >= 0, w.member);
            }
            // Only the types of the general view go on to the comparison below. Others that get
            // this far, such as 10 and 18 after their own checks, are done.
            if (type != 1 && type != 2 && type != 3 && type != 4 && type != 9)
                continue;
            const QByteArray member = QMetaObject::normalizedSignature(w.member);
            // This is an equality and not a test for existence: a member the view lacks must also
            // be absent from the list. Adding a slot that a row already names, or removing one,
            // therefore needs a matching change to the list, whose entries are written in
            // normalized form without spaces.
            QCOMPARE(CefGeneralView::staticMetaObject.indexOfMethod(member) >= 0, built.contains(member));
        }
    }
    // dispatch() builds its handler with this type, so that no wired slot runs besides its spy.
    void typeSixteenHasNoWiring() { QVERIFY(CefViewHandler::wiring(16).isEmpty()); }

    // Uses a real view, so the wiring is connected, and follows messages along the whole path:
    // from dispatch() to a handler signal, through the wired row into the view, and out again as a
    // view signal or as a change in config().
    void generalViewConnectsWhatItHas()
    {
        QWidget host;
        CefGeneralView view(&host, nullptr, 2, QString());
        CefViewHandler handler(2, &host, &view);
        QSignalSpy finished(&view, &CefGeneralView::viewFinished);
        QSignalSpy failed(&view, &CefGeneralView::isLoadViewErro);
        handler.dispatch(QStringLiteral("jsCallViewShow"), {});
        // Emitted directly on the handler in place of a page that fails, so only the connection
        // behind the signal is tested.
        emit handler.cefLoadError();
        QCOMPARE(finished.size(), 1);
        QCOMPARE(failed.size(), 1);
        QVERIFY2(handler.unwired().isEmpty(), qPrintable(handler.unwired().join(' ')));
        // The sign-in page's QQ choice and Google button reach the hosting dialog's signals.
        QSignalSpy qq(&view, &CefGeneralView::qqLoginClick);
        QSignalSpy google(&view, &CefGeneralView::cefGoogleLogin);
        // The QQ choice has no message of its own: it travels as the text of a tracking message,
        // and the view turns it into qqLoginClick.
        handler.dispatch(QStringLiteral("jsCallTrack"), {QStringLiteral("QQ_Login@x")});
        handler.dispatch(QStringLiteral("jsCallThirdLoginClick"), {QStringLiteral("google")});
        QCOMPARE(qq.size(), 1);
        QCOMPARE(google.size(), 1);
        // The argument tells two routes apart. This button gives false, while
        // jsCallPcOpenBrowserToLoginGoogle gives true in the table of dispatch_data().
        QCOMPARE(google.at(0).at(0).toBool(), false);
        QVERIFY(!handler.unwired().contains(QStringLiteral("updateLayout(QString)")));
        // A layout text counts only if splitting it at "@" gives exactly three parts. "a@b" gives
        // two and "a@b@c@d" four, and both leave the stored list alone; "a@@c" gives "a", an empty
        // part and "c" and is stored. Starting from three empty texts makes an unwanted write
        // visible.
        config().webLayoutTexts = QStringList{QString(), QString(), QString()};
        handler.dispatch(QStringLiteral("jsCallUpdateLayout"), {QStringLiteral("a@b")});
        QCOMPARE(config().webLayoutTexts, (QStringList{QString(), QString(), QString()}));
        handler.dispatch(QStringLiteral("jsCallUpdateLayout"), {QStringLiteral("a@b@c@d")});
        QCOMPARE(config().webLayoutTexts, (QStringList{QString(), QString(), QString()}));
        handler.dispatch(QStringLiteral("jsCallUpdateLayout"), {QStringLiteral("a@@c")});
        QCOMPARE(config().webLayoutTexts, (QStringList{"a", "", "c"}));
        // Joining the stored parts gives back the text that was sent, with the empty middle part
        // kept.
        QCOMPARE(CefViewHandler::layoutText(), QStringLiteral("a@@c"));
        // config() is shared by the process, so the texts are emptied again for the cases that
        // follow.
        config().webLayoutTexts = QStringList{QString(), QString(), QString()};
    }

    // Each row holds a message, its arguments, the signal to watch and the values expected from
    // it. The signal is kept as SIGNAL() text, the form QSignalSpy takes, so one test body can
    // watch signals with different parameters. Where nothing should be emitted, the values stay
    // empty and are not compared.
    void dispatch_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("signal");
        QTest::addColumn<QVariantList>("values");
        QTest::addColumn<bool>("emitted");
        // A missing argument does not stop this message: "1" takes its place, and the layout
        // message gets an empty text. The tracking message further down is dropped in the same
        // situation.
        QTest::newRow("new cloud file, none") << "jsCallNewCloudFile" << QStringList()
                                              << QByteArray(SIGNAL(cefNewCloudFile(QString))) << QVariantList{"1"} << true;
        QTest::newRow("update layout, none") << "jsCallUpdateLayout" << QStringList()
                                             << QByteArray(SIGNAL(cefUpdateLayout(QString))) << QVariantList{""} << true;
        QTest::newRow("drive download, 4") << "googleDriveFileDownload" << QStringList{"t", "n", "i", "p"}
                                           << QByteArray(SIGNAL(cefGoogleDriveFileDownload(QString, QString, QString, QString)))
                                           << QVariantList{"t", "n", "i", "p"} << true;
        // With three of the four arguments nothing is emitted, rather than a signal with an empty
        // last value.
        QTest::newRow("drive download, 3") << "googleDriveFileDownload" << QStringList{"t", "n", "i"}
                                           << QByteArray(SIGNAL(cefGoogleDriveFileDownload(QString, QString, QString, QString)))
                                           << QVariantList() << false;
        // Too many arguments are refused as well: the signal takes two, and three send nothing.
        QTest::newRow("save formula, 3") << "jsCallSaveFormula" << QStringList{"a", "b", "c"}
                                         << QByteArray(SIGNAL(cefSaveFormula(QString, QString))) << QVariantList() << false;
        // Text that is no number does not suppress the signal; it goes out with 0.
        QTest::newRow("font size, no number") << "jsCallFontSize" << QStringList{"big"}
                                              << QByteArray(SIGNAL(cefFormulaFontSize(int))) << QVariantList{0} << true;
        // The variant must hold a byte array and not a string, so the expected value is built from
        // one.
        QTest::newRow("photo") << "jsCallPhotoFileOperate" << QStringList{"p"}
                               << QByteArray(SIGNAL(cefUploadPhoto(QVariant))) << QVariantList{QVariant(QByteArray("p"))} << true;
        QTest::newRow("track, no text") << "jsCallTrack" << QStringList() << QByteArray(SIGNAL(cefTrack(QByteArray)))
                                        << QVariantList() << false;
        QTest::newRow("google sign-in") << "jsCallThirdLoginClick" << QStringList{"google"}
                                        << QByteArray(SIGNAL(cefGoogleLogin(bool))) << QVariantList{false} << true;
        // The provider name is compared with regard to case: "google" emits and "Google" does not.
        QTest::newRow("other case") << "jsCallThirdLoginClick" << QStringList{"Google"}
                                    << QByteArray(SIGNAL(cefGoogleLogin(bool))) << QVariantList() << false;
        QTest::newRow("browser sign-in") << "jsCallPcOpenBrowserToLoginGoogle" << QStringList()
                                         << QByteArray(SIGNAL(cefGoogleLogin(bool))) << QVariantList{true} << true;
        QTest::newRow("outline, no text") << "jsCallUndo" << QStringList() << QByteArray(SIGNAL(cefUndo()))
                                          << QVariantList() << true;
        QTest::newRow("message list") << "jsCallClickMsgList" << QStringList{"7"}
                                      << QByteArray(SIGNAL(cefClickPush(QString))) << QVariantList{"7"} << true;
    }
    void dispatch()
    {
        QFETCH(QString, message);
        QFETCH(QStringList, args);
        QFETCH(QByteArray, signal);
        QFETCH(QVariantList, values);
        QFETCH(bool, emitted);
        // Window and view are both null, so the messages of the table have to work without either.
        CefViewHandler handler(16, nullptr, nullptr);
        QSignalSpy spy(&handler, signal.constData());
        handler.dispatch(message, args);
        // The exact count also catches a message that emits its signal twice.
        QCOMPARE(spy.size(), emitted ? 1 : 0);
        if (emitted)
            QCOMPARE(spy.at(0), values);
    }

    // A view takes only the messages its type wires or acts on.
    void acceptedMessages_data()
    {
        // The table pairs the same message with types that take it and types that do not:
        // jsCallChangeText passes for 17 and is refused for 16 and 2. The check needs no handler,
        // only the type and the name.
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("outline edit on the outline") << 17 << "jsCallChangeText" << true;
        QTest::newRow("outline edit, type 16") << 16 << "jsCallChangeText" << false;
        QTest::newRow("outline edit, cloud page") << 2 << "jsCallChangeText" << false;
        QTest::newRow("sign-in reply, cloud page") << 2 << "jsCallUpload" << true;
        QTest::newRow("sign-in reply, outline") << 17 << "jsCallUpload" << false;
        QTest::newRow("font size, formula") << 5 << "jsCallFontSize" << true;
        QTest::newRow("font size, cloud page") << 2 << "jsCallFontSize" << false;
        QTest::newRow("open url, sign-in") << 1 << "jsCallOpenUrl" << true;
        QTest::newRow("open url, customer service") << 18 << "jsCallOpenUrl" << true;
        QTest::newRow("open url, formula") << 5 << "jsCallOpenUrl" << false;
        QTest::newRow("web version, outline") << 17 << "jsCallWebVersion" << false;
        QTest::newRow("web version, community") << 3 << "jsCallWebVersion" << true;
        // Type 11 does have wiring, yet this message is refused: having rows is not enough, the
        // message has to be meant for the type.
        QTest::newRow("note export") << 11 << "VTClientFunction" << false;
        QTest::newRow("unknown") << 2 << "jsCallUserSignOut" << false;
        QTest::newRow("size, customer service") << 18 << "jsCallSetSize" << true;
        QTest::newRow("tag, outline") << 17 << "jsCallEditTag" << true;
    }
    void acceptedMessages()
    {
        QFETCH(int, type);
        QFETCH(QString, message);
        QFETCH(bool, accepted);
        QCOMPARE(CefViewHandler::acceptsMessage(type, message), accepted);
    }

    void openUrlOnlyForWebAddresses_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("opened");
        QTest::newRow("https") << "https://example.org" << true;
        QTest::newRow("http") << "http://example.org/a?b=1" << true;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("script") << "javascript:alert(1)" << false;
    }
    void openUrlOnlyForWebAddresses()
    {
        QFETCH(QString, address);
        QFETCH(bool, opened);
        // A handler set for a scheme takes the place of the desktop's own opener, so no browser
        // starts and the sink records the address. The schemes to be refused are registered too;
        // otherwise an address wrongly let through would go to the desktop and never show up in
        // the sink.
        UrlSink sink;
        for (const char* scheme : {"http", "https", "file", "javascript"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &sink, "open");
        CefViewHandler handler(1, nullptr, nullptr);
        handler.dispatch(QStringLiteral("jsCallOpenUrl"), {address});
        // Done before the comparisons, because a failing QCOMPARE returns from the function at
        // once and would skip it.
        for (const char* scheme : {"http", "https", "file", "javascript"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
        QCOMPARE(sink.opened.size(), opened ? 1 : 0);
        if (opened)
            QCOMPARE(sink.opened.at(0), QUrl(address));
    }

    void webVersion_data()
    {
        QTest::addColumn<QString>("sent");
        QTest::addColumn<double>("stored");
        QTest::addColumn<bool>("reset");
        // The stored version is 2 when a row starts. Only a greater number replaces it and asks
        // for a cache reset: 2.1 does both, while 2, 1.5 and text that is no number change
        // nothing.
        QTest::newRow("newer") << "2.1" << 2.1 << true;
        QTest::newRow("same") << "2" << 2.0 << false;
        QTest::newRow("older") << "1.5" << 2.0 << false;
        QTest::newRow("no number") << "new" << 2.0 << false;
    }
    void webVersion()
    {
        QFETCH(QString, sent);
        QFETCH(double, stored);
        QFETCH(bool, reset);
        JXConfig& c = config();
        // Each row sets its own starting values, so it does not depend on the reset at the end,
        // which a failed comparison in the row before would have skipped.
        c.webPageVersion = 2;
        c.browserCacheReset = false;
        CefViewHandler handler(2, nullptr, nullptr);
        handler.dispatch(QStringLiteral("jsCallWebVersion"), {sent});
        // QCOMPARE allows doubles a small relative difference, so the parsed 2.1 need not match to
        // the last bit.
        QCOMPARE(c.webPageVersion, stored);
        QCOMPARE(c.browserCacheReset, reset);
        c.browserCacheReset = false;
        c.webPageVersion = 0;
    }

    void userInfo_data()
    {
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<bool>("checked");
        QTest::addColumn<bool>("withToken");
        QTest::addColumn<QStringList>("keys");
        // These nine keys are in every record. Being checked adds email and mobile; being signed
        // in adds those two and five more, which makes 16. The token comes on top only for a
        // signed-in user whose page may have it: the signed-out rows also ask for it and get none.
        const QStringList out{"IsSensitization", "aws",  "isLangCHN", "isNewUser", "islogin",
                              "lang",            "lastLoginType", "nick_name", "version"};
        QTest::newRow("signed out") << false << false << true << out;
        QTest::newRow("signed out, checked") << false << true << true << (out + QStringList{"email", "mobile"});
        const QStringList in = out + QStringList{"email", "mobile", "user_id", "user_name", "max_storage", "avatar", "vip"};
        QTest::newRow("signed in") << true << false << true << (in + QStringList{"token"});
        QTest::newRow("signed in, page without token") << true << false << false << in;
    }
    void userInfo()
    {
        QFETCH(bool, signedIn);
        QFETCH(bool, checked);
        QFETCH(bool, withToken);
        QFETCH(QStringList, keys);
        const QString text = CefViewHandler::userInfoJson(user(signedIn, checked), withToken);
        // The text has to be compact JSON. The check works because no value in user() contains a
        // space.
        QVERIFY(!text.contains(QLatin1Char(' ')));
        const QJsonObject o = QJsonDocument::fromJson(text.toUtf8()).object();
        QStringList got = o.keys();
        got.sort();
        // Both lists are sorted, so the comparison is about which keys exist and not about their
        // order.
        keys.sort();
        QCOMPARE(got, keys);
        // The flag is sent as the text "true" or "false". toString() gives an empty text for a
        // JSON boolean, so this line checks the type as well; the same holds for the mobile number
        // below.
        QCOMPARE(o.value("islogin").toString(), signedIn ? QStringLiteral("true") : QStringLiteral("false"));
        QCOMPARE(o.value("version").toString(), QStringLiteral("10.0.2"));
        QCOMPARE(o.value("lang").toString(), QStringLiteral("EN"));
        if (o.contains("mobile"))
            QCOMPARE(o.value("mobile").toString(), QStringLiteral("123456789012"));
    }

    void userInfoValues()
    {
        WebUserInfo u = user(true, false);
        u.nickName = QStringLiteral("a\\b");
        u.avatar.clear();
        u.avatarUrl = QStringLiteral("https://img.example/a.png");
        const QJsonObject o = QJsonDocument::fromJson(CefViewHandler::userInfoJson(u, true).toUtf8()).object();
        // Without the C++ escapes, a\b goes in and a\\b comes out after parsing. The builder thus
        // doubles the backslash in the value itself, in addition to the escaping JSON needs.
        QCOMPARE(o.value("nick_name").toString(), QStringLiteral("a\\\\b"));
        // With no avatar of its own the record falls back to the avatar's address; once both are
        // set, the own avatar wins.
        QCOMPARE(o.value("avatar").toString(), u.avatarUrl);
        u.avatar = QStringLiteral("own.png");
        QCOMPARE(QJsonDocument::fromJson(CefViewHandler::userInfoJson(u, true).toUtf8()).object().value("avatar").toString(),
                 QStringLiteral("own.png"));
        // Without the main window there is no user record to send.
        CefViewHandler handler(2, nullptr, nullptr);
        QVERIFY(handler.userInfoJson(true).isEmpty());
    }

    void dragIntoPage_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("fileList");
        // A single file stands without a line end, whereas with two files each is followed by one,
        // the last included. The space in the name stays a space and is not percent-encoded.
        QTest::newRow("one file") << "" << "" << QStringList{"/tmp/a b.txt"} << "{}" << "file:///tmp/a b.txt";
        QTest::newRow("two files") << "" << "" << QStringList{"/tmp/a", "/tmp/b"} << "{}"
                                   << "file:///tmp/a\nfile:///tmp/b\n";
        // A backslash becomes a slash, and the CR LF pair becomes a single \n escape in the JSON
        // text, so the page receives a/b, one line break and c.
        QTest::newRow("text") << "" << "a\\b\r\nc" << QStringList() << "{\"mimeDataText\":\"a/b\\nc\"}" << "";
        // Markup is wrapped in a full document with the fragment marks used for HTML on the
        // clipboard. The comparison is by text, so the HTML entry has to come before the plain
        // one.
        QTest::newRow("markup") << "<b>x</b>" << "x" << QStringList()
                                << "{\"mimeDataHtml\":\"<html><body><!--StartFragment--><b>x</b><!--EndFragment--></body></html>\","
                                   "\"mimeDataText\":\"x\"}"
                                << "";
    }
    void dragIntoPage()
    {
        QFETCH(QString, html);
        QFETCH(QString, text);
        QFETCH(QStringList, files);
        QFETCH(QString, json);
        QFETCH(QString, fileList);
        QMimeData data;
        // A format is set only if its column has content, so an empty column stands for a drag
        // without that format.
        if (!html.isEmpty())
            data.setHtml(html);
        if (!text.isEmpty())
            data.setText(text);
        QList<QUrl> urls;
        for (const QString& f : files)
            urls.append(QUrl::fromLocalFile(f));
        if (!urls.isEmpty())
            data.setUrls(urls);
        // Dropped files appear only in the second text; the JSON stays "{}" for them.
        QCOMPARE(CefViewHandler::dragJson(&data), json);
        QCOMPARE(CefViewHandler::dragFiles(&data), fileList);
        // Only the cloud documents page and the outline take drops; the drag data goes out either way.
        for (int type : {1, 2, 17}) {
            CefViewHandler handler(type, nullptr, nullptr);
            QSignalSpy spy(&handler, &CefViewHandler::cefDragDataInOutline);
            QCOMPARE(handler.onDragEnter(&data), type != 1);
            QCOMPARE(spy.size(), 1);
        }
    }

    // A page's download is saved through a dialog that offers the file's own kind and
    // keeps its ending on a name typed without one.
    void downloadSaveDialog_data()
    {
        QTest::addColumn<QString>("suggested");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("filters");
        QTest::addColumn<QString>("saved");
        const QString all = QStringLiteral("All Files (*)");
        // The filter and the added ending both come from the suggested name, in lower case:
        // "Plan.DOCX" in the next row offers *.docx and turns "out" into "out.docx".
        QTest::newRow("outline as PDF") << "Plan.pdf" << "out" << QStringList{"PDF Document Format (*.pdf)", all}
                                        << "out.pdf";
        QTest::newRow("outline as Word") << "Plan.DOCX" << "out" << QStringList{"Word Format (*.docx)", all}
                                         << "out.docx";
        // An ending the user types wins over the suggested one: png was offered, and jpeg is kept.
        QTest::newRow("typed ending kept") << "Plan.png" << "out.jpeg" << QStringList{"PNG Image (*.png)", all}
                                           << "out.jpeg";
        QTest::newRow("other ending") << "data.csv" << "out" << QStringList{"CSV (*.csv)", all} << "out.csv";
        QTest::newRow("no ending") << "README" << "out" << QStringList{all} << "out";
        // Brackets and semicolons have a meaning of their own in filter texts, so such an ending
        // adds no filter and is not appended to the typed name.
        QTest::newRow("odd ending") << "x.p)f;;" << "out" << QStringList{all} << "out";
    }
    void downloadSaveDialog()
    {
        QFETCH(QString, suggested);
        QFETCH(QString, typed);
        QFETCH(QStringList, filters);
        QFETCH(QString, saved);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        CefViewHandler handler(17, nullptr, nullptr);
        QStringList offered;
        ModalResponder responder;
        // onDownloadRequested() returns only once its dialog is closed, so the answer has to be
        // queued beforehand and runs while that call is waiting.
        responder.answer([&](QWidget* w) {
            auto* d = qobject_cast<QFileDialog*>(w);
            // A failure here leaves only the lambda and not the test function.
            QVERIFY(d);
            offered = d->nameFilters();
            d->setDirectory(dir.path());
            // Fills the line edit of Qt's own file dialog, found by its object name, as typing
            // would.
            if (auto* edit = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                edit->setText(typed);
            // accept() is protected in QFileDialog but public in QDialog. The call is virtual, so
            // the file dialog's version still runs.
            static_cast<QDialog*>(d)->accept();
        });
        const QString path = handler.onDownloadRequested(suggested);
        QVERIFY(responder.waitDone());
        QCOMPARE(offered, filters);
        QCOMPARE(path, dir.filePath(saved));
    }

    void errorPageEscapesWhatItShows()
    {
        // The address mixes markup with an encoded slash. The brackets and the ampersand must
        // become entities, as the text is put into HTML, while %2F must stay as it was sent and
        // not be decoded.
        const QString page = CefViewHandler::errorPage(QStringLiteral("http://h/<script>a%2Fb&x"),
                                                       QStringLiteral("ERR_CONNECTION_REFUSED"), -102);
        QVERIFY(!page.contains(QStringLiteral("<script>")));
        QVERIFY(page.contains(QStringLiteral("Error link:http://h/&lt;script&gt;a%2Fb&amp;x")));
        QVERIFY(page.contains(QStringLiteral("Error code:ERR_CONNECTION_REFUSED (-102)")));
        QVERIFY(page.contains(QStringLiteral("Network Error")));
        QCOMPARE(CefViewHandler::errorCode(QStringLiteral("ERR_CONNECTION_REFUSED")), -102);
        // A name that is not known still gives a code, -2.
        QCOMPARE(CefViewHandler::errorCode(QStringLiteral("ERR_SOMETHING_NEW")), -2);
    }

    void themeParameter_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QString>("opened");
        // The parameter starts a query with "?", joins an existing one with "&", and goes in front
        // of a fragment, since whatever follows "#" is not part of the query.
        QTest::newRow("light file") << "file:///d/t.html" << false << "file:///d/t.html?theme=default";
        QTest::newRow("dark, query") << "file:///d/t.html?a=1" << true << "file:///d/t.html?a=1&theme=dark";
        QTest::newRow("fragment") << "https://h/p#top" << true << "https://h/p?theme=dark#top";
        // A page that names its theme (the survey) keeps it, once.
        QTest::newRow("theme given") << "https://h/nps2/?lang=en&theme=light&source=x" << true
                                     << "https://h/nps2/?lang=en&theme=light&source=x";
    }
    void themeParameter()
    {
        QFETCH(QString, address);
        QFETCH(bool, dark);
        QFETCH(QString, opened);
        QCOMPARE(CefBrowserBase::withThemeParameter(address, dark), opened);
    }

    void zoomLevel_data()
    {
        QTest::addColumn<double>("factor");
        QTest::addColumn<double>("level");
        // The level is the logarithm of the factor to base 1.2: ln 2 / ln 1.2 is 3.8018, and 1
        // gives 0. A factor of 5 would give about 8.83 but is held near 7.6036, the level of a
        // factor of 4.
        QTest::newRow("above the limit") << 5.0 << 7.6026;
        QTest::newRow("two") << 2.0 << 3.8018;
        QTest::newRow("one") << 1.0 << 0.0;
        QTest::newRow("half") << 0.5 << -3.8018;
        QTest::newRow("quarter") << 0.25 << -7.6035;
    }
    void zoomLevel()
    {
        QFETCH(double, factor);
        QFETCH(double, level);
        // The expected values are rounded, so an absolute tolerance is used; the relative one of
        // QCOMPARE would be too strict for them.
        QVERIFY2(qAbs(CefBrowserBase::zoomLevel(factor) - level) < 0.01, qPrintable(QString::number(CefBrowserBase::zoomLevel(factor))));
    }

    void popups_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("kind");
        QTest::newRow("account centre") << 9 << int(WebPopupDecision::Window);
        QTest::newRow("message centre") << 15 << int(WebPopupDecision::Cancel);
        QTest::newRow("customer service") << 18 << int(WebPopupDecision::External);
        QTest::newRow("community") << 3 << int(WebPopupDecision::Cancel);
    }
    void popups()
    {
        QFETCH(int, type);
        QFETCH(int, kind);
        QWidget parent;
        parent.setGeometry(100, 200, 800, 700);
        CefBrowserBase view(&parent, &parent, type, QString());
        CefViewHandler handler(type, &parent, &view);
        const WebPopupDecision d = handler.onPopup(0);
        QCOMPARE(int(d.kind), kind);
        if (d.kind == WebPopupDecision::Window) {
            const QPoint p = view.parentPosition();
            const double scale = UnitUtil::dpiScale96();
            const QSize s(int(570 * scale), int(640 * scale));
            QCOMPARE(d.geometry.size(), s);
            // The window is centred on the parent, with its size cut to whole pixels first. At
            // scale 1 it is 570 by 640, so over a parent of 800 by 700 the left edge is 400 - 285
            // = 115 and the top 350 - 320 = 30 from the parent's position.
            QCOMPARE(d.geometry.left(), int(800 * 0.5 + p.x() - s.width() * 0.5));
            QCOMPARE(d.geometry.top(), int(700 * 0.5 + p.y() - s.height() * 0.5));
        }
    }
};

// Supplies main() with the application object that widgets need, and runs the slots in the order
// of their declaration. The include after it brings in the meta-object code, which has to be
// compiled here because the class is declared in a .cpp file.
QTEST_MAIN(TestCloudHandler)
#include "test_cloud_handler.moc"
