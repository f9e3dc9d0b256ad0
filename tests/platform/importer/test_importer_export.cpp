// Writers of the map as PDF, PostScript, outline PDF, HTML, note HTML and
// pictures: each output parsed back and checked for the document's texts.
#include "GanttPdfExport.h"
#include "HTMLExporter.h"
#include "ImageExport.h"
#include "PDFDocExporter.h"
#include "PDFExporter.h"
#include "YDNoteExport.h"

#include "JXDocument.h"
#include "JXHyperlink.h"
#include "JXImage.h"
#include "JXMMShape.h"
#include "JXPage.h"
#include "JXSlideSheet.h"
#include "JXTable.h"
#include "JXTaskInfo.h"
#include "JXText.h"
#include "JXView.h"
#include "MapPainter.h"
#include "PageEngine.h"
#include "PermissionsBind.h"
#include "TestPictures.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>
#include <memory>
#include <poppler-qt5.h>
#include <tiffio.h>
#include <vector>

namespace {

// A new document on view whose first page, with its main idea, is named "Plan".
JXPage* planPage(JXView& view, JXDocument** doc)
{
    *doc = view.newDocument(false, -1);
    // addMainIdea and page take no document, so this one must be active on the view first.
    view.setActDocument(*doc, false);
    view.addMainIdea();
    JXPage* first = view.page();
    first->setName(QStringLiteral("Plan"));
    return first;
}

// Page "Plan": Project(Alpha [note, picture, link], Beta, <script> topic);
// page "Later": Second page topic(Gamma).
struct Sample
{
    // Declared first and so destroyed last; the destructor below removes the document from view
    // while view is still alive.
    JXView view;
    JXDocument* doc = nullptr;

    Sample()
    {
        JXPage* first = planPage(view, &doc);
        JXMMShape* root = first->centerTopic(true);
        root->text()->setPlainText(QStringLiteral("Project"));
        JXMMShape* alpha = root->addSubTopic(nullptr, false, false);
        alpha->text()->setPlainText(QStringLiteral("Alpha"));
        alpha->setNoteHtml(QStringLiteral("<p>Alpha note line</p>"));
        JXImage* pic = new JXImage(JXKind::Picture);
        pic->setImageData(pngBytes(QSize(24, 16), Qt::green), QStringLiteral("png"));
        pic->setSize(QSizeF(24, 16));
        alpha->appendChild(pic, true);
        JXHyperlink* link = alpha->hyperlinkSheet()->autoAddHyperlink();
        // The ampersand matters: in HTML it has to come out escaped for the page to parse, which
        // the html test looks for.
        link->address = QStringLiteral("https://example.org/a?b=1&c=2");
        link->name = QStringLiteral("Example site");
        root->addSubTopic(nullptr, false, false)->text()->setPlainText(QStringLiteral("Beta"));
        // A plain text that looks like markup: exporters must show it as text and must not create
        // a script element from it.
        root->addSubTopic(nullptr, false, false)->text()->setPlainText(QStringLiteral("<script>alert(1)</script>"));

        JXPage* second = doc->createPage(-1);
        second->setName(QStringLiteral("Later"));
        // The main idea of this page is made by hand, and joins the page before it gets its text
        // and sub-topic.
        JXMMShape* main = new JXMMShape(JXKind::MainIdea);
        second->addShape(main, true);
        main->text()->setPlainText(QStringLiteral("Second page topic"));
        main->addSubTopic(nullptr, false, false)->text()->setPlainText(QStringLiteral("Gamma"));
        // Makes Plan the active page again whatever createPage did, because tests read doc->page()
        // and export the active page alone.
        doc->setActivePage(0);
    }
    ~Sample() { view.removeDocument(doc); }
};

// Gives one entry per PDF page, also for a page without text, so the size of the list is the page
// count. A file that does not load gives an empty list, which callers see as zero pages.
QStringList pdfPageTexts(const QString& path)
{
    QStringList texts;
    std::unique_ptr<Poppler::Document> pdf(Poppler::Document::load(path));
    if (!pdf)
        return texts;
    for (int i = 0; i < pdf->numPages(); ++i) {
        std::unique_ptr<Poppler::Page> page(pdf->page(i));
        // An empty rectangle means the whole page. Collapsing white space lets a phrase match
        // although a label was wrapped over lines.
        texts << page->text(QRectF()).simplified();
    }
    return texts;
}

// Qt reads no TIFF here: through libtiff.
QImage readTiff(const QString& path)
{
    // Reads the whole picture through libtiff's RGBA interface and restores the resolution and the
    // alpha state, so that the result can be compared like an image that Qt loaded itself. A null
    // image stands for a file that can't be opened or decoded.
    TIFF* tif = TIFFOpen(QFile::encodeName(path).constData(), "r");
    if (!tif)
        return QImage();
    uint32_t w = 0, h = 0;
    float dpi = 0;
    uint16_t extra = 0, *types = nullptr;
    TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &w);
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &h);
    TIFFGetField(tif, TIFFTAG_XRESOLUTION, &dpi);
    TIFFGetField(tif, TIFFTAG_EXTRASAMPLES, &extra, &types);
    // libtiff hands out premultiplied pixels
    QImage img(int(w), int(h), QImage::Format_ARGB32_Premultiplied);
    // Widened before the product, since w * h could overflow 32 bits.
    std::vector<uint32_t> raster(size_t(w) * h);
    // Asks for the top row first; libtiff's plain call would start at the bottom. On failure only
    // img is cleared, so that TIFFClose still runs.
    if (!TIFFReadRGBAImageOriented(tif, w, h, raster.data(), ORIENTATION_TOPLEFT, 0))
        img = QImage();
    TIFFClose(tif);
    if (img.isNull())
        return img;
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x) {
            const uint32_t p = raster[size_t(y) * w + x];
            img.setPixel(int(x), int(y), qRgba(int(TIFFGetR(p)), int(TIFFGetG(p)), int(TIFFGetB(p)), int(TIFFGetA(p))));
        }
    // Dots per inch to dots per metre: 96 / 0.0254 gives 3780.
    img.setDotsPerMeterX(qRound(dpi / 0.0254));
    // Without extra samples the file has no alpha, and the format must say so, because
    // pictureFormats checks hasAlphaChannel.
    if (!extra)
        img = img.convertToFormat(QImage::Format_RGB32);
    return img;
}

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Texts and picture addresses of a well-formed HTML page; false when it does not parse.
bool parseHtml(const QByteArray& html, QString& text, QStringList& images, QStringList& elements)
{
    // An XML reader is stricter than a browser: an unclosed tag or a bare ampersand ends the loop
    // with an error, and the output lists then hold just what came before it. Entities arrive
    // decoded, so escaped markup shows up in text and real markup in elements.
    QXmlStreamReader xml(html);
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            elements << xml.name().toString().toLower();
            if (xml.name() == QLatin1String("img"))
                images << xml.attributes().value("src").toString();
        } else if (xml.isCharacters()) {
            // The line break keeps texts of neighbouring elements from running together; a phrase
            // split over two elements will therefore not match.
            text += xml.text().toString() + QLatin1Char('\n');
        }
    }
    return !xml.hasError();
}


