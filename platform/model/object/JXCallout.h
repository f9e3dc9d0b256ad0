#pragma once
#include "JXMMShape.h"

// A callout topic (kind 32) attached to a host topic.
class JXCallout : public JXMMShape
{
public:
    JXCallout() : JXMMShape(JXKind::Callout) {}
    JXCallout* objToCallout() override { return this; }
    uint hostId() const { return m_parentId; }
    JXMMShape* fromShape() const { return parentShape(); }
    void updateCalloutFromShape();
    bool calloutLineMode = false;
};
