/*
 * Builds and drives a side panel that shows formatting controls for whatever is selected on the
 * current page. The widgets are created late: ensureBuilt runs buildPanel once, on the first
 * selection update, first show or creation of the shortcut bar. From then on updateForSelection
 * receives each selection handed to it, picks a page of m_stack by the kind of object and calls
 * refreshFromSelection to load the values. Edits go the other way: a check box, spin box or
 * gallery signal reaches a slot, which changes the document through the JXView returned by view().
 * The ShortcutBar is fed from here too and needs the panel's menus, so the panel has to be built
 * before it.
 */
#include "NewMapStyle.h"

#include <QAction>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QToolButton>
#include <QVBoxLayout>

#include "CustomBtn.h"
#include "CustomCheckBox.h"
#include "CustomLabelText.h"
#include "CustomRClickMenu.h"
#include "CustomSpinBox.h"
#include "DKFontSettingPage.h"
#include "GalleryMenu.h"
#include "JXConfig.h"
#include "JXDocument.h"
#include "JXImage.h"
#include "JXMMShape.h"
#include "JXMultiSel.h"
#include "JXPage.h"
#include "JXRecentFileManager.h"
#include "JXRelatConnector.h"
#include "JXShape.h"
#include "JXVersion.h"
#include "JXView.h"
#include "Line.h"
#include "AppFrame.h"
#include "PageStyleCommands.h"
#include "MdiView.h"
#include "MenuStyleButton.h"
#include "OfficeStyle.h"
#include "RibbonGallery.h"
#include "ShortcutBar.h"
#include "SkinColors.h"
#include "StylePictures.h"
#include "ThemeRecords.h"
#include "UnitUtil.h"
#include "TopicCommands.h"
#include "SidePanelsForFormat.h"
#include "WindowTheme.h"
#include "SkinIcon.h"

using namespace Qtitan;

namespace {

// The minimum width is 24 units times the DPI scale, so at a scale of 1.5 a very short caption
// still takes 36 pixels. A layout can widen the label but not squeeze it below that.
QLabel* label(const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setFont(JXVersion::menuFont());
    l->setMinimumWidth(int(24 * UnitUtil::dpiScale()));
    return l;
}

// minWidth is given unscaled and multiplied here, so callers pass plain design sizes such as 50 or
// 87.
CustomLabelText* title(const QString& text, QWidget* parent, int minWidth)
{
    auto* t = new CustomLabelText(text, parent);
    t->setFont(JXVersion::menuFont());
    t->setMinimumWidth(int(minWidth * UnitUtil::dpiScale()));
    return t;
}

Line* separator(QWidget* parent)
{
    auto* l = new Line(parent);
    l->setMinimumSize(int(300 * UnitUtil::dpiScale()), int(UnitUtil::dpiScale()));
    return l;
}

// The argument order is not the visual order. On screen the row reads left, left2, a stretch,
// right2, right. The Shape row passes its label, cornerButton, shapeButton and the Corner label,
// and shows Shape, shapeButton, a gap, Corner, cornerButton. The two optional widgets are left out
// when null.
QHBoxLayout* row(QWidget* left, QWidget* right, QWidget* left2 = nullptr, QWidget* right2 = nullptr)
{
    auto* r = new QHBoxLayout;
    r->setContentsMargins(0, 0, 0, 0);
    r->setSpacing(int(8 * UnitUtil::dpiScale()));
    r->addWidget(left);
    if (left2)
        r->addWidget(left2);
    r->addStretch(1);
    if (right2)
        r->addWidget(right2);
    r->addWidget(right);
    return r;
}

// Prefix of the resource paths handed to sectionButton. There the path becomes part of the
// button's object name; it is not loaded as an icon, so changing one of these strings renames a
// widget.
const QString kDock32 = QStringLiteral(":/dock/image32/dock/");

} // namespace

// Built on the first call and kept for the life of the program, so the returned reference stays
// valid. The steps are uneven, so a weight has to be looked up by position: position 3 is 1.5 and
// position 6 is 4.
const QVector<double>& NewMapStyle::lineWeights()
{
    static const QVector<double> v{0.25, 0.75, 1, 1.5, 2.25, 3, 4, 5, 6};
    return v;
}

// Position and code differ and the codes are not sorted: position 3 holds code 11 and position 4
// holds code 5. Code that maps a stored code back to a position has to search the list, not assume
// an order.
const QVector<int>& NewMapStyle::arrowCodes()
{
    static const QVector<int> v{0, 3, 4, 11, 5, 12, 6, 13, 19, 18, 30, 22, 31};
    return v;
}

// The gaps widen from 2 to 4 after the value 8, so a radius cannot be worked out from its position
// by one multiplication: position 4 is 8, position 5 is 12.
const QVector<int>& NewMapStyle::cornerRadii()
{
    static const QVector<int> v{0, 2, 4, 6, 8, 12, 16, 20};
    return v;
}

// The first entry doubles as the label for numbering style 1: applyNumbering shows it when it sets
// that style, and buildBranchSection uses it as the button's starting text. Moving another format
// to the front would make the label disagree with the style set.
const QStringList& NewMapStyle::numberingFormats()
{
    static const QStringList v{QStringLiteral("1, 2, 3"), QStringLiteral("I, II, III"), QStringLiteral("i, ii, iii"),
                               QStringLiteral("A, B, C"), QStringLiteral("a, b, c"), QStringLiteral("(1), (2), (3)"),
                               QString::fromUtf8("①, ②, ③"), QString::fromUtf8("一、二、三、")};
    return v;
}

// The gallery has one index, 84, that no panel index maps to, so everything from there on shifts
// by one: 83 stays 83, 84 becomes 85 and 90 becomes 91. A negative index, meaning no match, comes
// back as -1.
int NewMapStyle::galleryIndexOfPanelIndex(int index)
{
    if (index < 0)
        return -1;
    return index < 84 ? index : index + 1;
}

// Item indexes run ahead of the modes by one from item 11 and by two from item 20. Item 10 gives
// 10, item 12 gives 11, item 19 gives 18 and item 21 gives 19. The bounds follow the layout of the
// item list, so inserting an item means moving them.
int NewMapStyle::shadowModeOfItem(int index)
{
    if (index <= 10)
        return index;
    if (index <= 19)
        return index - 1;
    return index - 2;
}

