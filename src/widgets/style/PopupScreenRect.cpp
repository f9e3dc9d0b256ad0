/*
 * Works out the popup bounds anew on each call from the live screen list. With no screen it falls
 * back to the desktop widget, one screen is answered at once, and several go through the popup's
 * parent and the main window's state before the joined area is used.
 */
#include "PopupScreenRect.h"

#include <QApplication>
#include <QDesktopWidget>
#include <QDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "JXDocument.h"

namespace {
// The part of the desktop that windows may use: every screen less its panels and docks.
QRect usableDesktop()
{
    QRect rect;
    // united() gives a bounding box, so screens of unequal height can leave spots in it that no
    // screen shows.
    for (QScreen* screen : QGuiApplication::screens())
        rect = rect.united(screen->availableGeometry());
    return rect;
}
} // namespace

QRect popupScreenRect(QWidget* popup)
{
    QDesktopWidget* desktop = QApplication::desktop();
    if (!desktop)
        return QRect();
    const QList<QScreen*> screens = QGuiApplication::screens();
    QWidget* mainWindow = JXDocument::s_mainWindow;
    if (screens.size() <= 1) {
        if (screens.isEmpty())
            return desktop->geometry();
        // a full-screen window covers the panels: its whole screen is free
        return mainWindow && mainWindow->isFullScreen() ? screens.first()->geometry()
                                                        : screens.first()->availableGeometry();
    }
    const QRect rect = usableDesktop();
    if (popup && qobject_cast<QDialog*>(popup->parentWidget()))
        return rect;
    if (mainWindow && (mainWindow->isMaximized() || mainWindow->isFullScreen())) {
        const bool full = mainWindow->isFullScreen();
        // The centre picks the screen of a window that spans two; a centre off every screen yields
        // null.
        if (QScreen* screen = QGuiApplication::screenAt(mainWindow->geometry().center()))
            return full ? screen->geometry() : screen->availableGeometry();
        if (QScreen* screen = mainWindow->screen())
            return full ? screen->geometry() : screen->availableGeometry();
    }
    return rect;
}
