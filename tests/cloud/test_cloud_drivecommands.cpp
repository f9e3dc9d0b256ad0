// The window's drive commands: the token hand-over and sign-outs, saving a
// drive document back to its drive, and opening a recent drive entry from
// File > Open, against a fake drive service.
#include <QtTest>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QListWidget>
#include <QMainWindow>
#include <QStandardPaths>
#include <QVBoxLayout>

#include "AppFrame.h"
#include "AppWindow.h"
#include "DocBtnItem.h"
#include "DocumentCommands.h"
#include "CefDropbox.h"
#include "CefGoogleDrive.h"
#include "DriveCommands.h"
#include "FakeHttpServer.h"
#include "FileMenuCommands.h"
#include "JXConfig.h"
#include "JXDocument.h"
#include "JXRecentFileManager.h"
#include "JXVersion.h"
#include "MdiTitle.h"
#include "RibbonBackstageView.h"
#include "SaveAsPage.h"
#include "TableWidget.h"
#include "JXView.h"
#include "MdiView.h"
#include "ModalResponder.h"
#include "OpenPage.h"
#include "SensitiveData.h"
#include "TestConfigDir.h"
#include "FileMenuForCanvas.h"

namespace {

// The list lives in the shared config and cleanup() does not empty it, so entries from earlier
// tests can still be there. Tests therefore look at the first entry, where a new one goes, and not
// at the list's length.
JXRecentFileManager& recent()
{
    return config().recentFileManager();
}

// Cuts the JSON out of the multipart body: it starts after the blank line that ends the metadata
// part's headers and stops at the line break before the next boundary. With the blank line at 50
// and that break at 90, it takes 36 bytes from 54. Text that does not parse gives an empty object.
QJsonObject uploadMetadata(const QByteArray& body)
{
    const int start = body.indexOf("\r\n\r\n", body.indexOf("name=\"metadata\""));
    const int end = body.indexOf("\r\n--", start + 4);
    return QJsonDocument::fromJson(body.mid(start + 4, end - start - 4)).object();
}

} // namespace

// One window lives through all tests, and no test closes the maps it opened, so
// recentDropboxEntryOpens compares the document count with one taken just before. Each test that
// talks to a drive starts its own server and points the SensitiveData addresses at it; cleanup()
// takes back the addresses, the tokens and the busy flag.
class TestCloudDriveCommands : public QObject
{
    Q_OBJECT
    TestConfigDir m_config;
    std::unique_ptr<QMainWindow> m_window;
    AppFrame* m_frame = nullptr;
    DriveCommands* m_drives = nullptr;

    // The new map becomes the view's current document. That matters because saveDriveView() is
    // given no document, so a test that saves counts on this one being in front.
    JXDocument* newMap()
    {
        m_frame->commands<DocumentCommands>()->newDrawing();
        return m_frame->mdiView()->document();
    }

private slots:
    void initTestCase()
    {
        JXDocument::s_config = &JXConfig::instance();
        m_window = makeMainWindow();
        m_frame = AppFrame::of(m_window.get());
        m_drives = m_frame->commands<DriveCommands>();
        QVERIFY(m_drives);
        // The layers below find the same object through the drive interface.
        QCOMPARE(m_frame->commands<DriveAccess>(), m_drives);
    }
    void cleanupTestCase() { m_window.reset(); }
    void cleanup()
    {
        SensitiveData::clear();
        config().dropboxToken.clear();
        config().googleDriveToken.clear();
        // busySaveSendsNothing raises this global by hand, and a raised flag makes a save send
        // nothing, so it must not reach the next test.
        drive::driveQuickBusy = false;
    }

