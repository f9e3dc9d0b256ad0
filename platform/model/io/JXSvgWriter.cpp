/*
 * Draws map pages as SVG and saves them, with pictures embedded or moved to separate files of a
 * package. A frame fixes the page area, scale and pixel size; write() paints it into memory, adds
 * link areas and moves pictures out if asked, and only then puts the result at the target path.
 * The document methods further down prepare the package folder and run this for one page or for
 * several. initSvgData() belongs before saveToSvg(), since it can empty the folder that receives
 * the package pictures.
 */
#include "JXSvgWriter.h"

#include "JXDocument.h"
#include "JXFilePathManager.h"
#include "JXHyperlink.h"
#include "JXMMShape.h"
#include "JXPage.h"
#include "MapPainter.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>
#include <QSvgGenerator>
#include <QUrl>
#include <cmath>

// Exported by QtGui but not declared in a public header, so it is declared by hand; the signature
// must match Qt's.
Q_GUI_EXPORT int qt_defaultDpiY();

namespace {

void setSvgError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

bool commitSvgBytes(const QString& path, const QByteArray& bytes, QString* error)
{
    // QSaveFile writes to a temporary file and replaces the target on commit(), so a failure at
    // any of the three steps leaves an existing file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        setSvgError(error, file.errorString());
        return false;
    }
    return true;
}

// The frame of a whole page as the exporters draw it: output flags, margin 20, scale 1.
bool pageSvgFrame(JXPage* page, JXSvgWriter::Frame& f)
{
    if (!page)
        return false;
    MapPainter::ensureLaidOut(page);
    const unsigned flags = 0x40050;
    f.page = page;
    f.area = MapPainter::pictureArea(page, page, flags);
    // Tested before the margin is added, since the margin alone would make an empty page 40 by 40.
    // An area of 400.5 by 300 grows to 440.5 by 340 and rounds up to 441 by 340 pixels.
    if (f.area.isEmpty())
        return false;
    f.area.adjust(-20, -20, 20, 20);
    f.width = int(std::ceil(f.area.width()));
    f.height = int(std::ceil(f.area.height()));
    f.flags = flags | MapPainter::Output;
    return f.width > 0 && f.height > 0;
}

} // namespace

namespace JXSvgWriter {

int externalizePictures(QByteArray& svg, const Package& package)
{
    static const QRegularExpression picture(
        QStringLiteral("xlink:href=\"data:image/(png|jpe?g|gif|bmp|svg\\+xml);base64,([A-Za-z0-9+/=\\s]*)\""));
    QString text = QString::fromUtf8(svg);
    QString out;
    out.reserve(text.size());
    int last = 0;
    int moved = 0;
    auto it = picture.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        const QByteArray bytes = QByteArray::fromBase64(m.captured(2).toLatin1());
        QString suffix = m.captured(1);
        if (suffix.startsWith(QLatin1String("jp")))
            suffix = QStringLiteral("jpg");
        else if (suffix.startsWith(QLatin1String("svg")))
            suffix = QStringLiteral("svg");
        // The name comes from the content: 16 hex digits are the first 8 bytes of the SHA-1. Equal
        // pictures of the same type therefore share one file, also across pages, and a file
        // already there is not written again.
        const QString name = QStringLiteral("picture_")
            + QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex().left(16))
            + QLatin1Char('.') + suffix;
        const QString file = package.folder + name;
        // On failure svg is still unchanged, but pictures written earlier in the loop stay in the
        // folder.
        if (!QFileInfo::exists(file) && !commitSvgBytes(file, bytes, nullptr))
            return -1;
        out += text.midRef(last, m.capturedStart() - last);
        out += QStringLiteral("xlink:href=\"") + (package.baseUrl + name).toHtmlEscaped() + QLatin1Char('"');
        last = m.capturedEnd();
        ++moved;
    }
    if (moved) {
        out += text.midRef(last);
        svg = out.toUtf8();
    }
    return moved;
}

QByteArray linkAreas(const Frame& g)
{
    QByteArray out;
    if (!g.page)
        return out;
    for (JXObject* object : g.page->shapes()) {
        JXMMShape* topic = object ? object->objToMMShape() : nullptr;
        if (!topic || topic->isHidden() || !topic->hasHyperlinks())
            continue;
        const QRectF r = topic->rect();
        if (!r.intersects(g.area))
            continue;
        JXHyperlinkSheet* links = topic->hyperlinkSheet();
        for (int i = 0; links && i < links->count(); ++i) {
            const JXHyperlink* link = links->getAt(i);
            // A null link gives an empty address, which is not a valid QUrl and is skipped like
            // any scheme other than http and https.
            const QUrl url(link ? link->address : QString(), QUrl::StrictMode);
            const QString scheme = url.scheme().toLower();
            if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
                continue;
            // Opacity 0 keeps the rectangle invisible while its fill still receives clicks; fill
            // none would not.
            out += QStringLiteral("<a xlink:href=\"%1\" target=\"_blank\"><rect x=\"%2\" y=\"%3\" width=\"%4\" "
                                  "height=\"%5\" fill=\"#ffffff\" fill-opacity=\"0\"/></a>\n")
                       .arg(url.toString(QUrl::FullyEncoded).toHtmlEscaped())
                       .arg((r.left() - g.area.left()) * g.sx)
                       .arg((r.top() - g.area.top()) * g.sy)
                       .arg(r.width() * g.sx)
                       .arg(r.height() * g.sy)
                       .toUtf8();
            // One area per topic: the first web link wins and later ones are not written.
            break;
        }
    }
    return out;
}

