// Reading documents, pages and items from XML.
#include "JXDocXml.h"
#include "JXDocXmlPrivate.h"
#include "ShapeOrder.h"
#include "JXHtmlSdk.h"
#include "JXXmlUtil.h"
#include "JXDocument.h"
#include "JXPage.h"
#include "JXMMShape.h"
#include "JXCallout.h"
#include "JXConnector.h"
#include "JXRelatConnector.h"
#include "ThemeManager.h"
#include "JXBoundary.h"
#include "JXImage.h"
#include "JXMark.h"
#include "JXText.h"
#include "JXTable.h"
#include "JXHyperlink.h"
#include "JXAttachment.h"
#include "JXComment.h"
#include "JXTaskInfo.h"
#include "JXMarkGroup.h"
#include "JXMarkData.h"
#include "RuningLog.h"
#include <QDir>
#include <climits>
#include <QFile>
#include <QFileInfo>

using namespace JXXml;

namespace {

// Attributes of the current element by name, with the unknown ones kept apart.
// Names are string literals (their length is known at compile time). An Attrs
// shares the reader's attribute list: let it go before the reader moves to the
// next element, or the reader has to copy the list.
class Attrs
{
public:
    // Copying the attribute list only shares it, as Qt containers are implicitly shared. The loop
    // folds the attribute names into a 64-bit mask, so that find() can turn down most absent names
    // without walking the list. Names from a foreign namespace go into the mask too; that costs
    // find() a wasted walk at worst, because it checks the namespace itself.
    Attrs(const QXmlStreamReader& r) : m_a(r.attributes())
    {
        // const: a non-const walk would detach the list from the reader's
        for (const auto& a : qAsConst(m_a))
            m_bloom |= bit(a.name());
    }
    // N counts the closing zero of the literal, hence N - 1. The returned reference points into
    // the attribute list held here, so it must not outlive this Attrs; s() makes a string of its
    // own.
    template <int N> QStringRef get(const char (&n)[N]) const { return find(QLatin1String(n, N - 1)); }
    QStringRef get(QLatin1String n) const { return find(n); }
    template <int N> bool has(const char (&n)[N]) const { return !find(QLatin1String(n, N - 1)).isNull(); }
    // In the numeric getters def has two uses: it is the result for an absent attribute, and it is
    // passed on as the fallback for the conversion of a present one. b() uses def for an absent
    // attribute only.
    template <int N> double d(const char (&n)[N], double def) const { const QStringRef s = get(n); return s.isNull() ? def : toDouble(s, def); }
    template <int N> int i(const char (&n)[N], int def) const { const QStringRef s = get(n); return s.isNull() ? def : toInt(s, def); }
    template <int N> uint u(const char (&n)[N], uint def) const { const QStringRef s = get(n); return s.isNull() ? def : toUInt(s, def); }
    template <int N> qint64 l(const char (&n)[N], qint64 def) const { const QStringRef s = get(n); return s.isNull() ? def : toInt64(s, def); }
    template <int N> bool b(const char (&n)[N], bool def) const { const QStringRef s = get(n); return s.isNull() ? def : toBool(s); }
    template <int N> QString s(const char (&n)[N]) const { return get(n).toString(); }
    // keep attributes not in the known list
    void keepUnknown(JXObject* o, std::initializer_list<const char*> known) const
    {
        // An attribute with a namespace counts as unknown even when its local name is in the known
        // list, because the plain getters never return it. Comparing the first character first
        // spares most of the full string comparisons.
        for (const auto& a : m_a) {
            bool k = false;
            if (a.namespaceUri().isEmpty()) {
                const QStringRef name = a.name();
                const QChar first = name.isEmpty() ? QChar() : name.at(0);
                for (const char* n : known)
                    if (first == QLatin1Char(n[0]) && name == QLatin1String(n)) {
                        k = true;
                        break;
                    }
            }
            if (!k)
                o->unknownXmlRef().attributes.append(a);
        }
    }
private:
    // one bit per name (length, first and last character): most names asked
    // for are absent and need no comparison at all
    template <class S> static quint64 bit(const S& n)
    {
        // Worked example: "id" gives 2 * 7 + 105 * 3 + 100 = 429, and 429 & 63 is bit 45.
        // Different names can share a bit: "x" gives 487 and "h" gives 423, both bit 39. An empty
        // name takes bit 0.
        const int len = n.size();
        if (!len)
            return 1;
        const uint h = uint(len) * 7u + uint(n.at(0).unicode()) * 3u + uint(n.at(len - 1).unicode());
        return quint64(1) << (h & 63u);
    }
    QStringRef find(QLatin1String name) const
    {
        // A clear bit proves that the name is absent. A set bit may come from another name that
        // shares it, so the list still has to be compared.
        if (!(m_bloom & bit(name)))
            return QStringRef();
        for (const auto& a : m_a)
            if (a.name() == name && a.namespaceUri().isEmpty())
                return a.value();
        return QStringRef();
    }
    QXmlStreamAttributes m_a;
    quint64 m_bloom = 0;
};

QPointF pointOf(const QStringRef& s)
{
    double v[2] = {0, 0};
    toDoubles(s, v, 2);
    return QPointF(v[0], v[1]);
}

bool isName(const QXmlStreamReader& r, const char* n)
{
    return r.name() == QLatin1String(n);
}

// The element readers here are entered on a start element and must leave on its matching end
// element. The caller's loop relies on it: readNextStartElement() returns false at the first end
// element it meets, so a reader that stopped short would end that loop too early. Readers that use
// only attributes therefore finish with this call, while those that loop over children or call
// readElementText() already end in the right place.
void skipElement(QXmlStreamReader& r) { r.skipCurrentElement(); }

// Builds the paint in layers: type and plain values, then gradient stops, then hatch, then
// picture. The order matters, as the hatch takes its two colours from the stops set before it, and
// the stored type is put back after each later layer.
JXPaint readPaint(QXmlStreamReader& r, JXDocXmlReader::Ctx& c)
{
    Attrs a(r);
    JXPaint p;
    p.setType(quint16(a.i("type", 0)));
    p.setAngle(a.i("angle", 0));
    p.setRadialIndex(a.i("radial", 0));
    p.setPlacement(a.i("place", 0));
    p.setFit(a.b("fit", false));
    // The stops are written as "offset:colour" joined by semicolons. An entry without a colon, or
    // with nothing in front of it, is dropped because k has to be above 0.
    QVector<JXGradientStop> stops;
    const QStringRef st = a.get("stops");
    if (!st.isEmpty())
        for (const QStringRef& item : st.split(QLatin1Char(';'))) {
            const int k = item.indexOf(QLatin1Char(':'));
            if (k > 0)
                stops.append(JXGradientStop{float(toDouble(item.left(k))), toColor(item.mid(k + 1))});
        }
    p.setColors(stops);
    // Type and stops are restored after setHatch(), so that the stored values win over whatever
    // that call sets. Pattern 0 means no hatch.
    const int pattern = a.i("pattern", 0);
    if (pattern) {
        const quint16 t = p.type();
        p.setHatch(pattern, p.getColorAt(0), p.getColorAt(1));
        p.setType(t);
        p.setColors(stops);
    }
    const int picNo = a.i("picNo", 0);
    const QString path = a.s("path");
    const QString src = a.s("src");
    // A number, a path or a resource name is each enough to make it a picture. Only a named
    // resource can fail: without a lookup, or when the lookup does not find it, the picture gets
    // empty bytes and the document counts as repaired.
    if (picNo || !path.isEmpty() || !src.isEmpty()) {
        const quint16 t = p.type();
        QByteArray bytes;
        if (!src.isEmpty()) {
            bool found = false;
            bytes = c.res ? c.res(src, &found) : QByteArray();
            if (!found)
                c.repaired = true;
        }
        p.setPicture(picNo, path, bytes);
        p.setType(t);
    }
    skipElement(r);
    return p;
}

JXLineFormat readLine(QXmlStreamReader& r, JXDocXmlReader::Ctx& c)
{
    Attrs a(r);
    JXLineFormat l;
    l.width = float(a.d("w", 1));
    l.cornerRadius = float(a.d("radius", 0));
    l.cap = a.i("cap", 0);
    l.dash = a.i("dash", 0);
    // An arrow head is stored as "type,size": "2,8" gives type 2 and size 8. With "2" alone,
    // p.value(1) is an empty reference and 6.0 goes along as the fallback. When the attribute is
    // absent, the head keeps the defaults of JXLineFormat.
    auto arrow = [&](QLatin1String n, JXArrowHead& h) {
        const QStringRef s = a.get(n);
        if (s.isEmpty())
            return;
        const QVector<QStringRef> p = s.split(QLatin1Char(','));
        h.type = qint16(toInt(p.value(0)));
        h.size = toDouble(p.value(1), 6.0);
    };
    arrow(QLatin1String("ba"), l.beginArrow);
    arrow(QLatin1String("ea"), l.endArrow);
    // This loop ends on the line's own end element, so no skipElement() follows it. Without a
    // paint child the line keeps its default paint.
    while (r.readNextStartElement()) {
        if (isName(r, "paint"))
            l.paint = readPaint(r, c);
        else
            skipElement(r);
    }
    return l;
}

JXShadow readShadow(QXmlStreamReader& r)
{
    Attrs a(r);
    JXShadow s;
    s.kind = quint8(a.i("kind", 0));
    s.size = quint16(a.i("size", 100));
    s.angle = quint16(a.i("angle", 45));
    s.blur = a.d("blur", 4);
    s.xOffset = a.d("dx", 3);
    s.yOffset = a.d("dy", 3);
    // The colour is set only when stored, which leaves the default colour of JXShadow in place
    // otherwise.
    if (a.has("color"))
        s.setColor(toColor(a.get("color")));
    skipElement(r);
    return s;
}

// Collects fill, line and shadow in a fresh JXShapeFormat and hands it over in one go. A part that
// is absent from the XML thus falls back to its default instead of keeping what the shape had
// before. The custom bits are not part of that record and go straight to the shape.
void readFormat(QXmlStreamReader& r, JXDocXmlReader::Ctx& c, JXShape* s)
{
    Attrs a(r);
    JXShapeFormat f;
    f.flags = a.u("flags", 0);
    s->setCustomFormatBits(a.u("custom", 0));
    while (r.readNextStartElement()) {
        if (isName(r, "fill"))
            f.fill = readPaint(r, c);
        else if (isName(r, "line"))
            f.line = readLine(r, c);
        else if (isName(r, "shadow"))
            f.shadow = readShadow(r);
        else
            skipElement(r);
    }
    s->setShapeFormat(f);
}

// Reads one link end pair. owner is optional: readNodes() passes null since the list it fills
// already belongs to one object, while the page's links need to know whose node it is.
btdp::DLinkedNodeInfo readNode(QXmlStreamReader& r, uint* owner)
{
    Attrs a(r);
    btdp::DLinkedNodeInfo n;
    n.linkClass = a.i("class", 1);
    n.fromID = a.l("fromId", 0);
    n.fromPageID = a.l("fromPage", 0);
    n.fromFileID = a.l("fromFile", 0);
    n.toID = a.l("toId", 0);
    n.toPageID = a.l("toPage", 0);
    n.toFileID = a.l("toFile", 0);
    n.startPos = a.i("start", 0);
    n.endPos = a.i("end", 0);
    n.id = a.l("nid", 0);
    if (owner)
        *owner = a.u("owner", 0);
    skipElement(r);
    return n;
}

void readText(QXmlStreamReader& r, JXText* t)
{
    {
    // The extra block ends the life of a before readElementText() moves the reader on, which
    // spares the reader a copy of its attribute list.
    Attrs a(r);
    JXTextFormat f;
    f.charFormat = QTextCharFormat();
    f.blockCharFormat = QTextCharFormat();
    // The two character formats start empty each time, but the block format is replaced only when
    // "bf" is stored. Otherwise it keeps the default that JXTextFormat gives it.
    if (a.has("bf")) {
        f.blockFormat = QTextBlockFormat();
        applyFormatProps(f.blockFormat, a.s("bf"));
    }
    applyFormatProps(f.charFormat, a.s("cf"));
    applyFormatProps(f.blockCharFormat, a.s("bcf"));
    f.listStyle = a.i("list", 0);
    if (a.has("tc"))
        f.textColor = toColor(a.get("tc"));
    if (a.has("fg"))
        f.foreground = toQColor(a.get("fg"));
    t->textFormatRef() = f;
    t->setFormatChangeFlags(a.u("changed", 0));
    // Stored as "flag,width": "1,320" sets flag 1 and width 320, and "1" alone passes 500 as the
    // fallback width. The else branch resets the width explicitly, because the text may belong to
    // an existing topic that had one.
    const QStringRef w = a.get("width");
    if (!w.isEmpty()) {
        const QVector<QStringRef> p = w.split(QLatin1Char(','));
        t->setCustomWidth(quint8(toInt(p.value(0))), toDouble(p.value(1), 500.0));
    } else {
        t->setCustomWidth(0, 500.0);
    }
    }
    // readElementText() leaves the reader on the end element, so nothing has to be skipped. By
    // default it raises a reader error when it meets a child element; the loops then run out and
    // readDocument() deals with the error.
    t->setHtmlText(r.readElementText());
}

// Appends to out without clearing it, so a caller that reads into an existing object has to empty
// the list first, as resetTopic() does for the links of the text.
void readNodes(QXmlStreamReader& r, QList<btdp::DLinkedNodeInfo>& out)
{
    while (r.readNextStartElement()) {
        if (isName(r, "node"))
            out.append(readNode(r, nullptr));
        else
            skipElement(r);
    }
}

// Returns a new table that the caller has to take over; readImageInto() passes it to setTable().
// Column widths and row heights come from lists on the table element, while each row and cell
// carries its own size as well, and the two are stored side by side.
JXTable* readTable(QXmlStreamReader& r)
{
    Attrs a(r);
    JXTable* t = new JXTable;
    t->rowCount = a.i("rows", 0);
    t->columnCount = a.i("cols", 0);
    t->width = a.d("w", 0);
    t->height = a.d("h", 0);
    t->lineWidth = a.u("lineWidth", 1);
    t->commonBold = a.b("bold", false);
    t->commonTextColor = toQColor(a.get("textColor"));
    t->noFill = a.b("noFill", false);
    t->lineColor = toQColor(a.get("lineColor"));
    t->commonFillColor = toQColor(a.get("fillColor"));
    t->defaultColor = a.b("defaultColor", true);
    t->alignment = a.i("align", 1);
    // Skipping empty parts matters for an absent attribute: splitting an empty text would
    // otherwise yield one empty part and with it a column that does not exist.
    for (const QStringRef& v : a.get("colWidths").split(QLatin1Char(','), Qt::SkipEmptyParts))
        t->columnWidths.push_back(toDouble(v));
    for (const QStringRef& v : a.get("rowHeights").split(QLatin1Char(','), Qt::SkipEmptyParts))
        t->rowHeights.push_back(toDouble(v));
    while (r.readNextStartElement()) {
        if (!isName(r, "row")) {
            skipElement(r);
            continue;
        }
        JXTableRow row;
        // The temporary Attrs is gone at the end of this statement, before the loop below moves
        // the reader to the first cell.
        row.height = Attrs(r).d("h", 0);
        while (r.readNextStartElement()) {
            if (!isName(r, "cell")) {
                skipElement(r);
                continue;
            }
            // Position, spans and the covered flag are taken as stored; nothing is worked out from
            // neighbouring cells. Spans default to 1, so a plain cell needs neither attribute.
            Attrs ca(r);
            JXTableCell cell;
            cell.width = ca.d("w", 0);
            cell.height = ca.d("h", 0);
            cell.rowSpan = ca.i("rowSpan", 1);
            cell.columnSpan = ca.i("colSpan", 1);
            cell.margin = ca.u("margin", 3);
            cell.fillColor = toQColor(ca.get("fill"));
            cell.textColor = toQColor(ca.get("color"));
            cell.pointSize = ca.i("size", 10);
            cell.bold = ca.b("bold", false);
            cell.covered = ca.b("covered", false);
            cell.x = ca.d("x", 0);
            cell.y = ca.d("y", 0);
            cell.row = ca.i("row", 0);
            cell.column = ca.i("col", 0);
            cell.text = r.readElementText();
            row.cells.append(cell);
        }
        t->rows.append(row);
    }
    return t;
}

void readGeometry(const Attrs& a, JXOpeObject* o)
{
    o->setPin(QPointF(a.d("x", 0), a.d("y", 0)));
    o->setSize(QSizeF(a.d("w", 0), a.d("h", 0)));
}

// Gets a resource by name. An empty name means that nothing was stored and is no error. A name
// that cannot be found is logged, marks the document as repaired and yields empty bytes, so that
// reading goes on. The found flag is what tells an absent resource from one that is really empty.
QByteArray fetch(JXDocXmlReader::Ctx& c, const QString& name)
{
    if (name.isEmpty())
        return QByteArray();
    bool found = false;
    QByteArray b = c.res ? c.res(name, &found) : QByteArray();
    if (!found) {
        c.repaired = true;
        RuningLog::errorLog(QStringLiteral("document resource missing: ") + name);
    }
    return b;
}

// Fills an image from its element and ends on its end element. It neither sets the id nor attaches
// the image, so it serves new images and existing ones alike. The id and kind are in the known
// list because the callers read them.
void readImageInto(QXmlStreamReader& r, JXDocXmlReader::Ctx& c, JXImage* img)
{
    Attrs a(r);
    readGeometry(a, img);
    const QString suffix = a.s("suffix");
    img->setImageData(fetch(c, a.s("src")), suffix);
    img->setFormula(a.s("formula"), a.s("formulaSuffix"));
    img->setLocked(a.b("locked", false));
    a.keepUnknown(img, {"id", "kind", "x", "y", "w", "h", "src", "suffix", "formula", "formulaSuffix", "locked"});
    // Drops a table the image may have from before; the loop sets a new one only when the element
    // has a table child.
    img->setTable(nullptr);
    while (r.readNextStartElement()) {
        if (isName(r, "table"))
            img->setTable(readTable(r));
        else if (isName(r, "resource"))
            skipElement(r);
        else
            img->unknownXmlRef().elements += captureElement(r);
    }
}

// Translates a stored id into the one the object has now. When ids are kept, or there is no map,
// it is returned as it is. Otherwise an id that is not in the map gives 0. The map is filled by
// place() while reading, so an element that refers to another must come after it in the XML.
uint mapId(JXDocXmlReader::Ctx& c, uint oldId)
{
    if (c.keepIds || !c.idMap)
        return oldId;
    return c.idMap->value(oldId, 0);
}

// register an object with its stored id (or a fresh one)
void place(JXDocXmlReader::Ctx& c, JXObject* parent, JXObject* o, uint storedId)
{
    // The id is set before the object is attached and read back afterwards, as attaching can
    // change it. If 7 is stored but already taken, the object ends up with another id, the
    // document counts as repaired, and the map, when there is one, gets 7 with the id really in
    // use. When ids are not kept, the object goes in with id 0 and the map records what it was
    // given.
    o->setId(c.keepIds ? storedId : 0);
    if (parent)
        parent->appendChild(o, false);
    if (c.keepIds && storedId && o->id() != storedId)
        c.repaired = true;   // duplicate id given a fresh one
    if (c.idMap && storedId)
        c.idMap->insert(storedId, o->id());
}

} // namespace

