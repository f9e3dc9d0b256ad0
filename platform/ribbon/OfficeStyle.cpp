/*
 * Supplies the ribbon widgets with colours, a palette, icon sizes and tinted pictures, all
 * following one active theme. A theme number selects a row in a table that is built once from a
 * base tone and an accent colour. Switching the theme through a style object updates the shared
 * theme and dark flag first, then the application palette, and finally notifies the widgets, which
 * by then read the new colours. Sizes follow the screen scale unless DPI awareness is off. The
 * theme, flags and picture cache are shared without locks, so use belongs on the GUI thread.
 */
#include "OfficeStyle.h"

#include "UnitUtil.h"

#include <QApplication>
#include <QHash>
#include <QPainter>
#include <QStyleFactory>
#include <QSvgRenderer>
#include <QWidget>

namespace Qtitan {

// ---- screen scale -------------------------------------------------------

BaseEventArgs::DpiRate::operator double() const { return UnitUtil::dpiScale(); }
BaseEventArgs::PixelRatio::operator double() const { return UnitUtil::s_pixelRatio; }
// These objects hold no value and convert on each use, so it does not matter how early another
// static object reads them.
const BaseEventArgs::DpiRate BaseEventArgs::s_dpiRate{};
const BaseEventArgs::PixelRatio BaseEventArgs::s_pixelRatio{};
bool BaseEventArgs::isSmallImg() { return UnitUtil::isSmallImg(); }
bool BaseEventArgs::isScale() { return UnitUtil::isScale(); }

// ---- flags --------------------------------------------------------------

bool OfficeStyle::s_isOffice2013Dark = false;
bool OfficeStyle::s_isOutlineMode = false;
bool OfficeStyle::s_isShowBackstage = false;
bool OfficeStyle::s_isThemeSwitch = false;
bool OfficeStyle::s_isAdjustSavePos = false;
bool OfficeStyle::s_isClickedCommunity = false;
QString OfficeStyle::s_fuzzyglassColor;
double OfficeStyle::s_transparency = 100.0;
bool OfficeStyle::s_dpiAware = true;

namespace {

// Read by the static colour functions. Each OfficeStyle also keeps its own m_theme, copied from
// here on construction, which setActiveTheme() does not touch.
OfficeStyle::Theme g_activeTheme = OfficeStyle::Office2013White;

enum Base { Light, Gray, Dark };

// Builds one table row. The dark base has fixed tones and returns early, while light and gray
// share the second half and differ only where gray is tested. A new colour field therefore needs a
// value in both halves.
RibbonColors makeColors(Base base, const QColor& accent)
{
    RibbonColors c;
    c.accent = accent;
    c.accentText = Qt::white;
    // Raises the brightness by 12 percent: the accent #12a26f goes from 162 to about 181.
    c.accentHover = accent.lighter(112);
    if (base == Dark) {
        c.dark = true;
        c.frame = QColor("#1b1b1d");          c.frameText = QColor("#d8d8dc");
        c.tabRow = QColor("#1f1f21");         c.tabText = QColor("#c8c8cc");
        c.tabTextActive = QColor("#ffffff");  c.tabHover = QColor("#ffffff");
        c.tabActiveBack = QColor("#2b2b2e");
        c.page = QColor("#2b2b2e");           c.pageBorder = QColor("#3a3a3e");
        c.groupSeparator = QColor("#45454a"); c.groupTitle = QColor("#a4a4aa");
        c.text = QColor("#e4e4e4");           c.textDisabled = QColor("#77777c");
        c.buttonHover = QColor("#3d3d42");    c.buttonHoverBorder = QColor("#4a4a50");
        c.buttonPressed = QColor("#4b4b52");  c.buttonChecked = QColor("#244a3d");
        c.galleryBack = QColor("#323236");    c.galleryBorder = QColor("#45454a");
        c.itemHover = QColor("#47474d");      c.itemChecked = QColor("#2f5e4d");
        c.separatorBack = QColor("#38383c");  c.separatorText = QColor("#d0d0d4");
        c.statusBack = QColor("#1e1e20");     c.statusText = QColor("#d2d2d2");
        c.statusBorder = QColor("#333336");
        c.backstageMenu = QColor("#18181a");  c.backstageMenuText = QColor("#e8e8ec");
        c.backstageItemHover = QColor("#2c2c30"); c.backstageItemActive = QColor("#36363b");
        c.backstageContent = QColor("#2c2c2e");
        c.tipBack = QColor("#38383c");        c.tipBorder = QColor("#55555a");
        c.tipText = QColor("#e4e4e4");
        c.popupBack = QColor("#2b2b2e");      c.popupBorder = QColor("#48484d");
        c.window = QColor("#2c2c2e");         c.base = QColor("#1f1f21");
        c.baseText = QColor("#e4e4e4");
        return c;
    }
    const bool gray = base == Gray;
    c.frame = gray ? QColor("#c6c6cb") : QColor("#f3f3f5");
    c.frameText = QColor("#303034");
    c.tabRow = gray ? QColor("#d0d0d5") : QColor("#f3f3f5");
    c.tabText = QColor("#44444a");
    // Divides the brightness by 1.18, so 162 becomes about 137 and the active tab's text stands
    // out from its pale background.
    c.tabTextActive = accent.darker(118);
    c.tabHover = QColor("#1e1e22");
    c.tabActiveBack = gray ? QColor("#e6e6e9") : QColor("#fcfcfd");
    c.page = gray ? QColor("#e6e6e9") : QColor("#fcfcfd");
    c.pageBorder = gray ? QColor("#b9b9bf") : QColor("#dcdce1");
    c.groupSeparator = gray ? QColor("#c3c3c8") : QColor("#e0e0e5");
    c.groupTitle = QColor("#68686f");
    c.text = QColor("#262629");
    c.textDisabled = QColor("#a3a3a8");
    c.buttonHover = gray ? QColor("#d5d5da") : QColor("#e9e9ee");
    c.buttonHoverBorder = gray ? QColor("#c6c6cc") : QColor("#d6d6dc");
    c.buttonPressed = gray ? QColor("#c3c3c9") : QColor("#d7d7dd");
    // Keeps only the accent's hue and fixes saturation and brightness, so any accent gives a pale
    // tint that dark text can sit on. The item colours below do the same with saturation 28 for
    // hover and 60 for checked. An accent without a hue reports -1, which gives a plain gray.
    c.buttonChecked = QColor::fromHsv(accent.hsvHue(), 40, 238);
    c.galleryBack = QColor("#ffffff");
    c.galleryBorder = gray ? QColor("#c3c3c8") : QColor("#d6d6db");
    c.itemHover = QColor::fromHsv(accent.hsvHue(), 28, 244);
    c.itemChecked = QColor::fromHsv(accent.hsvHue(), 60, 228);
    c.separatorBack = QColor("#eeeef1");
    c.separatorText = QColor("#3c3c40");
    c.statusBack = gray ? QColor("#d0d0d5") : QColor("#ebebf0");
    c.statusText = QColor("#3c3c40");
    c.statusBorder = gray ? QColor("#c8c8cd") : QColor("#d9d9de");
    // The menu steps up in brightness: darkest at rest, lighter on hover, and the plain accent for
    // the active entry.
    c.backstageMenu = accent.darker(125);
    c.backstageMenuText = Qt::white;
    c.backstageItemHover = accent.darker(112);
    c.backstageItemActive = accent;
    c.backstageContent = QColor("#ffffff");
    c.tipBack = QColor("#ffffff");
    c.tipBorder = QColor("#c9c9ce");
    c.tipText = QColor("#3c3c3c");
    c.popupBack = QColor("#ffffff");
    c.popupBorder = QColor("#c9c9ce");
    c.window = gray ? QColor("#dedee2") : QColor("#f5f5f7");
    c.base = QColor("#ffffff");
    c.baseText = QColor("#262629");
    return c;
}

// The palette table: one row per theme number 0..10.
const QVector<RibbonColors>& table()
{
    // Built on first use and kept until the program ends, so references returned by colorsFor()
    // stay valid across theme changes. The row order must match the Theme enumeration, whose
    // values are the indexes.
    static const QVector<RibbonColors> rows = {
        makeColors(Light, QColor("#2b66b8")),   // 0 Office2007Blue
        makeColors(Gray, QColor("#3a3a40")),    // 1 Office2007Black
        makeColors(Gray, QColor("#5b6f8c")),    // 2 Office2007Silver
        makeColors(Light, QColor("#2f8fb5")),   // 3 Office2007Aqua
        makeColors(Light, QColor("#3c78b4")),   // 4 Windows7Scenic
        makeColors(Gray, QColor("#4f6a8f")),    // 5 Office2010Silver
        makeColors(Light, QColor("#2a5fa6")),   // 6 Office2010Blue
        makeColors(Gray, QColor("#303036")),    // 7 Office2010Black
        makeColors(Light, QColor("#12a26f")),   // 8 Office2013White
        makeColors(Gray, QColor("#12976a")),    // 9 Office2013Gray
        makeColors(Dark, QColor("#1fae7a")),    // 10 Office2013Dark
    };
    return rows;
}

} // namespace

// Takes a plain number, so values such as -1 or 11 can arrive; they fall back to the
// Office2013White row.
const RibbonColors& OfficeStyle::colorsFor(int theme)
{
    const auto& rows = table();
    if (theme < 0 || theme >= rows.size())
        theme = Office2013White;
    return rows[theme];
}

const RibbonColors& OfficeStyle::colors() { return colorsFor(g_activeTheme); }
OfficeStyle::Theme OfficeStyle::activeTheme() { return g_activeTheme; }

void OfficeStyle::setActiveTheme(Theme theme)
{
    if (theme < Office2007Blue || theme > Office2013Dark)
        theme = Office2013White;
    g_activeTheme = theme;
    // The dark flag is derived from the theme here, so changing the theme by another route would
    // leave the two out of step.
    s_isOffice2013Dark = (theme == Office2013Dark);
}

double OfficeStyle::dpiScale()
{
    if (!s_dpiAware)
        return 1.0;
    const double s = UnitUtil::dpiScale();
    // A scale of 0.1 or less is taken as unusable and replaced by 1, which keeps icons from
    // shrinking to nothing.
    return s > 0.1 ? s : 1.0;
}

QPalette OfficeStyle::paletteFor(int theme)
{
    const RibbonColors& c = colorsFor(theme);
    // Starting from the window colour lets Qt derive the roles that are not set below, so they
    // still suit the theme.
    QPalette pal(c.window);
    pal.setColor(QPalette::Window, c.window);
    pal.setColor(QPalette::WindowText, c.text);
    pal.setColor(QPalette::Base, c.base);
    pal.setColor(QPalette::AlternateBase, c.dark ? c.page : QColor("#f3f3f6"));
    pal.setColor(QPalette::Text, c.baseText);
    pal.setColor(QPalette::Button, c.dark ? QColor("#353538") : QColor("#f7f7f9"));
    pal.setColor(QPalette::ButtonText, c.text);
    pal.setColor(QPalette::Highlight, c.accent);
    pal.setColor(QPalette::HighlightedText, c.accentText);
    pal.setColor(QPalette::ToolTipBase, c.tipBack);
    pal.setColor(QPalette::ToolTipText, c.tipText);
    pal.setColor(QPalette::Light, c.dark ? QColor("#4a4a4f") : Qt::white);
    pal.setColor(QPalette::Midlight, c.dark ? QColor("#404045") : QColor("#e8e8ec"));
    pal.setColor(QPalette::Mid, c.dark ? QColor("#2a2a2d") : QColor("#c8c8cd"));
    pal.setColor(QPalette::Dark, c.dark ? QColor("#151517") : QColor("#a0a0a5"));
    pal.setColor(QPalette::PlaceholderText, c.textDisabled);
    pal.setColor(QPalette::Link, c.accent);
    // Must come last: the calls above set a role for all states at once and would overwrite the
    // disabled colours.
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        pal.setColor(QPalette::Disabled, role, c.textDisabled);
    return pal;
}

// ---- styles -------------------------------------------------------------

CommonStyle::CommonStyle()
    : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion")))
{
}

void CommonStyle::splitString(const QString& str, QString& strFirstRow, QString& strSecondRow)
{
    // Copied before the outputs are written, so str may be the same string as one of them.
    const QString s = str.trimmed();
    strFirstRow = s;
    strSecondRow.clear();
    if (!s.contains(QLatin1Char(' ')))
        return;
    // The blank that makes the longer line shortest.
    int best = -1;
    int bestLen = s.size() + 1;
    for (int i = 0; i < s.size(); ++i) {
        if (s.at(i) != QLatin1Char(' '))
            continue;
        // The length of the longer line if the label breaks here. "Insert Table Now" has 16
        // characters with blanks at 6 and 12, giving 9 and 12, so it splits into "Insert" and
        // "Table Now". On a tie the earlier blank stays.
        const int longer = qMax(i, int(s.size()) - i - 1);
        if (longer < bestLen) {
            bestLen = longer;
            best = i;
        }
    }
    if (best > 0) {
        strFirstRow = s.left(best).trimmed();
        strSecondRow = s.mid(best + 1).trimmed();
    }
}

OfficeStyle::OfficeStyle()
{
    m_theme = g_activeTheme;
}

OfficeStyle::~OfficeStyle() = default;

void OfficeStyle::setTheme(Theme theme)
{
    if (theme < Office2007Blue || theme > Office2013Dark)
        theme = Office2013White;
    m_theme = theme;
    setActiveTheme(theme);
    // Without an application object only the theme state changes, so a theme can be chosen before
    // start-up.
    if (!qApp)
        return;
    // The application palette is replaced only if an OfficeStyle is in charge; under another style
    // it stays as it is.
    if (QApplication::style() == this || qobject_cast<OfficeStyle*>(QApplication::style()))
        QApplication::setPalette(paletteFor(theme));
    // Every existing widget restyles itself, the ribbon's own included.
    const auto widgets = QApplication::allWidgets();
    for (QWidget* w : widgets) {
        // sendEvent() delivers at once and does not take ownership, so the event can live on the
        // stack. The update() after it repaints widgets that simply read the colours while
        // painting.
        QEvent e(QEvent::StyleChange);
        QApplication::sendEvent(w, &e);
        w->update();
    }
}

void OfficeStyle::polish(QPalette& pal)
{
    // Overwrites the incoming palette completely, using this object's own theme and not the shared
    // active one.
    pal = paletteFor(m_theme);
}

int OfficeStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const
{
    switch (metric) {
    case PM_SmallIconSize:
    case PM_ToolBarIconSize:
        // The result is cut, not rounded: scale 1.25 gives 20, and 1.1 gives 17 from 17.6.
        return int(16 * dpiScale());
    case PM_LargeIconSize:
        return int(32 * dpiScale());
    default:
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
}

RibbonStyle::RibbonStyle() = default;

void RibbonStyle::setDPIAware(bool aware)
{
    // The flag is static, so it applies to every style object. The events that follow let widgets
    // measure themselves again with the new dpiScale().
    s_dpiAware = aware;
    if (!qApp)
        return;
    const auto widgets = QApplication::allWidgets();
    for (QWidget* w : widgets) {
        QEvent e(QEvent::StyleChange);
        QApplication::sendEvent(w, &e);
    }
}

bool RibbonStyle::isDPIAware() const { return s_dpiAware; }

// ---- drawing helpers ----------------------------------------------------

void DrawHelpers::draw3DRect(QPainter& p, const QColor& topLeft, const QColor& bottomRight, int x, int y, int cx, int cy, bool up)
{
    // Raising the frame swaps the two colours; the edges themselves are drawn the same way.
    const QColor tl = up ? bottomRight : topLeft;
    const QColor br = up ? topLeft : bottomRight;
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    // The top and left lines stop one pixel short, leaving the shared corners to the other colour.
    // For a 10 x 10 frame at 0, 0 the top line covers x 0 to 8 and the right line fills column 9.
    p.fillRect(x, y, cx - 1, 1, tl);
    p.fillRect(x, y, 1, cy - 1, tl);
    p.fillRect(x + cx - 1, y, 1, cy, br);
    p.fillRect(x, y + cy - 1, cx, 1, br);
    p.restore();
}

void DrawHelpers::draw3DRect(QPainter& p, const QColor& topLeft, const QColor& bottomRight, const QRect& r, bool up)
{
    draw3DRect(p, topLeft, bottomRight, r.x(), r.y(), r.width(), r.height(), up);
}

void DrawHelpers::draw3DRect(QPainter* p, const QColor& topLeft, const QColor& bottomRight, const QRect& r, bool up)
{
    if (p)
        draw3DRect(*p, topLeft, bottomRight, r, up);
}

// Renders a picture once per name, colour, size and device pixel ratio and then serves it from a
// cache that is not emptied. The size is in logical units.
QPixmap DrawHelpers::kitPixmap(const QString& name, const QColor& color, int size)
{
    static QHash<QString, QPixmap> cache;
    const qreal dpr = qApp ? qApp->devicePixelRatio() : 1.0;
    const QString key = name + QLatin1Char('|') + color.name(QColor::HexArgb) + QLatin1Char('|') + QString::number(size)
        + QLatin1Char('|') + QString::number(dpr);
    auto it = cache.constFind(key);
    if (it != cache.constEnd())
        return *it;
    // Size 16 at ratio 1.5 gives 24 real pixels. The minimum of 1 avoids an empty image, which
    // cannot be painted on.
    const int px = qMax(1, int(size * dpr));
    QImage img(px, px, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    {
        QSvgRenderer svg(QStringLiteral(":/ribbon/%1.svg").arg(name));
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        if (svg.isValid())
            svg.render(&p);
        // SourceIn keeps the coverage already drawn and replaces its colour, so only the shape of
        // the SVG matters. If the SVG is not valid, nothing was covered and the picture stays
        // transparent.
        p.setCompositionMode(QPainter::CompositionMode_SourceIn);
        p.fillRect(img.rect(), color);
    }
    QPixmap pm = QPixmap::fromImage(img);
    // Marks the extra pixels as density, so the picture is drawn at its logical size.
    pm.setDevicePixelRatio(dpr);
    cache.insert(key, pm);
    return pm;
}

void DrawHelpers::drawDownArrow(QPainter& p, const QRect& r, const QColor& color)
{
    const int sz = qMax(7, int(9 * OfficeStyle::dpiScale()));
    const QPixmap pm = kitPixmap(QStringLiteral("arrow_down"), color, sz);
    // Half the leftover space goes on each side: an arrow of 9 in a width of 20 starts 5 in. In a
    // rectangle smaller than the arrow the offset turns negative and it sticks out evenly.
    p.drawPixmap(r.x() + (r.width() - sz) / 2, r.y() + (r.height() - sz) / 2, pm);
}

} // namespace Qtitan
