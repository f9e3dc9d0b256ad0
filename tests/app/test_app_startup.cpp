#include <QDir>
#include <QFile>
#include <QSplashScreen>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include "CrashHandler.h"
#include "StartupSteps.h"

class TestAppStartup : public QObject
{
    Q_OBJECT
private slots:
    void newVersionStart_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<bool>("result");
        QTest::newRow("no argument") << QStringList{"prog"} << false;
        QTest::newRow("New Version") << QStringList{"prog", "New Version"} << true;
        QTest::newRow("new version lower") << QStringList{"prog", "new version"} << false;
        QTest::newRow("document") << QStringList{"prog", "/a/b.rmfx"} << true;
        QTest::newRow("capital extension") << QStringList{"prog", "/a/B.RMFX"} << true;
        QTest::newRow("rmfx inside") << QStringList{"prog", "/a/b.rmfx.zip"} << false;
        QTest::newRow("other") << QStringList{"prog", "/a/b.xmind"} << false;
    }
    void newVersionStart()
    {
        QFETCH(QStringList, args);
        QFETCH(bool, result);
        QCOMPARE(StartupSteps::isNewVersionStart(args), result);
        QCOMPARE(StartupSteps::showSplash(nullptr, args), false);
        QSplashScreen splash;
        QCOMPARE(StartupSteps::showSplash(&splash, args), result);
        QVERIFY(splash.isVisible());
    }

    void translationFiles_data()
    {
        QTest::addColumn<int>("lang");
        QTest::addColumn<QString>("qt");
        QTest::addColumn<QString>("app");
        QTest::newRow("built-in") << 0 << QString() << QString();
        QTest::newRow("home market") << 4 << "/p/lang/qt_zh_CN.qm" << "/p/lang/cn.qm";
        QTest::newRow("french") << 1 << "/p/lang/qt_fr.qm" << "/p/lang/fr.qm";
    }
    void translationFiles()
    {
        QFETCH(int, lang);
        QFETCH(QString, qt);
        QFETCH(QString, app);
        QCOMPARE(StartupSteps::qtTranslationFile("/p/", lang), qt);
        QCOMPARE(StartupSteps::appTranslationFile("/p/", lang), app);
    }

    void startFileNeedsExistingDocument()
    {
        QTemporaryDir dir;
        const QString doc = dir.filePath("Map.RMFX");
        QFile f(doc);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        QCOMPARE(StartupSteps::startFile({"prog", doc}), doc);
        QCOMPARE(StartupSteps::startFile({"prog"}), QString());
        QCOMPARE(StartupSteps::startFile({"prog", dir.filePath("missing.rmfx")}), QString());
        QCOMPARE(StartupSteps::startFile({"prog", "New Version"}), QString());
    }

    void dumpName_data()
    {
        QTest::addColumn<qlonglong>("seconds");
        QTest::addColumn<QString>("name");
        QTest::newRow("epoch") << 0LL << "Dump_1970_01_01_00_00_00.txt";
        QTest::newRow("leap day") << 951827696LL << "Dump_2000_02_29_12_34_56.txt";
        QTest::newRow("year end") << 1798761599LL << "Dump_2026_12_31_23_59_59.txt";
    }
    void dumpName()
    {
        QFETCH(qlonglong, seconds);
        QFETCH(QString, name);
        QCOMPARE(CrashHandler::dumpFileName(seconds), name);
    }

    void recoveryArgument()
    {
        const QStringList args{"prog", CrashHandler::recoveryArgument()};
        QVERIFY(CrashHandler::isRecoveryStart(args));
        QVERIFY(!CrashHandler::isRecoveryStart({"prog", "a.rmfx"}));
        QCOMPARE(CrashHandler::withoutRecovery(args), QStringList{"prog"});
    }

    void crashWritesBacktrace()
    {
        QTemporaryDir dir;
        const QString folder = dir.filePath("Crash");
        QVERIFY(!CrashHandler::install(folder, "relative/prog", true));
        const pid_t child = fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            CrashHandler::install(folder, QCoreApplication::applicationFilePath(), false);
            raise(SIGSEGV);
            _exit(0);
        }
        int status = 0;
        QCOMPARE(waitpid(child, &status, 0), child);
        QVERIFY(WIFSIGNALED(status));
        QCOMPARE(WTERMSIG(status), SIGSEGV);
        const QStringList files = QDir(folder).entryList({"Dump_*.txt"}, QDir::Files);
        QCOMPARE(files.size(), 1);
        QVERIFY(QRegularExpression("^Dump_\\d{4}_\\d\\d_\\d\\d_\\d\\d_\\d\\d_\\d\\d\\.txt$").match(files.first()).hasMatch());
        QFile dump(QDir(folder).filePath(files.first()));
        QVERIFY(dump.open(QIODevice::ReadOnly));
        const QByteArray text = dump.readAll();
        QVERIFY(text.startsWith("signal 11\n"));
        QVERIFY(text.count('\n') > 2);
        QCOMPARE(dump.permissions() & (QFile::ReadOther | QFile::ReadGroup), QFile::Permissions());
    }
};

QTEST_MAIN(TestAppStartup)
#include "test_app_startup.moc"
