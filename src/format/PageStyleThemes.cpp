// The Page Style page's "Theme Style" group: theme, custom theme, theme font
// and theme colour drop-downs with their fillers, previews and apply slots,
// the rainbow, hand-drawn and connector-style drop-downs, and the layout
// table behind the Layout drop-down.
#include "PageStyleCommands.h"
#include "QtitanRibbon.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>
#include <QWidgetAction>

#include "CustomBtn.h"
#include "CustomMsgBox.h"
#include "DataFormat.h"
#include "GalleryMenu.h"
#include "JXConfig.h"
#include "JXFilePathManager.h"
#include "JXMMShape.h"
#include "JXPage.h"
#include "JXVersion.h"
#include "JXView.h"
#include "MdiTitle.h"
#include "MenuStyleButton.h"
#include "NewCanvasPage.h"
#include "OfficeStyle.h"
#include "PageStyleRules.h"
#include "OwnThreadDrawing.h"
#include "PageStyleThumbnails.h"
#include "PageStyleUi.h"
#include "OptionsForFormat.h"
#include "StyleButton.h"
#include "Theme.h"
#include "ThemeHintDialog.h"
#include "ThemeManager.h"
#include "ThemesForFormat.h"
#include "UnitUtil.h"
#include "SidePanelsForFormat.h"
#include "CloudForCanvas.h"
#include "OptionsForFormat.h"
#include "SkinIcon.h"

using namespace Qtitan;
using namespace pagestyle;

namespace {

// The height is in the screen's own units, so callers that work in unscaled units divide it by the
// scale. Without a primary screen it falls back to 1000, so the size sums below still get a usable
// limit.
int availableScreenHeight()
{
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry().height() : 1000;
}

// An index outside the gallery's items becomes -1, which leaves nothing checked. Callers can
// therefore pass a failed lookup or the result of a subtraction without testing it first.
void checkItem(RibbonGallery* gallery, int index)
{
    if (gallery)
        gallery->setCheckedIndex(index >= 0 && index < gallery->itemCount() ? index : -1);
}

// Sets the check only when the item is not the checked one already, so a second click on the same
// item does not set it again.
void checkClicked(RibbonGallery* gallery, RibbonGalleryItem* item)
{
    if (gallery && item && gallery->getCheckedItem() != item)
        gallery->setCheckedItem(item);
}

// The layout has no parent yet. Each builder below hands it to its menu through setMenuLayout
// after adding the widgets.
QVBoxLayout* menuColumn(int spacing)
{
    auto* layout = new QVBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

} // namespace

// ---- construction ---------------------------------------------------------------

void PageStyleCommands::buildLayoutTable()
{
    // One row of the static table. It holds the untranslated name, the bare picture name and the
    // layout code; the loop at the end turns these into a translated name and a full resource
    // path.
    struct Row
    {
        const char* name;
        const char* icon;
        int code;
    };
    // The row order matters, because refillSelectionGallery names two rows by position when a
    // topic gives no allowed layouts: row 4 (Right, code 6) and row 12 (Right Tree Map, code 5).
    // Inserting or moving rows above them means changing those numbers too. QT_TR_NOOP only marks
    // a name for translation.
    static const Row rows[] = {
        {QT_TR_NOOP("Classic"), "1_map.png", 8},
        {QT_TR_NOOP("Reverse"), "1_map_reverse.png", 9},
        {QT_TR_NOOP("Reserved Map"), "1_map_reverse.png", 10},
        {QT_TR_NOOP("Balanced"), "1_map_down.png", 11},
        {QT_TR_NOOP("Right"), "1_right.png", 6},
        {QT_TR_NOOP("Left"), "1_left.png", 7},
        {QT_TR_NOOP("Bottom"), "1_bottom.png", 2},
        {QT_TR_NOOP("Top"), "1_top.png", 1},
        {QT_TR_NOOP("Stagger"), "1_stagger.png", 15},
        {QT_TR_NOOP("Stagger Up"), "1_stagger_up.png", 16},
        {QT_TR_NOOP("Tree Map"), "1_tree.png", 3},
        {QT_TR_NOOP("Reverse Tree Map"), "1_tree_up.png", 12},
        {QT_TR_NOOP("Right Tree Map"), "1_righttree.png", 5},
        {QT_TR_NOOP("Left Tree Map"), "1_lefttree.png", 4},
        {QT_TR_NOOP("Reverse Right Tree Map"), "1_righttree_up.png", 14},
        {QT_TR_NOOP("Reverse Left Tree Map"), "1_lefttree_up.png", 13},
        {QT_TR_NOOP("Right Fishbone"), "1_left_fishbone.png", 23},
        {QT_TR_NOOP("Left Fishbone"), "1_right_fishbone.png", 24},
        {QT_TR_NOOP("Horizontal Timeline"), "1_linehorizontal.png", 17},
        {QT_TR_NOOP("Winding Timeline"), "1_timehorturn.png", 18},
        {QT_TR_NOOP("Vertical Timeline"), "1_linevertical.png", 19},
        {QT_TR_NOOP("Time Tree Up"), "1_righttree_up.png", 20},
        {QT_TR_NOOP("Time Tree Down"), "1_righttree.png", 21},
        {QT_TR_NOOP("Top Bottom"), "1_top_bottom.png", 22},
        {QT_TR_NOOP("Sunburst Chart"), "1_sector.png", 30},
        {QT_TR_NOOP("Bubble Map"), "1_bubble.png", 31},
        {QT_TR_NOOP("Circle Packing"), "1_circle.png", 32},
        {QT_TR_NOOP("Radial"), "1_freedom.png", 33},
        {QT_TR_NOOP("Wall"), "1_freedom.png", 34},
        {QT_TR_NOOP("Matrix"), "1_freedom.png", 35},
        {QT_TR_NOOP("Freedom"), "1_freedom.png", 29},
    };
    // Clearing first lets the table be built again without doubling its rows.
    m_layoutTable.clear();
    // The names are translated here, at run time, so the table keeps the language that was active
    // when it was built. The paths name the image32 folder, and refillSelectionGallery swaps that
    // part for the dark or large pictures.
    for (const Row& r : rows)
        m_layoutTable.append({tr(r.name), QStringLiteral(":/dock/image32/dock/layout/") + QLatin1String(r.icon), r.code});
}

// Connects the three signals the galleries have in common: click applies, hover previews, leave
// ends the hover. The itemGalleryClick signal is left to the caller, since some menus take it in
// galleryClick and others simply close. The gallery has no parent until the caller puts it in a
// menu column.
RibbonGallery* PageStyleCommands::makePageStyleGallery(RibbonGalleryGroup* group, const char* objectName,
                                                GalleryItemSlot clicked, GalleryItemSlot hover, void (PageStyleCommands::*leave)())
{
    auto* gallery = new RibbonGallery;
    gallery->setObjectName(QLatin1String(objectName));
    gallery->setGalleryGroup(group);
    connect(gallery, &RibbonGallery::itemClicked, this, clicked);
    connect(gallery, &RibbonGallery::itemMoveHover, this, hover);
    connect(gallery, &RibbonGallery::leaveGallery, this, leave);
    return gallery;
}

// Builds each drop-down first and the ribbon buttons last, because a button takes its finished
// menu as an argument. The item groups, the theme font gallery and the theme colour gallery are
// used here without being created, so they have to exist before this call.
void PageStyleCommands::buildThemeStyleGroup(RibbonGroup* group)
{
    const double s = UnitUtil::dpiScale96();

    // Theme
    m_themeMenu = new GalleryMenu(window(), 0);
    m_themeMenu->setObjectName(QStringLiteral("themeMenu"));
    m_themeGallery = makePageStyleGallery(m_themeGroup1, "themeGallery", &PageStyleCommands::clickedThemeItem,
                                          &PageStyleCommands::hoverThemeItem, &PageStyleCommands::themesLeaveGallery);
    // Only a starting size. fillThemeGallery sets a size that fits the number of presets whenever
    // the menu is about to show.
    m_themeGallery->setBaseSize(sv(504), qMin(sv(644), availableScreenHeight()));
    m_themeGallery->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Maximum);
    connect(m_themeGallery, &RibbonGallery::itemGalleryClick, m_themeMenu, &GalleryMenu::galleryClick);
    // Filling on aboutToShow means the gallery follows the page's current layout and theme at
    // every opening, and nothing is drawn until the menu is first used.
    connect(m_themeMenu, &QMenu::aboutToShow, this, &PageStyleCommands::showPageThemeMenu);
    QVBoxLayout* layout = menuColumn(0);
    layout->addWidget(m_themeGallery);
    m_themeMenu->setMenuLayout(layout, QSize());
    m_themeMenu->setGallery(m_themeGallery);