// Words of a map that fonts like to join (ff, fi, fl), a topic of mixed
// formats, a long task name and a slide deck whose slides have names of their own.
struct Words
{
    JXView view;
    JXDocument* doc = nullptr;

    Words()
    {
        JXPage* first = planPage(view, &doc);
        JXMMShape* root = first->centerTopic(true);
        root->text()->setPlainText(QStringLiteral("Kickoff"));
        JXMMShape* staff = root->addSubTopic(nullptr, false, false);
        staff->text()->setPlainText(QStringLiteral("Staff finance"));
        // Makes three runs of text, regular, bold and regular, whose spaces at the joins an
        // exporter could lose.
        root->addSubTopic(nullptr, false, false)
            ->text()->setHtmlText(QStringLiteral("<p>Press <b>Enter</b> to add topic</p>"));
        JXMMShape* task = root->addSubTopic(nullptr, false, false);
        task->text()->setPlainText(QStringLiteral("delta launch rehearsal with the whole team"));
        JXTaskInfo info;
        info.isTask = true;
        info.start = uint(QDateTime(QDate(2026, 3, 2), QTime(8, 0)).toSecsSinceEpoch());
        info.finish = uint(QDateTime(QDate(2026, 3, 6), QTime(17, 0)).toSecsSinceEpoch());
        info.resources = QStringLiteral("Marketing department; Finance office");
        task->setTaskInfo(info);

        // a table whose cells are text: a header merged over both columns, then two cells
        JXMMShape* costs = root->addSubTopic(nullptr, false, false);
        costs->text()->setPlainText(QStringLiteral("Costs"));
        auto* table = new JXTable;
        table->rowCount = 2;
        table->columnCount = 2;
        table->columnWidths = {90, 90};
        table->rowHeights = {26, 26};
        table->width = 180;
        table->height = 52;
        // Row by row, read as r * 2 + c: CellBeta is 1 * 2 + 1 = 3. The empty entry is the place
        // hidden under the merged header.
        const QStringList texts{"CellHeader", "", "CellAlpha", "CellBeta"};
        for (int r = 0; r < 2; ++r) {
            JXTableRow row;
            row.height = 26;
            for (int c = 0; c < 2; ++c) {
                JXTableCell cell;
                cell.text = texts.at(r * 2 + c);
                cell.row = r;
                cell.column = c;
                cell.x = 90 * c;
                cell.y = 26 * r;
                // The header cell takes both columns (180 wide, span 2). Its right neighbour gets
                // span 0 and so counts as covered; cells of the second row keep the default span.
                cell.width = r == 0 && c == 0 ? 180 : 90;
                cell.height = 26;
                if (r == 0)
                    cell.columnSpan = c == 0 ? 2 : 0;
                cell.covered = cell.columnSpan == 0;
                row.cells.append(cell);
            }
            table->rows.append(row);
        }
        auto* picture = new JXImage(JXKind::Picture);
        picture->setImageData(pngBytes(QSize(24, 16), Qt::gray), QStringLiteral("png"));
        picture->setTable(table);
        costs->appendChild(picture, true);
        // Matches the table's 180 by 52, not the 24 by 16 of the picture bytes. The topic is laid
        // out after that, so the layout sees the final size.
        picture->setSize(QSizeF(180, 52));
        costs->calcLayout();

        JXSlideShow* deck = first->slideSheet().createSlideShow(first);
        // Slide export works on the active deck, so creating one is not enough.
        first->slideSheet().setActiveSlide(deck);
        bool existed = false;
        // Slide names differ from the topic texts, so finding them proves that the names
        // themselves were written.
        deck->createSlidePageForTopic(root, existed, false)->setName(QStringLiteral("Quarterly review"));
        deck->createSlidePageForTopic(staff, existed, false)->setName(QStringLiteral("Budget round"));

        JXPage* second = doc->createPage(-1);
        second->setName(QStringLiteral("Later"));
        JXMMShape* main = new JXMMShape(JXKind::MainIdea);
        second->addShape(main, true);
        main->text()->setPlainText(QStringLiteral("Ramiflow offices"));
        doc->setActivePage(0);
    }
    ~Words() { view.removeDocument(doc); }
};

