// Cloud saves against a fake cloud API and object storage on 127.0.0.1:
// entity-tag check, signature and upload, conflicts, "-PC-" names, cached
// signatures, refusals, covers, versions and the share image form.
#include <QDir>
#include <QFile>
#include <QMainWindow>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include "FakeHttpServer.h"
#include "JXCloudManager.h"
#include "JXConfig.h"
#include "JXDocument.h"
#include "JXVersion.h"
#include "AppWindow.h"
#include "DocumentCommands.h"
#include "MdiView.h"
#include "SensitiveData.h"
#include "TestSignIn.h"
#include "TestSupport.h"

// Drives cloud saving from the main window's side and checks both what reached the fake server and
// what state the document kept. init builds a new server, window, signed-in user and document
// around each test, and cleanup takes them down again, so a test only scripts the answers it
// needs, triggers a save and inspects the outcome. Some tests call saveCloudCopy with the small
// file init wrote and get a bool back; others go through the save commands, where the upload may
// finish after the call returns and has to be waited for. Message boxes are modal, so their
// answers are queued before the save starts. The server and storage addresses live in static
// variables, which is why they are set before sign-in and cleared at the end.
class TestCanvasCloud : public QObject
{
    Q_OBJECT
private:
    TestConfigDir m_config;
    // Lives as long as the test object, not per test, so init rewrites the backup file in it
    // before each test.
    QTemporaryDir m_tmp;
    // The raw pointers below are created in init and are valid only until cleanup; server and
    // window are owned here, while w and doc are reached through the window.
    FakeHttpServer* server = nullptr;
    QMainWindow* window = nullptr;
    AppFrame* w = nullptr;
    JXDocument* doc = nullptr;
    // Path of the nine-byte file given to saveCloudCopy. Tests that go through the save command
    // upload a freshly written map instead.
    QString local;

    // Wraps a payload in the service's success envelope: {"other":1} becomes
    // {"status":"success","data":{"other":1}}. The payload is pasted in unescaped, so it must
    // already be valid JSON.
    static QByteArray json(const QByteArray& data) { return "{\"status\":\"success\",\"data\":" + data + "}"; }
    // Scripts the two answers an upload needs, the signed query first and then the storage PUT.
    // The storage answer carries the tag "e2" whatever its status, so a test with status 500 also
    // proves that the tag of a failed upload is not taken over.
    void scriptUpload(int storageStatus = 200)
    {
        server->reply("PUT", "/api/aws/u1", 200, json("{\"query\":\"X-Amz-Signature=abc&X-Amz-Expires=60\"}"));
        server->reply("PUT", "/bucket/root/Personal/Plan.rmfx", storageStatus, "", {{"ETag", "\"e2\""}});
    }
    // Saves the changed map with Ctrl+S's command; what its boxes said (each closed with OK).
    QStringList saveChanged()
    {
        doc->setModified(true, false);
        // The answer is queued before the save because a modal box would otherwise hold up the
        // test with nobody to close it.
        ModalResponder responder;
        responder.answer("OK");
        w->commands<DocumentCommands>()->save(4);
        responder.waitDone(10000);
        return responder.seen();
    }
    // Returns the matching requests in the order they arrived. The path is compared without its
    // query string, so an object lookup is found by its path alone and its query is checked
    // separately.
    QVector<FakeHttpServer::Request> requestsTo(const QByteArray& path) const
    {
        QVector<FakeHttpServer::Request> out;
        // The topic links look the saved file up too (as JSON); only the save's own requests count.
        for (const auto& r : server->requests())
            if (r.path == path && r.header("content-type") != "application/json")
                out << r;
        return out;
    }

private slots:
    void init()
    {
        JXDocument::s_config = &JXConfig::instance();
        // This record is static and outlives the document. A check made less than five seconds ago
        // by the previous test would otherwise make this one skip its own, since the tests save
        // under the same path.
        JXCloudManager::s_lastETagCheck.clear();
        server = new FakeHttpServer;
        QVERIFY(server->isListening());
        // Both addresses must point at the fake server before the sign-in below, which already
        // sends a request.
        JXVersion::s_cloud = server->url(QStringLiteral("/")).toString();
        // The "/bucket" part becomes the start of the upload path, so the object
        // root/Personal/Plan.rmfx arrives as /bucket/root/Personal/Plan.rmfx.
        SensitiveData::s_s3BucketUrl = server->url(QStringLiteral("/bucket")).toString();
        // release() hands the window over to this class; cleanup deletes it.
        window = makeMainWindow().release();
        w = AppFrame::of(window);
        // The user's cloud root is the user name.
        signInForTest(testUser("u1", "secret-token", "root"), JXCloudManager::of(w));
        // The sign-in lists the root folder once.
        QVERIFY(server->waitForRequests(1));
        QCOMPARE(server->requests().at(0).path, QByteArray("/api/oss/u1"));
        // Drops the sign-in's request, so tests can use fixed positions in the request list and
        // expect a count of 0 when nothing was sent.
        server->clearRequests();
        w->commands<DocumentCommands>()->newDrawing();
        doc = w->mdiView()->document();
        // No local path, only a cloud path. Together with the user's root folder "root" it gives
        // the object key root/Personal/Plan.rmfx that the tests expect.
        doc->setFilePath(QString(), QStringLiteral("/Personal/Plan.rmfx"));
        doc->setFileName(QStringLiteral("Plan"));
        // The tag the document believes the cloud holds. The quotes are part of the value, as in
        // an HTTP ETag header, so the scripted answers have to contain them too.
        doc->setETag(QStringLiteral("\"e1\""));
        QDir().mkpath(m_tmp.path());
        local = m_tmp.filePath(QStringLiteral("backup.rmfx"));
        // Closed and flushed by its destructor when init returns, before the test reads it.
        QFile f(local);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("map bytes");
    }
    void cleanup()
    {
        // Several tests end with a changed map on purpose. Clearing the flag first leaves the
        // closing below no unsaved changes to ask about.
        for (JXDocument* d : JXView::s_documents)
            d->setModified(false, false);
        w->commands<DocumentCommands>()->closeAllDocuments();
        // Goes after its documents are closed and before the server it talks to.
        delete window;
        delete server;
        // The addresses name the server that was just deleted, so they must not survive into the
        // next test.
        JXVersion::s_cloud.clear();
        SensitiveData::s_s3BucketUrl.clear();
    }

