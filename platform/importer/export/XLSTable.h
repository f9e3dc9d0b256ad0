#pragma once
// The topic tree of a page laid out as a table, shared by the .xlsx and
// .xls writers. Hub layout: one column per level, each topic spanning the
// rows of its sub-topics. Outline: one row per topic, indented by column.
#include <QSet>
#include <QString>
#include <QVector>
#include <vector>

class JXDocument;
class JXPage;

struct XLSCell
{
    int row = 0;
    int col = 0;
    QString text;
    int rowSpan = 1;
    int colSpan = 1;
    bool header = false;
};

struct XLSSheet
{
    QString name;
    QVector<XLSCell> cells;        // by row, then column
    QVector<int> rowLevels;        // outline level of each row (0 none)
    int rows = 0;
    int cols = 0;
    int levelColumns = 0;          // columns (rows in row mode) of the topic tree
};

// Room the texts need, since readers keep a file's sizes and do not grow a row to its
// wrapped text: columns as wide as their longest text within bounds, rows as high as
// their cells' wrapped lines (a merged cell's lines share out over its rows).
struct XLSMetrics
{
    std::vector<int> columnChars;   // width of each column in characters
    std::vector<int> rowTwips;      // height of each row in 1/20 point
};

namespace XLSTable {
// rowMode turns the hub table so that levels run down the rows.
XLSSheet build(JXDocument* doc, JXPage* page, bool hub, bool rowMode, bool taskInformation);
// lineTwips: the height of one line of the sheet's default font.
XLSMetrics measure(const XLSSheet& sheet, int lineTwips);
// Valid, unique sheet name for a page ("Sheet 2" when it has none).
QString sheetName(const QString& pageName, int index, QSet<QString>& used);
}
