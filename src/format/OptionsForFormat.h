#pragma once
// What the format commands ask of the Options page: its mini toolbar box
// follows the bar when it is turned on or off; "Set default font..." and the
// topic size dialogs open its format section.
class OptionsForFormat
{
public:
    virtual ~OptionsForFormat() = default;
    virtual void showMiniToolbarOption(bool on) = 0;
    virtual void openFormatOptions() = 0;
};
