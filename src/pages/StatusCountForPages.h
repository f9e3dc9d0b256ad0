#pragma once
// The status bar's count button beside the page bar.
class StatusCountForPages
{
public:
    virtual ~StatusCountForPages() = default;
    // Width of the count button.
    virtual int countWidth() const = 0;
};
