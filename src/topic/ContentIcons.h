#pragma once
// Icons of the topic content commands, at the size the ribbon shows.
#include <QString>

#include "UnitUtil.h"

inline QString contentIcon(const QString& file)
{
    return (UnitUtil::isSmallImg() ? QStringLiteral(":/home/image32/home/") : QStringLiteral(":/home/image/home/"))
           + file;
}

// The large size, whatever the ribbon shows.
inline QString largeContentIcon(const QString& file)
{
    return QStringLiteral(":/home/image32/home/") + file;
}

inline QString contentDockIcon(const QString& file)
{
    return (UnitUtil::isSmallImg() ? QStringLiteral(":/dock/image32/dock/") : QStringLiteral(":/dock/image/dock/"))
           + file;
}
