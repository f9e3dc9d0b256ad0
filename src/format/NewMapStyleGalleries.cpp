// The gallery menus of the style panel and the refresh of its sections.
#include "NewMapStyle.h"

#include <QCheckBox>
#include <QLabel>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "CustomBtn.h"
#include "CustomCheckBox.h"
#include "CustomSpinBox.h"
#include "DataFormat.h"
#include "FillDialog.h"
#include "LineDialog.h"
#include "ShadowDialog.h"
#include "SkinColors.h"
#include "GalleryItemColor.h"
#include "GalleryInMenuMake.h"
#include "GalleryMenu.h"
#include "JXConfig.h"
#include "JXDocument.h"
#include "JXImage.h"
#include "JXLineFormat.h"
#include "JXMMShape.h"
#include "JXMultiSel.h"
#include "JXPage.h"
#include "JXRelatConnector.h"
#include "JXCallout.h"
#include "JXShape.h"
#include "JXView.h"
#include "AppFrame.h"
#include "PanelLook.h"
#include "PageStyleCommands.h"
#include "MenuStyleButton.h"
#include "OfficeStyle.h"
#include "RibbonGallery.h"
#include "SharedColorDialog.h"
#include "StyleButton.h"
#include "StylePictures.h"
#include "ThemeRecords.h"
#include "ThemeStyle.h"
#include "UnitUtil.h"
#include "SkinIcon.h"

using namespace Qtitan;

namespace {

// The weight, in points, of a weight menu's entry for a weight off the table.
constexpr int kOwnWeightRole = 258;

// Says which property of the selection a picked colour goes to. The header's methods take it as a
// plain int, and their switches name the first three values and treat the rest as the branch fill,
// so a new value needs a case of its own there.
enum ColorTarget { FillTarget, LineTarget, BranchLineTarget, BranchFillTarget };

// Scales a logical size by dpiScale and cuts the result down to whole pixels: 26 high at a scale
// of 1.25 is 32.5 and becomes 32. Use it once on a size, since setButtonPicture and swatch scale
// what they are given themselves.
QSize ds(int w, int h)
{
    const double d = UnitUtil::dpiScale();
    return QSize(int(w * d), int(h * d));
}

// Like ds, but by dpiScale96. The two factors come from different functions, so keep the one a
// gallery was set up with when changing its sizes.
QSize ss(int w, int h)
{
    const double s = UnitUtil::dpiScale96();
    return QSize(int(w * s), int(h * s));
}

// Names the usage event group for a selection. A multi-selection is judged by its reference item
// if it has one, otherwise by its own type; a null selection and the types not tested here count
// as a topic.
const char* styleEvent(JXOpeObject* sel)
{
    const int t = sel ? (sel->objToMultiSel() && sel->objToMultiSel()->refItem() ? sel->objToMultiSel()->refItem()->type()
                                                                                  : sel->type())
                      : 0;
    if (t == JXKind::Boundary)
        return "SL151_Boundary_Style";
    if (t == JXKind::Summary)
        return "SL152_Summary_Style";
    if (t == JXKind::Relationship)
        return "SL150_Relationship_Style";
    return "SL148_Topic_Shape";
}

// Picks the picture by the display's image size. colorMenu uses it for the button's first icon and
// then gives SkinIcon the image32 path for the same button.
QString moreColorIcon()
{
    return UnitUtil::isSmallImgReal() ? QStringLiteral(":/home/image32/home/5_moreColor.png")
                                      : QStringLiteral(":/home/image/home/5_moreColor.png");
}

} // namespace

// ---- building

NewMapStyle::Gallery NewMapStyle::colorMenu(bool withOptions, void (NewMapStyle::*options)(), void (NewMapStyle::*click)(RibbonGalleryItem*),
                                            void (NewMapStyle::*hover)(RibbonGalleryItem*), void (NewMapStyle::*leave)(),
                                            void (NewMapStyle::*show)(), void (NewMapStyle::*more)())
{
    // Builds a colour menu on the group shared through PageStyleCommands, so the colour galleries
    // of this panel show the same items while each gallery keeps its own checked index. A handler
    // that changes the group therefore changes it for the other colour menus too. The show handler
    // may be null, as it is for boundaryFill.
    const double s = UnitUtil::dpiScale96();
    Gallery g = makeGalleryInMenu(this, frameWidget(m_frame), PageStyleCommands::s_shapeColorGroup, show, click, hover,
                                  leave);
    // Base and maximum size are equal, and the scroll bar is off, so the gallery keeps one fixed
    // size.
    g.gallery->setBaseSize(ss(266, 200));
    g.gallery->setMaximumSize(ss(266, 200));
    g.gallery->setLabelsVisible(true);
    g.gallery->setScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    g.menu->addSeparator();
    CustomBtn* moreButton = menuFootButton(g, this, QIcon(moreColorIcon()), tr("More Colors..."), false, more);
    SkinIcon::set(moreButton, QStringLiteral(":/home/image32/home/5_moreColor.png"));
    // With two foot buttons the general spacing is 1 and the gap of 5 added below restores the
    // distance of 6 between gallery and buttons, while the two buttons stay close together. With
    // one button the spacing itself is 6.
    QVBoxLayout* layout = galleryLayout(g, int((withOptions ? 1 : 6) * s));
    if (withOptions)
        layout->addSpacing(int(5 * s));
    layout->addWidget(moreButton);
    if (withOptions)
        layout->addWidget(menuFootButton(g, this, QIcon(), tr("More Options..."), true, options));
    // The menu is given the logical size, whereas the gallery above got the scaled one.
    g.menu->setMenuLayout(layout, QSize(266, 200), withOptions ? 3 : 1);
    return g;
}

// Builds a menu for weights, dashes, arrows, corners and the like, with a group of its own rather
// than the shared colour group. The sizes must come in already scaled; the group starts empty and
// the caller fills it. The options slot is used only with a footer, so it may be null without one.
NewMapStyle::Gallery NewMapStyle::lineMenu(const QSize& cell, const QSize& base, const QSize& maximum, bool labels,
                                           Qt::ScrollBarPolicy scroll, bool footer, void (NewMapStyle::*show)(),
                                           void (NewMapStyle::*click)(RibbonGalleryItem*),
                                           void (NewMapStyle::*hover)(RibbonGalleryItem*), void (NewMapStyle::*leave)(),
                                           void (NewMapStyle::*options)())
{
    Gallery g = makeGalleryInMenu(this, frameWidget(m_frame), nullptr, show, click, hover, leave);
    g.group->setSize(cell);
    g.gallery->setBaseSize(base);
    g.gallery->setMaximumSize(maximum);
    // The minimum equals the base size, so the menu's layout cannot squeeze rows out of a gallery
    // that has no scroll bar.
    g.gallery->setMinimumSize(base);
    g.gallery->setLabelsVisible(labels);
    g.gallery->setScrollBarPolicy(scroll);
    QVBoxLayout* layout = galleryLayout(g, int(6 * UnitUtil::dpiScale()));
    if (footer) {
        g.menu->addSeparator();
        layout->addWidget(menuFootButton(g, this, QIcon(), tr("More Options..."), true, options));
    }
    const double d = UnitUtil::dpiScale();
    // The base size is scaled, but the menu takes a logical one, so the scale is divided out
    // again. Cutting to whole numbers twice can lose one: 186 at 1.25 becomes 232, and 232 / 1.25
    // is 185.6, which gives 185.
    g.menu->setMenuLayout(layout, QSize(int(base.width() / d), int(base.height() / d)), footer ? 1 : 0);
    return g;
}

