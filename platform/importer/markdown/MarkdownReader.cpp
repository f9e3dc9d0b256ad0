/*
 * Turns Markdown text into outline rows, line by line. A first pass over the lines collects link
 * definitions; the main pass then sorts each remaining line into heading, list item or paragraph
 * text, and the order of its tests decides lines that fit several patterns. Headings and items
 * become rows whose level comes from the open headings and list indents, while paragraphs become
 * notes once a row exists. Inline markup goes through plainInline(), which leaves plain text and
 * picks out one link.
 */
#include "MarkdownReader.h"

#include <QRegularExpression>
#include <QStringList>
#include <QTextCodec>

#include "ImportLimits.h"
#include "ImportUtil.h"
#include "MdData.h"
#include "OutlineRows.h"

namespace {

// Width of the leading white space, with tab stops every four columns: one space and a tab give 4,
// not 5.
int indentWidth(const QString& line)
{
    int w = 0;
    for (QChar c : line) {
        if (c == QLatin1Char(' '))
            ++w;
        else if (c == QLatin1Char('\t'))
            w += 4 - w % 4;
        else
            break;
    }
    return w;
}

// The back-reference asks for three or more of the same sign, with spaces allowed between: "* * *"
// is a rule, "-*-" is not.
bool isRule(const QString& t)
{
    static const QRegularExpression re(QStringLiteral("^ {0,3}([-*_])( *\\1){2,} *$"));
    return re.match(t).hasMatch();
}

} // namespace

// Definitions and uses both pass through here, so "[Foo  Bar]" finds the definition of "foo bar".
QString MarkdownReader::referenceLabel(const QString& label)
{
    return label.simplified().toCaseFolded();
}

// Strips inline markup in a fixed order, since several patterns overlap. firstLink is filled only
// while it is empty; both pointers may be null.
QString MarkdownReader::plainInline(const QString& text, QString* firstLink, const References* references)
{
    QString s = text;
    static const QRegularExpression image(QStringLiteral("!\\[([^\\]]*)\\]\\([^)]*\\)"));
    static const QRegularExpression link(QStringLiteral("\\[([^\\]]*)\\]\\(\\s*<?([^)\\s>]*)>?[^)]*\\)"));
    // [text][label], [label][] and [label]: links to a definition elsewhere in the file.
    static const QRegularExpression reference(QStringLiteral("(!?)\\[([^\\]]+)\\](?:\\[([^\\]]*)\\]|(?![(:]))"));
    static const QRegularExpression highlight(QStringLiteral("==(?=\\S)(.+?)(?<=\\S)=="));
    // References are resolved before inline links, so a resolved reference gives firstLink its
    // address even when an inline link stands earlier in the text.
    if (references && !references->isEmpty()) {
        QString out;
        int from = 0;
        for (auto it = reference.globalMatch(s); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            // "[text][]" and "[text]" have no label of their own and use the text as label.
            const QString label = m.captured(3).isEmpty() ? m.captured(2) : m.captured(3);
            const auto target = references->constFind(referenceLabel(label));
            // An unknown label is no link. from is not moved, so the brackets are copied unchanged
            // with the next piece.
            if (target == references->cend())
                continue;
            out += s.mid(from, m.capturedStart() - from) + m.captured(2);
            from = m.capturedEnd();
            // A leading ! marks a picture, whose address is not a link of the topic.
            if (firstLink && firstLink->isEmpty() && m.captured(1).isEmpty())
                *firstLink = OutlineRows::safeLink(*target);
        }
        s = out + s.mid(from);
    }
    s.replace(highlight, QStringLiteral("\\1"));
    static const QRegularExpression autolink(QStringLiteral("<((?:https?|mailto):[^>\\s]+)>"));
    static const QRegularExpression tag(QStringLiteral("</?[A-Za-z][^>]*>"));
    static const QRegularExpression marks(QStringLiteral("(\\*\\*|__|~~|`+)"));
    // The signs must stand at word borders, so snake_case_name keeps its underscores while
    // "_word_" loses them.
    static const QRegularExpression single(QStringLiteral("(^|[^\\w*])[*_]([^*_]+)[*_](?=$|[^\\w*])"));
    static const QRegularExpression escape(QStringLiteral("\\\\([\\\\`*_{}\\[\\]()#+\\-.!|>])"));
    // Pictures go before links, because the link pattern also fits the part after the !. A linked
    // picture "[![alt](p)](u)" becomes "[alt](u)" and still yields u.
    s.replace(image, QStringLiteral("\\1"));
    // The address must be read before the replacements below remove it. An inline link is
    // preferred to an address in angle brackets.
    if (firstLink && firstLink->isEmpty()) {
        const QRegularExpressionMatch m = link.match(s);
        if (m.hasMatch())
            *firstLink = OutlineRows::safeLink(m.captured(2));
        else if (const QRegularExpressionMatch a = autolink.match(s); a.hasMatch())
            *firstLink = OutlineRows::safeLink(a.captured(1));
    }
    s.replace(link, QStringLiteral("\\1"));
    // Must run before the tag pattern, which would also match "<https:...>" and delete the address
    // from the text.
    s.replace(autolink, QStringLiteral("\\1"));
    s.replace(tag, QString());
    s.replace(marks, QString());
    s.replace(single, QStringLiteral("\\1\\2"));
    s.replace(escape, QStringLiteral("\\1"));
    // Entities come after the tags, so "&lt;b&gt;" survives as the text "<b>". &amp; is last, so
    // "&amp;lt;" ends as "&lt;" and is not decoded twice.
    s.replace(QLatin1String("&nbsp;"), QLatin1String(" "));
    s.replace(QLatin1String("&lt;"), QLatin1String("<"));
    s.replace(QLatin1String("&gt;"), QLatin1String(">"));
    s.replace(QLatin1String("&quot;"), QLatin1String("\""));
    s.replace(QLatin1String("&amp;"), QLatin1String("&"));
    return OutlineRows::cleanText(s);
}

