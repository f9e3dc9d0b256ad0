// An encrypted map sends nothing of its content: every path that sends a
// document (cloud save with its search index, cover and versions, the cloud
// auto-save, share, publish, collaboration, the issue report and the survey)
// runs against one fake service; each sends exactly the requests it should,
// and none carries a topic's text or a picture of the map, nor the map but
// in its encrypted form (bodies, their parts and archives unpacked).
#include <QtTest>

#include <QFile>
#include <QMainWindow>
#include <QStackedWidget>

#include <zip.h>

#include "AppFrame.h"
#include "AppWindow.h"
#include "CoopRequestManager.h"
#include "CoopSharePage.h"
#include "DocumentCommands.h"
#include "DriveAccess.h"
#include "DriveCommands.h"
#include "FakeHttpServer.h"
#include "JXCloudManager.h"
#include "JXConfig.h"
#include "JXDocument.h"
#include "JXFilePathManager.h"
#include "JXMMShape.h"
#include "JXPage.h"
#include "JXText.h"
#include "JXVersion.h"
#include "MdiView.h"
#include "ModalResponder.h"
#include "NpsDialog.h"
#include "PublishCommands.h"
#include "ReportDialog.h"
#include "SecretStore.h"
#include "SensitiveData.h"
#include "ShareCommands.h"
#include "ShareDlg.h"
#include "TestSignIn.h"
#include "TestSupport.h"
#include "app_test_config.h"

