#pragma once
// A system-wide hot key: a key combination that reaches the program while
// another application has the focus. Keys are kept as virtual-key codes and
// modifier flags (Shift 4, Ctrl 2, Alt 1, Meta 8); under X11 they are grabbed
// on the root window of a connection of their own.

#include <QHash>
#include <QKeySequence>
#include <QObject>
#include <QPair>

class GlobalShortcut : public QObject
{
    Q_OBJECT
public:
    explicit GlobalShortcut(QObject* parent = nullptr);
    ~GlobalShortcut() override;

    // Registers the first key of the sequence (a key this object held before
    // is dropped first); false for an empty sequence, a key without a native
    // counterpart or a combination the system refused.
    bool setShortcut(const QKeySequence& key);
    // A key text in portable form; an empty text drops the key.
    void setShortcut(const QString& keyText);
    // Drops the registered key; true when the system released one.
    bool unsetShortcut();
    // Whether this program holds the combination as its hot key.
    static bool isOwnHotKey(const QKeySequence& key);
    // Whether the combination cannot be had as a hot key: true for one this
    // program holds (answered from the registry, never probed, so the probe
    // cannot release it) and for one another client holds. False where the
    // system offers no hot keys and for keys without a native counterpart.
    static bool isTakenBySystem(const QKeySequence& key);
    static bool isTakenBySystem(const QString& keyText);
    // Emits activated() of the object when its shortcut is enabled.
    static void activateShortcut(GlobalShortcut* hotKey);

    int key() const { return m_key; }
    int mods() const { return m_mods; }
    QKeySequence shortcut() const { return m_key ? QKeySequence(m_key | m_mods) : QKeySequence(); }
    bool isRegistered() const { return m_registered; }
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool on) { m_enabled = on; }

    static quint32 toNativeKey(int qtKey);
    static quint32 toNativeModifiers(Qt::KeyboardModifiers mods);
    static int virtualKeyToQtKey(quint32 virtualKey);
    // Id of a registered pair: key XOR flags, or the next free id when another
    // pair already holds that value (XOR alone makes Ctrl+A and Alt+B share one).
    static int hotKeyId(quint32 key, quint32 mods);
    static void releaseHotKeyId(quint32 key, quint32 mods);

    // A hot key arrived: emits activated() of its shortcut when enabled.
    // True when the pair is one of ours (also when disabled: it is consumed).
    static bool deliver(quint32 key, quint32 mods);
    static GlobalShortcut* registered(quint32 key, quint32 mods);

    // The system side; false where hot keys are not available.
    static bool registerNativeHotKey(quint32 key, quint32 mods);
    static bool unregisterNativeHotKey(quint32 key, quint32 mods);
    // True only when another client holds the combination; leaves it free otherwise.
    static bool nativeHotKeyTaken(quint32 key, quint32 mods);
    static bool isNativeAvailable();

signals:
    void activated();

private:
    static bool nativePair(const QKeySequence& key, quint32* vk, quint32* flags);
    int m_key = 0;
    int m_mods = 0;
    quint32 m_nativeKey = 0;
    quint32 m_nativeMods = 0;
    bool m_enabled = true;
    bool m_registered = false;
};
