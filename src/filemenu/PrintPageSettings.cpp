// The Print page's choices: printer, paper, orientation, range, copies, preview zoom and pages.
#include "PrintPage.h"

#include "CustomBtn.h"
#include "CustomMsgBox.h"
#include "CustomSpinBox.h"
#include "DataFormat.h"
#include "DropdownBtn.h"
#include "FilletToolButton.h"
#include "JXConfig.h"
#include "JXPage.h"
#include "JXVersion.h"
#include "MdiView.h"
#include "OfficeStyle.h"
#include "PagePrint.h"
#include "PrintPreviewWidget.h"
#include "PrintSetupDialog.h"
#include "RibbonBackstageView.h"
#include "RibbonGallery.h"
#include "UnitUtil.h"
#include "style/ThemeStyle.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSlider>
#include <QThreadPool>
#include <QToolButton>
#include <cmath>

using namespace Qtitan;

namespace {

// Size text of a page size in its own unit ("210 mm x 297 mm"); empty for other units.
QString sizeText(const QPageSize& size)
{
    QString sep, unit;
    // The text uses the unit the paper size is defined in, with no conversion, so Letter reads in
    // inches and A4 in millimetres.
    switch (size.definitionUnits()) {
    case QPageSize::Millimeter:
        sep = QStringLiteral(" mm x ");
        unit = QStringLiteral(" mm");
        break;
    case QPageSize::Inch:
        sep = QStringLiteral(" in x ");
        unit = QStringLiteral(" in");
        break;
    case QPageSize::Point:
        sep = QStringLiteral(" pt x ");
        unit = QStringLiteral(" pt");
        break;
    default:
        return QString();
    }
    const QSizeF s = size.definitionSize();
    // The 'g' format drops trailing zeros: A4 gives "210 mm x 297 mm" and Letter gives "8.5 in x
    // 11 in". The separator carries the first unit, so both numbers are labelled.
    return QStringLiteral("%1%2%3%4").arg(s.width(), 0, 'g', -1).arg(sep).arg(s.height(), 0, 'g', -1).arg(unit);
}

// The gallery, the name lists and the lookups in this file all take their sizes from here, so one
// index means the same paper in each of them as long as the printer has not changed since
// fillPaperSizes().
QList<QPageSize> supportedSizes(const QPrinter* printer)
{
    return PrintPage::paperSizes(printer);
}

} // namespace

QList<QPageSize> PrintPage::paperSizes(const QPrinter* printer)
{
    QList<QPageSize> sizes;
    // No printer object gives an empty list, so callers must check an index before using it.
    if (!printer)
        return sizes;
    if (!printer->printerName().isEmpty())
        sizes = QPrinterInfo(*printer).supportedPageSizes();
    // The standard list covers two cases: a printer object without a name, and a named printer
    // that reports no sizes.
    if (sizes.isEmpty())
        for (QPageSize::PageSizeId id : {QPageSize::A3, QPageSize::A4, QPageSize::A5, QPageSize::B4, QPageSize::B5,
                                         QPageSize::Letter, QPageSize::Legal, QPageSize::Executive, QPageSize::Tabloid})
            sizes << QPageSize(id);
    return sizes;
}

// Title, subtitle and dot are plain members of the button, so setting them draws nothing; the
// update() at the end asks for the repaint.
void PrintPage::setPrinterButton(const QString& name, const QString& state, bool ready)
{
    if (!m_printerButton)
        return;
    m_printerButton->title = name;
    m_printerButton->subtitle = state;
    m_printerButton->showDot = ready;
    m_printerButton->update();
}

// Chooses between three states in a fixed order: the file choice wins even when printers exist,
// then comes the lack of printers, then the current printer's name. Call it again after
// m_printerNames, m_printerSearch or the file button changes.
void PrintPage::updatePrinterField()
{
    if (!m_printer)
        return;
    const bool toFile = m_printToFileButton && m_printToFileButton->isChecked();
    // The note stays hidden while a search runs, because an empty name list then only means that
    // the names have not arrived yet.
    if (m_noPrinterNote)
        m_noPrinterNote->setVisible(m_printerNames.isEmpty() && !toFile && !m_printerSearch);
    if (toFile)
        setPrinterButton(tr("Print to File"), tr("PDF file, asked for when printing"), true);
    else if (m_printerNames.isEmpty())
        setPrinterButton(tr("No printer"), tr("Unavailable"), false);
    else
        setPrinterButton(m_printer->printerName(), tr("Ready"), true);
}

void PrintPage::updatePreview()
{
    if (m_preview)
        m_preview->updatePreview();
}

