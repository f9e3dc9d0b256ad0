#pragma once
// What the canvas asks of the find panel: the floating panel keeps its place
// over the canvas as it scrolls or as a panel beside it opens, and another
// page shown drops its highlights.
class FindPanelForCanvas
{
public:
    virtual ~FindPanelForCanvas() = default;
    virtual void updateHoverWidgetPos() = 0;
    // Drops the tag-search highlights of the find panel and prepares the
    // shown page's texts for a search.
    virtual void clearFindHighlights() = 0;
};
