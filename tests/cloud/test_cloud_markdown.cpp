// Markdown import: the rendered HTML made well-formed, the outline rows read
// from it, and the hand-over to the page.
#include <QProgressDialog>
#include <QPushButton>
#include <QProgressBar>
#include <QtTest>

#include "AppFrame.h"
#include "AppWindow.h"
#include "CefMarkdownDialog.h"
#include "CefMarkdownView.h"
#include "CefViewHandler.h"
#include "JXDocument.h"
#include "JXHyperlink.h"
#include "JXImage.h"
#include "JXLayoutMindmap.h"
#include "JXMMShape.h"
#include "JXPage.h"
#include "JXText.h"
#include "ActionManager.h"
#include "PageEngine.h"
#include "JXView.h"
#include "MdData.h"
#include "MdiTitle.h"
#include "MdiView.h"
#include "ImportCommands.h"
#include "MarkdownPieces.h"
#include "TestConfigDir.h"
#include "TestSupport.h"
#include "TestWebEngine.h"
#include "markdown_previous_passes.h"

#include <random>

namespace {

// Returns true only when the file opened and write() took all the bytes. The local QFile closes on
// return, which flushes its buffer, so callers can read the file straight away. It is opened
// without the Text flag, so CR LF in the data reaches the disk unchanged.
bool writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& data)
{
    QFile file(dir.filePath(name));
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

// Copy of the three MdData fields that the tests compare, taken so that results outlive the view's
// sheet. The parent is a row id counted from 1, with 0 for a row that has none: in rows "A",
// "one", "two" nested in each other, the parents are 0, 1, 2.
struct Row
{
    int level;
    int parent;
    QString text;
};

// Rendered HTML as the page gives it, in pieces joined at random: tags,
// text, white space, stray angle brackets, formulas and taken-out blocks.
QString generatedHtml(std::mt19937& rnd, int pieces)
{
    // Opening and closing tags are separate entries, so a random run of them is mostly unbalanced.
    // Beside them stand the inputs each pass reacts to: blocks already emptied, formula spans,
    // repeated attributes, colons inside and outside tags, lone brackets, a no-break space and a
    // character made of two UTF-16 units. The list is static and built once for thousands of
    // calls.
    static const QStringList parts{
        "<p>", "</p>", "<li>", "</li>", "<ul>\n", "</ul>\n", "<ol start=\"3\">", "</ol>", "text", "two words", " ",
        "\n", "\t", "<strong>", "</strong>", "<em>", "</em>", "<code>", "</code>", "<a href=\"https://x.org/a b\">",
        "</a>", "<span class=\"editormd-tex\">", "<span>", "</span>", "<p class=\"editormd-tex\">", "x^2",
        "<pre></pre>", "<table></table>", "<h1>", "</h1>", "<blockquote>\n", "</blockquote>", "<div class=\"n\">",
        "</div>", "<img src=\"a.png\"/>", "<br/>", "&amp;", "<", ">", "a < b", "c > d", "< sp>", "<>",
        QString::fromUtf8("é"), QString::fromUtf8("\xF0\x9F\x98\x80"), QString(QChar(0x00A0)), "</ab>", "<b>",
        "<p class=\"a\" class=\"b\">", "<td align=\"l\" id=\"i\" align=\"r\">", " class=\"c\"", "<!x a=1 a=2>",
        "a long run of text between the tags", "<q x=1 x=2>", "<svg xlink:href=\"#a\">", "a:b", "\r",
        "<a href=\"http://x.org/a:b\" x:y=\"1\">", "<p\r class=\"a:b\">", ":", "<x:y z:>"};
    // The distribution includes both of its bounds, hence size() - 1; with size() the call to at()
    // below could run past the end.
    std::uniform_int_distribution<int> pick(0, parts.size() - 1);
    QString out = QStringLiteral("<MD>");
    for (int i = 0; i < pieces; ++i)
        out += parts.at(pick(rnd));
    return out + QStringLiteral("</MD>");
}

} // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data supplies the rows for the
// slot of the same name without that ending. Tests of the HTML work use a bare CefMarkdownView and
// feed it HTML directly. Tests of a real rendering run a CefMarkdownDialog and return early when
// webEngineOrSkip() says there is no engine. The remaining ones pass the view's rows on to a
// JXView and look at the topics.
class TestCloudMarkdown : public QObject
{
    Q_OBJECT

private:
    // The HTML and row texts of a Markdown text imported through the dialog,
    // cut into pieces of pieceBytes (at most maxPieces; 1: whole).
    static bool imported(CefMarkdownDialog& dialog, const QString& text, int pieceBytes, int maxPieces, QString* html,
                         QStringList* texts)
    {
        // The directory is removed when this function returns, which is after exec() has ended, so
        // the file exists for the whole import. If writing or loading fails, the function returns
        // before html and texts are cleared, and they keep what the caller had in them.
        QTemporaryDir dir;
        if (!writeFile(dir, "p.md", text.toUtf8()) || !dialog.loadMarkdownFile(dir.filePath("p.md")))
            return false;
        // The callers use 1 byte with at most 1 piece to get the text rendered whole, and 1 byte
        // with at most 24 pieces to get it cut as often as allowed.
        dialog.setPieces(pieceBytes, maxPieces);
        html->clear();
        texts->clear();
        // The lambda refers to this call's own parameters, so the connection must go before the
        // function returns. Callers run several imports through one dialog, and a connection left
        // behind would write through references that no longer exist. The row texts are copied
        // because the sheet belongs to the sender.
        const QMetaObject::Connection c = connect(&dialog, &CefMarkdownDialog::outputHtml,
                                                  [&](QString h, MdDataSheet& sheet, QString, bool) {
                                                      *html = h;
                                                      for (int i = 0; i < sheet.count(); ++i)
                                                          *texts << sheet.getAt(i)->text;
                                                  });
        // exec() blocks until the import has an outcome, so html and texts are filled by the time
        // it returns. A run that ends in any other way than Imported sends no signal here and
        // leaves both empty, as cleared above.
        dialog.exec();
        disconnect(c);
        return dialog.outcome() == CefMarkdownDialog::Imported;
    }

    // Runs the whole chain of passes on a fresh view, so nothing is carried over between calls.
    // The blocks that were taken out are handed back only if the caller asks for them.
    static QString normalized(const QString& html, QStringList* blocks = nullptr)
    {
        CefMarkdownView view(nullptr, nullptr, 13, QString());
        QStringList b;
        const QString out = view.normalize(html, b);
        if (blocks)
            *blocks = b;
        return out;
    }
    // Relies on cefExportToMap() having filled rows() when it returns, which holds for a view that
    // reads at once. After setReadApart(true) the rows come later, and a test has to wait for
    // exportHtml instead.
    static QList<Row> rowsOf(CefMarkdownView& view, const QString& html)
    {
        view.cefExportToMap(html);
        QList<Row> out;
        for (int i = 0; i < view.rows().count(); ++i) {
            const MdData* r = view.rows().getAt(i);
            out.append({r->level, r->parentId, r->text});
        }
        return out;
    }

private slots:
    void normalisation_data()
    {
        // Each row gives the rendered HTML, the exact well-formed text expected, and the blocks
        // moved out of it in the order of their places. An empty list says that nothing may be
        // taken out.
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QStringList>("blocks");
        // A lower-case break turns into the mark #$# inside the text, so "a" and "b" stay one text
        // and need no wrapping. The upper-case form in the next row stays a tag: it is closed as
        // <BR/>, and the two texts beside it are then each wrapped in <md>.
        QTest::newRow("line break") << "<p>a<br>b</p>" << "<MD><p>a#$#b</p></MD>" << QStringList();
        QTest::newRow("upper-case line break") << "<p>a<BR>b</p>" << "<MD><p><md>a</md><BR/><md>b</md></p></MD>"
                                               << QStringList();
        // The prefix's colon becomes an underscore, as an XML parser that knows namespaces would
        // refuse a prefix that was never declared. The row after it shows the limit of the rule:
        // colons within a quoted value, as in a web address, must not change.
        QTest::newRow("prefixed attribute") << "<svg xlink:href=\"#a\"></svg>" << "<MD><svg xlink_href=\"#a\"></svg></MD>"
                                            << QStringList();
        QTest::newRow("colon in a value stays") << "<a href=\"http://x.example/a:b\">t</a>"
                                                << "<MD><a href=\"http://x.example/a:b\">t</a></MD>" << QStringList();
        // The last of two equal attributes wins and the first is overwritten with blanks, because
        // XML forbids a repeated attribute. The tag keeps its length: the 11 characters of
        // class="aaa" become 11 blanks, which with the blank on either side make the 13 in the
        // expected text.
        QTest::newRow("two class attributes") << "<p class=\"aaa\" class=\"bbb\">x</p>"
                                              << "<MD><p             class=\"bbb\">x</p></MD>" << QStringList();
        // The whole block moves to the list and an empty <pre></pre> marks its place. The bare "<"
        // of the code therefore does not stand in the text that has to be well-formed.
        QTest::newRow("code block") << "<pre><code>a < b\n</code></pre>" << "<MD><pre></pre></MD>"
                                    << QStringList{"<pre><code>a < b\n</code></pre>"};
        // A text that shares its parent with an element is wrapped in <md>, so that each text has
        // an element of its own. The blanks beside the bold run belong to the texts and stay
        // inside the wrappers. A text alone in its parent, as in the first row, is left bare.
        QTest::newRow("text beside a bold run")
            << "<p>Hello <strong>world</strong>!</p>"
            << "<MD><p><md>Hello </md><strong>world</strong><md>!</md></p></MD>" << QStringList();
        QTest::newRow("picture closed") << "<p><img src=\"a.png\" alt=\"a\"></p>"
                                        << "<MD><p><img src=\"a.png\" alt=\"a\"/></p></MD>" << QStringList();
        // The inner span has to be counted. Ending the formula at the first </span> would cut it
        // after "b" and leave "c</span>" behind in the paragraph.
        QTest::newRow("nested math span")
            << "<p><span class=\"editormd-tex\">a<span>b</span>c</span></p>"
            << "<MD><p><span class=\"editormd-tex\"></span></p></MD>"
            << QStringList{"<span class=\"editormd-tex\">a<span>b</span>c</span>"};
        // One </span> is lacking here, so the count never gets back to zero. The formula then ends
        // before the paragraph's closing tag, and the placeholder left behind is a complete
        // element, which keeps the paragraph balanced.
        QTest::newRow("unbalanced math span ends")
            << "<p><span class=\"editormd-tex\">a<span>b</span></p>" << "<MD><p><span class=\"editormd-tex\"></span></p></MD>"
            << QStringList{"<span class=\"editormd-tex\">a<span>b</span>"};
        // Half of a surrogate pair on its own is no character and cannot stand in well-formed XML.
        // It is replaced one for one by U+FFFD, and the text around it stays.
        QTest::newRow("lone surrogate") << QString("<p>a") + QChar(0xD800) + QString("</p>")
                                        << QString("<MD><p>a") + QChar(QChar::ReplacementCharacter) + QString("</p></MD>")
                                        << QStringList();
        // White space alone gives an empty result without even the <MD> wrapper, so an empty
        // render can be told from one with content.
        QTest::newRow("empty render") << "  \n" << "" << QStringList();
        // Several texts within one parent are wrapped one by one, before, between and after the
        // inline elements, with their blanks kept. The second list item begins with an element, so
        // only the text after it gets a wrapper.
        QTest::newRow("loose texts in a row")
            << "<ul><li>a <em>b</em> c <code>d</code> e</li><li><strong>f</strong> g</li></ul><p>h <a href=\"x\">i</a></p>"
            << "<MD><ul><li><md>a </md><em>b</em><md> c </md><code>d</code><md> e</md></li><li><strong>f</strong><md> "
               "g</md></li></ul><p><md>h </md><a href=\"x\">i</a></p></MD>"
            << QStringList();
        // HTML leaves img, hr and input unclosed, which XML does not allow. The slash is added
        // whatever the case of the tag name, and the name's own case is kept: IMG stays IMG. The
        // text between the two rules stands directly in <MD> beside elements, so it is wrapped
        // too.
        QTest::newRow("void elements closed")
            << "<p><img src=\"a\"><IMG src=\"b\"></p><hr><input disabled=\"\" type=\"checkbox\"> t<hr>"
            << "<MD><p><img src=\"a\"/><IMG src=\"b\"/></p><hr/><input disabled=\"\" type=\"checkbox\"/><md> t</md><hr/></MD>"
            << QStringList();
        QTest::newRow("attribute debris") << "<p a=\"=\" \" >x</p><p b=\"=\"\">y</p>"
                                          << "<MD><p a=>x</p><p b=>y</p></MD>" << QStringList();
        // White space alone between two tags is no loose text: it is neither wrapped nor dropped.
        // Dropping it would join the words "a" and "b".
        QTest::newRow("spaces between tags stay") << "<p><em>a</em> <em>b</em></p><p> </p>"
                                                  << "<MD><p><em>a</em> <em>b</em></p><p> </p></MD>" << QStringList();
    }
    void normalisation()
    {
        QFETCH(QString, html);
        QFETCH(QString, expected);
        QFETCH(QStringList, blocks);
        QStringList taken;
        QCOMPARE(normalized(html, &taken), expected);
        QCOMPARE(taken, blocks);
    }

