#pragma once
// The File menu's Print page: printer, copies, range, orientation and paper
// with a live preview; the printing run draws pages sheet by sheet.
#include <QAction>

#include "BasePage.h"
#include "JXDocument.h"
#include "JXPrintConfig.h"

#include <QList>
#include <QPageSize>
#include <QPointer>
#include <QStringList>
#include <functional>

class MdiView;
class JXPage;
class QPrinter;
class QPainter;
class QSlider;
class QLabel;
class QLineEdit;
class QToolButton;
class QCheckBox;
class QWidget;
class CustomSpinBox;
class CustomBtn;
class DropdownBtn;
class GalleryMenu;
class LinkLabel;
class FilletToolButton;
class PrintPreviewWidget;

namespace Qtitan {
class RibbonGallery;
class RibbonGalleryGroup;
class RibbonGalleryItem;
}

// Reads the installed printers' names off the GUI thread.
class PrinterPool : public QObject
{
    Q_OBJECT
public:
    // Where the names come from (QPrinterInfo by default).
    static std::function<QStringList()>& source();
    void collectPrinterNames();
signals:
    void hasPrinterNames(const QStringList& names);
};

// A child of the main window, kept by FileMenuCommands (printPage()).
class PrintPage : public BasePage
{
    Q_OBJECT
public:
    PrintPage(AppFrame* frame, MdiView* view, Qtitan::RibbonBackstageView* backstage, QObject* parent = nullptr);
    ~PrintPage() override;

    // The entry in the File menu; the page's contents and the printer come
    // with createContent(), when the page is first shown.
    void createEntry();
    void createContent();
    void activatePage();
    void resetPrintRange();
    void updateSkin() override;

    // Prints the canvas's active document into a PDF file; options.result tells
    // whether the file was written.
    void printToPdfFile(const QString& fileName, JXDocument::PdfOptions& options);
    void printDocument(QPrinter* printer, JXDocument* doc, JXDocument::PdfOptions& options);
    // One page; false when the user cancelled.
    bool printPageSheets(QPrinter* printer, QPainter* painter, JXPage* page, bool first, bool preview,
                         JXDocument::PdfOptions& options);
    bool printSlides(QPrinter* printer, QPainter* painter, JXPage* page, bool first, bool preview,
                     JXDocument::PdfOptions& options);

    QPrinter* printer();
    PrintPreviewWidget* preview();
    const QStringList& printerNames() const { return m_printerNames; }
    bool isSearching() const { return !m_printerSearch.isNull(); }
    int printMode() const { return m_printMode; }
    void setSlidePrint(bool on) { m_slidePrint = on; }
    bool isSlidePrint() const { return m_slidePrint; }
    // The page the preview shows: paging the preview leaves the document's
    // active page alone.
    JXPage* previewPage() const;
    // The print set-up the drawing uses for a page (the page's own, or the
    // export's one fitted sheet).
    static JXPrintConfig drawingConfig(const JXPage* page, const JXDocument::PdfOptions& options);
    // Paper sizes the printer offers; for output without a printer (PDF) the standard ones.
    static QList<QPageSize> paperSizes(const QPrinter* printer);
    // The record the page fills for printing and its preview.
    static JXDocument::PdfOptions printOptions();
    // The file "Print to File" writes for a typed name: ".pdf" added unless it ends in .pdf or .prn.
    static QString pdfFileName(const QString& typed);

private slots:
    void availablePrinterNames(const QStringList& names);
    void printPropertyDialog();
    void paperSizeGallery(Qtitan::RibbonGalleryItem* item);
    void painterGalleryClicekd(Qtitan::RibbonGalleryItem* item);
    void orientationGalleryClicked(Qtitan::RibbonGalleryItem* item);
    void printSetupDialog();
    void updatePreviewSliderValue();
    void centerPrint(bool checked);
    void printPreview(QPrinter* printer);
    void printRangeGalleryClicked(Qtitan::RibbonGalleryItem* item);
    void updatePrintFromRange();
    void updatePrintToRange();
    void quickPrint();
    void numberOfPrint(int n);
    void toIndexPage();
    void toLeftPage();
    void toRightPage();
    void previewSliderValueChanged(int value);
    void singlePageView();
    void allPagePreview();
    void fitInView();
    void fitToWidth();

private:
    JXDocument* activeDocument() const;
    JXPage* activePage() const;
    void ensurePrinter();
    void fillPaperSizes();
    void syncPaperSize(JXPage* page);
    void syncOrientation(JXPage* page);
    void applyPageSettings();
    void refreshAfterPrinterList();
    void updatePageRange();
    void updateNavigationButtons();
    void switchToPage(int index);
    void setupDialogIndexes(int& orientation, int& paper) const;
    void buildGalleries();
    QWidget* buildZoomBar();
    void buildLayout();
    void setPrinterButton(const QString& name, const QString& state, bool ready);
    // The printer field names the output: the printer, or the file choice; the
    // note under it says when there is no printer.
    void updatePrinterField();
    void updatePreview();
    int checkedRange() const;
    QMargins configMargins() const;

