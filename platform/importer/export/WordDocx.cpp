/*
 * Gathers the body of a Word document as one growing XML string and then writes it into a package
 * with its styles and numbering. The content methods append to m_body, so the order of calls is
 * the order in the document. Hyperlinks and pictures also register a relationship with m_pkg at
 * once, and the body refers to them by the id they get back. finish() wraps the gathered body,
 * writes the remaining parts and closes the package, so it comes last and is called once.
 */
#include "WordDocx.h"

#include <QBuffer>
#include <QImageReader>

namespace {
// Serves both as the part that finish() writes and as the source of the hyperlink, picture, style
// and numbering relationships, so the two uses must stay the same path.
const char* const kDocumentPart = "word/document.xml";

// The %1 takes the result of headingStyles(). Font sizes are in half points (22 is 11 pt) and
// spacing in twentieths of a point (120 is 6 pt). The style ids are the names passed to
// paragraph() and hyperlink(). ListBullet points to list 1 of numbering(), so a paragraph in that
// style has a bullet even without a list level.
const char* const kWordStyles =
    "<w:styles xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
    "<w:docDefaults><w:rPrDefault><w:rPr><w:rFonts w:ascii=\"Calibri\" w:hAnsi=\"Calibri\" w:eastAsia=\"Calibri\" w:cs=\"Calibri\"/>"
    "<w:sz w:val=\"22\"/></w:rPr></w:rPrDefault><w:pPrDefault><w:pPr><w:spacing w:after=\"120\"/></w:pPr></w:pPrDefault></w:docDefaults>"
    "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Normal\"><w:name w:val=\"Normal\"/></w:style>"
    "<w:style w:type=\"paragraph\" w:styleId=\"Title\"><w:name w:val=\"Title\"/><w:basedOn w:val=\"Normal\"/><w:next w:val=\"Normal\"/>"
    "<w:pPr><w:jc w:val=\"center\"/><w:spacing w:after=\"240\"/></w:pPr><w:rPr><w:b/><w:sz w:val=\"48\"/></w:rPr></w:style>"
    "%1"
    "<w:style w:type=\"paragraph\" w:styleId=\"ListBullet\"><w:name w:val=\"List Bullet\"/><w:basedOn w:val=\"Normal\"/>"
    "<w:pPr><w:numPr><w:numId w:val=\"1\"/></w:numPr><w:spacing w:after=\"60\"/></w:pPr></w:style>"
    "<w:style w:type=\"paragraph\" w:styleId=\"Detail\"><w:name w:val=\"Detail\"/><w:basedOn w:val=\"Normal\"/>"
    "<w:rPr><w:i/><w:color w:val=\"595959\"/><w:sz w:val=\"20\"/></w:rPr></w:style>"
    "<w:style w:type=\"character\" w:styleId=\"Hyperlink\"><w:name w:val=\"Hyperlink\"/>"
    "<w:rPr><w:color w:val=\"0563C1\"/><w:u w:val=\"single\"/></w:rPr></w:style>"
    "</w:styles>";

// Builds Heading1 to Heading4 from one template. Style numbers start at 1 but outline levels at 0,
// so Heading1 gets outlineLvl 0 and Heading4 gets 3.
QString headingStyles()
{
    // Half points: 18, 15, 13 and 12 pt.
    static const int sizes[] = {36, 30, 26, 24};
    QString out;
    for (int i = 0; i < 4; ++i)
        out += QStringLiteral("<w:style w:type=\"paragraph\" w:styleId=\"Heading%1\"><w:name w:val=\"heading %1\"/>"
                              "<w:basedOn w:val=\"Normal\"/><w:next w:val=\"Normal\"/><w:qFormat/>"
                              "<w:pPr><w:keepNext/><w:spacing w:before=\"240\" w:after=\"80\"/><w:outlineLvl w:val=\"%2\"/></w:pPr>"
                              "<w:rPr><w:b/><w:color w:val=\"1F3864\"/><w:sz w:val=\"%3\"/></w:rPr></w:style>")
                   .arg(i + 1).arg(i).arg(sizes[i]);
    return out;
}

// Defines one bullet list with levels 0 to 8 and publishes it as numId 1, the number that
// ListBullet and paragraph() use. The three bullets repeat every three levels. Indents are in
// twentieths of a point: level 0 starts at 720, level 2 at 1440.
QString numbering()
{
    static const char* const bullets[] = {"\xE2\x80\xA2", "o", "\xE2\x96\xAA"};
    QString levels;
    for (int i = 0; i < 9; ++i)
        levels += QStringLiteral("<w:lvl w:ilvl=\"%1\"><w:start w:val=\"1\"/><w:numFmt w:val=\"bullet\"/>"
                                 "<w:lvlText w:val=\"%2\"/><w:lvlJc w:val=\"left\"/>"
                                 "<w:pPr><w:ind w:left=\"%3\" w:hanging=\"360\"/></w:pPr></w:lvl>")
                      .arg(i).arg(QString::fromUtf8(bullets[i % 3])).arg(720 + 360 * i);
    return QStringLiteral("<w:numbering xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
                          "<w:abstractNum w:abstractNumId=\"0\"><w:multiLevelType w:val=\"hybridMultilevel\"/>%1</w:abstractNum>"
                          "<w:num w:numId=\"1\"><w:abstractNumId w:val=\"0\"/></w:num></w:numbering>")
        .arg(levels);
}
} // namespace

