/*
 * A callout keeps its host's id in the parent id inherited from topics, so finding the host is an
 * ordinary parent lookup.
 */
#pragma once
#include "JXMMShape.h"

// A callout topic (kind 32) attached to a host topic.
class JXCallout : public JXMMShape
{
public:
    // The base is built as a sub topic; the kind is overwritten afterwards.
    JXCallout() : JXMMShape(JXKind::SubTopic) { m_type = JXKind::Callout; }
    JXCallout* objToCallout() override { return this; }
    bool kindFits(int t) const override { return t == JXKind::Callout; }
    uint hostId() const { return m_parentId; }
    JXMMShape* fromShape() const { return parentShape(); }
    void updateCalloutFromShape();
    bool calloutLineMode = false;
};
