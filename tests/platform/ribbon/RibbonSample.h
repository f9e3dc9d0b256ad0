#pragma once
// A sample ribbon window shared by the ribbon tests.
#include "QtitanRibbon.h"

#include <QIcon>

class QLabel;

struct RibbonSample
{
    Qtitan::RibbonMainWindow* window = nullptr;
    Qtitan::RibbonBar* bar = nullptr;
    Qtitan::RibbonPage* home = nullptr;
    Qtitan::RibbonPage* style = nullptr;
    Qtitan::RibbonPage* view = nullptr;
    Qtitan::RibbonGroup* clipboard = nullptr;
    Qtitan::RibbonGallery* gallery = nullptr;
    Qtitan::RibbonGalleryGroup* galleryGroup = nullptr;
    Qtitan::RibbonBackstageView* backstage = nullptr;
    Qtitan::RibbonStatusBar* statusBar = nullptr;
    Qtitan::RibbonSliderPane* slider = nullptr;
    QAction* paste = nullptr;
    QAction* undo = nullptr;
    QAction* save = nullptr;

    RibbonSample();
    ~RibbonSample();
};

// A simple coloured picture with a glyph, for sample buttons.
QIcon sampleIcon(const QColor& color, const QString& glyph, int size = 32);
QPixmap samplePicture(const QColor& color, int shape, const QSize& size);
