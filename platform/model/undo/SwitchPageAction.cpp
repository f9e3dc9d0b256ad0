/*
 * Goes back to a remembered page and remembers the one it leaves, so undo and redo alternate. If
 * the remembered page is gone, nothing changes.
 */
#include "SwitchPageAction.h"
#include "JXDocument.h"
#include "JXPage.h"

SwitchPageAction::SwitchPageAction(JXDocument* doc) : PageActionBase(QStringLiteral("Switch Page"))
{
    setDocument(doc);
    if (doc && doc->page())
        m_pageId = doc->page()->id();
}

void SwitchPageAction::swap()
{
    if (!m_doc)
        return;
    JXPage* target = m_doc->pageByID(m_pageId);
    if (!target)
        return;
    m_pageId = m_doc->page() ? m_doc->page()->id() : 0;
    m_doc->setActivePage(m_doc->indexOf(target));
    notifyPages(JXViewEvent::PageSwitched);
}
