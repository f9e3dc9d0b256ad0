#pragma once
// The format panels the window's side panel holds: the style panel (make:
// the side panels are made first when missing; null without them), its font
// section (made on first use when make) and the page style panel (null
// before the side panels are made).
#include "AppFrame.h"

class DKFontSettingPage;
class NewCanvasPage;
class NewMapStyle;

class SidePanelsForFormat
{
public:
    virtual ~SidePanelsForFormat() = default;
    virtual NewMapStyle* stylePanel(bool make) = 0;
    virtual DKFontSettingPage* fontPanel(bool make) = 0;
    virtual NewCanvasPage* pageStylePanel() const = 0;

    // The same of a frame; null without a frame or its side panels.
    static NewMapStyle* stylePanelOf(const AppFrame* frame, bool make)
    {
        SidePanelsForFormat* panels = frame ? frame->get<SidePanelsForFormat>() : nullptr;
        return panels ? panels->stylePanel(make) : nullptr;
    }
    static DKFontSettingPage* fontPanelOf(const AppFrame* frame, bool make)
    {
        SidePanelsForFormat* panels = frame ? frame->get<SidePanelsForFormat>() : nullptr;
        return panels ? panels->fontPanel(make) : nullptr;
    }
};
