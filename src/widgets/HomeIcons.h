#pragma once
// Icons of the Home tab, at the size the ribbon shows.
#include <QString>

#include "UnitUtil.h"

inline QString homeIcon(const QString& file)
{
    return (UnitUtil::isSmallImg() ? QStringLiteral(":/home/image32/home/") : QStringLiteral(":/home/image/home/"))
           + file;
}

// A ribbon group's icon (shown while the group is folded), at the size the screen takes.
inline QString groupHomeIcon(const QString& file)
{
    return (UnitUtil::isSmallImgReal() ? QStringLiteral(":/home/image32/home/") : QStringLiteral(":/home/image/home/"))
           + file;
}

// The large size, whatever the ribbon shows.
inline QString largeHomeIcon(const QString& file)
{
    return QStringLiteral(":/home/image32/home/") + file;
}