// Creates no child widgets; that waits for ensureBuilt. Only the frame is looked up and the base
// size set, which keeps construction cheap for a panel that may not be opened.
NewMapStyle::NewMapStyle(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("NewMapStyle"));
    m_frame = AppFrame::ofWindow(parent);
    // Without a frame the panel stays empty for good, since ensureBuilt refuses to build and
    // view() returns null.
    if (!m_frame)
        return;
    const double s = UnitUtil::dpiScale96();
    setBaseSize(int(260 * s), int(710 * s));
    setFocusPolicy(Qt::NoFocus);
}

void NewMapStyle::showEvent(QShowEvent* event)
{
    // Shown before any selection reached it: made now, for the selection.
    if (!m_built) {
        // updateForSelection builds the widgets itself, so no separate ensureBuilt call is needed.
        // A null view or selection is fine here: it leads to the no-selection note or to a
        // disabled panel.
        JXView* v = view();
        updateForSelection(v ? v->selection() : nullptr, true);
    }
    QWidget::showEvent(event);
}

// The flag is set before buildPanel runs, so a nested call made while the widgets are being
// created returns at once instead of starting a second set of pages.
void NewMapStyle::ensureBuilt()
{
    if (m_built || !m_frame)
        return;
    m_built = true;
    buildPanel();
}

ShortcutBar* NewMapStyle::shortcutBar() const
{
    return m_shortcutBar;
}

void NewMapStyle::setShortcutBar(ShortcutBar* bar)
{
    m_shortcutBar = bar;
}

// Returns true only when this call made the bar; an existing bar or a missing canvas gives false.
// The new bar is handed the canvas's current selection straight away, because that selection was
// made before the bar existed to hear of it.
bool NewMapStyle::createShortcutBar()
{
    MdiView* canvas = m_frame ? m_frame->mdiView() : nullptr;
    if (m_shortcutBar || !canvas)
        return false;
    // The bar shares the panel's menus.
    ensureBuilt();
    m_shortcutBar = new ShortcutBar(canvas, m_frame, this);
    m_shortcutBar->setSelection(canvas->selection(), true);
    return true;
}

// The showMiniToolbar setting is consulted only while there is no bar yet. Once made, the bar
// keeps receiving every selection passed in here, null included, so that it can react to an
// emptied selection.
void NewMapStyle::forwardToShortcutBar(JXOpeObject* object, bool apply)
{
    // The mini toolbar is made for the first selection.
    if (!m_shortcutBar && object && JXDocument::s_config && JXDocument::s_config->showMiniToolbar)
        createShortcutBar();
    if (m_shortcutBar)
        m_shortcutBar->setSelection(object, apply);
}

// The result may be null, and callers test it before use. It is asked for afresh each time rather
// than stored, because the current view can change while the panel stays alive.
JXView* NewMapStyle::view() const
{
    return m_frame ? m_frame->actionStateView() : nullptr;
}

void NewMapStyle::setViewFocus()
{
    if (m_frame)
        m_frame->setViewFocus();
}

// The size is in unscaled units. The button starts as a child of the panel and moves to the right
// page when a layout installed on that page takes it in. A type other than 1 is passed on to
// setButtonType, since 1 is what the constructor already received.
MenuStyleButton* NewMapStyle::sectionButton(const QString& objectName, const QSize& size, int type)
{
    const double s = UnitUtil::dpiScale();
    auto* b = new MenuStyleButton(this, 1);
    b->setAutoRaise(true);
    // With the canvas as focus proxy, focus given to the button lands on the canvas, so keyboard
    // input keeps going to the map after a click in the panel.
    if (m_frame && m_frame->mdiView())
        b->setFocusProxy(static_cast<QWidget*>(m_frame->mdiView()));
    // An empty name leaves the button unnamed; connectorButton and numberButton use this and set a
    // name of their own afterwards.
    if (!objectName.isEmpty())
        b->setObjectName(objectName + QStringLiteral("-StyleButton"));
    b->setFixedSize(int(size.width() * s), int(size.height() * s));
    // A click anywhere on the button opens its menu at once, with no separate default action.
    b->setPopupMode(QToolButton::InstantPopup);
    if (type != 1)
        b->setButtonType(type);
    return b;
}

// The height is pinned to 28 units, the same as the buttons made by sectionButton. A row therefore
// keeps its height when the box hides or shows the button beside it.
CustomCheckBox* NewMapStyle::sectionBox(const QString& text, QWidget* parent)
{
    auto* box = new CustomCheckBox(text, parent);
    box->setPixmap(QPixmap(), 196);
    box->setMinimumHeight(int(28 * UnitUtil::dpiScale()));
    box->setMaximumHeight(int(28 * UnitUtil::dpiScale()));
    return box;
}

// The page widgets, including m_topicSections, have to exist before the section builders run,
// because those create controls and layouts inside them.
void NewMapStyle::buildPanel()
{
    const double s = UnitUtil::dpiScale();
    m_topicPage = new QWidget(this);
    m_picturePage = new QWidget(this);
    m_boundaryPage = new QWidget(this);
    m_summaryPage = new QWidget(this);
    m_relationship = new QWidget(this);
    m_noSelection = new QWidget(this);
    // Both widgets live on the topic page next to the other sections and start hidden;
    // showSectionsForKind decides which of them is seen.
    m_relationship->hide();
    m_noSelection->hide();
    m_stack = new QStackedWidget(this);
    // The order of these calls fixes the stack indexes: topic 0, picture 1, boundary 2, summary 3.
    // The TopicPage, PicturePage, BoundaryPage and SummaryPage constants passed to setCurrentIndex
    // must agree with it, so a new page belongs at the end.
    m_stack->addWidget(m_topicPage);
    m_stack->addWidget(m_picturePage);
    m_stack->addWidget(m_boundaryPage);
    m_stack->addWidget(m_summaryPage);
    m_stack->setCurrentIndex(TopicPage);
    m_topicSections = new QWidget(m_topicPage);

    buildRelationshipSection();
    buildTopicPage();
    buildPictureSection();
    buildBoundarySection();
    buildSummarySection();

    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(int(5 * s));
    layout->addWidget(m_stack);
    layout->addStretch(1);

    buildGalleries();
    // Line previews are pixmaps drawn in the skin's ink colour, so they do not follow a skin
    // change by themselves and are redrawn from this callback.
    if (WindowTheme* skins = m_frame ? m_frame->get<WindowTheme>() : nullptr)
        skins->onSkinApplied(this, [this] { reinkLinePreviews(); });
}

