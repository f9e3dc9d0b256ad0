/*
 * Turns HTML source into outline rows in one forward pass, without building a document tree.
 * Headings and list items become rows with a level; other loose text becomes a note once a row
 * exists. One capture is open at a time: begin() ends the previous one through flush(), which
 * cleans the gathered text and sends it on. Character references in running text are decoded at
 * flush, after tags have been recognised, so a decoded < is not taken for a tag.
 */
#include "HtmlOutlineReader.h"

#include <QRegularExpression>
#include <QTextCodec>
#include <algorithm>
#include <cstring>

#include "HtmlEntities.h"
#include "ImportUtil.h"
#include "MdData.h"
#include "OutlineRows.h"

namespace {

// The content of these elements is not outline text; read() jumps from the start tag past the end
// tag, so markup inside them is not parsed.
bool isSkipped(const QString& tag)
{
    static const char* const names[] = {"script", "style", "template", "noscript", "textarea", "svg",
                                        "math",   "iframe", "object", "select"};
    for (const char* n : names)
        if (tag == QLatin1String(n))
            return true;
    return false;
}

// In read() these tags end a loose paragraph, but inside a heading or item they count as a space.
bool isBlock(const QString& tag)
{
    static const char* const names[] = {"p", "div", "br", "tr", "table", "section", "article", "blockquote",
                                        "pre", "dd", "dt", "header", "footer", "main", "nav", "aside", "hr"};
    for (const char* n : names)
        if (tag == QLatin1String(n))
            return true;
    return false;
}

// Binary search, so kHtmlEntities must stay sorted by name in strcmp order. 0 means unknown, which
// decodeEntities() relies on.
ushort entityCode(const QString& name)
{
    const QByteArray key = name.toLatin1();
    const auto* end = kHtmlEntities + sizeof(kHtmlEntities) / sizeof(kHtmlEntities[0]);
    const auto* it = std::lower_bound(kHtmlEntities, end, key.constData(),
                                      [](const HtmlEntity& e, const char* k) { return std::strcmp(e.name, k) < 0; });
    return it != end && std::strcmp(it->name, key.constData()) == 0 ? it->code : 0;
}

// The name must stand at the start or after white space, so asking for href does not match
// data-href. The value may be double quoted, single quoted or bare, and comes back decoded.
QString attribute(const QString& attrs, const QString& name)
{
    const QRegularExpression re(QStringLiteral("(?:^|\\s)%1\\s*=\\s*(?:\"([^\"]*)\"|'([^']*)'|([^\\s>]+))")
                                    .arg(QRegularExpression::escape(name)),
                                QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = re.match(attrs);
    if (!m.hasMatch())
        return QString();
    // A group that took no part has start -1. Testing the start rather than the text lets alt=""
    // count as a match with an empty value.
    for (int i = 1; i <= 3; ++i)
        if (m.capturedStart(i) >= 0)
            return HtmlOutlineReader::decodeEntities(m.captured(i));
    return QString();
}

} // namespace

// Decodes in a single pass and does not look at its own output again: "&amp;lt;" becomes "&lt;",
// not "<". Whatever can't be decoded stays as written.
QString HtmlOutlineReader::decodeEntities(const QString& text)
{
    if (!text.contains(QLatin1Char('&')))
        return text;
    QString out;
    out.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('&')) {
            out += c;
            continue;
        }
        const int semi = text.indexOf(QLatin1Char(';'), i + 1);
        // A name or number may have up to 11 characters. An ampersand with no semicolon that near
        // is plain text, as in "R&D".
        if (semi < 0 || semi - i > 12) {
            out += c;
            continue;
        }
        const QString name = text.mid(i + 1, semi - i - 1);
        uint code = 0;
        bool ok = false;
        if (name.startsWith(QLatin1String("#x")) || name.startsWith(QLatin1String("#X")))
            code = name.mid(2).toUInt(&ok, 16);
        else if (name.startsWith(QLatin1Char('#')))
            code = name.mid(1).toUInt(&ok, 10);
        else if (name == QLatin1String("amp"))
            code = '&', ok = true;
        else if (name == QLatin1String("lt"))
            code = '<', ok = true;
        else if (name == QLatin1String("gt"))
            code = '>', ok = true;
        else if (name == QLatin1String("quot"))
            code = '"', ok = true;
        else if (name == QLatin1String("apos"))
            code = '\'', ok = true;
        else if ((code = entityCode(name)))
            ok = true;
        // Zero, surrogate halves and values above 0x10FFFF are not characters. The ampersand is
        // then copied alone and the rest follows as ordinary text.
        if (!ok || code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
            out += c;
            continue;
        }
        // A no-break space becomes a plain one, so "&#160;" gives the same text as a blank.
        if (code == 0xA0)
            code = ' ';
        out += QString::fromUcs4(&code, 1);
        // The loop's own increment then steps past the semicolon.
        i = semi;
    }
    return out;
}

