// The legacy format panel: construction and the commands of its menus.
#include "FormatPage.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QLabel>
#include <QRadioButton>
#include <QStandardPaths>
#include <QVBoxLayout>

#include "AppFrame.h"
#include "CustomBtn.h"
#include "CustomCheckBox.h"
#include "CustomDialog.h"
#include "DataFormat.h"
#include "FacadeClipartDialog.h"
#include "FillDialog.h"
#include "GalleryInMenuMake.h"
#include "GalleryItemColor.h"
#include "GalleryMenu.h"
#include "JXConfig.h"
#include "JXImage.h"
#include "JXLineFormat.h"
#include "JXMMShape.h"
#include "JXMultiSel.h"
#include "JXPage.h"
#include "JXRecentFileManager.h"
#include "JXView.h"
#include "LineDialog.h"
#include "MdiView.h"
#include "NewMapStyle.h"
#include "OfficeStyle.h"
#include "PageStyleCommands.h"
#include "PanelLook.h"
#include "RibbonGallery.h"
#include "ShadowDialog.h"
#include "SharedColorDialog.h"
#include "StyleButton.h"
#include "StylePictures.h"
#include "ThemeRecords.h"
#include "TopicCommands.h"
#include "UnitUtil.h"

using namespace Qtitan;

namespace {

// Value menus of the table of commands.
enum ValueMenu {
    // These values index the events and marks tables in applyValue, which hold one entry per value
    // in this order. A new value needs its entry at the same place in both tables and a case in
    // the switch.
    BranchWeight, LineWeight, Thickness, BranchArrow, LineArrows, BranchDash, LineDashes, Rounding, BeginArrow,
    EndArrow, Shadow, Shape
};

// The picked item's place in its group, separators counted.
int pickedIndex(RibbonGalleryItem* item)
{
    // No item gives -1, which callers must rule out before they use the result as a value. An item
    // outside a group reports its own index instead.
    if (!item)
        return -1;
    return item->group() ? item->group()->indexOf(item) : item->getIndex();
}

void checkOnce(RibbonGallery* gallery, RibbonGalleryItem* item)
{
    // The mark is set only when it moves to another item, and a null gallery is ignored, so
    // applyValue can pass the empty entries of its marks table.
    if (gallery && gallery->getCheckedItem() != item)
        gallery->setCheckedItem(item);
}

} // namespace

FormatPage::FormatPage(QWidget* parent)
    : QWidget(parent)
    , m_frame(AppFrame::of(parent))
{
    // The names stand in the order of the gallery items, since setGalleryTip looks them up by item
    // index. They must be set before build(), which makes one line effect item per name.
    m_rainbowNames = QStringList{tr("Single Color"), tr("Rainbow"), tr("Symmetrical"), tr("Alternate")};
    m_effectNames = QStringList{tr("Normal Style"), tr("Hand-Drawn Style")};
    build();
}

MdiView* FormatPage::canvas() const
{
    // Null when the page has no frame or the frame has no open map. The commands below therefore
    // test the result before using it.
    return m_frame ? m_frame->mdiView() : nullptr;
}

JXView* FormatPage::view() const
{
    return canvas();
}

FormatPage::Menu FormatPage::makeMenu(const QString& objectName, void (FormatPage::*show)(),
                                      void (FormatPage::*click)(RibbonGalleryItem*),
                                      void (FormatPage::*hover)(RibbonGalleryItem*), void (FormatPage::*leaveSlot)(),
                                      RibbonGalleryGroup* shared)
{
    // The menu's four events are bound to slots of this page, and show and leave may be null.
    // Passing a shared group makes two menus show the same items, so their indexes mean the same
    // in both.
    Menu m = makeGalleryInMenu(this, this, shared, show, click, hover, leaveSlot);
    m.menu->setObjectName(objectName);
    m.gallery->setScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m.gallery->setLabelsVisible(true);
    QVBoxLayout* layout = galleryLayout(m);
    m.menu->setMenuLayout(layout, QSize(240, 240), 0);
    return m;
}

namespace {
StyleButton* menuButton(const QString& text, QMenu* menu, QWidget* parent)
{
    auto* b = new StyleButton(parent);
    b->setText(text);
    b->setToolTip(text);
    // InstantPopup opens the menu on a press, so the button has no click action of its own.
    b->setPopupMode(QToolButton::InstantPopup);
    if (menu)
        b->setMenu(menu);
    return b;
}

CustomBtn* actionButton(const QString& text, QWidget* parent)
{
    return new CustomBtn(QIcon(), text, parent, false, true);
}
} // namespace

