/*
 * Checks the recent file and folder lists of JXRecentFileManager: their order, pinning, length
 * limit and storage. Adding a file feeds both lists if it is on this computer, and pinned entries
 * stay ahead of the others. The indexes passed to the move and delete calls count from the front
 * of the combined list, pinned entries included, so each step in a test depends on the order left
 * by the one before. Changes are stored without a save call, which the tests prove by creating a
 * second manager over the same TestConfigDir.
 */
#include <QtTest>

#include "JXRecentFileManager.h"
#include "TestSupport.h"

class TestGeometryRecent : public QObject
{
    Q_OBJECT

    static QStringList paths(const QVector<RecFileInfo>& list)
    {
        QStringList out;
        for (const RecFileInfo& i : list)
            out.append((i.isTop ? "*" : "") + QFileInfo(i.path).fileName());
        return out;
    }

private slots:
    void orderWithPinned()
    {
        TestConfigDir dir;
        JXRecentFileManager m;
        m.load();
        m.addOpenFileInfo("/home/u/a.rmfx", 1, "");
        m.addOpenFileInfo("/home/u/b.rmfx", 1, "");
        m.addSaveFileInfo("/home/u/c.rmfx", 1, "");
        QCOMPARE(paths(m.getRecentFiles()), (QStringList{"c.rmfx", "b.rmfx", "a.rmfx"}));

        // The list is c, b, a, so index 2 is a. Pinning moves it to index 0, and the next call
        // therefore hits an entry that is already pinned and returns false.
        QVERIFY(m.moveRecentFileTop(2));          // pin a
        QVERIFY(!m.moveRecentFileTop(0));         // already pinned
        QCOMPARE(paths(m.getRecentFiles()), (QStringList{"*a.rmfx", "c.rmfx", "b.rmfx"}));

        m.addOpenFileInfo("/home/u/d.rmfx", 1, "");  // new entries go after the pinned ones
        QCOMPARE(paths(m.getRecentFiles()), (QStringList{"*a.rmfx", "d.rmfx", "c.rmfx", "b.rmfx"}));
        m.addOpenFileInfo("/home/u/b.rmfx", 1, "");  // reopened: to the front of the unpinned
        QCOMPARE(paths(m.getRecentFiles()), (QStringList{"*a.rmfx", "b.rmfx", "d.rmfx", "c.rmfx"}));
        m.addOpenFileInfo("/home/u/a.rmfx", 1, "");  // pinned stays pinned and in place
        // Reopening a left the order *a, b, d, c, so index 3 is c.
        QVERIFY(m.moveRecentFileTop(3));          // pin c: newest pin first
        QCOMPARE(paths(m.getRecentFiles()), (QStringList{"*c.rmfx", "*a.rmfx", "b.rmfx", "d.rmfx"}));

        // Unpinning c puts it at the front of the unpinned entries, behind *a, and not back at its
        // former place.
        m.moveRecentFileNotTop(0);
        QCOMPARE(paths(m.getRecentFiles()), (QStringList{"*a.rmfx", "c.rmfx", "b.rmfx", "d.rmfx"}));
        m.delRecentFile(1);
        // An index past the end is ignored; the list below lacks just c, removed by the call
        // before.
        m.delRecentFile(99);
        QCOMPARE(paths(m.getRecentFiles()), (QStringList{"*a.rmfx", "b.rmfx", "d.rmfx"}));

        // Saved and loaded back as it was.
        JXRecentFileManager other;
        QVERIFY(other.load());
        QCOMPARE(paths(other.getRecentFiles()), (QStringList{"*a.rmfx", "b.rmfx", "d.rmfx"}));
        QVERIFY(JXRecentFileManager::s_isLoaded);
    }

