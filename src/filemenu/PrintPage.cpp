// The Print page: building, layout and skin.
#include "PrintPage.h"

#include "CustomBtn.h"
#include "CustomSpinBox.h"
#include "DropdownBtn.h"
#include "FilletToolButton.h"
#include "GalleryMenu.h"
#include "JXConfig.h"
#include "JXVersion.h"
#include "LinkLabel.h"
#include "MdiView.h"
#include "OfficeStyle.h"
#include "PrintPreviewWidget.h"
#include "RibbonBackstageView.h"
#include "RibbonGallery.h"
#include "UnitUtil.h"
#include "style/StyleParams.h"
#include "style/ThemeStyle.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSlider>
#include <QThreadPool>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qtitan;

namespace {

int dv(int v)
{
    return UnitUtil::dpiValue(v);
}

// Takes the application's menu font and replaces just size and weight, so the family follows the
// menu font. The result of UnitUtil::fontSize() is applied as a pixel size. Weight is on Qt's 0 to
// 99 scale, where 50 is normal and 75 is bold.
QFont printMenuFont(double pt, int weight)
{
    QFont f = JXVersion::menuFont();
    f.setPixelSize(UnitUtil::fontSize(pt));
    f.setWeight(weight);
    return f;
}

QLabel* makeLabel(const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setFont(printMenuFont(9, 50));
    return l;
}

} // namespace

// Hands out a reference to a function-local static, so a caller can assign another function and
// collectPrinterNames() will use it from then on. The default asks QPrinterInfo. Nothing here
// locks the function object, so assign it before a collection starts on another thread.
std::function<QStringList()>& PrinterPool::source()
{
    static std::function<QStringList()> s = [] { return QPrinterInfo::availablePrinterNames(); };
    return s;
}

// Calls the source on the current thread and blocks until it returns, then passes the names on
// through the signal. A receiver living in another thread gets them queued in its own event loop
// under Qt's default connection type.
void PrinterPool::collectPrinterNames()
{
    emit hasPrinterNames(source()());
}

// Stores the view and builds nothing. createEntry() makes the backstage entry, createContent() the
// widgets, and ensurePrinter() the printer, each when first asked for.
PrintPage::PrintPage(AppFrame* frame, MdiView* view, RibbonBackstageView* backstage, QObject* parent)
    : BasePage(frame, backstage, parent)
    , m_view(view)
{
}

// Order matters: the preview was constructed with m_printer, so the printer has to outlive it. The
// preview's parent is m_owner; if that destroyed the widget earlier, m_preview is already null and
// its delete does nothing.
PrintPage::~PrintPage()
{
    delete m_preview;   // it draws on the printer
    delete m_printer;
}

// Asking for the preview builds the whole page on the first call, with its entry, printer and left
// column. Later calls return the existing widget.
PrintPreviewWidget* PrintPage::preview()
{
    createContent();
    return m_preview.data();
}

// Creates the printer if needed without building the page. The object stays owned by PrintPage, so
// callers must not delete it.
QPrinter* PrintPage::printer()
{
    ensurePrinter();
    return m_printer;
}

JXDocument* PrintPage::activeDocument() const
{
    return m_view ? m_view->document() : nullptr;
}

JXPage* PrintPage::activePage() const
{
    return m_view ? m_view->page() : nullptr;
}

// The remembered index counts only for the document it was stored with and while it is still in
// range; otherwise the view's active page is used. With index 4 in a five-page document that page
// is returned, but once a page is removed 4 < 4 fails and the active page takes over. The stored
// document pointer is compared here, not dereferenced.
JXPage* PrintPage::previewPage() const
{
    JXDocument* doc = activeDocument();
    if (doc && doc == m_previewDocument && m_previewIndex >= 0 && m_previewIndex < doc->pageCount())
        return doc->pageByIndex(m_previewIndex);
    return activePage();
}

// Works without a loaded configuration: 10 on each side is then used.
QMargins PrintPage::configMargins() const
{
    const JXConfig* cfg = JXDocument::s_config;
    return cfg ? cfg->printMargins : QMargins(10, 10, 10, 10);
}

// Does its work once. m_printer is assigned before fillPaperSizes() runs, so a nested call to
// ensurePrinter() returns at once instead of creating a second printer. With full-page mode off,
// the painter's origin is the corner of the printable area, not of the paper.
void PrintPage::ensurePrinter()
{
    if (m_printer)
        return;
    m_printer = new QPrinter(QPrinter::HighResolution);
    m_printer->setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    m_printer->setFullPage(false);
    fillPaperSizes();
}

