#pragma once
// The topic-link controller: watches the in-place editor for "@", "[[" and
// two "【", feeds the search pop-up, writes chosen links into topic texts,
// keeps link ranges in step with edits and with the service, and follows links.
// The service work is the worker's (DoubleLinkedCore, on its own thread).
#include <QJsonDocument>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPoint>
#include <QPointer>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>

#include "DLinkedNodeInfo.h"

class AppFrame;
class DoubleLinkedDlg;
class DoubleLinkedQueryDlg;
class JXDocument;
class JXMMShape;
class JXPage;
class JXText;
class MdiView;
class QTextEdit;
class QWidget;

// What the controller shows through the window: the two pop-ups (made on
// first use when make is true) and the guide bubbles.
class LinkGuides
{
public:
    virtual ~LinkGuides() = default;
    virtual DoubleLinkedDlg* searchPopup(bool make) = 0;
    virtual DoubleLinkedQueryDlg* linkedByPopup(bool make) = 0;
    virtual void showGuideDLinkedJump() = 0;
    virtual void showGuideDLinkedShow() = 0;
};

class DoubleLinkedUnitil : public QObject
{
    Q_OBJECT
public:
    static DoubleLinkedUnitil* instance();

    // Set once by the window; every operation returns at once before.
    void setMainWindow(AppFrame* frame, LinkGuides* guides);
    AppFrame* mainWindow() const { return m_frame; }
    DoubleLinkedDlg* searchDlg(bool make = false) const;
    DoubleLinkedQueryDlg* queryDlg(bool make = false) const;
    QTextEdit* scratchEdit() const { return m_scratchEdit; }

    // True when a page of the document's text or topics links, or is linked.
    static bool pageHasLinks(const JXPage* page);
    // Asks before deleting a page with links; a page that may go leaves the search index.
    static bool confirmPageDelete(JXPage* page, const QString& cloudObj, QWidget* parent = nullptr);
    // The key a cloud document is known by on the service: the user's root
    // followed by the cloud path; empty for a local document or when signed out.
    static QString getCloudObj(const QString& remotePath);
    // The cloud path of a service object path: a leading user root removed.
    static QString remotePathOf(const QString& objectPath);

    bool checkSignedIn(bool showMessage);
    int findTriggerPos() const;
    QString keywordFrom(int pos) const;
    QPair<QString, int> currentKeyword() const;
    void resetQueryPaging();
    void insertDLinkedText(const QString& text, const DLinkedData& data);
    static void resetTypingFormat(JXText* text, QTextEdit* editor);
    static bool checkTextCursor(JXText*, QTextEdit*) { return false; }
    // A link of text holds the position: startPos < pos <= endPos, or a run at 0 for 0.
    static int findDLinkedNodeAt(const JXText* text, int pos);
    static int findDLinkedNodeOverlapping(const JXText* text, int position, int charsRemoved);
    static bool containsAnyChar(const QString& text, const QString& keyword);
    // The index document of a cloud document (its pages' topic texts).
    static QJsonDocument dLinkedJson(JXDocument* doc);