// Makes the menus, fills their groups and hangs them on the section buttons. The section buttons
// must exist before this runs, because the last part uses them without a check. Within it each
// menu has to be made before its update method is called, as that method fills the new group.
void NewMapStyle::buildGalleries()
{
    const double s = UnitUtil::dpiScale96();
    const double d = UnitUtil::dpiScale();
    // change shape
    shape.menu = new GalleryMenu(this, frameWidget(m_frame));
    shape.menu->setTitle(tr("Change Shape"));
    connect(shape.menu, &QMenu::aboutToShow, this, &NewMapStyle::showChangeShapeMenu);
    shape.group = new RibbonGalleryGroup(this);
    shape.group->setSize(ds(60, 50));
    shape.gallery = new RibbonGallery;
    shape.gallery->setBaseSize(ds(242, 200));
    shape.gallery->setMinimumSize(ds(242, 151));
    shape.gallery->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    shape.gallery->setScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    shape.gallery->setLabelsVisible(false);
    shape.gallery->setGalleryGroup(shape.group);
    connect(shape.gallery, &RibbonGallery::itemClicked, this, &NewMapStyle::itemClickedMMReplaceShape);
    connect(shape.gallery, &RibbonGallery::itemMoveHover, this, &NewMapStyle::itemHoverMMReplaceShape);
    connect(shape.gallery, &RibbonGallery::leaveGallery, this, &NewMapStyle::replaceShapeLeaveGallery);
    connect(shape.gallery, &RibbonGallery::itemGalleryClick, shape.menu, &GalleryMenu::galleryClick);
    // The line mode button sits under the shapes in the same menu. It starts hidden, and
    // updateMapShapeStyleGallery shows it for callouts.
    shape.menu->addSeparator();
    lineModeButton = new CustomBtn(tr("Line Mode"), shape.menu);
    lineModeButton->setCheckable(true);
    lineModeButton->setCheckIconToggle(true);
    lineModeButton->hide();
    connect(lineModeButton, &QPushButton::clicked, this, &NewMapStyle::changeCalloutLinkMode);
    // Qt emits released before clicked, so the menu's galleryClick runs ahead of
    // changeCalloutLinkMode. The clicked signal carries the new checked state, which is what that
    // slot passes to the view.
    connect(lineModeButton, &QPushButton::released, shape.menu, &GalleryMenu::galleryClick);
    auto* shapeLayout = new QVBoxLayout;
    shapeLayout->setContentsMargins(0, 0, 0, 0);
    shapeLayout->setSpacing(int(6 * d));
    shapeLayout->addWidget(shape.gallery);
    shapeLayout->addWidget(lineModeButton);
    shape.menu->setMenuLayout(shapeLayout, QSize(242, 151), 0);

    // corner
    corner = lineMenu(ds(46, 46), ds(186, 92), ds(186, 92), true, Qt::ScrollBarAlwaysOff, false,
                      &NewMapStyle::showBranchRoundMenu, &NewMapStyle::lineRoundItemClicked,
                      &NewMapStyle::itemMoveHoverLineRound, &NewMapStyle::hoverLeave, nullptr);
    updateRoundGallery();

    // shadow
    shadow.menu = new GalleryMenu(this, frameWidget(m_frame));
    // The shadow items live with the menu: showing it fills the group and hiding it empties the
    // group again. Code that reads shadow items at another time must expect an empty group.
    connect(shadow.menu, &QMenu::aboutToShow, this, &NewMapStyle::showShadowPopMenu);
    connect(shadow.menu, &QMenu::aboutToHide, this, &NewMapStyle::hideShadowPopMenu);
    shadow.group = new RibbonGalleryGroup(this);
    shadow.group->setSize(ds(56, 56));
    shadow.gallery = new RibbonGallery;
    // The height grows with the scale up to 1.2, then a little more slowly: at 1.2 it is int(536 *
    // 1.2) = 643, at 1.5 it is int(526 * 1.5 + 10) = 799 instead of 804.
    shadow.gallery->setBaseSize(int(170 * d), d <= 1.2 ? int(536 * d) : int(526 * d + 10));
    // three cells a row with the gallery's own border
    shadow.gallery->setMinimumWidth(int(180 * d));
    shadow.gallery->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Expanding);
    shadow.gallery->setScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The items have no captions; labels on show the run titles.
    shadow.gallery->setLabelsVisible(true);
    shadow.gallery->setGalleryGroup(shadow.group);
    connect(shadow.gallery, &RibbonGallery::itemClicked, this, &NewMapStyle::itemClickedStyleShadow);
    connect(shadow.gallery, &RibbonGallery::itemMoveHover, this, &NewMapStyle::itemMoveHoverStyleShadow);
    connect(shadow.gallery, &RibbonGallery::leaveGallery, this, &NewMapStyle::itemLeaveStyleShadow);
    connect(shadow.gallery, &RibbonGallery::itemGalleryClick, shadow.menu, &GalleryMenu::galleryClick);
    shadow.menu->addSeparator();
    auto* shadowOptions = new StyleButton(shadow.menu);
    shadowOptions->setButtonType(5);
    shadowOptions->setText(tr("Shadow Options…"));
    SkinIcon::set(shadowOptions, QStringLiteral(":/dock/image32/dock/setting.png"));
    connect(shadowOptions, &QToolButton::clicked, this, &NewMapStyle::moreShadowOptions);
    connect(shadowOptions, &QToolButton::released, shadow.menu, &GalleryMenu::galleryClick);
    auto* shadowLayout = new QVBoxLayout;
    shadowLayout->setContentsMargins(0, 0, 0, 0);
    shadowLayout->setSpacing(int(6 * d));
    shadowLayout->addWidget(shadow.gallery);
    shadowLayout->addWidget(shadowOptions);
    shadow.menu->setMenuLayout(shadowLayout, QSize(180, 570), 0);
    // Filled once now although opening the menu fills it again, because the shadow buttons take
    // their first icon from this group at the end of the method.
    updateAllShadow();

    // weights and dashes
    lineWeight = lineMenu(ds(180, 26), ds(180, 236), ds(180, 261), true, Qt::ScrollBarAlwaysOff, true,
                          &NewMapStyle::showLineWeightMenu, &NewMapStyle::itemClickedStyleLineWeight,
                          &NewMapStyle::itemMoveHoverStyleLineWeight, &NewMapStyle::hoverLeave, &NewMapStyle::moreLineOptions);
    lineWeight.menu->setObjectName(QStringLiteral("lineWeightMenu"));
    lineWeight.menu->setIcon(QIcon(StylePictures::weight(1)));
    // The entries stand in the order of lineWeights(), and applyWeight reads the weight back
    // through the item's index.
    updateLineAllWeight();
    topicDashes = lineMenu(ds(178, 26), ds(180, 261), ds(180, 261), false, Qt::ScrollBarAlwaysOff, true,
                           &NewMapStyle::showTopicLineDashesMenu, &NewMapStyle::itemTopicDashesClick,
                           &NewMapStyle::itemTopicDashesHover, &NewMapStyle::topicDashLeave, &NewMapStyle::moreLineOptions);
    topicDashes.menu->setObjectName(QStringLiteral("lineDashMenu"));
    topicDashes.menu->setIcon(QIcon(StylePictures::dash(2)));
    updateLineDashes();
    branchWeight = lineMenu(ds(180, 26), ds(180, 236), ds(180, 261), true, Qt::ScrollBarAlwaysOff, false,
                            &NewMapStyle::showBranchLineWeightMenu, &NewMapStyle::itemClickedBranchLineWeight,
                            &NewMapStyle::itemMoveHoverBranchLineWeight, &NewMapStyle::branchLineWeightLeave, nullptr);
    updateWeightGallery();
    branchDashes = lineMenu(ds(178, 26), ds(180, 256), ds(180, 256), false, Qt::ScrollBarAlwaysOff, false,
                            &NewMapStyle::showLineDashesMenu, &NewMapStyle::itemClickedStyleLineClrDashes,
                            &NewMapStyle::itemMoveHoverStyleLineClrDashes, &NewMapStyle::hoverLeave, nullptr);
    // The branch dashes are filled once here and stay; updateLineDashes refills the group of
    // topicDashes. Item index n - 1 shows dash style n, which applyLinePick relies on.
    for (int n = 1; n <= 10; ++n)
        branchDashes.group->addItem(QString(), StylePictures::dash(n), QColor(), 3, int(165 * s), QString());
    // The height is one row of 26 for each arrow code, so the full list fits without a scroll bar.
    // A longer code table makes the menu taller without a change here.
    branchArrows = lineMenu(ds(178, 26), ds(180, 26 * arrowCodes().size()), ds(180, 26 * arrowCodes().size()), false,
                            Qt::ScrollBarAlwaysOff, false, &NewMapStyle::showBranchArrowMenu,
                            &NewMapStyle::branchLineArrowClicked, &NewMapStyle::branchLineArrowHover,
                            &NewMapStyle::branchLineArrowLeave, nullptr);
    updateLineArrows();
    branchStyle = lineMenu(ds(46, 46), ds(140, 92), ds(140, 92), true, Qt::ScrollBarAlwaysOff, false,
                           &NewMapStyle::showBranchStyleMenu, &NewMapStyle::branchThicknessClicked,
                           &NewMapStyle::brachThicknessHover, &NewMapStyle::branchThicknessLeave, nullptr);
    updateConnectStyleGallery();

    // colours
    branchLineColor = colorMenu(false, nullptr, &NewMapStyle::branchLineColorClicked, &NewMapStyle::branchLineColorHover,
                                &NewMapStyle::branchLineColorLeave, &NewMapStyle::showBranchLineColorPanel,
                                &NewMapStyle::branchLineColorMore);
    branchFill = colorMenu(false, nullptr, &NewMapStyle::branchFillColorClicked, &NewMapStyle::branchFillColorHover,
                           &NewMapStyle::branchFillColorLeave, &NewMapStyle::showBranchFillPanel,
                           &NewMapStyle::branchFillColorMore);
    topicFill = colorMenu(true, &NewMapStyle::moreFillOptions, &NewMapStyle::itemClickedStyleFill, &NewMapStyle::itemMoveHoverStyleFill,
                          &NewMapStyle::hoverLeave, &NewMapStyle::showFillColorPanel, &NewMapStyle::moreFillColor);
    lineColor = colorMenu(true, &NewMapStyle::moreLineOptions, &NewMapStyle::itemClickedStyleLineClr, &NewMapStyle::itemMoveHoverStyleLineClr,
                          &NewMapStyle::hoverLeave, &NewMapStyle::showLineColorPanel, &NewMapStyle::moreLineColors);
    lineColor.menu->setGallery(lineColor.gallery);
    boundaryFill = colorMenu(true, &NewMapStyle::moreFillOptions, &NewMapStyle::itemClickedStyleFill, &NewMapStyle::itemMoveHoverStyleFill,
                             &NewMapStyle::hoverLeave, nullptr, &NewMapStyle::moreFillColor);
    summaryLineColor = colorMenu(true, &NewMapStyle::moreLineOptions, &NewMapStyle::itemClickedStyleLineClr, &NewMapStyle::itemMoveHoverStyleLineClr,
                                 &NewMapStyle::hoverLeave, &NewMapStyle::showLineColorPanel, &NewMapStyle::moreLineColors);
    summaryLineColor.menu->setGallery(summaryLineColor.gallery);
    relationLineColor = colorMenu(true, &NewMapStyle::moreLineOptions, &NewMapStyle::itemClickedStyleLineClr, &NewMapStyle::itemMoveHoverStyleLineClr,
                                  &NewMapStyle::hoverLeave, &NewMapStyle::showLineColorPanel, &NewMapStyle::moreLineColors);
    relationLineColor.menu->setGallery(relationLineColor.gallery);
    relationLineColor.menu->setObjectName(QStringLiteral("lineColorMenu"));

    // relationship arrows and text path
    beginArrow = lineMenu(ss(170, 26), ss(193, 300), ss(193, 300), false, Qt::ScrollBarAlwaysOn, true,
                          &NewMapStyle::showRelationBeginTypeMenu, &NewMapStyle::beginTypeItemClicked,
                          &NewMapStyle::itemMoveHoverBeginType, &NewMapStyle::hoverLeave, &NewMapStyle::moreLineOptions);
    beginArrow.menu->setObjectName(QStringLiteral("beginArrowMenu"));
    endArrow = lineMenu(ss(170, 26), ss(193, 300), ss(193, 300), false, Qt::ScrollBarAlwaysOn, true,
                        &NewMapStyle::showRelationEndTypeMenu, &NewMapStyle::endTypeItemClicked,
                        &NewMapStyle::itemMoveHoverEndType, &NewMapStyle::hoverLeave, &NewMapStyle::moreLineOptions);
    endArrow.menu->setObjectName(QStringLiteral("endArrowMenu"));
    // The skin is read once for both arrow lists. The pictures made here are for the skin in use
    // when the galleries are built.
    const bool dark = OfficeStyle::s_isOffice2013Dark;
    // Item i stands for arrow head type i in both lists. applyArrowType writes the index as the
    // type and markSelectionValues uses the type as the index, so neither list may be reordered or
    // get an item put in between.
    for (int i = 0; i < 50; ++i) {
        beginArrow.group->addItem(QString(), StylePictures::arrowType(i, true, dark), QColor(), 3, int(165 * s), QString());
        endArrow.group->addItem(QString(), StylePictures::arrowType(i, false, dark), QColor(), 3, int(165 * s), QString());
    }
    textPath = lineMenu(ss(60, 50), ss(245, 56), ss(245, 56), true, Qt::ScrollBarAlwaysOff, false,
                        &NewMapStyle::showTextPathMenu, &NewMapStyle::textPathItemClicked,
                        &NewMapStyle::itemMoveHoverTextPath, &NewMapStyle::hoverLeave, nullptr);
    textPath.menu->setObjectName(QStringLiteral("textPathMenu"));
    updateTextPathGallery();

    // the buttons
    shapeButton->setMenu(shape.menu);
    boundaryShapeButton->setMenu(shape.menu);
    summaryShapeButton->setMenu(shape.menu);
    lineTypeButton->setMenu(shape.menu);
    cornerButton->setMenu(corner.menu);
    shadowButton->setMenu(shadow.menu);
    boundaryShadowButton->setMenu(shadow.menu);
    // The border buttons of the four sections share one weight menu, and likewise one dash menu
    // below. The items must therefore be marked from the current selection, not from a section.
    for (MenuStyleButton* b : {borderWeightButton, boundaryWeightButton, summaryWeightButton, relationWeightButton})
        b->setMenu(lineWeight.menu);
    for (MenuStyleButton* b : {borderDashButton, boundaryDashButton, summaryDashButton, relationDashButton})
        b->setMenu(topicDashes.menu);
    branchWeightButton->setMenu(branchWeight.menu);
    branchDashButton->setMenu(branchDashes.menu);
    arrowButton->setMenu(branchArrows.menu);
    taperButton->setMenu(branchStyle.menu);
    branchLineButton->setMenu(branchLineColor.menu);
    branchFillButton->setMenu(branchFill.menu);
    fillButton->setMenu(topicFill.menu);
    borderColorButton->setMenu(lineColor.menu);
    boundaryLineButton->setMenu(lineColor.menu);
    boundaryFillButton->setMenu(boundaryFill.menu);
    summaryLineButton->setMenu(summaryLineColor.menu);
    relationLineButton->setMenu(relationLineColor.menu);
    startButton->setMenu(beginArrow.menu);
    endButton->setMenu(endArrow.menu);
    textStyleButton->setMenu(textPath.menu);
    // Item 0 is the title of the first run, so item 1 is the first real shadow picture. A group
    // with the title alone has nothing to show.
    if (shadow.group->itemCount() > 1) {
        shadowButton->setIconPixmap(QIcon(shadow.group->item(1)->pixmap()), ds(60, 20), false);
        boundaryShadowButton->setIconPixmap(QIcon(shadow.group->item(1)->pixmap()), ds(60, 20), false);
    }
}

