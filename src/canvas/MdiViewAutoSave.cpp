// Canvas view: the local auto-save. Every modified document gets a
// single-shot timer; when it fires the document's backup is written (on a
// thread of its own for large documents), never while text is being typed.
#include "MdiView.h"

#include "AppFrame.h"
#include "JXViewEvent.h"

#include "BackupFileThread.h"
#include "JXConfig.h"
#include "JXDocument.h"
#include "JXPage.h"
#include "JXVersion.h"
#include "WindowForDocuments.h"

#include <QTimer>

namespace {

// Milliseconds to wait before another try when text is being typed, and before the follow-up when
// a document changed while its backup was being written.
constexpr int kRetryMs = 8000;

} // namespace

// A setting under 30 seconds is raised and written back into the configuration object: 10 becomes
// 30, the method returns 30000, and later readers of the setting see 30 too.
int MdiView::autoSaveIntervalMs()
{
    JXConfig& c = config();
    if (c.autoSaveSeconds < 30)
        c.autoSaveSeconds = 30;
    return c.autoSaveSeconds * 1000;
}

// Children and links are summed over the document's pages, and passing one limit is enough. Two
// pages of 250 children give 500 and count as large, while exactly 400 children, 3 links and 4
// mark groups still count as small.
bool MdiView::isLargeForBackup(JXDocument* doc)
{
    if (!doc)
        return false;
    int children = 0;
    int links = 0;
    for (JXPage* page : doc->pages()) {
        children += page->childCount();
        links += page->dLinkedShapeNodes.size();
    }
    return children > 400 || links > 3 || doc->markGroups.size() > 4;
}

// Repeated calls do not restart a running timer, so steady editing cannot keep pushing the backup
// back. The timer is created on first use and then reused until stopAutoSave removes it.
void MdiView::armAutoSave(JXDocument* doc)
{
    if (!doc || !doc->isModified())
        return;
    QTimer* timer = autoSaveTimers.value(doc);
    if (!timer) {
        timer = new QTimer(this);
        timer->setObjectName(doc->fileName());
        connect(timer, &QTimer::timeout, this, &MdiView::autoSaveTimeOut);
        autoSaveTimers.insert(doc, timer);
        JXDocument::s_saveDocFlagMap[doc] = false;
    }
    // backupPending also covers a backup that was put off or is still being written, so no second
    // run is scheduled on top of it.
    if (!timer->isActive() && !doc->backupPending) {
        timer->setSingleShot(true);
        timer->start(autoSaveIntervalMs());
    }
}

// With remove set, the timer is deleted and forgotten. Without it, the timer stays in the map for
// armAutoSave to start again.
void MdiView::stopAutoSave(JXDocument* doc, bool remove)
{
    if (!doc || !autoSaveTimers.contains(doc))
        return;
    QTimer* timer = autoSaveTimers.value(doc);
    if (remove) {
        // The pointer has to go before the timer does: a new timer could get the same address and
        // then pass the lookup in autoSaveRetry.
        if (pendingAutoSaveTimer == timer)
            pendingAutoSaveTimer = nullptr;
        autoSaveTimers.remove(doc);
        delete timer;
        return;
    }
    // The current document of the active window keeps a timer that is already running; others are
    // stopped.
    if (doc != m_document || !window()->isActiveWindow())
        timer->stop();
}

// The order matters: first nothing new may start, then a running writer is waited for, and only
// then is the file removed. The wait has no time limit and blocks the caller.
void MdiView::dropBackup(JXDocument* doc)
{
    if (!doc)
        return;
    if (QTimer* timer = autoSaveTimers.value(doc))
        timer->stop();
    // Without the null test, a document that has no timer would match an empty pending pointer,
    // because value() returns null for a missing key.
    if (m_autoSaveRetryTimer && pendingAutoSaveTimer && pendingAutoSaveTimer == autoSaveTimers.value(doc)) {
        m_autoSaveRetryTimer->stop();
        pendingAutoSaveTimer = nullptr;
    }
    doc->backupPending = false;
    const QString path = doc->backupFilePath();
    // A writer still busy with its bytes would put the file back.
    for (BackupFileThread* thread : qAsConst(m_backupThreads))
        if (thread && thread->targetPath() == path && thread->isRunning())
            thread->wait();
    doc->removeAutoSaveFile(true);
}

void MdiView::autoSaveTimeOut()
{
    // The fired timer is the only clue to its document. Qt's maps and hashes return keys() and
    // values() in the same order, so index i names one entry in both lists, and the copies stay
    // valid if the map changes during the save.
    auto* timer = qobject_cast<QTimer*>(sender());
    const QList<QTimer*> timers = autoSaveTimers.values();
    const QList<JXDocument*> docs = autoSaveTimers.keys();
    for (int i = 0; i < timers.size(); ++i)
        if (timers[i] == timer)
            autoSaveDocument(docs[i], timer);
}

