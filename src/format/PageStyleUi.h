#pragma once
// Small helpers shared by the Page Style slots and the page section.
#include <QAction>
#include <QSize>
#include <QToolButton>

#include "JXFilePathManager.h"
#include "PageStyleThumbnails.h"
#include "RibbonGroup.h"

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

// Device size of a theme gallery picture.
inline QSize themePictureSize()
{
    const double scale = UnitUtil::dpiScale();
    return scale >= 1.2 ? QSize(int(300 * pixelRatio()), int(160 * pixelRatio()))
                        : QSize(int(150 * scale * pixelRatio()), int(80 * scale * pixelRatio()));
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

// The n-th page-background texture shipped with the program (from 1).
inline QString texturePath(int n)
{
    return JXFilePathManager::dataFolder(QStringLiteral("background")) + QStringLiteral("%1.png").arg(n);
}

// A large button with an instant drop-down (none for a command) in a ribbon group.
inline QAction* addLargeButton(QObject* owner, Qtitan::RibbonGroup* group, const QString& iconName, const QString& text,
                               const QString& tip, QMenu* menu)
{
    auto* action = new QAction(ribbonIcon(iconName), text, owner);
    action->setProperty(kRibbonIconName, iconName);
    action->setToolTip(tip);
    if (menu)
        group->addAction(action, Qt::ToolButtonTextUnderIcon, menu, QToolButton::InstantPopup);
    else
        group->addAction(action, Qt::ToolButtonTextUnderIcon);
    return action;
}

} // namespace pagestyle
