// The share dialog's Edit Online page against a fake collaboration service:
// the map's import, then the share-link request with the chosen permission
// and password, the link and password shown and copied, and the plain
// message when the service stays silent or gives no link.
#include <QtTest>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMainWindow>
#include <QStackedWidget>
#include <QToolButton>

#include "AppFrame.h"
#include "AppWindow.h"
#include "CoopRequestManager.h"
#include "CoopSharePage.h"
#include "CustomCheckBox.h"
#include "CustomComboBox.h"
#include "DocumentCommands.h"
#include "FakeHttpServer.h"
#include "JXCloudManager.h"
#include "JXConfig.h"
#include "JXDocument.h"
#include "JXDocumentIO.h"
#include "JXPage.h"
#include "JXVersion.h"
#include "MdiView.h"
#include "SensitiveData.h"
#include "ShareDlg.h"
#include "TestConfigDir.h"
#include "TestSignIn.h"

namespace {

// The document bytes of the import's "files" part.
QByteArray importedFile(const QByteArray& body)
{
    // The blank line at the end of this marker closes the part's headers, so the file's bytes
    // begin right after it. The first match is taken, which is the file part because the "name"
    // part before it has no content type.
    const QByteArray head = "Content-Type: application/octet-stream\r\n\r\n";
    const int start = body.indexOf(head);
    const QByteArray tail = "\r\n--JXATA170414--";
    if (start < 0 || !body.endsWith(tail))
        return QByteArray();
    // What lies between the marker and the closing boundary is the file; the line break before
    // that boundary belongs to the boundary. With a body of 1000 bytes and the 42-byte marker at
    // offset 200, the copy starts at 242 and has 1000 - 17 - 200 - 42 = 741 bytes.
    return body.mid(start + head.size(), body.size() - tail.size() - start - head.size());
}

} // namespace

// One window and one open map serve all tests here, while the server, the sign-in and the
// addresses are made new by init() and dropped by cleanup() around each data row. A test that
// changes the shared map has to put it back itself, as nothingSent does with the password.
class TestCloudCoopShare : public QObject
{
    Q_OBJECT
    TestConfigDir m_config;
    std::unique_ptr<QMainWindow> m_window;
    AppFrame* m_frame = nullptr;
    JXCloudManager* m_cloud = nullptr;
    JXDocument* m_doc = nullptr;
    FakeHttpServer* m_server = nullptr;

    // With withService true this needs a listening m_server, since the address written is that
    // server's own URL. With false the file is still well formed but lacks coop_api, which is how
    // nothingSent gets its "no service" row.
    void writeEndpoints(bool withService)
    {
        QByteArray xml = "<endpoints>";
        if (withService)
            xml += "<endpoint key=\"coop_api\" url=\"" + m_server->url(QStringLiteral("/coop/")).toString().toUtf8() + "\"/>";
        xml += "</endpoints>";
        QVERIFY(m_config.writeFile(QStringLiteral("endpoints.xml"), xml));
        qputenv("RAMIFLOW_ENDPOINTS", m_config.filePath(QStringLiteral("endpoints.xml")).toUtf8());
    }

    // The dialog on its Edit Online page, as a user reaches it.
    CoopSharePage* openPage(ShareDlg& dlg)
    {
        // The dialog has to be on screen before the click, because the click position comes from
        // the laid-out tab labels. A null return means that the dialog did not show or the page
        // did not open, and lets the caller's QVERIFY stop the test itself.
        dlg.show();
        if (!QTest::qWaitForWindowExposed(&dlg))
            return nullptr;
        ShareTabTitle* bar = dlg.tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->labels().at(3)->geometry().center());
        if (dlg.pages()->currentWidget() != dlg.coopPage())
            return nullptr;
        return dlg.coopPage();
    }

