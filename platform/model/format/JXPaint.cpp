/*
 * Edits a fill and paints it. Colours of solid, gradient and hatch fills share one stop list of at
 * most 20 entries, which the setters here keep within that limit. toBrush turns the fill into a Qt
 * brush for a given box; fillRect and fillPath call it and add what a brush alone can't carry,
 * such as the hatch background or picture placement. Radial-style fills of paths usually go
 * through a cache of ready-drawn pictures instead.
 */
#include "JXPaint.h"
#include <QBrush>
#include <QCache>
#include <QDataStream>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <QtMath>
#include <cmath>

JXColor JXPaint::getColorAt(int i) const
{
    // A missing stop gives a default JXColor, so callers may ask for stop 0 or 1 of an empty
    // paint.
    return i >= 0 && i < m_stops.size() ? m_stops[i].color : JXColor();
}

void JXPaint::setColorAt(int i, const JXColor& c)
{
    if (i < 0 || i >= 20)
        return;
    // Fills the gap up to i with the same colour, the first stop at 0 and later ones at 1: setting
    // index 2 on an empty paint gives three stops at 0, 1 and 1. The type stays as it was.
    while (m_stops.size() <= i)
        m_stops.append(JXGradientStop{m_stops.isEmpty() ? 0.f : 1.f, c});
    m_stops[i].color = c;
}

int JXPaint::getAlphaAt(int i) const
{
    return i >= 0 && i < m_stops.size() ? m_stops[i].color.alpha() : 255;
}

void JXPaint::setAlphaAt(int i, int a)
{
    if (i >= 0 && i < m_stops.size())
        m_stops[i].color.setAlpha(qBound(0, a, 255));
}

QVector<JXColor> JXPaint::getColors() const
{
    QVector<JXColor> out;
    out.reserve(m_stops.size());
    for (const auto& s : m_stops)
        out.append(s.color);
    return out;
}

void JXPaint::setSolidColor(const JXColor& c)
{
    // Only type and stops change; angle, pattern, radial index and picture fields keep their
    // values and still count in operator==.
    m_type = Solid;
    m_stops.resize(1);
    m_stops[0] = JXGradientStop{0.f, c};
}

void JXPaint::setNone()
{
    *this = JXPaint();
}

void JXPaint::setGradient(int type, const QVector<JXGradientStop>& stops, int angle, int radial)
{
    // Clamps to Linear..PathGradient, so a call with None or Solid yields a linear gradient and
    // one with Pattern a path gradient.
    m_type = quint16(qBound(2, type, 5));
    setColors(stops);
    setAngle(angle);
    setRadialIndex(radial);
}

// Both arrays must hold at least count entries; a count of 0 leaves the gradient without stops.
void JXPaint::setGradient(int type, const JXColor* colours, const float* positions, int count,
                          int angle, int radial)
{
    QVector<JXGradientStop> stops;
    for (int i = 0; i < count; ++i)
        stops.append(JXGradientStop{positions[i], colours[i]});
    setGradient(type, stops, angle, radial);
}

void JXPaint::getGradient(QVector<JXGradientStop>& stops, int& angle, int& radial) const
{
    stops = m_stops;
    angle = m_angle;
    radial = m_radial;
}

void JXPaint::setColors(const QVector<JXGradientStop>& stops)
{
    // Stops past the twentieth are dropped and positions are clamped to 0..1, but the order is
    // kept as given, not sorted.
    m_stops = stops.mid(0, 20);
    for (auto& s : m_stops)
        s.pos = qBound(0.f, s.pos, 1.f);
}

void JXPaint::insertColorAt(int index, const JXColor& colour, float pos)
{
    // A full list ignores the new stop. Otherwise an index past the end appends and a negative one
    // inserts at the front.
    if (m_stops.size() >= 20)
        return;
    index = qBound(0, index, m_stops.size());
    m_stops.insert(index, JXGradientStop{qBound(0.f, pos, 1.f), colour});
}

void JXPaint::getHatch(int& pattern, JXColor& fg, JXColor& bg) const
{
    pattern = m_pattern;
    fg = getColorAt(0);
    bg = getColorAt(1);
}

void JXPaint::setHatch(int pattern, const JXColor& fg, const JXColor& bg)
{
    m_type = Pattern;
    m_pattern = quint16(qBound(0, pattern, 14));
    // Stop 0 is the foreground and stop 1 the background; getHatch and both fill methods rely on
    // this order.
    m_stops = {JXGradientStop{0.f, fg}, JXGradientStop{1.f, bg}};
}

void JXPaint::setPicture(int number, const QString& path, const QByteArray& bytes)
{
    // The stops and the placement are left alone, so a placement set earlier applies to the new
    // picture.
    m_type = Picture;
    m_pictureNo = number;
    m_picturePath = path;
    m_pictureBytes = bytes;
}

