#pragma once
// The system-wide key that brings the window forward. The hot key itself
// belongs to the shortcut table.
#include "AppFrame.h"

class GlobalShortcut;

class HotKeys : public FrameCommands
{
    Q_OBJECT
public:
    explicit HotKeys(AppFrame& frame) : FrameCommands(frame) {}

    // Takes the table's hot key and registers the loaded key of the command.
    void install();
    void applyActivationHotKey();
    GlobalShortcut* activationHotKey() const { return m_activationHotKey; }

private:
    void activationPressed();
    GlobalShortcut* m_activationHotKey = nullptr;
};
