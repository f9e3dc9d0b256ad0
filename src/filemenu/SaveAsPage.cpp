/*
 * Builds the File menu page that offers places to save a map to: a list of locations on the left
 * and a stack with one page per location on the right. init() makes both and selects the first
 * row, and from then on a change of the current row runs locationChanged(), which switches the
 * stack, stores the row and passes the choice on to the cloud or drive page. List rows and stack
 * pages share their index, so the pages have to be added in the order of LocationRow. init() adds
 * the Computer page; prepareCloudPages() has to run after it and adds the rest.
 */
#include "SaveAsPage.h"
#include "WebViewsForFileMenu.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "DataFormat.h"
#include "DocBtnItem.h"
#include "FileMenuCommands.h"
#include "CloudForCanvas.h"
#include "JXConfig.h"
#include "JXDocument.h"
#include "JXVersion.h"
#include "JXView.h"
#include "AppFrame.h"
#include "DocumentCommands.h"
#include "DriveAccess.h"
#include "NkToolButton.h"
#include "OpenPage.h"
#include "RibbonBackstageView.h"
#include "SensitiveData.h"
#include "TableWidget.h"
#include "UnitUtil.h"
#include "TipWidget.h"
#include "CloudPageView.h"
#include "style/ThemeStyle.h"

using namespace Qtitan;

SaveAsPage::SaveAsPage(AppFrame* frame, RibbonBackstageView* backstage, QObject* parent)
    : BasePage(frame, backstage, parent)
{
}

SaveAsPage::~SaveAsPage()
{
    // The QPointer reads null once the five-second timer has deleted the tip, and deleting null
    // does nothing.
    delete m_tip.data();
}

QStringList SaveAsPage::locationTexts()
{
    // Rows are dropped from the end alone, so the positions still match LocationRow: Computer
    // stays 0 and Personal Cloud stays 1.
    if (JXVersion::s_langPackingID == 4)
        return {tr("Computer"), tr("Personal Cloud")};
    return {tr("Computer"), tr("Personal Cloud"), tr("Dropbox"), tr("Google Drive")};
}

QStringList SaveAsPage::saveFilters()
{
    const QString pad(24, QLatin1Char(' '));
    return {QObject::tr("Halvex Ramiflow XML Files (*.rmfx)"),
            QObject::tr("Web Pages(*.html)"),
            QObject::tr("Adobe PDF(*.pdf)"),
            QObject::tr("Windows Bitmap(*.bmp;*.dib)"),
            QObject::tr("JPEG File Interchange Format(*.jpg;*.jpeg)") + pad,
            QObject::tr("Portable Network Graphics(*.png)"),
            QObject::tr("Tagged Image File Format(*.tiff)"),
            QObject::tr("Scalable Vector Graphics(*.svg)") + pad,
            QObject::tr("Word Format(*.docx)"),
            QObject::tr("Excel Format(*.xlsx)"),
            QObject::tr("PowerPoint Format(*.pptx)"),
            QObject::tr("MindManager Format(*.mmap)"),
            QObject::tr("PostScript Documents(*.ps)"),
            QObject::tr("Encapsulated PostScript(*.eps)")};
}

void SaveAsPage::init()
{
    // m_stack doubles as the mark that the page is built, so a second call returns here instead of
    // adding the page twice.
    if (!m_owner || m_stack)
        return;
    createPage(tr("Save As"), QStringLiteral("SaveAsToMenu"));
    m_stack = new QStackedWidget(m_page);
    m_stack->setObjectName(QStringLiteral("saveAsStack"));
    // Added before the other pages, so it takes stack index 0, the value of ComputerRow.
    createComputerPage();

    m_title = new QLabel(tr("Save As"), m_page);
    m_title->setFont(menuFont(13.5, 75));

    m_locationTable = createLocationTable(QStringLiteral("saveAsLocations"));
    m_locationTable->setCursor(Qt::ArrowCursor);
    m_locationTable->setFont(menuFont(10, QFont::Normal));
    // Connected before fillLocationList() runs, because that call ends by selecting row 0 and the
    // selection has to reach locationChanged().
    connect(m_locationTable, &QTableWidget::currentItemChanged, this, &SaveAsPage::locationChanged);
    m_leftFrame = layOutLocations(m_title, m_locationTable, m_stack, QStringLiteral("saveAsLeftFrame"), true);

    if (m_backstage)
        m_backstage->addPage(m_page, themeIcon(CoolArea, QStringLiteral("1_saveAs_normal.png"),
                                               QStringLiteral("1_saveAs_hover.png")));
    fillLocationList();
    updateListStyle();
}

