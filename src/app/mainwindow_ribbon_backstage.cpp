/*
 * Builds the File menu (backstage) of the main window, fills its pages and swaps it with the
 * editing surface. createBackstage makes an empty view and wires its signals; buildBackstagePages
 * adds the pages later, once, and records those that are looked up by id in
 * m_parts->backstagePages. The jump functions select a page, let changePageActive prepare its
 * content and only then open the view. showBackstage and hideBackstage run on the view's signals
 * and must mirror each other, with the remembered state kept in m_parts and in static OfficeStyle
 * flags.
 */
#include "DriveCommands.h"
#include "LinkCommands.h"
#include "MainWindow.h"
#include "TopicCommands.h"
#include "WindowFrame.h"
#include "FrameParts.h"
#include "GanttCommands.h"
#include "OutlineCommands.h"
#include "PageStyleCommands.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QSplitter>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "AccountPage.h"
#include "DocumentCommands.h"
#include "AccountService.h"
#include "AccountCommands.h"
#include "CanvasMenus.h"
#include "CefGeneralView.h"
#include "CommentWidget.h"
#include "CustomMsgBox.h"
#include "ImportPage.h"
#include "CustomQSplashScreen.h"
#include "DataFormat.h"
#include "JXCloudManager.h"
#include "JXConfig.h"
#include "JXDocument.h"
#include "JXPage.h"
#include "JXView.h"
#include "MdiTitle.h"
#include "MdiView.h"
#include "NewPage.h"
#include "OpenPage.h"
#include "OptionPage.h"
#include "OptionsCommands.h"
#include "PrintPage.h"
#include "SaveAsPage.h"
#include "TableWidget.h"
#include "UnitUtil.h"
#include "UpdateCommands.h"
#include "DockWidget.h"
#include "ExportCommands.h"
#include "FileMenuCommands.h"
#include "ExportPage.h"
#include "TipWidget.h"
#include "style/ThemeStyle.h"
#include "SidePanelPages.h"

using namespace Qtitan;

// One pointer shared by the whole class: createBackstage overwrites it with the button of its own
// window. QPointer turns null when the button is destroyed, so test it before use.
QPointer<QWidget> MainWindow::s_systemButton;

namespace {

constexpr int CoolArea = 1;

// A backstage page whose content the file menu fills; until then it shows its title.
RibbonBackstagePage* makeBackstagePage(QWidget* parent, const QString& title, const QString& objectName)
{
    auto* page = new RibbonBackstagePage(parent);
    page->setObjectName(objectName);
    page->setWindowTitle(title);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(40, 30, 40, 30);
    auto* heading = new QLabel(title, page);
    heading->setObjectName(QStringLiteral("backstageHeading"));
    // The label's font can only be read in place, so a copy is changed and set back. A default of
    // 9 pt gives a heading of 18 pt.
    QFont f = heading->font();
    f.setPointSizeF(f.pointSizeF() * 2);
    heading->setFont(f);
    layout->addWidget(heading);
    // The stretch takes the spare height and keeps the heading at the top.
    layout->addStretch(1);
    return page;
}

} // namespace

// Sets up the button and the empty view. The view is handed to the button last, when its signals
// are connected, so the first click already finds the handlers that build and fill the pages.
void MainWindow::createBackstage()
{
    RibbonBar* bar = ribbonBar();
    QAction* systemAction = bar->addSystemButton(tr("File"));
    if (!systemAction)
        return;
    systemAction->setToolTip(tr("Click here to see everything<br />you can do with your document<br />"
                                "                                  including saving, printing or<br />"
                                "sharing it with others"));
    // A click on File selects the New page. jumpToExamplePage asks for it through backstagePage,
    // so this click can also be what builds the pages.
    connect(systemAction, &QAction::triggered, this, &MainWindow::jumpToExamplePage);
    s_systemButton = bar->getSystemButton();

    m_parts->backstageView = new RibbonBackstageView(bar);
    m_parts->backstageView->setObjectName(QStringLiteral("backstageView"));
    connect(m_parts->backstageView, &RibbonBackstageView::aboutToShow, this, &MainWindow::showBackstage);
    connect(m_parts->backstageView, &RibbonBackstageView::aboutToHide, this, &MainWindow::hideBackstage);
    // changePageActive is overloaded, so qOverload<> picks the version without arguments, which
    // counts the click as a tab click.
    connect(m_parts->backstageView, &RibbonBackstageView::actionClicked, this,
            qOverload<>(&MainWindow::changePageActive));
    // A child widget that was not hidden explicitly would appear together with its parent when the
    // window is first shown.
    m_parts->backstageView->hide();
    // The Options button leads the corner row, before the skin button; its
    // page entry follows Account further down.
    commands<OptionsCommands>()->createOptionPage()->addOptionsButton();
    createSkinMenu();
    restoreSavedSignIn();
    // Needed here as well as in the loginChanged handler, because restoreSavedSignIn returns
    // before connecting that signal when there is no cloud manager.
    commands<FileMenuCommands>()->initBackstageState();
    // The pages are made when the menu first opens or a page is first asked for.
    connect(m_parts->backstageView, &RibbonBackstageView::aboutToOpen, this, &MainWindow::buildBackstagePages);

    if (RibbonSystemButton* button = bar->getSystemButton())
        button->setBackstage(m_parts->backstageView);
}

