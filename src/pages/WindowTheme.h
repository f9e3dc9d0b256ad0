#pragma once
// The main window's ribbon theme as the panels draw in it.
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
};
