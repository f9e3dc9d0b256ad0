/*
 * Holds one page's collapse states, drilled topics and zoom in static storage between saveData and
 * recoverData. There is a single slot, so a second save replaces the first.
 */
#include "SlideAction.h"
#include "JXMMShape.h"
#include "JXPage.h"

QPointer<JXPage> SlideAction::s_page;
QHash<uint, QPair<bool, uint>> SlideAction::s_states;
double SlideAction::s_zoom = 1.0;

void SlideAction::saveData(JXPage* page)
{
    s_page = page;
    s_states.clear();
    if (!page)
        return;
    s_zoom = page->zoomFactor();
    page->forEachTopic([](JXMMShape* t) {
        s_states.insert(t->id(), qMakePair(t->isCollapsed(), t->drilledTopicId()));
    });
}

void SlideAction::recoverData()
{
    // The QPointer turns null if the page is destroyed, and nothing is restored.
    if (!s_page)
        return;
    JXPage* page = s_page;
    page->forEachTopic([](JXMMShape* t) {
        const auto it = s_states.constFind(t->id());
        // Topics created since the save are left as they are.
        if (it == s_states.constEnd())
            return;
        if (t->isCollapsed() != it->first)
            t->setCollapsed(it->first);
        t->setDrilledTopicId(it->second);
    });
    page->setZoomFactor(s_zoom);
    s_page = nullptr;
    s_states.clear();
}
