/*
 * Adds pointer tracking and Ctrl+Tab selection to QMenu: releasing Tab with Ctrl held arms the
 * menu, and the next release of Ctrl triggers the highlighted action and hides the menu.
 */
#include "CustomMenu.h"

#include "JXVersion.h"

#include <QKeyEvent>

CustomMenu::CustomMenu(QWidget* parent)
    : QMenu(parent)
{
    setFont(JXVersion::menuFont());
}

void CustomMenu::enterEvent(QEvent* event)
{
    m_pointerInside = true;
    QMenu::enterEvent(event);
}

void CustomMenu::leaveEvent(QEvent* event)
{
    m_pointerInside = false;
    emit leavePupop();
    QMenu::leaveEvent(event);
}

void CustomMenu::mouseMoveEvent(QMouseEvent* event)
{
    // A document-switching menu keeps its highlight while the pointer is outside.
    if (!m_pointerInside && objectName() == QLatin1String("switchdoc") && title().isEmpty())
        return;
    QMenu::mouseMoveEvent(event);
}

void CustomMenu::keyReleaseEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Tab) {
        // Releasing Tab without Ctrl disarms the menu, so a later Ctrl release goes to QMenu as
        // usual.
        m_ctrlTabArmed = event->modifiers().testFlag(Qt::ControlModifier);
    } else if (event->key() == Qt::Key_Control && m_ctrlTabArmed) {
        m_ctrlTabArmed = false;
        emit triggered(activeAction());
        hide();
        return;
    }
    QMenu::keyReleaseEvent(event);
}
