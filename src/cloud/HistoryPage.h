#pragma once
// The saved versions of the active cloud document: a page of six states
// (signed out, loading, no versions, the list, a failed request, another
// account's document), the list drawn last version first, and the menu of a
// version (preview as an untitled copy, revert, delete). Requests go to the
// cloud API with the token only in the Authorization header; each waits at
// most 8 s and is aborted then.
#include <QFileInfo>
#include <QJsonArray>
#include <QMenu>
#include <QPointF>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QVector>
#include <QWidget>

class AppFrame;
class DownloadManager;
class HistoryList;
class JXDocument;
class QNetworkReply;
class QStackedWidget;

class HistoryPageNoLogin : public QWidget
{
    Q_OBJECT
public:
    explicit HistoryPageNoLogin(QWidget* parent = nullptr);
};

class HistoryPageLoading : public QWidget
{
    Q_OBJECT
public:
    explicit HistoryPageLoading(QWidget* parent = nullptr);
};

class HistoryPageNoHistory : public QWidget
{
    Q_OBJECT
public:
    explicit HistoryPageNoHistory(QWidget* parent = nullptr);
};

class HistoryPageOtherUserDoc : public QWidget
{
    Q_OBJECT
public:
    explicit HistoryPageOtherUserDoc(QWidget* parent = nullptr);
};

class HistoryPage;

class HistoryPageNetErr : public QWidget
{
    Q_OBJECT
public:
    explicit HistoryPageNetErr(HistoryPage* page, QWidget* parent = nullptr);

public slots:
    void updateHistoryPage();

private:
    HistoryPage* m_page = nullptr;
};

// One version's three texts and where they are drawn (unscaled pixels).
class HistoryListItem
{
public:
    HistoryListItem(const QString& date, const QString& time, const QString& description, int versionIndex);
    QString date, time, description;
    QPointF datePos{52, 12}, timePos{134, 12}, descriptionPos{52, 36};
    int versionIndex = -1; // index into the versions array
};

class MoreMenu;

class HistoryList : public QWidget
{
    Q_OBJECT
public:
    HistoryList(AppFrame* frame, QWidget* parent = nullptr);
    ~HistoryList() override;

    void setVersions(const QJsonArray& versions);
    QJsonArray versions() const { return m_versions; }
    const QVector<HistoryListItem>& items() const { return m_items; }
    double contentHeight() const { return m_contentHeight; }
    int selectedIndex() const { return m_selected; }
    void setSelectedIndex(int index) { m_selected = index; }
    AppFrame* frame() const { return m_frame; }
    MoreMenu* moreMenu() const { return m_menu; }
    // The item at a point of the list, -1 for none.
    int itemAt(const QPoint& pos) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QVector<HistoryListItem> m_items;
    double m_contentHeight = 0;
    int m_selected = -1;
    AppFrame* m_frame = nullptr;
    QJsonArray m_versions;
    MoreMenu* m_menu = nullptr;
};

class HistoryPageNormalHistory : public QWidget
{
    Q_OBJECT
public:
    HistoryPageNormalHistory(AppFrame* frame, QWidget* parent = nullptr);
    HistoryList* list() const { return m_list; }

private:
    HistoryList* m_list = nullptr;
};

class HistoryPage : public QWidget
{
    Q_OBJECT
public:
    enum Page { NoLogin, Loading, NoHistory, NormalHistory, NetErr, OtherUserDoc };

    HistoryPage(AppFrame* frame, QWidget* parent = nullptr);

    void refreshHistory(bool keepPage);
    int currentPage() const;
    QStackedWidget* pages() const { return m_stack; }
    HistoryPageNormalHistory* listPage() const { return m_listPage; }
    bool replied() const { return m_replied; }
    // The time limit of each request.
    static int s_waitMs;

    // The object key of a document for the user: the user name followed by
    // its file path (the cloud path for a cloud document).
    static QString objectKey(const QString& userName, const JXDocument* doc);

public slots:
    void getHistoryVersionList();

private:
    HistoryPageNormalHistory* m_listPage = nullptr;
    QStackedWidget* m_stack = nullptr;
    AppFrame* m_frame = nullptr;
    bool m_replied = false;
    QPointer<QNetworkReply> m_reply;
};

class MoreMenu : public QMenu
{
    Q_OBJECT
public:
    explicit MoreMenu(HistoryList* list, QWidget* parent = nullptr);
    DownloadManager* restoreDownloader() const { return m_restore; }
    DownloadManager* previewDownloader() const { return m_preview; }
    // The folder the versions are downloaded to.
    static QString downloadFolder();

public slots:
    void deleteVersion();
    void recoveryVersion();
    void previewVersion();
    void recoveryVersionProcess();
    void recoveryVersionSuccess(const QFileInfo& file, const QString& eTag);
    void recoveryVersionFail(int status);
    void previewVersionProcess();
    void previewVersionSuccess(const QFileInfo& file, const QString& eTag);
    void previewVersionFail(int status);
    void updateHistoryPage();

private:
    // The selected version's id; false when the index is outside the versions.
    bool selectedVersion(qint64* id) const;
    // Sends the request, waits for it (8 s at most) and aborts it then.
    void runRequest(const QByteArray& method, const QUrl& url, void (MoreMenu::*handler)());
    void downloadAddress(DownloadManager* downloader, bool preview);
    JXDocument* activeDocument() const;

    HistoryList* m_list = nullptr;
    DownloadManager* m_restore = nullptr;
    DownloadManager* m_preview = nullptr;
    QPointer<QNetworkReply> m_running;
    qint64 m_versionId = 0;
};
