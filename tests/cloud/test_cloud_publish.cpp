// Gallery publishing against a fake gallery service and object storage: the
// publish client's requests, package, upload chain and reply handling, and the
// window's publish command from the dialog to "Congratulations!".
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QLineEdit>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMainWindow>
#include <QSignalSpy>
#include <QUrlQuery>
#include <QtTest>

#include <QAbstractButton>
#include "CustomMsgBox.h"

#include "AppWindow.h"
#include "CefGeneralView.h"
#include "CefViewHandler.h"
#include "DocumentCommands.h"
#include "ExportCommands.h"
#include "ExportRun.h"
#include "FakeHttpServer.h"
#include "JXCloudManager.h"
#include "JXConfig.h"
#include "JXDocument.h"
#include "JXFilePathManager.h"
#include "JXPage.h"
#include "JXMMShape.h"
#include "CustomToolBtn.h"
#include "JXVersion.h"
#include "MdiView.h"
#include "PublishCommands.h"
#include "PublishNetWorkManager.h"
#include "SensitiveData.h"
#include "TestSignIn.h"
#include "TestSupport.h"
#include "UserPublishDialog.h"
#include "UserPublishTagWidget.h"

namespace {

// Builds the success reply that the fake service sends. The data is pasted in verbatim, so it must
// already be valid JSON: envelope("[]") gives {"status":"success","data":[]}.
QByteArray envelope(const QByteArray& data)
{
    return "{\"status\":\"success\",\"data\":" + data + "}";
}

// name=value pairs of a form body or query, decoded, in order.
QList<QPair<QString, QString>> formPairs(const QByteArray& text)
{
    QList<QPair<QString, QString>> out;
    // Splitting comes before decoding, so an encoded separator stays inside its value:
    // "title=R%26D%20plan&price=0" gives two pairs, the first being title and "R&D plan". Percent
    // decoding leaves a literal "+" alone and does not turn it into a space.
    for (const QByteArray& piece : text.split('&')) {
        const int eq = piece.indexOf('=');
        out.append({QUrl::fromPercentEncoding(piece.left(eq)), QUrl::fromPercentEncoding(piece.mid(eq + 1))});
    }
    return out;
}

// Keeps the order and the repeats, so a comparison with a literal list also checks the field
// sequence and how often tag[] was sent.
QStringList keysOf(const QList<QPair<QString, QString>>& pairs)
{
    QStringList keys;
    for (const auto& p : pairs)
        keys << p.first;
    return keys;
}

// Returns the first match only, so a repeated key such as tag[] has to be read by position when
// its later values matter. The "<missing>" result tells an absent field from one that was sent
// empty.
QString valueOf(const QList<QPair<QString, QString>>& pairs, const QString& key)
{
    for (const auto& p : pairs)
        if (p.first == key)
            return p.second;
    return QStringLiteral("<missing>");
}

// The file name and form field names of a multipart upload body, in order.
QStringList multipartNames(const QByteArray& body, QString* fileName = nullptr)
{
    QStringList names;
    int at = 0;
    const QByteArray marker = "Content-Disposition: form-data; name=\"";
    // Each round moves past one marker, takes the name up to the closing quote and searches on
    // from there, so the names come out in the order they were sent.
    while ((at = body.indexOf(marker, at)) >= 0) {
        at += marker.size();
        const int end = body.indexOf('"', at);
        names << QString::fromUtf8(body.mid(at, end - at));
        // Looks at a short stretch from the closing quote of the field name. A filename counts
        // only when it stands before the first line break, that is, in the same header line, so
        // text inside a part's content is not taken for one.
        const QByteArray rest = body.mid(end, 200);
        const int f = rest.indexOf("filename=\"");
        if (f >= 0 && f < rest.indexOf("\r\n") && fileName) {
            // The 10 is the length of filename=" itself. For a part named "file" with the file
            // main.svg, the stretch begins with "; filename="main.svg", so f is 3 and start is 13,
            // the "m" of main.svg.
            const int start = f + 10;
            *fileName = QString::fromUtf8(rest.mid(start, rest.indexOf('"', start) - start));
        }
    }
    return names;
}

} // namespace

// Fixture for the publish client and the window's publish command. Qt Test calls init and cleanup
// around each test function and each data row, so the server, the window and the open map are new
// every time. Static settings and remembered form values outlive a row, which is why they are set,
// cleared or restored by hand.
class TestCloudPublish : public QObject
{
    Q_OBJECT
private:
    // Built once with the test object and shared by all tests, unlike the members below. Tests
    // also take file paths from it for the maps and tables they write.
    TestConfigDir m_config;
    // Created in init and deleted in cleanup, after the window whose clients send their requests
    // to it.
    FakeHttpServer* server = nullptr;
    // Owned by the fixture: init releases it from its smart pointer and cleanup deletes it.
    QMainWindow* window = nullptr;
    // This pointer and the next two are borrowed through the window. They must not be used after
    // cleanup has closed the documents and deleted the window.
    AppFrame* w = nullptr;
    JXCloudManager* cloud = nullptr;
    JXDocument* doc = nullptr;
    // The language packing ID found at the start of the row. Tests change the static value to
    // choose a market, and cleanup puts this one back.
    int pack = 0;

