/*
 * Runs the export commands on a real window with a small map and inspects the files they leave:
 * name, first bytes, zip entries and TIFF tags. Dialogs are answered by a ModalResponder, which
 * gets its answers before the export starts and is asked afterwards what it saw. Other tests call
 * the helpers directly, for proposed names, filter suffixes, reminder dates and the TIFF writer.
 * Configuration, recorded events and the cloud address are global, so tests compare counts before
 * and after or put values back.
 */
#include <QRadioButton>
#include <QtTest>

#include <tiffio.h>
#include <vector>

#include "DataFormat.h"
#include "ExportOptionsDialog.h"
#include "ExportRun.h"
#include "JXVersion.h"
#include "JXZip.h"
#include "ModalResponder.h"
#include "TiffExport.h"
#include "export_fixture.h"

namespace {

// Counts the success events recorded so far for one label. The list outlives a single test, so
// callers compare the count before and after an export instead of expecting a fixed number.
int successCount(const QString& label)
{
    int n = 0;
    for (const QJsonObject& e : DataFormat::recentEvents())
        if (e.value(QStringLiteral("e")).toString() == QLatin1String("SL066_Export_Success")
            && e.value(QStringLiteral("l")).toString() == label)
            ++n;
    return n;
}

// The tags of one TIFF directory. Fields start at zero and TIFFGetField leaves them alone when a
// tag is absent, so a missing tag reads as 0. The integer widths have to match what libtiff writes
// through the pointers.
struct TiffPage
{
    uint32_t width = 0, height = 0;
    uint16_t samples = 0, bits = 0, photometric = 0, compression = 0, page = 0, pages = 0;
    uint32_t subfile = 0;
};

// Returns one entry per directory in file order, or an empty list when the file can't be opened,
// which the callers' size checks then catch.
QVector<TiffPage> readTiff(const QString& path)
{
    QVector<TiffPage> out;
    TIFF* tif = TIFFOpen(QFile::encodeName(path).constData(), "r");
    if (!tif)
        return out;
    // TIFFOpen has already read the first directory, so it is recorded before TIFFReadDirectory
    // moves on. That call returns 0 after the last one.
    do {
        TiffPage p;
        TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &p.width);
        TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &p.height);
        TIFFGetField(tif, TIFFTAG_SAMPLESPERPIXEL, &p.samples);
        TIFFGetField(tif, TIFFTAG_BITSPERSAMPLE, &p.bits);
        TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &p.photometric);
        TIFFGetField(tif, TIFFTAG_COMPRESSION, &p.compression);
        // This tag holds two values, the page's index and the total, so it takes two pointers.
        TIFFGetField(tif, TIFFTAG_PAGENUMBER, &p.page, &p.pages);
        TIFFGetField(tif, TIFFTAG_SUBFILETYPE, &p.subfile);
        out << p;
    } while (TIFFReadDirectory(tif));
    TIFFClose(tif);
    return out;
}

} // namespace

// A slot ending in _data fills the table for the slot of the same name, which QtTest then runs
// once per row.
class TestFilemenuExportCommands : public QObject
{
    Q_OBJECT
private slots:
    void exportDocumentAs_data();
    void exportDocumentAs();
    void pictureFilterSuffixes_data();
    void pictureFilterSuffixes();
    void mindManagerAsksBeforeAFilePerPage_data();
    void mindManagerAsksBeforeAFilePerPage();
    void failedWriterLeavesNoTargetAndReports();
    void cancelledOptionsWriteNothing();
    void excelLegacyFilter();
    void proposedPath_data();
    void proposedPath();
    void filterSuffix_data();
    void filterSuffix();
    void remindPeriod_data();
    void remindPeriod();
    void invitationAfterSuccessOnceDue_data();
    void invitationAfterSuccessOnceDue();
    void tiffPages();
    void tiffPixelFormats_data();
    void tiffPixelFormats();
    void tiffSkipsNullPagesAndStopsOnMemory();
};

