/*
 * Builds the Open page and carries out what is clicked on it. The location table and the page
 * stack share one index, so a table row picks the stack page of the same number. The recent lists
 * are drawn from the recent-file manager in the configuration, and a click goes from the button to
 * its list row, then to its entry, then to an opening path chosen by the entry's type. Pinning and
 * removing work through three floating buttons shared by the lists, including the Save As page's
 * folder list. init must run before createDropboxPage, which adds its pages behind the first
 * three, and the lists stay empty until fillRecentFiles and fillRecentFolders are called.
 */
#include "OpenPage.h"
#include "AccountForCanvas.h"
#include "HelpForFileMenu.h"
#include "WebViewsForFileMenu.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QScrollBar>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "CustomMsgBox.h"
#include "DataFormat.h"
#include "DocBtnItem.h"
#include "FileMenuCommands.h"
#include "ImportCommands.h"
#include "CloudForCanvas.h"
#include "RecentFilesForFileMenu.h"
#include "JXConfig.h"
#include "JXDocument.h"
#include "JXVersion.h"
#include "Line.h"
#include "AppFrame.h"
#include "DocumentCommands.h"
#include "DriveAccess.h"
#include "RuningLog.h"
#include "MdiTitle.h"
#include "MdiView.h"
#include "NkToolButton.h"
#include "NoFocusDelegate.h"
#include "RibbonBackstageView.h"
#include "SaveAsPage.h"
#include "SensitiveData.h"
#include "TableWidget.h"
#include "UnitUtil.h"
#include "style/ThemeStyle.h"
#include "FileMenuForCanvas.h"

using namespace Qtitan;

namespace {

// Returns the configuration's own manager by reference, so a pin, removal or addition made through
// it shows up the next time a list is read.
JXRecentFileManager& recent()
{
    return config().recentFileManager();
}

// Decides several things at once: whether the Dropbox and Google Drive rows exist, which personal
// cloud address is used, and whether entries of types 3, 4 and 5 may be fetched when they are not
// open yet.
bool isHomeMarket()
{
    return JXVersion::s_langPackingID == 4;
}

// Lets the free functions below translate in the "OpenPage" context, the same one the member
// functions look their texts up in.
QString tr(const char* text)
{
    return QCoreApplication::translate("OpenPage", text);
}

// ">Personal/x" shows as ">" + "Personal" in the interface language + "/x".
QString shownLocation(const QString& location)
{
    // Both marks are tried at the start of the text. With ">Team/plans" the mark ">Team" is taken
    // out, leaving "/plans", and the result is ">", the translated word and "/plans".
    for (const char* place : {"Personal", "Team"}) {
        const QString mark = QLatin1Char('>') + QLatin1String(place);
        if (location.startsWith(mark)) {
            QString rest = location;
            rest.remove(mark);
            return QLatin1Char('>') + tr(place) + rest;
        }
    }
    return location;
}

} // namespace

OpenPage::OpenPage(AppFrame* frame, MdiView* view, RibbonBackstageView* backstage, QObject* parent)
    : BasePage(frame, backstage, parent), m_view(view)
{
}

// The floating buttons are statics of DocBtnItem and not children of this object, so the page that
// created them in init also has them deleted.
OpenPage::~OpenPage()
{
    DocBtnItem::deleteToolButtons();
}

// The order here is the numbering used throughout: 0 recent, 1 computer, 2 personal cloud, 3
// Dropbox, 4 Google Drive. The home market has rows 0 to 2 and nothing beyond, so a new location
// must be added here, in the icon list and in the stack at the same position.
QStringList OpenPage::locationTexts()
{
    if (isHomeMarket())
        return {tr("Recent"), tr("Computer"), tr("Personal Cloud")};
    return {tr("Recent"), tr("Computer"), tr("Personal Cloud"), tr("Dropbox"), tr("Google Drive")};
}

// The floating buttons must be created before they are connected, since the connections read the
// static pointers. The unique connections keep a second run from making one click act twice on the
// same buttons. The list style comes last because it needs the lists that buildContent makes.
void OpenPage::init()
{
    createPage(tr("Open"), QStringLiteral("OPenToMenu"));
    addToBackstage(0);
    DocBtnItem::createToolButtons();
    connect(DocBtnItem::s_notTopButton, &QToolButton::clicked, this, &OpenPage::docItemNotTop, Qt::UniqueConnection);
    connect(DocBtnItem::s_topButton, &QToolButton::clicked, this, &OpenPage::docItemTop, Qt::UniqueConnection);
    connect(DocBtnItem::s_closeButton, &QToolButton::clicked, this, &OpenPage::docItemClosed, Qt::UniqueConnection);
    buildContent();
    updateListStyle();
}

