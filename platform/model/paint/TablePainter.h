#pragma once
// A topic's table drawn as fills, lines and text: the table editor's grid and
// its picture, and the map's vector output (PDF, SVG, PostScript, print), which
// must keep the cells' text instead of a picture of it.
#include <QColor>
#include <QFont>
#include <QString>
#include <functional>

class JXTable;
class JXTableCell;
class QPainter;

namespace TablePainter {

// What the caller draws other than the table's own look; a null function
// keeps the cell's own value.
struct Look
{
    std::function<bool(const JXTableCell&)> drawn;
    std::function<QColor(const JXTableCell&)> fill;
    std::function<QColor(const JXTableCell&)> textColor;
    std::function<QString(const JXTableCell&)> text;
    QColor line;        // invalid: the table's own
    bool searchableText = false;   // PDF: text that keeps its measured width
};

QFont cellFont(const JXTableCell& c);
// A cell's text as the rich text its picture shows.
QString cellHtml(const QString& text);
// The cell's fill as drawn: none where the table has no fill and the cell keeps the default.
QColor cellFill(const JXTable& table, const JXTableCell& c);

// Draws the table with its top left at the painter's origin, a table unit
// being scale device units (the screen scale of the table's picture).
void paint(QPainter& p, const JXTable& table, double scale, const Look& look = Look());

} // namespace TablePainter
