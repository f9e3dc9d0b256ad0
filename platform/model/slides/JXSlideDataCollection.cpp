/*
 * Carries fold states between a slide's store and the topics, keyed by topic id so that no topic
 * pointers are kept. toShapes overwrites the topics' states and therefore records them first;
 * takeCanvasStates hands that record out and leaves it empty. fromShapes works the other way and
 * also measures the part of the branch that is shown.
 */
#include "JXSlideDataCollection.h"
#include "JXMMShape.h"

void JXSlideDataCollection::keepCanvasStates(const QVector<JXMMShape*>& shapes)
{
    for (JXMMShape* t : shapes)
        if (t && !m_before.contains(t->id()))
            m_before.insert(t->id(), t->isCollapsed());
}

QHash<uint, bool> JXSlideDataCollection::takeCanvasStates()
{
    QHash<uint, bool> out;
    out.swap(m_before);
    return out;
}

void JXSlideDataCollection::toShapes(const QVector<JXMMShape*>& shapes)
{
    keepCanvasStates(shapes);
    for (JXMMShape* t : shapes) {
        if (!t)
            continue;
        const auto it = m_collapsed.constFind(t->id());
        if (it != m_collapsed.constEnd() && t->isCollapsed() != *it)
            t->setCollapsed(*it);
    }
}

void JXSlideDataCollection::fromShapes(const QVector<JXMMShape*>& shapes)
{
    for (JXMMShape* t : shapes)
        if (t && t->subShapeNum() > 0)
            m_collapsed.insert(t->id(), t->isCollapsed());
    m_outline = visibleOutline(shapes);
}

QRectF JXSlideDataCollection::visibleOutline(const QVector<JXMMShape*>& shapes)
{
    if (shapes.isEmpty() || !shapes.first())
        return QRectF();
    JXMMShape* root = shapes.first();
    QRectF r;
    for (JXMMShape* t : shapes) {
        if (!t)
            continue;
        bool shown = true;
        // A fold on any ancestor up to and including the root hides a topic; folds above the root
        // do not count. With A folded under an open root, A adds to the outline and its child does
        // not.
        for (JXMMShape* p = t->parentShape(); p && t != root; p = p->parentShape()) {
            if (p->isCollapsed()) {
                shown = false;
                break;
            }
            if (p == root)
                break;
        }
        if (shown)
            r |= t->rect();
    }
    return r;
}

void JXSlideDataCollection::keepOnly(const QSet<uint>& ids)
{
    for (auto it = m_collapsed.begin(); it != m_collapsed.end();) {
        if (ids.contains(it.key()))
            ++it;
        else
            it = m_collapsed.erase(it);
    }
}
