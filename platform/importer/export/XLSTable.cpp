/*
 * Turns a page's topics into a grid of text cells for a spreadsheet writer and works out the sizes
 * and the sheet name that go with it. build() takes the flat topic list with its levels, places
 * topic, detail and task cells, and sorts them by row and column. measure() then reads the
 * finished sheet, without changing it, and returns widths and heights. sheetName() stands apart:
 * it needs the same set passed for every sheet of a workbook, since that set is how it knows the
 * names already given.
 */
#include "XLSTable.h"

#include "ExportPackage.h"
#include "JXHyperlink.h"
#include "JXMMShape.h"
#include "JXPage.h"
#include "JXTaskInfo.h"

#include <QDateTime>
#include <algorithm>
#include <cmath>

namespace {
const char* const kTaskHeaders[] = {"Priority", "Progress", "Start", "Finish", "Resources"};
const int kTaskColumns = 5;

// The result has one entry per task column, in the order of kTaskHeaders, so callers can index it
// without a size check; a value that is not set stays an empty string and gets no cell.
QStringList taskCells(const JXMMShape* t)
{
    QStringList out;
    for (int i = 0; i < kTaskColumns; ++i)
        out << QString();
    if (!t->hasTask())
        return out;
    const JXTaskInfo task = t->taskInfo();
    const auto day = [](uint s) { return QDateTime::fromSecsSinceEpoch(s).date().toString(Qt::ISODate); };
    if (task.priority > 0)
        out[0] = QString::number(task.priority);
    // progress is a fraction, so 0.25 gives "25%". A topic with a progress mark but no progress
    // still shows "0%".
    if (task.progressMark > 0 || task.progress > 0)
        out[1] = QStringLiteral("%1%").arg(qRound(task.progress * 100));
    if (task.isTask && task.start)
        out[2] = day(task.start);
    // The finish counts as the end of the last day: midnight at the start of the 6th must print
    // the 5th, hence one second less. A finish that is not after the start is printed as it is.
    if (task.isTask && task.finish)
        out[3] = day(task.finish > task.start ? task.finish - 1 : task.finish);
    out[4] = task.resources.split(QLatin1Char(';'), Qt::SkipEmptyParts).join(QStringLiteral(", "));
    return out;
}

// What a topic carries besides its text: the note, each hyperlink's
// address, each table's rows.
QString detailText(JXDocument* doc, JXMMShape* t)
{
    QStringList lines;
    const QString note = ExportPackage::notePlain(t);
    if (!note.isEmpty())
        lines << note;
    if (t->hasHyperlinks())
        for (int i = 0; i < t->hyperlinkSheet()->count(); ++i) {
            const JXHyperlink* link = t->hyperlinkSheet()->getAt(i);
            const QString address = ExportPackage::linkAddress(link, doc);
            // A link without an address still leaves a trace through its label.
            const QString shown = address.isEmpty() ? ExportPackage::linkLabel(link, doc) : address;
            if (!shown.isEmpty())
                lines << shown;
        }
    for (const ExportPackage::Table& table : ExportPackage::topicTables(t))
        lines += table.lines();
    return lines.join(QLatin1Char('\n'));
}

// Width of a text in character cells of the default font: East Asian characters take two.
int textUnits(const QString& line)
{
    int units = 0;
    // This counts UTF-16 units, so a character outside the basic plane is two surrogates of two
    // cells each and takes four.
    for (const QChar c : line)
        units += c.unicode() >= 0x2E80 ? 2 : 1;
    return units;
}

// Lines a wrapped text takes in a cell `chars` characters wide; a proportional font and
// breaks between words leave some of each line unused.
int wrappedLines(const QString& text, int chars)
{
    // A 40 character cell counts as 33 usable and a 10 character cell as 7.5. The lower bound
    // keeps a cell of one character, which would give -0.15, from producing a negative line count.
    const double perLine = std::max(1.0, chars * 0.85 - 1);
    int lines = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        lines += std::max(1, int(std::ceil(textUnits(line) / perLine)));
    return lines;
}

} // namespace

