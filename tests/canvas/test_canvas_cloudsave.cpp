// Home-market cloud saves through the cloud manager against a fake cloud API
// and object storage: conflict prompt, signature, signed upload and its ETag,
// cached signatures, refusals, cover, version record, previews, the share
// image form and the team file-next request.
#include <QDir>
#include <QFile>
#include <QMainWindow>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProgressDialog>
#include <QPushButton>
#include <QTcpServer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include "AppWindow.h"
#include "DocumentCommands.h"
#include "FakeHttpServer.h"
#include "JXCloudManager.h"
#include "JXConfig.h"
#include "JXDocument.h"
#include "JXFilePathManager.h"
#include "JXPage.h"
#include "JXVersion.h"
#include "MdiView.h"
#include "SensitiveData.h"
#include "TestSignIn.h"
#include "TestSupport.h"

namespace {
// Letters and digits only, so the key appears in the expected queries exactly as written, with no
// percent-encoding.
const QString kKey = QStringLiteral("KEYID0123456789abcdefghi");
}

// Each test, and each data row, runs between init() and cleanup(), so it gets its own fake server,
// main window and signed-in manager. What outlives a test are the static settings and the
// temporary folder, which is why init() and cleanup() set and reset the statics by hand.
class TestCanvasCloudSave : public QObject
{
    Q_OBJECT
private:
    TestConfigDir m_config;
    // Lives as long as the test object, so the tests share the folder; init() writes Plan.rmfx
    // into it again each time.
    QTemporaryDir m_tmp;
    // The fixture owns the server and the window and deletes both in cleanup(). The frame, the
    // manager and the document below are reached through the window and are not deleted here.
    FakeHttpServer* server = nullptr;
    QMainWindow* window = nullptr;
    AppFrame* w = nullptr;
    JXCloudManager* cloud = nullptr;
    JXDocument* doc = nullptr;
    // Path of the local file that is uploaded; its content is the 9 bytes "map bytes".
    QString local;
    // Expiry in seconds since the epoch, one hour ahead. It goes out in the signature reply and
    // must come back as Expires in the upload query.
    qint64 exp = 0;
    // Holds the language pack id found before the test, so that cleanup() can put it back.
    int pack = 0;

    // The data is inserted as it stands, so it must be a valid JSON value: json("null") gives
    // {"status":"success","data":null}.
    static QByteArray json(const QByteArray& data) { return "{\"status\":\"success\",\"data\":" + data + "}"; }
    // The signatures contain characters that a query must escape: "a+b/c=" has to arrive as
    // a%2Bb%2Fc%3D and "s/1" as s%2F1.
    QByteArray signReply() const
    {
        return json("{\"exp\":" + QByteArray::number(exp)
                    + ",\"sign\":\"a+b/c=\",\"img\":\"covers/c1.png\",\"img_up_sign\":\"s/1\"}");
    }
    // Scripts the three answers of a complete save: object information, signature, upload. The
    // ETag "A" equals the one init() gives the document, so this script alone raises no conflict
    // prompt. Replies for the same method and path are served in the order they were added, so a
    // test that needs another first answer adds it before calling this.
    void scriptSave(int storageStatus = 200, const QByteArray& storageBody = QByteArray())
    {
        server->reply("GET", "/api/oss/42/obj/info", 200, json("{\"eTag\":\"A\"}"));
        server->reply("PUT", "/api/oss/42", 200, signReply());
        server->reply("PUT", "/oss/jdoe/Personal/Docs/Plan.rmfx", storageStatus, storageBody, {{"ETag", "E2"}});
    }
    // Matches the path without its query and returns copies in order of arrival, so a result stays
    // usable after clearRequests().
    QVector<FakeHttpServer::Request> requestsTo(const QByteArray& path) const
    {
        QVector<FakeHttpServer::Request> out;
        for (const auto& r : server->requests())
            if (r.path == path)
                out << r;
        return out;
    }
    // True does not mean that the file was stored: refused signatures and failed uploads return
    // true as well, and the outcome is told by uploadFinished. Cancelling the conflict prompt
    // gives false. The final 4 is the save type that the signal hands back.
    bool save() { return cloud->saveCloudFile(local, QStringLiteral("jdoe/Personal/Docs/"), doc, false, 4); }

private slots:
    // The order matters: the server must listen before its addresses can be put into the settings,
    // and these must be in place before the sign-in sends its first request.
    void init()
    {
        pack = JXVersion::s_langPackingID;
        // 4 selects the home market, whose requests most of these checks expect; imageForm() also
        // switches to 0, the international one.
        JXVersion::s_langPackingID = 4;
        JXDocument::s_config = &JXConfig::instance();
        // This record is static and outlives the window. An entry left by an earlier test could
        // make the first save skip its object information request.
        JXCloudManager::s_lastETagCheck.clear();
        exp = QDateTime::currentSecsSinceEpoch() + 3600;
        server = new FakeHttpServer;
        QVERIFY(server->isListening());
        JXVersion::s_cloud = server->url(QStringLiteral("/")).toString();
        // The trailing slash matters because the object key follows directly: "/oss/" and
        // "jdoe/Personal/Docs/Plan.rmfx" give the path the tests script.
        SensitiveData::s_ossBucketUrl = server->url(QStringLiteral("/oss/")).toString();
        SensitiveData::s_ossAccessKeyId = kKey;
        SensitiveData::s_viewerApi = server->url(QStringLiteral("/viewer")).toString();
        // Ownership passes from the smart pointer to the fixture, and cleanup() deletes the
        // window.
        window = makeMainWindow().release();
        w = AppFrame::of(window);
        cloud = JXCloudManager::of(w);
        // The three values return in the requests: 42 in the API paths, T as the Bearer token and
        // jdoe as the first folder of the object keys.
        signInForTest(testUser(QStringLiteral("42"), QStringLiteral("T"), QStringLiteral("jdoe")), cloud);
        // The sign-in lists the root folder once.
        QVERIFY(server->waitForRequests(1));
        QCOMPARE(server->requests().at(0).path, QByteArray("/api/oss/42"));
        // Dropping the sign-in's request lets the tests count from zero.
        server->clearRequests();
        w->commands<DocumentCommands>()->newDrawing();
        doc = w->mdiView()->document();
        doc->setFilePath(QString(), QStringLiteral("/Personal/Docs/Plan.rmfx"));
        doc->setFileName(QStringLiteral("Plan"));
        // The ETag the document believes the cloud copy has. An answer with the same value means
        // no conflict, another value brings up the prompt.
        doc->setETag(QStringLiteral("A"));
        // The manager removes the copies it uploaded when it goes.
        QDir().mkpath(m_tmp.path());
        local = m_tmp.filePath(QStringLiteral("Plan.rmfx"));
        QFile f(local);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Nine bytes, which the signature request must announce as size=9. The file is closed, and
        // so flushed, when init() returns.
        f.write("map bytes");
    }
    void cleanup()
    {
        // Several tests leave the document modified on purpose. Clearing the mark first keeps
        // closeAllDocuments() from having unsaved changes to ask about.
        for (JXDocument* d : JXView::s_documents)
            d->setModified(false, false);
        w->commands<DocumentCommands>()->closeAllDocuments();
        // The window goes first, so the server still exists while the window's cloud manager is
        // being destroyed.
        delete window;
        delete server;
        JXVersion::s_cloud.clear();
        JXVersion::s_langPackingID = pack;
        SensitiveData::s_ossBucketUrl.clear();
        SensitiveData::s_ossAccessKeyId.clear();
        SensitiveData::s_viewerApi.clear();
    }