// Makes the pages in menu order. Three local helpers share the work: followSkin ties a page to
// theme changes, followPage also records its widget under an id, and keepPage also deletes the
// page object with the window.
void MainWindow::buildBackstagePages()
{
    // Callers may ask as often as they like; only the first call with a view does the work.
    // Without a view the flag stays false, so a later call can still build the pages.
    if (m_parts->backstageBuilt || !m_parts->backstageView)
        return;
    // Set first: the pages ask each other for their commands objects' pages while made.
    m_parts->backstageBuilt = true;
    // The pages take every skin the window applies from now on, and the
    // current one once all are made.
    QList<std::function<void()>> skinNow;
    // Generic because the export and options pages are passed with their own types. The page is
    // also the context object of the connection, so the connection ends when the page is
    // destroyed.
    auto followSkin = [this, &skinNow](auto* page) {
        connect(this, &MainWindow::themeApplied, page, [page] { page->updateSkin(); });
        skinNow << [page] { page->updateSkin(); };
    };
    // The map holds the widget from page(), not the BasePage object, because the view and
    // changePageActive compare widgets. A null page is skipped, and backstagePage then returns
    // null for its id.
    auto followPage = [this, &followSkin](BasePage* page, AppFrame::Backstage id) {
        if (!page)
            return;
        m_parts->backstagePages.insert(id, page->page());
        followSkin(page);
    };
    FileMenuCommands* fileMenu = commands<FileMenuCommands>();
    // When destroyed is emitted, MainWindow's own destructor has already finished, so the
    // destructors of these pages must not reach back into the window's members.
    auto keepPage = [this, &followPage](BasePage* page, AppFrame::Backstage id) {
        // The pages have no parent; they go with the window.
        connect(this, &QObject::destroyed, page, [page]() { delete page; });
        if (page && page->page())
            followPage(page, id);
    };

    // 1 Open
    keepPage(fileMenu->createOpenPage(), AppFrame::Backstage::Open);
    // 2 New, 3 Import
    followPage(fileMenu->createNewPage(), AppFrame::Backstage::New);
    followPage(fileMenu->createImportPage(), AppFrame::Backstage::Import);
    // 4 Cloud Documents, 5 MindMap Gallery
    fileMenu->createCloudDocumentsPage();
    // These two pages are not entered in backstagePages. changePageActive finds them through
    // FileMenuCommands, and updateBackstageMenu leaves their entries alone.
    fileMenu->createCommunityPage();
    // 6 Save
    m_parts->savePage = makeBackstagePage(this, tr("Save"), QStringLiteral("SaveToMenu"));
    m_parts->backstageView->addPage(m_parts->savePage, themeIcon(CoolArea, QStringLiteral("1_saveAs_normal.png"),
                                                   QStringLiteral("1_saveAs_hover.png")));
    // Save is only a trigger, handled in changePageActive. It is in the map so that
    // updateBackstageMenu can grey it out when there is nothing to save.
    m_parts->backstagePages.insert(AppFrame::Backstage::Save, m_parts->savePage);
    // 7 Save As
    keepPage(fileMenu->createSaveAsPage(), AppFrame::Backstage::SaveAs);
    // 8 Export, 9 Print
    auto* exportPage = new ExportPage(m_frame.get(), m_parts->backstageView, this);
    // From here on ExportCommands hands out the page; changePageActive fetches it there to create
    // the content when Export is selected.
    commands<ExportCommands>()->setExportPage(exportPage);
    exportPage->init();
    if (exportPage->page())
        m_parts->backstagePages.insert(AppFrame::Backstage::Export, exportPage->page());
    followSkin(exportPage);
    if (PrintPage* print = fileMenu->createPrintPage())
        m_parts->backstagePages.insert(AppFrame::Backstage::Print, print->page());
    // 10 Quit
    m_parts->quitPage = makeBackstagePage(this, tr("Quit"), QString());
    // Quit stays out of the map, so its entry is not touched by updateBackstageMenu.
    // changePageActive recognises it by comparing with m_parts->quitPage.
    m_parts->quitPage->setWindowIcon(themeIcon(CoolArea, QStringLiteral("1_exit_normal.png")));
    m_parts->backstageView->addPage(m_parts->quitPage, themeIcon(CoolArea, QStringLiteral("1_exit_normal.png"),
                                                   QStringLiteral("1_exit_hover.png")));
    // 11 Account, 12 Options
    followPage(fileMenu->createAccountPage(), AppFrame::Backstage::Account);
    // createBackstage already called createOptionPage for the corner button; the page itself is
    // only made now, by createOptionsPage, so that its entry comes after Account.
    OptionPage* optionPage = commands<OptionsCommands>()->createOptionPage();
    optionPage->createOptionsPage();
    if (optionPage->page())
        m_parts->backstagePages.insert(AppFrame::Backstage::Options, optionPage->page());
    followSkin(optionPage);

    for (const auto& skin : skinNow)
        skin();
    // The entries exist only now, so their enabled state has to be set once here for callers that
    // do not refresh it themselves.
    updateBackstageMenu();
}

