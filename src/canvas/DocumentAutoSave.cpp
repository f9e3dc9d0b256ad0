// The local auto-save: the document timers of the canvas view, the
// deferral while text is edited, backups on the GUI thread or a thread of
// their own, and the hand-off to "Automatically save file".
#include "DocumentAutoSave.h"

#include <QTimer>

#include "AppFrame.h"
#include "BackupFileThread.h"
#include "JXConfig.h"
#include "JXDocument.h"
#include "JXPage.h"
#include "JXViewEvent.h"
#include "MdiView.h"
#include "WindowForDocuments.h"

namespace {

// Milliseconds of two waits: the repeating retry while text is edited, and the single follow-up
// after a document changed during its backup.
constexpr int kRetryMs = 8000;

} // namespace

DocumentAutoSave::DocumentAutoSave(AppFrame& frame, QObject* parent) : QObject(parent), m_frame(frame) {}

DocumentAutoSave::~DocumentAutoSave()
{
    // The retry timer is made without a parent, so nothing else deletes it. Deleting null does
    // nothing.
    delete m_autoSaveRetryTimer;
    stopBackupThreads(3000);
    // Destroying a QThread that still runs is a fatal error in Qt, so a thread that outlasted its
    // wait keeps its object.
    for (BackupFileThread* t : qAsConst(m_backupThreads))
        if (t && t->isFinished())
            delete t;
}

MdiView* DocumentAutoSave::view() const
{
    return m_frame.mdiView();
}

int DocumentAutoSave::autoSaveIntervalMs()
{
    JXConfig& c = config();
    // The raised value goes back into the configuration: 10 seconds become 30 there, and the
    // result is 30000.
    if (c.autoSaveSeconds < 30)
        c.autoSaveSeconds = 30;
    return c.autoSaveSeconds * 1000;
}

// Adds up all pages and compares strictly: 400 children, 3 links and 4 mark groups are still
// backed up on the GUI thread, while 401 children alone go to a thread. A null document counts as
// small.
bool DocumentAutoSave::isLargeForBackup(JXDocument* doc)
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

void DocumentAutoSave::armAutoSave(JXDocument* doc)
{
    MdiView* view = this->view();
    if (!view || !doc || !doc->isModified())
        return;
    // value() gives null for a document without a timer, which is how the first change is
    // recognised.
    QTimer* timer = view->autoSaveTimers.value(doc);
    if (!timer) {
        // The timers are the view's: they go with it.
        timer = new QTimer(view);
        timer->setObjectName(doc->fileName());
        connect(timer, &QTimer::timeout, view, &MdiView::autoSaveTimeOut);
        view->autoSaveTimers.insert(doc, timer);
        JXDocument::s_saveDocFlagMap[doc] = false;
    }
    // A running timer is not restarted, so steady editing cannot push the backup back. With
    // backupPending set, a backup is being written or waits for its retry, and that path decides
    // when the document is armed again.
    if (!timer->isActive() && !doc->backupPending) {
        timer->setSingleShot(true);
        timer->start(autoSaveIntervalMs());
    }
}

void DocumentAutoSave::stopAutoSave(JXDocument* doc, bool remove)
{
    MdiView* view = this->view();
    if (!view || !doc || !view->autoSaveTimers.contains(doc))
        return;
    QTimer* timer = view->autoSaveTimers.value(doc);
    if (remove) {
        // The view must not keep a pointer to a timer that is about to be deleted.
        if (view->pendingAutoSaveTimer == timer)
            view->pendingAutoSaveTimer = nullptr;
        view->autoSaveTimers.remove(doc);
        delete timer;
        return;
    }
    if (doc != view->m_document || !view->window()->isActiveWindow())
        timer->stop();
}

