/*
 * Declares a dock widget whose controls edit the current map page, and the small button variant it
 * uses for background choices. The frame creates the page, then calls updateFromPage,
 * setPageMargins or showNoPage to refresh it, while the page's own controls drive the click and
 * hover slots. Refreshes and edits meet in the same controls, so a new refresh method must write
 * them without setting off the edit slots.
 */
#pragma once
// The format dock's page section: the map's layout and topic spacing, its
// theme, coloured branches, theme colour and font, the hand-drawn look, and
// the page background and watermark. Its buttons open the Page Style menus.
#include <QStringList>
#include <QWidget>

#include "MenuStyleButton.h"

class AppFrame;
class QLabel;
class QVBoxLayout;
class CustomCheckBox;
class CustomRadioBtn;
class CustomSpinBox;
namespace Qtitan {
class RibbonGallery;
class RibbonGalleryGroup;
class RibbonGalleryItem;
}

// A background button that draws nothing while disabled.
class CanvasPageRadioBtn : public MenuStyleButton
{
    Q_OBJECT
public:
    using MenuStyleButton::MenuStyleButton;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The controls are children of this widget and Qt deletes them with it. AppFrame is only referred
// to and must outlive the use of the slots.
class NewCanvasPage : public QWidget
{
    Q_OBJECT
public:
    explicit NewCanvasPage(AppFrame* parent);

    void attachLayoutAndThemeMenus();
    void fillColoredBranchGallery();
    // Part of updateFromPage, but it can be called alone when only the fill or the watermark has
    // changed.
    void updateBackgroundState();
    // The main window shows what a gallery click chose.
    void showThemeFontName(const QString& name);
    // This and the two methods below scale the picture to fit their button; a null picture clears
    // it.
    void showThemeColorPicture(const QPixmap& picture);
    void showBackgroundPicture(const QPixmap& picture);
    void showWatermarkPicture(const QPixmap& picture);

    // The accessors hand out pointers that this page still owns. They are null if the page was
    // built without a frame.
    MenuStyleButton* layoutButton() const { return m_layoutButton; }
    MenuStyleButton* resetButton() const { return m_resetButton; }
    CustomSpinBox* horizontalSpacingBox() const { return m_hSpacing; }
    CustomSpinBox* verticalSpacingBox() const { return m_vSpacing; }
    CustomCheckBox* freePositioningBox() const { return m_layoutAny; }
    MenuStyleButton* themeButton() const { return m_themeButton; }
    MenuStyleButton* themeColorButton() const { return m_themeColorButton; }
    MenuStyleButton* themeFontButton() const { return m_themeFontButton; }
    CustomCheckBox* handDrawnBox() const { return m_handDrawn; }
    Qtitan::RibbonGallery* coloredBranchGallery() const { return m_rainbowGallery; }
    CustomRadioBtn* noFillButton() const { return m_noFill; }
    CustomRadioBtn* solidFillButton() const { return m_solidFill; }
    CustomRadioBtn* pictureFillButton() const { return m_pictureFill; }
    CustomCheckBox* watermarkBox() const { return m_watermarkBox; }
    MenuStyleButton* colorButton() const { return m_colorButton; }
    MenuStyleButton* pictureButton() const { return m_pictureButton; }
    MenuStyleButton* watermarkButton() const { return m_watermarkButton; }
    // The watermark gallery position the watermark button shows (-1 none).
    int watermarkShown() const { return m_watermarkShown; }

public slots:
    // Does nothing without a view and a page, so old values stay until showNoPage is called.
    void updateFromPage();
    // Without a map: no layout, theme, background or watermark shown.
    void showNoPage();
    // Shows the page's topic spacing (the frame's page-level refresh).
    void setPageMargins(double horizontal, double vertical);
    // Call this after useDefaultFont changes; updateFromPage also ends with it.
    void updateThemeFontEnabled();
    void horizontalSpacingChanged();
    void verticalSpacingChanged();
    void resetSpacing();
    void layoutAnyCheckBoxClicked(bool isClicked);
    void dkRainbowGalleryClicked(Qtitan::RibbonGalleryItem* item);
    void dkRainbowGalleryHover(Qtitan::RibbonGalleryItem* item);
    void hoverLeavePage();
    void effectGalleryClicked(bool checked);
    void noFillClicked();
    void solidFillClicked();
    void pictureFillClicked();
    void insertWatermarkClicked(bool checked);

private:
    // Each builder appends to the same column, so the order of the calls is the order on screen.
    void buildLayoutSection(QVBoxLayout* column);
    void buildThemeSection(QVBoxLayout* column);
    void buildBackgroundSection(QVBoxLayout* column);
    // horizontal must agree with the box passed in: it selects the direction the view changes,
    // while the value comes from the box.
    void spacingChanged(CustomSpinBox* box, bool horizontal);
    void updateResetVisibility();
    void applyDefaultSolidFill();
    void applyDefaultPicture();
    void applyDefaultWatermark();
    bool documentHasWatermark() const;
    // Writing "class" here also declares JXView, so the header needs no separate forward
    // declaration for it.
    class JXView* view() const;
    // minWidth is given before scaling.
    QLabel* label(const QString& text, int minWidth = 87);
    MenuStyleButton* dropButton(int type, const QString& tip, const QSize& size, const QString& objectName,
                                const QString& whatsThis, bool background = false);

    AppFrame* m_frame = nullptr;
    MenuStyleButton* m_layoutButton = nullptr;
    MenuStyleButton* m_resetButton = nullptr;
    CustomSpinBox* m_hSpacing = nullptr;
    CustomSpinBox* m_vSpacing = nullptr;
    CustomCheckBox* m_layoutAny = nullptr;
    MenuStyleButton* m_themeButton = nullptr;
    MenuStyleButton* m_themeColorButton = nullptr;
    MenuStyleButton* m_themeFontButton = nullptr;
    MenuStyleButton* m_customStyleButton = nullptr;
    CustomCheckBox* m_handDrawn = nullptr;
    Qtitan::RibbonGallery* m_rainbowGallery = nullptr;
    Qtitan::RibbonGalleryGroup* m_rainbowGroup = nullptr;
    // Tool tip names, indexed by the item number in the coloured branch gallery.
    QStringList m_rainbowNames;
    CustomRadioBtn* m_noFill = nullptr;
    CustomRadioBtn* m_solidFill = nullptr;
    CustomRadioBtn* m_pictureFill = nullptr;
    CustomCheckBox* m_watermarkBox = nullptr;
    MenuStyleButton* m_colorButton = nullptr;
    MenuStyleButton* m_pictureButton = nullptr;
    MenuStyleButton* m_watermarkButton = nullptr;
    int m_watermarkShown = -1;
};
