/*
 * Tests what the application does around launch and shutdown: product numbers and usage
 * statistics, start-up data, window geometry, the program digest, instance bookkeeping, desktop
 * entries, the browser cache and the sign-in record. Qt Test calls the private slots one by one,
 * and a fresh configuration opened before each run lets them write real files and read them back.
 * Singletons and static members such as JXConfig::instance() and the string tables live for the
 * whole process, so tests that depend on them set or clear them first, before constructing
 * MainWindow where its constructor uses them.
 */
#include <QApplication>
#include <QClipboard>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QMimeData>
#include <QTemporaryDir>
#include <QtTest>
#include <unistd.h>

#include "app_test_config.h"
#include "ActionManager.h"
#include "Analytics.h"
#include "BrowserInit.h"
#include "DataFormat.h"
#include "FileAssociation.h"
#include "InstanceFiles.h"
#include "JXConfig.h"
#include "JXDocument.h"
#include "JXFilePathManager.h"
#include "JXMarkSheet.h"
#include "JXRecentFileManager.h"
#include "JXTool.h"
#include "JXVersion.h"
#include "JXView.h"
#include "LifecycleUtil.h"
#include "MainWindow.h"
#include "SignInRecord.h"
#include "StartupData.h"
#include "TestConfigDir.h"

namespace {

// Counts recent events named by their "e" field whose "t" is at or after the given time. The bound
// is inclusive and in milliseconds, so an event logged in the same millisecond as the caller's
// timestamp still counts.
int countEventsSince(const QString& event, qint64 since)
{
    int n = 0;
    for (const QJsonObject& o : DataFormat::recentEvents())
        if (o.value("e").toString() == event && qint64(o.value("t").toDouble()) >= since)
            ++n;
    return n;
}

// Searches the list of [key, value] pairs in order and returns the first match. A missing key
// gives Undefined, which toInt() turns into 0 and toString() into an empty string, so compare
// against non-default values to prove that a key is present.
QJsonValue superProperty(const Analytics::State& s, const QString& key)
{
    for (const QJsonValue& pair : s.superProperties)
        if (pair.toArray().at(0).toString() == key)
            return pair.toArray().at(1);
    return QJsonValue(QJsonValue::Undefined);
}

} // namespace

class TestAppLifecycle : public QObject
{
    Q_OBJECT
private:
    // Opened in init() and handed back in cleanup(), so a test must not rely on it beyond its own
    // run.
    TestConfigDir* m_config = nullptr;

private slots:
    // Qt Test runs this before each test function and again before each data row, so rows do not
    // see files left by earlier rows.
    void init()
    {
        m_config = openFreshConfig();
    }
    // Runs after a failed check too, because a failing QVERIFY or QCOMPARE merely returns from the
    // test function.
    void cleanup()
    {
        closeFreshConfig(m_config);
    }

    // Qt Test pairs this table with productNumber() by the _data suffix. Column names and types
    // must match the QFETCH lines there, or the run aborts.
    void productNumber_data()
    {
        QTest::addColumn<int>("market");
        QTest::addColumn<int>("channel");
        QTest::addColumn<int>("langPack");
        QTest::addColumn<bool>("partner");
        QTest::addColumn<int>("pid");
        // Channel 0 and the other channels number the same market differently: market 450 gives
        // 5393 on channel 0 and 5678 on channel 1.
        QTest::newRow("450 channel 0") << 450 << 0 << 1 << false << 5393;
        QTest::newRow("450 channel 1") << 450 << 1 << 1 << false << 5678;
        QTest::newRow("99 uses language pack 4") << 99 << 0 << 4 << false << 5375;
        QTest::newRow("99 pack 1 channel 3") << 99 << 3 << 1 << false << 5677;
        QTest::newRow("1100 -> index 10") << 1100 << 0 << 1 << false << 8984;
        // A market that is not known still gets a number, and the channel still matters: 5370 on
        // channel 0, 5667 on channel 5.
        QTest::newRow("unknown market") << 2000 << 0 << 1 << false << 5370;
        QTest::newRow("unknown market channel") << 2000 << 5 << 1 << false << 5667;
        QTest::newRow("channel 26") << 450 << 26 << 1 << false << 10953;
        QTest::newRow("channel 2") << 0 << 2 << 1 << false << 7150;
        QTest::newRow("channel 38") << 0 << 38 << 1 << false << 14398;
        // Channel 40 has no number of its own, so the result is 5678, the same as market 450 on
        // channel 1. Channel 26 above does replace the market's number.
        QTest::newRow("channel 40 keeps market") << 450 << 40 << 1 << false << 5678;
        // The partner flag overrides market and channel: the result is 10953, the same number as
        // channel 26.
        QTest::newRow("partner") << 450 << 3 << 1 << true << 10953;
    }
    void productNumber()
    {
        QFETCH(int, market);
        QFETCH(int, channel);
        QFETCH(int, langPack);
        QFETCH(bool, partner);
        QFETCH(int, pid);
        QCOMPARE(Analytics::productNumber(market, channel, langPack, partner), pid);
        QCOMPARE(Analytics::marketIndex(450, 1), 3);
    }