int PrintPage::checkedRange() const
{
    // A gallery with nothing checked counts as the first entry, range 0, which prints all pages.
    return m_rangeGallery ? std::max(0, m_rangeGallery->checkedIndex()) : 0;
}

// Does nothing unless the backstage is showing this page. It builds the contents first, then
// points the preview at the active page and starts a printer search; the names come back later
// through availablePrinterNames(), which finishes the refresh.
void PrintPage::activatePage()
{
    if (!m_backstage || !m_page || m_backstage->getActivePage() != m_page)
        return;
    createContent();
    // The preview opens on the document's active page.
    m_previewDocument = activeDocument();
    // With no document the index is -1, the value that makes the preview follow the active page.
    m_previewIndex = m_previewDocument ? m_previewDocument->indexOf(activePage()) : -1;
    // Only one search runs at a time: opening the page again while one is pending starts no
    // second. The pointer is a QPointer, so it also becomes null when the pool is deleted.
    if (!m_printerSearch) {
        auto* pool = new PrinterPool;
        m_printerSearch = pool;
        connect(pool, &PrinterPool::hasPrinterNames, this, &PrintPage::availablePrinterNames, Qt::QueuedConnection);
        // The pool is deleted once the worker is done with it, never while it emits.
        QThreadPool::globalInstance()->start([pool]() {
            // This runs on a worker thread, so the names reach the page through the queued
            // connection and the widgets are touched on the GUI thread only. The deletion is
            // queued after the names for the same reason.
            pool->collectPrinterNames();
            QMetaObject::invokeMethod(pool, &QObject::deleteLater, Qt::QueuedConnection);
        });
    }
    if (m_preview) {
        updatePageRange();
        updateNavigationButtons();
    }
}

// Goes through the same handler as a click on the first range entry, so the range button, the From
// and To boxes and m_printMode are reset together. Without a document or a preview that handler
// returns and nothing changes.
void PrintPage::resetPrintRange()
{
    if (m_rangeGroup && m_rangeGroup->itemCount() > 1 && m_rangeGallery)
        if (RibbonGalleryItem* item = m_rangeGroup->item(0))
            printRangeGalleryClicked(item);
}

void PrintPage::availablePrinterNames(const QStringList& names)
{
    // This must be cleared before updatePrinterField(), which hides the "no printer" note as long
    // as a search is set.
    m_printerSearch = nullptr;
    if (!m_printerGroup || !m_printerGallery || !m_printerButton || !m_printer)
        return;
    m_printerGroup->clear();
    m_printerNames = names;
    m_printerGallery->setVisible(!names.isEmpty());
    // No printer is said in the page, not in a box each time it opens.
    updatePrinterField();
    if (names.isEmpty()) {
        // the preview still follows the page (printing to a file needs no printer)
        refreshAfterPrinterList();
        return;
    }
    const JXConfig* cfg = JXDocument::s_config;
    const QString wanted = cfg ? cfg->printerName : QString();
    // The printer remembered in the configuration is taken over only if it is still installed. The
    // paper list depends on the printer, so each change of printer name here is followed by
    // fillPaperSizes().
    if (!wanted.isEmpty() && wanted != m_printer->printerName() && names.contains(wanted)) {
        m_printer->setPrinterName(wanted);
        fillPaperSizes();
    }
    const double s = UnitUtil::dpiScale96();
    // The item's index is its position in m_printerNames; painterGalleryClicekd() uses it to find
    // the name again.
    for (int i = 0; i < names.size(); ++i)
        m_printerGroup->addItemFromMap(names[i], i, QPixmap(themeImagePath(2, QStringLiteral("2_print.png"))),
                                       QSize(int(230 * s), int(32 * s)), QColor(), 5, int(32 * s), tr("Ready"));
    // Falls back to the first installed printer when the current one has no name or is no longer
    // in the list.
    if (m_printer->printerName().isEmpty() || !names.contains(m_printer->printerName())) {
        m_printer->setPrinterName(names.first());
        fillPaperSizes();
    }
    updatePrinterField();
    // The height grows with the list: at a scale of 1, three printers need 3 * 45 = 135 pixels.
    m_printerGallery->setMinimumSize(int(230 * s), int(45 * s * names.size()));
    refreshAfterPrinterList();
}

