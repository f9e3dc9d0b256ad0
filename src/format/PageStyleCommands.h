/*
 * Builds the style galleries of the Home and Page Style ribbon pages and lends some of their
 * groups and the mark pop-up to other code through three interfaces. A gallery group holds the
 * items and a gallery or menu displays it, so groups are created first and one group can feed
 * several galleries. The shared set is built once, by whichever ribbon group is filled first. In
 * the connector gallery a hover previews on the canvas view, leaving ends the preview and a click
 * applies the choice. The text-background palette and two colour groups are static and shared by
 * all instances; the other members belong to one instance.
 */
#pragma once
// The Page Style page (themes, background, watermark, layout and connector
// galleries), the colour strip and the ribbon's shared style galleries.
#include <QColor>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QVector>

#include "AppFrame.h"
#include "ColorsForTopic.h"
#include "GalleriesForMarks.h"
#include "PageStyleForCanvas.h"

class QAction;
class JXView;
namespace Qtitan {
class RibbonGallery;
class RibbonGalleryGroup;
class RibbonGalleryItem;
class RibbonPage;
}

// Other code reaches this object through the three interfaces listed in Provided, so an override
// here changes what those users get. Galleries, groups and menus are held as raw pointers and
// start as null; code that may run before they are built has to test them.
class PageStyleCommands : public FrameCommands, public PageStyleForCanvas, public ColorsForTopic, public GalleriesForMarks
{
    Q_OBJECT
public:
    using Provided = Provides<PageStyleForCanvas, ColorsForTopic, GalleriesForMarks>;
    // Fills the Home page's Layout group and the Page Style page's groups when the window makes them.
    explicit PageStyleCommands(AppFrame& frame);
    // Remove Background is on while the page has one.
    void updateActionStates(const ActionStateChange& change) override;

