#pragma once
// The style panel of the format dock (side page 1): for the selected topic,
// callout, relationship, summary, boundary or picture the sections with
// their gallery menus; a note when nothing is selected; disabled without a
// document. Galleries preview on hover, apply on click (one undo step) and
// end the preview when the pointer leaves them.
#include <QPointer>
#include <QVector>
#include <QWidget>

#include "GalleryInMenu.h"

class QCheckBox;
class QLabel;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;
class CustomBtn;
class CustomCheckBox;
class CustomSpinBox;
class GalleryMenu;
class JXMultiSel;
class JXOpeObject;
class JXView;
class AppFrame;
class MenuStyleButton;
class StyleButton;

namespace Qtitan {
class RibbonGallery;
class RibbonGalleryGroup;
class RibbonGalleryItem;
}

class ShortcutBar;

class NewMapStyle : public QWidget
{
    Q_OBJECT
public:
    // Selection kinds: pages and refresh.
    enum Kind { Topic = 0, Callout = 1, Summary = 2, Boundary = 3, Relationship = 4, Nothing = 5, Picture = 6,
                Connector = 7, FishHead = 8 };
    enum Page { TopicPage = 0, PicturePage = 1, BoundaryPage = 2, SummaryPage = 3 };
    // The shape menu's kind (Kind) for a selection, and the multi-selection behind it.
    struct ShapeMenuTarget
    {
        int kind = Topic;
        JXMultiSel* multi = nullptr;
    };
    static ShapeMenuTarget shapeMenuTarget(JXOpeObject* sel);

    explicit NewMapStyle(QWidget* parent = nullptr);
    // Makes the panel's contents; the window starts without them (the panel
    // is not shown at start) and they are made when first needed.
    void ensureBuilt();
    bool isBuilt() const { return m_built; }

    // Chooses the page for the selection and refreshes it (only when apply).
    void updateForSelection(JXOpeObject* object, bool apply);
    void showSectionsForKind(int kind);
    void refreshFromSelection(int kind);
    // Asks for a picture file and makes it the page background.
    void insertBackgroundPicture();

    // The mini toolbar, held here while it exists (on the canvas view).
    ShortcutBar* shortcutBar() const;
    void setShortcutBar(ShortcutBar* bar);
    // Makes the bar for the current selection; false without a canvas view or when it exists.
    bool createShortcutBar();
    // A selection change reaches the mini toolbar.
    void forwardToShortcutBar(JXOpeObject* object, bool apply);

    // The parts tests and the frame look at.
    QStackedWidget* pageStack() const { return m_stack; }
    QWidget* topicSections() const { return m_topicSections; }
    QWidget* relationshipContainer() const { return m_relationship; }
    QWidget* noSelectionNote() const { return m_noSelection; }
    QWidget* fontSection() const { return m_fontSection; }
    class FillDialog* fillDialog() const { return m_fillDialog; }
    class LineDialog* lineDialog() const { return m_lineDialog; }
    class ShadowDialog* shadowDialog() const { return m_shadowDialog; }
    int lastRefreshKind() const { return m_lastRefreshKind; }
    double pictureRatio() const { return m_ratio; }

    using Gallery = GalleryInMenu;
    Gallery topicFill, boundaryFill, lineColor, summaryLineColor, relationLineColor, branchLineColor, branchFill;
    Gallery lineWeight, topicDashes, branchWeight, branchDashes, branchArrows, branchStyle, corner;
    Gallery beginArrow, endArrow, textPath, shape, shadow;
    Qtitan::RibbonGallery* positionGallery = nullptr;
    Qtitan::RibbonGalleryGroup* positionGroup = nullptr;

    // Section controls.
    CustomCheckBox *fillBox = nullptr, *shadowBox = nullptr, *borderBox = nullptr, *numberBox = nullptr;
    MenuStyleButton *fillButton = nullptr, *shadowButton = nullptr, *shapeButton = nullptr, *cornerButton = nullptr;
    MenuStyleButton *borderColorButton = nullptr, *borderWeightButton = nullptr, *borderDashButton = nullptr;
    MenuStyleButton *connectorButton = nullptr, *branchLineButton = nullptr, *branchFillButton = nullptr;
    MenuStyleButton *branchWeightButton = nullptr, *branchDashButton = nullptr, *arrowButton = nullptr;
    MenuStyleButton *taperButton = nullptr, *numberButton = nullptr;
    CustomCheckBox *boundaryFillBox = nullptr, *boundaryLineBox = nullptr, *boundaryShadowBox = nullptr;
    MenuStyleButton *boundaryFillButton = nullptr, *boundaryLineButton = nullptr, *boundaryShapeButton = nullptr;
    MenuStyleButton *boundaryWeightButton = nullptr, *boundaryDashButton = nullptr, *boundaryShadowButton = nullptr;
    CustomCheckBox* summaryLineBox = nullptr;
    MenuStyleButton *summaryLineButton = nullptr, *summaryShapeButton = nullptr, *summaryWeightButton = nullptr,
                    *summaryDashButton = nullptr;
    CustomCheckBox* relationLineBox = nullptr;
    MenuStyleButton *relationLineButton = nullptr, *relationWeightButton = nullptr, *relationDashButton = nullptr,
                    *lineTypeButton = nullptr, *startButton = nullptr, *endButton = nullptr, *textStyleButton = nullptr;
    CustomBtn* lineModeButton = nullptr;
    CustomSpinBox *widthBox = nullptr, *heightBox = nullptr;
    CustomCheckBox *keepRatioBox = nullptr, *applyAllBox = nullptr;
    QToolButton* changePictureButton = nullptr;
    QLabel* pictureTitle = nullptr;   // "Picture Format", or "Table Format" for a table

