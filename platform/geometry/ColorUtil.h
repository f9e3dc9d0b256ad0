#pragma once
#include <QColor>

// Outline colours of hovered and selected topics; written by the skin code, read by painting.
class ColorUtil
{
public:
    static QColor s_hoverMMShape;
    static QColor s_selectMMShape;
    static QColor s_selectMMRefShape;
};
