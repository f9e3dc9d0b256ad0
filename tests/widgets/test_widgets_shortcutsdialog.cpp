// The custom-shortcuts editor: key capture, the row menu, restore, OK and cancel.
#include "CustomRClickMenu.h"
#include "GCustomShortcut.h"
#include "GlobalShortcut.h"
#include "ModalResponder.h"
#include "ShortcutsDialog.h"
#include "TableSCWidget.h"
#include "TestConfigDir.h"

#include <QAction>
#include <QApplication>
#include <QShortcut>
#include <QTimer>
#include <QtTest>

namespace {

// Takes a QString because some callers pass list values. An empty string gives an empty sequence,
// which stands for "no key".
QKeySequence seq(const QString& text)
{
    return QKeySequence::fromString(text, QKeySequence::PortableText);
}

// Answers the row menu once it pops up: records its entries, picks one.
class MenuPicker : public QObject
{
public:
    // Create the picker before the call that opens the menu. That call does not come back until
    // the menu is closed, so the timer has to fire while the menu is running.
    explicit MenuPicker(const QString& pick)
        : m_pick(pick)
    {
        connect(&m_timer, &QTimer::timeout, this, [this] {
            // As long as no such menu is open, the tick does nothing and the next one looks again.
            auto* menu = qobject_cast<CustomRClickMenu*>(QApplication::activePopupWidget());
            if (!menu)
                return;
            // Stopped before anything else, so no later tick can record the entries a second time.
            m_timer.stop();
            QAction* chosen = nullptr;
            for (QAction* a : menu->actions()) {
                // Disabled entries are recorded with a suffix, as in "Reset (off)", so one list
                // comparison covers both the order and the state. The pick has to be enabled to be
                // chosen.
                entries << a->text() + (a->isEnabled() ? "" : " (off)");
                if (a->text() == m_pick && a->isEnabled())
                    chosen = a;
            }
            // The menu is closed even when the pick was not found; otherwise the test would hang
            // in it.
            menu->close();
            if (chosen)
                chosen->trigger();
        });
        m_timer.start(10);
    }
    QStringList entries;

private:
    QString m_pick;
    QTimer m_timer;
};

} // namespace

// The dialog edits the shared GCustomShortcut instance, so each test starts with a new one. A
// dialog works on its own editTable() and the live table changes with accepted(); most tests
// compare these two sides.
class TestShortcutsDialog : public QObject
{
    Q_OBJECT
private slots:
    // The fresh directory has to be in place before the first table() call creates an instance, or
    // that instance could work with the settings of the previous test.
    void init()
    {
        m_config.reset(new TestConfigDir);
        GCustomShortcut::resetInstance();
        table()->setResetMarker(QString());
    }
    void cleanup()
    {
        // The instance goes first, while its configuration directory still exists.
        GCustomShortcut::resetInstance();
        m_config.reset();
    }

