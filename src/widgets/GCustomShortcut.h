#pragma once
// The program-wide custom-shortcut table: command identifiers with the keys
// the user gave them (shortcuts.xml in the configuration folder), applied to
// the window shortcuts registered under those identifiers.

#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QStringList>

class QAction;
class QShortcut;

class GCustomShortcut : public QObject
{
    Q_OBJECT
public:
    struct Entry
    {
        QString id;
        QStringList keys;        // portable key texts, first key first
        bool canSet = true;
        bool enabled = true;
        bool conflict = false;
        bool hotConflict = false;
    };

    explicit GCustomShortcut(QObject* parent = nullptr);

    // The shared table, loaded from the configuration folder on first use.
    static GCustomShortcut* instance();
    // Drops the shared table (tests, shut-down); the next instance() reloads it.
    static void resetInstance();

    // Reads shortcuts.xml (or `path`); false when the file is missing or damaged
    // (the table then keeps the built-in defaults only).
    bool load(const QString& path = QString());
    bool save(const QString& path = QString()) const;

    const Entry* entry(const QString& id) const;
    QList<Entry> entries() const { return m_entries.values(); }
    // Adds or replaces an entry and re-applies its keys to the registered shortcuts.
    void setEntry(const Entry& entry);

    // Built-in default keys of every command that has one.
    static QMap<QString, QStringList> defaultKeys();

    // The entry's key at keyIndex when it may be applied (CanSet, no conflict
    // mark, index in range): true and `key` set (empty when the entry is disabled).
    bool customKey(const QString& id, int keyIndex, QString* key) const;
    // Gives the shortcut the custom key of the command when there is one.
    bool applyKey(QShortcut* shortcut, const QString& id, int keyIndex);
    // Names the shortcut after the command, remembers it and applies the key.
    void registerShortcut(QShortcut* shortcut, const QString& id, int keyIndex = 0);
    // Records the action under the command (its whatsThis) and, when the table
    // holds an applicable entry, gives it that entry's keys and menu text
    // ("\t" + first key); later changes of the entry follow.
    void applyActionShortcut(QAction* action, const QString& id);
    // Records the action under the command without touching its keys.
    void registerAction(QAction* action, const QString& id);
    // First key of the command, or "".
    QString shortcutText(const QString& id) const;
    // The key last applied for the command ("" when none was).
    QString appliedKey(const QString& id) const { return m_applied.value(id); }
    // True when "DeleteSelect" has a key and its first key is not Shift+Del.
    bool deleteKeyChanged() const;
    // "resetCustomShort" once the keys were restored to their defaults in this run.
    QString state() const { return m_state; }
    void setState(const QString& state) { m_state = state; }

signals:
    void changed(const QString& id);

private:
    QMap<QString, Entry> m_entries;
    QMap<QString, QString> m_applied;
    struct Registered
    {
        QPointer<QShortcut> shortcut;
        QString id;
        int keyIndex = 0;
    };
    QList<Registered> m_registered;
    QString m_state;
    bool applyActionKeys(QAction* action, const QString& id);
    struct RegisteredAction
    {
        QPointer<QAction> action;
        QString id;
        bool bind = true;
    };
    QList<RegisteredAction> m_actions;
};