void FormatPage::build()
{
    // Item sizes are given for a scale of 1 and multiplied by this factor: at 1.5 a picture of 50
    // by 40 becomes 75 by 60.
    const double s = UnitUtil::dpiScale96();
    // The four colour menus show this one group, so a change to its items appears in all four. It
    // also means that an item can be replaced while its click is still being handled; see
    // pickColor.
    RibbonGalleryGroup* colours = PageStyleCommands::s_shapeColorGroup;
    branchLineColor = makeMenu(QStringLiteral("branchLineColorMenu"), &FormatPage::showBranchLineColorPanel,
                               &FormatPage::branchLineColorClicked, &FormatPage::branchLineColorHover,
                               &FormatPage::branchLineColorLeave, colours);
    branchFill = makeMenu(QStringLiteral("branchFillMenu"), &FormatPage::showBranchFillPanel, &FormatPage::branchFillColorClicked,
                          &FormatPage::branchFillColorHover, &FormatPage::branchFillColorLeave, colours);
    fill = makeMenu(QStringLiteral("fillColorMenu"), &FormatPage::showFillColorPanel, &FormatPage::itemClickedStyleFill,
                    &FormatPage::itemMoveHoverStyleFill, &FormatPage::hoverLeave, colours);
    lineColor = makeMenu(QStringLiteral("lineColorMenu"), &FormatPage::showLineColorPanel, &FormatPage::itemClickedStyleLineClr,
                         &FormatPage::itemMoveHoverStyleLineClr, &FormatPage::hoverLeave, colours);
    branchWeight = makeMenu(QStringLiteral("branchWeightMenu"), &FormatPage::showBranchWeightMenu, &FormatPage::branchLineWeightClicked,
                            &FormatPage::branchLineWeightHover, &FormatPage::branchLineWeightLeave);
    lineWeight = makeMenu(QStringLiteral("lineWeightMenu"), &FormatPage::showLineWeightMenu, &FormatPage::itemClickedStyleLineWeight,
                          &FormatPage::itemMoveHoverStyleLineWeight, &FormatPage::hoverLeave);
    thickness = makeMenu(QStringLiteral("thicknessMenu"), &FormatPage::showBranchStyleMenu, &FormatPage::branchThicknessClicked,
                         &FormatPage::brachThicknessHover, &FormatPage::branchThicknessLeave);
    rounding = makeMenu(QStringLiteral("roundingMenu"), &FormatPage::showBranchRoundMenu, &FormatPage::lineRoundItemClicked,
                        &FormatPage::itemMoveHoverLineRound, &FormatPage::hoverLeave);
    branchArrow = makeMenu(QStringLiteral("branchArrowMenu"), &FormatPage::showBranchArrowMenu, &FormatPage::branchLineArrowClicked,
                           &FormatPage::branchLineArrowHover, &FormatPage::branchLineArrowLeave);
    // The two arrow menus share the arrow group, the two dash menus the dash group.
    lineArrow = makeMenu(QStringLiteral("lineArrowMenu"), &FormatPage::showMMConnectArrowsMenu,
                         &FormatPage::itemClickedMMConnectClrArrows, &FormatPage::itemMoveHoverMMConnectClrArrows,
                         &FormatPage::hoverLeave, branchArrow.group);
    branchDash = makeMenu(QStringLiteral("branchDashMenu"), &FormatPage::showBranchDashMenu, &FormatPage::branchLineDashClicked,
                          &FormatPage::branchLineDashHover, &FormatPage::branchLineDashLeave);
    // The dash group is read from branchDash here, so that menu must already be made; the same
    // order holds for branchArrow and lineArrow above.
    lineDash = makeMenu(QStringLiteral("lineDashMenu"), &FormatPage::showLineDashesMenu, &FormatPage::itemClickedStyleLineClrDashes,
                        &FormatPage::itemMoveHoverStyleLineClrDashes, &FormatPage::hoverLeave, branchDash.group);
    shape = makeMenu(QStringLiteral("shapeMenu"), &FormatPage::showChangeShapeMenu, &FormatPage::itemClickedMMReplaceShape,
                     &FormatPage::itemHoverMMReplaceShape, &FormatPage::replaceShapeLeaveGallery);
    shadow = makeMenu(QStringLiteral("shadowMenu"), &FormatPage::showShadowPopMenu, &FormatPage::itemClickedStyleShadow,
                      &FormatPage::itemMoveHoverStyleShadow, &FormatPage::itemLeaveStyleShadow);
    // Hiding the menu empties its group, so the shadow items exist only around a showing and have
    // to be added again for the next one.
    connect(shadow.menu, &QMenu::aboutToHide, this, &FormatPage::hideShadowPopMenu);
    // No leave slot is needed because hovering only sets a tooltip, so there is no preview on the
    // canvas to take back.
    textPath = makeMenu(QStringLiteral("textPathMenu"), &FormatPage::showTextPathMenu, &FormatPage::textPathItemClicked,
                        &FormatPage::itemMoveHoverTextPath, nullptr);
    beginArrow = makeMenu(QStringLiteral("beginArrowMenu"), &FormatPage::showRelationBeginTypeMenu, &FormatPage::beginTypeItemClicked,
                          &FormatPage::itemMoveHoverBeginType, &FormatPage::hoverLeave);
    endArrow = makeMenu(QStringLiteral("endArrowMenu"), &FormatPage::showRelationEndTypeMenu, &FormatPage::endTypeItemClicked,
                        &FormatPage::itemMoveHoverEndType, &FormatPage::hoverLeave);
    imagePosition = makeMenu(QStringLiteral("imagePositionMenu"), &FormatPage::showImgPostionMenu, &FormatPage::imgPositionItemClicked,
                             &FormatPage::imgPositionItemHover, nullptr);
    // No show slot here, nor for the next two menus: their items do not depend on the selection
    // and are added once, further down.
    rainbow = makeMenu(QStringLiteral("rainbowMenu"), nullptr, &FormatPage::rainbowGalleryClicked, &FormatPage::rainbowGalleryHover,
                       &FormatPage::hoverLeavePage);
    effect = makeMenu(QStringLiteral("effectMenu"), nullptr, &FormatPage::effectGalleryClicked, &FormatPage::effectGalleryHover,
                      &FormatPage::hoverLeavePage);
    pictureMode = makeMenu(QStringLiteral("pictureModeMenu"), nullptr, &FormatPage::facadePatternClicked,
                           &FormatPage::facadePatternHover, nullptr);

    // The items built with the panel.
    const bool dark = OfficeStyle::s_isOffice2013Dark;
    // The item index is stored as the arrow type by applyValue, so the order must match the type
    // numbers 0 to 49, with no separator among them.
    for (int i = 0; i < 50; ++i) {
        beginArrow.group->addItem(QString(), StylePictures::arrowType(i, true, dark), QColor(), 3, int(165 * s), QString());
        endArrow.group->addItem(QString(), StylePictures::arrowType(i, false, dark), QColor(), 3, int(165 * s), QString());
    }
    static const char* const positions[] = {QT_TR_NOOP("Top"), QT_TR_NOOP("Left"), QT_TR_NOOP("Bottom"), QT_TR_NOOP("Right"),
                                            QT_TR_NOOP("Behind the text")};
    // The index of a name is the position handed to setMapImagePosition: Top is 0 and Behind the
    // text is 4. Reordering the names alone would make the menu apply the wrong position.
    for (int i = 0; i < 5; ++i)
        imagePosition.group->addItemFromMap(tr(positions[i]), i, StylePictures::picturePosition(i),
                                            QSize(int(50 * s), int(40 * s)), QColor(), 1);
    const QString rainbowFolder = UnitUtil::isSmallImgReal() ? QStringLiteral(":/dock/image32/dock/rainbow/")
                                                             : QStringLiteral(":/dock/image/dock/rainbow/");
    // The picture files are numbered from 1 and the modes from 0, so mode 0 shows rainbow_1.png
    // and mode 3 shows rainbow_4.png.
    for (int i = 0; i < 4; ++i) {
        const QString path = rainbowFolder + QStringLiteral("rainbow_%1.png").arg(i + 1);
        rainbow.group->addItemFromMap(QString(), i, QPixmap(path), QSize(int(50 * s), int(40 * s)), QColor(), 1)->setImagePath(path);
    }
    for (int i = 0; i < m_effectNames.size(); ++i)
        effect.group->addItemFromMap(m_effectNames.at(i), i, StylePictures::taper(i == 0 ? 0 : 2),
                                     QSize(int(50 * s), int(40 * s)), QColor(), 1);
    // facadePatternClicked goes by these indexes: 0 puts a picture behind the text, any other
    // opens the clip art dialog. The picture is the one used for position 4 of the image position
    // menu.
    pictureMode.group->addItemFromMap(tr("Image Only with Text Floating on it"), 0, StylePictures::picturePosition(4),
                                      QSize(int(50 * s), int(40 * s)), QColor(), 1);
    pictureMode.group->addItemFromMap(tr("Clip Art"), 1, StylePictures::glyph(QStringLiteral("noShape"), int(32 * s)),
                                      QSize(int(50 * s), int(40 * s)), QColor(), 1);

    // The panel: one row per command.
    auto* form = new QFormLayout;
    branchLineButton = menuButton(tr("Branch Line Colors"), branchLineColor.menu, this);
    branchFillButton = menuButton(tr("Branch Fill"), branchFill.menu, this);
    fillButton = menuButton(tr("Fill"), fill.menu, this);
    lineButton = menuButton(tr("Line Colors"), lineColor.menu, this);
    galleryFillSwatch = new StyleButton(this);
    dialogFillSwatch = new StyleButton(this);
    // The two swatches only display a colour and cannot be pressed. pickColor paints the first
    // with fills taken from the gallery, dialogColor the second with fills taken from the colour
    // dialog.
    galleryFillSwatch->setEnabled(false);
    dialogFillSwatch->setEnabled(false);
    form->addRow(tr("Branch line"), branchLineButton);
    form->addRow(tr("Branch fill"), branchFillButton);
    form->addRow(tr("Branch weight"), menuButton(tr("Branch Weight"), branchWeight.menu, this));
    form->addRow(tr("Branch thickness"), menuButton(tr("Thickness"), thickness.menu, this));
    form->addRow(tr("Line round"), menuButton(tr("Line Round"), rounding.menu, this));
    form->addRow(tr("Branch arrow"), menuButton(tr("Branch Arrow"), branchArrow.menu, this));
    form->addRow(tr("Branch dash"), menuButton(tr("Branch Dash"), branchDash.menu, this));
    form->addRow(tr("Shape"), menuButton(tr("Shape"), shape.menu, this));
    auto* fillRow = new QHBoxLayout;
    fillRow->addWidget(fillButton);
    fillRow->addWidget(galleryFillSwatch);
    fillRow->addWidget(dialogFillSwatch);
    form->addRow(tr("Fill"), fillRow);
    form->addRow(tr("Line color"), lineButton);
    noLineButton = new QCheckBox(tr("No Line"), this);
    // clicked is sent for user input only, so code that sets the box to show the selection's state
    // does not change the line.
    connect(noLineButton, &QCheckBox::clicked, this, &FormatPage::noLine);
    form->addRow(QString(), noLineButton);
    form->addRow(tr("Weight"), menuButton(tr("Weight"), lineWeight.menu, this));
    form->addRow(tr("Dashes"), menuButton(tr("Dashes"), lineDash.menu, this));
    form->addRow(tr("Arrows"), menuButton(tr("Arrows"), lineArrow.menu, this));
    form->addRow(tr("Shadow"), menuButton(tr("Shadow"), shadow.menu, this));
    form->addRow(tr("Text path"), menuButton(tr("Text Path"), textPath.menu, this));
    form->addRow(tr("Begin arrow"), menuButton(tr("Begin Arrow"), beginArrow.menu, this));
    form->addRow(tr("End arrow"), menuButton(tr("End Arrow"), endArrow.menu, this));
    form->addRow(tr("Picture"), menuButton(tr("Picture Mode"), pictureMode.menu, this));
    form->addRow(tr("Picture position"), menuButton(tr("Image Position"), imagePosition.menu, this));
    widthBox = new QDoubleSpinBox(this);
    heightBox = new QDoubleSpinBox(this);
    for (QDoubleSpinBox* box : {widthBox, heightBox}) {
        // The lower limit of 1 keeps the height from being zero when a ratio is taken from the
        // boxes. With no decimals, a computed size is rounded to a whole number when it is set.
        box->setRange(1, 10000);
        box->setDecimals(0);
    }
    // editingFinished comes on Enter or when the box loses focus, so typing 250 resizes the
    // picture once and not after every digit.
    connect(widthBox, &QDoubleSpinBox::editingFinished, this, &FormatPage::spinBoxWidthFinished);
    connect(heightBox, &QDoubleSpinBox::editingFinished, this, &FormatPage::spinBoxHeightFinished);
    form->addRow(tr("Width"), widthBox);
    form->addRow(tr("Height"), heightBox);
    keepRatioButton = new QRadioButton(tr("Keep Ratio"), this);
    // A radio button that is auto-exclusive cannot be unchecked by clicking it. Turning that off
    // lets this one work as an on and off switch.
    keepRatioButton->setAutoExclusive(false);
    // toggled, unlike clicked, is also sent when code changes the button, so setting it from
    // outside runs imageFixRaidoChanged, takes a new ratio and stores the option.
    connect(keepRatioButton, &QRadioButton::toggled, this, &FormatPage::imageFixRaidoChanged);
    applyAllButton = new QCheckBox(tr("Apply to All Pictures"), this);
    connect(applyAllButton, &QCheckBox::toggled, this, &FormatPage::applyAllImageChanged);
    form->addRow(QString(), keepRatioButton);
    form->addRow(QString(), applyAllButton);
    freeLayoutBox = new CustomCheckBox(tr("Free Layout"), this);
    connect(freeLayoutBox, &QCheckBox::clicked, this, &FormatPage::layoutAnyCheckBoxClicked);
    form->addRow(QString(), freeLayoutBox);
    form->addRow(tr("Rainbow"), menuButton(tr("Rainbow"), rainbow.menu, this));
    form->addRow(tr("Line effect"), menuButton(tr("Hand-Drawn Style"), effect.menu, this));

    auto* more = new QHBoxLayout;
    // The texts are only marked for translation here and translated when the buttons are made. A
    // further button needs just a row with its text and slot.
    const struct {
        const char* text;
        void (FormatPage::*slot)();
    } actions[] = {
        {QT_TR_NOOP("Add Picture"), &FormatPage::addPicture},
        {QT_TR_NOOP("Background Picture"), &FormatPage::insertFromFile},
        {QT_TR_NOOP("More Fill"), &FormatPage::moreFillOptions},
        {QT_TR_NOOP("More Line"), &FormatPage::moreLineOptions},
        {QT_TR_NOOP("More Shadow"), &FormatPage::moreShadowOptions},
    };
    auto* column = new QVBoxLayout(this);
    column->addLayout(form);
    for (const auto& a : actions) {
        CustomBtn* b = actionButton(tr(a.text), this);
        connect(b, &QPushButton::clicked, this, a.slot);
        more->addWidget(b);
    }
    column->addLayout(more);
    column->addStretch();
}

