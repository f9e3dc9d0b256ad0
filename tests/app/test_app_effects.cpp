// Gantt splitter proportions, the page tab bar width and the temporary files
// removed at exit.
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QtTest>

#include "GanttCommands.h"
#include "JXDocument.h"
#include "MainWindow.h"
#include "TestConfigDir.h"

// The functions under test are static and take their inputs as arguments, the current time
// included, so no window is built and no test has to wait. The temporary file lists are static
// state of JXDocument, which the last test fills before each call.
class TestAppEffects : public QObject
{
    Q_OBJECT
private slots:
    void ganttStretch_data()
    {
        QTest::addColumn<double>("s96");
        QTest::addColumn<int>("table");
        QTest::addColumn<int>("chart");
        QTest::addColumn<int>("handle");
        QTest::newRow("96 dpi") << 1.0 << 4 << 2 << 3;
        // At 1.5 the expected values are 4 x 1.5 = 6 and 2 x 1.5 = 3, while the handle's 3 x 1.5 =
        // 4.5 is expected as 4, not rounded up.
        QTest::newRow("144 dpi") << 1.5 << 6 << 3 << 4;
    }
    void ganttStretch()
    {
        QFETCH(double, s96);
        QFETCH(int, table);
        QFETCH(int, chart);
        QFETCH(int, handle);
        const GanttCommands::GanttStretch s = GanttCommands::ganttInitialStretch(s96);
        QCOMPARE(s.table, table);
        QCOMPARE(s.chart, chart);
        QCOMPARE(s.handle, handle);
    }

    void ganttAdjust_data()
    {
        QTest::addColumn<int>("tableWidth");
        QTest::addColumn<int>("chartWidth");
        QTest::addColumn<bool>("changed");
        QTest::addColumn<int>("table");
        QTest::addColumn<int>("chart");
        // 499 is one below the limit for the table at scale 1.0: the next two rows use 500, which
        // no longer counts as narrow.
        QTest::newRow("narrow table") << 499 << 900 << true << 8 << 2;
        QTest::newRow("narrow chart") << 500 << 300 << true << 3 << 5;
        QTest::newRow("both wide") << 500 << 500 << false << 0 << 0;
    }
    void ganttAdjust()
    {
        QFETCH(int, tableWidth);
        QFETCH(int, chartWidth);
        QFETCH(bool, changed);
        QFETCH(int, table);
        QFETCH(int, chart);
        // The members are compared even when the call reports no change, so they must read 0 and 0
        // in that case.
        GanttCommands::GanttStretch s;
        QCOMPARE(GanttCommands::ganttAdjustedStretch(tableWidth, chartWidth, 1.0, &s), changed);
        QCOMPARE(s.table, table);
        QCOMPARE(s.chart, chart);
    }

    void tempFilesAtExit()
    {
        TestConfigDir config;
        QTemporaryDir root;
        const QString file = root.filePath(QStringLiteral("a.tmp"));
        const QString young = root.filePath(QStringLiteral("young"));
        const QString clip = root.filePath(QStringLiteral("clip"));
        QVERIFY(QDir().mkpath(young + QStringLiteral("/inner")));
        QVERIFY(QDir().mkpath(clip));
        // The file inside young/inner makes the folder non-empty at two levels, so removing it has
        // to be recursive.
        for (const QString& f : {file, young + QStringLiteral("/inner/x"), clip + QStringLiteral("/c.png")}) {
            QFile out(f);
            QVERIFY(out.open(QIODevice::WriteOnly));
        }
        // Not every file system reports a creation time; the modification time stands in for it
        // then.
        const qint64 created = QFileInfo(young).birthTime().isValid()
            ? QFileInfo(young).birthTime().toSecsSinceEpoch()
            : QFileInfo(young).lastModified().toSecsSinceEpoch();

        // Seven hours later the folder stays; files always go; the clip folder goes.
        JXDocument::s_clipFolder = clip;
        JXDocument::s_tempFiles = {file, young};
        MainWindow::removeTempFilesAt(created + 7 * 3600);
        QVERIFY(!QFile::exists(file));
        QVERIFY(QFileInfo(young).isDir());
        QVERIFY(!QFileInfo::exists(clip));
        // The list is emptied even though the young folder was kept, which is why it is listed
        // again for the second call.
        QVERIFY(JXDocument::s_tempFiles.isEmpty());

        // Five hours later it is removed with its contents.
        JXDocument::s_clipFolder.clear();
        JXDocument::s_tempFiles = {young};
        MainWindow::removeTempFilesAt(created + 5 * 3600);
        QVERIFY(!QFileInfo::exists(young));
    }
};

QTEST_MAIN(TestAppEffects)
#include "test_app_effects.moc"