// Connects the sign-in signals first and restores the saved state afterwards. In the other order,
// a loginChanged sent during the restore would reach no handler and the account button and File
// pages would miss it.
void MainWindow::restoreSavedSignIn()
{
    AccountService::install(m_frame.get());
    // The account commands own the signed-in signal; the window passes it on.
    connect(commands<AccountCommands>(), &AccountCommands::userLogin, this, &MainWindow::userLogin,
            Qt::UniqueConnection);
    // Without a cloud manager the rest is skipped; the userLogin connection made above stays in
    // place.
    JXCloudManager* cloud = JXCloudManager::of(m_frame.get());
    if (!cloud)
        return;
    commands<AccountCommands>()->install();
    // The one signed-in state: the window, the File pages and the web pages follow it.
    connect(cloud, &JXCloudManager::loginChanged, this, [this](bool signedIn) {
        commands<AccountCommands>()->updateAccountButton(signedIn);
        commands<FileMenuCommands>()->initBackstageState();
        // Announced last, so that listeners find the account button and the File pages already
        // updated.
        commands<AccountCommands>()->announceUserLogin(signedIn);
    });
    connect(cloud, &JXCloudManager::siginSuccess, this, &MainWindow::styleAccountButton);
    cloud->restoreSavedSignIn();
    // Decided without blocking the window: a refresh answers later.
    cloud->checkTokenExpiry();
    // Styles the button once in any case, as the restore need not have sent a signal.
    styleAccountButton();
}

void MainWindow::userSignOut()
{
    commands<AccountCommands>()->userSignOut();
}

// Returns the widget for an id, or null when the id has no entry or the view does not exist yet.
// The const_cast is there because the first request may have to build the pages, which changes the
// window's state behind a const call.
QWidget* MainWindow::backstagePage(AppFrame::Backstage page) const
{
    const_cast<MainWindow*>(this)->buildBackstagePages();
    return m_parts->backstagePages.value(page);
}

// Sets which entries can be used, from the current document. Without a document, Save, Save As,
// Export and Print are off, while Open, New and Import stay on. With an unmodified document only
// Save is off. Account and Options are in the map too but match no case, so they keep their state.
void MainWindow::updateBackstageMenu()
{
    if (!m_parts->backstageView)
        return;
    JXDocument* doc = ribbonDocument();
    using Page = AppFrame::Backstage;
    for (auto it = m_parts->backstagePages.cbegin(); it != m_parts->backstagePages.cend(); ++it) {
        QAction* a = m_parts->backstageView->actionForPage(it.value());
        if (!a)
            continue;
        if (it.key() == Page::Save)
            a->setEnabled(doc && doc->isModified());
        else if (it.key() == Page::Open || it.key() == Page::New || it.key() == Page::Import)
            a->setEnabled(true);
        else if (it.key() == Page::SaveAs || it.key() == Page::Export || it.key() == Page::Print)
            a->setEnabled(doc != nullptr);
    }
}