// ---- colour galleries

void NewMapStyle::markColor(RibbonGallery* gallery, const QColor& colour)
{
    // Finds the colour's place in the page's theme. Without a page or theme, or with an invalid
    // colour, the panel index is -1; either way the index is turned into a gallery index by
    // galleryIndexOfPanelIndex, since the two countings differ.
    ThemeColor* theme = view() && view()->page() ? view()->page()->themeColor() : nullptr;
    const int index = theme && colour.isValid() ? theme->panelColorIndex(colour) : -1;
    gallery->setCheckedIndex(galleryIndexOfPanelIndex(index));
}

// Runs as the fill menu opens and marks the selection's colour in it. No selection and no fill
// both clear the mark, so the menu does not show the mark of an earlier selection. Of a paint with
// several colours the first one is marked.
void NewMapStyle::showFillColorPanel()
{
    JXView* v = view();
    if (!v || !v->page())
        return;
    JXOpeObject* sel = v->selection();
    if (!sel) {
        topicFill.gallery->setCheckedIndex(-1);
        return;
    }
    const JXPaint fill = sel->getFillFormat();
    if (fill.isNone())
        topicFill.gallery->setCheckedIndex(-1);
    else
        markColor(topicFill.gallery, fill.getColorAt(0).qColor());
    // Two event names are used here: a boundary keeps its own, and summaries and relationships are
    // counted with the topics. Wrapping the left side in QByteArray compares the text instead of
    // the two pointers.
    DataFormat::data_event2("Topic_Style_Panel",
                            styleEvent(sel) == QByteArray("SL151_Boundary_Style") ? "SL151_Boundary_Style" : "SL148_Topic_Shape",
                            "Fill", 0);
}

void NewMapStyle::showLineColorPanel()
{
    JXView* v = view();
    if (!v || !v->page())
        return;
    JXOpeObject* sel = v->selection();
    // Without a selection a default line stands in, so that the value can be const; the test after
    // it looks at the selection first and does not rely on that default.
    const JXLineFormat line = sel ? sel->getLineFormat() : JXLineFormat();
    if (!sel || line.paint.isNone())
        lineColor.gallery->setCheckedIndex(-1);
    else
        markColor(lineColor.gallery, line.getColor().qColor());
}

void NewMapStyle::showBranchLineColorPanel()
{
    JXView* v = view();
    // The selected topic comes first. When the selection is no topic itself, as with a
    // multi-selection, the view's active topic is used, and without either the mark is cleared.
    JXMMShape* t = v && v->selection() ? v->selection()->objToMMShape() : nullptr;
    if (!t)
        t = v ? v->activeMMShape() : nullptr;
    if (!t)
        branchLineColor.gallery->setCheckedIndex(-1);
    else
        markColor(branchLineColor.gallery, t->reflectBranchColor().qColor());
}

void NewMapStyle::showBranchFillPanel()
{
    JXView* v = view();
    // Looks at the active topic alone, unlike the branch line colour, which asks the selection
    // first.
    JXMMShape* t = v ? v->activeMMShape() : nullptr;
    if (!t)
        branchFill.gallery->setCheckedIndex(-1);
    else
        markColor(branchFill.gallery, t->reflectBranchFill().qColor());
}

// Common end of the colour slots: hover calls it with preview set, click without. An item that is
// not a colour item, or null, fails the cast and is ignored.
void NewMapStyle::applyColorItem(RibbonGalleryItem* item, int target, bool preview)
{
    JXView* v = view();
    auto* colourItem = dynamic_cast<GalleryItemColor*>(item);
    if (!v || !colourItem)
        return;
    // The click refreshes the shared group (the item goes): read it first.
    const JXColor c = colourItem->color();
    const int position = item->getIndex() - 98;
    // The four setters share the preview flag. A hover's change is taken back by the gallery's
    // leave slot through endPreview, so a new target needs a leave slot with the kind that fits
    // it.
    switch (target) {
    case FillTarget: v->setFillColor(c, preview); break;
    case LineTarget: v->setLineFmtColor(c, preview); break;
    case BranchLineTarget: v->setBranchLineColor(c, preview); break;
    default: v->setBranchFillColor(c, preview); break;
    }
    // A hover ends here. The swatches and the list of recent colours record a choice, and running
    // the pointer over the gallery would otherwise fill the list with colours nobody chose.
    if (preview)
        return;
    const QSize swatchSize = ds(60, 20);
    // isVisible is also false when the button's page is hidden, so just the section on show gets
    // the new swatch. Sections not on show get theirs from refreshFromSelection.
    if (target == FillTarget && boundaryFillButton->isVisible())
        boundaryFillButton->setColorSwatch(swatchSize, QBrush(c.qColor()), false);
    if (target == LineTarget)
        for (MenuStyleButton* b : {relationLineButton, boundaryLineButton, summaryLineButton})
            if (b->isVisible())
                b->setColorSwatch(swatchSize, QBrush(c.qColor()), false);
    config().insertShapeColor(c.qColor().name(), position);
    if (m_frame) {
        m_frame->commands<PageStyleCommands>()->refreshColorBar();
        m_frame->commands<PageStyleCommands>()->updateRecentColorGalleries(true);
    }
}

void NewMapStyle::itemClickedStyleFill(RibbonGalleryItem* item) { applyColorItem(item, FillTarget, false); }
void NewMapStyle::itemMoveHoverStyleFill(RibbonGalleryItem* item) { applyColorItem(item, FillTarget, true); }
void NewMapStyle::itemClickedStyleLineClr(RibbonGalleryItem* item) { applyColorItem(item, LineTarget, false); }
void NewMapStyle::itemMoveHoverStyleLineClr(RibbonGalleryItem* item) { applyColorItem(item, LineTarget, true); }
void NewMapStyle::branchLineColorClicked(RibbonGalleryItem* item) { applyColorItem(item, BranchLineTarget, false); }
void NewMapStyle::branchLineColorHover(RibbonGalleryItem* item) { applyColorItem(item, BranchLineTarget, true); }
void NewMapStyle::branchFillColorClicked(RibbonGalleryItem* item) { applyColorItem(item, BranchFillTarget, false); }
void NewMapStyle::branchFillColorHover(RibbonGalleryItem* item) { applyColorItem(item, BranchFillTarget, true); }

// Leaving a gallery takes its preview back; the kind names the preview.
void NewMapStyle::endPreview(unsigned kind)
{
    if (JXView* v = view())
        v->hoverLeave(kind, false);
}

// Shared by several galleries: fill and line colours, line weight, corner, branch dashes,
// relationship heads and text path. A gallery whose preview has another kind needs its own leave
// slot, like the ones below.
void NewMapStyle::hoverLeave() { endPreview(128); }

// The same 32 is passed by branchLineColorMore, as 64 is by the pair of branch fill slots; change
// them together.
void NewMapStyle::branchLineColorLeave() { endPreview(32); }

void NewMapStyle::branchFillColorLeave() { endPreview(64); }