// The text a reader finds in a PostScript or EPS file (Ghostscript's text output).
QString postScriptText(const QString& path)
{
    QProcess gs;
    // -q keeps Ghostscript's messages out of the text, which goes to standard output, and
    // -dEPSCrop takes the page size from an EPS bounding box.
    gs.start(QStringLiteral("gs"), {"-q", "-dNOPAUSE", "-dBATCH", "-dSAFER", "-dEPSCrop", "-sDEVICE=txtwrite",
                                    "-sOutputFile=-", path});
    // Waits up to two minutes. A missing program, a time-out and a failed run all give an empty
    // string, which the word checks then report.
    if (!gs.waitForFinished(120000) || gs.exitCode() != 0)
        return QString();
    return QString::fromUtf8(gs.readAllStandardOutput()).simplified();
}

} // namespace

// Tests share no state: each builds its own document, and those that name an output path put it in
// a temporary folder that is removed when the test returns.
class TestImporterExport : public QObject
{
    Q_OBJECT
private slots:
    // Every road that writes the map's text keeps its words whole: no joined
    // letters, runs of other formats with their spaces, full task names and
    // column titles, the slides' names.
    void exportsKeepTheWords_data()
    {
        // road picks the branch in the test that writes the file; words must each be found whole
        // in the text read back.
        QTest::addColumn<QString>("road");
        QTest::addColumn<QStringList>("words");
        const QStringList map{"Kickoff", "Staff finance", "Press Enter to add topic",
                              "delta launch rehearsal with the whole team", "Ramiflow offices",
                              "CellHeader", "CellAlpha", "CellBeta"};
        QTest::newRow("map PDF") << "map" << map;
        QTest::newRow("PostScript") << "ps" << map;
        QTest::newRow("EPS") << "eps" << map;
        // For SVG just the root's and the table's texts are asked for, nothing from the second
        // page.
        QTest::newRow("SVG") << "svg" << QStringList{"Kickoff", "CellHeader", "CellAlpha", "CellBeta"};
        QTest::newRow("HTML") << "html" << map;
        QTest::newRow("slide PDF") << "slides" << QStringList{"Quarterly review", "Budget round", "Kickoff",
                                                              "Staff finance"};
        QTest::newRow("document PDF") << "document" << QStringList{"Kickoff", "Staff finance",
                                                                   "Press Enter to add topic", "Ramiflow offices",
                                                                   "CellHeader", "CellAlpha", "CellBeta"};
        // Resources is a column title; the other two come from the task and its resource list.
        QTest::newRow("Gantt PDF") << "gantt" << QStringList{"delta launch rehearsal with the whole team",
                                                             "Resources", "Marketing department; Finance office"};
    }
    void exportsKeepTheWords()
    {
        QFETCH(QString, road);
        QFETCH(QStringList, words);
        Words w;
        QTemporaryDir dir;
        // These four roads double as file suffixes; the other four write PDF.
        const bool ownSuffix = road == "ps" || road == "eps" || road == "svg" || road == "html";
        const QString path = dir.path() + "/words." + (ownSuffix ? road : QString("pdf"));
        QString text;
        if (road == "svg" || road == "html") {
            // every page's text, as a reader of the file finds it
            if (road == "svg") {
                QVERIFY(w.doc->saveToSvg(path, false, false, false, nullptr, false));
            } else {
                HTMLExporter exporter(w.doc, QString());
                exporter.setOptions(true, true, false);
                QVERIFY2(exporter.Export(path, QString(), true), qPrintable(exporter.errorString()));
            }
            // Runs are joined with a space and white space is then collapsed, so a phrase may span
            // elements, but a word broken up inside would gain a space and fail.
            QXmlStreamReader xml(readAll(path));
            while (!xml.atEnd())
                if (xml.readNext() == QXmlStreamReader::Characters)
                    text += xml.text().toString() + QLatin1Char(' ');
            QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
            text = text.simplified();
        } else if (road == "ps" || road == "eps") {
            PDFExporter exporter(w.doc, false);
            QVERIFY2(exporter.saveDocumentToPS(path, road == "eps", true), qPrintable(exporter.errorString()));
            text = postScriptText(path);
        } else {
            if (road == "map" || road == "slides") {
                // The second constructor argument turns on slide mode; the remaining set-up is the
                // same for both.
                PDFExporter exporter(w.doc, road == "slides");
                exporter.setOptions(0, false, true, false, true);
                QVERIFY2(exporter.saveDocumentToPDF(path), qPrintable(exporter.errorString()));
            } else if (road == "document") {
                PDFDocExporter exporter(w.doc);
                QVERIFY2(exporter.exportDoc(path, 0), qPrintable(exporter.errorString()));
            } else {
                GanttPdfExport exporter(w.doc);
                QVERIFY2(exporter.exportGannt(path), qPrintable(exporter.errorString()));
            }
            text = pdfPageTexts(path).join(QLatin1Char(' '));
        }
        for (const QString& word : words)
            QVERIFY2(text.contains(word), qPrintable(word + " missing in: " + text));
        // U+FB00 to U+FB06 are the joined letters such as ff, fi and ffl. They are searched for in
        // the whole text, so one outside the listed words is found too.
        for (ushort ligature = 0xfb00; ligature <= 0xfb06; ++ligature)
            QVERIFY2(!text.contains(QChar(ligature)), qPrintable(text));
        // An ellipsis would mean that a long name was cut short.
        QVERIFY(!text.contains(QChar(0x2026)));
    }

