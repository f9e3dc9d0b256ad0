/*
 * Drives theme download and upload through the commands of an application frame, against a fake
 * HTTP server in the same process. Every test runs between init, which opens a fresh config
 * folder, starts the server, points the theme address at it and builds the window, and cleanup,
 * which takes these down again. Downloads are judged by the returned result, the number of
 * requests and the files that land on disk. Uploads are judged by the box shown, the fate of the
 * indicator widget and the recorded PUT request. The service address and the timeout are statics
 * shared by all tests, so cleanup has to reset them.
 */
#include <QDialog>
#include <QLabel>
#include <QMainWindow>
#include <QtTest>

#include <zip.h>

#include "FakeHttpServer.h"
#include "ThemeCommands.h"
#include "JXFilePathManager.h"
#include "JXZip.h"
#include "AppFrame.h"
#include "AppWindow.h"
#include "ModalResponder.h"
#include "SensitiveData.h"
#include "ServiceCommands.h"
#include "ThemePackageTransfer.h"
#include "app_test_config.h"

namespace {
// A zip holding the named entries (each with a little content).
QByteArray makeZip(const QStringList& names)
{
    // libzip writes to a path here, so the archive goes through a temporary folder. The folder is
    // removed when the function returns, after the bytes have been read back.
    QTemporaryDir dir;
    const QString path = dir.filePath("p.zip");
    int error = 0;
    zip_t* za = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!za)
        return QByteArray();
    // Static because zip_source_buffer does not copy the data: libzip reads it only in zip_close,
    // so it must live until then.
    static const char content[] = "<theme/>";
    for (const QString& name : names) {
        // The size leaves out the terminating zero byte, and the last argument 0 tells libzip not
        // to free the buffer.
        zip_source_t* src = zip_source_buffer(za, content, sizeof(content) - 1, 0);
        // Once added, the source belongs to the archive and is not freed here. Names go in as
        // given, which lets a test build entries such as "../../escape.theme".
        zip_file_add(za, name.toUtf8().constData(), src, ZIP_FL_ENC_UTF_8);
    }
    // The file is written only by this call; reading it any earlier would miss the entries.
    zip_close(za);
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString themeFolder() { return JXFilePathManager::configPath("Theme"); }

// Answers the next modal with OK; its title and labels go to shown.
void okAndRecord(ModalResponder& responder, QStringList* shown)
{
    // The answer has to be registered before the code that opens the modal runs, since a modal
    // blocks its caller. The lambda keeps the pointer, so the list must outlive the answer.
    responder.answer([shown](QWidget* modal) {
        QStringList parts{modal->windowTitle()};
        for (QLabel* label : modal->findChildren<QLabel*>())
            parts << label->text();
        // The title comes first, so a test can check for a box titled "Upload" by the prefix
        // "Upload|".
        shown->append(parts.join('|'));
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->accept();
    });
}
}

class TestAppThemetransfer : public QObject
{
    Q_OBJECT
private:
    TestConfigDir* m_config = nullptr;
    FakeHttpServer* m_server = nullptr;
    QMainWindow* m_window = nullptr;
    AppFrame* m_frame = nullptr;

private slots:
    void init()
    {
        m_config = openFreshConfig();
        m_server = new FakeHttpServer;
        // The fake service is the theme service of the endpoint table.
        SensitiveData::s_themeUrl = m_server->url("/").toString();
        // release() hands the window over to the fixture as a raw pointer; cleanup deletes it.
        m_window = makeMainWindow().release();
        m_frame = AppFrame::of(m_window);
    }
    void cleanup()
    {
        delete m_window;
        delete m_server;
        SensitiveData::clear();
        // stalledServerEnds shortens this static. Resetting it here also covers a test that
        // returned early from a failed QVERIFY.
        ThemePackageTransfer::s_timeoutMs = 30000;
        closeFreshConfig(m_config);
    }

