/*
 * Undoes and redoes a page deletion by passing one page between document and step. The step starts
 * out holding a clone, so execute does nothing until an undo has handed that page over.
 */
#include "PageRemoveAction.h"
#include "JXDocXml.h"
#include "JXDocument.h"
#include "JXPage.h"

PageRemoveAction::PageRemoveAction(JXDocument* doc, int index)
    : PageActionBase(QStringLiteral("Delete Page")), m_index(index), m_prevActive(doc ? doc->activeIndex() : 0)
{
    setDocument(doc);
    if (JXPage* p = doc ? doc->pageByIndex(index) : nullptr) {
        m_held = JXDocXml::clonePage(p, doc, false);
        // The id must match the original's, since unExecute looks for it and later steps find
        // pages by id.
        m_held->setId(p->id());
        m_held->setName(p->name());
    }
}

PageRemoveAction::~PageRemoveAction()
{
    delete m_held;
}

void PageRemoveAction::unExecute()
{
    if (!m_doc || !m_held)
        return;
    // the page may still be there when the caller has not removed it yet
    if (JXPage* p = m_doc->pageByID(m_held->id()))
        m_doc->removePage(m_doc->indexOf(p));
    m_doc->insertPage(m_held, m_index);
    m_held = nullptr;
    m_doc->setActivePage(m_prevActive);
    notifyPages(JXViewEvent::PageAdded);
}

void PageRemoveAction::execute()
{
    if (!m_doc || m_held)
        return;
    JXPage* p = m_doc->pageByIndex(m_index);
    if (!p)
        return;
    m_held = m_doc->takePage(m_index);
    notifyPages(JXViewEvent::PageRemoved);
}
