// Damaged document files: what is read, what the load reports, and that
// nothing half-read is taken for the file.
#include "ModelFixture.h"
#include "JXArchive.h"
#include "JXDocument.h"
#include "JXDocumentIO.h"
#include "JXBoundary.h"
#include "JXCallout.h"
#include "JXImage.h"
#include "JXMMShape.h"
#include "JXMark.h"
#include "JXPage.h"
#include "JXText.h"
#include "PermissionsBind.h"
#include "rf_paths.h"
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>
#include <zip.h>
#include <memory>

namespace {

using Entries = QList<QPair<QString, QByteArray>>;

enum Damage {
    CutInFirstPage, CutInSecondPage, CutAtSecondPage, CutBeforeFirstTopic, CutInHeader, ChangedText,
    ChangedResource, FlippedStoredByte, FlippedOldFile, CutArchive, RandomBytes, EmptyFile, OldFileWithoutManifest,
    NoReadablePage, NewerVersion, NewerUnreadable, MissingFile, ParentFolderEntry, AbsoluteEntry
};

Entries entriesOf(const QByteArray& archive)
{
    Entries out;
    zip_error_t err;
    zip_error_init(&err);
    zip_source_t* src = zip_source_buffer_create(archive.constData(), zip_uint64_t(archive.size()), 0, &err);
    zip_t* z = zip_open_from_source(src, ZIP_RDONLY, &err);
    for (zip_int64_t i = 0; z && i < zip_get_num_entries(z, 0); ++i) {
        zip_stat_t st;
        zip_stat_index(z, zip_uint64_t(i), 0, &st);
        QByteArray data(int(st.size), 0);
        zip_file_t* f = zip_fopen_index(z, zip_uint64_t(i), 0);
        zip_fread(f, data.data(), st.size);
        zip_fclose(f);
        out.append({QString::fromUtf8(st.name), data});
    }
    if (z)
        zip_discard(z);
    zip_error_fini(&err);
    return out;
}

QByteArray zipOf(const Entries& entries, bool compress = true)
{
    JXArchive::ZipWriter w;
    for (const auto& e : entries)
        w.add(e.first, e.second, compress && e.first != QLatin1String("mimetype"));
    QByteArray out;
    w.finish(out);
    return out;
}

QByteArray& entry(Entries& entries, const QString& name)
{
    for (auto& e : entries)
        if (e.first == name)
            return e.second;
    static QByteArray none;
    none.clear();
    return none;
}

void removeEntry(Entries& entries, const QString& name)
{
    for (int i = entries.size() - 1; i >= 0; --i)
        if (entries[i].first == name)
            entries.removeAt(i);
}

int nthIndexOf(const QByteArray& in, const char* what, int n, int from = 0)
{
    int at = from - 1;
    for (int i = 0; i < n; ++i)
        if ((at = in.indexOf(what, at + 1)) < 0)
            return -1;
    return at;
}

int topicTotal(const JXDocument& doc)
{
    int n = 0;
    for (const JXPage* p : doc.pages())
        n += p->topicCount();
    return n;
}

} // namespace

class TestModelDamaged : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void damagedFiles_data();
    void damagedFiles();
    void folderWithoutAccessIsNoPermission();
    void craftedContent_data();
    void craftedContent();
    void craftedArchive_data();
    void craftedArchive();

private:
    QByteArray damaged(Damage kind);

    QTemporaryDir m_dir;
    QByteArray m_good;      // the archive as written
    int m_topics = 0;       // topics of the written document
};

void TestModelDamaged::initTestCase()
{
    QVERIFY(m_dir.isValid());
    qputenv("RAMIFLOW_CONFIG_DIR", m_dir.filePath(QStringLiteral("config")).toUtf8());
    std::unique_ptr<JXDocument> doc(ModelFixture::richDocument());
    // enough topics on both pages to cut the text inside them
    for (JXPage* p : doc->pages()) {
        JXMMShape* main = p->centerTopic(true);
        QVERIFY(main);
        for (int i = 0; i < 30; ++i)
            main->addSubTopic(nullptr, false, false)->text()->setPlainText(QStringLiteral("Topic %1").arg(i));
    }
    m_topics = topicTotal(*doc);
    QVERIFY(JXDocumentIO::saveBytes(doc.get(), m_good, false, nullptr));
}