    // Theme Font
    m_textThemeMenu = new GalleryMenu(window(), 0);
    m_textThemeMenu->setObjectName(QStringLiteral("textThemeMenu"));
    m_textThemeGallery->setObjectName(QStringLiteral("textThemeGallery"));
    m_textThemeGallery->setLabelsVisible(true);
    m_textThemeGallery->setScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_textThemeGallery->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    const int textThemes = ThemeManager::instance().textThemes.count();
    // A starting height of 46 units a row. With fewer than three font themes loaded it reserves 11
    // rows, 506 units at scale 1, so the menu does not start out collapsed. fillTextThemeGallery
    // replaces it with the real height.
    m_textThemeGallery->setFixedHeight(int(46 * UnitUtil::dpiScale() * (textThemes < 3 ? 11 : textThemes)));
    connect(m_textThemeGallery, &RibbonGallery::itemClicked, this, &PageStyleCommands::clickedTextThemeItem);
    connect(m_textThemeGallery, &RibbonGallery::itemMoveHover, this, &PageStyleCommands::moveHoverTextTheme);
    connect(m_textThemeGallery, &RibbonGallery::leaveGallery, this, &PageStyleCommands::themesLeaveGallery);
    connect(m_textThemeGallery, &RibbonGallery::itemGalleryClick, m_textThemeMenu, &GalleryMenu::galleryClick);
    connect(m_textThemeMenu, &QMenu::aboutToShow, this, &PageStyleCommands::showPageTextThemeMenu);
    auto* defaultFont = new CustomBtn(tr("Set default font..."), m_textThemeMenu);
    // The options commands are looked up at click time, so the button does nothing when they are
    // not there.
    connect(defaultFont, &QPushButton::clicked, this, [this] {
        if (OptionsForFormat* options = frame().get<OptionsForFormat>())
            options->openFormatOptions();
    });
    // Qt emits released before clicked, so the menu is already closed when the options open and
    // does not stay in front of them.
    connect(defaultFont, &QPushButton::released, m_textThemeMenu, &QMenu::close);
    layout = menuColumn(sv(6));
    m_textThemeGallery->show();
    layout->addWidget(m_textThemeGallery);
    auto* line = new QFrame(m_textThemeMenu);
    line->setFrameShape(QFrame::HLine);
    layout->addWidget(line);
    layout->addWidget(defaultFont);
    m_textThemeMenu->setMenuLayout(layout, QSize(), 1);
    m_textThemeMenu->setGallery(m_textThemeGallery);

