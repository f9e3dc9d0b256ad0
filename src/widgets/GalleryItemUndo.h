#pragma once
#include "RibbonGallery.h"

// One entry of the undo history; every entry down to the hovered one shows
// as selected, since a click undoes all of them.
class GalleryItemUndo : public Qtitan::RibbonGalleryItem
{
public:
    explicit GalleryItemUndo(const QString& caption);
    ~GalleryItemUndo() override;

    void draw(QPainter* p, Qtitan::RibbonGallery* gallery, QRect rectItem, bool enabled, bool selected,
              bool pressed, bool checked) override;

    static bool showsSelected(Qtitan::RibbonGallery* gallery, int index);
};