// Lets the user choose a colour off the gallery and applies it as a final change. The view
// supplies the colour the dialog starts with, and white is used when that colour is not valid.
// Cancelling leaves the document and the colour lists alone.
void NewMapStyle::pickMoreColor(unsigned kind, int target)
{
    JXView* v = view();
    if (!v)
        return;
    QColor c = v->refectMoreColor(kind);
    if (!c.isValid())
        c = Qt::white;
    if (!pickColorWithDialog(c))
        return;
    addCustomColor(c);
    // The view is asked for again because the document may have been changed or closed while the
    // dialog was open; the pointer from before must not be used past this point.
    v = view();
    if (!v)
        return;
    switch (target) {
    case FillTarget: v->setFillColor(JXColor(c), false); break;
    case LineTarget:
        v->setLineFmtColor(JXColor(c), false);
        boundaryLineButton->setColorSwatch(ds(60, 20), QBrush(c), false);
        break;
    case BranchLineTarget: v->setBranchLineColor(JXColor(c), false); break;
    default: v->setBranchFillColor(JXColor(c), false); break;
    }
    // A colour from the dialog has no place in the gallery, so -1 is passed where applyColorItem
    // passes a position worked out from the item.
    config().insertShapeColor(c.name(), -1);
    if (m_frame) {
        m_frame->commands<PageStyleCommands>()->refreshColorBar();
        m_frame->commands<PageStyleCommands>()->updateRecentColorGalleries(true);
    }
}

void NewMapStyle::moreFillColor() { pickMoreColor(500, FillTarget); }
void NewMapStyle::moreLineColors() { pickMoreColor(120, LineTarget); }
void NewMapStyle::branchFillColorMore() { pickMoreColor(64, BranchFillTarget); }
void NewMapStyle::branchLineColorMore() { pickMoreColor(32, BranchLineTarget); }

void NewMapStyle::mapNoFill()
{
    // The same call as clearing the topic or boundary fill box makes, applied at once and not as a
    // preview.
    if (JXView* v = view())
        v->setFillNoneOrSolid(true, false);
}

void NewMapStyle::noLine()
{
    if (JXView* v = view())
        v->setLineFmtNone(false);
}

// ---- line galleries

void NewMapStyle::fillWeights(RibbonGalleryGroup* group)
{
    // Clearing also drops the extra entry markWeight adds for a weight off the table, and with it
    // the checked item. Callers that open a menu therefore call markSelectionValues afterwards.
    group->clear();
    const double s = UnitUtil::dpiScale96();
    // The item's index is the index in lineWeights(). The caption leaves out trailing zeros: 3.0
    // is shown as 3 and 2.25 as 2.25.
    for (double w : lineWeights())
        group->addItem(QString::number(w, 'g', 6), StylePictures::weight(w), QColor(), 3, int(123 * s), QString());
}

void NewMapStyle::updateLineAllWeight() { fillWeights(lineWeight.group); }
void NewMapStyle::updateWeightGallery() { fillWeights(branchWeight.group); }

void NewMapStyle::updateLineDashes()
{
    topicDashes.group->clear();
    const double s = UnitUtil::dpiScale96();
    // Dash styles count from 1 and items from 0, so style 4 is item 3. markSelectionValues
    // subtracts one and applyLinePick adds it again.
    for (int n = 1; n <= 10; ++n)
        topicDashes.group->addItem(QString(), StylePictures::dash(n), QColor(), 3, int(165 * s), QString());
}

void NewMapStyle::updateLineArrows()
{
    branchArrows.group->clear();
    const double s = UnitUtil::dpiScale96();
    // An item's index is the place in arrowCodes(), not the arrow code; the code is looked up when
    // the item is applied and searched for when it is marked.
    for (int code : arrowCodes())
        branchArrows.group->addItem(QString(), StylePictures::branchArrow(code), QColor(), 3, int(165 * s), QString());
}

void NewMapStyle::updateConnectStyleGallery()
{
    branchStyle.group->clear();
    // The six pictures match the six bands of thickness in markSelectionValues and the tapers
    // table in refreshFromSelection. Adding a picture means extending both.
    for (int i = 0; i < 6; ++i)
        branchStyle.group->addItemFromMap(QString(), i, StylePictures::taper(i), ss(40, 40), QColor(), 1);
}

void NewMapStyle::updateRoundGallery()
{
    corner.group->clear();
    // Items follow the order of cornerRadii(), so an index found in that table can be used as the
    // checked index directly.
    for (int i = 0; i < cornerRadii().size(); ++i)
        corner.group->addItemFromMap(QString(), i, StylePictures::corner(cornerRadii().at(i)), ds(40, 40), QColor(), 1);
}

void NewMapStyle::updateTextPathGallery()
{
    textPath.group->clear();
    for (int i = 0; i < 4; ++i)
        textPath.group->addItemFromMap(QString(), i, StylePictures::textPath(i), ss(50, 40), QColor(), 1);
}

// Marks a weight given in points in one of the two weight menus. It first takes off an extra entry
// left by an earlier selection, then looks in the table, and adds an entry if the weight is not
// there. It must get the member gallery itself, because the footer flag below compares addresses.
void NewMapStyle::markWeight(Gallery& g, double points)
{
    if (!g.gallery)
        return;
    // A weight off the table gets an entry of its own after it, so the menu
    // marks the weight in use and never another.
    if (g.group)
        while (g.group->itemCount() > lineWeights().size())
            g.group->remove(g.group->itemCount() - 1);
    // The weight has been converted from pixels, so an exact comparison could miss it. Within 0.01
    // point it counts as the table's weight: 1.4996 is taken for 1.5.
    int found = -1;
    for (int i = 0; i < lineWeights().size(); ++i)
        if (qAbs(lineWeights().at(i) - points) < 0.01)
            found = i;
    // A weight of zero or less gets no entry and leaves the menu unmarked. The count is compared
    // so that the entry goes directly behind a complete table, which is what makes an index past
    // the table mean a weight of its own.
    if (found < 0 && points > 0 && g.group && g.group->itemCount() == lineWeights().size()) {
        const double s = UnitUtil::dpiScale96();
        RibbonGalleryItem* own = g.group->addItem(QString::number(points, 'g', 3), StylePictures::weight(points), QColor(),
                                                  3, int(123 * s), QString());
        // The caption is rounded to three digits, the stored value is not. For 1.2345 points the
        // menu shows 1.23, and clicking the entry applies 1.2345.
        own->setData(kOwnWeightRole, points);
        found = g.group->itemCount() - 1;
    }
    // The menu grows by the row of its own entry and shrinks back without it.
    if (g.group && g.menu) {
        // With the plain table the height is 236 and the maximum 261, the values used when the
        // menus were built. One extra entry makes it 262 and 287.
        const int height = 236 + 26 * (g.group->itemCount() - lineWeights().size());
        g.gallery->setMinimumSize(ds(180, height));
        g.gallery->setBaseSize(ds(180, height));
        g.gallery->setMaximumSize(ds(180, height + 25));
        // The last argument is the number of foot buttons as lineMenu gave it: lineWeight has the
        // options button, branchWeight has none.
        g.menu->setGallerySize(QSize(180, height), &g == &lineWeight ? 1 : 0);
    }
    g.gallery->setCheckedIndex(found);
}

// Sets the checked item of the line galleries from the selection. refreshFromSelection needs it
// before the buttons that copy a marked item, and the show slots need it after a refill. Entries
// that do not apply to the selection are cleared, so no mark of an earlier selection stays. The
// corner gallery is marked in showBranchRoundMenu instead.
void NewMapStyle::markSelectionValues()
{
    JXView* v = view();
    JXOpeObject* sel = v && v->page() ? v->selection() : nullptr;
    JXMMShape* active = sel ? v->activeMMShape() : nullptr;
    JXMMShape* own = sel ? sel->objToMMShape() : nullptr;
    JXRelatConnector* rel = sel ? sel->objToRelatConnector() : nullptr;
    // For a multi-selection the reference item decides whether the relationship galleries have a
    // value to mark.
    if (!rel && sel && sel->objToMultiSel())
        if (JXItem* ref = sel->objToMultiSel()->refItem())
            rel = ref->objToRelatConnector();
    auto mark = [](Gallery& g, int index) {
        if (g.gallery)
            g.gallery->setCheckedIndex(index);
    };
    if (sel) {
        const JXLineFormat line = sel->getLineFormat();
        markWeight(lineWeight, UnitUtil::pixelToUnit(line.width, QStringLiteral("pt")));
        // Styles 0 and 1 both mark the first item, and style 4 marks item 3.
        mark(topicDashes, qMax(line.dash, 1) - 1);
    } else {
        mark(lineWeight, -1);
        mark(topicDashes, -1);
    }
    // The branch weight is taken from the selected topic itself, while the dash, arrow and taper
    // below come from the active topic. A selection that is no topic shows no branch weight.
    if (own)
        markWeight(branchWeight, UnitUtil::pixelToUnit(own->reflectBranchWeight(), 10));
    else
        mark(branchWeight, -1);
    mark(branchDashes, active ? qMax(active->branchDash(), 1) - 1 : -1);
    // A code missing from the table gives -1 from indexOf, which leaves the gallery unmarked.
    mark(branchArrows, active ? arrowCodes().indexOf(active->branchArrow()) : -1);
    int taper = -1;
    if (active) {
        const double th = active->reflectThickness();
        // Thicknesses are put in bands, so values between the standard ones still mark an item: 0
        // gives 0, 1 gives 1, 3 gives 2, 5 gives 3, 7 gives 4 and 10 gives 5. A value on a limit
        // goes up, so 2 gives 2.
        taper = th < 0.1 ? 0 : th < 2 ? 1 : th < 4 ? 2 : th < 6 ? 3 : th < 8 ? 4 : 5;
    }
    mark(branchStyle, taper);
    mark(beginArrow, rel ? rel->getLineFormat().beginArrow.type : -1);
    mark(endArrow, rel ? rel->getLineFormat().endArrow.type : -1);
    mark(textPath, rel ? rel->pathTextStyle : -1);
}

void NewMapStyle::showLineWeightMenu()
{
    JXView* v = view();
    JXOpeObject* sel = v ? v->selection() : nullptr;
    if (!sel)
        return;
    DataFormat::data_event2("Topic_Style_Panel", styleEvent(sel), "Weight", 0);
    // Refill first, mark second: the refill removes the entry for a weight off the table and the
    // marking puts it back.
    updateLineAllWeight();
    markSelectionValues();
}