    // Theme Color
    m_colorThemeMenu = new GalleryMenu(window(), 0);
    m_colorThemeMenu->setObjectName(QStringLiteral("colorThemeMenu"));
    m_colorThemeGallery->setObjectName(QStringLiteral("colorThemeGallery"));
    m_colorThemeGallery->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Maximum);
    m_colorThemeGallery->setScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_colorThemeGallery->setLabelsVisible(true);
    connect(m_colorThemeGallery, &RibbonGallery::itemClicked, this, &PageStyleCommands::clickedColorThemeItem);
    connect(m_colorThemeGallery, &RibbonGallery::itemMoveHover, this, &PageStyleCommands::moveHoverColorTheme);
    connect(m_colorThemeGallery, &RibbonGallery::leaveGallery, this, &PageStyleCommands::themesLeaveGallery);
    connect(m_colorThemeGallery, &RibbonGallery::itemGalleryClick, m_colorThemeMenu, &GalleryMenu::galleryClick);
    connect(m_colorThemeMenu, &QMenu::aboutToShow, this, &PageStyleCommands::showPageClrMenu);
    layout = menuColumn(0);
    m_colorThemeGallery->show();
    layout->addWidget(m_colorThemeGallery);
    m_colorThemeMenu->setMenuLayout(layout, QSize());
    m_colorThemeMenu->setGallery(m_colorThemeGallery);

    // Has to run before the buttons are added below, since it creates the rainbow and hand-drawn
    // menus that two of them open.
    buildRainbowAndHandDrawnMenus();

    // Custom Theme
    m_customThemeMenu = new GalleryMenu(window(), 0);
    m_customThemeMenu->setObjectName(QStringLiteral("customThemeMenu"));
    m_customThemeGallery = makePageStyleGallery(m_themeGroup2, "customThemeGallery",
                                                &PageStyleCommands::clickedCustomThemeItem,
                                                &PageStyleCommands::hoverCustomThemeItem, &PageStyleCommands::themesLeaveGallery);
    m_customThemeGallery->setBaseSize(int(164 * UnitUtil::dpiScale()), sv(92));
    m_customThemeGallery->setLabelsVisible(true);
    m_customThemeGallery->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Maximum);
    connect(m_customThemeGallery, &RibbonGallery::itemGalleryClick, m_customThemeMenu, &GalleryMenu::galleryClick);
    // Opening the menu passes true, so the gallery is refilled from the themes in memory. Only a
    // call with false reads the theme files again.
    connect(m_customThemeMenu, &QMenu::aboutToShow, this, [this] {
        showPageCustomThemeMenu(true);
        DataFormat::data_eventShence("S_isAutoSync_CustomTheme", "S_isChecked",
                                     JXConfig::instance().autoSyncCustomThemes ? "True" : "False");
    });
    // The theme editor and the theme list open from here when the theme
    // commands are there; without them their buttons stay disabled.
    auto* create = new CustomBtn(tr("Create Theme"), m_customThemeMenu);
    create->setObjectName(QStringLiteral("createThemeButton"));
    connect(create, &QPushButton::clicked, this, [this] {
        if (ThemesForFormat* themes = frame().get<ThemesForFormat>())
            themes->extractDocumentTheme();
    });
    auto* manage = new CustomBtn(tr("Manage Themes"), m_customThemeMenu);
    manage->setObjectName(QStringLiteral("manageThemesButton"));
    connect(manage, &QPushButton::clicked, this, [this] {
        if (ThemesForFormat* themes = frame().get<ThemesForFormat>())
            themes->manageCustomThemes();
    });
    if (!frame().get<ThemesForFormat>())
        for (CustomBtn* b : {create, manage}) {
            b->setEnabled(false);
            b->setToolTip(tr("The theme editor is not part of this build."));
        }
    // Both buttons close the menu on released, which comes before the clicked handlers above, so
    // the editor or the list opens with the menu out of the way.
    for (CustomBtn* b : {create, manage})
        connect(b, &QPushButton::released, m_customThemeMenu, &QMenu::close);
    layout = menuColumn(int(UnitUtil::dpiScale()));
    layout->addWidget(m_customThemeGallery);
    layout->addSpacing(sv(5));
    layout->addWidget(create);
    layout->addWidget(manage);
    m_customThemeMenu->setMenuLayout(layout, QSize(), 3);
    m_customThemeMenu->setGallery(m_customThemeGallery);

    group->setIcon(ribbonIcon(QStringLiteral("theme")));
    group->setTitle(tr("Theme"));
    group->setObjectName(QStringLiteral("groupThemeStyle"));
    group->setControlsCentering(true);
    group->setTitle(tr("Theme Style"));
    SkinIcon::set(addLargeButton(window(), group, QStringLiteral("theme"), tr("Theme"), tr("Change the overall design of the whole mind map."),
                m_themeMenu), QStringLiteral(":/home/image32/home/3_theme.png"));
    SkinIcon::set(addLargeButton(window(), group, QStringLiteral("customtheme"), tr("Custom Theme"),
                tr("Change the overall design of the whole mind map."), m_customThemeMenu), QStringLiteral(":/home/image32/home/3_themecustom.png"));
    // The action is kept in a member because setThemeFontEnabled switches it later.
    m_themeFontAction = addLargeButton(window(), group, QStringLiteral("fonttheme"), tr("Theme Font"),
                                    tr("Change the font for the current theme."), m_textThemeMenu);
    SkinIcon::set(m_themeFontAction, QStringLiteral(":/home/image32/home/3_fonttheme.png"));
    // While the default font is in use the theme font has no say, so the button starts disabled in
    // that case.
    m_themeFontAction->setEnabled(!JXConfig::instance().useDefaultFont);
    SkinIcon::set(addLargeButton(window(), group, QStringLiteral("colortheme"), tr("Theme Color"),
                tr("Change the theme color for the current theme."), m_colorThemeMenu), QStringLiteral(":/home/image32/home/3_clrtheme.png"));
    QAction* rainbow = addLargeButton(window(), group, QStringLiteral("rainbow"), tr("Rainbow"), tr("Choose a rainbow style."), m_rainbowMenu);
    rainbow->setObjectName(QStringLiteral("actionRainbow"));
    // The hand-drawn button picks its picture folder by picture size, image32 for small pictures
    // and image for the others. It does not go through SkinIcon::set as the theme buttons above
    // do.
    const QString handPicture = (UnitUtil::isSmallImg() ? QStringLiteral(":/dock/image32/dock/handwrite/")
                                                        : QStringLiteral(":/dock/image/dock/handwrite/"))
        + QStringLiteral("handwrite_2.png");
    auto* hand = new QAction(QIcon(handPicture), tr("Hand-Drawn Style"), window());
    hand->setObjectName(QStringLiteral("actionHandwrite"));
    hand->setToolTip(tr("Set hand-drawn style."));
    // InstantPopup opens the menu on the press itself. The action has no handler of its own here,
    // so the menu is the only thing the button does.
    group->addAction(hand, Qt::ToolButtonTextUnderIcon, m_handwriteMenu, QToolButton::InstantPopup);
    Q_UNUSED(s)
}

// Sizes both galleries from the cells of their groups, so m_rainbowGroup and m_handwriteGroup need
// their final cell size before this runs. The scroll bars are off, which means a minimum size that
// is too small would hide items with no way to reach them.
void PageStyleCommands::buildRainbowAndHandDrawnMenus()
{
    const QString lang = JXVersion::langBrev();
    m_rainbowMenu = new GalleryMenu(window(), 0);
    m_rainbowMenu->setObjectName(QStringLiteral("rainbowMenu"));
    connect(m_rainbowMenu, &QMenu::aboutToShow, this, &PageStyleCommands::showRainbowMenu);
    m_rainbowGallery = makePageStyleGallery(m_rainbowGroup, "rainbowGallery", &PageStyleCommands::rainbowGalleryClicked,
                                            &PageStyleCommands::rainbowGalleryHover, &PageStyleCommands::hoverLeavePage);
    // German and French get a minimum width of 180 units instead of 144.
    const bool wide = lang == QLatin1String("de") || lang == QLatin1String("fr");
    m_rainbowGallery->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    m_rainbowGallery->setScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Two columns of two: the group's cells decide the gallery's size.
    const QSize rainbowSize(m_rainbowGroup->getSize().width() * 2 + sv(4), m_rainbowGroup->getSize().height() * 2 + sv(4));
    // expandedTo takes the larger width and the larger height separately, so the gallery is never
    // smaller than its two by two cells nor smaller than the fixed minimum.
    m_rainbowGallery->setMinimumSize(rainbowSize.expandedTo(ss(wide ? 180 : 144, 90)));
    connect(m_rainbowGallery, &RibbonGallery::itemGalleryClick, m_rainbowMenu, &GalleryMenu::galleryClick);
    QVBoxLayout* layout = menuColumn(0);
    layout->addWidget(m_rainbowGallery);
    m_rainbowMenu->setMenuLayout(layout, QSize());
    m_rainbowMenu->setGallery(m_rainbowGallery);
    // The menu takes unscaled units, so the pixel size is divided by the scale. Rounding up
    // matters: 181 pixels at scale 1.25 are 144.8 units, and cutting that to 144 would give back
    // only 180 pixels, one less than the cells need.
    m_rainbowMenu->setGallerySize(QSize(qCeil(m_rainbowGallery->minimumWidth() / UnitUtil::dpiScale96()),
                                        qCeil(m_rainbowGallery->minimumHeight() / UnitUtil::dpiScale96())), 0);

    m_handwriteMenu = new GalleryMenu(window(), 0);
    m_handwriteMenu->setObjectName(QStringLiteral("handwriteMenu"));
    connect(m_handwriteMenu, &QMenu::aboutToShow, this, &PageStyleCommands::showHandwriteMenu);
    m_handwriteGallery = makePageStyleGallery(m_handwriteGroup, "handwriteGallery",
                                              &PageStyleCommands::handwriteGalleryClicked,
                                              &PageStyleCommands::handwriteGalleryHover, &PageStyleCommands::hoverLeavePage);
    m_handwriteGallery->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    m_handwriteGallery->setScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // One column of two cells, normal above hand-drawn, with 4 units to spare in each direction.
    m_handwriteGallery->setMinimumSize(QSize(m_handwriteGroup->getSize().width() + sv(4), m_handwriteGroup->getSize().height() * 2 + sv(4)));
    // A click closes this menu directly, where the rainbow menu passes it to galleryClick.
    connect(m_handwriteGallery, &RibbonGallery::itemGalleryClick, m_handwriteMenu, &QMenu::close);
    layout = menuColumn(0);
    layout->addWidget(m_handwriteGallery);
    m_handwriteMenu->setMenuLayout(layout, QSize());
    m_handwriteMenu->setGallery(m_handwriteGallery);
    m_handwriteMenu->setGallerySize(QSize(qCeil(m_handwriteGallery->minimumWidth() / UnitUtil::dpiScale96()),
                                          qCeil(m_handwriteGallery->minimumHeight() / UnitUtil::dpiScale96())), 0);
}

