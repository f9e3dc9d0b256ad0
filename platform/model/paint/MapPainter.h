#pragma once
// Drawing a page with QPainter. The painter's transform maps page units;
// only objects the spatial index finds under the exposed rectangle are drawn.

#include <QRectF>
#include <QString>

class QFont;
class QPainter;
class JXPage;
class JXView;
class JXMMShape;
class JXMark;
class QColor;
class JXOpeObject;

class MapPainter
{
public:
    enum Flag : unsigned {
        NoBackground = 0x8, Output = 0x10, ZoomMatrix = 0x20, Quality = 0x40, Thumbnail = 0x80,
        WholeBranch = 0x1000, Toggles = 0x2000, Watermark = 0x4000, FitSize = 0x8000, UseDpi = 0x40000
    };

    // view may be null (rendering without a canvas).
    static void draw(QPainter* p, JXPage* page, const QRectF& pageRect, unsigned flags, JXView* view,
                     const JXOpeObject* only = nullptr);
    static int lastVisited();   // objects drawn by the last call
    // Pieces of far branch lines the last call stroked (those that cross the
    // area from far outside it; pieces running along a stroked one are not).
    static int lastFarPieces();
    // Threads that rasterize the branch lines of a large drawing, each in a
    // band of it: 0 as the machine has (at most 8), 1 straight onto the
    // painter in one pass.
    static void setLineBands(int bands);
    // Lines whose stroke cannot reach the drawn area left out (the default);
    // off, every line near it is stroked.
    static void setCullsUnseenLines(bool on);
    static int lastUnseenLines();   // lines the last call left out so
    // Bands the last call drew its lines in; 0 straight onto the painter.
    static int lastLineBands();
    static void drawTopic(QPainter* p, JXMMShape* topic, unsigned flags);
    // A mark as a topic shows it: its own picture, else the drawn stand-in.
    static void drawMarkIcon(QPainter* p, JXMark* mark, const QRectF& r, const QFont& font, const QColor& accent);
    // Sets a font measured in page units, whatever the resolution of the
    // painter's device (a printer's is not the screen's).
    static void setPageFont(QPainter* p, const QFont& font);
    // Files that keep their texts (PDF) get each letter as its own glyph, so
    // that a search or a copy finds the words: no ligatures there.
    static bool keepsText(const QPainter* p);
    // Vector output (PDF, SVG, PostScript, a recorded picture): tables are drawn as text, not as their picture.
    static bool vectorOutput(const QPainter* p);
    static QFont searchableFont(const QFont& font);
    // The page rectangle a picture of obj (page, topic or selection) shows:
    // with WholeBranch a topic's whole branch.
    static QRectF pictureArea(JXOpeObject* obj, JXPage* page, unsigned flags);
    // Make sure the page is laid out and indexed before drawing or hit testing.
    static void ensureLaidOut(JXPage* page);
    // Text of a folded branch's badge for its hidden topics.
    static QString foldedCountText(int hidden);
    // Scale that keeps text of this ink size inside the badge's ring.
    static double foldedCountScale(const QSizeF& ink);
};
