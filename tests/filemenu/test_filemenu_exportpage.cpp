/*
 * Exercises the export page of the ribbon frame, from its format list and stacked sub pages down
 * to the files they write. Tests reach the page with pageOf(), take a sub page by index and cast
 * it, then click its boxes or call its export method. Choices pass through the shared JXConfig
 * word, which the sub pages both show and change. Export methods open modal dialogs, so answers
 * are queued in a ModalResponder beforehand, and afterwards the output folder and the list of
 * opened paths are compared.
 */
#include <QCheckBox>
#include <QRadioButton>
#include <QStackedWidget>
#include <QtTest>

#include <QDirIterator>
#include <QFileDialog>
#include <QStandardPaths>

#include "ExportOptionsDialog.h"
#include "ExportCommands.h"
#include "ExportPage.h"
#include "ExportWgt.h"
#include "JXVersion.h"
#include "JXZip.h"
#include "ModalResponder.h"
#include "QtitanRibbon.h"
#include "TableWidget.h"
#include "export_fixture.h"

// Slots run in declaration order within one process, so static state such as JXConfig and
// JXVersion carries over from one test to the next unless something resets it.
class TestFilemenuExportPage : public QObject
{
    Q_OBJECT
private slots:
    // First: the recent-file folder lives for the whole process, and this
    // needs it never set.
    void mindManagerProposesDesktop();
    // For data-driven slots, an expected value and the widget index travel in the same row, so a
    // changed widget order has to be changed in the row too.
    void formatRows_data();
    void formatRows();
    void skinChangeReturnsToGraphics();
    void htmlBoxesToggleTheirBits_data();
    void htmlBoxesToggleTheirBits();
    void svgScopeIsExclusiveAndKept_data();
    void svgScopeIsExclusiveAndKept();
    void tiffSuffixIsCaseSensitive_data();
    void tiffSuffixIsCaseSensitive();
    void officeCurrentPageOnly();
    void svgScopeDecidesOutput_data();
    void svgScopeDecidesOutput();
};

namespace {

// The page is found through the frame's ExportCommands, so the tests work on the frame's own page
// and not on a separately built one.
ExportPage* pageOf(AppFrame& frame)
{
    return frame.commands<ExportCommands>()->exportPage();
}

} // namespace

void TestFilemenuExportPage::formatRows_data()
{
    QTest::addColumn<int>("pack");
    QTest::addColumn<int>("rows");
    QTest::newRow("elsewhere") << 1 << 6;
    QTest::newRow("home market") << 4 << 7;
}

void TestFilemenuExportPage::formatRows()
{
    QFETCH(int, pack);
    QFETCH(int, rows);
    const int before = JXVersion::s_langPackingID;
    // The pack is set before the window is built, so that whatever is created with it already sees
    // the new value.
    JXVersion::s_langPackingID = pack;
    ExportWindow w;
    ExportPage* page = pageOf(w.frame);
    QVERIFY(page);
    page->createContent();
    page->updateSkin();
    // The static is put back before the comparisons, because a failing QCOMPARE returns at once
    // and would leave the changed pack to later tests.
    JXVersion::s_langPackingID = before;
    QCOMPARE(page->formatList()->rowCount(), rows);
    // The stack has seven pages in both cases; only the list is shorter. With pack 1 there are
    // rows 0 to 5, ending in MindManager, and pack 4 adds row 6 for YoudaoNote, so row and stack
    // index still agree.
    QCOMPARE(page->stack()->count(), 7);
    QCOMPARE(page->formatList()->item(rows - 1, 0)->text(),
             rows == 7 ? QStringLiteral("YoudaoNote") : QStringLiteral("MindManager"));
    QCOMPARE(page->page()->objectName(), QStringLiteral("ExportToMenu"));
}

void TestFilemenuExportPage::skinChangeReturnsToGraphics()
{
    ExportWindow w;
    ExportPage* page = pageOf(w.frame);
    // Row 3 is chosen to move away from the start; without it, the checks for index 0 after
    // updateSkin() would prove nothing.
    page->formatList()->setCurrentCell(3, 0);
    QCOMPARE(page->stack()->currentIndex(), 3);
    QVERIFY(page->stack()->isVisibleTo(page->page()));
    page->updateSkin();
    QCOMPARE(page->stack()->currentIndex(), 0);
    QCOMPARE(page->formatList()->currentRow(), 0);
}

void TestFilemenuExportPage::htmlBoxesToggleTheirBits_data()
{
    QTest::addColumn<int>("box");
    QTest::addColumn<int>("bit");
    QTest::newRow("title") << 0 << 14;
    QTest::newRow("embed images") << 1 << 26;
    QTest::newRow("current page") << 2 << 15;
}