    // A changed cloud copy asks; Overwrite signs and uploads with the Bearer header only.
    void overwriteAfterConflict()
    {
        // Added before scriptSave(), so this "B" is served ahead of its "A". Against the
        // document's own "A" it is a conflict. One information request is made, so the second
        // answer stays unused.
        server->reply("GET", "/api/oss/42/obj/info", 200, json("{\"eTag\":\"B\"}"));
        scriptSave();
        QSignalSpy finished(cloud, &JXCloudManager::uploadFinished);
        // The prompt is modal and runs inside save(), so its answer has to be prepared beforehand.
        // The responder records each prompt as "title|text".
        ModalResponder responder;
        responder.answer("Overwrite");
        QVERIFY(save());
        QCOMPARE(responder.seen(),
                 QStringList{QStringLiteral("Save|This file was modified on a different device. Do you want to "
                                            "overwrite it or keep them both?")});
        const auto info = requestsTo("/api/oss/42/obj/info");
        QCOMPARE(info.size(), 1);
        // Decoded before comparing, so the check holds whether or not the slashes were sent
        // escaped.
        QCOMPARE(QUrl::fromPercentEncoding(info[0].query), QStringLiteral("obj=jdoe/Personal/Docs/Plan.rmfx"));
        const auto sign = requestsTo("/api/oss/42");
        QCOMPARE(sign.size(), 1);
        // The signature is asked for with the path below Personal, without "jdoe/Personal/",
        // whereas the information request above and the upload use the full key.
        QCOMPARE(sign[0].body, QByteArray("obj=Docs/Plan.rmfx&size=9&platform=pc&encrypt=0"));
        QCOMPARE(sign[0].header("x-requested-with"), QByteArray("XMLHttpRequest"));
        // The token may appear in no address, and only the API requests are checked for the
        // header; the upload to the storage is authorised by the signature in its query.
        for (const auto& r : server->requests()) {
            QVERIFY(!r.target.contains("T&") && !r.target.contains("token"));
            if (r.path.startsWith("/api/"))
                QCOMPARE(r.header("authorization"), QByteArray("Bearer T"));
        }
        const auto put = requestsTo("/oss/jdoe/Personal/Docs/Plan.rmfx");
        QCOMPARE(put.size(), 1);
        // The map upload puts Signature before Expires. Covers and previews use the opposite
        // order, so the two query forms must not be merged without changing these checks.
        QCOMPARE(put[0].query, "OSSAccessKeyId=" + kKey.toLatin1() + "&Signature=a%2Bb%2Fc%3D&Expires="
                                       + QByteArray::number(exp));
        QCOMPARE(put[0].header("content-type"), QByteArray("application/octet-stream"));
        QCOMPARE(put[0].body, QByteArray("map bytes"));
        QCOMPARE(doc->eTag(), QStringLiteral("E2"));
        // The signal's arguments in order: success, cloud path, whether a limit was hit, the
        // document and the save type passed to save().
        QCOMPARE(finished.size(), 1);
        QCOMPARE(finished[0][0].toBool(), true);
        QCOMPARE(finished[0][1].toString(), QStringLiteral("/Personal/Docs/Plan.rmfx"));
        QCOMPARE(finished[0][2].toBool(), false);
        QCOMPARE(finished[0][3].value<JXDocument*>(), doc);
        QCOMPARE(finished[0][4].toInt(), 4);
        QCOMPARE(doc->coverKey, QStringLiteral("covers/c1.png"));
        // The document keeps the cover signature already escaped. It must go into the query
        // unchanged, since escaping it again would turn s%2F1 into s%252F1.
        QCOMPARE(doc->coverSignature, QStringLiteral("s%2F1"));
        // Both marks must be down again once the save has ended.
        QVERIFY(!doc->saving && !doc->requestRunning);

        // Again within 5 s: no object information, the cached signature.
        QVERIFY(save());
        // The requests were not cleared in between, so these are totals over both saves: one
        // information request, one signature, two uploads.
        QCOMPARE(requestsTo("/api/oss/42/obj/info").size(), 1);
        QCOMPARE(requestsTo("/api/oss/42").size(), 1);
        QCOMPARE(requestsTo("/oss/jdoe/Personal/Docs/Plan.rmfx").size(), 2);
    }

