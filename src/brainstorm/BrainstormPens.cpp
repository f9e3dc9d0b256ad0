// The pen colours of the brainstorming bar: the colour chosen for the pens,
// and the bar's gallery showing a colour.
#include "BrainstormCommands.h"

#include "CanvasMenus.h"
#include "CustomRClickMenu.h"
#include "GalleryItemColor.h"
#include "JXConfig.h"
#include "MdiView.h"
#include "QtitanRibbon.h"

#include <QMenu>

// The colour is stored in the "#rrggbb" form of QColor::name(), the same form checkPenColor()
// compares. An item that is no colour item leaves the stored colour alone.
void BrainstormCommands::penColorClicked(MdiView* view, Qtitan::RibbonGalleryItem* item)
{
    if (auto* color = dynamic_cast<GalleryItemColor*>(item))
        config().penColor = QColor(color->color()).name();
    if (Qtitan::RibbonGallery* gallery = barParts(view).penGallery; gallery && item)
        gallery->setCheckedItem(item);
    // A click in a widget embedded in a menu doesn't close the menu by itself, so it is hidden
    // here.
    if (CustomRClickMenu* trace = barParts(view).traceMenu)
        trace->hide();
    if (QMenu* menu = frame().commands<CanvasMenus>()->pageContextMenu())
        menu->hide();
}

// Returns the index of the checked item, -1 while there is no gallery, and 3 for an empty group or
// unknown colour. The comparison is exact, so "#FF0000" would not match "#ff0000".
int BrainstormCommands::checkPenColor(MdiView* view, const QString& clrName)
{
    Qtitan::RibbonGallery* gallery = barParts(view).penGallery;
    if (!gallery)
        return -1;
    Qtitan::RibbonGalleryGroup* group = gallery->galleryGroup();
    if (!group || group->itemCount() == 0)
        return 3;
    for (int i = 0; i < group->itemCount(); ++i) {
        auto* item = dynamic_cast<GalleryItemColor*>(group->item(i));
        if (item && QColor(item->color()).name() == clrName) {
            gallery->setCheckedItem(item);
            return i;
        }
    }
    // Unknown colours show Red.
    gallery->setCheckedIndex(3);
    return 3;
}

