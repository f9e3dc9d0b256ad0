#include "XLSTable.h"

#include "ExportPackage.h"
#include "JXMMShape.h"
#include "JXPage.h"
#include "JXTaskInfo.h"

#include <QDateTime>

namespace {
const char* const kTaskHeaders[] = {"Priority", "Progress", "Start", "Finish", "Resources"};
const int kTaskColumns = 5;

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
    if (task.progressMark > 0 || task.progress > 0)
        out[1] = QStringLiteral("%1%").arg(qRound(task.progress * 100));
    if (task.isTask && task.start)
        out[2] = day(task.start);
    if (task.isTask && task.finish)
        out[3] = day(task.finish > task.start ? task.finish - 1 : task.finish);
    out[4] = task.resources.split(QLatin1Char(';'), Qt::SkipEmptyParts).join(QStringLiteral(", "));
    return out;
}
} // namespace

namespace XLSTable {

XLSSheet build(JXDocument* doc, JXPage* page, bool hub, bool rowMode, bool taskInformation)
{
    Q_UNUSED(doc);
    XLSSheet sheet;
    const QVector<ExportPackage::Row> rows = ExportPackage::outline(page, true);
    int maxLevel = 0;
    for (const ExportPackage::Row& r : rows)
        maxLevel = qMax(maxLevel, r.level);
    sheet.levelColumns = maxLevel + 1;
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
            if (taskInformation) {
                const QStringList task = taskCells(r.topic);
                for (int k = 0; k < kTaskColumns; ++k)
                    if (!task.at(k).isEmpty())
                        sheet.cells.append({first + i, sheet.levelColumns + k, task.at(k), 1, 1, false});
            }
        }
        sheet.rows = first + rows.size();
        sheet.rowLevels.fill(0, sheet.rows);
        for (int i = 0; i < rows.size(); ++i)
            sheet.rowLevels[first + i] = qMin(rows.at(i).level, 7);
    } else {
        // each topic starts on the row of its first leaf and spans its leaves
        QVector<XLSCell> cells(rows.size());
        std::vector<int> open;   // indexes of topics whose span is not closed yet
        int leaf = 0;
        const auto close = [&](int upToLevel) {
            while (!open.empty() && rows.at(open.back()).level >= upToLevel) {
                XLSCell& c = cells[open.back()];
                c.rowSpan = qMax(1, first + leaf - c.row);
                open.pop_back();
            }
        };
        for (int i = 0; i < rows.size(); ++i) {
            const ExportPackage::Row& r = rows.at(i);
            close(r.level);
            XLSCell& c = cells[i];
            c.row = first + leaf;
            c.col = r.level;
            c.text = ExportPackage::text(r.topic);
            open.push_back(i);
            const bool isLeaf = i + 1 >= rows.size() || rows.at(i + 1).level <= r.level;
            if (isLeaf) {
                if (taskInformation) {
                    const QStringList task = taskCells(r.topic);
                    for (int k = 0; k < kTaskColumns; ++k)
                        if (!task.at(k).isEmpty())
                            sheet.cells.append({first + leaf, sheet.levelColumns + k, task.at(k), 1, 1, false});
                }
                ++leaf;
            }
        }
        close(0);
        sheet.cells += cells;
        sheet.rows = first + leaf;
        sheet.rowLevels.fill(0, sheet.rows);
    }
    sheet.cols = sheet.levelColumns + (taskInformation ? kTaskColumns : 0);
    if (hub && rowMode) {
        for (XLSCell& c : sheet.cells) {
            std::swap(c.row, c.col);
            std::swap(c.rowSpan, c.colSpan);
        }
        std::swap(sheet.rows, sheet.cols);
        sheet.rowLevels.fill(0, sheet.rows);
    }
    std::sort(sheet.cells.begin(), sheet.cells.end(), [](const XLSCell& a, const XLSCell& b) {
        return a.row != b.row ? a.row < b.row : a.col < b.col;
    });
    return sheet;
}

QString sheetName(const QString& pageName, int index, QSet<QString>& used)
{
    QString name;
    for (const QChar c : pageName) {
        if (c.unicode() < 0x20 || QStringLiteral("[]:*?/\\").contains(c))
            continue;
        name += c;
    }
    name = name.trimmed();
    while (name.startsWith(QLatin1Char('\'')))
        name.remove(0, 1);
    while (name.endsWith(QLatin1Char('\'')))
        name.chop(1);
    if (name.isEmpty() || name.compare(QLatin1String("History"), Qt::CaseInsensitive) == 0)
        name = QStringLiteral("Sheet %1").arg(index + 1);
    name = name.left(31);
    QString unique = name;
    for (int n = 2; used.contains(unique.toLower()); ++n) {
        const QString suffix = QStringLiteral(" (%1)").arg(n);
        unique = name.left(31 - suffix.size()) + suffix;
    }
    used.insert(unique.toLower());
    return unique;
}
}
