#pragma once
// The File menu's pages and their state.
#include <QString>

#include "AppFrame.h"

class AccountPage;
class ImportPage;
class JXDocument;
class NewPage;
class OpenPage;
class PrintPage;
class QListWidget;
class JXView;
class SaveAsPage;
namespace Qtitan {
class RibbonBackstagePage;
}

class FileMenuCommands : public FrameCommands
{
    Q_OBJECT
public:
    explicit FileMenuCommands(AppFrame& frame) : FrameCommands(frame) {}

    // Options of the active document that the Options page edits while the File menu is open.
    struct PendingDocOptions
    {
        bool changed = false;
        bool calloutsInLayout = false;
        int timelineTurnWidth = 0;
        JXDocument* document = nullptr;   // the document the values belong to
    };
    PendingDocOptions& pendingDocOptions() { return m_pendingDocOptions; }
    // Options the Options page changed go to the document they were read from,
    // as one undo step, and only once. True when the page was laid out again.
    bool applyPendingDocOptions();

    // The pages are made when first asked for (the window makes them all, in
    // their order); pagesMade() tells whether they are, without making them.
    bool pagesMade() const { return m_openPage != nullptr; }
    OpenPage* openPage() const { frame().ensureBackstagePages(); return m_openPage; }
    SaveAsPage* saveAsPage() const { frame().ensureBackstagePages(); return m_saveAsPage; }
    OpenPage* createOpenPage();
    SaveAsPage* createSaveAsPage();
    int openLocationRow() const { return m_openLocationRow; }
    void setOpenLocationRow(int row) { m_openLocationRow = row; }
    int saveAsLocationRow() const { return m_saveAsLocationRow; }
    void setSaveAsLocationRow(int row) { m_saveAsLocationRow = row; }
    // The signed-in user's cloud folders ("" when nobody is signed in).
    // The user's root folders in the cloud ("" while signed out).
    QString personalCloudFolder() const;
    QString teamCloudFolder() const;
    // Location rows back to the first; the cloud folders of the signed-in user.
    void initBackstageState();
    // The drives' one busy flag (drive::driveQuickBusy).
    bool isDriveBusy() const;
    void setDriveBusy(bool busy);
    bool isActiveBackstagePage(QWidget* page) const;
    // The side panels told of the event when one of them is disabled.
    void refreshDisabledPanels(int eventCode);
    void prepareForOpenedDocument();
    // Takes every row and its widget out of the list.
    static void clearListWidget(QListWidget* list);

    // The Print page (a child of the window).
    PrintPage* printPage() const { frame().ensureBackstagePages(); return m_printPage; }
    PrintPage* createPrintPage();

    // The web pages: Cloud Documents and MindMap Gallery, their views built on first visit.
    void createCloudDocumentsPage();
    void createCommunityPage();
    void createCloudDocumentsView();
    void createCommunityView();
    Qtitan::RibbonBackstagePage* cloudDocumentsPage() const { frame().ensureBackstagePages(); return m_cloudDocumentsPage; }
    Qtitan::RibbonBackstagePage* communityPage() const { frame().ensureBackstagePages(); return m_communityPage; }
    QWidget* cloudDocumentsView() const { return m_cloudDocumentsView; }
    QWidget* communityView() const { return m_communityView; }
    // The File menu opened on its MindMap Gallery page.
    void jumpToBackstageGallery();
    // The gallery page became the active one (fromMenu: by a click on its entry).
    void communityPageShown(bool fromMenu);

    // The canvas view the ribbon's commands act on.
    JXView* commandView() const;

    NewPage* newPage() const { frame().ensureBackstagePages(); return m_newPage; }
    ImportPage* importPage() const { frame().ensureBackstagePages(); return m_importPage; }
    AccountPage* accountPage() const { frame().ensureBackstagePages(); return m_accountPage; }
    // Builds each page into the File menu (entries New, Import, Account) once;
    // the page made, or null when there is no File menu or it was made before.
    NewPage* createNewPage();
    ImportPage* createImportPage();
    AccountPage* createAccountPage();

public slots:
    void createDoc(QString docName);
    void updatePageBar(QString docName);
    // Saves the active document into the clicked recent folder of the Save As page.
    void saveRecentFolderClicked();

private:
    // The page goes with the window.
    void keepUntilWindowGoes(QObject* page);
    void reportViewEvent(int code);
    QWidget* buildWebPage(Qtitan::RibbonBackstagePage* page, int type, const QString& address);
    // The accepted answer's folder, "/" and the name without a known extension;
    // empty when the user gave up. A refused name is asked for again.
    QString acceptedSaveName(QString answer, const QString& filters, QString* selectedFilter);

    OpenPage* m_openPage = nullptr;
    PrintPage* m_printPage = nullptr;
    SaveAsPage* m_saveAsPage = nullptr;
    int m_openLocationRow = 0;
    int m_saveAsLocationRow = 0;
    PendingDocOptions m_pendingDocOptions;
    Qtitan::RibbonBackstagePage* m_cloudDocumentsPage = nullptr;
    Qtitan::RibbonBackstagePage* m_communityPage = nullptr;
    QWidget* m_cloudDocumentsView = nullptr;
    QWidget* m_communityView = nullptr;

    NewPage* m_newPage = nullptr;
    ImportPage* m_importPage = nullptr;
    AccountPage* m_accountPage = nullptr;
};
