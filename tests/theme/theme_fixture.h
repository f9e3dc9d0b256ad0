#pragma once
// Helpers the custom theme editor tests share.
#include "CustomThemeDialog.h"
#include "JXMMShape.h"
#include "JXPage.h"
#include "JXShape.h"

// The first object of the sample map in a topic-kind row, skipping `not1`.
inline JXShape* firstOf(JXPage* page, int row, JXShape* not1 = nullptr)
{
    for (JXMMShape* t : page->getMMShapeAll(false))
        if (CustomThemeDialog::rowOf(t) == row && t != not1)
            return t;
    for (JXObject* o : page->shapes())
        if (JXShape* s = o->objToShape(); s && CustomThemeDialog::rowOf(s) == row && s != not1)
            return s;
    return nullptr;
}
