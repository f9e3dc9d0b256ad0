#pragma once
// What the canvas and the folders above it, up to the File menu, ask of the
// cloud file manager: the signed-in user, the documents' cloud opens and
// saves, and the replies they follow. The manager, in the cloud folder,
// implements it and provides itself to its window.
#include <QList>
#include <QObject>
#include <QString>

#include "UserInfo.h"

class JXDocument;
class QJsonDocument;
class QNetworkAccessManager;
class QNetworkReply;

class CloudForCanvas : public QObject
{
    Q_OBJECT
public:
    // The program's cloud manager: the first one made that still lives (null before).
    static CloudForCanvas* live();
    // The one signed-in state: the live manager's.
    static bool isSignedIn();
    // The live manager's user record (an empty record without one).
    static const UserInfo& liveUser();

    // ---- the signed-in user
    virtual const UserInfo& userInfo() const = 0;
    virtual bool isLogin() const = 0;
    // A user known to the window but signed out.
    bool userSignedOut() const { return !userInfo().userId.isEmpty() && !isLogin(); }
    // The signed-in user's token is usable for uploads.
    virtual bool isTokenValid() const = 0;
    // Prefix of the user's cloud paths: the user name ("" while signed out).
    virtual QString cloudRoot() const = 0;
    // The user's root folders ("" while signed out).
    virtual QString personalRootFolder() const = 0;
    virtual QString teamRootFolder() const = 0;

    // ---- documents with cloud transfers
    virtual void addDocument(JXDocument* doc) = 0;
    virtual void removeDocument(JXDocument* doc) = 0;
    virtual QList<JXDocument*> documents() const = 0;
    // The drives' one busy flag.
    virtual bool isDriveSaving() const = 0;
    virtual void setDriveSaving(bool saving) = 0;
    virtual void setBusy(bool busy) = 0;
    // Clears the manager's running flag and those of the canvas view's document.
    virtual void clearBusyFlags() = 0;
    // Waits while the sub-uploads of a team (coop) or personal save finish.
    virtual void waitPendingUploads(bool coop) = 0;
    virtual void setUploadCount(bool coop, int count) = 0;
    // Requests made for a document; cancelTransfers aborts those still running.
    virtual void trackReply(JXDocument* doc, QNetworkReply* reply) = 0;
    virtual void cancelTransfers(JXDocument* doc) = 0;

    // ---- opening cloud files
    // The download of a cloud file; it ends in downloadFinished.
    virtual bool openPersonalFile(const QString& remotePath, const QString& localPath) = 0;
    virtual bool openTeamFile(const QString& remotePath) = 0;
    // The last download arrived whole and replaced its local file.
    virtual bool lastDownloadOk() const = 0;
    // Tells the service that the object was opened; nothing is reported.
    virtual void recordCloudFileOpen(const QString& objectPath) = 0;

    // ---- saving
    // The folder the cloud pages chose for team or personal saves.
    virtual QString saveFolder(bool team) const = 0;
    // True when the listed folder holds the name, or the name without ".rmfx" (any case).
    virtual bool findCloudFile(const QString& folder, const QString& name) const = 0;
    // Uploads the local copy into the cloud folder; its outcome comes with uploadFinished.
    virtual bool saveCloudFile(const QString& copy, const QString& folder, JXDocument* doc, bool skipETagCheck,
                               int saveType = 4) = 0;
    virtual bool saveTeamFile(const QString& copy, const QString& folder, JXDocument* doc) = 0;
    // The latest conflict answer: 1 keep both, 2 overwrite, 3 cancel, -1 closed.
    virtual int conflictAnswer() const = 0;
    virtual bool isCachedUpload() const = 0;
    virtual void clearCachedUpload() = 0;
    // The last save's failure was already shown to the user.
    virtual bool failureShown() const = 0;
    // Why the last request failed when the user is to be told more than that it did.
    virtual QString lastFailureText() const = 0;
    virtual bool requestTeamFileNext() = 0;
    virtual bool recordVersion(JXDocument* doc, bool manual) = 0;
    virtual bool recordCoopVersion() = 0;
    virtual bool uploadCover(JXDocument* doc) = 0;
    virtual bool uploadActiveCover() = 0;
    // The cloud auto-save of a document opened from the cloud (GUI thread): its
    // local copy uploaded into its cloud folder; true when it was stored.
    virtual bool saveCloudCopy(JXDocument* doc, const QString& localFile) = 0;
    // Looks a cloud link code up: url and name get the download address and the
    // file's current name, or are left as they were.
    virtual void resolveCloudLink(const QString& code, QString* url, QString* name) = 0;

    // Waits for the reply (or s_cloudTimeoutMs) in a local loop; a reply still running
    // is aborted. The tracker, when given, counts it among doc's requests.
    static QNetworkReply* waitCloudReply(CloudForCanvas* tracker, JXDocument* doc, QNetworkAccessManager* manager,
                                         QNetworkReply* reply);
    // Wait bound of each such request (60 s).
    static int s_cloudTimeoutMs;

signals:
    // kind, result (CloudResult), the reply's JSON, an error text.
    void requestFinished(uint kind, uint result, const QJsonDocument& reply, const QString& err);
    void downloadFinished(uint kind, const QString& localPath, const QString& remotePath);
    void uploadFinished(bool ok, const QString& remotePath, bool isNumLimit = false, JXDocument* doc = nullptr,
                        int saveType = 4);

protected:
    explicit CloudForCanvas(QObject* parent) : QObject(parent) {}
    // The manager counts as live from enterLive to leaveLive.
    void enterLive();
    void leaveLive();
};
