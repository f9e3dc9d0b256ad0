/*
 * Turns an export command, or a path with a file filter, into a written file. exportFormat serves
 * the commands: it passes some formats on to other services and asks for a path for the rest.
 * exportDocumentAs is given path and filter and derives the kind from the filter's text. Both call
 * commitTyping before they look at the document and meet in exportFormatTo, which runs the options
 * dialog of the kinds that have one, calls the exporter and ends in a common tail for failure,
 * opening, recording and invitations. Images and TIFF return before that tail.
 */
#include "ExportCommands.h"
#include "ShareForFileMenu.h"
#include "PublishForFileMenu.h"
#include "AccountForFileMenu.h"
#include "NotesForExport.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>

#include "DataFormat.h"
#include "ExportOptionsDialog.h"
#include "ExportRun.h"
#include "HTMLExporter.h"
#include "ImageExportDialog.h"
#include "JXConfig.h"
#include "JXDocument.h"
#include "JXMMShape.h"
#include "JXPage.h"
#include "MJExport.h"
#include "MdiView.h"
#include "PDFDocExporter.h"
#include "PDFExporter.h"
#include "TiffExport.h"
#include "CommandEntries.h"

namespace {

// Masks into the exportFlags word of the shared configuration. HTML export also tests bits 14, 15
// and 26 directly.
constexpr uint kBitAllPages = 1u << 16;
constexpr uint kBitSelectedBranch = 1u << 17;
constexpr uint kBitBackground = 1u << 20;
constexpr uint kBitToggles = 1u << 21;

uint exportFlags()
{
    // The fallback without a configuration, 0x4114FFC, has bits 16 and 20 set and bits 17 and 21
    // clear, so kBitAllPages and kBitBackground are on while kBitSelectedBranch and kBitToggles
    // are off.
    return JXDocument::s_config ? JXDocument::s_config->exportFlags : 0x4114FFCu;
}

// Qt keeps override cursors on a stack, so each set needs exactly one restore. The flag makes
// restore() harmless when called a second time, by hand and then by the destructor. Create one
// only after a dialog has closed, or the dialog would show the wait cursor too.
struct WaitCursor
{
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { restore(); }
    void restore()
    {
        if (on)
            QApplication::restoreOverrideCursor();
        on = false;
    }
    bool on = true;
};

// Only marked for translation here; exportFormat translates the whole string at once in the
// QObject context. The double semicolons separate the entries of the file dialog and have to
// survive translation.
const char* const kImageFilters = QT_TRANSLATE_NOOP(
    "QObject", "JPEG File Interchange Format(*.jpg);;Portable Network Graphics(*.png);;Windows Bitmap(*.bmp);;"
               "Icons(*.ico);;Protable Bitmaps(*.ppm);;Tag Image File Format(*.tif)");

} // namespace

// Export kinds of the shared procedure (format numbers of exportFormat, plus PS/EPS).
enum ExportKind { KImage = 0, KPdf = 1, KHtml = 4, KSvg = 5, KWord = 6, KExcel = 7, KPpt = 8, KMindManager = 9,
                  // The numbers are shared with the command table in the constructor and with
                  // exportFormat, so they can't be renumbered freely. exportFormat has no table
                  // row for KPs and KEps; exportDocumentAs selects them by filter.
                  KTiff = 12, KPs = 100, KEps = 101 };

// Without a CommandEntries service nothing is registered, and exportFormat can still be called
// directly.
ExportCommands::ExportCommands(AppFrame& frame)
    : FrameCommands(frame)
{
    if (CommandEntries* entries = frame.get<CommandEntries>()) {
        // The export formats that take a custom key.
        const std::pair<const char*, int> formats[] = {
            {"ExportPicture", KImage}, {"ExportPDF", KPdf},   {"ExportHtml", KHtml},
            {"ExportSVG", KSvg},       {"ExportWord", KWord}, {"ExportExcel", KExcel},
            {"ExportPPT", KPpt},       {"ExportMDManager", KMindManager},
            {"ExportEverNote", 13},    {"ExportYouDaoNote", 14}};
        // The init-capture copies the number: C++17 does not let a lambda capture a structured
        // binding by name, and the loop variable is gone when the command runs.
        for (const auto& [id, format] : formats)
            entries->addCommand(QLatin1String(id), this, [this, format = format] { exportFormat(format); });
    }
}

