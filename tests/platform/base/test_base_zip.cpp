/*
 * Checks JXZip by packing folders, unpacking them and comparing the trees, and by feeding it
 * archives it must refuse. Well-formed archives come from JXZip::zip itself; hostile ones are
 * built with libzip through writeRawZip, which puts in whatever names it is given. The common rule
 * under test is that a failed call changes nothing: an earlier archive or folder content stays,
 * and a destination the call created disappears. Each test works in its own JXTemporaryDir, while
 * init and cleanup keep a TestConfigDir alive around it.
 */
#include <QtTest>

#include "JXTemporaryDir.h"
#include "JXZip.h"
#include "TestSupport.h"

#include <zip.h>

#include <sys/stat.h>

namespace {
struct RawEntry
{
    QByteArray name;
    QByteArray data;
    // When set, data holds the target of the link instead of file content.
    bool symlink = false;
};

// Writes an archive with exactly the given entry names (no checks).
bool writeRawZip(const QString& path, const QList<RawEntry>& entries)
{
    int error = 0;
    zip_t* za = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!za)
        return false;
    for (const RawEntry& e : entries) {
        // libzip reads the buffer during zip_close, after the loop, so the bytes must outlive this
        // iteration. The last argument of zip_source_buffer, 0, tells libzip not to free them.
        QByteArray* keep = new QByteArray(e.data);
        zip_source_t* src = zip_source_buffer(za, keep->constData(), zip_uint64_t(keep->size()), 0);
        const zip_int64_t idx = zip_file_add(za, e.name.constData(), src, ZIP_FL_ENC_RAW);
        if (idx < 0)
            return false;
        // For Unix entries the upper 16 bits of the external attributes hold the file mode, so the
        // link type and permissions are shifted there. Without this the entry would unpack as a
        // plain file.
        if (e.symlink)
            zip_file_set_external_attributes(za, zip_uint64_t(idx), 0, ZIP_OPSYS_UNIX, (S_IFLNK | 0777) << 16);
    }
    return zip_close(za) == 0;
}

// Creates the parent folders as well, so tests can name nested paths directly. QVERIFY returns
// from the enclosing function without a value, which is why this helper is void.
void writeFile(const QString& path, const QByteArray& data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(data);
}

// A file that can't be opened gives an empty array, the same as an empty file, so a comparison
// with non-empty content also proves that the file exists.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList listTree(const QString& root)
{
    QStringList out;
    // Hidden files and folders are listed too; without them a lost ".hidden" or "empty" would go
    // unnoticed.
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext())
        out.append(QDir(root).relativeFilePath(it.next()));
    // QDirIterator gives no fixed order, so two listings can be compared only once sorted.
    out.sort();
    return out;
}
} // namespace

class TestBaseZip : public QObject
{
    Q_OBJECT
private slots:
    void init() { m_config.reset(new TestConfigDir); }
    void cleanup() { m_config.reset(); }