// Strips a topic down so that it can be read again. readTopicInto() adds marks, pictures, links
// and unknown XML to what is there, so reading into a filled topic without this call would leave
// both the old and the new ones. The list of sub-topics, m_subIds, is not touched. Children go
// from the last to the first, and the loop ends only because removeChild() lowers childCount().
void JXDocXmlReader::resetTopic(JXMMShape* t)
{
    // attached items are rebuilt by the reader
    while (t->childCount())
        t->removeChild(t->childAt(t->childCount() - 1), true);
    t->clearUnknownXml();
    t->setShapeFormat(JXShapeFormat());
    t->setCustomFormatBits(0);
    if (t->m_content) {
        // the content record is complete only where the topic class is
        // defined: a scrap topic takes it over and destroys it properly
        JXMMShape scrap(JXKind::SubTopic);
        // After the swap scrap holds the old record and destroys it at the end of this block,
        // while t is left with what a new topic starts with.
        std::swap(scrap.m_content, t->m_content);
    }
    t->text()->dLinkedNodes.clear();
}

// Reads a topic's attributes and children into t. Attributes that are absent set their default, so
// an existing topic loses its old values too. With readSubTopics, nested topics are created on the
// page; without it they are skipped and the texts are emptied first, which is how a single topic
// is restored in place. The id of t must be set before the call, since the attachment folder and
// the nested topics use it.
void JXDocXmlReader::readTopicInto(QXmlStreamReader& r, Ctx& c, JXMMShape* t, bool readSubTopics)
{
    {
    Attrs a(r);
    readGeometry(a, t);
    t->m_layoutCode = qint16(a.i("layout", 0));
    t->m_collapsed = a.b("collapsed", false);
    t->m_drilled = a.b("drilled", false);
    t->m_drilledTopicId = a.u("drillTo", 0);
    t->m_redirectId = a.u("redirect", 0);
    t->m_numberingStyle = quint8(a.i("numbering", 0));
    t->m_numberingDepth = quint8(a.i("depth", 1));
    t->m_shapeStyle = qint16(a.i("style", 1));
    t->m_imagePos = quint8(a.i("imagePos", 0));
    t->m_imageBack = a.b("imageBack", false);
    for (double& m : t->m_margins)
        m = -6;
    if (a.has("margins"))
        toDoubles(a.get("margins"), t->m_margins, 4);
    t->m_sectorSize = 0;
    t->m_sectorWeight = 0;
    // Stored as "size,weight": "120,2" gives size 120 and weight 2. Both were set to 0 just
    // before, which covers a topic that had a sector earlier.
    if (a.has("sector")) {
        double v[2] = {0, 0};
        toDoubles(a.get("sector"), v, 2);
        t->m_sectorSize = v[0];
        t->m_sectorWeight = v[1];
    }
    t->m_connectorStyle = qint8(a.i("conn", 0));
    t->m_branchFlags = a.u("bflags", 0);
    t->m_branchArrow = qint16(a.i("barrow", 0));
    t->m_branchDash = qint8(a.i("bdash", 0));
    t->m_branchWeight = float(a.d("bweight", 1));
    t->m_branchThickness = float(a.d("bthick", 0));
    t->m_branchColor = a.has("bcolor") ? toColor(a.get("bcolor")) : JXColor();
    t->m_branchFill = a.has("bfill") ? toColor(a.get("bfill")) : JXColor();
    {
        // Five numbers in one attribute: four unsigned kind values and one signed extra. Going
        // through double loses nothing, as a double holds each 32-bit integer exactly, 4294967295
        // included. wholeIn() gets the limits of the target type because a plain cast of a double
        // outside them is undefined in C++.
        double kv[5] = {0, 0, 0, 0, 0};
        if (a.has("kv"))
            toDoubles(a.get("kv"), kv, 5);
        for (int i = 0; i < 4; ++i)
            t->setKindValue(i, wholeIn<quint32>(kv[i], 0u, 0xffffffffu));
        t->setKindExtra(wholeIn(kv[4], INT_MIN, INT_MAX));
    }
    t->floatButtonOffset = a.has("fb") ? pointOf(a.get("fb")) : QPointF();
    t->widthAddition = a.d("wadd", 0);
    t->setMapSide(a.i("side", 0)); // layout: map side (1 right, -1 left)
    // Only a callout has this mode. On another topic the attribute is ignored, and being in the
    // known list it is not kept as unknown either.
    if (JXCallout* co = t->objToCallout())
        co->calloutLineMode = a.b("lineMode", false);
    // This list has to match the attributes read above, plus id, kind and parent, which
    // readElement() reads. An attribute that is read but not listed here would be stored a second
    // time as unknown XML.
    a.keepUnknown(t, {"id", "kind", "x", "y", "w", "h", "layout", "collapsed", "drilled", "drillTo",
                      "redirect", "numbering", "depth", "style", "imagePos", "imageBack", "margins",
                      "sector", "conn", "bflags", "barrow", "bdash", "bweight", "bthick", "bcolor",
                      "bfill", "kv", "fb", "wadd", "lineMode", "parent", "side"});
    }
    if (!readSubTopics) {
        // a topic restored in place starts from an empty text (a new one has it)
        t->text()->setHtmlText(QString());
        t->text()->textFormatRef() = JXTextFormat();
    }

    while (r.readNextStartElement()) {
        if (isName(r, "text")) {
            readText(r, t->text());
        } else if (isName(r, "textLinks")) {
            readNodes(r, t->text()->dLinkedNodes);
        } else if (isName(r, "format")) {
            readFormat(r, c, t);
        } else if (isName(r, "note")) {
            Attrs na(r);
            JXNote& n = t->noteRef();
            n.align = na.i("align", 1);
            n.width = na.i("w", 0);
            n.height = na.i("h", 0);
            n.widthSet = na.b("widthSet", false);
            n.show = na.b("show", false);
            n.pinned = na.b("pinned", false);
            n.scroll = na.i("scroll", 0);
            n.offset = na.has("offset") ? pointOf(na.get("offset")) : QPointF();
            bool missing = false;
            // Pictures inside the note are looked up through c.res for the page in c.page. If one
            // cannot be found, the note is still set and the document counts as repaired.
            t->setNoteHtml(JXHtmlSdk::unpackNotePictures(r.readElementText(), c.page, c.res, &missing));
            if (missing)
                c.repaired = true;
        } else if (isName(r, "marks")) {
            while (r.readNextStartElement()) {
                if (!isName(r, "mark")) {
                    skipElement(r);
                    continue;
                }
                Attrs ma(r);
                JXMark* m = new JXMark(ma.s("group"), ma.s("name"));
                m->setTextMark(ma.b("tag", false));
                readGeometry(ma, m);
                ma.keepUnknown(m, {"id", "group", "name", "tag", "x", "y", "w", "h"});
                place(c, t, m, ma.u("id", 0));
                // Keeps children of a mark as unknown XML. The loop also brings the reader to the
                // mark's end element, so it is needed even when there are no children.
                while (r.readNextStartElement())
                    m->unknownXmlRef().elements += captureElement(r);
            }
        } else if (isName(r, "picture")) {
            // pa is kept across readImageInto() because the id is needed only afterwards, when the
            // reader has already left the start element. The image is filled first and then
            // attached to the topic.
            Attrs pa(r);
            JXImage* img = new JXImage(pa.i("kind", JXKind::Picture));
            readImageInto(r, c, img);
            place(c, t, img, pa.u("id", 0));
        } else if (isName(r, "hyperlinks")) {
            JXHyperlinkSheet* hs = t->hyperlinkSheet();
            while (r.readNextStartElement()) {
                if (!isName(r, "link")) {
                    skipElement(r);
                    continue;
                }
                Attrs la(r);
                JXHyperlink* l = new JXHyperlink;
                l->id = la.i("id", 0);
                l->type = la.i("type", 0);
                l->name = la.s("name");
                l->description = la.s("description");
                l->address = la.s("address");
                l->subAddress = la.s("sub");
                l->relativePath = la.s("relative");
                l->cloudRef = la.s("cloud");
                l->extraInfo = la.s("extra");
                l->isDefault = la.b("default", false);
                hs->append(l);
                skipElement(r);
            }
        } else if (isName(r, "attachments")) {
            JXAttachmentSheet* as = t->attachmentSheet();
            while (r.readNextStartElement()) {
                if (!isName(r, "attachment")) {
                    skipElement(r);
                    continue;
                }
                Attrs aa(r);
                JXAttachment* at = new JXAttachment;
                at->name = aa.s("name");
                const QString src = aa.s("src");
                if (!src.isEmpty()) {
                    const QByteArray bytes = fetch(c, src);
                    if (!c.workFolder.isEmpty()) {
                        // The folder is built from the topic id and the position in the list, and
                        // count() is taken before the append, so two attachments of the same name
                        // do not overwrite each other. The file name is the last path part of src
                        // after its first hyphen: "attachments/12-my-plan.pdf" gives
                        // "my-plan.pdf". As the first attachment of topic 5 it lands in
                        // attachments/5/0 below the work folder.
                        const QString dir = c.workFolder + QStringLiteral("/attachments/")
                            + QString::number(t->id() ? t->id() : aa.u("id", 0)) + QLatin1Char('/')
                            + QString::number(as->count());
                        QDir().mkpath(dir);
                        const QString file = dir + QLatin1Char('/')
                            + JXAttachment::sanitizeFileName(src.section(QLatin1Char('/'), -1).section(QLatin1Char('-'), 1));
                        QFile f(file);
                        // The path is set only once the file could be opened; otherwise the
                        // attachment keeps just its name. The permissions are narrowed to reading
                        // and writing by the owner.
                        if (f.open(QIODevice::WriteOnly)) {
                            f.write(bytes);
                            f.close();
                            f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
                            at->path = file;
                        }
                    }
                } else {
                    // Without src no content was stored in the document, and the attachment merely
                    // points to a file by its path.
                    at->path = aa.s("path");
                }
                as->appendAttachment(at);
                skipElement(r);
            }
        } else if (isName(r, "comments")) {
            JXCommentSheet* cs = t->commentSheet();
            while (r.readNextStartElement()) {
                if (!isName(r, "comment")) {
                    skipElement(r);
                    continue;
                }
                Attrs ca(r);
                JXCommentInfo* ci = new JXCommentInfo;
                ci->author = ca.s("author");
                ci->time = ca.u("time", 0);
                ci->displayWidth = ca.d("w", 0);
                ci->displayHeight = ca.d("h", 0);
                // The text is read last because it moves the reader to the end of the comment
                // element; no skipElement() is needed here.
                ci->text = r.readElementText();
                cs->append(ci);
            }
        } else if (isName(r, "task")) {
            Attrs ta(r);
            // The task is put together in a local value and set once after the loop, so attributes
            // that are absent give defaults and do not leave older settings in place.
            JXTaskInfo task;
            task.isTask = ta.b("on", false);
            task.milestone = ta.b("milestone", false);
            task.collapsed = ta.b("collapsed", false);
            task.priority = ta.i("priority", 0);
            task.progressMark = ta.i("progressMark", 0);
            task.progress = ta.d("progress", 0);
            task.start = ta.u("start", 0);
            task.finish = ta.u("finish", 0);
            task.duration = ta.u("duration", 0);
            task.durationUnit = ta.i("unit", 4);
            task.resources = ta.s("resources");
            while (r.readNextStartElement()) {
                if (isName(r, "successor"))
                    task.successors.append(Attrs(r).u("id", 0));
                skipElement(r);
            }
            t->setTaskInfo(task);
        } else if (isName(r, "links")) {
            // These nodes belong to the topic itself, whereas textLinks above fills the list of
            // its text.
            readNodes(r, t->beDLinkedNodesRef());
        } else if (isName(r, "resource")) {
            // Recognised but not read here. Skipping it explicitly keeps it from landing in the
            // unknown XML of the topic.
            skipElement(r);
        } else if (isName(r, "topic")) {
            // readElement() comes back into this method for the nested topic, so the recursion is
            // as deep as the topic tree. Sub-topics are recorded in document order.
            if (readSubTopics) {
                readElement(r, c, t, true);
            } else {
                skipElement(r);
            }
        } else {
            // An element that is not known is captured as it stands and stored with the topic, so
            // its content is not lost.
            t->unknownXmlRef().elements += captureElement(r);
        }
    }
}

