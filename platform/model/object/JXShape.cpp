/*
 * Changes a shape's format piece by piece and finds the topics a shape belongs to. A mask number
 * picks the field to copy: setFormat chooses the setter by range, and the setter writes through
 * shapeFormatRef and sets its custom bit, which marks that part as the user's own. The setters
 * neither repaint nor lay out, so that is left to the caller. The topic queries climb the parent
 * links and cache no more than a search hint.
 */
#include "JXShape.h"
#include "JXMMShape.h"
#include "JXPage.h"
#include "JXPath.h"

#include <algorithm>

// Copies the part of a fill that m names, counted from base. Offsets 21 to 40 are the colours of
// single stops and 221 to 240 their alphas, so mask 523 sets the colour of stop 2 and mask 723 its
// alpha. An offset not listed replaces the whole fill.
static void mergePaint(JXPaint& to, const JXPaint& from, int m, int base)
{
    // base 500 for fills; line paints use the same layout at 120/125-127/131/331
    const int rel = m - base;
    if (base == 500) {
        if (rel == 0) { to = from; return; }
        if (rel == 1) { to.setSolidColor(from.getColorAt(0)); return; }
        if (rel == 5) { int p; JXColor fg, bg; from.getHatch(p, fg, bg); int p2; JXColor f2, b2; to.getHatch(p2, f2, b2); to.setHatch(p, to.type() == JXPaint::Pattern ? f2 : fg, to.type() == JXPaint::Pattern ? b2 : bg); return; }
        if (rel == 6) { to.setColorAt(0, from.getColorAt(0)); return; }
        if (rel == 7) { to.setColorAt(1, from.getColorAt(1)); return; }
        if (rel == 8) { to.setAlphaAt(0, from.getAlphaAt(0)); return; }
        if (rel == 9) { to.setAlphaAt(1, from.getAlphaAt(1)); return; }
        if (rel == 10) { to.setAngle(from.angle()); to.setRadialIndex(from.radialIndex()); return; }
        // The target keeps its own stops if it has at least two; with fewer it takes those of the
        // source along with the type.
        if (rel == 11) { to.setType(from.type()); if (to.stopCount() < 2) to.setColors(from.stops()); return; }
        if (rel == 12) { to.setColors(from.stops()); return; }
        if (rel >= 21 && rel < 41) { to.setColorAt(rel - 21, from.getColorAt(rel - 21)); return; }
        if (rel >= 221 && rel < 241) { to.setAlphaAt(rel - 221, from.getAlphaAt(rel - 221)); return; }
        to = from;
        return;
    }
}

QSharedDataPointer<JXShape::SharedFormat> JXShape::defaultFormat()
{
    // This static keeps a reference of its own, so the first write through any shape's pointer
    // finds the data shared and copies it; the default itself stays unchanged.
    static const QSharedDataPointer<SharedFormat> shared(new SharedFormat);
    return shared;
}

void JXShape::setFillFormat(const JXPaint& fill, int mask)
{
    mergePaint(shapeFormatRef().fill, fill, mask, 500);
    m_customBits |= CustomFill;
}

void JXShape::setLineFormat(const JXLineFormat& line, int mask)
{
    // One value changed keeps the others of the line shown so far.
    if (!(m_customBits & CustomLine))
        shapeFormatRef().line = getLineFormat();
    JXLineFormat& l = shapeFormatRef().line;
    switch (mask) {
    case 101: l.width = line.width; break;
    case 102: l.dash = line.dash; break;
    case 103: l.cap = line.cap; break;
    case 104: l.cornerRadius = line.cornerRadius; break;
    case 106: l.beginArrow.size = line.beginArrow.size; break;
    case 107: l.beginArrow.type = line.beginArrow.type; break;
    case 108: l.endArrow.size = line.endArrow.size; break;
    case 109: l.endArrow.type = line.endArrow.type; break;
    case 120: l.paint = line.paint; break;
    case 125: l.paint.setAngle(line.paint.angle()); l.paint.setRadialIndex(line.paint.radialIndex()); break;
    case 126: l.paint.setType(line.paint.type()); if (l.paint.stopCount() < 2) l.paint.setColors(line.paint.stops()); break;
    case 127: l.paint.setColors(line.paint.stops()); break;
    default:
        // Stops are counted from the start of each range: 133 is the colour of stop 2, 333 its
        // alpha.
        if (mask >= 131 && mask < 151)
            l.paint.setColorAt(mask - 131, line.paint.getColorAt(mask - 131));
        else if (mask >= 331 && mask < 351)
            l.paint.setAlphaAt(mask - 331, line.paint.getAlphaAt(mask - 331));
        else
            l = line;
    }
    m_customBits |= CustomLine;
}

