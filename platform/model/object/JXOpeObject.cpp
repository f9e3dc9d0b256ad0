/*
 * Answers outline, text format and view for selectable objects, falling back to empty or null
 * values.
 */
#include "JXOpeObject.h"
#include "JXPage.h"
#include "JXDocument.h"
#include "JXText.h"

QRectF JXOpeObject::getOperateOutline(bool) const
{
    return rect();
}

// Only direct children widen the rectangle; one with an empty size is left out.
QRectF JXOpeObject::getOutline2(unsigned) const
{
    QRectF r = rect();
    for (JXObject* c : m_children)
        if (JXOpeObject* o = c->objToOpeObject())
            if (!o->size().isEmpty())
                r |= o->rect();
    return r;
}

JXTextFormat JXOpeObject::getTextFormat() const
{
    JXText* t = text();
    return t ? t->textFormat() : JXTextFormat();
}

JXView* JXOpeObject::getView() const
{
    JXDocument* d = document();
    return d ? d->view() : nullptr;
}
