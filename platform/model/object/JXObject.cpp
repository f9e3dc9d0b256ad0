/*
 * Keeps the ordered tree of page objects, in which a parent owns its children. Inserting first
 * takes a child from its former parent, so an object has one parent at a time; appending and
 * moving are built on insertion and removal, which also keep the page informed. New ids come from
 * the document, reached through the page.
 */
#include "JXObject.h"
#include "JXPage.h"
#include "JXDocument.h"
#include "JXPaint.h"

JXObject::JXObject(int type) : m_type(qint16(type)) {}

JXObject::~JXObject()
{
    for (JXObject* c : m_children) {
        // Cut first, so a destructor running in the child does not find a half destroyed parent.
        c->m_parent = nullptr;
        delete c;
    }
}

void JXObject::setId(uint id)
{
    if (m_id == id)
        return;
    JXPage* pg = (m_page && m_page != static_cast<const void*>(this)) ? m_page : nullptr;
    if (pg && !isPageObject()) {
        // The page must let go of the object while it still has the old id, then take it in under
        // the new one.
        pg->unregisterObject(this);
        m_id = id;
        pg->registerObject(this);
    } else {
        m_id = id;
    }
}

JXDocument* JXObject::document() const
{
    return m_page ? m_page->document() : nullptr;
}

int JXObject::indexOfChild(const JXObject* c) const
{
    for (size_t i = 0; i < m_children.size(); ++i)
        if (m_children[i] == c)
            return int(i);
    return -1;
}

void JXObject::appendChild(JXObject* child, bool bindId)
{
    insertChild(int(m_children.size()), child, bindId);
}

void JXObject::insertChild(int index, JXObject* child, bool bindId)
{
    if (!child || child == this)
        return;
    if (child->m_parent)
        child->m_parent->removeChild(child, false);
    // The index counts the list after the removal above: moving b to 3 in a, b, c, d gives a, c,
    // d, b.
    index = qBound(0, index, int(m_children.size()));
    m_children.insert(m_children.begin() + index, child);
    child->m_parent = this;
    if (bindId)
        child->bindToID();
    if (m_page)
        m_page->registerObject(child);
}

void JXObject::removeChild(JXObject* child, bool del)
{
    const int i = indexOfChild(child);
    // A null or foreign child ends here, so del never frees another parent's object.
    if (i < 0)
        return;
    m_children.erase(m_children.begin() + i);
    if (child->m_page)
        child->m_page->unregisterObject(child);
    child->m_parent = nullptr;
    if (del)
        delete child;
}

void JXObject::moveChildTo(JXObject* child, JXObject* newParent)
{
    if (!child || !newParent || indexOfChild(child) < 0)
        return;
    const uint id = child->m_id;
    removeChild(child, false);
    // Whatever the removal did to the id, references by id still hold after the move.
    child->m_id = id;
    newParent->appendChild(child, false);
}

// Goes depth first, each child before its own children; this object itself is not tested.
JXObject* JXObject::childByID(uint id, bool recursive) const
{
    for (JXObject* c : m_children) {
        if (c->m_id == id)
            return c;
        if (recursive)
            if (JXObject* f = c->childByID(id, true))
                return f;
    }
    return nullptr;
}

void JXObject::bindToID()
{
    // Both are read before unregistering, because leaving the page clears m_page, which document()
    // needs.
    JXDocument* doc = document();
    JXPage* pg = m_page;
    if (pg && !isPageObject())
        pg->unregisterObject(this);
    std::function<void(JXObject*)> rebind = [&](JXObject* o) {
        // Without a document the whole subtree gets 0.
        o->m_id = doc ? doc->newObjectId() : 0;
        for (JXObject* c : o->m_children)
            rebind(c);
    };
    rebind(this);
    if (pg && !isPageObject())
        pg->registerObject(this);
}

QString JXObject::typeNameU() const
{
    switch (m_type) {
    case JXKind::MainIdea: return QStringLiteral("Main Idea");
    case JXKind::MainTopic: return QStringLiteral("Main Topic");
    case JXKind::SubTopic: return QStringLiteral("Subtopic");
    case JXKind::FloatingTopic: return QStringLiteral("Floating Topic");
    case JXKind::SummaryTopic: return QStringLiteral("Topic");
    case JXKind::Callout: return QStringLiteral("Callout");
    case JXKind::Boundary: return QStringLiteral("Boundary");
    case JXKind::Summary: return QStringLiteral("Summary");
    case JXKind::Relationship: return QStringLiteral("Relationship");
    case JXKind::Picture:
    case JXKind::Clipart: return QStringLiteral("Picture");
    default: return QString();
    }
}

JXUnknownXml& JXObject::unknownXmlRef()
{
    if (!m_unknown)
        m_unknown.reset(new JXUnknownXml);
    return *m_unknown;
}

void JXObject::attachToPage(JXPage* page) { m_page = page; }
void JXObject::detachFromPage() { m_page = nullptr; }

JXPaint JXObject::getFillFormat() const
{
    return JXPaint();
}
