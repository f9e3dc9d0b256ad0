#pragma once
// Small helpers shared by the format value types.
#include "JXColor.h"

// Equal colour value and theme identity.
inline bool jxSameColor(const JXColor& a, const JXColor& b)
{
    return a.qColor().rgba() == b.qColor().rgba() && a.themeSlot() == b.themeSlot()
        && a.tint() == b.tint() && a.isValid() == b.isValid();
}