void TestFilemenuExportCommands::exportDocumentAs_data()
{
    // Each row gives the name the user chose and the name expected on disk. An empty label means
    // no success event is checked for that format.
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QByteArray>("head");      // start of the file
    QTest::addColumn<QString>("entry");        // zip entry that must exist ("" = not a zip)
    QTest::addColumn<bool>("optionsDialog");
    QTest::addColumn<QString>("label");
    QTest::newRow("html") << "Web Pages(*.html)" << "map" << "map.html" << QByteArray("<!DOCTYPE") << "" << false << "HTML";
    QTest::newRow("svg") << "Scalable Vector Graphics(*.svg)" << "map" << "map.svg" << QByteArray("<?xml") << ""
                         << false << "SVG";
    QTest::newRow("pdf map") << "Adobe PDF(*.pdf)" << "map.pdf" << "map.pdf" << QByteArray("%PDF") << "" << true
                             << "PDF_Mindmap_Format";
    // The Office formats are zip files and share the "PK" start, so a typical entry is needed to
    // tell them apart.
    QTest::newRow("word") << "Word Format(*.docx)" << "map" << "map.docx" << QByteArray("PK") << "word/document.xml"
                          << true << "Word_Mindmap_Format";
    QTest::newRow("powerpoint") << "PowerPoint Format(*.pptx)" << "map.pptx" << "map.pptx" << QByteArray("PK")
                                << "ppt/presentation.xml" << true << "PPT_Mindmap_Format";
    // A suffix that doesn't belong to the filter is kept as part of the name: "map.xls" becomes
    // "map.xls.xlsx".
    QTest::newRow("excel") << "Excel Format(*.xlsx)" << "map.xls" << "map.xls.xlsx" << QByteArray("PK")
                           << "[Content_Types].xml" << true << "Excel_Table_Format";
    QTest::newRow("mindmanager") << "Mindjet MindManager XML Files (*.mmap)" << "map" << "map.mmap" << QByteArray("PK")
                                 << "Document.xml" << false << "MindManager";
    QTest::newRow("tiff") << "Tagged Image File Format(*.tiff)" << "map.tiff" << "map.tiff" << QByteArray("II*")
                          << "" << false << "";
    QTest::newRow("tiff without suffix") << "Tagged Image File Format(*.tiff)" << "map" << "map.tiff"
                                         << QByteArray("II*") << "" << false << "";
    QTest::newRow("eps") << "Encapsulated PostScript(*.eps)" << "map" << "map.eps" << QByteArray("%!PS") << ""
                         << false << "EPS";
    QTest::newRow("postscript") << "PostScript Documents(*.ps)" << "map" << "map.ps" << QByteArray("%!PS") << ""
                                << false << "PS";
}

// Each filter reaches its writer, and the file it leaves is of that format.
void TestFilemenuExportCommands::exportDocumentAs()
{
    QFETCH(QString, filter);
    QFETCH(QString, chosen);
    QFETCH(QString, written);
    QFETCH(QByteArray, head);
    QFETCH(QString, entry);
    QFETCH(bool, optionsDialog);
    QFETCH(QString, label);
    ExportWindow w;
    w.add(w.root, QStringLiteral("First"));
    w.add(w.root, QStringLiteral("Second"));
    // Adding the topics marked the document as modified. Clearing that lets the check after the
    // export blame only the export.
    w.doc->setModified(false);
    const int before = label.isEmpty() ? 0 : successCount(label);
    ModalResponder responder;
    if (optionsDialog)
        responder.answer(QDialogButtonBox::Ok);
    // a PostScript file is not opened: the user is told where it went
    const bool told = label == QLatin1String("PS") || label == QLatin1String("EPS");
    if (told)
        responder.answer(QMessageBox::Ok);
    // Answers are already queued at this point, because the options dialog and the message open
    // during this call.
    QVERIFY(w.exports().exportDocumentAs(w.path(chosen), filter));
    QVERIFY(!w.doc->isModified());   // exporting changes nothing in the map
    QVERIFY(responder.waitDone());
    // An unexpected dialog fails the test here and is named in the output.
    QVERIFY2(responder.unanswered().isEmpty(), qPrintable(responder.unanswered().join('\n')));
    // On failure the folder's contents are printed, which shows the name the file got instead.
    QVERIFY2(QFileInfo::exists(w.path(written)), qPrintable(QDir(w.out.path()).entryList().join(',')));
    QVERIFY(fileHead(w.path(written), head.size()) == head);
    if (told)
        QCOMPARE(responder.seen().value(0),
                 QStringLiteral("Export|Exported to:<br/>") + QDir::toNativeSeparators(w.path(written)).toHtmlEscaped());
    if (!entry.isEmpty())
        QVERIFY(JXZip::entryNames(w.path(written)).contains(entry));
    // Exactly one more event than before, so a success recorded twice fails as well.
    if (!label.isEmpty())
        QCOMPARE(successCount(label), before + 1);
    QVERIFY(w.opened.paths.isEmpty());   // a Save As export does not open the file
}

