#include "GalleryItemTableLabel.h"

#include "GalleryItemTable.h"

#include <QCoreApplication>

GalleryItemTableLabel::GalleryItemTableLabel()
{
    setSeparator(true);
}

GalleryItemTableLabel::~GalleryItemTableLabel() = default;

QString GalleryItemTableLabel::captionFor(int hoveredRow, int hoveredColumn)
{
    if (hoveredRow < 1 || hoveredColumn < 1)
        return QCoreApplication::translate("GalleryItemTableLabel", "Insert Table");
    return QCoreApplication::translate("GalleryItemTableLabel", "%1 x %2 Table").arg(hoveredRow).arg(hoveredColumn);
}

void GalleryItemTableLabel::draw(QPainter* p, Qtitan::RibbonGallery* gallery, QRect rect, bool enabled,
                                 bool selected, bool pressed, bool checked)
{
    const QPair<int, int> hovered = GalleryItemTable::hoveredCell(gallery);
    setCaption(captionFor(hovered.first, hovered.second));
    Qtitan::RibbonGalleryItem::draw(p, gallery, rect, enabled, selected, pressed, checked);
}
