/*
 * One value type covers every kind of fill, with m_type deciding which fields count when painting.
 * Solid reads the first stop, a hatch the first two and gradients all of them, while pictures use
 * the path or bytes and the placement. Setters clamp their input, so the painting code can use the
 * fields as table indexes and angles. Copies are independent values, and equality covers the whole
 * state.
 */
#pragma once
// Fill of a shape, a line or a page.
#include "JXColor.h"
#include "JXFormatUtil.h"
#include <QByteArray>
#include <QPainterPath>
#include <QRectF>
#include <QString>
#include <QTransform>
#include <QVector>

class QPainter;

struct JXGradientStop
{
    float pos = 0.f;
    JXColor color;
    // Colours match by value and theme identity, so a theme colour differs from a fixed colour
    // that looks the same.
    bool operator==(const JXGradientStop& o) const { return pos == o.pos && jxSameColor(color, o.color); }
};

class JXPaint
{
public:
    // The order matters: setGradient clamps to 2..5, so the four gradient types must stay together
    // at these values.
    enum Type : quint16 { None = 0, Solid, Linear, Radial, Rectangular, PathGradient, Pattern, Picture };

    JXPaint() = default;
    explicit JXPaint(const JXColor& solid) { setSolidColor(solid); }

    quint16 type() const { return m_type; }
    // Switches the type only; stops and picture data stay and are read in the new type's way.
    void setType(quint16 t) { m_type = t; }
    bool isNone() const { return m_type == None; }

    JXColor getColorAt(int i) const;
    void setColorAt(int i, const JXColor& c);
    int getAlphaAt(int i) const;
    void setAlphaAt(int i, int a);
    // Returns a copy, so changing the result doesn't change the paint; use setColorAt for that.
    JXColor refColor(int i) const { return getColorAt(i); }
    QVector<JXColor> getColors() const;
    int stopCount() const { return m_stops.size(); }
    const QVector<JXGradientStop>& stops() const { return m_stops; }

    JXColor getSolidColor() const { return getColorAt(0); }
    void setSolidColor(const JXColor& c);
    void setNone();

    void setGradient(int type, const QVector<JXGradientStop>& stops, int angle, int radial);
    void setGradient(int type, const JXColor* colours, const float* positions, int count, int angle, int radial);
    void getGradient(QVector<JXGradientStop>& stops, int& angle, int& radial) const;
    void setColors(const QVector<JXGradientStop>& stops);
    void insertColorAt(int index, const JXColor& colour, float pos);
    // 0 centres the gradient; 1 to 4 start it at the top left, top right, bottom left or bottom
    // right corner.
    void setRadialIndex(int i) { m_radial = quint8(qBound(0, i, 4)); }
    int radialIndex() const { return m_radial; }
    int angle() const { return m_angle; }
    // Wraps into 0..359. Adding 360 is needed because % keeps the sign in C++: -90 becomes 270,
    // and 725 becomes 5.
    void setAngle(int a) { m_angle = quint16(((a % 360) + 360) % 360); }

    void getHatch(int& pattern, JXColor& fg, JXColor& bg) const;
    void setHatch(int pattern, const JXColor& fg, const JXColor& bg);
    int pattern() const { return m_pattern; }

    // picture fill: built-in texture number (1-based) or 0 with a picture path/bytes
    int pictureNumber() const { return m_pictureNo; }
    // Leaving out bytes clears those of an earlier picture, so the path is then used.
    void setPicture(int number, const QString& path, const QByteArray& bytes = QByteArray());
    QString picturePath() const { return m_picturePath; }
    QByteArray pictureBytes() const { return m_pictureBytes; }
    // Leaves the type alone; the bytes show only once the type is Picture.
    void setPictureBytes(const QByteArray& b) { m_pictureBytes = b; }
    void setPicturePath(const QString& p) { m_picturePath = p; }
    int placement() const { return m_placement; }
    void setPlacement(int p) { m_placement = quint8(qBound(0, p, 3)); }
    bool fit() const { return m_fit; }
    void setFit(bool f) { m_fit = f; }

    QBrush toBrush(const QRectF& bounds) const;
    void fillRect(const QRectF& r, QPainter* p, const QTransform& t = QTransform()) const;
    void fillPath(QPainter& p, const QPainterPath& path, const QRectF& bounds = QRectF(),
                  const QTransform* t = nullptr) const;

    void assign(const JXPaint& o) { *this = o; }
    bool isSameInTheme(const JXPaint& o) const;
    bool operator==(const JXPaint& o) const;
    bool operator!=(const JXPaint& o) const { return !(*this == o); }

private:
    quint16 m_type = None;
    quint16 m_angle = 0;
    quint16 m_pattern = 0;
    quint8 m_radial = 0;
    quint8 m_placement = 0;
    bool m_fit = false;
    int m_pictureNo = 0;
    // Gradient stops, or the colours of a solid or hatch fill; empty in a new paint.
    QVector<JXGradientStop> m_stops;
    QString m_picturePath;
    QByteArray m_pictureBytes;
};
