/*
 * Writes the map as slides in one of three forms: the entries of a slide deck, pictures of a page
 * and its main branches, or topics as text. Export starts a package folder, passes one PPTXDeck to
 * the writer for the chosen form and then finishes the deck. The writers take texts and pictures
 * from ExportPackage and turn them into addSlide calls. If a step that Export checks fails, it
 * puts the reason in m_error and discards the folder.
 */
#include "PPTXExport.h"

#include "JXAttachment.h"
#include "JXBoundary.h"
#include "JXComment.h"
#include "JXDocument.h"
#include "JXHyperlink.h"
#include "JXMMShape.h"
#include "JXPage.h"
#include "JXRelatConnector.h"
#include "JXSlideSheet.h"
#include "JXText.h"
#include "PPTXDeck.h"

#include <QDir>
#include <vector>

namespace {
const char* const kFolderName = "pptx";
// Limits the topics that rowsBelow collects and, in the document form, also the lines at which a
// branch slide stops taking topics.
const int kMaxLinesPerSlide = 400;

// The topics below a branch, depth-first, level 0 for its children; at most limit.
QVector<ExportPackage::Row> rowsBelow(const JXMMShape* branch, int limit)
{
    QVector<ExportPackage::Row> rows;
    std::vector<ExportPackage::Row> stack;
    // Pushed last to first, so that the first child is popped first. With children A and B, where
    // A has a child A1, the result is A, A1, B.
    for (int i = branch->subShapeNum() - 1; i >= 0; --i)
        if (JXMMShape* c = branch->subShapeAt(i))
            stack.push_back({c, 0});
    // A stack of its own instead of recursion, so deep maps cost no call depth; at the limit the
    // remaining topics are dropped.
    while (!stack.empty() && rows.size() < limit) {
        const ExportPackage::Row r = stack.back();
        stack.pop_back();
        rows.append(r);
        for (int i = r.topic->subShapeNum() - 1; i >= 0; --i)
            if (JXMMShape* c = r.topic->subShapeAt(i))
                stack.push_back({c, r.level + 1});
    }
    return rows;
}
} // namespace

PPTXExport::PPTXExport(JXDocument* document) : m_doc(document) {}

void PPTXExport::setOptions(bool background, bool toggleIcons)
{
    m_background = background;
    m_toggleIcons = toggleIcons;
}

// False means either that the page has no deck or that a slide could not be written; Export tells
// them apart by whether the deck has an error.
bool PPTXExport::writeDeckSlides(PPTXDeck& deck, JXPage* page)
{
    JXSlideShow* show = page->slideSheet().actSlideShow();
    if (!show || show->count() == 0)
        return false;
    for (int i = 0; i < show->count(); ++i) {
        JXSlidePage* slide = show->getAt(i);
        JXMMShape* topic = slide ? slide->refMMShape() : nullptr;
        // Entries without a topic are skipped. If that leaves no slide at all, the result is still
        // true and Export reports that there is nothing to export.
        if (!topic)
            continue;
        const QString title = slide->name().isEmpty() ? ExportPackage::text(topic) : slide->name();
        const QImage img = ExportPackage::renderBranch(topic, m_background, m_toggleIcons);
        // The branch's topics as text beside its picture, so that they can be found and edited.
        QVector<PPTXDeck::Line> lines;
        // A slide name of its own hides the topic's text, so the text becomes the first line.
        // Differences in white space alone do not count: the name "Plan A" matches a topic broken
        // into "Plan" and "A".
        if (!slide->name().isEmpty() && slide->name() != ExportPackage::text(topic).simplified())
            lines.append({ExportPackage::text(topic), 0, QString(), true});
        for (const ExportPackage::Row& r : rowsBelow(topic, kMaxLinesPerSlide))
            lines.append({ExportPackage::text(r.topic), r.level, QString(), false});
        if (!deck.addSlide(title, lines, ExportPackage::toPng(img)))
            return false;
    }
    return true;
}

