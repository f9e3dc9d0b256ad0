#pragma once
// The window's quick-access commands that outline mode hides while it shows.
class QuickAccessForOutline
{
public:
    virtual ~QuickAccessForOutline() = default;
    virtual void hideQuickAccessActions() = 0;
    // The bits of the commands hidden for the outline.
    virtual int outlineHiddenQuickAccess() const = 0;
    virtual void showOutlineHiddenQuickAccess() = 0;
};
