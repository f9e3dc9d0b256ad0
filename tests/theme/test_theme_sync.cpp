// Custom themes and the cloud service (a loopback fake): the package list,
// install and merge of a package (only custom ids, only theme files), the
// upload address request and the upload, and the sync's time limit.
#include <QtTest>

#include "FakeHttpServer.h"
#include "JXFilePathManager.h"
#include "JXVersion.h"
#include "JXZip.h"
#include "AppWindow.h"
#include "AppFrame.h"
#include "ManageThemesDialog.h"
#include "TableWidget.h"
#include "ModalResponder.h"
#include "TestSignIn.h"
#include "TestConfigDir.h"
#include "ThemeManager.h"
#include "ThemeCommands.h"
#include "ThemePackage.h"

namespace {

// Builds a theme list with one theme element for each id. arg(id) fills both %1 places, so id
// 10500 gets the name "Cloud 10500"; an empty list leaves a bare themes element.
QByteArray themesXml(const QList<uint>& ids)
{
    QByteArray xml = "<?xml version=\"1.0\"?>\n<themes>";
    for (uint id : ids)
        xml += QStringLiteral("<theme id=\"%1\" name=\"Cloud %1\" color=\"1\" text=\"41\" shape=\"41\" effect=\"41\"/>")
                   .arg(id).toUtf8();
    return xml + "</themes>";
}

// A package zip: the theme list (ids), a small picture for each and a stray file.
QByteArray package(const QList<uint>& ids)
{
    // Both temporary folders delete themselves when the function returns, so the zip comes back as
    // bytes and not as a path.
    QTemporaryDir dir;
    QFile f(dir.filePath("PresetThemes.xml"));
    f.open(QIODevice::WriteOnly);
    f.write(themesXml(ids));
    f.close();
    QDir(dir.path()).mkpath("Icon");
    QImage picture(30, 16, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    for (uint id : ids)
        picture.save(dir.filePath(QStringLiteral("Icon/theme_%1.jpg").arg(id)));
    // The zip is written to a second folder, so that it does not lie inside the folder being
    // packed.
    QTemporaryDir out;
    const QString zip = out.filePath("p.zip");
    JXZip::zip(zip, dir.path());
    QFile z(zip);
    z.open(QIODevice::ReadOnly);
    return z.readAll();
}

// An answer of the package list with one entry. The placeholders are numbered by their place in
// the JSON, so %1 is the url although did is the first parameter. One arg call fills both, so a
// percent sign in the address is not taken for a placeholder.
QByteArray listAnswer(const QString& did, const QUrl& url)
{
    return QStringLiteral(R"({"status":"success","data":[{"url":"%1","did":"%2","timestamp":"1"}]})")
        .arg(url.toString(), did).toUtf8();
}

} // namespace

// One main window and the signed-in user u1 serve the whole run, while each test gets a new fake
// server and an empty theme folder. A sync test first registers the replies, then starts the sync
// and checks the themes, the files or the requests the server recorded.
class TestThemeSync : public QObject
{
    Q_OBJECT
    TestConfigDir m_config;
    std::unique_ptr<QMainWindow> m_window;
    AppFrame* m_frame = nullptr;
    ThemeCommands* m_themes = nullptr;
    FakeHttpServer* m_server = nullptr;

private slots:
    void initTestCase()
    {
        m_window = makeMainWindow();
        m_frame = AppFrame::of(m_window.get());
        m_themes = m_frame->commands<ThemeCommands>();
        // The user id and the token set here are what the tests expect later: u1 in the path
        // /api/oss/u1/themezip and tok in the header "Bearer tok".
        signInForTest(testUser(QStringLiteral("u1"), QStringLiteral("tok")), JXCloudManager::of(m_frame));
    }
    void cleanupTestCase()
    {
        m_window.reset();
    }
    // Runs before each test and each data row. The service address must point to the fake server
    // before a sync starts, and the folder is removed before load() so that themes saved by an
    // earlier test are not read again.
    void init()
    {
        m_server = new FakeHttpServer;
        JXVersion::s_cloud = m_server->url(QStringLiteral("/")).toString();
        QDir(JXFilePathManager::configDir("Theme")).removeRecursively();
        ThemeManager::instance().load();
    }
    void cleanup()
    {
        delete m_server;
        JXVersion::s_cloud.clear();
    }