void TestFilemenuExportCommands::pictureFilterSuffixes_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("written");
    // A suffix found anywhere in the filter's list is kept. A bare name gets one added, which for
    // this filter is .pbm.
    QTest::newRow("pbm keeps ppm") << "Portable Bitmaps(*.pbm *.ppm *.pgm)" << "x.ppm" << "x.ppm";
    QTest::newRow("pbm added") << "Portable Bitmaps(*.pbm *.ppm *.pgm)" << "x" << "x.pbm";
    // The added suffix is .jpeg although the filter lists *.jpg first, so the pattern's order
    // doesn't decide here.
    QTest::newRow("jpeg added") << "JPEG(*.jpg *.jpeg)" << "x" << "x.jpeg";
    QTest::newRow("jpg kept") << "JPEG(*.jpg *.jpeg)" << "x.jpg" << "x.jpg";
    QTest::newRow("png") << "Portable Network Graphics(*.png)" << "x" << "x.png";
}

// Picture filters name the file; the picture dialog writes it as that format.
void TestFilemenuExportCommands::pictureFilterSuffixes()
{
    QFETCH(QString, filter);
    QFETCH(QString, chosen);
    QFETCH(QString, written);
    ExportWindow w;
    JXConfig::instance().imageScope = 0;
    ModalResponder responder;
    responder.answer(QDialogButtonBox::Ok);
    QVERIFY(w.exports().exportDocumentAs(w.path(chosen), filter));
    QVERIFY(responder.waitDone());
    // The exact list also rules out a second file, such as one under the name without its suffix.
    QCOMPARE(QDir(w.out.path()).entryList(QDir::Files), QStringList{written});
    // Loading the file shows that it holds a readable picture.
    QVERIFY(!QImage(w.path(written)).isNull());
}

// A writer that cannot write reports it, keeps what was at the path and records no success.
void TestFilemenuExportCommands::mindManagerAsksBeforeAFilePerPage_data()
{
    QTest::addColumn<bool>("accept");
    QTest::newRow("accepted") << true;
    QTest::newRow("declined") << false;
}

// A document with two pages needs two files. The first keeps the chosen name and the other adds
// its page name: "map.mmap" and "map - Second.mmap". The question has to name both, and declining
// writes neither and returns false.
void TestFilemenuExportCommands::mindManagerAsksBeforeAFilePerPage()
{
    QFETCH(bool, accept);
    ExportWindow w;
    w.addPage(QStringLiteral("Second"), QStringLiteral("Other"));
    ModalResponder responder;
    responder.answer(accept ? QMessageBox::Ok : QMessageBox::Cancel);
    // The result is kept and compared later, since both answers are valid outcomes here.
    const bool written = w.exports().exportDocumentAs(w.path(QStringLiteral("map")),
                                                   QStringLiteral("Mindjet MindManager XML Files (*.mmap)"));
    QVERIFY(responder.waitDone());
    QCOMPARE(written, accept);
    const QString question = responder.seen().value(0);
    QVERIFY2(question.contains(QStringLiteral("map.mmap")) && question.contains(QStringLiteral("map - Second.mmap")),
             qPrintable(question));
    QCOMPARE(QFileInfo::exists(w.path(QStringLiteral("map.mmap"))), accept);
    QCOMPARE(QFileInfo::exists(w.path(QStringLiteral("map - Second.mmap"))), accept);
}