    static const QVector<double>& lineWeights();
    static const QVector<int>& arrowCodes();
    static const QVector<int>& cornerRadii();
    // A line gallery's pick (its item index) applied to the view's selection,
    // as a preview while hovered; false when the pick is out of range.
    enum class LinePick { BranchWeight, LineWeight, BranchArrow, LineArrow, BranchDash, LineDash, Corner };
    static bool applyLinePick(JXView* view, LinePick pick, int index, bool preview);
    static const QStringList& numberingFormats();
    // Gallery item of a colour panel index (standard colours one place on).
    static int galleryIndexOfPanelIndex(int index);
    static int shadowModeOfItem(int index);

public slots:
    // colour galleries
    void showFillColorPanel();
    void showLineColorPanel();
    void showBranchLineColorPanel();
    void showBranchFillPanel();
    void itemClickedStyleFill(Qtitan::RibbonGalleryItem* item);
    void itemMoveHoverStyleFill(Qtitan::RibbonGalleryItem* item);
    void itemClickedStyleLineClr(Qtitan::RibbonGalleryItem* item);
    void itemMoveHoverStyleLineClr(Qtitan::RibbonGalleryItem* item);
    void branchLineColorClicked(Qtitan::RibbonGalleryItem* item);
    void branchLineColorHover(Qtitan::RibbonGalleryItem* item);
    void branchFillColorClicked(Qtitan::RibbonGalleryItem* item);
    void branchFillColorHover(Qtitan::RibbonGalleryItem* item);
    void hoverLeave();
    void branchLineColorLeave();
    void branchFillColorLeave();
    void moreFillColor();
    void moreLineColors();
    void branchFillColorMore();
    void branchLineColorMore();
    void mapNoFill();
    void noLine();
    // line galleries
    void showLineWeightMenu();
    void showBranchLineWeightMenu();
    void showTopicLineDashesMenu();
    void showLineDashesMenu();
    void showBranchArrowMenu();
    void showBranchStyleMenu();
    void showBranchRoundMenu();
    void showRelationBeginTypeMenu();
    void showRelationEndTypeMenu();
    void showTextPathMenu();
    void updateLineAllWeight();
    void updateWeightGallery();
    void updateLineDashes();
    void updateLineArrows();
    void updateConnectStyleGallery();
    void updateRoundGallery();
    void updateTextPathGallery();
    void itemClickedStyleLineWeight(Qtitan::RibbonGalleryItem* item);
    void itemMoveHoverStyleLineWeight(Qtitan::RibbonGalleryItem* item);
    void itemTopicDashesClick(Qtitan::RibbonGalleryItem* item);
    void itemTopicDashesHover(Qtitan::RibbonGalleryItem* item);
    void topicDashLeave();
    void itemClickedBranchLineWeight(Qtitan::RibbonGalleryItem* item);
    void itemMoveHoverBranchLineWeight(Qtitan::RibbonGalleryItem* item);
    void branchLineWeightLeave();
    void itemClickedStyleLineClrDashes(Qtitan::RibbonGalleryItem* item);
    void itemMoveHoverStyleLineClrDashes(Qtitan::RibbonGalleryItem* item);
    void branchLineArrowClicked(Qtitan::RibbonGalleryItem* item);
    void branchLineArrowHover(Qtitan::RibbonGalleryItem* item);
    void branchLineArrowLeave();
    void branchThicknessClicked(Qtitan::RibbonGalleryItem* item);
    void brachThicknessHover(Qtitan::RibbonGalleryItem* item);
    void branchThicknessLeave();
    void lineRoundItemClicked(Qtitan::RibbonGalleryItem* item);
    void itemMoveHoverLineRound(Qtitan::RibbonGalleryItem* item);
    void beginTypeItemClicked(Qtitan::RibbonGalleryItem* item);
    void itemMoveHoverBeginType(Qtitan::RibbonGalleryItem* item);
    void endTypeItemClicked(Qtitan::RibbonGalleryItem* item);
    void itemMoveHoverEndType(Qtitan::RibbonGalleryItem* item);
    void textPathItemClicked(Qtitan::RibbonGalleryItem* item);
    void itemMoveHoverTextPath(Qtitan::RibbonGalleryItem* item);
    // shape and shadow galleries
    void showChangeShapeMenu();
    void updateMapShapeStyleGallery(int kind);
    void itemClickedMMReplaceShape(Qtitan::RibbonGalleryItem* item);
    void itemHoverMMReplaceShape(Qtitan::RibbonGalleryItem* item);
    void replaceShapeLeaveGallery();
    void changeCalloutLinkMode(bool checked);
    void showShadowPopMenu();
    void hideShadowPopMenu();
    void updateAllShadow();
    void itemClickedStyleShadow(Qtitan::RibbonGalleryItem* item);
    void itemMoveHoverStyleShadow(Qtitan::RibbonGalleryItem* item);
    void itemLeaveStyleShadow();
    // the fill, line and shadow dialogs ("More Options...", "Shadow Options…")
    void moreFillOptions();
    void moreLineOptions();
    void moreShadowOptions();
    // section check boxes
    void topicFillToggled();
    void topicShadowToggled();
    void borderToggled();
    void branchNumberToggled();
    void applyNumbering();
    void boundaryFillToggled();
    void boundaryLineToggled();
    void boundaryShadowToggled();
    void summaryLineToggled();
    void relationshipLineToggled();
    // picture
    void mapSpinBoxWidthFinished();
    void mapSpinBoxHeightFinished();
    void mapImageFixRaidoChanged(bool isChecked);
    void mapApplyAllImageChanged(bool isChecked);
    void mapAddPicture();
    void mapImgPositionItemClicked(Qtitan::RibbonGalleryItem* item);
    void mapImgPositionItemHover(Qtitan::RibbonGalleryItem* item);
    void mapShowImgPostionMenu();

protected:
    void showEvent(QShowEvent* event) override;

private:
    JXView* view() const;
    void buildPanel();
    void buildTopicPage();
    void buildTopicSection(QVBoxLayout* layout);
    void buildBorderSection(QVBoxLayout* layout);
    void buildBranchSection(QVBoxLayout* layout);
    void buildBoundarySection();
    void buildSummarySection();
    void buildRelationshipSection();
    void buildPictureSection();
    void buildGalleries();
    MenuStyleButton* sectionButton(const QString& objectName, const QSize& size, int type = 1);
    CustomCheckBox* sectionBox(const QString& text, QWidget* parent);
    Gallery colorMenu(bool withOptions, void (NewMapStyle::*options)(), void (NewMapStyle::*click)(Qtitan::RibbonGalleryItem*),
                      void (NewMapStyle::*hover)(Qtitan::RibbonGalleryItem*), void (NewMapStyle::*leave)(),
                      void (NewMapStyle::*show)(), void (NewMapStyle::*more)());
    Gallery lineMenu(const QSize& cell, const QSize& base, const QSize& maximum, bool labels,
                     Qt::ScrollBarPolicy scroll, bool footer, void (NewMapStyle::*show)(),
                     void (NewMapStyle::*click)(Qtitan::RibbonGalleryItem*),
                     void (NewMapStyle::*hover)(Qtitan::RibbonGalleryItem*), void (NewMapStyle::*leave)(),
                     void (NewMapStyle::*options)());
    void markColor(Qtitan::RibbonGallery* gallery, const QColor& colour);
    void applyColorItem(Qtitan::RibbonGalleryItem* item, int target, bool preview);
    void pickMoreColor(unsigned kind, int target);
    void setButtonFromGallery(MenuStyleButton* button, const Gallery& g, int index, const QSize& size);
    // size: logical, scaled here.
    void setButtonPicture(MenuStyleButton* button, const QPixmap& picture, const QSize& size);
    // The line previews drawn again in the ink of a new skin.
    void reinkLinePreviews();
    void setButtonFromMarked(MenuStyleButton* button, const Gallery& g, const QSize& size);
    void swatch(MenuStyleButton* button, const QColor& colour, const QSize& size);
    void fillWeights(Qtitan::RibbonGalleryGroup* group);
    void markWeight(Gallery& g, double points);
    // Marks in every line gallery the selection's own value (none when it has none),
    // so that the menus and the buttons showing a gallery's marked item tell it.
    void markSelectionValues();
    void applySize(double w, double h);
    void endPreview(unsigned kind);
    void applyDash(Qtitan::RibbonGalleryItem* item, bool branch, bool preview);
    void applyWeight(Qtitan::RibbonGalleryItem* item, bool branch, bool preview);
    void applyCorner(Qtitan::RibbonGalleryItem* item, bool preview);
    void setViewFocus();

    void refreshFormatDialogs(JXOpeObject* object);
    void placeFormatDialog(QWidget* dialog);

    AppFrame* m_frame = nullptr;
    bool m_built = false;
    class FillDialog* m_fillDialog = nullptr;
    class LineDialog* m_lineDialog = nullptr;
    class ShadowDialog* m_shadowDialog = nullptr;
    QStackedWidget* m_stack = nullptr;
    QWidget* m_topicPage = nullptr;
    QWidget* m_picturePage = nullptr;
    QWidget* m_boundaryPage = nullptr;
    QWidget* m_summaryPage = nullptr;
    QWidget* m_relationship = nullptr;
    QWidget* m_noSelection = nullptr;
    QWidget* m_topicSections = nullptr;
    QWidget* m_fontSection = nullptr;
    double m_ratio = 0;
    int m_lastRefreshKind = -1;
    int m_shapeKind = -1;
    QPointer<ShortcutBar> m_shortcutBar;
};
