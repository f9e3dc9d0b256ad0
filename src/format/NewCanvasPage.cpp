/*
 * Builds a scrolling dock column of layout, theme and background controls and ties it to the map
 * page of the current JXView. Data runs both ways: a click handler fetches the view through view()
 * and calls an edit on it, while updateFromPage and updateBackgroundState read the page back into
 * the controls. Check boxes and radio buttons are wired to clicked, which setChecked does not
 * emit, so a refresh cannot set off an edit. Menus, gallery groups and preview pictures come from
 * the frame's PageStyleCommands, so the buttons here mostly show what those galleries hold. When
 * there is no page, updateFromPage returns early and showNoPage is the call that clears the
 * controls.
 */
#include "NewCanvasPage.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "CustomCheckBox.h"
#include "CustomLabelText.h"
#include "CustomRadioBtn.h"
#include "CustomSpinBox.h"
#include "GalleryMenu.h"
#include "PanelLook.h"
#include "JXConfig.h"
#include "JXDocument.h"
#include "JXFilePathManager.h"
#include "JXMMShape.h"
#include "JXPage.h"
#include "JXVersion.h"
#include "JXView.h"
#include "Line.h"
#include "AppFrame.h"
#include "PageStyleCommands.h"
#include "MdiTitle.h"
#include "OfficeStyle.h"
#include "PageStyleRules.h"
#include "PageStyleThumbnails.h"
#include "PageStyleUi.h"
#include "Theme.h"
#include "RibbonGallery.h"
#include "ThemeHintDialog.h"
#include "ThemeManager.h"
#include "UnitUtil.h"

using namespace Qtitan;

void CanvasPageRadioBtn::paintEvent(QPaintEvent* event)
{
    // The button is disabled rather than hidden, so it keeps its cell in the grid and the rows do
    // not shift when the fill kind changes. The handlers only need setEnabled to make it appear or
    // vanish.
    if (isEnabled())
        MenuStyleButton::paintEvent(event);
}

namespace {

int dockScaled(double v)
{
    // The cast cuts off the fraction: 15 at a scale of 1.25 gives 18.75 and becomes 18.
    return int(v * UnitUtil::dpiScale());
}

QSize dockSize(double w, double h)
{
    // Width and height are cut separately, so proportions can shift by a pixel: 31 x 32 at a scale
    // of 1.5 becomes 46 x 48.
    return QSize(dockScaled(w), dockScaled(h));
}

// Shows a picture on a button at size; drawn from the pixmap itself (an
// icon's scaled pixmaps go to the pixmap cache, whose timer keeps running).
void showOn(MenuStyleButton* button, const QPixmap& picture, const QSize& size)
{
    // The aspect ratio is kept, so a 200 x 100 picture shown at 100 x 10 is drawn as 20 x 10. A
    // null picture is passed on unscaled, because Qt warns when a null pixmap is scaled;
    // showNoPage uses this to clear buttons.
    button->setPixmap(picture.isNull() ? picture : picture.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation), size);
}

// Fill kind of a page: 0 none, 1 solid, 7 picture (other paint types as they are).
int pageFillKind(const JXPage* page)
{
    // The background kind is tested first, so a fill type still stored on a page without a
    // background does not count.
    return page->backgroundKind() == 0 ? 0 : page->fill().type();
}

} // namespace

// The order matters. m_frame is set before the sections are built because dropButton reads it, and
// the sections come before the setMenu calls because they create the buttons. With a null frame
// the constructor stops early and the control pointers keep their null defaults.
NewCanvasPage::NewCanvasPage(AppFrame* parent) : QWidget(frameWidget(parent))
{
    // The position in this list must match the item numbers 0 to 3 given out in
    // fillColoredBranchGallery, since the hover handler looks the name up by that number.
    m_rainbowNames = QStringList{tr("Single color"), tr("Rainbow"), tr("Symmetrical"), tr("Alternate")};
    m_frame = parent;
    if (!m_frame)
        return;
    const double s96 = UnitUtil::dpiScale96();
    setBaseSize(int(260 * s96), int(700 * s96));
    setFocusPolicy(Qt::NoFocus);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(dockScaled(15), dockScaled(12), dockScaled(16), dockScaled(10));
    column->setSpacing(dockScaled(15));
    buildLayoutSection(column);
    buildThemeSection(column);
    buildBackgroundSection(column);
    column->addStretch();

    m_colorButton->setMenu(m_frame->commands<PageStyleCommands>()->pageColorMenu());
    m_pictureButton->setMenu(m_frame->commands<PageStyleCommands>()->pageBackgroundMenu());
    m_watermarkButton->setMenu(m_frame->commands<PageStyleCommands>()->watermarkMenu());
    attachLayoutAndThemeMenus();
    // The drop-downs fill their galleries when they open; only the light
    // ones are filled here for the buttons' pictures.
    m_frame->commands<PageStyleCommands>()->refillSelectionGallery();
    // updateFromPage and applyDefaultPicture take pictures straight out of gallery groups and skip
    // an empty one, so these have to hold items before a drop-down has ever been opened.
    m_frame->commands<PageStyleCommands>()->fillColorThemeGallery();
    m_frame->commands<PageStyleCommands>()->fillBackgroundGallery();
    updateThemeFontEnabled();
    // The dock's scroll area keeps the size the page has when it is placed.
    setMinimumWidth(int((m_frame->sidePanelBaseWidth() - 18) * s96));
    // Comes last, since the size is worked out from the finished layout and the minimum width.
    // With a base width of 278 and a scale of 1.5 that minimum is (278 - 18) * 1.5 = 390.
    adjustSize();
}

