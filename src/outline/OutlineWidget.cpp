/*
 * Builds the outline view that covers the main window and keeps its toolbar, web page and status
 * bar in step with the active document. Toolbar commands either run a script in the page or call
 * the frame's command objects and then tell the page to refresh; the page answers through signals
 * that set the button states, the counts and the zoom. Zoom changes are routed through the slider,
 * whose handler updates the page, the text and the spin box. showOutline and changeMapMode are a
 * pair: the first takes over quick access actions and focus, the second gives them back.
 */
#include "OutlineWidget.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QResizeEvent>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QWidgetAction>
#include <cmath>
#include <functional>

#include "CefOutlineView.h"
#include "CommentWidget.h"
#include "CustomRClickMenu.h"
#include "DataFormat.h"
#include "GalleryMenu.h"
#include "JXConfig.h"
#include "JXDocument.h"
#include "JXFilePathManager.h"
#include "JXLayoutMindmap.h"
#include "JXMultiSel.h"
#include "JXPage.h"
#include "JXText.h"
#include "JXVersion.h"
#include "Line.h"
#include "AppFrame.h"
#include "CommentWidget.h"
#include "MdiOutline.h"
#include "MdiView.h"
#include "OfficeStyle.h"
#include "OutlineToolBtn.h"
#include "PageWidgetBar.h"
#include "RibbonStatusBar.h"
#include "SensitiveData.h"
#include "SoftStartLabel.h"
#include "StyleButton.h"
#include "TipWidget.h"
#include "UnitUtil.h"
#include "TopicCommands.h"
#include "MarkCommands.h"
#include "WindowTheme.h"
#include "QuickAccessForOutline.h"
#include "SkinIcon.h"

using Qtitan::OfficeStyle;

namespace {

// Converts a design size to device pixels and drops the fraction: at a scale of 1.25, scaled(5) is
// 6.25 and gives 6.
int scaled(double v)
{
    return int(v * UnitUtil::dpiScale());
}

// The local outline page below the program folder, else below the program's
// web data folder, else below the installation's shared data folder.
QString localOutlinePage(const QString& address)
{
    const QString here = QCoreApplication::applicationDirPath();
    // The program folder path carries no trailing slash, so the relative part must start with one
    // for the joins below to form a path.
    const QString relative = address.startsWith(QLatin1Char('/')) ? address : QLatin1Char('/') + address;
    const QString beside = here + relative;
    for (const QString& page : {beside, QDir::cleanPath(JXFilePathManager::dataFolder(QStringLiteral("web")) + relative),
                                QDir::cleanPath(here + QStringLiteral("/../share/ramiflow/web") + relative)})
        if (QFileInfo::exists(page))
            return page;
    // With no candidate on disk the path beside the program is returned all the same, so the
    // caller gets a non-empty path that may not exist.
    return beside;
}

} // namespace

// Sets up in a fixed order: the page address first, because createLayout builds the view from it,
// then the widgets, and the signals last, because connectSignals needs the buttons and the view to
// exist.
OutlineWidget::OutlineWidget(QWidget* mainWindow)
    : QWidget(mainWindow), m_mainWindow(mainWindow), m_frame(mainWindow ? AppFrame::of(mainWindow) : nullptr)
{
    // Without a window or a frame nothing is built, and the child pointers keep their null
    // defaults.
    if (!mainWindow || !m_frame)
        return;
    OfficeStyle::s_isOutlineMode = true;
    config().outlineUsed = true;
    m_pageUrl = SensitiveData::s_outLinerUrl;
    // An address naming the bundled page is replaced by a file URL to the local copy; any other
    // address is used as it stands.
    if (m_pageUrl.contains(QLatin1String("outline/index.html")))
        m_pageUrl = QUrl::fromLocalFile(localOutlinePage(m_pageUrl)).toString();
    createLayout();
    // A plain QWidget subclass does not paint a style sheet background by itself; without this
    // attribute the colours set in showOutline would not appear.
    setAttribute(Qt::WA_StyledBackground);
    connectSignals();
    setFocusPolicy(Qt::StrongFocus);
    // Kept only for the comparison in eventFilter and not dereferenced there. The filter is what
    // makes the outline follow the window's size.
    m_watchedWindow = mainWindow;
    mainWindow->installEventFilter(this);
}

// m_frame is a raw pointer that nothing clears, whereas the QPointer to the window turns null when
// the window is destroyed. The window therefore serves as the test for both.
AppFrame* OutlineWidget::frame() const
{
    return m_mainWindow ? m_frame : nullptr;
}

// Falls back to 8 when there is no frame or no theme object; showOutline has a background for that
// code, so the outline still gets a defined look.
int OutlineWidget::themeCode() const
{
    WindowTheme* theme = frame() ? frame()->get<WindowTheme>() : nullptr;
    return theme ? theme->currentTheme() : 8;
}

// The theme is handed over as a callback, so the button can ask for the current code later instead
// of keeping the one from its creation. The button is made a direct child of this widget, which
// button() relies on.
OutlineToolBtn* OutlineWidget::makeButton(const char* caption, const QString& icon, const char* tip, bool enabled)
{
    auto* b = new OutlineToolBtn(tr(caption), this, [this] { return themeCode(); });
    // Records the icon path with the button; button() finds the button again by comparing this
    // path.
    SkinIcon::set(b, icon);
    b->setIcon(QIcon(icon));
    b->setToolTip(tr(tip));
    b->setEnabled(enabled);
    return b;
}