QByteArray TestModelDamaged::damaged(Damage kind)
{
    Entries e = entriesOf(m_good);
    QByteArray& content = entry(e, QStringLiteral("content.xml"));
    QByteArray& manifest = entry(e, QStringLiteral("META-INF/manifest.xml"));
    const int secondPage = nthIndexOf(content, "<page ", 2);
    switch (kind) {
    case CutInFirstPage:
        content.truncate(nthIndexOf(content, "<topic ", 12) + 5);
        break;
    case CutInSecondPage:
        content.truncate(nthIndexOf(content, "<topic ", 12, secondPage) + 5);
        break;
    case CutAtSecondPage:
        content.truncate(content.indexOf('>', secondPage) + 1);
        break;
    case CutBeforeFirstTopic:
        content.truncate(content.indexOf("<topic "));
        break;
    case CutInHeader:
        content.truncate(60);
        break;
    case ChangedText:
        content.replace(content.indexOf("Topic 7"), 7, "Topic X");
        break;
    case ChangedResource:
        for (auto& r : e)
            if (r.first.startsWith(QLatin1String("resources/pictures/"))) {
                r.second[r.second.size() - 1] = char(r.second.at(r.second.size() - 1) ^ 0x20);
                break;
            }
        break;
    case FlippedOldFile:
        removeEntry(e, QStringLiteral("META-INF/manifest.xml"));
        Q_FALLTHROUGH();
    case FlippedStoredByte: {
        // content stored, then one byte of the file changed: the entry's checksum no longer fits
        QByteArray bytes = zipOf(e, false);
        const int at = bytes.indexOf("Topic 7");
        bytes[at + 6] = '8';
        return bytes;
    }
    case CutArchive:
        return m_good.left(m_good.size() / 2);
    case RandomBytes: {
        QRandomGenerator gen(17);
        QByteArray bytes(4096, 0);
        for (char& c : bytes)
            c = char(gen.bounded(256));
        return bytes;
    }
    case EmptyFile:
        return QByteArray();
    case OldFileWithoutManifest:
        removeEntry(e, QStringLiteral("META-INF/manifest.xml"));
        break;
    case NoReadablePage:
        content = "<ramiflow format=\"1.0\" xmlns=\"urn:halvex:ramiflow:1\"><document><pages/></document></ramiflow>";
        break;
    case NewerVersion:
        manifest.replace("format=\"1.0\"", "format=\"2.0\"");
        content.replace("format=\"1.0\"", "format=\"2.0\"");
        break;
    case NewerUnreadable:
        manifest.replace("format=\"1.0\"", "format=\"2.0\"");
        removeEntry(e, QStringLiteral("content.xml"));
        break;
    case MissingFile:
        return QByteArray();
    case ParentFolderEntry:
        e.append(qMakePair(QStringLiteral("../../evil"), QByteArray("x")));
        break;
    case AbsoluteEntry:
        e.append(qMakePair(QStringLiteral("/tmp/evil"), QByteArray("x")));
        break;
    }
    return zipOf(e);
}

