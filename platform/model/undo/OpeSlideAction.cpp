/*
 * Keeps a second copy of a page's slide sheet and exchanges it with the live one, so undo and redo
 * run the same code. Build the step before the edit, because the constructor takes the copy.
 */
#include "OpeSlideAction.h"
#include "JXDocument.h"
#include "JXPage.h"
#include "JXViewEvent.h"

OpeSlideAction::OpeSlideAction(JXPage* page, const QString& caption)
    : JXOpeAction(caption), m_page(page), m_sheet(new JXSlideSheet(page))
{
    if (page) {
        setDocument(page->document());
        m_sheet->copyFrom(page->slideSheet());
    }
}

void OpeSlideAction::swap()
{
    if (!m_page)
        return;
    JXSlideSheet cur(m_page);
    cur.copyFrom(m_page->slideSheet());
    m_page->slideSheet().copyFrom(*m_sheet);
    m_sheet->copyFrom(cur);
    // Events go out after both copies are settled, the deck before its slide; the slide is -1 when
    // no show is active.
    if (m_doc) {
        const int deck = m_page->slideSheet().activeIndex();
        m_doc->raiseEvent(JXViewEvent::SlideDeckChanged, deck, 0);
        JXSlideShow* d = m_page->slideSheet().actSlideShow();
        m_doc->raiseEvent(JXViewEvent::SlideChanged, deck, d ? d->activeIndex() : -1);
    }
}