// Brings the printer in line with the configured margins and the previewed page, and checks the
// matching gallery entries. It uses the printer and the galleries without testing them, so the
// contents must exist before it is called.
void PrintPage::applyPageSettings()
{
    const QMargins m = configMargins();
    m_printer->setPageMargins(QMarginsF(m.left(), m.top(), m.right(), m.bottom()), QPageLayout::Millimeter);
    for (int i = 0; i < m_printerGroup->itemCount(); ++i)
        if (m_printerGroup->item(i)->caption() == m_printer->printerName())
            m_printerGallery->setCheckedIndex(i);
    if (JXPage* page = previewPage()) {
        syncOrientation(page);
        syncPaperSize(page);
    }
}

// Last step of a printer search, reached with or without printers. It sets up the printer first
// and redraws afterwards, so that the preview is drawn with the new margins, paper and
// orientation.
void PrintPage::refreshAfterPrinterList()
{
    if (!m_preview)
        return;
    applyPageSettings();
    // Setting the current view mode again looks redundant, but it also brings the two view buttons
    // into the matching state.
    if (m_preview->viewMode() == QPrintPreviewWidget::SinglePageView)
        singlePageView();
    else if (m_preview->viewMode() == QPrintPreviewWidget::AllPagesView)
        allPagePreview();
    // Fitting changes the zoom factor, so the slider and its label have to be read back from the
    // preview afterwards.
    m_preview->fitInView();
    updatePreviewSliderValue();
    m_fitViewButton->setPreviewMode(1);
    m_fitWidthButton->setPreviewMode(0);
    updatePreview();
    const bool slides = m_slidePrint;
    m_pageNumberField->setVisible(!slides);
    m_previousButton->setVisible(!slides);
    m_nextButton->setVisible(!slides);
    m_centreBox->setEnabled(!slides);
    m_rangeButton->setEnabled(!slides);
    // Slide printing fixes the range: the button shows entry 1, the current page, whatever the
    // gallery has checked, and the page boxes, the range button and the page navigation are
    // switched off.
    if (slides) {
        m_fromBox->setEnabled(false);
        m_toBox->setEnabled(false);
        m_rangeButton->title = m_rangeTitles[1];
        m_rangeButton->subtitle = m_rangeDescriptions[1];
    } else {
        const int range = m_rangeGallery->checkedIndex();
        // The checked index is -1 when nothing is checked; the button then keeps its present text.
        if (range >= 0 && range < m_rangeTitles.size()) {
            m_rangeButton->title = m_rangeTitles[range];
            m_rangeButton->subtitle = m_rangeDescriptions[range];
        }
        // Only range 2, the custom one, lets the user type the From and To pages.
        if (range == 2) {
            m_fromBox->setEnabled(true);
            m_toBox->setEnabled(true);
        }
    }
    m_rangeButton->update();
}

void PrintPage::painterGalleryClicekd(RibbonGalleryItem* item)
{
    if (!m_preview || !item)
        return;
    m_printerGallery->setCheckedItem(item);
    if (m_printToFileButton)
        m_printToFileButton->setChecked(false);   // a printer chosen prints to it
    const int index = item->getIndex();
    // Choosing the printer already in use skips this block, so the number of copies and the paper
    // list stay as they are.
    if (index >= 0 && index < m_printerNames.size() && m_printerNames[index] != m_printer->printerName()) {
        const QString name = m_printerNames[index];
        setPrinterButton(name, tr("Ready"), true);
        if (JXConfig* cfg = JXDocument::s_config)
            cfg->printerName = name;
        m_printer->setPrinterName(name);
        m_copiesBox->setValue(1);
        fillPaperSizes();
        updatePreviewSliderValue();
    }
    // The new printer may not offer the paper in use under the same name. If it does, only the
    // gallery mark moves; otherwise the last entry named A4 is taken, or the first entry when
    // there is no A4.
    const QString paper = m_printer->pageLayout().pageSize().name();
    const int named = m_paperNames.indexOf(paper);
    if (named >= 0) {
        m_paperGallery->setCheckedIndex(named);
        return;
    }
    int a4 = m_paperNames.lastIndexOf(QStringLiteral("A4"));
    if (a4 < 0)
        a4 = 0;
    // This test also covers an empty paper list, where the fallback index 0 is already out of
    // range.
    if (a4 < m_paperNames.size()) {
        m_paperButton->title = m_paperNames[a4];
        m_paperButton->subtitle = m_paperSizeTexts[a4];
        m_paperButton->update();
        m_paperGallery->setCheckedIndex(a4);
        const QList<QPageSize> sizes = supportedSizes(m_printer);
        if (a4 < sizes.size())
            m_printer->setPageSize(sizes[a4]);
    }
    DataFormat::data_event2("File", "Print", "Printer Change");
}

