// Ribbon galleries of the Page Style commands: the gallery groups other panels fill,
// the connector, rainbow, hand-drawn and page-background galleries, the mark
// pop-up with its click handler and the font symbol command.
#include "PageStyleCommands.h"
#include "QtitanRibbon.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>
#include <QVBoxLayout>
#include <QtMath>
#include <cmath>

#include "ActionManager.h"
#include "CommandEntries.h"
#include "DataFormat.h"
#include "FontSymbolDialog.h"
#include "GalleryMenu.h"
#include "JXConfig.h"
#include "JXDocument.h"
#include "JXMMShape.h"
#include "JXMark.h"
#include "JXMarkData.h"
#include "JXMarkGroup.h"
#include "JXMarkSheet.h"
#include "JXPage.h"
#include "JXPaint.h"
#include "JXTool.h"
#include "JXVersion.h"
#include "SidePanelsForFormat.h"
#include "NewMapStyle.h"
#include "NewCanvasPage.h"
#include "JXView.h"
#include "RuningLog.h"
#include "MdiTitle.h"
#include "MenuStyleButton.h"
#include "StyleButton.h"
#include "TaskAction.h"
#include "PageStyleUi.h"
#include "TopicCommands.h"
#include "UnitUtil.h"
#include "JXFilePathManager.h"
#include "TopicCommands.h"
#include "CustomRClickMenu.h"
#include "MarkCommands.h"
#include "WindowTheme.h"

using namespace Qtitan;
using namespace pagestyle;

namespace {

// The page-background textures shipped with the program: beside it in a build
// folder, in the installation's share folder otherwise.
QString backgroundFolder()
{
    return JXFilePathManager::dataFolder(QStringLiteral("background"));
}

// The n-th page-background texture.
QString backgroundPicture(int n)
{
    return backgroundFolder() + QStringLiteral("%1.png").arg(n);
}

// Picks the resource folder for the icon size in use and appends sub unchanged, so a subfolder
// must bring its own closing slash. With small images, "connectorstyle/" gives
// ":/dock/image32/dock/connectorstyle/".
QString dockFolder(const QString& sub)
{
    return (UnitUtil::isSmallImg() ? QStringLiteral(":/dock/image32/dock/") : QStringLiteral(":/dock/image/dock/")) + sub;
}

// The caption is the untranslated source text: QT_TRANSLATE_NOOP only marks it for the translation
// tools, and tr() looks it up when the item is created. Both pointers refer to string literals and
// stay valid for the whole run.
struct StyleItem
{
    const char* caption;
    const char* picture;
};

// The position in this table is the gallery index, and the picture file numbers run one higher.
// Reordering breaks connectorStyleOf and connectorPicture, which both rely on "Centre" standing at
// index 7. The loop that fills the group has the count 10 written out, so a new entry needs a
// change there too.
const StyleItem kConnectorItems[] = {
    {QT_TRANSLATE_NOOP("PageStyleCommands", "Line"), "1_line.png"},
    {QT_TRANSLATE_NOOP("PageStyleCommands", "Arc"), "2_arc.png"},
    {QT_TRANSLATE_NOOP("PageStyleCommands", "Curve"), "3_curve.png"},
    {QT_TRANSLATE_NOOP("PageStyleCommands", "Elbow"), "4_elbow.png"},
    {QT_TRANSLATE_NOOP("PageStyleCommands", "Round"), "5_round.png"},
    {QT_TRANSLATE_NOOP("PageStyleCommands", "Side Arc"), "6_arc2.png"},
    {QT_TRANSLATE_NOOP("PageStyleCommands", "Spider"), "7_round2.png"},
    {QT_TRANSLATE_NOOP("PageStyleCommands", "Centre"), "8_centre.png"},
    {QT_TRANSLATE_NOOP("PageStyleCommands", "Arrow 1"), "9_arrow.png"},
    {QT_TRANSLATE_NOOP("PageStyleCommands", "Arrow 2"), "10_arrow2.png"},
};

// The position becomes the item's index, and the loop in createEffectGalleries counts to 4, so
// table and loop must change together.
const StyleItem kRainbowItems[] = {
    {QT_TRANSLATE_NOOP("PageStyleCommands", "Single Color"), "rainbow_1.png"},
    {QT_TRANSLATE_NOOP("PageStyleCommands", "Rainbow"), "rainbow_2.png"},
    {QT_TRANSLATE_NOOP("PageStyleCommands", "Symmetrical"), "rainbow_3.png"},
    {QT_TRANSLATE_NOOP("PageStyleCommands", "Alternate"), "rainbow_4.png"},
};

const StyleItem kHandwriteItems[] = {
    {QT_TRANSLATE_NOOP("PageStyleCommands", "Normal Style"), "handwrite_1.png"},
    {QT_TRANSLATE_NOOP("PageStyleCommands", "Hand-Drawn Style"), "handwrite_2.png"},
};

// The model's connector style of a gallery index: the index, but "Centre" (7) is 11.
int connectorStyleOf(int index)
{
    // Index 7 gives 11, while 6 and 8 stay 6 and 8. connectorPicture maps 11 back to 7, so a
    // change here must be made there as well.
    return index == 7 ? 11 : index;
}

QString hintColor()
{
    // The colour goes into the rich text of the tool tips: light text for the dark Office 2013
    // theme, dark text for the others.
    return OfficeStyle::s_isOffice2013Dark ? QStringLiteral("#e4e4e4") : QStringLiteral("#3c3c3c");
}

} // namespace

