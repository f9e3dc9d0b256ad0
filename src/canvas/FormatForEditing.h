#pragma once
// What the canvas's editing commands and menus ask of the format commands:
// the Clipboard group's Format Painter, the format page, the line menus.
class QMenu;
namespace Qtitan {
class RibbonGroup;
}

class FormatForEditing
{
public:
    virtual ~FormatForEditing() = default;
    // The Format Painter and the recent text colour key, added to the group.
    virtual void createFormatPainterEntries(Qtitan::RibbonGroup* group) = 0;
    // The format page of the side panel for the selection.
    virtual void styleShapeFormatDialog() = 0;
    // The format panel's line menus the canvas menus show.
    enum class LineMenu { BeginArrow, EndArrow, TextPath, LineColor, Weight, Dashes };
    // That menu (the panel is built first); null without the panel.
    virtual QMenu* formatPanelMenu(LineMenu menu) = 0;
};