    // The plain successful save, checked request by request: look up the tag, get a signature,
    // upload the bytes, take over the new tag.
    void sameTagUploads()
    {
        // After C++ and JSON unescaping the tag is "e1" with its quotes, exactly what init gave
        // the document, so there is no conflict.
        server->reply("GET", "/api/oss/u1/obj/info", 200, json("{\"eTag\":\"\\\"e1\\\"\"}"));
        scriptUpload();
        QVERIFY(w->mdiView()->saveCloudCopy(doc, local));
        QCOMPARE(doc->eTag(), QStringLiteral("\"e2\""));
        const auto tag = requestsTo("/api/oss/u1/obj/info");
        QCOMPARE(tag.size(), 1);
        // The token travels in the header only.
        QCOMPARE(tag[0].header("authorization"), QByteArray("Bearer secret-token"));
        QVERIFY(!tag[0].target.contains("secret-token"));
        // The lookup names the object by its full key including the user's root, while the
        // signature request below sends only the file name. The query is decoded first, so the
        // test does not depend on which characters were escaped.
        QCOMPARE(QUrl::fromPercentEncoding(tag[0].query), QStringLiteral("obj=root/Personal/Plan.rmfx"));
        const auto sign = requestsTo("/api/aws/u1");
        QCOMPARE(sign.size(), 1);
        // size=9 is the length of "map bytes", the content init wrote to the local file.
        QCOMPARE(sign[0].body, QByteArray("obj=Plan.rmfx&size=9&platform=pc&encrypt=0"));
        QCOMPARE(sign[0].header("content-type"), QByteArray("application/x-www-form-urlencoded"));
        const auto put = requestsTo("/bucket/root/Personal/Plan.rmfx");
        QCOMPARE(put.size(), 1);
        // The signed query has to reach the storage unchanged, because a signature covers the
        // parameters it was issued with.
        QCOMPARE(put[0].query, QByteArray("X-Amz-Signature=abc&X-Amz-Expires=60"));
        QCOMPARE(put[0].header("content-type"), QByteArray("application/octet-stream"));
        QCOMPARE(put[0].body, QByteArray("map bytes"));
        // Reads the unfiltered list, where position 0 is the tag lookup. This pins the order: the
        // signature comes before the upload that needs it.
        QCOMPARE(server->requests().at(1).path, QByteArray("/api/aws/u1"));
        QCOMPARE(server->requests().at(2).path, QByteArray("/bucket/root/Personal/Plan.rmfx"));
        QVERIFY(!doc->cloudUploading);
        QVERIFY(doc->lastUploadDone);
    }

