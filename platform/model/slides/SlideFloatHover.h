#pragma once
// The hover step over a slide's float layer, the same in the slide view and
// in the player.
#include "JXMMShape.h"
#include "JXSlideSheet.h"

// Sets the slide's hit code at pt (page units) and opens or closes its list
// menu inside the area a..b.
inline void hoverSlideFloats(JXSlidePage* slide, QPointF pt, QPointF a, QPointF b)
{
    const int old = slide->hitCode;
    const int hit = slide->pickHoverHit(pt);
    if (hit == -1) {
        slide->updateFloatMenu(a, b);
        slide->pickHoverHit(pt);
    } else if (hit >= 1000 && (hit != old || !slide->hasPopup())) {
        slide->updateFloatMenu(a, b);
    }
    // a topic's own button under the pointer drives the menu as well
    QVector<JXMMShape*> shapes;
    slide->shownShapes(shapes);
    for (JXMMShape* t : shapes)
        if (t && !t->isHidden(false) && t->pickStaticFloatButton(pt) >= 0) {
            slide->updateFloatMenu(a, b, t);
            break;
        }
}
