#include "AccountService.h"

#include <QAction>
#include <QMenu>

#include "CefGeneralView.h"
#include "CustomMsgBox.h"
#include "DataFormat.h"
#include "HoveShowMenu.h"
#include "JXCloudManager.h"
#include "JXVersion.h"
#include "MainWindow.h"
#include "FileMenuCommands.h"
#include "SignInRecord.h"
#include "WebLoginDialog.h"
#include "WebUserCenterDialog.h"

namespace AccountService {

void install(MainWindow* window)
{
    if (QAction* signIn = window->signInAction()) {
        signIn->setEnabled(true);
        QObject::connect(signIn, &QAction::triggered, window, [window] { userSignIn(window); });
    }
    if (QMenu* menu = window->accountMenu()) {
        for (QAction* a : menu->actions()) {
            if (a->objectName() != QLatin1String("myAccount"))
                continue;
            a->setEnabled(true);
            QObject::connect(a, &QAction::triggered, window, [window] { displayUserInfo(window, 0); });
        }
    }
}

void accountSignedIn(MainWindow* window)
{
    const SignInRecord& user = SignInRecord::current();
    window->setUserRecord(user.isValid(), user.userId, user.nickName);
    window->commands<FileMenuCommands>()->initBackstageState();
    emit window->userLogin(user.isValid());
}

void userSignIn(MainWindow* window)
{
    DataFormat::data_eventShence("S_Click_Signin");
    loginAliCloud(window, 0);
}

void signinCloudClicked(MainWindow* window)
{
    if (!loginAliCloud(window, 0))
        window->styleAccountButton();
}

bool loginAliCloud(MainWindow* window, int type)
{
    Q_UNUSED(type)
    if (!window)
        return false;
    if (JXVersion::s_accountURL.isEmpty()) {
        CefGeneralView::s_signInDialogShown = false;
        CustomMsgBox::showInformation(window, WebLoginDialog::tr("Account Login"),
                                      WebLoginDialog::tr("Signing in needs the account service's address, and "
                                                         "none is set up (endpoints.xml)."));
        return false;
    }
    auto* dialog = new WebLoginDialog(window);
    dialog->raise();
    dialog->showHomePage();
    const bool accepted = dialog->exec() == QDialog::Accepted && JXCloudManager::isSignedIn();
    CefGeneralView::s_signInDialogShown = false;
    dialog->deleteLater();
    const SignInRecord& user = SignInRecord::current();
    if (!accepted) {
        window->setUserRecord(user.isValid(), user.userId, user.nickName);
        return false;
    }
    accountSignedIn(window);
    return true;
}

void displayUserInfo(MainWindow* window, int switchPage)
{
    if (!window)
        return;
    if (JXCloudManager::isSignedIn()) {
        auto* dialog = new WebUserCenterDialog(switchPage, window);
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
