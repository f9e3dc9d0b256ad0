#pragma once
// The window's two docks: the side panel at the right and the preview dock,
// which shows the page list or the slide list.
class WindowDocks
{
public:
    virtual ~WindowDocks() = default;
    // Opens (show) or shuts the side panel, with its animation.
    virtual void closeDockWidget(bool show) = 0;
    // The side panel on its current page alone (on) or with the others.
    virtual void setSidePanelSinglePage(bool on) = 0;
    // The side panel's marks page, its contents built once.
    virtual void initMarkPanel() = 0;
    // Opens (show) or closes the preview dock on the list it shows, with its animation.
    virtual void closeSlideDockWidget(bool show) = 0;
    // The preview dock on the slide list, its thumbnails refreshed.
    virtual void refreshSlideDock() = 0;
    // Animates the preview dock open to width (show) or shut; the Gantt view gives way.
    virtual void animateSlideDock(bool show, int width) = 0;
};
