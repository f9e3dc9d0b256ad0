// The printing run: sheets to a PDF file, export records, Print to File and Cancel.
#include <QtTest>

#include "ActionManager.h"
#include "DocumentCommands.h"
#include "ImageInk.h"
#include "CustomBtn.h"
#include "DropdownBtn.h"
#include "RibbonBackstageView.h"
#include "ModalResponder.h"
#include "RibbonGallery.h"
#include "print_fixture.h"
#include "JXPrintConfig.h"
#include "PagePrint.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPrinter>
#include <QProgressDialog>
#include <QTemporaryDir>
#include <QToolButton>
#include <memory>
#include <poppler-qt5.h>

namespace {

// Poppler hands over a new document, which the pointer then owns. It is null when the file is
// absent or cannot be read as a PDF.
std::unique_ptr<Poppler::Document> loadPdf(const QString& path)
{
    return std::unique_ptr<Poppler::Document>(Poppler::Document::load(path));
}

int pdfPages(const QString& path)
{
    auto pdf = loadPdf(path);
    // -1 stands for an unreadable file, so it cannot be mistaken for any page count the tests
    // expect.
    return pdf ? pdf->numPages() : -1;
}

// Gives fewer bytes when the file is shorter and none when it cannot be opened. The default of 4
// is just enough for the %PDF mark.
QByteArray head(const QString& path, int n = 4)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.read(n) : QByteArray();
}

// Presses Cancel on every progress dialog as soon as it shows.
class CancelProgress : public QObject
{
public:
    // A filter on the application sees the events of its objects, so the dialog is caught even
    // though the printing code creates it out of the test's reach.
    CancelProgress() { qApp->installEventFilter(this); }
    ~CancelProgress() override { qApp->removeEventFilter(this); }
    // Lets a test confirm that a progress dialog really appeared; without one, nothing would have
    // been cancelled.
    int cancelled = 0;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Show)
            if (auto* dlg = qobject_cast<QProgressDialog*>(o)) {
                ++cancelled;
                dlg->cancel();
            }
        // The event is passed on, so the dialog still handles its own showing.
        return false;
    }
};

// Any name other than "Letter" gives A4, so a new paper in the test rows needs its own case here.
QPageSize paperNamed(const QString& name)
{
    return QPageSize(name == QLatin1String("Letter") ? QPageSize::Letter : QPageSize::A4);
}

} // namespace

class TestFilemenuPrintRun : public QObject
{
    Q_OBJECT
private slots:
    // The printer source is left alone here. The tests that open the Print page and search for
    // printers put in their own stub.
    void init() { m_config = openFreshConfig(); }
    void cleanup() { closeFreshConfig(m_config); }

    void sheetsBecomePdfPages_data();
    void sheetsBecomePdfPages();
    void exportRecordChoosesPages_data();
    void exportRecordChoosesPages();
    void exportFitsPaperToEachPage();
    void printedTextReadsBack_data();
    void printedTextReadsBack();
    void cancelLeavesNoFile();
    void printToFileWritesPdfAndRestoresPrinter_data();
    void printToFileWritesPdfAndRestoresPrinter();
    void startFoldersFollowMapsNotPrints();
    void centredPrintSharesTheRoom_data();
    void centredPrintSharesTheRoom();

private:
    TestConfigDir* m_config = nullptr;
};

void TestFilemenuPrintRun::sheetsBecomePdfPages_data()
{
    QTest::addColumn<int>("pages");
    QTest::addColumn<int>("across");
    QTest::addColumn<int>("down");
    QTest::addColumn<int>("expected");
    QTest::newRow("one page, one sheet") << 1 << 1 << 1 << 1;
    QTest::newRow("one page over two sheets") << 1 << 2 << 1 << 2;
    // The sheet settings apply to the first page only: 2 x 2 = 4 sheets, plus 1 for the second
    // page, makes 5.
    QTest::newRow("two by two, then a page") << 2 << 2 << 2 << 5;
    // The first page takes 1 x 3 = 3 sheets and the other two take 1 each, again 5 in total.
    QTest::newRow("three pages, first over three") << 3 << 1 << 3 << 5;
}