// After the early checks there are three ways on: put the save off while text is edited, hand a
// large document to a thread, or write a small one right here.
void MdiView::autoSaveDocument(JXDocument* doc, QTimer* timer)
{
    if (!doc)
        return;
    // The pointer is looked up among the open documents before it is dereferenced, so a closed
    // document costs no more than its map entry.
    if (!timer || !s_documents.contains(doc)) {
        JXDocument::s_saveDocFlagMap.remove(doc);
        return;
    }
    if (!doc->isModified()) {
        if (!window()->isActiveWindow())
            if (QTimer* own = autoSaveTimers.value(doc))
                own->stop();
        return;
    }
    if (JXDocument::s_saveDocFlagMap.value(doc, false))
        return;
    // Thread objects are kept; past 20 the oldest goes once it has finished running.
    if (m_backupThreads.size() > 20 && m_backupThreads.first()) {
        BackupFileThread* oldest = m_backupThreads.first();
        JXDocument* d = oldest->document();
        // Destroying a QThread that is still running aborts the program, hence the isFinished()
        // test. The document pointer serves only as a map key here.
        if ((!d || !JXDocument::s_isBackingUpMap.value(d, false)) && oldest->isFinished()) {
            delete oldest;
            m_backupThreads.removeFirst();
        }
    }
    // Reset before writing, so a change noted during an earlier backup does not cause a follow-up
    // for this one.
    doc->backupStatus = 0;
    doc->changedDuringBackup = false;
    doc->backupPending = true;
    if (isEditting()) {
        pendingAutoSaveTimer = timer;
        if (m_autoSaveRetryTimer) {
            m_autoSaveRetryTimer->stop();
        } else {
            m_autoSaveRetryTimer = new QTimer;
            connect(m_autoSaveRetryTimer, &QTimer::timeout, this, &MdiView::autoSaveRetry);
        }
        m_autoSaveRetryTimer->start(kRetryMs);
        return;
    }
    if (m_autoSaveRetryTimer) {
        m_autoSaveRetryTimer->stop();
        // This code can run inside the timer's own timeout signal, by way of autoSaveRetry, so the
        // timer must not be deleted on the spot.
        m_autoSaveRetryTimer->deleteLater();
        m_autoSaveRetryTimer = nullptr;
    }
    JXDocument* active = m_document;
    if (isLargeForBackup(doc)) {
        JXDocument::s_isBackingUpMap[doc] = true;
        auto* thread = new BackupFileThread(doc, timer, active);
        m_backupThreads.append(thread);
        // The queued connection makes autoSaveFinished run from this view's event loop and not in
        // the writing thread.
        connect(thread, &BackupFileThread::autoSaveFinished, this, &MdiView::autoSaveFinished, Qt::QueuedConnection);
        connect(
                thread, &QThread::finished, this,
                [this]() {
                    if (m_document)
                        m_document->changedDuringBackup = false;
                },
                Qt::QueuedConnection);
        thread->start(QThread::IdlePriority);
        return;
    }
    doc->saveBackup(active, true);
    if (WindowForDocuments* host = m_frame ? m_frame->get<WindowForDocuments>() : nullptr)
        host->documentBackupWritten();
    // Cleared before the hand-off, since armAutoSave starts no timer while it is set.
    doc->backupPending = false;
    stopAutoSave(doc, false);
    saveFileHandOff(doc);
}

void MdiView::saveFileHandOff(JXDocument* doc)
{
    // "Automatically save file" keeps the active, saved document's timer going.
    if (config().autoSaveFile && !doc->changedDuringBackup && doc == m_document && !doc->filePath().isEmpty())
        onViewEvent(JXViewEvent::ModifiedChanged, NOPOS, NOPOS);
}

void MdiView::autoSaveFinished(JXDocument* doc, QTimer* timer)
{
    if (!doc)
        return;
    JXDocument::s_isBackingUpMap[doc] = false;
    if (WindowForDocuments* host = m_frame ? m_frame->get<WindowForDocuments>() : nullptr)
        host->documentBackupWritten();
    // A document on this list was kept alive for its writer. It leaves the list first and is then
    // deleted here, so doc must not be used afterwards.
    if (JXDocument::s_backupDocs.contains(doc)) {
        JXDocument::s_backupDocs.removeAll(doc);
        delete doc;
        return;
    }
    if (!s_documents.contains(doc))
        return;   // closed while its backup was written
    stopAutoSave(doc, false);
    // backupPending stays set in this branch, which keeps armAutoSave quiet until the follow-up
    // has had its turn.
    if (doc->changedDuringBackup && doc == m_document) {
        // The flag's value is taken now and used 8 seconds later: if a save was under way at this
        // moment, autoSaveFollowUp skips its run once.
        m_skipFollowUpAutoSave = JXDocument::s_saveDocFlagMap.value(doc, false);
        pendingAutoSaveTimer = timer;
        QTimer::singleShot(kRetryMs, Qt::CoarseTimer, this, &MdiView::autoSaveFollowUp);
    } else {
        doc->backupPending = false;
    }
    saveFileHandOff(doc);
    // Must come after saveFileHandOff, which still reads this flag.
    doc->changedDuringBackup = false;
}

void MdiView::autoSaveRetry()
{
    // The timer may have been deleted since it was remembered. It is compared by address before
    // anything is called on it.
    if (!autoSaveTimers.values().contains(pendingAutoSaveTimer))
        pendingAutoSaveTimer = nullptr;
    // Started before the attempt, so a later timeout is already due if autoSaveDocument returns
    // early.
    if (pendingAutoSaveTimer && !pendingAutoSaveTimer->isActive())
        pendingAutoSaveTimer->start(autoSaveIntervalMs());
    if (m_document && pendingAutoSaveTimer)
        autoSaveDocument(m_document, pendingAutoSaveTimer);
}

void MdiView::autoSaveFollowUp()
{
    if (m_skipFollowUpAutoSave) {
        m_skipFollowUpAutoSave = false;
        return;
    }
    autoSaveRetry();
    m_skipFollowUpAutoSave = false;
}

// The limit applies to each thread in turn: five busy threads at 200 ms can hold the caller for a
// full second.
void MdiView::stopBackupThreads(int msEach)
{
    // Pending cloud questions are answered "Cancel" so no thread waits on the GUI.
    m_cloudShutdown = true;
    for (BackupFileThread* t : qAsConst(m_backupThreads))
        if (t) {
            t->quit();
            t->wait(msEach);
        }
}
