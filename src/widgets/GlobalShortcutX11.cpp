// System side of the hot keys under X11: key grabs on the root window of a
// display connection of our own, read through a socket notifier.
#include "GlobalShortcut.h"

#include <QGuiApplication>
#include <QSocketNotifier>

#ifdef RF_HAVE_X11
#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace {
bool g_grabFailed = false;

int grabErrorHandler(Display*, XErrorEvent* e)
{
    if (e->error_code == BadAccess)
        g_grabFailed = true;
    return 0;
}

KeySym keysymOf(quint32 vk)
{
    if (vk >= 65 && vk <= 90)
        return XK_a + (vk - 65);
    if (vk >= 48 && vk <= 57)
        return XK_0 + (vk - 48);
    if (vk >= 112 && vk <= 135)
        return XK_F1 + (vk - 112);
    switch (vk) {
    case 32: return XK_space;
    case 106: return XK_KP_Multiply;
    case 107: return XK_KP_Add;
    case 108: return XK_KP_Separator;
    case 109: return XK_KP_Subtract;
    case 111: return XK_KP_Divide;
    case 27: return XK_Escape;
    case 9: return XK_Tab;
    case 8: return XK_BackSpace;
    case 13: return XK_Return;
    case 45: return XK_Insert;
    case 46: return XK_Delete;
    case 19: return XK_Pause;
    case 42: return XK_Print;
    case 12: return XK_Clear;
    case 36: return XK_Home;
    case 35: return XK_End;
    case 37: return XK_Left;
    case 38: return XK_Up;
    case 39: return XK_Right;
    case 40: return XK_Down;
    case 33: return XK_Prior;
    case 34: return XK_Next;
    default: return NoSymbol;
    }
}

quint32 vkOf(KeySym sym)
{
    if (sym >= XK_a && sym <= XK_z)
        return quint32(65 + (sym - XK_a));
    if (sym >= XK_A && sym <= XK_Z)
        return quint32(65 + (sym - XK_A));
    for (quint32 vk = 1; vk < 136; ++vk)
        if (keysymOf(vk) == sym)
            return vk;
    return 0;
}

unsigned maskOf(quint32 flags)
{
    unsigned m = 0;
    if (flags & 4)
        m |= ShiftMask;
    if (flags & 2)
        m |= ControlMask;
    if (flags & 1)
        m |= Mod1Mask;
    if (flags & 8)
        m |= Mod4Mask;
    return m;
}

quint32 flagsOf(unsigned state)
{
    quint32 f = 0;
    if (state & ShiftMask)
        f |= 4;
    if (state & ControlMask)
        f |= 2;
    if (state & Mod1Mask)
        f |= 1;
    if (state & Mod4Mask)
        f |= 8;
    return f;
}

// Caps Lock and Num Lock must not stop a hot key.
const unsigned kLockMasks[] = {0, LockMask, Mod2Mask, LockMask | Mod2Mask};

class X11HotKeys : public QObject
{
public:
    static X11HotKeys* instance()
    {
        static X11HotKeys* backend = nullptr;
        static bool tried = false;
        if (!tried) {
            tried = true;
            if (QGuiApplication::platformName() == QLatin1String("xcb"))
                if (Display* d = XOpenDisplay(nullptr))
                    backend = new X11HotKeys(d);
        }
        return backend;
    }

    enum GrabResult { NoKey, Refused, Done };
    bool grab(quint32 vk, quint32 flags, bool on) { return grabKey(vk, flags, on) == Done; }
    GrabResult grabKey(quint32 vk, quint32 flags, bool on)
    {
        const KeySym sym = keysymOf(vk);
        const KeyCode code = sym == NoSymbol ? 0 : XKeysymToKeycode(m_display, sym);
        if (!code)
            return NoKey;
        const Window root = DefaultRootWindow(m_display);
        XSync(m_display, False);
        g_grabFailed = false;
        auto previous = XSetErrorHandler(grabErrorHandler);
        for (unsigned lock : kLockMasks) {
            if (on)
                XGrabKey(m_display, code, maskOf(flags) | lock, root, True, GrabModeAsync, GrabModeAsync);
            else
                XUngrabKey(m_display, code, maskOf(flags) | lock, root);
        }
        XSync(m_display, False);
        XSetErrorHandler(previous);
        if (on && g_grabFailed) {
            for (unsigned lock : kLockMasks)
                XUngrabKey(m_display, code, maskOf(flags) | lock, root);
            XSync(m_display, False);
            return Refused;
        }
        return Done;
    }

private:
    explicit X11HotKeys(Display* d)
        : QObject(QCoreApplication::instance()), m_display(d)
    {
        XSelectInput(m_display, DefaultRootWindow(m_display), KeyPressMask);
        m_notifier = new QSocketNotifier(ConnectionNumber(m_display), QSocketNotifier::Read, this);
        connect(m_notifier, &QSocketNotifier::activated, this, [this] { readEvents(); });
    }
    void readEvents()
    {
        while (XPending(m_display)) {
            XEvent ev;
            XNextEvent(m_display, &ev);
            if (ev.type != KeyPress)
                continue;
            const KeySym sym = XLookupKeysym(&ev.xkey, 0);
            if (const quint32 vk = vkOf(sym))
                GlobalShortcut::deliver(vk, flagsOf(ev.xkey.state));
        }
    }
    Display* m_display;
    QSocketNotifier* m_notifier = nullptr;
};
}

bool GlobalShortcut::isNativeAvailable()
{
    return X11HotKeys::instance() != nullptr;
}

bool GlobalShortcut::registerNativeHotKey(quint32 key, quint32 mods)
{
    X11HotKeys* b = X11HotKeys::instance();
    return b && b->grab(key, mods, true);
}

bool GlobalShortcut::unregisterNativeHotKey(quint32 key, quint32 mods)
{
    X11HotKeys* b = X11HotKeys::instance();
    return b && b->grab(key, mods, false);
}

bool GlobalShortcut::nativeHotKeyTaken(quint32 key, quint32 mods)
{
    X11HotKeys* b = X11HotKeys::instance();
    if (!b)
        return false;
    // Only a grab that succeeded is undone: a refused one belongs to someone else.
    switch (b->grabKey(key, mods, true)) {
    case X11HotKeys::Refused:
        return true;
    case X11HotKeys::Done:
        b->grab(key, mods, false);
        return false;
    default:
        return false;
    }
}

#else

bool GlobalShortcut::isNativeAvailable()
{
    return false;
}

bool GlobalShortcut::registerNativeHotKey(quint32, quint32)
{
    return false;
}

bool GlobalShortcut::unregisterNativeHotKey(quint32, quint32)
{
    return false;
}

bool GlobalShortcut::nativeHotKeyTaken(quint32, quint32)
{
    return false;
}

#endif
