#pragma once
#include "TopicContentAction.h"
#include "JXMMShape.h"
#include "JXMMShape.h"

// Undo of a change to a topic's Note.
class NoteAction : public TopicContentAction
{
public:
    NoteAction(JXMMShape* topic, const QString& name);
protected:
    void swap() override;
private:
    JXNote m_value;
};