    void presetDownload_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("result");
        QTest::addColumn<QString>("unpacked");   // file expected in the Theme folder, "" none
        // A 404 counts as success when it has a body, though nothing is unpacked; the next row
        // shows the same status failing with an empty one.
        QTest::newRow("404 with body") << 404 << QByteArray("no news") << true << "";
        QTest::newRow("404 empty") << 404 << QByteArray() << false << "";
        QTest::newRow("200 empty") << 200 << QByteArray() << false << "";
        QTest::newRow("200 package") << 200 << makeZip({"blue/blue.theme"}) << true << "blue/blue.theme";
        QTest::newRow("200 not a zip") << 200 << QByteArray("PK garbage") << false << "";
        // The first entry is harmless, yet the folder is expected to stay empty: one entry that
        // leaves the folder spoils the whole package, ok.theme included.
        QTest::newRow("200 leaving the folder") << 200 << makeZip({"ok.theme", "../../escape.theme"}) << false << "";
        QTest::newRow("200 absolute name") << 200 << makeZip({"/tmp/escape.theme"}) << false << "";
        // The body is a good package, so only the status can make this row fail.
        QTest::newRow("500") << 500 << makeZip({"blue.theme"}) << false << "";
    }
    void presetDownload()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, result);
        QFETCH(QString, unpacked);
        m_server->reply("GET", "/themes.zip", status, body);
        QCOMPARE(m_frame->commands<ServiceCommands>()->downloadThemeZip(m_server->url("/themes.zip").toString()), result);
        QCOMPARE(m_server->requestCount(), 1);
        const QDir theme(themeFolder());
        // The list is also empty when the folder does not exist, so a failed download may or may
        // not have created it.
        if (unpacked.isEmpty())
            QVERIFY(theme.entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
        else
            QVERIFY(QFileInfo::exists(theme.filePath(unpacked)));
        // Seen from the Theme folder, "../../escape.theme" is a file beside the config folder.
        // That place and the config folder itself are both checked.
        QVERIFY(!QFileInfo::exists(m_config->path() + "/escape.theme"));
        QVERIFY(!QFileInfo::exists(QFileInfo(m_config->path()).path() + "/escape.theme"));
    }

    void customDownloadGoesToTemplates()
    {
        m_server->reply("GET", "/mine.zip", 200, makeZip({"mine.theme"}));
        QString folder;
        QVERIFY(m_frame->commands<ServiceCommands>()->downloadCustomThemeZip(m_server->url("/mine.zip").toString(), folder));
        QCOMPARE(folder, JXFilePathManager::templateFolder());
        // The trailing slash is part of the result: the next line appends the file name directly.
        QVERIFY(folder.endsWith('/'));
        QVERIFY(QFileInfo::exists(folder + "mine.theme"));
        // A failed unpack is no success, and the output is left alone.
        m_server->reply("GET", "/bad.zip", 200, QByteArray("not a zip"));
        // A marker value, so that a write to the output on failure would show.
        QString untouched = "x";
        QVERIFY(!m_frame->commands<ServiceCommands>()->downloadCustomThemeZip(m_server->url("/bad.zip").toString(), untouched));
        QCOMPARE(untouched, QStringLiteral("x"));
    }

    void refusedAddressesAreNotAsked()
    {
        SensitiveData::s_themeUrl.clear();
        QVERIFY(!m_frame->commands<ServiceCommands>()->downloadThemeZip(m_server->url("/themes.zip").toString()));
        QVERIFY(!m_frame->commands<ServiceCommands>()->downloadThemeZip("ftp://127.0.0.1/x.zip"));
        // No request at all means that the addresses were refused before anything was sent, not
        // that an answer was rejected.
        QCOMPARE(m_server->requestCount(), 0);
    }

    void stalledServerEnds()
    {
        ThemePackageTransfer::s_timeoutMs = 300;
        m_server->reply("GET", "/slow.zip", 200, makeZip({"a.theme"}), {}, 20000);
        QElapsedTimer clock;
        clock.start();
        QVERIFY(!m_frame->commands<ServiceCommands>()->downloadThemeZip(m_server->url("/slow.zip").toString()));
        // The bound lies far above the 300 ms timeout but below the 20000 given to the reply, so a
        // call that sat out the reply would fail here.
        QVERIFY(clock.elapsed() < 15000);
        QVERIFY(!QFileInfo::exists(themeFolder() + "/a.theme"));
    }

    void upload_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("report");
        QTest::addColumn<QString>("text");
        const QString failed = "Failed to sync, please check the network and try again!";
        QTest::newRow("500 reported") << 500 << true << failed;
        // A failure is expected to be shown even with report off; only the success message depends
        // on it, as the last row shows with its empty text.
        QTest::newRow("500 silent") << 500 << false << failed;
        QTest::newRow("200 reported")
            << 200 << true
            << "Synchronization successfully! Now you access it on other devices when login with the current account.";
        QTest::newRow("200 silent") << 200 << false << "";
    }
    void upload()
    {
        QFETCH(int, status);
        QFETCH(bool, report);
        QFETCH(QString, text);
        // There has to be a theme to upload; without one the command stops with a message, as in
        // uploadWithoutThemes.
        QVERIFY(m_config->writeFile("Theme/PresetThemes.xml", "<themes/>"));
        m_server->reply("PUT", "/upload", status, QByteArray());
        // The QPointer turns null once the widget is deleted, which is how the test sees that the
        // indicator was removed. The test does not delete it itself.
        QPointer<QWidget> indicator = new QWidget;
        m_frame->commands<ThemeCommands>()->setThemeUploadIndicator(indicator);
        ModalResponder responder;
        QStringList shown;
        if (!text.isEmpty())
            okAndRecord(responder, &shown);
        m_frame->commands<ServiceCommands>()->saveCustomThemesToCloud(m_server->url("/upload").toString(), report);
        // Runs the event loop while waiting, so that an upload or a deferred delete still pending
        // after the call can finish.
        QTRY_VERIFY(!indicator);
        QVERIFY(responder.waitDone());
        // In the silent success row no answer was registered, and a count of 0 shows that no box
        // came up.
        QCOMPARE(responder.seen().size(), text.isEmpty() ? 0 : 1);
        if (!text.isEmpty()) {
            QVERIFY(shown.first().startsWith("Upload|"));
            QVERIFY2(shown.first().contains(text), qPrintable(shown.first()));
        }
        // The command must also forget the indicator, not keep a pointer to the deleted widget.
        QVERIFY(m_frame->commands<ThemeCommands>()->themeUploadIndicator() == nullptr);
        QCOMPARE(m_server->requestCount(), 1);
        const FakeHttpServer::Request put = m_server->requests().first();
        QCOMPARE(put.header("content-type"), QByteArray("application/octet-stream"));
        QVERIFY(JXZip::entryNames(JXFilePathManager::configPath("Theme.zip")).contains("PresetThemes.xml"));
        // Zip files begin with "PK", so the body is the bare archive and not a form wrapped around
        // it.
        QVERIFY(put.body.startsWith("PK"));
    }

    void uploadWithoutThemes()
    {
        QPointer<QWidget> indicator = new QWidget;
        m_frame->commands<ThemeCommands>()->setThemeUploadIndicator(indicator);
        ModalResponder responder;
        QStringList shown;
        okAndRecord(responder, &shown);
        m_frame->commands<ServiceCommands>()->saveCustomThemesToCloud(m_server->url("/upload").toString(), true);
        QVERIFY(responder.waitDone());
        // value(0) gives an empty string when nothing was recorded, so a missing box fails the
        // check instead of reading past the end of the list.
        QVERIFY(shown.value(0).startsWith("Upload|"));
        QVERIFY(shown.value(0).contains("You haven't made a custom theme yet!"));
        // The indicator has to go on this path too, although no upload was started.
        QTRY_VERIFY(!indicator);
        QCOMPARE(m_server->requestCount(), 0);
        // No folder is made for the check.
        QVERIFY(!QFileInfo::exists(themeFolder()));
    }
};

QTEST_MAIN(TestAppThemetransfer)
#include "test_app_themetransfer.moc"
