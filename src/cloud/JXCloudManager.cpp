#include "JXCloudManager.h"

#include "JXDocument.h"
#include "SignInRecord.h"
#include "UnitUtil.h"

#include <QNetworkReply>

JXCloudManager::JXCloudManager(QObject* parent) : QObject(parent)
{
    setObjectName(QStringLiteral("cloudManager"));
}

bool JXCloudManager::isSignedIn()
{
    return SignInRecord::current().isValid();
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
    const auto replies = m_replies.values(doc);
    m_replies.remove(doc);
    for (const QPointer<QNetworkReply>& r : replies)
        if (r && r->isRunning())
            r->abort();
    emit transfersCancelled(doc);
}
