/*
 * Builds the whole page as one string and writes it last, after its pictures. Export picks the
 * pages and passes a picture function to HTMLOutline; map pictures go through that same function.
 * It answers with the src text, either a data address or a relative path to a file it has just
 * written. The first failure sets a shared flag that silences later calls, ends the page loop and
 * leads to the removal of the files written so far. The reason stays in m_error.
 */
#include "HTMLExporter.h"

#include "HTMLOutline.h"
#include "JXDocument.h"
#include "JXPage.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QUrl>

namespace {

QString pageStyle()
{
    return QStringLiteral("body{font-family:sans-serif;font-size:%1pt;margin:2em;color:#222}"
                          "h1{font-size:%2pt}.page-name{font-size:%3pt}"
                          "img{max-width:100%;height:auto}"
                          ".map img{border:1px solid #ddd}"
                          ".note{color:#444;margin-left:1.5em;white-space:pre-wrap}"
                          ".comment,.link,.attachment,.tags,.marks{margin-left:1.5em;color:#555}"
                          ".footer{margin-top:3em;color:#888;font-size:small}")
        .arg(HTMLOutline::kBodyPointSize)
        .arg(HTMLOutline::kTitlePointSize)
        .arg(HTMLOutline::kPageNamePointSize);
}

bool writeFile(const QString& path, const QByteArray& bytes, QString& error)
{
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit()) {
        error = f.errorString();
        return false;
    }
    return true;
}

} // namespace

HTMLExporter::HTMLExporter(JXDocument* doc, const QString& author)
    : m_doc(doc), m_author(author)
{
}

void HTMLExporter::setOptions(bool title, bool embedImages, bool currentPageOnly)
{
    m_title = title;
    m_embed = embedImages;
    m_currentOnly = currentPageOnly;
}

// JPEG, SVG and ICO have type names that differ from their suffix. Others use the suffix itself
// after safeSuffix, so "gif" gives image/gif and an odd one such as "a/b" gives image/png.
QString HTMLExporter::mimeOfSuffix(const QString& suffix)
{
    const QString s = suffix.toLower();
    if (s == "jpg" || s == "jpeg")
        return QStringLiteral("image/jpeg");
    if (s == "svg")
        return QStringLiteral("image/svg+xml");
    if (s == "ico")
        return QStringLiteral("image/x-icon");
    return QStringLiteral("image/") + safeSuffix(s);
}

QString HTMLExporter::safeSuffix(const QString& suffix)
{
    // One to five lower case letters or digits pass after lowering: "JPG" becomes "jpg", while ""
    // and "jpeg2000" become "png".
    static const QRegularExpression ok(QStringLiteral("^[a-z0-9]{1,5}$"));
    const QString s = suffix.toLower();
    return ok.match(s).hasMatch() ? s : QStringLiteral("png");
}

bool HTMLExporter::Export(const QString& path, const QString& createdWith, bool allPages)
{
    m_error.clear();
    if (!m_doc || m_doc->pageCount() == 0) {
        m_error = tr("The document has no page.");
        return false;
    }
    QList<JXPage*> pages;
    if (allPages && !m_currentOnly) {
        for (int i = 0; i < m_doc->pageCount(); ++i)
            pages << m_doc->pageByIndex(i);
    } else {
        pages << m_doc->page();
    }

    const QFileInfo target(path);
    // completeBaseName drops only the last suffix, so "map.v2.html" gets the folder
    // "map.v2_files".
    const QString folderName = target.completeBaseName() + QStringLiteral("_files");
    const QString folder = target.absolutePath() + QLatin1Char('/') + folderName;
    QStringList written;
    bool failed = false;
    // The lambda refers to locals of this call, which is fine as long as the outline using it does
    // not outlive Export. An empty return means that no img element is to be written.
    auto picture = [&](const QByteArray& bytes, const QString& suffix, const QString& hint) -> QString {
        if (failed || bytes.isEmpty())
            return QString();
        const QString ext = safeSuffix(suffix);
        if (m_embed)
            return QStringLiteral("data:%1;base64,%2").arg(mimeOfSuffix(ext), QString::fromLatin1(bytes.toBase64()));
        if (!QDir().mkpath(folder)) {
            m_error = tr("The folder %1 could not be made.").arg(folder);
            failed = true;
            return QString();
        }
        const QString name = hint + QLatin1Char('.') + ext;
        if (!writeFile(folder + QLatin1Char('/') + name, bytes, m_error)) {
            failed = true;
            return QString();
        }
        written << folder + QLatin1Char('/') + name;
        // Only the folder name comes from the user and needs encoding for a URL: "my map_files"
        // becomes "my%20map_files". The file name is made of a fixed word, a number and a checked
        // suffix.
        return QString::fromLatin1(QUrl::toPercentEncoding(folderName)) + QLatin1Char('/') + name;
    };

    const QString docName = m_doc->fileSaveName().isEmpty() ? pages.first()->name() : m_doc->fileSaveName();
    QString html = QStringLiteral("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\"/>\n");
    html += QStringLiteral("<title>%1</title>\n").arg(HTMLOutline::escape(docName));
    if (!m_author.isEmpty())
        html += QStringLiteral("<meta name=\"author\" content=\"%1\"/>\n").arg(HTMLOutline::escape(m_author));
    html += QStringLiteral("<meta name=\"generator\" content=\"Ramiflow\"/>\n<style>%1</style>\n</head>\n<body>\n")
                .arg(pageStyle());
    if (m_title)
        html += QStringLiteral("<h1>%1</h1>\n").arg(HTMLOutline::escape(docName));

    ExportElements all;
    // One outline serves all pages, so its picture numbers run on and an image of page 2 does not
    // overwrite one of page 1.
    HTMLOutline outline(all, picture);
    int mapNo = 0;
    for (JXPage* page : pages) {
        html += QStringLiteral("<div class=\"page\">\n");
        if (pages.size() > 1)
            html += QStringLiteral("<h2 class=\"page-name\">%1</h2>\n").arg(HTMLOutline::escape(page->name()));
        const QByteArray png = HTMLOutline::pagePicture(page, kMapPictureSide);
        const QString src = picture(png, QStringLiteral("png"), QStringLiteral("map%1").arg(++mapNo));
        // Both texts go in with a single arg call. In a chain of calls, percent codes in src could
        // be taken for place markers.
        if (!src.isEmpty())
            html += QStringLiteral("<p class=\"map\"><img src=\"%1\" alt=\"%2\"/></p>\n")
                        .arg(src, HTMLOutline::escape(page->name()));
        // With several pages the page name takes h2, so topics begin at h3; a single page has no
        // such heading and begins at h2.
        html += outline.pageOutline(page, pages.size() > 1 ? 3 : 2);
        html += QStringLiteral("</div>\n");
        if (failed)
            break;
    }
    html += QStringLiteral("<p class=\"footer\">%1Ramiflow%2</p>\n</body>\n</html>\n")
                .arg(HTMLOutline::escape(createdWith),
                     m_author.isEmpty() ? QString() : QStringLiteral(" &#183; ") + HTMLOutline::escape(m_author));

    // After a failed picture the page is not written at all, and m_error keeps the picture's
    // message. Only files recorded in written are deleted, so others in the folder stay.
    if (!failed && writeFile(path, html.toUtf8(), m_error))
        return true;
    for (const QString& f : written)
        QFile::remove(f);
    QDir().rmdir(folder); // only when it is left empty
    return false;
}
