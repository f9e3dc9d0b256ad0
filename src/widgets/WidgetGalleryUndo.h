#pragma once
#include "RibbonGallery.h"

// Undo-history gallery of the quick-access bar. When its parent holds a
// label, the label tells how many actions a click undoes.
class WidgetGalleryUndo : public Qtitan::RibbonGallery
{
    Q_OBJECT
public:
    WidgetGalleryUndo();

protected:
    void selectedItemChanged() override;
};
