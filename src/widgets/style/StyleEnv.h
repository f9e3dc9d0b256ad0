#pragma once
#include <QFont>
#include <QPoint>
#include <QSize>
#include <QString>

// The screen-scale, skin and product values the widgets read, in one place.
// Every call reads the current value; nothing is cached.
namespace StyleEnv
{
bool dark();                 // dark skin of the ribbon kit
double S();                  // UnitUtil::dpiScale
double S96();                // UnitUtil::dpiScale96
int px(int n);               // UnitUtil::dpiValue
QSize pxSize(const QSize& s);
QPoint pxPoint(const QPoint& p);
int pixValue(int n);
int fontSize(double pt);
bool isScale();
bool isSmallImg();
bool isSmallImgReal();
bool isMac();
double pixelRatio();         // UnitUtil::s_pixelRatio

// The ribbon kit's own scale values.
double kitDpiRate();
double kitPixelRatio();
bool kitIsScale();
bool kitIsSmallImg();

QFont menuFont();
QString productName();

// Shortest decimal text of a number ('g', 6 digits).
QString num(double value);
}
