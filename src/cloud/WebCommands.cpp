#include "WebCommands.h"
#include "AccountForCloud.h"

#include <QStackedWidget>

#include "AccountService.h"
#include "JXVersion.h"
#include "WebPhotoPage.h"

void WebCommands::createWebPhotoPage()
{
    QStackedWidget* stack = frame().sidePanelStack();
    if (JXVersion::s_langPackingID != 4 || m_webPhotoPage || !stack)
        return;
    auto* page = new WebPhotoPage(window());
    m_webPhotoPage = page;
    stack->insertWidget(5, page);
    if (AccountForCloud* account = frame().get<AccountForCloud>())
        account->onUserLogin(page, [page](bool) { page->updateLoginState(); });
    connect(page, &WebPhotoPage::signIn, this, [this] { AccountService::signinCloudClicked(&frame()); });
    page->updateLoginState();
}

WebPhotoPage* WebCommands::webPhotoPage() const
{
    return m_webPhotoPage;
}
