#include "HoveShowMenu.h"

#include <QMouseEvent>

#include "StyleEnv.h"

HoveShowMenu::HoveShowMenu(QWidget* parent, int itemHeight, int padding)
    : CustomRClickMenu(parent, itemHeight, padding)
{
}

HoveShowMenu::HoveShowMenu(const QString& title, QWidget* parent, int itemHeight, int padding)
    : CustomRClickMenu(title, parent, itemHeight, padding)
{
}

void HoveShowMenu::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint p = event->pos();
    const bool inside = p.x() >= 0 && p.x() <= width() && p.y() >= -StyleEnv::S() && p.y() <= height();
    if (!inside && !stayRect.contains(p))
        emit outsideAreaMove();
    CustomRClickMenu::mouseMoveEvent(event);
}

void HoveShowMenu::showEvent(QShowEvent* event)
{
    if (smallIcons)
        refreshActionIcons();
    CustomRClickMenu::showEvent(event);
}
