/*
 * Exercises the static DataFormat interface: usage events appended to an on-disk queue as one JSON
 * object per line, the in-memory list of recent events, queue rotation, the date, time and
 * currency lists, and number formatting. Before each test the config and data directories are
 * pointed at a new temporary folder through environment variables, so the queue and any data file
 * start out absent. The in-memory state is static and outlives a test, so the checks either allow
 * for earlier entries or call DataFormat::init() first.
 */
#include <QtTest>

#include "DataFormat.h"
#include "JXFilePathManager.h"

#include <thread>

class TestModelUsage : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir* m_dir = nullptr;

    // One line that is not valid JSON discards everything parsed so far, so a torn line shows up
    // as a wrong count in the caller's size check. A queue file that cannot be opened also gives
    // an empty list.
    QList<QJsonObject> queueLines()
    {
        QList<QJsonObject> out;
        QFile f(DataFormat::queuePath());
        if (!f.open(QIODevice::ReadOnly))
            return out;
        while (!f.atEnd()) {
            const QByteArray line = f.readLine();
            QJsonParseError err;
            const QJsonDocument doc = QJsonDocument::fromJson(line, &err);
            if (err.error != QJsonParseError::NoError)
                return {};
            out << doc.object();
        }
        return out;
    }

private slots:
    void init()
    {
        m_dir = new QTemporaryDir;
        qputenv("RAMIFLOW_CONFIG_DIR", m_dir->filePath("config").toUtf8());
        qputenv("RAMIFLOW_DATA_DIR", m_dir->filePath("data").toUtf8());
        // The reset follows the two variables, so that paths looked up afterwards come from the
        // new folder.
        JXFilePathManager::reset();
    }

    void cleanup()
    {
        // Deleting the QTemporaryDir also removes the folder and what the test wrote into it.
        delete m_dir;
        m_dir = nullptr;
    }

    void eventsAreQueued()
    {
        DataFormat::data_event2("Home", "Delete Topics", "Delete Selected Topic");
        DataFormat::data_event2("View", "Display Level");
        DataFormat::data_event2_w(L"Wide", QStringLiteral("act ü"), nullptr, 3);
        DataFormat::data_eventShence("S_Export", "S_Export_Type", QStringLiteral("PDF"));
        DataFormat::data_eventShence("S_TopicText_Width", "TopicText_Width");
        DataFormat::data_eventShenceFloat("S_Zoom", "S_Zoom_Value", 1.5, "k2", "v2");
        QCOMPARE(DataFormat::data_eventPush("Push", "open", "id1", 4), 0);

        // Seven calls give seven lines in call order, so lines[i] belongs to the i-th call above.
        const QList<QJsonObject> lines = queueLines();
        QCOMPARE(lines.size(), 7);
        QCOMPARE(lines[0]["k"].toString(), QStringLiteral("e2"));
        QCOMPARE(lines[0]["c"].toString(), QStringLiteral("Home"));
        QCOMPARE(lines[0]["e"].toString(), QStringLiteral("Delete Topics"));
        QCOMPARE(lines[0]["l"].toString(), QStringLiteral("Delete Selected Topic"));
        QVERIFY(lines[0]["t"].toDouble() > 1.6e12);
        // Passes whether the key is absent or empty: toString() gives a null string for a missing
        // value, and QString compares null and empty as equal.
        QCOMPARE(lines[1]["l"].toString(), QString());
        QCOMPARE(lines[2]["e"].toString(), QStringLiteral("act ü"));
        QCOMPARE(lines[2]["v"].toInt(), 3);
        QCOMPARE(lines[3]["k"].toString(), QStringLiteral("sh"));
        QCOMPARE(lines[3]["p"].toObject()["S_Export_Type"].toString(), QStringLiteral("PDF"));
        QVERIFY(lines[4]["p"].toObject().contains("TopicText_Width"));
        QCOMPARE(lines[5]["p"].toObject()["S_Zoom_Value"].toDouble(), 1.5);
        QCOMPARE(lines[5]["p"].toObject()["k2"].toString(), QStringLiteral("v2"));
        QCOMPARE(lines[6]["k"].toString(), QStringLiteral("push"));

        const QVector<QJsonObject> mem = DataFormat::recentEvents();
        // Not an exact count, because events of tests that ran earlier in this process may still
        // be in memory.
        QVERIFY(mem.size() >= 7);
        QCOMPARE(mem.last()["e"].toString(), QStringLiteral("Push"));
    }

    void textNeedingEscapesStaysOneLine()
    {
        // The line break has to be stored as an escape; a raw one would split the record, and
        // queueLines() would then return nothing.
        DataFormat::data_event2("c", "line1\nline2", "quote \" and \\ ");
        const QList<QJsonObject> lines = queueLines();
        QCOMPARE(lines.size(), 1);
        QCOMPARE(lines[0]["e"].toString(), QStringLiteral("line1\nline2"));
    }

    void concurrentWritersKeepLinesWhole()
    {
        auto writer = [] {
            for (int i = 0; i < 200; ++i)
                DataFormat::data_event2("T", "thread", QByteArray::number(i));
        };
        // Two threads and the main thread write 200 events each, hence 600. Both a lost line and
        // an interleaved one break that count.
        std::thread a(writer), b(writer);
        writer();
        a.join();
        b.join();
        QCOMPARE(queueLines().size(), 600);
    }

    void memoryKeepsLastThousand()
    {
        // Values run from 0 to 1099; with room for 1000 the oldest 100 drop out, leaving 100 to
        // 1099. Going past the limit also pushes out what earlier tests left.
        for (int i = 0; i < 1100; ++i)
            DataFormat::data_event2("M", "n", nullptr, i);
        const QVector<QJsonObject> mem = DataFormat::recentEvents();
        QCOMPARE(mem.size(), 1000);
        QCOMPARE(mem.last()["v"].toInt(), 1099);
        QCOMPARE(mem.first()["v"].toInt(), 100);
    }

    void queueRotates()
    {
        DataFormat::data_event2("R", "first");
        // One short line is far below 1 MiB, so nothing rotates; it is longer than 10 bytes, so
        // the next call does.
        QVERIFY(!DataFormat::rotateQueue(1 << 20));
        QVERIFY(DataFormat::rotateQueue(10));
        QVERIFY(QFile::exists(QFileInfo(DataFormat::queuePath()).absolutePath() + "/events.1.jsonl"));
        QVERIFY(!QFile::exists(DataFormat::queuePath()));
        DataFormat::data_event2("R", "second");
        QCOMPARE(queueLines().size(), 1);
    }

    void builtInFormatLists()
    {
        DataFormat::init();
        QVERIFY(DataFormat::s_isLoaded);
        QVERIFY(DataFormat::s_dateFormats.contains("dddd,MMMM dd,yyyy"));
        // value() gives an empty string for an index out of range, so a bad default index fails
        // the comparison instead of asserting.
        QCOMPARE(DataFormat::s_dateFormats.value(DataFormat::s_defDateFmt), QStringLiteral("yyyy-MM-dd"));
        QCOMPARE(DataFormat::s_timeFormats.value(DataFormat::s_defTimeFmt), QStringLiteral("hh:mm"));
        QCOMPARE(DataFormat::s_currencyUnits.value(DataFormat::s_defCurrencyFmt).key, QStringLiteral("USD"));
        QCOMPARE(DataFormat::s_currencyUnits.first().displayString(), QStringLiteral("USD ($)"));
        FmtUnit u{QStringLiteral("XTS"), QString()};
        QCOMPARE(u.displayString(), QStringLiteral("XTS"));
    }

    void formatListsFromDataFile()
    {
        // The temporary folder has no data subfolder yet, and opening a QFile does not create
        // directories.
        QDir().mkpath(m_dir->filePath("data"));
        QFile f(m_dir->filePath("data/DataFormat.xml"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("<formats><date>dd/MM/yyyy</date><date default=\"1\">dddd,MMMM dd,yyyy</date>"
                "<time>HH:mm</time><currency key=\"EUR\" symbol=\"€\"/></formats>");
        f.close();
        DataFormat::init();
        QCOMPARE(DataFormat::s_dateFormats, QStringList({"dd/MM/yyyy", "dddd,MMMM dd,yyyy"}));
        // The second date element carries the default attribute, hence index 1.
        QCOMPARE(DataFormat::s_defDateFmt, 1);
        QCOMPARE(DataFormat::s_timeFormats, QStringList({"HH:mm"}));
        QCOMPARE(DataFormat::s_currencyUnits.size(), 1);
        QCOMPARE(DataFormat::s_currencyUnits[0].displayString(), QStringLiteral("EUR (€)"));

        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("<formats><date>broken");
        f.close();
        DataFormat::init();
        // This format was not in the file read before, so finding it shows that malformed XML
        // brings the built-in list back.
        QVERIFY(DataFormat::s_dateFormats.contains("yyyy-MM-dd"));
    }

    void formatNumber_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<int>("trim");
        QTest::addColumn<int>("group");
        QTest::addColumn<QString>("expected");
        QTest::newRow("percent") << 25.0 << 0 << 1 << 1 << "25";
        QTest::newRow("rounded") << 12.6 << 0 << 1 << 1 << "13";
        QTest::newRow("duration trimmed") << 2.5 << 3 << 1 << 1 << "2.5";
        QTest::newRow("whole trimmed") << 3.0 << 3 << 1 << 1 << "3";
        QTest::newRow("untrimmed") << 3.0 << 3 << 0 << 1 << "3.000";
        QTest::newRow("grouped") << 12345.125 << 3 << 1 << 1 << "12,345.125";
        QTest::newRow("ungrouped") << 12345.0 << 0 << 1 << 0 << "12345";
        QTest::newRow("negative zero") << -0.0001 << 0 << 1 << 1 << "0";
        // Trimming may only remove zeros after the decimal point: 100.00 becomes 100, not 1.
        QTest::newRow("keeps zeros before point") << 100.0 << 2 << 1 << 1 << "100";
    }

    void formatNumber()
    {
        QFETCH(double, value);
        QFETCH(int, decimals);
        QFETCH(int, trim);
        QFETCH(int, group);
        QFETCH(QString, expected);
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        QCOMPARE(DataFormat::formatNumber(value, decimals, trim, group), expected);
        QLocale::setDefault(QLocale(QLocale::German));
        QString german = expected;
        // Swaps the separators by way of a placeholder: 12,345.125 becomes 12#345.125, then
        // 12#345,125, then 12.345,125.
        german.replace(',', '#').replace('.', ',').replace('#', '.');
        QCOMPARE(DataFormat::formatNumber(value, decimals, trim, group), german);
        // The default locale is shared by the whole process, so it is put back for whatever runs
        // next.
        QLocale::setDefault(QLocale::c());
    }
};

QTEST_GUILESS_MAIN(TestModelUsage)
#include "test_model_usage.moc"