    // Inline formulas before and after block formulas: each formula is taken
    // in the order of its place, so each comes back to its own topic.
    void formulasAreTakenInTheirOrder()
    {
        // Inline and block formulas alternate here on purpose. Taking all the spans first and the
        // blocks afterwards would give x^2, y^2, z^2, F1, F2, and the second placeholder would
        // then get y^2 instead of F1.
        const QString span = QStringLiteral("<span class=\"editormd-tex\">%1</span>");
        const QString block = QStringLiteral("<p class=\"editormd-tex\">%1</p>");
        QString text = QStringLiteral("<MD><p>a ") + span.arg("x^2") + QStringLiteral(" end</p>") + block.arg("F1")
                       + QStringLiteral("<p>") + span.arg("y^2") + QStringLiteral("</p>") + block.arg("F2")
                       + QStringLiteral("<p>b ") + span.arg("z^2") + QStringLiteral("</p></MD>");
        QStringList blocks;
        CefMarkdownView::takeMath(text, blocks);
        QCOMPARE(blocks, QStringList({span.arg("x^2"), block.arg("F1"), span.arg("y^2"), block.arg("F2"), span.arg("z^2")}));
        // The placeholders keep their tag and class and lose only their content, so the text still
        // shows where each formula stood and whether it was inline or a block.
        const QString p = QStringLiteral("<p class=\"editormd-tex\"></p>");
        const QString s = QStringLiteral("<span class=\"editormd-tex\"></span>");
        QCOMPARE(text, QStringLiteral("<MD><p>a ") + s + QStringLiteral(" end</p>") + p + QStringLiteral("<p>") + s
                           + QStringLiteral("</p>") + p + QStringLiteral("<p>b ") + s + QStringLiteral("</p></MD>"));
    }

    // The one-pass forms of two passes give the texts of their earlier forms:
    // loose text between blocks, in lists, beside code and table blocks, in
    // HTML blocks, with stray brackets and white space of every kind.
    void passesGiveTheirEarlierTexts_data()
    {
        // There is no column for the expected text: the functions in the namespace previous
        // compute it from the same input. Most rows carry the <MD> wrapper themselves, since the
        // passes are called one by one here and not through normalize().
        QTest::addColumn<QString>("html");
        QTest::newRow("empty") << "";
        QTest::newRow("loose text between blocks") << "<MD><h1>A</h1>\ntext\n<ul>\n<li>x</li>\n</ul>\nmore<p>p</p></MD>";
        QTest::newRow("list with runs") << "<MD><ul>\n<li>item <strong>b</strong> tail</li>\n<li><p>loose</p>\n</li>\n</ul></MD>";
        QTest::newRow("nested lists") << "<MD><ol start=\"2\"><li>a<ul><li>b <em>c</em></li></ul>d</li></ol></MD>";
        QTest::newRow("code blocks taken out") << "<MD><p>before</p><pre></pre>after<pre></pre>\n<p>x</p></MD>";
        QTest::newRow("html block") << "<MD><div class=\"note\">raw <b>html</b> text</div>\n<!-- c -->tail</MD>";
        QTest::newRow("tables") << "<MD><table></table>\n<p>x</p><table><thead><tr><th>a</th></tr></thead><tbody><tr>"
                                   "<td>1</td><td> </td></tr></tbody></table></MD>";
        QTest::newRow("formulas") << "<MD><p>a <span class=\"editormd-tex\">x<span>y</span>z</span> b</p>"
                                     "<p class=\"editormd-tex\">\\frac{a}{b}</p><p class=\"editormd-tex\"></p></MD>";
        // The span is opened twice and closed once, so both forms have to agree on where such a
        // formula stops and what is left of the tail behind it.
        QTest::newRow("unbalanced formula") << "<MD><p><span class=\"editormd-tex\">a<span>b</span></p>tail</MD>";
        QTest::newRow("tag with a leading space") << "<MD>< p>x</p>y<q></MD>";
        // Here </ab> ends in the name of the open <b>. A search that looked only at the end of the
        // closing tag would take it for </b>, so the row holds the two forms to the same answer.
        QTest::newRow("closing tag ends in the word") << "<MD><b>x</ab><li>a</li><li>b</li><em>e</em></MD>";
        // Tab, line feed, blank, no-break space (U+00A0) and ideographic space (U+3000) are put
        // between tags, as the two forms must agree on which characters count as white space.
        QTest::newRow("white space only") << "<MD><p>\t\n</p><p> </p>" + QString(QChar(0x00A0)) + "<p>" + QChar(0x3000) + "</p></MD>";
        QTest::newRow("stray brackets") << "<MD><p>a > b</p><p>c < d</p>x<y>z<<a>>b<c><>q<r>s<t</MD>";
        // The text stops inside a tag, with neither a ">" nor the closing </MD>. A pass that scans
        // for the end of a tag has to stop at the end of the string.
        QTest::newRow("unclosed at the end") << "<MD><p>a<b";
        QTest::newRow("pictures and breaks") << "<MD><p>a<img src=\"a.png\"/>b<br/>c</p></MD>";
        QTest::newRow("non-Latin text") << QString::fromUtf8("<MD><p>标题 \xF0\x9F\x98\x80 <em>é</em> x</p></MD>");
        QTest::newRow("lone surrogate") << QString("<MD><p>a") + QChar(0xD800) + "<b>c</b></p></MD>";
        // Covers three equal attributes with another one between them, a tag that is not
        // lower-case and begins with "!", and values without quotes. The long text before the
        // first tag puts that tag far from the start of the string.
        QTest::newRow("repeated attributes") << "<MD>long text before the tag <p class=\"a\" class=\"b\" id=\"x\" class=\"c\">t</p>"
                                                "<td align=\"left\" align=\"right\">1</td><!DOCTYPE a=1 a=2><a b=1 b=2></MD>";
        QTest::newRow("attributes without values") << "<MD><input disabled=\"\" disabled=\"\" type=\"checkbox\"/>"
                                                      "<x -a=1 -a=2 q=1 q=2 >y</x></MD>";
        // ten characters in the tag are left, eleven are looked at
        QTest::newRow("short tags") << "<MD><a bb=1 bb=>x</a><a bb=1 bb=2>y</a></MD>";
        // Colons stand in names, in a value, at the start and the end of an attribute, after a
        // carriage return or line feed inside the tag, and in a tag that is never closed.
        QTest::newRow("colons in tags") << "<MD><svg xlink:href=\"#a\" a:b c:>x</svg><a href=\"http://e.org/a:b\">y</a>"
                                           "<p\rx:y>z</p><q\na:b><r a:b</MD>";
    }
    void passesGiveTheirEarlierTexts()
    {
        // The passes change their string in place, so each comparison starts from two new copies
        // of the input. Passing one string through all of them would let a difference in one pass
        // hide or cause a difference in the next.
        QFETCH(QString, html);
        QString wrapped = html;
        QString before = html;
        CefMarkdownView::wrapLooseText(wrapped);
        previous::wrapLooseText(before);
        QCOMPARE(wrapped, before);
        // For the formulas the list of blocks counts as much as the text: the same placeholders
        // with the blocks in another order would put formulas on the wrong topics.
        QString math = html;
        QStringList blocks;
        QString mathBefore = html;
        QStringList blocksBefore;
        CefMarkdownView::takeMath(math, blocks);
        previous::takeMath(mathBefore, blocksBefore);
        QCOMPARE(math, mathBefore);
        QCOMPARE(blocks, blocksBefore);
        QString repeated = html;
        QString repeatedBefore = html;
        CefMarkdownView::blankRepeatedAttributes(repeated);
        previous::blankRepeatedAttributes(repeatedBefore);
        QCOMPARE(repeated, repeatedBefore);
        QString duplicate = html;
        QString duplicateBefore = html;
        CefMarkdownView::blankDuplicateAttributes(duplicate);
        previous::blankDuplicateAttributes(duplicateBefore);
        QCOMPARE(duplicate, duplicateBefore);
        QString colons = html;
        QString colonsBefore = html;
        CefMarkdownView::replaceTagColons(colons);
        previous::replaceTagColons(colonsBefore);
        QCOMPARE(colons, colonsBefore);
    }
    void passesGiveTheirEarlierTextsOnGeneratedHtml()
    {
        // The fixed seed makes a failure come back on the next run with the same standard library.
        // The number of pieces runs from 1 to 40 and starts again: round 0 gives 1, round 39 gives
        // 40, round 40 gives 1, so that 3000 rounds try each length 75 times.
        std::mt19937 rnd(11);
        for (int round = 0; round < 3000; ++round) {
            const QString html = generatedHtml(rnd, 1 + round % 40);
            QString wrapped = html;
            QString before = html;
            CefMarkdownView::wrapLooseText(wrapped);
            previous::wrapLooseText(before);
            // The generated HTML is the failure message, so a failing text can be copied into the
            // table above as a row of its own.
            QVERIFY2(wrapped == before, qPrintable(html));
            QString math = html;
            QString mathBefore = html;
            QStringList blocks, blocksBefore;
            CefMarkdownView::takeMath(math, blocks);
            previous::takeMath(mathBefore, blocksBefore);
            QVERIFY2(math == mathBefore && blocks == blocksBefore, qPrintable(html));
            QString repeated = html;
            QString repeatedBefore = html;
            CefMarkdownView::blankRepeatedAttributes(repeated);
            previous::blankRepeatedAttributes(repeatedBefore);
            QVERIFY2(repeated == repeatedBefore, qPrintable(html));
            QString duplicate = html;
            QString duplicateBefore = html;
            CefMarkdownView::blankDuplicateAttributes(duplicate);
            previous::blankDuplicateAttributes(duplicateBefore);
            QVERIFY2(duplicate == duplicateBefore, qPrintable(html));
            QString colons = html;
            QString colonsBefore = html;
            CefMarkdownView::replaceTagColons(colons);
            previous::replaceTagColons(colonsBefore);
            QVERIFY2(colons == colonsBefore, qPrintable(html));
        }
    }

