#include "MapPainter.h"
#include <QFontMetricsF>

#include "ColorUtil.h"
#include "ConnectorGeometry.h"
#include "JXBoundary.h"
#include "JXDocument.h"
#include "JXImage.h"
#include "JXLayoutMindmap.h"
#include "JXMMShape.h"
#include "JXMark.h"
#include "JXMarkData.h"
#include "JXMarkSheet.h"
#include "JXMultiSel.h"
#include "JXPage.h"
#include "JXRelatConnector.h"
#include "JXSelectTool.h"
#include "JXText.h"
#include "JXView.h"
#include "PageEngine.h"
#include "PathFlattening.h"
#include "TextMetrics.h"
#include "TablePainter.h"
#include "TextOnFill.h"
#include "UnitUtil.h"
#include "JXTable.h"
#include "ThemeStyle.h"

#include <QHash>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QSet>
#include <QThread>

#ifdef __linux__
#include <sched.h>
#endif
#include <QSvgRenderer>
#include <QTextDocument>
#include <QtMath>
#include <algorithm>
#include <deque>
#include <limits>
#include <functional>
#include <memory>
#include <thread>
#include <atomic>
#include <condition_variable>
#include <mutex>

Q_GUI_EXPORT int qt_defaultDpiY();

namespace {

thread_local int s_visited = 0;

// How far a topic draws outside its rectangle: shadow, hand-drawn wobble,
// the fold toggle beside it.
constexpr double kTopicReach = 48;

// Deterministic wobble for the hand-drawn effect, seeded by the object id.
QPainterPath handDrawn(const QPainterPath& path, uint seed)
{
    QPainterPath out;
    quint32 s = seed * 2654435761u + 1;
    auto rnd = [&s]() {
        s = s * 1664525u + 1013904223u;
        return (double((s >> 8) & 0xffff) / 65535.0 - 0.5) * 2.2;
    };
    const QList<QPolygonF> polys = path.toSubpathPolygons();
    for (const QPolygonF& poly : polys) {
        if (poly.size() < 2)
            continue;
        out.moveTo(poly[0] + QPointF(rnd(), rnd()));
        for (int i = 1; i < poly.size(); ++i) {
            const QPointF a = poly[i - 1], b = poly[i];
            const QPointF mid = (a + b) / 2 + QPointF(rnd(), rnd());
            out.quadTo(mid, b + QPointF(rnd() * 0.6, rnd() * 0.6));
        }
    }
    return out;
}

QPen linePen(const JXLineFormat& line, const QColor& colorOverride = QColor())
{
    QPen pen = line.toPen(1.0);
    if (colorOverride.isValid())
        pen.setColor(colorOverride);
    return pen;
}

// The page area being drawn; empty while nothing is drawn.
thread_local QRectF s_drawnRect;

// Branch lines of a large drawing are recorded here, then rasterized in
// bands on several threads (see paintLineBands).
QPainterPath ownPath(const QPainterPath& path);

struct LineOp
{
    QRectF reach;   // in the painter's coordinates before the world transform
    std::function<void(QPainter*)> paint;
    int job = -1;   // a solid line still to be cut to the area (LineJob)
    int band = -1;  // drawn only in this band of the layer
};
thread_local std::vector<LineOp>* s_lineOps = nullptr;
int s_lineBands = 0;
// The layer's bands lie at fixed rows of the device: a line rasterized in
// another cut of bands can round a level apart, so a pixel is always drawn
// in the same band, from the same first row.
constexpr int kLineBands = 8;
thread_local bool s_inBand = false;
thread_local int s_lastBands = 0;

// Paints, or records for the bands, what lies within `pageReach` grown by
// `penReach` (a pen's width: in page units, or in pixels when cosmetic).
void paintOrRecord(QPainter* p, const QRectF& pageReach, double penReach, bool cosmetic,
                   std::function<void(QPainter*)> op)
{
    if (!s_lineOps) {
        op(p);
        return;
    }
    const QTransform& world = p->worldTransform();
    const double scale = std::sqrt(std::abs(world.determinant()));
    // a miter or an antialiased edge goes a little beyond half the pen
    const double grow = std::max(0.0, cosmetic ? penReach : penReach * scale) * 2 + 2;
    const QRectF reach = world.mapRect(pageReach).adjusted(-grow, -grow, grow, grow);
    s_lineOps->push_back(LineOp{reach, std::move(op)});
}

// A pen that the bands' threads share: its dash pattern is made when first
// asked for, so it is asked for here, before they read it.
const QPen& sharedPen(const QPen& pen)
{
    pen.dashPattern();
    return pen;
}

void strokeOrRecord(QPainter* p, const QPainterPath& path, const QPen& pen)
{
    if (!s_lineOps) {
        p->strokePath(path, pen);
        return;
    }
    sharedPen(pen);
    paintOrRecord(p, path.controlPointRect(), pen.widthF(), pen.isCosmetic(),
                  [path, pen](QPainter* q) { q->strokePath(ownPath(path), pen); });
}

// A path of its own for a band's thread: a shared path fills its caches
// when painted, so threads never paint the same one.
QPainterPath ownPath(const QPainterPath& path)
{
    if (!s_inBand)
        return path;
    QPainterPath own = path;
    if (own.elementCount() > 0) {
        const QPainterPath::Element e = own.elementAt(0);
        own.setElementPositionAt(0, e.x, e.y);
    }
    return own;
}

// Liang-Barsky: cuts a..b to its part inside r; false when none is.
bool clipSegment(QPointF& a, QPointF& b, const QRectF& r)
{
    // both ends beyond one side (most pieces of a far line): nothing inside
    if ((a.x() < r.left() && b.x() < r.left()) || (a.x() > r.right() && b.x() > r.right())
        || (a.y() < r.top() && b.y() < r.top()) || (a.y() > r.bottom() && b.y() > r.bottom()))
        return false;
    double t0 = 0, t1 = 1;
    const double dx = b.x() - a.x(), dy = b.y() - a.y();
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x() - r.left(), r.right() - a.x(), a.y() - r.top(), r.bottom() - a.y()};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0)
                return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1)
            return false;
    }
    const QPointF d(dx, dy);
    b = a + d * t1;
    a = a + d * t0;
    return true;
}

// Far line pieces stroked in this drawing, newest first, in device pixels.
struct StrokedPiece
{
    QRgb color = 0;
    double width = 0;
    QPolygonF device;
    QRectF box;
};
thread_local std::vector<StrokedPiece> s_strokedPieces;
thread_local int s_strokedCount = 0;
constexpr size_t kRecentPieces = 32;
// A far piece within a quarter of the line's width (at most 0.3 device
// pixels) of a stroked one of the same pen, all along, adds nothing visible:
// thin lines close up as their overlaps would.
double coveredWithin(double deviceWidth)
{
    return std::clamp(deviceWidth / 4, 0.05, 0.3);
}

double distanceToSegment(const QPointF& p, const QPointF& a, const QPointF& b)
{
    const QPointF ab = b - a;
    const double len2 = QPointF::dotProduct(ab, ab);
    double t = len2 > 0 ? QPointF::dotProduct(p - a, ab) / len2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    const QPointF d = p - (a + ab * t);
    return std::sqrt(QPointF::dotProduct(d, d));
}

// The part of a + t (b - a), t in [0, 1], that lies within `w` of the
// segment c..d: one span [lo, hi], as the band around a segment is convex
// (its round ends and its straight part give spans whose hull it is).
bool spanWithin(const QPointF& a, const QPointF& b, const QPointF& c, const QPointF& d, double w, double& lo,
                double& hi)
{
    const QPointF v = b - a;
    double from = 1, to = 0;
    auto take = [&](double s, double e) {
        if (s <= e) {
            from = std::min(from, s);
            to = std::max(to, e);
        }
    };
    // the straight part first: along a close, nearly parallel segment (the
    // common case) it holds all of a..b, and the round ends add nothing
    const QPointF e = d - c;
    const double len = std::sqrt(QPointF::dotProduct(e, e));
    if (len > 0) {
        const QPointF along = e / len, across(-along.y(), along.x());
        const QPointF q = a - c;
        double t0 = -std::numeric_limits<double>::infinity(), t1 = std::numeric_limits<double>::infinity();
        // low <= f0 + t f1 <= high
        auto keep = [&](double f0, double f1, double low, double high) {
            if (f1 == 0) {
                if (f0 < low || f0 > high)
                    t0 = std::numeric_limits<double>::infinity();
                return;
            }
            double x = (low - f0) / f1, y = (high - f0) / f1;
            if (x > y)
                std::swap(x, y);
            t0 = std::max(t0, x);
            t1 = std::min(t1, y);
        };
        keep(QPointF::dotProduct(q, along), QPointF::dotProduct(v, along), 0, len);
        keep(QPointF::dotProduct(q, across), QPointF::dotProduct(v, across), -w, w);
        if (t0 <= 0 && t1 >= 1) {
            lo = 0;
            hi = 1;
            return true;
        }
        take(t0, t1);
    }
    const double vv = QPointF::dotProduct(v, v);
    for (const QPointF& o : {c, d}) {
        const QPointF q = a - o;
        const double half = QPointF::dotProduct(v, q), cc = QPointF::dotProduct(q, q) - w * w;
        if (vv <= 0) {
            if (cc <= 0)
                take(0, 1);
            continue;
        }
        const double disc = half * half - vv * cc;
        if (disc >= 0)
            take((-half - std::sqrt(disc)) / vv, (-half + std::sqrt(disc)) / vv);
    }
    lo = std::max(from, 0.0);
    hi = std::min(to, 1.0);
    return lo <= hi;
}

