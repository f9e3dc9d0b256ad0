#pragma once
// The program-wide table of keyboard commands: for each command id its keys,
// whether the user may change them, whether they are switched off and whether
// they collide with something. Keys the user set live in shortcuts.xml in the
// configuration folder. Actions and shortcuts that carry a command (its id as
// their whatsThis) are registered here and follow changes of the table.

#include <QKeySequence>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QStringList>
#include <QVector>

class GlobalShortcut;
class QAction;
class QShortcut;

struct ShortcutEntry
{
    bool canSet = false;
    bool enabled = true;
    bool tmpAction = false;
    bool conflict = false;
    bool hotConflict = false;
    // Portable key texts; the first is the primary key. No key: one empty text.
    QStringList keys;

    ShortcutEntry() = default;
    ShortcutEntry(const QString& key, bool canSet, bool tmpAction);
    ShortcutEntry(const QStringList& keys, bool canSet);

    // "Return" counts as "Enter".
    bool containsKey(const QString& key) const;
    bool operator==(const ShortcutEntry& o) const;
    bool operator!=(const ShortcutEntry& o) const { return !(*this == o); }
};

using ShortcutTable = QMap<QString, ShortcutEntry>;

class GCustomShortcut : public QObject
{
    Q_OBJECT
public:
    // setCommandKey results.
    enum KeyResult { KeyApplied = 0, KeyTakenBySystem = 1, KeyInUse = 2 };
    using DisplayRow = QPair<QString, QString>; // command id ("Separator" for a group title), display name

    // An entry with its id, for callers that set one command at a time.
    struct Entry : ShortcutEntry
    {
        QString id;
        Entry() { canSet = true; }
    };

    explicit GCustomShortcut(QObject* parent = nullptr);
    ~GCustomShortcut() override;

    // The shared table: made on first use with the application as parent and
    // loaded from the configuration folder.
    static GCustomShortcut* instance();
    // The shared table when one exists, else null.
    static GCustomShortcut* existing();
    // Drops the shared table (tests, shut-down); the next instance() reloads it.
    static void resetInstance();
    // The shared table's system-wide hot key, null before the table exists.
    static GlobalShortcut* globalHotKey();

    static bool isHomeMarket();
    // The default keys of this edition (ActivationWindow included), built once.
    static const ShortcutTable& builtInDefaults();

    // ---- registration of the objects that carry commands
    // Shows the command's key in the action's data text; never gives it keys.
    void registerAction(QAction* action, const QString& id);
    // The action owns the command's keys; they are bound at once.
    void applyActionShortcut(QAction* action, const QString& id);
    // The shortcut carries the key at `index` of the command.
    void registerShortcut(QShortcut* shortcut, const QString& id, int index = 0);
    void bindShortcut(QShortcut* shortcut, const QString& id, int index);
    // Binds like bindShortcut without registering (shortcuts of another window
    // that read the table once); true when the table's key was applied.
    bool applyKey(QShortcut* shortcut, const QString& id, int index);
    void updateDisplayActions(const QString& id, const QString& keyText);
    bool isRegistered(const QString& id) const;
    QVector<QObject*> registeredObjects() const;

    // ---- operations on the table
    // Gives the command a new primary key: KeyInUse (marked conflict, objects
    // keep their keys), KeyTakenBySystem (marked hotConflict) or KeyApplied.
    int setCommandKey(const QString& id, const QString& key, bool enabled = true);
    // Pushes the table onto every registered action and shortcut.
    void reapplyAll();
    // The primary key for menus: the first non-empty key; empty for an unknown,
    // disabled or conflicting command.
    QString shortcutText(const QString& id) const;
    // Every key of the command joined by ", " (lists); empty as shortcutText.
    QString keysText(const QString& id) const;
    QString firstShortcutKey(const QString& id) const;
    // The keys the command runs on: the user's for a settable command (none
    // while it is switched off or its key collides), the built-in ones for a
    // fixed one. "Enter" stands for both Enter keys. The one place keys of a
    // command come from: actions, window shortcuts and the full-screen table.
    QList<QKeySequence> commandKeys(const QString& id) const;
    // The command's built-in keys as portable texts (none outside its edition).
    static QStringList defaultKeys(const QString& id);
    // The key at `index` when the table applies it (settable, no conflict,
    // index in range): true and `key` set (empty while disabled).
    bool customKey(const QString& id, int index, QString* key) const;
    // True when an action carries DeleteSelect and its first key is not Shift+Del.
    bool deleteSelectKeyChanged() const;
    bool keyInUse(const QString& id, const QString& key) const;
    static bool keyInUse(const QString& id, const QString& key, const ShortcutTable& table);
    // Ctrl with 1..8 (priorities) and Alt with 1..9 (levels).
    static bool isReservedKey(const QString& key);
    // What a marked command's key collides with, for the row's tool tip; empty when unmarked.
    QString conflictReason(const QString& id, const ShortcutTable& table) const;
    // The command's name as the shortcut table lists it.
    QString displayName(const QString& id) const;
    void refreshConflicts() { refreshConflicts(m_currentTable); }
    void refreshConflicts(ShortcutTable& table);
    void initDefaults(bool reset) { initDefaults(m_currentTable, reset); }
    // Without registerHotKey the system hot key is left as it is.
    void initDefaults(ShortcutTable& table, bool reset, bool registerHotKey = true);

    // ---- shortcuts.xml
    void loadFromFile(const QString& path = QString());
    bool saveToFile(const QString& path = QString()) const;

    // ---- tables
    const QVector<DisplayRow>& displayTable() const { return m_displayTable; }
    const ShortcutTable& currentTable() const { return m_currentTable; }
    void setCurrentTable(const ShortcutTable& table) { m_currentTable = table; }
    const ShortcutTable& defaultTable() const { return m_defaultTable; }
    const ShortcutEntry* entry(const QString& id) const;
    // Sets one command and pushes it onto its registered objects.
    void setEntry(const Entry& entry) { setEntry(entry.id, entry); }
    void setEntry(const QString& id, const ShortcutEntry& entry);

    // "resetCustomShort" after the keys were restored to their defaults,
    // empty after any later key assignment.
    QString resetMarker() const { return m_resetMarker; }
    void setResetMarker(const QString& marker) { m_resetMarker = marker; }

    GlobalShortcut* hotKey() const;

signals:
    void hotKeyPress();

public slots:
    void hotKeyActivated();

private:
    void applyActionKeys(QAction* action, const ShortcutEntry& e);
    void pushEntry(const QString& id);
    void buildDisplayTable();

    QVector<QPointer<QObject>> m_registeredObjects;
    QVector<QPointer<QAction>> m_displayActions;
    QString m_resetMarker;
    QVector<DisplayRow> m_displayTable;
    ShortcutTable m_currentTable;
    ShortcutTable m_defaultTable;
    QPointer<GlobalShortcut> m_hotKey;
};