// Creates children before the code that uses them: the export button before its menu, the outline
// view before the status bar, since createStatusBar ends by applying a zoom to the view.
void OutlineWidget::createLayout()
{
    const QString icons = QStringLiteral(":/home/image32/home/");
    // Buttons that act on a topic start disabled. setFunctionButtonValue and setTabValue enable
    // them once the view reports a selection; the mode, find and export buttons need none.
    m_mindMapButton = makeButton("MindMap", icons + "2_out_ramiFlow.png", "Switch to mindmap mode.", true);
    m_indentButton = makeButton("Increase Indent", icons + "2_out_retract.png",
                                "Increase the indent level of the selected topic.", false);
    m_outdentButton = makeButton("Decrease Indent", icons + "2_out_cancelRetract.png",
                                 "Decrease the indent level of the selected topic.", false);
    m_pictureButton = makeButton("Graphics", icons + "2_out_pic.png", "Insert a picture to the selected topic.", false);
    m_markButton = makeButton("Mark", icons + "2_out_mark.png", "Insert a mark to the selected topic.", false);
    m_noteButton = makeButton("Note", icons + "2_out_annotation.png", "Insert a note to the selected topic.", false);
    m_hyperlinkButton = makeButton("Hyperlink", icons + "2_out_link.png", "Insert an hyperlink to the selected topic.",
                                   false);
    m_attachmentButton = makeButton("Attachment", icons + "2_out_attachment.png",
                                    "Insert an attachment to the selected topic.", false);
    m_commentButton = makeButton("Comment", icons + "2_out_commit.png", "Insert a comment to the selected topic.", false);
    m_tagButton = makeButton("Tag", icons + "2_out_label.png", "Insert tag to the selected topic.", false);
    m_findReplaceButton = makeButton("Find & Replace", icons + "2_out_findReplace.png",
                                     "Find and replace the text in the document.", true);
    m_exportButton = makeButton("Export", icons + "2_out_insert.png",
                                "Export the outline to PDF, image, Word and other formats.", true);
    m_outlinerButton = makeButton("Outliner", icons + "2_outline.png", "Switch to outliner.", true);
    m_outlinerButton->setCheckable(true);
    m_outlinerButton->setChecked(true);

    // Without a gallery menu the mark button stays a plain button. With one, InstantPopup opens
    // the menu on the press, with no delay and no separate arrow.
    if (GalleryMenu* marks = m_frame->commands<MarkCommands>()->markGalleryMenu()) {
        m_markButton->setMenu(marks);
        m_markButton->setPopupMode(QToolButton::InstantPopup);
    }
    if (GalleryMenu* tags = m_frame->commands<MarkCommands>()->tagGalleryMenu()) {
        m_tagButton->setMenu(tags);
        m_tagButton->setPopupMode(QToolButton::InstantPopup);
    }
    createExportMenu();

    auto separator = [this] {
        auto* line = new Line(this);
        line->kind = 1;
        // The width is held at 1 or more, because a scale below 1 would truncate to 0 and the
        // separator would vanish.
        line->setFixedSize(qMax(1, int(UnitUtil::dpiScale())), scaled(60));
        return line;
    };
    // The two stretches share the free width, which places the editing commands between the mode
    // buttons on the left and the export button on the right.
    auto* toolbar = new QHBoxLayout;
    toolbar->setContentsMargins(scaled(13), scaled(12), scaled(16), scaled(10));
    toolbar->setSpacing(0);
    const int gap = scaled(5);
    toolbar->addWidget(m_mindMapButton);
    toolbar->addWidget(m_outlinerButton);
    toolbar->addStretch();
    toolbar->addWidget(m_indentButton);
    toolbar->addWidget(m_outdentButton);
    toolbar->addSpacing(gap);
    toolbar->addWidget(separator());
    toolbar->addSpacing(gap);
    toolbar->addWidget(m_pictureButton);
    toolbar->addWidget(m_markButton);
    toolbar->addSpacing(gap);
    toolbar->addWidget(separator());
    toolbar->addSpacing(gap);
    toolbar->addWidget(m_noteButton);
    toolbar->addWidget(m_hyperlinkButton);
    toolbar->addWidget(m_attachmentButton);
    toolbar->addWidget(m_commentButton);
    toolbar->addWidget(m_tagButton);
    toolbar->addSpacing(gap);
    toolbar->addWidget(separator());
    toolbar->addSpacing(gap);
    toolbar->addWidget(m_findReplaceButton);
    toolbar->addStretch();
    toolbar->addWidget(m_exportButton);

    // The language goes on as the first query parameter, so m_pageUrl must not already contain a
    // query.
    m_outlineView = new CefOutlineView(this, m_mainWindow, 17, m_pageUrl + QStringLiteral("?lang=") + JXVersion::langBrev());

    auto hline = [this] {
        auto* line = new Line(this);
        line->kind = 0;
        line->colour = QColor(224, 224, 224);
        line->setFixedHeight(1);
        line->setMinimumWidth(m_mainWindow->width());
        return line;
    };
    m_topLine = hline();
    Line* second = hline();
    Line* third = hline();

    m_statusBar = new QWidget(this);
    m_statusBar->setFixedHeight(scaled(34));
    createStatusBar();

    // Leaves the top 32 pixels of the window uncovered: a 1280 x 800 window gives an outline of
    // 1280 x 768 at (0, 32). fitToMainWindow later reads this offset back through y().
    move(0, 32);
    resize(m_mainWindow->width(), m_mainWindow->height() - 32);
    m_documentTab = new MdiOutline(m_mainWindow, this);

    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(0, 0, 0, 0);
    main->setSpacing(0);
    main->addWidget(m_topLine);
    main->addLayout(toolbar);
    main->addWidget(second);
    main->addWidget(m_documentTab);
    // Only the outline page has a stretch factor, so it takes the spare height while the strips
    // above and below keep their own.
    main->addWidget(m_outlineView, 1);
    main->addWidget(third);
    main->addWidget(m_statusBar);
    show();
}

