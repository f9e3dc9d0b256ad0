#pragma once
// Small helpers shared by the Page Style slots and the page section.
#include <QSize>

#include "StyleButton.h"
#include "UnitUtil.h"

namespace pagestyle {

inline int sv(double v)
{
    return int(v * UnitUtil::dpiScale96());
}

inline QSize ss(double w, double h)
{
    return QSize(sv(w), sv(h));
}

inline double pixelRatio()
{
    return UnitUtil::s_pixelRatio > 0 ? UnitUtil::s_pixelRatio : 1.0;
}

// Takes the menu source code a style button press left for an item slot
// (-1 when none); each reader resets it.
inline int takeItemSource()
{
    const int code = lastStyleButtonItemSource;
    lastStyleButtonItemSource = -1;
    return code;
}

// The same for the show slots.
inline int takeMenuSource()
{
    const int code = lastStyleButtonMenuSource;
    lastStyleButtonMenuSource = -1;
    return code;
}

} // namespace pagestyle
