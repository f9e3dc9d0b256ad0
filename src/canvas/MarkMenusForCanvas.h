#pragma once
// What the canvas asks of the marks when a mark or a task is clicked.
class JXMark;
class QMenu;

class MarkMenusForCanvas
{
public:
    virtual ~MarkMenusForCanvas() = default;
    // The mark context menu built for that mark (null: the task dates); null: no menu.
    virtual QMenu* markMenuFor(JXMark* mark, bool task) = 0;
};
