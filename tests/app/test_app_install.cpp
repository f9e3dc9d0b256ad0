// The installation: program, data, desktop entry, file type, icons and AppStream
// metadata land where the desktop finds them, and the file type resolves.
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include "FileAssociation.h"
#include "rf_paths.h"

namespace {

// Outcome of a program run. A code of -1 means it did not start, ran past its time or crashed, so
// a test for 0 catches these too.
struct Run
{
    int code = -1;
    QString out;
};

Run run(const QString& program, const QStringList& args, const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment())
{
    QProcess p;
    p.setProcessEnvironment(env);
    // Error output is merged in, so a failed check can show it and the desktop entry check can
    // demand silence on both channels.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    Run r;
    // Thirty seconds to start and four minutes to finish; past either, the untouched Run goes back
    // with code -1 and no text.
    if (!p.waitForStarted(30000) || !p.waitForFinished(240000))
        return r;
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAll());
    return r;
}

// Gives an empty string when the program is not on the PATH. The tests skip on that, except for
// cmake, without which nothing can be installed.
QString tool(const char* name)
{
    return QStandardPaths::findExecutable(QString::fromLatin1(name));
}

// A file that cannot be opened reads as empty text, so a check for expected text in it fails.
QString readText(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

} // namespace

// Installs the build once into a temporary prefix and examines the result there. The cases share
// this one prefix, and QTemporaryDir removes it with the test object.
class InstallTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_prefix;
    QString share() const { return m_prefix.path() + QStringLiteral("/share/"); }

