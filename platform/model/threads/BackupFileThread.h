#pragma once
// Writes the backup copy of a large document on its own thread at idle
// priority. The document is serialised on the GUI thread when the thread is
// made; the thread only writes those bytes, so it never touches a live
// document.

#include <QByteArray>
#include <QPointer>
#include <QString>
#include <QThread>

class JXDocument;
class JXView;
class QTimer;

class BackupFileThread : public QThread
{
    Q_OBJECT
public:
    // GUI thread: takes the snapshot of doc for its backup file.
    BackupFileThread(JXDocument* doc, QTimer* timer, JXDocument* active);
    // Writes bytes to path (atomically) when run.
    BackupFileThread(const QByteArray& bytes, const QString& path, QObject* parent = nullptr);
    ~BackupFileThread() override;

    // The document backed up (null once it was closed, or for a plain write).
    JXDocument* document() const;
    QTimer* timer() const;
    QString targetPath() const { return m_path; }
    // The active document named at creation.
    JXDocument* activeDocument() const;
    // After the run: whether the file was written.
    bool succeeded() const { return m_ok; }
    QString errorString() const { return m_error; }

signals:
    // Queued to the GUI thread once the backup is written (or failed);
    // doc is null when the document was closed meanwhile.
    void autoSaveFinished(JXDocument* doc, QTimer* timer);
    void backupWritten(const QString& path, bool ok);

protected:
    void run() override;

private slots:
    void reportWritten();

private:
    void saveCloudCopy();

private:
    QPointer<JXDocument> m_doc;
    QPointer<QTimer> m_timer;
    QPointer<JXDocument> m_active;
    JXDocument* m_rawDoc = nullptr; // handed back as given, never used on the thread
    QTimer* m_rawTimer = nullptr;
    JXView* m_view = nullptr;
    QByteArray m_bytes;
    QString m_path;
    QString m_error;
    bool m_cloud = false;
    bool m_hasDoc = false;
    bool m_ok = false;
};
