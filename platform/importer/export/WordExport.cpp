/*
 * Turns the pages of a map into a Word package, either as a text outline (WordExport) or as one
 * rendered picture per page (WordQRNExport). Both get their pages and a fresh package folder from
 * ExportPackage, feed one WordDocx page by page with page breaks between, and then finish it. When
 * a run fails, the message is kept in m_error and the started folder is handed to discard(). What
 * the outline includes depends on the option flags inherited from ExportElements.
 */
#include "WordExport.h"

#include "JXAttachment.h"
#include "JXBoundary.h"
#include "JXComment.h"
#include "JXDocument.h"
#include "JXHyperlink.h"
#include "JXMMShape.h"
#include "JXPage.h"
#include "JXRelatConnector.h"
#include "JXText.h"
#include "WordDocx.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

namespace {
const char* const kFolderName = "docx";

// Summary topics by the id of the last topic they span.
QHash<uint, QStringList> summaries(const JXPage* page)
{
    QHash<uint, QStringList> out;
    for (JXBoundary* b : page->boundaries()) {
        JXMMShape* s = b->summaryTopic();
        // A boundary without a summary topic, or one that spans no topics, has nothing to write.
        if (!s || b->topicIds.isEmpty())
            continue;
        // Keyed by the last topic, so that writePage() puts the summary after everything it sums
        // up. Boundaries that end at the same topic add to one list in page order.
        out[b->topicIds.last()].append(ExportPackage::text(s));
    }
    return out;
}

// Gives for example "Plan → Budget (needs)". A missing end leaves its side empty, and the brackets
// appear only when the connector has text.
QString relationText(JXRelatConnector* r)
{
    const auto name = [](JXItem* item) { return item ? item->plainText() : QString(); };
    QString line = name(r->fromItem()) + QStringLiteral(" \u2192 ") + name(r->toItem());
    if (r->text() && !r->text()->plainText().isEmpty())
        line += QStringLiteral(" (") + r->text()->plainText() + QLatin1Char(')');
    return line;
}
} // namespace

WordExport::WordExport(JXDocument* document, bool headings) : m_doc(document), m_headings(headings) {}