void NewMapStyle::showBranchLineWeightMenu()
{
    updateWeightGallery();
    markSelectionValues();
}

void NewMapStyle::showTopicLineDashesMenu()
{
    updateLineDashes();
    markSelectionValues();
}

void NewMapStyle::showLineDashesMenu()
{
    updateLineDashes();
    markSelectionValues();
}

void NewMapStyle::showBranchArrowMenu()
{
    updateLineArrows();
    markSelectionValues();
}

void NewMapStyle::showBranchStyleMenu()
{
    // The refill clears the group, so the thickness has to be marked again after it.
    updateConnectStyleGallery();
    markSelectionValues();
}

void NewMapStyle::showBranchRoundMenu()
{
    updateRoundGallery();
    JXView* v = view();
    JXMMShape* t = v ? v->activeMMShape() : nullptr;
    if (!t || !v->selection()) {
        corner.gallery->setCheckedIndex(-1);
        return;
    }
    // The radius is cut to a whole number before the search, so 5.9 is looked up as 5. A radius
    // not in the table leaves nothing checked.
    corner.gallery->setCheckedIndex(cornerRadii().indexOf(int(v->selection()->getLineFormat().cornerRadius)));
}

void NewMapStyle::showRelationBeginTypeMenu()
{
    markSelectionValues();
}

void NewMapStyle::showRelationEndTypeMenu()
{
    markSelectionValues();
}

void NewMapStyle::showTextPathMenu()
{
    updateTextPathGallery();
    markSelectionValues();
}

namespace {
void check(RibbonGallery* gallery, RibbonGalleryItem* item)
{
    if (gallery->getCheckedItem() != item)
        gallery->setCheckedItem(item);
}
} // namespace

// Turns an item index into the value behind it and hands that to the view. Being static and given
// its view, it does not touch the panel; marking the item or changing a button stays with the
// caller. It returns false without a view, so callers need not test the view first.
bool NewMapStyle::applyLinePick(JXView* v, LinePick pick, int i, bool preview)
{
    if (!v)
        return false;
    switch (pick) {
    case LinePick::BranchWeight:
    case LinePick::LineWeight: {
        if (i < 0 || i >= lineWeights().size())
            return false;
        // The table holds points and the view works in pixels. A weight off the table cannot be
        // given as an index here, which is why applyWeight does its own conversion.
        const double px = UnitUtil::unitToPixel(lineWeights().at(i), 10);
        if (pick == LinePick::BranchWeight)
            v->setBranchLineWidth(px, preview);
        else
            v->setLineFmtWeight(px, preview);
        return true;
    }
    case LinePick::BranchArrow:
    case LinePick::LineArrow:
        if (i < 0 || i >= arrowCodes().size())
            return false;
        if (pick == LinePick::BranchArrow)
            v->setBranchLineArrow(arrowCodes().at(i), preview);
        else
            v->setLineFmtArrow(arrowCodes().at(i), preview);
        return true;
    // item i shows dash style i + 1
    case LinePick::BranchDash: v->setBranchLineDash(i + 1, preview); return true;
    // Unlike the other picks, the two dash picks take the index as it is, so the caller has to
    // pass the index of a real item; applyDash does so by refusing a null item.
    case LinePick::LineDash: v->setLineFmtDash(i + 1, preview); return true;
    case LinePick::Corner: {
        if (i < 0 || i >= cornerRadii().size())
            return false;
        // The line is a fresh one with just the radius filled in. The number passed with it goes
        // with the corner, as 107 and 109 go with the two arrow heads in applyArrowType, so the
        // two must be kept matching.
        JXLineFormat line;
        line.cornerRadius = float(cornerRadii().at(i));
        v->setLineFormat(line, 104, preview);
        return true;
    }
    }
    return false;
}

// Applies a weight from either weight menu. It handles the extra entry of markWeight, which has no
// place in lineWeights() and is known by the points stored in its data.
void NewMapStyle::applyWeight(RibbonGalleryItem* item, bool branch, bool preview)
{
    JXView* v = view();
    const int i = item ? item->getIndex() : -1;
    const QVariant own = item ? item->data(kOwnWeightRole) : QVariant();
    // An index past the table is accepted when the item carries its own weight. Without this test
    // such an index would be used to read the table out of range.
    if (!v || i < 0 || (i >= lineWeights().size() && !own.isValid()))
        return;
    // The mark moves on a click but not on a hover, so a preview leaves the weight in use marked.
    if (!preview)
        check(branch ? branchWeight.gallery : lineWeight.gallery, item);
    const double px = UnitUtil::unitToPixel(own.isValid() ? own.toDouble() : lineWeights().at(i), 10);
    if (branch)
        v->setBranchLineWidth(px, preview);
    else
        v->setLineFmtWeight(px, preview);
}

void NewMapStyle::itemClickedStyleLineWeight(RibbonGalleryItem* item) { applyWeight(item, false, false); }
void NewMapStyle::itemMoveHoverStyleLineWeight(RibbonGalleryItem* item) { applyWeight(item, false, true); }

void NewMapStyle::applyDash(RibbonGalleryItem* item, bool branch, bool preview)
{
    // The order in the condition matters: the dash is applied for hover and click alike, and the
    // mark is set after a click that succeeded.
    if (item && applyLinePick(view(), branch ? LinePick::BranchDash : LinePick::LineDash, item->getIndex(), preview)
        && !preview)
        check(branch ? branchDashes.gallery : topicDashes.gallery, item);
}

void NewMapStyle::itemTopicDashesClick(RibbonGalleryItem* item) { applyDash(item, false, false); }
void NewMapStyle::itemTopicDashesHover(RibbonGalleryItem* item) { applyDash(item, false, true); }

// This gallery ends its preview with kind 0, while the branch dashes use hoverLeave with 128.
void NewMapStyle::topicDashLeave() { endPreview(0); }

void NewMapStyle::itemClickedBranchLineWeight(RibbonGalleryItem* item) { applyWeight(item, true, false); }
void NewMapStyle::itemMoveHoverBranchLineWeight(RibbonGalleryItem* item) { applyWeight(item, true, true); }

void NewMapStyle::branchLineWeightLeave() { endPreview(16); }

void NewMapStyle::itemClickedStyleLineClrDashes(RibbonGalleryItem* item) { applyDash(item, true, false); }
void NewMapStyle::itemMoveHoverStyleLineClrDashes(RibbonGalleryItem* item) { applyDash(item, true, true); }

void NewMapStyle::branchLineArrowClicked(RibbonGalleryItem* item)
{
    // A null item becomes index -1, which applyLinePick refuses, so check is not reached without
    // an item.
    if (applyLinePick(view(), LinePick::BranchArrow, item ? item->getIndex() : -1, false))
        check(branchArrows.gallery, item);
}

void NewMapStyle::branchLineArrowHover(RibbonGalleryItem* item)
{
    applyLinePick(view(), LinePick::BranchArrow, item ? item->getIndex() : -1, true);
}

void NewMapStyle::branchLineArrowLeave() { endPreview(8); }

void NewMapStyle::branchThicknessClicked(RibbonGalleryItem* item)
{
    JXView* v = view();
    if (!v || !item)
        return;
    // The item index itself is handed to the view, not the thickness: item 2 is the picture for
    // thickness 3.
    const int i = item->getIndex();
    DataFormat::data_event2("NavigationBar", "Branch Thickness", QStringLiteral("Thickness%1").arg(i).toUtf8().constData(), 0);
    taperButton->setIconPixmap(QIcon(item->pixmap()), ds(24, 16), false);
    v->setBranchThickness(i, false);
}

void NewMapStyle::brachThicknessHover(RibbonGalleryItem* item)
{
    if (JXView* v = view(); v && item)
        v->setBranchThickness(item->getIndex(), true);
}

void NewMapStyle::branchThicknessLeave() { endPreview(4); }

void NewMapStyle::lineRoundItemClicked(RibbonGalleryItem* item)
{
    // The range is tested here as well because the mark is set before the change, and
    // applyLinePick tests it just for the change. An index off the table neither moves the mark
    // nor changes the corner.
    if (view() && item && item->getIndex() >= 0 && item->getIndex() < cornerRadii().size())
        check(corner.gallery, item);
    applyCorner(item, false);
}

void NewMapStyle::itemMoveHoverLineRound(RibbonGalleryItem* item)
{
    applyCorner(item, true);
}

void NewMapStyle::applyCorner(RibbonGalleryItem* item, bool preview)
{
    applyLinePick(view(), LinePick::Corner, item ? item->getIndex() : -1, preview);
}

namespace {
// Begin or end arrow head type of the selected relationships: item i is type i.
void applyArrowType(JXView* v, RibbonGalleryItem* item, bool begin, bool preview)
{
    if (!v || !item)
        return;
    // Starts from a default line and sets the type of one head; the number passed to the view
    // differs for the begin and the end. Both have to name the same end of the line.
    JXLineFormat line;
    (begin ? line.beginArrow : line.endArrow).type = qint16(item->getIndex());
    v->setLineFormat(line, begin ? 107 : 109, preview);
}
} // namespace

void NewMapStyle::beginTypeItemClicked(RibbonGalleryItem* item) { applyArrowType(view(), item, true, false); }
void NewMapStyle::itemMoveHoverBeginType(RibbonGalleryItem* item) { applyArrowType(view(), item, true, true); }
void NewMapStyle::endTypeItemClicked(RibbonGalleryItem* item) { applyArrowType(view(), item, false, false); }
void NewMapStyle::itemMoveHoverEndType(RibbonGalleryItem* item) { applyArrowType(view(), item, false, true); }

// The text path has no preview: it is applied on the click, and hovering shows the name of the
// style as a tooltip instead.
void NewMapStyle::textPathItemClicked(RibbonGalleryItem* item)
{
    JXView* v = view();
    if (!v || !item)
        return;
    textStyleButton->setIconPixmap(QIcon(item->pixmap()), ds(24, 24), false);
    v->setPathTextStyle(item->getIndex());
}

