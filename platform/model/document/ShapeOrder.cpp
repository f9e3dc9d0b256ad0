/*
 * Reorders a page's shapes in place: each is paired with its rank, and only if the ranks are out
 * of order are the pairs sorted, written back and reported through the object hook.
 */
#include "ShapeOrder.h"

#include "JXObject.h"
#include "JXPage.h"

#include <algorithm>
#include <climits>
#include <vector>

void sortShapesByRank(JXPage* page, const QHash<uint, int>& rank)
{
    std::vector<JXObject*>& kids = const_cast<std::vector<JXObject*>&>(page->shapes());
    std::vector<std::pair<int, JXObject*>> ranked;
    ranked.reserve(kids.size());
    bool sorted = true;
    for (JXObject* o : kids) {
        // INT_MAX stands for "no rank": ranks 2, none, 1 end up as 1, 2, none.
        ranked.emplace_back(rank.value(o->id(), INT_MAX), o);
        sorted = sorted && (ranked.size() < 2 || ranked[ranked.size() - 2].first <= ranked.back().first);
    }
    if (sorted)
        return;
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const std::pair<int, JXObject*>& a, const std::pair<int, JXObject*>& b) { return a.first < b.first; });
    for (size_t i = 0; i < kids.size(); ++i)
        kids[i] = ranked[i].second;
    // no object: the painting index takes the new order
    if (JXPage::s_objectHook)
        JXPage::s_objectHook(page, nullptr, true);
}
