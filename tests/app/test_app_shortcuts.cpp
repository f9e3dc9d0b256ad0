// Main-window shortcuts: the document and zoom keys, generic shortcuts of
// user-keyed commands, and the zoom steps.
#include <QPointer>
#include <QShortcut>
#include <QToolButton>
#include <QtTest>

#include "ActionManager.h"
#include "GCustomShortcut.h"
#include "FormatCommands.h"
#include "GlobalShortcut.h"
#include "HotKeys.h"
#include "JXDocument.h"
#include "JXVersion.h"
#include "MainWindow.h"
#include "MdiView.h"
#include "DocumentCommands.h"
#include "QtitanRibbon.h"
#include "ViewCommands.h"
#include "app_test_config.h"
#include "app_helpers.h"

namespace {

// Finds the shortcuts of a command by the id kept in their whatsThis text, at any depth below the
// window. Callers rely on the order of the list: for CloseDoc, Ctrl+W comes before Ctrl+F4.
QList<QShortcut*> carrying(MainWindow& w, const QString& id)
{
    QList<QShortcut*> out;
    for (QShortcut* s : w.findChildren<QShortcut*>())
        if (s->whatsThis() == id)
            out << s;
    return out;
}

// Reads how many slots a shortcut's activation reaches. receivers() is
// protected: reached through a member pointer, the shortcut is not cast to a
// class it is not.
struct Peek : QObject
{
    // Inside Peek the protected name may be used, and the pointer taken has the type of a QObject
    // member, so it can be called on any object.
    static int receiversOf(const QObject* o, const char* signal) { return (o->*(&Peek::receivers))(signal); }
};

// receivers() wants the signal in the text form that SIGNAL() makes. A count of 0 means a key that
// does nothing, 2 a command that would run twice for one press.
int activationReceivers(QShortcut* s)
{
    return Peek::receiversOf(s, SIGNAL(activated()));
}

} // namespace

class TestAppShortcuts : public QObject
{
    Q_OBJECT
private:
    TestConfigDir* m_config = nullptr;
    // Read when the test object is made, before a test changes the edition, so cleanup has the
    // starting value to put back.
    int m_edition = JXVersion::s_langPackingID;

private slots:
    void init()
    {
        m_config = openFreshConfig();
        // The table is shared by the whole process. It is reset after the new configuration is
        // opened and before a window is made, so keys set in one test do not reach the next.
        GCustomShortcut::resetInstance();
        Qtitan::OfficeStyle::s_isOutlineMode = false;
    }
    void cleanup()
    {
        GCustomShortcut::resetInstance();
        // Done here and not at the end of the test, because a failed check leaves the test early
        // while cleanup still runs.
        JXVersion::s_langPackingID = m_edition;
        closeFreshConfig(m_config);
    }

    void documentKeysFromTheTable()
    {
        MainWindow w;
        const QList<QShortcut*> close = carrying(w, "CloseDoc");
        // A command with two keys has two QShortcut objects, one for each key.
        QCOMPARE(close.size(), 2);
        QCOMPARE(close.at(0)->key(), seq("Ctrl+W"));
        QCOMPARE(close.at(1)->key(), seq("Ctrl+F4"));
        QCOMPARE(close.at(0)->context(), Qt::WindowShortcut);
        QCOMPARE(close.at(0)->parent(), &w);
        QList<QKeySequence> plus;
        for (QShortcut* s : carrying(w, "MapZoomPlus"))
            plus << s->key();
        QCOMPARE(plus, QList<QKeySequence>({seq("Ctrl++"), seq("Ctrl+=")}));
        for (const char* id : {"SaveAll", "CloseDocAll", "SaveAs", "MapZoomNormal", "MapZoomSubtract", "FontBold",
                               "FontSizePlus", "FontSizeSubtract", "CopyToSubTopic", "SwitchDoc"})
            QVERIFY2(GCustomShortcut::instance()->isRegistered(id), id);

        // No key of these shortcuts is carried twice in the window (Qt would run neither).
        for (QShortcut* mine : w.findChildren<QShortcut*>()) {
            // Only the window's own keyed shortcuts are judged, but the count below looks at the
            // other shortcuts under the window and at its actions too.
            if (!mine->objectName().endsWith("-Key") || mine->key().isEmpty() || mine->parent() != &w)
                continue;
            int owners = 0;
            // The shortcut meets itself in this loop, so 1 means no other owner and 0 means it is
            // switched off. Widget shortcuts are left out, as they act only while their own widget
            // has the focus.
            for (QShortcut* s : w.findChildren<QShortcut*>())
                owners += s->isEnabled() && s->key() == mine->key() && s->context() != Qt::WidgetShortcut;
            for (QAction* a : w.actions())
                owners += a->isEnabled() && a->shortcuts().contains(mine->key());
            QVERIFY2(owners == 1, qPrintable(mine->key().toString()));
        }

        // The zoom keys move the status-bar slider; its percent button follows.
        auto* percent = w.findChild<QToolButton*>(QStringLiteral("zoompercent"));
        QVERIFY(percent);
        // Starts between two steps: up from 95 gives 100, the next ten and not 105, and down from
        // 100 gives 90.
        w.zoomSliderPane(95);
        AppFrame::of(&w)->commands<ViewCommands>()->zoomPlus();
        QCOMPARE(w.zoomSlider()->value(), 100);
        QCOMPARE(percent->text(), QStringLiteral("100%"));
        AppFrame::of(&w)->commands<ViewCommands>()->zoomMinus();
        QCOMPARE(w.zoomSlider()->value(), 90);
        QCOMPARE(percent->text(), QStringLiteral("90%"));
        AppFrame::of(&w)->commands<ViewCommands>()->zoomToHundred();
        QCOMPARE(w.zoomSlider()->value(), 100);
        QCOMPARE(percent->text(), QStringLiteral("100%"));

        // With no document the keys do nothing.
        AppFrame::of(&w)->commands<DocumentCommands>()->closeCurrentDoc();
        // Nothing is compared here: the calls only have to return with no document to work on.
        AppFrame::of(&w)->commands<FormatCommands>()->shortCutTextBold();
        AppFrame::of(&w)->commands<ViewCommands>()->selectSameTypeAll();
    }

