// The Page Style page's "Background" group: page colour, background pictures
// with "Browse from file..." and "Fit to page", "Remove Background", and the
// watermark presets with "Customize Watermark...".
#include "PageStyleCommands.h"
#include "QtitanRibbon.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>

#include "CustomBtn.h"
#include "DataFormat.h"
#include "GalleryItemColor.h"
#include "GalleryMenu.h"
#include "JXConfig.h"
#include "JXDocument.h"
#include "JXFilePathManager.h"
#include "JXPage.h"
#include "JXView.h"
#include "MenuStyleButton.h"
#include "NewCanvasPage.h"
#include "NewMapStyle.h"
#include "PageStyleRules.h"
#include "PageStyleThumbnails.h"
#include "PagePreview.h"
#include "PageStyleUi.h"
#include "SharedColorDialog.h"
#include "StyleButton.h"
#include "ThemeRecords.h"
#include "UnitUtil.h"
#include "WaterMarkDialog.h"
#include "SidePanelsForFormat.h"
#include "SkinIcon.h"

using namespace Qtitan;
using namespace pagestyle;


// The three menus share one cycle: aboutToShow prepares the gallery, hovering an item applies it
// to the page with the last argument true, clicking applies it with false, and leaving goes to
// hoverLeavePage(). The handlers look up their target through galleryView() on each call, so
// nothing here depends on which page is open while the group is built. The buttons come last
// because they are handed the finished menus.
void PageStyleCommands::buildPageBackgroundGroup(RibbonGroup* group)
{
    const double s = UnitUtil::dpiScale96();

    // Background Color: the shared shape colour group.
    m_pageColorMenu = new GalleryMenu(window(), 0);
    m_pageColorMenu->setObjectName(QStringLiteral("pageColorMenu"));
    // This gallery shows the static shape colour group rather than a group of its own, so its
    // items are replaced whenever updateRecentColorGalleries() runs. A pointer to one of its items
    // must not be kept across that call.
    m_pageColorGallery = makePageStyleGallery(s_shapeColorGroup, "pageColorGallery",
                                              &PageStyleCommands::itemClickedPageColor,
                                              &PageStyleCommands::itemMoveHoverPageColor, &PageStyleCommands::hoverLeavePage);
    m_pageColorGallery->setBaseSize(sv(265), sv(252));
    m_pageColorGallery->setMinimumSize(sv(265), sv(252));
    m_pageColorGallery->setMaximumSize(sv(265), sv(252));
    m_pageColorGallery->setLabelsVisible(true);
    m_pageColorGallery->setScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    connect(m_pageColorGallery, &RibbonGallery::itemGalleryClick, m_pageColorMenu, &GalleryMenu::galleryClick);
    connect(m_pageColorMenu, &QMenu::aboutToShow, this, &PageStyleCommands::showPageColorPanel);
    const QString moreIcon = UnitUtil::isSmallImgReal() ? QStringLiteral(":/home/image32/home/5_moreColor.png")
                                                        : QStringLiteral(":/home/image/home/5_moreColor.png");
    auto* more = new CustomBtn(QIcon(moreIcon), tr("More Colors..."), m_pageColorMenu);
    SkinIcon::set(more, QStringLiteral(":/home/image32/home/5_moreColor.png"));
    connect(more, &QPushButton::clicked, this, &PageStyleCommands::morePageColor);
    // Qt emits released() before clicked(), so the menu is already closed when morePageColor()
    // opens its dialog, whatever the order of these two connections.
    connect(more, &QPushButton::released, m_pageColorMenu, &QMenu::close);
    auto* layout = new QVBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(sv(6));
    layout->addWidget(m_pageColorGallery);
    layout->addWidget(more);
    m_pageColorMenu->setMenuLayout(layout, QSize(266, 252), 1);
    m_pageColorMenu->setGallery(m_pageColorGallery);
    m_pageColorMenu->setGallerySize(QSize(266, 252), 1);

    // Background Image: the textures, then a file of the user's own.
    m_pageBackgroundMenu = new GalleryMenu(window(), 0);
    m_pageBackgroundMenu->setObjectName(QStringLiteral("pageBackgroundMenu"));
    m_pageBackgroundGallery = makePageStyleGallery(m_pageBackgroundGroup, "pageBackgroundGallery",
                                                   &PageStyleCommands::itemClickedPageImage,
                                                   &PageStyleCommands::itemMoveHoverPageImage, &PageStyleCommands::hoverLeavePage);
    m_pageBackgroundGallery->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    m_pageBackgroundGallery->setScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_pageBackgroundGallery->setMinimumSize(sv(380), sv(54));
    connect(m_pageBackgroundGallery, &RibbonGallery::itemGalleryClick, m_pageBackgroundMenu, &GalleryMenu::galleryClick);
    connect(m_pageBackgroundMenu, &QMenu::aboutToShow, this, &PageStyleCommands::showPageBackgroundMenu);
    auto* browse = new CustomBtn(tr("Browse from file..."), m_pageBackgroundMenu);
    browse->setObjectName(QStringLiteral("browseBackgroundButton"));
    // There is no released() connection to close the menu here as there is for "More Colors...";
    // insertFromFile() hides the menu itself before it goes on.
    connect(browse, &QPushButton::clicked, this, &PageStyleCommands::insertFromFile);
    m_fitToPageButton = new CustomBtn(tr("Fit to page"), m_pageBackgroundMenu);
    m_fitToPageButton->setObjectName(QStringLiteral("fitToPageButton"));
    // The button toggles itself on a click, and its mark is set again from the page each time the
    // menu opens, in showPageBackgroundMenu().
    m_fitToPageButton->setCheckable(true);
    connect(m_fitToPageButton, &QPushButton::clicked, this, &PageStyleCommands::fitToClicked);
    layout = new QVBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_pageBackgroundGallery);
    auto* line = new QFrame(m_pageBackgroundMenu);
    line->setFrameShape(QFrame::HLine);
    layout->addWidget(line);
    layout->addSpacing(sv(5));
    layout->addWidget(browse);
    layout->addWidget(m_fitToPageButton);
    m_pageBackgroundMenu->setMenuLayout(layout, QSize(), 0);
    m_pageBackgroundMenu->setGallery(m_pageBackgroundGallery);

    // Watermark presets.
    m_watermarkMenu = new GalleryMenu(window(), 0);
    m_watermarkMenu->setObjectName(QStringLiteral("watermarkMenu"));
    m_watermarkGallery = makePageStyleGallery(m_watermarkGroup, "watermarkGallery",
                                              &PageStyleCommands::clickedWatermarkItem,
                                              &PageStyleCommands::moveHoverWatermark, &PageStyleCommands::hoverLeavePage);
    m_watermarkGallery->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Maximum);
    m_watermarkGallery->setLabelsVisible(true);
    connect(m_watermarkGallery, &RibbonGallery::itemGalleryClick, m_watermarkMenu, &GalleryMenu::galleryClick);
    connect(m_watermarkMenu, &QMenu::aboutToShow, this, &PageStyleCommands::showWatermarkMenu);
    auto* customize = new CustomBtn(tr("Customize Watermark..."), m_watermarkMenu);
    customize->setObjectName(QStringLiteral("customizeWatermarkButton"));
    connect(customize, &QPushButton::clicked, this, &PageStyleCommands::customizeWatermark);
    connect(customize, &QPushButton::released, m_watermarkMenu, &QMenu::close);
    const QScreen* screen = QGuiApplication::primaryScreen();
    // The gallery height depends on the free height of the primary screen; 1000 stands in when
    // there is no screen.
    const WatermarkGallerySize size =
        watermarkGallerySize(screen ? screen->availableGeometry().height() : 1000, s);
    m_watermarkGallery->setScrollBarPolicy(size.scrollBar ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    // Only the width goes through sv(): the height was worked out with the scale s and is used as
    // it comes. Scaling it again would make the gallery too tall.
    m_watermarkGallery->setBaseSize(sv(size.width), size.height);
    m_watermarkGallery->setMinimumSize(sv(size.width), size.height);
    layout = new QVBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_watermarkGallery);
    layout->addSpacing(sv(5));
    layout->addWidget(customize);
    m_watermarkMenu->setMenuLayout(layout, QSize(), 2);
    m_watermarkMenu->setGallery(m_watermarkGallery);
    // The menu takes the width before sv(), so the height is divided by s to bring both to the
    // same units. At s = 1.5 a height of 600 is passed as 400.
    m_watermarkMenu->setGallerySize(QSize(size.width, int(size.height / s)), 2);

    group->setIcon(ribbonIcon(QStringLiteral("pagecolor")));
    group->setTitle(tr("Background"));
    SkinIcon::set(group, QStringLiteral(":/home/image32/home/3_pageColor.png"));
    group->setTitle(tr("Background"));
    group->setControlsCentering(true);
    addLargeButton(window(), group, QStringLiteral("pagecolor"), tr("Background Color"),
                   tr("Choose a color for the background of the page."), m_pageColorMenu);
    addLargeButton(window(), group, QStringLiteral("browse"), tr("Background Image"),
                   tr("Choose a background image from the background image gallery, or use your own background image."),
                   m_pageBackgroundMenu)
        ->setObjectName(QStringLiteral("actionPageBackground"));
    // With no menu attached, the button acts through triggered(). The action is kept in a member
    // so that updateActionStates() can enable and disable it.
    QAction* remove = addLargeButton(window(), group, QStringLiteral("bkremove"), tr("Remove Background"),
                                     tr("Remove the background of this page."), nullptr);
    connect(remove, &QAction::triggered, this, &PageStyleCommands::removePageBackground);
    m_removeBackgroundAction = remove;
    group->addSeparator();
    m_watermarkAction = addLargeButton(
        window(), group, QStringLiteral("watermark"), tr("Watermark"),
        tr("Insert ghosted text behind the content on the page. This is often used to indicate that a document is to be "
           "treated specially, such as Confidential or Urgent."),
        m_watermarkMenu);
}

