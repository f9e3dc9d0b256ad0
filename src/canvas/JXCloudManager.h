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

class JXDocument;
class QNetworkReply;

class JXCloudManager : public QObject
{
    Q_OBJECT
public:
    explicit JXCloudManager(QObject* parent = nullptr);

    // The signed-in user is SignInRecord::current() (id, token, object root).
    static bool isSignedIn();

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
    // Prefix of the user's cloud paths in object keys and folder names.
    QString cloudRoot() const;
    // The folders the cloud pages chose for personal and team saves ("" none yet).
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
