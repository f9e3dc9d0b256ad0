/*
 * Checks the web photo page and the downloader behind it, against a picture server on the local
 * machine that speaks HTTPS. The download tests point the storage address at that server, start a
 * download and read the outcome from two signals, one with the saved file and one with a status
 * number. The address and text tests call static functions and need no network. The page tests
 * sign in and out and look at which of the stack's two states is shown. The storage address is
 * static, so it is cleared after each test.
 */
#include <QtTest>

#include <QBuffer>
#include <QImage>
#include <QMainWindow>
#include <QScopeGuard>
#include <QNetworkAccessManager>
#include <QStackedWidget>
#include <QToolButton>

#include "AppFrame.h"
#include "AppWindow.h"
#include "JXVersion.h"
#include "PhotoDownloader.h"
#include "SensitiveData.h"
#include "TestSignIn.h"
#include "TestSupport.h"
#include "WebCommands.h"
#include "WebPhotoPage.h"
#include "TestPictures.h"

namespace {
// A picture storage on the loopback interface and a downloader fetching from it.
struct StorageFixture
{
    // Has to be HTTPS, as the downloader refuses plain http. The order of the members matters: the
    // spies need a finished downloader, and the downloader is destroyed before the network manager
    // it was given.
    FakeHttpServer server{FakeHttpServer::Https};
    QNetworkAccessManager network;
    PhotoDownloader downloader;
    QSignalSpy done{&downloader, &PhotoDownloader::finished};
    QSignalSpy status{&downloader, &PhotoDownloader::downloadError};
    StorageFixture()
    {
        // Only addresses under the storage's host are accepted, so the server's own address has to
        // be the storage before a download starts.
        SensitiveData::s_photoStorageUrl = server.url("/").toString();
        downloader.setNetworkManager(&network);
    }
};
} // namespace

class TestCloudPhotoPage : public QObject
{
    Q_OBJECT
private slots:
    // Once for all tests, before the first connection to the server.
    void initTestCase() { FakeHttpServer::trustCertificate(); }
    void cleanup()
    {
        SensitiveData::clear();
    }

