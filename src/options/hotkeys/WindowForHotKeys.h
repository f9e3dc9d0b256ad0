#pragma once
// What the activation hot key asks of the window: come forward, or switch the
// active map between outline and map mode.
class WindowForHotKeys
{
public:
    virtual ~WindowForHotKeys() = default;
    virtual void hotKeyOutline() = 0;
};
