/*
 * Holds a picture as encoded bytes with a suffix and decodes them into a cached pixmap when one is
 * asked for. Bytes, suffix and cache have to change together: setBitmap encodes a pixmap and
 * caches it at once, while setImageData takes ready bytes and drops the cache. The display size is
 * separate from the pixel size, so replacing a picture can leave its place in the layout alone.
 * The static helpers load, shrink and save pictures under a pixel limit and map file suffixes to
 * Qt format names.
 */
#include "JXImage.h"
#include "LayoutAction.h"
#include "ValueChangeAction.h"
#include "JXDocument.h"
#include "JXView.h"
#include "JXPage.h"
#include "JXLayoutMindmap.h"
#include "ActionManager.h"
#include "JXTable.h"
#include "JXMMShape.h"
#include <QBuffer>
#include <QDomDocument>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QUuid>
#include <cmath>

JXImage::JXImage(int kind) : JXItem(kind == JXKind::Clipart ? JXKind::Clipart : JXKind::Picture) {}
JXImage::~JXImage() { delete m_table; }

// Encodes the pixmap in the format the suffix names, so "JPG" is written as JPEG at quality 90 and
// stored as "jpg"; other formats use Qt's default quality (-1). The cache keeps the pixmap as
// passed in, not as it would decode from the bytes.
void JXImage::setBitmap(const QPixmap& pix, const QString& suffix, const QString& path)
{
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    const QString fmt = suffixToFormat(suffix.isEmpty() ? QStringLiteral("png") : suffix);
    pix.save(&buf, fmt.toLatin1().constData(), fmt == QLatin1String("JPEG") ? 90 : -1);
    m_bytes = bytes;
    m_suffix = suffix.isEmpty() ? QStringLiteral("png") : suffix.toLower();
    m_path = path;
    m_cache = pix;
    // An existing display size is kept. getResetSize reads m_bytes and may fall back on the cache,
    // so both must be set before this point.
    if (m_size.isEmpty())
        m_size = getResetSize();
}

// Leaves path and display size untouched; a caller restoring a whole picture sets those itself.
// Without clearing the cache, pixmap() would go on returning the old picture.
void JXImage::setImageData(const QByteArray& bytes, const QString& suffix)
{
    m_bytes = bytes;
    m_suffix = suffix.toLower();
    m_cache = QPixmap();
}

QPixmap JXImage::pixmap() const
{
    // Pictures above 200 million pixels stay undecoded for the caller: 20000 x 10000 still passes,
    // one more row gives a null pixmap. The product is taken in 64 bits because it could overflow
    // an int. A failure isn't remembered, so the next call decodes again.
    if (m_cache.isNull() && !m_bytes.isEmpty()) {
        QImage img = QImage::fromData(m_bytes);
        if (!img.isNull() && qint64(img.width()) * img.height() <= 200000000LL)
            m_cache = QPixmap::fromImage(img);
    }
    return m_cache;
}

QSizeF JXImage::getResetSize() const
{
    QImageReader r;
    QByteArray bytes = m_bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::ReadOnly);
    r.setDevice(&buf);
    // Asks the reader for the size, which for many formats needs no full decode; the pixmap is the
    // fallback when the reader can't tell.
    QSizeF s = r.size();
    if (!s.isValid())
        s = pixmap().size();
    if (s.isEmpty())
        return QSizeF(100, 100);
    const double longer = qMax(s.width(), s.height());
    // Caps the longer side at 600 and keeps the ratio: 1200 x 800 becomes 600 x 400. Smaller
    // pictures aren't enlarged.
    if (longer > 600)
        s *= 600.0 / longer;
    return s;
}

