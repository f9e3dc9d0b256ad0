/*
 * Picks text colours that read on what is really seen behind them, and recolours finished table
 * pictures to match. The ground is a cell's or tag's own fill laid over the colour beneath it, and
 * ColorUtil::readableOn then keeps or replaces the wanted colour. An invalid colour beneath means
 * that nothing is changed. tableReads and readableTable make the same choice per cell, so a table
 * that reads gets its picture back as it was.
 */
#include "TextOnFill.h"

#include "ColorUtil.h"
#include "JXTable.h"
#include "TablePainter.h"

#include <QRect>
#include <cmath>

namespace TextOnFill {

QColor tagText(const QColor& preferred, const QColor& ground, const QColor& under)
{
    if (!under.isValid())
        return preferred;
    return ColorUtil::readableOn(ColorUtil::over(ground, under), preferred);
}

namespace {

// Recolours the text pixels of one cell: a pixel shown between the ground and
// the text colour (antialiased text) becomes the same mix of the ground and
// the readable colour.
void recolourCell(QImage& image, const QRect& area, const QColor& ground, const QColor& text, const QColor& readable,
                  const QColor& under)
{
    const double gr = ground.red(), gg = ground.green(), gb = ground.blue();
    const double dr = text.red() - gr, dg = text.green() - gg, db = text.blue() - gb;
    const double length2 = dr * dr + dg * dg + db * db;
    // Text and ground are practically the same colour, so there is no direction to measure along
    // and no division by zero below.
    if (length2 < 1)
        return;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor shown = ColorUtil::over(QColor::fromRgba(line[x]), under);
            const double pr = shown.red() - gr, pg = shown.green() - gg, pb = shown.blue() - gb;
            // Position of the pixel on the line from ground (0) to text (1). With ground 40, text
            // 60 and readable 255 in all channels, a pixel of 50 gives t = 0.5 and becomes 148.
            const double t = (pr * dr + pg * dg + pb * db) / length2;
            // Near 0 it is plain ground; well past 1 it is something other than the text.
            if (t < 0.08 || t > 1.2)
                continue;
            // What is left after removing the part along that line is the distance from it; more
            // than 24 levels off means a different colour.
            const double er = pr - t * dr, eg = pg - t * dg, eb = pb - t * db;
            if (er * er + eg * eg + eb * eb > 24 * 24)
                continue;   // not of the text: a line or another colour
            const double k = qMin(1.0, t);
            auto mix = [k](int from, int to) { return qBound(0, int(std::lround(from + k * (to - from))), 255); };
            // Written opaque, because the ground already includes the colour beneath.
            line[x] = qRgb(mix(ground.red(), readable.red()), mix(ground.green(), readable.green()),
                           mix(ground.blue(), readable.blue()));
        }
    }
}

} // namespace

QColor cellText(const JXTable& table, const JXTableCell& c, const QColor& under)
{
    if (!under.isValid())
        return c.textColor;
    return ColorUtil::readableOn(ColorUtil::over(TablePainter::cellFill(table, c), under), c.textColor);
}

bool tableReads(const JXTable& table, const QColor& under)
{
    if (!under.isValid())
        return true;
    for (const JXTableRow& row : table.rows)
        for (const JXTableCell& c : row.cells)
            if (!c.covered && !c.text.trimmed().isEmpty()
                && cellText(table, c, under) != c.textColor)
                return false;
    return true;
}

QImage readableTable(const QImage& picture, const JXTable& table, const QColor& under)
{
    if (picture.isNull() || !under.isValid() || table.width <= 0 || table.height <= 0)
        return picture;
    QImage image;
    const double sx = picture.width() / table.width, sy = picture.height() / table.height;
    for (const JXTableRow& row : table.rows)
        for (const JXTableCell& c : row.cells) {
            if (c.covered || c.text.trimmed().isEmpty())
                continue;
            const QColor ground = ColorUtil::over(TablePainter::cellFill(table, c), under);
            const QColor readable = ColorUtil::readableOn(ground, c.textColor);
            if (readable == c.textColor)
                continue;
            if (image.isNull())
                image = picture.convertToFormat(QImage::Format_ARGB32);
            // inside the cell's borders
            const QRect area = QRect(int(std::ceil(c.x * sx)) + 2, int(std::ceil(c.y * sy)) + 2,
                                     int(c.width * sx) - 4, int(c.height * sy) - 4)
                                   .intersected(image.rect());
            if (!area.isEmpty())
                recolourCell(image, area, ground, c.textColor, readable, under);
        }
    return image.isNull() ? picture : image;
}

} // namespace TextOnFill