// The width is a minimum and not a fixed size, so a longer translated text can still widen its
// label.
QLabel* NewCanvasPage::label(const QString& text, int minWidth)
{
    auto* l = new QLabel(text, this);
    l->setFont(JXVersion::menuFont());
    l->setMinimumWidth(dockScaled(minWidth));
    return l;
}

// Common setup for the buttons of all three sections; background selects the variant that stays
// blank while disabled. The focus proxy hands keyboard focus to the map canvas instead of the
// button. It is taken from the view that is current while the page is built, and without a view no
// proxy is set.
MenuStyleButton* NewCanvasPage::dropButton(int type, const QString& tip, const QSize& size, const QString& objectName,
                                           const QString& whatsThis, bool background)
{
    MenuStyleButton* b = background ? new CanvasPageRadioBtn(this, type) : new MenuStyleButton(this, type);
    b->setToolTip(tip);
    b->setFixedSize(size);
    b->setObjectName(objectName);
    b->setWhatsThis(whatsThis);
    b->setFont(JXVersion::menuFont());
    // In this mode a press opens the menu and the button's own action is not triggered, so a
    // button that needs its clicked signal has to choose another mode afterwards, as the reset
    // button does.
    b->setPopupMode(QToolButton::InstantPopup);
    b->setAutoRaise(true);
    if (m_frame)
        if (QWidget* canvas = dynamic_cast<QWidget*>(m_frame->commands<PageStyleCommands>()->galleryView()))
            b->setFocusProxy(canvas);
    return b;
}

void NewCanvasPage::buildLayoutSection(QVBoxLayout* column)
{
    column->addWidget(new CustomLabelText(tr("Layout"), this));
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(label(tr("Layout")));
    row->addStretch();
    m_layoutButton = dropButton(1, tr("Layout"), dockSize(88, 48), QStringLiteral("layoutStyleButton"),
                                QStringLiteral("Topic Format Layout"));
    row->addWidget(m_layoutButton);
    column->addLayout(row);

    row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    QLabel* spacing = label(tr("Topic Spacing"));
    spacing->setMinimumHeight(dockScaled(28));
    row->addWidget(spacing);
    row->addStretch();
    m_resetButton = dropButton(0, tr("Reset"), dockSize(88, 28), QStringLiteral(":/backstage/image32/backstage/1_refresh.png-StyleButton"),
                               QString());
    m_resetButton->setLabelText(tr("Reset"));
    m_resetButton->setText(tr("Reset"));
    // Replaces the InstantPopup mode set by dropButton, because this button has no menu and works
    // through clicked.
    m_resetButton->setPopupMode(QToolButton::DelayedPopup);
    // Both boxes start at 30, the pair of values for which updateResetVisibility hides the button.
    m_resetButton->hide();
    connect(m_resetButton, &QToolButton::clicked, this, &NewCanvasPage::resetSpacing);
    row->addWidget(m_resetButton);
    column->addLayout(row);

    row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(dockScaled(6));
    // Both spacing boxes are made here so that they share one range and one starting value. The 30
    // must stay equal to the value used in updateResetVisibility and resetSpacing.
    auto makeBox = [this](const QString& name) {
        auto* box = new CustomSpinBox(this);
        box->setObjectName(name);
        box->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        box->setFixedSize(dockSize(56, 24));
        box->setRange(0, 100);
        box->setSingleStep(1);
        box->setAccelerated(true);
        box->setValue(30);
        return box;
    };
    m_hSpacing = makeBox(QStringLiteral("horizontalSpacingBox"));
    m_vSpacing = makeBox(QStringLiteral("verticalSpacingBox"));
    // editingFinished fires on Enter or when the box loses focus, so typing 45 changes the map
    // once and not first for 4 and then for 45.
    connect(m_hSpacing, &QSpinBox::editingFinished, this, &NewCanvasPage::horizontalSpacingChanged);
    connect(m_vSpacing, &QSpinBox::editingFinished, this, &NewCanvasPage::verticalSpacingChanged);
    QLabel* h = label(tr("Horizontal"), 23);
    h->setAlignment(Qt::AlignCenter);
    row->addWidget(h);
    row->addWidget(m_hSpacing);
    row->addStretch();
    row->addWidget(label(tr("Vertical"), 23));
    row->addWidget(m_vSpacing);
    column->addLayout(row);

    row = new QHBoxLayout;
    row->setContentsMargins(1, 1, 1, 1);
    m_layoutAny = new CustomCheckBox(tr("Branch Free Positioning"), this);
    m_layoutAny->setObjectName(QStringLiteral("freePositioningBox"));
    connect(m_layoutAny, &QCheckBox::clicked, this, &NewCanvasPage::layoutAnyCheckBoxClicked);
    row->addWidget(m_layoutAny);
    row->addStretch();
    column->addLayout(row);
}

