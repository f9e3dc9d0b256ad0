#pragma once
#include "JXConnector.h"

class JXText;

// Relationship between two objects (kind 37).
class JXRelatConnector : public JXConnector
{
public:
    JXRelatConnector();
    ~JXRelatConnector() override;
    JXRelatConnector* objToRelatConnector() override { return this; }
    JXText* text() const override { return m_text; }

    uint fromId = 0;
    uint toId = 0;
    QPointF control1, control2;   // control points (page units)
    int pathTextStyle = 0;        // 0 normal, 1 up, 2 down, 3 middle
    JXItem* fromItem() const;
    JXItem* toItem() const;
    // Hidden with either end (an end inside a collapsed branch or drilled out).
    bool isHidden(bool ignoreTemp = true) const override;
private:
    JXText* m_text;
};
