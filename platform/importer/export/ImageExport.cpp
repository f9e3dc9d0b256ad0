/*
 * Draws a page, or one object of it, in horizontal bands and hands each band to an encoder that
 * appends its rows to a temporary file, which then takes the target's name. The geometry step
 * turns size, resolution, margin and flags into a scale and a pixel size, and both the size query
 * and the export use it, so equal arguments give equal sizes. The encoder is chosen by format and
 * must see begin, then the bands from top to bottom, then finish. Formats without an encoder go
 * through toImage and QImageWriter, while SVG leaves before a temporary file is made.
 */
#include "ImageExport.h"

#include "JXImage.h"
#include "JXLayoutMindmap.h"
#include "JXMMShape.h"
#include "JXMultiSel.h"
#include "JXOpeObject.h"
#include "JXPage.h"
#include "JXSvgWriter.h"
#include "MapPainter.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QSaveFile>
#include <QTemporaryFile>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include <jpeglib.h>
#include <png.h>
#include <tiffio.h>

namespace {

// What geometry() works out once and the band and SVG paths then only read. A page point maps to a
// pixel by subtracting the top left of area and multiplying by sx and sy.
struct Geometry
{
    JXPage* page = nullptr;
    // Null when the whole page is drawn, otherwise the single object to draw.
    const JXOpeObject* only = nullptr;
    QRectF area;          // page units, margin included
    double sx = 1, sy = 1;
    int width = 0, height = 0;
    unsigned flags = 0;
    int dpiX = 0, dpiY = 0; // 0 = not given
};

// Fills g and returns true only when there is something to draw and the picture stays within the
// limits. On false, g may be half filled and must not be used.
bool geometry(JXOpeObject* obj, const QSizeF& size, unsigned flags, int dpiX, int dpiY, int margin, Geometry& g)
{
    if (!obj)
        return false;
    g.page = obj->isPageObject() ? dynamic_cast<JXPage*>(obj) : obj->page();
    if (!g.page)
        return false;
    MapPainter::ensureLaidOut(g.page);
    g.area = MapPainter::pictureArea(obj, g.page, flags);
    // Tested before the margin is added, because a margin would give even an empty area a size.
    if (g.area.isEmpty())
        return false;
    // The margin is in page units, so it scales with the picture: 10 units at 192 dpi become 20
    // pixels on each side.
    g.area.adjust(-margin, -margin, margin, margin);
    if ((flags & MapPainter::FitSize) && size.width() > 0 && size.height() > 0) {
        // The smaller ratio keeps the proportions and fits both sides: an area of 400 by 400 in a
        // size of 800 by 600 gives min(2, 1.5) = 1.5, so 600 by 600 pixels.
        g.sx = g.sy = std::min(size.width() / g.area.width(), size.height() / g.area.height());
    } else if ((flags & MapPainter::UseDpi) && dpiX > 0 && dpiY > 0) {
        // One page unit is 1/96 inch here, so 192 dpi doubles the picture and 96 dpi leaves it at
        // one pixel per unit.
        g.sx = dpiX / 96.0;
        g.sy = dpiY / 96.0;
    }
    // Kept apart from the scale above: with both flags set, FitSize decides the pixels and the
    // resolution is still recorded in the file.
    if ((flags & MapPainter::UseDpi) && dpiX > 0 && dpiY > 0) {
        g.dpiX = dpiX;
        g.dpiY = dpiY;
    }
    const qint64 w = qint64(std::ceil(g.area.width() * g.sx));
    const qint64 h = qint64(std::ceil(g.area.height() * g.sy));
    // Both limits are needed: 20000 by 10000 is exactly 200 million pixels and passes, while a
    // strip 70000 wide fails on its side however low it is. The 64-bit product matters, since two
    // sides near 65500 overflow an int.
    if (w <= 0 || h <= 0 || w * h > ImageExport::kMaxPixels || w > ImageExport::kMaxSide || h > ImageExport::kMaxSide)
        return false;
    g.width = int(w);
    g.height = int(h);
    g.only = obj == g.page ? nullptr : obj;
    g.flags = flags | MapPainter::Output;
    return true;
}

// Draws rows [y, y + band.height()) of the picture into band, filled with fill first.
void drawBand(const Geometry& g, QImage& band, int y, const QColor& fill, bool callerBackground)
{
    // Overwrites every pixel, which is what lets the caller use one band image again and again.
    band.fill(fill);
    QPainter p(&band);
    // Painter transforms apply to a point in reverse order of these calls: move to the area's
    // corner, scale, then shift up by the rows already written. With sy = 2 and y = 512, a point
    // 300 units below the top lands on row 600 - 512 = 88.
    p.translate(0, -y);
    p.scale(g.sx, g.sy);
    p.translate(-g.area.topLeft());
    const QRectF visible(g.area.left(), g.area.top() + y / g.sy, g.area.width(), band.height() / g.sy);
    // The clip is one unit larger than the band on each side, so its edge does not cut through the
    // border rows where two bands meet.
    p.setClipRect(visible.adjusted(-1, -1, 1, 1));
    unsigned f = g.flags;
    // The caller's colour is already in the band; the page's own background would cover it.
    if (callerBackground)
        f |= MapPainter::NoBackground;
    MapPainter::draw(&p, g.page, visible, f, nullptr, g.only);
}

// Row writers over a C file. Each call that can fail in the C libraries
// keeps its own jump buffer and holds only plain locals.
class RowWriter
{
public:
    virtual ~RowWriter() = default;
    // Call order: begin once, write for each band from top to bottom, finish once after the last.
    // After a false result the only step left is to destroy the writer. The FILE stays the
    // caller's to close.
    virtual bool begin(FILE* f, int w, int h, bool alpha, int dpiX, int dpiY) = 0;
    // band in QImage::Format_RGB32 (opaque) or Format_ARGB32 (alpha)
    virtual bool write(const QImage& band) = 0;
    // Completes the file's structure; success of the writes alone does not mean the file is whole.
    virtual bool finish() = 0;
    virtual bool canAlpha() const { return false; }
};

class PngWriter : public RowWriter
{
public:
    ~PngWriter() override
    {
        // Frees the info struct together with the write struct, also when begin stopped halfway.
        if (m_png)
            png_destroy_write_struct(&m_png, &m_info);
    }
    bool canAlpha() const override { return true; }
    bool begin(FILE* f, int w, int h, bool alpha, int dpiX, int dpiY) override
    {
        m_png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        if (!m_png)
            return false;
        m_info = png_create_info_struct(m_png);
        if (!m_info)
            return false;
        // libpng reports errors by jumping here. The buffer is valid only while the function that
        // set it is running, so begin, writeRows and finish each set it again.
        if (setjmp(png_jmpbuf(m_png)))
            return false;
        png_init_io(m_png, f);
        // Level 1, run-length matching and the one fixed Sub filter favour speed over file size.
        png_set_compression_level(m_png, 1);
        png_set_compression_strategy(m_png, 3 /* Z_RLE */);
        png_set_filter(m_png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
        png_set_IHDR(m_png, m_info, png_uint_32(w), png_uint_32(h), 8,
                     alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
        if (dpiX > 0 && dpiY > 0)
            png_set_pHYs(m_png, m_info, png_uint_32(std::lround(dpiX / 0.0254)),
                         png_uint_32(std::lround(dpiY / 0.0254)), PNG_RESOLUTION_METER);
        png_write_info(m_png, m_info);
        png_set_bgr(m_png);                       // QImage rows are B, G, R, A/X in memory
        // Opaque rows still have four bytes per pixel; this makes libpng drop the fourth, matching
        // the RGB type in the header. The row transforms are set after png_write_info, since they
        // concern the rows and not the header.
        if (!alpha)
            png_set_filler(m_png, 0, PNG_FILLER_AFTER);
        return true;
    }
    bool write(const QImage& band) override
    {
        m_rows.resize(size_t(band.height()));
        for (int y = 0; y < band.height(); ++y)
            m_rows[size_t(y)] = const_cast<uchar*>(band.constScanLine(y));
        // The vector is filled out here so that writeRows, which an error may leave by a jump, has
        // no C++ object of its own to destroy.
        return writeRows(m_rows.data(), band.height());
    }
    bool finish() override
    {
        if (setjmp(png_jmpbuf(m_png)))
            return false;
        png_write_end(m_png, m_info);
        return true;
    }

private:
    bool writeRows(png_bytep* rows, int n)
    {
        if (setjmp(png_jmpbuf(m_png)))
            return false;
        png_write_rows(m_png, rows, png_uint_32(n));
        return true;
    }
    png_structp m_png = nullptr;
    png_infop m_info = nullptr;
    std::vector<png_bytep> m_rows;
};

// The manager must stay the first member: the library only knows a pointer to it, and jpegExit
// casts that pointer back to the whole struct to reach the jump buffer.
struct JpegError
{
    jpeg_error_mgr mgr;
    jmp_buf jump;
};

// Replaces the library's default handler, which ends the process. It must not return, so it jumps
// to the setjmp of the running method, which then returns false.
void jpegExit(j_common_ptr c)
{
    longjmp(reinterpret_cast<JpegError*>(c->err)->jump, 1);
}

class JpegWriter : public RowWriter
{
public:
    JpegWriter()
    {
        // The error manager has to be in place before jpeg_create_compress, and jpeg_std_error
        // fills all handlers, so the own exit is set after it.
        m_c.err = jpeg_std_error(&m_err.mgr);
        m_err.mgr.error_exit = jpegExit;
        jpeg_create_compress(&m_c);
    }
    ~JpegWriter() override { jpeg_destroy_compress(&m_c); }
    bool begin(FILE* f, int w, int h, bool, int dpiX, int dpiY) override
    {
        if (setjmp(m_err.jump))
            return false;
        jpeg_stdio_dest(&m_c, f);
        m_c.image_width = JDIMENSION(w);
        m_c.image_height = JDIMENSION(h);
        m_c.input_components = 4;
        // A libjpeg-turbo colour space that takes the four-byte rows as they are and ignores the
        // fourth byte.
        m_c.in_color_space = JCS_EXT_BGRX;
        // Needs the input colour space set before it, and resets quality and density, so those
        // follow.
        jpeg_set_defaults(&m_c);
        jpeg_set_quality(&m_c, 90, TRUE);
        if (dpiX > 0 && dpiY > 0) {
            // Unit 1 means dots per inch; the fields hold 16 bits, hence the cap.
            m_c.density_unit = 1;
            m_c.X_density = UINT16(std::min(dpiX, 65535));
            m_c.Y_density = UINT16(std::min(dpiY, 65535));
        }
        jpeg_start_compress(&m_c, TRUE);
        return true;
    }
    bool write(const QImage& band) override
    {
        m_rows.resize(size_t(band.height()));
        for (int y = 0; y < band.height(); ++y)
            m_rows[size_t(y)] = const_cast<uchar*>(band.constScanLine(y));
        return writeRows(m_rows.data(), band.height());
    }
    bool finish() override
    {
        if (setjmp(m_err.jump))
            return false;
        jpeg_finish_compress(&m_c);
        return true;
    }

private:
    bool writeRows(JSAMPROW* rows, int n)
    {
        if (setjmp(m_err.jump))
            return false;
        int done = 0;
        // The library may take fewer rows than offered, so the rest is offered again.
        while (done < n)
            done += int(jpeg_write_scanlines(&m_c, rows + done, JDIMENSION(n - done)));
        return true;
    }
    jpeg_compress_struct m_c;
    JpegError m_err;
    std::vector<JSAMPROW> m_rows;
};

class BmpWriter : public RowWriter
{
public:
    bool begin(FILE* f, int w, int h, bool, int dpiX, int dpiY) override
    {
        m_f = f;
        m_w = w;
        // Rows are padded to a multiple of four bytes: a width of 5 gives 15 bytes, stored as 16,
        // and a width of 4 gives exactly 12.
        const quint32 stride = quint32((w * 3 + 3) & ~3);
        const quint64 dataSize = quint64(stride) * quint64(h);
        // The header holds the file size in 32 bits.
        if (dataSize + 54 > 0xFFFFFFFFull)
            return false;
        // Zeroed once; write fills only the pixel bytes, so the padding stays zero.
        m_row.assign(stride, 0);
        uchar hdr[54] = {};
        // Stores the value low byte first whatever the machine's byte order.
        auto put32 = [&](int at, quint32 v) {
            for (int i = 0; i < 4; ++i)
                hdr[at + i] = uchar(v >> (8 * i));
        };
        hdr[0] = 'B';
        hdr[1] = 'M';
        put32(2, quint32(dataSize + 54));
        put32(10, 54);
        put32(14, 40);
        put32(18, quint32(w));
        // BMP rows normally run from the bottom up. A negative height turns that round, which is
        // what allows bands to be written in drawing order.
        put32(22, quint32(-h)); // top-down rows
        hdr[26] = 1;
        hdr[28] = 24;
        put32(34, quint32(dataSize));
        // Pixels per metre; 3780 is 96 dpi, used when no resolution was given.
        put32(38, dpiX > 0 ? quint32(std::lround(dpiX / 0.0254)) : 3780);
        put32(42, dpiY > 0 ? quint32(std::lround(dpiY / 0.0254)) : 3780);
        return fwrite(hdr, 1, sizeof hdr, f) == sizeof hdr;
    }
    bool write(const QImage& band) override
    {
        for (int y = 0; y < band.height(); ++y) {
            const uchar* s = band.constScanLine(y);
            uchar* d = m_row.data();
            for (int x = 0; x < m_w; ++x, s += 4, d += 3) {
                d[0] = s[0];
                d[1] = s[1];
                d[2] = s[2];
            }
            if (fwrite(m_row.data(), 1, m_row.size(), m_f) != m_row.size())
                return false;
        }
        return true;
    }
    bool finish() override { return true; }

private:
    FILE* m_f = nullptr;
    int m_w = 0;
    std::vector<uchar> m_row;
};

// Opens the temporary file by name itself, so it ignores the FILE and is given none.
class TiffWriter : public RowWriter
{
public:
    explicit TiffWriter(const QString& path) : m_path(path) {}
    ~TiffWriter() override
    {
        if (m_tif)
            TIFFClose(m_tif);
    }
    bool canAlpha() const override { return true; }
    bool begin(FILE*, int w, int h, bool alpha, int dpiX, int dpiY) override
    {
        // Silences the messages the library would print; failures are seen through return values.
        // The handlers are global to libtiff, not tied to this file.
        TIFFSetErrorHandler(nullptr);
        TIFFSetWarningHandler(nullptr);
        m_tif = TIFFOpen(QFile::encodeName(m_path).constData(), "w");
        if (!m_tif)
            return false;
        m_alpha = alpha;
        m_w = w;
        const uint16_t channels = alpha ? 4 : 3;
        TIFFSetField(m_tif, TIFFTAG_IMAGEWIDTH, uint32_t(w));
        TIFFSetField(m_tif, TIFFTAG_IMAGELENGTH, uint32_t(h));
        TIFFSetField(m_tif, TIFFTAG_BITSPERSAMPLE, uint16_t(8));
        TIFFSetField(m_tif, TIFFTAG_SAMPLESPERPIXEL, channels);
        TIFFSetField(m_tif, TIFFTAG_PHOTOMETRIC, uint16_t(PHOTOMETRIC_RGB));
        TIFFSetField(m_tif, TIFFTAG_PLANARCONFIG, uint16_t(PLANARCONFIG_CONTIG));
        TIFFSetField(m_tif, TIFFTAG_COMPRESSION, uint16_t(COMPRESSION_ADOBE_DEFLATE));
        // This setting and the predictor belong to the deflate codec, so they are accepted only
        // after the compression tag is set.
        TIFFSetField(m_tif, TIFFTAG_ZIPQUALITY, 1);
        TIFFSetField(m_tif, TIFFTAG_PREDICTOR, uint16_t(PREDICTOR_HORIZONTAL));
        // Strips of about 64 KB: 1000 pixels with alpha are 4000 bytes a row, giving 16 rows. A
        // row longer than that divides to 0, and the lower bound makes it one row per strip.
        TIFFSetField(m_tif, TIFFTAG_ROWSPERSTRIP, uint32_t(std::max(1, 65536 / (w * channels))));
        if (alpha) {
            // Says that colours are not multiplied by alpha, which holds because exportImage
            // converts the band before writing.
            const uint16_t extra = EXTRASAMPLE_UNASSALPHA;
            TIFFSetField(m_tif, TIFFTAG_EXTRASAMPLES, uint16_t(1), &extra);
        }
        if (dpiX > 0 && dpiY > 0) {
            TIFFSetField(m_tif, TIFFTAG_RESOLUTIONUNIT, uint16_t(RESUNIT_INCH));
            TIFFSetField(m_tif, TIFFTAG_XRESOLUTION, float(dpiX));
            TIFFSetField(m_tif, TIFFTAG_YRESOLUTION, float(dpiY));
        }
        return true;
    }
    bool write(const QImage& band) override
    {
        // Reorders the bytes to R, G, B, as the photometric tag promises.
        const QImage rows = band.convertToFormat(m_alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
        // m_y counts on across bands, as the library wants the row number within the whole
        // picture.
        for (int y = 0; y < rows.height(); ++y, ++m_y)
            if (TIFFWriteScanline(m_tif, const_cast<uchar*>(rows.constScanLine(y)), uint32_t(m_y), 0) < 0)
                return false;
        return true;
    }
    bool finish() override
    {
        // TIFFClose reports nothing, so the flush before it supplies the result. The pointer is
        // cleared to keep the destructor from closing twice.
        const bool ok = TIFFFlush(m_tif) == 1;
        TIFFClose(m_tif);
        m_tif = nullptr;
        return ok;
    }

private:
    QString m_path;
    TIFF* m_tif = nullptr;
    bool m_alpha = false;
    int m_w = 0;
    int m_y = 0;
};

void setError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

bool writeSvg(const Geometry& g, const QString& path, const QColor& bg, QString* error)
{
    JXSvgWriter::Frame frame;
    frame.page = g.page;
    frame.only = g.only;
    frame.area = g.area;
    frame.sx = g.sx;
    frame.sy = g.sy;
    frame.width = g.width;
    frame.height = g.height;
    frame.flags = g.flags;
    return JXSvgWriter::write(frame, path, bg, error);
}

} // namespace

QSize ImageExport::imageSize(JXOpeObject* obj, const QSizeF& size, unsigned flags, int dpiX, int dpiY, int margin)
{
    Geometry g;
    return geometry(obj, size, flags, dpiX, dpiY, margin, g) ? QSize(g.width, g.height) : QSize();
}

bool ImageExport::exportImage(JXOpeObject* obj, const QString& path, const QColor& bg, const QSizeF& size,
                              unsigned flags, int dpiX, int dpiY, int margin, QString* error)
{
    Geometry g;
    if (!geometry(obj, size, flags, dpiX, dpiY, margin, g)) {
        setError(error, tr("There is nothing to draw, or the picture would be too large."));
        return false;
    }
    const QFileInfo info(path);
    const QString format = JXImage::suffixToFormat(info.suffix());
    if (format == QLatin1String("SVG"))
        return writeSvg(g, path, bg, error);

    std::unique_ptr<RowWriter> writer;
    // Made in the target's own folder so that the final rename stays within one file system. Until
    // then a failure leaves an existing target untouched, and the temporary file is removed with
    // tmp.
    QTemporaryFile tmp(info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".XXXXXX"));
    if (!tmp.open()) {
        setError(error, tmp.errorString());
        return false;
    }
    // Only the name is needed from here on; closing keeps the file, and the encoders open it again
    // by name.
    tmp.close();
    const QString tmpPath = tmp.fileName();
    if (format == QLatin1String("PNG"))
        writer.reset(new PngWriter);
    else if (format == QLatin1String("JPEG"))
        writer.reset(new JpegWriter);
    else if (format == QLatin1String("BMP"))
        writer.reset(new BmpWriter);
    else if (format == QLatin1String("TIFF") || format == QLatin1String("TIF"))
        writer.reset(new TiffWriter(tmpPath));

    if (!writer) {
        // A format without row access: one image, as toImage makes it.
        const QImage img = obj->toImage(bg, size, flags, dpiX, dpiY, margin);
        QImageWriter w(tmpPath, format.toLatin1());
        if (img.isNull() || !w.write(img)) {
            setError(error, img.isNull() ? tr("The picture could not be drawn.") : w.errorString());
            return false;
        }
    } else {
        // Transparent pixels stay transparent only where the format keeps them.
        const bool alpha = writer->canAlpha() && (!bg.isValid() || bg.alpha() < 255);
        // Without a valid bg, PNG and TIFF start transparent and the others white. A half
        // transparent bg is kept by PNG and TIFF, but becomes white in JPEG and BMP. An opaque bg
        // is used everywhere, and then no alpha channel is stored.
        const QColor fill = alpha ? (bg.isValid() ? bg : QColor(Qt::transparent))
                                  : (bg.isValid() && bg.alpha() == 255 ? bg : QColor(Qt::white));
        FILE* f = nullptr;
        if (format != QLatin1String("TIFF") && format != QLatin1String("TIF")) {
            f = std::fopen(QFile::encodeName(tmpPath).constData(), "wb");
            if (!f) {
                setError(error, tr("The file could not be written."));
                return false;
            }
        }
        // At most 512 rows: the raster engine fails on large glyphs in taller images.
        const int bandRows = int(std::min<qint64>({g.height, 512, std::max<qint64>(16, kBandPixels / g.width)}));
        QImage band(g.width, bandRows, alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
        bool ok = !band.isNull() && writer->begin(f, g.width, g.height, alpha, g.dpiX, g.dpiY);
        for (int y = 0; ok && y < g.height; y += bandRows) {
            const int rows = std::min(bandRows, g.height - y);
            // The writers write the full height of the band they get, so the last one must be
            // shorter: a height of 1200 runs as 512, 512 and 176 rows.
            if (rows != band.height())
                band = QImage(g.width, rows, band.format());
            drawBand(g, band, y, fill, bg.isValid());
            if (alpha) {
                // The painter works on premultiplied pixels, while the PNG and TIFF files take
                // plain colours. For a half transparent red, 128 goes back to 255.
                band.convertTo(QImage::Format_ARGB32);
                ok = writer->write(band);
                band.reinterpretAsFormat(QImage::Format_ARGB32_Premultiplied); // refilled before the next band
            } else {
                ok = writer->write(band);
            }
        }
        ok = ok && writer->finish();
        // The encoder is destroyed before the file is closed and renamed, so no library still
        // holds it.
        writer.reset();
        if (f && (std::fflush(f) != 0 || std::fclose(f) != 0))
            ok = false;
        if (!ok) {
            setError(error, tr("The file could not be written."));
            return false;
        }
    }
    // Replace the target in one step.
    if (std::rename(QFile::encodeName(tmpPath).constData(), QFile::encodeName(info.absoluteFilePath()).constData())
        != 0) {
        setError(error, tr("The file could not be written."));
        return false;
    }
    // The temporary name no longer exists after the rename, so there is nothing left for tmp to
    // remove.
    tmp.setAutoRemove(false);
    // QTemporaryFile creates its file for the owner alone, and the rename would pass those rights
    // on to the picture.
    QFile::setPermissions(info.absoluteFilePath(),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    return true;
}
