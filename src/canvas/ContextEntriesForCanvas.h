#pragma once
// The entries of the canvas's context menus that commands above the canvas
// own: their own actions, so that a menu shows the ribbon's state and keys.
class QAction;

class ContextEntriesForCanvas
{
public:
    enum Entry { Mark, Tag, Comment, Clipart, Formula, TraverseTopic, CreateSlide };
    virtual ~ContextEntriesForCanvas() = default;
    // Null while its owner has not made it.
    virtual QAction* contextEntry(Entry entry) const = 0;
};
