#pragma once
// What the canvas asks of the marks: the menu of a clicked mark or task, the
// mark and tag galleries of its context menus, the mark menus made once, and
// what the canvas view shows for its selected topic's marks.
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
    // The clicked mark of the view's selected topic: its group's pop-up or the mark and tag menu.
    virtual void showMarkMenu() = 0;
    // The tool tip of the mark under the pointer (a tag: the topic's tags of its group).
    virtual void showMarkToolTip() = 0;
};
