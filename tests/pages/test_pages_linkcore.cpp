// The topic-link worker against a fake topic-link service on 127.0.0.1.
#include <QtTest>
#include <QJsonArray>
#include <QJsonObject>
#include <QNetworkAccessManager>

#include "DoubleLinkedCore.h"
#include "FakeHttpServer.h"
#include "JXFilePathManager.h"
#include "JXVersion.h"
#include "SensitiveData.h"
#include "TestConfigDir.h"

namespace {

// Builds the envelope the worker takes for a successful answer. The data goes in verbatim, so it
// must already be JSON text: ok("[]") gives {"status":"success","data":[]}. A bare word would make
// the whole body unparsable and send a test down the error path.
QByteArray ok(const QByteArray& data)
{
    return "{\"status\":\"success\",\"data\":" + data + "}";
}

// File lookup answer shared by several tests. Its 77 comes back in their expectations, as
// file_id=77 in a link query or as the prefix in 77_5, so a change here has to be followed there.
const QByteArray kFileInfo77 = ok("{\"info\":{\"id\":77}}");

} // namespace

// Each test scripts replies on one shared server, makes its own DoubleLinkedCore, calls it and
// then checks two sides: the signals or value the worker gave, and the requests the server
// recorded. Because init() empties the server before each test and each data row, requests().at(0)
// is the first request of the current row. The cloud address, market and bucket settings are
// static, so they outlive a single worker and a test must set the ones it depends on.
class TestPagesLinkCore : public QObject
{
    Q_OBJECT

    TestConfigDir m_config;
    FakeHttpServer m_server;
    // The two saved values let cleanupTestCase() put back the process-wide settings this class
    // overwrites.
    QString m_cloudBefore;
    int m_packingBefore = 0;

private slots:
    void initTestCase()
    {
        // QSignalSpy can only record arguments whose types the meta-type system knows, and the
        // tests read lists of DLinkedData and DLinkedNodeInfo back out of the spies. This must
        // therefore run before the first spy is made.
        btdp::registerLinkMetaTypes();
        m_cloudBefore = JXVersion::s_cloud;
        m_packingBefore = JXVersion::s_langPackingID;
        // From here on the worker's service calls reach the local server. The base ends in a
        // slash, and the expected targets begin with a single one, as in /api/user/U/...
        JXVersion::s_cloud = m_server.url(QStringLiteral("/")).toString();
    }
    void cleanupTestCase()
    {
        JXVersion::s_cloud = m_cloudBefore;
        JXVersion::s_langPackingID = m_packingBefore;
    }
    void init()
    {
        // Runs before every data row too. Without it a reply from an earlier row could answer the
        // current one, and the request counts and indexes would be off.
        m_server.clearReplies();
        m_server.clearRequests();
    }

    // The target is compared as raw bytes, so it pins the encoding exactly. A blank becomes %20
    // and é becomes its two UTF-8 bytes, %C3%A9; encoding twice would show as %2520. The append
    // column is true for page 2 and false for page 1, telling a first page from a continuation.
    void searchIsOneRequestWithTheKeywordEncodedOnce_data()
    {
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<uint>("page");
        QTest::addColumn<QByteArray>("target");
        QTest::addColumn<bool>("append");
        QTest::newRow("blanks and accents, page 2") << QStringLiteral("a b é") << 2u
            << QByteArray("/api/user/U/reciprocal_link/get_esobj?search=a%20b%20%C3%A9&page=2&page_size=10") << true;
        // These marks have a meaning of their own in a query: a raw & would start a new parameter
        // and a raw # would cut the rest off as a fragment. Each one must arrive as its percent
        // code.
        QTest::newRow("reserved marks, page 1") << QStringLiteral("#&+=?") << 1u
            << QByteArray("/api/user/U/reciprocal_link/get_esobj?search=%23%26%2B%3D%3F&page=1&page_size=10") << false;
    }
    void searchIsOneRequestWithTheKeywordEncodedOnce()
    {
        QFETCH(QString, keyword);
        QFETCH(uint, page);
        QFETCH(QByteArray, target);
        QFETCH(bool, append);
        // Registered without a query, so one reply serves both rows although their queries differ.
        m_server.reply("GET", "/api/user/U/reciprocal_link/get_esobj", 200, ok("[]"));
        DoubleLinkedCore core;
        QSignalSpy results(&core, &DoubleLinkedCore::sigQueryResult);
        core.queryKeyword(QStringLiteral("U"), QStringLiteral("T"), keyword, page);
        QVERIFY(results.wait());
        QCOMPARE(m_server.requestCount(), 1);
        const FakeHttpServer::Request r = m_server.requests().at(0);
        QCOMPARE(r.target, target);
        // The token travels in the header only; the next check makes sure it does not also show up
        // in the address.
        QCOMPARE(r.header("Authorization"), QByteArray("Bearer T"));
        QVERIFY(!r.target.contains("token"));
        QCOMPARE(results.at(0).at(1).toBool(), append);
    }

