// Share links and packages against a fake service on 127.0.0.1: the share
// list, the credentials of a new share, the package and its uploads (only
// the package's own files), the link request, the stop on a refused upload,
// the update of a listed share and the renewal; then the Share command of
// the window from its guards to the share dialog.
#include <QtTest>

#include <QAbstractButton>

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QMainWindow>
#include <QUrlQuery>

#include "AppFrame.h"
#include "AppWindow.h"
#include "CoopRequestManager.h"
#include "CoopSharePage.h"
#include "CustomMsgBox.h"
#include "CustomComboBox.h"
#include "DocumentCommands.h"
#include "FakeHttpServer.h"
#include "JXCloudManager.h"
#include "JXConfig.h"
#include "JXDocument.h"
#include "JXFilePathManager.h"
#include "JXPage.h"
#include "JXVersion.h"
#include "MdiView.h"
#include "ModalResponder.h"
#include "RunningLogText.h"
#include "SensitiveData.h"
#include "ShareCommands.h"
#include "ShareDlg.h"
#include <QStackedWidget>
#include <QToolButton>
#include "TestConfigDir.h"
#include "TestSignIn.h"

namespace {

// One form field of a multipart body.
QByteArray formField(const QByteArray& body, const QByteArray& name)
{
    // The quoted name must be followed directly by the line break, so a part whose header goes on
    // with a filename is passed over. The match is case-sensitive, which keeps "policy" and
    // "Policy" apart.
    const QByteArray marker = "name=\"" + name + "\"\r\n";
    const int at = body.indexOf(marker);
    // A missing field gives an empty array, so a comparison with a non-empty expected value fails
    // instead of reading another part of the body.
    if (at < 0)
        return QByteArray();
    // The value starts after the blank line that ends the part's headers; the 4 skips the two line
    // breaks themselves.
    const int start = body.indexOf("\r\n\r\n", at) + 4;
    // The value ends before the line break that belongs to the next boundary, so that break is not
    // counted as content. The boundary is the fixed one that newShareChain checks in the content
    // type.
    return body.mid(start, body.indexOf("\r\n--JXATA170414", start) - start);
}

// The name the first file part carries, or an empty array when the body has no file part.
QByteArray uploadedName(const QByteArray& body)
{
    const QByteArray marker = "filename=\"";
    const int at = body.indexOf(marker);
    // The length is the position of the closing quote less the position where the name starts; the
    // search for that quote begins behind the marker, so the opening quote is not found again.
    return at < 0 ? QByteArray() : body.mid(at + marker.size(), body.indexOf('"', at + marker.size()) - at - marker.size());
}

// One entry of the share list. The uuid follows from the id, so id 7 gives "u7", and "updated_at"
// is a string, which shareListParse expects to be read as seconds from now.
QJsonObject shareItem(const QString& title, const QString& obj, int id)
{
    // The url ends in "old/", unlike the "abc/" of fresh credentials, so an address taken from the
    // list can be told from a newly issued one.
    return QJsonObject{{"title", title}, {"obj", obj}, {"id", id}, {"url", "share/42/old/"}, {"uuid", "u" + QString::number(id)},
                       {"domain", "https://s.example/"}, {"like", 1}, {"pv", 2}, {"report", 0}, {"exp", 9},
                       {"updated_at", "60"}, {"allow_download", true}};
}

// The reply of the share list. An undefined value leaves "data" out of the object, while a null
// value is written as "data": null; shareListParse_data uses both.
QJsonDocument listReply(const QJsonValue& data, const QString& msg = QString())
{
    QJsonObject o{{"status", "success"}, {"msg", msg}};
    // Without this check the undefined case would not be stated as a missing key on purpose, and
    // it is that missing key which must keep the old list.
    if (!data.isUndefined())
        o.insert("data", data);
    return QJsonDocument(o);
}

// A credentials reply whose data holds the pairs.
QByteArray credentialsReply(const QJsonObject& data)
{
    // An empty object still gives a successful reply with a "data" member; the tests of missing
    // credentials depend on that combination.
    return QJsonDocument(QJsonObject{{"status", "success"}, {"data", data}}).toJson(QJsonDocument::Compact);
}

} // namespace

// One window, one cloud manager and one document serve all tests, while init() and cleanup() give
// each run its own server and sign-in. A test that changes something those two do not reset, such
// as a password, an environment variable or the storage address, has to put it back itself.
class TestCloudShare : public QObject
{
    Q_OBJECT
    TestConfigDir m_config;
    // Owns the window. The frame and the manager below are plain pointers looked up from it and
    // must not be used after cleanupTestCase() resets it.
    std::unique_ptr<QMainWindow> m_window;
    AppFrame* m_frame = nullptr;
    JXCloudManager* m_cloud = nullptr;
    // Created in init() and deleted in cleanup(), so its request list and scripted replies belong
    // to a single run.
    FakeHttpServer* m_server = nullptr;
    // The drawing made in initTestCase(). It stays open through all tests, and init() brings its
    // page count, remote path and request state back to a known start.
    JXDocument* m_doc = nullptr;
    // The market in force before the tests, kept because init() sets 4 and several tests switch to
    // 1; cleanup() writes it back.
    int m_market = 1;

