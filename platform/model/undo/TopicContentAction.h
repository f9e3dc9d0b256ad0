#pragma once
// Prepared step over one topic's content; built before the change, the
// first undo swaps the stored "before" with the current state.
#include "JXOpeAction.h"
#include <QPointer>

class JXMMShape;
class JXPage;

class TopicContentAction : public JXOpeAction
{
public:
    TopicContentAction(JXMMShape* topic, const QString& name);
    void execute() override { swap(); }
    void unExecute() override { swap(); }
protected:
    JXMMShape* topic() const;
    virtual void swap() = 0;
    QPointer<JXPage> m_page;
    uint m_topicId = 0;
};
