#pragma once
// Style sheets shared by many dialogs and panels, rebuilt on every skin
// change; widgets read the current texts when they style themselves.
#include <QPixmap>
#include <QString>

class QWidget;

extern QString comboBoxQss;
extern QString spinBoxQss;
extern QString doubleSpinBoxQss;
extern QString labelQss;
extern QString lineEditQss;
extern QString vScrollBarQss;
extern QString hScrollBarQss;

// Rebuilds the seven sheets for the light or dark skin. Stores the menu
// font's family as the program-wide font family when none is stored yet.
void buildSharedStyleSheets(bool light);

// Sets a skin's sheet on a panel, and sets it again whenever the application
// palette changes: a sheet bakes the palette of its moment into the widgets it
// reaches, and a skin switch restyles the window before the new palette is in.
void setSkinSheet(QWidget* widget, const QString& sheet);

// Round avatar with the first character of nickName ("M" when empty).
QPixmap avatarInitialPixmap(int radius, const QString& nickName, const QString& fontFamily);
// picture cut to a circle inside a ring; a null picture is returned unchanged.
QPixmap pictureAvatarPixmap(const QPixmap& picture, int radius);
// The character the initial avatar shows.
QString avatarInitial(const QString& nickName);
