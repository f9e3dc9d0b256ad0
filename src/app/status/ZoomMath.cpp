/*
 * Turns zoom factors into percentages and texts, and computes the factors that fit content into a
 * view. The functions are pure and keep no state. Fit results are not limited to the slider or
 * field range, so callers must do that.
 */
#include "ZoomMath.h"

#include <algorithm>
#include <cmath>

namespace ZoomMath
{
namespace
{
// Both tables share one index, so entries must be added or reordered in both.
const double kFactors[PresetCount] = {4, 2, 1.5, 1.25, 1, 0.75, 0.5, 0.25};
const char* const kTexts[PresetCount] = {"400 %", "200 %", "150 %", "125 %", "100 %", "75 %", "50 %", "25 %"};
}

double presetFactor(int index)
{
    return index >= 0 && index < PresetCount ? kFactors[index] : 1.0;
}

const char* presetText(int index)
{
    return index >= 0 && index < PresetCount ? kTexts[index] : "";
}

int roundedPercent(double factor)
{
    return int(std::round(factor * 100.0));
}

int wholePercent(double factor)
{
    const double p = factor * 100.0;
    // Cuts towards zero on either side: 1.999 gives 199 here but 200 from roundedPercent.
    return int(p >= 0 ? std::floor(p + 1e-9) : std::ceil(p - 1e-9));
}

QString buttonText(int percent)
{
    return QStringLiteral("%1%2").arg(percent).arg(QStringLiteral("%"));
}

FitMargins fitMargins(double contentWidth, double s)
{
    // Upper bounds are exclusive: width 320 at s = 1.5 takes the next row, margin 180 and offset
    // 3.
    if (contentWidth < 320)
        return {180 * s, 1 * s};
    if (contentWidth < 500)
        return {120 * s, 2 * s};
    if (contentWidth < 800)
        return {100 * s, 3 * s};
    return {80 * s, 5 * s};
}

double wholePageFactor(double viewWidth, double viewHeight, double contentWidth, double contentHeight,
                       double margin, double s)
{
    // An empty extent does not limit the zoom (it would divide by zero).
    if (contentWidth <= 0 && contentHeight <= 0)
        return 1.0;
    if (contentHeight <= 0)
        return (viewWidth - margin) / (contentWidth * s);
    if (contentWidth <= 0)
        return (viewHeight - margin) / (contentHeight * s);
    const double fH = (viewHeight - margin) / (contentHeight * s);
    const double fW = (viewWidth - margin) / (contentWidth * s);
    // The tighter direction wins: a 1000 x 600 view, 800 x 400 content, margin 80 and s = 1 give
    // 1.3 by height, 1.15 by width, so 1.15.
    return std::min(fH, fW);
}

double pageWidthFactor(double viewWidth, double contentWidth, double margin, double s)
{
    if (contentWidth == 0)
        return 1.0;
    return (viewWidth - margin) / (contentWidth * s);
}
}
