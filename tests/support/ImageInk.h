#pragma once
// Boxes of a picture's pixels, its ground and the contrast of its ink.
#include <QColor>
#include <QHash>
#include <QImage>
#include <QRect>
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "ColorUtil.h"

// The box of the pixels a test takes (empty when it takes none), and their number.
template <typename Take>
inline QRect pixelBox(const QImage& picture, Take take, int* count = nullptr)
{
    const QImage img = picture.convertToFormat(QImage::Format_RGB32);
    int left = img.width(), top = img.height(), right = -1, bottom = -1, n = 0;
    for (int y = 0; y < img.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x)
            if (take(line[x])) {
                ++n;
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    }
    if (count)
        *count = n;
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

// The box of a picture's inked pixels: those not near white (empty when none is).
inline QRect inkBox(const QImage& picture)
{
    return pixelBox(picture, [](QRgb p) { return qRed(p) < 240 || qGreen(p) < 240 || qBlue(p) < 240; });
}

// The box of a picture's pixels near a colour (each channel within tolerance), and their number.
inline QRect colourBox(const QImage& picture, const QColor& colour, int tolerance, int* count = nullptr)
{
    return pixelBox(picture, [&](QRgb p) {
        return std::abs(qRed(p) - colour.red()) <= tolerance && std::abs(qGreen(p) - colour.green()) <= tolerance
            && std::abs(qBlue(p) - colour.blue()) <= tolerance;
    }, count);
}

// The most frequent colour of a picture: its ground.
inline QColor dominant(const QImage& image)
{
    QHash<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ++counts[image.pixel(x, y) | 0xff000000u];
    QRgb best = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most) {
            most = it.value();
            best = it.key();
        }
    return QColor(best);
}

// Contrast of a picture's ink with its ground: among the pixels that differ
// from the ground, the ratio that the strongest twentieth (and at least three
// pixels) reach. 1 for a blank picture.
inline double inkContrast(const QImage& picture, const QColor& ground)
{
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    std::vector<double> ratios;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const double r = ColorUtil::contrastRatio(QColor(image.pixel(x, y)), ground);
            if (r > 1.05)
                ratios.push_back(r);
        }
    if (ratios.size() < 3)
        return 1.0;
    std::sort(ratios.begin(), ratios.end());
    return ratios[ratios.size() - std::max<size_t>(3, ratios.size() / 20)];
}
