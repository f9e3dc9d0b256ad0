#include "PopupScreenRect.h"

#include <QApplication>
#include <QDesktopWidget>
#include <QDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#if __has_include("JXDocument.h")
#include "JXDocument.h"
#define RF_HAVE_DOCUMENT 1
#endif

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
#ifdef RF_HAVE_DOCUMENT
    QWidget* mainWindow = JXDocument::s_mainWindow;
    if (mainWindow && (mainWindow->isMaximized() || mainWindow->isFullScreen())) {
        if (QScreen* screen = QGuiApplication::screenAt(mainWindow->geometry().center()))
            return screen->geometry();
        if (QScreen* screen = mainWindow->screen())
            return screen->geometry();
    }
#endif
    return rect;
}