void NewMapStyle::itemMoveHoverTextPath(RibbonGalleryItem* item)
{
    if (!item)
        return;
    // The names are marked for translation here and translated when shown, because the static
    // table is set up once while the language could still change. Their order is that of the
    // pictures from updateTextPathGallery.
    static const char* const names[] = {QT_TR_NOOP("Normal"), QT_TR_NOOP("Up on path"), QT_TR_NOOP("Down on path"),
                                        QT_TR_NOOP("Middle on path")};
    const int i = item->getIndex();
    if (i >= 0 && i < 4)
        textPath.gallery->setToolTip(tr(names[i]));
}

// ---- shapes and shadows

NewMapStyle::ShapeMenuTarget NewMapStyle::shapeMenuTarget(JXOpeObject* sel)
{
    // The selection must not be null here; showChangeShapeMenu tests it before calling. The result
    // starts as a topic without a multi-selection.
    ShapeMenuTarget target;
    int type = sel->type();
    bool fish = sel->objToShape() && sel->objToShape()->isFishHead();
    if (JXMultiSel* ms = sel->objToMultiSel()) {
        target.multi = ms;
        fish = ms->isFishHead();
        // For a multi-selection the tests run in order and the first that holds decides. A
        // selection with topics of both sorts is thus a main topic, because hasMMTopic is asked
        // before hasMMShape; with hasMMShape alone it gets the callout's shapes. The reference
        // item is asked last, and without one the type of the selection itself remains.
        JXItem* ref = ms->refItem();
        if (ms->isSummary())
            type = JXKind::Summary;
        else if (ms->isBoundary())
            type = JXKind::Boundary;
        else if (ms->isRelatConnector())
            type = JXKind::Relationship;
        else if (ms->isCallout())
            type = JXKind::Callout;
        else if (ms->hasMMTopic())
            type = JXKind::MainTopic;
        else if (ms->hasMMShape())
            type = JXKind::Callout;
        else if (ref)
            type = ref->type() == JXKind::Summary ? JXKind::Summary
                 : ref->type() == JXKind::Boundary ? JXKind::Boundary
                 : ref->type() == JXKind::Relationship ? JXKind::Relationship : JXKind::MainTopic;
    }
    // A fish head goes before the type found above, since it has its own set of shapes. Types not
    // named here, among them the main topic, give Topic.
    target.kind = fish ? FishHead
                : type == JXKind::Boundary ? Boundary
                : type == JXKind::Summary ? Summary
                : type == JXKind::Callout ? Callout
                : type == JXKind::Relationship ? Relationship : Topic;
    return target;
}

namespace {
// The shape the object is drawn with: its own, else its theme's.
int drawnShape(const JXShape* shape)
{
    // The cast is needed because objToMMShape is not a const method.
    if (const JXMMShape* topic = const_cast<JXShape*>(shape)->objToMMShape())
        return ThemeStyle::topicShape(topic);
    return ThemeStyle::shapeStyleOf(shape).shape;
}
} // namespace

// Prepares the shape menu as it opens: it works out the kind, fills the gallery with the shapes
// for it, then marks the shape in use. The menu is shared by four buttons, so the kind comes from
// the selection and not from the button.
void NewMapStyle::showChangeShapeMenu()
{
    JXView* v = view();
    if (!v || !shape.gallery)
        return;
    JXOpeObject* sel = v->selection();
    if (!sel) {
        shape.gallery->setCheckedIndex(-1);
        return;
    }
    const ShapeMenuTarget target = shapeMenuTarget(sel);
    const int kind = target.kind;
    JXShape* marked = nullptr;
    // In a multi-selection the first item's shape is the one marked. If that item is no shape, the
    // selection itself is tried below.
    if (target.multi)
        marked = target.multi->itemAt(0) ? target.multi->itemAt(0)->objToShape() : nullptr;
    // This may clear and refill the group, so it has to come before the checked index is set.
    updateMapShapeStyleGallery(kind);
    if (!marked)
        marked = sel->objToShape();
    if (!marked) {
        shape.gallery->setCheckedIndex(-1);
        return;
    }
    const int style = drawnShape(marked);
    // Shape numbers start at 1: shape 5 is item 4. A number of 0 or less marks the first item.
    shape.gallery->setCheckedIndex(style > 0 ? style - 1 : 0);
}

void NewMapStyle::updateMapShapeStyleGallery(int kind)
{
    if (!shape.group)
        return;
    // The line mode button is set before the early return below, because its state belongs to the
    // active callout and can change while the kind, and so the pictures, stay the same.
    lineModeButton->hide();
    if (kind == Callout) {
        JXView* v = view();
        JXMMShape* active = v ? v->activeMMShape() : nullptr;
        if (JXCallout* callout = active ? active->objToCallout() : nullptr) {
            lineModeButton->setChecked(callout->calloutLineMode);
            lineModeButton->setIcon(callout->calloutLineMode ? QIcon(QStringLiteral(":/backstage/image32/backstage/tick.png")) : QIcon());
        }
        lineModeButton->show();
    }
    // The pictures depend on the kind only: refill when it changes.
    if (kind == m_shapeKind && shape.group->itemCount() > 0)
        return;
    m_shapeKind = kind;
    shape.group->clear();
    const int count = StylePictures::shapeCount(kind);
    // Item i shows shape i + 1. The click and hover slots add the same one when they call
    // replaceShape.
    for (int i = 0; i < count; ++i)
        shape.group->addItemFromMap(QString(), i, StylePictures::shape(kind, i + 1), ss(50, 40), QColor(), 1);
    // Relationships get a gallery of 51 high, the other kinds one of 151. Gallery and menu are
    // both resized, since the same menu is used for the next kind.
    int height = 151;
    if (kind == Relationship)
        height = 51;
    shape.gallery->setBaseSize(ss(242, height));
    shape.gallery->setMinimumSize(ss(242, height));
    shape.menu->setGallerySize(QSize(242, height), 0);
}

void NewMapStyle::itemClickedMMReplaceShape(RibbonGalleryItem* item)
{
    JXView* v = view();
    if (!v || !item)
        return;
    check(shape.gallery, item);
    // The four buttons share this menu, so the new picture goes to those on show; the others are
    // set when their section is refreshed.
    for (MenuStyleButton* b : {shapeButton, boundaryShapeButton, summaryShapeButton, lineTypeButton})
        if (b->isVisible())
            b->setIconPixmap(QIcon(item->pixmap()), ds(24, 16), false);
    v->replaceShape(unsigned(item->getIndex() + 1), false);
}

void NewMapStyle::itemHoverMMReplaceShape(RibbonGalleryItem* item)
{
    if (JXView* v = view(); v && item)
        v->replaceShape(unsigned(item->getIndex() + 1), true);
}

void NewMapStyle::replaceShapeLeaveGallery() { endPreview(0); }

void NewMapStyle::changeCalloutLinkMode(bool checked)
{
    if (JXView* v = view())
        v->changeClloutLinkMode(checked);
}

// Fills the gallery again, since hiding the menu emptied it. Without a selection it returns before
// that and adds nothing.
void NewMapStyle::showShadowPopMenu()
{
    JXView* v = view();
    if (!v || !v->selection())
        return;
    DataFormat::data_event2("Topic_Style_Panel",
                            v->selection()->type() == JXKind::Boundary ? "SL151_Boundary_Style" : "SL148_Topic_Shape",
                            "Shadow", 0);
    updateAllShadow();
}

void NewMapStyle::hideShadowPopMenu()
{
    if (shadow.group)
        shadow.group->clear();
}

// Fills the group with three titled runs of 9, 9 and 5 shadows. The mode counts on through the
// runs from 1 to 23, while the titles take places in the group: index 0 is a title, 1 to 9 are
// modes 1 to 9, 11 to 19 are modes 10 to 18, and 21 to 25 are modes 19 to 23.
void NewMapStyle::updateAllShadow()
{
    if (!shadow.group)
        return;
    shadow.group->clear();
    const char* runs[] = {QT_TR_NOOP("Outer"), QT_TR_NOOP("Inner"), QT_TR_NOOP("Perspective")};
    const int counts[] = {9, 9, 5};
    int mode = 1;
    for (int r = 0; r < 3; ++r) {
        shadow.group->addSeparator(tr(runs[r]));
        for (int i = 0; i < counts[r]; ++i, ++mode)
            shadow.group->addItemFromMap(QString(), i, StylePictures::shadow(mode), ss(40, 40), QColor(), 1);
    }
}

void NewMapStyle::itemClickedStyleShadow(RibbonGalleryItem* item)
{
    JXView* v = view();
    if (!v || !item || item->isSeparator())
        return;
    for (MenuStyleButton* b : {shadowButton, boundaryShadowButton})
        if (b->isVisible())
            b->setIconPixmap(QIcon(item->pixmap()), ds(60, 20), false);
    // The place in the whole group is used, titles included, because the number given to each item
    // in updateAllShadow starts again at 0 in each run. shadowModeOfItem turns that place into the
    // mode.
    v->setShadowMode(shadowModeOfItem(shadow.group->indexOf(item)), false);
}

void NewMapStyle::itemMoveHoverStyleShadow(RibbonGalleryItem* item)
{
    if (JXView* v = view(); v && item && !item->isSeparator())
        v->setShadowMode(shadowModeOfItem(shadow.group->indexOf(item)), true);
}

void NewMapStyle::itemLeaveStyleShadow() { endPreview(0); }

// ---- check boxes

void NewMapStyle::topicFillToggled()
{
    // Ticking the box gives the selection the solid colour its fill format reports, and clearing
    // it removes the fill. The button with the colour menu is shown along with the tick, even when
    // there is no view to change.
    JXView* v = view();
    if (fillBox->isChecked()) {
        fillButton->show();
        if (v && v->selection())
            v->setFillColor(v->selection()->getFillFormat().getSolidColor(), false);
    } else {
        fillButton->hide();
        if (v)
            v->setFillNoneOrSolid(true, false);
    }
    setViewFocus();
}

void NewMapStyle::borderToggled()
{
    JXView* v = view();
    if (borderBox->isChecked()) {
        borderColorButton->show();
        if (v && v->selection())
            v->setLineFmtOn(false);
    } else {
        borderColorButton->hide();
        if (v)
            v->setLineFmtNone(false);
    }
    setViewFocus();
}

