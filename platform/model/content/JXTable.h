/*
 * A table is a tree of plain values: it holds rows, and rows hold cells, so assigning one copies
 * the whole content. Counts and sizes are stored beside the lists they describe, and nothing in
 * these types keeps them in step, so code that changes one must update the other.
 */
#pragma once
#include <QColor>
#include <QList>
#include <QPointF>
#include <QString>
#include <vector>

class JXTableCell
{
public:
    double width = 0, height = 0;
    int rowSpan = 1, columnSpan = 1;   // 1 plain, n head of a merge, 0 covered
    uint margin = 3;
    QColor fillColor = QColor(0xf1, 0xf1, 0xf1);
    QString text;                       // "\n" separates lines
    QColor textColor = QColor(0x3c, 0x3c, 0x3c);
    int pointSize = 10;
    bool bold = false;
    // Kept apart from the spans, so code that covers or uncovers a cell has to set both.
    bool covered = false;
    double x = 0, y = 0;
    int row = 0, column = 0;

    QPointF topLeft() const { return QPointF(x, y); }
    // The corners are worked out from position and size: x 10 with width 30 puts the right edge at
    // 40.
    QPointF topRight() const { return QPointF(x + width, y); }
    QPointF bottomLeft() const { return QPointF(x, y + height); }
    QPointF bottomRight() const { return QPointF(x + width, y + height); }
    void copyProperty(const JXTableCell& o);
    bool operator==(const JXTableCell& o) const;
};

class JXTableRow
{
public:
    double height = 0;
    QList<JXTableCell> cells;
    bool operator==(const JXTableRow& o) const { return height == o.height && cells == o.cells; }
};

class JXTable
{
public:
    JXTable() = default;
    ~JXTable() = default;
    // A null source leaves this table unchanged.
    void assign(const JXTable* o) { if (o) *this = *o; }

    int rowCount = 0;
    int columnCount = 0;
    double width = 0, height = 0;
    uint lineWidth = 1;
    bool commonBold = false;
    QColor commonTextColor = QColor(0x3c, 0x3c, 0x3c);
    bool noFill = false;
    QColor lineColor = QColor(0xbf, 0xbf, 0xbf);
    QColor commonFillColor = QColor(0xf1, 0xf1, 0xf1);
    bool defaultColor = true;
    int alignment = 1;       // 1 left, 4 centre, 2 right
    std::vector<double> columnWidths;
    std::vector<double> rowHeights;
    QList<JXTableRow> rows;

    bool operator==(const JXTable& o) const;
};