void NewCanvasPage::buildThemeSection(QVBoxLayout* column)
{
    auto* line = new Line(this);
    line->setMinimumSize(dockSize(300, 1));
    column->addWidget(line);
    column->addWidget(new CustomLabelText(tr("Theme"), this));

    auto* row = new QHBoxLayout;
    row->addWidget(label(tr("Theme")));
    row->addStretch();
    m_themeButton = dropButton(1, tr("Choose a theme"), dockSize(88, 48), QStringLiteral(":/dock/image32/dock/1_smalltheme.png-StyleButton"),
                               QStringLiteral("Page Format Theme"));
    row->addWidget(m_themeButton);
    column->addLayout(row);

    row = new QHBoxLayout;
    row->addWidget(label(tr("Colored Branch")));
    row->addStretch();
    // The group holds the items and the gallery displays them. The group must exist before
    // fillColoredBranchGallery runs, since that clears and fills it.
    m_rainbowGroup = RibbonGalleryGroup::createGalleryGroup(this);
    m_rainbowGroup->setSize(dockSize(31, 32));
    m_rainbowGallery = new RibbonGallery(this);
    m_rainbowGallery->setObjectName(QStringLiteral("coloredBranchGallery"));
    m_rainbowGallery->setGalleryGroup(m_rainbowGroup);
    m_rainbowGallery->setBaseSize(dockSize(128, 32));
    // The extra 4 pixels are added after scaling and do not grow with it: at a scale of 2 the
    // gallery is 260 x 68.
    m_rainbowGallery->setFixedSize(dockSize(128, 32) + QSize(4, 4));
    m_rainbowGallery->setLabelsVisible(true);
    m_rainbowGallery->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_rainbowGallery->setScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_rainbowGallery->setBorderVisible(true);
    // A click applies the mode to the page, a hover tries it out, and leaving the gallery tells
    // the view that the hover is over.
    connect(m_rainbowGallery, &RibbonGallery::itemClicked, this, &NewCanvasPage::dkRainbowGalleryClicked);
    connect(m_rainbowGallery, &RibbonGallery::itemMoveHover, this, &NewCanvasPage::dkRainbowGalleryHover);
    connect(m_rainbowGallery, &RibbonGallery::leaveGallery, this, &NewCanvasPage::hoverLeavePage);
    fillColoredBranchGallery();
    row->addWidget(m_rainbowGallery);
    column->addLayout(row);

    row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(label(tr("Theme Color")));
    row->addStretch();
    m_themeColorButton = dropButton(1, tr("Theme color"), dockSize(128, 28), QStringLiteral(":/dock/image32/dock/1_themecolors.png-StyleButton"),
                                    QStringLiteral("Page Format Color Theme"));
    row->addWidget(m_themeColorButton);
    column->addLayout(row);

    row = new QHBoxLayout;
    row->addWidget(label(tr("Theme Font")));
    row->addStretch();
    m_themeFontButton = dropButton(3, tr("Theme font"), dockSize(128, 28), QStringLiteral(":/dock/image32/dock/5_fonttheme.png-StyleButton"),
                                   QStringLiteral("Page Format Font Theme"));
    row->addWidget(m_themeFontButton);
    column->addLayout(row);

    m_handDrawn = new CustomCheckBox(tr("Hand-Drawn Style"), this);
    m_handDrawn->setObjectName(QStringLiteral("handDrawnBox"));
    connect(m_handDrawn, &QCheckBox::clicked, this, &NewCanvasPage::effectGalleryClicked);
    column->addWidget(m_handDrawn);

    // A second way to Create Theme; not offered while the theme editor is not part of the program.
    m_customStyleButton = dropButton(0, QString(), dockSize(224, 32), QStringLiteral("customStyleButton"), QString());
    m_customStyleButton->hide();
    column->addWidget(m_customStyleButton, 0, Qt::AlignHCenter);
}

