/*
 * Makes the pictures for choosing page styles: theme thumbnails, layout pictures and ribbon icons.
 * A theme thumbnail is a real sample map, built in a temporary document, themed, laid out and
 * rendered; presets are then kept in memory and on disk, custom themes are rendered on each
 * request. Layout pictures use no document: a sketch helper turns fractions of the picture into
 * pixels, and a switch on the layout code places a few boxes and lines with it. Ribbon icons come
 * from the resources if the file exists and are painted in the current skin's ink otherwise.
 */
#include "PageStyleThumbnails.h"

#include <QAction>
#include <QPolygonF>
#include <cmath>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QPainter>
#include <QPainterPath>

#include "JXDocument.h"
#include "JXFilePathManager.h"
#include "JXLayoutMindmap.h"
#include "JXMMShape.h"
#include "JXPage.h"
#include "JXText.h"
#include "OwnThreadDrawing.h"
#include "Theme.h"
#include "SkinColors.h"
#include "ThemeStyle.h"
#include "UnitUtil.h"

namespace pagestyle {

namespace {

// Bump when the sample map changes so old cache files are not reused.
constexpr int kSampleVersion = 1;

// The codes are the ones drawLayout switches on, so a theme family and its layout picture agree:
// "fish_theme" gives 23, a fishbone. An empty or unlisted family falls back to 8, the classic map.
int layoutOfFamily(const QString& family)
{
    static const QHash<QString, int> codes{{QStringLiteral("fish_theme"), 23},   {QStringLiteral("timeline_theme"), 17},
                                           {QStringLiteral("org_theme"), 2},     {QStringLiteral("sector_theme"), 30},
                                           {QStringLiteral("bubble_theme"), 31}, {QStringLiteral("circle_theme"), 32}};
    return codes.value(family, 8);
}

// Main idea, four main topics, two subtopics under two of them.
QImage renderSample(const Theme& theme, int layout, const QSize& size)
{
    JXDocument doc(true);
    JXPage* page = doc.createPage(-1);
    if (!page)
        return QImage();
    auto* root = new JXMMShape(JXKind::MainIdea);
    page->addShape(root, true);
    root->text()->setPlainText(QObject::tr("Main Idea"));
    for (int i = 0; i < 4; ++i) {
        JXMMShape* t = root->addSubTopic(nullptr, false, false);
        t->text()->setPlainText(QObject::tr("Topic"));
        // Topics 0 and 2 get the subtopics, so the sample holds four topics and four subtopics.
        // subShapeAt(i) has to be the topic added in this same round.
        if (i % 2 == 0)
            for (int k = 0; k < 2; ++k)
                root->subShapeAt(i)->addSubTopic(nullptr, false, false)->text()->setPlainText(QStringLiteral("..."));
    }
    // applyTheme takes a non-const pointer, while the caller's theme is const, so the page works
    // on a local copy.
    Theme copy = theme;
    page->applyTheme(&copy, true);
    // The layout is set after the theme, and the map is laid out only once both are in place,
    // because shape positions depend on them.
    page->setPageLayout(layout, false);
    JXLayoutMindmap::reLayoutMindMap(page);
    // Read after applyTheme, so that the frame is filled with the background of the applied theme.
    const QColor background = ThemeStyle::pageBackground(page);
    return page->toFramedImage(background, size, 0, 16, true);
}

} // namespace

// Everything that changes the picture is part of the name. Family "fish_theme", id 5 and 160 x 120
// give "v1_fish_theme_5_160x120.png" under Theme/Thumbs. The arg() calls bind to the last literal
// alone, so a percent sign in the configuration path is left untouched.
QString themeThumbnailFile(uint themeId, const QString& family, const QSize& size)
{
    return JXFilePathManager::configDir(QStringLiteral("Theme")) + QStringLiteral("/Thumbs/v%1_%2_%3_%4x%5.png")
        .arg(kSampleVersion)
        .arg(family.isEmpty() ? QStringLiteral("theme") : family)
        .arg(themeId)
        .arg(size.width())
        .arg(size.height());
}

// Looks in memory first, then in the thumbnail file, and renders the sample only when both fail.
// The file path doubles as the memory key, so each size of a theme has its own entry.
QPixmap themeThumbnail(const Theme& theme, const QString& family, const QSize& size)
{
    // Shared by all calls without a lock, and it holds QPixmaps, so this function belongs on the
    // GUI thread. Entries stay until the program ends.
    static QHash<QString, QPixmap> memory;
    const QString file = themeThumbnailFile(theme.id, family, size);
    auto it = memory.constFind(file);
    if (it != memory.constEnd())
        return *it;
    QPixmap picture;
    // Custom themes change under the same id: only presets use the file cache.
    const bool cached = !theme.isCustom();
    // The tests run from left to right: a custom theme never touches the disk, and a file that
    // fails to load or has another size than requested is rendered again.
    if (!cached || !picture.load(file) || picture.size() != size) {
        const int layout = layoutOfFamily(family);
        // The sample is painted into a QImage because a QPixmap is tied to the GUI thread; the
        // conversion happens here, back in the caller. The lambda captures by reference, so it
        // must have finished before this statement ends.
        picture = QPixmap::fromImage(drawInOwnThread([&] { return renderSample(theme, layout, size); }));
        // The disk copy is optional: if the folder cannot be made or the write fails, the picture
        // is still returned.
        if (cached && !picture.isNull() && QDir().mkpath(QFileInfo(file).absolutePath())) {
            // Written beside and renamed: a cut-off write never leaves a broken picture.
            const QString part = file + QStringLiteral(".part");
            // The format is named because Qt would otherwise derive it from the suffix, and
            // ".part" is not an image type.
            if (picture.save(part, "PNG")) {
                // QFile::rename refuses to overwrite, so a stale or wrongly sized old file has to
                // go first.
                QFile::remove(file);
                QFile::rename(part, file);
            } else {
                QFile::remove(part);
            }
        }
    }
    // Reached after loading and after rendering alike, so the next call for a preset skips the
    // disk even if saving failed.
    if (cached)
        memory.insert(file, picture);
    return picture;
}

namespace {

// A small map drawn in the shape of one layout, in 0..1 coordinates of the picture.
class LayoutSketch
{
public:
    // Borrows the painter and keeps only a reference, so the painter must outlive the sketch and
    // stay active while it is used.
    LayoutSketch(QPainter& p, const QSize& size) : m_p(p), m_w(size.width()), m_h(size.height())
    {
        m_p.setRenderHint(QPainter::Antialiasing);
    }
    // Each axis scales by its own side, so a sketch stretches with the picture: (0.5, 0.2) on 120
    // x 80 becomes (60, 16).
    QPointF at(double x, double y) const { return QPointF(x * m_w, y * m_h); }
    void main(double x, double y, double bw = 0.24, double bh = 0.15) { box(x, y, bw, bh, QColor(0x1e, 0x88, 0xe5)); }
    void topic(double x, double y, double bw = 0.18, double bh = 0.1) { box(x, y, bw, bh, QColor(0x9c, 0xc7, 0xf0)); }
    // x and y are the centre, not the corner. On 100 x 80, a box at (0.5, 0.5) of 0.24 x 0.15
    // starts at (38, 34), measures 24 x 12 and has corners of radius 3.
    void box(double x, double y, double bw, double bh, const QColor& fill)
    {
        // Every drawing method here sets both pen and brush itself, so the order of calls never
        // carries a colour from one shape to the next.
        m_p.setPen(Qt::NoPen);
        m_p.setBrush(fill);
        const QRectF r(at(x - bw / 2, y - bh / 2), QSizeF(bw * m_w, bh * m_h));
        m_p.drawRoundedRect(r, r.height() / 4, r.height() / 4);
    }
    // The radius is a fraction of the width across and of the height down, so on a picture that is
    // not square this becomes an ellipse.
    void circle(double x, double y, double r, const QColor& fill, bool outline = false)
    {
        m_p.setPen(outline ? QPen(lineColour(), 1.2) : QPen(Qt::NoPen));
        m_p.setBrush(fill);
        m_p.drawEllipse(at(x, y), r * m_w, r * m_h);
    }
    void line(std::initializer_list<QPointF> points)
    {
        QPolygonF poly;
        for (const QPointF& q : points)
            poly << at(q.x(), q.y());
        m_p.setPen(pen());
        m_p.setBrush(Qt::NoBrush);
        m_p.drawPolyline(poly);
    }
    // A branch curve from a to b, leaving a sideways.
    void curve(double ax, double ay, double bx, double by)
    {
        QPainterPath path(at(ax, ay));
        const double mx = (ax + bx) / 2;
        // Both control points sit at the middle x, one at the height of each end, so the curve is
        // level where it meets either box. From (0.5, 0.5) to (0.82, 0.2) they are (0.66, 0.5) and
        // (0.66, 0.2).
        path.cubicTo(at(mx, ay), at(mx, by), at(bx, by));
        m_p.setPen(pen());
        m_p.setBrush(Qt::NoBrush);
        m_p.drawPath(path);
    }
    QPainter& painter() { return m_p; }
    static QColor lineColour() { return QColor(0x78, 0x90, 0x9c); }

private:
    // Line width follows the picture width, 2 pixels at 56 wide, but never drops below 1 so that
    // small pictures keep visible lines.
    QPen pen() const { return QPen(lineColour(), qMax(1.0, m_w / 28.0), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin); }
    QPainter& m_p;
    double m_w, m_h;
};

// The main idea above (or below) a row of topics joined by elbow lines.
void orgChart(LayoutSketch& k, bool up)
{
    // The values for up are the others mirrored (1 - v). The bar is the height at which the elbow
    // lines turn sideways, between main idea and row.
    const double mainY = up ? 0.8 : 0.2, bar = up ? 0.55 : 0.45, row = up ? 0.3 : 0.7;
    // All lines come before the boxes, which then cover the line ends. The three polylines share
    // their first stretch, so they look like one trunk that splits.
    for (double x : {0.2, 0.5, 0.8})
        k.line({{0.5, mainY}, {0.5, bar}, {x, bar}, {x, row}});
    for (double x : {0.2, 0.5, 0.8})
        k.topic(x, row, 0.22);
    k.main(0.5, mainY);
}

// A spine from the main idea with topics on one or both sides.
void treeMap(LayoutSketch& k, double spineX, bool up, int sides)
{
    // sides is 1 for topics on the right, -1 for the left and 0 for alternating, starting on the
    // right.
    const double mainY = up ? 0.85 : 0.15;
    const double from = up ? 0.78 : 0.22, to = up ? 0.15 : 0.85;
    k.line({{spineX, from}, {spineX, to}});
    for (int i = 0; i < 3; ++i) {
        // Topics move away from the main idea: 0.35, 0.57, 0.79 going down, or 0.65, 0.43, 0.21
        // going up.
        const double y = up ? 0.65 - 0.22 * i : 0.35 + 0.22 * i;
        const bool right = sides == 1 || (sides == 0 && i % 2 == 0);
        // Callers with topics on one side shift the spine to make room: a spine at 0.2 or at 0.8
        // puts the topics at 0.5.
        const double x = right ? spineX + 0.3 : spineX - 0.3;
        k.line({{spineX, y}, {x, y}});
        k.topic(x, y, 0.26);
    }
    k.main(spineX, mainY);
}

// Topics to the right (+1), the left (-1) of the main idea by curves.
void sideMap(LayoutSketch& k, double mainX, int right, int left, bool elbows)
{
    // Draws one column of n topics at x, each joined to the main idea; n = 0 draws nothing.
    auto side = [&](int n, double x) {
        for (int i = 0; i < n; ++i) {
            // Spreads the topics evenly from 0.2 to 0.8, so three land at 0.2, 0.5 and 0.8. A
            // single topic is centred, which also avoids dividing by zero.
            const double y = n == 1 ? 0.5 : 0.2 + 0.6 * i / (n - 1);
            if (elbows)
                k.line({{mainX, 0.5}, {(mainX + x) / 2, 0.5}, {(mainX + x) / 2, y}, {x, y}});
            else
                k.curve(mainX, 0.5, x, y);
            k.topic(x, y);
        }
    };
    side(right, mainX > 0.5 ? 0.9 : 0.82);
    side(left, mainX < 0.5 ? 0.1 : 0.18);
    // Drawn last so that it hides the point where all branches start.
    k.main(mainX, 0.5);
}

// Codes without a case end in the default, the same sketch as Balanced. Within a case, the
// connector of a shape is drawn before the shape, and where there is a main box it comes last;
// keep that order or lines will cross the boxes.
void drawLayout(LayoutSketch& k, int code)
{
    switch (code) {
    case 1: orgChart(k, true); break;                        // Top
    case 2: orgChart(k, false); break;                       // Bottom
    case 3: treeMap(k, 0.5, false, 0); break;                // Tree Map
    case 4: treeMap(k, 0.8, false, -1); break;               // Left Tree Map
    case 5: treeMap(k, 0.2, false, 1); break;                // Right Tree Map
    case 12: treeMap(k, 0.5, true, 0); break;                // Reverse Tree Map
    case 13: treeMap(k, 0.8, true, -1); break;               // Reverse Left Tree Map
    case 14: treeMap(k, 0.2, true, 1); break;                // Reverse Right Tree Map
    case 6: sideMap(k, 0.16, 4, 0, false); break;            // Right
    case 7: sideMap(k, 0.84, 0, 4, false); break;            // Left
    case 8: sideMap(k, 0.5, 3, 1, false); break;             // Classic
    case 9: sideMap(k, 0.5, 1, 3, false); break;             // Reverse
    case 10: sideMap(k, 0.5, 2, 2, true); break;             // Reserved Map
    case 11: sideMap(k, 0.5, 2, 2, false); break;            // Balanced
    case 15:                                                 // Stagger
    case 16: {                                               // Stagger Up
        const bool up = code == 16;
        // Flips the whole staircase for the upward form: 0.15 becomes 0.85.
        auto y = [up](double v) { return up ? 1 - v : v; };
        k.line({{0.2, y(0.15)}, {0.2, y(0.4)}, {0.45, y(0.4)}, {0.45, y(0.62)}, {0.7, y(0.62)}, {0.7, y(0.84)}});
        k.topic(0.45, y(0.4));
        k.topic(0.7, y(0.62));
        k.topic(0.85, y(0.84));
        k.main(0.2, y(0.15));
        break;
    }
    case 17: {                                               // Horizontal Timeline
        k.line({{0.1, 0.5}, {0.95, 0.5}});
        for (int i = 0; i < 3; ++i) {
            // The middle topic hangs below the axis, the outer two stand above it.
            const double x = 0.38 + 0.25 * i, ty = i % 2 ? 0.78 : 0.22;
            k.line({{x, 0.5}, {x, ty}});
            k.topic(x, ty, 0.2);
        }
        k.main(0.13, 0.5, 0.2);
        break;
    }
    case 18: {                                               // Winding Timeline
        QPainterPath path(k.at(0.12, 0.25));
        path.lineTo(k.at(0.78, 0.25));
        // Arc angles start at three o'clock and grow counter-clockwise. From the top (90), -180
        // runs round the right side to the bottom. The rectangle is centred on x = 0.78, where the
        // line before it ends, so the path has no jump.
        path.arcTo(QRectF(k.at(0.66, 0.25), k.at(0.9, 0.5)), 90, -180);
        path.lineTo(k.at(0.22, 0.5));
        // The opposite turn: +180 runs round the left side, and the rectangle is centred on x =
        // 0.22, where the second row ends.
        path.arcTo(QRectF(k.at(0.1, 0.5), k.at(0.34, 0.75)), 90, 180);
        path.lineTo(k.at(0.9, 0.75));
        k.painter().setPen(QPen(LayoutSketch::lineColour(), 1.4));
        k.painter().setBrush(Qt::NoBrush);
        k.painter().drawPath(path);
        for (double x : {0.45, 0.7})
            k.topic(x, 0.25, 0.14);
        for (double x : {0.4, 0.65})
            k.topic(x, 0.5, 0.14);
        k.topic(0.55, 0.75, 0.14);
        k.main(0.14, 0.25, 0.2);
        break;
    }
    case 19: {                                               // Vertical Timeline
        k.line({{0.5, 0.15}, {0.5, 0.95}});
        for (int i = 0; i < 3; ++i) {
            const double y = 0.38 + 0.22 * i, tx = i % 2 ? 0.8 : 0.2;
            k.line({{0.5, y}, {tx, y}});
            k.topic(tx, y, 0.24);
        }
        k.main(0.5, 0.14);
        break;
    }
    case 20:                                                 // Time Tree Up
    case 21: {                                               // Time Tree Down
        const bool up = code == 20;
        const double axis = up ? 0.8 : 0.2;
        k.line({{0.1, axis}, {0.95, axis}});
        for (int i = 0; i < 3; ++i) {
            const double x = 0.38 + 0.24 * i;
            const double end = up ? 0.2 : 0.8;
            k.line({{x, axis}, {x, end}});
            // A short twig at half the stem, always at 0.5 since the axis and the stem end are 0.2
            // and 0.8 in either direction.
            k.line({{x, (axis + end) / 2}, {x + 0.09, (axis + end) / 2}});
            k.topic(x, end, 0.16);
        }
        k.main(0.14, axis, 0.2);
        break;
    }
    case 22: {                                               // Top Bottom
        for (double x : {0.25, 0.75}) {
            k.line({{0.5, 0.5}, {0.5, 0.3}, {x, 0.3}, {x, 0.14}});
            k.line({{0.5, 0.5}, {0.5, 0.7}, {x, 0.7}, {x, 0.86}});
            k.topic(x, 0.14, 0.24);
            k.topic(x, 0.86, 0.24);
        }
        k.main(0.5, 0.5);
        break;
    }
    case 23:                                                 // Right Fishbone
    case 24: {                                               // Left Fishbone
        const bool head = code == 23;                        // the head at the right
        // Everything is laid out for a head at the right; the left form mirrors x only, as the
        // bones are symmetric above and below the spine.
        auto x = [head](double v) { return head ? v : 1 - v; };
        k.line({{x(0.06), 0.5}, {x(0.78), 0.5}});
        for (int i = 0; i < 3; ++i) {
            // The bones meet the spine at 0.24, 0.44 and 0.64. Their outer ends lie 0.12 further
            // from the head, which gives the slant.
            const double bx = 0.24 + 0.2 * i;
            k.line({{x(bx - 0.12), 0.15}, {x(bx), 0.5}});
            k.line({{x(bx - 0.12), 0.85}, {x(bx), 0.5}});
        }
        k.main(x(0.86), 0.5, 0.22, 0.22);
        break;
    }
    case 29: {                                               // Freedom
        k.curve(0.45, 0.45, 0.82, 0.2);
        k.curve(0.45, 0.45, 0.2, 0.78);
        k.curve(0.45, 0.45, 0.75, 0.72);
        k.topic(0.82, 0.2);
        k.topic(0.2, 0.78);
        k.topic(0.75, 0.72);
        k.topic(0.18, 0.18, 0.2, 0.1);   // a floating topic
        k.main(0.45, 0.45);
        break;
    }
    case 30: {                                               // Sunburst Chart
        QPainter& p = k.painter();
        const QRectF outer(k.at(0.08, 0.08), k.at(0.92, 0.92));
        const QColor ring[] = {QColor(0x9c, 0xc7, 0xf0), QColor(0x64, 0xb5, 0xf6), QColor(0xbb, 0xde, 0xfb)};
        p.setPen(QPen(Qt::white, 1));
        for (int i = 0; i < 3; ++i) {
            p.setBrush(ring[i]);
            // drawPie counts in sixteenths of a degree, hence the factor 16. These three sectors
            // are painted first; the smaller pie and the centre circle then cover all but an outer
            // ring.
            p.drawPie(outer, i * 120 * 16, 120 * 16);
        }
        const QRectF middle(k.at(0.25, 0.25), k.at(0.75, 0.75));
        for (int i = 0; i < 6; ++i) {
            // Stepping through three colours over six sectors keeps neighbours different, also
            // where the last sector meets the first.
            p.setBrush(ring[(i + 1) % 3]);
            p.drawPie(middle, i * 60 * 16, 60 * 16);
        }
        k.circle(0.5, 0.5, 0.15, QColor(0x1e, 0x88, 0xe5));
        break;
    }
    case 31: {                                               // Bubble Map
        const double r = 0.32;
        for (int i = 0; i < 5; ++i) {
            // Five steps of 72 degrees. As y grows downwards, subtracting a quarter turn puts the
            // first bubble at the top, at (0.5, 0.18).
            const double a = 2 * M_PI * i / 5 - M_PI / 2;
            const double x = 0.5 + r * std::cos(a), y = 0.5 + r * std::sin(a);
            k.line({{0.5, 0.5}, {x, y}});
            k.circle(x, y, 0.11, QColor(0x9c, 0xc7, 0xf0));
        }
        k.circle(0.5, 0.5, 0.16, QColor(0x1e, 0x88, 0xe5));
        break;
    }
    case 32: {                                               // Circle Packing
        k.circle(0.5, 0.5, 0.42, QColor(0xe3, 0xf2, 0xfd), true);
        k.circle(0.36, 0.4, 0.17, QColor(0x9c, 0xc7, 0xf0));
        k.circle(0.66, 0.42, 0.14, QColor(0x9c, 0xc7, 0xf0));
        k.circle(0.5, 0.7, 0.13, QColor(0x9c, 0xc7, 0xf0));
        // Shares its centre with the first large circle, so it has to be painted after it to be
        // seen.
        k.circle(0.36, 0.4, 0.06, QColor(0x1e, 0x88, 0xe5));
        k.circle(0.68, 0.66, 0.06, QColor(0x64, 0xb5, 0xf6));
        break;
    }
    case 33: {                                               // Radial
        for (int i = 0; i < 6; ++i) {
            const double a = 2 * M_PI * i / 6;
            const double x = 0.5 + 0.36 * std::cos(a), y = 0.5 + 0.36 * std::sin(a);
            k.line({{0.5, 0.5}, {x, y}});
            k.topic(x, y, 0.16, 0.1);
        }
        k.main(0.5, 0.5, 0.22, 0.14);
        break;
    }
    case 34: {                                               // Wall
        k.main(0.5, 0.13, 0.84, 0.14);
        for (int row = 0; row < 3; ++row) {
            const double y = 0.36 + 0.22 * row;
            // Odd rows move by 0.14, half the 0.28 step between bricks, as in a brick wall.
            const double shift = row % 2 ? 0.14 : 0;
            for (int c = 0; c < 3; ++c) {
                const double x = 0.22 + shift + 0.28 * c;
                // The last brick of the shifted row would be centred at 0.92 and reach 1.04,
                // outside the picture; qMin holds it at 0.86, so it ends at 0.98.
                if (x < 0.95)
                    k.topic(qMin(x, 0.86), y, 0.24, 0.16);
            }
        }
        break;
    }
    case 35: {                                               // Matrix
        // Row and column 0 are headings, so both loops start at 1. Cells are 0.24 apart, with
        // centres at 0.14, 0.38, 0.62 and 0.86, and the main idea fills the corner.
        for (int c = 1; c < 4; ++c)
            k.topic(0.14 + 0.24 * c, 0.14, 0.2, 0.14);
        for (int r = 1; r < 4; ++r) {
            k.topic(0.14, 0.14 + 0.24 * r, 0.2, 0.14);
            for (int c = 1; c < 4; ++c)
                k.box(0.14 + 0.24 * c, 0.14 + 0.24 * r, 0.2, 0.16, QColor(0xe3, 0xf2, 0xfd));
        }
        k.main(0.14, 0.14, 0.2, 0.14);
        break;
    }
    default:
        sideMap(k, 0.5, 2, 2, false);
        break;
    }
}

} // namespace

// Paints the card first and the sketch on top, both through one painter. Nothing is cached here,
// so each call draws again.
QPixmap layoutPicture(int code, const QSize& size)
{
    QImage img(size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels; without this the area outside the rounded corners would
    // show garbage.
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // a light card, so the picture reads in either skin
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xfa, 0xfb, 0xfc));
    p.drawRoundedRect(QRectF(0, 0, size.width(), size.height()), size.width() / 10.0, size.width() / 10.0);
    LayoutSketch sketch(p, size);
    drawLayout(sketch, code);
    // The painter must let go of the image before it is converted. The sketch still refers to the
    // painter, so it must not draw after this.
    p.end();
    return QPixmap::fromImage(img);
}

