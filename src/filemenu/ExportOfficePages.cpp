#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include "DataFormat.h"
#include "NotesForExport.h"
#include "ExportOptionsDialog.h"
#include "ExportRun.h"
#include "ExportWgt.h"
#include "JXConfig.h"
#include "JXDocument.h"
#include "MJExport.h"
#include "AppFrame.h"
#include "MdiView.h"
#include "NkToolButton.h"
#include "PDFDocExporter.h"
#include "PDFExporter.h"
#include "UnitUtil.h"

namespace {

uint flags()
{
    return JXDocument::s_config ? JXDocument::s_config->exportFlags : 0x4114FFCu;
}

bool bit(int n)
{
    return flags() & (1u << n);
}

} // namespace

// ---- Office

OfficePage::OfficePage(QWidget* parent) : ExportWgt(parent)
{
    if (m_main)
        createContent();
}

void OfficePage::createContent()
{
    QVBoxLayout* v = makeLayout();
    addTitle(v, tr("Export to Microsoft Office"));
    addDescription(v, tr("Save to the Microsoft Word, Excel or PowerPoint file to make this document available on any "
                         "computer with Microsoft Office."));
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(int(30 * UnitUtil::dpiScale()));
    NkToolButton* word = addCard(tr("Word"), QStringLiteral("1_word.png"));
    NkToolButton* ppt = addCard(tr("PowerPoint"), QStringLiteral("1_ppt_big.png"));
    NkToolButton* excel = addCard(tr("Excel"), QStringLiteral("1_excel_big.png"));
    row->addWidget(word);
    row->addWidget(ppt);
    row->addWidget(excel);
    row->addStretch();
    v->addLayout(row);
    addSeparator(v);
    allPagesRadio = new QRadioButton(QObject::tr("Export All Pages"), this);
    curPageRadio = new QRadioButton(QObject::tr("Export Current Page"), this);
    allPagesRadio->setChecked(true);
    for (QRadioButton* r : {allPagesRadio, curPageRadio}) {
        v->addWidget(r);
        m_radios << r;
    }
    v->addStretch();
    connect(word, SIGNAL(clicked()), this, SLOT(exportWord()));
    connect(ppt, SIGNAL(clicked()), this, SLOT(exportPowerPoint()));
    connect(excel, SIGNAL(clicked()), this, SLOT(exportExcel()));
    updateSkin();
}

void OfficePage::exportWord() { exportOffice(ExportDialog::Word); }
void OfficePage::exportPowerPoint() { exportOffice(ExportDialog::PowerPoint); }
void OfficePage::exportExcel() { exportOffice(ExportDialog::Excel); }

