#pragma once
// Icons of the Home tab, at the size the ribbon shows.
#include <QString>

#include "UnitUtil.h"

inline QString homeIcon(const QString& file)
{
    return (UnitUtil::isSmallImg() ? QStringLiteral(":/home/image32/home/") : QStringLiteral(":/home/image/home/"))
           + file;
}

// The large size, whatever the ribbon shows.
inline QString largeHomeIcon(const QString& file)
{
    return QStringLiteral(":/home/image32/home/") + file;
}