// True when every point of `piece` lies within `within` of `by`: each of
// its segments is covered by the spans that lie near the segments of `by`.
bool runsAlong(const QPolygonF& piece, const QPolygonF& by, double within)
{
    if (by.size() < 2)
        return false;
    if (by.size() == 2) {
        // Around one segment the band is convex: a piece whose points all
        // lie in it lies in it all along.
        for (const QPointF& pt : piece)
            if (distanceToSegment(pt, by[0], by[1]) > within)
                return false;
        return true;
    }
    thread_local std::vector<std::pair<double, double>> spans;
    for (int i = 1; i < piece.size(); ++i) {
        const QPointF a = piece[i - 1], b = piece[i];
        const double left = std::min(a.x(), b.x()) - within, right = std::max(a.x(), b.x()) + within;
        const double top = std::min(a.y(), b.y()) - within, bottom = std::max(a.y(), b.y()) + within;
        spans.clear();
        for (int j = 1; j < by.size(); ++j) {
            const QPointF c = by[j - 1], d = by[j];
            if (std::max(c.x(), d.x()) < left || std::min(c.x(), d.x()) > right || std::max(c.y(), d.y()) < top
                || std::min(c.y(), d.y()) > bottom)
                continue;
            double lo = 0, hi = 0;
            if (spanWithin(a, b, c, d, within, lo, hi))
                spans.emplace_back(lo, hi);
        }
        std::sort(spans.begin(), spans.end());
        double reach = 0;
        for (const auto& [lo, hi] : spans) {
            if (lo > reach)
                return false;
            reach = std::max(reach, hi);
        }
        if (reach < 1)
            return false;
    }
    return true;
}

// What of a pen the pieces stroked are told apart by.
struct PieceLook
{
    QRgb color = 0;
    double width = 0;
    bool opaque = false;   // a solid opaque colour: a piece covered adds nothing
};

PieceLook pieceLook(const QPen& pen)
{
    const QRgb color = pen.color().rgba();
    return {color, pen.widthF(), qAlpha(color) == 255 && pen.brush().style() == Qt::SolidPattern};
}

// A piece of a far line that runs along one stroked just before with the
// same pen: the thousand branch lines of a parent crossing the area in one
// bundle are stroked once every fraction of a pixel, not a thousand times.
bool strokedAlready(const QPolygonF& device, const QRectF& box, const PieceLook& look, double deviceWidth)
{
    if (!look.opaque)
        return false;
    const double within = coveredWithin(deviceWidth);
    const QRgb color = look.color;
    const double width = look.width;
    for (const StrokedPiece& s : s_strokedPieces) {
        if (s.color != color || s.width != width)
            continue;
        const QRectF grown = s.box.adjusted(-within, -within, within, within);
        if (grown.contains(box) && runsAlong(device, s.device, within))
            return true;
    }
    if (s_strokedPieces.size() >= kRecentPieces)
        s_strokedPieces.pop_back();
    s_strokedPieces.insert(s_strokedPieces.begin(), StrokedPiece{color, width, device, box});
    return false;
}

// Drops the points of a device polyline that lie within `tolerance` of the
// line through the points kept around them (Douglas-Peucker), in `piece` (page
// space) and `device` alike: a flattened curve crossing the area as a nearly
// straight line is stroked as one segment, which strokes many times faster
// than a bent one.
void simplify(QPolygonF& piece, QPolygonF& device, double tolerance)
{
    const int n = device.size();
    if (n < 3)
        return;
    std::vector<char> keep(size_t(n), 0);
    keep[0] = keep[size_t(n - 1)] = 1;
    std::vector<std::pair<int, int>> spans{{0, n - 1}};
    while (!spans.empty()) {
        const auto [from, to] = spans.back();
        spans.pop_back();
        double farthest = tolerance;
        int at = -1;
        for (int i = from + 1; i < to; ++i) {
            const double d = distanceToSegment(device[i], device[from], device[to]);
            if (d > farthest) {
                farthest = d;
                at = i;
            }
        }
        if (at < 0)
            continue;
        keep[size_t(at)] = 1;
        spans.push_back({from, at});
        spans.push_back({at, to});
    }
    int kept = 0;
    for (int i = 0; i < n; ++i)
        if (keep[size_t(i)]) {
            piece[kept] = piece[i];
            device[kept] = device[i];
            ++kept;
        }
    piece.resize(kept);
    device.resize(kept);
}

bool s_cullUnseenLines = true;
std::atomic<int> s_unseenLines{0};

// Whether the stroke of `path` can touch `drawnRect` (page units): its
// flattened path comes within a pen's reach (a miter's, a cap's, an
// antialiased edge) of it. A cosmetic pen is taken to reach.
bool reachesArea(const QRectF& drawnRect, const QTransform& toDevice, const QPainterPath& path, const QPen& pen)
{
    if (pen.isCosmetic() || toDevice.type() == QTransform::TxProject)
        return true;
    const bool miter = pen.joinStyle() == Qt::MiterJoin || pen.joinStyle() == Qt::SvgMiterJoin;
    const double reach = pen.widthF() * (miter ? std::max(1.0, pen.miterLimit()) : 1.0) + 4;
    // a quarter pixel of flattening, a pixel of antialiasing, and rounding
    const QRectF area = toDevice.mapRect(drawnRect.adjusted(-reach, -reach, reach, reach)).adjusted(-2, -2, 2, 2);
    for (const QPolygonF& device : PathFlattening::visibleSubpathPolygons(path, toDevice, area)) {
        if (device.size() == 1 && area.contains(device.first()))
            return true;
        for (int i = 1; i < device.size(); ++i) {
            QPointF a = device[i - 1], b = device[i];
            if (clipSegment(a, b, area))
                return true;
        }
    }
    return false;
}

// The part of a line to stroke: `ends` as it is, `cut` the pieces whose both
// ends lie outside the drawn area by more than half the pen (a pen of page
// units), where the cap does not show: a flat cap strokes many times faster
// than a round one.
struct DrawnPart
{
    QPainterPath ends;
    QPainterPath cut;
};

// The pieces of a line that cross the drawn area, in page and device
// space, before those running along others are left out.
struct LinePiece
{
    QPolygonF page;
    QPolygonF device;
    QRectF box;   // of `device`
    bool capHidden = false;
};
struct LinePieces
{
    bool whole = true;   // stroked as it is
    std::vector<LinePiece> pieces;
};