    void entryFields_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<uint>("type");
        QTest::addColumn<QString>("name");
        // The type column is uint, and QTest insists that the data match the column type exactly,
        // hence the u suffix.
        QTest::newRow("local") << "/home/u/docs/plan.rmfx" << 1 << "" << 1u << "plan.rmfx";
        QTest::newRow("personal cloud") << "/maps/plan.rmfx" << 2 << ">Personal" << 2u << "plan.rmfx";
        QTest::newRow("team") << "team42/maps/t.rmfx" << 3 << ">Team>Sales" << 3u << "t.rmfx";
        // With kind 0 the start of the path decides the type: "/GoogleDrive/" gives 4 and
        // "/Dropbox/" gives 5. In the rows above, the kind is taken over as the type.
        QTest::newRow("google drive") << "/GoogleDrive/id123/g.rmfx" << 0 << "" << 4u << "g.rmfx";
        QTest::newRow("dropbox") << "/Dropbox/maps/d.rmfx" << 0 << "" << 5u << "d.rmfx";
    }
    void entryFields()
    {
        QFETCH(QString, path);
        QFETCH(int, kind);
        QFETCH(QString, text);
        QFETCH(uint, type);
        QFETCH(QString, name);
        TestConfigDir dir;
        JXRecentFileManager m;
        m.addOpenFileInfo(path, kind, text);
        const QVector<RecFileInfo> files = m.getRecentFiles();
        QCOMPARE(files.size(), 1);
        QCOMPARE(files.at(0).type, type);
        QCOMPARE(files.at(0).name, name);
        QCOMPARE(files.at(0).location, text);
        QCOMPARE(files.at(0).path, path);
        QCOMPARE(files.at(0).isTop, false);
        // Only files on this computer name a recent folder.
        QCOMPARE(m.getRecentFolder().size(), type == 1 ? 1 : 0);
    }

    void folders()
    {
        TestConfigDir dir;
        JXRecentFileManager m;
        m.addOpenFileInfo("/home/u/x/a.rmfx", 1, "");
        m.addOpenFileInfo("/home/u/y/b.rmfx", 1, "");
        m.addOpenFileInfo("/home/u/x/c.rmfx", 1, "");
        QVector<RecFileInfo> f = m.getRecentFolder();
        // Three files but two folders: the second file from x moves the existing entry to the
        // front instead of adding another.
        QCOMPARE(f.size(), 2);
        QCOMPARE(f.at(0).path, QStringLiteral("/home/u/x"));
        QCOMPARE(f.at(0).name, QStringLiteral("x"));
        // For a folder, location is the parent path, whereas a file entry carries the text passed
        // in.
        QCOMPARE(f.at(0).location, QStringLiteral("/home/u"));
        // Index 1 is y. Once pinned it stays ahead of z, which is added afterwards.
        QVERIFY(m.moveRecentFolderTop(1));
        m.addOpenFileInfo("/home/u/z/d.rmfx", 1, "");
        f = m.getRecentFolder();
        QCOMPARE(f.at(0).path, QStringLiteral("/home/u/y"));
        QVERIFY(f.at(0).isTop);
        QCOMPARE(f.at(1).path, QStringLiteral("/home/u/z"));
        // Unpinned, y stays at index 0 in front of z and x, so the deletion removes it and two
        // folders remain.
        m.moveRecentFolderNotTop(0);
        m.delRecentFolder(0);
        QCOMPARE(m.getRecentFolder().size(), 2);
    }

    void listIsCut()
    {
        TestConfigDir dir;
        JXRecentFileManager m;
        m.setMaxCount(3);
        for (int i = 0; i < 5; ++i)
            m.addOpenFileInfo(QStringLiteral("/d/%1.rmfx").arg(i), 1, "");
        QCOMPARE(paths(m.getRecentFiles()), (QStringList{"4.rmfx", "3.rmfx", "2.rmfx"}));
        // Each call pins the last entry, which moves to the front and brings the next unpinned one
        // to index 2: *2 4 3, then *3 *2 4, then *4 *3 *2.
        QVERIFY(m.moveRecentFileTop(2));
        QVERIFY(m.moveRecentFileTop(2));
        QVERIFY(m.moveRecentFileTop(2));
        // The limit of 3 is used up by pinned entries, so the new file is the one that gets
        // dropped.
        m.addOpenFileInfo("/d/9.rmfx", 1, "");
        // Pinned entries are never dropped.
        QCOMPARE(m.getRecentFiles().size(), 3);
        for (const RecFileInfo& i : m.getRecentFiles())
            QVERIFY(i.isTop);
    }

    void rememberedFolders()
    {
        TestConfigDir dir;
        QTemporaryDir work;
        JXRecentFileManager m;
        m.setRecentFileFolder(work.path());
        QCOMPARE(m.recentFileFolder(), work.path());
        // The picture is not created. A path that names a file is cut to its folder, so the
        // remembered folder stays the same.
        m.setRecentFileFolder(work.path() + "/picture.png");
        QCOMPARE(m.recentFileFolder(), work.path());
        m.setSymbolFolder("/srv/pics/logo.png");
        QCOMPARE(m.symbolFolder(), QStringLiteral("/srv/pics"));
        JXRecentFileManager other;
        // A new manager returns the stored folders without a call to load().
        QCOMPARE(other.recentFileFolder(), work.path());
        QCOMPARE(other.symbolFolder(), QStringLiteral("/srv/pics"));
        // a map opened or saved on this computer sets the folder; a cloud one does not
        other.addOpenFileInfo("/home/u/maps/a.rmfx", 1, "");
        QCOMPARE(other.recentFileFolder(), QStringLiteral("/home/u/maps"));
        other.addSaveFileInfo("/home/u/saved/b.rmfx", 1, "");
        QCOMPARE(other.recentFileFolder(), QStringLiteral("/home/u/saved"));
        other.addOpenFileInfo("cloud/c.rmfx", 2, "Cloud");
        QCOMPARE(other.recentFileFolder(), QStringLiteral("/home/u/saved"));
        // The last local save is still in force after the cloud file, and it has been stored, as a
        // new object sees it.
        QCOMPARE(JXRecentFileManager().recentFileFolder(), QStringLiteral("/home/u/saved"));
    }

    void damagedListIsKept()
    {
        TestConfigDir dir;
        // The files and recent elements are left unclosed, so the XML breaks off after one
        // readable entry. That entry must not be taken over either.
        const QByteArray damaged = "<recent><files><entry path=\"/a.rmfx\" type=\"1\"/>";
        dir.writeFile("recentfiles.xml", damaged);
        JXRecentFileManager m;
        QVERIFY(!m.load());
        QVERIFY(m.getRecentFiles().isEmpty());
        m.addOpenFileInfo("/b.rmfx", 1, "");
        // Adding an entry rewrites the list, which would destroy the damaged one; its exact bytes
        // have to be set aside under the .bad name.
        QCOMPARE(dir.readFile("recentfiles.xml.bad"), damaged);
        JXRecentFileManager other;
        QVERIFY(other.load());
        // The new list holds just /b.rmfx and can be read again.
        QCOMPARE(other.getRecentFiles().size(), 1);
    }

    void addBeforeLoadKeepsStoredList()
    {
        TestConfigDir dir;
        {
            JXRecentFileManager m;
            m.addOpenFileInfo("/first.rmfx", 1, "");
        }
        JXRecentFileManager m;     // not loaded explicitly
        // Adding must first bring in the stored list. If it started from an empty one, storing the
        // result would wipe out first.rmfx.
        m.addOpenFileInfo("/second.rmfx", 1, "");
        QCOMPARE(paths(m.getRecentFiles()), (QStringList{"second.rmfx", "first.rmfx"}));
    }
};

QTEST_GUILESS_MAIN(TestGeometryRecent)
#include "test_geometry_recent.moc"
