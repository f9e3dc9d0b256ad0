// Opening, importing, saving and switching documents through the main window's commands.
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QShortcut>
#include <QTemporaryDir>
#include <QtTest>

#include "ActionManager.h"
#include "DocumentCommands.h"
#include "GCustomShortcut.h"
#include "ImportCommands.h"
#include "JXConfig.h"
#include "JXMMShape.h"
#include "JXPage.h"
#include "JXText.h"
#include "JXRecentFileManager.h"
#include "JXVersion.h"
#include "MainWindow.h"
#include "MdiTitle.h"
#include "ModalResponder.h"
#include "QtitanRibbon.h"
#include "ShortcutCommands.h"
#include "app_fixtures.h"
#include "app_test_config.h"
#include "TestSupport.h"
#include "UnitUtil.h"

namespace {

// Fits ModalResponder::answer() as a ready-made reply. The cast is unchecked, so it may only be
// given to a window that is a QDialog.
void rejectDialog(QWidget* dialog)
{
    static_cast<QDialog*>(dialog)->reject();
}

// Both sides go through cleanPath, so "a//b" and "a/./b" count as the same file. Upper and lower
// case still differ.
bool inRecentFiles(const QString& path)
{
    for (const auto& e : JXConfig::instance().recentFileManager().getRecentFiles())
        if (QDir::cleanPath(e.path) == QDir::cleanPath(path))
            return true;
    return false;
}

} // namespace

// Each test builds its own main window, takes the command objects from its AppFrame and runs them
// as the user's commands would. Modal windows block the command that opens them, so the replies
// are queued in a ModalResponder before the command is called, in the order the windows will
// appear. Afterwards waitDone() is checked and seen() gives the windows' texts in that same order,
// index 0 first. Files are written to a temporary folder that is new for each test and data row.
class TestAppDocuments : public QObject
{
    Q_OBJECT
private:
    // Plain pointers, because init() and cleanup() make and free them around each test and each
    // data row, not with the test object.
    TestConfigDir* m_config = nullptr;
    QTemporaryDir* m_tmp = nullptr;
    int m_pack = 0;

    // A saved one-page map at name in the test folder.
    QString savedMap(AppFrame& frame, const QString& name)
    {
        frame.commands<DocumentCommands>()->newMapDocument();
        JXDocument* doc = frame.mdiView()->document();
        const QString path = m_tmp->filePath(name);
        // Closing matters as much as saving: a later open must read the file from disk instead of
        // activating a tab that still holds it. An empty string tells the caller that one of the
        // two failed.
        if (!doc->save(path) || !frame.commands<DocumentCommands>()->closeDocument(doc))
            return QString();
        return path;
    }

private slots:
    void init()
    {
        m_config = openFreshConfig();
        m_tmp = new QTemporaryDir;
        // Remembered here because saveAsNames() changes the static value; cleanup() puts it back.
        m_pack = JXVersion::s_langPackingID;
    }
    void cleanup()
    {
        // QtTest runs cleanup() also after a failed check, so the pack is put back even when a
        // test stops halfway.
        JXVersion::s_langPackingID = m_pack;
        // customShortcutCommands() sets this marker on the shared instance; left there, it would
        // still be set in the tests that follow.
        GCustomShortcut::instance()->setResetMarker(QString());
        // The test's window is gone with the view its documents point to:
        // closeFreshConfig forgets them without touching them.
        delete m_tmp;
        closeFreshConfig(m_config);
    }

