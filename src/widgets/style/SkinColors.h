#pragma once
#include <QColor>

// The colours of a skin that panels, bars and dialogs paint their text,
// line pictures and icons in. Every value reads on `panel` (text at 4.5:1,
// pictures at 3:1 at least).
struct SkinColors
{
    QColor panel;         // background of panels and dialogs
    QColor text;          // labels and button texts
    QColor disabledText;  // texts of disabled controls: paler than text
    QColor ink;           // strokes of line pictures and icons
    QColor accent;        // the green marks
    QColor bar;           // strip of the full-screen views' bar
    QColor barInk;        // its button pictures
    QColor hover;         // background of a hovered button
};

// The colours of the dark or the light skin, and of the skin now on.
const SkinColors& skinColors(bool dark);
const SkinColors& skinColors();