    // Copies the recorded requests that match both method and path, in order of arrival. The
    // method is needed because the policy GET and the publish POST can share one path. The query
    // is not part of the path and is held separately in each request.
    QVector<FakeHttpServer::Request> requestsTo(const QByteArray& method, const QByteArray& path) const
    {
        QVector<FakeHttpServer::Request> out;
        for (const auto& r : server->requests())
            if (r.method == method && r.path == path)
                out << r;
        return out;
    }
    // Policy reply in the form used for packing 4, with the upload address under "host". The
    // client joins host, path and uri, so files go below /bucket/gallery/42/u9/ on the fake
    // server.
    QByteArray homePolicy() const
    {
        return envelope("{\"host\":\"" + server->url(QStringLiteral("/bucket")).toString().toUtf8()
                        + "\",\"id\":\"ID1\",\"path\":\"gallery/42/\",\"uri\":\"u9/\",\"policy\":\"P\",\"sign\":\"S\"}");
    }
    // Policy reply in the form used for packing 1. The upload address is called "action" here and
    // the signature fields differ, but path and uri equal those of homePolicy, so both markets
    // must arrive at the same package address.
    QByteArray awsPolicy() const
    {
        return envelope("{\"action\":\"" + server->url(QStringLiteral("/bucket")).toString().toUtf8()
                        + "\",\"Policy\":\"P\",\"X-Amz-Signature\":\"SIG\",\"X-Amz-Credential\":\"CRED\","
                          "\"X-Amz-Algorithm\":\"ALG\",\"X-Amz-Date\":\"DATE\",\"acl\":\"public-read\","
                          "\"path\":\"gallery/42/\",\"uri\":\"u9/\"}");
    }
    // Fills in what the publish dialog would normally supply. The values hold "&", "#", "+" and
    // spaces on purpose: if one were sent unencoded, the form would split in the wrong place and
    // the field comparisons would fail. A price of 0 stands for a free work.
    void fillForm(PublishNetWorkManager& client, double price = 0) const
    {
        // The arguments turn up in different places: "42" in the service paths, "T" as the bearer
        // token and "jdoe" as the first part of object paths. The author field comes from the
        // nickname set on the next line instead.
        client.m_userInfo = testUser(QStringLiteral("42"), QStringLiteral("T"), QStringLiteral("jdoe"));
        client.m_userInfo.nickName = QStringLiteral("Ann & Bo");
        client.m_title = QStringLiteral("R&D plan");
        client.m_description = QStringLiteral("a+b #1");
        client.m_tags = QStringList{QStringLiteral("c#"), QStringLiteral("x&y")};
        client.m_price = price;
        client.m_allowCopy = true;
        client.m_memberFree = false;
    }

private slots:
    // The order matters: the server must be listening before its address can be stored, and the
    // addresses and the packing must be in place before the window and its network clients are
    // created.
    void init()
    {
        pack = JXVersion::s_langPackingID;
        // Packing 1 is the default for the tests, so those that don't set another one expect the
        // "/aws/" policy path for a new work.
        JXVersion::s_langPackingID = 1;
        JXDocument::s_config = &JXConfig::instance();
        server = new FakeHttpServer;
        QVERIFY(server->isListening());
        JXVersion::s_cloud = server->url(QStringLiteral("/")).toString();
        SensitiveData::s_ossBucketUrl = server->url(QStringLiteral("/oss/")).toString();
        // The sign-in's personal list (a failed one would show its connection box).
        for (const char* list : {"/api/oss/42", "/api/aws/42"})
            server->reply("GET", list, 200, R"({"status":"success","data":{"files":[]}})");
        // Takes over ownership from the smart pointer, so the window lives until cleanup deletes
        // it.
        window = makeMainWindow().release();
        w = AppFrame::of(window);
        cloud = JXCloudManager::of(w);
        // The new drawing has to be opened first, because the next line takes the active view's
        // document as the map under test.
        w->commands<DocumentCommands>()->newDrawing();
        doc = w->mdiView()->document();
        // Later expectations rest on this name: the package's save name and the title offered by
        // the dialog are both "Plan".
        doc->setFileName(QStringLiteral("Plan"));
        // These values are static and would carry over from one test to the next. Clearing them
        // makes sure that a remembered description, tag or name was set by the running test.
        UserPublishDialog::s_lastDescription.clear();
        UserPublishDialog::s_lastTags.clear();
        PublishCommands::s_lastPublishedName.clear();
    }
    // Takes things down in reverse: the sign-in, the documents, the window, and then the server
    // that the window's clients talk to. The static addresses are emptied last, so nothing later
    // points at a server that is gone.
    void cleanup()
    {
        signOutForTest(cloud);
        // Goes through the whole static document list, which includes maps a test opened itself,
        // such as the copy in commandRefusals. With the changed mark removed, closing them meets
        // no unsaved edits.
        for (JXDocument* d : JXView::s_documents)
            d->setModified(false, false);
        w->commands<DocumentCommands>()->closeAllDocuments();
        delete window;
        delete server;
        JXVersion::s_cloud.clear();
        JXVersion::s_langPackingID = pack;
        SensitiveData::s_ossBucketUrl.clear();
    }

    // The text has at most six significant digits and no padding zeros: 1.23456789 is rounded to
    // 1.23457, and 10.0 becomes "10" rather than "10.0".
    void priceText_data()
    {
        QTest::addColumn<double>("price");
        QTest::addColumn<QString>("text");
        QTest::newRow("free") << 0.0 << "0";
        QTest::newRow("decimal") << 9.9 << "9.9";
        QTest::newRow("ten") << 10.0 << "10";
        QTest::newRow("six digits") << 1.23456789 << "1.23457";
    }
    void priceText()
    {
        QFETCH(double, price);
        QFETCH(QString, text);
        QCOMPARE(PublishNetWorkManager::priceText(price), text);
    }

    // The object path is the user's sign-in name followed by the cloud path. Without a cloud path,
    // the name goes under "/Personal/" and gets ".rmfx" unless it already ends that way. That
    // check is case-sensitive, so "Plan.RMFX" becomes "Plan.RMFX.rmfx".
    void objectPath_data()
    {
        QTest::addColumn<QString>("remote");
        QTest::addColumn<QString>("saveName");
        QTest::addColumn<QString>("obj");
        QTest::newRow("cloud path") << "/Personal/Docs/Plan.rmfx" << "Plan" << "jdoe/Personal/Docs/Plan.rmfx";
        QTest::newRow("no cloud path") << "" << "Plan" << "jdoe/Personal/Plan.rmfx";
        QTest::newRow("extension kept") << "" << "Plan.rmfx" << "jdoe/Personal/Plan.rmfx";
        QTest::newRow("capitals are not the extension") << "" << "Plan.RMFX" << "jdoe/Personal/Plan.RMFX.rmfx";
    }
    void objectPath()
    {
        QFETCH(QString, remote);
        QFETCH(QString, saveName);
        QFETCH(QString, obj);
        // The path is worked out from the user, the cloud path and the save name alone, so the
        // client needs no window, document or request here.
        PublishNetWorkManager client;
        client.m_userInfo = testUser(QStringLiteral("42"), QStringLiteral("T"), QStringLiteral("jdoe"));
        client.m_remotePath = remote;
        client.m_target.fileSaveName = saveName;
        QCOMPARE(client.objectPath(), obj);
    }

