#pragma once
#include "PageActions.h"

// The active page before a switch; undo switches back (event 10 (4, index)).
class SwitchPageAction : public PageActionBase
{
public:
    explicit SwitchPageAction(JXDocument* doc);
    void execute() override { swap(); }
    void unExecute() override { swap(); }
private:
    void swap();
    uint m_pageId = 0;
};
