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

    // Registers the combination (an empty sequence unregisters); false when
    // the key has no virtual key or the system refused it.
    bool setShortcut(const QKeySequence& key);
    QKeySequence shortcut() const { return m_key; }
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
    static bool isNativeAvailable();

signals:
    void activated();

private:
    void unregisterCurrent();
    QKeySequence m_key;
    quint32 m_nativeKey = 0;
    quint32 m_nativeMods = 0;
    bool m_enabled = true;
    bool m_registered = false;
};