    void roundTrip()
    {
        JXTemporaryDir tmp;
        const QString src = tmp.filePath("src");
        QByteArray big;
        // Gives scattered numbers below 10007 (0, 7919, 5831, ...). The text uses just ten digits
        // and a comma, so deflate must shrink it, yet it isn't so uniform that unpacking would
        // refuse it for its compression ratio.
        for (int i = 0; i < 20000; ++i)
            big += QByteArray::number(i * 7919 % 10007) + ',';
        writeFile(src + "/content.xml", "<map>\xc3\xa9t\xc3\xa9</map>");
        writeFile(src + "/mimetype", "application/vnd.ramiflow");
        writeFile(src + "/[Content_Types].xml", "<Types/>");
        writeFile(src + "/images/a b.png", big);
        writeFile(src + "/attachments/\xc3\xbcnicode.txt", "u");
        writeFile(src + "/.hidden", "h");
        QDir().mkpath(src + "/empty");

        const QString archive = tmp.filePath("out.rmfx");
        QVERIFY2(JXZip::zip(archive, src), qPrintable(JXZip::lastError()));
        const QStringList names = JXZip::entryNames(archive);
        // These two entries must lead the archive whatever order the folder is read in. With
        // mimetype first and uncompressed, its text can be found near the start of the file
        // without inflating anything.
        QCOMPARE(names.value(0), QStringLiteral("mimetype"));
        QCOMPARE(names.value(1), QStringLiteral("[Content_Types].xml"));
        QVERIFY(names.contains("images/a b.png"));
        // The trailing slash marks a folder entry; without one an empty folder would be lost on
        // unpacking.
        QVERIFY(names.contains("empty/"));

        // mimetype is stored, the rest deflated.
        int error = 0;
        zip_t* za = zip_open(QFile::encodeName(archive).constData(), ZIP_RDONLY, &error);
        QVERIFY(za);
        zip_stat_t st;
        QCOMPARE(zip_stat_index(za, 0, 0, &st), 0);
        QCOMPARE(int(st.comp_method), ZIP_CM_STORE);
        QCOMPARE(zip_stat(za, "images/a b.png", 0, &st), 0);
        QCOMPARE(int(st.comp_method), ZIP_CM_DEFLATE);
        QVERIFY(st.comp_size < st.size);
        // Closes the archive without writing anything back.
        zip_discard(za);

        const QString out = tmp.filePath("dest");
        QVERIFY2(JXZip::unZip(archive, out), qPrintable(JXZip::lastError()));
        QCOMPARE(listTree(out), listTree(src));
        QCOMPARE(readFile(out + "/images/a b.png"), big);
        QCOMPARE(readFile(out + "/content.xml"), QByteArray("<map>\xc3\xa9t\xc3\xa9</map>"));
        QCOMPARE(readFile(out + "/attachments/\xc3\xbcnicode.txt"), QByteArray("u"));
    }

    void zipOverwritesOnlyWhenComplete()
    {
        JXTemporaryDir tmp;
        const QString archive = tmp.filePath("keep.zip");
        // Not a valid archive on purpose: it only has to be recognisable byte for byte after the
        // failed call.
        writeFile(archive, "old archive");
        QVERIFY(!JXZip::zip(archive, tmp.filePath("missing-folder")));
        QCOMPARE(readFile(archive), QByteArray("old archive"));
        QVERIFY(!JXZip::lastError().isEmpty());

        writeFile(tmp.filePath("src/a.txt"), "a");
        QVERIFY(JXZip::zip(archive, QDir(tmp.filePath("src"))));
        // The old content is replaced, not added to.
        QCOMPARE(JXZip::entryNames(archive), QStringList{"a.txt"});
        // No temporary files left beside the archive.
        QCOMPARE(QDir(tmp.path()).entryList(QDir::Files), QStringList{"keep.zip"});
    }

    // An archive without entries is a case of its own, as libzip by default leaves no file behind
    // when it closes one.
    void emptyFolder()
    {
        JXTemporaryDir tmp;
        QDir().mkpath(tmp.filePath("src"));
        QVERIFY(JXZip::zip(tmp.filePath("e.zip"), tmp.filePath("src")));
        QVERIFY(JXZip::unZip(tmp.filePath("e.zip"), tmp.filePath("dest")));
        QVERIFY(listTree(tmp.filePath("dest")).isEmpty());
    }