WordDocx::WordDocx(const QString& folder) : m_pkg(folder)
{
    // Room for about a million characters up front, so that the many small appends seldom have to
    // move the whole text.
    m_body.reserve(1 << 20);
}

// Gives the inside of one run; the caller writes the w:r around it. A line feed has no effect as a
// break inside w:t, so "a\nb" becomes two w:t elements with a w:br between them. Empty text still
// gives one empty w:t. The preserve attribute keeps spaces at the ends of a line.
QString WordDocx::runs(const QString& text) const
{
    QString out;
    const QStringList lines = text.split(QLatin1Char('\n'));
    out += QLatin1String("<w:t xml:space=\"preserve\">");
    for (int i = 0; i < lines.size(); ++i) {
        if (i > 0)
            out += QLatin1String("</w:t><w:br/><w:t xml:space=\"preserve\">");
        QString line = lines.at(i);
        // Text with CR LF line ends leaves a carriage return on each piece after the split.
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        out += Ooxml::esc(line);
    }
    out += QLatin1String("</w:t>");
    return out;
}

// A negative listLevel writes no numbering of its own, which leaves the choice to the style. The
// style goes into the XML as it is, so it must be one of the ids defined in the styles part.
void WordDocx::paragraph(const QString& style, const QString& text, int listLevel)
{
    m_body += QLatin1String("<w:p>");
    if (!style.isEmpty() || listLevel >= 0) {
        m_body += QLatin1String("<w:pPr>");
        if (!style.isEmpty())
            m_body += QStringLiteral("<w:pStyle w:val=\"%1\"/>").arg(style);
        // numbering() defines nine levels, so anything deeper stays on the last one: level 11 is
        // written as 8.
        if (listLevel >= 0)
            m_body += QStringLiteral("<w:numPr><w:ilvl w:val=\"%1\"/><w:numId w:val=\"1\"/></w:numPr>").arg(qMin(listLevel, 8));
        m_body += QLatin1String("</w:pPr>");
    }
    m_body += QLatin1String("<w:r>") + runs(text) + QLatin1String("</w:r></w:p>");
}

// The address is kept in a relationship and the body carries only its id. With empty text the
// address itself becomes the visible text.
void WordDocx::hyperlink(const QString& text, const QString& address, const QString& style)
{
    const QString id = m_pkg.addRelationship(QString::fromLatin1(kDocumentPart), Ooxml::kRelHyperlink,
                                             Ooxml::clean(address), true);
    m_body += QLatin1String("<w:p>");
    if (!style.isEmpty())
        m_body += QStringLiteral("<w:pPr><w:pStyle w:val=\"%1\"/></w:pPr>").arg(style);
    m_body += QStringLiteral("<w:hyperlink r:id=\"%1\" w:history=\"1\"><w:r><w:rPr><w:rStyle w:val=\"Hyperlink\"/></w:rPr>")
                  .arg(id);
    m_body += runs(text.isEmpty() ? address : text) + QLatin1String("</w:r></w:hyperlink></w:p>");
}

