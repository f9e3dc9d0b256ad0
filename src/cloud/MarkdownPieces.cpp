/*
 * Splits text near equal shares, but only at line starts that cutBefore accepts, and later puts
 * the rendered pieces back together. The text has to go through normalized first, as the cutting
 * code knows only "\n" as a line end. split notes for each piece what kind of cut precedes it,
 * fromAnswer turns a page's answer into a Rendered, and join walks both lists index by index.
 */
#include "MarkdownPieces.h"

#include <QRegularExpression>
#include <QVariantList>

namespace MarkdownPieces {

namespace {

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

// Whether the line at pos starts with a list item's marker.
bool startsListItem(const QString& text, int pos)
{
    const int n = text.size();
    int i = pos;
    if (i < n && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('*') || text.at(i) == QLatin1Char('+'))) {
        ++i;
    } else {
        // Reads up to ten digits so that a number of more than nine is noticed and refused below.
        // isDigit also accepts digits of other scripts, hence the check against 128.
        while (i < n && i - pos < 10 && text.at(i).isDigit() && text.at(i).unicode() < 128)
            ++i;
        if (i == pos || i - pos > 9 || i >= n || (text.at(i) != QLatin1Char('.') && text.at(i) != QLatin1Char(')')))
            return false;
        ++i;
    }
    // The marker needs a blank, a line end or the end of the text after it: "12) x" is an item,
    // "1.5" is not.
    return i >= n || isBlank(text.at(i)) || text.at(i) == QLatin1Char('\n');
}

// Position of the last "$$" that can close a formula (only blanks after it on its line); -1 when none.
int lastFormulaCloser(const QString& text)
{
    int end = text.size();
    while (end >= 0) {
        int j = end;
        while (j > 0 && isBlank(text.at(j - 1)))
            --j;
        if (j >= 2 && text.at(j - 1) == QLatin1Char('$') && text.at(j - 2) == QLatin1Char('$'))
            return j - 2;
        // lastIndexOf takes -1 as the last character, so a step back from 0 would start again at
        // the end and never finish.
        if (end == 0)
            break;
        end = text.lastIndexOf(QLatin1Char('\n'), end - 1);
    }
    return -1;
}

} // namespace

QString normalized(const QString& text)
{
    if (!text.contains(QLatin1Char('\r')))
        return text;
    QString out = text;
    // "\r\n" has to go first, else each one would become two line ends and add an empty line.
    out.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    out.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return out;
}

Cut cutBefore(const QString& text, int pos)
{
    // The character at pos - 2 is read below, so a cut needs two characters before it.
    if (pos <= 1 || pos >= text.size() || text.at(pos - 1) != QLatin1Char('\n'))
        return NoCut;
    const QChar c = text.at(pos);
    if (isBlank(c) || c == QLatin1Char('\n'))
        return NoCut;
    const bool item = startsListItem(text, pos);
    // "a\n\nb" may be cut at 3. An item after an empty line may continue a loose list, so there is
    // no cut before it.
    if (text.at(pos - 2) == QLatin1Char('\n'))
        return item ? NoCut : BlankLineCut;
    // Between list items: the line before ends in no blank (its text is the same whether last or not).
    return item && !isBlank(text.at(pos - 2)) ? ListItemCut : NoCut;
}

QVector<Piece> split(const QString& text, int count)
{
    QVector<Piece> pieces;
    const int n = text.size();
    int start = 0;
    bool afterItem = false;
    for (int k = 1; k < count && start < n; ++k) {
        // the first line that may be cut at, from the piece's share on
        int pos = qMax(start + 1, int(qint64(n) * k / count));
        // Searching from one character before the share lets a line that starts exactly there
        // count. For "aaaa\n\nbbbb" in two pieces the share is 5; the line at 5 is empty, so the
        // cut falls at 6 and the lengths are 6 and 4.
        pos = pos >= n ? -1 : text.indexOf(QLatin1Char('\n'), pos - 1);
        Cut cut = NoCut;
        while (pos >= 0 && pos + 1 < n && (cut = cutBefore(text, pos + 1)) == NoCut)
            pos = text.indexOf(QLatin1Char('\n'), pos + 1);
        // No later line can be cut at either, so the rest stays one piece and there are fewer than
        // count.
        if (cut == NoCut || pos < 0)
            break;
        const int at = pos + 1;
        pieces.append({start, at - start, afterItem, false});
        afterItem = cut == ListItemCut;
        start = at;
    }
    pieces.append({start, n - start, afterItem, false});
    const int closer = lastFormulaCloser(text);
    for (Piece& p : pieces)
        p.closerAfter = closer >= p.start + p.length;
    return pieces;
}

Rendered fromAnswer(const QVariant& answer)
{
    Rendered r;
    const QVariantList list = answer.toList();
    if (list.size() != 5 || list.at(0).type() != QVariant::String)
        return r;
    r.html = list.at(0).toString();
    r.fits = list.at(1).toBool();
    r.raw = list.at(2).toBool();
    r.firstList = list.at(3).toString();
    r.lastList = list.at(4).toString();
    r.valid = true;
    return r;
}

bool join(const QVector<Piece>& pieces, const QVector<Rendered>& rendered, QString* html)
{
    if (pieces.size() != rendered.size())
        return false;
    qint64 size = 0;
    for (const Rendered& r : rendered)
        size += r.html.size();
    QString out;
    out.reserve(int(qMin<qint64>(size, INT_MAX / 2)));
    static const QRegularExpression listOpen(QStringLiteral("^<(ul|ol)( start=\"\\d+\")?>\n"));
    for (int k = 0; k < rendered.size(); ++k) {
        const Rendered& r = rendered.at(k);
        if (!r.valid || !r.fits)
            return false;
        QStringRef piece(&r.html);
        if (k > 0 && pieces.at(k).afterListItem) {
            const Rendered& before = rendered.at(k - 1);
            // The piece before ends in the middle of a list, or the list ended there.
            if (before.lastList.isEmpty())
                return false;
            const QString a = before.lastList;
            const QString b = r.firstList;
            // The markers are compared without their '!', so that a loose and a tight part of one
            // list are still seen as the same list and refused below.
            if (!b.isEmpty() && QString(a).remove(QLatin1Char('!')) == QString(b).remove(QLatin1Char('!'))) {
                // The same list goes on: tight on both sides, its end and start go.
                if (a.endsWith(QLatin1Char('!')) || b.endsWith(QLatin1Char('!')))
                    return false;
                const QString tag = a.startsWith(QLatin1Char('o')) ? QStringLiteral("ol") : QStringLiteral("ul");
                const QString close = QStringLiteral("</") + tag + QStringLiteral(">\n");
                const QRegularExpressionMatch open = listOpen.match(piece);
                if (!out.endsWith(close) || !open.hasMatch() || open.captured(1) != tag)
                    return false;
                // "</ul>\n" at the end of out and "<ul>\n" at the start of the piece both go,
                // which leaves the items of the two in one list.
                out.chop(close.size());
                piece = piece.mid(open.capturedLength());
            }
        }
        out.append(piece);
    }
    *html = out;
    return true;
}

} // namespace MarkdownPieces