private slots:
    // Qt Test runs no case when this function fails, so the others may rely on a successful
    // install.
    void initTestCase()
    {
        QVERIFY(m_prefix.isValid());
        const QString cmake = tool("cmake");
        QVERIFY2(!cmake.isEmpty(), "cmake is not on the PATH");
        const Run r = run(cmake, {QStringLiteral("--install"), QStringLiteral(RF_BINARY_DIR), QStringLiteral("--prefix"),
                                  m_prefix.path()});
        QVERIFY2(r.code == 0, qPrintable(r.out));
    }

    void filesInPlace_data()
    {
        QTest::addColumn<QString>("path");
        for (const char* p : {"bin/ramiflow", "share/applications/ramiflow.desktop", "share/mime/packages/ramiflow.xml",
                              "share/metainfo/io.github.ramiflow.Ramiflow.metainfo.xml",
                              "share/icons/hicolor/scalable/apps/ramiflow.svg",
                              "share/icons/hicolor/48x48/apps/ramiflow.png", "share/icons/hicolor/256x256/apps/ramiflow.png",
                              "share/icons/hicolor/scalable/mimetypes/application-x-ramiflow.svg",
                              "share/icons/hicolor/128x128/mimetypes/application-x-ramiflow.png",
                              "share/ramiflow/library/library.xml", "share/ramiflow/background/1.png"})
            QTest::newRow(p) << QString::fromLatin1(p);
    }
    void filesInPlace()
    {
        QFETCH(QString, path);
        const QFileInfo info(m_prefix.path() + QLatin1Char('/') + path);
        // An empty file counts as missing, since a broken copy or generation step can leave one.
        QVERIFY2(info.isFile() && info.size() > 0, qPrintable(path));
        if (path.startsWith(QLatin1String("bin/")))
            QVERIFY(info.isExecutable());
    }

    // Libraries the program links from its own build resolve inside the
    // prefix, not in the build folder.
    void installedProgramFindsItsLibraries()
    {
        const QString ldd = tool("ldd");
        if (ldd.isEmpty())
            QSKIP("ldd is not installed (libc-bin)");
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // A library path from the caller's environment could supply the libraries and hide a wrong
        // search path in the installed program.
        env.remove(QStringLiteral("LD_LIBRARY_PATH"));
        const Run r = run(ldd, {m_prefix.path() + QStringLiteral("/bin/ramiflow")}, env);
        QVERIFY2(r.code == 0, qPrintable(r.out));
        // ldd can return 0 while it lists a library as missing, so its text is searched as well.
        QVERIFY2(!r.out.contains(QLatin1String("not found")), qPrintable(r.out));
        for (const QString& line : r.out.split(QLatin1Char('\n'))) {
            // ldd prints such a line as name => path. The path has to begin with the prefix; a
            // match in the build folder would work here and break once that folder is gone.
            if (line.contains(QLatin1String("libramiflow")))
                QVERIFY2(line.contains(QLatin1String("=> ") + m_prefix.path() + QLatin1Char('/')), qPrintable(line));
        }
    }

    void desktopEntryIsValidAndSharedWithTheProgram()
    {
        const QString installed = readText(share() + QStringLiteral("applications/ramiflow.desktop"));
        // The line breaks on both sides pin the whole line, so an Exec with further arguments does
        // not match.
        QVERIFY(installed.contains(QStringLiteral("\nExec=ramiflow %f\n")));
        QVERIFY(installed.contains(QStringLiteral("\nMimeType=application/x-ramiflow;")));
        QVERIFY(installed.contains(QStringLiteral("\nIcon=ramiflow\n")));
        // The program registers itself from the same text when run from a build folder.
        QString runtime = FileAssociation::desktopEntry(QStringLiteral("/opt/x/ramiflow"), QStringLiteral("Open"));
        // desktopEntry writes the program's path in quotes. Swapping the quoted path for the bare
        // name is the one change allowed between the two texts.
        runtime.replace(QStringLiteral("\"/opt/x/ramiflow\""), QStringLiteral("ramiflow"));
        QCOMPARE(runtime, installed);
        QCOMPARE(FileAssociation::mimePackage(), readText(share() + QStringLiteral("mime/packages/ramiflow.xml")));

        const QString validate = tool("desktop-file-validate");
        if (validate.isEmpty())
            QSKIP("desktop-file-validate is not installed (desktop-file-utils)");
        const Run r = run(validate, {share() + QStringLiteral("applications/ramiflow.desktop")});
        // Remarks count as failures too, even when the exit code is 0.
        QVERIFY2(r.code == 0 && r.out.trimmed().isEmpty(), qPrintable(r.out));
    }

    void metainfoIsValid()
    {
        const QString metainfo = share() + QStringLiteral("metainfo/io.github.ramiflow.Ramiflow.metainfo.xml");
        QVERIFY(readText(metainfo).contains(QStringLiteral("<launchable type=\"desktop-id\">ramiflow.desktop</launchable>")));
        const QString appstream = tool("appstreamcli");
        if (appstream.isEmpty())
            QSKIP("appstreamcli is not installed (appstream)");
        // Without --no-net the result would depend on whether the addresses in the file can be
        // reached.
        const Run r = run(appstream, {QStringLiteral("validate"), QStringLiteral("--no-net"), metainfo});
        QVERIFY2(r.code == 0, qPrintable(r.out));
    }

    // The installed file types resolve by name and, where a name is shared
    // (Objective-C++ sources are ".mm" too), by content.
    void documentsResolveToTheFileType_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("type");
        QTest::newRow("rmfx") << "plan.rmfx" << QByteArray("PK\x03\x04 map") << "application/x-ramiflow";
        QTest::newRow("rmfx upper case") << "PLAN2.RMFX" << QByteArray("PK\x03\x04 map") << "application/x-ramiflow";
        QTest::newRow("freemind") << "tree.mm"
                                  << QByteArray("<map version=\"1.0.1\">\n<node TEXT=\"Root\"/>\n</map>\n")
                                  << "application/x-freemind";
        QTest::newRow("objective-c++ stays") << "view.mm" << QByteArray("#import <Foundation/Foundation.h>\nint x;\n")
                                             << "text/x-objc++src";
        // The length is given because the content holds zero bytes; from the pointer alone
        // QByteArray would stop at the first one.
        QTest::newRow("xmind") << "plan.xmind" << QByteArray("PK\x03\x04\x14\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\x0c\0\0\0content.json", 42)
                               << "application/vnd.xmind.workbook";
        QTest::newRow("mindmanager") << "plan.mmap" << QByteArray("PK\x03\x04\x14\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\x0c\0\0\0Document.xml", 42)
                                     << "application/x-mindmanager";
    }
    void documentsResolveToTheFileType()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(QString, type);
        const QString updateMime = tool("update-mime-database");
        const QString xdgMime = tool("xdg-mime");
        if (updateMime.isEmpty() || xdgMime.isEmpty())
            QSKIP("update-mime-database or xdg-mime is not installed (shared-mime-info, xdg-utils)");
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The prefix comes before the system folder, so its types take part while the system's
        // stay known.
        env.insert(QStringLiteral("XDG_DATA_DIRS"), share() + QStringLiteral(":/usr/share"));
        // With a desktop named here xdg-mime may hand the question to that desktop's own tool;
        // without it the generic lookup runs.
        env.remove(QStringLiteral("XDG_CURRENT_DESKTOP"));
        // The first row builds the database; the later ones find mime.cache and go on.
        if (!QFile::exists(share() + QStringLiteral("mime/mime.cache"))) {
            const Run r = run(updateMime, {share() + QStringLiteral("mime")}, env);
            QVERIFY2(r.code == 0, qPrintable(r.out));
        }
        QTemporaryDir docs;
        const QString doc = docs.filePath(name);
        QFile f(doc);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
        f.close();
        const Run r = run(xdgMime, {QStringLiteral("query"), QStringLiteral("filetype"), doc}, env);
        QCOMPARE(r.out.trimmed(), type);
    }

    // Each script the installed web pages load from the system comes with a
    // package the Debian package depends on.
    void packageDependsOnWhatThePagesLoad()
    {
        const QString dpkg = tool("dpkg-query");
        if (dpkg.isEmpty())
            QSKIP("dpkg-query is not installed (not a Debian system)");
        const QStringList depends = readText(QStringLiteral(RF_BINARY_DIR "/generated/package-depends.txt"))
                                        .trimmed()
                                        .split(QStringLiteral(", "));
        QSet<QString> files;
        QDirIterator pages(share() + QStringLiteral("ramiflow/web"), {QStringLiteral("*.html"), QStringLiteral("*.js")},
                           QDir::Files, QDirIterator::Subdirectories);
        // The capture starts at /usr, after the scheme, and ends before a quote, a blank or a
        // closing parenthesis.
        const QRegularExpression systemFile(QStringLiteral("file://(/usr/[^\"' )]+)"));
        while (pages.hasNext()) {
            auto it = systemFile.globalMatch(readText(pages.next()));
            while (it.hasNext())
                files.insert(it.next().captured(1));
        }
        // Without this, a changed way of loading scripts would leave the loop below empty and the
        // case would pass for nothing.
        QVERIFY2(files.size() >= 3, "the pages' system scripts were not found");
        for (const QString& file : files) {
            const Run r = run(dpkg, {QStringLiteral("-S"), file});
            QVERIFY2(r.code == 0, qPrintable(file + QStringLiteral(": ") + r.out));
            // dpkg-query answers with the package, a colon and the path, so a line such as pkg:
            // /usr/a.js gives pkg. The name must match an entry of the list exactly.
            const QString package = r.out.section(QLatin1Char(':'), 0, 0).trimmed();
            QVERIFY2(depends.contains(package), qPrintable(file + QStringLiteral(" comes with ") + package
                                                            + QStringLiteral(", not a dependency: ") + depends.join(QStringLiteral(", "))));
        }
    }
};

// No window is opened, so the application runs without a GUI and needs no display.
QTEST_GUILESS_MAIN(InstallTest)
#include "test_app_install.moc"