    void refusedEntries_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<bool>("symlink");
        QTest::newRow("parent") << QByteArray("../evil.txt") << false;
        QTest::newRow("nested parent") << QByteArray("a/../../evil.txt") << false;
        QTest::newRow("backslash parent") << QByteArray("a\\..\\..\\evil.txt") << false;
        QTest::newRow("absolute") << QByteArray("/tmp/evil.txt") << false;
        QTest::newRow("backslash absolute") << QByteArray("\\tmp\\evil.txt") << false;
        QTest::newRow("drive letter") << QByteArray("C:/evil.txt") << false;
        QTest::newRow("symlink") << QByteArray("link") << true;
    }
    void refusedEntries()
    {
        QFETCH(QByteArray, name);
        QFETCH(bool, symlink);
        JXTemporaryDir tmp;
        const QString archive = tmp.filePath("bad.zip");
        QList<RawEntry> entries;
        // The harmless entries come first, so an unpacker that wrote them before meeting the bad
        // one would leave traces in dest.
        entries.append({"good.txt", "fine", false});
        entries.append({"dir/also-good.txt", "fine", false});
        entries.append({name, symlink ? QByteArray("/etc/passwd") : QByteArray("bad"), symlink});
        QVERIFY(writeRawZip(archive, entries));

        // Two levels deep, so that an escape lands somewhere the test can look. From here both
        // "../evil.txt" and "a/../../evil.txt" would end up as inner/evil.txt.
        const QString dest = tmp.filePath("inner/dest");
        writeFile(dest + "/existing.txt", "mine");
        QVERIFY(!JXZip::unZip(archive, dest));
        QVERIFY(!JXZip::lastError().isEmpty());
        // Nothing partial is left and nothing escaped.
        QCOMPARE(listTree(dest), QStringList{"existing.txt"});
        QCOMPARE(readFile(dest + "/existing.txt"), QByteArray("mine"));
        QVERIFY(!QFileInfo::exists(tmp.filePath("inner/evil.txt")));
        QVERIFY(!QFileInfo::exists(tmp.filePath("evil.txt")));
        QVERIFY(!QFileInfo::exists("/tmp/evil.txt"));

        // A destination the call created is removed again.
        QVERIFY(!JXZip::unZip(archive, tmp.filePath("fresh")));
        QVERIFY(!QFileInfo::exists(tmp.filePath("fresh")));
    }

    void refusedBomb()
    {
        JXTemporaryDir tmp;
        const QString archive = tmp.filePath("bomb.zip");
        // 8 MiB of zeros deflate to roughly 8 KB, since deflate can reach about 1000 to 1. The
        // archive is tiny, and its ratio gives it away.
        QVERIFY(writeRawZip(archive, {{"zeros.bin", QByteArray(8 * 1024 * 1024, '\0'), false}}));
        QVERIFY(!JXZip::unZip(archive, tmp.filePath("dest")));
        // Makes sure the ratio check refused it, and not some unrelated error.
        QVERIFY(JXZip::lastError().contains("ratio"));
        QVERIFY(!QFileInfo::exists(tmp.filePath("dest")));
    }

    void damagedArchive()
    {
        JXTemporaryDir tmp;
        writeFile(tmp.filePath("src/a.txt"), QByteArray(50000, 'a') + QByteArray::number(12345));
        QVERIFY(JXZip::zip(tmp.filePath("a.zip"), tmp.filePath("src")));
        // A local header takes 30 bytes plus the 5 of "a.txt", so without extra fields the
        // compressed data starts at byte 35 and the bytes changed below, 40 to 59, lie inside it.
        // XOR with a non-zero value alters each of them.
        QByteArray data = readFile(tmp.filePath("a.zip"));
        // Corrupt the compressed bytes of the only entry.
        for (int i = 40; i < 60 && i < data.size(); ++i)
            data[i] = char(data[i] ^ 0x5a);
        writeFile(tmp.filePath("b.zip"), data);
        QVERIFY(!JXZip::unZip(tmp.filePath("b.zip"), tmp.filePath("dest")));
        QVERIFY(!QFileInfo::exists(tmp.filePath("dest/a.txt")));

        writeFile(tmp.filePath("c.zip"), "not a zip at all");
        QVERIFY(!JXZip::unZip(tmp.filePath("c.zip"), tmp.filePath("dest")));
        QVERIFY(!JXZip::unZip(tmp.filePath("none.zip"), tmp.filePath("dest")));
    }

    void unzipReplacesExistingFiles()
    {
        JXTemporaryDir tmp;
        writeFile(tmp.filePath("src/a.txt"), "new");
        QVERIFY(JXZip::zip(tmp.filePath("a.zip"), tmp.filePath("src")));
        writeFile(tmp.filePath("dest/a.txt"), "old");
        // Not in the archive, so it must survive: unpacking merges into a folder instead of
        // replacing it.
        writeFile(tmp.filePath("dest/b.txt"), "other");
        QVERIFY(JXZip::unZip(tmp.filePath("a.zip"), tmp.filePath("dest")));
        QCOMPARE(readFile(tmp.filePath("dest/a.txt")), QByteArray("new"));
        QCOMPARE(readFile(tmp.filePath("dest/b.txt")), QByteArray("other"));
        QCOMPARE(listTree(tmp.filePath("dest")), (QStringList{"a.txt", "b.txt"}));
    }

private:
    QScopedPointer<TestConfigDir> m_config;
};

QTEST_GUILESS_MAIN(TestBaseZip)
#include "test_base_zip.moc"
