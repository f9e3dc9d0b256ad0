#pragma once
// The cloud file manager: the one object through which the program talks to
// the cloud storage service. It holds the network managers and time-out
// timers, the busy flags that keep two requests of one scope (the manager's
// own, each document's, the share requests) from overlapping, and the
// dispatcher that judges every reply and hands it to the kind's success step.
#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QThread>

#include <functional>
#include <memory>

#include "CloudFailure.h"
#include "CloudFileTree.h"
#include "CloudTeamRecords.h"
#include "CloudRequestKind.h"
#include "CloudServerStrings.h"
#include "UserInfo.h"
#include "CloudForCanvas.h"

class AppFrame;
class QDateTime;
class JXDocument;
class QNetworkAccessManager;
class QNetworkReply;
class QHttpMultiPart;
class QIODevice;
class QNetworkRequest;
class QSaveFile;
class QUrl;
class QNetworkProxy;
class QPixmap;
class QTimer;
struct SignInRecord;

class JXCloudManager : public CloudForCanvas
{
    Q_OBJECT
public:
    // With the main window's frame as parent the manager gets its network
    // managers, timers and download file, and provides itself to the frame
    // as CloudForCanvas; with any other parent it has none and its requests
    // are refused.
    explicit JXCloudManager(QObject* parent = nullptr);
    ~JXCloudManager() override;
    // The manager the frame's window was made with (null without one).
    static JXCloudManager* of(const AppFrame* frame);

    // ---- request frame
    enum class Verb { Get, Post, Put, Delete };
    // The request time-out of the manager's and the share scope (30000 ms).
    static int s_requestTimeoutMs;
    // The longest blocking wait for one reply; the reply is aborted after it.
    // A document upload waits while it moves and stops after this long without progress.
    static int s_waitLimitMs;
    // How long a document upload runs before its progress window shows.
    static int s_uploadProgressDelayMs;
    // Sends a request of the kind in the document's scope (null: the manager's
    // own); null when the scope's request still runs or there is no network
    // manager. The reply is tagged with the document handle (and the save type
    // when it is 0 or more) and goes to cloudRequestFinished.
    QNetworkReply* sendRequest(int kind, const QNetworkRequest& request, Verb verb, const QByteArray& body = {},
                               JXDocument* doc = nullptr, int saveType = -1);
    // Waits for a reply sent by sendRequest (see CloudRequest::waitFor); its
    // dispatch runs before the wait returns.
    bool waitReply(QNetworkReply* reply);
    // Marks a share request running and starts its time-out.
    bool beginShareRequest(int kind);

    // What the kind's success step does with a reply that passed the
    // dispatcher: returns the result to report (CloudResultNone: the step
    // reported itself). Kinds without a step report cloudSuccessResult(kind).
    using SuccessStep = std::function<int(const QJsonDocument& reply, JXDocument* doc, int saveType)>;
    void setSuccessStep(int kind, SuccessStep step);

    // The document a reply tag or a timer tag names: its handle in decimal.
    static QString documentHandle(const JXDocument* doc);
    static JXDocument* documentOfHandle(const QString& handle);

    // Wait loops: each step runs the event loop, so replies and timers go on.
    // The running flag of the document (the manager's when doc is null):
    // returns at its third clear reading in a row, or after about 30 s.
    void waitIdle(JXDocument* doc);
    void waitShareIdle();
    // While 1 or 2 sub-uploads of a team save (1 of a personal save) have
    // finished, waits in 100 ms steps (at most 51); then forgets the count.
    void waitPendingUploads(bool coop) override;
    // Clears the manager's running flag and the running and upload flags of
    // the canvas view's document.
    void clearBusyFlags() override;
    // Forgets the listed cloud files and the team members (sign-out).
    void clearCloudData();
    // The shared package's document name without ".rmfx", and its address part.
    QString shareFileBaseName() const;
    QString shareAddress() const;

