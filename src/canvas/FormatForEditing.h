#pragma once
// What the canvas's editing commands and menus ask of the format commands:
// the Clipboard group's Format Painter, the format page, the line menus.
class QMenu;
class QString;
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
    // A line menu of the format panel by its object name (the panel is built
    // first); null when missing.
    virtual QMenu* formatPanelMenu(const QString& objectName) = 0;
};
