/*
 * Paints colour swatches for ribbon galleries and fills gallery groups with them. Each fill
 * function takes its colours from a theme, a fixed table or the configuration's name lists, and
 * appends one item per colour to the group it is given. An item's size is fixed when it is built,
 * from either an explicit side length or the screen scale, and the same two gap flags later decide
 * how much of its rectangle is painted. Only the theme filler clears the group first; the others
 * add to what is already there.
 */
#include "GalleryItemColor.h"

#include "JXConfig.h"
#include "JXDocument.h"
#include "OfficeStyle.h"
#include "ThemeRecords.h"
#include "UnitUtil.h"

#include <QCoreApplication>
#include <QPainter>

namespace {
struct NamedColor
{
    // Untranslated source text; it is looked up when a gallery is filled, so the tables can be
    // built before a translator is installed.
    const char* name;
    int r, g, b;
};

const NamedColor kStandardColors[] = {
    {QT_TRANSLATE_NOOP("GalleryItemColor", "Dark Red"), 192, 0, 0},
    {QT_TRANSLATE_NOOP("GalleryItemColor", "Red"), 255, 0, 0},
    {QT_TRANSLATE_NOOP("GalleryItemColor", "Dark Orange"), 249, 102, 40},
    {QT_TRANSLATE_NOOP("GalleryItemColor", "Orange"), 255, 192, 0},
    {QT_TRANSLATE_NOOP("GalleryItemColor", "Yellow"), 255, 255, 0},
    {QT_TRANSLATE_NOOP("GalleryItemColor", "Light Green"), 146, 208, 80},
    {QT_TRANSLATE_NOOP("GalleryItemColor", "Green"), 0, 176, 80},
    {QT_TRANSLATE_NOOP("GalleryItemColor", "Blue Green"), 1, 146, 143},
    {QT_TRANSLATE_NOOP("GalleryItemColor", "Light Blue"), 0, 176, 240},
    {QT_TRANSLATE_NOOP("GalleryItemColor", "Blue"), 0, 112, 192},
    {QT_TRANSLATE_NOOP("GalleryItemColor", "Dark Blue"), 0, 32, 96},
    {QT_TRANSLATE_NOOP("GalleryItemColor", "Purple"), 112, 48, 160},
};

const NamedColor kPenColors[] = {
    {QT_TRANSLATE_NOOP("GalleryItemColor", "White"), 255, 255, 255},
    {QT_TRANSLATE_NOOP("GalleryItemColor", "Black"), 0, 0, 0},
    {QT_TRANSLATE_NOOP("GalleryItemColor", "Dark Red"), 192, 0, 0},
    {QT_TRANSLATE_NOOP("GalleryItemColor", "Red"), 255, 0, 0},
    {QT_TRANSLATE_NOOP("GalleryItemColor", "Orange"), 255, 192, 0},
    {QT_TRANSLATE_NOOP("GalleryItemColor", "Yellow"), 255, 255, 0},
    {QT_TRANSLATE_NOOP("GalleryItemColor", "Light Green"), 146, 208, 80},
    {QT_TRANSLATE_NOOP("GalleryItemColor", "Green"), 0, 176, 80},
    {QT_TRANSLATE_NOOP("GalleryItemColor", "Light Blue"), 0, 176, 240},
    {QT_TRANSLATE_NOOP("GalleryItemColor", "Blue"), 0, 112, 192},
    {QT_TRANSLATE_NOOP("GalleryItemColor", "Dark Blue"), 0, 32, 96},
    {QT_TRANSLATE_NOOP("GalleryItemColor", "Purple"), 112, 48, 160},
};

QString translated(const char* text)
{
    // The context must match the one in the QT_TRANSLATE_NOOP marks above, or the lookup returns
    // the English text.
    return QCoreApplication::translate("GalleryItemColor", text);
}
} // namespace

GalleryItemColor::GalleryItemColor(const JXColor& color, const QString& caption, bool topGap, bool bottomGap,
                                   double size)
    : m_color(color)
    , m_topGap(topGap)
    , m_bottomGap(bottomGap)
{
    setCaption(caption);
    setToolTip(caption);
    // A size above 10 gives a square; 0 or any other small value selects the scaled default size.
    if (size > 10) {
        setSizeHint(QSize(int(size), int(size)));
    } else {
        const double s = UnitUtil::dpiScale96();
        // Each gap adds a row, so the colour keeps 16 rows at scale 1. With both gaps and a scale
        // of 1.5 the hint is 33 by 27.
        const int rows = 16 + (topGap ? 1 : 0) + (bottomGap ? 1 : 0);
        setSizeHint(QSize(int(22 * s), int(rows * s)));
    }
}