void FormatPage::updateDialogStyles()
{
    // A dialog is null until its command is first used, so those not opened yet are passed over.
    for (CustomDialog* d : std::initializer_list<CustomDialog*>{m_fillDialog, m_lineDialog, m_shadowDialog})
        if (d)
            d->updateShadowStyle();
}

// ---- colours

void FormatPage::pickColor(RibbonGalleryItem* item, ColorTarget target, bool preview)
{
    // An item that carries no colour, or no item at all, fails the cast and the pick is ignored.
    auto* colourItem = dynamic_cast<GalleryItemColor*>(item);
    if (!colourItem)
        return;
    if (!preview) {
        // Fill and line picks are logged only when they come from the buttons numbered 23 and 24,
        // or 25 and 26. Other sources leave the label null and nothing is logged, though the
        // colour is still applied.
        const int source = lastStyleButtonItemSource;
        const char* label = target == BranchLine ? "Branch Line Colors"
                          : target == BranchFill ? "Branch Fill"
                          : target == Fill ? (source == 23 ? "Fill" : source == 24 ? "Clipart Fill" : nullptr)
                                           : (source == 25 ? "Line Colors" : source == 26 ? "Clipart Line Colors" : nullptr);
        if (label)
            DataFormat::data_event2("NavigationBar", "Topic Format", label, 0);
    }
    JXView* v = view();
    if (!v)
        return;
    // A click refreshes the shared group (the item goes): read it first.
    const JXColor c = colourItem->color();
    // The place goes with the colour into the recent list. Item 100 gives 2 and item 40 gives -58;
    // a colour from the dialog has no place in the group and is passed as -1.
    const int position = pickedIndex(item) - 98;
    switch (target) {
    case BranchLine: v->setBranchLineColor(c, preview); break;
    case BranchFill: v->setBranchFillColor(c, preview); break;
    case Fill: v->setFillColor(c, preview); break;
    case Line: v->setLineFmtColor(c, preview); break;
    }
    // A hover ends here: it may show the colour on the canvas, but must not repaint the buttons or
    // enter the recent list.
    if (preview)
        return;
    const QBrush brush(c.qColor());
    switch (target) {
    case BranchLine: branchLineButton->setColor(brush); break;
    case BranchFill: branchFillButton->setColor(brush); break;
    case Fill:
        fillButton->setColor(brush);
        galleryFillSwatch->setColor(brush);
        break;
    case Line: break;
    }
    // name() gives the colour as #rrggbb, so transparency is not kept in the recent list.
    JXConfig::instance().insertShapeColor(c.qColor().name(), position);
    if (m_frame) {
        m_frame->commands<PageStyleCommands>()->refreshColorBar();
        // This comes last because updating the galleries can remove the clicked item. From here on
        // only the copied colour may be used, not the item.
        m_frame->commands<PageStyleCommands>()->updateRecentColorGalleries(true);
    }
}

