/*
 * Paints small preview pictures in code, most of them through drawn, which supplies a pixmap and
 * an antialiasing painter to a lambda. Coordinates are laid out for a scale of 1 and multiplied by
 * k(), so the pictures are sharp on dense screens. Lines and arrows are painted by JXLineFormat
 * and outlines come from ConnectorGeometry. The glyphs use a 20-unit grid of their own instead,
 * and linePreview works on the pixels of a finished picture, recolouring its right end.
 */
#include "StylePictures.h"

#include <QPainter>
#include <QPainterPath>

#include "ConnectorGeometry.h"
#include "JXLineFormat.h"
#include "JXShadow.h"
#include "SkinColors.h"
#include "UnitUtil.h"

namespace StylePictures {

namespace {

// Device pixels per layout unit: screen density and DPI scale together, because the painters in
// drawn work on raw device pixels.
double k()
{
    return UnitUtil::s_pixelRatio * UnitUtil::dpiScale96();
}

// A picture of w x h device pixels on `fill`, painted with antialiasing.
template <typename Paint>
QPixmap drawn(double w, double h, Paint paint, const QColor& fill = Qt::white)
{
    // At least one pixel each way, since a pixmap of zero size is null and cannot be painted on.
    QPixmap pix(qMax(1, int(w)), qMax(1, int(h)));
    pix.fill(fill);
    {
        // The inner block ends the painter before the pixmap is touched again.
        QPainter p(&pix);
        p.setRenderHint(QPainter::Antialiasing);
        paint(p);
    }
    // Set only after painting; set earlier, it would make the painter scale coordinates that k()
    // has scaled already. With a ratio of 2 and a DPI scale of 1, weight() paints 240 x 32 pixels
    // that are shown as 120 x 16.
    pix.setDevicePixelRatio(UnitUtil::s_pixelRatio);
    return pix;
}

JXLineFormat greyLine(double width)
{
    JXLineFormat line;
    line.setColor(JXColor(QColor(50, 50, 50)));
    line.width = float(width);
    return line;
}

} // namespace

QPixmap weight(double points)
{
    const double s = k();
    return drawn(120 * s, 16 * s, [&](QPainter& p) {
        // Rounded to a whole width, so two weights that round alike give the same picture.
        JXLineFormat line = greyLine(qRound(UnitUtil::unitToPixel(points, 10)));
        line.drawLine(p, QPointF(5 * s, 8 * s), QPointF(116 * s, 8 * s), QRectF(0, 0, 120 * s, 16 * s), 1.0);
    });
}

QPixmap dash(int style)
{
    const double s = k();
    return drawn(165 * s, 16 * s, [&](QPainter& p) {
        JXLineFormat line = greyLine(1);
        line.dash = style;
        line.drawLine(p, QPointF(5 * s, 8 * s), QPointF(160 * s, 8 * s), QRectF(0, 0, 165 * s, 16 * s), 1.0);
    });
}

QPixmap branchArrow(int code)
{
    const double s = k();
    // Rounding before doubling keeps h even and h / 2 whole. For s = 1.3, 8 * s is 10.4, h is 20
    // and the line lies at 10.
    const double h = 2 * qRound(8 * s);
    return drawn(165 * s, h, [&](QPainter& p) {
        // Half a pixel down puts the thin line on the centre of a pixel row, where antialiasing
        // does not spread it over two.
        p.translate(0, 0.5);
        JXLineFormat line = greyLine(1);
        line.endArrow.type = qint16(code);
        line.beginArrow.size = line.endArrow.size = 4 * s;
        line.drawLine(p, QPointF(5 * s, h / 2), QPointF(160 * s, h / 2), QRectF(0, 0, 165 * s, h), 1.0);
    });
}

// Unlike the other strips this one has a transparent ground, so the ink follows the skin: white
// for dark, black otherwise.
QPixmap arrowType(int type, bool begin, bool dark)
{
    const double s = k();
    const double h = 2 * qRound(8 * s);
    return drawn(165 * s, h, [&](QPainter& p) {
        JXLineFormat line;
        line.setColor(JXColor(dark ? QColor(Qt::white) : QColor(Qt::black)));
        line.width = 1;
        // The line runs from left to right, so begin puts the head at the left end and otherwise
        // it sits at the right.
        JXArrowHead& head = begin ? line.beginArrow : line.endArrow;
        head.type = qint16(type);
        head.size = 4 * s;
        line.drawLine(p, QPointF(5 * s, h / 2), QPointF(160 * s, h / 2), QRectF(0, 0, 165 * s, h), 1.0);
    }, QColor(255, 255, 255, 0));
}

QPixmap taper(int index)
{
    static const double widths[] = {0, 1, 3, 5, 7, 10};
    const double s = k();
    return drawn(40 * s, 40 * s, [&](QPainter& p) {
        const QPointF from(6 * s, 34 * s), to(34 * s, 6 * s);
        // An index outside the table takes the nearest entry: 9 gives the last width, 10.
        const double w = widths[qBound(0, index, 5)];
        // Width 0 is drawn as a stroked path, because a filled shape without width would show
        // nothing.
        if (w <= 0) {
            p.setPen(QPen(QColor(50, 50, 50), 1.5 * s));
            p.drawPath(ConnectorGeometry::branchPath(from, to, 0, true));
        } else {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(50, 50, 50));
            p.drawPath(ConnectorGeometry::taperedPath(from, to, w * s, true));
        }
    });
}

