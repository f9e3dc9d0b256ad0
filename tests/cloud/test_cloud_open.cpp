// Cloud listings and opening against a fake service on 127.0.0.1: the
// requests of each listing and open, the signed download into the template
// folder, the document it opens with its ETag, and the failures that open
// nothing.
#include <QtTest>

#include <QFile>
#include <QMainWindow>
#include <QUrlQuery>

#include "AppFrame.h"
#include "AppWindow.h"
#include "DocumentCommands.h"
#include "FakeHttpServer.h"
#include "JXCloudManager.h"
#include "JXConfig.h"
#include "JXDocument.h"
#include "JXFilePathManager.h"
#include "JXRecentFileManager.h"
#include "JXVersion.h"
#include "MdiView.h"
#include "ModalResponder.h"
#include "SensitiveData.h"
#include "TestConfigDir.h"
#include "TestSignIn.h"

namespace {
// init() signs in with this value. It occurs in no path or query used here, so checking that a
// request target does not contain it is meaningful.
const QByteArray kToken = "secret-T";
// init() hands this to the client and download_data() builds the expected bucket query from it, so
// both sides change together.
const QString kKeyId = QStringLiteral("KEYID0123456789ABCDEFGHI");
// One body serves every row of requests(): a listing accepts null data as handled, while an open
// finds no signature in it and ends as failed.
const QByteArray kNullData = R"({"status":"success","data":null})";

// The query of a request with its values decoded, "k=v&k=v".
QString decodedQuery(const FakeHttpServer::Request& r)
{
    // The items keep the order of the request, so the expected strings fix the parameter order
    // too. An & sent unencoded is still noticed: "R&D" would split into two items and the second
    // would gain a "=" of its own.
    QStringList out;
    for (const auto& item : QUrlQuery(QString::fromLatin1(r.query)).queryItems(QUrl::FullyDecoded))
        out << item.first + QLatin1Char('=') + item.second;
    return out.join(QLatin1Char('&'));
}

void forgetRecent(const QString& path)
{
    JXRecentFileManager& recent = JXDocument::s_config->recentFileManager();
    // Runs from the last index down, so that a deletion does not shift the entries still to be
    // looked at.
    for (int e = recent.getRecentFiles().size() - 1; e >= 0; --e)
        if (recent.getRecentFiles().at(e).path == path)
            recent.delRecentFile(e);
}

// Adds 1 for each entry whose path and type both match, so a path entered twice shows as 2 and not
// just as present.
int recentEntries(const QString& path, unsigned type)
{
    int n = 0;
    for (const auto& e : JXDocument::s_config->recentFileManager().getRecentFiles())
        n += e.path == path && e.type == type;
    return n;
}
} // namespace

// Drives the real client through one window, frame and cloud manager that serve all tests, while
// init() and cleanup() renew the server, the sign-in and the static addresses around each test and
// each data row. A typical test registers replies, sets up its spies and the answer to an expected
// message box, calls the manager, waits for its signal, and then compares the server's request log
// with the client's state. As the window is shared, a test that opens a document closes it again,
// and one that changes static lists or names puts them back.
class TestCloudOpen : public QObject
{
    Q_OBJECT
    TestConfigDir m_config;
    // Owns the window; the frame and the cloud manager below are plain pointers looked up from it
    // and are not used after its reset.
    std::unique_ptr<QMainWindow> m_window;
    AppFrame* m_frame = nullptr;
    JXCloudManager* m_cloud = nullptr;
    // Made in init() and deleted in cleanup(), so it is null between tests.
    FakeHttpServer* m_server = nullptr;
    // Bytes of a drawing saved by initTestCase(), served as the stored object and compared with
    // what a download writes.
    QByteArray m_map;
    // The language pack id found at the start, put back by cleanup(). The tests set 4 for the home
    // storage and 1 for the international one.
    int m_market = 1;

