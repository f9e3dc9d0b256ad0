#pragma once
// Brainstorming's side of the full-screen canvas: the idea panel and the
// usage timer the view shows in that mode.
#include "AppFrame.h"
#include "BrainstormForCanvas.h"
#include "IdeaPanelForCanvas.h"

class BrainstormCommands : public FrameCommands, public BrainstormForCanvas, public IdeaPanelForCanvas
{
    Q_OBJECT
public:
    using Provided = Provides<BrainstormForCanvas, IdeaPanelForCanvas>;
    explicit BrainstormCommands(AppFrame& frame) : FrameCommands(frame) {}

    UsageTimerPanel* makeUsageTimer(MdiView* view) override;
    IdeaPanel* makeIdeaPanel(MdiView* view) override;
};
