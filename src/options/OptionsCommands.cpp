/*
 * Owns the way to the Options page: it makes the page once and forwards commands to it. Until
 * createOptionPage has made the page, the forwarding calls do nothing.
 */
#include "OptionsCommands.h"

#include "OptionPage.h"
#include "CustomCheckBox.h"
#include "OptNormalPage.h"

#include <QAbstractButton>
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
    // Returns null without a File menu, and the existing page on later calls.
    if (!frame().backstageView() || m_optionPage)
        return m_optionPage;
    m_optionPage = new OptionPage(&frame(), frame().mdiView(), frame().backstageView(), window());
    return m_optionPage;
}

void OptionsCommands::openFormatOptions()
{
    if (m_optionPage)
        m_optionPage->jumpToBackstageOptionFmt();
}

void OptionsCommands::showDefaultDateFormat(int index)
{
    if (!m_optionPage)
        return;
    // The order matters: the sections must be built before the date list can take an index.
    // Repeating both calls is harmless, as createContent works only once.
    frame().ensureBackstagePages();
    m_optionPage->createContent();
    m_optionPage->setDateFormatIndex(index);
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

