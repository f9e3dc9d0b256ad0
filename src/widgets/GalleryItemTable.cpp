#include "GalleryItemTable.h"

#include "OfficeStyle.h"
#include "Widgets3Skin.h"

#include <QPainter>

GalleryItemTable::GalleryItemTable() = default;
GalleryItemTable::~GalleryItemTable() = default;

int GalleryItemTable::columnCount(Qtitan::RibbonGallery* gallery)
{
    if (!gallery || !gallery->galleryGroup())
        return 1;
    const int cell = gallery->galleryGroup()->getSize().width();
    if (cell <= 0)
        return 1;
    return qMax(1, gallery->getItemsRect().width() / cell);
}

QPair<int, int> GalleryItemTable::hoveredCell(Qtitan::RibbonGallery* gallery)
{
    const int h = gallery && gallery->isItemSelected() ? gallery->getSelectedItem() : -1;
    if (h < 1)
        return {0, 0};
    const int n = columnCount(gallery);
    return {(h - 1) / n + 1, (h - 1) % n + 1};
}

bool GalleryItemTable::isHighlighted(int index, int columns, int hoveredRow, int hoveredColumn)
{
    if (index < 1 || columns < 1)
        return false;
    const int column = (index - 1) % columns;
    const int row = (index - 1) / columns + 1;
    return row <= hoveredRow && column < hoveredColumn;
}

void GalleryItemTable::draw(QPainter* p, Qtitan::RibbonGallery* gallery, QRect rect, bool, bool, bool, bool)
{
    const QPair<int, int> hovered = hoveredCell(gallery);
    const bool lit = isHighlighted(getIndex(), columnCount(gallery), hovered.first, hovered.second);
    rect.adjust(1, 1, -1, -1);
    if (lit) {
        Qtitan::DrawHelpers::draw3DRect(p, QColor(239, 72, 16), QColor(239, 72, 16), rect);
        rect.adjust(1, 1, -1, -1);
        Qtitan::DrawHelpers::draw3DRect(p, QColor(255, 226, 148), QColor(255, 226, 148), rect);
    } else {
        rect.adjust(1, 1, -1, -1);
        Qtitan::DrawHelpers::draw3DRect(p, Qt::black, Qt::black, rect);
    }
    // Fill inside the frame.
    p->fillRect(rect.adjusted(1, 1, -1, -1), w3skin::isDark() ? QColor(230, 230, 230) : QColor(Qt::white));
}
