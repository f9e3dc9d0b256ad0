/*
 * Checks the quick access bar of the main window: which commands it shows, which keys they keep
 * while hidden, and how its export menu is filled, placed and opened. The stored list
 * JXConfig::quickAccessCommands links the tests: the window reads it when it is built, so a test
 * sets it first, and switching a command writes it back. A key belongs either to the action on the
 * bar or to a QShortcut of the window, and the tests follow it as it moves between the two.
 * Outline mode hides commands for a time through a bit mask and leaves the stored list alone.
 */
#include <QAction>
#include <QApplication>
#include <QShortcut>
#include <QtTest>

#include "CustomRClickMenu.h"
#include "DataFormat.h"
#include "GalleryMenu.h"
#include "JXConfig.h"
#include "app_test_config.h"
#include "JXDocument.h"
#include "JXView.h"
#include "MainWindow.h"
#include "ModalResponder.h"
#include "QtitanRibbon.h"
#include "RuningLog.h"
#include "ShareCommands.h"
#include "TestConfigDir.h"
#include "UnitUtil.h"
#include "SkinIcon.h"

using namespace Qtitan;

class TestAppQuickAccess : public QObject
{
    Q_OBJECT
private:
    TestConfigDir* m_config = nullptr;

    // The order matters. Position i stands for bit 1 << i in the outline mask, so Undo is 1, Save
    // 16 and Import 128, and the icon paths in commandsAndNames() follow the same order.
    static const QStringList& allCommands()
    {
        static const QStringList names{"Undo", "Redo", "New", "Open", "Save", "Print", "Export", "Import"};
        return names;
    }
    // Lists the visible commands in the order of allCommands(), not in their order on the bar.
    // Expected lists must be written in that order too.
    static QStringList shownCommands(MainWindow& w)
    {
        QStringList shown;
        for (const QString& name : allCommands())
            if (w.ribbonBar()->quickAccessBar()->isActionVisible(w.quickAccessAction(name)))
                shown << name;
        return shown;
    }
    // Finds a window shortcut by its object name, or returns null if the command has none. A
    // command with several keys has several shortcuts of the same name, and this returns just one
    // of them.
    static QShortcut* windowShortcut(MainWindow& w, const QString& name)
    {
        return w.findChild<QShortcut*>(name, Qt::FindDirectChildrenOnly);
    }
private slots:
    // Starts from default settings and a fixed screen of 1920 by 1080 at 96 dpi, so that the
    // expected menu positions do not depend on the machine.
    void init()
    {
        m_config = new TestConfigDir;
        JXConfig::instance().reset();
        JXDocument::s_config = &JXConfig::instance();
        UnitUtil::initScreen(96, 1.0, QSize(1920, 1080));
    }
    void cleanup()
    {
        JXView::s_documents.clear();
        // exportMenuPosition() changes the scale for the whole process, so it is set back here
        // even if that test stops early.
        UnitUtil::initScreen(96, 1.0, QSize(1920, 1080));
        delete m_config;
        m_config = nullptr;
    }

    void commandsAndNames()
    {
        JXConfig::instance().quickAccessCommands = allCommands();
        MainWindow w;
        const QStringList objectNames{
            ":/home/image32/home/2_undo.png",  ":/home/image32/home/2_redo.png",
            ":/home/image32/home/2_newAdd.png", ":/home/image32/home/1_open.png",
            ":/home/image32/home/2_save.png",  ":/home/image32/home/2_print.png",
            ":/home/image32/home/2_export.png", ":/backstage/image32/backstage/15_import.png"};
        for (int i = 0; i < allCommands().size(); ++i) {
            QAction* a = w.quickAccessAction(allCommands().at(i));
            QVERIFY2(a, qPrintable(allCommands().at(i)));
            QCOMPARE(SkinIcon::path(a), objectNames.at(i));
            QCOMPARE(a->text(), allCommands().at(i));
            QVERIFY(!a->icon().isNull());
        }
        QCOMPARE(shownCommands(w), allCommands());
        // Undo has to carry all the platform's key bindings, not just the first one.
        QCOMPARE(w.quickAccessAction("Undo")->shortcuts(), QKeySequence::keyBindings(QKeySequence::Undo));
        QCOMPARE(w.quickAccessAction("New")->shortcut(), QKeySequence(QKeySequence::New));
        QVERIFY(w.quickAccessAction("Export")->shortcut().isEmpty());
        // With no document open there is nothing to undo, save or export, while Import stays
        // usable.
        QVERIFY(!w.quickAccessAction("Undo")->isEnabled());
        QVERIFY(!w.quickAccessAction("Save")->isEnabled());
        QVERIFY(!w.quickAccessAction("Export")->isEnabled());
        QVERIFY(w.quickAccessAction("Import")->isEnabled());
        // QCOMPARE needs both sides to have the same type, hence the casts to the base class.
        QCOMPARE(w.quickAccessAction("Undo")->menu(), static_cast<QMenu*>(w.undoMenu()));
        QCOMPARE(w.quickAccessAction("Export")->menu(), static_cast<QMenu*>(w.quickExportMenu()));
        QCOMPARE(w.ribbonBar()->quickAccessBar()->separatorText(), QString("Customize Quick Access Toolbar"));
        QVERIFY(windowShortcut(w, "CopyRunningLog"));
        QCOMPARE(windowShortcut(w, "CopyRunningLog")->key(), QKeySequence("Ctrl+Shift+F12"));
        QVERIFY(w.ribbonBar()->isQuickAccessVisible());
    }