    // No differing tag in the object information: the upload goes on without a question.
    void uploadsWithoutAsking_data()
    {
        // Each row is an answer that shows no newer copy. A 404 belongs here because an object
        // that does not exist cannot be overwritten; other failures stop the save, see
        // failedConflictCheckStops.
        QTest::addColumn<int>("tagStatus");
        QTest::addColumn<QByteArray>("tagReply");
        QTest::newRow("same tag") << 200 << json("{\"eTag\":\"\\\"e1\\\"\"}");
        QTest::newRow("no data") << 200 << QByteArray("{\"status\":\"success\"}");
        QTest::newRow("no tag") << 200 << json("{\"other\":1}");
        QTest::newRow("not found") << 404 << QByteArray("{\"status\":\"error\"}");
    }
    void uploadsWithoutAsking()
    {
        QFETCH(int, tagStatus);
        QFETCH(QByteArray, tagReply);
        server->reply("GET", "/api/oss/u1/obj/info", tagStatus, tagReply);
        scriptUpload();
        // Has no answer queued and serves only to record boxes; an empty seen() below proves that
        // no question came up.
        ModalResponder responder;
        QVERIFY(w->mdiView()->saveCloudCopy(doc, local));
        QVERIFY(responder.seen().isEmpty());
        QCOMPARE(requestsTo("/bucket/root/Personal/Plan.rmfx").size(), 1);
        QCOMPARE(doc->eTag(), QStringLiteral("\"e2\""));
    }

    // A storage failure names its HTTP status and keeps the tag.
    void storageFailureKeepsTag()
    {
        server->reply("GET", "/api/oss/u1/obj/info", 200, json("{\"eTag\":\"\\\"e1\\\"\"}"));
        // The 500 answer still carries the tag "e2", so the final "e1" shows that the document
        // ignored it.
        scriptUpload(500);
        ModalResponder responder;
        // OK only closes the box.
        responder.answer("OK");
        QVERIFY(!w->mdiView()->saveCloudCopy(doc, local));
        QVERIFY(responder.waitDone());
        QCOMPARE(responder.seen(),
                 QStringList{QStringLiteral("Save to Cloud|Failed to save the file to the cloud.<br/>The storage service "
                                            "answered with HTTP status 500 (Internal Server Error).<br/>The map stays "
                                            "open and marked as changed.")});
        QCOMPARE(doc->eTag(), QStringLiteral("\"e1\""));
        QVERIFY(!doc->requestRunning);
    }

    // Within 5 s the object is not asked for again; the cached query is reused.
    void secondSaveWithinFiveSeconds()
    {
        // The lookup keeps answering "e1" although the first upload moves the document to "e2". A
        // second lookup would therefore look like a conflict, so the later saves succeed only
        // because the check is skipped.
        server->reply("GET", "/api/oss/u1/obj/info", 200, json("{\"eTag\":\"\\\"e1\\\"\"}"));
        scriptUpload();
        QVERIFY(w->mdiView()->saveCloudCopy(doc, local));
        QVERIFY(w->mdiView()->saveCloudCopy(doc, local));
        QCOMPARE(requestsTo("/api/oss/u1/obj/info").size(), 1);
        QCOMPARE(requestsTo("/api/aws/u1").size(), 1);
        QCOMPARE(requestsTo("/bucket/root/Personal/Plan.rmfx").size(), 2);
        // A removed password always asks for a fresh signature.
        doc->passwordChanged = true;
        QVERIFY(w->mdiView()->saveCloudCopy(doc, local));
        // The flag forces a new signature even though a cached one exists, and the save clears it
        // again, so the save after that may use the cache.
        QCOMPARE(requestsTo("/api/aws/u1").size(), 2);
        QVERIFY(!doc->passwordChanged);
    }

