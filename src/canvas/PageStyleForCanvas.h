#pragma once
// What the canvas asks of the page style galleries: the recent colours after
// a colour was picked on the map, and the symbol mark pop-up, filled with a
// mark group's marks before the canvas pops it up.
class GalleryMenu;
class QString;

class PageStyleForCanvas
{
public:
    virtual ~PageStyleForCanvas() = default;
    virtual void updateRecentColorGalleries(bool recent) = 0;
    virtual GalleryMenu* markPopup() const = 0;
    // The mark pop-up filled with a mark group's marks; their count.
    virtual int fillMarkGroupPopup(const QString& group) = 0;
};
