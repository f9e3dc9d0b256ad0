// Writing documents, pages and items as XML.
#include <algorithm>
#include "JXDocXml.h"
#include "JXDocXmlPrivate.h"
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
#include "JXVersion.h"
#include <algorithm>
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QSet>

using namespace JXXml;

// HTML as a CDATA section: readers then take it without resolving an entity
// for every tag ("]]>" inside is split by the writer)
static void writeHtml(QXmlStreamWriter& w, const QString& html)
{
    // Both branches parse back to the same string. Text without a tag goes out as ordinary
    // characters with its special characters escaped by the writer, so a plain ampersand is still
    // legal XML.
    if (html.contains(QLatin1Char('<')))
        w.writeCDATA(html);
    else
        w.writeCharacters(html);
}

// Stores the bytes under a name made from their SHA-1 and returns that name for the caller's src
// attribute. Equal bytes share one entry, so a picture used on ten topics is kept once. The first
// suffix wins: bytes added as png and later as jpg get the .png name both times.
QString JXResourceSet::addPicture(const QByteArray& bytes, const QString& suffix)
{
    // Without bytes there is no entry, and the caller gets an empty name back. Most callers test
    // for bytes first; the watermark does not, and then writes an empty picture attribute.
    if (bytes.isEmpty())
        return QString();
    const QByteArray h = QCryptographicHash::hash(bytes, QCryptographicHash::Sha1);
    auto it = byHash.constFind(h);
    if (it != byHash.constEnd())
        return it.value();
    // The suffix is reduced to lower-case letters and digits and later cut to 8 characters, so it
    // cannot add a dot or a slash to the entry name. For example "JPG" becomes "jpg" and "tar.gz"
    // becomes "targz"; a suffix with nothing left becomes "bin".
    QString ext = suffix.toLower();
    ext.remove(QRegularExpression(QStringLiteral("[^a-z0-9]")));
    if (ext.isEmpty())
        ext = QStringLiteral("bin");
    const QString name = QStringLiteral("resources/pictures/") + QString::fromLatin1(h.toHex())
        + QLatin1Char('.') + ext.left(8);
    // Both maps have to be filled together: files holds the content to be saved, and byHash is
    // what makes the next call with the same bytes return early.
    files.insert(name, bytes);
    byHash.insert(h, name);
    return name;
}

// Adds the kept attributes to the element that is open now. The call has to come before any child
// or text of that element, because the stream writer accepts attributes only while the start tag
// is still open. It does not check for names already written.
void JXDocXmlWriter::writeUnknownAttrs(QXmlStreamWriter& w, const JXObject* o)
{
    if (const JXUnknownXml* u = o->unknownXml())
        for (const auto& a : u->attributes)
            w.writeAttribute(a.qualifiedName().toString(), a.value().toString());
}

// Puts the kept child elements out as raw XML text. Callers do this just before the end tag, so
// these elements follow the ones the code writes itself, and no attribute may be added afterwards.
void JXDocXmlWriter::writeUnknownElements(QXmlStreamWriter& w, const JXObject* o)
{
    if (const JXUnknownXml* u = o->unknownXml())
        writeRaw(w, u->elements);
}

// Writes one paint as an element whose name the caller picks, such as "fill" or "paint". The type
// is written unconditionally, the rest only when set, so a missing attribute means zero, false or
// empty. The start and end tag are both written here, so a default paint still leaves an element.
void JXDocXmlWriter::writePaint(QXmlStreamWriter& w, const char* tag, const JXPaint& p, JXResourceSet& res)
{
    w.writeStartElement(QLatin1String(tag));
    w.writeAttribute(QStringLiteral("type"), num(int(p.type())));
    if (p.angle()) w.writeAttribute(QStringLiteral("angle"), num(p.angle()));
    if (p.pattern()) w.writeAttribute(QStringLiteral("pattern"), num(p.pattern()));
    if (p.radialIndex()) w.writeAttribute(QStringLiteral("radial"), num(p.radialIndex()));
    if (p.placement()) w.writeAttribute(QStringLiteral("place"), num(p.placement()));
    if (p.fit()) w.writeAttribute(QStringLiteral("fit"), flag(true));
    if (p.pictureNumber()) w.writeAttribute(QStringLiteral("picNo"), num(p.pictureNumber()));
    if (p.stopCount()) {
        QString s;
        for (const auto& st : p.stops()) {
            // The separator goes in front of every stop but the first, so two stops give
            // position:color;position:color with nothing trailing.
            if (!s.isEmpty()) s += QLatin1Char(';');
            s += num(double(st.pos)) + QLatin1Char(':') + color(st.color);
        }
        w.writeAttribute(QStringLiteral("stops"), s);
    }
    // The path and the bytes are independent, and a paint that has both gets both attributes. The
    // bytes themselves go to the resource set; the XML holds just the entry name.
    if (!p.picturePath().isEmpty()) w.writeAttribute(QStringLiteral("path"), p.picturePath());
    if (!p.pictureBytes().isEmpty())
        w.writeAttribute(QStringLiteral("src"), res.addPicture(p.pictureBytes(), QStringLiteral("png")));
    w.writeEndElement();
}

// Writes the width in every case and the other line settings only where they differ from what a
// missing attribute stands for. The paint is a child element, so it has to come after the last
// attribute.
void JXDocXmlWriter::writeLine(QXmlStreamWriter& w, const JXLineFormat& l, JXResourceSet& res)
{
    w.writeStartElement(QStringLiteral("line"));
    w.writeAttribute(QStringLiteral("w"), num(double(l.width)));
    if (l.cornerRadius != 0) w.writeAttribute(QStringLiteral("radius"), num(double(l.cornerRadius)));
    if (l.cap) w.writeAttribute(QStringLiteral("cap"), num(l.cap));
    if (l.dash) w.writeAttribute(QStringLiteral("dash"), num(l.dash));
    // An arrow is left out only when it has type 0 and size 6. Type 0 with size 8 is still
    // written, as the pair type,size, so a chosen size is not lost while no arrow is shown.
    if (l.beginArrow.type || l.beginArrow.size != 6.0)
        w.writeAttribute(QStringLiteral("ba"), num(int(l.beginArrow.type)) + QLatin1Char(',') + num(l.beginArrow.size));
    if (l.endArrow.type || l.endArrow.size != 6.0)
        w.writeAttribute(QStringLiteral("ea"), num(int(l.endArrow.type)) + QLatin1Char(',') + num(l.endArrow.size));
    writePaint(w, "paint", l.paint, res);
    w.writeEndElement();
}

void JXDocXmlWriter::writeShadow(QXmlStreamWriter& w, const JXShadow& s)
{
    w.writeStartElement(QStringLiteral("shadow"));
    w.writeAttribute(QStringLiteral("kind"), num(int(s.kind)));
    w.writeAttribute(QStringLiteral("size"), num(int(s.size)));
    w.writeAttribute(QStringLiteral("angle"), num(int(s.angle)));
    w.writeAttribute(QStringLiteral("blur"), num(s.blur));
    w.writeAttribute(QStringLiteral("dx"), num(s.xOffset));
    w.writeAttribute(QStringLiteral("dy"), num(s.yOffset));
    w.writeAttribute(QStringLiteral("color"), color(s.getColor()));
    w.writeEndElement();
}