// Needs m_exportButton to exist. Each entry carries a kind string that its action hands to
// exportOutline when triggered.
void OutlineWidget::createExportMenu()
{
    m_exportMenu = new CustomRClickMenu(this);
    m_exportMenu->setIconColumn(true);
    m_exportMenu->setSmallIcons(true);
    const QString folder = UnitUtil::isSmallImg() ? QStringLiteral(":/home/image32/home/")
                                                  : QStringLiteral(":/home/image/home/");
    struct Entry
    {
        const char* caption;
        const char* icon;
        const char* kind;
    };
    // The kinds must match the keys of the event table in exportOutline; one that is missing there
    // would be logged under an empty name. QT_TR_NOOP only marks the captions for extraction, and
    // tr() translates them when the action is made.
    static const Entry entries[] = {{QT_TR_NOOP("PDF"), "2_outPdf.png", "pdf"},
                                    {QT_TR_NOOP("Graphics"), "2_outPic.png", "image"},
                                    {QT_TR_NOOP("Word"), "2_outWord.png", "word"},
                                    {QT_TR_NOOP("HTML"), "2_outHtml.png", "html"}};
    for (const Entry& e : entries) {
        QAction* a = m_exportMenu->addAction(QIcon(folder + QLatin1String(e.icon)), tr(e.caption));
        const QString kind = QLatin1String(e.kind);
        connect(a, &QAction::triggered, this, [this, kind] { exportOutline(kind); });
    }
    m_exportButton->setMenu(m_exportMenu);
    m_exportButton->setPopupMode(QToolButton::InstantPopup);
}

// Fills m_statusBar, which must exist already. The zoom menu is made before the slider is
// connected, so the spin box is there when the first zoom value arrives.
void OutlineWidget::createStatusBar()
{
    const QFont font = JXVersion::menuFont();
    // Constructed with the main window, then moved into the status bar, where the row layout below
    // places it.
    m_pageBar = new PageWidgetBar(m_mainWindow, true);
    m_pageBar->setParent(m_statusBar);
    m_pageBar->setFixedHeight(scaled(34));
    m_pageBar->updateBarWidth();

    m_countButton = new QPushButton(m_statusBar);
    m_countButton->setFont(font);
    m_countButton->setMinimumWidth(scaled(100));
    m_countButton->setFlat(true);
    connect(m_countButton, &QPushButton::clicked, this, &OutlineWidget::itemCountClickShow);

    m_countTip = new TipWidget(9, this);
    m_countTip->setPlacement(7, 132);
    m_countTip->hide();

    m_zoomButton = new StyleButton(m_statusBar);
    m_zoomButton->setObjectName(QStringLiteral("zoompercent"));
    m_zoomButton->setFont(font);
    m_zoomButton->setAutoRaise(true);
    m_zoomButton->setToolTip(tr("Zoom level. Click to open the Zoom dialog box."));
    m_zoomButton->setMinimumWidth(scaled(10) + fontMetrics().horizontalAdvance(QStringLiteral("0000%")) + 3);
    m_zoomButton->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_zoomButton->setFixedHeight(scaled(27));
    m_zoomButton->setMaximumSize(scaled(60), scaled(27));
    m_zoomButton->setPopupMode(QToolButton::InstantPopup);
    createZoomMenu();

    m_zoomSlider = new Qtitan::RibbonSliderPane(m_statusBar);
    m_zoomSlider->setScrollButtons(true);
    // The same limits, 10 and 400, bound the zoom steps in zoomChange; change them together.
    m_zoomSlider->setRange(10, 400);
    m_zoomSlider->setMaximumSize(scaled(130), scaled(14));
    m_zoomSlider->setMinimumHeight(scaled(14));
    m_zoomSlider->setSingleStep(10);
    connect(m_zoomSlider, &Qtitan::RibbonSliderPane::valueChanged, this, &OutlineWidget::zoomSliderPane);

    // Runs once the button, spin box and slider all exist, so the starting percentage reaches each
    // of them.
    showZoom(m_zoomPercent / 100.0);

    auto* row = new QHBoxLayout(m_statusBar);
    row->setContentsMargins(scaled(16), 0, scaled(16), 0);
    row->setSpacing(0);
    row->addWidget(m_pageBar);
    row->addStretch();
    row->addWidget(m_countButton);
    row->addSpacing(scaled(40));
    row->addWidget(m_zoomSlider);
    row->addSpacing(scaled(5));
    row->addWidget(m_zoomButton);
}

