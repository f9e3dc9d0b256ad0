/*
 * Creates the pages of the file menu's backstage on demand and carries out file menu work on the
 * current view and document. The page pointers double as "already built" marks. The two web pages
 * are made in two steps: an empty page is added to the backstage first, and its web view is built
 * on a later visit. Services, views and docks are looked up through frame() at the time of use,
 * and most of the lookups allow for a missing one.
 */
#include "CloudForCanvas.h"
#include "AccountForCanvas.h"
#include "FileMenuCommands.h"
#include "FileMenuForCanvas.h"
#include "DriveAccess.h"

#include <QGraphicsView>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>

#include "AccountPage.h"
#include "ActionManager.h"
#include "AccountForFileMenu.h"
#include "DataFormat.h"
#include "DockWidget.h"
#include "DocumentCommands.h"
#include "GanttCommands.h"
#include "ImportPage.h"
#include "JXDocument.h"
#include "JXLayoutMindmap.h"
#include "JXPage.h"
#include "JXVersion.h"
#include "JXView.h"
#include "MdiTitle.h"
#include "MdiView.h"
#include "NewPage.h"
#include "OfficeStyle.h"
#include "OpenPage.h"
#include "PrintPage.h"
#include "RibbonBackstageView.h"
#include "RibbonBar.h"
#include "SaveAsPage.h"
#include "SensitiveData.h"
#include "UnitUtil.h"
#include "WebViewsForFileMenu.h"
#include "style/ThemeStyle.h"
#include "SkinIcon.h"

namespace {

// The theme picture area of the web pages' entry icons.
constexpr int kWebPageIconArea = 1;

} // namespace

// Ties the page's life to the window rather than to a parent. The lambda holds a plain pointer, so
// a page registered here must not be deleted by anyone else before the window goes. Register a
// page once, or it would be deleted twice.
void FileMenuCommands::keepUntilWindowGoes(QObject* page)
{
    connect(window(), &QObject::destroyed, [page] { delete page; });
}

// Null means that there is no backstage or that the page exists already, so a second call does not
// hand out the existing page. The other create functions that return a page work the same way.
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
    // The page receives the view that is current at this moment.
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
    // The handler looks at m_newPage when the click comes, not when it is connected. With this
    // object as context, the connection ends when this object is destroyed.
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
    // Registered before buildPage(), so the page is tied to the window from the start.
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
}

// An empty string stands for a missing cloud service as well as for an empty folder name; callers
// cannot tell the two apart. teamCloudFolder() behaves alike.
QString FileMenuCommands::personalCloudFolder() const
{
    const CloudForCanvas* cloud = frame().get<CloudForCanvas>();
    return cloud ? cloud->personalRootFolder() : QString();
}

QString FileMenuCommands::teamCloudFolder() const
{
    const CloudForCanvas* cloud = frame().get<CloudForCanvas>();
    return cloud ? cloud->teamRootFolder() : QString();
}

// Without a backstage no page counts as active, whatever is passed in.
bool FileMenuCommands::isActiveBackstagePage(QWidget* page) const
{
    Qtitan::RibbonBackstageView* backstage = frame().backstageView();
    return backstage && backstage->getActivePage() == page;
}

// Sends the event at most once, even if both docks are disabled. A dock that does not exist does
// not count as disabled, so with no docks nothing is sent.
void FileMenuCommands::refreshDisabledPanels(int eventCode)
{
    DockWidget* right = frame().rightDock();
    DockWidget* preview = frame().previewDock();
    const bool disabled = (right && !right->isEnabled()) || (preview && !preview->isEnabled());
    if (disabled)
        reportViewEvent(eventCode);
}

// The panels are dealt with first, then a Gantt view that is still shown is hidden; without Gantt
// commands the second step is skipped.
void FileMenuCommands::prepareForOpenedDocument()
{
    refreshDisabledPanels(23);
    if (GanttCommands* gantt = frame().commands<GanttCommands>(); gantt && gantt->isGanttShown())
        gantt->setGantToHide();
}

