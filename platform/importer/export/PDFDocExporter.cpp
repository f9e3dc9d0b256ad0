#include "PDFDocExporter.h"

#include "JXDocument.h"
#include "JXPage.h"

#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextDocument>
#include <QUrl>

PDFDocExporter::PDFDocExporter(JXDocument* doc)
    : m_doc(doc)
{
}

bool PDFDocExporter::exportDoc(const QString& target, int rangeIndex)
{
    m_error.clear();
    QList<JXPage*> pages;
    if (m_doc && rangeIndex == 0) {
        for (int i = 0; i < m_doc->pageCount(); ++i)
            pages << m_doc->pageByIndex(i);
    } else if (m_doc && m_doc->pageByIndex(rangeIndex - 1)) {
        pages << m_doc->pageByIndex(rangeIndex - 1);
    }
    if (pages.isEmpty()) {
        m_error = tr("The document has no such page.");
        return false;
    }

    QTextDocument text;
    constexpr double kTextWidth = 624; // A4 less the margins, 96 dpi pixels
    int resources = 0;
    auto addPicture = [&](const QByteArray& bytes, const QString& suffix, const QString&) -> QString {
        QImage img;
        if (!img.loadFromData(bytes, suffix.toLatin1().constData()) && !img.loadFromData(bytes))
            return QString();
        if (img.width() > kTextWidth)
            img = img.scaledToWidth(int(kTextWidth), Qt::SmoothTransformation);
        const QString name = QStringLiteral("picture:%1").arg(++resources);
        text.addResource(QTextDocument::ImageResource, QUrl(name), img);
        return name;
    };

    QString html = QStringLiteral("<html><head><meta charset=\"utf-8\"/></head><body>\n");
    const QString title = m_doc->fileSaveName();
    if (!title.isEmpty())
        html += QStringLiteral("<h1>%1</h1>\n").arg(HTMLOutline::escape(title));
    HTMLOutline outline(*this, addPicture);
    for (JXPage* page : pages) {
        if (pages.size() > 1)
            html += QStringLiteral("<h1>%1</h1>\n").arg(HTMLOutline::escape(page->name()));
        if (thumbnail) {
            const QByteArray png = HTMLOutline::pagePicture(page, 2000);
            const QString src = png.isEmpty() ? QString() : addPicture(png, QStringLiteral("png"), QString());
            if (!src.isEmpty())
                html += QStringLiteral("<p><img src=\"%1\"/></p>\n").arg(src);
        }
        html += outline.pageOutline(page, 2);
    }
    html += QStringLiteral("</body></html>\n");
    text.setHtml(html);

    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly)) {
        m_error = file.errorString();
        return false;
    }
    {
        QPdfWriter writer(&file);
        writer.setCreator(QStringLiteral("Ramiflow"));
        writer.setTitle(title);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                         QMarginsF(20, 20, 20, 20), QPageLayout::Millimeter));
        text.print(&writer);
    }
    if (file.error() != QFileDevice::NoError || file.size() == 0) {
        m_error = tr("The PDF could not be written.");
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        m_error = file.errorString();
        return false;
    }
    return true;
}