QString PageStyleCommands::connectorPicture(int style)
{
    // Reverses connectorStyleOf: style 11 becomes index 7 and gives "8_centre.png". Styles outside
    // the table, such as -1 or 12, give an empty string, so the caller must be ready for no
    // picture.
    const int index = style == 11 ? 7 : style;
    if (index < 0 || index >= int(sizeof(kConnectorItems) / sizeof(kConnectorItems[0])))
        return QString();
    return dockFolder(QStringLiteral("connectorstyle/")) + QLatin1String(kConnectorItems[index].picture);
}

PageStyleCommands::PageStyleCommands(AppFrame& frame)
    : FrameCommands(frame)
{
    // Without a CommandEntries object in the frame no callback is registered, and the galleries
    // are not built from here.
    CommandEntries* entries = frame.get<CommandEntries>();
    if (!entries)
        return;
    // The constructor only registers callbacks and builds no gallery itself. fillLayoutGroup calls
    // createRibbonGalleries on its own, so this callback does not need to.
    entries->withGroup(QStringLiteral("home.layout"), this, [this](RibbonGroup* group) { fillLayoutGroup(group); });
    entries->withGroup(QStringLiteral("pageStyle.theme"), this, [this](RibbonGroup* group) {
        createRibbonGalleries();
        buildThemeStyleGroup(group);
    });
    entries->withGroup(QStringLiteral("pageStyle.background"), this, [this](RibbonGroup* group) {
        createRibbonGalleries();
        buildPageBackgroundGroup(group);
    });
}

void PageStyleCommands::createRibbonGalleries()
{
    // All three ribbon groups lead here; the first one builds everything and later calls return at
    // once. The flag is set before the work, so a call made during building returns too.
    if (m_ribbonGalleriesMade)
        return;
    m_ribbonGalleriesMade = true;
    // The order matters: groups come before the galleries that show them. createLayoutGallery uses
    // the m_layoutGroup made by createPageStyleGalleries, and the connector menu follows once its
    // group has been filled.
    createGalleryGroups();
    createPageStyleGalleries();
    createEffectGalleries();
    createMarkPopup();
    connectColorStrip();
    buildLayoutTable();
    createLayoutGallery();
    // The Layout group's connector drop-down, also the style panel's.
    buildConnectStyleMenu();
    // Looked up as an optional service: without a WindowTheme the ribbon icons are simply not
    // redrawn after a skin change.
    if (WindowTheme* skins = frame().get<WindowTheme>())
        skins->onSkinApplied(this, [this] { pagestyle::redrawRibbonIcons(window()); });

    m_fontSymbolAction = new QAction(QIcon(dockFolder(QStringLiteral("fontsymbol.png"))), tr("Symbol"), window());
    m_fontSymbolAction->setObjectName(QStringLiteral("actionFontSymbol"));
    m_fontSymbolAction->setToolTip(tr("Insert Font Symbol"));
    connect(m_fontSymbolAction, &QAction::triggered, this, &PageStyleCommands::moreFontSymbolSelected);
    // The symbol gallery opens from the Home page's More menu.
}

GalleryMenu* PageStyleCommands::makeFontSymbolMenu(RibbonGallery** gallery)
{
    if (!m_symbolGroup)
        return nullptr;
    const double s = UnitUtil::dpiScale96();
    // Room for 12 columns and 8 rows at 38 units each, scaled to pixels because makeGalleryMenu
    // expects scaled sizes. At scale 1 that is 456 by 304, at 1.5 it is 684 by 456.
    return makeGalleryMenu(m_symbolGroup, gallery, QSize(int(12 * 38 * s), int(8 * 38 * s)));
}

