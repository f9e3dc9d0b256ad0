#pragma once
// What the canvas's context menus ask of the mark commands: the mark and
// tag galleries, and the mark menus made once.
class QMenu;

class MarkMenusForCanvas
{
public:
    virtual ~MarkMenusForCanvas() = default;
    virtual QMenu* contextMarkMenu() const = 0;
    virtual QMenu* contextTagMenu() const = 0;
    virtual void createMarkMenus() = 0;
};
