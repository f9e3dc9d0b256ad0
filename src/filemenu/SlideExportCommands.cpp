// The slides' export and print: the Slideshow ribbon's Export & Print group,
// the active deck to PowerPoint or PDF, and its print on the File menu's Print page.
#include "SlideExportCommands.h"
#include "CommandEntries.h"

#include "BackstageForSlideExport.h"
#include "CustomMsgBox.h"
#include "DataFormat.h"
#include "ExportOptionsDialog.h"
#include "ExportRun.h"
#include "JXConfig.h"
#include "JXDocument.h"
#include "JXPage.h"
#include "JXSlideSheet.h"
#include "JXTemporaryDir.h"
#include "JXView.h"
#include "JXZip.h"
#include "MdiView.h"
#include "PDFExporter.h"
#include "PPTXExport.h"
#include "FileMenuCommands.h"
#include "PrintPage.h"
#include "QtitanRibbon.h"
#include "SlidePreview.h"
#include "SlidesCommands.h"
#include "SlideshowIcons.h"
#include "UnitUtil.h"
#include "SkinIcon.h"
#include "ResourceIcon.h"

#include <QFileDialog>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

using namespace Qtitan;

namespace {

double ms96() { return UnitUtil::dpiScale96(); }

// The last (or documents) folder, with the document's name once it was saved.
QString slideExportStart(const JXDocument* doc, const QString& ext)
{
    const QString folder = ExportRun::startFolder();
    return doc->filePath().isEmpty() ? folder : ExportRun::proposedPath(doc, folder, ext);
}

} // namespace

JXPage* SlideExportCommands::canvasPage() const
{
    return canvas() ? canvas()->page() : nullptr;
}

SlideExportCommands::SlideExportCommands(AppFrame& frame)
    : FrameCommands(frame)
{
    // Leaves a callback under the group's key rather than filling a group here; a frame without
    // CommandEntries gets no buttons from this class, though the slots can still be called.
    if (CommandEntries* entries = frame.get<CommandEntries>())
        entries->withGroup(QStringLiteral("slideshow.export"), this, [this](RibbonGroup* g) { fillExportPrintGroup(g); });
}

void SlideExportCommands::fillExportPrintGroup(RibbonGroup* group)
{
    const bool small = UnitUtil::isSmallImg();
    group->setIcon(resourceIcon(slideshowIcon(QStringLiteral("5_exportppt.png"), UnitUtil::isSmallImgReal())));
    group->setTitle(tr("Export"));
    group->setTitle(tr("Export &&& Print"));
    SkinIcon::set(group, QStringLiteral(":/home/image32/home/5_exportppt.png"));
    // Makes one action, takes its icon from the slide export or the slideshow set, adds it to the
    // group and records it in m_exportPrintActions, which is where updateActionStates() finds it.
    // The returned action is connected by the caller.
    auto add = [&](const QString& text, const QString& tip, const QString& icon, bool slideFolder) {
        auto* a = new QAction(text, window());
        a->setObjectName(text);
        a->setToolTip(tip);
        const QString normal = slideFolder ? slideExportIcon(icon, small) : slideshowIcon(icon, small);
        a->setIcon(QIcon(normal));
        group->addAction(a, Qt::ToolButtonTextUnderIcon, nullptr, QToolButton::DelayedPopup,
                         slideFolder ? slideExportIcon(icon, true) : slideshowIcon(icon, true));
        m_exportPrintActions << a;
        return a;
    };
    connect(add(tr("Export PPT"), tr("Export the slides to PowerPoint."), QStringLiteral("1_slideppt.png"), true),
            &QAction::triggered, this, &SlideExportCommands::exportPowerPoint);
    connect(add(tr("Export PDF"), tr("Export the slides to PDF."), QStringLiteral("1_slidepdf.png"), true),
            &QAction::triggered, this, &SlideExportCommands::slideExportPDF);
    connect(add(tr("Print Slides"), tr("Print the current slides."), QStringLiteral("5_print.png"), false),
            &QAction::triggered, this, &SlideExportCommands::printSlideShow);
}