    // The recorded requests with exactly this method and path, in the order of the server's list.
    // The query is held apart from the path, so a request with "share_id=7" is still found by its
    // bare path.
    QVector<FakeHttpServer::Request> requestsTo(const QByteArray& method, const QByteArray& path) const
    {
        QVector<FakeHttpServer::Request> out;
        for (const auto& r : m_server->requests())
            if (r.path == path && r.method == method)
                out << r;
        return out;
    }
    // Brings the document to the wanted page count and leaves page 0 in place, so at least one
    // page is expected. From one page, setPages(3) appends clones named "Part 1" and "Part 2";
    // setPages(1) takes them off again.
    void setPages(int pages)
    {
        // Removing from the end keeps the indexes of the remaining pages unchanged.
        while (m_doc->pageCount() > pages)
            m_doc->removePage(m_doc->pageCount() - 1);
        // The start value is read once, so the index in the name equals the position at which the
        // clone is appended.
        for (int i = m_doc->pageCount(); i < pages; ++i) {
            // The clone is renamed before it is inserted, because the package names a further
            // page's thumbnail after the page and equal names would collide.
            JXPage* copy = m_doc->clonePage();
            copy->setName(QStringLiteral("Part %1").arg(i));
            m_doc->insertPage(copy, m_doc->pageCount());
        }
    }
    // Scripts the credentials of a new share. Both markets name this server's "/bucket" as the
    // upload address, so the uploads arrive here too; only the path and the field names differ.
    void scriptCredentials(int market)
    {
        // A plain http address is accepted here because it points to this computer;
        // shareCommandSameNameWithoutCredentials_data has the refused counterpart.
        const QString host = m_server->url("/bucket").toString();
        // Market 4 is the home market of the data rows; any other value takes the "aws" form,
        // whose keys are sent on as form fields under the same names.
        if (market == 4)
            m_server->reply("GET", "/svg/42/public", 200,
                            credentialsReply({{"host", host}, {"id", "KEY"}, {"path", "share/42/"}, {"uri", "abc/"},
                                              {"policy", "P"}, {"sign", "S"}}));
        else
            m_server->reply("GET", "/svg/42/aws/public", 200,
                            credentialsReply({{"action", host}, {"path", "share/42/"}, {"uri", "abc/"}, {"Policy", "P"},
                                              {"X-Amz-Signature", "G"}, {"X-Amz-Credential", "C"},
                                              {"X-Amz-Algorithm", "A"}, {"X-Amz-Date", "D"}, {"acl", "public-read"}}));
    }

private slots:
    void initTestCase()
    {
        JXDocument::s_config = &JXConfig::instance();
        // Read before the first init() overwrites it.
        m_market = JXVersion::s_langPackingID;
        m_window = makeMainWindow();
        m_frame = AppFrame::of(m_window.get());
        m_cloud = JXCloudManager::of(m_frame);
        QVERIFY(m_cloud);
        m_frame->commands<DocumentCommands>()->newDrawing();
        // The new drawing is the view's current document, so it can be fetched right after the
        // command.
        m_doc = m_frame->mdiView()->document();
        QVERIFY(m_doc);
        m_doc->setFileName(QStringLiteral("Plan"));
        // Checked once here, since later tests call the Share command through this pointer without
        // testing it again.
        QVERIFY(m_frame->commands<ShareCommands>());
    }
    void cleanupTestCase()
    {
        // No dialog is answered during this clean-up, so the documents are marked unmodified
        // before they are closed.
        for (JXDocument* d : JXView::s_documents)
            d->setModified(false, false);
        m_frame->commands<DocumentCommands>()->closeAllDocuments();
        // The window goes last: the frame used in the line above belongs to it.
        m_window.reset();
    }
    void init()
    {
        // A fresh server per run, so counts such as "one link request" and the scripted replies
        // cannot carry over from an earlier test.
        m_server = new FakeHttpServer;
        QVERIFY(m_server->isListening());
        // All four service addresses lead to the one fake server and differ in their path prefix:
        // none, "/svg/", "/cn/" or "/com/". The prefix in a recorded path therefore tells which
        // address a request was built from.
        JXVersion::s_cloud = m_server->url("/").toString();
        JXVersion::s_svg = m_server->url("/svg/").toString();
        SensitiveData::s_cn_userapi = m_server->url("/cn/").toString();
        SensitiveData::s_com_userapi = m_server->url("/com/").toString();
        // The home market is the default; a test of the other market sets 1 itself before it
        // starts a request.
        JXVersion::s_langPackingID = 4;
        // Every sign-in asks for the personal root list first.
        QSignalSpy listed(m_cloud, &JXCloudManager::userCloudFileListFinish);
        // The user id 42 of this path returns in the paths of all share requests below.
        m_server->reply("GET", "/api/oss/42", 200, R"({"status":"success","data":{"files":[]}})");
        UserInfo user = testUser("42", QStringLiteral("T"), "jdoe");
        // The nickname is what the link request sends as "author=Ann".
        user.nickName = QStringLiteral("Ann");
        signInForTest(user, m_cloud);
        // Waiting here lets the sign-in's own traffic end before the lists are cleared; a late
        // request would otherwise be counted in the test.
        QVERIFY(listed.wait(5000));
        // From here the first recorded request is the test's own, which newShareChain relies on
        // when it reads index 0, and an expected count of 0 means that the test sent nothing.
        m_server->clearRequests();
        m_server->clearReplies();
        // A test that fails half-way returns before its own resets, so the request state of the
        // shared document is set back here.
        m_doc->remotePath.clear();
        m_doc->requestKind = 0;
        m_doc->requestRunning = false;
        setPages(1);
    }
    // Qt Test also calls this after a failed test, so it assumes nothing about how far the share
    // got.
    void cleanup()
    {
        // The timer and the busy flag are cleared first, so nothing left from a stopped share
        // holds back the next test.
        m_cloud->requestTimer()->stop();
        m_cloud->setBusy(false);
        m_cloud->setShareUpdate(false);
        // The empty array is needed to empty the list: a reply without "data" would keep the
        // entries.
        m_cloud->parseShareList(listReply(QJsonArray()));
        // The manager signs out while the server still exists; the addresses are cleared after
        // that.
        m_cloud->signOut();
        delete m_server;
        m_server = nullptr;
        JXVersion::s_cloud.clear();
        JXVersion::s_svg.clear();
        SensitiveData::s_cn_userapi.clear();
        SensitiveData::s_com_userapi.clear();
        JXVersion::s_langPackingID = m_market;
        // The flag is static. Left on, it would make the next Share command stop at its first
        // guard.
        ShareCommands::s_bShowshareDlg = false;
    }

    // The share list: records of ".rmfx" objects with a title, "Share/" only
    // as a leading prefix removed; no "data" keeps the list, an empty array empties it.
    void shareListParse_data()
    {
        QTest::addColumn<QJsonDocument>("reply");
        QTest::addColumn<QStringList>("titles");
        // The second object ends in ".RMFX", so this row also shows that the ending is compared
        // without regard to case.
        const QJsonDocument two = listReply(QJsonArray{shareItem("Share/Plan", "jdoe/Personal/Share/Plan.rmfx", 7),
                                                       shareItem("Notes", "jdoe/Personal/Notes.RMFX", 8)});
        QTest::newRow("prefix removed") << two << QStringList{"Plan", "Notes"};
        // "Share/A Share/B" becomes "A Share/B": the second "Share/" is part of the title and
        // stays.
        QTest::newRow("only the leading prefix")
            << listReply(QJsonArray{shareItem("Share/A Share/B", "x/A.rmfx", 1)}) << QStringList{"A Share/B"};
        // Four entries that must each be dropped for a reason of its own: another file ending, an
        // empty title, a path that ends in a slash, and an object without any members.
        QTest::newRow("not a map, empty title")
            << listReply(QJsonArray{shareItem("Pic", "x/pic.png", 1), shareItem("", "x/Empty.rmfx", 2),
                                    shareItem("Dir", "x/Dir.rmfx/", 3), QJsonValue(QJsonObject())})
            << QStringList{};
        QTest::newRow("no data keeps the list") << listReply(QJsonValue::Undefined) << QStringList{"Kept"};
        QTest::newRow("null data keeps the list") << listReply(QJsonValue::Null) << QStringList{"Kept"};
        QTest::newRow("empty array empties it") << listReply(QJsonArray()) << QStringList{};
    }
    void shareListParse()
    {
        QFETCH(QJsonDocument, reply);
        QFETCH(QStringList, titles);
        // A first entry is loaded so that the result tells the cases apart: a reply that keeps the
        // list leaves "Kept", one that empties it leaves nothing.
        m_cloud->parseShareList(listReply(QJsonArray{shareItem("Kept", "x/Kept.rmfx", 5)}));
        m_cloud->parseShareList(reply);
        QStringList got;
        for (const ShareFileRecord* r : m_cloud->fileTree().shareFiles)
            got << r->title;
        QCOMPARE(got, titles);
        // The field checks run for the first row alone. value(0) gives an empty string for an
        // empty list, so the rows without titles pass by.
        if (titles.value(0) == "Plan") {
            const ShareFileRecord* r = m_cloud->fileTree().shareFiles.at(0);
            QCOMPARE(r->id, 7);
            QCOMPARE(r->uuid, QStringLiteral("u7"));
            QCOMPARE(r->domain, QStringLiteral("https://s.example/"));
            QVERIFY(r->allowDownload);
            // "updated_at" of "60" must become a time about 60 seconds from now; the 5 seconds
            // allow for the time between parsing and this check.
            QVERIFY(qAbs(r->updatedAt.secsTo(QDateTime::currentDateTime().addSecs(60))) < 5);
            // The lookup takes the name with its ending, although the title in the list has none.
            QVERIFY(m_cloud->hasShareFileNamed("Plan.rmfx"));
        }
    }

