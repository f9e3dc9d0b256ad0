// The printing run of the Print page: to a printer, to a file and to a PDF.
#include "PrintPage.h"

#include "CustomBtn.h"
#include "CustomMsgBox.h"
#include "CustomSpinBox.h"
#include "DataFormat.h"
#include "DropdownBtn.h"
#include "JXConfig.h"
#include "JXLayoutMindmap.h"
#include "JXMMShape.h"
#include "JXPage.h"
#include "JXSlideSheet.h"
#include "MapPainter.h"
#include "MdiView.h"
#include "PagePrint.h"
#include "PrintPreviewWidget.h"
#include "RibbonGallery.h"
#include "UnitUtil.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrintEngine>
#include <QPrinter>
#include <QProgressDialog>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

// Progress of a run: window-modal, shown at once, with Cancel.
std::unique_ptr<QProgressDialog> makeProgress(QWidget* parent, const QString& text, int maximum)
{
    auto dlg = std::make_unique<QProgressDialog>(text, QObject::tr("Cancel"), 0, maximum, parent);
    dlg->setMinimumSize(UnitUtil::dpiSize(200, 90));
    // A window-modal progress dialog processes events inside setValue(), which is how a click on
    // Cancel gets through while the loops below are drawing.
    dlg->setWindowModality(Qt::WindowModal);
    dlg->setWindowTitle(QObject::tr("Print"));
    dlg->setMinimumDuration(0);
    return dlg;
}

// A slide's name as the title of its sheet, as the PowerPoint export gives it;
// returns the height of the band it took (0 without a name).
double drawSlideTitle(QPainter* painter, const QString& name)
{
    const QString title = name.simplified();
    if (title.isEmpty() || !painter->device())
        return 0;
    // Mapping the device rectangle back through the painter's transform makes the band a tenth of
    // the sheet whatever scale is set. On a device 1000 pixels high with a scale of 2, the room is
    // 500 units high and the band 50.
    const QRectF room = painter->transform().inverted().mapRect(
            QRectF(0, 0, painter->device()->width(), painter->device()->height()));
    const QRectF band(room.left(), room.top(), room.width(), room.height() / 10);
    painter->save();
    QFont font = painter->font();
    font.setBold(true);
    // Kept at 1 or more, since a font does not accept a pixel size of 0, which a very low band
    // would give.
    font.setPixelSize(std::max(1, int(band.height() * 0.45)));
    painter->setFont(font);
    painter->setPen(Qt::black);
    // Measured against the printer's own metrics, not the screen's, so that the shortened title
    // really fits in nine tenths of the band.
    const QString shown = QFontMetricsF(font, painter->device()).elidedText(title, Qt::ElideRight, band.width() * 0.9);
    painter->drawText(band, Qt::AlignCenter | Qt::TextSingleLine, shown);
    painter->restore();
    return band.height();
}

QString waitingText(bool exportMode)
{
    return exportMode ? QObject::tr("Waiting for export...") : QObject::tr("Waiting for printing...  ");
}

// Paper of a content rectangle (pixels) in millimetres, portrait.
void setPaperPixels(QPrinter* printer, QSizeF pixels)
{
    // An empty map would give a paper without area; this keeps at least 10 by 10 pixels.
    pixels = pixels.expandedTo(QSizeF(10, 10));
    // Width and height already stand the way the sheet should lie, so the orientation stays
    // portrait even for a wide sheet; landscape would swap the two sides.
    printer->setOrientation(QPrinter::Portrait);
    printer->setPageSize(QPageSize(QSizeF(UnitUtil::pixelToUnit(pixels.width(), 1), UnitUtil::pixelToUnit(pixels.height(), 1)),
                                   QPageSize::Millimeter, QString(), QPageSize::ExactMatch));
}

// False for a null page, for no active slide show and for an empty one. printDocument() relies on
// this when it uses actSlideShow() without a null check of its own.
bool hasSlides(const JXPage* page)
{
    const JXSlideShow* deck = page ? page->slideSheet().actSlideShow() : nullptr;
    return deck && deck->count() > 0;
}

} // namespace