// ribbonIcon reads the skin ink and the icon size setting at the time of the call, so existing
// actions need their icons set anew after either changes. Only actions directly under owner that
// carry the kRibbonIconName property are touched; a missing property reads as an empty name.
void redrawRibbonIcons(QObject* owner)
{
    if (!owner)
        return;
    for (QAction* action : owner->findChildren<QAction*>(QString(), Qt::FindDirectChildrenOnly)) {
        const QString name = action->property(kRibbonIconName).toString();
        if (!name.isEmpty())
            action->setIcon(ribbonIcon(name));
    }
}

QIcon ribbonIcon(const QString& name)
{
    // Chosen on every call, unlike the static table below, so a change of the small image setting
    // takes effect with the next icon.
    const QString folder = UnitUtil::isSmallImg() ? QStringLiteral(":/home/image32/home/") : QStringLiteral(":/home/image/home/");
    static const QHash<QString, QString> files{
        {QStringLiteral("theme"), QStringLiteral("3_theme.png")},         {QStringLiteral("customtheme"), QStringLiteral("3_themecustom.png")},
        {QStringLiteral("fonttheme"), QStringLiteral("3_fonttheme.png")}, {QStringLiteral("colortheme"), QStringLiteral("3_clrtheme.png")},
        {QStringLiteral("rainbow"), QStringLiteral("3_rainbow.png")},     {QStringLiteral("pagecolor"), QStringLiteral("3_pageColor.png")},
        {QStringLiteral("browse"), QStringLiteral("3_browse.png")},       {QStringLiteral("bkremove"), QStringLiteral("3_bkremove.png")},
        {QStringLiteral("watermark"), QStringLiteral("3_watemark.png")}};
    const QString path = folder + files.value(name);
    if (QFile::exists(path))
        return QIcon(path);

    // Drawn at 32 x 32 (and twice that for sharp high-density screens).
    QIcon icon;
    for (int px : {32, 64}) {
        QPixmap pm(px, px);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        // All coordinates below are in a 32 x 32 grid; at 64 the scale doubles shapes, pen widths
        // and text together.
        p.scale(px / 32.0, px / 32.0);
        const QColor ink = skinColors().ink;
        p.setPen(QPen(ink, 1.5));
        if (name == QLatin1String("theme") || name == QLatin1String("customtheme")) {
            p.setBrush(QColor(0x4a, 0x90, 0xd9));
            p.drawRoundedRect(QRectF(11, 4, 10, 7), 2, 2);
            p.setBrush(QColor(0xf5, 0xa6, 0x23));
            p.drawRoundedRect(QRectF(3, 20, 9, 7), 2, 2);
            p.setBrush(QColor(0x7e, 0xd3, 0x21));
            p.drawRoundedRect(QRectF(20, 20, 9, 7), 2, 2);
            p.drawLine(QPointF(16, 11), QPointF(8, 20));
            p.drawLine(QPointF(16, 11), QPointF(24, 20));
            // Adds a round badge with a plus sign, centred on (26, 8), to the plain theme icon.
            if (name == QLatin1String("customtheme")) {
                p.setBrush(Qt::white);
                p.drawEllipse(QPointF(26, 8), 4, 4);
                p.drawLine(QPointF(26, 6), QPointF(26, 10));
                p.drawLine(QPointF(24, 8), QPointF(28, 8));
            }
        } else if (name == QLatin1String("fonttheme")) {
            QFont f;
            // A size in pixels rather than points keeps the text in proportion to the grid
            // whatever the screen resolution.
            f.setPixelSize(18);
            f.setBold(true);
            p.setFont(f);
            p.drawText(QRectF(0, 2, 32, 28), Qt::AlignCenter, QStringLiteral("Aa"));
        } else if (name == QLatin1String("colortheme") || name == QLatin1String("pagecolor")) {
            const QColor colours[] = {QColor(0xd0, 0x02, 0x1b), QColor(0xf5, 0xa6, 0x23), QColor(0x7e, 0xd3, 0x21),
                                      QColor(0x4a, 0x90, 0xd9)};
            for (int i = 0; i < 4; ++i) {
                p.setBrush(colours[i]);
                // i % 2 is the column and i / 2, an integer division, the row. Squares of 11 at
                // steps of 12 leave a gap of 1; the fourth starts at (16, 16).
                p.drawRect(QRectF(4 + (i % 2) * 12, 4 + (i / 2) * 12, 11, 11));
            }
            if (name == QLatin1String("pagecolor")) {
                // Without this the frame would be filled with the last colour and hide the
                // squares.
                p.setBrush(Qt::NoBrush);
                p.drawRect(QRectF(2, 2, 28, 28));
            }
        } else if (name == QLatin1String("rainbow")) {
            const QColor colours[] = {Qt::red, QColor(0xf5, 0xa6, 0x23), QColor(0x7e, 0xd3, 0x21), QColor(0x4a, 0x90, 0xd9)};
            for (int i = 0; i < 4; ++i) {
                p.setPen(QPen(colours[i], 2.5));
                // Radii 13, 10, 7 and 4 around (16, 24). The step of 3 is just wider than the 2.5
                // pen, so the bands stay apart.
                const double r = 13 - i * 3;
                p.drawArc(QRectF(16 - r, 24 - r, 2 * r, 2 * r), 0, 180 * 16);
            }
        } else if (name == QLatin1String("browse") || name == QLatin1String("bkremove")) {
            p.setBrush(QColor(0xe8, 0xf1, 0xfb));
            p.drawRect(QRectF(3, 5, 26, 22));
            QPainterPath hills;
            hills.moveTo(4, 26);
            hills.lineTo(12, 15);
            hills.lineTo(18, 22);
            hills.lineTo(22, 18);
            hills.lineTo(28, 26);
            hills.closeSubpath();
            p.setBrush(QColor(0x7e, 0xd3, 0x21));
            p.drawPath(hills);
            if (name == QLatin1String("bkremove")) {
                // The red cross goes over the finished picture, in its upper right corner.
                p.setPen(QPen(QColor(0xd0, 0x02, 0x1b), 3));
                p.drawLine(QPointF(18, 4), QPointF(30, 16));
                p.drawLine(QPointF(30, 4), QPointF(18, 16));
            }
        } else {
            // Among the names in the table, only "watermark" has no branch of its own and gets
            // here: a white sheet with slanted text.
            p.setBrush(Qt::white);
            p.drawRect(QRectF(5, 2, 22, 28));
            // The origin moves to the middle of the sheet before rotating, so the text turns about
            // that point; its rectangle is centred on (0, 0) for the same reason. The sheet is
            // drawn earlier and stays upright.
            p.translate(16, 16);
            p.rotate(-45);
            QFont f;
            f.setPixelSize(8);
            f.setBold(true);
            p.setFont(f);
            p.setPen(QColor(0xa8, 0xa8, 0xa8));
            p.drawText(QRectF(-16, -6, 32, 12), Qt::AlignCenter, QStringLiteral("DRAFT"));
        }
        // Painting has to be finished before the pixmap is handed to the icon, which collects both
        // sizes and picks the fitting one when shown.
        p.end();
        icon.addPixmap(pm);
    }
    return icon;
}

} // namespace pagestyle
