#pragma once
// The main window's ribbon theme and skin as the panels draw in them.
#include <functional>

class QObject;

class WindowTheme
{
public:
    virtual ~WindowTheme() = default;
    // The ribbon style's theme number (8 white, 9 gray, 10 dark), -1 without a style.
    virtual int currentTheme() const = 0;
    // slot runs after each change of skin, with the new number, while context lives.
    virtual void onThemeApplied(QObject* context, const std::function<void(int)>& slot) = 0;
    // slot runs, while context lives, each time the window's skin changes.
    virtual void onSkinApplied(QObject* context, std::function<void()> slot) = 0;
};