    // The share list through the service: token in the header only, "msg"
    // kept for the address of the current file's share.
    void shareListRequest()
    {
        m_server->reply("GET", "/svg/42/share", 200,
                        QJsonDocument(listReply(QJsonArray{shareItem("Share/Plan", "jdoe/Personal/Share/Plan.rmfx", 7)},
                                                "https://m.example/"))
                            .toJson());
        m_cloud->requestShareList(m_doc);
        // The reply needs the event loop, which has not run since the call, so the share must
        // still be marked as running here.
        QVERIFY(m_cloud->isSharing());
        QTRY_VERIFY_WITH_TIMEOUT(!m_cloud->isSharing(), 10000);
        const auto r = requestsTo("GET", "/svg/42/share");
        QCOMPARE(r.size(), 1);
        QCOMPARE(r[0].header("authorization"), QByteArray("Bearer T"));
        QCOMPARE(r[0].header("x-requested-with"), QByteArray("XMLHttpRequest"));
        // Together with the header check above this shows that the token is not repeated in the
        // address.
        QVERIFY(r[0].query.isEmpty());
        QCOMPARE(m_cloud->shareMsg(), QStringLiteral("https://m.example/"));
        // No share has run in this test, so the name by which the current file is found in the
        // list is set by hand.
        m_cloud->svgUploadInfo().fileSaveName = QStringLiteral("Plan.rmfx");
        // The address is "msg", then the listed url "share/42/old/", then the title. The link of
        // the next check is the listed domain followed by the uuid.
        QCOMPARE(m_cloud->shareAddressOfCurrentFile(), QStringLiteral("https://m.example/share/42/old/Plan"));
        QCOMPARE(m_cloud->shareLinkOfCurrentFile(), QStringLiteral("https://s.example/u7"));
        // While the manager's own request runs, nothing is asked.
        m_cloud->setBusy(true);
        m_cloud->requestShareList(m_doc);
        QVERIFY(!m_cloud->isSharing());
        m_cloud->setBusy(false);
        // Still the one request from the start of the test: the call made while busy sent nothing.
        QCOMPARE(requestsTo("GET", "/svg/42/share").size(), 1);
    }

    // A new share: credentials, the package's files one by one (204 each),
    // then the link; the result is requestFinished(32, 0).
    void newShareChain_data()
    {
        QTest::addColumn<int>("market");
        QTest::addColumn<int>("pages");
        QTest::newRow("home market, one page") << 4 << 1;
        QTest::newRow("home market, three pages") << 4 << 3;
        QTest::newRow("international, one page") << 1 << 1;
    }
    void newShareChain()
    {
        QFETCH(int, market);
        QFETCH(int, pages);
        // The market decides which credentials path is asked, so it is set before the request.
        JXVersion::s_langPackingID = market;
        // The page count decides how many files the package holds, so the pages must be in place
        // before the share starts.
        setPages(pages);
        scriptCredentials(market);
        m_server->reply("POST", "/bucket", 204, "");
        m_server->reply("POST", "/svg/42/share", 200, "{\"status\":\"success\",\"data\":{\"link\":\"https://l.example/s/1\"}}");
        // The spy is connected before the request, since the signal is not repeated for a late
        // listener.
        QSignalSpy finished(m_cloud, &JXCloudManager::requestFinished);
        // A file of another map in the template folder is never uploaded.
        QFile other(JXFilePathManager::templateFolder() + QStringLiteral("private.rmfx"));
        QVERIFY(other.open(QIODevice::WriteOnly));
        other.close();

        // The times before and after the share enclose the moment at which the expiry is computed;
        // an exact value could be missed when the clock moves on a second.
        const qint64 before = QDateTime::currentSecsSinceEpoch();
        QVERIFY(m_cloud->requestPublicShare(m_doc));
        QTRY_VERIFY_WITH_TIMEOUT(!finished.isEmpty(), 20000);
        const qint64 after = QDateTime::currentSecsSinceEpoch();
        QCOMPARE(finished.size(), 1);
        // The arguments of the signal are the request kind, the result, the reply document and a
        // message, which must be empty on success.
        QCOMPARE(finished.at(0).at(0).toUInt(), uint(CAT_ShareLink));
        QCOMPARE(finished.at(0).at(1).toUInt(), uint(CloudResultSuccess));
        QCOMPARE(finished.at(0).at(3).toString(), QString());
        QCOMPARE(finished.at(0).at(2).value<QJsonDocument>().object().value("data").toObject().value("link").toString(),
                 QStringLiteral("https://l.example/s/1"));

        // Index 0 proves the order as well: the credentials were asked before any upload.
        const auto credentials = m_server->requests().at(0);
        QCOMPARE(credentials.path, market == 4 ? QByteArray("/svg/42/public") : QByteArray("/svg/42/aws/public"));
        QCOMPARE(credentials.header("authorization"), QByteArray("Bearer T"));
        QVERIFY(!credentials.target.contains("token"));

        // The package: exactly its files, each once, keyed below path + uri.
        QSet<QString> expected{"main.svg", "thumb.png", "config.json"};
        // Starts at 1 because page 0 goes by the fixed names "main.svg" and "thumb.png".
        for (int i = 1; i < pages; ++i)
            expected << QStringLiteral("page%1.svg").arg(i) << m_doc->pageByIndex(i)->nameToFile() + ".png";
        const auto uploads = requestsTo("POST", "/bucket");
        // The count here and the comparison of the sets further down belong together: equal sets
        // alone would not notice a file that was sent twice.
        QCOMPARE(uploads.size(), expected.size());
        QSet<QString> uploaded;
        QJsonArray index;
        for (const auto& u : uploads) {
            QVERIFY(u.header("content-type").startsWith("multipart/form-data; boundary=JXATA170414"));
            const QString name = QString::fromUtf8(uploadedName(u.body));
            uploaded << name;
            // The key is path, uri and file name joined as they are, for example "share/42/" +
            // "abc/" + "main.svg"; both credentials end in a slash, so none is added.
            QCOMPARE(formField(u.body, "key"), ("share/42/abc/" + name).toUtf8());
            QCOMPARE(formField(u.body, market == 4 ? "policy" : "Policy"), QByteArray("P"));
            // The remaining form fields depend on the market: the home market's "id" and "sign"
            // are sent under new names, the other market's keys unchanged.
            if (market == 4) {
                QCOMPARE(formField(u.body, "OSSAccessKeyId"), QByteArray("KEY"));
                QCOMPARE(formField(u.body, "Signature"), QByteArray("S"));
            } else {
                QCOMPARE(formField(u.body, "X-Amz-Signature"), QByteArray("G"));
                QCOMPARE(formField(u.body, "acl"), QByteArray("public-read"));
            }
            // Each part typed by its kind: the index as JSON, not as a web page.
            const QByteArray partType = name.endsWith(".json") ? "application/json"
                : name.endsWith(".svg")                        ? "image/svg+xml"
                                                               : "image/png";
            QVERIFY2(u.body.contains("filename=\"" + name.toUtf8() + "\"\r\nContent-Type: " + partType + "\r\n"),
                     qPrintable(name));
            if (name == "config.json") {
                // The search starts at the file part, so a bracket in an earlier form field cannot
                // be taken for the start of the index.
                const QByteArray text = u.body.mid(u.body.indexOf("[", u.body.indexOf("filename=")));
                QVERIFY(text.contains("\n    {"));   // indented
                // Cutting after the last bracket removes the closing boundary, which would make
                // the text invalid JSON.
                index = QJsonDocument::fromJson(text.left(text.lastIndexOf("]") + 1)).array();
            }
            if (name.endsWith(".svg"))
                QVERIFY(u.body.contains("<svg"));
        }
        QCOMPARE(uploaded, expected);
        QCOMPARE(index.size(), pages);
        // The entries must follow the page order: entry 0 names the fixed files, entry i names
        // "page" plus i and the thumbnail of that page.
        for (int i = 0; i < pages; ++i) {
            const QJsonObject e = index.at(i).toObject();
            // QJsonObject returns its keys sorted, so this compares which keys exist and says
            // nothing of the order in the text. An additional key would fail.
            QCOMPARE(e.keys(), (QStringList{"svg", "thumb", "title"}));
            QCOMPARE(e.value("title").toString(), m_doc->pageByIndex(i)->nameToFile());
            QCOMPARE(e.value("svg").toString(), i == 0 ? QStringLiteral("main.svg") : QStringLiteral("page%1.svg").arg(i));
            QCOMPARE(e.value("thumb").toString(),
                     i == 0 ? QStringLiteral("thumb.png") : m_doc->pageByIndex(i)->nameToFile() + ".png");
        }

        // The link: the form fields in their order, values encoded.
        const auto link = requestsTo("POST", "/svg/42/share");
        QCOMPARE(link.size(), 1);
        QCOMPARE(link[0].header("authorization"), QByteArray("Bearer T"));
        QCOMPARE(link[0].header("content-type"), QByteArray("application/x-www-form-urlencoded"));
        const QByteArray body = link[0].body;
        // The 5 is the length of "&exp=". The number runs to the next "&", which exists because
        // "download" follows.
        const int expAt = body.indexOf("&exp=") + 5;
        const qint64 exp = body.mid(expAt, body.indexOf('&', expAt) - expAt).toLongLong();
        // The share expires 3650 days ahead, that is 315360000 seconds after the request.
        QVERIFY(exp >= before + 3650LL * 86400 && exp <= after + 3650LL * 86400);
        // The whole body is compared, so a changed order or an additional field fails. The slashes
        // in url and obj are expected to stay unencoded, and a document without a remote path is
        // named below "Share/".
        QCOMPARE(body, "title=Plan&url=share/42/abc/&author=Ann&obj=Share/Plan.rmfx&exp=" + QByteArray::number(exp)
                           + "&download=1&cloud=" + (market == 4 ? "oss" : "aws") + "&page_num="
                           + QByteArray::number(pages));
        QCOMPARE(m_cloud->shareFileBaseName(), QStringLiteral("Plan"));
        // Path and uri of the credentials joined, the same prefix as in the upload keys.
        QCOMPARE(m_cloud->shareAddress(), QStringLiteral("share/42/abc/"));
        // The package folder went with the share; the other map stayed.
        QVERIFY(m_cloud->sharePackageFolder().isEmpty());
        // The foreign file must outlive the removal of the package, which may delete its own
        // folder but not the template folder around it.
        QVERIFY(other.exists());
        other.remove();
        QVERIFY(!m_doc->requestRunning);
    }

