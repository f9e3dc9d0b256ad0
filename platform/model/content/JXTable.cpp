/*
 * Compares tables and their cells field by field, and copies the look of one cell to another.
 */
#include "JXTable.h"

// Copies the look only; text, size, spans and position of the target cell stay.
void JXTableCell::copyProperty(const JXTableCell& o)
{
    margin = o.margin;
    fillColor = o.fillColor;
    textColor = o.textColor;
    pointSize = o.pointSize;
    bold = o.bold;
}

bool JXTableCell::operator==(const JXTableCell& o) const
{
    // Layout results such as x and y count too, and doubles are compared exactly. A new field must
    // be added here to be noticed.
    return width == o.width && height == o.height && rowSpan == o.rowSpan
        && columnSpan == o.columnSpan && margin == o.margin && fillColor == o.fillColor
        && text == o.text && textColor == o.textColor && pointSize == o.pointSize && bold == o.bold
        && covered == o.covered && x == o.x && y == o.y && row == o.row && column == o.column;
}

bool JXTable::operator==(const JXTable& o) const
{
    // Comparing rows descends through each row into its cells.
    return rowCount == o.rowCount && columnCount == o.columnCount && width == o.width
        && height == o.height && lineWidth == o.lineWidth && commonBold == o.commonBold
        && commonTextColor == o.commonTextColor && noFill == o.noFill && lineColor == o.lineColor
        && commonFillColor == o.commonFillColor && defaultColor == o.defaultColor
        && alignment == o.alignment && columnWidths == o.columnWidths
        && rowHeights == o.rowHeights && rows == o.rows;
}
