#pragma once
#include "RibbonGallery.h"

// One cell of the insert-table grid; the cells from the top-left one to the
// hovered one light up. Item 0 of the group is the caption row.
class GalleryItemTable : public Qtitan::RibbonGalleryItem
{
public:
    GalleryItemTable();
    ~GalleryItemTable() override;

    void draw(QPainter* p, Qtitan::RibbonGallery* gallery, QRect rectItem, bool enabled, bool selected,
              bool pressed, bool checked) override;

    // Columns of the grid: items width / cell width, 1 when the cell width is 0.
    static int columnCount(Qtitan::RibbonGallery* gallery);
    // 1-based row and column of the hovered cell; 0, 0 when none.
    static QPair<int, int> hoveredCell(Qtitan::RibbonGallery* gallery);
    // Whether the cell of index i lights up for the hovered row and column.
    static bool isHighlighted(int index, int columns, int hoveredRow, int hoveredColumn);
};