    // Rows read off the window's thread are the rows read at once; a reading
    // stopped half way sends nothing.
    void rowsReadApartAreTheRowsReadAtOnce()
    {
        // Each section holds six blocks: a heading, three list items, a paragraph and a code
        // block. That makes 2400 in 400 sections, and the check for more than 2000 rows shows that
        // the reading did not lose most of them, since two short results could also be equal.
        QString html;
        for (int i = 0; i < 400; ++i)
            html += QStringLiteral("<h1>S%1</h1>\n<ul>\n<li>a <strong>b</strong> %1</li>\n<li>c<ul><li>d</li></ul></li>\n</ul>\n"
                                   "<p>p <span class=\"editormd-tex\">x^2</span> q</p>\n<pre><code>c\n</code></pre>\n")
                        .arg(i);
        CefMarkdownView atOnce(nullptr, nullptr, 13, QString());
        const QList<Row> expected = rowsOf(atOnce, html);
        QVERIFY(expected.size() > 2000);
        CefMarkdownView apart(nullptr, nullptr, 13, QString());
        // Has to be set before cefExportToMap(), which then returns while the reading is still
        // going on. The spy is made before the start as well, so the signal cannot slip by.
        apart.setReadApart(true);
        QSignalSpy done(&apart, &CefMarkdownView::exportHtml);
        apart.cefExportToMap(html);
        // Still reading right after the call, which a view that reads at once would not be. No
        // events run between here and wait(), and this matters because wait() only reports a
        // signal that comes while it is waiting.
        QVERIFY(apart.isReading());
        QVERIFY(done.wait(30000));
        QVERIFY(!apart.isReading());
        QList<Row> got;
        for (int i = 0; i < apart.rows().count(); ++i) {
            const MdData* r = apart.rows().getAt(i);
            got.append({r->level, r->parentId, r->text});
        }
        // The sizes are compared first because the loop indexes both lists, and a shorter list of
        // expected rows would be read past its end.
        QCOMPARE(got.size(), expected.size());
        for (int i = 0; i < got.size(); ++i) {
            QCOMPARE(got.at(i).level, expected.at(i).level);
            QCOMPARE(got.at(i).parent, expected.at(i).parent);
            QCOMPARE(got.at(i).text, expected.at(i).text);
        }
        // Progress stands at 1000 when the reading is done and stays there afterwards.
        QCOMPARE(apart.readingProgress(), 1000);
        // Stopped: no rows and no signal, even once the events have run.
        apart.cefExportToMap(html);
        // Stopping comes straight after starting, while the work is under way. The rows have to be
        // empty at once, and the events are then run so that a result already queued would get its
        // chance to arrive. The count of 1 is the signal of the first, completed reading.
        apart.stopReading();
        QVERIFY(!apart.isReading());
        QCOMPARE(apart.rows().count(), 0);
        QCoreApplication::processEvents();
        QCOMPARE(done.count(), 1);
        // An empty render ends as before.
        QSignalSpy nothing(&apart, &CefMarkdownView::nothingRendered);
        // On a view that reads apart, the report of an empty render also comes through the event
        // loop, so it has to be waited for.
        apart.cefExportToMap(QStringLiteral("  "));
        QVERIFY(nothing.wait(10000));
    }

    // A file that cannot be imported is said in words, and the open maps stay.
    void fileThatCannotBeImportedSaysWhy_data()
    {
        // The flag picks the way of failing: a file above the size limit, or a page that gives no
        // answer within the time allowed. The second column is a part of the message the user has
        // to see.
        QTest::addColumn<bool>("large");
        QTest::addColumn<QString>("said");
        QTest::newRow("too large") << true << "too large to import";
        QTest::newRow("page too slow") << false << "took too long";
    }
    void fileThatCannotBeImportedSaysWhy()
    {
        QFETCH(bool, large);
        QFETCH(QString, said);
        // Only the slow page needs an engine. The file that is too large is turned down for its
        // size, so that row runs everywhere.
        if (!large && !webEngineOrSkip())
            return;
        TestConfigDir config;
        QTemporaryDir dir;
        QVERIFY(writeFile(dir, "notes.md", "# Notes\n\n- one\n- two\n"));
        if (large) {
            QFile file(dir.filePath("notes.md"));
            // Grows the file to one byte above the limit without writing that much data, which
            // tests the limit at its edge.
            QVERIFY(file.resize(ImportCommands::kMaxMarkdownBytes + 1));
        }
        const auto mainWindow = makeMainWindow();
        AppFrame& frame = *AppFrame::of(mainWindow.get());
        mainWindow->show();
        frame.mdiView()->newDocument(QString());
        const int documents = frame.tabStrip()->count();
        // The page never gets the text, so it never answers.
        CefMarkdownDialog* dialog = CefMarkdownDialog::reusable(mainWindow.get());
        // The null slot removes all connections of this signal to the dialog, so the text is not
        // sent once the page has loaded. The test depends on the command using this same window's
        // dialog: on any other one, neither this nor the timeout below would have an effect.
        disconnect(dialog->view(), &CefMarkdownView::loadFinished, dialog, nullptr);
        dialog->setTimeout(50);
        // The answer is set up before the command runs, because a modal message box blocks inside
        // the call and nothing after it would get a turn to close the box.
        ModalResponder responder;
        responder.answer(QMessageBox::Ok);
        QVERIFY(!frame.commands<ImportCommands>()->importOutlineFile(dir.filePath("notes.md"), true));
        QVERIFY(responder.waitDone());
        // Exactly one message is expected. It has to name the file and the reason, and must not
        // fall back on the wording "did not answer". The tab count shows that no document was
        // opened or closed on the way.
        QCOMPARE(responder.seen().size(), 1);
        QVERIFY2(responder.seen().first().contains(said), qPrintable(responder.seen().first()));
        QVERIFY(responder.seen().first().contains("notes.md"));
        QVERIFY(!responder.seen().first().contains("did not answer"));
        QCOMPARE(frame.tabStrip()->count(), documents);
        QVERIFY(!dialog->isVisible());
    }

    // An import that takes over a second shows its progress, and its Cancel
    // ends the import at once, with no rows and no message.
    void slowImportShowsProgressAndCancels()
    {
        if (!webEngineOrSkip())
            return;
        QWidget window;
        window.resize(400, 300);
        window.show();
        // The same window is parent and placement here, so the test can check below that the
        // progress dialog belongs to it. With loadFinished disconnected the page never gets its
        // text, and only Cancel or the timeout can end the run.
        CefMarkdownDialog dialog(&window, &window);
        disconnect(dialog.view(), &CefMarkdownView::loadFinished, &dialog, nullptr);
        int rows = 0;
        connect(&dialog, &CefMarkdownDialog::outputHtml, this, [&rows] { ++rows; });
        QElapsedTimer clock;
        // Starts at -1, so that the comparison further down fails if the progress never appeared.
        qint64 shownAfter = -1;
        bool modal = false;
        QTimer watch;
        // This runs inside the event loop of exec(). dialog.progress() is null until the progress
        // is shown, so the 20 ms timer polls for it and notes the time of the first sight. The
        // timer is stopped before the click, so Cancel is pressed only once.
        connect(&watch, &QTimer::timeout, this, [&] {
            if (QProgressDialog* progress = dialog.progress()) {
                shownAfter = clock.elapsed();
                modal = progress->windowModality() == Qt::WindowModal && progress->parentWidget() == &window;
                watch.stop();
                // as the user does (cancel() itself only resets the bar)
                if (auto* button = progress->findChild<QPushButton*>())
                    button->click();
            }
        });
        watch.start(20);
        clock.start();
        dialog.exec();
        QCOMPARE(int(dialog.outcome()), int(CefMarkdownDialog::Canceled));
        // The 50 ms leave room for timers that fire a little early. The check against the default
        // timeout below shows that the click ended the import and not the time running out.
        QVERIFY(shownAfter >= CefMarkdownDialog::kProgressAfterMs - 50);
        QVERIFY(modal);
        QVERIFY(clock.elapsed() < CefMarkdownDialog::kDefaultTimeoutMs);
        QCOMPARE(rows, 0);
        QVERIFY(!dialog.progress());
        QVERIFY(!dialog.isVisible());
    }