// The three radio buttons have no button group. They exclude one another because they share this
// page as parent, which is Qt's default for radio buttons, so another radio button with the same
// parent would join them. The watermark check box is independent of that choice.
void NewCanvasPage::buildBackgroundSection(QVBoxLayout* column)
{
    auto* line = new Line(this);
    line->setMinimumSize(dockSize(300, 1));
    column->addWidget(line);
    column->addWidget(new CustomLabelText(tr("Background"), this));
    auto* grid = new QGridLayout;
    grid->setSpacing(dockScaled(6));
    m_noFill = new CustomRadioBtn(tr("No Fill"), this);
    m_solidFill = new CustomRadioBtn(tr("Solid Fill"), this);
    m_pictureFill = new CustomRadioBtn(tr("Picture Fill"), this);
    m_watermarkBox = new CustomCheckBox(tr("Insert Watermark"), this);
    m_watermarkBox->setObjectName(QStringLiteral("insertWatermarkBox"));
    // Fills the cell beside No Fill with a blank frame of the buttons' size, so the first row is
    // as tall as the others.
    auto* empty = new QFrame(this);
    empty->setFixedSize(dockSize(88, 28));
    m_colorButton = dropButton(2, QString(), dockSize(88, 28), QStringLiteral("pageColorButton"), QStringLiteral("Page Format Page Color"), true);
    m_pictureButton = dropButton(1, QString(), dockSize(88, 28), QStringLiteral(":/dock/image32/dock/1_browse.png-StyleButton"),
                                 QStringLiteral("Page Format Page Image"), true);
    m_watermarkButton = dropButton(1, QString(), dockSize(88, 28), QStringLiteral(":/dock/image32/dock/1_watemark.png-StyleButton"),
                                   QStringLiteral("Page Format Watermark"), true);
    m_watermarkButton->setEnabled(false);
    grid->addWidget(m_noFill, 0, 0);
    grid->addWidget(empty, 0, 1);
    grid->addWidget(m_solidFill, 1, 0);
    grid->addWidget(m_colorButton, 1, 1);
    grid->addWidget(m_pictureFill, 2, 0);
    grid->addWidget(m_pictureButton, 2, 1);
    grid->addWidget(m_watermarkBox, 3, 0);
    grid->addWidget(m_watermarkButton, 3, 1);
    column->addLayout(grid);
    connect(m_noFill, &QRadioButton::clicked, this, &NewCanvasPage::noFillClicked);
    connect(m_solidFill, &QRadioButton::clicked, this, &NewCanvasPage::solidFillClicked);
    connect(m_pictureFill, &QRadioButton::clicked, this, &NewCanvasPage::pictureFillClicked);
    connect(m_watermarkBox, &QCheckBox::clicked, this, &NewCanvasPage::insertWatermarkClicked);
}

void NewCanvasPage::fillColoredBranchGallery()
{
    // Cleared first, so calling this again replaces the four items and does not add four more.
    m_rainbowGroup->clear();
    const double s96 = UnitUtil::dpiScale96();
    const QString folder = UnitUtil::isSmallImgReal() ? QStringLiteral(":/dock/image32/dock/rainbow/")
                                                      : QStringLiteral(":/dock/image/dock/rainbow/");
    for (int i = 0; i < 4; ++i) {
        const QString path = folder + QStringLiteral("rainbow_%1.png").arg(i + 1);
        // The item number i counts from 0 while the files count from 1, so item 0 shows
        // rainbow_1.png. That number is what the click and hover handlers pass to
        // changeRainbowMode, and updateFromPage checks the item by the page's rainbow mode.
        RibbonGalleryItem* item = m_rainbowGroup->addItemFromMap(QString(), i, QPixmap(path),
                                                                 QSize(int(50 * s96), int(40 * s96)), QColor(), 1);
        item->setText(path);
        item->setFillBkg(false);
    }
}

// Each call asks PageStyleCommands for its menus again, so it can be repeated after construction.
// The four buttons must already exist.
void NewCanvasPage::attachLayoutAndThemeMenus()
{
    if (!m_frame)
        return;
    m_layoutButton->setMenu(m_frame->commands<PageStyleCommands>()->layoutGalleryMenu());
    m_themeButton->setMenu(m_frame->commands<PageStyleCommands>()->themeMenu());
    m_themeColorButton->setMenu(m_frame->commands<PageStyleCommands>()->colorThemeMenu());
    m_themeFontButton->setMenu(m_frame->commands<PageStyleCommands>()->textThemeMenu());
}

