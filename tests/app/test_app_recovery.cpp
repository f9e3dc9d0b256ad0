/*
 * Runs the file recovery dialog over real files in a throwaway configuration folder and checks its
 * rows, its deletions, the opening of a backup and the cases where it has nothing to show. Backups
 * come either from writeBackups(), which plants small files with fixed times, or from the
 * documents' own saveBackup(). Dialog slots are invoked by name, and a ModalResponder gets its
 * answer before the call that raises a prompt, because that call does not return until the prompt
 * is closed. Open documents live in the static JXView::s_documents, so a test that leaves maps
 * open depends on cleanup() to empty it.
 */
#include <QDateTime>
#include <QFile>
#include <QListWidget>
#include <QMainWindow>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include "AppFrame.h"
#include "AppWindow.h"
#include "FileRecoveryDialog.h"
#include "JXConfig.h"
#include "JXDocument.h"
#include "JXView.h"
#include "DocumentCommands.h"
#include "MdiTitle.h"
#include "ModalResponder.h"
#include "TestConfigDir.h"

class TestAppRecovery : public QObject
{
    Q_OBJECT
private:
    // Outlives the window: init() creates it first and cleanup() deletes it last, so the window is
    // built and torn down while the test configuration is in place.
    TestConfigDir* m_config = nullptr;
    // Released from the smart pointer of makeMainWindow(), so cleanup() has to delete it.
    QMainWindow* m_window = nullptr;
    // Borrowed from m_window and valid only between init() and cleanup().
    AppFrame* m_frame = nullptr;

    // Backups a, b, c modified at 10:00, 10:05 and 10:10 on 1 August 2022.
    QStringList writeBackups()
    {
        QStringList paths;
        // Local time, as no time zone is given. The row text is checked against the same local
        // clock, so the result does not depend on where the test runs.
        const QDateTime base(QDate(2022, 8, 1), QTime(10, 0));
        const char* names[] = {"a.rmfx", "b.rmfx", "c.rmfx"};
        for (int i = 0; i < 3; ++i) {
            const QString name = QStringLiteral("autosave/") + names[i];
            m_config->writeFile(name, "backup");
            // The content is written first and the time set afterwards, since a later write would
            // move the modification time to now. setFileTime() needs an open file.
            QFile f(m_config->filePath(name));
            f.open(QIODevice::ReadWrite);
            // Steps of 300 s: i = 0, 1, 2 give 10:00, 10:05 and 10:10. Newest first is therefore
            // c, b, a, the reverse of the order by name, so a list sorted by name fails the tests.
            f.setFileTime(base.addSecs(300 * i), QFileDevice::FileModificationTime);
            f.close();
            paths << m_config->filePath(name);
        }
        return paths;
    }
    // The path sits in the row's widget, not in the list item. A row without a RecoveryItem gives
    // an empty string, which then fails the caller's comparison.
    static QString rowPath(FileRecoveryDialog& d, int row)
    {
        auto* item = qobject_cast<RecoveryItem*>(d.list()->itemWidget(d.list()->item(row)));
        return item ? item->filePath() : QString();
    }

private slots:
    // The order counts: the folder, then the configuration, then the window that is built on both.
    void init()
    {
        m_config = new TestConfigDir;
        JXConfig::instance().reset();
        JXDocument::s_config = &JXConfig::instance();
        m_window = makeMainWindow().release();
        m_frame = AppFrame::of(m_window);
    }
    void cleanup()
    {
        delete m_window;
        m_window = nullptr;
        JXView::s_documents.clear();
        delete m_config;
        m_config = nullptr;
    }