// ---- page colour ---------------------------------------------------------------

void PageStyleCommands::showPageColorPanel()
{
    JXView* view = galleryView();
    if (!view || !view->page())
        return;
    DataFormat::data_event2("Map_Style", "SL161_Background_Color",
                            takeMenuSource() == 14 ? "Background_Color_Right" : "Background_Color_Top");
    // The refill has to come before the check mark is set, because it clears the group and the
    // index worked out below counts items of the new contents.
    updateRecentColorGalleries(true);
    JXPage* page = view->page();
    // The item stays -1 when the page has no background or its fill type is 0. Otherwise the first
    // colour of the fill is looked up in the theme's panel, and a page without a theme passes -1
    // to the lookup.
    int item = -1;
    if (page->backgroundKind() != 0 && page->fill().type() != 0) {
        ThemeColor* theme = page->themeColor();
        item = colorItemOfPanelIndex(theme ? theme->panelColorIndex(page->fill().getColorAt(0)) : -1);
    }
    if (m_pageColorGallery)
        m_pageColorGallery->setCheckedIndex(item);
}

void PageStyleCommands::itemClickedPageColor(RibbonGalleryItem* item)
{
    if (takeItemSource() == 14)
        DataFormat::data_event2("NavigationBar", "Page Format", "Background Color");
    else
        DataFormat::data_event2("Page Style", "Background Color");
    JXView* view = galleryView();
    auto* colour = dynamic_cast<GalleryItemColor*>(item);
    if (!view || !view->page() || !colour)
        return;
    // Applying refills the shared colour group: the item goes away.
    const QColor picked = colour->color();
    // The position has to be worked out here too, while the item can still be asked for its index.
    const int position = recentColorPosition(item->getIndex());
    view->setPageFillColor(picked, false);
    // name() gives the colour as #rrggbb, so any alpha is not recorded. The insertion comes before
    // the two refreshes below because they show the recent colours as they stand at that moment.
    JXConfig::instance().insertShapeColor(picked.name(), position);
    refreshColorBar();
    updateRecentColorGalleries(true);
}

