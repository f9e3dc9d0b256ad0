/*
 * Declares a side panel whose menus are public values, driven by slots that open a menu, apply an
 * item, preview one or take the preview back. Opening comes first: a show slot reads the selection
 * from the view, refills the gallery where its list is built on demand, and checks the matching
 * item. The marks therefore come from the selection at that moment rather than from a field here.
 * What the panel keeps between openings is the frame, the option dialogs with their remembered
 * positions, some name lists and the picture ratio.
 */
#pragma once
// An earlier format side panel: the branch, the topic, its picture, the
// relationships, the callout line mode, free layout, rainbow colouring and
// the hand-drawn effect of the canvas's selection. Menu items preview on
// hover; leaving the menu takes the preview back.
#include <QPoint>
#include <QStringList>
#include <QVector>
#include <QWidget>

#include "GalleryInMenu.h"

// Forward declarations are enough here because the header uses these classes at most as pointers.
// GalleryInMenu is included in full because the menus are held by value.
class QCheckBox;
class QDoubleSpinBox;
class QRadioButton;
class AppFrame;
class FacadeClipartDialog;
class FillDialog;
class GalleryMenu;
class JXOpeObject;
class JXView;
class LineDialog;
class MdiView;
class ShadowDialog;
class StyleButton;

namespace Qtitan {
class RibbonGallery;
class RibbonGalleryGroup;
class RibbonGalleryItem;
}

class FormatPage : public QWidget
{
    Q_OBJECT
public:
    explicit FormatPage(QWidget* parent = nullptr);

    using Menu = GalleryInMenu;
    // The colour menus, in the same order as the ColorTarget values.
    Menu branchLineColor, branchFill, fill, lineColor;
    // The branch and line forms of weight, arrow and dash share one builder each. A refill clears
    // the group first, so an item pointer or item count taken before the menu opened no longer
    // describes its list.
    Menu branchWeight, lineWeight, thickness, rounding, branchArrow, lineArrow, branchDash, lineDash;
    Menu shape, shadow, textPath, beginArrow, endArrow, imagePosition, rainbow, effect, pictureMode;

    StyleButton *fillButton = nullptr, *lineButton = nullptr, *branchLineButton = nullptr, *branchFillButton = nullptr;
    StyleButton *galleryFillSwatch = nullptr, *dialogFillSwatch = nullptr;
    QDoubleSpinBox *widthBox = nullptr, *heightBox = nullptr;
    QRadioButton* keepRatioButton = nullptr;
    QCheckBox* applyAllButton = nullptr;
    // Must be set before the line colour menu opens on a selection: showLineColorPanel() sets its
    // check state without testing the pointer.
    QCheckBox* noLineButton = nullptr;
    QCheckBox* freeLayoutBox = nullptr;

    // The dialog pointers start null and stay so until a dialog is assigned, so callers must test
    // what these four accessors return.
    FillDialog* fillDialog() const { return m_fillDialog; }
    LineDialog* lineDialog() const { return m_lineDialog; }
    ShadowDialog* shadowDialog() const { return m_shadowDialog; }
    FacadeClipartDialog* clipartDialog() const { return m_clipart; }
    // A position that was never stored reads as (0, 0), the default QPoint, and can't be told from
    // one stored at the origin.
    QPoint rememberedFillPos() const { return m_fillPos; }
    QPoint rememberedLinePos() const { return m_linePos; }
    QPoint rememberedShadowPos() const { return m_shadowPos; }
    // Reads 0 until a ratio is set, so test it before dividing by it.
    double pictureRatio() const { return m_ratio; }
    void setPictureRatio(double r) { m_ratio = r; }

    // Restyles the option dialogs that exist (fill, line, shadow).
    void updateDialogStyles();

