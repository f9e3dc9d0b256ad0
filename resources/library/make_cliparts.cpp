// Writes the clip-art libraries shipped beside the program:
//   <out>/library.xml               the list the library menu is built from
//   <out>/<Group>/<name>.jxt        a library (see README.md)
//   <out>/<Group>/<name>.jxl        its preview pictures for the menu
//   <out>/index_<lang>.xml          the search index
// Every picture is drawn here with QPainter.
//   make_cliparts <out folder>
#include <QBuffer>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QSaveFile>
#include <QXmlStreamWriter>
#include <cmath>
#include <functional>

#include "JXDocument.h"
#include "JXImage.h"
#include "JXLibrary.h"
#include "JXPage.h"
#include "JXVersion.h"

namespace {

// Side of the square picture in pixels. The drawing code below uses literal coordinates for this
// size, with the centre at (64, 64), so a change here means changing those too.
constexpr int kSide = 128;
using Draw = std::function<void(QPainter&)>;

struct Art
{
    const char* name;
    // Search words separated by semicolons; main splits them and drops empty parts.
    const char* keywords;
    Draw draw;
};

struct Lib
{
    // Used both as the output subfolder and as the Group name in library.xml, so it must be valid
    // as a folder name.
    const char* group;
    const char* file;
    const char* name;
    QVector<Art> arts;
};

// Places the corners evenly round (64, 64), the first one at the angle turn in degrees. As y grows
// downwards, -90 is the top. An inner radius above zero doubles the points and makes a star: 5
// corners with radii 56 and 24 give 10 points, 36 degrees apart, starting at (64, 8).
QPainterPath polygonPath(int corners, double radius, double inner = 0, double turn = -90)
{
    QPainterPath path;
    const int points = inner > 0 ? corners * 2 : corners;
    for (int i = 0; i < points; ++i) {
        // Even points lie on the outer radius and odd ones on the inner, so a star starts with a
        // tip.
        const double r = inner > 0 && (i % 2) ? inner : radius;
        const double a = (turn + 360.0 * i / points) * M_PI / 180.0;
        const QPointF p(64 + r * std::cos(a), 64 + r * std::sin(a));
        if (i == 0)
            path.moveTo(p);
        else
            path.lineTo(p);
    }
    path.closeSubpath();
    return path;
}

void filled(QPainter& p, const QPainterPath& path, const QColor& fill, const QColor& line)
{
    // The line is centred on the path and so adds 2 pixels outside it; shapes need that much room
    // to the picture's edge. The pen and brush stay set on the painter afterwards.
    p.setPen(QPen(line, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(fill);
    p.drawPath(path);
}

// The two halves mirror each other about x = 64, and the last curve ends at the starting point
// (64, 110), which closes the outline.
QPainterPath heart()
{
    QPainterPath h;
    h.moveTo(64, 110);
    h.cubicTo(10, 70, 14, 20, 44, 20);
    h.cubicTo(56, 20, 62, 30, 64, 38);
    h.cubicTo(66, 30, 72, 20, 84, 20);
    h.cubicTo(114, 20, 118, 70, 64, 110);
    return h;
}

QPainterPath arrow(double angle)
{
    QPainterPath a;
    a.moveTo(14, 50);
    a.lineTo(70, 50);
    a.lineTo(70, 26);
    a.lineTo(114, 64);
    a.lineTo(70, 102);
    a.lineTo(70, 78);
    a.lineTo(14, 78);
    a.closeSubpath();
    // The calls act on a point in reverse order: the centre moves to the origin, the arrow turns,
    // then it moves back. Positive angles turn clockwise on screen, so with 90 the tip (114, 64)
    // lands on (64, 114) and points down.
    QTransform t;
    t.translate(64, 64);
    t.rotate(angle);
    t.translate(-64, -64);
    return t.map(a);
}

QPainterPath circle(double cx, double cy, double r)
{
    QPainterPath c;
    c.addEllipse(QPointF(cx, cy), r, r);
    return c;
}

void symbol(QPainter& p, const QString& text, const QColor& color, int size)
{
    QFont f;
    f.setBold(true);
    // A size in pixels keeps the text in proportion to the picture whatever the screen resolution
    // is.
    f.setPixelSize(size);
    p.setFont(f);
    p.setPen(color);
    p.drawText(QRect(0, 0, kSide, kSide), Qt::AlignCenter, text);
}

// Builds the whole table of pictures; the order here is the order in the menu list and in the
// library files. Each lambda captures its colours by value because it runs in paint, after this
// function has returned.
QVector<Lib> libraries()
{
    const QColor ink(60, 60, 60);
    const QColor green(0, 182, 127), blue(52, 120, 220), red(224, 70, 70), orange(245, 160, 40), yellow(250, 210, 60);
    QVector<Lib> libs;
    libs.append({"Basic", "shapes", "Basic Shapes", {
        {"Circle", "circle;round;shape", [=](QPainter& p) { filled(p, circle(64, 64, 48), blue, ink); }},
        {"Square", "square;box;shape", [=](QPainter& p) { QPainterPath s; s.addRoundedRect(18, 18, 92, 92, 8, 8); filled(p, s, green, ink); }},
        {"Triangle", "triangle;shape", [=](QPainter& p) { filled(p, polygonPath(3, 54, 0, -90).translated(0, 8), orange, ink); }},
        {"Star", "star;favourite;shape", [=](QPainter& p) { filled(p, polygonPath(5, 56, 24), yellow, ink); }},
        {"Heart", "heart;love;shape", [=](QPainter& p) { filled(p, heart(), red, ink); }},
        {"Diamond", "diamond;rhombus;shape", [=](QPainter& p) { filled(p, polygonPath(4, 54), QColor(150, 90, 210), ink); }},
        {"Hexagon", "hexagon;shape", [=](QPainter& p) { filled(p, polygonPath(6, 52, 0, 0), QColor(40, 170, 190), ink); }},
        {"Arrow Right", "arrow;right;direction", [=](QPainter& p) { filled(p, arrow(0), green, ink); }},
        {"Arrow Up", "arrow;up;direction", [=](QPainter& p) { filled(p, arrow(-90), blue, ink); }},
        {"Arrow Down", "arrow;down;direction", [=](QPainter& p) { filled(p, arrow(90), orange, ink); }},
    }});
    // The Stop sign starts its octagon at -67.5 degrees, half a 45 degree step from the top, so
    // that a flat edge lies uppermost.
    libs.append({"Signs", "signs", "Signs", {
        {"Check", "check;done;yes;ok;sign", [=](QPainter& p) {
             filled(p, circle(64, 64, 50), green, green.darker(130));
             // Must come after filled, which sets its own pen.
             p.setPen(QPen(Qt::white, 12, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
             p.drawPolyline(QPolygonF({QPointF(38, 66), QPointF(56, 84), QPointF(90, 46)}));
         }},
        {"Cross", "cross;no;cancel;sign", [=](QPainter& p) {
             filled(p, circle(64, 64, 50), red, red.darker(130));
             p.setPen(QPen(Qt::white, 12, Qt::SolidLine, Qt::RoundCap));
             p.drawLine(44, 44, 84, 84);
             p.drawLine(84, 44, 44, 84);
         }},
        {"Warning", "warning;attention;sign", [=](QPainter& p) {
             // A triangle of radius 56 spans y 8 to 92, since its base lies only half a radius
             // below the centre. The shift by 8 makes that 16 to 100 and balances it better in the
             // square.
             QPainterPath t = polygonPath(3, 56, 0, -90).translated(0, 8);
             filled(p, t, yellow, ink);
             symbol(p, QStringLiteral("!"), ink, 56);
         }},
        {"Question", "question;help;sign", [=](QPainter& p) { filled(p, circle(64, 64, 50), blue, blue.darker(130)); symbol(p, QStringLiteral("?"), Qt::white, 64); }},
        {"Information", "information;info;sign", [=](QPainter& p) { filled(p, circle(64, 64, 50), QColor(40, 170, 190), ink); symbol(p, QStringLiteral("i"), Qt::white, 64); }},
        {"Stop", "stop;halt;sign", [=](QPainter& p) { filled(p, polygonPath(8, 54, 0, -67.5), red, red.darker(140)); symbol(p, QStringLiteral("STOP"), Qt::white, 28); }},
        {"Flag", "flag;goal;milestone;sign", [=](QPainter& p) {
             p.setPen(QPen(ink, 6, Qt::SolidLine, Qt::RoundCap));
             p.drawLine(34, 16, 34, 114);
             QPainterPath f;
             f.moveTo(36, 20); f.cubicTo(60, 8, 76, 36, 104, 22); f.lineTo(104, 66); f.cubicTo(76, 80, 60, 52, 36, 64);
             f.closeSubpath();
             // Drawn after the pole, so the flag's edge covers the pole where they overlap.
             filled(p, f, red, red.darker(140));
         }},
        {"Idea", "idea;light bulb;lamp;sign", [=](QPainter& p) {
             filled(p, circle(64, 52, 34), yellow, ink);
             QPainterPath base; base.addRoundedRect(48, 86, 32, 22, 4, 4);
             filled(p, base, QColor(170, 170, 170), ink);
         }},
    }});
    libs.append({"Nature", "nature", "Nature", {
        {"Sun", "sun;weather;summer;nature", [=](QPainter& p) {
             p.setPen(QPen(orange, 7, Qt::SolidLine, Qt::RoundCap));
             for (int i = 0; i < 8; ++i) {
                 const double a = i * M_PI / 4;
                 // Eight rays, 45 degrees apart, run from radius 38 to 56. The disc below reaches
                 // about 30 with its outline, which leaves a gap between disc and rays.
                 p.drawLine(QPointF(64 + 38 * std::cos(a), 64 + 38 * std::sin(a)), QPointF(64 + 56 * std::cos(a), 64 + 56 * std::sin(a)));
             }
             filled(p, circle(64, 64, 28), yellow, orange);
         }},
        {"Cloud", "cloud;weather;nature", [=](QPainter& p) {
             // The parts are united before drawing so that one outline runs round the cloud, with
             // no arcs inside. The rectangle fills the space under the middle circle, which ends
             // at y 86, down to the common base at y 96.
             QPainterPath c = circle(44, 72, 24).united(circle(72, 56, 30)).united(circle(96, 76, 20));
             QPainterPath b; b.addRect(44, 72, 52, 24);
             filled(p, c.united(b), QColor(235, 240, 248), QColor(120, 140, 170));
         }},
        {"Moon", "moon;night;nature", [=](QPainter& p) { filled(p, circle(64, 64, 46).subtracted(circle(86, 50, 40)), yellow, orange); }},
        {"Leaf", "leaf;plant;green;nature", [=](QPainter& p) {
             QPainterPath l; l.moveTo(20, 108); l.cubicTo(20, 40, 60, 16, 110, 18); l.cubicTo(108, 70, 80, 108, 20, 108);
             filled(p, l, green, green.darker(150));
             p.setPen(QPen(green.darker(150), 4, Qt::SolidLine, Qt::RoundCap));
             p.drawLine(24, 104, 90, 40);
         }},
        {"Drop", "drop;water;rain;nature", [=](QPainter& p) {
             QPainterPath d; d.moveTo(64, 12); d.cubicTo(84, 48, 102, 66, 102, 84); d.cubicTo(102, 106, 84, 118, 64, 118);
             d.cubicTo(44, 118, 26, 106, 26, 84); d.cubicTo(26, 66, 44, 48, 64, 12);
             filled(p, d, blue, blue.darker(140));
         }},
        {"Tree", "tree;forest;plant;nature", [=](QPainter& p) {
             QPainterPath trunk; trunk.addRect(56, 82, 16, 34);
             filled(p, trunk, QColor(140, 90, 50), QColor(90, 60, 30));
             // The crown reaches down to y 94 and the trunk starts at y 82, so the crown has to be
             // drawn second to cover the trunk's top.
             filled(p, circle(64, 54, 40), green, green.darker(150));
         }},
        {"Flower", "flower;blossom;plant;nature", [=](QPainter& p) {
             QPainterPath petals;
             for (int i = 0; i < 6; ++i) {
                 const double a = i * M_PI / 3;
                 // Neighbouring petals overlap, as their centres are 28 apart and their radii 20.
                 // No petal reaches the middle, so a small hole of about radius 10 remains there;
                 // the yellow centre of radius 16 hides it.
                 petals = petals.united(circle(64 + 28 * std::cos(a), 64 + 28 * std::sin(a), 20));
             }
             filled(p, petals, QColor(240, 120, 180), QColor(180, 60, 120));
             filled(p, circle(64, 64, 16), yellow, orange);
         }},
        {"Mountain", "mountain;landscape;nature", [=](QPainter& p) {
             QPainterPath m; m.moveTo(8, 108); m.lineTo(48, 34); m.lineTo(70, 70); m.lineTo(88, 48); m.lineTo(122, 108); m.closeSubpath();
             filled(p, m, QColor(120, 130, 150), ink);
             // The snow cap shares the peak (48, 34) with the mountain; if the peak moves, both
             // paths must change.
             QPainterPath snow; snow.moveTo(48, 34); snow.lineTo(60, 56); snow.lineTo(48, 50); snow.lineTo(38, 54); snow.closeSubpath();
             filled(p, snow, Qt::white, ink);
         }},
    }});
    return libs;
}

QPixmap paint(const Art& art)
{
    QImage img(kSide, kSide, QImage::Format_ARGB32_Premultiplied);
    // Image memory starts undefined; clearing it also keeps the background transparent.
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    art.draw(p);
    // The painter has to let go of the image before it is converted.
    p.end();
    return QPixmap::fromImage(img);
}

// QSaveFile writes to a temporary file and replaces the target only on commit. The chain stops at
// the first failure, so a short write is never committed and an existing file stays as it was.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QSaveFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && f.commit();
}

} // namespace

int main(int argc, char** argv)
{
    // Needed before any QPixmap is made or any text is drawn with a font.
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        qWarning("usage: make_cliparts <out folder>");
        return 2;
    }
    const QString out = QDir::cleanPath(QString::fromLocal8Bit(argv[1]));
    // Takes the parent of the output folder: for /a/b/library it is /a/b. It is set before the
    // first library is loaded back.
    JXLibrary::setProgramFolder(QFileInfo(out).absolutePath());
    JXDocument doc(true);
    JXPage* page = doc.createPage(-1);
    JXLibSearch index;

    QByteArray listXml;
    QXmlStreamWriter list(&listXml);
    list.setAutoFormatting(true);
    list.writeStartDocument();
    list.writeStartElement(QStringLiteral("Library"));
    bool first = true;
    for (const Lib& def : libraries()) {
        const QString folder = out + QLatin1Char('/') + QLatin1String(def.group);
        QDir().mkpath(folder);
        JXLibrary lib;
        lib.setLibName(QLatin1String(def.name));
        QByteArray previews;
        QDataStream ps(&previews, QIODevice::WriteOnly);
        // The preview file holds the number of pictures, the library name and then that many
        // pixmaps; a reader must take them in the same order.
        ps << qint32(def.arts.size()) << QString::fromLatin1(def.name);
        for (const Art& art : def.arts) {
            const QPixmap pix = paint(art);
            auto* img = new JXImage(JXKind::Clipart);
            img->setBitmap(pix, QStringLiteral("png"));
            // The page is only a workplace: each picture is added, turned into text and removed
            // again before the next, so pictures do not pile up on it.
            page->addShape(img, true);
            auto* e = new JXLibElem;
            e->name = QLatin1String(art.name);
            e->keywords = QString::fromLatin1(art.keywords).split(QLatin1Char(';'), Qt::SkipEmptyParts);
            e->xmlText = img->toString();
            e->pixmap = pix.scaled(96, 96, Qt::KeepAspectRatio, Qt::SmoothTransformation);
            lib.append(e);
            ps << pix.scaled(92, 92, Qt::KeepAspectRatio, Qt::SmoothTransformation);
            page->remove(img, true);
        }
        const QString stem = folder + QLatin1Char('/') + QLatin1String(def.file);
        // The previews are written only when the library itself was saved. Either failure ends the
        // run.
        if (!lib.saveAs(stem + QStringLiteral(".jxt")) || !writeFile(stem + QStringLiteral(".jxl"), previews)) {
            qWarning("make_cliparts: cannot write %s", qPrintable(stem));
            return 1;
        }
        // For the first library this gives "/Basic/shapes.jxt". The same string is loaded here and
        // written to the list, so a path that does not load stops the run before library.xml is
        // written.
        const QString menuPath = QStringLiteral("/%1/%2.jxt").arg(QLatin1String(def.group), QLatin1String(def.file));
        JXLibrary stored;
        if (!stored.loadFromFile(menuPath)) {
            qWarning("make_cliparts: %s does not load back", qPrintable(menuPath));
            return 1;
        }
        // The index is fed from the library as read back from disk, not from the one built in
        // memory.
        index.addLibrary(stored);
        // Separators go between groups, so none stands before the first.
        if (!first) {
            list.writeEmptyElement(QStringLiteral("Separator"));
            list.writeAttribute(QStringLiteral("Name"), QStringLiteral("SEPARATOR"));
        }
        first = false;
        list.writeStartElement(QStringLiteral("Group"));
        list.writeAttribute(QStringLiteral("Name"), QLatin1String(def.group));
        // The attributes must follow at once, while the element is still open for them. An empty
        // element needs no end call, so the single writeEndElement below closes the Group.
        list.writeEmptyElement(QStringLiteral("Item"));
        list.writeAttribute(QStringLiteral("Name"), QLatin1String(def.name));
        list.writeAttribute(QStringLiteral("Path"), menuPath);
        list.writeEndElement();
    }
    list.writeEndElement();
    list.writeEndDocument();
    // The same index is saved once for each language number from 0 to 10.
    for (int lang = 0; lang < 11; ++lang) {
        if (!index.save(out + QStringLiteral("/index_") + JXVersion::langBrev(lang) + QStringLiteral(".xml")))
            return 1;
    }
    // The list is written last, so an earlier failure leaves any existing library.xml untouched.
    return writeFile(out + QStringLiteral("/library.xml"), listXml) ? 0 : 1;
}