    bool isBusy() const { return m_isOpeAsking; }
    void setBusy(bool busy) override { m_isOpeAsking = busy; }
    bool isSharing() const { return m_isSharing; }
    bool isProxyOk() const { return m_isProxyOk; }
    int runningKind() const { return m_opeAskType; }
    int uploadCount(bool coop) const { return coop ? m_coopUploadCount : m_uploadCount; }
    void setUploadCount(bool coop, int count) override { (coop ? m_coopUploadCount : m_uploadCount) = count; }
    QNetworkAccessManager* networkManager() const { return m_netManager; }
    QNetworkAccessManager* shareManager() const { return m_shareManager; }
    QTimer* requestTimer() const { return m_requestTimer; }
    QTimer* shareTimer() const { return m_shareTimer; }
    CloudServerStrings& svgUploadInfo() { return m_svgUploadInfo; }
    // Local files of downloads and saves; deleted with the manager.
    void addLocalCopy(const QString& path) { m_localCopies.append(path); }

    // ---- the canvas's cloud saves
    // Documents with cloud transfers.
    void addDocument(JXDocument* doc) override;
    void removeDocument(JXDocument* doc) override;
    void clearDocuments() { m_documents.clear(); }
    QList<JXDocument*> documents() const override { return m_documents; }
    // The drives' one busy flag (drive::driveQuickBusy).
    bool isDriveSaving() const override;
    void setDriveSaving(bool saving) override;

    // The signed-in user's token is usable for uploads.
    bool isTokenValid() const override;
    // The folders the cloud pages chose for personal and team saves (the
    // user's root folders at each sign-in change, "" while signed out).
    QString personalCloudDir;
    QString teamCloudDir;
    // True when the listed folder holds the name, or the name without ".rmfx" (any case).
    bool findCloudFile(const QString& folder, const QString& name) const override;
    QString saveFolder(bool team) const override { return team ? teamCloudDir : personalCloudDir; }

    // Requests made for a document; cancelTransfers aborts those still running.
    void trackReply(JXDocument* doc, QNetworkReply* reply) override;
    void cancelTransfers(JXDocument* doc) override;

signals:
    void transfersCancelled(JXDocument* doc);

public slots:
    void cloudRequestFinished();
    void requestTimedOut();
    void replyShareTimeOut();
    void requestThreadFinished();
    void viewInvalidate();

    // ---- the signed-in user (JXCloudManagerUser.cpp)
public:
    // The program's cloud manager: the first one made that still lives (null before).
    static JXCloudManager* live();
    const UserInfo& userInfo() const override { return m_userInfo; }
    bool isLogin() const override { return m_isLogin; }
    // The manager's own network access (the token refresh and the account requests).
    QNetworkAccessManager* netManager();

    // Prefix of the user's cloud paths in object keys and folder names: the user name.
    QString cloudRoot() const override;
    // The user's root folders ("" while signed out).
    QString personalRootFolder() const override;
    QString teamRootFolder() const override;

    // A sign-in reply was read into `info`: it becomes the record, the user is
    // signed in, the sign-in is saved and siginSuccess is emitted.
    void signIn(const UserInfo& info);
    // Sign-out: the token, names, pictures, e-mail and account ids are emptied,
    // the saved sign-in cleared; the other fields stay.
    void signOut();
    // The page renamed the user (kept only while signed in).
    bool setNickName(const QString& nickName);
    // Reads the saved sign-in into the record; the state stays as it was until
    // checkTokenExpiry decides. True when a saved file was read.
    bool restoreSavedSignIn(const QString& path = QString());
    // Start-up check: a token valid for more than 48 hours signs in; a shorter
    // or expired one is refreshed first (asynchronously). Ends in tokenChecked.
    void checkTokenExpiry(qint64 now = -1);
    // The "exp" of the token's payload; -1 when the token has no second part.
    static qint64 tokenExpiry(const QString& token);
public slots:
    // Starts the token refresh; false when none starts (signed in already, no
    // user API address, nothing to refresh). The end comes through tokenChecked.
    bool refreshUserToken();

public:
    // The user-info JSON for pages; the tokens only with withTokens.
    QString buildUserInfoJson(bool withTokens) const;
    // The saved form of a record and back.
    static SignInRecord savedForm(const UserInfo& info);
    static void takeSaved(const SignInRecord& saved, UserInfo& into);
    static int s_refreshTimeoutMs;

signals:
    // The signed-in state changed (once per change).
    void loginChanged(bool signedIn);
    // A sign-in from a page or the Google exchange was applied.
    void siginSuccess();
    // The start-up check ended: signed in or not, refreshed when a new token arrived.
    void tokenChecked(bool signedIn, bool refreshed);

private:
    void setLogin(bool signedIn);
    void resetCloudFolders();
    void saveSignIn() const;
    UserInfo m_userInfo;
    bool m_isLogin = false;
    QPointer<QNetworkReply> m_refreshReply;