    void configuredList_data()
    {
        QTest::addColumn<QStringList>("list");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("undo and save") << QStringList{"Undo", "Save"} << QStringList{"Undo", "Save"};
        QTest::newRow("empty") << QStringList() << QStringList();
        QTest::newRow("export and import") << QStringList{"Export", "Import"} << QStringList{"Export", "Import"};
        // Names are matched exactly: "undo" shows nothing, yet it stays in the stored list, and
        // the Undo command counts as hidden and gets a window shortcut.
        QTest::newRow("case matters") << QStringList{"undo", "Redo"} << QStringList{"Redo"};
    }
    void configuredList()
    {
        QFETCH(QStringList, list);
        QFETCH(QStringList, shown);
        JXConfig::instance().quickAccessCommands = list;
        MainWindow w;
        QCOMPARE(shownCommands(w), shown);
        QCOMPARE(JXConfig::instance().quickAccessCommands, list);
        // Hidden commands with a standard key keep it through a window shortcut.
        const QMap<QString, QKeySequence::StandardKey> keys{
            {"Undo", QKeySequence::Undo}, {"Redo", QKeySequence::Redo}, {"New", QKeySequence::New},
            {"Open", QKeySequence::Open}, {"Save", QKeySequence::Save}, {"Print", QKeySequence::Print}};
        for (auto it = keys.constBegin(); it != keys.constEnd(); ++it) {
            QShortcut* s = windowShortcut(w, it.key());
            // The shortcut must exist exactly when the command is not shown. If both were there,
            // two owners would compete for one key; if neither, the key would be dead.
            QCOMPARE(s != nullptr, !shown.contains(it.key()));
            if (s) {
                QCOMPARE(s->key(), QKeySequence(it.value()));
                QCOMPARE(s->context(), Qt::WindowShortcut);
            }
        }
        // These two have no standard key, so they get no window shortcut even when they are
        // hidden.
        QVERIFY(!windowShortcut(w, "Export"));
        QVERIFY(!windowShortcut(w, "Import"));
    }

    void hiddenUndoKeyStillWorks()
    {
        // An empty list hides every command. The key tried here is the one for Print, because its
        // command answers with a visible message even without a document.
        JXConfig::instance().quickAccessCommands.clear();
        MainWindow w;
        w.show();
        // A shortcut with window context fires only while its window is active, so the key press
        // has to wait for that.
        QApplication::setActiveWindow(&w);
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QShortcut* print = windowShortcut(w, "Print");
        QVERIFY(print);
        QSignalSpy activated(print, &QShortcut::activated);
        ModalResponder responder;
        responder.answer(QMessageBox::Ok);   // "No document!" from the print command
        QTest::keySequence(&w, QKeySequence(QKeySequence::Print));
        QCOMPARE(activated.count(), 1);
        QVERIFY(responder.waitDone());
        QCOMPARE(responder.seen(), QStringList{"Print|No document!"});
    }

    void customiseMenuTogglesList()
    {
        JXConfig::instance().quickAccessCommands = QStringList{"Undo"};
        MainWindow w;
        RibbonQuickAccessBar* bar = w.ribbonBar()->quickAccessBar();
        QVERIFY(windowShortcut(w, "Redo"));
        // The kit's customise menu shows Redo: it joins the list and loses its window shortcut.
        bar->setActionVisible(w.quickAccessAction("Redo"), true);
        // The test sends the bar's signal itself after changing the visibility; the list and the
        // shortcut are compared only when both steps are done.
        emit bar->showQuickAction("Redo");
        QCOMPARE(JXConfig::instance().quickAccessCommands, QStringList({"Undo", "Redo"}));
        QVERIFY(!windowShortcut(w, "Redo"));
        bar->setActionVisible(w.quickAccessAction("Undo"), false);
        emit bar->showQuickAction("Undo");
        QCOMPARE(JXConfig::instance().quickAccessCommands, QStringList({"Redo"}));
        QVERIFY(windowShortcut(w, "Undo"));
    }

