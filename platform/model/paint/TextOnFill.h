#pragma once
// Text drawn on a topic's fill takes a colour that reads on that fill.
#include <QColor>
#include <QImage>

class JXTable;
class JXTableCell;

namespace TextOnFill {

// Text of a tag whose own translucent ground (ground) lies on under.
QColor tagText(const QColor& preferred, const QColor& ground, const QColor& under);

// A cell's text colour, or one that reads on what shows through the cell.
QColor cellText(const JXTable& table, const JXTableCell& c, const QColor& under);
// Whether every cell's text reads on what shows through the cell.
bool tableReads(const JXTable& table, const QColor& under);
// The table's picture with the text of each cell that would not read on
// what shows through it (its own fill over under) in a colour that does;
// the picture itself when every cell reads.
QImage readableTable(const QImage& picture, const JXTable& table, const QColor& under);

} // namespace TextOnFill
