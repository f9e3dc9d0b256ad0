// Text sizes: widths equal the shaper's (kerning, ligatures, characters the
// quick path does not take), wrapping, and one measurement per distinct text,
// font and wrap width.
#include <QtTest>

#include "JXText.h"
#include "TestConfigDir.h"
#include "TextMetrics.h"

#include <QFontMetricsF>
#include <cmath>

namespace {

// Variant 0 is the plain sans font, 1 a bold serif and 2 a sans italic. The half point in variant
// 2 needs setPointSizeF(), as setPointSize() takes whole numbers.
QFont testFont(int variant)
{
    QFont f(QStringLiteral("DejaVu Sans"), 12);
    if (variant == 1) {
        f = QFont(QStringLiteral("DejaVu Serif"), 10);
        f.setBold(true);
    } else if (variant == 2) {
        f.setPointSizeF(17.5);
        f.setItalic(true);
    }
    return f;
}

// Enough distinct simple texts for a font's quick widths to be trusted.
void warmUp(const QFont& font)
{
    // Multiplying by 7919 makes each text different: 0, 7919, 15838 and so on up to 783981. A
    // repeated text would be answered from the cache and add no new measurement.
    for (int i = 0; i < 100; ++i)
        TextMetrics::measure(JXText::plainToHtml(QStringLiteral("Warm %1 up").arg(i * 7919)), font, 0);
}

} // namespace

// The cache, the measurement counter and the trust in quick widths belong to TextMetrics as a
// whole, not to an object, so they carry over from one test to the next. Tests that depend on them
// therefore begin with clearCache(), and call warmUp() where they need the quick path.
class TestModelTextMetrics : public QObject
{
    Q_OBJECT
private slots:
    void widthEqualsShaper_data();
    void widthEqualsShaper();
    void wrapsAtSpaces();
    void longWordBreaksAtWidth_data();
    void longWordBreaksAtWidth();
    void measuredOncePerTextFontAndWidth();
    void everyFontTakesQuickWidths_data();
    void everyFontTakesQuickWidths();
    void quickSizeEqualsCachedSize_data();
    void quickSizeEqualsCachedSize();
    void plainTextStoredAsParagraphs_data();
    void plainTextStoredAsParagraphs();
};

// The rows mix texts whose width is a plain sum of characters with texts where neighbours change
// each other's width or shape, where another font may have to step in, or where there is more than
// one line.
void TestModelTextMetrics::widthEqualsShaper_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("digits") << QStringLiteral("Topic 1234567890");
    QTest::newRow("kerning pairs") << QStringLiteral("AVAWAY To Ta Yo LT P. F, \"A\" r.");
    QTest::newRow("ligature candidates") << QStringLiteral("office affluent fjord waffle fifth");
    QTest::newRow("accents") << QStringLiteral("naïve café Ångström œuvre Łódź");
    QTest::newRow("punctuation") << QStringLiteral("(x) = [y]; {z}! ¿Qué? 50% & #1 @ home ~/a_b");
    QTest::newRow("tab") << QStringLiteral("Tab\tafter");
    // The letter e followed by U+0301 is two characters in the string but is drawn as one accented
    // letter.
    QTest::newRow("combining mark") << QStringLiteral("e\u0301te\u0301");
    QTest::newRow("CJK") << QStringLiteral("日本語のトピック Topic");
    QTest::newRow("right to left") << QStringLiteral("שלום עולם and more");
    QTest::newRow("outside the font") << QStringLiteral("Topic \U0001F642 ∑∞");
    QTest::newRow("two lines") << QStringLiteral("First line\nsecond, longer line");
    QTest::newRow("spaces") << QStringLiteral("  lead and trail  ");
    QTest::newRow("one character") << QStringLiteral("W");
}

// The size of an unwrapped text: its widest line by the shaper, one line
// height per line; in every font and after the quick path is trusted.
void TestModelTextMetrics::widthEqualsShaper()
{
    QFETCH(QString, text);
    for (int variant = 0; variant < 3; ++variant) {
        const QFont font = testFont(variant);
        TextMetrics::clearCache();
        warmUp(font);
        // Without this check the comparison below could pass through the shaper alone and say
        // nothing about the quick widths.
        QVERIFY(TextMetrics::quickWidthsTrusted(font));
        const QFontMetricsF fm(font);
        double w = 0;
        const QStringList lines = text.split(QLatin1Char('\n'));
        for (const QString& l : lines)
            w = std::max(w, fm.horizontalAdvance(l));
        // The line height is rounded up before it is multiplied: a height of 14.2 with two lines
        // gives 30, where rounding the total of 28.4 would give 29.
        const QSizeF expected(std::ceil(w), std::ceil(fm.height()) * lines.size());
        QCOMPARE(TextMetrics::measure(JXText::plainToHtml(text), font, 0), expected);
        // A wrap width of 5000 is far wider than any row, so it must give the same size as 0,
        // which means no wrapping.
        QCOMPARE(TextMetrics::measure(JXText::plainToHtml(text), font, 5000), expected);
    }
}

