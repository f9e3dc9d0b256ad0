#pragma once
// Brings a window to the front with the keyboard (a dialog over it closed).
#include <QWidget>

inline void bringWindowForward(QWidget* window)
{
    if (!window)
        return;
    if (!window->isActiveWindow()) {
        if (window->isMaximized())
            window->showMaximized();
        else
            window->showNormal();
        window->activateWindow();
        window->raise();
    }
    window->setFocus(Qt::OtherFocusReason);
}
