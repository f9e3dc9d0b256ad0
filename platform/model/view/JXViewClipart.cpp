// Clip art from the library panel onto the selected topics.
#include "JXViewClipart.h"
#include "JXView.h"

#include "ActionManager.h"
#include "JXDocument.h"
#include "JXImage.h"
#include "JXMMShape.h"
#include "JXMultiSel.h"
#include "JXPage.h"
#include "PageEngine.h"

namespace {

// Turns a clip art item already on the page into clip art of the selected topics, as one undo
// step. The selection is first reduced to distinct topics; the first takes the item itself, the
// others take copies parsed from its XML. Without a topic the item stays a free object on the
// page.
constexpr unsigned kStructure = 0x80003; // structure + layout + selection

// Looks one parent up and no further, so an item whose direct parent is not a topic gives null.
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

bool JXViewClipart::insertClipart(JXView* view, JXItem* item, bool replace)
{
    JXPage* page = view ? view->m_page : nullptr;
    if (!item || !page || item->page() != page)
        return false;
    view->endEditing();

    QVector<JXItem*> selected;
    JXOpeObject* selection = view->m_selection;
    if (JXMultiSel* multi = selection ? selection->objToMultiSel() : nullptr)
        selected = multi->items();
    else if (JXItem* one = selection ? selection->objToItem() : nullptr)
        selected << one;
    QVector<JXMMShape*> targets;
    JXItem* anchor = nullptr;   // a free clip art selected: the new one goes beside it
    for (JXItem* it : selected) {
        if (it == item)
            continue;
        JXMMShape* t = topicOfSelected(it);
        // Two clip arts of one topic map to the same topic, which is listed once and so gets one
        // new clip art.
        if (t && !targets.contains(t))
            targets << t;
        else if (!t && !anchor && isClipartItem(it))
            anchor = it;
    }

    // the item leaves the page before the step's backups, so that undo takes
    // it away again instead of restoring it as a free object
    PageEngine::of(page)->unindexObject(item);
    page->remove(item, false);

    ActionManager::preUndoAction(page, JXUndoKind::InsertShape);
    ActionManager::backupLayoutData(kStructure);
    for (JXMMShape* t : targets)
        ActionManager::addChangedItem(t, 0x2003);

    // Written out while the item is still unattached; a single target needs no copy.
    const QString xml = targets.size() > 1 ? item->toString() : QString();
    const QSizeF size = item->size();
    for (int i = 0; i < targets.size(); ++i) {
        JXMMShape* t = targets[i];
        JXItem* clip = item;
        if (i > 0) {
            clip = JXItem::fromString(page, xml, 0x40000);
            // A copy that cannot be parsed skips its topic before the replace step, so that topic
            // keeps its earlier clip art.
            if (!clip)
                continue;
            page->addShape(clip, true);
            clip->scaleToSize(size.width(), size.height(), false);
        }
        if (replace) {
            // Collected first because removing a child changes the list being walked.
            QVector<JXObject*> old;
            for (JXObject* c : t->children())
                if (isClipartItem(c->objToItem()))
                    old << c;
            for (JXObject* c : old)
                t->removeChild(c, true);
        }
        if (clip != item)
            PageEngine::of(page)->unindexObject(clip);
        if (clip->parentObj())
            clip->parentObj()->moveChildTo(clip, t);
        else
            t->appendChild(clip, false);
        t->calcLayout();
        t->markLayoutDirty();
    }

    if (targets.isEmpty()) {
        page->addShape(item, false);
        QPointF at = anchor ? anchor->rect().topRight() + QPointF(8, 0) : view->centerPtInPage();
        // At the view centre half the size is taken off: a 100 by 60 item centred on (0, 0) goes
        // to (-50, -30).
        item->moveTo(anchor ? at : at - QPointF(size.width() / 2, size.height() / 2));
        ActionManager::addAddedItem(item);
        view->selectObject(item, false);
    } else {
        view->selectObject(targets.first(), false);
    }
    return view->finishCommand(JXViewEvent::ObjectsAdded, true);
}
