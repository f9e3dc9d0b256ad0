#pragma once
// Zoom arithmetic shared by the status-bar zoom controls and the fit commands.
#include <QString>

namespace ZoomMath
{
constexpr int PresetCount = 8;
constexpr int SliderMin = 10;
constexpr int SliderMax = 400;
constexpr int FieldMin = 10;
constexpr int FieldMax = 1000;

// Factor of a preset entry (0 = "400 %" ... 7 = "25 %"); 1 for any other index.
double presetFactor(int index);
// Untranslated text of a preset entry.
const char* presetText(int index);

// Percentage shown on the zoom button: f x 100 rounded, halves away from zero.
int roundedPercent(double factor);
// Whole part of f x 100, for the field and the slider. A hair of tolerance
// keeps 0.29 at 29 instead of 28.999...
int wholePercent(double factor);
// "130%"
QString buttonText(int percent);

// Margin and centring offset of the fit commands by content width, in pixels
// already multiplied by the screen scale s.
struct FitMargins
{
    double margin = 0;
    double offset = 0;
};
FitMargins fitMargins(double contentWidth, double s);

// Factors of "Whole Page": the smaller of the height and width factors.
// Content sizes are in page units; view sizes in pixels.
double wholePageFactor(double viewWidth, double viewHeight, double contentWidth, double contentHeight,
                       double margin, double s);
// Factor of "Page Width"; 1 when the content has no width.
double pageWidthFactor(double viewWidth, double contentWidth, double margin, double s);
}