QPixmap corner(int radius)
{
    const double s = k();
    return drawn(40 * s, 40 * s, [&](QPainter& p) {
        p.setPen(QPen(QColor(50, 50, 50), 1.5 * s));
        p.setBrush(QColor(230, 246, 240));
        // The radius is drawn at 0.6 of its value to suit the small box: at s = 1, radius 10
        // becomes 6 in a box 20 high.
        p.drawPath(ConnectorGeometry::shapePath(QRectF(6 * s, 10 * s, 28 * s, 20 * s), 1, radius * s * 0.6));
    });
}

QPixmap textPath(int style)
{
    const double s = k();
    return drawn(50 * s, 40 * s, [&](QPainter& p) {
        QPainterPath curve(QPointF(4 * s, 28 * s));
        curve.quadTo(QPointF(25 * s, 8 * s), QPointF(46 * s, 28 * s));
        p.setPen(QPen(QColor(50, 50, 50), 1.2 * s));
        p.drawPath(curve);
        QFont f = p.font();
        f.setPixelSize(qMax(6, int(9 * s)));
        p.setFont(f);
        // Heights of the text for each style; the text's centre lies 2 above the value. The
        // curve's top is at 18, halfway to its control point at 8, so the centres 34, 12, 26 and
        // 19 put the text below the curve's ends, above the arc, under it and on it.
        const double y[] = {36, 14, 28, 21};
        p.setPen(QColor(0, 182, 127));
        const int st = qBound(0, style, 3);
        p.drawText(QRectF(0, (y[st] - 8) * s, 50 * s, 12 * s), Qt::AlignCenter, QStringLiteral("abc"));
    });
}

bool isLinePicture(const QPixmap& picture)
{
    // Tells strips from tiles by shape alone: 165 x 16 passes, 50 x 40 does not. Exactly three to
    // one does not count.
    return !picture.isNull() && picture.width() > 3 * picture.height();
}

QPixmap linePreview(const QPixmap& picture, const QSize& size, const QColor& ink)
{
    // The source is copied pixel for pixel, never resampled; a ratio below 1 counts as 1.
    const double ratio = UnitUtil::s_pixelRatio > 1 ? UnitUtil::s_pixelRatio : 1.0;
    const int w = qMax(1, qRound(size.width() * ratio)), h = qMax(1, qRound(size.height() * ratio));
    QImage out(w, h, QImage::Format_ARGB32);
    out.fill(Qt::transparent);
    const QImage src = picture.toImage().convertToFormat(QImage::Format_ARGB32);
    if (!src.isNull()) {
        // ink: how far a pixel is from the picture's ground, its corner
        const QRgb ground = src.pixel(0, 0);
        // The largest difference in any channel, alpha included, so dark ink on white and white
        // ink on a transparent ground are both found.
        auto amount = [ground](QRgb p) {
            return qMax(qMax(qAbs(qRed(p) - qRed(ground)), qAbs(qGreen(p) - qGreen(ground))),
                        qMax(qAbs(qBlue(p) - qBlue(ground)), qAbs(qAlpha(p) - qAlpha(ground))));
        };
        // right becomes the last column with clear ink, ignoring faint edge pixels; strongest is
        // the fullest ink, used as the measure for opacity. A picture of one colour leaves the
        // result transparent.
        int right = -1, strongest = 0;
        for (int y = 0; y < src.height(); ++y)
            for (int x = 0; x < src.width(); ++x) {
                const int a = amount(src.pixel(x, y));
                if (a > 24)
                    right = qMax(right, x);
                strongest = qMax(strongest, a);
            }
        if (right >= 0 && strongest > 0) {
            // Leaves a small gap after the ink. With right = 160, ratio 1 and w = 40, left is 123
            // and the last ink lands in column 37 of 0 to 39. A picture too short for this starts
            // at its left edge.
            const int left = qMax(0, right + qRound(3 * ratio) - w);
            // Centres the strip vertically. It is negative when the preview is taller: h = 20 over
            // a height of 16 gives -2, and the two rows above and below stay empty.
            const int top = (src.height() - h) / 2;
            for (int y = 0; y < h; ++y) {
                const int sy = y + top;
                if (sy < 0 || sy >= src.height())
                    continue;
                for (int x = 0; x < w && left + x < src.width(); ++x) {
                    // Scaled so that the strongest ink turns fully opaque: grey 50 on white
                    // differs by 205 and gives 255, while an edge pixel differing by 102 gives
                    // 126. This keeps the antialiasing in the new colour.
                    const int a = qMin(255, amount(src.pixel(left + x, sy)) * 255 / strongest);
                    if (a > 0)
                        out.setPixel(x, y, qRgba(ink.red(), ink.green(), ink.blue(), a * ink.alpha() / 255));
                }
            }
        }
    }
    QPixmap pix = QPixmap::fromImage(out);
    pix.setDevicePixelRatio(ratio);
    return pix;
}

