#pragma once
// The topic an object belongs to: the topic itself, or the topic that holds a
// grouped item (a picture, a mark, a text block).
#include "JXItem.h"
#include "JXMMShape.h"

inline JXMMShape* owningTopic(JXOpeObject* object)
{
    if (!object)
        return nullptr;
    if (object->isGrouped())
        if (JXItem* item = object->objToItem())
            if (JXItem* owner = item->itemParent())
                return owner->objToMMShape();
    return object->objToMMShape();
}