// Builds the menu once: as soon as the button has a menu, a further call returns without adding a
// second one.
void OutlineWidget::createZoomMenu()
{
    if (!m_zoomButton || m_zoomButton->menu() || !m_mainWindow)
        return;
    m_zoomMenu = new CustomRClickMenu(m_mainWindow);
    m_zoomMenu->setIconColumn(true);
    // The order must match the factors in zoomMenuFactor, because only the position is passed on:
    // entry 3, "125 %", becomes zoomMenuFactor(3), which is 1.25.
    static const char* const entries[] = {QT_TR_NOOP("400 %"), QT_TR_NOOP("200 %"), QT_TR_NOOP("150 %"),
                                          QT_TR_NOOP("125 %"), QT_TR_NOOP("100 %"), QT_TR_NOOP("75 %"),
                                          QT_TR_NOOP("50 %"),  QT_TR_NOOP("25 %")};
    for (int i = 0; i < 8; ++i) {
        QAction* a = m_zoomMenu->addAction(tr(entries[i]));
        connect(a, &QAction::triggered, this, [this, i] {
            DataFormat::data_event2("View", "Zoom");
            showZoom(zoomMenuFactor(i));
        });
    }
    m_zoomMenu->addSeparator();
    // Created without a parent because QWidgetAction takes ownership of its default widget in
    // setDefaultWidget below.
    auto* rowWidget = new SoftStartLabel;
    rowWidget->setFixedHeight(scaled(25));
    rowWidget->setAutoFillBackground(true);
    rowWidget->setPalette(QPalette(Qt::white));
    auto* row = new QHBoxLayout(rowWidget);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(5);
    row->addSpacing(31);
    auto* label = new QLabel(tr("Percent:"), rowWidget);
    label->setFixedHeight(scaled(23));
    label->setFont(JXVersion::menuFont());
    m_zoomSpinBox = new QSpinBox(rowWidget);
    m_zoomSpinBox->setFixedHeight(scaled(23));
    m_zoomSpinBox->setFont(JXVersion::menuFont());
    m_zoomSpinBox->setButtonSymbols(QAbstractSpinBox::NoButtons);
    m_zoomSpinBox->setRange(10, 1000);
    m_zoomSpinBox->setAccelerated(true);
    m_zoomSpinBox->setFrame(false);
    m_zoomSpinBox->setValue(100);
    m_zoomSpinBox->setSuffix(QStringLiteral("%"));
    // editingFinished comes on Enter and also when the field loses focus, so a typed value is
    // applied either way. The percentage is divided by 100.0 to keep its fraction: 75 becomes
    // 0.75.
    connect(m_zoomSpinBox, &QSpinBox::editingFinished, this, [this] {
        DataFormat::data_event2("View", "Zoom (Input)");
        showZoom(m_zoomSpinBox->value() / 100.0);
        if (m_zoomMenu)
            m_zoomMenu->hide();
    });
    row->addWidget(label);
    row->addWidget(m_zoomSpinBox);
    if (OfficeStyle::s_isOffice2013Dark)
        rowWidget->setContentsMargins(0, 0, 1, 0);
    else
        rowWidget->setContentsMargins(1, 0, -1, 0);
    auto* action = new QWidgetAction(m_zoomMenu);
    action->setDefaultWidget(rowWidget);
    m_zoomMenu->addAction(action);
    m_zoomMenu->setMinimumWidth(scaled(180));
    m_zoomButton->setMenu(m_zoomMenu);
}

// Wires requests from the page and clicks on the toolbar to the same slots, so both routes run the
// same code. Needs the buttons made in createLayout.
void OutlineWidget::connectSignals()
{
    if (!m_mainWindow || !m_outlineView)
        return;
    CefOutlineView* v = m_outlineView;
    connect(v, &CefOutlineView::updateShapeComment, this, &OutlineWidget::updateShapeComment);
    connect(v, &CefOutlineView::insertCommentSignal, this, &OutlineWidget::updateShapeComment);
    connect(v, &CefOutlineView::zoomChange, this, &OutlineWidget::zoomChange);
    connect(v, &CefOutlineView::setTabValue, this, &OutlineWidget::setTabValue);
    connect(v, &CefOutlineView::changeMapModeSignal, this, &OutlineWidget::changeMapMode);
    connect(v, &CefOutlineView::insertPictureSignal, this, &OutlineWidget::addPicture);
    connect(v, &CefOutlineView::insertHyperLinkSignal, this, &OutlineWidget::insertHyperlink);
    connect(v, &CefOutlineView::insertAttachmentSignal, this, &OutlineWidget::insertAttachment);
    connect(v, &CefOutlineView::setFunctionButtonValueSignal, this, &OutlineWidget::setFunctionButtonValue);
    connect(v, &CefOutlineView::updateStatusBarCountStrSignal, this, &OutlineWidget::updateStatusBarText);

    // The signal's theme: the window's style may not have taken it yet.
    if (WindowTheme* theme = m_frame->get<WindowTheme>())
        theme->onThemeApplied(v, [v](int number) { v->setWebTheme(number); });
    connect(m_mindMapButton, &QAbstractButton::clicked, this, &OutlineWidget::changeMapMode);
    // A click on a checkable button toggles it; checking it again at once keeps the outliner
    // button lit for as long as the outline is open.
    connect(m_outlinerButton, &QAbstractButton::clicked, m_outlinerButton, [this] { m_outlinerButton->setChecked(true); });
    connect(m_indentButton, &QAbstractButton::clicked, this, &OutlineWidget::indent);
    connect(m_outdentButton, &QAbstractButton::clicked, this, &OutlineWidget::cancelIndent);
    connect(m_pictureButton, &QAbstractButton::clicked, this, &OutlineWidget::addPicture);
    connect(m_hyperlinkButton, &QAbstractButton::clicked, this, &OutlineWidget::insertHyperlink);
    connect(m_attachmentButton, &QAbstractButton::clicked, this, &OutlineWidget::insertAttachment);
    // The menu opens on the press and not on a finished click, so pressed is the signal to count.
    connect(m_markButton, &QAbstractButton::pressed, this,
            [] { DataFormat::data_event2("Outline", "SL173_Insert_Mark"); });
    connect(m_noteButton, &QAbstractButton::clicked, this, &OutlineWidget::noteClicked);
    // The event is logged here and not in updateShapeComment, so comments requested from within
    // the page are not counted as toolbar use.
    connect(m_commentButton, &QAbstractButton::clicked, this, [this] {
        DataFormat::data_event2("Outline", "SL177_Insert_Comment");
        updateShapeComment();
    });
    connect(m_tagButton, &QAbstractButton::clicked, this, &OutlineWidget::tagManager);
    connect(m_findReplaceButton, &QAbstractButton::clicked, this, &OutlineWidget::findReplace);
}