// Formats 2, 3, 13 and 14 are passed on before the table is searched, and do nothing if their
// service is absent. An unknown format or a missing view ends the call silently.
void ExportCommands::exportFormat(int format)
{
    // Both note formats make the same call, so the notes service isn't told which of the two was
    // chosen.
    if (format == 13 || format == 14) {
        if (NotesForExport* notes = frame().get<NotesForExport>())
            notes->exportActiveMapToNotes();
        return;
    }
    if (format == 2) {
        if (PublishForFileMenu* publish = frame().get<PublishForFileMenu>())
            publish->userPublishDocument();
        return;
    }
    if (format == 3) {
        if (ShareForFileMenu* share = frame().get<ShareForFileMenu>())
            share->userShareDocument();
        return;
    }
    struct Entry
    {
        int format;
        const char* suffix;
        const char* label;
        const char* pattern;
        const char* event;
        const char* type;
    };
    // The KImage row has no label or pattern because its filters come from kImageFilters. A null
    // event, as for KImage and KPdf, means that no start is recorded here.
    static const Entry table[] = {
        {KImage, ".png", nullptr, nullptr, nullptr, nullptr},
        {KPdf, ".pdf", QT_TR_NOOP("Adobe PDF"), "(*.pdf)", nullptr, nullptr},
        {KHtml, ".html", QT_TR_NOOP("Html Format"), "(*.html)", "SL054_Export_HTML", "HTML"},
        {KSvg, ".svg", QT_TR_NOOP("Scalable Vector Graphics"), "(*.svg)", "SL055_Export_SVG", "SVG"},
        {KWord, ".docx", QT_TR_NOOP("Word Format"), "(*.docx)", "SL056_Export_Word", "Word"},
        {KExcel, ".xlsx", QT_TR_NOOP("Excel Format"), "(*.xlsx)", "SL058_Export_Excel", "Excel"},
        {KPpt, ".pptx", QT_TR_NOOP("PowerPoint Format"), "(*.pptx)", "SL057_Export_PPT", "PPT"},
        {KMindManager, ".mmap", QT_TR_NOOP("Mindjet MindManager XML Files "), "(*.mmap)", "SL059_Export_MindManager",
         "MindManager"},
        {KTiff, ".tiff", QT_TR_NOOP("Tagged Image File Format"), "(*.tiff)", "SL060_Export_Tiff", "Tiff"},
    };
    const Entry* e = nullptr;
    for (const Entry& t : table)
        if (t.format == format)
            e = &t;
    if (!e || !frame().mdiView())
        return;
    // Done before the page check and the file dialog, so both work on the document as it stands
    // after the commit.
    ExportRun::commitTyping(frame().mdiView());
    JXDocument* doc = frame().mdiView()->document();
    if (!doc || doc->pageCount() == 0)
        return;
    if (e->event)
        ExportRun::recordStart(e->event, e->type);

    QString filter;
    QString selected;
    if (format == KImage) {
        filter = QObject::tr(kImageFilters);
        // The dialog preselects the filter whose text equals this one, so it has to match an entry
        // of the list exactly; untranslated, that is the second entry.
        selected = QObject::tr("Portable Network Graphics") + QStringLiteral("(*.png)");
    } else {
        filter = tr(e->label) + QLatin1String(e->pattern);
        // Excel gets two entries with the same label, "Excel Format(*.xlsx);;Excel Format(*.xls)".
        // Only the pattern tells them apart, which exportFormatTo relies on.
        if (format == KExcel)
            filter += QStringLiteral(";;") + tr(e->label) + QStringLiteral("(*.xls)");
    }
    const QString proposed =
        ExportRun::proposedPath(doc, ExportRun::startFolder(false), QLatin1String(e->suffix));
    QString path = QFileDialog::getSaveFileName(frame().mdiView(), tr("Export"), proposed, filter, &selected);
    if (path.isEmpty())
        return;
    if (format != KMindManager)
        ExportRun::rememberFolder(path);
    // Excel is left out because its suffix depends on the chosen filter; exportFormatTo sets it
    // after the options dialog.
    if (format == KPdf || format == KSvg || format == KMindManager || format == KTiff)
        path = ExportRun::withSuffix(path, QLatin1String(e->suffix));
    exportFormatTo(format, path, selected, true);
}