// Gives code outside this file access to the file-local readImageInto(). The image is overwritten
// in place and keeps its id and its parent.
void JXDocXmlReader::readImageStateInto(QXmlStreamReader& r, Ctx& c, JXImage* img)
{
    readImageInto(r, c, img);
}

void JXDocXmlReader::readOtherInto(QXmlStreamReader& r, Ctx& c, JXItem* item)
{
    Attrs a(r);
    readGeometry(a, item);
    // The ends are translated by mapId(), so with changed ids a connector can find only objects
    // that were read before it. An end whose object is unknown becomes 0.
    if (JXRelatConnector* rc = item->objToRelatConnector()) {
        rc->fromId = mapId(c, a.u("from", 0));
        rc->toId = mapId(c, a.u("to", 0));
        rc->control1 = pointOf(a.get("c1"));
        rc->control2 = pointOf(a.get("c2"));
        rc->pathTextStyle = a.i("pathText", 0);
        rc->setShapeStyle(a.i("style", 1));
        a.keepUnknown(rc, {"id", "from", "to", "x", "y", "w", "h", "c1", "c2", "pathText", "style"});
    } else if (JXBoundary* b = item->objToBoundary()) {
        // Topics without a counterpart are left out: if the map knows 3 as 21 but has no 4, a
        // boundary around 3 and 4 ends up with 21 alone. The list is cleared first because the
        // object may already hold one.
        b->topicIds.clear();
        for (uint id : toUIntList(a.get("topics")))
            if (uint m = mapId(c, id))
                b->topicIds.append(m);
        b->summaryTopicId = mapId(c, a.u("summaryTopic", 0));
        b->setShapeStyle(a.i("style", 1));
        a.keepUnknown(b, {"id", "kind", "x", "y", "w", "h", "topics", "summaryTopic", "style"});
    } else if (auto* mc = dynamic_cast<JXMMConnector*>(item)) {
        mc->fromId = mapId(c, a.u("from", 0));
        mc->toId = mapId(c, a.u("to", 0));
        mc->changeFlexoStyle(a.i("flexo", 0));
        a.keepUnknown(mc, {"id", "from", "to", "flexo", "x", "y", "w", "h"});
    }
    // Resets the format up front, as an object without a format element has to show the defaults.
    // s is null for an item that is no shape.
    JXShape* s = item->objToShape();
    if (s) {
        s->setShapeFormat(JXShapeFormat());
        s->setCustomFormatBits(0);
    }
    while (r.readNextStartElement()) {
        // The extra conditions send a format or text element that the item has no place for to the
        // last branch, where it is kept as unknown XML.
        if (isName(r, "format") && s)
            readFormat(r, c, s);
        else if (isName(r, "text") && item->text())
            readText(r, item->text());
        else if (isName(r, "textLinks") && item->text())
            readNodes(r, item->text()->dLinkedNodes);
        else if (isName(r, "resource"))
            skipElement(r);
        else
            item->unknownXmlRef().elements += captureElement(r);
    }
}