// Recolours the picture a button already has instead of working out the style again, so the
// weight, dash or arrow shown is kept. A button that is null or has no picture is passed over.
// Buttons outside the list, such as taperButton, are not touched.
void NewMapStyle::reinkLinePreviews()
{
    const QColor ink = skinColors().ink;
    for (MenuStyleButton* b : {borderWeightButton, borderDashButton, branchWeightButton, branchDashButton, arrowButton,
                               boundaryWeightButton, boundaryDashButton, summaryWeightButton, summaryDashButton,
                               relationWeightButton, relationDashButton, startButton, endButton}) {
        const QPixmap picture = b ? b->picture() : QPixmap();
        if (picture.isNull())
            continue;
        // Pixel size divided by the device pixel ratio gives the logical size: a 48 by 32 pixmap
        // with ratio 2 is drawn again at 24 by 16. Using the raw pixel size would double the icon
        // on such a screen.
        const QSize size = (QSizeF(picture.size()) / picture.devicePixelRatio()).toSize();
        b->setIconPixmap(QIcon(StylePictures::linePreview(picture, size, ink)), size, false);
    }
}

// Stacks four blocks on one page: the font panel, the topic sections, the relationship section and
// the no-selection note. They share the page so that the font panel can serve topics, callouts and
// relationships alike, with showSectionsForKind toggling the blocks.
void NewMapStyle::buildTopicPage()
{
    DKFontSettingPage* font = SidePanelsForFormat::fontPanelOf(m_frame, true);
    if (!font)
        return;
    m_fontSection = font;
    const double s = UnitUtil::dpiScale();
    auto* picture = new QLabel(m_noSelection);
    picture->setFixedSize(int(132 * s), int(80 * s));
    picture->setScaledContents(true);
    SkinIcon::set(picture, QStringLiteral(":/home/image32/home/5_noShape.png"));
    picture->setPixmap(StylePictures::pictureOr(QStringLiteral(":/home/image32/home/5_noShape.png"),
                                                QStringLiteral("noShape"), int(80 * s)));
    auto* note = new QLabel(tr("Please select an item to set"), m_noSelection);
    note->setObjectName(QStringLiteral("noSelectionText"));
    note->setWordWrap(true);
    note->setFont(JXVersion::menuFont());
    // A word-wrapped label needs a known width to break its lines sensibly. A side panel base
    // width of 260 at scale 1.5 gives (260 - 30) * 1.5 = 345 pixels.
    note->setFixedWidth(int((m_frame->sidePanelBaseWidth() - 30) * s));
    note->setAlignment(Qt::AlignCenter);
    auto* noteLayout = new QVBoxLayout(m_noSelection);
    noteLayout->setContentsMargins(0, 0, 0, 0);
    noteLayout->setSpacing(int(36 * s));
    noteLayout->addWidget(picture, 0, Qt::AlignCenter);
    noteLayout->addWidget(note, 0, Qt::AlignCenter);

    auto* page = new QVBoxLayout(m_topicPage);
    page->setSpacing(int(15 * s));
    page->setContentsMargins(int(5 * s), 0, int(4 * s), int(6 * s));
    auto* sections = new QVBoxLayout(m_topicSections);
    sections->setSpacing(int(6 * s));
    sections->setContentsMargins(0, 0, 0, 0);
    buildTopicSection(sections);
    buildBorderSection(sections);
    buildBranchSection(sections);
    // The font panel comes from SidePanelsForFormat and is moved onto this page. Reparenting hides
    // a widget in Qt, so its visibility is settled later by showSectionsForKind.
    font->setParent(m_topicPage);
    page->addWidget(font);
    page->addWidget(m_topicSections);
    page->addWidget(m_relationship);
    page->addWidget(m_noSelection, 1, Qt::AlignCenter);
    page->addStretch(1);
}

// The fill and shadow buttons start hidden because each belongs to a check box that starts
// unchecked. Shape and corner have no box, so their buttons are visible from the start.
void NewMapStyle::buildTopicSection(QVBoxLayout* layout)
{
    const double s = UnitUtil::dpiScale();
    fillBox = sectionBox(tr("Fill Color"), m_topicSections);
    fillButton = sectionButton(kDock32 + QStringLiteral("1_fillclr.png"), QSize(88, 28), 2);
    fillButton->setToolTip(tr("Fill"));
    fillButton->setWhatsThis(QStringLiteral("Topic Format Topic Fill"));
    fillButton->hide();
    shadowBox = sectionBox(tr("Shadow"), m_topicSections);
    shadowButton = sectionButton(kDock32 + QStringLiteral("1_shadow.png"), QSize(56, 28));
    shadowButton->hide();
    shapeButton = sectionButton(kDock32 + QStringLiteral("1_shape.png"), QSize(56, 28));
    shapeButton->setWhatsThis(QStringLiteral("Topic Format Topic Shapes"));
    cornerButton = sectionButton(kDock32 + QStringLiteral("roundstyle/round.png"), QSize(56, 28));
    // The clicked signal is used rather than toggled, here and for the other boxes of the panel.
    // It reports user clicks but not setChecked, so loading a selection's state into a box does
    // not write that state back to the document.
    connect(fillBox, &QCheckBox::clicked, this, &NewMapStyle::topicFillToggled);
    connect(shadowBox, &QCheckBox::clicked, this, &NewMapStyle::topicShadowToggled);

    layout->addWidget(separator(m_topicSections));
    layout->addSpacing(int(9 * s));
    layout->addWidget(title(tr("Topic"), m_topicSections, 50));
    layout->addLayout(row(fillBox, fillButton));
    layout->addLayout(row(shadowBox, shadowButton));
    layout->addLayout(row(label(tr("Shape"), m_topicSections), cornerButton, shapeButton,
                          label(tr("Corner"), m_topicSections)));
}

// Follows the pattern of the topic section: the colour button waits behind its check box, while
// weight and dashes share one row and are visible from the start.
void NewMapStyle::buildBorderSection(QVBoxLayout* layout)
{
    const double s = UnitUtil::dpiScale();
    borderBox = sectionBox(tr("Border Color"), m_topicSections);
    borderColorButton = sectionButton(QString(), QSize(88, 28), 2);
    borderColorButton->setToolTip(tr("Line colors"));
    borderColorButton->setWhatsThis(QStringLiteral("Topic Format Topic Line"));
    borderColorButton->hide();
    borderWeightButton = sectionButton(kDock32 + QStringLiteral("1_weight.png"), QSize(56, 28));
    borderWeightButton->setToolTip(tr("Weight"));
    setButtonPicture(borderWeightButton, StylePictures::weight(1), QSize(24, 16));
    borderDashButton = sectionButton(kDock32 + QStringLiteral("1_dashes.png"), QSize(56, 28));
    borderDashButton->setToolTip(tr("Dashes"));
    setButtonPicture(borderDashButton, StylePictures::dash(1), QSize(24, 16));
    connect(borderBox, &QCheckBox::clicked, this, &NewMapStyle::borderToggled);

    layout->addWidget(separator(m_topicSections));
    layout->addSpacing(int(9 * s));
    layout->addWidget(title(tr("Border"), m_topicSections, 87));
    layout->addLayout(row(borderBox, borderColorButton));
    layout->addLayout(row(label(tr("Weight"), m_topicSections), borderDashButton, borderWeightButton,
                          label(tr("Dashes"), m_topicSections)));
}