// Works without a file dialog. Returns false when there is no view, no page or no known filter,
// and otherwise what exportFormatTo returns. The path is a copy, so the caller doesn't see an
// added suffix.
bool ExportCommands::exportDocumentAs(QString path, const QString& filter)
{
    if (!frame().mdiView())
        return false;
    ExportRun::commitTyping(frame().mdiView());
    JXDocument* doc = frame().mdiView()->document();
    if (!doc || doc->pageCount() == 0)
        return false;
    // Leaves a path alone if it ends in one of the kept suffixes, otherwise appends. With the TIFF
    // filter "Map.tif" stays, "Map" becomes "Map.tiff" and "Map.png" becomes "Map.png.tiff".
    auto keepOrAppend = [&path](std::initializer_list<const char*> kept, const char* added) {
        for (const char* k : kept)
            if (path.endsWith(QLatin1String(k)))
                return;
        path += QLatin1String(added);
    };
    auto graphics = [](const char* label) { DataFormat::data_event2("File", "Export", label); };
    int kind = -1;
    // The first match wins. The endsWith tests need the pattern as the filter's closing part,
    // while the contains tests also accept a list such as "(*.jpg *.jpeg)", whatever its order.
    if (filter.endsWith(QLatin1String("(*.html)"))) {
        keepOrAppend({".html"}, ".html");
        ExportRun::recordStart("SL054_Export_HTML", "HTML");
        kind = KHtml;
    } else if (filter.endsWith(QLatin1String("(*.pdf)"))) {
        keepOrAppend({".pdf"}, ".pdf");
        kind = KPdf;
    } else if (filter.endsWith(QLatin1String("(*.tiff)"))) {
        keepOrAppend({".tiff", ".tif"}, ".tiff");
        ExportRun::recordStart("SL060_Export_Tiff", "Tiff");
        kind = KTiff;
    } else if (filter.contains(QLatin1String("*.jpg")) || filter.contains(QLatin1String("*.jpeg"))) {
        keepOrAppend({".jpg", ".jpeg"}, ".jpeg");
        graphics("Graphics JPG");
        kind = KImage;
    } else if (filter.endsWith(QLatin1String("(*.png)"))) {
        keepOrAppend({".png"}, ".png");
        graphics("Graphics PNG");
        kind = KImage;
    } else if (filter.contains(QLatin1String("(*.gif)"))) {
        keepOrAppend({".gif"}, ".gif");
        graphics("Graphics GIF");
        kind = KImage;
    } else if (filter.contains(QLatin1String("*.bmp")) || filter.contains(QLatin1String("*.dib"))) {
        keepOrAppend({".bmp", ".dib"}, ".bmp");
        graphics("Graphics BMP");
        kind = KImage;
    } else if (filter.endsWith(QLatin1String("(*.pbm *.ppm *.pgm)"))) {
        keepOrAppend({".pbm", ".ppm", ".pgm"}, ".pbm");
        graphics("Graphics PBM");
        kind = KImage;
    } else if (filter.endsWith(QLatin1String("(*.svg)"))) {
        keepOrAppend({".svg"}, ".svg");
        ExportRun::recordStart("SL055_Export_SVG", "SVG");
        kind = KSvg;
    } else if (filter.endsWith(QLatin1String("(*.ps)"))) {
        keepOrAppend({".ps"}, ".ps");
        ExportRun::recordStart("SL061_Export_PS", "PS");
        kind = KPs;
    } else if (filter.endsWith(QLatin1String("(*.eps)"))) {
        keepOrAppend({".eps"}, ".eps");
        ExportRun::recordStart("SL062_Export_EPS", "EPS");
        kind = KEps;
    } else if (filter.endsWith(QLatin1String("(*.docx)"))) {
        keepOrAppend({".docx"}, ".docx");
        ExportRun::recordStart("SL056_Export_Word", "Word");
        kind = KWord;
    } else if (filter.endsWith(QLatin1String("(*.xlsx)"))) {
        keepOrAppend({".xlsx"}, ".xlsx");
        ExportRun::recordStart("SL058_Export_Excel", "Excel");
        kind = KExcel;
    } else if (filter.endsWith(QLatin1String("(*.pptx)"))) {
        keepOrAppend({".pptx"}, ".pptx");
        ExportRun::recordStart("SL057_Export_PPT", "PPT");
        kind = KPpt;
    } else if (filter.endsWith(QLatin1String("(*.mmap)"))) {
        keepOrAppend({".mmap"}, ".mmap");
        ExportRun::recordStart("SL059_Export_MindManager", "MindManager");
        kind = KMindManager;
    }
    // A filter that no branch knows, such as "(*.ico)", ends here before anything is written.
    if (kind < 0)
        return false;
    return exportFormatTo(kind, path, filter, false);
}