void TestModelTextMetrics::wrapsAtSpaces()
{
    const QFont font = testFont(0);
    TextMetrics::clearCache();
    warmUp(font);
    const QFontMetricsF fm(font);
    const QString text = QStringLiteral("alpha beta gamma delta Supercalifragilistic");
    // One more than the wider of the two pairs: each pair fits on a line, but a third word does
    // not.
    const double wrap = std::max(fm.horizontalAdvance(QStringLiteral("alpha beta")),
                                 fm.horizontalAdvance(QStringLiteral("gamma delta"))) + 1;
    const QStringList lines = TextMetrics::wrapLines(text, font, wrap);
    // a word wider than the width stays whole on a line of its own
    QCOMPARE(lines, QStringList({QStringLiteral("alpha beta"), QStringLiteral("gamma delta"),
                                 QStringLiteral("Supercalifragilistic")}));
    double widest = 0;
    for (const QString& l : lines)
        widest = std::max(widest, fm.horizontalAdvance(l));
    // Makes sure the last word really is wider than the wrap width, or the case would not be
    // tested.
    QVERIFY(widest > wrap);
    // rich text as well: the bold word is not cut
    QFont bold = font;
    bold.setBold(true);
    std::unique_ptr<QTextDocument> rich(
        TextMetrics::richDocument(QStringLiteral("<p><b>Supercalifragilistic</b> alpha</p>"), font, wrap));
    // If the bold word were cut, the ideal width would stay near the wrap width. The 1 taken off
    // leaves room for rounding between the document's layout and the font metrics.
    QVERIFY(rich->idealWidth() >= QFontMetricsF(bold).horizontalAdvance(QStringLiteral("Supercalifragilistic")) - 1);
    const QSizeF size = TextMetrics::measure(JXText::plainToHtml(text), font, wrap);
    // The measured width is that of the widest line, here the overflowing word, and not the wrap
    // width.
    QCOMPARE(size, QSizeF(std::ceil(widest), std::ceil(fm.height()) * lines.size()));
}

void TestModelTextMetrics::longWordBreaksAtWidth_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<int>("pointSize");
    // 45 letters repeated 8 times make a single word of 360 characters without a space to break
    // at.
    QTest::newRow("letters") << QStringLiteral("Pneumonoultramicroscopicsilicovolcanoconiosis").repeated(8) << 12;
    QTest::newRow("shaped characters, large font") << QString(300, QChar(0xFFFD)) << 120;
    // One repeat is five code units: a pair, the letter a and another pair. The first five units
    // taken for the wrap width therefore end between characters, not inside a pair.
    QTest::newRow("surrogate pairs") << QStringLiteral("\U0001F642a\U0001F600").repeated(60) << 30;
}

// A word wider than the wrap width is cut where the next character would not
// fit, never inside a surrogate pair, and nothing is lost.
void TestModelTextMetrics::longWordBreaksAtWidth()
{
    QFETCH(QString, word);
    QFETCH(int, pointSize);
    QFont font = testFont(0);
    font.setPointSize(pointSize);
    TextMetrics::clearCache();
    const QFontMetricsF fm(font);
    const double wrap = fm.horizontalAdvance(word.left(5)) + 1;
    const QStringList lines = TextMetrics::wrapLines(word, font, wrap);
    // More than two lines, so that there is at least one line with a neighbour on both sides.
    QVERIFY(lines.size() > 2);
    // Joined with nothing in between, the lines must give the word back: no character dropped,
    // none repeated and no hyphen added.
    QCOMPARE(lines.join(QString()), word);
    for (int i = 0; i < lines.size(); ++i) {
        const QString& l = lines.at(i);
        QVERIFY2(!l.isEmpty() && !l.at(0).isLowSurrogate(), qPrintable(QString::number(i)));
        QVERIFY2(fm.horizontalAdvance(l) <= wrap, qPrintable(QString::number(i)));
        if (i + 1 < lines.size()) {
            // The next character takes two code units when it starts with a high surrogate.
            // Measuring half a pair would give the width of something that is never drawn.
            const int next = lines.at(i + 1).at(0).isHighSurrogate() ? 2 : 1;
            // Together with the check that the line fits, this shows that each line is as full as
            // it can be: one more character would pass the wrap width.
            QVERIFY2(fm.horizontalAdvance(l + lines.at(i + 1).left(next)) > wrap, qPrintable(QString::number(i)));
        }
    }
}