// Compares with the full resource path given in makeButton, such as
// ":/home/image32/home/2_out_pic.png". Returns null when no direct child has that path.
OutlineToolBtn* OutlineWidget::button(const QString& iconPath) const
{
    for (OutlineToolBtn* b : findChildren<OutlineToolBtn*>(QString(), Qt::FindDirectChildrenOnly))
        if (SkinIcon::path(b) == iconPath)
            return b;
    return nullptr;
}

// ---- entering and leaving -------------------------------------------------------------

void OutlineWidget::showOutline()
{
    if (!m_mainWindow)
        return;
    // Showing the widget also runs showEvent, which switches off the map's navigation shortcuts;
    // raising it puts it above its sibling widgets.
    show();
    raise();
    MdiView* view = m_frame->mdiView();
    if (view && view->document() && m_documentTab) {
        m_documentTab->addDocumentTab(view->document());
        m_documentTab->applyTheme();
    }
    // The mask is read after the actions are hidden and kept until changeMapMode resets it to 0.
    if (QuickAccessForOutline* quickAccess = m_frame->get<QuickAccessForOutline>()) {
        quickAccess->hideQuickAccessActions();
        m_hiddenQuickAccessMask = quickAccess->outlineHiddenQuickAccess();
    }
    // Only these three theme codes set a background; with any other code the current style sheet
    // stays.
    switch (themeCode()) {
    case 8: setStyleSheet(QStringLiteral("background-color:rgb(242, 242, 247);")); break;
    case 10: setStyleSheet(QStringLiteral("background-color:rgb(24, 24, 26);")); break;
    case 9: setStyleSheet(QStringLiteral("background-color: #f1f1f1")); break;
    default: break;
    }
    // A new style sheet polishes the children again: the zoom text colour goes back on.
    colourZoomButton();
    if (m_countButton)
        m_countButton->setStyleSheet(
            OfficeStyle::s_isOffice2013Dark
                ? QStringLiteral("QPushButton{color: rgb(210, 210, 210);border: none;}QPushButton:hover{color: rgb(210, "
                                 "210, 210);background-color: rgb(37, 37, 37);border: none;}")
                : QStringLiteral("QPushButton{color: rgb(80, 80, 80);border: none;}QPushButton:hover{color: rgb(80, 80, "
                                 "80);background-color: rgb(237, 237, 237);border: none;}"));
    // Set on each entry because changeMapMode clears it; mousePressEvent passes focus to the page
    // only while it is set.
    OfficeStyle::s_isOutlineMode = true;
    if (m_outlineView) {
        // A page loaded before keeps its pictures' data URLs; a new one starts afresh.
        if (m_outlineView->isFirstLoad())
            CefOutlineView::removePictureCacheFile();
        else
            m_outlineView->cefOutlineSlot(QStringLiteral("showEvent"));
        m_outlineView->focusBrowser();
    }
    // Puts the slider back on the stored percentage. If it already stands there, nothing is sent
    // to the page.
    moveZoomSlider(m_zoomPercent);
    updatePageBar();
    updateStatusBarText();
}

// Leaves the outline. Hiding comes first, so hideEvent returns the navigation shortcuts to the
// map; then the page is laid out again, the quick access actions come back, and the keyboard focus
// goes to the map view last.
void OutlineWidget::changeMapMode()
{
    hide();
    OfficeStyle::s_isOutlineMode = false;
    if (m_outlineView)
        relayoutActivePage(frame());
    if (!m_mainWindow)
        return;
    if (MdiView* view = m_frame->mdiView())
        view->selectObject(nullptr, true);
    if (QuickAccessForOutline* quickAccess = m_frame->get<QuickAccessForOutline>())
        quickAccess->showOutlineHiddenQuickAccess();
    m_hiddenQuickAccessMask = 0;
    m_frame->setViewFocus();
}

// Static, so it can run without an outline widget. A null frame, or a frame with no view or page,
// makes it do nothing.
void OutlineWidget::relayoutActivePage(AppFrame* frame)
{
    MdiView* view = frame ? frame->mdiView() : nullptr;
    JXPage* page = view ? view->page() : nullptr;
    if (!page)
        return;
    // The layout goes first so that the page extent and the floating items are handled with the
    // new topic positions; the repaint comes last to show the result.
    JXLayoutMindmap::reLayoutMindMap(page);
    page->extendPage();
    view->updateFloatings();
    view->viewport()->update();
}