void PrintPage::printPropertyDialog()
{
    if (!m_preview)
        return;
    if (!m_printer || m_printerNames.isEmpty()) {
        // Activating the page again starts a new printer search if none is running, so a printer
        // added meanwhile can turn up.
        activatePage();
        CustomMsgBox::showInformationButtons(m_owner, tr("Printer property"), tr("No printer available."), tr("OK"));
        return;
    }
    QPrintDialog dialog(m_printer, m_owner);
    dialog.setFont(JXVersion::menuFont());
    dialog.setModal(true);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    {
        // The dialog has already stored the count in the printer; with signals blocked the box
        // only shows it and does not report it as a new choice by the user.
        const QSignalBlocker block(m_copiesBox);
        m_copiesBox->setValue(m_printer->copyCount());
    }
    // The dialog lets the user switch printers, so the gallery mark, the remembered name and the
    // button are taken from the printer again.
    for (int i = 0; i < m_printerGroup->itemCount(); ++i)
        if (m_printerGroup->item(i)->caption() == m_printer->printerName())
            m_printerGallery->setCheckedIndex(i);
    if (JXConfig* cfg = JXDocument::s_config)
        cfg->printerName = m_printer->printerName();
    setPrinterButton(m_printer->printerName(), tr("Ready"), true);
    JXDocument* doc = activeDocument();
    if (doc && doc->pageCount() > 0) {
        const bool portrait = m_printer->orientation() == QPrinter::Portrait;
        for (int i = 0; i < doc->pageCount(); ++i)
            doc->pageByIndex(i)->printConfig.portrait = portrait;
        m_orientationButton->title = m_orientationNames[portrait ? 0 : 1];
        m_orientationButton->update();
        m_orientationGallery->setCheckedIndex(portrait ? 0 : 1);
        const int paper = m_paperNames.indexOf(m_printer->pageLayout().pageSize().name());
        if (paper >= 0) {
            m_paperGallery->setCheckedIndex(paper);
            m_paperButton->title = m_paperNames[paper];
            m_paperButton->subtitle = m_paperSizeTexts[paper];
            m_paperButton->update();
        }
        // From 0 to 0 is Qt's setting for "no page range", so a range entered in the dialog does
        // not stay on the printer.
        m_printer->setFromTo(0, 0);
        updatePreview();
        updatePreviewSliderValue();
        if (accepted)
            quickPrint();
    }
    DataFormat::data_event2("File", "Print", "Printer Properties");
}

void PrintPage::numberOfPrint(int n)
{
    if (!m_printer)
        return;
    // The support test decides the count that is stored: 3 copies on a printer that can make them
    // are stored as 3 and collated; otherwise a message appears and 1 is stored.
    if (m_printer->supportsMultipleCopies()) {
        m_printer->setCollateCopies(true);
    } else {
        CustomMsgBox::showInformation(m_owner, tr("Print"), tr("This printer does not support"));
        n = 1;
    }
    m_printer->setCopyCount(n);
    DataFormat::data_event2("File", "Print", "Copies");
}

void PrintPage::centerPrint(bool checked)
{
    if (!m_preview)
        return;
    // Centring is kept in the shared configuration, not in a page's set-up, so no document is
    // marked as modified.
    if (JXConfig* cfg = JXDocument::s_config)
        cfg->printCentre = checked;
    updatePreview();
    updatePreviewSliderValue();
    DataFormat::data_event2("File", "Print", "Center Print");
}

// Rebuilds the gallery together with m_paperNames and m_paperSizeTexts. The three run in parallel
// with supportedSizes(), and the other methods look sizes up by that common index, so call this
// after every change of printer and add to all of them in step.
void PrintPage::fillPaperSizes()
{
    if (!m_printer || !m_paperGroup)
        return;
    m_paperGroup->clear();
    m_paperNames.clear();
    m_paperSizeTexts.clear();
    const bool dark = Qtitan::OfficeStyle::s_isOffice2013Dark;
    const bool small = UnitUtil::isSmallImgReal();
    const double s = UnitUtil::dpiScale96();
    const QList<QPageSize> sizes = supportedSizes(m_printer);
    for (int i = 0; i < sizes.size(); ++i) {
        const QString name = sizes[i].name();
        const QString text = sizeText(sizes[i]);
        QPixmap picture;
        QString path;
        if (name == QLatin1String("A3") || name == QLatin1String("A4") || name == QLatin1String("A5")) {
            const QString folder = dark ? (small ? QStringLiteral("wimage32") : QStringLiteral("wimage"))
                                        : (small ? QStringLiteral("image32") : QStringLiteral("image"));
            picture = QPixmap(QStringLiteral(":/backstage/%1/backstage/2_%2.png").arg(folder, name));
            path = QStringLiteral(":/backstage/image32/backstage/2_%1.png").arg(name);
        }
        // Only A3, A4 and A5 have a picture. Other sizes, or a picture that fails to load, get an
        // empty 32 by 32 one, so every item is added with a valid pixmap.
        if (picture.isNull()) {
            picture = QPixmap(32, 32);
            picture.fill(Qt::transparent);
        }
        RibbonGalleryItem* item = m_paperGroup->addItemFromMap(name, i, picture, QSize(int(230 * s), int(32 * s)),
                                                              QColor(), 5, int(32 * s), text);
        if (item && !path.isEmpty())
            item->setImagePath(path);
        m_paperNames << name;
        m_paperSizeTexts << text;
    }
}