namespace {
// Typed into the centre topic by init once the map has a password, and searched for by leaks. Its
// hyphens matter: the JSON-escaped form that leaks looks for is made by replacing them.
const QByteArray kPlanted = "Quokka-planted-9f27c1";

// Wraps data in the success reply the fake service gives. The text goes in verbatim, so it must
// already be valid JSON: "[]" gives {"status":"success","data":[]}.
QByteArray json(const QByteArray& data)
{
    return "{\"status\":\"success\",\"data\":" + data + "}";
}

// What a body holds once unpacked: the body, the parts of a multipart body
// and the inflated entries of each zip archive in it (nested ones too).
struct Unpacked
{
    // Holds every level, not just the innermost: the raw body comes first, then each part or entry
    // as it is reached.
    QList<QByteArray> pieces;
    QList<QStringList> archives; // each archive's entry names
    // leaks reports these as findings, so a body that could not be opened fails the test instead
    // of passing unread.
    QStringList errors;
};

// Returns the multipart boundary without quotes or following parameters, or an empty array if the
// type is not multipart or names none. For multipart/related; boundary="abc"; x=1 the result is
// abc. The type is compared in lower case, but the boundary is cut from the original bytes because
// its case counts.
QByteArray boundaryOf(const QByteArray& contentType)
{
    const int at = contentType.indexOf("boundary=");
    if (!contentType.toLower().startsWith("multipart/") || at < 0)
        return QByteArray();
    QByteArray b = contentType.mid(at + 9);
    const int end = b.indexOf(';');
    if (end >= 0)
        b.truncate(end);
    b = b.trimmed();
    if (b.size() > 1 && b.startsWith('"') && b.endsWith('"'))
        b = b.mid(1, b.size() - 2);
    return b;
}

// Records the bytes as a piece, then opens them as multipart or as a zip archive and calls itself
// on what it finds. The body is depth 0; levels 0 to 4 are opened, while a piece at depth 5 is
// still recorded but not opened, which bounds the recursion.
void unpack(const QByteArray& bytes, const QByteArray& contentType, Unpacked& out, int depth = 0)
{
    out.pieces << bytes;
    if (depth > 4)
        return;
    if (const QByteArray boundary = boundaryOf(contentType); !boundary.isEmpty()) {
        const QByteArray dash = "--" + boundary;
        int at = bytes.indexOf(dash);
        while (at >= 0) {
            at += dash.size();
            // Two more dashes straight after the boundary mark the closing delimiter, so there is
            // no further part.
            if (bytes.mid(at, 2) == "--")
                break;
            // The CRLF before a delimiter belongs to the delimiter, so it is included in the
            // search and stays out of the part's body.
            const int next = bytes.indexOf("\r\n" + dash, at);
            // The search starts right behind the boundary, so a part without headers is handled
            // too: its blank line is found at once.
            const int headEnd = bytes.indexOf("\r\n\r\n", at);
            if (next < 0 || headEnd < 0 || headEnd > next) {
                out.errors << QStringLiteral("a multipart part without its end");
                break;
            }
            QByteArray type;
            bool base64 = false;
            for (const QByteArray& line : bytes.mid(at, headEnd - at).split('\n')) {
                // Header names are matched in lower case, but the type is taken from the untouched
                // line, since it may hold the case-sensitive boundary of a nested multipart body.
                const QByteArray l = line.trimmed().toLower();
                if (l.startsWith("content-type:"))
                    type = line.trimmed().mid(13).trimmed();
                else if (l.startsWith("content-transfer-encoding:") && l.contains("base64"))
                    base64 = true;
            }
            // Skips the four bytes of the blank line. With headEnd 30 and next 50 the body starts
            // at 34 and is 16 bytes long.
            const QByteArray body = bytes.mid(headEnd + 4, next - headEnd - 4);
            unpack(base64 ? QByteArray::fromBase64(body) : body, type, out, depth + 1);
            // Steps over the CRLF onto the next delimiter, where the loop expects to stand at the
            // start of each round.
            at = next + 2;
        }
    }
    // Archives are recognised by their first bytes, not by the content type, so one sent under a
    // different type is opened as well.
    if (bytes.startsWith("PK\x03\x04")) {
        zip_error_t error;
        zip_error_init(&error);
        // The 0 leaves ownership of the buffer with the caller, so bytes must stay alive until the
        // archive is discarded below.
        zip_source_t* source = zip_source_buffer_create(bytes.constData(), zip_uint64_t(bytes.size()), 0, &error);
        zip_t* zip = source ? zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error) : nullptr;
        if (!zip) {
            out.errors << QStringLiteral("an archive that does not open: ") + QString::fromUtf8(zip_error_strerror(&error));
            // A successful open hands the source to the archive; after a failed one it is still
            // ours to free.
            if (source)
                zip_source_free(source);
            zip_error_fini(&error);
            return;
        }
        QStringList names;
        QList<QByteArray> entries;
        for (zip_int64_t i = 0; i < zip_get_num_entries(zip, 0); ++i) {
            zip_stat_t st;
            zip_file_t* f = zip_stat_index(zip, zip_uint64_t(i), 0, &st) == 0 ? zip_fopen_index(zip, zip_uint64_t(i), 0)
                                                                               : nullptr;
            // Sized from the entry's uncompressed length, so a read that returns fewer bytes is
            // recorded as an error. The entry is added all the same, which keeps its name in the
            // archive's list.
            QByteArray entry(f ? int(st.size) : 0, '\0');
            if (!f || zip_fread(f, entry.data(), st.size) != zip_int64_t(st.size))
                out.errors << QStringLiteral("an entry that does not inflate: %1").arg(i);
            if (f)
                zip_fclose(f);
            names << QString::fromUtf8(zip_get_name(zip, zip_uint64_t(i), 0));
            entries << entry;
        }
        // Discarding frees the archive and its source without writing anything back.
        zip_discard(zip);
        zip_error_fini(&error);
        out.archives << names;
        // The entries were copied out, so they remain valid after the archive is gone. They have
        // no content type, so only their first bytes can lead to further unpacking.
        for (const QByteArray& entry : qAsConst(entries))
            unpack(entry, QByteArray(), out, depth + 1);
    }
}

// Where a request could carry the text: in its target, or in its body, a
// part of it or an archive's entry, raw, percent-encoded, JSON-escaped or
// base64; and any archive sent that is not the encrypted form.
QStringList leaks(const QVector<FakeHttpServer::Request>& requests)
{
    // Each form is looked for in the request target and in every piece, because the text could sit
    // in a query or in a field as well as in a file.
    const QList<QByteArray> forms = {kPlanted, QUrl::toPercentEncoding(QString::fromLatin1(kPlanted)),
                                     kPlanted.toBase64(), QByteArray(kPlanted).replace('-', "\\u002d")};
    QStringList out;
    for (const auto& r : requests) {
        const QString where = QString::fromLatin1(r.method + ' ' + r.path);
        Unpacked body;
        unpack(r.body, r.header("content-type"), body);
        for (const QString& e : qAsConst(body.errors))
            out << where + ": " + e;
        bool text = false, picture = false;
        for (const QByteArray& piece : qAsConst(body.pieces)) {
            for (const QByteArray& form : forms)
                text = text || r.target.contains(form) || piece.contains(form);
            // Looks for a PNG both as raw bytes and as base64 text, such as an image embedded in
            // JSON.
            picture = picture || piece.contains("\x89PNG\r\n") || piece.contains("iVBORw0KGgo");
        }
        if (text)
            out << where + " carries the text";
        if (picture)
            out << where + " carries a picture";
        // An archive passes only if it has both encryption.xml and payload.bin and no content.xml.
        // Any other archive is reported, whatever it contains.
        for (const QStringList& names : qAsConst(body.archives))
            if (!names.contains("encryption.xml") || !names.contains("payload.bin") || names.contains("content.xml"))
                out << where + " sends an archive in the clear (" + names.join(", ") + ")";
    }
    return out;
}