// Passing true marks the change as a hover one. Unlike a click, it leaves the recent colours and
// the colour strip alone, so sweeping over the gallery does not fill the recent list.
void PageStyleCommands::itemMoveHoverPageColor(RibbonGalleryItem* item)
{
    JXView* view = galleryView();
    if (auto* colour = dynamic_cast<GalleryItemColor*>(item); colour && view && view->page())
        view->setPageFillColor(colour->color(), true);
}

void PageStyleCommands::morePageColor()
{
    JXView* view = galleryView();
    if (view && view->page()) {
        // The colour goes both ways: it seeds the dialog with the first colour of the current fill
        // and comes back holding the choice. When the dialog returns false, neither the page nor
        // the recent colours change.
        QColor c = view->page()->fill().getColorAt(0);
        if (pickColorWithDialog(c)) {
            addCustomColor(c);
            view->setPageFillColor(c, false);
            // This colour has no gallery item behind it, so -1 is passed where
            // itemClickedPageColor() passes a position.
            JXConfig::instance().insertShapeColor(c.name(), -1);
            refreshColorBar();
            updateRecentColorGalleries(true);
        }
    }
    DataFormat::data_event2("Page Style", "Background Color", "More Colors");
}

// ---- background picture -----------------------------------------------------------

void PageStyleCommands::showPageBackgroundMenu()
{
    // The gallery is filled on each opening, before the check for the button, so the pictures
    // appear even if "Fit to page" does not exist.
    fillBackgroundGallery();
    if (!m_fitToPageButton)
        return;
    DataFormat::data_event2("Map_Style", "SL162_Background_Image",
                            takeMenuSource() == -1 ? "Background_Image_Top" : "Background_Image_Right");
    JXView* view = galleryView();
    const JXPage* page = view ? view->page() : nullptr;
    // The mark needs all of these at once: a page, a background, a fill of type 7 and its fit
    // flag. In every other case it is cleared, so a mark left from another page does not linger.
    m_fitToPageButton->setChecked(page && page->backgroundKind() != 0 && page->fill().type() == 7 && page->fill().fit());
}