void OfficePage::exportOffice(int kind)
{
    MdiView* view = nullptr;
    JXDocument* doc = activeDocument(&view);
    if (!doc)
        return;
    allPages = allPagesRadio->isChecked();
    const char* id = kind == ExportDialog::Word ? "SL056_Export_Word"
                     : kind == ExportDialog::PowerPoint ? "SL057_Export_PPT" : "SL058_Export_Excel";
    const char* type = kind == ExportDialog::Word ? "Word" : kind == ExportDialog::PowerPoint ? "PPT" : "Excel";
    DataFormat::data_event2("Export", id, nullptr, 0);
    DataFormat::data_eventShence("S_Export", "S_Export_Type", type, "S_Export_Method", "Export_Tab", 0);

    QString filter, ext;
    if (kind == ExportDialog::Word) {
        filter = tr("Word Format") + QStringLiteral("(*.docx)");
        ext = QStringLiteral(".docx");
    } else if (kind == ExportDialog::PowerPoint) {
        filter = tr("PowerPoint Format") + QStringLiteral("(*.pptx)");
        ext = QStringLiteral(".pptx");
    } else {
        filter = tr("Excel Format") + QStringLiteral("(*.xlsx);;") + tr("Excel Format") + QStringLiteral("(*.xls)");
        ext = QStringLiteral(".xlsx");
    }
    QString selected;
    QString path = askTarget(doc, filter, ext, &selected);
    if (path.isEmpty())
        return;
    const bool legacy = kind == ExportDialog::Excel && QFileInfo(path).suffix() == QLatin1String("xls");
    ExportDialog dialog(m_main, kind, legacy);
    if (dialog.exec() != QDialog::Accepted)
        return;
    setCursor(Qt::WaitCursor);
    ExportRun::OfficeOptions o;
    o.documentMode = dialog.documentMode;
    o.elements = dialog.options.elements();
    o.background = bit(20);
    o.toggleIcons = bit(21);
    o.allPages = allPages;
    o.excelOutline = dialog.options.excelOutline;
    o.rowMode = dialog.options.rowMode;
    o.taskInformation = dialog.options.taskInformation;
    QString error;
    bool ok = false;
    QString label;
    if (kind == ExportDialog::Word) {
        ok = ExportRun::writeWord(doc, path, o, &error);
        label = o.documentMode ? QStringLiteral("Word_Outline_Format") : QStringLiteral("Word_Mindmap_Format");
    } else if (kind == ExportDialog::PowerPoint) {
        ok = ExportRun::writePowerPoint(doc, path, o, &error);
        label = o.documentMode ? QStringLiteral("PPT_Outline_Format") : QStringLiteral("PPT_Mindmap_Format");
    } else {
        const bool xlsx = selected.contains(QLatin1String(".xlsx"));
        if (xlsx)
            path = ExportRun::withSuffix(path, QStringLiteral(".xlsx"));
        ok = ExportRun::writeExcel(doc, path, xlsx, o, &error);
        label = o.excelOutline ? QStringLiteral("Excel_Outline_Format") : QStringLiteral("Excel_Table_Format");
        if (ok)
            ExportRun::rememberFolder(path);
    }
    setCursor(Qt::ArrowCursor);
    if (!ok) {
        ExportRun::showFailure(this, error);
        return;
    }
    ExportRun::openResult(view, path);
    ExportRun::recordSuccess(label);
    dialog.showPublishInvitation();
}

// ---- PDF, PostScript

PdfPage::PdfPage(QWidget* parent) : ExportWgt(parent)
{
    if (m_main)
        createContent();
}

void PdfPage::createContent()
{
    NkToolButton* card = singleCardContent(
        tr("Export to PDF"), tr("Save to the PDF file to make this document available on any computer as PDF reader."),
        tr("PDF Format"), QStringLiteral("1_pdf_big.png"));
    connect(card, SIGNAL(clicked()), this, SLOT(pdfVectorFormat()));
    updateSkin();
}

void PdfPage::pdfVectorFormat()
{
    DataFormat::data_event2("Export", "SL053_Export_PDF", "Export_Tab", 0);
    DataFormat::data_eventShence("S_Export", "S_Export_Type", "PDF", "S_Export_Method", "Export_Tab", 0);
    MdiView* view = nullptr;
    JXDocument* doc = activeDocument(&view);
    if (!doc || doc->pageCount() < 1)
        return;
    QString path = askTarget(doc, QStringLiteral("PDF (*.pdf)"), QStringLiteral(".pdf"), nullptr);
    if (path.isEmpty())
        return;
    path = ExportRun::withSuffix(path, QStringLiteral(".pdf"));
    ExportDialog dialog(m_main, ExportDialog::Pdf, false);
    if (dialog.exec() != QDialog::Accepted)
        return;
    setCursor(Qt::WaitCursor);
    bool ok = false;
    QString error, label;
    if (dialog.documentMode) {
        PDFDocExporter w(doc);
        static_cast<ExportElements&>(w) = dialog.options.elements();
        ok = w.exportDoc(path, dialog.rangeIndex());
        error = w.errorString();
        label = QStringLiteral("PDF_Outline_Format");
    } else {
        int pageSize = 0;
        bool landscape = false;
        dialog.pageSizeAndOrientation(pageSize, landscape);
        PDFExporter w(doc, false);
        w.setOptions(pageSize, landscape, bit(20), bit(21), bit(16));
        ok = w.saveDocumentToPDF(path);
        error = w.errorString();
        label = QStringLiteral("PDF_Mindmap_Format");
    }
    setCursor(Qt::ArrowCursor);
    if (!ok) {
        ExportRun::showFailure(this, error);
        return;
    }
    ExportRun::openResult(view, path);
    ExportRun::recordSuccess(label);
    dialog.showPublishInvitation();
}

