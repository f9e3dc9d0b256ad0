#include "BrainstormCommands.h"

#include "IdeaTotalFrame.h"

IdeaPanel* BrainstormCommands::makeIdeaPanel(MdiView* view)
{
    return new IdeaTotalFrame(view, &frame());
}
