#pragma once
// What only the window itself can do for the folders below it: the activation
// hot key's outline switch.
#include "AppFrame.h"
#include "WindowForHotKeys.h"

class MainWindow;

class WindowRequestsCommands : public FrameCommands, public WindowForHotKeys
{
    Q_OBJECT
public:
    using Provided = Provides<WindowForHotKeys>;
    explicit WindowRequestsCommands(AppFrame& frame) : FrameCommands(frame) {}

    void hotKeyOutline() override;

private:
    MainWindow* mainWindow() const;
};
