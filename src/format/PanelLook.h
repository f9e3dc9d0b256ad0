#pragma once
// Shared look and colour-menu helpers of the fill, line and shadow panels.
// The look helpers change only what a panel shows, never the model.
#include <QColor>
#include <functional>
#include <QVector>

#include "JXColor.h"
#include "JXPaint.h"

class CustomBtn;
class CustomSlider;
class CustomSpinBox;
class QGridLayout;
class GalleryMenu;
class AppFrame;
class QWidget;
class StyleButton;
namespace Qtitan {
class RibbonGallery;
class RibbonGalleryGroup;
class RibbonGalleryItem;
}

using GradientStops = QVector<JXGradientStop>;

// The frame's window as a widget (dialog parent, menu owner); null without a frame.
QWidget* frameWidget(const AppFrame* frame);

// Scratch record of setPanelEnabledLook: what the named parts showed before.
struct PanelLookState
{
    QColor colour1;
    QColor colour2;
    JXPaint paint;
    GradientStops stops;
};

QString sliderStyleSheet(bool enabled);
void setSliderEnabledStyle(QWidget* slider, bool enabled);
void setColorButtonEnabled(StyleButton* button, bool enabled);
// Greys ("Slider", "Color_Button", "Color_Button2", "Fill_Button",
// "Gradient_Bar") or restores them; the panel's own enabled state is the caller's.
void setPanelEnabledLook(PanelLookState& state, QWidget* panel, bool enabled);

// alpha = trunc(255 - t x 2.55); t = trunc((255 - alpha) / 2.55)
int alphaOfTransparency(int transparency);
int transparencyOfAlpha(int alpha);

// The drop-down of a colour button: the shared shape-colour gallery and
// "More Colors...".
struct ColorMenu
{
    GalleryMenu* menu = nullptr;
    Qtitan::RibbonGallery* gallery = nullptr;
    CustomBtn* more = nullptr;
};
ColorMenu buildColorMenu(QWidget* owner, AppFrame* appFrame);
// A 64 x 23 colour or preview button of a panel, named for the look helpers.
StyleButton* panelButton(QWidget* parent, const QString& name, const QString& toolTip);
// The drop-down of a preview button: a gallery of 46 x 46 cells on a group of
// the owner's own, `size` at 96 dpi.
struct PreviewMenu
{
    GalleryMenu* menu = nullptr;
    Qtitan::RibbonGallery* gallery = nullptr;
    Qtitan::RibbonGalleryGroup* group = nullptr;
};
PreviewMenu buildPreviewMenu(QWidget* owner, const QSize& size);
// Checks the gallery item of a colour in the active page's colour theme.
void markPanelColor(Qtitan::RibbonGallery* gallery, AppFrame* appFrame, const QColor& colour);
// The colour of a colour gallery item; false for other items.
bool galleryItemColor(Qtitan::RibbonGalleryItem* item, JXColor& colour);
// "More Colors...": the shared colour dialog opened on `colour` (white when
// it has none); true with the accepted colour, opaque and kept as a custom colour.
bool pickMoreColor(QColor& colour);
// Records a picked colour as recent (item index - 98, -1 from the dialog)
// and refreshes the main window's colour strip and galleries.
void recordRecentColor(AppFrame* appFrame, const QColor& colour, int position);

// Palette of the fill, line and shadow dialogs for the current skin.
void applyFormatDialogPalette(QWidget* dialog);

// A shade/tint or transparency row: label, slider and percent box. The
// slider previews while it moves (released false) and applies on release;
// the box moves the slider and applies when its edit ends on a value other
// than the committed one. `apply` keeps `committed` up to date.
struct PercentRow
{
    CustomSlider* slider = nullptr;
    CustomSpinBox* box = nullptr;
    int committed = 0;
    std::function<void(int value, bool released)> apply;

    void build(QGridLayout* grid, int row, const QString& label, int minimum, int maximum, int value, int labelWidth);
    void connectTo(QObject* context);
    // Shows a value without applying it.
    void show(int value);
    int value() const;
    void sliderMoved(int value);
    void sliderReleased();
    void boxChanged(int value);
    void boxFinished();
};