    // The Save As name check: which answers are written where, and which are refused.
    void saveAsNames_data()
    {
        QTest::addColumn<int>("pack");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("written");   // empty: nothing is written
        QTest::addColumn<QString>("told");
        // The limits are tested at the edge: the longest name accepted and one character more. The
        // extension does not count, since 80 letters plus ".rmfx" make 85 characters and are still
        // written.
        const QString n80(80, QLatin1Char('n')), n200(200, QLatin1Char('n'));
        QTest::newRow("dot in the name stays") << 1 << "report.v2" << "report.v2.rmfx" << "";
        // The typed extension is recognised whatever its case and replaced by the small one, not
        // followed by a second.
        QTest::newRow("own extension in capitals") << 1 << "Plan.RMFX" << "Plan.rmfx" << "";
        QTest::newRow("80 in the home pack") << 4 << n80 << n80 + ".rmfx" << "";
        QTest::newRow("81 in the home pack") << 4 << n80 + "n" << ""
                                             << "The file name cannot exceed 80 characters.";
        QTest::newRow("200 elsewhere") << 1 << n200 << n200 + ".rmfx" << "";
        QTest::newRow("201 elsewhere") << 1 << n200 + "n" << ""
                                       << "The file name cannot exceed 200 characters.";
        QTest::newRow("hash") << 1 << "a#b" << ""
                              << "These characters are not supported in file names:\n($ % ^ # & ? * : \" < > | \\ /)";
    }
    void saveAsNames()
    {
        QFETCH(int, pack);
        QFETCH(QString, typed);
        QFETCH(QString, written);
        QFETCH(QString, told);
        // Set before the window is built, so that the window and the dialog both work under the
        // row's pack.
        JXVersion::s_langPackingID = pack;
        const auto mainWindow = makeMainWindow();
        AppFrame& frame = *AppFrame::of(mainWindow.get());
        frame.commands<DocumentCommands>()->newMapDocument();
        JXDocument* doc = frame.mdiView()->document();
        ModalResponder responder;
        // filePath() only joins folder and name; it neither checks the name nor creates anything,
        // so forbidden characters reach the dialog as typed.
        responder.answerFile(m_tmp->filePath(typed));
        // A refused name brings three windows: the file dialog, the refusal and the file dialog
        // again. An accepted name brings only the first, so no further reply may be queued.
        if (!told.isEmpty()) {
            responder.answer("OK");
            responder.answer(rejectDialog);   // the question again: given up
        }
        frame.commands<DocumentCommands>()->saveAs();
        QVERIFY(responder.waitDone());
        QVERIFY2(responder.errors().isEmpty(), qPrintable(responder.errors().join('\n')));
        // The folder began empty, so this list is exactly what Save As left there, stray files
        // included.
        const QStringList files = QDir(m_tmp->path()).entryList(QDir::Files);
        // An entry of seen() is the window's title, a bar and the message as HTML. The expected
        // text is therefore escaped first and its line breaks turned into <br/> second; the other
        // way round the tags themselves would be escaped. In the "hash" row "&" becomes "&amp;".
        if (written.isEmpty()) {
            QVERIFY(files.isEmpty());
            QVERIFY(doc->filePath().isEmpty());
            // seen: the file dialog, then the refusal
            QCOMPARE(responder.seen().value(1),
                     QStringLiteral("Save As|") + told.toHtmlEscaped().replace('\n', QStringLiteral("<br/>")));
        } else {
            QCOMPARE(files, QStringList{written});
            QCOMPARE(doc->filePath(), m_tmp->filePath(written));
            QVERIFY(!doc->isModified());
            // A successful Save As also enters the file in the recent list;
            // failedSaveAsIsNotRecorded() checks the opposite case.
            QVERIFY(inRecentFiles(m_tmp->filePath(written)));
        }
    }

