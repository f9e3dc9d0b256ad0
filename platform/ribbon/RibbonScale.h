#pragma once
// Ribbon sizes are given in pixels at 96 DPI and scaled to the screen.
#include "OfficeStyle.h"

namespace Qtitan {

inline int px(double v) { return int(v * OfficeStyle::dpiScale()); }

} // namespace Qtitan
