#pragma once
// The local auto-save of the window's documents. Every modified document
// gets a single-shot timer in the canvas view; when it fires the document's
// backup is written (on a thread of its own for large documents), never
// while text is being typed.
#include <QObject>
#include <QVector>

class AppFrame;
class BackupFileThread;
class JXDocument;
class MdiView;
class QTimer;

class DocumentAutoSave : public QObject
{
    Q_OBJECT
public:
    DocumentAutoSave(AppFrame& frame, QObject* parent);
    // Threads still running are left to end with the process.
    ~DocumentAutoSave() override;

    // Auto-save interval in ms: the configured seconds, at least 30 (stored back).
    static int autoSaveIntervalMs();
    // Large documents are backed up on a thread of their own.
    static bool isLargeForBackup(JXDocument* doc);

    // The document changed: its timer is made on the first change and started when idle.
    void armAutoSave(JXDocument* doc);
    // remove: the document closed, its timer goes; else the timer stops
    // unless the document is active in the active window.
    void stopAutoSave(JXDocument* doc, bool remove);
    // A document timer fired.
    void autoSaveTimeOut(QTimer* timer);
    void autoSaveDocument(JXDocument* doc, QTimer* timer);
    // The user dropped the document's changes: its pending backup is stopped and its backup file removed.
    void dropBackup(JXDocument* doc);
    // Quits the backup threads (cloud questions are answered "Cancel"), each waited for at most msEach.
    void stopBackupThreads(int msEach);

    // Every backup thread started, oldest first.
    const QVector<BackupFileThread*>& backupThreads() const { return m_backupThreads; }
    // Runs every 8000 ms while an auto-save waits for the typing to end.
    QTimer* autoSaveRetryTimer() const { return m_autoSaveRetryTimer; }

private:
    MdiView* view() const;
    void autoSaveRetry();
    void autoSaveFollowUp();
    void autoSaveFinished(JXDocument* doc, QTimer* timer);
    void saveFileHandOff(JXDocument* doc);

    AppFrame& m_frame;
    QTimer* m_autoSaveRetryTimer = nullptr;
    QVector<BackupFileThread*> m_backupThreads;
    bool m_skipFollowUpAutoSave = false;
};
