/*
 * Lays one stream out as a compound file: the header, then the stream, one directory sector, the
 * allocation table (FAT) and, for large files, the sectors that list further FAT sectors (DIFAT).
 * build() first settles how many sectors each area needs, then fills the tables from those
 * positions and joins the areas in the same order. Sector 0 is the first one after the header.
 */
#include "XLSCompoundFile.h"

#include <QtEndian>
#include <vector>

namespace {
// Special table values: an unused sector, the end of a chain, a sector that holds FAT entries and
// one that holds DIFAT entries.
const quint32 kFree = 0xFFFFFFFF, kEnd = 0xFFFFFFFE, kFatSect = 0xFFFFFFFD, kDifSect = 0xFFFFFFFC;
const int kSector = 512;
const int kPerSector = kSector / 4;

// Both helpers overwrite bytes in place, so the array must already be long enough.
void put16(QByteArray& b, int at, quint16 v) { qToLittleEndian(v, b.data() + at); }
void put32(QByteArray& b, int at, quint32 v) { qToLittleEndian(v, b.data() + at); }

// Fills one 128 byte directory entry. The name field holds 31 UTF-16 units and a closing zero, so
// longer names are cut. The stored length is in bytes and counts that zero: "Workbook" gives 18.
void dirEntry(QByteArray& dir, int index, const QString& name, quint8 type, quint32 child, quint32 start, quint32 size)
{
    const int at = index * 128;
    const QString n = name.left(31);
    for (int i = 0; i < n.size(); ++i)
        put16(dir, at + 2 * i, n.at(i).unicode());
    put16(dir, at + 64, quint16(n.isEmpty() ? 0 : 2 * (n.size() + 1)));
    dir[at + 66] = char(type);
    dir[at + 67] = char(1);   // black
    // No left or right neighbour: the root has a single child, so the tree has no branches.
    put32(dir, at + 68, kFree);
    put32(dir, at + 72, kFree);
    put32(dir, at + 76, child);
    put32(dir, at + 116, start);
    put32(dir, at + 120, size);
}
} // namespace

namespace XLSCompoundFile {

QByteArray build(const QString& name, const QByteArray& stream)
{
    QByteArray data = stream;
    if (data.size() < 4096)
        data.append(QByteArray(4096 - data.size(), '\0'));
    // Taken after the padding to 4096 but before the padding to whole sectors. A stream of 5000
    // bytes is recorded as 5000 and fills 10 sectors, or 5120 bytes.
    const quint32 streamSize = quint32(data.size());
    if (data.size() % kSector)
        data.append(QByteArray(kSector - data.size() % kSector, '\0'));
    const int nData = data.size() / kSector;
    const int nDir = 1;
    int nFat = 0, nDifat = 0;
    // The FAT also has to cover its own sectors, so the counts are repeated until they stop
    // changing. With 127 data sectors and the directory, the first pass gives 1 FAT sector, which
    // makes 129 in total; the next gives 2, and 130 still fits in 2.
    for (;;) {
        const int total = nData + nDir + nFat + nDifat;
        const int fat = (total + kPerSector - 1) / kPerSector;
        // The header lists the first 109 FAT sectors. Each DIFAT sector lists 127 more and uses
        // its last slot as a link, so the 110th FAT sector brings the first DIFAT sector.
        const int difat = fat > 109 ? (fat - 109 + kPerSector - 2) / (kPerSector - 1) : 0;
        if (fat == nFat && difat == nDifat)
            break;
        nFat = fat;
        nDifat = difat;
    }
    const int dirStart = nData;
    const int fatStart = dirStart + nDir;
    const int difatStart = fatStart + nFat;

    // One entry per sector; those past the end of the file stay marked free.
    std::vector<quint32> fat(size_t(nFat) * kPerSector, kFree);
    // The stream lies in one piece from sector 0, so each entry names the next sector and the last
    // one ends the chain.
    for (int i = 0; i < nData; ++i)
        fat[i] = i + 1 < nData ? quint32(i + 1) : kEnd;
    fat[dirStart] = kEnd;
    for (int i = 0; i < nFat; ++i)
        fat[fatStart + i] = kFatSect;
    for (int i = 0; i < nDifat; ++i)
        fat[difatStart + i] = kDifSect;

    QByteArray header(kSector, '\0');
    static const unsigned char sig[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    for (int i = 0; i < 8; ++i)
        header[i] = char(sig[i]);
    put16(header, 24, 0x003E);
    put16(header, 26, 0x0003);
    put16(header, 28, 0xFFFE);
    // Sector sizes are given as powers of two: 9 means 512 bytes, 6 means mini sectors of 64.
    put16(header, 30, 9);
    put16(header, 32, 6);
    put32(header, 44, quint32(nFat));
    put32(header, 48, quint32(dirStart));
    put32(header, 56, 4096);
    put32(header, 60, kEnd);
    put32(header, 64, 0);
    put32(header, 68, nDifat ? quint32(difatStart) : kEnd);
    put32(header, 72, quint32(nDifat));
    for (int i = 0; i < 109; ++i)
        put32(header, 76 + 4 * i, i < nFat ? quint32(fatStart + i) : kFree);

    QByteArray dir(kSector, '\0');
    // The sector has room for four entries; the two unused ones must not seem to link to entry 0.
    for (int i = 0; i < 4; ++i) {
        put32(dir, i * 128 + 68, kFree);
        put32(dir, i * 128 + 72, kFree);
        put32(dir, i * 128 + 76, kFree);
    }
    dirEntry(dir, 0, QStringLiteral("Root Entry"), 5, 1, kEnd, 0);
    dirEntry(dir, 1, name, 2, kFree, 0, streamSize);

    QByteArray fatBytes(nFat * kSector, '\0');
    for (size_t i = 0; i < fat.size(); ++i)
        put32(fatBytes, int(i * 4), fat[i]);

    QByteArray difat(nDifat * kSector, '\0');
    for (int d = 0; d < nDifat; ++d) {
        for (int k = 0; k < kPerSector - 1; ++k) {
            // The first slot of the first DIFAT sector continues with FAT sector 109, right after
            // those in the header.
            const int fatIndex = 109 + d * (kPerSector - 1) + k;
            put32(difat, d * kSector + 4 * k, fatIndex < nFat ? quint32(fatStart + fatIndex) : kFree);
        }
        put32(difat, d * kSector + 4 * (kPerSector - 1), d + 1 < nDifat ? quint32(difatStart + d + 1) : kEnd);
    }
    // This order must match dirStart, fatStart and difatStart, since the tables already hold those
    // positions.
    QByteArray out;
    out.reserve(header.size() + data.size() + dir.size() + fatBytes.size() + difat.size());
    out += header;
    out += data;
    out += dir;
    out += fatBytes;
    out += difat;
    return out;
}
}
