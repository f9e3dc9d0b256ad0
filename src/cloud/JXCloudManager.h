#pragma once
// The cloud file manager as far as the canvas needs it: the documents with
// cloud transfers, the request counters the close waits for, and cancelling
// a document's running requests.
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>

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

    // Requests made for a document; cancelTransfers aborts those still running.
    void trackReply(JXDocument* doc, QNetworkReply* reply);
    void cancelTransfers(JXDocument* doc);

signals:
    void transfersCancelled(JXDocument* doc);

private:
    QList<JXDocument*> m_documents;
    QMultiMap<JXDocument*, QPointer<QNetworkReply>> m_replies;
    int m_personalRequests = 0;
    int m_teamRequests = 0;
    bool m_requestRunning = false;
    bool m_driveSaving = false;
};