// Carries a paper choice to four places: the button, the configuration, the previewed page and the
// printer. The redraw comes last, when all of them agree.
void PrintPage::paperSizeGallery(RibbonGalleryItem* item)
{
    if (!m_owner || !m_preview || !item)
        return;
    m_paperGallery->setCheckedItem(item);
    m_paperButton->title = item->caption();
    m_paperButton->subtitle = item->assistText();
    m_paperButton->update();
    JXPage* page = previewPage();
    if (page && m_printer) {
        const QList<QPageSize> sizes = supportedSizes(m_printer);
        const int index = item->getIndex();
        // The item's index was given when the gallery was filled, while the list is read afresh
        // here, so it is checked before use.
        if (index < 0 || index >= sizes.size())
            return;
        const QPageSize& size = sizes[index];
        const QSizeF own = size.definitionSize();
        // The configuration keeps whole numbers in the size's own unit: A4 is stored as 210 x 297,
        // Letter (8.5 x 11 in) as 8 x 11. The unit itself is not stored here.
        if (JXConfig* cfg = JXDocument::s_config)
            cfg->printPaperSize = QSize(int(own.width()), int(own.height()));
        if (JXDocument* doc = page->document())
            doc->setModified(true);
        // The number passed to setPaper() goes with the unit of the size: 1 for millimetres, 5 for
        // inches, 10 for points. Size and number must be changed together.
        switch (size.definitionUnits()) {
        case QPageSize::Millimeter:
            PagePrint::setPaper(page, own, 1);
            break;
        case QPageSize::Inch:
            PagePrint::setPaper(page, own, 5);
            break;
        case QPageSize::Point:
            PagePrint::setPaper(page, own, 10);
            break;
        default:   // the unit stays; the size is kept in millimetres
            PagePrint::setPaper(page, size.size(QPageSize::Millimeter), 1);
            break;
        }
        m_printer->setPageSize(size);
        updatePreview();
        updatePreviewSliderValue();
    }
    DataFormat::data_event2("File", "Print", "Paper Change");
}

// The paper is taken from the configuration, not from the page passed in. It updates the paper
// button, the gallery and the printer but leaves the document alone.
void PrintPage::syncPaperSize(JXPage*)
{
    const QList<QPageSize> sizes = supportedSizes(m_printer);
    // An index found in one list is used in the other, so nothing is done when their lengths
    // differ or there are no sizes.
    if (sizes.size() != m_paperNames.size() || sizes.isEmpty())
        return;
    const QSize wanted = JXDocument::s_config ? JXDocument::s_config->printPaperSize : QSize(210, 297);
    int index = -1;
    for (int i = 0; i < sizes.size() && index < 0; ++i) {
        const QSizeF own = sizes[i].definitionSize();
        // Both sides are compared as plain numbers without regard to the unit, and the first match
        // wins. The tolerance of 2 absorbs the fraction lost when the size was stored: Letter's
        // width 8.5 against a stored 8 differs by 0.5.
        if (std::abs(own.width() - wanted.width()) < 2 && std::abs(own.height() - wanted.height()) < 2)
            index = i;
    }
    if (index < 0)
        index = std::max(0, m_paperNames.lastIndexOf(QStringLiteral("A4")));
    m_paperButton->title = m_paperNames[index];
    m_paperButton->subtitle = m_paperSizeTexts[index];
    m_paperButton->update();
    m_paperGallery->setCheckedIndex(index);
    // The printer is only written to when its paper has another name.
    if (m_printer->pageLayout().pageSize().name() != m_paperNames[index])
        m_printer->setPageSize(sizes[index]);
}