void OpenPage::buildContent()
{
    // Everything below is parented to the page, so nothing is built when createPage has left none.
    // The other methods then find null members and return early.
    if (!m_page)
        return;
    m_stack = new QStackedWidget(m_page);
    m_stack->setObjectName(QStringLiteral("openStack"));

    m_locationTable = createLocationTable(QStringLiteral("openLocations"));
    connect(m_locationTable, &QTableWidget::currentItemChanged, this, &OpenPage::openItemClicked);

    // The pages are added in the order of the location rows, because openItemClicked uses the row
    // directly as the stack index. Swapping two of these lines would show the wrong page for a
    // row.
    m_stack->addWidget(createRecentDocumentsPage());
    m_stack->addWidget(createComputerPage());
    m_stack->addWidget(createPersonalCloudPage());
    fillLocationList();
    m_locationTable->setCurrentCell(0, 0);

    m_title = new QLabel(tr("Open"), m_page);
    m_title->setFont(menuFont(13.5, 75));
    m_leftFrame = layOutLocations(m_title, m_locationTable, m_stack, QStringLiteral("openLeftFrame"), false);
}

// Remembers each heading in m_sectionLabels so that updateSkin can recolour it later. A heading
// created without this method would keep its old colours after a skin change.
QLabel* OpenPage::sectionLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setFont(menuFont(13.5, 75));
    m_sectionLabels.append(label);
    return label;
}

// Each row is a widget placed on a list item, so the buttons take the clicks and the list's own
// selection is turned off. Scrolling by pixel keeps the tall rows from jumping a whole entry at a
// time.
void OpenPage::setupList(QListWidget* list)
{
    list->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    list->setResizeMode(QListView::Adjust);
    list->setSpacing(0);
    list->setFrameShape(QFrame::NoFrame);
    list->setItemDelegate(new NoFocusDelegate(list));
    list->setMovement(QListView::Static);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    list->setSelectionMode(QAbstractItemView::NoSelection);
    list->setContentsMargins(0, 0, 0, 0);
}

QWidget* OpenPage::createRecentDocumentsPage()
{
    auto* page = new QWidget(m_stack);
    page->setObjectName(QStringLiteral("recentDocumentsPage"));
    m_recentFiles = new QListWidget(page);
    m_recentFiles->setObjectName(QStringLiteral("recentDocuments"));
    setupList(m_recentFiles);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(m_contentMargins);
    layout->setSpacing(UnitUtil::dpiValue(12));
    layout->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    layout->addWidget(sectionLabel(tr("Recent Documents"), page));
    layout->addWidget(m_recentFiles, 1);
    return page;
}

QWidget* OpenPage::createComputerPage()
{
    auto* page = new QWidget(m_stack);
    page->setObjectName(QStringLiteral("computerPage"));
    m_browseCard = new NkToolButton(page);
    m_browseCard->setObjectName(QStringLiteral("openBrowse"));
    m_browseCard->setFocusPolicy(Qt::NoFocus);
    m_browseCard->setCardSize(UnitUtil::dpiSize(172, 156));
    m_browseCard->setElidedText(tr("Browse"));
    m_browseCard->setToolTip(tr("Browse local file"));
    m_browseCard->iconFrameSize = QSize();
    m_browseCard->roundness = 6;
    m_browseCard->showCheckedBorder = false;
    m_browseCard->imageCategory = CoolArea;
    m_browseCard->imageName = QStringLiteral("1_browse.png");
    // The browse card goes straight to the general open command and bypasses the recent-entry code
    // here. The command object must already exist when the page is built, because a connection to
    // a null receiver is not made.
    connect(m_browseCard, &QToolButton::clicked, frame()->commands<DocumentCommands>(), &DocumentCommands::open);

    m_recentFolders = new QListWidget(page);
    m_recentFolders->setObjectName(QStringLiteral("recentFolders"));
    setupList(m_recentFolders);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(m_contentMargins);
    layout->setSpacing(UnitUtil::dpiValue(12));
    layout->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    layout->addWidget(sectionLabel(tr("Computer"), page));
    layout->addWidget(m_browseCard);
    layout->addSpacing(UnitUtil::dpiValue(32));
    layout->addWidget(sectionLabel(tr("Recent Folders"), page));
    layout->addWidget(m_recentFolders, 1);
    return page;
}

// Returns either the web view or a label that says why there is none, so the stack gets a widget
// at index 2 in both cases and the later rows keep their numbers.
QWidget* OpenPage::createPersonalCloudPage()
{
    const QString address = isHomeMarket() ? SensitiveData::s_cn_openOnly : SensitiveData::s_com_openOnly;
    // The view follows the sign-in; none for an address the service table refuses.
    WebViewsForFileMenu* views = frame() ? frame()->get<WebViewsForFileMenu>() : nullptr;
    // A frame without the web view service counts the same as a refused address: views is null, no
    // view is made and the label below is used.
    if (QWidget* view = views ? views->makeWebView(4, address) : nullptr) {
        view->hide();
        m_personalCloudView = view;
        return view;
    }
    // Two causes are told apart. An empty address names the missing setting for the current
    // market, while an address that is set but gave no view is reported as not trusted. Both texts
    // end with where the setting is made.
    auto* label = new QLabel((address.isEmpty()
                                 ? SensitiveData::missingText(isHomeMarket() ? "openOnly_cn" : "openOnly_com",
                                                              tr("The personal cloud needs a service address, and "
                                                                 "none is set up."))
                                 : tr("The personal cloud's address is not a trusted service address."))
                                 + QLatin1Char('\n') + SensitiveData::whereSetText(),
                             m_stack);
    label->setObjectName(QStringLiteral("personalCloudMessage"));
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    return label;
}

