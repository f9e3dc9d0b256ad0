#pragma once
// The numbering rules of the Page Style galleries and the page section: which
// preset a gallery position holds, which swatch shows a colour, how large a
// gallery is. Kept apart from the widgets so each rule is one place.
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVector>
#include <QtMath>

namespace pagestyle {

// The twelve watermark presets: text t = k / 2, horizontal for even k.
inline const QStringList& watermarkTexts()
{
    static const QStringList texts{QStringLiteral("ASAP"),        QStringLiteral("CONFIDENTIAL"),
                                   QStringLiteral("COPY"),        QStringLiteral("DO NOT COPY"),
                                   QStringLiteral("DRAFT"),       QStringLiteral("ORIGINAL")};
    return texts;
}
constexpr int kWatermarkPresets = 12;

// Watermark gallery: separators at 0, 5 and 10, presets after each.
inline int watermarkPresetAt(int position)
{
    if (position >= 1 && position <= 4)
        return position - 1;
    if (position >= 6 && position <= 9)
        return position - 2;
    if (position >= 11 && position <= 14)
        return position - 3;
    return -1;
}

inline int watermarkPositionOf(int preset)
{
    return preset >= 0 && preset < kWatermarkPresets ? preset + 1 + preset / 4 : -1;
}

// The preset of a text watermark, -1 for a text of its own.
inline int watermarkPresetOf(const QString& text, bool diagonal)
{
    const int t = watermarkTexts().indexOf(text);
    return t < 0 ? -1 : 2 * t + (diagonal ? 1 : 0);
}

// Shared colour group: theme colours 0-83, separator 84, standard colours
// 85-96. A theme colour panel index (standard colours 84-95) to its item.
inline int colorItemOfPanelIndex(int index)
{
    if (index < 0)
        return -1;
    return index < 84 ? index : index + 1;
}

// Recent-colour position of a colour item (first recent colour at 98).
inline int recentColorPosition(int item)
{
    return item - 98;
}

// The apply-theme option: 0 cover, 1 keep, 2 ask.
inline bool promptsForTheme(int option, bool customised)
{
    return option == 2 && customised;
}
inline bool coverWithoutPrompt(int option)
{
    return option == 0;
}

// Layouts a custom theme fits without a warning.
inline bool customThemeFitsLayout(int code)
{
    return (code >= 3 && code <= 9) || (code >= 11 && code <= 14);
}

// Layouts the Keep choice of the prompt warns about.
inline bool keepWarnsForLayout(int code)
{
    static const int codes[] = {2, 17, 18, 19, 23, 24, 30, 31, 32};
    for (int c : codes)
        if (c == code)
            return true;
    return false;
}

// Picture family of the theme gallery for a page layout.
inline QString themePictureFamily(int layout, bool fishbone)
{
    if (fishbone)
        return QStringLiteral("fish_theme");
    if (layout >= 17 && layout <= 21)
        return QStringLiteral("timeline_theme");
    if (layout == 1 || layout == 2 || layout == 22)
        return QStringLiteral("org_theme");
    if (layout == 30)
        return QStringLiteral("sector_theme");
    if (layout == 31)
        return QStringLiteral("bubble_theme");
    if (layout == 32)
        return QStringLiteral("circle_theme");
    return QString();
}

// Theme gallery height (unscaled) for n presets: 3 per row, 64.5 per row.
inline double themeGalleryHeight(int presets, double availableHeight)
{
    const int rows = (presets + 2) / 3;
    return qMin(availableHeight, rows * 64.5);
}

// Custom theme drop-down width by language.
inline int customThemeMenuWidth(const QString& lang)
{
    if (lang == QLatin1String("cn") || lang == QLatin1String("ch") || lang == QLatin1String("en")
        || lang == QLatin1String("ko"))
        return 176;
    return lang == QLatin1String("it") ? 240 : 300;
}

// Watermark gallery for an available screen height (unscaled units).
struct WatermarkGallerySize
{
    int width;
    int height;
    bool scrollBar;
};
inline WatermarkGallerySize watermarkGallerySize(double availableHeight, double scale)
{
    const double room = availableHeight - 50 * scale;
    const bool tight = room < 746;
    return {tight ? 270 : 253, int(qMin(room, 746 * scale)), tight};
}

// Layout gallery: n entries, four a row, 58 wide each while fewer than four.
inline QSize layoutGallerySize(int n)
{
    return QSize(n < 4 ? n * 58 : 230, ((n + 3) / 4) * 56);
}
inline QSize layoutMenuSize(int n)
{
    return QSize(n < 4 ? n * 58 : 235, ((n + 3) / 4) * 56);
}

// Connector style code to its gallery item: "Centre" (11) is item 7.
inline int connectorItemOfStyle(int style)
{
    return style == 11 ? 7 : style;
}

// Watermark dialog: picture scale and text size from their boxes.
inline int scaleFromText(QString text)
{
    text.remove(QLatin1Char('%'));
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    return ok ? v : 0;
}
inline int sizeFromText(const QString& text, const QString& autoText)
{
    if (text == autoText)
        return -1;
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    return ok ? v : 0;
}

// Watermark dialog preview: the picture's size shown in the 140 x 76 box.
inline QSize watermarkPreviewSize(const QSize& picture)
{
    const int w = picture.width(), h = picture.height();
    int d = h / 74;
    if (w / 125 >= d)
        d = w / 150;
    const QSize box = d != 0 ? QSize(w / d, h / d) : QSize(74, 74);
    return picture.scaled(box, Qt::KeepAspectRatio);
}

// Page section spacing: the value applied for a box's value.
inline int spacingOfBox(int value)
{
    return qBound(20, value, 200);
}

} // namespace pagestyle
