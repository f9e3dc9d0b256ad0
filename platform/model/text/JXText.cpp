/*
 * Keeps a text as HTML in m_html and derives everything else from it. New content goes in through
 * setHtmlText, which strips characters XML does not allow and marks the plain text and the
 * measured size stale; plainText() rebuilds its cache on the next call. Find and replace decodes
 * the runs between tags, matches there and escapes the result again, so tags pass through
 * untouched. The static converters hold no state and also serve callers that have only a string.
 */
#include "JXText.h"
#include "JXItem.h"
#include "JXPage.h"
#include "JXDocument.h"
#include <QRegularExpression>
#include <QTextDocument>
#include <QTextDocumentFragment>

#include <algorithm>

QTextEdit* JXText::s_richEdit = nullptr;
bool JXText::s_isTextZooming = false;

// The owner is kept as a bare pointer and not made the QObject parent, so Qt does not delete this
// text along with it. It may be null.
JXText::JXText(JXItem* owner) : m_owner(owner) {}
JXText::~JXText() = default;

// Cleaning comes before the comparison, so input that differs from the stored text only by illegal
// characters counts as unchanged and keeps both caches. No layout is started here; that is up to
// the caller.
void JXText::setHtmlText(const QString& html)
{
    QString clean = html;
    calcLegalXmlChar(clean, false);
    if (clean == m_html)
        return;
    m_html = clean;
    m_plainValid = false;
    m_sizeValid = false;
}

// Replaces the whole content, run formats included; m_format stays as it is.
void JXText::setPlainText(const QString& text)
{
    setHtmlText(plainToHtml(text));
}

QString JXText::plainText() const
{
    // The flag starts out false and setHtmlText clears it, so the conversion runs at most once per
    // stored HTML.
    if (!m_plainValid) {
        m_plainCache = htmlToPlain(m_html);
        m_plainValid = true;
    }
    return m_plainCache;
}

void JXText::setTextFormat(const JXTextFormat& fmt, unsigned mask)
{
    m_format.merge(fmt, mask);
    // A new font or size changes the measure but not the words, so only the size cache is dropped.
    m_sizeValid = false;
}

// Plain text is stored as one paragraph per line, escaped.
QString JXText::plainToHtml(const QString& text)
{
    // Empty stays empty instead of becoming "<p></p>", because isEmpty() looks at m_html alone.
    if (text.isEmpty())
        return QString();
    const int n = text.size();
    const QChar* d = text.constData();
    int i = 0;
    // Stops at a line break or at one of the four characters toHtmlEscaped() would change.
    // Reaching the end means the text can be copied as it is.
    for (; i < n; ++i) {
        const ushort u = d[i].unicode();
        if (u == '\n' || u == '<' || u == '>' || u == '&' || u == '"')
            break;
    }
    if (i == n) {
        // one line with nothing to escape: the text between <p> and </p>
        QString out(n + 7, Qt::Uninitialized);
        // The buffer starts uninitialized, so the three copies must fill it exactly: 3 + n + 4
        // characters. "abc" gives the 10 characters of "<p>abc</p>".
        QChar* o = out.data();
        const QChar open[3] = {QLatin1Char('<'), QLatin1Char('p'), QLatin1Char('>')};
        const QChar close[4] = {QLatin1Char('<'), QLatin1Char('/'), QLatin1Char('p'), QLatin1Char('>')};
        std::copy(open, open + 3, o);
        std::copy(d, d + n, o + 3);
        std::copy(close, close + 4, o + 3 + n);
        return out;
    }
    QString out;
    out.reserve(text.size() + 16);
    // Empty lines are kept as empty paragraphs: "a\n\nb" becomes "<p>a</p><p></p><p>b</p>", which
    // htmlToPlain turns back into the same text.
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (const QString& l : lines) {
        out += QLatin1String("<p>");
        out += l.toHtmlEscaped();
        out += QLatin1String("</p>");
    }
    return out;
}

// Decides by the absence of four tag openings, case-sensitively, rather than by checking each tag.
// The output of QTextDocument::toHtml() has a head and so takes the slower path in htmlToPlain.
static bool isSimpleHtml(const QString& html)
{
    // only <p>, </p>, <br/>, <span ...>, </span>, <b>, <i>, <u> and entities
    return !html.contains(QLatin1String("<table")) && !html.contains(QLatin1String("<style"))
        && !html.contains(QLatin1String("<li")) && !html.contains(QLatin1String("<head"));
}