    void pdfHoldsPagesAndTexts_data()
    {
        QTest::addColumn<int>("pageSize");
        QTest::addColumn<bool>("landscape");
        QTest::addColumn<bool>("allPages");
        QTest::addColumn<int>("pages");
        // Page size 0 fits the page to the map. 14 stands for A4 here, while
        // UnitUtil::preDefinedPage has A4 under 13.
        QTest::newRow("fit, all pages") << 0 << false << true << 2;
        QTest::newRow("A4 landscape, all pages") << 14 << true << true << 2;
        QTest::newRow("A4 portrait, active page") << 14 << false << false << 1;
    }
    void pdfHoldsPagesAndTexts()
    {
        QFETCH(int, pageSize);
        QFETCH(bool, landscape);
        QFETCH(bool, allPages);
        QFETCH(int, pages);
        Sample s;
        QTemporaryDir dir;
        const QString path = dir.path() + "/map.pdf";
        PDFExporter exporter(s.doc, false);
        exporter.setOptions(pageSize, landscape, true, false, allPages);
        QVERIFY2(exporter.saveDocumentToPDF(path), qPrintable(exporter.errorString()));

        const QStringList texts = pdfPageTexts(path);
        QCOMPARE(texts.size(), pages);
        for (const char* t : {"Project", "Alpha", "Beta", "<script>alert(1)</script>"})
            QVERIFY2(texts[0].contains(QLatin1String(t)), qPrintable(texts[0]));
        if (pages == 2)
            QVERIFY(texts[1].contains("Second page topic") && texts[1].contains("Gamma"));

        std::unique_ptr<Poppler::Document> pdf(Poppler::Document::load(path));
        std::unique_ptr<Poppler::Page> first(pdf->page(0));
        const QSizeF size = first->pageSizeF();
        // 297 mm is 297 / 25.4 * 72 = 841.9 points. The longer side is taken, so the check holds
        // in both orientations.
        if (pageSize == 14)
            QCOMPARE(qRound(std::max(size.width(), size.height())), 842); // A4 in points
        // A fitted page has no set orientation, so it is not checked.
        if (pageSize)
            QCOMPARE(size.width() > size.height(), landscape);
    }

    // Slide mode: one PDF page per slide of the active deck, each its branch only.
    void pdfOfSlides()
    {
        Sample s;
        JXPage* page = s.doc->page();
        JXMMShape* root = page->centerTopic(true);
        JXSlideShow* deck = page->slideSheet().createSlideShow(page);
        page->slideSheet().setActiveSlide(deck);
        bool existed = false;
        deck->createSlidePageForTopic(root, existed, false);
        // The second slide is made for Alpha, so its page must lack the sibling Beta.
        deck->createSlidePageForTopic(root->subShapeAt(0), existed, false);
        QTemporaryDir dir;
        const QString path = dir.path() + "/slides.pdf";
        PDFExporter exporter(s.doc, true);
        exporter.setOptions(14, true, true, false, true);
        QVERIFY2(exporter.saveDocumentToPDF(path), qPrintable(exporter.errorString()));
        const QStringList texts = pdfPageTexts(path);
        QCOMPARE(texts.size(), 2);
        QVERIFY(texts[0].contains("Beta") && texts[0].contains("Alpha"));
        QVERIFY(texts[1].contains("Alpha") && !texts[1].contains("Beta") && !texts[1].contains("Second page"));

        // Leaves no deck to export: the next run must then report failure and not write an empty
        // PDF.
        page->slideSheet().deleteSlide(deck);
        QVERIFY(!exporter.saveDocumentToPDF(path));
        QCOMPARE(pdfPageTexts(path).size(), 2); // the earlier file stays
    }

    void postScript_data()
    {
        QTest::addColumn<bool>("encapsulated");
        QTest::newRow("PostScript") << false;
        QTest::newRow("EPS") << true;
    }
    void postScript()
    {
        QFETCH(bool, encapsulated);
        Sample s;
        QTemporaryDir dir;
        const QString path = dir.path() + (encapsulated ? "/map.eps" : "/map.ps");
        PDFExporter exporter(s.doc, false);
        QVERIFY2(exporter.saveDocumentToPS(path, encapsulated, true), qPrintable(exporter.errorString()));
        const QByteArray ps = readAll(path);
        QVERIFY(ps.startsWith("%!PS-Adobe"));
        // The first line of an EPS file carries EPSF after the PostScript version, well within 40
        // characters.
        QCOMPARE(ps.left(40).contains("EPSF"), encapsulated);
        // Captures the upper right corner, which must be positive for a box that isn't empty. A
        // box announced for the end of the file would not match.
        const QRegularExpression box(QStringLiteral("%%BoundingBox: \\d+ \\d+ (\\d+) (\\d+)"));
        const QRegularExpressionMatch m = box.match(QString::fromLatin1(ps.left(4000)));
        if (encapsulated)
            QVERIFY(m.hasMatch() && m.captured(1).toInt() > 0 && m.captured(2).toInt() > 0);
        // The colon and space keep the %%Pages: comment from being counted.
        const int pages = int(ps.count("%%Page: "));
        QVERIFY(encapsulated ? pages <= 1 : pages == 2);
    }

