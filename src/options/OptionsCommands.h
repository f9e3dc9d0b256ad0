#pragma once
// The File menu's Options page and the commands that open it.
#include "AppFrame.h"

class OptionPage;

class OptionsCommands : public FrameCommands
{
    Q_OBJECT
public:
    // Adds its commands to the window's command table.
    explicit OptionsCommands(AppFrame& frame);

    OptionPage* optionPage() const { return m_optionPage; }
    // Makes the Options page once (a child of the window); null when there is no File menu.
    OptionPage* createOptionPage();

public slots:
    // Opens the Options page on the current document's timeline width.
    void setTimelineTurningWidth();

private:
    OptionPage* m_optionPage = nullptr;
};