// Stands in for a drive's page when there is no view to show. The drive's name fills %1, and the
// parent owns the returned label.
static QWidget* openDrivePageMessage(const QString& drive, QWidget* parent)
{
    auto* label = new QLabel(
        SensitiveData::missingText("drivePage", OpenPage::tr("%1 needs the drive pages' address, and none is set up.").arg(drive))
            + QLatin1Char('\n') + SensitiveData::whereSetText(),
        parent);
    label->setObjectName(QStringLiteral("drivePageMessage"));
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    return label;
}

// Adds the two drive pages once. It does nothing in the home market, which has no rows for them,
// or before buildContent has made the stack; a set m_dropboxPage marks the work as done.
void OpenPage::createDropboxPage()
{
    if (m_dropboxPage || isHomeMarket() || !m_stack)
        return;
    DriveAccess* drives = m_frame->commands<DriveAccess>();
    QWidget* view = drives ? drives->dropboxOpenView(m_stack) : nullptr;
    m_dropboxPage = view ? view : openDrivePageMessage(tr("Dropbox"), m_stack);
    // Index 3 is right only because buildContent has already added pages 0 to 2. Google Drive
    // follows at 4, matching the rows in locationTexts.
    m_stack->insertWidget(3, m_dropboxPage);
    // The one Google Drive view moves into this page when it is shown.
    auto* google = new QWidget(m_stack);
    google->setObjectName(QStringLiteral("openGoogleDrivePage"));
    auto* layout = new QVBoxLayout(google);
    layout->setContentsMargins(0, 0, 0, 0);
    // With a drive view available this page starts empty and receives the view later; the message
    // goes in when there is no drive access or no view.
    if (!drives || !drives->googleDriveView())
        layout->addWidget(openDrivePageMessage(tr("Google Drive"), google));
    m_googleDrivePage = google;
    m_stack->insertWidget(4, google);
    // Downloads started from a drive's own page end in the same openDriveFile as those started
    // from the recent list, which calls it directly.
    if (drives)
        connect(drives, &DriveAccess::driveDownloadFinished, this, &OpenPage::openDriveFile, Qt::UniqueConnection);
    // Leaves just the current page visible after the insertions. openItemClicked shows a page
    // explicitly when its row is chosen.
    for (int i = 0; i < m_stack->count(); ++i)
        if (i != m_stack->currentIndex())
            m_stack->widget(i)->hide();
}

void OpenPage::fillLocationList()
{
    if (!m_locationTable)
        return;
    const QStringList texts = locationTexts();
    const QVector<LocationIcon> icons = {
        {CoolArea, QStringLiteral("1_recent_normal.png"), QStringLiteral("1_recent_hover.png")},
        {CoolArea, QStringLiteral("1_computer_normal.png"), QStringLiteral("1_computer_hover.png")},
        {CoolArea, QStringLiteral("1_personalCloud_normal.png"), QStringLiteral("1_personalCloud_hover.png")},
        {BackstageArea, QStringLiteral("1_dropbox.png"), QStringLiteral("1_dropbox_hover.png")},
        // No picture of its own: the cloud's.
        {CoolArea, QStringLiteral("1_personalCloud_normal.png"), QStringLiteral("1_personalCloud_hover.png")}};
    // The chosen row survives a refill. No current row gives -1, which becomes 0, and the result
    // is also capped at the last row, so with three locations a remembered 4 would become 2.
    const int current = qMax(0, m_locationTable->currentRow());
    // Without the blocker, refilling the table on a skin change would run openItemClicked, which
    // switches the page and records a usage event for a click nobody made.
    const QSignalBlocker blocker(m_locationTable);
    fillLocationRows(m_locationTable, texts, icons);
    m_locationTable->setCurrentCell(qMin(current, texts.size() - 1), 0);
}

// Moves the highlight alone. Signals are blocked, so the stack page does not change here and no
// usage event is recorded; the caller has to bring up the page itself. A row outside the table,
// such as 3 in the home market, is ignored.
void OpenPage::selectLocationRow(int row)
{
    if (!m_locationTable || row < 0 || row >= m_locationTable->rowCount())
        return;
    const QSignalBlocker blocker(m_locationTable);
    m_locationTable->setCurrentCell(row, 0);
}

