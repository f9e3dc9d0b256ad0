#include "FileMenuCommands.h"

#include "AccountPage.h"
#include "ImportPage.h"
#include "NewPage.h"
#include "RibbonBackstageView.h"

void FileMenuCommands::keepUntilWindowGoes(QObject* page)
{
    connect(window(), &QObject::destroyed, [page] { delete page; });
}

NewPage* FileMenuCommands::createNewPage()
{
    Qtitan::RibbonBackstageView* backstage = frame().backstageView();
    if (!backstage || m_newPage)
        return nullptr;
    m_newPage = new NewPage(&frame(), frame().mdiView(), backstage);
    keepUntilWindowGoes(m_newPage);
    connect(backstage, &Qtitan::RibbonBackstageView::actionClickToShowMenu, this,
            [this] {
                if (m_newPage)
                    m_newPage->showNewFileMenu();
            },
            Qt::UniqueConnection);
    m_newPage->buildPage();
    return m_newPage;
}

ImportPage* FileMenuCommands::createImportPage()
{
    Qtitan::RibbonBackstageView* backstage = frame().backstageView();
    if (!backstage || m_importPage)
        return nullptr;
    m_importPage = new ImportPage(&frame(), backstage);
    keepUntilWindowGoes(m_importPage);
    m_importPage->buildPage();
    return m_importPage;
}

AccountPage* FileMenuCommands::createAccountPage()
{
    Qtitan::RibbonBackstageView* backstage = frame().backstageView();
    if (!backstage || m_accountPage)
        return nullptr;
    m_accountPage = new AccountPage(&frame(), backstage);
    keepUntilWindowGoes(m_accountPage);
    m_accountPage->buildPage();
    return m_accountPage;
}