    void networkErrorTexts_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("text");
        const QString base = "Connection error.\n\nPlease check your network connection or firewall settings.";
        // 200 and 10000 are the two results without a text; 0 and 20000 mean that no answer came
        // and share the connection text. Another status, such as 404, is named in the text.
        QTest::newRow("ok") << 200 << "";
        QTest::newRow("after a download") << 10000 << "";
        QTest::newRow("no status") << 0 << base;
        QTest::newRow("not found") << 404 << "The service answered with an error.\n\nStatus code 404";
        QTest::newRow("no reply") << 20000 << base;
    }
    void networkErrorTexts()
    {
        QFETCH(int, code);
        QFETCH(QString, text);
        QCOMPARE(WebPhotoPage::networkErrorText(code), text);
    }

    void acceptedAddresses_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("storage") << "https://img.quorvex.example/p/1.png" << true;
        // A host below the storage's is accepted as well.
        QTest::newRow("below the storage") << "https://cdn.img.quorvex.example/1.png" << true;
        QTest::newRow("plain http") << "http://img.quorvex.example/1.png" << false;
        // The storage's name in the path does not count, only the host does.
        QTest::newRow("other host") << "https://evil.example/img.quorvex.example/1.png" << false;
        // The host ends with the storage's name but has no dot before it, so a bare comparison of
        // endings would let it through.
        QTest::newRow("look-alike") << "https://ximg.quorvex.example/1.png" << false;
        // The host is right, but an address with a user part is refused.
        QTest::newRow("user info") << "https://a@img.quorvex.example/1.png" << false;
        QTest::newRow("file") << "file:///home/u/templates/x.png" << false;
    }
    void acceptedAddresses()
    {
        QFETCH(QString, address);
        QFETCH(bool, accepted);
        SensitiveData::s_photoStorageUrl = "https://img.quorvex.example/";
        QCOMPARE(PhotoDownloader::isAcceptedUrl(QUrl(address)), accepted);
        SensitiveData::s_photoStorageUrl.clear();
        // Without a storage address nothing is accepted, not even the rows that passed above.
        QVERIFY(!PhotoDownloader::isAcceptedUrl(QUrl(address)));
    }

    void downloadsOnePictureUnderItsOwnName()
    {
        StorageFixture f;
        // The names bind to the members by position, so they must follow the order in
        // StorageFixture.
        auto& [server, network, downloader, done, status] = f;
        // Both pictures can be served, so a count of one request shows that the second address was
        // dropped by the client.
        server.reply("GET", "/p/a.png", 200, pngBytes(QSize(8, 6), Qt::red, QImage::Format_ARGB32), {{"ETag", "\"e1\""}});
        server.reply("GET", "/p/b.png", 200, pngBytes(QSize(8, 6), Qt::red, QImage::Format_ARGB32));
        QVERIFY(downloader.downloadUrl(server.url("/p/a.png")));
        // A second address within 300 ms is dropped.
        QVERIFY(!downloader.downloadUrl(server.url("/p/b.png")));
        QVERIFY(done.wait(5000));
        QCOMPARE(server.requestCount(), 1);
        const QFileInfo file = done.at(0).at(0).value<QFileInfo>();
        QVERIFY(file.exists());
        // The local name is not taken from the address.
        QVERIFY(file.fileName() != "a.png");
        // Leaves out the first letter to match "Template" and "template" alike.
        QVERIFY(!file.absolutePath().contains("emplate"));
        QVERIFY(!QImage(file.filePath()).isNull());
        // 10000 is the number for which networkErrorText() gives no text.
        QCOMPARE(status.last().at(0).toUInt(), 10000u);
    }

    void failuresAreReported_data()
    {
        QTest::addColumn<int>("httpStatus");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<uint>("reported");
        QTest::newRow("not found") << 404 << QByteArray("gone") << 404u;
        // A body that is no picture is reported as 415 although the server answered 200.
        QTest::newRow("not a picture") << 200 << QByteArray("<html>") << 415u;
    }
    void failuresAreReported()
    {
        QFETCH(int, httpStatus);
        QFETCH(QByteArray, body);
        QFETCH(uint, reported);
        StorageFixture f;
        auto& [server, network, downloader, done, status] = f;
        server.reply("GET", "/x.png", httpStatus, body);
        QVERIFY(downloader.downloadUrl(server.url("/x.png")));
        QVERIFY(status.wait(5000));
        QCOMPARE(status.at(0).at(0).toUInt(), reported);
        // A failure is told by the status signal alone.
        QCOMPARE(done.count(), 0);
    }

    void pageFollowsTheSignIn()
    {
        TestConfigDir config;
        const auto w = makeMainWindow();
        WebPhotoPage page(w.get());
        QVERIFY(page.stack());
        QSignalSpy signIn(&page, &WebPhotoPage::signIn);
        page.updateLoginState();
        // Index 0 is the signed-out state with the sign-in button, 1 the signed-in one.
        QCOMPARE(page.stack()->currentIndex(), 0);
        page.signInButton()->click();
        QCOMPARE(signIn.count(), 1);
        JXCloudManager* cloud = JXCloudManager::of(AppFrame::of(w.get()));
        signInForTest(testUser("7", "tok"), cloud);
        // This page stands alone, so it is told of each change by hand.
        page.updateLoginState();
        QCOMPARE(page.stack()->currentIndex(), 1);
        QVERIFY(WebPhotoPage::s_photoPageRefreshed);
        cloud->signOut();
        page.updateLoginState();
        QCOMPARE(page.stack()->currentIndex(), 0);
    }
    // The window's own page (home-market builds) follows the frame's sign-in and
    // sign-out announcements.
    void sidePanelPageFollowsTheFrame()
    {
        TestConfigDir config;
        const int pack = JXVersion::s_langPackingID;
        // Restores the id even when a failed check leaves the test early.
        const auto restore = qScopeGuard([pack] { JXVersion::s_langPackingID = pack; });
        // Set before the window is made, since the page belongs to the home market.
        JXVersion::s_langPackingID = 4;
        const auto w = makeMainWindow();
        AppFrame* frame = AppFrame::of(w.get());
        WebCommands* web = frame->commands<WebCommands>();
        web->createWebPhotoPage();
        WebPhotoPage* page = web->webPhotoPage();
        QVERIFY(page && page->stack());
        QCOMPARE(frame->sidePanelStack()->indexOf(page), 5);
        QCOMPARE(page->stack()->currentIndex(), 0);
        // The sign-in state's own change reaches the page.
        signInForTest(testUser("7", "tok"), JXCloudManager::of(frame));
        // No updateLoginState() call here: the change has to arrive through the frame.
        QCOMPARE(page->stack()->currentIndex(), 1);
        JXCloudManager::of(frame)->signOut();
        QCOMPARE(page->stack()->currentIndex(), 0);
    }
};

QTEST_MAIN(TestCloudPhotoPage)
#include "test_cloud_photopage.moc"