void OpenPage::openItemClicked(QTableWidgetItem* current, QTableWidgetItem*)
{
    // A negative result means there is no location to act on, so neither the remembered row nor
    // the usage events are touched.
    const int row = switchLocation(current, m_locationTable, m_stack);
    if (row < 0)
        return;
    m_frame->commands<FileMenuCommands>()->setOpenLocationRow(row);
    if (row == RecentRow) {
        DataFormat::data_event2("Open", "SL028_Recent");
    } else if (row == ComputerRow) {
        DataFormat::data_event2("Open", "SL029_Open_Computer");
        DataFormat::data_eventShence("S_Open", "S_Open_Method", "Click_Computer");
    } else if (row == PersonalCloudRow) {
        DataFormat::data_event2("Open", "SL094_Open_Personal_Cloud");
        DataFormat::data_eventShence("S_Open", "S_Open_Method", "Click_Personal_Cloud");
    } else if (row == DropboxRow || row == GoogleDriveRow) {
        if (row == DropboxRow) {
            DataFormat::data_event2("Open", "SL096_Open_Dropbox");
            DataFormat::data_eventShence("S_Open", "S_Open_Method", "Click_Dropbox");
        }
        // The row's own stack page is handed over as the place for the drive's view, which is how
        // the single Google Drive view reaches the page made for it in createDropboxPage.
        if (DriveAccess* drives = m_frame->commands<DriveAccess>())
            drives->showDriveLocation(row == DropboxRow ? QStringLiteral("Dropbox") : QStringLiteral("GoogleDrive"),
                                      m_stack->widget(row), true);
    }
    // Needed because pages are hidden explicitly when they are made: the cloud view in
    // createPersonalCloudPage and the others in createDropboxPage.
    m_stack->widget(row)->show();
}

// Turns a list row into an index of entries, allowing for the separator that fillEntryList puts
// after the pinned ones. For one pinned entry P followed by a and b, the rows are P, separator, a,
// b: row 2 looks at entry 1, finds it unpinned and gives 1, and row 3 gives 2. Row 0 stays 0. This
// relies on pinned entries coming first. The result is clamped to a valid index, and an empty list
// gives -1.
int OpenPage::entryForRow(const QVector<RecFileInfo>& entries, int row)
{
    if (entries.isEmpty())
        return -1;
    int e = row;
    if (row > 0 && row - 1 < entries.size() && entries.at(0).isTop && !entries.at(row - 1).isTop)
        e = row - 1;
    return qBound(0, e, entries.size() - 1);
}

// Rebuilds a list from scratch, one button per entry plus a separator row where pinned entries
// give way to unpinned ones. The callers connect the new buttons, since files and folders react
// differently.
void OpenPage::fillEntryList(QListWidget* list, const QVector<RecFileInfo>& entries, const QString& objectName,
                             const QString& iconName, bool folders, bool disabledSeparator)
{
    FileMenuCommands::clearListWidget(list);
    QPixmap icon(themeImagePathLight(CoolArea, iconName));
    // The picture is marked with the screen's pixel ratio so that it is drawn at its intended
    // size; a ratio that is not set yet falls back to 1.0.
    icon.setDevicePixelRatio(UnitUtil::s_pixelRatio > 0 ? UnitUtil::s_pixelRatio : 1.0);
    for (int i = 0; i < entries.size(); ++i) {
        const RecFileInfo& info = entries.at(i);
        // True at the step from pinned to unpinned. A list that is all pinned or all unpinned gets
        // no separator, and its rows then equal its entry indexes.
        if (i > 0 && !info.isTop && entries.at(i - 1).isTop) {
            auto* line = new Line;
            line->setObjectName(QStringLiteral("recentSeparator"));
            // The folder separator follows the list's present width less 19, never below 0, which
            // matters when the list has not been laid out yet.
            line->setMinimumSize(folders ? qMax(0, list->width() - 19) : 100, 20);
            line->setEnabled(!disabledSeparator);
            auto* item = new QListWidgetItem(list);
            item->setSizeHint(QSize(0, 30));
            item->setFlags(Qt::NoItemFlags);
            list->setItemWidget(item, line);
        }
        auto* button = new DocBtnItem;
        button->setObjectName(objectName);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        button->setFocusPolicy(Qt::NoFocus);
        button->isTop = info.isTop;
        button->title = info.name;
        if (folders) {
            button->subTitle = info.location;
            button->setToolTip(info.path);
        } else {
            // A file without a location shows its plain path; one with a location has its leading
            // place name translated.
            button->subTitle = info.location.isEmpty() ? info.path : shownLocation(info.location);
        }
        button->setIcon(icon);
        button->setStyleSheet(QStringLiteral("QToolButton{border:none;background:transparent;}"));
        auto* item = new QListWidgetItem(list);
        item->setSizeHint(QSize(0, 50));
        item->setFlags(Qt::ItemIsEnabled);
        list->setItemWidget(item, button);
    }
}

void OpenPage::fillRecentFiles()
{
    if (!m_recentFiles)
        return;
    fillEntryList(m_recentFiles, recent().getRecentFiles(), QStringLiteral("Open_File_List"),
                  QStringLiteral("1_document.png"), false, true);
    // The buttons are new after each fill, so plain connections do not pile up. Separator rows
    // fail the cast and are skipped.
    for (int r = 0; r < m_recentFiles->count(); ++r)
        if (auto* b = qobject_cast<DocBtnItem*>(m_recentFiles->itemWidget(m_recentFiles->item(r))))
            connect(b, &QToolButton::clicked, this, &OpenPage::openRecentFileClicked);
    updateItemList();
}

void OpenPage::fillRecentFolders()
{
    if (!m_recentFolders)
        return;
    fillEntryList(m_recentFolders, recent().getRecentFolder(), QStringLiteral("Open_Folder_List"),
                  QStringLiteral("1_folder.png"), true, false);
    for (int r = 0; r < m_recentFolders->count(); ++r)
        if (auto* b = qobject_cast<DocBtnItem*>(m_recentFolders->itemWidget(m_recentFolders->item(r))))
            connect(b, &QToolButton::released, this, &OpenPage::openRecentFolderClicked);
    updateItemList();
}

