/*
 * Turns a page into HTML fragments: a PNG of the map, nested topic headings with their details,
 * and a list of relationships. pageOutline starts topic for each top shape, and topic appends to
 * the one output string and calls itself for subtopics, so the text follows the map's order. The
 * switches decide which details appear. Image bytes are handed to the picture function given to
 * the constructor, which returns the src to use or "" for none. Document text passes through
 * escape before it is joined with markup.
 */
#include "HTMLOutline.h"

#include "JXAttachment.h"
#include "JXComment.h"
#include "JXHyperlink.h"
#include "JXImage.h"
#include "JXLayoutMindmap.h"
#include "JXMMShape.h"
#include "JXMark.h"
#include "JXPage.h"
#include "JXTable.h"
#include "JXRelatConnector.h"
#include "JXText.h"
#include "MapPainter.h"

#include <QBuffer>
#include <QImage>
#include <QUrl>
#include <algorithm>

HTMLOutline::HTMLOutline(const ExportElements& switches, PictureSink pictures)
    : m_sw(switches), m_pictures(std::move(pictures))
{
}

QString HTMLOutline::escape(const QString& text)
{
    QString s = text.toHtmlEscaped();
    // The apostrophe comes after toHtmlEscaped, which leaves it alone. The other way round, the
    // ampersand of "&#39;" would itself be escaped and readers would see the code.
    s.replace(QLatin1Char('\''), QLatin1String("&#39;"));
    return s;
}

// Markup is reduced to plain text and then escaped, so none of the note's own tags reach the page.
// Blank lines are dropped, while other lines keep their indent. cls goes in as it is and must be a
// plain class name.
QString HTMLOutline::plainParagraphs(const QString& html, const QString& cls)
{
    const QString plain = JXText::htmlToPlain(html);
    QString out;
    for (const QString& line : plain.split(QLatin1Char('\n'))) {
        if (line.trimmed().isEmpty())
            continue;
        out += QStringLiteral("<p class=\"%1\">%2</p>\n").arg(cls, escape(line));
    }
    return out;
}

QString HTMLOutline::safeHref(const QString& address)
{
    const QUrl url = QUrl::fromUserInput(address.trimmed());
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || !(scheme == "http" || scheme == "https" || scheme == "mailto" || scheme == "ftp"
                            || scheme == "file"))
        return QString();
    return escape(url.toString(QUrl::FullyEncoded));
}

QString HTMLOutline::tableHtml(const JXTable& table)
{
    static const char* const aligns[] = {"left", "center", "right"};
    // Alignment is a code for the whole table, repeated on each cell: 4 is centre, 2 is right and
    // other values are left.
    const char* align = table.alignment == 4 ? aligns[1] : table.alignment == 2 ? aligns[2] : aligns[0];
    QString out = QStringLiteral("<table class=\"table\" border=\"1\" cellspacing=\"0\" cellpadding=\"3\" "
                                 "style=\"border-collapse:collapse;border-color:%1\">\n")
                      .arg(table.lineColor.name());
    for (const JXTableRow& row : table.rows) {
        out += QStringLiteral("<tr>");
        for (const JXTableCell& c : row.cells) {
            // A cell hidden by a merge must not be written, because the span of the merging cell
            // already fills its place and an extra td would push the row to the right.
            if (c.covered || c.rowSpan == 0 || c.columnSpan == 0)
                continue;
            QString attrs = QStringLiteral(" align=\"%1\"").arg(QLatin1String(align));
            if (c.rowSpan > 1)
                attrs += QStringLiteral(" rowspan=\"%1\"").arg(c.rowSpan);
            if (c.columnSpan > 1)
                attrs += QStringLiteral(" colspan=\"%1\"").arg(c.columnSpan);
            // With noFill set, just the colour #f1f1f1 is left out; a cell with another colour
            // keeps it.
            if (!(table.noFill && c.fillColor == QColor(0xf1, 0xf1, 0xf1)))
                attrs += QStringLiteral(" bgcolor=\"%1\"").arg(c.fillColor.name());
            QString style = QStringLiteral("color:%1").arg(c.textColor.name());
            if (c.bold)
                style += QStringLiteral(";font-weight:bold");
            if (c.pointSize > 0)
                style += QStringLiteral(";font-size:%1pt").arg(c.pointSize);
            QString text = escape(c.text);
            // The break is put in after escaping, or the tag would show up as text.
            text.replace(QLatin1Char('\n'), QLatin1String("<br/>"));
            out += QStringLiteral("<td%1 style=\"%2\">%3</td>").arg(attrs, style, text);
        }
        out += QStringLiteral("</tr>\n");
    }
    return out + QStringLiteral("</table>\n");
}

