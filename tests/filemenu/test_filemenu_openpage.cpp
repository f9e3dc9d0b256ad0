/*
 * Drives the Open page of the file menu through a real main window and checks its lists against
 * the stored recent entries. The shared state is the recent list behind recent(), so a test first
 * fills it, then builds a window, then calls showOpenPage and clicks rows the way a user would.
 * Checks go both ways: what the page shows, and what the recent list or the opened document holds
 * afterwards. Modal dialogs are answered by a ModalResponder set up before the click, and cloud
 * downloads are served by a local fake HTTP server.
 */
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QtTest>

#include "AppFrame.h"
#include "AppWindow.h"
#include "FileMenuCommands.h"
#include "DocBtnItem.h"
#include "DriveAccess.h"
#include "JXConfig.h"
#include "JXDocument.h"
#include "JXRecentFileManager.h"
#include "JXView.h"
#include "MdiView.h"
#include "ModalResponder.h"
#include "OpenPage.h"
#include "QtitanRibbon.h"
#include "TableWidget.h"
#include "FakeHttpServer.h"
#include "JXCloudManager.h"
#include "JXVersion.h"
#include "SensitiveData.h"
#include "TestSignIn.h"
#include "../app/app_test_config.h"
#include "filemenu_fixture.h"
#include "FileMenuForCanvas.h"

using namespace Qtitan;

namespace {

// Rows of a list: "P"/"U" for pinned and unpinned entries with their title, "-" for the separator.
QStringList rowKinds(QListWidget* list)
{
    QStringList rows;
    for (int r = 0; r < list->count(); ++r) {
        // The separator row carries no DocBtnItem, so the cast gives null and the row is reported
        // as "-".
        auto* b = qobject_cast<DocBtnItem*>(list->itemWidget(list->item(r)));
        rows << (b ? (b->isTop ? "P:" : "U:") + b->title : QStringLiteral("-"));
    }
    return rows;
}

// Rows count the separator too: with two pinned and two unpinned entries, row 2 is the separator
// and row 4 the second unpinned entry. The result is null for a separator row, so callers must
// pass the row of an entry.
DocBtnItem* rowButton(QListWidget* list, int row)
{
    return qobject_cast<DocBtnItem*>(list->itemWidget(list->item(row)));
}

// Writes a one-page map to the path and returns that path, or an empty string if the page can't be
// made or the save fails. Callers test for the empty string.
QString writeMap(const QString& path)
{
    JXDocument doc;
    if (!doc.createPage(-1))
        return QString();
    return doc.saveToJXMM(path, false, true) ? path : QString();
}

// Recent documents made of the names given, "*" marking the pinned ones (first in the list).
void fillRecent(const QDir& dir, const QStringList& names)
{
    // Each added entry goes to the front of the list, so adding from last to first leaves the
    // entries in the order of the names.
    for (int i = names.size() - 1; i >= 0; --i) {
        QString name = names[i];
        name.remove('*');
        recent().addOpenFileInfo(dir.filePath(name), 1, QString());
    }
    // Pinning moves an entry to the top: pin from the last pinned one up.
    for (int i = names.size() - 1; i >= 0; --i)
        if (names[i].startsWith('*')) {
            // The list is read again for each pinned name because the previous move shifted the
            // indexes. For "*p0", "*p1", "u2" the steps give p1, p0, u2 and then p0, p1, u2.
            const QVector<RecFileInfo> now = recent().getRecentFiles();
            for (int e = 0; e < now.size(); ++e)
                if (now[e].name == names[i].mid(1))
                    recent().moveRecentFileTop(e);
        }
}

// The pin and close buttons are shared by all rows and move to the row under the pointer, so the
// row must get an Enter event before the click. The caller reads the static button pointer before
// that event, so it must already be set when this is called. A failed comparison returns from this
// helper without clicking.
void hoverAndPress(DocBtnItem* row, QToolButton* button)
{
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(row, &enter);
    QCOMPARE(button->parentWidget(), row);
    button->click();
}

} // namespace

// Qt Test calls init and cleanup around each data row as well as each plain test, so no row sees
// recent entries left by another.
class TestFilemenuOpenPage : public QObject
{
    Q_OBJECT
private:
    // Set by init and handed back in cleanup; it is valid only while a test runs.
    TestConfigDir* m_config = nullptr;

