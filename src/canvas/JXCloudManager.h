#pragma once
// The cloud file manager as far as the canvas needs it: the documents with
// cloud transfers, the request counters the close waits for, and cancelling
// a document's running requests.
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

#include "UserInfo.h"

class JXDocument;
class QNetworkAccessManager;
class QNetworkReply;
struct SignInRecord;

class JXCloudManager : public QObject
{
    Q_OBJECT
public:
    explicit JXCloudManager(QObject* parent = nullptr);
    ~JXCloudManager() override;

    // Documents with cloud transfers.
    void addDocument(JXDocument* doc);
    void removeDocument(JXDocument* doc);
    void clearDocuments() { m_documents.clear(); }
    QList<JXDocument*> documents() const { return m_documents; }

    // Requests of the personal and team folders still running (the close waits for them).
    int pendingRequests(bool team) const { return team ? m_teamRequests : m_personalRequests; }
    void setPendingRequests(bool team, int count) { (team ? m_teamRequests : m_personalRequests) = count; }
    // Waits in 100 ms steps (at most 51) while 1..limit requests run, then forgets them.
    void waitPendingUploads(bool team);
    // Clears the running-request flag and the upload flag of the canvas's active document.
    void clearBusyFlags(JXDocument* activeDocument);
    bool isBusy() const { return m_requestRunning; }
    void setBusy(bool busy) { m_requestRunning = busy; }
    bool isDriveSaving() const { return m_driveSaving; }
    void setDriveSaving(bool saving) { m_driveSaving = saving; }

    // The signed-in user's token is usable for uploads.
    bool isTokenValid() const;
    // The folders the cloud pages chose for personal and team saves (the
    // user's root folders at each sign-in change, "" while signed out).
    QString personalCloudDir;
    QString teamCloudDir;
    // The names in a cloud folder as last listed.
    void setCloudFiles(const QString& folder, const QStringList& names) { m_cloudFiles[folder] = names; }
    // True when the folder holds the name, or the name without ".rmfx" (any case).
    bool findCloudFile(const QString& folder, const QString& name) const;

    // Does the upload of a local copy: the document, the copy and its place in the cloud
    // (path below the root, "/Personal/..." or "/Team/..."); true when it was stored.
    using Uploader = std::function<bool(JXDocument* doc, const QString& copy, const QString& remotePath)>;
    void setUploader(Uploader uploader) { m_uploader = std::move(uploader); }
    // Starts uploading the copy into the folder (under the cloud root); false when it did not
    // start (no valid sign-in, a question pending on the document, another request running).
    // The end comes through uploadFinished.
    bool saveCloudFile(const QString& copy, const QString& folder, JXDocument* doc, bool isAuto, int saveType);
    bool saveTeamFile(const QString& copy, const QString& folder, JXDocument* doc);

    // Requests made for a document; cancelTransfers aborts those still running.
    void trackReply(JXDocument* doc, QNetworkReply* reply);
    void cancelTransfers(JXDocument* doc);

signals:
    void transfersCancelled(JXDocument* doc);
    void uploadFinished(JXDocument* doc, bool ok, const QString& remotePath);

    // ---- the signed-in user (JXCloudManagerUser.cpp)
public:
    // The program's cloud manager: the first one made that still lives (null before).
    static JXCloudManager* live();
    // The one signed-in state: the live manager's m_isLogin.
    static bool isSignedIn();
    // The live manager's user record (an empty record without one).
    static const UserInfo& liveUser();
    const UserInfo& userInfo() const { return m_userInfo; }
    bool isLogin() const { return m_isLogin; }
    // The manager's own network access (the token refresh and the account requests).
    QNetworkAccessManager* netManager();

    // Prefix of the user's cloud paths in object keys and folder names: the user name.
    QString cloudRoot() const;
    // The user's root folders ("" while signed out).
    QString personalRootFolder() const;
    QString teamRootFolder() const;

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
    void enterLive();
    void setLogin(bool signedIn);
    void resetCloudFolders();
    void saveSignIn() const;
    UserInfo m_userInfo;
    bool m_isLogin = false;
    QNetworkAccessManager* m_net = nullptr;
    QPointer<QNetworkReply> m_refreshReply;

private:
    bool startUpload(const QString& copy, const QString& folder, JXDocument* doc);
    QList<JXDocument*> m_documents;
    QMap<QString, QStringList> m_cloudFiles;
    Uploader m_uploader;
    QMultiMap<JXDocument*, QPointer<QNetworkReply>> m_replies;
    int m_personalRequests = 0;
    int m_teamRequests = 0;
    bool m_requestRunning = false;
    bool m_driveSaving = false;
};
