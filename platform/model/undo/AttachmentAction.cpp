/*
 * Holds a copy of a topic's attachment sheet and trades it with the live one on swap, then
 * recalculates the topic's layout.
 */
#include "AttachmentAction.h"

AttachmentAction::AttachmentAction(JXMMShape* topic, const QString& name) : TopicContentAction(topic, name)
{
    if (JXMMShape* t = topic)
        m_value = *t->attachmentSheet();
}

void AttachmentAction::swap()
{
    JXMMShape* t = topic();
    if (!t)
        return;
    JXAttachmentSheet current = *t->attachmentSheet();
    t->attachmentSheet()->assign(m_value, true); t->calcLayout();
    m_value = current;
}
