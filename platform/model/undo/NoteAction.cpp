/*
 * Exchanges a topic's note with a stored copy, so undo and redo are one operation and must
 * alternate.
 */
#include "NoteAction.h"

NoteAction::NoteAction(JXMMShape* topic, const QString& name) : TopicContentAction(topic, name)
{
    if (JXMMShape* t = topic)
        m_value = t->note();
}

void NoteAction::swap()
{
    JXMMShape* t = topic();
    if (!t)
        return;
    JXNote current = t->note();
    // Layout is recalculated whether or not the note was cleared.
    t->noteRef() = m_value; if (m_value.html.isEmpty()) t->clearNote(); t->calcLayout();
    m_value = current;
}
