/*
 * Checks what happens around the start of the program: how arguments are read, which translation
 * and document files are picked, how a crash is recorded, and how a second start hands its
 * document to the first. The plain rules are tested by direct calls. Crashes are raised in forked
 * children, and the parent judges them by exit status and by the files left behind. The last tests
 * run the built program as separate processes with their own configuration folders and follow it
 * through its log, so the program has to be built before they run.
 */
#include <QDir>
#include <QFile>
#include <QSplashScreen>
#include <QTemporaryDir>
#include <QProcess>
#include <QtTest>

#include <csignal>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include "CrashHandler.h"
#include "JXDocument.h"
#include "JXView.h"
#include "SingleClient.h"
#include "StartupSteps.h"

class TestAppStartup : public QObject
{
    Q_OBJECT
private slots:
    // The words "New Version" must match in case, while the document extension may be in capitals.
    // The extension has to end the argument: "/a/b.rmfx.zip" does not count.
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
        // The splash shows whatever the arguments are. The value returned by showSplash tells
        // whether this is a new-version start, and is false as well when there is no splash.
        QVERIFY(splash.isVisible());
    }

    void translationFiles_data()
    {
        QTest::addColumn<int>("lang");
        QTest::addColumn<QString>("qt");
        QTest::addColumn<QString>("app");
        // Language 0 needs no translation, so both paths are empty rather than naming a file that
        // could not be loaded.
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
        // A document that does not exist is not opened, although isNewVersionStart judges such an
        // argument by its name alone.
        QCOMPARE(StartupSteps::startFile({"prog", dir.filePath("missing.rmfx")}), QString());
        QCOMPARE(StartupSteps::startFile({"prog", "New Version"}), QString());
    }

    // The names are fixed strings, which hold in every time zone only if the time is written in
    // UTC. For example, 951827696 is 951782400, the midnight that starts 29 February 2000, plus
    // 45296 seconds, or 12:34:56.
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
        // A relative program path is refused. This call is made in the parent, before the fork,
        // whereas the accepted one below is made in the child alone.
        QVERIFY(!CrashHandler::install(folder, "relative/prog", true));
        const pid_t child = fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            CrashHandler::install(folder, QCoreApplication::applicationFilePath(), false);
            raise(SIGSEGV);
            // Reached only if the signal did not end the child; the parent's WIFSIGNALED check
            // then fails. _exit keeps the child from running on into the remaining tests or the
            // parent's exit handlers.
            _exit(0);
        }
        int status = 0;
        QCOMPARE(waitpid(child, &status, 0), child);
        QVERIFY(WIFSIGNALED(status));
        // With restarting turned off, the handler writes its file and the process still dies of
        // the original signal, so whoever started it sees the crash.
        QCOMPARE(WTERMSIG(status), SIGSEGV);
        const QStringList files = QDir(folder).entryList({"Dump_*.txt"}, QDir::Files);
        QCOMPARE(files.size(), 1);
        QVERIFY(QRegularExpression("^Dump_\\d{4}_\\d\\d_\\d\\d_\\d\\d_\\d\\d_\\d\\d\\.txt$").match(files.first()).hasMatch());
        QFile dump(QDir(folder).filePath(files.first()));
        QVERIFY(dump.open(QIODevice::ReadOnly));
        const QByteArray text = dump.readAll();
        QVERIFY(text.startsWith("signal 11\n"));
        QVERIFY(text.count('\n') > 2);
        // The result must be empty, meaning neither the group nor others may read the dump.
        QCOMPARE(dump.permissions() & (QFile::ReadOther | QFile::ReadGroup), QFile::Permissions());
    }

    // The crash stand-in marks the crash once, turns the view's event
    // suppression on and starts the program again with the recovery argument.
    void crashRestartsWithRecoveryArgument()
    {
        // In the test's private home, or beside the test program where that
        // file system does not allow running programs.
        struct statvfs home {};
        const bool homeRuns = ::statvfs(QFile::encodeName(QDir::homePath()).constData(), &home) == 0
                              && !(home.f_flag & ST_NOEXEC);
        QTemporaryDir dir((homeRuns ? QDir::homePath() : QCoreApplication::applicationDirPath()) + "/crash-XXXXXX");
        QVERIFY(dir.isValid());
        const QString script = dir.filePath("prog");
        const QString marker = dir.filePath("marker");
        QFile f(script);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QString("#!/bin/sh\necho \"$@\" > '%1'\n").arg(marker).toUtf8());
        // The script must be closed before it is run: Linux refuses to execute a file that is
        // still open for writing.
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const pid_t child = fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            static bool suppressed = false;
            CrashHandler::s_eventSuppression = &suppressed;
            CrashHandler::install(dir.filePath("Crash"), script, true);
            raise(SIGSEGV);
            // Status 3 would mean that raise() returned. The parent expects 0, so the two outcomes
            // cannot be mixed up.
            _exit(3);
        }
        int status = 0;
        QCOMPARE(waitpid(child, &status, 0), child);
        QVERIFY(WIFEXITED(status));
        QCOMPARE(WEXITSTATUS(status), 0);
        QFile m(marker);
        QVERIFY(m.open(QIODevice::ReadOnly));
        // The whole marker is compared, so the restarted program got the recovery argument and
        // nothing besides.
        QCOMPARE(m.readAll().trimmed(), QByteArray(CrashHandler::recoveryArgument()));
        QCOMPARE(QDir(dir.filePath("Crash")).entryList({"Dump_*"}, QDir::Files).size(), 1);
    }

    void crashMarkIsOnce()
    {
        // The crash mark is a static that stays set, so it is tried in a child and the test
        // process keeps its own unset. The child cannot report through the test macros; it folds
        // the four conditions into its exit status.
        const pid_t child = fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            bool suppressed = false;
            CrashHandler::s_eventSuppression = &suppressed;
            const bool first = CrashHandler::markCrashHandled();
            const bool second = CrashHandler::markCrashHandled();
            _exit(first && !second && suppressed && CrashHandler::s_crashHandled ? 0 : 1);
        }
        int status = 0;
        QCOMPARE(waitpid(child, &status, 0), child);
        QVERIFY(WIFEXITED(status));
        QCOMPARE(WEXITSTATUS(status), 0);
    }

    // The real program: start, hand-over from a second start, "quit".
    void programRunsAndHandsOver()
    {
        const QString program = programPath();
        QVERIFY2(QFileInfo(program).isExecutable(), qPrintable(program + " not built"));
        QTemporaryDir config;
        QTemporaryDir docs;
        const QString doc = docs.filePath("b.rmfx");
        QVERIFY(makeDocument(doc));
        const QString log = config.filePath("runinglog.xml");
        QProcess first;
        start(first, config.path());
        QVERIFY(first.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(fileText(log).contains("Ramiflow show."), 60000);

        QProcess second;
        // Sharing the first process's configuration folder is what makes this a second start: the
        // server name is derived from that folder. It also means that both processes write to the
        // same log.
        start(second, config.path(), {"a", doc});
        QVERIFY(second.waitForFinished(30000));
        QCOMPARE(second.exitCode(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(fileText(log).contains("Is open success : "), 30000);

        QVERIFY(SingleClient::sendMessage(SingleClient::serverName(config.path()), "quit"));
        QVERIFY(first.waitForFinished(30000));
        QCOMPARE(first.exitCode(), 0);
        QVERIFY(QFile::exists(config.filePath("settings.xml")));

        const QString text = fileText(log);
        const QStringList order{"Launching Ramiflow", "Version: 10.0.2", "---------- arguments ----------",
                                program, "---------- end arguments ----------", "singleApp", "CURRENT_PATH ",
                                "Is new version: false", "loading : 60", "loading : 70", "loading : 90",
                                "loading : 100", "splash.finish", "Ramiflow show.", "Is open success : "};
        int at = 0;
        // Each text is searched for from the end of the one before, so the list checks the order
        // and not just the presence. A later entry found only earlier in the log fails.
        for (const QString& line : order) {
            const int found = text.indexOf(line, at);
            QVERIFY2(found >= 0, qPrintable(line));
            at = found + line.size();
        }
        // The second start made no window of its own: one "Launching" per process, one "show".
        QCOMPARE(text.count("Launching Ramiflow"), 2);
        QCOMPARE(text.count("Ramiflow show."), 1);
    }

    // Another configuration folder is another user of the program: its start
    // runs on its own and hands nothing to the instance already running.
    void otherConfigFolderStartsItsOwnInstance()
    {
        const QString program = programPath();
        QVERIFY2(QFileInfo(program).isExecutable(), qPrintable(program + " not built"));
        QTemporaryDir configA;
        QTemporaryDir configB;
        QTemporaryDir docs;
        const QString doc = docs.filePath("b.rmfx");
        QVERIFY(makeDocument(doc));
        const QString logA = configA.filePath("runinglog.xml");
        const QString logB = configB.filePath("runinglog.xml");
        QProcess first;
        start(first, configA.path());
        QVERIFY(first.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(fileText(logA).contains("Ramiflow show."), 60000);

        QProcess second;
        start(second, configB.path(), {"a", doc});
        QVERIFY(second.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(fileText(logB).contains("Ramiflow show."), 60000);
        QCOMPARE(second.state(), QProcess::Running);

        QVERIFY(SingleClient::sendMessage(SingleClient::serverName(configB.path()), "quit"));
        QVERIFY(second.waitForFinished(30000));
        QCOMPARE(second.exitCode(), 0);
        // Quitting the second instance must leave the first one running, which shows that the
        // message went to the server of one folder only.
        QCOMPARE(first.state(), QProcess::Running);
        QVERIFY(SingleClient::sendMessage(SingleClient::serverName(configA.path()), "quit"));
        QVERIFY(first.waitForFinished(30000));
        QCOMPARE(first.exitCode(), 0);
        const QString textA = fileText(logA);
        QCOMPARE(textA.count("Launching Ramiflow"), 1);
        QVERIFY(!textA.contains("Is open success"));
        QVERIFY(!textA.contains(doc));
    }

private:
    // Built from the test program's own folder, so the result does not depend on the directory the
    // tests are started from.
    static QString programPath() { return QCoreApplication::applicationDirPath() + "/../ramiflow"; }

    static bool makeDocument(const QString& path)
    {
        JXDocument map;
        map.createPage(-1);
        const bool saved = map.save(path);
        // The document is a local that ends with this function, so the shared list is emptied and
        // keeps nothing of it for later tests.
        JXView::s_documents.clear();
        return saved;
    }

    // The callers poll the log while the program is still starting. A file that does not exist yet
    // reads as empty, and the poll simply tries again.
    static QString fileText(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    // Starts the program with its own configuration and data folders.
    static void start(QProcess& process, const QString& config, const QStringList& args = {})
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("RAMIFLOW_CONFIG_DIR", config);
        // The offscreen platform lets the program open its window on a machine without a display.
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("XDG_DATA_HOME", config + "/share");
        process.setProcessEnvironment(env);
        process.start(programPath(), args);
    }
};

QTEST_MAIN(TestAppStartup)
#include "test_app_startup.moc"
