/*
 * Keeps tables of pages, groups, menus and commands by id. Groups and commands may arrive in
 * either order: withGroup either fills a group at once or parks the entry in m_pending, which
 * addGroup later empties for that id. Running, listing and binding commands skip those whose
 * context object is gone. bind looks the command up when it is called, so the command has to be
 * added first.
 */
#include "CommandEntries.h"

#include <QAction>
#include <QMenu>
#include <QShortcut>

#include "GCustomShortcut.h"
#include "QtitanRibbon.h"

CommandEntries::CommandEntries(QObject* parent)
    : QObject(parent)
{
}

CommandEntries::~CommandEntries() = default;

void CommandEntries::addPage(const QString& id, Qtitan::RibbonPage* page)
{
    m_pages.insert(id, page);
}

void CommandEntries::addGroup(const QString& id, Qtitan::RibbonGroup* group)
{
    // A repeated id keeps its first place in the order, while the pointer below is replaced.
    if (!m_groups.contains(id))
        m_groupOrder << id;
    m_groups.insert(id, group);
    if (!group)
        return;
    // The list is taken over and cleared first because add may call withGroup again and append to
    // m_pending. Entries for other ids go back in their old order, and those whose context has
    // died are dropped.
    const QList<PendingEntries> pending = m_pending;
    m_pending.clear();
    for (const PendingEntries& p : pending) {
        if (p.group != id)
            m_pending << p;
        else if (p.context)
            p.add(group);
    }
}

void CommandEntries::withGroup(const QString& id, QObject* context, std::function<void(Qtitan::RibbonGroup*)> add)
{
    if (Qtitan::RibbonGroup* g = group(id))
        add(g);
    else
        m_pending << PendingEntries{id, context, std::move(add)};
}

void CommandEntries::addMenu(const QString& id, QMenu* menu)
{
    m_menus.insert(id, menu);
}

QMenu* CommandEntries::menu(const QString& id) const
{
    return m_menus.value(id);
}

Qtitan::RibbonPage* CommandEntries::page(const QString& id) const
{
    return m_pages.value(id);
}

Qtitan::RibbonGroup* CommandEntries::group(const QString& id) const
{
    return m_groups.value(id);
}

QStringList CommandEntries::groupIds() const
{
    return m_groupOrder;
}

void CommandEntries::addCommand(const QString& id, QObject* context, std::function<void()> run)
{
    m_commands.insert(id, Command{context, std::move(run), nullptr});
    emit commandsChanged();
}

void CommandEntries::addCommand(const QString& id, QAction* action)
{
    m_commands.insert(id, Command{action, [action] { action->trigger(); }, action});
    emit commandsChanged();
}

void CommandEntries::removeCommand(const QString& id)
{
    if (m_commands.remove(id))
        emit commandsChanged();
}

const CommandEntries::Command* CommandEntries::find(const QString& id) const
{
    const auto it = m_commands.constFind(id);
    // A dead context leaves its row in the table, but callers see it as absent. The returned
    // pointer is into the hash, so it holds only until the table changes.
    if (it == m_commands.constEnd() || !it->context)
        return nullptr;
    return &*it;
}

bool CommandEntries::hasCommand(const QString& id) const
{
    return find(id) != nullptr;
}

QAction* CommandEntries::action(const QString& id) const
{
    const Command* c = find(id);
    return c ? c->action.data() : nullptr;
}

bool CommandEntries::run(const QString& id) const
{
    const Command* c = find(id);
    if (!c)
        return false;
    // A copy: the command may replace itself while it runs.
    const std::function<void()> run = c->run;
    run();
    return true;
}

QStringList CommandEntries::commandIds() const
{
    QStringList ids;
    for (auto it = m_commands.constBegin(); it != m_commands.constEnd(); ++it)
        if (it->context)
            ids << it.key();
    ids.sort();
    return ids;
}

QList<QKeySequence> CommandEntries::keys(const QString& id) const
{
    return GCustomShortcut::instance()->commandKeys(id);
}

bool CommandEntries::bind(QAction* action, const QString& id)
{
    const Command* c = find(id);
    if (!action || !c)
        return false;
    // The connection gets its own copy of the function and ends when the context is destroyed.
    connect(action, &QAction::triggered, c->context.data(), c->run);
    return true;
}

bool CommandEntries::bind(QShortcut* shortcut, const QString& id)
{
    const Command* c = find(id);
    if (!shortcut || !c)
        return false;
    connect(shortcut, &QShortcut::activated, c->context.data(), c->run);
    return true;
}