    // Compares the path as it was sent, still percent-encoded and without the query, and returns
    // copies in the order of arrival.
    QVector<FakeHttpServer::Request> requestsTo(const QByteArray& path) const
    {
        QVector<FakeHttpServer::Request> out;
        for (const auto& r : m_server->requests())
            if (r.path == path)
                out << r;
        return out;
    }
    void waitIdle()
    {
        // The macro keeps the event loop running, which the network replies need. On a time-out it
        // records the failure and returns from this helper only; the calling test goes on.
        QTRY_VERIFY_WITH_TIMEOUT(!m_cloud->isBusy(), 10000);
    }

private slots:
    void initTestCase()
    {
        // forgetRecent() and recentEntries() go through this pointer, so it has to be set before a
        // test uses them.
        JXDocument::s_config = &JXConfig::instance();
        // Has to be read before the first init(), which overwrites it with 4.
        m_market = JXVersion::s_langPackingID;
        m_window = makeMainWindow();
        m_frame = AppFrame::of(m_window.get());
        m_cloud = JXCloudManager::of(m_frame);
        QVERIFY(m_cloud);
        // A real map file as the bytes the bucket serves.
        m_frame->commands<DocumentCommands>()->newDrawing();
        const QString path = m_config.filePath(QStringLiteral("served.rmfx"));
        QVERIFY(m_frame->mdiView()->document()->saveToJXMM(path, false, false));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        m_map = f.readAll();
        // The client refuses a download of fewer than 500 bytes, so a smaller map would fail the
        // rows that should open. shortDownloadDoesNotOpen() also needs at least this much to cut
        // down to 499.
        QVERIFY(m_map.size() >= 500);
    }
    void cleanupTestCase()
    {
        // The modified marks come off first, and the documents are closed while the window that
        // shows them still exists.
        for (JXDocument* d : JXView::s_documents)
            d->setModified(false, false);
        m_frame->commands<DocumentCommands>()->closeAllDocuments();
        m_window.reset();
    }
    void init()
    {
        // A new server for each data row starts with an empty request log. Its addresses can be
        // handed out only once it is listening.
        m_server = new FakeHttpServer;
        QVERIFY(m_server->isListening());
        JXVersion::s_cloud = m_server->url("/").toString();
        // This address ends in a slash and the next one does not. The paths expected by
        // download_data(), "/oss/jdoe/..." and "/s3/jdoe/...", have a single slash in both cases.
        SensitiveData::s_ossBucketUrl = m_server->url("/oss/").toString();
        SensitiveData::s_s3BucketUrl = m_server->url("/s3").toString();
        SensitiveData::s_ossAccessKeyId = kKeyId;
        // Makes the listing below carry lang=cn; a test for the other market sets its own value
        // afterwards.
        JXVersion::s_langPackingID = 4;
        // The sign-in asks for the root listing at once, token in the header.
        QSignalSpy listed(m_cloud, &JXCloudManager::userCloudFileListFinish);
        // Must be registered before the sign-in, which sends its request straight away.
        m_server->reply("GET", "/api/oss/42", 200, R"({"status":"success","data":{"files":[]}})");
        // The id 42 becomes part of the service paths, and the name jdoe is the root folder of the
        // object keys.
        signInForTest(testUser("42", QString::fromLatin1(kToken), "jdoe"), m_cloud);
        QVERIFY(listed.wait(5000));
        QCOMPARE(m_server->requestCount(), 1);
        const auto first = m_server->requests().at(0);
        QCOMPARE(first.header("authorization"), "Bearer " + kToken);
        QCOMPARE(decodedQuery(first), QStringLiteral("prefix=&pro=ramif&ver=10.0.2&lang=cn"));
        QCOMPARE(m_cloud->userCloudList().toObject().value("files").toArray().size(), 0);
        // The tests count requests from zero and should get only the replies they registered
        // themselves, so the traces of the sign-in go.
        m_server->clearRequests();
        m_server->clearReplies();
    }
    void cleanup()
    {
        // Runs after a failed test as well, which may have stopped with a request under way. Timer
        // and busy mark are reset by hand, as a busy manager would refuse the next test's
        // requests.
        m_cloud->requestTimer()->stop();
        m_cloud->setBusy(false);
        m_cloud->signOut();
        delete m_server;
        m_server = nullptr;
        JXVersion::s_cloud.clear();
        SensitiveData::s_ossBucketUrl.clear();
        SensitiveData::s_s3BucketUrl.clear();
        SensitiveData::s_ossAccessKeyId.clear();
        JXVersion::s_langPackingID = m_market;
    }

