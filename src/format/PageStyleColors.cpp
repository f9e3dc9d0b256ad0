// Colour strip slots, the text-background colour table and the shared colour
// galleries.
#include "PageStyleCommands.h"
#include "QtitanRibbon.h"

#include <QGraphicsView>
#include <QTextFormat>

#include "CanvasViewHost.h"
#include "ColorStrip.h"
#include "GalleryItemColor.h"
#include "JXColor.h"
#include "JXConfig.h"
#include "JXDocument.h"
#include "JXPage.h"
#include "JXTextFormat.h"
#include "JXVersion.h"
#include "JXView.h"
#include "ThemeManager.h"
#include "ThemeRecords.h"
#include "SkinStyleSheets.h"

using namespace Qtitan;

// These statics are shared by all instances. The two colour groups start out null, and the methods
// that fill them check for that first. initWindowState() fills the text-background table and the
// strip's colour pool, and connectColorStrip() then hands the pool to the strip, so it has to run
// later. From there strip clicks and hovers go to the view found by galleryView(), and clicks also
// feed the recent colours that the shared groups show.
QVector<QColor> PageStyleCommands::textBackgroundColors;
RibbonGalleryGroup* PageStyleCommands::s_shapeColorGroup = nullptr;
RibbonGalleryGroup* PageStyleCommands::s_textColorGroup = nullptr;

namespace {

// The text format a strip colour applies: colour and foreground brush.
JXTextFormat textColorFormat(const QColor& color)
{
    JXTextFormat format;
    format.textColor = JXColor(color);
    format.charFormat.setProperty(QTextFormat::ForegroundBrush, QBrush(color, Qt::SolidPattern));
    return format;
}

// The colour strip's pool: white and black, the colours of the first colour
// theme, then the standard colours, each colour once.
QVector<QColor> themePoolColors()
{
    QVector<QColor> candidates{QColor(Qt::white), QColor(Qt::black)};
    // The document's own theme manager is preferred when it is set; the singleton is the fallback.
    ThemeManager& manager = JXDocument::s_themeManager ? *JXDocument::s_themeManager : ThemeManager::instance();
    if (ThemeColor* theme = manager.colorThemes.clrThemeAt(0))
        for (const QColor& c : theme->colors)
            candidates << c;
    candidates << ThemeColor::standardColors();
    QVector<QColor> pool;
    QVector<QRgb> seen;
    for (const QColor& c : qAsConst(candidates)) {
        // Colours are compared by rgb(), which ignores alpha, and the first occurrence keeps its
        // place. A theme's #FFFFFF is dropped because white already leads the list.
        if (!c.isValid() || seen.contains(c.rgb()))
            continue;
        seen << c.rgb();
        pool << c;
    }
    return pool;
}

} // namespace

void PageStyleCommands::fillTextBackgroundColors()
{
    static const char* const names[] = {"#000000", "#800000", "#008000", "#808000", "#000080",
                                        "#800080", "#008080", "#C0C0C0", "#C0DCC0", "#A6CAF0",
                                        "#FFFBF0", "#A0A0A4", "#808080", "#FF0000", "#00FF00",
                                        "#FFFF00", "#0000FF", "#FF00FF", "#00FFFF", "#FFFFFF"};
    // Clearing first lets the method run once per window without the static table growing.
    textBackgroundColors.clear();
    for (const char* n : names)
        textBackgroundColors << QColor(QLatin1String(n));
}

void PageStyleCommands::initWindowState()
{
    uiFontFamily = JXVersion::menuFont().family();
    fillTextBackgroundColors();
    // The pool is built only while it is empty, so later calls keep the existing one, even if the
    // first theme has changed since.
    if (ThemeColors::s_colorPool.isEmpty())
        ThemeColors::s_colorPool = themePoolColors();
    const JXConfig& c = config();
    OfficeStyle::s_transparency = c.transparencyOn ? c.uiTransparency : 100;
    OfficeStyle::s_fuzzyglassColor = c.frostedGlassColor;
}

JXView* PageStyleCommands::galleryView() const
{
    // The remembered canvas is tried first. If it is unset or has no host, the window's graphics
    // views are searched and the first one with a host is remembered for the next call. The result
    // can be null, so callers have to check it.
    if (m_galleryCanvas)
        if (CanvasViewHost* host = CanvasViewHost::fromWidget(m_galleryCanvas))
            return host->canvasJXView();
    const QList<QGraphicsView*> views = window()->findChildren<QGraphicsView*>();
    for (QGraphicsView* v : views)
        if (CanvasViewHost* host = CanvasViewHost::fromWidget(v)) {
            m_galleryCanvas = v;
            return host->canvasJXView();
        }
    return nullptr;
}

