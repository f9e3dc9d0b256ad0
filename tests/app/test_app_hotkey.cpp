// The system-wide hot key on a real X server: pressing it from outside,
// keys other clients hold, and probing that never drops our own key.
#include <QGuiApplication>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QtTest>

#include "GCustomShortcut.h"
#include "GlobalShortcut.h"
#include "TestConfigDir.h"
#include "app_helpers.h"

#include <X11/Xlib.h>
#include <X11/keysym.h>
// Xlib macros that collide with Qt names.
#undef Bool
#undef None
#undef Status
#undef Unsorted
#undef CursorShape
#undef KeyPress
#undef KeyRelease
#undef FocusIn
#undef FocusOut
#undef FontChange
#undef Expose
#undef Always
#undef Success

namespace {

// Another X client holding a key on the root window.
class OtherClient
{
public:
    OtherClient() : m_display(XOpenDisplay(nullptr)) {}
    ~OtherClient()
    {
        if (m_display)
            XCloseDisplay(m_display);
    }
    bool grab(KeySym sym, unsigned mods)
    {
        if (!m_display)
            return false;
        s_failed = false;
        auto previous = XSetErrorHandler(onError);
        XGrabKey(m_display, XKeysymToKeycode(m_display, sym), mods, DefaultRootWindow(m_display), True,
                 GrabModeAsync, GrabModeAsync);
        XSync(m_display, False);
        XSetErrorHandler(previous);
        return !s_failed;
    }
    void ungrab(KeySym sym, unsigned mods)
    {
        XUngrabKey(m_display, XKeysymToKeycode(m_display, sym), mods, DefaultRootWindow(m_display));
        XSync(m_display, False);
    }

private:
    static int onError(Display*, XErrorEvent*)
    {
        s_failed = true;
        return 0;
    }
    static bool s_failed;
    Display* m_display;
};
bool OtherClient::s_failed = false;

bool sendKeys(const QString& keys)
{
    return QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), keys}) == 0;
}

} // namespace