    // The first and the last row send the same empty list; only the status differs. With 200 an
    // empty list counts as success, with 500 the result is false.
    void packageListOutcomes_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("result");
        QTest::newRow("empty list: nothing to sync") << R"({"data":[]})" << 200 << true;
        QTest::newRow("another package only") << QString::fromUtf8(listAnswer("0123456789abcdef0123456789abcdef", QUrl("http://127.0.0.1/x"))) << 200 << false;
        QTest::newRow("service error") << R"({"data":[]})" << 500 << false;
    }
    void packageListOutcomes()
    {
        QFETCH(QString, answer);
        QFETCH(int, status);
        QFETCH(bool, result);
        m_server->reply("GET", "/api/oss/u1/themezip", status, answer.toUtf8());
        QCOMPARE(m_themes->getCustomThemes(false, false), result);
        // value(0) gives an empty request if none arrived, so the comparison below fails instead
        // of reading past the end.
        const FakeHttpServer::Request list = m_server->requests().value(0);
        QCOMPARE(list.header("authorization"), QByteArray("Bearer tok"));
        QVERIFY(!list.target.contains("tok"));
        QVERIFY(!m_frame->commands<ThemeCommands>()->themeUploadIndicator());
    }

    // No local themes: the package is installed; its small pictures stand in
    // for the large ones, and a preset id in it is not taken.
    void packageInstalledWithoutLocalThemes()
    {
        m_server->reply("GET", "/pkg.zip", 200, package({10500, 5}));
        m_server->reply("GET", "/api/oss/u1/themezip", 200,
                        listAnswer(ThemePackage::kPackageId, m_server->url("/pkg.zip")));
        QVERIFY(m_themes->getCustomThemes(false, false));
        ThemeManager& m = ThemeManager::instance();
        QVERIFY(m.customThemes.themeByID(10500));
        QVERIFY(QFile::exists(JXFilePathManager::configDir("Theme/IconBig") + "theme_10500.jpg"));
    }

    // The local theme makes this a merge: it must survive, 10700 must be added with the merge tag
    // and its picture, and 42 must be left out because it is not a custom id.
    void packageMergedWithLocalThemes()
    {
        ThemeManager& m = ThemeManager::instance();
        Theme local;
        local.setName(QStringLiteral("Local"));
        const uint localId = m.addCustomTheme(local)->id;
        QVERIFY(m.saveCustom(true));
        m_server->reply("GET", "/pkg.zip", 200, package({10700, 42}));
        m_server->reply("GET", "/api/oss/u1/themezip", 200,
                        listAnswer(ThemePackage::kPackageId, m_server->url("/pkg.zip")));
        QVERIFY(m_themes->getCustomThemes(false, false));
        QVERIFY(m.customThemes.themeByID(localId));
        QVERIFY(m.customThemes.themeByID(10700));
        QCOMPARE(m.customThemes.themeByID(10700)->tag, ThemePackage::mergeTag());
        QVERIFY(!m.customThemes.themeByID(42));
        QVERIFY(QFile::exists(JXFilePathManager::configDir("Theme/Icon") + "theme_10700.jpg"));
    }

    // The whole sync: download, merge, upload address, upload, message.
    void syncUploadsOnlyThemeFiles()
    {
        ThemeManager& m = ThemeManager::instance();
        Theme local;
        m.addCustomTheme(local);
        QVERIFY(m.saveCustom(true));
        QFile stray(JXFilePathManager::configDir("Theme") + "notes.txt");
        QVERIFY(stray.open(QIODevice::WriteOnly));
        stray.write("private");
        stray.close();
        // With an empty list there is nothing to download, so three requests remain: the list, the
        // upload address and the upload itself.
        m_server->reply("GET", "/api/oss/u1/themezip", 200, R"({"data":[]})");
        m_server->reply("PUT", "/api/oss/u1/themezip", 200,
                        QStringLiteral(R"({"data":{"url":"%1"}})").arg(m_server->url("/upload").toString()).toUtf8());
        m_server->reply("PUT", "/upload", 200, "");
        ModalResponder responder;
        responder.answer([](QWidget*) {});   // the loading dialog: the sync closes it
        responder.answer("OK");
        m_themes->mergToCloudCustomThemes();
        // Dialogs are recorded as title|text; the loading dialog has no title, so its entry starts
        // with the bar.
        QCOMPARE(responder.seen(), QStringList({QStringLiteral("|正在同步请稍后！！"), "Upload|" + QStringLiteral("Synchronization successfully! Now you access "
                                                                         "it on other devices when login with the "
                                                                         "current account.").toHtmlEscaped()}));
        const QVector<FakeHttpServer::Request> requests = m_server->requests();
        QCOMPARE(requests.size(), 3);
        const FakeHttpServer::Request address = requests.at(1);
        // sent with a trailing blank, which HTTP drops from a header value
        QCOMPARE(address.header("content-type").trimmed(), QByteArray("application/x-www-form-urlencoded"));
        QCOMPARE(address.header("authorization"), QByteArray("Bearer tok"));
        QCOMPARE(address.body, QByteArray("did=") + ThemePackage::kPackageId);
        // The token is for the service only and must not be sent along to the upload address it
        // handed out.
        QVERIFY(requests.at(2).header("authorization").isEmpty());
        // The uploaded package holds the lists, not the stray file.
        QTemporaryDir dir;
        QFile zip(dir.filePath("up.zip"));
        QVERIFY(zip.open(QIODevice::WriteOnly));
        zip.write(requests.at(2).body);
        zip.close();
        QVERIFY(JXZip::unZip(zip.fileName(), dir.filePath("x")));
        QVERIFY(QFile::exists(dir.filePath("x/PresetThemes.xml")));
        QVERIFY(!QFile::exists(dir.filePath("x/notes.txt")));
    }