    // A hit gives its file row (unless it has no file name), then one row per topic.
    void searchHitsBecomeFileAndTopicRows()
    {
        // Two hits give four rows. The first has a file name and two shapes, so it yields a file
        // row, Goal and Risk. The second has an empty file name, so it yields only the topic row
        // Cost.
        m_server.reply("GET", "/api/user/U/reciprocal_link/get_esobj", 200,
                       ok("[{\"fileID\":\"12\",\"fileName\":\"Plan\",\"page\":{\"PageID\":300000001,\"pageName\":\"A\",\"shapes\":[{\"ID\":5,\"text\":\"Goal\"},{\"ID\":6,\"text\":\"Risk\"}]}},{\"fileID\":\"13\",\"fileName\":\"\",\"page\":{\"PageID\":4294967295,\"pageName\":\"B\",\"shapes\":[{\"ID\":7,\"text\":\"Cost\"}]}}]"));
        DoubleLinkedCore core;
        QSignalSpy results(&core, &DoubleLinkedCore::sigQueryResult);
        core.queryKeyword(QStringLiteral("U"), QStringLiteral("T"), QStringLiteral("o"), 1);
        QVERIFY(results.wait());
        const auto rows = results.at(0).at(0).value<QVector<DLinkedData>>();
        QCOMPARE(rows.size(), 4);
        // Type 0 marks a file row and type 1 a topic row. A file row carries the name in text and
        // leaves fileName empty; a topic row has the topic in text and the file in fileName. The
        // id arrives as the string "12" and is turned into a number.
        QCOMPARE(rows.at(0).type, 0);
        QCOMPARE(rows.at(0).text, QStringLiteral("Plan"));
        QCOMPARE(rows.at(0).fileID, 12);
        QVERIFY(rows.at(0).fileName.isEmpty());
        QCOMPARE(rows.at(1).type, 1);
        QCOMPARE(rows.at(1).fileName, QStringLiteral("Plan"));
        QCOMPARE(rows.at(1).pageName, QStringLiteral("A"));
        QCOMPARE(rows.at(1).pageID, 300000001);
        QCOMPARE(rows.at(1).shapeID, 5);
        QCOMPARE(rows.at(2).text, QStringLiteral("Risk"));
        QCOMPARE(rows.at(3).type, 1);
        QVERIFY(rows.at(3).fileName.isEmpty());
        // 4294967295 is the largest unsigned 32-bit value. It does not fit a signed 32-bit int, so
        // this check fails if a page id is narrowed anywhere on the way.
        QCOMPARE(rows.at(3).pageID, qint64(4294967295LL));
        QCOMPARE(rows.at(3).fileID, 13);
    }