void SaveAsPage::createComputerPage()
{
    if (!m_stack)
        return;
    m_computerPage = new QWidget(m_stack);
    m_computerPage->setObjectName(QStringLiteral("saveAsComputerPage"));
    m_computerLabel = new QLabel(tr("Computer"), m_computerPage);
    m_computerLabel->setFont(menuFont(13.5, 75));
    m_browseCard = new NkToolButton(m_computerPage);
    m_browseCard->setObjectName(QStringLiteral("saveAsBrowse"));
    m_browseCard->setFocusPolicy(Qt::NoFocus);
    m_browseCard->setCardSize(UnitUtil::dpiSize(172, 156));
    m_browseCard->setElidedText(tr("Browse"));
    m_browseCard->iconFrameSize = QSize();
    m_browseCard->roundness = 6;
    m_browseCard->showCheckedBorder = false;
    m_browseCard->imageCategory = CoolArea;
    m_browseCard->imageName = QStringLiteral("1_browse.png");
    m_browseCard->setToolTip(tr("Browse local file"));
    connect(m_browseCard, &QToolButton::clicked, frame()->commands<DocumentCommands>(), &DocumentCommands::saveAs);
    m_foldersLabel = new QLabel(tr("Recent Folders"), m_computerPage);
    m_foldersLabel->setFont(menuFont(13.5, 75));

    m_folderList = new QListWidget(m_computerPage);
    m_folderList->setObjectName(QStringLiteral("saveAsRecentFolders"));
    m_folderList->setResizeMode(QListView::Adjust);
    m_folderList->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_folderList->setSpacing(0);
    m_folderList->setFrameShape(QFrame::NoFrame);
    m_folderList->setFocusPolicy(Qt::NoFocus);
    m_folderList->setMovement(QListView::Static);
    m_folderList->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_folderList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_folderList->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Clicks are taken by the DocBtnItem widgets in the rows, connected in fillRecentFolders(), so
    // the list itself needs no selection.
    m_folderList->setSelectionMode(QAbstractItemView::NoSelection);

    auto* layout = new QVBoxLayout(m_computerPage);
    layout->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    layout->setContentsMargins(m_contentMargins);
    layout->setSpacing(UnitUtil::dpiValue(12));
    layout->addWidget(m_computerLabel);
    layout->addWidget(m_browseCard);
    layout->addSpacing(UnitUtil::dpiValue(32));
    layout->addWidget(m_foldersLabel);
    layout->addWidget(m_folderList, 1);
    m_stack->addWidget(m_computerPage);
}

// Makes the text shown in place of a drive page that cannot be offered. The label belongs to the
// parent passed in, and the caller still has to put it into the stack or a layout.
static QWidget* saveDrivePageMessage(const QString& drive, QWidget* parent)
{
    auto* label = new QLabel(
        SensitiveData::missingText("drivePage", SaveAsPage::tr("%1 needs the drive pages' address, and none is set up.").arg(drive))
            + QLatin1Char('\n') + SensitiveData::whereSetText(),
        parent);
    label->setObjectName(QStringLiteral("drivePageMessage"));
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    return label;
}

void SaveAsPage::prepareCloudPages()
{
    if (!m_stack)
        return;
    // Preparing leaves either a view or a message behind, so testing both keeps a later call from
    // adding a second page and shifting the drive pages' indexes.
    if (!m_personalCloudView && !m_personalCloudMessage)
        preparePersonalCloudPage();
    // Both drive pages are made in one go, so m_dropboxPage stands for the pair. A build without
    // the drive rows stops here too.
    if (JXVersion::s_langPackingID == 4 || m_dropboxPage)
        return;
    DriveAccess* drives = m_frame->commands<DriveAccess>();
    QWidget* view = drives ? drives->dropboxSaveView(m_stack) : nullptr;
    // One widget is added whether or not a view was made, which keeps Dropbox at index 2 and
    // Google Drive at 3.
    m_dropboxPage = view ? view : saveDrivePageMessage(tr("Dropbox"), m_stack);
    m_stack->addWidget(m_dropboxPage);
    auto* google = new QWidget(m_stack);
    google->setObjectName(QStringLiteral("saveGoogleDrivePage"));
    auto* layout = new QVBoxLayout(google);
    layout->setContentsMargins(0, 0, 0, 0);
    // With a Google Drive view available the container stays empty here; locationChanged() hands
    // it to showDriveLocation() when the row is chosen.
    if (!drives || !drives->googleDriveView())
        layout->addWidget(saveDrivePageMessage(tr("Google Drive"), google));
    m_googleDrivePage = google;
    m_stack->addWidget(google);
    for (int i = 0; i < m_stack->count(); ++i)
        if (i != m_stack->currentIndex())
            m_stack->widget(i)->hide();
}

