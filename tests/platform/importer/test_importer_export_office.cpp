// Office, legacy Excel and MindManager writers: each file is read back and
// checked structurally (zip entries, XML parts, relationships, compound file
// and BIFF records), the .mmap through our own importer.
#include "importer_fixture.h"
#include "TestPictures.h"

#include "ExportPackage.h"
#include "ImportArchive.h"
#include "JXCallout.h"
#include "JXDocument.h"
#include "JXHyperlink.h"
#include "JXImage.h"
#include "JXMMShape.h"
#include "JXPage.h"
#include "JXRelatConnector.h"
#include "JXSlideSheet.h"
#include "JXTable.h"
#include "JXTaskInfo.h"
#include "JXText.h"
#include "MJExport.h"
#include "MJImporter.h"
#include "Ooxml.h"
#include "PPTXExport.h"
#include "WordExport.h"
#include "XLSCompoundFile.h"
#include "XLSDataEngine.h"
#include "XLSXDataEngine.h"

#include <QBuffer>
#include <QDateTime>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
#include <QXmlStreamReader>
#include <QtEndian>
#include <QtTest>
#include <memory>
#include <poppler-qt5.h>

using namespace ImpTest;

namespace {
// Ampersand and angle brackets are part of the text, so a writer that skips escaping yields XML
// that does not parse or a text that compares unequal.
const QString kRootText = QStringLiteral("Launch & <Go>");

// Appends a topic at the end of the parent's branch and hands back a pointer the tests use but do
// not delete. Order of calls is order of topics, which the expected slide, row and tree layouts
// depend on.
JXMMShape* addTopic(JXMMShape* parent, const QString& text)
{
    JXMMShape* t = parent->addSubTopic(nullptr, false, false);
    t->text()->setPlainText(text);
    return t;
}

// Two pages: topics with a note, a picture, links, a task, a mark, a
// floating topic and a relationship; a text with characters XML cannot hold.
std::unique_ptr<JXDocument> fixtureDocument()
{
    auto doc = std::make_unique<JXDocument>(false);
    JXPage* page = doc->createPage(-1);
    page->setName(QStringLiteral("Plan"));
    auto* root = new JXMMShape(JXKind::MainIdea);
    page->addShape(root, true);
    // The two appended characters are not allowed in XML 1.0, not even as character references.
    // The tests look for kRootText alone, so the writers have to drop both while keeping the rest.
    root->text()->setPlainText(kRootText + QChar(0x01) + QChar(0xFFFE));
    JXMMShape* design = addTopic(root, QStringLiteral("Design"));
    JXMMShape* build = addTopic(root, QStringLiteral("Build"));
    JXMMShape* sketch = addTopic(design, QStringLiteral("Sketch"));
    design->setNoteHtml(QStringLiteral("<p>Design note</p>"));
    design->addMark(QStringLiteral("flag"), QStringLiteral("green"));
    JXTaskInfo task;
    task.isTask = true;
    task.priority = 2;
    // Local midnight as seconds since the epoch. The finish lies 5 * 86400 = 432000 seconds later.
    // The round trip compares against the source topic's own values, so the time zone of the
    // machine does not matter.
    task.start = uint(QDateTime(QDate(2024, 3, 4), QTime(0, 0)).toSecsSinceEpoch());
    task.finish = task.start + 5 * 86400;
    // Semicolons separate the names here; the .mmap keeps "Ann;Bob", while the task columns of the
    // workbook are expected to show "Ann, Bob".
    task.resources = QStringLiteral("Ann;Bob");
    design->setTaskInfo(task);
    design->addMark(QStringLiteral("priority"), QStringLiteral("2"));
    JXHyperlink* web = design->hyperlinkSheet()->autoAddHyperlink();
    web->type = 3;
    // The ampersand in the query must come out as &amp; in the XML formats and unchanged in the
    // legacy workbook's string table.
    web->address = QStringLiteral("https://example.org/design?a=1&b=2");
    JXHyperlink* inside = sketch->hyperlinkSheet()->autoAddHyperlink();
    inside->type = 1;
    // An internal link is written as page id, question mark, topic id. It needs Build's id, so
    // Build has to exist before the link is filled in.
    inside->subAddress = QStringLiteral("%1?%2").arg(page->id()).arg(build->id());
    auto* img = new JXImage(JXKind::Picture);
    img->setImageData(pngBytes(QSize(4, 4), Qt::blue), QStringLiteral("png"));
    build->appendChild(img, true);
    img->setSize(QSizeF(4, 4));
    auto* floating = new JXMMShape(JXKind::FloatingTopic);
    page->addShape(floating, true);
    floating->text()->setPlainText(QStringLiteral("Parking lot"));
    floating->setPin(QPointF(300, -80));
    auto* rel = new JXRelatConnector();
    // The connector refers to its ends by id, not by pointer, so both topics must be in the
    // document first. Word output shows it as one line of text with an arrow.
    rel->fromId = design->id();
    rel->toId = build->id();
    page->addShape(rel, true);

    JXPage* second = doc->createPage(-1);
    second->setName(QStringLiteral("Second"));
    auto* root2 = new JXMMShape(JXKind::MainIdea);
    second->addShape(root2, true);
    root2->text()->setPlainText(QStringLiteral("Other page"));
    addTopic(root2, QStringLiteral("Alpha"));
    doc->setActivePage(0);
    return doc;
}

// The fixture with a second page of long topic texts, each with two children.
std::unique_ptr<JXDocument> longTextDocument()
{
    auto doc = fixtureDocument();
    // Index 1 is the page named Second, whose root already holds Alpha. The loop adds 6 topics
    // with 2 children each, 18 in all, after Alpha.
    JXMMShape* root = doc->pageByIndex(1)->centerTopic(true);
    for (int i = 0; i < 6; ++i) {
        JXMMShape* t = addTopic(root, QStringLiteral("Long topic %1 whose text goes on past the width of one column").arg(i));
        addTopic(t, QStringLiteral("Child %1 with some words").arg(i));
        addTopic(t, QStringLiteral("Second child %1").arg(i));
    }
    return doc;
}

// One page whose topic "Costs" holds a table of three rows: a header cell
// merged over both columns, then two rows of two cells.
std::unique_ptr<JXDocument> tableDocument()
{
    auto doc = std::make_unique<JXDocument>(false);
    JXPage* page = doc->createPage(-1);
    auto* root = new JXMMShape(JXKind::MainIdea);
    page->addShape(root, true);
    root->text()->setPlainText(QStringLiteral("Budget"));
    JXMMShape* costs = addTopic(root, QStringLiteral("Costs"));
    auto* table = new JXTable;
    table->rowCount = 3;
    table->columnCount = 2;
    // Row by row, so cell (r, c) is at r * 2 + c: row 1, column 1 is index 3, "1200". The empty
    // string at index 1 belongs to the cell hidden by the merged header.
    const QStringList texts{"Quarter", "", "Rent", "1200", "Power", "310"};
    for (int r = 0; r < 3; ++r) {
        JXTableRow row;
        for (int c = 0; c < 2; ++c) {
            JXTableCell cell;
            cell.text = texts.at(r * 2 + c);
            cell.row = r;
            cell.column = c;
            // In row 0 the first cell spans both columns and the second gets span 0, which the
            // next statement turns into covered. The other rows keep the default span.
            if (r == 0)
                cell.columnSpan = c == 0 ? 2 : 0;
            cell.covered = cell.columnSpan == 0;
            row.cells.append(cell);
        }
        table->rows.append(row);
    }
    auto* img = new JXImage(JXKind::Picture);
    img->setImageData(pngBytes(QSize(4, 4), Qt::blue), QStringLiteral("png"));
    // The table hangs on a picture shape, which in turn sits in the topic. An exporter therefore
    // meets it while handling the pictures of "Costs", not as a child topic.
    img->setTable(table);
    costs->appendChild(img, true);
    img->setSize(QSizeF(4, 4));
    doc->setActivePage(0);
    return doc;
}

// A document read back from a .mmap; null with error filled when it fails.
std::unique_ptr<JXDocument> importMmap(const QString& path, QString* error)
{
    // The error pointer is written on failure and left alone on success, so it must not be null.
    // The importer lives only for this call, while the document it filled is handed to the caller.
    auto back = std::make_unique<JXDocument>(false);
    // The importer is given a document that already has one active page. Callers then look for the
    // imported map on the first page.
    back->createPage(-1);
    back->setActivePage(0);
    MJImporter imp(back.get());
    if (!imp.importMmapFile(path)) {
        *error = imp.lastError();
        return nullptr;
    }
    return back;
}

// Every entry of a zip, by name, in archive order.
QList<QPair<QString, QByteArray>> readZip(const QString& path)
{
    // A list of pairs instead of a hash, because checkPackage has to know which entry came first.
    // An archive that cannot be opened gives an empty list, which checkPackage reports as a wrong
    // first entry.
    QList<QPair<QString, QByteArray>> out;
    ImportArchive a;
    if (!a.open(path))
        return out;
    for (const QString& name : a.entryNames()) {
        QByteArray bytes;
        a.read(name, bytes);
        out.append({name, bytes});
    }
    return out;
}

// Texts of the XML elements with this local name, in document order; fails
// the test when the XML does not parse.
QStringList elementTexts(const QByteArray& xml, const QString& localName)
{
    // The match is on the local name without prefix, so "t" finds both w:t in Word and a:t in
    // PowerPoint. Elements without text, such as sldId or sheet, give empty strings, which lets
    // callers count them by the size of the list.
    QStringList out;
    QXmlStreamReader r(xml);
    while (!r.atEnd()) {
        // Reading an element's text moves the reader past its end tag. A match nested in another
        // match is therefore not listed on its own, and for "tr" one entry holds the joined text
        // of all cells in the row.
        r.readNext();
        if (r.isStartElement() && r.name() == localName)
            out << r.readElementText(QXmlStreamReader::IncludeChildElements);
    }
    // The parse error becomes an extra entry, so it shows up in an exact comparison, in a count,
    // or in the joined text a failing check prints.
    if (r.hasError())
        out << QStringLiteral("XML ERROR: ") + r.errorString();
    return out;
}

// Structure of an OOXML package: "[Content_Types].xml" first, every XML part
// parses, every part has a content type, every internal relationship target
// exists. Returns "" or what is wrong.
QString checkPackage(const QList<QPair<QString, QByteArray>>& entries)
{
    // Also covers the empty list from an archive that could not be read, and makes the later use
    // of the first entry valid.
    if (entries.isEmpty() || entries.first().first != QLatin1String("[Content_Types].xml"))
        return QStringLiteral("[Content_Types].xml is not the first entry");
    QHash<QString, QByteArray> parts;
    for (const auto& e : entries)
        parts.insert(e.first, e.second);
    // A part gets its content type in one of two ways: a default for its file extension, or an
    // override for its full name. Both sets are filled before any part is looked at.
    QSet<QString> defaults, overrides;
    QXmlStreamReader types(entries.first().second);
    while (!types.atEnd()) {
        types.readNext();
        if (types.isStartElement() && types.name() == QLatin1String("Default"))
            defaults << types.attributes().value("Extension").toString();
        // Override names start with a slash and zip entry names do not, so "/word/document.xml" is
        // stored as "word/document.xml".
        if (types.isStartElement() && types.name() == QLatin1String("Override"))
            overrides << types.attributes().value("PartName").toString().mid(1);
    }
    for (const auto& e : entries) {
        if (e.first.endsWith(".xml") || e.first.endsWith(".rels")) {
            QXmlStreamReader r(e.second);
            while (!r.atEnd())
                r.readNext();
            if (r.hasError())
                return e.first + QStringLiteral(": ") + r.errorString();
        }
        // The content types part describes the others and needs no type itself. Extensions are
        // compared with case, so "PNG" would not match a default for "png".
        if (e.first != QLatin1String("[Content_Types].xml") && !overrides.contains(e.first)
            && !defaults.contains(QFileInfo(e.first).suffix()))
            return e.first + QStringLiteral(" has no content type");
        if (!e.first.endsWith(".rels"))
            continue;
        // Finds the folder that relative targets start from. "word/_rels/document.xml.rels"
        // becomes "word/document.xml.rels", then "word/document.xml" after the five characters of
        // ".rels" are cut, and the folder is "word/". The package's own "_rels/.rels" shrinks to
        // an empty string, which means the root.
        QString base = e.first;
        base.remove(QStringLiteral("_rels/"));
        base.chop(5);
        const QString dir = QFileInfo(base).path();
        const QString folder = base.isEmpty() || dir == QLatin1String(".") ? QString() : dir + '/';
        QXmlStreamReader r(e.second);
        while (!r.atEnd()) {
            r.readNext();
            if (!r.isStartElement() || r.name() != QLatin1String("Relationship"))
                continue;
            // External targets are web addresses, not parts of the package, so there is nothing to
            // look up.
            if (r.attributes().value("TargetMode") == QLatin1String("External"))
                continue;
            // Cleaning the path resolves parent steps: from "ppt/slides/", the target
            // "../media/image1.png" becomes "ppt/media/image1.png". Targets have to be relative,
            // since one with a leading slash would not match an entry name.
            const QString target = QDir::cleanPath(folder + r.attributes().value("Target").toString());
            if (!parts.contains(target))
                return e.first + QStringLiteral(" points at the missing part ") + target;
        }
    }
    return QString();
}

// A missing part and an empty one both give an empty array. The tests use that in both directions:
// to demand a part with content and to show that a slide beyond the last does not exist.
QByteArray part(const QList<QPair<QString, QByteArray>>& entries, const QString& name)
{
    for (const auto& e : entries)
        if (e.first == name)
            return e.second;
    return QByteArray();
}

// Reads the named stream back from a compound file; "" in error with the reason.
QByteArray readCompoundStream(const QByteArray& file, const QString& name, QString* error)
{
    // Reads at an absolute file position without a bounds check, so each use must come after a
    // check of the file size. The 512 byte minimum below covers the header reads, the last of
    // which ends at 76 + 4 * 109 = 512.
    const auto u32 = [&](qint64 at) { return qFromLittleEndian<quint32>(file.constData() + at); };
    const auto fail = [&](const QString& why) { *error = why; return QByteArray(); };
    if (file.size() < 512 || !file.startsWith(QByteArray::fromHex("D0CF11E0A1B11AE1")))
        return fail("no compound file signature");
    // The header stores the sector size as a power of two: 9 stands for 2^9 = 512. The fixed
    // offsets used further down depend on it.
    if (qFromLittleEndian<quint16>(file.constData() + 30) != 9)
        return fail("sector size is not 512");
    // Sector 0 starts right after the 512 byte header, so sector 3 starts at 512 + 3 * 512 = 2048.
    // The 64 bit product keeps large sector numbers from wrapping before they are compared with
    // the file size.
    const auto sector = [](quint32 s) { return 512 + qint64(s) * 512; };
    // FAT sector list from the header and the DIFAT chain
    QVector<quint32> fatSectors;
    // The header has room for 109 FAT sector numbers; any beyond that are in the DIFAT chain. The
    // order in which they are collected matters, because a sector's entry is found by its position
    // in the joined table.
    const quint32 nFat = u32(44);
    for (int i = 0; i < 109 && quint32(fatSectors.size()) < nFat; ++i)
        fatSectors << u32(76 + 4 * i);
    // Each DIFAT sector holds 127 FAT sector numbers and, in its last four bytes, the number of
    // the next DIFAT sector. The guard ends the walk if a damaged chain runs in circles.
    for (quint32 d = u32(68), guard = 0; d != 0xFFFFFFFE && quint32(fatSectors.size()) < nFat; ++guard) {
        if (guard > 10000 || sector(d) + 512 > file.size())
            return fail("broken DIFAT chain");
        for (int k = 0; k < 127 && quint32(fatSectors.size()) < nFat; ++k)
            fatSectors << u32(sector(d) + 4 * k);
        d = u32(sector(d) + 508);
    }
    // The FAT sectors joined into one table: fat[s] is the sector that follows s. One FAT sector
    // has 128 entries and so describes 128 * 512 = 65536 bytes of the file.
    QVector<quint32> fat;
    for (quint32 s : fatSectors) {
        if (sector(s) + 512 > file.size())
            return fail("FAT sector outside the file");
        for (int k = 0; k < 128; ++k)
            fat << u32(sector(s) + 4 * k);
    }
    // Follows a chain from its first sector until size bytes are collected. It returns false if a
    // sector lies outside the table or the file, or if the chain ends early. Whole sectors are
    // appended, so the result can be longer than size, and a circular chain still stops because
    // the output grows with each step.
    const auto chain = [&](quint32 start, qint64 size, QByteArray* out) {
        for (quint32 s = start; s != 0xFFFFFFFE && out->size() < size;) {
            if (s >= quint32(fat.size()) || sector(s) + 512 > file.size())
                return false;
            out->append(file.mid(sector(s), 512));
            s = fat[s];
        }
        return out->size() >= size;
    };
    QByteArray dir;
    // One sector of the directory is enough here: it holds four entries of 128 bytes, and the
    // wanted stream has to be among them.
    if (!chain(u32(48), 512, &dir))
        return fail("broken directory chain");
    for (int e = 0; e * 128 < dir.size(); ++e) {
        const int at = e * 128;
        // The stored length counts bytes and includes the terminating null. "Workbook" has 8
        // characters, so it is stored as 18, and 18 / 2 - 1 gives 8 again. An unused entry has
        // length 0, which the lower bound turns into an empty name.
        const int len = qFromLittleEndian<quint16>(dir.constData() + at + 64);
        const QString n = QString::fromUtf16(reinterpret_cast<const char16_t*>(dir.constData() + at), qMax(0, len / 2 - 1));
        // Type 2 marks a stream. Without this test a root or storage entry of the same name would
        // be taken for it.
        if (n != name || dir.at(at + 66) != 2)
            continue;
        // The start sector is looked up in the regular FAT. A stream kept in the mini stream could
        // not be read this way, so the writer has to store the workbook in normal sectors.
        const quint32 start = qFromLittleEndian<quint32>(dir.constData() + at + 116);
        const quint32 size = qFromLittleEndian<quint32>(dir.constData() + at + 120);
        QByteArray stream;
        if (!chain(start, size, &stream))
            return fail("broken stream chain");
        // Cuts off the filler of the last sector, so the caller gets exactly the size given in the
        // directory entry.
        return stream.left(size);
    }
    return fail("no stream " + name);
}

// One record of a workbook stream. The offset is that of the four byte header, because sheet
// entries refer to a sheet by the position of its first record; the body leaves the header out.
struct BiffRecord
{
    int id;
    int offset;
    QByteArray body;
};

// Splits the stream into records: two bytes of id, two bytes of body length, then the body.
// CONTINUE records stay separate entries, and joining them is left to sstStrings.
QVector<BiffRecord> biffRecords(const QByteArray& stream)
{
    QVector<BiffRecord> out;
    for (int at = 0; at + 4 <= stream.size();) {
        const int id = qFromLittleEndian<quint16>(stream.constData() + at);
        const int len = qFromLittleEndian<quint16>(stream.constData() + at + 2);
        if (id == 0 && len == 0)
            break;   // padding after the last sheet
        out.append({id, at, stream.mid(at + 4, len)});
        at += 4 + len;
    }
    return out;
}

// Strings of the shared string table (SST with its CONTINUE records).
QStringList sstStrings(const QVector<BiffRecord>& records)
{
    QStringList out;
    int i = 0;
    // Without a string table the result is an empty list, not an error.
    while (i < records.size() && records[i].id != 0x00FC)
        ++i;
    if (i == records.size())
        return out;
    QByteArray body = records[i].body;
    // The table starts with two 32 bit counts, the total of references and then the number of
    // different strings. The second is the one that tells how many strings follow from byte 8.
    int pos = 8;
    const quint32 count = qFromLittleEndian<quint32>(body.constData() + 4);
    for (quint32 n = 0; n < count; ++n) {
        // A string may begin exactly at the start of a CONTINUE record. Its own length and flags
        // come first there, so reading goes on at 0 and not at 1 as in the middle of a string.
        if (pos >= body.size()) {
            body = records[++i].body;
            pos = 0;
        }
        // Three bytes precede the characters: a 16 bit character count and a flags byte whose
        // lowest bit says 16 bit characters. The reader expects plain strings, without formatting
        // runs or phonetic data.
        const int cch = qFromLittleEndian<quint16>(body.constData() + pos);
        bool wide = body.at(pos + 2) & 1;
        pos += 3;
        QString s;
        while (s.size() < cch) {
            // When a string is cut by the record limit, the next record opens with a fresh flags
            // byte. The width is read again because the rest may be stored narrower or wider than
            // the first part; skipping this would shift the remaining characters by one byte.
            if (pos >= body.size()) {
                body = records[++i].body;
                wide = body.at(0) & 1;
                pos = 1;
            }
            if (wide) {
                s += QChar(qFromLittleEndian<quint16>(body.constData() + pos));
                pos += 2;
            } else {
                s += QChar(uchar(body.at(pos++)));
            }
        }
        out << s;
    }
    return out;
}
} // namespace

