#pragma once
// What the canvas asks of the page list and the page bar when its pages change.
class PageListForCanvas
{
public:
    virtual ~PageListForCanvas() = default;
    // The page list's thumbnails drawn again.
    virtual void refreshPageThumbnails() = 0;
    // The page bar scrolled to the current page's tab, its move buttons enabled to match.
    virtual void revealCurrentPageTab() = 0;
};