    void requests_data()
    {
        // The call column picks the method in requests(), arg is passed to it and market is set
        // beforehand; path, query and kind are what is expected.
        QTest::addColumn<QString>("call");
        QTest::addColumn<QString>("arg");
        QTest::addColumn<int>("market");
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<QString>("query");
        QTest::addColumn<int>("kind");
        // The root of the signed-in user is cut off: "jdoe/Personal/Docs/" is asked for as
        // "Docs/".
        QTest::newRow("personal folder") << "personal" << "jdoe/Personal/Docs/" << 4 << QByteArray("/api/oss/42")
                                         << "prefix=Docs/&pro=ramif&ver=10.0.2&lang=cn" << int(CAT_PersonalList);
        // A folder listing keeps the same service path in both markets and only lang changes,
        // unlike the opening of a personal file further down.
        QTest::newRow("personal folder, international")
            << "personal" << "jdoe/Personal/Docs/" << 1 << QByteArray("/api/oss/42")
            << "prefix=Docs/&pro=ramif&ver=10.0.2&lang=en" << int(CAT_PersonalList);
        QTest::newRow("root folder") << "personal" << "" << 4 << QByteArray("/api/oss/42")
                                     << "prefix=&pro=ramif&ver=10.0.2&lang=cn" << int(CAT_PersonalList);
        // Removing every occurrence of the root's names would damage this folder; only the first
        // "jdoe/Personal/" is cut, which leaves "A/Personal/jdoe/".
        QTest::newRow("only the leading root goes") << "personal" << "jdoe/Personal/A/Personal/jdoe/" << 4
                                                    << QByteArray("/api/oss/42")
                                                    << "prefix=A/Personal/jdoe/&pro=ramif&ver=10.0.2&lang=cn"
                                                    << int(CAT_PersonalList);
        // Unencoded, the & would split the value and the # would end the query.
        QTest::newRow("names with & # +") << "personal" << "jdoe/Personal/R&D #1+2/" << 4
                                          << QByteArray("/api/oss/42")
                                          << "prefix=R&D #1+2/&pro=ramif&ver=10.0.2&lang=cn" << int(CAT_PersonalList);
        // The prefix is what follows the team's number, here nothing, and the request has no pro,
        // ver or lang.
        QTest::newRow("team folder root") << "team" << "jdoe/Team/12/" << 4 << QByteArray("/api/oss/42/team/0/obj/list")
                                          << "prefix=" << int(CAT_TeamObjList);
        QTest::newRow("team sub-folder") << "team" << "jdoe/Team/12/Plans/" << 1
                                         << QByteArray("/api/oss/42/team/0/obj/list") << "prefix=Plans/"
                                         << int(CAT_TeamObjList);
        // The path is split after the number: "12" goes out as uuid and "Plans/Plan.rmfx" as obj.
        QTest::newRow("team file") << "teamFile" << "/Team/12/Plans/Plan.rmfx" << 4
                                   << QByteArray("/api/oss/42/team/obj") << "uuid=12&obj=Plans/Plan.rmfx"
                                   << int(CAT_OpenTeamFile);
        QTest::newRow("personal file") << "personalFile" << "/Personal/Plan.rmfx" << 4 << QByteArray("/api/oss/42/obj")
                                       << "obj=Plan.rmfx" << int(CAT_OpenPersonalFileTemp);
        // Asking for the signature of a personal file is where the markets differ in the path: aws
        // here, oss in the row above.
        QTest::newRow("personal file, international")
            << "personalFile" << "/Personal/Docs/Plan.rmfx" << 1 << QByteArray("/api/aws/42/obj")
            << "obj=Docs/Plan.rmfx" << int(CAT_OpenPersonalFileTemp);
        // Sends the same request as a plain open; the chosen local path changes only the kind.
        QTest::newRow("personal file to a chosen path")
            << "personalFileTo" << "/Personal/Plan.rmfx" << 4 << QByteArray("/api/oss/42/obj") << "obj=Plan.rmfx"
            << int(CAT_OpenPersonalFile);
        // The object's full path is sent here, with the root that the listings cut off.
        QTest::newRow("object information") << "info" << "jdoe/Personal/Plan.rmfx" << 1
                                            << QByteArray("/api/oss/42/obj/info") << "obj=jdoe/Personal/Plan.rmfx"
                                            << int(CAT_ObjInfo);
    }
    void requests()
    {
        QFETCH(QString, call);
        QFETCH(QString, arg);
        QFETCH(int, market);
        QFETCH(QByteArray, path);
        QFETCH(QString, query);
        QFETCH(int, kind);
        JXVersion::s_langPackingID = market;
        m_server->reply("GET", path, 200, kNullData);
        // Has to exist before the request is sent, so that the count below covers every signal of
        // it.
        QSignalSpy finished(m_cloud, &JXCloudManager::requestFinished);
        // An open whose reply has no signature says that it failed.
        const bool opens = call.endsWith(QLatin1String("File")) || call == "personalFileTo";
        ModalResponder responder;
        // The ending "File" covers teamFile and personalFile; personalFileTo ends differently and
        // is therefore named on its own.
        if (opens)
            responder.answer(QMessageBox::Ok);
        // Called twice for most rows, so that the refused second request is the same as the first.
        auto send = [&] {
            if (call == "personal")
                return m_cloud->listPersonalFolder(arg);
            if (call == "team")
                return m_cloud->listTeamFolder(arg);
            if (call == "teamFile")
                return m_cloud->openTeamFile(arg);
            if (call == "personalFile")
                return m_cloud->openPersonalFile(arg, QString());
            if (call == "personalFileTo")
                return m_cloud->openPersonalFile(arg, m_config.filePath("chosen.rmfx"));
            // Reached by the "info" rows, the one value of call not tested for above.
            return m_cloud->requestObjectInfo(arg, nullptr);
        };
        QVERIFY(send());
        // Object information is left out of the busy checks. A second send() is not tried for it
        // either, as exactly one request is counted below.
        if (call != "info") {
            QVERIFY(m_cloud->isBusy());
            QCOMPARE(m_cloud->runningKind(), kind);
            // Busy: a second request is refused and sends nothing.
            QVERIFY(!send());
        }
        waitIdle();
        // One request in the log also shows that the refused send() reached the server with
        // nothing.
        QCOMPARE(m_server->requestCount(), 1);
        const auto r = m_server->requests().at(0);
        QCOMPARE(r.method, QByteArray("GET"));
        QCOMPARE(r.path, path);
        QCOMPARE(decodedQuery(r), query);
        QCOMPARE(r.header("authorization"), "Bearer " + kToken);
        QVERIFY(!r.target.contains(kToken));
        QCOMPARE(r.header("content-type"), QByteArray("application/x-www-form-urlencoded"));
        QCOMPARE(r.header("x-requested-with"), QByteArray("XMLHttpRequest"));
        if (call == "personal" || call == "team") {
            // The tree keeps the full path that was asked for, "jdoe/Personal/Docs/", and not the
            // shortened prefix that was sent.
            QCOMPARE(m_cloud->fileTree().currentPrefix, arg);
            // The refused call must not announce an end of its own. The signal's arguments are the
            // kind and the result.
            QCOMPARE(finished.size(), 1);
            QCOMPARE(finished.at(0).at(0).toUInt(), uint(kind));
            QCOMPARE(finished.at(0).at(1).toUInt(), uint(CloudResultHandled));
        } else if (opens) {
            QVERIFY(responder.waitDone());
            // Each entry is the box's title and text joined by "|". Comparing the whole list also
            // rules out a second box.
            QCOMPARE(responder.seen(), QStringList{QStringLiteral("Open File|Failed to open file.")});
            QCOMPARE(finished.size(), 1);
            QCOMPARE(finished.at(0).at(0).toUInt(), uint(kind));
            QCOMPARE(finished.at(0).at(1).toUInt(), uint(CloudResultFailed));
        }
    }