// The view is asked for on each call and not stored, since the current one can change. It is null
// without a frame, so a handler that got a view may use m_frame without testing it.
JXView* NewCanvasPage::view() const
{
    return m_frame ? m_frame->commands<PageStyleCommands>()->galleryView() : nullptr;
}

// The watermark belongs to the document and not to a page, so the answer is the same for each page
// of that document. Without a view or document it is false.
bool NewCanvasPage::documentHasWatermark() const
{
    JXView* v = view();
    return v && v->document() && v->document()->watermark.kind != 0;
}

void NewCanvasPage::updateThemeFontEnabled()
{
    // While the configuration asks for the default font, the theme font cannot be chosen. The null
    // test covers a page that was built without a frame.
    if (m_themeFontButton)
        m_themeFontButton->setEnabled(!JXConfig::instance().useDefaultFont);
}

// ---- spacing ----------------------------------------------------------------------

void NewCanvasPage::spacingChanged(CustomSpinBox* box, bool horizontal)
{
    JXView* v = view();
    if (!v || !v->page())
        return;
    if (m_frame->tabStrip())
        m_frame->tabStrip()->setSlideTitleShow(false);
    // The typed number is corrected first and written back, so the box and the map end up with the
    // same value. The blocker keeps this write from sending the box's signals.
    const int value = pagestyle::spacingOfBox(box->value());
    {
        const QSignalBlocker block(box);
        box->setValue(value);
    }
    v->setMapSpacing(value, horizontal, tr("Map Distance"));
    {
        // Moving the focus to the view makes the box lose it, and a spin box then emits
        // editingFinished. Without the blocker this handler would run a second time for the same
        // edit.
        const QSignalBlocker block(box);
        m_frame->setViewFocus();
    }
    updateResetVisibility();
}

void NewCanvasPage::horizontalSpacingChanged()
{
    spacingChanged(m_hSpacing, true);
}

void NewCanvasPage::verticalSpacingChanged()
{
    spacingChanged(m_vSpacing, false);
}

void NewCanvasPage::updateResetVisibility()
{
    // The button shows as soon as one box differs: 30 and 30 hides it, 30 and 45 shows it. It
    // reads the boxes and not the page, so call it after they have been set.
    m_resetButton->setVisible(!(m_hSpacing->value() == 30 && m_vSpacing->value() == 30));
}

void NewCanvasPage::setPageMargins(double horizontal, double vertical)
{
    // Shows the values only: a refresh never edits the page.
    const QSignalBlocker h(m_hSpacing), v(m_vSpacing);
    // The box holds whole numbers from 0 to 100, so 29.6 is shown as 30 and 120 as 100. The reset
    // button is then judged by the shown number, not the exact one.
    m_hSpacing->setValue(qRound(horizontal));
    m_vSpacing->setValue(qRound(vertical));
    updateResetVisibility();
}

void NewCanvasPage::resetSpacing()
{
    JXView* v = view();
    if (!v || !v->page())
        return;
    if (m_frame->tabStrip())
        m_frame->tabStrip()->setSlideTitleShow(false);
    v->setMapSpacing(0, true, tr("Map Distance"));
    // Blocked so that writing the boxes is not taken for another edit. 30 and 30 is the pair that
    // needs no reset, so the button is hidden directly.
    const QSignalBlocker h(m_hSpacing), vb(m_vSpacing);
    m_hSpacing->setValue(30);
    m_vSpacing->setValue(30);
    m_resetButton->hide();
}

// ---- layout and theme ------------------------------------------------------------------

void NewCanvasPage::layoutAnyCheckBoxClicked(bool isClicked)
{
    // sender() is null when this is called directly and not through a signal; the cast then gives
    // null and the picture step is skipped.
    if (auto* box = qobject_cast<CustomCheckBox*>(sender()))
        box->setPixmap(QPixmap(), 142, true);
    if (JXView* v = view(); v && v->page())
        v->setUpLayoutAny(isClicked, true, true, true);
}

void NewCanvasPage::dkRainbowGalleryClicked(RibbonGalleryItem* item)
{
    JXView* v = view();
    if (!item || !v || !v->page())
        return;
    // cover is filled in by decideThemeCover, which is told whether the page has custom
    // formatting. If it returns false, nothing has been changed yet, neither the page nor the
    // checked item.
    bool cover = false;
    if (!m_frame->commands<PageStyleCommands>()->decideThemeCover(v->page()->existCustomFormat(true, false, false), cover))
        return;
    v->changeRainbowMode(item->getIndex(), false, cover);
    if (m_rainbowGallery->getCheckedItem() != item)
        m_rainbowGallery->setCheckedItem(item);
}

