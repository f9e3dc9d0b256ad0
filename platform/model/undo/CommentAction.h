#pragma once
#include "TopicContentAction.h"
#include "JXMMShape.h"
#include "JXComment.h"

// Undo of a change to a topic's CommentSheet.
class CommentAction : public TopicContentAction
{
public:
    CommentAction(JXMMShape* topic, const QString& name);
protected:
    void swap() override;
private:
    JXCommentSheet m_value;
};