// Common path of the jump functions. setActivePage must come before changePageActive, which asks
// the view for its active page, and open comes last so that the content is ready when the view
// appears. The flag is passed on as isTabClick.
void MainWindow::openBackstageOn(QWidget* page, bool active)
{
    if (!m_parts->backstageView || !page)
        return;
    updateBackstageMenu();
    m_parts->backstageView->setActivePage(page);
    changePageActive(active);
    m_parts->backstageView->open();
}

void MainWindow::jumpToBackstageNew()
{
    // False because no tab was clicked. New has no case of its own in changePageActive, so that
    // call only refreshes the ribbon bar.
    openBackstageOn(backstagePage(AppFrame::Backstage::New), false);
    updateBackstageMenu();
}

// Repeats the steps of openBackstageOn because the row has to be set between two of them: after
// changePageActive, which selects the remembered location and would overwrite it, and before the
// view opens.
void MainWindow::jumpToBackstageOpen(int row)
{
    QWidget* page = backstagePage(AppFrame::Backstage::Open);
    if (!m_parts->backstageView || !page)
        return;
    updateBackstageMenu();
    m_parts->backstageView->setActivePage(page);
    changePageActive(true);
    OpenPage* openPage = commands<FileMenuCommands>()->openPage();
    // A row outside the table leaves the remembered location selected. With 5 rows, 0 to 4 are
    // taken, while -1 and 5 are ignored.
    if (openPage && openPage->locationTable() && row >= 0 && row < openPage->locationTable()->rowCount())
        openPage->locationTable()->setCurrentCell(row, 0);
    m_parts->backstageView->open();
}

void MainWindow::jumpToBackstageSaveAs(int row)
{
    QWidget* page = backstagePage(AppFrame::Backstage::SaveAs);
    if (!m_parts->backstageView || !page)
        return;
    updateBackstageMenu();
    m_parts->backstageView->setActivePage(page);
    changePageActive(true);
    // Fetched only after backstagePage has built the pages. The row is set after changePageActive,
    // as in jumpToBackstageOpen, and a row out of range changes nothing.
    SaveAsPage* saveAsPage = commands<FileMenuCommands>()->saveAsPage();
    if (saveAsPage && row >= 0 && row < saveAsPage->rowCount())
        saveAsPage->setCurrentCell(row, 0);
    m_parts->backstageView->open();
    JXDocument* doc = ribbonDocument();
    // The tip is for a document that has no file yet, when the caller asked for the personal cloud
    // row and the tip is not marked as shown. It comes after open, so the page is on screen by
    // then.
    if (saveAsPage && doc && doc->filePath().isEmpty() && !config().cloudSaveTipShown
        && row == SaveAsPage::PersonalCloudRow)
        saveAsPage->showCloudSaveTip();
}

void MainWindow::jumpToBackstageImport()
{
    if (isRibbonToolBusy())
        return;
    openBackstageOn(backstagePage(AppFrame::Backstage::Import), true);
}

void MainWindow::jumpToBackstageExport()
{
    // While a ribbon tool is busy the request is dropped without a message.
    if (isRibbonToolBusy())
        return;
    QWidget* page = backstagePage(AppFrame::Backstage::Export);
    if (ribbonDocument() && page) {
        openBackstageOn(page, true);
        return;
    }
    updateBackstageMenu();
    CustomMsgBox::showInformation(this, tr("Export"), tr("No document!"));
}

void MainWindow::jumpToBackstagePrint()
{
    if (isRibbonToolBusy())
        return;
    // The first request may have to build all the pages, which takes time. Both branches below run
    // on to the reset at the end; an early return added between them must restore the cursor too.
    setCursor(Qt::BusyCursor);
    QWidget* page = backstagePage(AppFrame::Backstage::Print);
    if (ribbonDocument() && page) {
        openBackstageOn(page, true);
    } else {
        updateBackstageMenu();
        CustomMsgBox::showInformation(this, tr("Print"), tr("No document!"));
    }
    setCursor(Qt::ArrowCursor);
}

