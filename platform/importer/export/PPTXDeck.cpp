/*
 * Turns titles, text lines and pictures into the XML parts of a presentation package. Each
 * addSlide call numbers its slide with m_slides and writes the slide part, its picture and its
 * links; finish then writes the presentation, master, layout and theme that tie the slides
 * together, so it must come after the last slide. Both work through m_pkg, which collects the
 * relationships between parts and holds the error. The master and layout carry no shapes, so a
 * slide brings its own text boxes and picture. Positions and sizes are in EMU, 914400 to the inch.
 */
#include "PPTXDeck.h"

#include <QBuffer>
#include <algorithm>
#include <QImageReader>

namespace {
// The prefixes a, r and p used in the XML strings below are bound here. The leading space lets the
// text follow directly after the name of a root element.
const char* const kNs = " xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\""
                        " xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\""
                        " xmlns:p=\"http://schemas.openxmlformats.org/presentationml/2006/main\"";
// Leaves p:cSld and p:spTree open: whoever uses it adds its shapes and then closes both. The group
// itself takes shape id 1, so the shapes of a slide begin at 2.
const char* const kTreeHead = "<p:cSld><p:spTree><p:nvGrpSpPr><p:cNvPr id=\"1\" name=\"\"/><p:cNvGrpSpPr/><p:nvPr/></p:nvGrpSpPr>"
                              "<p:grpSpPr><a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"0\" cy=\"0\"/>"
                              "<a:chOff x=\"0\" y=\"0\"/><a:chExt cx=\"0\" cy=\"0\"/></a:xfrm></p:grpSpPr>";
// The shared front of the content types; ct() adds the rest, such as "slide+xml" for a slide part.
const char* const kCt = "application/vnd.openxmlformats-officedocument.presentationml.";

QString ct(const char* kind) { return QString::fromLatin1(kCt) + QString::fromLatin1(kind); }

// The colours must come in the order the format sets: dark and light pairs, six accents, then the
// two link colours. Both fonts and both fill lists reuse one argument each through a repeated
// place marker.
QString theme()
{
    static const char* const accents[] = {"4472C4", "ED7D31", "A5A5A5", "FFC000", "5B9BD5", "70AD47"};
    QString colors = QStringLiteral("<a:dk1><a:sysClr val=\"windowText\" lastClr=\"000000\"/></a:dk1>"
                                    "<a:lt1><a:sysClr val=\"window\" lastClr=\"FFFFFF\"/></a:lt1>"
                                    "<a:dk2><a:srgbClr val=\"44546A\"/></a:dk2><a:lt2><a:srgbClr val=\"E7E6E6\"/></a:lt2>");
    // The bound matches the length of accents. %1 stands in the opening and closing tag, and one
    // arg() call fills both.
    for (int i = 0; i < 6; ++i)
        colors += QStringLiteral("<a:accent%1><a:srgbClr val=\"%2\"/></a:accent%1>").arg(i + 1).arg(QLatin1String(accents[i]));
    colors += QStringLiteral("<a:hlink><a:srgbClr val=\"0563C1\"/></a:hlink><a:folHlink><a:srgbClr val=\"954F72\"/></a:folHlink>");
    const QString font = QStringLiteral("<a:latin typeface=\"Calibri\"/><a:ea typeface=\"\"/><a:cs typeface=\"\"/>");
    // phClr stands for the colour of whichever shape uses the style, so one definition serves
    // every theme colour.
    const QString fill = QStringLiteral("<a:solidFill><a:schemeClr val=\"phClr\"/></a:solidFill>");
    // 6350 EMU are half a point.
    const QString line = QStringLiteral("<a:ln w=\"6350\">") + fill + QStringLiteral("</a:ln>");
    const QString effect = QStringLiteral("<a:effectStyle><a:effectLst/></a:effectStyle>");
    // The format wants at least three entries in each style list, so the same plain style is
    // repeated three times.
    return QString::fromLatin1(Ooxml::kXmlHead)
        + QStringLiteral("<a:theme xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" name=\"Office\"><a:themeElements>"
                         "<a:clrScheme name=\"Office\">%1</a:clrScheme>"
                         "<a:fontScheme name=\"Office\"><a:majorFont>%2</a:majorFont><a:minorFont>%2</a:minorFont></a:fontScheme>"
                         "<a:fmtScheme name=\"Office\"><a:fillStyleLst>%3</a:fillStyleLst><a:lnStyleLst>%4</a:lnStyleLst>"
                         "<a:effectStyleLst>%5</a:effectStyleLst><a:bgFillStyleLst>%3</a:bgFillStyleLst></a:fmtScheme>"
                         "</a:themeElements></a:theme>")
              .arg(colors, font, fill + fill + fill, line + line + line, effect + effect + effect);
}

// name and paragraphs go in unescaped, so the caller must pass finished XML. All values are given
// to a single arg() call, which replaces in one pass; chained calls would take a "%1" typed in a
// topic for a place marker.
QString textShape(int id, const QString& name, qint64 x, qint64 y, qint64 cx, qint64 cy, const QString& paragraphs)
{
    return QStringLiteral("<p:sp><p:nvSpPr><p:cNvPr id=\"%1\" name=\"%2\"/><p:cNvSpPr txBox=\"1\"/><p:nvPr/></p:nvSpPr>"
                          "<p:spPr><a:xfrm><a:off x=\"%3\" y=\"%4\"/><a:ext cx=\"%5\" cy=\"%6\"/></a:xfrm>"
                          "<a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom><a:noFill/></p:spPr>"
                          "<p:txBody><a:bodyPr wrap=\"square\" rtlCol=\"0\"><a:normAutofit/></a:bodyPr><a:lstStyle/>%7</p:txBody></p:sp>")
        .arg(QString::number(id), name, QString::number(x), QString::number(y), QString::number(cx), QString::number(cy),
             paragraphs);
}
} // namespace

