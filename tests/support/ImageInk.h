#pragma once
// Boxes of a picture's pixels.
#include <QColor>
#include <QImage>
#include <QRect>
#include <algorithm>
#include <cstdlib>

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
