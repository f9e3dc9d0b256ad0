#pragma once
// Page objects held by page and id.
#include <QObject>
#include <QPointer>

class JXOpeObject;

// A page object held by page and id: reads as null once the object has left
// its page (deleted, cut, page closed), so no dangling pointer is followed.
class JXObjectRef
{
public:
    JXObjectRef() = default;
    JXObjectRef& operator=(JXOpeObject* object);
    JXOpeObject* get() const;
    explicit operator bool() const { return get() != nullptr; }
    uint id() const { return m_id; }

private:
    QPointer<QObject> m_page;   // the object's JXPage
    uint m_id = 0;
};

// A JXObjectRef that reads as an object of type T (a JXMMShape, a JXItem).
template <class T>
class JXObjectRefTo
{
public:
    JXObjectRefTo() = default;
    JXObjectRefTo(T* object) { m_ref = object; }
    JXObjectRefTo& operator=(T* object)
    {
        m_ref = object;
        return *this;
    }
    T* get() const { return dynamic_cast<T*>(m_ref.get()); }
    operator T*() const { return get(); }
    T* operator->() const { return get(); }

private:
    JXObjectRef m_ref;
};
