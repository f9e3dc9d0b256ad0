/*
 * Forwards each request to the class that holds the value, so widgets depend on this one header
 * instead of four classes. The px functions, S() and pixelRatio() read UnitUtil, while the kit
 * functions read the ribbon kit's own BaseEventArgs; the two sets are separate values.
 */
#include "StyleEnv.h"

#include <cmath>

#include "JXVersion.h"
#include "UnitUtil.h"

#include "OfficeStyle.h"

namespace StyleEnv
{
bool dark()
{
    return Qtitan::OfficeStyle::s_isOffice2013Dark;
}

double S() { return UnitUtil::dpiScale(); }
double S96() { return UnitUtil::dpiScale96(); }
int px(int n) { return UnitUtil::dpiValue(n); }
QSize pxSize(const QSize& s) { return UnitUtil::dpiSize(s); }
QPoint pxPoint(const QPoint& p) { return UnitUtil::dpiPoint(p); }
int pixValue(int n) { return UnitUtil::pixValue(n); }
int fontSize(double pt) { return UnitUtil::fontSize(pt); }
bool isScale() { return UnitUtil::isScale(); }
bool isSmallImg() { return UnitUtil::isSmallImg(); }
bool isSmallImgReal() { return UnitUtil::isSmallImgReal(); }
bool isMac() { return UnitUtil::isMac(); }
double pixelRatio() { return UnitUtil::s_pixelRatio; }

double kitDpiRate()
{
    return Qtitan::BaseEventArgs::s_dpiRate;
}

double kitPixelRatio()
{
    return Qtitan::BaseEventArgs::s_pixelRatio;
}

bool kitIsScale()
{
    return Qtitan::BaseEventArgs::isScale();
}

bool kitIsSmallImg()
{
    return Qtitan::BaseEventArgs::isSmallImg();
}

QFont menuFont() { return JXVersion::menuFont(); }
QString productName() { return JXVersion::productName(); }

// The 'g' format drops trailing zeros but turns to exponents for large numbers: 7.50 gives 7.5,
// 1234567 gives 1.23457e+06.
QString num(double value) { return QString::number(value, 'g', 6); }
}