// Applies the orientation to every page of the active document, not just the previewed one, and
// then to the printer.
void PrintPage::orientationGalleryClicked(RibbonGalleryItem* item)
{
    if (!m_owner || !m_preview || !item)
        return;
    m_orientationGallery->setCheckedItem(item);
    // Index 0 is portrait and 1 is landscape; the bound keeps other values inside the two-entry
    // name list.
    const int index = qBound(0, item->getIndex(), 1);
    m_orientationButton->title = m_orientationNames[index];
    m_orientationButton->update();
    const bool portrait = index == 0;
    if (JXDocument* doc = activeDocument()) {
        for (int i = 0; i < doc->pageCount(); ++i) {
            JXPage* page = doc->pageByIndex(i);
            // Comparing first means that choosing the orientation already in use does not mark the
            // document as modified.
            if (page->printConfig.portrait != portrait) {
                page->printConfig.portrait = portrait;
                doc->setModified(true);
            }
        }
        const QPrinter::Orientation o = portrait ? QPrinter::Portrait : QPrinter::Landscape;
        if (m_printer->orientation() != o)
            m_printer->setOrientation(o);
    }
    updatePreview();
    updatePreviewSliderValue();
}

// The opposite direction to orientationGalleryClicked(): the page's own setting is shown on the
// button and passed to the printer, and no page is changed.
void PrintPage::syncOrientation(JXPage* page)
{
    const int index = page->printConfig.portrait ? 0 : 1;
    m_orientationButton->title = m_orientationNames[index];
    m_orientationButton->update();
    m_orientationGallery->setCheckedIndex(index);
    const QPrinter::Orientation o = index == 0 ? QPrinter::Portrait : QPrinter::Landscape;
    if (m_printer->orientation() != o)
        m_printer->setOrientation(o);
}

// The item's index is the range: 0 all pages, 1 the previewed page, 2 From and To as typed, 3 and
// 4 the selection. It becomes m_printMode, which other code reads through printMode().
void PrintPage::printRangeGalleryClicked(RibbonGalleryItem* item)
{
    JXDocument* doc = activeDocument();
    if (!m_owner || !m_preview || !m_view || !item || !doc || doc->pageCount() == 0)
        return;
    const int range = item->getIndex();
    // A selection range without a selection is refused before anything is stored, so m_printMode
    // and the range button keep the earlier choice.
    if ((range == 3 || range == 4) && !m_view->selection()) {
        CustomMsgBox::showInformation(m_owner, tr("Ramiflow"), tr("No content selected."));
        return;
    }
    // Pages are counted from 1 in the boxes and from 0 in the document: the page at index 4 gives
    // 5.
    const int n = doc->indexOf(previewPage()) + 1;
    m_rangeGallery->setCheckedItem(item);
    if (range >= 0 && range < m_rangeTitles.size()) {
        m_rangeButton->title = m_rangeTitles[range];
        m_rangeButton->subtitle = m_rangeDescriptions[range];
        m_rangeButton->update();
    }
    // The mode is stored before the redraw, so code that asks printMode() while drawing gets the
    // new range.
    m_printMode = range;
    updatePreview();
    switch (range) {
    case 0:
        m_fromBox->setValue(1);
        m_toBox->setValue(doc->pageCount());
        m_fromBox->setEnabled(false);
        m_toBox->setEnabled(false);
        break;
    case 1:
        m_fromBox->setValue(n);
        m_toBox->setValue(n);
        m_fromBox->setEnabled(false);
        m_toBox->setEnabled(false);
        break;
    case 2:
        // The numbers already in the boxes stay as a starting point for the user.
        m_fromBox->setEnabled(true);
        m_toBox->setEnabled(true);
        break;
    default:
        m_fromBox->setEnabled(false);
        m_toBox->setEnabled(false);
        break;
    }
}

void PrintPage::updatePageRange()
{
    JXDocument* doc = activeDocument();
    const int c = doc ? doc->pageCount() : 0;
    if (c == 0)
        return;
    // The limits come before the value, because a spin box cuts a value to its range: with a
    // maximum of 3 left from a shorter document, setting 8 would give 3.
    m_fromBox->setRange(1, c);
    m_toBox->setRange(1, c);
    m_toBox->setValue(c);
    // Shows the position counted from 1 and the total, such as "3/8" for the page at index 2 of
    // eight; toIndexPage() reads the part before the slash.
    m_pageNumberField->setText(QStringLiteral("%1/%2").arg(doc->indexOf(previewPage()) + 1).arg(c));
}