void TestFilemenuPrintRun::sheetsBecomePdfPages()
{
    QFETCH(int, pages);
    QFETCH(int, across);
    QFETCH(int, down);
    QFETCH(int, expected);
    PrintWindow w(pages);
    // A reference, so the lines below change the document's own page. The other pages keep the
    // settings they were created with.
    JXPrintConfig& config = w.doc->pageByIndex(0)->printConfig;
    config.fitToSheets = true;
    config.sheetsAcross = quint16(across);
    config.sheetsDown = quint16(down);

    const QString path = m_config->filePath(QStringLiteral("sheets.pdf"));
    // The same record carries the wishes in and the outcome back: result is read after the call, 1
    // for a finished file and 0 after a cancel.
    JXDocument::PdfOptions options = PrintPage::printOptions();
    w.print->printToPdfFile(path, options);
    QCOMPARE(int(options.result), 1);
    QCOMPARE(head(path), QByteArray("%PDF"));
    QCOMPARE(pdfPages(path), expected);
    // The printer is back on its own output.
    QVERIFY(w.print->printer()->outputFileName().isEmpty());
}

void TestFilemenuPrintRun::exportRecordChoosesPages_data()
{
    QTest::addColumn<int>("allPages");
    QTest::addColumn<int>("onlyThisPage");
    QTest::addColumn<int>("printPageRange");   // what the Print page shows
    QTest::addColumn<int>("expected");
    // Page numbers in the record count from 1, and 0 means that no single page is asked for.
    QTest::newRow("only page 2") << 0 << 2 << 0 << 1;
    QTest::newRow("all pages") << 1 << 0 << 0 << 3;
    // The gallery shows "current page", yet three pages come out: an export follows its own record
    // and not what the Print page was left on.
    QTest::newRow("all pages while the page shows the current one") << 1 << 0 << 1 << 3;
    // With neither field set, the export falls back to the current page, although the gallery
    // stands on all pages.
    QTest::newRow("current page") << 0 << 0 << 0 << 1;
}

void TestFilemenuPrintRun::exportRecordChoosesPages()
{
    QFETCH(int, allPages);
    QFETCH(int, onlyThisPage);
    QFETCH(int, printPageRange);
    QFETCH(int, expected);
    PrintWindow w(3);
    // This test does not open the Print page, so its widgets are built here before the range
    // gallery is looked up.
    w.print->createContent();
    auto* ranges = w.window.findChild<Qtitan::RibbonGallery*>(QStringLiteral("rangeGallery"));
    QVERIFY(ranges);
    ranges->setCheckedIndex(printPageRange);

    JXDocument::PdfOptions options;   // an export's record
    options.allPages = quint8(allPages);
    options.onlyThisPage = onlyThisPage;
    const QString path = m_config->filePath(QStringLiteral("export.pdf"));
    w.print->printToPdfFile(path, options);
    QCOMPARE(int(options.result), 1);
    QCOMPARE(pdfPages(path), expected);
}

void TestFilemenuPrintRun::exportFitsPaperToEachPage()
{
    // The first map gets twelve topics and the second stays small, so paper fitted to each page
    // must differ in height.
    PrintWindow w(2, 12);
    JXDocument::PdfOptions options;
    options.allPages = 1;
    const QString path = m_config->filePath(QStringLiteral("fitted.pdf"));
    w.print->printToPdfFile(path, options);
    auto pdf = loadPdf(path);
    QVERIFY(pdf);
    QCOMPARE(pdf->numPages(), 2);
    // The caller owns the pages Poppler returns. They are declared after the document and so are
    // released before it, as Poppler requires.
    std::unique_ptr<Poppler::Page> first(pdf->page(0)), second(pdf->page(1));
    const QSizeF a = first->pageSizeF(), b = second->pageSizeF();
    // The twelve-topic map is taller; the smaller one keeps the first one's width.
    QVERIFY2(a.height() > b.height() * 1.5, qPrintable(QStringLiteral("%1 / %2").arg(a.height()).arg(b.height())));
    // Sizes are in points, so the widths may differ by less than a millimetre.
    QVERIFY(qAbs(a.width() - b.width()) < 2);
}

