#pragma once
// Sizes of the topic pages are given in pixels at 96 DPI.
#include "UnitUtil.h"

inline int px(double v) { return int(v * UnitUtil::dpiScale96()); }
