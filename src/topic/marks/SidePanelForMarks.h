#pragma once
// The side panel's marks page as the Mark button opens it: its contents
// built once, the panel on that page alone or with the others, and the dock
// shown or shut.
class SidePanelForMarks
{
public:
    virtual ~SidePanelForMarks() = default;
    virtual void initMarkPanel() = 0;
    virtual void setSidePanelSinglePage(bool on) = 0;
    virtual void closeDockWidget(bool show) = 0;
};
