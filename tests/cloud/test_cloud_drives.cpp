// Dropbox and Google Drive: the loopback sign-ins of the drive pages, the
// downloads and uploads against a fake drive service, quick open and save,
// and the drive texts (entries, headers, metadata).
#include <QtTest>

#include <QDesktopServices>
#include <QMessageBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QStandardPaths>
#include <QTcpSocket>
#include <QUrlQuery>

#include "CefDropbox.h"
#include "CefGoogleDrive.h"
#include "CefViewHandler.h"
#include "DriveAccess.h"
#include "DriveFiles.h"
#include "FakeHttpServer.h"
#include "JXDocument.h"
#include "LoopbackSignIn.h"
#include "ModalResponder.h"
#include "SensitiveData.h"
#include "UrlSink.h"
#include "WebLoginDialog.h"

namespace {

// What the loopback listener answers to one request head, until it closes.
QByteArray askListener(quint16 port, const QByteArray& target)
{
    // The socket shares the test's thread with the view, so everything below is written to wait in
    // short steps instead of blocking the event loop for long.
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    // No connection within three seconds gives an empty answer. The redirect tests then fail on
    // their status line check, which is how a closed port shows up there.
    if (!socket.waitForConnected(3000))
        return {};
    // The target goes out as given, without another round of encoding, so the percent escapes in a
    // test row reach the listener unchanged. The empty line at the end completes the request head.
    socket.write("GET " + target + " HTTP/1.1\r\nHost: localhost\r\n\r\n");
    QByteArray answer;
    QElapsedTimer t;
    t.start();
    // Two things end the loop: the other side closing, or five seconds passing. processEvents
    // gives the objects of this thread their turn, because waitForReadyRead serves just this
    // socket and the view could not accept or answer meanwhile.
    while (socket.state() == QAbstractSocket::ConnectedState && t.elapsed() < 5000) {
        QCoreApplication::processEvents();
        if (socket.waitForReadyRead(20))
            answer += socket.readAll();
    }
    // Bytes that came in together with the close are still buffered after the loop sees the
    // changed state. Without this last read the end of a short answer could be lost.
    return answer + socket.readAll();
}

QString cacheRoot()
{
    // The drive views put their downloads in subfolders of this folder, DropDriveSDK and
    // GGDriveSDK. The cleanup deletes the whole folder, so no test may keep anything here that a
    // later one needs.
    return QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
}

// The metadata part of a multipart upload body.
QJsonObject metadataOf(const QByteArray& body)
{
    // The search begins at the part's name, so blank lines of earlier parts don't count. The first
    // blank line after it ends the part's own headers, and the next line starting with two dashes
    // is the boundary.
    const int start = body.indexOf("\r\n\r\n", body.indexOf("name=\"metadata\""));
    const int end = body.indexOf("\r\n--", start + 4);
    // The 4 skips the two line ends of the blank line. With start at 100 and end at 150 the text
    // is the 46 bytes from 104 on. Text that does not parse as a JSON object comes back as an
    // empty object.
    return QJsonDocument::fromJson(body.mid(start + 4, end - start - 4)).object();
}

QPixmap checkeredPicture()
{
    // Width and height differ, so a thumbnail with swapped sides fails the size comparison in
    // googlePageUpload.
    QPixmap p(37, 23);
    p.fill(Qt::white);
    QPainter painter(&p);
    // Bars two pixels wide start every three pixels, and each moves on by 51 degrees of hue. At x
    // = 21 the bar starts in row 21 with hue 357; at x = 24 both wrap, to row 1 and hue 48.
    for (int x = 0; x < 37; x += 3)
        painter.fillRect(x, x % 23, 2, 5, QColor::fromHsv((x * 17) % 360, 200, 200));
    return p;
}

} // namespace