// Creates the gallery groups and the texts that buildLayout() and updateSkin() read, so it has to
// run before both. The orientation and range rows themselves are added in updateSkin(), because
// they are refilled with every skin change.
void PrintPage::buildGalleries()
{
    const double s = UnitUtil::dpiScale96();
    m_orientationNames = QStringList{tr("Portrait Orientation"), tr("Landscape Orientation")};
    m_printerGroup = RibbonGalleryGroup::createGalleryGroup(m_owner);
    m_orientationGroup = RibbonGalleryGroup::createGalleryGroup(m_owner);
    m_paperGroup = RibbonGalleryGroup::createGalleryGroup(m_owner);
    // Row size is 230 by 45 at 96 dpi, scaled and cut to whole pixels: at a scale of 1.25 it
    // becomes 287 by 56.
    for (RibbonGalleryGroup* g : {m_printerGroup, m_orientationGroup, m_paperGroup})
        g->setSize(QSize(int(230 * s), int(45 * s)));
    // Titles, descriptions and icons are parallel lists: index i describes one range row and is
    // also the index given to the gallery. updateSkin() loops over the titles and indexes the
    // other two, so a new choice needs an entry at the same position in all three.
    m_rangeTitles = QStringList{QObject::tr("Print All Page"), QObject::tr("Print Current Page"),
                                QObject::tr("Print Custom Page Range"), tr("Print Selected Branches"),
                                tr("Print Selected Topics")};
    m_rangeDescriptions = QStringList{QObject::tr("Print the whole document"), QObject::tr("Print the previewed page only"),
                                      QObject::tr("Enter the specified page to be printed"),
                                      tr("Print Selected Topics and Branches"), tr("Print Selected Topics Only")};
    m_rangeIcons = QStringList{QStringLiteral("1_printAllPages.png"), QStringLiteral("1_printCurrentPage.png"),
                               QStringLiteral("1_printCustomRange.png"), QStringLiteral("5_printB.png"),
                               QStringLiteral("5_printT.png")};
    m_rangeGroup = RibbonGalleryGroup::createGalleryGroup(m_owner);
    // The range rows widen to fit the text of the custom range row: its title for Korean and
    // French, its description for other languages.
    const QString lang = JXVersion::langBrev();
    const QString measured = (lang == QLatin1String("ko") || lang == QLatin1String("fr")) ? m_rangeTitles[2]
                                                                                          : m_rangeDescriptions[2];
    // The text width is already in pixels, so only the extra for icon and padding is scaled. At
    // scale 1, a text of 200 gives 200 + 85 = 285, or 290 for Portuguese; a text of 120 gives 205
    // and the minimum of 230 wins.
    const int t = QFontMetrics(JXVersion::menuFont()).horizontalAdvance(measured);
    const int extra = lang == QLatin1String("pt") ? 90 : 85;
    m_rangeGroup->setSize(QSize(std::max(int(230 * s), int(t + extra * s)), int(45 * s)));
}

// Puts the page into the backstage without its content, which keeps the entry cheap until the page
// is opened. The check on m_page makes repeated calls harmless.
void PrintPage::createEntry()
{
    if (!m_page) {
        createPage(tr("Print"), QStringLiteral("PrintToMenu"));
        addToBackstage(8);
    }
}

// Builds the content once, with m_preview as the mark that it exists. The order is fixed by what
// later steps read: buildLayout() uses the printer's name, the range texts and group, the left
// column and the preview, and updateSkin() needs the finished widgets.
void PrintPage::createContent()
{
    createEntry();
    if (!m_printerGroup)
        buildGalleries();
    if (m_preview)
        return;
    ensurePrinter();

    // Override cursors form a stack, so this must be matched by the restore below. A return added
    // in between would leave the wait cursor on for the whole application.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    m_preview = new PrintPreviewWidget(m_printer, m_owner);
    m_preview->setObjectName(QStringLiteral("printPreview"));
    // The starting zoom is set before the signals are connected. updatePreviewSliderValue() is
    // therefore not triggered while the slider is still missing; buildZoomBar() reads the factor
    // itself later.
    m_preview->setZoomMode(QPrintPreviewWidget::CustomZoom);
    m_preview->setZoomFactor(0.7);
    connect(m_preview, &QPrintPreviewWidget::paintRequested, this, &PrintPage::printPreview);
    connect(m_preview, &PrintPreviewWidget::zoomFactorChanged, this, &PrintPage::updatePreviewSliderValue);
    QGuiApplication::restoreOverrideCursor();

    QWidget* host = static_cast<QWidget*>(m_page);
    m_leftColumn = new QWidget(host);
    m_leftColumn->setObjectName(QStringLiteral("printLeftColumn"));
    // Minimum and maximum share the width 240, which pins the column's width, while its height may
    // grow from 850 to 2550 before scaling.
    m_leftColumn->setMinimumSize(UnitUtil::dpiSize(240, 850));
    m_leftColumn->setMaximumSize(UnitUtil::dpiSize(240, 2550));
    buildLayout();
    // Has to come last: it goes through the galleries, buttons and zoom bar that buildLayout() has
    // just created, without null checks.
    updateSkin();
}