void PageStyleCommands::createMarkPopup()
{
    if (m_markPopup)
        return;
    m_markPopup = new GalleryMenu(window(), 0);
    m_markPopup->setObjectName(QStringLiteral("markPopup"));
    m_markGroup = RibbonGalleryGroup::createGalleryGroup(window());
    m_markGallery = new RibbonGallery;
    m_markGallery->setObjectName(QStringLiteral("markGallery"));
    // One click raises two signals with separate jobs: itemClicked changes the mark on the topic,
    // and itemGalleryClick tells the pop-up that its gallery was used.
    connect(m_markGallery, &RibbonGallery::itemClicked, this, &PageStyleCommands::chooseMarkItem);
    connect(m_markGallery, &RibbonGallery::itemGalleryClick, m_markPopup, &GalleryMenu::galleryClick);
    // Fixed size and no scroll bars work only because fillMarkGroupGallery sizes the gallery to
    // its items after each refill.
    m_markGallery->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_markGallery->setScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_markGallery->setGalleryGroup(m_markGroup);
    auto* layout = new QVBoxLayout;
    layout->setSpacing(0);
    layout->addStretch();
    layout->addWidget(m_markGallery);
    // No size is given here, since it depends on how many marks the chosen group has.
    m_markPopup->setMenuLayout(layout, QSize());
    m_markPopup->setGallery(m_markGallery);
}

void PageStyleCommands::createGalleryGroups()
{
    // The palette is static: the first window fills it and later windows find it ready.
    if (textBackgroundColors.isEmpty())
        fillTextBackgroundColors();
    m_textBackgroundGroup = RibbonGalleryGroup::createGalleryGroup(window());
    m_textBackgroundGroup->setSize(ss(28, 28));
    // Falls back to 1 while no pixel ratio is known; a ratio of 0 would make the swatches zero
    // pixels wide.
    const double ratio = UnitUtil::s_pixelRatio > 0 ? UnitUtil::s_pixelRatio : 1.0;
    // Counts physical pixels: at scale 1.25 and ratio 2 the swatch is 55 pixels wide and shows at
    // 27.5 logical units.
    const int px = int(22 * UnitUtil::dpiScale96() * ratio);
    for (const QColor& color : textBackgroundColors) {
        QPixmap swatch(px, px);
        swatch.fill(Qt::white);
        {
            // The inner block ends the painter before the swatch is changed further and handed to
            // the group; a pixmap should not be altered while a painter is active on it.
            QPainter p(&swatch);
            p.setPen(QColor(Qt::gray));
            p.setBrush(color);
            // With a one-pixel pen, drawRect paints one pixel more than the given width. A
            // rectangle of px - 1 fills the swatch exactly, while px would lose the right and
            // bottom border.
            p.drawRect(QRect(0, 0, px - 1, px - 1));
        }
        // Set after painting, so the coordinates above are physical pixels; set earlier, the
        // rectangle would be enlarged by the ratio and cut off.
        swatch.setDevicePixelRatio(ratio);
        RibbonGalleryItem* item = m_textBackgroundGroup->addItem(QString(), swatch);
        item->setToolTip(tr("Hex = {%1}").arg(color.name()));
    }

    // Program-wide: every main window shares them.
    if (!s_shapeColorGroup) {
        // The parent is the application, because a window as parent would delete the group on
        // closing and leave the static pointer dangling for the other windows.
        s_shapeColorGroup = RibbonGalleryGroup::createGalleryGroup(qApp);
        s_shapeColorGroup->setObjectName(QStringLiteral("shapeColorGroup"));
    }
    // Stands outside the test on purpose of order: the size is applied again for each new window,
    // while the group is created once.
    s_shapeColorGroup->setSize(ss(17, 17));
    if (!s_textColorGroup) {
        s_textColorGroup = RibbonGalleryGroup::createGalleryGroup(qApp);
        s_textColorGroup->setObjectName(QStringLiteral("textColorGroup"));
    }
    s_textColorGroup->setSize(ss(17, 17));

    m_symbolGroup = RibbonGalleryGroup::createGalleryGroup(window());
    m_symbolGroup->setSize(ss(36, 36));
    m_symbolGroup->clear();
}

void PageStyleCommands::createPageStyleGalleries()
{
    // Gets its item size in createLayoutGallery and its items when the layout menu opens.
    m_layoutGroup = RibbonGalleryGroup::createGalleryGroup(window());
    m_themeGroup1 = RibbonGalleryGroup::createGalleryGroup(window());
    m_themeGroup1->setSize(ss(162, 92));
    m_themeGroup2 = RibbonGalleryGroup::createGalleryGroup(window());
    m_themeGroup2->setSize(ss(162, 92));

    m_connectStyleGroup = RibbonGalleryGroup::createGalleryGroup(window());
    m_connectStyleGroup->setSize(ss(56, 56));
    const QString folder = dockFolder(QStringLiteral("connectorstyle/"));
    // The loop index is stored as the item's index, which the click and hover handlers later turn
    // into a model style with connectorStyleOf.
    for (int i = 0; i < 10; ++i) {
        const QString caption = tr(kConnectorItems[i].caption);
        const QString path = folder + QLatin1String(kConnectorItems[i].picture);
        RibbonGalleryItem* item = m_connectStyleGroup->addItemFromMap(caption, i, QPixmap(path), ss(41, 41), QColor(),
                                                                      1, sv(40), QString());
        item->setImagePath(path);
        // moveHoverMMConnectStyle reads the caption back from this role for its tool tip, so the
        // two roles must match.
        item->setData(Qt::UserRole, caption);
    }
}

