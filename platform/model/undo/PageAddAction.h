#pragma once
#include "PageActions.h"

// Pushed after a page was added: undo takes it out (kept), redo puts it back.
class PageAddAction : public PageActionBase
{
public:
    PageAddAction(JXDocument* doc, JXPage* newPage, int previousActiveIndex);
    ~PageAddAction() override;
    void execute() override;
    void unExecute() override;
private:
    JXPage* m_pageObj;
    uint m_pageId;   // a deleted page comes back from its undo as another object with this id
    int m_index;
    int m_prevActive;
    bool m_owned = false;
};