    // Where a text may be cut: before a line that starts a block of its own
    // after an empty line, or between list items.
    void cutsBetweenBlocks_data()
    {
        // The bar in each text marks the place asked about and is removed before the call. The
        // expected cut is stored as a plain number.
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("cut");
        // The values go through int variables because the test table checks the type of each value
        // against its column, and the column is declared as int.
        const int none = MarkdownPieces::NoCut, blank = MarkdownPieces::BlankLineCut, item = MarkdownPieces::ListItemCut;
        QTest::newRow("after an empty line") << "a\n\n|b" << blank;
        QTest::newRow("heading after an empty line") << "a\n\n|# h" << blank;
        QTest::newRow("within a paragraph") << "a\n|b" << none;
        QTest::newRow("indented after an empty line") << "a\n\n|    b" << none;
        QTest::newRow("tab after an empty line") << "a\n\n|\tb" << none;
        // An empty line between two items makes a list loose, which changes how its items are
        // rendered. The place is therefore no cut, although it comes after an empty line and
        // before a list marker. Without the empty line, as in the next row, it is one.
        QTest::newRow("list item after an empty line") << "- a\n\n|- b" << none;
        QTest::newRow("between list items") << "- a\n|- b" << item;
        QTest::newRow("between ordered items") << "1. a\n|2) b" << item;
        QTest::newRow("item after trailing blanks") << "- a  \n|- b" << none;
        QTest::newRow("empty item") << "- a\n|-\n" << item;
        // A marker needs a blank or the end of the line behind it. "-b" is ordinary text that
        // continues the item, while the bare "-" in the row above is an empty item.
        QTest::newRow("not a marker") << "- a\n|-b" << none;
        // Markdown allows at most nine digits in the number of an ordered item, so a line with ten
        // is plain text and belongs to the item before it.
        QTest::newRow("ten digits") << "- a\n|1234567890. b" << none;
        QTest::newRow("empty line itself") << "a\n|\nb" << none;
        QTest::newRow("middle of a line") << "ab|c" << none;
    }
    void cutsBetweenBlocks()
    {
        QFETCH(QString, text);
        QFETCH(int, cut);
        // With the bar gone, its index is that of the first character after the cut. In "a\n\n|b"
        // the bar stands at 3, and after its removal 3 is the position of "b".
        const int at = text.indexOf('|');
        text.remove(at, 1);
        QCOMPARE(int(MarkdownPieces::cutBefore(text, at)), cut);
    }

    // The pieces cover the text in order, each cut where cutBefore allows,
    // and know whether a formula's closing "$$" follows them.
    void piecesCoverTheText()
    {
        // Every section has a fenced block with an empty line in it, and the only formula stands
        // at the very end. The place of that formula is what the checks on closerAfter rely on.
        QString text;
        for (int i = 0; i < 200; ++i)
            text += QStringLiteral("# S%1\n\n- a\n- b\n\n```\nc\n\nd\n```\n\n").arg(i);
        text += QStringLiteral("$$\nx\n$$\n\ntail\n");
        const QVector<MarkdownPieces::Piece> pieces = MarkdownPieces::split(text, 7);
        QCOMPARE(pieces.size(), 7);
        // Runs along with the pieces as the place where the next one has to start. Together with
        // the final comparison against the text's size it proves that the pieces leave no gap and
        // do not overlap.
        int at = 0;
        for (const MarkdownPieces::Piece& p : pieces) {
            QCOMPARE(p.start, at);
            QVERIFY(p.length > 0);
            // The flag may only be set where the piece was cut between two list items. The first
            // piece starts at 0, where nothing was cut, so at > 0 is tested before cutBefore() is
            // asked.
            QCOMPARE(p.afterListItem, at > 0 && MarkdownPieces::cutBefore(text, at) == MarkdownPieces::ListItemCut);
            QVERIFY(at == 0 || MarkdownPieces::cutBefore(text, at) != MarkdownPieces::NoCut);
            at += p.length;
        }
        QCOMPARE(at, text.size());
        // The one formula lies at the end of the text, so all pieces but the last have its closing
        // mark behind them. The last may claim so only if it starts before the formula itself.
        for (int k = 0; k + 1 < pieces.size(); ++k)
            QVERIFY(pieces.at(k).closerAfter);
        QVERIFY(!pieces.last().closerAfter || pieces.last().start < text.indexOf("$$\nx"));
        // The number asked for is an upper limit: a paragraph offers no place to cut, so four
        // pieces asked for give one.
        QCOMPARE(MarkdownPieces::split(QStringLiteral("one paragraph\nof lines\n"), 4).size(), 1);
        // Both CR LF and a lone CR become one LF, and the line end at the close of the text stays.
        QCOMPARE(MarkdownPieces::normalized(QStringLiteral("a\r\nb\rc\n")), QStringLiteral("a\nb\nc\n"));
    }

    // A text rendered in pieces on several pages gives the HTML and rows of
    // the text rendered whole; where a piece's blocks may run on into the
    // next (an open fence or formula, link references, HTML of the file, a
    // list that turns loose) the text is rendered whole or from there on.
    // A text rendered in pieces on several pages gives the HTML and rows of
    // the text rendered whole; where a piece's blocks may run on into the
    // next (an open fence or formula, link references, HTML of the file, a
    // list that turns loose) the text is rendered whole or from there on.
    // One dialog with its pages for all texts (gone before the next test).
    void piecesRenderAsTheWhole()
    {
        if (!webEngineOrSkip())
            return;
        // One text, with whether it is expected to be rendered in more than one piece. The name is
        // the failure message, as all the texts run within a single test function.
        struct Case
        {
            const char* name;
            QString text;
            bool inPieces;
        };
        std::vector<Case> rows;
        const auto times = [](const QString& s, int n) { return s.repeated(n); };
        rows.push_back({"list lines", times("- a list line with *some* words\n", 60), true});
        rows.push_back({"ordered list", times("1. one\n2. two `x`\n", 30), true});
        // The first number of an ordered list sets its start. A later piece begins with "4. b" and
        // on its own would start a list at 4, so after joining there must be one list from 3, as
        // in the whole rendering.
        rows.push_back({"ordered list from 3", "3. a\n" + times("4. b\n", 40), true});
        rows.push_back({"task list", times("- [ ] open\n- [x] done\n", 30), true});
        rows.push_back({"bullets change", times("- a\n- b\n* c\n+ d\n1. e\n", 20), true});
        // The one empty line in the middle has an effect on the list as a whole, including items
        // that would lie in other pieces. For that reason the text must not be rendered apart.
        rows.push_back({"list turns loose", times("- a\n", 40) + "- b\n\n- c\n" + times("- d\n", 40), false});
        rows.push_back({"nested lists", times("- a\n  - b\n    - c\n- d\n", 20), true});
        rows.push_back({"sections", times("# H\n\n## P\n\n- i **b** [l](https://e.org/x)\n\nA *p* with `c`, $x^2$ and ==m==.\n\n"
                     "```\nint x;\n\nint y;\n```\n\n| a | b |\n|---|---|\n| 1 | 2 |\n\n$$\\frac{a}{b}$$\n\n"
                     "> a quote\n\n---\n\nclaim[^1]\n\n[^1]: the note\n\n",
                     12), true});
        // Each repeat holds a single fence mark, so the marks open and close by turns and the text
        // has 31 of them. Many empty lines lie inside an open fence, where a piece starting afresh
        // would read code as paragraphs.
        rows.push_back({"fence over empty lines", times("```\ncode\n\nmore\n\n", 30) + "```\n", false});
        rows.push_back({"formula over empty lines", times("$$\na\n\nb\n\n", 30) + "$$\n", false});
        // The mark on the heading line comes before 20 complete formulas and makes 41 marks in
        // all. A piece cannot tell by itself whether a "$$" opens or closes.
        rows.push_back({"formula after a heading mark", "# $$\n\n" + times("$$\nx\n\ny\n$$\n\n", 20), false});
        // The definition stands at the very end. A piece without it could not resolve [x][r] and
        // would show the brackets as text.
        rows.push_back({"link references", times("see [x][r]\n\n", 30) + "[r]: https://e.org/r\n", false});
        // Twenty plain paragraphs come before the first HTML, so these can be cut while the rest
        // is rendered in one from there on. In the row "HTML first" the HTML opens the text,
        // nothing lies before it, and the whole is rendered at once.
        rows.push_back({"HTML of the file", times("text\n\n", 20) + "<div>\n\nin\n\n" + times("more <b>b\n\n", 20), true});
        rows.push_back({"head elements", times("text\n\n", 20) + "<title>t</title>\n\n<style>p{}</style>\n\nx\n", true});
        rows.push_back({"HTML first", "<b>open\n\n" + times("para\n\n", 30), false});
        rows.push_back({"line ends", times("# a\r\n\r\ntext\r\n\r\n- x\r\n- y\r\n\r\n", 20), true});
        rows.push_back({"non-Latin", times(QString::fromUtf8("# 标题 \xF0\x9F\x98\x80\n\n- é\n- ü\n\n"), 20), true});
        QWidget placement;
        CefMarkdownDialog dialog(nullptr, &placement);
        for (const Case& c : rows) {
            QString whole, pieces;
            QStringList wholeRows, pieceRows;
            // The same text goes through the same dialog twice: first whole as the reference, then
            // in as many as 24 pieces.
            QVERIFY2(imported(dialog, c.text, 1, 1, &whole, &wholeRows), c.name);
            QVERIFY2(dialog.lastPieceCount() == 1, c.name);
            QVERIFY2(imported(dialog, c.text, 1, 24, &pieces, &pieceRows), c.name);
            // Without the piece count, a text that was silently rendered whole would pass the
            // comparison below while proving nothing. For the texts that must not be cut, the
            // count has to stay at one.
            QVERIFY2((dialog.lastPieceCount() > 1) == c.inPieces, c.name);
            QVERIFY2(pieces == whole, c.name);
            QVERIFY2(pieceRows == wholeRows, c.name);
            // Two empty results would be equal as well, so the reference has to have rows.
            QVERIFY2(!wholeRows.isEmpty(), c.name);
        }
    }

    // An import in pieces that ends before its pieces are back leaves no
    // piece to the next import, which gets its own text's HTML (its pages
    // loaded afresh meanwhile).
    void stoppedPiecesReachNoLaterImport()
    {
        if (!webEngineOrSkip())
            return;
        // Both texts are far longer than one piece and have no words in common, so any part of the
        // first that turned up in the second's result would show.
        const QString first = QStringLiteral("- first file line\n").repeated(400);
        const QString second = QStringLiteral("# second\n\n- b\n- c\n\n").repeated(60);
        QWidget placement;
        CefMarkdownDialog dialog(nullptr, &placement);
        QString expected, html;
        QStringList expectedRows, rows;
        // The reference is rendered whole and before the timeout is touched, so the page has
        // worked once when the stopped import begins.
        QVERIFY(imported(dialog, second, 1, 1, &expected, &expectedRows));
        // One millisecond is too short for the pieces to come back, so the import ends with its
        // pieces still under way. imported() cleared html beforehand, and the check that it is
        // still empty shows that no partial result was sent.
        dialog.setTimeout(1);
        QVERIFY(!imported(dialog, first, 1, 24, &html, &rows));
        QCOMPARE(int(dialog.outcome()), int(CefMarkdownDialog::TimedOut));
        QVERIFY(html.isEmpty());
        // The timeout stays with the dialog from one run to the next, so it has to be put back or
        // the following import would run out of time as well.
        dialog.setTimeout(CefMarkdownDialog::kDefaultTimeoutMs);
        QVERIFY(imported(dialog, second, 1, 24, &html, &rows));
        QVERIFY(dialog.lastPieceCount() > 1);
        QCOMPARE(html, expected);
        QCOMPARE(rows, expectedRows);
    }

