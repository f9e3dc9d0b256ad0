#pragma once
// What the note and table editors and the Insert group ask of the page style
// galleries: the shared colour galleries, the highlight palette and the recent
// colours they add to, and the font symbol gallery.
#include <QColor>
#include <QVector>

class GalleryMenu;
namespace Qtitan {
class RibbonGallery;
class RibbonGalleryGroup;
}

class ColorsForTopic
{
public:
    virtual ~ColorsForTopic() = default;
    virtual Qtitan::RibbonGalleryGroup* shapeColorGroup() const = 0;
    virtual Qtitan::RibbonGalleryGroup* textColorGroup() const = 0;
    virtual Qtitan::RibbonGalleryGroup* textBackgroundGroup() const = 0;
    virtual QVector<QColor> textBackgroundPalette() const = 0;
    virtual void refreshColorBar() = 0;
    virtual void fillColorGallery() = 0;
    virtual void updateRecentColorGalleries(bool recent) = 0;
    // A menu of the font symbol gallery (its gallery in gallery); null before the galleries are made.
    virtual GalleryMenu* makeFontSymbolMenu(Qtitan::RibbonGallery** gallery) = 0;
};