// The pixel limit is applied before the factor, so a factor of 2 can return up to four times
// maxPixels. Scaling works on a copy and leaves the cached pixmap as it was.
QPixmap JXImage::bitmapOriginal(qint64 maxPixels, double factor) const
{
    QPixmap p = pixmap();
    scalePixmap(p, maxPixels);
    if (!qFuzzyCompare(factor, 1.0) && !p.isNull())
        p = p.scaled(p.size() * factor, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return p;
}

void JXImage::setTable(JXTable* t)
{
    // Setting the same table again must not reach the delete below, which would leave m_table
    // dangling.
    if (t == m_table)
        return;
    delete m_table;
    m_table = t;
}

bool JXImage::isImageBackMode() const
{
    JXItem* p = itemParent();
    JXMMShape* t = p ? p->objToMMShape() : nullptr;
    return t && t->isImageBackMode();
}

QImage JXImage::loadImageFromFile(const QString& path, qint64 maxPixels, double factor)
{
    QImageReader r(path);
    r.setAutoTransform(true);
    const QSize s = r.size();
    // Shrinking inside the reader avoids holding the full picture first. The root turns a ratio of
    // areas into one of sides: 4000 x 3000 with a limit of 3,000,000 gives k = 0.5, so 2000 x
    // 1500. A limit of 0 or less means none.
    if (s.isValid() && maxPixels > 0 && qint64(s.width()) * s.height() > maxPixels) {
        const double k = std::sqrt(double(maxPixels) / (double(s.width()) * s.height()));
        r.setScaledSize(QSize(qMax(1, int(s.width() * k)), qMax(1, int(s.height() * k))));
    }
    QImage img = r.read();
    if (img.isNull())
        return img;
    if (!qFuzzyCompare(factor, 1.0))
        img = img.scaled(img.size() * factor, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return img;
}

QPixmap JXImage::loadPixmapFromFile(const QString& path, qint64 maxPixels, double factor)
{
    const QImage img = loadImageFromFile(path, maxPixels, factor);
    return img.isNull() ? QPixmap() : QPixmap::fromImage(img);
}

void JXImage::scalePixmap(QPixmap& pix, qint64 maxPixels)
{
    if (pix.isNull() || maxPixels <= 0)
        return;
    const qint64 n = qint64(pix.width()) * pix.height();
    if (n <= maxPixels)
        return;
    const double k = std::sqrt(double(maxPixels) / double(n));
    // qMax keeps a very thin picture from being truncated to a side of 0.
    pix = pix.scaled(qMax(1, int(pix.width() * k)), qMax(1, int(pix.height() * k)),
                     Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

bool JXImage::saveImageToFile(const QImage& img, const QString& path)
{
    const QString suffix = path.section(QLatin1Char('.'), -1).toLower();
    const QString fmt = suffixToFormat(suffix);
    QImageWriter w(path, fmt.toLatin1());
    if (fmt == QLatin1String("JPEG"))
        w.setQuality(90);
    return w.write(img);
}

// Other suffixes are just upper-cased, so "bmp" gives "BMP"; an empty one means PNG.
QString JXImage::suffixToFormat(const QString& suffix)
{
    const QString s = suffix.toLower();
    if (s == QLatin1String("jpg") || s == QLatin1String("jpeg"))
        return QStringLiteral("JPEG");
    if (s.isEmpty())
        return QStringLiteral("PNG");
    return s.toUpper();
}

QString JXImage::formatToSuffix(const QString& format)
{
    const QString f = format.toUpper();
    if (f == QLatin1String("JPEG") || f == QLatin1String("JPG"))
        return QStringLiteral("jpg");
    return f.toLower();
}

QPixmap JXImage::pixmapToTranslucent(const QPixmap& pix)
{
    QPixmap out(pix.size());
    out.fill(Qt::transparent);
    QPainter p(&out);
    p.setOpacity(0.5);
    p.drawPixmap(0, 0, pix);
    return out;
}

// Reduces the name to ASCII letters, digits, "_" and "-", at most 40 of them, then adds 12 hex
// digits of a new UUID so that equal names don't collide. "My photo" becomes "Myphoto_", the
// digits and ".png"; a name with nothing left becomes "pic".
QString JXImage::imageTempName(const QString& name, const QString& suffix)
{
    QString base = name;
    base.remove(QRegularExpression(QStringLiteral("[^A-Za-z0-9_-]")));
    if (base.isEmpty())
        base = QStringLiteral("pic");
    return base.left(40) + QLatin1Char('_') + QUuid::createUuid().toString(QUuid::Id128).left(12)
        + QLatin1Char('.') + (suffix.isEmpty() ? QStringLiteral("png") : suffix);
}

// >>> drops
namespace {
struct PictureValue
{
    QByteArray bytes;
    QString suffix, path;
    QSizeF size;
};
} // namespace

void JXImage::swapBitmapKeepingSize(JXItem* owner, const QPixmap& pix, const QString& suffix, const QString& path)
{
    const QSizeF keep = size();
    setBitmap(pix, suffix, path);
    // A picture that had no size yet keeps the one setBitmap has just given it.
    if (!keep.isEmpty())
        setSize(keep);
    if (JXMMShape* t = owner->objToMMShape())
        t->calcLayout();
}

// Records its own undo step when no record is open and the picture is on a page with a document;
// otherwise it just registers the owner with the open record before swapping. A null pixmap
// changes nothing and returns false. A free picture acts as its own owner.
bool JXImage::changeBitmap(const QPixmap& pix, const QString& suffix, const QString& path)
{
    if (pix.isNull())
        return false;
    JXPage* pg = page();
    JXItem* owner = itemParent() ? itemParent() : this;
    // The action has to be created before the swap, while the old picture can still be read.
    if (pg && !ActionManager::s_undoAction && pg->document()) {
        // a step of its own: the picture's bytes, file and size, swapped on undo
        auto* action = new ValueChangeAction<PictureValue>(
            pg, {this},
            [](JXItem* i) {
                JXImage* img = i->objToImage();
                return img ? PictureValue{img->m_bytes, img->m_suffix, img->m_path, img->size()} : PictureValue();
            },
            [](JXItem* i, const PictureValue& v) {
                if (JXImage* img = i->objToImage()) {
                    // Puts the stored bytes back as they were instead of encoding again, so
                    // repeated undo and redo cost no JPEG quality.
                    img->setImageData(v.bytes, v.suffix);
                    img->setImagePath(v.path);
                    img->setSize(v.size);
                    if (JXMMShape* t = img->itemParent() ? img->itemParent()->objToMMShape() : nullptr)
                        t->calcLayout();
                }
            },
            ActionManager::undoName(JXUndoKind::ReplacePicture), JXViewEvent::PicturesChanged);
        swapBitmapKeepingSize(owner, pix, suffix, path);
        JXLayoutMindmap::reLayoutMindMap(pg);
        pg->document()->actionManager()->addUndoAction(action, true);
        if (JXView* v = getView())
            v->repaintChanged();
        return true;
    }
    // inside a record a caller has open (a topic's picture: the topic's content)
    ActionManager::addChangedItem(owner, 0x2002);
    swapBitmapKeepingSize(owner, pix, suffix, path);
    return true;
}
// <<< drops

void JXImage::saveImageToSvg(QDomElement& root, unsigned flags) const
{
    // The picture's own bytes, embedded; a picture without them is written as PNG.
    QByteArray bytes = m_bytes;
    QString format = suffixToFormat(m_suffix).toLower();
    if (bytes.isEmpty() || format.isEmpty()) {
        bytes.clear();
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        pixmap().save(&buffer, "PNG");
        format = QStringLiteral("png");
    }
    // SVG needs its own case because its MIME type isn't simply "image/" plus the format name.
    const QString mime = format == QLatin1String("svg") ? QStringLiteral("image/svg+xml")
                         : format == QLatin1String("jpg") ? QStringLiteral("image/jpeg")
                                                          : QStringLiteral("image/") + format;
    QDomElement image = root.ownerDocument().createElement(QStringLiteral("image"));
    image.setAttribute(QStringLiteral("data-id"), QString::number(id()));
    const QPointF at = flags == 6400 ? QPointF() : pos();
    image.setAttribute(QStringLiteral("x"), at.x());
    image.setAttribute(QStringLiteral("y"), at.y());
    image.setAttribute(QStringLiteral("width"), size().width());
    image.setAttribute(QStringLiteral("height"), size().height());
    // The display size may have another ratio than the pixels; "none" stretches the picture to
    // fill exactly this width and height.
    image.setAttribute(QStringLiteral("preserveAspectRatio"), QStringLiteral("none"));
    image.setAttribute(QStringLiteral("xlink:href"),
                       QStringLiteral("data:%1;base64,%2").arg(mime, QString::fromLatin1(bytes.toBase64())));
    root.appendChild(image);
}
