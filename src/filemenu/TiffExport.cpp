/*
 * Writes a series of page images as one TIFF file and renders the page picture itself. write()
 * reserves a temporary file beside the target, asks the renderer for one image after another,
 * passes those that are not null to writePage(), and renames the closed file over the target.
 * Until that rename an existing target is untouched, and the failure exits remove the temporary
 * file. writePage() derives tags, compression and row format from the image depth, so these
 * choices have to stay in step.
 */
#include "TiffExport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cstdio>
#include <vector>

#include <tiffio.h>

#include "JXPage.h"

namespace TiffExport {

namespace {

// Tags and rows of one page; false when libtiff refused something.
bool writePage(TIFF* tif, const QImage& img, int index, int count)
{
    const int depth = img.depth();
    const int width = img.width();
    const int height = img.height();
    // A 32-bit image is stored as three samples of 24 / 3 = 8 bits, without its fourth byte; an
    // 8-bit image is one sample of 8 and a 1-bit image one sample of 1.
    const int samples = depth >= 24 ? 3 : 1;
    const int bits = (depth == 32 ? 24 : depth) / samples;
    int photometric = PHOTOMETRIC_RGB;
    if (depth < 24) {
        if (img.isGrayscale()) {
            // Qt's grey tables run black to white; only a table running the
            // other way is stored as minimum-is-white.
            const QVector<QRgb> table = img.colorTable();
            photometric = (!table.isEmpty() && qGray(table.first()) > qGray(table.last())) ? PHOTOMETRIC_MINISWHITE
                                                                                           : PHOTOMETRIC_MINISBLACK;
        } else {
            photometric = PHOTOMETRIC_PALETTE;
        }
    }
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, uint32_t(width));
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, uint32_t(height));
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, uint16_t(samples));
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, uint16_t(bits));
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, uint16_t(photometric));
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, uint16_t(PLANARCONFIG_CONTIG));
    TIFFSetField(tif, TIFFTAG_ORIENTATION, uint16_t(ORIENTATION_TOPLEFT));
    // With -1 libtiff picks the rows per strip from the scanline size, so the width, sample and
    // bit tags must be set before this line.
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tif, uint32_t(-1)));
    TIFFSetField(tif, TIFFTAG_SUBFILETYPE, uint32_t(FILETYPE_PAGE));
    // The index counts skipped pages too: if the second of three pages renders null, the file
    // holds pages numbered 0 and 2 of 3.
    TIFFSetField(tif, TIFFTAG_PAGENUMBER, uint16_t(index), uint16_t(count));
    if (photometric == PHOTOMETRIC_PALETTE) {
        // A TIFF colour map has 2^bits entries per channel, 16 for 4 bits and 256 for 8. Entries
        // beyond the image's own table stay black.
        const int entries = 1 << bits;
        std::vector<uint16_t> r(entries, 0), g(entries, 0), b(entries, 0);
        const QVector<QRgb> table = img.colorTable();
        for (int n = 0; n < entries && n < table.size(); ++n) {
            // Colour map values are 16 bits wide; 257 stretches the full range, as 255 * 257 =
            // 65535.
            r[n] = uint16_t(qRed(table[n]) * 257);
            g[n] = uint16_t(qGreen(table[n]) * 257);
            b[n] = uint16_t(qBlue(table[n]) * 257);
        }
        TIFFSetField(tif, TIFFTAG_COLORMAP, r.data(), g.data(), b.data());
    }
    // CCITT Group 4 codes only bilevel data, so it is kept for depth 1; 4-bit images stay
    // uncompressed.
    uint16_t compression = COMPRESSION_NONE;
    if (depth == 1)
        compression = COMPRESSION_CCITTFAX4;
    else if (depth == 8 || depth == 24 || depth == 32)
        compression = COMPRESSION_PACKBITS;
    TIFFSetField(tif, TIFFTAG_COMPRESSION, compression);

    bool ok = true;
    if (depth == 1 || depth == 4 || depth == 8) {
        for (int y = 0; y < height && ok; ++y)
            ok = TIFFWriteScanline(tif, const_cast<uchar*>(img.constScanLine(y)), uint32_t(y), 0) >= 0;
    } else if (depth == 24 || depth == 32) {
        // RGB888 fixes the byte order in memory as red, green, blue, which is what the contiguous
        // RGB tags promise.
        const QImage rgb = img.format() == QImage::Format_RGB888 ? img : img.convertToFormat(QImage::Format_RGB888);
        // The row buffer leaves out Qt's padding: a width of 5 needs 15 bytes, while the image's
        // scanline takes 16.
        std::vector<uchar> row(size_t(width) * 3);
        for (int y = 0; y < height && ok; ++y) {
            memcpy(row.data(), rgb.constScanLine(y), row.size());
            ok = TIFFWriteScanline(tif, row.data(), uint32_t(y), 0) >= 0;
        }
    }
    // The directory is written even after a failed row, but the page then still counts as failed.
    return TIFFWriteDirectory(tif) && ok;
}

} // namespace

Result write(const QString& path, int pageCount, const PageRenderer& render, const std::function<bool()>& memoryTooHigh)
{
    const QFileInfo info(path);
    // The temporary file sits in the target's directory so that the rename stays within one file
    // system. For map.tif the name is .map.tif. plus six generated characters.
    QTemporaryFile reserve(info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".XXXXXX"));
    if (path.isEmpty() || !reserve.open())
        return CannotCreate;
    // The file must outlive this object, so from here each exit has to remove or rename it by
    // hand.
    reserve.setAutoRemove(false);
    const QString tmpPath = reserve.fileName();
    reserve.close();
    TIFF* tif = TIFFOpen(QFile::encodeName(tmpPath).constData(), "w");
    if (!tif) {
        QFile::remove(tmpPath);
        return CannotCreate;
    }
    if (memoryTooHigh && memoryTooHigh()) {
        TIFFClose(tif);
        QFile::remove(tmpPath);
        return MemoryTooHigh;
    }
    bool ok = true;
    for (int i = 0; i < pageCount && ok; ++i) {
        QImage img = render(i);
        if (img.isNull())
            continue;
        ok = writePage(tif, img, i, pageCount);
    }
    // Closing comes before the rename so that buffered data has reached the file that becomes the
    // target.
    TIFFFlushData(tif);
    TIFFClose(tif);
    // rename() replaces an older target in one step.
    if (!ok || std::rename(QFile::encodeName(tmpPath).constData(), QFile::encodeName(path).constData()) != 0) {
        QFile::remove(tmpPath);
        return WriteFailed;
    }
    // QTemporaryFile creates its file for the owner alone; this widens it to 0644. A failure here
    // does not change the result.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    return Written;
}

QImage renderPage(JXPage* page)
{
    if (!page)
        return QImage();
    // A content rectangle of 300 by 200 gives a picture of 340 by 240.
    const QRectF rect = page->getOutline2(79);
    const QSizeF size(rect.width() + 40, rect.height() + 40);
    return page->toImage(QColor(Qt::white), size, 0x50, 96, 96, 40);
}

} // namespace TiffExport
