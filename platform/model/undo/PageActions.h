/*
 * Base for steps that change a document's pages: they make the change, then call notifyPages to
 * raise the event themselves.
 */
#pragma once
// Page edits: add, remove, rename, reorder, switch.
#include "JXOpeAction.h"
#include "JXPageRef.h"
#include <QVector>
#include <memory>

class JXDocument;
class JXPage;

class PageActionBase : public JXOpeAction
{
public:
    using JXOpeAction::JXOpeAction;
    int contentEvent() const override { return -1; }
    bool changesSelection() const override { return true; }
protected:
    void notifyPages(int detail);
};
