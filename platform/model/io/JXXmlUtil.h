#pragma once
// Value <-> text conversions of the document XML (C locale).
#include "JXColor.h"
#include "JXPaint.h"
#include "JXLineFormat.h"
#include "JXShadow.h"
#include "JXTextFormat.h"
#include <QString>
#include <QStringRef>
#include <QTextFormat>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace JXXml {

QString num(double v);
inline QString num(int v) { return QString::number(v); }
inline QString num(uint v) { return QString::number(v); }
inline QString num(qint64 v) { return QString::number(v); }
inline QString num(quint64 v) { return QString::number(v); }
inline QString flag(bool b) { return b ? QStringLiteral("1") : QStringLiteral("0"); }

double toDouble(const QStringRef& s, double def = 0);
int toInt(const QStringRef& s, int def = 0);
uint toUInt(const QStringRef& s, uint def = 0);
qint64 toInt64(const QStringRef& s, qint64 def = 0);
// a number read from a file, clamped into [lo, hi] and truncated (NaN gives lo)
template <class T> T wholeIn(double v, T lo, T hi)
{
    if (!(v >= double(lo)))
        return lo;
    if (v >= double(hi))
        return hi;
    return T(v);
}
inline bool toBool(const QStringRef& s) { return s == QLatin1String("1") || s == QLatin1String("true"); }

// "#aarrggbb|slot|tint|#base" ("" = invalid colour)
QString color(const JXColor& c);
JXColor toColor(const QStringRef& s);
QString qcolor(const QColor& c);
QColor toQColor(const QStringRef& s);

// QTextFormat properties as "id:type:value;..." (types b, i, d, s, c (colour), B (solid brush), L (string list))
QString formatProps(const QTextFormat& f);
void applyFormatProps(QTextFormat& f, const QString& s);

QString doubles(const double* v, int n);
void toDoubles(const QStringRef& s, double* v, int n);
QString uintList(const QVector<uint>& ids);
QVector<uint> toUIntList(const QStringRef& s);

// copy the current element (reader on its start) with its subtree as text
QString captureElement(QXmlStreamReader& r);
// write back captured elements
void writeRaw(QXmlStreamWriter& w, const QString& raw);

} // namespace JXXml
