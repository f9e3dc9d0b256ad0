// Custom-keyed commands without a shortcut of their own: the generic window
// shortcuts that run them by the shortcut's id.
#pragma once

#include <utility>
#include <vector>

#include "AppFrame.h"

class QKeySequence;

// Slot name and argument count of each command of the table.
std::vector<std::pair<const char*, int>> shortcutCommandSlots();

class ShortcutCommands : public FrameCommands
{
    Q_OBJECT
public:
    explicit ShortcutCommands(AppFrame& frame) : FrameCommands(frame) {}

    // Window shortcuts of the user-keyed commands nobody else carries.
    void createCommandShortcuts();
    // An enabled window shortcut or action of the window already has the key.
    bool windowCarriesKey(const QKeySequence& key) const;

public slots:
    // Runs the command of the activating shortcut's id.
    void shortcutActivated();
    // Whether shortcutActivated runs the command: a generic shortcut of any other
    // command would only take its key away from the canvas.
    bool takesShortcutCommand(const QString& id) const;
};