    // A refused cached query is asked for again at once, without a message.
    void refusedCachedQueryRetries()
    {
        // The storage answers are used up in order: the first save gets 200 and "e2"; the second
        // gets 403 with the cached query, fetches a new signature and then gets 200 and "e3". That
        // makes two signature requests and three uploads.
        server->reply("GET", "/api/oss/u1/obj/info", 200, json("{\"eTag\":\"\\\"e1\\\"\"}"));
        server->reply("PUT", "/api/aws/u1", 200, json("{\"query\":\"q=1\"}"));
        server->reply("PUT", "/bucket/root/Personal/Plan.rmfx", 200, "", {{"ETag", "\"e2\""}});
        server->reply("PUT", "/bucket/root/Personal/Plan.rmfx", 403, "<Error/>");
        server->reply("PUT", "/bucket/root/Personal/Plan.rmfx", 200, "", {{"ETag", "\"e3\""}});
        QVERIFY(w->mdiView()->saveCloudCopy(doc, local));
        ModalResponder responder;
        QVERIFY(w->mdiView()->saveCloudCopy(doc, local));
        QVERIFY(responder.seen().isEmpty());
        QCOMPARE(requestsTo("/api/aws/u1").size(), 2);
        QCOMPARE(requestsTo("/bucket/root/Personal/Plan.rmfx").size(), 3);
        QCOMPARE(doc->eTag(), QStringLiteral("\"e3\""));
    }

    // Saves three times against a foreign tag: cancelled, closed, then overwritten. The saves
    // follow each other at once, so the second would go through unasked if a cancelled conflict
    // counted as a passed check for the next five seconds.
    void conflictAsks()
    {
        server->reply("GET", "/api/oss/u1/obj/info", 200, json("{\"eTag\":\"\\\"other\\\"\"}"));
        scriptUpload();
        ModalResponder responder;
        responder.answer("Cancel");
        QVERIFY(!w->mdiView()->saveCloudCopy(doc, local));
        QCOMPARE(responder.seen(),
                 QStringList{QStringLiteral("Save|This file was modified on a different device. Do you want to "
                                            "overwrite it or keep them both?")});
        // Cancelling stops before the signature request, so the storage is never reached.
        QVERIFY(requestsTo("/api/aws/u1").isEmpty());
        // Closing the box counts as Cancel.
        responder.answer([](QWidget* box) { box->close(); });
        QVERIFY(!w->mdiView()->saveCloudCopy(doc, local));
        QVERIFY(requestsTo("/api/aws/u1").isEmpty());
        QCOMPARE(doc->eTag(), QStringLiteral("\"e1\""));
        // "Overwrite" uploads over the object.
        responder.answer("Overwrite");
        QVERIFY(w->mdiView()->saveCloudCopy(doc, local));
        QCOMPARE(requestsTo("/bucket/root/Personal/Plan.rmfx").size(), 1);
    }

    // After "Keep both" the document itself moves to the new name: file name, cloud path and tag
    // all follow the copy, and later saves go there.
    void keepBothUploadsUnderANewName()
    {
        server->reply("GET", "/api/oss/u1/obj/info", 200, json("{\"eTag\":\"\\\"other\\\"\"}"));
        server->reply("PUT", "/api/aws/u1", 200, json("{\"query\":\"q=1\"}"));
        // The new name contains the time of the save, so its storage path is not known beforehand
        // and cannot be scripted; the fallback answers it instead.
        server->setFallback({200, QByteArray(), {{"ETag", "\"e3\""}}, 0});
        ModalResponder responder;
        responder.answer("Keep both");
        QVERIFY(w->mdiView()->saveCloudCopy(doc, local));
        QCOMPARE(responder.seen(), QStringList{"Save|This file was modified on a different device. Do you want to "
                                               "overwrite it or keep them both?"});
        QVERIFY(doc->fileName().startsWith(QStringLiteral("Plan-PC-")));
        QCOMPARE(doc->remotePath, QStringLiteral("/Personal/") + doc->fileName() + QStringLiteral(".rmfx"));
        QCOMPARE(requestsTo("/bucket/root/Personal/" + doc->fileName().toUtf8() + ".rmfx").size(), 1);
        QCOMPARE(doc->eTag(), QStringLiteral("\"e3\""));
    }