// Creates the left column's controls first and arranges them afterwards, then joins the column
// with the preview and zoom bar in the page's layout. Initial values are set before the matching
// connects, so building the page does not run the handlers for copies or page range.
void PrintPage::buildLayout()
{
    const double s = UnitUtil::dpiScale96();
    QWidget* left = m_leftColumn;
    m_title = new QLabel(tr("Print"), left);
    m_title->setFont(printMenuFont(13.5, 75));

    m_printButton = new QToolButton(left);
    m_printButton->setObjectName(QStringLiteral("printButton"));
    m_printButton->setFixedSize(UnitUtil::dpiSize(102, 64));
    m_printButton->setText(tr("Print"));
    m_printButton->setToolTip(tr("Print your document."));
    connect(m_printButton, &QToolButton::clicked, this, &PrintPage::quickPrint);

    m_copiesLabel = makeLabel(tr("Copies:"), left);
    m_copiesBox = new CustomSpinBox(left);
    m_copiesBox->setObjectName(QStringLiteral("copiesBox"));
    m_copiesBox->setFixedHeight(dv(24));
    m_copiesBox->setRange(1, 999);
    m_copiesBox->setValue(1);
    connect(m_copiesBox, qOverload<int>(&QSpinBox::valueChanged), this, &PrintPage::numberOfPrint);

    m_centreBox = new QCheckBox(tr("Center print"), left);
    m_centreBox->setFont(printMenuFont(9, 50));
    // Without a configuration the box starts checked. The handler is on clicked, which
    // setChecked() does not emit, so code can set the box without running centerPrint().
    m_centreBox->setChecked(JXDocument::s_config ? JXDocument::s_config->printCentre : true);
    connect(m_centreBox, &QCheckBox::clicked, this, &PrintPage::centerPrint);

    // Printer chooser.
    m_printerLabel = makeLabel(tr("Printer"), left);
    m_propertiesLink = new LinkLabel(tr("Printer Properties"), left);
    m_propertiesLink->setTextFormat(Qt::RichText);
    m_propertiesLink->setOpenExternalLinks(false);
    m_propertiesLink->setColors(QColor(QStringLiteral("#0075ff")), QColor(QStringLiteral("#308fff")));
    connect(m_propertiesLink, &LinkLabel::released, this, &PrintPage::printPropertyDialog);
    m_printerButton = new DropdownBtn(left);
    m_printerButton->setObjectName(QStringLiteral("printerButton"));
    m_printerButton->setFixedSize(UnitUtil::dpiSize(224, 45));
    m_printerButton->setTextKind(2);
    m_printerButton->subtitleColorKind = 1;
    m_printerButton->setToolTip(tr("Get your printer ready."));
    m_printerButton->title = m_printer->printerName();
    m_noPrinterNote = new QLabel(tr("Unable to read print device. Choose \"Print to File\" under the printer to "
                                    "print into a PDF file."),
                                 left);
    m_noPrinterNote->setObjectName(QStringLiteral("noPrinterNote"));
    m_noPrinterNote->setFont(printMenuFont(9, 50));
    m_noPrinterNote->setWordWrap(true);
    m_noPrinterNote->setStyleSheet(QStringLiteral("QLabel { color: rgb(214, 120, 0); }"));
    // A hidden widget takes no room in a box layout, so the note leaves no empty block under the
    // printer button until it is shown.
    m_noPrinterNote->hide();

    // Makes a menu holding one gallery and returns the gallery through the second argument. The
    // group must already exist, so buildGalleries() comes first. Clicks go two ways:
    // itemGalleryClick to the menu here, and itemClicked to the page's own slot, which the caller
    // connects. The caller also adds the layout with setMenuLayout().
    auto makeMenu = [this](RibbonGalleryGroup* group, RibbonGallery** gallery, Qt::ScrollBarPolicy policy) {
        auto* menu = new GalleryMenu(m_owner, 0);
        *gallery = new RibbonGallery;
        (*gallery)->setGalleryGroup(group);
        (*gallery)->setScrollBarPolicy(policy);
        menu->setGallery(*gallery);
        connect(*gallery, &RibbonGallery::itemGalleryClick, menu, &GalleryMenu::galleryClick);
        return menu;
    };
    m_printerMenu = makeMenu(m_printerGroup, &m_printerGallery, Qt::ScrollBarAlwaysOff);
    m_printerGallery->setObjectName(QStringLiteral("printerGallery"));
    m_printerGallery->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    // As wide as its rows; shown once there are printers to list.
    m_printerGallery->setFixedWidth(int(230 * UnitUtil::dpiScale96()));
    m_printerGallery->setVisible(!m_printerNames.isEmpty());
    m_printToFileButton = new CustomBtn(tr("Print to File"));
    m_printToFileButton->setObjectName(QStringLiteral("printToFile"));
    m_printToFileButton->setCheckable(true);
    m_printToFileButton->setCheckIconToggle(true);
    // The button sits inside the menu as an ordinary widget, so closing has to be wired by hand.
    // Its checked state is handled apart from that, through toggled.
    connect(m_printToFileButton, &CustomBtn::released, m_printerMenu, &QMenu::close);
    connect(m_printToFileButton, &CustomBtn::toggled, this, &PrintPage::updatePrinterField);
    {
        auto* l = new QVBoxLayout;
        l->setSpacing(dv(6));
        l->addStretch();
        l->addWidget(m_printerGallery);
        l->addWidget(m_printToFileButton);
        m_printerMenu->setMenuLayout(l, QSize(0, 0));
    }
    m_printerButton->setMenu(m_printerMenu);
    // With InstantPopup a press opens the menu directly, so the button needs no clicked handler;
    // the choice arrives from the gallery instead.
    m_printerButton->setPopupMode(QToolButton::InstantPopup);
    connect(m_printerGallery, &RibbonGallery::itemClicked, this, &PrintPage::painterGalleryClicekd);

    // Range chooser.
    m_settingsLabel = makeLabel(tr("Settings"), left);
    m_setupLink = new LinkLabel(tr("More Setup..."), left);
    m_setupLink->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_setupLink->setColors(QColor(QStringLiteral("#0075ff")), QColor(QStringLiteral("#308fff")));
    connect(m_setupLink, &LinkLabel::released, this, &PrintPage::printSetupDialog);
    m_rangeButton = new DropdownBtn(left);
    m_rangeButton->setObjectName(QStringLiteral("rangeButton"));
    m_rangeButton->setFixedSize(UnitUtil::dpiSize(224, 45));
    m_rangeButton->setTextKind(2);
    m_rangeButton->subtitleColorKind = 2;
    m_rangeButton->setToolTip(QObject::tr("Print Options"));
    // Row 0, Print All Page, is also the row updateSkin() checks when none is checked yet, so
    // button and gallery agree at the start. Change both together.
    m_rangeButton->title = m_rangeTitles[0];
    m_rangeButton->subtitle = m_rangeDescriptions[0];
    m_pagesLabel = makeLabel(tr("Pages"), left);
    m_pagesLabel->setAlignment(Qt::AlignCenter);
    // Both page boxes start at 1 and disabled, in keeping with the initial choice of printing all
    // pages. The value is set in here, ahead of the valueChanged connects below.
    auto makePageBox = [this, left](const char* name) {
        auto* b = new CustomSpinBox(left);
        b->setObjectName(QLatin1String(name));
        b->setFixedSize(UnitUtil::dpiSize(58, 24));
        b->setValue(1);
        b->setEnabled(false);
        return b;
    };
    m_fromBox = makePageBox("fromBox");
    m_separator = new QLabel(left);
    m_separator->setAlignment(Qt::AlignCenter);
    m_toBox = makePageBox("toBox");
    connect(m_fromBox, qOverload<int>(&QSpinBox::valueChanged), this, &PrintPage::updatePrintFromRange);
    connect(m_toBox, qOverload<int>(&QSpinBox::valueChanged), this, &PrintPage::updatePrintToRange);
    m_rangeMenu = makeMenu(m_rangeGroup, &m_rangeGallery, Qt::ScrollBarAlwaysOff);
    m_rangeGallery->setObjectName(QStringLiteral("rangeGallery"));
    m_rangeGallery->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Maximum);
    // Taken from the group rather than fixed at 230, because buildGalleries() may have widened the
    // rows for a long translation.
    const int rangeW = m_rangeGroup->getSize().width();
    m_rangeGallery->setMinimumSize(rangeW, int(235 * s));
    {
        auto* l = new QVBoxLayout;
        l->setSpacing(0);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(m_rangeGallery);
        // The menu layouts here are given unscaled sizes, so the pixel width is divided by the
        // scale again: 345 pixels at 1.5 goes back to 230.
        m_rangeMenu->setMenuLayout(l, QSize(int(rangeW / s), 235));
    }
    m_rangeButton->setMenu(m_rangeMenu);
    m_rangeButton->setPopupMode(QToolButton::InstantPopup);
    connect(m_rangeGallery, &RibbonGallery::itemClicked, this, &PrintPage::printRangeGalleryClicked);

    // Orientation and paper.
    m_layoutLabel = makeLabel(tr("Layout"), left);
    m_orientationButton = new DropdownBtn(left);
    m_orientationButton->setObjectName(QStringLiteral("orientationButton"));
    m_orientationButton->setFixedSize(UnitUtil::dpiSize(176, 28));
    m_orientationButton->setTextKind(0);
    // Index 1 is landscape, the same row updateSkin() falls back to when the gallery reports no
    // checked row.
    m_orientationButton->title = m_orientationNames[1];
    m_orientationButton->setToolTip(tr("Orientation"));
    m_orientationMenu = makeMenu(m_orientationGroup, &m_orientationGallery, Qt::ScrollBarAlwaysOff);
    m_orientationGallery->setObjectName(QStringLiteral("orientationGallery"));
    // A height of 90 holds exactly the two rows of 45, so the scroll bar can stay off.
    m_orientationGallery->setMinimumSize(int(230 * s), int(90 * s));
    {
        auto* l = new QVBoxLayout;
        l->setSpacing(0);
        l->addStretch();
        l->addWidget(m_orientationGallery);
        m_orientationMenu->setMenuLayout(l, QSize(230, 90));
    }
    m_orientationButton->setMenu(m_orientationMenu);
    m_orientationButton->setPopupMode(QToolButton::InstantPopup);
    connect(m_orientationGallery, &RibbonGallery::itemClicked, this, &PrintPage::orientationGalleryClicked);

    m_sizeLabel = makeLabel(tr("Size"), left);
    m_paperButton = new DropdownBtn(left);
    m_paperButton->setObjectName(QStringLiteral("paperButton"));
    m_paperButton->setFixedSize(UnitUtil::dpiSize(176, 45));
    m_paperButton->setTextKind(1);
    m_paperButton->title = tr("Paper");
    m_paperButton->subtitle = QStringLiteral("8.5 in x 11 in ");
    m_paperButton->setToolTip(tr("Printing paper size."));
    // The scroll bar stays on here, unlike in the other menus: a height of 400 holds fewer than
    // nine rows of 45.
    m_paperMenu = makeMenu(m_paperGroup, &m_paperGallery, Qt::ScrollBarAlwaysOn);
    m_paperGallery->setObjectName(QStringLiteral("m_paperSizePopupGallery"));
    m_paperGallery->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Maximum);
    m_paperGallery->setMinimumSize(int(230 * s), int(400 * s));
    {
        auto* l = new QVBoxLayout;
        l->setSpacing(0);
        l->addStretch();
        l->addWidget(m_paperGallery);
        m_paperMenu->setMenuLayout(l, QSize(230, 400));
    }
    m_paperButton->setMenu(m_paperMenu);
    m_paperButton->setPopupMode(QToolButton::InstantPopup);
    connect(m_paperGallery, &RibbonGallery::itemClicked, this, &PrintPage::paperSizeGallery);

    // Left column.
    auto* col = new QVBoxLayout(left);
    col->setContentsMargins(dv(8), dv(8), dv(8), dv(8));
    col->setSpacing(dv(6));
    auto* titleLine = new QHBoxLayout;
    titleLine->setContentsMargins(dv(8), 0, 0, 0);
    titleLine->addWidget(m_title);
    titleLine->addStretch();
    col->addLayout(titleLine);
    col->addSpacing(dv(4));
    auto* printLine = new QHBoxLayout;
    printLine->addWidget(m_printButton);
    printLine->addSpacing(dv(16));
    auto* copiesColumn = new QVBoxLayout;
    copiesColumn->setSpacing(dv(22));
    auto* copiesLine = new QHBoxLayout;
    copiesLine->setSpacing(dv(8));
    copiesLine->addWidget(m_copiesLabel);
    copiesLine->addWidget(m_copiesBox);
    copiesColumn->addLayout(copiesLine);
    copiesColumn->addWidget(m_centreBox);
    printLine->addLayout(copiesColumn);
    col->addLayout(printLine);
    col->addSpacing(dv(30));
    auto* printerLine = new QHBoxLayout;
    printerLine->addWidget(m_printerLabel);
    printerLine->addStretch();
    printerLine->addWidget(m_propertiesLink);
    col->addLayout(printerLine);
    col->addWidget(m_printerButton);
    col->addWidget(m_noPrinterNote);
    col->addSpacing(dv(30));
    auto* settingsLine = new QHBoxLayout;
    settingsLine->addWidget(m_settingsLabel);
    settingsLine->addStretch();
    settingsLine->addWidget(m_setupLink);
    col->addLayout(settingsLine);
    col->addWidget(m_rangeButton);
    col->addSpacing(dv(4));
    // Labels go in column 0 and controls in column 1. Rows 1 and 3 hold spacer widgets across both
    // columns, so a row added between the existing ones means renumbering those after it.
    auto* grid = new QGridLayout;
    grid->setAlignment(Qt::AlignRight);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(dv(4));
    auto* pagesLine = new QHBoxLayout;
    pagesLine->setSpacing(dv(8));
    pagesLine->addWidget(m_fromBox);
    pagesLine->addWidget(m_separator);
    pagesLine->addWidget(m_toBox);
    pagesLine->addStretch();
    grid->addWidget(m_pagesLabel, 0, 0);
    grid->addLayout(pagesLine, 0, 1);
    auto spacer = [left]() {
        auto* w = new QWidget(left);
        w->setFixedHeight(10);
        return w;
    };
    grid->addWidget(spacer(), 1, 0, 1, 2);
    grid->addWidget(m_layoutLabel, 2, 0);
    grid->addWidget(m_orientationButton, 2, 1);
    grid->addWidget(spacer(), 3, 0, 1, 2);
    grid->addWidget(m_sizeLabel, 4, 0);
    grid->addWidget(m_paperButton, 4, 1);
    col->addLayout(grid);
    // Takes up the spare height, so the controls stay together at the top when the column is
    // taller than they need.
    col->addStretch();

    // Right side and page.
    auto* right = new QVBoxLayout;
    right->setContentsMargins(10, 40, 0, 24);
    right->setSpacing(10);
    right->addWidget(m_preview);
    auto* barLine = new QHBoxLayout;
    barLine->setContentsMargins(105, 0, 104, 0);
    // buildZoomBar() reads the zoom factor from m_preview and sets its view mode, so it can be
    // called only once the preview exists.
    barLine->addWidget(buildZoomBar());
    right->addLayout(barLine);
    QWidget* host = static_cast<QWidget*>(m_page);
    auto* pageLayout = new QHBoxLayout(host);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    pageLayout->setSpacing(0);
    // The column's width is pinned, so extra window width goes to the preview side.
    pageLayout->addWidget(m_leftColumn);
    pageLayout->addLayout(right);
}

