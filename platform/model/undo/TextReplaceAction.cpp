/*
 * Exchanges the HTML of several items with stored copies, and takes ideas out of the document's
 * idea sheet on redo or puts them back on undo. Build it before the texts are replaced.
 */
#include "TextReplaceAction.h"
#include "JXDocument.h"
#include "JXItem.h"
#include "JXPage.h"
#include "JXText.h"

TextReplaceAction::TextReplaceAction(JXPage* page, const QVector<JXItem*>& owners, const QString& name)
    : JXOpeAction(name), m_page(page)
{
    if (page)
        setDocument(page->document());
    for (JXItem* i : owners)
        if (i && i->text())
            m_texts.append(qMakePair(i->id(), i->text()->htmlText()));
}

void TextReplaceAction::setIdeaTexts(const QStringList& texts)
{
    JXDocument* doc = m_page ? m_page->document() : nullptr;
    // Built from the sheet as it is now, so call this before the ideas are taken out.
    m_ideas = doc ? JXIdeaRemoval(doc->ideaSheet(), texts) : JXIdeaRemoval();
}

void TextReplaceAction::execute()
{
    swap();
    if (m_page && m_page->document())
        m_ideas.removeFrom(m_page->document()->ideaSheet());
}

void TextReplaceAction::unExecute()
{
    swap();
    if (m_page && m_page->document())
        m_ideas.restoreTo(m_page->document()->ideaSheet());
}

void TextReplaceAction::swap()
{
    if (!m_page)
        return;
    for (auto& p : m_texts) {
        JXItem* i = m_page->getItemByID(p.first);
        // An item that is missing or has no text keeps its stored HTML for a later swap.
        if (!i || !i->text())
            continue;
        const QString cur = i->text()->htmlText();
        i->text()->setHtmlText(p.second);
        i->layoutForShapeChanged();
        // The entry now holds the text for the opposite direction.
        p.second = cur;
    }
}