void PdfPage::psFormat() { postScript(false); }
void PdfPage::epsFormat() { postScript(true); }

void PdfPage::postScript(bool encapsulated)
{
    DataFormat::data_event2("Export", encapsulated ? "SL062_Export_EPS" : "SL061_Export_PS", nullptr, 0);
    DataFormat::data_eventShence("S_Export", "S_Export_Type", encapsulated ? "EPS" : "PS", "S_Export_Method",
                                 "Export_Tab", 0);
    JXDocument* doc = activeDocument();
    if (!doc)
        return;
    const QString ext = encapsulated ? QStringLiteral(".eps") : QStringLiteral(".ps");
    const QString filter = encapsulated ? tr("Encapsulated PostScript Documents") + QStringLiteral("(*.eps)")
                                        : tr("PostScript Documents") + QStringLiteral("(*.ps)");
    QString path = askTarget(doc, filter, ext, nullptr);
    if (path.isEmpty())
        return;
    path = ExportRun::withSuffix(path, ext);
    setCursor(Qt::WaitCursor);
    PDFExporter w(doc, false);
    const bool ok = w.saveDocumentToPS(path, encapsulated, true);
    setCursor(Qt::ArrowCursor);
    if (!ok) {
        ExportRun::showFailure(this, w.errorString());
        return;
    }
    // the file is not opened: say where it went, unless the invitation says it succeeded
    if (!succeeded(encapsulated ? QStringLiteral("EPS") : QStringLiteral("PS")))
        ExportRun::showWritten(this, path);
}

// ---- MindManager

MindManagerPage::MindManagerPage(QWidget* parent) : ExportWgt(parent)
{
    if (m_main)
        createContent();
}

void MindManagerPage::createContent()
{
    NkToolButton* card = singleCardContent(tr("Export to MindManager"), tr("Save to MindManager file format."),
                                           tr("MindManager"), QStringLiteral("1_mindManager.png"));
    connect(card, SIGNAL(clicked()), this, SLOT(mindMgerFormat()));
    updateSkin();
}

void MindManagerPage::mindMgerFormat()
{
    DataFormat::data_event2("Export", "SL059_Export_MindManager", nullptr, 0);
    DataFormat::data_eventShence("S_Export", "S_Export_Type", "MindManager", "S_Export_Method", "Export_Tab", 0);
    JXDocument* doc = activeDocument();
    if (!doc)
        return;
    QString path = askTarget(doc, tr("Mindjet MindManager XML Files ") + QStringLiteral("(*.mmap)"),
                             QStringLiteral(".mmap"), nullptr, true, false);
    if (path.isEmpty())
        return;
    path = ExportRun::withSuffix(path, QStringLiteral(".mmap"));
    if (!ExportRun::confirmMindManagerPages(this, doc, path))
        return;
    setCursor(Qt::WaitCursor);
    MJExport w(doc);
    const bool ok = w.Export(path, true);
    setCursor(Qt::ArrowCursor);
    if (!ok) {
        ExportRun::showFailure(this, w.lastError());
        return;
    }
    succeeded(QStringLiteral("MindManager"));
}

// ---- Note service

YouDaoPage::YouDaoPage(QWidget* parent) : ExportWgt(parent)
{
    if (m_main)
        createContent();
}

void YouDaoPage::createContent()
{
    NkToolButton* card = singleCardContent(tr("Export to YoudaoNote"), tr("Export to YoudaoNote."), tr("YoudaoNote"),
                                           QStringLiteral("1_youdao_big.png"));
    // Offered when the build has the note service's client id and addresses.
    const NotesForExport* notes = m_frame ? m_frame->get<NotesForExport>() : nullptr;
    card->setEnabled(notes && notes->canExportToNotes());
    AppFrame* frame = m_frame;
    connect(card, &QAbstractButton::clicked, this, [frame] {
        DataFormat::data_eventShence("S_Export", "S_Export_Type", "YoudaoNote", "S_Export_Method", "Export_Tab", 0);
        if (NotesForExport* notes = frame ? frame->get<NotesForExport>() : nullptr)
            notes->exportActiveMapToNotes();
    });
    updateSkin();
}
