#pragma once
// What the format commands ask of the Options page: the default font and
// topic sizes are set on its Format section.
class OptionsForFormat
{
public:
    virtual ~OptionsForFormat() = default;
    // The File menu opened on the Options page's Format section.
    virtual void openFormatOptions() = 0;
};