void SaveAsPage::preparePersonalCloudPage()
{
    const QString address =
        JXVersion::s_langPackingID == 4 ? SensitiveData::s_cn_saveOnly : SensitiveData::s_com_saveOnly;
    // The view follows the sign-in; none for an address the service table refuses.
    WebViewsForFileMenu* views = frame() ? frame()->get<WebViewsForFileMenu>() : nullptr;
    // No service, no view and a view of another class all end as null here, so the message below
    // covers the three cases.
    auto* view = dynamic_cast<CloudPageView*>(views ? views->makeWebView(2, address) : nullptr);
    if (view) {
        m_personalCloudView = view;
        m_stack->addWidget(view->pageWidget());
    } else {
        auto* label = new QLabel((address.isEmpty()
                                     ? SensitiveData::missingText(JXVersion::s_langPackingID == 4 ? "saveOnly_cn"
                                                                                                  : "saveOnly_com",
                                                                  tr("The personal cloud needs a service address, "
                                                                     "and none is set up."))
                                     : tr("The personal cloud's address is not a trusted service address."))
                                     + QLatin1Char('\n') + SensitiveData::whereSetText(),
                                 m_stack);
        label->setObjectName(QStringLiteral("personalCloudMessage"));
        label->setAlignment(Qt::AlignCenter);
        label->setWordWrap(true);
        m_personalCloudMessage = label;
        // The message takes index 1 just as the view would, so PersonalCloudRow has a page either
        // way.
        m_stack->addWidget(label);
    }
}

void SaveAsPage::fillLocationList()
{
    if (!m_locationTable)
        return;
    const QStringList texts = locationTexts();
    const QVector<LocationIcon> icons = {
        {CoolArea, QStringLiteral("1_computer_normal.png"), QStringLiteral("1_computer_hover.png")},
        {CoolArea, QStringLiteral("1_personalCloud_normal.png"), QStringLiteral("1_personalCloud_hover.png")},
        {BackstageArea, QStringLiteral("1_dropbox.png"), QStringLiteral("1_dropbox_hover.png")},
        {CoolArea, QStringLiteral("1_personalCloud_normal.png"), QStringLiteral("1_personalCloud_hover.png")}};
    {
        // The table sends no signals while its rows are removed and refilled, so locationChanged()
        // does not run on a half-filled table.
        const QSignalBlocker blocker(m_locationTable);
        m_locationTable->setRowCount(0);
        m_locationTable->clear();
        fillLocationRows(m_locationTable, texts, icons);
        // Leaves no current cell, so selecting (0, 0) after the block is a real change and emits
        // currentItemChanged.
        m_locationTable->setCurrentCell(-1, -1);
    }
    m_locationTable->setCurrentCell(0, 0);
}

void SaveAsPage::locationChanged(QTableWidgetItem* current, QTableWidgetItem*)
{
    // A negative row means there was nothing to switch to, and it must not reach widget(row)
    // below.
    const int row = switchLocation(current, m_locationTable, m_stack);
    if (row < 0)
        return;
    m_frame->commands<FileMenuCommands>()->setSaveAsLocationRow(row);
    if (row == ComputerRow)
        DataFormat::data_event2("Save", "SL033_Save_Computer");
    else if (row == PersonalCloudRow)
        DataFormat::data_event2("Save", "SL098_Save_Personal_Cloud");
    if (row == DropboxRow || row == GoogleDriveRow) {
        const QString drive = row == DropboxRow ? QStringLiteral("Dropbox") : QStringLiteral("GoogleDrive");
        // The QPointer is copied into the timer's lambda, as the object could be gone five
        // milliseconds later; it is also the timer's context, so its destruction cancels the call.
        if (QPointer<DriveAccess> drives = m_frame->commands<DriveAccess>()) {
            drives->showDriveLocation(drive, m_stack->widget(row), false);
            // The page asks for the place once it shows.
            QTimer::singleShot(5, drives, [drives, drive] {
                if (drives)
                    drives->saveDriveView(drive, true);
            });
        }
        DataFormat::data_event2("Save", row == DropboxRow ? "SL100_Click_to_Save_Dropbox" : "SL099_Click_to_Save_Google_Drive");
    }
    // Sent at each selection, so the page gets the active document's present file name; without a
    // document it gets an empty string. There is no view to tell when the message label took its
    // place.
    if (row == PersonalCloudRow && m_personalCloudView) {
        JXView* view = m_frame->canvasJXView();
        JXDocument* doc = view ? view->m_document : nullptr;
        m_personalCloudView->sendFileNameToPage(doc ? doc->fileSaveName() : QString());
    }
    m_stack->widget(row)->show();
}

