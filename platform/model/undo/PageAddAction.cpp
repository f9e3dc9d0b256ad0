/*
 * Takes an added page out on undo and puts the same object back on redo, and defines the
 * notification that the page steps share. Ownership moves between document and step: m_taken is
 * set only while the page is out, which also makes a repeated undo or redo do nothing.
 */
#include "PageAddAction.h"
#include "JXDocument.h"
#include "JXPage.h"
#include "JXView.h"

void PageActionBase::notifyPages(int detail)
{
    if (!m_doc)
        return;
    // The view's page pointer is renewed before the event, so call this after the active page is
    // set.
    if (JXView* v = m_doc->view())
        if (v->m_document == m_doc)
            v->m_page = m_doc->page();
    m_doc->raiseEvent(JXViewEvent::PagesChanged, detail, m_doc->activeIndex());
}

PageAddAction::PageAddAction(JXDocument* doc, JXPage* newPage, int previousActiveIndex)
    : PageActionBase(QStringLiteral("Add Page")), m_page(newPage),
      m_index(doc ? doc->indexOf(newPage) : -1), m_prevActive(previousActiveIndex)
{
    setDocument(doc);
}

PageAddAction::~PageAddAction()
{
    delete m_taken;
}

void PageAddAction::unExecute()
{
    if (!m_doc || m_taken)
        return;
    // by id: a later step may have put back a copy of the page
    const int i = m_doc->indexOf(m_page);
    if (i < 0)
        return;
    m_taken = m_doc->takePage(i);
    // Clamped to the pages left: 3 with three pages gives 2.
    m_doc->setActivePage(qBound(0, m_prevActive, m_doc->pageCount() - 1));
    notifyPages(JXViewEvent::PageRemoved);
}

void PageAddAction::execute()
{
    if (!m_doc || !m_taken)
        return;
    JXPage* page = m_taken;
    m_taken = nullptr;
    m_doc->insertPage(page, m_index);
    m_page = page;
    m_doc->setActivePage(m_doc->indexOf(page));
    notifyPages(JXViewEvent::PageAdded);
}
