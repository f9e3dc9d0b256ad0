/*
 * Tests a thread that writes a backup file and another that clears out old or surplus working
 * files. Before each test, init points the configuration folder at a new temporary directory, so
 * the files are made and removed there. It also resets the static age limits, the folder cap and
 * the list of paths in use, because these are shared by the whole process and tests change them.
 */
#include <QtTest>

#include "BackupFileThread.h"
#include "DataFormat.h"
#include "DataOpeThread.h"
#include "JXFilePathManager.h"

class TestModelThreads : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir* m_dir = nullptr;

    static void writeFile(const QString& path, const QByteArray& bytes, int ageDays = 0)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        f.close();
        if (ageDays) {
            // The file is closed and opened again before its time is set, so that no buffered
            // bytes are written later and make it look new.
            QVERIFY(f.open(QIODevice::ReadWrite));
            const QDateTime t = QDateTime::currentDateTime().addDays(-ageDays);
            QVERIFY(f.setFileTime(t, QFileDevice::FileModificationTime));
        }
    }

    static QByteArray readFile(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Runs a self-deleting housekeeping thread to its end.
    static void runToEnd(DataOpeThread* t)
    {
        // The thread deletes itself, so its raw pointer cannot be asked whether it has ended. The
        // QPointer turns null on deletion, and QTRY_VERIFY keeps events running while it waits.
        QPointer<DataOpeThread> p(t);
        t->start(QThread::IdlePriority);
        QTRY_VERIFY(!p);
    }

private slots:
    void init()
    {
        m_dir = new QTemporaryDir;
        qputenv("RAMIFLOW_CONFIG_DIR", m_dir->filePath("config").toUtf8());
        JXFilePathManager::reset();
        DataOpeThread::s_templateMaxAgeSecs = 7 * 24 * 3600;
        DataOpeThread::s_backupMaxAgeSecs = 30 * 24 * 3600;
        DataOpeThread::s_backupFolderCap = 500LL * 1024 * 1024;
        for (const QString& p : DataOpeThread::pathsInUse())
            DataOpeThread::removePathInUse(p);
    }

    void cleanup()
    {
        delete m_dir;
        m_dir = nullptr;
    }

    void backupReplacesTheFileAndSignalsQueued()
    {
        const QString path = m_dir->filePath("autosave/map~0000abcd.rmfx");
        writeFile(path, "old backup");
        const QByteArray bytes(300000, 'x');
        BackupFileThread t(bytes, path);
        QThread* receiverThread = nullptr;
        bool reported = false;
        // With this object as context, the signal from the worker thread is queued and the lambda
        // runs in the test's thread, which the receiverThread check confirms.
        connect(&t, &BackupFileThread::backupWritten, this, [&](const QString& p, bool ok) {
            receiverThread = QThread::currentThread();
            reported = ok && p == path;
        });
        t.start(QThread::IdlePriority);
        QTRY_VERIFY(reported);
        QCOMPARE(receiverThread, QThread::currentThread());
        QVERIFY(t.wait(5000));
        QVERIFY(t.succeeded());
        QCOMPARE(readFile(path), bytes);
        // Neither the group nor others may read the backup.
        QCOMPARE(QFileInfo(path).permissions() & (QFile::ReadOther | QFile::ReadGroup), QFile::Permissions());
        // no temporary file left beside it
        QCOMPARE(QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files), QStringList({"map~0000abcd.rmfx"}));
    }

    void failedBackupKeepsTheOldFile_data()
    {
        QTest::addColumn<bool>("targetIsFolder");
        QTest::addColumn<bool>("emptyBytes");
        QTest::newRow("target is a folder") << true << false;
        QTest::newRow("nothing to write") << false << true;
    }

    void failedBackupKeepsTheOldFile()
    {
        QFETCH(bool, targetIsFolder);
        QFETCH(bool, emptyBytes);
        const QString path = m_dir->filePath("autosave/doc.rmfx");
        if (targetIsFolder)
            QDir().mkpath(path);
        else
            writeFile(path, "good old backup");
        BackupFileThread t(emptyBytes ? QByteArray() : QByteArray("new"), path);
        QSignalSpy spy(&t, &BackupFileThread::backupWritten);
        t.start();
        // A failed backup also sends the signal, with false as its second value.
        QVERIFY(spy.wait(5000));
        QCOMPARE(spy.at(0).at(1).toBool(), false);
        QVERIFY(!t.succeeded());
        QVERIFY(!t.errorString().isEmpty());
        if (targetIsFolder)
            QVERIFY(QFileInfo(path).isDir());
        else
            QCOMPARE(readFile(path), QByteArray("good old backup"));
    }

    void oldWorkingFilesAreRemoved()
    {
        // With limits of 7 days for templates and 30 for backups, the ages decide: 8 and 9 days
        // are too old for a template, 8 is not for a backup, and 31 is. The files of 20 and 40
        // days stay only because their paths are in use.
        const QString tpl = JXFilePathManager::templateFolder();
        const QString bak = JXFilePathManager::configDir("autosave");
        writeFile(tpl + "old.rmfx", "a", 8);
        writeFile(tpl + "sub/old.png", "b", 9);
        writeFile(tpl + "recent.rmfx", "c", 2);
        writeFile(tpl + "inuse.rmfx", "d", 20);
        writeFile(bak + "old~1.rmfx", "e", 31);
        writeFile(bak + "week~2.rmfx", "f", 8);
        writeFile(bak + "open~3.rmfx", "g", 40);
        DataOpeThread::addPathInUse(tpl + "inuse.rmfx");
        DataOpeThread::addPathInUse(bak + "open~3.rmfx");

        runToEnd(new DataOpeThread(1));
        QVERIFY(!QFile::exists(tpl + "old.rmfx"));
        QVERIFY(!QFile::exists(tpl + "sub/old.png"));
        // A subfolder left empty by the clean-up goes as well.
        QVERIFY(!QFileInfo::exists(tpl + "sub"));
        QVERIFY(QFile::exists(tpl + "recent.rmfx"));
        QVERIFY(QFile::exists(tpl + "inuse.rmfx"));
        QVERIFY(!QFile::exists(bak + "old~1.rmfx"));
        QVERIFY(QFile::exists(bak + "week~2.rmfx"));
        QVERIFY(QFile::exists(bak + "open~3.rmfx"));
    }

    void backupFolderIsCapped()
    {
        const QString bak = JXFilePathManager::configDir("autosave");
        writeFile(bak + "a.rmfx", QByteArray(400, 'a'), 5);
        writeFile(bak + "b.rmfx", QByteArray(400, 'b'), 4);
        writeFile(bak + "c.rmfx", QByteArray(400, 'c'), 3);
        writeFile(bak + "d.rmfx", QByteArray(400, 'd'), 2);
        DataOpeThread::addPathInUse(bak + "a.rmfx");
        // The four files make 1600 bytes. Passing over a, removing b leaves 1200 and removing c
        // leaves 800, which is under 900, so d is not touched.
        DataOpeThread::s_backupFolderCap = 900;

        DataOpeThread t(5);
        t.start(QThread::IdlePriority);
        QVERIFY(t.wait(5000));
        // oldest first, but never one in use: a (in use) + d stay = 800 bytes
        QVERIFY(QFile::exists(bak + "a.rmfx"));
        QVERIFY(!QFile::exists(bak + "b.rmfx"));
        QVERIFY(!QFile::exists(bak + "c.rmfx"));
        QVERIFY(QFile::exists(bak + "d.rmfx"));
        QCOMPARE(t.removedFiles().size(), 2);
        // the kind-5 object is kept and can run again
        t.start();
        QVERIFY(t.wait(5000));
        // The second run finds 800 bytes and removes nothing. The list must describe the latest
        // run and not keep the two earlier names.
        QVERIFY(t.removedFiles().isEmpty());
    }

    void eventQueueIsRotated()
    {
        const QString queue = DataFormat::queuePath();
        // Ten bytes over the limit are enough to have the queue moved to events.1.jsonl.
        writeFile(queue, QByteArray(DataFormat::QueueLimit + 10, '\n'));
        runToEnd(new DataOpeThread(3));
        QVERIFY(!QFile::exists(queue));
        QVERIFY(QFile::exists(QFileInfo(queue).absolutePath() + "/events.1.jsonl"));
        // The next event must start a new, small queue file.
        DataFormat::data_event2("after", "rotation");
        QVERIFY(QFileInfo(queue).size() < 1000);
    }
};

QTEST_GUILESS_MAIN(TestModelThreads)
#include "test_model_threads.moc"
