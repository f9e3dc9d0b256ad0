// What a topic leaves behind elsewhere before it is deleted: its slides in
// the page's decks and its place in the marks' topic lists.
#include "JXMMShape.h"

#include "JXDocument.h"
#include "JXMarkData.h"
#include "JXMarkGroup.h"
#include "JXMarkSheet.h"
#include "JXPage.h"
#include "JXSlideSheet.h"

void JXMMShape::clearSlide()
{
    if (!m_page)
        return;
    JXSlideSheet& sheet = m_page->slideSheet();
    for (int i = 0; i < sheet.slideCount(); ++i) {
        JXSlideShow* deck = sheet.slideByIndex(i);
        while (JXSlidePage* slide = deck->slidePageByShapeID(m_id))
            if (!deck->deleteSlidePage(deck->indexOf(slide)))
                break;
    }
    slideIDSheet();   // recount: now empty
}

JXSlideShow* JXMMShape::slideByIndex(int i)
{
    JXSlideIDSheet& ids = slideIDSheet();
    if (!m_page || i < 0 || i >= ids.count())
        return nullptr;
    // slideIDSheet lists the decks holding this topic in deck order.
    int seen = 0;
    const JXSlideSheet& sheet = m_page->slideSheet();
    for (int k = 0; k < sheet.slideCount(); ++k)
        if (ids.isExistSlide(sheet.slideByIndex(k)) && seen++ == i)
            return sheet.slideByIndex(k);
    return nullptr;
}

bool JXMMShape::clearMarkIDs(bool)
{
    JXMarkSheet::ensureShapeIds();
    bool changed = false;
    auto drop = [this, &changed](const QList<JXMarkGroup*>& groups) {
        for (JXMarkGroup* g : groups)
            for (JXMarkData* d : g->marks())
                if (d->shapeIds.contains(m_id)) {
                    d->removeShapeId(m_id);
                    changed = true;
                }
    };
    drop(JXMarkSheet::getInstance().markGroups());
    if (JXDocument* doc = document())
        drop(doc->markGroups);
    return changed;
}
