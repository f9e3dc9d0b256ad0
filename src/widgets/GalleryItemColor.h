#pragma once
#include "JXColor.h"
#include "RibbonGallery.h"

class ThemeColor;

// One colour swatch of a colour gallery, plus the fillers of the program's
// colour galleries (theme, standard, recent and presentation-pen colours).
class GalleryItemColor : public Qtitan::RibbonGalleryItem
{
public:
    GalleryItemColor(const JXColor& color, const QString& caption, bool topGap, bool bottomGap, double size);
    ~GalleryItemColor() override;

    JXColor color() const { return m_color; }
    bool hasTopGap() const { return m_topGap; }
    bool hasBottomGap() const { return m_bottomGap; }

    void draw(QPainter* p, Qtitan::RibbonGallery* gallery, QRect rectItem, bool enabled, bool selected,
              bool pressed, bool checked) override;

    static QColor hoverFrameColor() { return QColor(242, 148, 54); }
    static QColor checkedFrameColor() { return QColor(239, 72, 16); }
    static QColor innerFrameColor() { return QColor(255, 226, 148); }

    static void fillThemeColors(Qtitan::RibbonGalleryGroup* group, ThemeColor* themeColor);
    static void fillStandardColors(Qtitan::RibbonGalleryGroup* group);
    // Both return the number of names in the configuration's list.
    static int fillRecentShapeColors(Qtitan::RibbonGalleryGroup* group);
    static int fillRecentFontColors(Qtitan::RibbonGalleryGroup* group);
    static void fillPenColors(Qtitan::RibbonGalleryGroup* group);

    // The picture of an empty recent-colour list.
    static QPixmap recentPlaceholder();

private:
    static int fillRecentColors(Qtitan::RibbonGalleryGroup* group, const QStringList& names);

    JXColor m_color;
    bool m_topGap;
    bool m_bottomGap;
};
