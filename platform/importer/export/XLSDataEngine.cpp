/*
 * Writes the pages of a document as a legacy Excel workbook (BIFF8 records) inside a compound
 * file. Each page becomes a table, whose texts are gathered into one shared list without
 * duplicates; cells then refer to a text by its index. The stream starts with the global records,
 * among them fonts, formats, sheet list and strings, followed by one block per sheet. The sheet
 * list comes before the sheets, so their positions are filled in later.
 */
#include "XLSDataEngine.h"

#include "ExportPackage.h"
#include "JXDocument.h"
#include "JXPage.h"
#include "XLSCompoundFile.h"
#include "XLSTable.h"

#include <QHash>
#include <QtEndian>
#include <vector>

namespace {
// The longest body a BIFF8 record may have; longer content has to go on in CONTINUE records.
const int kMaxRecord = 8224;

// Appends little endian values to one buffer. For a body of unknown length, begin() writes a zero
// length and end() fills it in, so each begin() needs its end() before the next record starts.
struct Writer
{
    QByteArray bytes;
    void u8(int v) { bytes.append(char(v & 0xFF)); }
    void u16(int v)
    {
        u8(v);
        u8(v >> 8);
    }
    void u32(quint32 v)
    {
        u16(int(v & 0xFFFF));
        u16(int(v >> 16));
    }
    void utf16(const QString& s)
    {
        for (const QChar c : s)
            u16(c.unicode());
    }
    // header of a record whose body follows; returns the length field's offset
    int begin(int id)
    {
        u16(id);
        u16(0);
        return bytes.size() - 2;
    }
    // Counts the body only. With the length field at 102 and 6 body bytes the buffer ends at 110,
    // and 110 - 102 - 2 gives 6.
    void end(int lengthAt) { qToLittleEndian(quint16(bytes.size() - lengthAt - 2), bytes.data() + lengthAt); }
    void record(int id, const QByteArray& body)
    {
        u16(id);
        u16(body.size());
        bytes += body;
    }
};

// Builds a record body from 16 bit words, for records whose fields are all of that size.
QByteArray le(std::initializer_list<int> words16)
{
    Writer w;
    for (int v : words16)
        w.u16(v);
    return w.bytes;
}

// Shared string table split over SST and CONTINUE records, with EXTSST.
void writeStrings(Writer& w, const QStringList& strings, int totalRefs)
{
    // EXTSST points to every bucket-th string. The size is at least 8 and keeps the list to 128
    // entries: 2000 strings give buckets of 16.
    const int bucket = qMax(8, (strings.size() + 127) / 128);
    QVector<QPair<quint32, quint16>> ext;   // stream position, offset in its record
    int lengthAt = w.begin(0x00FC);
    w.u32(quint32(totalRefs));
    w.u32(quint32(strings.size()));
    int recordStart = lengthAt - 2;
    // Bytes still free in the current record.
    const auto room = [&]() { return kMaxRecord - (w.bytes.size() - lengthAt - 2); };
    // Closes the current record and opens a CONTINUE. recordStart moves along, because the offsets
    // in ext count from the start of the record that holds the string.
    const auto next = [&]() {
        w.end(lengthAt);
        lengthAt = w.begin(0x003C);
        recordStart = lengthAt - 2;
    };
    for (int i = 0; i < strings.size(); ++i) {
        const QString& s = strings.at(i);
        // The 3 byte string header must not be split between records; the other 2 bytes leave room
        // for a first character.
        if (room() < 3 + 2)
            next();
        // Noted after a possible change of record, so the position is where the string really
        // starts. For the first string the offset is 12: 4 bytes of record header and 8 of counts.
        if (i % bucket == 0)
            ext.append({quint32(w.bytes.size()), quint16(w.bytes.size() - recordStart)});
        w.u16(s.size());
        w.u8(1);   // UTF-16
        int done = 0;
        while (done < s.size()) {
            // Only whole characters are placed, so an odd last byte stays unused. A first string
            // of 5000 characters has 8213 bytes of room and puts 4106 characters there; the other
            // 894 go into a CONTINUE.
            int fit = room() / 2;
            if (fit <= 0) {
                next();
                // Text that goes on in a new record must repeat the flag byte there, or the reader
                // takes the first character byte for it.
                w.u8(1);
                fit = room() / 2;
            }
            const int take = qMin(fit, s.size() - done);
            w.utf16(s.mid(done, take));
            done += take;
        }
    }
    w.end(lengthAt);
    const int at = w.begin(0x00FF);
    w.u16(bucket);
    for (const auto& e : ext) {
        w.u32(e.first);
        w.u16(e.second);
        w.u16(0);
    }
    w.end(at);
}

// Writes one sheet from its BOF to its EOF record. sst must hold the text of every cell, which
// workbook() ensures by filling it from the same cells.
void writeSheet(Writer& w, const XLSSheet& sheet, const QHash<QString, int>& sst, bool first)
{
    w.record(0x0809, le({0x0600, 0x0010, 0x0DBB, 0x07CC, 0, 0, 0x06, 0}));
    int maxLevel = 0;
    for (int l : sheet.rowLevels)
        maxLevel = qMax(maxLevel, l);
    // Room for the outline buttons is reserved only when some row has a level; the count is one
    // more than the deepest level.
    if (maxLevel)
        w.record(0x0080, le({0, 0, maxLevel + 1, 0}));
    const XLSMetrics metrics = XLSTable::measure(sheet, 255);   // 10 pt Arial lines
    // Widths are in 1/256 of a character, so 20 characters are written as 5120. Format 15 is the
    // default cell.
    for (int c = 0; c < sheet.cols; ++c)   // COLINFO
        w.record(0x007D, le({c, c, metrics.columnChars[size_t(c)] * 256, 15, 0, 0}));
    {   // DIMENSIONS
        // The row and column ends are one past the last, so the plain counts fit.
        const int at = w.begin(0x0200);
        w.u32(0);
        w.u32(quint32(sheet.rows));
        w.u16(0);
        w.u16(sheet.cols);
        w.u16(0);
        w.end(at);
    }
    for (int r = 0; r < sheet.rows; ++r) {   // ROW: its height as given (0x40), outline level
        // Rows without an entry in rowLevels are at level 0. The level is combined with the flags,
        // so level 2 gives 0x0142.
        const int level = r < sheet.rowLevels.size() ? sheet.rowLevels.at(r) : 0;
        w.record(0x0208, le({r, 0, sheet.cols, metrics.rowTwips[size_t(r)], 0, 0, level | 0x0140, 0x000F}));
    }
    for (const XLSCell& c : sheet.cells) {   // LABELSST
        const int at = w.begin(0x00FD);
        w.u16(c.row);
        w.u16(c.col);
        // Positions in the XF list of workbook(): 17 is the bold header, 16 the wrapped text.
        w.u16(c.header ? 17 : 16);
        w.u32(quint32(sst.value(c.text)));
        w.end(at);
    }
    QVector<const XLSCell*> merged;
    for (const XLSCell& c : sheet.cells)
        if (c.rowSpan > 1 || c.colSpan > 1)
            merged.append(&c);
    // A record takes at most 1026 ranges of 8 bytes, which with the count makes 8210 and stays
    // below kMaxRecord. 2000 merged cells give records of 1026 and 974.
    for (int i = 0; i < merged.size(); i += 1026) {
        const int n = qMin(1026, merged.size() - i);
        const int at = w.begin(0x00E5);
        w.u16(n);
        for (int k = i; k < i + n; ++k) {
            const XLSCell& c = *merged.at(k);
            w.u16(c.row);
            // Both ends belong to the range: row 3 with a span of 2 covers 3 to 4.
            w.u16(c.row + c.rowSpan - 1);
            w.u16(c.col);
            w.u16(c.col + c.colSpan - 1);
        }
        w.end(at);
    }
    // WINDOW2: gridlines, first sheet selected on the first
    w.record(0x023E, le({first ? 0x06B6 : 0x00B6, 0, 0, 0x40, 0, 0, 0, 0, 0}));
    w.record(0x000A, QByteArray());
}
} // namespace

