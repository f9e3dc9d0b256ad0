// Word documents: headings as the topic tree, body as notes, and the
// status codes for files that are not docx, damaged or encrypted.
#include "importer_fixture.h"

#include "JXDocument.h"
#include "JXMMShape.h"
#include "JXPage.h"
#include "JXText.h"
#include "WordImporter.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace ImpTest;

class TestImporterWord : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    // Writes a minimal package into the temporary directory and returns its path, or an empty
    // string when the archive cannot be written. Without the styles part, a style name used in the
    // document has no definition to refer to.
    QString docx(const QString& name, const QByteArray& document, bool withStyles = true)
    {
        QList<QPair<QString, QByteArray>> e{{"[Content_Types].xml", readFixture("word/content_types.xml")},
                                             {"_rels/.rels", readFixture("word/rels.xml")},
                                             {"word/document.xml", document}};
        if (withStyles)
            e.append({"word/styles.xml", readFixture("word/styles.xml")});
        const QString path = m_dir.filePath(name);
        return writeZip(path, e) ? path : QString();
    }

private slots:
    void headingsAndNotes()
    {
        const QString path = docx("report.docx", readFixture("word/document.xml"));
        JXDocument doc(false);
        doc.createPage(-1);
        doc.setActivePage(0);
        // The last argument decides whether body text is kept as notes; withoutBodyNotes imports
        // the same fixture with false.
        WordImporter imp(&doc, nullptr, true);
        QCOMPARE(imp.importWordFile(path), 0);
        JXPage* page = doc.firstPage();
        QCOMPARE(tree(page->centerTopic(true)),
                 QString("Annual Report(Sales(Europe,Asia),Costs(Deep jump),Outline level heading)"));
        QCOMPARE(page->centerTopic(true)->noteHtml(), QString("<p>Intro text.</p>"));
        QCOMPARE(topicByText(page, "Sales")->noteHtml(), QString("<p>Sales grew <b>fast</b>.</p>"));
        // The paragraph and the table after it share one note, in document order.
        const QString europe = topicByText(page, "Europe")->noteHtml();
        QVERIFY(europe.startsWith("<p>Europe body</p><table"));
        QVERIFY(europe.contains("<td>Q1</td><td>10</td>"));
        QVERIFY(!europe.contains("removed"));
        QVERIFY(!topicByText(page, "Asia")->hasNote());
        QVERIFY(doc.isModified());
    }

    void withoutBodyNotes()
    {
        const QString path = docx("nobody.docx", readFixture("word/document.xml"));
        JXDocument doc(false);
        // No page is created beforehand here, yet one is expected after the import, so the
        // importer has to supply it.
        WordImporter imp(&doc, nullptr, false);
        QCOMPARE(imp.importWordFile(path), 0);
        QCOMPARE(doc.pageCount(), 1);
        QVERIFY(!topicByText(doc.firstPage(), "Sales")->hasNote());
    }

    void noHeadings()
    {
        // a document without headings: its paragraphs become main topics under the file name
        const QByteArray body = "<w:document xmlns:w=\"w\"><w:body><w:p><w:r><w:t>first</w:t></w:r></w:p>"
                                "<w:p/><w:p><w:r><w:t>second</w:t></w:r></w:p></w:body></w:document>";
        // The file name without its extension becomes the root text, "plain". The empty paragraph
        // between the two texts must not become a topic.
        const QString path = docx("plain.docx", body, false);
        JXDocument doc(false);
        WordImporter imp(&doc, nullptr, true);
        QCOMPARE(imp.importWordFile(path), 0);
        QCOMPARE(tree(doc.firstPage()->centerTopic(true)), QString("plain(first,second)"));
    }

    void lists_data();
    void lists();
    void failures_data();
    void failures();
};

namespace {

// Paragraphs of a body: "h1:Text" a first-rank heading, "n0:Text" / "n1:Text"
// a numbered item of list level 0 / 1, "s:Text" an item numbered by its
// style, "x:Text" numbering taken away, anything else a body paragraph.
QByteArray wordBody(const QStringList& paragraphs)
{
    QByteArray xml = "<w:document xmlns:w=\"w\"><w:body>";
    for (const QString& p : paragraphs) {
        // Everything before the first colon is the kind, the rest is the text: "n1:Detail one"
        // gives a list item of level 1. A string without a colon, such as "After", matches no kind
        // and has no text part, so the whole string is written as an ordinary paragraph. Text goes
        // into the XML unescaped and must not contain & or <.
        const QString kind = p.section(':', 0, 0);
        const QString text = p.section(':', 1);
        QString ppr;
        if (kind == "h1")
            ppr = "<w:pStyle w:val=\"Heading1\"/>";
        else if (kind == "n0" || kind == "n1")
            ppr = QString("<w:numPr><w:ilvl w:val=\"%1\"/><w:numId w:val=\"1\"/></w:numPr>").arg(kind.at(1));
        else if (kind == "s")
            ppr = "<w:pStyle w:val=\"ListNumber2\"/>";
        else if (kind == "x")
            ppr = "<w:numPr><w:ilvl w:val=\"0\"/><w:numId w:val=\"0\"/></w:numPr>";
        xml += QString("<w:p><w:pPr>%1</w:pPr><w:r><w:t>%2</w:t></w:r></w:p>").arg(ppr, text.isEmpty() ? p : text).toUtf8();
    }
    return xml + "</w:body></w:document>";
}

} // namespace

