#pragma once
// Working files shared by the running instances, in the configuration folder:
//   "OpenAppPid.tmp"       process ids of the running instances, one a line;
//   "multiAppMgr.tmp"      path + separator + window id of every open document;
//   "switchToFilePath.tmp" one record: the document a second start asked for.
#include <QByteArray>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>

namespace InstanceFiles {

// The nine characters between a path and its window id.
QString separator();

QString pidFilePath();
QString documentMapPath();
QString switchFilePath();

// Process ids; a missing file is created empty, a line that is no number gives 0.
QList<qint64> readPids(const QString& path = QString());
bool writePids(const QList<qint64>& pids, const QString& path = QString());
// True while a process with this id runs (from /proc).
bool isProcessRunning(qint64 pid);
// Drops the ids that no longer run and appends own; returns how many were dropped.
int refreshPids(qint64 own, const QString& path = QString());
// Removes every occurrence of own.
void removePid(qint64 own, const QString& path = QString());

// Splits "path<sep>number"; false unless it gives exactly two parts.
bool splitRecord(const QString& record, QString* path, quint64* id);
QString joinRecord(const QString& path, quint64 id);

// Path (UTF-8 bytes) -> window id; later lines win.
QMap<QByteArray, quint64> readDocumentMap(const QString& path = QString());
bool writeDocumentMap(const QMap<QByteArray, quint64>& map, const QString& path = QString());
// Sets or (id 0) removes the entry of one document.
void recordDocument(const QString& documentPath, quint64 windowId, const QString& path = QString());

bool writeSwitchRecord(const QString& documentPath, quint64 windowId, const QString& path = QString());
bool readSwitchRecord(QString* documentPath, quint64* windowId, const QString& path = QString());

} // namespace InstanceFiles
