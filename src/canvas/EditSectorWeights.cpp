// The sector-weight keys: how much of its parent's sector a topic gets in
// the ring layouts.
#include "EditCommands.h"

#include "ActionManager.h"
#include "JXLayoutMindmap.h"
#include "JXMMShape.h"
#include "JXUndoKind.h"
#include "MdiView.h"

#include <cmath>

bool EditCommands::changeSectorWeight(bool add)
{
    MdiView* v = view();
    JXMMShape* topic = v ? v->activeMMShape() : nullptr;
    JXMMShape* parent = topic ? topic->superMMShape() : nullptr;
    if (!topic || !parent || topic->isLayoutTop() || !v->m_page)
        return false;
    const double x = topic->sectorSize();
    const double P = parent->sectorSize();
    // Only the ring layouts give sectors; elsewhere there is nothing to share.
    if (P <= 0)
        return false;
    const double d = P - x;
    if (add ? x > P * 2.0 / 3.0 : x < P / 50.0)
        return false;
    if (!add) {
        auto it = m_sectorMemory.constFind(topic);
        // The siblings' share did not change since the last reduction: nothing to do.
        if (it != m_sectorMemory.constEnd() && std::abs(it.value() - d) < 0.001)
            return false;
        m_sectorMemory.insert(topic, d);
    }
    QVector<JXMMShape*> siblings;
    for (int i = 0; i < parent->subShapeNum(); ++i)
        if (JXMMShape* s = parent->subShapeAt(i); s && s != topic)
            siblings.append(s);
    ActionManager::preUndoAction(v->m_page, JXUndoKind::ResizeShape);
    ActionManager::backupLayoutData(2, false);
    ActionManager::addChangedItem(topic, 0x4);
    for (JXMMShape* s : siblings)
        ActionManager::addChangedItem(s, 0x4);
    const double sign = add ? -1.0 : 1.0;
    for (JXMMShape* s : siblings) {
        const double share = d == 0 ? 35.0 : s->sectorSize() / d * 35.0;
        s->setSectorWeight(s->sectorWeight() + sign * share);
        s->markLayoutDirty();
    }
    topic->setSectorWeight(topic->sectorWeight() - sign * 35.0);
    topic->markLayoutDirty();
    JXLayoutMindmap::reLayoutMindMap(v->m_page);
    ActionManager::addUndoAction();
    JXLayoutMindmap::extendPage(v->m_page);
    v->updateFloatings();
    v->repaintChanged();
    return true;
}