    // The newest backup is row 0 and is current without a click, so Open is enabled from the
    // start. These names hold no tilde, so the label is the plain base name above the modification
    // time.
    void listsNewestFirst()
    {
        writeBackups();
        FileRecoveryDialog d(m_window, false);
        QCOMPARE(d.list()->count(), 3);
        QVERIFY(rowPath(d, 0).endsWith("c.rmfx"));
        QVERIFY(rowPath(d, 2).endsWith("a.rmfx"));
        auto* item = qobject_cast<RecoveryItem*>(d.list()->itemWidget(d.list()->item(0)));
        QCOMPARE(item->text(), QString("c\n2022-08-01 10:10"));
        QCOMPARE(d.currentItem(), item);
        QVERIFY(d.openButton()->isEnabled());
    }

    // The name ends at the last tilde: "Plan~2~4df13e11" gives "Plan~2", so a tilde of the
    // document's own name survives. Without a tilde the whole base name is shown.
    void rowShowsTheDocumentName_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("shown");
        QTest::newRow("backup of a document") << "Map1~45684393.rmfx" << "Map1";
        QTest::newRow("tilde in the document name") << "Plan~2~4df13e11.rmfx" << "Plan~2";
        QTest::newRow("no backup mark") << "notes.rmfx" << "notes";
    }
    void rowShowsTheDocumentName()
    {
        QFETCH(QString, file);
        QFETCH(QString, shown);
        m_config->writeFile(QStringLiteral("autosave/") + file, "backup");
        FileRecoveryDialog d(m_window, false);
        QCOMPARE(d.list()->count(), 1);
        auto* item = qobject_cast<RecoveryItem*>(d.list()->itemWidget(d.list()->item(0)));
        // Part 0 of the text is the name line. The second line is left out of the comparison
        // because this file carries the time of the test run.
        QCOMPARE(item->text().section(QLatin1Char('\n'), 0, 0), shown);
        QCOMPARE(item->toolTip(), item->text());
    }

    // The rows are c, b, a. Deleting row 2 or row 1 makes the row above current (b, then c); row 0
    // has none above, so the next one, b, takes its place.
    void deleteMovesCurrent_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("current");
        QTest::newRow("row 0") << 0 << "b.rmfx";
        QTest::newRow("row 2") << 2 << "b.rmfx";
        QTest::newRow("row 1") << 1 << "c.rmfx";
    }
    void deleteMovesCurrent()
    {
        QFETCH(int, row);
        QFETCH(QString, current);
        writeBackups();
        FileRecoveryDialog d(m_window, false);
        // Read before the deletion, since afterwards the same row number stands for another backup
        // or for none.
        const QString removed = rowPath(d, row);
        d.list()->setCurrentRow(row);
        QMetaObject::invokeMethod(&d, "itemReleasedRecovery");
        ModalResponder responder;
        responder.answer("Yes");
        QMetaObject::invokeMethod(&d, "deleteRecovery");
        QVERIFY(responder.waitDone());
        QVERIFY(!QFile::exists(removed));
        QCOMPARE(d.list()->count(), 2);
        QVERIFY(d.currentItem());
        QVERIFY(d.currentItem()->filePath().endsWith(current));
    }

    // One dialog is asked twice: No must keep the row, Yes must remove it. With the list empty,
    // none of the three buttons has a row to act on.
    void deletingLastRowDisablesButtons()
    {
        m_config->writeFile("autosave/only.rmfx", "x");
        FileRecoveryDialog d(m_window, false);
        ModalResponder responder;
        responder.answer("No");
        QMetaObject::invokeMethod(&d, "deleteRecovery");
        QVERIFY(responder.waitDone());
        QCOMPARE(d.list()->count(), 1);
        responder.answer("Yes");
        QMetaObject::invokeMethod(&d, "deleteRecovery");
        QVERIFY(responder.waitDone());
        QCOMPARE(d.list()->count(), 0);
        QVERIFY(!d.openButton()->isEnabled());
        QVERIFY(!d.deleteButton()->isEnabled());
        QVERIFY(!d.deleteAllButton()->isEnabled());
    }

    // One question covers all three files. Refusing it leaves both files and rows in place, and
    // the same dialog can be asked again.
    void deleteAllAsksOnce()
    {
        const QStringList paths = writeBackups();
        FileRecoveryDialog d(m_window, false);
        ModalResponder responder;
        responder.answer("No");
        QMetaObject::invokeMethod(&d, "deleteAllRecovery");
        QVERIFY(responder.waitDone());
        QCOMPARE(responder.seen().size(), 1);
        for (const QString& p : paths)
            QVERIFY(QFile::exists(p));
        QCOMPARE(d.list()->count(), 3);
        responder.answer("Yes");
        QMetaObject::invokeMethod(&d, "deleteAllRecovery");
        QVERIFY(responder.waitDone());
        for (const QString& p : paths)
            QVERIFY(!QFile::exists(p));
        QCOMPARE(d.list()->count(), 0);
        QVERIFY(!d.currentItem());
        QVERIFY(!d.deleteAllButton()->isEnabled());
    }

    // Delete All leaves nothing to open or delete: the dialog closes.
    void deleteAllClosesTheDialog_data()
    {
        QTest::addColumn<bool>("filesLeft");
        QTest::newRow("asked, then deleted") << true;
        QTest::newRow("files gone already") << false;
    }
    void deleteAllClosesTheDialog()
    {
        QFETCH(bool, filesLeft);
        const QStringList paths = writeBackups();
        FileRecoveryDialog d(m_window, false);
        // Removed after the dialog has read the folder, so its three rows stand for files that no
        // longer exist.
        if (!filesLeft)
            for (const QString& p : paths)
                QVERIFY(QFile::remove(p));
        d.show();
        QVERIFY(d.isVisible());
        ModalResponder responder;
        if (filesLeft)
            responder.answer("Yes");
        d.deleteAllButton()->click();
        QVERIFY(responder.waitDone());
        // With no file left to lose there is no question, yet the rows are cleared and the dialog
        // closes just as after a Yes.
        QCOMPARE(responder.seen().size(), filesLeft ? 1 : 0);
        QCOMPARE(d.list()->count(), 0);
        QVERIFY(!d.isVisible());
        QCOMPARE(d.result(), int(QDialog::Rejected));
        for (const QString& p : paths)
            QVERIFY(!QFile::exists(p));
    }

    // The second constructor argument makes the difference: with no backups, true closes the
    // dialog at once, while false keeps it for showing.
    void crashVariantWithoutBackupsIsNeverShown()
    {
        FileRecoveryDialog d(m_window, true);
        QVERIFY(d.closedAtOnce());
        ModalResponder responder;
        // No answer is queued, so a dialog that really opened here would hold up the test.
        QCOMPARE(d.exec(), int(QDialog::Rejected));
        QVERIFY(responder.seen().isEmpty());
        // The on-demand variant is shown with its buttons off.
        FileRecoveryDialog onDemand(m_window, false);
        QVERIFY(!onDemand.closedAtOnce());
        QVERIFY(!onDemand.openButton()->isEnabled());
    }

    void openOpensTheSelectedBackup()
    {
        // Two real backups written by the auto-save of two maps.
        m_frame->commands<DocumentCommands>()->newDrawing();
        m_frame->commands<DocumentCommands>()->newDrawing();
        // The backup is written while the map counts as modified; the flag is then cleared so that
        // closing asks nothing. The close below leaves these backups on disk.
        for (JXDocument* doc : JXView::s_documents) {
            doc->setModified(true, false);
            QVERIFY(doc->saveBackup(doc, true));
            doc->setModified(false, false);
        }
        // Closing takes the map out of s_documents, so the first entry is fetched anew in each
        // round instead of iterating over a changing list.
        while (!JXView::s_documents.isEmpty())
            QVERIFY(m_frame->commands<DocumentCommands>()->closeDocument(JXView::s_documents.first()));
        FileRecoveryDialog d(m_window, true);
        QCOMPARE(d.list()->count(), 2);
        // The list selects one row at a time.
        d.list()->setCurrentRow(1);
        const QString chosen = rowPath(d, 1);
        QMetaObject::invokeMethod(&d, "accept");
        QCOMPARE(JXView::s_documents.size(), 1);
        QCOMPARE(m_frame->tabStrip()->count(), 1);
        // opened as an unsaved map of its first name, with no file: Save asks where
        JXDocument* recovered = JXView::s_documents.first();
        QVERIFY(recovered->filePath().isEmpty());
        QVERIFY(recovered->isModified());
        // For example "Map1~45684393.rmfx" has the base name "Map1~45684393", and the part before
        // the last tilde, "Map1", is the name of the opened map.
        const QString name = QFileInfo(chosen).completeBaseName();
        QCOMPARE(recovered->fileName(), name.left(name.lastIndexOf('~')));
        QVERIFY(!recovered->fileName().isEmpty());
        QVERIFY(m_window->windowTitle().contains(recovered->fileName() + " *"));
        ModalResponder responder;
        QString asked;
        // A function instead of a button: it notes the title and rejects the dialog, so the save
        // ends without a file.
        responder.answer([&asked](QWidget* dialog) {
            asked = dialog->windowTitle();
            static_cast<QDialog*>(dialog)->reject();
        });
        m_frame->commands<DocumentCommands>()->save(4);
        QVERIFY(responder.waitDone());
        QCOMPARE(asked, QString("Save As"));
        // still unsaved: its backup is kept, as the map's own
        QCOMPARE(FileRecoveryDialog::backupFiles().size(), 2);
        QVERIFY(QFile::exists(recovered->backupFilePath()));
        QVERIFY(recovered->isModified());
        for (JXDocument* doc : JXView::s_documents)
            doc->setModified(false, false);
        m_frame->commands<DocumentCommands>()->closeAllDocuments();
    }

    // A map opened from its backup and then closed with its changes dropped
    // leaves no backup behind to be offered again; one kept open still has it.
    void droppedRecoveredMapLeavesNoBackup()
    {
        // a saved map changed since: its backup is named after its file
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        m_frame->commands<DocumentCommands>()->newDrawing();
        JXDocument* doc = JXView::s_documents.first();
        QVERIFY(doc->save(folder.filePath("Plan.rmfx")));
        doc->setModified(true, false);
        // The change reaches only the backup, not Plan.rmfx. With the flag cleared the close is
        // silent and leaves the backup as the one trace of it.
        QVERIFY(doc->saveBackup(doc, true));
        doc->setModified(false, false);
        QVERIFY(m_frame->commands<DocumentCommands>()->closeDocument(doc));
        QCOMPARE(FileRecoveryDialog::backupFiles().size(), 1);
        FileRecoveryDialog d(m_window, true);
        QCOMPARE(d.list()->count(), 1);
        d.list()->setCurrentRow(0);
        QMetaObject::invokeMethod(&d, "accept");
        QCOMPARE(JXView::s_documents.size(), 1);
        QVERIFY(JXView::s_documents.first()->isModified());
        // Opening a backup does not use it up: it has to last until the map is saved or dropped.
        QCOMPARE(FileRecoveryDialog::backupFiles().size(), 1);
        ModalResponder responder;
        // The recovered map is modified, so closing asks, and this answer must remove the backup
        // as well.
        responder.answer("Don't Save");
        QVERIFY(m_frame->commands<DocumentCommands>()->closeAllDocuments());
        QVERIFY(responder.waitDone());
        QVERIFY(JXView::s_documents.isEmpty());
        QCOMPARE(FileRecoveryDialog::backupFiles(), QStringList());
        FileRecoveryDialog again(m_window, true);
        QVERIFY(again.closedAtOnce());
    }

    // Without a main window list() is null and must not be used; exec() returns Rejected instead
    // of waiting.
    void noMainWindowBuildsNothing()
    {
        FileRecoveryDialog d(nullptr, true);
        QVERIFY(!d.list());
        QCOMPARE(d.exec(), int(QDialog::Rejected));
    }
};

QTEST_MAIN(TestAppRecovery)
#include "test_app_recovery.moc"
