#pragma once
// What the canvas asks of brainstorming: the panels of its full-screen mode.
class IdeaPanel;
class MdiView;
class UsageTimerPanel;

class BrainstormForCanvas
{
public:
    virtual ~BrainstormForCanvas() = default;
    // The idea panel over the view.
    virtual IdeaPanel* makeIdeaPanel(MdiView* view) = 0;
    // The usage timer panel of the view, hidden, its clock running.
    virtual UsageTimerPanel* makeUsageTimer(MdiView* view) = 0;
};