    void rowsByGroup()
    {
        // A copy of the live table. Changes to it count once setCurrentTable() has stored them,
        // which must happen before the dialog is built.
        ShortcutTable live = table()->currentTable();
        live["AddNote"] = ShortcutEntry("Ctrl+K", true, false); // shared with AddHyperlink
        live["AddNote"].conflict = true;
        live["Print"].enabled = false;
        table()->setCurrentTable(live);
        ShortcutsDialog dialog;
        TableSCWidget* t = dialog.table();
        QStringList headers;
        int commands = 0;
        for (int r = 0; r < t->rowCount(); ++r) {
            // A group title spans all three columns, which is what tells it from a command row.
            if (t->columnSpan(r, 0) == 3)
                headers << t->item(r, 0)->text().trimmed();
            else
                ++commands;
        }
        // The outliner's commands are all fixed: no title, no rows.
        QVERIFY(!headers.contains("Outliner"));
        // The display table has 11 groups; without the outliner's 10 remain.
        QCOMPARE(headers.size(), 10);
        QCOMPARE(headers.first(), QStringLiteral("Common Operation"));
        int settable = 0;
        // Adds 0 or 1 per row. The command rows must match the settable commands exactly, so a
        // fixed one that slips in or a settable one left out changes the count.
        for (const auto& row : table()->displayTable())
            settable += row.first != "Separator" && live.value(row.first).canSet;
        QCOMPARE(commands, settable);
        // A negative row means that the command is not listed. Copy is fixed and so has none.
        QVERIFY(dialog.rowOf("Copy") < 0);

        const int note = dialog.rowOf("AddNote");
        // Each key is shown with two leading spaces; a conflict adds the suffix and the red
        // colour.
        QCOMPARE(t->item(note, 1)->text(), QStringLiteral("  Ctrl+K (Conflict)"));
        QCOMPARE(t->item(note, 1)->foreground().color(), QColor("#ff3200"));
        const int close = dialog.rowOf("CloseDoc");
        // Both keys are shown, and the space before the semicolon and the two after it belong to
        // the expected text.
        QCOMPARE(t->item(close, 1)->text(), QStringLiteral("  Ctrl+W ;  Ctrl+F4"));
        QCOMPARE(t->item(dialog.rowOf("Print"), 1)->foreground().color(), QColor("#a6a6a6"));
        // The current row shows the menu cue.
        t->setCurrentCell(close, 1);
        QCOMPARE(t->item(close, 2)->text(), QStringLiteral(" ..."));
        t->setCurrentCell(note, 1);
        // The cue moves with the current row, so the row just left must lose it.
        QVERIFY(t->item(close, 2)->text().isEmpty());
    }

    void collidingKeyIsMarkedAndNotBound()
    {
        QAction note;
        // Bound first with the default Ctrl+T, so that the test can see whether OK moves the real
        // shortcut.
        table()->applyActionShortcut(&note, "AddNote");
        ShortcutsDialog dialog;
        press(dialog, "AddNote", Qt::Key_K, Qt::ControlModifier);
        TableSCWidget* t = dialog.table();
        const int row = dialog.rowOf("AddNote");
        QCOMPARE(t->item(row, 1)->text(), QStringLiteral("  Ctrl+K (Conflict)"));
        QCOMPARE(t->item(row, 1)->foreground().color(), QColor("#ff3200"));
        QCOMPARE(t->currentRow(), row);
        // Called directly in place of the OK button. The colliding key goes into the live entry
        // together with its mark, but the action keeps Ctrl+T.
        dialog.accepted();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(note.shortcut(), seq("Ctrl+T"));
        QVERIFY(table()->entry("AddNote")->conflict);
        QCOMPARE(table()->entry("AddNote")->keys, QStringList{"Ctrl+K"});

        // A free key is taken and bound; the alternatives stay.
        ShortcutsDialog again;
        press(again, "AddNote", Qt::Key_J, Qt::ControlModifier | Qt::AltModifier);
        // A captured key replaces the first place only: Ctrl+Alt+Down becomes Ctrl+Shift+J and
        // Ctrl+D stays second.
        press(again, "CopyTopicDown", Qt::Key_J, Qt::ControlModifier | Qt::ShiftModifier);
        again.accepted();
        QCOMPARE(note.shortcut(), seq("Ctrl+Alt+J"));
        QCOMPARE(table()->entry("CopyTopicDown")->keys, QStringList({"Ctrl+Shift+J", "Ctrl+D"}));
    }

