#pragma once
// The File menu's Options page and the commands that open it.
#include "AppFrame.h"
#include "OptionsForFormat.h"
#include "OptionsForTask.h"

class OptionPage;

class OptionsCommands : public FrameCommands, public OptionsForFormat, public OptionsForTask
{
    Q_OBJECT
public:
    using Provided = Provides<OptionsForFormat, OptionsForTask>;
    // Adds its commands to the window's command table.
    explicit OptionsCommands(AppFrame& frame);

    // Its page is made with the other File menu pages, when first asked for.
    OptionPage* optionPage() const { frame().ensureBackstagePages(); return m_optionPage; }
    // Makes the Options page once (a child of the window); null when there is no File menu.
    OptionPage* createOptionPage();
    // The general section's mini toolbar box, when the page is made.
    void showMiniToolbarOption(bool on) override;
    // The File menu on the page's format section, when the page is made.
    void openFormatOptions() override;
    void showDefaultDateFormat(int index) override;

public slots:
    // Opens the Options page on the current document's timeline width.
    void setTimelineTurningWidth();

private:
    OptionPage* m_optionPage = nullptr;
};