void TestModelDamaged::damagedFiles_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("problem");
    QTest::addColumn<int>("pages");        // pages read when the load succeeds
    QTest::addColumn<bool>("allTopics");   // every written topic read

    const int ok = JXDocument::LoadOk, repaired = JXDocument::LoadRepaired, failed = JXDocument::LoadFailed;
    const int none = JXDocument::ProblemNone, bad = JXDocument::ProblemDamaged;
    QTest::newRow("cut in first page") << int(CutInFirstPage) << repaired << bad << 1 << false;
    QTest::newRow("cut in second page") << int(CutInSecondPage) << repaired << bad << 2 << false;
    QTest::newRow("cut at second page") << int(CutAtSecondPage) << repaired << bad << 1 << false;
    QTest::newRow("cut before first topic") << int(CutBeforeFirstTopic) << failed << bad << 0 << false;
    QTest::newRow("cut in header") << int(CutInHeader) << failed << bad << 0 << false;
    QTest::newRow("changed text") << int(ChangedText) << repaired << bad << 2 << true;
    QTest::newRow("changed picture") << int(ChangedResource) << repaired << bad << 2 << true;
    QTest::newRow("flipped byte in file") << int(FlippedStoredByte) << repaired << bad << 2 << true;
    QTest::newRow("flipped byte in older file") << int(FlippedOldFile) << repaired << bad << 2 << true;
    QTest::newRow("cut archive") << int(CutArchive) << failed << bad << 0 << false;
    QTest::newRow("random bytes") << int(RandomBytes) << failed << int(JXDocument::ProblemNotDocument) << 0 << false;
    QTest::newRow("empty file") << int(EmptyFile) << failed << int(JXDocument::ProblemEmpty) << 0 << false;
    QTest::newRow("older file without manifest") << int(OldFileWithoutManifest) << ok << none << 2 << true;
    QTest::newRow("no readable page") << int(NoReadablePage) << failed << bad << 0 << false;
    QTest::newRow("newer version refused") << int(NewerVersion) << int(JXDocument::LoadNewer)
                                           << int(JXDocument::ProblemNewer) << 0 << false;
    QTest::newRow("newer version unreadable") << int(NewerUnreadable) << failed << int(JXDocument::ProblemNewer)
                                              << 0 << false;
    QTest::newRow("missing file") << int(MissingFile) << failed << int(JXDocument::ProblemMissing) << 0 << false;
    QTest::newRow("entry in a parent folder") << int(ParentFolderEntry) << failed << int(JXDocument::ProblemUnsafeEntry)
                                              << 0 << false;
    QTest::newRow("entry with an absolute path") << int(AbsoluteEntry) << failed
                                                 << int(JXDocument::ProblemUnsafeEntry) << 0 << false;
}

void TestModelDamaged::damagedFiles()
{
    QFETCH(int, kind);
    QFETCH(int, result);
    QFETCH(int, problem);
    QFETCH(int, pages);
    QFETCH(bool, allTopics);
    const QString path = m_dir.filePath(QString::fromLatin1(QTest::currentDataTag()).replace(' ', '_') + ".rmfx");
    if (kind != MissingFile) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(damaged(Damage(kind)));
    }
    JXDocument doc(true);
    QCOMPARE(doc.loadFromFile(path, 0), result);
    const JXDocument::LoadReport& report = doc.loadReport();
    QCOMPARE(int(report.problem), problem);
    // a refused entry is named
    QCOMPARE(report.refusedEntry, kind == ParentFolderEntry ? QStringLiteral("../../evil")
                                  : kind == AbsoluteEntry   ? QStringLiteral("/tmp/evil")
                                                            : QString());
    QCOMPARE(doc.pageCount(), pages);
    // what was read of a damaged file has to be saved by the user; a good file has no changes
    QCOMPARE(doc.isModified(), result == JXDocument::LoadRepaired);
    if (result < 0)
        return;
    // every page that came back can take new topics
    for (const JXPage* p : doc.pages())
        QVERIFY2(p->centerTopic(true), qPrintable(p->name()));
    if (result == JXDocument::LoadRepaired) {
        QCOMPARE(report.topicsSaved, kind == FlippedOldFile ? -1 : m_topics);
        QCOMPARE(report.topicsRead, topicTotal(doc));
        QCOMPARE(report.topicsRead == m_topics, allTopics);
        QVERIFY(report.topicsRead > 0);
    } else {
        QCOMPARE(topicTotal(doc), m_topics);
    }
}

void TestModelDamaged::folderWithoutAccessIsNoPermission()
{
    QDir(m_dir.path()).mkdir(QStringLiteral("locked"));
    const QString folder = m_dir.filePath(QStringLiteral("locked"));
    const QString path = folder + QStringLiteral("/map.rmfx");
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(m_good);
    f.close();
    QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    JXDocument doc(true);
    int r = 0;
    {
        const PermissionsBind bind;
        QVERIFY(bind.ok());
        r = doc.loadFromFile(path, 0);
    }
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QCOMPARE(r, int(JXDocument::LoadNoPermission));
    QCOMPARE(int(doc.loadReport().problem), int(JXDocument::ProblemNoPermission));
}