// Needs m_frame, because two of its menus are borrowed from the frame's command objects rather
// than built here.
void NewMapStyle::buildBranchSection(QVBoxLayout* layout)
{
    const double s = UnitUtil::dpiScale();
    connectorButton = sectionButton(QString(), QSize(56, 28));
    connectorButton->setObjectName(QStringLiteral("connectorStyleButton"));
    connectorButton->setToolTip(tr("Connector style"));
    connectorButton->setWhatsThis(QStringLiteral("Topic Format Connector Style"));
    branchLineButton = sectionButton(QString(), QSize(56, 28), 2);
    branchLineButton->setToolTip(tr("Branch line colors"));
    branchFillButton = sectionButton(QString(), QSize(56, 28), 2);
    branchFillButton->setToolTip(tr("Branch fill colors"));
    branchWeightButton = sectionButton(kDock32 + QStringLiteral("1_weight.png"), QSize(56, 28));
    branchWeightButton->setToolTip(tr("Branch weight"));
    branchDashButton = sectionButton(kDock32 + QStringLiteral("1_dashes.png"), QSize(56, 28));
    branchDashButton->setToolTip(tr("Branch dashes"));
    arrowButton = sectionButton(kDock32 + QStringLiteral("1_arrow.png"), QSize(56, 28));
    arrowButton->setToolTip(tr("Branch arrows"));
    taperButton = sectionButton(kDock32 + QStringLiteral("linestyle/line_style_5.png"), QSize(56, 28));
    taperButton->setToolTip(tr("Branch style"));
    for (MenuStyleButton* b : {connectorButton, branchWeightButton, branchDashButton, arrowButton, taperButton})
        b->setIconSize(QSize(int(32 * s), int(32 * s)));
    setButtonPicture(branchWeightButton, StylePictures::weight(1), QSize(24, 16));
    setButtonPicture(branchDashButton, StylePictures::dash(1), QSize(24, 16));
    setButtonPicture(arrowButton, StylePictures::branchArrow(0), QSize(24, 16));
    setButtonPicture(taperButton, StylePictures::taper(4), QSize(24, 16));
    numberBox = sectionBox(tr("Branch Number"), m_topicSections);
    numberButton = sectionButton(QString(), QSize(88, 28), 4);
    numberButton->setObjectName(QStringLiteral("Page Format Numbering"));
    numberButton->setToolTip(tr("Branch style"));
    numberButton->setLabelText(numberingFormats().first());
    numberButton->hide();
    connect(numberBox, &QCheckBox::clicked, this, &NewMapStyle::branchNumberToggled);
    // A tool button does not take ownership of its menu, so the same menu object can also serve
    // other places and must outlive this button.
    if (QMenu* numbering = m_frame->commands<TopicCommands>()->numberingMenu())
        numberButton->setMenu(numbering);
    // The ribbon's connector drop-down.
    if (GalleryMenu* connector = m_frame->commands<PageStyleCommands>()->connectStyleMenu())
        connectorButton->setMenu(connector);
    // Without a menu a click would do nothing, so the button is greyed out instead.
    connectorButton->setEnabled(connectorButton->menu() != nullptr);

    QLabel* lineLabel = label(tr("Line"), m_topicSections);
    QLabel* weightLabel = label(tr("Weight"), m_topicSections);
    QLabel* arrowLabel = label(tr("Arrow"), m_topicSections);
    // Three rows begin with labels of different length. Giving all three the widest size hint
    // lines up the buttons that follow: hints of 30, 45 and 38 make each label 45 wide. Measuring
    // at run time keeps this right in every translation.
    const int width = qMax(lineLabel->sizeHint().width(), qMax(weightLabel->sizeHint().width(), arrowLabel->sizeHint().width()));
    for (QLabel* l : {lineLabel, weightLabel, arrowLabel})
        l->setFixedWidth(width);

    layout->addWidget(separator(m_topicSections));
    layout->addSpacing(int(9 * s));
    layout->addWidget(title(tr("Branch"), m_topicSections, 24));
    layout->addLayout(row(label(tr("Connector Style"), m_topicSections), connectorButton));
    // The second button argument comes third, so this row shows Line with branchLineButton on the
    // left and Topic with branchFillButton on the right.
    layout->addLayout(row(lineLabel, branchFillButton, branchLineButton, label(tr("Topic"), m_topicSections)));
    layout->addLayout(row(weightLabel, branchDashButton, branchWeightButton, label(tr("Dashes"), m_topicSections)));
    layout->addLayout(row(arrowLabel, taperButton, arrowButton, label(tr("Tapered"), m_topicSections)));
    layout->addLayout(row(numberBox, numberButton));
}

namespace {
// Rows of a label (left) and its button (right, aligned right), from row `first`.
void addLabelledRows(QGridLayout* grid, QWidget* page, int first, std::initializer_list<std::pair<QString, QWidget*>> rows)
{
    for (const auto& r : rows) {
        grid->addWidget(label(r.first, page), first, 0);
        // The row number advances only after both cells are placed, so label and button share a
        // row. Starting at 3 with three entries fills rows 3, 4 and 5, and the caller continues at
        // 6.
        grid->addWidget(r.second, first++, 1, Qt::AlignRight);
    }
}

// Creating the grid with the page as parent installs it as the page's layout, so widgets added
// later become children of that page. A page can hold one such layout, so call this once for each
// page.
QGridLayout* sectionGrid(QWidget* page, int spacing)
{
    const double s = UnitUtil::dpiScale();
    auto* grid = new QGridLayout(page);
    grid->setSpacing(int(spacing * s));
    grid->setContentsMargins(int(5 * s), 0, int(4 * s), int(6 * s));
    return grid;
}
} // namespace