// A line much larger than the drawn area (the branch line of a far subtopic)
// is stroked only where it crosses the area, flattened at device resolution:
// the stroke then costs what is seen, not the line's length. Depends on its
// arguments only, so lines are cut side by side on several threads.
LinePieces cutToArea(const QRectF& drawnRect, const QTransform& toDevice, bool raster, const QPainterPath& path,
                     const QPen& pen)
{
    LinePieces out;
    if (drawnRect.isEmpty())
        return out;
    const double margin = pen.widthF() + 4;
    const QRectF r = drawnRect.adjusted(-margin, -margin, margin, margin);
    const QRectF box = path.controlPointRect();
    if (r.contains(box))
        return out;
    if (box.width() <= 2 * r.width() && box.height() <= 2 * r.height()) {
        if (s_cullUnseenLines && !reachesArea(drawnRect, toDevice, path, pen)) {
            out.whole = false;   // and no piece: nothing of it shows
            ++s_unseenLines;
        }
        return out;
    }
    bool invertible = false;
    const QTransform back = toDevice.inverted(&invertible);
    if (!invertible)
        return out;
    out.whole = false;
    const double capReach = pen.widthF() / 2 + 1;
    const QRectF capShown = drawnRect.adjusted(-capReach, -capReach, capReach, capReach);
    QPolygonF piece, devicePiece;
    auto flush = [&] {
        // within a quarter pixel, as the curve's own flattening
        if (raster)
            simplify(piece, devicePiece, 0.25);
        if (piece.size() >= 2) {
            const bool hidden = !pen.isCosmetic() && !capShown.contains(piece.first()) && !capShown.contains(piece.last());
            out.pieces.push_back(LinePiece{piece, devicePiece, devicePiece.boundingRect(), hidden});
        }
        piece.clear();
        devicePiece.clear();
    };
    // curves are flattened only where they come near the area
    const QRectF deviceArea = toDevice.mapRect(r).adjusted(-2, -2, 2, 2);
    for (const QPolygonF& device : PathFlattening::visibleSubpathPolygons(path, toDevice, deviceArea)) {
        const QPolygonF poly = back.map(device);
        for (int i = 1; i < poly.size(); ++i) {
            QPointF a = poly[i - 1], b = poly[i];
            if (!clipSegment(a, b, r)) {
                flush();
                continue;
            }
            if (piece.isEmpty() || a != piece.last()) {
                flush();
                piece << a;
                devicePiece << toDevice.map(a);
            }
            piece << b;
            devicePiece << toDevice.map(b);
        }
        flush();
    }
    return out;
}

// What of a cut line is stroked, in the order lines are drawn: pieces that
// run along one stroked just before add nothing (on pixels only).
DrawnPart keepUnstroked(const QPainterPath& path, const LinePieces& cut, const QPen& pen, const QTransform& toDevice,
                        bool raster)
{
    if (cut.whole)
        return {path, {}};
    const double deviceWidth = pen.widthF() * std::sqrt(std::abs(toDevice.determinant()));
    const PieceLook look = pieceLook(pen);
    DrawnPart out;
    for (const LinePiece& piece : cut.pieces) {
        if (raster && strokedAlready(piece.device, piece.box, look, deviceWidth))
            continue;
        (piece.capHidden ? out.cut : out.ends).addPolygon(piece.page);
        ++s_strokedCount;
    }
    return out;
}

// Leaving out a piece is only right where pixels are all there is.
bool rasterTarget(const QPainter* p)
{
    const QPaintEngine* engine = p->paintEngine();
    return engine && engine->type() == QPaintEngine::Raster;
}

DrawnPart drawnPart(const QPainter* p, const QPainterPath& path, const QPen& pen)
{
    const bool raster = rasterTarget(p);
    return keepUnstroked(path, cutToArea(s_drawnRect, p->transform(), raster, path, pen), pen, p->transform(), raster);
}

// A solid line of a drawing in bands: cut to the area off the painting
// thread (cutToArea), its pieces then kept in drawing order.
struct LineJob
{
    QPainterPath path;
    QPen pen;
    LinePieces cut;
};
thread_local std::vector<LineJob>* s_lineJobs = nullptr;

QPen flatCapped(const QPen& pen)
{
    QPen flat = pen;
    flat.setCapStyle(Qt::FlatCap);
    return flat;
}

// `flat`, if given, is the pen with a flat cap.
void strokeParts(QPainter* p, const DrawnPart& part, const QPen& pen, const QPen* flat = nullptr)
{
    if (!part.ends.isEmpty())
        strokeOrRecord(p, part.ends, pen);
    if (!part.cut.isEmpty())
        strokeOrRecord(p, part.cut, flat ? *flat : flatCapped(pen));
}

void strokePath(QPainter* p, const QPainterPath& path, const QPen& pen, bool hand, uint seed)
{
    const QPainterPath drawn = hand ? handDrawn(path, seed) : path;
    // Dashes keep their phase only on the whole line.
    if (pen.style() != Qt::SolidLine) {
        strokeOrRecord(p, drawn, pen);
    } else if (s_lineOps && s_lineJobs) {
        // cut later, with the other lines, on several threads
        drawn.controlPointRect();   // its cache filled before other threads read it
        s_lineOps->push_back(LineOp{QRectF(), {}, int(s_lineJobs->size())});
        s_lineJobs->push_back(LineJob{drawn, pen, {}});
    } else {
        strokeParts(p, drawnPart(p, drawn, pen), pen);
    }
}

void drawArrow(QPainter* p, const QPainterPath& path, const QColor& color, double size)
{
    if (path.isEmpty())
        return;
    const QPointF tip = path.pointAtPercent(1.0);
    const QPointF before = path.pointAtPercent(0.97);
    QLineF dir(before, tip);
    if (dir.length() < 1e-6)
        return;
    dir.setLength(size);
    const double angle = std::atan2(dir.dy(), dir.dx());
    QPolygonF head;
    head << tip << tip - QPointF(std::cos(angle - 0.45) * size, std::sin(angle - 0.45) * size)
         << tip - QPointF(std::cos(angle + 0.45) * size, std::sin(angle + 0.45) * size);
    paintOrRecord(p, head.boundingRect(), -1, false, [head, color](QPainter* q) {
        q->setPen(Qt::NoPen);
        q->setBrush(color);
        q->drawPolygon(head);
    });
}

void drawPlainText(QPainter* p, const QString& html, const QFont& font, const QRectF& r, double wrap, int align,
                   const QColor& color)
{
    MapPainter::setPageFont(p, font);
    p->setPen(color);
    const QStringList lines = TextMetrics::wrapLines(JXText::htmlToPlain(html), font, wrap);
    const double lh = TextMetrics::lineHeight(font);
    double y = r.top();
    int flags = Qt::AlignVCenter | Qt::TextSingleLine;
    flags |= align == 2 ? Qt::AlignRight : align == 1 ? Qt::AlignLeft : Qt::AlignHCenter;
    for (const QString& l : lines) {
        p->drawText(QRectF(r.left() - 1, y, r.width() + 2, lh), flags, l);
        y += lh;
    }
}

// The mark's own picture, the one the mark panel shows: vector pictures are
// drawn at the painter's resolution. False when the mark has no picture.
bool drawMarkPicture(QPainter* p, const JXMark* m, const QRectF& r)
{
    const JXMarkData* data = JXMarkSheet::getInstance().findMark(m->groupName(), m->markName(), m->document());
    const QString file = data ? data->filePath() : QString();
    if (file.isEmpty())
        return false;
    if (file.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive)) {
        static thread_local QHash<QString, std::shared_ptr<QSvgRenderer>> renderers;
        std::shared_ptr<QSvgRenderer>& renderer = renderers[file];
        if (!renderer)
            renderer = std::make_shared<QSvgRenderer>(file);
        if (!renderer->isValid())
            return false;
        renderer->render(p, r);
        return true;
    }
    const QPixmap pix = data->pixmap();
    if (pix.isNull())
        return false;
    const QSizeF fit = QSizeF(pix.size()).scaled(r.size(), Qt::KeepAspectRatio);
    const QRectF target(r.center() - QPointF(fit.width() / 2, fit.height() / 2), fit);
    p->setRenderHint(QPainter::SmoothPixmapTransform);
    p->drawPixmap(target, pix, QRectF(pix.rect()));
    return true;
}