    void timeoutGrowsWithTheText()
    {
        QWidget placement;
        CefMarkdownDialog dialog(nullptr, &placement);
        // A text of 1000 bytes adds nothing to the base time. Five megabytes (5 << 20 bytes) add
        // five times the share per megabyte, and setTimeout() replaces the base alone: with 50 ms
        // set, two megabytes give 50 plus two shares.
        QCOMPARE(dialog.timeoutFor(1000), CefMarkdownDialog::kDefaultTimeoutMs);
        QCOMPARE(dialog.timeoutFor(qint64(5) << 20), CefMarkdownDialog::kDefaultTimeoutMs + 5 * CefMarkdownDialog::kTimeoutPerMegabyteMs);
        dialog.setTimeout(50);
        QCOMPARE(dialog.timeoutFor(qint64(2) << 20), 50 + 2 * CefMarkdownDialog::kTimeoutPerMegabyteMs);
    }

    void emptyRenderGivesNoRows()
    {
        // A no-break space is content to the HTML but nothing to read for an outline. The view
        // then reports nothingRendered in place of exportHtml, and a listener has to handle both
        // to learn that the reading is over.
        CefMarkdownView view(nullptr, nullptr, 13, QString());
        QSignalSpy rows(&view, &CefMarkdownView::exportHtml);
        QSignalSpy nothing(&view, &CefMarkdownView::nothingRendered);
        view.cefExportToMap("&nbsp;");
        QCOMPARE(rows.count(), 0);
        QCOMPARE(nothing.count(), 1);
        QCOMPARE(view.rows().count(), 0);
    }

    void rows_data()
    {
        // Levels start at 0 for the top. Parents are row ids counted from 1 in the order of the
        // rows, with 0 for no parent, so the value 1 points to the first row and not to the
        // second.
        QTest::addColumn<QString>("html");
        QTest::addColumn<QList<int>>("levels");
        QTest::addColumn<QList<int>>("parents");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("headings and paragraph") << "<h1>A</h1>\n<h2>B</h2>\n<p>text</p>" << QList<int>{0, 1, 2}
                                                << QList<int>{0, 1, 2} << QStringList{"A", "B", "text"};
        // Levels follow the headings found and not their rank: an h2 with no h1 before it opens
        // the outline at level 0.
        QTest::newRow("first heading of rank two") << "<h2>B</h2><p>t</p>" << QList<int>{0, 1} << QList<int>{0, 1}
                                                   << QStringList{"B", "t"};
        QTest::newRow("nested list") << "<h1>A</h1><ul><li>one<ul><li>two</li></ul></li></ul>" << QList<int>{0, 1, 2}
                                     << QList<int>{0, 1, 2} << QStringList{"A", "one", "two"};
        // A paragraph that holds just a punctuation mark, Latin or Chinese, gives no row, and ids
        // are not spent on it: "b" is row 2 with parent 1.
        QTest::newRow("lone marks make no row") << "<h1>A</h1><p>!</p><p>，</p><p>b</p>" << QList<int>{0, 1}
                                                << QList<int>{0, 1} << QStringList{"A", "b"};
        // The mark that normalize() puts in place of a break comes back as <br> in the row's text.
        QTest::newRow("line break") << "<p>a<br>b</p>" << QList<int>{0} << QList<int>{0} << QStringList{"a<br>b"};
        // The <md> wrappers and inline elements of one item are put together again as one row.
        // Without that, "remark + " and "gfm" would become two topics.
        QTest::newRow("inline runs stay in their list item")
            << "<h1>A</h1>\n<ul>\n<li>remark + <strong>gfm</strong></li>\n"
               "<li><code>inline code</code> and <a href=\"https://example.org/d\">a link</a></li>\n</ul>"
            << QList<int>{0, 1, 1} << QList<int>{0, 1, 1} << QStringList{"A", "remark + gfm", "inline code and a link"};
        QTest::newRow("a link opens the item") << "<h1>A</h1><ul><li><a href=\"u\">docs</a> first</li></ul>"
                                               << QList<int>{0, 1} << QList<int>{0, 1} << QStringList{"A", "docs first"};
        QTest::newRow("runs and a mark in a paragraph") << "<p>Hello <strong>world</strong>, <em>all</em>!</p>"
                                                        << QList<int>{0} << QList<int>{0}
                                                        << QStringList{"Hello world, all!"};
        QTest::newRow("formatted item above a nested list")
            << "<ul><li>one <em>x</em><ul><li>two <code>y</code></li></ul></li></ul>" << QList<int>{0, 1}
            << QList<int>{0, 1} << QStringList{"one x", "two y"};
        QTest::newRow("heading with a run") << "<h1>Plan <em>B</em></h1><p>t</p>" << QList<int>{0, 1}
                                            << QList<int>{0, 1} << QStringList{"Plan B", "t"};
        // Rows 1 to 6 are Top, item, inner, Skipped level, under, Second. The h4 goes directly
        // below the h1 at level 1, although two ranks are skipped, and not below the list item
        // that was read last. "under" has parent 4, and the h2 returns to parent 1.
        QTest::newRow("a heading after a list goes under its heading")
            << "<h1 id=\"top\">Top</h1>\n<ul>\n<li>item<ul>\n<li>inner</li>\n</ul>\n</li>\n</ul>\n"
               "<h4 id=\"skipped-level\">Skipped level</h4>\n<ul>\n<li>under</li>\n</ul>\n<h2 id=\"second\">Second</h2>\n"
            << QList<int>{0, 1, 2, 1, 2, 1} << QList<int>{0, 1, 2, 1, 4, 1}
            << QStringList{"Top", "item", "inner", "Skipped level", "under", "Second"};
        // Parents have to be found again after the depth drops. With the ids A 1, p 2, a 3, x 4, y
        // 5, b 6, z 7, c 8 and q 9, z belongs to 6, c goes back to 2 and q to 1. Keeping a stale
        // parent from the deeper level would put z under a.
        QTest::newRow("back up levels after deeper items")
            << "<h1>A</h1><ul><li>p<ul><li>a<ul><li>x</li><li>y</li></ul></li><li>b<ul><li>z</li></ul></li><li>c</li>"
               "</ul></li><li>q</li></ul>"
            << QList<int>{0, 1, 2, 3, 3, 2, 3, 2, 1} << QList<int>{0, 1, 2, 3, 3, 2, 6, 2, 1}
            << QStringList{"A", "p", "a", "x", "y", "b", "z", "c", "q"};
    }
    void rows()
    {
        QFETCH(QString, html);
        QFETCH(QList<int>, levels);
        QFETCH(QList<int>, parents);
        QFETCH(QStringList, texts);
        CefMarkdownView view(nullptr, nullptr, 13, QString());
        QSignalSpy done(&view, &CefMarkdownView::exportHtml);
        const QList<Row> rows = rowsOf(view, html);
        // One reading sends one signal. A second one would make the receiver import the same rows
        // twice.
        QCOMPARE(done.count(), 1);
        QList<int> gotLevels, gotParents;
        QStringList gotTexts;
        for (const Row& r : rows) {
            gotLevels << r.level;
            gotParents << r.parent;
            gotTexts << r.text;
        }
        // Comparing whole lists checks the number of rows too, so neither a lost row nor an extra
        // one can go unnoticed.
        QCOMPARE(gotTexts, texts);
        QCOMPARE(gotLevels, levels);
        QCOMPARE(gotParents, parents);
    }

    void twoTablesAreSiblings()
    {
        CefMarkdownView view(nullptr, nullptr, 13, QString());
        const QList<Row> rows = rowsOf(
            view, "<h1>A</h1><table><tr><td>1</td></tr></table><table><tr><td>2</td></tr></table>");
        QCOMPARE(rows.size(), 3);
        // The text of a table row is its HTML and not the text of its cells. The second table has
        // to hang on the heading like the first, and the heading's childIds have to agree with the
        // parents of its rows.
        QVERIFY(rows[1].text.startsWith("<table") && rows[2].text.startsWith("<table"));
        QCOMPARE(rows[1].parent, 1);
        QCOMPARE(rows[2].parent, rows[1].parent);
        QCOMPARE(view.rows().getAt(0)->childIds, QList<int>({2, 3}));
    }

    void relativePicture_data()
    {
        // The file name gives the folder against which a relative address is resolved. Without a
        // name there is no folder, so the picture is left out, while the row with its text stays.
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QStringList>("pictures");
        QTest::newRow("beside the file") << "/data/notes/a.md" << QStringList{"/data/notes/img.png"};
        QTest::newRow("no file name") << "" << QStringList();
    }
    void relativePicture()
    {
        QFETCH(QString, fileName);
        QFETCH(QStringList, pictures);
        CefMarkdownView view(nullptr, nullptr, 13, QString());
        view.setFileName(fileName);
        // The path is put together without looking at the disk, since the test creates no such
        // picture. "./img.png" beside /data/notes/a.md becomes /data/notes/img.png, with the dot
        // removed.
        rowsOf(view, "<p>see <img src=\"./img.png\" alt=\"i\"></p>");
        QCOMPARE(view.rows().count(), 1);
        QCOMPARE(view.rows().getAt(0)->pictures, pictures);
    }

    void footnote()
    {
        CefMarkdownView view(nullptr, nullptr, 13, QString());
        rowsOf(view, "<p>claim<sup><a href=\"#fn-1\">1</a></sup></p>\n<ol class=\"footnotes\"><li id=\"fn-1\">source</li></ol>");
        // The raised reference becomes a row of its own between the claim and the definition,
        // hence three rows. Equal note keys on the reference and the definition connect the two.
        QCOMPARE(view.rows().count(), 3);
        QCOMPARE(view.rows().getAt(0)->text, QString("claim"));
        // The reference carries its target as note key; the definition's item takes that id.
        QCOMPARE(view.rows().getAt(1)->noteKey, QString("fn-1"));
        QCOMPARE(view.rows().getAt(2)->text, QString("source"));
        QCOMPARE(view.rows().getAt(2)->noteKey, QString("fn-1"));
    }

