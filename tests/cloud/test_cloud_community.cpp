/*
 * Follows a cloud page's file requests, first in pieces and then as a whole. The table tests give
 * plain values to functions that clean names, split paths, parse JSON and build addresses, without
 * a window. The download tests run DownloadManager against a local HTTPS server and read the
 * outcome from its downloadError signal, which reports success too, as 10000. The last tests build
 * a main window, emit the handler's signals or call the page directly, and then look at the open
 * documents, the server's requests and the page's file name. Storage address, language pack and
 * busy flag are static, so cleanup resets them after each row.
 */
#include <QtTest>

#include <QMainWindow>
#include <QTemporaryDir>

#include "AppFrame.h"
#include "AppWindow.h"
#include "CefBridge.h"
#include "CefGeneralView.h"
#include "CefViewHandler.h"
#include "JXCloudManager.h"
#include "JXDocument.h"
#include "JXFilePathManager.h"
#include "JXVersion.h"
#include "DocumentCommands.h"
#include "MdiView.h"
#include "SensitiveData.h"
#include "TestSignIn.h"
#include "TestSupport.h"
#include "WebCommunityHelp.h"

// The service pages' file requests: names handed to the page, upload paths,
// community requests, their downloads and what they open.
class TestCloudCommunity : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Must come before the first request to a server made with FakeHttpServer::Https, whose
        // certificate the network layer would otherwise refuse.
        FakeHttpServer::trustCertificate();
        // Lets a signal spy keep the QFileInfo argument of DownloadManager::finished, which a test
        // later reads back with value<QFileInfo>().
        qRegisterMetaType<QFileInfo>();
    }
    void cleanup()
    {
        SensitiveData::clear();
        JXVersion::s_langPackingID = 0;
        // A test that stops at a failed check may leave the flag set, and the page would then drop
        // the community requests of the next test.
        CefGeneralView::s_communityBusy = false;
    }

    void pageName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("pack");
        QTest::addColumn<QString>("sent");
        // "/" and ":" are taken out, not replaced, and the suffix is added: "a/b:c" becomes
        // "abc.rmfx".
        QTest::newRow("path characters") << "a/b:c" << 0 << "abc.rmfx";
        // When nothing is left the result stays empty, not a bare ".rmfx".
        QTest::newRow("only removed ones") << "/:*?\"<>|" << 0 << "";
        // The suffix is recognised in any case and kept as written, so no second one is added.
        QTest::newRow("kept suffix") << "Plan.RMFX" << 0 << "Plan.RMFX";
        QTest::newRow("line breaks") << "a\nb\tc" << 0 << "abc.rmfx";
        // With language pack 4 the 40 characters are cut to 30, and the suffix comes on top of
        // those 30. With pack 0, in the next row, all 40 stay.
        QTest::newRow("home market cut") << QString(40, 'x') << 4 << QString(30, 'x') + ".rmfx";
        QTest::newRow("elsewhere 200") << QString(40, 'x') << 0 << QString(40, 'x') + ".rmfx";
    }
    void pageName()
    {
        QFETCH(QString, name);
        QFETCH(int, pack);
        QFETCH(QString, sent);
        JXVersion::s_langPackingID = pack;
        QCOMPARE(CefGeneralView::pageNameOf(name), sent);
    }

    void uploadPath_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("name");
        // The folder comes back below "/Personal/" and with its closing slash: "/docs/plan.rmfx"
        // gives "/Personal/docs/" and "plan.rmfx". A path that already starts with "/Personal/"
        // does not get it twice.
        QTest::newRow("plain") << "/docs/plan.rmfx" << true << "/Personal/docs/" << "plan.rmfx";
        QTest::newRow("personal") << "/Personal/docs/plan.rmfx" << true << "/Personal/docs/" << "plan.rmfx";
        QTest::newRow("root") << "/plan.rmfx" << true << "/Personal/" << "plan.rmfx";
        // Paths with "..", without a leading slash, with an empty part or with a backslash are
        // refused whole; none of them is repaired into a usable path.
        QTest::newRow("climbs") << "/docs/../../plan.rmfx" << false << "" << "";
        QTest::newRow("relative") << "docs/plan.rmfx" << false << "" << "";
        QTest::newRow("empty part") << "/docs//plan.rmfx" << false << "" << "";
        QTest::newRow("backslash") << "/docs/..\\plan.rmfx" << false << "" << "";
    }
    void uploadPath()
    {
        QFETCH(QString, path);
        QFETCH(bool, ok);
        QFETCH(QString, folder);
        QFETCH(QString, name);
        QString gotFolder, gotName;
        QCOMPARE(CefGeneralView::splitUploadPath(path, &gotFolder, &gotName), ok);
        // On a refusal only the return value counts; the test makes no claim about the two output
        // strings.
        if (ok) {
            QCOMPARE(gotFolder, folder);
            QCOMPARE(gotName, name);
        }
    }

    // After a cloud save the page lists the saved folder, below the personal one.
    void savedFolder_data()
    {
        QTest::addColumn<QString>("remotePath");
        QTest::addColumn<QString>("folder");
        // Both the leading "/Personal/" and the file name go, so "/Personal/a/b.rmfx" gives "a/",
        // and a file directly in the root gives an empty folder.
        QTest::newRow("sub-folder") << "/Personal/a/b.rmfx" << "a/";
        QTest::newRow("root") << "/Personal/b.rmfx" << "";
        // Only the first "Personal" is the root; a folder of the same name further down stays in
        // the path.
        QTest::newRow("folder named Personal") << "/Personal/a/Personal/b.rmfx" << "a/Personal/";
        // A path outside the personal folder keeps its full form with the leading slash, which
        // tells it apart from a personal one.
        QTest::newRow("team") << "/Team/7/b.rmfx" << "/Team/7/";
    }
    void savedFolder()
    {
        QFETCH(QString, remotePath);
        QFETCH(QString, folder);
        QCOMPARE(CefGeneralView::savedFolderOf(remotePath), folder);
    }

    void parseRequest_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("objectPath");
        QTest::addColumn<QString>("action");
        // For a clone (kind 1) the id is put in front of the suffix, so the file name itself
        // carries it: "Mind.rmfx" with id 42 becomes "Mind&PublishID=42.rmfx". The object path
        // gets the leading slash that "obj" lacks.
        QTest::newRow("clone with id") << QByteArray(R"({"type":"clone","id":42,"fileName":"Mind.rmfx","obj":"t/Mind.rmfx","sign":"a%3Db"})")
                                       << true << 1 << "Mind&PublishID=42.rmfx" << "/t/Mind.rmfx" << "";
        // Without a fileName the name is the last part of the path, after percent-decoding:
        // "a%20b.rmfx" becomes "a b.rmfx".
        QTest::newRow("open without id") << QByteArray(R"({"type":"open","path":"/u1/Personal/a%20b.rmfx","query":"q=1"})")
                                         << true << 2 << "a b.rmfx" << "/u1/Personal/a b.rmfx" << "";
        // Has the same kind as "open", but the type is also kept in pendingAction, which stays
        // empty for a plain open.
        QTest::newRow("share") << QByteArray(R"({"type":"rClickShare","path":"/u/Personal/x.rmfx"})") << true << 2
                               << "x.rmfx" << "/u/Personal/x.rmfx" << "rClickShare";
        // The folder parts of the page's file name are dropped and the suffix added, so "../../y"
        // can only name "y.rmfx" in the target folder. The object path still comes from "path".
        QTest::newRow("download") << QByteArray(R"({"type":"download","path":"/u/x.rmfx","fileName":"../../y"})")
                                  << true << 4 << "y.rmfx" << "/u/x.rmfx" << "";
        // An unknown type is valid input and yields kind 0; only text that is not a JSON object,
        // as in the next two rows, makes parse fail.
        QTest::newRow("other type") << QByteArray(R"({"type":"dance"})") << true << 0 << ".rmfx" << "" << "";
        QTest::newRow("no json") << QByteArray("{type") << false << 0 << "" << "" << "";
        QTest::newRow("array") << QByteArray("[1]") << false << 0 << "" << "" << "";
    }
    void parseRequest()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, ok);
        QFETCH(int, kind);
        QFETCH(QString, fileName);
        QFETCH(QString, objectPath);
        QFETCH(QString, action);
        CommunityRequest r;
        QCOMPARE(CommunityRequest::parse(json, false, &r), ok);
        // After a failed parse the request's fields have no promised content, so they are not
        // compared.
        if (!ok)
            return;
        QCOMPARE(r.kind(), kind);
        QCOMPARE(r.item.fileName, fileName);
        QCOMPARE(r.item.objectPath, objectPath);
        QCOMPARE(r.pendingAction, action);
    }

    // The page's values never move the request off the storage host.
    void signedAddressStaysOnStorage_data()
    {
        QTest::addColumn<QString>("objectPath");
        QTest::addColumn<QString>("address");
        // The address is the storage host, the object path and, after "?", the signature.
        QTest::newRow("object") << "/u/Personal/x.rmfx" << "https://bucket.example.org/u/Personal/x.rmfx?X-Sig=1";
        // Joined directly to the host, a path starting with "@" would turn the storage host into
        // user info and the text after it into the host. The address comes back empty instead.
        QTest::newRow("user info") << "@evil.example/x.rmfx" << "";
        // Behind the host a double slash is only part of the path, so this one is accepted and the
        // host stays the same.
        QTest::newRow("double slash") << "//evil.example/x.rmfx"
                                      << "https://bucket.example.org//evil.example/x.rmfx?X-Sig=1";
        // Would be read as a port of the storage host, so it is refused.
        QTest::newRow("port") << ":8080/x.rmfx" << "";
        // Without a slash the text would lengthen the host name to "bucket.example.orgx.rmfx", a
        // different host.
        QTest::newRow("no slash") << "x.rmfx" << "";
    }
    void signedAddressStaysOnStorage()
    {
        QFETCH(QString, objectPath);
        QFETCH(QString, address);
        // Ends without a slash, so the object path has to bring its own; the refused rows depend
        // on that.
        SensitiveData::s_s3BucketUrl = QStringLiteral("https://bucket.example.org");
        CommunityFileItem item;
        item.objectPath = objectPath;
        item.signature = QStringLiteral("X-Sig=1");
        QCOMPARE(community::signedAddress(item, false).toString(), address);
    }

    void freeName()
    {
        // "Plan" and "Plan1" are taken, so the first free number is 2. The result has no suffix,
        // although the list entries do.
        QCOMPARE(community::freeCloudName("Plan", {"Plan.rmfx", "Plan1.rmfx"}), QStringLiteral("Plan2"));
        // Names are compared with case, so "plan.rmfx" does not occupy "Plan".
        QCOMPARE(community::freeCloudName("Plan", {"plan.rmfx"}), QStringLiteral("Plan"));
        QStringList all{"P.rmfx"};
        for (int i = 1; i <= 200; ++i)
            all << QStringLiteral("P%1.rmfx").arg(i);
        // Every name up to P200 is taken: the next one, never a taken one.
        QCOMPARE(community::freeCloudName("P", all), QStringLiteral("P201"));
        // With P150 free again the lowest gap is used, not the number after the highest.
        all.removeAll(QStringLiteral("P150.rmfx"));
        QCOMPARE(community::freeCloudName("P", all), QStringLiteral("P150"));
    }

    // Only the leading user folder leaves an opened file's object path.
    void openedCloudPath_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("objectPath");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("cloudPath");
        // The signed-in user here is "u1", so "/u1" is cut off and the path starts at
        // "/Personal/".
        QTest::newRow("open") << 2 << "/u1/Personal/Shared.rmfx" << "" << "/Personal/Shared.rmfx";
        // Later parts equal to the user's name stay, both the folder "u1" and the file "u1.rmfx".
        QTest::newRow("name repeats the user") << 2 << "/u1/Personal/u1/u1.rmfx" << "" << "/Personal/u1/u1.rmfx";
        // The user folder is recognised without its leading slash too, and the result still begins
        // with one.
        QTest::newRow("no leading slash") << 2 << "u1/Personal/a.rmfx" << "" << "/Personal/a.rmfx";
        QTest::newRow("another user's folder") << 2 << "/x/Personal/u1.rmfx" << "" << "/x/Personal/u1.rmfx";
        // The folder is compared as a whole part: "u10" starts with "u1" but is another user's, so
        // nothing is cut.
        QTest::newRow("user name as a prefix") << 2 << "/u10/Personal/a.rmfx" << "" << "/u10/Personal/a.rmfx";
        // For kind 3 the path is built from the file name below "/Team/"; the object path "/t/obj"
        // plays no part in it.
        QTest::newRow("team") << 3 << "/t/obj" << "Plan.rmfx" << "/Team/Plan.rmfx";
        // A clone opens as a new map, so it has no cloud path yet.
        QTest::newRow("clone") << 1 << "/u1/t.rmfx" << "t.rmfx" << "";
    }
    void openedCloudPath()
    {
        QFETCH(int, kind);
        QFETCH(QString, objectPath);
        QFETCH(QString, fileName);
        QFETCH(QString, cloudPath);
        CommunityRequest request;
        request.item.kind = kind;
        request.item.objectPath = objectPath;
        request.item.fileName = fileName;
        QCOMPARE(community::cloudPathForOpened(request, QStringLiteral("u1")), cloudPath);
    }

    void cachedTemplateFound()
    {
        QTemporaryDir dir;
        // Opening for writing creates the empty file, and the temporary QFile closes it again at
        // the end of the statement. Only the name matters here, since title, id and entity tag are
        // all read from it.
        QFile(dir.filePath("Mind&PublishID=42&ETag=\"abc\".rmfx")).open(QIODevice::WriteOnly);
        // The id 420 begins with 42, so a search that only compared the start of the id could pick
        // the wrong template.
        QFile(dir.filePath("Mind&PublishID=420&ETag=x.rmfx")).open(QIODevice::WriteOnly);
        const QFileInfo found = community::findCachedTemplate(QDir(dir.path()), "42");
        QCOMPARE(found.fileName(), QStringLiteral("Mind&PublishID=42&ETag=\"abc\".rmfx"));
        QCOMPARE(community::cachedETag(found.fileName()), QStringLiteral("\"abc\""));
        QCOMPARE(community::cachedTitle(found.fileName()), QStringLiteral("Mind"));
        // The reverse case: "4" is the start of both stored ids and must match neither.
        QVERIFY(!community::findCachedTemplate(QDir(dir.path()), "4").exists());
    }

    // A download from the storage service: the file when 200, the status otherwise,
    // the cached copy's tag sent along.
    void downloadWritesOrReports_data()
    {
        // The codes are the values expected from downloadError, in order: 10000 for a written
        // file, otherwise the HTTP status as it came.
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("eTag");
        QTest::addColumn<QList<uint>>("codes");
        QTest::newRow("ok") << 200 << "" << QList<uint>{10000};
        QTest::newRow("not found") << 404 << "" << QList<uint>{404};
        QTest::newRow("cached copy current") << 304 << "abc" << QList<uint>{304};
        // The redirect is not followed: its status is reported, and the request count checked
        // below stays at 1.
        QTest::newRow("redirect") << 302 << "" << QList<uint>{302};
    }
    void downloadWritesOrReports()
    {
        QFETCH(int, status);
        QFETCH(QString, eTag);
        QFETCH(QList<uint>, codes);
        FakeHttpServer server(FakeHttpServer::Https);
        server.reply("GET", "/u/Team/x.rmfx", status, status == 200 ? QByteArray("map bytes") : QByteArray(),
                     {{"ETag", "\"new\""}, {"Location", "https://elsewhere.example/x.rmfx"}});
        SensitiveData::s_s3BucketUrl = server.url("/").toString();
        QTemporaryDir dir;
        // An older file of the same name lies in the target folder, so each row shows whether the
        // download replaces it or leaves it alone.
        QFile old(dir.filePath("x.rmfx"));
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old");
        // Closed before the download starts, so that "old" is on disk when the file is read back
        // at the end.
        old.close();
        DownloadManager download;
        QSignalSpy finished(&download, &DownloadManager::finished);
        QSignalSpy errors(&download, &DownloadManager::downloadError);
        CommunityFileItem item;
        item.kind = 2;
        item.objectPath = "/u/Team/x.rmfx";
        item.signature = "sig=1";
        item.query = "sig=1";
        item.fileName = "x.rmfx";
        item.eTag = eTag;
        download.setTargetDir(QDir(dir.path()));
        download.enqueueItem(item);
        // downloadError is the signal to wait for because it comes with every outcome, while
        // finished comes only with a 200.
        QVERIFY(errors.wait(10000));
        QList<uint> got;
        for (const QList<QVariant>& e : errors)
            got << e.at(0).toUInt();
        QCOMPARE(got, codes);
        QCOMPARE(server.requestCount(), 1);
        // Without a cached tag the header is absent and reads as empty; with "abc" the tag is sent
        // exactly as given.
        QCOMPARE(server.requests().at(0).header("if-none-match"), eTag.toLatin1());
        QCOMPARE(server.requests().at(0).query, QByteArray("sig=1"));
        QFile file(dir.filePath("x.rmfx"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), status == 200 ? QByteArray("map bytes") : QByteArray("old"));
        QCOMPARE(finished.size(), status == 200 ? 1 : 0);
        if (status == 200) {
            QCOMPARE(finished.at(0).at(0).value<QFileInfo>().absoluteFilePath(), QFileInfo(file).absoluteFilePath());
            // The third argument of finished is the server's new entity tag, with its quotes still
            // on.
            QCOMPARE(finished.at(0).at(2).toString(), QStringLiteral("\"new\""));
        }
    }

    // The queue: one item at a time, the first of a list; an empty start says so;
    // an already-open personal file is not downloaded; an unwritable folder fails.
    void downloadQueue()
    {
        FakeHttpServer server(FakeHttpServer::Https);
        for (const char* path : {"/u/Team/a.rmfx", "/u/Team/b.rmfx", "/u/Team/c.rmfx", "/u/Personal/d.rmfx"})
            server.reply("GET", path, 200, "bytes");
        SensitiveData::s_s3BucketUrl = server.url("/").toString();
        QTemporaryDir dir;
        DownloadManager download;
        download.setTargetDir(QDir(dir.path()));
        QSignalSpy errors(&download, &DownloadManager::downloadError);
        QSignalSpy finished(&download, &DownloadManager::finished);
        // Takes the file name from the last part of the path, so "/u/Team/a.rmfx" is saved as
        // "a.rmfx".
        auto itemFor = [](const QString& path) {
            CommunityFileItem item;
            item.kind = 2;
            item.objectPath = path;
            item.query = item.signature = QStringLiteral("s=1");
            item.fileName = QFileInfo(path).fileName();
            return item;
        };
        // Of the three items only the first is fetched. The others are dropped, not kept for
        // later, as the empty queue further down shows.
        download.enqueueItems({itemFor("/u/Team/a.rmfx"), itemFor("/u/Team/b.rmfx"), itemFor("/u/Team/c.rmfx")});
        QVERIFY(errors.wait(10000));
        // takeFirst also empties the spy, so each step below sees only its own code.
        QCOMPARE(errors.takeFirst().at(0).toUInt(), 10000u);
        QCOMPARE(server.requestCount(), 1);
        QCOMPARE(server.requests().at(0).path, QByteArray("/u/Team/a.rmfx"));
        QVERIFY(QFile::exists(dir.filePath("a.rmfx")));
        QVERIFY(!QFile::exists(dir.filePath("b.rmfx")));
        QVERIFY(!download.hasQueuedItem());

        download.startNextDownload();
        // Checked without a wait: the code for an empty queue, 30000, is sent from within
        // startNextDownload.
        QCOMPARE(errors.size(), 1);
        QCOMPARE(errors.takeFirst().at(0).toUInt(), 30000u);

        // The receiver of judgeOpened finds the file open: done, nothing fetched.
        QStringList asked;
        // Runs directly inside the emission, so setAlreadyOpen is in effect when the manager goes
        // on and decides whether to fetch.
        connect(&download, &DownloadManager::judgeOpened, this, [&](const QString& path) {
            asked << path;
            download.setAlreadyOpen(true);
        });
        download.enqueueItem(itemFor("/u/Personal/d.rmfx"));
        QVERIFY(errors.wait(10000));
        // The receiver is given the path without the leading user part: "/u/Personal/d.rmfx" is
        // asked about as "/Personal/d.rmfx".
        QCOMPARE(asked, QStringList{"/Personal/d.rmfx"});
        // A file that is already open counts as success and gives 10000, although the server's
        // count stays at 1.
        QCOMPARE(errors.takeFirst().at(0).toUInt(), 10000u);
        QCOMPARE(server.requestCount(), 1);
        QVERIFY(!QFile::exists(dir.filePath("d.rmfx")));
        // Left connected, the lambda would report the next item as open as well, and the folder
        // check below would not test writing.
        disconnect(&download, &DownloadManager::judgeOpened, this, nullptr);

        // A folder that cannot be written: no success, no file.
        download.setTargetDir(QDir(dir.filePath("missing/folder")));
        // The spy is not emptied between the steps, so the check compares with the count reached
        // so far.
        const int before = finished.size();
        download.enqueueItem(itemFor("/u/Team/b.rmfx"));
        QVERIFY(errors.wait(10000));
        QCOMPARE(errors.takeFirst().at(0).toUInt(), 40000u);
        QCOMPARE(finished.size(), before);
    }

    // A manager that goes while its download runs abandons it at once and writes nothing.
    void downloadAbandonedWithItsManager()
    {
        FakeHttpServer server(FakeHttpServer::Https);
        server.reply("GET", "/u/Team/slow.rmfx", 200, "bytes", {}, 3000);
        SensitiveData::s_s3BucketUrl = server.url("/").toString();
        QTemporaryDir dir;
        auto* download = new DownloadManager;
        download->setTargetDir(QDir(dir.path()));
        CommunityFileItem item;
        item.kind = 2;
        item.objectPath = QStringLiteral("/u/Team/slow.rmfx");
        item.query = item.signature = QStringLiteral("s=1");
        item.fileName = QStringLiteral("slow.rmfx");
        download->enqueueItem(item);
        // Waits until the request has reached the server, so that the manager is deleted in the
        // middle of a download and not before it started.
        QVERIFY(server.waitForRequests(1));
        QVERIFY(download->isRunning());
        // Waiting for the answer would have written the file.
        delete download;
        QVERIFY(!QFile::exists(dir.filePath("slow.rmfx")));
    }

    // The page's team upload request is kept as it came.
    void teamUploadKept()
    {
        QWidget host;
        CefGeneralView page(&host, nullptr, 2, QString());
        CefViewHandler handler(2, &host, &page);
        QVERIFY(CefViewHandler::acceptsMessage(2, QStringLiteral("jsCallTeamFileUpload")));
        // Hands the handler the call's name and arguments directly, so no page has to be loaded
        // for this test.
        handler.dispatch(QStringLiteral("jsCallTeamFileUpload"), {QStringLiteral("{\"teamId\":7}")});
        // The JSON is compared byte by byte: the page object keeps the text and does not rewrite
        // it.
        QCOMPARE(page.teamUploadData().toByteArray(), QByteArray("{\"teamId\":7}"));
    }

    // The page's calls reach the window: a new document, the document's name,
    // an upload copy, an opened community file.
    void pageCallsReachTheWindow()
    {
        const auto mainWindow = makeMainWindow();
        QMainWindow& window = *mainWindow;
        AppFrame& frame = *AppFrame::of(mainWindow.get());
        window.show();
        MdiView* view = frame.mdiView();
        QVERIFY(view);
        // Declared after mainWindow, as is the handler, so both are destroyed before the window
        // they were given.
        CefGeneralView page(&window, &window, 2, QString());
        CefViewHandler handler(2, &window, &page);
        // Emitting a signal that has no receiver does nothing, so the wiring is checked before the
        // test relies on it; the names left over are printed on failure.
        QVERIFY2(handler.unwired().isEmpty(), qPrintable(handler.unwired().join(' ')));

        const int before = JXView::s_documents.size();
        emit handler.cefNewCloudFile(QStringLiteral("1"));
        QCOMPARE(JXView::s_documents.size(), before + 1);
        JXDocument* doc = view->document();
        QVERIFY(doc);
        doc->setFileName(QStringLiteral("Road:map"));
        // The end of a load is when the page is given the document's name, with the colon already
        // taken out of "Road:map".
        emit handler.cefLoadFinished();
        QCOMPARE(page.pageFileName(), QStringLiteral("Roadmap.rmfx"));

        // Not signed in: the copy is written, no upload starts.
        QFile::remove(JXFilePathManager::templatePath("plan.rmfx"));
        emit handler.cefCloudFileUpload(QByteArray("/docs/plan.rmfx"));
        QCOMPARE(JXCloudManager::of(&frame)->personalCloudDir, frame.commands<DocumentCommands>()->cloudManager()->cloudRoot() + "/Personal/docs/");
        QVERIFY(QFile::exists(JXFilePathManager::templatePath("plan.rmfx")));
        QFile::remove(JXFilePathManager::templatePath("evil.rmfx"));
        // The path climbs out of its folder, so splitUploadPath refuses it and no copy is written.
        emit handler.cefCloudFileUpload(QByteArray("/../../evil.rmfx"));
        QVERIFY(!QFile::exists(JXFilePathManager::templatePath("evil.rmfx")));

        // An "open" request downloads the map into the template folder and opens it.
        QTemporaryDir dir;
        const QString source = dir.filePath("Shared.rmfx");
        // Saves a real map for the server to hand out, since the downloaded file has to open as a
        // document.
        QVERIFY(doc->saveTo(source, false, false));
        QFile saved(source);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        FakeHttpServer server(FakeHttpServer::Https);
        server.reply("GET", "/u1/Personal/Shared.rmfx", 200, saved.readAll());
        SensitiveData::s_s3BucketUrl = server.url("/").toString();
        // The user's folder "u1" is the first part of the requested path, and that is why the
        // opened file's path below starts at "/Personal/".
        signInForTest(testUser(QStringLiteral("9"), QStringLiteral("t"), QStringLiteral("u1")), JXCloudManager::of(&frame));
        const int open = JXView::s_documents.size();
        // A first use: the beginner's guide comes once the file is open.
        const bool firstUse = JXView::s_isFirstUse;
        JXView::s_isFirstUse = true;
        emit handler.cefCommunityFileOperate(
            QByteArray(R"({"type":"open","path":"/u1/Personal/Shared.rmfx","query":"s=1"})"));
        // The flag is already set when the emission returns; this lets the next request be
        // recognised as a second one.
        QVERIFY(CefGeneralView::s_communityBusy);
        // A second request while one runs is dropped.
        emit handler.cefCommunityFileOperate(QByteArray(R"({"type":"open","path":"/u1/Personal/Other.rmfx"})"));
        QTRY_VERIFY_WITH_TIMEOUT(!CefGeneralView::s_communityBusy, 10000);
        // Had the request for Other.rmfx not been dropped, the server would have counted 2.
        QCOMPARE(server.requestCount(), 1);
        QCOMPARE(JXView::s_documents.size(), open + 1);
        QCOMPARE(view->document()->filePath(), QStringLiteral("/Personal/Shared.rmfx"));
        QVERIFY(!JXView::s_isFirstUse);
        JXView::s_isFirstUse = firstUse;
        // Asked again while it is open: it comes to the front, nothing is downloaded.
        emit handler.cefCommunityFileOperate(
            QByteArray(R"({"type":"open","path":"/u1/Personal/Shared.rmfx","query":"s=1"})"));
        // The flag goes up for this request too, and comes down once the open document has been
        // found, without a download.
        QVERIFY(CefGeneralView::s_communityBusy);
        QTRY_VERIFY_WITH_TIMEOUT(!CefGeneralView::s_communityBusy, 10000);
        QCOMPARE(server.requestCount(), 1);
        QCOMPARE(JXView::s_documents.size(), open + 1);

        // A finished cloud save tells the cloud page the saved name.
        emit frame.commands<DocumentCommands>()->cloudManager()->uploadFinished(true, QStringLiteral("/Personal/a/Shared.rmfx"), false, view->document());
        QCOMPARE(page.pageFileName(), QStringLiteral("Shared.rmfx"));
    }

    // "Save to personal cloud" on the page uploads the map into the chosen folder.
    void pageSaveUploads()
    {
        const auto mainWindow = makeMainWindow();
        QMainWindow& window = *mainWindow;
        AppFrame& frame = *AppFrame::of(mainWindow.get());
        CefGeneralView page(&window, &window, 2, QString());
        CefViewHandler handler(2, &window, &page);
        FakeHttpServer server;
        JXVersion::s_cloud = server.url("/").toString();
        // Storage lies below "/bucket" on the same server, so API and storage requests can be told
        // apart by their paths.
        SensitiveData::s_s3BucketUrl = server.url("/bucket").toString();
        // An upload takes two steps: this call returns the signed query, and the PUT to the bucket
        // then sends the file.
        server.reply("PUT", "/api/aws/9", 200, R"({"status":"success","data":{"query":"q=1"}})");
        server.reply("PUT", "/bucket/u1/Personal/docs/plan.rmfx", 200, "", {{"ETag", "\"t1\""}});
        // The folder already holds a plan.rmfx.
        server.reply("GET", "/api/oss/9", 200,
                     R"({"status":"success","data":{"files":[{"key":"u1/Personal/docs/plan.rmfx",)"
                     R"("lastModified":"2024-01-01T00:00:00Z"}]}})");
        JXCloudManager* cloud = JXCloudManager::of(&frame);
        signInForTest(testUser(QStringLiteral("9"), QStringLiteral("t"), QStringLiteral("u1")), cloud);
        // The sign-in lists the root folder once.
        QVERIFY(server.waitForRequests(1));
        QCOMPARE(server.requests().at(0).path, QByteArray("/api/oss/9"));
        QSignalSpy listed(cloud, &JXCloudManager::requestFinished);
        // Makes the manager know that plan.rmfx is already in the folder. Without this the missing
        // replace question below would prove nothing.
        QVERIFY(cloud->listPersonalFolder(QStringLiteral("u1/Personal/docs/")));
        QVERIFY(listed.wait(5000));
        QVERIFY(cloud->findCloudFile(QStringLiteral("u1/Personal/docs/"), QStringLiteral("plan.rmfx")));
        // From here on only the requests of the upload are counted.
        server.clearRequests();
        emit handler.cefNewCloudFile(QStringLiteral("1"));
        JXDocument* doc = frame.mdiView()->document();
        QVERIFY(doc);
        // A document saved there before: the window's own save would check for a conflict first.
        doc->remotePath = QStringLiteral("/Personal/docs/plan.rmfx");
        // Has no answer prepared, because no dialog is expected; one that opened would be listed
        // in seen().
        ModalResponder responder;
        // The checks follow without a wait, so the whole upload has to be finished when the
        // emission returns.
        emit handler.cefCloudFileUpload(QByteArray("/docs/plan.rmfx"));
        // The page chose the place: no replace question, no conflict check.
        QVERIFY2(responder.seen().isEmpty(), qPrintable(responder.seen().join('\n')));
        QCOMPARE(cloud->personalCloudDir, QStringLiteral("u1/Personal/docs/"));
        // The request for the signed query and the upload itself; a conflict check would have
        // added a third.
        QCOMPARE(server.requestCount(), 2);
        // The 22 characters are "obj=" (4), "docs/plan.rmfx" (14) and "&siz" (4), so the
        // comparison stops before the size, which varies. The object is named without user and
        // "Personal".
        QCOMPARE(server.requests().at(0).body.left(22), QByteArray("obj=docs/plan.rmfx&siz"));
        // "PK" is how a ZIP archive begins, so the body is the packed map file itself.
        QVERIFY(server.requests().at(1).body.startsWith("PK"));
        QCOMPARE(doc->remotePath, QStringLiteral("/Personal/docs/plan.rmfx"));
        // The document takes over the tag from the reply to the upload.
        QCOMPARE(doc->eTag(), QStringLiteral("\"t1\""));
        QVERIFY(!doc->isModified());
        QCOMPARE(page.pageFileName(), QStringLiteral("plan.rmfx"));
    }

    // A template is cached under its id and entity tag, opened as a new map and saved
    // into the personal cloud under a free name; asked again, the cached copy opens
    // when the service answers that it is still current.
    void cloneCachesAndReuses()
    {
        const auto mainWindow = makeMainWindow();
        QMainWindow& window = *mainWindow;
        AppFrame& frame = *AppFrame::of(mainWindow.get());
        window.show();
        QTemporaryDir dir;
        const QString source = dir.filePath("Mind.rmfx");
        // Makes a document only to save it as the file the server hands out as the template.
        frame.commands<DocumentCommands>()->newDrawing(true, false);
        QVERIFY(frame.mdiView()->document());
        QVERIFY(frame.mdiView()->document()->saveTo(source, false, false));
        QFile saved(source);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        const QByteArray map = saved.readAll();
        FakeHttpServer server(FakeHttpServer::Https);
        // Two answers for the same path, one for each request: first the map with its tag, then a
        // 304 without content.
        server.reply("GET", "/t/Mind.rmfx", 200, map, {{"ETag", "\"abc\""}});
        server.reply("GET", "/t/Mind.rmfx", 304, QByteArray());
        // "Mind" and "Mind1" are taken in the personal folder, so the free name is "Mind2", and
        // only for that name does the server accept an upload.
        const QByteArray listing = R"({"status":"success","data":{"files":[{"key":"u1/Personal/Mind.rmfx"},)"
                                   R"({"key":"u1/Personal/Mind1.rmfx"}]}})";
        server.reply("GET", "/api/oss/42", 200, listing);
        server.reply("PUT", "/api/aws/42", 200, R"({"status":"success","data":{"query":"q=1"}})");
        server.reply("PUT", "/u1/Personal/Mind2.rmfx", 200, "", {{"ETag", "\"t1\""}});
        SensitiveData::s_s3BucketUrl = server.url("/").toString();
        JXVersion::s_cloud = server.url("/").toString();
        // The user's id is 42, the same as the template's id in the request below; the API paths
        // "/api/oss/42" and "/api/aws/42" use the user's.
        signInForTest(testUser(QStringLiteral("42"), QStringLiteral("t"), QStringLiteral("u1")), JXCloudManager::of(&frame));
        QVERIFY(server.waitForRequests(1));
        CefGeneralView page(&window, &window, 3, QString());
        ModalResponder responder;
        const QByteArray clone = R"({"type":"clone","id":42,"fileName":"Mind.rmfx","obj":"t/Mind.rmfx","sign":"a%3Db"})";
        const int before = JXView::s_documents.size();
        page.communityFileOperate(clone);
        QTRY_VERIFY_WITH_TIMEOUT(!CefGeneralView::s_communityBusy, 10000);
        QCOMPARE(JXView::s_documents.size(), before + 1);
        const QDir cache(JXFilePathManager::configDir(QStringLiteral("templatecache")) + QStringLiteral("42"));
        // The tag is stored without its quotes, so "abc" in quotes becomes ETag=abc in the file
        // name.
        QCOMPARE(cache.entryList(QDir::Files), QStringList{"Mind&PublishID=42&ETag=abc.rmfx"});
        JXDocument* first = frame.mdiView()->document();
        // The upload into the personal cloud goes on after the busy flag has dropped, so the new
        // path is waited for separately.
        QTRY_COMPARE_WITH_TIMEOUT(first->filePath(), QStringLiteral("/Personal/Mind2.rmfx"), 10000);

        page.communityFileOperate(clone);
        QTRY_VERIFY_WITH_TIMEOUT(!CefGeneralView::s_communityBusy, 10000);
        // A second document opened although the server sent no bytes this time, so it came from
        // the cached copy.
        QCOMPARE(JXView::s_documents.size(), before + 2);
        // The server also received listings and uploads; only the requests for the template matter
        // here.
        QVector<FakeHttpServer::Request> gets;
        for (const FakeHttpServer::Request& r : server.requests())
            if (r.path == "/t/Mind.rmfx")
                gets << r;
        QCOMPARE(gets.size(), 2);
        QCOMPARE(gets.at(0).header("if-none-match"), QByteArray());
        // The tag is read back from the cached file's name, so it goes out without quotes too.
        QCOMPARE(gets.at(1).header("if-none-match"), QByteArray("abc"));
        // The page's "sign" value "a%3Db" is decoded once and used as the query.
        QCOMPARE(gets.at(1).query, QByteArray("a=b"));
        QCOMPARE(cache.entryList(QDir::Files), QStringList{"Mind&PublishID=42&ETag=abc.rmfx"});
        QCOMPARE(responder.unanswered(), QStringList());
    }

    void downloadErrorIsShown()
    {
        const auto mainWindow = makeMainWindow();
        QMainWindow& window = *mainWindow;
        window.show();
        CefGeneralView page(&window, &window, 3, QString());
        // No reply is registered for the path, so the server answers with 404.
        FakeHttpServer server(FakeHttpServer::Https);
        SensitiveData::s_s3BucketUrl = server.url("/").toString();
        ModalResponder responder;
        // Prepared before the request, because the message box is modal and blocks until it is
        // answered.
        responder.answer(QMessageBox::Ok);
        page.communityFileOperate(QByteArray(R"({"type":"open","path":"/u1/Personal/Gone.rmfx","query":"s=1"})"));
        QVERIFY(responder.waitDone(10000));
        QCOMPARE(responder.seen().size(), 1);
        QVERIFY2(responder.seen().constFirst().contains(QStringLiteral("status code 404")),
                 qPrintable(responder.seen().join('\n')));
        // A failed download clears the flag as well, so the page can send its next request.
        QVERIFY(!CefGeneralView::s_communityBusy);
    }
};

QTEST_MAIN(TestCloudCommunity)
#include "test_cloud_community.moc"
