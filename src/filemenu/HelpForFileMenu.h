#pragma once
// What the File menu's pages ask of the help: the About dialog and the
// beginner guide of a first map.
class HelpForFileMenu
{
public:
    virtual ~HelpForFileMenu() = default;
    virtual void aboutRamiflow() = 0;
    virtual void showFirstUseGuide() = 0;
};