// The requests' methods and paths, sorted.
QStringList targets(const QVector<FakeHttpServer::Request>& requests)
{
    // Repeated requests stay in the list, so a second upload of the same object shows up as a
    // difference. Sorting removes the effect of arrival order, and the paths come without their
    // query.
    QStringList out;
    for (const auto& r : requests)
        out << QString::fromLatin1(r.method + ' ' + r.path);
    out.sort();
    return out;
}
} // namespace

// Each data row gets a fresh setup: init starts the fake service, signs in, saves a map once in
// the clear, then gives it a password and the planted text and clears the request log. The row
// runs one sending path, and the checks after it read the log. Endpoints, the signature cache and
// the document list are shared static state, so cleanup has to undo what init and the rows set.
class TestAppEncryptedSave : public QObject
{
    Q_OBJECT
    TestConfigDir* m_config = nullptr;
    // Created before the window and deleted after it, so requests made while the window exists
    // have a server to reach.
    FakeHttpServer* m_server = nullptr;
    QMainWindow* m_window = nullptr;
    AppFrame* m_frame = nullptr;
    JXCloudManager* m_cloud = nullptr;
    JXDocument* m_doc = nullptr;
    int m_pack = 0;

    // Filters the log by exact path, and by method if one is given; an empty method matches all of
    // them.
    QVector<FakeHttpServer::Request> requestsTo(const QByteArray& path, const QByteArray& method = QByteArray()) const
    {
        QVector<FakeHttpServer::Request> out;
        for (const auto& r : m_server->requests())
            if (r.path == path && (method.isEmpty() || r.method == method))
                out << r;
        return out;
    }
    bool saveToCloud(int saveType)
    {
        return m_frame->commands<DocumentCommands>()->saveCloudFile(m_doc, false, false, false, QString(), false,
                                                                   saveType);
    }

private slots:
    void init()
    {
        m_config = openFreshConfig();
        // The value is static, so it is kept here for cleanup to put back.
        m_pack = JXVersion::s_langPackingID;
        JXVersion::s_langPackingID = 4;
        JXDocument::s_config = &JXConfig::instance();
        // Static too: without clearing it, a check noted by an earlier row could affect this one.
        JXCloudManager::s_lastETagCheck.clear();
        m_server = new FakeHttpServer;
        QVERIFY(m_server->isListening());
        // A request without a reply of its own still gets a success. It therefore doesn't break
        // the path under test, but is caught when the log is compared with the row's list.
        m_server->setFallback({200, json("[]"), {}, 0});
        // Ends in a slash, so the paths below are appended without one.
        const QString base = m_server->url("/").toString();
        JXVersion::s_cloud = base;
        JXVersion::s_svg = base + "svg/";
        SensitiveData::s_ossBucketUrl = base + "oss/";
        SensitiveData::s_ossAccessKeyId = QStringLiteral("KEYID0123456789abcdefghi");
        SensitiveData::s_accountApiUrl = base;
        SensitiveData::s_accountAppKey = QStringLiteral("app-key-0123456789");
        SensitiveData::s_reportOssSuffix = QStringLiteral(".store.example");
        SensitiveData::s_productInfoUrl = base;
        SensitiveData::s_productInfoAppId = QStringLiteral("A1");
        SensitiveData::s_surveyUrl = base + "survey";
        QVERIFY(SecretStore::write(QStringLiteral("endpoints/accountAppSecret"), QStringLiteral("s3cret-abcdef")));
        QVERIFY(SecretStore::write(QStringLiteral("endpoints/productInfoSignText"), QString(96, QLatin1Char('f'))));
        // One hour ahead, so the signature from the clear save has not expired when the row runs.
        // Reusing it for the encrypted file would then be possible, which is what the encrypt=1
        // check rules out.
        const qint64 exp = QDateTime::currentSecsSinceEpoch() + 3600;
        // The object information answers the conflict check and the index's file id alike.
        m_server->reply("GET", "/api/oss/42/obj/info", 200, json(R"({"eTag":"E2","info":{"id":77}})"));
        // The img path joined to the oss/ address is where the clear save puts its cover,
        // /oss/covers/c1.png, awaited further down.
        m_server->reply("PUT", "/api/oss/42", 200,
                        json("{\"exp\":" + QByteArray::number(exp)
                             + R"(,"sign":"s1","img":"covers/c1.png","img_up_sign":"c1"})"));
        // The tag is the same E2 that the object information returns and the document is given, so
        // the conflict check finds no difference.
        m_server->reply("PUT", "/oss/jdoe/Personal/Docs/Plan.rmfx", 200, "", {{"ETag", "E2"}});
        // The reply offers places for the version's pictures. An encrypted save must ignore them:
        // an upload to either would be an extra entry in the log.
        m_server->reply("POST", "/api/user/42/objver", 200,
                        json("{\"exp\":" + QByteArray::number(exp)
                             + R"(,"img":"v/main.png","img_up_sign":"m","svg_zip":"v/p.zip","zip_up_sign":"z"})"));
        m_server->reply("POST", "/v3/user/client/token", 200, R"({"data":{"access_token":"C1","expires_in":7200}})");

        m_window = makeMainWindow().release();
        m_frame = AppFrame::of(m_window);
        m_cloud = JXCloudManager::of(m_frame);
        signInForTest(testUser(QStringLiteral("42"), QStringLiteral("T"), QStringLiteral("jdoe")), m_cloud);
        // Joined with the file name, this gives the object path that the rows expect,
        // /oss/jdoe/Personal/Docs/Plan.rmfx.
        m_cloud->personalCloudDir = QStringLiteral("jdoe/Personal/Docs/");
        m_frame->commands<DocumentCommands>()->newDrawing();
        m_doc = m_frame->mdiView()->document();
        QVERIFY(m_doc);
        m_doc->setFilePath(QStringLiteral("/Personal/Docs/Plan.rmfx"), QStringLiteral("/Personal/Docs/Plan.rmfx"));
        m_doc->setFileName(QStringLiteral("Plan"));
        m_doc->setETag(QStringLiteral("E2"));
        // Saved once in the clear: the signature it got is cached.
        m_doc->setModified(true, false);
        QVERIFY(saveToCloud(JXDocument::SaveDefault));
        QCOMPARE(requestsTo("/api/oss/42", "PUT").size(), 1);
        QVERIFY(requestsTo("/api/oss/42", "PUT").at(0).body.endsWith("&encrypt=0"));
        // The index request arrives after the save has returned. Without this wait it could land
        // after clearRequests and be counted against the row.
        QTRY_VERIFY(!requestsTo("/api/user/42/reciprocal_link/save_esobj").isEmpty());
        // Its cover goes on its own: it must have arrived before the rows look.
        QTRY_VERIFY(!requestsTo("/oss/covers/c1.png").isEmpty());

        // Encrypt File, then the text typed afterwards.
        m_doc->password = QStringLiteral("pass-1234");
        // Marks the cached signature as unfit for the next save; a save that got a new one resets
        // the flag, as the end of the test checks.
        m_doc->passwordChanged = true;
        JXMMShape* centre = m_doc->page()->centerTopic(true);
        QVERIFY(centre && centre->text());
        centre->text()->setPlainText(QString::fromLatin1(kPlanted));
        m_doc->setModified(true, false);
        // Drops the requests of the clear save, so the log holds the row's own.
        m_server->clearRequests();
    }
    void cleanup()
    {
        // Unsets the modified state before closing, so that no document has unsaved changes at
        // that point; the closing needs the frame, so it comes before the window is deleted.
        for (JXDocument* d : JXView::s_documents)
            d->setModified(false, false);
        m_frame->commands<DocumentCommands>()->closeAllDocuments();
        delete m_window;
        delete m_server;
        SensitiveData::clear();
        // Set by the collaboration row; left in place, it would point later rows at an endpoints
        // file that is gone.
        qunsetenv("RAMIFLOW_ENDPOINTS");
        CoopRequestManager::reset();
        JXVersion::s_cloud.clear();
        JXVersion::s_svg.clear();
        JXVersion::s_langPackingID = m_pack;
        closeFreshConfig(m_config);
    }