// under: what shows beneath the mark (the topic's fill), invalid when unknown.
void drawMark(QPainter* p, JXMark* m, const QRectF& r, const QFont& font, const QColor& accent,
              const QColor& under = QColor())
{
    p->save();
    if (!m->isTextMark() && drawMarkPicture(p, m, r)) {
        p->restore();
        return;
    }
    if (m->isTextMark()) {
        QFont f = font;
        f.setPointSizeF(std::max(7.0, font.pointSizeF() * 0.75));
        f.setBold(false);
        f.setItalic(false);
        QColor bg = accent;
        bg.setAlpha(40);
        if (m->isFindHit())
            bg = QColor(255, 214, 0);   // a hit of the tag search
        p->setPen(QPen(accent, 1));
        p->setBrush(bg);
        p->drawRoundedRect(r, 4, 4);
        MapPainter::setPageFont(p, f);
        p->setPen(TextOnFill::tagText(accent.darker(150), bg, under));
        p->drawText(r, Qt::AlignCenter, m->tagLabel());
    } else {
        const QString group = m->groupName();
        const QRectF c = r.adjusted(1, 1, -1, -1);
        if (group == QLatin1String("priority")) {
            static const QColor colors[] = {QColor("#e53935"), QColor("#fb8c00"), QColor("#fdd835"),
                                            QColor("#43a047"), QColor("#1e88e5"), QColor("#5e35b1"),
                                            QColor("#8e24aa"), QColor("#6d4c41"), QColor("#546e7a")};
            const int n = qBound(1, m->markName().toInt(), 9);
            p->setPen(Qt::NoPen);
            p->setBrush(colors[n - 1]);
            p->drawEllipse(c);
            QFont f = font;
            f.setPixelSize(int(c.height() * 0.7));
            f.setBold(true);
            p->setFont(f);
            p->setPen(Qt::white);
            p->drawText(c, Qt::AlignCenter, QString::number(n));
        } else if (group == QLatin1String("progress")) {
            const int n = qBound(1, m->markName().toInt(), 9);
            p->setPen(QPen(QColor("#2e7d32"), 1.2));
            p->setBrush(Qt::white);
            p->drawEllipse(c);
            p->setBrush(QColor("#43a047"));
            p->setPen(Qt::NoPen);
            p->drawPie(c.adjusted(1.5, 1.5, -1.5, -1.5), 90 * 16, -int(360 * 16 * (n - 1) / 8.0));
        } else {
            const uint h = qHash(group + m->markName());
            const QColor col = QColor::fromHsv(int(h % 360), 150, 210);
            p->setPen(QPen(col.darker(130), 1));
            p->setBrush(col);
            if (group == QLatin1String("flag")) {
                QPolygonF flag;
                flag << c.topLeft() << QPointF(c.right(), c.top() + c.height() * 0.3)
                     << QPointF(c.left() + 2, c.top() + c.height() * 0.6);
                p->drawPolygon(flag);
                p->drawLine(c.topLeft(), c.bottomLeft());
            } else if (group == QLatin1String("star")) {
                QPolygonF star;
                for (int i = 0; i < 10; ++i) {
                    const double rr = (i % 2 ? 0.42 : 1.0) * c.width() / 2;
                    const double a = -M_PI / 2 + i * M_PI / 5;
                    star << c.center() + QPointF(rr * std::cos(a), rr * std::sin(a));
                }
                p->drawPolygon(star);
            } else {
                p->drawRoundedRect(c, 3, 3);
                QFont f = font;
                f.setPixelSize(int(c.height() * 0.65));
                p->setFont(f);
                p->setPen(Qt::white);
                p->drawText(c, Qt::AlignCenter, m->markName().left(1).toUpper());
            }
        }
    }
    p->restore();
}

void drawIcon(QPainter* p, int code, const QRectF& r, const QColor& color)
{
    p->save();
    p->setPen(QPen(color, 1.3));
    p->setBrush(Qt::NoBrush);
    const QRectF c = r.adjusted(2, 2, -2, -2);
    switch (code) {
    case 801: { // note: page with lines
        p->drawRect(c);
        for (int i = 1; i <= 3; ++i)
            p->drawLine(QPointF(c.left() + 2, c.top() + i * c.height() / 4),
                        QPointF(c.right() - 2, c.top() + i * c.height() / 4));
        break;
    }
    case 803: { // hyperlink: two links
        p->drawRoundedRect(QRectF(c.left(), c.center().y() - 2.5, c.width() * 0.6, 5), 2.5, 2.5);
        p->drawRoundedRect(QRectF(c.left() + c.width() * 0.4, c.center().y() - 2.5, c.width() * 0.6, 5), 2.5, 2.5);
        break;
    }
    case 802: // attachment: paper clip
        p->drawRoundedRect(QRectF(c.center().x() - 2.5, c.top(), 5, c.height()), 2.5, 2.5);
        p->drawLine(QPointF(c.center().x(), c.top() + 3), QPointF(c.center().x(), c.bottom() - 3));
        break;
    case 800: // comment: bubble
        p->drawRoundedRect(c.adjusted(0, 0, 0, -3), 3, 3);
        p->drawLine(QPointF(c.left() + 3, c.bottom() - 3), QPointF(c.left() + 2, c.bottom()));
        break;
    case 804: // task: check box
        p->drawRect(c);
        p->drawPolyline(QPolygonF() << QPointF(c.left() + 2, c.center().y()) << QPointF(c.center().x() - 1, c.bottom() - 2)
                                    << QPointF(c.right() - 1, c.top() + 2));
        break;
    case 805: // slide: a screen on its stand
        p->drawRect(c.adjusted(0, 0, 0, -4));
        p->drawLine(QPointF(c.center().x(), c.bottom() - 4), QPointF(c.center().x(), c.bottom()));
        p->drawLine(QPointF(c.center().x() - 3, c.bottom()), QPointF(c.center().x() + 3, c.bottom()));
        break;
    default: // topic link: arrow out of a box
        p->drawRect(c.adjusted(0, 3, -3, 0));
        p->drawLine(c.center(), c.topRight());
        break;
    }
    p->restore();
}

bool isVertical(int rule)
{
    using namespace rflayout;
    switch (rule) {
    case Top: case Bottom: case TreeMap: case ReverseTreeMap: case Stagger: case StaggerUp: case TopBottom:
    case Wall: case VTimeline:
        return true;
    default:
        return false;
    }
}

void drawToggle(QPainter* p, JXMMShape* t, PageEngine* e, bool hovered, unsigned flags)
{
    if (t->subShapeNum() == 0)
        return;
    const bool collapsed = t->isCollapsed();
    if (!collapsed && !hovered && !(flags & MapPainter::Toggles))
        return;
    if ((flags & MapPainter::Output) && !(flags & MapPainter::Toggles))
        return;
    const int node = e->nodeOf(t);
    const int rule = node >= 0 ? e->tree.node(node).rule : rflayout::Right;
    const QRectF r = t->rect();
    QPointF c;
    if (isVertical(rule))
        c = rule == rflayout::Top || rule == rflayout::ReverseTreeMap || rule == rflayout::StaggerUp
            ? QPointF(r.center().x(), r.top() - 9) : QPointF(r.center().x(), r.bottom() + 9);
    else if (rule >= rflayout::TreeMap && rule <= rflayout::RightTreeMap)
        c = QPointF(r.left() + 8, r.bottom() + 9);
    else
        c = t->m_layoutSide < 0 && t->parentId() ? QPointF(r.left() - 9, r.center().y())
                                                 : QPointF(r.right() + 9, r.center().y());
    const TopicStyle st = ThemeStyle::topicStyle(t);
    p->save();
    p->setPen(QPen(st.branchColor, 1.2));
    p->setBrush(Qt::white);
    p->drawEllipse(c, 7, 7);
    p->setPen(st.branchColor.darker(120));
    if (collapsed) {
        // More than the badge can hold reads "99+", never a smaller number.
        const int count = t->allBranchShapes(false).size();
        const QString text = MapPainter::foldedCountText(count);
        QFont f;
        f.setPixelSize(9);
        p->setFont(f);
        // The ink of the text stays inside the ring: wider text is drawn smaller.
        const QRectF ink = QFontMetricsF(f).tightBoundingRect(text);
        const double fit = MapPainter::foldedCountScale(ink.size());
        p->translate(c);
        p->scale(fit, fit);
        p->drawText(QRectF(-7 / fit, -7 / fit, 14 / fit, 14 / fit), Qt::AlignCenter, text);
    } else {
        p->drawLine(c + QPointF(-3.5, 0), c + QPointF(3.5, 0));
    }
    p->restore();
}

// Which way a branch leaves its parent: as the layout hung the topic, so the
// elbows of a row of children below (an org chart) meet between the rows;
// other placements go by the line's own slope.
bool horizontalBranch(const JXMMShape* t, QPointF a, QPointF b)
{
    if (const PageEngine* e = PageEngine::peek(t->page())) {
        const int n = e->nodeOf(t);
        if (n >= 0) {
            const rflayout::LayoutNode& ln = e->tree.node(n);
            const int parentRule = ln.parent >= 0 ? e->tree.node(ln.parent).rule : -1;
            const bool fishbone = parentRule == rflayout::RightFishbone || parentRule == rflayout::LeftFishbone;
            if (ln.attach == rflayout::AttachRight || ln.attach == rflayout::AttachLeft)
                return true;
            if ((ln.attach == rflayout::AttachDown || ln.attach == rflayout::AttachUp) && !fishbone)
                return false;
        }
    }
    return std::abs(b.x() - a.x()) >= std::abs(b.y() - a.y()) * 0.5 && a.x() != b.x();
}