void TestFilemenuExportPage::htmlBoxesToggleTheirBits()
{
    QFETCH(int, box);
    QFETCH(int, bit);
    ExportWindow w;
    auto* html = qobject_cast<HtmlPage*>(pageOf(w.frame)->subPage(3));
    QVERIFY(html);
    QCheckBox* boxes[] = {html->titleBox, html->embedBox, html->curPageBox};
    const uint before = JXConfig::instance().exportFlags;
    const bool was = before & (1u << bit);
    // The box must show the stored bit before it is clicked, whatever value earlier tests left in
    // the word.
    QCOMPARE(boxes[box]->isChecked(), was);
    boxes[box]->click();
    // Comparing the whole word shows that no other bit moves. If it starts as 0x4114FFC, the embed
    // box flips bit 26 and gives 0x0114FFC; the second click restores it.
    QCOMPARE(JXConfig::instance().exportFlags, before ^ (1u << bit));
    boxes[box]->click();
    QCOMPARE(JXConfig::instance().exportFlags, before);
}

void TestFilemenuExportPage::svgScopeIsExclusiveAndKept_data()
{
    QTest::addColumn<int>("radio");
    QTest::addColumn<int>("bit");
    QTest::newRow("selected branches") << 0 << 17;
    QTest::newRow("all pages") << 1 << 16;
    QTest::newRow("current page") << 2 << 25;
}

// One scope bit at a time, and a new page (as after a restart) shows it again.
void TestFilemenuExportPage::svgScopeIsExclusiveAndKept()
{
    QFETCH(int, radio);
    QFETCH(int, bit);
    ExportWindow w;
    const uint scope = (1u << 16) | (1u << 17) | (1u << 25);
    {
        auto* svg = qobject_cast<SvgPage*>(pageOf(w.frame)->subPage(4));
        QRadioButton* radios[] = {svg->branchRadio, svg->allPagesRadio, svg->curPageRadio};
        // Another radio is clicked first, so the wanted one really has to change state; clicking a
        // radio that is already checked toggles nothing. For radio 2 the first click goes to (2 +
        // 1) % 3 = 0.
        radios[(radio + 1) % 3]->click();
        radios[radio]->click();
        // Masking with the three scope bits proves that the new bit is set and the other two are
        // cleared.
        QCOMPARE(JXConfig::instance().exportFlags & scope, 1u << bit);
    }
    QVERIFY(JXConfig::instance().save());
    // reset() drops the values in memory, so the scope shown by the new page has to come from what
    // save() stored and load() read back.
    JXConfig::instance().reset();
    QVERIFY(JXConfig::instance().load());
    SvgPage again(&w.window);
    QRadioButton* radios[] = {again.branchRadio, again.allPagesRadio, again.curPageRadio};
    QVERIFY(radios[radio]->isChecked());
}

void TestFilemenuExportPage::tiffSuffixIsCaseSensitive_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("written");
    QTest::newRow("none") << "x" << "x.tiff";
    // Only the exact ending ".tiff" counts as present, so "x.TIFF" gets a second suffix.
    QTest::newRow("upper case") << "x.TIFF" << "x.TIFF.tiff";
    QTest::newRow("lower case") << "x.tiff" << "x.tiff";
}

void TestFilemenuExportPage::tiffSuffixIsCaseSensitive()
{
    QFETCH(QString, typed);
    QFETCH(QString, written);
    ExportWindow w;
    auto* graphics = qobject_cast<GraphicsPage*>(pageOf(w.frame)->subPage(0));
    ModalResponder responder;
    // The answer is queued first because tiffFormat() blocks in its file dialog until someone
    // replies.
    responder.answerFile(w.path(typed));
    graphics->tiffFormat();
    QVERIFY(responder.waitDone());
    // The full listing must equal one name, so an extra file in the folder fails the test as well.
    QCOMPARE(QDir(w.out.path()).entryList(QDir::Files), QStringList{written});
    // "II*" is how a little-endian TIFF begins, so the content is checked and not just the name.
    QCOMPARE(fileHead(w.path(written), 3), QByteArray("II*"));
}

// "Export Current Page" gives the writers the active page only.
void TestFilemenuExportPage::officeCurrentPageOnly()
{
    ExportWindow w;
    w.root->text()->setPlainText("FirstPageIdea");
    w.addPage("Other", "OtherPageIdea");
    auto* office = qobject_cast<OfficePage*>(pageOf(w.frame)->subPage(2));
    QVERIFY(office->allPagesRadio->isChecked());
    office->curPageRadio->click();
    ModalResponder responder;
    // Answers are used in the order the dialogs appear: the file name first, then the export
    // options. Swapping them would hand each reply to the wrong dialog.
    responder.answerFile(w.path("one.docx"));
    responder.answer([](QWidget* dialog) {
        auto* d = qobject_cast<ExportDialog*>(dialog);
        // Inside the lambda a failing QVERIFY leaves only the lambda; the failure is recorded, but
        // the outer slot continues.
        QVERIFY(d);
        d->documentRadio()->click();
        d->accept();
    });
    office->exportWord();
    QVERIFY(responder.waitDone());
    QVERIFY(!office->allPages);
    QTemporaryDir unpacked;
    // A .docx is a zip archive whose main text is in word/document.xml, so the text of each page
    // can be searched for there.
    QVERIFY(JXZip::unZip(w.path("one.docx"), unpacked.path()));
    QFile xml(unpacked.filePath("word/document.xml"));
    QVERIFY(xml.open(QIODevice::ReadOnly));
    const QByteArray body = xml.readAll();
    QVERIFY(body.contains("FirstPageIdea"));
    QVERIFY(!body.contains("OtherPageIdea"));
    QCOMPARE(w.opened.paths, QStringList{w.path("one.docx")});
}