    void outlinePdf_data()
    {
        // 0 takes all pages; other numbers count pages from 1, so 3 fails below for a document of
        // two.
        QTest::addColumn<int>("range");
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QStringList>("absent");
        QTest::newRow("all pages") << 0 << QStringList{"Alpha", "Alpha note line", "Example site", "Gamma"}
                                   << QStringList{};
        QTest::newRow("second page") << 2 << QStringList{"Second page topic", "Gamma"} << QStringList{"Alpha"};
    }
    void outlinePdf()
    {
        QFETCH(int, range);
        QFETCH(QStringList, present);
        QFETCH(QStringList, absent);
        Sample s;
        QTemporaryDir dir;
        const QString path = dir.path() + "/outline.pdf";
        PDFDocExporter exporter(s.doc);
        QVERIFY2(exporter.exportDoc(path, range), qPrintable(exporter.errorString()));
        const QString text = pdfPageTexts(path).join(' ');
        for (const QString& t : present)
            QVERIFY2(text.contains(t), qPrintable(t + " in " + text));
        for (const QString& t : absent)
            QVERIFY2(!text.contains(t), qPrintable(t));
        std::unique_ptr<Poppler::Document> pdf(Poppler::Document::load(path));
        std::unique_ptr<Poppler::Page> first(pdf->page(0));
        // 24 dpi is enough to show that the page renders.
        QVERIFY(!first->renderToImage(24, 24).isNull());
        // Switches leave their parts out.
        exporter.notes = false;
        // The same exporter writes over the same path, so the note must be gone from the new file;
        // range 1 is the page that holds it.
        QVERIFY(exporter.exportDoc(path, 1));
        QVERIFY(!pdfPageTexts(path).join(' ').contains("Alpha note line"));
        QVERIFY(!exporter.exportDoc(path, 3));
    }

    // Heading sizes fall with the topic level, every level stays bold, and no
    // level is smaller than the notes' text.
    void outlinePdfLevelsFallInSize()
    {
        JXView view;
        JXDocument* doc = view.newDocument(false, -1);
        view.setActDocument(doc, false);
        view.addMainIdea();
        JXMMShape* t = view.page()->centerTopic(true);
        t->text()->setPlainText(QStringLiteral("Headingw0"));
        // Each topic hangs below the one before, giving levels 0 to 8. Texts differ only in the
        // last character, which makes the shapes of their boxes comparable.
        const int deepest = 8;
        for (int level = 1; level <= deepest; ++level) {
            t = t->addSubTopic(nullptr, false, false);
            t->text()->setPlainText(QStringLiteral("Headingw%1").arg(level));
        }
        t->setNoteHtml(QStringLiteral("<p>Headingwn</p>"));
        QTemporaryDir dir;
        const QString path = dir.path() + "/levels.pdf";
        PDFDocExporter exporter(doc);
        QVERIFY2(exporter.exportDoc(path, 1), qPrintable(exporter.errorString()));

        std::unique_ptr<Poppler::Document> pdf(Poppler::Document::load(path));
        QVERIFY(pdf);
        QHash<QString, QRectF> boxes;
        for (int i = 0; i < pdf->numPages(); ++i) {
            std::unique_ptr<Poppler::Page> page(pdf->page(i));
            // Poppler reports a box for each word and leaves deleting them to the caller. Keys are
            // the words, so the test texts have no spaces and don't repeat.
            for (Poppler::TextBox* box : page->textList()) {
                boxes.insert(box->text(), box->boundingBox());
                delete box;
            }
        }
        const QRectF note = boxes.value(QStringLiteral("Headingwn"));
        QVERIFY(!note.isEmpty());
        QVERIFY(boxes.contains(QStringLiteral("1")));   // the page number
        // The same letters: a bold face is wider for its height than the note's regular one.
        const auto shape = [](const QRectF& r) { return r.width() / r.height(); };
        QRectF above;
        for (int level = 0; level <= deepest; ++level) {
            const QRectF box = boxes.value(QStringLiteral("Headingw%1").arg(level));
            QVERIFY2(!box.isEmpty(), qPrintable(QString::number(level)));
            // Level 0 has nothing above it. Equal heights pass, so deep levels may share the
            // smallest size; 0.01 absorbs rounding.
            if (!above.isEmpty())
                QVERIFY2(box.height() <= above.height() + 0.01, qPrintable(QString::number(level)));
            QVERIFY2(box.height() >= note.height() - 0.01, qPrintable(QString::number(level)));
            // A bold face must be more than 3 percent wider in proportion; dividing by the height
            // takes the font size out of the comparison.
            QVERIFY2(shape(box) > shape(note) * 1.03, qPrintable(QString::number(level)));
            above = box;
        }
        view.removeDocument(doc);
    }