// A kind not listed here has no shape items.
int shapeCount(int kind)
{
    switch (kind) {
    case 0:
    case 1: return 12;   // the model's topic outlines
    case 2:
    case 3:
    case 8: return 10;
    case 4: return 4;
    default: return 0;
    }
}

QPixmap shape(int kind, int style)
{
    const double s = k();
    return drawn(50 * s, 40 * s, [&](QPainter& p) {
        const QPen pen(QColor(50, 50, 50), 1.5 * s);
        p.setPen(pen);
        const QRectF r(7 * s, 10 * s, 36 * s, 20 * s);
        switch (kind) {
        case 2: {
            // braces of growing depth
            const QRectF b(10 * s, 6 * s, (6 + style) * s * 1.2, 28 * s);
            p.drawPath(ConnectorGeometry::bracePath(b, 1));
            break;
        }
        case 4:
            // The path's own style is one less than the item's, so style 1 asks for 0, the same
            // path taper strokes for width 0.
            p.drawPath(ConnectorGeometry::branchPath(QPointF(6 * s, 32 * s), QPointF(44 * s, 8 * s), style - 1, true));
            break;
        default: {
            p.setBrush(QColor(230, 246, 240));
            // Kind 8 wraps round after 12, so style 13 draws outline 1 again; other kinds use the
            // style as given.
            const int st = kind == 8 ? 1 + (style - 1) % 12 : style;
            if (kind == 3)
                p.setPen(QPen(QColor(50, 50, 50), 1.2 * s, Qt::DashLine));
            // Tests the wrapped style, and leaves out kind 3, whose style 5 still gets a dashed
            // outline.
            if (kind != 3 && st == 5) {
                // no outline and no fill: the topic's text alone, shown as two lines of it
                p.setPen(QPen(QColor(50, 50, 50), 2.5 * s, Qt::SolidLine, Qt::RoundCap));
                p.drawLine(QPointF(12 * s, 16 * s), QPointF(38 * s, 16 * s));
                p.drawLine(QPointF(12 * s, 24 * s), QPointF(30 * s, 24 * s));
                break;
            }
            p.drawPath(ConnectorGeometry::shapePath(r, st, 4 * s));
            break;
        }
        }
    });
}

QPixmap shadow(int mode)
{
    const double s = k();
    return drawn(40 * s, 40 * s, [&](QPainter& p) {
        JXShadow sh;
        // The preset fills in the kind, offsets and angle that the branches below read.
        sh.setPreShadow(mode);
        const QRectF r(10 * s, 12 * s, 20 * s, 16 * s);
        // An inner shadow goes on top of the finished box. It is the box less a shifted, slightly
        // smaller copy: offsets of 3 at s = 1 leave a band 4 wide along the left and top.
        if (sh.kind == 2) {
            p.setPen(QPen(QColor(50, 50, 50), s));
            p.setBrush(Qt::white);
            p.drawRect(r);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0, 0, 0, 70));
            p.setClipRect(r);
            QPainterPath outer;
            outer.addRect(r);
            QPainterPath inner;
            inner.addRect(r.translated(sh.xOffset * s, sh.yOffset * s).adjusted(s, s, -s, -s));
            p.drawPath(outer.subtracted(inner));
        } else {
            // Here the shadow comes first, so that the white box painted afterwards hides the part
            // behind it.
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0, 0, 0, 70));
            QRectF shadowRect = r.translated(sh.xOffset * s, sh.yOffset * s);
            // Kind 3 ignores the offsets and uses a flat strip at the foot of the box, shifted
            // left for angles above 180 and right otherwise. After the widening below, it reaches
            // 3 units under the box.
            if (sh.kind == 3)
                shadowRect = QRectF(r.left() + (sh.angle > 180 ? -4 : 4) * s, r.bottom() - 4 * s, r.width(), 6 * s);
            p.drawRoundedRect(shadowRect.adjusted(-s, -s, s, s), 2 * s, 2 * s);
            p.setPen(QPen(QColor(50, 50, 50), s));
            p.setBrush(Qt::white);
            p.drawRect(r);
        }
    });
}

