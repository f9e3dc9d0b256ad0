/*
 * Fills the two lists of the New page: templates from a fixed table, optionally with other theme
 * ids from an XML file, and sample documents found in a folder. Both take their pictures from
 * loadPicture and fall back to a sketch by layoutThumbnail. Without a GUI application the lists
 * still load, but with null pixmaps. Each load replaces its list, so template pointers and sample
 * indexes obtained earlier must not be kept across it.
 */
#include "JXGallery.h"

#include "JXFilePathManager.h"
#include "RuningLog.h"

#include <QCoreApplication>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QPainter>
#include <QPainterPath>

namespace {

struct Builtin
{
    // Untranslated, because it is also the key for theme overrides and the base name of the
    // picture file; only the title is translated.
    const char* name;
    int layout;
    uint theme;
    uint darkTheme;
};

// Page layout codes and preset themes ("Night" = 47 for the dark skin).
const Builtin kTemplates[] = {
    {QT_TRANSLATE_NOOP("JXGallery", "Radial Map"), 8, 41, 47},
    {QT_TRANSLATE_NOOP("JXGallery", "Right Map"), 6, 41, 47},
    {QT_TRANSLATE_NOOP("JXGallery", "Tree Map"), 3, 40, 47},
    {QT_TRANSLATE_NOOP("JXGallery", "Tree Map Right"), 5, 40, 47},
    {QT_TRANSLATE_NOOP("JXGallery", "Org-Chart Map"), 2, 44, 47},
    {QT_TRANSLATE_NOOP("JXGallery", "Fish Bone Right"), 23, 43, 47},
    {QT_TRANSLATE_NOOP("JXGallery", "Horizontal Timeline"), 17, 42, 47},
    {QT_TRANSLATE_NOOP("JXGallery", "Winding Timeline"), 18, 45, 47},
    {QT_TRANSLATE_NOOP("JXGallery", "Vertical Timeline"), 19, 48, 47},
};

// QPixmap needs a QGuiApplication. The cast also gives null when there is no application object at
// all.
bool guiAvailable()
{
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

// A null pixmap stands for no GUI, a missing file or an unreadable one alike; the callers then
// decide whether to draw a sketch.
QPixmap loadPicture(const QString& path, QSize limit)
{
    if (!guiAvailable() || !QFile::exists(path))
        return QPixmap();
    QImageReader reader(path);
    const QSize s = reader.size();
    // Scaling is set before read(), so a large picture is never handed over at full size. With a
    // limit of 168 x 112, a 1000 x 500 picture comes out as 336 x 168. If the format cannot tell
    // its size beforehand, the picture is read unscaled.
    if (s.isValid() && (s.width() > limit.width() * 2 || s.height() > limit.height() * 2))
        reader.setScaledSize(s.scaled(limit * 2, Qt::KeepAspectRatio));
    const QImage img = reader.read();
    return img.isNull() ? QPixmap() : QPixmap::fromImage(img);
}

} // namespace

// The gallery keeps ownership; the pointer is valid until the next loadTemplates. An index out of
// range gives null.
JXTemplate* JXGallery::templateAt(int i) const
{
    return i >= 0 && i < count() ? m_templates[size_t(i)].get() : nullptr;
}

void JXGallery::loadTemplates()
{
    m_templates.clear();
    const QString folder = JXFilePathManager::dataFolder(QStringLiteral("templates"));

    // Optional overrides: <templates><template name="Radial Map" theme="41" darkTheme="47"/></templates>
    QHash<QString, QPair<uint, uint>> themes;
    const QString table = folder + QStringLiteral("templates.xml");
    if (QFile::exists(table)) {
        QDomDocument doc;
        QString error;
        if (JXFilePathManager::loadXmlFile(doc, table, &error)) {
            for (QDomElement e = doc.documentElement().firstChildElement(QStringLiteral("template")); !e.isNull();
                 e = e.nextSiblingElement(QStringLiteral("template"))) {
                bool ok1 = false, ok2 = false;
                const uint light = e.attribute(QStringLiteral("theme")).toUInt(&ok1);
                const uint dark = e.attribute(QStringLiteral("darkTheme")).toUInt(&ok2);
                // An override counts only if both ids are numbers, so a light theme is never
                // replaced without its dark partner. For a repeated name the last entry wins.
                if (ok1 && ok2)
                    themes.insert(e.attribute(QStringLiteral("name")), {light, dark});
            }
        } else {
            // An unreadable table is only logged; the built-in themes then stay in force.
            RuningLog::errorLog(QStringLiteral("templates: %1 is unreadable (%2)").arg(table, error));
        }
    }

    for (const Builtin& b : kTemplates) {
        auto t = std::make_unique<JXTemplate>();
        t->m_name = QLatin1String(b.name);
        t->m_title = QCoreApplication::translate("JXGallery", b.name);
        t->m_layout = b.layout;
        const auto themed = themes.constFind(t->m_name);
        t->m_themeId = themed != themes.constEnd() ? themed->first : b.theme;
        t->m_darkThemeId = themed != themes.constEnd() ? themed->second : b.darkTheme;
        // A picture in the folder, such as "Radial Map.png", takes precedence over the drawn
        // sketch.
        t->m_thumbnail = loadPicture(folder + t->m_name + QStringLiteral(".png"), QSize(168, 112));
        if (t->m_thumbnail.isNull() && guiAvailable())
            t->m_thumbnail = layoutThumbnail(b.layout);
        m_templates.push_back(std::move(t));
    }
    // A reload keeps the current choice as long as it is still a valid index.
    if (m_current < 0 || m_current >= count())
        m_current = 0;
}

void JXGallery::loadSamples()
{
    m_samples.clear();
    const QDir dir(JXFilePathManager::dataFolder(QStringLiteral("samples")));
    const QFileInfoList files = dir.entryInfoList({QStringLiteral("*.rmfx")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& f : files) {
        Sample s;
        // Only the last suffix is cut: "a.b.rmfx" becomes "a.b" and looks for "a.b.png".
        s.name = f.completeBaseName();
        s.path = f.absoluteFilePath();
        s.picture = loadPicture(f.absolutePath() + QLatin1Char('/') + f.completeBaseName() + QStringLiteral(".png"),
                                QSize(168, 112));
        // The document is not opened to learn its layout, so a sample without a picture gets the
        // radial sketch.
        if (s.picture.isNull() && guiAvailable())
            s.picture = layoutThumbnail(8);
        m_samples.append(s);
    }
}

// The lists run in parallel: entry i of both belongs to samplePath(i).
void JXGallery::sampleInfo(QStringList& names, QList<QPixmap>& pixmaps) const
{
    names.clear();
    pixmaps.clear();
    for (const Sample& s : m_samples) {
        names.append(s.name);
        pixmaps.append(s.picture);
    }
}

QString JXGallery::samplePath(int i) const
{
    return i >= 0 && i < m_samples.size() ? m_samples[i].path : QString();
}

// Positions and box sizes are fractions of the given size, so the sketch scales with it, while pen
// widths stay fixed. Codes without a case of their own, 8 among them, get the radial map. The
// result is a QPixmap, so a GUI application must exist; the loaders check this before calling.
QPixmap JXGallery::layoutThumbnail(int layout, QSize size)
{
    QImage img(size, QImage::Format_ARGB32_Premultiplied);
    img.fill(QColor(0xfa, 0xfb, 0xfc));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const double w = size.width(), h = size.height();
    const QColor line(0x90, 0xa4, 0xae), main(0x1e, 0x88, 0xe5), topic(0xcf, 0xe3, 0xf7);
    // c is the centre of the box, which lets lines simply run to the same point and vanish beneath
    // it.
    auto box = [&](QPointF c, double bw, double bh, const QColor& fill) {
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
        p.drawRoundedRect(QRectF(c.x() - bw / 2, c.y() - bh / 2, bw, bh), bh / 3, bh / 3);
    };
    auto link = [&](QPointF a, QPointF b) {
        p.setPen(QPen(line, 1.6));
        // box leaves its fill brush set; without this reset the curve would be painted as a filled
        // area.
        p.setBrush(Qt::NoBrush);
        QPainterPath path(a);
        // Both control points lie at the middle x, each at the height of its own end, so the curve
        // leaves and arrives horizontally.
        path.cubicTo(QPointF((a.x() + b.x()) / 2, a.y()), QPointF((a.x() + b.x()) / 2, b.y()), b);
        p.drawPath(path);
    };
    auto straight = [&](QPointF a, QPointF b) {
        p.setPen(QPen(line, 1.6));
        p.drawLine(a, b);
    };
    const double bw = w * 0.18, bh = h * 0.1;
    switch (layout) {
    case 6: { // right map
        const QPointF c(w * 0.2, h / 2);
        for (int i = 0; i < 4; ++i) {
            const QPointF t(w * 0.72, h * (0.2 + 0.2 * i));
            link(c, t);
            box(t, bw, bh, topic);
        }
        // The main box comes last so that it covers the ends of the links meeting at its centre.
        box(c, bw * 1.3, bh * 1.5, main);
        break;
    }
    case 3: { // tree map: a spine down the middle, branches on both sides
        const QPointF c(w / 2, h * 0.18);
        straight(QPointF(w / 2, h * 0.25), QPointF(w / 2, h * 0.85));
        for (int i = 0; i < 4; ++i) {
            // Rows at 0.40, 0.55, 0.70 and 0.85 of the height; the last one meets the lower end of
            // the spine.
            const double y = h * (0.4 + 0.15 * i);
            const double x = i % 2 ? w * 0.75 : w * 0.25;
            straight(QPointF(w / 2, y), QPointF(x, y));
            box(QPointF(x, y), bw, bh, topic);
        }
        box(c, bw * 1.3, bh * 1.5, main);
        break;
    }
    case 5: { // tree map right
        const QPointF c(w * 0.25, h * 0.18);
        for (int i = 0; i < 3; ++i) {
            const QPointF t(w * 0.55, h * (0.42 + 0.2 * i));
            p.setPen(QPen(line, 1.6));
            // An elbow: down the spine to the topic's row, then across to the left edge of its
            // box.
            p.drawPolyline(QPolygonF({QPointF(w * 0.25, h * 0.25), QPointF(w * 0.25, t.y()), QPointF(t.x() - bw / 2, t.y())}));
            box(t, bw, bh, topic);
        }
        box(c, bw * 1.3, bh * 1.5, main);
        break;
    }
    case 2: { // org chart
        const QPointF c(w / 2, h * 0.2);
        for (int i = 0; i < 3; ++i) {
            const QPointF t(w * (0.2 + 0.3 * i), h * 0.65);
            p.setPen(QPen(line, 1.6));
            // Each line drops to a shared bar at 0.42 of the height, runs sideways and drops
            // again, so the three together look like one bracket.
            p.drawPolyline(QPolygonF({c, QPointF(c.x(), h * 0.42), QPointF(t.x(), h * 0.42), t}));
            box(t, bw, bh, topic);
        }
        box(c, bw * 1.3, bh * 1.5, main);
        break;
    }
    case 23: { // fishbone
        const double y = h / 2;
        straight(QPointF(w * 0.08, y), QPointF(w * 0.8, y));
        for (int i = 0; i < 3; ++i) {
            const double x = w * (0.25 + 0.2 * i);
            // The outer end lies a tenth of the width left of the joint, so the bones lean away
            // from the head on the right.
            straight(QPointF(x - w * 0.1, h * 0.18), QPointF(x, y));
            straight(QPointF(x - w * 0.1, h * 0.82), QPointF(x, y));
        }
        box(QPointF(w * 0.86, y), bw, bh * 1.5, main);
        break;
    }
    case 17:   // horizontal timeline
    case 18: { // winding timeline
        const double y = h / 2;
        if (layout == 18) {
            p.setPen(QPen(line, 2));
            p.setBrush(Qt::NoBrush);
            QPainterPath path(QPointF(w * 0.1, h * 0.3));
            path.lineTo(w * 0.8, h * 0.3);
            // From 90 degrees, the top of the ellipse at (0.8 w, 0.3 h), half a turn clockwise
            // ends at (0.8 w, 0.7 h). The bend thus joins both straight runs without a gap;
            // changing the rectangle means changing them too.
            path.arcTo(QRectF(w * 0.7, h * 0.3, w * 0.2, h * 0.4), 90, -180);
            path.lineTo(w * 0.1, h * 0.7);
            p.drawPath(path);
            for (int i = 0; i < 3; ++i) {
                box(QPointF(w * (0.2 + 0.25 * i), h * 0.3), bw * 0.5, bh, topic);
                box(QPointF(w * (0.2 + 0.25 * i), h * 0.7), bw * 0.5, bh, topic);
            }
        } else {
            straight(QPointF(w * 0.05, y), QPointF(w * 0.95, y));
            for (int i = 0; i < 4; ++i) {
                const double x = w * (0.2 + 0.2 * i);
                // Topics alternate above and below the axis, beginning above.
                const double ty = i % 2 ? h * 0.75 : h * 0.25;
                straight(QPointF(x, y), QPointF(x, ty));
                box(QPointF(x, ty), bw * 0.8, bh, topic);
            }
        }
        // The main box marks the beginning of the line: on the upper run for the winding form, on
        // the axis otherwise.
        box(QPointF(w * 0.1, layout == 18 ? h * 0.3 : y), bw * 0.7, bh * 1.4, main);
        break;
    }
    case 19: { // vertical timeline
        const double x = w / 2;
        straight(QPointF(x, h * 0.08), QPointF(x, h * 0.95));
        for (int i = 0; i < 3; ++i) {
            const double y = h * (0.35 + 0.22 * i);
            // Sides alternate left, right, left down the axis.
            const double tx = i % 2 ? w * 0.75 : w * 0.25;
            straight(QPointF(x, y), QPointF(tx, y));
            box(QPointF(tx, y), bw, bh, topic);
        }
        box(QPointF(x, h * 0.12), bw * 1.2, bh * 1.4, main);
        break;
    }
    default: { // radial map
        const QPointF c(w / 2, h / 2);
        const QPointF ts[] = {{w * 0.17, h * 0.25}, {w * 0.17, h * 0.75}, {w * 0.83, h * 0.25}, {w * 0.83, h * 0.75}};
        for (const QPointF& t : ts) {
            link(c, t);
            box(t, bw, bh, topic);
        }
        box(c, bw * 1.3, bh * 1.5, main);
        break;
    }
    }
    // Painting must be finished before the image is converted.
    p.end();
    return QPixmap::fromImage(img);
}
