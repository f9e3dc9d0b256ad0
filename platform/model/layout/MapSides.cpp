/*
 * Pins the automatically balanced main topics of a two-sided map to the sides the layout last gave
 * them. keepShown climbs from the given topic to its root, checks that the root's rule is a
 * balanced one, then turns each recorded layout side into an explicit map side.
 */
#include "MapSides.h"

#include "ActionManager.h"
#include "JXLayoutMindmap.h"
#include "JXMMShape.h"
#include "JXPageState.h"
#include "LayoutTree.h"

namespace {

JXMMShape* treeRoot(JXMMShape* t)
{
    while (t && t->parentShape())
        t = t->parentShape();
    return t;
}

} // namespace

bool MapSides::isBalancedMap(const JXMMShape* topic)
{
    JXMMShape* root = treeRoot(const_cast<JXMMShape*>(topic));
    if (!root || !root->page())
        return false;
    const int rule = JXLayoutMindmap::rootRule(root->page(), root);
    // Codes 8 to 11 pass: Classic, Reverse, ReservedMap and Balanced.
    return rule >= rflayout::Classic && rule <= rflayout::Balanced;
}

QVector<JXMMShape*> MapSides::keepShown(JXMMShape* topic, const QVector<JXMMShape*>& except)
{
    QVector<JXMMShape*> set;
    if (!isBalancedMap(topic))
        return set;
    JXMMShape* root = treeRoot(topic);
    for (int k = 0; k < root->subShapeNum(); ++k) {
        JXMMShape* m = root->subShapeAt(k);
        // m_layoutSide is 0 until the topic was laid out once
        if (!m || m->mapSide() != 0 || m->m_layoutSide == 0 || m->type() == JXKind::SummaryTopic
            || m->type() == JXKind::Callout || except.contains(m))
            continue;
        // Registered before the side changes, while the topic still holds its old value.
        ActionManager::addChangedItem(m, JXUndoMask::Content);
        m->setMapSide(m->m_layoutSide);
        set.append(m);
    }
    return set;
}