    void tokenHandOver_data()
    {
        // Two values in the token column are commands and not tokens: "quit" empties the named
        // drive's token, and "cancle", spelt just so, leaves both as they are. The row with an
        // empty drive name changes neither token either.
        QTest::addColumn<QString>("token");
        QTest::addColumn<QString>("drive");
        QTest::addColumn<QString>("dropbox");
        QTest::addColumn<QString>("google");
        const QString longToken(40, QLatin1Char('g'));
        QTest::newRow("Dropbox token") << "sl.new" << "Dropbox" << "sl.new" << "old-g";
        QTest::newRow("Dropbox sign-out") << "quit" << "Dropbox" << "" << "old-g";
        QTest::newRow("Google token") << longToken << "GoogleDrive" << "old-d" << longToken;
        QTest::newRow("Google sign-out") << "quit" << "GoogleDrive" << "old-d" << "";
        QTest::newRow("sign-in page closed") << "cancle" << "Dropbox" << "old-d" << "old-g";
        QTest::newRow("usage only (no drive name)") << "x" << "" << "old-d" << "old-g";
    }
    void tokenHandOver()
    {
        QFETCH(QString, token);
        QFETCH(QString, drive);
        QFETCH(QString, dropbox);
        QFETCH(QString, google);
        // Both tokens start out filled, so each row also shows that the other drive's token is
        // left alone.
        config().dropboxToken = QStringLiteral("old-d");
        config().googleDriveToken = QStringLiteral("old-g");
        m_drives->refreshDriveToken(token, drive, false, 0);
        QCOMPARE(config().dropboxToken, dropbox);
        QCOMPARE(config().googleDriveToken, google);
    }

    void signOutsAndReset()
    {
        config().dropboxToken = QStringLiteral("d");
        config().googleDriveToken = QStringLiteral("g");
        m_drives->userExitDropbox();
        QCOMPARE(config().dropboxToken, QString());
        QCOMPARE(config().googleDriveToken, QStringLiteral("g"));
        m_drives->userExitGoogle();
        QCOMPARE(config().googleDriveToken, QString());
        config().dropboxToken = QStringLiteral("d");
        config().googleDriveToken = QStringLiteral("g");
        m_drives->resetDrives();
        QCOMPARE(config().dropboxToken, QString());
        QCOMPARE(config().googleDriveToken, QString());
    }

    // Save of a drive document goes back to its entry with the saved token.
    void saveBackToTheDrive_data()
    {
        // An entry is the document's place on a drive, with fields parted by "#$#". For Google
        // Drive they are the folder id, the file id and a path: in the row below, F1 turns up in
        // the request's URL and P1 in the metadata's addParents. The Dropbox entry has an empty
        // field and a path, since the path alone finds the file there.
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QByteArray>("target");
        QTest::newRow("Dropbox") << "#$#/Dropbox/Plans/Roadmap.rmfx" << QByteArray("POST") << QByteArray("/2/files/upload");
        QTest::newRow("Google Drive") << "P1#$#F1#$#/GoogleDrive/Roadmap.rmfx" << QByteArray("PATCH")
                                      << QByteArray("/upload/drive/v3/files/F1?uploadType=multipart");
    }
    void saveBackToTheDrive()
    {
        QFETCH(QString, entry);
        QFETCH(QByteArray, method);
        QFETCH(QByteArray, target);
        FakeHttpServer server;
        server.reply("POST", "/2/files/upload", 200, "{}");
        server.reply("PATCH", "/upload/drive/v3/files/F1?uploadType=multipart", 200, R"({"id":"F1"})");
        // The slash is taken off because the request paths put after this address begin with one;
        // with both, the target would not match the expected one.
        const QString base = server.url("").toString(QUrl::StripTrailingSlash);
        SensitiveData::s_dropboxContentUrl = base;
        SensitiveData::s_googleDriveApiUrl = base;
        config().dropboxToken = QStringLiteral("dtok");
        config().googleDriveToken = QStringLiteral("gtok");
        JXDocument* doc = newMap();
        QVERIFY(doc);
        // A drive document opened earlier: named after its file, its path the entry.
        QTemporaryDir dir;
        doc->setFilePath(dir.filePath("Roadmap.rmfx"), entry);
        doc->setModified(true, false);
        // The request count is read next without waiting, so saveDriveView() has to be finished
        // with the upload when it returns. With false it saves back to the entry; pageDrivenSaves
        // passes true for a save to a new place.
        m_drives->saveDriveView(drive::driveNameOfPath(entry, true), false);
        QCOMPARE(server.requestCount(), 1);
        const FakeHttpServer::Request r = server.requests().at(0);
        QCOMPARE(r.method, method);
        QCOMPARE(r.target, target);
        if (method == "POST") {
            QCOMPARE(r.header("authorization"), QByteArray("Bearer dtok"));
            // The path is the entry without "#$#/Dropbox", so "#$#/Dropbox/Plans/Roadmap.rmfx"
            // becomes "/Plans/Roadmap.rmfx". The header is compared as bytes, including the spaces
            // after the colons and commas.
            QCOMPARE(r.header("dropbox-api-arg"),
                     QByteArray(R"({"path": "/Plans/Roadmap.rmfx", "mode": "overwrite", "autorename": true})"));
            // The body is the map as written.
            QVERIFY(r.body.startsWith("PK"));
        } else {
            QCOMPARE(r.header("authorization"), QByteArray("Bearer gtok"));
            const QJsonObject meta = uploadMetadata(r.body);
            QCOMPARE(meta.value("addParents").toArray(), QJsonArray{"P1"});
            QVERIFY(meta.value("contentHints").toObject().contains("thumbnail"));
        }
        QCOMPARE(doc->remotePath, entry);
        QVERIFY(!doc->isModified());
        QVERIFY(!doc->m_uploading);
        QVERIFY(!drive::driveQuickBusy);
        QCOMPARE(recent().getRecentFiles().value(0).path, entry);
    }