void PPTXExport::writeMapSlides(PPTXDeck& deck, JXPage* page)
{
    // Without a centre topic the page still gets its picture slide, but no branch slides follow.
    // Its text is also the title when the page has no name.
    JXMMShape* root = page->centerTopic(true);
    const QString title = page->name().isEmpty() && root ? ExportPackage::text(root) : page->name();
    deck.addSlide(title, {}, ExportPackage::toPng(ExportPackage::renderPage(page, m_background, m_toggleIcons)));
    if (!root)
        return;
    for (int i = 0; i < root->subShapeNum(); ++i)
        if (JXMMShape* t = root->subShapeAt(i))
            deck.addSlide(ExportPackage::text(t), {},
                          ExportPackage::toPng(ExportPackage::renderBranch(t, m_background, m_toggleIcons)));
}

void PPTXExport::writeDocumentSlides(PPTXDeck& deck, JXPage* page)
{
    // A page without a centre topic adds no slides in this form.
    JXMMShape* root = page->centerTopic(true);
    if (!root)
        return;
    // details of one topic as lines below it
    const auto details = [this](JXMMShape* t, int level, QVector<PPTXDeck::Line>& lines) {
        // Marks, tasks and tags share a single line, joined by middle dots; when there are none,
        // no line is added.
        QStringList words;
        if (marks)
            words += ExportPackage::markNames(t) + ExportPackage::taskTexts(t);
        if (tags)
            words += ExportPackage::tagNames(m_doc, t);
        if (!words.isEmpty())
            lines.append({words.join(QStringLiteral(" \u00B7 ")), level, QString(), true});
        // Each line of the note becomes a paragraph of its own; empty ones are dropped.
        if (notes)
            for (const QString& p : ExportPackage::notePlain(t).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
                lines.append({p, level, QString(), true});
        // Tables depend on no switch here, unlike the other details.
        for (const ExportPackage::Table& table : ExportPackage::topicTables(t))
            for (const QString& row : table.lines())
                lines.append({row, level, QString(), true});
        if (comments && t->hasComments())
            for (int i = 0; i < t->commentSheet()->count(); ++i)
                lines.append({t->commentSheet()->getAt(i)->author + QStringLiteral(": ") + t->commentSheet()->getAt(i)->text,
                              level, QString(), true});
        if (hyperlinks && t->hasHyperlinks())
            for (int i = 0; i < t->hyperlinkSheet()->count(); ++i) {
                const JXHyperlink* l = t->hyperlinkSheet()->getAt(i);
                // The label is shown and the address makes it clickable; with an empty address
                // addSlide writes plain text.
                lines.append({ExportPackage::linkLabel(l, m_doc), level, ExportPackage::linkAddress(l, m_doc), true});
            }
        if (attachments && t->hasAttachments())
            for (int i = 0; i < t->attachmentSheet()->count(); ++i)
                lines.append({QStringLiteral("Attachment: ") + t->attachmentSheet()->getAt(i)->name, level, QString(), true});
    };
    // A slide has room for one picture, so only the topic's first is used. Empty bytes make
    // addSlide leave the picture out.
    const auto firstPicture = [this](JXMMShape* t) {
        if (!images)
            return QPair<QByteArray, QString>();
        const auto pics = ExportPackage::topicPictures(t);
        return pics.isEmpty() ? QPair<QByteArray, QString>() : pics.first();
    };

    // title slide
    QVector<PPTXDeck::Line> lines;
    details(root, 0, lines);
    QPair<QByteArray, QString> pic;
    // The thumbnail of the whole page takes the place of the centre topic's own picture.
    if (thumbnail)
        pic = {ExportPackage::toPng(ExportPackage::renderPage(page, m_background, m_toggleIcons)), QStringLiteral("png")};
    else
        pic = firstPicture(root);
    deck.addSlide(ExportPackage::text(root), lines, pic.first, pic.second);

    QVector<JXMMShape*> branches;
    for (int i = 0; i < root->subShapeNum(); ++i)
        if (JXMMShape* t = root->subShapeAt(i))
            branches.append(t);
    // Floating topics get slides like main branches, after them. The centre topic is excluded
    // because it already has the title slide.
    if (floating)
        for (JXMMShape* t : page->topMMShapes())
            if (t != root && t->type() == JXKind::FloatingTopic)
                branches.append(t);
    for (JXMMShape* branch : branches) {
        lines.clear();
        details(branch, 0, lines);
        for (const ExportPackage::Row& r : rowsBelow(branch, kMaxLinesPerSlide)) {
            // Needed besides the limit in rowsBelow, because details add lines too. It is checked
            // only between topics, so a slide can go over: at 399 lines, a topic with three
            // details makes 403.
            if (lines.size() >= kMaxLinesPerSlide)
                break;
            lines.append({ExportPackage::text(r.topic), r.level, QString(), false});
            // One level deeper than the topic, so that details stand below its text.
            details(r.topic, r.level + 1, lines);
        }
        // A summary goes to the branch that holds the last topic of its boundary, either as the
        // branch itself or somewhere below it. Boundaries without topics are passed over.
        if (summary)
            for (JXBoundary* b : page->boundaries())
                if (JXMMShape* s = b->summaryTopic())
                    if (JXMMShape* last = b->topicIds.isEmpty() ? nullptr : page->getMMShapeByID(b->topicIds.last()))
                        if (last == branch || branch->isAncestorOf(last))
                        lines.append({QStringLiteral("Summary: ") + ExportPackage::text(s), 0, QString(), true});
        pic = firstPicture(branch);
        deck.addSlide(ExportPackage::text(branch), lines, pic.first, pic.second);
    }
    // One closing slide for each page that has relationships.
    if (relationships && !page->relationships().isEmpty()) {
        lines.clear();
        for (JXRelatConnector* r : page->relationships()) {
            // Gives "A → B (label)"; an end without an item leaves its side empty, and the
            // brackets appear only with a label.
            QString line = (r->fromItem() ? r->fromItem()->plainText() : QString()) + QStringLiteral(" \u2192 ")
                + (r->toItem() ? r->toItem()->plainText() : QString());
            if (r->text() && !r->text()->plainText().isEmpty())
                line += QStringLiteral(" (") + r->text()->plainText() + QLatin1Char(')');
            lines.append({line, 0, QString(), false});
        }
        deck.addSlide(QStringLiteral("Relationships"), lines);
    }
}

bool PPTXExport::Export(const QString& workingFolder, bool slideDeck, bool allPages)
{
    m_error.clear();
    // The slide deck form asks for all pages whatever allPages says, although only one page's deck
    // is written.
    const QVector<JXPage*> pages = ExportPackage::pages(m_doc, allPages || slideDeck);
    const QString folder = ExportPackage::startPackage(workingFolder, QString::fromLatin1(kFolderName), pages,
                                                       &outputFolder, &m_error);
    if (folder.isEmpty())
        return false;
    PPTXDeck deck(folder);
    // documentMode wins over slideDeck: with both set, every page in the list is written as text.
    if (slideDeck && !documentMode) {
        JXPage* page = m_doc->page() ? m_doc->page() : pages.first();
        if (!writeDeckSlides(deck, page)) {
            // No error in the deck means that writeDeckSlides found no slides to show.
            m_error = deck.error().isEmpty() ? QStringLiteral("The slide does not exist.") : deck.error();
            return ExportPackage::discard(outputFolder);
        }
    } else {
        for (JXPage* page : pages) {
            if (documentMode)
                writeDocumentSlides(deck, page);
            else
                writeMapSlides(deck, page);
        }
    }
    // Skipped when the deck already has an error, so that this message does not hide the real
    // cause.
    if (deck.slideCount() == 0 && deck.error().isEmpty()) {
        m_error = QStringLiteral("There is nothing to export.");
        return ExportPackage::discard(outputFolder);
    }
    if (!deck.finish()) {
        m_error = deck.error();
        return ExportPackage::discard(outputFolder);
    }
    return true;
}
