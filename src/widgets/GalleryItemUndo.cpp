#include "GalleryItemUndo.h"

GalleryItemUndo::GalleryItemUndo(const QString& caption)
{
    setCaption(caption);
}

GalleryItemUndo::~GalleryItemUndo() = default;

bool GalleryItemUndo::showsSelected(Qtitan::RibbonGallery* gallery, int index)
{
    return gallery && gallery->isItemSelected() && gallery->getSelectedItem() >= index;
}

void GalleryItemUndo::draw(QPainter* p, Qtitan::RibbonGallery* gallery, QRect rect, bool enabled, bool,
                           bool pressed, bool checked)
{
    Qtitan::RibbonGalleryItem::draw(p, gallery, rect, enabled, showsSelected(gallery, getIndex()), pressed, checked);
}