    // The link of a cloud document names its object without the leading
    // personal folder, and the form encodes "&", "#" and "+".
    void linkOfCloudDocument_data()
    {
        QTest::addColumn<QString>("remote");
        QTest::addColumn<QString>("saveName");
        QTest::addColumn<QByteArray>("fields");
        // "/Personal/Work/Plan.rmfx" loses its first folder and is sent as "Work/Plan.rmfx"; the
        // title is the file name without its ending.
        QTest::newRow("cloud path") << "/Personal/Work/Plan.rmfx" << "Plan" << QByteArray("title=Plan&obj=Work/Plan.rmfx");
        // The second "Personal" in the path is an ordinary folder and has to survive.
        QTest::newRow("only the leading folder") << "/Personal/A/Personal/Plan.rmfx" << "Plan"
                                                 << QByteArray("title=Plan&obj=A/Personal/Plan.rmfx");
        // Without a remote path the object is "Share/" plus the save name. The space becomes "+",
        // so a real plus must be sent as "%2B", or the two could not be told apart.
        QTest::newRow("R&D #1+2") << "" << "R&D #1+2.rmfx" << QByteArray("title=R%26D+%231%2B2&obj=Share/R%26D+%231%2B2.rmfx");
    }
    void linkOfCloudDocument()
    {
        QFETCH(QString, remote);
        QFETCH(QString, saveName);
        QFETCH(QByteArray, fields);
        m_server->reply("POST", "/svg/42/share", 200, R"({"status":"success","data":{"link":"L"}})");
        // The link is requested directly here, so the values that the credentials and the save
        // step would have left are filled in by hand.
        m_cloud->svgUploadInfo().m_svgpath = QStringLiteral("p/");
        m_cloud->svgUploadInfo().m_svguri = QStringLiteral("u/");
        m_cloud->svgUploadInfo().fileSaveName = saveName;
        m_doc->remotePath = remote;
        QSignalSpy finished(m_cloud, &JXCloudManager::requestFinished);
        QVERIFY(m_cloud->requestShareLink(m_doc));
        QTRY_VERIFY_WITH_TIMEOUT(!finished.isEmpty(), 10000);
        const auto link = requestsTo("POST", "/svg/42/share");
        QCOMPARE(link.size(), 1);
        const QUrlQuery form(QString::fromLatin1(link[0].body));
        const QUrlQuery want(QString::fromLatin1(fields));
        // Both sides are compared in encoded form: decoding first would hide a wrongly encoded
        // character. Fields outside the row, such as the expiry, are not compared.
        for (const auto& item : want.queryItems(QUrl::FullyEncoded))
            QCOMPARE(form.queryItemValue(item.first, QUrl::FullyEncoded), item.second);
        m_doc->remotePath.clear();
    }

    // An upload answered 200 instead of 204 stops the chain with result 7:
    // no further upload, no link request, the package folder gone.
    void refusedUploadStops()
    {
        scriptCredentials(4);
        m_server->reply("POST", "/bucket", 200, "");
        QSignalSpy finished(m_cloud, &JXCloudManager::requestFinished);
        // The window says the upload failed.
        ModalResponder responder;
        // The answer is queued before the share starts, because the message is modal and would
        // otherwise wait for a click.
        responder.answer(QMessageBox::Ok);
        QVERIFY(m_cloud->requestPublicShare(m_doc));
        QTRY_VERIFY_WITH_TIMEOUT(!finished.isEmpty(), 10000);
        QVERIFY(responder.waitDone(10000));
        // The responder records a dialog as its title, a bar and its text.
        QVERIFY2(responder.seen().value(0).startsWith(QStringLiteral("Network Reply|")), qPrintable(responder.seen().value(0)));
        // The result carries the kind of the step that failed, the upload, and not that of the
        // link a full share would end with.
        QCOMPARE(finished.at(0).at(0).toUInt(), uint(CAT_SVGPost));
        QCOMPARE(finished.at(0).at(1).toUInt(), uint(CloudResultFailed));
        // The package of one page has three files; a count of 1 shows that the chain ended at the
        // first refusal.
        QCOMPARE(requestsTo("POST", "/bucket").size(), 1);
        QVERIFY(requestsTo("POST", "/svg/42/share").isEmpty());
        QVERIFY(m_cloud->sharePackageFolder().isEmpty());
    }