    // A user key for a command nobody carries gets a window shortcut, run by
    // the window's custom-key commands.
    void newKeyOfUncarriedCommandRuns()
    {
        MainWindow w;
        AppFrame::of(&w)->commands<DocumentCommands>()->newMapDocument();
        JXDocument* doc = w.mdiView()->document();
        QVERIFY(doc);
        GCustomShortcut* table = GCustomShortcut::instance();
        // Makes sure that the shortcut found below was made by setCommandKey and was not there
        // before.
        QVERIFY(carrying(w, "SwitchPage").isEmpty());
        // A new key after a reset of the keys runs again.
        table->setResetMarker("resetCustomShort");
        QCOMPARE(table->setCommandKey("SwitchPage", "Ctrl+Alt+J"), int(GCustomShortcut::KeyApplied));
        const QList<QShortcut*> keys = carrying(w, "SwitchPage");
        QCOMPARE(keys.size(), 1);
        QCOMPARE(keys.first()->key(), seq("Ctrl+Alt+J"));
        QCOMPARE(keys.first()->context(), Qt::WindowShortcut);
        QCOMPARE(keys.first()->parent(), &w);
        // Applying a key also clears the reset marker set above.
        QVERIFY(table->resetMarker().isEmpty());
        QCOMPARE(activationReceivers(keys.first()), 1);
        // The command adds one undo step, so the count shows that it ran, and ran once.
        const int steps = doc->actionManager()->undoCount();
        // Emitted directly, so the test does not need the window to be active.
        emit keys.first()->activated();
        QCOMPARE(doc->actionManager()->undoCount(), steps + 1);

        // A command the window's custom-key commands do not run gets none:
        // it would only swallow the key (the eraser's key is the brainstorming canvas's).
        QVERIFY(!table->isRegistered("FullEraser"));
        // The answer is still KeyApplied: the table takes the key even when the window makes no
        // shortcut for it.
        QCOMPARE(table->setCommandKey("FullEraser", "Ctrl+Alt+G"), int(GCustomShortcut::KeyApplied));
        QVERIFY(carrying(w, "FullEraser").isEmpty());
        // The second time the key is carried: no new shortcut.
        const int shortcuts = w.findChildren<QShortcut*>().size();
        QCOMPARE(table->setCommandKey("SwitchPage", "Ctrl+Alt+O"), int(GCustomShortcut::KeyApplied));
        // The lists compare pointers, so the same object must still be there, now with the new
        // key.
        QCOMPARE(carrying(w, "SwitchPage"), keys);
        QCOMPARE(keys.first()->key(), seq("Ctrl+Alt+O"));
        // A switched-off key of a command nobody carries makes none.
        QCOMPARE(table->setCommandKey("ExportSVG", "Ctrl+Alt+U", false), int(GCustomShortcut::KeyApplied));
        QVERIFY(carrying(w, "ExportSVG").isEmpty());
        // The count was taken before the last two calls, so it shows that neither added a shortcut
        // anywhere in the window, under this id or another.
        QCOMPARE(w.findChildren<QShortcut*>().size(), shortcuts);
    }

    // The activation hot key brings the window forward when it has no map open.
    void hotKeyBringsWindowForward()
    {
        MainWindow w;
        w.showMinimized();
        QVERIFY(w.isMinimized());
        // The signal is sent by hand, so no key has to be registered with or pressed on the
        // system.
        emit GCustomShortcut::instance()->hotKeyPress();
        QVERIFY(!w.isMinimized());
        QVERIFY(w.isVisible());
    }

