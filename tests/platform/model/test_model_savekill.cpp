// Saves that survive a kill: a child process saves a large map, settings.xml and
// the recent list over and over; it is killed with SIGKILL at random moments.
// After every kill each file holds the previous or the new generation and loads;
// no temporary file is left beside them. The temporary files of saves killed in
// an earlier run go when a map of their folder is saved or opened.
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <cstdio>

#include "../../../bench/BenchMaps.h"
#include "JXConfig.h"
#include "JXDocument.h"
#include "JXDocumentIO.h"
#include "JXFilePathManager.h"
#include "JXMMShape.h"
#include "JXPage.h"
#include "JXRecentFileManager.h"
#include "JXText.h"
#include "SafeWrite.h"

#include <unistd.h>

namespace {

const char kChildDir[] = "RF_SAVEKILL_DIR";
const char kChildStart[] = "RF_SAVEKILL_START";

QString generationText(int g)
{
    return QStringLiteral("Generation %1").arg(g);
}

// Saves generation after generation until killed; prints each finished one.
int runChild()
{
    const QString dir = qEnvironmentVariable(kChildDir);
    qputenv("RAMIFLOW_CONFIG_DIR", QFile::encodeName(dir + QStringLiteral("/config")));
    std::unique_ptr<JXDocument> doc(generatedDocument(3000));
    JXMMShape* main = doc->pages().first()->centerTopic();
    JXConfig config;
    config.load();
    JXRecentFileManager recent;
    recent.load();
    for (int g = qEnvironmentVariableIntValue(kChildStart);; ++g) {
        main->text()->setPlainText(generationText(g));
        QString error;
        if (!JXDocumentIO::saveFile(doc.get(), dir + QStringLiteral("/map.rmfx"), false, &error))
            return 3;
        config.currencyUnit = QString::number(g);
        if (!config.save())
            return 4;
        recent.setRecentFileFolder(QStringLiteral("/generation/%1/").arg(g));
        if (!recent.save())
            return 5;
        std::printf("%d\n", g);
        std::fflush(stdout);
    }
}

// Generation numbers the three files hold; -1 when a file does not load.
struct Found
{
    int map = -1;
    int settings = -1;
    int recent = -1;
};

Found readBack(const QString& dir)
{
    Found f;
    JXDocument doc(true);
    QString error;
    if (JXDocumentIO::loadFile(&doc, dir + QStringLiteral("/map.rmfx"), &error) == 0 && !doc.pages().isEmpty()) {
        const QString text = doc.pages().first()->centerTopic()->text()->plainText();
        if (text.startsWith(QLatin1String("Generation ")))
            f.map = text.mid(11).toInt();
    }
    JXConfig config;
    if (config.load() && !config.currencyUnit.isEmpty())
        f.settings = config.currencyUnit.toInt();
    JXRecentFileManager recent;
    if (recent.load() && !QFile::exists(recent.filePath() + QStringLiteral(".bad"))) {
        const QStringList parts = recent.recentFileFolder().split(QLatin1Char('/'), Qt::SkipEmptyParts);
        if (parts.size() == 2)
            f.recent = parts.at(1).toInt();
    }
    return f;
}

// Files beside the three targets whose names start with a target's name.
QStringList leftovers(const QStringList& targets)
{
    QStringList found;
    for (const QString& target : targets) {
        const QFileInfo info(target);
        for (const QString& name : info.dir().entryList(QDir::Files | QDir::Hidden | QDir::System))
            if (name != info.fileName() && (name.startsWith(info.fileName()) || name.startsWith(QLatin1Char('.') + info.fileName())))
                found << name;
    }
    return found;
}

} // namespace