void MainWindow::hotKeyOutline()
{
    // Without a document or in an inactive window the key only brings the window forward; the mode
    // does not change until it is pressed again.
    if (!ribbonDocument() || !isActiveWindow()) {
        bringForward();
        return;
    }
    setFocus(Qt::OtherFocusReason);
    if (OfficeStyle::s_isOutlineMode) {
        commands<OutlineCommands>()->changeMapMode();
        return;
    }
    DataFormat::data_event2("Outline", "SL171_Enter_Outline", "From_Shortcut");
    // Queued, so the switch starts from the event loop after the key handling has returned. With
    // the window as context, the call is dropped if the window is destroyed first.
    QMetaObject::invokeMethod(this, [this] {
        if (OutlineCommands* outline = commands<OutlineCommands>())
            outline->turnToOutline();
    }, Qt::QueuedConnection);
}

// Only selects the New page; it does not open the view, unlike the other jump functions.
void MainWindow::jumpToExamplePage()
{
    updateBackstageMenu();
    if (m_parts->backstageView)
        if (QWidget* page = backstagePage(AppFrame::Backstage::New))
            m_parts->backstageView->setActivePage(page);
}

void MainWindow::showBackstage()
{
    if (QWidget* dock = previewDock()) {
        // Remembered so that hideBackstage brings the preview back only if it was open before. The
        // value must be read before the dock is hidden.
        m_parts->slidePreviewWasVisible = dock->isVisible();
        if (m_parts->slidePreviewWasVisible)
            dock->hide();
    } else {
        m_parts->slidePreviewWasVisible = false;
    }
    // The File menu takes the place of the editing surface.
    if (m_parts->tabStrip)
        m_parts->tabStrip->hide();
    if (m_parts->mdiView)
        m_parts->mdiView->hide();
    if (m_parts->statusBar)
        m_parts->statusBar->hide();
    if (RibbonPage* page = ribbonBar() ? ribbonBar()->currentPage() : nullptr)
        page->setPageVisibleCustom(false);
    if (RibbonQuickAccessBar* bar = ribbonBar() ? ribbonBar()->quickAccessBar() : nullptr)
        bar->setEnabled(false);
    if (QAction* minimize = minimizeAction())
        minimize->setEnabled(false);
    // A static flag, so it holds for the whole program and not just for this window. hideBackstage
    // clears it.
    OfficeStyle::s_isShowBackstage = true;
    if (JXDocument* doc = ribbonDocument()) {
        // The Options page edits these; they belong to this document only.
        FileMenuCommands::PendingDocOptions& pending = commands<FileMenuCommands>()->pendingDocOptions();
        // The options are copied afresh at each opening with a document, which replaces values
        // left from an earlier one. hideBackstage hands them back through applyPendingDocOptions.
        pending.calloutsInLayout = doc->calloutsInLayout;
        pending.timelineTurnWidth = doc->timelineTurnWidth;
        pending.document = doc;
        pending.changed = false;
    }
    updateBackstageMenu();
    // Hiding the current widget of a stack does not change currentIndex, so hideBackstage can test
    // the same index and show the widget again. Change both places together.
    if (m_parts->sideStack && m_parts->sideStack->currentIndex() == 5)
        if (QWidget* w = m_parts->sideStack->currentWidget())
            w->hide();
    if (m_parts->unsavedBubble && m_parts->unsavedBubble->isVisible())
        m_parts->unsavedBubble->hide();
    styleAccountButton();
    commands<PageStyleCommands>()->updateColorBarVisibility();
}