void TestModelTextMetrics::measuredOncePerTextFontAndWidth()
{
    TextMetrics::clearCache();
    JXText a, b;
    a.setPlainText(QStringLiteral("Same words"));
    b.setPlainText(QStringLiteral("Same words"));
    // The counts are compared with this starting value, so the test does not depend on whether
    // clearCache() resets the counter.
    const int before = TextMetrics::measureCount();
    const QSizeF first = TextMetrics::measure(&a, testFont(0));
    // a and b are separate objects with equal text, so the second call must find the first one's
    // result: the cache goes by content, not by object.
    QCOMPARE(TextMetrics::measure(&b, testFont(0)), first);
    QCOMPARE(TextMetrics::measureCount(), before + 1);
    TextMetrics::measure(&a, testFont(1));
    QCOMPARE(TextMetrics::measureCount(), before + 2);
    // Same text and same font as before, but a different wrap width, which has to count as a new
    // measurement.
    b.setCustomWidth(1, 40);
    TextMetrics::measure(&b, testFont(0));
    QCOMPARE(TextMetrics::measureCount(), before + 3);
    // Changing the text must lead to a new measurement and not to the size kept for the old words.
    b.setPlainText(QStringLiteral("Other words"));
    TextMetrics::measure(&b, testFont(0));
    QCOMPARE(TextMetrics::measureCount(), before + 4);
}

void TestModelTextMetrics::everyFontTakesQuickWidths_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("topic") << QStringLiteral("Topic 12.345");
    QTest::newRow("kerning pairs") << QStringLiteral("To AV Ty");
    QTest::newRow("words") << QStringLiteral("Main topic Branch");
}

// A map measures in several fonts at once (main topic, branches, subtopics):
// simple texts take the quick path in each of them, not the shaper.
void TestModelTextMetrics::everyFontTakesQuickWidths()
{
    QFETCH(QString, text);
    TextMetrics::clearCache();
    QFont bold20(QStringLiteral("DejaVu Sans"), 20);
    bold20.setBold(true);
    QFont bold15(QStringLiteral("DejaVu Sans"), 15);
    bold15.setBold(true);
    const QList<QFont> fonts{testFont(0), bold20, bold15, QFont(QStringLiteral("DejaVu Sans"), 13), testFont(1)};
    // All fonts are warmed up before the first one is checked. The trust gained by the first font
    // has to survive the measuring in the other four, which a single loop over both steps would
    // not show.
    for (const QFont& font : fonts)
        warmUp(font);
    for (const QFont& font : fonts) {
        QVERIFY2(TextMetrics::takesQuickWidth(text, font), qPrintable(font.toString()));
        const QFontMetricsF fm(font);
        QCOMPARE(TextMetrics::measure(JXText::plainToHtml(text), font, 0),
                 QSizeF(std::ceil(fm.horizontalAdvance(text)), std::ceil(fm.height())));
    }
}

// The quick column says whether the size may be added up once the font is trusted. Only single
// plain lines that fit the wrap width qualify; several paragraphs, escaped characters, markup, CJK
// text or a line that must wrap do not.
void TestModelTextMetrics::quickSizeEqualsCachedSize_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<double>("wrap");
    QTest::addColumn<bool>("quick");
    QTest::newRow("topic") << JXText::plainToHtml(QStringLiteral("Topic 12.345")) << 0.0 << true;
    QTest::newRow("under the wrap width") << JXText::plainToHtml(QStringLiteral("Main topic Branch")) << 500.0 << true;
    QTest::newRow("kerning pairs") << JXText::plainToHtml(QStringLiteral("AVAWAY To Ta Yo")) << 0.0 << true;
    QTest::newRow("spaces") << JXText::plainToHtml(QStringLiteral("  lead and trail  ")) << 0.0 << true;
    QTest::newRow("wrapped") << JXText::plainToHtml(QStringLiteral("alpha beta gamma delta epsilon zeta eta theta"))
                             << 120.0 << false;
    QTest::newRow("two paragraphs") << QStringLiteral("<p>First</p><p>second, longer line</p>") << 0.0 << false;
    QTest::newRow("line break") << JXText::plainToHtml(QStringLiteral("First\nsecond")) << 0.0 << false;
    QTest::newRow("entities") << JXText::plainToHtml(QStringLiteral("a < b & c")) << 0.0 << false;
    QTest::newRow("rich") << QStringLiteral("<p><b>Bold</b> and <i>italic</i> words</p>") << 0.0 << false;
    QTest::newRow("rich wrapped") << QStringLiteral("<p><b>Bold</b> alpha beta gamma delta epsilon</p>") << 90.0 << false;
    QTest::newRow("CJK") << JXText::plainToHtml(QStringLiteral("日本語のトピック Topic")) << 0.0 << false;
}