    // An export chosen in the Save As dialog keeps the extension the user typed when its
    // filter names it, and adds the filter's own otherwise.
    void saveAsExportKeepsTypedExtension_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("written");
        const QString jpeg = QStringLiteral("JPEG File Interchange Format(*.jpg;*.jpeg)");
        const QString bitmap = QStringLiteral("Windows Bitmap(*.bmp;*.dib)");
        QTest::newRow(".jpg typed") << jpeg << "map.jpg" << "map.jpg";
        QTest::newRow(".jpeg typed") << jpeg << "map.jpeg" << "map.jpeg";
        // The extension added is .jpeg, although the filter lists *.jpg first.
        QTest::newRow("none typed") << jpeg << "map" << "map.jpeg";
        QTest::newRow(".dib typed") << bitmap << "map.dib" << "map.dib";
        // .png is not among the JPEG filter's patterns, so it is taken as part of the name and the
        // filter's extension follows it.
        QTest::newRow("another filter's extension") << jpeg << "map.png" << "map.png.jpeg";
    }
    void saveAsExportKeepsTypedExtension()
    {
        QFETCH(QString, filter);
        QFETCH(QString, typed);
        QFETCH(QString, written);
        const auto mainWindow = makeMainWindow();
        AppFrame& frame = *AppFrame::of(mainWindow.get());
        frame.commands<DocumentCommands>()->newMapDocument();
        JXConfig::instance().imageScope = 1;
        ModalResponder responder;
        QString chosenFilter;
        // The reply captures locals by reference, which holds because they outlive the saveAs()
        // call during which it runs.
        responder.answer([&](QWidget* w) {
            auto* dialog = qobject_cast<QFileDialog*>(w);
            // If some other window comes first it is rejected, chosenFilter stays empty and the
            // comparison below fails instead of the test hanging.
            if (!dialog)
                return rejectDialog(w);
            const QStringList filters = dialog->nameFilters();
            // The filters are compared without outer blanks, but the dialog's own string is passed
            // on, as selectNameFilter() has to find it in its list.
            for (const QString& f : filters)
                if (f.trimmed() == filter)
                    dialog->selectNameFilter(f);
            // Read back from the dialog, so a filter it does not offer shows up as a mismatch
            // rather than as a file of the preselected type.
            chosenFilter = dialog->selectedNameFilter().trimmed();
            dialog->setDirectory(m_tmp->path());
            // Finds the name field inside Qt's own file dialog by its object name; a native dialog
            // has no such child.
            if (auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                edit->setText(typed);
            // QFileDialog declares accept() protected, so it is called through QDialog, where it
            // is public. Being virtual, it still runs the file dialog's version.
            static_cast<QDialog*>(dialog)->accept();
        });
        responder.answer(QDialogButtonBox::Ok);   // the picture's options
        frame.commands<DocumentCommands>()->saveAs();
        QVERIFY(responder.waitDone());
        QCOMPARE(chosenFilter, filter);
        // Comparing the whole list also catches a second file written under another extension.
        QCOMPARE(QDir(m_tmp->path()).entryList(QDir::Files), QStringList{written});
    }

    // A refused name asks again in the folder of the refused answer, and the second answer counts.
    void refusedNameAsksAgain()
    {
        const auto mainWindow = makeMainWindow();
        AppFrame& frame = *AppFrame::of(mainWindow.get());
        frame.commands<DocumentCommands>()->newMapDocument();
        JXDocument* doc = frame.mdiView()->document();
        // The refused answer has to point to a folder other than the starting one, or the test
        // could not tell whether the folder was remembered.
        QVERIFY(QDir(m_tmp->path()).mkdir("sub"));
        ModalResponder responder;
        responder.answerFile(m_tmp->filePath("sub/a&b"));
        responder.answer("OK");
        QString folder;
        responder.answer([&folder](QWidget* d) {
            auto* dialog = qobject_cast<QFileDialog*>(d);
            if (!dialog)
                return;
            // Taken before anything is typed, so it is the folder the dialog opened in by itself.
            folder = dialog->directory().absolutePath();
            // Only a bare name is typed. It is resolved against the dialog's folder, so the file
            // path checked at the end confirms the remembered folder a second time.
            if (auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                edit->setText(QStringLiteral("ab"));
            static_cast<QDialog*>(dialog)->accept();
        });
        frame.commands<DocumentCommands>()->saveAs();
        QVERIFY(responder.waitDone());
        // Both sides are absolute paths from QDir, so they are written alike and can be compared
        // as text.
        QCOMPARE(folder, QDir(m_tmp->filePath("sub")).absolutePath());
        QCOMPARE(doc->filePath(), m_tmp->filePath("sub/ab.rmfx"));
    }

    // Saving over another open document's file leaves that one without a file and unsaved.
    void saveOverOtherOpenDocument()
    {
        const auto mainWindow = makeMainWindow();
        AppFrame& frame = *AppFrame::of(mainWindow.get());
        const QString path = savedMap(frame, "shared.rmfx");
        // Opening it again makes it a document that has the file as its path, as if the user had
        // opened it.
        QVERIFY(frame.commands<DocumentCommands>()->openDocumentFile(path));
        JXDocument* first = frame.mdiView()->document();
        frame.commands<DocumentCommands>()->newMapDocument();
        JXDocument* second = frame.mdiView()->document();
        ModalResponder responder;
        // No extension is typed, and no file called "shared" exists. The clash with shared.rmfx
        // appears only once the extension has been added.
        responder.answerFile(m_tmp->filePath("shared"));
        responder.answer("Yes");   // the name with its extension is taken: replace it
        responder.answer("OK");    // the other tab is now an unsaved copy
        frame.commands<DocumentCommands>()->saveAs();
        QVERIFY(responder.waitDone());
        // Index 2 is the notice, after the file dialog at 0 and the question about replacing at 1.
        QVERIFY2(responder.seen().value(2).contains("was open in another tab."), qPrintable(responder.seen().join('\n')));
        // The path changes hands: two open documents must not both claim one file, or saving the
        // first would overwrite the second. The first is marked modified because its content is no
        // longer in any file of its own.
        QCOMPARE(second->filePath(), path);
        QVERIFY(first->filePath().isEmpty());
        QVERIFY(first->isModified());
        QVERIFY(!second->isModified());
    }

    // A write that fails leaves the document unsaved and keeps the path out of the recent files.
    void failedSaveAsIsNotRecorded()
    {
        const auto mainWindow = makeMainWindow();
        AppFrame& frame = *AppFrame::of(mainWindow.get());
        frame.commands<DocumentCommands>()->newMapDocument();
        JXDocument* doc = frame.mdiView()->document();
        // A folder where the file would go: nothing can be written there.
        QVERIFY(QDir(m_tmp->path()).mkdir("taken.rmfx"));
        // Set by hand, so that the check at the end shows the failed save did not clear it.
        doc->setModified(true, false);
        ModalResponder responder;
        responder.answerFile(m_tmp->filePath("taken"));
        responder.answer("OK");    // the failure; a folder is no file to replace
        frame.commands<DocumentCommands>()->saveAs();
        QVERIFY(responder.waitDone());
        // The failure is the second window, right after the file dialog, which shows that no
        // question about replacing came between them.
        QVERIFY2(responder.seen().value(1).startsWith("Save As|Save failed."), qPrintable(responder.seen().join('\n')));
        // the box names the file it could not write
        QVERIFY2(responder.seen().value(1).endsWith("<br/>" + m_tmp->filePath("taken.rmfx").toHtmlEscaped()),
                 qPrintable(responder.seen().value(1)));
        QVERIFY(doc->isModified());
        QVERIFY(doc->filePath().isEmpty());
        QVERIFY(!inRecentFiles(m_tmp->filePath("taken.rmfx")));
    }

    // Save of a document on the computer: unchanged writes nothing, a vanished file asks first.
    void saveLocal_data()
    {
        // An empty answer means that no window is expected; "vanished" means the file is gone from
        // disk while its document is still open.
        QTest::addColumn<bool>("modified");
        QTest::addColumn<bool>("vanished");
        QTest::addColumn<QString>("answer");
        QTest::newRow("unchanged") << false << false << "";
        QTest::newRow("changed") << true << false << "";
        QTest::newRow("vanished, saved again") << true << true << "Yes";
        QTest::newRow("vanished, not again") << true << true << "No";
    }
    void saveLocal()
    {
        QFETCH(bool, modified);
        QFETCH(bool, vanished);
        QFETCH(QString, answer);
        const auto mainWindow = makeMainWindow();
        AppFrame& frame = *AppFrame::of(mainWindow.get());
        const QString path = savedMap(frame, "local.rmfx");
        QVERIFY(frame.commands<DocumentCommands>()->openDocumentFile(path));
        JXDocument* doc = frame.mdiView()->document();
        // The file is removed in every row. Where it should exist, an empty one takes its place,
        // so any content found later can only come from the save. The marker file is closed at the
        // end of its block, before the save begins.
        QFile::remove(path);
        if (!vanished) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));   // a marker the save replaces
        }
        // Sets the flag both ways, so the "unchanged" row does not depend on the state in which
        // opening left the document.
        doc->setModified(modified, false);
        ModalResponder responder;
        if (!answer.isEmpty())
            responder.answer(answer.toUtf8().constData());
        if (answer == "No")
            responder.answer(rejectDialog);   // Save As follows, and is given up
        frame.commands<DocumentCommands>()->save(4);
        QVERIFY(responder.waitDone());
        // A window that no reply was queued for would be listed here, which catches an unwanted
        // question in the "unchanged" and "changed" rows.
        QVERIFY2(responder.unanswered().isEmpty(), qPrintable(responder.unanswered().join('\n')));
        // QFileInfo gives size 0 for a missing file as well as an empty one, so the untouched
        // marker and the file not saved again both count as not written.
        const bool written = QFileInfo(path).size() > 0;
        // Of the four rows, "changed" and "vanished, saved again" write; "unchanged" has nothing
        // to write, and "No" declines.
        QCOMPARE(written, modified && answer != "No");
        if (vanished)
            QVERIFY(responder.seen().value(0).contains(
                path + "<br/><br/>The file does not exit. Do you still want to save it to this folder?"));
        if (answer == "No") {
            // Answering No cuts the document off from the vanished path. It stays modified after
            // Save As is given up, so the content is still treated as unsaved.
            QVERIFY(doc->filePath().isEmpty());
            QVERIFY(doc->isModified());
            // The part before the first bar is the title, which tells the Save As dialog from
            // another question.
            QCOMPARE(responder.seen().value(1).section('|', 0, 0), QStringLiteral("Save As"));
        } else {
            QCOMPARE(doc->filePath(), path);
            QVERIFY(!doc->isModified());
        }
    }

    // A failed local write says so and keeps the unsaved state.
    void failedSaveKeepsModified()
    {
        const auto mainWindow = makeMainWindow();
        AppFrame& frame = *AppFrame::of(mainWindow.get());
        const QString path = savedMap(frame, "gone.rmfx");
        QVERIFY(frame.commands<DocumentCommands>()->openDocumentFile(path));
        JXDocument* doc = frame.mdiView()->document();
        QFile::remove(path);
        // A folder now has the very name of the file, so opening it for writing fails whatever
        // rights the user running the test has.
        QVERIFY(QDir(m_tmp->path()).mkdir("gone.rmfx"));
        doc->setModified(true, false);
        ModalResponder responder;
        responder.answer("OK");
        frame.commands<DocumentCommands>()->save(4);
        QVERIFY(responder.waitDone());
        // The title is "Save" here, not "Save As", and the box is the first window, since no file
        // dialog comes before it.
        QCOMPARE(responder.seen().value(0),
                 QStringLiteral("Save|Save failed. You do not have enough access privileges to create the file.<br/>")
                     + path.toHtmlEscaped());
        QVERIFY(doc->isModified());
        // Unlike a No in saveLocal(), a failed write keeps the path, so the user can try again in
        // the same place.
        QCOMPARE(doc->filePath(), path);
    }

    // An open path only activates its document; the modified copy found is the one renamed.
    void openAlreadyOpen()
    {
        const auto mainWindow = makeMainWindow();
        AppFrame& frame = *AppFrame::of(mainWindow.get());
        const QString path = savedMap(frame, "twice.rmfx");
        QVERIFY(frame.commands<DocumentCommands>()->openDocumentFile(path));
        JXDocument* opened = frame.mdiView()->document();
        // A second document takes the front, so that opening the path again has to switch back to
        // be noticed.
        frame.commands<DocumentCommands>()->newMapDocument();
        JXDocument* other = frame.mdiView()->document();
        other->setModified(true, false);
        QVERIFY(frame.commands<DocumentCommands>()->openDocumentFile(path));
        QCOMPARE(frame.mdiView()->document(), opened);
        // Still two documents: the repeated open did not load the file a second time.
        QCOMPARE(JXView::s_documents.size(), 2);

        // The other (active, modified) document is not the file's: nothing is renamed.
        frame.commands<DocumentCommands>()->activateDocument(other);
        // The result is an index into JXView::s_documents. The file's own document is unmodified
        // here, so it is found and keeps its path although another, modified one is active.
        QCOMPARE(frame.commands<DocumentCommands>()->findOpenDocument(path, true), JXView::s_documents.indexOf(opened));
        QCOMPARE(opened->filePath(), path);
        // The file's own copy modified: it leaves the file under the next free name.
        opened->setModified(true, false);
        const QString base = opened->fileName();
        // Takes the first free name away, so the renamed copy has to go on to "-2".
        other->setFileName(base + "-1");
        // The modified copy gives up the path, so no open document holds it any more and the
        // answer is -1.
        QCOMPARE(frame.commands<DocumentCommands>()->findOpenDocument(path, true), -1);
        QCOMPARE(opened->fileName(), base + "-2");
        QVERIFY(opened->filePath().isEmpty());
        // Names of open documents are kept without the extension, so the same name with ".rmfx"
        // does not match.
        QVERIFY(frame.commands<DocumentCommands>()->isOpenDocumentName(base + "-2"));
        QVERIFY(!frame.commands<DocumentCommands>()->isOpenDocumentName(base + "-2.rmfx"));
    }

    // Several files from the Open dialog: each failure told once, every file in the recent list.
    void openSeveralFiles()
    {
        const auto mainWindow = makeMainWindow();
        AppFrame& frame = *AppFrame::of(mainWindow.get());
        // savedMap() closes what it saves, so no document is open when openFiles() starts.
        const QString a = savedMap(frame, "a.rmfx");
        const QString c = savedMap(frame, "c.rmfx");
        const QString b = m_tmp->filePath("b.rmfx");
        QFile bad(b);
        QVERIFY(bad.open(QIODevice::WriteOnly));
        bad.write("not a map");
        // Closed so that the text is on disk before the file is opened as a map.
        bad.close();
        // Counted beforehand, because only the increase is compared and earlier events do not
        // matter.
        const int before = eventCount("Open", "SL130_Open_Computer_File_Success", "Click_to_Open");
        ModalResponder responder;
        // OK only closes the box.
        responder.answer("OK");
        // The damaged file stands in the middle, so the call has to go on after a failure to reach
        // c. It still returns true, as the others opened.
        QVERIFY(frame.commands<DocumentCommands>()->openFiles({a, b, c}));
        QVERIFY(responder.waitDone());
        QCOMPARE(responder.seen().size(), 1);
        QVERIFY(responder.seen().at(0).startsWith(QStringLiteral("Open File|")));
        // Only a and c became documents; the failed b left no empty tab behind.
        QCOMPARE(JXView::s_documents.size(), 2);
        for (const QString& f : {a, b, c})
            QVERIFY(inRecentFiles(f));
        // One event for the whole choice, not one for each file: three files raise the count by 1.
        QCOMPARE(eventCount("Open", "SL130_Open_Computer_File_Success", "Click_to_Open"), before + 1);
    }

    // Ctrl+O starts in the folder of the map opened last, while that folder exists.
    void openStartsInLastFolder()
    {
        const auto mainWindow = makeMainWindow();
        AppFrame& frame = *AppFrame::of(mainWindow.get());
        // Made first, since savedMap() writes into this folder and its save would otherwise have
        // nowhere to go.
        QVERIFY(QDir(m_tmp->path()).mkdir("maps"));
        const QString a = savedMap(frame, "maps/a.rmfx");
        QVERIFY(frame.commands<DocumentCommands>()->openFiles({a}));
        QString folder;
        // Notes the folder the dialog starts in and then cancels, so nothing is opened and the
        // remembered folder is not changed by looking. Used for both rounds.
        auto seeFolder = [&folder](QWidget* d) {
            if (auto* dialog = qobject_cast<QFileDialog*>(d))
                folder = dialog->directory().absolutePath();
            rejectDialog(d);
        };
        ModalResponder responder;
        responder.answer(seeFolder);
        frame.mdiView()->openFileDialog();
        QVERIFY(responder.waitDone());
        QCOMPARE(folder, QDir(m_tmp->filePath("maps")).absolutePath());

        // The folder disappears while its map is still open, so the remembered path now leads
        // nowhere.
        QVERIFY(QDir(m_tmp->filePath("maps")).removeRecursively());
        responder.answer(seeFolder);
        frame.mdiView()->openFileDialog();
        QVERIFY(responder.waitDone());
        // Which folder is used instead is left open; it only has to be another one and has to
        // exist. The second check is needed because an empty or dead path would also differ from
        // "maps".
        QVERIFY(folder != QDir(m_tmp->filePath("maps")).absolutePath());
        QVERIFY(QDir(folder).exists());
    }

    // Import picks the importer by the suffix as given; bad files are told and leave no document.
    void importBySuffix_data()
    {
        // "told" is the beginning of the first message, title included; empty means that the
        // import fails without any window.
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("told");
        // XMIND in capitals is expected to end like the unknown suffix in the next row: no window
        // and no document.
        QTest::newRow("capitals") << "XMIND" << QByteArray("PK") << "";
        QTest::newRow("unknown") << "txt" << QByteArray("a") << "";
        QTest::newRow("word, not docx") << "docx" << QByteArray("plain text")
                                        << "Import Word|Failed to import, the file is not in docx format.";
        // Only the four bytes that open a zip archive, with nothing behind them. Just the title is
        // compared, so the wording of the message is free.
        QTest::newRow("damaged mmap") << "mmap" << QByteArray("PK\x03\x04", 4) << "Import|";
        QTest::newRow("Tessaplan drawing") << "tspx" << QByteArray("PK")
                                           << "Import Tessaplan File|Tessaplan files cannot be read";
    }
    void importBySuffix()
    {
        QFETCH(QString, suffix);
        QFETCH(QByteArray, content);
        QFETCH(QString, told);
        const auto mainWindow = makeMainWindow();
        QMainWindow& w = *mainWindow;
        AppFrame& frame = *AppFrame::of(mainWindow.get());
        const QString path = m_tmp->filePath("in." + suffix);
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
        f.close();
        // Starts this row from the import page of the backstage; after the failed import the
        // backstage must not be visible, as checked at the end.
        if (suffix == "mmap")
            static_cast<MainWindow&>(w).jumpToBackstageImport();
        ModalResponder responder;
        // close() works on any kind of widget, so the reply need not know which buttons the box
        // has.
        if (!told.isEmpty())
            responder.answer([](QWidget* box) { box->close(); });
        // False is right in every row, also in those that show no message.
        QVERIFY(!frame.commands<ImportCommands>()->importForeignFile(path, suffix));
        QVERIFY(responder.waitDone());
        QVERIFY(JXView::s_documents.isEmpty());
        if (told.isEmpty())
            QVERIFY(responder.seen().isEmpty());
        else
            QVERIFY2(responder.seen().value(0).startsWith(told), qPrintable(responder.seen().value(0)));
        QVERIFY(!frame.backstageView()->isVisible());
    }

    // A map far larger than the view opens with its main topic on screen, also
    // when the window is resized afterwards (a window manager maximising it).
    void largeMapOpensOnMainTopic_data()
    {
        // The topic count is 1 + children + children * grandchildren: 3631 in the first row, 402
        // in the second, 401 in the third and 1221 in the last.
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<int>("children");
        QTest::addColumn<int>("grandchildren");
        QTest::newRow("tall, balanced") << "mm" << 30 << 120;
        QTest::newRow("one long branch") << "mm" << 1 << 400;
        QTest::newRow("wide") << "mm" << 200 << 1;
        QTest::newRow("outline") << "md" << 20 << 60;
    }
    void largeMapOpensOnMainTopic()
    {
        QFETCH(QString, suffix);
        QFETCH(int, children);
        QFETCH(int, grandchildren);
        QByteArray text;
        // Both branches write the same tree of three levels, once as nested FreeMind nodes and
        // once as Markdown headings of level 1 to 3.
        if (suffix == "mm") {
            text = "<map version=\"1.0.1\">\n<node TEXT=\"Main topic\">\n";
            for (int c = 0; c < children; ++c) {
                text += "<node TEXT=\"Branch " + QByteArray::number(c) + "\">\n";
                for (int g = 0; g < grandchildren; ++g)
                    text += "<node TEXT=\"Topic " + QByteArray::number(c) + "." + QByteArray::number(g) + "\"/>\n";
                text += "</node>\n";
            }
            text += "</node>\n</map>\n";
        } else {
            text = "# Main topic\n";
            for (int c = 0; c < children; ++c) {
                text += "## Branch " + QByteArray::number(c) + "\n";
                for (int g = 0; g < grandchildren; ++g)
                    text += "### Topic " + QByteArray::number(c) + "." + QByteArray::number(g) + "\n";
            }
        }
        const QString path = m_tmp->filePath("large." + suffix);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text);
        file.close();

        const auto mainWindow = makeMainWindow();
        QMainWindow& w = *mainWindow;
        AppFrame& frame = *AppFrame::of(mainWindow.get());
        // A known, small size, so that the maps are sure to be larger and the later growth can be
        // measured.
        w.resize(900, 600);
        w.show();
        // The viewport gets its real size only when the window is on screen, and the position of
        // the main topic depends on that size.
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        if (suffix == "md")
            QVERIFY(frame.commands<ImportCommands>()->importOutlineFile(path, true));
        else
            QVERIFY(frame.commands<ImportCommands>()->importForeignFile(path, suffix));
        MdiView* view = frame.mdiView();
        JXMMShape* main = view->page()->centerTopic(true);
        QVERIFY(main);
        // Guards the test itself: a map that fits the view would pass the checks below without
        // proving anything. The outline is in page units, so it is multiplied by zoom and screen
        // scale before it is compared with the viewport's pixels.
        const QRectF outline = main->levelOutline(true, false);
        const double scale = view->page()->zoomFactor() * UnitUtil::dpiScale();
        QVERIFY(outline.width() * scale > view->viewport()->width()
                || outline.height() * scale > view->viewport()->height());
        // Takes the topic's corners to viewport coordinates at the moment of the call, so it can
        // be asked again after the resize. Intersecting is enough: part of the topic on screen
        // counts.
        const auto shown = [view, main] {
            const QRect r(view->pageToViewport(main->rect().topLeft()),
                          view->pageToViewport(main->rect().bottomRight()));
            return view->viewport()->rect().intersects(r);
        };
        QVERIFY(shown());
        w.resize(1400, 900);
        // The new size arrives through the event loop, so this waits for it. The window was 900
        // wide before, so a viewport over 1000 can only come from the resize.
        QTRY_COMPARE(view->viewport()->width() > 1000, true);
        QVERIFY(shown());
    }

    // Files named at start-up or chosen together in the Open dialog get their
    // tabs in the order given, whatever their kinds (outline imports build
    // their document a moment later).
    void filesOpenInOrder_data()
    {
        QTest::addColumn<bool>("startUp");
        QTest::addColumn<QStringList>("files");
        // Each mix is run twice, through the start-up path and through the Open dialog's path,
        // which makes eight rows.
        const std::pair<const char*, QStringList> mixes[] = {
            {"outline, document, map", {"B.opml", "C.rmfx", "D.mm"}},
            {"two outlines, then a document", {"A.html", "B.opml", "C.rmfx"}},
            {"document, outline, map", {"C.rmfx", "B.opml", "D.mm"}},
            {"outline last", {"D.mm", "C.rmfx", "B.opml"}}};
        for (const auto& m : mixes) {
            // The tag's text is a temporary; newRow() keeps its own copy, so it may go at the end
            // of the statement.
            QTest::newRow(qPrintable(QStringLiteral("start-up, %1").arg(m.first))) << true << m.second;
            QTest::newRow(qPrintable(QStringLiteral("Open dialog, %1").arg(m.first))) << false << m.second;
        }
    }
    void filesOpenInOrder()
    {
        QFETCH(bool, startUp);
        QFETCH(QStringList, files);
        const auto mainWindow = makeMainWindow();
        MainWindow& w = static_cast<MainWindow&>(*mainWindow);
        AppFrame& frame = *AppFrame::of(mainWindow.get());
        QStringList paths, expected;
        for (const QString& name : files) {
            // "B.opml" is split into the idea "B" and the suffix "opml". The letter becomes the
            // main topic's text, by which each tab is recognised later, whatever its kind.
            const QString idea = name.section(QLatin1Char('.'), 0, 0);
            const QString suffix = name.section(QLatin1Char('.'), 1);
            QByteArray text;
            if (suffix == "rmfx") {
                frame.commands<DocumentCommands>()->newMapDocument();
                JXDocument* doc = frame.mdiView()->document();
                doc->page()->centerTopic(true)->text()->setPlainText(idea);
                const QString path = m_tmp->filePath(name);
                QVERIFY(doc->save(path));
                // Closed again, or its tab would already be there and would count towards the
                // order being tested.
                QVERIFY(frame.commands<DocumentCommands>()->closeDocument(doc));
                paths << path;
                expected << idea;
                continue;
            }
            // The main topic comes from a different place in each kind: the outer outline in OPML,
            // whose title is "t" on purpose here, the page title in HTML and the root node in the
            // map.
            if (suffix == "opml")
                text = "<?xml version=\"1.0\"?><opml version=\"2.0\"><head><title>t</title></head><body><outline text=\""
                    + idea.toUtf8() + "\"><outline text=\"x\"/></outline></body></opml>";
            else if (suffix == "html")
                text = "<html><head><title>" + idea.toUtf8() + "</title></head><body><ul><li>x</li><li>y</li></ul>"
                    "</body></html>";
            else
                text = "<map version=\"1.0.1\"><node TEXT=\"" + idea.toUtf8() + "\"><node TEXT=\"x\"/></node></map>";
            const QString path = m_tmp->filePath(name);
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(text);
            file.close();
            paths << path;
            expected << idea;
        }
        if (startUp)
            w.openStartFiles(paths);
        else
            QVERIFY(frame.commands<DocumentCommands>()->openFiles(paths));
        MdiTitle* tabs = frame.tabStrip();
        // Outline imports add their document later, so the tabs are waited for before the order is
        // read.
        QTRY_COMPARE(tabs->count(), files.size());
        QStringList shown;
        for (const MdiButton* tab : tabs->tabs()) {
            // A tab without a document, page or main topic gives an empty string, so it shows up
            // as a mismatch in the list instead of a crash.
            JXPage* page = tab->document ? tab->document->pageByIndex(0) : nullptr;
            JXMMShape* idea = page ? page->centerTopic() : nullptr;
            shown << (idea ? idea->text()->plainText() : QString());
        }
        // One comparison covers order, number and content, and a failure names the first position
        // that differs.
        QCOMPARE(shown, expected);
    }

    // After a FreeMind import the status bar counts the new page's topics.
    void importShowsTopicCount()
    {
        const QString path = m_tmp->filePath("count.mm");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Four topics in all: Root, A, A1 and B. A1 lies one level deeper, so a count of the main
        // branches alone would fall short.
        file.write("<map version=\"1.0.1\"><node TEXT=\"Root\"><node TEXT=\"A\"><node TEXT=\"A1\"/></node>"
                   "<node TEXT=\"B\"/></node></map>\n");
        file.close();

        const auto mainWindow = makeMainWindow();
        QMainWindow& w = *mainWindow;
        AppFrame& frame = *AppFrame::of(mainWindow.get());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(frame.commands<ImportCommands>()->importForeignFile(path, QStringLiteral("mm")));
        MdiView* view = frame.mdiView();
        // With nothing selected, the number in the status bar has to stand for the whole page.
        QVERIFY(!view->selection());
        // The page's own count is checked first, so a failure tells a wrong import from a status
        // bar that was not brought up to date.
        QCOMPARE(view->page()->getShapeCount(false).first, 4);
        QCOMPARE(static_cast<MainWindow&>(w).countButton()->text(), QStringLiteral("Count: 4"));
    }

    // Next document and next page wrap; a page switch is one undo step.
    void switching()
    {
        const auto mainWindow = makeMainWindow();
        AppFrame& frame = *AppFrame::of(mainWindow.get());
        frame.commands<DocumentCommands>()->newMapDocument();
        JXDocument* first = frame.mdiView()->document();
        frame.commands<DocumentCommands>()->switchDocument();
        QCOMPARE(frame.mdiView()->document(), first);   // one document: the list wraps onto itself
        frame.commands<DocumentCommands>()->newMapDocument();
        JXDocument* second = frame.mdiView()->document();
        // The second document is the last in the list, so going on from it wraps to the first.
        frame.commands<DocumentCommands>()->switchDocument();
        QCOMPARE(frame.mdiView()->document(), first);
        // The tab strip keeps its own current document, so it is checked apart from the view.
        QCOMPARE(frame.tabStrip()->currentDocument(), first);
        frame.commands<DocumentCommands>()->switchDocument();
        QCOMPARE(frame.mdiView()->document(), second);

        // Taken as a starting value, since making the document may already have left undo steps.
        const int steps = second->actionManager()->undoCount();
        frame.commands<DocumentCommands>()->switchPage();
        QCOMPARE(second->actionManager()->undoCount(), steps + 1);
        // The index is 0 after the switch, so the step to the next page wrapped round to the
        // first; it still counts as an undo step.
        QCOMPARE(second->activeIndex(), 0);
    }

    // A custom key runs its command by id, and nothing once the keys were reset.
    void customShortcutCommands()
    {
        const auto mainWindow = makeMainWindow();
        QMainWindow& w = *mainWindow;
        AppFrame& frame = *AppFrame::of(mainWindow.get());
        frame.commands<DocumentCommands>()->newMapDocument();
        JXDocument* doc = frame.mdiView()->document();
        // The window owns the shortcut and deletes it, so the test does not.
        auto* key = new QShortcut(&w);
        // The command's id travels in the What's This text. No key sequence is set, so the slot
        // can only go by this text.
        key->setWhatsThis("SwitchPage");
        connect(key, &QShortcut::activated, frame.commands<ShortcutCommands>(), &ShortcutCommands::shortcutActivated);
        const int steps = doc->actionManager()->undoCount();
        // Emitting the signal stands in for the key press, so neither focus nor a shown window is
        // needed.
        emit key->activated();
        QCOMPARE(doc->actionManager()->undoCount(), steps + 1);
        // From here on the same shortcut, still connected, must do nothing: the undo count stays
        // at steps + 1. cleanup() takes the marker away again.
        GCustomShortcut::instance()->setResetMarker("resetCustomShort");
        emit key->activated();
        QCOMPARE(doc->actionManager()->undoCount(), steps + 1);
    }
};

QTEST_MAIN(TestAppDocuments)
#include "test_app_documents.moc"