// Text that is not valid UTF-8 or holds a zero byte is refused before anything is added to rows.
// An empty file succeeds without rows.
bool MarkdownReader::read(const QByteArray& data, MdDataSheet& rows, QString* error)
{
    QTextCodec::ConverterState state;
    const QString text = QTextCodec::codecForName("UTF-8")->toUnicode(data.constData(), data.size(), &state);
    if (state.invalidChars > 0 || data.contains('\0')) {
        if (error)
            *error = QStringLiteral("The file is not a UTF-8 text file.");
        return false;
    }
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& l : lines)
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);

    // A space must follow the signs, so "#tag" is no heading. Closing signs are left out: "##
    // Title ##" gives "Title".
    static const QRegularExpression atx(QStringLiteral("^ {0,3}(#{1,6})(?:[ \\t]+(.*?))?(?:[ \\t]+#+)?[ \\t]*$"));
    static const QRegularExpression item(QStringLiteral("^([ \\t]*)(?:[-*+]|\\d{1,9}[.)])(?:[ \\t]+(.*))?$"));
    static const QRegularExpression setext1(QStringLiteral("^ {0,3}=+[ \\t]*$"));
    static const QRegularExpression setext2(QStringLiteral("^ {0,3}-+[ \\t]*$"));
    static const QRegularExpression fence(QStringLiteral("^ {0,3}(`{3,}|~{3,})"));
    static const QRegularExpression tableRule(QStringLiteral("^[ \\t]*\\|?[ \\t:]*-{3,}[-| \\t:]*$"));
    static const QRegularExpression quote(QStringLiteral("^ {0,3}> ?"));

    // Link definitions first: a reference may come before its definition.
    static const QRegularExpression definition(
        QStringLiteral("^ {0,3}\\[([^\\]^][^\\]]*)\\]:[ \\t]*<?([^\\s>]+)>?(?:[ \\t]+(?:\"[^\"]*\"|'[^']*'|\\([^)]*\\)))?[ \\t]*$"));
    References references;
    QVector<bool> isDefinition(lines.size(), false);
    {
        // This pass tracks code fences by the same rule as the main loop, so a definition shown
        // inside a code block is not collected. A block opened with four backticks is not closed
        // by three.
        QString mark;
        for (int j = 0; j < lines.size(); ++j) {
            const QString& l = lines.at(j);
            if (!mark.isEmpty()) {
                if (l.trimmed().startsWith(mark))
                    mark.clear();
            } else if (const QRegularExpressionMatch f = fence.match(l); f.hasMatch()) {
                mark = f.captured(1);
            } else if (const QRegularExpressionMatch d = definition.match(l); d.hasMatch()) {
                isDefinition[j] = true;
                const QString label = referenceLabel(d.captured(1));
                // The first definition of a label wins; later ones are still dropped from the
                // text.
                if (!references.contains(label))
                    references.insert(label, d.captured(2));
            }
        }
    }
    const auto inlineText = [&references](const QString& text, QString* link) {
        return plainInline(text, link, &references);
    };

    MdDataSheet parsed;
    OutlineRows out(parsed);
    int headingLevel = -1;              // level of the last heading (-1: none yet)
    QVector<int> headingRanks;          // ranks (number of '#') of the open headings, outermost first
    // A heading goes under the nearest open heading of a higher rank, never under a list
    // item: its level counts the open headings, so a skipped rank leaves no gap.
    const auto openHeading = [&](int rank) {
        // For ranks 1, 3, 2 the levels are 0, 1, 1: the second heading of the three is closed by
        // the last, which then takes its place under the first.
        while (!headingRanks.isEmpty() && headingRanks.last() >= rank)
            headingRanks.removeLast();
        headingRanks.append(rank);
        headingLevel = headingRanks.size() - 1;
    };
    QVector<int> listIndents;           // indents of the open list levels
    QString paragraph;
    QString fenceMark;

    // Before any row exists the paragraph becomes a row itself; later it becomes a note, and its
    // link is not kept.
    auto flushParagraph = [&] {
        QString link;
        const QString p = inlineText(paragraph, &link);
        paragraph.clear();
        if (p.isEmpty())
            return;
        if (out.count() == 0)
            out.add(headingLevel + 1, p, link);
        else
            out.appendNote(p);
    };

    // A front-matter block at the very start is metadata, not content.
    int i = 0;
    // Without a closing line i stays 0, and the first line is read as ordinary Markdown.
    if (!lines.isEmpty() && lines.first().trimmed() == QLatin1String("---")) {
        for (int j = 1; j < lines.size(); ++j)
            if (lines.at(j).trimmed() == QLatin1String("---") || lines.at(j).trimmed() == QLatin1String("...")) {
                i = j + 1;
                break;
            }
    }
    for (; i < lines.size() && !out.isFull(); ++i) {
        QString line = lines.at(i);
        // Code block content is dropped. A fence that is never closed drops the rest of the file.
        if (!fenceMark.isEmpty()) {
            if (line.trimmed().startsWith(fenceMark))
                fenceMark.clear();
            continue;
        }
        if (const QRegularExpressionMatch f = fence.match(line); f.hasMatch()) {
            flushParagraph();
            fenceMark = f.captured(1);
            continue;
        }
        if (isDefinition.at(i))
            continue;
        // One quote mark is removed and the rest is read like any other line, so "> - a" is a list
        // item.
        line.remove(quote);
        // The list indents are kept, so a list goes on at its old levels after a blank line.
        if (line.trimmed().isEmpty()) {
            flushParagraph();
            continue;
        }
        if (const QRegularExpressionMatch h = atx.match(line); h.hasMatch()) {
            flushParagraph();
            listIndents.clear();
            openHeading(h.captured(1).size());
            QString link;
            const QString t = inlineText(h.captured(2), &link);
            if (!t.isEmpty())
                out.add(headingLevel, t, link);
            continue;
        }
        // Tested before rules and items, as "---" is also a rule: directly under paragraph text it
        // makes that text a heading, elsewhere it is a rule.
        if (!paragraph.isEmpty() && (setext1.match(line).hasMatch() || setext2.match(line).hasMatch())) {
            openHeading(setext1.match(line).hasMatch() ? 1 : 2);
            listIndents.clear();
            QString link;
            const QString t = inlineText(paragraph, &link);
            paragraph.clear();
            if (!t.isEmpty())
                out.add(headingLevel, t, link);
            continue;
        }
        // Must come before the item test, which would also accept "* * *".
        if (isRule(line)) {
            flushParagraph();
            continue;
        }
        if (const QRegularExpressionMatch m = item.match(line); m.hasMatch()) {
            flushParagraph();
            const int indent = indentWidth(m.captured(1));
            // Indents 0, 4, 2 give depths 1, 2, 2: the deeper level is closed, then 2 opens one
            // below 0. With a heading at level 0 above, these items get levels 1, 2, 2.
            while (!listIndents.isEmpty() && listIndents.last() > indent)
                listIndents.removeLast();
            if (listIndents.isEmpty() || listIndents.last() < indent)
                listIndents.append(indent);
            QString body = m.captured(2);
            static const QRegularExpression task(QStringLiteral("^\\[[ xX]\\][ \\t]+"));
            // The check box goes before inline parsing, where "[x]" could be taken for a reference
            // labelled x.
            body.remove(task);
            QString link;
            const QString t = inlineText(body, &link);
            if (!t.isEmpty())
                out.add(headingLevel + listIndents.size(), t, link);
            continue;
        }
        // The line under a table's header carries no text. The paragraph stays open, so header and
        // body rows end up in one note.
        if (tableRule.match(line).hasMatch())
            continue;
        QString t = line.trimmed();
        // The outer bars go and the inner ones get spaces: "|a|b|" becomes "a | b".
        if (t.startsWith(QLatin1Char('|')))
            t = t.mid(1);
        if (t.endsWith(QLatin1Char('|')))
            t.chop(1);
        t.replace(QLatin1Char('|'), QLatin1String(" | "));
        if (!paragraph.isEmpty())
            paragraph += QLatin1Char(' ');
        paragraph += t;
    }
    // The last paragraph has no blank line after it to end it.
    flushParagraph();
    for (int r = 0; r < parsed.count(); ++r)
        rows.append(parsed.getAt(r));
    parsed.clear(false);
    return true;
}

bool MarkdownReader::readFile(const QString& path, MdDataSheet& rows, QString* error)
{
    QByteArray data;
    if (!ImportUtil::readFile(path, data, error))
        return false;
    return read(data, rows, error);
}
