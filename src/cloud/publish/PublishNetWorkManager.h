#pragma once
// Client of the community gallery: hot tags, a published work's information,
// the publish package, its upload policy, the upload file by file and the
// publish or update request. Every request has its own time-out; the token
// travels only in the Authorization header.
#include <QImage>
#include <QObject>
#include <QVector>
#include <QPointer>
#include <QStringList>
#include <memory>

#include "CloudRequest.h"
#include "CloudServerStrings.h"
#include "UserInfo.h"

class AppFrame;
class JXDocument;
class QNetworkAccessManager;
class QNetworkReply;
class QTemporaryDir;

// Tells the client, from the worker threads, that a package's pictures are written.
class PublishPackageNotifier : public QObject
{
    Q_OBJECT
signals:
    void written(int serial);
};

class PublishNetWorkManager : public QObject
{
    Q_OBJECT
public:
    // Time-out of every request of the client.
    static constexpr int kRequestTimeoutMs = 30000;

    explicit PublishNetWorkManager(QObject* parent = nullptr);
    ~PublishNetWorkManager() override;

    void requestHotTags();
    void requestWorkInfo(const QString& userId, const QString& token, const QString& workId, const QString& obj);
    // Writes the package of d into a fresh private folder and lists exactly its
    // files for the upload. False for no document or when nothing was written.
    bool buildPackage(JXDocument* d);
    // The document whose package the next policy reply builds and uploads (the
    // package needs the reply's address, so it is written only then).
    void setPackageDocument(JXDocument* d);
    void requestPublishPolicy(const QString& userId, const QString& token);
    void requestUpdatePolicy(const QString& userId, const QString& token, const QString& workId);
    // Sends the update; while an update's uploads run, it goes once they all succeeded.
    void updateWork(const QString& userId, const QString& token, const QString& workId);

    // Decimal text with at most six significant digits, no trailing zeros.
    static QString priceText(double price);
    // "obj" of the publish request.
    QString objectPath() const;
    // The publish request's form fields, in the service's order.
    CloudRequest::Pairs publishFields() const;
    // The package folder of the running chain (ends with "/"), empty when none.
    QString packageFolder() const;
    // True while policy, uploads or the final request of a chain are out.
    bool isBusy() const { return m_chainRunning; }
    QNetworkAccessManager* networkManager() const { return m_netManager; }

    // The frame whose current document gives "page_num" (the main window's client only).
    AppFrame* m_mainWindow = nullptr;
    CloudServerStrings m_target;
    UserInfo m_userInfo;
    QString m_title;
    QString m_description;
    QStringList m_tags;
    double m_price = 0;
    bool m_allowCopy = false;
    bool m_memberFree = false;
    bool m_updateMode = false;
    QString m_remotePath;

signals:
    void hotTag(const QStringList& tags);
    void publishInfo(const QString& title, const QString& description, bool allowCopy, bool memberFree,
                     const QStringList& tags, double price);
    void netWorkError(int code);
    // The chain stopped for a reason the network does not name (reason says it).
    void publishStopped(const QString& reason);
    void illegalWordError(const QString& illegalWord);
    void publishFinish(bool isPay);

private:
    struct PackageImage
    {
        QImage image;
        QString path;
    };
    // Everything of the package but the pictures, which it hands back to be encoded.
    bool writePackage(JXDocument* d, QVector<PackageImage>* images);
    // Lists the written package for the upload; false when it is empty.
    bool finishPackage();
    // Encodes the pictures on worker threads; the chain goes on in onPackageImagesWritten.
    void writeImagesInBackground(const QVector<PackageImage>& images);
    void onPackageImagesWritten(int serial);
    static bool homeMarket();
    static QString langText();
    // A GET whose finished reply goes to done (a handler that finds it as its sender).
    void get(const QUrl& url, CloudRequest::Content content, const QString& token, void (PublishNetWorkManager::*done)());
    // In a reply handler: the sending reply, or null after netWorkError(0).
    QNetworkReply* senderReply();
    // senderReply() judged (and deleted later); false without one.
    bool senderVerdict(CloudRequest::Verdict* verdict);
    void onHotTagsReply();
    void onWorkInfoReply();
    void onPolicyReply();
    void uploadNext();
    bool uploadFile(const QString& name);
    void onUploadReply();
    void postPublish();
    void sendUpdate();
    void onPublishReply(QNetworkReply* reply, bool publish);
    void endChain();

    QNetworkAccessManager* m_netManager = nullptr;
    QPointer<JXDocument> m_packageDoc;
    std::unique_ptr<QTemporaryDir> m_packageDir;
    bool m_chainRunning = false;
    int m_packageSerial = 0;
    QString m_packageSaveName;
    // An update waiting for the uploads: user id, token, work id.
    QStringList m_pendingUpdate;
};