// Writes just the parts of the format that differ from a default-constructed one, and no element
// when nothing differs. Fill, line and shadow are compared as wholes: a line that differs in its
// width alone is written with its paint too. The default object is static, so it is built once and
// not for each shape.
void JXDocXmlWriter::writeShapeFormat(QXmlStreamWriter& w, const JXShape* s, JXResourceSet& res)
{
    const JXShapeFormat& f = s->shapeFormat();
    static const JXShapeFormat def;
    // Custom bits force the element even when the format equals the default. Custom bits of 4 on a
    // default format with no flags give a format element that carries nothing but the custom
    // attribute.
    if (f == def && !s->customFormatBits())
        return;
    w.writeStartElement(QStringLiteral("format"));
    // The flags are tested against zero and not against the default object, so a format element
    // without this attribute stands for flags 0.
    if (f.flags) w.writeAttribute(QStringLiteral("flags"), num(f.flags));
    if (s->customFormatBits()) w.writeAttribute(QStringLiteral("custom"), num(s->customFormatBits()));
    if (!(f.fill == def.fill)) writePaint(w, "fill", f.fill, res);
    if (!(f.line == def.line)) writeLine(w, f.line, res);
    if (!(f.shadow == def.shadow)) writeShadow(w, f.shadow);
    w.writeEndElement();
}

// Writes one link record. The owner is given when the record is stored at page level and has to
// name its item; callers inside a topic pass 0, since the enclosing element already tells whose
// link it is.
void JXDocXmlWriter::writeNode(QXmlStreamWriter& w, const char* tag, const btdp::DLinkedNodeInfo& n,
                               uint owner)
{
    w.writeStartElement(QLatin1String(tag));
    if (owner) w.writeAttribute(QStringLiteral("owner"), num(owner));
    w.writeAttribute(QStringLiteral("class"), num(n.linkClass));
    w.writeAttribute(QStringLiteral("fromId"), num(n.fromID));
    w.writeAttribute(QStringLiteral("fromPage"), num(n.fromPageID));
    w.writeAttribute(QStringLiteral("fromFile"), num(n.fromFileID));
    w.writeAttribute(QStringLiteral("toId"), num(n.toID));
    w.writeAttribute(QStringLiteral("toPage"), num(n.toPageID));
    w.writeAttribute(QStringLiteral("toFile"), num(n.toFileID));
    w.writeAttribute(QStringLiteral("start"), num(n.startPos));
    w.writeAttribute(QStringLiteral("end"), num(n.endPos));
    w.writeAttribute(QStringLiteral("nid"), num(n.id));
    w.writeEndElement();   // userID and token are never written
}

// Writes the text element and, if the text has links, a textLinks element next to it. A null text
// writes nothing, while a text with empty HTML still writes its element, so the two cases stay
// apart in the XML.
void JXDocXmlWriter::writeText(QXmlStreamWriter& w, const JXText* t)
{
    if (!t)
        return;
    static const JXTextFormat defFmt;
    const JXTextFormat& f = t->textFormat();
    w.writeStartElement(QStringLiteral("text"));
    // With the default format the whole group of format attributes is skipped. Otherwise the block
    // format is written even if it turns out empty, while the other parts are left out when empty
    // or when their color is not valid.
    if (!(f == defFmt)) {
        const QString cf = formatProps(f.charFormat);
        if (!cf.isEmpty()) w.writeAttribute(QStringLiteral("cf"), cf);
        const QString bcf = formatProps(f.blockCharFormat);
        if (!bcf.isEmpty()) w.writeAttribute(QStringLiteral("bcf"), bcf);
        w.writeAttribute(QStringLiteral("bf"), formatProps(f.blockFormat));
        if (f.listStyle) w.writeAttribute(QStringLiteral("list"), num(f.listStyle));
        if (f.textColor.isValid()) w.writeAttribute(QStringLiteral("tc"), color(f.textColor));
        if (f.foreground.isValid()) w.writeAttribute(QStringLiteral("fg"), qcolor(f.foreground));
    }
    if (t->formatChangeFlags()) w.writeAttribute(QStringLiteral("changed"), num(t->formatChangeFlags()));
    // The flag and the width travel as a pair, and 500 is the width that may be left out. With the
    // flag off and a width of 320 the pair is still written, so the number survives for when the
    // flag is turned on again.
    if (t->customWidthFlag() || t->customWidth() != 500.0)
        w.writeAttribute(QStringLiteral("width"), num(int(t->customWidthFlag())) + QLatin1Char(',') + num(t->customWidth()));
    writeHtml(w, t->htmlText());
    w.writeEndElement();
    // The text element is closed before this, so it holds nothing but the HTML and a reader can
    // take its content as one string.
    if (!t->dLinkedNodes.isEmpty()) {
        w.writeStartElement(QStringLiteral("textLinks"));
        for (const auto& n : t->dLinkedNodes)
            writeNode(w, "node", n, 0);
        w.writeEndElement();
    }
}

// Writes the table as row elements holding cell elements. Nothing is left out at a default value
// here, so each number can be read without knowing defaults. The caller has to have finished its
// own attributes, because this starts a child element.
void JXDocXmlWriter::writeTable(QXmlStreamWriter& w, const JXTable* t)
{
    w.writeStartElement(QStringLiteral("table"));
    w.writeAttribute(QStringLiteral("rows"), num(t->rowCount));
    w.writeAttribute(QStringLiteral("cols"), num(t->columnCount));
    w.writeAttribute(QStringLiteral("w"), num(t->width));
    w.writeAttribute(QStringLiteral("h"), num(t->height));
    w.writeAttribute(QStringLiteral("lineWidth"), num(t->lineWidth));
    w.writeAttribute(QStringLiteral("bold"), flag(t->commonBold));
    w.writeAttribute(QStringLiteral("textColor"), qcolor(t->commonTextColor));
    w.writeAttribute(QStringLiteral("noFill"), flag(t->noFill));
    w.writeAttribute(QStringLiteral("lineColor"), qcolor(t->lineColor));
    w.writeAttribute(QStringLiteral("fillColor"), qcolor(t->commonFillColor));
    w.writeAttribute(QStringLiteral("defaultColor"), flag(t->defaultColor));
    w.writeAttribute(QStringLiteral("align"), num(t->alignment));
    w.writeAttribute(QStringLiteral("colWidths"), doubles(t->columnWidths.data(), int(t->columnWidths.size())));
    w.writeAttribute(QStringLiteral("rowHeights"), doubles(t->rowHeights.data(), int(t->rowHeights.size())));
    for (const JXTableRow& row : t->rows) {
        w.writeStartElement(QStringLiteral("row"));
        w.writeAttribute(QStringLiteral("h"), num(row.height));
        // Cells covered by a span are written too, marked by their covered attribute, so the
        // position of a cell in its row is kept. Skipping them would shift the cells that follow.
        for (const JXTableCell& c : row.cells) {
            w.writeStartElement(QStringLiteral("cell"));
            w.writeAttribute(QStringLiteral("w"), num(c.width));
            w.writeAttribute(QStringLiteral("h"), num(c.height));
            w.writeAttribute(QStringLiteral("rowSpan"), num(c.rowSpan));
            w.writeAttribute(QStringLiteral("colSpan"), num(c.columnSpan));
            w.writeAttribute(QStringLiteral("margin"), num(c.margin));
            w.writeAttribute(QStringLiteral("fill"), qcolor(c.fillColor));
            w.writeAttribute(QStringLiteral("color"), qcolor(c.textColor));
            w.writeAttribute(QStringLiteral("size"), num(c.pointSize));
            w.writeAttribute(QStringLiteral("bold"), flag(c.bold));
            w.writeAttribute(QStringLiteral("covered"), flag(c.covered));
            w.writeAttribute(QStringLiteral("x"), num(c.x));
            w.writeAttribute(QStringLiteral("y"), num(c.y));
            w.writeAttribute(QStringLiteral("row"), num(c.row));
            w.writeAttribute(QStringLiteral("col"), num(c.column));
            w.writeCharacters(JXText::calcLegalXmlChar(c.text).text());
            w.writeEndElement();
        }
        w.writeEndElement();
    }
    w.writeEndElement();
}

