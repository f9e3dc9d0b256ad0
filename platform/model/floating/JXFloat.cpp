#include "JXFloat.h"

#include "JXView.h"

double JXFloat::s_fbBtnSize = 16;

void JXFloat::openFloatingMenu(JXMMShape* topic, int kind, const QRectF& rect, int firstCode, int count)
{
    clearFloatingMenus();
    if (!topic || count <= 0)
        return;
    floatingMenu.topic = topic;
    floatingMenu.kind = kind;
    floatingMenu.rect = rect;
    for (int i = 0; i < count; ++i)
        floatingMenu.codes.append(firstCode + i);
    if (m_view)
        m_view->viewUpdateTool(rect);
}

void JXFloat::clearFloatingMenus()
{
    QRectF dirty;
    if (floatingMenu.isOpen())
        dirty |= floatingMenu.rect;
    if (commentPopup.isOpen())
        dirty |= commentPopup.rect;
    floatingMenu.clear();
    commentPopup.clear();
    hitCode = secondHitCode = -1;
    if (m_view && !dirty.isEmpty())
        m_view->viewUpdateTool(dirty);
}

void JXFloat::clearStaticFloatings()
{
    clearFloatingMenus();
}