void SlideExportCommands::updateActionStates(const ActionStateChange& change)
{
    // Without this bit in the change the buttons keep the state they have. With it, the caller has
    // to supply change.view.
    if (!change.any(0x2000))
        return;
    JXPage* page = change.view->m_page;
    JXSlideShow* show = page ? page->slideSheet().actSlideShow() : nullptr;
    for (QAction* a : qAsConst(m_exportPrintActions))
        a->setEnabled(show && show->count() > 0);
}

// Rebuilds the slide panel's list when it may not match the active deck. The result is true after
// a rebuild and false otherwise, so false covers both a matching list and a missing panel or deck;
// the three callers here ignore it.
bool SlideExportCommands::ensureSlideListInStep(JXPage* page)
{
    SlidesCommands* slides = frame().commands<SlidesCommands>();
    SlidePreview* panel = slides ? slides->slidePreview() : nullptr;
    JXSlideShow* deck = page ? page->slideSheet().actSlideShow() : nullptr;
    if (!panel || !deck)
        return false;
    // A visible panel is judged by its count alone: 4 items for 5 slides are rebuilt, 5 for 5 are
    // left. A hidden panel is rebuilt regardless of the count.
    if (!frame().isSlidePreviewShown() || panel->items().size() != deck->count()) {
        // The height is the canvas less 60 scaled units: with a scale of 1.5 and a canvas of 800,
        // that is 800 - 90 = 710.
        panel->updateSlideList(page, canvas()->height() - int(60 * ms96()), false, true, true);
        return true;
    }
    return false;
}

void SlideExportCommands::exportPowerPoint()
{
    JXPage* page = canvasPage();
    JXDocument* doc = page ? page->document() : nullptr;
    if (!doc)
        return;
    // Comes before the deck is read, so text still being typed is part of what gets exported.
    ExportRun::commitTyping(canvas());
    DataFormat::data_event2("Slideshow", "SL082_Export_Slideshow_PPT");
    if (!page->slideSheet().actSlideShow()) {
        CustomMsgBox::showInformation(window(), tr("Export to PowerPoint"), tr("The slide does not exist."), QMessageBox::Ok);
        return;
    }
    const QString start = slideExportStart(doc, QStringLiteral(".pptx"));
    const QString file = QFileDialog::getSaveFileName(window(), tr("Export"), start, tr("PowerPoint Format") + QStringLiteral("(*.pptx)"));
    if (file.isEmpty())
        return;
    ExportRun::rememberFolder(file);
    window()->setCursor(Qt::WaitCursor);
    // Has to come before Export(), since the writer reads the slides from that panel.
    ensureSlideListInStep(page);
    PPTXExport exporter(doc);
    // Without a configuration both options are off. The same two bits set background and
    // toggleIcons in slideExportPDF(), so the two exports follow one setting.
    const uint flags = JXDocument::s_config ? JXDocument::s_config->exportFlags : 0;
    exporter.setOptions(flags & 0x100000, flags & 0x200000);
    // QTemporaryDir deletes its folder when it goes out of scope, so the zip has to be written
    // before this function ends. The second folder is used when the first could not be created.
    QTemporaryDir temp;
    JXTemporaryDir fallback;
    const QString folder = temp.isValid() ? temp.path() : fallback.path();
    // Export() writes the presentation's parts into a folder and zip() packs them, a .pptx being a
    // zip archive. After a failed Export() the && skips zip().
    const bool ok = exporter.Export(folder, true, true) && JXZip::zip(file, QDir(exporter.outputFolder));
    window()->setCursor(Qt::ArrowCursor);
    // a failed export neither writes nor opens the chosen file
    if (!ok) {
        CustomMsgBox::showWarning(window(), tr("Export to PowerPoint"),
                                  tr("The slides could not be exported.") + QLatin1Char('\n')
                                      + CustomMsgBox::escaped(exporter.lastError()));
        return;
    }
    DataFormat::data_event2("Slideshow", "SL084_Export_Slideshow_Success");
    canvas()->openExternalUrl(QUrl::fromLocalFile(file), true);
}