    // The window is on the heap because WA_DeleteOnClose lets closing it delete it; on the stack
    // it would be destroyed twice.
    void ctrlQQuits()
    {
        auto* w = new MainWindow;
        QPointer<MainWindow> alive(w);
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->show();
        QApplication::setActiveWindow(w);
        // The key press is a real one here, and a window shortcut answers only in the active
        // window.
        QVERIFY(QTest::qWaitForWindowActive(w));
        auto* quit = w->findChild<QShortcut*>(QStringLiteral("Quit-Key"));
        QVERIFY(quit);
        QCOMPARE(quit->key(), seq("Ctrl+Q"));
        QTest::keySequence(w, seq("Ctrl+Q"));
        // Hidden or already deleted both count as closed. The pointer turns null in the second
        // case, and the delete below then does nothing.
        QTRY_VERIFY(alive.isNull() || !alive->isVisible());
        delete alive.data();
    }

    void genericShortcutsForUserKeys_data()
    {
        QTest::addColumn<int>("edition");
        QTest::newRow("international") << 1;
        QTest::newRow("home market") << 4;
    }
    // Each entry of the file is one case: ExportPDF is enabled and gets a shortcut, ExportSVG is
    // switched off, ExportWord is marked as a conflict, FullEraser is not run by this window, and
    // ActivationWindow goes to the global hot key. SelectSameType gets its key only in edition 4.
    void genericShortcutsForUserKeys()
    {
        QFETCH(int, edition);
        // The edition and the file must be in place before the window is built, since its
        // shortcuts are looked up right after that.
        JXVersion::s_langPackingID = edition;
        QVERIFY(m_config->writeFile("shortcuts.xml",
                                    "<Shortcuts Version=\"10.0.2\">"
                                    "<ExportPDF V=\"Ctrl+Alt+P\" CanSet=\"1\" Enabled=\"1\"/>"
                                    "<ExportSVG V=\"Ctrl+Alt+G\" CanSet=\"1\" Enabled=\"0\"/>"
                                    "<ExportWord V=\"Ctrl+Alt+W\" CanSet=\"1\" Enabled=\"1\" Conflict=\"1\"/>"
                                    "<FullEraser V=\"Ctrl+Alt+E\" CanSet=\"1\" Enabled=\"1\"/>"
                                    "<SelectSameType V=\"Ctrl+Alt+Y\" CanSet=\"1\" Enabled=\"1\"/>"
                                    "<ActivationWindow V=\"Ctrl+Alt+Q\" CanSet=\"1\" Enabled=\"1\"/>"
                                    "</Shortcuts>"));
        MainWindow w;
        const QList<QShortcut*> pdf = carrying(w, "ExportPDF");
        QCOMPARE(pdf.size(), 1);
        QCOMPARE(pdf.first()->key(), seq("Ctrl+Alt+P"));
        QCOMPARE(activationReceivers(pdf.first()), 1);
        QVERIFY(carrying(w, "ExportSVG").isEmpty());
        QVERIFY(carrying(w, "ExportWord").isEmpty());
        QVERIFY(carrying(w, "FullEraser").isEmpty());
        QVERIFY(carrying(w, "ActivationWindow").isEmpty());
        bool sameType = false;
        // Other shortcuts may carry this id too, so the test looks for the key and does not count
        // them.
        for (QShortcut* s : carrying(w, "SelectSameType"))
            sameType = sameType || s->key() == seq("Ctrl+Alt+Y");
        QCOMPARE(sameType, edition == 4);
        // The loaded hot key is the one registered at start.
        QCOMPARE(AppFrame::of(&w)->commands<HotKeys>()->activationHotKey()->shortcut(), seq("Ctrl+Alt+Q"));
    }

    // A step goes to the next multiple of ten, so 95 goes up and 105 goes down to 100. At the
    // ends, 20 still goes down to 10 and 390 up to 400, but 19 and 391 stay where they are.
    void zoomSteps_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<bool>("plus");
        QTest::addColumn<int>("to");
        QTest::newRow("95 up") << 95 << true << 100;
        QTest::newRow("100 up") << 100 << true << 110;
        QTest::newRow("105 down") << 105 << false << 100;
        QTest::newRow("20 down") << 20 << false << 10;
        QTest::newRow("19 down") << 19 << false << 19;
        QTest::newRow("391 up") << 391 << true << 391;
        QTest::newRow("390 up") << 390 << true << 400;
    }
    void zoomSteps()
    {
        QFETCH(int, from);
        QFETCH(bool, plus);
        QFETCH(int, to);
        const int next = ViewCommands::zoomStep(from, plus);
        // A negative result means that there is no step to take, which the table writes as the
        // unchanged value.
        QCOMPARE(next < 0 ? from : next, to);
    }
};

QTEST_MAIN(TestAppShortcuts)
#include "test_app_shortcuts.moc"
