#pragma once
// Writes the picture JXOpeObject::toImage would make straight into a file,
// drawn in horizontal bands so that a large map never exists as one image:
// PNG, JPEG, BMP and TIFF are streamed band by band, SVG is drawn as vectors,
// other formats go through one image. The target is replaced only by a
// complete file.
#include <QColor>
#include <QCoreApplication>
#include <QSize>
#include <QString>

class JXOpeObject;

class ImageExport
{
    Q_DECLARE_TR_FUNCTIONS(ImageExport)
public:
    // Arguments as JXOpeObject::toImage; the format comes from the suffix of path
    // (PNG without one), JPEG at quality 90.
    static bool exportImage(JXOpeObject* obj, const QString& path, const QColor& bg, const QSizeF& size,
                            unsigned flags, int dpiX, int dpiY, int margin, QString* error = nullptr);
    // Pixel size of that picture (empty when there is nothing to draw).
    static QSize imageSize(JXOpeObject* obj, const QSizeF& size, unsigned flags, int dpiX, int dpiY, int margin);

    // The same limit as toImage: larger pictures are refused.
    static constexpr qint64 kMaxPixels = 200LL * 1000 * 1000;
    static constexpr int kMaxSide = 65500;
    // Pixels drawn per band.
    static constexpr qint64 kBandPixels = 4LL * 1000 * 1000;
};