class TestAppHotKey : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("needs an X server");
    }
    void init()
    {
        m_config.reset(new TestConfigDir);
        GCustomShortcut::resetInstance();
    }
    void cleanup()
    {
        GCustomShortcut::resetInstance();
        m_config.reset();
    }

    void pressedFromOutside()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
            QSKIP("xdotool not installed");
        GCustomShortcut table;
        table.initDefaults(true);
        QVERIFY(table.hotKey()->isRegistered());
        QVERIFY(GlobalShortcut::isOwnHotKey(seq("Ctrl+Shift+M")));
        QSignalSpy pressed(&table, &GCustomShortcut::hotKeyPress);
        QVERIFY(sendKeys(QStringLiteral("ctrl+shift+m")));
        QTRY_COMPARE(pressed.count(), 1);

        // Switched off: the key is consumed, nothing is reported.
        table.hotKey()->setEnabled(false);
        QVERIFY(sendKeys(QStringLiteral("ctrl+shift+m")));
        QVERIFY(sendKeys(QStringLiteral("ctrl+shift+m")));
        // Keys arrive in order: once a later hot key is in, so are the two above.
        GlobalShortcut marker;
        QVERIFY(marker.setShortcut(seq("Ctrl+Shift+F9")));
        QSignalSpy markerPressed(&marker, &GlobalShortcut::activated);
        QVERIFY(sendKeys(QStringLiteral("ctrl+shift+F9")));
        QTRY_COMPARE(markerPressed.count(), 1);
        QCOMPARE(pressed.count(), 1);
        table.hotKey()->setEnabled(true);
        QVERIFY(sendKeys(QStringLiteral("ctrl+shift+m")));
        QTRY_COMPARE(pressed.count(), 2);
    }

    void keysOfOtherClients()
    {
        OtherClient other;
        QVERIFY(other.grab(XK_F7, ControlMask | Mod1Mask));
        QVERIFY(GlobalShortcut::isTakenBySystem(seq("Ctrl+Alt+F7")));
        GlobalShortcut hotKey;
        QVERIFY(!hotKey.setShortcut(seq("Ctrl+Alt+F7")));
        QVERIFY(!GlobalShortcut::isOwnHotKey(seq("Ctrl+Alt+F7")));
        // A failed registration keeps the key until it is dropped.
        QCOMPARE(hotKey.shortcut(), seq("Ctrl+Alt+F7"));
        QVERIFY(!hotKey.unsetShortcut());
        QVERIFY(hotKey.shortcut().isEmpty());
        other.ungrab(XK_F7, ControlMask | Mod1Mask);

        // A free key answers false and stays free for others.
        QVERIFY(!GlobalShortcut::isTakenBySystem(seq("Ctrl+Alt+F8")));
        QVERIFY(other.grab(XK_F8, ControlMask | Mod1Mask));
        other.ungrab(XK_F8, ControlMask | Mod1Mask);
        // Keys without a native counterpart cannot be held by anyone.
        QVERIFY(!GlobalShortcut::isTakenBySystem(seq("Ctrl+;")));
        QVERIFY(!GlobalShortcut::isTakenBySystem(QString()));
    }

    void ownKeyIsNeverProbedAway()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
            QSKIP("xdotool not installed");
        GCustomShortcut table;
        table.initDefaults(true);
        ShortcutTable t = table.currentTable();
        // A settable command given the hot key's key, and the hot key's own entry.
        t["AddNote"] = ShortcutEntry("Ctrl+Shift+M", true, false);
        t["AddTask"] = ShortcutEntry("Ctrl+Alt+F9", true, false);
        table.refreshConflicts(t);
        QVERIFY(t.value("AddNote").hotConflict);
        QVERIFY(!t.value("AddTask").hotConflict);
        QVERIFY(!t.value("ActivationWindow").hotConflict);
        QCOMPARE(table.setCommandKey("AddNote", "Ctrl+Shift+M"), int(GCustomShortcut::KeyInUse));

        // Still registered: another client cannot take it and pressing it still works.
        QVERIFY(GlobalShortcut::isOwnHotKey(seq("Ctrl+Shift+M")));
        OtherClient other;
        QVERIFY(!other.grab(XK_m, ControlMask | ShiftMask));
        QSignalSpy pressed(&table, &GCustomShortcut::hotKeyPress);
        QVERIFY(sendKeys(QStringLiteral("ctrl+shift+m")));
        QTRY_COMPARE(pressed.count(), 1);

        QVERIFY(table.hotKey()->unsetShortcut());
        QVERIFY(!GlobalShortcut::isOwnHotKey(seq("Ctrl+Shift+M")));
        QVERIFY(other.grab(XK_m, ControlMask | ShiftMask));
    }

    void hotKeyTakenElsewhereIsMarked()
    {
        OtherClient other;
        QVERIFY(other.grab(XK_h, ControlMask | Mod1Mask));
        GCustomShortcut table;
        table.initDefaults(true);
        QCOMPARE(table.setCommandKey("AddTask", "Ctrl+Alt+H"), int(GCustomShortcut::KeyTakenBySystem));
        QVERIFY(table.entry("AddTask")->hotConflict);
        ShortcutTable t = table.currentTable();
        t["ActivationWindow"] = ShortcutEntry("Ctrl+Alt+H", true, false);
        table.refreshConflicts(t);
        QVERIFY(t.value("ActivationWindow").hotConflict);
        // The marked row says what holds the key.
        QVERIFY(table.conflictReason("AddTask", table.currentTable()).contains("held by another program"));
        t["AddNote"] = ShortcutEntry("Ctrl+Shift+M", true, false);
        t["ActivationWindow"] = ShortcutEntry("Ctrl+Shift+M", true, false);
        table.refreshConflicts(t);
        QVERIFY(t.value("AddNote").hotConflict);
        QCOMPARE(table.conflictReason("AddNote", t), "Ctrl+Shift+M is the key of: Activate Window (Hotkey).");
    }

private:
    QScopedPointer<TestConfigDir> m_config;
};

QTEST_MAIN(TestAppHotKey)
#include "test_app_hotkey.moc"