// Builds the connector style drop-down. Its show slot only moves the check mark and adds no items,
// so the items of m_connectStyleGroup must come from elsewhere.
void PageStyleCommands::buildConnectStyleMenu()
{
    m_connectStyleMenu = new GalleryMenu(window(), 0);
    m_connectStyleMenu->setObjectName(QStringLiteral("connectStyleMenu"));
    connect(m_connectStyleMenu, &QMenu::aboutToShow, this, &PageStyleCommands::showConnectStyleMenu);
    m_connectStyleGallery = makePageStyleGallery(m_connectStyleGroup, "connectStyleGallery",
                                                 &PageStyleCommands::itemClickedMMConnectStyle,
                                                 &PageStyleCommands::moveHoverMMConnectStyle,
                                                 &PageStyleCommands::mmConnectStyleLeaveGallery);
    m_connectStyleGallery->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    m_connectStyleGallery->setScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Five columns of two rows: every item shows unscrolled.
    const QSize size = ss(5 * 56 + 4, 2 * 56 + 4).expandedTo(ss(226, 170));
    m_connectStyleGallery->setMinimumSize(size);
    connect(m_connectStyleGallery, &RibbonGallery::itemGalleryClick, m_connectStyleMenu, &QMenu::close);
    QVBoxLayout* layout = menuColumn(0);
    layout->addWidget(m_connectStyleGallery);
    m_connectStyleMenu->setMenuLayout(layout, QSize());
    m_connectStyleMenu->setGallery(m_connectStyleGallery);
    m_connectStyleMenu->setGallerySize(QSize(qCeil(size.width() / UnitUtil::dpiScale96()),
                                             qCeil(size.height() / UnitUtil::dpiScale96())), 0);
}

// ---- choosing between cover and keep ----------------------------------------------

bool PageStyleCommands::decideThemeCover(bool customised, bool& cover)
{
    // Settles whether a theme replaces the user's own formatting. Option 0 gives cover = true and
    // option 1 gives cover = false, both without asking. Option 2 asks only when the page has
    // formatting of its own; otherwise it returns true with cover = false, as there is nothing to
    // lose.
    const int option = JXConfig::instance().themeApplyMode;
    cover = coverWithoutPrompt(option);
    if (!promptsForTheme(option, customised))
        return true;
    ThemeHintDialog prompt(window());
    // False means the user backed out of the prompt. The caller must then return without changing
    // the page or the check mark.
    if (prompt.exec() != QDialog::Accepted)
        return false;
    cover = prompt.isCover();
    return true;
}

// ---- show slots and fillers -----------------------------------------------------

void PageStyleCommands::showPageThemeMenu()
{
    JXView* view = galleryView();
    if (!view || !view->page())
        return;
    // The fill clears the group and adds new items, so the check has to be set after it.
    fillThemeGallery();
    const int code = takeMenuSource();
    DataFormat::data_event2("Map_Style", "SL155_Theme",
                            code == 6 ? "Theme_Fixed" : code == 5 ? "Theme_Right" : "Theme_Top");
    ThemeManager& themes = ThemeManager::instance();
    // The theme manager numbers presets from 0 and custom themes from 10000. A page with a custom
    // theme therefore gets -1 here, and no preset is checked.
    const int p = themes.indexOf(themes.themeByID(view->page()->themeId()));
    checkItem(m_themeGallery, p >= 0 && p < 10000 ? p : -1);
}

// Rebuilds the preset gallery for the page in view. It also sizes the gallery and its menu, which
// use different units: the gallery takes scaled pixels, the menu unscaled units.
void PageStyleCommands::fillThemeGallery()
{
    JXView* view = galleryView();
    if (!view || !view->page() || !m_themeGroup1)
        return;
    const double scale = UnitUtil::dpiScale();
    m_themeGroup1->clear();
    m_themeGroup1->setSize(QSize(int(162 * scale), int(92 * scale)));
    JXPage* page = view->page();
    // The pictures follow the layout: code 18 uses the timeline family, while code 8 has no family
    // and passes an empty name. A fishbone page gets the fishbone pictures whatever its code is.
    const QString family = themePictureFamily(page->layoutCode(), page->isLayoutFishBone());
    ThemeManager& themes = ThemeManager::instance();
    const int n = themes.presetThemes.count();
    const QSize pictureSize = themePictureSize();
    for (int i = 0; i < n; ++i) {
        Theme* theme = themes.presetThemes.themeAt(i);
        // Ids from 10000 on belong to custom themes, which have a gallery of their own.
        if (theme && theme->id >= 10000)
            continue;
        QPixmap picture = theme ? themeThumbnail(*theme, family, pictureSize) : QPixmap();
        if (picture.isNull())
            continue;
        picture.setDevicePixelRatio(scale >= 1.2 ? pixelRatio() : pixelRatio());
        RibbonGalleryItem* item = m_themeGroup1->addItemFromMap(QString(), i, picture, QSize(int(150 * scale), int(80 * scale)),
                                                                QColor(), 1);
        item->setToolTip(QString());
    }
    // Three presets a row, rounded up: 10 presets make 4 rows, or 258 units. The screen height is
    // divided by the scale before the comparison, so a screen 1040 high at scale 1.25 allows 832
    // units, and 40 presets (14 rows, 903 units) are cut to that and scrolled.
    const int rows = (n + 2) / 3;
    const double height = qMin(availableScreenHeight() / scale, rows * 64.5);
    if (m_themeGallery) {
        m_themeGallery->setBaseSize(int(502 * scale), int(height * scale));
        m_themeGallery->setMinimumSize(int(502 * scale), int(height * scale));
        m_themeGallery->setScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    }
    if (m_themeMenu)
        m_themeMenu->setGallerySize(QSize(502, int(height)), 0);
}