    void outlineModeHidesAllButSave()
    {
        JXConfig::instance().quickAccessCommands = allCommands();
        MainWindow w;
        w.hideQuickAccessActions();
        // All eight bits make 255; without the 16 for Save, 239 remain.
        QCOMPARE(w.outlineHiddenQuickAccess(), 1 + 2 + 4 + 8 + 32 + 64 + 128);
        QCOMPARE(shownCommands(w), QStringList({"Save"}));
        QVERIFY(!w.ribbonBar()->quickAccessBar()->actionCustomizeButton()->isVisible());
        // Hiding for outline mode is temporary, so the user's stored choice must not change. The
        // mask is what brings the commands back.
        QCOMPARE(JXConfig::instance().quickAccessCommands, allCommands());
        w.showOutlineHiddenQuickAccess();
        QCOMPARE(shownCommands(w), allCommands());
        QVERIFY(w.ribbonBar()->quickAccessBar()->actionCustomizeButton()->isVisible());
    }

    void outlineMaskOnlyHoldsShownCommands()
    {
        JXConfig::instance().quickAccessCommands = QStringList{"Redo", "Import"};
        MainWindow w;
        w.hideQuickAccessActions();
        // Only commands that were on the bar enter the mask, here Redo with 2 and Import with 128.
        // Otherwise leaving outline mode would show commands the user had not chosen.
        QCOMPARE(w.outlineHiddenQuickAccess(), 2 + 128);
        QVERIFY(shownCommands(w).isEmpty());
    }

