#include "FileMenuCommands.h"

#include <QListWidget>

#include "AccountPage.h"
#include "ActionManager.h"
#include "DockWidget.h"
#include "ImportPage.h"
#include "JXDocument.h"
#include "JXLayoutMindmap.h"
#include "JXPage.h"
#include "JXView.h"
#include "MdiTitle.h"
#include "MdiView.h"
#include "NewPage.h"
#include "OpenPage.h"
#include "PrintPage.h"
#include "RibbonBackstageView.h"
#include "SaveAsPage.h"

void FileMenuCommands::keepUntilWindowGoes(QObject* page)
{
    connect(window(), &QObject::destroyed, [page] { delete page; });
}

OpenPage* FileMenuCommands::createOpenPage()
{
    Qtitan::RibbonBackstageView* backstage = frame().backstageView();
    if (!backstage || m_openPage)
        return nullptr;
    m_openPage = new OpenPage(&frame(), frame().mdiView(), backstage, nullptr);
    m_openPage->init();
    return m_openPage;
}

SaveAsPage* FileMenuCommands::createSaveAsPage()
{
    Qtitan::RibbonBackstageView* backstage = frame().backstageView();
    if (!backstage || m_saveAsPage)
        return nullptr;
    m_saveAsPage = new SaveAsPage(&frame(), backstage, nullptr);
    m_saveAsPage->init();
    return m_saveAsPage;
}

PrintPage* FileMenuCommands::createPrintPage()
{
    Qtitan::RibbonBackstageView* backstage = frame().backstageView();
    if (!backstage || m_printPage)
        return nullptr;
    m_printPage = new PrintPage(&frame(), frame().mdiView(), backstage, window());
    m_printPage->createEntry();
    return m_printPage;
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

void FileMenuCommands::initBackstageState()
{
    m_openLocationRow = 0;
    m_saveAsLocationRow = 0;
    m_personalCloudFolder.clear();
    m_teamCloudFolder.clear();
    QString user;
    if (frame().cloudUser(&user)) {
        m_personalCloudFolder = user + QStringLiteral("/Personal/");
        m_teamCloudFolder = user + QStringLiteral("/Team/");
    }
}

bool FileMenuCommands::isActiveBackstagePage(QWidget* page) const
{
    Qtitan::RibbonBackstageView* backstage = frame().backstageView();
    return backstage && backstage->getActivePage() == page;
}

void FileMenuCommands::refreshDisabledPanels(int eventCode)
{
    DockWidget* right = frame().rightDock();
    DockWidget* preview = frame().previewDock();
    const bool disabled = (right && !right->isEnabled()) || (preview && !preview->isEnabled());
    if (disabled)
        reportViewEvent(eventCode);
}

void FileMenuCommands::prepareForOpenedDocument()
{
    refreshDisabledPanels(23);
    frame().hideGanttChart();
}

void FileMenuCommands::clearListWidget(QListWidget* list)
{
    if (!list)
        return;
    while (list->count() > 0) {
        QListWidgetItem* item = list->item(0);
        QWidget* row = list->itemWidget(item);
        list->removeItemWidget(item);
        delete row;
        delete list->takeItem(0);
    }
    list->clear();
}

void FileMenuCommands::createDoc(QString docName)
{
    MdiView* view = frame().mdiView();
    if (!view)
        return;
    view->newDocument(docName);
    frame().addNewDocumentTab(view->m_document);
}

void FileMenuCommands::updatePageBar(QString docName)
{
    Q_UNUSED(docName)
    if (MdiTitle* tabs = frame().tabStrip())
        if (JXView* view = frame().commandView())
            tabs->setCurrentDocument(view->m_document);
    reportViewEvent(10);
}

// Options the Options page changed go to the document they were read from,
// as one undo step, and only once. True when the page was laid out again.
bool FileMenuCommands::applyPendingDocOptions()
{
    PendingDocOptions& pending = m_pendingDocOptions;
    if (!pending.changed)
        return false;
    JXDocument* doc = pending.document;
    pending.changed = false;
    pending.document = nullptr;
    if (!doc || !JXView::s_documents.contains(doc))
        return false;
    JXPage* page = doc->page();
    if (!page)
        return false;
    if (doc->timelineTurnWidth != pending.timelineTurnWidth) {
        ActionManager::preUndoAction(page, 18);
        doc->timelineTurnWidth = pending.timelineTurnWidth;
    } else if (doc->calloutsInLayout != pending.calloutsInLayout) {
        ActionManager::preUndoAction(page, 18);
        doc->calloutsInLayout = pending.calloutsInLayout;
    } else {
        return false;
    }
    ActionManager::backupLayoutData(2, false);
    JXLayoutMindmap::reLayoutMindMap(page);
    page->extendPage();
    JXView* view = frame().commandView();
    if (view && view->m_document == doc) {
        view->updateFloatings();
        view->repaintView();
    }
    ActionManager::addUndoAction();
    return true;
}


void FileMenuCommands::reportViewEvent(int code)
{
    if (MdiView* view = frame().mdiView())
        view->onViewEvent(code, JXView::NOPOS, JXView::NOPOS);
}
