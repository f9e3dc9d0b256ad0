/*
 * Builds one HTML text from the document's pages and stores their pictures as files in a temporary
 * folder. For each page an optional picture of the map comes first, then the outline, which hands
 * its pictures back through a callback. Picture failures are gathered in a flag and make the whole
 * export fail at the end.
 */
#include "YDNoteExport.h"

#include "HTMLExporter.h"
#include "JXDocument.h"
#include "JXPage.h"

#include <QSaveFile>

YDNoteExport::YDNoteExport(JXDocument* doc)
    : m_doc(doc)
{
}

YDNoteExport::~YDNoteExport() = default;

bool YDNoteExport::exportHtmlContent(QString& html)
{
    html.clear();
    resourceFolder.clear();
    JXPage* page = m_doc ? m_doc->page() : nullptr;
    if (!page)
        return false;
    // Replacing the folder deletes the previous one with its pictures, so HTML from an earlier
    // call loses its images.
    m_dir.reset(new QTemporaryDir);
    if (!m_dir->isValid())
        return false;
    resourceFolder = m_dir->path();

    bool failed = false;
    auto picture = [&](const QByteArray& bytes, const QString& suffix, const QString& hint) -> QString {
        const QString file = resourceFolder + QLatin1Char('/') + hint + QLatin1Char('.')
                             + HTMLExporter::safeSuffix(suffix);
        QSaveFile f(file);
        if (bytes.isEmpty() || !f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit()) {
            // The outline only receives an empty source, so the flag carries the failure to the
            // end of the export.
            failed = true;
            return QString();
        }
        return HTMLOutline::escape(file);
    };

    QString body;
    for (int i = 0; i < m_doc->pageCount(); ++i) {
        JXPage* p = m_doc->pageByIndex(i);
        if (m_doc->pageCount() > 1)
            body += QStringLiteral("<h1>%1</h1>\n").arg(HTMLOutline::escape(p->name()));
        if (thumbnail) {
            const QByteArray png = HTMLOutline::pagePicture(p, 2000);
            const QString src = png.isEmpty() ? QString() : picture(png, QStringLiteral("png"),
                                                                    QStringLiteral("map%1").arg(i + 1));
            if (!src.isEmpty())
                body += QStringLiteral("<p><img src=\"%1\"/></p>\n").arg(src);
        }
        HTMLOutline outline(*this, [&](const QByteArray& b, const QString& s, const QString& h) {
            // The page number keeps equal hints on different pages apart: "p1_" and "p2_" lead to
            // separate files.
            return picture(b, s, QStringLiteral("p%1_%2").arg(i + 1).arg(h));
        });
        // With several pages the page name takes the first heading level, so the outline starts at
        // the second.
        body += outline.pageOutline(p, m_doc->pageCount() > 1 ? 2 : 1);
    }
    if (failed)
        return false;
    html = QStringLiteral("<html><head><meta charset=\"utf-8\"/></head><body>\n%1</body></html>\n").arg(body);
    return true;
}
