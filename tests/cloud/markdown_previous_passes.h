#pragma once
// The earlier forms of passes of the Markdown import's HTML rewrite: regular
// expressions matched again from each stop, and the formulas taken out in
// place. The passes of the program must give the same texts.
#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace previous {

using RE = QRegularExpression;

inline QRegularExpressionMatch matchFrom(const QRegularExpression& re, const QString& text, int pos)
{
    return re.match(text, pos, QRegularExpression::NormalMatch, QRegularExpression::DontCheckSubjectStringMatchOption);
}

// Lone surrogates (never valid text) become replacement characters.
inline void makeValidUtf16(QString& text)
{
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        else if (c.isSurrogate())
            text[i] = QChar::ReplacementCharacter;
    }
}

// Position of a piece of a tag split at single spaces.
inline int piecePosition(int matchStart, const QStringList& pieces, int index)
{
    int pos = matchStart + index;
    for (int k = 0; k < index; ++k)
        pos += pieces.at(k).size();
    return pos;
}

// Overwrites the earlier of two attributes of the same name with spaces.
inline void blankPairs(QString& text, int matchStart, QStringList& pieces)
{
    for (int i = 0; i < pieces.size(); ++i) {
        for (int j = i + 1; j < pieces.size(); ++j) {
            const QString& a = pieces.at(i);
            const QString& b = pieces.at(j);
            if (a.isEmpty() || b.isEmpty() || !a.contains(QLatin1Char('=')) || !b.contains(QLatin1Char('=')))
                continue;
            const QString name = a.left(a.indexOf(QLatin1Char('=')));
            if (name != b.left(b.indexOf(QLatin1Char('='))) || name.size() <= 1 || name.startsWith(QLatin1Char('-')))
                continue;
            const int at = piecePosition(matchStart, pieces, i);
            const QString blank(a.size(), QLatin1Char(' '));
            text.replace(at, a.size(), blank);
            pieces[i] = blank;
            break;
        }
    }
}

const QString kMathP = QStringLiteral("<p class=\"editormd-tex\"></p>");
const QString kMathSpan = QStringLiteral("<span class=\"editormd-tex\"></span>");

// End of the balanced span starting at start; -1 when the count never closes.
inline int spanEnd(const QString& text, int start)
{
    int count = 0;
    int cur = start;
    for (int step = 0; step < 10000 && cur < text.size(); ++step) {
        const int open = text.indexOf(QLatin1String("<span"), cur);
        const int close = text.indexOf(QLatin1String("</span>"), cur);
        if (open > 0 && close >= 0 && open < close) {
            ++count;
            cur = open + 5;
        } else if (close >= 0) {
            --count;
            cur = close + 7;
        } else {
            return -1;
        }
        if (count == 0)
            return cur;
    }
    return -1;
}

inline void takeMath(QString& text, QStringList& blocks)
{
    makeValidUtf16(text);
    static const RE p(QStringLiteral("<p class=\"editormd-tex\".*?>[\\s\\S]*?</p>"), RE::CaseInsensitiveOption);
    static const RE s(QStringLiteral("<span class=\"editormd-tex\".*?>[\\s\\S]*?</span>"));
    // The next match of each pattern is kept while the text before it is all
    // that changes (shifted by the replacement), so a long text is read once.
    struct Hit
    {
        int start = -1; // -1: no match from here on; below pos: look again
        int length = 0;
    };
    const auto find = [&text](const RE& re, int from) {
        const QRegularExpressionMatch m = matchFrom(re, text, from);
        return m.hasMatch() ? Hit{int(m.capturedStart()), int(m.capturedLength())} : Hit{};
    };
    int pos = 0;
    Hit ph = find(p, pos);
    Hit sh = find(s, pos);
    while (ph.start >= 0 || sh.start >= 0) {
        const int start = pos;
        if (sh.start < 0 || (ph.start > 0 && ph.start < sh.start)) {
            blocks.append(text.mid(ph.start, ph.length));
            text.replace(ph.start, ph.length, kMathP);
            const int end = ph.start + ph.length;
            pos = ph.start + kMathP.size();
            if (sh.start >= 0)
                sh.start = sh.start < end ? -2 : sh.start + kMathP.size() - ph.length;
            ph.start = -2;
        } else {
            // Inline formulas up to the next block formula: the blocks stay in
            // the order of their places in the text.
            while (sh.start >= 0 && (ph.start < 0 || sh.start < ph.start)) {
                const int from = sh.start;
                int endPos = spanEnd(text, from);
                // An unbalanced fragment is taken to the pattern's own end.
                if (endPos < 0)
                    endPos = from + sh.length;
                blocks.append(text.mid(from, endPos - from));
                text.replace(from, endPos - from, kMathSpan);
                pos = from + kMathSpan.size();
                sh = find(s, pos);
            }
            if (ph.start >= 0)
                ph.start = -2;
        }
        if (pos == start)
            pos += 10;
        if (ph.start != -1 && ph.start < pos)
            ph = find(p, pos);
        if (sh.start != -1 && sh.start < pos)
            sh = find(s, pos);
    }
}