    void html_data()
    {
        QTest::addColumn<bool>("embed");
        QTest::newRow("embedded pictures") << true;
        QTest::newRow("linked pictures") << false;
    }
    void html()
    {
        QFETCH(bool, embed);
        Sample s;
        QTemporaryDir dir;
        // The space in the name tests that links to the picture folder are percent-encoded.
        const QString path = dir.path() + "/my map.html";
        // The name holds characters that HTML has to escape.
        HTMLExporter exporter(s.doc, QStringLiteral("Ann & <Bo>"));
        exporter.setOptions(true, embed, false);
        QVERIFY2(exporter.Export(path, QStringLiteral("Created With "), true), qPrintable(exporter.errorString()));

        const QByteArray html = readAll(path);
        QString text;
        QStringList images, elements;
        QVERIFY2(parseHtml(html, text, images, elements), html.left(2000).constData());
        for (const char* t : {"Alpha", "Beta", "Alpha note line", "Example site", "Second page topic", "Gamma",
                              "<script>alert(1)</script>", "Created With", "Ann & <Bo>"})
            QVERIFY2(text.contains(QLatin1String(t)), t);
        QVERIFY(!elements.contains("script"));
        // Checked on the raw bytes, as the parser would decode the ampersand.
        QVERIFY(html.contains("href=\"https://example.org/a?b=1&amp;c=2\""));
        // Two map pictures and the topic's picture, all readable.
        QCOMPARE(images.size(), 3);
        for (const QString& src : images) {
            QImage img;
            if (embed) {
                // The picture data is the base64 text after the first comma.
                QVERIFY(src.startsWith("data:image/png;base64,"));
                QVERIFY(img.loadFromData(QByteArray::fromBase64(src.mid(src.indexOf(',') + 1).toLatin1())));
            } else {
                QVERIFY2(src.startsWith("my%20map_files/"), qPrintable(src));
                // Decoded first, because the folder on disk has a real space.
                QVERIFY(img.load(dir.path() + "/" + QUrl::fromPercentEncoding(src.toUtf8())));
            }
            QVERIFY(img.width() > 0);
        }
        QCOMPARE(QDir(dir.path() + "/my map_files").exists(), !embed);

        // Only the active page.
        exporter.setOptions(false, true, true);
        // The first option is now off, which limits the export to the active page; the exporter
        // and path are reused.
        QVERIFY(exporter.Export(path, QStringLiteral("Created With "), true));
        QVERIFY(!readAll(path).contains("Second page topic"));
    }

    void noteServiceHtml()
    {
        Sample s;
        YDNoteExport exporter(s.doc);
        QString html;
        QVERIFY(exporter.exportHtmlContent(html));
        QVERIFY(!exporter.resourceFolder.isEmpty());
        QString text;
        QStringList images, elements;
        QVERIFY(parseHtml(html.toUtf8(), text, images, elements));
        QVERIFY(text.contains("Alpha note line") && text.contains("Gamma"));
        QVERIFY(text.contains("<script>alert(1)</script>") && !elements.contains("script"));
        const QStringList files = QDir(exporter.resourceFolder).entryList(QDir::Files);
        // One file for each picture in the page, so nothing is left over or missing.
        QCOMPARE(files.size(), images.size());
        for (const QString& src : images) {
            // Sources are absolute paths to files directly in the resource folder.
            QCOMPARE(QFileInfo(src).absolutePath(), QFileInfo(exporter.resourceFolder).absoluteFilePath());
            QVERIFY(QImage(src).width() > 0);
        }
    }