GalleryItemColor::~GalleryItemColor() = default;

void GalleryItemColor::draw(QPainter* p, Qtitan::RibbonGallery*, QRect rect, bool, bool selected, bool,
                            bool checked)
{
    // The left column stays unpainted, as do the top and bottom rows where a gap is set, which
    // separates neighbouring swatches.
    rect.adjust(1, m_topGap ? 1 : 0, 0, m_bottomGap ? -1 : 0);
    p->fillRect(rect, m_color.qColor());
    if (!selected && !checked)
        return;
    rect.adjust(0, 0, -1, -1);
    // Selection takes precedence when the item is also checked.
    const QColor frame = selected ? hoverFrameColor() : checkedFrameColor();
    Qtitan::DrawHelpers::draw3DRect(p, frame, frame, rect);
    rect.adjust(1, 1, -1, -1);
    Qtitan::DrawHelpers::draw3DRect(p, innerFrameColor(), innerFrameColor(), rect);
}

void GalleryItemColor::fillThemeColors(Qtitan::RibbonGalleryGroup* group, ThemeColor* themeColor)
{
    if (!group)
        return;
    // Cleared before the theme is tested, so a null theme leaves an empty group.
    group->clear();
    if (!themeColor)
        return;
    for (int row = 0; row < 7; ++row) {
        for (int col = 0; col < 12; ++col) {
            // Row 0 has gaps on both sides, row 1 one above and row 6 one below; rows 2 to 5 have
            // none, so rows 1 to 6 join into continuous columns.
            group->appendItem(new GalleryItemColor(JXColor(themeColor->getColorByPos(col, row)), QString(),
                                                   row <= 1, row == 0 || row == 6, 0));
        }
    }
}

void GalleryItemColor::fillStandardColors(Qtitan::RibbonGalleryGroup* group)
{
    if (!group)
        return;
    for (const NamedColor& c : kStandardColors)
        group->appendItem(new GalleryItemColor(JXColor(c.r, c.g, c.b), translated(c.name), true, true, 0));
}

void GalleryItemColor::fillPenColors(Qtitan::RibbonGalleryGroup* group)
{
    if (!group)
        return;
    // A group width of 10 or less falls back to the default swatch size.
    const double side = group->getSize().width();
    for (const NamedColor& c : kPenColors)
        group->appendItem(new GalleryItemColor(JXColor(c.r, c.g, c.b), translated(c.name), true, true, side));
}

QPixmap GalleryItemColor::recentPlaceholder()
{
    const double r = UnitUtil::s_pixelRatio > 0 ? UnitUtil::s_pixelRatio : 1.0;
    const double k = UnitUtil::dpiScale() * r;
    // Side in device pixels: a scale of 1 and a ratio of 2 give 32, shown as 16 once the ratio is
    // set below.
    const int side = int(16 * UnitUtil::dpiScale() * r);
    QPixmap picture(side, side);
    picture.fill(Qt::white);
    QPainter p(&picture);
    p.setPen(QColor(90, 140, 190));
    p.drawRect(QRectF(k, k, 14 * k, 14 * k));
    p.end();
    // Marked with the ratio so that it keeps its size on high-density screens.
    picture.setDevicePixelRatio(r);
    return picture;
}

int GalleryItemColor::fillRecentColors(Qtitan::RibbonGalleryGroup* group, const QStringList& names)
{
    if (!group)
        return names.size();
    if (names.isEmpty())
        group->addItem(QString(), recentPlaceholder(), QColor(), 1, 0, QString());
    // At most 12 swatches are added, but the full count is returned: 15 names give 12 swatches and
    // the result 15.
    for (int i = 0; i < names.size() && i < 12; ++i)
        group->appendItem(new GalleryItemColor(JXColor(QColor(names.at(i))), QString(), true, true, 0));
    return names.size();
}

int GalleryItemColor::fillRecentShapeColors(Qtitan::RibbonGalleryGroup* group)
{
    // Without a configuration the list is empty, so the group gets the placeholder and the result
    // is 0.
    const QStringList names = JXDocument::s_config ? JXDocument::s_config->recentShapeColors : QStringList();
    return fillRecentColors(group, names);
}

int GalleryItemColor::fillRecentFontColors(Qtitan::RibbonGalleryGroup* group)
{
    const QStringList names = JXDocument::s_config ? JXDocument::s_config->recentFontColors : QStringList();
    return fillRecentColors(group, names);
}
