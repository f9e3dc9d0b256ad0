#pragma once
// The window's preview dock, which shows the page list or the slide list.
class PreviewDock
{
public:
    virtual ~PreviewDock() = default;
    // Opens (show) or closes the dock on the list it shows, with its animation.
    virtual void closeSlideDockWidget(bool show) = 0;
};
