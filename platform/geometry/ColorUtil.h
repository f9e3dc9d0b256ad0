#pragma once
#include <QColor>

// Outline colours of hovered and selected topics (written by the skin code,
// read by painting), and the contrast of colours: relative luminance and
// contrast ratio as the accessibility guidelines define them.
class ColorUtil
{
public:
    static QColor s_hoverMMShape;
    static QColor s_selectMMShape;
    static QColor s_selectMMRefShape;

    // 0 (black) to 1 (white); alpha is ignored.
    static double luminance(const QColor& c);
    // 1 (same luminance) to 21 (black on white).
    static double contrastRatio(const QColor& a, const QColor& b);
    // over drawn with its alpha on the opaque colour under.
    static QColor over(const QColor& over, const QColor& under);
    // preferred when it reaches the ratio on fill, else the near-black or
    // near-white text that contrasts more with the fill.
    static QColor readableOn(const QColor& fill, const QColor& preferred, double ratio = 4.5);
};