void NewCanvasPage::dkRainbowGalleryHover(RibbonGalleryItem* item)
{
    if (!item)
        return;
    const int i = item->getIndex();
    const QString colour = OfficeStyle::s_isOffice2013Dark ? QStringLiteral("#e4e4e4") : QStringLiteral("#3c3c3c");
    // The tool tip is rich text so that its colour can follow the dark or light style. value(i)
    // gives an empty string for a number outside the list, where operator[] would be out of range.
    m_rainbowGallery->setToolTip(QStringLiteral("<font color=%1>%2</font>").arg(colour, m_rainbowNames.value(i)));
    // A hover must not ask questions, so cover is taken straight from the configured apply mode
    // and not from decideThemeCover as it is for a click.
    if (JXView* v = view(); v && v->page())
        v->changeRainbowMode(i, true, JXConfig::instance().themeApplyMode == 0);
}

void NewCanvasPage::hoverLeavePage()
{
    if (JXView* v = view())
        v->hoverLeavePage();
}

void NewCanvasPage::effectGalleryClicked(bool checked)
{
    // The box knows two states and writes effect 1 or 0; updateFromPage reads any effect other
    // than 0 back as checked.
    if (JXView* v = view(); v && v->page())
        v->changeLineEffect(checked ? 1 : 0, false);
}

// ---- background ----------------------------------------------------------------------

void NewCanvasPage::noFillClicked()
{
    if (!m_noFill->isChecked())
        return;
    // The controls are set before the page is edited. Neither fill button has anything to choose
    // now, but the box goes on showing a watermark the document still has.
    m_colorButton->setEnabled(false);
    m_pictureButton->setEnabled(false);
    m_watermarkButton->setEnabled(false);
    m_watermarkBox->setChecked(documentHasWatermark());
    m_frame->commands<PageStyleCommands>()->removePageBackground();
}

void NewCanvasPage::solidFillClicked()
{
    if (!m_solidFill->isChecked())
        return;
    m_colorButton->setEnabled(true);
    m_pictureButton->setEnabled(false);
    // A default fill is applied at once, without waiting for a choice in the colour menu.
    // Otherwise the page would keep its old fill kind and the next updateBackgroundState would
    // move the radio mark back.
    applyDefaultSolidFill();
    m_watermarkButton->setEnabled(true);
    m_watermarkBox->setChecked(documentHasWatermark());
}

void NewCanvasPage::pictureFillClicked()
{
    if (!m_pictureFill->isChecked())
        return;
    m_colorButton->setEnabled(false);
    m_pictureButton->setEnabled(true);
    // As with the solid fill, the page gets a first picture right away, so its fill kind agrees
    // with the radio button.
    applyDefaultPicture();
    m_watermarkButton->setEnabled(true);
    m_watermarkBox->setChecked(documentHasWatermark());
}

void NewCanvasPage::insertWatermarkClicked(bool checked)
{
    if (!checked) {
        m_frame->commands<PageStyleCommands>()->removeWatermark();
        return;
    }
    applyDefaultWatermark();
    // The fill buttons follow the radio buttons, so adding a watermark leaves the chosen fill kind
    // as it is.
    m_colorButton->setEnabled(m_solidFill->isChecked());
    m_pictureButton->setEnabled(m_pictureFill->isChecked());
    m_watermarkButton->setEnabled(true);
}

void NewCanvasPage::applyDefaultSolidFill()
{
    JXView* v = view();
    if (!v)
        return;
    const QStringList recent = JXConfig::instance().recentShapeColors;
    // The most recently listed shape colour is used if it can be read as a colour: "#ff0000" gives
    // red. An empty list or an unreadable entry leads to the fallback below, a light grey with
    // alpha 0, which is fully transparent.
    QColor c = recent.isEmpty() ? QColor() : QColor(recent.first());
    if (!c.isValid())
        c = QColor(220, 220, 220, 0);
    v->setPageFillColor(c, false);
    m_colorButton->setColorSwatch(dockSize(60, 20), QBrush(c), false);
}

void NewCanvasPage::applyDefaultPicture()
{
    JXView* v = view();
    if (!v)
        return;
    v->setPageTextureFill(pagestyle::texturePath(1), 1, false);
    // Texture numbers start at 1 and gallery items at 0, so texture 1 is shown by item 0.
    // updateFromPage uses the same shift. With an empty group only the button's picture is left
    // out.
    if (RibbonGalleryGroup* group = m_frame->commands<PageStyleCommands>()->pageBackgroundGroup(); group && group->itemCount() > 0)
        showBackgroundPicture(group->item(0)->pixmap());
}