    void removingKeys_data()
    {
        QTest::addColumn<bool>("backspace");
        QTest::addColumn<QStringList>("keys");
        QTest::newRow("backspace drops all") << true << QStringList{QString()};
        // Remove empties the primary place without closing the gap, so Ctrl+F4 keeps position 1
        // and stays with the shortcut registered there.
        QTest::newRow("remove keeps the rest") << false << QStringList{QString(), "Ctrl+F4"};
    }
    void removingKeys()
    {
        QFETCH(bool, backspace);
        QFETCH(QStringList, keys);
        QWidget window;
        auto* first = new QShortcut(seq("F1"), &window);
        auto* second = new QShortcut(seq("F2"), &window);
        table()->registerShortcut(first, "CloseDoc", 0);
        table()->registerShortcut(second, "CloseDoc", 1);
        ShortcutsDialog dialog;
        if (backspace) {
            press(dialog, "CloseDoc", Qt::Key_Backspace);
        } else {
            dialog.table()->setCurrentCell(dialog.rowOf("CloseDoc"), 1);
            dialog.removeShortcut();
        }
        QCOMPARE(dialog.editTable().value("CloseDoc").keys, keys);
        // Losing its keys does not switch a command off.
        QVERIFY(dialog.editTable().value("CloseDoc").enabled);
        dialog.accepted();
        QCOMPARE(table()->entry("CloseDoc")->keys, keys);
        QVERIFY(first->key().isEmpty());
        // In the backspace row the list has one element, so value(1) gives an empty string and the
        // second shortcut must be empty as well.
        QCOMPARE(second->key(), seq(keys.value(1)));
    }

    void headerRowIgnoresBackspace()
    {
        ShortcutsDialog dialog;
        // Row 0 is a group title and carries no command, so there is nothing a key could change or
        // record.
        dialog.table()->setCurrentCell(0, 0);
        const ShortcutTable before = dialog.editTable();
        QTest::keyClick(dialog.table(), Qt::Key_Backspace);
        QCOMPARE(dialog.editTable(), before);
        QVERIFY(dialog.changedCommands().isEmpty());
    }

    void menuDisablesAndEnables()
    {
        QAction open;
        table()->applyActionShortcut(&open, "Open");
        ShortcutsDialog dialog;
        dialog.show();
        // The dialog has to be on screen before a popup menu can open over it.
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        TableSCWidget* t = dialog.table();
        const int row = dialog.rowOf("Open");
        t->setCurrentCell(row, 2);
        {
            // The block ends this picker before the next one starts, so two timers never compete
            // for one menu.
            MenuPicker picker("Disable");
            dialog.itemClicked(t->item(row, 2));
            // Reset is off because the key is still the default one.
            QCOMPARE(picker.entries, QStringList({"Reset (off)", "Disable", "Remove"}));
        }
        QCOMPARE(t->item(dialog.rowOf("Open"), 1)->foreground().color(), QColor("#a6a6a6"));
        QVERIFY(!dialog.editTable().value("Open").enabled);
        {
            MenuPicker picker("Enable");
            dialog.itemClicked(t->item(row, 2));
            // Reset is still off: switching a command off does not count as changing its key.
            QCOMPARE(picker.entries, QStringList({"Reset (off)", "Enable", "Remove"}));
        }
        QVERIFY(dialog.editTable().value("Open").enabled);
        // Disabling kept the key in the entry, so enabling brings back Ctrl+O.
        QCOMPARE(dialog.editTable().value("Open").keys, QStringList{"Ctrl+O"});

        // A changed key can be reset; a command without keys has nothing to switch off.
        press(dialog, "Open", Qt::Key_O, Qt::ControlModifier | Qt::AltModifier);
        // Updates the menu's actions for a row without opening the menu, so their state can be
        // read directly.
        dialog.updateContextMenu(dialog.rowOf("Open"));
        QVERIFY(dialog.resetAction()->isEnabled());
        // Works on the current row, which press() has just set to Open.
        dialog.resetShortcut();
        QCOMPARE(dialog.editTable().value("Open").keys, QStringList{"Ctrl+O"});
        dialog.updateContextMenu(dialog.rowOf("SwitchPage"));
        QVERIFY(!dialog.disableAction()->isEnabled() && !dialog.removeAction()->isEnabled());

        dialog.table()->setCurrentCell(dialog.rowOf("Open"), 1);
        // Also works on the current row, hence the explicit selection before it.
        dialog.disableShortcut();
        dialog.accepted();
        QVERIFY(open.shortcut().isEmpty());
        QVERIFY(!table()->entry("Open")->enabled);
    }