void PageStyleCommands::connectColorStrip()
{
    auto* strip = qobject_cast<MainWinColorBar*>(frame().colorStrip());
    if (!strip)
        return;
    strip->setPoolColors(ThemeColors::s_colorPool);
    // Qt::UniqueConnection allows repeated calls: without it, a second call would make each click
    // on the strip apply and record its colour twice.
    connect(strip, &MainWinColorBar::barClicked, this, &PageStyleCommands::colorBarClicked, Qt::UniqueConnection);
    connect(strip, &MainWinColorBar::barHover, this, &PageStyleCommands::colorBarHover, Qt::UniqueConnection);
    connect(strip, &MainWinColorBar::barLeave, this, &PageStyleCommands::colorBarLeave, Qt::UniqueConnection);
}

void PageStyleCommands::colorBarClicked(QColor color, int fillMode, bool isAddToRecent)
{
    if (!color.isValid())
        return;
    JXView* view = galleryView();
    JXConfig& c = config();
    // Mode 0 is the fill, 1 the line, and any other value the text colour. Shape colours enter the
    // recent list only when isAddToRecent is set, while a text colour is recorded regardless of
    // it. Recording goes ahead even without a view.
    if (fillMode == 0 || fillMode == 1) {
        if (view) {
            if (fillMode == 1)
                view->setLineFmtColor(JXColor(color), false);
            else
                view->setFillColor(JXColor(color), false);
        }
        if (isAddToRecent) {
            c.insertShapeColor(color.name(), -1);
            refreshColorBar();
        }
    } else {
        // The font panel's scope toggle is off while the panel does not exist.
        if (view)
            view->setTextFormat(textColorFormat(color), JXTextFormat::TextColor, false, false);
        c.insertFontColor(color.name(), -1);
        refreshColorBar();
    }
    if (isAddToRecent)
        updateRecentColorGalleries(true);
}

void PageStyleCommands::colorBarHover(QColor color, int fillMode)
{
    if (!color.isValid())
        return;
    JXView* view = galleryView();
    if (!view)
        return;
    // The modes are split as in colorBarClicked(), but with the hover flag true and nothing
    // recorded. colorBarLeave() ends the hover on the view.
    if (fillMode == 0)
        view->setFillColor(JXColor(color), true);
    else if (fillMode == 1)
        view->setLineFmtColor(JXColor(color), true);
    else
        view->setTextFormat(textColorFormat(color), JXTextFormat::TextColor, true, false);
}

void PageStyleCommands::colorBarLeave()
{
    if (JXView* view = galleryView())
        view->hoverLeave(0, false);
}

void PageStyleCommands::refreshColorBar()
{
    if (auto* strip = qobject_cast<MainWinColorBar*>(frame().colorStrip()))
        if (strip->isVisible())
            strip->layoutCells();
}

void PageStyleCommands::updateColorBarVisibility()
{
    // With the colour bar switched off in the configuration, the strip's visibility is not touched
    // at all, so leaving the backstage cannot bring it back.
    if (!frame().colorStrip() || !config().showColorBar)
        return;
    frame().colorStrip()->setVisible(!OfficeStyle::s_isShowBackstage);
}

void PageStyleCommands::fillColorGallery()
{
    JXView* view = galleryView();
    ThemeColor* theme = view && view->page() ? view->page()->themeColor() : nullptr;
    // Without a page theme the method returns before clear(), so the group keeps its former
    // entries instead of becoming empty.
    if (!theme || !s_textColorGroup)
        return;
    s_textColorGroup->clear();
    GalleryItemColor::fillThemeColors(s_textColorGroup, theme);
    s_textColorGroup->addSeparator(tr("Standard Colors"));
    GalleryItemColor::fillStandardColors(s_textColorGroup);
    s_textColorGroup->addSeparator(tr("Recent Used Colors"));
    GalleryItemColor::fillRecentFontColors(s_textColorGroup);
}

void PageStyleCommands::updateRecentColorGalleries(bool)
{
    JXView* view = galleryView();
    if (!view || !view->page())
        return;
    if (ThemeColor* theme = view->page()->themeColor(); theme && s_shapeColorGroup) {
        // This destroys the items that galleries on this group are showing, so a click handler
        // must copy what it needs from its item first, as itemClickedPageColor() does. The order
        // of sections below also decides which index each colour gets.
        s_shapeColorGroup->clear();
        GalleryItemColor::fillThemeColors(s_shapeColorGroup, theme);
        s_shapeColorGroup->addSeparator(tr("Standard Colors"));
        GalleryItemColor::fillStandardColors(s_shapeColorGroup);
        s_shapeColorGroup->addSeparator(tr("Recent Used Colors"));
        GalleryItemColor::fillRecentShapeColors(s_shapeColorGroup);
    }
    if (frame().colorStrip() && frame().colorStrip()->isVisible())
        frame().colorStrip()->update();
}