// Writes each topic as its own text, followed by what belongs to it: details, pictures, tables,
// notes, links, attachments, comments and summaries. The paragraphs after a heading thus belong to
// that topic, so a new kind of content has to be added inside the loop.
void WordExport::writePage(WordDocx& docx, JXPage* page)
{
    const QVector<ExportPackage::Row> rows = ExportPackage::outline(page, floating);
    // Without the option the map stays empty, and the lookup at the end of the loop then finds
    // nothing.
    const QHash<uint, QStringList> sums = summary ? summaries(page) : QHash<uint, QStringList>();
    // Drawn with the background and without toggle icons, the same as the default settings of
    // WordQRNExport.
    if (thumbnail) {
        const QImage img = ExportPackage::renderPage(page, true, false);
        if (!img.isNull())
            docx.picture(ExportPackage::toPng(img), QStringLiteral("png"));
    }
    for (const ExportPackage::Row& r : rows) {
        JXMMShape* t = r.topic;
        const QString text = ExportPackage::text(t);
        // Level 0 is a title for the main idea and Heading1 for others, whatever m_headings says.
        // With headings, levels 1 to 4 become Heading1 to Heading4 and level 5 starts the bullets
        // at list level 0. Without them, level 1 already starts at list level 0.
        if (r.level == 0 && t->type() == JXKind::MainIdea)
            docx.paragraph(QStringLiteral("Title"), text);
        else if (r.level == 0)
            docx.paragraph(QStringLiteral("Heading1"), text);
        else if (m_headings && r.level <= 4)
            docx.paragraph(QStringLiteral("Heading%1").arg(r.level), text);
        else
            docx.paragraph(QStringLiteral("ListBullet"), text, m_headings ? r.level - 5 : r.level - 1);

        // Marks, tags and task texts share one line, joined by a middle dot; with none of them no
        // paragraph is written. The marks option governs the task texts too.
        QStringList details;
        if (marks)
            details += ExportPackage::markNames(t);
        if (tags)
            details += ExportPackage::tagNames(m_doc, t);
        if (marks)
            details += ExportPackage::taskTexts(t);
        if (!details.isEmpty())
            docx.paragraph(QStringLiteral("Detail"), details.join(QStringLiteral(" \u00B7 ")));
        if (images)
            for (const auto& pic : ExportPackage::topicPictures(t))
                docx.picture(pic.first, pic.second);
        // Tables depend on no option and are always written.
        for (const ExportPackage::Table& table : ExportPackage::topicTables(t))
            docx.table(table);
        if (notes) {
            const QString note = ExportPackage::notePlain(t);
            // Each line of the note becomes a normal paragraph; blank lines are dropped.
            for (const QString& para : note.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
                docx.paragraph(QString(), para);
        }
        if (hyperlinks && t->hasHyperlinks()) {
            JXHyperlinkSheet* sheet = t->hyperlinkSheet();
            for (int i = 0; i < sheet->count(); ++i) {
                const JXHyperlink* l = sheet->getAt(i);
                const QString address = ExportPackage::linkAddress(l, m_doc);
                const QString label = ExportPackage::linkLabel(l, m_doc);
                // A link with an address can be clicked. One with only a label becomes a plain
                // line with an arrow, and one with neither leaves no trace.
                if (!address.isEmpty())
                    docx.hyperlink(label, address);
                else if (!label.isEmpty())
                    docx.paragraph(QStringLiteral("Detail"), QStringLiteral("\u2192 ") + label);
            }
        }
        // Only the names are listed; the attached content itself does not go into the document.
        if (attachments && t->hasAttachments()) {
            JXAttachmentSheet* sheet = t->attachmentSheet();
            for (int i = 0; i < sheet->count(); ++i)
                docx.paragraph(QStringLiteral("Detail"), QStringLiteral("Attachment: ") + sheet->getAt(i)->name);
        }
        if (comments && t->hasComments()) {
            JXCommentSheet* sheet = t->commentSheet();
            for (int i = 0; i < sheet->count(); ++i)
                docx.paragraph(QStringLiteral("Detail"), sheet->getAt(i)->author + QStringLiteral(": ") + sheet->getAt(i)->text);
        }
        for (const QString& s : sums.value(t->id()))
            docx.paragraph(QStringLiteral("Detail"), QStringLiteral("Summary: ") + s);
    }
    // Relationships come after all topics, since a connector joins two topics that may stand far
    // apart in the outline.
    if (relationships)
        for (JXRelatConnector* r : page->relationships())
            docx.paragraph(QStringLiteral("Detail"), QStringLiteral("Relationship: ") + relationText(r));
}

// Clears the last error, prepares the folder, writes the pages and finishes the package. On
// success outputFolder is left for the caller to zip.
bool WordExport::Export(const QString& workingFolder, bool allPages)
{
    m_error.clear();
    const QVector<JXPage*> pages = ExportPackage::pages(m_doc, allPages);
    // Two paths come back: folder is where the parts are written, while outputFolder is what the
    // caller and discard() use. An empty folder means failure, with m_error already filled.
    const QString folder = ExportPackage::startPackage(workingFolder, QString::fromLatin1(kFolderName), pages,
                                                       &outputFolder, &m_error);
    if (folder.isEmpty())
        return false;
    WordDocx docx(folder);
    for (int i = 0; i < pages.size(); ++i) {
        if (i > 0)
            docx.pageBreak();
        writePage(docx, pages.at(i));
    }
    if (!docx.finish()) {
        // The message is copied now because docx is local and ends with this call.
        m_error = docx.error();
        return ExportPackage::discard(outputFolder);
    }
    return true;
}

WordQRNExport::WordQRNExport(JXDocument* document) : m_doc(document) {}

// The settings are only stored; they take effect when Export() renders the next page.
void WordQRNExport::SetOptions(bool background, bool toggleIcons)
{
    m_background = background;
    m_toggleIcons = toggleIcons;
}

// Follows the same steps as the outline export, but the picture is the content here, so a picture
// that cannot be stored ends the run.
bool WordQRNExport::Export(const QString& workingFolder, bool allPages)
{
    m_error.clear();
    const QVector<JXPage*> pages = ExportPackage::pages(m_doc, allPages);
    const QString folder = ExportPackage::startPackage(workingFolder, QString::fromLatin1(kFolderName), pages,
                                                       &outputFolder, &m_error);
    if (folder.isEmpty())
        return false;
    WordDocx docx(folder);
    for (int i = 0; i < pages.size(); ++i) {
        JXPage* page = pages.at(i);
        if (i > 0)
            docx.pageBreak();
        // A single page without a name gets no heading. With several pages every page gets one,
        // even if its name is empty.
        if (pages.size() > 1 || !page->name().isEmpty())
            docx.paragraph(QStringLiteral("Heading1"), page->name());
        const QImage img = ExportPackage::renderPage(page, m_background, m_toggleIcons);
        if (!img.isNull() && !docx.picture(ExportPackage::toPng(img), QStringLiteral("png"))) {
            // picture() can also fail without a package error, when the image size cannot be read,
            // so a message is supplied for that case.
            m_error = docx.error().isEmpty() ? QStringLiteral("The map picture cannot be stored.") : docx.error();
            return ExportPackage::discard(outputFolder);
        }
        // When the page could not be rendered, the text of the central topic stands in for the
        // picture.
        if (JXMMShape* root = page->centerTopic(true))
            if (img.isNull())
                docx.paragraph(QString(), ExportPackage::text(root));
    }
    if (!docx.finish()) {
        m_error = docx.error();
        return ExportPackage::discard(outputFolder);
    }
    return true;
}
