// The New, Import and Account pages of the File menu, built into the backstage.
#include "MainWindow.h"

#include "AccountPage.h"
#include "ImportPage.h"
#include "NewPage.h"
#include "RibbonBackstageView.h"

namespace {

// The page takes the current skin now and every later one.
void followSkin(MainWindow* window, BasePage* page)
{
    // The page is also the connection's context object, so theme changes stop reaching the lambda
    // once the page is destroyed.
    page->updateSkin();
    QObject::connect(window, &MainWindow::themeApplied, page, [page] { page->updateSkin(); });
}

} // namespace

void MainWindow::createNewPage()
{
    // Does nothing without a backstage or when the page already exists, so repeated calls are
    // harmless.
    if (!m_backstageView || m_newPage)
        return;
    m_newPage = new NewPage(this, m_mdiView, m_backstageView);
    NewPage* page = m_newPage;
    // The lambda captures the pointer itself: destroyed is emitted from the QObject destructor,
    // when the window's own members no longer exist.
    connect(this, &QObject::destroyed, [page] { delete page; });
    connect(m_backstageView, &Qtitan::RibbonBackstageView::actionClickToShowMenu, this,
            [this] {
                if (m_newPage)
                    m_newPage->showNewFileMenu();
            },
            Qt::UniqueConnection);
    // The page is built before it is registered under its key and before followSkin() first calls
    // updateSkin() on it.
    m_newPage->buildPage();
    m_backstagePages.insert(QStringLiteral("NewToMenu"), m_newPage->page());
    followSkin(this, m_newPage);
}

void MainWindow::createImportPage()
{
    if (!m_backstageView || m_importPage)
        return;
    m_importPage = new ImportPage(this, m_backstageView);
    ImportPage* page = m_importPage;
    // As on the New page, the page lives until the window's destroyed signal.
    connect(this, &QObject::destroyed, [page] { delete page; });
    m_importPage->buildPage();
    m_backstagePages.insert(QStringLiteral("ImportToMenu"), m_importPage->page());
    followSkin(this, m_importPage);
}

void MainWindow::createAccountPage()
{
    if (!m_backstageView || m_accountPage)
        return;
    m_accountPage = new AccountPage(this, m_backstageView);
    AccountPage* page = m_accountPage;
    connect(this, &QObject::destroyed, [page] { delete page; });
    m_accountPage->buildPage();
    // The string is the key under which the page is looked up in m_backstagePages, so it must
    // differ from those of the other two pages.
    m_backstagePages.insert(QStringLiteral("AccountToMenu"), m_accountPage->page());
    followSkin(this, m_accountPage);
}