// Undoes showBackstage and runs the work that waited for the return to the document. It leaves
// everything as it is while the view is still on screen or the window itself is hidden, so the
// flags then stay set until a later call.
void MainWindow::hideBackstage()
{
    if ((m_parts->backstageView && m_parts->backstageView->isVisible()) || !isVisible())
        return;
    if (m_parts->slidePreviewWasVisible)
        if (QWidget* dock = previewDock())
            dock->show();
    // Cleared after use, so a second call without a new opening does not bring back a preview that
    // was closed in between.
    m_parts->slidePreviewWasVisible = false;
    OfficeStyle::s_isShowBackstage = false;

    if (m_parts->mdiView)
        m_parts->mdiView->show();
    // Runs at every return from the File menu, so createSidePanels has to cope with panels that
    // already exist.
    createSidePanels();
    commands<CanvasMenus>()->rebuildContextMenus();
    // With no view, or a view without a document, the dock goes back to its base width. The
    // product is cut to whole pixels: a base of 301 at scale 1.25 gives 376.
    if (JXView* view = ribbonView(); (!view || !view->m_document) && m_parts->rightDock)
        m_parts->rightDock->setFixedWidth(int(m_parts->sidePanelBase * UnitUtil::dpiScale()));
    if (m_parts->tabStrip)
        m_parts->tabStrip->show();
    if (m_parts->statusBar)
        m_parts->statusBar->show();
    if (RibbonPage* page = ribbonBar() ? ribbonBar()->currentPage() : nullptr)
        page->setPageVisibleCustom(true);
    if (RibbonQuickAccessBar* bar = ribbonBar() ? ribbonBar()->quickAccessBar() : nullptr)
        bar->setEnabled(true);
    if (QAction* minimize = minimizeAction())
        minimize->setEnabled(true);

    // The flag is cleared before the timer is made, so later returns do not start another. The
    // timer fires once after 15 seconds, and as a child of the window it goes away with it.
    if (m_parts->checkUpdateOnFirstHide) {
        m_parts->checkUpdateOnFirstHide = false;
        m_parts->firstUpdateCheck = new QTimer(this);
        m_parts->firstUpdateCheck->setObjectName(QStringLiteral("firstUpdateCheck"));
        m_parts->firstUpdateCheck->setSingleShot(true);
        m_parts->firstUpdateCheck->setInterval(15000);
        connect(m_parts->firstUpdateCheck, &QTimer::timeout, this, [this]() {
            // Only with the user's consent and the option on.
            commands<UpdateCommands>()->automaticCheck();
        });
        m_parts->firstUpdateCheck->start();
    }
    if (!config().topicLinkGuideShown) {
        // Set before the 3 second wait, so that closing the menu again in that time does not queue
        // the guide twice.
        config().topicLinkGuideShown = true;
        QTimer::singleShot(3000, commands<LinkCommands>(), &LinkCommands::showGuideDLinkedCreate);
    }
    const bool laidOut = commands<FileMenuCommands>()->applyPendingDocOptions();
    // the Print page's slide preview drew the floating items for slides
    if (PrintPage* print = m_parts->backstageBuilt ? commands<FileMenuCommands>()->printPage() : nullptr) {
        // A true laidOut means the pending options have already caused a layout, so the extra
        // update is skipped. The Print page is only asked for once the pages are built.
        if (!laidOut && print->isSlidePrint())
            if (JXView* view = ribbonView()) {
                view->updateFloatings();
                view->repaintView();
            }
        // Cleared whether or not the view was redrawn, so the next return does not repeat the
        // update.
        print->setSlidePrint(false);
    }

    // The bit means "off": with 0x100 set in optionFlags the theme font is disabled, otherwise it
    // is enabled.
    commands<PageStyleCommands>()->setThemeFontEnabled(!(config().optionFlags & 0x100));
    if (NewCanvasPage* pageStyle = asPageStylePanel(m_parts->pageFormatPanel))
        pageStyle->updateThemeFontEnabled();
    if (m_frame->commands<TopicCommands>()->commentWidget() && m_frame->commands<TopicCommands>()->commentWidget()->isVisible())
        m_frame->commands<TopicCommands>()->updateShapeComment();
    if (m_parts->sideStack && m_parts->sideStack->currentIndex() == 5)
        if (QWidget* w = m_parts->sideStack->currentWidget())
            w->show();
    styleAccountButton();
    commands<PageStyleCommands>()->updateColorBarVisibility();
    // Cleared 30 ms later from the event loop, so code that runs directly after this function
    // still sees the old value.
    QTimer::singleShot(30, this, []() { OfficeStyle::s_isAdjustSavePos = false; });
}

void MainWindow::changePageActive()
{
    changePageActive(true);
}