    // The copy is named with a readable local date and time; an earlier stamp
    // (seconds since 1970 from older copies, or a date) is replaced, never stacked.
    void keepBothNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        // The suffix is 23 characters long. Ten digits after "-PC-" count as an earlier stamp but
        // two do not, and a name that is nothing but a stamp is kept, since removing it would
        // leave an empty name. Of the long names, the one with 60 characters is cut to 38 and ends
        // up at 38 + 23 = 61, while the one with 50 stays whole and ends up at 73.
        const QString at = QStringLiteral("-PC-2026-12-27_09-41-05");
        QTest::newRow("plain") << "Plan" << "Plan" + at;
        QTest::newRow("kept before, seconds") << "Plan-PC-1660000000" << "Plan" + at;
        QTest::newRow("kept before, date") << "Plan-PC-2025-01-02_03-04-05" << "Plan" + at;
        QTest::newRow("digits that are no stamp") << "Plan-PC-12" << "Plan-PC-12" + at;
        QTest::newRow("stamp only") << "-PC-1660000000" << "-PC-1660000000" + at;
        QTest::newRow("60 characters") << QString(60, QLatin1Char('n')) << QString(38, QLatin1Char('n')) + at;
        QTest::newRow("50 characters") << QString(50, QLatin1Char('n')) << QString(50, QLatin1Char('n')) + at;
    }
    void keepBothNames()
    {
        QFETCH(QString, name);
        QFETCH(QString, expected);
        const QDateTime when(QDate(2026, 12, 27), QTime(9, 41, 5));
        QCOMPARE(JXCloudManager::keepBothName(name, when), expected);
        // Checking the expected text is enough, because the result was just found equal to it.
        // These characters would break a path or are not allowed in Windows file names.
        for (const QChar c : {QLatin1Char(':'), QLatin1Char('/'), QLatin1Char('\\'), QLatin1Char(' ')})
            QVERIFY(!expected.contains(c));
        // Keeping both twice never stacks the suffix.
        QCOMPARE(JXCloudManager::keepBothName(JXCloudManager::keepBothName(name, when.addDays(-300)), when), expected);
    }

    // Runs the same save from a worker thread, so saveCloudCopy must also work when its caller is
    // not the GUI thread.
    void fromTheBackupThread()
    {
        server->reply("GET", "/api/oss/u1/obj/info", 200, json("{\"eTag\":\"\\\"e1\\\"\"}"));
        scriptUpload();
        bool result = false;
        QThread* thread = QThread::create([&]() { result = w->mdiView()->saveCloudCopy(doc, local); });
        thread->start();
        // Keeps this thread's events running while the worker saves; a blocking wait would stop
        // them. It also makes it correct to read result and delete the thread afterwards, as a
        // QThread must not be deleted while running.
        QTRY_VERIFY_WITH_TIMEOUT(thread->isFinished(), 10000);
        delete thread;
        QVERIFY(result);
        QCOMPARE(doc->eTag(), QStringLiteral("\"e2\""));
    }

    void signedOutDoesNothing()
    {
        JXCloudManager::of(w)->signOut();
        QVERIFY(!w->mdiView()->saveCloudCopy(doc, local));
        // Counts all requests, including the JSON lookups that requestsTo leaves out.
        QCOMPARE(server->requestCount(), 0);
    }

    // Save of a personal-cloud document uploads a copy to its folder and marks it saved.
    void saveUploadsPersonalDocument()
    {
        scriptUpload();
        doc->setModified(true, false);
        ModalResponder responder;
        w->commands<DocumentCommands>()->save(4);
        // save() can return before the upload is over, so the test waits until the upload has
        // ended and the document is marked as saved.
        QTRY_VERIFY(!doc->cloudUploading && !doc->isModified());
        QVERIFY(responder.seen().isEmpty());
        const auto put = requestsTo("/bucket/root/Personal/Plan.rmfx");
        QCOMPARE(put.size(), 1);
        // "PK" is how a ZIP archive begins. The backup file from init would begin with "map
        // bytes", so this shows that the open map was written out for the upload.
        QVERIFY(put[0].body.startsWith("PK"));   // the map written for the upload
        QCOMPARE(doc->remotePath, QStringLiteral("/Personal/Plan.rmfx"));
        QCOMPARE(doc->eTag(), QStringLiteral("\"e2\""));
        QVERIFY(w->commands<DocumentCommands>()->cloudManager()->documents().isEmpty());
    }

    // A storage failure keeps the document unsaved where it was, and says so.
    void failedUploadKeepsDocument()
    {
        scriptUpload(500);
        doc->setModified(true, false);
        ModalResponder responder;
        responder.answer("OK");
        w->commands<DocumentCommands>()->save(4);
        QVERIFY(responder.waitDone(10000));
        QCOMPARE(responder.seen(),
                 QStringList{QStringLiteral("Save to Cloud|Failed to save the file to the cloud.<br/>The storage service "
                                            "answered with HTTP status 500 (Internal Server Error).<br/>The map stays "
                                            "open and marked as changed.")});
        QVERIFY(doc->isModified());
        QCOMPARE(doc->remotePath, QStringLiteral("/Personal/Plan.rmfx"));
        QVERIFY(w->commands<DocumentCommands>()->cloudManager()->documents().isEmpty());
    }

    // A signature request that is never answered leaves the document unsaved, and says why.
    void unansweredSignature()
    {
        // With status 0 the server closes the connection without an HTTP answer, which is what the
        // text "Connection closed" below reports.
        server->reply("PUT", "/api/aws/u1", FakeHttpServer::Reply{0, {}, {}, 0});
        doc->setModified(true, false);
        ModalResponder responder;
        responder.answer("OK");
        w->commands<DocumentCommands>()->save(4);
        QVERIFY(responder.waitDone(10000));
        QCOMPARE(responder.seen(), QStringList{QStringLiteral("Save to Cloud|Failed to save file.<br/>There is no "
                                                              "connection to the cloud service (Connection closed).")});
        QVERIFY(doc->isModified());
        // All three busy flags have to be released on this path too, or the document would still
        // look as if a save were under way.
        QVERIFY(!doc->cloudUploading && !doc->requestRunning && !doc->saving);
        QVERIFY(requestsTo("/bucket/root/Personal/Plan.rmfx").isEmpty());
        QVERIFY(w->commands<DocumentCommands>()->cloudManager()->documents().isEmpty());
    }

    // A refused or unreadable upload permission says why; the map stays a
    // cloud map, still changed, and the next save tries the cloud again.
    void failedPermissionKeepsCloudMap_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("reason");
        // Shared by both 401 rows: the message names the status whether or not the answer has a
        // body. Only a refusal sent with status 200 shows the service's own text.
        const QString refused = "The cloud service answered with HTTP status 401 (Unauthorized).";
        QTest::newRow("401 with a refusal") << 401 << QByteArray(R"({"status":"error","msg":"token expired"})")
                                            << refused;
        QTest::newRow("401 without a body") << 401 << QByteArray() << refused;
        QTest::newRow("unreadable JSON") << 200 << QByteArray("{\"status\":") << "The answer of the cloud service could not be read.";
        QTest::newRow("refusal on 200") << 200 << QByteArray(R"({"status":"error","msg":"no"})")
                                        << "The cloud service refused the request: no";
        QTest::newRow("redirect") << 302 << QByteArray() << "The cloud service answered with HTTP status 302 (Found).";
    }
    void failedPermissionKeepsCloudMap()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, reason);
        FakeHttpServer::Headers headers;
        // The redirect points to another address. The expected message names status 302, so the
        // redirect is reported as a failure and not followed.
        if (status == 302)
            headers << qMakePair(QByteArray("Location"), QByteArray("http://127.0.0.1:1/elsewhere"));
        server->reply("PUT", "/api/aws/u1", status, body, headers);
        // Comparing the whole list also proves that just one box appeared.
        QCOMPARE(saveChanged(), QStringList{"Save to Cloud|Failed to save file.<br/>" + reason});
        QVERIFY(doc->isModified());
        QCOMPARE(doc->filePath(), QStringLiteral("/Personal/Plan.rmfx"));
        QCOMPARE(doc->remotePath, QStringLiteral("/Personal/Plan.rmfx"));
        QVERIFY(requestsTo("/bucket/root/Personal/Plan.rmfx").isEmpty());

        // The service is back: the same save goes to the cloud, without a question.
        server->clearReplies();
        scriptUpload();
        ModalResponder quiet;
        w->commands<DocumentCommands>()->save(4);
        QTRY_VERIFY(!doc->cloudUploading && !doc->isModified());
        // One upload in total, since the failed attempt sent nothing to the storage.
        QCOMPARE(requestsTo("/bucket/root/Personal/Plan.rmfx").size(), 1);
        QCOMPARE(doc->remotePath, QStringLiteral("/Personal/Plan.rmfx"));
        QVERIFY(quiet.seen().isEmpty());
    }

    // When the conflict check cannot be made nothing is uploaded: a newer copy
    // from another device would be overwritten. The save says why and the map
    // stays changed; once the check answers, the save goes through.
    void failedConflictCheckStops_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("reason");
        QTest::newRow("401 with a refusal") << 401 << QByteArray(R"({"status":"error"})")
                                            << "The cloud service answered with HTTP status 401 (Unauthorized).";
        QTest::newRow("500") << 500 << QByteArray("<html>down</html>")
                             << "The cloud service answered with HTTP status 500 (Internal Server Error).";
        QTest::newRow("unreadable") << 200 << QByteArray("<html>") << "The answer of the cloud service could not be read.";
        // The padding is 2 << 20 = 2097152 bytes, twice the cap of 1 << 20 = 1048576. The expected
        // size is formatted with the current locale, so the text matches on machines with other
        // language settings.
        QTest::newRow("over its cap") << 200 << json("{\"pad\":\"" + QByteArray(2 << 20, 'x') + "\"}")
                                      << "The service's answer was larger than the "
                                             + QLocale().formattedDataSize(1 << 20, 0)
                                             + " such an answer may be, so it was not read.";
    }
    void failedConflictCheckStops()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, reason);
        server->reply("GET", "/api/oss/u1/obj/info", status, body);
        // The upload is scripted although it must not happen: if the save went on, it would
        // succeed and the checks below would notice.
        scriptUpload();
        QCOMPARE(saveChanged(),
                 QStringList{"Save to Cloud|Failed to save file.<br/>Whether the cloud holds a newer copy could not be "
                             "checked, so nothing was uploaded.<br/>" + reason
                             + "<br/>The map stays open and marked as changed."});
        QVERIFY(requestsTo("/api/aws/u1").isEmpty());
        QVERIFY(requestsTo("/bucket/root/Personal/Plan.rmfx").isEmpty());
        QVERIFY(doc->isModified());
        QCOMPARE(doc->remotePath, QStringLiteral("/Personal/Plan.rmfx"));
        QVERIFY(!doc->cloudUploading && !doc->requestRunning);

        // The check answers again (the same tag): the next save checks and uploads.
        server->clearReplies();
        server->reply("GET", "/api/oss/u1/obj/info", 200, json("{\"eTag\":\"\\\"e1\\\"\"}"));
        scriptUpload();
        ModalResponder quiet;
        w->commands<DocumentCommands>()->save(4);
        QTRY_VERIFY(!doc->cloudUploading && !doc->isModified());
        // Two lookups, the failed one and the new one. A check that failed does not start the
        // five-second pause, so the next save asks again at once.
        QCOMPARE(requestsTo("/api/oss/u1/obj/info").size(), 2);
        QCOMPARE(requestsTo("/bucket/root/Personal/Plan.rmfx").size(), 1);
        QVERIFY(quiet.seen().isEmpty());
    }

    // An address the endpoint table refused is named by the save, which sends nothing more.
    void refusedAddressIsNamed_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("said");
        // The quotes are written as &quot; because the box text is HTML, and %1 is filled with the
        // key of the refused entry.
        const QString refused = "The address &quot;http://other.example/&quot; of &quot;%1&quot; in endpoints.xml was "
                                "refused: only https addresses are accepted, and http only to this computer "
                                "(127.0.0.1 or localhost).";
        QTest::newRow("cloud service") << "cloud" << "Save to Cloud|Failed to save file.<br/>" + refused.arg("cloud");
        QTest::newRow("storage") << "s3Bucket" << "Upload|Upload path error.<br/>" + refused.arg("s3Bucket");
    }
    void refusedAddressIsNamed()
    {
        QFETCH(QString, key);
        QFETCH(QString, said);
        // Kept because parse() works on the static addresses; both the storage row and the
        // clean-up below need the fake server's address again.
        const QString cloud = JXVersion::s_cloud;
        const QString table = m_tmp.filePath(QStringLiteral("refused-endpoints.xml"));
        QFile file(table);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("<endpoints><endpoint key=\"" + key.toLatin1() + "\" url=\"http://other.example/\"/></endpoints>");
        // Must be closed before parse() reads the file, or the text could still sit in the write
        // buffer.
        file.close();
        const QByteArray before = qgetenv("RAMIFLOW_ENDPOINTS");
        qputenv("RAMIFLOW_ENDPOINTS", table.toUtf8());
        SensitiveData::parse();
        // In the storage row the signature request has to reach the fake server, so that the save
        // gets as far as the storage address and fails there. In the cloud row the refused address
        // stays in effect.
        if (key != "cloud")
            JXVersion::s_cloud = cloud;
        scriptUpload();
        const QStringList seen = saveChanged();
        // The environment and the addresses are restored before the first comparison, because a
        // failing QCOMPARE leaves the function at once and the table would then affect later
        // tests.
        if (before.isEmpty())
            qunsetenv("RAMIFLOW_ENDPOINTS");
        else
            qputenv("RAMIFLOW_ENDPOINTS", before);
        SensitiveData::clear();
        JXVersion::s_cloud = cloud;
        QCOMPARE(seen, QStringList{said});
        QVERIFY(doc->isModified());
        QCOMPARE(doc->remotePath, QStringLiteral("/Personal/Plan.rmfx"));
        QVERIFY(!doc->cloudUploading && !doc->requestRunning);
        QVERIFY(requestsTo("/bucket/root/Personal/Plan.rmfx").isEmpty());
    }

    // Signed out: nothing is sent, the document is not left "uploading" and keeps its state.
    void uploadThatCannotStart()
    {
        // Without a signed-in user the save command shows its own message, whereas saveCloudCopy
        // just returns false, see signedOutDoesNothing.
        JXCloudManager::of(w)->signOut();
        doc->setModified(true, false);
        ModalResponder responder;
        responder.answer("OK");
        w->commands<DocumentCommands>()->save(4);
        QVERIFY(responder.waitDone());
        // value(0) gives an empty string when no box appeared, so the comparison fails cleanly
        // instead of reading past the end of the list.
        QCOMPARE(responder.seen().value(0),
                 QStringLiteral("Save to Personal Cloud|Failed to upload the file. Please save the file to your "
                                "local storage."));
        QVERIFY(doc->isModified());
        QVERIFY(!doc->cloudUploading);
        QVERIFY(w->commands<DocumentCommands>()->cloudManager()->documents().isEmpty());
        QCOMPARE(server->requestCount(), 0);
    }

    // Into the chosen folder: a name the folder holds (its extension in any case) asks first.
    void replaceQuestion_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("asked");
        // The folder holds Plan.rmfx. "Plan" matches once the extension is added and "Plan.RMFX"
        // matches regardless of case, so both ask; "Other" has no match and uploads directly.
        QTest::newRow("bare name") << "Plan" << true;
        QTest::newRow("extension in capitals") << "Plan.RMFX" << true;
        QTest::newRow("other name") << "Other" << false;
    }
    void replaceQuestion()
    {
        QFETCH(QString, name);
        QFETCH(bool, asked);
        const QString folder = QStringLiteral("root/Personal/");
        JXCloudManager::of(w)->personalCloudDir = folder;
        // Fills the folder list straight from JSON, without asking the server, so the "No" rows
        // can expect a request count of 0.
        JXCloudManager::of(w)->fileTree().parseCloudFileList(
            QJsonDocument::fromJson(R"({"data":{"files":[{"key":"root/Personal/Plan.rmfx"}]}})"),
            QStringLiteral("root"));
        // Starts unchanged, so the check after "No" shows that declining does not mark the map as
        // changed.
        doc->setModified(false, false);
        ModalResponder responder;
        if (asked)
            responder.answer("No");
        else {
            server->reply("PUT", "/api/aws/u1", 200, json("{\"query\":\"q=1\"}"));
            server->reply("PUT", "/bucket/root/Personal/Other.rmfx", 200, "", {{"ETag", "\"e4\""}});
        }
        w->commands<DocumentCommands>()->saveCloudFile(doc, false, true, false, name);
        QVERIFY(responder.waitDone());
        if (asked) {
            QCOMPARE(responder.seen().value(0),
                     QStringLiteral("Save to Cloud|The file already exists. Do you want to replace it?"));
            QVERIFY(!doc->isModified());
            QVERIFY(w->commands<DocumentCommands>()->cloudManager()->documents().isEmpty());
            QCOMPARE(server->requestCount(), 0);
        } else {
            QVERIFY(responder.seen().isEmpty());
            // the whole upload: the signed address, then the file itself
            QTRY_VERIFY(!doc->cloudUploading && requestsTo("/bucket/root/Personal/Other.rmfx").size() == 1);
            // The first 19 characters are "obj=Other.rmfx&size". The number after them is left out
            // because it depends on the map written for the upload.
            QCOMPARE(requestsTo("/api/aws/u1").value(0).body.left(19), QByteArray("obj=Other.rmfx&size"));
            QCOMPARE(doc->eTag(), QStringLiteral("\"e4\""));
            QVERIFY(responder.seen().isEmpty());
        }
    }
};

// Runs the private slots as tests, calling init before and cleanup after each one, and once per
// row for those with a _data function.
QTEST_MAIN(TestCanvasCloud)
#include "test_canvas_cloud.moc"