    // Shadow mode of a shadow menu item (separators count in the index).
    static int shadowModeOfItem(int index);
    // Thickness menu item of a branch thickness.
    static int thicknessItem(float thickness);
    static QString pictureFilter();
    static QString backgroundFilter();

public slots:
    // The show slots fill or mark a menu and don't change the selection's format. Most leave the
    // gallery as it was when the view or frame they need is missing.
    void showBranchLineColorPanel();
    void showBranchFillPanel();
    void showBranchWeightMenu();
    void showBranchStyleMenu();
    void showBranchRoundMenu();
    void showBranchArrowMenu();
    void showBranchDashMenu();
    void branchLineColorClicked(Qtitan::RibbonGalleryItem* item);
    void branchLineColorHover(Qtitan::RibbonGalleryItem* item);
    void branchLineColorLeave();
    void branchLineColorMore();
    void branchFillColorClicked(Qtitan::RibbonGalleryItem* item);
    void branchFillColorHover(Qtitan::RibbonGalleryItem* item);
    void branchFillColorMore();
    void branchFillColorLeave();
    void branchLineWeightClicked(Qtitan::RibbonGalleryItem* item);
    void branchLineWeightHover(Qtitan::RibbonGalleryItem* item);
    void branchLineWeightLeave();
    void branchThicknessClicked(Qtitan::RibbonGalleryItem* item);
    void brachThicknessHover(Qtitan::RibbonGalleryItem* item);
    void branchThicknessLeave();
    void branchLineArrowClicked(Qtitan::RibbonGalleryItem* item);
    void branchLineArrowHover(Qtitan::RibbonGalleryItem* item);
    void branchLineArrowLeave();
    void branchLineDashClicked(Qtitan::RibbonGalleryItem* item);
    void branchLineDashHover(Qtitan::RibbonGalleryItem* item);
    void branchLineDashLeave();
    void lineRoundItemClicked(Qtitan::RibbonGalleryItem* item);
    void itemMoveHoverLineRound(Qtitan::RibbonGalleryItem* item);
    void facadePatternNormal();
    void facadePatternImageBack();
    void facadePatternClicked(Qtitan::RibbonGalleryItem* item);
    void facadePatternHover(Qtitan::RibbonGalleryItem* item);
    void rainbowGalleryClicked(Qtitan::RibbonGalleryItem* item);
    void rainbowGalleryHover(Qtitan::RibbonGalleryItem* item);
    void effectGalleryClicked(Qtitan::RibbonGalleryItem* item);
    void effectGalleryHover(Qtitan::RibbonGalleryItem* item);
    void layoutAnyCheckBoxClicked(bool on);
    void hoverLeavePage();
    void textPathItemClicked(Qtitan::RibbonGalleryItem* item);
    void itemMoveHoverTextPath(Qtitan::RibbonGalleryItem* item);
    void beginTypeItemClicked(Qtitan::RibbonGalleryItem* item);
    void itemMoveHoverBeginType(Qtitan::RibbonGalleryItem* item);
    void endTypeItemClicked(Qtitan::RibbonGalleryItem* item);
    void itemMoveHoverEndType(Qtitan::RibbonGalleryItem* item);
    void showRelationStyleMenu();
    void showTextPathMenu();
    void showRelationBeginTypeMenu();
    void showRelationEndTypeMenu();
    void spinBoxWidthFinished();
    void spinBoxHeightFinished();
    void addPicture();
    void insertFromFile();
    void imageFixRaidoChanged(bool on);
    void applyAllImageChanged(bool on);
    void imgPositionItemClicked(Qtitan::RibbonGalleryItem* item);
    void imgPositionItemHover(Qtitan::RibbonGalleryItem* item);
    void showImgPostionMenu();
    void showMMConnectArrowsMenu();
    void itemClickedMMConnectClrArrows(Qtitan::RibbonGalleryItem* item);
    void itemMoveHoverMMConnectClrArrows(Qtitan::RibbonGalleryItem* item);
    void moreArrowsMMConnectOptions();
    void moreLineOptions();
    void showFillColorPanel();
    void itemClickedStyleFill(Qtitan::RibbonGalleryItem* item);
    void itemMoveHoverStyleFill(Qtitan::RibbonGalleryItem* item);
    void moreFillColor();
    void noFill();
    void moreFillOptions();
    void showChangeShapeMenu();
    void itemClickedMMReplaceShape(Qtitan::RibbonGalleryItem* item);
    void itemHoverMMReplaceShape(Qtitan::RibbonGalleryItem* item);
    void replaceShapeLeaveGallery();
    void changeCalloutLinkMode(bool on);
    void showShadowPopMenu();
    void hideShadowPopMenu();
    void itemClickedStyleShadow(Qtitan::RibbonGalleryItem* item);
    void itemMoveHoverStyleShadow(Qtitan::RibbonGalleryItem* item);
    void itemLeaveStyleShadow();
    void moreShadowOptions();
    void hoverLeave();
    void showLineWeightMenu();
    void itemClickedStyleLineWeight(Qtitan::RibbonGalleryItem* item);
    void itemMoveHoverStyleLineWeight(Qtitan::RibbonGalleryItem* item);
    void moreWeightLineOptions();
    void showLineDashesMenu();
    void itemClickedStyleLineClrDashes(Qtitan::RibbonGalleryItem* item);
    void itemMoveHoverStyleLineClrDashes(Qtitan::RibbonGalleryItem* item);
    void moreDashesLineOptions();
    void showLineColorPanel();
    void itemClickedStyleLineClr(Qtitan::RibbonGalleryItem* item);
    void itemMoveHoverStyleLineClr(Qtitan::RibbonGalleryItem* item);
    void moreLineColors();
    void noLine();
    void closeFillDialog();
    void closeLineDialog();
    void closeShadowDialog();

private:
    // Tells the shared colour code which property a pick applies to, so the colour menus need no
    // separate copies of it.
    enum ColorTarget { BranchLine, BranchFill, Fill, Line };
    MdiView* canvas() const;
    JXView* view() const;
    void build();
    // The parameter types fix the form of a menu's slots: show and leave take nothing, click and
    // hover take the gallery item. A new menu's slots need exactly these signatures to be passed
    // here.
    Menu makeMenu(const QString& objectName, void (FormatPage::*show)(), void (FormatPage::*click)(Qtitan::RibbonGalleryItem*),
                  void (FormatPage::*hover)(Qtitan::RibbonGalleryItem*), void (FormatPage::*leave)(),
                  Qtitan::RibbonGalleryGroup* shared = nullptr);
    void pickColor(Qtitan::RibbonGalleryItem* item, ColorTarget target, bool preview);
    void dialogColor(ColorTarget target);
    // Checks the gallery item for a colour by way of the page theme's panel index; it changes no
    // format.
    void markColor(Qtitan::RibbonGallery* gallery, const QColor& colour);
    void applyValue(int menu, Qtitan::RibbonGalleryItem* item, bool preview);
    void leave(unsigned kind);
    // The builders clear their group before adding, so they can run at each opening without piling
    // up duplicates. Those that take a group serve both a branch menu and a line menu.
    void buildWeights(Qtitan::RibbonGalleryGroup* group);
    void buildThickness();
    void buildRounding();
    void buildArrows(Qtitan::RibbonGalleryGroup* group);
    void buildDashes(Qtitan::RibbonGalleryGroup* group);
    void buildTextPaths();
    // The kind picks the outline family: 0 topic, 1 callout, 2 summary, 3 boundary, 4
    // relationship, 8 fish. Another value leaves the menu empty.
    void buildShapes(int kind);
    void buildShadows();
    // Expects the gallery to be filled by buildWeights() already, since it checks by position in
    // the same weight list.
    void markWeight(Qtitan::RibbonGallery* gallery, double points);
    void setGalleryTip(Qtitan::RibbonGallery* gallery, const QStringList& names, int i);
    void placeDialog(QWidget* dialog, const QPoint& remembered, bool shadow);
    void applyPictureSize();
    QString askPictureFile();

    // While this is null, the show slots for weight, thickness, rounding, arrow, dash, shape and
    // text path return at once. Those for colour, shadow, relationship ends and picture position
    // don't test it.
    AppFrame* m_frame = nullptr;
    FillDialog* m_fillDialog = nullptr;
    LineDialog* m_lineDialog = nullptr;
    ShadowDialog* m_shadowDialog = nullptr;
    FacadeClipartDialog* m_clipart = nullptr;
    QPoint m_fillPos, m_linePos, m_shadowPos;
    QStringList m_rainbowNames;
    QStringList m_effectNames;
    double m_ratio = 0;
};