// Adds position and size as attributes to the element the caller has open. It must therefore run
// before that caller writes a child or text.
void JXDocXmlWriter::writeGeometry(QXmlStreamWriter& w, const JXOpeObject* o)
{
    w.writeAttribute(QStringLiteral("x"), num(o->pos().x()));
    w.writeAttribute(QStringLiteral("y"), num(o->pos().y()));
    w.writeAttribute(QStringLiteral("w"), num(o->size().width()));
    w.writeAttribute(QStringLiteral("h"), num(o->size().height()));
}

// Writes one image. The tag tells where it belongs: "picture" for an image inside a topic, "item"
// for one that lies on the page. The bytes go to the resource set and src names the entry; an
// image without bytes gets no src but keeps its suffix.
void JXDocXmlWriter::writeImage(QXmlStreamWriter& w, const JXImage* img, JXResourceSet& res, const char* tag)
{
    w.writeStartElement(QLatin1String(tag));
    w.writeAttribute(QStringLiteral("id"), num(img->id()));
    w.writeAttribute(QStringLiteral("kind"), num(img->type()));
    writeGeometry(w, img);
    if (!img->originalBytes().isEmpty())
        w.writeAttribute(QStringLiteral("src"), res.addPicture(img->originalBytes(), img->suffix()));
    w.writeAttribute(QStringLiteral("suffix"), img->suffix());
    if (!img->formula().isEmpty()) {
        w.writeAttribute(QStringLiteral("formula"), img->formula());
        w.writeAttribute(QStringLiteral("formulaSuffix"), img->formulaSuffix());
    }
    if (img->isLocked()) w.writeAttribute(QStringLiteral("locked"), flag(true));
    // This has to stay before the table: the first child element closes the start tag, and
    // attributes can no longer be added after it.
    writeUnknownAttrs(w, img);
    if (img->getTable())
        writeTable(w, img->getTable());
    writeUnknownElements(w, img);
    w.writeEndElement();
}

// Writes the marks among the direct children of an item. Children that are not marks are passed
// over here; images are picked up by writeTopicBody itself.
void JXDocXmlWriter::writeMarks(QXmlStreamWriter& w, const JXItem* item)
{
    bool open = false;
    for (JXObject* c : item->children()) {
        JXMark* m = c->objToMark();
        if (!m)
            continue;
        // The outer element is opened when the first mark turns up, so an item without marks gets
        // no empty marks element. The open flag also decides whether there is an end tag to write
        // after the loop.
        if (!open) {
            w.writeStartElement(QStringLiteral("marks"));
            open = true;
        }
        w.writeStartElement(QStringLiteral("mark"));
        w.writeAttribute(QStringLiteral("id"), num(m->id()));
        w.writeAttribute(QStringLiteral("group"), m->groupName());
        w.writeAttribute(QStringLiteral("name"), m->markName());
        if (m->isTextMark()) w.writeAttribute(QStringLiteral("tag"), flag(true));
        // The geometry is left out only when the size is empty and the position is exactly 0,0. A
        // 16 by 16 mark at 0,0 is written with it, and so is a mark without size at 10,0.
        if (!m->size().isEmpty() || !m->pos().isNull())
            writeGeometry(w, m);
        writeUnknownAttrs(w, m);
        writeUnknownElements(w, m);
        w.writeEndElement();
    }
    if (open)
        w.writeEndElement();
}