    // A new work: policy, the package built on the policy's address and
    // uploaded file by file, then the publish request with its fields in order.
    void newWorkChain_data()
    {
        // The packing decides which policy path is asked and which form fields go with each
        // upload. The field list is compared in order, with "file" at the end, since form uploads
        // of the S3 kind ignore fields that come after the file.
        QTest::addColumn<int>("packing");
        QTest::addColumn<QByteArray>("policyPath");
        QTest::addColumn<QStringList>("fields");
        QTest::newRow("home market") << 4 << QByteArray("/api/user/42/publish")
                                     << QStringList{"key", "OSSAccessKeyId", "policy", "Signature", "file"};
        QTest::newRow("international") << 1 << QByteArray("/api/user/42/aws/publish")
                                       << QStringList{"Policy", "Content-Type", "X-Amz-Algorithm", "X-Amz-Credential",
                                                      "X-Amz-Date", "X-Amz-Signature", "acl", "key", "file"};
    }
    // Runs the whole chain for one market and then checks it from three sides: the requests the
    // server recorded, the files seen in the package folder while uploading, and the state the
    // client is left in.
    void newWorkChain()
    {
        QFETCH(int, packing);
        QFETCH(QByteArray, policyPath);
        QFETCH(QStringList, fields);
        // Has to be set before the policy is requested, because the client chooses the policy path
        // by it.
        JXVersion::s_langPackingID = packing;
        // Another map's file in the template folder is not part of the package.
        const QString folder = JXFilePathManager::templateFolder();
        // Plants a file that does not belong to the map. The test later checks that it was neither
        // uploaded nor deleted when the package folder was removed.
        QVERIFY(QDir().mkpath(folder));
        QFile stray(folder + QStringLiteral("Private.rmfx"));
        QVERIFY(stray.open(QIODevice::WriteOnly));
        stray.write("private map");
        stray.close();
        // Inserts clones at positions 1 and 2, which gives three pages. Several pages are needed
        // to cover both naming schemes, that of the first page and that of the later ones.
        for (int i = 1; i < 3; ++i) {
            JXPage* copy = doc->clonePage();
            QVERIFY(copy);
            doc->insertPage(copy, i);
        }
        QCOMPARE(doc->pageCount(), 3);
        // The preview images of later pages are named after the page, so these names return below
        // as Budget.png and Team.png.
        doc->pageByIndex(1)->setName(QStringLiteral("Budget"));
        doc->pageByIndex(2)->setName(QStringLiteral("Team"));
        // Starts from a wrong address. The later comparison can then pass only if this run
        // replaced it with the one from the policy reply.
        JXDocument::svg_url = QStringLiteral("https://stale.example/old/");

        server->reply("GET", policyPath, 200, packing == 4 ? homePolicy() : awsPolicy());
        server->reply("POST", "/bucket", 204, QByteArray());
        // Both markets publish to this same path; only the policy path differs between the rows.
        server->reply("POST", "/api/user/42/publish", 200, envelope("{}"));
        PublishNetWorkManager client(window);
        fillForm(client, 9.9);
        client.m_remotePath = QStringLiteral("/Personal/Docs/Plan.rmfx");
        // Only hands over the map. The package itself is written after the policy reply, because
        // its address comes from that reply.
        client.setPackageDocument(doc);
        // The spies are attached before the first request, so no early signal is missed.
        QSignalSpy finished(&client, &PublishNetWorkManager::publishFinish);
        QSignalSpy failed(&client, &PublishNetWorkManager::netWorkError);
        QStringList written;
        // The package folder is gone once the chain ends, so its content has to be listed while
        // uploads arrive. Each upload overwrites the list, and the one that remains is from the
        // last upload, which shows that the files stay in place until then.
        connect(server, &FakeHttpServer::requestReceived, this, [&](const FakeHttpServer::Request& r) {
            if (r.path == "/bucket")
                written = QDir(client.packageFolder()).entryList(QDir::Files);
        });
        // The one call that starts the chain. The uploads and the publish request follow from the
        // replies, driven by the event loop that the next line keeps running.
        client.requestPublishPolicy(QStringLiteral("42"), QStringLiteral("T"));
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 20000);
        QCOMPARE(failed.count(), 0);
        QCOMPARE(finished.at(0).at(0).toBool(), true);   // price above 0

        const auto policy = requestsTo("GET", policyPath);
        QCOMPARE(policy.size(), 1);
        QCOMPARE(policy[0].header("authorization"), QByteArray("Bearer T"));
        QCOMPARE(policy[0].header("x-requested-with"), QByteArray("XMLHttpRequest"));
        // The token may travel only in the authorization header. Checks every request's target, so
        // that neither a "token" parameter nor the value T followed by "&" appears in an address.
        for (const auto& r : server->requests())
            QVERIFY2(!r.target.contains("token") && !r.target.contains("T&"), r.target.constData());

        // The package was written after the policy reply, with its address.
        QCOMPARE(JXDocument::svg_url, server->url(QStringLiteral("/bucket")).toString() + "/gallery/42/u9/");
        // Three pages give eight files: an SVG and a PNG for each page and two JSON files. The
        // first page uses the fixed names main.svg and thumb.png. The capitals come first because
        // the sort is case-sensitive.
        const QStringList expectedFiles{"Budget.png", "Team.png", "config.json", "main.svg", "outline.json",
                                        "page1.svg", "page2.svg", "thumb.png"};
        // A folder listing may follow another order than a plain string sort, so it is sorted
        // again before the comparison.
        QStringList sortedWritten = written;
        sortedWritten.sort();
        QCOMPARE(sortedWritten, expectedFiles);
        const auto uploads = requestsTo("POST", "/bucket");
        QStringList uploaded;
        // Checks each upload on its own: the ordered form fields, the boundary, the object key
        // below the policy's path, and the content type that fits the extension.
        for (const auto& u : uploads) {
            QString name;
            QCOMPARE(multipartNames(u.body, &name), fields);
            QVERIFY(u.header("content-type").startsWith("multipart/form-data; boundary=JXATA170414"));
            QVERIFY(u.body.contains("gallery/42/u9/" + name.toUtf8()));
            // The bearer token belongs to the gallery service. The storage is given the policy and
            // signature fields instead and must not receive the token.
            QVERIFY(u.header("authorization").isEmpty());
            const QByteArray partType = name.endsWith(".json") ? "application/json"
                : name.endsWith(".svg")                        ? "image/svg+xml"
                                                               : "image/png";
            // The content type must stand in the line right after the file name, so this proves
            // the type of the file part itself and not that of some other field.
            QVERIFY2(u.body.contains("filename=\"" + name.toUtf8() + "\"\r\nContent-Type: " + partType + "\r\n"),
                     qPrintable(name));
            uploaded << name;
        }
        // The order of the uploads is not laid down, only that each package file arrives exactly
        // once; a repeated file would make the lists differ.
        uploaded.sort();
        QCOMPARE(uploaded, expectedFiles);
        // The package folder goes with the chain.
        QVERIFY(client.packageFolder().isEmpty());
        QVERIFY(QFile::exists(folder + QStringLiteral("Private.rmfx")));

