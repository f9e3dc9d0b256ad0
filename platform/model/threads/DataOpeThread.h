#pragma once
// Housekeeping threads; they work on files only, never on documents or the
// configuration object.
//   kind 1: old working copies in the template folder (7 days) and old
//           backups (30 days) are deleted;
//   kind 3: the usage-event queue is rotated and compacted, the running log trimmed;
//   kind 5: the backup folder is kept under its size cap, oldest first.
// Paths registered as in use (open documents' copies and backups) are never deleted.

#include <QSet>
#include <QString>
#include <QStringList>
#include <QThread>

class DataOpeThread : public QThread
{
    Q_OBJECT
public:
    // Kinds 1 and 3 delete themselves when finished.
    explicit DataOpeThread(int kind, QObject* parent = nullptr);

    int kind() const { return m_kind; }
    // Files deleted by the last run.
    QStringList removedFiles() const { return m_removed; }

    // The set of paths in use, kept by the GUI thread on open and close.
    static void addPathInUse(const QString& path);
    static void removePathInUse(const QString& path);
    static bool isPathInUse(const QString& path);
    static QSet<QString> pathsInUse();

    static qint64 s_templateMaxAgeSecs;  // 7 days
    static qint64 s_backupMaxAgeSecs;    // 30 days
    static qint64 s_backupFolderCap;     // 500 MB
    static qint64 s_eventArchiveMaxAgeSecs; // rotated event files kept 30 days

protected:
    void run() override;

private:
    void removeOlderThan(const QString& folder, qint64 maxAgeSecs, bool recursive);
    void capFolder(const QString& folder, qint64 capBytes);
    bool removeFile(const QString& path);

    int m_kind;
    QStringList m_removed;
};