void NewMapStyle::buildBoundarySection()
{
    QGridLayout* grid = sectionGrid(m_boundaryPage, 12);
    boundaryFillBox = sectionBox(tr("Fill color"), m_boundaryPage);
    boundaryFillButton = sectionButton(kDock32 + QStringLiteral("1_fillclr.png"), QSize(88, 28), 2);
    boundaryFillButton->setToolTip(tr("Fill"));
    boundaryLineBox = sectionBox(tr("Line color"), m_boundaryPage);
    boundaryLineButton = sectionButton(kDock32 + QStringLiteral("1_lineclr.png"), QSize(88, 28), 2);
    boundaryShapeButton = sectionButton(kDock32 + QStringLiteral("1_shape.png"), QSize(56, 28));
    boundaryWeightButton = sectionButton(QString(), QSize(56, 28));
    boundaryDashButton = sectionButton(kDock32 + QStringLiteral("1_dashes.png"), QSize(56, 28));
    boundaryShadowBox = sectionBox(tr("Shadow"), m_boundaryPage);
    boundaryShadowButton = sectionButton(kDock32 + QStringLiteral("1_shadow.png"), QSize(56, 28));
    // These three buttons each depend on a check box and stay hidden while it is off; the shape,
    // weight and dash buttons have no box.
    for (QWidget* w : {static_cast<QWidget*>(boundaryFillButton), static_cast<QWidget*>(boundaryLineButton),
                       static_cast<QWidget*>(boundaryShadowButton)})
        w->hide();
    connect(boundaryFillBox, &QCheckBox::clicked, this, &NewMapStyle::boundaryFillToggled);
    connect(boundaryLineBox, &QCheckBox::clicked, this, &NewMapStyle::boundaryLineToggled);
    connect(boundaryShadowBox, &QCheckBox::clicked, this, &NewMapStyle::boundaryShadowToggled);
    grid->addWidget(title(tr("Boundary Format"), m_boundaryPage, 87), 0, 0, 1, 2);
    grid->addWidget(boundaryFillBox, 1, 0);
    grid->addWidget(boundaryFillButton, 1, 1);
    grid->addWidget(boundaryLineBox, 2, 0);
    grid->addWidget(boundaryLineButton, 2, 1);
    addLabelledRows(grid, m_boundaryPage, 3, {{tr("Shape"), boundaryShapeButton}, {tr("Weight"), boundaryWeightButton},
                                              {tr("Dashes"), boundaryDashButton}});
    grid->addWidget(boundaryShadowBox, 6, 0);
    grid->addWidget(boundaryShadowButton, 6, 1, Qt::AlignRight);
    grid->setRowStretch(7, 1);
}

// The labelled rows start at 2 and end at 4, so the empty row 5 takes the spare height and keeps
// the controls at the top.
void NewMapStyle::buildSummarySection()
{
    QGridLayout* grid = sectionGrid(m_summaryPage, 6);
    summaryLineBox = sectionBox(tr("Line color"), m_summaryPage);
    summaryLineButton = sectionButton(QString(), QSize(88, 28), 2);
    summaryLineButton->hide();
    summaryShapeButton = sectionButton(kDock32 + QStringLiteral("1_shape.png"), QSize(56, 28));
    summaryWeightButton = sectionButton(QString(), QSize(56, 28));
    summaryDashButton = sectionButton(kDock32 + QStringLiteral("1_dashes.png"), QSize(56, 28));
    connect(summaryLineBox, &QCheckBox::clicked, this, &NewMapStyle::summaryLineToggled);
    grid->addWidget(title(tr("Summary Format"), m_summaryPage, 87), 0, 0, 1, 2);
    grid->addWidget(summaryLineBox, 1, 0);
    grid->addWidget(summaryLineButton, 1, 1);
    addLabelledRows(grid, m_summaryPage, 2, {{tr("Shape"), summaryShapeButton}, {tr("Weight"), summaryWeightButton},
                                             {tr("Dashes"), summaryDashButton}});
    grid->setRowStretch(5, 1);
}

// This grid goes into a widget on the topic page, below the font panel, and not into a page of its
// own in m_stack. That is why it opens with a separator line, which the boundary and summary grids
// do without.
void NewMapStyle::buildRelationshipSection()
{
    const double s = UnitUtil::dpiScale();
    QGridLayout* grid = sectionGrid(m_relationship, 12);
    relationLineBox = sectionBox(tr("Line color"), m_relationship);
    relationLineButton = sectionButton(QString(), QSize(88, 28), 2);
    relationLineButton->setToolTip(tr("Line colors"));
    relationLineButton->setWhatsThis(QStringLiteral("Topic Format Topic Line"));
    relationLineButton->hide();
    relationWeightButton = sectionButton(kDock32 + QStringLiteral("1_weight.png"), QSize(56, 28));
    relationDashButton = sectionButton(kDock32 + QStringLiteral("1_dashes.png"), QSize(56, 28));
    lineTypeButton = sectionButton(kDock32 + QStringLiteral("1_shape.png"), QSize(56, 28));
    lineTypeButton->setWhatsThis(QStringLiteral("Topic Format Topic Shapes"));
    startButton = sectionButton(kDock32 + QStringLiteral("1_beginarrow.png"), QSize(56, 28));
    endButton = sectionButton(kDock32 + QStringLiteral("1_arrow.png"), QSize(56, 28));
    textStyleButton = sectionButton(kDock32 + QStringLiteral("1_imgposition.png"), QSize(56, 28));
    connect(relationLineBox, &QCheckBox::clicked, this, &NewMapStyle::relationshipLineToggled);
    grid->addWidget(separator(m_relationship), 0, 0, 1, 2);
    grid->addWidget(title(tr("Relationship Format"), m_relationship, 87), 1, 0, 1, 2);
    grid->addWidget(relationLineBox, 2, 0);
    grid->addWidget(relationLineButton, 2, 1, Qt::AlignRight);
    addLabelledRows(grid, m_relationship, 3, {{tr("Weight"), relationWeightButton}, {tr("Dashes"), relationDashButton},
                                              {tr("Line Type"), lineTypeButton}});
    // Start and End share one line of four widgets, which does not fit the two-column grid, so
    // they get a layout of their own spanning both columns of row 6.
    auto* arrows = new QHBoxLayout;
    arrows->setContentsMargins(0, 0, 0, 0);
    arrows->setSpacing(int(8 * s));
    arrows->addWidget(label(tr("Start"), m_relationship));
    arrows->addWidget(startButton);
    arrows->addStretch(1);
    arrows->addWidget(label(tr("End"), m_relationship));
    arrows->addWidget(endButton);
    grid->addLayout(arrows, 6, 0, 1, 2);
    grid->addWidget(label(tr("Text Style"), m_relationship), 7, 0);
    grid->addWidget(textStyleButton, 7, 1, Qt::AlignRight);
    grid->setRowStretch(8, 1);
}