QByteArray HTMLOutline::pagePicture(JXPage* page, int maxSide, bool background, bool toggles)
{
    if (!page)
        return QByteArray();
    MapPainter::ensureLaidOut(page);
    const QRectF area = JXLayoutMindmap::contentRect(page).adjusted(-40, -40, 40, 40);
    if (area.isEmpty())
        return QByteArray();
    // Shrinks but does not enlarge. With maxSide 4096, an area of 8192 by 2048 including the
    // border of 40 gives k 0.5 and a picture of 4096 by 1024.
    const double k = std::min(1.0, maxSide / std::max(area.width(), area.height()));
    unsigned flags = 0x50 | (background ? 0 : 0x8) | (toggles ? 0x2000 : 0) | 0x8000;
    const QImage img = page->toImage(background ? QColor() : QColor(Qt::white),
                                     QSizeF(area.width() * k, area.height() * k), flags, 96, 96, 40);
    if (img.isNull())
        return QByteArray();
    QByteArray png;
    QBuffer buf(&png);
    buf.open(QIODevice::WriteOnly);
    if (!img.save(&buf, "PNG"))
        return QByteArray();
    return png;
}

QString HTMLOutline::pageOutline(JXPage* page, int firstHeading)
{
    QString out;
    if (!page)
        return out;
    // Floating and summary topics are filtered here only at the top; topic repeats the summary
    // test for those further down. Each top shape starts again at level 0.
    for (JXMMShape* t : page->topMMShapes()) {
        if (t->type() == JXKind::FloatingTopic && !m_sw.floating)
            continue;
        if (t->type() == JXKind::SummaryTopic && !m_sw.summary)
            continue;
        topic(t, 0, firstHeading, out);
    }
    if (m_sw.relationships)
        relationships(page, out);
    return out;
}

double HTMLOutline::topicPointSize(int level)
{
    static const double sizes[] = {18, 15, 13, 12, 11.5, 11};
    constexpr int n = int(sizeof(sizes) / sizeof(sizes[0]));
    // Levels past the table keep its last size: level 3 gives 12, level 5 and deeper give 11.
    return sizes[qBound(0, level, n - 1)];
}

