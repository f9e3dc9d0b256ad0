#pragma once
// The side panel's pages as the classes they are (null before they are made).
#include "GroupMarkPage.h"
#include "NewCanvasPage.h"

inline GroupMarkPage* asMarksPage(QWidget* page)
{
    return qobject_cast<GroupMarkPage*>(page);
}

inline NewCanvasPage* asPageStylePanel(QWidget* page)
{
    return qobject_cast<NewCanvasPage*>(page);
}