PPTXDeck::PPTXDeck(const QString& folder) : m_pkg(folder) {}

// Returns false when a part cannot be written. A picture whose size cannot be read is no failure:
// the slide is written without it and the text keeps the full width.
bool PPTXDeck::addSlide(const QString& title, const QVector<Line>& lines, const QByteArray& picture, const QString& suffix)
{
    // Numbers start at 1. finish builds the same part names again from the count alone, so both
    // places must keep the same pattern.
    const int n = ++m_slides;
    const QString part = QStringLiteral("ppt/slides/slide%1.xml").arg(n);
    m_pkg.addRelationship(part, Ooxml::kRelSlideLayout, QStringLiteral("../slideLayouts/slideLayout1.xml"));
    // Half an inch at the sides and bottom; the content starts 1.25 inches down. That leaves an
    // area of 11277600 by 5257800.
    const qint64 margin = 457200;
    const qint64 top = 1143000;
    const qint64 areaW = kWidth - 2 * margin;
    const qint64 areaH = kHeight - top - margin;

    // The title box ends at 228600 + 800100 = 1028700, just above the content. sz counts
    // hundredths of a point, so 3200 is 32 pt.
    QString shapes = textShape(2, QStringLiteral("Title"), margin, 228600, areaW, 800100,
                               QStringLiteral("<a:p><a:pPr algn=\"ctr\"/><a:r><a:rPr lang=\"en-US\" sz=\"3200\" b=\"1\" dirty=\"0\"/>"
                                              "<a:t>%1</a:t></a:r></a:p>")
                                   .arg(Ooxml::esc(title)));
    qint64 textW = areaW;
    if (!picture.isEmpty()) {
        // QBuffer wants an array it may change, hence the copy. Only the size is read here; the
        // package gets the bytes as they came.
        QByteArray copy(picture);
        QBuffer buffer(&copy);
        const QSize px = QImageReader(&buffer).size();
        if (px.isValid() && !px.isEmpty()) {
            // Counted over the whole deck, not per slide, so that media names never collide.
            const int pic = ++m_pictures;
            const QString media = QStringLiteral("image%1.%2").arg(pic).arg(suffix);
            if (!m_pkg.write(QStringLiteral("ppt/media/") + media, picture))
                return false;
            // A package declares the type of a file suffix once; the map serves as a set of those
            // already declared.
            if (!m_suffixes.contains(suffix)) {
                m_suffixes.insert(suffix, true);
                m_pkg.addDefault(suffix, Ooxml::Package::imageType(suffix));
            }
            const QString rid = m_pkg.addRelationship(part, Ooxml::kRelImage, QStringLiteral("../media/") + media);
            qint64 boxX = margin, boxW = areaW;
            if (!lines.isEmpty()) {
                // Text takes the left half (5638800), then a gap of 114300, and the picture gets
                // the remaining 5524500, ending at the right margin.
                textW = areaW / 2;
                boxX = margin + textW + 114300;
                boxW = areaW - textW - 114300;
            }
            // 9525 EMU per pixel, which is 96 pixels to the inch.
            qint64 cx = qint64(px.width()) * 9525, cy = qint64(px.height()) * 9525;
            // The 1.0 keeps small pictures from being enlarged. Without text, 2000 x 1000 pixels
            // make 19050000 x 9525000; the height is the tighter limit, 5257800 / 9525000 = 0.552,
            // so the picture becomes about 10515600 wide and is centred at x = 838200.
            const double scale = std::min({1.0, double(boxW) / cx, double(areaH) / cy});
            cx = qint64(cx * scale);
            cy = qint64(cy * scale);
            const qint64 x = boxX + (boxW - cx) / 2, y = top + (areaH - cy) / 2;
            // Id 4, because the title has 2 and the text box 3; ids must differ within a slide.
            shapes += QStringLiteral("<p:pic><p:nvPicPr><p:cNvPr id=\"4\" name=\"Picture %1\"/>"
                                     "<p:cNvPicPr><a:picLocks noChangeAspect=\"1\"/></p:cNvPicPr><p:nvPr/></p:nvPicPr>"
                                     "<p:blipFill><a:blip r:embed=\"%2\"/><a:stretch><a:fillRect/></a:stretch></p:blipFill>"
                                     "<p:spPr><a:xfrm><a:off x=\"%3\" y=\"%4\"/><a:ext cx=\"%5\" cy=\"%6\"/></a:xfrm>"
                                     "<a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom></p:spPr></p:pic>")
                          .arg(QString::number(pic), rid, QString::number(x), QString::number(y), QString::number(cx),
                               QString::number(cy));
        }
    }
    if (!lines.isEmpty()) {
        QString paras;
        for (const Line& l : lines) {
            // The format knows nine levels, 0 to 8; deeper topics stay at the last one.
            const int level = qBound(0, l.level, 8);
            // A bullet hangs 228600 to the left of its text, and each level moves the text 342900
            // further in: level 2 starts at 228600 + 685800 = 914400.
            if (l.plain)
                paras += QStringLiteral("<a:p><a:pPr lvl=\"%1\"><a:buNone/></a:pPr>").arg(level);
            else
                paras += QStringLiteral("<a:p><a:pPr marL=\"%1\" lvl=\"%2\" indent=\"-228600\"><a:buFont typeface=\"Arial\"/>"
                                        "<a:buChar char=\"\u2022\"/></a:pPr>")
                             .arg(228600 + 342900 * level)
                             .arg(level);
            // 20 pt at level 0, 2 pt less per level, and 12 pt from level 4 on.
            const int size = qMax(1200, 2000 - 200 * level);
            // The address is kept in the slide's relationships; the text run names only the id.
            if (!l.link.isEmpty()) {
                const QString rid = m_pkg.addRelationship(part, Ooxml::kRelHyperlink, Ooxml::clean(l.link), true);
                paras += QStringLiteral("<a:r><a:rPr lang=\"en-US\" sz=\"%1\" dirty=\"0\"><a:hlinkClick r:id=\"%2\"/></a:rPr><a:t>%3</a:t></a:r></a:p>")
                             .arg(QString::number(size), rid, Ooxml::esc(l.text));
            } else {
                paras += QStringLiteral("<a:r><a:rPr lang=\"en-US\" sz=\"%1\" dirty=\"0\"/><a:t>%2</a:t></a:r></a:p>")
                             .arg(QString::number(size), Ooxml::esc(l.text));
            }
        }
        // Must follow the picture block, which may have halved textW. Being later in the tree, the
        // text also lies above the picture.
        shapes += textShape(3, QStringLiteral("Text"), margin, top, textW, areaH, paras);
    }
    const QString xml = QString::fromLatin1(Ooxml::kXmlHead) + QStringLiteral("<p:sld") + QString::fromLatin1(kNs)
        + QLatin1Char('>') + QString::fromLatin1(kTreeHead) + shapes
        + QStringLiteral("</p:spTree></p:cSld><p:clrMapOvr><a:masterClrMapping/></p:clrMapOvr></p:sld>");
    return m_pkg.write(part, xml.toUtf8(), ct("slide+xml"));
}