void HTMLOutline::topic(JXMMShape* t, int level, int firstHeading, QString& out)
{
    const QString text = escape(t->text() ? t->text()->plainText() : QString());
    const int h = firstHeading + level;
    const QString style = QStringLiteral("font-size:%1pt;font-weight:bold;margin-top:10px;margin-bottom:4px")
                              .arg(topicPointSize(level));
    // HTML headings end at h6. With firstHeading 2, level 4 is still h6, while level 5 gives 7 and
    // becomes a paragraph indented by 24 pixels, then 48 for the next level. The topic's text is
    // filled in by the last arg call, so a "%3" typed in a topic stays as typed.
    if (h <= 6)
        out += QStringLiteral("<h%1 style=\"%3\">%2</h%1>\n").arg(h).arg(text, style);
    else
        out += QStringLiteral("<p class=\"topic\" style=\"margin-left:%1px;%3\">%2</p>\n")
                   .arg((h - 6) * 24).arg(text, style);

    QStringList tags, marks;
    for (JXMark* m : t->marks()) {
        if (m->isTextMark())
            tags << escape(m->tagLabel());
        else
            marks << escape(m->groupName() + QLatin1Char('/') + m->markName());
    }
    if (m_sw.tags && !tags.isEmpty())
        out += QStringLiteral("<p class=\"tags\">%1</p>\n").arg(tags.join(QStringLiteral(", ")));
    if (m_sw.marks && !marks.isEmpty())
        out += QStringLiteral("<p class=\"marks\">%1</p>\n").arg(marks.join(QStringLiteral(", ")));

    // Tables are held as pictures as well, so they depend on the images switch and on a picture
    // function being set, though they are written as markup and use no picture number.
    if (m_sw.images && m_pictures) {
        for (JXObject* child : t->children()) {
            JXImage* img = dynamic_cast<JXImage*>(child);
            if (!img)
                continue;
            // a table keeps its cells' text
            if (const JXTable* table = img->getTable()) {
                out += tableHtml(*table);
                continue;
            }
            QByteArray bytes = img->originalBytes();
            QString suffix = img->suffix().toLower();
            // Original bytes are usable only together with a suffix naming their format; otherwise
            // the pixmap is encoded as PNG. A picture without a pixmap is skipped before it takes
            // a number.
            if (bytes.isEmpty() || suffix.isEmpty()) {
                const QPixmap pix = img->pixmap();
                if (pix.isNull())
                    continue;
                QBuffer buf(&bytes);
                buf.open(QIODevice::WriteOnly);
                pix.toImage().save(&buf, "PNG");
                suffix = QStringLiteral("png");
            }
            const QString src = m_pictures(bytes, suffix, QStringLiteral("image%1").arg(++m_pictureCount));
            // The width is that of the picture on the map, not of its file. No height is given, so
            // the proportions stay right.
            if (!src.isEmpty())
                out += QStringLiteral("<p class=\"picture\"><img src=\"%1\" alt=\"\" width=\"%2\"/></p>\n")
                           .arg(src).arg(qRound(img->rect().width()));
        }
    }
    if (m_sw.notes && t->hasNote())
        out += plainParagraphs(t->noteHtml(), QStringLiteral("note"));
    if (m_sw.comments && t->hasComments()) {
        JXCommentSheet* sheet = t->commentSheet();
        for (int i = 0; i < sheet->count(); ++i) {
            const JXCommentInfo* c = sheet->getAt(i);
            out += QStringLiteral("<p class=\"comment\">%1: %2</p>\n").arg(escape(c->author), escape(c->text));
        }
    }
    if (m_sw.hyperlinks && t->hasHyperlinks()) {
        JXHyperlinkSheet* sheet = t->hyperlinkSheet();
        for (int i = 0; i < sheet->count(); ++i) {
            const JXHyperlink* l = sheet->getAt(i);
            const QString label = escape(l->name.isEmpty() ? l->address : l->name);
            const QString href = safeHref(l->address);
            // A refused address still leaves its label in the text, so the reader sees that a link
            // was there.
            if (href.isEmpty())
                out += QStringLiteral("<p class=\"link\">%1</p>\n").arg(label);
            else
                out += QStringLiteral("<p class=\"link\"><a href=\"%1\">%2</a></p>\n").arg(href, label);
        }
    }
    if (m_sw.attachments && t->hasAttachments()) {
        JXAttachmentSheet* sheet = t->attachmentSheet();
        for (int i = 0; i < sheet->count(); ++i)
            out += QStringLiteral("<p class=\"attachment\">%1</p>\n").arg(escape(sheet->getAt(i)->name));
    }
    for (int i = 0; i < t->subShapeNum(); ++i) {
        JXMMShape* sub = t->subShapeAt(i);
        if (!sub || (sub->type() == JXKind::SummaryTopic && !m_sw.summary))
            continue;
        topic(sub, level + 1, firstHeading, out);
    }
}

void HTMLOutline::relationships(JXPage* page, QString& out)
{
    QString rows;
    // Connectors are sought among the page's direct children. An end without an item or text gives
    // an empty name, and the label follows in brackets when there is one, as in "A → B (label)".
    for (int i = 0; i < page->childCount(); ++i) {
        JXRelatConnector* rel = dynamic_cast<JXRelatConnector*>(page->childAt(i));
        if (!rel)
            continue;
        JXItem* from = rel->fromItem();
        JXItem* to = rel->toItem();
        auto name = [](JXItem* it) {
            return it && it->text() ? escape(it->text()->plainText()) : QString();
        };
        const QString label = rel->text() ? escape(rel->text()->plainText()) : QString();
        rows += QStringLiteral("<li>%1 &#8594; %2%3</li>\n")
                    .arg(name(from), name(to), label.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(label));
    }
    // The list is wrapped only when it has rows, so a page without connectors gets no empty ul.
    if (!rows.isEmpty())
        out += QStringLiteral("<ul class=\"relationships\">\n%1</ul>\n").arg(rows);
}
