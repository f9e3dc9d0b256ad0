// Ribbon entries and saved shortcut files name commands by id: each id is in
// the window's command table and runs its command.
#include <QtTest>
#include <QAbstractButton>
#include <QMenu>

#include "AppFrame.h"
#include "CommandEntries.h"
#include "MainWindow.h"
#include "ShortcutCommands.h"
#include "RibbonEntries.h"
#include "TestConfigDir.h"

class TestCommandIds : public QObject
{
    Q_OBJECT

private slots:
    // The ribbon entries of commands of other parts of the program are there
    // and run their command from the window's table; none is left disabled
    // for want of its command.
    void ribbonEntriesRunTheirCommands_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("command");
        QTest::newRow("find") << "Find" << "Find";
        QTest::newRow("full screen") << "Full Screen" << "FullScreenEdit";
        QTest::newRow("whole page") << "Whole Page" << "MapFitWholePage";
        QTest::newRow("page width") << "Page Width" << "MapFitPageWidth";
        QTest::newRow("picture") << "Picture" << "AddPicture";
        QTest::newRow("encrypt") << "Encrypt File" << "pageEncrypt";
        QTest::newRow("gantt option") << "Gantt Chart Option" << "showGanttOption";
        QTest::newRow("spelling") << "Spelling Check" << "ShowSpellCheck";
    }
    void ribbonEntriesRunTheirCommands()
    {
        QFETCH(QString, entry);
        QFETCH(QString, command);
        TestConfigDir config;
        MainWindow window;
        QVERIFY(AppFrame::of(&window)->get<CommandEntries>()->hasCommand(command));
        QAction* a = ribbonAction(&window, entry);
        QVERIFY(a);
        // receivers is protected: named through a class of the action's own,
        // called on the action itself.
        struct Peek : QAction
        {
            using QAction::receivers;
        };
        int (QObject::*receivers)(const char*) const = &Peek::receivers;
        // The buttons and menus that show the action follow its trigger too.
        int shown = 0;
        for (QWidget* w : a->associatedWidgets())
            shown += qobject_cast<QAbstractButton*>(w) || qobject_cast<QMenu*>(w);
        QVERIFY((a->*receivers)(SIGNAL(triggered(bool))) > shown);
    }

    // The custom-keyed commands the generic shortcuts run are all in the
    // window's command table (the inverse selection is the canvas's own).
    void shortcutCommandsInTable()
    {
        TestConfigDir config;
        MainWindow window;
        CommandEntries* entries = AppFrame::of(&window)->get<CommandEntries>();
        QVERIFY(entries);
        QStringList missing;
        for (const QString& id : shortcutCommandIds())
            if (id != QLatin1String("SelectReverse") && !entries->hasCommand(id))
                missing << id;
        QCOMPARE(missing, QStringList());
    }
};

QTEST_MAIN(TestCommandIds)
#include "test_app_commandids.moc"

