// Outline rows from Markdown, HTML and OPML files.
#include <QtTest>

#include "HtmlOutlineReader.h"
#include "MarkdownReader.h"
#include "MdData.h"
#include "OpmlReader.h"

namespace {

// "level:text" per row, with "->parent text" when the row has a parent,
// " @link" and " [note]" when set.
QStringList dump(const MdDataSheet& rows)
{
    QStringList out;
    for (int i = 0; i < rows.count(); ++i) {
        const MdData* r = rows.getAt(i);
        QString s = QStringLiteral("%1:%2").arg(r->level).arg(r->text);
        // A parentId of 0 marks a top-level row. Any higher value must belong to a row of this
        // same sheet, because the lookup result is dereferenced at once.
        if (r->parentId > 0)
            s += QStringLiteral("->") + rows.rowById(r->parentId)->text;
        if (!r->link.isEmpty())
            s += QStringLiteral(" @") + r->link;
        if (!r->noteKey.isEmpty())
            s += QStringLiteral(" [") + r->noteKey + QLatin1Char(']');
        out << s;
    }
    return out;
}

} // namespace

class TestImporterOutline : public QObject
{
    Q_OBJECT
private slots:
    void markdown_data();
    void markdown();
    void html_data();
    void html();
    void opml_data();
    void opml();
    void refusedInput_data();
    void refusedInput();
};

void TestImporterOutline::markdown_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QStringList>("rows");
    // List items continue the level of the heading above them: Goals is at 1, so Ship is at 2 and
    // the indented Beta at 3. A numbered item such as Time is placed like a bullet.
    QTest::newRow("headings and lists")
        << QByteArray("# Plan\n\n## Goals\n- Ship\n  - Beta\n- Test\n\n## Risks\n1. Time\n")
        << QStringList{"0:Plan", "1:Goals->Plan", "2:Ship->Goals", "3:Beta->Ship", "2:Test->Goals", "1:Risks->Plan",
                       "2:Time->Risks"};
    // Levels follow nesting, not the number of # signs. The rank 4 heading comes right after rank
    // 1 and gets level 1, not 3; the later rank 2 heading then returns to Top instead of going
    // under it.
    QTest::newRow("a heading after a list goes under the heading, skipped ranks or not")
        << QByteArray("# Top\n- item\n  - inner\n#### Skipped level\n- under skipped\n## Second\n")
        << QStringList{"0:Top", "1:item->Top", "2:inner->item", "1:Skipped level->Top",
                       "2:under skipped->Skipped level", "1:Second->Top"};
    // The picture leaves only its alternative text. Its address must not compete with the real
    // link for the one link a row holds.
    QTest::newRow("inline markup and links")
        << QByteArray("# **Bold** `code` [site](https://example.org/a) ![pic](http://x/p.png)\n")
        << QStringList{"0:Bold code site pic @https://example.org/a"};
    QTest::newRow("unsafe link dropped")
        << QByteArray("- [click](javascript:alert%281%29)\n") << QStringList{"0:click"};
    // Lines within a paragraph are joined by a space, and separate paragraphs by a line break
    // inside the one note.
    QTest::newRow("paragraph becomes a note")
        << QByteArray("# Title\nFirst line\nsecond line\n\nNext one\n")
        << QStringList{"0:Title [First line second line\nNext one]"};
    // The underlines set the ranks, === above ---. The *** rule gives no row and does not end the
    // section, so item still goes under Sub.
    QTest::newRow("setext headings and rules")
        << QByteArray("Top\n===\n\nSub\n---\n\n***\n- item\n")
        << QStringList{"0:Top", "1:Sub->Top", "2:item->Sub"};
    QTest::newRow("code fence skipped")
        << QByteArray("# A\n```\n# not a heading\n- nor an item\n```\n- real\n")
        << QStringList{"0:A", "1:real->A"};
    // The closing --- ends in CRLF although the opening one ends in LF, so both line endings must
    // be recognised within one file. No carriage return may remain in the texts H and a.
    QTest::newRow("front matter and CRLF")
        << QByteArray("---\ntitle: x\n---\r\n# H\r\n* a\r\n") << QStringList{"0:H", "1:a->H"};
    // The definition stands after its uses, so links can only be resolved once the whole input is
    // known. The full, collapsed and shortcut forms all count, and Docs matches docs regardless of
    // case. An undefined reference stays as literal text, and the definition itself makes no row.
    QTest::newRow("reference links and highlights")
        << QByteArray("# Guide\n\n- See [a link][docs], [docs][] or [Docs]\n- ==highlight== it\n"
                      "- [undefined][none] stays\n\n[docs]: <https://example.org/docs> \"Docs\"\n")
        << QStringList{"0:Guide", "1:See a link, docs or Docs->Guide @https://example.org/docs",
                       "1:highlight it->Guide", "1:[undefined][none] stays->Guide"};
    QTest::newRow("a definition in a code block is code")
        << QByteArray("- [x][y]\n```\n[y]: https://example.org\n```\n") << QStringList{"0:[x][y]"};
    // With no heading or item to attach a note to, the paragraph becomes a row itself.
    QTest::newRow("text without structure") << QByteArray("just words\n") << QStringList{"0:just words"};
    QTest::newRow("empty") << QByteArray() << QStringList{};
}

void TestImporterOutline::markdown()
{
    QFETCH(QByteArray, input);
    QFETCH(QStringList, rows);
    MdDataSheet sheet;
    QVERIFY(MarkdownReader::read(input, sheet));
    QCOMPARE(dump(sheet), rows);
}