private slots:
    void initTestCase()
    {
        JXDocument::s_config = &JXConfig::instance();
        m_window = makeMainWindow();
        m_frame = AppFrame::of(m_window.get());
        m_cloud = JXCloudManager::of(m_frame);
        QVERIFY(m_cloud);
        m_frame->commands<DocumentCommands>()->newDrawing();
        m_doc = m_frame->mdiView()->document();
        QVERIFY(m_doc);
        // The name has no extension and holds a letter outside ASCII, so the import test can tell
        // that ".rmfx" is added and that the name goes out as UTF-8. The page name below is what
        // that test looks for after reading the upload back.
        m_doc->setFileName(QStringLiteral("Plän"));
        m_doc->pageByIndex(0)->setName(QStringLiteral("Road map"));
    }
    void cleanupTestCase()
    {
        for (JXDocument* d : JXView::s_documents)
            d->setModified(false, false);
        m_frame->commands<DocumentCommands>()->closeAllDocuments();
        m_window.reset();
    }
    void init()
    {
        m_server = new FakeHttpServer;
        QVERIFY(m_server->isListening());
        JXVersion::s_cloud = m_server->url("/").toString();
        writeEndpoints(true);
        SensitiveData::s_coopEditorUrl = QStringLiteral("https://editor.example");
        CoopRequestManager::reset();
        // Every sign-in asks for the personal root list first.
        QSignalSpy listed(m_cloud, &JXCloudManager::userCloudFileListFinish);
        // The spy above exists before the sign-in, so the list signal cannot slip past it. The
        // answer's path ends in 42, the id of the test user, and an empty list is enough to
        // finish.
        m_server->reply("GET", "/api/oss/42", 200, R"({"status":"success","data":{"files":[]}})");
        signInForTest(testUser("42", QStringLiteral("tok-7"), "jdoe"), m_cloud);
        QVERIFY(listed.wait(5000));
        // The list request and its answer are dropped, so a test starts counting at zero: the
        // import is request 0 and the share request is request 1.
        m_server->clearRequests();
        m_server->clearReplies();
    }
    void cleanup()
    {
        m_cloud->signOut();
        CoopRequestManager::reset();
        qunsetenv("RAMIFLOW_ENDPOINTS");
        SensitiveData::s_coopEditorUrl.clear();
        JXVersion::s_cloud.clear();
        delete m_server;
        m_server = nullptr;
    }

    // The import carries the map itself; the share request the chosen
    // permission and password; the answer's link and password are shown and copied.
    void linkWithPermissionAndPassword_data()
    {
        // The combo index and the check box shape the request: index 0 or 1 becomes role 1 or 2,
        // and the box becomes encrypt 0 or 1. The password itself comes from the service's answer,
        // so the page can show no other than the one in the reply column.
        QTest::addColumn<int>("permission");
        QTest::addColumn<bool>("password");
        QTest::addColumn<QByteArray>("shareBody");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("shownPassword");
        QTest::addColumn<QString>("status");
        QTest::newRow("view, no password")
            << 0 << false << QByteArray(R"({"role":1,"encrypt":0})")
            << QByteArray(R"({"code":200,"data":{"role":"FileViewer","pwd":""}})") << QString()
            << "Anyone with the link can view the map online.";
        QTest::newRow("edit with password")
            << 1 << true << QByteArray(R"({"role":2,"encrypt":1})")
            << QByteArray(R"({"code":200,"data":{"role":"FileEditor","pwd":"x7Q2"}})") << "x7Q2"
            << "Anyone with the link can edit the map online.";
    }
    void linkWithPermissionAndPassword()
    {
        QFETCH(int, permission);
        QFETCH(bool, password);
        QFETCH(QByteArray, shareBody);
        QFETCH(QByteArray, reply);
        QFETCH(QString, shownPassword);
        QFETCH(QString, status);
        // The import answers with two keys, but a share answer is set up for k1 alone. Together
        // with the count of two requests below, this shows that the page uses the first key and
        // shares once.
        m_server->reply("POST", "/coop/import", 200, R"({"code":200,"data":[{"fileKey":"k1"},{"fileKey":"k2"}]})");
        m_server->reply("PATCH", "/coop/k1/coop/share", 200, reply);
        ShareDlg dlg(m_window.get());
        CoopSharePage* page = openPage(dlg);
        QVERIFY(page);
        QVERIFY(!page->copyButton()->isEnabled());
        page->permissionBox()->setCurrentIndex(permission);
        page->passwordBox()->setChecked(password);
        QTest::mouseClick(page->createButton(), Qt::LeftButton);
        // Checked right after the click with no waiting in between, so the page has to enter
        // Uploading within the click itself. The disabled button keeps a second click from
        // starting another import meanwhile.
        QCOMPARE(page->state(), CoopSharePage::State::Uploading);
        QVERIFY(!page->createButton()->isEnabled());
        QTRY_COMPARE(page->state(), CoopSharePage::State::Done);
        QCOMPARE(m_server->requestCount(), 2);

        const FakeHttpServer::Request import = m_server->requests().at(0);
        QCOMPARE(import.method, QByteArray("POST"));
        QCOMPARE(import.path, QByteArray("/coop/import"));
        QCOMPARE(import.header("authorization"), QByteArray("Bearer tok-7"));
        const QByteArray name = QStringLiteral("Plän.rmfx").toUtf8();
        QVERIFY(import.body.startsWith("--JXATA170414\r\nContent-Disposition: form-data; name=\"name\"\r\n\r\n" + name
                                       + "\r\n"));
        QVERIFY(import.body.contains("; filename=\"" + name + "\"\r\n"));
        // The file part is the map: it opens with its page.
        std::unique_ptr<JXDocument> back(new JXDocument(true));
        QCOMPARE(JXDocumentIO::loadBytes(back.get(), importedFile(import.body), QString(), nullptr), 0);
        QVERIFY(back->pageByIndex(0));
        QCOMPARE(back->pageByIndex(0)->name(), QStringLiteral("Road map"));

        const FakeHttpServer::Request share = m_server->requests().at(1);
        QCOMPARE(share.method, QByteArray("PATCH"));
        QCOMPARE(share.body, shareBody);
        QCOMPARE(share.header("authorization"), QByteArray("Bearer tok-7"));

        QCOMPARE(page->linkEdit()->text(), QStringLiteral("https://editor.example/app/editor/k1"));
        QCOMPARE(page->password(), shownPassword);
        QCOMPARE(page->passwordLabel()->isHidden(), shownPassword.isEmpty());
        if (!shownPassword.isEmpty())
            QVERIFY(page->passwordLabel()->text().contains(shownPassword));
        QCOMPARE(page->statusText(), status);
        QVERIFY(page->createButton()->isEnabled());
        QVERIFY(page->copyButton()->isEnabled());
        QTest::mouseClick(page->copyButton(), Qt::LeftButton);
        const QString copied = QGuiApplication::clipboard()->text();
        QVERIFY(copied.startsWith(QStringLiteral("https://editor.example/app/editor/k1")));
        QCOMPARE(copied.contains(QStringLiteral("Password: x7Q2")), !shownPassword.isEmpty());
        QVERIFY(page->copiedShown());
        // Another tab hides the feedback.
        QTest::mouseClick(dlg.tabBar(), Qt::LeftButton, {}, dlg.tabBar()->labels().at(0)->geometry().center());
        QVERIFY(!page->copiedShown());
    }

    // A silent service, or an answer without a link, ends the wait with a
    // plain message; a late answer after it starts nothing.
    void serviceGivesNoLink_data()
    {
        // The delays are in milliseconds and work against the 1500 ms wait set in the test: 4000
        // is later than the page waits, 0 is an answer in time. The requests column tells how far
        // the exchange came, 1 for the import alone and 2 when the share request followed.
        QTest::addColumn<QByteArray>("importReply");
        QTest::addColumn<int>("importDelay");
        QTest::addColumn<QByteArray>("shareReply");
        QTest::addColumn<int>("shareDelay");
        QTest::addColumn<int>("requests");
        QTest::addColumn<QString>("message");
        const QByteArray key = R"({"code":200,"data":[{"fileKey":"k1"}]})";
        const QByteArray link = R"({"code":200,"data":{"role":"FileViewer","pwd":""}})";
        const QString silent =
            "The collaboration service did not answer. Please check your internet connection and try again.";
        const QString noLink = "The link could not be created. Please check your internet connection and try again.";
        QTest::newRow("import unanswered") << key << 4000 << link << 0 << 1 << silent;
        QTest::newRow("import without a key") << QByteArray(R"({"code":500})") << 0 << link << 0 << 1 << silent;
        QTest::newRow("share unanswered") << key << 0 << link << 4000 << 2 << silent;
        // The HTTP status is 200 here; the refusal is the 403 inside the JSON. Because the service
        // did answer, the message differs from the one for silence.
        QTest::newRow("share refused") << key << 0 << QByteArray(R"({"code":403,"msg":"no"})") << 0 << 2 << noLink;
    }
    void serviceGivesNoLink()
    {
        QFETCH(QByteArray, importReply);
        QFETCH(int, importDelay);
        QFETCH(QByteArray, shareReply);
        QFETCH(int, shareDelay);
        QFETCH(int, requests);
        QFETCH(QString, message);
        m_server->reply("POST", "/coop/import", 200, importReply, {}, importDelay);
        m_server->reply("PATCH", "/coop/k1/coop/share", 200, shareReply, {}, shareDelay);
        ShareDlg dlg(m_window.get());
        CoopSharePage* page = openPage(dlg);
        QVERIFY(page);
        page->setReplyWaitMs(1500);
        QTest::mouseClick(page->createButton(), Qt::LeftButton);
        // Idle is also the state before the click, so the comparison has meaning because the click
        // puts the page into Uploading at once. The message checked next confirms that the page
        // went through the wait.
        QTRY_COMPARE_WITH_TIMEOUT(page->state(), CoopSharePage::State::Idle, 10000);
        QCOMPARE(page->statusText(), message);
        QCOMPARE(m_server->requestCount(), requests);
        QVERIFY(page->link().isEmpty());
        QVERIFY(page->linkEdit()->text().isEmpty());
        QVERIFY(!page->copyButton()->isEnabled());
        QVERIFY(page->createButton()->isEnabled());
        // Just the row with the late import comes here. The page gave up after about 1500 ms, and
        // the key arrives some 2500 ms later.
        if (importDelay > 0) {
            // The late key is kept by the client, but the page asks for no link.
            CoopRequestManager* client = CoopRequestManager::instance(nullptr, QStringLiteral("tok-7"));
            QVERIFY(client);
            // Waiting for the key first makes sure that the late answer has arrived; without it
            // the check for no second request could pass too early.
            QTRY_COMPARE_WITH_TIMEOUT(client->fileKey(), QStringLiteral("k1"), 10000);
            QVERIFY(!m_server->waitForRequests(2, 300));
            QCOMPARE(page->state(), CoopSharePage::State::Idle);
        }
    }

    // Without the service's addresses, signed out, or with an encrypted map,
    // nothing is sent and the page says why.
    void nothingSent_data()
    {
        // Each row takes away one condition and keeps the others, so the message shows which check
        // stopped the page. The two missing addresses share one message, as it names both.
        QTest::addColumn<bool>("service");
        QTest::addColumn<QString>("editor");
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("message");
        const QString unset = "Editing online needs the collaboration service's addresses (\"coop_api\" and "
                              "\"coopEditor\" in endpoints.xml), and they are not set up.";
        QTest::newRow("no service") << false << "https://editor.example" << true << "" << unset;
        QTest::newRow("no editor") << true << "" << true << "" << unset;
        QTest::newRow("signed out") << true << "https://editor.example" << false << "" << "Please sign in to edit online.";
        QTest::newRow("encrypted") << true << "https://editor.example" << true << "pw"
                                   << "This file is encrypted, it is recommended to remove encryption and then share or publish.";
    }
    void nothingSent()
    {
        QFETCH(bool, service);
        QFETCH(QString, editor);
        QFETCH(bool, signedIn);
        QFETCH(QString, password);
        QFETCH(QString, message);
        writeEndpoints(service);
        SensitiveData::s_coopEditorUrl = editor;
        if (!signedIn)
            m_cloud->signOut();
        m_doc->password = password;
        m_server->reply("*", "/coop/import", 200, R"({"code":200,"data":[{"fileKey":"k1"}]})");
        ShareDlg dlg(m_window.get());
        CoopSharePage* page = openPage(dlg);
        QVERIFY(page);
        QTest::mouseClick(page->createButton(), Qt::LeftButton);
        // The map is shared by all rows, so its password is taken off right after the click,
        // before a failing comparison can leave the function early.
        m_doc->password.clear();
        QCOMPARE(page->state(), CoopSharePage::State::Idle);
        QCOMPARE(page->statusText(), message);
        // The short wait gives a request already under way time to arrive; a plain count right
        // after the click could miss it.
        QVERIFY(!m_server->waitForRequests(1, 300));
        QVERIFY(page->createButton()->isEnabled());
    }
};

QTEST_MAIN(TestCloudCoopShare)
#include "test_cloud_coopshare.moc"