    // The update of a listed share: credentials of that share, the page
    // count, the uploads, then requestFinished(46) and no link request.
    void updateOfListedShare_data()
    {
        QTest::addColumn<int>("market");
        QTest::addColumn<QByteArray>("authPath");
        QTest::addColumn<QByteArray>("authQuery");
        // The two markets differ in address prefix, path and query: the home market repeats the
        // share id as "share_id=7", the other sends no query.
        QTest::newRow("home market") << 4 << QByteArray("/svg/42/share/7/auth/") << QByteArray("share_id=7");
        QTest::newRow("international") << 1 << QByteArray("/com/api/user/42/share/7/aws/auth") << QByteArray();
    }
    void updateOfListedShare()
    {
        QFETCH(int, market);
        QFETCH(QByteArray, authPath);
        QFETCH(QByteArray, authQuery);
        JXVersion::s_langPackingID = market;
        setPages(2);
        // The list is filled directly instead of being requested. Its id 7 is what has to appear
        // in the paths of the credentials and the page count.
        m_cloud->parseShareList(listReply(QJsonArray{shareItem("Share/Plan", "jdoe/Personal/Share/Plan.rmfx", 7)}));
        const QString host = m_server->url("/bucket").toString();
        m_server->reply("GET", authPath, 200,
                        market == 4 ? credentialsReply({{"host", host}, {"id", "K"}, {"path", "share/42/"}, {"uri", "old/"},
                                                        {"policy", "P"}, {"sign", "S"}})
                                    : credentialsReply({{"action", host}, {"path", "share/42/"}, {"uri", "old/"}, {"Policy", "P"}}));
        // The page count goes to the "/cn/" address in both markets, even when the credentials
        // came from "/com/".
        m_server->reply("PUT", "/cn/api/user/42/share/7", 200, "{}");
        m_server->reply("POST", "/bucket", 204, "");
        QSignalSpy finished(m_cloud, &JXCloudManager::requestFinished);
        // The flag marks the chain as an update; it has to be down again once the signal has come.
        m_cloud->setShareUpdate(true);
        QVERIFY(m_cloud->requestShareUpdate(QStringLiteral("Plan.rmfx"), m_doc));
        QTRY_VERIFY_WITH_TIMEOUT(!finished.isEmpty(), 20000);
        QCOMPARE(finished.at(0).at(0).toUInt(), uint(CAT_ShareUpdate));
        QCOMPARE(finished.at(0).at(1).toUInt(), uint(CloudResultSuccess));
        // No link request is made, so there is no reply document to pass on.
        QVERIFY(finished.at(0).at(2).value<QJsonDocument>().isEmpty());
        QVERIFY(!m_cloud->isShareUpdate());
        const auto auth = requestsTo("GET", authPath);
        QCOMPARE(auth.size(), 1);
        QCOMPARE(auth[0].query, authQuery);
        QCOMPARE(auth[0].header("authorization"), QByteArray("Bearer T"));
        // Waits instead of checking at once, since the page count may reach the server after the
        // signal.
        QTRY_COMPARE(requestsTo("PUT", "/cn/api/user/42/share/7").size(), 1);
        const auto put = requestsTo("PUT", "/cn/api/user/42/share/7");
        QCOMPARE(put[0].body, QByteArray("page_num=2"));
        QCOMPARE(put[0].header("authorization"), QByteArray("Bearer T"));
        QCOMPARE(put[0].header("content-type"), QByteArray("application/x-www-form-urlencoded"));
        // Two pages give the three fixed files plus one drawing and one thumbnail.
        QCOMPARE(requestsTo("POST", "/bucket").size(), 5);
        QVERIFY(requestsTo("POST", "/svg/42/share").isEmpty());
        // Nothing of a name that is not listed.
        m_server->clearRequests();
        QVERIFY(!m_cloud->requestShareUpdate(QStringLiteral("Other.rmfx"), m_doc));
        QCOMPARE(m_server->requestCount(), 0);
    }

    // The renewal of a listed cloud file's share ends with a link request;
    // an unlisted one is refused with its log line.
    void renewal()
    {
        // The list is empty at this point, so the path cannot be matched to a share; the call must
        // fail before it sends anything.
        QVERIFY(!m_cloud->saveShareFile(QStringLiteral("/Personal/Unknown.rmfx"), m_doc));
        QVERIFY(runningLogText().contains("JXCloudManager::saveShareFile findShareIDByName == -1"));
        QCOMPARE(m_server->requestCount(), 0);

        m_cloud->parseShareList(listReply(QJsonArray{shareItem("Plan", "jdoe/Personal/Plan.rmfx", 9)}));
        // This path has no slash at the end, unlike "/svg/42/share/7/auth/" of the update, and the
        // scripted path has to match that.
        m_server->reply("GET", "/svg/42/share/9/auth", 200,
                        credentialsReply({{"host", m_server->url("/bucket").toString()}, {"id", "K"}, {"path", "share/42/"},
                                          {"uri", "r/"}, {"policy", "P"}, {"sign", "S"}}));
        m_server->reply("POST", "/bucket", 204, "");
        m_server->reply("POST", "/svg/42/share", 200, R"({"status":"success","data":{"link":"L"}})");
        QSignalSpy finished(m_cloud, &JXCloudManager::requestFinished);
        m_doc->remotePath = QStringLiteral("/Personal/Plan.rmfx");
        QVERIFY(m_cloud->saveShareFile(QStringLiteral("/Personal/Plan.rmfx"), m_doc));
        // Returning true means that the chain has begun; its result comes later through
        // requestFinished.
        QVERIFY(m_cloud->isSharing());
        QTRY_VERIFY_WITH_TIMEOUT(!finished.isEmpty(), 20000);
        QCOMPARE(finished.at(0).at(0).toUInt(), uint(CAT_ShareLink));
        const auto auth = requestsTo("GET", "/svg/42/share/9/auth");
        QCOMPARE(auth.size(), 1);
        QCOMPARE(auth[0].header("authorization"), QByteArray("Bearer T"));
        QCOMPARE(requestsTo("POST", "/bucket").size(), 3);
        // The personal folder is removed from the remote path, and no "Share/" is put in front as
        // it is for a document that was never saved to the cloud.
        QVERIFY(requestsTo("POST", "/svg/42/share").at(0).body.contains("&obj=Plan.rmfx&"));
        m_doc->remotePath.clear();
    }

    // A credentials reply without a usable package folder never uploads from
    // an earlier file list: the share stops and says so.
    void noPackageNoUpload()
    {
        // Leftovers of an earlier share with the index on its first file: a chain that went on in
        // spite of the error would try to upload "stale.svg".
        m_cloud->svgUploadInfo().uploadFiles = QStringList{"stale.svg"};
        m_cloud->svgUploadInfo().uploadIndex = 0;
        QSignalSpy stopped(m_cloud, &JXCloudManager::shareStopped);
        const QString base = JXFilePathManager::templateFolder();
        // The template folder cannot take a package folder: a plain file is in its place.
        QDir(base).removeRecursively();
        // The folder path is used elsewhere as a prefix and so ends in a slash; cleanPath removes
        // it, since a file cannot be opened under such a name.
        QFile blocker(QDir::cleanPath(base));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        // processSVGShare is called directly, so the kind that a credentials request would have
        // set is given by hand.
        m_doc->requestKind = CAT_ShareAuth;
        ModalResponder responder;
        responder.answer(QMessageBox::Ok);
        QVERIFY(!m_cloud->processSVGShare(
            QJsonDocument::fromJson(credentialsReply({{"host", "https://h.example/"}, {"path", "p/"}, {"uri", "u/"}})), m_doc));
        QVERIFY(!m_cloud->isWritingSharePackage());
        QVERIFY(responder.waitDone());
        QCOMPARE(responder.seen().value(0), QStringLiteral("Share|The shared map could not be written. Please try again."));
        // The blocking file must go before the folder can be made again; later shares write their
        // packages below it.
        QVERIFY(blocker.remove());
        QDir().mkpath(base);
        QCOMPARE(stopped.size(), 1);
        QCOMPARE(m_server->requestCount(), 0);
        // The old list has to be emptied as well, or a later step could still pick it up.
        QVERIFY(m_cloud->svgUploadInfo().uploadFiles.isEmpty());
        QVERIFY(!m_doc->requestRunning);
    }