    void refusedSaveKeepsTheChanges()
    {
        FakeHttpServer server;
        server.reply("POST", "/2/files/upload", 401, "{}");
        SensitiveData::s_dropboxContentUrl = server.url("").toString(QUrl::StripTrailingSlash);
        config().dropboxToken = QStringLiteral("expired");
        JXDocument* doc = newMap();
        doc->setFilePath(QString(), QStringLiteral("#$#/Dropbox/Plans/Roadmap.rmfx"));
        doc->setModified(true, false);
        // The failure message is modal and holds saveDriveView() until it is answered, so the
        // answer has to be arranged before the call.
        ModalResponder responder;
        responder.answer(QMessageBox::Ok);
        m_drives->saveDriveView(QStringLiteral("Dropbox"), false);
        QVERIFY(responder.waitDone());
        QVERIFY2(responder.seen().value(0).contains("Failed to save file."), qPrintable(responder.seen().join('\n')));
        // The upload was refused, so the map must stay marked as changed, or the user could close
        // it and lose the work. The busy flag has to drop on failure too; left up, it would block
        // later drive saves.
        QVERIFY(doc->isModified());
        QVERIFY(!drive::driveQuickBusy);
    }

    void busySaveSendsNothing()
    {
        FakeHttpServer server;
        SensitiveData::s_dropboxContentUrl = server.url("").toString(QUrl::StripTrailingSlash);
        config().dropboxToken = QStringLiteral("dtok");
        JXDocument* doc = newMap();
        doc->setFilePath(QString(), QStringLiteral("#$#/Dropbox/a.rmfx"));
        drive::driveQuickBusy = true;
        m_drives->saveDriveView(QStringLiteral("Dropbox"), false);
        QCOMPARE(server.requestCount(), 0);
    }

