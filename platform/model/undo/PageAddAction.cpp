#include "PageAddAction.h"
#include "JXDocument.h"
#include "JXPage.h"
#include "JXView.h"

void PageActionBase::notifyPages(int detail)
{
    if (!m_doc)
        return;
    if (JXView* v = m_doc->view())
        if (v->m_document == m_doc)
            v->m_page = m_doc->page();
    m_doc->raiseEvent(JXViewEvent::PagesChanged, detail, m_doc->activeIndex());
}

PageAddAction::PageAddAction(JXDocument* doc, JXPage* newPage, int previousActiveIndex)
    : PageActionBase(QStringLiteral("Add Page")), m_pageObj(newPage), m_pageId(newPage ? newPage->id() : 0),
      m_index(doc ? doc->indexOf(newPage) : -1), m_prevActive(previousActiveIndex)
{
    setDocument(doc);
}

PageAddAction::~PageAddAction()
{
    if (m_owned)
        delete m_pageObj;
}

void PageAddAction::unExecute()
{
    if (!m_doc || m_owned)
        return;
    JXPage* page = m_doc->pageByID(m_pageId);
    const int i = page ? m_doc->indexOf(page) : -1;
    if (i < 0)
        return;
    m_pageObj = m_doc->takePage(i);
    m_owned = true;
    m_doc->setActivePage(qBound(0, m_prevActive, m_doc->pageCount() - 1));
    notifyPages(JXViewEvent::PageRemoved);
}

void PageAddAction::execute()
{
    if (!m_doc || !m_owned)
        return;
    m_doc->insertPage(m_pageObj, m_index);
    m_owned = false;
    m_doc->setActivePage(m_doc->indexOf(m_pageObj));
    notifyPages(JXViewEvent::PageAdded);
}