static const Qt::BrushStyle kHatch[15] = {
    Qt::HorPattern, Qt::VerPattern, Qt::CrossPattern, Qt::BDiagPattern, Qt::FDiagPattern,
    Qt::DiagCrossPattern, Qt::Dense1Pattern, Qt::Dense2Pattern, Qt::Dense3Pattern,
    Qt::Dense4Pattern, Qt::Dense5Pattern, Qt::Dense6Pattern, Qt::Dense7Pattern,
    Qt::HorPattern, Qt::VerPattern};

// The box b fixes where gradients start and end, so the brush suits only shapes drawn at that
// place. None, or a picture that doesn't load, gives an empty brush that paints nothing.
QBrush JXPaint::toBrush(const QRectF& b) const
{
    switch (m_type) {
    case Solid:
        return QBrush(getColorAt(0).qColor());
    case Linear: {
        const double a = qDegreesToRadians(double(m_angle));
        const QPointF c = b.center();
        // Half the box's extent along the gradient direction, so the end colours fall on the box's
        // outermost points. For a 200 x 100 box, angle 0 gives r = 100, left edge to right edge,
        // and angle 90 gives r = 50, top to bottom.
        const double r = 0.5 * (qAbs(b.width() * std::cos(a)) + qAbs(b.height() * std::sin(a)));
        const QPointF d(std::cos(a) * r, std::sin(a) * r);
        QLinearGradient g(c - d, c + d);
        for (const auto& s : m_stops)
            g.setColorAt(s.pos, s.color.qColor());
        return QBrush(g);
    }
    case Radial:
    case Rectangular:
    case PathGradient: {
        QPointF centre = b.center();
        switch (m_radial) {
        case 1: centre = b.topLeft(); break;
        case 2: centre = b.topRight(); break;
        case 3: centre = b.bottomLeft(); break;
        case 4: centre = b.bottomRight(); break;
        default: break;
        }
        // Reaches the farthest corner: in a 300 x 400 box a gradient from the centre needs 250,
        // one from a corner the whole diagonal of 500.
        const double r = m_radial ? std::hypot(b.width(), b.height())
                                  : 0.5 * std::hypot(b.width(), b.height());
        QRadialGradient g(centre, r);
        for (const auto& s : m_stops)
            g.setColorAt(s.pos, s.color.qColor());
        return QBrush(g);
    }
    case Pattern: {
        // The brush carries only the foreground; callers have to paint stop 1 behind it
        // themselves.
        QBrush br(getColorAt(0).qColor(), kHatch[qBound(0, int(m_pattern), 14)]);
        return br;
    }
    case Picture: {
        QPixmap pix;
        // Embedded bytes take precedence; the path is read only when there are none.
        if (!m_pictureBytes.isEmpty())
            pix.loadFromData(m_pictureBytes);
        else if (!m_picturePath.isEmpty())
            pix.load(m_picturePath);
        if (!pix.isNull())
            return QBrush(pix);
        return QBrush();
    }
    default:
        return QBrush();
    }
}

void JXPaint::fillRect(const QRectF& r, QPainter* p, const QTransform& t) const
{
    if (!p || m_type == None)
        return;
    p->save();
    p->setTransform(t, true);
    // The background goes down first, since the hatch brush leaves its gaps unpainted.
    if (m_type == Pattern)
        p->fillRect(r, getColorAt(1).qColor());
    // Placement 0 falls to the other branch and tiles the picture as a texture. Here 1 centres it
    // at its own size, 2 stretches it over r, and 3 fits it inside r with its proportions: 400 x
    // 200 in a 100 x 100 box becomes 100 x 50, centred.
    if (m_type == Picture && m_placement != 0) {
        QBrush br = toBrush(r);
        const QPixmap pix = br.texture();
        if (!pix.isNull()) {
            QRectF target = r;
            if (m_placement == 1)
                target = QRectF(QPointF(), pix.size()), target.moveCenter(r.center());
            else if (m_placement == 3) {
                QSizeF s = pix.size();
                s.scale(r.size(), Qt::KeepAspectRatio);
                target = QRectF(QPointF(), s);
                target.moveCenter(r.center());
            }
            p->drawPixmap(target, pix, QRectF(pix.rect()));
        }
    } else {
        p->fillRect(r, toBrush(r));
    }
    p->restore();
}