// Creates the object that fits the current element and reads it. With addToPage it is attached to
// c.page; otherwise it only gets its stored id and belongs to the caller. For an unknown element
// name it returns null and leaves the reader on the start element, so the caller has to check the
// name first or skip the element itself.
JXItem* JXDocXmlReader::readElement(QXmlStreamReader& r, Ctx& c, JXMMShape* parentTopic, bool addToPage)
{
    uint storedId = 0;
    int kind = -1;
    bool hasParent = false;
    uint parentId = 0;
    {
        // The attributes are read in a block of their own, so that the list is released before the
        // reader moves on.
        const Attrs a(r);
        storedId = a.u("id", 0);
        kind = a.i("kind", -1);
        hasParent = a.has("parent");
        parentId = a.u("parent", 0);
    }
    if (isName(r, "topic")) {
        // A topic without a kind, or with one that is no topic kind, becomes a SubTopic instead of
        // failing.
        if (kind < 0)
            kind = JXKind::SubTopic;
        JXMMShape* t = kind == JXKind::Callout ? new JXCallout : new JXMMShape(JXKind::isTopic(kind) ? kind : JXKind::SubTopic);
        if (addToPage) {
            // Placing comes before reading the content: nested topics store the id of their
            // parent, and that id is final only after place(). The topics of a page are all
            // children of the page itself; the tree exists only through m_subIds and m_parentId.
            place(c, c.page, t, storedId);
            if (parentTopic) {
                parentTopic->m_subIds.append(t->id());
                t->m_parentId = parentTopic->id();
            } else if (hasParent) {
                // A topic outside another topic's element can still name its parent. Only
                // m_parentId is set here; the parent's own list of sub-topics stays as it is.
                t->m_parentId = mapId(c, parentId);
            }
        } else {
            t->setId(storedId);
        }
        // addToPage doubles as readSubTopics: a topic that is not put on the page is read without
        // its sub-topics, as they would have no page to go to.
        readTopicInto(r, c, t, addToPage);
        return t;
    }
    // The element name picks the class. For a boundary or summary a stored kind wins over the
    // name, which decides only when the kind is absent.
    JXItem* item = nullptr;
    if (isName(r, "relationship"))
        item = new JXRelatConnector;
    else if (isName(r, "boundary") || isName(r, "summary"))
        item = new JXBoundary(kind >= 0 ? kind : isName(r, "summary") ? JXKind::Summary : JXKind::Boundary);
    else if (isName(r, "connector"))
        item = new JXMMConnector;
    else if (isName(r, "item")) {
        JXImage* img = new JXImage(kind >= 0 ? kind : JXKind::Picture);
        if (addToPage)
            place(c, c.page, img, storedId);
        else
            img->setId(storedId);
        readImageInto(r, c, img);
        return img;
    }
    if (!item)
        return nullptr;
    // Placed before it is read, so that the object has its final id and its map entry when its
    // content is processed.
    if (addToPage)
        place(c, c.page, item, storedId);
    else
        item->setId(storedId);
    readOtherInto(r, c, item);
    return item;
}