    void escapeAndCancel_data()
    {
        QTest::addColumn<bool>("edit");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("accepted");
        // An empty answer means that no question is expected.
        QTest::newRow("unchanged closes at once") << false << QString() << false;
        QTest::newRow("changed, no") << true << "No" << false;
        QTest::newRow("changed, yes") << true << "Yes" << true;
    }
    void escapeAndCancel()
    {
        QFETCH(bool, edit);
        QFETCH(QString, answer);
        QFETCH(bool, accepted);
        ShortcutsDialog dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        if (edit)
            press(dialog, "Print", Qt::Key_P, Qt::ControlModifier | Qt::AltModifier);
        ModalResponder responder;
        // The answer is set before Esc is sent, as the question has to be met while it is open.
        if (!answer.isEmpty())
            responder.answer(answer);
        // Sent to the table with the Print row current, just where a captured key would be
        // assigned.
        press(dialog, "Print", Qt::Key_Escape);
        QTRY_VERIFY(!dialog.isVisible());
        // A question nobody was told to answer would be listed here, which proves that the
        // unchanged dialog closes without asking.
        QVERIFY(responder.unanswered().isEmpty());
        if (!answer.isEmpty())
            QVERIFY(responder.seen().join('\n').contains("Do you want to save the changes?"));
        QCOMPARE(dialog.result(), int(accepted ? QDialog::Accepted : QDialog::Rejected));
        // The live entry follows the answer: Yes stores Ctrl+Alt+P, while No and the unchanged
        // case leave Ctrl+P.
        QCOMPARE(table()->entry("Print")->keys, QStringList{accepted ? "Ctrl+Alt+P" : "Ctrl+P"});
        // Esc itself is never assigned.
        QVERIFY(!dialog.editTable().value("Print").keys.contains("Esc"));
    }

    void restoreWaitsForOk_data()
    {
        QTest::addColumn<bool>("ok");
        QTest::newRow("cancel, no") << false;
        QTest::newRow("ok") << true;
    }
    void restoreWaitsForOk()
    {
        QFETCH(bool, ok);
        // The live table knows a command the defaults do not; the hot key was moved.
        ShortcutTable live = table()->currentTable();
        // Three differences from the defaults: an unknown command, a moved hot key and a changed
        // Print key. Each is checked after both OK and cancel.
        live["MadeUpCommand"] = ShortcutEntry("F11", true, false);
        live["ActivationWindow"] = ShortcutEntry("Ctrl+Alt+H", true, false);
        live["Print"] = ShortcutEntry("Ctrl+Alt+P", true, false);
        table()->setCurrentTable(live);
        // The hot key object is set by hand so that it agrees with the entry above.
        table()->hotKey()->setShortcut(QStringLiteral("Ctrl+Alt+H"));
        QAction print;
        table()->applyActionShortcut(&print, "Print");
        QCOMPARE(print.shortcut(), seq("Ctrl+Alt+P"));

        ShortcutsDialog dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        ModalResponder responder;
        responder.answer("Yes");
        dialog.resetCustomShortcuts();
        QVERIFY(responder.waitDone());
        // The pending state is static, so it outlasts any one dialog. It has to be cleared on both
        // ways out, as the last check confirms.
        QVERIFY(ShortcutsDialog::resetPending());
        // The restore has reached the dialog's own table and nothing beyond it.
        QCOMPARE(dialog.editTable().value("Print").keys, QStringList{"Ctrl+P"});
        // Nothing live moved yet.
        QCOMPARE(table()->hotKey()->shortcut(), seq("Ctrl+Alt+H"));
        QVERIFY(table()->resetMarker().isEmpty());
        // An edit made after the restore. This is what keeps the marker empty on OK;
        // restoreAloneSetsTheMarker() shows the other case.
        press(dialog, "AddNote", Qt::Key_N, Qt::ControlModifier | Qt::AltModifier);

        if (ok) {
            dialog.accepted();
            // OK replaces the live table instead of merging into it, so a command the defaults do
            // not know is gone.
            QVERIFY(!table()->currentTable().contains("MadeUpCommand"));
            QCOMPARE(table()->entry("AddNote")->keys, QStringList{"Ctrl+Alt+N"});
            QCOMPARE(print.shortcut(), seq("Ctrl+P"));
            QCOMPARE(table()->hotKey()->shortcut(), seq("Ctrl+Shift+M"));
            // A key was given after the restore: generic shortcuts run.
            QVERIFY(table()->resetMarker().isEmpty());
        } else {
            // The restore counts as a change, so cancelling asks first. "No" throws away both the
            // restore and the later edit.
            responder.answer("No");
            dialog.rejected();
            QTRY_VERIFY(!dialog.isVisible());
            QCOMPARE(dialog.result(), int(QDialog::Rejected));
            QCOMPARE(table()->currentTable(), live);
            QCOMPARE(print.shortcut(), seq("Ctrl+Alt+P"));
            QCOMPARE(table()->hotKey()->shortcut(), seq("Ctrl+Alt+H"));
            QVERIFY(table()->resetMarker().isEmpty());
        }
        QVERIFY(!ShortcutsDialog::resetPending());
    }

