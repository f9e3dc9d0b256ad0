/*
 * Prints the topic outline of one or all pages as flowing text. exportDoc() builds one HTML
 * string, registers the pictures as resources of a QTextDocument, loads the HTML into it and then
 * corrects the heading sizes. printPages() lays that text out and paints it page by page through a
 * QPdfWriter. The writer's output goes to a QSaveFile, so the target changes only at the final
 * commit.
 */
#include "PDFDocExporter.h"

#include "JXDocument.h"
#include "JXPage.h"
#include "MapPainter.h"

#include <QAbstractTextDocumentLayout>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>

namespace {

// Qt scales a heading's given point size once more by its tag's own step (h5 is a
// step smaller): the outline's level sizes are meant as given.
void keepGivenSizes(QTextDocument& text)
{
    QTextCursor cursor(&text);
    for (QTextBlock block = text.begin(); block.isValid(); block = block.next()) {
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            QTextCharFormat format = fragment.charFormat();
            // Both properties must be present: text without a size of its own keeps the step of
            // its tag.
            if (!format.hasProperty(QTextFormat::FontPointSize) || !format.hasProperty(QTextFormat::FontSizeAdjustment))
                continue;
            format.clearProperty(QTextFormat::FontSizeAdjustment);
            cursor.setPosition(fragment.position());
            cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
            // Replaces the whole format of the fragment; since it is the fragment's own format
            // less one property, bold, colour and the rest survive.
            cursor.setCharFormat(format);
        }
    }
}

// Lays the text out at 96 dpi in pages of the writer's printable area less a footer, and
// prints each page scaled to the writer with its number in the footer.
bool printPages(QTextDocument& text, QPdfWriter& writer)
{
    // Static because the layout holds on to the pointer after this function returns, while the
    // text document still lives in the caller.
    static QImage layoutDevice = [] {
        QImage img(1, 1, QImage::Format_RGB32);
        img.setDotsPerMeterX(3780);   // 96 dpi
        img.setDotsPerMeterY(3780);
        return img;
    }();
    constexpr double kFooter = 28;
    // Writer pixels per layout pixel: at 1200 dpi k is 12.5. A4 with 20 mm margins leaves 170 x
    // 257 mm, about 642 x 971 layout pixels, of which 943 in height remain for text above the
    // footer.
    const double k = writer.resolution() / 96.0;
    const QRect area = writer.pageLayout().paintRectPixels(writer.resolution());
    const double width = area.width() / k, height = area.height() / k - kFooter;
    text.documentLayout()->setPaintDevice(&layoutDevice);
    text.setPageSize(QSizeF(width, height));
    QFont numberFont = text.defaultFont();   // in the scaled painter's pixels
    // Set in pixels because the painter is already scaled by k: 12 pt becomes 16 px. The default
    // font must have a point size, which exportDoc() gives it.
    numberFont.setPixelSize(qRound(numberFont.pointSizeF() * 96 / 72));

    QPainter painter;
    if (!painter.begin(&writer))
        return false;
    painter.scale(k, k);
    const int pages = text.pageCount();
    for (int i = 0; i < pages; ++i) {
        // The writer opens with a page of its own, so a new one is asked for only from the second
        // on.
        if (i > 0 && !writer.newPage())
            return false;
        // The layout is one tall column, and page i is its strip from i * height. The translation
        // below moves that strip to the top of the paper, and the clip keeps the neighbouring
        // strips out.
        const QRectF body(0, i * height, width, height);
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = body;
        // Text without a colour of its own takes this one, whatever the application's palette
        // holds.
        context.palette.setColor(QPalette::Text, Qt::black);
        painter.save();
        painter.translate(0, -body.top());
        painter.setClipRect(body);
        text.documentLayout()->draw(&painter, context);
        // Drops the shift and the clip, as the footer lies below the clipped strip.
        painter.restore();
        painter.setFont(numberFont);
        painter.setPen(Qt::black);
        painter.drawText(QRectF(0, height, width, kFooter), Qt::AlignRight | Qt::AlignBottom, QString::number(i + 1));
    }
    return painter.end();
}

} // namespace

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
    // Reached with no document, an empty one or an index past the last page; the target has not
    // been touched yet.
    if (pages.isEmpty()) {
        m_error = tr("The document has no such page.");
        return false;
    }

    QTextDocument text;
    text.setDocumentMargin(0);
    constexpr double kTextWidth = 640; // A4 less the margins, 96 dpi pixels
    int resources = 0;
    auto addPicture = [&](const QByteArray& bytes, const QString& suffix, const QString&) -> QString {
        QImage img;
        // The suffix is only a hint: if it does not fit the bytes, the second attempt detects the
        // format from the content. Bytes that are no image give an empty name, and the picture is
        // left out.
        if (!img.loadFromData(bytes, suffix.toLatin1().constData()) && !img.loadFromData(bytes))
            return QString();
        // Pictures are only ever shrunk: one 1280 wide becomes 640 at half its height, a smaller
        // one stays as it is.
        if (img.width() > kTextWidth)
            img = img.scaledToWidth(int(kTextWidth), Qt::SmoothTransformation);
        // The counter is shared by map pictures and outline pictures, so no two resources get the
        // same name.
        const QString name = QStringLiteral("picture:%1").arg(++resources);
        text.addResource(QTextDocument::ImageResource, QUrl(name), img);
        return name;
    };

    QFont body = MapPainter::searchableFont(text.defaultFont());
    body.setPointSizeF(HTMLOutline::kBodyPointSize);
    text.setDefaultFont(body);
    QString html = QStringLiteral("<html><head><meta charset=\"utf-8\"/></head><body>\n");
    const QString title = m_doc->fileSaveName();
    // The title is filled in by the last arg(), so a "%1" within it stays as typed.
    if (!title.isEmpty())
        html += QStringLiteral("<h1 style=\"font-size:%1pt\">%2</h1>\n")
                    .arg(HTMLOutline::kTitlePointSize).arg(HTMLOutline::escape(title));
    HTMLOutline outline(*this, addPicture);
    for (JXPage* page : pages) {
        if (pages.size() > 1)
            html += QStringLiteral("<h1 style=\"font-size:%1pt\">%2</h1>\n")
                        .arg(HTMLOutline::kPageNamePointSize).arg(HTMLOutline::escape(page->name()));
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
    // Has to follow setHtml(), which creates the formats this changes, and precede the layout in
    // printPages().
    keepGivenSizes(text);

    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly)) {
        m_error = file.errorString();
        return false;
    }
    bool printed = false;
    {
        // The block ends the writer's life before the file is checked and committed.
        QPdfWriter writer(&file);
        writer.setCreator(QStringLiteral("Ramiflow"));
        writer.setTitle(title);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                         QMarginsF(20, 20, 20, 20), QPageLayout::Millimeter));
        printed = printPages(text, writer);
    }
    // A painter that ended well does not prove that the bytes arrived, hence the look at the
    // file's own error and size.
    if (!printed || file.error() != QFileDevice::NoError || file.size() == 0) {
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
