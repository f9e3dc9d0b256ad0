/*
 * Stores a shadow's settings without drawing it. The public fields can be set singly or all at
 * once from a preset.
 */
#pragma once
#include "JXColor.h"
#include "JXFormatUtil.h"

class JXShadow
{
public:
    // Setting this to 1 on a new shadow gives preset 1, whose offsets, blur and size equal the
    // defaults below.
    quint8 kind = 0;      // 0 none, 1 outer, 2 inner, 3 perspective
    quint16 size = 100;   // %
    quint16 angle = 45;   // degrees
    double blur = 4.0;    // px
    double xOffset = 3.0;
    double yOffset = 3.0;

    JXShadow();
    JXColor getColor() const { return m_color; }
    void setColor(const JXColor& c) { m_color = c; }
    void setPreShadow(int preset);   // 0 none, 1-9 outer, 10-18 inner, 19-23 perspective
    bool isNone() const { return kind == 0; }
    bool operator==(const JXShadow& o) const;
    bool operator!=(const JXShadow& o) const { return !(*this == o); }

private:
    JXColor m_color;
};