// Reads the page element: attributes first, then children in document order. With propsOnly the
// shape elements are skipped and the shapes on the page stay as they are; they are named
// explicitly so that they do not end up in the unknown XML. What the page held in settings, slides
// and links is replaced either way.
void JXDocXmlReader::readPageProps(QXmlStreamReader& r, Ctx& c, JXPage* p, bool propsOnly)
{
    Attrs a(r);
    p->setName(a.s("name"));
    p->setLayoutCodeValue(a.i("layout", 8));
    p->setThemeId(a.u("theme", 41));
    // Theme numbers above 10000 are treated as custom themes, whose files come from the document's
    // own resources. The lambda looks up the entry for this theme and file and answers with empty
    // bytes when there is none; that does not count as a repair. It captures the lookup by
    // reference, so it must not be called after c is gone.
    if (p->themeId() > 10000 && c.res) {
        const uint theme = p->themeId();
        const JXResourceLookup& res = c.res;
        ThemeManager::instance().adoptCustomTheme(theme, [&res, theme](const QString& file) {
            bool found = false;
            const QByteArray bytes = res(JXDocXml::customThemeEntry(theme, file), &found);
            return found ? bytes : QByteArray();
        });
    }
    p->setColorThemeNo(a.i("colorTheme", 1));
    p->setTextThemeId(a.u("textTheme", 41));
    p->setRainbowModeValue(a.i("rainbow", 0));
    p->setEffectIndex(a.i("effect", 0));
    p->setSpacing(a.d("hSpacing", 30), a.d("vSpacing", 30));
    p->setZoomFactor(a.d("zoom", 1));
    p->setScrollRatioValue(QPointF(a.d("scrollX", 0.5), a.d("scrollY", 0.5)));
    p->setLayoutAny(a.b("layoutAny", false));
    p->setApplyToAllPictures(a.b("allPictures", false));
    p->setBranchLevel(a.i("branchLevel", -1));
    p->setBackground(a.b("background", false));
    p->setBackgroundKind(a.i("backgroundKind", 0));
    p->setDisplayMode(a.i("displayMode", 0));
    double m[2] = {0, 0};
    if (a.has("margins"))
        toDoubles(a.get("margins"), m, 2);
    p->setPageMargin(0, m[0]);
    p->setPageMargin(1, m[1]);
    // Stored unchecked at this point, because the topics are read further down. readPage() tests
    // it once they exist.
    p->setCenterTopicId(a.u("center", 0));
    // Cleared before keepUnknown(), which only appends. Without this, reading the properties into
    // a page again would double its unknown attributes.
    p->clearUnknownXml();
    a.keepUnknown(p, {"id", "name", "layout", "theme", "colorTheme", "textTheme", "rainbow", "effect",
                      "hSpacing", "vSpacing", "zoom", "scrollX", "scrollY", "layoutAny", "allPictures",
                      "branchLevel", "background", "backgroundKind", "displayMode", "margins", "center"});
    p->slideSheet().clear();
    p->slideSheet().visible = false;
    p->printConfig = JXPrintConfig();
    p->dLinkedShapeNodes.clear();
    p->tmpDLinkedNodes.clear();
    // The order is only collected in the loop and applied after it, when the shapes are all there.
    // haveOrder tells an empty order element from none at all.
    QVector<uint> order;
    bool haveOrder = false;
    while (r.readNextStartElement()) {
        if (isName(r, "fill")) {
            p->setFill(readPaint(r, c));
        } else if (isName(r, "print")) {
            Attrs pa(r);
            JXPrintConfig& pc = p->printConfig;
            pc.fitToSheets = pa.b("fit", false);
            pc.background = pa.b("background", true);
            pc.toggleIcons = pa.b("toggles", false);
            // The count is limited before the cast to quint16: 0 or a negative number becomes 1
            // and 70000 becomes 100, where a bare cast would turn 70000 into 4464.
            pc.sheetsAcross = quint16(qBound(1, pa.i("across", 1), 100));
            pc.sheetsDown = quint16(qBound(1, pa.i("down", 1), 100));
            pc.zoom = qBound(1, pa.i("zoom", 100), 5000);
            double mm[4] = {10, 10, 10, 10};
            toDoubles(pa.get("margins"), mm, 4);
            for (int i = 0; i < 4; ++i)
                pc.margins[i] = wholeIn(mm[i], 0, 1000);
            pc.portrait = pa.b("portrait", true);
            pc.paperIndex = pa.i("paper", 13);
            while (r.readNextStartElement()) {
                if (isName(r, "extra")) {
                    Attrs ea(r);
                    pc.extra.insert(ea.s("k"), ea.s("v"));
                }
                skipElement(r);
            }
        } else if (isName(r, "slides")) {
            Attrs sa(r);
            JXSlideSheet& ss = p->slideSheet();
            ss.visible = sa.b("visible", false);
            // Read here but set only after the loop, as the deck it points to does not exist yet.
            // The active slide of each deck is handled the same way.
            const int activeDeck = sa.i("activeDeck", -1);
            while (r.readNextStartElement()) {
                if (!isName(r, "deck")) {
                    skipElement(r);
                    continue;
                }
                Attrs da(r);
                JXSlideShow* d = ss.createSlideShow(p);
                d->name = da.s("name");
                const int activeSlide = da.i("activeSlide", -1);
                while (r.readNextStartElement()) {
                    if (isName(r, "slide")) {
                        Attrs sl(r);
                        // The topic goes through mapId(), so when ids change the slides have to
                        // follow the shapes in the XML.
                        JXSlidePage* s = d->appendSlide(mapId(c, sl.u("topic", 0)));
                        s->setName(sl.s("name"));
                        s->zoom = sl.d("zoom", 1);
                        s->fitZoom = sl.d("fitZoom", 1);
                    }
                    skipElement(r);
                }
                d->setActivePageIndex(activeSlide);
            }
            ss.setActiveIndex(activeDeck);
        } else if (isName(r, "pageLinks")) {
            while (r.readNextStartElement()) {
                uint owner = 0;
                const bool pending = isName(r, "pending");
                const bool node = isName(r, "node");
                if (!pending && !node) {
                    skipElement(r);
                    continue;
                }
                // A node is stored on the page with the id of its owner. A pending one is tied to
                // the text object of its owner instead, so that item must already be on the page;
                // if it is not there or has no text, the link is dropped.
                const btdp::DLinkedNodeInfo n = readNode(r, &owner);
                if (node)
                    p->dLinkedShapeNodes.append(qMakePair(owner, n));
                else if (JXItem* it = p->getItemByID(owner))
                    if (it->text())
                        p->tmpDLinkedNodes.append(qMakePair(it->text(), n));
            }
        } else if (isName(r, "order")) {
            // The text needs a named variable because the QStringRef below only points into it.
            const QString text = r.readElementText();
            order = toUIntList(QStringRef(&text));
            haveOrder = true;
        } else if (!propsOnly && (isName(r, "topic") || isName(r, "relationship") || isName(r, "boundary")
                                  || isName(r, "summary") || isName(r, "item") || isName(r, "connector"))) {
            // Topics directly below the page have no parent topic to pass. The returned pointer
            // can be ignored, since the object is attached to the page.
            readElement(r, c, nullptr, true);
        } else if (propsOnly && (isName(r, "topic") || isName(r, "relationship") || isName(r, "boundary")
                                 || isName(r, "summary") || isName(r, "item") || isName(r, "connector"))) {
            skipElement(r);
        } else {
            p->unknownXmlRef().elements += captureElement(r);
        }
    }
    if (haveOrder && !propsOnly) {
        // restore the z-order of the page's shapes
        QHash<uint, int> rank;
        // Maps each current id to its place: the order 9, 4, 7 gives ranks 0, 1 and 2. If an id
        // occurs twice, its last position counts, because insert() replaces the earlier one.
        rank.reserve(order.size());
        for (int i = 0; i < order.size(); ++i)
            rank.insert(mapId(c, order[i]), i);
        sortShapesByRank(p, rank);
    }
}

