#include "BrainstormCommands.h"

#include "IdeaTotalFrame.h"
#include "MdiView.h"
#include "UsageTimerFrame.h"

UsageTimerPanel* BrainstormCommands::makeUsageTimer(MdiView* view)
{
    return view ? new UsageTimerFrame(view, &frame()) : nullptr;
}

IdeaPanel* BrainstormCommands::makeIdeaPanel(MdiView* view)
{
    return new IdeaTotalFrame(view, &frame());
}
