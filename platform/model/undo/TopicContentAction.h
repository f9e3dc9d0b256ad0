#pragma once
// Prepared step over one topic's content; built before the change, the
// first undo swaps the stored "before" with the current state.
#include "JXOpeAction.h"
#include "JXPageRef.h"
#include <memory>

class JXItem;
class JXMMShape;
class JXPage;
class LayoutAction;

class TopicContentAction : public JXOpeAction
{
public:
    TopicContentAction(JXMMShape* topic, const QString& name);
    ~TopicContentAction() override;
    void execute() override;
    void unExecute() override;
    // The step also restores the layout around the change (a content icon that
    // comes or goes resizes the topic): call before the change.
    void backupRelayoutData(unsigned mask);
    void addChangedItem(JXItem* item, unsigned mask);
    bool restoresLayout() const { return bool(m_layout); }
protected:
    JXMMShape* topic() const;
    virtual void swap() = 0;
    JXPageRef m_page;
    uint m_topicId = 0;
private:
    LayoutAction* layout();
    std::unique_ptr<LayoutAction> m_layout;
};
