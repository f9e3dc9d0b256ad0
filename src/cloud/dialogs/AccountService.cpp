#include "AccountService.h"

#include <QAction>
#include <QMenu>

#include "AppFrame.h"
#include "CefGeneralView.h"
#include "CustomMsgBox.h"
#include "DataFormat.h"
#include "HoveShowMenu.h"
#include "JXCloudManager.h"
#include "JXVersion.h"
#include "WebLoginDialog.h"
#include "WebUserCenterDialog.h"

namespace AccountService {

void install(AppFrame* window)
{
    if (QAction* signIn = window->accountSignInAction()) {
        signIn->setEnabled(true);
        QObject::connect(signIn, &QAction::triggered, window->frameWindow(), [window] { userSignIn(window); });
    }
    if (QMenu* menu = window->accountCommandsMenu()) {
        for (QAction* a : menu->actions()) {
            if (a->objectName() != QLatin1String("myAccount"))
                continue;
            a->setEnabled(true);
            QObject::connect(a, &QAction::triggered, window->frameWindow(), [window] { displayUserInfo(window, 0); });
        }
    }
}

void accountSignedIn(AppFrame* window)
{
    // The state itself and its announcement come from the cloud manager.
    window->restyleAccountButton();
}

void userSignIn(AppFrame* window)
{
    DataFormat::data_eventShence("S_Click_Signin");
    loginAliCloud(window, LoginDialog::NormalLogin);
}

void signinCloudClicked(AppFrame* window)
{
    if (!loginAliCloud(window, LoginDialog::NormalLogin))
        window->restyleAccountButton();
}

bool loginAliCloud(AppFrame* window, LoginDialog::LoginType type)
{
    Q_UNUSED(type)
    if (!window)
        return false;
    if (JXVersion::s_accountURL.isEmpty()) {
        CefGeneralView::s_signInDialogShown = false;
        CustomMsgBox::showInformation(window->frameWindow(), WebLoginDialog::tr("Account Login"),
                                      WebLoginDialog::tr("Signing in needs the account service's address, and "
                                                         "none is set up (endpoints.xml)."));
        return false;
    }
    auto* dialog = new WebLoginDialog(window->frameWindow());
    dialog->raise();
    dialog->showHomePage();
    const bool accepted = dialog->exec() == QDialog::Accepted && JXCloudManager::isSignedIn();
    CefGeneralView::s_signInDialogShown = false;
    dialog->deleteLater();
    if (!accepted) {
        window->restyleAccountButton();
        return false;
    }
    accountSignedIn(window);
    return true;
}

void displayUserInfo(AppFrame* window, int switchPage)
{
    if (!window)
        return;
    if (JXCloudManager::isSignedIn()) {
        auto* dialog = new WebUserCenterDialog(switchPage, window->frameWindow());
        dialog->raise();
        dialog->reloadPage();
        dialog->applyToolTipStyle();
        dialog->exec();
        dialog->deleteLater();
        accountSignedIn(window);
    }
    DataFormat::data_event2("Ribbon", "User Info");
    if (switchPage == 0)
        DataFormat::data_eventShence("S_Accounts");
}

} // namespace AccountService