void FileMenuCommands::clearListWidget(QListWidget* list)
{
    if (!list)
        return;
    // Row 0 is taken until none is left, so no index shifts during the loop.
    while (list->count() > 0) {
        QListWidgetItem* item = list->item(0);
        // Fetch the widget before removeItemWidget(), since the list no longer returns it
        // afterwards. Rows without a widget give null, which delete accepts.
        QWidget* row = list->itemWidget(item);
        list->removeItemWidget(item);
        delete row;
        // takeItem() passes ownership to the caller, so the item has to be deleted here.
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
    // Comes after newDocument(), because the tab is made for the document the view holds by then.
    if (DocumentCommands* documents = frame().commands<DocumentCommands>())
        documents->addDocumentTab(view->m_document, -1);
}

void FileMenuCommands::updatePageBar(QString docName)
{
    // The tab is chosen by the document in the canvas, not by name. The event below is sent even
    // when there is no tab strip or canvas.
    Q_UNUSED(docName)
    if (MdiTitle* tabs = frame().tabStrip())
        if (JXView* view = commandView())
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
    // Cleared before the checks, so options whose document has gone are dropped instead of being
    // tried again on the next call.
    pending.changed = false;
    pending.document = nullptr;
    // The document may have been closed since the options were read. Searching the list compares
    // the pointer only, so this test has to come before anything is read through doc.
    if (!doc || !JXView::s_documents.contains(doc))
        return false;
    JXPage* page = doc->page();
    if (!page)
        return false;
    // Undo is prepared only once a difference is found, while the document still has its old
    // value. If both values equal the pending ones, the function leaves with no undo step and no
    // new layout.
    if (doc->timelineTurnWidth != pending.timelineTurnWidth) {
        ActionManager::preUndoAction(page, 18);
        doc->timelineTurnWidth = pending.timelineTurnWidth;
    } else if (doc->calloutsInLayout != pending.calloutsInLayout) {
        ActionManager::preUndoAction(page, 18);
        doc->calloutsInLayout = pending.calloutsInLayout;
    } else {
        return false;
    }
    // The layout data is backed up before the map is laid out again, and addUndoAction() comes
    // last, after the page has its new layout and size.
    ActionManager::backupLayoutData(2, false);
    JXLayoutMindmap::reLayoutMindMap(page);
    page->extendPage();
    JXView* view = commandView();
    // The document may not be the one on screen; then its page is laid out but the canvas is left
    // alone.
    if (view && view->m_document == doc) {
        view->updateFloatings();
        view->repaintView();
    }
    ActionManager::addUndoAction();
    return true;
}


// For events without a mouse position: NOPOS fills both coordinates. Without a view the event is
// dropped.
void FileMenuCommands::reportViewEvent(int code)
{
    if (MdiView* view = frame().mdiView())
        view->onViewEvent(code, JXView::NOPOS, JXView::NOPOS);
}

// Needs an existing backstage. Only the page frame is made here; the view pointer is reset so that
// createCloudDocumentsView() fills the new page on its first visit.
void FileMenuCommands::createCloudDocumentsPage()
{
    m_cloudDocumentsView = nullptr;
    m_cloudDocumentsPage = new Qtitan::RibbonBackstagePage(window());
    m_cloudDocumentsPage->setWindowTitle(tr("Cloud Documents"));
    m_cloudDocumentsPage->setAutoFillBackground(true);
    m_cloudDocumentsPage->setBackgroundRole(QPalette::Window);
    m_cloudDocumentsPage->installEventFilter(window());
    frame().backstageView()->addPage(m_cloudDocumentsPage,
                                     themeIcon(kWebPageIconArea, QStringLiteral("1_personalCloud_normal.png"),
                                               QStringLiteral("1_personalCloud_hover.png")));
}

void FileMenuCommands::createCommunityPage()
{
    m_communityPage = nullptr;
    m_communityView = nullptr;
    m_communityPage = new Qtitan::RibbonBackstagePage(window());
    m_communityPage->setWindowTitle(tr("MindMap Gallery"));
    m_communityPage->setAutoFillBackground(true);
    m_communityPage->setBackgroundRole(QPalette::Window);
    QAction* action = frame().backstageView()->addPage(
        m_communityPage, themeIcon(kWebPageIconArea, QStringLiteral("1_community_normal.png"),
                                   QStringLiteral("1_community_hover.png")));
    // The entry exists only once addPage() has returned it, so its icon and marker text are set
    // afterwards.
    if (action) {
        SkinIcon::set(action, QStringLiteral(":/dock/image32/dock/8_Hot.png"));
        action->setWhatsThis(QStringLiteral("isMindMapGallery"));
    }
}

// The web view of a web page, built once. Only an address the endpoint table
// accepts gets a view; otherwise the page says why it is empty.
QWidget* FileMenuCommands::buildWebPage(Qtitan::RibbonBackstagePage* page, int type, const QString& address)
{
    // A page takes just one layout, so this must run once per page; both callers make sure of that
    // by testing their view pointer first.
    auto* layout = new QHBoxLayout(page);
    layout->setContentsMargins(UnitUtil::dpiValue(0), UnitUtil::dpiValue(36), UnitUtil::dpiValue(2),
                               UnitUtil::dpiValue(2));
    layout->setSpacing(0);
    WebViewsForFileMenu* views = frame().get<WebViewsForFileMenu>();
    if (QWidget* view = views ? views->makeWebView(type, address) : nullptr) {
        layout->addWidget(view);
        return view;
    }
    // An empty address and a refused one get different first lines; the second line is the same
    // for both.
    auto* label = new QLabel((address.isEmpty() ? tr("This page needs a service address, and none is set up.")
                                                : tr("This page's address is not a trusted service address."))
                                 + QLatin1Char('\n') + SensitiveData::whereSetText(),
                             page);
    label->setObjectName(QStringLiteral("webPageMessage"));
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    layout->addWidget(label);
    // The label is returned like a view, so the caller's pointer is set and later visits keep the
    // message instead of building again.
    return label;
}

void FileMenuCommands::createCloudDocumentsView()
{
    if (!m_cloudDocumentsPage)
        return;
    if (m_cloudDocumentsView) {
        // Built once; later visits only ask for a sign-in when nobody is signed in.
        AccountForFileMenu* account = frame().get<AccountForFileMenu>();
        // A missing account service is treated like a signed-out user. The first visit does not
        // come through here: it builds the view and asks for no sign-in itself.
        if (!account || !account->cloudUser(nullptr))
            if (AccountForCanvas* account = frame().get<AccountForCanvas>())
                account->startSignIn();
        return;
    }
    // Packing 4 takes the cn address, all other values the com address; createCommunityView()
    // splits them in the same way.
    const QString address = JXVersion::s_langPackingID == 4 ? SensitiveData::s_cn_open : SensitiveData::s_com_open;
    m_cloudDocumentsView = buildWebPage(m_cloudDocumentsPage, 2, address);
}

void FileMenuCommands::createCommunityView()
{
    // Does nothing once the page has a view or message, so communityPageShown() can call it on
    // each visit.
    if (m_communityView || !m_communityPage)
        return;
    const QString address =
        JXVersion::s_langPackingID == 4 ? SensitiveData::s_cn_community : SensitiveData::s_com_community;
    m_communityView = buildWebPage(m_communityPage, 3, address);
}

void FileMenuCommands::jumpToBackstageGallery()
{
    // Must come first, as the test below needs the community page to exist and gives up without
    // it.
    frame().ensureBackstagePages();
    Qtitan::RibbonBackstageView* backstage = frame().backstageView();
    if (!backstage || !m_communityPage)
        return;
    if (FileMenuForCanvas* fileMenu = frame().get<FileMenuForCanvas>())
        fileMenu->refreshFileMenu();
    backstage->setActivePage(m_communityPage);
    // Passes false because this jump does not start from the left menu, so no menu usage is
    // recorded. The content is requested before open(), so the backstage opens with the page
    // already chosen and filled.
    communityPageShown(false);
    if (Qtitan::RibbonBar* bar = frame().ribbonBar()) {
        bar->update();
        bar->refreshFrame();
    }
    backstage->open();
}

// fromMenu affects only the usage events; the clicked mark and the view are handled in both cases.
void FileMenuCommands::communityPageShown(bool fromMenu)
{
    Qtitan::OfficeStyle::s_isClickedCommunity = true;
    if (fromMenu) {
        DataFormat::data_event2("Community", "SL109_Community", "Leftmenu_Community");
        DataFormat::data_eventShence("S_Community", "S_Community_Method", "Leftmenu_Community");
    }
    createCommunityView();
}

JXView* FileMenuCommands::commandView() const
{
    // The canvas: the window's first graphics view that is also the model's view.
    QWidget* w = frame().frameWindow();
    if (!w)
        return nullptr;
    // The search covers nested children too, and the cast passes over graphics views of other
    // kinds. Callers must be ready for null, which also comes back when there is no window.
    for (QGraphicsView* v : w->findChildren<QGraphicsView*>())
        if (auto* view = dynamic_cast<JXView*>(v))
            return view;
    return nullptr;
}

// The flag belongs to the drive code, not to this object, so other users of it see the same state.
// It is read without waiting.
bool FileMenuCommands::isDriveBusy() const
{
    return drive::driveQuickBusy;
}

// A plain switch, not a counter: after two calls with true, a single false clears it.
void FileMenuCommands::setDriveBusy(bool busy)
{
    drive::driveQuickBusy = busy;
}
