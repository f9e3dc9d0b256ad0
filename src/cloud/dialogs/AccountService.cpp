/*
 * Runs the sign-in and account centre dialogs for a frame and lets the account button follow their
 * outcome. loginAliCloud() checks that a service address is set up and hands over to
 * openSignInDialog(), which blocks until the dialog closes. A successful sign-in is sent out as a
 * reply of the cloud manager, so AccountCommands::requestFinished() handles it like any other
 * reply. CefGeneralView::s_signInDialogShown is shared with the web pages and is true only while
 * the sign-in dialog runs.
 */
#include "AccountService.h"
#include "AccountForCloud.h"

#include <QAction>
#include <QJsonDocument>
#include <QMenu>

#include "AppFrame.h"
#include "WindowAccountButton.h"
#include "CefGeneralView.h"
#include "CloudRequestKind.h"
#include "CustomMsgBox.h"
#include "DataFormat.h"
#include "HoveShowMenu.h"
#include "JXCloudManager.h"
#include "JXVersion.h"
#include "SensitiveData.h"
#include "WebLoginDialog.h"
#include "WebUserCenterDialog.h"

namespace AccountService {

// Call it once per window: the connections are not unique, so a second call would open each dialog
// twice in a row. Missing actions are skipped, but window itself must not be null.
void install(AppFrame* window)
{
    AccountForCloud* account = window->get<AccountForCloud>();
    if (QAction* signIn = account ? account->accountSignInAction() : nullptr) {
        signIn->setEnabled(true);
        // Signed in, the button's click opens the account centre (its menu drops on a hold).
        QObject::connect(signIn, &QAction::triggered, window->frameWindow(), [window] {
            // Asked at each click, not when connecting, so one action serves both states.
            if (JXCloudManager::isSignedIn())
                displayUserInfo(window, 0);
            else
                userSignIn(window);
        });
    }
    WindowAccountButton* button = window->get<WindowAccountButton>();
    if (QAction* a = button ? button->myAccountAction() : nullptr) {
        a->setEnabled(true);
        QObject::connect(a, &QAction::triggered, window->frameWindow(), [window] { displayUserInfo(window, 0); });
    }
}

void restyleAccountButton(AppFrame* window)
{
    if (AccountForCloud* account = window ? window->get<AccountForCloud>() : nullptr)
        account->restyleAccountButton();
}

void accountSignedIn(AppFrame* window)
{
    // The state itself and its announcement come from the cloud manager.
    restyleAccountButton(window);
}

void userSignIn(AppFrame* window)
{
    DataFormat::data_eventShence("S_Click_Signin");
    loginAliCloud(window, LoginDialog::NormalLogin);
}

void signinCloudClicked(AppFrame* window)
{
    // Only a failure needs the restyle here; after a success accountSignedIn() has already done
    // it.
    if (!loginAliCloud(window, LoginDialog::NormalLogin))
        restyleAccountButton(window);
}

bool loginAliCloud(AppFrame* window, LoginDialog::LoginType type)
{
    Q_UNUSED(type)
    if (!window)
        return false;
    if (JXVersion::s_accountURL.isEmpty()) {
        // Reset here because openSignInDialog(), which otherwise clears the flag, is not reached
        // on this path.
        CefGeneralView::s_signInDialogShown = false;
        CustomMsgBox::showInformation(window->frameWindow(), WebLoginDialog::tr("Account Login"),
                                      SensitiveData::missingText("account",
                                                                 WebLoginDialog::tr("Signing in needs the account "
                                                                                    "service's address, and none is "
                                                                                    "set up (endpoints.xml).")));
        return false;
    }
    if (!openSignInDialog(window, type))
        return false;
    accountSignedIn(window);
    return true;
}

bool openSignInDialog(AppFrame* window, int type)
{
    Q_UNUSED(type)
    JXCloudManager* cloud = JXCloudManager::of(window);
    if (!cloud)
        return false;
    // Read before the dialog runs, since a sign-in inside it changes the state.
    const bool signedInBefore = cloud->isLogin();
    auto* dialog = new WebLoginDialog(window->frameWindow());
    CefGeneralView::s_signInDialogShown = true;
    dialog->raise();
    dialog->showHomePage();
    // Closing the dialog as accepted is not enough; the manager must also hold a signed-in user.
    const bool accepted = dialog->exec() == QDialog::Accepted && cloud->isLogin();
    CefGeneralView::s_signInDialogShown = false;
    dialog->deleteLater();
    if (!accepted) {
        // A cancelled first sign-in leaves no typed-in text behind.
        if (!signedInBefore)
            cloud->clearSavedText();
        restyleAccountButton(window);
        return false;
    }
    cloud->setAccountName(cloud->userInfo().userName);
    // Sent after the account name is set, so receivers find it in place. AccountCommands receives
    // it queued: its button update runs after accountSignedIn() has restyled the button.
    emit cloud->requestFinished(CAT_SignIn, CloudResultSuccess, QJsonDocument(), QString());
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
        // Restyled after the dialog closes, because the account may have changed while it was
        // open.
        accountSignedIn(window);
    }
    // Usage is recorded even when nobody is signed in and no dialog was shown.
    DataFormat::data_event2("Ribbon", "User Info");
    if (switchPage == 0)
        DataFormat::data_eventShence("S_Accounts");
}

} // namespace AccountService