void NewMapStyle::topicShadowToggled()
{
    JXView* v = view();
    JXOpeObject* sel = v ? v->selection() : nullptr;
    if (shadowBox->isChecked()) {
        shadowButton->show();
        if (sel) {
            JXShadow sh = sel->getShadowFormat();
            // A shadow the selection already has is left as it is. Otherwise a default one is made
            // from the current shadow format: its colour is kept with an alpha of 75 out of 255,
            // about 29 percent, and it is set off by 2 to the right and down.
            if (sh.kind == 0) {
                sh.kind = 1;
                sh.size = 106;
                sh.blur = 7.0;
                QColor c = sh.getColor().qColor();
                c.setAlpha(75);
                sh.setColor(JXColor(c));
                sh.xOffset = 2.0;
                sh.yOffset = 2.0;
                v->setShadow(sh, 21, false, true);
            }
        }
    } else {
        shadowButton->hide();
        // Mode 0 takes the shadow away. The test spares a selection without a shadow a change that
        // would do nothing.
        if (sel && sel->getShadowFormat().kind != 0)
            v->setShadowMode(0, false);
    }
    setViewFocus();
}

void NewMapStyle::boundaryFillToggled()
{
    JXView* v = view();
    // The button follows the box before the view is tested, so the two agree without a document as
    // well.
    boundaryFillButton->setVisible(boundaryFillBox->isChecked());
    if (!v)
        return;
    if (boundaryFillBox->isChecked()) {
        if (v->selection())
            v->setFillColor(v->selection()->getFillFormat().getSolidColor(), false);
    } else {
        v->setFillNoneOrSolid(true, false);
    }
}

namespace {
// Common to the boundary, summary and relationship line boxes: the colour button follows the box,
// and the line is switched on for a selection or removed.
void lineToggled(JXView* v, QCheckBox* box, QWidget* button)
{
    button->setVisible(box->isChecked());
    if (!v)
        return;
    if (box->isChecked()) {
        if (v->selection())
            v->setLineFmtOn(false);
    } else {
        v->setLineFmtNone(false);
    }
}
} // namespace

void NewMapStyle::boundaryLineToggled() { lineToggled(view(), boundaryLineBox, boundaryLineButton); }
void NewMapStyle::summaryLineToggled() { lineToggled(view(), summaryLineBox, summaryLineButton); }
void NewMapStyle::relationshipLineToggled() { lineToggled(view(), relationLineBox, relationLineButton); }

void NewMapStyle::boundaryShadowToggled()
{
    JXView* v = view();
    boundaryShadowButton->setVisible(boundaryShadowBox->isChecked());
    if (v && !boundaryShadowBox->isChecked())
        v->setShadowMode(0, false);
}

// ---- refresh

void NewMapStyle::setButtonFromGallery(MenuStyleButton* button, const Gallery& g, int index, const QSize& size)
{
    // An index out of range leaves the button with the picture it had. Callers use that: they pass
    // -1 when the value has no item in the gallery.
    if (!g.gallery || index < 0 || index >= g.gallery->itemCount())
        return;
    if (RibbonGalleryItem* item = g.gallery->item(index))
        setButtonPicture(button, item->pixmap(), size);
}

void NewMapStyle::setButtonPicture(MenuStyleButton* button, const QPixmap& picture, const QSize& size)
{
    // The size comes in unscaled, so 24 by 16 at a scale of 1.5 is drawn at 36 by 24. A caller
    // that scaled it first would get it scaled twice.
    const QSize scaled = ds(size.width(), size.height());
    // a line strip squeezed to the button would thin its line away
    if (StylePictures::isLinePicture(picture))
        button->setIconPixmap(QIcon(StylePictures::linePreview(picture, scaled, skinColors().ink)), scaled, false);
    else
        button->setIconPixmap(QIcon(picture), scaled, false);
}

void NewMapStyle::setButtonFromMarked(MenuStyleButton* button, const Gallery& g, const QSize& size)
{
    if (!g.gallery || g.gallery->itemCount() <= 1)
        return;
    const int checked = g.gallery->checkedIndex();
    // With nothing marked the second item stands in, so that the button is not blank; that is why
    // at least two items are needed. The mark has to be up to date, so markSelectionValues must
    // have run.
    setButtonFromGallery(button, g, checked >= 0 ? checked : 1, size);
}

void NewMapStyle::swatch(MenuStyleButton* button, const QColor& colour, const QSize& size)
{
    QColor c = colour;
    // The swatch is drawn opaque, so a nearly transparent colour can still be made out on the
    // button. The size is logical, as in setButtonPicture.
    c.setAlpha(255);
    button->setColorSwatch(ds(size.width(), size.height()), QBrush(c), false);
}