namespace XLSTable {

XLSSheet build(JXDocument* doc, JXPage* page, bool hub, bool rowMode, bool taskInformation)
{
    XLSSheet sheet;
    const QVector<ExportPackage::Row> rows = ExportPackage::outline(page, true);
    int maxLevel = 0;
    QVector<QString> details(rows.size());
    QSet<int> levelsWithDetails;
    for (int i = 0; i < rows.size(); ++i) {
        maxLevel = qMax(maxLevel, rows.at(i).level);
        details[i] = detailText(doc, rows.at(i).topic);
        if (!details.at(i).isEmpty())
            levelsWithDetails.insert(rows.at(i).level);
    }
    // Hub: a level whose topics carry details gets a column beside it.
    // Outline: one details column after the levels.
    QVector<int> levelColumn(maxLevel + 1);
    // With three levels and details on level 0 only, the hub columns are 0, 2 and 3, column 1
    // holds the details, and next ends at 4.
    int next = 0;
    for (int l = 0; l <= maxLevel; ++l) {
        levelColumn[l] = hub ? next : l;
        next += hub && levelsWithDetails.contains(l) ? 2 : 1;
    }
    const bool detailColumn = !hub && !levelsWithDetails.isEmpty();
    sheet.levelColumns = hub ? next : maxLevel + 1 + (detailColumn ? 1 : 0);
    const int first = taskInformation ? 1 : 0;    // header row with the task columns
    if (taskInformation)
        for (int i = 0; i < kTaskColumns; ++i) {
            XLSCell c;
            c.row = 0;
            c.col = sheet.levelColumns + i;
            c.text = QString::fromLatin1(kTaskHeaders[i]);
            c.header = true;
            sheet.cells.append(c);
        }

    if (!hub) {
        for (int i = 0; i < rows.size(); ++i) {
            const ExportPackage::Row& r = rows.at(i);
            XLSCell c;
            c.row = first + i;
            c.col = r.level;
            c.text = ExportPackage::text(r.topic);
            sheet.cells.append(c);
            if (!details.at(i).isEmpty())
                sheet.cells.append({first + i, maxLevel + 1, details.at(i), 1, 1, false});
            if (taskInformation) {
                const QStringList task = taskCells(r.topic);
                for (int k = 0; k < kTaskColumns; ++k)
                    if (!task.at(k).isEmpty())
                        sheet.cells.append({first + i, sheet.levelColumns + k, task.at(k), 1, 1, false});
            }
        }
        sheet.rows = first + rows.size();
        // The header row, if there is one, keeps level 0. Topic levels stop at 7, the deepest row
        // grouping Excel has, so deeper topics share that group.
        sheet.rowLevels.fill(0, sheet.rows);
        for (int i = 0; i < rows.size(); ++i)
            sheet.rowLevels[first + i] = qMin(rows.at(i).level, 7);
    } else {
        // each topic starts on the row of its first leaf and spans its leaves;
        // its details beside it span the same rows
        QVector<XLSCell> cells(rows.size());
        QVector<XLSCell> beside;
        QVector<int> besideOf(rows.size(), -1);
        std::vector<int> open;   // indexes of topics whose span is not closed yet
        int leaf = 0;
        // Ends the span of each open topic at this level or deeper. The open topics form a path
        // from the root, so they come off the end of the list, deepest first. With a header row, a
        // root with two leaves starts on row 1 and closes when leaf is 2, giving 1 + 2 - 1 = 2
        // rows.
        const auto close = [&](int upToLevel) {
            while (!open.empty() && rows.at(open.back()).level >= upToLevel) {
                XLSCell& c = cells[open.back()];
                c.rowSpan = qMax(1, first + leaf - c.row);
                if (besideOf.at(open.back()) >= 0)
                    beside[besideOf.at(open.back())].rowSpan = c.rowSpan;
                open.pop_back();
            }
        };
        for (int i = 0; i < rows.size(); ++i) {
            const ExportPackage::Row& r = rows.at(i);
            // A new topic ends its previous sibling and everything below that sibling, but leaves
            // its own ancestors open. This must run before leaf moves on.
            close(r.level);
            XLSCell& c = cells[i];
            c.row = first + leaf;
            c.col = levelColumn.at(r.level);
            c.text = ExportPackage::text(r.topic);
            if (!details.at(i).isEmpty()) {
                // The index is taken before the append, so it is the place the new cell is about
                // to get; close() uses it to pass the span on.
                besideOf[i] = beside.size();
                beside.append({c.row, c.col + 1, details.at(i), 1, 1, false});
            }
            open.push_back(i);
            // The list runs parent first, so a topic has sub-topics exactly when the next row is
            // deeper.
            const bool isLeaf = i + 1 >= rows.size() || rows.at(i + 1).level <= r.level;
            if (isLeaf) {
                // Task cells are written for leaves only in this layout, because a row belongs to
                // one leaf but may be shared by several ancestors.
                if (taskInformation) {
                    const QStringList task = taskCells(r.topic);
                    for (int k = 0; k < kTaskColumns; ++k)
                        if (!task.at(k).isEmpty())
                            sheet.cells.append({first + leaf, sheet.levelColumns + k, task.at(k), 1, 1, false});
                }
                ++leaf;
            }
        }
        // No further topic comes to end the last path, so the spans still open are closed here.
        close(0);
        sheet.cells += cells;
        sheet.cells += beside;
        sheet.rows = first + leaf;
        sheet.rowLevels.fill(0, sheet.rows);
    }
    sheet.cols = sheet.levelColumns + (taskInformation ? kTaskColumns : 0);
    // Swapping positions, spans and totals turns the whole table, and the task headers become a
    // column. The row levels are refilled because the number of rows has changed.
    if (hub && rowMode) {
        for (XLSCell& c : sheet.cells) {
            std::swap(c.row, c.col);
            std::swap(c.rowSpan, c.colSpan);
        }
        std::swap(sheet.rows, sheet.cols);
        sheet.rowLevels.fill(0, sheet.rows);
    }
    // The hub layout appends task, topic and detail cells in separate groups, and turning changes
    // the order again. Writers that open a row element whenever the row changes depend on this
    // sort.
    std::sort(sheet.cells.begin(), sheet.cells.end(), [](const XLSCell& a, const XLSCell& b) {
        return a.row != b.row ? a.row < b.row : a.col < b.col;
    });
    return sheet;
}

// Widths come first because wrapping depends on them, then the heights of single-row cells, and
// merged cells last because they only add what those rows still lack.
XLSMetrics measure(const XLSSheet& sheet, int lineTwips)
{
    const int kMinChars = 10, kMaxChars = 40;
    const int kMaxTwips = 8190;   // the formats' limit, 409.5 pt
    XLSMetrics m;
    m.columnChars.assign(size_t(std::max(sheet.cols, 0)), kMinChars);
    m.rowTwips.assign(size_t(std::max(sheet.rows, 0)), lineTwips);
    for (const XLSCell& c : sheet.cells) {
        // A cell merged over several columns says nothing about the width of any one of them.
        if (c.colSpan != 1 || c.col < 0 || c.col >= sheet.cols)
            continue;
        int longest = 0;
        for (const QString& line : c.text.split(QLatin1Char('\n')))
            longest = std::max(longest, textUnits(line));
        int& chars = m.columnChars[size_t(c.col)];
        // Two characters of margin are added: a longest line of 12 gives 14, one of 3 stays at the
        // minimum of 10, and one of 100 stops at 40 and wraps.
        chars = std::max(chars, std::min(longest + 2, kMaxChars));
    }
    // A merged cell wraps in the combined width of its columns.
    const auto cellChars = [&](const XLSCell& c) {
        int chars = 0;
        for (int k = std::max(c.col, 0); k < c.col + c.colSpan && k < sheet.cols; ++k)
            chars += m.columnChars[size_t(k)];
        return std::max(chars, 1);
    };
    const auto need = [&](const XLSCell& c) {
        return std::min(kMaxTwips * c.rowSpan, wrappedLines(c.text, cellChars(c)) * lineTwips);
    };
    for (const XLSCell& c : sheet.cells)
        if (c.rowSpan == 1 && c.row >= 0 && c.row < sheet.rows)
            m.rowTwips[size_t(c.row)] = std::max(m.rowTwips[size_t(c.row)], need(c));
    // a merged cell's lines share out over its rows
    for (const XLSCell& c : sheet.cells) {
        if (c.rowSpan <= 1 || c.row < 0 || c.row + c.rowSpan > sheet.rows)
            continue;
        int have = 0;
        for (int r = c.row; r < c.row + c.rowSpan; ++r)
            have += m.rowTwips[size_t(r)];
        const int missing = need(c) - have;
        if (missing <= 0)
            continue;
        // Rounded up so that the shares cover the shortage: 500 twips over 3 rows gives 167 each.
        // Rows raised here count towards the next merged cell that covers them, so a shared
        // shortage is not added twice.
        const int each = (missing + c.rowSpan - 1) / c.rowSpan;
        for (int r = c.row; r < c.row + c.rowSpan; ++r)
            m.rowTwips[size_t(r)] = std::min(kMaxTwips, m.rowTwips[size_t(r)] + each);
    }
    return m;
}

QString sheetName(const QString& pageName, int index, QSet<QString>& used)
{
    QString name;
    for (const QChar c : pageName) {
        // Excel does not accept these characters in a sheet name.
        if (c.unicode() < 0x20 || QStringLiteral("[]:*?/\\").contains(c))
            continue;
        name += c;
    }
    name = name.trimmed();
    while (name.startsWith(QLatin1Char('\'')))
        name.remove(0, 1);
    while (name.endsWith(QLatin1Char('\'')))
        name.chop(1);
    // Excel keeps the name "History" for itself, so it is replaced like an empty one.
    if (name.isEmpty() || name.compare(QLatin1String("History"), Qt::CaseInsensitive) == 0)
        name = QStringLiteral("Sheet %1").arg(index + 1);
    name = name.left(31);
    QString unique = name;
    // Names are compared in lower case because Excel ignores case here. The base is shortened to
    // make room for the suffix within 31 characters: " (2)" leaves 27 of them.
    for (int n = 2; used.contains(unique.toLower()); ++n) {
        const QString suffix = QStringLiteral(" (%1)").arg(n);
        unique = name.left(31 - suffix.size()) + suffix;
    }
    used.insert(unique.toLower());
    return unique;
}
}