// Fills a topic element that the caller has already opened and will close: first the attributes,
// then format, text, note, marks, pictures, links and the rest as children. Sub-topics are not
// written here. This split lets writeTopic and PageShapesWriter share the content while they
// handle the nesting themselves, and lets the caller put a parent attribute in front.
void JXDocXmlWriter::writeTopicBody(QXmlStreamWriter& w, const JXMMShape* t, JXResourceSet& res)
{
    w.writeAttribute(QStringLiteral("id"), num(t->id()));
    w.writeAttribute(QStringLiteral("kind"), num(t->type()));
    writeGeometry(w, t);
    if (t->m_layoutCode) w.writeAttribute(QStringLiteral("layout"), num(int(t->m_layoutCode)));
    if (t->m_collapsed) w.writeAttribute(QStringLiteral("collapsed"), flag(true));
    if (t->mapSide()) w.writeAttribute(QStringLiteral("side"), num(t->mapSide())); // layout: map side
    if (t->m_drilled) w.writeAttribute(QStringLiteral("drilled"), flag(true));
    if (t->m_drilledTopicId) w.writeAttribute(QStringLiteral("drillTo"), num(t->m_drilledTopicId));
    if (t->m_redirectId) w.writeAttribute(QStringLiteral("redirect"), num(t->m_redirectId));
    if (t->m_numberingStyle) w.writeAttribute(QStringLiteral("numbering"), num(int(t->m_numberingStyle)));
    // Numbering depth, like the shape style and branch weight below, is left out at 1 and not at
    // 0. A reader has to start from 1 for these, and changing the value here would change what
    // existing files without the attribute mean.
    if (t->m_numberingDepth != 1) w.writeAttribute(QStringLiteral("depth"), num(int(t->m_numberingDepth)));
    if (t->shapeStyle() != 1) w.writeAttribute(QStringLiteral("style"), num(t->shapeStyle()));
    if (t->m_imagePos) w.writeAttribute(QStringLiteral("imagePos"), num(int(t->m_imagePos)));
    if (t->m_imageBack) w.writeAttribute(QStringLiteral("imageBack"), flag(true));
    // One side that differs from -6 is enough to write all four, so the list has a fixed length:
    // margins of -6, -6, -6 and 0 go out as four numbers.
    if (t->m_margins[0] != -6 || t->m_margins[1] != -6 || t->m_margins[2] != -6 || t->m_margins[3] != -6)
        w.writeAttribute(QStringLiteral("margins"), doubles(t->m_margins, 4));
    if (t->m_sectorSize != 0 || t->m_sectorWeight != 0)
        w.writeAttribute(QStringLiteral("sector"), num(t->m_sectorSize) + QLatin1Char(',') + num(t->m_sectorWeight));
    if (t->m_connectorStyle) w.writeAttribute(QStringLiteral("conn"), num(int(t->m_connectorStyle)));
    if (t->m_branchFlags) w.writeAttribute(QStringLiteral("bflags"), num(t->m_branchFlags));
    if (t->m_branchArrow) w.writeAttribute(QStringLiteral("barrow"), num(int(t->m_branchArrow)));
    if (t->m_branchDash) w.writeAttribute(QStringLiteral("bdash"), num(int(t->m_branchDash)));
    if (t->m_branchWeight != 1.f) w.writeAttribute(QStringLiteral("bweight"), num(double(t->m_branchWeight)));
    if (t->m_branchThickness != 0.f) w.writeAttribute(QStringLiteral("bthick"), num(double(t->m_branchThickness)));
    if (t->m_branchColor.isValid()) w.writeAttribute(QStringLiteral("bcolor"), color(t->m_branchColor));
    if (t->m_branchFill.isValid()) w.writeAttribute(QStringLiteral("bfill"), color(t->m_branchFill));
    // The five values share one attribute with fixed places. If only kindExtra is set, to 2, the
    // list is four zeros followed by 2.
    if (t->kindValue(0) || t->kindValue(1) || t->kindValue(2) || t->kindValue(3) || t->kindExtra()) {
        w.writeAttribute(QStringLiteral("kv"), num(t->kindValue(0)) + QLatin1Char(',') + num(t->kindValue(1))
                         + QLatin1Char(',') + num(t->kindValue(2)) + QLatin1Char(',') + num(t->kindValue(3))
                         + QLatin1Char(',') + num(t->kindExtra()));
    }
    if (!t->floatButtonOffset.isNull())
        w.writeAttribute(QStringLiteral("fb"), num(t->floatButtonOffset.x()) + QLatin1Char(',') + num(t->floatButtonOffset.y()));
    if (t->widthAddition != 0) w.writeAttribute(QStringLiteral("wadd"), num(t->widthAddition));
    // The type test has to stay on the left: the cast to JXCallout is valid only for an object of
    // that kind.
    if (t->type() == JXKind::Callout && static_cast<const JXCallout*>(t)->calloutLineMode)
        w.writeAttribute(QStringLiteral("lineMode"), flag(true));
    // Last of the attributes. From the next call on a child element may be written, which closes
    // the start tag, so a new attribute of the topic belongs above this line.
    writeUnknownAttrs(w, t);

    writeShapeFormat(w, t, res);
    writeText(w, t->text());
    if (t->hasNote()) {
        const JXNote& n = t->note();
        w.writeStartElement(QStringLiteral("note"));
        w.writeAttribute(QStringLiteral("align"), num(n.align));
        w.writeAttribute(QStringLiteral("w"), num(n.width));
        w.writeAttribute(QStringLiteral("h"), num(n.height));
        if (n.widthSet) w.writeAttribute(QStringLiteral("widthSet"), flag(true));
        if (n.show) w.writeAttribute(QStringLiteral("show"), flag(true));
        if (n.pinned) w.writeAttribute(QStringLiteral("pinned"), flag(true));
        if (n.scroll) w.writeAttribute(QStringLiteral("scroll"), num(n.scroll));
        if (!n.offset.isNull())
            w.writeAttribute(QStringLiteral("offset"), num(n.offset.x()) + QLatin1Char(',') + num(n.offset.y()));
        // The HTML comes after the last attribute of the note because content closes its start
        // tag. The packing step is given the resource set as well as the HTML, so it has to run
        // during the save and before that set is stored.
        writeHtml(w, JXHtmlSdk::packNotePictures(n.html, t->page(), res));
        w.writeEndElement();
    }
    writeMarks(w, t);
    for (JXObject* c : t->children())
        if (JXImage* img = c->objToImage())
            writeImage(w, img, res, "picture");
    // The sheet getters below are called through this non-const pointer. Each call stays behind
    // its has test, so a topic without links, attachments or comments does not have its sheet
    // asked for while saving.
    JXMMShape* mt = const_cast<JXMMShape*>(t);
    if (t->hasHyperlinks()) {
        w.writeStartElement(QStringLiteral("hyperlinks"));
        JXHyperlinkSheet* hs = mt->hyperlinkSheet();
        for (int i = 0; i < hs->count(); ++i) {
            const JXHyperlink* l = hs->getAt(i);
            // An empty slot is skipped without a trace, so there can be fewer link elements than
            // the sheet's count, and an index into the sheet need not match a position in the XML.
            if (!l)
                continue;
            w.writeStartElement(QStringLiteral("link"));
            w.writeAttribute(QStringLiteral("id"), num(l->id));
            w.writeAttribute(QStringLiteral("type"), num(l->type));
            w.writeAttribute(QStringLiteral("name"), l->name);
            w.writeAttribute(QStringLiteral("description"), l->description);
            w.writeAttribute(QStringLiteral("address"), l->address);
            w.writeAttribute(QStringLiteral("sub"), l->subAddress);
            w.writeAttribute(QStringLiteral("relative"), l->relativePath);
            w.writeAttribute(QStringLiteral("cloud"), l->cloudRef);
            if (!l->extraInfo.isEmpty()) w.writeAttribute(QStringLiteral("extra"), l->extraInfo);
            w.writeAttribute(QStringLiteral("default"), flag(l->isDefault));
            w.writeEndElement();
        }
        w.writeEndElement();
    }
    if (t->hasAttachments()) {
        w.writeStartElement(QStringLiteral("attachments"));
        JXAttachmentSheet* as = mt->attachmentSheet();
        for (int i = 0; i < as->count(); ++i) {
            const JXAttachment* a = as->getAt(i);
            w.writeStartElement(QStringLiteral("attachment"));
            w.writeAttribute(QStringLiteral("name"), a->name);
            QFile f(a->path);
            // There are three outcomes. A file that can be opened is copied into the package and
            // named by src; one that cannot be opened keeps its path, so the reference is not
            // lost; an attachment with an empty path is written with its name alone.
            if (!a->path.isEmpty() && f.open(QIODevice::ReadOnly)) {
                // The topic id and the index keep equal file names apart. The second attachment of
                // topic 12, a file report.pdf, becomes resources/attachments/12/1-report.pdf.
                const QString entry = QStringLiteral("resources/attachments/") + num(t->id()) + QLatin1Char('/')
                    + num(i) + QLatin1Char('-') + JXAttachment::sanitizeFileName(QFileInfo(a->path).fileName());
                // The whole file is read into memory here, so the size of the attachments adds to
                // what a save needs.
                res.add(entry, f.readAll());
                w.writeAttribute(QStringLiteral("src"), entry);
            } else if (!a->path.isEmpty()) {
                w.writeAttribute(QStringLiteral("path"), a->path);
            }
            w.writeEndElement();
        }
        w.writeEndElement();
    }
    if (t->hasComments()) {
        w.writeStartElement(QStringLiteral("comments"));
        JXCommentSheet* cs = mt->commentSheet();
        for (int i = 0; i < cs->count(); ++i) {
            const JXCommentInfo* c = cs->getAt(i);
            w.writeStartElement(QStringLiteral("comment"));
            w.writeAttribute(QStringLiteral("author"), c->author);
            w.writeAttribute(QStringLiteral("time"), num(c->time));
            w.writeAttribute(QStringLiteral("w"), num(c->displayWidth));
            w.writeAttribute(QStringLiteral("h"), num(c->displayHeight));
            w.writeCharacters(c->text);
            w.writeEndElement();
        }
        w.writeEndElement();
    }
    const JXTaskInfo task = t->taskInfo();
    // The task is written with its full set of values or not at all, so zero and false appear
    // explicitly here, unlike in the topic's own attributes. Successors are child elements that
    // refer to other topics by id.
    if (!task.isEmpty()) {
        w.writeStartElement(QStringLiteral("task"));
        w.writeAttribute(QStringLiteral("on"), flag(task.isTask));
        w.writeAttribute(QStringLiteral("milestone"), flag(task.milestone));
        w.writeAttribute(QStringLiteral("collapsed"), flag(task.collapsed));
        w.writeAttribute(QStringLiteral("priority"), num(task.priority));
        w.writeAttribute(QStringLiteral("progressMark"), num(task.progressMark));
        w.writeAttribute(QStringLiteral("progress"), num(task.progress));
        w.writeAttribute(QStringLiteral("start"), num(task.start));
        w.writeAttribute(QStringLiteral("finish"), num(task.finish));
        w.writeAttribute(QStringLiteral("duration"), num(task.duration));
        w.writeAttribute(QStringLiteral("unit"), num(task.durationUnit));
        w.writeAttribute(QStringLiteral("resources"), task.resources);
        for (uint s : task.successors) {
            w.writeStartElement(QStringLiteral("successor"));
            w.writeAttribute(QStringLiteral("id"), num(s));
            w.writeEndElement();
        }
        w.writeEndElement();
    }
    // These are link records held by the topic itself. The owner is passed as 0 because the
    // enclosing topic element already names it; links of the topic's text were written earlier, in
    // textLinks.
    const QList<btdp::DLinkedNodeInfo> be = t->beDLinkedNodes();
    if (!be.isEmpty()) {
        w.writeStartElement(QStringLiteral("links"));
        for (const auto& n : be)
            writeNode(w, "node", n, 0);
        w.writeEndElement();
    }
    writeUnknownElements(w, t);
}

