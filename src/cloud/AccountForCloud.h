#pragma once
// What the cloud pages and the sign-in ask of the window's account commands:
// the account button and its menu, the gallery preview and the sign-in notices.
#include <functional>

class QAction;
class QMenu;
class QObject;

class AccountForCloud
{
public:
    virtual ~AccountForCloud() = default;
    // The account button drawn again for the signed-in state.
    virtual void restyleAccountButton() = 0;
    virtual QAction* accountSignInAction() const = 0;
    virtual QMenu* accountCommandsMenu() const = 0;
    virtual void hideStorePreview(int mode = 0) = 0;
    // Runs slot, while context lives, each time the user signs in (true) or out.
    virtual void onUserLogin(QObject* context, std::function<void(bool)> slot) = 0;
};