QPixmap picturePosition(int position)
{
    const double s = k();
    return drawn(48 * s, 40 * s, [&](QPainter& p) {
        QRectF text(14 * s, 16 * s, 20 * s, 8 * s);
        QRectF picture(18 * s, 4 * s, 12 * s, 10 * s);
        // The starting rectangles put the picture above the text, which is also what an unlisted
        // position shows.
        switch (position) {
        case 1: picture.moveTo(2 * s, 15 * s); text.moveLeft(16 * s); break;
        case 2: picture.moveTo(18 * s, 26 * s); text.moveTop(14 * s); break;
        case 3: picture.moveTo(34 * s, 15 * s); text.moveLeft(12 * s); break;
        case 4: picture = QRectF(12 * s, 10 * s, 24 * s, 20 * s); break;
        default: break;
        }
        p.setPen(Qt::NoPen);
        // At position 4 the picture lies behind the text, so it is paler; the text bars are
        // painted later and stay readable.
        p.setBrush(QColor(0, 182, 127, position == 4 ? 90 : 255));
        p.drawRect(picture);
        p.setBrush(QColor(50, 50, 50));
        for (int i = 0; i < 2; ++i)
            p.drawRect(QRectF(text.left(), text.top() + i * 4 * s, text.width(), 1.5 * s));
    });
}

// An unknown name gives an empty transparent picture of the asked size, not a null one.
QPixmap glyph(const QString& name, int side, bool dark)
{
    const double r = UnitUtil::s_pixelRatio;
    QPixmap pix(qMax(1, int(side * r)), qMax(1, int(side * r)));
    pix.fill(Qt::transparent);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    // Maps a 20 x 20 grid onto the pixmap, so the numbers below hold for any side: side 16 at
    // ratio 1 scales by 0.8.
    p.scale(pix.width() / 20.0, pix.height() / 20.0);
    const QColor ink = skinColors(dark).ink;
    QFont f = p.font();
    f.setPixelSize(12);
    f.setBold(true);
    p.setFont(f);
    if (name == QLatin1String("fontsizeup") || name == QLatin1String("fontsizedown")) {
        p.setPen(ink);
        p.drawText(QRectF(1, 4, 12, 14), Qt::AlignCenter, QStringLiteral("A"));
        QPainterPath tri;
        if (name == QLatin1String("fontsizeup")) {
            tri.moveTo(13, 9); tri.lineTo(19, 9); tri.lineTo(16, 4);
        } else {
            tri.moveTo(13, 5); tri.lineTo(19, 5); tri.lineTo(16, 10);
        }
        p.fillPath(tri, ink);
    } else if (name == QLatin1String("align")) {
        p.setPen(QPen(ink, 1.6));
        // Even rows are long and odd rows short, which gives the ragged right edge of a paragraph.
        for (int i = 0; i < 4; ++i)
            p.drawLine(QPointF(3, 4 + i * 4), QPointF(i % 2 ? 13 : 17, 4 + i * 4));
    } else if (name == QLatin1String("highlight")) {
        QPainterPath pen;
        pen.moveTo(6, 13); pen.lineTo(13, 3); pen.lineTo(16, 5); pen.lineTo(9, 15); pen.closeSubpath();
        p.setPen(QPen(ink, 1.2));
        p.drawPath(pen);
        p.fillRect(QRectF(3, 16, 14, 3), QColor(255, 214, 0));
    } else if (name == QLatin1String("fontcolor")) {
        p.setPen(ink);
        p.drawText(QRectF(3, 0, 14, 15), Qt::AlignCenter, QStringLiteral("A"));
        p.fillRect(QRectF(3, 16, 14, 3), QColor(230, 40, 40));
    } else if (name == QLatin1String("noShape")) {
        p.setPen(QPen(QColor(180, 180, 180), 1, Qt::DashLine));
        p.drawRoundedRect(QRectF(2, 5, 16, 10), 2, 2);
    }
    // The painter has to finish before the pixmap's ratio is changed and the pixmap is returned.
    p.end();
    pix.setDevicePixelRatio(r);
    return pix;
}

QPixmap pictureOr(const QString& path, const QString& glyphName, int side, bool dark)
{
    // Read through QImage: a pixmap loaded by path enters the global pixmap
    // cache, whose flush timer would then wake an idle window.
    const QImage image(path);
    // A picture that loads keeps its own size and colours; side and dark matter only to the glyph.
    return image.isNull() ? glyph(glyphName, side, dark) : QPixmap::fromImage(image);
}

} // namespace StylePictures