// Collects the buttons of both lists here and of the Save As folder list into m_docItems. It must
// run after each change to a list, because the old pointers belong to deleted rows. A separator
// row adds a null pointer, since its widget is not a DocBtnItem, so readers of m_docItems have to
// expect nulls.
void OpenPage::updateItemList()
{
    m_docItems.clear();
    auto addRows = [this](QListWidget* list) {
        for (int r = 0; list && r < list->count(); ++r)
            m_docItems.append(qobject_cast<DocBtnItem*>(list->itemWidget(list->item(r))));
    };
    addRows(m_recentFiles);
    addRows(m_recentFolders);
    if (SaveAsPage* saveAs = m_frame->commands<FileMenuCommands>()->saveAsPage())
        for (DocBtnItem* b : saveAs->folderItems())
            m_docItems.append(b);
}

// Finds the row by comparing widget pointers. A null widget, a null list or a widget that has left
// the list gives -1, which callers use to ignore a click that did not come from a row.
int OpenPage::rowOfWidget(QListWidget* list, QWidget* widget)
{
    for (int r = 0; list && widget && r < list->count(); ++r)
        if (list->itemWidget(list->item(r)) == widget)
            return r;
    return -1;
}

// Takes a single row out without rebuilding the list, so the other buttons and their connections
// stay alive.
void OpenPage::removeEntryRow(QListWidget* list, int row, bool removeSeparator)
{
    auto take = [list](int r) {
        QListWidgetItem* item = list->item(r);
        if (!item)
            return;
        if (QWidget* w = list->itemWidget(item)) {
            // The row may be the sender of the running signal: deleted later.
            w->hide();
            list->removeItemWidget(item);
        }
        delete list->takeItem(r);
    };
    take(row);
    // The lone pinned row was row 0; its separator is now row 0.
    if (removeSeparator && list->count() > 0 && !qobject_cast<DocBtnItem*>(list->itemWidget(list->item(0))))
        take(0);
    updateItemList();
}

// Keeps the stored list and the shown list in step. row counts the separator and entry does not,
// so both are passed, and entries must be the list as it was before the removal.
void OpenPage::removeEntry(QListWidget* list, int row, int entry, const QVector<RecFileInfo>& entries, bool folder)
{
    int pinned = 0;
    for (const RecFileInfo& i : entries)
        pinned += i.isTop ? 1 : 0;
    // The separator goes along when the only pinned entry is removed and others remain. With P, a,
    // b the rows are P, separator, a, b: taking row 0 leaves the separator on top, and it is taken
    // too. A single entry on its own never had a separator. value() gives a default entry for an
    // index out of range, so -1 does no harm here.
    const bool loneSeparator = entries.value(entry).isTop && pinned == 1 && entries.size() > 1;
    if (folder)
        recent().delRecentFolder(entry);
    else
        recent().delRecentFile(entry);
    removeEntryRow(list, row, loneSeparator);
}

void OpenPage::recordEditPageEvents()
{
    DataFormat::data_event2("Edit", "SL127_Enter_Editpage_Success", "Open");
    DataFormat::data_eventShence("S_Enter_Editpage_Success", "S_Enter_Method", "open");
}

void OpenPage::showFirstUseGuide()
{
    if (HelpForFileMenu* help = m_frame ? m_frame->get<HelpForFileMenu>() : nullptr)
        help->showFirstUseGuide();
}

// Opens an entry of type 1. A file that is gone or has another suffix is reported and dropped from
// the recent list, while a file that merely fails to load keeps its entry.
void OpenPage::openLocalFile(const QString& path, int row, int entry, const QVector<RecFileInfo>& entries)
{
    const QFileInfo file(path);
    if (!file.exists()) {
        CustomMsgBox::showInformation(m_owner, QStringLiteral("Ramiflow"), tr("This document doesn't exist."));
        removeEntry(m_recentFiles, row, entry, entries, false);
        return;
    }
    // The suffix test ignores case, so "Plan.RMFX" passes. Only the part after the last dot
    // counts: "plan.rmfx.bak" is refused.
    if (file.suffix().compare(QLatin1String("rmfx"), Qt::CaseInsensitive) != 0) {
        CustomMsgBox::showInformation(m_owner, QStringLiteral("Ramiflow"), tr("This file has format error."));
        removeEntry(m_recentFiles, row, entry, entries, false);
        return;
    }
    DataFormat::data_event2("Open", "SL133_Click_to_Open_Computer_File", "Click_to_Open");
    // A document already open comes to the front instead of loading twice.
    RecentFilesForFileMenu* openFiles = frame()->get<RecentFilesForFileMenu>();
    if (openFiles && openFiles->openRecentFile(path, QString())) {
        if (m_backstage)
            m_backstage->close();
        return;
    }
    // Everything below depends on a successful load: the success events, the recent entry, closing
    // the menu, and the guide. A failed load leaves the File menu open.
    if (!frame()->commands<DocumentCommands>()->openDocumentFile(path))
        return;
    DataFormat::data_event2("Open", "SL130_Open_Computer_File_Success", "Click_to_Open");
    DataFormat::data_eventShence("S_Open_Success", "S_Open_Method", "Click_Computer");
    recent().addOpenFileInfo(path, 1, QString());
    if (m_backstage)
        m_backstage->close();
    recordEditPageEvents();
    showFirstUseGuide();
    m_frame->commands<FileMenuCommands>()->prepareForOpenedDocument();
}

