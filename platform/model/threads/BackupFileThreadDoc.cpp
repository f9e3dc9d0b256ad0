// The document side of BackupFileThread (GUI thread).
#include "BackupFileThread.h"

#include "JXDocument.h"
#include "JXDocumentIO.h"
#include "JXView.h"
#include "RuningLog.h"

#include <QTimer>

BackupFileThread::BackupFileThread(JXDocument* doc, QTimer* timer, JXDocument* active)
    : QThread(nullptr), m_doc(doc), m_timer(timer), m_active(active), m_rawDoc(doc), m_rawTimer(timer),
      m_hasDoc(true)
{
    connect(this, &QThread::finished, this, &BackupFileThread::reportWritten);
    if (!doc)
        return;
    m_path = doc->backupFilePath();
    QString error;
    // The snapshot: the document's bytes as they are now (encrypted like the
    // document itself); later edits do not reach this backup.
    if (!JXDocumentIO::saveBytes(doc, m_bytes, false, &error)) {
        m_bytes.clear();
        m_error = error.isEmpty() ? QStringLiteral("the document could not be serialised") : error;
    }
    m_cloud = !doc->remotePath.isEmpty();
    m_view = doc->view();
}

void BackupFileThread::saveCloudCopy()
{
    // The program's cloud code guards itself with the document's cloudSaveMutex.
    if (m_view && m_rawDoc)
        m_view->saveCloudCopy(m_rawDoc, m_path);
}

void BackupFileThread::reportWritten()
{
    if (m_doc)
        m_doc->backupStatus = m_ok ? 1 : 2;
}

JXDocument* BackupFileThread::document() const
{
    return m_doc.data();
}

QTimer* BackupFileThread::timer() const
{
    return m_timer.data();
}

JXDocument* BackupFileThread::activeDocument() const
{
    return m_active.data();
}