// An empty name comes back unchanged, and printToPdfFile() then turns it down. The suffix test
// ignores case, so "map.PDF" stays as it is while "map" becomes "map.pdf".
QString PrintPage::pdfFileName(const QString& typed)
{
    // The file is a PDF: a name without either suffix gets ".pdf".
    if (typed.isEmpty() || typed.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive)
        || typed.endsWith(QLatin1String(".prn"), Qt::CaseInsensitive))
        return typed;
    return typed + QStringLiteral(".pdf");
}

// The record of a print, not of an export: with exportNotPrint at 0 the run takes its range,
// margins and orientation from the page and the settings. onlyThisPage is a page number counted
// from 1, with 0 for no single page, and result stays 0 until a run has finished.
JXDocument::PdfOptions PrintPage::printOptions()
{
    JXDocument::PdfOptions o;
    o.result = 0;
    o.exportNotPrint = 0;
    o.slides = 0;
    o.landscape = 1;
    o.background = 1;
    o.toggleIcons = 0;
    o.allPages = 1;
    o.watermarkRoom = 0;
    o.predefinedPaper = 0;
    o.onlyThisPage = 0;
    return o;
}

JXPrintConfig PrintPage::drawingConfig(const JXPage* page, const JXDocument::PdfOptions& options)
{
    // A copy, so the changes for an export never reach the page's own settings; without a page the
    // defaults serve.
    JXPrintConfig c = page ? page->printConfig : JXPrintConfig();
    if (options.exportNotPrint) {
        // An export draws the content on one sheet whose paper the run fitted to it.
        c.fitToSheets = true;
        c.sheetsAcross = c.sheetsDown = 1;
        c.background = options.background != 0;
        std::fill(c.margins, c.margins + 4, 0);
    }
    return c;
}

void PrintPage::quickPrint()
{
    JXDocument* doc = activeDocument();
    if (!m_owner || !m_printer || !doc)
        return;
    DataFormat::data_event2("Print", "SL069_Click_Print");
    DataFormat::data_eventShence("S_Print", "Click_Print");
    // Each way out below sets the arrow cursor again; a new return here has to do the same.
    m_owner->setCursor(Qt::BusyCursor);
    QCoreApplication::processEvents();
    JXDocument::PdfOptions options = printOptions();

    if (m_printToFileButton && m_printToFileButton->isChecked()) {
        JXConfig* cfg = JXDocument::s_config;
        QString start = m_printFolder;
        if (start.isEmpty() && cfg)
            start = cfg->recentFileFolder();
        if (start.isEmpty())
            start = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        if (!doc->fileSaveName().isEmpty())
            start += QLatin1Char('/') + doc->fileSaveName();
        const QString filter = tr("Print Files") + QStringLiteral(" (*.prn);;") + tr("All Files") + QStringLiteral(" (*.*)");
        const QString path = QFileDialog::getSaveFileName(m_owner, tr("Print to File"), start, filter, nullptr);
        if (path.isEmpty()) {
            m_owner->setCursor(Qt::ArrowCursor);
            return;
        }
        // Open and Save As keep starting where a map was last opened or saved.
        m_printFolder = QFileInfo(path).absolutePath();
        printToPdfFile(pdfFileName(path), options);
    } else if (m_printerNames.isEmpty()) {
        m_owner->setCursor(Qt::ArrowCursor);
        CustomMsgBox::showInformationButtons(m_owner, tr("Available Printer"), tr("Unable to read print device"),
                                             tr("OK"));
        return;
    } else {
        // A file name left on the printer would send the job to that file, so both the format and
        // the name are reset before a run to the device.
        m_printer->setOutputFormat(QPrinter::NativeFormat);
        m_printer->setOutputFileName(QString());
        printDocument(m_printer, doc, options);
    }
    m_owner->setCursor(Qt::ArrowCursor);
}