// Writes a topic and, on request, its sub-topics nested inside its element by recursion. The depth
// of the call stack thus follows the depth of the tree. PageShapesWriter does the same nesting
// with a stack of its own, because it has to be able to stop halfway.
void JXDocXmlWriter::writeTopic(QXmlStreamWriter& w, const JXMMShape* t, JXResourceSet& res,
                                bool withSubTopics, QSet<uint>* written)
{
    w.writeStartElement(QStringLiteral("topic"));
    writeTopicBody(w, t, res);
    // The id is recorded before going down, so a topic that is met again deeper in its own tree is
    // skipped. Without a set no such record is kept.
    if (written)
        written->insert(t->id());
    if (withSubTopics) {
        for (uint sid : t->subIds()) {
            JXMMShape* s = t->page() ? t->page()->getMMShapeByID(sid) : nullptr;
            // A listed id counts only if the topic exists on this page and names this one as its
            // parent. An id left in the list after the topic has moved to another parent is passed
            // over, so the topic appears under its real parent and not twice.
            if (s && s->parentId() == t->id() && (!written || !written->contains(sid)))
                writeTopic(w, s, res, true, written);
        }
    }
    w.writeEndElement();
}

// Picks the element by the kind of item: relationship, summary or boundary, image, or connector.
// An item of another kind writes nothing at all. In each branch the attributes come first and the
// kept raw elements last.
void JXDocXmlWriter::writeOther(QXmlStreamWriter& w, const JXItem* item, JXResourceSet& res)
{
    if (const JXRelatConnector* r = const_cast<JXItem*>(item)->objToRelatConnector()) {
        w.writeStartElement(QStringLiteral("relationship"));
        w.writeAttribute(QStringLiteral("id"), num(r->id()));
        w.writeAttribute(QStringLiteral("from"), num(r->fromId));
        w.writeAttribute(QStringLiteral("to"), num(r->toId));
        writeGeometry(w, r);
        w.writeAttribute(QStringLiteral("c1"), num(r->control1.x()) + QLatin1Char(',') + num(r->control1.y()));
        w.writeAttribute(QStringLiteral("c2"), num(r->control2.x()) + QLatin1Char(',') + num(r->control2.y()));
        if (r->pathTextStyle) w.writeAttribute(QStringLiteral("pathText"), num(r->pathTextStyle));
        if (r->shapeStyle() != 1) w.writeAttribute(QStringLiteral("style"), num(r->shapeStyle()));
        writeUnknownAttrs(w, r);
        writeShapeFormat(w, r, res);
        writeText(w, r->text());
        writeUnknownElements(w, r);
        w.writeEndElement();
    } else if (const JXBoundary* b = const_cast<JXItem*>(item)->objToBoundary()) {
        // Summary and boundary share one class, so the type decides the tag. The topics they
        // enclose are listed by id and not nested.
        w.writeStartElement(b->type() == JXKind::Summary ? QStringLiteral("summary") : QStringLiteral("boundary"));
        w.writeAttribute(QStringLiteral("id"), num(b->id()));
        w.writeAttribute(QStringLiteral("kind"), num(b->type()));
        writeGeometry(w, b);
        w.writeAttribute(QStringLiteral("topics"), uintList(b->topicIds));
        if (b->summaryTopicId) w.writeAttribute(QStringLiteral("summaryTopic"), num(b->summaryTopicId));
        if (b->shapeStyle() != 1) w.writeAttribute(QStringLiteral("style"), num(b->shapeStyle()));
        writeUnknownAttrs(w, b);
        writeShapeFormat(w, b, res);
        writeText(w, b->text());
        writeUnknownElements(w, b);
        w.writeEndElement();
    } else if (const JXImage* img = const_cast<JXItem*>(item)->objToImage()) {
        writeImage(w, img, res, "item");
    } else if (item->type() == JXKind::MMConnector) {
        const JXMMConnector* c = static_cast<const JXMMConnector*>(item);
        w.writeStartElement(QStringLiteral("connector"));
        w.writeAttribute(QStringLiteral("id"), num(c->id()));
        w.writeAttribute(QStringLiteral("from"), num(c->fromId));
        w.writeAttribute(QStringLiteral("to"), num(c->toId));
        w.writeAttribute(QStringLiteral("flexo"), num(c->flexoStyle()));
        writeGeometry(w, c);
        writeUnknownAttrs(w, c);
        writeShapeFormat(w, c, res);
        writeUnknownElements(w, c);
        w.writeEndElement();
    }
}

// Writes a page in one go between the caller's start and end tag. The callback that always agrees
// makes the shapes writer run to its end in a single call. Without shapes the head and tail are
// still written, but the order list is not.
void JXDocXmlWriter::writePageBody(QXmlStreamWriter& w, const JXPage* p, JXResourceSet& res, bool withShapes)
{
    writePageHead(w, p, res);
    if (withShapes)
        PageShapesWriter(p).write(w, res, [] { return true; });
    writePageTail(w, p, res, withShapes);
}