// Reads a whole page and makes sure it has a centre topic where possible. c.page has to be set
// first, as place() attaches the shapes to it and the notes look up their pictures for it.
void JXDocXmlReader::readPage(QXmlStreamReader& r, Ctx& c, JXPage* p)
{
    c.page = p;
    readPageProps(r, c, p, false);
    // a centre id that does not name a main idea is repaired
    if (p->centerTopicId() && !p->getMMShapeByID(p->centerTopicId())) {
        p->setCenterTopicId(0);
        c.repaired = true;
    }
    // Without a centre the first main idea in the page's shape order is taken, which by now is the
    // restored z-order. This choice alone does not count as a repair. A page without a main idea
    // keeps 0.
    if (!p->centerTopicId())
        for (JXObject* o : p->shapes())
            if (o->type() == JXKind::MainIdea) {
                p->setCenterTopicId(o->id());
                break;
            }
}

// Handles one child element of the document other than its pages, and leaves the reader on its end
// element. Each known element replaces or updates its part of the document; an unknown one is
// captured for keeping.
void JXDocXmlReader::readDocExtras(QXmlStreamReader& r, Ctx& c, JXDocument* doc)
{
    if (isName(r, "gantt")) {
        Attrs a(r);
        JXGanttSettings& g = doc->gantt;
        // One character per day, '1' for a working day: "1111100" switches the first five on and
        // the last two off. A shorter text leaves the remaining days as they were, and characters
        // beyond the seventh are ignored.
        const QString wd = a.s("workdays");
        for (int i = 0; i < 7 && i < wd.size(); ++i)
            g.workdays[i] = wd[i] == QLatin1Char('1');
        g.majorUnit = a.i("major", 3);
        g.minorRelative = a.i("minor", 0);
        g.projectStart = a.u("start", 0);
        g.projectFinish = a.u("finish", 0);
        // The day's limits are in seconds: 8 * 3600 = 28800 and 17 * 3600 = 61200.
        g.dayStart = a.i("dayStart", 8 * 3600);
        g.dayFinish = a.i("dayFinish", 17 * 3600);
        g.scalePercent = a.i("scale", 100);
        g.unitsSetByUser = a.b("userUnits", false);
        skipElement(r);
    } else if (isName(r, "watermark")) {
        Attrs a(r);
        JXWatermark& w = doc->watermark;
        // Starts from a new watermark, so nothing of an earlier one shows through where the
        // element stores no value, such as the colour.
        w = JXWatermark();
        w.kind = a.i("kind", 0);
        w.text = a.s("text");
        w.fontFamily = a.s("family");
        w.scale = a.i("scale", 100);
        w.fontSize = a.i("size", -1);
        w.alpha = a.i("alpha", 128);
        if (a.has("color"))
            w.color = toColor(a.get("color"));
        w.diagonal = qint16(a.i("diagonal", 1));
        const QString pic = a.s("picture");
        if (!pic.isEmpty())
            w.setImageBytes(fetch(c, pic), a.s("suffix"));
        else
            w.pictureSuffix = a.s("suffix");
        skipElement(r);
    } else if (isName(r, "ideas")) {
        JXIdeaSheet& ideas = doc->ideaSheet();
        ideas.clear();
        while (r.readNextStartElement()) {
            if (!isName(r, "group")) {
                skipElement(r);
                continue;
            }
            // Copied into a string because the temporary Attrs ends here, while the colour is
            // needed for each idea of the group.
            const QString colour = Attrs(r).s("color");
            while (r.readNextStartElement()) {
                if (isName(r, "idea"))
                    ideas.addIdea(colour, r.readElementText());
                else
                    skipElement(r);
            }
        }
    } else if (isName(r, "markGroups")) {
        // The document owns the groups through plain pointers: they have to be deleted before the
        // list is cleared, and the list cleared before new ones are appended.
        qDeleteAll(doc->markGroups);
        doc->markGroups.clear();
        while (r.readNextStartElement()) {
            if (!isName(r, "group")) {
                skipElement(r);
                continue;
            }
            Attrs a(r);
            JXMarkGroup* g = new JXMarkGroup(a.b("text", false));
            g->name = a.s("name");
            g->displayName = a.s("display");
            g->m_isMutex = a.b("exclusive", false);
            g->m_isMerge = a.b("merge", false);
            g->m_isLeading = a.b("leading", false);
            g->m_isResource = a.b("resource", false);
            g->m_isShown = a.b("shown", true);
            // Set for each group read here and not taken from an attribute, as it says where the
            // group comes from.
            g->m_isDocument = true;
            while (r.readNextStartElement()) {
                if (!isName(r, "mark")) {
                    skipElement(r);
                    continue;
                }
                Attrs ma(r);
                // createMarkData() can return null; the mark is then left out, and the
                // skipElement() below still moves the reader past it.
                if (JXMarkData* md = g->createMarkData(ma.s("name"))) {
                    md->displayName = ma.s("display");
                    md->percent = ma.d("percent", 0);
                    const QString icon = ma.s("icon");
                    if (!icon.isEmpty() && !c.workFolder.isEmpty()) {
                        const QByteArray bytes = fetch(c, icon);
                        const QString dir = c.workFolder + QStringLiteral("/marks/")
                            + JXAttachment::sanitizeFileName(g->name);
                        QDir().mkpath(dir);
                        const QString file = dir + QLatin1Char('/') + JXAttachment::sanitizeFileName(md->name) + QStringLiteral(".png");
                        QFile f(file);
                        // The path is set only when the whole icon was written, so a full disk
                        // leaves the mark without a path and not with a truncated picture. The
                        // file is closed when f goes out of scope.
                        if (f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size())
                            md->path = file;
                    } else {
                        md->path = ma.s("path");
                    }
                }
                skipElement(r);
            }
            doc->markGroups.append(g);
        }
    } else if (isName(r, "libraries")) {
        while (r.readNextStartElement()) {
            if (isName(r, "library")) {
                // A path that does not qualify is passed over without marking the document as
                // repaired. The test for two dots works on the plain text, so a name like "a..b"
                // is turned down as well.
                const QString path = Attrs(r).s("path");
                // only paths relative to the library folder
                if (!path.isEmpty() && !QDir::isAbsolutePath(path) && !path.contains(QLatin1String("..")))
                    doc->addLibrary(path);
            }
            skipElement(r);
        }
    } else {
        doc->unknownXml.elements += captureElement(r);
    }
}