// Besides width and height the page carries the position gallery directly, not behind a drop-down
// button. The signals are connected after the ranges and the stored check state are set, so that
// setup triggers no slot.
void NewMapStyle::buildPictureSection()
{
    const double s = UnitUtil::dpiScale();
    auto* layout = new QVBoxLayout(m_picturePage);
    layout->setSpacing(int(16 * s));
    layout->setContentsMargins(int(5 * s), 0, int(4 * s), int(6 * s));
    // Both size boxes come from this lambda so that they stay identical. Equal minimum and maximum
    // sizes pin them at 88 by 24 units, which overrides the expanding size policy. The range
    // limits entries to 8 through 999.
    auto spin = [this, s] {
        auto* box = new CustomSpinBox(m_picturePage);
        box->setFont(JXVersion::menuFont());
        box->setAccelerated(true);
        box->setRange(8, 999);
        box->setMinimumSize(int(88 * s), int(24 * s));
        box->setMaximumSize(int(88 * s), int(24 * s));
        box->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        return box;
    };
    widthBox = spin();
    widthBox->setObjectName(QStringLiteral("pictureWidth"));
    heightBox = spin();
    heightBox->setObjectName(QStringLiteral("pictureHeight"));
    keepRatioBox = new CustomCheckBox(tr("Keep aspect ratio"), m_picturePage);
    // Bit 0x10 of the option flags remembers this choice; mapImageFixRaidoChanged writes the same
    // bit, so the two places must change together.
    keepRatioBox->setChecked(config().optionFlags & 0x10);
    applyAllBox = new CustomCheckBox(tr("Apply to all the pictures in the page"), m_picturePage);
    changePictureButton = new QToolButton(m_picturePage);
    changePictureButton->setText(tr("Change Picture"));
    changePictureButton->setFont(JXVersion::menuFont());
    changePictureButton->setAutoRaise(true);
    changePictureButton->setFixedSize(int(224 * s), int(32 * s));
    if (m_frame && m_frame->mdiView())
        changePictureButton->setFocusProxy(static_cast<QWidget*>(m_frame->mdiView()));

    // Position gallery, shown in the section itself.
    const double s96 = UnitUtil::dpiScale96();
    positionGroup = new RibbonGalleryGroup(this);
    positionGroup->setSize(QSize(int(48 * s96), int(56 * s96)));
    positionGallery = new RibbonGallery(m_picturePage);
    positionGallery->setObjectName(QStringLiteral("picturePositionGallery"));
    // Five items of 48 by 56 fill exactly one row, 5 * 48 = 240, so the gallery can do without a
    // scroll bar. A sixth position would need a wider gallery.
    positionGallery->setBaseSize(int(240 * s96), int(56 * s96));
    positionGallery->setMinimumSize(int(240 * s96), int(56 * s96));
    positionGallery->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    positionGallery->setScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    positionGallery->setLabelsVisible(true);
    positionGallery->setGalleryGroup(positionGroup);
    // The order matters: the loop index becomes the item's index and picks its picture, and
    // mapImgPositionItemClicked sends that index to the view as the position. Top is 0, Left 1,
    // Bottom 2, Right 3 and Behind Text 4.
    const QStringList names{tr("Top"), tr("Left"), tr("Bottom"), tr("Right"), tr("Behind Text")};
    for (int i = 0; i < names.size(); ++i) {
        // The item's frame marks the topic's position (and the one under the pointer).
        positionGroup->addItemFromMap(names.at(i), i, StylePictures::picturePosition(i),
                                      QSize(int(48 * s96), int(52 * s96)), QColor(), 4);
    }
    connect(positionGallery, &RibbonGallery::itemClicked, this, &NewMapStyle::mapImgPositionItemClicked);
    connect(positionGallery, &RibbonGallery::itemMoveHover, this, &NewMapStyle::mapImgPositionItemHover);

    // editingFinished comes on Return or when focus leaves the box, not for each digit. Typing 120
    // therefore resizes the picture once, without passing through 1 and 12.
    connect(widthBox, &QSpinBox::editingFinished, this, &NewMapStyle::mapSpinBoxWidthFinished);
    connect(heightBox, &QSpinBox::editingFinished, this, &NewMapStyle::mapSpinBoxHeightFinished);
    connect(keepRatioBox, &QCheckBox::clicked, this, &NewMapStyle::mapImageFixRaidoChanged);
    connect(applyAllBox, &QCheckBox::clicked, this, &NewMapStyle::mapApplyAllImageChanged);
    connect(changePictureButton, &QToolButton::clicked, this, &NewMapStyle::mapAddPicture);

    pictureTitle = title(tr("Picture Format"), m_picturePage, 87);
    layout->addWidget(pictureTitle);
    auto* widthRow = new QHBoxLayout;
    widthRow->setContentsMargins(0, 0, 0, 0);
    widthRow->addWidget(label(tr("Width"), m_picturePage));
    widthRow->addStretch(1);
    widthRow->addWidget(widthBox);
    layout->addLayout(widthRow);
    auto* heightRow = new QHBoxLayout;
    heightRow->setContentsMargins(0, 0, 0, 0);
    heightRow->addWidget(label(tr("Height"), m_picturePage));
    heightRow->addStretch(1);
    heightRow->addWidget(heightBox);
    layout->addLayout(heightRow);
    layout->addWidget(keepRatioBox);
    auto* allRow = new QHBoxLayout;
    allRow->setContentsMargins(0, 0, 0, 0);
    allRow->addWidget(applyAllBox);
    allRow->addStretch(1);
    layout->addLayout(allRow);
    layout->addWidget(separator(m_picturePage));
    QLabel* position = label(tr("Picture position"), m_picturePage);
    position->setMinimumWidth(int(87 * s));
    layout->addWidget(position);
    layout->addWidget(positionGallery, 0, Qt::AlignCenter);
    layout->addWidget(changePictureButton, 0, Qt::AlignCenter);
    layout->addStretch(1);
}

// ---- selection