    // ---- Page Style page
public:
    struct LayoutEntry
    {
        QString name;
        QString icon;
        // Starts at 0 so that an entry filled only in part still has a defined code.
        int code = 0;
    };
    // Returns a reference to the member, so a caller that keeps it sees the table change when
    // buildLayoutTable runs again.
    const QVector<LayoutEntry>& layoutTable() const { return m_layoutTable; }
    void buildLayoutTable();
    // The shared groups must exist first; the constructor's callback therefore runs
    // createRibbonGalleries directly before this and before buildPageBackgroundGroup.
    void buildThemeStyleGroup(Qtitan::RibbonGroup* group);
    void buildPageBackgroundGroup(Qtitan::RibbonGroup* group);
    void buildRainbowAndHandDrawnMenus();
    // Runs as the last gallery step of createRibbonGalleries, because it comes after the connector
    // group is made and before fillLayoutGroup hands m_connectStyleMenu to the ribbon.
    void buildConnectStyleMenu();
    void fillThemeGallery();
    void fillCustomThemeGallery();
    void fillColorThemeGallery();
    void fillTextThemeGallery();
    QPixmap colorThemePreview(class ThemeColor* theme) const;
    QPixmap textThemePreview(class ThemeText* theme) const;
    QPixmap watermarkPreview(int preset) const;
    // The apply-theme choice: false when the prompt was closed; cover otherwise.
    bool decideThemeCover(bool customised, bool& cover);
    // The custom theme at each custom gallery position (-1 for the placeholder).
    QVector<int> customThemeGalleryPositions() const { return m_customThemePositions; }
    // This and the accessors below return the bare member, which is null until its build step has
    // run.
    class GalleryMenu* themeMenu() const { return m_themeMenu; }
    class GalleryMenu* customThemeMenu() const { return m_customThemeMenu; }
    class GalleryMenu* textThemeMenu() const { return m_textThemeMenu; }
    class GalleryMenu* colorThemeMenu() const { return m_colorThemeMenu; }
    class GalleryMenu* rainbowMenu() const { return m_rainbowMenu; }
    class GalleryMenu* handwriteMenu() const { return m_handwriteMenu; }
    class GalleryMenu* connectStyleMenu() const { return m_connectStyleMenu; }
    class GalleryMenu* pageColorMenu() const { return m_pageColorMenu; }
    class GalleryMenu* watermarkMenu() const { return m_watermarkMenu; }
    Qtitan::RibbonGallery* themeGallery() const { return m_themeGallery; }
    Qtitan::RibbonGallery* customThemeGallery() const { return m_customThemeGallery; }
    Qtitan::RibbonGallery* pageColorGallery() const { return m_pageColorGallery; }
    Qtitan::RibbonGallery* watermarkGallery() const { return m_watermarkGallery; }
    Qtitan::RibbonGallery* connectStyleGallery() const { return m_connectStyleGallery; }
    Qtitan::RibbonGallery* rainbowGallery() const { return m_rainbowGallery; }
    Qtitan::RibbonGallery* handwriteGallery() const { return m_handwriteGallery; }
    class CustomBtn* fitToPageButton() const { return m_fitToPageButton; }
    class NewCanvasPage* canvasPage() const;
public slots:
    // showMapDirectionMenu calls this before it looks for the item to check, since the layouts on
    // offer depend on the selection.
    void refillSelectionGallery();
    void showPageThemeMenu();
    void showPageCustomThemeMenu(bool isMeunShow = true);
    void showPageTextThemeMenu();
    void showPageClrMenu();
    void clickedThemeItem(Qtitan::RibbonGalleryItem* item);
    void clickedCustomThemeItem(Qtitan::RibbonGalleryItem* item);
    void clickedTextThemeItem(Qtitan::RibbonGalleryItem* item);
    void clickedColorThemeItem(Qtitan::RibbonGalleryItem* item);
    void hoverThemeItem(Qtitan::RibbonGalleryItem* item);
    void hoverCustomThemeItem(Qtitan::RibbonGalleryItem* item);
    void moveHoverTextTheme(Qtitan::RibbonGalleryItem* item);
    void moveHoverColorTheme(Qtitan::RibbonGalleryItem* item);
    void showRainbowMenu();
    void showHandwriteMenu();
    void showConnectStyleMenu();
    void showPageColorPanel();
    void itemClickedPageColor(Qtitan::RibbonGalleryItem* item);
    void itemMoveHoverPageColor(Qtitan::RibbonGalleryItem* item);
    void morePageColor();
    void showPageBackgroundMenu();
    void insertFromFile();
    void fitToClicked();
    void removePageBackground();
    void showWatermarkMenu();
    void clickedWatermarkItem(Qtitan::RibbonGalleryItem* item);
    void moveHoverWatermark(Qtitan::RibbonGalleryItem* item);
    void customizeWatermark();
    void removeWatermark();
private:
    using GalleryItemSlot = void (PageStyleCommands::*)(Qtitan::RibbonGalleryItem*);
    // Takes the three handlers as member pointers, so one helper can wire different galleries. The
    // leave handler has a type of its own because leaving a gallery names no item.
    Qtitan::RibbonGallery* makePageStyleGallery(Qtitan::RibbonGalleryGroup* group, const char* objectName,
                                                GalleryItemSlot clicked, GalleryItemSlot hover, void (PageStyleCommands::*leave)());
    QVector<LayoutEntry> m_layoutTable;
    QVector<int> m_customThemePositions;
    class GalleryMenu* m_themeMenu = nullptr;
    class GalleryMenu* m_customThemeMenu = nullptr;
    class GalleryMenu* m_textThemeMenu = nullptr;
    class GalleryMenu* m_colorThemeMenu = nullptr;
    class GalleryMenu* m_rainbowMenu = nullptr;
    class GalleryMenu* m_handwriteMenu = nullptr;
    class GalleryMenu* m_connectStyleMenu = nullptr;
    class GalleryMenu* m_pageColorMenu = nullptr;
    class GalleryMenu* m_watermarkMenu = nullptr;
    Qtitan::RibbonGallery* m_themeGallery = nullptr;
    Qtitan::RibbonGallery* m_customThemeGallery = nullptr;
    Qtitan::RibbonGallery* m_pageColorGallery = nullptr;
    Qtitan::RibbonGallery* m_watermarkGallery = nullptr;
    // The click and hover handlers test this for null, because the connector group and its items
    // exist before this gallery does.
    Qtitan::RibbonGallery* m_connectStyleGallery = nullptr;
    Qtitan::RibbonGallery* m_rainbowGallery = nullptr;
    Qtitan::RibbonGallery* m_handwriteGallery = nullptr;
    class CustomBtn* m_fitToPageButton = nullptr;
    QAction* m_themeFontAction = nullptr;
    QAction* m_watermarkAction = nullptr;
    QAction* m_removeBackgroundAction = nullptr;

    // ---- colour strip and ribbon galleries
public:
    // The 20 text-background colours, black first, white last.
    static QVector<QColor> textBackgroundColors;
    // createGalleryGroups calls this only while the palette is empty, so a second window reuses
    // the colours instead of filling them again.
    static void fillTextBackgroundColors();
    // Shared colour-swatch groups: A shape colours (fill, line), B text colours.
    static Qtitan::RibbonGalleryGroup* s_shapeColorGroup;
    // Both static groups have the application as parent, not a window, so they stay valid when the
    // window that first made them closes. A change to their items shows in every window.
    static Qtitan::RibbonGalleryGroup* s_textColorGroup;

