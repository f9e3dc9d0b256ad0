#pragma once
#include "JXShape.h"

class JXConnector : public JXShape
{
public:
    explicit JXConnector(int type) : JXShape(type) {}
    // client serial; defined with the endpoint table
    static QString connectPort();
};

// Branch line parent -> child (kind 35).
class JXMMConnector : public JXConnector
{
public:
    JXMMConnector() : JXConnector(35) {}
    static double indexToThickness(int i);
    void changeFlexoStyle(int style) { m_flexoStyle = style; }
    int flexoStyle() const { return m_flexoStyle; }
    uint fromId = 0, toId = 0;
private:
    int m_flexoStyle = 0;
};
