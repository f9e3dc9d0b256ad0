#pragma once
// What the mark and tag commands ask of the page style galleries: the canvas
// they act on (kept while it is full screen), the symbol mark pop-up and its gallery.
#include <QString>

#include "AppFrame.h"

class GalleryMenu;
class JXView;
namespace Qtitan {
class RibbonGallery;
}

class GalleriesForMarks
{
public:
    virtual ~GalleriesForMarks() = default;
    virtual JXView* galleryView() const = 0;
    virtual GalleryMenu* markPopup() const = 0;
    virtual Qtitan::RibbonGallery* markGallery() const = 0;
    // The gallery filled with a mark group's marks (their count).
    virtual int fillMarkGroupGallery(QString groupName, bool withoutRemoveItem) = 0;

    // The frame's gallery canvas; null without a frame or the galleries.
    static JXView* viewOf(const AppFrame* frame)
    {
        const GalleriesForMarks* galleries = frame ? frame->get<GalleriesForMarks>() : nullptr;
        return galleries ? galleries->galleryView() : nullptr;
    }
};
