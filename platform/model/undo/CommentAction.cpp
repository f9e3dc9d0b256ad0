/*
 * Holds a copy of a topic's comment sheet and trades it with the live one on swap, then
 * recalculates the layout.
 */
#include "CommentAction.h"

CommentAction::CommentAction(JXMMShape* topic, const QString& name) : TopicContentAction(topic, name)
{
    if (JXMMShape* t = topic)
        m_value = *t->commentSheet();
}

void CommentAction::swap()
{
    JXMMShape* t = topic();
    if (!t)
        return;
    JXCommentSheet current = *t->commentSheet();
    *t->commentSheet() = m_value; t->calcLayout();
    m_value = current;
}
