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
    JXPageRef m_page;              // while the page is in the document
    JXPage* m_taken = nullptr;     // owned while taken out
    int m_index;
    int m_prevActive;
};
