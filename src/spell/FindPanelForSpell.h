#pragma once
// The floating panels above the map move together: the spelling panel asks
// the find panel's owner to place them again as it opens or closes.
class FindPanelForSpell
{
public:
    virtual ~FindPanelForSpell() = default;
    // Places the floating find, spelling and comment panels at the top right of the map.
    virtual void updateHoverWidgetPos() = 0;
};
