/*
 * Writes a byte snapshot to the backup path on a low-priority thread, then reports the outcome
 * through signals. The bytes, path and error text are set before the start, and run turns them
 * into m_ok.
 */
#include "BackupFileThread.h"

#include "RuningLog.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QTimer>

#include <sys/syscall.h>
#include <unistd.h>

namespace {

// Idle I/O class for the calling thread, so that the write yields to the user's work.
void lowerIoPriority()
{
#ifdef SYS_ioprio_set
    constexpr int whoProcess = 1; // IOPRIO_WHO_PROCESS; 0 = calling thread
    constexpr int classIdle = 3;  // IOPRIO_CLASS_IDLE
    syscall(SYS_ioprio_set, whoProcess, 0, classIdle << 13);
#endif
}

} // namespace

BackupFileThread::BackupFileThread(const QByteArray& bytes, const QString& path, QObject* parent)
    : QThread(parent), m_bytes(bytes), m_path(path)
{
    connect(this, &QThread::finished, this, &BackupFileThread::reportWritten);
}

BackupFileThread::~BackupFileThread()
{
    // Blocks until run has returned, since run uses the members destroyed next.
    wait();
}

void BackupFileThread::run()
{
    lowerIoPriority();
    m_ok = false;
    if (m_path.isEmpty()) {
        m_error = QStringLiteral("no backup path");
    } else if (m_bytes.isEmpty()) {
        // An error already recorded while taking the snapshot says more, so it is kept.
        if (m_error.isEmpty())
            m_error = QStringLiteral("nothing to write");
    } else {
        QDir().mkpath(QFileInfo(m_path).absolutePath());
        QSaveFile out(m_path);
        // The target is replaced only by a successful commit, so a failed or short write leaves
        // the previous backup in place.
        if (out.open(QIODevice::WriteOnly) && out.write(m_bytes) == m_bytes.size() && out.commit()) {
            QFile::setPermissions(m_path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            m_ok = true;
        } else {
            m_error = out.errorString();
        }
    }
    if (!m_ok)
        RuningLog::errorLog(QStringLiteral("backup: cannot write %1: %2").arg(m_path, m_error));
    else if (m_cloud)
        saveCloudCopy();
    // Frees the snapshot now, not when the object is deleted.
    m_bytes.clear();
    emit backupWritten(m_path, m_ok);
    if (m_hasDoc)
        emit autoSaveFinished(m_rawDoc, m_rawTimer);
}