void TestImporterWord::lists_data()
{
    QTest::addColumn<QStringList>("paragraphs");
    QTest::addColumn<QString>("tree");
    QTest::addColumn<QString>("planNote");
    // The second heading ends the list, so Bullet starts again at the first level, under Later.
    QTest::newRow("two levels under headings")
        << QStringList{"h1:Plan", "n0:First", "n1:Detail one", "n1:Detail two", "n0:Second", "h1:Later", "n0:Bullet"}
        << "lists(Plan(First(Detail one,Detail two),Second),Later(Bullet))" << "";
    // After goes to Plan and not to Step: a list item does not collect the body text that follows
    // it.
    QTest::newRow("a paragraph after a list is the heading's note")
        << QStringList{"h1:Plan", "n0:Step", "After"} << "lists(Plan(Step))" << "<p>After</p>";
    // The level comes from the style definition instead of the paragraph, so this row depends on
    // the styles part that docx() adds by default.
    QTest::newRow("a style's numbering, deeper right after the first level")
        << QStringList{"h1:Plan", "n0:Step", "s:Styled deeper"} << "lists(Plan(Step(Styled deeper)))" << "";
    QTest::newRow("numbering taken away") << QStringList{"h1:Plan", "x:Plain"} << "lists(Plan)" << "<p>Plain</p>";
    // With no heading to hold notes, plain paragraphs become main topics, in order with the list
    // items. Only Sub, one level deeper, is nested.
    QTest::newRow("without headings, in document order")
        << QStringList{"Before", "n0:Item", "n1:Sub", "After"} << "lists(Before,Item(Sub),After)" << "";
}

void TestImporterWord::lists()
{
    QFETCH(QStringList, paragraphs);
    QFETCH(QString, tree);
    QFETCH(QString, planNote);
    // Each row reuses this name because the expected root text, "lists", is taken from it.
    const QString path = docx("lists.docx", wordBody(paragraphs));
    JXDocument doc(false);
    WordImporter imp(&doc, nullptr, true);
    QCOMPARE(imp.importWordFile(path), 0);
    // The fetched column hides the helper of the same name, hence the qualification.
    QCOMPARE(ImpTest::tree(doc.firstPage()->centerTopic(true)), tree);
    // The row without headings has no Plan topic, so its note is not compared.
    if (JXMMShape* plan = topicByText(doc.firstPage(), "Plan"))
        QCOMPARE(plan->noteHtml(), planNote);
}

void TestImporterWord::failures_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("status");
    // A file that is no Word document in docx form gives -1. One that is encrypted, broken or
    // absent gives -2. The .docx extension is the same for all rows, so content has to decide.
    QTest::newRow("text file") << "text" << -1;
    QTest::newRow("legacy doc") << "ole" << -1;
    QTest::newRow("encrypted docx") << "encrypted" << -2;
    QTest::newRow("other zip") << "otherzip" << -1;
    QTest::newRow("truncated zip") << "truncated" << -2;
    QTest::newRow("damaged xml") << "badxml" << -2;
    QTest::newRow("missing file") << "missing" << -2;
}

void TestImporterWord::failures()
{
    QFETCH(QString, kind);
    const QString path = m_dir.filePath(kind + ".docx");
    auto write = [&](const QByteArray& bytes) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    // The 8 signature bytes and 504 zeros make a 512-byte start shared by both OLE rows. Only the
    // stream name appended after it separates the legacy file from the encrypted one.
    const QByteArray ole = QByteArray::fromHex("D0CF11E0A1B11AE1") + QByteArray(504, '\0');
    if (kind == "text") {
        write("just some text");
    } else if (kind == "ole") {
        write(ole + QByteArray("WordDocument"));
    } else if (kind == "encrypted") {
        // The name is written as UTF-16: 14 characters of 2 bytes make 28, without the terminator.
        write(ole + QByteArray(reinterpret_cast<const char*>(u"EncryptionInfo"), 28));
    } else if (kind == "otherzip") {
        QVERIFY(writeZip(path, {{"hello.txt", "hi"}}));
    } else if (kind == "truncated") {
        const QString full = docx("full.docx", readFixture("word/document.xml"));
        QFile f(full);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // A zip keeps its directory at the end. The first 300 bytes therefore still begin like a
        // docx but can no longer be opened as an archive, which is why -2 is expected and not -1.
        write(f.readAll().left(300));
    } else if (kind == "badxml") {
        // The archive itself is complete here; only the document XML breaks off with its elements
        // unclosed.
        QVERIFY(!docx(kind + ".docx", "<w:document xmlns:w=\"w\"><w:body><w:p>").isEmpty());
    }
    JXDocument doc(false);
    // The page made here gives the checks below a known state: one page, no topics, not modified.
    doc.createPage(-1);
    WordImporter imp(&doc, nullptr, true);
    QFETCH(int, status);
    QCOMPARE(imp.importWordFile(path), status);
    QVERIFY(!imp.lastError().isEmpty());
    // the document is left as it was
    QCOMPARE(doc.pageCount(), 1);
    QCOMPARE(topicCount(doc.firstPage()), 0);
    QVERIFY(!doc.isModified());
}

QTEST_MAIN(TestImporterWord)
#include "test_importer_word.moc"