    void restoreAloneSetsTheMarker()
    {
        ShortcutsDialog dialog;
        ModalResponder responder;
        responder.answer("Yes");
        dialog.resetCustomShortcuts();
        QVERIFY(responder.waitDone());
        dialog.accepted();
        // No key was given after the restore, so OK leaves the marker set.
        QCOMPARE(table()->resetMarker(), QStringLiteral("resetCustomShort"));
    }

    void hotKeyRow()
    {
        ShortcutsDialog dialog;
        const int row = dialog.rowOf("ActivationWindow");
        QVERIFY(row >= 0);
        // The outline switch does the same: sharing its key is no collision.
        press(dialog, "ActivationWindow", Qt::Key_M, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(dialog.table()->item(row, 1)->text(), QStringLiteral("  Ctrl+Shift+M"));
        // Ctrl+K is held by an ordinary command, so this one is a collision.
        press(dialog, "ActivationWindow", Qt::Key_K, Qt::ControlModifier);
        QCOMPARE(dialog.table()->item(row, 1)->text(), QStringLiteral("  Ctrl+K (Conflict)"));
        // The next free key replaces the refused one, and OK then hands it to the hot key object.
        press(dialog, "ActivationWindow", Qt::Key_Q, Qt::ControlModifier | Qt::AltModifier);
        dialog.accepted();
        QCOMPARE(table()->hotKey()->shortcut(), seq("Ctrl+Alt+Q"));

        // Switched off: no hot key at all.
        ShortcutsDialog again;
        again.table()->setCurrentCell(again.rowOf("ActivationWindow"), 1);
        again.disableShortcut();
        again.accepted();
        QVERIFY(table()->hotKey()->shortcut().isEmpty());
        QVERIFY(!table()->entry("ActivationWindow")->enabled);
    }

private:
    // Asks for the instance on each call. A stored pointer would dangle once init() or cleanup()
    // resets the instance.
    static GCustomShortcut* table() { return GCustomShortcut::instance(); }
    // A failed check in here returns from this helper only: the test is marked as failed, but its
    // following lines still run.
    static void press(ShortcutsDialog& dialog, const QString& id, Qt::Key key,
                      Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        const int row = dialog.rowOf(id);
        QVERIFY2(row >= 0, qPrintable(id));
        // Capture goes to the current row, so the row is selected before the key is sent.
        dialog.table()->setCurrentCell(row, 1);
        // keyClick sends both a press and a release, and the table reports a combination on the
        // release.
        QTest::keyClick(dialog.table(), key, mods);
    }

    QScopedPointer<TestConfigDir> m_config;
};

QTEST_MAIN(TestShortcutsDialog)
#include "test_widgets_shortcutsdialog.moc"