void OutlineWidget::fitToMainWindow()
{
    if (!m_mainWindow)
        return;
    // Subtracts the widget's own top offset, so its lower edge meets the window's: a window 900
    // high with the outline at y = 32 gives a height of 868.
    resize(m_mainWindow->width(), m_mainWindow->height() - y());
    updatePageBar();
}

void OutlineWidget::updatePageBar()
{
    if (m_pageBar)
        m_pageBar->updateBarWidth();
}

// The filter runs before the window handles the event, but width() and height() already hold the
// new size. The base class result is passed on, so the window still gets its event.
bool OutlineWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize && watched == m_watchedWindow)
        fitToMainWindow();
    return QWidget::eventFilter(watched, event);
}

// ---- toolbar commands ----------------------------------------------------------------

void OutlineWidget::refreshPage(const QString& callType)
{
    if (m_outlineView)
        m_outlineView->cefOutlineSlot(callType);
}

// Changes no button state itself; the indent buttons follow when the view emits setTabValue.
void OutlineWidget::indent()
{
    if (m_outlineView)
        m_outlineView->runScript(QStringLiteral("DataManager.setIndent('tab')"));
}

void OutlineWidget::cancelIndent()
{
    if (m_outlineView)
        m_outlineView->runScript(QStringLiteral("DataManager.setIndent('shiftTab')"));
}

void OutlineWidget::WebSetItemBlur()
{
    if (m_outlineView)
        m_outlineView->runScript(QStringLiteral("window.DataManager.setItemBlur()"));
}

void OutlineWidget::noteClicked()
{
    DataFormat::data_event2("Outline", "SL174_Insert_Note");
    // The page ends its item editing first, then the selected topic's note opens.
    WebSetItemBlur();
    if (m_mainWindow)
        m_frame->commands<TopicCommands>()->shapeEditNote();
}

// The order matters: the command runs first, then the page is refreshed with its outcome, then the
// page gets the keyboard back. If the window is gone the command is skipped, while the refresh
// still takes place. The frame is passed as an argument, so the callers' lambdas need no captures.
void OutlineWidget::runCommand(const char* event, const std::function<void(AppFrame*)>& command,
                               const QString& callType)
{
    DataFormat::data_event2("Outline", event);
    if (m_mainWindow)
        command(m_frame);
    refreshPage(callType);
    focusPage();
}

// The visibility test covers a command that ends after the outline was hidden: the focus must then
// stay with the map.
void OutlineWidget::focusPage()
{
    // The keys go back to the page after a command's dialog, not to the hidden map.
    if (m_outlineView && isVisible())
        m_outlineView->focusBrowser();
}

void OutlineWidget::addPicture()
{
    runCommand("SL172_Insert_Picture", [](AppFrame* w) { w->commands<TopicCommands>()->addPicture(); }, QStringLiteral("addPicture"));
}

void OutlineWidget::insertHyperlink()
{
    runCommand("SL175_Insert_Hyperlink", [](AppFrame* w) { w->commands<TopicCommands>()->insertHyperlink(-1); },
               QStringLiteral("insertHyperlink"));
}

void OutlineWidget::insertAttachment()
{
    runCommand("SL176_Insert_Attachment", [](AppFrame* w) { w->commands<TopicCommands>()->insertAttachment(-1); },
               QStringLiteral("insertAttachment"));
}

void OutlineWidget::tagManager()
{
    runCommand("SL178_Insert_Tag", [](AppFrame* w) { w->commands<MarkCommands>()->tagManager(); }, QStringLiteral("tagManager"));
}

// Opens the comment dialog itself instead of going through runCommand, then does the same closing
// steps: refresh the page and return the focus.
void OutlineWidget::updateShapeComment()
{
    if (!m_mainWindow)
        return;
    auto made = std::make_unique<CommentWidget>(m_frame, this);
    CommentWidget& dialog = *made;
    MdiView* view = m_frame->mdiView();
    JXOpeObject* selection = view ? view->selection() : nullptr;
    // The dialog receives a shape only when the selection converts to a topic; with no selection
    // or another kind of object it opens without one.
    if (JXMMShape* topic = selection ? selection->objToMMShape() : nullptr)
        dialog.setShape(topic, true);
    dialog.setTitleBarHeight(int(42 * UnitUtil::dpiScale96()));
    dialog.adjustHeight(false);
    // Blocks until the dialog closes, so the refresh below sees the comments as the user left
    // them.
    dialog.exec();
    refreshPage(QStringLiteral("updateShapeComment"));
    focusPage();
}

void OutlineWidget::findReplace()
{
    DataFormat::data_event2("Outline", "SL179_Find_Replace");
    if (m_outlineView)
        m_outlineView->runScript(QStringLiteral("window.DataManager.setFind()"));
    // The page puts the caret in its find field: the keys must reach the page.
    focusPage();
}

// The file name is empty when there is no open document; the export script is still run.
void OutlineWidget::exportOutline(const QString& kind)
{
    MdiView* view = m_mainWindow ? m_frame->mdiView() : nullptr;
    const QString name = view && view->document() ? view->document()->fileSaveName() : QString();
    if (m_outlineView) {
        // Must precede the script: the script starts the export, and the view has to be expecting
        // the download by then.
        m_outlineView->expectExportDownload();
        m_outlineView->runScript(CefOutlineView::outputFileScript(kind, name));
    }
    static const QHash<QString, const char*> events = {{QStringLiteral("pdf"), "SL180_Export_Outline_PDF"},
                                                       {QStringLiteral("image"), "SL181_Export_Outline_Graphics"},
                                                       {QStringLiteral("word"), "SL182_Export_Outline_Word"},
                                                       {QStringLiteral("html"), "SL183_Export_Outline_HTML"}};
    // A kind outside the table logs an empty event name instead of failing.
    DataFormat::data_event2("Outline", events.value(kind, ""));
}

