#pragma once
#include <QColor>

// The colours of a skin that panels, bars and dialogs paint their text,
// line pictures and icons in. Text reads on `panel` at 4.5:1 and pictures
// at 3:1 at least.
struct SkinColors
{
    QColor panel;         // background of panels and dialogs
    QColor text;          // labels and button texts
    QColor disabledText;  // texts of disabled controls: paler than text
    QColor ink;           // strokes of line pictures and icons
    QColor bar;           // strip of the full-screen views' bar
};

// The colours of the dark or the light skin, and of the skin now on.
const SkinColors& skinColors(bool dark);
const SkinColors& skinColors();
