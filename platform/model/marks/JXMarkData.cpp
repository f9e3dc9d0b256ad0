/*
 * Keeps one mark of a group: its XML form, its picture and the ids of the shapes using it. fromXml
 * reads the known attributes and keeps the element when it holds more, so that toXml can write the
 * unknown parts back. pixmap draws on demand, either from the resolved icon path or as a text tag,
 * and caches the last result.
 */
#include "JXMarkData.h"

#include "JXFilePathManager.h"
#include "JXMarkGroup.h"

#include <QDir>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImageReader>
#include <QLocale>
#include <QPainter>
#include <QSvgRenderer>

namespace {

// Shared by fromXml and toXml. An attribute that gets its own member must be listed here too;
// otherwise toXml would overwrite the member's value with the old one from the kept element.
const QStringList& knownMarkAttributes()
{
    static const QStringList names{QStringLiteral("name"), QStringLiteral("display"), QStringLiteral("icon"),
                                   QStringLiteral("percent")};
    return names;
}

QPixmap renderPicture(const QString& file, int size)
{
    if (file.isEmpty())
        return QPixmap();
    if (file.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive)) {
        QSvgRenderer renderer(file);
        if (!renderer.isValid())
            return QPixmap();
        QImage img(size, size, QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds uninitialised pixels, so it must be cleared before drawing.
        img.fill(Qt::transparent);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        renderer.render(&p);
        p.end();
        return QPixmap::fromImage(img);
    }
    QImageReader reader(file);
    reader.setAutoTransform(true);
    const QSize s = reader.size();
    // Decode large pictures straight at icon size.
    if (s.isValid() && (s.width() > 4 * size || s.height() > 4 * size))
        reader.setScaledSize(s.scaled(4 * size, 4 * size, Qt::KeepAspectRatio));
    // This tests the original size even when a scaled read is set, since a format may decode the
    // full picture before shrinking it. The product needs 64 bits: 50000 x 50000 is 2.5 billion,
    // more than an int holds.
    if (s.isValid() && qint64(s.width()) * s.height() > 200'000'000LL)
        return QPixmap();
    const QImage img = reader.read();
    return img.isNull() ? QPixmap() : QPixmap::fromImage(img);
}

QPixmap renderTag(const QString& text)
{
    QFont font;
    font.setPixelSize(13);
    const QFontMetrics fm(font);
    // Six pixels of padding on each side, within 24 to 240: a text 100 wide gives a tag of 112,
    // while one 300 wide gives 240 and is elided to 228.
    const int w = qBound(24, fm.horizontalAdvance(text) + 12, 240);
    QImage img(w, 20, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor(0xb0, 0xbe, 0xc5));
    p.setBrush(QColor(0xec, 0xef, 0xf1));
    // The half-pixel inset centres the one-pixel outline on whole pixels and keeps it inside the
    // image.
    p.drawRoundedRect(QRectF(0.5, 0.5, w - 1, 19), 4, 4);
    p.setFont(font);
    p.setPen(QColor(0x37, 0x47, 0x4f));
    p.drawText(QRect(6, 0, w - 12, 20), Qt::AlignVCenter | Qt::AlignLeft, fm.elidedText(text, Qt::ElideRight, w - 12));
    p.end();
    return QPixmap::fromImage(img);
}

} // namespace

JXMarkData::JXMarkData(JXMarkGroup* group, const QString& n) : name(n), m_group(group) {}

QString JXMarkData::groupName() const
{
    return m_group ? QString(m_group->name) : QString();
}

void JXMarkData::addShapeId(uint id)
{
    if (!shapeIds.contains(id))
        shapeIds.append(id);
}

void JXMarkData::removeShapeId(uint id)
{
    shapeIds.removeAll(id);
}

