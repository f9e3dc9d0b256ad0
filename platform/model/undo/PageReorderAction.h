/*
 * Holds page ids, not pointers, so a page replaced under its id is still found.
 */
#pragma once
#include "PageActions.h"

class PageReorderAction : public PageActionBase
{
public:
    explicit PageReorderAction(JXDocument* doc);
    void execute() override { swap(); }
    void unExecute() override { swap(); }
private:
    void swap();
    QVector<uint> m_order;
    uint m_active = 0;
};
