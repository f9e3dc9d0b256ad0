#pragma once
#include "PageActions.h"

// Built before a page is removed: keeps a full copy of it (same ids), so the
// step is exact whether the caller deletes the page or not.
class PageRemoveAction : public PageActionBase
{
public:
    PageRemoveAction(JXDocument* doc, int index);
    ~PageRemoveAction() override;
    void execute() override;
    void unExecute() override;
private:
    JXPage* m_held = nullptr;   // owned while removed
    int m_index;
    int m_prevActive;
};