// Fails just for data with a zero byte; HTML without usable text gives true and adds no rows.
// title is set to an empty string when the page has none.
bool HtmlOutlineReader::read(const QByteArray& data, MdDataSheet& rows, QString* title, QString* error)
{
    // UTF-16 text has zero bytes in its ASCII characters, so it is turned down here too.
    if (data.contains('\0')) {
        if (error)
            *error = QStringLiteral("The file is not an HTML text file.");
        return false;
    }
    // Qt looks for a byte order mark or a charset in the meta tags; UTF-8 is the fallback.
    QTextCodec* codec = QTextCodec::codecForHtml(data, QTextCodec::codecForName("UTF-8"));
    const QString html = codec->toUnicode(data);

    MdDataSheet parsed;
    OutlineRows out(parsed);
    // With no heading yet, -1 puts the items of a first list at level 0.
    int headingLevel = -1;
    int listDepth = 0;
    enum Capture { None, Heading, Item, Paragraph, Title };
    Capture capture = None;
    int captureLevel = 0;
    QString text;
    QString link;
    QString pageTitle;

    // Ends the open capture and resets it, even when the cleaned text is empty. A paragraph
    // becomes a row when there is none to hold a note; as a note it loses its link.
    auto flush = [&] {
        const QString t = OutlineRows::cleanText(decodeEntities(text));
        if (capture == Title) {
            pageTitle = t;
        } else if (!t.isEmpty()) {
            if (capture == Paragraph && out.count() > 0)
                out.appendNote(t);
            else if (capture != None)
                out.add(captureLevel, t, link);
        }
        text.clear();
        link.clear();
        capture = None;
    };
    // Flushing first lets a new item or heading end one whose end tag was left out, as in
    // "<li>a<li>b".
    auto begin = [&](Capture kind, int level) {
        flush();
        capture = kind;
        captureLevel = level;
    };

    const int n = html.size();
    int i = 0;
    // Reading stops quietly once the outline is full; the rows so far are kept and the result is
    // still true.
    while (i < n && !out.isFull()) {
        const QChar c = html.at(i);
        if (c != QLatin1Char('<')) {
            const int next = html.indexOf(QLatin1Char('<'), i);
            const int end = next < 0 ? n : next;
            // Text outside a capture opens a paragraph, but not inside a list: there, text after
            // an item's end tag or after a nested list is dropped.
            if (capture != None)
                text += html.midRef(i, end - i);
            else if (listDepth == 0 && !html.midRef(i, end - i).trimmed().isEmpty())
                begin(Paragraph, headingLevel + 1), text += html.midRef(i, end - i);
            i = end;
            continue;
        }
        // Comments go first because they may hold > and whole tags. One that is never closed
        // swallows the rest of the input.
        if (html.midRef(i, 4) == QLatin1String("<!--")) {
            const int end = html.indexOf(QLatin1String("-->"), i + 4);
            i = end < 0 ? n : end + 3;
            continue;
        }
        if (i + 1 < n && (html.at(i + 1) == QLatin1Char('!') || html.at(i + 1) == QLatin1Char('?'))) {
            const int end = html.indexOf(QLatin1Char('>'), i);
            i = end < 0 ? n : end + 1;
            continue;
        }
        // A tag: "<name attrs>" or "</name>"; anything else is text.
        int j = i + 1;
        const bool closing = j < n && html.at(j) == QLatin1Char('/');
        if (closing)
            ++j;
        int k = j;
        while (k < n && (html.at(k).isLetterOrNumber() || html.at(k) == QLatin1Char('-')))
            ++k;
        // In "a < b" no letter follows the <, so it is kept as text and just that one character is
        // consumed.
        if (k == j || !html.at(j).isLetter()) {
            if (capture != None)
                text += c;
            ++i;
            continue;
        }
        const QString tag = html.mid(j, k - j).toLower();
        // End of the tag, skipping quoted attribute values.
        int e = k;
        QChar quoteChar;
        // A > inside quotes does not end the tag, as in <a title="x > y">.
        while (e < n) {
            const QChar ch = html.at(e);
            if (!quoteChar.isNull()) {
                if (ch == quoteChar)
                    quoteChar = QChar();
            } else if (ch == QLatin1Char('"') || ch == QLatin1Char('\'')) {
                quoteChar = ch;
            } else if (ch == QLatin1Char('>')) {
                break;
            }
            ++e;
        }
        const QString attrs = html.mid(k, e - k);
        i = e < n ? e + 1 : n;

        // Title text is taken raw up to its end tag, so markup in it is not parsed. The position
        // stays on that end tag, which the next round passes over.
        if (!closing && tag == QLatin1String("title") && pageTitle.isEmpty()) {
            begin(Title, 0);
            const int end = html.indexOf(QLatin1String("</title"), i, Qt::CaseInsensitive);
            text = html.mid(i, (end < 0 ? n : end) - i);
            flush();
            i = end < 0 ? n : end;
            continue;
        }
        // A self-closed element such as <svg/> has no content to skip; searching for its end tag
        // could swallow the text after it.
        if (!closing && isSkipped(tag) && !attrs.trimmed().endsWith(QLatin1Char('/'))) {
            // Raw content up to the matching end tag is not read.
            const int end = html.indexOf(QLatin1String("</") + tag, i, Qt::CaseInsensitive);
            if (end < 0) {
                i = n;
            } else {
                const int close = html.indexOf(QLatin1Char('>'), end);
                i = close < 0 ? n : close + 1;
            }
            continue;
        }
        if (tag.size() == 2 && tag.at(0) == QLatin1Char('h') && tag.at(1) >= QLatin1Char('1')
            && tag.at(1) <= QLatin1Char('6')) {
            if (!closing) {
                // A list left unclosed before the heading must not deepen the lists after it.
                listDepth = 0;
                // The level comes straight from the digit: h1 is 0 and h3 is 2, even when no h2
                // stands between them.
                headingLevel = tag.at(1).unicode() - '1';
                begin(Heading, headingLevel);
            } else if (capture == Heading) {
                flush();
            }
            continue;
        }
        if (tag == QLatin1String("ul") || tag == QLatin1String("ol") || tag == QLatin1String("dl")) {
            // An item's own text ends where its nested list begins, so the parent row is added
            // before its children.
            if (capture == Item || capture == Paragraph)
                flush();
            // Stray end tags can't take the depth below zero.
            listDepth = closing ? qMax(0, listDepth - 1) : listDepth + 1;
            continue;
        }
        if (tag == QLatin1String("li") || tag == QLatin1String("dt")) {
            // Under an h2 (level 1) an item of the outer list gets level 2 and one in a nested
            // list level 3. An item outside any list counts as depth 1.
            if (!closing)
                begin(Item, headingLevel + qMax(1, listDepth));
            else if (capture == Item)
                flush();
            continue;
        }
        if (tag == QLatin1String("a") && !closing) {
            // The first link that yields an address wins; anchors met while nothing is captured
            // are not recorded.
            if (capture != None && link.isEmpty())
                link = OutlineRows::safeLink(attribute(attrs, QStringLiteral("href")));
            continue;
        }
        if (tag == QLatin1String("img") && capture != None) {
            // The picture is not loaded; its description stays.
            const QString alt = attribute(attrs, QStringLiteral("alt"));
            if (!alt.isEmpty())
                text += QLatin1Char(' ') + alt + QLatin1Char(' ');
            continue;
        }
        // Without the space "one<br>two" would run together. Inline tags such as b add none, so a
        // word that is partly bold stays whole.
        if (isBlock(tag)) {
            if (capture == Paragraph)
                flush();
            else if (capture != None)
                text += QLatin1Char(' ');
        }
    }
    // Text still open at the end of the input would otherwise be lost.
    flush();
    if (title)
        *title = pageTitle;
    for (int r = 0; r < parsed.count(); ++r)
        rows.append(parsed.getAt(r));
    parsed.clear(false);
    return true;
}

// When the file can't be read, rows and title are left alone and error goes to ImportUtil to fill.
bool HtmlOutlineReader::readFile(const QString& path, MdDataSheet& rows, QString* title, QString* error)
{
    QByteArray data;
    if (!ImportUtil::readFile(path, data, error))
        return false;
    return read(data, rows, title, error);
}
