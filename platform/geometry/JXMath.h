#pragma once
#include <QRectF>

class JXMath
{
public:
    // Rectangle with non-negative width and height.
    static QRectF jxNormalizeRect(const QRectF& rect);
};