    // ---- listing and opening cloud files (JXCloudManagerOpen.cpp)
public:
    const CloudFileTree& fileTree() const { return m_fileTree; }
    bool isPublishedByPath(const QString& path) const;
    // The gallery work id of the listed file; -1 when it is not listed.
    int workIdByPath(const QString& path) const;
    bool hasShareFileNamed(const QString& fileName) const { return m_fileTree.hasShareFileNamed(fileName); }
    // The share record of the shared package's file: its link (domain + uuid)
    // and its address (the share list's message + url + title); empty without one.
    QString shareLinkOfCurrentFile() const;
    QString shareAddressOfCurrentFile() const;

    // Folder listings into the tree (kinds 4 and 6); false while a request runs.
    bool listPersonalFolder(const QString& path);
    bool listTeamFolder(const QString& path);
    // The personal listing of a folder for pages; ends in userCloudFileListFinish.
    void requestUserCloudList(const QString& path);
    QJsonValue userCloudList() const { return m_userCloudList; }
    QString userCloudListPath() const { return m_userCloudListPath; }
    // The personal listing request of a folder ("" for the root), token in the header.
    QNetworkRequest personalListRequest(const QString& path) const;
    // Tells the service that the object was opened; nothing is reported.
    void recordCloudFileOpen(const QString& objectPath) override;
    // Signed address of a cloud file, then its download (kinds 22/23 and 24).
    bool openPersonalFile(const QString& remotePath, const QString& localPath) override;
    bool openTeamFile(const QString& remotePath) override;
    void startSignedDownload(const QJsonDocument& reply);
    bool downloadFromOss(qint64 expires, const QString& signature);
    bool downloadFromS3(const QString& query);
    // The object key of the document's shared copy.
    QString getCloudFileName(const JXDocument* doc) const;
    QString openingCloudPath() const { return m_cloudPath; }
    QString openingLocalPath() const { return m_localFilePath; }
    // The last download arrived whole and replaced its local file.
    bool lastDownloadOk() const override { return m_lastDownloadOk; }

public slots:
    void userCloudListRequestFinished();
    void downloadReadyRead();
    void updateDownloadProgress(qint64 received, qint64 total);
    void downloadFileFinished();

signals:
    void userCloudFileListFinish();
    void downloadProgress(uint kind, qint64 received);

private:
    void registerOpenSteps();
    void startSignedDownload(const QJsonDocument& reply, int kind);
    bool startDownload(const QString& address);
    QSaveFile* m_download = nullptr;
    QPointer<QNetworkReply> m_downloadReply;
    bool m_lastDownloadOk = false;

