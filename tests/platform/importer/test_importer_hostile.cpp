// Damaged, truncated and hostile files: every importer fails cleanly,
// names the reason, leaves the document as it was and asks for no document.
#include "importer_fixture.h"

#include "FreeMindImporter.h"
#include "ImportArchive.h"
#include "ImportLimits.h"
#include "JXDocument.h"
#include "JXPage.h"
#include "JXView.h"
#include "MJImporter.h"
#include "MMImporter.h"
#include "WordImporter.h"
#include "XMImporter.h"

#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <zip.h>

using namespace ImpTest;

namespace {
// Repeats open and close depth times around inner: a depth of 2 with an element a gives two
// opening tags, x and two closing tags. An empty inner leaves the innermost element without
// content.
QByteArray nested(int depth, const char* open, const char* close, const QByteArray& inner = "x")
{
    QByteArray s;
    for (int i = 0; i < depth; ++i)
        s += open;
    s += inner;
    for (int i = 0; i < depth; ++i)
        s += close;
    return s;
}

// Declares an entity that points to a local file. A reader that resolved it would pull the content
// of that file into the map.
const QByteArray kXxe = "<?xml version=\"1.0\"?>\n<!DOCTYPE map [<!ENTITY xxe SYSTEM \"file:///etc/passwd\">]>\n";
// An entity made of other entities. lol2 stands for four times lol, just 12 characters, so the
// case tests the use of entities and not a huge output.
const QByteArray kLaughs = "<?xml version=\"1.0\"?>\n<!DOCTYPE lolz [<!ENTITY lol \"lol\"><!ENTITY lol2 \"&lol;&lol;&lol;&lol;\">]>\n";
}

// refused() runs once per row of format and kind: make() writes the file, the importer for the
// format must turn it down, and then the document and the view's document list are compared with
// their state before. archiveReasons() and the read limit test go straight to ImportArchive, below
// the importers, to see which rule stopped the file. The last test covers a format that is refused
// even when the file is in order.
class TestImporterHostile : public QObject
{
    Q_OBJECT
private:
    // Shared by all cases. The names made of kind and format, such as bomb.xmind, keep their files
    // apart.
    QTemporaryDir m_dir;

