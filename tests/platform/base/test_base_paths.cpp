/*
 * Checks where the program keeps its files: the configuration folder and its override, the data
 * folder, dialog folders, temporary folders and the store for secrets. Many of these places are
 * chosen from environment variables that are read again at each call, so the tests set a variable,
 * ask for a path and compare. The variables belong to the whole process, which is why tests that
 * change them directly put them back or unset them at the end.
 */
#include <QtTest>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "JXFilePathManager.h"
#include "JXTemporaryDir.h"
#include "SecretStore.h"
#include "TestSupport.h"

#include <sys/stat.h>

class TestBasePaths : public QObject
{
    Q_OBJECT
private slots:
    void configUnderOverride()
    {
        TestConfigDir dir;
        QVERIFY(dir.isValid());
        QCOMPARE(JXFilePathManager::configPath(), dir.path() + "/");
        QCOMPARE(JXFilePathManager::configPath("settings.xml"), dir.path() + "/settings.xml");
        // configDir() creates the folder it names and returns it with a slash at the end, so a
        // file name can be appended directly; configPath() with a name returns a file path without
        // one.
        const QString autosave = JXFilePathManager::configDir("autosave");
        QCOMPARE(autosave, dir.path() + "/autosave/");
        QVERIFY(QFileInfo(autosave).isDir());
        QCOMPARE(JXFilePathManager::templateFolder(), dir.path() + "/Template/");
        QVERIFY(QFileInfo(JXFilePathManager::templateFolder()).isDir());
    }

    void overrideIsReadAgain()
    {
        QString first;
        {
            TestConfigDir a;
            // Two fixtures follow one another in the same process. A path remembered from the
            // first would point to a folder that is already deleted, so the second call must look
            // at the variable again.
            first = JXFilePathManager::configPath();
            QCOMPARE(first, a.path() + "/");
        }
        TestConfigDir b;
        QCOMPARE(JXFilePathManager::configPath(), b.path() + "/");
        QVERIFY(JXFilePathManager::configPath() != first);
    }