namespace {
// Radial and rectangle gradients drawn once per look and size, then filled
// as a picture: far cheaper than evaluating the gradient for every topic.
QImage gradientPicture(const JXPaint& paint, const QSize& size)
{
    // The limit amounts to 64 MB; at four bytes a pixel a 256 x 256 picture costs 256. QCache does
    // no locking, so calls must come from one thread at a time.
    static QCache<QByteArray, QImage> cache(64 * 1024);   // cost in kilobytes
    QByteArray key;
    {
        QDataStream out(&key, QIODevice::WriteOnly);
        // The key must hold whatever toBrush reads for these types, or two looks would share a
        // picture. The angle is left out because the radial branch ignores it.
        out << paint.type() << quint8(paint.radialIndex()) << size;
        for (const JXGradientStop& s : paint.stops())
            out << s.pos << s.color.qColor().rgba();
    }
    if (const QImage* hit = cache.object(key))
        return *hit;
    QImage img(size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, and translucent stops would blend with them.
    img.fill(Qt::transparent);
    {
        // The inner scope ends the painter before the image is copied into the cache.
        QPainter ip(&img);
        ip.fillRect(QRectF(QPointF(), QSizeF(size)), paint.toBrush(QRectF(QPointF(), QSizeF(size))));
    }
    // The cache owns the new copy and may evict it later. The returned image shares its pixels by
    // reference count and so outlives eviction. The cost is at least 1, so tiny pictures count
    // too.
    cache.insert(key, new QImage(img), qMax(1, int(img.sizeInBytes() / 1024)));
    return img;
}
} // namespace

void JXPaint::fillPath(QPainter& p, const QPainterPath& path, const QRectF& bounds,
                       const QTransform* t) const
{
    if (m_type == None)
        return;
    p.save();
    if (t)
        p.setTransform(*t, true);
    // A shape drawn larger than its box (a circle around a wide text) takes a
    // gradient over all of itself: one centre, no repeated tile. Other paints
    // need no bounds of the path (every topic's fill on every paint).
    const bool gradient = m_type == Linear || m_type == Radial || m_type == Rectangular || m_type == PathGradient;
    // Null bounds mean the path's own box.
    const QRectF b = bounds.isNull() ? path.boundingRect() : gradient ? bounds.united(path.boundingRect()) : bounds;
    if (m_type == Pattern) {
        // one pass: the hatch over its background colour
        p.setBackgroundMode(Qt::OpaqueMode);
        p.setBackground(getColorAt(1).qColor());
        // In opaque mode Qt fills the gaps of the hatch with the background colour; restore() ends
        // that mode.
        p.fillPath(path, toBrush(b));
    } else if ((m_type == Radial || m_type == Rectangular || m_type == PathGradient) && b.width() >= 1
               && b.height() >= 1 && b.width() * b.height() <= 1024 * 1024) {
        // Rounding up keeps the texture from repeating at the far edge: a width of 100.4 gets 101
        // pixels. The picture has one pixel per path unit, whatever the painter's zoom. Boxes
        // under 1 unit or over 1024 x 1024 units in area take the direct gradient below.
        const QSize size(int(std::ceil(b.width())), int(std::ceil(b.height())));
        QBrush brush(gradientPicture(*this, size));
        // A texture starts at the painter's origin, so it is moved to the box's corner; without
        // this the gradient's centre would miss the shape.
        brush.setTransform(QTransform::fromTranslate(b.left(), b.top()));
        p.fillPath(path, brush);
    } else {
        p.fillPath(path, toBrush(b));
    }
    p.restore();
}

bool JXPaint::isSameInTheme(const JXPaint& o) const
{
    if (m_type != o.m_type)
        return false;
    if (m_stops.size() != o.m_stops.size())
        return false;
    for (int i = 0; i < m_stops.size(); ++i) {
        const JXColor& a = m_stops[i].color;
        const JXColor& b = o.m_stops[i].color;
        // When either colour comes from the theme, slot and tint decide and the resolved colour is
        // ignored: the same slot and tint match even if two themes resolve them differently. A
        // theme colour never matches a fixed one, whose slot is negative.
        if (a.themeSlot() >= 0 || b.themeSlot() >= 0) {
            if (a.themeSlot() != b.themeSlot() || a.tint() != b.tint())
                return false;
        } else if (!jxSameColor(a, b)) {
            return false;
        }
    }
    return m_angle == o.m_angle && m_pattern == o.m_pattern && m_radial == o.m_radial;
}

bool JXPaint::operator==(const JXPaint& o) const
{
    // The picture bytes come last, so a difference in a cheaper field avoids comparing them.
    return m_type == o.m_type && m_angle == o.m_angle && m_pattern == o.m_pattern
        && m_radial == o.m_radial && m_placement == o.m_placement && m_fit == o.m_fit
        && m_pictureNo == o.m_pictureNo && m_stops == o.m_stops
        && m_picturePath == o.m_picturePath && m_pictureBytes == o.m_pictureBytes;
}
