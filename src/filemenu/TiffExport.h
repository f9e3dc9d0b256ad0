#pragma once
// Multi-page TIFF: one image file directory per page, written through libtiff
// into a temporary file that replaces the target only when complete.
#include <QImage>
#include <QString>
#include <functional>

class JXPage;

namespace TiffExport {

// Renders page `index`; a null image leaves the page out.
using PageRenderer = std::function<QImage(int index)>;

enum Result { Written, CannotCreate, MemoryTooHigh, WriteFailed };

// pageCount pages, rendered one at a time. memoryTooHigh (may be empty) is
// asked once before the first page; true stops with nothing written.
Result write(const QString& path, int pageCount, const PageRenderer& render,
             const std::function<bool()>& memoryTooHigh = {});

// The page picture: content rectangle (mask 79) plus 40 each way, white.
QImage renderPage(JXPage* page);

} // namespace TiffExport