        const auto publish = requestsTo("POST", "/api/user/42/publish");
        QCOMPARE(publish.size(), 1);
        QCOMPARE(publish[0].header("authorization"), QByteArray("Bearer T"));
        const auto pairs = formPairs(publish[0].body);
        // The full field list in the order sent. tag[] stands there once for each tag, which puts
        // the two tags at positions 12 and 13.
        QCOMPARE(keysOf(pairs), (QStringList{"title", "author", "url", "description", "price", "obj", "exp", "download",
                                             "id", "copy", "member_free", "lang", "tag[]", "tag[]", "page_num"}));
        QCOMPARE(valueOf(pairs, "title"), QStringLiteral("R&D plan"));
        QCOMPARE(valueOf(pairs, "author"), QStringLiteral("Ann & Bo"));
        QCOMPARE(valueOf(pairs, "url"), QStringLiteral("gallery/42/u9/"));
        QCOMPARE(valueOf(pairs, "description"), QStringLiteral("a+b #1"));
        QCOMPARE(valueOf(pairs, "price"), QStringLiteral("9.9"));
        QCOMPARE(valueOf(pairs, "obj"), QStringLiteral("jdoe/Personal/Docs/Plan.rmfx"));
        QCOMPARE(valueOf(pairs, "exp"), QStringLiteral("2147483647"));
        // Read by position, because valueOf would return the first tag[] both times.
        QCOMPARE(pairs.at(12).second, QStringLiteral("c#"));
        QCOMPARE(pairs.at(13).second, QStringLiteral("x&y"));
        QCOMPARE(valueOf(pairs, "page_num"), QStringLiteral("3"));
        // The publish reply clears the cloud path.
        QVERIFY(client.m_remotePath.isEmpty());
    }

    // The package's own files: config.json in page order, indented, and the outline of every page.
    void packageFiles()
    {
        doc->createPage(1);
        doc->pageByIndex(0)->setName(QStringLiteral("Main"));
        doc->pageByIndex(1)->setName(QStringLiteral("Second"));
        PublishNetWorkManager client;
        // Builds the package directly, without a policy reply or a server answer, to look at the
        // files alone.
        QVERIFY(client.buildPackage(doc));
        const QString folder = client.packageFolder();
        QFile config(folder + QStringLiteral("config.json"));
        QVERIFY(config.open(QIODevice::ReadOnly));
        const QByteArray bytes = config.readAll();
        // Qt's indented JSON puts each array element on a line of its own with four spaces in
        // front, whereas the compact form has no line breaks at all.
        QVERIFY(bytes.contains("\n    {"));   // indented
        const QJsonArray entries = QJsonDocument::fromJson(bytes).array();
        QCOMPARE(entries.size(), 2);
        QCOMPARE(entries[0].toObject().value("svg").toString(), QStringLiteral("main.svg"));
        QCOMPARE(entries[0].toObject().value("thumb").toString(), QStringLiteral("thumb.png"));
        QCOMPARE(entries[0].toObject().value("title").toString(), QStringLiteral("Main"));
        QCOMPARE(entries[1].toObject().value("svg").toString(), QStringLiteral("page1.svg"));
        // The expected name goes through nameToFile, the page's own conversion of its name to a
        // file name, so the test does not fix how that conversion works.
        QCOMPARE(entries[1].toObject().value("thumb").toString(), doc->pageByIndex(1)->nameToFile() + ".png");
        QFile outline(folder + QStringLiteral("outline.json"));
        QVERIFY(outline.open(QIODevice::ReadOnly));
        const QJsonArray pages = QJsonDocument::fromJson(outline.readAll()).object().value("pages").toArray();
        QCOMPARE(pages.size(), 2);
        QCOMPARE(pages[1].toObject().value("name").toString(), QStringLiteral("Second"));
        const QJsonArray topics = pages[0].toObject().value("topics").toArray();
        QVERIFY(!topics.isEmpty());
        // The first topic listed for a page must be its centre topic, at level 0; the next line
        // confirms that by its ID.
        QCOMPARE(topics[0].toObject().value("level").toInt(), 0);
        // JSON numbers are read back as doubles, so the ID is converted to the same type before
        // comparing.
        QCOMPARE(topics[0].toObject().value("id").toDouble(), double(doc->pageByIndex(0)->centerTopic()->id()));
        // The index must stand at 0 after building, so that uploading begins with the first file.
        QCOMPARE(client.m_target.uploadIndex, 0);
        QCOMPARE(client.m_target.fileSaveName, QStringLiteral("Plan"));
        // A null document is refused with false instead of producing an empty package.
        QVERIFY(!client.buildPackage(nullptr));
    }

    // A refused upload ends the chain: no publish request, no success.
    void failedUploadStopsTheChain()
    {
        // Packing 1 from init is in force, hence the "/aws/" path. The policy succeeds here, so
        // the refusal can only come from the upload.
        server->reply("GET", "/api/user/42/aws/publish", 200, awsPolicy());
        server->reply("POST", "/bucket", 403, "<Error>denied</Error>");
        PublishNetWorkManager client(window);
        fillForm(client);
        client.setPackageDocument(doc);
        QSignalSpy finished(&client, &PublishNetWorkManager::publishFinish);
        QSignalSpy failed(&client, &PublishNetWorkManager::netWorkError);
        client.requestPublishPolicy(QStringLiteral("42"), QStringLiteral("T"));
        QTRY_COMPARE_WITH_TIMEOUT(failed.count(), 1, 20000);
        QCOMPARE(failed.at(0).at(0).toInt(), 403);
        // One request although the package has several files: after the first refusal the client
        // neither tries again nor goes on to the next file.
        QCOMPARE(requestsTo("POST", "/bucket").size(), 1);
        QVERIFY(requestsTo("POST", "/api/user/42/publish").isEmpty());
        QCOMPARE(finished.count(), 0);
        // The client must be free again after a failure, or a later attempt would find it still
        // occupied.
        QVERIFY(!client.isBusy());
    }

    // An update sends its request only once every file of the package arrived.
    void updateWaitsForTheUploads()
    {
        // The policy for an existing work is asked under its ID, here 7, and this path has no
        // "/aws/" part even though packing 1 is set.
        server->reply("GET", "/api/user/42/publish/7", 200, awsPolicy());
        server->reply("POST", "/bucket", 204, QByteArray());
        server->reply("PUT", "/api/user/42/work/7", 200, envelope("{}"));
        PublishNetWorkManager client(window);
        fillForm(client);
        client.setPackageDocument(doc);
        QSignalSpy finished(&client, &PublishNetWorkManager::publishFinish);
        // Both calls are made back to back, so the update is asked for before the policy reply can
        // have been handled. The client has to hold it back until the uploads are finished.
        client.requestUpdatePolicy(QStringLiteral("42"), QStringLiteral("T"), QStringLiteral("7"));
        client.updateWork(QStringLiteral("42"), QStringLiteral("T"), QStringLiteral("7"));
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 20000);
        const auto requests = server->requests();
        // The loop keeps the last match for each, so update > lastUpload means that no upload came
        // after the update. An index of -1 would mean that the request was never sent.
        int lastUpload = -1, update = -1;
        for (int i = 0; i < requests.size(); ++i) {
            if (requests[i].path == "/bucket")
                lastUpload = i;
            if (requests[i].method == "PUT")
                update = i;
        }
        // Must be above 0 because at least the policy request has to come before any upload.
        QVERIFY(lastUpload > 0);
        QVERIFY2(update > lastUpload, "the update went before the last upload");
        QVERIFY(requestsTo("POST", "/api/user/42/publish").isEmpty());
        const FakeHttpServer::Request put = requests[update];
        QCOMPARE(put.header("authorization"), QByteArray("Bearer T"));
        const auto query = formPairs(put.query);
        // An update sends fewer fields than a new publication: author, url, obj and page_num,
        // among others, are left out.
        QCOMPARE(keysOf(query), (QStringList{"title", "description", "price", "copy", "member_free", "lang", "tag[]", "tag[]"}));
        QCOMPARE(valueOf(query, "title"), QStringLiteral("R&D plan"));
        // The body repeats the fields with a leading "?", percent-encoded: "&" appears as %26 and
        // the space as %20.
        QVERIFY(put.body.startsWith("?title=R%26D%20plan&"));
    }

    // Replies to the publish and update requests.
    void publishReplies_data()
    {
        // The outcome is written as signal:argument. Status 422 is the sensitive-word answer and
        // gives an empty word when the body is missing or the word is not text. Status 0 stands
        // for no reply and is reported as error 0.
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<double>("price");
        QTest::addColumn<QString>("outcome");
        QTest::newRow("accepted, free") << 200 << envelope("{}") << 0.0 << "finish:false";
        QTest::newRow("accepted, paid") << 200 << envelope("{}") << 5.0 << "finish:true";
        QTest::newRow("sensitive word") << 422 << QByteArray(R"({"word":"abc"})") << 0.0 << "word:abc";
        QTest::newRow("sensitive, no body") << 422 << QByteArray() << 0.0 << "word:";
        QTest::newRow("word not a string") << 422 << QByteArray(R"({"word":5})") << 0.0 << "word:";
        QTest::newRow("server error") << 500 << QByteArray() << 0.0 << "error:500";
        QTest::newRow("no reply") << 0 << QByteArray() << 0.0 << "error:0";
    }
    void publishReplies()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(double, price);
        QFETCH(QString, outcome);
        server->reply("PUT", "/api/user/42/work/7", status, body);
        PublishNetWorkManager client;
        fillForm(client, price);
        // All three result signals write into one list, so comparing it with a single entry shows
        // both that the right signal came and that no other came before it.
        QStringList seen;
        connect(&client, &PublishNetWorkManager::publishFinish, this,
                [&](bool pay) { seen << QStringLiteral("finish:") + (pay ? "true" : "false"); });
        connect(&client, &PublishNetWorkManager::illegalWordError, this, [&](const QString& word) { seen << "word:" + word; });
        connect(&client, &PublishNetWorkManager::netWorkError, this,
                [&](int code) { seen << QStringLiteral("error:%1").arg(code); });
        // No document or policy was given to this client, so there are no uploads to wait for and
        // the update is sent straight away.
        client.updateWork(QStringLiteral("42"), QStringLiteral("T"), QStringLiteral("7"));
        QTRY_COMPARE_WITH_TIMEOUT(seen.size(), 1, 10000);
        QCOMPARE(seen, QStringList{outcome});
    }

    // Hot tags: a failed reply reports its status and still ends with a list.
    void hotTags_data()
    {
        // The events are listed in order. With status 500 the error comes first and an empty list
        // follows, so a receiver waiting for tags still gets its answer.
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QStringList>("events");
        QTest::newRow("listed") << 200 << envelope(R"(["plan","work"])") << QStringList{"tags:plan,work"};
        QTest::newRow("error, no body") << 500 << QByteArray() << QStringList{"error:500", "tags:"};
        QTest::newRow("not success") << 200 << QByteArray(R"({"status":"fail","data":["x"]})") << QStringList{"tags:"};
    }
    void hotTags()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QStringList, events);
        server->reply("GET", "/api/tag/hot", status, body);
        PublishNetWorkManager client;
        QStringList seen;
        connect(&client, &PublishNetWorkManager::hotTag, this, [&](const QStringList& t) { seen << "tags:" + t.join(','); });
        connect(&client, &PublishNetWorkManager::netWorkError, this,
                [&](int code) { seen << QStringLiteral("error:%1").arg(code); });
        client.requestHotTags();
        // Waits for at least the expected number instead of an exact one, so a surplus event
        // appears in the comparison below rather than as a timeout.
        QTRY_VERIFY_WITH_TIMEOUT(seen.size() >= events.size(), 10000);
        QCOMPARE(seen, events);
        const auto r = requestsTo("GET", "/api/tag/hot");
        QCOMPARE(r.size(), 1);
        QCOMPARE(QUrlQuery(QString::fromLatin1(r[0].query)).toString(), QStringLiteral("count=20&lang=EN"));
        QCOMPARE(r[0].header("x-requested-with"), QByteArray("XMLHttpRequest"));
    }

    // A published work's information; a price that is not text reads as 0.
    void workInfo_data()
    {
        // The price is raw JSON pasted into the reply, so the quotes decide the type: 5 is a
        // number and reads as 0, while "5" is text and reads as 5.
        QTest::addColumn<QByteArray>("price");
        QTest::addColumn<double>("expected");
        QTest::newRow("number") << QByteArray("5") << 0.0;
        QTest::newRow("text") << QByteArray("\"5\"") << 5.0;
        QTest::newRow("decimal text") << QByteArray("\"9.9\"") << 9.9;
    }
    void workInfo()
    {
        QFETCH(QByteArray, price);
        QFETCH(double, expected);
        // The service sends the two permissions as 1 and 0, not as true and false. The checks
        // below expect them to arrive as booleans.
        server->reply("GET", "/api/user/42/work/info", 200,
                      envelope(R"({"title":"Plan","description":"D","allow_copy":1,"member_free":0,"tags":["a","b"],"price":)"
                               + price + "}"));
        PublishNetWorkManager client;
        QSignalSpy info(&client, &PublishNetWorkManager::publishInfo);
        // The object path contains "&", which has to be encoded in the query. Otherwise formPairs
        // would find a third piece and the key list would not match.
        client.requestWorkInfo(QStringLiteral("42"), QStringLiteral("T"), QStringLiteral("7"),
                               QStringLiteral("jdoe/Personal/R&D.rmfx"));
        QTRY_COMPARE_WITH_TIMEOUT(info.count(), 1, 10000);
        QCOMPARE(info.at(0).at(0).toString(), QStringLiteral("Plan"));
        QCOMPARE(info.at(0).at(1).toString(), QStringLiteral("D"));
        QCOMPARE(info.at(0).at(2).toBool(), true);
        QCOMPARE(info.at(0).at(3).toBool(), false);
        QCOMPARE(info.at(0).at(4).toStringList(), (QStringList{"a", "b"}));
        QCOMPARE(info.at(0).at(5).toDouble(), expected);
        const auto r = requestsTo("GET", "/api/user/42/work/info");
        QCOMPARE(r.size(), 1);
        QCOMPARE(r[0].header("authorization"), QByteArray("Bearer T"));
        const auto query = formPairs(r[0].query);
        QCOMPARE(keysOf(query), (QStringList{"work_id", "obj"}));
        QCOMPARE(valueOf(query, "obj"), QStringLiteral("jdoe/Personal/R&D.rmfx"));
    }

    // A policy answer that fails says what failed: an unreadable one is not a connection error.
    void failedPolicyIsSaid_data()
    {
        // The expected text is the box's title and message joined by "|". The messages are HTML,
        // so quotation marks in them appear as &quot;.
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("said");
        QTest::newRow("not JSON") << 200 << QByteArray("<html>busy</html>")
                                  << "Network|The service's answer could not be read.<br/><br/>Please try again later.";
        QTest::newRow("HTTP 502") << 502 << QByteArray()
                                  << "Network|The service answered with an error.<br/><br/>Status code 502";
        QTest::newRow("no upload address") << 200 << QByteArray(R"({"status":"success","data":{"Policy":"P"}})")
                                           << "Publish|The map could not be published.<br/>The gallery service's "
                                              "answer carried no upload address.";
        QTest::newRow("plain http elsewhere")
            << 200 << QByteArray("{\"status\":\"success\",\"data\":{\"action\":\"http:\\/\\/upload.example\\/\"}}")
            << "Publish|The map could not be published.<br/>The upload address &quot;http://upload.example/&quot; of "
               "the gallery service was refused: only https addresses are accepted, and http only to this computer "
               "(127.0.0.1 or localhost).";
    }
    void failedPolicyIsSaid()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, said);
        server->reply("GET", "/api/user/42/aws/publish", status, body);
        // Uses the window's own client rather than a separate one, since the boxes are shown by
        // the command object that listens to that client.
        PublishCommands* commands = w->commands<PublishCommands>();
        QVERIFY(commands && commands->publishManager());
        ModalResponder responder;
        // The answer is prepared before the request goes out, because the message box is modal and
        // waits until something closes it.
        responder.answer(QMessageBox::Ok);
        commands->publishManager()->requestPublishPolicy(QStringLiteral("42"), QStringLiteral("T"));
        QVERIFY(responder.waitDone(10000));
        QCOMPARE(responder.seen(), QStringList{said});
        QVERIFY(requestsTo("POST", "/bucket").isEmpty());
        QVERIFY(!commands->publishManager()->isBusy());
    }

    // The window answers its client: the sensitive-word box, the network box, the success box.
    void windowAnswersTheClient()
    {
        PublishCommands* commands = w->commands<PublishCommands>();
        QVERIFY(commands && commands->publishManager());
        // Fills the remembered values first, so that finding them empty at the end proves they
        // were cleared.
        UserPublishDialog::s_lastDescription = QStringLiteral("kept");
        UserPublishDialog::s_lastTags = QStringList{QStringLiteral("kept")};
        PublishCommands::s_lastPublishedName = QStringLiteral("Plan");
        ModalResponder responder;
        responder.answer(QMessageBox::Ok);
        responder.answer(QMessageBox::Ok);
        responder.answer(QMessageBox::Ok);
        // The signals are raised by hand and no request is sent; this tests only how the window
        // reacts. The boxes must appear in the order of the signals.
        emit commands->publishManager()->illegalWordError(QStringLiteral("abc"));
        emit commands->publishManager()->netWorkError(500);
        emit commands->publishManager()->publishFinish(false);
        QVERIFY(responder.waitDone());
        QCOMPARE(responder.seen().size(), 3);
        QCOMPARE(responder.seen().at(0),
                 QStringLiteral("Publish|The title and description contain sensitive words.<br/>&quot;abc&quot;<br/><br/>"
                                "Please modify and then resubmit."));
        QCOMPARE(responder.seen().at(1), QStringLiteral("Network|The service answered with an error.<br/><br/>Status code 500"));
        QVERIFY2(responder.seen().at(2).startsWith(QStringLiteral("Congratulations!|Your file needs to be reviewed before "
                                                                  "publishing.")),
                 qPrintable(responder.seen().at(2)));
        // After a successful publication, the next dialog must not offer the old description and
        // tags again.
        QVERIFY(UserPublishDialog::s_lastDescription.isEmpty());
        QVERIFY(UserPublishDialog::s_lastTags.isEmpty());
        QVERIFY(PublishCommands::s_lastPublishedName.isEmpty());
    }

    // The command's refusals before the dialog.
    void commandRefusals()
    {
        // The encryption notice only informs: one OK.
        ModalResponder responder;
        QStringList buttons;
        // Records the button texts before closing the box, as they cannot be read afterwards. If
        // the box has no OK button it is rejected instead, so the test fails on the comparison and
        // does not hang.
        responder.answer([&](QWidget* modal) {
            if (auto* box = qobject_cast<CustomMsgBox*>(modal))
                for (QAbstractButton* b : box->buttons())
                    buttons << b->text();
            if (QAbstractButton* ok = ModalResponder::findButton(modal, QDialogButtonBox::Ok))
                ok->click();
            else
                static_cast<QDialog*>(modal)->reject();
        });
        // A password on the map is what makes the command treat it as encrypted. It is cleared
        // again below, so that the later cases don't meet this notice first.
        doc->password = QStringLiteral("secret");
        w->commands<PublishCommands>()->userPublishDocument();
        QVERIFY(responder.waitDone());
        QCOMPARE(responder.seen(),
                 QStringList{QStringLiteral("Notice|This file is encrypted, it is recommended to remove encryption and "
                                            "then share or publish.")});
        QCOMPARE(buttons, QStringList{"OK"});
        doc->password.clear();

        // No gallery service: said before any dialog, nothing sent.
        const QString gallery = JXVersion::s_cloud;
        JXVersion::s_cloud.clear();
        // Forgets the requests recorded so far, so the count of 0 further down speaks for this
        // command alone.
        server->clearRequests();
        ModalResponder unset;
        unset.answer(QMessageBox::Ok);
        w->commands<PublishCommands>()->userPublishDocument();
        QVERIFY(unset.waitDone());
        JXVersion::s_cloud = gallery;
        QCOMPARE(unset.seen(), QStringList{"Publish|Publishing needs the gallery service's address, and none is set up "
                                           "(endpoints.xml)."});
        QCOMPARE(server->requestCount(), 0);

        // A map opened from the community is not published.
        const QString path = m_config.filePath(QStringLiteral("Copy.rmfx"));
        // Saves the map to a file so that it can be opened a second time as a separate document.
        QVERIFY(doc->saveTo(path, false, false));
        auto* copy = new JXDocument;
        // The second argument is what sets this copy apart from an ordinary map: loaded with 1, it
        // counts as opened from the community. A negative result would mean that loading failed.
        QVERIFY(copy->loadFromFile(path, 1) >= 0);
        w->commands<DocumentCommands>()->addDocumentTab(copy, -1);
        w->commands<DocumentCommands>()->activateDocument(copy);
        // The command works on the active map, so the copy must really be in front. Otherwise the
        // refusal would be tested on the wrong document.
        QCOMPARE(w->mdiView()->document(), copy);
        ModalResponder second;
        second.answer("OK");
        w->commands<PublishCommands>()->userPublishDocument();
        QVERIFY(second.waitDone());
        QCOMPARE(second.seen().size(), 1);
        QVERIFY2(second.seen().at(0).startsWith(QStringLiteral("Notice|Publish failed. Your map has a high proportion of "
                                                               "unoriginal content.")),
                 qPrintable(second.seen().at(0)));
        QVERIFY(second.seen().at(0).contains(QStringLiteral("Community Guidelines")));
    }

    // A gallery address that the endpoint table refused is named, not taken for a missing one.
    void refusedGalleryAddressIsNamed()
    {
        const QString table = m_config.filePath(QStringLiteral("refused-endpoints.xml"));
        QFile file(table);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // A plain http address on another computer, which the endpoint rules refuse. An https
        // address would be accepted, and so would http to localhost.
        file.write("<endpoints><endpoint key=\"cloud\" url=\"http://gallery.example/\"/></endpoints>");
        file.close();
        // Keeps the variable's current value, because the environment belongs to the whole process
        // and the change would reach later tests.
        const QByteArray before = qgetenv("RAMIFLOW_ENDPOINTS");
        qputenv("RAMIFLOW_ENDPOINTS", table.toUtf8());
        SensitiveData::parse();
        // A refused address leaves the setting just as empty as a missing one, so the command
        // needs more than this value to tell the two cases apart.
        QVERIFY(JXVersion::s_cloud.isEmpty());
        server->clearRequests();
        ModalResponder responder;
        responder.answer(QMessageBox::Ok);
        w->commands<PublishCommands>()->userPublishDocument();
        QVERIFY(responder.waitDone());
        // Restored ahead of the final comparisons, since a failing QCOMPARE leaves the function at
        // once. An empty earlier value is treated as an unset variable.
        if (before.isEmpty())
            qunsetenv("RAMIFLOW_ENDPOINTS");
        else
            qputenv("RAMIFLOW_ENDPOINTS", before);
        SensitiveData::clear();
        QCOMPARE(responder.seen(),
                 QStringList{"Publish|The address &quot;http://gallery.example/&quot; of &quot;cloud&quot; in "
                             "endpoints.xml was refused: only https addresses are accepted, and http only to this "
                             "computer (127.0.0.1 or localhost)."});
        QCOMPARE(server->requestCount(), 0);
    }

    // The invitation after an export leads to the publish dialog of the active map.
    void invitationOpensThePublishDialog()
    {
        // The publish dialog asks for the hot tags when it opens; an empty list is enough for it
        // here.
        server->reply("GET", "/api/tag/hot", 200, envelope("[]"));
        JXConfig::instance().publishReminderPeriod = -1;
        ModalResponder responder;
        // Two windows are expected in turn: the invitation, answered by its button, and then the
        // publish dialog, whose title is noted before it is dismissed.
        responder.answer("Publish it now!");
        QString title;
        responder.answer([&](QWidget* modal) {
            title = modal->windowTitle();
            static_cast<QDialog*>(modal)->reject();
        });
        ExportRun::showPublishInvitation(window);
        QVERIFY(responder.waitDone());
        QCOMPARE(title, QStringLiteral("Publish to the Gallery"));
    }

    // The cloud pages' "publish" of an open file runs the publish command on it.
    void cloudPagePublishRunsTheCommand()
    {
        server->reply("GET", "/api/tag/hot", 200, envelope("[]"));
        signInForTest(testUser(QStringLiteral("42"), QStringLiteral("T"), QStringLiteral("jdoe")), cloud);
        // Waits until the request that follows the sign-in has reached the server, so the page's
        // command does not run in the middle of it.
        QVERIFY(server->waitForRequests(1));
        // Gives the open map its cloud path. The page names the same file with the user's name in
        // front, "/jdoe" plus this path, and that is how the two are matched.
        doc->setFilePath(QString(), QStringLiteral("/Personal/Docs/Plan.rmfx"));
        window->show();
        CefGeneralView page(window, window, 2, QString());
        CefViewHandler handler(2, window, &page);
        ModalResponder responder;
        QString title;
        responder.answer([&](QWidget* modal) {
            title = modal->windowTitle() + QLatin1Char('|') + qobject_cast<UserPublishDialog*>(modal)->page()->m_titleEdit->text();
            static_cast<QDialog*>(modal)->reject();
        });
        // Raises the signal as the web page's message would, with the operation and the path as
        // JSON.
        emit handler.cefCommunityFileOperate(QByteArray(R"({"type":"publish","path":"/jdoe/Personal/Docs/Plan.rmfx"})"));
        QVERIFY(responder.waitDone());
        QCOMPARE(title, QStringLiteral("Publish to the Gallery|Plan"));
    }

    // From the quick export entry to "Congratulations!": dialog, save, policy,
    // uploads, publish; the map is as changed afterwards as it was before.
    void publishEndToEnd_data()
    {
        // Publishing saves the map on the way, which could change its modified mark. The two rows
        // check that each starting state is still there at the end.
        QTest::addColumn<bool>("modified");
        QTest::newRow("unchanged map") << false;
        QTest::newRow("changed map") << true;
    }
    void publishEndToEnd()
    {
        QFETCH(bool, modified);
        JXVersion::s_langPackingID = 4;
        SensitiveData::s_ossAccessKeyId = QStringLiteral("KEYID0123456789abcdefghi");
        signInForTest(testUser(QStringLiteral("42"), QStringLiteral("T"), QStringLiteral("jdoe")), cloud);
        QVERIFY(server->waitForRequests(1));
        // Drops the sign-in's requests, so the positions compared below belong to the publish run
        // alone.
        server->clearRequests();
        doc->setFilePath(QString(), QStringLiteral("/Personal/Docs/Plan.rmfx"));
        // Matches the eTag that the service reports below for the stored object, so the cloud copy
        // looks unchanged since this map was opened.
        doc->setETag(QStringLiteral("A"));
        // One hour ahead of the present time, so the signature in the save reply has not expired
        // when it is used.
        const qint64 exp = QDateTime::currentSecsSinceEpoch() + 3600;
        server->reply("GET", "/api/oss/42/obj/info", 200, envelope("{\"eTag\":\"A\"}"));
        // The signatures contain "+", "/" and "=", characters with a meaning of their own in
        // addresses, so the save is tried with awkward values.
        server->reply("PUT", "/api/oss/42", 200,
                      envelope("{\"exp\":" + QByteArray::number(exp)
                               + ",\"sign\":\"a+b/c=\",\"img\":\"covers/c1.png\",\"img_up_sign\":\"s/1\"}"));
        server->reply("PUT", "/oss/jdoe/Personal/Docs/Plan.rmfx", 200, QByteArray(), {{"ETag", "E2"}});
        server->reply("GET", "/api/user/42/publish", 200, homePolicy());
        server->reply("POST", "/bucket", 204, QByteArray());
        server->reply("POST", "/api/user/42/publish", 200, envelope("{}"));
        server->reply("GET", "/api/tag/hot", 200, envelope("[]"));
        UserPublishDialog::s_lastDescription = QStringLiteral("old");
        // Set after the path, name and tag of the map, so none of those steps can alter the state
        // the row is meant to start with.
        doc->setModified(modified, false);
        ModalResponder responder;
        QString title;
        // Plays the user: notes the offered title, fills in a tag and a description, and presses
        // the publish button. QVERIFY inside this lambda leaves only the lambda, not the test
        // function.
        responder.answer([&](QWidget* modal) {
            auto* dialog = qobject_cast<UserPublishDialog*>(modal);
            QVERIFY(dialog);
            title = dialog->page()->m_titleEdit->text();
            dialog->page()->m_tagWidget->addTag(QStringLiteral("plan"));
            dialog->page()->m_descriptionEdit->setPlainText(QStringLiteral("A plan"));
            dialog->page()->m_publishButton->click();
        });
        // The second window is the success box; an error box in its place would be caught by the
        // text check on the second entry.
        responder.answer(QMessageBox::Ok);
        w->commands<ExportCommands>()->exportFormat(2);
        QVERIFY(responder.waitDone(30000));
        QCOMPARE(title, QStringLiteral("Plan"));
        QCOMPARE(responder.seen().size(), 2);
        QVERIFY2(responder.seen().at(1).startsWith(QStringLiteral("Congratulations!|Your file needs to be reviewed")),
                 qPrintable(responder.seen().join('\n')));
        // Saved first, then the policy, the uploads and the publish.
        const auto requests = server->requests();
        // For save and upload the first match is kept, for policy and publish the last. The policy
        // and publish requests share a path and are told apart by method. A value of -1 means
        // never seen.
        int save = -1, policy = -1, upload = -1, publish = -1;
        for (int i = 0; i < requests.size(); ++i) {
            const QByteArray p = requests[i].path;
            if (p == "/oss/jdoe/Personal/Docs/Plan.rmfx" && save < 0)
                save = i;
            if (p == "/api/user/42/publish" && requests[i].method == "GET")
                policy = i;
            if (p == "/bucket" && upload < 0)
                upload = i;
            if (p == "/api/user/42/publish" && requests[i].method == "POST")
                publish = i;
        }
        QVERIFY(save >= 0);
        // The map has to be stored first, because the publish request refers to the stored object
        // by its path.
        QVERIFY(policy > save);
        QVERIFY(upload > policy);
        QVERIFY(publish > upload);
        const auto pairs = formPairs(requests[publish].body);
        QCOMPARE(valueOf(pairs, "description"), QStringLiteral("A plan"));
        QCOMPARE(valueOf(pairs, "obj"), QStringLiteral("jdoe/Personal/Docs/Plan.rmfx"));
        QCOMPARE(valueOf(pairs, "tag[]"), QStringLiteral("plan"));
        // The remembered form is empty after the success.
        QVERIFY(UserPublishDialog::s_lastDescription.isEmpty());
        QVERIFY(UserPublishDialog::s_lastTags.isEmpty());
        // The cursor must be the normal arrow again, with no waiting cursor left over from the
        // long run.
        QCOMPARE(window->cursor().shape(), Qt::ArrowCursor);
        QCOMPARE(doc->isModified(), modified);
        // The mark for a save made on behalf of sharing must be off again, or it would still be
        // set at the user's next ordinary save.
        QVERIFY(!doc->savedForShare);
        // Cleared here because cleanup does not reset this static value.
        SensitiveData::s_ossAccessKeyId.clear();
    }
};

// Supplies main with an application object and runs the class. The moc include after it is needed
// because a class with Q_OBJECT is declared in a source file instead of a header.
QTEST_MAIN(TestCloudPublish)
#include "test_cloud_publish.moc"
