// The command table: defaults, binding onto actions and shortcuts, key
// checks, conflicts and shortcuts.xml.
#include "GCustomShortcut.h"
#include "GlobalShortcut.h"
#include "JXDocument.h"
#include "JXVersion.h"
#include "TestConfigDir.h"

#include <QAction>
#include <QShortcut>
#include <QWidget>
#include <QtTest>

namespace {

// Switches the global edition id for one scope. The destructor puts the old value back even when a
// failed QCOMPARE returns early, so the next test does not inherit the edition.
struct Edition
{
    // The member initializer runs before the constructor body, so it holds the old id and not the
    // new one.
    int saved = JXVersion::s_langPackingID;
    explicit Edition(int id) { JXVersion::s_langPackingID = id; }
    ~Edition() { JXVersion::s_langPackingID = saved; }
};

// Portable text keeps the expected sequences free of the platform's and the translation's key
// names.
QKeySequence seq(const char* text)
{
    return QKeySequence::fromString(QString::fromLatin1(text), QKeySequence::PortableText);
}

} // namespace

// Each test works on a local GCustomShortcut and a fresh configuration directory. The state that
// could leak between tests is global: the main window pointer, reset around every test, and the
// edition id, which Edition restores.
class TestShortcuts : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this before each test function, and for data-driven ones before each row.
    void init()
    {
        m_config.reset(new TestConfigDir);
        JXDocument::s_mainWindow = nullptr;
    }
    void cleanup()
    {
        // setCommandKey() points this at a widget on its own stack. Clearing it here, which also
        // happens after a failed test, keeps a dangling pointer from the next one.
        JXDocument::s_mainWindow = nullptr;
        m_config.reset();
    }

    void displayTableAndDefaults_data()
    {
        QTest::addColumn<int>("edition");
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("homeCommands");
        // The counts include the 11 group rows, which leaves 133 commands here and 135 in the
        // other edition. The two extra ones are SelectNextLevel and InsertLatexFormula.
        QTest::newRow("international") << 1 << 144 << false;
        QTest::newRow("home market") << 4 << 146 << true;
    }
    void displayTableAndDefaults()
    {
        QFETCH(int, edition);
        QFETCH(int, rows);
        QFETCH(bool, homeCommands);
        // Set before the table is built and held to the end of the function, so rows and defaults
        // are both made for this edition.
        Edition e(edition);
        GCustomShortcut table;
        const auto& display = table.displayTable();
        QCOMPARE(display.size(), rows);
        int groups = 0;
        QStringList ids;
        for (const auto& row : display) {
            groups += row.first == QLatin1String("Separator");
            ids << row.first;
        }
        QCOMPARE(groups, 11);
        QCOMPARE(display.first().second, QStringLiteral("Common Operation"));
        QCOMPARE(ids.contains("SelectNextLevel"), homeCommands);
        QCOMPARE(ids.contains("InsertLatexFormula"), homeCommands);

        // A new table starts empty; it has no entries until the defaults are set up or a file is
        // loaded.
        QVERIFY(table.currentTable().isEmpty());
        table.initDefaults(true);
        const ShortcutTable& t = table.currentTable();
        QCOMPARE(t.value("ActivationWindow").keys, QStringList{"Ctrl+Shift+M"});
        QVERIFY(t.value("ActivationWindow").canSet);
        // This command has an entry in both editions, but its key may be changed in just one of
        // them.
        QCOMPARE(t.value("SelectSameType").canSet, homeCommands);
        QCOMPARE(t.contains("SelectNextLevel"), homeCommands);
        QVERIFY(!t.contains("ShowTaskPanel"));
        // Some commands own a key without a display row. A list built from displayTable() alone
        // would miss keys that are in fact taken.
        QVERIFY(t.contains("CopyOperation") && !ids.contains("CopyOperation"));
        QVERIFY(t.contains("ShowOutlinePanel") && !ids.contains("ShowOutlinePanel"));
        // The marker of the group rows has an entry of its own, so the loop below needs no
        // exception for it.
        QCOMPARE(t.value("Separator").keys, QStringList{"Separator"});
        // Every command row but the task panel has its default entry.
        for (const QString& id : ids)
            QVERIFY2(id == "ShowTaskPanel" || t.contains(id), qPrintable(id));
        // A command without a key holds one empty string, not an empty list. Code that compares or
        // saves entries depends on this form.
        QCOMPARE(t.value("SwitchPage").keys, QStringList{QString()});
        QVERIFY(t.value("FullEraser").tmpAction && t.value("FullEraser").canSet);
        QVERIFY(!t.value("LaserPointer").canSet);
        // The order of the keys counts: the first is the primary one, and shortcuts are bound by
        // position.
        QCOMPARE(t.value("Redo").keys, QStringList({"Ctrl+Y", "Alt+Shift+Backspace", "Ctrl+Shift+Z"}));
        QCOMPARE(table.defaultTable(), t);
        // A reset also hands the ActivationWindow key to the hot key object.
        QCOMPARE(table.hotKey()->shortcut(), seq("Ctrl+Shift+M"));
    }

    // This overload works on the caller's table. Without reset it fills gaps: New keeps
    // Ctrl+Alt+N, Open is added with Ctrl+O and an unknown id stays. With reset the content is
    // replaced by the defaults, so New goes back to Ctrl+N and the unknown id is gone.
    void defaultsMergeWithoutReset()
    {
        GCustomShortcut table;
        ShortcutTable mine;
        mine["New"] = ShortcutEntry("Ctrl+Alt+N", true, false);
        mine["Unknown"] = ShortcutEntry("F11", true, false);
        table.initDefaults(mine, false);
        QCOMPARE(mine.value("New").keys, QStringList{"Ctrl+Alt+N"});
        QCOMPARE(mine.value("Open").keys, QStringList{"Ctrl+O"});
        QVERIFY(mine.contains("Unknown"));
        // No earlier reset: the hot key command is not among the defaults.
        QVERIFY(!mine.contains("ActivationWindow"));
        table.initDefaults(mine, true);
        QCOMPARE(mine.value("New").keys, QStringList{"Ctrl+N"});
        QVERIFY(!mine.contains("Unknown"));
        QVERIFY(mine.contains("ActivationWindow"));
    }

    void bindingOntoShortcutsAndActions()
    {
        GCustomShortcut table;
        table.initDefaults(true);
        QWidget owner;
        // F1 and F2 are placeholders, so it shows when the table takes the keys over.
        auto* first = new QShortcut(seq("F1"), &owner);
        auto* second = new QShortcut(seq("F2"), &owner);
        // The last argument is the position in the command's key list: 0 takes Ctrl+W and 1 takes
        // Ctrl+F4.
        table.registerShortcut(first, "CloseDoc", 0);
        table.registerShortcut(second, "CloseDoc", 1);
        QCOMPARE(first->key(), seq("Ctrl+W"));
        QCOMPARE(second->key(), seq("Ctrl+F4"));
        // The command id is kept in whatsThis, which also survives switching the command off.
        QCOMPARE(first->whatsThis(), QStringLiteral("CloseDoc"));
        QVERIFY(table.isRegistered("CloseDoc"));
        QVERIFY(!table.isRegistered("Open"));

        // Fixed commands and unknown ids keep the builder's keys.
        auto* copy = new QAction(&owner);
        copy->setShortcut(seq("F3"));
        table.applyActionShortcut(copy, "Copy");
        auto* unknown = new QAction(&owner);
        unknown->setShortcut(seq("F4"));
        table.applyActionShortcut(unknown, "NoSuchCommand");
        QCOMPARE(copy->shortcut(), seq("F3"));
        QCOMPARE(unknown->shortcut(), seq("F4"));
        // A fixed command's action is left alone altogether: neither its keys nor its data are
        // written.
        QVERIFY(copy->data().isNull());

        auto* copyDown = new QAction(&owner);
        table.applyActionShortcut(copyDown, "CopyTopicDown");
        // The action gets both keys, while its data holds a tab and the primary key alone, the
        // text a menu shows.
        QCOMPARE(copyDown->shortcuts(), QList<QKeySequence>({seq("Ctrl+Alt+Down"), seq("Ctrl+D")}));
        QCOMPARE(copyDown->data().toString(), QStringLiteral("\tCtrl+Alt+Down"));

        // A menu entry that only shows the key follows later bindings.
        auto* shown = new QAction(&owner);
        table.registerAction(shown, "CloseDoc");
        QCOMPARE(shown->whatsThis(), QStringLiteral("CloseDoc"));

        // Switched off: every key empty, ids kept.
        ShortcutTable t = table.currentTable();
        t["CloseDoc"].enabled = false;
        t["CopyTopicDown"].enabled = false;
        table.setCurrentTable(t);
        table.reapplyAll();
        QVERIFY(first->key().isEmpty() && second->key().isEmpty());
        QCOMPARE(second->whatsThis(), QStringLiteral("CloseDoc"));
        QVERIFY(copyDown->shortcut().isEmpty());
        // The tab stays even when there is no key to show after it.
        QCOMPARE(shown->data().toString(), QStringLiteral("\t"));

        // Back on: each shortcut takes the key of its place.
        t["CloseDoc"] = ShortcutEntry(QStringList{"Ctrl+Q", "Ctrl+Alt+Q"}, true);
        table.setCurrentTable(t);
        table.reapplyAll();
        QCOMPARE(first->key(), seq("Ctrl+Q"));
        QCOMPARE(second->key(), seq("Ctrl+Alt+Q"));
        // Even a full reapply does not touch the action of a fixed command.
        QCOMPARE(copy->shortcut(), seq("F3"));
    }

    void setCommandKey()
    {
        GCustomShortcut table;
        table.initDefaults(true);
        QWidget window;
        // A plain QWidget stands in for the main window, which matters for the ExportPDF part
        // below.
        JXDocument::s_mainWindow = &window;
        auto* note = new QAction(&window);
        table.applyActionShortcut(note, "AddNote");
        auto* menuEntry = new QAction(&window);
        table.registerAction(menuEntry, "AddNote");
        QCOMPARE(note->shortcut(), seq("Ctrl+T"));

        // Held by another command: refused, marked, the action keeps its key.
        QCOMPARE(table.setCommandKey("AddNote", "Ctrl+K"), int(GCustomShortcut::KeyInUse));
        QVERIFY(table.entry("AddNote")->conflict);
        QCOMPARE(table.entry("AddNote")->keys, QStringList{"Ctrl+K"});
        QCOMPARE(note->shortcut(), seq("Ctrl+T"));
        QVERIFY(table.shortcutText("AddNote").isEmpty());
        // Reserved keys are refused the same way.
        QCOMPARE(table.setCommandKey("AddNote", "Alt+3"), int(GCustomShortcut::KeyInUse));

        // A free key clears the mark and reaches the action and the display-only menu entry at
        // once, with no reapplyAll().
        QCOMPARE(table.setCommandKey("AddNote", "Ctrl+Alt+T"), int(GCustomShortcut::KeyApplied));
        QVERIFY(!table.entry("AddNote")->conflict);
        QCOMPARE(note->shortcut(), seq("Ctrl+Alt+T"));
        QCOMPARE(note->data().toString(), QStringLiteral("\tCtrl+Alt+T"));
        QCOMPARE(menuEntry->data().toString(), QStringLiteral("\tCtrl+Alt+T"));
        // The last argument switches the command off. The key is the command's own by now, so it
        // is no collision and the result is still KeyApplied, yet the action loses its shortcut.
        QCOMPARE(table.setCommandKey("AddNote", "Ctrl+Alt+T", false), int(GCustomShortcut::KeyApplied));
        QVERIFY(note->shortcut().isEmpty());
        QVERIFY(!table.entry("AddNote")->enabled);

        // A command nobody carries: a window without a frame has no commands
        // to run it, so it gets no shortcut that would only swallow the key.
        table.setResetMarker("resetCustomShort");
        QCOMPARE(table.setCommandKey("ExportPDF", "Ctrl+Alt+P"), int(GCustomShortcut::KeyApplied));
        QVERIFY(window.findChildren<QShortcut*>().isEmpty());
        QVERIFY(!table.isRegistered("ExportPDF"));
        QCOMPARE(table.resetMarker(), QStringLiteral("resetCustomShort"));
        // The key is stored although nothing is bound to it.
        QCOMPARE(table.entry("ExportPDF")->keys, QStringList{"Ctrl+Alt+P"});
    }

    void keyChecks_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("inUse");
        QTest::addColumn<bool>("reserved");
        // "Return" has to match an entry written as "Enter", so the name is evened out before
        // comparing.
        QTest::newRow("return is enter") << "AddNote" << "Return" << true << false;
        // A command does not collide with itself, which is why the check needs the id as well as
        // the key.
        QTest::newRow("own key") << "AddNote" << "Ctrl+T" << false << false;
        QTest::newRow("other command") << "AddNote" << "Ctrl+K" << true << false;
        QTest::newRow("fixed command") << "AddNote" << "Ctrl+C" << true << false;
        // Ctrl+F4 is the second key of CloseDoc, so the search may not stop at primary keys.
        QTest::newRow("second key") << "AddNote" << "Ctrl+F4" << true << false;
        QTest::newRow("free") << "AddNote" << "Ctrl+Alt+J" << false << false;
        // SwitchPage holds an empty key too. Two commands without keys must not count as sharing
        // one.
        QTest::newRow("empty") << "AddNote" << "" << false << false;
        QTest::newRow("case counts") << "AddNote" << "ctrl+k" << false << false;
        // The reserved digits end at 8 with Ctrl and at 9 with Alt. Zero is outside both ranges
        // and is taken by ordinary commands, so those rows are in use but not reserved.
        QTest::newRow("ctrl+1") << "AddNote" << "Ctrl+1" << true << true;
        QTest::newRow("ctrl+8") << "AddNote" << "Ctrl+8" << true << true;
        QTest::newRow("ctrl+9") << "AddNote" << "Ctrl+9" << false << false;
        QTest::newRow("ctrl+0") << "AddNote" << "Ctrl+0" << true << false; // MapZoomNormal
        QTest::newRow("alt+9") << "AddNote" << "Alt+9" << true << true;
        QTest::newRow("alt+0") << "AddNote" << "Alt+0" << true << false; // ShowAllLevel
        // A further modifier takes the digit out of the reserved range.
        QTest::newRow("ctrl+shift+3") << "AddNote" << "Ctrl+Shift+3" << false << false;
        QTest::newRow("command symbol") << "AddNote" << QString::fromUtf8("\u23185") << true << true;
        // Read the same way: U+2325 followed by "9", treated like Alt+9.
        QTest::newRow("option symbol") << "AddNote" << QString::fromUtf8("\u23259") << true << true;
    }
    void keyChecks()
    {
        QFETCH(QString, id);
        QFETCH(QString, key);
        QFETCH(bool, inUse);
        QFETCH(bool, reserved);
        GCustomShortcut table;
        table.initDefaults(true);
        QCOMPARE(table.keyInUse(id, key), inUse);
        QCOMPARE(GCustomShortcut::isReservedKey(key), reserved);
    }

    void textsAndDeleteKey()
    {
        GCustomShortcut table;
        table.initDefaults(true);
        // Menus show the primary key; lists show all of them.
        QCOMPARE(table.shortcutText("CloseDoc"), QStringLiteral("Ctrl+W"));
        QCOMPARE(table.keysText("CloseDoc"), QStringLiteral("Ctrl+W, Ctrl+F4"));
        QVERIFY(table.shortcutText("NoSuchCommand").isEmpty());
        QCOMPARE(table.firstShortcutKey("SwitchPage"), QString());
        ShortcutTable t = table.currentTable();
        // With the first place empty, shortcutText() moves on to the next key and shows Ctrl+F4.
        t["CloseDoc"].keys = QStringList{"", "Ctrl+F4"};
        // A hot key conflict hides the key from shortcutText(), while firstShortcutKey() still
        // returns what is stored.
        t["Print"].hotConflict = true;
        table.setCurrentTable(t);
        QCOMPARE(table.shortcutText("CloseDoc"), QStringLiteral("Ctrl+F4"));
        QVERIFY(table.shortcutText("Print").isEmpty());
        QCOMPARE(table.firstShortcutKey("Print"), QStringLiteral("Ctrl+P"));

        // The delete key counts as moved only while an action carries it.
        QVERIFY(!table.deleteSelectKeyChanged());
        QAction action;
        table.applyActionShortcut(&action, "DeleteSelect");
        QVERIFY(!table.deleteSelectKeyChanged());
        table.setCommandKey("DeleteSelect", "Ctrl+Alt+Del");
        QVERIFY(table.deleteSelectKeyChanged());
    }

    // Only marks that are already set get checked again: those that still hold stay and stale ones
    // are cleared. No new mark is made, which is why Print shares Ctrl+K with AddNote and remains
    // unmarked.
    void refreshConflicts()
    {
        GCustomShortcut table;
        table.initDefaults(true);
        ShortcutTable t = table.currentTable();
        t["AddNote"] = ShortcutEntry("Ctrl+K", true, false);
        t["AddNote"].conflict = true;            // still shared
        t["AddTask"] = ShortcutEntry("Ctrl+Alt+G", true, false);
        t["AddTask"].conflict = true;            // stale
        // No other entry has to hold this key; being reserved is enough to keep the mark.
        t["AddTable"] = ShortcutEntry("Ctrl+2", true, false);
        t["AddTable"].conflict = true;           // reserved
        t["AddNumber"] = ShortcutEntry("Ctrl+Alt+U", true, false);
        t["AddNumber"].hotConflict = true;       // not held by anyone here
        t["Print"] = ShortcutEntry("Ctrl+K", true, false); // never marked here
        table.refreshConflicts(t);
        QVERIFY(t.value("AddNote").conflict);
        QVERIFY(!t.value("AddTask").conflict);
        QVERIFY(t.value("AddTable").conflict);
        QVERIFY(!t.value("AddNumber").hotConflict);
        QVERIFY(!t.value("Print").conflict);
    }

    void fileRoundTrip()
    {
        GCustomShortcut table;
        ShortcutTable t;
        t["ActivationWindow"] = ShortcutEntry("Ctrl+Shift+M", true, false);
        // Written as V="" and expected back as one empty string. An empty list would fail the
        // final comparison.
        t["SwitchPage"] = ShortcutEntry(QString(), true, false);
        t["CloseDoc"] = ShortcutEntry(QStringList{"Ctrl+W", "Ctrl+F4"}, true);
        t["Redo"] = ShortcutEntry(QStringList{"Ctrl+Y", "Alt+Shift+Backspace", "Ctrl+Shift+Z"}, false);
        // A key on the separator's own key survives.
        t["SemicolonKeys"] = ShortcutEntry(QStringList{"Ctrl+;", "Alt+;", "F5"}, true);
        ShortcutEntry flags("Ctrl+;", true, true);
        // Every flag here is moved off its usual value, so one lost in saving or loading shows up
        // in the comparison.
        flags.enabled = false;
        flags.conflict = true;
        flags.hotConflict = true;
        // Ids that no command uses are saved and loaded like the others.
        t["MadeUpCommand"] = flags;
        table.setCurrentTable(t);
        QVERIFY(table.saveToFile());

        const QByteArray text = m_config->readFile("shortcuts.xml");
        QVERIFY(text.startsWith("<?xml version=\"1.0\" encoding=\"utf-8\"?>"));
        QVERIFY(text.contains("<Shortcuts Version=\"10.0.2\">"));
        QVERIFY(text.contains("\n    <CloseDoc "));
        QVERIFY(text.contains("V=\"Ctrl+W;Ctrl+F4\""));
        QVERIFY(text.contains("<SwitchPage") && text.contains("V=\"\""));

        GCustomShortcut loaded;
        loaded.loadFromFile();
        QCOMPARE(loaded.currentTable(), t);
        // Loading a usable file does not build the default table. Whoever needs the defaults
        // afterwards has to set them up first.
        QVERIFY(loaded.defaultTable().isEmpty());
    }

    // The flag says whether loading falls back to the defaults. A wrong root, broken XML or a root
    // without commands does; a different or absent version does not, as long as there is a command
    // to read.
    void damagedOrOddFiles_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("defaults");
        QTest::newRow("empty file") << QByteArray() << true;
        QTest::newRow("other root") << QByteArray("<Keys><New V=\"Ctrl+J\" CanSet=\"1\" Enabled=\"1\"/></Keys>") << true;
        QTest::newRow("not xml") << QByteArray("<Shortcuts><New V=\"Ctrl+J\"") << true;
        QTest::newRow("no commands") << QByteArray("<Shortcuts Version=\"10.0.2\"/>") << true;
        QTest::newRow("other version")
            << QByteArray("<Shortcuts Version=\"1.0\"><New V=\"Ctrl+J\" CanSet=\"1\" Enabled=\"1\"/></Shortcuts>") << false;
        QTest::newRow("no version")
            << QByteArray("<Shortcuts><New V=\"Ctrl+J\" CanSet=\"1\" Enabled=\"1\"/></Shortcuts>") << false;
    }
    void damagedOrOddFiles()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, defaults);
        QVERIFY(m_config->writeFile("shortcuts.xml", content));
        GCustomShortcut table;
        table.loadFromFile();
        if (defaults) {
            QCOMPARE(table.currentTable().value("New").keys, QStringList{"Ctrl+N"});
            // The fallback is complete: the table has as many entries as the defaults, and the hot
            // key is set too.
            QCOMPARE(table.currentTable().size(), table.defaultTable().size());
            QCOMPARE(table.hotKey()->shortcut(), seq("Ctrl+Shift+M"));
        } else {
            // A readable file is taken as it is. Nothing is merged in from the defaults, and
            // without an ActivationWindow element the hot key stays empty.
            QCOMPARE(table.currentTable().size(), 1);
            QCOMPARE(table.currentTable().value("New").keys, QStringList{"Ctrl+J"});
            QVERIFY(table.hotKey()->shortcut().isEmpty());
        }
    }

    void fileElementsReadAsWritten()
    {
        QVERIFY(m_config->writeFile("shortcuts.xml",
                                    "<?xml version=\"1.0\"?>\n<Shortcuts>\n"
                                    "  <!-- a comment -->\n"
                                    "  <Bare/>\n"
                                    "  <New V=\"Ctrl+J\" CanSet=\"1\" Enabled=\"1\"/>\n"
                                    "  <New V=\"Ctrl+L;\" CanSet=\"1\" Enabled=\"yes\" TmpAction=\"01\"/>\n"
                                    "</Shortcuts>\n"));
        GCustomShortcut table;
        table.loadFromFile();
        const ShortcutTable& t = table.currentTable();
        // Bare and New make two entries: the XML comment is skipped and the repeated New falls
        // into one.
        QCOMPARE(t.size(), 2);
        // An element without attributes counts as switched off with a single empty key; its other
        // flags keep the values of a default entry.
        ShortcutEntry bare;
        bare.enabled = false;
        bare.keys = QStringList{QString()};
        QCOMPARE(t.value("Bare"), bare);
        // The later element wins; "yes" is not 1, "01" is.
        QCOMPARE(t.value("New").keys, QStringList({"Ctrl+L", ""}));
        QVERIFY(!t.value("New").enabled);
        QVERIFY(t.value("New").tmpAction);
        QVERIFY(!t.contains("HelpDoc"));
    }

    void savingNothingKeepsTheFile()
    {
        QVERIFY(m_config->writeFile("shortcuts.xml", "<Shortcuts><New V=\"Ctrl+J\"/></Shortcuts>"));
        GCustomShortcut table;
        // The current table is empty here. Saving refuses before it touches the file, so the
        // user's existing shortcuts are not replaced by nothing.
        QVERIFY(!table.saveToFile());
        QCOMPARE(m_config->readFile("shortcuts.xml"), QByteArray("<Shortcuts><New V=\"Ctrl+J\"/></Shortcuts>"));
        // An unwritable place answers false.
        table.initDefaults(true);
        // The table is filled now, so the failure comes from the path: missing folders are not
        // created.
        QVERIFY(!table.saveToFile(m_config->filePath("missing/folder/shortcuts.xml")));
    }

private:
    // Held by pointer so that init() can replace the directory for each test.
    QScopedPointer<TestConfigDir> m_config;
};

QTEST_MAIN(TestShortcuts)
#include "test_widgets_shortcuts.moc"
