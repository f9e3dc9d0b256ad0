#pragma once
// What the canvas asks of brainstorming: the panels of its full-screen mode.
class MdiView;
class UsageTimerPanel;

class BrainstormForCanvas
{
public:
    virtual ~BrainstormForCanvas() = default;
    // The usage timer panel of the view, hidden, its clock running.
    virtual UsageTimerPanel* makeUsageTimer(MdiView* view) = 0;
};