// Most tests take the same path: export to a fresh location, zip the folder if the writer produced
// one, then read the result back with the helpers above. Slots ending in _data supply the rows for
// the test of the same name.
class TestImporterExportOffice : public QObject
{
    Q_OBJECT
private:
    // Holds all output of the run and is deleted with its contents when the test object goes away.
    QTemporaryDir m_dir;
    // Shared by the tests that just export it. Tests that add topics, a callout, a slide deck or a
    // page build their own copy, so the expected counts and texts here stay valid whatever the
    // order of the tests.
    std::unique_ptr<JXDocument> m_doc;
    int m_n = 0;
    // Gives a path and creates nothing. The running number keeps repeated names apart: two
    // requests for "work" may give "1-work" and "2-work". The PDF check relies on this too, as
    // several of its files share the base name "lo".
    QString fresh(const QString& name) { return m_dir.filePath(QStringLiteral("%1-%2").arg(++m_n).arg(name)); }

    QString zipFolder(const QString& folder, const QString& name)
    {
        // The folder writers leave packing to the caller, and this does it. A failure gives an
        // empty path, which later shows up as an empty entry list and a failed package check.
        const QString target = fresh(name);
        QString error;
        return ExportPackage::zip(target, folder, &error) ? target : QString();
    }

private slots:
    // Qt Test runs this once before the other tests; if a check fails here, the rest are not run.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_doc = fixtureDocument();
    }

    void cleanText_data()
    {
        QTest::addColumn<QString>("in");
        QTest::addColumn<QString>("escaped");
        // Quotes are escaped as well, so the same function can serve attribute values as well as
        // element text.
        QTest::newRow("markup") << QString("a & <b> \"c\" 'd'") << QString("a &amp; &lt;b&gt; &quot;c&quot; &apos;d&apos;");
        // Tab and line feed are the control characters here that XML allows, so they stay while
        // the other two are dropped without a replacement.
        QTest::newRow("controls") << QString("a") + QChar(0x01) + "b" + QChar(0x1F) + "\t\n" << QString("ab\t\n");
        QTest::newRow("non-characters") << QString("x") + QChar(0xFFFE) + QChar(0xFFFF) << QString("x");
        // The first surrogate is followed by a letter and the second has no leading half before
        // it, so neither forms a character and both are dropped.
        QTest::newRow("lone surrogates") << QString("a") + QChar(0xD800) + "b" + QChar(0xDC00) << QString("ab");
        // QString holds this character as two surrogates. It guards against a filter that removes
        // surrogates one by one without looking at their neighbour.
        QTest::newRow("pair kept") << QString::fromUtf8("\xF0\x9F\x98\x80!") << QString::fromUtf8("\xF0\x9F\x98\x80!");
    }
    void cleanText()
    {
        QFETCH(QString, in);
        QFETCH(QString, escaped);
        QCOMPARE(Ooxml::esc(in), escaped);
    }

    void word()
    {
        WordExport w(m_doc.get(), true);
        // Export fills a folder and does not produce the .docx itself; outputFolder says where the
        // parts are, and zipFolder packs them.
        QVERIFY2(w.Export(fresh("work"), true), qPrintable(w.lastError()));
        const QString file = zipFolder(w.outputFolder, "out.docx");
        QVERIFY(!file.isEmpty());
        const auto entries = readZip(file);
        QCOMPARE(checkPackage(entries), QString());
        const QByteArray doc = part(entries, "word/document.xml");
        const QStringList texts = elementTexts(doc, "t");
        for (const QString& want : {kRootText, QString("Design"), QString("Sketch"), QString("Build"), QString("Parking lot"),
                                    QString("Design note"), QString("Other page"), QString("Alpha")})
            QVERIFY2(texts.contains(want), qPrintable(want + " missing in " + texts.join('|')));
        // The texts are joined with a bar, so this matches only if the relationship line is a
        // single text element and not three.
        QVERIFY(texts.join('|').contains(QString::fromUtf8("Design \xE2\x86\x92 Build")));
        QVERIFY(doc.contains("<w:pStyle w:val=\"Heading1\"/>"));
        // the picture and the web link are relationships of the document
        const QByteArray rels = part(entries, "word/_rels/document.xml.rels");
        // Compared as raw bytes, so the escaping, the order of the two attributes and the single
        // space between them all count.
        QVERIFY(rels.contains("Target=\"https://example.org/design?a=1&amp;b=2\" TargetMode=\"External\""));
        QVERIFY(!part(entries, "word/media/image2.png").isEmpty());   // thumbnail first, then the topic picture
    }

    void wordPictures()
    {
        WordQRNExport w(m_doc.get());
        w.SetOptions(false, true);
        QVERIFY2(w.Export(fresh("work"), true), qPrintable(w.lastError()));
        const auto entries = readZip(zipFolder(w.outputFolder, "map.docx"));
        QCOMPARE(checkPackage(entries), QString());
        // An exact list: the page names are the whole text of the document, and the topics appear
        // just inside the pictures.
        QCOMPARE(elementTexts(part(entries, "word/document.xml"), "t"), QStringList({"Plan", "Second"}));
        for (const QString& name : {QString("word/media/image1.png"), QString("word/media/image2.png")}) {
            QImage img;
            QVERIFY2(img.loadFromData(part(entries, name)), qPrintable(name));
            // The picture in the fixture is 4 pixels wide, so a width above 20 shows that the map
            // was drawn and not that picture copied.
            QVERIFY(img.width() > 20);
        }
    }

    void powerPoint_data()
    {
        QTest::addColumn<bool>("documentMode");
        QTest::addColumn<int>("slides");
        QTest::addColumn<QStringList>("texts");
        // map: per page the map, then a slide per main branch
        QTest::newRow("map") << false << 5 << QStringList({"Plan", "Design", "Build", "Second", "Alpha"});
        // document: a title slide, a slide per main topic and floating topic, the relationships
        QTest::newRow("document") << true << 7
                                  << QStringList({kRootText, "Design", "Sketch", "Design note", "Parking lot", "Alpha"});
    }
    void powerPoint()
    {
        QFETCH(bool, documentMode);
        QFETCH(int, slides);
        QFETCH(QStringList, texts);
        PPTXExport p(m_doc.get());
        p.setOptions(true, false);
        // The mode is a plain field and has to be set before Export.
        p.documentMode = documentMode;
        QVERIFY2(p.Export(fresh("work"), false, true), qPrintable(p.lastError()));
        const auto entries = readZip(zipFolder(p.outputFolder, "out.pptx"));
        QCOMPARE(checkPackage(entries), QString());
        // The slide entries have no text, so only the length of the list is of use. It counts the
        // slides the presentation declares, and the loop below then demands a part for each.
        QCOMPARE(elementTexts(part(entries, "ppt/presentation.xml"), "sldId").size(), slides);
        QStringList all;
        for (int i = 1; i <= slides; ++i) {
            const QByteArray slide = part(entries, QString("ppt/slides/slide%1.xml").arg(i));
            QVERIFY(!slide.isEmpty());
            all += elementTexts(slide, "t");
        }
        for (const QString& want : texts)
            QVERIFY2(all.contains(want), qPrintable(want + " missing in " + all.join('|')));
        QVERIFY(!part(entries, "ppt/media/image1.png").isEmpty());
    }

    void powerPointSlideDeck()
    {
        const auto doc = fixtureDocument();
        PPTXExport p(doc.get());
        // No deck has been created yet, so a deck export has nothing to show and must fail with
        // its own message.
        QVERIFY(!p.Export(fresh("work"), true, true));
        QCOMPARE(p.lastError(), QString("The slide does not exist."));
        // the caller zips the output folder whatever the result: it must not exist
        QVERIFY(!p.outputFolder.isEmpty());
        const QString target = fresh("deck.pptx");
        QVERIFY(!ExportPackage::zip(target, p.outputFolder, nullptr));
        QVERIFY(!QFileInfo::exists(target));

        // one slide per deck entry, with the entry's branch as its picture and its topics as text
        JXPage* page = doc->firstPage();
        JXSlideShow* deck = page->slideSheet().createSlideShow(page);
        page->slideSheet().setActiveSlide(deck);
        // Build goes in before Design, the reverse of the map, so the checks below prove that
        // slides follow the deck and not the topic order.
        deck->appendSlide(topicByText(page, "Build")->id());
        deck->appendSlide(topicByText(page, "Design")->id());
        // The same exporter is used again after its failure, so the earlier error must not carry
        // over.
        QVERIFY2(p.Export(fresh("work"), true, true), qPrintable(p.lastError()));
        const auto entries = readZip(zipFolder(p.outputFolder, "deck.pptx"));
        QCOMPARE(checkPackage(entries), QString());
        QCOMPARE(elementTexts(part(entries, "ppt/slides/slide1.xml"), "t"), QStringList("Build"));
        QCOMPARE(elementTexts(part(entries, "ppt/slides/slide2.xml"), "t"), QStringList({"Design", "Sketch"}));
        // Two deck entries make two slides; an empty result here means that no third one was
        // written.
        QVERIFY(part(entries, "ppt/slides/slide3.xml").isEmpty());
        QVERIFY(!part(entries, "ppt/media/image2.png").isEmpty());
    }

    void excel_data()
    {
        QTest::addColumn<bool>("hub");
        QTest::addColumn<bool>("rowMode");
        QTest::addColumn<bool>("task");
        QTest::addColumn<QString>("expect");   // a fragment of sheet 1
        // The root has two leaves, Sketch and Build, which take rows 1 and 2, so its cell in
        // column A covers both.
        QTest::newRow("hub merges a topic over its leaves") << true << false << false << "<mergeCell ref=\"A1:A2\"/>";
        QTest::newRow("row mode merges across columns") << true << true << false << "<mergeCell ref=\"A1:B1\"/>";
        // Rows follow the outline: root in row 1, Design in row 2 at level 1, Sketch in row 3 at
        // level 2.
        QTest::newRow("outline levels rows") << false << false << false << "<row r=\"3\" outlineLevel=\"2\" ";
        QTest::newRow("task columns") << false << false << true << "<t xml:space=\"preserve\">Ann, Bob</t>";
        QTest::newRow("outline: note and link") << false << false << false
                                                << "<t xml:space=\"preserve\">Design note\nhttps://example.org/design?a=1&amp;b=2</t>";
        // With the root in column A and Design in column B, the note comes next in C of the same
        // row.
        QTest::newRow("hub: note and link beside the topic") << true << false << false
                                                             << "<c r=\"C1\" t=\"inlineStr\" s=\"1\"><is><t xml:space=\"preserve\">Design note";
    }
    void excel()
    {
        QFETCH(bool, hub);
        QFETCH(bool, rowMode);
        QFETCH(bool, task);
        QFETCH(QString, expect);
        XLSXDataEngine x(m_doc.get());
        x.setOptions(hub, rowMode, task);
        const QString work = fresh("work");
        QVERIFY2(x.exportData(work, true), qPrintable(x.lastError()));
        // The listing is exact and includes hidden entries, so a temporary file left behind by the
        // export fails the test too.
        QCOMPARE(QDir(work).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList({"[Content_Types].xml", "_rels", "xl"}));
        const auto entries = readZip(zipFolder(work, "out.xlsx"));
        QCOMPARE(checkPackage(entries), QString());
        const QStringList sheets = elementTexts(part(entries, "xl/workbook.xml"), "sheet");
        QCOMPARE(sheets.size(), 2);
        QVERIFY(part(entries, "xl/workbook.xml").contains("name=\"Plan\""));
        const QByteArray sheet1 = part(entries, "xl/worksheets/sheet1.xml");
        const QStringList texts = elementTexts(sheet1, "t");
        for (const QString& want : {kRootText, QString("Design"), QString("Sketch"), QString("Parking lot")})
            QVERIFY2(texts.contains(want), qPrintable(want));
        // On failure the whole sheet is printed, since a fragment alone would not show what was
        // written instead.
        QVERIFY2(sheet1.contains(expect.toUtf8()), sheet1.constData());
        QVERIFY(elementTexts(part(entries, "xl/worksheets/sheet2.xml"), "t").contains("Alpha"));
    }

    void legacyExcel_data()
    {
        QTest::addColumn<bool>("outline");
        QTest::newRow("hub") << false;
        QTest::newRow("outline") << true;
    }
    void legacyExcel()
    {
        QFETCH(bool, outline);
        // a long text crosses from the string table into a CONTINUE record
        const auto doc = fixtureDocument();
        // 9003 characters at two bytes each are 18006 bytes, while a record body holds at most
        // 8224, so this one string is spread over at least three records.
        addTopic(doc->firstPage()->centerTopic(true), QString(9000, QChar(0x4E2D)) + "end");
        const QString target = fresh("out.xls");
        XLSDataEngine x(doc.get(), outline);
        QVERIFY2(x.exportData(target, true), qPrintable(x.lastError()));
        QFile f(target);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QString error;
        const QByteArray stream = readCompoundStream(f.readAll(), "Workbook", &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        const QVector<BiffRecord> records = biffRecords(stream);
        QVERIFY(records.size() > 10);
        QCOMPARE(records.first().id, 0x0809);
        int bofs = 0, eofs = 0;
        QVector<int> sheetOffsets, bofOffsets;
        for (const BiffRecord& r : records) {
            // The format's limit for a record body. Longer content has to be divided into CONTINUE
            // records.
            QVERIFY(r.body.size() <= 8224);
            bofs += r.id == 0x0809;
            eofs += r.id == 0x000A;
            if (r.id == 0x0809)
                bofOffsets << r.offset;
            // A sheet entry in the workbook's global part starts with the 32 bit stream position
            // of that sheet's first record.
            if (r.id == 0x0085)
                sheetOffsets << int(qFromLittleEndian<quint32>(r.body.constData()));
        }
        // One opening and one closing record for the global part, plus one pair for each of the
        // two pages.
        QCOMPARE(bofs, 3);
        QCOMPARE(eofs, 3);
        // The first opening record belongs to the global part and is skipped. The rest must match
        // the sheet entries in position and order, or a reader would jump into the middle of a
        // record.
        QCOMPARE(sheetOffsets, bofOffsets.mid(1));
        QCOMPARE(records.last().id, 0x000A);
        const QStringList strings = sstStrings(records);
        for (const QString& want : {kRootText, QString("Design"), QString("Parking lot"), QString("Alpha"),
                                    QString(9000, QChar(0x4E2D)) + "end",
                                    QString("Design note\nhttps://example.org/design?a=1&b=2")})
            QVERIFY2(strings.contains(want), qPrintable(want.left(20)));
        // the cells' formats (XF 16 and 17) draw thin lines on all four sides
        QVector<QByteArray> xfs;
        // Cells refer to a format by its place among these records, so they are collected in
        // stream order and the list index is the format number.
        for (const BiffRecord& r : records)
            if (r.id == 0x00E0)
                xfs << r.body;
        QVERIFY(xfs.size() >= 18);
        // These 16 bits hold the line styles of left, right, top and bottom, four bits each. Style
        // 1 is a thin line, so four of them read 0x1111.
        for (int i : {16, 17})
            QCOMPARE(qFromLittleEndian<quint16>(xfs.at(i).constData() + 10), quint16(0x1111));
    }

    void compoundFileWithExtraFatSectors()
    {
        // more than 109 FAT sectors need DIFAT sectors
        QByteArray stream(8 * 1024 * 1024, '\0');
        // Marks the start of each 4096 byte block with its number, modulo 256. A stream of zeros
        // alone would compare equal even if its sectors were read back in the wrong order.
        for (int i = 0; i < stream.size(); i += 4096)
            stream[i] = char(i / 4096);
        QString error;
        QCOMPARE(readCompoundStream(XLSCompoundFile::build("Workbook", stream), "Workbook", &error), stream);
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }

    void failuresLeaveNoTarget()
    {
        // too many levels for a legacy sheet
        JXDocument doc(false);
        JXPage* page = doc.createPage(-1);
        auto* root = new JXMMShape(JXKind::MainIdea);
        page->addShape(root, true);
        JXMMShape* t = root;
        // A single chain of 300 topics below the root. The hub layout gives each level a column,
        // and a legacy sheet has 256.
        for (int i = 0; i < 300; ++i)
            t = addTopic(t, QString::number(i));
        const QString target = fresh("deep.xls");
        XLSDataEngine x(&doc, false);
        QVERIFY(!x.exportData(target, true));
        // The message has to lead the user to the newer format, which has room for more columns.
        QVERIFY(x.lastError().contains(".xlsx"));
        QVERIFY(!QFileInfo::exists(target));
        // a folder that cannot be written
        const QString blocked = fresh("file");
        QFile block(blocked);
        QVERIFY(block.open(QIODevice::WriteOnly));
        block.close();
        WordExport w(m_doc.get(), true);
        QVERIFY(!w.Export(blocked, true));
        MJExport mj(m_doc.get());
        QVERIFY(!mj.Export(blocked + "/sub/map.mmap", true));
        QVERIFY(!QFileInfo::exists(blocked + "/sub/map.mmap"));
        // no page
        JXDocument empty(false);
        XLSXDataEngine xlsx(&empty);
        const QString work = fresh("work");
        QVERIFY(!xlsx.exportData(work, true));
        // Holds both when the folder was not created and when it was created but left empty.
        QVERIFY(QDir(work).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
    }

    void mindManagerRoundTrip()
    {
        const QString path = fresh("out.mmap");
        const auto doc = fixtureDocument();
        auto* callout = new JXCallout();
        doc->firstPage()->addShape(callout, true);
        callout->text()->setPlainText(QStringLiteral("Ask legal"));
        // The callout is added to the page and tied to its topic by id. After the import it must
        // again have Sketch as its parent.
        callout->setParentId(topicByText(doc->firstPage(), "Sketch")->id());
        MJExport mj(doc.get());
        QVERIFY2(mj.Export(path, true), qPrintable(mj.lastError()));
        QString error;
        const auto back = importMmap(path, &error);
        QVERIFY2(back, qPrintable(error));
        JXPage* page = back->firstPage();
        // Compares names, nesting and order in one string. The callout does not appear under
        // Sketch here; it is checked separately at the end.
        QCOMPARE(tree(page->centerTopic(true)), QString("%1(Design(Sketch),Build)").arg(kRootText));
        JXMMShape* design = topicByText(page, "Design");
        QCOMPARE(design->noteHtml(), QString("<p>Design note</p>"));
        QCOMPARE(design->hyperlinkSheet()->getAt(0)->address, QString("https://example.org/design?a=1&b=2"));
        QCOMPARE(marks(design), QString("flag/green priority/2"));
        const JXTaskInfo task = design->taskInfo();
        QCOMPARE(task.priority, 2);
        // Design is the first child of the source root. Reading the expected value from there
        // avoids repeating the date calculation.
        QCOMPARE(task.start, doc->firstPage()->centerTopic(true)->subShapeAt(0)->taskInfo().start);
        QCOMPARE(task.finish, doc->firstPage()->centerTopic(true)->subShapeAt(0)->taskInfo().finish);
        QCOMPARE(task.resources, QString("Ann;Bob"));
        uint pageId = 0, topicId = 0;
        QVERIFY(topicByText(page, "Sketch")->hyperlinkSheet()->getAt(0)->targetIds(pageId, topicId));
        // Compared with Build in the imported document, not in the source: the link has to lead to
        // the topic as it exists after the import.
        QCOMPARE(topicId, topicByText(page, "Build")->id());
        QCOMPARE(topicByText(page, "Build")->pictures().size(), 1);
        JXMMShape* floating = topicByText(page, "Parking lot");
        QVERIFY(floating);
        QCOMPARE(floating->type(), int(JXKind::FloatingTopic));
        QCOMPARE(page->relationships().size(), 1);
        QCOMPARE(page->relationships().first()->fromId, design->id());
        JXMMShape* note = topicByText(page, "Ask legal");
        QVERIFY(note);
        QCOMPARE(note->type(), int(JXKind::Callout));
        QCOMPARE(note->parentShape(), topicByText(page, "Sketch"));
    }

    void tablesAreWritten_data()
    {
        QTest::addColumn<QString>("format");
        QTest::newRow("docx") << "docx";
        QTest::newRow("pptx outline") << "pptx";
        QTest::newRow("mmap") << "mmap";
        QTest::newRow("xlsx") << "xlsx";
        QTest::newRow("xls") << "xls";
    }
    void tablesAreWritten()
    {
        QFETCH(QString, format);
        const auto doc = tableDocument();
        QStringList texts;
        if (format == "docx") {
            WordExport w(doc.get(), true);
            QVERIFY2(w.Export(fresh("work"), true), qPrintable(w.lastError()));
            const auto entries = readZip(zipFolder(w.outputFolder, "table.docx"));
            QCOMPARE(checkPackage(entries), QString());
            const QByteArray body = part(entries, "word/document.xml");
            // Counts table rows by element. The covered header cell must not add a row, and the
            // span check below shows that the merge itself was written.
            QCOMPARE(elementTexts(body, "tr").size(), 3);
            QVERIFY(body.contains("<w:gridSpan w:val=\"2\"/>"));
            for (const QString& row : elementTexts(body, "tr"))
                texts << row;
        } else if (format == "pptx") {
            PPTXExport p(doc.get());
            p.documentMode = true;
            QVERIFY2(p.Export(fresh("work"), false, true), qPrintable(p.lastError()));
            const auto entries = readZip(zipFolder(p.outputFolder, "table.pptx"));
            QCOMPARE(checkPackage(entries), QString());
            // Two slides are expected to carry the text: the title slide for Budget and the one
            // for Costs.
            for (int i = 1; i <= 2; ++i)
                texts += elementTexts(part(entries, QString("ppt/slides/slide%1.xml").arg(i)), "t");
        } else if (format == "xlsx") {
            XLSXDataEngine x(doc.get());
            const QString work = fresh("work");
            QVERIFY2(x.exportData(work, true), qPrintable(x.lastError()));
            texts = elementTexts(part(readZip(zipFolder(work, "table.xlsx")), "xl/worksheets/sheet1.xml"), "t");
        } else if (format == "xls") {
            const QString target = fresh("table.xls");
            XLSDataEngine x(doc.get(), true);
            QVERIFY2(x.exportData(target, true), qPrintable(x.lastError()));
            QFile f(target);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QString error;
            texts = sstStrings(biffRecords(readCompoundStream(f.readAll(), "Workbook", &error)));
            QVERIFY2(error.isEmpty(), qPrintable(error));
        } else {
            MJExport mj(doc.get());
            const QString path = fresh("table.mmap");
            QVERIFY2(mj.Export(path, true), qPrintable(mj.lastError()));
            QString error;
            const auto back = importMmap(path, &error);
            QVERIFY2(back, qPrintable(error));
            // After the round trip the table is found as HTML in the note of its topic, so that is
            // where the cell texts are looked for.
            const QString note = topicByText(back->firstPage(), "Costs")->noteHtml();
            QVERIFY2(note.contains("<table"), qPrintable(note));
            texts << note;
        }
        const QString all = texts.join('|');
        for (const QString& want : {QString("Quarter"), QString("Rent"), QString("1200"), QString("Power"), QString("310")})
            QVERIFY2(all.contains(want), qPrintable(want + " missing in " + all));
        // Shows that cells are written row by row: column order would put "Power" before "1200".
        // The presence checks above make sure that no position is -1.
        QVERIFY(all.indexOf("Rent") < all.indexOf("1200") && all.indexOf("1200") < all.indexOf("Power"));
    }

    void mindManagerWritesEveryPage()
    {
        MJExport mj(m_doc.get());
        const QString path = fresh("pages.mmap");
        // One .mmap is written per page. The first page keeps the requested name, and later ones
        // add the page name, as in "pages - Second.mmap" after the running number.
        const QStringList paths = mj.pagePaths(path);
        QCOMPARE(paths.size(), 2);
        QCOMPARE(paths.first(), path);
        QCOMPARE(QFileInfo(paths.last()).fileName(), QFileInfo(path).completeBaseName() + " - Second.mmap");
        QVERIFY2(mj.Export(path, true), qPrintable(mj.lastError()));
        const QStringList roots{kRootText, "Other page"};
        for (int i = 0; i < 2; ++i) {
            QString error;
            const auto back = importMmap(paths.at(i), &error);
            QVERIFY2(back, qPrintable(error));
            QCOMPARE(back->firstPage()->centerTopic(true)->text()->plainText(), roots.at(i));
        }
        // an empty page stops the run before any file is written
        const auto doc = fixtureDocument();
        // The new page has a name but no main topic. The pages before it are fine, so the absence
        // of the first file shows that the check comes before any writing.
        doc->createPage(-1)->setName("Empty");
        const QString blocked = fresh("blocked.mmap");
        MJExport none(doc.get());
        QVERIFY(!none.Export(blocked, true));
        QVERIFY(none.lastError().contains("Empty"));
        QVERIFY(!QFileInfo::exists(blocked));
    }

    void officeOpensInOffice()
    {
        const QString soffice = QStandardPaths::findExecutable("soffice");
        if (soffice.isEmpty())
            QSKIP("soffice is not installed");
        WordExport w(m_doc.get(), true);
        QVERIFY(w.Export(fresh("work"), true));
        const QString docx = zipFolder(w.outputFolder, "lo.docx");
        XLSXDataEngine x(m_doc.get());
        const QString work = fresh("work");
        QVERIFY(x.exportData(work, true));
        const QString xlsx = zipFolder(work, "lo.xlsx");
        PPTXExport p(m_doc.get());
        QVERIFY(p.Export(fresh("work"), false, true));
        const QString pptx = zipFolder(p.outputFolder, "lo.pptx");
        const QString xls = fresh("lo.xls");
        QVERIFY(XLSDataEngine(m_doc.get(), false).exportData(xls, true));
        // Long topic texts are needed for the overlap check further down; the short ones of the
        // normal fixture would fit their columns without wrapping.
        const auto wordy = longTextDocument();
        const QString hubXls = fresh("hub.xls"), outlineXls = fresh("outline.xls");
        QVERIFY(XLSDataEngine(wordy.get(), false).exportData(hubXls, true));
        QVERIFY(XLSDataEngine(wordy.get(), true).exportData(outlineXls, true));
        XLSXDataEngine wordyX(wordy.get());
        const QString wordyWork = fresh("work");
        QVERIFY(wordyX.exportData(wordyWork, true));
        const QString wordyXlsx = zipFolder(wordyWork, "wordy.xlsx");
        const auto tables = tableDocument();
        WordExport t(tables.get(), true);
        QVERIFY(t.Export(fresh("work"), true));
        const QString table = zipFolder(t.outputFolder, "table.docx");
        const QString out = fresh("pdf");
        // a profile of its own, and one run for the four files: the first
        // start of a profile is the slow part
        const QString profile = fresh("profile");
        QProcess lo;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // HOME points at the same fresh folder, so settings of the user running the test neither
        // affect the conversion nor get changed by it.
        env.insert("HOME", profile);
        lo.setProcessEnvironment(env);
        lo.setProcessChannelMode(QProcess::MergedChannels);
        lo.start(soffice, {"-env:UserInstallation=" + QUrl::fromLocalFile(profile).toString(), "--headless",
                           "--norestore", "--convert-to", "pdf", "--outdir", out, docx, xlsx, pptx, xls, table, hubXls,
                           outlineXls, wordyXlsx});
        QVERIFY2(lo.waitForStarted(30000), qPrintable(lo.errorString()));
        // 240000 ms are four minutes. After the kill, a second wait lets the process end before
        // its QProcess object is destroyed.
        if (!lo.waitForFinished(240000)) {
            lo.kill();
            lo.waitForFinished(10000);
            QFAIL("soffice did not finish within four minutes");
        }
        QVERIFY2(lo.exitStatus() == QProcess::NormalExit && lo.exitCode() == 0, lo.readAll().constData());
        for (const QString& file : {docx, xlsx, pptx, xls, table, hubXls, outlineXls}) {
            // The converter names each PDF after its source without the extension. The number
            // added by fresh keeps lo.docx, lo.xlsx, lo.pptx and lo.xls from writing to the same
            // PDF.
            const QString pdf = out + "/" + QFileInfo(file).completeBaseName() + ".pdf";
            // A missing file has size 0 as well, so this also catches a source the converter
            // passed over while still exiting with 0.
            QVERIFY2(QFileInfo(pdf).size() > 0, qPrintable(file + ": " + lo.readAll()));
        }
        // Long texts wrap inside their own cells: no two texts printed over each other (the
        // boxes of two lines of one cell overlap by a quarter of their height).
        for (const QString& file : {hubXls, outlineXls, wordyXlsx}) {
            // Poppler returns a raw pointer that the caller owns, and null when the file cannot be
            // loaded; the pages below are owned in the same way.
            std::unique_ptr<Poppler::Document> pdf(Poppler::Document::load(out + "/" + QFileInfo(file).completeBaseName() + ".pdf"));
            QVERIFY(pdf);
            QString all;
            for (int i = 0; i < pdf->numPages(); ++i) {
                std::unique_ptr<Poppler::Page> page(pdf->page(i));
                // An empty rectangle asks for the text of the whole page. The added space keeps
                // the last word of one page apart from the first of the next.
                all += page->text(QRectF()) + QLatin1Char(' ');
                const QList<Poppler::TextBox*> boxes = page->textList();
                for (int a = 0; a < boxes.size(); ++a)
                    for (int b = a + 1; b < boxes.size(); ++b) {
                        const QRectF one = boxes[a]->boundingBox(), other = boxes[b]->boundingBox();
                        const QRectF overlap = one.intersected(other);
                        QVERIFY2(overlap.width() < 1 || overlap.height() < 0.35 * std::min(one.height(), other.height()),
                                 qPrintable(file + ": " + boxes[a]->text() + " over " + boxes[b]->text()));
                    }
                // The list holds plain pointers owned by the caller, so the boxes are freed here,
                // after the last comparison that uses them.
                qDeleteAll(boxes);
            }
            // Single words, because wrapping may break a sentence anywhere. "column" ends the long
            // topic text, so finding it shows that the end was not cut off.
            for (const char* word : {"Alpha", "column", "Second", "words"})
                QVERIFY2(all.contains(QLatin1String(word)), word);
        }
    }
};

// Supplies main() and the Qt application object. As the class with Q_OBJECT is defined in a .cpp,
// its generated .moc has to be included after it.
QTEST_MAIN(TestImporterExportOffice)
#include "test_importer_export_office.moc"
