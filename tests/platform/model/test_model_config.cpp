/*
 * Tests how the program's options are loaded, defaulted, clamped, saved and kept apart from
 * secrets. Each test gets its own temporary folder as the configuration folder, writes a settings
 * file there or lets the configuration object create one, and checks the result mostly through a
 * second, fresh object, so that a value left in memory cannot pass for a saved one. Two helpers
 * walk the table of bound fields, one to change the fields and one to turn them into text, which
 * lets the round-trip test cover new options without naming them.
 */
#include <QtTest>

#include "JXConfig.h"
#include "JXFilePathManager.h"
#include "JXRecentFileManager.h"

#include <thread>

class TestModelConfig : public QObject
{
    Q_OBJECT

private:
    // Made in init and deleted in cleanup, so it is valid only while a test runs.
    QTemporaryDir* m_dir = nullptr;

    QString settingsPath() const { return m_dir->filePath(QStringLiteral("settings.xml")); }

    // QVERIFY returns from the function it stands in, so a failed open leaves this helper but not
    // the test that called it. The file is closed, and so flushed, when f goes out of scope.
    void writeSettings(const QByteArray& bytes)
    {
        QFile f(settingsPath());
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }

    // QVERIFY needs a function returning void, so a failed open is reported as an empty array
    // here. A missing file and an empty one look the same to the caller.
    QByteArray readSettings() const
    {
        QFile f(settingsPath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Gives every bound field a value different from its default.
    static void changeAll(JXConfig& c)
    {
        // Counts the bindings from 1 and is mixed into most values, so two fields swapped by
        // mistake do not compare equal.
        int n = 0;
        for (const JXConfig::Binding& b : c.bindings()) {
            ++n;
            switch (b.kind) {
            // Added to the default, not assigned: the third binding with a default of 100 becomes
            // 100 + 1003 = 1103.
            case JXConfig::Kind::Int: *static_cast<int*>(b.field) += 1000 + n; break;
            // Flips the highest and the lowest bit, so 0x2C856 becomes 0x8002C857. The result no
            // longer fits a signed int, which shows up a reader that parses it as one.
            case JXConfig::Kind::UInt: *static_cast<uint*>(b.field) ^= 0x80000001u; break;
            case JXConfig::Kind::Int64: *static_cast<qint64*>(b.field) = 1700000000LL + n; break;
            case JXConfig::Kind::Bool: *static_cast<bool*>(b.field) = !*static_cast<bool*>(b.field); break;
            case JXConfig::Kind::Double: *static_cast<double*>(b.field) = 0.1 * n + 1; break;
            // The text has markup characters, a quote, a non-ASCII letter and a space at the end,
            // which are lost or break the XML if escaping, encoding or trimming is wrong.
            case JXConfig::Kind::String:
            case JXConfig::Kind::Secret:
                *static_cast<QString*>(b.field) = QStringLiteral("v<%1>&\"é\" ").arg(n);
                break;
            // The empty string in the middle has to survive; a reader that drops empty parts would
            // return two items instead of three.
            case JXConfig::Kind::StringList:
                *static_cast<QStringList*>(b.field) = QStringList{QStringLiteral("a%1").arg(n), QString(), QStringLiteral("b & c")};
                break;
            case JXConfig::Kind::Rect: *static_cast<QRect*>(b.field) = QRect(-5, n, 800, 600); break;
            case JXConfig::Kind::Size: *static_cast<QSize*>(b.field) = QSize(n, 99); break;
            case JXConfig::Kind::Margins: *static_cast<QMargins*>(b.field) = QMargins(1, 2, n, 4); break;
            // Here field points at the first of b.count doubles, not at a container, so the count
            // has to come from the binding.
            case JXConfig::Kind::DoubleList:
                for (int i = 0; i < b.count; ++i)
                    static_cast<double*>(b.field)[i] = i * 1.25;
                break;
            }
        }
    }

    // Gives fields of different types one common form, so the round-trip test can compare them and
    // print them in one loop.
    static QString valueText(const JXConfig::Binding& b)
    {
        switch (b.kind) {
        case JXConfig::Kind::Int: return QString::number(*static_cast<int*>(b.field));
        case JXConfig::Kind::UInt: return QString::number(*static_cast<uint*>(b.field));
        case JXConfig::Kind::Int64: return QString::number(*static_cast<qint64*>(b.field));
        case JXConfig::Kind::Bool: return QString::number(*static_cast<bool*>(b.field));
        // 17 significant digits are enough to tell any two doubles apart, so 1.3 must come back
        // bit for bit and not just nearly.
        case JXConfig::Kind::Double: return QString::number(*static_cast<double*>(b.field), 'g', 17);
        case JXConfig::Kind::String:
        case JXConfig::Kind::Secret: return *static_cast<QString*>(b.field);
        // The separator makes an empty item visible: a list of "a1", an empty string and "b & c"
        // gives "a1||b & c".
        case JXConfig::Kind::StringList: return static_cast<QStringList*>(b.field)->join(QLatin1Char('|'));
        case JXConfig::Kind::Rect: {
            const QRect r = *static_cast<QRect*>(b.field);
            return QStringLiteral("%1 %2 %3 %4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
        }
        case JXConfig::Kind::Size: {
            const QSize s = *static_cast<QSize*>(b.field);
            return QStringLiteral("%1 %2").arg(s.width()).arg(s.height());
        }
        case JXConfig::Kind::Margins: {
            const QMargins m = *static_cast<QMargins*>(b.field);
            return QStringLiteral("%1 %2 %3 %4").arg(m.left()).arg(m.top()).arg(m.right()).arg(m.bottom());
        }
        case JXConfig::Kind::DoubleList: {
            QStringList parts;
            for (int i = 0; i < b.count; ++i)
                parts << QString::number(static_cast<double*>(b.field)[i]);
            return parts.join(QLatin1Char(','));
        }
        }
        // A kind without a case ends here and gives empty text for both objects, which then
        // compare equal. A new kind therefore needs a case here and in changeAll.
        return QString();
    }

private slots:
    // Qt Test calls this before each test function and before each data row, so no row sees files
    // of the row before it.
    void init()
    {
        m_dir = new QTemporaryDir;
        QVERIFY(m_dir->isValid());
        qputenv("RAMIFLOW_CONFIG_DIR", m_dir->path().toUtf8());
        // Keep secrets in the file store of the temporary folder.
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        // Comes after the new folder is in the environment, so that nothing the path manager holds
        // from an earlier test's folder is carried over.
        JXFilePathManager::reset();
        // The flag is static and outlives the objects. Left set by an earlier test, it would make
        // the later checks that load sets it prove nothing.
        JXConfig::s_isLoaded = false;
    }

    // Deleting the QTemporaryDir also removes the folder and the files in it.
    void cleanup()
    {
        delete m_dir;
        m_dir = nullptr;
    }

    // Options equal to those in the file write nothing; a burst of changes is
    // written once, after it.
    void savesOnlyChanges()
    {
        JXConfig c;
        QVERIFY(c.load(QStringLiteral("settings.xml")));
        // The first save creates the file, which gives the later checks something to compare with.
        QVERIFY(c.save());
        // A date far in the past makes a write visible at once: it would set the file time to now,
        // with no need to wait for the clock to move on.
        const QDateTime old(QDate(2020, 1, 1), QTime(12, 0));
        auto age = [&] {
            QFile f(settingsPath());
            QVERIFY(f.open(QIODevice::ReadWrite));
            QVERIFY(f.setFileTime(old, QFileDevice::FileModificationTime));
        };
        auto untouched = [&] { return QFileInfo(settingsPath()).lastModified() == old; };
        age();
        QVERIFY(c.save());
        QVERIFY(untouched());

        // Five requests in a row with the values 60 to 300. The event loop does not run in
        // between, so no timer can fire before the loop is done.
        for (int minutes = 1; minutes <= 5; ++minutes) {
            c.autoSaveSeconds = minutes * 60;
            c.saveSoon(50);
        }
        QVERIFY(c.saveIsPending());
        QVERIFY(untouched());
        // QTRY_VERIFY runs the event loop while it waits, and that is what lets the delayed save
        // happen.
        QTRY_VERIFY(!c.saveIsPending());
        QVERIFY(!untouched());
        JXConfig reread;
        QVERIFY(reread.load(QStringLiteral("settings.xml")));
        // 5 * 60 = 300, the last value of the burst.
        QCOMPARE(reread.autoSaveSeconds, 300);

        // nothing changed since: the timer writes nothing
        age();
        c.saveSoon(10);
        QTRY_VERIFY(!c.saveIsPending());
        QVERIFY(untouched());
        // a file changed behind the program's back is written again
        writeSettings("<settings/>");
        // No option has changed since the last save, so comparing options alone would skip this
        // write; the content of the file has to count too.
        QVERIFY(c.save());
        JXConfig again;
        QVERIFY(again.load(QStringLiteral("settings.xml")));
        // A file still holding only the empty root would give the default of 600 here.
        QCOMPARE(again.autoSaveSeconds, 300);
    }

    void missingFileGivesDefaults()
    {
        JXConfig c;
        // A missing file counts as a successful load, unlike a damaged one, for which load returns
        // false.
        QVERIFY(c.load(QStringLiteral("settings.xml")));
        QVERIFY(JXConfig::s_isLoaded);
        QCOMPARE(c.skin, 0);
        QCOMPARE(c.languageId, -1);
        // Bit 0x8 is masked out because load works it out anew. It is clear in the plain default,
        // whose last hex digit is 6.
        QCOMPARE(c.optionFlags & ~0x8u, 0x2C856u);
        QCOMPARE(c.exportFlags, 0x4114FFCu);
        QCOMPARE(c.undoLevels, 100);
        QCOMPARE(c.autoSaveSeconds, 600);
        QCOMPARE(c.quickAccessCommands,
                 QStringList({"Undo", "Redo", "New", "Open", "Save"}));
        QCOMPARE(c.printPaperSize, QSize(210, 297));
        QCOMPARE(c.printMargins, QMargins(10, 10, 10, 10));
        QCOMPARE(c.ideaColors.size(), 6);
        QVERIFY(c.windowRect.isNull());
        QVERIFY(c.checkUpdate);
        QVERIFY(!c.lastSessionUnclosed());
        // -6.0 is the answer for a margin that has not been set, and also for an index out of
        // range.
        QCOMPARE(c.customMarginsF(2, 3), -6.0);
        QCOMPARE(c.recentFileFolder(), QString());
    }

    // Every bound field written and read back in a fresh object.
    void everyFieldRoundTrips()
    {
        JXConfig a;
        QVERIFY(a.load());
        // Has to follow the load, which would otherwise overwrite the changed values.
        changeAll(a);
        QVERIFY(a.save());

        JXConfig b;
        QVERIFY(b.load());
        const auto ba = a.bindings();
        const auto bb = b.bindings();
        // The loop pairs the two tables by index, so both objects must list their bindings in the
        // same order and number.
        QCOMPARE(ba.size(), bb.size());
        for (int i = 0; i < ba.size(); ++i) {
            JXConfig::Binding x = ba[i];
            JXConfig::Binding y = bb[i];
            QString expected = valueText(x);
            QString actual = valueText(y);
            // load clamps documented ranges and re-derives these
            const QByteArray key(x.key);
            // For these keys the value after load may rightly differ from the one written, so a
            // plain comparison would fail. The flags are compared separately after the loop,
            // without the bit that load sets.
            if (key == "autoSaveSeconds" || key == "recentFileCount" || key == "undoLevels"
                || key == "uiTransparency" || key == "transparencyOn" || key == "travelDimLevel"
                || key == "ideaFontSizeIndex" || key == "optionFlags")
                continue;
            // Passing the three texts in one call fills the places in one pass, so a percent sign
            // inside a value is not taken for a place marker.
            QVERIFY2(expected == actual, qPrintable(QStringLiteral("%1: %2 != %3")
                                                       .arg(QLatin1String(x.key), actual, expected)));
        }
        QCOMPARE(b.optionFlags & ~0x8u, a.optionFlags & ~0x8u);
        QCOMPARE(b.firstRunMarker, a.firstRunMarker);
    }

    void rangesAreClampedOnLoad()
    {
        writeSettings("<settings version=\"1\"><group name=\"general\">"
                      "<entry key=\"autoSaveSeconds\" type=\"int\">0</entry>"
                      "<entry key=\"uiTransparency\" type=\"double\">60</entry>"
                      "<entry key=\"recentFileCount\" type=\"int\">5000</entry>"
                      "</group></settings>");
        JXConfig c;
        QVERIFY(c.load());
        // 0 is raised to the lower limit of 30, and 5000 below is cut to the upper limit of 1000,
        // while 60 is in range and stays.
        QCOMPARE(c.autoSaveSeconds, 30);
        QCOMPARE(c.uiTransparency, 60.0);
        // The file has no entry for this one; it follows from the transparency value of 60.
        QVERIFY(c.transparencyOn);
        QCOMPARE(c.recentFileCount, 1000);
    }

    void unknownEntriesAndGroupsAreKept()
    {
        writeSettings("<?xml version=\"1.0\"?><settings version=\"1\" app=\"10.0.2\">"
                      "<group name=\"general\"><entry key=\"skin\" type=\"int\">2</entry>"
                      "<entry key=\"futureOption\" type=\"string\">keep me</entry></group>"
                      "<group name=\"plugins\"><entry key=\"x\" type=\"int\">7</entry><note a=\"1\"/></group>"
                      "</settings>");
        JXConfig c;
        QVERIFY(c.load());
        QCOMPARE(c.skin, 2);
        // A changed option makes sure that save really rewrites the file. With nothing changed it
        // could leave the old bytes alone, and the unknown entries would be there anyway.
        c.skin = 1;
        QVERIFY(c.save());

        QDomDocument doc;
        QVERIFY(doc.setContent(readSettings()));
        // The comparisons in the loop run only when an element is met, so these two flags are what
        // catches an element that has vanished.
        bool futureFound = false;
        bool pluginsFound = false;
        for (QDomElement g = doc.documentElement().firstChildElement("group"); !g.isNull();
             g = g.nextSiblingElement("group")) {
            for (QDomElement e = g.firstChildElement("entry"); !e.isNull(); e = e.nextSiblingElement("entry")) {
                if (e.attribute("key") == "futureOption") {
                    // Checks the place as well as the text: the entry has to stay in the group it
                    // came from.
                    QCOMPARE(g.attribute("name"), QStringLiteral("general"));
                    QCOMPARE(e.text(), QStringLiteral("keep me"));
                    futureFound = true;
                }
                if (e.attribute("key") == "skin")
                    QCOMPARE(e.text(), QStringLiteral("1"));
            }
            if (g.attribute("name") == "plugins") {
                pluginsFound = true;
                QCOMPARE(g.firstChildElement("entry").text(), QStringLiteral("7"));
                // An element that is not an entry has to be kept too, along with its attribute.
                QCOMPARE(g.firstChildElement("note").attribute("a"), QStringLiteral("1"));
            }
        }
        QVERIFY(futureFound);
        QVERIFY(pluginsFound);

        // and a second generation still has them
        JXConfig d;
        QVERIFY(d.load());
        QVERIFY(d.save());
        QVERIFY(readSettings().contains("keep me"));
        QVERIFY(readSettings().contains("plugins"));
    }

    void damagedFileGivesDefaults_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // The rows cover bytes that are not XML, XML cut off inside a tag, well-formed XML with
        // another root, and a file of zero bytes. The last one counts as damaged although a
        // missing file does not.
        QTest::newRow("garbage") << QByteArray("\x01\x02 not xml at all");
        QTest::newRow("truncated") << QByteArray("<settings version=\"1\"><group name=\"general\"><entry key=\"skin\"");
        QTest::newRow("foreign root") << QByteArray("<html><body>hi</body></html>");
        QTest::newRow("empty") << QByteArray();
    }

    void damagedFileGivesDefaults()
    {
        QFETCH(QByteArray, bytes);
        writeSettings(bytes);
        JXConfig c;
        QVERIFY(!c.load());
        // The flag is set even though load failed: the object holds usable defaults and counts as
        // loaded.
        QVERIFY(JXConfig::s_isLoaded);
        QCOMPARE(c.skin, 0);
        QCOMPARE(c.undoLevels, 100);
        // the damaged file is kept aside unchanged
        QFile bad(settingsPath() + ".bad");
        QVERIFY(bad.open(QIODevice::ReadOnly));
        QCOMPARE(bad.readAll(), bytes);
        // The damaged file is moved, not copied, so its old name is free for the save below.
        QVERIFY(!QFile::exists(settingsPath()));
        // a save writes a good file again
        QVERIFY(c.save());
        JXConfig d;
        QVERIFY(d.load());
    }

    void unparsableValueKeepsDefault_data()
    {
        // Each row breaks one entry in its own way, such as a rect with three of its four numbers
        // or a hex number with letters that are not hex digits.
        QTest::addColumn<QByteArray>("entry");
        QTest::newRow("int") << QByteArray("<entry key=\"undoLevels\" type=\"int\">many</entry>");
        QTest::newRow("rect") << QByteArray("<entry key=\"windowRect\" type=\"rect\">1,2,3</entry>");
        QTest::newRow("bool") << QByteArray("<entry key=\"zoomOnEdit\" type=\"bool\">perhaps</entry>");
        QTest::newRow("uint") << QByteArray("<entry key=\"optionFlags\" type=\"uint\">0xZZ</entry>");
    }

    void unparsableValueKeepsDefault()
    {
        QFETCH(QByteArray, entry);
        // The entry goes into both groups, so a row does not have to say which of them its key
        // belongs to.
        writeSettings("<settings version=\"1\"><group name=\"general\">" + entry
                      + "<entry key=\"skin\" type=\"int\">2</entry></group>"
                        "<group name=\"window\">" + entry + "</group></settings>");
        JXConfig c;
        QVERIFY(c.load());
        // Shows that one bad entry does not stop the reader: the good entry after it is still
        // taken.
        QCOMPARE(c.skin, 2);
        QCOMPARE(c.undoLevels, 100);
        QVERIFY(c.windowRect.isNull());
        QVERIFY(c.zoomOnEdit);
        QCOMPARE(c.optionFlags & ~0x8u, 0x2C856u);
    }

    void secretsStayOutOfTheFile()
    {
        JXConfig a;
        QVERIFY(a.load());
        a.googleDriveToken = QStringLiteral("drive-tok-123");
        a.proxyPassword = QStringLiteral("pw-456");
        a.proxyHost = QStringLiteral("proxy.example");
        QVERIFY(a.save());
        const QByteArray file = readSettings();
        QVERIFY(!file.contains("drive-tok-123"));
        QVERIFY(!file.contains("pw-456"));
        // The entry itself stays in the file, marked as a secret, and only its value is kept
        // elsewhere. The proxy host is an ordinary option and stays readable.
        QVERIFY(file.contains("type=\"secret\""));
        QVERIFY(file.contains("proxy.example"));

        JXConfig b;
        QVERIFY(b.load());
        // The file does not hold these values, so a fresh object can only have got them from the
        // store.
        QCOMPARE(b.googleDriveToken, QStringLiteral("drive-tok-123"));
        QCOMPARE(b.proxyPassword, QStringLiteral("pw-456"));

        // a cleared token is removed from the store too
        b.googleDriveToken.clear();
        QVERIFY(b.save());
        JXConfig c;
        QVERIFY(c.load());
        QVERIFY(c.googleDriveToken.isEmpty());
        // Clearing one secret must leave the others in the store.
        QCOMPARE(c.proxyPassword, QStringLiteral("pw-456"));
    }

    // The note service's store address is kept like the tokens; an older
    // file that holds it in plain text gives it up to the store on save.
    void noteStoreAddressIsASecret()
    {
        writeSettings("<settings version=\"1\"><group name=\"account\">"
                      "<entry key=\"noteStoreUrl\" type=\"string\">https://notes.example/shard/s7</entry>"
                      "</group></settings>");
        JXConfig a;
        QVERIFY(a.load());
        // The entry is typed as a plain string although the key is now a secret, and its value
        // must still be accepted.
        QCOMPARE(a.noteStoreUrl, QStringLiteral("https://notes.example/shard/s7"));
        QVERIFY(a.save());
        // The save has to rewrite the file although no option was changed, since the plain text
        // would stay in it otherwise.
        QVERIFY(!readSettings().contains("notes.example"));
        JXConfig b;
        QVERIFY(b.load());
        QCOMPARE(b.noteStoreUrl, QStringLiteral("https://notes.example/shard/s7"));
        b.noteStoreUrl.clear();
        QVERIFY(b.save());
        JXConfig c;
        QVERIFY(c.load());
        QCOMPARE(c.noteStoreUrl, QString());
    }

    // A file of an earlier version: its update option ticked and no consent
    // entry; the ticked option is no leave for the automatic check.
    void tickedOptionOfAnEarlierFileIsNoConsent()
    {
        // 182358 is 0x2C856, the default flags. Bit 0x4 is set in it, and that is the bit behind
        // checkUpdate, so the option reads as ticked.
        writeSettings("<?xml version=\"1.0\"?><settings version=\"1\" app=\"10.0.1\">"
                      "<group name=\"general\"><entry key=\"optionFlags\" type=\"uint\">182358</entry></group>"
                      "<group name=\"update\"><entry key=\"updateReminder\" type=\"bool\">true</entry></group>"
                      "</settings>");
        JXConfig c;
        QVERIFY(c.load());
        QVERIFY(c.checkUpdate);
        // Consent is an option of its own and stays false until it is set; after that it is saved
        // like the others.
        QVERIFY(!c.updateCheckConsent);
        QVERIFY(!c.backgroundServicesConsent);
        c.updateCheckConsent = true;
        QVERIFY(c.save());
        JXConfig d;
        QVERIFY(d.load());
        QVERIFY(d.updateCheckConsent);
    }

    void flagBitsAndAliasesShareStorage()
    {
        JXConfig c;
        c.checkUpdate = false;
        // The named option is a view of one bit in optionFlags, so clearing it must show in the
        // number and in the second name for the same bit.
        QVERIFY(!(c.optionFlags & 0x4));
        QVERIFY(!c.autoCheckUpgrade);
        c.autoCheckUpgrade = true;
        QVERIFY(c.checkUpdate);
        c.showColorBar = false;
        // The result is 0, so the colour bar bit is the only one set in viewFlags by default.
        QCOMPARE(c.viewFlags, 0u);
        c.dateFormatSet = true;
        // Assigning one flag to another must copy its value into the other bit and not tie the two
        // together. The two bits give 0x1 + 0x4 = 0x5.
        c.timeFormatSet = c.dateFormatSet;
        QCOMPARE(c.formatChoiceFlags, 0x5u);

        // From here on each value is written under one name and read under another; a separate
        // copy would still show the old value.
        c.upgradeDeclineCount = 3;
        QCOMPARE(c.declinedMandatoryCount, 3);
        c.showUpgradePrompt = false;
        QVERIFY(!c.updateReminder);
        c.termsConsentPending = false;
        QVERIFY(!c.partnerFirstStart);
        c.topicPasteFormat = 0;
        QCOMPARE(c.normalPasteMode, 0);
        c.upgradeConfigPath = QStringLiteral("/tmp/u.json");
        QCOMPARE(c.updateDescriptionPath, QStringLiteral("/tmp/u.json"));
        c.recentBackgroundColor = QStringLiteral("#00ffffff");
        QCOMPARE(c.lastHighlightColor, QStringLiteral("#00ffffff"));
    }

    void sessionMarkerTracksUnclosedRuns()
    {
        {
            JXConfig a;
            QVERIFY(a.load());
            // Load sets the marker for the current run, and lastSessionUnclosed tells what the
            // file said about the run before.
            QVERIFY(a.sessionMarker);
            QVERIFY(a.save()); // a crash after this leaves the marker set
        }
        {
            JXConfig b;
            QVERIFY(b.load());
            QVERIFY(b.lastSessionUnclosed());
            // Clears the marker, but the next run sees that only because the save follows.
            b.endSession();
            QVERIFY(b.save());
        }
        JXConfig c;
        QVERIFY(c.load());
        QVERIFY(!c.lastSessionUnclosed());
    }

    void recentColours_data()
    {
        QTest::addColumn<QStringList>("start");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("pos");
        QTest::addColumn<QStringList>("expected");
        const QStringList abc{"#aa0000", "#00bb00", "#0000cc"};
        // A position of -1 means that the colour was not picked from the list. It goes to the
        // front and the others move back by one.
        QTest::newRow("new colour") << abc << "#123456" << -1 << QStringList{"#123456", "#aa0000", "#00bb00", "#0000cc"};
        QTest::newRow("new duplicate") << abc << "#0000cc" << -1 << QStringList{"#0000cc", "#aa0000", "#00bb00"};
        // Position 1 is where the colour stood, so it moves from there to the front and the list
        // keeps its length.
        QTest::newRow("picked again") << abc << "#00bb00" << 1 << QStringList{"#00bb00", "#aa0000", "#0000cc"};
        QTest::newRow("theme colour") << abc << "#ffffff" << -90 << QStringList{"#ffffff", "#aa0000", "#00bb00", "#0000cc"};
        // Position 7 is outside a list of three. The colour must then be found by name, with the
        // same result as for -1.
        QTest::newRow("stale position") << abc << "#0000cc" << 7 << QStringList{"#0000cc", "#aa0000", "#00bb00"};
        QTest::newRow("empty name") << abc << "" << -1 << abc;
        // Fills the list to its limit with #000000 to #170000. A new colour in front pushes out
        // the last, so 24 remain.
        QStringList full;
        for (int i = 0; i < 24; ++i)
            full << QColor(i, 0, 0).name();
        QStringList cut = full;
        cut.prepend("#fedcba");
        cut.removeLast();
        QTest::newRow("list keeps 24") << full << "#fedcba" << -1 << cut;
    }

    void recentColours()
    {
        QFETCH(QStringList, start);
        QFETCH(QString, name);
        QFETCH(int, pos);
        QFETCH(QStringList, expected);
        JXConfig c;
        c.recentShapeColors = start;
        c.recentFontColors = start;
        // Both lists start out equal and get the same call, so they must end up equal.
        c.insertShapeColor(name, pos);
        c.insertFontColor(name, pos);
        QCOMPARE(c.recentShapeColors, expected);
        QCOMPARE(c.recentFontColors, expected);
    }

    void customMargins()
    {
        JXConfig c;
        QCOMPARE(JXConfig::defaultMarginsF(0, 0), 20.0);
        QCOMPARE(JXConfig::defaultMarginsF(0, 1), 14.0);
        QCOMPARE(JXConfig::defaultMarginsF(1, 2), 14.0);
        QCOMPARE(JXConfig::defaultMarginsF(1, 3), 8.0);
        QCOMPARE(JXConfig::defaultMarginsF(4, 0), 8.0);
        QCOMPARE(JXConfig::defaultMarginsF(3, 1), 4.0);
        c.setCustomMarginsF(3, 2, 11.5);
        c.setCustomMarginsF(3, 0, 2);
        c.setCustomMarginsF(9, 0, 5); // ignored
        QCOMPARE(c.customMarginsF(3, 2), 11.5);
        // Index 9 is out of range: the value set above was dropped, and reading it gives the same
        // -6.0 as an unset margin.
        QCOMPARE(c.customMarginsF(9, 0), -6.0);
        QVERIFY(c.save());
        JXConfig d;
        QVERIFY(d.load());
        QCOMPARE(d.customMarginsF(3, 2), 11.5);
        QCOMPARE(d.customMarginsF(3, 0), 2.0);
        // Clears the whole row for index 3, not a single margin.
        d.clearCustomMarginsF(3);
        QCOMPARE(d.customMarginsF(3, 2), -6.0);
    }

    void recentFoldersGoThroughTheRecentList()
    {
        JXConfig c;
        QVERIFY(c.load());
        QVERIFY(c.recentSymbolFolder.isEmpty());
        // Takes the path of a file and keeps only its folder. The file need not exist; none is
        // created here.
        c.recentFileManager().setRecentFileFolder(m_dir->filePath("docs/map.rmfx"));
        c.recentFileManager().setSymbolFolder(m_dir->filePath("pics/a.png"));
        QCOMPARE(c.recentFileFolder(), m_dir->filePath("docs"));
        const QString symbol = c.recentSymbolFolder;
        QCOMPARE(symbol, m_dir->filePath("pics"));
        c.recentFileCount = 3;
        // The manager must follow the option at once, without a save or a new load.
        QCOMPARE(c.recentFileManager().maxCount(), 3);
    }

    void saveOpenGLRenderingWrites()
    {
        JXConfig c;
        QVERIFY(c.load());
        // Writes by itself; no separate save follows before the fresh object reads the file.
        c.saveOpenGLRendering(1);
        JXConfig d;
        QVERIFY(d.load());
        QCOMPARE(d.openGLRendering, 1);
    }

    void secondLoadReturnsAtOnce()
    {
        writeSettings("<settings version=\"1\"><group name=\"general\"><entry key=\"skin\" type=\"int\">2</entry></group></settings>");
        JXConfig c;
        QAtomicInt ok;
        // Two threads load the same object at once. Each success adds 1, so 2 means that both
        // calls returned true.
        std::thread t([&] { ok.fetchAndAddOrdered(c.load() ? 1 : 0); });
        ok.fetchAndAddOrdered(c.load() ? 1 : 0);
        // Joined before skin is read, so that no load is still running.
        t.join();
        QCOMPARE(int(ok), 2);
        QCOMPARE(c.skin, 2);
        c.skin = 1;
        // The three values tell the cases apart: 2 came from the first load, 1 exists only in
        // memory, and 0 would mean that the file was read again.
        writeSettings("<settings version=\"1\"><group name=\"general\"><entry key=\"skin\" type=\"int\">0</entry></group></settings>");
        QVERIFY(c.load());
        QCOMPARE(c.skin, 1);
    }

    void failedSaveReportsFalse()
    {
        JXConfig c;
        // The folder does not exist, and save must report that instead of creating it.
        QVERIFY(!c.save(QStringLiteral("missing-folder/settings.xml")));
    }

    void resetRestoresDefaults()
    {
        JXConfig c;
        changeAll(c);
        c.reset();
        QCOMPARE(c.skin, 0);
        QCOMPARE(c.quickAccessCommands.size(), 5);
        QCOMPARE(c.customMarginsF(0, 0), -6.0);
        // Compared without a mask, because no load has run here that could set bit 0x8.
        QCOMPARE(c.optionFlags, 0x2C856u);
    }
};

// A QCoreApplication is enough, since no window is opened, but its event loop is needed for the
// delayed save. The moc include below has to stay because the Q_OBJECT class is defined in a
// source file.
QTEST_GUILESS_MAIN(TestModelConfig)
#include "test_model_config.moc"
