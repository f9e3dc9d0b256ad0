/*
 * Paints a table in passes: all fills, then each cell's inner lines and text, then the outer
 * frame. Fills come first so that no neighbour's fill covers a line or text. Functions set in Look
 * replace a cell's own value, and cells marked as covered are skipped throughout. Lengths are
 * multiplied by the scale here instead of scaling the painter. TextOnFill uses cellFill as well,
 * so its choice of colour rests on the same fill.
 */
#include "TablePainter.h"

#include "JXTable.h"
#include "JXVersion.h"

#include <QPainter>
#include <QTextDocument>
#include <QTextOption>

namespace {

int rounded(double v)
{
    return qRound(v);
}

} // namespace

namespace TablePainter {

QFont cellFont(const JXTableCell& c)
{
    QFont f = JXVersion::menuFont();
    f.setWeight(c.bold ? 75 : 50);
    // A size of 0 or less keeps the menu font's own size.
    if (c.pointSize > 0)
        f.setPointSize(c.pointSize);
    return f;
}

QString cellHtml(const QString& text)
{
    // "&" first, so that a typed entity stays as typed
    QString s = text.toHtmlEscaped();
    // Must follow the escaping, which would otherwise turn the new "&" into text. Runs of spaces
    // survive this way: "a < b" becomes "a&nbsp;&lt;&nbsp;b".
    s.replace(QLatin1Char(' '), QLatin1String("&nbsp;"));
    s.replace(QLatin1Char('\n'), QLatin1String("<br/>"));
    return s;
}

QColor cellFill(const JXTable& table, const JXTableCell& c)
{
    // name() gives lower case #rrggbb without alpha, so the comparison ignores how translucent the
    // colour is.
    if (table.noFill && c.fillColor.name() == QLatin1String("#f1f1f1"))
        return Qt::transparent;
    return c.fillColor;
}

void paint(QPainter& p, const JXTable& table, double s, const Look& look)
{
    auto drawn = [&](const JXTableCell& c) { return !c.covered && (!look.drawn || look.drawn(c)); };
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(-0.5 * s, -0.5 * s);

    // fills
    p.setPen(Qt::NoPen);
    for (const JXTableRow& r : table.rows)
        for (const JXTableCell& c : r.cells) {
            if (!drawn(c))
                continue;
            p.setBrush(look.fill ? look.fill(c) : cellFill(table, c));
            p.drawRect(QRect(rounded(c.topLeft().x() * s), rounded(c.topLeft().y() * s),
                             rounded((c.bottomRight().x() - c.topLeft().x()) * s),
                             rounded((c.bottomRight().y() - c.topLeft().y()) * s)));
        }

    // borders and texts
    QPen pen(look.line.isValid() ? look.line : table.lineColor);
    // The width is cut to whole units: 1 at scale 1.5 stays 1. Below 1 it becomes 0, which Qt
    // draws as a line one pixel wide.
    pen.setWidth(int(table.lineWidth * s));
    QTextDocument doc;
    QTextOption option = doc.defaultTextOption();
    option.setAlignment(Qt::Alignment(table.alignment));
    doc.setDefaultTextOption(option);
    for (const JXTableRow& r : table.rows)
        for (const JXTableCell& c : r.cells) {
            if (!drawn(c))
                continue;
            p.setPen(pen);
            p.setBrush(Qt::NoBrush);
            auto scaled = [s](QPointF pt) { return QPoint(rounded(pt.x() * s), rounded(pt.y() * s)); };
            // Spans count: a cell in column 1 spanning 2 of 3 columns reaches the right edge, so
            // its right line is left to the frame.
            const bool lastRow = c.row + c.rowSpan == table.rowCount;
            const bool lastCol = c.column + c.columnSpan == table.columnCount;
            if (!lastCol)
                p.drawLine(scaled(c.topRight()), scaled(c.bottomRight()));
            if (!lastRow)
                p.drawLine(scaled(c.bottomLeft()), scaled(c.bottomRight()));

            QFont font = cellFont(c);
            if (look.searchableText)
                font.setLetterSpacing(QFont::PercentageSpacing, 100);
            doc.setDefaultFont(font);
            const QColor textColor = look.textColor ? look.textColor(c) : c.textColor;
            // The style sheet affects only HTML set after it, so it has to be renewed before
            // setHtml for each cell, the document being shared.
            doc.setDefaultStyleSheet(QStringLiteral("body {color : ") + textColor.name() + QLatin1Char('}'));
            doc.setHtml(QStringLiteral("<body>") + cellHtml(look.text ? look.text(c) : c.text)
                        + QStringLiteral("</body>"));
            doc.setTextWidth(c.width * s + 2 * s);
            doc.setDocumentMargin(c.margin * s);
            const QPointF at(c.topLeft().x() * s, c.topLeft().y() * s);
            // Read after text width and margin are set, since both change the size. The extra 2
            // units of width are split evenly: a cell 100 wide at scale 1 has a document 102 wide,
            // drawn from -1.
            const QPointF centre((c.width * s - doc.size().width()) * 0.5, (c.height * s - doc.size().height()) * 0.5);
            p.translate(at + centre);
            doc.drawContents(&p);
            p.translate(-(at + centre));
        }

    // frame: its whole line lies inside the picture at any scale and line width
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    const double line = qMax(1.0, pen.widthF());
    // Takes back the half unit shift made at the start, so the frame is measured from the true
    // origin.
    p.translate(0.5 * s, 0.5 * s);
    // Inset by half the line: at width 2 a table 100 wide gets a rectangle from 1 to 99, whose
    // stroke covers 0 to 100.
    p.drawRect(QRectF(line / 2, line / 2, table.width * s - line, table.height * s - line));
    p.restore();
}

} // namespace TablePainter