// Writes the page's attributes into the element the caller has opened, then fill and print as its
// first children. It has to be the first thing written into the page element.
void JXDocXmlWriter::writePageHead(QXmlStreamWriter& w, const JXPage* p, JXResourceSet& res)
{
    w.writeAttribute(QStringLiteral("id"), num(p->id()));
    w.writeAttribute(QStringLiteral("name"), p->name());
    w.writeAttribute(QStringLiteral("layout"), num(p->layoutCode()));
    w.writeAttribute(QStringLiteral("theme"), num(p->themeId()));
    // A custom theme goes with the map: another machine shows it the same.
    const QHash<QString, QByteArray> themeLists = ThemeManager::instance().customThemeLists(p->themeId());
    // This adds to the resource set and not to the XML, so the start tag stays open and the
    // attributes below can follow. A theme with no custom lists adds nothing.
    for (auto it = themeLists.constBegin(); it != themeLists.constEnd(); ++it)
        res.add(JXDocXml::customThemeEntry(p->themeId(), it.key()), it.value());
    w.writeAttribute(QStringLiteral("colorTheme"), num(p->colorThemeNo()));
    w.writeAttribute(QStringLiteral("textTheme"), num(p->textThemeId()));
    w.writeAttribute(QStringLiteral("rainbow"), num(p->rainbowMode()));
    w.writeAttribute(QStringLiteral("effect"), num(p->effectIndex()));
    w.writeAttribute(QStringLiteral("hSpacing"), num(p->hSpacing()));
    w.writeAttribute(QStringLiteral("vSpacing"), num(p->vSpacing()));
    w.writeAttribute(QStringLiteral("zoom"), num(p->zoomFactor()));
    w.writeAttribute(QStringLiteral("scrollX"), num(p->scrollRatio().x()));
    w.writeAttribute(QStringLiteral("scrollY"), num(p->scrollRatio().y()));
    w.writeAttribute(QStringLiteral("layoutAny"), flag(p->isLayoutAny()));
    w.writeAttribute(QStringLiteral("allPictures"), flag(p->applyToAllPictures()));
    w.writeAttribute(QStringLiteral("branchLevel"), num(p->branchLevel()));
    w.writeAttribute(QStringLiteral("background"), flag(p->hasBackground()));
    w.writeAttribute(QStringLiteral("backgroundKind"), num(p->backgroundKind()));
    w.writeAttribute(QStringLiteral("displayMode"), num(p->displayMode()));
    w.writeAttribute(QStringLiteral("margins"), num(p->pageMargin(0)) + QLatin1Char(',') + num(p->pageMargin(1)));
    w.writeAttribute(QStringLiteral("center"), num(p->centerTopicId()));
    writeUnknownAttrs(w, p);
    // The fill starts the children, so page attributes have to be written above it. It is written
    // even for a default paint, in contrast to the fill of a shape.
    writePaint(w, "fill", p->fill(), res);
    const JXPrintConfig& pc = p->printConfig;
    w.writeStartElement(QStringLiteral("print"));
    w.writeAttribute(QStringLiteral("fit"), flag(pc.fitToSheets));
    w.writeAttribute(QStringLiteral("background"), flag(pc.background));
    w.writeAttribute(QStringLiteral("toggles"), flag(pc.toggleIcons));
    w.writeAttribute(QStringLiteral("across"), num(int(pc.sheetsAcross)));
    w.writeAttribute(QStringLiteral("down"), num(int(pc.sheetsDown)));
    w.writeAttribute(QStringLiteral("zoom"), num(pc.zoom));
    w.writeAttribute(QStringLiteral("margins"), num(pc.margins[0]) + QLatin1Char(',') + num(pc.margins[1]) + QLatin1Char(',')
                     + num(pc.margins[2]) + QLatin1Char(',') + num(pc.margins[3]));
    w.writeAttribute(QStringLiteral("portrait"), flag(pc.portrait));
    w.writeAttribute(QStringLiteral("paper"), num(pc.paperIndex));
    for (auto it = pc.extra.constBegin(); it != pc.extra.constEnd(); ++it) {
        w.writeStartElement(QStringLiteral("extra"));
        w.writeAttribute(QStringLiteral("k"), it.key());
        w.writeAttribute(QStringLiteral("v"), it.value());
        w.writeEndElement();
    }
    w.writeEndElement();
}

// The number of shapes is taken once, here. Later calls of write compare the live list with it, so
// the object is good for one pass over a page whose shapes are not added or removed meanwhile. A
// null page counts as empty.
PageShapesWriter::PageShapesWriter(const JXPage* page) : m_page(page), m_count(page ? page->shapes().size() : 0)
{
    // grown at once: a rehash of a large set would take one slice long
    m_written.reserve(m_count);
}

// Starts a topic and leaves its element open; write closes it once the sub-topics are done. The
// stack stores the id and the index of the next sub-topic, not a pointer, so a topic deleted
// between two calls shows up as a failed lookup.
void PageShapesWriter::openTopic(QXmlStreamWriter& w, const JXMMShape* t, JXResourceSet& res)
{
    w.writeStartElement(QStringLiteral("topic"));
    JXDocXmlWriter::writeTopicBody(w, t, res);
    m_written.insert(t->id());
    m_open.push_back({t->id(), 0});
}

// Writes the shapes in slices. More means call again with the same writer, since topic elements
// may still be open in it; Done means everything is out; Lost means the page has changed and the
// XML so far cannot be completed. The position is kept in m_pass, m_index, m_open and m_written,
// so nothing is written twice after a pause.
PageShapesWriter::Result PageShapesWriter::write(QXmlStreamWriter& w, JXResourceSet& res,
                                                 const std::function<bool()>& goOn)
{
    if (!m_page)
        return Done;
    const std::vector<JXObject*>& shapes = m_page->shapes();
    // m_index and the two passes rest on a list that stays the same length. If it has grown or
    // shrunk since construction, the saved position may point at another shape, so the run is
    // given up.
    if (shapes.size() != m_count)
        return Lost;
    bool first = true;
    // One object a turn; the first always, the others while goOn agrees.
    auto another = [&] {
        // The callback is not asked for the first object, which guarantees progress: even if goOn
        // refuses every time, each call still deals with one object and the loop of calls comes to
        // an end.
        const bool yes = first || goOn();
        first = false;
        return yes;
    };
    while (true) {
        if (!m_open.empty()) {
            // inside a topic tree: its next sub-topic not written yet, or close it
            Open& top = m_open.back();
            // The topic is looked up again on each turn and may be gone after a pause. The
            // reference top is not used once openTopic or pop_back has changed the stack; the loop
            // starts over and takes a fresh one.
            const JXMMShape* t = m_page->getMMShapeByID(top.id);
            if (!t)
                return Lost;
            const QVector<uint>& subs = t->subIds();
            const JXMMShape* next = nullptr;
            // Looks for the next sub-topic to nest, moving top.next past each id it examines. With
            // ids 5, 6 and 7, where 5 has already been written, it ends with 6 chosen and top.next
            // at 2. Ids that are missing, have another parent or are already written are passed
            // over for good.
            while (!next && top.next < subs.size()) {
                const uint sid = subs[top.next++];
                const JXMMShape* s = m_page->getMMShapeByID(sid);
                if (s && s->parentId() == t->id() && !m_written.count(sid))
                    next = s;
            }
            // Nothing is left below this topic, so its element is closed. Closing does not ask
            // goOn, so several nested topics can end in one slice.
            if (!next) {
                w.writeEndElement();
                m_open.pop_back();
            } else {
                if (!another()) {
                    // The scan has already moved past the chosen id, so it is given back before
                    // pausing. In the example of 5, 6 and 7 the index goes from 2 to 1, and the
                    // next call finds 6 again; without this step 6 would lose its place in the
                    // tree.
                    --top.next;
                    return More;
                }
                openTopic(w, next, res);
            }
            continue;
        }
        // Reached only with no topic open, since an open tree is finished first. After the first
        // pass the list is walked again from the start; after the second, m_pass and m_index stay
        // as they are, so a further call on an unchanged page returns Done again.
        if (m_index >= shapes.size()) {
            if (m_pass == 1)
                return Done;
            m_pass = 1;
            m_index = 0;
            continue;
        }
        // The refusal comes before m_index is advanced, so the same shape is taken up by the next
        // call. A shape that the current pass skips still uses up a turn, which keeps a long run
        // of skipped shapes interruptible.
        if (!another())
            return More;
        JXObject* o = shapes[m_index++];
        JXMMShape* t = o->objToMMShape();
        // A root is a topic with parent 0 or with a parent that is not on this page, so a tree cut
        // off from its parent is still written as a tree. No check against m_written is needed: a
        // sub-topic is nested only under the parent it names, which a root does not have here.
        if (m_pass == 0) {
            // topic trees from their roots
            if (t && (t->parentId() == 0 || !m_page->getMMShapeByID(t->parentId())))
                openTopic(w, t, res);
        } else if (t && !m_written.count(t->id())) {
            // then everything else in z-order; a topic listed under no parent
            // is kept with its parent id
            w.writeStartElement(QStringLiteral("topic"));
            // The parent id goes in first, while the start tag is open. Such a topic is written
            // flat: if parent 4 does not list topic 9, then 9 gets parent 4, and a sub-topic 10 of
            // 9 follows as a separate element with parent 9.
            w.writeAttribute(QStringLiteral("parent"), num(t->parentId()));
            JXDocXmlWriter::writeTopicBody(w, t, res);
            w.writeEndElement();
            m_written.insert(t->id());
        } else if (!t) {
            if (JXItem* it = o->objToItem())
                JXDocXmlWriter::writeOther(w, it, res);
        }
    }
}

