/*
 * Builds outline rows from indented text and links them into a tree by row id. readIndentedLines()
 * cleans the lines, turns their indents into levels and hands them to appendAtLevel(), which picks
 * the parent from rows already in the sheet. linkChildren() runs last, since it needs all parent
 * ids.
 */
#include "MdData.h"

#include <QRegularExpression>
#include <QVector>

MdData* MdDataSheet::appendAtLevel(const QString& text, int level)
{
    auto* row = new MdData(count() + 1, text, level);
    const MdData* last = count() > 0 ? getAt(count() - 1) : nullptr;
    if (level == 0 || !last) {
        row->parentId = 0;
    } else if (last->level == level) {
        row->parentId = last->parentId;
    } else if (level == last->level + 1) {
        row->parentId = last->id;
    } else {
        // Reached when the level drops or skips one. For levels 0, 1, 2, 1 the fourth row searches
        // back for level 0 and gets parent id 1.
        for (int k = count() - 1; k >= 0; --k)
            if (getAt(k)->level == level - 1) {
                row->parentId = getAt(k)->id;
                break;
            }
    }
    append(row);
    return row;
}

void MdDataSheet::linkChildren()
{
    for (MdData* parent : qAsConst(m_rows)) {
        // Cleared first so that a second call does not list children twice.
        parent->childIds.clear();
        for (const MdData* child : qAsConst(m_rows))
            if (child != parent && child->parentId == parent->id)
                parent->childIds.append(child->id);
    }
}

namespace {

constexpr int kTabWidth = 4;

int indentWidth(const QString& line, int* textStart)
{
    int width = 0;
    int i = 0;
    for (; i < line.size(); ++i) {
        const QChar c = line.at(i);
        // A tab moves to the next multiple of 4: after one space the width goes from 1 to 4, not
        // 5.
        if (c == QLatin1Char('\t'))
            width = (width / kTabWidth + 1) * kTabWidth;
        else if (c == QLatin1Char(' ') || c == QChar(0x00a0) || c == QChar(0x3000))
            ++width;
        else
            break;
    }
    *textStart = i;
    return width;
}

} // namespace

void MdDataSheet::readIndentedLines(const QString& text, MdDataSheet& out)
{
    // Bullets of word processors always go; "-", "*" and "+" only when every
    // line carries one (a list, not text that starts with a dash).
    static const QRegularExpression bullet(QStringLiteral("^[\u2022\u25e6\u25aa\u25ab\u25cf\u25cb\u2023\u2043\u00b7]\\s*"));
    static const QRegularExpression asciiBullet(QStringLiteral("^[-*+]\\s+"));
    struct Line
    {
        int width;
        QString text;
    };
    QVector<Line> lines;
    bool allAscii = true;
    QString all = text;
    all.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    all.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    for (const QString& raw : all.split(QLatin1Char('\n'))) {
        int start = 0;
        const int width = indentWidth(raw, &start);
        QString body = raw.mid(start).trimmed();
        if (body.isEmpty())
            continue;
        body.remove(bullet);
        if (body.isEmpty())
            continue;
        // Settled only after the last line, so ASCII bullets are removed in the second loop. "-5"
        // has no space after the dash and does not count as one.
        allAscii = allAscii && asciiBullet.match(body).hasMatch();
        lines.append({width, body});
    }
    QVector<int> stack;   // indents of the open levels
    for (Line& line : lines) {
        if (allAscii)
            line.text.remove(asciiBullet);
        line.text = line.text.trimmed();
        if (line.text.isEmpty())
            continue;
        // Widths 0, 4, 8, 4 give levels 0, 1, 2, 1. A width between two open ones, as in 0, 8, 4,
        // closes the deeper level and opens its own.
        while (!stack.isEmpty() && line.width < stack.last())
            stack.removeLast();
        if (stack.isEmpty() || line.width > stack.last())
            stack.append(line.width);
        out.appendAtLevel(line.text, stack.size() - 1);
    }
    out.linkChildren();
}