// every object's kind is one its class can have
void checkKinds(const JXObject* o, int* seen)
{
    auto* obj = const_cast<JXObject*>(o);
    const int k = obj->type();
    QCOMPARE(obj->objToMark() != nullptr, k == JXKind::Mark);
    QCOMPARE(obj->objToImage() != nullptr, k == JXKind::Picture || k == JXKind::Clipart);
    QCOMPARE(obj->objToBoundary() != nullptr, k == JXKind::Boundary || k == JXKind::Summary);
    QCOMPARE(obj->objToMMShape() != nullptr, JXKind::isTopic(k));
    QCOMPARE(obj->objToCallout() != nullptr, k == JXKind::Callout);
    ++*seen;
    for (const JXObject* c : o->children())
        checkKinds(c, seen);
}

// Inputs found by fuzzing the document XML: a picture whose kind reads
// "mark", a print margin of 1e41.
void TestModelDamaged::craftedContent_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("picture with the kind of a mark") << QStringLiteral("native_content-type-confusion.bin");
    QTest::newRow("margin beyond any whole number") << QStringLiteral("native_content-float-to-int.bin");
}

void TestModelDamaged::craftedContent()
{
    QFETCH(QString, file);
    QFile in(QStringLiteral(RF_SOURCE_DIR "/tests/platform/model/fixtures/") + file);
    QVERIFY(in.open(QIODevice::ReadOnly));
    const QByteArray archive = zipOf({{QStringLiteral("content.xml"), in.readAll()}});
    JXDocument doc(true);
    QString error;
    QVERIFY(JXDocumentIO::loadBytes(&doc, archive, QStringLiteral("crafted.rmfx"), &error) >= 0);
    QVERIFY(doc.pageCount() > 0);
    int seen = 0;
    for (const JXPage* p : doc.pages()) {
        for (const JXObject* o : p->shapes())
            checkKinds(o, &seen);
        for (int i = 0; i < 4; ++i)
            QVERIFY(p->printConfig.margins[i] >= 0 && p->printConfig.margins[i] <= 1000);
    }
    QVERIFY(seen > 0);
    // what was read is written back and read again
    QByteArray again;
    QVERIFY(JXDocumentIO::saveBytes(&doc, again, false, nullptr));
    JXDocument reread(true);
    QVERIFY(JXDocumentIO::loadBytes(&reread, again, QStringLiteral("again.rmfx"), &error) >= 0);
    QCOMPARE(reread.pageCount(), doc.pageCount());
}

// Archives whose entry sizes lie: found by fuzzing the archive reader, and
// one made here with a stored entry declaring nearly 4 GB.
void TestModelDamaged::craftedArchive_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("error");
    QTest::newRow("manifest size beyond a buffer") << QStringLiteral("native_archive-heap-overflow.bin")
                                                   << QStringLiteral("entry too large: META-INF/manifest.xml");
    QTest::newRow("content size near 4 GB") << QStringLiteral("native_archive-corrupt-hash.bin")
                                            << QStringLiteral("entry too large: content.xml");
    QTest::newRow("stored size patched") << QString() << QStringLiteral("entry too large: content.xml");
}

void TestModelDamaged::craftedArchive()
{
    QFETCH(QString, file);
    QFETCH(QString, error);
    QByteArray archive;
    if (file.isEmpty()) {
        archive = zipOf(entriesOf(m_good), false);
        // the central directory's uncompressed size of content.xml
        int at = archive.indexOf("PK\x01\x02");
        while (at >= 0 && archive.mid(at + 46, 11) != "content.xml")
            at = archive.indexOf("PK\x01\x02", at + 4);
        QVERIFY(at >= 0);
        const quint32 size = 0xfffff000u;
        for (int i = 0; i < 4; ++i)
            archive[at + 24 + i] = char((size >> (8 * i)) & 0xff);
    } else {
        QFile in(QStringLiteral(RF_SOURCE_DIR "/tests/platform/model/fixtures/") + file);
        QVERIFY(in.open(QIODevice::ReadOnly));
        archive = in.readAll();
    }
    JXDocument doc(true);
    QString why;
    QVERIFY(JXDocumentIO::loadBytes(&doc, archive, QStringLiteral("crafted.rmfx"), &why) < 0);
    QCOMPARE(why, error);
    // said as too large, not as a foreign file
    QCOMPARE(int(doc.loadReport().problem), int(JXDocument::ProblemTooLarge));
    QCOMPARE(doc.pageCount(), 0);
}

QTEST_MAIN(TestModelDamaged)
#include "test_model_damaged.moc"
