#pragma once
#include "RibbonGallery.h"

// Caption row of the insert-table grid: "Insert Table" or "<rows> x <columns> Table".
class GalleryItemTableLabel : public Qtitan::RibbonGalleryItem
{
public:
    GalleryItemTableLabel();
    ~GalleryItemTableLabel() override;

    void draw(QPainter* p, Qtitan::RibbonGallery* gallery, QRect rectItem, bool enabled, bool selected,
              bool pressed, bool checked) override;

    static QString captionFor(int hoveredRow, int hoveredColumn);
};