    void mathBlockBecomesARow()
    {
        CefMarkdownView view(nullptr, nullptr, 13, QString());
        rowsOf(view, "<h1>A</h1><p class=\"editormd-tex\">x^2 &lt; y</p>");
        QCOMPARE(view.rows().count(), 2);
        // The formula was taken out of the text before parsing, and its entities are decoded for
        // the row: &lt; is "<" again. The class name goes into the row's tags, by which a formula
        // can be told from ordinary text.
        QCOMPARE(view.rows().getAt(1)->text, QString("x^2 < y"));
        QVERIFY(view.rows().getAt(1)->tags.contains("editormd-tex"));
    }

    // The file goes to the page as Base64: quotes, backslashes, CR LF and CJK unchanged.
    void fileReachesTheScriptUnchanged()
    {
        QTemporaryDir dir;
        const QByteArray text = QString::fromUtf8("# 标题\r\n'quote' \"dq\" \\back\\ `tick`\r\n").toUtf8();
        QVERIFY(writeFile(dir, "a.md", text));
        QWidget placement;
        CefMarkdownDialog dialog(nullptr, &placement);
        QVERIFY(dialog.loadMarkdownFile(dir.filePath("a.md")));
        QCOMPARE(dialog.markdownText().toUtf8(), text);
        QCOMPARE(dialog.view()->fileName(), dir.filePath("a.md"));
        // Loading a file leaves the dialog at a place outside the usual screen area, because it
        // has to be shown for the page to render but is not meant to be seen.
        QCOMPARE(dialog.pos(), QPoint(-2000, -2000));
        const QString script = CefMarkdownDialog::sendScript(dialog.markdownText());
        // The text stands in the script as the first literal in single quotes. Base64 uses no
        // quote, backslash or line end, so the next quote surely closes the literal, whatever the
        // file contains.
        const int from = script.indexOf('\'') + 1;
        const QString literal = script.mid(from, script.indexOf('\'', from) - from);
        QCOMPARE(QByteArray::fromBase64(literal.toLatin1()), text);
        QVERIFY(!dialog.loadMarkdownFile(dir.filePath("missing.md")));
        QVERIFY(!dialog.loadMarkdownFile(QString()));
    }

    // An empty render closes the hidden dialog at once.
    void emptyRenderEndsTheImport()
    {
        QWidget placement;
        CefMarkdownDialog dialog(nullptr, &placement);
        int rows = 0;
        connect(&dialog, &CefMarkdownDialog::outputHtml, this, [&rows] { ++rows; });
        // Queued, so that the empty render arrives once exec() has its event loop running. Called
        // directly it would come before the run had started.
        QMetaObject::invokeMethod(dialog.view(), [&dialog] { dialog.view()->cefExportToMap(QString()); },
                                  Qt::QueuedConnection);
        dialog.exec();
        QString why;
        const bool engine = webEngine(&why);
        // webEngine() can itself mark the test as failed, in which case the comparisons after it
        // would only add noise. Without an engine the dialog has to say NoEngine, so the test
        // makes sense on such machines too.
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(dialog.outcome(), engine ? CefMarkdownDialog::Empty : CefMarkdownDialog::NoEngine);
        QCOMPARE(rows, 0);
    }

    // The whole route through the program's Markdown page.
    void endToEnd()
    {
        if (!webEngineOrSkip())
            return;
        QTemporaryDir dir;
        // The text joins what has to survive the way to the page and back: quotes and backslashes,
        // CR LF, Chinese characters, a formula right after a code block. Its last two lines call
        // the function by which the page hands over its HTML, so if either ran, rows named
        // "injected" or "bad" would arrive.
        const QByteArray text = QString::fromUtf8(
                                    "# 标题 'one' \"two\" \\three\r\n"
                                    "\r\n"
                                    "## Part\r\n"
                                    "\r\n"
                                    "Text with a [link](https://example.org/a) and ![pic](./img.png).\r\n"
                                    "\r\n"
                                    "- item\r\n"
                                    "  - inner\r\n"
                                    "- remark + **gfm**\r\n"
                                    "- `inline code` and [a link](https://example.org/d)\r\n"
                                    "- ==marked== text\r\n"
                                    "\r\n"
                                    "```\r\nint x = 1 < 2;\r\n```\r\n"
                                    "\r\n"
                                    "$$\\frac{a}{b}$$\r\n"
                                    "\r\n"
                                    "<script>window.$qt.jsCallExportToMap('<h1>injected</h1>')</script>\r\n"
                                    "<img src=\"x.png\" onerror=\"window.$qt.jsCallExportToMap('<h1>bad</h1>')\">\r\n")
                                    .toUtf8();
        QVERIFY(writeFile(dir, "a.md", text));
        QWidget placement;
        CefMarkdownDialog dialog(nullptr, &placement);
        QString html;
        QStringList texts;
        QList<int> levels;
        QStringList pictures;
        // A comparison that fails in the lambda leaves only the lambda. The test is marked as
        // failed, but exec() and the checks after it still run.
        connect(&dialog, &CefMarkdownDialog::outputHtml, this,
                [&](QString h, MdDataSheet& sheet, QString fileName, bool isMarkdown) {
                    html = h;
                    QCOMPARE(fileName, dir.filePath("a.md"));
                    QVERIFY(isMarkdown);
                    for (int i = 0; i < sheet.count(); ++i) {
                        texts << sheet.getAt(i)->text;
                        levels << sheet.getAt(i)->level;
                        pictures << sheet.getAt(i)->pictures;
                    }
                });
        QVERIFY(dialog.loadMarkdownFile(dir.filePath("a.md")));
        // Every 5 ms the frame is held against an area of 4000 by 4000 from the origin. The dialog
        // may be visible in Qt's sense, as long as it stays outside that area.
        bool everOnScreen = false;
        QTimer watch;
        connect(&watch, &QTimer::timeout, this, [&] {
            if (dialog.isVisible() && dialog.frameGeometry().intersects(QRect(0, 0, 4000, 4000)))
                everOnScreen = true;
        });
        watch.start(5);
        dialog.exec();
        QCOMPARE(int(dialog.outcome()), int(CefMarkdownDialog::Imported));
        QVERIFY(!everOnScreen);
        QVERIFY(!texts.isEmpty());
        QCOMPARE(texts.first(), QString::fromUtf8("标题 'one' \"two\" \\three"));
        QCOMPARE(levels.first(), 0);
        QVERIFY(texts.contains("Part"));
        QVERIFY(texts.contains("inner"));
        QVERIFY(texts.contains("remark + gfm"));
        QVERIFY(texts.contains("inline code and a link"));
        QVERIFY(texts.contains("marked text"));
        // A formula block is a row of its own, even right after a code block.
        QVERIFY(texts.contains("\\frac{a}{b}"));
        QVERIFY(std::any_of(texts.cbegin(), texts.cend(), [](const QString& t) { return t.startsWith("<pre"); }));
        // The address of the picture is resolved against the file's folder, as in
        // relativePicture(), although no such picture exists there.
        QVERIFY(pictures.contains(QFileInfo(dir.filePath("img.png")).absoluteFilePath()));
        // Raw HTML of the file is sanitised: no script, no handler, nothing ran.
        QVERIFY(!html.contains("<script", Qt::CaseInsensitive));
        QVERIFY(!html.contains("onerror", Qt::CaseInsensitive));
        QVERIFY(!texts.contains("injected") && !texts.contains("bad"));
    }

    // What the topics show of the rows: code as text, the link's address, the
    // footnote's text as the reference's note, a local picture.
    void rowsBecomeTopics()
    {
        // Here the picture has to be a real image file, since the topic is to hold the image
        // itself and not just its path as the row does.
        QTemporaryDir dir;
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(Qt::red);
        QVERIFY(image.save(dir.filePath("img.png")));
        CefMarkdownView rows(nullptr, nullptr, 13, QString());
        rows.setFileName(dir.filePath("a.md"));
        rows.cefExportToMap("<h1>A</h1>\n<p>see <a href=\"https://example.org/x\">here</a></p>\n"
                            "<p>claim<sup><a href=\"#fn-1\">1</a></sup></p>\n<p><img src=\"./img.png\" alt=\"i\"></p>\n"
                            "<pre><code>int x = 1 &lt; 2;\n</code></pre>\n"
                            "<ol class=\"footnotes\"><li id=\"fn-1\">The source.</li></ol>");
        JXView view;
        // The document has to be made, set as the active one and given its main idea before any
        // rows go in, because the new topics are placed beneath the main idea.
        JXDocument* doc = view.newDocument(false, -1);
        view.setActDocument(doc, false);
        view.addMainIdea();
        QVERIFY(view.insertMarkdownData(rows.rows(), false, true, false) > 0);
        // Keyed by the shown text, so a topic with a text already seen would replace the one
        // before it. The texts looked up here are each used once.
        QHash<QString, JXMMShape*> byText;
        for (JXMMShape* t : view.page()->centerTopic(true)->allBranchShapes(true))
            byText.insert(t->text()->plainText(), t);
        QVERIFY2(byText.contains("int x = 1 < 2;"), qPrintable(QStringList(byText.keys()).join('|')));
        QVERIFY(byText.contains("see here"));
        QCOMPARE(byText.value("see here")->hyperlinkSheet()->getAt(0)->address, QString("https://example.org/x"));
        QVERIFY(byText.contains("1"));
        // The definition was matched to the reference by their common note key, and its text is
        // now the note of topic "1".
        QVERIFY(byText.value("1")->noteHtml().contains("The source."));
        bool picture = false;
        // The paragraph with the picture has no text to make a topic from, so the picture hangs on
        // the topic made just before it, which is the footnote reference "1".
        for (JXObject* c : byText.value("1")->children())
            picture = picture || c->objToImage();
        QVERIFY(picture);
        view.removeDocument(doc);
    }

