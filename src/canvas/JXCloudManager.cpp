/*
 * Tracks the documents with cloud transfers and their network replies, and starts uploads one at a
 * time. saveCloudFile and saveTeamFile both go through startUpload, which sets m_requestRunning,
 * returns at once and leaves the work to the uploader on the next turn of the event loop. The
 * pending-request counters are separate from that flag and serve only waitPendingUploads.
 */
#include "JXCloudManager.h"

#include "JXDocument.h"
#include "UnitUtil.h"

#include <QFileInfo>
#include <QNetworkReply>
#include <QPointer>
#include <QTimer>

JXCloudManager::JXCloudManager(QObject* parent) : QObject(parent)
{
    setObjectName(QStringLiteral("cloudManager"));
    enterLive();
}

void JXCloudManager::addDocument(JXDocument* doc)
{
    if (doc && !m_documents.contains(doc))
        m_documents.append(doc);
}

void JXCloudManager::removeDocument(JXDocument* doc)
{
    m_documents.removeAll(doc);
    m_replies.remove(doc);
}

void JXCloudManager::waitPendingUploads(bool team)
{
    const int limit = team ? 3 : 2;
    // A reference, so each pass sees a count changed during the delay. The wait ends after about
    // 5.1 seconds, and a count above the limit is not waited for at all.
    int& counter = team ? m_teamRequests : m_personalRequests;
    for (int i = 0; i < 51 && counter >= 1 && counter <= limit; ++i)
        UnitUtil::timeDelay(100);
    counter = 0;
}

void JXCloudManager::clearBusyFlags(JXDocument* activeDocument)
{
    m_requestRunning = false;
    if (activeDocument)
        activeDocument->cloudUploading = false;
}

void JXCloudManager::trackReply(JXDocument* doc, QNetworkReply* reply)
{
    if (!doc || !reply)
        return;
    // Forget finished requests of this document.
    for (auto it = m_replies.find(doc); it != m_replies.end() && it.key() == doc;)
        it = it.value() ? std::next(it) : m_replies.erase(it);
    m_replies.insert(doc, reply);
}

void JXCloudManager::cancelTransfers(JXDocument* doc)
{
    // Copied and removed from the map before aborting, because abort emits finished at once and a
    // handler may come back to this manager.
    const auto replies = m_replies.values(doc);
    m_replies.remove(doc);
    for (const QPointer<QNetworkReply>& r : replies)
        if (r && r->isRunning())
            r->abort();
    emit transfersCancelled(doc);
}

bool JXCloudManager::isTokenValid() const
{
    return m_isLogin && !m_userInfo.userId.isEmpty() && !m_userInfo.token.isEmpty();
}

bool JXCloudManager::findCloudFile(const QString& folder, const QString& name) const
{
    QString bare = name;
    if (bare.endsWith(QLatin1String(".rmfx"), Qt::CaseInsensitive))
        bare.chop(5);
    for (const QString& entry : m_cloudFiles.value(folder)) {
        QString other = entry;
        if (other.endsWith(QLatin1String(".rmfx"), Qt::CaseInsensitive))
            other.chop(5);
        // Only the suffix ignores case: "Plan" matches "Plan.RMFX" but not "plan.rmfx".
        if (entry == name || other == bare)
            return true;
    }
    return false;
}

bool JXCloudManager::saveCloudFile(const QString& copy, const QString& folder, JXDocument* doc, bool isAuto,
                                   int saveType)
{
    Q_UNUSED(isAuto)
    Q_UNUSED(saveType)
    return startUpload(copy, folder, doc);
}

bool JXCloudManager::saveTeamFile(const QString& copy, const QString& folder, JXDocument* doc)
{
    return startUpload(copy, folder, doc);
}

bool JXCloudManager::startUpload(const QString& copy, const QString& folder, JXDocument* doc)
{
    if (!doc || !m_uploader || !isTokenValid() || doc->m_cloudAsking || m_requestRunning)
        return false;
    const QString root = cloudRoot();
    // With the root "ann", the folder "ann/Personal/Work" and a copy named Plan.rmfx, the remote
    // path is "/Personal/Work/Plan.rmfx".
    QString remote = folder.startsWith(root) ? folder.mid(root.size()) : folder;
    if (!remote.endsWith(QLatin1Char('/')))
        remote += QLatin1Char('/');
    remote += QFileInfo(copy).fileName();
    m_requestRunning = true;
    // The upload runs after the command that asked for it has returned.
    QPointer<JXDocument> target(doc);
    QTimer::singleShot(0, this, [this, target, copy, remote]() {
        const bool ok = target && m_uploader(target, copy, remote);
        // Cleared before the signal, so a slot of uploadFinished can start the next upload. It is
        // also cleared when the document has gone, in which case no signal is sent.
        m_requestRunning = false;
        if (target)
            emit uploadFinished(target, ok, remote);
    });
    return true;
}