void FormatPage::dialogColor(ColorTarget target)
{
    if (target == Line)
        DataFormat::data_event2("NavigationBar", "Topic Format", "More Line Colors", 0);
    JXView* v = view();
    if (!v)
        return;
    // Indexed by target, so the order must follow ColorTarget. 32 and 64 are also the kinds that
    // the leave slots of the two branch colour menus pass.
    static const unsigned codes[] = {32, 64, 500, 120};
    // The canvas supplies the colour the dialog starts with, and c holds the chosen one
    // afterwards. Cancelling returns before anything has been changed.
    QColor c = v->refectMoreColor(codes[target]);
    if (!pickColorWithDialog(c))
        return;
    addCustomColor(c);
    // The dialog runs its own event loop, during which the map may have been closed or switched.
    // The view is therefore fetched again instead of using the earlier pointer.
    v = view();
    if (!v)
        return;
    const QBrush brush(c);
    switch (target) {
    case BranchLine:
        v->setBranchLineColor(JXColor(c), false);
        branchLineButton->setColor(brush);
        break;
    case BranchFill:
        v->setBranchFillColor(JXColor(c), false);
        branchFillButton->setColor(brush);
        break;
    // The gallery swatch is left alone here, so the two swatches go on showing the last gallery
    // fill and the last dialog fill side by side.
    case Fill:
        v->setFillColor(JXColor(c), false);
        fillButton->setColor(brush);
        dialogFillSwatch->setColor(brush);
        break;
    case Line:
        v->setLineFmtColor(JXColor(c), false);
        lineButton->setColor(brush);
        break;
    }
    JXConfig::instance().insertShapeColor(c.name(), -1);
    if (m_frame) {
        m_frame->commands<PageStyleCommands>()->refreshColorBar();
        m_frame->commands<PageStyleCommands>()->updateRecentColorGalleries(true);
    }
}

void FormatPage::branchLineColorClicked(RibbonGalleryItem* item) { pickColor(item, BranchLine, false); }
void FormatPage::branchLineColorHover(RibbonGalleryItem* item) { pickColor(item, BranchLine, true); }
void FormatPage::branchLineColorLeave() { leave(32); }
void FormatPage::branchLineColorMore() { dialogColor(BranchLine); }
void FormatPage::branchFillColorClicked(RibbonGalleryItem* item) { pickColor(item, BranchFill, false); }
void FormatPage::branchFillColorHover(RibbonGalleryItem* item) { pickColor(item, BranchFill, true); }
void FormatPage::branchFillColorMore() { dialogColor(BranchFill); }
void FormatPage::branchFillColorLeave() { leave(64); }
void FormatPage::itemClickedStyleFill(RibbonGalleryItem* item) { pickColor(item, Fill, false); }
void FormatPage::itemMoveHoverStyleFill(RibbonGalleryItem* item) { pickColor(item, Fill, true); }
void FormatPage::moreFillColor() { dialogColor(Fill); }
void FormatPage::itemClickedStyleLineClr(RibbonGalleryItem* item) { pickColor(item, Line, false); }
void FormatPage::itemMoveHoverStyleLineClr(RibbonGalleryItem* item) { pickColor(item, Line, true); }
void FormatPage::moreLineColors() { dialogColor(Line); }

void FormatPage::noFill()
{
    if (JXView* v = view())
        v->setFillNoneOrSolid(true, false);
    // Light grey stands for no colour on the button. It is set without a canvas too, and noLine
    // does the same for the line button.
    fillButton->setColor(QBrush(QColor(220, 220, 220)));
}

void FormatPage::noLine()
{
    if (JXView* v = view())
        v->setLineFmtNone(false);
    lineButton->setColor(QBrush(QColor(220, 220, 220)));
}

// The kind tells the canvas which preview to end. The branch menus pass a bit of their own: 4
// thickness, 8 arrow, 16 weight, 32 line colour, 64 fill and 128 dash. The menus that use
// hoverLeave pass 0.
void FormatPage::leave(unsigned kind)
{
    if (JXView* v = view())
        v->hoverLeave(kind, false);
}

void FormatPage::hoverLeave() { leave(0); }

// ---- value menus

int FormatPage::shadowModeOfItem(int i)
{
    // Turns a place in the shadow menu into a mode by taking off the separators before it. Item 1
    // gives 0, 3 gives 1, 11 gives 9, 13 gives 10, 21 gives 18 and 23 gives 19. The modes run on
    // without repeats only if places 0, 2, 12 and 22 are separators, which applyValue skips.
    if (i < 2)
        return i - 1;
    if (i < 12)
        return i - 2;
    if (i < 22)
        return i - 3;
    return i - 4;
}