QString JXMarkData::resolvePath(const QString& p)
{
    if (p.isEmpty() || p.startsWith(QLatin1String(":/")) || QDir::isAbsolutePath(p))
        return p;
    // Dropping "qrc" leaves the form file classes open: "qrc:/a.svg" becomes ":/a.svg".
    if (p.startsWith(QLatin1String("qrc:/")))
        return p.mid(3);
    return JXFilePathManager::configPath(p);
}

QString JXMarkData::filePath() const
{
    return resolvePath(path);
}

QPixmap JXMarkData::pixmap() const
{
    // A QPixmap needs a running GUI application. Without one the answer is null and the cache
    // stays untouched, so a later call can still draw.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return QPixmap();
    // An icon path wins over the group's text setting; a tag is drawn only for a mark without a
    // path. The "text:" prefix keeps tag keys apart from path keys.
    const bool tag = path.isEmpty() && m_group && m_group->m_isText;
    const QString key = tag ? QStringLiteral("text:") + displayName() : QString(path);
    if (key != m_cacheKey) {
        m_cacheKey = key;
        if (tag)
            m_cache = renderTag(displayName.isEmpty() ? QString(name) : QString(displayName));
        else
            m_cache = renderPicture(filePath(), PixmapSize);
    }
    return m_cache;
}

// The copy is not added to the group here. m_keep shares its DOM node with the original, which
// works because toXml only reads it. The cached pixmap is not carried over.
JXMarkData* JXMarkData::clone(JXMarkGroup* group) const
{
    auto* c = new JXMarkData(group, name);
    c->displayName = displayName;
    c->path = path;
    c->percent = percent;
    c->shapeIds = shapeIds;
    c->m_keep = m_keep;
    c->m_origin = originName();
    return c;
}

QDomElement JXMarkData::toXml(QDomDocument& doc) const
{
    QDomElement e = doc.createElement(QStringLiteral("mark"));
    e.setAttribute(QStringLiteral("name"), name);
    e.setAttribute(QStringLiteral("display"), displayName);
    if (!path.isEmpty())
        e.setAttribute(QStringLiteral("icon"), path);
    // Zero is left out, as is an empty path. The shortest form that reads back to the same double
    // is written, so 0.1 stays "0.1".
    if (percent != 0)
        e.setAttribute(QStringLiteral("percent"), QString::number(percent, 'g', QLocale::FloatingPointShortest));
    if (!m_keep.isNull()) {
        const QDomNamedNodeMap attrs = m_keep.attributes();
        for (int i = 0; i < attrs.count(); ++i) {
            const QDomAttr a = attrs.item(i).toAttr();
            if (!knownMarkAttributes().contains(a.name()))
                e.setAttribute(a.name(), a.value());
        }
        // The deep import copies each child. Appending the kept node itself would move it out of
        // m_keep, breaking this walk and losing the child for the next save.
        for (QDomNode n = m_keep.firstChild(); !n.isNull(); n = n.nextSibling())
            e.appendChild(doc.importNode(n, true));
    }
    return e;
}

JXMarkData* JXMarkData::fromXml(JXMarkGroup* group, const QDomElement& e)
{
    auto* m = new JXMarkData(group, e.attribute(QStringLiteral("name")));
    m->displayName = e.attribute(QStringLiteral("display"));
    m->path = e.attribute(QStringLiteral("icon"));
    bool ok = false;
    const double pct = e.attribute(QStringLiteral("percent")).toDouble(&ok);
    // A missing or unreadable percent leaves the member's initial value; a readable one is
    // clamped, so 1.7 becomes 1 and -0.2 becomes 0.
    if (ok)
        m->percent = qBound(0.0, pct, 1.0);
    // Child nodes of whatever kind, or one unknown attribute, are enough to keep the element. A
    // mark with known attributes alone carries no DOM copy.
    bool extra = e.hasChildNodes();
    const QDomNamedNodeMap attrs = e.attributes();
    for (int i = 0; !extra && i < attrs.count(); ++i)
        extra = !knownMarkAttributes().contains(attrs.item(i).toAttr().name());
    if (extra)
        m->m_keep = keepElement(e);
    return m;
}
