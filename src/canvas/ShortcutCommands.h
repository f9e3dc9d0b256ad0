// Custom-keyed commands without a shortcut of their own: the generic window
// shortcuts that run them by the shortcut's id.
#pragma once

#include <QKeySequence>
#include <QSet>
#include <QStringList>

#include "AppFrame.h"
#include "GenericShortcutCommands.h"

class MdiView;

// The ids of the commands the generic shortcuts run.
QStringList shortcutCommandIds();

class ShortcutCommands : public FrameCommands, public GenericShortcutCommands
{
    Q_OBJECT
public:
    using Provided = Provides<GenericShortcutCommands>;
    explicit ShortcutCommands(AppFrame& frame) : FrameCommands(frame) {}

    // Window shortcuts of the user-keyed commands nobody else carries.
    void createCommandShortcuts();
    // The keys the window's shortcuts and actions carry, enabled or not.
    QSet<QKeySequence> windowKeys() const;
    // Gives the full-screen view the keys of the window's commands that run
    // there (after its own tools, whose commands `done` holds).
    void addFullScreenKeys(MdiView* view, QSet<QString>& done);

public slots:
    // Runs the command of the activating shortcut's id.
    void shortcutActivated();

public:
    // Whether shortcutActivated runs the command: a generic shortcut of any other
    // command would only take its key away from the canvas.
    bool takesShortcutCommand(const QString& id) const override;
    // Runs the command of that id through the window's command table.
    void runShortcutCommand(const QString& id) override;
};
