#pragma once
#include <QRect>

class QWidget;

// The rectangle a popup must stay inside: the desktop less its panels, or, with
// several screens, the screen of a maximised or full-screen main window unless
// the popup's parent is a dialog (all of it under a full-screen window). Empty
// without a desktop.
QRect popupScreenRect(QWidget* popup);