// Borrows the page's printer for a run to a file: name, format and layout are noted, the printer
// is switched to PDF, and all three go back afterwards, whether or not the run succeeded. On
// return options.result is 1 only if the whole document was drawn and the finished file took the
// target's name.
void PrintPage::printToPdfFile(const QString& fileName, JXDocument::PdfOptions& options)
{
    options.result = 0;
    JXDocument* doc = activeDocument();
    if (!doc || fileName.isEmpty())
        return;
    ensurePrinter();
    // The run writes a file beside the target that replaces it only when complete.
    const QFileInfo target(fileName);
    // It lies in the target's own folder because rename() cannot move a file from one file system
    // to another. For "map.pdf" the name is ".map.pdf." and six characters that make it unique.
    QTemporaryFile temp(target.absoluteDir().filePath(QStringLiteral(".%1.XXXXXX").arg(target.fileName())));
    temp.setAutoRemove(true);
    if (!temp.open()) {
        CustomMsgBox::showInformation(m_owner, tr("Print"), tr("The file could not be written."));
        return;
    }
    // Closing keeps the file and its name; the printer opens it again by that name.
    temp.close();
    const QString name = m_printer->printerName();
    const QPrinter::OutputFormat format = m_printer->outputFormat();
    const QPageLayout layout = m_printer->pageLayout();
    // Set explicitly, because the temporary name does not end in ".pdf" and so tells the printer
    // nothing about the format.
    m_printer->setOutputFormat(QPrinter::PdfFormat);
    m_printer->setOutputFileName(temp.fileName());
    printDocument(m_printer, doc, options);
    m_printer->setOutputFormat(format == QPrinter::PdfFormat ? QPrinter::PdfFormat : QPrinter::NativeFormat);
    m_printer->setOutputFileName(QString());
    if (!name.isEmpty())
        m_printer->setPrinterName(name);
    m_printer->setPageLayout(layout);   // an export fitted the paper to the map
    // Unchecked once the printer is back, so that the field names it again;
    // without a printer the file stays the choice.
    if (m_printToFileButton && !m_printerNames.isEmpty())
        m_printToFileButton->setChecked(false);
    // After a cancelled or failed run this block is skipped: the temporary file is removed when
    // temp goes out of scope, and a file already at the target stays as it was.
    if (options.result) {
        if (std::rename(QFile::encodeName(temp.fileName()).constData(), QFile::encodeName(fileName).constData()) == 0) {
            temp.setAutoRemove(false);
            // The temporary file was private; the result reads like every other export.
            QFile::setPermissions(fileName, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
        } else {
            options.result = 0;
            CustomMsgBox::showInformation(m_owner, tr("Print"), tr("The file could not be written."));
        }
    }
}

// Runs one whole job: settles the paper and margins, opens the painter, and sends either the
// slides or the chosen pages through it. Range 0 is every page, 1 the current page, 2 the span in
// the two boxes, and 3 and 4 a selection on the current page. options.result becomes 1 only at the
// end, so an early return, a failed begin() or a cancel leaves the caller's value.
void PrintPage::printDocument(QPrinter* printer, JXDocument* doc, JXDocument::PdfOptions& options)
{
    JXPage* active = activePage();
    if (!printer || !doc || !m_owner || !active || doc->pageCount() == 0)
        return;
    const bool exportMode = options.exportNotPrint != 0;
    const bool slides = (options.slides || m_slidePrint) && hasSlides(active);
    QMarginsF margins(0, 0, 0, 0);
    QSizeF paper;   // export paper in pixels
    if (exportMode) {
        // The number counts from 1, hence the - 1 for the index; 0 or a number past the list falls
        // through to paper fitted to the content.
        if (options.predefinedPaper > 0 && options.predefinedPaper <= UnitUtil::preDefinedPageCount()) {
            paper = UnitUtil::preDefinedPage(options.predefinedPaper - 1).second;
            if (options.landscape)
                paper.transpose();
        } else if (options.slides && hasSlides(active)) {
            QRectF r(0, 0, 1122, 793);
            const JXSlideShow* deck = active->slideSheet().actSlideShow();
            for (int i = 0; i < deck->count(); ++i) {
                JXMMShape* t = deck->getAt(i)->refMMShape();
                if (!t)
                    continue;
                const QRectF o = t->m_branchRect.isNull() ? t->rect() : t->m_branchRect;
                // The first slide replaces the default size and later ones only enlarge it: 400 by
                // 300 followed by 300 by 500 gives 400 by 500, and the edge added below makes 420
                // by 520. If the first slide has no shape, the default remains as the least size.
                if (i == 0)
                    r.setSize(o.size());
                else
                    r.setSize(r.size().expandedTo(o.size()));
            }
            paper = r.adjusted(-10, -10, 10, 10).size();
        } else {
            MapPainter::ensureLaidOut(active);
            QRectF r = JXLayoutMindmap::contentRect(active);
            // The first sheet is as wide as the widest page but only as high as the first page.
            // With widths 800, 1200 and 600 and a first page 500 high this gives 1200 by 500, and
            // 1240 by 540 with the edge. The loop over the pages sets the height of the later
            // sheets.
            if (options.onlyThisPage == 0) {
                double widest = r.width();
                for (int i = 0; i < doc->pageCount(); ++i) {
                    JXPage* p = doc->pageByIndex(i);
                    MapPainter::ensureLaidOut(p);
                    widest = std::max(widest, JXLayoutMindmap::contentRect(p).width());
                }
                r.setWidth(widest);
                MapPainter::ensureLaidOut(doc->firstPage());
                r.setHeight(JXLayoutMindmap::contentRect(doc->firstPage()).height());
            }
            paper = r.adjusted(-20, -20, 20, 20).size();
        }
        setPaperPixels(printer, paper);
    } else {
        printer->setOrientation(active->printConfig.portrait ? QPrinter::Portrait : QPrinter::Landscape);
        margins = configMargins();
    }
    printer->setPageMargins(margins, QPageLayout::Millimeter);
    m_owner->setCursor(Qt::WaitCursor);

    QPainter painter;
    bool completed = false;
    if (painter.begin(printer)) {
        completed = true;
        // An export follows its own record: every page, one page, or the current page.
        int range = exportMode ? ((options.allPages || options.onlyThisPage > 0) ? 0 : 1) : checkedRange();
        // A negative answer from checkedRange() counts as all pages.
        if (range < 0)
            range = 0;
        // Slides take the place of ranges 0 to 2. Ranges 3 and 4 go on to printPageSheets() even
        // with slides chosen, since they ask for a selection on the page.
        if (slides && range != 3 && range != 4) {
            completed = printSlides(printer, &painter, active, true, false, options);
        } else if (range == 0) {
            const int count = doc->pageCount();
            auto progress = makeProgress(m_owner, waitingText(exportMode), count);
            bool first = true;
            for (int i = 0; i < count; ++i) {
                // After a cancel the loop runs to its end without drawing, and the job counts as
                // not completed.
                if (progress->wasCanceled()) {
                    completed = false;
                    progress->setValue(i);
                    continue;
                }
                JXPage* page = doc->pageByIndex(i);
                // onlyThisPage counts from 1 and i from 0: a value of 3 lets only i = 2 through.
                if (options.onlyThisPage != 0 && options.onlyThisPage != i + 1) {
                    progress->setValue(i);
                    continue;
                }
                // An export fits each later sheet's paper to its page, at least as wide as the first.
                if (exportMode && options.predefinedPaper == 0 && !options.slides && count > 1
                    && options.onlyThisPage == 0 && !first) {
                    MapPainter::ensureLaidOut(page);
                    QRectF r = JXLayoutMindmap::contentRect(page).adjusted(-20, -20, 20, 20);
                    // With a first sheet 1240 wide, a page that needs 640 still gets 1240, while
                    // its height stays its own. The size is set before printPageSheets() calls
                    // newPage(), so that it holds for the sheet about to start.
                    if (paper.width() > r.width() + 2)
                        r.setWidth(paper.width());
                    setPaperPixels(printer, r.size());
                }
                if (!printPageSheets(printer, &painter, page, first, false, options))
                    completed = false;
                // Reached only by pages that went to the drawing. Pages skipped above leave it
                // true, so the first page drawn uses the sheet that begin() opened instead of
                // leaving it blank.
                first = false;
                // Stays below the maximum on purpose of the test after the loop: at the maximum
                // the dialog resets itself, and that clears the cancelled state.
                progress->setValue(i);
            }
            if (progress->wasCanceled())
                completed = false;
            progress->close();
        } else if (range == 1) {
            // An export takes the document's current page, a print the page shown in the preview,
            // with the current page as fallback.
            JXPage* shown = exportMode ? doc->page() : previewPage();
            completed = printPageSheets(printer, &painter, shown ? shown : doc->page(), true, false, options);
        } else if (range == 2) {
            const int from = std::max(1, m_fromBox ? m_fromBox->value() : 1);
            const int to = std::min(doc->pageCount(), m_toBox ? m_toBox->value() : doc->pageCount());
            // The upper end is never below the lower one: 5 to 3 becomes 5 to 5. The loop then
            // ends at the first page that was cancelled.
            printer->setFromTo(from, std::max(from, to));
            bool first = true;
            for (int n = printer->fromPage(); n <= printer->toPage() && completed; ++n) {
                if (JXPage* page = doc->pageByIndex(n - 1)) {
                    completed = printPageSheets(printer, &painter, page, first, false, options);
                    first = false;
                }
            }
        } else {
            // Holds for one call only: printPageSheets() reads it to find the selection and sets
            // it back to -1 when done, so it has to be set right before the call.
            m_printMode = range;
            completed = printPageSheets(printer, &painter, doc->page(), true, false, options);
        }
        // end() stands first so that it runs even when completed is already false; the other way
        // round the short circuit would skip it.
        completed = painter.end() && completed;
    }
    if (completed)
        options.result = 1;
    m_owner->setCursor(Qt::ArrowCursor);
}

// Draws one page on as many sheets as its settings ask for and returns false only after a cancel;
// a missing page is nothing to draw and counts as done. first says that the sheet the printer has
// open is still blank, so no newPage() is needed before drawing.
bool PrintPage::printPageSheets(QPrinter* printer, QPainter* painter, JXPage* page, bool first, bool preview,
                                JXDocument::PdfOptions& options)
{
    if (!printer || !painter || !page)
        return true;
    const bool exportMode = options.exportNotPrint != 0;
    const JXPrintConfig config = drawingConfig(page, options);
    const JXConfig* cfg = JXDocument::s_config;
    const bool toggles = exportMode ? options.toggleIcons != 0 : (cfg && cfg->printToggleIcons);
    const bool centre = exportMode || !cfg || cfg->printCentre;
    // Undone by recoveryMMConnector() after the loop. Nothing in between may return, which is why
    // a cancel leaves the loop with break.
    PagePrint::adjustMMConnector(page, toggles);
    if (!exportMode) {
        const QPrinter::Orientation o = page->printConfig.portrait ? QPrinter::Portrait : QPrinter::Landscape;
        if (printer->orientation() != o && !painter->isActive())
            printer->setOrientation(o);
    }

    QRectF selection;
    if (m_printMode == 3 || m_printMode == 4)
        selection = PagePrint::getOutlineItem(page, 79, m_printMode);
    int across = 1, down = 1;
    double sheetW = 0, sheetH = 0;
    // Fills across, down and the two sheet sizes by reference; the factors and the number of
    // sheets below depend on them.
    double scale = PagePrint::calcPrintSheet(page, across, down, sheetW, sheetH, config, selection);

    // The printable area in device pixels.
    const QRectF paper = printer->paperRect(QPrinter::DevicePixel);
    // The preview's printer carries the configured margins too (printPreview).
    qreal left = 0, top = 0, right = 0, bottom = 0;
    printer->getPageMargins(&left, &top, &right, &bottom, QPrinter::DevicePixel);
    // The smaller ratio makes the sheet fit both ways, and the stretch carries what is left over
    // in the other direction. A printable area of 2000 by 3000 and a sheet of 1000 by 1200 give x
    // = 2 and y = 2.5, so factor is 2 and stretchY 1.25. A sheet size of 0 gives a ratio of 1
    // instead of a division by zero.
    const double x = sheetW > 0 ? (paper.width() - left - right) / sheetW : 1;
    const double y = sheetH > 0 ? (paper.height() - top - bottom) / sheetH : 1;
    const double factor = std::min(x, y);
    double stretchX = 1, stretchY = 1;
    if (x > y)
        stretchX = factor > 0 ? x / factor : 1;
    else
        stretchY = factor > 0 ? y / factor : 1;

    // Shrinks an export by a share worth 40 units of the sheet. On predefined paper the height
    // alone decides: 800 gives 0.95. Otherwise the smaller share counts: 1000 by 500 gives 0.96.
    // The floor of 41 keeps the result above zero for tiny sheets.
    if (exportMode) {
        if (options.predefinedPaper > 0)
            scale *= 1 - 40 / std::max(sheetH, 41.0);
        else
            scale *= 1 - std::min(40 / std::max(sheetW, 41.0), 40 / std::max(sheetH, 41.0));
    }

    // The same painter draws all pages of a run, so without this pair of save and restore the
    // scale of one page would multiply into the next.
    painter->save();
    painter->scale(factor * scale, factor * scale);
    const int sheets = across * down;
    std::unique_ptr<QProgressDialog> progress;
    // With range 0 printDocument() already shows its own progress by page, so a second dialog
    // appears only for the other ranges, and only when there is more than one sheet.
    if (!preview && !exportMode && checkedRange() > 0 && sheets > 1)
        progress = makeProgress(m_owner, waitingText(false), sheets);
    bool completed = true;
    for (int n = 0; n < sheets; ++n) {
        if (progress && progress->wasCanceled()) {
            completed = false;
            break;
        }
        if (n > 0 || !first)
            printer->newPage();
        PagePrint::setPrintZoom(factor * scale);
        // Sheets go down first and then across: with down = 3, n = 4 is the second sheet of the
        // second column.
        PagePrint::drawPrint(page, painter, n / down, n % down, scale, across, down, stretchX, stretchY, config,
                             m_printMode, centre);
        PagePrint::setPrintZoom(1.0);
        if (progress)
            progress->setValue(n + 1);
    }
    if (progress && progress->wasCanceled())
        completed = false;
    painter->restore();
    PagePrint::recoveryMMConnector(page, toggles);
    m_printMode = -1;
    return completed;
}

// Draws the active slide show with one slide to a sheet, its name above it. It returns false only
// after a cancel, and a page without a slide show counts as done.
bool PrintPage::printSlides(QPrinter* printer, QPainter* painter, JXPage* page, bool first, bool preview,
                            JXDocument::PdfOptions& options)
{
    const JXSlideShow* deck = page ? page->slideSheet().actSlideShow() : nullptr;
    if (!printer || !painter || !deck)
        return true;
    const bool exportMode = options.exportNotPrint != 0;
    // Put back after the loop, so the page leaves with the print settings it came with; a return
    // from inside the loop would skip that.
    const JXPrintConfig kept = page->printConfig;
    const JXConfig* cfg = JXDocument::s_config;
    JXPrintConfig config = drawingConfig(page, options);
    if (!exportMode) {
        // A print puts each slide on a single sheet, however many sheets the page itself is set to
        // fill.
        config.fitToSheets = true;
        config.sheetsAcross = config.sheetsDown = 1;
    }

    // Slide area in pixels.
    QSizeF area;
    // Takes the first size of the entry as the slide area, where printDocument() takes the second
    // for the paper.
    if (exportMode && options.predefinedPaper > 0 && options.predefinedPaper <= UnitUtil::preDefinedPageCount()) {
        area = UnitUtil::preDefinedPage(options.predefinedPaper - 1).first;
        if (options.landscape)
            area.transpose();
    } else if (exportMode) {
        area = QSizeF(1122, 793);
    } else {
        const QSize p = cfg ? cfg->printPaperSize : QSize(210, 297);
        double w = UnitUtil::unitToPixel(p.width(), PagePrint::paperUnit(page));
        double h = UnitUtil::unitToPixel(p.height(), PagePrint::paperUnit(page));
        // Swaps the sides when the stored paper lies the other way from the page's setting: 210 by
        // 297 with portrait off becomes 297 by 210.
        if (page->printConfig.portrait != (w <= h))
            std::swap(w, h);
        area = QSizeF(w, h);
    }
    const QRectF paper = printer->paperRect(QPrinter::DevicePixel);
    qreal left = 0, top = 0, right = 0, bottom = 0;
    printer->getPageMargins(&left, &top, &right, &bottom, QPrinter::DevicePixel);
    const double x = (paper.width() - left - right) / std::max(area.width(), 10.0);
    const double y = (paper.height() - top - bottom) / std::max(area.height(), 10.0);
    // The painter is not scaled here as it is in printPageSheets(); the factor goes to
    // drawSlidePrint() as an argument. The stretch below is worked out in the same way as there.
    const double scale = std::min(x, y);
    double stretchX = 1, stretchY = 1;
    if (x > y)
        stretchX = scale > 0 ? x / scale : 1;
    else
        stretchY = scale > 0 ? y / scale : 1;

    const bool toggles = exportMode ? options.toggleIcons != 0 : (cfg && cfg->printToggleIcons);
    std::unique_ptr<QProgressDialog> progress;
    if (!preview)
        progress = makeProgress(m_owner, waitingText(exportMode), deck->count());
    bool completed = true;
    for (int i = 0; i < deck->count(); ++i) {
        if (progress && progress->wasCanceled()) {
            completed = false;
            break;
        }
        JXSlidePage* slide = deck->getAt(i);
        if (i > 0 || !first)
            printer->newPage();
        // Adjusted and recovered within each round, so a cancel, which is tested at the top of the
        // loop, always finds the connectors restored.
        PagePrint::adjustMMConnector(page, toggles);
        PagePrint::setPrintZoom(slide->zoom * scale);
        // The height of the title's band goes on to drawSlidePrint(); it is 0 for a slide without
        // a name.
        const double title = drawSlideTitle(painter, slide->name());
        PagePrint::drawSlidePrint(page, painter, slide, scale, scale, stretchX, stretchY, config, title);
        PagePrint::setPrintZoom(1.0);
        PagePrint::recoveryMMConnector(page, toggles);
        if (progress)
            progress->setValue(i + 1);
    }
    page->printConfig = kept;
    return completed;
}

void PrintPage::printPreview(QPrinter* printer)
{
    JXPage* page = previewPage();
    if (!m_owner || !printer || !page)
        return;
    if (QPrintEngine* engine = printer->printEngine()) {
        const QMargins m = configMargins();
        engine->setProperty(QPrintEngine::PPK_QPageMargins,
                            QVariant::fromValue(QMarginsF(m.left(), m.top(), m.right(), m.bottom())));
    }
    // Has to happen before begin(), because printPageSheets() leaves the orientation alone once
    // the painter is active.
    const QPrinter::Orientation o = page->printConfig.portrait ? QPrinter::Portrait : QPrinter::Landscape;
    if (printer->orientation() != o)
        printer->setOrientation(o);
    QPainter painter;
    if (!painter.begin(printer))
        return;
    // Uses the same record and drawing methods as a real print, with the preview flag set so that
    // no progress dialog opens. The result is not needed here.
    JXDocument::PdfOptions options = printOptions();
    if (m_slidePrint && hasSlides(page))
        printSlides(printer, &painter, page, true, true, options);
    else
        printPageSheets(printer, &painter, page, true, true, options);
    painter.end();
}