// Once a font's quick widths are trusted, single lines are added up rather
// than kept: the sizes are those measured and kept before, in every font.
void TestModelTextMetrics::quickSizeEqualsCachedSize()
{
    QFETCH(QString, html);
    QFETCH(double, wrap);
    QFETCH(bool, quick);
    for (int variant = 0; variant < 3; ++variant) {
        const QFont font = testFont(variant);
        TextMetrics::clearCache();
        const QSizeF kept = TextMetrics::measure(html, font, wrap);
        // Right after clearCache() the font is not trusted yet, so the size in kept comes from a
        // full measurement and can serve as the reference.
        QVERIFY(!TextMetrics::takesQuickSize(html, font, wrap));
        warmUp(font);
        QVERIFY(TextMetrics::quickWidthsTrusted(font));
        QCOMPARE(TextMetrics::takesQuickSize(html, font, wrap), quick);
        const int before = TextMetrics::measureCount();
        QCOMPARE(TextMetrics::measure(html, font, wrap), kept);
        // An unchanged count shows that no full measurement was made: quick rows are added up, and
        // the others are answered from the sizes kept before the warm-up.
        QCOMPARE(TextMetrics::measureCount(), before);   // quick, or the kept size
        // Drops the kept sizes so that the rows which are not quick are really measured again. The
        // trust goes with them, hence the second warm-up.
        TextMetrics::clearCache();
        warmUp(font);
        QCOMPARE(TextMetrics::measure(html, font, wrap), kept);   // measured after trust
    }
}

void TestModelTextMetrics::plainTextStoredAsParagraphs_data()
{
    QTest::addColumn<QString>("plain");
    QTest::addColumn<QString>("html");
    // An empty text is stored as an empty string, not as one empty paragraph.
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("one line") << QStringLiteral("Topic 1.2") << QStringLiteral("<p>Topic 1.2</p>");
    QTest::newRow("one character") << QStringLiteral("W") << QStringLiteral("<p>W</p>");
    QTest::newRow("accents and CJK") << QStringLiteral("café 日本") << QStringLiteral("<p>café 日本</p>");
    QTest::newRow("markup characters") << QStringLiteral("a<b> & \"c\"")
                                       << QStringLiteral("<p>a&lt;b&gt; &amp; &quot;c&quot;</p>");
    QTest::newRow("lines") << QStringLiteral("one\ntwo") << QStringLiteral("<p>one</p><p>two</p>");
    // A closing line break starts another line, so it is stored as an empty second paragraph.
    QTest::newRow("empty last line") << QStringLiteral("one\n") << QStringLiteral("<p>one</p><p></p>");
}

// Plain text is kept as one escaped paragraph per line and reads back the same.
void TestModelTextMetrics::plainTextStoredAsParagraphs()
{
    QFETCH(QString, plain);
    QFETCH(QString, html);
    QCOMPARE(JXText::plainToHtml(plain), html);
    JXText text;
    text.setPlainText(plain);
    QCOMPARE(text.htmlText(), html);
    // Texts that end in a line break are checked only in their stored form, above.
    if (!plain.endsWith(QLatin1Char('\n')))
        QCOMPARE(text.plainText(), plain);
}

// Written out instead of using QTEST_MAIN so that the configuration folder is set up before the
// application object exists, and goes away only after it, since locals are destroyed in reverse
// order. Font metrics need the QGuiApplication.
int main(int argc, char** argv)
{
    TestConfigDir config;
    QGuiApplication app(argc, argv);
    TestModelTextMetrics test;
    // qExec() returns the number of failed tests, so any failure gives the process a non-zero exit
    // code.
    return QTest::qExec(&test, argc, argv);
}

#include "test_model_textmetrics.moc"
