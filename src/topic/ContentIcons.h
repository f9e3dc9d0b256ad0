#pragma once
// Dock-page icons of the topic content commands, at the size the ribbon shows
// (the Home page's icons: HomeIcons.h).
#include <QString>

#include "HomeIcons.h"
#include "UnitUtil.h"

inline QString contentDockIcon(const QString& file)
{
    return (UnitUtil::isSmallImg() ? QStringLiteral(":/dock/image32/dock/") : QStringLiteral(":/dock/image/dock/"))
           + file;
}