// The theme's styles of the levels and branches met in one drawing (a page's
// theme is the same all through it).
class ThemeLooks
{
public:
    explicit ThemeLooks(const JXPage* page) : m_page(page) {}
    const TopicStyle& of(const JXMMShape* t)
    {
        const std::pair<int, int> key(t->levelIndexTheme(), ThemeStyle::branchIndex(t));
        for (const auto& [k, style] : m_looks)
            if (k == key)
                return style;
        m_looks.emplace_back(key, ThemeStyle::themeStyle(m_page, key.first, key.second));
        return m_looks.back().second;
    }

    // The pen of branch lines of this colour, width and dash: one made for
    // all of them, as a fan's thousand lines share it.
    const QPen& branchPen(const QColor& color, double width, int dash)
    {
        const Qt::PenStyle style = dash > 1 ? Qt::PenStyle(qBound(2, dash, 5)) : Qt::SolidLine;
        for (const QPen& pen : m_pens)
            if (pen.color() == color && pen.widthF() == width && pen.style() == style)
                return pen;
        if (m_pens.size() >= 8)
            m_pens.pop_back();
        m_pens.emplace_front(QBrush(color), width, style, Qt::RoundCap, Qt::RoundJoin);
        return m_pens.front();
    }

private:
    const JXPage* m_page;
    std::deque<std::pair<std::pair<int, int>, TopicStyle>> m_looks;
    std::deque<QPen> m_pens;
};

void drawConnector(QPainter* p, JXMMShape* t, bool hand, ThemeLooks& looks)
{
    if (!t->parentId() || t->m_connectorFrom == t->m_connectorTo || t->type() == JXKind::SummaryTopic)
        return;
    const BranchStyle line = ThemeStyle::branchStyle(t, looks.of(t));
    if (line.connector == 11)
        return;
    const QPointF a = t->m_connectorFrom, b = t->m_connectorTo;
    const bool h = t->type() == JXKind::Callout ? true : horizontalBranch(t, a, b);
    if (t->type() == JXKind::Callout) {
        const QPen pen = sharedPen(QPen(line.color, 1, Qt::DashLine));
        paintOrRecord(p, QRectF(a, b).normalized(), pen.widthF(), pen.isCosmetic(), [pen, a, b](QPainter* q) {
            q->setPen(pen);
            q->drawLine(a, b);
        });
        return;
    }
    if (line.connector == 4 || line.thickness > 0) {
        const double w = line.thickness > 0 ? line.thickness + line.width : line.width * 3;
        QPainterPath path = ConnectorGeometry::taperedPath(a, b, w, h);
        if (hand)
            path = handDrawn(path, t->id());
        paintOrRecord(p, path.controlPointRect(), -1, false,
                      [path, color = line.color](QPainter* q) { q->fillPath(ownPath(path), color); });
        return;
    }
    const QPen pen = looks.branchPen(line.color, line.width, line.dash);
    const QPainterPath path = ConnectorGeometry::branchPath(a, b, line.connector, h);
    strokePath(p, path, pen, hand, t->id());
    if (line.arrow > 0)
        drawArrow(p, path, line.color, 4 + line.width * 2);
}

void drawRelationship(QPainter* p, JXRelatConnector* rel, bool hand, bool selected)
{
    JXItem* a = rel->fromItem();
    JXItem* b = rel->toItem();
    if (!a || !b)
        return;
    const TopicStyle st = ThemeStyle::shapeStyleOf(rel);
    const QPainterPath path = ConnectorGeometry::relationshipPath(rel);
    QPen pen = linePen(st.line);
    strokePath(p, path, pen, hand, rel->id());
    if (st.line.endArrow.type > 0)
        drawArrow(p, path, pen.color(), 6 + pen.widthF() * 2);
    if (st.line.beginArrow.type > 0)
        drawArrow(p, path.toReversed(), pen.color(), 6 + pen.widthF() * 2);
    if (JXText* text = rel->text())
        if (!text->plainText().isEmpty()) {
            const QFont f = ThemeStyle::themeStyle(rel->page(), ThemeLevel::Relationship, -1).font;
            const QSizeF ts = TextMetrics::measure(text, f);
            const_cast<JXText*>(text)->setCachedSize(ts);
            const QPointF mid = path.pointAtPercent(0.5);
            const QRectF tr(mid - QPointF(ts.width() / 2, ts.height() / 2), ts);
            p->fillRect(tr.adjusted(-3, -1, 3, 1), ThemeStyle::pageBackground(rel->page()));
            drawPlainText(p, text->htmlText(), f, tr, text->tempWrapWidth(), 4, pen.color().darker(130));
        }
    if (selected) {
        QPointF c1, c2;
        ConnectorGeometry::relationshipPath(a->rect(), b->rect(), rel->control1, rel->control2, &c1, &c2);
        p->setPen(QPen(ColorUtil::s_selectMMShape, 1, Qt::DotLine));
        p->drawLine(path.pointAtPercent(0), c1);
        p->drawLine(path.pointAtPercent(1), c2);
        p->setPen(QPen(ColorUtil::s_selectMMShape, 1.5));
        p->setBrush(Qt::white);
        p->drawEllipse(c1, 4, 4);
        p->drawEllipse(c2, 4, 4);
    }
}

void drawBoundary(QPainter* p, JXBoundary* b, PageEngine* e, bool hand)
{
    const TopicStyle st = ThemeStyle::shapeStyleOf(b);
    const QRectF r = b->rect();
    if (r.isEmpty())
        return;
    if (b->type() == JXKind::Boundary) {
        const QPainterPath path = ConnectorGeometry::shapePath(r, st.shape, 10);
        if (!st.fill.isNone())
            st.fill.fillPath(*p, path, r);
        strokePath(p, path, linePen(st.line), hand, b->id());
    } else {
        JXMMShape* ref = b->referenceTopic();
        int dir = 1;
        if (ref) {
            const int n = e->nodeOf(ref);
            const int attach = n >= 0 ? e->tree.node(n).attach : rflayout::AttachRight;
            if (attach == rflayout::AttachLeft || attach == rflayout::AttachTreeLeft)
                dir = -1;
            else if (attach == rflayout::AttachDown)
                dir = 2;
            else if (attach == rflayout::AttachUp)
                dir = -2;
        }
        strokePath(p, ConnectorGeometry::bracePath(r, dir), linePen(st.line), hand, b->id());
    }
    if (JXText* t = b->text())
        if (b->type() == JXKind::Boundary && !t->plainText().isEmpty()) {
            const QFont f = ThemeStyle::themeStyle(b->page(), ThemeLevel::Boundary, -1).font;
            const QSizeF ts = TextMetrics::measure(t, f);
            const QRectF tr(r.left() + 8, r.top() - ts.height() - 2, ts.width(), ts.height());
            drawPlainText(p, t->htmlText(), f, tr, t->tempWrapWidth(), 1, st.line.getColor().qColor());
        }
}

// The painted part of the device, in the painter's coordinates before the
// world transform.
QRect paintedArea(const QPainter* p)
{
    QRect area(0, 0, p->device()->width(), p->device()->height());
    if (p->hasClipping())
        area &= p->worldTransform().mapRect(p->clipBoundingRect()).toAlignedRect();
    return area;
}

// Helper threads of the drawings that split their work (the painting thread
// takes a share too), made once and kept waiting between drawings.
class PaintHelpers
{
public:
    static PaintHelpers& instance()
    {
        static PaintHelpers helpers;
        return helpers;
    }
    ~PaintHelpers()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_all();
        for (std::thread& t : m_threads)
            t.join();
    }
    // Runs work(i) for every i below n, on the calling thread and up to
    // `helpers` others; returns when all are done. The calling thread first
    // runs `first`, if any, while the others start. A drawing on another
    // thread meanwhile does its work alone.
    void run(int helpers, int n, const std::function<void(int)>& work, const std::function<void()>& first = {})
    {
        helpers = std::min(helpers, first ? n : n - 1);
        std::unique_lock<std::mutex> busy(m_running, std::try_to_lock);
        if (helpers <= 0 || !busy.owns_lock()) {
            if (first)
                first();
            for (int i = 0; i < n; ++i)
                work(i);
            return;
        }
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            while (int(m_threads.size()) < helpers)
                m_threads.emplace_back(&PaintHelpers::loop, this, int(m_threads.size()));
            m_work = &work;
            m_next = 0;
            m_count = n;
            m_wanted = helpers;
            m_active = helpers;
            ++m_round;
        }
        m_wake.notify_all();
        if (first)
            first();
        take();
        std::unique_lock<std::mutex> lock(m_mutex);
        m_done.wait(lock, [this] { return m_active == 0; });
        m_work = nullptr;
    }