void TestFilemenuPrintRun::printedTextReadsBack_data()
{
    QTest::addColumn<bool>("print");
    QTest::addColumn<bool>("rich");
    QTest::newRow("printing") << true << false;
    QTest::newRow("printing rich text") << true << true;
    QTest::newRow("map-form export") << false << false;
}

void TestFilemenuPrintRun::printedTextReadsBack()
{
    QFETCH(bool, print);
    QFETCH(bool, rich);
    // The map starts without topics, so the branches on the sheet are exactly the ones added
    // below.
    PrintWindow w(1, 0);
    JXPage* page = w.doc->pageByIndex(0);
    JXMMShape* root = page->centerTopic(true);
    // and words whose letters a font may join into one glyph (ff, fi, fl)
    const QStringList words{QStringLiteral("Alpha"), QStringLiteral("Beta"), QStringLiteral("Gamma"),
                            QStringLiteral("Delta"), QStringLiteral("Kickoff"), QStringLiteral("Staff finance"),
                            QStringLiteral("Ramiflow")};
    for (const QString& word : words) {
        JXMMShape* t = root->addSubTopic(nullptr, false, false);
        if (rich)
            t->text()->setHtmlText(QStringLiteral("<p>%1 <b>bold</b></p>").arg(word));
        else
            t->text()->setPlainText(word);
    }
    // The texts were set after the topics were added, so the map is laid out again to fit their
    // new sizes before it is printed.
    JXLayoutMindmap::reLayoutMindMap(page);

    const QString path = m_config->filePath(QStringLiteral("text.pdf"));
    // A default record takes the export path, while printOptions() takes the printing path. Both
    // have to leave text that can be read back.
    JXDocument::PdfOptions options = print ? PrintPage::printOptions() : JXDocument::PdfOptions();
    w.print->printToPdfFile(path, options);
    QCOMPARE(int(options.result), 1);
    // The printer draws at its own resolution, not the screen's.
    QVERIFY(w.print->printer()->resolution() > 96);
    auto pdf = loadPdf(path);
    QVERIFY(pdf);
    QCOMPARE(pdf->numPages(), 1);
    std::unique_ptr<Poppler::Page> sheet(pdf->page(0));
    // An empty rectangle asks Poppler for the whole page. Line breaks and runs of spaces are
    // folded into one, so a phrase matches even when it was broken over lines.
    const QString text = sheet->text(QRectF()).simplified();
    QVERIFY2(text.contains(root->text()->plainText()), qPrintable(text));
    for (const QString& word : words)
        QVERIFY2(text.contains(word), qPrintable(word + QStringLiteral(" in: ") + text));
    // Each word sits inside its own topic: as wide as the map drew it, not many times that.
    const QSizeF paper = sheet->pageSizeF();
    // textList() gives boxes that the caller has to delete. The limit is a quarter of the paper:
    // on a sheet 595 points wide, a box must stay below about 149.
    for (Poppler::TextBox* box : sheet->textList()) {
        QVERIFY2(box->boundingBox().width() < paper.width() / 4,
                 qPrintable(box->text() + QStringLiteral(" %1").arg(box->boundingBox().width())));
        delete box;
    }
}