    // Each path sends exactly the requests it names (methods and paths,
    // sorted) and shows the box it names, and nothing it sends carries the
    // map's text or picture, nor an archive but the encrypted one.
    void sendsNoClearContent_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QStringList>("requests");
        QTest::addColumn<QString>("upload"); // the request that carries the map
        QTest::addColumn<QString>("box");
        const QString refused = QStringLiteral(
            "Notice|This file is encrypted, it is recommended to remove encryption and then share or publish.");
        const QString version = QStringLiteral("POST /api/user/42/objver");
        // An encrypted save removes the map's pages from the search index, where the clear save in
        // init stored them.
        const QString unindex = QStringLiteral("DELETE /api/user/42/reciprocal_link/del_esobj");
        const QString sign = QStringLiteral("PUT /api/oss/42");
        const QString object = QStringLiteral("PUT /oss/jdoe/Personal/Docs/Plan.rmfx");
        const QString drive = QStringLiteral("PATCH /upload/drive/v3/files/F1");
        // The lists must be written in sorted order, as targets returns them: DELETE, POST, then
        // PUT /api before PUT /oss.
        QTest::newRow("cloud save, index, cover and version")
            << "save" << QStringList{unindex, version, sign, object} << object << QString();
        QTest::newRow("cloud auto-save") << "autosave" << QStringList{unindex, sign, object} << object << QString();
        // No box either: the refusal appears as status text in the dialog's page, which the row's
        // branch checks.
        QTest::newRow("collaboration") << "coop" << QStringList() << QString() << QString();
        QTest::newRow("Google Drive save") << "drive" << QStringList{drive} << drive << QString();
        QTest::newRow("share") << "share" << QStringList() << QString() << refused;
        QTest::newRow("publish") << "publish" << QStringList() << QString() << refused;
        QTest::newRow("issue report")
            << "report" << QStringList{"POST /v1/support/tickets", "POST /v3/user/client/token"} << QString()
            << "Issue Report|Your information has been submitted successfully! Thank you!";
        QTest::newRow("survey") << "survey" << QStringList{"GET /v1/product/0"} << QString() << QString();
    }
    // Runs the path named by the row, then checks in turn that nothing leaked, that exactly the
    // listed requests went out, that the listed box appeared and that the map was really uploaded
    // where it should be.
    void sendsNoClearContent()
    {
        QFETCH(QString, path);
        QFETCH(QStringList, requests);
        QFETCH(QString, upload);
        QFETCH(QString, box);
        ModalResponder responder;
        // Accepts the storing request as well as the deleting one, so the wait also ends when the
        // wrong one is sent, and the comparison of requests then names it.
        const auto indexed = [this] {
            return !requestsTo("/api/user/42/reciprocal_link/del_esobj").isEmpty()
                || !requestsTo("/api/user/42/reciprocal_link/save_esobj").isEmpty();
        };
        if (path == "save") {
            QVERIFY(saveToCloud(JXDocument::SaveManualVersion));
            QTRY_COMPARE(requestsTo("/api/user/42/objver").size(), 1);
            QTRY_VERIFY(indexed());
        } else if (path == "autosave") {
            // The auto-save uploads a local copy, so the document is first written to a file of
            // its own and that file is passed on.
            const QString local = JXFilePathManager::templatePath(QStringLiteral("auto.rmfx"));
            QVERIFY(m_doc->saveTo(local, false, false));
            QVERIFY(m_frame->mdiView()->saveCloudCopy(m_doc, local));
            QTRY_VERIFY(indexed());
        } else if (path == "drive") {
            m_server->reply("PATCH", "/upload/drive/v3/files/F1?uploadType=multipart", 200, R"({"id":"F1"})");
            SensitiveData::s_googleDriveApiUrl = m_server->url("").toString(QUrl::StripTrailingSlash);
            JXConfig::instance().googleDriveToken = QStringLiteral("gtok");
            // The second field, F1, is the file's id on the drive and returns in the request path;
            // the save updates that file instead of creating one.
            const QString entry = QStringLiteral("P1#$#F1#$#/GoogleDrive/Roadmap.rmfx");
            m_doc->setFilePath(JXFilePathManager::templatePath(QStringLiteral("Roadmap.rmfx")), entry);
            m_frame->commands<DriveCommands>()->saveDriveView(drive::driveNameOfPath(entry, true), false);
            QCOMPARE(requestsTo("/upload/drive/v3/files/F1", "PATCH").size(), 1);
        } else if (path == "coop") {
            QVERIFY(!m_cloud->uploadActiveCover());
            // The service is set up: only the encryption keeps the map from it.
            QVERIFY(m_config->writeFile(QStringLiteral("endpoints.xml"),
                                        "<endpoints><endpoint key=\"coop_api\" url=\""
                                            + m_server->url(QStringLiteral("/coop/")).toString().toUtf8()
                                            + "\"/></endpoints>"));
            qputenv("RAMIFLOW_ENDPOINTS", m_config->filePath(QStringLiteral("endpoints.xml")).toUtf8());
            SensitiveData::s_coopEditorUrl = QStringLiteral("https://editor.example");
            // A working reply, so an import sent by mistake would succeed and stand in the log as
            // POST /coop/import.
            m_server->reply("POST", "/coop/import", 200, R"({"code":200,"data":[{"fileKey":"k1"}]})");
            // The share dialog's Edit Online page, as a user reaches it.
            ShareDlg dlg(m_window);
            dlg.show();
            QVERIFY(QTest::qWaitForWindowExposed(&dlg));
            ShareTabTitle* bar = dlg.tabBar();
            // The fourth label is Edit Online; the next check confirms that the click reached its
            // page.
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->labels().at(3)->geometry().center());
            QCOMPARE(dlg.pages()->currentWidget(), dlg.coopPage());
            QTest::mouseClick(dlg.coopPage()->createButton(), Qt::LeftButton);
            QCOMPARE(dlg.coopPage()->statusText(),
                     QStringLiteral("This file is encrypted, it is recommended to remove encryption and then share or "
                                    "publish."));
            // Still idle, so the button started no upload.
            QCOMPARE(dlg.coopPage()->state(), CoopSharePage::State::Idle);
        } else if (path == "share") {
            responder.answer("OK");
            m_frame->commands<ShareCommands>()->userShareDocument();
            QVERIFY(responder.waitDone());
        } else if (path == "publish") {
            responder.answer("OK");
            m_frame->commands<PublishCommands>()->userPublishDocument();
            QVERIFY(responder.waitDone());
        } else if (path == "report") {
            m_server->reply("POST", "/v1/support/tickets", 200, "{}");
            ReportDialog report(2, m_window);
            report.show();
            report.emailEdit()->setText(QStringLiteral("ann@example.org"));
            report.descriptionEdit()->setPlainText(QStringLiteral("The save failed."));
            responder.answer("OK");
            report.submitButton()->click();
            QVERIFY(responder.waitDone(10000));
            QCOMPARE(requestsTo("/v1/support/tickets").size(), 1);
        } else if (path == "survey") {
            auto* survey = new NpsDialog(m_window, m_window, {QStringLiteral("DID"), QStringLiteral("TID")});
            QVERIFY(m_server->waitForRequests(1));
            delete survey;
        }
        // Lets events that are already queued run, so that a late request is logged before the
        // checks.
        QCoreApplication::processEvents();
        // Checked before the request list, so a failure names the leaking request first.
        const QStringList found = leaks(m_server->requests());
        QVERIFY2(found.isEmpty(), qPrintable(found.join("; ")));
        QCOMPARE(targets(m_server->requests()), requests);
        QCOMPARE(responder.seen(), box.isEmpty() ? QStringList() : QStringList(box));
        QVERIFY(responder.unanswered().isEmpty());
        if (!upload.isEmpty()) {
            // The map went, in its encrypted form (no other archive went in the clear, above).
            Unpacked sent;
            for (const auto& r : m_server->requests())
                if (QString::fromLatin1(r.method + ' ' + r.path) == upload)
                    unpack(r.body, r.header("content-type"), sent);
            // leaks is also satisfied when no archive was sent at all. This proves that the named
            // request carried exactly one.
            QCOMPARE(sent.archives.size(), 1);
            QVERIFY2(sent.archives.at(0).contains("payload.bin"), qPrintable(sent.archives.at(0).join(", ")));
        }

        if (path == "save" || path == "autosave") {
            // A new policy for the encrypted file (the index only dropped the
            // map's pages: no cover, no pictures of the version, above).
            const auto sign = requestsTo("/api/oss/42", "PUT");
            // The list comparison above has shown that this request exists, so at(0) is valid. The
            // clear save in init ended in encrypt=0, so a 1 here means the signature was requested
            // anew.
            QVERIFY2(sign.at(0).body.endsWith("&encrypt=1"), sign.at(0).body.constData());
            if (path == "save")
                QVERIFY(!m_doc->isModified());
            // The next save may reuse the new policy.
            QVERIFY(!m_doc->passwordChanged);
        }
    }
};

QTEST_MAIN(TestAppEncryptedSave)
#include "test_app_encryptedsave.moc"