void JXShape::setShadowFormat(const JXShadow& s, int mask)
{
    JXShadow& d = shapeFormatRef().shadow;
    switch (mask) {
    case 21:
        // Switching a shadow on takes the whole preset it comes with.
        if (d.kind == 0 && s.kind != 0)
            d = s;
        else
            d.kind = s.kind;
        break;
    // Colour and opacity change separately: 22 keeps the alpha in place, 23 keeps the colour.
    case 22: { JXColor c = s.getColor(); c.setAlpha(d.getColor().alpha()); d.setColor(c); break; }
    case 23: { JXColor c = d.getColor(); c.setAlpha(s.getColor().alpha()); d.setColor(c); break; }
    case 24: d.size = s.size; break;
    case 25: d.angle = s.angle; break;
    case 26: d.blur = s.blur; break;
    case 27: d.xOffset = s.xOffset; break;
    case 28: d.yOffset = s.yOffset; break;
    default: d = s;
    }
    m_customBits |= CustomShadow;
}

void JXShape::setFormat(const JXShapeFormat& fmt, int mask)
{
    if (mask >= 500 && mask <= 898)
        setFillFormat(fmt.fill, mask);
    else if (mask >= 100 && mask <= 498)
        setLineFormat(fmt.line, mask);
    else if (mask >= 20 && mask <= 98)
        setShadowFormat(fmt.shadow, mask);
    else {
        // Masks outside the three ranges, such as 0 or 499, replace the whole format and mark
        // fill, line and shadow as custom. The bits for text and shape stay as they were.
        setShapeFormat(fmt);
        m_customBits |= CustomFill | CustomLine | CustomShadow;
    }
}

bool JXShape::maskNeedsRelayout(unsigned mask)
{
    // Compared as whole values, not bit by bit: 128 alone needs no layout, but 128 | 256 = 384
    // does.
    return !(mask == 128 || mask == 256 || mask == 512 || mask == 1024 || mask == 2048 || mask == 8192);
}

JXMMShape* JXShape::superMMShape() const
{
    // A topic answers with its parent topic, any other shape with the topic it is a child of.
    if (const JXMMShape* t = const_cast<JXShape*>(this)->objToMMShape())
        return t->parentShape();
    JXObject* p = m_parent;
    return (p && !p->isPageObject()) ? p->objToMMShape() : nullptr;
}

JXMMShape* JXShape::topLevelMMShape2(bool) const
{
    JXMMShape* t = const_cast<JXShape*>(this)->objToMMShape();
    if (!t)
        t = superMMShape();
    while (t && t->parentShape())
        t = t->parentShape();
    return t;
}

int JXShape::levelIndexRainbow(int mode) const
{
    // index of the first-level branch this shape belongs to
    JXMMShape* t = const_cast<JXShape*>(this)->objToMMShape();
    if (!t || mode == 0)
        return -1;
    // Stops at the topic directly below the root. The root itself has no parent topic and ends in
    // -1 below.
    while (t && t->parentShape() && t->parentShape()->parentShape())
        t = t->parentShape();
    JXMMShape* root = t ? t->parentShape() : nullptr;
    if (!root)
        return -1;
    // Drawing asks for first-level topics in their order (a strip of the view
    // at a time, often many times each): the search starts at the last one
    // found (a main idea may have a hundred thousand of them).
    thread_local const JXMMShape* lastRoot = nullptr;
    thread_local int last = 0;
    const QVector<uint>& subs = root->subIds();
    const uint* begin = subs.constData();
    const uint* end = begin + subs.size();
    // lastRoot is only compared, never dereferenced, and last is only a starting point, so an
    // outdated pair costs time but not the right answer. With last = 3 and the topic at 1, the
    // search from 3 fails and the one over 0 to 2 finds it.
    const uint* from = lastRoot == root && last < subs.size() ? begin + last : begin;
    const uint* at = std::find(from, end, t->id());
    if (at == end && from != begin) {
        at = std::find(begin, from, t->id());
        if (at == from)
            at = end;
    }
    const int i = at == end ? -1 : int(at - begin);
    lastRoot = root;
    last = qMax(0, i);
    // Mode 2 counts from the nearer end, so five branches give 0, 1, 2, 1, 0; mode 3 alternates 0
    // and 1. A topic not found stays -1 in both.
    if (mode == 2) {
        const int n = root->subShapeNum();
        return qMin(i, n - 1 - i);
    }
    if (mode == 3)
        return i % 2;
    return i;
}

void JXShape::updateRelationshipPos()
{
    if (m_page)
        m_page->addDirtyRect(rect());
}

void JXShape::outlinePath(JXPath& path) const
{
    path.addRect(rect());
    if (shapeFormat().line.cornerRadius > 0)
        path.setCornerRound(shapeFormat().line.cornerRadius);
}