    void timeZoneOffset_data()
    {
        QTest::addColumn<QString>("comment");
        QTest::addColumn<int>("offset");
        QTest::newRow("Beijing") << "(UTC+08:00) Beijing, Chongqing" << 8;
        QTest::newRow("Eastern") << "(UTC-05:00) Eastern Time" << -5;
        QTest::newRow("Dublin") << "(UTC) Dublin, Edinburgh" << 0;
        // Without "UTC" the offset is read from position 2 of the text. Here that part is not a
        // number, so the result is 0; in the next row it is "+03", which gives 3.
        QTest::newRow("no UTC, name") << "Central Europe" << 0;
        QTest::newRow("no UTC, digits at 2") << "xx+03 zone" << 3;
    }
    void timeZoneOffset()
    {
        QFETCH(QString, comment);
        QFETCH(int, offset);
        QCOMPARE(Analytics::timeZoneOffset(comment), offset);
    }

    void analyticsIdentity()
    {
        QCOMPARE(Analytics::systemBits("x86_64"), 64);
        QCOMPARE(Analytics::systemBits("i386"), 32);
        // Keeps major and minor only: "6.1.0-13-amd64" becomes "6.1". Text without a dot comes
        // back whole, and empty input stays empty.
        QCOMPARE(Analytics::systemVersion("6.1.0-13-amd64"), QString("6.1"));
        QCOMPARE(Analytics::systemVersion("10"), QString("10"));
        QCOMPARE(Analytics::systemVersion(""), QString());

        Analytics::BaseInfo base;
        base.pid = 5393;
        base.systemBits = 64;
        base.timeZone = 8;
        base.version = "10.0.2";
        const Analytics::State s = Analytics::buildState(base, "u1", "d1");
        QCOMPARE(s.base.systemBits, 64);
        // The reported "osbit" is 32 even though the base information holds 64. The two values are
        // separate, and the check above shows that the base value is left alone.
        QCOMPARE(superProperty(s, "osbit").toInt(), 32);
        QCOMPARE(superProperty(s, "pid").toInt(), 5393);
        QCOMPARE(superProperty(s, "oszone").toInt(), 8);
        QCOMPARE(superProperty(s, "uid").toString(), QString("u1"));
        QCOMPARE(superProperty(s, "lib_version").toDouble(), 0.9);
        // Pins the number of pairs and the two ends of the list, so adding, dropping or moving a
        // property at either end shows up here.
        QCOMPARE(s.superProperties.size(), 15);
        QCOMPARE(s.superProperties.first().toArray().at(0).toString(), QString("tid"));
        QCOMPARE(s.superProperties.last().toArray().at(0).toString(), QString("plateform"));
        // Nothing leaves the machine: no server is configured.
        QVERIFY(s.serverUrl.isEmpty());

        // initAnalytics() derives the product number from these two settings, so they must be set
        // first. Market 450 on channel 0 gives 5393, as in the productNumber() table.
        JXConfig::instance().marketCode = 450;
        JXConfig::instance().channel = 0;
        Analytics::initAnalytics(false);
        QCOMPARE(JXVersion::s_pid, 5393);
        QVERIFY(Analytics::state().started);
    }

