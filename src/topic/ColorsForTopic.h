#pragma once
// What the note and table editors ask of the page style galleries: the
// shared colour galleries, the highlight palette and the recent colours they add to.
#include <QColor>
#include <QVector>

namespace Qtitan {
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
};