// Shared path of the value menus, for hover and click alike. The item's place in its group is the
// value, so the order in which a menu is filled decides what gets applied. The menu argument
// indexes two tables without a range test and must be a ValueMenu.
void FormatPage::applyValue(int menu, RibbonGalleryItem* item, bool preview)
{
    const int i = pickedIndex(item);
    if (!preview) {
        struct Event
        {
            const char* action;
            const char* label;
        };
        // A null action means nothing is logged here. branchThicknessClicked logs its own event,
        // with the picked number, before it calls this method, and shapes are logged by
        // itemClickedMMReplaceShape.
        static const Event events[] = {
            {"Topic Format", "Branch Weight"}, {"Topic Format", "Weight"}, {nullptr, nullptr},
            {"Topic Format", "Branch Arrow"}, {"Topic Format", "Branch Arrows"}, {"Topic Format", "Branch Dash"},
            {"Topic Format", "Dashes"}, {"Topic Format", "Line Round"}, {"Topic Format", "Relationship Begin Arrow"},
            {"Topic Format", "Relationship End Arrow"}, {"Topic Format", "Shadow"}, {nullptr, nullptr},
        };
        if (events[menu].action)
            DataFormat::data_event2("NavigationBar", events[menu].action, events[menu].label, 0);
    }
    JXView* v = view();
    if (!v || !item)
        return;
    // Galleries whose check mark moves on a click, in ValueMenu order. Null entries are left
    // unmarked here; the rounding menu is marked further down, on a condition.
    RibbonGallery* marks[] = {branchWeight.gallery, lineWeight.gallery, nullptr, branchArrow.gallery, lineArrow.gallery,
                              branchDash.gallery, lineDash.gallery, nullptr, nullptr, nullptr, nullptr, nullptr};
    if (!preview)
        checkOnce(marks[menu], item);
    using Pick = NewMapStyle::LinePick;
    // Begin and end arrows fill in just the one field they change. The code passed with it, 107 or
    // 109, tells setLineFormat which field that is.
    JXLineFormat line;
    switch (menu) {
    case BranchWeight: NewMapStyle::applyLinePick(v, Pick::BranchWeight, i, preview); break;
    case LineWeight: NewMapStyle::applyLinePick(v, Pick::LineWeight, i, preview); break;
    case Thickness: v->setBranchThickness(i, preview); break;
    case BranchArrow: NewMapStyle::applyLinePick(v, Pick::BranchArrow, i, preview); break;
    case LineArrows: NewMapStyle::applyLinePick(v, Pick::LineArrow, i, preview); break;
    case BranchDash: NewMapStyle::applyLinePick(v, Pick::BranchDash, i, preview); break;
    case LineDashes: NewMapStyle::applyLinePick(v, Pick::LineDash, i, preview); break;
    case Rounding:
        // The mark moves only if the canvas took the corner value, so a refused pick leaves the
        // old mark in place.
        if (NewMapStyle::applyLinePick(v, Pick::Corner, i, preview) && !preview)
            checkOnce(rounding.gallery, item);
        break;
    case BeginArrow:
        line.beginArrow.type = qint16(i);
        v->setLineFormat(line, 107, preview);
        break;
    case EndArrow:
        line.endArrow.type = qint16(i);
        v->setLineFormat(line, 109, preview);
        break;
    case Shadow:
        // Separators count as places in the group but stand for no mode. Without this test, item 2
        // would set mode 0, the same as item 1.
        if (!item->isSeparator())
            v->setShadowMode(shadowModeOfItem(i), preview);
        break;
    default: break;
    }
}

void FormatPage::branchLineWeightClicked(RibbonGalleryItem* item) { applyValue(BranchWeight, item, false); }
void FormatPage::branchLineWeightHover(RibbonGalleryItem* item) { applyValue(BranchWeight, item, true); }
void FormatPage::branchLineWeightLeave() { leave(16); }
void FormatPage::itemClickedStyleLineWeight(RibbonGalleryItem* item) { applyValue(LineWeight, item, false); }
void FormatPage::itemMoveHoverStyleLineWeight(RibbonGalleryItem* item) { applyValue(LineWeight, item, true); }

void FormatPage::branchThicknessClicked(RibbonGalleryItem* item)
{
    if (!item || !m_frame)
        return;
    // The event carries the picked place, so item 3 is logged as "Thickness3". A missing item has
    // already returned, so -1 is not logged.
    DataFormat::data_event2("NavigationBar", "Branch Thickness", QStringLiteral("Thickness%1").arg(pickedIndex(item)), 0);
    applyValue(Thickness, item, false);
}

void FormatPage::brachThicknessHover(RibbonGalleryItem* item) { applyValue(Thickness, item, true); }
void FormatPage::branchThicknessLeave() { leave(4); }
void FormatPage::branchLineArrowClicked(RibbonGalleryItem* item) { applyValue(BranchArrow, item, false); }
void FormatPage::branchLineArrowHover(RibbonGalleryItem* item) { applyValue(BranchArrow, item, true); }
void FormatPage::branchLineArrowLeave() { leave(8); }
void FormatPage::itemClickedMMConnectClrArrows(RibbonGalleryItem* item) { applyValue(LineArrows, item, false); }
void FormatPage::itemMoveHoverMMConnectClrArrows(RibbonGalleryItem* item) { applyValue(LineArrows, item, true); }
void FormatPage::branchLineDashClicked(RibbonGalleryItem* item) { applyValue(BranchDash, item, false); }
void FormatPage::branchLineDashHover(RibbonGalleryItem* item) { applyValue(BranchDash, item, true); }
void FormatPage::branchLineDashLeave() { leave(128); }
void FormatPage::itemClickedStyleLineClrDashes(RibbonGalleryItem* item) { applyValue(LineDashes, item, false); }
void FormatPage::itemMoveHoverStyleLineClrDashes(RibbonGalleryItem* item) { applyValue(LineDashes, item, true); }
void FormatPage::lineRoundItemClicked(RibbonGalleryItem* item) { applyValue(Rounding, item, false); }
void FormatPage::itemMoveHoverLineRound(RibbonGalleryItem* item) { applyValue(Rounding, item, true); }
void FormatPage::beginTypeItemClicked(RibbonGalleryItem* item) { applyValue(BeginArrow, item, false); }
void FormatPage::itemMoveHoverBeginType(RibbonGalleryItem* item) { applyValue(BeginArrow, item, true); }
void FormatPage::endTypeItemClicked(RibbonGalleryItem* item) { applyValue(EndArrow, item, false); }
void FormatPage::itemMoveHoverEndType(RibbonGalleryItem* item) { applyValue(EndArrow, item, true); }
void FormatPage::itemClickedStyleShadow(RibbonGalleryItem* item) { applyValue(Shadow, item, false); }
void FormatPage::itemMoveHoverStyleShadow(RibbonGalleryItem* item) { applyValue(Shadow, item, true); }
void FormatPage::itemLeaveStyleShadow() { leave(0); }