    // Shared start values (font family, colour tables, frosted glass), before any widget.
    static void initWindowState();
    // The connector gallery's picture of a map connector style.
    static QString connectorPicture(int style);
    void refreshColorBar() override;
    void updateColorBarVisibility();
    // The Theme Font entry is off while every map takes the default font.
    void setThemeFontEnabled(bool on);
    QAction* themeFontAction() const { return m_themeFontAction; }
    void fillColorGallery() override;
    void updateRecentColorGalleries(bool recent) override;
    // Refills the mark group with the marks of groupName; returns the columns.
    int fillMarkGroupGallery(QString groupName, bool withoutRemoveItem) override;
    // Passes false, so the pop-up ends with the remove item; chooseMarkItem relies on that by
    // taking the last position as removal.
    int fillMarkGroupPopup(const QString& group) override { return fillMarkGroupGallery(group, false); }
    void fillBackgroundGallery();
    // The canvas view as the model's view (null without a canvas).
    class JXView* galleryView() const override;

    // Returns the static group, so every instance hands out the same one; textBackgroundGroup
    // below belongs to this instance.
    Qtitan::RibbonGalleryGroup* shapeColorGroup() const override { return s_shapeColorGroup; }
    Qtitan::RibbonGalleryGroup* textColorGroup() const override { return s_textColorGroup; }
    QVector<QColor> textBackgroundPalette() const override { return textBackgroundColors; }
    Qtitan::RibbonGalleryGroup* textBackgroundGroup() const override { return m_textBackgroundGroup; }
    Qtitan::RibbonGalleryGroup* symbolGroup() const { return m_symbolGroup; }
    Qtitan::RibbonGalleryGroup* markGroup() const { return m_markGroup; }
    Qtitan::RibbonGallery* markGallery() const override { return m_markGallery; }
    class GalleryMenu* markPopup() const override { return m_markPopup; }
    Qtitan::RibbonGalleryGroup* layoutGroup() const { return m_layoutGroup; }
    Qtitan::RibbonGalleryGroup* themeGroup1() const { return m_themeGroup1; }
    Qtitan::RibbonGalleryGroup* themeGroup2() const { return m_themeGroup2; }
    Qtitan::RibbonGalleryGroup* connectStyleGroup() const { return m_connectStyleGroup; }
    Qtitan::RibbonGalleryGroup* watermarkGroup() const { return m_watermarkGroup; }
    Qtitan::RibbonGallery* colorThemeGallery() const { return m_colorThemeGallery; }
    Qtitan::RibbonGalleryGroup* colorThemeGroup() const { return m_colorThemeGroup; }
    Qtitan::RibbonGallery* textThemeGallery() const { return m_textThemeGallery; }
    Qtitan::RibbonGalleryGroup* textThemeGroup() const { return m_textThemeGroup; }
    Qtitan::RibbonGalleryGroup* rainbowGroup() const { return m_rainbowGroup; }
    Qtitan::RibbonGalleryGroup* handwriteGroup() const { return m_handwriteGroup; }
    Qtitan::RibbonGalleryGroup* pageBackgroundGroup() const { return m_pageBackgroundGroup; }
    Qtitan::RibbonGallery* pageBackgroundGallery() const { return m_pageBackgroundGallery; }
    class GalleryMenu* pageBackgroundMenu() const { return m_pageBackgroundMenu; }
    QAction* fontSymbolAction() const { return m_fontSymbolAction; }

private slots:
    void colorBarClicked(QColor color, int fillMode, bool isAddToRecent);
    void colorBarHover(QColor color, int fillMode);
    void colorBarLeave();
    // Acts on the mark under the mouse in the canvas view, so a click without such a mark changes
    // nothing.
    void chooseMarkItem(Qtitan::RibbonGalleryItem* item);
    void itemClickedMMConnectStyle(Qtitan::RibbonGalleryItem* item);
    void moveHoverMMConnectStyle(Qtitan::RibbonGalleryItem* item);
    // Ends the connector preview by sending style -1 with the preview flag set, where the other
    // leave slots go through hoverLeavePage.
    void mmConnectStyleLeaveGallery();
    void rainbowGalleryClicked(Qtitan::RibbonGalleryItem* item);
    void rainbowGalleryHover(Qtitan::RibbonGalleryItem* item);
    void handwriteGalleryClicked(Qtitan::RibbonGalleryItem* item);
    void handwriteGalleryHover(Qtitan::RibbonGalleryItem* item);
    void itemClickedPageImage(Qtitan::RibbonGalleryItem* item);
    void itemMoveHoverPageImage(Qtitan::RibbonGalleryItem* item);
    void galleryHoverLeavePage();
    void moreFontSymbolSelected();

private:
    // Builds the gallery groups and the mark pop-up (once), before the first group that shows them.
    void createRibbonGalleries();
    // Has its own guard besides the one in createRibbonGalleries, so a repeated call keeps the
    // existing pop-up and its connections.
    void createMarkPopup();
    // Comes first among the build steps; it also fills the static palette and creates the static
    // colour groups if no earlier window has done so.
    void createGalleryGroups();
    void createPageStyleGalleries();
    void createEffectGalleries();
    void fillLayoutGroup(Qtitan::RibbonGroup* group);
    void connectColorStrip();
    // Set before the building starts. The three ribbon groups can therefore be filled in any
    // order, and the second and third find the work done.
    bool m_ribbonGalleriesMade = false;
public:
    // A drop-down holding one gallery of the group, at least size large.
    class GalleryMenu* makeGalleryMenu(Qtitan::RibbonGalleryGroup* group, Qtitan::RibbonGallery** gallery,
                                 const QSize& size);
    // Returns null while the symbol group has not been created, so the caller must check the
    // result.
    GalleryMenu* makeFontSymbolMenu(Qtitan::RibbonGallery** gallery) override;
private:
    // The groups from here on are made with the window as parent, unlike the two static colour
    // groups.
    Qtitan::RibbonGalleryGroup* m_textBackgroundGroup = nullptr;
    Qtitan::RibbonGalleryGroup* m_symbolGroup = nullptr;
    Qtitan::RibbonGalleryGroup* m_markGroup = nullptr;
    // Shows m_markGroup without scroll bars, so its size has to be set again each time the group
    // is refilled; fillMarkGroupGallery does both.
    Qtitan::RibbonGallery* m_markGallery = nullptr;
    class GalleryMenu* m_markPopup = nullptr;
    Qtitan::RibbonGalleryGroup* m_layoutGroup = nullptr;
    Qtitan::RibbonGalleryGroup* m_themeGroup1 = nullptr;
    Qtitan::RibbonGalleryGroup* m_themeGroup2 = nullptr;
    Qtitan::RibbonGalleryGroup* m_connectStyleGroup = nullptr;
    Qtitan::RibbonGalleryGroup* m_watermarkGroup = nullptr;
    Qtitan::RibbonGallery* m_colorThemeGallery = nullptr;
    Qtitan::RibbonGalleryGroup* m_colorThemeGroup = nullptr;
    Qtitan::RibbonGallery* m_textThemeGallery = nullptr;
    Qtitan::RibbonGalleryGroup* m_textThemeGroup = nullptr;
    Qtitan::RibbonGalleryGroup* m_rainbowGroup = nullptr;
    Qtitan::RibbonGalleryGroup* m_handwriteGroup = nullptr;
    Qtitan::RibbonGalleryGroup* m_pageBackgroundGroup = nullptr;
    // May still be null when fillBackgroundGallery runs; the items are then filled and only the
    // sizing is skipped.
    Qtitan::RibbonGallery* m_pageBackgroundGallery = nullptr;
    class GalleryMenu* m_pageBackgroundMenu = nullptr;
    QAction* m_fontSymbolAction = nullptr;
    // It is mutable so that a const method can update it, and a QPointer so that it turns null by
    // itself when the widget is deleted.
    mutable QPointer<QWidget> m_galleryCanvas;

