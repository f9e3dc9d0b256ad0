/*
 * Checks the running log: entries are appended to runinglog.xml in the configuration folder, one
 * escaped element a line, with secrets masked before they are written and old entries dropped by
 * clear(). The tests that touch the file first create a TestConfigDir, which makes RuningLog write
 * into a fresh folder, and then read the raw bytes back. The file as a whole has no root element,
 * so it is examined line by line.
 */
#include <QtTest>

#include "JXFilePathManager.h"
#include "RuningLog.h"
#include "TestSupport.h"

class TestBaseLog : public QObject
{
    Q_OBJECT

    static QList<QByteArray> lines(const TestConfigDir& dir)
    {
        // The line break that ends the last entry yields an empty last piece, which is dropped:
        // "a\nb\n" splits into three pieces and gives two lines. An empty file gives an empty list
        // in the same way.
        QList<QByteArray> out = dir.readFile("runinglog.xml").split('\n');
        if (!out.isEmpty() && out.last().isEmpty())
            out.removeLast();
        return out;
    }
    static QByteArray entry(const QDateTime& t, const char* text)
    {
        // Builds an entry in the form the log itself writes, so that clear() can read the time of
        // entries a test has dated back.
        return "<e t=\"" + t.toString("yyyy-MM-ddThh:mm:ss.zzz").toLatin1() + "\" k=\"I\">" + text + "</e>\n";
    }

private slots:
    void appendsEscapedLines()
    {
        TestConfigDir dir;
        RuningLog::log("open <a&b> \"x\"");
        // The line break in the message must not split the entry, or the file could no longer be
        // read line by line. It is written as a character reference, and the XML parser below
        // turns it back into a line break.
        RuningLog::errorLog("Open failed: /tmp/x\nsecond line");
        const QList<QByteArray> l = lines(dir);
        QCOMPARE(l.size(), 2);
        const QRegularExpression re(
            QStringLiteral("^<e t=\"\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\\.\\d{3}\" k=\"(I|E)\">(.*)</e>$"));
        QRegularExpressionMatch m = re.match(QString::fromUtf8(l.at(0)));
        QVERIFY(m.hasMatch());
        QCOMPARE(m.captured(1), QStringLiteral("I"));
        QCOMPARE(m.captured(2), QStringLiteral("open &lt;a&amp;b&gt; &quot;x&quot;"));
        m = re.match(QString::fromUtf8(l.at(1)));
        QCOMPARE(m.captured(1), QStringLiteral("E"));
        QCOMPARE(m.captured(2), QStringLiteral("Open failed: /tmp/x&#10;second line"));
        // Each line is a well-formed element.
        QDomDocument doc;
        QVERIFY(doc.setContent(l.at(1)));
        QCOMPARE(doc.documentElement().text(), QStringLiteral("Open failed: /tmp/x\nsecond line"));
    }