void PageStyleCommands::itemClickedPageImage(RibbonGalleryItem* item)
{
    JXView* view = galleryView();
    if (!item || !view || !view->page())
        return;
    const int k = item->getIndex();
    // Gallery items count from 0 and textures from 1, so item 0 applies texturePath(1) with number
    // 1. itemMoveHoverPageImage() must use the same shift, or the hover would show a different
    // picture from the one a click applies.
    view->setPageTextureFill(texturePath(k + 1), k + 1, false);
    const QString label = QStringLiteral("Background Image %1").arg(k);
    if (takeItemSource() == 16)
        DataFormat::data_event2("NavigationBar", "Page Format", label);
    else
        DataFormat::data_event2("Page Style", label);
    // The item is read again here, after the fill has been applied. Applying a texture must
    // therefore not rebuild the background group, as happens to the shared colour group.
    if (NewCanvasPage* section = canvasPage())
        section->showBackgroundPicture(item->pixmap());
}

void PageStyleCommands::itemMoveHoverPageImage(RibbonGalleryItem* item)
{
    JXView* view = galleryView();
    if (!item || !view || !view->page())
        return;
    const int k = item->getIndex();
    view->setPageTextureFill(texturePath(k + 1), k + 1, true);
}

void PageStyleCommands::insertFromFile()
{
    if (!m_pageBackgroundMenu || !m_pageBackgroundGallery)
        return;
    m_pageBackgroundMenu->hide();
    // The blocker lasts until the method returns, so the gallery emits nothing while the picture
    // is being inserted. The insertion is left to the style panel; without one, only the event is
    // logged.
    const QSignalBlocker block(m_pageBackgroundGallery);
    if (NewMapStyle* style = SidePanelsForFormat::stylePanelOf(&frame(), false))
        style->insertBackgroundPicture();
    DataFormat::data_event2("Page Style", "Background Image", "Browse from file");
}

void PageStyleCommands::fitToClicked()
{
    JXView* view = galleryView();
    // A checkable button has already toggled when clicked() arrives, so isChecked() is the new
    // state the user asked for, not the old one.
    if (view && view->page() && m_fitToPageButton)
        view->setPagePictureFill(QString(), m_fitToPageButton->isChecked());
    DataFormat::data_event2("Page Style", "Background Image", "Fit to Page");
}

void PageStyleCommands::removePageBackground()
{
    DataFormat::data_event2("Map_Style", "SL163_Remove_Background", "Remove_Background_Top");
    if (JXView* view = galleryView(); view && view->page())
        view->removePageBkgnd();
    if (takeItemSource() == 18)
        DataFormat::data_event2("NavigationBar", "Page Format", "Remove Background");
    else
        DataFormat::data_event2("Page Style", "Remove Background");
}

// ---- watermark ------------------------------------------------------------------

QPixmap PageStyleCommands::watermarkPreview(int preset) const
{
    // Presets come in pairs: preset / 2 picks the text and an odd preset is the diagonal form.
    // Preset 5 is text 2 set diagonally. A number out of range gives a null pixmap.
    if (preset < 0 || preset >= kWatermarkPresets)
        return QPixmap();
    const double ratio = UnitUtil::s_pixelRatio > 0 ? UnitUtil::s_pixelRatio : 1.0;
    // The scale includes the pixel ratio because the drawing is done in physical pixels. With a
    // dpi scale of 1 and a ratio of 2 the pixmap is 226 by 200 pixels and shows at 113 by 100.
    const double s = UnitUtil::dpiScale96() * ratio;
    QPixmap pm(int(113 * s), int(100 * s));
    pm.fill(Qt::white);
    QPainter p(&pm);
    p.setRenderHint(QPainter::TextAntialiasing);
    QFont font(QStringLiteral("Times New Roman"));
    font.setPointSize(qRound(11 * ratio));
    p.setFont(font);
    const QRect r = pm.rect().adjusted(1, 1, -1, -1);
    p.setPen(QColor(168, 168, 168));
    // An outline drawn with a one-pixel pen reaches one pixel past the rectangle's width and
    // height, so the rectangle is made smaller by one to keep the frame inside r.
    p.drawRect(r.adjusted(0, 0, -1, -1));
    // The frame is already drawn, so only the text turns. Moving the origin to the centre and back
    // makes it turn about the middle of the picture, and -45 makes it rise from left to right.
    if (preset % 2) {
        p.translate(r.center());
        p.rotate(-45);
        p.translate(-r.center());
    }
    p.setBrush(QColor(188, 188, 188));
    p.setPen(QColor(188, 188, 188));
    // A long text is set smaller so that it stays whole inside the frame.
    const QString text = watermarkTexts().at(preset / 2);
    const int room = r.width() - int(8 * s);
    const int wide = p.fontMetrics().horizontalAdvance(text);
    // The size shrinks in proportion to the overrun: with 103 pixels of room and a text 206 wide,
    // 11 points become 5.5. A font sized in pixels reports a point size of -1, which the second
    // test keeps out.
    if (wide > room && font.pointSizeF() > 0) {
        font.setPointSizeF(font.pointSizeF() * room / wide);
        p.setFont(font);
    }
    p.drawText(r, Qt::AlignCenter | Qt::TextDontClip, text);
    p.end();
    // The ratio is set only after painting. Set earlier, it would make the painter scale all
    // coordinates, and the sizes above, which already include it, would be enlarged twice.
    pm.setDevicePixelRatio(ratio);
    return pm;
}