// fromCommand is true for exportFormat and false for exportDocumentAs. It decides whether the
// result is opened, whether the old Excel format is possible and whether SVG may be limited to one
// topic. A cancelled options dialog gives false without a failure message, but KImage returns true
// even when its dialog is cancelled.
bool ExportCommands::exportFormatTo(int kind, QString path, const QString& selectedFilter, bool fromCommand)
{
    MdiView* view = frame().mdiView();
    JXDocument* doc = view ? view->document() : nullptr;
    if (!doc || doc->pageCount() == 0 || path.isEmpty())
        return false;
    const uint flags = exportFlags();
    const bool background = flags & kBitBackground;
    const bool toggles = flags & kBitToggles;
    QString error;
    QString label;
    bool ok = false;
    bool optionsInvitation = false;   // ExportDialog::showPublishInvitation instead of the plain one
    // Declared outside the switch because the dialog is used after it has closed: its options are
    // read for the export, and the tail calls it for the invitation.
    std::unique_ptr<ExportDialog> dialog;
    auto runDialog = [&](int dialogKind, bool legacy) {
        dialog.reset(new ExportDialog(window(), dialogKind, legacy));
        return dialog->exec() == QDialog::Accepted;
    };
    // Call only after runDialog, since it reads the dialog. The flags are fetched again so that
    // changes made while the dialog was open count. allPages is fixed to true here, whatever
    // kBitAllPages says.
    auto officeOptions = [&]() {
        ExportRun::OfficeOptions o;
        o.documentMode = dialog->documentMode;
        o.elements = dialog->options.elements();
        const uint f = exportFlags();
        o.background = f & kBitBackground;
        o.toggleIcons = f & kBitToggles;
        o.allPages = true;
        o.excelOutline = dialog->options.excelOutline;
        o.rowMode = dialog->options.rowMode;
        o.taskInformation = dialog->options.taskInformation;
        return o;
    };

    switch (kind) {
    case KImage: {
        ImagePropertyDialog images(window(), path);
        if (images.exec() == QDialog::Accepted)
            images.exportImages(path);
        return true;   // the dialog reports, opens and records itself
    }
    // exportTiff shows its own failure and does its own recording, so returning here keeps the
    // common tail from repeating them.
    case KTiff:
        ok = exportTiff(path, doc);
        if (ok && fromCommand)
            ExportRun::openResult(view, path);
        return ok;
    case KPdf: {
        if (!runDialog(ExportDialog::Pdf, false))
            return false;
        WaitCursor wait;
        if (dialog->documentMode) {
            PDFDocExporter w(doc);
            // Assigns only the ExportElements base part of the exporter, which leaves its document
            // and other state untouched.
            static_cast<ExportElements&>(w) = dialog->options.elements();
            ok = w.exportDoc(path, dialog->rangeIndex());
            error = w.errorString();
            label = QStringLiteral("PDF_Outline_Format");
        } else {
            int pageSize = 0;
            bool landscape = false;
            dialog->pageSizeAndOrientation(pageSize, landscape);
            // Read again after the dialog; the value fetched at the top of the method may be out
            // of date by now.
            const uint f = exportFlags();
            PDFExporter w(doc, false);
            w.setOptions(pageSize, landscape, f & kBitBackground, f & kBitToggles, f & kBitAllPages);
            ok = w.saveDocumentToPDF(path);
            error = w.errorString();
            label = QStringLiteral("PDF_Mindmap_Format");
        }
        optionsInvitation = true;
        break;
    }
    case KHtml: {
        const AccountForFileMenu* account = frame().get<AccountForFileMenu>();
        const QString author = account && account->userSignedIn() ? account->userNickName() : QFileInfo(path).owner();
        WaitCursor wait;
        HTMLExporter w(doc, author);
        // With the fallback flags 0x4114FFC, bits 14 and 26 are set and bit 15 is clear, so the
        // first two options are on and the third is off.
        w.setOptions(flags & (1u << 14), flags & (1u << 26), flags & (1u << 15));
        ok = w.Export(path, QStringLiteral("Created With "), true);
        error = w.errorString();
        label = QStringLiteral("HTML");
        break;
    }
    case KSvg: {
        JXConfig* c = JXDocument::s_config;
        JXOpeObject* branch = nullptr;
        // A command clears the branch bit in the shared configuration itself, so it stays cleared
        // after this export, and passes no branch. The other path passes the active topic as the
        // branch, or null if there is none.
        if (fromCommand) {
            if (c)
                c->exportFlags &= ~kBitSelectedBranch;
        } else if (JXMMShape* topic = view->activeMMShape()) {
            branch = topic;
        }
        WaitCursor wait;
        QString opened;
        ok = ExportRun::writeSvg(doc, path, false, branch, &opened, &error);
        label = QStringLiteral("SVG");
        break;
    }
    case KWord:
    case KPpt: {
        if (!runDialog(kind == KWord ? ExportDialog::Word : ExportDialog::PowerPoint, false))
            return false;
        WaitCursor wait;
        const ExportRun::OfficeOptions o = officeOptions();
        ok = kind == KWord ? ExportRun::writeWord(doc, path, o, &error) : ExportRun::writePowerPoint(doc, path, o, &error);
        const QString prefix = kind == KWord ? QStringLiteral("Word") : QStringLiteral("PPT");
        label = prefix + (o.documentMode ? QStringLiteral("_Outline_Format") : QStringLiteral("_Mindmap_Format"));
        optionsInvitation = true;
        break;
    }
    case KExcel: {
        // Looks for ".xlsx" because both Excel filters carry the same label. With the "(*.xls)"
        // entry this is false and the old format is written; calls from exportDocumentAs always
        // write xlsx.
        const bool xlsx = !fromCommand || selectedFilter.contains(QLatin1String(".xlsx"));
        const bool legacy = fromCommand && QFileInfo(path).suffix() == QLatin1String("xls");
        if (!runDialog(ExportDialog::Excel, legacy))
            return false;
        path = ExportRun::withSuffix(path, xlsx ? QStringLiteral(".xlsx") : QStringLiteral(".xls"));
        WaitCursor wait;
        const ExportRun::OfficeOptions o = officeOptions();
        ok = ExportRun::writeExcel(doc, path, xlsx, o, &error);
        label = o.excelOutline ? QStringLiteral("Excel_Outline_Format") : QStringLiteral("Excel_Table_Format");
        optionsInvitation = true;
        break;
    }
    case KMindManager: {
        // Asked before the wait cursor appears. A refusal ends the export without a failure
        // message.
        if (!ExportRun::confirmMindManagerPages(window(), doc, path))
            return false;
        WaitCursor wait;
        MJExport w(doc);
        ok = w.Export(path, true);
        error = w.lastError();
        label = QStringLiteral("MindManager");
        break;
    }
    case KPs:
    case KEps: {
        WaitCursor wait;
        PDFExporter w(doc, false);
        ok = w.saveDocumentToPS(path, kind == KEps, true);
        error = w.errorString();
        label = kind == KEps ? QStringLiteral("EPS") : QStringLiteral("PS");
        break;
    }
    default:
        return false;
    }

    // The wait cursor of each case has gone out of scope by now, so the message boxes below show
    // the normal pointer.
    if (!ok) {
        ExportRun::showFailure(window(), error);
        return false;
    }
    // PostScript is not opened (few systems show it): the user is told where it went,
    // unless the invitation, which says the export succeeded, comes instead
    const bool postScript = kind == KPs || kind == KEps;
    if (fromCommand && kind != KMindManager && !postScript)
        ExportRun::openResult(view, path);
    ExportRun::recordSuccess(label);
    // PDF, Word, PowerPoint and Excel invite through their options dialog, the others through the
    // plain invitation. That call has to stay the left operand: with postScript tested first,
    // HTML, SVG and MindManager exports would never reach it.
    if (optionsInvitation && dialog)
        dialog->showPublishInvitation();
    else if (!ExportRun::showPublishInvitation(window()) && postScript)
        ExportRun::showWritten(window(), path);
    return true;
}

// Calls commitTyping itself rather than relying on the caller, and does so before it takes the
// page list.
bool ExportCommands::exportTiff(const QString& path, JXDocument* doc)
{
    ExportRun::commitTyping(frame().mdiView());
    if (!doc || path.isEmpty())
        return false;
    const QVector<JXPage*> pages = doc->pages();
    MdiView* view = frame().mdiView();
    // The writer gets the page count and a callback that renders a page by its index, so this
    // method never holds all the rendered pages itself. The second callback lets it ask the view
    // about memory use, and answers false without a view.
    const TiffExport::Result result = TiffExport::write(
        path, pages.size(), [&pages](int i) { return TiffExport::renderPage(pages.at(i)); },
        [view]() { return view && view->checkMemoryUsage(1100000); });
    // Only WriteFailed brings up a message. Any other result short of Written returns false
    // silently, and the caller then doesn't open the file.
    if (result != TiffExport::Written) {
        if (result == TiffExport::WriteFailed)
            ExportRun::showFailure(window(), QString());
        return false;
    }
    if (ExportRun::isRemindPeriodDue()) {
        ExportRun::recordSuccess(QStringLiteral("TIFF"));
        ExportRun::showPublishInvitation(window());
    }
    return true;
}
