#pragma once
// Brainstorming's side of the full-screen canvas: the idea panel and the
// usage timer the view shows in that mode.
#include "AppFrame.h"
#include "BrainstormForCanvas.h"

class BrainstormCommands : public FrameCommands, public BrainstormForCanvas
{
    Q_OBJECT
public:
    using Provided = Provides<BrainstormForCanvas>;
    explicit BrainstormCommands(AppFrame& frame) : FrameCommands(frame) {}

    UsageTimerPanel* makeUsageTimer(MdiView* view) override;
    IdeaPanel* makeIdeaPanel(MdiView* view) override;
};
