// Clip art from the library panel onto the selected topics.
#include "JXView.h"

#include "ActionManager.h"
#include "JXDocument.h"
#include "JXImage.h"
#include "JXMMShape.h"
#include "JXMultiSel.h"
#include "JXPage.h"
#include "PageEngine.h"

namespace {

constexpr unsigned kStructure = 0x80003; // structure + layout + selection

JXMMShape* topicOfSelected(JXItem* it)
{
    if (!it)
        return nullptr;
    if (JXMMShape* t = it->objToMMShape())
        return t;
    // clip art or a grouped object inside a topic: that topic
    JXObject* parent = it->parentObj();
    return parent ? parent->objToMMShape() : nullptr;
}

bool isClipartItem(const JXItem* it)
{
    return it && it->type() == JXKind::Clipart;
}

} // namespace

bool JXView::insertClipart(JXItem* item, bool replace)
{
    if (!item || !m_page || item->page() != m_page)
        return false;
    endEditing();

    QVector<JXItem*> selected;
    if (JXMultiSel* multi = m_selection ? m_selection->objToMultiSel() : nullptr)
        selected = multi->items();
    else if (JXItem* one = m_selection ? m_selection->objToItem() : nullptr)
        selected << one;
    QVector<JXMMShape*> targets;
    JXItem* anchor = nullptr;   // a free clip art selected: the new one goes beside it
    for (JXItem* it : selected) {
        if (it == item)
            continue;
        JXMMShape* t = topicOfSelected(it);
        if (t && !targets.contains(t))
            targets << t;
        else if (!t && !anchor && isClipartItem(it))
            anchor = it;
    }

    ActionManager::preUndoAction(m_page, JXUndoKind::InsertShape);
    ActionManager::backupLayoutData(kStructure);
    for (JXMMShape* t : targets)
        ActionManager::addChangedItem(t, 0x2003);

    const QString xml = targets.size() > 1 ? item->toString() : QString();
    const QSizeF size = item->size();
    for (int i = 0; i < targets.size(); ++i) {
        JXMMShape* t = targets[i];
        JXItem* clip = item;
        if (i > 0) {
            clip = JXItem::fromString(m_page, xml, 0x40000);
            if (!clip)
                continue;
            m_page->addShape(clip, true);
            clip->scaleToSize(size.width(), size.height(), false);
        }
        if (replace) {
            QVector<JXObject*> old;
            for (JXObject* c : t->children())
                if (isClipartItem(c->objToItem()))
                    old << c;
            for (JXObject* c : old)
                t->removeChild(c, true);
        }
        PageEngine::of(m_page)->unindexObject(clip);
        clip->parentObj()->moveChildTo(clip, t);
        t->calcLayout();
        t->markLayoutDirty();
    }

    if (targets.isEmpty()) {
        QPointF at = anchor ? anchor->rect().topRight() + QPointF(8, 0) : centerPtInPage();
        item->moveTo(anchor ? at : at - QPointF(size.width() / 2, size.height() / 2));
        ActionManager::addAddedItem(item);
        selectObject(item, false);
    } else {
        selectObject(targets.first(), false);
    }
    return finishCommand(JXViewEvent::ObjectsAdded, true);
}
