// Which topics of the shown page carry each mark. The lists follow one page:
// they are counted again when the view shows another page and kept in step
// as marks enter and leave that page (insert, delete, undo, redo, load).
#include "JXMarkSheet.h"

#include "JXDocument.h"
#include "JXMark.h"
#include "JXMarkData.h"
#include "JXMarkGroup.h"
#include "JXMMShape.h"
#include "JXPage.h"
#include "JXView.h"

#include <QPointer>

namespace {

QPointer<JXPage> s_counted;
// Stays set when the page is deleted and s_counted turns null; it is only compared, never
// dereferenced.
const JXPage* s_countedRaw = nullptr;   // tells a deleted page from none
bool s_countValid = false;

// The first document that has a view decides, even if that view has no page.
JXPage* shownPage()
{
    for (JXDocument* doc : JXView::s_documents)
        if (JXView* v = doc->view())
            return v->page();
    return nullptr;
}

JXMarkData* dataOf(const JXPage* page, const JXMark* mark)
{
    return JXMarkSheet::getInstance().findMark(mark->groupName(), mark->markName(),
                                               page ? page->document() : nullptr);
}

void clearAll(JXDocument* alsoDoc)
{
    JXMarkSheet::getInstance().clearShapeIds();
    for (JXDocument* doc : JXView::s_documents)
        for (JXMarkGroup* g : doc->markGroups)
            g->clearShapeIds();
    // A document outside the open list can still be counted, so its old ids must go too.
    if (alsoDoc && !JXView::s_documents.contains(alsoDoc))
        for (JXMarkGroup* g : alsoDoc->markGroups)
            g->clearShapeIds();
}

} // namespace

// Clears before counting, so ids from the former page cannot linger.
void JXMarkSheet::countShapeIds(JXPage* page)
{
    clearAll(page ? page->document() : nullptr);
    s_counted = page;
    s_countedRaw = page;
    s_countValid = true;
    if (!page)
        return;
    page->forEachTopic([page](JXMMShape* topic) {
        for (JXObject* c : topic->children())
            if (JXMark* m = c->objToMark())
                if (JXMarkData* d = dataOf(page, m))
                    d->addShapeId(topic->id());
    });
}

void JXMarkSheet::ensureShapeIds()
{
    JXPage* shown = shownPage();
    // The last test catches a counted page that was deleted while no page is shown: both pointers
    // are null then, yet the lists still hold its ids. Recounting resets s_countedRaw, so this
    // happens once.
    if (!s_countValid || shown != s_counted.data() || (s_counted.isNull() && s_countedRaw))
        countShapeIds(shown);
}

void JXMarkSheet::invalidateShapeIds()
{
    s_countValid = false;
}

JXPage* JXMarkSheet::countedPage()
{
    return s_countValid ? s_counted.data() : nullptr;
}

// Must run while the mark still has its parent, for removal too, since the topic id comes from
// there. Changes to other pages are ignored, because showing them triggers a full count.
void JXMarkSheet::markMoved(JXPage* page, JXMark* mark, bool added)
{
    if (!s_countValid || !page || page != s_counted.data() || !mark)
        return;
    JXObject* parent = mark->parentObj();
    JXMMShape* topic = parent ? parent->objToMMShape() : nullptr;
    if (!topic)
        return;
    JXMarkData* d = dataOf(page, mark);
    if (!d)
        return;
    if (added)
        d->addShapeId(topic->id());
    else
        d->removeShapeId(topic->id());
}

// Returns the live list, whose contents change with later counts.
const QList<uint>& JXMarkData::topicIds() const
{
    JXMarkSheet::ensureShapeIds();
    return shapeIds;
}
