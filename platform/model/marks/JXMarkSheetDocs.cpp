// The parts of the mark sheet that reach into documents.
#include "JXMarkSheet.h"

#include "JXDocument.h"
#include "JXMark.h"
#include "JXMarkData.h"
#include "JXMarkGroup.h"
#include "JXMMShape.h"
#include "JXPage.h"
#include "JXView.h"

QList<JXMarkGroup*> JXMarkSheet::documentGroups(const JXDocument* doc)
{
    return doc ? doc->markGroups : QList<JXMarkGroup*>();
}

QList<JXMarkGroup*> JXMarkSheet::docMarkGroupSheet(const JXDocument* doc) const
{
    // Copies the list but not the groups, so the pointers in the result still belong to the sheet
    // or the document and must not be deleted by the caller.
    QList<JXMarkGroup*> groups = m_groups;
    for (JXMarkGroup* g : documentGroups(doc)) {
        if (!groupByName(g->name))
            groups.append(g);
    }
    return groups;
}

JXMarkData* JXMarkSheet::findMark(const QString& group, const QString& mark, const JXDocument* doc) const
{
    if (JXMarkData* m = markByName(group, mark))
        return m;
    // The first document group with this name ends the search: if it lacks the mark, the result is
    // null.
    for (const JXMarkGroup* g : documentGroups(doc))
        if (g->name == group)
            return g->markByName(mark);
    return nullptr;
}

void JXMarkSheet::applyToOpenDocuments(const QSet<MarkKey>& removed, const QHash<MarkKey, MarkKey>& renamed)
{
    QSet<JXView*> views;
    invalidateShapeIds();
    for (JXDocument* doc : JXView::s_documents) {
        bool changed = false;
        if (!removed.isEmpty() || !renamed.isEmpty()) {
            for (JXPage* page : doc->pages()) {
                page->forEachTopic([&](JXMMShape* topic) {
                    for (JXMark* mark : topic->marks()) {
                        const MarkKey key{mark->groupName(), mark->markName()};
                        // Removal is tested first, so a key found in both sets is removed. A
                        // rename is looked up once by the old key, so swapping A to B and B to A
                        // in one call works.
                        if (removed.contains(key)) {
                            topic->removeMark(key.first, key.second, false, false);
                            changed = true;
                        } else {
                            const auto to = renamed.constFind(key);
                            if (to != renamed.constEnd()) {
                                mark->updateMarkData(to->first, to->second);
                                changed = true;
                            }
                        }
                    }
                });
            }
        }
        if (changed)
            doc->setModified(true);
        // Not tied to changed: with both sets empty no topic is touched, yet the views are still
        // told. A document without a view raises nothing, and of several documents sharing a view
        // the first one speaks for all.
        if (doc->view() && !views.contains(doc->view())) {
            views.insert(doc->view());
            doc->raiseEvent(JXViewEvent::MarkGroupsChanged);
        }
    }
}
