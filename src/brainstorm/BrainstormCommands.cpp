#include "BrainstormCommands.h"

#include "MdiView.h"
#include "UsageTimerFrame.h"

UsageTimerPanel* BrainstormCommands::makeUsageTimer(MdiView* view)
{
    return view ? new UsageTimerFrame(view, &frame()) : nullptr;
}