class TestModelSaveKill : public QObject
{
    Q_OBJECT

private slots:
    void filesSurviveKills()
    {
        QTemporaryDir work;
        QVERIFY(work.isValid());
        const QString dir = work.path();
        qputenv("RAMIFLOW_CONFIG_DIR", QFile::encodeName(dir + QStringLiteral("/config")));
        QDir().mkpath(dir + QStringLiteral("/config"));
        QDir().mkpath(dir + QStringLiteral("/tmp"));

        QRandomGenerator random(20261217);
        int last = 0;   // the newest generation known to be complete
        int kills = 0;
        QElapsedTimer clock;
        clock.start();
        while (kills < 60 && clock.elapsed() < 120000) {
            QProcess child;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QString::fromLatin1(kChildDir), dir);
            env.insert(QString::fromLatin1(kChildStart), QString::number(last + 1));
            // The child's own test folder lands inside ours (it cannot clean up after a kill).
            env.insert(QStringLiteral("TMPDIR"), dir + QStringLiteral("/tmp"));
            child.setProcessEnvironment(env);
            child.start(QCoreApplication::applicationFilePath(), QStringList());
            QVERIFY(child.waitForStarted(30000));
            // Wait for a first finished save, then kill at a random moment of the next ones.
            QTRY_VERIFY_WITH_TIMEOUT(child.bytesAvailable() > 0 || child.state() != QProcess::Running, 60000);
            QCOMPARE(child.state(), QProcess::Running);
            QThread::msleep(random.bounded(120));
            child.kill();
            QVERIFY(child.waitForFinished(30000));
            ++kills;
            const QList<QByteArray> lines = child.readAllStandardOutput().split('\n');
            int reported = last;
            for (const QByteArray& line : lines)
                if (!line.trimmed().isEmpty())
                    reported = line.trimmed().toInt();

            const Found f = readBack(dir);
            for (int value : {f.map, f.settings, f.recent})
                QVERIFY2(value == reported || value == reported + 1,
                         qPrintable(QStringLiteral("kill %1: found %2/%3/%4, reported %5")
                                        .arg(kills).arg(f.map).arg(f.settings).arg(f.recent).arg(reported)));
            last = qMax(f.map, qMax(f.settings, f.recent));
        }
        QVERIFY2(kills >= 50, qPrintable(QStringLiteral("only %1 kills").arg(kills)));

        // A save after the kills: nothing but the files themselves remains.
        JXDocument doc(true);
        QString error;
        QCOMPARE(JXDocumentIO::loadFile(&doc, dir + QStringLiteral("/map.rmfx"), &error), 0);
        QVERIFY(JXDocumentIO::saveFile(&doc, dir + QStringLiteral("/map.rmfx"), false, &error));
        JXConfig config;
        QVERIFY(config.load());
        QVERIFY(config.save());
        JXRecentFileManager recent;
        QVERIFY(recent.load());
        QVERIFY(recent.save());
        const QStringList left = leftovers({dir + QStringLiteral("/map.rmfx"),
                                            JXFilePathManager::configPath(QStringLiteral("settings.xml")), recent.filePath()});
        QVERIFY2(left.isEmpty(), qPrintable(left.join(QLatin1Char(' '))));
    }

    void leftoversOfDeadSavesGo_data()
    {
        QTest::addColumn<bool>("open");   // the other map is opened, else saved
        QTest::newRow("another map of the folder saved") << false;
        QTest::newRow("another map of the folder opened") << true;
    }
    void leftoversOfDeadSavesGo()
    {
        QFETCH(bool, open);
        QTemporaryDir work;
        QVERIFY(work.isValid());
        const QDir dir(work.path());
        // a process that ran and ended: its id names no running process
        QProcess ended;
        ended.start(QCoreApplication::applicationFilePath(), {QStringLiteral("-functions")});
        QVERIFY(ended.waitForStarted(30000));
        const qint64 dead = ended.processId();
        QVERIFY(ended.waitForFinished(30000));
        const qint64 alive = qint64(::getppid());
        const QString killed = SafeWrite::temporaryPath(dir.filePath(QStringLiteral("plan.rmfx")), dead);
        const QString running = SafeWrite::temporaryPath(dir.filePath(QStringLiteral("plan.rmfx")), alive);
        const QString foreign = dir.filePath(QStringLiteral(".notes.saving"));
        for (const QString& path : {killed, running, foreign}) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("partial");
        }
        const QString other = dir.filePath(QStringLiteral("other.rmfx"));
        {
            JXDocument doc;
            QVERIFY(doc.createPage(-1));
            QString error;
            QVERIFY(JXDocumentIO::saveFile(&doc, other, false, &error));
        }
        if (open) {
            // the save took it; a kill of the next run leaves it again
            QFile f(killed);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("partial");
            f.close();
            JXDocument doc(true);
            QVERIFY(doc.loadFromFile(other, 0) >= 0);
        }
        QVERIFY(!QFile::exists(killed));
        QVERIFY(QFile::exists(running));   // a save that may still be running
        QVERIFY(QFile::exists(foreign));   // not a name of ours
    }
};

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (qEnvironmentVariableIsSet(kChildDir))
        return runChild();
    TestModelSaveKill test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_model_savekill.moc"