// Writes what refers to the shapes by id: slides, page links and the order list. It comes after
// the shapes and finishes with the kept raw elements, so no page attribute can be added here.
void JXDocXmlWriter::writePageTail(QXmlStreamWriter& w, const JXPage* p, JXResourceSet& res, bool withShapes)
{
    // slides
    const JXSlideSheet& ss = p->slideSheet();
    // The element is also written for a page without decks if the slide view is visible; otherwise
    // that setting would be lost. With no decks and a hidden view there is nothing to keep.
    if (ss.slideCount() || ss.isVisible()) {
        w.writeStartElement(QStringLiteral("slides"));
        w.writeAttribute(QStringLiteral("visible"), flag(ss.isVisible()));
        w.writeAttribute(QStringLiteral("activeDeck"), num(ss.activeIndex()));
        for (int i = 0; i < ss.slideCount(); ++i) {
            const JXSlideShow* d = ss.slideByIndex(i);
            w.writeStartElement(QStringLiteral("deck"));
            w.writeAttribute(QStringLiteral("name"), d->name);
            w.writeAttribute(QStringLiteral("activeSlide"), num(d->activeIndex()));
            for (int k = 0; k < d->count(); ++k) {
                const JXSlidePage* s = d->getAt(k);
                w.writeStartElement(QStringLiteral("slide"));
                w.writeAttribute(QStringLiteral("topic"), num(s->topicId));
                w.writeAttribute(QStringLiteral("name"), s->name());
                w.writeAttribute(QStringLiteral("zoom"), num(s->zoom));
                w.writeAttribute(QStringLiteral("fitZoom"), num(s->fitZoom));
                w.writeEndElement();
            }
            w.writeEndElement();
        }
        w.writeEndElement();
    }
    // Two kinds of link records share this element. Shape links carry their owner's id as the key.
    // Pending ones are keyed by an object whose owner has to be found first; a record without an
    // owner has no id to refer to and is left out.
    if (!p->dLinkedShapeNodes.isEmpty() || !p->tmpDLinkedNodes.isEmpty()) {
        w.writeStartElement(QStringLiteral("pageLinks"));
        for (const auto& n : p->dLinkedShapeNodes)
            writeNode(w, "node", n.second, n.first);
        for (const auto& n : p->tmpDLinkedNodes) {
            JXItem* owner = n.first ? n.first->owner() : nullptr;
            if (owner)
                writeNode(w, "pending", n.second, owner->id());
        }
        w.writeEndElement();
    }
    // Because topics are nested and roots come first, the elements do not show the stacking order;
    // this list does. With shapes 3, 8 and 5, where 5 is a sub-topic of 3, the elements come as 3
    // with 5 inside and then 8, while the list says 3, 8, 5.
    if (withShapes) {
        QVector<uint> order;
        order.reserve(p->childCount());
        for (JXObject* o : p->shapes())
            order.append(o->id());
        w.writeTextElement(QStringLiteral("order"), uintList(order));
    }
    writeUnknownElements(w, p);
}

// Builds the complete XML in memory and returns it. Pictures, attachments, mark icons and theme
// files are collected in res on the way, and the XML refers to them by entry name, so the caller
// has to store both results together.
QByteArray JXDocXml::writeDocument(JXDocument* doc, JXResourceSet& res)
{
    QByteArray out;
    out.reserve(1 << 20);
    QXmlStreamWriter w(&out);
    w.writeStartDocument();
    // Called before any element is started, so the declaration lands on the root element that
    // follows. The elements inside have no prefix and take on the same namespace.
    w.writeDefaultNamespace(QLatin1String(kNamespace));
    w.writeStartElement(QStringLiteral("ramiflow"));
    w.writeAttribute(QStringLiteral("format"), QLatin1String(kFormat));
    w.writeAttribute(QStringLiteral("app"), JXVersion::versionText());
    w.writeStartElement(QStringLiteral("document"));
    JXPage* active = doc->page();
    // A document without a current page writes 0 here.
    w.writeAttribute(QStringLiteral("activePage"), num(active ? active->id() : 0u));
    w.writeAttribute(QStringLiteral("timelineWidth"), num(doc->timelineTurnWidth));
    w.writeAttribute(QStringLiteral("calloutsInLayout"), flag(doc->calloutsInLayout));
    w.writeAttribute(QStringLiteral("sameSetup"), flag(doc->sameSetupForAllPages));
    w.writeAttribute(QStringLiteral("groupNames"), flag(doc->groupNameDisplay));
    w.writeAttribute(QStringLiteral("remoteFileId"), doc->remoteFileID());
    w.writeAttribute(QStringLiteral("actId"), doc->actId());
    w.writeAttribute(QStringLiteral("community"), flag(doc->isCopyFromCommunity()));
    w.writeAttribute(QStringLiteral("lastId"), num(doc->lastObjectId()));
    // Starts the first child elements of the document, so the document's own attributes have to be
    // above this call.
    JXDocXmlWriter::writeDocExtras(w, doc, res);
    w.writeStartElement(QStringLiteral("pages"));
    for (JXPage* p : doc->pages()) {
        w.writeStartElement(QStringLiteral("page"));
        JXDocXmlWriter::writePageBody(w, p, res);
        w.writeEndElement();
    }
    w.writeEndElement();   // pages
    writeRaw(w, JXDocXmlWriter::docUnknown(doc));
    w.writeEndElement();   // document
    w.writeEndElement();   // ramiflow
    w.writeEndDocument();
    // Runs on the finished bytes, so it covers text from every source, including raw elements that
    // were copied in without going through the writer's escaping.
    stripIllegalXmlBytes(out);
    return out;
}

