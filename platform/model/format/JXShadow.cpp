/*
 * Expands a preset number into the shadow's separate fields and compares shadows field by field. A
 * preset overwrites the colour too, so setColor has to follow setPreShadow.
 */
#include "JXShadow.h"

JXShadow::JXShadow() : m_color(0, 0, 0, 100) {}

void JXShadow::setPreShadow(int preset)
{
    if (preset <= 0 || preset > 23) {
        // Only kind is cleared; the other fields keep their values.
        kind = 0;
        return;
    }
    // presets run through eight directions around a centred one
    static const int dirs[9][2] = {{3, 3}, {0, 3}, {-3, 3}, {3, 0}, {0, 0},
                                   {-3, 0}, {3, -3}, {0, -3}, {-3, -3}};
    if (preset <= 9) {
        kind = 1;
        // Presets count from 1 and the table from 0: preset 1 gives (3, 3), right and down, and
        // preset 5 gives (0, 0), centred.
        xOffset = dirs[preset - 1][0];
        yOffset = dirs[preset - 1][1];
        blur = 4;
        size = 100;
    } else if (preset <= 18) {
        kind = 2;
        // The same nine directions again, so preset 10 takes entry 0 and 18 entry 8.
        xOffset = dirs[preset - 10][0];
        yOffset = dirs[preset - 10][1];
        blur = 4;
        size = 100;
    } else {
        kind = 3;
        static const int ang[5] = {45, 135, 225, 315, 90};
        // Presets 19 to 23 map to entries 0 to 4; 20 gives 135 degrees.
        angle = quint16(ang[preset - 19]);
        xOffset = 0;
        yOffset = 6;
        blur = 6;
        size = 90;
    }
    m_color = JXColor(0, 0, 0, 100);
}

bool JXShadow::operator==(const JXShadow& o) const
{
    return kind == o.kind && size == o.size && angle == o.angle && blur == o.blur
        && xOffset == o.xOffset && yOffset == o.yOffset && jxSameColor(m_color, o.m_color);
}
