#include "PopupScreenRect.h"

#include <QApplication>
#include <QDesktopWidget>
#include <QDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "JXDocument.h"

QRect popupScreenRect(QWidget* popup)
{
    QDesktopWidget* desktop = QApplication::desktop();
    if (!desktop)
        return QRect();
    QRect rect = desktop->geometry();
    if (QGuiApplication::screens().size() <= 1)
        return rect;
    if (popup && qobject_cast<QDialog*>(popup->parentWidget()))
        return rect;
    QWidget* mainWindow = JXDocument::s_mainWindow;
    if (mainWindow && (mainWindow->isMaximized() || mainWindow->isFullScreen())) {
        if (QScreen* screen = QGuiApplication::screenAt(mainWindow->geometry().center()))
            return screen->geometry();
        if (QScreen* screen = mainWindow->screen())
            return screen->geometry();
    }
    return rect;
}
