#pragma once
// What the canvas asks of the find panel when another page is shown.
class FindHighlightsForCanvas
{
public:
    virtual ~FindHighlightsForCanvas() = default;
    // Drops the tag-search highlights of the find panel and prepares the
    // shown page's texts for a search.
    virtual void clearFindHighlights() = 0;
};