void FormatPage::itemClickedMMReplaceShape(RibbonGalleryItem* item)
{
    if (!item || !m_frame)
        return;
    const int i = pickedIndex(item);
    // The same menu serves two entry points, told apart by the source number: 28 is logged as the
    // navigation bar, the rest as the right-click menu.
    DataFormat::data_event2(lastStyleButtonItemSource == 28 ? "NavigationBar" : "Right Menu", "Shape Style",
                            QStringLiteral("Style %1").arg(i), 0);
    JXView* v = view();
    if (!v)
        return;
    checkOnce(shape.gallery, item);
    // Shape numbers start at 1 and gallery places at 0, so the first item asks for shape 1. The
    // hover slot below adds the same 1 and must stay in step with this line.
    v->replaceShape(unsigned(i + 1), false);
}

void FormatPage::itemHoverMMReplaceShape(RibbonGalleryItem* item)
{
    if (JXView* v = view(); v && item)
        v->replaceShape(unsigned(pickedIndex(item) + 1), true);
}

void FormatPage::replaceShapeLeaveGallery() { leave(0); }

void FormatPage::textPathItemClicked(RibbonGalleryItem* item)
{
    DataFormat::data_event2("NavigationBar", "Topic Format", "Relationship Text Path", 0);
    if (JXView* v = view(); v && item)
        v->setPathTextStyle(pickedIndex(item));
}

void FormatPage::itemMoveHoverTextPath(RibbonGalleryItem* item)
{
    static const char* const names[] = {QT_TR_NOOP("Normal"), QT_TR_NOOP("Up on path"), QT_TR_NOOP("Down on path"),
                                        QT_TR_NOOP("Middle on path")};
    const int i = pickedIndex(item);
    // Hovering changes only the tooltip; the text path itself is set on a click. The range test
    // keeps a missing item, which gives -1, and places past the four names out of the array.
    if (i >= 0 && i < 4)
        textPath.gallery->setToolTip(tr(names[i]));
}

void FormatPage::imgPositionItemClicked(RibbonGalleryItem* item)
{
    DataFormat::data_event2("NavigationBar", "Topic Format", "Image Position", 0);
    if (JXView* v = view(); v && item)
        v->setMapImagePosition(pickedIndex(item), false, tr("Image Position"));
}

// makeMenu takes a hover slot for every menu. These two menus show no preview, so theirs stay
// empty and need no leave slot to undo anything.
void FormatPage::imgPositionItemHover(RibbonGalleryItem*) {}
void FormatPage::facadePatternHover(RibbonGalleryItem*) {}

void FormatPage::changeCalloutLinkMode(bool on)
{
    if (JXView* v = view())
        v->changeClloutLinkMode(on);
}

void FormatPage::hideShadowPopMenu()
{
    // Runs whenever the shadow menu is about to hide. Item pointers from this group must not be
    // kept beyond that.
    shadow.group->clear();
}

// ---- rainbow, line effect, free layout

void FormatPage::setGalleryTip(RibbonGallery* gallery, const QStringList& names, int i)
{
    // The text colour is written into the tooltip as rich text to suit the dark or light skin.
    // value() gives an empty text for an index outside the list, so -1 does no harm here.
    const QString colour = OfficeStyle::s_isOffice2013Dark ? QStringLiteral("#e4e4e4") : QStringLiteral("#3c3c3c");
    gallery->setToolTip(QStringLiteral("<font color=") + colour + QStringLiteral(">") + names.value(i) + QStringLiteral("</font>"));
}

void FormatPage::rainbowGalleryClicked(RibbonGalleryItem* item)
{
    const int i = pickedIndex(item);
    switch (i) {
    case 0: DataFormat::data_event2("NavigationBar", "Rainbow", "Single Color", 0); break;
    case 1:
        DataFormat::data_event2("NavigationBar", "Rainbow", "Rainbow", 1);
        DataFormat::data_event2("Map_Style", "SL159_Rainbow", "Rainbow_Right", 0);
        break;
    case 2: DataFormat::data_event2("NavigationBar", "Rainbow", "Symmetrical", 2); break;
    case 3: DataFormat::data_event2("NavigationBar", "Rainbow", "Alternate", 3); break;
    default: break;
    }
    JXView* v = view();
    if (!v || !v->page() || !item || !m_frame)
        return;
    bool cover = false;
    // decideThemeCover settles whether the new mode also covers formats the user has set, and can
    // refuse. A refusal returns before the canvas or the check mark has changed.
    if (!m_frame->commands<PageStyleCommands>()->decideThemeCover(v->page()->existCustomFormat(true, false, false), cover))
        return;
    v->changeRainbowMode(i, false, cover);
    checkOnce(rainbow.gallery, item);
}

void FormatPage::rainbowGalleryHover(RibbonGalleryItem* item)
{
    const int i = pickedIndex(item);
    setGalleryTip(rainbow.gallery, m_rainbowNames, i);
    // The preview takes the cover choice straight from the stored themeApplyMode, 0 meaning cover,
    // so moving over the items does not go through decideThemeCover.
    if (JXView* v = view(); v && v->page() && item)
        v->changeRainbowMode(i, true, JXConfig::instance().themeApplyMode == 0);
}

void FormatPage::effectGalleryClicked(RibbonGalleryItem* item)
{
    const int i = pickedIndex(item);
    if (i == 0) {
        DataFormat::data_event2("NavigationBar", "Hand-Drawn Style", "Normal Style", 0);
    } else {
        DataFormat::data_event2("NavigationBar", "Hand-Drawn Style", "Hand-Drawn Style", 0);
        DataFormat::data_event2("Map_Style", "SL160_Hand_Drawn_Style", "Hand_Drawn_Style_Right", 0);
    }
    if (!item)
        return;
    checkOnce(effect.gallery, item);
    // The last argument marks a preview: false here for the click, true in the hover slot below,
    // which hoverLeavePage takes back.
    if (JXView* v = view(); v && v->page())
        v->changeLineEffect(i, false);
}

void FormatPage::effectGalleryHover(RibbonGalleryItem* item)
{
    const int i = pickedIndex(item);
    setGalleryTip(effect.gallery, m_effectNames, i);
    if (JXView* v = view(); v && v->page() && item)
        v->changeLineEffect(i, true);
}

void FormatPage::hoverLeavePage()
{
    // Rainbow and line effect previews change the page and not just the selection, so they end
    // with a call of their own instead of a kind passed to leave().
    if (JXView* v = view())
        v->hoverLeavePage();
}

void FormatPage::layoutAnyCheckBoxClicked(bool on)
{
    if (on)
        DataFormat::data_event2("Map_Style", "SL185_Free_Layout", nullptr, 0);
    // The picture is refreshed on the box that sent the signal, which lets other free layout boxes
    // use this slot too. When the method is called directly the cast gives null and only the
    // layout changes.
    if (auto* box = qobject_cast<CustomCheckBox*>(sender()))
        box->setPixmap(QPixmap(), 142, true);
    if (JXView* v = view(); v && v->page())
        v->setUpLayoutAny(on, true, true, true);
}