void PageStyleCommands::showWatermarkMenu()
{
    if (!m_watermarkGroup)
        return;
    m_watermarkGroup->clear();
    DataFormat::data_event2("Map_Style", "SL164_Watermark", takeMenuSource() == 20 ? "Watermark_Right" : "Watermark_Top");
    const QSize cell = m_watermarkGroup->getSize();
    for (int band = 0; band < 3; ++band) {
        // Each band is a separator followed by four presets: 0 to 3, 4 to 7 and 8 to 11.
        // watermarkPresetAt() turns an item index back into a preset, so a change to this layout
        // has to be matched there.
        m_watermarkGroup->addSeparator(tr("Built-In%1").arg(band + 1));
        for (int k = band * 4; k < band * 4 + 4; ++k)
            m_watermarkGroup->addItemFromMap(QString(), m_watermarkGroup->itemCount(), watermarkPreview(k), cell, QColor(), 1);
    }
}

void PageStyleCommands::clickedWatermarkItem(RibbonGalleryItem* item)
{
    JXView* view = galleryView();
    if (item && view && view->page()) {
        // A negative preset means that the item stands for none, and the page is left alone.
        // Otherwise k is split as in watermarkPreview(), so the page gets what the item shows: k =
        // 7 is text 3, diagonal.
        const int k = watermarkPresetAt(item->getIndex());
        if (k >= 0)
            view->setWatermark(watermarkTexts().at(k / 2), k % 2 == 1, false);
    }
    // The preview items are rebuilt after the watermark is set, so that they are made from the
    // changed page. Hovering skips this step.
    if (frame().isPagePreviewShown())
        frame().pagePreview()->rebuildPageItems();
    if (takeItemSource() == 20)
        DataFormat::data_event2("NavigationBar", "Page Format", "Watermark");
    else
        DataFormat::data_event2("Page Style", "Watermark");
    if (NewCanvasPage* section = canvasPage(); section && item)
        section->showWatermarkPicture(item->pixmap());
}

void PageStyleCommands::moveHoverWatermark(RibbonGalleryItem* item)
{
    JXView* view = galleryView();
    if (!item || !view || !view->page())
        return;
    const int k = watermarkPresetAt(item->getIndex());
    if (k >= 0)
        view->setWatermark(watermarkTexts().at(k / 2), k % 2 == 1, true);
}

void PageStyleCommands::customizeWatermark()
{
    WaterMarkDialog dialog(window());
    // exec() blocks until the dialog closes. Its result is not examined here, so the event is
    // logged after a cancel as well.
    dialog.exec();
    DataFormat::data_event2("Page Style", "Watermark", "Customize Watermark");
}

void PageStyleCommands::removeWatermark()
{
    if (JXView* view = galleryView(); view && view->page())
        view->removeWatermark();
    if (frame().isPagePreviewShown())
        frame().pagePreview()->rebuildPageItems();
    DataFormat::data_event2("Page Style", "Watermark", "Remove Watermark");
}

void PageStyleCommands::updateActionStates(const ActionStateChange& change)
{
    // The caller must supply a view, since it is used without a check; the page may be null. The
    // button changes only when the change carries 0x80, and otherwise keeps its last state.
    JXPage* page = change.view->m_page;
    if (change.any(0x80) && page && m_removeBackgroundAction)
        m_removeBackgroundAction->setEnabled(page->backgroundKind() != 0);
}
