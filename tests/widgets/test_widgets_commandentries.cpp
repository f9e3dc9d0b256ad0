// The command table: groups by id, entries added before or after the group
// exists, commands bound, run and gone with their owner.
#include "CommandEntries.h"
#include "QtitanRibbon.h"

#include <QAction>
#include <QShortcut>
#include <QWidget>
#include <QtTest>

class TestCommandEntries : public QObject
{
    Q_OBJECT
private slots:
    // Entries come in the order their owners add them, whether the window
    // made the group before or after.
    void entriesReachTheirGroup_data()
    {
        QTest::addColumn<bool>("groupFirst");
        QTest::newRow("group made first") << true;
        QTest::newRow("entries added first") << false;
    }
    void entriesReachTheirGroup()
    {
        QFETCH(bool, groupFirst);
        QWidget window;
        Qtitan::RibbonBar bar(&window);
        Qtitan::RibbonPage* page = bar.addPage(QStringLiteral("Home"));
        Qtitan::RibbonGroup* find = page->addGroup(QStringLiteral("Find"));
        Qtitan::RibbonGroup* other = page->addGroup(QStringLiteral("Other"));
        CommandEntries entries;
        QObject owner;
        QStringList added;
        const auto adder = [&added, find](const QString& name) {
            return [&added, find, name](Qtitan::RibbonGroup* g) { added << (g == find ? name : QStringLiteral("wrong group")); };
        };
        if (groupFirst) {
            entries.addGroup(QStringLiteral("home.find"), find);
            entries.addGroup(QStringLiteral("home.other"), other);
        }
        entries.withGroup(QStringLiteral("home.find"), &owner, adder(QStringLiteral("first")));
        entries.withGroup(QStringLiteral("home.find"), &owner, adder(QStringLiteral("second")));
        if (!groupFirst) {
            QVERIFY(added.isEmpty());
            entries.addGroup(QStringLiteral("home.other"), other);
            QVERIFY(added.isEmpty());
            entries.addGroup(QStringLiteral("home.find"), find);
        }
        QCOMPARE(added, QStringList({QStringLiteral("first"), QStringLiteral("second")}));
        QCOMPARE(entries.group(QStringLiteral("home.find")), find);
        QCOMPARE(entries.groupIds(), groupFirst ? QStringList({"home.find", "home.other"}) : QStringList({"home.other", "home.find"}));
        QVERIFY(!entries.group(QStringLiteral("home.none")));
    }

    // Entries of an owner that went before the window made the group are not added.
    void waitingEntriesGoWithTheirOwner()
    {
        QWidget window;
        Qtitan::RibbonBar bar(&window);
        Qtitan::RibbonGroup* group = bar.addPage(QStringLiteral("Home"))->addGroup(QStringLiteral("Find"));
        CommandEntries entries;
        int added = 0;
        auto* owner = new QObject;
        entries.withGroup(QStringLiteral("home.find"), owner, [&added](Qtitan::RibbonGroup*) { ++added; });
        delete owner;
        entries.addGroup(QStringLiteral("home.find"), group);
        QCOMPARE(added, 0);
    }

    // An entry binds only to a command that is there; a bound entry runs it,
    // and a command goes with the object that added it.
    void commandsBindRunAndGo_data()
    {
        QTest::addColumn<bool>("shortcut");
        QTest::newRow("action") << false;
        QTest::newRow("window shortcut") << true;
    }
    void commandsBindRunAndGo()
    {
        QFETCH(bool, shortcut);
        QWidget window;
        CommandEntries entries;
        QAction action(&window);
        QShortcut key(&window);
        const auto bind = [&] { return shortcut ? entries.bind(&key, QStringLiteral("Find")) : entries.bind(&action, QStringLiteral("Find")); };
        const auto fire = [&] { shortcut ? emit key.activated() : action.trigger(); };
        QVERIFY(!bind());
        QVERIFY(!entries.run(QStringLiteral("Find")));

        int ran = 0;
        auto* owner = new QObject;
        QSignalSpy changed(&entries, &CommandEntries::commandsChanged);
        entries.addCommand(QStringLiteral("Find"), owner, [&ran] { ++ran; });
        QCOMPARE(changed.count(), 1);
        QVERIFY(entries.hasCommand(QStringLiteral("Find")));
        QCOMPARE(entries.commandIds(), QStringList{QStringLiteral("Find")});
        QVERIFY(bind());
        fire();
        QCOMPARE(ran, 1);
        QVERIFY(entries.run(QStringLiteral("Find")));
        QCOMPARE(ran, 2);

        delete owner;
        QVERIFY(!entries.hasCommand(QStringLiteral("Find")));
        QVERIFY(!entries.run(QStringLiteral("Find")));
        QVERIFY(entries.commandIds().isEmpty());
        fire();
        QCOMPARE(ran, 2);
    }

    // A command whose entry is an action runs by triggering it; a later
    // command of the same id replaces it, and a removed one is gone.
    void actionCommandsAndReplacement()
    {
        CommandEntries entries;
        QAction action;
        QSignalSpy triggered(&action, &QAction::triggered);
        entries.addCommand(QStringLiteral("Undo"), &action);
        QCOMPARE(entries.action(QStringLiteral("Undo")), &action);
        QVERIFY(entries.run(QStringLiteral("Undo")));
        QCOMPARE(triggered.count(), 1);

        QObject owner;
        int ran = 0;
        entries.addCommand(QStringLiteral("Undo"), &owner, [&ran] { ++ran; });
        QVERIFY(!entries.action(QStringLiteral("Undo")));
        QVERIFY(entries.run(QStringLiteral("Undo")));
        QCOMPARE(ran, 1);
        QCOMPARE(triggered.count(), 1);

        entries.removeCommand(QStringLiteral("Undo"));
        QVERIFY(!entries.run(QStringLiteral("Undo")));
    }
};

QTEST_MAIN(TestCommandEntries)
#include "test_widgets_commandentries.moc"
