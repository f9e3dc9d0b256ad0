#pragma once
// What the update prompt asks of the window: whether it is closing, when no
// prompt may open any more.
class WindowClosingForUpdate
{
public:
    virtual ~WindowClosingForUpdate() = default;
    virtual bool isWindowClosing() const = 0;
};