    // Save As through the drive pages: the page names the place, the window
    // writes the map, the view uploads it and the document takes the entry.
    void pageDrivenSaves_data()
    {
        // The Google Drive entry starts with an empty folder field, as the map goes to the root
        // folder. R1 is the id from the upload's answer, so the entry cannot be complete before
        // the reply is in.
        QTest::addColumn<QString>("drive");
        QTest::addColumn<QByteArray>("target");
        QTest::addColumn<QString>("entry");
        QTest::newRow("Dropbox folder") << "Dropbox" << QByteArray("/2/files/upload") << "#$#/Dropbox/Plans/New.rmfx";
        QTest::newRow("Google Drive root folder")
            << "GoogleDrive" << QByteArray("/upload/drive/v3/files?uploadType=multipart")
            << "#$#R1#$#/GoogleDrive/Root Plan.rmfx";
    }
    void pageDrivenSaves()
    {
        QFETCH(QString, drive);
        QFETCH(QByteArray, target);
        QFETCH(QString, entry);
        FakeHttpServer server;
        server.reply("POST", "/2/files/upload", 200, "{}");
        server.reply("POST", "/upload/drive/v3/files?uploadType=multipart", 200, R"({"id":"R1"})");
        const QString base = server.url("").toString(QUrl::StripTrailingSlash);
        SensitiveData::s_dropboxContentUrl = base;
        SensitiveData::s_googleDriveApiUrl = base;
        // The drive views are made only when the pages' address is set, as driveViews shows;
        // without this line dropboxSaveView() below would return null.
        SensitiveData::s_drivePageUrl = base;
        QWidget host;
        QVERIFY(m_drives->dropboxSaveView(&host));
        JXDocument* doc = newMap();
        doc->setModified(true, false);
        m_drives->saveDriveView(drive, true);
        // The place is not known until now: the call made here in the page's stead delivers it
        // together with the token. The page gives "/Plans/New" without an extension, while the
        // entry ends in "/Plans/New.rmfx", so the extension is added on the way.
        if (drive == QLatin1String("Dropbox")) {
            m_drives->dropboxSave()->jsCallUpload(QStringLiteral("tok"), QStringLiteral("/Plans/New"));
        } else {
            m_drives->googleDrive()->saveToRootFolder(QStringLiteral("Root Plan"), QStringLiteral("gtok"));
        }
        // Unlike the save back to an entry, this upload is waited for; the document takes its
        // entry once the answer is in.
        QTRY_COMPARE_WITH_TIMEOUT(doc->remotePath, entry, 5000);
        const QVector<FakeHttpServer::Request> sent = server.requests();
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.at(0).target, target);
        // The map itself goes up.
        QVERIFY(sent.at(0).body.contains("PK"));
        if (drive == QLatin1String("Dropbox"))
            QCOMPARE(config().dropboxToken, QStringLiteral("tok"));
        else
            QVERIFY(!uploadMetadata(sent.at(0).body).contains("parents"));
        QVERIFY(!doc->isModified());
        QVERIFY(!drive::driveQuickBusy);
        QCOMPARE(recent().getRecentFiles().value(0).path, entry);
        // The views are kept once made, and the host above goes out of scope here, so both are
        // deleted by hand. driveViews runs later and expects to find none.
        delete m_drives->dropboxSave();
        delete m_drives->googleDrive();
    }

    // The tab menu leads a drive document to its drive's place on the File pages.
    void tabMenuDrivePlaces_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("openRow");
        QTest::newRow("Dropbox") << "#$#/Dropbox/Plans/Tab.rmfx" << "Dropbox";
        QTest::newRow("Google Drive") << "P1#$#F9#$#/GoogleDrive/Tab.rmfx" << "Google Drive";
    }
    void tabMenuDrivePlaces()
    {
        QFETCH(QString, entry);
        QFETCH(QString, openRow);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        JXDocument* doc = newMap();
        doc->setFilePath(QString(), entry);
        MdiTitle* strip = m_frame->tabStrip();
        // The menu commands below are given no document; this tells the strip which tab they are
        // meant for.
        strip->setContextDocument(doc);
        FileMenuCommands* fileMenu = m_frame->commands<FileMenuCommands>();
        strip->openFileDir();
        OpenPage* open = fileMenu->openPage();
        QVERIFY(open);
        QCOMPARE(open->locationTable()->item(open->locationTable()->currentRow(), 0)->text(), openRow);
        m_frame->backstageView()->close();
        // Both Save As commands run in each row whatever the map's own drive, so the chosen place
        // has to follow the command and not the entry.
        strip->saveAsDropbox();
        SaveAsPage* saveAs = fileMenu->saveAsPage();
        QVERIFY(saveAs);
        QCOMPARE(saveAs->itemText(fileMenu->saveAsLocationRow(), 0), QStringLiteral("Dropbox"));
        m_frame->backstageView()->close();
        strip->saveAsGGDrive();
        QCOMPARE(saveAs->itemText(fileMenu->saveAsLocationRow(), 0), QStringLiteral("Google Drive"));
        m_frame->backstageView()->close();
    }

    // The drive views: made once, none without the drive pages' address or
    // in the home-market pack; the one Google Drive view moves to the page
    // that shows it, on that page's address.
    void driveViews()
    {
        FakeHttpServer pages;
        // No page address is set at this point, as cleanup() clears it after each test, so both
        // calls must give null.
        QVERIFY(!m_drives->dropboxOpenView(m_window.get()));
        QVERIFY(!m_drives->googleDriveView());
        SensitiveData::s_drivePageUrl = pages.url("").toString(QUrl::StripTrailingSlash);
        const int pack = JXVersion::s_langPackingID;
        JXVersion::s_langPackingID = 4;
        QVERIFY(!m_drives->dropboxSaveView(m_window.get()));
        // Put back at once, because the pack id is a static and would also rule out the views
        // asked for below.
        JXVersion::s_langPackingID = pack;
        QWidget openPage;
        QWidget savePage;
        new QVBoxLayout(&openPage);
        new QVBoxLayout(&savePage);
        QWidget* open = m_drives->dropboxOpenView(&openPage);
        QVERIFY(open);
        QCOMPARE(m_drives->dropboxOpenView(&openPage), open);
        // One "/" between the site and the page's path.
        QCOMPARE(m_drives->dropboxOpen()->address(),
                 pages.url("/drivesdk/dropbox/dropboxOpen2.html").toString() + "#action=open#version=9");
        QWidget* google = m_drives->googleDriveView();
        QVERIFY(google);
        // The last argument picks the page's mode, true for open and false for save. The one
        // Google Drive view changes its parent with each call, so the page that had it before no
        // longer holds it.
        m_drives->showDriveLocation(QStringLiteral("GoogleDrive"), &openPage, true);
        QCOMPARE(google->parentWidget(), &openPage);
        QVERIFY(m_drives->googleDrive()->address().endsWith("/drivesdk/googledrive/drive.html?mode=open"));
        m_drives->showDriveLocation(QStringLiteral("GoogleDrive"), &savePage, false);
        QCOMPARE(google->parentWidget(), &savePage);
        QVERIFY(m_drives->googleDrive()->address().endsWith("/drivesdk/googledrive/drive.html?mode=save"));
        // Nothing was loaded: the pages were never shown.
        QCOMPARE(pages.requestCount(), 0);
        // Deleted before the local host widgets go out of scope; a deleted child leaves its
        // parent, so nothing is deleted twice.
        delete open;
        delete google;
    }

    // A recent Dropbox entry downloads with the saved token and opens as that entry.
    void recentDropboxEntryOpens()
    {
        // A map's bytes, as the drive holds them.
        QTemporaryDir dir;
        // A real map is written to disk and read back as bytes, because the download must open as
        // a document and made-up bytes would not do.
        JXDocument source;
        QVERIFY(source.createPage(-1));
        QVERIFY(source.saveToJXMM(dir.filePath("Roadmap.rmfx"), false, true));
        QFile file(dir.filePath("Roadmap.rmfx"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        FakeHttpServer server;
        server.reply("GET", "/2/files/download", 200, file.readAll());
        SensitiveData::s_dropboxContentUrl = server.url("").toString(QUrl::StripTrailingSlash);
        config().dropboxToken = QStringLiteral("dtok");
        const QString entry = QStringLiteral("#$#/Dropbox/Plans/Recent.rmfx");
        // Puts the entry at the top of the recent list, which is where item(0) below looks for it.
        recent().addOpenFileInfo(entry, 0, QString());
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        m_frame->get<FileMenuForCanvas>()->showFileMenuOpen(0);
        OpenPage* page = m_frame->commands<FileMenuCommands>()->openPage();
        QVERIFY(page);
        const int before = JXView::s_documents.size();
        auto* row = qobject_cast<DocBtnItem*>(page->recentFilesList()->itemWidget(page->recentFilesList()->item(0)));
        QVERIFY(row);
        row->click();
        QCOMPARE(server.requestCount(), 1);
        // The entry is cut down to a path in the same way as for a save, but this header has no
        // spaces in it, and the comparison is by bytes.
        QCOMPARE(server.requests().at(0).header("dropbox-api-arg"), QByteArray(R"({"path":"/Plans/Recent.rmfx"})"));
        QCOMPARE(JXView::s_documents.size(), before + 1);
        JXDocument* opened = m_frame->mdiView()->document();
        QCOMPARE(opened->remotePath, entry);
        QVERIFY(!drive::driveQuickBusy);
        // Open again: the open tab comes to the front, nothing is downloaded.
        m_frame->get<FileMenuForCanvas>()->showFileMenuOpen(0);
        // The row is fetched again, as showing the page may have rebuilt the list and the old
        // pointer could then be dangling. The request and document counts staying the same show
        // that the open tab was used.
        row = qobject_cast<DocBtnItem*>(page->recentFilesList()->itemWidget(page->recentFilesList()->item(0)));
        row->click();
        QCOMPARE(server.requestCount(), 1);
        QCOMPARE(JXView::s_documents.size(), before + 1);
    }
};

QTEST_MAIN(TestCloudDriveCommands)
#include "test_cloud_drivecommands.moc"
