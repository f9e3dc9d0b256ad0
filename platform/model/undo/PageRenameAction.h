/*
 * One name is enough, since each swap stores the name it replaces.
 */
#pragma once
#include "PageActions.h"

class PageRenameAction : public PageActionBase
{
public:
    explicit PageRenameAction(JXPage* page);
    void execute() override { swap(); }
    void unExecute() override { swap(); }
private:
    void swap();
    JXPageRef m_page;
    QString m_name;
};
