/*
 * Turns a mouse release over an action into its two positions and tracks whether the pointer has
 * left the menu.
 */
#include "Menu.h"

#include "JXVersion.h"

#include <QMouseEvent>

Menu::Menu(QWidget* parent)
    : QMenu(parent)
{
    setFont(JXVersion::menuFont());
}

void Menu::enterEvent(QEvent* event)
{
    m_pointerLeft = false;
    QMenu::enterEvent(event);
}

void Menu::leaveEvent(QEvent*)
{
    // The base handler would drop the highlight.
    m_pointerLeft = true;
    emit leavePupop();
}

void Menu::mouseReleaseEvent(QMouseEvent* event)
{
    QAction* under = actionAt(event->pos());
    if (under) {
        const QList<QAction*> all = actions();
        int idx = -1;
        for (int i = 0; i < all.size(); ++i) {
            if (!all.at(i)->isSeparator())
                ++idx;
            // With action, separator, action, a release on the last one emits (2, 1).
            if (all.at(i) == under) {
                emit triggered(i, idx);
                break;
            }
        }
    }
    // While the pointer is inside, a release over an action is withheld from QMenu, which
    // therefore does not trigger it.
    if (m_pointerLeft || !under)
        QMenu::mouseReleaseEvent(event);
}