// Builds the bar and returns it for the caller to place. It also has effects outside the bar: it
// switches the preview to its all-pages view and sets the font of m_owner.
QWidget* PrintPage::buildZoomBar()
{
    QWidget* host = static_cast<QWidget*>(m_page);
    m_zoomBar = new QWidget(host);
    m_zoomBar->setMinimumWidth(240);
    m_zoomBar->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_zoomBar->setAttribute(Qt::WA_StyledBackground);
    auto* bar = new QHBoxLayout(m_zoomBar);
    bar->setContentsMargins(dv(24), dv(14), dv(11), dv(14));
    bar->setSpacing(dv(2));
    // Two of these buttons sit side by side as a pair. leftRounded chooses which two corners get
    // the radius of 4, so that the outer edges are round and the inner ones square.
    auto viewButton = [this](const char* name, const QString& tip, bool leftRounded) {
        auto* b = new FilletToolButton(m_zoomBar);
        b->setObjectName(QLatin1String(name));
        b->setFixedSize(UnitUtil::dpiSize(24, 24));
        b->setAutoRaise(true);
        b->setCheckable(true);
        if (leftRounded)
            b->setRadii(4, 4, 0, 0);
        else
            b->setRadii(0, 0, 4, 4);
        b->setToolTip(tip);
        return b;
    };
    m_singlePageButton = viewButton("singlePage", tr("Single page fits to view."), true);
    m_allPagesButton = viewButton("allPages", tr("Mutiple pages fits to view."), false);
    m_fitViewButton = viewButton("fitView", tr("Page fits to view."), true);
    m_fitWidthButton = viewButton("fitWidth", tr("Page fit to view width."), false);
    // Button groups are exclusive by default, so one button stays checked in each pair, and the
    // two pairs do not affect each other. They are children of the bar and go away with it.
    auto* modes = new QButtonGroup(m_zoomBar);
    modes->addButton(m_singlePageButton);
    modes->addButton(m_allPagesButton);
    auto* fits = new QButtonGroup(m_zoomBar);
    fits->addButton(m_fitViewButton);
    fits->addButton(m_fitWidthButton);
    connect(m_singlePageButton, &QToolButton::clicked, this, &PrintPage::singlePageView);
    connect(m_allPagesButton, &QToolButton::clicked, this, &PrintPage::allPagePreview);
    connect(m_fitViewButton, &QToolButton::clicked, this, &PrintPage::fitInView);
    connect(m_fitWidthButton, &QToolButton::clicked, this, &PrintPage::fitToWidth);

    auto navButton = [this](const char* name) {
        auto* b = new QToolButton(m_zoomBar);
        b->setObjectName(QLatin1String(name));
        // Paging with the arrows leaves the keyboard focus where it was.
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoRaise(true);
        b->setFixedSize(UnitUtil::dpiSize(24, 24));
        return b;
    };
    m_previousButton = navButton("previousPage");
    m_nextButton = navButton("nextPage");
    connect(m_previousButton, &QToolButton::clicked, this, &PrintPage::toLeftPage);
    connect(m_nextButton, &QToolButton::clicked, this, &PrintPage::toRightPage);
    m_pageNumberField = new QLineEdit(m_zoomBar);
    m_pageNumberField->setObjectName(QStringLiteral("pageNumber"));
    m_pageNumberField->setFixedSize(UnitUtil::dpiSize(48, 24));
    m_pageNumberField->setAlignment(Qt::AlignCenter);
    m_pageNumberField->setReadOnly(true);

    m_zoomSlider = new QSlider(Qt::Horizontal, m_zoomBar);
    m_zoomSlider->setObjectName(QStringLiteral("zoomSlider"));
    m_zoomSlider->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_zoomSlider->setMinimumWidth(dv(200));
    // The slider works in percent and the preview in factors, so 0.7 becomes 70. Rounding matters,
    // since 0.57 * 100 is slightly below 57 in floating point and would be cut to 56. The value is
    // set before the connect, which keeps it from being sent back to the preview.
    m_zoomSlider->setRange(10, 200);
    m_zoomSlider->setPageStep(10);
    m_zoomSlider->setValue(qRound(m_preview->zoomFactor() * 100));
    connect(m_zoomSlider, &QSlider::valueChanged, this, &PrintPage::previewSliderValueChanged);
    m_zoomLabel = new QLabel(m_zoomBar);
    m_zoomLabel->setObjectName(QStringLiteral("zoomLabel"));
    // A minimum width with right alignment keeps the slider from shifting as the text changes
    // between two and three digits.
    m_zoomLabel->setMinimumWidth(int(38 * UnitUtil::dpiScale96()));
    m_zoomLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_zoomLabel->setText(QStringLiteral("%1%2").arg(qRound(m_preview->zoomFactor() * 100)).arg(QLatin1Char('%')));

    bar->addWidget(m_singlePageButton);
    bar->addWidget(m_allPagesButton);
    bar->addSpacing(22);
    bar->addWidget(m_fitViewButton);
    bar->addWidget(m_fitWidthButton);
    bar->addStretch();
    auto* nav = new QHBoxLayout;
    nav->setSpacing(16);
    nav->addWidget(m_previousButton);
    nav->addWidget(m_pageNumberField);
    nav->addWidget(m_nextButton);
    bar->addLayout(nav);
    bar->addStretch();
    bar->addWidget(m_zoomSlider);
    bar->addWidget(m_zoomLabel);

    // Set directly because checking the button in code does not emit clicked, so allPagePreview()
    // does not run. The checked button and the view mode have to be kept in step here.
    m_preview->setViewMode(QPrintPreviewWidget::AllPagesView);
    m_allPagesButton->setChecked(true);
    m_allPagesButton->setPreviewMode(1);
    m_fitViewButton->setChecked(true);
    m_fitViewButton->setPreviewMode(1);
    // A widget's font passes down to children that have not set their own. Labels given
    // printMenuFont() keep their size and weight.
    m_owner->setFont(JXVersion::menuFont());
    return m_zoomBar;
}