void OpenPage::openRecentFileClicked()
{
    const int row = rowOfWidget(m_recentFiles, qobject_cast<QWidget*>(sender()));
    if (row < 0)
        return;
    const QVector<RecFileInfo> entries = recent().getRecentFiles();
    // A row equal to the number of entries is valid, because the separator adds one row: three
    // entries with one pinned fill rows 0 to 3.
    if (entries.isEmpty() || row > entries.size())
        return;
    const int e = entryForRow(entries, row);
    // The entry is copied, so it stays usable while the opening code below changes the stored
    // list.
    const RecFileInfo info = entries.at(e);
    switch (info.type) {
    case 1:
        openLocalFile(info.path, row, e, entries);
        break;
    case 2:
    case 3: {
        // Sign-in is offered first and the state is then read again. If the user is still not
        // signed in at that point, the click ends without a message.
        if (!CloudForCanvas::isSignedIn())
            if (AccountForCanvas* account = frame()->get<AccountForCanvas>())
                account->startSignIn();
        if (!CloudForCanvas::isSignedIn())
            return;
        // A cloud document already open in a tab is made current; another is downloaded.
        QString path = info.path;
        // Type 3 paths lose what stands before the first slash: "abc/x/y" becomes "/x/y". Without
        // a slash indexOf gives -1, qMax turns it into 0, and the path stays whole.
        if (info.type == 3)
            path = path.mid(qMax(0, path.indexOf(QLatin1Char('/'))));
        DocumentCommands* docs = frame()->commands<DocumentCommands>();
        if (docs->findOpenDocument(path, false) >= 0) {
            docs->openCloudFile(path, info.type == 3);
            if (m_backstage)
                m_backstage->close();
            // For type 3 outside the home market an already open document can still be brought
            // forward by the branch above, but one that is not open is refused here.
            recordEditPageEvents();
        } else if (info.type == 3 && !isHomeMarket()) {
            CustomMsgBox::showInformation(frame()->frameWindow(), tr("Open File"), tr("Failed to open file."));
        } else if (!docs->openCloudFile(path, info.type == 3)) {
            CustomMsgBox::showInformation(frame()->frameWindow(), tr("Open File"), tr("Failed to open file."));
        }
        break;
    }
    case 4:
        openDriveFileQuick(info.path, QStringLiteral("GoogleDrive"));
        break;
    case 5:
        openDriveFileQuick(info.path, QStringLiteral("Dropbox"));
        break;
    default:
        break;
    }
}

void OpenPage::openDriveFileQuick(QString fullPath, QString driveName)
{
    // One drive transfer at a time: a click during a running one is dropped.
    if (m_frame->commands<FileMenuCommands>()->isDriveBusy() || !m_view)
        return;
    // Looked up before the drive itself is checked, so a document that is already open can be
    // shown even where the drives cannot be reached.
    const int open = m_view->isDocumentOpened(fullPath);
    if (open >= 0) {
        JXDocument* doc = m_view->docByIndex(open);
        m_view->setActDocument(doc, true);
        if (MdiTitle* tabs = m_owner->findChild<MdiTitle*>())
            tabs->setCurrentDocument(doc);
        if (m_backstage)
            m_backstage->close();
        recordEditPageEvents();
        showFirstUseGuide();
        return;
    }
    // Any name other than the two known drives ends here, before an event is recorded or a
    // download starts.
    const bool google = driveName == QLatin1String("GoogleDrive");
    if (!google && driveName != QLatin1String("Dropbox"))
        return;
    DriveAccess* drives = m_frame->commands<DriveAccess>();
    if (!drives || isHomeMarket()) {
        const QString drive = google ? QStringLiteral("Google Drive") : driveName;
        CustomMsgBox::showInformation(m_owner, QStringLiteral("Ramiflow"),
                                      tr("This document is on %1, which this version of the program cannot reach. "
                                         "Download it from %1 and open it from your computer.")
                                          .arg(drive));
        return;
    }
    if (google) {
        DataFormat::data_event2("Open", "SL131_Click_to_Open_Google_Drive_File", "Google Drive");
    } else {
        DataFormat::data_event2("Open", "SL132_Click_to_Open_Dropbox_File", "Dropbox");
        DataFormat::data_eventShence("S_Open", "S_Open_Method", "Click_Dropbox");
    }
    drive::driveQuickBusy = true;
    const QString local = drives->downloadDriveFile(fullPath, driveName);
    // A local path means the download has finished, so the result is passed on with code 0,
    // together with the drive path that identifies the document. An empty path means failure.
    if (!local.isEmpty()) {
        openDriveFile(0, local, fullPath);
    } else {
        // The saved token was refused: the drive's page signs the user in again.
        m_owner->setCursor(Qt::ArrowCursor);
        // 4 and 3 match the location rows of Google Drive and Dropbox.
        if (FileMenuForCanvas* fileMenu = m_frame->get<FileMenuForCanvas>())
            fileMenu->showFileMenuOpen(google ? 4 : 3);
    }
    drives->waitJSCallFinished();
}

