#pragma once
// The File menu's Open page: locations (Recent, Computer, Personal Cloud),
// the recent documents and recent folders lists with their pin, unpin and
// remove buttons, and the opening of every kind of recent entry.
#include <QPointer>
#include <QVector>

#include "BasePage.h"
#include "JXRecentFileManager.h"

class DocBtnItem;
class MdiView;
class NkToolButton;
class QFrame;
class QLabel;
class QListWidget;
class QStackedWidget;
class QTableWidgetItem;
class TableWidget;

class OpenPage : public BasePage
{
    Q_OBJECT
public:
    OpenPage(AppFrame* frame, MdiView* view, Qtitan::RibbonBackstageView* backstage, QObject* parent = nullptr);
    ~OpenPage() override;

    void init();
    void createDropboxPage();
    void fillRecentFiles();
    void fillRecentFolders();
    void updateItemList();
    void updateSkin() override;
    // Selects the location row without running the location change.
    void selectLocationRow(int row);

    // The entry a list row shows: pinned rows, one separator, then the others.
    static int entryForRow(const QVector<RecFileInfo>& entries, int row);
    // Rebuilds a list of entry rows (pinned block, separator, the others).
    static void fillEntryList(QListWidget* list, const QVector<RecFileInfo>& entries, const QString& objectName,
                              const QString& iconName, bool folders, bool disabledSeparator);
    // Location row texts, in order, for this build.
    // The rows of the location list, in the order of locationTexts().
    enum LocationRow { RecentRow, ComputerRow, PersonalCloudRow, DropboxRow, GoogleDriveRow };
    static QStringList locationTexts();

    QListWidget* recentFilesList() const { return m_recentFiles; }
    QListWidget* recentFoldersList() const { return m_recentFolders; }
    TableWidget* locationTable() const { return m_locationTable; }
    QStackedWidget* stack() const { return m_stack; }
    NkToolButton* browseCard() const { return m_browseCard; }
    QWidget* personalCloudView() const { return m_personalCloudView; }
    // The drive pages of the stack (null until the page was first shown).
    QWidget* dropboxPage() const { return m_dropboxPage; }
    QWidget* googleDrivePage() const { return m_googleDrivePage; }
    QList<QPointer<DocBtnItem>> docItems() const { return m_docItems; }

public slots:
    void openRecentFileClicked();
    void openRecentFolderClicked();
    void openItemClicked(QTableWidgetItem* current, QTableWidgetItem* previous);
    void openDriveFileQuick(QString fullPath, QString driveName);
    void openDriveFile(int replyCode, QString fileName, QString remotePath);
    void docItemNotTop();
    void docItemTop();
    void docItemClosed();

private:
    void buildContent();
    QWidget* createRecentDocumentsPage();
    QWidget* createComputerPage();
    QWidget* createPersonalCloudPage();
    void fillLocationList();
    void updateListStyle();
    void setupList(QListWidget* list);
    QLabel* sectionLabel(const QString& text, QWidget* parent);
    // Takes an entry row out; with removeSeparator the separator that followed a lone pinned row too.
    void removeEntryRow(QListWidget* list, int row, bool removeSeparator);
    static int rowOfWidget(QListWidget* list, QWidget* widget);
    void openLocalFile(const QString& path, int row, int entry, const QVector<RecFileInfo>& entries);
    void recordEditPageEvents();
    void showFirstUseGuide();
    void removeEntry(QListWidget* list, int row, int entry, const QVector<RecFileInfo>& entries, bool folder);

    MdiView* m_view = nullptr;
    QList<QPointer<DocBtnItem>> m_docItems;
    QListWidget* m_recentFiles = nullptr;
    QListWidget* m_recentFolders = nullptr;
    TableWidget* m_locationTable = nullptr;
    QFrame* m_leftFrame = nullptr;
    QLabel* m_title = nullptr;
    QList<QLabel*> m_sectionLabels;
    NkToolButton* m_browseCard = nullptr;
    QStackedWidget* m_stack = nullptr;
    QWidget* m_personalCloudView = nullptr;
    QWidget* m_dropboxPage = nullptr;
    QWidget* m_googleDrivePage = nullptr;
};
