#include "GlobalShortcut.h"

#include "RuningLog.h"

#include <QMap>

namespace {
using Pair = QPair<quint32, quint32>;
QHash<Pair, GlobalShortcut*>& table()
{
    static QHash<Pair, GlobalShortcut*> t;
    return t;
}
QMap<int, Pair>& ids()
{
    static QMap<int, Pair> m;
    return m;
}
}

GlobalShortcut::GlobalShortcut(QObject* parent)
    : QObject(parent)
{
}

GlobalShortcut::~GlobalShortcut()
{
    unsetShortcut();
}

quint32 GlobalShortcut::toNativeModifiers(Qt::KeyboardModifiers mods)
{
    quint32 out = 0;
    if (mods & Qt::ShiftModifier)
        out |= 4;
    if (mods & Qt::ControlModifier)
        out |= 2;
    if (mods & Qt::AltModifier)
        out |= 1;
    if (mods & Qt::MetaModifier)
        out |= 8;
    return out;
}

quint32 GlobalShortcut::toNativeKey(int key)
{
    if ((key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_Z))
        return quint32(key);
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return quint32(112 + (key - Qt::Key_F1));
    switch (key) {
    case Qt::Key_Space: return 32;
    case Qt::Key_Asterisk: return 106;
    case Qt::Key_Plus: return 107;
    case Qt::Key_Comma: return 108;
    case Qt::Key_Minus: return 109;
    case Qt::Key_Slash: return 111;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return 9;
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    case Qt::Key_Pause: return 19;
    case Qt::Key_Print: return 42;
    case Qt::Key_Clear: return 12;
    case Qt::Key_Home: return 36;
    case Qt::Key_End: return 35;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    default: return 0;
    }
}

int GlobalShortcut::virtualKeyToQtKey(quint32 vk)
{
    if ((vk >= 48 && vk <= 57) || (vk >= 65 && vk <= 90))
        return int(vk);
    if (vk >= 112 && vk <= 123)
        return Qt::Key_F1 + int(vk - 112);
    switch (vk) {
    case 8: return Qt::Key_Backspace;
    case 9: return Qt::Key_Tab;
    case 12: return Qt::Key_Clear;
    case 13: return Qt::Key_Enter;
    case 19: return Qt::Key_Pause;
    case 27: return Qt::Key_Escape;
    case 32: return Qt::Key_Space;
    case 33: return Qt::Key_PageUp;
    case 34: return Qt::Key_PageDown;
    case 35: return Qt::Key_End;
    case 36: return Qt::Key_Home;
    case 37: return Qt::Key_Left;
    case 38: return Qt::Key_Up;
    case 39: return Qt::Key_Right;
    case 40: return Qt::Key_Down;
    case 42: return Qt::Key_Print;
    case 45: return Qt::Key_Insert;
    case 46: return Qt::Key_Delete;
    case 106: return '*';
    case 107: return '+';
    case 108:
    case 188: return ',';
    case 109:
    case 189: return '-';
    case 111:
    case 191: return '/';
    case 186: return ';';
    case 187: return '=';
    case 190: return '.';
    case 192: return '`';
    case 219: return '[';
    case 220: return '\\';
    case 221: return ']';
    case 222: return '\'';
    default: return 0;
    }
}

int GlobalShortcut::hotKeyId(quint32 key, quint32 mods)
{
    const Pair pair(key, mods);
    for (auto it = ids().cbegin(); it != ids().cend(); ++it)
        if (it.value() == pair)
            return it.key();
    int id = int(key ^ mods);
    while (ids().contains(id))
        ++id;
    ids().insert(id, pair);
    return id;
}

void GlobalShortcut::releaseHotKeyId(quint32 key, quint32 mods)
{
    const Pair pair(key, mods);
    for (auto it = ids().begin(); it != ids().end(); ++it)
        if (it.value() == pair) {
            ids().erase(it);
            return;
        }
}

GlobalShortcut* GlobalShortcut::registered(quint32 key, quint32 mods)
{
    return table().value(Pair(key, mods), nullptr);
}

void GlobalShortcut::activateShortcut(GlobalShortcut* hotKey)
{
    if (hotKey && hotKey->m_enabled)
        emit hotKey->activated();
}

bool GlobalShortcut::deliver(quint32 key, quint32 mods)
{
    GlobalShortcut* s = registered(key, mods);
    if (!s)
        return false;
    activateShortcut(s);
    return true;
}

bool GlobalShortcut::nativePair(const QKeySequence& key, quint32* vk, quint32* flags)
{
    if (key.isEmpty())
        return false;
    const int combined = key[0];
    const int qtKey = combined & ~int(Qt::KeyboardModifierMask);
    if (!qtKey)
        return false;
    *vk = toNativeKey(qtKey);
    *flags = toNativeModifiers(Qt::KeyboardModifiers(combined & int(Qt::KeyboardModifierMask)));
    return true;
}

bool GlobalShortcut::unsetShortcut()
{
    if (!m_key)
        return false;
    bool released = false;
    if (m_registered) {
        const Pair pair(m_nativeKey, m_nativeMods);
        released = unregisterNativeHotKey(m_nativeKey, m_nativeMods);
        if (table().value(pair) == this)
            table().remove(pair);
        releaseHotKeyId(m_nativeKey, m_nativeMods);
        m_registered = false;
    }
    m_key = 0;
    m_mods = 0;
    m_nativeKey = 0;
    m_nativeMods = 0;
    return released;
}

bool GlobalShortcut::setShortcut(const QKeySequence& key)
{
    if (m_registered)
        unsetShortcut();
    m_key = key.isEmpty() ? 0 : key[0] & ~int(Qt::KeyboardModifierMask);
    m_mods = key.isEmpty() ? 0 : key[0] & int(Qt::KeyboardModifierMask);
    quint32 vk = 0;
    quint32 flags = 0;
    if (!nativePair(key, &vk, &flags))
        return false;
    m_nativeKey = vk;
    m_nativeMods = flags;
    // Another of our objects holds the pair: the system would refuse it too.
    if (!vk || table().contains(Pair(vk, flags)))
        return false;
    hotKeyId(vk, flags);
    if (!registerNativeHotKey(vk, flags)) {
        releaseHotKeyId(vk, flags);
        RuningLog::log(QStringLiteral("hot key not registered: ") + key.toString(QKeySequence::PortableText));
        return false;
    }
    table().insert(Pair(vk, flags), this);
    m_registered = true;
    return true;
}

void GlobalShortcut::setShortcut(const QString& keyText)
{
    if (keyText.isEmpty())
        unsetShortcut();
    else
        setShortcut(QKeySequence::fromString(keyText, QKeySequence::PortableText));
}

bool GlobalShortcut::isOwnHotKey(const QKeySequence& key)
{
    quint32 vk = 0;
    quint32 flags = 0;
    return nativePair(key, &vk, &flags) && table().contains(Pair(vk, flags));
}

bool GlobalShortcut::isTakenBySystem(const QKeySequence& key)
{
    quint32 vk = 0;
    quint32 flags = 0;
    if (!nativePair(key, &vk, &flags))
        return false;
    if (table().contains(Pair(vk, flags)))
        return true;
    if (!vk)
        return false;
    return nativeHotKeyTaken(vk, flags);
}

bool GlobalShortcut::isTakenBySystem(const QString& keyText)
{
    if (keyText.isEmpty())
        return false;
    return isTakenBySystem(QKeySequence::fromString(keyText, QKeySequence::PortableText));
}