void NewMapStyle::updateForSelection(JXOpeObject* object, bool apply)
{
    // Built even when apply is false, so that the code below can count on the widgets being there.
    ensureBuilt();
    JXView* v = view();
    if (!v)
        return;
    // Runs before the apply test and for a null object too, so the format dialogs are refreshed
    // even when the panel itself is to stay as it is.
    refreshFormatDialogs(object);
    if (!object) {
        // With nothing selected there are two cases: an open page shows the no-selection note on
        // an enabled panel, while a view without a page disables the panel.
        if (v->page()) {
            if (apply) {
                setEnabled(true);
                showSectionsForKind(Nothing);
            }
        } else if (apply) {
            setEnabled(false);
        }
        return;
    }
    if (!apply)
        return;
    setEnabled(true);
    // Switches the stack first and then loads the values for that kind, the same order as in
    // showSectionsForKind.
    auto page = [this](int p, int kind) {
        m_stack->setCurrentIndex(p);
        refreshFromSelection(kind);
    };
    JXMultiSel* multi = object->objToMultiSel();
    if (!multi) {
        switch (object->type()) {
        case JXKind::Picture:
        case JXKind::Clipart: page(PicturePage, Picture); return;
        case JXKind::Relationship: showSectionsForKind(Relationship); return;
        // A connector refreshes the controls without switching pages, so whatever page is showing
        // stays in place.
        case JXKind::MMConnector: refreshFromSelection(Connector); return;
        case JXKind::Summary: page(SummaryPage, Summary); return;
        case JXKind::Boundary: page(BoundaryPage, Boundary); return;
        case JXKind::Callout: showSectionsForKind(Callout); return;
        // Any kind not named above is treated as a topic.
        default: showSectionsForKind(Topic); return;
        }
    }
    // For a multiple selection the tests run in order and the first match wins. The specific kinds
    // come before the topic test, so a selection that answers true to both isCallout and
    // hasMMTopic is shown as a callout.
    if (multi->isSummary())
        page(SummaryPage, Summary);
    else if (multi->isBoundary())
        page(BoundaryPage, Boundary);
    else if (multi->isRelatConnector())
        showSectionsForKind(Relationship);
    else if (multi->isCallout())
        showSectionsForKind(Callout);
    else if (multi->isPicture())
        page(PicturePage, Picture);
    else if (multi->hasMMTopic() || multi->hasMMShape())
        showSectionsForKind(Topic);
    else if (JXItem* ref = multi->refItem()) {
        // No test matched, so the reference item speaks for the whole selection, with the picture
        // page as fallback. If there is no reference item either, the panel keeps its present
        // page.
        switch (ref->type()) {
        case JXKind::Summary: page(SummaryPage, Summary); break;
        case JXKind::Boundary: page(BoundaryPage, Boundary); break;
        case JXKind::Relationship: showSectionsForKind(Relationship); break;
        default: page(PicturePage, Picture); break;
        }
    }
}

// Maps a kind to a stack page and, on the topic page, to the set of visible blocks. The refresh at
// the end also runs for a kind without a case of its own, which then leaves the visible page
// alone.
void NewMapStyle::showSectionsForKind(int kind)
{
    // All four flags are set on each call, so a block left over from the previous selection cannot
    // stay visible. Nothing shows just the note; Relationship shows the font panel and its own
    // section, but not the topic sections.
    auto topicPage = [this](bool sections, bool font, bool relationship, bool note) {
        m_stack->setCurrentIndex(TopicPage);
        m_topicSections->setVisible(sections);
        if (m_fontSection)
            m_fontSection->setVisible(font);
        m_relationship->setVisible(relationship);
        m_noSelection->setVisible(note);
    };
    switch (kind) {
    case Topic:
    case Callout: topicPage(true, true, false, false); break;
    case Summary: m_stack->setCurrentIndex(SummaryPage); break;
    case Boundary: m_stack->setCurrentIndex(BoundaryPage); break;
    case Relationship: topicPage(false, true, true, false); break;
    case Nothing: topicPage(false, false, false, true); break;
    case Picture: m_stack->setCurrentIndex(PicturePage); break;
    default: break;
    }
    refreshFromSelection(kind);
}

// ---- numbering

void NewMapStyle::branchNumberToggled()
{
    // The box's new state is already in place when clicked arrives. Switching on shows the format
    // button and lets applyNumbering choose the topic; switching off writes style 0, which stands
    // for no numbering, and leaves the depth as it was.
    if (numberBox->isChecked()) {
        numberButton->show();
        applyNumbering();
    } else {
        numberButton->hide();
        if (JXView* v = view())
            if (JXMMShape* topic = v->activeMMShape())
                v->setMapNumbering(0, topic->numberingDepth(), tr("Numbering"));
    }
    setViewFocus();
}

// The topic is searched for in three steps: the active shape, then the selection itself, then the
// page's central topic. With a page and a selection that is not a topic, the numbering therefore
// still finds a place to go.
void NewMapStyle::applyNumbering()
{
    JXView* v = view();
    if (!v || !v->selection() || !v->page())
        return;
    JXMMShape* topic = v->activeMMShape();
    if (!topic)
        topic = v->selection()->objToMMShape();
    if (!topic)
        topic = v->page()->centerTopic(true);
    if (!topic)
        return;
    // Only an unnumbered topic gets the default style. One that already has a style keeps it, so
    // ticking the box does not replace a chosen format with 1, 2, 3.
    if (topic->numberingStyle() == 0 && !numberingFormats().isEmpty()) {
        numberButton->setLabelText(numberingFormats().first());
        v->setMapNumbering(1, topic->numberingDepth(), tr("Numbering"));
    }
}

// ---- picture

void NewMapStyle::applySize(double w, double h)
{
    // The view is used without a test because both callers have already returned when it is null;
    // a new caller must do the same.
    JXView* v = view();
    if (applyAllBox->isChecked())
        v->setMapAllImagesSize(w, h);
    else
        v->setMapImageSize(w, h);
    setViewFocus();
}

void NewMapStyle::mapSpinBoxWidthFinished()
{
    JXView* v = view();
    if (!v || !v->selection())
        return;
    // m_ratio is width divided by height, so the height follows as w / m_ratio. The test against 0
    // also prevents a division by zero.
    const double w = widthBox->value();
    double h = heightBox->value();
    if (keepRatioBox->isChecked() && m_ratio != 0) {
        // The box shows the whole part while applySize gets the full value: width 100 at ratio 1.5
        // gives a height of 66.67, and the box shows 66.
        h = w / m_ratio;
        // Keeps the height box from announcing a change the user did not make while its value is
        // set from the width.
        const QSignalBlocker block(heightBox);
        heightBox->setValue(int(h));
    }
    applySize(w, h);
}

