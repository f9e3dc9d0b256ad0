/*
 * Reads and writes the small text files through which running instances find each other and their
 * documents. Each reader and writer takes an optional path, and orDefault puts the file in the
 * configuration folder when it is empty. Updates such as refreshPids, removePid and recordDocument
 * read the whole file, change the list or map in memory and write it all back through writeWhole.
 * The document map and the switch file share one record form, built by joinRecord and taken apart
 * by splitRecord.
 */
#include "InstanceFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTextStream>

#include "JXFilePathManager.h"

namespace InstanceFiles {

namespace {

QString orDefault(const QString& path, const char* name)
{
    return path.isEmpty() ? JXFilePathManager::configPath(QString::fromLatin1(name)) : path;
}

bool writeWhole(const QString& path, const QByteArray& data)
{
    // QSaveFile writes to a temporary file and replaces the target only in commit, so a reader
    // does not meet a half-written file. commit also returns false when an earlier write failed.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(data);
    return file.commit();
}

} // namespace

QString separator()
{
    return QStringLiteral("\\:*?|<>//");
}

QString pidFilePath() { return orDefault(QString(), "OpenAppPid.tmp"); }
QString documentMapPath() { return orDefault(QString(), "multiAppMgr.tmp"); }
QString switchFilePath() { return orDefault(QString(), "switchToFilePath.tmp"); }

QList<qint64> readPids(const QString& p)
{
    const QString path = orDefault(p, "OpenAppPid.tmp");
    QList<qint64> pids;
    QFile file(path);
    if (!file.exists()) {
        file.open(QIODevice::WriteOnly);
        file.close();
        return pids;
    }
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return pids;
    while (!file.atEnd()) {
        // Reads at most 25 bytes at a time, so a longer line would give several entries. A blank
        // line before the end is kept as 0, which refreshPids later drops.
        const QByteArray line = file.readLine(25).trimmed();
        if (line.isEmpty() && file.atEnd())
            break;
        pids.append(line.toLongLong());
    }
    return pids;
}

bool writePids(const QList<qint64>& pids, const QString& p)
{
    QByteArray data;
    for (qint64 pid : pids)
        data += QByteArray::number(pid) + '\n';
    return writeWhole(orDefault(p, "OpenAppPid.tmp"), data);
}

bool isProcessRunning(qint64 pid)
{
    if (pid <= 0)
        return false;
    return QFileInfo::exists(QStringLiteral("/proc/%1").arg(pid));
}

int refreshPids(qint64 own, const QString& p)
{
    QList<qint64> kept;
    int dropped = 0;
    for (qint64 pid : readPids(p)) {
        // With own 50 and a file of 50, 60 and 70 where only 60 still runs, the file becomes 60,
        // 50 and the result is 1: the old entry of own is not counted.
        if (pid != own && isProcessRunning(pid))
            kept.append(pid);
        else if (pid != own)
            ++dropped;
    }
    kept.append(own);
    writePids(kept, p);
    return dropped;
}

void removePid(qint64 own, const QString& p)
{
    QList<qint64> pids = readPids(p);
    pids.removeAll(own);
    writePids(pids, p);
}

bool splitRecord(const QString& record, QString* path, quint64* id)
{
    const QStringList parts = record.split(separator(), Qt::KeepEmptyParts, Qt::CaseSensitive);
    // On failure path and id stay untouched. A second part that is no number still succeeds, with
    // id 0.
    if (parts.size() != 2)
        return false;
    if (path)
        *path = parts.at(0);
    if (id)
        *id = parts.at(1).trimmed().toULongLong();
    return true;
}

QString joinRecord(const QString& path, quint64 id)
{
    return path + separator() + QString::number(id);
}

QMap<QByteArray, quint64> readDocumentMap(const QString& p)
{
    QMap<QByteArray, quint64> map;
    QFile file(orDefault(p, "multiAppMgr.tmp"));
    if (!file.open(QIODevice::ReadOnly))
        return map;
    const QList<QByteArray> lines = file.readAll().split('\n');
    for (const QByteArray& line : lines) {
        QString path;
        quint64 id = 0;
        // Skips the empty piece after the last newline and any line that does not split into two
        // parts.
        if (!line.isEmpty() && splitRecord(QString::fromUtf8(line), &path, &id))
            map.insert(path.toUtf8(), id);
    }
    return map;
}

bool writeDocumentMap(const QMap<QByteArray, quint64>& map, const QString& p)
{
    QByteArray data;
    for (auto it = map.constBegin(); it != map.constEnd(); ++it)
        data += joinRecord(QString::fromUtf8(it.key()), it.value()).toUtf8() + '\n';
    return writeWhole(orDefault(p, "multiAppMgr.tmp"), data);
}

void recordDocument(const QString& documentPath, quint64 windowId, const QString& p)
{
    QMap<QByteArray, quint64> map = readDocumentMap(p);
    // Both slash styles must give the same key, or one document could get two entries:
    // "maps\a.rmfx" is stored as "maps/a.rmfx".
    const QByteArray key = QString(documentPath).replace(QLatin1Char('\\'), QLatin1Char('/')).toUtf8();
    if (windowId)
        map.insert(key, windowId);
    else
        map.remove(key);
    writeDocumentMap(map, p);
}

bool writeSwitchRecord(const QString& documentPath, quint64 windowId, const QString& p)
{
    return writeWhole(orDefault(p, "switchToFilePath.tmp"), joinRecord(documentPath, windowId).toUtf8());
}

bool readSwitchRecord(QString* documentPath, quint64* windowId, const QString& p)
{
    QFile file(orDefault(p, "switchToFilePath.tmp"));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // The file is left in place, so the same record is returned until another one is written.
    return splitRecord(QString::fromUtf8(file.readAll()), documentPath, windowId);
}

} // namespace InstanceFiles
