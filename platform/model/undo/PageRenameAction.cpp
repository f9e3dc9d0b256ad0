/*
 * Exchanges the page's name with the stored one. The step must be built before the rename, or it
 * would store the new name.
 */
#include "PageRenameAction.h"
#include "JXDocument.h"
#include "JXPage.h"

PageRenameAction::PageRenameAction(JXPage* page)
    : PageActionBase(QStringLiteral("Rename Page")), m_page(page), m_name(page ? page->name() : QString())
{
    if (page)
        setDocument(page->document());
}

void PageRenameAction::swap()
{
    if (!m_page)
        return;
    const QString cur = m_page->name();
    m_page->setName(m_name);
    m_name = cur;
    notifyPages(JXViewEvent::PageRenamed);
}
