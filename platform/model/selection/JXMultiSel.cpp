/*
 * Keeps a group of selected objects in two containers that change together: a vector holding the
 * order of adding and a set for membership tests. One object acts as the reference. The singular
 * questions, such as isPicture or refTextFormat, go to it alone, while the has queries scan the
 * members and stop at the first match. Topic queries start from the members that convert to a
 * JXMMShape, and topMMShapes then leaves out those lying below another member.
 */
#include "JXMultiSel.h"
#include "JXShape.h"
#include "JXMMShape.h"
#include "JXPage.h"

JXMultiSel::JXMultiSel(JXPage* page, bool) : JXOpeObject(JXKind::MultiSel), m_selPage(page) {}

void JXMultiSel::addSubObj(JXItem* item)
{
    if (item && !m_members.contains(item)) {
        m_members.insert(item);
        m_items.append(item);
    }
    // Adding a member again does not move it, but does make it the reference: a, b, a leaves the
    // order a, b with a as reference. A null item changes nothing.
    m_ref = item ? item : m_ref;
}

void JXMultiSel::addSubObjs(const QVector<JXItem*>& items)
{
    m_members.reserve(m_members.size() + items.size());
    for (JXItem* i : items)
        addSubObj(i);
}

void JXMultiSel::removeSubObj(JXItem* item)
{
    if (m_members.remove(item))
        m_items.removeAll(item);
    // Tested apart from membership, because setRefItem can name an item that was never added.
    if (m_ref == item)
        m_ref = nullptr;
}

void JXMultiSel::allMMShapes(QVector<JXMMShape*>& out) const
{
    for (JXItem* i : m_items)
        if (JXMMShape* t = i->objToMMShape())
            out.append(t);
}

QVector<JXMMShape*> JXMultiSel::allMMShapes() const
{
    QVector<JXMMShape*> out;
    allMMShapes(out);
    return out;
}

QVector<JXMMShape*> JXMultiSel::topMMShapes(bool) const
{
    QVector<JXMMShape*> out;
    for (JXMMShape* t : allMMShapes()) {
        bool covered = false;
        // Climbs through all ancestors, not just the direct parent. With A and its grandchild C
        // selected but not B between them, C is still covered and only A is returned.
        for (JXMMShape* p = t->parentShape(); p && !covered; p = p->parentShape())
            covered = m_members.contains(p);
        if (!covered)
            out.append(t);
    }
    return out;
}

JXMMShape* JXMultiSel::refMMShape() const
{
    JXItem* r = refItem();
    if (r && r->objToMMShape())
        return r->objToMMShape();
    // The reference may be a picture or a connector, so the first member that is a topic stands in
    // for it.
    for (JXItem* i : m_items)
        if (JXMMShape* t = i->objToMMShape())
            return t;
    return nullptr;
}

JXTextFormat JXMultiSel::refTextFormat() const
{
    JXItem* r = refItem();
    return r ? r->getTextFormat() : JXTextFormat();
}

bool JXMultiSel::isExistMainIdea() const
{
    for (JXItem* i : m_items)
        if (i->type() == JXKind::MainIdea)
            return true;
    return false;
}

bool JXMultiSel::hasMMShape() const
{
    for (JXItem* i : m_items)
        if (i->objToMMShape())
            return true;
    return false;
}

bool JXMultiSel::hasMMTopic() const
{
    // Relies on the order of the JXKind values: a kind placed between MainTopic and SubTopic
    // counts as a topic here.
    for (JXItem* i : m_items)
        if (i->type() >= JXKind::MainTopic && i->type() <= JXKind::SubTopic)
            return true;
    return false;
}

bool JXMultiSel::hasImage() const
{
    for (JXItem* i : m_items)
        if (i->type() == JXKind::Picture)
            return true;
    return false;
}

bool JXMultiSel::hasClipart() const
{
    for (JXItem* i : m_items)
        if (i->type() == JXKind::Clipart)
            return true;
    return false;
}

static int refType(const JXMultiSel* s)
{
    JXItem* r = s->refItem();
    return r ? r->type() : 0;
}

bool JXMultiSel::isClipart() const { return refType(this) == JXKind::Clipart; }
bool JXMultiSel::isPicture() const { return refType(this) == JXKind::Picture; }
bool JXMultiSel::isBoundary() const { return refType(this) == JXKind::Boundary; }
bool JXMultiSel::isSummary() const { return refType(this) == JXKind::Summary; }
bool JXMultiSel::isRelatConnector() const { return refType(this) == JXKind::Relationship; }
bool JXMultiSel::isCallout() const { return refType(this) == JXKind::Callout; }
bool JXMultiSel::isMMConnector() const { return refType(this) == JXKind::MMConnector; }

bool JXMultiSel::isFishHead() const
{
    JXItem* r = refItem();
    JXShape* s = r ? r->objToShape() : nullptr;
    return s && s->isFishHead();
}

// Appends to whatever items already holds. The contains checks keep entries single when a topic
// and one of its descendants are both selected and their branches overlap.
void JXMultiSel::mmBranchFormatShapes(QVector<JXItem*>& items, unsigned filter, bool) const
{
    for (JXMMShape* t : allMMShapes()) {
        if (filter & 32) {
            for (JXMMShape* s : t->allBranchShapes(true))
                if (!items.contains(s))
                    items.append(s);
        } else if (t->type() != JXKind::MainIdea && !items.contains(t)) {
            items.append(t);
        }
    }
}

void JXMultiSel::removeAndDeleteChilds()
{
    for (JXItem* i : m_items)
        if (!i->page() && !i->parentObj())
            delete i;
    // Some pointers are dangling after the loop, so the members and the reference must go too.
    clear();
}

QRectF JXMultiSel::getOutline2(unsigned flags) const
{
    QRectF r;
    for (JXItem* i : m_items)
        r |= i->getOutline2(flags);
    return r;
}

bool JXMultiSel::isConnector() const
{
    const JXItem* r = refItem();
    return r && r->isConnector();
}

JXPaint JXMultiSel::getFillFormat() const
{
    const JXItem* r = refItem();
    return r ? r->getFillFormat() : JXPaint();
}