bool write(const Frame& g, const QString& path, const QColor& bg, QString* error, const Package* package, bool links)
{
    if (!g.page || g.width <= 0 || g.height <= 0) {
        setSvgError(error, QCoreApplication::translate("ImageExport", "There is nothing to draw, or the picture would be too large."));
        return false;
    }
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QSvgGenerator svg;
        svg.setOutputDevice(&buffer);
        svg.setSize(QSize(g.width, g.height));
        // One view box unit equals one frame pixel, which the coordinates from linkAreas() rely
        // on.
        svg.setViewBox(QRectF(0, 0, g.width, g.height));
        // The generator writes font sizes at its resolution: the one the texts
        // were laid out at keeps each run's size where the layout placed it.
        svg.setResolution(qt_defaultDpiY());
        svg.setTitle(QFileInfo(path).completeBaseName());
        QPainter p;
        if (!p.begin(&svg)) {
            setSvgError(error, QCoreApplication::translate("ImageExport", "The picture could not be started."));
            return false;
        }
        // Filled before the transform is set, so the rectangle is in frame pixels and covers the
        // margin too. A valid but fully transparent colour fills nothing, yet still turns off the
        // page's own background below.
        if (bg.isValid() && bg.alpha() > 0)
            p.fillRect(QRectF(0, 0, g.width, g.height), bg);
        p.scale(g.sx, g.sy);
        // Points are shifted first and then scaled: with area left 80 and sx 2, page x 100 lands
        // at 40. linkAreas() repeats this sum by hand, so the two must change together.
        p.translate(-g.area.topLeft());
        MapPainter::draw(&p, g.page, g.area, g.flags | (bg.isValid() ? MapPainter::NoBackground : 0u), nullptr,
                         g.only);
        // The generator finishes the document when painting ends, so the buffer may only be read
        // after this.
        p.end();
    }
    QByteArray bytes = buffer.data();
    if (links) {
        const QByteArray areas = linkAreas(g);
        // The areas go in front of the root's closing tag, as the last elements, so they lie on
        // top of the drawing and get the clicks.
        const int end = bytes.lastIndexOf("</svg>");
        if (!areas.isEmpty() && end >= 0)
            bytes.insert(end, areas);
    }
    // Runs before the commit, so the pictures are on disk before an SVG that names them replaces
    // the target.
    if (package && externalizePictures(bytes, *package) < 0) {
        setSvgError(error, QCoreApplication::translate("ImageExport", "The file could not be written."));
        return false;
    }
    return commitSvgBytes(path, bytes, error);
}

} // namespace JXSvgWriter

// ---- the document's and the page's package writers

void JXDocument::initSvgData()
{
    for (JXPage* page : qAsConst(m_pages))
        if (page)
            MapPainter::ensureLaidOut(page);
    if (svg_tempFolder.isEmpty())
        return;
    QDir folder(svg_tempFolder);
    if (!folder.exists()) {
        QDir().mkpath(svg_tempFolder);
        return;
    }
    // A package folder of its own starts empty; the shared template folder
    // itself is never emptied.
    const QString shared = QDir(JXFilePathManager::templateFolder()).absolutePath();
    if (QDir::cleanPath(folder.absolutePath()) == QDir::cleanPath(shared))
        return;
    // Only files are listed, so subfolders and their contents stay.
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System))
        folder.remove(name);
}

bool JXDocument::saveToSvg(const QString& path, bool package, bool publish, bool, JXPage* page, bool allPages)
{
    if (path.isEmpty())
        return false;
    JXSvgWriter::Package pkg;
    if (package) {
        // Without a package folder the pictures go next to the target file.
        pkg.folder = svg_tempFolder.isEmpty() ? QFileInfo(path).absolutePath() + QLatin1Char('/') : svg_tempFolder;
        if (!pkg.folder.endsWith(QLatin1Char('/')))
            pkg.folder += QLatin1Char('/');
        pkg.baseUrl = svg_url;
    }
    const QColor white(Qt::white);
    if (!allPages || pageCount() < 2) {
        JXSvgWriter::Frame frame;
        if (!pageSvgFrame(page ? page : this->page(), frame))
            return false;
        return JXSvgWriter::write(frame, path, white, nullptr, package ? &pkg : nullptr, publish);
    }
    QString folder = path;
    // With several pages the path names a folder: /out/map.svg becomes /out/map, holding one file
    // per page.
    if (folder.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive))
        folder.chop(4);
    if (!QDir().mkpath(folder))
        return false;
    QSet<QString> used;
    bool ok = true;
    for (int i = 0; i < pageCount(); ++i) {
        JXPage* each = pageByIndex(i);
        QString base = each ? each->nameToFile() : QString();
        if (base.isEmpty())
            base = QStringLiteral("page%1").arg(i + 1);
        QString name = base + QStringLiteral(".svg");
        // Names are compared in lower case so that pages Plan and plan do not overwrite each other
        // where the file system ignores case; the second becomes plan (2).svg.
        for (int n = 2; used.contains(name.toLower()); ++n)
            name = QStringLiteral("%1 (%2).svg").arg(base).arg(n);
        used.insert(name.toLower());
        JXSvgWriter::Frame frame;
        // The old value of ok is tested last, so the remaining pages are still written after one
        // fails. A page with nothing to draw also makes the result false.
        ok = pageSvgFrame(each, frame)
            && JXSvgWriter::write(frame, folder + QLatin1Char('/') + name, white, nullptr, package ? &pkg : nullptr,
                                  publish)
            && ok;
    }
    return ok;
}

QImage JXPage::publishImage(int quality)
{
    // The bitmap rendering flags (80: output in quality) on white, margin 20.
    const unsigned flags = quality > 0 ? unsigned(quality) : unsigned(MapPainter::Output | MapPainter::Quality);
    return toImage(QColor(Qt::white), QSizeF(), flags, 96, 96, 20);
}