private:
    void take()
    {
        for (int i = m_next++; i < m_count; i = m_next++)
            (*m_work)(i);
    }
    void loop(int index)
    {
        unsigned seen = 0;
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [&] { return m_stop || m_round != seen; });
            if (m_stop)
                return;
            seen = m_round;
            if (index >= m_wanted)
                continue;
            lock.unlock();
            take();
            lock.lock();
            if (--m_active == 0)
                m_done.notify_all();
        }
    }

    std::mutex m_running;   // one split drawing at a time
    std::mutex m_mutex;
    std::condition_variable m_wake, m_done;
    std::vector<std::thread> m_threads;
    const std::function<void(int)>* m_work = nullptr;
    std::atomic<int> m_next{0};
    int m_count = 0;
    int m_wanted = 0;
    int m_active = 0;
    unsigned m_round = 0;
    bool m_stop = false;
};

// The recorded lines as the bands read them: the painting thread adds to
// them while the bands draw those added before. They never move once added.
class LineFeed
{
public:
    explicit LineFeed(size_t most) : m_chunks(most / kChunk + 1) {}
    void add(LineOp&& op)
    {
        const size_t n = m_added;
        if (n % kChunk == 0)
            m_chunks[n / kChunk].reset(new LineOp[kChunk]);
        m_chunks[n / kChunk][n % kChunk] = std::move(op);
        m_added = n + 1;
        m_shown.store(n + 1, std::memory_order_release);
    }
    void finish() { m_finished.store(true, std::memory_order_release); }
    // Calls fn with every line in order, waiting for those still to come.
    template<typename F>
    void forEach(F fn) const
    {
        size_t k = 0;
        for (;;) {
            const bool finished = m_finished.load(std::memory_order_acquire);
            const size_t shown = m_shown.load(std::memory_order_acquire);
            if (k == shown) {
                if (finished)
                    return;
                std::this_thread::yield();
                continue;
            }
            for (; k < shown; ++k)
                fn(static_cast<const LineOp&>(m_chunks[k / kChunk][k % kChunk]));
        }
    }

private:
    static constexpr size_t kChunk = 256;
    std::vector<std::unique_ptr<LineOp[]>> m_chunks;
    size_t m_added = 0;
    std::atomic<size_t> m_shown{0};
    std::atomic<bool> m_finished{false};
};

// Cuts the recorded solid lines to the drawn area, on several threads.
void cutRecordedLines(const QPainter* p, std::vector<LineJob>& jobs, int helpers)
{
    if (jobs.empty())
        return;
    const QTransform toDevice = p->transform();
    const bool raster = rasterTarget(p);
    const QRectF area = s_drawnRect;
    // in runs of lines, so that a thread takes a next run cheaply
    constexpr int kRun = 16;
    const int runs = int((jobs.size() + kRun - 1) / kRun);
    PaintHelpers::instance().run(helpers, runs, [&](int run) {
        const size_t end = std::min(jobs.size(), size_t(run + 1) * kRun);
        for (size_t j = size_t(run) * kRun; j < end; ++j)
            jobs[j].cut = cutToArea(area, toDevice, raster, jobs[j].path, jobs[j].pen);
    });
}

// The most lines the cut lines give (see keepCutLines).
size_t mostKeptLines(const std::vector<LineOp>& ops, const std::vector<LineJob>& jobs)
{
    size_t most = ops.size();
    for (const LineJob& job : jobs)
        most += job.cut.whole ? 2 : 2 * kLineBands;
    return most;
}

// Keeps the pieces of the cut lines in drawing order and adds what is
// stroked of them, with the other recorded lines, to `feed`.
void keepCutLines(QPainter* p, std::vector<LineOp>& ops, const std::vector<LineJob>& jobs, LineFeed& feed)
{
    const QTransform toDevice = p->transform();
    const bool raster = rasterTarget(p);
    std::vector<LineOp> recorded;
    std::vector<const LinePiece*> kept;
    const double scale = std::sqrt(std::abs(toDevice.determinant()));
    const int height = p->device()->height();
    QPen flatOf(Qt::NoPen), flat;
    s_lineOps = &recorded;
    auto pass = [&](int band) {
        for (LineOp& op : recorded) {
            op.band = band;
            feed.add(std::move(op));
        }
        recorded.clear();
    };
    for (LineOp& op : ops) {
        if (op.job < 0) {
            feed.add(std::move(op));
            continue;
        }
        const LineJob& job = jobs[size_t(op.job)];
        if (job.cut.whole) {
            strokeParts(p, DrawnPart{job.path, {}}, job.pen);
            pass(-1);
            continue;
        }
        kept.clear();
        const double deviceWidth = job.pen.widthF() * scale;
        const PieceLook look = pieceLook(job.pen);
        for (const LinePiece& piece : job.cut.pieces) {
            if (raster && strokedAlready(piece.device, piece.box, look, deviceWidth))
                continue;
            kept.push_back(&piece);
            ++s_strokedCount;
        }
        // one flat-capped pen for the lines of one pen, as for their pen
        if (!(flatOf == job.pen)) {
            flatOf = job.pen;
            flat = flatCapped(job.pen);
        }
        // Each band strokes the pieces that reach into it only: a piece
        // elsewhere adds no pixel there, and its stroke would cost as much.
        const double grow = (job.pen.isCosmetic() ? job.pen.widthF() : deviceWidth) * 2 + 2;
        for (int b = 0; b < kLineBands; ++b) {
            const double top = height * b / kLineBands, bottom = height * (b + 1) / kLineBands;
            DrawnPart part;
            for (const LinePiece* piece : kept) {
                const QRectF& box = piece->box;
                if (box.bottom() + grow < top || box.top() - grow > bottom)
                    continue;
                (piece->capHidden ? part.cut : part.ends).addPolygon(piece->page);
            }
            strokeParts(p, part, job.pen, &flat);
            pass(b);
        }
    }
    s_lineOps = nullptr;
    feed.finish();
}

// How the lines of a drawing on `p` are drawn: 0 straight onto it, else
// through a layer in bands, on that many threads. On a plain screen-like
// raster target every drawing goes through the layer, so that a part
// repainted looks exactly as in a whole paint.
// The processors this program may run on (fewer than the machine's when
// it is bound to some); with two or fewer the window's thread and the
// display server keep them busy, and band threads only wait for them.
int processorsForBands()
{
    int n = QThread::idealThreadCount();
#ifdef __linux__
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof(set), &set) == 0)
        n = std::min(n, CPU_COUNT(&set));
#endif
    return n <= 2 ? 1 : n;
}

int lineBandsFor(const QPainter* p)
{
    // asking the system for its processors takes longer than a small drawing
    static const int processors = processorsForBands();
    const int wanted = s_lineBands > 0 ? s_lineBands : std::min(kLineBands, processors);
    if (wanted < 2 || s_lineOps)
        return 0;
    const QPaintEngine* engine = p->paintEngine();
    const QPaintDevice* device = p->device();
    if (!engine || engine->type() != QPaintEngine::Raster || !device || device->devicePixelRatioF() != 1.0
        || p->compositionMode() != QPainter::CompositionMode_SourceOver || p->opacity() != 1.0)
        return 0;
    const QRect area = paintedArea(p);
    return area.width() * area.height() < 512 * 256 ? 1 : wanted;
}

