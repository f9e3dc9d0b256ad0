// Rendering a page or a selection into a picture.
#include "JXLayoutMindmap.h"
#include "JXMMShape.h"
#include "JXMultiSel.h"
#include "JXOpeObject.h"
#include "JXPage.h"
#include "MapPainter.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <cmath>
#include <cstring>

namespace {

// At four bytes a pixel this is 800 MB for one picture; toImage returns a null image above it.
constexpr qint64 kMaxPixels = 200LL * 1000 * 1000;

} // namespace

// A page gives its whole content, anything else the union of its items' rectangles. With
// WholeBranch a topic counts with its branch rectangle, unless that is still null. An object that
// is neither a selection nor an item gives an empty rectangle, which toImage turns into a null
// image.
QRectF MapPainter::pictureArea(JXOpeObject* obj, JXPage* page, unsigned flags)
{
    if (obj == page)
        return JXLayoutMindmap::contentRect(page);
    QRectF r;
    QVector<JXItem*> items;
    if (JXMultiSel* ms = obj->objToMultiSel())
        items = ms->items();
    else if (JXItem* it = obj->objToItem())
        items.append(it);
    for (JXItem* it : items) {
        JXMMShape* t = it->objToMMShape();
        r |= (t && (flags & MapPainter::WholeBranch) && !t->m_branchRect.isNull()) ? t->m_branchRect : it->rect();
    }
    return r;
}

QImage JXOpeObject::toImage(const QColor& bg, const QSizeF& size, unsigned flags, int dpiX, int dpiY, int margin)
{
    JXPage* page = isPageObject() ? dynamic_cast<JXPage*>(this) : this->page();
    if (!page)
        return QImage();
    // Layout comes first because the rectangles read by pictureArea are its result.
    MapPainter::ensureLaidOut(page);
    QRectF area = MapPainter::pictureArea(this, page, flags);
    if (area.isEmpty())
        return QImage();
    // The margin is in page units and is scaled with the rest: 20 at 192 dpi becomes 40 pixels on
    // each side.
    area.adjust(-margin, -margin, margin, margin);
    double sx = 1, sy = 1;
    // FitSize wins over UseDpi. The smaller ratio keeps the proportions: an area of 400 x 200
    // fitted into 200 x 200 gets the scale 0.5 and a picture of 200 x 100, not the full size asked
    // for.
    if ((flags & MapPainter::FitSize) && size.width() > 0 && size.height() > 0) {
        sx = sy = std::min(size.width() / area.width(), size.height() / area.height());
    } else if ((flags & MapPainter::UseDpi) && dpiX > 0 && dpiY > 0) {
        sx = dpiX / 96.0;
        sy = dpiY / 96.0;
    }
    const qint64 w = qint64(std::ceil(area.width() * sx));
    const qint64 h = qint64(std::ceil(area.height() * sy));
    // Both limits are needed: 20000 x 12000 passes the side limit but has 240 million pixels.
    if (w <= 0 || h <= 0 || w * h > kMaxPixels || w > 32767 || h > 32767)
        return QImage();
    QImage img(int(w), int(h), QImage::Format_ARGB32_Premultiplied);
    if (img.isNull())
        return QImage();
    img.fill(bg.isValid() ? bg : QColor(Qt::transparent));
    if ((flags & MapPainter::UseDpi) && dpiX > 0 && dpiY > 0) {
        img.setDotsPerMeterX(int(dpiX / 0.0254));
        img.setDotsPerMeterY(int(dpiY / 0.0254));
    }
    unsigned drawFlags = flags | MapPainter::Output;
    if (bg.isValid())
        drawFlags |= MapPainter::NoBackground; // the caller's colour is the background
    // Drawn in bands of rows, each into its own small image: the raster engine
    // fails on large glyphs and paths in a tall picture, and each band visits
    // only its objects.
    constexpr int kBandRows = 512;
    QImage band(int(w), int(std::min<qint64>(kBandRows, h)), img.format());
    if (band.isNull())
        return QImage();
    // A height of 1200 gives bands of 512, 512 and 176 rows. The last one uses the same image, and
    // only its first 176 rows are copied.
    for (int y = 0; y < int(h); y += band.height()) {
        const int rows = std::min(band.height(), int(h) - y);
        band.fill(bg.isValid() ? bg : QColor(Qt::transparent));
        QPainter p(&band);
        // Painter transforms apply to a point in reverse order of these calls: the area's corner
        // moves to the origin, then comes the scale, then the shift up by the rows already done.
        p.translate(0, -y);
        p.scale(sx, sy);
        p.translate(-area.topLeft());
        // The band in page units, hence the division by sy: at scale 2 the band from row 512
        // starts 256 units below the area's top.
        const QRectF visible(area.left(), area.top() + y / sy, area.width(), rows / sy);
        MapPainter::draw(&p, page, visible, drawFlags, nullptr, this == page ? nullptr : this);
        p.end();
        // Both images have the same width and format, so their rows have the same byte length.
        for (int r = 0; r < rows; ++r)
            memcpy(img.scanLine(y + r), band.constScanLine(r), size_t(img.bytesPerLine()));
    }
    return img;
}

QImage JXOpeObject::toFramedImage(const QColor& bg, const QSize& size, unsigned flags, int margin, bool keepRatio)
{
    unsigned f = flags;
    // With a usable size toImage fits the picture inside it, so at most one direction falls
    // clearly short; the code below fills that up by padding or stretching.
    if (size.isValid() && !size.isEmpty())
        f |= MapPainter::FitSize;
    QImage img = toImage(bg, QSizeF(size), f, 96, 96, margin);
    if (img.isNull())
        return img;
    if (size.isValid() && !size.isEmpty() && img.size() != size) {
        if (keepRatio) {
            QImage framed(size, QImage::Format_ARGB32_Premultiplied);
            framed.fill(bg.isValid() ? bg : QColor(Qt::transparent));
            QPainter p(&framed);
            // Centred: a 300 x 150 picture in a 300 x 300 frame is drawn 75 rows down.
            p.drawImage(QPointF((size.width() - img.width()) / 2.0, (size.height() - img.height()) / 2.0), img);
            p.end();
            img = framed;
        } else {
            img = img.scaled(size, Qt::IgnoreAspectRatio,
                             (flags & MapPainter::Thumbnail) ? Qt::FastTransformation : Qt::SmoothTransformation);
        }
    }
    return img;
}

QPixmap JXOpeObject::toBitmap(const QColor& bg, const QSize& size, unsigned flags, int margin, bool keepRatio)
{
    return QPixmap::fromImage(toFramedImage(bg, size, flags, margin, keepRatio));
}

#include "JXDocument.h"

bool JXDocument::saveToPng(const QString& path, int pageIndex, bool transparent)
{
    JXPage* page = pageByIndex(pageIndex);
    if (!page || path.isEmpty())
        return false;
    const QImage image = page->toImage(transparent ? QColor(Qt::transparent) : QColor(Qt::white), QSizeF(),
                                       MapPainter::UseDpi, 96, 96, 20);
    return !image.isNull() && image.save(path, "PNG");
}