// Tries two writers in turn: the Print page's PDF output first, then PDFExporter if that gave no
// result. Both get the same file and the same choices from the dialog and the configuration.
void SlideExportCommands::slideExportPDF()
{
    JXPage* page = canvasPage();
    JXDocument* doc = page ? page->document() : nullptr;
    if (!doc || doc->pageCount() < 1)
        return;
    ExportRun::commitTyping(canvas());
    DataFormat::data_event2("Slideshow", "SL083_Export_Slideshow_PDF");
    if (!page->slideSheet().actSlideShow()) {
        CustomMsgBox::showInformation(window(), tr("Export to PDF"), tr("The slide does not exist."), QMessageBox::Ok);
        return;
    }
    const QString start = slideExportStart(doc, QStringLiteral(".pdf"));
    QString file = QFileDialog::getSaveFileName(window(), tr("Export"), start, tr("Portable Document Format") + QStringLiteral("(*.pdf)"));
    if (file.isEmpty())
        return;
    if (!file.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        file += QStringLiteral(".pdf");
    ExportRun::rememberFolder(file);
    window()->setCursor(Qt::WaitCursor);
    ensureSlideListInStep(page);
    ExportDialog dialog(window(), ExportDialog::SlidePdf, false);
    // The wait cursor is already set, so cancelling has to put the arrow back as well.
    if (dialog.exec() != QDialog::Accepted) {
        window()->setCursor(Qt::ArrowCursor);
        return;
    }
    int pageSize = 0;
    bool landscape = false;
    dialog.pageSizeAndOrientation(pageSize, landscape);
    const uint flags = JXDocument::s_config ? JXDocument::s_config->exportFlags : 0;
    JXDocument::PdfOptions options;
    // Serves as the answer from printToPdfFile(): it starts at 0, and a nonzero value afterwards
    // counts as success.
    options.result = 0;
    options.exportNotPrint = 1;
    options.slides = 1;
    options.landscape = landscape;
    options.background = (flags & 0x100000) != 0;
    options.toggleIcons = (flags & 0x200000) != 0;
    options.allPages = (flags & 0x10000) != 0;
    options.watermarkRoom = 0;
    options.predefinedPaper = pageSize;
    options.onlyThisPage = 0;
    bool ok = false;
    // With no Print page ok stays false, and the second writer does the whole job.
    if (PrintPage* print = frame().commands<FileMenuCommands>()->printPage()) {
        print->printToPdfFile(file, options);
        ok = options.result != 0;
    }
    QString error;
    if (!ok) {
        DataFormat::data_event2("File", "Export", "Slide PDF Failed");
        PDFExporter exporter(doc, true);
        exporter.setOptions(pageSize, landscape, options.background, options.toggleIcons, options.allPages);
        ok = exporter.saveDocumentToPDF(file);
        error = exporter.errorString();
    }
    window()->setCursor(Qt::ArrowCursor);
    if (!ok) {
        CustomMsgBox::showWarning(window(), tr("Export to PDF"),
                                  tr("The slides could not be exported.") + QLatin1Char('\n') + CustomMsgBox::escaped(error));
        return;
    }
    DataFormat::data_event2("Slideshow", "SL084_Export_Slideshow_Success");
    // The file name is captured by value because the slot has returned when the 200 milliseconds
    // are up. With this as context, the call is dropped if the object is destroyed first.
    QTimer::singleShot(200, Qt::CoarseTimer, this, [this, file]() { openExportedFile(file); });
}

void SlideExportCommands::openExportedFile(const QString& path)
{
    // The order matters: the invitation is considered once the file has opened, and then appears
    // if the reminder period is due. The canvas is tested again, since it may be gone after the
    // delay.
    if (canvas() && canvas()->openExternalUrl(QUrl::fromLocalFile(path), true) && ExportRun::isRemindPeriodDue())
        ExportRun::showPublishInvitation(window());
}

// Prints nothing itself: it puts the Print page into slide mode and opens it in the backstage.
void SlideExportCommands::printSlideShow()
{
    JXPage* page = canvasPage();
    PrintPage* print = frame().commands<FileMenuCommands>()->printPage();
    if (!page || !print)
        return;
    ExportRun::commitTyping(canvas());
    if (!page->slideSheet().actSlideShow()) {
        CustomMsgBox::showInformation(window(), tr("Print Ramiflow Slide"), tr("The slide does not exist."), QMessageBox::Ok);
        return;
    }
    ensureSlideListInStep(page);
    // Set before the jump, so the page is already in slide mode when it opens.
    print->setSlidePrint(true);
    if (BackstageForSlideExport* backstage = frame().get<BackstageForSlideExport>())
        backstage->jumpToBackstagePrint();
}