// Plays the recorded lines into a transparent layer of the device's size,
// each band of the painted area on a thread of its own, and lays the layer
// over `p`. A pixel is always drawn in the same band, from the same row, so
// a part repainted comes out as it does in a whole paint.
// The bands draw the lines as `produce` adds them to `feed`, on the
// painting thread meanwhile.
void paintLineBands(QPainter* p, const LineFeed& feed, int bands, const std::function<void()>& produce,
                    const std::function<void()>& alongside)
{
    const QTransform world = p->worldTransform();
    const QRect area = paintedArea(p);
    if (area.isEmpty()) {
        produce();
        return;
    }

    const QSize size(p->device()->width(), p->device()->height());
    thread_local std::vector<uchar> kept;
    const qsizetype perLine = qsizetype(size.width()) * 4;
    if (kept.size() < size_t(perLine * size.height()))
        kept.resize(size_t(perLine * size.height()));
    uchar* bits = kept.data();   // the painting thread's, in every band
    std::vector<QRect> rects;
    std::vector<int> tops;   // of the whole band each part lies in
    std::vector<int> indices;
    for (int i = 0; i < kLineBands; ++i) {
        const int top = size.height() * i / kLineBands, bottom = size.height() * (i + 1) / kLineBands;
        const QRect band = QRect(0, top, size.width(), bottom - top) & area;
        if (!band.isEmpty()) {
            rects.push_back(band);
            tops.push_back(top);
            indices.push_back(i);
        }
    }
    const int threads = std::min(bands, int(rects.size()));
    s_lastBands = threads;
    const QPainter::RenderHints hints = p->renderHints();
    auto play = [&](int i) {
        s_inBand = true;
        const QRect band = rects[size_t(i)];
        const int top = tops[size_t(i)];
        // an image of its own over the rows of its band (the painter's
        // work is bounded by its image), always from the band's first row
        QImage layer(bits + top * perLine, size.width(), band.bottom() + 1 - top, int(perLine),
                     QImage::Format_ARGB32_Premultiplied);
        for (int y = band.top(); y <= band.bottom(); ++y)
            std::fill_n(reinterpret_cast<quint32*>(bits + y * perLine) + band.left(), band.width(), 0u);
        QPainter q(&layer);
        q.setClipRect(band.translated(0, -top));
        q.setRenderHints(hints);
        QTransform t = world;
        t *= QTransform::fromTranslate(0, -top);
        q.setWorldTransform(t);
        const QRectF reach(band);
        const int index = indices[size_t(i)];
        feed.forEach([&](const LineOp& op) {
            if ((op.band < 0 || op.band == index) && op.reach.intersects(reach))
                op.paint(&q);
        });
        q.end();
        s_inBand = false;
    };
    // what is left to do meanwhile goes to the thread that is done first
    const int parts = int(rects.size());
    PaintHelpers::instance().run(
        threads, parts + 1,
        [&](int i) {
            if (i < parts)
                play(i);
            else
                alongside();
        },
        produce);
    const QImage layer(bits, size.width(), size.height(), int(perLine), QImage::Format_ARGB32_Premultiplied);
    p->save();
    p->resetTransform();
    p->drawImage(area.topLeft(), layer, area);
    p->restore();
}

} // namespace

void MapPainter::drawMarkIcon(QPainter* p, JXMark* mark, const QRectF& r, const QFont& font, const QColor& accent)
{
    if (p && mark)
        drawMark(p, mark, r, font, accent);
}

void MapPainter::drawTopic(QPainter* p, JXMMShape* t, unsigned flags)
{
    const TopicStyle st = ThemeStyle::topicStyle(t);
    const QRectF r = t->rect();
    const JXPage* page = t->page();
    const bool hand = page && page->effectIndex() == 1;
    const QPainterPath shape = ConnectorGeometry::shapePath(r, st.shape, st.line.cornerRadius);
    const bool open = ConnectorGeometry::isOpenShape(st.shape);
    if (!open && !st.shadow.isNone()) {
        QColor sc = st.shadow.getColor().qColor();
        if (!sc.isValid())
            sc = QColor(0, 0, 0, 60);
        const QPointF off(st.shadow.xOffset, st.shadow.yOffset);
        p->fillPath(shape.translated(off), sc);
    }
    if (!open && !st.fill.isNone())
        st.fill.fillPath(*p, shape, r);
    if (st.shape == 4) {
        QPen pen(st.branchColor, std::max(1.0, st.branchWidth), Qt::SolidLine, Qt::RoundCap);
        strokePath(p, shape, pen, hand, t->id());
    } else if (!open && !st.line.paint.isNone() && st.line.width > 0) {
        strokePath(p, shape, linePen(st.line), hand, t->id());
    }
    const TopicParts parts = topicParts(t);
    const bool fast = flags & Thumbnail;
    // what the topic's tags and tables lie on, looked up only for them
    QColor under;
    const auto ground = [&]() {
        if (!under.isValid()) {
            const QColor pageGround = ThemeStyle::pageBackground(page);
            under = !open && !st.fill.isNone() ? ColorUtil::over(st.fill.getColorAt(0).qColor(), pageGround) : pageGround;
        }
        return under;
    };
    for (const auto& pic : parts.pictures) {
        const QPixmap pix = pic.first->pixmap();
        if (pix.isNull())
            continue;
        const JXTable* table = pic.first->getTable();
        if (table && table->width > 0 && table->height > 0 && vectorOutput(p)) {
            // the cells' text stays text
            const double s = UnitUtil::dpiScale();
            TablePainter::Look look;
            const QColor g = ground();
            look.textColor = [table, g](const JXTableCell& c) { return TextOnFill::cellText(*table, c, g); };
            look.searchableText = keepsText(p);
            p->save();
            p->translate(pic.second.topLeft());
            p->scale(pic.second.width() / (table->width * s), pic.second.height() / (table->height * s));
            TablePainter::paint(*p, *table, s, look);
            p->restore();
        } else if (table && !TextOnFill::tableReads(*table, ground())) {
            // recoloured once per picture and ground
            static thread_local QHash<QPair<qint64, QRgb>, QImage> recoloured;
            const QPair<qint64, QRgb> key(pix.cacheKey(), ground().rgba());
            auto it = recoloured.find(key);
            if (it == recoloured.end()) {
                if (recoloured.size() > 32)
                    recoloured.clear();
                it = recoloured.insert(key, TextOnFill::readableTable(pix.toImage(), *table, ground()));
            }
            p->drawImage(pic.second, *it, QRectF(it->rect()));
        } else {
            p->drawPixmap(pic.second, pix, QRectF(pix.rect()));
        }
    }
    for (const auto& m : parts.marks)
        drawMark(p, m.first, m.second, parts.font, st.branchColor, m.first->isTextMark() ? ground() : QColor());
    if (!parts.numberLabel.isEmpty()) {
        setPageFont(p, parts.font);
        p->setPen(st.textColor);
        p->drawText(parts.number, Qt::AlignLeft | Qt::AlignVCenter, parts.numberLabel);
    }
    if (JXText* text = t->text()) {
        const QString html = text->htmlText();
        if (fast || TextMetrics::isPlainHtml(html)) {
            drawPlainText(p, html, parts.font, parts.text, text->tempWrapWidth(), text->alignment(), st.textColor);
        } else {
            const QFont font = keepsText(p) ? searchableFont(parts.font) : parts.font;
            std::unique_ptr<QTextDocument> doc(TextMetrics::richDocument(html, font, text->tempWrapWidth()));
            p->save();
            p->translate(parts.text.topLeft());
            QAbstractTextDocumentLayout::PaintContext ctx;
            ctx.palette.setColor(QPalette::Text, st.textColor);
            doc->documentLayout()->draw(p, ctx);
            p->restore();
        }
    }
    for (const auto& ic : parts.icons)
        drawIcon(p, ic.first, ic.second, st.textColor);
}

bool MapPainter::vectorOutput(const QPainter* p)
{
    const QPaintEngine* engine = p ? p->paintEngine() : nullptr;
    if (!engine)
        return false;
    switch (engine->type()) {
    case QPaintEngine::Pdf:
    case QPaintEngine::SVG:
    case QPaintEngine::PostScript:
    case QPaintEngine::Picture:
        return true;
    default:
        return false;
    }
}

bool MapPainter::keepsText(const QPainter* p)
{
    const QPaintEngine* engine = p ? p->paintEngine() : nullptr;
    return engine && engine->type() == QPaintEngine::Pdf;
}

QFont MapPainter::searchableFont(const QFont& font)
{
    // Qt shapes text with letter spacing without ligatures; 100 % keeps every
    // advance and the kerning, so the text keeps the width it was measured with.
    QFont f = font;
    f.setLetterSpacing(QFont::PercentageSpacing, 100);
    return f;
}

void MapPainter::setPageFont(QPainter* p, const QFont& font)
{
    // A point size is turned into pixels at the device's resolution, while the
    // layout measured it at the screen's; the painter's transform does the rest.
    const QPaintDevice* device = p->device();
    const int dpi = device ? device->logicalDpiY() : 0;
    const int layoutDpi = qt_defaultDpiY();
    const QFont base = keepsText(p) ? searchableFont(font) : font;
    if (font.pointSizeF() <= 0 || dpi <= 0 || dpi == layoutDpi) {
        p->setFont(base);
        return;
    }
    QFont f = base;
    f.setPointSizeF(font.pointSizeF() * layoutDpi / dpi);
    p->setFont(f);
}

void MapPainter::ensureLaidOut(JXPage* page)
{
    PageEngine* e = PageEngine::peek(page);
    JXMMShape* c = page->centerTopic(true);
    if (!e || !e->pendingAdds.isEmpty() || (c && c->m_layoutDirty))
        JXLayoutMindmap::reLayoutMindMap(page);
}

