/*
 * Loads a watermark's picture and paints the mark as tiles over a target area. draw sizes one cell
 * from the text or the picture plus a gap, then repeats it on a fixed grid. The encoded bytes are
 * kept beside the decoded pixmap, and comparison uses them.
 */
#include "JXWatermark.h"
#include "JXFormatUtil.h"
#include "MapPainter.h"
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

JXWatermark::JXWatermark() : color(192, 192, 192) {}

bool JXWatermark::setImage(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = f.readAll();
    QPixmap pix;
    // Nothing is assigned until the file has been read and decoded, so a failure leaves the
    // previous watermark whole.
    if (!pix.loadFromData(bytes))
        return false;
    picture = pix;
    pictureBytes = bytes;
    pictureSuffix = QFileInfo(path).suffix().toLower();
    kind = 2;
    return true;
}

void JXWatermark::setImageBytes(const QByteArray& bytes, const QString& suffix)
{
    pictureBytes = bytes;
    pictureSuffix = suffix;
    // Resetting first leaves the picture null if the bytes don't decode, and draw then paints
    // nothing. The kind is not changed here.
    picture = QPixmap();
    picture.loadFromData(bytes);
}

void JXWatermark::draw(QPainter* p, const QTransform* t, unsigned, const QRectF& target) const
{
    if (!p || kind == 0 || target.isEmpty())
        return;
    p->save();
    if (t)
        p->setTransform(*t, true);
    // Set after the transform, so target is in the same units as the tiles; tiles crossing its
    // edge are cut there.
    p->setClipRect(target);
    p->setOpacity(alpha / 255.0);
    QSizeF cell;
    QFont font(fontFamily.isEmpty() ? QStringLiteral("Sans") : fontFamily);
    if (kind == 1) {
        // Without an explicit size the scale percentage applies to 36 points: scale 50 gives 18.
        font.setPointSizeF(fontSize > 0 ? fontSize : 36.0 * scale / 100.0);
        QFontMetricsF fm(font);
        // The 120 is the gap between neighbouring tiles, and it keeps the cell from being empty
        // when the text is, so the loops below advance.
        cell = QSizeF(fm.horizontalAdvance(text) + 120, fm.height() + 120);
    } else {
        if (picture.isNull()) {
            // Balances the save above before leaving early.
            p->restore();
            return;
        }
        cell = QSizeF(picture.size()) * (scale / 100.0);
        cell += QSizeF(120, 120);
    }
    MapPainter::setPageFont(p, font);
    p->setPen(color.qColor());
    // The tiles lie on one grid from the page's origin: a part of the page
    // drawn again meets the tiles drawn before.
    const double left = std::floor(target.left() / cell.width()) * cell.width();
    // floor rounds towards negative infinity, so the first tile starts at or before the edge even
    // for negative coordinates: with cells 200 high, a top of 250 starts at 200 and one of -50 at
    // -200.
    const double top = std::floor(target.top() / cell.height()) * cell.height();
    for (double y = top; y < target.bottom(); y += cell.height()) {
        for (double x = left; x < target.right(); x += cell.width()) {
            p->save();
            // Puts the origin at the cell's centre, so the tilt turns the tile about its own
            // middle. The save and restore around it keep the shifts from adding up.
            p->translate(x + cell.width() / 2, y + cell.height() / 2);
            if (diagonal)
                p->rotate(-45);
            if (kind == 1) {
                p->drawText(QRectF(-cell.width() / 2, -cell.height() / 2, cell.width(), cell.height()),
                            Qt::AlignCenter, text);
            } else {
                // The picture's size without the gap, centred in the cell.
                const QSizeF s = QSizeF(picture.size()) * (scale / 100.0);
                p->drawPixmap(QRectF(-s.width() / 2, -s.height() / 2, s.width(), s.height()), picture,
                              QRectF(picture.rect()));
            }
            p->restore();
        }
    }
    p->restore();
}

bool JXWatermark::operator==(const JXWatermark& o) const
{
    // The bytes stand for the pixmap, which is decoded from them and isn't compared itself.
    return kind == o.kind && text == o.text && fontFamily == o.fontFamily && scale == o.scale
        && fontSize == o.fontSize && alpha == o.alpha && jxSameColor(color, o.color)
        && diagonal == o.diagonal && pictureBytes == o.pictureBytes && pictureSuffix == o.pictureSuffix;
}