    // The answer of a search that a newer one replaced is dropped.
    void aReplacedSearchIsNotAnswered()
    {
        // Here the query is part of the registered address, so that the two searches can get
        // different answers.
        m_server.reply("GET", "/api/user/U/reciprocal_link/get_esobj?search=a&page=1&page_size=10", 200,
                       ok("[{\"fileID\":\"1\",\"fileName\":\"old\",\"page\":{\"shapes\":[]}}]"), {}, 300);
        m_server.reply("GET", "/api/user/U/reciprocal_link/get_esobj?search=ab&page=1&page_size=10", 200,
                       ok("[{\"fileID\":\"2\",\"fileName\":\"new\",\"page\":{\"shapes\":[]}}]"));
        DoubleLinkedCore core;
        QSignalSpy results(&core, &DoubleLinkedCore::sigQueryResult);
        core.queryKeyword(QStringLiteral("U"), QStringLiteral("T"), QStringLiteral("a"), 1);
        // Looked up after the first query, and spied on before any event loop runs again. Neither
        // finished signal can be missed, and the first search is still open when the second one
        // starts.
        auto* manager = core.findChild<QNetworkAccessManager*>();
        QVERIFY(manager);
        QSignalSpy answered(manager, &QNetworkAccessManager::finished);
        core.queryKeyword(QStringLiteral("U"), QStringLiteral("T"), QStringLiteral("ab"), 1);
        // Both answers handled (the worker reads a reply before its manager reports it).
        QTRY_COMPARE_WITH_TIMEOUT(answered.size(), 2, 5000);
        // Checked only after both replies have finished. Waiting for the first result alone would
        // pass even if the old answer were still to arrive.
        QCOMPARE(results.size(), 1);
        QCOMPARE(results.at(0).at(0).value<QVector<DLinkedData>>().at(0).text, QStringLiteral("new"));
    }

    // A new link goes out under the node's own user and token, with its nine items.
    void createSendsTheNodeUnderItsOwnUser()
    {
        // Only the address of user N7 has this reply, so the id 91 can come back only if the
        // node's own user was used.
        m_server.reply("POST", "/api/user/N7/reciprocal_link/save_link", 200, ok("{\"id\":91}"));
        DoubleLinkedCore core;
        QSignalSpy ids(&core, &DoubleLinkedCore::sigNewNodeID);
        DLinkedNodeInfo node;
        node.linkClass = 1;
        node.fromID = 3;
        node.fromPageID = 300000001;
        node.fromFileID = 77;
        node.toID = 4;
        node.toPageID = 300000002;
        node.toFileID = 78;
        node.startPos = 2;
        node.endPos = 9;
        node.userID = QStringLiteral("N7");
        node.token = QStringLiteral("NT");
        // The user and token arguments differ from those in the node on purpose: the request must
        // carry N7 and NT and ignore both arguments.
        core.createNewDLinkNode(QStringLiteral("other"), QStringLiteral("obj"), QStringLiteral("other-token"), node);
        QVERIFY(ids.wait());
        QCOMPARE(ids.at(0).at(0).toLongLong(), 91);
        const FakeHttpServer::Request r = m_server.requests().at(0);
        QCOMPARE(r.method, QByteArray("POST"));
        // All nine items travel in the query, in this order, and the body stays empty. linkClass 1
        // is written as class=C2.
        QCOMPARE(r.target, QByteArray("/api/user/N7/reciprocal_link/save_link?class=C2&fromID=3&fromPageID=300000001"
                                      "&fromFileID=77&toID=4&toPageID=300000002&toFileID=78&startPos=2&endPos=9"));
        QVERIFY(r.body.isEmpty());
        QCOMPARE(r.header("Authorization"), QByteArray("Bearer NT"));
        // The other class value: 0 is written as C1. The user and token arguments are empty this
        // time, which does no harm because the node supplies its own.
        node.linkClass = 0;
        core.createNewDLinkNode(QString(), QString(), QString(), node);
        // The count includes the first request, so the second one is at index 1.
        QVERIFY(m_server.waitForRequests(2));
        QVERIFY(m_server.requests().at(1).target.contains("class=C1&"));
    }

