/*
 * Writes pages as the XML parts of an .xlsx package into a working folder. exportData() builds one
 * sheet at a time, checks it against the size limits, turns it into XML and ties it to the
 * workbook by a relationship id; the workbook and the styles follow once the sheets are stored.
 * The parts are collected in a side folder and moved up when the package is complete. setOptions()
 * has to be called before exportData() to affect it.
 */
#include "XLSXDataEngine.h"

#include "ExportPackage.h"
#include "JXDocument.h"
#include "JXPage.h"
#include "Ooxml.h"
#include "XLSTable.h"

#include <QDir>
#include <QFile>

namespace {
// These are the limits of an .xlsx worksheet, far above those of the .xls format.
const int kMaxRows = 1048576;
const int kMaxCols = 16384;
// Common start of the content types; each part adds its own ending, such as "worksheet+xml".
const char* const kCt = "application/vnd.openxmlformats-officedocument.spreadsheetml.";

// Cells refer to the cellXfs entries by position: 0 is the plain default, 1 a bordered, wrapped
// and vertically centred topic cell, 2 a bold bordered header. Reordering them changes the look of
// cells written by sheetXml(). The two fills are the ones Excel expects in the first two places,
// even though only the first is used.
const char* const kSheetStyles =
    "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
    "<fonts count=\"2\"><font><sz val=\"11\"/><name val=\"Calibri\"/><family val=\"2\"/></font>"
    "<font><b/><sz val=\"11\"/><name val=\"Calibri\"/><family val=\"2\"/></font></fonts>"
    "<fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill><fill><patternFill patternType=\"gray125\"/></fill></fills>"
    "<borders count=\"2\"><border><left/><right/><top/><bottom/><diagonal/></border>"
    "<border><left style=\"thin\"><color auto=\"1\"/></left><right style=\"thin\"><color auto=\"1\"/></right>"
    "<top style=\"thin\"><color auto=\"1\"/></top><bottom style=\"thin\"><color auto=\"1\"/></bottom><diagonal/></border></borders>"
    "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/></cellStyleXfs>"
    "<cellXfs count=\"3\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/>"
    "<xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"1\" xfId=\"0\" applyBorder=\"1\" applyAlignment=\"1\">"
    "<alignment vertical=\"center\" wrapText=\"1\"/></xf>"
    "<xf numFmtId=\"0\" fontId=\"1\" fillId=\"0\" borderId=\"1\" xfId=\"0\" applyFont=\"1\" applyBorder=\"1\"/></cellXfs>"
    "<cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/></cellStyles></styleSheet>";

// Builds the sheet in one pass over the cells, which must be sorted by row, then column. The
// format fixes the order of the elements: cols before sheetData, mergeCells after it. That is why
// the merged ranges are gathered in a string of their own during the pass.
QString sheetXml(const XLSSheet& sheet)
{
    QString xml;
    xml.reserve(64 * sheet.cells.size() + 1024);
    xml += QLatin1String(Ooxml::kXmlHead);
    // With summaryBelow off, the grouping button sits on the row above a group, where the parent
    // topic is.
    xml += QLatin1String("<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\""
                         " xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
                         "<sheetPr><outlinePr summaryBelow=\"0\"/></sheetPr>");
    if (sheet.rows > 0 && sheet.cols > 0)
        xml += QStringLiteral("<dimension ref=\"A1:%1\"/>").arg(XLSXDataEngine::cellRef(sheet.rows - 1, sheet.cols - 1));
    int maxLevel = 0;
    for (int l : sheet.rowLevels)
        maxLevel = qMax(maxLevel, l);
    // The deepest level in use is announced here so that a reader can reserve room for the
    // grouping buttons; without groups the attribute is left out.
    xml += QStringLiteral("<sheetFormatPr defaultRowHeight=\"15\"%1/>")
               .arg(maxLevel ? QStringLiteral(" outlineLevelRow=\"%1\"").arg(maxLevel) : QString());
    // 300 twips are 15 points, the same as the default row height declared above.
    const XLSMetrics metrics = XLSTable::measure(sheet, 300);   // 11 pt Calibri lines
    if (sheet.cols > 0) {
        xml += QLatin1String("<cols>");
        for (int c = 0; c < sheet.cols; ++c)
            xml += QStringLiteral("<col min=\"%1\" max=\"%1\" width=\"%2\" customWidth=\"1\"/>")
                       .arg(c + 1)
                       .arg(metrics.columnChars[size_t(c)]);
        xml += QLatin1String("</cols>");
    }
    xml += QLatin1String("<sheetData>");
    int row = -1;
    QString mergeList;
    int merges = 0;
    for (const XLSCell& c : sheet.cells) {
        // A change of row closes the open row element and starts the next. Rows without a cell of
        // their own, such as one wholly covered by merged cells, get no element and so no height
        // here.
        if (c.row != row) {
            if (row >= 0)
                xml += QLatin1String("</row>");
            row = c.row;
            const int level = row < sheet.rowLevels.size() ? sheet.rowLevels.at(row) : 0;
            // Heights are measured in twentieths of a point, so 600 becomes 30.
            const double points = row < int(metrics.rowTwips.size()) ? metrics.rowTwips[size_t(row)] / 20.0 : 15;
            xml += QStringLiteral("<row r=\"%1\"%2 ht=\"%3\" customHeight=\"1\">")
                       .arg(QString::number(row + 1),
                            level ? QStringLiteral(" outlineLevel=\"%1\"").arg(level) : QString(),
                            QString::number(points));
        }
        // The three values go in with a single arg() call, which replaces them in one pass; with
        // chained calls a topic text containing "%1" would be taken for a placeholder. Inline
        // strings avoid a shared string table, and xml:space keeps leading and trailing blanks.
        xml += QStringLiteral("<c r=\"%1\" t=\"inlineStr\" s=\"%2\"><is><t xml:space=\"preserve\">%3</t></is></c>")
                   .arg(XLSXDataEngine::cellRef(c.row, c.col), c.header ? QStringLiteral("2") : QStringLiteral("1"),
                        Ooxml::esc(c.text));
        // The range includes both corners: a cell at row 1, column 0 with a row span of 3 gives
        // "A2:A4".
        if (c.rowSpan > 1 || c.colSpan > 1) {
            ++merges;
            mergeList += QStringLiteral("<mergeCell ref=\"%1:%2\"/>")
                             .arg(XLSXDataEngine::cellRef(c.row, c.col),
                                  XLSXDataEngine::cellRef(c.row + c.rowSpan - 1, c.col + c.colSpan - 1));
        }
    }
    // The last row is still open here, unless the sheet had no cells at all.
    if (row >= 0)
        xml += QLatin1String("</row>");
    xml += QLatin1String("</sheetData>");
    // The element must not be empty, so it is written only when there is a merged range.
    if (merges)
        xml += QStringLiteral("<mergeCells count=\"%1\">").arg(merges) + mergeList + QLatin1String("</mergeCells>");
    xml += QLatin1String("</worksheet>");
    return xml;
}

// Moves the entries of `from` into `to` (same file system).
bool moveUp(const QString& from, const QString& to, QString* error)
{
    const QDir src(from);
    for (const QString& name : src.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
        // An entry of the same name from an earlier export is removed first, because the rename
        // does not replace it. Other entries in the folder stay.
        const QString target = QDir(to).filePath(name);
        if (QFileInfo(target).isDir())
            QDir(target).removeRecursively();
        else if (QFileInfo::exists(target))
            QFile::remove(target);
        if (!QDir().rename(src.filePath(name), target)) {
            *error = QStringLiteral("Cannot move \"%1\" into \"%2\".").arg(name, to);
            return false;
        }
    }
    return true;
}
} // namespace

