// Mark queries of a topic used by the canvas's mark menu and tool tip.
#include "JXMMShape.h"

#include "JXMark.h"
#include "JXView.h"

QString JXMMShape::markGroupName(JXMark** clicked) const
{
    JXMark* found = nullptr;
    if (JXView* view = getView()) {
        JXMark* under = view->m_markUnderMouse;
        if (under && under->parentObj() == this)
            found = under;
    }
    if (!found) {
        for (JXMark* m : marks())
            if (m->opeFlags() & MarkHighlighted) {
                found = m;
                break;
            }
    }
    if (clicked)
        *clicked = found;
    return found ? found->groupName() : QString();
}

bool JXMMShape::isExistDisplayTagNames() const
{
    // The painter writes every tag's name in full beside the text.
    return hasTextMark();
}
