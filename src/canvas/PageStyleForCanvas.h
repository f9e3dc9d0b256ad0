#pragma once
// What the canvas asks of the page style galleries: the recent colours after
// a colour was picked on the map, and the symbol mark pop-up.
class GalleryMenu;

class PageStyleForCanvas
{
public:
    virtual ~PageStyleForCanvas() = default;
    virtual void updateRecentColorGalleries(bool recent) = 0;
    virtual GalleryMenu* markPopup() const = 0;
};