    // ---- team folders, members and messages (JXCloudManagerTeam.cpp)
public:
    void parseTeamList(const QJsonDocument& reply, const UserInfo& user);
    void parseTeam(const QJsonObject& team, const UserInfo& user);
    void parseTeamInfo(const QJsonDocument& reply);
    void inviteMemberFinished(const QJsonDocument& reply);
    // True when the signed-in user is the creator or a member.
    bool loadMemberFinished(const QJsonDocument& reply);
    void parseTeamMessge(const QJsonDocument& reply);
    // Tells the collaboration service the active team document's object;
    // false without an active document.
    bool requestTeamFileNext() override;
    CloudFileTree& fileTree() { return m_fileTree; }
    const QMap<int, TeamMembers>& teamMembers() const { return m_teamMembers; }
    const QList<RequestInfo>& teamMessages() const { return m_teamMessages; }
    int currentTeamId() const { return m_currentTeamId; }
    void setCoopTeamId(const QString& id) { m_coopTeamId = id; }
signals:
    void parseMsgFinished(const QList<RequestInfo>& messages);
private:
    void registerTeamSteps();
    CloudFileTree m_fileTree;
    QMap<int, TeamMembers> m_teamMembers;
    QList<RequestInfo> m_teamMessages;

    // ---- saving and uploads (JXCloudManagerSave.cpp)
public:
    // Uploads the local copy into the cloud folder: the conflict check, the
    // upload signature (or the document's cached one) and the upload. True
    // when the upload was carried out; its outcome comes with uploadFinished.
    bool saveCloudFile(const QString& copy, const QString& folder, JXDocument* doc, bool skipETagCheck,
                       int saveType = 4) override;
    // A team document: its own signature when it holds one, else as above.
    bool saveTeamFile(const QString& copy, const QString& folder, JXDocument* doc) override;
    // The cloud auto-save (JXCloudManagerAutoSave.cpp): the copy uploaded under the document's name
    // into its cloud folder, the tab and the topic links following; a cloud link's address and name.
    bool saveCloudCopy(JXDocument* doc, const QString& localFile) override;
    void resolveCloudLink(const QString& code, QString* url, QString* name) override;
    // "Keep both" name of a cloud copy: base (an earlier "-PC-" stamp cut off, at most 38
    // of more than 50 characters) + "-PC-" + the local date and time, safe in file names
    // ("Plan-PC-2026-12-27_09-41-05").
    static QString keepBothName(const QString& name, const QDateTime& when);
    bool saveCoopDocument(const QString& copy);
    bool uploadToOss(const QString& expires, const QString& signature, JXDocument* doc, int saveType);
    bool uploadToS3(const QString& query, JXDocument* doc, int saveType);
    // Object information of a key (the conflict check); waits for its dispatch.
    bool requestObjectInfo(const QString& objectPath, JXDocument* doc);
    void checkObjectETag(const QJsonDocument& reply, JXDocument* doc);
    void startSignedUpload(const QJsonDocument& reply, JXDocument* doc, int saveType);
    void startCoopUpload(const QJsonDocument& reply);
    bool recordVersion(JXDocument* doc, bool manual) override;
    bool recordCoopVersion() override;
    bool uploadVersionPreviews(const QJsonDocument& reply, JXDocument* doc);
    bool uploadCover(JXDocument* doc) override;
    bool uploadActiveCover() override;
    // Posts one file of JXDocument::svg_tempFolder as the share form.
    bool uploadSVGImages(const QString& fileName, JXDocument* doc);
    // The multipart share form of a file (boundary JXATA170414).
    QHttpMultiPart* buildImageForm(const QString& key, const QString& fileName, const QByteArray& bytes) const;
    // The latest conflict answer: 1 keep both, 2 overwrite, 3 cancel, -1 closed.
    int conflictAnswer() const override { return m_conflictAnswer; }
    bool isCachedUpload() const override { return m_isCachedUpload; }
    // The last save's failure was already shown to the user.
    bool failureShown() const override { return m_failureShown; }
    // Why the last save's request failed (the upload permission refused, an
    // answer cut off at its cap); cleared when a save starts.
    QString lastFailureText() const override { return m_failureText; }
    // What failed in the last document upload (None after a success).
    CloudFailure uploadFailure() const { return m_uploadFailure; }
    void clearCachedUpload() override { m_isCachedUpload = false; }
    // When each document's cloud copy was last compared (seconds since 1970).
    static QHash<const JXDocument*, quint64> s_lastETagCheck;
public slots:
    void aliUploadFileFinished(uint retcode, const QString& eTag, JXDocument* doc, bool isLimit = false,
                               int saveType = 4);
    // Signature refused: the document stays open unsaved; always 0.
    int parseUploadError(const QJsonDocument& reply, JXDocument* doc);
    void updateUploadProgress(double percent);
    void uploadFileFinished(quint16 code, const QString& eTag = QString());
signals:
    void uploadProgress(uint kind, qint64 value);
private:
    void registerSaveSteps();
    // PUT to object storage, false when nothing was sent; sent (when given) follows the reply.
    bool putToBucket(const QUrl& url, const QByteArray& contentType, QIODevice* body, bool foreign,
                     const std::function<void(QNetworkReply*)>& finish, bool wait,
                     QPointer<QNetworkReply>* sent = nullptr);
    void finishOssUpload(QNetworkReply* reply, JXDocument* doc, int saveType);
    // The document upload of doc: PUT with a progress window (shown after
    // s_uploadProgressDelayMs, Cancel aborts), waited for while it moves.
    bool putDocument(const QUrl& url, const QByteArray& contentType, QIODevice* body, bool foreign, JXDocument* doc,
                     const std::function<void(QNetworkReply*, const CloudFailure&)>& finish);
    bool uploadCoverOf(JXDocument* doc, bool coop);
    void markUnsaved(JXDocument* doc);
    // Notes what failed in a save's request of kind (the upload permission, the conflict check).
    void noteSaveFailure(int kind, const CloudFailure& failure);
    bool m_failureShown = false;
    QString m_failureText;
    CloudFailure m_uploadFailure;
    CloudFailure m_checkFailure;
    bool m_uploadSucceeded = false;