// The order matters: first whatever could start a new backup is stopped, then a running writer is
// waited for, and only then is the file removed.
void DocumentAutoSave::dropBackup(JXDocument* doc)
{
    MdiView* view = this->view();
    if (!doc)
        return;
    if (QTimer* timer = view ? view->autoSaveTimers.value(doc) : nullptr)
        timer->stop();
    // The retry stops only when it waits for this document. The null test is needed because a
    // document without a timer also yields null and would otherwise match an empty pending
    // pointer.
    if (view && m_autoSaveRetryTimer && view->pendingAutoSaveTimer
        && view->pendingAutoSaveTimer == view->autoSaveTimers.value(doc)) {
        m_autoSaveRetryTimer->stop();
        view->pendingAutoSaveTimer = nullptr;
    }
    // With the flag cleared, the next change can start the timer again in armAutoSave.
    doc->backupPending = false;
    const QString path = doc->backupFilePath();
    // A writer still busy with its bytes would put the file back.
    for (BackupFileThread* thread : qAsConst(m_backupThreads))
        if (thread && thread->targetPath() == path && thread->isRunning())
            thread->wait();
    doc->removeAutoSaveFile(true);
}

void DocumentAutoSave::autoSaveTimeOut(QTimer* timer)
{
    MdiView* view = this->view();
    if (!view)
        return;
    // Qt returns keys and values in the same order, so index i pairs a timer with its document.
    // Both lists are copies, so the loop does not depend on the map staying unchanged.
    const QList<QTimer*> timers = view->autoSaveTimers.values();
    const QList<JXDocument*> docs = view->autoSaveTimers.keys();
    for (int i = 0; i < timers.size(); ++i)
        if (timers[i] == timer)
            autoSaveDocument(docs[i], timer);
}

void DocumentAutoSave::autoSaveDocument(JXDocument* doc, QTimer* timer)
{
    MdiView* view = this->view();
    if (!doc || !view)
        return;
    // Membership in s_documents is tested by address alone, before the document is read, as it may
    // have been closed already.
    if (!timer || !JXView::s_documents.contains(doc)) {
        JXDocument::s_saveDocFlagMap.remove(doc);
        return;
    }
    if (!doc->isModified()) {
        if (!view->window()->isActiveWindow())
            if (QTimer* own = view->autoSaveTimers.value(doc))
                own->stop();
        return;
    }
    if (JXDocument::s_saveDocFlagMap.value(doc, false))
        return;
    // Thread objects are kept; past 20 the oldest goes once it has finished running.
    if (m_backupThreads.size() > 20 && m_backupThreads.first()) {
        // At most one thread object goes per call, and only when it has finished and its document
        // is no longer marked as being backed up. Otherwise the list keeps growing.
        BackupFileThread* oldest = m_backupThreads.first();
        JXDocument* d = oldest->document();
        if ((!d || !JXDocument::s_isBackingUpMap.value(d, false)) && oldest->isFinished()) {
            delete oldest;
            m_backupThreads.removeFirst();
        }
    }
    doc->backupStatus = 0;
    doc->changedDuringBackup = false;
    // Keeps armAutoSave from starting the timer until this backup is done or dropped.
    doc->backupPending = true;
    // Nothing is written during text editing. The timer is remembered and the retry started
    // afresh; it is not single-shot, so it repeats until a backup gets past this point.
    if (view->isEditting()) {
        view->pendingAutoSaveTimer = timer;
        if (m_autoSaveRetryTimer) {
            m_autoSaveRetryTimer->stop();
        } else {
            m_autoSaveRetryTimer = new QTimer;
            connect(m_autoSaveRetryTimer, &QTimer::timeout, this, &DocumentAutoSave::autoSaveRetry);
        }
        m_autoSaveRetryTimer->start(kRetryMs);
        return;
    }
    if (m_autoSaveRetryTimer) {
        m_autoSaveRetryTimer->stop();
        // This call may come from the timer's own timeout through autoSaveRetry, so the timer must
        // not be deleted on the spot.
        m_autoSaveRetryTimer->deleteLater();
        m_autoSaveRetryTimer = nullptr;
    }
    JXDocument* active = view->m_document;
    if (isLargeForBackup(doc)) {
        // Set before the thread starts and cleared in autoSaveFinished. The clean-up above reads
        // it before deleting a thread object.
        JXDocument::s_isBackingUpMap[doc] = true;
        auto* thread = new BackupFileThread(doc, timer, active);
        m_backupThreads.append(thread);
        // Queued, so autoSaveFinished runs in this object's thread and not in the writer's.
        connect(thread, &BackupFileThread::autoSaveFinished, this, &DocumentAutoSave::autoSaveFinished,
                Qt::QueuedConnection);
        connect(
                thread, &QThread::finished, this,
                [this]() {
                    MdiView* view = this->view();
                    if (view && view->m_document)
                        view->m_document->changedDuringBackup = false;
                },
                Qt::QueuedConnection);
        thread->start(QThread::IdlePriority);
        return;
    }
    doc->saveBackup(active, true);
    if (WindowForDocuments* host = m_frame.get<WindowForDocuments>())
        host->documentBackupWritten();
    doc->backupPending = false;
    stopAutoSave(doc, false);
    saveFileHandOff(doc);
}

