#pragma once
// The topic-link worker: every request of the topic links to the cloud
// service, made on a thread of its own. The controller (DoubleLinkedUnitil)
// calls its slots through queued signals and takes its answers as signals.
#include <QHash>
#include <QJsonDocument>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVector>

#include "DLinkedNodeInfo.h"

class JXDocument;
class QNetworkAccessManager;
class QNetworkReply;
class QNetworkRequest;
class QUrl;
class QUrlQuery;

class DoubleLinkedCore : public QObject
{
    Q_OBJECT
public:
    explicit DoubleLinkedCore(QObject* parent = nullptr);

    // Every request gives up after this long (milliseconds).
    static int s_timeoutMs;
    // Reply envelope: HTTP 200, a JSON body and "status" "success".
    enum class Envelope { Good, HttpError, NotJson, NotSuccess };
    static Envelope readEnvelope(QNetworkReply* reply, QJsonDocument* json, int* httpStatus);
    // readEnvelope, and on a failure sigNetworkErr of the type (the HTTP status, -1000 not JSON,
    // -2000 refused); true for a good reply.
    bool readGoodEnvelope(QNetworkReply* reply, int errType, QJsonDocument* json);
    // Percent-encodes every UTF-8 byte but letters, digits and "-._~".
    static QString percentEncoded(const QString& text);
    // Name of a recent cloud file: the last segment of its object path without ".rmfx".
    static QString recentFileName(const QString& objectPath);
    // The local file a target download lands in: one plain name component of
    // path inside folder; empty when path has none.
    static QString downloadTarget(const QString& folder, const QString& path);

signals:
    void sigQueryResult(const QVector<DLinkedData>& vecDLinkedData, bool isAppend);
    void sigDownloadFinished(uint status, const QString& filePath, const QString& eTag, const QString& idStr,
                             const QString& path);
    // pageID and objKey name the page the list is for.
    void sigGetPageDLineNodesFinished(qlonglong fileID, const QList<DLinkedNodeInfo>& nodes, const QString& pageID,
                                      const QString& objKey);
    void sigiNewFileID(qlonglong fileID);
    void sigiNewToFileID(qlonglong fileID);
    void sigNewNodeID(qlonglong nodeID);
    void sigSendShapeInfoToUI(const QVector<DLinkedData>& vecDLinkedData);
    void sigSendShapeInfoToText(const QVector<DLinkedData>& vecDLinkedData);
    void sigGetFileInfo(double exp, const QString& sign, const QString& path, const QString& idStr);
    void sigGetFileID(JXDocument* doc, const QString& fileID);
    void sigNetworkErr(int type, int statusCode);
    void sigGetRecentFiles(const QVector<DLinkedData>& vecDLinkedData);

public slots:
    void queryFileID(const QString& cloudObj, const QString& userID, const QString& token);
    QString blockQueryFileID(const QString& cloudObj, const QString& userID, const QString& token);
    void slotQueryFileID(JXDocument* doc, const QString& cloudObj, const QString& userID, const QString& token);
    void sendDLinkedJson(const QJsonDocument& docJson, const QString& cloudObj, const QString& userID,
                         const QString& token);
    void queryKeyword(const QString& userID, const QString& token, const QString& keyword, uint index);
    void openTargetFile(const QString& userID, const QString& token, const QString& fileID, const QString& idStr);
    void startDownload(double exp, const QString& sign, const QString& path, const QString& idStr);
    void createNewDLinkNode(const QString& userID, const QString& cloudObj, const QString& token,
                            const DLinkedNodeInfo& nodeInfo);
    void createNewDLinkNode2(const QString& userID, const QString& token, const QString& fromCloudObj,
                             const QString& toCloudObj, const DLinkedNodeInfo& nodeInfo);
    void getTargetFileID(const QString& userID, const QString& cloudObj, const QString& token);
    void getTargetFileID2(const QString& userID, const QString& token, const QString& fromCloudObj,
                          const QString& toCloudObj);
    void getPageDLinkedNodes(const QString& userID, const QString& token, const QString& objKey,
                             const QString& pageID);
    void deleteDLinkedNode(const QString& userID, const QString& token, const QString& nodeID);
    void modifyDLinkedNode(const QString& userID, const QString& token, const QString& nodeID,
                           const DLinkedNodeInfo& nodeInfo);
    void getDLinkedShapeInfo(const QString& userID, const QString& token, const QStringList& shapes, bool forUI);
    void deleteEsPageInfoReal(const QString& userID, const QString& token, const QString& indexs);
    void deleteEsPageInfo(const QString& userID, const QString& token, const QString& cloudObj,
                          const QString& pageID);
    void getRecentFile(const QString& userID, const QString& token);

private slots:
    void queryFileIDFinished();
    void realSendDLinkedJson();
    void queryHandle();
    void getDownLoadInfo();
    void pageNodesHandle();
    void getDLinkedShapeInfoFinished();
    void getRecentFileFinished();

private:
    QNetworkRequest request(const QString& path, const QUrlQuery& query, const QString& token,
                            const QByteArray& contentType, bool xhr = false) const;
    enum class Verb { Get, Post, Delete };
    // Sends request; done (a slot of this object) handles the finished reply, else it is just deleted.
    QNetworkReply* send(Verb verb, const QNetworkRequest& request, void (DoubleLinkedCore::*done)() = nullptr,
                        const QByteArray& body = QByteArray());
    // In a reply slot: the finished reply (its sender), deleted when control returns to the loop.
    QNetworkReply* finishedReply();
    // readEnvelope for the list answers: on a failure sigNetworkErr(1, the HTTP status or 0).
    bool readListEnvelope(QNetworkReply* reply, QJsonDocument* json);
    static QString linkPath(const QString& userID, const QString& tail);
    QNetworkRequest saveLinkRequest(const DLinkedNodeInfo& node) const;
    QNetworkReply* sendFileInfo(const QString& cloudObj, const QString& userID, const QString& token,
                                void (DoubleLinkedCore::*done)());
    static QUrlQuery linkItems(const DLinkedNodeInfo& node);
    static QString fileIdOf(const QJsonDocument& json);
    QNetworkAccessManager* manager();
    void saveEsObj(const QString& userID, const QString& token, const QByteArray& body);
    void resumePendingQueries();
    void dropPendingQueries(const QString& cloudObj);
    void fetchTarget(QNetworkReply* reply, const QString& path, class QSaveFile* out);

    QNetworkAccessManager* m_manager = nullptr;
    QString m_userID;
    QString m_token;
    QHash<QString, QString> m_fileIds;                 // cloud object key -> file id (found ones only)
    QHash<QNetworkReply*, QString> m_lookups;          // lookups in flight
    QHash<QNetworkReply*, QJsonDocument> m_uploads;    // index uploads waiting for the file id
    QList<QPair<QString, QString>> m_pending;          // (key, page id) waiting for the file id
    quint64 m_searchSeq = 0;                           // the latest keyword search
};
