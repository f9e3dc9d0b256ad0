/*
 * Undo step for the watermark: the first undo puts the old one back and keeps the new one here for
 * redo, through the same swap.
 */
#pragma once
#include "JXOpeAction.h"
#include "JXWatermark.h"

// The document watermark before a change; swap.
class WaterMarkAction : public JXOpeAction
{
public:
    explicit WaterMarkAction(const JXWatermark& before);
    void execute() override { swap(); }
    void unExecute() override { swap(); }
    int contentEvent() const override { return JXViewEvent::PageFormatChanged; }
    bool changesSelection() const override { return false; }
private:
    void swap();
    JXWatermark m_value;
};
