#pragma once
#include "TopicContentAction.h"
#include "JXMMShape.h"
#include "JXHyperlink.h"

// Undo of a change to a topic's HyperlinkSheet.
class HyperlinkAction : public TopicContentAction
{
public:
    HyperlinkAction(JXMMShape* topic, const QString& name);
protected:
    void swap() override;
private:
    JXHyperlinkSheet m_value;
};
