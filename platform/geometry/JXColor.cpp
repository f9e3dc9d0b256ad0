/*
 * Keeps a colour together with the base it was tinted from, so each tint is computed from the base
 * and repeated calls do not add up. Setting a plain colour resets base and tint but keeps the
 * theme slot.
 */
#include "JXColor.h"

#include <cmath>

JXColor::JXColor(const QColor& color) : m_color(color), m_base(color) {}

JXColor::JXColor(int r, int g, int b, int a) : m_color(r, g, b, a), m_base(m_color) {}

void JXColor::setColor(int r, int g, int b, int a) { setColor(QColor(r, g, b, a)); }

void JXColor::setColor(const QColor& color)
{
    m_color = color;
    m_base = color;
    m_tint = 0;
}

void JXColor::setAlpha(int a)
{
    m_color.setAlpha(a);
    m_base.setAlpha(a);
}

QColor JXColor::tinted(const QColor& base, int tint)
{
    if (!base.isValid())
        return base;
    // Channel 100 becomes 178 at tint 50 (100 + 155 * 0.5, rounded) and 50 at tint -50; alpha is
    // kept.
    const double t = qBound(-100, tint, 100) / 100.0;
    auto channel = [t](int c) {
        const double v = t >= 0 ? c + (255 - c) * t : c * (1.0 + t);
        return qBound(0, int(std::lround(v)), 255);
    };
    return QColor(channel(base.red()), channel(base.green()), channel(base.blue()), base.alpha());
}

JXColor& JXColor::modifyTint(int tint)
{
    if (!m_base.isValid())
        m_base = m_color;
    m_tint = qBound(-100, tint, 100);
    m_color = tinted(m_base, m_tint);
    return *this;
}

void JXColor::setThemeColor(int slot, const QColor& base, int tint)
{
    m_themeSlot = slot;
    m_base = base;
    modifyTint(tint);
}

bool JXColor::operator==(const JXColor& o) const
{
    // m_base is left out, so two colours with different bases can be equal.
    return m_color == o.m_color && m_tint == o.m_tint && m_themeSlot == o.m_themeSlot;
}
