// System-wide hot keys: key and modifier conversion, ids and delivery.
#include <QGuiApplication>
#include <QtTest>

#include "GCustomShortcut.h"
#include "GlobalShortcut.h"
#include "TestConfigDir.h"

// Checks the static conversions and the id bookkeeping of GlobalShortcut without pressing a key.
// The ids live in state shared by the whole program, so a case that asks for one releases it
// again.
class TestAppHotKeys : public QObject
{
    Q_OBJECT
private slots:
    void modifiersAndKeys_data()
    {
        QTest::addColumn<QKeySequence>("key");
        QTest::addColumn<quint32>("virtualKey");
        QTest::addColumn<quint32>("flags");
        // The flags add up: Ctrl counts 2 and Shift 4, which gives 6.
        QTest::newRow("ctrl+shift+m") << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_M) << 77u << 6u;
        QTest::newRow("alt+meta+f12") << QKeySequence(Qt::ALT | Qt::META | Qt::Key_F12) << 123u << 9u;
        // The distance between function keys is kept: F12 is 123, so F24 is 123 + 12 = 135.
        QTest::newRow("f24") << QKeySequence(Qt::Key_F24) << 135u << 0u;
        QTest::newRow("f25 has no virtual key") << QKeySequence(Qt::Key_F25) << 0u << 0u;
        QTest::newRow("minus is the keypad one") << QKeySequence(Qt::CTRL | Qt::Key_Minus) << 109u << 2u;
        QTest::newRow("enter") << QKeySequence(Qt::Key_Enter) << 13u << 0u;
        QTest::newRow("page down") << QKeySequence(Qt::Key_PageDown) << 34u << 0u;
        QTest::newRow("print") << QKeySequence(Qt::Key_Print) << 42u << 0u;
        QTest::newRow("semicolon has none") << QKeySequence(Qt::Key_Semicolon) << 0u << 0u;
    }
    void modifiersAndKeys()
    {
        QFETCH(QKeySequence, key);
        QFETCH(quint32, virtualKey);
        QFETCH(quint32, flags);
        // A QKeySequence entry holds key and modifiers in one number; the mask below splits them,
        // as each has its own conversion.
        const int combined = key[0];
        QCOMPARE(GlobalShortcut::toNativeKey(combined & ~int(Qt::KeyboardModifierMask)), virtualKey);
        QCOMPARE(GlobalShortcut::toNativeModifiers(Qt::KeyboardModifiers(combined & int(Qt::KeyboardModifierMask))),
                 flags);
    }

    void virtualKeysBack_data()
    {
        QTest::addColumn<quint32>("virtualKey");
        QTest::addColumn<int>("qtKey");
        // Two virtual keys lead to the same minus, while the way from Qt to native picks 109
        // alone, so a round trip from 189 does not end where it began.
        QTest::newRow("keypad minus") << 109u << int('-');
        QTest::newRow("main minus") << 189u << int('-');
        QTest::newRow("return is enter") << 13u << int(Qt::Key_Enter);
        QTest::newRow("f12") << 123u << int(Qt::Key_F12);
        // The way back covers less than the way there: F24 converts to 135, yet 124 comes back as
        // 0, which stands for no key.
        QTest::newRow("f13 unknown") << 124u << 0;
        QTest::newRow("backslash") << 220u << int('\\');
        QTest::newRow("letter") << 77u << int(Qt::Key_M);
        QTest::newRow("unknown") << 255u << 0;
    }
    void virtualKeysBack()
    {
        QFETCH(quint32, virtualKey);
        QFETCH(int, qtKey);
        QCOMPARE(GlobalShortcut::virtualKeyToQtKey(virtualKey), qtKey);
    }

    void idsStayUniqueAcrossModifierSets()
    {
        // Ctrl+Shift+M keeps the id 77 ^ 6.
        QCOMPARE(GlobalShortcut::hotKeyId(77, 6), 75);
        // Ctrl+A and Alt+B share 65 ^ 2 == 66 ^ 1; the second gets its own id.
        const int ctrlA = GlobalShortcut::hotKeyId(65, 2);
        // 65 ^ 2 and 66 ^ 1 are both 67, so here the plain formula cannot be the answer.
        const int altB = GlobalShortcut::hotKeyId(66, 1);
        QVERIFY(ctrlA != altB);
        // Asking again for a pair that holds an id returns that id, even after a clash.
        QCOMPARE(GlobalShortcut::hotKeyId(65, 2), ctrlA);
        GlobalShortcut::releaseHotKeyId(65, 2);
        GlobalShortcut::releaseHotKeyId(66, 1);
        GlobalShortcut::releaseHotKeyId(77, 6);
    }

    void unknownPairsAreNotConsumed()
    {
        QVERIFY(!GlobalShortcut::deliver(77, 6));
        GlobalShortcut s;
        // F25 converts to virtual key 0, so setting it fails, and the pair 0 and 0 must not be
        // left behind as registered.
        QVERIFY(!s.setShortcut(QKeySequence(Qt::Key_F25)));
        QVERIFY(!GlobalShortcut::registered(0, 0));
    }

    void noHotKeysWithoutAnXServer()
    {
        if (QGuiApplication::platformName() != QLatin1String("offscreen"))
            QSKIP("runs on the offscreen platform");
        GlobalShortcut s;
        QVERIFY(!s.setShortcut(QKeySequence()));
        QVERIFY(!s.setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_M)));
        QVERIFY(!s.isRegistered());
        QVERIFY(!GlobalShortcut::isTakenBySystem(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_M)));
        s.setShortcut(QString());
        QVERIFY(s.shortcut().isEmpty());
        // Nothing is marked as held by another program.
        GCustomShortcut table;
        table.initDefaults(true);
        ShortcutTable t = table.currentTable();
        table.refreshConflicts(t);
        for (auto it = t.cbegin(); it != t.cend(); ++it)
            QVERIFY2(!it->hotConflict, qPrintable(it.key()));
    }
};

QTEST_MAIN(TestAppHotKeys)
#include "test_app_hotkeys.moc"