// Brings the section for the given kind in line with the selection. It first readies the shape
// gallery, then marks the line galleries, then sets the boxes and buttons, which copy pictures
// from those galleries; the order must stay. The kind is noted even when there is no page to read
// from.
void NewMapStyle::refreshFromSelection(int kind)
{
    m_lastRefreshKind = kind;
    JXView* v = view();
    JXPage* page = v ? v->page() : nullptr;
    if (!page)
        return;
    JXOpeObject* sel = v->selection();
    // Done before the return below, so that a fish head gets its shapes in the gallery too
    // although the rest of the refresh is skipped for it.
    if (sel) {
        const bool fish = sel->objToMultiSel() ? sel->objToMultiSel()->isFishHead()
                                               : (sel->objToShape() && sel->objToShape()->isFishHead());
        updateMapShapeStyleGallery(fish ? FishHead : kind);
    }
    if (kind == Nothing || kind == Connector || kind == FishHead || !sel)
        return;
    // The buttons below that show a gallery's marked item show the selection's value.
    markSelectionValues();

    // For a multi-selection the shape of the reference item is shown.
    JXShape* objShape = sel->objToShape();
    if (!objShape && sel->objToMultiSel() && sel->objToMultiSel()->refItem())
        objShape = sel->objToMultiSel()->refItem()->objToShape();
    const JXLineFormat line = sel->getLineFormat();
    int shapeIndex = -1;
    // This relies on the order of Kind: Topic to Relationship are 0 to 4 and have shapes, the
    // later values do not. Shape 3 gives index 2, and a value below 1 is kept, so a negative one
    // leaves the button's picture alone. The corner test below relies on Topic and Callout being 0
    // and 1 in the same way.
    if (objShape && kind <= Relationship) {
        const int st = drawnShape(objShape);
        shapeIndex = st >= 1 ? st - 1 : st;
    }
    const int cornerIndex = kind <= Callout ? cornerRadii().indexOf(int(line.cornerRadius)) : -1;
    // The weight buttons draw the weight in use, on the table or not.
    const double weightPoints = UnitUtil::pixelToUnit(line.width, QStringLiteral("pt"));
    auto showWeight = [&](MenuStyleButton* button, const QSize& size) {
        if (weightPoints > 0)
            setButtonPicture(button, StylePictures::weight(weightPoints), size);
    };
    const int dashIndex = qMax(line.dash, 1) - 1;
    const QStringList& recent = config().recentShapeColors;
    // Stays invalid when no colour has been used yet; the swatches test for that and then keep the
    // colour they had.
    const QColor firstRecent = recent.isEmpty() ? QColor() : QColor(recent.first());
    const QSize pic(24, 16);

    switch (kind) {
    case Topic:
    case Callout: {
        // The section describes one topic: the active one, else the selected one, else the page's
        // centre topic. The fill, border, branch and numbering below are read from it, whereas
        // shape, corner, weight, dash and shadow come from the selection.
        JXMMShape* topic = v->activeMMShape();
        if (!topic)
            topic = sel->objToMMShape();
        if (!topic)
            topic = page->centerTopic(true);
        if (!topic)
            return;
        const JXPaint fill = topic->getFillFormat();
        // With no fill the swatch shows the latest colour used, ready for when the button appears.
        // A paint that is neither solid nor none, such as a gradient, leaves the swatch as it was.
        if (fill.type() == JXPaint::Solid)
            swatch(fillButton, fill.getColorAt(0).qColor(), QSize(60, 20));
        else if (fill.isNone() && firstRecent.isValid())
            swatch(fillButton, firstRecent, QSize(60, 20));
        fillBox->setChecked(!fill.isNone());
        fillButton->setVisible(!fill.isNone());
        if (fill.type() == JXPaint::Solid)
            swatch(branchFillButton, topic->reflectBranchFill().qColor(), QSize(28, 20));
        else if (fill.isNone())
            swatch(branchFillButton, Qt::white, QSize(28, 20));
        const JXLineFormat border = topic->getLineFormat();
        if (border.paint.type() == JXPaint::Solid)
            swatch(borderColorButton, border.getColor().qColor(), QSize(60, 20));
        else if (border.paint.isNone() && firstRecent.isValid())
            swatch(borderColorButton, firstRecent, QSize(60, 20));
        borderBox->setChecked(!border.paint.isNone());
        borderColorButton->setVisible(!border.paint.isNone());
        // The branch is drawn whether or not the topic has a border.
        swatch(branchLineButton, topic->reflectBranchColor().qColor(), QSize(28, 20));
        // Numbering styles count from 1 and 0 means none, so style 3 takes the label at index 2. A
        // style past the list shows the button but keeps its old label.
        const int numbering = topic->numberingStyle();
        numberBox->setChecked(numbering != 0);
        numberButton->setVisible(numbering != 0);
        if (numbering > 0 && numbering - 1 < numberingFormats().size())
            numberButton->setLabelText(numberingFormats().at(numbering - 1));
        setButtonFromGallery(shapeButton, shape, shapeIndex, pic);
        setButtonFromGallery(cornerButton, corner, cornerIndex, pic);
        showWeight(borderWeightButton, QSize(24, 40));
        setButtonFromGallery(borderDashButton, topicDashes, dashIndex, pic);
        if (m_frame) {
            PageStyleCommands* styles = m_frame->commands<PageStyleCommands>();
            // The connector gallery belongs to PageStyleCommands. A local Gallery holding just its
            // pointer is enough for setButtonFromMarked, which reads no other member.
            Gallery connectors;
            connectors.gallery = styles->connectStyleGallery();
            if (connectors.gallery && connectors.gallery->itemCount() > 1) {
                styles->showConnectStyleMenu();
                setButtonFromMarked(connectorButton, connectors, QSize(30, 18));
            }
        }
        setButtonFromMarked(branchWeightButton, branchWeight, pic);
        setButtonFromMarked(branchDashButton, branchDashes, pic);
        setButtonFromMarked(arrowButton, branchArrows, pic);
        static const float tapers[] = {0, 1, 3, 5, 7, 10};
        int taperIndex = -1;
        // Here the thickness must match a table value exactly: 3 gives index 2. A value in between
        // gives -1 and the button keeps its picture, although markSelectionValues still marks the
        // nearest band in the menu.
        for (int i = 0; i < 6; ++i)
            if (float(topic->reflectThickness()) == tapers[i])
                taperIndex = i;
        setButtonFromGallery(taperButton, branchStyle, taperIndex, pic);
        const bool shown = !sel->getShadowFormat().isNone();
        shadowBox->setChecked(shown);
        shadowButton->setVisible(shown);
        const int layout = page->layoutCode();
        // For these three layout codes the shape, corner, dash, arrow, taper and connector buttons
        // are greyed out.
        const bool allowed = layout != 30 && layout != 31 && layout != 32;
        for (MenuStyleButton* b : {shapeButton, cornerButton, branchDashButton, arrowButton, taperButton})
            b->setEnabled(allowed);
        connectorButton->setEnabled(allowed && connectorButton->menu());
        // Set after the gallery's marked item, so this picture, taken from the connector of the
        // topic's own style, is the one that stays. It is also the one shown without a frame.
        setButtonPicture(connectorButton, QPixmap(PageStyleCommands::connectorPicture(ThemeStyle::topicStyle(topic).connector)),
                         QSize(30, 18));
        break;
    }
    case Summary: {
        if (line.paint.type() == JXPaint::Solid)
            swatch(summaryLineButton, line.getColor().qColor(), QSize(60, 20));
        else if (line.paint.isNone())
            swatch(summaryLineButton, QColor(220, 220, 220), QSize(60, 20));
        else if (firstRecent.isValid())
            swatch(summaryLineButton, firstRecent, QSize(60, 20));
        summaryLineBox->setChecked(!line.paint.isNone());
        summaryLineButton->setVisible(!line.paint.isNone());
        setButtonFromGallery(summaryShapeButton, shape, shapeIndex, pic);
        // The weight comes from the marked item of the shared menu, which includes the entry
        // markWeight adds for a weight off the table.
        setButtonFromMarked(summaryWeightButton, lineWeight, pic);
        setButtonFromGallery(summaryDashButton, topicDashes, dashIndex, pic);
        break;
    }
    case Boundary: {
        const JXPaint fill = sel->getFillFormat();
        // One rule for the boundary's fill and its line: a solid paint shows its colour, no paint
        // shows light grey behind a hidden button, and other paints show the latest colour used.
        auto colourRule = [&](MenuStyleButton* button, CustomCheckBox* box, const JXPaint& paint) {
            if (paint.type() == JXPaint::Solid)
                swatch(button, paint.getColorAt(0).qColor(), QSize(60, 20));
            else if (paint.isNone())
                swatch(button, QColor(220, 220, 220), QSize(60, 20));
            else if (firstRecent.isValid())
                swatch(button, firstRecent, QSize(60, 20));
            box->setChecked(!paint.isNone());
            button->setVisible(!paint.isNone());
        };
        colourRule(boundaryFillButton, boundaryFillBox, fill);
        colourRule(boundaryLineButton, boundaryLineBox, line.paint);
        setButtonFromGallery(boundaryShapeButton, shape, shapeIndex, pic);
        showWeight(boundaryWeightButton, pic);
        setButtonFromMarked(boundaryDashButton, topicDashes, pic);
        const bool shown = !sel->getShadowFormat().isNone();
        boundaryShadowBox->setChecked(shown);
        boundaryShadowButton->setVisible(shown);
        break;
    }
    case Relationship: {
        if (line.paint.type() == JXPaint::Solid)
            swatch(relationLineButton, line.getColor().qColor(), QSize(60, 20));
        else if (line.paint.isNone() && firstRecent.isValid())
            swatch(relationLineButton, firstRecent, QSize(60, 20));
        relationLineBox->setChecked(!line.paint.isNone());
        relationLineButton->setVisible(!line.paint.isNone());
        showWeight(relationWeightButton, pic);
        setButtonFromGallery(relationDashButton, topicDashes, dashIndex, pic);
        setButtonFromGallery(lineTypeButton, shape, shapeIndex, pic);
        setButtonFromMarked(startButton, beginArrow, pic);
        setButtonFromMarked(endButton, endArrow, pic);
        // The text style is read from a single relationship. For several selected ones the button
        // keeps its picture, while the gallery is marked from the reference item.
        if (JXRelatConnector* r = sel->objToRelatConnector())
            setButtonFromGallery(textStyleButton, textPath, r->pathTextStyle, pic);
        break;
    }
    case Picture: {
        JXImage* image = sel->objToImage();
        pictureTitle->setText(image && image->isTable() ? tr("Table Format") : tr("Picture Format"));
        const QSizeF size = image ? image->size() : sel->size();
        {
            // Showing the size must not count as the user entering one, so the signals of both
            // boxes are blocked while the values are set. The blockers end with the inner braces
            // and later changes are reported again.
            const QSignalBlocker bw(widthBox);
            const QSignalBlocker bh(heightBox);
            widthBox->setValue(int(size.width()));
            heightBox->setValue(int(size.height()));
        }
        if (keepRatioBox->isChecked()) {
            if (image) {
                const QPixmap pix = image->pixmap();
                // The ratio is width by height of the picture itself, not of its size on the page:
                // 200 by 100 gives 2. A height of 0 gives 0.5, which avoids dividing by zero.
                // While the box is off, the last ratio is kept.
                m_ratio = pix.height() == 0 ? 0.5 : double(pix.width()) / pix.height();
            } else {
                m_ratio = size.height() == 0 ? 0.5 : size.width() / size.height();
            }
        }
        applyAllBox->setChecked(page->applyToAllPictures());
        // The position belongs to a picture inside a topic. Clip art, a picture without such a
        // parent and a selection that is no picture leave the topic null, and the position gallery
        // is disabled.
        JXItem* owner = image && sel->type() != JXKind::Clipart ? image->itemParent() : nullptr;
        JXMMShape* topic = owner ? owner->objToMMShape() : nullptr;
        positionGallery->setEnabled(topic != nullptr);
        if (topic)
            positionGallery->setCheckedIndex(topic->imagePos());
        break;
    }
    default:
        break;
    }
}

// ---- the fill, line and shadow dialogs

namespace {
// The object a format dialog edits: a selection's reference item.
JXObject* formatTarget(JXOpeObject* selection)
{
    if (!selection)
        return nullptr;
    // The reference item may be null, and so may the result; the line and shadow dialogs therefore
    // test it before asking for its item.
    if (JXMultiSel* multi = selection->objToMultiSel())
        return multi->refItem();
    return selection;
}
} // namespace

void NewMapStyle::placeFormatDialog(QWidget* dialog)
{
    // Left of the format dock, level with the panel's top.
    const QPoint corner = mapTo(frameWidget(m_frame), QPoint(0, 0));
    // Kept from going off the frame's left edge: with the panel at 250 and a dialog 320 wide the
    // result is 0, not -70. The dialog then covers part of the panel.
    const int x = qMax(0, corner.x() - dialog->width());
    dialog->move(x, qMax(0, corner.y()));
}

// The dialog is made on the first use and kept for later ones. It gets the selection's object each
// time before it is shown, as the selection may have changed since it was last open.
void NewMapStyle::moreFillOptions()
{
    JXView* v = view();
    if (!m_frame || !v)
        return;
    if (!m_fillDialog)
        m_fillDialog = new FillDialog(m_frame, frameWidget(m_frame));
    m_fillDialog->setObject(formatTarget(v->selection()));
    m_fillDialog->fitGradientBar();
    // Placed just when it is about to appear; a dialog already open stays where the user moved it
    // and is brought to the front.
    if (m_fillDialog->isHidden())
        placeFormatDialog(m_fillDialog);
    m_fillDialog->show();
    m_fillDialog->raise();
}

void NewMapStyle::moreLineOptions()
{
    JXView* v = view();
    if (!m_frame || !v)
        return;
    if (!m_lineDialog)
        m_lineDialog = new LineDialog(m_frame, frameWidget(m_frame));
    JXObject* target = formatTarget(v->selection());
    // The line dialog works on an item, so the target is converted, and without a selection it is
    // given null.
    m_lineDialog->setTarget(target ? target->objToItem() : nullptr);
    if (m_lineDialog->isHidden())
        placeFormatDialog(m_lineDialog);
    m_lineDialog->show();
    m_lineDialog->raise();
}

void NewMapStyle::moreShadowOptions()
{
    JXView* v = view();
    if (!m_frame || !v)
        return;
    if (!m_shadowDialog)
        m_shadowDialog = new ShadowDialog(m_frame, frameWidget(m_frame));
    // Same course as the other two dialogs: target first, then the place if hidden, then show and
    // raise.
    JXObject* target = formatTarget(v->selection());
    m_shadowDialog->setTarget(target ? target->objToItem() : nullptr);
    if (m_shadowDialog->isHidden())
        placeFormatDialog(m_shadowDialog);
    m_shadowDialog->show();
    m_shadowDialog->raise();
}

// Passes a new selection to the dialogs that are open, which would otherwise go on editing the
// object selected before. Dialogs not yet made or hidden are skipped; they get their object when
// they are opened.
void NewMapStyle::refreshFormatDialogs(JXOpeObject* object)
{
    if (m_shadowDialog && !m_shadowDialog->isHidden()) {
        JXObject* target = formatTarget(object);
        m_shadowDialog->setTarget(target ? target->objToItem() : nullptr);
    }
    if (m_fillDialog && !m_fillDialog->isHidden())
        m_fillDialog->setObject(formatTarget(object));
    if (m_lineDialog && !m_lineDialog->isHidden()) {
        JXObject* target = formatTarget(object);
        m_lineDialog->setTarget(target ? target->objToItem() : nullptr);
    }
}