// The two boxes limit each other so that From cannot pass To. With 4 in From and 6 in To, From may
// go up to 6 and To down to 4.
void PrintPage::updatePrintFromRange()
{
    JXDocument* doc = activeDocument();
    if (!doc || doc->pageCount() == 0)
        return;
    m_fromBox->setMinimum(1);
    m_fromBox->setMaximum(m_toBox->text().toInt());
    m_toBox->setMinimum(m_fromBox->text().toInt());
}

// The counterpart for the To box, whose upper limit is the page count. In a document of 10 pages
// with 4 and 7 shown, To accepts 4 to 10 and From goes no higher than 7.
void PrintPage::updatePrintToRange()
{
    JXDocument* doc = activeDocument();
    if (!doc || doc->pageCount() == 0)
        return;
    m_toBox->setMinimum(m_fromBox->text().toInt());
    m_toBox->setMaximum(doc->pageCount());
    m_fromBox->setMaximum(m_toBox->text().toInt());
}

void PrintPage::previewSliderValueChanged(int value)
{
    // The slider works in percent and the preview in factors: 75 becomes 0.75, and 250 is held at
    // 200, a factor of 2.0.
    const int v = qBound(10, value, 200);
    m_zoomLabel->setText(QStringLiteral("%1%2").arg(v).arg(QLatin1Char('%')));
    m_preview->setZoomFactor(v * 0.01);
}

// Reads the zoom from the preview back into the slider and label; call it after anything that may
// change the zoom, such as fitting or a new view mode.
void PrintPage::updatePreviewSliderValue()
{
    if (!m_preview || !m_zoomSlider)
        return;
    const double factor = m_preview->zoomFactor();
    const double f = qBound(0.1, factor, 2.0);
    // A fitted zoom may lie outside the slider's span. A factor of 2.6 is set back to 2.0 and
    // shown as 200%; the tiny tolerance avoids setting a factor that is already in range.
    if (std::abs(f - factor) > 1e-12)
        m_preview->setZoomFactor(f);
    const int v = qRound(f * 100);
    {
        // Without the block, the slider would announce its rounded value as a new zoom: a factor
        // of 0.734 shows as 73 but should stay 0.734 in the preview.
        const QSignalBlocker block(m_zoomSlider);
        m_zoomSlider->setValue(v);
    }
    m_zoomLabel->setText(QStringLiteral("%1%2").arg(v).arg(QLatin1Char('%')));
}

// The two view buttons act as a pair, one set to 1 and the other to 0. The preview and both
// buttons must already exist, as nothing is tested here.
void PrintPage::singlePageView()
{
    m_preview->setViewMode(QPrintPreviewWidget::SinglePageView);
    updatePreviewSliderValue();
    m_singlePageButton->setPreviewMode(1);
    m_allPagesButton->setPreviewMode(0);
}

void PrintPage::allPagePreview()
{
    m_preview->setViewMode(QPrintPreviewWidget::AllPagesView);
    updatePreviewSliderValue();
    m_allPagesButton->setPreviewMode(1);
    m_singlePageButton->setPreviewMode(0);
}

// Fit to view and fit to width form a second pair of buttons, independent of the view mode.
void PrintPage::fitInView()
{
    m_preview->fitInView();
    updatePreviewSliderValue();
    m_fitViewButton->setPreviewMode(1);
    m_fitWidthButton->setPreviewMode(0);
}

void PrintPage::fitToWidth()
{
    m_preview->fitToWidth();
    updatePreviewSliderValue();
    m_fitWidthButton->setPreviewMode(1);
    m_fitViewButton->setPreviewMode(0);
}

// Only records which page to show; the caller redraws and updates the buttons. The document is
// recorded along with the index because the index has a meaning in that document alone.
void PrintPage::switchToPage(int index)
{
    JXDocument* doc = activeDocument();
    if (!doc || !doc->pageByIndex(index))
        return;
    m_previewDocument = doc;
    m_previewIndex = index;
}

void PrintPage::toLeftPage()
{
    JXDocument* doc = activeDocument();
    if (!m_preview || !doc || doc->pageCount() == 0)
        return;
    // On the first page the target is -1, and if the previewed page is not found it is -2; both
    // leave the preview as it is.
    const int target = doc->indexOf(previewPage()) - 1;
    if (target < 0 || target >= doc->pageCount())
        return;
    // The switch has to come before updateNavigationButtons(), which works out the position from
    // previewPage().
    switchToPage(target);
    m_pageNumberField->setText(QStringLiteral("%1/%2").arg(target + 1).arg(doc->pageCount()));
    updateNavigationButtons();
    updatePreview();
}