void DocumentAutoSave::saveFileHandOff(JXDocument* doc)
{
    // "Automatically save file" keeps the active, saved document's timer going.
    MdiView* view = this->view();
    if (view && config().autoSaveFile && !doc->changedDuringBackup && doc == view->m_document
        && !doc->filePath().isEmpty())
        view->onViewEvent(JXViewEvent::ModifiedChanged, JXView::NOPOS, JXView::NOPOS);
}

void DocumentAutoSave::autoSaveFinished(JXDocument* doc, QTimer* timer)
{
    if (!doc)
        return;
    JXDocument::s_isBackingUpMap[doc] = false;
    if (WindowForDocuments* host = m_frame.get<WindowForDocuments>())
        host->documentBackupWritten();
    // A document listed here was left for its backup to finish. It is taken off the list and
    // deleted now, and nothing may touch it afterwards.
    if (JXDocument::s_backupDocs.contains(doc)) {
        JXDocument::s_backupDocs.removeAll(doc);
        delete doc;
        return;
    }
    MdiView* view = this->view();
    if (!view || !JXView::s_documents.contains(doc))
        return;   // closed while its backup was written
    stopAutoSave(doc, false);
    // The backup just written is already out of date, so another attempt follows after 8 seconds.
    // backupPending stays set meanwhile, which keeps armAutoSave from starting the timer too.
    if (doc->changedDuringBackup && doc == view->m_document) {
        m_skipFollowUpAutoSave = JXDocument::s_saveDocFlagMap.value(doc, false);
        view->pendingAutoSaveTimer = timer;
        QTimer::singleShot(kRetryMs, Qt::CoarseTimer, this, &DocumentAutoSave::autoSaveFollowUp);
    } else {
        doc->backupPending = false;
    }
    // Must come before the flag is cleared below, because saveFileHandOff refuses a document that
    // changed during its backup.
    saveFileHandOff(doc);
    doc->changedDuringBackup = false;
}

void DocumentAutoSave::autoSaveRetry()
{
    MdiView* view = this->view();
    if (!view)
        return;
    // A timer deleted with its document is recognised by address, without being read.
    if (!view->autoSaveTimers.values().contains(view->pendingAutoSaveTimer))
        view->pendingAutoSaveTimer = nullptr;
    if (view->pendingAutoSaveTimer && !view->pendingAutoSaveTimer->isActive())
        view->pendingAutoSaveTimer->start(autoSaveIntervalMs());
    if (view->m_document && view->pendingAutoSaveTimer)
        autoSaveDocument(view->m_document, view->pendingAutoSaveTimer);
}

void DocumentAutoSave::autoSaveFollowUp()
{
    // The skip holds for one follow-up only and is used up here.
    if (m_skipFollowUpAutoSave) {
        m_skipFollowUpAutoSave = false;
        return;
    }
    autoSaveRetry();
    m_skipFollowUpAutoSave = false;
}

void DocumentAutoSave::stopBackupThreads(int msEach)
{
    // Pending cloud questions are answered "Cancel" so no thread waits on the GUI.
    if (MdiView* view = this->view())
        view->cancelCloudWaits();
    for (BackupFileThread* t : qAsConst(m_backupThreads))
        if (t) {
            // quit() ends a thread's event loop but does not interrupt work in progress, hence the
            // limited wait. Limits add up: three busy threads at 3000 ms can take 9 seconds.
            t->quit();
            t->wait(msEach);
        }
}