// Prepares whatever page is active and carries out entries that are really commands, such as Save
// and Quit. The page is found by comparing widgets. As it is not null, a getter that returns null
// cannot match; the null checks are needed only where page() is called on the result.
void MainWindow::changePageActive(bool isTabClick)
{
    QWidget* page = m_parts->backstageView ? m_parts->backstageView->getActivePage() : nullptr;
    if (!page)
        return;
    JXDocument* doc = ribbonDocument();
    FileMenuCommands* fileMenu = commands<FileMenuCommands>();
    OpenPage* openPage = fileMenu->openPage();
    SaveAsPage* saveAsPage = fileMenu->saveAsPage();
    OptionPage* optionPage = commands<OptionsCommands>()->optionPage();
    if (openPage && page == openPage->page()) {
        DataFormat::data_event2("Open", "SL027_Open");
        openPage->createDropboxPage();
        openPage->fillRecentFiles();
        openPage->fillRecentFolders();
        // Selects the remembered location once the lists are filled; jumpToBackstageOpen may
        // replace the choice afterwards.
        openPage->selectLocationRow(fileMenu->openLocationRow());
    } else if (page == fileMenu->cloudDocumentsPage()) {
        fileMenu->createCloudDocumentsView();
        DataFormat::data_event2("Open", "SL026_Cloud_Documents");
    } else if (page == fileMenu->communityPage()) {
        fileMenu->communityPageShown(isTabClick);
    } else if (page == m_parts->savePage) {
        if (doc) {
            // A document with a path is saved at once and the menu closes. One without a path is
            // sent to Save As.
            if (!doc->filePath().isEmpty()) {
                commands<DocumentCommands>()->save(4);
                // The Save entry has no page of its own: the next opening lands elsewhere.
                m_parts->backstageView->setActivePage(nullptr);
                m_parts->backstageView->close();
            } else if (saveAsPage && saveAsPage->page()) {
                m_parts->backstageView->setActivePage(saveAsPage->page());
                // The active page is Save As by now, so this inner call takes that branch and the
                // recursion ends after one level.
                changePageActive(true);
            }
            DataFormat::data_event2("Save", "SL031_Save");
        }
    } else if (saveAsPage && page == saveAsPage->page()) {
        DataFormat::data_event2("Save", "SL032_Save_As");
        saveAsPage->prepareCloudPages();
        m_parts->backstageView->setActivePage(saveAsPage->page());
        saveAsPage->fillRecentFolders();
        const int row = fileMenu->saveAsLocationRow();
        if (row >= 0 && row < saveAsPage->rowCount()) {
            const QString saveName = doc ? doc->fileSaveName() : QString();
            if (row == SaveAsPage::PersonalCloudRow) {
                if (auto* view = saveAsPage->personalCloudView())
                    view->sendFileNameToPage(saveName);
            } else if (row == SaveAsPage::DropboxRow) {
                // The delay lets this function return to the event loop first, so the page switch
                // is finished before the drive command runs. The window as context cancels it if
                // the window goes away.
                QTimer::singleShot(5, this, [this]() { commands<DriveCommands>()->saveDropboxDriveSlot(); });
            } else if (row == SaveAsPage::GoogleDriveRow) {
                QTimer::singleShot(5, this, [this]() { commands<DriveCommands>()->saveGoogleDriveSlot(); });
            }
        }
    } else if (page == backstagePage(AppFrame::Backstage::Print)) {
        DataFormat::data_event2("Print", "SL067_Print");
        if (PrintPage* print = fileMenu->printPage()) {
            print->activatePage();
            print->resetPrintRange();
        }
    } else if (page == backstagePage(AppFrame::Backstage::Import)) {
        DataFormat::data_event2("Import", "SL036_Import");
        if (ImportPage* importPage = commands<FileMenuCommands>()->importPage())
            importPage->createContent();
    } else if (page == backstagePage(AppFrame::Backstage::Account)) {
        if (AccountPage* accountPage = commands<FileMenuCommands>()->accountPage())
            accountPage->layoutCards();
    } else if (page == backstagePage(AppFrame::Backstage::Export)) {
        DataFormat::data_event2("Export", "SL051_Export");
        if (ExportPage* exportPage = commands<ExportCommands>()->exportPage())
            exportPage->createContent();
    } else if (optionPage && page == optionPage->page()) {
        optionPage->createContent();
        optionPage->refreshOptions();
    } else if (page == m_parts->quitPage) {
        // The page is deselected and the menu closed before the window is asked to close. If the
        // close is refused, the user is back in the document and the next opening does not land on
        // Quit.
        m_parts->backstageView->setActivePage(nullptr);
        m_parts->backstageView->close();
        close();
        DataFormat::data_event2("File", "Software Exit");
    }
    if (RibbonBar* bar = ribbonBar()) {
        bar->update();
        bar->refreshFrame();
    }
}