// Call it once, after the slides. The XML below names some relationships by a fixed "rId1", so the
// order of the addRelationship calls matters.
bool PPTXDeck::finish()
{
    const QString head = QString::fromLatin1(Ooxml::kXmlHead);
    const QString ns = QString::fromLatin1(kNs);
    const QString pres = QStringLiteral("ppt/presentation.xml");
    m_pkg.addRelationship(QString(), Ooxml::kRelOfficeDocument, pres);
    // Has to be the presentation's first relationship, since the master list refers to it as rId1.
    m_pkg.addRelationship(pres, Ooxml::kRelSlideMaster, QStringLiteral("slideMasters/slideMaster1.xml"));
    m_pkg.addRelationship(pres, Ooxml::kRelTheme, QStringLiteral("theme/theme1.xml"));
    QString ids;
    for (int i = 1; i <= m_slides; ++i) {
        const QString rid = m_pkg.addRelationship(pres, Ooxml::kRelSlide, QStringLiteral("slides/slide%1.xml").arg(i));
        // Slide ids may not be below 256, so slide 1 gets 255 + 1.
        ids += QStringLiteral("<p:sldId id=\"%1\" r:id=\"%2\"/>").arg(255 + i).arg(rid);
    }
    // Without slides the slide list is left out altogether.
    const QString presentation = head + QStringLiteral("<p:presentation") + ns
        + QStringLiteral(" saveSubsetFonts=\"1\"><p:sldMasterIdLst><p:sldMasterId id=\"2147483648\" r:id=\"rId1\"/></p:sldMasterIdLst>")
        + (ids.isEmpty() ? QString() : QStringLiteral("<p:sldIdLst>") + ids + QStringLiteral("</p:sldIdLst>"))
        + QStringLiteral("<p:sldSz cx=\"%1\" cy=\"%2\"/><p:notesSz cx=\"6858000\" cy=\"9144000\"/></p:presentation>")
              .arg(kWidth)
              .arg(kHeight);
    const QString master = QStringLiteral("ppt/slideMasters/slideMaster1.xml");
    // The layout comes before the theme here because the master's layout list refers to it as
    // rId1.
    m_pkg.addRelationship(master, Ooxml::kRelSlideLayout, QStringLiteral("../slideLayouts/slideLayout1.xml"));
    m_pkg.addRelationship(master, Ooxml::kRelTheme, QStringLiteral("../theme/theme1.xml"));
    // Master and layout ids share one number range and must differ: the master has 2147483648, its
    // layout the next number.
    const QString masterXml = head + QStringLiteral("<p:sldMaster") + ns + QLatin1Char('>') + QString::fromLatin1(kTreeHead)
        + QStringLiteral("</p:spTree></p:cSld><p:clrMap bg1=\"lt1\" tx1=\"dk1\" bg2=\"lt2\" tx2=\"dk2\" accent1=\"accent1\""
                         " accent2=\"accent2\" accent3=\"accent3\" accent4=\"accent4\" accent5=\"accent5\" accent6=\"accent6\""
                         " hlink=\"hlink\" folHlink=\"folHlink\"/>"
                         "<p:sldLayoutIdLst><p:sldLayoutId id=\"2147483649\" r:id=\"rId1\"/></p:sldLayoutIdLst></p:sldMaster>");
    const QString layout = QStringLiteral("ppt/slideLayouts/slideLayout1.xml");
    m_pkg.addRelationship(layout, Ooxml::kRelSlideMaster, QStringLiteral("../slideMasters/slideMaster1.xml"));
    // The name is put into the opening tag by replacing it, so this depends on how kTreeHead
    // spells p:cSld.
    const QString layoutXml = head + QStringLiteral("<p:sldLayout") + ns + QStringLiteral(" type=\"blank\" preserve=\"1\">")
        + QString::fromLatin1(kTreeHead).replace(QStringLiteral("<p:cSld>"), QStringLiteral("<p:cSld name=\"Blank\">"))
        + QStringLiteral("</p:spTree></p:cSld><p:clrMapOvr><a:masterClrMapping/></p:clrMapOvr></p:sldLayout>");
    // The chain stops at the first part that fails, and the package is finished only when all of
    // them are written.
    return m_pkg.write(pres, presentation.toUtf8(), ct("presentation.main+xml"))
        && m_pkg.write(master, masterXml.toUtf8(), ct("slideMaster+xml"))
        && m_pkg.write(layout, layoutXml.toUtf8(), ct("slideLayout+xml"))
        && m_pkg.write(QStringLiteral("ppt/theme/theme1.xml"), theme().toUtf8(),
                       QStringLiteral("application/vnd.openxmlformats-officedocument.theme+xml"))
        && m_pkg.finish();
}
