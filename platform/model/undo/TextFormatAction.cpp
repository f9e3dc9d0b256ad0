/*
 * Stores format, HTML and change flags for each item that has text, and exchanges them with the
 * live values by item id. Items no longer on the page are skipped.
 */
#include "TextFormatAction.h"
#include "JXItem.h"
#include "JXPage.h"
#include "JXText.h"

TextFormatAction::TextFormatAction(const QVector<JXItem*>& topics, unsigned mask, const QString& name)
    : JXOpeAction(name), m_mask(mask)
{
    for (JXItem* i : topics) {
        if (!i || !i->text())
            continue;
        // The first item with a page sets the page for the whole step, so the items must share
        // one.
        if (!m_page) {
            m_page = i->page();
            if (m_page)
                setDocument(m_page->document());
        }
        m_entries.append(Entry{i->id(), i->text()->textFormat(), i->text()->htmlText(),
                               i->text()->formatChangeFlags()});
    }
}

void TextFormatAction::swap()
{
    if (!m_page)
        return;
    for (Entry& e : m_entries) {
        JXItem* i = m_page->getItemByID(e.id);
        JXText* t = i ? i->text() : nullptr;
        if (!t)
            continue;
        // Read in full before anything is written, so that the entry can take the replaced state
        // afterwards.
        Entry cur{e.id, t->textFormat(), t->htmlText(), t->formatChangeFlags()};
        t->textFormatRef() = e.format;
        t->setHtmlText(e.html);
        t->setFormatChangeFlags(e.flags);
        t->invalidateSize();
        i->layoutForShapeChanged();
        e = cur;
    }
}
