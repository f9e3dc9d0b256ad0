#pragma once
// The File menu's Save As page: locations (Computer, Personal Cloud), the
// Browse card and the recent folders, and the cloud-save tip.
#include <QPointer>

#include "BasePage.h"

class DocBtnItem;
class NkToolButton;
class QFrame;
class QLabel;
class QListWidget;
class QStackedWidget;
class QTableWidgetItem;
class TableWidget;
class TipWidget;
class CloudPageView;

class SaveAsPage : public BasePage
{
    Q_OBJECT
public:
    SaveAsPage(AppFrame* frame, Qtitan::RibbonBackstageView* backstage, QObject* parent = nullptr);
    ~SaveAsPage() override;

    void init();
    void prepareCloudPages();
    void fillRecentFolders();
    QList<DocBtnItem*> folderItems() const;
    void setCurrentCell(int row, int column);
    QString itemText(int row, int column) const;
    int rowCount() const;
    void showCloudSaveTip();
    void updateSkin() override;

    // Location row texts, in order, for this build.
    // The rows of the location list, in the order of locationTexts().
    enum LocationRow { ComputerRow, PersonalCloudRow, DropboxRow, GoogleDriveRow };
    static QStringList locationTexts();
    // The twelve filters of the recent-folder save dialog.
    static QStringList saveFilters();

    QListWidget* folderList() const { return m_folderList; }
    TableWidget* locationTable() const { return m_locationTable; }
    QStackedWidget* stack() const { return m_stack; }
    NkToolButton* browseCard() const { return m_browseCard; }
    CloudPageView* personalCloudView() const { return m_personalCloudView; }
    // The drive pages of the stack (null until the page was first prepared).
    QWidget* dropboxPage() const { return m_dropboxPage; }
    QWidget* googleDrivePage() const { return m_googleDrivePage; }
    TipWidget* cloudSaveTip() const;

public slots:
    void locationChanged(QTableWidgetItem* current, QTableWidgetItem* previous);

private:
    void createComputerPage();
    void preparePersonalCloudPage();
    void fillLocationList();
    void updateListStyle();

    QStackedWidget* m_stack = nullptr;
    QFrame* m_leftFrame = nullptr;
    QLabel* m_title = nullptr;
    QLabel* m_computerLabel = nullptr;
    QLabel* m_foldersLabel = nullptr;
    QWidget* m_computerPage = nullptr;
    NkToolButton* m_browseCard = nullptr;
    TableWidget* m_locationTable = nullptr;
    QListWidget* m_folderList = nullptr;
    CloudPageView* m_personalCloudView = nullptr;
    QWidget* m_personalCloudMessage = nullptr;
    QWidget* m_dropboxPage = nullptr;
    QWidget* m_googleDrivePage = nullptr;
    QPointer<TipWidget> m_tip;
};