inline void wrapLooseText(QString& text)
{
    makeValidUtf16(text);
    static const RE pattern(QStringLiteral("<([^<>]+)>([^<>]+)<([^<>]+)>"));
    // Matched on the text as read, written once into a new text: time in step
    // with the text's length (wrapping in place moved the rest each time).
    QString out;
    int copied = 0;
    int p = 0;
    for (QRegularExpressionMatch m = matchFrom(pattern, text, p); m.hasMatch(); m = matchFrom(pattern, text, p)) {
        const QStringRef t1 = m.capturedRef(1);
        const QStringRef x = m.capturedRef(2);
        const QStringRef t3 = m.capturedRef(3);
        const int space = t1.indexOf(QLatin1Char(' '));
        const QStringRef word = space < 0 ? t1 : t1.left(space);
        if (!word.isEmpty() && !t3.endsWith(word)) {
            if (!x.trimmed().isEmpty()) {
                if (out.isEmpty())
                    out.reserve(text.size() + text.size() / 8);
                out.append(text.midRef(copied, m.capturedStart(2) - copied));
                out.append(QLatin1String("<md>")).append(x).append(QLatin1String("</md>"));
                copied = m.capturedEnd(2);
                p = copied;
            } else {
                p = m.capturedStart() + t1.size() + x.size() + 4;
            }
        } else {
            p = m.capturedStart() + t1.size() + x.size() + 1;
        }
    }
    if (copied == 0)
        return;
    out.append(text.midRef(copied));
    text = out;
}

inline void blankRepeatedAttributes(QString& text)
{
    makeValidUtf16(text);
    static const RE tagPattern(QStringLiteral("<([^<>]+)>"));
    int p = 0;
    for (QRegularExpressionMatch m = matchFrom(tagPattern, text, p); m.hasMatch(); m = matchFrom(tagPattern, text, p)) {
        const QString whole = m.captured();
        if (m.captured(1).size() > 10 && !whole.startsWith(QLatin1String("<!"))) {
            QStringList pieces = whole.split(QLatin1Char(' '));
            if (pieces.size() >= 2) {
                blankPairs(text, m.capturedStart(), pieces);
                p += whole.size();
            } else {
                p += pieces.isEmpty() ? 1 : pieces.first().size();
            }
        } else {
            p += 3;
        }
    }
}

inline void blankDuplicateAttributes(QString& text)
{
    makeValidUtf16(text);
    static const RE tagPattern(QStringLiteral("<([^<>]+)>"));
    int p = 0;
    for (QRegularExpressionMatch m = matchFrom(tagPattern, text, p); m.hasMatch(); m = matchFrom(tagPattern, text, p)) {
        QStringList pieces = m.captured().split(QLatin1Char(' '));
        blankPairs(text, m.capturedStart(), pieces);
        p += m.capturedLength() > 0 ? m.capturedLength() : 1;
    }
}

// Every tag matched by an expression and split at its spaces.
inline void replaceTagColons(QString& text)
{
    makeValidUtf16(text);
    static const RE tagPattern(QStringLiteral("<.*?>"));
    int pos = 0;
    for (QRegularExpressionMatch m = matchFrom(tagPattern, text, pos); m.hasMatch(); m = matchFrom(tagPattern, text, pos)) {
        const QStringList pieces = m.captured().split(QLatin1Char(' '));
        for (int i = 0; i < pieces.size(); ++i) {
            const QString& piece = pieces.at(i);
            const int colon = piece.indexOf(QLatin1Char(':'));
            if (colon < 0 || colon == piece.size() - 1)
                continue;
            const QString before = piece.left(colon);
            if (before.contains(QLatin1Char('"')) || before.contains(QLatin1String("http"), Qt::CaseInsensitive))
                continue;
            text[piecePosition(m.capturedStart(), pieces, i) + colon] = QLatin1Char('_');
        }
        pos = m.capturedEnd();
    }
}

} // namespace previous
