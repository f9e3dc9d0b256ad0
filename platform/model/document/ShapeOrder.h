// Z-order of a page's shapes from a rank per object id.
#pragma once

#include <QHash>

class JXPage;

// Stable sort of the page's shapes by rank (objects without a rank go last);
// the common case, already in order, costs one lookup per object.
void sortShapesByRank(JXPage* page, const QHash<uint, int>& rank);