    void cancelSendsNothing()
    {
        server->reply("GET", "/api/oss/42/obj/info", 200, json("{\"eTag\":\"B\"}"));
        scriptSave();
        ModalResponder responder;
        responder.answer("Cancel");
        QVERIFY(!save());
        QCOMPARE(responder.seen().size(), 1);
        // The single request is the object information that revealed the conflict; neither a
        // signature nor an upload follows.
        QCOMPARE(server->requestCount(), 1);
        // The document must not take over the server's "B", or the next save would no longer
        // notice the conflict.
        QCOMPARE(doc->eTag(), QStringLiteral("A"));
        // An object path without a folder stops before the signature.
        doc->remotePath.clear();
        QVERIFY(!cloud->saveCloudFile(local, QString(), doc, false, 4));
        QCOMPARE(server->requestCount(), 1);
    }

    // Refusals of the signature: both quota signals, the document stays open unsaved where it was.
    void signatureRefused_data()
    {
        QTest::addColumn<QByteArray>("reply");
        // One entry for each uploadFinished expected, holding its limit argument. A refusal with a
        // message signals twice, and only the first signal can carry true; one without a message
        // signals once.
        QTest::addColumn<QList<bool>>("limits");
        QTest::newRow("file count") << QByteArray(R"({"status":"error","msg":"file num is over limit"})")
                                    << QList<bool>{true, false};
        QTest::newRow("other message") << QByteArray(R"({"status":"error","msg":"no"})") << QList<bool>{false, false};
        QTest::newRow("no message") << QByteArray(R"({"status":"error"})") << QList<bool>{false};
    }
    void signatureRefused()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QList<bool>, limits);
        // Registered ahead of the good signature in scriptSave(), so the refusal is the answer
        // that gets served.
        server->reply("PUT", "/api/oss/42", 200, reply);
        scriptSave();
        // Starting unmodified shows that the refused save itself sets the mark checked below.
        doc->setModified(false, false);
        QSignalSpy finished(cloud, &JXCloudManager::uploadFinished);
        QVERIFY(save());
        // The count is compared first, so that the loop cannot index past the recorded signals.
        QCOMPARE(finished.size(), limits.size());
        for (int i = 0; i < limits.size(); ++i) {
            QCOMPARE(finished[i][0].toBool(), false);
            QCOMPARE(finished[i][2].toBool(), limits[i]);
        }
        // Still the cloud map it was: the next save goes to the cloud again.
        QCOMPARE(doc->fileName(), QStringLiteral("Plan"));
        QCOMPARE(doc->filePath(), QStringLiteral("/Personal/Docs/Plan.rmfx"));
        QVERIFY(doc->isModified());
        QVERIFY(doc->cloudSaveMark);
        QVERIFY(requestsTo("/oss/jdoe/Personal/Docs/Plan.rmfx").isEmpty());
    }

    // An answer larger than its kind may be is cut off unread, whether its size is
    // announced or not: the save fails, says why, and the map stays unsaved.
    void overLargeAnswerIsCut_data()
    {
        QTest::addColumn<bool>("chunked");
        QTest::newRow("announced length") << false;
        QTest::newRow("chunked, no length") << true;
    }
    void overLargeAnswerIsCut()
    {
        QFETCH(bool, chunked);
        // A good signature, had it been read: 2 MiB against the 1 MiB an answer may be.
        FakeHttpServer::Reply big;
        // The body is complete, valid JSON with a success status, so nothing but its size can make
        // the save fail. The padding alone is 2 << 20 = 2097152 bytes against a limit of 1 << 20 =
        // 1048576.
        big.body = json("{\"exp\":" + QByteArray::number(exp) + ",\"sign\":\"s\",\"pad\":\""
                        + QByteArray(2 << 20, 'x') + "\"}");
        // Without an announced length the limit can only be noticed while the data arrives, so the
        // two rows take different ways to the same failure.
        big.chunked = chunked;
        server->reply("GET", "/api/oss/42/obj/info", 200, json("{\"eTag\":\"A\"}"));
        server->reply("PUT", "/api/oss/42", big);
        server->reply("PUT", "/oss/jdoe/Personal/Docs/Plan.rmfx", 200, "", {{"ETag", "E2"}});
        // save() hands the folder to the manager directly. This test goes through the window's
        // command, which is not given it, so the manager must know the folder.
        cloud->personalCloudDir = QStringLiteral("jdoe/Personal/Docs/");
        doc->setFilePath(QStringLiteral("/Personal/Docs/Plan.rmfx"), QStringLiteral("/Personal/Docs/Plan.rmfx"));
        doc->setModified(true, false);
        ModalResponder responder;
        responder.answer("OK");
        // The window's command returns false on this failure, unlike the manager's own
        // saveCloudFile(), which returns true for a refused signature.
        QVERIFY(!w->commands<DocumentCommands>()->saveCloudFile(doc, false, false, false, QString(), false, 4));
        QVERIFY(responder.waitDone());
        // value(0) gives an empty string when no prompt appeared, so the check below fails with a
        // message instead of indexing an empty list.
        const QString said = responder.seen().value(0);
        // The limit is formatted through the locale just as the expected message shows it, so the
        // check does not depend on the language of the machine.
        QVERIFY2(said.startsWith("Save to Cloud|Failed to save file.") && said.contains("larger than the ")
                     && said.contains(QLocale().formattedDataSize(1 << 20, 0)),
                 qPrintable(said));
        QCOMPARE(responder.seen().size(), 1);
        QVERIFY(requestsTo("/oss/jdoe/Personal/Docs/Plan.rmfx").isEmpty());
        QVERIFY(doc->isModified());
        QVERIFY(!doc->saving && !doc->requestRunning);
    }

    // A failed upload names what failed, once: no silent new signature and
    // second upload, also when the cached signature was used. A hung upload
    // shows its progress (Cancel ends it) until it times out.
    void uploadFailure_data()
    {
        // The failure word selects the server's behaviour in the test; the reason is the sentence
        // that must appear in the middle of the message.
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("reason");
        QTest::newRow("HTTP 500") << "500" << "The storage service answered with HTTP status 500 (Internal Server Error).";
        QTest::newRow("time-out") << "hang" << "The storage service did not answer in time.";
        QTest::newRow("cancelled") << "cancel" << "The transfer was cancelled.";
        QTest::newRow("refused connection") << "refused" << "There is no connection to the storage service (Connection refused).";
    }
    void uploadFailure()
    {
        QFETCH(QString, failure);
        QFETCH(QString, reason);
        // A first save caches the signature that the failing one reuses.
        scriptSave();
        QVERIFY(save());
        server->clearRequests();
        server->clearReplies();
        // A signature is still on offer although none may be requested. A wrong retry would
        // therefore show up in the request counts at the end.
        server->reply("PUT", "/api/oss/42", 200, signReply());
        const QByteArray object = "/oss/jdoe/Personal/Docs/Plan.rmfx";
        // Both limits are static and shared by all managers, so their values are kept here and put
        // back after the save.
        const int waitLimit = JXCloudManager::s_waitLimitMs;
        const int progressDelay = JXCloudManager::s_uploadProgressDelayMs;
        // With no delay the progress window can be seen even for a short upload.
        JXCloudManager::s_uploadProgressDelayMs = 0;
        if (failure == "500") {
            server->reply("PUT", object, 500, "<html>down</html>");
        } else if (failure == "hang" || failure == "cancel") {
            // The answer is held back for 600000 ms, far beyond either limit. With 1500 ms the
            // time-out ends the upload; with 30000 ms there is ample time for the click on Cancel
            // to end it first.
            JXCloudManager::s_waitLimitMs = failure == "hang" ? 1500 : 30000;
            server->reply("PUT", object, 200, "", {}, 600000);
        } else {
            // Listening yields a port that is free. The server is destroyed at the end of this
            // block, so nothing listens there any more when the upload tries to connect.
            QTcpServer closed;
            QVERIFY(closed.listen(QHostAddress::LocalHost));
            SensitiveData::s_ossBucketUrl = QStringLiteral("http://127.0.0.1:%1/oss/").arg(closed.serverPort());
        }
        // The texts of the running upload's progress window.
        QStringList progressTexts;
        // save() blocks this method but keeps events running, so a timer is what can observe the
        // progress window meanwhile.
        QTimer watch;
        connect(&watch, &QTimer::timeout, this, [&] {
            for (QWidget* top : QApplication::topLevelWidgets()) {
                auto* progress = qobject_cast<QProgressDialog*>(top);
                // Texts already seen are skipped, so each is recorded once and Cancel is clicked
                // at most once per text.
                if (!progress || !progress->isVisible() || progressTexts.contains(progress->labelText()))
                    continue;
                progressTexts << progress->labelText();
                if (failure == "cancel")
                    QTest::mouseClick(progress->findChild<QPushButton*>(), Qt::LeftButton);
            }
        });
        watch.start(10);
        QSignalSpy finished(cloud, &JXCloudManager::uploadFinished);
        ModalResponder responder;
        responder.answer("Ok");
        QVERIFY(save());
        QVERIFY(responder.waitDone());
        watch.stop();
        // Put back before the comparisons below, because a failed comparison leaves the method at
        // once and would pass the changed limits on to later tests.
        JXCloudManager::s_waitLimitMs = waitLimit;
        JXCloudManager::s_uploadProgressDelayMs = progressDelay;
        QCOMPARE(responder.seen(), QStringList{"Save to Cloud|Failed to save the file to the cloud.<br/>" + reason
                                               + "<br/>The map stays open and marked as changed."});
        // Sending, then waiting for the answer.
        const QStringList steps{QStringLiteral("Saving \"Plan\" to the cloud..."),
                                QStringLiteral("Waiting for the storage service to confirm the upload...")};
        // A quick failure may end before the timer sees a window, so an empty list is accepted
        // here and only unknown texts are rejected.
        for (const QString& text : progressTexts)
            QVERIFY2(steps.contains(text), qPrintable(text));
        // The small file is sent at once, so a hanging upload must end in the waiting step. With
        // no texts, value(-1) gives an empty string and the comparison fails cleanly.
        if (failure == "hang")
            QCOMPARE(progressTexts.value(progressTexts.size() - 1), steps.at(1));
        if (failure == "cancel")
            QVERIFY(!progressTexts.isEmpty());
        QCOMPARE(finished.size(), 1);
        QCOMPARE(finished[0][0].toBool(), false);
        // Still the ETag of the first, successful save; a failed upload must not change it.
        QCOMPARE(doc->eTag(), QStringLiteral("E2"));
        // A local backup only: nothing is signed or uploaded again.
        QVERIFY(QFile::exists(doc->backupFilePath()));
        QVERIFY(requestsTo("/api/oss/42").isEmpty());
        // A refused connection never reaches the fake server, so it records no upload; in the
        // other cases it records exactly one.
        QCOMPARE(requestsTo(object).size(), failure == "refused" ? 0 : 1);
        QVERIFY(!doc->requestRunning);
    }

    // A JSON refusal of the upload reports twice when it carries a message.
    void uploadRefusedWithJson()
    {
        // The manager is new here, so the upload uses a fresh signature and the 403 is final. With
        // a cached one the same status would lead to a retry, as in failedCachedUploadRetries().
        scriptSave(403, R"({"msg":"file num is over limit","space":""})");
        QSignalSpy finished(cloud, &JXCloudManager::uploadFinished);
        QVERIFY(save());
        QCOMPARE(finished.size(), 2);
        // The same pair as for a refused signature: the first signal reports the limit, the second
        // is the plain failure.
        QCOMPARE(finished[0][2].toBool(), true);
        QCOMPARE(finished[1][2].toBool(), false);
    }

    // A refused cached signature is silent and followed by a fresh one.
    void failedCachedUploadRetries()
    {
        scriptSave();
        // This save fills the signature cache that the next one draws on.
        QVERIFY(save());
        server->clearRequests();
        server->clearReplies();
        server->reply("PUT", "/api/oss/42", 200, signReply());
        // The two answers are served in turn: 403 for the cached signature, then 200 for the fresh
        // one. The status matters, since a 500 on a cached signature is reported without a second
        // attempt in uploadFailure().
        server->reply("PUT", "/oss/jdoe/Personal/Docs/Plan.rmfx", 403, "<Error/>");
        server->reply("PUT", "/oss/jdoe/Personal/Docs/Plan.rmfx", 200, "", {{"ETag", "E3"}});
        QSignalSpy finished(cloud, &JXCloudManager::uploadFinished);
        // No answer is prepared; the responder is there to show that no prompt came up.
        ModalResponder responder;
        QVERIFY(save());
        QVERIFY(responder.seen().isEmpty());
        // Counted after clearRequests(), so this one request is the renewal.
        QCOMPARE(requestsTo("/api/oss/42").size(), 1);
        QCOMPARE(requestsTo("/oss/jdoe/Personal/Docs/Plan.rmfx").size(), 2);
        QCOMPARE(finished.size(), 1);
        QCOMPARE(finished[0][0].toBool(), true);
        QCOMPARE(doc->eTag(), QStringLiteral("E3"));
    }

    // Cover and version record after a save.
    void coverAndVersion()
    {
        scriptSave();
        // The save has to come first, because its signature reply supplies the cover key and the
        // cover signature that uploadCover() sends.
        QVERIFY(save());
        server->reply("PUT", "/oss/covers/c1.png", 200, "");
        server->reply("POST", "/api/user/42/objver", 200, json("null"));
        QVERIFY(cloud->uploadCover(doc));
        QVERIFY(cloud->recordVersion(doc, true));
        // Both calls return before their requests have arrived. Five are awaited: information,
        // signature, map, cover and version.
        QVERIFY(server->waitForRequests(5));
        const auto cover = requestsTo("/oss/covers/c1.png");
        QCOMPARE(cover.size(), 1);
        QCOMPARE(cover[0].header("content-type"), QByteArray("image/png"));
        // The hex escape ends after 89 because P is not a hex digit, so this is the four-byte
        // start of a PNG file.
        QVERIFY(cover[0].body.startsWith("\x89PNG"));
        QCOMPARE(cover[0].query, "OSSAccessKeyId=" + kKey.toLatin1() + "&Expires=" + QByteArray::number(exp)
                                         + "&Signature=s%2F1");
        const auto version = requestsTo("/api/user/42/objver");
        QCOMPARE(version.size(), 1);
        // Unlike the signature request, the version record names the full object key. page_num=1
        // is the single page of the new drawing, and the space in the description is sent as a
        // plus sign.
        QCOMPARE(version[0].body, QByteArray("obj=jdoe/Personal/Docs/Plan.rmfx&user_id=42&platform=PC&page_num=1"
                                             "&description=Saved+manually"));
        QCOMPARE(version[0].header("authorization"), QByteArray("Bearer T"));
    }

    // A save through the window's command: the document is saved to its cloud
    // path and its cover goes up; a version is recorded for a manual version
    // save, or an automatic one while the options keep version history.
    void windowSaveRecordsVersions_data()
    {
        // The save types used here: 4 is a plain save, 2 a manual version and 1 an automatic save,
        // which is the one that depends on the history option.
        QTest::addColumn<int>("saveType");
        QTest::addColumn<bool>("history");
        QTest::addColumn<bool>("version");
        QTest::newRow("plain save") << 4 << false << false;
        QTest::newRow("manual version") << 2 << false << true;
        QTest::newRow("automatic") << 1 << false << false;
        QTest::newRow("automatic with history") << 1 << true << true;
    }
    void windowSaveRecordsVersions()
    {
        QFETCH(int, saveType);
        QFETCH(bool, history);
        QFETCH(bool, version);
        scriptSave();
        server->reply("PUT", "/oss/covers/c1.png", 200, "");
        server->reply("POST", "/api/user/42/objver", 200, json("null"));
        // The configuration is one shared instance, so the option is switched off again at the end
        // of the test.
        JXConfig::instance().autoSaveHistory = history;
        cloud->personalCloudDir = QStringLiteral("jdoe/Personal/Docs/");
        doc->setFilePath(QStringLiteral("/Personal/Docs/Plan.rmfx"), QStringLiteral("/Personal/Docs/Plan.rmfx"));
        // Marked as modified first, so that the check further down shows the save clearing the
        // mark.
        doc->setModified(true, false);
        QVERIFY(w->commands<DocumentCommands>()->saveCloudFile(doc, false, false, false, QString(), false, saveType));
        // The cover and the version record are sent as the upload's end is handled.
        int versions = 0;
        // Replies are children of the network manager from the moment a request is sent. Counting
        // them right after the command shows that no version was sent, which waiting for the
        // server could not prove.
        for (QNetworkReply* r : cloud->networkManager()->findChildren<QNetworkReply*>())
            if (r->url().path() == QLatin1String("/api/user/42/objver"))
                ++versions;
        QCOMPARE(versions, version ? 1 : 0);
        QVERIFY(!doc->isModified());
        QCOMPARE(doc->remotePath, QStringLiteral("/Personal/Docs/Plan.rmfx"));
        QTRY_COMPARE(requestsTo("/oss/covers/c1.png").size(), 1);
        if (version)
            QTRY_COMPARE(requestsTo("/api/user/42/objver").size(), 1);
        JXConfig::instance().autoSaveHistory = false;
    }

    // Previews: page 0 as main.png; more pages also as an archive of exactly 1.png to n-1.png.
    void previews_data()
    {
        QTest::addColumn<int>("pages");
        QTest::newRow("one page") << 1;
        QTest::newRow("three pages") << 3;
    }
    void previews()
    {
        QFETCH(int, pages);
        // clonePage() alone is not relied on to add the copy: it is inserted only if the document
        // does not hold it yet, which avoids a duplicate. For three pages two copies are needed.
        while (doc->pageCount() < pages) {
            JXPage* copy = doc->clonePage();
            QVERIFY(copy);
            if (doc->indexOf(copy) < 0)
                doc->insertPage(copy, doc->pageCount());
        }
        // A picture left over from an earlier map.
        const QString stale = JXFilePathManager::templateFolder() + QStringLiteral("svg/");
        QDir().mkpath(stale);
        // An empty file in the folder that the page pictures use. Its name lies outside the 1.png
        // and 2.png of a three-page map, so it must not end up in the archive.
        QFile old(stale + QStringLiteral("7.png"));
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.close();
        server->reply("PUT", "/oss/v/main.png", 200, "");
        server->reply("PUT", "/oss/v/pages.zip", 200, "");
        const QJsonDocument reply = QJsonDocument::fromJson(
                json("{\"exp\":99,\"img\":\"v/main.png\",\"img_up_sign\":\"x+y\",\"svg_zip\":\"v/pages.zip\","
                     "\"zip_up_sign\":\"z/\"}"));
        // The window counts the cover first.
        cloud->setUploadCount(false, 1);
        QVERIFY(cloud->uploadVersionPreviews(reply, doc));
        // The count starts at 1 for the cover. main.png makes it 2, and the archive of a map with
        // several pages makes it 3.
        QTRY_COMPARE(cloud->uploadCount(false), pages > 1 ? 3 : 2);
        const auto main = requestsTo("/oss/v/main.png");
        QCOMPARE(main.size(), 1);
        QVERIFY(main[0].body.startsWith("\x89PNG"));
        // The expiry from the reply is passed on unchanged, and "x+y" is escaped to x%2By.
        QCOMPARE(main[0].query, "OSSAccessKeyId=" + kKey.toLatin1() + "&Expires=99&Signature=x%2By");
        const auto zip = requestsTo("/oss/v/pages.zip");
        QCOMPARE(zip.size(), pages > 1 ? 1 : 0);
        if (pages > 1) {
            QCOMPARE(zip[0].query, "OSSAccessKeyId=" + kKey.toLatin1() + "&Expires=99&Signature=z%2F");
            QVERIFY(zip[0].body.startsWith("PK"));
            // A ZIP archive stores its file names uncompressed, so they can be searched for in the
            // raw bytes.
            QVERIFY(zip[0].body.contains("1.png") && zip[0].body.contains("2.png"));
            QVERIFY(!zip[0].body.contains("7.png"));
        }
        QVERIFY(doc->previewIdle);
        // No data: nothing is sent.
        QVERIFY(!cloud->uploadVersionPreviews(QJsonDocument::fromJson(json("null")), doc));
    }

    // The share image form, byte for byte, in each market's field order.
    void imageForm_data()
    {
        QTest::addColumn<int>("market");
        // The expected fields as name=value pairs separated by semicolons, in the order they must
        // be sent. The key joins folder, prefix and file name: "d/", "p-" and "a.png" give
        // d/p-a.png.
        QTest::addColumn<QByteArray>("fields");
        QTest::newRow("home") << 4 << QByteArray("key=d/p-a.png;OSSAccessKeyId=AK;policy=P;Signature=S");
        QTest::newRow("international")
                << 0 << QByteArray("Policy=P;Content-Type=image/png;X-Amz-Date=D;X-Amz-Credential=C;"
                                   "X-Amz-Algorithm=G;X-Amz-Signature=AS;acl=L;key=d/p-a.png");
    }
    void imageForm()
    {
        QFETCH(int, market);
        QFETCH(QByteArray, fields);
        JXVersion::s_langPackingID = market;
        QTemporaryDir folder;
        JXDocument::svg_tempFolder = folder.path() + QLatin1Char('/');
        QFile png(folder.filePath(QStringLiteral("a.png")));
        QVERIFY(png.open(QIODevice::WriteOnly));
        png.write("\x89PNGdata");
        png.close();
        // A reference to the manager's own strings, so the assignments below change what it sends.
        // The reset comes first so that no earlier value remains.
        CloudServerStrings& info = cloud->svgUploadInfo();
        info = CloudServerStrings();
        info.host = server->url(QStringLiteral("/form")).toString();
        // The values of both markets are filled in for either row, so the form must choose the
        // right fields by market and not by which ones are empty.
        info.accessKeyId = QStringLiteral("AK");
        info.m_svgpath = QStringLiteral("d/");
        info.m_svguri = QStringLiteral("p-");
        info.policy = QStringLiteral("P");
        info.signature = QStringLiteral("S");
        info.amzSignature = QStringLiteral("AS");
        info.amzCredential = QStringLiteral("C");
        info.amzAlgorithm = QStringLiteral("G");
        info.amzDate = QStringLiteral("D");
        info.acl = QStringLiteral("L");
        server->reply("POST", "/form", 204, "");
        // The folder part of the name must be dropped: the file is read from the package folder
        // and sent as a.png, although "../a.png" points outside it.
        QVERIFY(cloud->uploadSVGImages(QStringLiteral("../a.png"), nullptr));
        QVERIFY(server->waitForRequests(1));
        QByteArray expected;
        for (const QByteArray& field : fields.split(';')) {
            // Split at the first equals sign only, so a value could contain another one.
            const int eq = field.indexOf('=');
            expected += "--JXATA170414\r\nContent-Disposition: form-data; name=\"" + field.left(eq) + "\"\r\n\r\n"
                + field.mid(eq + 1) + "\r\n";
        }
        // The file part comes after all the fields, and the last boundary carries two extra
        // hyphens that end the form.
        expected += "--JXATA170414\r\nContent-Disposition: form-data; name=\"file\"; filename=\"a.png\"\r\n"
                    "Content-Type: image/png\r\n\r\n\x89PNGdata\r\n--JXATA170414--\r\n";
        const FakeHttpServer::Request form = server->requests().at(0);
        QCOMPARE(form.body, expected);
        QCOMPARE(form.header("content-type"), QByteArray("multipart/form-data; boundary=JXATA170414"));
        // The first upload must be over before the next call, so that the request count below
        // concerns the missing file alone.
        QTRY_VERIFY(!cloud->isBusy());
        // A file outside the package folder is never read.
        QVERIFY(cloud->uploadSVGImages(QStringLiteral("missing.png"), nullptr));
        QCOMPARE(server->requestCount(), 1);
        JXDocument::svg_tempFolder.clear();
    }

    // Without a key folder and prefix the key comes from the document's share record.
    void imageFormKeyFromShareRecord_data()
    {
        QTest::addColumn<int>("market");
        QTest::addColumn<bool>("recorded");
        QTest::addColumn<QByteArray>("key");
        // For the international market the key ends in the literal ${filename}, which S3-style
        // form uploads replace with the name of the uploaded file. The home market gets the real
        // name written out.
        QTest::newRow("international") << 0 << true << QByteArray("s/u1/${filename}");
        QTest::newRow("home") << 4 << true << QByteArray("s/u1/a.png");
        // Without a record the form is still sent, with an empty key.
        QTest::newRow("no record") << 0 << false << QByteArray();
    }
    void imageFormKeyFromShareRecord()
    {
        QFETCH(int, market);
        QFETCH(bool, recorded);
        QFETCH(QByteArray, key);
        JXVersion::s_langPackingID = market;
        QTemporaryDir folder;
        JXDocument::svg_tempFolder = folder.path() + QLatin1Char('/');
        QFile png(folder.filePath(QStringLiteral("a.png")));
        QVERIFY(png.open(QIODevice::WriteOnly));
        png.write("\x89PNGdata");
        png.close();
        CloudServerStrings& info = cloud->svgUploadInfo();
        // The reset leaves the key folder and prefix empty, which is what sends the manager to the
        // share record.
        info = CloudServerStrings();
        info.host = server->url(QStringLiteral("/form")).toString();
        cloud->fileTree().clear();
        if (recorded) {
            auto* share = new ShareFileRecord;
            // The record is found by its object name, so it must hold exactly what the manager
            // derives for this document.
            share->obj = cloud->getCloudFileName(doc);
            share->url = QStringLiteral("s/u1/");
            cloud->fileTree().shareFiles.append(share);
        }
        server->reply("POST", "/form", 204, "");
        QVERIFY(cloud->uploadSVGImages(QStringLiteral("a.png"), doc));
        QVERIFY(server->waitForRequests(1));
        const QByteArray body = server->requests().at(0).body;
        // The field must be present even when the key is empty: its value is then nothing between
        // the blank line and the line break.
        QVERIFY(body.contains("name=\"key\"\r\n\r\n" + key + "\r\n"));
        // The records and the folder are cleared only after the request is over, since it may
        // still use them.
        QTRY_VERIFY(!doc->requestRunning);
        cloud->fileTree().clear();
        JXDocument::svg_tempFolder.clear();
    }

    // A team document: saved with its stored signature under its own key; the
    // team save reply gives a new key and signature and uploads again.
    void teamDocumentUpload()
    {
        // Two keys with different ETags make it visible which of the two uploads last updated the
        // document.
        server->reply("PUT", "/oss/000coopteam/t9/Plan.rmfx", 200, "", {{"ETag", "T1"}});
        server->reply("PUT", "/oss/000coopteam/t9/Next.rmfx", 200, "", {{"ETag", "T2"}});
        ModalResponder responder;
        QSignalSpy finished(cloud, &JXCloudManager::uploadFinished);
        doc->coopPath = QStringLiteral("000coopteam/t9/Plan.rmfx");
        // Stored already escaped, so it must appear unchanged in the query.
        doc->ossSignature = QStringLiteral("k%2B1");
        doc->ossExpires = exp;
        QVERIFY(cloud->saveCoopDocument(local));
        // Only the local path was passed, so the manager finds the document itself. The key,
        // signature and expiry set above replace the signature request.
        auto puts = requestsTo("/oss/000coopteam/t9/Plan.rmfx");
        QCOMPARE(puts.size(), 1);
        QCOMPARE(puts[0].query, "OSSAccessKeyId=" + kKey.toLatin1() + "&Signature=k%2B1&Expires="
                                        + QByteArray::number(exp));
        QCOMPARE(puts[0].body, QByteArray("map bytes"));
        QCOMPARE(doc->eTag(), QStringLiteral("T1"));
        QCOMPARE(finished.size(), 1);
        // The signal names the path shown to the user: the 000coopteam/t9/ of the key becomes
        // /Team/.
        QCOMPARE(finished[0][1].toString(), QStringLiteral("/Team/Plan.rmfx"));
        QVERIFY(requestsTo("/api/oss/42").isEmpty());

        // Here the signatures arrive raw and are escaped on the way: "n/2" is sent as n%2F2 and
        // "i/1" is kept as i%2F1. No file is passed, yet the map must be uploaded again, now under
        // the new key.
        cloud->startCoopUpload(QJsonDocument::fromJson(
                json("{\"key\":\"000coopteam/t9/Next.rmfx\",\"sign\":\"n/2\",\"exp\":" + QByteArray::number(exp)
                     + ",\"img\":\"c/t.png\",\"img_sign\":\"i/1\"}")));
        puts = requestsTo("/oss/000coopteam/t9/Next.rmfx");
        QCOMPARE(puts.size(), 1);
        QCOMPARE(puts[0].query, "OSSAccessKeyId=" + kKey.toLatin1() + "&Signature=n%2F2&Expires="
                                        + QByteArray::number(exp));
        QCOMPARE(doc->coopPath, QStringLiteral("000coopteam/t9/Next.rmfx"));
        QCOMPARE(doc->coverSignature, QStringLiteral("i%2F1"));
        QCOMPARE(doc->eTag(), QStringLiteral("T2"));
        QCOMPARE(finished.size(), 2);
        // The whole exchange, both uploads included, must run without a prompt.
        QVERIFY(responder.seen().isEmpty());
    }

    void teamFileNext()
    {
        cloud->setCoopTeamId(QStringLiteral("t9"));
        // Only the remote path is set. The check below expects the team path to be taken from it
        // once the reply has been handled.
        doc->remotePath = QStringLiteral("000coopteam/t9/Plan.rmfx");
        server->reply("PUT", "/viewer/public/api/user/42/coop/team/t9/op/filenext", 200, json("{}"));
        QVERIFY(cloud->requestTeamFileNext());
        QTRY_COMPARE(doc->coopPath, QStringLiteral("000coopteam/t9/Plan.rmfx"));
        const auto next = requestsTo("/viewer/public/api/user/42/coop/team/t9/op/filenext");
        QCOMPARE(next.size(), 1);
        // Here the slashes of the object key are escaped, unlike in the home signature request,
        // which sends them plain.
        QCOMPARE(next[0].body, QByteArray("obj=000coopteam%2Ft9%2FPlan.rmfx"));
        QCOMPARE(next[0].header("authorization"), QByteArray("Bearer T"));
        // The argument selects one of two counters: true is the one that rises here, false the one
        // that previews() watches.
        QCOMPARE(cloud->uploadCount(true), 1);
        // With no document open there is nothing to name in the request, so the call must return
        // false.
        w->commands<DocumentCommands>()->closeAllDocuments();
        QVERIFY(!cloud->requestTeamFileNext());
    }
};

// The class with Q_OBJECT is defined in this source file, so its generated moc code has to be
// included after it; without that the test would not link.
QTEST_MAIN(TestCanvasCloudSave)
#include "test_canvas_cloudsave.moc"