void NewCanvasPage::applyDefaultWatermark()
{
    JXView* v = view();
    // A watermark that is already there is kept, so checking the box does not replace it with the
    // default.
    if (!v || !v->document() || documentHasWatermark())
        return;
    v->setWatermark(pagestyle::watermarkTexts().first(), false, false);
    showWatermarkPicture(m_frame->commands<PageStyleCommands>()->watermarkPreview(0));
    // Presets and gallery positions are counted differently: preset 0, whose preview was just
    // shown, is recorded as position 1. updateFromPage gets the position from watermarkPositionOf.
    m_watermarkShown = 1;
}

void NewCanvasPage::showThemeFontName(const QString& name)
{
    m_themeFontButton->setLabelText(name);
}

void NewCanvasPage::showThemeColorPicture(const QPixmap& picture)
{
    showOn(m_themeColorButton, picture, dockSize(100, 10));
}

void NewCanvasPage::showBackgroundPicture(const QPixmap& picture)
{
    showOn(m_pictureButton, picture, dockSize(65, 65));
}

void NewCanvasPage::showWatermarkPicture(const QPixmap& picture)
{
    showOn(m_watermarkButton, picture, dockSize(60, 20));
}

// ---- refresh ------------------------------------------------------------------------

void NewCanvasPage::updateBackgroundState()
{
    JXView* v = view();
    if (!v || !v->page())
        return;
    const bool watermark = documentHasWatermark();
    // Setting the radio buttons here does not run their click handlers, so no default fill is
    // applied. A fill type other than 0, 1 or 7 has no radio button and leaves the controls as
    // they were.
    switch (pageFillKind(v->page())) {
    case 1:
        m_solidFill->setChecked(true);
        m_colorButton->setEnabled(true);
        m_pictureButton->setEnabled(false);
        m_watermarkButton->setEnabled(true);
        m_watermarkBox->setChecked(watermark);
        break;
    case 7:
        m_pictureFill->setChecked(true);
        m_colorButton->setEnabled(false);
        m_pictureButton->setEnabled(true);
        m_watermarkButton->setEnabled(true);
        m_watermarkBox->setChecked(watermark);
        break;
    case 0:
        // Only the controls: a refresh never removes anything from the page.
        m_noFill->setChecked(true);
        m_colorButton->setEnabled(false);
        m_pictureButton->setEnabled(false);
        // Without a fill the watermark button is of use only if a watermark exists; the other two
        // cases enable it regardless.
        m_watermarkButton->setEnabled(watermark);
        m_watermarkBox->setChecked(watermark);
        break;
    default:
        break;
    }
}

void NewCanvasPage::showNoPage()
{
    showOn(m_layoutButton, QPixmap(), dockSize(56, 34));
    showOn(m_themeButton, QPixmap(), dockSize(56, 40));
    showThemeColorPicture(QPixmap());
    showThemeFontName(QString());
    showOn(m_themeFontButton, QPixmap(), dockSize(12, 12));
    showBackgroundPicture(QPixmap());
    showWatermarkPicture(QPixmap());
    m_watermarkShown = -1;
    m_colorButton->setColorSwatch(dockSize(60, 20), QBrush(), true);
    m_rainbowGallery->setCheckedIndex(-1);
    // The casts give the list one element type; the compiler cannot deduce one from different
    // widget pointers.
    for (QAbstractButton* box : {static_cast<QAbstractButton*>(m_layoutAny), static_cast<QAbstractButton*>(m_handDrawn),
                                 static_cast<QAbstractButton*>(m_watermarkBox)})
        box->setChecked(false);
    // No fill kind is chosen: the radio buttons leave their group to clear.
    for (QAbstractButton* fill : {static_cast<QAbstractButton*>(m_noFill), static_cast<QAbstractButton*>(m_solidFill),
                                  static_cast<QAbstractButton*>(m_pictureFill)}) {
        // Qt ignores setChecked(false) on the checked button of an exclusive set, so without this
        // the last choice would stay marked. Exclusivity is turned back on right after, for later
        // clicks.
        fill->setAutoExclusive(false);
        fill->setChecked(false);
        fill->setAutoExclusive(true);
    }
    for (QWidget* w : {static_cast<QWidget*>(m_colorButton), static_cast<QWidget*>(m_pictureButton),
                       static_cast<QWidget*>(m_watermarkButton)})
        w->setEnabled(false);
}

