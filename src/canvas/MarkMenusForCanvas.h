#pragma once
// What the canvas asks of the marks: the menu of a clicked mark or task, the
// mark and tag galleries of its context menus, and the mark menus made once.
class JXMark;
class QMenu;

class MarkMenusForCanvas
{
public:
    virtual ~MarkMenusForCanvas() = default;
    // The mark context menu built for that mark (null: the task dates); null: no menu.
    virtual QMenu* markMenuFor(JXMark* mark, bool task) = 0;
    virtual QMenu* contextMarkMenu() const = 0;
    virtual QMenu* contextTagMenu() const = 0;
    virtual void createMarkMenus() = 0;
};