// A folder already occupies the target path, so the file can't be put there. The export returns
// false, shows one message, leaves the folder in place and records no success.
void TestFilemenuExportCommands::failedWriterLeavesNoTargetAndReports()
{
    ExportWindow w;
    QVERIFY(QDir().mkpath(w.path("taken.mmap")));   // a folder where the file should go
    const int before = successCount(QStringLiteral("MindManager"));
    ModalResponder responder;
    responder.answer(QDialogButtonBox::Ok);
    QVERIFY(!w.exports().exportDocumentAs(w.path("taken.mmap"), "Mindjet MindManager XML Files (*.mmap)"));
    QVERIFY(responder.waitDone());
    QCOMPARE(responder.seen().size(), 1);
    QVERIFY2(responder.seen().first().contains("Failed to export"), qPrintable(responder.seen().first()));
    QVERIFY(QFileInfo(w.path("taken.mmap")).isDir());
    QCOMPARE(successCount(QStringLiteral("MindManager")), before);
}

// Cancelling the options stops the export before anything is written, and the call returns false
// as it does for a failure.
void TestFilemenuExportCommands::cancelledOptionsWriteNothing()
{
    ExportWindow w;
    ModalResponder responder;
    responder.answer(QDialogButtonBox::Cancel);
    QVERIFY(!w.exports().exportFormatTo(6, w.path("map.docx"), "Word Format(*.docx)", true));
    QVERIFY(responder.waitDone());
    QVERIFY(!QFileInfo::exists(w.path("map.docx")));
    // excelLegacyFilter() passes the same last argument and finds its file opened, so the empty
    // list here comes from the cancel.
    QVERIFY(w.opened.paths.isEmpty());
}

// The .xls filter writes the binary workbook under the chosen name, and the
// dialog offers the hub layout without the row mode.
void TestFilemenuExportCommands::excelLegacyFilter()
{
    ExportWindow w;
    w.add(w.root, QStringLiteral("Row"));
    ModalResponder responder;
    QString hubText;
    // Starts as true so that the check below fails if the answer never runs.
    bool rowMode = true;
    responder.answer([&](QWidget* dialog) {
        auto* d = qobject_cast<ExportDialog*>(dialog);
        // Inside the lambda a failed QVERIFY leaves only the lambda, after marking the test as
        // failed. It keeps the lines below from using a null dialog.
        QVERIFY(d);
        hubText = d->hubRadio()->text();
        rowMode = d->checkBox("Row Mode") != nullptr;
        d->accept();
    });
    QVERIFY(w.exports().exportFormatTo(7, w.path("table.xls"), "Excel Format(*.xls)", true));
    QVERIFY(responder.waitDone());
    QCOMPARE(hubText, QStringLiteral("Hub layout"));
    QVERIFY(!rowMode);
    // Here the .xls name is accepted as it stands, unlike the .xlsx filter, which adds its own
    // suffix to such a name.
    QVERIFY(!QFileInfo::exists(w.path("table.xls.xlsx")));
    // The .xlsx files of exportDocumentAs() start with "PK", so the first bytes tell the two
    // workbook formats apart.
    QCOMPARE(fileHead(w.path("table.xls"), 4), QByteArray("\xD0\xCF\x11\xE0", 4));
    // The file is opened once after the export, under the name it was written to.
    QCOMPARE(w.opened.paths, QStringList{w.path("table.xls")});
}

void TestFilemenuExportCommands::proposedPath_data()
{
    QTest::addColumn<QString>("saveName");
    QTest::addColumn<QString>("expected");
    // Only the program's own suffix is removed from the save name. ".b" is part of the name and
    // stays, while ".RMFX" goes whatever its case.
    QTest::newRow("inner dot") << "a.b" << "/f/a.b.pdf";
    QTest::newRow("plain") << "Plan" << "/f/Plan.pdf";
    QTest::newRow("own suffix any case") << "Plan.RMFX" << "/f/Plan.pdf";
}

void TestFilemenuExportCommands::proposedPath()
{
    QFETCH(QString, saveName);
    QFETCH(QString, expected);
    // Declared before the document, so the configuration is reset and in place when the document
    // is created.
    ConfigFolder config;
    JXDocument doc;
    doc.setFileName(saveName);
    QCOMPARE(ExportRun::proposedPath(&doc, "/f", ".pdf"), expected);
}