    // The package is written a file per event-loop turn; a document closed
    // meanwhile stops the share: nothing is uploaded and its folder goes.
    void documentClosedWhileWriting()
    {
        DocumentCommands* docs = m_frame->commands<DocumentCommands>();
        // A drawing of its own is used because this test closes it; the shared document has to
        // stay open.
        docs->newDrawing();
        JXDocument* other = m_frame->mdiView()->document();
        QVERIFY(other && other != m_doc);
        other->requestKind = CAT_ShareAuth;
        QSignalSpy stopped(m_cloud, &JXCloudManager::shareStopped);
        QVERIFY(m_cloud->processSVGShare(QJsonDocument::fromJson(credentialsReply(
                                             {{"host", m_server->url("/bucket").toString()}, {"path", "p/"}, {"uri", "u/"}})),
                                         other));
        // True right after the call, because the files are written in later turns of the event
        // loop and none has run yet. This is the moment at which the document can be closed.
        QVERIFY(m_cloud->isWritingSharePackage());
        // The path is remembered now, as the manager is not expected to know it after the stop.
        const QString folder = m_cloud->sharePackageFolder();
        QVERIFY(QDir(folder).exists());
        // No answer is prepared for a dialog, so the document is marked unmodified before it is
        // closed.
        other->setModified(false, false);
        QVERIFY(docs->closeDocument(other));
        // The writing step has to run again to notice the closed document, so the event loop is
        // kept going until the stop is reported.
        QTRY_COMPARE(stopped.size(), 1);
        QCOMPARE(stopped.at(0).at(0).toInt(), int(CAT_None));   // no message: the user closed it
        QVERIFY(!m_cloud->isWritingSharePackage());
        QVERIFY(!QDir(folder).exists());
        QCOMPARE(m_server->requestCount(), 0);
        // The Share command works on the current document, so the shared one is made active again
        // for the tests that follow.
        docs->activateDocument(m_doc);
    }

    // The Share command: busy and encrypted guards, a new share ending in the
    // dialog titled with the file name, a same-name share updated on "Yes".
    void shareCommandGuards()
    {
        ShareCommands* share = m_frame->commands<ShareCommands>();
        QVERIFY(share);
        // Stands for a share that is already running. The command has to return at its first guard
        // and leave its log line.
        ShareCommands::s_bShowshareDlg = true;
        share->userShareDocument();
        QVERIFY(runningLogText().contains("userShareDocument---s_bShowshareDlg || !m_view || m_isSaveBlock"));
        QCOMPARE(m_server->requestCount(), 0);
        ShareCommands::s_bShowshareDlg = false;

        // The encryption notice only informs: one OK.
        m_doc->password = QStringLiteral("pw");
        ModalResponder responder;
        QStringList buttons;
        // The labels are read while the box is open. When there is no OK button the dialog is
        // rejected, so a wrong dialog ends in a failed comparison and not in an endless wait.
        responder.answer([&](QWidget* w) {
            if (auto* box = qobject_cast<CustomMsgBox*>(w))
                for (QAbstractButton* b : box->buttons())
                    buttons << b->text();
            if (QAbstractButton* ok = ModalResponder::findButton(w, QDialogButtonBox::Ok))
                ok->click();
            else
                static_cast<QDialog*>(w)->reject();
        });
        share->userShareDocument();
        QVERIFY(responder.waitDone());
        QCOMPARE(responder.seen().value(0),
                 QStringLiteral("Notice|This file is encrypted, it is recommended to remove encryption and then share or publish."));
        m_doc->password.clear();
        QCOMPARE(buttons, QStringList{"OK"});
        QCOMPARE(m_server->requestCount(), 0);

        // Without a share service nothing is sent, and the user is told why.
        const QString svg = JXVersion::s_svg;
        // Without this address the command cannot build a share request, so it has to stop with a
        // message. The value is put back for the rest of the test.
        JXVersion::s_svg.clear();
        ModalResponder unset;
        unset.answer(QMessageBox::Ok);
        share->userShareDocument();
        QVERIFY(unset.waitDone());
        JXVersion::s_svg = svg;
        QCOMPARE(unset.seen().value(0),
                 QStringLiteral("Share|Sharing needs the share service's address, and none is set up (endpoints.xml)."));
        // A refused share must release the flag, or the command would stay blocked.
        QVERIFY(!ShareCommands::s_bShowshareDlg);
        QCOMPARE(m_server->requestCount(), 0);
    }

    void shareCommandNewShare()
    {
        // The empty list means that there is no share of the same name, so the command asks no
        // question and goes on to a new share.
        m_server->reply("GET", "/svg/42/share", 200, QJsonDocument(listReply(QJsonArray())).toJson());
        m_server->reply("GET", "/api/oss/42/obj/info", 200, R"({"status":"success","data":null})");
        // The star answers any method on this path.
        m_server->reply("*", "/api/oss/42/obj", 200, R"({"status":"success","data":null})");
        scriptCredentials(4);
        m_server->reply("POST", "/bucket", 204, "");
        m_server->reply("POST", "/svg/42/share", 200, "{\"status\":\"success\",\"data\":{\"link\":\"https://l.example/s/2\"}}");
        // Saved to the cloud already: the share does not save again.
        m_doc->remotePath = QStringLiteral("/Personal/Share/Plan.rmfx");
        m_doc->setModified(false, false);
        QString title;
        QString link;
        int pagesShown = -1;
        ModalResponder responder;
        // The values are copied before the dialog closes. A dialog of another type leaves them
        // empty, and the comparisons below then fail.
        responder.answer([&](QWidget* w) {
            if (auto* dlg = qobject_cast<ShareDlg*>(w)) {
                title = dlg->windowTitle();
                link = dlg->shareLink();
                pagesShown = dlg->embedCode().count("<iframe");
            }
            w->close();
        });
        m_frame->commands<ShareCommands>()->userShareDocument();
        // The flag must be down once the command has returned, even though the answer to the
        // dialog is checked only afterwards.
        QVERIFY(!ShareCommands::s_bShowshareDlg);
        QVERIFY(responder.waitDone(20000));
        QCOMPARE(title, QStringLiteral("Share: Plan.rmfx"));
        QCOMPARE(link, QStringLiteral("https://l.example/s/2"));
        // The document has one page, and the embed code must hold one frame for it.
        QCOMPARE(pagesShown, 1);
        QCOMPARE(requestsTo("GET", "/svg/42/share").size(), 1);
        QCOMPARE(requestsTo("POST", "/svg/42/share").size(), 1);
        // The name kept for the running share is dropped at the end, so it cannot be taken for
        // that of the next one.
        QVERIFY(m_frame->commands<ShareCommands>()->shareFileName().isEmpty());
        m_doc->remotePath.clear();
    }