    // Many code blocks and tables among text rows (their texts made on several
    // threads) become topics in the rows' order, each with its own text.
    void manyBlocksBecomeTopicsInOrder()
    {
        QString html;
        QStringList want;
        // The three kinds take turns, 500 of each, so a block whose text is finished out of turn
        // would land beside a neighbour of another kind. The number in each text tells which one
        // it is.
        for (int i = 0; i < 1500; ++i) {
            switch (i % 3) {
            case 0:
                html += QStringLiteral("<pre><code>int v%1 = %1 &lt; 2;\n</code></pre>\n").arg(i);
                // In the topic the entity is decoded and the line end that closes the code block
                // is gone. A table in the next case shows its cells as plain text, one line for
                // each of its rows.
                want.append(QStringLiteral("int v%1 = %1 < 2;").arg(i));
                break;
            case 1:
                html += QStringLiteral("<table><tr><th>h%1</th></tr><tr><td>c%1</td></tr></table>\n").arg(i);
                want.append(QStringLiteral("h%1\nc%1").arg(i));
                break;
            default:
                html += QStringLiteral("<p>text %1</p>\n").arg(i);
                want.append(QStringLiteral("text %1").arg(i));
            }
        }
        // read at once, and apart (the topics' texts then made beside the rows)
        for (const bool apart : {false, true}) {
            CefMarkdownView rows(nullptr, nullptr, 13, QString());
            rows.setFileName(QStringLiteral("many.md"));
            rows.setReadApart(apart);
            QSignalSpy read(&rows, &CefMarkdownView::exportHtml);
            rows.cefExportToMap(html);
            // A view that reads at once has sent its signal before this line, and wait() would
            // then wait in vain for another. The count is therefore looked at first.
            QVERIFY(read.count() == 1 || read.wait(30000));
            // Only the reading apart prepares the topics' texts, one for each row. After reading
            // at once the list is empty and the texts are made during the insertion, and both ways
            // must give the same map.
            QCOMPARE(rows.rows().topicTexts().size(), apart ? rows.rows().count() : 0);
            JXView view;
            JXDocument* doc = view.newDocument(false, -1);
            view.setActDocument(doc, false);
            view.addMainIdea();
            QCOMPARE(view.insertMarkdownData(rows.rows(), false, true, false), want.size());
            QStringList got;
            for (JXMMShape* t : view.page()->centerTopic(true)->allBranchShapes(false))
                got.append(t->text()->plainText());
            QCOMPARE(got, want);
            view.removeDocument(doc);
        }
    }

    // A map built in pieces (pauses between them) is the map built in one go:
    // the same topics, texts, notes, links, pictures and places; none of the
    // new topics is in the index before the last pieces, a layout asked for
    // while the layout waits is left to it, and one undo step takes it all back.
    void mapInPiecesIsTheMapInOneGo()
    {
        QTemporaryDir dir;
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(Qt::blue);
        QVERIFY(image.save(dir.filePath("img.png")));
        QString html;
        // Ten rows to a section, three thousand in all, and the 300 footnotes at the end take the
        // count above the 3000 asked for below. The long item forces a wrapped text, so that the
        // sizes compared are not all of single lines.
        for (int i = 0; i < 300; ++i)
            html += QStringLiteral("<h1>Part %1</h1>\n<p>see <a href=\"https://example.org/%1\">here</a></p>\n"
                                   "<ul>\n<li>item %1<ul>\n<li>deeper %1</li>\n<li>a longer text that goes on and on "
                                   "well past the width where a topic's text is wrapped, number %1</li>\n</ul></li>\n"
                                   "<li>two</li>\n</ul>\n<pre><code>int v%1 = 1 &lt; 2;\n</code></pre>\n"
                                   "<h2>Sub %1</h2>\n<p>claim<sup><a href=\"#fn-%1\">%1</a></sup></p>\n")
                        .arg(i);
        html += QStringLiteral("<p><img src=\"./img.png\" alt=\"i\"></p>\n<ol class=\"footnotes\">");
        for (int i = 0; i < 300; ++i)
            html += QStringLiteral("<li id=\"fn-%1\">Source %1.</li>").arg(i);
        html += QStringLiteral("</ol>");
        CefMarkdownView rows(nullptr, nullptr, 13, QString());
        rows.setFileName(dir.filePath("big.md"));
        rows.cefExportToMap(html);
        // The texts are made once, ahead of both maps, so the two insertions start from the same
        // prepared rows.
        JXView::prepareMarkdownTexts(rows.rows());
        QVERIFY(rows.rows().count() > 3000);

        // every topic of the main idea's tree, parents first, and the page
        const auto describe = [](JXPage* page) {
            QStringList out;
            // QString::arg() writes a floating-point number with six significant digits by
            // default, so places that agree to that precision count as equal.
            const auto point = [](QPointF p) { return QStringLiteral("%1,%2").arg(p.x()).arg(p.y()); };
            const auto rect = [&point](QRectF r) { return point(r.topLeft()) + QLatin1Char(' ') + point(r.bottomRight()); };
            // The tree is walked with a stack of its own in place of recursion. The children are
            // pushed from last to first, so they are taken off first to last and the lines come
            // out in the order of the map.
            std::vector<std::pair<JXMMShape*, int>> stack{{page->centerTopic(true), 0}};
            while (!stack.empty()) {
                auto [t, level] = stack.back();
                stack.pop_back();
                // A topic without links may have no sheet at all, or one that is empty. Both are
                // written as an empty address.
                QString link = t->hyperlinkSheet() && t->hyperlinkSheet()->count() > 0
                                   ? t->hyperlinkSheet()->getAt(0)->address
                                   : QString();
                int pictures = 0;
                for (JXObject* c : t->children())
                    pictures += c->objToImage() ? 1 : 0;
                // One line for each topic, with its content and its places: its own rectangle,
                // that of its branch and both ends of its connector. A layout that came out
                // differently shows up even where texts and nesting are equal.
                out << QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8|%9")
                           .arg(level)
                           .arg(t->text()->plainText(), t->noteHtml(), link)
                           .arg(pictures)
                           .arg(rect(t->rect()), rect(t->m_branchRect), point(t->m_connectorFrom),
                                point(t->m_connectorTo));
                for (int k = t->subShapeNum() - 1; k >= 0; --k)
                    stack.push_back({t->subShapeAt(k), level + 1});
            }
            // The last two lines are the page's rectangle and the number of entries in the index,
            // so a topic that was drawn but never indexed makes a difference too.
            out << rect(page->pageRect()) << QString::number(PageEngine::of(page)->grid.count());
            return out;
        };
        const auto newMap = [](JXView& view) {
            JXDocument* doc = view.newDocument(false, -1);
            view.setActDocument(doc, false);
            view.addMainIdea();
            return doc;
        };

        // No callback is passed here, so this map is built without pauses and serves as the
        // reference. Its document is removed before the second map is made.
        JXView oneGo;
        JXDocument* oneGoDoc = newMap(oneGo);
        const int topics = oneGo.insertMarkdownData(rows.rows(), false, true, false);
        QVERIFY(topics > 3000);
        const QStringList want = describe(oneGo.page());
        oneGo.removeDocument(oneGoDoc);

        JXView view;
        JXDocument* doc = newMap(view);
        // Three things are noted before the insertion: the description that undo has to restore,
        // the number of undo steps, and the size of the index with just the main idea in it.
        const QStringList empty = describe(view.page());
        const int undoSteps = doc->actionManager()->undoCount();
        PageEngine* engine = PageEngine::of(view.page());
        const int indexed = engine->grid.count();
        QVector<int> done;
        int total = 0;
        int shownEarly = 0;
        int laidOutMeanwhile = 0;
        int layoutPauses = 0;
        bool laidOut = false;
        // Called at each pause with the work done and the total. laidOut turns true at the first
        // call that comes after a layout pause and is not itself paused, and it stays true. Until
        // then the index has to keep the size it had before the insertion, otherwise shownEarly
        // counts up.
        const int made = view.insertMarkdownData(rows.rows(), false, true, false, [&](int d, int t) {
            done.append(d);
            total = t;
            const bool paused = JXLayoutMindmap::isPaused(view.page());
            laidOut = laidOut || (layoutPauses > 0 && !paused);
            if (!laidOut && engine->grid.count() != indexed)
                ++shownEarly;
            if (paused) {
                ++layoutPauses;
                const QStringList before = describe(view.page());
                // A layout asked for during the pause has to leave the page as it is, which is why
                // the descriptions before and after are compared. Once the pause is over, the same
                // call works normally, as it does after the redo further down.
                JXLayoutMindmap::reLayoutMindMap(view.page());
                laidOutMeanwhile += before != describe(view.page());
            }
        });
        QCOMPARE(made, topics);
        QVERIFY2(done.size() > 20, qPrintable(QString::number(done.size())));
        // Sorted allows equal neighbours, so the progress may stand still between two calls but
        // may not go back. It has to end on the total.
        QVERIFY(std::is_sorted(done.cbegin(), done.cend()));
        QCOMPARE(done.last(), total);
        QCOMPARE(layoutPauses, 2);
        QVERIFY(laidOut);
        QCOMPARE(shownEarly, 0);
        QCOMPARE(laidOutMeanwhile, 0);
        const QStringList got = describe(view.page());
        // With equal sizes the lines can be compared one by one, and a failure then names the
        // single topic that differs rather than a list of thousands.
        QCOMPARE(got.size(), want.size());
        for (int i = 0; i < want.size(); ++i)
            QCOMPARE(got.at(i), want.at(i));

        // However many pauses there were, the whole insertion counts as one step. Undoing it
        // leaves the main idea without subtopics and the page as it was described when empty.
        QCOMPARE(doc->actionManager()->undoCount(), undoSteps + 1);
        QVERIFY(doc->actionManager()->undo());
        QCOMPARE(view.page()->centerTopic(true)->subShapeNum(), 0);
        QCOMPARE(describe(view.page()), empty);
        // and redo puts every topic back in its place
        QVERIFY(doc->actionManager()->redo());
        // The redo is followed by a layout before the comparison, since the description holds
        // places and connector ends as well as texts.
        JXLayoutMindmap::reLayoutMindMap(view.page());
        QCOMPARE(describe(view.page()), want);
        view.removeDocument(doc);
    }