void TestFilemenuExportPage::mindManagerProposesDesktop()
{
    ExportWindow w;
    // An empty recent folder is the precondition for the desktop proposal; a test that stored one
    // earlier would change the starting folder.
    QVERIFY(JXConfig::instance().recentFileFolder().isEmpty());
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    // The desktop folder may not exist on a test account. mkpath() creates it, and also succeeds
    // if it is already there.
    QVERIFY(QDir().mkpath(desktop));
    auto* mm = qobject_cast<MindManagerPage*>(pageOf(w.frame)->subPage(5));
    ModalResponder responder;
    QString proposedFolder;
    responder.answer([&](QWidget* dialog) {
        auto* fd = qobject_cast<QFileDialog*>(dialog);
        QVERIFY(fd);
        // The folder is read before selectFile(), since selecting an absolute path can move the
        // dialog to another directory.
        proposedFolder = fd->directory().absolutePath();
        fd->selectFile(w.path("mm"));
        // QFileDialog declares accept() as protected, so it is called by name through the
        // meta-object.
        QMetaObject::invokeMethod(fd, "accept");
    });
    mm->mindMgerFormat();
    QVERIFY(responder.waitDone());
    QCOMPARE(proposedFolder, QDir(desktop).absolutePath());
    const QStringList written = QDir(w.out.path()).entryList({"*.mmap"}, QDir::Files);
    QCOMPARE(written.size(), 1);
    QVERIFY(JXZip::entryNames(w.path(written.first())).contains("Document.xml"));
    // The export must leave the recent folder unset and open nothing, unlike the Word export,
    // which opens its result.
    QVERIFY(JXConfig::instance().recentFileFolder().isEmpty());
    QVERIFY(w.opened.paths.isEmpty());
}

void TestFilemenuExportPage::svgScopeDecidesOutput_data()
{
    QTest::addColumn<int>("radio");
    QTest::addColumn<bool>("topicSelected");
    QTest::addColumn<QStringList>("files");      // written below the output folder
    QTest::addColumn<QString>("opened");         // "" = nothing opened
    QTest::newRow("current page") << 2 << false << QStringList{"m.svg"} << "m.svg";
    // With all pages, the chosen name "m" becomes a folder with one file for each page, named
    // after the page, and the folder itself is opened. The other scopes that write give a single
    // "m.svg".
    QTest::newRow("all pages") << 1 << false << QStringList{"m/Page 1.svg", "m/Two.svg"} << "m";
    QTest::newRow("branch") << 0 << true << QStringList{"m.svg"} << "m.svg";
    QTest::newRow("branch, none selected") << 0 << false << QStringList{} << "";
}

void TestFilemenuExportPage::svgScopeDecidesOutput()
{
    QFETCH(int, radio);
    QFETCH(bool, topicSelected);
    QFETCH(QStringList, files);
    QFETCH(QString, opened);
    ExportWindow w;
    JXMMShape* topic = w.add(w.root, "Branch");
    w.page->setName("Page 1");
    w.addPage("Two", "Second");
    w.view.selectObject(topicSelected ? topic : nullptr, false);
    auto* svg = qobject_cast<SvgPage*>(pageOf(w.frame)->subPage(4));
    QRadioButton* radios[] = {svg->branchRadio, svg->allPagesRadio, svg->curPageRadio};
    radios[radio]->click();
    ModalResponder responder;
    // An empty list means the export stops at a message box, so Ok is queued in place of a file
    // name.
    if (files.isEmpty())
        responder.answer(QDialogButtonBox::Ok);   // "You have not select any branches."
    else
        responder.answerFile(w.path("m"));
    svg->SVGFormat();
    QVERIFY(responder.waitDone());
    QStringList written;
    QDirIterator it(w.out.path(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        written << QDir(w.out.path()).relativeFilePath(it.next());
    // QDirIterator promises no order, so the paths are sorted to match the rows, where "m/Page
    // 1.svg" comes before "m/Two.svg".
    written.sort();
    QCOMPARE(written, files);
    for (const QString& f : files)
        QCOMPARE(fileHead(w.path(f), 5), QByteArray("<?xml"));
    // An empty string in the row means that no path may have been opened at all.
    QCOMPARE(w.opened.paths, opened.isEmpty() ? QStringList() : QStringList{w.path(opened)});
}

QTEST_MAIN(TestFilemenuExportPage)
#include "test_filemenu_exportpage.moc"
