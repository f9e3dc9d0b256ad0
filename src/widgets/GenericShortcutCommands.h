#pragma once
// What the shortcut table needs of the window's generic shortcuts: the
// custom-keyed commands nobody carries get a window shortcut that runs them by id.
class QString;

class GenericShortcutCommands
{
public:
    virtual ~GenericShortcutCommands() = default;
    // Whether a generic window shortcut runs the command of that id.
    virtual bool takesShortcutCommand(const QString& id) const = 0;
    // Runs the command of that id (nothing once the keys were reset in this run).
    virtual void runShortcutCommand(const QString& id) = 0;
};