    int keywordPos = -1;
    const QVector<DLinkedData>& queryResults() const { return m_queryResults; }
    int queryPageIndex() const { return m_queryPageIndex; }
    int shownResultCount() const { return m_shownResultCount; }
    const QSet<int>& linkedTopicIDs() const { return m_linkedTopicIDs; }
    int pendingFileIdLookups() const { return m_awaitingFromFile.size(); }

signals:
    void sigQueryKeyword(const QString& userID, const QString& token, const QString& keyword, uint index);
    void sigGetRecentFile(const QString& userID, const QString& token);
    void sigGetTargetFileID(const QString& userID, const QString& cloudObj, const QString& token);
    void sigGetTargetFileID2(const QString& userID, const QString& token, const QString& fromCloudObj,
                             const QString& toCloudObj);
    void sigCreateNewDLinkNode(const QString& userID, const QString& cloudObj, const QString& token,
                               const DLinkedNodeInfo& node);
    void sigCreateNewDLinkNode2(const QString& userID, const QString& token, const QString& fromCloudObj,
                                const QString& toCloudObj, const DLinkedNodeInfo& node);
    void sigSendDLinkedJson(const QJsonDocument& docJson, const QString& cloudObj, const QString& userID,
                            const QString& token);
    void sigDeleteDLinkNode(const QString& userID, const QString& token, const QString& nodeID);
    void sigModifyDLinkedNode(const QString& userID, const QString& token, const QString& nodeID,
                              const DLinkedNodeInfo& node);
    void sigGetDLinkedShapeInfo(const QString& userID, const QString& token, const QStringList& shapes, bool forUI);
    void sigOpenTargetFile(const QString& userID, const QString& token, const QString& fileID, const QString& idStr);
    void sigStartDownload(double exp, const QString& sign, const QString& path, const QString& idStr);
    void sigDeleteEsPageInfo(const QString& userID, const QString& token, const QString& cloudObj,
                             const QString& pageID);
    void sigGetPageDLineNodes(const QString& userID, const QString& token, const QString& objKey,
                              const QString& pageID);
    void sigQueryFileID(JXDocument* doc, const QString& cloudObj, const QString& userID, const QString& token);
    void sigInputChar();

public slots:
    // ---- making links
    void textContentsChange(int position, int charsRemoved, int charsAdded);
    void queryKeyword(const QString& keyword, uint pageIndex = 1);
    void setQueryResultToUI(const QVector<DLinkedData>& results, bool isAppend);
    void appendQuery();
    void retryQuery();
    void showRecentFiles(const QVector<DLinkedData>& results);
    void clearKeywordPos();
    void hideDlg();
    void selectDoubleLinked(const btdp::DoubleLinkedData& data);
    void getTargetFileID(const QString& cloudObj);
    void getTargetFileID(const QString& fromCloudObj, const QString& toCloudObj);
    void updateFileIDForCreate(qlonglong fileID);
    void updateToFileIDForCreate(qlonglong fileID);
    void createNewDLinkNode(const QString& cloudObj, const DLinkedNodeInfo& node);
    void createNewDLinkNode(const QString& fromCloudObj, const QString& toCloudObj, const DLinkedNodeInfo& node);
    void saveTmpNodes(JXDocument* doc);
    void savedDLinked(JXDocument* doc, const QString& cloudObj);
    void queryFileIDFinished(JXDocument* doc, const QString& fileID);
    void sendActDocDLinkedJson();
    void getPageDLineNodes(const QString& objKey, const QString& pageID);
    void showLinkedInfo(JXMMShape* topic, const QPoint& globalPos);
    void updateToNodeIDForCreate(qlonglong nodeID);
    void queryFileID(JXDocument* doc);
    void saveAll(JXDocument* doc, const QString& cloudObj);
    // ---- keeping links in step and following them
    void handlePageDLinkedNodes(qlonglong fileID, const QList<DLinkedNodeInfo>& nodes, const QString& pageID,
                                const QString& objKey);
    void updateShapeDLinkedText(const QVector<DLinkedData>& targets);
    void updateDLinkedNodeText(const QStringList& keys);
    void getDLinkedShapeInfo(const QStringList& shapes);
    void showQueryLinkedInfo(const QVector<DLinkedData>& records);
    void querySelectDLinked(const btdp::DoubleLinkedData& record);
    void openCloudFile(qlonglong fileID, qlonglong pageID, qlonglong shapeID);
    void getDownloadInfo(double exp, const QString& sign, const QString& path, const QString& idStr);
    void downloadFinished(uint status, const QString& filePath, const QString& eTag, const QString& idStr,
                          const QString& path);
    void gotoTarget(const QString& pageID, const QString& shapeID);
    void deleteEsPageInfo(const QString& cloudObj, const QString& pageID);
    void deleteDLinkNode(const QString& nodeID);
    void modifyDLinkedNode(const QString& nodeID, const DLinkedNodeInfo& node);
    void networkErr(int type, int statusCode);
    // The active page's links from the service (a page became active).
    void requestActivePageLinks();

private:
    DoubleLinkedUnitil();
    MdiView* view() const;
    JXText* editedText() const;
    void refreshUser();
    void shiftDLinkedNodes(JXText* text, int position, int charsRemoved, int charsAdded);
    void placePageNode(JXPage* page, qint64 fileID, const DLinkedNodeInfo& node, QSet<JXText*>& texts,
                       QHash<JXMMShape*, int>& oldCounts);
    void relayoutTopics(JXPage* page, const QList<JXMMShape*>& topics);
    void showSearchDlg();
    bool wouldQuery(const QString& keyword);
    bool searchShown() const;
    void restoreCursors();

    AppFrame* m_frame = nullptr;
    LinkGuides* m_guides = nullptr;
    QString m_userID;
    QString m_token;
    QList<QPointer<JXDocument>> m_awaitingFromFile;   // documents whose file id was asked for new links
    QSet<int> m_linkedTopicIDs;
    QTextEdit* m_scratchEdit = nullptr;
    QVector<DLinkedData> m_queryResults;
    int m_queryPageIndex = 1;
    int m_shownResultCount = 0;
    bool m_inChange = false;
    QPoint m_linkedByPos;
};