    // writes the case's file for the format; the content part goes where the format keeps it
    QString make(const QString& format, const QString& kind)
    {
        const QString path = m_dir.filePath(kind + "." + format);
        // The entry that holds the content in each archive format. archiveReasons() asks for
        // content.xml, so it has to match the xmind name here.
        const QString part = format == "xmind" ? "content.xml" : format == "mmap" ? "Document.xml" : "word/document.xml";
        QByteArray xml;
        const QByteArray root = format == "mm" ? "map" : format == "xmind" ? "xmap-content" : format == "mmap" ? "ap:Map" : "w:document";
        // Only the kinds that are about XML fill xml. The others leave it empty and are written by
        // the branches further down, which return before the plain archive at the end. The deepxml
        // case puts 10 elements more than the limit inside the root.
        if (kind == "xxe")
            xml = kXxe + "<" + root + ">&xxe;</" + root + ">";
        else if (kind == "laughs")
            xml = kLaughs + "<" + root + ">&lol2;</" + root + ">";
        else if (kind == "deepxml")
            xml = "<" + root + ">" + nested(ImportLimits::kMaxXmlDepth + 10, "<a>", "</a>") + "</" + root + ">";
        else if (kind == "truncatedxml")
            xml = "<" + root + "><node TEXT=\"a\"><node";
        else if (kind == "deeptopics") {
            // One level of topics is one element in mm, three in xmind and two in mmap, so the
            // depth is counted in topics and not in elements. Any other format would end up in the
            // mmap branch, which is why refused_data() has no such row for docx.
            if (format == "mm")
                xml = "<map>" + nested(ImportLimits::kMaxTopicDepth + 5, "<node TEXT=\"n\">", "</node>", "") + "</map>";
            else if (format == "xmind")
                xml = "<xmap-content><sheet>" + nested(ImportLimits::kMaxTopicDepth + 5, "<topic><children><topics type=\"attached\">", "</topics></children></topic>", "") + "</sheet></xmap-content>";
            else
                xml = "<ap:Map xmlns:ap=\"a\"><ap:OneTopic>" + nested(ImportLimits::kMaxTopicDepth + 5, "<ap:Topic><ap:SubTopics>", "</ap:SubTopics></ap:Topic>", "") + "</ap:OneTopic></ap:Map>";
        }
        // The mm format is plain XML without an archive, so it is written as it is and never gets
        // to the zip cases.
        if (format == "mm") {
            QFile f(path);
            f.open(QIODevice::WriteOnly);
            // The garbage starts with a zero byte. Its length is therefore passed, as the size of
            // the literal without its terminator; built from the bare pointer, the array would end
            // at that zero and be empty.
            f.write(kind == "garbage" ? QByteArray("\x00\x01\x02 not xml", int(sizeof("\x00\x01\x02 not xml")) - 1) : kind == "empty" ? QByteArray() : xml);
            return path;
        }
        // These are raw bytes and not made by writeZip(). For "empty" the file is just created and
        // nothing is written.
        if (kind == "empty" || kind == "garbage" || kind == "truncatedzip") {
            QFile f(path);
            f.open(QIODevice::WriteOnly);
            // Starts with the signature of a zip entry, so a check of the first four bytes alone
            // would take it for an archive.
            if (kind == "garbage")
                f.write("PK\x03\x04 this is not really a zip");
            if (kind == "truncatedzip") {
                // A whole archive is written next to the case's file first, and at most its first
                // 200 bytes are copied over.
                const QString full = m_dir.filePath("full." + format);
                writeZip(full, {{part, QByteArray(5000, 'a')}});
                QFile g(full);
                g.open(QIODevice::ReadOnly);
                f.write(g.readAll().left(200));
            }
            return path;
        }
        if (kind == "bomb") {
            // 8 MB of zeros: inflated size far beyond the safe ratio
            writeZip(path, {{part, QByteArray(8 * 1024 * 1024, '\0')}});
            return path;
        }
        // The content part is well-formed and comes first. Only the name of the second entry is
        // wrong, and that must be enough to refuse the whole archive.
        if (kind == "dotdot" || kind == "absolute") {
            writeZip(path, {{part, "<x/>"}, {kind == "dotdot" ? "../../evil.txt" : "/tmp/evil.txt", "boom"}});
            return path;
        }
        // writeZip() makes plain entries, so the archive is opened again to turn "link" into a
        // symbolic link. In a zip the content of such an entry is the path it points to.
        if (kind == "symlink") {
            writeZip(path, {{part, "<x/>"}, {"link", "/etc/passwd"}});
            int err = 0;
            zip_t* za = zip_open(QFile::encodeName(path).constData(), 0, &err);
            const zip_int64_t idx = zip_name_locate(za, "link", 0);
            // For entries marked as Unix, the upper 16 bits of the attributes hold the file mode.
            // S_IFLNK with 0777 is 0xA1FF, which becomes 0xA1FF0000 after the shift.
            zip_file_set_external_attributes(za, zip_uint64_t(idx), 0, ZIP_OPSYS_UNIX, zip_uint32_t(S_IFLNK | 0777) << 16);
            // libzip writes changes only on closing, so the path may be returned only after this.
            zip_close(za);
            return path;
        }
        writeZip(path, {{part, xml}});
        return path;
    }

private slots:
    void refused_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("kind");
        const QStringList archives{"xmind", "mmap", "docx"};
        const QStringList common{"empty", "garbage", "xxe", "laughs", "deepxml", "truncatedxml"};
        for (const QString& k : common)
            QTest::newRow(qPrintable("mm " + k)) << "mm" << k;
        QTest::newRow("mm deeptopics") << "mm" << "deeptopics";
        // Each archive format gets the 6 common kinds and 5 that need a zip, which is 33 rows for
        // the three.
        for (const QString& f : archives) {
            for (const QString& k : common + QStringList{"truncatedzip", "bomb", "dotdot", "absolute", "symlink"})
                QTest::newRow(qPrintable(f + " " + k)) << f << k;
        }
        QTest::newRow("xmind deeptopics") << "xmind" << "deeptopics";
        QTest::newRow("mmap deeptopics") << "mmap" << "deeptopics";
        QTest::newRow("missing file") << "mm" << "missing";
    }

    void refused()
    {
        QFETCH(QString, format);
        QFETCH(QString, kind);
        // For "missing" only a path is made up and no file is written.
        const QString path = kind == "missing" ? m_dir.filePath("nothing.mm") : make(format, kind);
        JXView view;
        // One active page without topics is the state to be kept: most importers here get this
        // document to fill, and the checks at the end look for any trace in it.
        JXDocument doc(false);
        doc.createPage(-1);
        doc.setActivePage(0);
        const int docsBefore = JXView::s_documents.size();
        QString error;
        // Starts as true, so only a refusal by the importer can turn it to false.
        bool ok = true;
        if (format == "mm") {
            FreeMindImporter imp(&doc);
            ok = imp.importFreeMindFile(path);
            error = imp.lastError();
        } else if (format == "mmap") {
            MJImporter imp(&doc);
            ok = imp.importMmapFile(path);
            error = imp.lastError();
        } else if (format == "docx") {
            // This importer returns a number instead of a bool. Both -1 and -2 count as a refusal
            // here; ok is then set by hand so that the common checks apply.
            WordImporter imp(&doc, &view, true);
            const int status = imp.importWordFile(path);
            QVERIFY2(status == -1 || status == -2, qPrintable(QString::number(status)));
            ok = false;
            error = imp.lastError();
        } else {
            // Gets the view and not the document, and asks for a page by signal. A refused file
            // must not get that far, so the count has to stay at 0.
            XMImporter imp(&view);
            int asked = 0;
            connect(&imp, &XMImporter::newPage, this, [&] { ++asked; });
            ok = imp.importXmindFile(path);
            error = imp.lastError();
            QCOMPARE(asked, 0);
        }
        QVERIFY(!ok);
        QVERIFY(!error.isEmpty());
        qDebug() << format << kind << error;
        // nothing half-filled: the document is untouched, no document was added
        QCOMPARE(doc.pageCount(), 1);
        QCOMPARE(topicCount(doc.firstPage()), 0);
        // A failed import must not leave the user with a document that wants to be saved.
        QVERIFY(!doc.isModified());
        QCOMPARE(JXView::s_documents.size(), docsBefore);
        QVERIFY(!QFile::exists(m_dir.filePath("../evil.txt")));
    }

    void archiveReasons_data()
    {
        QTest::addColumn<QString>("kind");
        // Part of the error text, not the whole message, so the wording around it may change.
        QTest::addColumn<QString>("reason");
        QTest::newRow("dotdot") << "dotdot" << "outside";
        QTest::newRow("absolute") << "absolute" << "absolute";
        QTest::newRow("symlink") << "symlink" << "link";
        QTest::newRow("bomb") << "bomb" << "ratio";
    }

    void archiveReasons()
    {
        QFETCH(QString, kind);
        ImportArchive a;
        const QString path = make("xmind", kind);
        QByteArray out;
        // Whether open() or read() refuses the archive is left open; one of them must, and error()
        // must then hold the reason.
        const bool ok = a.open(path) && a.read("content.xml", out);
        QVERIFY(!ok);
        QFETCH(QString, reason);
        QVERIFY2(a.error().contains(reason), qPrintable(a.error()));
        // A refused read hands out no partial data.
        QVERIFY(out.isEmpty());
    }

    void entryLimitHoldsWhenSizeLies()
    {
        // a per-call cap smaller than the entry stops the read
        const QString path = m_dir.filePath("big.xmind");
        QVERIFY(writeZip(path, {{"content.xml", QByteArray(300000, 'a')}}, true));
        ImportArchive a;
        QVERIFY(a.open(path));
        QByteArray out;
        // The entry has 300000 bytes and the cap is 1000. The read must fail and leave out empty,
        // not return the first 1000 bytes. The next read, without a cap of its own, gets all of it
        // from the same archive, so a failed read does not spoil the archive for later ones.
        QVERIFY(!a.read("content.xml", out, 1000));
        QVERIFY(out.isEmpty());
        QVERIFY(a.read("content.xml", out));
        QCOMPARE(out.size(), 300000);
    }

    void tspxCannotBeRead()
    {
        const QString path = m_dir.filePath("drawing.tspx");
        QVERIFY(writeZip(path, {{"page1.xml", "<page/>"}}));
        JXView view;
        MMImporter imp(&view);
        int asked = 0;
        connect(&imp, &MMImporter::newDocment, this, [&] { ++asked; });
        const int docsBefore = JXView::s_documents.size();
        // Set to true beforehand, so the false expected below must have been written by the
        // importer.
        bool notMindMap = true;
        QVERIFY(!imp.importTspxFile(path, notMindMap));
        QVERIFY(!notMindMap);
        // The archive itself is readable; the message has to say that the format is the reason.
        QVERIFY(imp.lastError().contains("not public"));
        QCOMPARE(asked, 0);
        QCOMPARE(JXView::s_documents.size(), docsBefore);
    }
};

QTEST_MAIN(TestImporterHostile)
#include "test_importer_hostile.moc"