    // Shows the window, opens the file menu on its Open page and returns that page. It returns
    // null if the window isn't exposed in time, which is why each test verifies the result before
    // using it. Fill the recent list before calling it, since the tests read the rows straight
    // afterwards.
    OpenPage* showOpenPage(QMainWindow& w)
    {
        AppFrame& frame = *AppFrame::of(&w);
        w.show();
        if (!QTest::qWaitForWindowExposed(&w))
            return nullptr;
        frame.get<FileMenuForCanvas>()->showFileMenuOpen(0);
        return frame.commands<FileMenuCommands>()->openPage();
    }

private slots:
    void init()
    {
        // The fresh configuration comes first, so that clearing the recent list acts on the test's
        // own settings.
        m_config = openFreshConfig();
        recent().clearAll();
    }
    void cleanup() { closeFreshConfig(m_config); }

    void rowsAndEntries_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("empty") << QStringList() << QStringList();
        // The separator is expected only when both groups have entries; the two cases below have
        // one group and no separator.
        QTest::newRow("pinned and not") << QStringList{"*p0.rmfx", "*p1.rmfx", "u2.rmfx", "u3.rmfx"}
                                        << QStringList{"P:p0.rmfx", "P:p1.rmfx", "-", "U:u2.rmfx", "U:u3.rmfx"};
        QTest::newRow("only pinned") << QStringList{"*p0.rmfx", "*p1.rmfx"} << QStringList{"P:p0.rmfx", "P:p1.rmfx"};
        QTest::newRow("only unpinned") << QStringList{"u0.rmfx", "u1.rmfx"} << QStringList{"U:u0.rmfx", "U:u1.rmfx"};
    }
    void rowsAndEntries()
    {
        QFETCH(QStringList, names);
        QFETCH(QStringList, rows);
        QTemporaryDir dir;
        fillRecent(QDir(dir.path()), names);
        const auto mainWindow = makeMainWindow();
        QMainWindow& w = *mainWindow;
        OpenPage* page = showOpenPage(w);
        QVERIFY(page);
        QCOMPARE(rowKinds(page->recentFilesList()), rows);
        // Every row maps back to the entry it shows.
        const QVector<RecFileInfo> entries = recent().getRecentFiles();
        // Row numbers and entry indexes differ after the separator: in the mixed case row 3 shows
        // u2.rmfx, which is entry 2. The mid(2) call drops the "P:" or "U:" mark before the names
        // are compared.
        for (int r = 0; r < rows.size(); ++r)
            if (rows[r] != "-")
                QCOMPARE(entries.at(OpenPage::entryForRow(entries, r)).name, rows[r].mid(2));
    }

    void locationsOfTheBuild()
    {
        const auto mainWindow = makeMainWindow();
        QMainWindow& w = *mainWindow;
        AppFrame& frame = *AppFrame::of(mainWindow.get());
        OpenPage* page = showOpenPage(w);
        QVERIFY(page);
        // The location table and the page stack run in parallel: selecting row n shows stack page
        // n. Adding or moving a location means changing both, along with the row numbers used by
        // the drive tests below.
        QCOMPARE(page->locationTable()->rowCount(), 5);
        QCOMPARE(page->stack()->count(), 5);
        QCOMPARE(page->locationTable()->item(0, 0)->text(), QString("Recent"));
        QCOMPARE(page->locationTable()->item(2, 0)->text(), QString("Personal Cloud"));
        QCOMPARE(page->locationTable()->item(3, 0)->text(), QString("Dropbox"));
        QCOMPARE(page->locationTable()->item(4, 0)->text(), QString("Google Drive"));
        QCOMPARE(page->stack()->widget(3), page->dropboxPage());
        QCOMPARE(page->stack()->widget(4), page->googleDrivePage());
        // Choosing Computer shows its page and is remembered for the next visit.
        page->locationTable()->setCurrentCell(1, 0);
        QCOMPARE(page->stack()->currentIndex(), 1);
        QCOMPARE(frame.commands<FileMenuCommands>()->openLocationRow(), 1);
        // Leaves the menu and enters it again by hand. The row must still be 1 after the refresh
        // and the activation, so neither may reset the choice to the first location.
        frame.backstageView()->close();
        frame.get<FileMenuForCanvas>()->refreshFileMenu();
        frame.backstageView()->setActivePage(page->page());
        frame.get<FileMenuForCanvas>()->activateFileMenuPage();
        QCOMPARE(page->locationTable()->currentRow(), 1);
        // Without a service address the personal cloud page says so instead of loading anything.
        QVERIFY(page->stack()->widget(2)->objectName() == "personalCloudMessage");
    }

    void clickOpensTheEntryShown()
    {
        QTemporaryDir dir;
        const QDir d(dir.path());
        QStringList names{"*p0.rmfx", "*p1.rmfx", "u2.rmfx", "u3.rmfx"};
        // The loop variable is a copy because remove changes the string in place; the names
        // themselves must keep their "*" for fillRecent.
        for (QString n : names)
            QVERIFY(!writeMap(d.filePath(n.remove('*'))).isEmpty());
        fillRecent(d, names);
        const auto mainWindow = makeMainWindow();
        QMainWindow& w = *mainWindow;
        AppFrame& frame = *AppFrame::of(mainWindow.get());
        OpenPage* page = showOpenPage(w);
        QVERIFY(page);
        // Checked before the click so that the hidden menu afterwards can be put down to the
        // click.
        QVERIFY(frame.backstageView()->isVisible());
        // Row 4 is u3.rmfx, since rows 0 and 1 are pinned and row 2 is the separator.
        rowButton(page->recentFilesList(), 4)->click();
        QVERIFY(!frame.backstageView()->isVisible());
        QVERIFY(frame.mdiView()->document());
        QCOMPARE(frame.mdiView()->document()->localPath(), d.filePath("u3.rmfx"));
        // The opened document comes first among the unpinned entries.
        QCOMPARE(recent().getRecentFiles().at(2).name, QString("u3.rmfx"));
    }

    void closeRemovesRowAndSeparator_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<int>("row");
        QTest::addColumn<QStringList>("rows");
        // Closing the only pinned entry empties the pinned group, so the separator has to go with
        // it. The row column counts the separator, which makes the last unpinned entry of the
        // third case row 4, not 3.
        QTest::newRow("lone pinned") << QStringList{"*p0.rmfx", "u1.rmfx", "u2.rmfx"} << 0
                                     << QStringList{"U:u1.rmfx", "U:u2.rmfx"};
        QTest::newRow("one of two pinned") << QStringList{"*p0.rmfx", "*p1.rmfx", "u2.rmfx"} << 1
                                           << QStringList{"P:p0.rmfx", "-", "U:u2.rmfx"};
        QTest::newRow("last unpinned") << QStringList{"*p0.rmfx", "*p1.rmfx", "u2.rmfx", "u3.rmfx"} << 4
                                       << QStringList{"P:p0.rmfx", "P:p1.rmfx", "-", "U:u2.rmfx"};
    }
    void closeRemovesRowAndSeparator()
    {
        QFETCH(QStringList, names);
        QFETCH(int, row);
        QFETCH(QStringList, rows);
        QTemporaryDir dir;
        fillRecent(QDir(dir.path()), names);
        const auto mainWindow = makeMainWindow();
        QMainWindow& w = *mainWindow;
        OpenPage* page = showOpenPage(w);
        QVERIFY(page);
        hoverAndPress(rowButton(page->recentFilesList(), row), DocBtnItem::s_closeButton);
        QCOMPARE(rowKinds(page->recentFilesList()), rows);
        // The stored list must lose the same entry as the widget. It has no separator, so the
        // filter removes "-" from the expected rows: "P:p0.rmfx", "-", "U:u2.rmfx" becomes two
        // strings.
        QStringList stored;
        for (const RecFileInfo& e : recent().getRecentFiles())
            stored << QString(e.isTop ? "P:" : "U:") + e.name;
        QCOMPARE(stored, rows.filter(QRegularExpression("^[PU]:")));
        // The shared buttons outlive the rows they sat on.
        QTRY_VERIFY(DocBtnItem::s_closeButton);
    }

    void pinAndUnpin()
    {
        QTemporaryDir dir;
        fillRecent(QDir(dir.path()), {"*p0.rmfx", "u1.rmfx", "u2.rmfx"});
        const auto mainWindow = makeMainWindow();
        QMainWindow& w = *mainWindow;
        OpenPage* page = showOpenPage(w);
        QVERIFY(page);
        // Row 3 is u2.rmfx, after p0, the separator and u1. A newly pinned entry goes above those
        // already pinned.
        hoverAndPress(rowButton(page->recentFilesList(), 3), DocBtnItem::s_topButton);
        QCOMPARE(rowKinds(page->recentFilesList()), QStringList({"P:u2.rmfx", "P:p0.rmfx", "-", "U:u1.rmfx"}));
        // Pinning a pinned entry changes nothing.
        hoverAndPress(rowButton(page->recentFilesList(), 1), DocBtnItem::s_topButton);
        QCOMPARE(rowKinds(page->recentFilesList()), QStringList({"P:u2.rmfx", "P:p0.rmfx", "-", "U:u1.rmfx"}));
        // An unpinned entry becomes the first of the unpinned group, so u2 lands ahead of u1 and
        // does not return to its old place behind it.
        hoverAndPress(rowButton(page->recentFilesList(), 0), DocBtnItem::s_notTopButton);
        QCOMPARE(rowKinds(page->recentFilesList()), QStringList({"P:p0.rmfx", "-", "U:u2.rmfx", "U:u1.rmfx"}));
    }

    void localEntryRules_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("create");
        QTest::addColumn<QString>("message");
        // An empty message means the entry must open with no dialog. The xmind case is written by
        // the same writeMap as the one that opens, so it is the file name that gets it refused,
        // while the capitals case shows that the suffix is compared without regard to case.
        QTest::newRow("missing") << "gone.rmfx" << false << "Ramiflow|This document doesn't exist.";
        QTest::newRow("other format") << "map.xmind" << true << "Ramiflow|This file has format error.";
        QTest::newRow("suffix in capitals") << "MAP.RMFX" << true << QString();
    }
    void localEntryRules()
    {
        QFETCH(QString, file);
        QFETCH(bool, create);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const QString path = QDir(dir.path()).filePath(file);
        if (create)
            QVERIFY(!writeMap(path).isEmpty());
        recent().addOpenFileInfo(path, 1, QString());
        const auto mainWindow = makeMainWindow();
        QMainWindow& w = *mainWindow;
        AppFrame& frame = *AppFrame::of(mainWindow.get());
        OpenPage* page = showOpenPage(w);
        QVERIFY(page);
        // The answer has to be queued before the click, because a modal dialog runs its own event
        // loop and the click would not return until it is closed.
        ModalResponder responder;
        if (!message.isEmpty())
            responder.answer(QMessageBox::Ok);
        rowButton(page->recentFilesList(), 0)->click();
        QVERIFY(responder.waitDone());
        if (message.isEmpty()) {
            QVERIFY(responder.seen().isEmpty());
            QCOMPARE(frame.mdiView()->document()->localPath(), path);
            // Opening a listed file reuses its entry; a second one for the same path would make
            // this 2.
            QCOMPARE(recent().getRecentFiles().size(), 1);
        } else {
            QCOMPARE(responder.seen().value(0), message);
            // A refused local entry is dropped from the stored list and from the page, and the
            // menu stays open for another choice.
            QVERIFY(recent().getRecentFiles().isEmpty());
            QCOMPARE(page->recentFilesList()->count(), 0);
            QVERIFY(frame.backstageView()->isVisible());
        }
    }

    // A drive entry without a saved token downloads nothing: the Open page
    // shows the drive's place, where the user signs in again.
    void driveEntryWithoutTokenShowsTheDrive_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("row");
        // The row is the drive's place in the location table, 4 for Google Drive and 3 for
        // Dropbox, as checked in locationsOfTheBuild.
        QTest::newRow("Google Drive") << "P1#$#F1#$#/GoogleDrive/plans/a.rmfx" << 4;
        QTest::newRow("Dropbox") << "#$#/Dropbox/plans/b.rmfx" << 3;
    }
    void driveEntryWithoutTokenShowsTheDrive()
    {
        QFETCH(QString, path);
        QFETCH(int, row);
        config().googleDriveToken.clear();
        config().dropboxToken.clear();
        recent().addOpenFileInfo(path, 0, QString());
        const auto mainWindow = makeMainWindow();
        QMainWindow& w = *mainWindow;
        OpenPage* page = showOpenPage(w);
        QVERIFY(page);
        // The count is taken just before the click, so the later comparison shows that no document
        // was created.
        const int before = JXView::s_documents.size();
        rowButton(page->recentFilesList(), 0)->click();
        QCOMPARE(page->locationTable()->currentRow(), row);
        QCOMPARE(page->stack()->currentIndex(), row);
        QVERIFY(!drive::driveQuickBusy);
        QCOMPARE(JXView::s_documents.size(), before);
        // Unlike a missing local file, the drive entry stays in the list, so it can be used again
        // after signing in.
        QCOMPARE(recent().getRecentFiles().size(), 1);
    }

    void recentFolderOpensFilteredDialog()
    {
        QTemporaryDir dir;
        const QDir d(dir.path());
        QVERIFY(!writeMap(d.filePath("a.rmfx")).isEmpty());
        // Adding a file also records its folder, and deleting the file's entry leaves the folder
        // behind. With the file list empty, the last check of this test can only pass if opening
        // from the dialog adds the file again.
        recent().addOpenFileInfo(d.filePath("a.rmfx"), 1, QString());
        recent().delRecentFile(0);
        QCOMPARE(recent().getRecentFolder().size(), 1);
        const auto mainWindow = makeMainWindow();
        QMainWindow& w = *mainWindow;
        AppFrame& frame = *AppFrame::of(mainWindow.get());
        OpenPage* page = showOpenPage(w);
        QVERIFY(page);
        page->locationTable()->setCurrentCell(1, 0);
        QCOMPARE(page->recentFoldersList()->count(), 1);
        ModalResponder responder;
        QStringList filters;
        QString folder;
        // Runs while the dialog is open. It captures filters and folder by reference, so they must
        // live until waitDone returns; the checks on them come later, because a failed QVERIFY in
        // here leaves only the lambda.
        responder.answer([&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            QVERIFY(dialog);
            filters = dialog->nameFilters();
            folder = dialog->directory().absolutePath();
            dialog->selectFile(d.filePath("a.rmfx"));
            // The name field may keep its own text: type the choice into it.
            if (auto* edit = dialog->findChild<QLineEdit*>("fileNameEdit"))
                edit->setText("a.rmfx");
            // QFileDialog declares accept as protected, while in QDialog it is public. The call is
            // virtual, so the file dialog's own handling of the choice still runs.
            static_cast<QDialog*>(dialog)->accept();
            if (dialog->isVisible())
                dialog->reject();   // a refused choice fails the test instead of hanging it
        });
        DocBtnItem* row = rowButton(page->recentFoldersList(), 0);
        QTest::mouseClick(row, Qt::LeftButton);
        QVERIFY(responder.waitDone());
        // documents first, then each map the importers read
        QVERIFY2(filters.value(0).contains("*.rmfx") && filters.value(0).contains("*.opml"), qPrintable(filters.join(";;")));
        QVERIFY(filters.contains("Halvex Ramiflow XML Files (*.rmfx)"));
        QVERIFY(filters.contains("FreeMind Files (*.mm)"));
        QCOMPARE(folder, QDir(dir.path()).absolutePath());
        QCOMPARE(frame.mdiView()->document()->localPath(), d.filePath("a.rmfx"));
        QVERIFY(!frame.backstageView()->isVisible());
        QCOMPARE(recent().getRecentFiles().value(0).path, d.filePath("a.rmfx"));
    }

    void missingRecentFolderLeavesTheList()
    {
        QString gone;
        {
            // The inner scope deletes the directory when it ends, so the recorded folder no longer
            // exists by the time the window is built.
            QTemporaryDir dir;
            gone = dir.path();
            recent().addOpenFileInfo(QDir(gone).filePath("a.rmfx"), 1, QString());
        }
        const auto mainWindow = makeMainWindow();
        QMainWindow& w = *mainWindow;
        OpenPage* page = showOpenPage(w);
        QVERIFY(page);
        ModalResponder responder;
        responder.answer("OK");
        QTest::mouseClick(rowButton(page->recentFoldersList(), 0), Qt::LeftButton);
        QVERIFY(responder.waitDone());
        QCOMPARE(responder.seen().value(0), QString("Ramiflow|The folder does not exist."));
        // The folder must leave both the stored list and the widget once the message is answered.
        QVERIFY(recent().getRecentFolder().isEmpty());
        QCOMPARE(page->recentFoldersList()->count(), 0);
    }
    // A recent cloud entry that is not open is downloaded and opens as a cloud document.
    void recentCloudEntryDownloads_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QByteArray>("signPath");
        QTest::addColumn<QByteArray>("bucketPath");
        QTest::addColumn<QString>("remote");
        // The entry, the bucket path and the remote path differ by kind. A personal entry has no
        // user name and gets "jdoe" added for the bucket; a team entry starts with "jdoe", which
        // is cut from the remote path: "jdoe/Team/12/Plan.rmfx" becomes "/Team/12/Plan.rmfx". The
        // 42 in the signing path is the id of the user signed in below.
        QTest::newRow("personal") << 2 << "/Personal/Docs/Plan.rmfx" << QByteArray("/api/oss/42/obj")
                                  << QByteArray("/oss/jdoe/Personal/Docs/Plan.rmfx") << "/Personal/Docs/Plan.rmfx";
        QTest::newRow("team") << 3 << "jdoe/Team/12/Plan.rmfx" << QByteArray("/api/oss/42/team/obj")
                              << QByteArray("/oss/jdoe/Team/12/Plan.rmfx") << "/Team/12/Plan.rmfx";
    }
    void recentCloudEntryDownloads()
    {
        QFETCH(int, type);
        QFETCH(QString, entry);
        QFETCH(QByteArray, signPath);
        QFETCH(QByteArray, bucketPath);
        QFETCH(QString, remote);
        QTemporaryDir dir;
        const QString map = writeMap(QDir(dir.path()).filePath("served.rmfx"));
        QVERIFY(!map.isEmpty());
        QFile served(map);
        QVERIFY(served.open(QIODevice::ReadOnly));
        FakeHttpServer server;
        // The market and service addresses are statics shared by the whole process, so the old
        // market value is kept here and put back at the end. They are set before the window is
        // built.
        const int market = JXVersion::s_langPackingID;
        JXVersion::s_langPackingID = 4;
        JXVersion::s_cloud = server.url("/").toString();
        SensitiveData::s_ossBucketUrl = server.url("/oss/").toString();
        SensitiveData::s_ossAccessKeyId = QStringLiteral("KEYID0123456789ABCDEFGHI");
        // The download takes two requests: one to the service for a signature, then one to the
        // bucket for the file itself. Both replies must be in place before the click.
        server.reply("GET", signPath, 200, R"({"status":"success","data":{"exp":1700000000,"sign":"s"}})");
        server.reply("GET", bucketPath, 200, served.readAll(), {{"ETag", "\"E\""}});
        recent().addOpenFileInfo(entry, unsigned(type), QString());
        {
            // The inner scope destroys the window before the addresses are cleared and while the
            // fake server is still running.
            const auto mainWindow = makeMainWindow();
            AppFrame& frame = *AppFrame::of(mainWindow.get());
            signInForTest(testUser("42", "T", "jdoe"), JXCloudManager::of(&frame));
            OpenPage* page = showOpenPage(*mainWindow);
            QVERIFY(page);
            // The spy is connected before the click so that the end of the download can't be
            // missed.
            QSignalSpy done(JXCloudManager::of(&frame), &JXCloudManager::downloadFinished);
            rowButton(page->recentFilesList(), 0)->click();
            QVERIFY(done.wait(10000));
            JXDocument* doc = frame.mdiView()->document();
            QVERIFY(doc);
            QCOMPARE(doc->remotePath, remote);
            // The quotes are part of the ETag value and must be kept as the server sent them.
            QCOMPARE(doc->eTag(), QStringLiteral("\"E\""));
            QVERIFY(!frame.backstageView()->isVisible());
            JXCloudManager::of(&frame)->signOut();
        }
        JXVersion::s_langPackingID = market;
        JXVersion::s_cloud.clear();
        SensitiveData::s_ossBucketUrl.clear();
        SensitiveData::s_ossAccessKeyId.clear();
    }
};

// Supplies main with an application object. The moc output is included below because the Q_OBJECT
// class is declared in a source file and not in a header.
QTEST_MAIN(TestFilemenuOpenPage)
#include "test_filemenu_openpage.moc"