    // Each switch changes the stored list as its kind says, and each key has one owner.
    void switchCommand_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("afterOff");   // the list after the first switch
        QTest::addColumn<QList<QKeySequence>>("windowKeys"); // window shortcuts while off the bar
        const QList<QKeySequence> none;
        // Undo is the case with two keys, and both must move to window shortcuts, in this order.
        QTest::newRow("undo") << "Undo" << QStringList{"Save", "Export"}
                              << QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::Key_Z), QKeySequence(Qt::ALT | Qt::Key_Backspace)};
        QTest::newRow("export") << "Export" << QStringList{"Undo", "Save"} << none;
        // An unknown name must leave the list and the shortcuts as they are, both times.
        QTest::newRow("not a command") << "Zoom" << QStringList{"Undo", "Save", "Export"} << none;
    }
    void switchCommand()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, afterOff);
        QFETCH(QList<QKeySequence>, windowKeys);
        const QStringList start{"Undo", "Save", "Export"};
        JXConfig::instance().quickAccessCommands = start;
        MainWindow w;
        // Commands missing from the start list, such as Redo, already have window shortcuts, so
        // the test counts from here. New ones are appended, which is why the loop below begins at
        // this index.
        const int before = w.quickShortcuts().size();
        w.showQuickAction(name);
        QCOMPARE(JXConfig::instance().quickAccessCommands, afterOff);
        // Every key of the command from the shortcut table.
        QCOMPARE(w.quickShortcuts().size(), before + windowKeys.size());
        QList<QKeySequence> keys;
        for (int i = before; i < w.quickShortcuts().size(); ++i) {
            QCOMPARE(w.quickShortcuts().at(i)->objectName(), name);
            keys << w.quickShortcuts().at(i)->key();
        }
        QCOMPARE(keys, windowKeys);
        w.showQuickAction(name);
        // Only the size and the first name are checked, not the order, so a command that returns
        // may take another place in the list.
        QCOMPARE(JXConfig::instance().quickAccessCommands.size(), start.size());
        QVERIFY(JXConfig::instance().quickAccessCommands.contains(start.first()));
        // Back on the bar, the action owns its keys again and the window shortcuts made for it
        // must be gone.
        QCOMPARE(w.quickShortcuts().size(), before);
        QVERIFY(!windowShortcut(w, name));
    }

    void showSaveOnDemand()
    {
        JXConfig::instance().quickAccessCommands = QStringList{"Undo"};
        MainWindow w;
        QWidget* button = w.showQuickAccessSave();
        QVERIFY(button);
        QCOMPARE(JXConfig::instance().quickAccessCommands, QStringList({"Undo", "Save"}));
        QVERIFY(!windowShortcut(w, "Save"));
        // A second call returns the same button and must not add Save to the list again.
        QCOMPARE(w.showQuickAccessSave(), button);
        QCOMPARE(JXConfig::instance().quickAccessCommands.count("Save"), 1);
        w.showQuickAccessExport();
        QVERIFY(MainWindow::s_quickExportButton);
        QCOMPARE(JXConfig::instance().quickAccessCommands, QStringList({"Undo", "Save", "Export"}));
    }

    void exportMenuRefill()
    {
        MainWindow w;
        // Reduces the menu to comparable text: a separator becomes "-", and of an entry with
        // several lines only the first is kept.
        auto texts = [&]() {
            QStringList t;
            for (QAction* a : w.quickExportMenu()->actions())
                t << (a->isSeparator() ? QString("-") : a->text().section('\n', 0, 0));
            return t;
        };
        const QStringList expected{"PDF", "Graphics", "More formats", "-", "Publish", "Share"};
        QCOMPARE(texts(), expected);
        // Filling the menu a second time must replace its entries and not append them.
        w.fillQuickExportMenu();
        QCOMPARE(texts(), expected);
        // Publish runs the publish command; Share runs the share command.
        const QList<QAction*> actions = w.quickExportMenu()->actions();
        // Counting the separator at 3, Publish is at index 4 and Share at 5. The actions were
        // fetched after the refill, so they are the ones now in the menu.
        QVERIFY(actions[4]->isEnabled());
        {
            // No document is open in this window: the command says so.
            ModalResponder responder;
            responder.answer("OK");
            actions[4]->trigger();
            QVERIFY(responder.waitDone());
            QCOMPARE(responder.seen(), QStringList{"Publish document|No open document!"});
        }
        QVERIFY(actions[5]->isEnabled());
        const int shared = usageEventCount("SL048_Share");
        // With the flag set the share command stops early, after recording its use and writing the
        // log line looked for below. It is static, so it is cleared right after the trigger.
        ShareCommands::s_bShowshareDlg = true;   // a share runs: the command only logs that
        actions[5]->trigger();
        ShareCommands::s_bShowshareDlg = false;
        QCOMPARE(usageEventCount("SL048_Share"), shared + 1);
        QFile log(RuningLog::logFilePath());
        QVERIFY(log.open(QIODevice::ReadOnly));
        QVERIFY(log.readAll().contains("userShareDocument---s_bShowshareDlg || !m_view || m_isSaveBlock"));
    }

    void exportMenuPosition_data()
    {
        QTest::addColumn<QPoint>("window");
        QTest::addColumn<double>("scale");
        QTest::addColumn<QPoint>("menu");
        // At scale 1.0 the menu lies 297 to the right of and 26 below the window's position: 100 +
        // 297 = 397 and 50 + 26 = 76.
        QTest::newRow("on screen") << QPoint(100, 50) << 1.0 << QPoint(397, 76);
        QTest::newRow("left of screen") << QPoint(-8, -8) << 1.5 << QPoint(449, 43);
    }
    void exportMenuPosition()
    {
        QFETCH(QPoint, window);
        QFETCH(double, scale);
        QFETCH(QPoint, menu);
        MainWindow w;
        UnitUtil::initScreen(96 * scale, 1.0, QSize(1920, 1080));
        w.move(window);
        // Makes sure the platform put the window exactly where it was asked to; the expected menu
        // position is of no use otherwise.
        QCOMPARE(w.pos(), window);
        QCOMPARE(w.quickExportMenuPos(), menu);
    }

    void exportToggleRecordsEachOpening()
    {
        JXConfig::instance().quickAccessCommands = QStringList{"Export"};
        MainWindow w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QAction* exportAction = w.quickAccessAction("Export");
        // Export is disabled without a document, and triggering a disabled action does nothing.
        exportAction->setEnabled(true);
        const int before = usageEventCount("SL050_Export_dropdown");
        exportAction->trigger();
        QTRY_VERIFY(w.quickExportMenu()->isVisible());
        QCOMPARE(usageEventCount("SL050_Export_dropdown"), before + 1);
        // The second trigger closes the menu and must not be counted. The third opens it again, so
        // three triggers give two recorded openings.
        exportAction->trigger();
        QVERIFY(!w.quickExportMenu()->isVisible());
        exportAction->trigger();
        QTRY_VERIFY(w.quickExportMenu()->isVisible());
        QCOMPARE(usageEventCount("SL050_Export_dropdown"), before + 2);
        w.quickExportMenu()->hide();
    }
};

QTEST_MAIN(TestAppQuickAccess)
#include "test_app_quickaccess.moc"