    // The limit is a static value shared by all syncs, so the test keeps the old one and puts it
    // back. The answer is delayed by 3000 ms, ten times the 300 ms limit, so the limit ends the
    // sync first.
    void silentServiceEndsTheSync()
    {
        const int keep = ThemeSync::s_syncLimitMs;
        ThemeSync::s_syncLimitMs = 300;
        m_server->reply("GET", "/api/oss/u1/themezip", 200, R"({"data":[]})", {}, 3000);
        ModalResponder responder;
        responder.answer([](QWidget*) {});   // the loading dialog: the time limit closes it
        responder.answer("OK");
        QVERIFY(!m_themes->getCustomThemes(false, true));
        ThemeSync::s_syncLimitMs = keep;
        QCOMPARE(responder.seen(),
                 QStringList({QStringLiteral("|正在同步请稍后！！"),
                              "Upload|" + QStringLiteral("Failed to sync, please check the network and try again!")}));
        QVERIFY(!m_frame->commands<ThemeCommands>()->themeUploadIndicator());
    }

    // Deleting the last custom theme removes the cloud copy on OK, and only
    // for a signed-in user.
    void lastThemeDeletedRemovesCloudCopy_data()
    {
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<int>("requests");
        QTest::newRow("signed in") << true << 1;
        QTest::newRow("signed out") << false << 0;
    }
    void lastThemeDeletedRemovesCloudCopy()
    {
        QFETCH(bool, signedIn);
        QFETCH(int, requests);
        // Leaves the theme added below as the only one, so deleting it is deleting the last.
        ThemeManager::instance().customThemes.clear();
        Theme t;
        const uint id = ThemeManager::instance().addCustomTheme(t)->id;
        // Listed with its thumbnail.
        QImage picture(20, 10, QImage::Format_RGB32);
        picture.fill(Qt::red);
        for (const char* folder : {"Theme/Icon", "Theme/IconBig"})
            QVERIFY(picture.save(JXFilePathManager::configDir(folder) + QStringLiteral("theme_%1.jpg").arg(id)));
        JXCloudManager* cloud = JXCloudManager::of(m_frame);
        // A copy taken before signOut, needed to sign the same user in again.
        const UserInfo keep = cloud->userInfo();
        if (!signedIn)
            cloud->signOut();
        m_server->reply("DELETE", "/api/oss/u1/themezip", 200, "{}");
        ManageThemesDialog list(m_window.get());
        list.table()->setCurrentCell(0, 0);
        list.deleteTheme();
        // Deleting in the dialog sends nothing yet; the request goes out with acceptApply.
        QCOMPARE(m_server->requestCount(), 0);
        list.acceptApply();
        if (!signedIn)
            signInForTest(keep, cloud);
        // Checked after the user is signed in again, since a failing QCOMPARE returns at once and
        // later tests need the user.
        QCOMPARE(m_server->requestCount(), requests);
        // Without a request first() would read from an empty list.
        if (requests) {
            const FakeHttpServer::Request r = m_server->requests().first();
            QCOMPARE(r.method, QByteArray("DELETE"));
            QCOMPARE(r.header("authorization"), QByteArray("Bearer tok"));
            QCOMPARE(r.header("x-requested-with"), QByteArray("XMLHttpRequest"));
        }
    }

    void packageFiles_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("taken");
        QTest::newRow("theme list") << "PresetThemes.xml" << true;
        QTest::newRow("small picture") << "Icon/theme_10001.jpg" << true;
        QTest::newRow("large png") << "IconBig/theme_10001.png" << true;
        QTest::newRow("other file") << "notes.txt" << false;
        // Starts with a picture folder, yet the two steps up lead one level above the package
        // root.
        QTest::newRow("climbing out") << "Icon/../../theme_1.jpg" << false;
        QTest::newRow("named picture") << "Icon/theme_x.jpg" << false;
    }
    void packageFiles()
    {
        QFETCH(QString, path);
        QFETCH(bool, taken);
        QCOMPARE(ThemePackage::isPackageFile(path), taken);
    }
};

// QTEST_MAIN creates the QApplication the widgets need. The moc file is included because a class
// with Q_OBJECT is defined in this .cpp and not in a header.
QTEST_MAIN(TestThemeSync)
#include "test_theme_sync.moc"
