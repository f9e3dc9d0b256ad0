#pragma once
// What only the window itself can do for the folders below it: the activation
// hot key's outline switch and the File menu opened on its Print page.
#include "AppFrame.h"
#include "BackstageForSlideExport.h"
#include "WindowForHotKeys.h"

class MainWindow;

class WindowRequestsCommands : public FrameCommands, public WindowForHotKeys, public BackstageForSlideExport
{
    Q_OBJECT
public:
    using Provided = Provides<WindowForHotKeys, BackstageForSlideExport>;
    explicit WindowRequestsCommands(AppFrame& frame) : FrameCommands(frame) {}

    void hotKeyOutline() override;
    void jumpToBackstagePrint() override;

private:
    MainWindow* mainWindow() const;
};