// Stores the bytes unchanged and uses the reader only to learn the pixel size. When the size
// cannot be read, it returns false before anything is numbered, stored or added to the body.
bool WordDocx::picture(const QByteArray& bytes, const QString& suffix, qint64 maxWidthEmu)
{
    QByteArray copy(bytes);
    QBuffer buffer(&copy);
    QImageReader reader(&buffer);
    const QSize px = reader.size();
    if (!px.isValid() || px.isEmpty())
        return false;
    // The number makes both the file name and the drawing id unique. It is used up even when the
    // write below fails.
    const int n = ++m_pictures;
    // Relationship targets are relative to the folder of the document part, so this path lacks the
    // "word/" that the write below adds.
    const QString part = QStringLiteral("media/image%1.%2").arg(n).arg(suffix);
    if (!m_pkg.write(QStringLiteral("word/") + part, bytes))
        return false;
    // The content type is declared per file extension, so one entry serves all pictures with the
    // same suffix.
    if (!m_suffixes.contains(suffix)) {
        m_suffixes.insert(suffix, true);
        m_pkg.addDefault(suffix, Ooxml::Package::imageType(suffix));
    }
    const QString id = m_pkg.addRelationship(QString::fromLatin1(kDocumentPart), Ooxml::kRelImage, part);
    // One pixel at 96 dpi is 9525 EMU. A picture of 800 x 400 pixels is 7620000 x 3810000 EMU;
    // with the default width limit it becomes 5760720 x 2880360. The height is scaled first
    // because it needs the old width, and the product needs 64 bits. Smaller pictures are not
    // enlarged.
    qint64 cx = qint64(px.width()) * 9525, cy = qint64(px.height()) * 9525;
    if (cx > maxWidthEmu) {
        cy = cy * maxWidthEmu / cx;
        cx = maxWidthEmu;
    }
    m_body += QStringLiteral(
                  "<w:p><w:r><w:drawing><wp:inline distT=\"0\" distB=\"0\" distL=\"0\" distR=\"0\">"
                  "<wp:extent cx=\"%1\" cy=\"%2\"/><wp:docPr id=\"%3\" name=\"Picture %3\"/>"
                  "<wp:cNvGraphicFramePr><a:graphicFrameLocks noChangeAspect=\"1\"/></wp:cNvGraphicFramePr>"
                  "<a:graphic><a:graphicData uri=\"http://schemas.openxmlformats.org/drawingml/2006/picture\">"
                  "<pic:pic><pic:nvPicPr><pic:cNvPr id=\"%3\" name=\"image%3.%4\"/><pic:cNvPicPr/></pic:nvPicPr>"
                  "<pic:blipFill><a:blip r:embed=\"%5\"/><a:stretch><a:fillRect/></a:stretch></pic:blipFill>"
                  "<pic:spPr><a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"%1\" cy=\"%2\"/></a:xfrm>"
                  "<a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom></pic:spPr></pic:pic>"
                  "</a:graphicData></a:graphic></wp:inline></w:drawing></w:r></w:p>")
                  .arg(QString::number(cx), QString::number(cy), QString::number(n), suffix, id);
    return true;
}

