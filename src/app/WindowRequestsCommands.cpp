/*
 * Forwards both requests to the MainWindow obtained by casting window(), and does nothing when
 * that cast yields null.
 */
#include "WindowRequestsCommands.h"

#include "MainWindow.h"

MainWindow* WindowRequestsCommands::mainWindow() const
{
    return qobject_cast<MainWindow*>(window());
}

void WindowRequestsCommands::hotKeyOutline()
{
    if (MainWindow* w = mainWindow())
        w->hotKeyOutline();
}

void WindowRequestsCommands::jumpToBackstagePrint()
{
    if (MainWindow* w = mainWindow())
        w->jumpToBackstagePrint();
}