// ---- option dialogs

void FormatPage::placeDialog(QWidget* dialog, const QPoint& remembered, bool shadowDialog)
{
    // A point still at its default (0, 0) means the dialog has not been closed yet, and the
    // position is worked out below.
    if (remembered.x() != 0 && remembered.y() != 0) {
        dialog->move(remembered);
        return;
    }
    QMainWindow* window = m_frame ? m_frame->frameWindow() : nullptr;
    QWidget* central = window ? window->centralWidget() : nullptr;
    const double s96 = UnitUtil::dpiScale96();
    const double first = shadowDialog ? UnitUtil::dpiScale() : s96;
    if (central) {
        const QRect c = central->geometry();
        const int right = c.x() + c.width();
        // A dialog too near the right edge moves left and is centred by height. With scale 1 and a
        // central area from 0 to 1600, the limit is 1270: a dialog at 1300 goes to 1100. With top
        // 100, height 800 and a dialog 400 high, its y is 250.
        if (dialog->x() > right - 330 * first) {
            dialog->move(int(right - 500 * s96), (c.y() + c.height() - dialog->height()) / 2);
            return;
        }
    }
    // Not near the right edge: centre in the window. A window 1600 wide and a dialog 300 wide give
    // x 650. Without a window the dialog stays where it is.
    if (window)
        dialog->move(int((window->width() - dialog->width()) * 0.5), int((window->height() - dialog->height()) * 0.5));
}

namespace {
// The object an option dialog edits: the selection, or a multiple selection's reference item.
JXObject* targetObject(JXView* v)
{
    // Null without a view or a selection, and the dialogs are then opened with a null target.
    JXOpeObject* sel = v ? v->selection() : nullptr;
    if (!sel)
        return nullptr;
    if (JXMultiSel* multi = sel->objToMultiSel())
        return multi->refItem();
    return sel;
}

JXItem* targetItem(JXView* v)
{
    JXObject* o = targetObject(v);
    // The line and shadow dialogs edit items, so an object that is not an item gives null, just as
    // no selection does.
    return o ? o->objToItem() : nullptr;
}
} // namespace

void FormatPage::moreFillOptions()
{
    DataFormat::data_event2("NavigationBar", "Topic Format", "More Fill", 0);
    JXView* v = view();
    if (!m_frame || !v)
        return;
    // The dialog is made on first use and then kept. The connection belongs inside this block;
    // made on each opening, it would run closeFillDialog several times per close.
    if (!m_fillDialog) {
        m_fillDialog = new FillDialog(m_frame, frameWidget(m_frame));
        connect(m_fillDialog, &CustomDialog::closeClicked, this, &FormatPage::closeFillDialog);
    }
    // The target is set on every opening, because the selection may have changed since the last
    // one. Placing follows, as placeDialog reads the dialog's size, and showing comes last so it
    // does not jump.
    m_fillDialog->setObject(targetObject(v));
    m_fillDialog->fitGradientBar();
    placeDialog(m_fillDialog, m_fillPos, false);
    m_fillDialog->show();
}

void FormatPage::moreLineOptions()
{
    // No event is logged here because the arrow, weight and dash entries below open this same
    // dialog.
    JXView* v = view();
    if (!m_frame || !v)
        return;
    if (!m_lineDialog) {
        m_lineDialog = new LineDialog(m_frame, frameWidget(m_frame));
        connect(m_lineDialog, &CustomDialog::closeClicked, this, &FormatPage::closeLineDialog);
    }
    m_lineDialog->setTarget(targetItem(v));
    placeDialog(m_lineDialog, m_linePos, false);
    m_lineDialog->show();
}

void FormatPage::moreArrowsMMConnectOptions() { moreLineOptions(); }
void FormatPage::moreWeightLineOptions() { moreLineOptions(); }
void FormatPage::moreDashesLineOptions() { moreLineOptions(); }

void FormatPage::moreShadowOptions()
{
    DataFormat::data_event2("NavigationBar", "Topic Format", "More Shadow", 0);
    JXView* v = view();
    if (!m_frame || !v)
        return;
    if (!m_shadowDialog) {
        m_shadowDialog = new ShadowDialog(m_frame, frameWidget(m_frame));
        connect(m_shadowDialog, &CustomDialog::closeClicked, this, &FormatPage::closeShadowDialog);
    }
    // As with the fill dialog, the kept dialog gets the current target before it is shown again.
    // The true passed to placeDialog selects the other DPI factor for the right edge limit.
    m_shadowDialog->setTarget(targetItem(v));
    placeDialog(m_shadowDialog, m_shadowPos, true);
    m_shadowDialog->show();
}

void FormatPage::closeFillDialog()
{
    // The position is held in a member, so it lasts as long as this page and is not stored in the
    // settings.
    if (m_fillDialog)
        m_fillPos = m_fillDialog->pos();
}

void FormatPage::closeLineDialog()
{
    if (m_lineDialog)
        m_linePos = m_lineDialog->pos();
}

void FormatPage::closeShadowDialog()
{
    if (m_shadowDialog)
        m_shadowPos = m_shadowDialog->pos();
}

// ---- pictures

QString FormatPage::pictureFilter()
{
    // Translations are found by the exact source text, runs of spaces included, so tidying this
    // string would lose them. TIFF has an entry of its own here but is not among "All Images",
    // unlike in backgroundFilter.
    return QObject::tr("All Images(*.jpg;*.jpeg;*.png;*.bmp;*.ico;*.pbm;*.ppm;*.pgm;);;JPEG File(*.jpg;*.jpeg);;Portable Network "
                       "Graphics(*.png);;Windows Bitmap(*.bmp)                         ;;Icons(*.ico);;Protable "
                       "Bitmaps(*.pbm;*.ppm;*.pgm);;Tagged Image File Format(*.tif;*.tiff)");
}

QString FormatPage::backgroundFilter()
{
    return QObject::tr("All supported image formats(*.jpg;*.jpeg;*.png;*.bmp;*.ico;*.pbm;*.ppm;*.pgm;*.tif;*.tiff);;JPEG File "
                       "Interchange Format(*.jpg;*.jpeg);;Portable Network Graphics(*.png)                            ;;Windows "
                       "Bitmap(*.bmp);;Icons(*.ico);;Protable Bitmaps(*.pbm;*.ppm;*.pgm);;Tagged Image File Format(*.tif;*.tiff)");
}

