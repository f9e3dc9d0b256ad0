/*
 * Holds one spare slide sheet per step, owned by it, which changes places with the page's sheet on
 * each undo or redo.
 */
#pragma once
#include "JXOpeAction.h"
#include "JXSlideSheet.h"
#include "JXPageRef.h"
#include <memory>

class JXPage;

// The page's slide sheet before an edit; swap.
class OpeSlideAction : public JXOpeAction
{
public:
    OpeSlideAction(JXPage* page, const QString& caption);
    void execute() override { swap(); }
    void unExecute() override { swap(); }
    int contentEvent() const override { return JXViewEvent::SlideDeckChanged; }
    bool changesSelection() const override { return false; }
private:
    void swap();
    JXPageRef m_page;
    // Holds whichever state the page does not show now.
    std::unique_ptr<JXSlideSheet> m_sheet;
};