void PageStyleCommands::createLayoutGallery()
{
    // Filled for the selected topic when the menu opens (refillSelectionGallery).
    m_layoutGroup->clear();
    m_layoutGroup->setSize(ss(56, 56));
    // Also sets m_layoutGallery, so this call must come before the connections below that use it.
    m_layoutGalleryMenu = makeGalleryMenu(m_layoutGroup, &m_layoutGallery, ss(230, 112));
    m_layoutGallery->setObjectName(QStringLiteral("layoutGallery"));
    connect(m_layoutGallery, &RibbonGallery::itemClicked, this, &PageStyleCommands::itemClickedMMDirection);
    connect(m_layoutGallery, &RibbonGallery::itemMoveHover, this, &PageStyleCommands::moveHoverMMDirection);
    // aboutToShow comes before the menu is visible, so the user sees the refilled items with the
    // current layout already checked.
    connect(m_layoutGalleryMenu, &QMenu::aboutToShow, this, &PageStyleCommands::showMapDirectionMenu);
}

void PageStyleCommands::createEffectGalleries()
{
    m_watermarkGroup = RibbonGalleryGroup::createGalleryGroup(window());
    m_watermarkGroup->setSize(ss(125, 112));

    // Placed in their menus by the page-style menus; hidden until then.
    m_colorThemeGallery = new RibbonGallery(window());
    // As a child of the window the gallery would otherwise appear in the window's corner when the
    // window is shown, since no layout has placed it yet.
    m_colorThemeGallery->hide();
    m_colorThemeGroup = RibbonGalleryGroup::createGalleryGroup(window());
    m_colorThemeGallery->setGalleryGroup(m_colorThemeGroup);
    m_textThemeGallery = new RibbonGallery(window());
    m_textThemeGallery->hide();
    m_textThemeGroup = RibbonGalleryGroup::createGalleryGroup(window());
    m_textThemeGallery->setGalleryGroup(m_textThemeGroup);

    const QString lang = JXVersion::langBrev();
    m_rainbowGroup = RibbonGalleryGroup::createGalleryGroup(window());
    // German and French get wider items, 180 units instead of 142; the height stays at 45.
    const bool wide = lang == QLatin1String("de") || lang == QLatin1String("fr");
    m_rainbowGroup->setSize(ss(wide ? 180 : 142, 45));
    const QString rainbowFolder = dockFolder(QStringLiteral("rainbow/"));
    for (int i = 0; i < 4; ++i) {
        const QString path = rainbowFolder + QLatin1String(kRainbowItems[i].picture);
        RibbonGalleryItem* item = m_rainbowGroup->addItemFromMap(tr(kRainbowItems[i].caption), i, QPixmap(path),
                                                                 ss(41, 41), QColor(), 3, sv(32), QString());
        item->setImagePath(path);
    }

    m_handwriteGroup = RibbonGalleryGroup::createGalleryGroup(window());
    // The language codes cn and ch get items of 183 units, the others 200.
    const bool narrow = lang == QLatin1String("cn") || lang == QLatin1String("ch");
    m_handwriteGroup->setSize(ss(narrow ? 183 : 200, 45));
    const QString handFolder = dockFolder(QStringLiteral("handwrite/"));
    for (int i = 0; i < 2; ++i) {
        const QString path = handFolder + QLatin1String(kHandwriteItems[i].picture);
        RibbonGalleryItem* item = m_handwriteGroup->addItemFromMap(tr(kHandwriteItems[i].caption), i, QPixmap(path),
                                                                   ss(41, 41), QColor(), 3, sv(32), QString());
        item->setImagePath(path);
    }

    // Starts without items; fillBackgroundGallery adds one for each file in the background folder.
    m_pageBackgroundGroup = RibbonGalleryGroup::createGalleryGroup(window());
    m_pageBackgroundGroup->setSize(ss(54, 54));
}