    // A listing reply fills the tree with the user name as owner.
    void listingFillsTree()
    {
        // The two literals join into one body with a folder and a file, both with their full keys.
        m_server->reply("GET", "/api/oss/42", 200,
                        R"({"status":"success","data":{"folders":[{"prefix":"jdoe/Personal/Docs/A/"}],)"
                        R"("files":[{"key":"jdoe/Personal/Docs/Plan.rmfx","lastModified":"2024-01-01T00:00:00Z"}]}})");
        QSignalSpy finished(m_cloud, &JXCloudManager::requestFinished);
        QVERIFY(m_cloud->listPersonalFolder("jdoe/Personal/Docs/"));
        QVERIFY(finished.wait(5000));
        const CloudFileNode* plan = m_cloud->fileTree().findNodeByPath("jdoe/Personal/Docs/Plan.rmfx");
        QVERIFY(plan);
        QCOMPARE(plan->ownerName, QStringLiteral("jdoe"));
        // The lookup in a folder takes the name without its suffix, while findNodeByPath() above
        // takes the whole key.
        QVERIFY(m_cloud->findCloudFile("jdoe/Personal/Docs/", "Plan"));
        // The folder "A" and the file "Plan.rmfx".
        QCOMPARE(m_cloud->fileTree().roots.first()->children.size(), 2);
        QVERIFY(!m_cloud->isPublishedByPath("jdoe/Personal/Docs/Plan.rmfx"));
        // 0 means a listed file without a work, -1 a path that the tree does not have. A caller
        // has to tell the two apart.
        QCOMPARE(m_cloud->workIdByPath("jdoe/Personal/Docs/Plan.rmfx"), 0);
        QCOMPARE(m_cloud->workIdByPath("jdoe/Personal/None.rmfx"), -1);
    }