    void closeRect_data()
    {
        QTest::addColumn<bool>("maximized");
        QTest::addColumn<int>("screens");
        QTest::addColumn<double>("scale");
        QTest::addColumn<QRect>("stored");
        const QRect g(100, 200, 800, 600);
        // A window maximised on a single screen stores an empty rectangle; with two screens its
        // real geometry is kept.
        QTest::newRow("maximised one screen") << true << 1 << 1.0 << QRect(0, 0, 0, 0);
        QTest::newRow("maximised two screens") << true << 2 << 1.0 << g;
        QTest::newRow("normal") << false << 1 << 1.0 << g;
        // Above scale 1.0 the top edge moves up and the height grows by the same amount, so the
        // bottom stays put: 200 + 600 and 197 + 603 are both 800.
        QTest::newRow("scale 1.5") << false << 1 << 1.5 << QRect(100, 197, 800, 603);
    }
    void closeRect()
    {
        QFETCH(bool, maximized);
        QFETCH(int, screens);
        QFETCH(double, scale);
        QFETCH(QRect, stored);
        QCOMPARE(LifecycleUtil::closeRect(QRect(100, 200, 800, 600), maximized, screens, scale), stored);
    }

    void copyRunningLogTail_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("copied");
        // At most the last 6144 bytes are copied; a shorter log is copied whole.
        QTest::newRow("10000 bytes") << 10000 << 6144;
        QTest::newRow("100 bytes") << 100 << 100;
    }
    void copyRunningLogTail()
    {
        QFETCH(int, size);
        QFETCH(int, copied);
        QByteArray log;
        for (int i = 0; i < size; ++i)
            log += char('a' + i % 26);
        MainWindow w;   // writes its own lines to the log first
        QVERIFY(m_config->writeFile("runinglog.xml", log));
        w.copyRuningLog();
        const QString text = QApplication::clipboard()->text();
        QCOMPARE(text.size(), copied);
        QCOMPARE(text.toLatin1(), log.right(copied));
    }

    void mainExeHash()
    {
        QTemporaryDir dir;
        const QString program = dir.filePath("prog");
        QFile f(program);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("program bytes");
        // Closing flushes the bytes to disk; the digest below is taken from the file by its path.
        f.close();
        QVERIFY(LifecycleUtil::writeMainExeHash(dir.path(), program));
        QFile stored(LifecycleUtil::mainExeHashPath(dir.path()));
        QVERIFY(stored.open(QIODevice::ReadOnly));
        const QByteArray text = stored.readAll();
        stored.close();
        QCOMPARE(text, QCryptographicHash::hash("program bytes", QCryptographicHash::Md5).toHex());
        // An MD5 digest is 16 bytes, written as two hex digits each.
        QCOMPARE(text.size(), 32);
        QVERIFY(LifecycleUtil::programUnchanged(dir.path(), program));
        // An upper-case digest never matches.
        QVERIFY(stored.open(QIODevice::WriteOnly | QIODevice::Truncate));
        stored.write(text.toUpper());
        stored.close();
        QVERIFY(!LifecycleUtil::programUnchanged(dir.path(), program));
        QVERIFY(!LifecycleUtil::programUnchanged(dir.path(), dir.filePath("missing")));
    }

    void startupInformationCountsUseDays()
    {
        JXConfig& c = JXConfig::instance();
        // Zero stands for a last run on another day, so the first startupInformation() call must
        // raise the count from 3 to 4.
        c.lastRunTime = 0;
        c.useDayCount = 3;
        MainWindow w;
        QVERIFY(JXView::s_isFirstShowTest);
        QVERIFY(JXView::s_isFirstUse);
        // Taken in milliseconds, unlike lastRunTime, which is in seconds. Taking it after the
        // window is built keeps earlier events out of the count.
        const qint64 since = QDateTime::currentMSecsSinceEpoch();
        w.startupInformation();
        QCOMPARE(c.useDayCount, 4);
        QCOMPARE(countEventsSince("Use Days", since), 1);
        QVERIFY(qAbs(c.lastRunTime - QDateTime::currentSecsSinceEpoch()) < 5);
        // Again on the same day: no new use day.
        w.startupInformation();
        QCOMPARE(c.useDayCount, 4);
        QCOMPARE(countEventsSince("Use Days", since), 1);
    }

    void modelStringTables()
    {
        // The table is static and may already be filled by an earlier test. Clearing it proves
        // that the MainWindow constructor fills it.
        ActionManager::s_undoString.clear();
        MainWindow w;
        const QMap<int, QString>& u = ActionManager::s_undoString;
        // Keys 0 to 67 and 71: sixty-nine names.
        QCOMPARE(u.size(), 69);
        QVERIFY(!u.contains(68) && !u.contains(69) && !u.contains(70));
        QVERIFY(u.contains(67) && u.contains(71));
        QCOMPARE(u.value(0), QString("Unknow"));
        QCOMPARE(u.value(15), QString("Insert Subtopic"));
        QCOMPARE(u.value(11), u.value(12));
        QCOMPARE(u.value(5), u.value(67));
        QCOMPARE(u.value(71), QString("Edit Outline Text"));
        // Must come before the at() calls below, which require a valid index; the highest one used
        // is 20.
        QVERIFY(JXTool::s_localString.size() >= 21);
        QCOMPARE(JXTool::s_localString.at(10), QString("Resources: "));
        QVERIFY(JXTool::s_localString.at(20).startsWith("It is detected that the program memory usage is too high."));
        QCOMPARE(JXFilePathManager::s_baseString.at(1), QString("There is a problem with the file path."));
        // The lists are loaded before the window reads them.
        QVERIFY(JXMarkSheet::s_isLoaded);
        QVERIFY(JXConfig::instance().recentFileManager().isLoaded());
    }

    void startupThreadLoadsOnce()
    {
        auto* thread = new InitDataThread;
        // Set before start(), so the thread cannot run with the old value.
        InitDataThread::s_lookUpAddress = false;
        // The spy has to be connected before start(), or a fast thread could finish unseen.
        QSignalSpy done(thread, &QThread::finished);
        thread->start();
        // The GUI thread asks at the same time; each list loads once and whole.
        StartupData::waitForLoads();
        QVERIFY(JXMarkSheet::s_isLoaded);
        QVERIFY(JXMarkSheet::getInstance().count() > 0);
        QVERIFY(JXConfig::instance().recentFileManager().isLoaded());
        // wait() reports only a signal that arrives while it is waiting; the count covers a thread
        // that finished before this point.
        QVERIFY(done.wait(10000) || done.count() == 1);
        QVERIFY(JXConfig::s_startSoftTime > 0);
    }

    void instanceIds()
    {
        const QString path = m_config->filePath("OpenAppPid.tmp");
        // Reading a missing file yields an empty list and also creates the file.
        QVERIFY(InstanceFiles::readPids(path).isEmpty());
        QVERIFY(QFile::exists(path));   // created empty
        QVERIFY(m_config->writeFile("OpenAppPid.tmp", "999999999\nabc\n" + QByteArray::number(getpid()) + "\n"));
        const qint64 own = QCoreApplication::applicationPid();
        // A line that is not a number reads as 0 and keeps its place in the list. The extra
        // parentheses stop the macro from splitting its arguments at the commas in the braces.
        QCOMPARE(InstanceFiles::readPids(path), (QList<qint64>{999999999, 0, own}));
        // A parent process that runs stays; gone ids and non-numbers are dropped.
        QVERIFY(m_config->writeFile("OpenAppPid.tmp", "999999999\n" + QByteArray::number(getppid()) + "\n"));
        // The own id is not in the file beforehand; refreshPids() adds it after the surviving
        // ones. The parent process serves as an id that is certainly running.
        QCOMPARE(InstanceFiles::refreshPids(own, path), 1);
        QCOMPARE(InstanceFiles::readPids(path), (QList<qint64>{getppid(), own}));
        InstanceFiles::removePid(own, path);
        QCOMPARE(InstanceFiles::readPids(path), (QList<qint64>{getppid()}));
    }

    void instanceRecords()
    {
        QString path;
        quint64 id = 0;
        // A record is the path, the separator \:*?|<>// and the id. Exactly one separator is
        // accepted: the two calls further down fail with none and with two.
        QVERIFY(InstanceFiles::splitRecord("/a/b.rmfx\\:*?|<>//77", &path, &id));
        QCOMPARE(path, QString("/a/b.rmfx"));
        QCOMPARE(id, quint64(77));
        QVERIFY(!InstanceFiles::splitRecord("/a/b.rmfx 77", &path, &id));
        QVERIFY(!InstanceFiles::splitRecord("a\\:*?|<>//1\\:*?|<>//2", &path, &id));

        InstanceFiles::recordDocument("/z/ünï.rmfx", 5);
        InstanceFiles::recordDocument("/a/one.rmfx", 6);
        // Recording a path again replaces its id, so the map holds two entries and this one ends
        // at 9.
        InstanceFiles::recordDocument("/a/one.rmfx", 9);
        QMap<QByteArray, quint64> map = InstanceFiles::readDocumentMap();
        QCOMPARE(map.size(), 2);
        // Keys are the UTF-8 bytes of the path, so a non-ASCII path must be converted before the
        // lookup.
        QCOMPARE(map.value(QString("/z/ünï.rmfx").toUtf8()), quint64(5));
        QCOMPARE(map.value("/a/one.rmfx"), quint64(9));
        const QByteArray text = m_config->readFile("multiAppMgr.tmp");
        QVERIFY(text.startsWith("/a/one.rmfx"));   // ascending byte order
        // Id 0 removes the path's record instead of storing it.
        InstanceFiles::recordDocument("/a/one.rmfx", 0);
        QCOMPARE(InstanceFiles::readDocumentMap().size(), 1);
    }

    void desktopAssociation()
    {
        QTemporaryDir data;
        // Contains a space and the four characters that need a backslash inside a quoted Exec
        // argument: double quote, dollar, backtick and backslash.
        const QString program = "/opt/My Apps/ram\"i$flow`\\bin";
        bool changed = false;
        QVERIFY(FileAssociation::registerAssociation(program, "Open", data.path(), &changed));
        QVERIFY(changed);
        // The build copy's entry has a name of its own: it never hides an installed entry.
        QVERIFY(!QFile::exists(data.filePath("applications/ramiflow.desktop")));
        QFile desktop(data.filePath("applications/" + FileAssociation::buildEntryName()));
        QVERIFY(desktop.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(desktop.readAll());
        // Escaping happens twice. Quoting puts a backslash before each special character, then the
        // desktop file's string rules double every backslash. In the file a quote is therefore
        // preceded by two backslashes, and the single backslash before "bin" becomes four.
        QVERIFY(text.contains("Exec=\"/opt/My Apps/ram\\\\\"i\\\\$flow\\\\`\\\\\\\\bin\" %f\n"));
        QVERIFY(text.contains("\nName=Ramiflow (build)\n"));
        QVERIFY(text.contains("MimeType=application/x-ramiflow;"));
        QVERIFY(QFile::exists(data.filePath("mime/packages/ramiflow.xml")));
        // Unchanged the second time.
        QVERIFY(FileAssociation::registerAssociation(program, "Open", data.path(), &changed));
        QVERIFY(!changed);
        // A program path that is not absolute is refused.
        QVERIFY(!FileAssociation::registerAssociation("relative/prog", "Open", data.path(), &changed));
        QCOMPARE(FileAssociation::quoteExecArgument("/usr/bin/ramiflow"), QString("\"/usr/bin/ramiflow\""));
        // A percent sign is doubled because a single one starts a field code such as %f.
        QCOMPARE(FileAssociation::quoteExecArgument("/a%b"), QString("\"/a%%b\""));

        // With an installed program the build copy writes nothing and takes its entry away.
        QVERIFY(FileAssociation::registerAssociation(program, "Open", data.path(), &changed, true));
        QVERIFY(changed);
        QVERIFY(!desktop.exists());
    }

    // An entry an older build copy wrote under the installed entry's name hides the
    // installed one: it goes; the user's own entry of that name stays.
    void shadowingEntryRemoved_data()
    {
        QTest::addColumn<QString>("exec");
        QTest::addColumn<bool>("inBuildFolder");
        QTest::addColumn<bool>("removed");
        // Removal needs both conditions: a quoted program path in Exec and a build folder around
        // that program. Each of the other two rows drops one of them and keeps the entry.
        QTest::newRow("build copy") << "Exec=\"%1/ramiflow\" %f" << true << true;
        QTest::newRow("quoted path elsewhere") << "Exec=\"%1/ramiflow\" %f" << false << false;
        QTest::newRow("installed command") << "Exec=ramiflow %f" << true << false;
    }
    void shadowingEntryRemoved()
    {
        QFETCH(QString, exec);
        QFETCH(bool, inBuildFolder);
        QFETCH(bool, removed);
        QTemporaryDir data, programFolder;
        if (inBuildFolder) {
            // Opening for writing creates the file. It stays empty, since its presence beside the
            // program is what marks a build folder.
            QFile cache(programFolder.filePath("CMakeCache.txt"));
            QVERIFY(cache.open(QIODevice::WriteOnly));
        }
        QVERIFY(QDir().mkpath(data.filePath("applications")));
        QFile entry(data.filePath("applications/ramiflow.desktop"));
        QVERIFY(entry.open(QIODevice::WriteOnly));
        // arg() fills in %1 and leaves %f alone. The "installed command" row has no %1, so its
        // text passes through unchanged.
        entry.write(("[Desktop Entry]\nName=Ramiflow\n" + exec.arg(programFolder.path()) + "\n").toUtf8());
        entry.close();
        QCOMPARE(FileAssociation::removeShadowingEntry(data.path()), removed);
        QCOMPARE(entry.exists(), !removed);
    }

    void browserSettings()
    {
        QCOMPARE(BrowserInit::settingsFor(2).backgroundColor, 0xFF353738u);
        QCOMPARE(BrowserInit::settingsFor(0).backgroundColor, 0u);
        QVERIFY(!BrowserInit::settingsFor(2).sandboxDisabled);
        QVERIFY(BrowserInit::settingsFor(0).cachePath.endsWith("CefCache"));

        JXConfig& c = JXConfig::instance();
        QVERIFY(m_config->writeFile("CefCache/Cache/data_0", "x"));
        c.browserCacheReset = true;
        c.browserCacheWasReset = true;
        // The request works once: the folder is deleted and the flag cleared, so the second call
        // returns false and leaves the newly written cache in place. browserCacheWasReset stays
        // true.
        QVERIFY(BrowserInit::resetCacheIfRequested(c));
        QVERIFY(!QFile::exists(m_config->filePath("CefCache")));
        QVERIFY(!c.browserCacheReset);
        QVERIFY(c.browserCacheWasReset);
        QVERIFY(m_config->writeFile("CefCache/Cache/data_0", "x"));
        QVERIFY(!BrowserInit::resetCacheIfRequested(c));
        QVERIFY(QFile::exists(m_config->filePath("CefCache/Cache/data_0")));
    }

    void signInRecordKeepsTokenOutOfFile()
    {
        SignInRecord r;
        r.userId = "42";
        r.userName = "ann";
        r.token = "tok-SECRET-123";
        QVERIFY(r.save());
        QVERIFY(!m_config->readFile("userinfo.dat").contains("tok-SECRET-123"));
        // Searches the decoded text as well as the raw bytes.
        QVERIFY(!QString::fromUtf8(m_config->readFile("userinfo.dat")).contains("tok-SECRET-123"));
        // Masks out the read bits for group and others; both must be off.
        QCOMPARE(QFile(SignInRecord::filePath()).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup),
                 QFileDevice::Permissions());
        SignInRecord back = SignInRecord::load();
        QCOMPARE(back.userId, QString("42"));
        // The token comes back through load() although the file does not contain it as plain text.
        QCOMPARE(back.token, QString("tok-SECRET-123"));
        // Signed out: the token is gone.
        r.token = "0";
        QVERIFY(r.save());
        QVERIFY(SignInRecord::load().token.isEmpty());
        // Unreadable content gives an empty record rather than a failure.
        QVERIFY(m_config->writeFile("userinfo.dat", "garbage"));
        QVERIFY(SignInRecord::load().userId.isEmpty());
    }

    void sameDayRule()
    {
        const qint64 now = QDateTime::currentSecsSinceEpoch();
        QVERIFY(LifecycleUtil::sameDay(now, now));
        QVERIFY(!LifecycleUtil::sameDay(0, now));
        // Two full days of 86400 seconds land on another date whatever the time of day or a clock
        // change.
        QVERIFY(!LifecycleUtil::sameDay(now - 2 * 86400, now));
        QVERIFY(LifecycleUtil::resolutionChanged(144, 1.0));
        QVERIFY(!LifecycleUtil::resolutionChanged(96, 1.0));
        // The folder is dropped and the name is cut at its first dot, not its last.
        QCOMPARE(LifecycleUtil::exeName("/opt/rf/Ramiflow.bin.x"), QString("Ramiflow"));
    }
};

QTEST_MAIN(TestAppLifecycle)
#include "test_app_lifecycle.moc"