// Qt Test calls the private slots by name: a slot ending in _data supplies the rows for the slot
// without that ending. The settings in SensitiveData and the flags in the drive namespace are
// static and outlive a test, so init and cleanup have to put them back between rows.
class TestCloudDrives : public QObject
{
    Q_OBJECT
    UrlSink m_browser;
    // Handed to the views and to the static open and save calls as their window. No test shows it.
    QWidget m_window;

private slots:
    // URL handlers apply to the whole process. From here on an http or https address opened
    // through QDesktopServices goes to the "open" slot of m_browser, which lets the tests read the
    // address and starts no real browser.
    void initTestCase()
    {
        for (const char* scheme : {"http", "https"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &m_browser, "open");
    }
    // The handlers point at m_browser, so they are taken out while that object still exists.
    void cleanupTestCase()
    {
        for (const char* scheme : {"http", "https"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }
    // Runs before every data row, not once per test. The sign-in tests count the opened addresses
    // from zero, and the quick open and save tests depend on a busy flag that starts clear.
    void init()
    {
        m_browser.opened.clear();
        drive::driveQuickBusy = false;
        drive::replyPending = false;
        drive::pageCalled = false;
    }
    // Runs after failed rows too. A failing check returns from the test function at once, so a
    // reset written at the end of a test would be skipped and its settings would leak into the
    // next row.
    void cleanup()
    {
        SensitiveData::clear();
        // The tests for a missing answer shorten this wait to 300 or 400 ms; without the reset
        // later uploads would be given up just as early.
        drive::replyWaitMs = 15000;
        drive::driveQuickBusy = false;
        // A file left from the 200 row of dropboxDownload would make the 409 and 401 rows fail,
        // since they require that no file exists at the same path.
        QDir(cacheRoot()).removeRecursively();
    }

    // ---- the Dropbox sign-in

    void dropboxRedirect_data()
    {
        QTest::addColumn<QString>("query"); // %1 stands for the attempt's state
        QTest::addColumn<QString>("code");
        QTest::newRow("right state") << "code=abc123&state=%1" << "abc123";
        QTest::newRow("code before the state, read as a query item") << "code=abc123&state=%1&x=1" << "abc123";
        QTest::newRow("state first") << "state=%1&code=Zz9._~-" << "Zz9._~-";
        // An empty expected code means that the redirect is answered but nothing is handed on, as
        // in the rows below as well.
        QTest::newRow("wrong state") << "code=abc123&state=other" << "";
        QTest::newRow("no state") << "code=abc123" << "";
        QTest::newRow("no code") << "error=access_denied&state=%1" << "";
        // Decoded, the code reads a");alert(1)// and would end the string literal in the script
        // line that the view builds from it. It must be dropped although the state is right.
        QTest::newRow("code that is script") << "code=a%22)%3Balert(1)%2F%2F&state=%1" << "";
        QTest::newRow("empty code") << "code=&state=%1" << "";
    }
    void dropboxRedirect()
    {
        QFETCH(QString, query);
        QFETCH(QString, code);
        SensitiveData::s_dropboxAuthUrl = QStringLiteral("https://auth.dropbox.test");
        CefDropbox view(nullptr, &m_window);
        // The spy has to be connected before the redirect is requested, because the signal is sent
        // while askListener processes events.
        QSignalSpy handed(&view, &CefDropbox::codeHandedOn);
        view.jsCallDropBox(QStringLiteral("appkey15chars00"));
        QCOMPARE(m_browser.opened.size(), 1);
        const QUrl auth = m_browser.opened.at(0);
        QCOMPARE(auth.host(), QStringLiteral("auth.dropbox.test"));
        QCOMPARE(auth.path(), QStringLiteral("/oauth2/authorize"));
        const QUrlQuery q(auth);
        QCOMPARE(q.queryItemValue("response_type"), QStringLiteral("code"));
        QCOMPARE(q.queryItemValue("client_id"), QStringLiteral("appkey15chars00"));
        // The state is different for each attempt, so the test takes it from the opened address
        // and puts it into the row's query. The minimum of 24 characters keeps it from being
        // guessable.
        const QString state = q.queryItemValue("state");
        QVERIFY(state.size() >= 24);
        const QUrl redirect(q.queryItemValue("redirect_uri", QUrl::FullyDecoded));
        QCOMPARE(redirect.host(), QStringLiteral("localhost"));
        QVERIFY(redirect.port() > 0);
        // The port in the redirect address must be the one the listener really holds; otherwise
        // the browser would be sent to a port where nobody answers.
        QCOMPARE(quint16(redirect.port()), view.signIn()->port());

        // arg replaces the marker with the lowest number. In the script row %1 is lower than the
        // %22, %3 and %2 that its escapes look like, so the state lands in the right place and the
        // escapes survive. Rows without a marker go out unchanged.
        const QByteArray answer = askListener(quint16(redirect.port()), "/?" + query.arg(state).toLatin1());
        // The browser always gets the same page.
        QVERIFY2(answer.startsWith("HTTP/1.1 200 OK\r\n"), answer.left(60).constData());
        QVERIFY(answer.contains("Login successfully!"));
        if (code.isEmpty()) {
            QCOMPARE(handed.size(), 0);
            // Still listening for the right redirect.
            QCOMPARE(view.signIn()->port(), quint16(redirect.port()));
        } else {
            QCOMPARE(handed.size(), 1);
            // For the code abc123 the whole script is
            // app.getDropBoxUserToken("abc123").then(infor=>app.codeInit(infor)). The page runs
            // this text, so the comparison is exact, down to the quotes.
            QCOMPARE(handed.at(0).at(0).toString(), "app.getDropBoxUserToken(\"" + code
                                                         + "\").then(infor=>app.codeInit(infor))");
            // One redirect per attempt: the listener is closed.
            QCOMPARE(view.signIn()->port(), quint16(0));
        }
    }

    // Both rounds use the same view. The first redirect closes its listener, so the second call
    // must open a new one and send an address that carries its port and state.
    void secondDropboxAuthorizationListensAgain()
    {
        SensitiveData::s_dropboxAuthUrl = QStringLiteral("https://auth.dropbox.test");
        CefDropbox view(nullptr, &m_window);
        QSignalSpy handed(&view, &CefDropbox::codeHandedOn);
        for (const char* code : {"first1", "second2"}) {
            // Without the clear the list would hold two addresses in the second round, and at(0)
            // would still be the first attempt with its closed port.
            m_browser.opened.clear();
            view.jsCallDropBox(QStringLiteral("key"));
            QCOMPARE(m_browser.opened.size(), 1);
            const QUrlQuery q(m_browser.opened.at(0));
            const QUrl redirect(q.queryItemValue("redirect_uri", QUrl::FullyDecoded));
            askListener(quint16(redirect.port()), "/?code=" + QByteArray(code) + "&state="
                                                       + q.queryItemValue("state").toLatin1());
        }
        QCOMPARE(handed.size(), 2);
        QVERIFY(handed.at(1).at(0).toString().contains("\"second2\""));
    }

    // A sign-in without its settings says which one is missing and opens nothing.
    void signInNamesTheMissingSetting_data()
    {
        QTest::addColumn<QString>("drive");
        QTest::addColumn<QString>("authSite");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("said");
        QTest::newRow("Dropbox, no site")
            << "dropbox" << "" << "key"
            << "Login In|Dropbox sign-in needs the address of Dropbox's authorization site (&quot;dropboxAuth&quot; in "
               "endpoints.xml), and none is set up.";
        QTest::newRow("Dropbox, no key")
            << "dropbox" << "https://auth.dropbox.test" << ""
            << "Login In|Dropbox sign-in needs the application key (&quot;dropboxAppKey&quot; in endpoints.xml), and "
               "none is set up.";
        QTest::newRow("Google, no site")
            << "google" << "" << "client-1.apps"
            << "Login In|Google Drive sign-in needs the address of Google's authorization site (&quot;googleAuth&quot; "
               "in endpoints.xml), and none is set up.";
        QTest::newRow("Google, no client id")
            << "google" << "https://accounts.google.test" << ""
            << "Login In|Google Drive sign-in needs a client id (&quot;googleDriveClientId&quot; or "
               "&quot;googleClientId&quot; in endpoints.xml), and none is set up.";
    }
    // The drive column picks the view, and the row leaves exactly one of its settings empty. Both
    // views must stop before a listener or a browser page is opened.
    void signInNamesTheMissingSetting()
    {
        QFETCH(QString, drive);
        QFETCH(QString, authSite);
        QFETCH(QString, key);
        QFETCH(QString, said);
        ModalResponder responder;
        // The answer is queued before the call that brings up the message box, because a modal box
        // would hold that call until someone closes it.
        responder.answer(QMessageBox::Ok);
        if (drive == "dropbox") {
            SensitiveData::s_dropboxAuthUrl = authSite;
            CefDropbox view(nullptr, &m_window);
            view.jsCallDropBox(key);
            // No listener object may exist after the refusal, so the missing setting has to be
            // noticed before the sign-in is made.
            QVERIFY(!view.signIn());
        } else {
            SensitiveData::s_googleAuthUrl = authSite;
            SensitiveData::s_googleDriveClientId = key;
            // The Google view accepts either of two client ids, as its message says, so the
            // general one must be empty too. It is static, and is put back before the checks
            // below, which may return early.
            const QString previous = LoopbackSignIn::s_googleClientId;
            LoopbackSignIn::s_googleClientId.clear();
            CefGoogleDrive view(nullptr, &m_window);
            view.googleOpenForm();
            LoopbackSignIn::s_googleClientId = previous;
        }
        QVERIFY(responder.waitDone());
        // The responder notes a box as title, bar and text, with the quotes as HTML entities.
        // Comparing with a list of one also rules out a second box.
        QCOMPARE(responder.seen(), QStringList{said});
        QVERIFY(m_browser.opened.isEmpty());
    }

    void dropboxTokenHandOver_data()
    {
        QTest::addColumn<QString>("token");
        QTest::addColumn<bool>("isShow");
        QTest::newRow("token") << "sl.ABC" << false;
        QTest::newRow("quit") << "quit" << true;
    }
    // The page reports both a token and a cancelled sign-in through the same call. The word "quit"
    // in place of a token turns the third argument of refreshToken to true.
    void dropboxTokenHandOver()
    {
        QFETCH(QString, token);
        QFETCH(bool, isShow);
        CefDropbox view(nullptr, &m_window);
        QSignalSpy refresh(&view, &CefDropbox::refreshToken);
        view.jsCallAuthorize(token);
        QVERIFY(drive::pageCalled);
        QCOMPARE(refresh.size(), 1);
        // The last argument tells the drives apart: 0 here for Dropbox, 1 in googleDownload.
        QCOMPARE(refresh.at(0), (QVariantList{token, QStringLiteral("Dropbox"), isShow, 0u}));
    }

    // ---- Dropbox transfers

    void dropboxDownload_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QList<int>>("codes");
        QTest::newRow("found") << 200 << QList<int>{0};
        // A 409 is reported twice, first with 2 and then with 1, while a 401 brings the 1 alone.
        // Receivers of downloadFinished must therefore cope with two signals for one download.
        QTest::newRow("path not found (409)") << 409 << QList<int>{2, 1};
        QTest::newRow("refused token (401)") << 401 << QList<int>{1};
    }
    void dropboxDownload()
    {
        QFETCH(int, status);
        QFETCH(QList<int>, codes);
        FakeHttpServer server;
        // The same answer is set up for POST and GET, so this test does not depend on the method.
        // The request count below still limits the view to one request.
        server.reply("POST", "/2/files/download", status, status == 200 ? "MAP-BYTES" : "{\"error\":1}");
        server.reply("GET", "/2/files/download", status, status == 200 ? "MAP-BYTES" : "{\"error\":1}");
        SensitiveData::s_dropboxContentUrl = server.url("").toString(QUrl::StripTrailingSlash);
        CefDropbox view(nullptr, &m_window);
        QSignalSpy finished(&view, &CefDropbox::downloadFinished);
        view.jsCallDownload(QStringLiteral("tok"), QStringLiteral("/Plans/Roadmap.rmfx"));
        // The result arrives through the event loop after jsCallDownload has returned, so the test
        // waits until the expected number of signals is there.
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), codes.size(), 5000);
        QCOMPARE(server.requestCount(), 1);
        const FakeHttpServer::Request r = server.requests().at(0);
        QCOMPARE(r.header("authorization"), QByteArray("Bearer tok"));
        QCOMPARE(r.header("dropbox-api-arg"), QByteArray(R"({"path":"/Plans/Roadmap.rmfx"})"));
        // The drive path is repeated below DropDriveSDK: /Plans/Roadmap.rmfx becomes
        // DropDriveSDK/Plans/Roadmap.rmfx. The entry in the signal is the same path with
        // #$#/Dropbox in front, and both are passed on for failed downloads too.
        const QString local = cacheRoot() + "/DropDriveSDK/Plans/Roadmap.rmfx";
        for (int i = 0; i < codes.size(); ++i)
            QCOMPARE(finished.at(i), (QVariantList{codes.at(i), local, QStringLiteral("#$#/Dropbox/Plans/Roadmap.rmfx")}));
        QFile file(local);
        if (status == 200) {
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), QByteArray("MAP-BYTES"));
            // The cache is the user's alone.
            QCOMPARE(QFileInfo(cacheRoot() + "/DropDriveSDK").permissions() & (QFile::ReadOther | QFile::ReadGroup),
                     QFileDevice::Permissions());
        } else {
            // An error body must not end up in the cache, where it would look like a downloaded
            // map.
            QVERIFY(!file.exists());
        }
    }

    void dropboxDownloadRefusesPathsOutsideTheCache()
    {
        FakeHttpServer server;
        SensitiveData::s_dropboxContentUrl = server.url("").toString(QUrl::StripTrailingSlash);
        CefDropbox view(nullptr, &m_window);
        QSignalSpy finished(&view, &CefDropbox::downloadFinished);
        ModalResponder responder;
        responder.answer(QMessageBox::Ok);
        // Below DropDriveSDK the first ".." leads to the cache folder and the second one out of
        // it. The path is refused with code 5 and a message before anything is sent, which the
        // request count of 0 shows.
        view.jsCallDownload(QStringLiteral("tok"), QStringLiteral("/../../escape.rmfx"));
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 5000);
        QVERIFY(responder.waitDone());
        QCOMPARE(finished.at(0).at(0).toInt(), 5);
        QCOMPARE(server.requestCount(), 0);
    }

    void dropboxDownloadWithoutTokenOrPath()
    {
        CefDropbox view(nullptr, &m_window);
        QSignalSpy finished(&view, &CefDropbox::downloadFinished);
        // The path is good and the token is empty, and that is enough for code 3. Local file and
        // entry are then both empty, unlike after a download that the service turned down.
        view.jsCallDownload(QString(), QStringLiteral("/a.rmfx"));
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 5000);
        QCOMPARE(finished.at(0), (QVariantList{3, QString(), QString()}));
    }

    void dropboxUpload_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("sent");
        QTest::newRow("suffix added") << "/Plans/Roadmap" << "/Plans/Roadmap.rmfx";
        QTest::newRow("suffix in capitals kept") << "/Plans/ROADMAP.RMFX" << "/Plans/ROADMAP.RMFX";
        // A target ending in a slash names no file, so the name given to prepareSave is appended:
        // /Plans/ and Plan.rmfx give /Plans/Plan.rmfx.
        QTest::newRow("folder takes the name") << "/Plans/" << "/Plans/Plan.rmfx";
    }
    void dropboxUpload()
    {
        QFETCH(QString, target);
        QFETCH(QString, sent);
        QTemporaryDir dir;
        const QString local = dir.filePath("Plan.rmfx");
        {
            // The inner block closes the file and so writes out its buffer. Without it the upload
            // could read an empty file.
            QFile f(local);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("PK-MAP");
        }
        FakeHttpServer server;
        server.reply("POST", "/2/files/upload", 200, "{}");
        SensitiveData::s_dropboxContentUrl = server.url("").toString(QUrl::StripTrailingSlash);
        CefDropbox view(nullptr, &m_window);
        // jsCallUpload takes just the token and the target, so the local file and its name have to
        // be left with the view beforehand.
        view.prepareSave(QStringLiteral("Dropbox"), local, QStringLiteral("Plan.rmfx"), QString(), false, false);
        QSignalSpy finished(&view, &CefDropbox::uploadFinished);
        view.jsCallUpload(QStringLiteral("tok"), target);
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 5000);
        QCOMPARE(finished.at(0).at(0).toInt(), 0);
        QCOMPARE(finished.at(0).at(1).toString(), "#$#/Dropbox" + sent);
        const FakeHttpServer::Request r = server.requests().at(0);
        QCOMPARE(r.header("authorization"), QByteArray("Bearer tok"));
        // Compared as text, including the blanks after the colons, which the download argument
        // does not have. The path is the completed one with its suffix, not the target the page
        // passed.
        QCOMPARE(r.header("dropbox-api-arg"),
                 "{\"path\": \"" + sent.toUtf8() + "\", \"mode\": \"overwrite\", \"autorename\": true}");
        QCOMPARE(r.header("content-type"), QByteArray("application/octet-stream"));
        QCOMPARE(r.body, QByteArray("PK-MAP"));
        // The flag must be clear once the upload has finished, or a later waitForDriveReply would
        // sit out its full time.
        QVERIFY(!drive::replyPending);
    }

    void dropboxUploadWithoutAnswerEndsAfterTheWait()
    {
        QTemporaryDir dir;
        const QString local = dir.filePath("Plan.rmfx");
        {
            QFile f(local);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("PK");
        }
        FakeHttpServer server;
        // The answer is held back for 60000, far longer than the shortened wait of 400 and the
        // 5000 the check allows. The finish seen below can thus come just from the view giving up.
        server.reply("POST", "/2/files/upload", 200, "{}", {}, 60000);
        SensitiveData::s_dropboxContentUrl = server.url("").toString(QUrl::StripTrailingSlash);
        drive::replyWaitMs = 400;
        CefDropbox view(nullptr, &m_window);
        view.prepareSave(QStringLiteral("Dropbox"), local, QString(), QString(), false, false);
        QSignalSpy finished(&view, &CefDropbox::uploadFinished);
        view.jsCallUpload(QStringLiteral("tok"), QStringLiteral("/Plans/Roadmap"));
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 5000);
        QCOMPARE(finished.at(0).at(0).toInt(), 1);
        // Giving up must also stop the transfer: either no upload is left or it no longer runs.
        QVERIFY(!view.runningUpload() || !view.runningUpload()->isRunning());
    }

    void dropboxSaveWatchdog()
    {
        drive::replyWaitMs = 300;
        CefDropbox view(nullptr, &m_window);
        QSignalSpy finished(&view, &CefDropbox::uploadFinished);
        // Set to true first, so that the check after prepareSave proves that the call itself
        // clears the flag and does not merely find it clear.
        drive::pageCalled = true;
        // The last argument is true here and false in the upload tests; with it the view expects a
        // call from the page within replyWaitMs. When none comes it ends the save with code 5 and
        // an empty entry.
        view.prepareSave(QStringLiteral("Dropbox"), QString(), QString(), QString(), false, true);
        QVERIFY(!drive::pageCalled);
        QVERIFY(finished.wait(5000));
        // A page call before the watchdog keeps it quiet.
        view.prepareSave(QStringLiteral("Dropbox"), QString(), QString(), QString(), false, true);
        view.jsCallAuthorize(QStringLiteral("sl.T"));
        // 900 ms is three times the wait of 300, so a watchdog that was still armed would have
        // fired by now. The count stays at 1 from the first save.
        QVERIFY(!finished.wait(900));
        QCOMPARE(finished.size(), 1);
        // Just the first two arguments are compared; what follows them is left open.
        QCOMPARE(finished.at(0).mid(0, 2), (QVariantList{5, QString()}));
    }

    void dropboxQuick_data()
    {
        QTest::addColumn<bool>("busy");
        QTest::addColumn<bool>("sent");
        QTest::newRow("busy flag set") << true << true;
        QTest::newRow("busy flag clear") << false << false;
    }
    // The quick calls are static and need no view, so the caller's busy flag is their sole
    // permission to run. With the flag clear both return an empty string and send nothing.
    void dropboxQuick()
    {
        QFETCH(bool, busy);
        QFETCH(bool, sent);
        QTemporaryDir dir;
        const QString local = dir.filePath("Roadmap.rmfx");
        {
            QFile f(local);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("PK-SAVE");
        }
        FakeHttpServer server;
        server.reply("GET", "/2/files/download", 200, "PK-OPEN");
        server.reply("POST", "/2/files/upload", 200, "{}");
        SensitiveData::s_dropboxContentUrl = server.url("").toString(QUrl::StripTrailingSlash);
        drive::driveQuickBusy = busy;
        const QString entry = QStringLiteral("#$#/Dropbox/Plans/Roadmap.rmfx");
        const QString opened = CefDropbox::openFileQuick(QStringLiteral("tok"), entry, &m_window);
        const QString saved = CefDropbox::uploadFile(QStringLiteral("tok"), local, entry, &m_window);
        if (!sent) {
            QCOMPARE(opened, QString());
            QCOMPARE(saved, QString());
            QCOMPARE(server.requestCount(), 0);
            return;
        }
        const QString cached = cacheRoot() + "/DropDriveSDK/Plans/Roadmap.rmfx";
        // The result joins two values with #@#: the local copy to open and the drive entry to
        // remember for saving. A caller has to split it there.
        QCOMPARE(opened, cached + "#@#" + entry);
        QCOMPARE(saved, entry);
        QCOMPARE(server.requestCount(), 2);
        // Requests are kept in the order they came, so 0 is the open and 1 the save.
        QCOMPARE(server.requests().at(0).header("dropbox-api-arg"), QByteArray(R"({"path":"/Plans/Roadmap.rmfx"})"));
        QCOMPARE(server.requests().at(1).header("dropbox-api-arg"),
                 QByteArray(R"({"path": "/Plans/Roadmap.rmfx", "mode": "overwrite", "autorename": true})"));
        QCOMPARE(server.requests().at(1).body, QByteArray("PK-SAVE"));
        QFile f(cached);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The cached copy still holds the opened bytes: the save read its own local file, PK-SAVE,
        // and left the cache alone.
        QCOMPARE(f.readAll(), QByteArray("PK-OPEN"));
    }

    void quickSaveOfAnEntryWithoutDropboxSendsNothing()
    {
        FakeHttpServer server;
        SensitiveData::s_dropboxContentUrl = server.url("").toString(QUrl::StripTrailingSlash);
        QTemporaryDir dir;
        const QString local = dir.filePath("a.rmfx");
        QFile f(local);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        // The flag is set so that the refusal can come from the entry alone, which lacks the
        // #$#/Dropbox prefix. With a clear flag the test would pass without looking at the entry.
        drive::driveQuickBusy = true;
        QCOMPARE(CefDropbox::uploadFile(QStringLiteral("tok"), local, QStringLiteral("/Plans/a.rmfx"), &m_window),
                 QString());
        QCOMPARE(server.requestCount(), 0);
    }

    // ---- drive texts

    void dropboxArgument_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("download");
        QTest::newRow("plain") << "/Plans/Roadmap.rmfx" << QByteArray(R"({"path":"/Plans/Roadmap.rmfx"})");
        QTest::newRow("non-ASCII as \\u")
            << QString::fromUtf8("/Pläne/Straße 日本.rmfx")
            << QByteArray("{\"path\":\"/Pl\\u00e4ne/Stra\\u00dfe \\u65e5\\u672c.rmfx\"}");
        QTest::newRow("quote and backslash") << "/a\"b\\c.rmfx" << QByteArray("{\"path\":\"/a\\\"b\\\\c.rmfx\"}");
        QTest::newRow("outside the BMP") << QString::fromUtf8("/😀.rmfx") << QByteArray("{\"path\":\"/\\ud83d\\ude00.rmfx\"}");
    }
    void dropboxArgument()
    {
        QFETCH(QString, path);
        QFETCH(QByteArray, download);
        QCOMPARE(drivefiles::dropboxDownloadArg(path), download);
        const QByteArray upload = drivefiles::dropboxUploadArg(path);
        // The argument travels as an HTTP header, so each byte has to be printable ASCII. The cast
        // matters where char is signed: a byte above 0x7f would otherwise compare as negative.
        for (char c : upload)
            QVERIFY(uchar(c) >= 0x20 && uchar(c) < 0x7f);
        // Reading the JSON back shows that the escapes stand for the original path, whichever way
        // they were written.
        const QJsonObject o = QJsonDocument::fromJson(upload).object();
        QCOMPARE(o.value("path").toString(), path);
        QCOMPARE(o.value("mode").toString(), QStringLiteral("overwrite"));
        QCOMPARE(o.value("autorename").toBool(), true);
    }

    void localFileOfADrivePath_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("local"); // below the root, "" for refused
        QTest::newRow("nested") << "/Plans/2026/Roadmap.rmfx" << "Plans/2026/Roadmap.rmfx";
        QTest::newRow("no leading slash") << "Roadmap.rmfx" << "Roadmap.rmfx";
        QTest::newRow("parent folder") << "/Plans/../../x.rmfx" << "";
        // This path would stay below the root, yet it is refused: the rule goes by the parts of
        // the path and not by where it would lead.
        QTest::newRow("current folder") << "/./x.rmfx" << "";
        QTest::newRow("backslash") << "/a\\..\\x.rmfx" << "";
        QTest::newRow("empty part") << "/a//x.rmfx" << "";
        QTest::newRow("control character") << QString("/a\nb.rmfx") << "";
        // The trailing slash leaves an empty last part, so there is no file name to write to.
        QTest::newRow("folder only") << "/Plans/" << "";
    }
    void localFileOfADrivePath()
    {
        QFETCH(QString, path);
        QFETCH(QString, local);
        QTemporaryDir root;
        const QString got = drivefiles::localFileFor(root.path(), path);
        QCOMPARE(got, local.isEmpty() ? QString() : root.path() + '/' + local);
        // localFileFor also creates the folders above the file, so that a download can open it for
        // writing straight away. For the nested row that is Plans/2026 below the root.
        if (!got.isEmpty())
            QVERIFY(QFileInfo(QFileInfo(got).path()).isDir());
    }

    void driveNameOfPath_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("strict");
        QTest::addColumn<QString>("name");
        QTest::newRow("google entry") << "P1#$#F1#$#/GoogleDrive/Plan.rmfx" << true << "GoogleDrive";
        QTest::newRow("dropbox entry") << "#$#/Dropbox/Plans/a.rmfx" << true << "Dropbox";
        // The strict search wants the #$# marker before the drive name, so a local folder that
        // happens to be called GoogleDrive does not count. The loose search in the next row
        // accepts it.
        QTest::newRow("local path naming the drive, strict") << "/home/u/GoogleDrive/x" << true << "";
        QTest::newRow("local path naming the drive, loose") << "/home/u/GoogleDrive/x" << false << "GoogleDrive";
        QTest::newRow("other case") << "#$#/dropbox/a.rmfx" << true << "";
        // The order of the search decides, not the position in the text: Dropbox stands first
        // here, but Google Drive is looked for first.
        QTest::newRow("both: Google first") << "#$#/Dropbox/#$#/GoogleDrive/" << true << "GoogleDrive";
    }
    void driveNameOfPath()
    {
        QFETCH(QString, path);
        QFETCH(bool, strict);
        QFETCH(QString, name);
        QCOMPARE(drive::driveNameOfPath(path, strict), name);
    }

    void waitForDriveReplyEnds()
    {
        drive::replyPending = true;
        // The timer can fire only if the wait keeps processing events. A wait that just slept
        // would run into its limit and return false.
        QTimer::singleShot(30, [] { drive::replyPending = false; });
        QVERIFY(drive::waitForDriveReply(5000));
        drive::replyPending = true;
        QElapsedTimer t;
        t.start();
        // Nobody clears the flag this time. After 100 ms the wait returns false and clears it
        // itself, so that a lost reply does not hold up the next one.
        QVERIFY(!drive::waitForDriveReply(100));
        QVERIFY(!drive::replyPending);
        QVERIFY(t.elapsed() >= 100);
    }

    // ---- the Google Drive sign-in

    void googleRedirect_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("code");
        QTest::newRow("code and scope") << "state=%1&code=4/0AbC-d_e&scope=https://www.googleapis.com/auth/drive"
                                        << "4/0AbC-d_e";
        // The code is handed on decoded: 4%2F0Ab arrives as 4/0Ab, the same form as a code sent
        // with a plain slash.
        QTest::newRow("encoded slash") << "state=%1&code=4%2F0Ab&scope=x" << "4/0Ab";
        QTest::newRow("no scope after the code") << "state=%1&code=4/xyz" << "4/xyz";
        QTest::newRow("wrong state") << "state=nope&code=4/xyz" << "";
        QTest::newRow("quote in the code") << "state=%1&code=4%22x" << "";
    }
    // Follows the same path as dropboxRedirect: the view opens the authorization address, the test
    // plays the browser's redirect, and the view turns the code into a script for the page.
    void googleRedirect()
    {
        QFETCH(QString, query);
        QFETCH(QString, code);
        SensitiveData::s_googleAuthUrl = QStringLiteral("https://accounts.google.test");
        SensitiveData::s_googleDriveClientId = QStringLiteral("client-1.apps");
        CefGoogleDrive view(nullptr, &m_window);
        QSignalSpy handed(&view, &CefGoogleDrive::codeHandedOn);
        view.googleOpenForm();
        QCOMPARE(m_browser.opened.size(), 1);
        const QUrl auth = m_browser.opened.at(0);
        QCOMPARE(auth.path(), QStringLiteral("/o/oauth2/v2/auth"));
        const QUrlQuery q(auth);
        QCOMPARE(q.queryItemValue("client_id"), QStringLiteral("client-1.apps"));
        QCOMPARE(q.queryItemValue("scope", QUrl::FullyDecoded), QStringLiteral("https://www.googleapis.com/auth/drive"));
        // Offline access is what makes Google issue a refresh token along with the access token.
        QCOMPARE(q.queryItemValue("access_type"), QStringLiteral("offline"));
        QCOMPARE(q.queryItemValue("response_type"), QStringLiteral("code"));
        QCOMPARE(q.queryItemValue("include_granted_scopes"), QStringLiteral("true"));
        const QString state = q.queryItemValue("state");
        QVERIFY(state.size() >= 24);
        // Kept as text and not rebuilt from the QUrl, because the script must repeat it letter for
        // letter: Google compares the redirect address of the token request with the one sent
        // here.
        const QString redirectUri = q.queryItemValue("redirect_uri", QUrl::FullyDecoded);
        const QUrl redirect(redirectUri);
        const QByteArray answer = askListener(quint16(redirect.port()), "/?" + query.arg(state).toLatin1());
        QVERIFY(answer.startsWith("HTTP/1.1 200 OK\r\n"));
        QVERIFY(answer.contains("Login successfully!"));
        if (code.isEmpty()) {
            QCOMPARE(handed.size(), 0);
            return;
        }
        QCOMPARE(handed.size(), 1);
        QCOMPARE(handed.at(0).at(0).toString(), WebLoginDialog::accessTokenScript(code, redirectUri));
        // The comparison with accessTokenScript shows that the view uses the shared builder; this
        // one fixes the text itself, so a change inside the builder is noticed as well.
        QCOMPARE(handed.at(0).at(0).toString(),
                 "app.$store.dispatch(\"getAccessToken\",{code:\"" + code + "\",redirect_uri:\"" + redirectUri + "\"})");
    }

    // ---- Google Drive transfers

    void googleDownload_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("entry");
        QTest::newRow("found") << 200 << 0 << "P1#$#F1#$#/GoogleDrive/Plan";
        // On failure the digits 203 are glued to the end of the entry, so Plan becomes Plan203.
        // The local path in the signal stays as it is.
        QTest::newRow("not found (203)") << 404 << 1 << "P1#$#F1#$#/GoogleDrive/Plan203";
    }
    void googleDownload()
    {
        QFETCH(int, status);
        QFETCH(int, code);
        QFETCH(QString, entry);
        FakeHttpServer server;
        server.reply("GET", "/drive/v3/files/F1?alt=media", status, status == 200 ? "G-MAP" : "{}");
        SensitiveData::s_googleDriveApiUrl = server.url("").toString(QUrl::StripTrailingSlash);
        CefGoogleDrive view(nullptr, &m_window);
        QSignalSpy finished(&view, &CefGoogleDrive::downloadFinished);
        QSignalSpy refresh(&view, &CefGoogleDrive::refreshToken);
        view.jsCallDownload(QStringLiteral("gtok"), QStringLiteral("Plan"), QStringLiteral("F1"), QStringLiteral("P1"));
        // No waiting here, unlike with Dropbox: jsCallDownload returns after the transfer has
        // ended and the signals have been sent.
        QCOMPARE(finished.size(), 1);
        const QString local = cacheRoot() + "/GGDriveSDK/Plan";
        QCOMPARE(finished.at(0), (QVariantList{code, local, entry}));
        QCOMPARE(refresh.at(0), (QVariantList{QStringLiteral("gtok"), QString(), false, 1u}));
        const FakeHttpServer::Request r = server.requests().at(0);
        QCOMPARE(r.target, QByteArray("/drive/v3/files/F1?alt=media"));
        QCOMPARE(r.header("authorization"), QByteArray("Bearer gtok"));
        QCOMPARE(QFile::exists(local), status == 200);
    }

    void googlePageUpload()
    {
        QTemporaryDir dir;
        const QString local = dir.filePath("Plan.rmfx");
        {
            QFile f(local);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("PK-GOOGLE");
        }
        FakeHttpServer server;
        server.reply("POST", "/upload/drive/v3/files?uploadType=multipart", 200, R"({"id":"NEW1","name":"Plan.rmfx"})");
        SensitiveData::s_googleDriveApiUrl = server.url("").toString(QUrl::StripTrailingSlash);
        CefGoogleDrive view(nullptr, &m_window);
        const QPixmap thumb = checkeredPicture();
        // Leaves the local file, its name and the thumbnail with the view. This has to come before
        // jsCallUpload, which passes just the token, the folder id and a name.
        view.sendSaveNameToPage(QStringLiteral("GoogleDrive"), local, QStringLiteral("Plan.rmfx"), QString(), false,
                                false, thumb);
        QSignalSpy finished(&view, &CefGoogleDrive::uploadFinished);
        view.jsCallUpload(QStringLiteral("gtok"), QStringLiteral("P1"), QStringLiteral("Plan"));
        QCOMPARE(finished.size(), 1);
        QCOMPARE(finished.at(0).at(0).toInt(), 0);
        // An entry is the folder id, the file id and the path, joined by #$#. The file id NEW1
        // comes from the service's answer, and the suffix was added to the page's name Plan.
        QCOMPARE(finished.at(0).at(1).toString(), QStringLiteral("P1#$#NEW1#$#/GoogleDrive/Plan.rmfx"));
        const FakeHttpServer::Request r = server.requests().at(0);
        QCOMPARE(r.method, QByteArray("POST"));
        QCOMPARE(r.target, QByteArray("/upload/drive/v3/files?uploadType=multipart"));
        QCOMPARE(r.header("authorization"), QByteArray("Bearer gtok"));
        QVERIFY(r.header("content-type").startsWith("multipart/form-data; boundary="));
        QVERIFY(r.body.contains("PK-GOOGLE"));
        const QJsonObject meta = metadataOf(r.body);
        QCOMPARE(meta.value("mimeType").toString(), QStringLiteral("application/zip"));
        QCOMPARE(meta.value("name").toString(), QStringLiteral("Plan.rmfx"));
        QCOMPARE(meta.value("parents").toArray(), QJsonArray{"P1"});
        // A new file names its folder under "parents"; "addParents" belongs to the update of a
        // known file, as googleQuickSave shows.
        QVERIFY(!meta.contains("addParents"));
        const QString image = meta.value("contentHints").toObject().value("thumbnail").toObject().value("image").toString();
        QVERIFY(!image.isEmpty());
        // The Drive API takes the thumbnail as URL-safe Base64, where - and _ replace + and /. The
        // padding is left off too.
        QVERIFY(!image.contains('=') && !image.contains('+') && !image.contains('/'));
        QImage decoded;
        QVERIFY(decoded.loadFromData(QByteArray::fromBase64(image.toLatin1(), QByteArray::Base64UrlEncoding), "PNG"));
        QCOMPARE(decoded.size(), thumb.size());
        // Keys in sorted order, compact.
        const int start = r.body.indexOf("{\"contentHints\"");
        QVERIFY(start > 0);
        QVERIFY(r.body.indexOf("\"mimeType\"", start) < r.body.indexOf("\"name\"", start));
        QVERIFY(r.body.indexOf("\"name\"", start) < r.body.indexOf("\"parents\"", start));
    }

    void googleQuickSave_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QByteArray>("target");
        QTest::addColumn<QString>("parentKey");
        QTest::addColumn<QString>("result");
        QTest::newRow("known file: PATCH keeps the id")
            << "P1#$#F1#$#/GoogleDrive/Plan.rmfx" << QByteArray("PATCH")
            << QByteArray("/upload/drive/v3/files/F1?uploadType=multipart") << "addParents"
            << "P1#$#F1#$#/GoogleDrive/Plan.rmfx";
        // This entry has neither folder nor file id. The metadata then names no folder, and the
        // result starts with the marker, because the part for the folder id stays empty.
        QTest::newRow("root folder: POST, the new id")
            << "/GoogleDrive/Plan.rmfx" << QByteArray("POST") << QByteArray("/upload/drive/v3/files?uploadType=multipart")
            << "" << "#$#N2#$#/GoogleDrive/Plan.rmfx";
        // Two markers in a row mean an empty file id between them. There is nothing to update, so
        // a new file is posted into P1, and its id N2 fills the gap in the result.
        QTest::newRow("folder, no id: POST into it")
            << "P1#$##$#/GoogleDrive/Plan.rmfx" << QByteArray("POST")
            << QByteArray("/upload/drive/v3/files?uploadType=multipart") << "parents" << "P1#$#N2#$#/GoogleDrive/Plan.rmfx";
    }
    void googleQuickSave()
    {
        QFETCH(QString, entry);
        QFETCH(QByteArray, method);
        QFETCH(QByteArray, target);
        QFETCH(QString, parentKey);
        QFETCH(QString, result);
        QTemporaryDir dir;
        const QString local = dir.filePath("Plan.rmfx");
        {
            QFile f(local);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("PK");
        }
        FakeHttpServer server;
        // Both answers are ready in each row, so the entry alone decides between update and new
        // file. The method and target below show which way it went.
        server.reply("PATCH", "/upload/drive/v3/files/F1?uploadType=multipart", 200, R"({"id":"F1"})");
        server.reply("POST", "/upload/drive/v3/files?uploadType=multipart", 200, R"({"id":"N2"})");
        SensitiveData::s_googleDriveApiUrl = server.url("").toString(QUrl::StripTrailingSlash);
        // The busy flag is clear, as init left it, and the upload still goes out;
        // CefDropbox::uploadFile would send nothing. The null picture is why no contentHints may
        // appear in the metadata.
        QCOMPARE(CefGoogleDrive::uploadFile(QStringLiteral("gtok"), local, entry, &m_window, QPixmap()), result);
        QCOMPARE(server.requestCount(), 1);
        const FakeHttpServer::Request r = server.requests().at(0);
        QCOMPARE(r.method, method);
        QCOMPARE(r.target, target);
        const QJsonObject meta = metadataOf(r.body);
        // Exactly the expected key may be present. For the root folder row parentKey is empty and
        // matches neither, so both must be missing.
        for (const char* key : {"parents", "addParents"})
            QCOMPARE(meta.contains(key), parentKey == key);
        if (!parentKey.isEmpty())
            QCOMPARE(meta.value(parentKey).toArray(), QJsonArray{"P1"});
        QVERIFY(!meta.contains("contentHints"));
    }

    void googleQuickOpen()
    {
        FakeHttpServer server;
        server.reply("GET", "/drive/v3/files/F1?alt=media", 200, "G-OPEN");
        SensitiveData::s_googleDriveApiUrl = server.url("").toString(QUrl::StripTrailingSlash);
        const QString entry = QStringLiteral("P1#$#F1#$#/GoogleDrive/Plan.rmfx");
        // With the busy flag clear the open is turned down without a request, as in the Dropbox
        // test. The flag is then set and the same call goes through.
        QCOMPARE(CefGoogleDrive::openFileQuick(QStringLiteral("gtok"), entry, &m_window), QString());
        QCOMPARE(server.requestCount(), 0);
        drive::driveQuickBusy = true;
        const QString local = CefGoogleDrive::openFileQuick(QStringLiteral("gtok"), entry, &m_window);
        // The result is the plain local path, without the #@# and entry that
        // CefDropbox::openFileQuick appends.
        QCOMPARE(local, cacheRoot() + "/GGDriveSDK/Plan.rmfx");
        QFile f(local);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("G-OPEN"));
    }

    void googleRootFolderSave()
    {
        CefGoogleDrive view(nullptr, &m_window);
        QSignalSpy root(&view, &CefGoogleDrive::saveGoogleRoot);
        view.saveToRootFolder(QStringLiteral("Plan"), QStringLiteral("gtok"));
        QCOMPARE(root.size(), 1);
        // The view hands name and token on and adds the drive's name as the third value; the call
        // itself needs no service address.
        QCOMPARE(root.at(0), (QVariantList{"Plan", "gtok", "GoogleDrive"}));
    }

    // ---- the views' page calls

    void pageCallsReachTheDriveViews_data()
    {
        QTest::addColumn<int>("type");
        QTest::newRow("Dropbox") << 6;
        QTest::newRow("Google Drive") << 7;
    }
    void pageCallsReachTheDriveViews()
    {
        QFETCH(int, type);
        // Declared before the handler, so it is destroyed after it: the handler works with the
        // bare pointer and does not outlive the view.
        std::unique_ptr<CefBrowserBase> view;
        if (type == 6)
            view.reset(new CefDropbox(nullptr, &m_window));
        else
            view.reset(new CefGoogleDrive(nullptr, &m_window));
        CefViewHandler handler(type, &m_window, view.get());
        // A page call without a matching method on the view would be listed here, and its name
        // appears in the failure message.
        QVERIFY2(handler.unwired().isEmpty(), qPrintable(handler.unwired().join(' ')));
        if (type == 6) {
            // The view is held as CefBrowserBase, so the signal is named by its text signature,
            // which Qt looks up in the real class at run time. The text has to match the
            // declaration's argument types.
            QSignalSpy refresh(view.get(), SIGNAL(refreshToken(QString, QString, bool, uint)));
            handler.dispatch(QStringLiteral("jsCallAuthorize"), {QStringLiteral("sl.T")});
            QCOMPARE(refresh.size(), 1);
        } else {
            QSignalSpy root(view.get(), SIGNAL(saveGoogleRoot(QString, QString, QString)));
            // Goes by the name the page uses, jsCallSaveRootFolder, and ends in the same
            // saveGoogleRoot signal that googleRootFolderSave gets from a direct call.
            handler.dispatch(QStringLiteral("jsCallSaveRootFolder"), {QStringLiteral("a"), QStringLiteral("t")});
            QCOMPARE(root.size(), 1);
        }
    }
};

// The class with Q_OBJECT is declared in this source file and not in a header, so its generated
// moc code has to be included below it.
QTEST_MAIN(TestCloudDrives)
#include "test_cloud_drives.moc"