    void pictureFormats_data()
    {
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<bool>("transparent");
        QTest::newRow("png") << "png" << false;
        QTest::newRow("png transparent") << "png" << true;
        QTest::newRow("jpg") << "jpg" << false;
        QTest::newRow("bmp") << "bmp" << false;
        QTest::newRow("tiff transparent") << "tiff" << true;
    }
    // Drawn in bands, the file matches the one-piece picture.
    void pictureFormats()
    {
        QFETCH(QString, suffix);
        QFETCH(bool, transparent);
        Sample s;
        QTemporaryDir dir;
        JXPage* page = s.doc->page();
        // White with zero alpha, so transparency comes from the background alone.
        const QColor bg = transparent ? QColor(255, 255, 255, 0) : QColor(Qt::white);
        const unsigned flags = 0x40050;
        const QString path = dir.path() + "/map." + suffix;
        // A resolution that makes the picture two to three bands high.
        const QSize base = ImageExport::imageSize(page, QSizeF(), flags, 96, 96, 40);
        QVERIFY(base.isValid());
        // Pixel count grows with the square of the dpi. Aiming at 2.5 bands, a base picture of a
        // tenth of a band needs sqrt(25) = 5 times 96, so 480 dpi.
        const int dpi = int(std::ceil(96 * std::sqrt(2.5 * ImageExport::kBandPixels / (double(base.width()) * base.height()))));
        QString error;
        QVERIFY2(ImageExport::exportImage(page, path, bg, QSizeF(), flags, dpi, dpi, 40, &error), qPrintable(error));
        // Hidden files count too, so a leftover temporary file would show.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);

        const QImage expected = page->toImage(bg, QSizeF(), flags, dpi, dpi, 40);
        QImage written = suffix == "tiff" ? readTiff(path) : QImage(path);
        QCOMPARE(written.size(), expected.size());
        // Makes sure that more than one band was really needed, or the comparison would prove
        // nothing about bands. The product is formed in 64 bits.
        QVERIFY(qint64(written.width()) * written.height() > ImageExport::kBandPixels);
        QCOMPARE(written.hasAlphaChannel(), transparent);
        QCOMPARE(qRound(written.dotsPerMeterX() * 0.0254), dpi);
        // Both go to one 32-bit format with plain alpha, so that scan lines can be read as QRgb
        // and channels compared directly.
        const QImage a = written.convertToFormat(QImage::Format_ARGB32);
        const QImage b = expected.convertToFormat(QImage::Format_ARGB32);
        // JPEG is lossy and gets more room.
        const int tolerance = suffix == "jpg" ? 40 : 2;
        qint64 off = 0;
        // Every third pixel of every third row is sampled, a ninth of the picture.
        for (int y = 0; y < a.height(); y += 3) {
            const QRgb* pa = reinterpret_cast<const QRgb*>(a.constScanLine(y));
            const QRgb* pb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
            for (int x = 0; x < a.width(); x += 3) {
                // The colour of a fully transparent pixel means nothing.
                if (qAlpha(pb[x]) == 0 && qAlpha(pa[x]) == 0)
                    continue;
                if (qAbs(qRed(pa[x]) - qRed(pb[x])) > tolerance || qAbs(qGreen(pa[x]) - qGreen(pb[x])) > tolerance
                    || qAbs(qAlpha(pa[x]) - qAlpha(pb[x])) > tolerance)
                    ++off;
            }
        }
        // Less than one sampled pixel in a thousand may be off: for 3000 by 3000 pixels a million
        // are sampled and fewer than 1000 may differ.
        QVERIFY2(off < qint64(a.width()) * a.height() / 9 / 1000, qPrintable(QString::number(off)));
    }

    // The note and link icons of a topic are drawn in pictures too.
    void pictureShowsTopicIcons()
    {
        Sample s;
        JXPage* page = s.doc->page();
        // Icon rectangles come from the layout, which must exist before topicParts is asked.
        MapPainter::ensureLaidOut(page);
        JXMMShape* alpha = page->centerTopic(true)->subShapeAt(0);
        const TopicParts parts = topicParts(alpha);
        QVector<int> codes;
        for (const auto& icon : parts.icons)
            codes << icon.first;
        QVERIFY(codes.contains(801) && codes.contains(803));
        QTemporaryDir dir;
        const QString path = dir.path() + "/map.png";
        const unsigned flags = 0x40050;
        QVERIFY(ImageExport::exportImage(page, path, QColor(Qt::white), QSizeF(), flags, 96, 96, 40));
        const QImage img = QImage(path).convertToFormat(QImage::Format_RGB32);
        // Top left of the picture in page coordinates: the drawn area less the margin of 40 passed
        // to exportImage. With an area starting at (-200, -100) the origin is (-240, -140), so an
        // icon at (0, 0) lands on pixel (240, 140). At 96 dpi there is no further scaling.
        const QPointF origin = MapPainter::pictureArea(page, page, flags).topLeft() - QPointF(40, 40);
        for (const auto& icon : parts.icons) {
            // Cut to the image, since reading pixels outside it is invalid.
            const QRect r = icon.second.translated(-origin).toAlignedRect() & img.rect();
            QVERIFY(!r.isEmpty());
            // The corner of the icon's box is taken as background; pixels that differ count as
            // drawn.
            const QRgb ground = img.pixel(r.topLeft());
            int ink = 0;
            for (int y = r.top(); y <= r.bottom(); ++y)
                for (int x = r.left(); x <= r.right(); ++x)
                    ink += img.pixel(x, y) != ground;
            QVERIFY2(ink > 10, qPrintable(QStringLiteral("icon %1: %2 pixels").arg(icon.first).arg(ink)));
        }
    }