// Writes each row by stepping over the grid columns. A cell merged over rows must appear again in
// every row it covers, as an empty continuation, while columns merged in a row become one wide
// cell. A table without rows or columns adds nothing.
void WordDocx::table(const ExportPackage::Table& table)
{
    if (table.rows < 1 || table.columns < 1)
        return;
    // 635 EMU make one twentieth of a point, so the default text width is 9072 units and three
    // columns get 3024 each.
    const qint64 column = kTextWidthEmu / 635 / table.columns;   // twentieths of a point
    m_body += QLatin1String("<w:tbl><w:tblPr><w:tblW w:w=\"0\" w:type=\"auto\"/><w:tblBorders>");
    for (const char* side : {"top", "left", "bottom", "right", "insideH", "insideV"})
        m_body += QStringLiteral("<w:%1 w:val=\"single\" w:sz=\"4\" w:space=\"0\" w:color=\"BFBFBF\"/>")
                      .arg(QLatin1String(side));
    m_body += QLatin1String("</w:tblBorders></w:tblPr><w:tblGrid>");
    for (int c = 0; c < table.columns; ++c)
        m_body += QStringLiteral("<w:gridCol w:w=\"%1\"/>").arg(column);
    m_body += QLatin1String("</w:tblGrid>");
    for (int r = 0; r < table.rows; ++r) {
        m_body += QLatin1String("<w:tr>");
        for (int c = 0; c < table.columns;) {
            const ExportPackage::TableCell* cell = table.cellAt(r, c);
            // The span also holds in the lower rows of a merged cell, so a 2 x 2 merge writes
            // gridSpan 2 in both rows and the continuation lines up with its start. The loop moves
            // on by this span, so columnSpan has to be at least 1.
            const int span = cell && cell->column == c ? cell->columnSpan : 1;
            m_body += QLatin1String("<w:tc><w:tcPr>");
            m_body += QStringLiteral("<w:tcW w:w=\"%1\" w:type=\"dxa\"/>").arg(column * span);
            if (span > 1)
                m_body += QStringLiteral("<w:gridSpan w:val=\"%1\"/>").arg(span);
            // Only the top left position of a merged cell starts the merge and carries the text.
            const bool head = cell && cell->row == r && cell->column == c;
            if (cell && cell->rowSpan > 1)
                m_body += head ? QLatin1String("<w:vMerge w:val=\"restart\"/>") : QLatin1String("<w:vMerge/>");
            // Word requires a paragraph in every cell, even in an empty or continued one.
            m_body += QLatin1String("</w:tcPr><w:p>");
            if (head && !cell->text.isEmpty())
                m_body += QLatin1String("<w:r>") + runs(cell->text) + QLatin1String("</w:r>");
            m_body += QLatin1String("</w:p></w:tc>");
            c += span;
        }
        m_body += QLatin1String("</w:tr>");
    }
    // Word wants a paragraph between a table and what follows.
    m_body += QLatin1String("</w:tbl><w:p/>");
}

void WordDocx::pageBreak()
{
    // A break has to sit in a run and a run in a paragraph, so the page break takes a paragraph of
    // its own.
    m_body += QLatin1String("<w:p><w:r><w:br w:type=\"page\"/></w:r></w:p>");
}

// The writes are chained, so the first failure skips the rest and error() gives the package's
// message.
bool WordDocx::finish()
{
    QString doc = QString::fromLatin1(Ooxml::kXmlHead);
    doc += QLatin1String(
        "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\""
        " xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\""
        " xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing\""
        " xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\""
        " xmlns:pic=\"http://schemas.openxmlformats.org/drawingml/2006/picture\"><w:body>");
    doc += m_body;
    // Section properties must be the last element of the body. The page is A4 in twentieths of a
    // point; its margins leave 9746 units, a little more than the 9072 of kTextWidthEmu.
    doc += QLatin1String("<w:sectPr><w:pgSz w:w=\"11906\" w:h=\"16838\"/>"
                         "<w:pgMar w:top=\"1440\" w:right=\"1080\" w:bottom=\"1440\" w:left=\"1080\" w:header=\"708\" w:footer=\"708\" w:gutter=\"0\"/>"
                         "</w:sectPr></w:body></w:document>");
    const QString docPart = QString::fromLatin1(kDocumentPart);
    // The main document hangs on the package itself, given as an empty source; styles and
    // numbering hang on the document part, with targets relative to its folder.
    m_pkg.addRelationship(QString(), Ooxml::kRelOfficeDocument, docPart);
    m_pkg.addRelationship(docPart, Ooxml::kRelStyles, QStringLiteral("styles.xml"));
    m_pkg.addRelationship(docPart, Ooxml::kRelNumbering, QStringLiteral("numbering.xml"));
    const QString head = QString::fromLatin1(Ooxml::kXmlHead);
    return m_pkg.write(docPart, doc.toUtf8(),
                       QStringLiteral("application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"))
        && m_pkg.write(QStringLiteral("word/styles.xml"), (head + QString::fromLatin1(kWordStyles).arg(headingStyles())).toUtf8(),
                       QStringLiteral("application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml"))
        && m_pkg.write(QStringLiteral("word/numbering.xml"), (head + numbering()).toUtf8(),
                       QStringLiteral("application/vnd.openxmlformats-officedocument.wordprocessingml.numbering+xml"))
        && m_pkg.finish();
}