QString FormatPage::askPictureFile()
{
    // Starts in the last used folder, or in the user's pictures folder if none is known.
    // Cancelling returns an empty path and leaves the remembered folder alone; callers must test
    // for that.
    QString folder = JXConfig::instance().recentFileFolder();
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    const QString path = QFileDialog::getOpenFileName(this, tr("Insert Picture"), folder, pictureFilter());
    if (!path.isEmpty())
        JXConfig::instance().recentFileManager().setRecentFileFolder(path);
    return path;
}

void FormatPage::addPicture()
{
    DataFormat::data_event2("NavigationBar", "Topic Format", "Add Picture", 0);
    JXView* v = view();
    JXOpeObject* sel = v ? v->selection() : nullptr;
    JXItem* item = sel ? sel->objToItem() : nullptr;
    // The selection only decides whether the clip art or the picture variant runs. No selection,
    // or one that is not an item, counts as a picture.
    if (m_frame)
        m_frame->commands<TopicCommands>()->addPictureOrClipart(item && item->isClipart());
}

void FormatPage::facadePatternClicked(RibbonGalleryItem* item)
{
    if (!canvas() || !item)
        return;
    if (pickedIndex(item) == 0) {
        facadePatternImageBack();
        return;
    }
    // The dialog is made once and reused, so prepare() has to run before each showing. m_frame is
    // not null here, since canvas() returned a view above.
    if (!m_clipart)
        m_clipart = new FacadeClipartDialog(m_frame);
    m_clipart->prepare();
    m_clipart->exec();
}

void FormatPage::facadePatternNormal()
{
    MdiView* v = canvas();
    if (!v)
        return;
    JXMMShape* topic = v->activeMMShape();
    // With no active topic, or with a topic that already has a picture, no file is asked for: the
    // picture is set to the position stored in the settings. Only a topic without one goes on to
    // insert a new picture.
    if (!topic || topic->lastChildPicture()) {
        v->setMapImagePosition(JXConfig::instance().pictureInsertPosition, true, tr("Image Position"));
        v->onViewEvent(0, 2100000000, 2100000000);
        return;
    }
    const QString path = askPictureFile();
    if (!path.isEmpty())
        v->insertPicture(path);
}

void FormatPage::facadePatternImageBack()
{
    MdiView* v = canvas();
    if (!v)
        return;
    QString path;
    JXOpeObject* sel = v->selection();
    JXShape* selShape = sel ? sel->objToShape() : nullptr;
    // A file is asked for when a topic is active and the selected shape has no picture to use, or
    // has one that already lies behind the text. Otherwise the path stays empty and the call below
    // works with what is there.
    if (v->activeMMShape() && (!selShape || !selShape->hasPicture() || selShape->isImageBackMode())) {
        path = askPictureFile();
        if (path.isEmpty())
            return;
    }
    v->setImageBackMode(path, nullptr, tr("Image Sinking Mode"));
}

void FormatPage::insertFromFile()
{
    QString folder = JXConfig::instance().recentFileFolder();
    // The fallback is the documents folder here, not the pictures folder that askPictureFile uses.
    // Both commands share the same remembered folder.
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString path = QFileDialog::getOpenFileName(this, tr("Insert Background Picture"), folder, backgroundFilter(), nullptr);
    if (path.isEmpty())
        return;
    JXConfig::instance().recentFileManager().setRecentFileFolder(path);
    // Whether the picture is fitted to the page is read from the page style button. If that button
    // does not exist the fill is not applied, though the folder has been remembered.
    QAbstractButton* fit = m_frame ? m_frame->commands<PageStyleCommands>()->fitToPageButton() : nullptr;
    if (JXView* v = view(); v && fit)
        v->setPagePictureFill(path, fit->isChecked());
}

// Called with a view present: both spin box slots have tested it, and it is not tested again here.
// The check box decides between one picture and all of the map's pictures.
void FormatPage::applyPictureSize()
{
    JXView* v = view();
    if (applyAllButton->isChecked())
        v->setMapAllImagesSize(widthBox->value(), heightBox->value());
    else
        v->setMapImageSize(widthBox->value(), heightBox->value());
    // Takes the focus out of the spin box so that the next keys go to the canvas.
    if (m_frame)
        m_frame->setViewFocus();
}

void FormatPage::spinBoxWidthFinished()
{
    DataFormat::data_event2("NavigationBar", "Topic Format", "Image Width", 0);
    JXView* v = view();
    if (!v || !v->selection())
        return;
    // m_ratio is width divided by height. At 1.5, a width of 300 gives a height of 200, and 400
    // gives 266.67, which the box rounds to 267. The zero test guards the division, and blocking
    // the signals keeps the computed value from being reported as an edit.
    if (keepRatioButton->isChecked() && m_ratio != 0) {
        const QSignalBlocker block(heightBox);
        heightBox->setValue(widthBox->value() / m_ratio);
    }
    applyPictureSize();
}

void FormatPage::spinBoxHeightFinished()
{
    DataFormat::data_event2("NavigationBar", "Topic Format", "Image Height", 0);
    JXView* v = view();
    if (!v || !v->selection())
        return;
    // The reverse of the width case: at a ratio of 1.5, a height of 200 gives a width of 300. Both
    // boxes must hold their final values before applyPictureSize reads them.
    if (keepRatioButton->isChecked()) {
        const QSignalBlocker block(widthBox);
        widthBox->setValue(m_ratio * heightBox->value());
    }
    applyPictureSize();
}

void FormatPage::imageFixRaidoChanged(bool on)
{
    DataFormat::data_event2("NavigationBar", "Topic Format", "Image Fit to", 0);
    JXView* v = view();
    // The ratio is taken once, when the option is switched on. Later edits use the stored number
    // and not the picture's current size, which keeps rounding from adding up.
    if (on && v) {
        JXImage* image = v->selection() ? v->selection()->objToImage() : nullptr;
        if (image) {
            const QPixmap pix = image->pixmap();
            // A selected image gives the proportions of its own pixmap, so 600 by 400 is 1.5 even
            // if it is shown stretched. A pixmap without height would divide by zero and gets 0.5
            // instead.
            m_ratio = pix.height() == 0 ? 0.5 : double(pix.width()) / pix.height();
        } else {
            // For other selections, the two boxes supply the ratio as they stand, for example 300
            // and 200 for 1.5.
            m_ratio = heightBox->value() < 1 ? widthBox->value() : widthBox->value() / heightBox->value();
        }
    }
    // Stored when switching off as well, and also without a canvas, so the setting follows the
    // button.
    JXConfig::instance().keepPictureRatio = on;
}

void FormatPage::applyAllImageChanged(bool on)
{
    DataFormat::data_event2("NavigationBar", "Topic Format", "Apply All Image", 0);
    JXView* v = view();
    if (!v || !v->selection())
        return;
    // Switching on resizes the map's pictures at once to the values in the boxes. Switching off
    // does not bring back earlier sizes; it only clears the page's flag.
    if (on)
        v->setMapAllImagesSize(widthBox->value(), heightBox->value());
    if (v->page())
        v->page()->setApplyToAllPictures(on);
}