void MapPainter::draw(QPainter* p, JXPage* page, const QRectF& pageRect, unsigned flags, JXView* view,
                      const JXOpeObject* only)
{
    s_visited = 0;
    if (!p || !page)
        return;
    ensureLaidOut(page);
    PageEngine* e = PageEngine::of(page);
    const bool output = flags & Output;
    const bool hand = page->effectIndex() == 1;
    p->save();
    p->setRenderHint(QPainter::Antialiasing, !(flags & Thumbnail));
    p->setRenderHint(QPainter::TextAntialiasing, true);
    p->setRenderHint(QPainter::SmoothPixmapTransform, (flags & Quality) != 0);

    if (!(flags & NoBackground)) {
        const JXPaint& fill = page->fill();
        if (!fill.isNone())
            fill.fillRect(pageRect, p);
        else
            p->fillRect(pageRect, ThemeStyle::pageBackground(page));
    }
    if (JXDocument* doc = page->document())
        if ((flags & Watermark) || !output)
            if (doc->watermark.kind != 0)
                doc->watermark.draw(p, nullptr, flags, pageRect);

    std::vector<void*> objs = e->grid.query(pageRect);
    s_drawnRect = pageRect;
    s_strokedPieces.clear();
    s_strokedCount = 0;
    s_unseenLines = 0;
    // Only one branch (rendering of a selection).
    QSet<const JXObject*> keep;
    if (only) {
        QVector<JXItem*> items;
        if (JXMultiSel* ms = const_cast<JXOpeObject*>(only)->objToMultiSel())
            items = ms->items();
        else if (JXItem* it = const_cast<JXOpeObject*>(only)->objToItem())
            items.append(it);
        for (JXItem* it : items) {
            keep.insert(it);
            if (JXMMShape* t = it->objToMMShape())
                if (flags & WholeBranch)
                    for (JXMMShape* d : t->allBranchShapes(false, true))
                        keep.insert(d);
        }
    }
    auto wanted = [&](void* o) { return !only || keep.contains(static_cast<JXObject*>(o)); };

    // Branch connectors under everything else.
    ThemeLooks looks(page);
    std::vector<LineOp> lineOps;
    std::vector<LineJob> lineJobs;
    const int bands = lineBandsFor(p);
    s_lastBands = bands;
    if (bands > 0) {
        s_lineOps = &lineOps;
        s_lineJobs = &lineJobs;
    }
    for (void* o : objs) {
        if (!wanted(o))
            continue;
        auto* obj = static_cast<JXOpeObject*>(o);
        if (JXMMShape* t = obj->objToMMShape())
            if (!only || keep.contains(t->parentShape()))
                drawConnector(p, t, hand, looks);
    }
    s_lineOps = nullptr;
    s_lineJobs = nullptr;
    if (bands > 0 && !lineOps.empty()) {
        cutRecordedLines(p, lineJobs, bands - 1);
        LineFeed feed(mostKeptLines(lineOps, lineJobs));
        // the bands draw the kept lines as they come; the cut lines are
        // freed by the first band done
        paintLineBands(
            p, feed, bands, [&] { keepCutLines(p, lineOps, lineJobs, feed); },
            [&lineJobs] { std::vector<LineJob>().swap(lineJobs); });
    }
    // Fishbone spines.
    for (void* o : objs) {
        auto* obj = static_cast<JXOpeObject*>(o);
        JXMMShape* t = obj->objToMMShape();
        if (!t || !wanted(o) || t->isCollapsed() || !t->subShapeNum())
            continue;
        const int n = e->nodeOf(t);
        if (n < 0)
            continue;
        const int rule = e->tree.node(n).rule;
        if (rule != rflayout::RightFishbone && rule != rflayout::LeftFishbone)
            continue;
        const QRectF ext = t->m_branchRect;
        const double y = t->rect().center().y();
        const TopicStyle st = ThemeStyle::topicStyle(t);
        p->setPen(QPen(st.branchColor, 3, Qt::SolidLine, Qt::RoundCap));
        if (rule == rflayout::LeftFishbone)
            p->drawLine(QPointF(t->rect().right(), y), QPointF(ext.right(), y));
        else
            p->drawLine(QPointF(t->rect().left(), y), QPointF(ext.left(), y));
    }

    JXOpeObject* hovered = nullptr;
    if (view && view->tool())
        hovered = view->tool()->hoveredObject();
    QSet<const JXObject*> selected;
    if (view && view->selection() && !output) {
        if (JXMultiSel* ms = view->selection()->objToMultiSel())
            for (JXItem* it : ms->items())
                selected.insert(it);
        else
            selected.insert(view->selection());
    }

    for (void* o : objs) {
        if (!wanted(o))
            continue;
        auto* obj = static_cast<JXOpeObject*>(o);
        ++s_visited;
        switch (obj->type()) {
        case JXKind::Boundary:
        case JXKind::Summary:
            drawBoundary(p, static_cast<JXBoundary*>(obj), e, hand);
            break;
        case JXKind::Relationship:
            drawRelationship(p, static_cast<JXRelatConnector*>(obj), hand, selected.contains(obj));
            break;
        case JXKind::Picture:
        case JXKind::Clipart:
            if (JXImage* img = obj->objToImage()) {
                const QPixmap pix = img->pixmap();
                if (!pix.isNull())
                    p->drawPixmap(img->rect(), pix, QRectF(pix.rect()));
            }
            break;
        default:
            if (JXMMShape* t = obj->objToMMShape()) {
                // Only its branch line crosses the area (drawn above): the
                // topic, its shadow and its toggle lie outside.
                if (!pageRect.intersects(t->rect().adjusted(-kTopicReach, -kTopicReach, kTopicReach, kTopicReach)))
                    break;
                if (view && view->m_editText && view->m_editText == t->text() && !output) {
                    // the editor covers the text: draw the shape only
                    const TopicStyle st = ThemeStyle::topicStyle(t);
                    const QPainterPath shape = ConnectorGeometry::shapePath(t->rect(), st.shape, st.line.cornerRadius);
                    p->fillPath(shape, JXTool::s_textEditBkColor.isValid() ? JXTool::s_textEditBkColor : QColor(Qt::white));
                } else {
                    drawTopic(p, t, flags);
                }
                drawToggle(p, t, e, !output && hovered == t, flags);
            }
            break;
        }
    }

    if (!output) {
        // Selection and hover outlines.
        p->setBrush(Qt::NoBrush);
        JXItem* ref = nullptr;
        if (view && view->selection())
            if (JXMultiSel* ms = view->selection()->objToMultiSel())
                ref = ms->refItem();
        for (const JXObject* so : selected) {
            JXOpeObject* s = const_cast<JXObject*>(so)->objToOpeObject();
            if (!s || s->type() == JXKind::Relationship)
                continue;
            const QRectF shown = shownRect(s);
            if (!pageRect.intersects(shown.adjusted(-4, -4, 4, 4)))
                continue;
            const QColor c = s == ref ? ColorUtil::s_selectMMRefShape : ColorUtil::s_selectMMShape;
            p->setPen(QPen(c, 2));
            p->drawRoundedRect(shown.adjusted(-3.5, -3.5, 3.5, 3.5), 5, 5);
        }
        if (hovered && !selected.contains(hovered) && hovered->type() != JXKind::Relationship) {
            p->setPen(QPen(ColorUtil::s_hoverMMShape, 1.5));
            p->drawRoundedRect(shownRect(hovered).adjusted(-3, -3, 3, 3), 5, 5);
        }
        if (view && view->tool())
            view->tool()->drawOverlay(p);
    }
    s_drawnRect = QRectF();
    s_strokedPieces.clear();
    p->restore();
}

QString MapPainter::foldedCountText(int hidden)
{
    return hidden > 99 ? QStringLiteral("99+") : QString::number(hidden);
}

double MapPainter::foldedCountScale(const QSizeF& ink)
{
    // the ink box fits in a circle of radius 5.5 (the ring is 7 with its pen)
    const double half = std::hypot(ink.width(), ink.height()) / 2;
    return half > 5.5 ? 5.5 / half : 1.0;
}

int MapPainter::lastVisited()
{
    return s_visited;
}

void MapPainter::setCullsUnseenLines(bool on)
{
    s_cullUnseenLines = on;
}

int MapPainter::lastUnseenLines()
{
    return s_unseenLines;
}

void MapPainter::setLineBands(int bands)
{
    s_lineBands = std::max(0, bands);
}

int MapPainter::lastLineBands()
{
    return s_lastBands;
}

int MapPainter::lastFarPieces()
{
    return s_strokedCount;
}