    void secretsMasked_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("masked");
        // Only the value is replaced and its surroundings stay readable. Where the value ends
        // depends on the form: at "&" in a query, at the closing quote in JSON, at the space in
        // plain text. The row "password case" shows that the key is found in any case.
        QTest::newRow("query token") << "GET /api?uid=7&token=abc123&x=1" << "GET /api?uid=7&token=***&x=1";
        QTest::newRow("access_token json") << R"({"access_token":"eyJhbGci.x.y","n":1})"
                                           << R"({"access_token":"***","n":1})";
        QTest::newRow("refresh_token form") << "refresh_token=r-9&grant=1" << "refresh_token=***&grant=1";
        QTest::newRow("authorization header") << "Authorization: Bearer abc.def" << "Authorization: Bearer ***";
        QTest::newRow("password") << "login user=bob password=hunter2 ok" << "login user=bob password=*** ok";
        QTest::newRow("password case") << "PassWord='abc'" << "PassWord='***'";
        QTest::newRow("nothing secret") << "opened /home/u/map.rmfx" << "opened /home/u/map.rmfx";
    }
    void secretsMasked()
    {
        QFETCH(QString, text);
        QFETCH(QString, masked);
        QCOMPARE(RuningLog::maskSecrets(text), masked);
    }

    void secretNeverWritten()
    {
        TestConfigDir dir;
        // maskSecrets() is tested by itself above; this checks that errorLog() applies it on the
        // way to the file. Both values begin alike, so one search finds either of them.
        RuningLog::errorLog("upload failed token=TOPSECRET42 Authorization: Bearer TOPSECRET43");
        const QByteArray data = dir.readFile("runinglog.xml");
        QVERIFY(!data.contains("TOPSECRET"));
        QVERIFY(data.contains("token=***"));
    }

    void clearKeepsRecentDays()
    {
        TestConfigDir dir;
        const QDateTime now = QDateTime::currentDateTime();
        QByteArray data;
        // With a limit of 30 days the entries of 40 and 31 days ago must go and those of 29 days
        // and 5 seconds ago must stay. A line without a readable time is dropped as well.
        data += entry(now.addDays(-40), "very old");
        data += entry(now.addDays(-31), "old");
        data += "garbage line\n";
        data += entry(now.addDays(-29), "recent");
        data += entry(now.addSecs(-5), "new");
        QVERIFY(dir.writeFile("runinglog.xml", data));
        RuningLog::clear(30);
        const QByteArray after = dir.readFile("runinglog.xml");
        QVERIFY(!after.contains("old<"));
        QVERIFY(!after.contains("garbage"));
        QVERIFY(after.contains(">recent<"));
        QVERIFY(after.contains(">new<"));
        RuningLog::log("after clear");
        // "recent", "new" and the entry just added make three, which shows that logging goes on
        // properly in the rewritten file.
        QCOMPARE(lines(dir).size(), 3);
    }

    void clearCapsSize()
    {
        TestConfigDir dir;
        const QDateTime now = QDateTime::currentDateTime();
        QByteArray data;
        // Each entry takes 102 bytes, 60 of them the padded number, so the file has 102000 bytes
        // and at most 100 whole entries fit into 10240. All carry the same time, so nothing is
        // dropped for its age and only the size limit is at work.
        for (int i = 0; i < 1000; ++i)
            data += entry(now, QByteArray::number(i).rightJustified(60, '0').constData());
        QVERIFY(dir.writeFile("runinglog.xml", data));
        RuningLog::clear(30, 10 * 1024);
        const QList<QByteArray> l = lines(dir);
        QVERIFY(dir.readFile("runinglog.xml").size() <= 10 * 1024);
        // The lower bound leaves clear() free to cut somewhat below the limit, but not to throw
        // away most of what would fit.
        QVERIFY(l.size() > 50);
        // The newest entries are kept, whole.
        QVERIFY(l.last().contains(QByteArray::number(999).rightJustified(60, '0')));
        QVERIFY(l.first().startsWith("<e t="));
    }

    void clearWithoutLogIsHarmless()
    {
        TestConfigDir dir;
        RuningLog::clear(30);
        QVERIFY(!QFileInfo::exists(dir.filePath("runinglog.xml")));
    }

    void threadsDoNotInterleave()
    {
        TestConfigDir dir;
        const int threads = 4, perThread = 200;
        QVector<QThread*> workers;
        for (int t = 0; t < threads; ++t) {
            // The number t is captured by value, since the loop changes it while the threads are
            // already running.
            workers.append(QThread::create([t]() {
                for (int i = 0; i < perThread; ++i)
                    RuningLog::log(QStringLiteral("thread %1 line %2").arg(t).arg(i));
            }));
            workers.last()->start();
        }
        for (QThread* w : workers) {
            // A QThread must have finished before it is deleted; the wait also makes sure that all
            // 800 lines are written before the file is read.
            QVERIFY(w->wait(20000));
            delete w;
        }
        const QList<QByteArray> l = lines(dir);
        QCOMPARE(l.size(), threads * perThread);
        for (const QByteArray& line : l)
            QVERIFY2(line.startsWith("<e t=") && line.endsWith("</e>"), line.constData());
    }
};

QTEST_GUILESS_MAIN(TestBaseLog)
#include "test_base_log.moc"