// The picture export writes the format of the extension: the chosen filter's is added.
void TestFilemenuExportCommands::filterSuffix_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("expected");
    const QString jpeg = "JPEG File Interchange Format(*.jpg *.jpeg)";
    // A bare name gets the first suffix of the filter, here .jpg from "*.jpg *.jpeg".
    QTest::newRow("jpeg added") << "/f/map" << jpeg << "/f/map.jpg";
    QTest::newRow("jpeg kept") << "/f/map.jpeg" << jpeg << "/f/map.jpeg";
    // The comparison ignores case, and the name keeps the user's capitals.
    QTest::newRow("capitals kept") << "/f/map.JPG" << jpeg << "/f/map.JPG";
    // ".v2" isn't a suffix of the filter, so it counts as part of the name and .bmp is added after
    // it.
    QTest::newRow("other suffix") << "/f/map.v2" << "Windows Bitmap(*.bmp)" << "/f/map.v2.bmp";
    // With an empty filter there is nothing to add and the name comes back unchanged.
    QTest::newRow("no filter") << "/f/map" << "" << "/f/map";
}

void TestFilemenuExportCommands::filterSuffix()
{
    QFETCH(QString, chosen);
    QFETCH(QString, filter);
    QFETCH(QString, expected);
    QCOMPARE(ExportRun::withFilterSuffix(chosen, filter), expected);
}

void TestFilemenuExportCommands::remindPeriod_data()
{
    QTest::addColumn<int>("choice");
    QTest::addColumn<int>("daysAgo");
    QTest::addColumn<bool>("due");
    // The pairs sit on both sides of each limit: 6 days is too early and 7 is due for choice 0,
    // with 29 and 30 for choice 1. Choice -1 is due even on the same day, and choice 2 isn't due
    // after 400 days.
    QTest::newRow("weekly, 6 days") << 0 << 6 << false;
    QTest::newRow("weekly, 7 days") << 0 << 7 << true;
    QTest::newRow("monthly, 29 days") << 1 << 29 << false;
    QTest::newRow("monthly, 30 days") << 1 << 30 << true;
    QTest::newRow("every time") << -1 << 0 << true;
    QTest::newRow("never") << 2 << 400 << false;
}

void TestFilemenuExportCommands::remindPeriod()
{
    QFETCH(int, choice);
    QFETCH(int, daysAgo);
    QFETCH(bool, due);
    // A fixed moment makes the result independent of the day the test runs. Seven days before it
    // is "2026-05-13", thirty days before it "2026-04-20".
    const QDateTime now(QDate(2026, 5, 20), QTime(9, 30));
    const QString last = now.date().addDays(-daysAgo).toString("yyyy-MM-dd");
    QCOMPARE(ExportRun::isRemindPeriodDue(choice, last, now), due);
}

// A successful export invites to publish once the reminder is due, and the
// invitation moves the reminder date to today; a reminder not due stays quiet,
// and so does one with no gallery service to publish to.
void TestFilemenuExportCommands::invitationAfterSuccessOnceDue_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("suffix");
    QTest::newRow("mindmanager") << "Mindjet MindManager XML Files (*.mmap)" << ".mmap";
    QTest::newRow("postscript") << "PostScript Documents(*.ps)" << ".ps";
    QTest::newRow("eps") << "Encapsulated PostScript(*.eps)" << ".eps";
}

