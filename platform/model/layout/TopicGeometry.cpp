// Topic members that belong to layout: the map side chosen by the user and
// the report of geometry written outside the layout.
#include "JXMMShape.h"

void (*JXMMShape::s_geometryHook)(JXMMShape*) = nullptr;

void JXMMShape::setMapSide(int side)
{
    const qint8 s = qint8(side > 0 ? 1 : side < 0 ? -1 : 0);
    if (s == m_mapSide)
        return;
    m_mapSide = s;
    markLayoutDirty();
}

void JXMMShape::setPin(const QPointF& p)
{
    if (p == m_pos)
        return;
    m_pos = p;
    if (s_geometryHook && m_layoutExt)
        s_geometryHook(this);
}

void JXMMShape::setSize(const QSizeF& s)
{
    if (s == m_size)
        return;
    m_size = s;
    if (s_geometryHook && m_layoutExt)
        s_geometryHook(this);
}
