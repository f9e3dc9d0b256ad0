#pragma once
// The window's commands by id, the way an action manager keeps them: the
// window makes the ribbon's pages and groups and names them by id, in their
// order; each commands object gives the groups it owns their title, icon and
// entries, and adds its commands to the table, when it is made. The ids are
// the ones saved custom shortcut files use.
// Reached through the frame: frame.get<CommandEntries>().
#include <QHash>
#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <type_traits>

class QAction;
class QMenu;
class QShortcut;
namespace Qtitan {
class RibbonPage;
class RibbonGroup;
}

class CommandEntries : public QObject
{
    Q_OBJECT
public:
    explicit CommandEntries(QObject* parent = nullptr);
    ~CommandEntries() override;

    // ---- the pages and groups the window makes
    void addPage(const QString& id, Qtitan::RibbonPage* page);
    void addGroup(const QString& id, Qtitan::RibbonGroup* group);
    // Null when the window made none of that id.
    Qtitan::RibbonPage* page(const QString& id) const;
    Qtitan::RibbonGroup* group(const QString& id) const;
    QStringList groupIds() const;
    // Adds a commands object's entries to the group of that id: now when the
    // window made it already, else as soon as it does (while context lives).
    void withGroup(const QString& id, QObject* context, std::function<void(Qtitan::RibbonGroup*)> add);
    // A menu of the window's that a group's entry opens, by id; null when none.
    void addMenu(const QString& id, QMenu* menu);
    QMenu* menu(const QString& id) const;

    // ---- commands
    // A command run by the given function while context lives; a second
    // command of the same id replaces the first.
    void addCommand(const QString& id, QObject* context, std::function<void()> run);
    template <class R>
    void addCommand(const QString& id, R* receiver, void (R::*slot)())
    {
        addCommand(id, receiver, [receiver, slot] { (receiver->*slot)(); });
    }
    // A command whose entry is that action: running it triggers the action.
    void addCommand(const QString& id, QAction* action);
    void removeCommand(const QString& id);
    bool hasCommand(const QString& id) const;
    // The action of a command added with one; null otherwise.
    QAction* action(const QString& id) const;
    // Runs the command; false when there is none of that id.
    bool run(const QString& id) const;
    QStringList commandIds() const;
    // The command's keys: the user's from the saved shortcut file, else its
    // default; both come from the one key table (GCustomShortcut).
    QList<QKeySequence> keys(const QString& id) const;

    // The sender's signal runs the command of that id. False, and nothing is
    // connected, when there is no such command: the caller leaves its entry out.
    bool bind(QAction* action, const QString& id);
    bool bind(QShortcut* shortcut, const QString& id);

signals:
    // A command was added or removed.
    void commandsChanged();

private:
    struct Command
    {
        QPointer<QObject> context;
        std::function<void()> run;
        QPointer<QAction> action;
    };
    const Command* find(const QString& id) const;

    QHash<QString, QPointer<Qtitan::RibbonPage>> m_pages;
    QHash<QString, QPointer<Qtitan::RibbonGroup>> m_groups;
    QStringList m_groupOrder;
    struct PendingEntries
    {
        QString group;
        QPointer<QObject> context;
        std::function<void(Qtitan::RibbonGroup*)> add;
    };
    QList<PendingEntries> m_pending;
    QHash<QString, QPointer<QMenu>> m_menus;
    QHash<QString, Command> m_commands;
};
