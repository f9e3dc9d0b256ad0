#pragma once
// What the slides' print asks of the window: the File menu open on its Print page.
class BackstageForSlideExport
{
public:
    virtual ~BackstageForSlideExport() = default;
    virtual void jumpToBackstagePrint() = 0;
};