void TestImporterOutline::html_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QStringList>("rows");
    QTest::newRow("headings and nested lists")
        << QByteArray("<html><head><title>T</title><style>h1{}</style></head><body>"
                      "<h1>Plan</h1><h2>Goals</h2><ul><li>Ship<ul><li>Beta</li></ul></li><li>Test</li></ul>"
                      "</body></html>")
        << QStringList{"0:Plan", "1:Goals->Plan", "2:Ship->Goals", "3:Beta->Ship", "2:Test->Goals"};
    QTest::newRow("scripts and handlers are not content")
        << QByteArray("<h1 onclick=\"evil()\">Safe</h1><script>document.write('<h1>Bad</h1>')</script>"
                      "<ul><li><a href=\"javascript:evil()\">x</a></li><li><a href='https://e.org'>y</a></li></ul>")
        << QStringList{"0:Safe", "1:x->Safe", "1:y->Safe @https://e.org"};
    QTest::newRow("entities and whitespace")
        << QByteArray("<h1>  A &amp; B&nbsp;&#233;&#x41;\n C </h1>") << QStringList{"0:A & B \u00e9A C"};
    QTest::newRow("paragraphs become notes")
        << QByteArray("<h1>Head</h1><p>Some <b>bold</b> text</p><p>More</p>")
        << QStringList{"0:Head [Some bold text\nMore]"};
    // A new li ends the one before it, while a ul inside an open li nests: deep goes under two,
    // not under one.
    QTest::newRow("unclosed tags") << QByteArray("<ul><li>one<li>two<ul><li>deep")
                                   << QStringList{"0:one", "0:two", "1:deep->two"};
    QTest::newRow("pictures are not fetched")
        << QByteArray("<ul><li><img src=\"http://example.org/p.png\" alt=\"Logo\"> item</li></ul>")
        << QStringList{"0:Logo item"};
    QTest::newRow("stray angle brackets") << QByteArray("<h1>a < b > c</h1><!-- <h1>no</h1> -->")
                                          << QStringList{"0:a < b > c"};
}

void TestImporterOutline::html()
{
    QFETCH(QByteArray, input);
    QFETCH(QStringList, rows);
    MdDataSheet sheet;
    QVERIFY(HtmlOutlineReader::read(input, sheet));
    QCOMPARE(dump(sheet), rows);
}

void TestImporterOutline::opml_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QStringList>("rows");
    QTest::newRow("outline with notes and links")
        << QByteArray("<?xml version=\"1.0\"?><opml version=\"2.0\"><head><title>O</title></head><body>"
                      "<outline text=\"A\" _note=\"note a\"><outline text=\"A1\" url=\"https://e.org/a1\"/></outline>"
                      "<outline title=\"B\" htmlUrl=\"file:///etc/passwd\"/></body></opml>")
        << QStringList{"0:A [note a]", "1:A1->A @https://e.org/a1", "0:B"};
    // Blank lines of an outline stay, as topics without text, and keep what they hold.
    QTest::newRow("outline without text is a topic without text")
        << QByteArray("<opml><body><outline text=\"A\"/><outline text=\"\" created=\"Mon, 1 Jan 2024\"/>"
                      "<outline text=\"\" isComment=\"true\"><outline text=\"C\"/></outline>"
                      "<outline><outline text=\"D\"/></outline><outline text=\"B\"/></body></opml>")
        << QStringList{"0:A", "0:", "0:", "1:C->", "0:", "1:D->", "0:B"};
    QTest::newRow("empty body") << QByteArray("<opml><body/></opml>") << QStringList{};
}

void TestImporterOutline::opml()
{
    QFETCH(QByteArray, input);
    QFETCH(QStringList, rows);
    MdDataSheet sheet;
    QString title;
    QVERIFY(OpmlReader::read(input, sheet, &title));
    QCOMPARE(dump(sheet), rows);
}

void TestImporterOutline::refusedInput_data()
{
    QTest::addColumn<QString>("reader");
    QTest::addColumn<QByteArray>("input");
    // The explicit length keeps the zero bytes: 8 bytes before them plus 3 zeros make 11. Without
    // it the array would stop at the first zero. The HTML row needs its 10 for the same reason.
    QTest::newRow("markdown, binary") << "md" << QByteArray("\x89PNG\r\n\x1a\n\0\0\0", 11);
    QTest::newRow("markdown, not UTF-8") << "md" << QByteArray("# caf\xe9\n");
    QTest::newRow("html, binary") << "html" << QByteArray("<h1>\0</h1>", 10);
    QTest::newRow("opml, truncated") << "opml" << QByteArray("<opml><body><outline text=\"A\">");
    QTest::newRow("opml, entity bomb")
        << "opml" << QByteArray("<!DOCTYPE opml [<!ENTITY a \"aaaa\">]><opml><body><outline text=\"&a;\"/></body></opml>");
    // Well-formed XML is not enough; the root element has to be opml.
    QTest::newRow("opml, other XML") << "opml" << QByteArray("<rss><channel/></rss>");
}

void TestImporterOutline::refusedInput()
{
    QFETCH(QString, reader);
    QFETCH(QByteArray, input);
    MdDataSheet sheet;
    // The row put in beforehand shows whether a refused read touches the sheet. Because the count
    // must still be 1, a reader may neither clear the sheet first nor leave partly read rows
    // behind.
    sheet.append(new MdData(1, QStringLiteral("kept"), 0));
    QString error;
    bool ok = true;
    if (reader == QLatin1String("md"))
        ok = MarkdownReader::read(input, sheet, &error);
    else if (reader == QLatin1String("html"))
        ok = HtmlOutlineReader::read(input, sheet, nullptr, &error);
    else
        ok = OpmlReader::read(input, sheet, nullptr, &error);
    QVERIFY(!ok);
    QVERIFY(!error.isEmpty());
    QCOMPARE(sheet.count(), 1);
}

QTEST_MAIN(TestImporterOutline)
#include "test_importer_outline.moc"