// Exports three times under different conditions: reminder due but no gallery address, due with an
// address, and no longer due because the second export moved the date to today.
void TestFilemenuExportCommands::invitationAfterSuccessOnceDue()
{
    QFETCH(QString, filter);
    QFETCH(QString, suffix);
    ExportWindow w;
    JXConfig::instance().publishReminderPeriod = 0;
    // Choice 0 is due from the seventh day, so eight days ago is past the limit.
    const QString last = QDate::currentDate().addDays(-8).toString("yyyy-MM-dd");
    JXConfig::instance().publishReminderDate = last;
    // The address is global to the program, so the old value is kept and put back at the end.
    const QString gallery = JXVersion::s_cloud;
    JXVersion::s_cloud.clear();
    // A PostScript file, never opened, says where it went when no invitation does.
    const bool postScript = suffix == QLatin1String(".ps") || suffix == QLatin1String(".eps");
    // Tells whether the dialogs seen are exactly those of an export without an invitation: one
    // message with the path for PostScript and EPS, none for MindManager.
    const auto toldWhere = [&](const ModalResponder& r, const QString& name) {
        const QStringList expected{QStringLiteral("Export|Exported to:<br/>")
                                   + QDir::toNativeSeparators(w.path(name + suffix)).toHtmlEscaped()};
        return r.seen() == (postScript ? expected : QStringList());
    };
    {
        ModalResponder unset;
        if (postScript)
            unset.answer(QMessageBox::Ok);
        QVERIFY(w.exports().exportDocumentAs(w.path("l" + suffix), filter));
        QVERIFY(unset.waitDone());
        QVERIFY2(toldWhere(unset, "l"), qPrintable(unset.seen().join('\n')));
        // The date stays as it was, so the invitation is still due for the next export.
        QCOMPARE(JXConfig::instance().publishReminderDate, last);
    }
    // Only its address: the invitation sends nothing.
    JXVersion::s_cloud = QStringLiteral("http://127.0.0.1:1/");
    {
        ModalResponder responder;
        responder.answer("Close");
        QVERIFY(w.exports().exportDocumentAs(w.path("m" + suffix), filter));
        QVERIFY(responder.waitDone());
        // Exactly one dialog, also for PostScript and EPS, where the invitation takes the place of
        // the message about the path.
        QCOMPARE(responder.seen().size(), 1);
        QVERIFY2(responder.seen().constFirst().contains("The export is successful!"),
                 qPrintable(responder.seen().constFirst()));
    }
    QCOMPARE(JXConfig::instance().publishReminderDate, QDate::currentDate().toString("yyyy-MM-dd"));
    // The last reminder is now 0 days old, short of 7, so this export behaves like the first one
    // although the gallery address is set.
    ModalResponder none;
    if (postScript)
        none.answer(QMessageBox::Ok);
    QVERIFY(w.exports().exportDocumentAs(w.path("n" + suffix), filter));
    QVERIFY(none.waitDone());
    QVERIFY2(toldWhere(none, "n"), qPrintable(none.seen().join('\n')));
    QVERIFY(none.unanswered().isEmpty());
    JXVersion::s_cloud = gallery;
}

// One directory per page with its place in the document, RGB rows packed.
void TestFilemenuExportCommands::tiffPages()
{
    ExportWindow w;
    w.add(w.root, QStringLiteral("A topic"));
    w.addPage("Two", "Second page");
    w.addPage("Three", "Third page");
    QCOMPARE(w.doc->pageCount(), 3);
    QVERIFY(w.exports().exportTiff(w.path("pages.tiff"), w.doc));
    const QVector<TiffPage> pages = readTiff(w.path("pages.tiff"));
    QCOMPARE(pages.size(), 3);
    for (int i = 0; i < 3; ++i) {
        // Renders the page again and compares sizes, so the test doesn't depend on fonts or on how
        // large the layout turns out.
        const QImage expected = TiffExport::renderPage(w.doc->pageByIndex(i));
        QCOMPARE(int(pages[i].width), expected.width());
        QCOMPARE(int(pages[i].height), expected.height());
        // Page numbers count from 0 while the total is the full count, so the last page here is 2
        // of 3.
        QCOMPARE(int(pages[i].page), i);
        QCOMPARE(int(pages[i].pages), 3);
        QCOMPARE(pages[i].subfile, uint32_t(FILETYPE_PAGE));
        QCOMPARE(int(pages[i].samples), 3);
        QCOMPARE(int(pages[i].bits), 8);
        QCOMPARE(int(pages[i].photometric), PHOTOMETRIC_RGB);
        QCOMPARE(int(pages[i].compression), COMPRESSION_PACKBITS);
    }
}

void TestFilemenuExportCommands::tiffPixelFormats_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("samples");
    QTest::addColumn<int>("bits");
    QTest::addColumn<int>("photometric");
    QTest::addColumn<int>("compression");
    // Three samples for a format with an alpha channel: the writer stores red, green and blue
    // only.
    QTest::newRow("32-bit") << int(QImage::Format_ARGB32) << 3 << 8 << PHOTOMETRIC_RGB << COMPRESSION_PACKBITS;
    QTest::newRow("24-bit") << int(QImage::Format_RGB888) << 3 << 8 << PHOTOMETRIC_RGB << COMPRESSION_PACKBITS;
    // Qt's grey runs from black: stored as minimum-is-black, not inverted.
    QTest::newRow("grey") << int(QImage::Format_Grayscale8) << 1 << 8 << PHOTOMETRIC_MINISBLACK << COMPRESSION_PACKBITS;
    // Palette pictures keep one index per pixel, with the colours in a table of their own.
    QTest::newRow("palette") << int(QImage::Format_Indexed8) << 1 << 8 << PHOTOMETRIC_PALETTE << COMPRESSION_PACKBITS;
}