// Applies the current theme and can be called again at any time; before createContent() has made
// the preview it does nothing. Rows and icons are rebuilt rather than recoloured, since their
// images depend on the theme.
void PrintPage::updateSkin()
{
    if (!m_preview)
        return;
    const bool dark = Qtitan::OfficeStyle::s_isOffice2013Dark;
    const double s = UnitUtil::dpiScale96();

    m_orientationGroup->clear();
    // Orientation rows have no picture, so they get an invisible one. The fill is needed because a
    // new QPixmap starts with undefined content.
    QPixmap thin(2, 32);
    thin.fill(Qt::transparent);
    for (int i = 0; i < 2; ++i)
        m_orientationGroup->addItemFromMap(m_orientationNames[i], i, thin, QSize(int(250 * s), int(40 * s)), QColor(),
                                           3, int(32 * s), QString());
    const int orientation = m_orientationGallery->checkedIndex();
    m_orientationGallery->setCheckedIndex(orientation < 0 ? 1 : orientation);

    // Read before the group is emptied and put back after the refill, so a skin change keeps the
    // user's choice. A negative index means that no row is checked, and row 0 is then used.
    const int range = m_rangeGallery->checkedIndex();
    m_rangeGroup->clear();
    for (int i = 0; i < m_rangeTitles.size(); ++i)
        m_rangeGroup->addItemFromMap(m_rangeTitles[i], i, QPixmap(themeImagePath(2, m_rangeIcons[i])),
                                     QSize(int(250 * s), int(40 * s)), QColor(), 5, int(32 * s), m_rangeDescriptions[i]);
    m_rangeGallery->setCheckedIndex(range < 0 ? 0 : range);

    // The type selector reaches the graphics view inside the preview widget, and
    // qproperty-backgroundBrush sets its Qt property, which paints the area around the pages.
    m_preview->setStyleSheet(
        (dark ? QStringLiteral("QGraphicsView{qproperty-backgroundBrush:#1e1e20; border:0px;}")
              : QStringLiteral("QGraphicsView{qproperty-backgroundBrush:#efeff7; border:0px;}"))
        + scrollBarStyleSheet(ScrollBarStyleParams(18)) + scrollBarStyleSheet(ScrollBarStyleParams(19)));

    StyleSheetParams print(8, 14);
    print.borderWidth = 1;
    print.borderRadius = 6;
    print.backgroundColor = dark ? QStringLiteral("rgb(18, 54, 43)") : QStringLiteral("rgba(0, 182, 127, 0.15)");
    print.textColor = QStringLiteral("#00b67f");
    print.borderColor = dark ? QStringLiteral("rgb(16, 67, 51)") : QStringLiteral("rgba(0, 182, 127, 0.3)");
    print.hoverBackgroundColor = QStringLiteral("rgb(0, 182, 127)");
    print.hoverTextColor = QStringLiteral("rgb(255, 255, 255)");
    m_printButton->setStyleSheet(themeStyleSheet(print));
    m_centreBox->setStyleSheet(radioCheckStyleSheet(CheckStyleParams(21)));

    m_separator->setPixmap(themePixmap(1, QStringLiteral("1_horizontalBar.png")));
    m_printerButton->setIconPixmap(themePixmap(2, QStringLiteral("2_print.png")));
    m_rangeButton->setIconPixmap(themePixmap(1, QStringLiteral("1_printSetting.png")));

    StyleSheetParams field(3, 12);
    field.borderWidth = 1;
    field.borderRadius = 4;
    field.textColor = dark ? QStringLiteral("#ffffff") : QStringLiteral("#000000");
    field.backgroundColor = dark ? QStringLiteral("rgba(255, 255, 255, 0.1)") : QStringLiteral("rgba(0, 0, 0, 0.08)");
    // The border has the colour of the fill until the pointer is over the field. Its width is
    // there from the start, so hovering changes the colour without moving the text.
    field.borderColor = field.backgroundColor;
    field.hoverBorderColor = dark ? QStringLiteral("rgba(255, 255, 255, 0.12)") : QStringLiteral("rgba(0, 0, 0, 0.1)");
    m_pageNumberField->setStyleSheet(themeStyleSheet(field));

    const QColor normal = dark ? QColor(45, 45, 46) : QColor(236, 236, 237);
    const QColor active = dark ? QColor(19, 46, 39) : QColor(221, 243, 238);
    const QSize icon = UnitUtil::dpiSize(16, 16);
    // One name stem yields both pictures of a button: 2_fitview becomes 2_fitview.png for the
    // normal state and 2_fitview_checked.png for the checked one. Both files must exist for a new
    // entry.
    const struct { FilletToolButton* button; const char* name; } views[] = {
        {m_singlePageButton, "2_singlepage"}, {m_allPagesButton, "2_allpage"},
        {m_fitViewButton, "2_fitview"}, {m_fitWidthButton, "2_fitwidth"}};
    for (const auto& v : views) {
        v.button->setColors(normal, active);
        v.button->setPixmaps(themeImagePath(2, QLatin1String(v.name) + QStringLiteral(".png")),
                             themeImagePathLight(2, QLatin1String(v.name) + QStringLiteral("_checked.png")), icon);
    }
    // Images are fitted into the icon size unless isSmallImg() is set; with the aspect ratio kept,
    // 32 by 20 in a box of 16 becomes 16 by 10. Null images are skipped because scaling one makes
    // Qt print a warning. The Active picture appears on hover, which Qt's common style does for
    // auto-raised tool buttons, as navButton sets them up.
    auto navIcon = [icon](const QString& normalName, const QString& hoverName) {
        QPixmap n(themeImagePath(2, normalName)), h(themeImagePathLight(2, hoverName));
        if (!UnitUtil::isSmallImg()) {
            if (!n.isNull())
                n = n.scaled(icon, Qt::KeepAspectRatio, Qt::SmoothTransformation);
            if (!h.isNull())
                h = h.scaled(icon, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        }
        QIcon i;
        i.addPixmap(n, QIcon::Normal);
        i.addPixmap(h, QIcon::Active);
        return i;
    };
    // Despite its name, 2_forward.png is the picture for the previous-page button.
    m_previousButton->setIcon(navIcon(QStringLiteral("2_forward.png"), QStringLiteral("2_forward_hover.png")));
    m_nextButton->setIcon(navIcon(QStringLiteral("2_next.png"), QStringLiteral("2_next_hover.png")));

    StyleSheetParams bar(0);
    bar.backgroundColor = dark ? QStringLiteral("rgb(52, 52, 54)") : QStringLiteral("rgb(252, 252, 253)");
    bar.borderRadius = int(6 * UnitUtil::dpiScale());
    m_zoomBar->setStyleSheet(themeStyleSheet(bar));
    StyleSheetParams column(0);
    column.backgroundColor = themeColorByRole(2);
    column.borderWidth = 0;
    column.borderRadius = 0;
    // Makes the style sheet's background get painted on this plain container; buildZoomBar() sets
    // the same attribute for the zoom bar.
    m_leftColumn->setAttribute(Qt::WA_StyledBackground);
    m_leftColumn->setStyleSheet(themeStyleSheet(column));
    m_zoomSlider->setStyleSheet(sliderStyleSheet(SliderStyleParams(24)));
    // The same number as in createEntry()'s addToBackstage() call; keep the two equal.
    updateIcon(8);
}
