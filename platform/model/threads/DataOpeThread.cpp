/*
 * Runs one housekeeping job on a worker thread: the number given to the constructor selects the
 * branch in run(), which deletes stale files or trims a folder to a size. Deletions go through
 * removeFile(), which refuses a path found in the shared in-use set and notes each success in
 * m_removed. The set is static and guarded by one mutex, so other threads can register paths while
 * a job runs.
 */
#include "DataOpeThread.h"

#include "DataFormat.h"
#include "JXFilePathManager.h"
#include "RuningLog.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <algorithm>

qint64 DataOpeThread::s_templateMaxAgeSecs = 7 * 24 * 3600;
qint64 DataOpeThread::s_backupMaxAgeSecs = 30 * 24 * 3600;
qint64 DataOpeThread::s_backupFolderCap = 500LL * 1024 * 1024;
qint64 DataOpeThread::s_eventArchiveMaxAgeSecs = 30 * 24 * 3600;

namespace {

QMutex& inUseMutex()
{
    static QMutex m;
    return m;
}

QSet<QString>& inUse()
{
    static QSet<QString> paths;
    return paths;
}

QString normalised(const QString& path)
{
    // The path is made absolute but symbolic links are not resolved, so two routes to one file
    // count as different entries.
    return QFileInfo(path).absoluteFilePath();
}

} // namespace

DataOpeThread::DataOpeThread(int kind, QObject* parent) : QThread(parent), m_kind(kind)
{
    // Other kinds stay alive after the run, so their owner must delete them.
    if (kind == 1 || kind == 3)
        connect(this, &QThread::finished, this, &QObject::deleteLater);
}

void DataOpeThread::addPathInUse(const QString& path)
{
    if (path.isEmpty())
        return;
    QMutexLocker lock(&inUseMutex());
    inUse().insert(normalised(path));
}

void DataOpeThread::removePathInUse(const QString& path)
{
    QMutexLocker lock(&inUseMutex());
    inUse().remove(normalised(path));
}

bool DataOpeThread::isPathInUse(const QString& path)
{
    QMutexLocker lock(&inUseMutex());
    return inUse().contains(normalised(path));
}

QSet<QString> DataOpeThread::pathsInUse()
{
    QMutexLocker lock(&inUseMutex());
    return inUse();
}

bool DataOpeThread::removeFile(const QString& path)
{
    if (isPathInUse(path))
        return false;
    if (!QFile::remove(path))
        return false;
    m_removed.append(path);
    return true;
}

void DataOpeThread::removeOlderThan(const QString& folder, qint64 maxAgeSecs, bool recursive)
{
    const QDateTime limit = QDateTime::currentDateTimeUtc().addSecs(-maxAgeSecs);
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot,
                    recursive ? QDirIterator::Subdirectories : QDirIterator::NoIteratorFlags);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        // A link is left in place whatever its age.
        if (info.isSymLink())
            continue;
        if (info.lastModified().toUTC() < limit)
            removeFile(info.absoluteFilePath());
    }
    if (recursive) {
        // drop folders left empty (deepest first)
        QStringList dirs;
        QDirIterator d(folder, QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (d.hasNext())
            dirs.append(d.next());
        // A child's path is longer than its parent's, so /a/b/c is tried before /a/b; rmdir fails
        // on a folder that still holds something, which keeps it.
        std::sort(dirs.begin(), dirs.end(), [](const QString& a, const QString& b) { return a.size() > b.size(); });
        for (const QString& dir : dirs)
            QDir().rmdir(dir);
    }
}

void DataOpeThread::capFolder(const QString& folder, qint64 capBytes)
{
    QFileInfoList files = QDir(folder).entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Time | QDir::Reversed);
    qint64 total = 0;
    for (const QFileInfo& f : files)
        total += f.size();
    // Oldest files come first. With three files of 200 MB and a cap of 500 MB, one deletion brings
    // 600 down to 400 and the loop stops. A file in use is passed over but still counts in the
    // total.
    for (const QFileInfo& f : files) {
        if (total <= capBytes)
            break;
        if (removeFile(f.absoluteFilePath()))
            total -= f.size();
    }
}

void DataOpeThread::run()
{
    m_removed.clear();
    switch (m_kind) {
    case 1:
        removeOlderThan(JXFilePathManager::templateFolder(), s_templateMaxAgeSecs, true);
        removeOlderThan(JXFilePathManager::configDir(QStringLiteral("autosave")), s_backupMaxAgeSecs, false);
        break;
    case 3: {
        DataFormat::rotateQueue();
        const QFileInfo archive(QFileInfo(DataFormat::queuePath()).absolutePath() + QStringLiteral("/events.1.jsonl"));
        if (archive.exists()
            && archive.lastModified().toUTC() < QDateTime::currentDateTimeUtc().addSecs(-s_eventArchiveMaxAgeSecs))
            removeFile(archive.absoluteFilePath());
        RuningLog::clear();
        break;
    }
    case 5:
        capFolder(JXFilePathManager::configDir(QStringLiteral("autosave")), s_backupFolderCap);
        break;
    default:
        break;
    }
    // Written after the switch, so for kind 3 the line follows RuningLog::clear().
    if (!m_removed.isEmpty())
        RuningLog::log(QStringLiteral("housekeeping (%1): %2 file(s) removed").arg(m_kind).arg(m_removed.size()));
}
