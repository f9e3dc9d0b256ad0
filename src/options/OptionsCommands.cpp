#include "OptionsCommands.h"

#include "OptionPage.h"
#include "CustomCheckBox.h"
#include "OptNormalPage.h"

#include <QAbstractButton>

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

void OptionsCommands::showMiniToolbarOption(bool on)
{
    if (OptNormalPage* general = m_optionPage ? m_optionPage->generalSection() : nullptr)
        if (QAbstractButton* box = general->miniToolbarBox())
            box->setChecked(on);
}

void OptionsCommands::openFormatOptions()
{
    if (m_optionPage)
        m_optionPage->jumpToBackstageOptionFmt();
}