void SaveAsPage::fillRecentFolders()
{
    if (!m_owner || !m_folderList)
        return;
    OpenPage::fillEntryList(m_folderList, config().recentFileManager().getRecentFolder(),
                            QStringLiteral("Save_Folder_List"), QStringLiteral("1_folder.png"), true, true);
    for (DocBtnItem* b : folderItems())
        if (b)
            connect(b, &QToolButton::clicked, m_frame->commands<FileMenuCommands>(), &FileMenuCommands::saveRecentFolderClicked);
    if (OpenPage* open = m_frame->commands<FileMenuCommands>()->openPage())
        open->updateItemList();
}

QList<DocBtnItem*> SaveAsPage::folderItems() const
{
    QList<DocBtnItem*> items;
    // Works before init() too, giving an empty list. A row whose widget is not a DocBtnItem adds a
    // null, which keeps list positions equal to row numbers, so callers have to test the entries.
    for (int r = 0; m_folderList && r < m_folderList->count(); ++r)
        items.append(qobject_cast<DocBtnItem*>(m_folderList->itemWidget(m_folderList->item(r))));
    return items;
}

void SaveAsPage::setCurrentCell(int row, int column)
{
    // Moving the current cell fires currentItemChanged, so this also switches the visible page
    // through locationChanged().
    if (m_locationTable)
        m_locationTable->setCurrentCell(row, column);
}

QString SaveAsPage::itemText(int row, int column) const
{
    QTableWidgetItem* item = m_locationTable ? m_locationTable->item(row, column) : nullptr;
    return item ? item->text() : QString();
}

TipWidget* SaveAsPage::cloudSaveTip() const
{
    return m_tip.data();
}

int SaveAsPage::rowCount() const
{
    return m_locationTable ? m_locationTable->rowCount() : 0;
}

void SaveAsPage::showCloudSaveTip()
{
    if (!m_tip)
        m_tip = new TipWidget(2, m_owner);
    m_tip->setContent(tr("Save to personal cloud for easy viewing across devices anytime, anywhere~"), true);
    m_tip->setPlacement(1, m_tip->width() / 4);
    config().cloudSaveTipShown = true;
    m_tip->raise();
    m_tip->show();
    const QString lang = JXVersion::langBrev();
    // The horizontal place depends on the interface language: 135 for cn and ch, 185 for es, 165
    // otherwise, scaled for the screen together with the vertical 170.
    const int x = (lang == QLatin1String("cn") || lang == QLatin1String("ch")) ? 135
                  : lang == QLatin1String("es")                                 ? 185
                                                                                 : 165;
    m_tip->move(UnitUtil::dpiPoint(QPoint(x, 170)));
    // The lambda holds a QPointer, so a tip destroyed before the five seconds are over leaves null
    // to delete. If the page goes first, its destructor deletes the tip and the timer call is
    // dropped.
    QPointer<TipWidget> tip = m_tip;
    QTimer::singleShot(5000, this, [tip]() { delete tip.data(); });
}

void SaveAsPage::updateListStyle()
{
    if (!m_folderList)
        return;
    styleEntryList(m_folderList);
}

void SaveAsPage::updateSkin()
{
    const bool dark = isDarkSkin();
    styleLocations(m_leftFrame, m_locationTable);
    for (QLabel* label : {m_computerLabel, m_foldersLabel})
        if (label)
            styleSectionLabel(label, dark);
    // Rebuilds the rows with their icons, which also returns the selection to Computer and runs
    // locationChanged() again.
    fillLocationList();
    updateListStyle();
    updateIcon(6);
}
