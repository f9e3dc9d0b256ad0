/*
 * Restores a saved page order and active page by id, saving the current ones for the opposite
 * step.
 */
#include "PageReorderAction.h"
#include "JXDocument.h"
#include "JXPage.h"

PageReorderAction::PageReorderAction(JXDocument* doc) : PageActionBase(QStringLiteral("Reorder Page"))
{
    setDocument(doc);
    if (doc) {
        for (JXPage* p : doc->pages())
            m_order.append(p->id());
        m_active = doc->page() ? doc->page()->id() : 0;
    }
}

void PageReorderAction::swap()
{
    if (!m_doc)
        return;
    QVector<uint> cur;
    for (JXPage* p : m_doc->pages())
        cur.append(p->id());
    const uint curActive = m_doc->page() ? m_doc->page()->id() : 0;
    // Slots are filled from the left, so settled pages stay put: for A B C from C A B, A goes to
    // 0, giving A C B, then B to 1.
    for (int target = 0; target < m_order.size(); ++target) {
        JXPage* p = m_doc->pageByID(m_order[target]);
        const int from = m_doc->indexOf(p);
        if (from >= 0 && from != target && target < m_doc->pageCount())
            m_doc->changePageOrder(from, target);
    }
    if (JXPage* a = m_doc->pageByID(m_active))
        m_doc->setActivePage(m_doc->indexOf(a));
    m_order = cur;
    m_active = curActive;
    notifyPages(JXViewEvent::PageReordered);
}