int PageStyleCommands::fillMarkGroupGallery(QString groupName, bool withoutRemoveItem)
{
    // Before the galleries are built there is nothing to fill, and the caller gets 0 columns.
    if (!m_markGroup)
        return 0;
    const double s = UnitUtil::dpiScale96();
    m_markGroup->clear();
    m_markGroup->setSize(ss(23, 23));
    // At scales between 1.24 and 1.9, such as 1.5, the pictures are fixed at 32 by 32 pixels; at
    // 1.0 or 2.0 the size comes from ss(20, 20).
    const QSize picture = (s > 1.24 && s < 1.9) ? QSize(32, 32) : ss(20, 20);

    JXMarkGroup* group = JXMarkSheet::getInstance().groupByName(groupName);
    // An unknown group name counts as an empty group: no marks are added and, if wanted, the
    // remove item stands alone.
    const int n = group ? group->count() : 0;
    for (int i = 0; i < n; ++i) {
        JXMarkData* mark = group->markAt(i);
        // A missing mark or picture still gets an item, only without an image. Skipping it would
        // shift the later items, and chooseMarkItem would then fetch the wrong mark with
        // markAt(index).
        QPixmap pix = mark ? mark->pixmap() : QPixmap();
        if (!pix.isNull())
            pix = pix.scaled(picture, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        m_markGroup->addItemFromMap(QString(), i, pix, picture, QColor(), 1, 0, QString());
    }
    int positions = n;
    // The remove item takes index n, directly after the marks. It has to stay last, because
    // chooseMarkItem recognises it by its position alone.
    if (!withoutRemoveItem) {
        QPixmap remove;
        if (UnitUtil::isScale())
            remove = QPixmap(QStringLiteral(":/dock/image/dock/2_del.png"))
                         .scaled(picture, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        else if (UnitUtil::isSmallImgReal())
            remove = QPixmap(QStringLiteral(":/dock/image32/dock/2_del.png"));
        else
            remove = QPixmap(QStringLiteral(":/dock/image/dock/2_del.png"));
        m_markGroup->addItemFromMap(QString(), n, remove, picture, QColor(), 1, 0, QString());
        ++positions;
    }

    // The remove cell is counted in both modes, so the result does not depend on
    // withoutRemoveItem. With 5 marks there are 6 columns; from 10 marks on it stays at 11.
    const int columns = qMin(n + 1, 11);
    // Rounds up to whole rows of 11: 10 marks make 11 cells and one row, 11 marks make 12 cells
    // and two rows, 25 marks make 26 cells and (26 + 10) / 11 = 3 rows.
    const int rows = n + 1 <= 11 ? 1 : (n + 1 + 10) / 11;
    const QSize size(int(columns * 23 * s), int(rows * 23 * s));
    if (m_markGallery) {
        // Equal minimum and maximum pin the gallery to its contents, which have to fit completely
        // because it does not scroll.
        m_markGallery->setMinimumSize(size);
        m_markGallery->setMaximumSize(size);
    }
    // The pop-up gets the size in unscaled units, while the gallery above gets it multiplied by
    // the scale.
    if (m_markPopup)
        m_markPopup->setGallerySize(QSize(columns * 23, rows * 23), 0);
    Q_UNUSED(positions)
    return columns;
}

void PageStyleCommands::chooseMarkItem(RibbonGalleryItem* item)
{
    if (!item)
        return;
    const int index = item->getIndex();
    JXView* view = galleryView();
    if (!view || !view->selection() || !view->activeMMShape())
        return;
    // Can be null when the mouse was on no mark; both branches below then leave changes at false.
    JXMark* clicked = view->m_markUnderMouse;
    JXMMShape* topic = view->activeMMShape();
    const int count = m_markGroup ? m_markGroup->itemCount() : 0;
    QMenu* markMenu = frame().commands<MarkCommands>()->markContextMenu();
    // The last item means removal except while the mark context menu is open, when it counts as an
    // ordinary mark. With 5 marks and the remove item there are 6 items, and index 5 removes.
    const bool remove = index == count - 1 && !(markMenu && markMenu->isVisible());

    // Decide first whether anything changes: choosing the mark that is already
    // there leaves the document and its undo history alone.
    QString groupName, newMark;
    bool changes = false;
    if (remove) {
        // The mark must still be a child of the active topic, so a mark left over from another
        // topic is not acted on.
        changes = clicked && topic->indexOfChild(clicked) >= 0;
    } else if (clicked) {
        // The group comes from the clicked mark and not from the gallery, so the index is right
        // only if the gallery was last filled with that same group.
        groupName = clicked->groupName();
        JXMarkGroup* group = JXMarkSheet::getInstance().groupByName(groupName);
        JXMarkData* data = group ? group->markAt(index) : nullptr;
        // Fails for an index beyond the group's marks as well as for the name the mark already
        // has; in both cases nothing is changed.
        if (data && QString(data->name) != clicked->markName()) {
            newMark = data->name;
            changes = true;
        }
    }
    if (!changes)
        return;

    JXDocument* doc = view->document();
    if (doc && doc->actionManager() && view->page()) {
        const QString label = JXTool::s_localString.value(17);
        // The undo step is added before the topic is touched and only once a change is certain.
        // Moved above the test, it would leave empty steps in the history.
        doc->actionManager()->addUndoAction(new TaskAction(view->page(), label), true);
    }
    if (remove)
        view->removeShapeMark(false);
    else
        view->insertMark(groupName, newMark, true);
}

void PageStyleCommands::fillBackgroundGallery()
{
    if (!m_pageBackgroundGroup)
        return;
    const double ratio = UnitUtil::s_pixelRatio > 0 ? UnitUtil::s_pixelRatio : 1.0;
    const double s = UnitUtil::dpiScale96();
    // The thumbnail is 48 units wide inside a cell of 54, counted in physical pixels: scale 1.25
    // and ratio 2 give 120.
    const int d = int(ratio * s * 48);
    // Clearing first lets the method run again without doubling the items.
    m_pageBackgroundGroup->clear();
    m_pageBackgroundGroup->setSize(ss(54, 54));

    const QDir folder(backgroundFolder());
    // The number of files is taken as the highest picture number, so the folder must hold 1.png to
    // n.png without gaps or other files. Twelve files are read as 1.png to 12.png; a missing
    // folder gives an empty gallery.
    const int n = folder.exists() ? int(folder.entryList(QDir::Files).size()) : 0;
    for (int i = 1; i <= n; ++i) {
        QPixmap thumb(d, d);
        thumb.fill(Qt::transparent);
        QFile file(folder.filePath(QString::number(i) + QStringLiteral(".png")));
        QByteArray bytes;
        if (file.open(QIODevice::ReadOnly))
            bytes = file.readAll();
        QImage probe;
        // The bytes are test-loaded before use. A file that is missing or cannot be decoded leaves
        // a transparent thumbnail, which keeps picture i at position i - 1.
        if (!bytes.isEmpty() && probe.loadFromData(bytes)) {
            JXPaint paint;
            paint.setPicture(0, file.fileName(), bytes);
            paint.setType(JXPaint::Picture);
            QPainterPath path;
            path.addRect(QRectF(0, 0, d, d));
            QPainter p(&thumb);
            paint.fillPath(p, path);
        }
        // The painter has gone out of scope by now, and the ratio comes after painting so that the
        // path above covers d physical pixels.
        if (ratio > 1)
            thumb.setDevicePixelRatio(ratio);
        m_pageBackgroundGroup->addItem(QString(), thumb);
    }

    // Rounds up to rows of seven, which take 7 * 54 = 378 of the 380 units of width: 15 pictures
    // give 21 / 7 = 3 rows, none give 0.
    const int rows = (n + 6) / 7;
    // The gallery gets scaled pixels and the menu below plain units. Either may not exist yet, and
    // then only its sizing is left out.
    if (m_pageBackgroundGallery)
        m_pageBackgroundGallery->setBaseSize(sv(380), int(rows * 54 * s));
    if (m_pageBackgroundMenu)
        m_pageBackgroundMenu->setGallerySize(QSize(380, rows * 54), 2);
}

// ---- click and hover handlers of the style galleries --------------------------

void PageStyleCommands::itemClickedMMConnectStyle(RibbonGalleryItem* item)
{
    JXView* view = galleryView();
    if (!item || !view || !view->page())
        return;
    // The side panel's style buttons say which of their galleries was used.
    const QString label = QStringLiteral("Style %1").arg(item->getIndex());
    if (lastStyleButtonItemSource == 21)
        DataFormat::data_event2("NavigationBar", "Connector Style", label);
    else if (lastStyleButtonItemSource == 22)
        DataFormat::data_event2("NavigationBar", "Branch Connector Style", label);
    // Cleared after every handled click; otherwise the next choice made from the ribbon would be
    // logged as coming from the side panel.
    lastStyleButtonItemSource = -1;
    if (m_connectStyleGallery && m_connectStyleGallery->getCheckedItem() != item)
        m_connectStyleGallery->setCheckedItem(item);
    // The panel may be absent, so this step is optional. When it is there, its connector button
    // takes over the picture of the chosen style.
    if (NewMapStyle* panel = SidePanelsForFormat::stylePanelOf(&frame(), false); panel && panel->connectorButton)
        panel->connectorButton->setIconPixmap(QIcon(item->pixmap()), ss(30, 18), false);
    if (frame().tabStrip())
        frame().tabStrip()->setSlideTitleShow(false);
    // The second argument is false for a choice and true in the hover and leave handlers, which
    // separates applying a style from previewing it.
    view->setMapConnectorStyle(connectorStyleOf(item->getIndex()), false, tr("Connector Style"));
}

void PageStyleCommands::moveHoverMMConnectStyle(RibbonGalleryItem* item)
{
    JXView* view = galleryView();
    if (!item || !view || !view->page())
        return;
    const QString caption = item->data(Qt::UserRole).toString();
    // The tool tip is rich text, so the caption is escaped; a translated caption containing < or &
    // would otherwise be read as markup.
    const QString tip = QStringLiteral("<font color=%1>%2</font>").arg(hintColor(), caption.toHtmlEscaped());
    if (m_connectStyleGallery)
        m_connectStyleGallery->setToolTip(tip);
    // Shown directly as well as set on the gallery, so the text follows the mouse from item to
    // item without the usual tool tip delay.
    QToolTip::showText(QCursor::pos(), tip);
    view->setMapConnectorStyle(connectorStyleOf(item->getIndex()), true, QString());
}

void PageStyleCommands::mmConnectStyleLeaveGallery()
{
    // No gallery index yields -1, so it can stand for "no style" and end the preview without
    // choosing one.
    if (JXView* view = galleryView(); view && view->page())
        view->setMapConnectorStyle(-1, true, QString());
}

void PageStyleCommands::itemClickedMMDirection(RibbonGalleryItem* item)
{
    JXView* view = galleryView();
    if (!item || !view || !view->page())
        return;
    const QString label = QStringLiteral("Layout %1").arg(item->getIndex());
    // Only source 1 is logged as the side panel; every other value, including the reset value -1,
    // is logged as the Home page.
    if (lastStyleButtonItemSource == 1)
        DataFormat::data_event2("NavigationBar", "Layout Mode", label);
    else
        DataFormat::data_event2("Home", "Layout Mode", label);
    lastStyleButtonItemSource = -1;
    if (m_layoutGallery && m_layoutGallery->getCheckedItem() != item)
        m_layoutGallery->setCheckedItem(item);
    if (frame().tabStrip())
        frame().tabStrip()->setSlideTitleShow(false);
    SidePanelsForFormat* panels = frame().get<SidePanelsForFormat>();
    if (NewCanvasPage* page = panels ? panels->pageStylePanel() : nullptr; page && page->layoutButton())
        page->layoutButton()->setIconPixmap(QIcon(item->pixmap()), ss(56, 34), false);
    // Role 257 holds the layout code, the same value showMapDirectionMenu compares with the
    // topic's layoutCode(). The item's index would not do, because the items differ with the
    // selection.
    view->setMapLayout(item->data(257).toUInt(), tr("Map Layout"));
}

void PageStyleCommands::moveHoverMMDirection(RibbonGalleryItem* item)
{
    if (!item || !m_layoutGallery)
        return;
    // Layouts only show their name, from role 256, while hovering; unlike the connector gallery,
    // the map itself is not previewed here.
    m_layoutGallery->setToolTip(
        QStringLiteral("<font color=%1>%2</font>").arg(hintColor(), item->data(256).toString().toHtmlEscaped()));
}

void PageStyleCommands::galleryHoverLeavePage()
{
    hoverLeavePage();
}

void PageStyleCommands::hoverLeavePage()
{
    // Ends the preview that hovering the gallery's items started.
    if (JXView* view = galleryView())
        view->hoverLeavePage();
}

void PageStyleCommands::themesLeaveGallery()
{
    hoverLeavePage();
}

void PageStyleCommands::showFontSymbolMenu()
{
    TopicCommands::updateFontSymbolGallery(symbolGroup());
}

RibbonGallery* PageStyleCommands::layoutGallery() const
{
    // sender() is set only while a slot runs in answer to a signal. On a direct call it is null
    // and the search goes on with the window. Inside a menu, a gallery that has no group yet is
    // accepted too.
    if (auto* menu = qobject_cast<QMenu*>(sender()))
        for (RibbonGallery* g : menu->findChildren<RibbonGallery*>())
            if (g->galleryGroup() == m_layoutGroup || !g->galleryGroup())
                return g;
    if (!m_layoutGroup)
        return nullptr;
    // Menus are created with the window as parent and findChildren searches all levels, so
    // galleries inside closed menus are found as well. The first match wins.
    for (RibbonGallery* g : window()->findChildren<RibbonGallery*>())
        if (g->galleryGroup() == m_layoutGroup)
            return g;
    return nullptr;
}

void PageStyleCommands::showMapDirectionMenu()
{
    RibbonGallery* gallery = layoutGallery();
    // The layouts offered for the selection.
    refillSelectionGallery();
    JXView* view = galleryView();
    if (!view || !view->page())
        return;
    DataFormat::data_event2("Map_Style", "SL153_Layout", "Layout_Top");
    // Without an active topic the page's central topic decides which layout is shown as current.
    JXMMShape* topic = view->activeMMShape();
    if (!topic)
        topic = view->page()->centerTopic(false);
    // Stays -1 when there is no topic or when none of the offered layouts matches it.
    int index = -1;
    if (topic && gallery) {
        if (RibbonGalleryGroup* group = gallery->galleryGroup()) {
            for (int i = 0; i < group->itemCount(); ++i) {
                RibbonGalleryItem* item = group->item(i);
                // The isValid test comes first because toInt() on an empty value gives 0, so an
                // item without a code would match a topic whose layout code is 0.
                if (item && item->data(257).isValid() && item->data(257).toInt() == topic->layoutCode()) {
                    index = i;
                    break;
                }
            }
        } else {
            RuningLog::log(QStringLiteral("-showMapDirectionMenu--no galleryGroup"));
        }
    }
    if (gallery)
        gallery->setCheckedIndex(index);
}

void PageStyleCommands::moreFontSymbolSelected()
{
    JXView* view = galleryView();
    if (!view || !view->page())
        return;
    // The dialog lives on the stack and exec() blocks until it closes, so it is gone before this
    // slot returns.
    FontSymbolDialog dialog(view, window());
    dialog.exec();
}

// ---- ribbon entries ------------------------------------------------------------

GalleryMenu* PageStyleCommands::makeGalleryMenu(RibbonGalleryGroup* group, RibbonGallery** galleryOut, const QSize& size)
{
    auto* menu = new GalleryMenu(window(), 0);
    // Created without a parent; adding it to the layout that the menu receives is what places it
    // inside the menu.
    auto* gallery = new RibbonGallery;
    gallery->setGalleryGroup(group);
    gallery->setScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The size argument is in scaled pixels and is only a lower limit, so the gallery can grow and
    // scrolls when its items need more room.
    gallery->setMinimumSize(size);
    connect(gallery, &RibbonGallery::itemGalleryClick, menu, &GalleryMenu::galleryClick);
    auto* layout = new QVBoxLayout;
    layout->setSpacing(0);
    layout->addWidget(gallery);
    menu->setMenuLayout(layout, QSize());
    menu->setGallery(gallery);
    // A menu sizes itself by its actions, not by its layout: give it the gallery's size.
    const double s = UnitUtil::dpiScale96();
    // setGallerySize works in unscaled units, so the scale is divided out again. Rounding up keeps
    // the menu from being smaller than the gallery: 287 pixels at scale 1.25 give 229.6, which
    // becomes 230.
    menu->setGallerySize(QSize(qCeil(size.width() / s), qCeil(size.height() / s)), 0);
    // The outer layout can need more than the gallery alone, for example for margins, so the fixed
    // size is raised to at least its minimum.
    if (QLayout* outer = menu->layout())
        menu->setFixedSize(menu->size().expandedTo(outer->totalMinimumSize()));
    // The output argument is optional; a caller that passes null gets only the menu.
    if (galleryOut)
        *galleryOut = gallery;
    return menu;
}

void PageStyleCommands::fillLayoutGroup(RibbonGroup* group)
{
    // The Home page's group may be the first one filled, and both drop-down menus used below must
    // exist before they are attached.
    createRibbonGalleries();
    {
        // Home: the map's layout and connector style.
        group->setTitle(tr("Layout"));
        group->setObjectName(QStringLiteral("groupLayout"));
        group->setControlsCentering(true);
        auto* layout = new QAction(QIcon(dockFolder(QStringLiteral("connectorstyle/8_centre.png"))), tr("Layout"), window());
        layout->setObjectName(QStringLiteral("actionMapLayout"));
        layout->setToolTip(tr("Layout of the map or of the selected branch."));
        // InstantPopup opens the menu on a press anywhere on the button, so the action needs no
        // triggered handler of its own.
        group->addAction(layout, Qt::ToolButtonTextUnderIcon, m_layoutGalleryMenu, QToolButton::InstantPopup);
        auto* connector = new QAction(QIcon(dockFolder(QStringLiteral("connectorstyle/4_elbow.png"))),
                                      tr("Connector Style"), window());
        connector->setObjectName(QStringLiteral("actionConnectStyle"));
        // Only the button holds the drop-down (the style panel's connector
        // button opens it too): an action owning it would become the menu's
        // own action, and the button would drop it as its default action.
        group->addAction(connector, Qt::ToolButtonTextUnderIcon, m_connectStyleMenu, QToolButton::InstantPopup);
    }
}