// With isMeunShow false the custom themes and their fonts are read again from the files before the
// gallery is filled; with true the lists in memory are used as they are. Both ways end by checking
// the page's theme.
void PageStyleCommands::showPageCustomThemeMenu(bool isMeunShow)
{
    JXView* view = galleryView();
    if (!view || !view->page())
        return;
    JXConfig& config = JXConfig::instance();
    // Reading the lists again from the files (the cloud download of the
    // signed-in case belongs to the theme synchronisation).
    if (!isMeunShow) {
        ThemeManager& themes = ThemeManager::instance();
        const QString folder = JXFilePathManager::configDir(QStringLiteral("Theme"));
        // Both lists are emptied before parsing, so themes deleted from the files do not linger
        // and the others do not appear twice.
        themes.customThemes.clear();
        themes.customTexts.clear();
        themes.customThemes.parse(folder + QStringLiteral("/PresetThemes.xml"));
        themes.customTexts.parse(folder + QStringLiteral("/PresetThemeTexts.xml"));
    }
    // A signed-out user cannot synchronise, so the setting is switched off. When the cloud
    // commands are absent the setting stays as it was.
    if (const CloudForCanvas* cloud = frame().get<CloudForCanvas>(); cloud && cloud->userSignedOut())
        config.autoSyncCustomThemes = false;
    // Must follow the reading above, because it rebuilds m_customThemePositions, whose entries are
    // positions in the list just read.
    fillCustomThemeGallery();
    ThemeManager& themes = ThemeManager::instance();
    const uint id = view->page()->themeId();
    // Custom themes are numbered from 10000, so 10002 is position 2 in the list. That position is
    // then looked up in m_customThemePositions to find the gallery item, which can differ when
    // themes were left out. A preset theme gives a negative p and checks nothing.
    const int p = themes.indexOf(themes.themeByID(id)) - 10000;
    checkItem(m_customThemeGallery, id >= 10001 && p >= 0 ? m_customThemePositions.indexOf(p) : -1);
    DataFormat::data_event2("Map_Style", "SL156_Custom_Theme",
                            takeMenuSource() == 8 ? "Custom_Theme_Right" : "Custom_Theme_Top");
}

