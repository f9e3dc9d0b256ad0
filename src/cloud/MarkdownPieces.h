#pragma once
// A large Markdown text cut into pieces that the page renders one by one or
// side by side, and their HTML joined into the HTML of the whole. A cut is
// made only before a line where the whole text's blocks end: after an empty
// line (the next line not indented and no list item), or between two items of
// a list. Whether a piece really ends where its blocks do is the page's to
// say (MarkdownPieces::Rendered::fits); a text with a piece that does not is
// rendered whole.
#include <QString>
#include <QVariant>
#include <QVector>

namespace MarkdownPieces {

struct Piece
{
    int start = 0;
    int length = 0;
    bool afterListItem = false;   // cut between two list items
    bool closerAfter = false;     // a formula's closing "$$" follows the piece
};

// Line ends as the page's renderer reads them ("\r\n" and "\r" become "\n").
QString normalized(const QString& text);
// The text (normalized) cut into at most count pieces of about equal size;
// one piece when it cannot be cut.
QVector<Piece> split(const QString& text, int count);
// Whether a cut may be made before the line starting at pos.
enum Cut { NoCut, BlankLineCut, ListItemCut };
Cut cutBefore(const QString& text, int pos);

// A piece's answer of the page.
struct Rendered
{
    QString html;
    bool fits = false;
    bool raw = false;        // holds HTML of the file itself
    QString firstList;       // the marker of a list it starts with, '!' after it when loose
    QString lastList;        // the same for a list it ends with
    bool valid = false;      // the answer had its form
};
Rendered fromAnswer(const QVariant& answer);

// The HTML of the whole from the pieces' HTML, in order; false when a cut
// between list items cannot be joined (the text is then rendered whole).
bool join(const QVector<Piece>& pieces, const QVector<Rendered>& rendered, QString* html);

} // namespace MarkdownPieces