// Common end of a drive download, reached from the recent list and from the drive pages' signal.
// fileName is the local copy and remotePath the document's path on the drive. Code 0 opens the
// file, code 1 logs and reports a failure, and other codes just restore the cursor and clear the
// busy flag.
void OpenPage::openDriveFile(int replyCode, QString fileName, QString remotePath)
{
    if (remotePath.contains(QLatin1String("Dropbox"))) {
        DataFormat::data_event2("Open", "SL030_Open_Cloud_File_Success", "Dropbox");
        DataFormat::data_eventShence("S_Open_Success", "S_Open_Method", "Click_Dropbox");
    } else if (remotePath.contains(QLatin1String("GoogleDrive")))
        DataFormat::data_event2("Open", "SL030_Open_Cloud_File_Success", "Google Drive");
    DriveAccess* drives = m_frame->commands<DriveAccess>();
    if (drives) {
        drives->waitJSCallFinished();
        drives->driveFileOpened(remotePath);
    }
    if (replyCode == 0 && m_view) {
        const int open = m_view->isDocumentOpened(remotePath);
        // The open documents are searched by drive path and not by the local copy, so a second
        // download of the same document brings its tab forward instead of loading it twice.
        if (open >= 0) {
            JXDocument* doc = m_view->docByIndex(open);
            m_view->setActDocument(doc, true);
            if (MdiTitle* tabs = m_frame->tabStrip())
                tabs->setCurrentDocument(doc);
            if (m_backstage)
                m_backstage->close();
        } else {
            JXDocument::addTemplateFileName(fileName);
            JXDocument* doc = nullptr;
            // The view's document is read only after a successful load; otherwise doc would be
            // whatever document was active before and would be given the wrong path.
            if (frame()->commands<DocumentCommands>()->openDocumentFile(fileName))
                doc = m_view->document();
            if (doc) {
                // The drive path is what goes into the recent list, so a later click leads back to
                // the drive and not to the local copy.
                recent().addOpenFileInfo(remotePath, 0, QString());
                // The document was loaded from the local copy and takes its drive path here,
                // before its tab is updated.
                doc->setFilePath(QString(), remotePath);
                if (MdiTitle* tabs = m_frame->tabStrip())
                    tabs->updateDocumentTab(doc, true);
                if (m_backstage)
                    m_backstage->close();
                recordEditPageEvents();
                showFirstUseGuide();
                m_frame->commands<FileMenuCommands>()->refreshDisabledPanels(23);
            }
        }
    } else if (replyCode == 1) {
        RuningLog::errorLog(QStringLiteral("Open failed: ") + remotePath);
        CustomMsgBox::showInformation(m_owner, tr("Open File"), tr("Failed to open file."));
    }
    // Reached by each branch above, as nothing in this function returns early. An added early
    // return would leave the busy flag set and block later clicks on drive entries.
    m_owner->setCursor(Qt::ArrowCursor);
    drive::driveQuickBusy = false;
}

void OpenPage::openRecentFolderClicked()
{
    int row = rowOfWidget(m_recentFolders, qobject_cast<QWidget*>(sender()));
    // When the call did not come from a row of this list, the list is refilled and the first
    // folder is used.
    if (row < 0) {
        fillRecentFolders();
        row = 0;
    }
    DataFormat::data_event2("File", "Open", "Computer Recent Folders");
    const QVector<RecFileInfo> entries = recent().getRecentFolder();
    if (entries.isEmpty() || row > entries.size())
        return;
    const int e = entryForRow(entries, row);
    const QString folder = entries.at(e).path;
    // A path that exists but is a file is treated like a missing folder: it is reported and
    // removed from the recent list.
    if (!QFileInfo(folder).isDir()) {
        CustomMsgBox::showInformationButtons(m_owner, QStringLiteral("Ramiflow"), tr("The folder does not exist."),
                                             tr("OK"));
        removeEntry(m_recentFolders, row, e, entries, true);
        return;
    }
    const QStringList files = QFileDialog::getOpenFileNames(m_owner, tr("Open File"), folder,
                                                            ImportCommands::openFilters());
    // Several files can be chosen, and each is opened on its own, so one that fails does not stop
    // the rest. Cancelling the dialog gives an empty list, and nothing further happens.
    for (const QString& file : files) {
        const bool opened = frame()->commands<DocumentCommands>()->openDocumentFile(file);
        DataFormat::data_event2("Open", "SL133_Click_to_Open_Computer_File", "Click_to_Open");
        if (opened) {
            DataFormat::data_event2("Open", "SL130_Open_Computer_File_Success", "Click_to_Open");
            DataFormat::data_eventShence("S_Open_Success", "S_Open_Method", "Click_Computer");
            if (m_backstage)
                m_backstage->close();
            recordEditPageEvents();
            showFirstUseGuide();
        }
        // Lets the window repaint between files. User input is held back, so a click cannot start
        // another command in the middle of the loop.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        recent().addOpenFileInfo(file, 1, QString());
    }
    if (!files.isEmpty())
        m_frame->commands<FileMenuCommands>()->refreshDisabledPanels(23);
}