    // ---- account picture, usage reports and the proxy check (JXCloudManagerAccount.cpp)
public:
    // Fetches the signed-in user's picture (the configuration's cached address,
    // else the record's) without blocking; ends in accountPictureReady, a
    // picture that has not arrived after s_pictureTimeoutMs counts as none.
    void updateAccountPicture();
    static int s_pictureTimeoutMs;
    // The kept personal-list reply becomes an empty text again (sign-out).
    void resetUserCloudList() { m_userCloudList = QJsonValue(QString()); }
    // The sign-in dialog's ends: a cancelled first sign-in, an accepted one.
    void clearSavedText() { m_userInfo.savedText.clear(); }
    void setAccountName(const QString& name) { m_userInfo.accountName = name; }
    // The usage report's request: POST headers in the service's order.
    static QNetworkRequest userReportRequest(const QUrl& url, bool signedIn, int firstUseDay);
    // The start-up report on the worker thread, for a signed-out user only;
    // false when nothing was sent (signed in, one still running, no address).
    bool sendThreadUserInfo();
    // The report on the window's thread to the viewer service; false while
    // another request of the manager runs.
    bool sendUserInfo();
    // Whether the proxy reaches the product's home page (ProxyCheck); false
    // also sets no proxy on the manager. Refused while a request runs.
    bool checkProxy(const QNetworkProxy& proxy);
    static int s_proxyCheckTimeoutMs;
    QObject* reportWorker() const { return m_worker; }
public slots:
    void threadUserInfoFinished(int status);
    void parseSendUserInfo();
signals:
    // The user's picture arrived (fromNetwork) or none is to be had (null).
    void accountPictureReady(const QPixmap& picture, bool fromNetwork);
    void sendInfoThread();
    // A usage report ended with that HTTP status (0: no reply).
    void userReportFinished(int status);
private:
    QPointer<QNetworkReply> m_pictureReply;
    // ---- share links and packages (JXCloudManagerShare.cpp)
public:
    // The user's shares (kind 27); nothing while the manager's request runs.
    void requestShareList(JXDocument* doc);
    void parseShareList(const QJsonDocument& reply);
    void parseShareItem(const QJsonObject& item);
    // Upload credentials of a new share (kind 30); always true.
    bool requestPublicShare(JXDocument* doc);
    // Credentials to update the listed share of fileName (kind 30) and its
    // page count; false when no share of that name is listed.
    bool requestShareUpdate(const QString& fileName, JXDocument* doc);
    // Credentials to renew the share of a cloud file (kind 28); false when none is listed.
    bool saveShareFile(const QString& cloudPath, JXDocument* doc);
    // The share's step machine after each reply of kinds 28, 30, 31 and 32.
    bool processSVGShare(const QJsonDocument& reply, JXDocument* doc);
    // Keeps the credentials and makes the package's folder of its own; the
    // package is then written one file per event-loop turn (the window stays
    // responsive), and its first file uploaded. False when no folder could be made.
    bool buildSharePackage(const QJsonDocument& reply, JXDocument* doc);
    // A package is being written.
    bool isWritingSharePackage() const { return m_packageWork != nullptr; }
    // The share link of the uploaded package (kind 32); always true.
    bool requestShareLink(JXDocument* doc);
    int workIdOfPath(const QString& path) const { return workIdByPath(path); }
    void setShareUpdate(bool update) { m_isShareUpdate = update; }
    bool isShareUpdate() const { return m_isShareUpdate; }
    QString shareMsg() const { return m_shareMsg; }
    // The folder of the package being uploaded ("" when none).
    QString sharePackageFolder() const { return m_sharePackageFolder; }
    // Days a new share link lives.
    static constexpr int kShareLinkDays = 3650;
public slots:
    void shareReplyFinish();
signals:
    // The share stopped before its link: the package could not be written
    // (kind 30 or 28), the credentials were missing (32), or the share list
    // or renewal request failed (27, 28; reason says what failed).
    void shareStopped(int kind, const QString& reason);
private:
    void registerShareSteps();
    void removeSharePackage();
    struct SharePackageWork;
    void writeSharePackageStep();
    void finishSharePackage();
    void stopSharePackage(JXDocument* doc, int kind, const QString& reason = QString());
    std::shared_ptr<SharePackageWork> m_packageWork;
    QString m_sharePackageFolder;
    QPointer<QNetworkReply> m_shareReply;

private:
    struct Ticket
    {
        int kind = 0;
        quint64 serial = 0;
    };
    void dispatch(QNetworkReply* reply);
    void routeSuccessReply(int kind, const QJsonDocument& reply, JXDocument* doc, int saveType);
    void closeDownloadFile();
    bool& runningFlag(JXDocument* doc);
    void setArrowCursors();

