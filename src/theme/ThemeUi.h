#pragma once
// Design sizes of the theme dialogs at the screen scale.
#include "UnitUtil.h"

#include <QSize>

namespace ThemeUi {
inline int sc(double v) { return int(v * UnitUtil::dpiScale()); }
inline QSize ss(int w, int h) { return QSize(sc(w), sc(h)); }
}