void NewCanvasPage::updateFromPage()
{
    JXView* v = view();
    if (!m_frame || !v || !v->page())
        return;
    JXPage* page = v->page();
    // The layout shown is that of the active topic, or of the page's central topic if none is
    // active.
    JXMMShape* topic = v->activeMMShape();
    if (!topic)
        topic = page->centerTopic(false);
    m_frame->commands<PageStyleCommands>()->refillSelectionGallery();
    int layoutItem = -1;
    if (RibbonGalleryGroup* group = m_frame->commands<PageStyleCommands>()->layoutGroup(); group && topic) {
        // A topic whose own code is 0 falls back on the page's layout code. The items carry their
        // code under key 257; if none matches, layoutItem stays -1 and the button's picture is not
        // touched.
        const int code = topic->layoutCode() ? topic->layoutCode() : page->layoutCode();
        for (int i = 0; i < group->itemCount(); ++i)
            if (group->item(i)->data(257).toInt() == code) {
                layoutItem = i;
                break;
            }
    }
    ThemeManager& themes = ThemeManager::instance();
    const int themeItem = themes.indexOf(themes.themeByID(page->themeId()));
    // Colour theme numbers start at 1, so number 1 is item 0. Number 0 gives -1, which the range
    // test further down rejects.
    const int colorItem = page->colorThemeNo() - 1;
    // Text theme ids count from 40 here: 40 gives 0, 45 gives 5, and 39 or less gives -1, which
    // leaves the font button unchanged.
    const int fontItem = page->textThemeId() > 39 ? int(page->textThemeId()) - 40 : -1;

    // Must run before the picture button is tested below, because it decides whether that button
    // is enabled.
    updateBackgroundState();
    m_rainbowGallery->setCheckedIndex(page->rainbowMode());
    m_layoutAny->setChecked(page->isLayoutAny());
    m_layoutAny->setEnabled(page->canLayoutAny());
    m_layoutAny->setToolTip(page->canLayoutAny()
                                ? QString()
                                : tr("The current layout or connector format does not support this function."));
    if (RibbonGalleryGroup* group = m_frame->commands<PageStyleCommands>()->layoutGroup(); group && layoutItem >= 0)
        showOn(m_layoutButton, group->item(layoutItem)->pixmap(), dockSize(56, 34));
    // Only the page's own theme is drawn here; the drop-down draws the others when it opens.
    if (Theme* theme = themes.themeByID(page->themeId()); theme && themeItem >= 0) {
        const QString family = pagestyle::themePictureFamily(page->layoutCode(), page->isLayoutFishBone());
        showOn(m_themeButton, pagestyle::themeThumbnail(*theme, family, pagestyle::themePictureSize()), dockSize(56, 40));
    }
    // The page's own colours: its number may name a colour theme that is gone.
    if (ThemeColor* colours = page->themeColor())
        showThemeColorPicture(m_frame->commands<PageStyleCommands>()->colorThemePreview(colours));
    else if (RibbonGalleryGroup* group = m_frame->commands<PageStyleCommands>()->colorThemeGroup(); group && colorItem >= 0 && colorItem < group->itemCount())
        showThemeColorPicture(group->item(colorItem)->pixmap());
    if (ThemeText* text = themes.textThemeByID(page->textThemeId()); text && fontItem >= 0) {
        m_themeFontButton->setLabelText(text->name);
        showOn(m_themeFontButton, m_frame->commands<PageStyleCommands>()->textThemePreview(text), dockSize(12, 12));
    }
    if (m_pictureButton->isEnabled() && pageFillKind(page) == 7) {
        // The picture number starts at 1: number 3 is item 2. Numbers below 1 or beyond the group
        // are skipped, so item() gets a valid index.
        const int n = page->fill().pictureNumber();
        RibbonGalleryGroup* group = m_frame->commands<PageStyleCommands>()->pageBackgroundGroup();
        if (group && n >= 1 && n <= group->itemCount())
            showBackgroundPicture(group->item(n - 1)->pixmap());
    }
    if (JXDocument* doc = v->document(); doc && doc->watermark.kind == 1) {
        // The watermark's text and direction are matched to a preset, and the preset to a gallery
        // position. The picture and m_watermarkShown are changed together, and only for a position
        // of 0 or more, so they keep describing the same entry.
        const int preset = pagestyle::watermarkPresetOf(doc->watermark.text, doc->watermark.diagonal == 1);
        const int position = pagestyle::watermarkPositionOf(preset);
        if (position >= 0) {
            showWatermarkPicture(m_frame->commands<PageStyleCommands>()->watermarkPreview(preset));
            m_watermarkShown = position;
        }
    }
    m_colorButton->setColorSwatch(dockSize(60, 20), QBrush(page->backgndColor()), false);
    m_handDrawn->setChecked(page->effectIndex() != 0);
    updateThemeFontEnabled();
}