    // The forUi flag decides how a failure is reported. For the pop-up the type is 9 and the code
    // tells the cause: the HTTP status, -1000 for a body that is not JSON, -2000 for an answer
    // whose status is not success. For a refresh the type is 0 and the code is the plain HTTP
    // status, so a useless body sent with 200 reports 200.
    void shapeTextErrorsByPurpose_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("forUi");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("code");
        QTest::newRow("500 for the pop-up") << 500 << QByteArray("{}") << true << 9 << 500;
        QTest::newRow("500 for a refresh") << 500 << QByteArray("{}") << false << 0 << 500;
        QTest::newRow("not JSON for the pop-up") << 200 << QByteArray("<html>") << true << 9 << -1000;
        QTest::newRow("not JSON for a refresh") << 200 << QByteArray("<html>") << false << 0 << 200;
        QTest::newRow("refused for the pop-up") << 200 << QByteArray("{\"status\":\"fail\"}") << true << 9 << -2000;
        QTest::newRow("refused for a refresh") << 200 << QByteArray("{\"status\":\"fail\"}") << false << 0 << 200;
    }
    void shapeTextErrorsByPurpose()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, forUi);
        QFETCH(int, type);
        QFETCH(int, code);
        m_server.reply("GET", "/api/user/U/reciprocal_link/get_shapes", status, body);
        DoubleLinkedCore core;
        QSignalSpy errors(&core, &DoubleLinkedCore::sigNetworkErr);
        core.getDLinkedShapeInfo(QStringLiteral("U"), QStringLiteral("T"), {QStringLiteral("1#2#3")}, forUi);
        QVERIFY(errors.wait());
        QCOMPARE(errors.at(0).at(0).toInt(), type);
        QCOMPARE(errors.at(0).at(1).toInt(), code);
        // The # marks inside the key are encoded, turning 1#2#3 into 1%232%233, while the brackets
        // of shapes[] stay raw.
        QCOMPARE(m_server.requests().at(0).target, QByteArray("/api/user/U/reciprocal_link/get_shapes?shapes[]=1%232%233"));
    }

    // Linked-topic texts come back in the order of their keys.
    void shapeTextsInKeyOrder()
    {
        // Keys compare as text, so "10#x#5" sorts before "9#300000001#4" because '1' is less than
        // '9'. The entry sent second thus comes out first.
        m_server.reply("GET", "/api/user/U/reciprocal_link/get_shapes", 200,
                       ok("{\"9#300000001#4\":{\"fileName\":\"F\",\"pageName\":\"P\",\"text\":\"late\"},\"10#x#5\":{\"fileName\":\"G\",\"pageName\":\"Q\",\"text\":\"early\"}}"));
        DoubleLinkedCore core;
        QSignalSpy texts(&core, &DoubleLinkedCore::sigSendShapeInfoToText);
        // One key is asked for and two are answered: the rows follow the answer, not the request.
        core.getDLinkedShapeInfo(QStringLiteral("U"), QStringLiteral("T"), {QStringLiteral("9#300000001#4")}, false);
        QVERIFY(texts.wait());
        const auto rows = texts.at(0).at(0).value<QVector<DLinkedData>>();
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows.at(0).text, QStringLiteral("early"));
        // File, page and shape ids are taken from the key, split at #. The page part "x" is not a
        // number and becomes 0 without the row being dropped.
        QCOMPARE(rows.at(0).fileID, 10);
        QCOMPARE(rows.at(0).pageID, 0);
        QCOMPARE(rows.at(1).shapeID, 4);
        // These rows are neither the file rows (0) nor the topic rows (1) of a search.
        QCOMPARE(rows.at(1).type, -1);
    }

    // A failed file-id lookup is not remembered: the next link list asks again.
    void aFailedLookupIsAskedAgain()
    {
        m_server.reply("GET", "/api/oss/U/obj/info", 500, "{}");
        DoubleLinkedCore core;
        // This call blocks and returns the id itself, so no spy is needed and the request is
        // already recorded on the next line. A failed lookup gives an empty result.
        QVERIFY(core.blockQueryFileID(QStringLiteral("u/Personal/a.rmfx"), QStringLiteral("U"), QStringLiteral("T")).isEmpty());
        QCOMPARE(m_server.requestCount(), 1);
        QCOMPARE(m_server.requests().at(0).header("Authorization"), QByteArray("Bearer T"));
        QVERIFY(!m_server.requests().at(0).target.contains("token"));

        // Only the replies are replaced. The worker stays the same, since the point is what it
        // kept from the failure, and the recorded requests stay too, which is why the link request
        // is read with last() below.
        m_server.clearReplies();
        m_server.reply("GET", "/api/oss/U/obj/info", 200, kFileInfo77);
        m_server.reply("GET", "/api/user/U/reciprocal_link/get_link", 200,
                       ok("[{\"id\":5,\"class\":\"C3\",\"from_id\":1,\"from_page_id\":2,\"from_file_id\":77,\"to_id\":3,\"to_page_id\":4,\"to_file_id\":78,\"start_pos\":1,\"end_pos\":4.5}]"));
        QSignalSpy nodes(&core, &DoubleLinkedCore::sigGetPageDLineNodesFinished);
        // Made after the failed lookup, so it counts errors of the second attempt only.
        QSignalSpy errors(&core, &DoubleLinkedCore::sigNetworkErr);
        core.getPageDLinkedNodes(QStringLiteral("U"), QStringLiteral("T"), QStringLiteral("u/Personal/a.rmfx"),
                                 QStringLiteral("300000001"));
        QVERIFY(nodes.wait());
        QVERIFY(errors.isEmpty());
        // The signal carries the file id, the node list, the page id and the object path, in that
        // order. The 77 can only come from a second lookup, as the first one found nothing.
        QCOMPARE(nodes.at(0).at(0).toLongLong(), 77);
        QCOMPARE(nodes.at(0).at(2).toString(), QStringLiteral("300000001"));
        QCOMPARE(nodes.at(0).at(3).toString(), QStringLiteral("u/Personal/a.rmfx"));
        const auto list = nodes.at(0).at(1).value<QList<DLinkedNodeInfo>>();
        QCOMPARE(list.size(), 1);
        // The class C3 of the answer is read as linkClass 1, the same value that is sent as C2.
        QCOMPARE(list.at(0).linkClass, 1);
        QCOMPARE(list.at(0).id, 5);
        QCOMPARE(list.at(0).toFileID, 78);
        QCOMPARE(list.at(0).startPos, 1);
        // The whole number 1 is kept as start, but 4.5 is not rounded or cut to 4: it gives 0.
        QCOMPARE(list.at(0).endPos, 0);   // not a whole number
        QVERIFY(list.at(0).token.isEmpty());
        QCOMPARE(m_server.requests().last().target,
                 QByteArray("/api/user/U/reciprocal_link/get_link?page_id=300000001&file_id=77"));
    }

    // With one id unknown nothing is emitted, not even the id that was found, so a listener never
    // gets half a pair.
    void pairOfIdsNeedsBoth_data()
    {
        QTest::addColumn<bool>("targetKnown");
        QTest::addColumn<int>("expected");
        QTest::newRow("one unknown") << false << 0;
        QTest::newRow("both known") << true << 2;
    }
    void pairOfIdsNeedsBoth()
    {
        QFETCH(bool, targetKnown);
        QFETCH(int, expected);
        // The slash of the object path is encoded as %2F, and the full query is registered so that
        // the two lookups can be answered apart.
        m_server.reply("GET", "/api/oss/U/obj/info?obj=u%2Ffrom", 200, kFileInfo77);
        m_server.reply("GET", "/api/oss/U/obj/info?obj=u%2Fto", targetKnown ? 200 : 404,
                       ok("{\"info\":{\"id\":78}}"));
        DoubleLinkedCore core;
        QSignalSpy from(&core, &DoubleLinkedCore::sigiNewFileID);
        QSignalSpy to(&core, &DoubleLinkedCore::sigiNewToFileID);
        core.getTargetFileID2(QStringLiteral("U"), QStringLiteral("T"), QStringLiteral("u/from"), QStringLiteral("u/to"));
        // There is no wait, so both signals must have been emitted before getTargetFileID2()
        // returns. The sum is 0 or 2; a lone signal gives 1 and fails either row.
        QCOMPARE(from.size() + to.size(), expected);
        if (expected) {
            QCOMPARE(from.at(0).at(0).toLongLong(), 77);
            QCOMPARE(to.at(0).at(0).toLongLong(), 78);
        }
    }

    // The index goes out under the file id the lookup found.
    void indexUploadCarriesTheFileId()
    {
        m_server.reply("GET", "/api/oss/U/obj/info", 200, kFileInfo77);
        m_server.reply("POST", "/api/user/U/reciprocal_link/save_esobj", 200, ok("{}"));
        // JSON numbers are doubles, which hold 4294967295 exactly. An int could not.
        QJsonObject page{{QStringLiteral("pageName"), QStringLiteral("A")},
                         {QStringLiteral("PageID"), 4294967295.0},
                         {QStringLiteral("shapes"), QJsonArray()}};
        // The caller leaves fileID empty and puts only the page id in indexID. The worker
        // completes both after the lookup: "77" and "77_4294967295".
        QJsonObject entry{{QStringLiteral("indexID"), QStringLiteral("4294967295")},
                          {QStringLiteral("fileName"), QStringLiteral("Plan")},
                          {QStringLiteral("fileID"), QString()},
                          {QStringLiteral("page"), page}};
        const QJsonDocument doc(QJsonObject{{QStringLiteral("data"), QJsonArray{entry}}});
        DoubleLinkedCore core;
        core.sendDLinkedJson(doc, QStringLiteral("u/Personal/Plan.rmfx"), QStringLiteral("U"), QStringLiteral("TK"));
        // The lookup is request 0 and the upload request 1.
        QVERIFY(m_server.waitForRequests(2));
        const FakeHttpServer::Request save = m_server.requests().at(1);
        QCOMPARE(save.method, QByteArray("POST"));
        QCOMPARE(save.path, QByteArray("/api/user/U/reciprocal_link/save_esobj"));
        QCOMPARE(save.header("Authorization"), QByteArray("Bearer TK"));
        const QJsonObject sent = QJsonDocument::fromJson(save.body).object().value(QStringLiteral("data")).toArray().at(0).toObject();
        QCOMPARE(sent.value(QStringLiteral("indexID")).toString(), QStringLiteral("77_4294967295"));
        QCOMPARE(sent.value(QStringLiteral("fileID")).toString(), QStringLiteral("77"));
        QCOMPARE(sent.value(QStringLiteral("page")).toObject().value(QStringLiteral("PageID")).toDouble(), 4294967295.0);
        // The id is known now: a page leaves the index under it.
        core.deleteEsPageInfo(QStringLiteral("U"), QStringLiteral("TK"), QStringLiteral("u/Personal/Plan.rmfx"), QStringLiteral("5"));
        QVERIFY(m_server.waitForRequests(3));
        // Were the file id not kept, another lookup would sit at this index. The entry to delete
        // is named like the uploaded ones, file id and page id joined by an underscore: 77_5.
        QCOMPARE(m_server.requests().at(2).method, QByteArray("DELETE"));
        QCOMPARE(m_server.requests().at(2).target, QByteArray("/api/user/U/reciprocal_link/del_esobj?del_ids=77_5"));
    }

    // The packing value selects the bucket and how the address is signed. With 4 the key id,
    // expiry and signature become separate parameters, and s/g= is encoded to s%2Fg%3D. With 1 the
    // signature text is already a whole query and is appended untouched. The rows also mix slashes
    // at the joint, "/oss/" with "d/a.rmfx" and "/s3" with "/d/a.rmfx", and both must give exactly
    // one.
    void downloadAddressByMarket_data()
    {
        QTest::addColumn<int>("packing");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("target");
        QTest::newRow("home market") << 4 << QStringLiteral("d/a.rmfx")
            << QByteArray("/oss/d/a.rmfx?OSSAccessKeyId=KEY0123456789abcdefghijk&Expires=1700000000&Signature=s%2Fg%3D");
        QTest::newRow("international") << 1 << QStringLiteral("/d/a.rmfx")
            << QByteArray("/s3/d/a.rmfx?X-Sig=1&b=2");
    }
    void downloadAddressByMarket()
    {
        QFETCH(int, packing);
        QFETCH(QString, path);
        QFETCH(QByteArray, target);
        JXVersion::s_langPackingID = packing;
        SensitiveData::s_ossBucketUrl = m_server.url(QStringLiteral("/oss/")).toString();
        SensitiveData::s_s3BucketUrl = m_server.url(QStringLiteral("/s3")).toString();
        SensitiveData::s_ossAccessKeyId = QStringLiteral("KEY0123456789abcdefghijk");
        m_server.reply("GET", "*", 200, "map");
        m_server.setFallback({200, "map", {}, 0});
        DoubleLinkedCore core;
        QSignalSpy done(&core, &DoubleLinkedCore::sigDownloadFinished);
        // The fraction of the expiry is cut off, not rounded: 1700000000.9 is sent as 1700000000.
        core.startDownload(1700000000.9, packing == 4 ? QStringLiteral("s/g=") : QStringLiteral("X-Sig=1&b=2"), path,
                           QStringLiteral("9#1#2"));
        QVERIFY(done.wait());
        QCOMPARE(m_server.requests().at(0).target, target);
        // The signal carries the status, the local file, the ETag, the caller's key and the path
        // as it was passed in. The last two let a listener match the download to its request.
        QCOMPARE(done.at(0).at(0).toUInt(), 200u);
        QCOMPARE(done.at(0).at(3).toString(), QStringLiteral("9#1#2"));
        QCOMPARE(done.at(0).at(4).toString(), path);
        // init() clears replies and requests but does not set the fallback, so the test puts it
        // back for those that follow.
        m_server.setFallback({404, {}, {}, 0});
    }

    // Only the last part of the path names the local file, so ../../x is written as x. An empty
    // written column means no file may be left behind. The reported status can differ from the
    // served one: the folder row is served 200 but reports 0.
    void downloadStaysInTheTemplateFolder_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("written");
        QTest::addColumn<int>("reported");
        QTest::newRow("plain") << QStringLiteral("d/a.rmfx") << 200 << QStringLiteral("a.rmfx") << 200;
        QTest::newRow("climbing") << QStringLiteral("../../x") << 200 << QStringLiteral("x") << 200;
        // No file name to write under: the open fails like a download that failed.
        QTest::newRow("folder") << QStringLiteral("d/") << 200 << QString() << 0;
        QTest::newRow("not found") << QStringLiteral("d/b.rmfx") << 404 << QString() << 404;
        QTest::newRow("no answer") << QStringLiteral("d/c.rmfx") << 0 << QString() << 0;
    }
    void downloadStaysInTheTemplateFolder()
    {
        QFETCH(QString, path);
        QFETCH(int, status);
        QFETCH(QString, written);
        QFETCH(int, reported);
        JXVersion::s_langPackingID = 4;
        SensitiveData::s_ossBucketUrl = m_server.url(QStringLiteral("/")).toString();
        // The ETag header is sent twice to settle which one counts: the last, with its quotes
        // kept.
        m_server.setFallback({status, "MAP", {{"ETag", "\"first\""}, {"ETag", "\"second\""}}, 0});
        const QString folder = JXFilePathManager::templateFolder();
        // Taken before the download, so that a failed one can be shown to leave no empty or
        // partial file in the folder.
        const QStringList before = QDir(folder).entryList(QDir::Files);
        DoubleLinkedCore core;
        QSignalSpy done(&core, &DoubleLinkedCore::sigDownloadFinished);
        core.startDownload(1, QStringLiteral("s"), path, QStringLiteral("9#0#0"));
        QVERIFY(done.wait());
        const QString local = done.at(0).at(1).toString();
        QCOMPARE(done.at(0).at(0).toUInt(), uint(reported));
        QCOMPARE(QFileInfo(local).isFile(), !written.isEmpty());
        if (!written.isEmpty()) {
            // absolutePath() does not resolve symbolic links, so this holds only if the worker
            // reports the file under the folder's canonical path.
            QCOMPARE(QFileInfo(local).absolutePath(), QFileInfo(folder).canonicalFilePath());
            QCOMPARE(QFileInfo(local).fileName(), written);
            QFile::remove(local);
            QCOMPARE(done.at(0).at(2).toString(), QStringLiteral("\"second\""));
        } else {
            QCOMPARE(QDir(folder).entryList(QDir::Files), before);
        }
        // The place where the climbing path would land if it were joined to the folder as it is.
        QVERIFY(!QFileInfo::exists(QDir(folder).filePath(QStringLiteral("../../x"))));
        m_server.setFallback({404, {}, {}, 0});
    }

    // A linked file is no answer: larger than an answer may be, it is written whole.
    void largeDownloadIsWrittenWhole()
    {
        JXVersion::s_langPackingID = 4;
        SensitiveData::s_ossBucketUrl = m_server.url(QStringLiteral("/")).toString();
        // 3 << 20 is 3145728 bytes, and the marker makes it 3145731. The size check and the marker
        // at the end together show that nothing was cut off.
        QByteArray map(3 << 20, 'm');
        map.append("end");
        FakeHttpServer::Reply file{200, map, {}, 0};
        // A chunked answer announces no total length, so the worker cannot know the size before
        // the data has arrived.
        file.chunked = true;
        m_server.setFallback(file);
        DoubleLinkedCore core;
        QSignalSpy done(&core, &DoubleLinkedCore::sigDownloadFinished);
        core.startDownload(1, QStringLiteral("s"), QStringLiteral("d/big.rmfx"), QStringLiteral("9#0#0"));
        QVERIFY(done.wait());
        QCOMPARE(done.at(0).at(0).toUInt(), 200u);
        QFile written(done.at(0).at(1).toString());
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(written.size(), qint64(map.size()));
        QVERIFY(written.readAll().endsWith("end"));
        // remove() closes the file before deleting it, and keeps the template folder as it was.
        written.remove();
        m_server.setFallback({404, {}, {}, 0});
    }

    // The name is the last part of the path without its suffix, and a doubled suffix goes
    // entirely: x.rmfx.rmfx gives x. A path ending in a slash has no name, and the empty string
    // here stands for no row at all.
    void recentFileNames_data()
    {
        QTest::addColumn<QString>("objectPath");
        QTest::addColumn<QString>("name");
        QTest::newRow("file") << QStringLiteral("u/Personal/a.rmfx") << QStringLiteral("a");
        QTest::newRow("doubled suffix") << QStringLiteral("u/x.rmfx.rmfx") << QStringLiteral("x");
        QTest::newRow("folder") << QStringLiteral("u/dir/") << QString();
    }
    void recentFileNames()
    {
        QFETCH(QString, objectPath);
        QFETCH(QString, name);
        // The id sits beside a nested object that holds the path, so obj is found inside obj.
        m_server.reply("GET", "/api/oss/U/obj/openrecord", 200,
                       ok(QJsonDocument(QJsonArray{QJsonObject{{QStringLiteral("obj_id"), 42},
                                                               {QStringLiteral("obj"), QJsonObject{{QStringLiteral("obj"), objectPath}}}}})
                              .toJson()));
        DoubleLinkedCore core;
        QSignalSpy rows(&core, &DoubleLinkedCore::sigGetRecentFiles);
        core.getRecentFile(QStringLiteral("U"), QStringLiteral("T"));
        QVERIFY(rows.wait());
        const auto list = rows.at(0).at(0).value<QVector<DLinkedData>>();
        QCOMPARE(list.size(), name.isEmpty() ? 0 : 1);
        // The list is empty for a folder, and at(0) on an empty list would stop the program.
        if (!name.isEmpty()) {
            QCOMPARE(list.at(0).text, name);
            QCOMPARE(list.at(0).fileName, name);
            QCOMPARE(list.at(0).type, 0);
            QCOMPARE(list.at(0).fileID, 42);
        }
        QCOMPARE(m_server.requests().at(0).header("Authorization"), QByteArray("Bearer T"));
    }
};

// Supplies main() and the application object whose event loop the spies wait in. The class is
// declared in a .cpp file, so its moc output has to be included below.
QTEST_MAIN(TestPagesLinkCore)
#include "test_pages_linkcore.moc"
