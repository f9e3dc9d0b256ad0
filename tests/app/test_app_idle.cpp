// An idle main window does no work: once laid out, it asks for no layout and
// paints nothing, at every width.
#include <QtTest>

#include <QDir>
#include <QFile>
#include <QPixmapCache>
#include <QTimer>

#include "DataOpeThread.h"
#include "JXFilePathManager.h"
#include "MainWindow.h"
#include "DocumentCommands.h"
#include "MdiView.h"
#include "app_test_config.h"
#include "work_counter.h"

class TestAppIdle : public QObject
{
    Q_OBJECT
private:
    TestConfigDir* m_config = nullptr;

private slots:
    void init() { m_config = openFreshConfig(); }
    void cleanup() { closeFreshConfig(m_config); }

    void idleWindowDoesNoWork_data()
    {
        QTest::addColumn<int>("width");
        for (int width : {420, 600, 800, 1000, 1200, 1600, 1920})
            QTest::newRow(qPrintable(QString::number(width))) << width;
    }
    void idleWindowDoesNoWork()
    {
        QFETCH(int, width);
        MainWindow window;
        window.setMinimumSize(0, 0);
        window.resize(width, 700);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        WorkCounter counter;
        qApp->installEventFilter(&counter);
        QVERIFY2(counter.settle(false), qPrintable(counter.summary()));

        counter.reset();
        QTest::qWait(1000);
        qApp->removeEventFilter(&counter);
        // Timers are listed to show what woke the window; layouts and paints are the fault.
        QVERIFY2(counter.work(false) == 0, qPrintable(counter.summary()));
    }

    // With a map open and the start-up housekeeping done, ten seconds of idle
    // wake no timer at all.
    void idleMapWakesNoTimer()
    {
        // Qt ages its pixmap cache on a timer while it holds pictures; the
        // windows of the earlier cases filled it, this one starts afresh.
        QPixmapCache::clear();
        MainWindow window;
        window.resize(1200, 700);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        AppFrame::of(&window)->commands<DocumentCommands>()->newMapDocument();
        QVERIFY(window.mdiView()->page());
        QTRY_VERIFY_WITH_TIMEOUT(!window.startupWorkPending(), 10000);

        WorkCounter counter;
        qApp->installEventFilter(&counter);
        QVERIFY2(counter.settle(true), qPrintable(counter.summary()));
        // Nothing waits to come back later either: no repeating timer runs.
        QStringList repeating;
        QList<QTimer*> timers = window.findChildren<QTimer*>();
        timers += qApp->findChildren<QTimer*>();
        for (QTimer* t : qAsConst(timers))
            if (t->isActive() && !t->isSingleShot())
                repeating << QStringLiteral("%1 (%2 ms) under %3")
                                 .arg(t->objectName())
                                 .arg(t->interval())
                                 .arg(QLatin1String(t->parent()->metaObject()->className()));
        QVERIFY2(repeating.isEmpty(), qPrintable(repeating.join(QStringLiteral(", "))));
        counter.reset();
        QTest::qWait(10000);
        qApp->removeEventFilter(&counter);
        QVERIFY2(counter.work(true) == 0, qPrintable(counter.summary()));
    }

    // The backup folder is trimmed to its cap when a backup is written.
    void backupTrimsFolder()
    {
        const QString folder = JXFilePathManager::configDir(QStringLiteral("autosave"));
        QVERIFY(QDir().mkpath(folder));
        for (int i = 0; i < 4; ++i) {
            QFile f(QDir(folder).filePath(QStringLiteral("map%1~1.rmfx").arg(i)));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QByteArray(400, 'x'));
        }
        const qint64 cap = DataOpeThread::s_backupFolderCap;
        DataOpeThread::s_backupFolderCap = 900;
        {
            MainWindow window;
            QCOMPARE(QDir(folder).entryList(QDir::Files).size(), 4);
            window.backupWritten();
            QTRY_COMPARE(QDir(folder).entryList(QDir::Files).size(), 2);
        }
        DataOpeThread::s_backupFolderCap = cap;
    }
};

QTEST_MAIN(TestAppIdle)
#include "test_app_idle.moc"