namespace {

// The entry row a floating button sits on, and the list that row is in.
struct FloatingTarget
{
    DocBtnItem* entry = nullptr;
    QListWidget* list = nullptr;
    int row = -1;
};

} // namespace

// The floating button is a child of the row it sits on, so its parent gives the entry, and a
// search through the lists gives the list and row. If the parent is no entry, or is in none of the
// lists, list stays null and row stays -1. Any of the lists may be null, for instance when there
// is no Save As page.
static FloatingTarget floatingTarget(QToolButton* button, QListWidget* files, QListWidget* folders,
                                     QListWidget* saveFolders)
{
    FloatingTarget t;
    t.entry = button ? qobject_cast<DocBtnItem*>(button->parentWidget()) : nullptr;
    if (!t.entry)
        return t;
    for (QListWidget* list : {files, folders, saveFolders})
        for (int r = 0; list && r < list->count(); ++r)
            if (list->itemWidget(list->item(r)) == t.entry) {
                t.list = list;
                t.row = r;
            }
    return t;
}

void OpenPage::docItemTop()
{
    SaveAsPage* saveAs = m_frame->commands<FileMenuCommands>()->saveAsPage();
    const FloatingTarget t = floatingTarget(DocBtnItem::s_topButton, m_recentFiles, m_recentFolders,
                                            saveAs ? saveAs->folderList() : nullptr);
    if (!t.list || t.row < 0)
        return;
    if (t.list == m_recentFiles) {
        // The list is redrawn only when the manager reports a move, since pinning changes the
        // order and may add the separator.
        if (recent().moveRecentFileTop(entryForRow(recent().getRecentFiles(), t.row)))
            fillRecentFiles();
    } else if (recent().moveRecentFolderTop(entryForRow(recent().getRecentFolder(), t.row))) {
        if (t.list == m_recentFolders)
            fillRecentFolders();
        else if (saveAs)
            saveAs->fillRecentFolders();
    }
}

void OpenPage::docItemNotTop()
{
    SaveAsPage* saveAs = m_frame->commands<FileMenuCommands>()->saveAsPage();
    const FloatingTarget t = floatingTarget(DocBtnItem::s_notTopButton, m_recentFiles, m_recentFolders,
                                            saveAs ? saveAs->folderList() : nullptr);
    if (!t.list || t.row < 0)
        return;
    if (t.list == m_recentFiles) {
        recent().moveRecentFileNotTop(entryForRow(recent().getRecentFiles(), t.row));
        fillRecentFiles();
        return;
    }
    // Reached for a folder row of either page, as file rows have returned above. Unpinning can
    // move the entry and the separator, so the list is rebuilt and not patched.
    recent().moveRecentFolderNotTop(entryForRow(recent().getRecentFolder(), t.row));
    if (t.list == m_recentFolders)
        fillRecentFolders();
    else if (saveAs)
        saveAs->fillRecentFolders();
}

void OpenPage::docItemClosed()
{
    SaveAsPage* saveAs = m_frame->commands<FileMenuCommands>()->saveAsPage();
    const FloatingTarget t = floatingTarget(DocBtnItem::s_closeButton, m_recentFiles, m_recentFolders,
                                            saveAs ? saveAs->folderList() : nullptr);
    if (!t.list || t.row < 0)
        return;
    if (t.list == m_recentFiles) {
        const QVector<RecFileInfo> entries = recent().getRecentFiles();
        // The entries are read once and used both to find the index and to decide about the
        // separator, so the two cannot disagree.
        removeEntry(m_recentFiles, t.row, entryForRow(entries, t.row), entries, false);
    } else {
        const QVector<RecFileInfo> entries = recent().getRecentFolder();
        const int e = entryForRow(entries, t.row);
        if (t.list == m_recentFolders) {
            removeEntry(m_recentFolders, t.row, e, entries, true);
        } else if (saveAs) {
            // The Save As page owns its list, so the folder is deleted from the store and that
            // page refills itself; removeEntry is kept for the two lists of this page.
            recent().delRecentFolder(e);
            saveAs->fillRecentFolders();
        }
    }
    if (m_recentFiles) {
        m_recentFiles->clearSelection();
        m_recentFiles->setCurrentRow(-1);
    }
}

void OpenPage::updateListStyle()
{
    for (QListWidget* list : {m_recentFiles, m_recentFolders})
        if (list)
            styleEntryList(list);
}

// Locations are refilled as well as restyled so that their icons are loaded again for the new
// skin; the chosen row is kept. The recent entries are not rebuilt here, only the style of their
// lists is renewed.
void OpenPage::updateSkin()
{
    const bool dark = isDarkSkin();
    for (QLabel* label : m_sectionLabels)
        styleSectionLabel(label, dark);
    styleLocations(m_leftFrame, m_locationTable);
    DocBtnItem::updateToolButtons();
    fillLocationList();
    updateListStyle();
    updateIcon(0);
}
