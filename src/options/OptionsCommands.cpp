#include "OptionsCommands.h"

#include "OptionPage.h"
#include "CommandEntries.h"

OptionsCommands::OptionsCommands(AppFrame& frame)
    : FrameCommands(frame)
{
    if (CommandEntries* entries = frame.get<CommandEntries>()) {
        entries->addCommand(QStringLiteral("TimelineWidth"), this, &OptionsCommands::setTimelineTurningWidth);
    }
}

OptionPage* OptionsCommands::createOptionPage()
{
    if (!frame().backstageView() || m_optionPage)
        return m_optionPage;
    m_optionPage = new OptionPage(&frame(), frame().mdiView(), frame().backstageView(), window());
    return m_optionPage;
}

void OptionsCommands::setTimelineTurningWidth()
{
    if (m_optionPage)
        m_optionPage->jumpToFormatPage();
}
