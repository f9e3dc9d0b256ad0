#pragma once
// The topic tree of a page laid out as a table, shared by the .xlsx and
// .xls writers. Hub layout: one column per level, each topic spanning the
// rows of its sub-topics. Outline: one row per topic, indented by column.
#include <QSet>
#include <QString>
#include <QVector>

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

namespace XLSTable {
// rowMode turns the hub table so that levels run down the rows.
XLSSheet build(JXDocument* doc, JXPage* page, bool hub, bool rowMode, bool taskInformation);
// Valid, unique sheet name for a page ("Sheet 2" when it has none).
QString sheetName(const QString& pageName, int index, QSet<QString>& used);
}
