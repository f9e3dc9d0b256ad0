/*
 * Stores a page as document plus id and looks it up again on each use.
 */
#include "JXPageRef.h"
#include "JXDocument.h"
#include "JXPage.h"

JXPageRef& JXPageRef::operator=(JXPage* page)
{
    m_doc = page ? page->document() : nullptr;
    m_id = m_doc ? page->id() : 0;
    return *this;
}

JXPage* JXPageRef::get() const
{
    return m_doc && m_id ? m_doc->pageByID(m_id) : nullptr;
}