void TestFilemenuExportCommands::tiffPixelFormats()
{
    QFETCH(int, format);
    QFETCH(int, samples);
    QFETCH(int, bits);
    QFETCH(int, photometric);
    QFETCH(int, compression);
    QTemporaryDir dir;
    QImage img(20, 10, QImage::Format_ARGB32);
    img.fill(QColor(200, 30, 40));
    img = img.convertToFormat(QImage::Format(format));
    // Installs a known colour table after the conversion. The expected pixel is taken from the
    // picture later, so it follows this table.
    if (format == QImage::Format_Indexed8)
        img.setColorTable({qRgb(200, 30, 40), qRgb(0, 0, 255)});
    const QString path = dir.filePath("one.tiff");
    // The writer asks the callback for a picture by page index. With one page the index doesn't
    // matter.
    QCOMPARE(TiffExport::write(path, 1, [&img](int) { return img; }), TiffExport::Written);
    const QVector<TiffPage> pages = readTiff(path);
    QCOMPARE(pages.size(), 1);
    QCOMPARE(int(pages[0].samples), samples);
    QCOMPARE(int(pages[0].bits), bits);
    QCOMPARE(int(pages[0].photometric), photometric);
    QCOMPARE(int(pages[0].compression), compression);
    // The pixels read back as written.
    TIFF* tif = TIFFOpen(QFile::encodeName(path).constData(), "r");
    QVERIFY(tif);
    std::vector<uint32_t> raster(20 * 10);
    // libtiff puts the first row at the bottom by default. Asking for the top left origin makes
    // the raster's rows match QImage's.
    const int read = TIFFReadRGBAImageOriented(tif, 20, 10, raster.data(), ORIENTATION_TOPLEFT, 0);
    // Closed before the result is checked, since a failing QVERIFY would return with the file
    // still open.
    TIFFClose(tif);
    QVERIFY(read);
    // Row 3, column 3 of a raster 20 pixels wide: 3 * 20 + 3 = 63.
    const uint32_t px = raster[3 * 20 + 3];
    // Converting to RGB32 resolves grey values and palette indexes to colours, which is also how
    // libtiff delivers them.
    const QRgb expected = img.convertToFormat(QImage::Format_RGB32).pixel(3, 3);
    QCOMPARE(QColor(int(TIFFGetR(px)), int(TIFFGetG(px)), int(TIFFGetB(px))), QColor(expected));
}

void TestFilemenuExportCommands::tiffSkipsNullPagesAndStopsOnMemory()
{
    QTemporaryDir dir;
    QImage img(8, 8, QImage::Format_RGB32);
    img.fill(Qt::white);
    const QString path = dir.filePath("gaps.tiff");
    // An empty picture for the middle page leaves out its directory, and the export still counts
    // as written. The remaining pages keep their place in the document: numbers 0 and 2 of 3.
    QCOMPARE(TiffExport::write(path, 3, [&img](int i) { return i == 1 ? QImage() : img; }), TiffExport::Written);
    const QVector<TiffPage> pages = readTiff(path);
    QCOMPARE(pages.size(), 2);
    QCOMPARE(int(pages[0].page), 0);
    QCOMPARE(int(pages[1].page), 2);
    QCOMPARE(int(pages[1].pages), 3);

    int rendered = 0;
    const QString stopped = dir.filePath("stopped.tiff");
    // The last argument is the check for stopping. It answers true at once, so the writer has to
    // give up before it renders the first page.
    QCOMPARE(TiffExport::write(stopped, 3, [&](int) { ++rendered; return img; }, [] { return true; }),
             TiffExport::MemoryTooHigh);
    QCOMPARE(rendered, 0);
    QVERIFY(!QFileInfo::exists(stopped));
    // The one file is gaps.tiff from the first half. Hidden files are counted too, so a temporary
    // file left by the stopped export would show.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);   // no leftovers
}

QTEST_MAIN(TestFilemenuExportCommands)
#include "test_filemenu_exportcommands.moc"
