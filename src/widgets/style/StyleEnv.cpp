#include "StyleEnv.h"

#include <cmath>

#include "JXVersion.h"
#include "UnitUtil.h"

#if __has_include("OfficeStyle.h")
#include "OfficeStyle.h"
#define RF_HAVE_KIT_STYLE 1
#define RF_HAVE_KIT_ARGS 1
#endif

namespace StyleEnv
{
bool dark()
{
#ifdef RF_HAVE_KIT_STYLE
    return Qtitan::OfficeStyle::s_isOffice2013Dark;
#else
    return false;
#endif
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
#ifdef RF_HAVE_KIT_ARGS
    return Qtitan::BaseEventArgs::s_dpiRate;
#else
    return UnitUtil::dpiScale();
#endif
}

double kitPixelRatio()
{
#ifdef RF_HAVE_KIT_ARGS
    return Qtitan::BaseEventArgs::s_pixelRatio;
#else
    return UnitUtil::s_pixelRatio;
#endif
}

bool kitIsScale()
{
#ifdef RF_HAVE_KIT_ARGS
    return Qtitan::BaseEventArgs::isScale();
#else
    return UnitUtil::isScale();
#endif
}

bool kitIsSmallImg()
{
#ifdef RF_HAVE_KIT_ARGS
    return Qtitan::BaseEventArgs::isSmallImg();
#else
    return UnitUtil::isSmallImg();
#endif
}

QFont menuFont() { return JXVersion::menuFont(); }
QString productName() { return JXVersion::productName(); }

QString num(double value) { return QString::number(value, 'g', 6); }
}