XLSXDataEngine::XLSXDataEngine(JXDocument* document) : m_doc(document) {}

// rowMode has an effect only together with hubLayout; the outline layout ignores it.
void XLSXDataEngine::setOptions(bool hubLayout, bool rowMode, bool taskInformation)
{
    m_hub = hubLayout;
    m_rowMode = rowMode;
    m_task = taskInformation;
}

// Column letters count in base 26 without a zero, hence the minus one in each step. Column 25
// gives "Z"; column 27 starts with c = 28, which yields "B", then c = 1, which yields "A", so row
// 0 reads "AB1".
QString XLSXDataEngine::cellRef(int row, int col)
{
    QString letters;
    for (int c = col + 1; c > 0; c = (c - 1) / 26)
        letters.prepend(QChar('A' + (c - 1) % 26));
    return letters + QString::number(row + 1);
}

bool XLSXDataEngine::exportData(const QString& workingFolder, bool allPages)
{
    m_error.clear();
    const QVector<JXPage*> pages = ExportPackage::pages(m_doc, allPages);
    if (pages.isEmpty()) {
        m_error = QStringLiteral("The document has no page to export.");
        return false;
    }
    if (!QDir().mkpath(workingFolder)) {
        m_error = QStringLiteral("Cannot create the folder \"%1\".").arg(workingFolder);
        return false;
    }
    // parts go to a side folder first, so that a failure leaves nothing behind
    const QString parts = ExportPackage::freshFolder(workingFolder, QStringLiteral(".xlsx-parts"), &m_error);
    if (parts.isEmpty())
        return false;
    Ooxml::Package pkg(parts);
    const QString book = QStringLiteral("xl/workbook.xml");
    pkg.addRelationship(QString(), Ooxml::kRelOfficeDocument, book);
    QString sheets;
    QSet<QString> used;
    bool ok = true;
    for (int i = 0; i < pages.size() && ok; ++i) {
        const XLSSheet sheet = XLSTable::build(m_doc, pages.at(i), m_hub, m_rowMode, m_task);
        // Checked before any XML is made, so an oversized page costs only its layout.
        if (sheet.rows > kMaxRows || sheet.cols > kMaxCols) {
            m_error = QStringLiteral("The page \"%1\" does not fit on a worksheet.").arg(pages.at(i)->name());
            ok = false;
            break;
        }
        // The set is shared by the loop, which keeps names unique across the workbook.
        const QString name = XLSTable::sheetName(pages.at(i)->name(), i, used);
        // The relationship target is relative to the workbook's own folder, while write() below
        // takes the path from the package root. Both must use the same number, and the returned id
        // is what connects the sheet entry to its part.
        const QString rid = pkg.addRelationship(book, Ooxml::kRelWorksheet, QStringLiteral("worksheets/sheet%1.xml").arg(i + 1));
        sheets += QStringLiteral("<sheet name=\"%1\" sheetId=\"%2\" r:id=\"%3\"/>").arg(Ooxml::esc(name), QString::number(i + 1), rid);
        ok = pkg.write(QStringLiteral("xl/worksheets/sheet%1.xml").arg(i + 1), sheetXml(sheet).toUtf8(),
                       QString::fromLatin1(kCt) + QStringLiteral("worksheet+xml"));
    }
    if (ok) {
        pkg.addRelationship(book, Ooxml::kRelStyles, QStringLiteral("styles.xml"));
        const QString head = QString::fromLatin1(Ooxml::kXmlHead);
        const QString workbook = head
            + QStringLiteral("<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\""
                             " xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
                             "<bookViews><workbookView/></bookViews><sheets>%1</sheets></workbook>")
                  .arg(sheets);
        // finish() comes last, after the parts and relationships have been handed to the package.
        ok = pkg.write(book, workbook.toUtf8(), QString::fromLatin1(kCt) + QStringLiteral("sheet.main+xml"))
            && pkg.write(QStringLiteral("xl/styles.xml"), (head + QString::fromLatin1(kSheetStyles)).toUtf8(),
                         QString::fromLatin1(kCt) + QStringLiteral("styles+xml"))
            && pkg.finish();
        if (!ok)
            m_error = pkg.error();
    }
    if (ok)
        ok = moveUp(parts, workingFolder, &m_error);
    // The side folder goes away on success and on failure alike.
    QDir(parts).removeRecursively();
    return ok;
}