void TestFilemenuPrintRun::cancelLeavesNoFile()
{
    PrintWindow w(3);
    const QString path = m_config->filePath(QStringLiteral("kept.pdf"));
    // An older file already stands at the target, so the test can see whether a cancelled run
    // overwrites or removes it.
    QVERIFY(m_config->writeFile(QStringLiteral("kept.pdf"), "old"));
    JXDocument::PdfOptions options = PrintPage::printOptions();
    {
        // The block removes the event filter as soon as the run is over, before the results are
        // checked.
        CancelProgress cancel;
        w.print->printToPdfFile(path, options);
        // Without this check, a run that showed no progress dialog would not be noticed as the
        // wrong kind of run.
        QVERIFY(cancel.cancelled > 0);
    }
    QCOMPARE(int(options.result), 0);
    QCOMPARE(m_config->readFile(QStringLiteral("kept.pdf")), QByteArray("old"));
    // Looks for a temporary file left next to the target. The filter wants a dot after the name,
    // so kept.pdf itself does not match, while a name such as kept.pdf.x would.
    const QStringList left = QDir(m_config->path()).entryList(QDir::Files | QDir::Hidden);
    QVERIFY2(left.filter(QStringLiteral("kept.pdf.")).isEmpty(), qPrintable(left.join(' ')));
}

void TestFilemenuPrintRun::printToFileWritesPdfAndRestoresPrinter_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("written");
    QTest::addColumn<bool>("printer");
    // The name is kept although the content is a PDF, as the check of the first bytes shows.
    QTest::newRow("print file name kept") << "out.prn" << "out.prn" << true;
    QTest::newRow("no suffix gets .pdf") << "printed" << "printed.pdf" << true;
    // The suffix is recognised whatever its case, so no second one is added.
    QTest::newRow("pdf kept") << "Plan.PDF" << "Plan.PDF" << true;
    // ".v2" belongs to the name, so the suffix is appended and does not replace it.
    QTest::newRow("other suffix gets .pdf") << "plan.v2" << "plan.v2.pdf" << true;
    // Without a printer the file stays the choice for the next Print.
    QTest::newRow("no printer") << "out.pdf" << "out.pdf" << false;
}

void TestFilemenuPrintRun::printToFileWritesPdfAndRestoresPrinter()
{
    QFETCH(QString, typed);
    QFETCH(QString, written);
    QFETCH(bool, printer);
    const std::function<QStringList()> printers = PrinterPool::source();
    const QStringList found = printer ? QStringList{QStringLiteral("Test Printer")} : QStringList();
    // The list is captured by value, so the source does not depend on a local of this function
    // when the worker calls it.
    PrinterPool::source() = [found] { return found; };
    PrintWindow w(2);
    w.frame.backstageView()->setActivePage(w.print->page());
    w.print->activatePage();
    QTRY_VERIFY(!w.print->isSearching());
    // The page has its list by now, so the source can go back before the checks that might end the
    // test early.
    PrinterPool::source() = printers;
    QPrinter* device = w.print->printer();
    // The name and format are taken before the run, because printing to a file changes the
    // printer's output and must put it back afterwards.
    const QString name = device->printerName();
    const QPrinter::OutputFormat format = device->outputFormat();
    auto* toFile = w.window.findChild<CustomBtn*>(QStringLiteral("printToFile"));
    auto* button = w.window.findChild<QToolButton*>(QStringLiteral("printButton"));
    auto* field = w.window.findChild<DropdownBtn*>(QStringLiteral("printerButton"));
    QVERIFY(toFile && button && field);
    // Read before the file choice is switched on, since that choice changes the title.
    const QString shown = field->title;
    toFile->setChecked(true);

    ModalResponder responder;
    responder.answerFile(m_config->filePath(typed));
    // The progress dialog runs on its own, and may come and go before it is seen.
    responder.setRejectUnexpected(false);
    responder.setAllowUnanswered(true);
    button->click();
    QVERIFY(responder.waitDone());
    // Only the progress box may go without an answer; any other box left over fails here with its
    // title and text.
    for (const QString& modal : responder.unanswered())
        QCOMPARE(modal, QStringLiteral("Print|Waiting for printing...  "));
    const QString path = m_config->filePath(written);
    QCOMPARE(head(path), QByteArray("%PDF"));
    QCOMPARE(pdfPages(path), 2);
    // When a suffix was added, no file may appear under the name as it was typed.
    if (typed != written)
        QVERIFY(!QFileInfo::exists(m_config->filePath(typed)));
    // readable like any other export
    QCOMPARE(QFileInfo(path).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteOwner),
             QFile::ReadGroup | QFile::ReadOther | QFile::WriteOwner);
    // With a printer, the file choice lasts for one run and goes off again. Without one it stays
    // on, as there is nothing to return to.
    QCOMPARE(toFile->isChecked(), !printer);
    QCOMPARE(device->outputFormat(), format);
    QVERIFY(device->outputFileName().isEmpty());
    QCOMPARE(device->printerName(), name);
    QCOMPARE(field->title, printer ? shown : QStringLiteral("Print to File"));
}

