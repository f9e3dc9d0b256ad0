/*
 * Runs the Save As page inside real main windows and checks the outcome on disk, in the active
 * document and in the recent list. The save tests first leave a folder row behind through the
 * recent list, then open the window, queue answers for the coming dialogs on a ModalResponder,
 * click the row and wait for the responder to finish. Answers are used in the order they were
 * queued, and seen() keeps the dialog texts in that same order, so seen().value(1) is the second
 * dialog. Configuration, recent list and language are shared state, so they are reset around the
 * tests.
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
#include <memory>
#include <vector>

#include "FileMenuCommands.h"
#include "DocBtnItem.h"
#include "JXConfig.h"
#include "JXDocument.h"
#include "JXRecentFileManager.h"
#include "JXVersion.h"
#include "JXView.h"
#include "DocumentCommands.h"
#include "MdiView.h"
#include "ModalResponder.h"
#include "QtitanRibbon.h"
#include "SaveAsPage.h"
#include "TableWidget.h"
#include "UnitUtil.h"
#include "../app/app_test_config.h"
#include "filemenu_fixture.h"
#include "TipWidget.h"
#include "FileMenuForCanvas.h"

using namespace Qtitan;

namespace {

// Answers the save dialog with a name typed in it and the filter chosen.
ModalResponder::Handler typeName(const QString& path, const QString& filter, QString* filters = nullptr)
{
    // Captures by value because the handler runs after this function has returned. Only the
    // pointer in filters is copied, so the caller's string has to live until the dialog has been
    // answered.
    return [=](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        QVERIFY(dialog);
        if (filters)
            *filters = dialog->nameFilters().join(";;");
        // The name goes in last and exactly as given: for "/x/v1.2" the folder becomes "/x" and
        // the field "v1.2". No extension is added here, so completing the name stays the job of
        // the code under test.
        dialog->selectNameFilter(filter);
        dialog->setDirectory(QFileInfo(path).absolutePath());
        dialog->selectFile(path);
        // The name field holds the suggested name: type over it.
        if (auto* edit = dialog->findChild<QLineEdit*>("fileNameEdit"))
            edit->setText(QFileInfo(path).fileName());
        // QFileDialog declares accept() as protected while QDialog has it public. The cast makes
        // the call compile, and being virtual it still runs the file dialog's own version.
        static_cast<QDialog*>(dialog)->accept();
    };
}

} // namespace

// QtTest calls init() and cleanup() around each test function, and around each row of a
// data-driven one, so a row doesn't see the recent files of the row before it.
class TestFilemenuSaveAsPage : public QObject
{
    Q_OBJECT
private:
    TestConfigDir* m_config = nullptr;

    // A window whose active document is a new map, with the Save As page shown on Computer.
    SaveAsPage* showSaveAs(QMainWindow& w)
    {
        AppFrame& frame = *AppFrame::of(&w);
        // The window has to be exposed before the page is used. QVERIFY can't stand in a function
        // that returns a pointer, as it expands to a bare return, so a failure is handed back as
        // null and callers check it.
        w.show();
        if (!QTest::qWaitForWindowExposed(&w))
            return nullptr;
        // The new map becomes the active document, which tests fetch again through
        // mdiView()->document(). It has no local path yet, so a path found later comes from the
        // save.
        frame.commands<DocumentCommands>()->newMapDocument();
        frame.get<FileMenuForCanvas>()->showFileMenuSaveAs(0);
        return frame.commands<FileMenuCommands>()->saveAsPage();
    }

    // value() gives null for a row past the end, so the row must exist before its result is
    // clicked.
    DocBtnItem* folderRow(SaveAsPage* page, int row) { return page->folderItems().value(row); }

private slots:
    void init()
    {
        m_config = openFreshConfig();
        recent().clearAll();
    }
    void cleanup()
    {
        // A static outlives the test object's work, so it goes back to 0 here whatever the test
        // did.
        JXVersion::s_langPackingID = 0;
        closeFreshConfig(m_config);
    }

    void filterText()
    {
        const QStringList filters = SaveAsPage::saveFilters();
        QCOMPARE(filters.size(), 14);
        // The JPEG and SVG entries end in 24 spaces that belong to the filter text, so the exact
        // comparison fails if they are trimmed. The order counts too: the save tests take first()
        // as the map format.
        const QString pad(24, ' ');
        QCOMPARE(filters.join(";;"),
                 "Halvex Ramiflow XML Files (*.rmfx);;Web Pages(*.html);;Adobe PDF(*.pdf);;"
                 "Windows Bitmap(*.bmp;*.dib);;JPEG File Interchange Format(*.jpg;*.jpeg)" + pad
                     + ";;Portable Network Graphics(*.png);;Tagged Image File Format(*.tiff);;"
                       "Scalable Vector Graphics(*.svg)" + pad
                     + ";;Word Format(*.docx);;Excel Format(*.xlsx);;PowerPoint Format(*.pptx);;"
                       "MindManager Format(*.mmap);;PostScript Documents(*.ps);;Encapsulated PostScript(*.eps)");
    }

    void locations()
    {
        const auto mainWindow = makeMainWindow();
        QMainWindow& w = *mainWindow;
        AppFrame& frame = *AppFrame::of(mainWindow.get());
        SaveAsPage* page = showSaveAs(w);
        QVERIFY(page);
        QCOMPARE(page->rowCount(), 4);
        QCOMPARE(page->itemText(0, 0), QString("Computer"));
        QCOMPARE(page->itemText(1, 0), QString("Personal Cloud"));
        QCOMPARE(page->itemText(2, 0), QString("Dropbox"));
        QCOMPARE(page->itemText(3, 0), QString("Google Drive"));
        // Row 5 lies beyond the four rows 0 to 3; asking for it gives an empty text.
        QCOMPARE(page->itemText(5, 0), QString());
        // Activating again keeps one cloud page and one page per drive.
        frame.backstageView()->close();
        frame.get<FileMenuForCanvas>()->showFileMenuSaveAs(1);
        frame.backstageView()->close();
        frame.get<FileMenuForCanvas>()->showFileMenuSaveAs(1);
        // One stack page per row. If a repeated activation added its pages again, the count would
        // pass 4 and the drive pages might no longer sit at 2 and 3.
        QCOMPARE(page->stack()->count(), 4);
        QCOMPARE(page->stack()->widget(2), page->dropboxPage());
        QCOMPARE(page->stack()->widget(3), page->googleDrivePage());
        QCOMPARE(page->stack()->currentIndex(), 1);
        QCOMPARE(frame.commands<FileMenuCommands>()->saveAsLocationRow(), 1);
    }

    void saveIntoRecentFolder_data()
    {
        // "typed" goes into the name field and "written" is the file that must appear. An
        // extension in capitals comes out in lower case, and the ".2" of "v1.2" isn't taken for an
        // extension, so that name becomes "v1.2.rmfx" and not "v1.rmfx".
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("written");
        QTest::newRow("no extension") << "a" << "a.rmfx";
        QTest::newRow("extension in capitals") << "a.RMFX" << "a.rmfx";
        QTest::newRow("dot in the name") << "v1.2" << "v1.2.rmfx";
        QTest::newRow("dot and extension") << "v1.2.rmfx" << "v1.2.rmfx";
    }
    void saveIntoRecentFolder()
    {
        QFETCH(QString, typed);
        QFETCH(QString, written);
        QTemporaryDir dir;
        const QDir d(dir.path());
        // Adding a file records its folder as well, and deleting entry 0 removes the file but
        // keeps the folder. This yields exactly one folder row and an empty recent file list;
        // seed.rmfx itself is never created.
        recent().addSaveFileInfo(d.filePath("seed.rmfx"), 1, QString());
        recent().delRecentFile(0);
        const auto mainWindow = makeMainWindow();
        QMainWindow& w = *mainWindow;
        AppFrame& frame = *AppFrame::of(mainWindow.get());
        SaveAsPage* page = showSaveAs(w);
        QVERIFY(page);
        QCOMPARE(page->folderItems().size(), 1);
        ModalResponder responder;
        QString filters;
        // Queued before the click, because the click opens the modal dialog and the answer must be
        // ready by then.
        responder.answer(typeName(d.filePath(typed), SaveAsPage::saveFilters().first(), &filters));
        folderRow(page, 0)->click();
        QVERIFY(responder.waitDone());
        // Fourteen filters joined by ";;" have 13 separators, so the dialog offers the full list.
        QCOMPARE(filters.count(";;"), 13);
        JXDocument* doc = frame.mdiView()->document();
        QCOMPARE(doc->localPath(), d.filePath(written));
        QVERIFY(QFileInfo(d.filePath(written)).isFile());
        // The file list was empty before the save, so entry 0 can only come from it, and it must
        // hold the completed name rather than the typed one.
        QCOMPARE(recent().getRecentFiles().value(0).path, d.filePath(written));
        QVERIFY(!frame.backstageView()->isVisible());
    }

    // A name typed without its extension that names an existing file asks first.
    void replacingTypedNameAsks_data()
    {
        QTest::addColumn<bool>("replace");
        QTest::newRow("No keeps the file") << false;
        QTest::newRow("Yes replaces it") << true;
    }
    void replacingTypedNameAsks()
    {
        QFETCH(bool, replace);
        QTemporaryDir dir;
        const QDir d(dir.path());
        const QString target = d.filePath("keep.rmfx");
        {
            // The block closes the file, so "old" is on disk before the save looks at it.
            QFile old(target);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("old");
        }
        recent().addSaveFileInfo(d.filePath("seed.rmfx"), 1, QString());
        recent().delRecentFile(0);
        const auto mainWindow = makeMainWindow();
        QMainWindow& w = *mainWindow;
        AppFrame& frame = *AppFrame::of(mainWindow.get());
        SaveAsPage* page = showSaveAs(w);
        QVERIFY(page);
        ModalResponder responder;
        // Only keep.rmfx exists, not "keep", so the question can come up only once the name has
        // been completed with its extension.
        responder.answer(typeName(d.filePath("keep"), SaveAsPage::saveFilters().first()));
        responder.answer(replace ? "Yes" : "No");
        folderRow(page, 0)->click();
        QVERIFY(responder.waitDone());
        QVERIFY(responder.errors().isEmpty());
        QVERIFY2(responder.seen().value(1).contains("The file already exists."), qPrintable(responder.seen().join('\n')));
        QFile written(target);
        QVERIFY(written.open(QIODevice::ReadOnly));
        JXDocument* doc = frame.mdiView()->document();
        // Both outcomes are checked on the file and on the document: Yes changes the bytes and
        // gives the document the path, while No leaves the three bytes "old" and the document
        // without a path.
        if (replace) {
            QVERIFY(written.readAll() != "old");
            QCOMPARE(doc->localPath(), target);
        } else {
            QCOMPARE(written.readAll(), QByteArray("old"));
            QVERIFY(doc->localPath().isEmpty());
        }
    }

    void savingOverAnotherOpenDocument()
    {
        QTemporaryDir dir;
        const QDir d(dir.path());
        const QString target = d.filePath("shared.rmfx");
        {
            // A valid map is written here so that it can be opened below; the seed document is
            // gone before the window is made.
            JXDocument seed;
            QVERIFY(seed.createPage(-1));
            QVERIFY(seed.saveToJXMM(target, false, true));
        }
        // Unlike in the other tests the entry stays in the list, and its folder supplies the row
        // that is clicked later.
        recent().addOpenFileInfo(target, 1, QString());
        const auto mainWindow = makeMainWindow();
        QMainWindow& w = *mainWindow;
        AppFrame& frame = *AppFrame::of(mainWindow.get());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(frame.commands<DocumentCommands>()->openDocumentFile(target));
        JXDocument* first = frame.mdiView()->document();
        const QString firstName = first->fileName();
        // Cleared on purpose, so that isModified() at the end shows the effect of the other
        // document's save.
        first->setModified(false);
        frame.commands<DocumentCommands>()->newMapDocument();
        JXDocument* second = frame.mdiView()->document();
        QVERIFY(first != second);
        frame.get<FileMenuForCanvas>()->showFileMenuSaveAs(0);
        ModalResponder responder;
        // Three dialogs follow one another: the file dialog, the replace question and the notice
        // about the other tab. The notice is therefore seen().value(2).
        responder.answer(typeName(target, SaveAsPage::saveFilters().first()));
        responder.answer(QMessageBox::Yes);   // the dialog's replace question
        responder.answer(QMessageBox::Ok);
        folderRow(frame.commands<FileMenuCommands>()->saveAsPage(), 0)->click();
        QVERIFY(responder.waitDone());
        // The other tab's change of state is said, not silent.
        QVERIFY2(responder.seen().value(2).startsWith("Save As|&quot;" + firstName + "&quot; was open in another tab."),
                 qPrintable(responder.seen().join('\n')));
        // The path moves to the document that was saved last. The first one keeps its name but
        // loses its path and counts as modified, since the file no longer holds its content.
        QCOMPARE(second->localPath(), target);
        QVERIFY(first->localPath().isEmpty());
        QCOMPARE(first->fileName(), firstName);
        QVERIFY(first->isModified());
    }

    void failedSaveIsNotRecent()
    {
        QTemporaryDir dir;
        const QDir d(dir.path());
        recent().addSaveFileInfo(d.filePath("seed.rmfx"), 1, QString());
        recent().delRecentFile(0);
        // "taken" is completed to "taken.rmfx", where a folder already stands, so no file can be
        // created there. This makes the save fail without touching any permissions.
        QVERIFY(d.mkdir("taken.rmfx"));   // a folder where the file would go
        const auto mainWindow = makeMainWindow();
        QMainWindow& w = *mainWindow;
        AppFrame& frame = *AppFrame::of(mainWindow.get());
        SaveAsPage* page = showSaveAs(w);
        QVERIFY(page);
        ModalResponder responder;
        responder.answer(typeName(d.filePath("taken"), SaveAsPage::saveFilters().first()));
        responder.answer(QMessageBox::Ok);
        folderRow(page, 0)->click();
        QVERIFY(responder.waitDone());
        // Seen texts have the form title, bar, message. The message is rich text, hence the
        // escaped path after the line break.
        QCOMPARE(responder.seen().value(1),
                 QString("Save As|Save failed. You do not have enough access privileges to create the file.<br/>")
                     + d.filePath("taken.rmfx").toHtmlEscaped());
        QVERIFY(frame.mdiView()->document()->localPath().isEmpty());
        // The list was emptied during setup, so any entry here would have been added by the failed
        // save.
        QVERIFY(recent().getRecentFiles().isEmpty());
    }

    void exportFilterDoesNotSave()
    {
        QTemporaryDir dir;
        const QDir d(dir.path());
        recent().addSaveFileInfo(d.filePath("seed.rmfx"), 1, QString());
        recent().delRecentFile(0);
        const auto mainWindow = makeMainWindow();
        QMainWindow& w = *mainWindow;
        AppFrame& frame = *AppFrame::of(mainWindow.get());
        SaveAsPage* page = showSaveAs(w);
        QVERIFY(page);
        JXDocument* doc = frame.mdiView()->document();
        const QString before = doc->localPath();
        JXConfig::instance().publishReminderPeriod = 2;   // no publish invitation after the export
        ModalResponder responder;
        responder.answer(typeName(d.filePath("page"), "Web Pages(*.html)"));
        folderRow(page, 0)->click();
        QVERIFY(responder.waitDone());
        // An export leaves the document's own path as it was, and the name "page" must not be
        // completed to a map file either.
        QCOMPARE(doc->localPath(), before);
        QVERIFY(!QFile::exists(d.filePath("page.rmfx")));
    }

    // The cloud tip sits where the language's text needs it and closes by
    // itself; the languages' windows show their tips together and wait for
    // them once.
    void cloudSaveTip()
    {
        const struct
        {
            int langId;
            int x;
        } cases[] = {{4, 135}, {5, 135}, {6, 185}, {2, 165}};
        // Keeps all the windows open past the loop, so that the tips run out side by side rather
        // than one after another.
        std::vector<std::unique_ptr<QMainWindow>> windows;
        // A QPointer turns null when its widget is deleted, which is how the wait below notices
        // that a tip has closed.
        QList<QPointer<TipWidget>> tips;
        const int oldLang = JXVersion::s_langID;
        for (const auto& c : cases) {
            windows.push_back(makeMainWindow());
            SaveAsPage* page = showSaveAs(*windows.back());
            QVERIFY(page);
            // The language changes only around the call that places the tip. No check stands
            // between setting and restoring it, so a failing check can't leave another language
            // behind for later tests.
            JXVersion::s_langID = c.langId;
            page->showCloudSaveTip();
            JXVersion::s_langID = oldLang;
            QPointer<TipWidget> tip = page->cloudSaveTip();
            QVERIFY(tip);
            // Only x depends on the language; y is 170 for all four. Both are scaled for the
            // screen, so language 6 expects the scaled form of (185, 170).
            QCOMPARE(tip->pos(), UnitUtil::dpiPoint(QPoint(c.x, 170)));
            tips << tip;
        }
        QVERIFY(JXConfig::instance().cloudSaveTipShown);
        // The 8000 ms limit holds for each tip, and the message names the language whose tip
        // stayed open.
        for (int i = 0; i < tips.size(); ++i)
            QTRY_VERIFY2_WITH_TIMEOUT(!tips[i], qPrintable(QString::number(cases[i].langId)), 8000);
    }
};

QTEST_MAIN(TestFilemenuSaveAsPage)
#include "test_filemenu_saveaspage.moc"
