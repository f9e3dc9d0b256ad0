#pragma once
// A page held by its document and id, as undo steps keep it: a page deleted
// and brought back (as a copy with the same id) is found again, and the
// reference reads null while the page is out of its document.
#include <QPointer>

class JXDocument;
class JXPage;

class JXPageRef
{
public:
    JXPageRef() = default;
    JXPageRef(JXPage* page) { *this = page; }
    JXPageRef& operator=(JXPage* page);
    JXPage* get() const;
    operator JXPage*() const { return get(); }
    JXPage* operator->() const { return get(); }
    uint id() const { return m_id; }

private:
    QPointer<JXDocument> m_doc;
    uint m_id = 0;
};