// Open and Save As start where a map was last opened or saved; Print to File
// starts where it last wrote, and moves neither.
void TestFilemenuPrintRun::startFoldersFollowMapsNotPrints()
{
    const std::function<QStringList()> printers = PrinterPool::source();
    PrinterPool::source() = [] { return QStringList{QStringLiteral("Test Printer")}; };
    PrintWindow w(1);
    for (const char* folder : {"opened", "saved", "printed"})
        QVERIFY(QDir(m_config->path()).mkpath(QLatin1String(folder)));
    // Gives the folder in the same absolute form as the dialog reports it, so the two can be
    // compared as text.
    auto folder = [this](const char* name) { return QDir(m_config->filePath(QLatin1String(name))).absolutePath(); };
    // The folder a file dialog starts in; `answer` chooses a file, empty cancels.
    // A file chosen to print to brings the printing progress, which runs on its
    // own and may come and go before it is seen: `printing` allows it alone.
    auto startOf = [](const std::function<void()>& run, const QString& answer = QString(), bool printing = false) {
        QString start;
        ModalResponder responder;
        if (printing) {
            responder.setRejectUnexpected(false);
            responder.setAllowUnanswered(true);
        }
        // The answer is copied into the lambda, while start is filled by reference and read once
        // the run is over.
        responder.answer([&start, answer](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            if (!dialog) {
                // Problems are returned as text in place of a folder, so the comparison in the
                // test fails and shows which box came up instead.
                start = QStringLiteral("not a file dialog: ") + ModalResponder::describe(modal);
                modal->close();
                return;
            }
            start = dialog->directory().absolutePath();
            if (answer.isEmpty()) {
                dialog->reject();
                return;
            }
            dialog->setDirectory(QFileInfo(answer).absolutePath());
            // Qt's own dialog has this edit field, and typing there also works for a file that
            // does not exist yet. Another kind of dialog gets the choice through selectFile().
            if (auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                edit->setText(QFileInfo(answer).fileName());
            else
                dialog->selectFile(answer);
            // QFileDialog keeps accept() protected, but it is public in QDialog. The call is
            // virtual, so the file dialog's own version still runs.
            static_cast<QDialog*>(dialog)->accept();
        });
        run();
        if (!responder.waitDone())
            return QStringLiteral("no file dialog");
        for (const QString& modal : responder.unanswered()) {
            if (modal != QStringLiteral("Print|Waiting for printing...  "))
                return QStringLiteral("unexpected box: ") + modal;
        }
        return start;
    };
    DocumentCommands* documents = w.frame.commands<DocumentCommands>();
    auto open = [&] { w.view.openFileDialog(); };
    auto saveAs = [&] { documents->saveDocumentAs(w.view.document()); };
    auto printToFile = [&] {
        // Switched on before each run, because a finished run with a printer turns the file choice
        // off again.
        w.window.findChild<CustomBtn*>(QStringLiteral("printToFile"))->setChecked(true);
        w.window.findChild<QToolButton*>(QStringLiteral("printButton"))->click();
    };

    const QString opened = m_config->filePath(QStringLiteral("opened/a.rmfx"));
    QVERIFY(w.doc->save(opened));
    // The map is saved into the folder and then opened from there, so the last folder used for
    // maps is "opened" when the first dialog starts.
    QVERIFY(documents->openFiles({opened}));
    QCOMPARE(startOf(open), folder("opened"));
    QCOMPARE(startOf(saveAs), folder("opened"));

    // The dialog still starts in "opened"; only saving there makes "saved" the starting folder for
    // the lines that follow.
    QCOMPARE(startOf(saveAs, m_config->filePath(QStringLiteral("saved/b.rmfx"))), folder("opened"));
    QVERIFY(QFileInfo::exists(m_config->filePath(QStringLiteral("saved/b.rmfx"))));
    QCOMPARE(startOf(open), folder("saved"));
    QCOMPARE(startOf(saveAs), folder("saved"));

    w.frame.backstageView()->setActivePage(w.print->page());
    w.print->activatePage();
    QTRY_VERIFY(!w.print->isSearching());
    PrinterPool::source() = printers;
    // Nothing has been printed to a file yet, so the first dialog starts in the folder of the
    // maps.
    QCOMPARE(startOf(printToFile, m_config->filePath(QStringLiteral("printed/c.pdf")), true), folder("saved"));
    QCOMPARE(head(m_config->filePath(QStringLiteral("printed/c.pdf"))), QByteArray("%PDF"));
    // Writing to "printed" leaves Open and Save As where they were, and only the next Print to
    // File starts there.
    QCOMPARE(startOf(open), folder("saved"));
    QCOMPARE(startOf(saveAs), folder("saved"));
    QCOMPARE(startOf(printToFile), folder("printed"));
}

void TestFilemenuPrintRun::centredPrintSharesTheRoom_data()
{
    QTest::addColumn<QString>("mapPaper");      // kept with the map
    QTest::addColumn<QString>("printerPaper");
    QTest::addColumn<bool>("portrait");
    // A row uses either a zoom or a sheet count. In the rows with 0, `across` decides the scale.
    QTest::addColumn<int>("zoom");              // 0: fit to `across` sheets
    QTest::addColumn<int>("across");
    QTest::addColumn<int>("topics");
    QTest::addColumn<int>("textLength");
    QTest::addColumn<int>("leftMargin");        // mm; the others are 10
    QTest::addColumn<bool>("centre");
    QTest::addColumn<int>("sheets");
    QTest::newRow("narrow map, A4 portrait") << "A4" << "A4" << true << 100 << 1 << 4 << 5 << 10 << true << 1;
    QTest::newRow("40 %, A4 landscape") << "A4" << "A4" << false << 40 << 1 << 12 << 30 << 10 << true << 1;
    QTest::newRow("fit to one sheet, Letter") << "Letter" << "Letter" << false << 0 << 1 << 12 << 20 << 10 << true << 1;
    QTest::newRow("wide map over two sheets") << "A4" << "A4" << true << 100 << 1 << 2 << 60 << 10 << true << 2;
    QTest::newRow("tall map fitted three sheets across") << "A4" << "A4" << false << 0 << 3 << 12 << 20 << 10 << true << 3;
    QTest::newRow("A4 map on Letter, one sheet") << "A4" << "Letter" << true << 40 << 1 << 4 << 30 << 10 << true << 1;
    QTest::newRow("A4 map on Letter, two sheets") << "A4" << "Letter" << true << 100 << 1 << 2 << 60 << 10 << true << 2;
    // The left margin is 35 mm and the right one 10. The map is centred between the margins, so it
    // does not sit in the middle of the paper.
    QTest::newRow("uneven margins") << "A4" << "A4" << true << 100 << 1 << 4 << 5 << 35 << true << 1;
    QTest::newRow("not centred") << "A4" << "A4" << true << 100 << 1 << 4 << 5 << 10 << false << 1;
}

// The drawn map leaves as much paper beside it on the left as on the right (over a row of
// sheets: the first sheet's left, the last one's right), less the page margins.
void TestFilemenuPrintRun::centredPrintSharesTheRoom()
{
    QFETCH(QString, mapPaper);
    QFETCH(QString, printerPaper);
    QFETCH(bool, portrait);
    QFETCH(int, zoom);
    QFETCH(int, across);
    QFETCH(int, topics);
    QFETCH(int, textLength);
    QFETCH(int, leftMargin);
    QFETCH(bool, centre);
    QFETCH(int, sheets);
    PrintWindow w(1, 0);
    JXPage* page = w.doc->pageByIndex(0);
    JXMMShape* root = page->centerTopic(true);
    // The number after the letters keeps the texts apart: length 5 gives WWWWW0, WWWWW1 and so on.
    // The length sets how wide the map becomes.
    for (int i = 0; i < topics; ++i)
        root->addSubTopic(nullptr, false, false)->text()->setPlainText(QString(textLength, QLatin1Char('W')) + QString::number(i));
    JXLayoutMindmap::reLayoutMindMap(page);

    JXDocument::s_config->printCentre = centre;
    // The margins are stored in two places, the configuration and the page. Both are set so that
    // they agree on the left one.
    JXDocument::s_config->printMargins = QMargins(leftMargin, 10, 10, 10);
    JXPrintConfig& config = page->printConfig;
    config.portrait = portrait;
    // A drawn background would count as ink, and the measured box would no longer be that of the
    // map.
    config.background = false;
    config.margins[0] = leftMargin;
    config.fitToSheets = zoom == 0;
    config.sheetsAcross = quint16(across);
    config.sheetsDown = 1;
    // A zoom of 0 only marks the fit rows in the table; the page gets 100 there.
    config.zoom = zoom ? zoom : 100;
    // The paper kept with the map and the one in the printer are set apart, since two rows print
    // an A4 map on Letter.
    PagePrint::setPaper(page, paperNamed(mapPaper).size(QPageSize::Millimeter), 1);
    w.print->printer()->setPageSize(paperNamed(printerPaper));

    const QString path = m_config->filePath(QStringLiteral("centre.pdf"));
    JXDocument::PdfOptions options = PrintPage::printOptions();
    w.print->printToPdfFile(path, options);
    QCOMPARE(int(options.result), 1);
    auto pdf = loadPdf(path);
    QVERIFY(pdf);
    QCOMPARE(pdf->numPages(), sheets);
    // With one sheet both pointers show page 0, as two objects that are released separately.
    std::unique_ptr<Poppler::Page> first(pdf->page(0)), last(pdf->page(sheets - 1));
    // Rendered at 72 dpi: one pixel a point.
    const QRectF a = inkBox(first->renderToImage(72, 72)), b = inkBox(last->renderToImage(72, 72));
    QVERIFY(!a.isEmpty() && !b.isEmpty());
    // Points to a millimetre, about 2.83, so a margin of 10 mm takes about 28.3 points.
    const double mm = 72 / 25.4;
    const double left = a.left() - leftMargin * mm;
    // The +1 steps past the last inked pixel. On a sheet 595 points wide with ink up to 565, this
    // leaves 595 - 566 - 28.3, about 0.7 points beside the map.
    const double right = last->pageSizeF().width() - (b.right() + 1) - 10 * mm;
    const QString got = QStringLiteral("left %1 pt, right %2 pt").arg(left).arg(right);
    if (centre)
        QVERIFY2(std::abs(left - right) <= 3, qPrintable(got));
    else
        QVERIFY2(left < 20 && right > left + 20, qPrintable(got));
}

QTEST_MAIN(TestFilemenuPrintRun)
#include "test_filemenu_printrun.moc"