    QNetworkAccessManager* m_netManager = nullptr;
    QNetworkAccessManager* m_shareManager = nullptr;
    AppFrame* m_mainWindow = nullptr;
    QPointer<QFile> m_downloadFile;
    QTimer* m_requestTimer = nullptr;
    QTimer* m_shareTimer = nullptr;
    QString m_cloudPath;
    QString m_localFilePath;
    QStringList m_localCopies;
    QList<JXDocument*> m_savingDocs;
    int m_opeAskType = 0;
    int m_shareAskType = 0;
    int m_currentTeamId = 0;
    QString m_coopTeamId;
    QThread m_workerThread;
    QObject* m_worker = nullptr;
    bool m_isOpeAsking = false;
    bool m_isSharing = false;
    bool m_isProxyOk = false;
    bool m_isCachedUpload = false;
    bool m_isShareUpdate = false;
    QString m_shareMsg;
    QString m_checkedETag;
    int m_conflictAnswer = 2;
    int m_uploadCount = 0;
    int m_coopUploadCount = 0;
    CloudServerStrings m_svgUploadInfo;
    QJsonValue m_userCloudList = QJsonValue(QString());
    QString m_userCloudListPath;

    // Replies in flight: their kind and the serial of their scope's request.
    QHash<const QNetworkReply*, Ticket> m_tickets;
    QHash<const JXDocument*, quint64> m_scopeSerials;
    quint64 m_nextSerial = 0;
    QHash<int, SuccessStep> m_successSteps;

    QList<JXDocument*> m_documents;
    QMultiMap<JXDocument*, QPointer<QNetworkReply>> m_replies;
};