// ---- status bar ---------------------------------------------------------------------

double OutlineWidget::zoomMenuFactor(int index)
{
    // Positions outside 0 to 7 give 1.0, so a bad index means 100 %.
    static const double factors[] = {4, 2, 1.5, 1.25, 1, 0.75, 0.5, 0.25};
    return index >= 0 && index < 8 ? factors[index] : 1.0;
}

void OutlineWidget::moveZoomSlider(int percent)
{
    // The slider reports only the user's moves: a changed position is applied here.
    if (!m_zoomSlider)
        return;
    // The value is read back after setting, so the test is whether the slider really moved, not
    // whether percent differs. An unchanged position skips the handler and leaves the page alone.
    const int before = m_zoomSlider->value();
    m_zoomSlider->setValue(percent);
    if (m_zoomSlider->value() != before)
        zoomSliderPane(m_zoomSlider->value());
}

// Entry point for zoom factors from the menu, the spin box and the first setup: 1.25 gives the
// text "125%", slider position 125 and a stored percentage of 125.
void OutlineWidget::showZoom(double factor)
{
    const double p = factor * 100;
    // Set directly, because moveZoomSlider reaches the text only when the slider position changes.
    if (m_zoomButton)
        m_zoomButton->setText(QStringLiteral("%1%2").arg(qRound(p)).arg(QLatin1Char('%')));
    moveZoomSlider(int(p));
    m_zoomPercent = int(p);
}

// The one place that sends a zoom to the page. A value of 150 sets a page factor of 1.5, the spin
// box to 150, the stored percentage to 150 and the text to "150%".
void OutlineWidget::zoomSliderPane(int value)
{
    if (m_outlineView)
        m_outlineView->setZoomFactor(value / 100.0);
    // Does not loop back: setValue does not emit editingFinished, the only spin box signal
    // connected here.
    if (m_zoomSpinBox)
        m_zoomSpinBox->setValue(value);
    m_zoomPercent = value;
    if (m_zoomButton)
        m_zoomButton->setText(QStringLiteral("%1%2").arg(value).arg(QLatin1Char('%')));
}

// Steps by 15 and stops at the limits: 390 plus 15 would be 405 and becomes 400, 20 minus 15 would
// be 5 and becomes 10. Text other than "+", "-" or "0" leaves the percentage as it was.
void OutlineWidget::zoomChange(QString text)
{
    if (!m_mainWindow)
        return;
    if (text == QLatin1String("+"))
        m_zoomPercent = qMin(m_zoomPercent + 15, 400);
    else if (text == QLatin1String("-"))
        m_zoomPercent = qMax(m_zoomPercent - 15, 10);
    else if (text == QLatin1String("0"))
        m_zoomPercent = 100;
    moveZoomSlider(m_zoomPercent);
}

// Expects an object such as {"tab":true,"shiftTab":false}, which enables indent and disables
// outdent. Text that does not parse, or is not an object, leaves both buttons unchanged.
void OutlineWidget::setTabValue(QString text)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return;
    const QJsonObject o = doc.object();
    // A key that is missing or not a boolean counts as false, so the button is disabled.
    m_indentButton->setEnabled(o.value(QStringLiteral("tab")).toBool(false));
    m_outdentButton->setEnabled(o.value(QStringLiteral("shiftTab")).toBool(false));
}

// With three topics selected, picture, mark and tag are enabled while note, hyperlink, attachment
// and comment are not. Without a selection all seven are disabled; without a view they keep their
// state.
void OutlineWidget::setFunctionButtonValue()
{
    MdiView* view = m_mainWindow ? m_frame->mdiView() : nullptr;
    if (!view)
        return;
    JXOpeObject* sel = view->selection();
    const bool single = sel && !sel->objToMultiSel();
    m_pictureButton->setEnabled(sel);
    m_markButton->setEnabled(sel);
    m_tagButton->setEnabled(sel);
    m_noteButton->setEnabled(single);
    m_hyperlinkButton->setEnabled(single);
    m_attachmentButton->setEnabled(single);
    m_commentButton->setEnabled(single);
}

// Shows one of three texts: the page's shape count with nothing selected, the number of items in a
// multiple selection, such as "Count: 3", or the type name and id of a single object in brackets.
// Without a document or page the text is empty.
void OutlineWidget::updateStatusBarText()
{
    if (!m_mainWindow || !m_countButton || !m_countTip)
        return;
    QString text;
    MdiView* view = m_frame->mdiView();
    if (view && view->document() && view->page()) {
        JXOpeObject* sel = view->selection();
        if (!sel)
            text = QStringLiteral("%1 %2").arg(tr("Count:")).arg(view->page()->getShapeCount(false).first);
        else if (JXMultiSel* multi = sel->objToMultiSel())
            text = QStringLiteral("%1 %2").arg(tr("Count:")).arg(multi->count());
        else
            text = QStringLiteral("[%1 %2]").arg(sel->typeNameU()).arg(sel->id());
    }
    // tr() returns its argument when no translation matches, so a text with a live number in it
    // stays as built.
    text = tr(text.toUtf8().constData());
    const int width = QFontMetrics(JXVersion::menuFont()).horizontalAdvance(text);
    // The width is measured in the same font the button was given, plus 15 pixels of room, so the
    // button grows and shrinks with its text.
    m_countButton->setFixedWidth(width + 15);
    m_countButton->setFixedHeight(scaled(27));
    m_countButton->setText(text);
    // An open balloon would still show the figures from before this change, so it is closed.
    if (m_countTip->isVisible())
        m_countTip->hide();
}