void NewMapStyle::mapSpinBoxHeightFinished()
{
    JXView* v = view();
    if (!v || !v->selection())
        return;
    const double h = heightBox->value();
    double w = widthBox->value();
    // A ratio of 0 means no ratio yet: the width stays as it is.
    if (keepRatioBox->isChecked() && m_ratio != 0) {
        // The inverse of the width case: height 80 at ratio 1.5 gives a width of 120.
        w = m_ratio * h;
        const QSignalBlocker block(widthBox);
        widthBox->setValue(int(w));
    }
    applySize(w, h);
}

// Ticking the box fixes the ratio that the two size slots use. Unticking leaves m_ratio alone,
// since those slots test the box first.
void NewMapStyle::mapImageFixRaidoChanged(bool isChecked)
{
    JXView* v = view();
    if (isChecked && v) {
        JXImage* image = v->selection() ? v->selection()->objToImage() : nullptr;
        if (image) {
            const QPixmap pix = image->pixmap();
            // The ratio comes from the picture's own pixels, not from the size on the page, so a
            // 400 by 300 image gives 1.33 even if it is stretched now. A pixmap of height 0, such
            // as a null one, gives 0.5 instead of a division by zero.
            m_ratio = pix.height() == 0 ? 0.5 : double(pix.width()) / pix.height();
        } else {
            // When the selection yields no image, the sizes in the two boxes serve instead: 120 by
            // 80 gives 1.5.
            m_ratio = heightBox->value() >= 1 ? double(widthBox->value()) / heightBox->value() : widthBox->value();
        }
    }
    // Only bit 0x10 is changed and the other options in the same word are kept: clearing it turns
    // 0x13 into 0x03.
    if (isChecked)
        config().optionFlags |= 0x10;
    else
        config().optionFlags &= ~0x10u;
}

void NewMapStyle::mapApplyAllImageChanged(bool isChecked)
{
    JXView* v = view();
    if (!v || !v->selection())
        return;
    // The page keeps the choice first: the resize refreshes the box from it.
    if (v->page())
        v->page()->setApplyToAllPictures(isChecked);
    // Ticking resizes all pictures at once to the values in the boxes. Unticking only stores the
    // choice and resizes nothing.
    if (isChecked)
        v->setMapAllImagesSize(widthBox->value(), heightBox->value());
}

void NewMapStyle::mapAddPicture()
{
    JXView* v = view();
    JXOpeObject* sel = v ? v->selection() : nullptr;
    // Decides which kind of image the command should ask for. A single clipart or a multiple
    // selection that reports itself as clipart gives true; anything else, including no selection,
    // gives false.
    const bool clipart = sel && (sel->type() == JXKind::Clipart || (sel->objToMultiSel() && sel->objToMultiSel()->isClipart()));
    if (m_frame)
        m_frame->commands<TopicCommands>()->addPictureOrClipart(clipart);
}

void NewMapStyle::mapImgPositionItemClicked(RibbonGalleryItem* item)
{
    JXView* v = view();
    if (!v || !item)
        return;
    v->setMapImagePosition(item->getIndex(), false, tr("Image Position"));
    // Moves the check mark only if the gallery has not already done so for this click.
    if (positionGallery->getCheckedItem() != item)
        positionGallery->setCheckedItem(item);
}

void NewMapStyle::mapImgPositionItemHover(RibbonGalleryItem* item)
{
    if (!item)
        return;
    // The tooltip is rich text with an explicit colour, light grey for the dark Office style and
    // dark grey otherwise, so that it stays readable on either background.
    const QString colour = OfficeStyle::s_isOffice2013Dark ? QStringLiteral("#e4e4e4") : QStringLiteral("#3c3c3c");
    positionGallery->setToolTip(QStringLiteral("<font color=") + colour + QStringLiteral(">") + item->caption()
                                + QStringLiteral("</font>"));
}

// Opens no menu; it prepares the gallery on the picture page for a single selected picture. The
// topic is found as the picture's parent item, and its image position becomes the checked entry.
// Without such a parent the gallery is left as it is.
void NewMapStyle::mapShowImgPostionMenu()
{
    JXView* v = view();
    JXOpeObject* sel = v ? v->selection() : nullptr;
    if (!sel || sel->type() != JXKind::Picture)
        return;
    JXItem* item = sel->objToItem();
    JXMMShape* topic = item && item->itemParent() ? item->itemParent()->objToMMShape() : nullptr;
    if (!topic)
        return;
    const double s = UnitUtil::dpiScale96();
    // A picture inside a callout gets a narrower and taller gallery, 220 by 64 units against 274
    // by 56 for other topics.
    positionGallery->setBaseSize(topic->objToCallout() ? QSize(int(220 * s), int(64 * s)) : QSize(int(274 * s), int(56 * s)));
    positionGallery->setCheckedIndex(topic->imagePos());
}

void NewMapStyle::insertBackgroundPicture()
{
    // The dialog starts in the folder used last, or in the user's documents folder when none is
    // stored yet.
    QString folder = config().recentFileFolder();
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The English text is also the key for finding the translation, so its spelling and spacing
    // must match the translation file exactly. Each part between double semicolons becomes one
    // entry of the filter list, and a new format belongs both in its own entry and in the first
    // one.
    const QString filter = QCoreApplication::translate(
        "General",
        "All supported image formats(*.jpg;*.jpeg;*.png;*.bmp;*.ico;*.pbm;*.ppm;*.pgm;*.tif;*.tiff);;JPEG File Interchange "
        "Format(*.jpg;*.jpeg);;Portable Network Graphics(*.png)                            ;;Windows Bitmap(*.bmp);;Icons(*.ico);;"
        "Protable Bitmaps(*.pbm;*.ppm;*.pgm);;Tagged Image File Format(*.tif;*.tiff)");
    const QString path = QFileDialog::getOpenFileName(this, tr("Insert Background Picture"), folder, filter);
    // An empty path means the dialog was cancelled; the page and the remembered folder then stay
    // unchanged.
    if (path.isEmpty())
        return;
    config().recentFileManager().setRecentFileFolder(path);
    // The view is fetched after the dialog closes, because events are still handled while it is
    // open and a pointer taken earlier could be out of date.
    JXView* v = view();
    if (!v || !m_frame)
        return;
    // Whether the picture is fitted to the page is read from the button in PageStyleCommands; if
    // that button does not exist, the picture is set without fitting.
    QAbstractButton* fit = m_frame->commands<PageStyleCommands>()->fitToPageButton();
    v->setPagePictureFill(path, fit && fit->isChecked());
}