void PrintPage::toRightPage()
{
    JXDocument* doc = activeDocument();
    if (!m_preview || !doc || doc->pageCount() == 0)
        return;
    // On the last of eight pages the target is 8, equal to the page count, so nothing happens.
    const int target = doc->indexOf(previewPage()) + 1;
    if (target < 0 || target >= doc->pageCount())
        return;
    switchToPage(target);
    m_pageNumberField->setText(QStringLiteral("%1/%2").arg(target + 1).arg(doc->pageCount()));
    updateNavigationButtons();
    updatePreview();
}

void PrintPage::toIndexPage()
{
    m_pageNumberField->clearFocus();
    updateNavigationButtons();
    JXDocument* doc = activeDocument();
    // Accepts a bare number as well as the form the field shows: both "3" and "3/8" give "3".
    const QString text = m_pageNumberField->text().section(QLatin1Char('/'), 0, 0).trimmed();
    if (!doc || doc->pageCount() == 0 || text.isEmpty())
        return;
    // Out-of-range input goes to the nearest page: in a document of eight pages 12 becomes 8, and
    // text that is no number reads as 0 and becomes 1.
    const int n = qBound(1, text.toInt(), doc->pageCount());
    switchToPage(n - 1);
    updatePreview();
}

void PrintPage::updateNavigationButtons()
{
    JXDocument* doc = activeDocument();
    const int c = doc ? doc->pageCount() : 0;
    const int p = doc ? doc->indexOf(previewPage()) : -1;
    if (c == 0 || p < 0)
        return;
    // In a document of one page both conditions fail and both arrows are off.
    m_previousButton->setEnabled(p > 0);
    m_nextButton->setEnabled(p < c - 1);
}

void PrintPage::setupDialogIndexes(int& orientation, int& paper) const
{
    // Galleries with nothing checked report -1; the dialog then starts with the first orientation
    // and with A4, or with the first paper if no entry is named A4.
    orientation = std::max(0, m_orientationGallery->checkedIndex());
    paper = m_paperGallery->checkedIndex();
    if (paper < 0)
        paper = std::max(0, m_paperNames.indexOf(QStringLiteral("A4")));
}

void PrintPage::printSetupDialog()
{
    if (!m_owner || !m_preview)
        return;
    DataFormat::data_event2("Print", "SL068_Print_Settings");
    JXDocument* doc = activeDocument();
    // The set-up of the page the preview shows.
    JXPage* page = doc ? previewPage() : nullptr;
    if (!page || !m_printer)
        return;
    int orientation = 0, paper = 0;
    setupDialogIndexes(orientation, paper);
    PrintSetupDialog dialog(m_owner, page);
    dialog.updatePaperInfo(orientation, paper);
    // Cancelling leaves the page, the configuration and the printer untouched, as they are written
    // only below this point.
    if (dialog.exec() != QDialog::Accepted)
        return;
    // the setup is kept in the document: only a setup that differs is a change to save
    bool changed = page->printConfig != dialog.config() || doc->sameSetupForAllPages != dialog.isApplyToAllChecked();
    // The comparison for "changed" has to stand before this assignment, which makes the two
    // set-ups equal.
    page->printConfig = dialog.config();
    doc->sameSetupForAllPages = dialog.isApplyToAllChecked();
    if (doc->sameSetupForAllPages)
        for (int i = 0; i < doc->pageCount(); ++i)
            if (doc->pageByIndex(i) != page && doc->pageByIndex(i)->printConfig != page->printConfig) {
                // Pages that already have the same set-up are passed over, so they do not count as
                // a change to save.
                doc->pageByIndex(i)->printConfig = page->printConfig;
                changed = true;
            }
    const JXPrintConfig& c = dialog.config();
    // The configuration is updated even when the document did not change, since its values may
    // differ from the page's.
    if (JXConfig* cfg = JXDocument::s_config) {
        cfg->printBackground = c.background;
        cfg->printToggleIcons = c.toggleIcons;
        cfg->printFitMode = c.fitToSheets ? 1 : 0;
        cfg->printZoom = c.zoom;
        cfg->printMargins = QMargins(c.margins[0], c.margins[1], c.margins[2], c.margins[3]);
    }
    updatePreview();
    updatePreviewSliderValue();
    // After the preview, which draws through an engine of its own.
    m_printer->setPageMargins(QMarginsF(c.margins[0], c.margins[1], c.margins[2], c.margins[3]), QPageLayout::Millimeter);
    if (changed)
        doc->setModified(true);
}