// Does nothing while the balloon is open. The figures are gathered on each opening, from the
// selection if there is one and otherwise from the whole page.
void OutlineWidget::itemCountClickShow()
{
    if (!m_mainWindow || !m_countTip || !m_countButton || m_countTip->isVisible())
        return;
    m_countTip->refreshCountStyle();
    m_countTip->show();
    DataFormat::data_eventShence("S_Words_Counts", "Mode", "outline");
    int topics = 0;
    int characters = 0;
    MdiView* view = m_frame->mdiView();
    JXOpeObject* sel = view ? view->selection() : nullptr;
    if (sel) {
        if (sel->objToMultiSel()) {
            // Items without text count as topics but add no characters: three items holding "ab",
            // nothing and "cde" give 3 topics and 5 characters.
            const QVector<JXItem*> items = view->selectedItems();
            topics = items.size();
            for (JXItem* item : items)
                if (JXText* t = item ? item->text() : nullptr)
                    characters += t->plainText().length();
        } else {
            topics = 1;
            if (JXText* t = sel->text())
                characters = t->plainText().length();
        }
    } else if (view && view->page()) {
        // Here the pair supplies both figures, topics first and characters second.
        const QPair<int, int> counts = view->page()->getShapeCount(true);
        topics = counts.first;
        characters = counts.second;
    }
    m_countTip->setCounts(topics, characters);
    // The middle of the button's upper edge, in outline coordinates; mapTo requires this widget to
    // be an ancestor of the button, which it is through the status bar.
    const QPoint top = m_countButton->mapTo(this, QPoint(m_countButton->width() / 2, 0));
    // Centres the balloon on the button. The 32 equals the offset createLayout gives the outline
    // within the window. With top at (950, 760) and a balloon of 200 x 110, the result is (850,
    // 692).
    const QPoint at(top.x() - m_countTip->width() / 2, top.y() + 32 - (m_countTip->height() - 10));
    // The balloon is a window of its own: placed on the screen, over the button.
    m_countTip->move(at - m_countTip->arrowPoint() + m_mainWindow->geometry().topLeft());
    m_countTip->setFocus();
}

// ---- events ---------------------------------------------------------------------------

bool OutlineWidget::event(QEvent* event)
{
    // The find key opens the outline's own find bar, not the map's panel under the outline.
    if (event->type() == QEvent::ShortcutOverride
        && static_cast<QKeyEvent*>(event)->matches(QKeySequence::Find)) {
        // Accepting a ShortcutOverride makes Qt deliver the key as an ordinary key press to the
        // focused widget instead of triggering a matching shortcut.
        event->accept();
        // The page opens its bar on the key itself; elsewhere in the outline the bar is asked for.
        QWidget* focus = QApplication::focusWidget();
        // With the focus on a widget inside the view, the key press itself reaches the page;
        // calling findReplace as well would ask for the bar twice.
        if (!m_outlineView || !focus || !m_outlineView->isAncestorOf(focus))
            findReplace();
        return true;
    }
    return QWidget::event(event);
}

// Receives clicks on parts of the outline that no child widget handles, and passes the keyboard on
// to the page once the view has a browser to take it.
void OutlineWidget::mousePressEvent(QMouseEvent* event)
{
    QWidget::mousePressEvent(event);
    if (OfficeStyle::s_isOutlineMode && m_outlineView && m_outlineView->hasBrowserHost())
        m_outlineView->focusBrowser();
}

void OutlineWidget::showEvent(QShowEvent* event)
{
    // The line along the top edge is drawn only in the dark style, which can have changed since
    // the outline was last shown.
    if (m_topLine)
        m_topLine->setVisible(OfficeStyle::s_isOffice2013Dark);
    colourZoomButton();
    // The map under the outline keeps its keys (F2, arrows, Backspace, ...) to itself otherwise.
    if (MdiView* view = m_mainWindow ? m_frame->mdiView() : nullptr)
        view->setNavigationShortcutsEnabled(false);
    QWidget::showEvent(event);
}

// Counterpart of showEvent. Being tied to the hide event and not to changeMapMode, it gives the
// map its shortcuts back however the outline comes to be hidden.
void OutlineWidget::hideEvent(QHideEvent* event)
{
    if (MdiView* view = m_mainWindow ? m_frame->mdiView() : nullptr)
        view->setNavigationShortcutsEnabled(true);
    QWidget::hideEvent(event);
}

// Starts from the button's current palette and replaces only the text colour. It has to run again
// after showOutline sets a style sheet, since that polishes the button anew.
void OutlineWidget::colourZoomButton()
{
    if (!m_zoomButton)
        return;
    QPalette palette = m_zoomButton->palette();
    // Applied to the active, inactive and disabled groups alike, so the percentage keeps its
    // colour when the window loses focus.
    const QColor c = OfficeStyle::s_isOffice2013Dark ? QColor(218, 218, 218) : QColor(34, 34, 34);
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setColor(g, QPalette::ButtonText, c);
    m_zoomButton->setPalette(palette);
}