    void xdgFolderIsPrivate()
    {
        QTemporaryDir home;
        const QByteArray savedOverride = qgetenv("RAMIFLOW_CONFIG_DIR");
        const QByteArray savedXdg = qgetenv("XDG_CONFIG_HOME");
        // The override has to be off, as it would otherwise decide the folder and XDG_CONFIG_HOME
        // would not be looked at.
        qunsetenv("RAMIFLOW_CONFIG_DIR");
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path()));
        const QString folder = JXFilePathManager::configPath();
        QCOMPARE(folder, home.path() + "/Ramiflow/");
        // configPath() must have created the folder by now, with access for the owner alone
        // (0700); stat() reads the real mode, and the mask leaves out the file type bits.
        struct stat st;
        QCOMPARE(::stat(QFile::encodeName(folder).constData(), &st), 0);
        QCOMPARE(int(st.st_mode & 0777), 0700);
        // qgetenv() gives an empty value for a variable that was not set, so an empty one is unset
        // again rather than put back as an empty string.
        if (savedOverride.isEmpty()) qunsetenv("RAMIFLOW_CONFIG_DIR"); else qputenv("RAMIFLOW_CONFIG_DIR", savedOverride);
        if (savedXdg.isEmpty()) qunsetenv("XDG_CONFIG_HOME"); else qputenv("XDG_CONFIG_HOME", savedXdg);
    }

    void namesStayInside_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("dirRel");
        QTest::addColumn<QString>("templateName");
        // The two functions reduce a name differently: configDir() drops leading slashes and ".."
        // but keeps subfolders, while templatePath() keeps only the last part. "Crash/dumps" thus
        // gives "Crash/dumps/" and "dumps". Backslashes count as separators too, so
        // "..\..\evil.exe" leaves just "evil.exe".
        QTest::newRow("plain") << "Theme" << "Theme/" << "Theme";
        QTest::newRow("parent") << "../../etc" << "etc/" << "etc";
        QTest::newRow("absolute") << "/tmp/x" << "tmp/x/" << "x";
        QTest::newRow("backslashes") << "..\\..\\evil.exe" << "evil.exe/" << "evil.exe";
        QTest::newRow("nested") << "Crash/dumps" << "Crash/dumps/" << "dumps";
    }
    void namesStayInside()
    {
        QFETCH(QString, name);
        QFETCH(QString, dirRel);
        QFETCH(QString, templateName);
        TestConfigDir dir;
        QCOMPARE(JXFilePathManager::configDir(name), dir.path() + "/" + dirRel);
        QCOMPARE(JXFilePathManager::templatePath(name), dir.path() + "/Template/" + templateName);
        QVERIFY(JXFilePathManager::configPath(name).startsWith(dir.path() + "/"));
    }

    void templatePathOfNothingIsFresh()
    {
        TestConfigDir dir;
        // Nothing is left of ".." once it is reduced, and an empty name would give the template
        // folder itself. A new name of 12 characters is used instead, the same length as
        // fileRandName() returns.
        const QString p = JXFilePathManager::templatePath("..");
        QVERIFY(p.startsWith(dir.path() + "/Template/"));
        QCOMPARE(QFileInfo(p).fileName().size(), 12);
    }

    void randomNames()
    {
        const QRegularExpression re(QStringLiteral("^[a-z0-9]{12}$"));
        QSet<QString> names;
        // With 36 possible characters in 12 places, a repeat among 200 names is practically
        // excluded; a smaller set would mean that the generator repeats itself.
        for (int i = 0; i < 200; ++i) {
            const QString n = JXFilePathManager::fileRandName();
            QVERIFY2(re.match(n).hasMatch(), qPrintable(n));
            names.insert(n);
        }
        QCOMPARE(names.size(), 200);
    }

    void appDataFolder()
    {
        // The value is set without a slash at the end and must be returned with one, so that
        // callers can append names.
        qputenv("RAMIFLOW_DATA_DIR", "/opt/rfdata");
        QCOMPARE(JXFilePathManager::appConfigDir(), QStringLiteral("/opt/rfdata/"));
        qunsetenv("RAMIFLOW_DATA_DIR");
        QVERIFY(JXFilePathManager::appConfigDir().endsWith("/"));
    }

    // Beside the program in a build tree; under the XDG data folders when installed.
    void dataFolderLookup()
    {
        QTemporaryDir dir;
        const QString bin = dir.filePath("usr/bin");
        const QString share = dir.filePath("usr/share");
        QVERIFY(QDir().mkpath(bin));
        QVERIFY(QDir().mkpath(share + "/ramiflow/library"));
        QVERIFY(QDir().mkpath(dir.filePath("local/ramiflow/samples")));
        const QByteArray oldDirs = qgetenv("XDG_DATA_DIRS");
        // "local" stands before "share" in the list, and each holds a different folder. "library"
        // is missing in the first and must be found in the second; "samples" is found in the
        // first.
        qputenv("XDG_DATA_DIRS", (dir.filePath("local") + ":" + share).toUtf8());
        qunsetenv("RAMIFLOW_DATA_DIR");

        QCOMPARE(JXFilePathManager::dataFolder("library", bin), share + "/ramiflow/library/");
        QCOMPARE(JXFilePathManager::dataFolder("samples", bin), dir.filePath("local/ramiflow/samples/"));
        // a build tree keeps its data beside the program
        QVERIFY(QDir().mkpath(bin + "/library"));
        QCOMPARE(JXFilePathManager::dataFolder("library", bin), bin + "/library/");
        // nothing anywhere: beside the program
        QCOMPARE(JXFilePathManager::dataFolder("Theme", bin), bin + "/Theme/");
        QCOMPARE(JXFilePathManager::dataFolder("../../etc", bin), bin + "/etc/");
        // the override wins
        qputenv("RAMIFLOW_DATA_DIR", dir.filePath("data").toUtf8());
        QCOMPARE(JXFilePathManager::dataFolder("library", bin), dir.filePath("data/library/"));
        qunsetenv("RAMIFLOW_DATA_DIR");
        qputenv("XDG_DATA_DIRS", oldDirs);
    }

    // File dialogs never start in a folder that is not there.
    void dialogFolder()
    {
        QTemporaryDir dir;
        QCOMPARE(JXFilePathManager::dialogFolder(dir.path()), QDir::cleanPath(dir.path()));
        // Whether a documents folder exists depends on the machine, so the expected fallback is
        // worked out here: that folder if it is there, the home folder if not.
        const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        const QString fallback = QFileInfo(documents).isDir() ? documents : QDir::homePath();
        QCOMPARE(JXFilePathManager::dialogFolder(dir.filePath("gone")), fallback);
        QCOMPARE(JXFilePathManager::dialogFolder(), fallback);
        QVERIFY(QFileInfo(JXFilePathManager::dialogFolder()).isDir());
    }

    void loadXml()
    {
        TestConfigDir dir;
        dir.writeFile("good.xml", "<root><a x=\"1\"/></root>");
        dir.writeFile("broken.xml", "<root><a></root>");
        // This file is well formed but declares an entity that refers to another file. It must be
        // refused with an error text, not loaded with the entity left out or filled in.
        dir.writeFile("entities.xml",
                      "<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY e SYSTEM \"file:///etc/passwd\">]><r>&e;</r>");
        QDomDocument doc;
        QVERIFY(JXFilePathManager::loadXmlFile(doc, dir.filePath("good.xml")));
        QCOMPARE(doc.documentElement().firstChildElement("a").attribute("x"), QStringLiteral("1"));
        // The flag starts as true, so the check passes only if the loader really sets it to false.
        bool ok = true;
        JXFilePathManager::loadXmlFile(dir.filePath("broken.xml"), &ok);
        QVERIFY(!ok);
        QString error;
        QVERIFY(!JXFilePathManager::loadXmlFile(doc, dir.filePath("entities.xml"), &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(!JXFilePathManager::loadXmlFile(doc, dir.filePath("missing.xml")));
    }

    void temporaryDir()
    {
        QString path;
        {
            JXTemporaryDir tmp;
            QVERIFY(tmp.isValid());
            path = tmp.path();
            QVERIFY(QFileInfo(path).fileName().startsWith("ramif_temp_"));
            // The prefix has 11 characters and is followed by 12 more, so the name is 23 long.
            QCOMPARE(QFileInfo(path).fileName().size(), int(strlen("ramif_temp_")) + 12);
            struct stat st;
            QCOMPARE(::stat(QFile::encodeName(path).constData(), &st), 0);
            QCOMPARE(int(st.st_mode & 0777), 0700);
            QDir().mkpath(tmp.filePath("a/b"));
            // The file is declared after the folder object and is therefore closed first when the
            // block ends; the folder, nested ones included, is removed after that.
            QFile f(tmp.filePath("a/b/c.txt"));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("x");
        }
        QVERIFY(!QFileInfo::exists(path));
    }

    void secrets()
    {
        TestConfigDir dir;
        QVERIFY(SecretStore::read("cloud.password").isEmpty());
        // The value holds an equals sign and a line break, characters that could upset a simple
        // text format, and must come back unchanged.
        QVERIFY(SecretStore::write("cloud.password", "s3cr3t=value\nline"));
        QVERIFY(SecretStore::write("drive.password", "other"));
        QCOMPARE(SecretStore::read("cloud.password"), QStringLiteral("s3cr3t=value\nline"));
        QCOMPARE(SecretStore::read("drive.password"), QStringLiteral("other"));
        const QByteArray stored = dir.readFile("secrets");
        // The value must not stand in the file as plain text, and the file mode must be 0600,
        // readable and writable for the owner alone.
        QVERIFY(!stored.contains("s3cr3t"));
        struct stat st;
        QCOMPARE(::stat(QFile::encodeName(SecretStore::filePath()).constData(), &st), 0);
        QCOMPARE(int(st.st_mode & 0777), 0600);
        QVERIFY(SecretStore::remove("cloud.password"));
        QVERIFY(SecretStore::read("cloud.password").isEmpty());
        QCOMPARE(SecretStore::read("drive.password"), QStringLiteral("other"));
        // A key with an equals sign is refused, although the same character is allowed in a value.
        QVERIFY(!SecretStore::write("bad=key", "x"));
    }
};

QTEST_GUILESS_MAIN(TestBasePaths)
#include "test_base_paths.moc"