    void download_data()
    {
        QTest::addColumn<int>("market");
        QTest::addColumn<QByteArray>("signReply");
        QTest::addColumn<QByteArray>("bucketPath");
        QTest::addColumn<QByteArray>("bucketQuery");
        QTest::addColumn<int>("status");
        QTest::addColumn<QList<QByteArray>>("headers"); // name, value, name, value...
        QTest::addColumn<QString>("eTag");
        // The home service answers with an expiry and a signature, from which the client builds
        // the query itself; the international one sends a finished query.
        const QByteArray home = R"({"status":"success","data":{"exp":1700000000,"sign":"a+b/c="}})";
        // The signature "a+b/c=" has to arrive encoded, + as %2B, / as %2F and = as %3D, since a
        // bare + in a query may be read as a space.
        const QByteArray homeQuery = "OSSAccessKeyId=" + kKeyId.toLatin1() + "&Expires=1700000000&Signature=a%2Bb%2Fc%3D";
        // With two ETag headers the later "B" counts, and the quotes stay part of the value.
        QTest::newRow("home, the last ETag") << 4 << home << QByteArray("/oss/jdoe/Personal/Plan.rmfx") << homeQuery
                                             << 200 << QList<QByteArray>{"ETag", "\"A\"", "ETag", "\"B\""} << "\"B\"";
        QTest::newRow("home, lower-case etag ignored") << 4 << home << QByteArray("/oss/jdoe/Personal/Plan.rmfx")
                                                       << homeQuery << 200 << QList<QByteArray>{"etag", "\"A\""} << "";
        // The given query is passed on unchanged: no key id is added and nothing is encoded again.
        QTest::newRow("international query as given")
            << 1 << QByteArray(R"({"status":"success","data":{"query":"X-Amz-Signature=abc&X-Amz-Expires=60"}})")
            << QByteArray("/s3/jdoe/Personal/Plan.rmfx") << QByteArray("X-Amz-Signature=abc&X-Amz-Expires=60") << 200
            << QList<QByteArray>{"ETag", "\"S\""} << "\"S\"";
        // The two failing rows show the same message, but only 404 leaves the local path in the
        // list of temporary files. Their eTag column is not read.
        QTest::newRow("not found") << 4 << home << QByteArray("/oss/jdoe/Personal/Plan.rmfx") << homeQuery << 404
                                   << QList<QByteArray>{"ETag", "\"A\""} << "";
        QTest::newRow("server error page") << 4 << home << QByteArray("/oss/jdoe/Personal/Plan.rmfx") << homeQuery
                                           << 500 << QList<QByteArray>{"ETag", "\"A\""} << "";
    }
    void download()
    {
        QFETCH(int, market);
        QFETCH(QByteArray, signReply);
        QFETCH(QByteArray, bucketPath);
        QFETCH(QByteArray, bucketQuery);
        QFETCH(int, status);
        QFETCH(QList<QByteArray>, headers);
        QFETCH(QString, eTag);
        JXVersion::s_langPackingID = market;
        const QString remote = QStringLiteral("/Personal/Plan.rmfx");
        const QString local = JXFilePathManager::templateFolder() + QStringLiteral("Plan.rmfx");
        // A file left by an earlier row would make the existence check below meaningless.
        QFile::remove(local);
        // The list is static and shared by all documents, so it is emptied before and after the
        // test.
        JXDocument::s_tempFiles.clear();
        FakeHttpServer::Headers replyHeaders;
        // Takes the flat list in steps of two: four items give two headers, and repeated names are
        // kept.
        for (int i = 0; i + 1 < headers.size(); i += 2)
            replyHeaders << qMakePair(headers.at(i), headers.at(i + 1));
        const bool ok = status == 200;
        // An error page is as large as a map: it must still not open.
        const QByteArray body = ok ? m_map : QByteArray(600, 'x');
        // The first request asks the service for the signature, the second fetches the object from
        // the bucket with it.
        m_server->reply("GET", market == 4 ? "/api/oss/42/obj" : "/api/aws/42/obj", 200, signReply);
        m_server->reply("GET", bucketPath, status, body, replyHeaders);
        // An earlier successful row entered the same remote path, and the count has to start at 0.
        forgetRecent(remote);
        const int recentBefore = recentEntries(remote, 2);
        QCOMPARE(recentBefore, 0);
        const int docsBefore = JXView::s_documents.size();

        ModalResponder responder;
        // An answer is prepared only for the rows that fail, since a successful open shows no box
        // to wait for.
        if (!ok)
            responder.answer(QMessageBox::Ok);
        QSignalSpy done(m_cloud, &JXCloudManager::downloadFinished);
        QSignalSpy progress(m_cloud, &JXCloudManager::downloadProgress);
        QVERIFY(m_cloud->openPersonalFile(remote, QString()));
        QVERIFY(done.wait(10000));
        QVERIFY(responder.waitDone());
        // The signal carries the kind, the local path and the remote path, for failed downloads
        // too.
        QCOMPARE(done.at(0).at(0).toUInt(), uint(CAT_OpenPersonalFileTemp));
        QCOMPARE(done.at(0).at(1).toString(), local);
        QCOMPARE(done.at(0).at(2).toString(), remote);
        QVERIFY(!m_cloud->isBusy());
        QCOMPARE(m_cloud->runningKind(), 0);
        // A timer still running could report a time-out for a request that has already ended.
        QVERIFY(!m_cloud->requestTimer()->isActive());

        const auto got = requestsTo(bucketPath);
        QCOMPARE(got.size(), 1);
        // Compared as raw bytes and not through decodedQuery(), because the encoding of the
        // signature is what is tested.
        QCOMPARE(got.at(0).query, bucketQuery);
        // The storage request carries neither the token nor the service headers.
        QVERIFY(got.at(0).header("authorization").isEmpty());
        QCOMPARE(requestsTo(market == 4 ? "/api/oss/42/obj" : "/api/aws/42/obj").size(), 1);

        QCOMPARE(JXDocument::s_tempFiles.contains(local), status == 404);
        // Neither failure leaves a file behind, not even the 600 bytes of the error page.
        QCOMPARE(QFile::exists(local), ok);
        // A path enters the recent files only when its document has opened.
        QCOMPARE(recentEntries(remote, 2), recentBefore + (ok ? 1 : 0));
        if (ok) {
            QVERIFY(!progress.isEmpty());
            QCOMPARE(progress.last().at(0).toUInt(), uint(CAT_OpenPersonalFileTemp));
            // The last report has to reach the full size, so its second argument is the number of
            // bytes received so far.
            QCOMPARE(progress.last().at(1).toLongLong(), qint64(m_map.size()));
            QFile f(local);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), m_map);
            JXDocument* doc = m_frame->mdiView()->document();
            QCOMPARE(JXView::s_documents.size(), docsBefore + 1);
            // The document remembers where it came from, although it was read from the local copy.
            QCOMPARE(doc->remotePath, remote);
            QCOMPARE(doc->eTag(), eTag);
            // Closing it here keeps the document count right for the next row.
            doc->setModified(false, false);
            QVERIFY(m_frame->commands<DocumentCommands>()->closeDocument(doc));
        } else {
            // value(0) gives an empty text when no box appeared, so the comparison fails instead
            // of reading past the end.
            QCOMPARE(responder.seen().value(0),
                     QStringLiteral("Open File|The file does not exist or it's not from this account."));
            QCOMPARE(JXView::s_documents.size(), docsBefore);
        }
        JXDocument::s_tempFiles.clear();
    }

    // A whole download of fewer than 500 bytes is no map: it is refused and nothing opens.
    void shortDownloadDoesNotOpen()
    {
        // Any expiry and signature will do, as the fake server's replies are registered by method
        // and path.
        m_server->reply("GET", "/api/oss/42/obj", 200, R"({"status":"success","data":{"exp":1,"sign":"s"}})");
        // 499 bytes is the largest size that is still refused.
        m_server->reply("GET", "/oss/jdoe/Personal/Plan.rmfx", 200, m_map.left(499));
        ModalResponder responder;
        responder.answer(QMessageBox::Ok);
        QSignalSpy done(m_cloud, &JXCloudManager::downloadFinished);
        const int docsBefore = JXView::s_documents.size();
        QVERIFY(m_cloud->openPersonalFile("/Personal/Plan.rmfx", QString()));
        QVERIFY(done.wait(10000));
        QVERIFY(responder.waitDone());
        // The transfer itself succeeded; the refusal comes from the size check made before
        // opening.
        QVERIFY(m_cloud->lastDownloadOk());
        QCOMPARE(responder.seen().value(0),
                 QStringLiteral("Open File|The file does not exist or it's not from this account."));
        QCOMPARE(JXView::s_documents.size(), docsBefore);
    }

    // A failed download to a chosen path leaves the file there as it was.
    void failedDownloadKeepsChosenFile()
    {
        const QString chosen = m_config.filePath("chosen.rmfx");
        QFile f(chosen);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // A valid map, so that opening the old file in place of the failed download would show in
        // the document count.
        f.write(m_map);
        f.close();
        m_server->reply("GET", "/api/oss/42/obj", 200, R"({"status":"success","data":{"exp":1,"sign":"s"}})");
        // With 700 bytes the body passes the size limit, so the status alone has to stop it.
        m_server->reply("GET", "/oss/jdoe/Personal/Plan.rmfx", 500, QByteArray(700, 'e'));
        ModalResponder responder;
        responder.answer(QMessageBox::Ok);
        QSignalSpy done(m_cloud, &JXCloudManager::downloadFinished);
        const int docsBefore = JXView::s_documents.size();
        QVERIFY(m_cloud->openPersonalFile("/Personal/Plan.rmfx", chosen));
        QVERIFY(done.wait(10000));
        QVERIFY(responder.waitDone());
        // A chosen path makes this the plain kind and not the Temp one that download() sees.
        QCOMPARE(done.at(0).at(0).toUInt(), uint(CAT_OpenPersonalFile));
        QVERIFY(!m_cloud->lastDownloadOk());
        QCOMPARE(JXView::s_documents.size(), docsBefore);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), m_map);
    }

    // A download stalled past its time-out is dropped when the next one starts:
    // only the new one writes the file and is reported.
    void stalledDownloadSuperseded()
    {
        m_server->reply("GET", "/api/oss/42/obj", 200, R"({"status":"success","data":{"exp":1,"sign":"s"}})");
        // The first answer is held back by the last argument. Its 800 bytes are above the size
        // limit and differ from the map, so the comparison below would notice them in the file.
        m_server->reply("GET", "/oss/jdoe/Personal/Plan.rmfx", 200, QByteArray(800, 'o'), {}, 3000);
        m_server->reply("GET", "/oss/jdoe/Personal/Plan.rmfx", 200, m_map);
        QSignalSpy done(m_cloud, &JXCloudManager::downloadFinished);
        QVERIFY(m_cloud->openPersonalFile("/Personal/Plan.rmfx", QString()));
        // The second download may start only after the first has reached the server, as the
        // delayed reply is meant for the first.
        QTRY_COMPARE(requestsTo("/oss/jdoe/Personal/Plan.rmfx").size(), 1);
        // Calls the time-out's handler directly instead of waiting for the timer.
        m_cloud->requestTimedOut();
        QVERIFY(!m_cloud->isBusy());
        // Goes straight to the bucket with an expiry and a signature; the paths are still those
        // set by openPersonalFile().
        QVERIFY(m_cloud->downloadFromOss(1, "s"));
        QVERIFY(done.wait(10000));
        QCOMPARE(done.size(), 1);
        QVERIFY(m_cloud->lastDownloadOk());
        QFile f(m_cloud->openingLocalPath());
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), m_map);
        JXDocument* doc = m_frame->mdiView()->document();
        QCOMPARE(doc->remotePath, QStringLiteral("/Personal/Plan.rmfx"));
        doc->setModified(false, false);
        QVERIFY(m_frame->commands<DocumentCommands>()->closeDocument(doc));
    }

    // The key's characters stay in the object's path and the host is the bucket's.
    void objectKeyEncoded()
    {
        // No reply is registered for the object itself, as only its request matters. The open
        // therefore fails and its box needs an answer.
        m_server->reply("GET", "/api/oss/42/obj", 200, R"({"status":"success","data":{"exp":5,"sign":"x"}})");
        ModalResponder responder;
        responder.answer(QMessageBox::Ok);
        QSignalSpy done(m_cloud, &JXCloudManager::downloadFinished);
        QVERIFY(m_cloud->openPersonalFile("/Personal/R&D #1?.rmfx", QString()));
        QVERIFY(done.wait(10000));
        QVERIFY(responder.waitDone());
        JXDocument::s_tempFiles.clear();
        // The request for the signature and the one for the object.
        QCOMPARE(m_server->requestCount(), 2);
        // & becomes %26, the space %20, # %23 and ? %3F, while the slashes between folders stay. A
        // bare ? or # would end the path and ask for another object.
        QCOMPARE(m_server->requests().at(1).path, QByteArray("/oss/jdoe/Personal/R%26D%20%231%3F.rmfx"));
        QVERIFY(m_server->requests().at(1).query.startsWith("OSSAccessKeyId="));
    }

    void userList_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("stored");
        // A list is stored only if both the HTTP status and the status in the body report success;
        // each of the next two rows breaks one of the two.
        QTest::newRow("success") << 200 << QByteArray(R"({"status":"success","data":{"files":[1]}})") << true;
        QTest::newRow("service error") << 200 << QByteArray(R"({"status":"error","data":{"files":[1]}})") << false;
        QTest::newRow("HTTP error") << 500 << QByteArray(R"({"status":"success","data":{"files":[1]}})") << false;
        QTest::newRow("not JSON") << 200 << QByteArray("<html>") << false;
    }
    void userList()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, stored);
        m_server->reply("GET", "/api/oss/42", status, body);
        QSignalSpy listed(m_cloud, &JXCloudManager::userCloudFileListFinish);
        // Goes past the busy mark's queue of listings and opens: the result lands in
        // userCloudList() and not in the file tree.
        m_cloud->requestUserCloudList("jdoe/Personal/Docs/");
        QVERIFY(m_server->waitForRequests(1));
        QCOMPARE(decodedQuery(m_server->requests().at(0)), QStringLiteral("prefix=Docs/&pro=ramif&ver=10.0.2&lang=cn"));
        // The sign-in's listing stored an object without files before.
        QTRY_VERIFY(stored ? m_cloud->userCloudList().toObject().value("files").toArray().size() == 1
                           : m_cloud->userCloudList() == QJsonValue(QString()));
        // A failure sends no signal, so a listener hears only of lists that were stored.
        QCOMPARE(listed.size(), stored ? 1 : 0);
        // The path is kept for a failed request too.
        QCOMPARE(m_cloud->userCloudListPath(), QStringLiteral("jdoe/Personal/Docs/"));
        if (!stored)
            QCOMPARE(m_cloud->userCloudList(), QJsonValue(QString()));
        QVERIFY(!m_cloud->isBusy());
    }

    void userListSignedOutSendsNothing()
    {
        m_cloud->signOut();
        m_cloud->requestUserCloudList("jdoe/Personal/Other/");
        // The refused request must not leave its path behind as if it had been listed.
        QCOMPARE(m_cloud->userCloudListPath(), QString());
        QCOMPARE(m_server->requestCount(), 0);
    }

    // The open record: object information, then its id posted.
    void openRecord()
    {
        m_server->reply("GET", "/api/oss/42/obj/info", 200, R"({"status":"success","data":{"info":{"id":77}}})");
        m_server->reply("POST", "/api/oss/42/obj/openrecord", 200, R"({"status":"success"})");
        // A chain of two requests: the id 77 from the first reply is posted as "obj_id=77", so the
        // second cannot start before the first is answered.
        m_cloud->recordCloudFileOpen("jdoe/Personal/R&D.rmfx");
        QVERIFY(m_server->waitForRequests(2));
        const auto info = m_server->requests().at(0);
        QCOMPARE(decodedQuery(info), QStringLiteral("obj=jdoe/Personal/R&D.rmfx"));
        // This request for object information is sent as JSON, while requestObjectInfo() in
        // requests() sends the form type.
        QCOMPARE(info.header("content-type"), QByteArray("application/json"));
        const auto post = m_server->requests().at(1);
        QCOMPARE(post.path, QByteArray("/api/oss/42/obj/openrecord"));
        QCOMPARE(post.body, QByteArray("obj_id=77"));
        QCOMPARE(post.header("authorization"), "Bearer " + kToken);
        QVERIFY(!info.target.contains(kToken));
    }

    void teamPathTooShort()
    {
        // Without a number between "Team" and the file name there is no uuid to ask with, so the
        // call fails before anything is sent.
        QVERIFY(!m_cloud->openTeamFile("/Team/Plan.rmfx"));
        // The path is stored before it is checked and remains after the refusal.
        QCOMPARE(m_cloud->openingCloudPath(), QStringLiteral("/Team/Plan.rmfx"));
        QCOMPARE(m_server->requestCount(), 0);
        QVERIFY(!m_cloud->isBusy());
    }

    // The share record of the shared package's file gives its link and address.
    void currentShareRecord()
    {
        // The record is found by this name without its suffix: "Plan.rmfx" matches the title
        // "Plan".
        m_cloud->svgUploadInfo().fileSaveName = QStringLiteral("Plan.rmfx");
        // Without a matching record both texts are empty.
        QCOMPARE(m_cloud->shareLinkOfCurrentFile(), QString());
        QCOMPARE(m_cloud->shareAddressOfCurrentFile(), QString());
        auto* r = new ShareFileRecord;
        r->title = QStringLiteral("Plan");
        r->domain = QStringLiteral("https://s.example/");
        r->uuid = QStringLiteral("u-1");
        r->url = QStringLiteral("view/");
        m_cloud->fileTree().shareFiles << r;
        // The link is domain plus uuid, the address below is url plus title.
        QCOMPARE(m_cloud->shareLinkOfCurrentFile(), QStringLiteral("https://s.example/u-1"));
        QCOMPARE(m_cloud->shareAddressOfCurrentFile(), QStringLiteral("view/Plan"));
        QVERIFY(m_cloud->hasShareFileNamed(QStringLiteral("Plan.rmfx")));
        m_cloud->clearCloudData();
        QVERIFY(m_cloud->fileTree().shareFiles.isEmpty());
        // The manager is shared by all tests, so the name is taken back by hand.
        m_cloud->svgUploadInfo().fileSaveName.clear();
    }

    void sharedFileName_data()
    {
        QTest::addColumn<QString>("saveName");
        QTest::addColumn<QString>("key");
        // The save name drops its suffix in any case; one ".rmfx" comes back.
        QTest::newRow("suffix in capitals") << "Plan.RMFX" << "jdoe/Personal/Share/Plan.rmfx";
        QTest::newRow("no suffix") << "Plan" << "jdoe/Personal/Share/Plan.rmfx";
    }
    void sharedFileName()
    {
        QFETCH(QString, saveName);
        QFETCH(QString, key);
        // The drawing made by initTestCase(), current again once the other tests have closed
        // theirs.
        JXDocument* doc = m_frame->mdiView()->document();
        QVERIFY(doc);
        const QString before = doc->fileName();
        doc->setFileName(saveName);
        QCOMPARE(m_cloud->getCloudFileName(doc), key);
        // The document is shared as well and gets its name back.
        doc->setFileName(before);
        QCOMPARE(m_cloud->getCloudFileName(nullptr), QString());
    }
};

// The window and its widgets need the application object that this macro creates before it runs
// the tests.
QTEST_MAIN(TestCloudOpen)
#include "test_cloud_open.moc"