// Reads the document XML into doc. Returns 0 when all went well, 1 when something had to be
// repaired or was lost, -1 when there is no usable document and -3 when a newer format was
// declined. The pages keep their stored ids, so no id map is set up and mapId() returns ids
// unchanged.
int JXDocXml::readDocument(JXDocument* doc, const QByteArray& xml, const JXResourceLookup& res,
                           const std::function<bool()>& newerMajor, QString* error)
{
    QXmlStreamReader r(xml);
    JXDocXmlReader::Ctx c;
    c.doc = doc;
    c.res = res;
    c.keepIds = true;
    c.workFolder = doc->workingFolder();
    if (!r.readNextStartElement() || r.name() != QLatin1String("ramiflow")
        || r.namespaceUri() != QLatin1String(kNamespace)) {
        if (error)
            *error = QLatin1String(kNotDocumentError);
        return -1;
    }
    // Only the part before the first dot decides: "2.1" gives 2. A format that is absent or no
    // number gives 0 and is read like major 1. For a higher major the callback decides whether to
    // go on; without a callback the document is declined.
    const QString format = r.attributes().value(QLatin1String("format")).toString();
    const int major = format.section(QLatin1Char('.'), 0, 0).toInt();
    if (major > 1 && !(newerMajor && newerMajor())) {
        if (error)
            *error = QStringLiteral("newer format");
        return -3;
    }
    uint activeId = 0;
    while (r.readNextStartElement()) {
        // Elements beside the document element are kept as unknown XML of the document.
        if (r.name() != QLatin1String("document")) {
            doc->unknownXml.elements += captureElement(r);
            continue;
        }
        Attrs a(r);
        // Remembered for the end of the method, since the page it names has yet to be read.
        activeId = a.u("activePage", 0);
        doc->timelineTurnWidth = a.i("timelineWidth", 2000);
        doc->calloutsInLayout = a.b("calloutsInLayout", false);
        doc->sameSetupForAllPages = a.b("sameSetup", false);
        doc->groupNameDisplay = a.b("groupNames", false);
        doc->setRemoteFileID(a.s("remoteFileId"));
        doc->setActId(a.s("actId"));
        doc->noteObjectId(a.u("lastId", 0));
        while (r.readNextStartElement()) {
            if (r.name() == QLatin1String("pages")) {
                while (r.readNextStartElement()) {
                    if (r.name() != QLatin1String("page")) {
                        doc->unknownXml.elements += captureElement(r);
                        continue;
                    }
                    JXPage* p = new JXPage(doc);
                    const uint pid = JXPage::normalizePageId(Attrs(r).l("id", 0));
                    p->setId(pid);
                    // The id is compared after the insertion because inserting can change it, for
                    // example when two pages store the same one. Such a change counts as a repair.
                    doc->insertPage(p, -1);
                    if (p->id() != pid)
                        c.repaired = true;
                    JXDocXmlReader::readPage(r, c, p);
                }
            } else {
                JXDocXmlReader::readDocExtras(r, c, doc);
            }
        }
    }
    // Damaged XML does not lose what was read before the break. The last page goes if it has no
    // topics, and only when no page remains does the call fail. Otherwise it returns 1, and error
    // is filled even then, so callers must go by the return value.
    if (r.hasError()) {
        if (error)
            *error = r.errorString();
        // the page being read when the text broke off may hold nothing usable
        if (JXPage* last = doc->pageByIndex(doc->pageCount() - 1); last && last->topicCount() == 0)
            doc->removePage(doc->pageCount() - 1);
        if (doc->pageCount() == 0)
            return -1;
        c.repaired = true;
        RuningLog::errorLog(QStringLiteral("document XML damaged: ") + r.errorString());
    }
    // Catches XML that is well formed but holds no page.
    if (doc->pageCount() == 0) {
        if (error)
            *error = QStringLiteral("document without pages");
        return -1;
    }
    // If no page has the stored id, the active page stays whatever the document chose itself.
    if (JXPage* act = doc->pageByID(activeId))
        doc->setActivePage(doc->indexOf(act));
    return c.repaired ? 1 : 0;
}