XLSDataEngine::XLSDataEngine(JXDocument* document, bool outline) : m_doc(document), m_outline(outline) {}

// Collects all sheets and texts first, because the string table precedes the sheets in the stream.
// On failure m_error is set and out is left as it was.
bool XLSDataEngine::workbook(bool allPages, QByteArray& out)
{
    m_error.clear();
    const QVector<JXPage*> pages = ExportPackage::pages(m_doc, allPages);
    if (pages.isEmpty()) {
        m_error = QStringLiteral("The document has no page to export.");
        return false;
    }
    QVector<XLSSheet> sheets;
    // Kept across all pages, so that sheetName() knows the names already given.
    QSet<QString> used;
    QStringList strings;
    QHash<QString, int> sst;
    int refs = 0;
    for (int i = 0; i < pages.size(); ++i) {
        XLSSheet s = XLSTable::build(m_doc, pages.at(i), !m_outline, false, false);
        if (s.rows > kMaxRows || s.cols > kMaxCols) {
            m_error = QStringLiteral("The page \"%1\" has more rows or levels than the .xls format holds; "
                                     "export it as .xlsx.").arg(pages.at(i)->name());
            return false;
        }
        s.name = XLSTable::sheetName(pages.at(i)->name(), i, used);
        for (XLSCell& c : s.cells) {
            // Excel holds at most 32767 characters in a cell. The cut changes the cell itself, so
            // writeSheet() later looks up the same text that is stored here.
            c.text = c.text.left(32767);
            if (!sst.contains(c.text)) {
                sst.insert(c.text, strings.size());
                strings.append(c.text);
            }
            // Counts every cell, while strings holds each text once: cells "A", "B", "A" give 3
            // references and 2 strings.
            ++refs;
        }
        sheets.append(s);
    }

    Writer w;
    w.record(0x0809, le({0x0600, 0x0005, 0x0DBB, 0x07CC, 0, 0, 0x06, 0}));   // BOF, globals
    w.record(0x0042, le({1200}));                                            // CODEPAGE: UTF-16
    w.record(0x003D, le({0, 0, 0x4000, 0x2000, 0x0038, 0, 0, 1, 0x0258}));   // WINDOW1
    for (int i = 0; i < 5; ++i) {                                            // FONT (index 4 is skipped by readers)
        const int at = w.begin(0x0031);
        // Heights are in twentieths of a point, so 200 is 10 pt. Only font 1 is bold, and the
        // header format uses it.
        w.u16(200);
        w.u16(0);
        w.u16(0x7FFF);
        w.u16(i == 1 ? 700 : 400);
        w.u16(0);
        w.u8(0);
        w.u8(0);
        w.u8(0);
        w.u8(0);
        w.u8(5);
        w.u8(1);
        w.utf16(QStringLiteral("Arial"));
        w.end(at);
    }
    // XF: 15 style records, the default cell record (15), wrapped text (16), bold header (17);
    // the cells of 16 and 17 have thin borders all round in the automatic colour
    for (int i = 0; i < 15; ++i)
        w.record(0x00E0, le({0, 0, 0xFFF5, 0x0020, 0xF400, 0, 0, 0, 0, 0x20C0}));
    // Cells name a format by its place in this sequence, so adding or moving an XF record changes
    // what 15, 16 and 17 mean in writeSheet().
    w.record(0x00E0, le({0, 0, 0x0001, 0x0020, 0x0000, 0, 0, 0, 0, 0x20C0}));
    w.record(0x00E0, le({0, 0, 0x0001, 0x0018, 0x3000, 0x1111, 0x2040, 0x2040, 0, 0x20C0}));
    w.record(0x00E0, le({1, 0, 0x0001, 0x0018, 0x3800, 0x1111, 0x2040, 0x2040, 0, 0x20C0}));
    w.record(0x0293, le({0x8000, 0xFF00}));                                  // STYLE: Normal
    std::vector<int> sheetPos;
    for (const XLSSheet& s : sheets) {                                       // BOUNDSHEET
        const int at = w.begin(0x0085);
        // Remembers where the position field lies, since the sheet's place is not known yet.
        sheetPos.push_back(w.bytes.size());
        w.u32(0);
        w.u8(0);
        w.u8(0);
        w.u8(s.name.size());
        w.u8(1);
        w.utf16(s.name);
        w.end(at);
    }
    writeStrings(w, strings, refs);
    w.record(0x000A, QByteArray());
    for (int i = 0; i < sheets.size(); ++i) {
        // The buffer's current end is where the sheet's BOF will start, so this has to run before
        // writeSheet().
        qToLittleEndian(quint32(w.bytes.size()), w.bytes.data() + sheetPos[size_t(i)]);
        writeSheet(w, sheets.at(i), sst, i == 0);
    }
    out = w.bytes;
    return true;
}

// Builds the stream in memory and writes the target only if that worked. Excel looks for the
// stream under the name "Workbook".
bool XLSDataEngine::exportData(const QString& target, bool allPages)
{
    QByteArray stream;
    if (!workbook(allPages, stream))
        return false;
    return ExportPackage::writeFile(target, XLSCompoundFile::build(QStringLiteral("Workbook"), stream), &m_error);
}