    MdiView* m_view = nullptr;
    QPrinter* m_printer = nullptr;
    QPointer<PrinterPool> m_printerSearch;
    QPointer<PrintPreviewWidget> m_preview;
    QWidget* m_leftColumn = nullptr;
    QLabel* m_title = nullptr;
    QToolButton* m_printButton = nullptr;
    QLabel* m_copiesLabel = nullptr;
    CustomSpinBox* m_copiesBox = nullptr;
    QCheckBox* m_centreBox = nullptr;
    QLabel* m_printerLabel = nullptr;
    QLabel* m_noPrinterNote = nullptr;      // shown under the printer field while no printer is found
    LinkLabel* m_propertiesLink = nullptr;
    DropdownBtn* m_printerButton = nullptr;
    Qtitan::RibbonGalleryGroup* m_printerGroup = nullptr;
    Qtitan::RibbonGallery* m_printerGallery = nullptr;
    GalleryMenu* m_printerMenu = nullptr;
    QLabel* m_settingsLabel = nullptr;
    LinkLabel* m_setupLink = nullptr;
    DropdownBtn* m_rangeButton = nullptr;
    QLabel* m_pagesLabel = nullptr;
    CustomSpinBox* m_fromBox = nullptr;
    QLabel* m_separator = nullptr;
    CustomSpinBox* m_toBox = nullptr;
    Qtitan::RibbonGalleryGroup* m_rangeGroup = nullptr;
    Qtitan::RibbonGallery* m_rangeGallery = nullptr;
    GalleryMenu* m_rangeMenu = nullptr;
    QLabel* m_layoutLabel = nullptr;
    DropdownBtn* m_orientationButton = nullptr;
    Qtitan::RibbonGalleryGroup* m_orientationGroup = nullptr;
    Qtitan::RibbonGallery* m_orientationGallery = nullptr;
    GalleryMenu* m_orientationMenu = nullptr;
    QLabel* m_sizeLabel = nullptr;
    DropdownBtn* m_paperButton = nullptr;
    Qtitan::RibbonGalleryGroup* m_paperGroup = nullptr;
    Qtitan::RibbonGallery* m_paperGallery = nullptr;
    GalleryMenu* m_paperMenu = nullptr;
    QStringList m_orientationNames;
    QStringList m_printerNames;
    QStringList m_paperNames;
    QStringList m_paperSizeTexts;
    QStringList m_rangeIcons;
    QStringList m_rangeTitles;
    QStringList m_rangeDescriptions;
    QSlider* m_zoomSlider = nullptr;
    CustomBtn* m_printToFileButton = nullptr;
    QWidget* m_zoomBar = nullptr;
    QLabel* m_zoomLabel = nullptr;
    FilletToolButton* m_singlePageButton = nullptr;
    FilletToolButton* m_allPagesButton = nullptr;
    FilletToolButton* m_fitViewButton = nullptr;
    FilletToolButton* m_fitWidthButton = nullptr;
    QToolButton* m_previousButton = nullptr;
    QToolButton* m_nextButton = nullptr;
    QLineEdit* m_pageNumberField = nullptr;
    int m_itemWidth = 230;
    int m_printMode = -1;
    int m_previewIndex = -1;                  // in m_previewDocument; -1 follows the active page
    const JXDocument* m_previewDocument = nullptr;   // compared only, never used
    bool m_slidePrint = false;
    QString m_printFolder;   // where Print to File last wrote; the Open and Save folder stays as it was
};
