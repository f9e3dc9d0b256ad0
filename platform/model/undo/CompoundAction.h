#pragma once
#include "JXOpeAction.h"
#include <memory>
#include <vector>

// Steps recorded as one: undone newest first, redone oldest first.
class CompoundAction : public JXOpeAction
{
public:
    explicit CompoundAction(const QString& name) : JXOpeAction(name) {}

    void append(JXOpeAction* action);
    int count() const { return int(m_steps.size()); }
    // The only step, taken out of the compound.
    std::unique_ptr<JXOpeAction> takeOnly();

    void execute() override;
    void unExecute() override;
    int contentEvent() const override;
    QVector<int> contentEvents() const override;
    bool changesSelection() const override;
    bool changesWholePage() const override;
    bool isEmpty() const override;

private:
    std::vector<std::unique_ptr<JXOpeAction>> m_steps;
};