    // A topic of mixed formats is written at the size of a plain one, and its
    // runs follow one another as the layout placed them.
    void svgRunsKeepTheirSize_data()
    {
        QTest::addColumn<bool>("saveAs");
        QTest::newRow("Save As SVG") << true;
        QTest::newRow("picture export") << false;
    }
    void svgRunsKeepTheirSize()
    {
        QFETCH(bool, saveAs);
        Sample s;
        JXMMShape* root = s.doc->page()->centerTopic(true);
        // Same words as the next topic but in one format; its size is the yardstick.
        root->addSubTopic(nullptr, false, false)->text()->setPlainText(QStringLiteral("Press Tab to add subtopic"));
        root->addSubTopic(nullptr, false, false)
            ->text()->setHtmlText(QStringLiteral("<p>Press <b>Tab</b> to add subtopic</p>"));
        QTemporaryDir dir;
        const QString path = dir.path() + "/map.svg";
        if (saveAs)
            QVERIFY(s.doc->saveToSvg(path, false, false, false, nullptr, false));
        else
            QVERIFY(ImageExport::exportImage(s.doc->page(), path, QColor(Qt::white), QSizeF(), 0x40050, 96, 96, 40));
        // each text run: its font and where it starts
        struct Run
        {
            QFont font;
            double x = 0;
        };
        QMap<QString, Run> runs;
        QXmlStreamReader xml(readAll(path));
        Run run;
        bool open = false;
        while (!xml.atEnd()) {
            // A text element's attributes are kept until its first characters that aren't blank;
            // open then drops, so each element gives one run at most.
            if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("text")) {
                const QXmlStreamAttributes a = xml.attributes();
                run.font = QFont(a.value("font-family").toString());
                run.font.setPixelSize(qRound(a.value("font-size").toDouble()));
                run.font.setBold(a.value("font-weight").toInt() >= 600);
                run.x = a.value("x").toDouble();
                open = true;
            } else if (xml.isCharacters() && open && !xml.isWhitespace()) {
                // Trimming makes the key independent of spaces at the joins, which is why the
                // width below is measured with the space added back.
                runs.insert(xml.text().toString().trimmed(), run);
                open = false;
            }
        }
        QVERIFY(!xml.hasError());
        QVERIFY2(runs.contains("Press Tab to add subtopic"), qPrintable(runs.keys().join('|')));
        const int plain = runs.value("Press Tab to add subtopic").font.pixelSize();
        for (const char* part : {"Press", "Tab", "to add subtopic"}) {
            QVERIFY2(runs.contains(part), part);
            QCOMPARE(runs.value(part).font.pixelSize(), plain);
        }
        // the bold run starts where "Press " ends in the font it is written in
        const Run press = runs.value("Press");
        const double width = QFontMetricsF(press.font).horizontalAdvance(QStringLiteral("Press "));
        QVERIFY2(qAbs(runs.value("Tab").x - press.x - width) < 2,
                 qPrintable(QString("%1 %2 %3").arg(press.x).arg(runs.value("Tab").x).arg(width)));
    }

    void svgPictureHoldsTexts()
    {
        Sample s;
        QTemporaryDir dir;
        const QString path = dir.path() + "/map.svg";
        QVERIFY(ImageExport::exportImage(s.doc->page(), path, QColor(Qt::white), QSizeF(), 0x40050, 96, 96, 40));
        const QByteArray svg = readAll(path);
        QXmlStreamReader xml(svg);
        // Character data is joined without separators, enough here because single topics are
        // looked for.
        QString text;
        while (!xml.atEnd())
            if (xml.readNext() == QXmlStreamReader::Characters)
                text += xml.text();
        QVERIFY(!xml.hasError());
        QVERIFY(text.contains("Alpha") && text.contains("<script>alert(1)</script>"));
    }

    // A target that cannot be written reports failure and leaves no file; a
    // document with nothing to write keeps an existing file as it was.
    void failuresLeaveNoFile_data()
    {
        QTest::addColumn<QString>("kind");
        for (const char* k : {"pdf", "ps", "eps", "outline", "html", "png", "tiff", "svg"})
            QTest::newRow(k) << QString::fromLatin1(k);
    }
    void failuresLeaveNoFile()
    {
        QFETCH(QString, kind);
        // Runs the exporter that kind names and returns its success flag. The last branch covers
        // png, tiff and svg, and works on the document's active page alone.
        auto run = [&](JXDocument* doc, const QString& path) {
            if (kind == "pdf")
                return PDFExporter(doc, false).saveDocumentToPDF(path);
            if (kind == "ps" || kind == "eps")
                return PDFExporter(doc, false).saveDocumentToPS(path, kind == "eps", true);
            if (kind == "outline")
                return PDFDocExporter(doc).exportDoc(path, 0);
            if (kind == "html")
                return HTMLExporter(doc, QString()).Export(path, QStringLiteral("Created With "), true);
            JXPage* page = doc ? doc->page() : nullptr;
            return ImageExport::exportImage(page, path, Qt::white, QSizeF(), 0x40050, 96, 96, 40);
        };
        QTemporaryDir dir;
        {
            Sample s;
            const QString missing = dir.path() + "/missing/out." + kind;
            QVERIFY(!run(s.doc, missing));
            QVERIFY(!QFileInfo::exists(missing));
            // A read-only folder, as the super-user too: nothing is left in it.
            const QString locked = dir.path() + "/locked";
            QDir().mkpath(locked);
            // Reading and entering stay allowed, creating files does not.
            QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner);
            bool written = true;
            bool probe = true;
            {
                // Lives until the end of this block only. It makes the permissions count for the
                // super-user as well, and the probe confirms it: a folder that let the probe
                // through would make the export's refusal meaningless.
                const PermissionsBind bind;
                QVERIFY(bind.ok());
                probe = QFile(locked + "/probe").open(QIODevice::WriteOnly);
                written = run(s.doc, locked + "/out." + kind);
            }
            // Restored before the checks, because a failing QVERIFY returns at once and the
            // temporary folder would then have to be removed while locked.
            QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            QVERIFY(!probe);
            QVERIFY(!written);
            QVERIFY(QDir(locked).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
        }
        // An empty document: the good file stays.
        const QString keep = dir.path() + "/keep." + kind;
        QFile f(keep);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("good");
        f.close();
        // With nothing to write the exporter must fail before it replaces the target; the four
        // bytes prove that the file was not truncated either.
        JXDocument empty(true);
        QVERIFY(!run(&empty, keep));
        QCOMPARE(readAll(keep), QByteArray("good"));
    }
};

// Fonts and text drawing need a GUI application, which this macro creates before the tests run.
QTEST_MAIN(TestImporterExport)
#include "test_importer_export.moc"