// Removes the forbidden bytes in place and leaves the rest in order. Only values below 0x20 are
// tested, so bytes of 0x80 and above, which make up non-ASCII characters, are kept.
void JXDocXml::stripIllegalXmlBytes(QByteArray& xml)
{
    // Control characters other than tab, line feed and return cannot appear in
    // XML at all; a text that carries one would make the file unreadable.
    // (UTF-8 never uses these bytes inside longer sequences.)
    auto illegal = [](char c) {
        // The cast matters where char is signed: the UTF-8 byte 0xC3 would then compare as -61,
        // count as below 0x20, and accented letters would be damaged.
        const auto u = static_cast<unsigned char>(c);
        return u < 0x20 && u != 0x09 && u != 0x0A && u != 0x0D;
    };
    char* begin = xml.data();
    char* end = begin + xml.size();
    // A first search without changes lets ordinary output return at once, with nothing moved or
    // resized.
    char* first = std::find_if(begin, end, illegal);
    if (first == end)
        return;
    // remove_if moves the kept bytes down and returns their new end, and the resize cuts off what
    // is left behind. For the three bytes a, 0x01, b the search stops at index 1, the new end is
    // 2, and the result is ab.
    xml.resize(int(std::remove_if(first, end, illegal) - begin));
}

// Writes the settings that belong to the document and not to a page. The five sections are written
// even when empty, always in the same order, and any picture or icon they use goes into the
// resource set.
void JXDocXmlWriter::writeDocExtras(QXmlStreamWriter& w, JXDocument* doc, JXResourceSet& res)
{
    const JXGanttSettings& g = doc->gantt;
    w.writeStartElement(QStringLiteral("gantt"));
    QString wd;
    // One digit per entry in stored order: five working days followed by two free ones give
    // 1111100.
    for (bool b : g.workdays)
        wd += b ? QLatin1Char('1') : QLatin1Char('0');
    w.writeAttribute(QStringLiteral("workdays"), wd);
    w.writeAttribute(QStringLiteral("major"), num(g.majorUnit));
    w.writeAttribute(QStringLiteral("minor"), num(g.minorRelative));
    w.writeAttribute(QStringLiteral("start"), num(g.projectStart));
    w.writeAttribute(QStringLiteral("finish"), num(g.projectFinish));
    w.writeAttribute(QStringLiteral("dayStart"), num(g.dayStart));
    w.writeAttribute(QStringLiteral("dayFinish"), num(g.dayFinish));
    w.writeAttribute(QStringLiteral("scale"), num(g.scalePercent));
    w.writeAttribute(QStringLiteral("userUnits"), flag(g.unitsSetByUser));
    w.writeEndElement();
    const JXWatermark& wm = doc->watermark;
    w.writeStartElement(QStringLiteral("watermark"));
    w.writeAttribute(QStringLiteral("kind"), num(wm.kind));
    w.writeAttribute(QStringLiteral("text"), wm.text);
    w.writeAttribute(QStringLiteral("family"), wm.fontFamily);
    w.writeAttribute(QStringLiteral("scale"), num(wm.scale));
    w.writeAttribute(QStringLiteral("size"), num(wm.fontSize));
    w.writeAttribute(QStringLiteral("alpha"), num(wm.alpha));
    w.writeAttribute(QStringLiteral("color"), color(wm.color));
    w.writeAttribute(QStringLiteral("diagonal"), num(int(wm.diagonal)));
    // Written without a test: with no picture bytes, addPicture returns an empty name and adds no
    // entry.
    w.writeAttribute(QStringLiteral("picture"), res.addPicture(wm.pictureBytes, wm.pictureSuffix));
    w.writeAttribute(QStringLiteral("suffix"), wm.pictureSuffix);
    w.writeEndElement();
    const JXIdeaSheet& ideas = doc->ideaSheet();
    w.writeStartElement(QStringLiteral("ideas"));
    for (int i = 0; i < ideas.count(); ++i) {
        const JXIdeaGroup* g2 = ideas.groupAt(i);
        w.writeStartElement(QStringLiteral("group"));
        w.writeAttribute(QStringLiteral("color"), g2->colorName);
        for (const QString& s : g2->ideas)
            w.writeTextElement(QStringLiteral("idea"), s);
        w.writeEndElement();
    }
    w.writeEndElement();
    w.writeStartElement(QStringLiteral("markGroups"));
    for (const JXMarkGroup* mg : doc->markGroups) {
        w.writeStartElement(QStringLiteral("group"));
        w.writeAttribute(QStringLiteral("name"), mg->name);
        w.writeAttribute(QStringLiteral("display"), mg->displayName);
        w.writeAttribute(QStringLiteral("text"), flag(mg->m_isText));
        w.writeAttribute(QStringLiteral("exclusive"), flag(mg->m_isMutex));
        w.writeAttribute(QStringLiteral("merge"), flag(mg->m_isMerge));
        w.writeAttribute(QStringLiteral("leading"), flag(mg->m_isLeading));
        w.writeAttribute(QStringLiteral("resource"), flag(mg->m_isResource));
        w.writeAttribute(QStringLiteral("shown"), flag(mg->m_isShown));
        for (const JXMarkData* md : mg->marks()) {
            w.writeStartElement(QStringLiteral("mark"));
            w.writeAttribute(QStringLiteral("name"), md->name);
            w.writeAttribute(QStringLiteral("display"), md->displayName);
            if (md->percent != 0) w.writeAttribute(QStringLiteral("percent"), num(md->percent));
            // An icon that can be read is copied into the package and named by icon. If the file
            // cannot be opened, the path is kept instead, so the mark still has its reference; a
            // mark without a path gets neither attribute.
            if (!md->path.isEmpty()) {
                QFile f(md->filePath());
                if (f.open(QIODevice::ReadOnly)) {
                    // The names of group and mark become parts of an entry path, so both pass
                    // through sanitizeFileName first. The group works as a folder, which lets two
                    // groups have marks of the same name.
                    const QString entry = QStringLiteral("resources/marks/")
                        + JXAttachment::sanitizeFileName(mg->name) + QLatin1Char('/')
                        + JXAttachment::sanitizeFileName(md->name) + QStringLiteral(".png");
                    res.add(entry, f.readAll());
                    w.writeAttribute(QStringLiteral("icon"), entry);
                } else {
                    w.writeAttribute(QStringLiteral("path"), md->path);
                }
            }
            w.writeEndElement();
        }
        w.writeEndElement();
    }
    w.writeEndElement();
    w.writeStartElement(QStringLiteral("libraries"));
    for (const QString& l : doc->libraries()) {
        w.writeStartElement(QStringLiteral("library"));
        w.writeAttribute(QStringLiteral("path"), l);
        w.writeEndElement();
    }
    w.writeEndElement();
}

// Writes a single item outside the page loop. The flag for sub-topics has an effect on topics
// alone. No set of written ids is passed, so what is nested depends just on the parent check in
// writeTopic.
void JXDocXml::writeItem(QXmlStreamWriter& w, const JXItem* item, JXResourceSet& res, bool withSubTopics)
{
    if (const JXMMShape* t = const_cast<JXItem*>(item)->objToMMShape())
        JXDocXmlWriter::writeTopic(w, t, res, withSubTopics, nullptr);
    else
        JXDocXmlWriter::writeOther(w, item, res);
}

// These are the kept raw elements of the document itself; writeDocument puts them after the pages,
// just before the document element ends.
QString JXDocXmlWriter::docUnknown(JXDocument* doc)
{
    return doc->unknownXml.elements;
}
