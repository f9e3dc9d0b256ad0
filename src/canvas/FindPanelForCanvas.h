#pragma once
// The floating find panel keeps its place over the canvas as it scrolls or
// as a panel beside it opens.
class FindPanelForCanvas
{
public:
    virtual ~FindPanelForCanvas() = default;
    virtual void updateHoverWidgetPos() = 0;
};