    // The import of a large file builds its map while the window's events
    // run, moving the progress on, the map not drawn before it is whole and
    // the window not closed.
    void importBuildMovesTheProgress()
    {
        if (!webEngineOrSkip())
            return;
        TestConfigDir config;
        QTemporaryDir dir;
        QByteArray md;
        // 4000 items with one item beneath each make 8000 topics, and the main idea makes the 8001
        // expected at the end on the page and in the index.
        for (int i = 0; i < 4000; ++i)
            md += "- item " + QByteArray::number(i) + "\n  - under " + QByteArray::number(i) + "\n";
        QVERIFY(writeFile(dir, "big.md", md));
        const auto mainWindow = makeMainWindow();
        AppFrame& frame = *AppFrame::of(mainWindow.get());
        mainWindow->show();
        CefMarkdownDialog* dialog = CefMarkdownDialog::reusable(mainWindow.get());
        // With a slice of 0 ms the build is to pause often, so that the bar gets more than the ten
        // steps asked for below.
        dialog->setBuildSliceMs(0);
        QVector<int> values;
        int maximum = 0;
        int drawnMeanwhile = 0;
        int eventsMeanwhile = 0;
        int labelled = 0;
        // Context object for the connections whose lambdas refer to this function's variables. It
        // is declared after the variables they write to and after the window, so it goes first and
        // takes the connections with it.
        QObject probe;
        // Counts the user events that reach it and leaves all others to QObject. A posted event is
        // delivered only by a running event loop, so a count above zero during the build proves
        // that the loop was running.
        struct Probe : QObject
        {
            int* seen;
            explicit Probe(int* s) : seen(s) {}
            bool event(QEvent* e) override
            {
                if (e->type() != QEvent::User)
                    return QObject::event(e);
                ++*seen;
                return true;
            }
        };
        int delivered = 0;
        Probe events(&delivered);
        // The progress dialog exists by the time the rows are handed over, so its bar can be found
        // here and followed from the first step. A failed check in this lambda leaves the lambda
        // only, and the later demand for more than ten values then fails as well.
        connect(dialog, &CefMarkdownDialog::outputHtml, &probe, [&] {
            QCoreApplication::postEvent(&events, new QEvent(QEvent::User));
            auto* progress = mainWindow->findChild<QProgressDialog*>();
            QVERIFY(progress);
            auto* bar = progress->findChild<QProgressBar*>();
            QVERIFY(bar);
            // The pointer progress is captured by value because it is a local of the outer lambda,
            // which has returned when most values arrive. The rest is captured by reference and
            // belongs to the test function.
            connect(bar, &QProgressBar::valueChanged, &probe, [&, progress](int value) {
                // asked to close meanwhile, the window stays
                if (values.isEmpty())
                    QCoreApplication::postEvent(mainWindow.get(), new QCloseEvent);
                values.append(value);
                maximum = progress->maximum();
                // These add a bool as 0 or 1. labelled has to reach the number of values,
                // drawnMeanwhile has to stay 0, and eventsMeanwhile needs one hit. The last two
                // leave out the final value, at which the map is whole and may be drawn.
                labelled += progress->labelText() == QLatin1String("Building the map...");
                drawnMeanwhile += frame.mdiView()->updatesEnabled() && value < progress->maximum();
                eventsMeanwhile += delivered > 0 && value < progress->maximum();
            });
        });
        QVERIFY(frame.commands<ImportCommands>()->importOutlineFile(dir.filePath("big.md"), true));
        QVERIFY2(values.size() > 10, qPrintable(QString::number(values.size())));
        QVERIFY(std::is_sorted(values.cbegin(), values.cend()));
        QCOMPARE(values.last(), maximum);
        QCOMPARE(labelled, values.size());
        QCOMPARE(drawnMeanwhile, 0);
        QVERIFY(eventsMeanwhile > 0);
        // Updates were off for the length of the build and have to be on again afterwards, or the
        // finished map would never be painted. The window is still visible in spite of the close
        // event posted at the first value.
        QVERIFY(frame.mdiView()->updatesEnabled());
        QVERIFY(mainWindow->isVisible());
        JXPage* page = frame.mdiView()->page();
        QVERIFY(page);
        QCOMPARE(page->topicCount(), 8001);
        QCOMPARE(PageEngine::of(page)->grid.count(), 8001);
    }

    // The window's dialog keeps its loaded page: imports render at once, each
    // with its own file's rows and nothing of the one before.
    void pageIsKeptForTheNextImport()
    {
        if (!webEngineOrSkip())
            return;
        QTemporaryDir dir;
        QVERIFY(writeFile(dir, "a.md", "# First\n\n- one\n"));
        QVERIFY(writeFile(dir, "b.md", "# Second\n\ntext\n"));
        QWidget window;
        CefMarkdownDialog* dialog = CefMarkdownDialog::reusable(&window);
        // Asking twice for the same window gives the same dialog, and that is what lets its page
        // be kept. The window is its parent and so owns it.
        QCOMPARE(CefMarkdownDialog::reusable(&window), dialog);
        QCOMPARE(dialog->parentWidget(), &window);
        int loads = 0;
        connect(dialog->view(), &CefMarkdownView::loadFinished, this, [&loads] { ++loads; });
        // The page may load ahead of the import, off screen, and is hidden once loaded.
        dialog->preparePage();
        QTRY_VERIFY_WITH_TIMEOUT(dialog->isPageReady(), 30000);
        QVERIFY(!dialog->isVisible());
        QStringList texts;
        QString fileName;
        // The texts are cleared with each signal, so the comparisons below see the rows of the
        // latest import alone, and a leftover of the first file could only come from the dialog.
        connect(dialog, &CefMarkdownDialog::outputHtml, this, [&](QString, MdDataSheet& sheet, QString name, bool) {
            fileName = name;
            texts.clear();
            for (int i = 0; i < sheet.count(); ++i)
                texts << sheet.getAt(i)->text;
        });
        QVERIFY(dialog->loadMarkdownFile(dir.filePath("a.md")));
        dialog->exec();
        QCOMPARE(int(dialog->outcome()), int(CefMarkdownDialog::Imported));
        QCOMPARE(texts, QStringList({"First", "one"}));
        QVERIFY(dialog->isPageReady());
        QVERIFY(dialog->loadMarkdownFile(dir.filePath("b.md")));
        dialog->exec();
        QCOMPARE(int(dialog->outcome()), int(CefMarkdownDialog::Imported));
        QCOMPARE(texts, QStringList({"Second", "text"}));
        QCOMPARE(fileName, dir.filePath("b.md"));
        // Preparing the page and two imports led to a single load in all.
        QCOMPARE(loads, 1);
        // An unreadable file after a good one sends nothing of the good one.
        QVERIFY(!dialog->loadMarkdownFile(dir.filePath("missing.md")));
        QVERIFY(dialog->markdownText().isEmpty());
    }

    // Dragging a Markdown file over the window or its map starts loading the page.
    void dragLoadsThePage_data()
    {
        // The event is sent either to the window or to the viewport of the map. Each is a separate
        // way in, and both have to start the loading.
        QTest::addColumn<bool>("overMap");
        QTest::newRow("window") << false;
        QTest::newRow("map") << true;
    }
    void dragLoadsThePage()
    {
        QFETCH(bool, overMap);
        if (!webEngineOrSkip())
            return;
        TestConfigDir config;
        const auto mainWindow = makeMainWindow();
        QMainWindow& window = *mainWindow;
        AppFrame& frame = *AppFrame::of(mainWindow.get());
        window.show();
        if (overMap)
            frame.mdiView()->newDocument(QString());
        QMimeData data;
        // The file need not exist: the name in the dragged text is all there is to go by at this
        // point.
        data.setText("file:///tmp/notes.md");
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(overMap ? static_cast<QWidget*>(frame.mdiView()->viewport()) : &window, &enter);
        QVERIFY(enter.isAccepted());
        // A QPointer becomes null when its object is deleted, so it can be asked after the close
        // whether the dialog is gone. A plain pointer would dangle there.
        QPointer<CefMarkdownDialog> kept = CefMarkdownDialog::reusable(&window);
        QTRY_VERIFY_WITH_TIMEOUT(kept->isPageReady(), 30000);
        QVERIFY(!kept->isVisible());
        // Its hidden page does not hold up the window's close.
        QVERIFY(CefViewHandler::openBrowserCount() > 0);
        // A browser is still open at this moment, as the count above shows. The dialog has to be
        // gone when close() returns, while the window itself is given up to ten seconds to
        // disappear.
        window.close();
        QVERIFY(kept.isNull());
        QTRY_VERIFY_WITH_TIMEOUT(!window.isVisible(), 10000);
    }

    // Started with a Markdown file: the page loads once the window has drawn, not before.
    void pageLoadsOnceTheWindowHasPainted()
    {
        if (!webEngineOrSkip())
            return;
        QWidget window;
        window.resize(300, 200);
        // Called while the window is still hidden. The events run next find nothing painted, so
        // the page must not have begun to show or be ready; only after show() may it load.
        CefMarkdownDialog::preparePageAfterPaint(&window, &window);
        CefMarkdownDialog* kept = CefMarkdownDialog::reusable(&window);
        QCoreApplication::processEvents();
        QVERIFY(!kept->isVisible() && !kept->isPageReady());
        window.show();
        QTRY_VERIFY_WITH_TIMEOUT(kept->isPageReady(), 30000);
        QVERIFY(!kept->isVisible());
    }

    // An answer that comes before the run's text went to the page (a late
    // one of a stopped import) is not taken for this run's rows.
    void lateAnswerIsNotTheNextImports()
    {
        QWidget placement;
        CefMarkdownDialog dialog(nullptr, &placement);
        // The page never gets the text, so it never answers itself.
        disconnect(dialog.view(), &CefMarkdownView::loadFinished, &dialog, nullptr);
        // Leaves 300 ms for the answer, which the 10 ms timer sends in well within the run. The
        // run then has to go on to its timeout as though nothing had come.
        dialog.setTimeout(300);
        int rows = 0;
        connect(&dialog, &CefMarkdownDialog::outputHtml, this, [&rows] { ++rows; });
        bool answered = false;
        QTimer late;
        connect(&late, &QTimer::timeout, this, [&] {
            // Sent once only, and not before the dialog is running: an answer that came before
            // exec() would not test the case.
            if (dialog.isRunning() && !answered) {
                answered = true;
                dialog.view()->cefExportToMap(QStringLiteral("<h1>Earlier</h1><p>rows</p>"));
            }
        });
        late.start(10);
        dialog.exec();
        QString why;
        const bool engine = webEngine(&why);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(dialog.outcome(), engine ? CefMarkdownDialog::TimedOut : CefMarkdownDialog::NoEngine);
        QCOMPARE(rows, 0);
        // The rejected answer must not have left a reading going either, as its rows could
        // otherwise arrive during the next import.
        QVERIFY(!dialog.view()->isReading());
    }

    void silentPageTimesOut()
    {
        QWidget placement;
        CefMarkdownDialog dialog(nullptr, &placement);
        // The page never gets the text, so it never answers.
        disconnect(dialog.view(), &CefMarkdownView::loadFinished, &dialog, nullptr);
        // The short time keeps the test quick. Where there is no engine the run ends with
        // NoEngine, so the expected outcome depends on webEngine(), asked after the run.
        dialog.setTimeout(50);
        dialog.exec();
        QString why;
        const bool engine = webEngine(&why);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(dialog.outcome(), engine ? CefMarkdownDialog::TimedOut : CefMarkdownDialog::NoEngine);
    }
};

// Supplies main() with a QApplication, which the widgets need. The moc output is included below
// because a class with Q_OBJECT that is defined in a source file must have its generated code
// compiled in the same file.
QTEST_MAIN(TestCloudMarkdown)
#include "test_cloud_markdown.moc"
