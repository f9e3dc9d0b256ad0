#include "UndoRepaint.h"

#include "JXItem.h"
#include "JXMMShape.h"
#include "JXPage.h"
#include "PageEngine.h"

namespace UndoRepaint {

void markShown(JXItem* item)
{
    JXOpeObject* obj = item ? item->objToOpeObject() : nullptr;
    JXPage* page = obj ? obj->page() : nullptr;
    if (!page)
        return;
    QRectF area = shownRect(obj);
    JXMMShape* topic = obj->objToMMShape();
    if (!topic)
        if (JXObject* parent = obj->parentObj())
            topic = parent->objToMMShape();
    if (topic) {
        // A line runs between the two topics it joins and takes its looks from
        // them; the lines from one topic to its subtopics are drawn together.
        auto withSubtopics = [&area](const JXMMShape* t) {
            area |= t->rect();
            for (int i = 0; i < t->subShapeNum(); ++i)
                if (const JXMMShape* sub = t->subShapeAt(i))
                    area |= sub->rect();
        };
        withSubtopics(topic);
        if (const JXMMShape* parent = topic->parentShape())
            withSubtopics(parent);
    }
    if (!area.isEmpty())
        page->addDirtyRect(area.adjusted(-16, -16, 16, 16));
}

} // namespace UndoRepaint