    // A share list that cannot be had stops the share before anything is
    // saved or uploaded, and says what failed.
    void shareCommandListFails_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("reason");
        // A status of 0 here: the list comes after the time-out.
        QTest::newRow("time-out") << 0 << QByteArray(R"({"status":"success","data":[]})")
                                  << "The share service did not answer in time.";
        QTest::newRow("broken JSON") << 200 << QByteArray("{\"status\":\"success\",\"data\":[") << "The answer of the share service could not be read.";
        QTest::newRow("HTTP 500") << 500 << QByteArray("<html>down</html>")
                                  << "The share service answered with HTTP status 500 (Internal Server Error).";
        // HTTP status 200 with an error in the body: the service's own "msg" has to reach the
        // user.
        QTest::newRow("refused") << 200 << QByteArray(R"({"status":"error","msg":"account locked"})")
                                 << "The share service refused the request: account locked";
        // Spaces between brackets are valid JSON, so the size alone can refuse it: 17 << 20 is
        // 17825792 bytes, while the cap named in the message is 16 << 20, or 16777216.
        QTest::newRow("over its cap") << 200 << "[" + QByteArray(17 << 20, ' ') + "]"
                                      << "The service's answer was larger than the "
                                             + QLocale().formattedDataSize(16 << 20, 0)
                                             + " such an answer may be, so it was not read.";
    }
    void shareCommandListFails()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, reason);
        // The time-out is static and not reset by cleanup(), so the old value is kept and restored
        // here.
        const int timeout = JXCloudManager::s_requestTimeoutMs;
        if (status == 0) {
            JXCloudManager::s_requestTimeoutMs = 1000;
            // The list is held back for 600000 ms, far beyond the shortened limit of 1000 ms, so
            // the time-out decides this row.
            m_server->reply("GET", "/svg/42/share", 200, body, {}, 600000);
        } else {
            m_server->reply("GET", "/svg/42/share", status, body);
        }
        // A modified document without a remote path would need a save before its share; the checks
        // below prove that this save did not start.
        m_doc->setModified(true, false);
        ModalResponder responder;
        responder.answer(QMessageBox::Ok);
        m_frame->commands<ShareCommands>()->userShareDocument();
        QVERIFY(responder.waitDone(20000));
        JXCloudManager::s_requestTimeoutMs = timeout;
        // The whole list of dialogs is compared, so a second message would fail as well.
        QCOMPARE(responder.seen(), QStringList{"Share|The list of your shared maps could not be loaded, so nothing was "
                                               "shared.<br/>" + reason + "<br/>Please try again later."});
        // Nothing after the list: no save, no package, no link.
        QCOMPARE(m_server->requestCount(), 1);
        QCOMPARE(m_server->requests().at(0).path, QByteArray("/svg/42/share"));
        QVERIFY(m_doc->remotePath.isEmpty());
        // Still modified and without a remote path, so the user's unsaved state is as it was
        // before the command.
        QVERIFY(m_doc->isModified());
        QVERIFY(!m_doc->savedForShare);
        QVERIFY(!ShareCommands::s_bShowshareDlg);
        QVERIFY(m_frame->commands<ShareCommands>()->shareFileName().isEmpty());
    }

    // A map whose cloud save fails is not shared: no package, no link.
    void shareCommandSaveFails()
    {
        // The other market saves in two steps, a signature request and then a PUT to the storage,
        // so the storage can refuse a save that was properly signed.
        JXVersion::s_langPackingID = 1;
        m_server->reply("GET", "/svg/42/share", 200, QJsonDocument(listReply(QJsonArray())).toJson());
        // Signed, then refused by the storage.
        m_server->reply("PUT", "/api/aws/42", 200, credentialsReply({{"query", "X-Amz-Signature=abc"}}));
        m_server->reply("PUT", "/s3/jdoe/Personal/Share/Plan.rmfx", 500, "<html>down</html>");
        // Points the storage address at the fake server. The target path is this prefix followed
        // by the user's folder, "Personal/Share/" and the file name.
        SensitiveData::s_s3BucketUrl = m_server->url("/s3/").toString();
        // The rest of the share is scripted to succeed, so a chain that wrongly went on would get
        // through and be caught by the checks on its requests.
        scriptCredentials(1);
        m_server->reply("POST", "/bucket", 204, "");
        m_server->reply("POST", "/svg/42/share", 200, "{\"status\":\"success\",\"data\":{\"link\":\"https://l.example/s/4\"}}");
        m_doc->setModified(true, false);
        ModalResponder responder;
        // The failed save says so, once; the share says nothing more.
        responder.answer([](QWidget* box) { box->close(); });
        m_frame->commands<ShareCommands>()->userShareDocument();
        QVERIFY(responder.waitDone());
        QCOMPARE(responder.seen().size(), 1);
        QVERIFY2(responder.seen().at(0).startsWith(
                     QStringLiteral("Save to Cloud|Failed to save the file to the cloud.<br/>The storage service "
                                    "answered with HTTP status 500")),
                 qPrintable(responder.seen().at(0)));
        // cleanup() does not reset this address, so the test clears it.
        SensitiveData::s_s3BucketUrl.clear();
        QVERIFY(!ShareCommands::s_bShowshareDlg);
        // No share request was started (its request would still be on its way).
        QVERIFY(m_doc->requestKind != int(CAT_ShareAuth));
        // One attempt to store the file: the refusal is not followed by a retry.
        QCOMPARE(requestsTo("PUT", "/s3/jdoe/Personal/Share/Plan.rmfx").size(), 1);
        QVERIFY(requestsTo("GET", "/svg/42/aws/public").isEmpty());
        QVERIFY(requestsTo("POST", "/bucket").isEmpty());
        QVERIFY(requestsTo("POST", "/svg/42/share").isEmpty());
        // The title of the share dialog starts with "Share: ", so this shows that the dialog did
        // not open.
        for (const QString& seen : responder.seen())
            QVERIFY2(!seen.startsWith(QStringLiteral("Share: ")), qPrintable(seen));
        QVERIFY(m_doc->isModified());
        QVERIFY(!m_doc->savedForShare);
    }

    // The listed share has the same name as the document. "Yes" leads to the update chain, which
    // uploads to the old address, and the dialog then shows the link that is already in the list.
    void shareCommandSameName()
    {
        m_server->reply("GET", "/svg/42/share", 200,
                        QJsonDocument(listReply(QJsonArray{shareItem("Share/Plan", "jdoe/Personal/Share/Plan.rmfx", 7)},
                                                "https://m.example/"))
                            .toJson());
        m_server->reply("GET", "/svg/42/share/7/auth/", 200,
                        credentialsReply({{"host", m_server->url("/bucket").toString()}, {"id", "K"}, {"path", "share/42/"},
                                          {"uri", "old/"}, {"policy", "P"}, {"sign", "S"}}));
        m_server->reply("PUT", "/cn/api/user/42/share/7", 200, "{}");
        m_server->reply("POST", "/bucket", 204, "");
        m_doc->remotePath = QStringLiteral("/Personal/Share/Plan.rmfx");
        m_doc->setModified(false, false);
        QString title;
        QString link;
        ModalResponder responder;
        // The answers are used in the order in which they are queued: first the question about
        // overwriting, then the share dialog.
        responder.answer("Yes");
        responder.answer([&](QWidget* w) {
            if (auto* dlg = qobject_cast<ShareDlg*>(w)) {
                title = dlg->windowTitle();
                link = dlg->shareLink();
            }
            w->close();
        });
        m_frame->commands<ShareCommands>()->userShareDocument();
        QVERIFY2(responder.waitDone(20000), qPrintable(responder.seen().join(" / ") + " | " + responder.errors().join(" / ")));
        QCOMPARE(responder.seen().value(0),
                 QStringLiteral("Share|You have shared a file with the same name before. Do you want to overwrite it?"));
        QCOMPARE(title, QStringLiteral("Share: Plan.rmfx"));
        // Built from the listed domain and uuid. An update makes no link request, so there is no
        // newer link to show.
        QCOMPARE(link, QStringLiteral("https://s.example/u7"));
        QVERIFY(requestsTo("POST", "/svg/42/share").isEmpty());
        m_doc->remotePath.clear();
    }

    // Overwriting a share whose credentials answer says success but carries no
    // usable upload address stops with the reason; nothing is uploaded.
    void shareCommandSameNameWithoutCredentials_data()
    {
        QTest::addColumn<int>("market");
        QTest::addColumn<QByteArray>("authPath");
        QTest::addColumn<QJsonObject>("data");
        QTest::addColumn<QString>("reason");
        const QString none = "The share service's answer carried no upload credentials.";
        QTest::newRow("home, no data") << 4 << QByteArray("/svg/42/share/7/auth/") << QJsonObject() << none;
        QTest::newRow("international, no data")
            << 1 << QByteArray("/com/api/user/42/share/7/aws/auth") << QJsonObject() << none;
        // Here the credentials are complete and the address alone is at fault. The quotes are
        // expected as "&quot;" because the message is rich text and the address comes from the
        // service.
        QTest::newRow("international, plain http elsewhere")
            << 1 << QByteArray("/com/api/user/42/share/7/aws/auth")
            << QJsonObject{{"action", "http://upload.example/"}, {"path", "share/42/"}, {"uri", "old/"}}
            << "The upload address &quot;http://upload.example/&quot; of the share service was refused: only https "
               "addresses are accepted, and http only to this computer (127.0.0.1 or localhost).";
    }
    void shareCommandSameNameWithoutCredentials()
    {
        QFETCH(int, market);
        QFETCH(QByteArray, authPath);
        QFETCH(QJsonObject, data);
        QFETCH(QString, reason);
        JXVersion::s_langPackingID = market;
        m_server->reply("GET", "/svg/42/share", 200,
                        QJsonDocument(listReply(QJsonArray{shareItem("Share/Plan", "jdoe/Personal/Share/Plan.rmfx", 7)},
                                                "https://m.example/"))
                            .toJson());
        // For the rows without data this is a reply with status "success" and an empty "data"
        // object, so the status alone must not count as credentials.
        m_server->reply("GET", authPath, 200, credentialsReply(data));
        m_server->reply("PUT", "/cn/api/user/42/share/7", 200, "{}");
        m_doc->remotePath = QStringLiteral("/Personal/Share/Plan.rmfx");
        m_doc->setModified(false, false);
        ModalResponder responder;
        // Two dialogs in this order: the question about overwriting, then the message with the
        // reason.
        responder.answer("Yes");
        responder.answer(QMessageBox::Ok);
        m_frame->commands<ShareCommands>()->userShareDocument();
        QVERIFY(responder.waitDone(20000));
        QCOMPARE(responder.seen(),
                 (QStringList{"Share|You have shared a file with the same name before. Do you want to overwrite it?",
                              "Share|The map could not be shared.<br/>" + reason}));
        QCOMPARE(requestsTo("GET", authPath).size(), 1);
        QVERIFY(requestsTo("POST", "/bucket").isEmpty());
        QVERIFY(requestsTo("POST", "/svg/42/share").isEmpty());
        // The refusal must come before the package is begun, so no writing may be left running.
        QVERIFY(!m_cloud->isWritingSharePackage());
        QVERIFY(!ShareCommands::s_bShowshareDlg);
        m_doc->remotePath.clear();
    }

    // The dialog the Share command opens hands the map to the online editor:
    // its Edit Online page imports it and shows the link with the chosen permission.
    void shareCommandEditOnline()
    {
        m_server->reply("GET", "/svg/42/share", 200, QJsonDocument(listReply(QJsonArray())).toJson());
        m_server->reply("*", "/api/oss/42/obj", 200, R"({"status":"success","data":null})");
        scriptCredentials(4);
        m_server->reply("POST", "/bucket", 204, "");
        m_server->reply("POST", "/svg/42/share", 200, "{\"status\":\"success\",\"data\":{\"link\":\"https://l.example/s/2\"}}");
        // The key "f9" links the steps: it is in the path of the permission request below and at
        // the end of the link shown to the user.
        m_server->reply("POST", "/coop/import", 200, R"({"code":200,"data":[{"fileKey":"f9"}]})");
        m_server->reply("PATCH", "/coop/f9/coop/share", 200, R"({"code":200,"data":{"role":"FileEditor","pwd":""}})");
        // The editor's service address is read from an endpoints file, so the test writes one that
        // points at the fake server and names it in the environment before the dialog opens.
        QVERIFY(m_config.writeFile(QStringLiteral("endpoints.xml"),
                                   "<endpoints><endpoint key=\"coop_api\" url=\""
                                       + m_server->url(QStringLiteral("/coop/")).toString().toUtf8() + "\"/></endpoints>"));
        qputenv("RAMIFLOW_ENDPOINTS", m_config.filePath(QStringLiteral("endpoints.xml")).toUtf8());
        SensitiveData::s_coopEditorUrl = QStringLiteral("https://editor.example");
        m_doc->remotePath = QStringLiteral("/Personal/Share/Plan.rmfx");
        m_doc->setModified(false, false);
        QString link;
        ModalResponder responder;
        responder.answer([&](QWidget* w) {
            if (auto* dlg = qobject_cast<ShareDlg*>(w)) {
                ShareTabTitle* bar = dlg->tabBar();
                // Label 3 is the tab of the Edit Online page. The click goes to the bar at the
                // middle of that label, as a user would switch pages.
                QTest::mouseClick(bar, Qt::LeftButton, {}, bar->labels().at(3)->geometry().center());
                CoopSharePage* page = dlg->coopPage();
                // When the click did not switch the page the button is left alone; the link then
                // stays empty and the comparison below fails.
                if (dlg->pages()->currentWidget() == page) {
                    // The second entry of the permission box is the one sent as "role":2 in the
                    // request checked at the end.
                    page->permissionBox()->setCurrentIndex(1);
                    QTest::mouseClick(page->createButton(), Qt::LeftButton);
                    // Runs the event loop inside the open dialog so that the import and the
                    // permission request can finish. The outcome is not checked here; an
                    // unfinished page shows in the link.
                    QTest::qWaitFor([page] { return page->state() == CoopSharePage::State::Done; }, 10000);
                    link = page->link();
                }
            }
            w->close();
        });
        m_frame->commands<ShareCommands>()->userShareDocument();
        QVERIFY(responder.waitDone(20000));
        // The environment variable, the editor address and the request manager are outside what
        // cleanup() resets, so they are undone here, before the first comparison that could end
        // the test.
        qunsetenv("RAMIFLOW_ENDPOINTS");
        SensitiveData::s_coopEditorUrl.clear();
        CoopRequestManager::reset();
        m_doc->remotePath.clear();
        // The editor address, "/app/editor/" and the file key of the import reply.
        QCOMPARE(link, QStringLiteral("https://editor.example/app/editor/f9"));
        QCOMPARE(requestsTo("POST", "/coop/import").size(), 1);
        const QVector<FakeHttpServer::Request> share = requestsTo("PATCH", "/coop/f9/coop/share");
        QCOMPARE(share.size(), 1);
        QCOMPARE(share.at(0).body, QByteArray(R"({"role":2,"encrypt":0})"));
        QCOMPARE(share.at(0).header("authorization"), QByteArray("Bearer T"));
    }
};

// Runs the private slots in the order of their declaration, with init() and cleanup() around each
// data row. The class is declared in a source file, so its moc output has to be included after it.
QTEST_MAIN(TestCloudShare)
#include "test_cloud_share.moc"
