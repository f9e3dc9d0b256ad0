#pragma once
// Brainstorming's commands: the idea panel the canvas shows over its view.
#include "AppFrame.h"
#include "IdeaPanelForCanvas.h"

class BrainstormCommands : public FrameCommands, public IdeaPanelForCanvas
{
    Q_OBJECT
public:
    using Provided = Provides<IdeaPanelForCanvas>;
    explicit BrainstormCommands(AppFrame& frame) : FrameCommands(frame) {}

    IdeaPanel* makeIdeaPanel(MdiView* view) override;
};