    // ---- the layout gallery and the gallery show and leave slots
public:
    // The menu of the layout gallery (Home and Page Style).
    class GalleryMenu* layoutGalleryMenu() const { return m_layoutGalleryMenu; }
    // The gallery that shows the layout group (in a menu's sender first); null when none does.
    Qtitan::RibbonGallery* layoutGallery() const;
public slots:
    // Applies the layout code stored in the item's data, not the item's position, because the
    // items change with the selection.
    void itemClickedMMDirection(Qtitan::RibbonGalleryItem* item);
    void moveHoverMMDirection(Qtitan::RibbonGalleryItem* item);
    // Connected to the layout menu's aboutToShow, so the items are filled and the current one is
    // checked before the menu appears.
    void showMapDirectionMenu();
    void showFontSymbolMenu();
    // The common end of a hover preview; themesLeaveGallery and galleryHoverLeavePage both forward
    // to it.
    void hoverLeavePage();
    void themesLeaveGallery();
private:
    // Needs m_layoutGroup, so it must run after createPageStyleGalleries.
    void createLayoutGallery();
    class GalleryMenu* m_layoutGalleryMenu = nullptr;
    // Written by makeGalleryMenu through its output argument, and null before that;
    // moveHoverMMDirection does nothing without it.
    Qtitan::RibbonGallery* m_layoutGallery = nullptr;
};
