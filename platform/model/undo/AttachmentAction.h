#pragma once
#include "TopicContentAction.h"
#include "JXMMShape.h"
#include "JXAttachment.h"

// Undo of a change to a topic's AttachmentSheet.
class AttachmentAction : public TopicContentAction
{
public:
    AttachmentAction(JXMMShape* topic, const QString& name);
protected:
    void swap() override;
private:
    JXAttachmentSheet m_value;
};