// Decodes in a single pass, so decoded characters are not read again: "&amp;lt;" gives "&lt;", not
// "<".
static QString decodeEntities(const QString& s)
{
    if (!s.contains(QLatin1Char('&')))
        return s;
    QString out;
    out.reserve(s.size());
    for (int i = 0; i < s.size(); ++i) {
        if (s[i] != QLatin1Char('&')) {
            out += s[i];
            continue;
        }
        const int semi = s.indexOf(QLatin1Char(';'), i);
        // An ampersand with no semicolon within ten characters is taken as plain text, so "AT&T"
        // survives unchanged.
        if (semi < 0 || semi - i > 10) {
            out += s[i];
            continue;
        }
        const QString ent = s.mid(i + 1, semi - i - 1);
        if (ent == QLatin1String("amp")) out += QLatin1Char('&');
        else if (ent == QLatin1String("lt")) out += QLatin1Char('<');
        else if (ent == QLatin1String("gt")) out += QLatin1Char('>');
        else if (ent == QLatin1String("quot")) out += QLatin1Char('"');
        else if (ent == QLatin1String("apos")) out += QLatin1Char('\'');
        else if (ent == QLatin1String("nbsp")) out += QChar(0xA0);
        else if (ent.startsWith(QLatin1Char('#'))) {
            // Decimal and hexadecimal forms are both read: "&#65;" and "&#x41;" give "A". fromUcs4
            // turns a code above 0xFFFF into a surrogate pair.
            bool ok = false;
            const uint code = ent.startsWith(QLatin1String("#x")) ? ent.mid(2).toUInt(&ok, 16)
                                                                   : ent.mid(1).toUInt(&ok, 10);
            if (ok)
                out += QString::fromUcs4(&code, 1);
        } else {
            // An unknown name is copied whole, with its ampersand and semicolon, so nothing is
            // lost.
            out += s.mid(i, semi - i + 1);
        }
        // Moves to the semicolon; the loop's own step then passes it.
        i = semi;
    }
    return out;
}

// Takes one of three ways: text without a tag is only decoded, HTML with tables, lists, styles or
// a head goes through Qt's parser, and the rest is scanned here without building a document.
QString JXText::htmlToPlain(const QString& html)
{
    if (html.isEmpty())
        return QString();
    if (!html.contains(QLatin1Char('<')))
        return decodeEntities(html);
    if (!isSimpleHtml(html))
        return QTextDocumentFragment::fromHtml(html).toPlainText();
    // fast path: paragraphs and inline tags
    QString out;
    out.reserve(html.size());
    // The line break is written before each paragraph except the first, so "<p>a</p><p>b</p>"
    // gives "a\nb" with no break at the end.
    bool firstBlock = true;
    int i = 0;
    const int n = html.size();
    QString run;
    while (i < n) {
        const QChar c = html[i];
        if (c == QLatin1Char('<')) {
            const int end = html.indexOf(QLatin1Char('>'), i);
            // An unclosed tag ends the scan; the text gathered before it is still returned.
            if (end < 0)
                break;
            const QStringRef tag = html.midRef(i + 1, end - i - 1);
            // The check of the second character keeps other tags that begin with p, such as
            // "<pre>", from starting a new line.
            if (tag.startsWith(QLatin1String("p")) && (tag.size() == 1 || tag.at(1) == QLatin1Char(' '))) {
                if (!firstBlock)
                    run += QLatin1Char('\n');
                firstBlock = false;
            } else if (tag.startsWith(QLatin1String("br"))) {
                // U+2028 stands in for the break until the entities are decoded, then becomes a
                // line feed like a paragraph break.
                run += QChar(0x2028);
            }
            i = end + 1;
            continue;
        }
        run += c;
        ++i;
    }
    // Decoding waits until the tags are gone. Done earlier, an escaped "&lt;p&gt;" typed by the
    // user would be taken for a tag.
    out = decodeEntities(run);
    out.replace(QChar(0x2028), QLatin1Char('\n'));
    return out;
}

