#pragma once
// The Options page's mini toolbar box follows the bar when it is turned on or off.
class OptionsForFormat
{
public:
    virtual ~OptionsForFormat() = default;
    virtual void showMiniToolbarOption(bool on) = 0;
};