// Fills the gallery and records in m_customThemePositions which list position each item stands
// for. If the middle one of three themes gives no picture, the record is {0, 2}, and a click on
// item 1 finds theme 2. Click, hover and check all go through this record.
void PageStyleCommands::fillCustomThemeGallery()
{
    if (!m_themeGroup2)
        return;
    const double scale = UnitUtil::dpiScale();
    // Pictures are made in device pixels, so this factor includes the screen's pixel ratio; cell
    // and display sizes use the scale alone.
    const double ratio = pixelRatio() * scale;
    m_themeGroup2->clear();
    m_themeGroup2->setSize(QSize(int(162 * scale), int(92 * scale)));
    m_customThemePositions.clear();
    const QString prefix = JXFilePathManager::configDir(QStringLiteral("Theme"))
        + (UnitUtil::isSmallImgReal() ? QStringLiteral("/Icon/theme_") : QStringLiteral("/IconBig/theme_"));
    const QSize display(int(150 * scale), int(80 * scale));
    ThemeManager& themes = ThemeManager::instance();
    // A theme without thumbnail is drawn from its definition: the list is
    // never shortened here, so saving it later keeps every theme.
    for (int i = 0; i < themes.customThemes.count(); ++i) {
        Theme* theme = themes.customThemes.themeAt(i);
        if (!theme || theme->id <= 10000)
            continue; // only custom ids name thumbnail files
        // The thumbnail is looked for as a jpg, then as a png, both named by the theme's id, and
        // is drawn from the theme only if neither loads.
        QPixmap picture(prefix + QString::number(theme->id) + QStringLiteral(".jpg"));
        if (picture.isNull())
            picture.load(prefix + QString::number(theme->id) + QStringLiteral(".png"));
        if (picture.isNull())
            picture = themeThumbnail(*theme, QString(), QSize(int(150 * ratio), int(80 * ratio)));
        if (picture.isNull())
            continue;
        // Fits the picture into the cell without distorting it. At scale 1 and pixel ratio 2 the
        // box is 300 x 160 pixels, and the ratio set below makes that show as 150 x 80.
        picture = picture.scaled(QSize(int(150 * ratio), int(80 * ratio)), Qt::KeepAspectRatio, Qt::SmoothTransformation);
        if (pixelRatio() > 1)
            picture.setDevicePixelRatio(pixelRatio());
        // The item's number is the size of the record before the append, so items are numbered
        // without gaps and item k always matches entry k.
        m_themeGroup2->addItemFromMap(QString(), m_customThemePositions.size(), picture, display, QColor(), 1);
        m_customThemePositions.append(i);
    }
    // With no theme to show, a framed "None" picture takes the only cell. Its entry of -1 is what
    // tells clickedCustomThemeItem to offer extracting the document's theme instead of applying
    // one.
    if (m_customThemePositions.isEmpty()) {
        QPixmap none(int(150 * ratio), int(80 * ratio));
        none.fill(Qt::white);
        {
            // The inner block ends the painter before the pixmap is changed and handed to the
            // group; a pixmap should not be copied or altered while a painter is still active on
            // it.
            QPainter p(&none);
            p.setPen(QColor(200, 200, 200));
            p.drawRect(none.rect().adjusted(1, 1, -2, -2));
            QFont font = JXVersion::menuFont();
            font.setPointSizeF(12 * pixelRatio());
            p.setFont(font);
            p.setPen(QColor(0x3c, 0x3c, 0x3c));
            p.drawText(none.rect(), Qt::AlignCenter, tr("None"));
        }
        none.setDevicePixelRatio(pixelRatio());
        m_themeGroup2->addItemFromMap(QString(), 0, none, display, QColor(), 1);
        m_customThemePositions.append(-1);
    }
    if (!m_customThemeGallery)
        return;
    const int m = qMax(1, m_themeGroup2->itemCount());
    // One theme a row at 92 units, plus 47 units that are taken off again for the gallery itself.
    // On a screen of 1040 at scale 1, room is 780: three themes need 323 and fit, leaving a
    // gallery of 276, exactly three rows. Ten themes need 967, so the gallery is cut to 733 and
    // scrolls.
    const int room = int(availableScreenHeight() / scale) - 260;
    const int content = m * 92 + 47;
    const int height = qMin(room, content);
    int width = customThemeMenuWidth(JXVersion::langBrev());
    // When the list scrolls, the width is a fixed 181 and replaces the width chosen by language.
    if (room < content) {
        width = 181;
        m_customThemeGallery->setScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    } else {
        m_customThemeGallery->setScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
    // Drops the minimum left by an earlier, longer list before the new size is set.
    m_customThemeGallery->setMinimumHeight(0);
    m_customThemeGallery->setBaseSize(int(width * scale), int((height - 47) * scale));
    m_customThemeGallery->setMinimumSize(int(width * scale), int((height - 47) * scale));
    if (m_customThemeMenu)
        m_customThemeMenu->setGallerySize(QSize(width + int(20 * scale), height - 47), 3);
}

void PageStyleCommands::showPageTextThemeMenu()
{
    // Runs before the page is checked, so the gallery has its items even when no page is open;
    // only the check mark needs a page.
    fillTextThemeGallery();
    JXView* view = galleryView();
    if (!view || !view->page())
        return;
    // Font theme ids start at 40, so id 43 checks item 3. This counts on the listed ids running
    // upwards from 40 without a gap. A smaller id gives a negative index and checks nothing.
    checkItem(m_textThemeGallery, int(view->page()->textThemeId()) - 40);
    DataFormat::data_event2("Map_Style", "SL157_Theme_Font", takeMenuSource() == 10 ? "Theme_Font_Right" : "Theme_Font_Top");
}

void PageStyleCommands::fillTextThemeGallery()
{
    if (!m_textThemeGroup)
        return;
    const double s = UnitUtil::dpiScale96();
    m_textThemeGroup->clear();
    m_textThemeGroup->setSize(ss(224, 46));
    ThemeTexts& texts = ThemeManager::instance().textThemes;
    int count = 0;
    for (int i = 0; i < texts.count(); ++i) {
        ThemeText* t = texts.textThemeAt(i);
        // Only ids 40 to 60 are offered. Rows left out are not counted either, so the height below
        // fits what is shown.
        if (!t || t->id < 40 || t->id > 60)
            continue;
        RibbonGalleryItem* item = m_textThemeGroup->addItem(t->name, textThemePreview(t), QColor(), 3, sv(40), QString());
        // The id travels with the item, and the click and hover slots find the theme by it, so
        // they do not depend on the item's position.
        item->setData(Qt::UserRole, t->id);
        ++count;
    }
    if (m_textThemeGallery) {
        // Works in unscaled units, 46 a row: 12 font themes take 552. A screen of 1040 at scale
        // 1.25 allows (1040 - 25) / 1.25 = 812, so they fit. The gallery gets this height times
        // the scale, the menu gets it as it is.
        const int height = qMin(int((availableScreenHeight() - 20 * s) / s), count * 46);
        m_textThemeGallery->setBaseSize(sv(224), int(height * s));
        m_textThemeGallery->setFixedHeight(int(height * s));
        m_textThemeGallery->setMinimumWidth(sv(224));
        if (m_textThemeMenu)
            m_textThemeMenu->setGallerySize(QSize(224, height), 1);
    }
}

// Draws "Aa" in the theme's font on a white square; a null theme leaves the square empty. Name and
// sizes are worked out before the drawing starts, so the drawing function reads only plain local
// values and never the theme or this object.
QPixmap PageStyleCommands::textThemePreview(ThemeText* theme) const
{
    const double s = UnitUtil::dpiScale96();
    const int side = qRound(32 * s * pixelRatio());
    const bool drawn = theme != nullptr;
    const QString family = drawn ? theme->family : QString();
    // QFont accepts only pixel sizes above zero, hence the lower bound of 1. At scale 1.25 and
    // pixel ratio 2 the letters are 50 pixels high in a square of 80.
    const int pixels = qMax(1, int(20 * s * pixelRatio()));
    QPixmap pm = QPixmap::fromImage(drawInOwnThread([&] {
        // The drawing runs in another thread, so it uses a QImage; a QPixmap belongs to the GUI
        // thread, and the conversion takes place there once the image has been returned.
        QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        if (drawn) {
            QPainter p(&image);
            QFont font(family);
            font.setPixelSize(pixels);
            p.setFont(font);
            p.setPen(Qt::black);
            p.drawText(image.rect(), Qt::AlignCenter, QStringLiteral("Aa"));
        }
        return image;
    }));
    pm.setDevicePixelRatio(pixelRatio());
    return pm;
}

void PageStyleCommands::showPageClrMenu()
{
    fillColorThemeGallery();
    // The page numbers its colour themes from 1 and the gallery its items from 0. A page number of
    // 0 gives -1 and checks nothing.
    if (JXView* view = galleryView(); view && view->page())
        checkItem(m_colorThemeGallery, view->page()->colorThemeNo() - 1);
    DataFormat::data_event2("Map_Style", "SL158_Theme_Color", takeMenuSource() == 12 ? "Theme_Color_Right" : "Theme_Color_Top");
}

void PageStyleCommands::fillColorThemeGallery()
{
    if (!m_colorThemeGroup)
        return;
    const double s = UnitUtil::dpiScale96();
    m_colorThemeGroup->setSize(ss(240, 20));
    m_colorThemeGroup->clear();
    ThemeColors& colours = ThemeManager::instance().colorThemes;
    // Every colour theme gets an item, in list order. Click and hover use the item's index as the
    // position in this list, so leaving one out here would shift the colours of all that follow.
    for (int i = 0; i < colours.count(); ++i) {
        ThemeColor* c = colours.clrThemeAt(i);
        m_colorThemeGroup->addItem(c->name, colorThemePreview(c), QColor(), 3, sv(143) + sv(4), QString());
    }
    const int width = UnitUtil::dpiValue(260);
    // 16 units a colour theme, so 30 themes ask for 480. The limit is the height of the whole
    // screen less 280 units, which leaves room around the list; longer lists scroll.
    int height = UnitUtil::dpiValue(16 * colours.count());
    if (QScreen* screen = QGuiApplication::primaryScreen())
        height = qMin(height, screen->geometry().height() - UnitUtil::dpiValue(280));
    if (m_colorThemeGallery) {
        m_colorThemeGallery->setBaseSize(width, height);
        m_colorThemeGallery->setMinimumSize(width, height);
        m_colorThemeGallery->setMaximumSize(width, height + sv(40));
    }
    // This menu gets a fixed size in scaled pixels, 41 units wider and 91 higher than the gallery,
    // so it has to be set again after every change of the gallery's height.
    if (m_colorThemeMenu)
        m_colorThemeMenu->setFixedSize(width + sv(41), height + sv(91));
    Q_UNUSED(s)
}

// Shows the ten colours of a theme as squares in a row. A null theme gives a transparent picture
// of the same size, so the item keeps its width.
QPixmap PageStyleCommands::colorThemePreview(ThemeColor* theme) const
{
    const double k = UnitUtil::dpiScale96() * pixelRatio();
    QPixmap pm(int(141 * k), int(15 * k));
    pm.fill(Qt::transparent);
    if (theme) {
        QPainter p(&pm);
        const int side = int(12 * k);
        // Squares of 12 units start every 14 units: the first at 1, the last at 127, ending at 139
        // inside the picture's 141. The rectangle is one pixel smaller than the side because the
        // outline adds a pixel.
        for (int i = 0; i < 10; ++i) {
            const QColor c = theme->colors[size_t(i)];
            p.setPen(c);
            p.setBrush(c);
            p.drawRect(int((1 + 14 * i) * k), int(k), side - 1, side - 1);
        }
    }
    if (pixelRatio() > 1)
        pm.setDevicePixelRatio(pixelRatio());
    return pm;
}

// ---- apply and preview -------------------------------------------------------------

void PageStyleCommands::clickedThemeItem(RibbonGalleryItem* item)
{
    // Applies a preset theme. Nothing on the page changes until decideThemeCover has answered, and
    // the check mark moves only after that, so a cancelled prompt leaves both as they were.
    JXView* view = galleryView();
    if (!item || !view)
        return;
    const int i = item->getIndex();
    const int code = takeItemSource();
    DataFormat::data_event2(code == 5 || code == 6 ? "NavigationBar" : "Page Style", "Map Theme",
                            QStringLiteral("Theme %1").arg(i));
    JXPage* page = view->page();
    if (!page)
        return;
    bool cover = false;
    // The customised test covers all three kinds of own formatting here. The font gallery asks
    // only about fonts, and the rainbow gallery sets only the first flag.
    if (!decideThemeCover(page->existCustomFormat(true, true, true), cover))
        return;
    checkClicked(m_themeGallery, item);
    Theme* theme = ThemeManager::instance().presetThemes.themeAt(i);
    if (!theme)
        return;
    if (frame().tabStrip())
        frame().tabStrip()->setSlideTitleShow(false);
    // The middle argument tells a real change from a preview: false here, true in the hover slots.
    // The last one says whether the user's own formatting is replaced.
    view->changeTheme(theme->id, false, cover);
    DataFormat::data_event2("Theme", "SL140_Apply_Theme", QString::number(theme->id));
    frame().updateActionStates(0x80);
}

void PageStyleCommands::clickedCustomThemeItem(RibbonGalleryItem* item)
{
    JXView* view = galleryView();
    if (!view || !view->page() || !item)
        return;
    const int i = item->getIndex();
    if (takeItemSource() == 8)
        DataFormat::data_event2("NavigationBar", "Page Format", QStringLiteral("SL098_Custom_Theme %1").arg(i));
    else
        DataFormat::data_event2("Page Style", QStringLiteral("SL098_Custom_Theme %1").arg(i));
    // An index outside the record also gives -1 and is treated like the "None" item.
    const int position = m_customThemePositions.value(i, -1);
    if (position < 0) {
        // The "None" placeholder: offer to make a theme of the document.
        const int answer = CustomMsgBox::showQuestion(window(), tr("No Custom Theme"),
            tr("No custom themes available. <br/>Do you want to extract the current theme of the document?"),
            QMessageBox::Yes, QMessageBox::No);
        if (answer == QMessageBox::Yes)
            if (ThemesForFormat* themes = frame().get<ThemesForFormat>())
                themes->extractDocumentTheme();
        return;
    }
    JXPage* page = view->page();
    bool cover = false;
    if (!decideThemeCover(page->existCustomFormat(true, true, true), cover))
        return;
    if (Theme* theme = ThemeManager::instance().customThemes.themeAt(position)) {
        if (frame().tabStrip())
            frame().tabStrip()->setSlideTitleShow(false);
        // The message only informs; the theme is applied whatever the layout. Codes 3 to 9 and 11
        // to 14 pass without it, so 12 stays silent while 10 and 17 show it.
        if (!customThemeFitsLayout(page->layoutCode()))
            CustomMsgBox::showInformation(window(), tr("Custom theme"),
                                          tr("The custom theme cannot be fully adapted to this layout temporarily, and some "
                                             "shapes may not be applicable. It is recommended that you manually adjust it "
                                             "or directly apply the default theme."),
                                          QMessageBox::Ok);
        view->changeTheme(theme->id, false, cover);
        DataFormat::data_event2("Theme", "SL140_Apply_Theme", QString::number(theme->id));
        frame().updateActionStates(0x80);
    }
    checkClicked(m_customThemeGallery, item);
}

void PageStyleCommands::clickedTextThemeItem(RibbonGalleryItem* item)
{
    JXView* view = galleryView();
    if (!item || !view || !view->page())
        return;
    const int i = item->getIndex();
    if (takeItemSource() == 10)
        DataFormat::data_event2("NavigationBar", "Page Format", QStringLiteral("Theme Font %1").arg(i));
    else
        DataFormat::data_event2("Page Style", QStringLiteral("Theme Font %1").arg(i));
    bool cover = false;
    // Only fonts set by the user count as customised here, so other formatting does not bring up
    // the prompt.
    if (!decideThemeCover(view->page()->existCustomFontFormat(), cover))
        return;
    checkClicked(m_textThemeGallery, item);
    // Looked up by the id stored in the item, because the gallery leaves out ids outside 40 to 60
    // and an item's index need not be the theme's position.
    ThemeText* t = ThemeManager::instance().textThemes.byID(item->data(Qt::UserRole).toUInt());
    if (!t)
        return;
    if (frame().tabStrip())
        frame().tabStrip()->setSlideTitleShow(false);
    view->changeThemeText(t->id, false, cover);
    frame().updateActionStates(0x80);
    // The page section shows the font theme's name as well, so it is told directly; it may not
    // exist.
    if (NewCanvasPage* section = canvasPage())
        section->showThemeFontName(t->name);
}

// Applies a colour theme. No prompt comes up and cover is passed as false, whatever the apply
// option says.
void PageStyleCommands::clickedColorThemeItem(RibbonGalleryItem* item)
{
    JXView* view = galleryView();
    if (!item || !view || !view->page())
        return;
    const int i = item->getIndex();
    if (takeItemSource() == 12)
        DataFormat::data_event2("NavigationBar", "Page Format", QStringLiteral("Theme Colors %1").arg(i));
    else
        DataFormat::data_event2("Page Style", QStringLiteral("Theme Colors %1").arg(i));
    checkClicked(m_colorThemeGallery, item);
    ThemeColor* c = ThemeManager::instance().colorThemes.clrThemeAt(i);
    if (!c)
        return;
    view->changeThemeColor(c->id, false, false);
    // Follows the colour change, so the galleries are refreshed with the new theme in place.
    updateRecentColorGalleries(true);
    // The side panel is refreshed only while one of its first two pages is open and something is
    // selected.
    if (frame().sidePanelStack() && (frame().sidePanelStack()->currentIndex() == 0 || frame().sidePanelStack()->currentIndex() == 1)
        && view->selection())
        frame().updateSidePanel(23);
    if (NewCanvasPage* section = canvasPage())
        section->showThemeColorPicture(item->pixmap());
}

// Previews a theme under the pointer. A prompt would be out of place here, so only option 0
// previews with cover; "ask" previews as if keep had been chosen, and the result after the prompt
// can look different. Leaving the gallery goes to themesLeaveGallery.
void PageStyleCommands::hoverThemeItem(RibbonGalleryItem* item)
{
    JXView* view = galleryView();
    if (!item || !view || !view->page())
        return;
    if (Theme* theme = ThemeManager::instance().presetThemes.themeAt(item->getIndex()))
        view->changeTheme(theme->id, true, JXConfig::instance().themeApplyMode == 0);
}

void PageStyleCommands::hoverCustomThemeItem(RibbonGalleryItem* item)
{
    JXView* view = galleryView();
    if (!item || !view || !view->page())
        return;
    // The "None" item gives -1 here, so its hover has no effect only as long as themeAt returns
    // null for a negative position.
    const int position = m_customThemePositions.value(item->getIndex(), -1);
    if (Theme* theme = ThemeManager::instance().customThemes.themeAt(position))
        view->changeTheme(theme->id, true, JXConfig::instance().themeApplyMode == 0);
}

void PageStyleCommands::moveHoverTextTheme(RibbonGalleryItem* item)
{
    JXView* view = galleryView();
    if (!item || !view || !view->page())
        return;
    if (ThemeText* t = ThemeManager::instance().textThemes.byID(item->data(Qt::UserRole).toUInt()))
        view->changeThemeText(t->id, true, JXConfig::instance().themeApplyMode == 0);
}

void PageStyleCommands::moveHoverColorTheme(RibbonGalleryItem* item)
{
    JXView* view = galleryView();
    if (!item || !view)
        return;
    if (ThemeColor* c = ThemeManager::instance().colorThemes.clrThemeAt(item->getIndex()))
        view->changeThemeColor(c->id, true, false);
}

// ---- rainbow, hand-drawn, connector and layout ---------------------------------------

void PageStyleCommands::showRainbowMenu()
{
    DataFormat::data_event2("Map_Style", "SL159_Rainbow", "Rainbow_Top");
    // The rainbow mode serves directly as the item index, in the same order as the names in
    // rainbowGalleryClicked.
    if (JXView* view = galleryView(); view && view->page())
        checkItem(m_rainbowGallery, view->page()->rainbowMode());
}

void PageStyleCommands::rainbowGalleryClicked(RibbonGalleryItem* item)
{
    // The names stand in the order of the gallery items, and the item index is also the mode
    // passed to changeRainbowMode. The range test below guards the array, while a null item
    // becomes -1 and returns before anything is changed.
    static const char* const names[] = {"Single Color", "Rainbow", "Symmetrical", "Alternate"};
    const int i = item ? item->getIndex() : -1;
    if (i >= 0 && i < 4)
        DataFormat::data_event2("Page Style", "Rainbow", names[i]);
    JXView* view = galleryView();
    if (!item || !view || !view->page())
        return;
    bool cover = false;
    if (!decideThemeCover(view->page()->existCustomFormat(true, false, false), cover))
        return;
    checkClicked(m_rainbowGallery, item);
    view->changeRainbowMode(i, false, cover);
}

void PageStyleCommands::rainbowGalleryHover(RibbonGalleryItem* item)
{
    JXView* view = galleryView();
    if (item && view && view->page())
        view->changeRainbowMode(item->getIndex(), true, JXConfig::instance().themeApplyMode == 0);
}

void PageStyleCommands::showHandwriteMenu()
{
    DataFormat::data_event2("Map_Style", "SL160_Hand_Drawn_Style", "Hand_Drawn_Style_Top");
    // The effect index is the item index: 0 for the normal style, 1 for the hand-drawn one.
    if (JXView* view = galleryView(); view && view->page())
        checkItem(m_handwriteGallery, view->page()->effectIndex());
}

void PageStyleCommands::handwriteGalleryClicked(RibbonGalleryItem* item)
{
    const int i = item ? item->getIndex() : -1;
    if (i == 0 || i == 1)
        DataFormat::data_event2("Page Style", "Hand-Drawn Style", i == 0 ? "Normal Style" : "Hand-Drawn Style");
    JXView* view = galleryView();
    if (!item || !view || !view->page())
        return;
    // No cover question comes first, since changeLineEffect is given only the style and the
    // preview flag.
    checkClicked(m_handwriteGallery, item);
    view->changeLineEffect(i, false);
}

void PageStyleCommands::handwriteGalleryHover(RibbonGalleryItem* item)
{
    JXView* view = galleryView();
    if (item && view && view->page())
        view->changeLineEffect(item->getIndex(), true);
}

void PageStyleCommands::showConnectStyleMenu()
{
    JXView* view = galleryView();
    if (!view || !view->page())
        return;
    // The selected topic decides which item is checked; with none selected the centre topic stands
    // in. Style 11 is shown by item 7, the other styles by the item of the same number, and a page
    // without any topic checks nothing.
    JXMMShape* topic = view->activeMMShape();
    if (!topic)
        topic = view->page()->centerTopic(false);
    checkItem(m_connectStyleGallery, topic ? connectorItemOfStyle(topic->connectorStyle()) : -1);
}

// Fills the Layout drop-down with the layouts the current topic may take. It goes from the topic's
// codes to rows of m_layoutTable, then to pictures, and finally sizes gallery and menu by the
// number of rows found.
void PageStyleCommands::refillSelectionGallery()
{
    JXView* view = galleryView();
    if (!view || !view->page() || !m_layoutGroup)
        return;
    if (m_layoutTable.isEmpty())
        buildLayoutTable();
    const double s = UnitUtil::dpiScale96();
    const QSize icon = ss(41, 41);
    m_layoutGroup->clear();
    m_layoutGroup->setSize(ss(56, 56));
    JXMMShape* topic = view->activeMMShape();
    if (!topic)
        topic = view->page()->centerTopic(false);
    QVector<int> entries;
    if (topic) {
        std::vector<int> allowed;
        topic->allowedLayouts(allowed);
        if (allowed.empty()) {
            // These are table rows, not layout codes: Right (code 6) and Right Tree Map (code 5).
            // They are offered when the topic names no layouts at all.
            entries = {4, 12};
        } else {
            // The items keep the topic's order rather than the table's. A code without a row is
            // dropped, and the break takes the first matching row only.
            for (int code : allowed)
                for (int e = 0; e < m_layoutTable.size(); ++e)
                    if (m_layoutTable.at(e).code == code) {
                        entries.append(e);
                        break;
                    }
        }
    }
    const bool dark = OfficeStyle::s_isOffice2013Dark;
    const bool small = UnitUtil::isSmallImgReal();
    for (int i = 0; i < entries.size(); ++i) {
        const LayoutEntry& entry = m_layoutTable.at(entries.at(i));
        // For ":/dock/image32/dock/layout/1_map.png" the folder becomes wimage32 in the dark style
        // with small pictures, wimage in the dark style with large ones and image in the light
        // style with large ones. Light and small keeps the path.
        QString path = entry.icon;
        if (dark)
            path.replace(QStringLiteral("image32"), small ? QStringLiteral("wimage32") : QStringLiteral("wimage"));
        else if (!small)
            path.replace(QStringLiteral("image32"), QStringLiteral("image"));
        QPixmap picture(path);
        // A layout whose picture file does not load is drawn instead, in device pixels so that it
        // stays sharp on dense screens.
        if (picture.isNull())
            picture = layoutPicture(entry.code, QSize(int(icon.width() * pixelRatio()), int(icon.height() * pixelRatio())));
        if (picture.isNull())
            continue;
        RibbonGalleryItem* item = m_layoutGroup->addItemFromMap(entry.name, i, picture, icon, QColor(), 1, 0, QString());
        item->setToolTip(QString());
        // The item's text now holds the picture path, so the name has to be read from role 256,
        // which is Qt::UserRole. The layout code is in role 257.
        item->setText(path);
        item->setData(256, entry.name);
        item->setData(257, entry.code);
    }
    const int n = entries.size();
    // Four a row: 3 layouts give 174 x 56, 6 give 230 x 112. Without a topic there are no entries
    // and the size is 0 x 0.
    const QSize gallery = layoutGallerySize(n);
    if (m_layoutGallery) {
        m_layoutGallery->setBaseSize(int(gallery.width() * s), int(gallery.height() * s));
        m_layoutGallery->setMinimumSize(int(gallery.width() * s), int(gallery.height() * s));
        m_layoutGallery->setScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
    // The menu takes unscaled units and, from four entries on, is 235 wide against the gallery's
    // 230.
    if (m_layoutGalleryMenu)
        m_layoutGalleryMenu->setGallerySize(layoutMenuSize(n), 0);
}

// Null when the side panel commands are absent, so callers test the result before using it.
NewCanvasPage* PageStyleCommands::canvasPage() const
{
    SidePanelsForFormat* panels = frame().get<SidePanelsForFormat>();
    return panels ? panels->pageStylePanel() : nullptr;
}

// Can be called before the ribbon group is built; it then does nothing, and buildThemeStyleGroup
// sets the state from the configuration.
void PageStyleCommands::setThemeFontEnabled(bool on)
{
    if (m_themeFontAction)
        m_themeFontAction->setEnabled(on);
}