static bool isLegalXml(uint c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF)
        || (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

// The first pass only looks for an illegal character, and the second builds the cleaned copy if
// one was found. With checkOnly, s keeps its content and the cleaned text is found only in the
// result.
XmlCheck JXText::calcLegalXmlChar(QString& s, bool checkOnly)
{
    bool clean = true;
    const int n = s.size();
    const QChar* d = s.constData();   // looking only: a shared text is not copied
    for (int i = 0; i < n; ++i) {
        const ushort u = d[i].unicode();
        if (u >= 0x20 && u < 0xD800)
            continue;
        // A high and a low surrogate together form one character above 0xFFFF and are legal, so
        // both are skipped. A lone one fails the test below.
        if (QChar::isHighSurrogate(u) && i + 1 < n && QChar::isLowSurrogate(d[i + 1].unicode())) {
            ++i;
            continue;
        }
        if (!isLegalXml(u) || QChar::isSurrogate(u)) {
            clean = false;
            break;
        }
    }
    if (clean)
        return XmlCheck(true, s);
    QString out;
    out.reserve(n);
    // Copies whole pairs and legal units and drops the rest: "a", U+0001, "b" becomes "ab".
    for (int i = 0; i < n; ++i) {
        const ushort u = d[i].unicode();
        if (QChar::isHighSurrogate(u) && i + 1 < n && QChar::isLowSurrogate(d[i + 1].unicode())) {
            out += d[i];
            out += d[i + 1];
            ++i;
            continue;
        }
        if (QChar::isSurrogate(u) || !isLegalXml(u))
            continue;
        out += d[i];
    }
    // s is assigned only after the loop, since d points into its buffer.
    if (!checkOnly)
        s = out;
    return XmlCheck(false, out);
}

XmlCheck JXText::calcLegalXmlChar(const QString& s)
{
    QString copy = s;
    return calcLegalXmlChar(copy, true);
}

// Returns true only if the stored HTML changed. Mask bits other than Size and Family have no
// effect.
bool JXText::dropRunFormats(unsigned mask)
{
    QStringList names;
    if (mask & JXTextFormat::Size)
        names << QStringLiteral("font-size");
    if (mask & JXTextFormat::Family)
        names << QStringLiteral("font-family");
    if (names.isEmpty() || !m_html.contains(QLatin1String("style=")))
        return false;
    // Only inside style attributes: the words of the text stay as typed.
    static const QRegularExpression styleRe(QStringLiteral("style=\"([^\"]*)\""));
    // Built on each call because it depends on the mask. A property must stand at the start of the
    // style or after a semicolon, and its own semicolon goes with it: "font-size:12pt; color:red"
    // leaves " color:red".
    const QRegularExpression propRe(QStringLiteral("(?:^|(?<=;))\\s*(?:%1)\\s*:[^;]*;?").arg(names.join(QLatin1Char('|'))));
    QString out;
    int last = 0;
    auto it = styleRe.globalMatch(m_html);
    while (it.hasNext()) {
        const auto m = it.next();
        QString style = m.captured(1);
        style.remove(propRe);
        // Only the value between the quotes is rewritten; a style that loses all its properties
        // stays as an empty attribute.
        out += m_html.midRef(last, m.capturedStart(1) - last);
        out += style;
        last = m.capturedEnd(1);
    }
    out += m_html.midRef(last);
    if (out == m_html)
        return false;
    setHtmlText(out);
    return true;
}

// Multiplies each pt or px font size by the factor: at 1.5, "font-size:12pt" becomes
// "font-size:18pt". Other lengths are left alone.
void JXText::zoomHtml(QString& html, double factor)
{
    if (qFuzzyCompare(factor, 1.0))
        return;
    static const QRegularExpression re(QStringLiteral("font-size:\\s*([0-9.]+)(pt|px)"));
    QString out;
    int last = 0;
    auto it = re.globalMatch(html);
    while (it.hasNext()) {
        const auto m = it.next();
        out += html.midRef(last, m.capturedStart() - last);
        const double v = m.captured(1).toDouble() * factor;
        // Six significant digits are kept, so 12pt divided by 1.1 is written as 10.9091pt.
        out += QStringLiteral("font-size:") + QString::number(v, 'g', 6) + m.captured(2);
        last = m.capturedEnd();
    }
    out += html.midRef(last);
    html = out;
}

static QRegularExpression findPattern(const QString& find, bool wholeWord, bool caseSensitive)
{
    // Escaped, so signs such as "." or "(" in the search text match themselves.
    QString p = QRegularExpression::escape(find);
    if (wholeWord)
        p = QStringLiteral("\\b") + p + QStringLiteral("\\b");
    return QRegularExpression(p, caseSensitive ? QRegularExpression::NoPatternOption
                                               : QRegularExpression::CaseInsensitiveOption);
}

int JXText::countOccurrences(const QString& find, bool wholeWord, bool caseSensitive) const
{
    // An empty pattern would match at each position.
    if (find.isEmpty())
        return 0;
    const QRegularExpression re = findPattern(find, wholeWord, caseSensitive);
    int n = 0;
    auto it = re.globalMatch(plainText());
    while (it.hasNext()) {
        it.next();
        ++n;
    }
    return n;
}

// Replace in the text runs of the HTML, leaving tags and their formats alone.
static int replaceInHtml(QString& html, const QRegularExpression& re, const QString& replace,
                         int onlyIndex)
{
    // Without tags the whole string is one run. It is decoded, searched and escaped again, and
    // html is written only if something was replaced.
    if (!html.contains(QLatin1Char('<'))) {
        QString plain = decodeEntities(html);
        int count = 0, k = 0;
        QString out;
        int last = 0;
        auto it = re.globalMatch(plain);
        while (it.hasNext()) {
            const auto m = it.next();
            if (onlyIndex < 0 || k == onlyIndex) {
                out += plain.midRef(last, m.capturedStart() - last) + replace;
                last = m.capturedEnd();
                ++count;
            }
            ++k;
        }
        out += plain.midRef(last);
        if (count)
            html = out.toHtmlEscaped();
        return count;
    }
    QString out;
    // k numbers the matches across all runs, while count tells how many were replaced. With
    // onlyIndex 1, "<p>a</p><p>a</p>" changes in its second paragraph; a negative onlyIndex
    // replaces them all.
    int count = 0, k = 0;
    int i = 0;
    const int n = html.size();
    while (i < n) {
        if (html[i] == QLatin1Char('<')) {
            const int end = html.indexOf(QLatin1Char('>'), i);
            const int stop = end < 0 ? n : end + 1;
            out += html.midRef(i, stop - i);
            i = stop;
            continue;
        }
        int next = html.indexOf(QLatin1Char('<'), i);
        if (next < 0)
            next = n;
        // Matching runs on decoded text, so "&" finds "&amp;" and "amp" does not. Each run is
        // searched by itself, so a match has to lie between two tags.
        const QString plain = decodeEntities(html.mid(i, next - i));
        QString seg;
        int last = 0;
        auto it = re.globalMatch(plain);
        while (it.hasNext()) {
            const auto m = it.next();
            if (onlyIndex < 0 || k == onlyIndex) {
                seg += plain.midRef(last, m.capturedStart() - last) + replace;
                last = m.capturedEnd();
                ++count;
            }
            ++k;
        }
        seg += plain.midRef(last);
        // The replacement is escaped with its surroundings, so a "<" in it is stored as text and
        // cannot open a tag.
        out += seg.toHtmlEscaped();
        i = next;
    }
    if (count)
        html = out;
    return count;
}

// Returns the number of replacements. Layout is requested from the owner only if there was one,
// and reLayoutMindMap is not called here.
int JXText::replaceTextStr(const QString& find, const QString& replace, bool wholeWord,
                           bool caseSensitive, bool recordUndo)
{
    if (find.isEmpty())
        return 0;
    Q_UNUSED(recordUndo) // the caller's TextReplaceAction records the step
    const QRegularExpression re = findPattern(find, wholeWord, caseSensitive);
    QString html = m_html;
    int n = 0;
    if (plainText().compare(find, caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive) == 0
        && html.contains(QLatin1Char('<'))) {
        // whole text replaced: keep the first run's format
        n = replaceInHtml(html, re, replace, 0);
    } else {
        n = replaceInHtml(html, re, replace, -1);
    }
    if (n) {
        setHtmlText(html);
        if (m_owner)
            m_owner->layoutForShapeChanged();
    }
    return n;
}

// Works on the given HTML and leaves any stored text alone. index counts matches from 0; one past
// the last returns the HTML unchanged. Mind the order of the two flags: it is the reverse of
// replaceTextStr's.
QString JXText::replaceTextStrByIndex(const QString& html, const QString& find,
                                      const QString& replace, bool caseSensitive, bool wholeWord,
                                      bool, int index)
{
    QString out = html;
    replaceInHtml(out, findPattern(find, wholeWord, caseSensitive), replace, index);
    return out;
}
