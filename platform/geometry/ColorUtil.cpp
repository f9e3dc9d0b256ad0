/*
 * Computes luminance and contrast between colours, and picks readable text for a fill by comparing
 * contrast ratios. It also holds the shared outline colours, which are plain mutable statics.
 */
#include "ColorUtil.h"

#include <algorithm>
#include <cmath>

QColor ColorUtil::s_hoverMMShape(0x5b, 0x9b, 0xd5, 160);
QColor ColorUtil::s_selectMMShape(0x2f, 0x80, 0xed);
QColor ColorUtil::s_selectMMRefShape(0xf2, 0x99, 0x4a);

double ColorUtil::luminance(const QColor& c)
{
    auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    const QColor rgb = c.toRgb();
    return 0.2126 * channel(rgb.redF()) + 0.7152 * channel(rgb.greenF()) + 0.0722 * channel(rgb.blueF());
}

double ColorUtil::contrastRatio(const QColor& a, const QColor& b)
{
    const double la = luminance(a), lb = luminance(b);
    // The 0.05 terms keep the divisor above zero; white on black gives 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor ColorUtil::over(const QColor& over, const QColor& under)
{
    const QColor o = over.toRgb(), u = under.toRgb();
    const double a = o.alphaF();
    // Black with alpha 0.4 over white gives 255 * 0.6 = 153 per channel; the result is opaque.
    auto mix = [a](int top, int bottom) { return qRound(top * a + bottom * (1 - a)); };
    return QColor(mix(o.red(), u.red()), mix(o.green(), u.green()), mix(o.blue(), u.blue()));
}

QColor ColorUtil::readableOn(const QColor& fill, const QColor& preferred, double ratio)
{
    if (!fill.isValid())
        return preferred;
    if (preferred.isValid() && contrastRatio(preferred, fill) >= ratio)
        return preferred;
    static const QColor darkText(0x22, 0x22, 0x22), lightText(0xff, 0xff, 0xff);
    // On equal contrast the dark text wins; the winner may still be below the ratio asked for.
    return contrastRatio(darkText, fill) >= contrastRatio(lightText, fill) ? darkText : lightText;
}
