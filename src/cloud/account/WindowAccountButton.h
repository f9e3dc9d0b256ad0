#pragma once
// The window's account button as the account commands keep it: its look,
// its "Sign In" entry, the menu it opens while a user is signed in and its
// round pictures.
#include <QPixmap>
#include <QString>

class QAction;
class QMenu;

class WindowAccountButton
{
public:
    virtual ~WindowAccountButton() = default;
    // Restyles the button for the signed-in state and the skin.
    virtual void styleAccountButton() = 0;
    virtual QAction* signInAction() const = 0;
    virtual QMenu* accountMenu() const = 0;
    // The menu's "My Account" entry.
    virtual QAction* myAccountAction() const = 0;
    // The user's picture cut to a circle inside a ring.
    virtual QPixmap pictureAvatar(const QPixmap& picture, int radius) const = 0;
    // The initial of nickName in a round badge.
    virtual QPixmap initialAvatar(int radius, const QString& nickName, const QString& fontFamily) const = 0;
};
