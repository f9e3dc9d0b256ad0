#pragma once
// The window's preview dock as the slides drive it.
class SlideDockFrame
{
public:
    virtual ~SlideDockFrame() = default;
    // The dock on the slide list, its thumbnails refreshed.
    virtual void refreshSlideDock() = 0;
    // Animates the dock open to width (show) or shut; the Gantt view gives way.
    virtual void animateSlideDock(bool show, int width) = 0;
};
