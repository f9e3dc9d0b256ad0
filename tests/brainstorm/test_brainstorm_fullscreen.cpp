// The full-screen commands of the main window and the members the canvas
// reaches by name.
#include <QtTest>

#include "FindCommands.h"
#include "FindReplaceWidget.h"
#include "JXSlideView.h"
#include "MainWindow.h"
#include "ModalResponder.h"
#include "PresentCommands.h"
#include "SlidePreview.h"
#include "SlidesCommands.h"
#include "TopicCommands.h"
#include "brainstorm_fixture.h"

#include <QAction>
#include <QDialog>
#include <QStackedWidget>

// Drives the main window's two ways into full screen, the plain command and brainstorming, and
// checks what happens to the canvas, the idea panel, the slide view and the find panel. A typical
// test builds its own fixture without brainstorming, starts one of the modes, waits until the view
// reports full screen, and only then looks at the widgets. Slots ending in _data fill a table, and
// the slot of the same name runs once per row, so one body serves both modes. Two table tests at
// the end need no window and check the analytics label and the slot signatures. The metatype
// declared here lets a meta-object pointer be a table column.
Q_DECLARE_METATYPE(const QMetaObject*)

namespace {

// The fixture's window as the program's main window, for its own full-screen command.
MainWindow& mainWindow(BrainstormFixture& f)
{
    // The cast has no run-time check, so it holds only while the fixture's window really is a
    // MainWindow.
    return static_cast<MainWindow&>(*f.window);
}

} // namespace

class TestBrainstormFullScreen : public QObject
{
    Q_OBJECT
private slots:
    void withoutADocumentTheCommandSaysSo()
    {
        // This test does without the fixture, so the configuration is reset and handed to
        // JXDocument before the window is built. The config directory is declared first and so
        // outlives the window.
        TestConfigDir configDir;
        JXConfig::instance().reset();
        JXDocument::s_config = &JXConfig::instance();
        MainWindow window;
        ModalResponder responder;
        // The answer is queued before the command, because a modal box would otherwise block
        // startFullScreen. The responder records what it saw as "title|text".
        responder.answer(QMessageBox::Ok);
        window.startFullScreen();
        QCOMPARE(responder.seen(), QStringList{QStringLiteral("Full screen|No open document!")});
        // With nothing to show, the view area must stay embedded in the main window and not become
        // a window of its own.
        QVERIFY(!window.mdiView()->isWindow());
    }

    // From the slide view the map, not the slide, goes full screen.
    void fromTheSlideViewTheMapGoesFullScreen_data()
    {
        QTest::addColumn<bool>("brainstorming");
        QTest::newRow("full screen") << false;
        QTest::newRow("brainstorming") << true;
    }
    void fromTheSlideViewTheMapGoesFullScreen()
    {
        QFETCH(bool, brainstorming);
        // False leaves brainstorming off, so that the row's own command is what enters full
        // screen.
        BrainstormFixture f(false);
        QVERIFY(f.ready);
        f.view.selectObject(f.view.page()->centerTopic(true), true);
        SlidesCommands& slides = *f.frame.commands<SlidesCommands>();
        // Puts the slide view in front before the command. Without the visibility check below, the
        // later "not visible" check could pass for a slide view that never showed.
        slides.slidePreview()->addSlidePage(f.view.page(), false);
        slides.slidePreview()->setCurrentSlide(0, f.view.page());
        QVERIFY(slides.slideView()->isVisible());
        if (brainstorming)
            f.present.startBrainStorming();
        else
            mainWindow(f).startFullScreen();
        // The switch may finish only in the event loop, so this polls until a timeout where a
        // plain check could fail too early.
        QTRY_VERIFY(f.view.isViewFullScreen());
        QVERIFY(f.view.isWindow());
        QVERIFY(!slides.slideView()->isVisible());
        // Both commands reach the same full-screen canvas; whether the idea panel shows is what
        // tells them apart.
        QCOMPARE(f.panel()->isVisible(), brainstorming);
    }

    // The keys reach their commands from the Home page too.
    void keysWorkFromAnyPage_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("brainstorming");
        // Key and modifiers travel as one int and are split again below: Ctrl+F5 is 0x05000034,
        // which the modifier mask divides into 0x04000000 (Ctrl) and 0x01000034 (F5).
        QTest::newRow("F8") << int(Qt::Key_F8) << true;
        QTest::newRow("Ctrl+F5") << int(Qt::CTRL | Qt::Key_F5) << false;
    }
    void keysWorkFromAnyPage()
    {
        QFETCH(int, key);
        QFETCH(bool, brainstorming);
        BrainstormFixture f(false);
        QVERIFY(f.ready);
        f.window->activateWindow();
        // Shortcuts are matched against the active window, so the key press has to wait for
        // activation.
        QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
        // Refreshes the actions with all bits of the mask set before the key goes out, since a
        // disabled action does not answer its shortcut.
        f.frame.updateActionStates(0xFFFFFFFF);
        QTest::keyClick(f.window.get(), Qt::Key(key & ~Qt::KeyboardModifierMask),
                        Qt::KeyboardModifiers(key & Qt::KeyboardModifierMask));
        QTRY_VERIFY(f.view.isViewFullScreen());
        // Waits for the panel to exist before the next line dereferences it.
        QTRY_VERIFY(f.panel());
        QCOMPARE(f.panel()->isVisible(), brainstorming);
    }

    // In the full-screen window F8 and F11 leave the mode, though the main
    // window's own actions have those keys too.
    void theModeKeysLeaveIt_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("onlyFullScreen");
        QTest::newRow("F8, brainstorming") << int(Qt::Key_F8) << false;
        QTest::newRow("F11, brainstorming") << int(Qt::Key_F11) << false;
        QTest::newRow("F8, full screen") << int(Qt::Key_F8) << true;
        QTest::newRow("F11, full screen") << int(Qt::Key_F11) << true;
    }
    void theModeKeysLeaveIt()
    {
        QFETCH(int, key);
        QFETCH(bool, onlyFullScreen);
        BrainstormFixture f(false);
        QVERIFY(f.ready);
        if (onlyFullScreen)
            mainWindow(f).startFullScreen();
        else
            f.present.startBrainstormingMode();
        QTRY_VERIFY(f.view.isViewFullScreen());
        // The key goes to the window the application holds active.
        f.view.activateWindow();
        // Polls because activation comes from the window system. The cast gives both sides the
        // same type, which QCOMPARE requires.
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(&f.view));
        QTest::keyClick(&f.view, Qt::Key(key));
        QTRY_VERIFY(!f.view.isViewFullScreen());
        // Leaving must undo both things: the view's full-screen state and its being a top-level
        // window.
        QVERIFY(!f.view.isWindow());
    }

    // The find panel would stay behind the full-screen canvas: it closes.
    void theFindPanelStepsAside_data()
    {
        QTest::addColumn<bool>("onlyFullScreen");
        QTest::newRow("full screen") << true;
        QTest::newRow("brainstorming") << false;
    }
    void theFindPanelStepsAside()
    {
        QFETCH(bool, onlyFullScreen);
        BrainstormFixture f(false);
        QVERIFY(f.ready);
        FindCommands& find = *f.frame.commands<FindCommands>();
        find.showFindReplaceWidget();
        QWidget* panel = find.findReplaceWidget();
        QVERIFY(panel);
        // The panel must really be showing first, or its being hidden later would prove nothing.
        QTRY_VERIFY(panel->isVisible());
        if (onlyFullScreen)
            mainWindow(f).startFullScreen();
        else
            f.present.startBrainstormingMode();
        QTRY_VERIFY(f.view.isViewFullScreen());
        // Checked without polling: once the view reports full screen, the find panel must already
        // be hidden.
        QVERIFY(!panel->isVisible());
    }

    // The canvas leaves its slot in the view area and comes back to the same one.
    void theCanvasComesBackToItsSlot_data()
    {
        QTest::addColumn<bool>("onlyFullScreen");
        QTest::newRow("full screen") << true;
        QTest::newRow("brainstorming") << false;
    }
    void theCanvasComesBackToItsSlot()
    {
        QFETCH(bool, onlyFullScreen);
        BrainstormFixture f(false);
        QVERIFY(f.ready);
        // The stack has to be looked up while the canvas is still docked, because the canvas
        // becomes a top-level window in full screen and no longer has the stack as its parent.
        auto* area = qobject_cast<QStackedWidget*>(f.view.parentWidget());
        QVERIFY(area);
        const int index = area->indexOf(&f.view);
        const int count = area->count();
        if (onlyFullScreen)
            mainWindow(f).startFullScreen();
        else
            f.present.startBrainstormingMode();
        QTRY_VERIFY(f.view.isViewFullScreen());
        QVERIFY(f.view.isWindow());
        // A placeholder takes the canvas's index, so the other pages of the stack keep theirs.
        // With the canvas at index 1, the placeholder must be found at 1 while the mode runs.
        QCOMPARE(area->indexOf(f.present.canvasPlaceholder()), index);
        QCOMPARE(bool(f.view.windowFlags() & Qt::FramelessWindowHint), true);
        // The same call ends both modes, in spite of its name.
        f.view.closeBrainstorming();
        QVERIFY(!f.view.isWindow());
        QCOMPARE(area->indexOf(&f.view), index);
        // An equal count shows that the placeholder left the stack when the canvas returned; a
        // leftover would make it one larger.
        QCOMPARE(area->count(), count);
        QVERIFY(!f.present.canvasPlaceholder());
        QVERIFY(!f.present.isFullScreenActive());
        // Leaving again does nothing.
        f.frame.commands<PresentCommands>()->redockCanvasView();
        QCOMPARE(area->indexOf(&f.view), index);
        QCOMPARE(area->count(), count);
    }

    // The hyperlink and attachment editors open over the full-screen canvas,
    // which stays a window showing its map at its zoom.
    void linkEditorsOpenOverTheCanvas_data()
    {
        QTest::addColumn<bool>("hyperlink");
        QTest::newRow("hyperlink") << true;
        QTest::newRow("attachment") << false;
    }
    void linkEditorsOpenOverTheCanvas()
    {
        QFETCH(bool, hyperlink);
        BrainstormFixture f(false);
        QVERIFY(f.ready);
        mainWindow(f).startFullScreen();
        QTRY_VERIFY(f.view.isViewFullScreen());
        const double zoom = f.view.page()->zoomFactor();
        QWidget* host = nullptr;
        bool canvasShown = false;
        ModalResponder responder;
        // Runs while the dialog is open, the only time its parent and the canvas's state can be
        // seen. Rejecting the dialog lets the blocked command return.
        responder.answer([&](QWidget* dialog) {
            host = dialog->parentWidget();
            canvasShown = f.view.isWindow() && f.view.isVisible();
            qobject_cast<QDialog*>(dialog)->reject();
        });
        TopicCommands* topics = f.frame.commands<TopicCommands>();
        if (hyperlink)
            topics->insertHyperlink(-1);
        else
            topics->insertAttachment(-1);
        QVERIFY(responder.waitDone());
        // The editor must have the canvas as parent, since a dialog stays above its own parent
        // window; one owned by the main window could open behind the full-screen canvas.
        QCOMPARE(host, static_cast<QWidget*>(&f.view));
        QVERIFY(canvasShown);
        QVERIFY(f.view.isViewFullScreen());
        QVERIFY(f.view.isWindow());
        QCOMPARE(f.view.page()->zoomFactor(), zoom);
        // Ends the mode so that the canvas is back in its stack before the fixture is destroyed.
        f.view.closeBrainstorming();
    }

    // The label is chosen by the action's "What's This" text. An unknown text gives an empty
    // label, and so does an object that is not an action, even with a matching key.
    void analyticsLabelFollowsTheCommandKey_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("isAction");
        QTest::addColumn<QString>("label");
        QTest::newRow("top") << "Full Screen Top" << true << "Top Pos";
        QTest::newRow("bottom") << "Full Screen Bottom" << true << "Bottom Pos";
        QTest::newRow("slide") << "FullScreenEdit" << true << "Slide Pos";
        QTest::newRow("other action") << "Something" << true << "";
        QTest::newRow("not an action") << "Full Screen Top" << false << "";
    }
    void analyticsLabelFollowsTheCommandKey()
    {
        QFETCH(QString, key);
        QFETCH(bool, isAction);
        QFETCH(QString, label);
        QAction action;
        action.setWhatsThis(key);
        // The plain object carries the key as its object name, so a lookup by object name instead
        // of by action would show up in the last row.
        QObject other;
        other.setObjectName(key);
        // The cast gives both branches of the conditional the common type QObject*.
        QCOMPARE(PresentCommands::fullScreenPlacement(isAction ? static_cast<QObject*>(&action) : &other), label);
    }

    // Every member the canvas calls by name, or that the issue names, is a
    // slot of its class with the argument types the callers pass.
    void membersResolve_data()
    {
        QTest::addColumn<const QMetaObject*>("meta");
        QTest::addColumn<QByteArray>("signature");
        QTest::newRow("setIdeaSheet") << &IdeaTotalFrame::staticMetaObject << QByteArray("setIdeaSheet(JXDocument*,int)");
        QTest::newRow("setColorGroupIndex") << &IdeaTotalFrame::staticMetaObject
                                            << QByteArray("setColorGroupIndex(int,bool)");
        QTest::newRow("updateMarkedIdeas") << &IdeaTotalFrame::staticMetaObject << QByteArray("updateMarkedIdeas()");
        QTest::newRow("removeDroppedIdeas") << &IdeaTotalFrame::staticMetaObject
                                            << QByteArray("removeDroppedIdeas(QStringList)");
        QTest::newRow("deleteIdeaLabels") << &DragWidget::staticMetaObject << QByteArray("deleteIdeaLabels()");
        QTest::newRow("startBrainstormingMode") << &PresentCommands::staticMetaObject << QByteArray("startBrainstormingMode()");
        QTest::newRow("startFullScreen") << &MainWindow::staticMetaObject << QByteArray("startFullScreen()");
    }
    void membersResolve()
    {
        QFETCH(const QMetaObject*, meta);
        QFETCH(QByteArray, signature);
        // Calls by name are resolved at run time, so a renamed slot or a changed argument type
        // would still compile. The signature is normalized first because the lookup compares text;
        // -1 means no such slot.
        const int index = meta->indexOfSlot(QMetaObject::normalizedSignature(signature.constData()));
        QVERIFY2(index >= 0, signature.constData());
    }

    // The canvas's notices reach the live panel.
    void noticesReachTheLivePanel()
    {
        BrainstormFixture f;
        QVERIFY(f.ready);
        // A map selection takes the cards' selection away.
        f.type(QStringLiteral("idea"));
        QVERIFY(f.cards()->cards().first()->isSelected());
        // Clears the map's selection first, so that choosing the central topic is a real change
        // even if it was already selected.
        f.view.selectObject(nullptr, true);
        f.view.selectObject(f.view.page()->centerTopic(), true);
        QTRY_VERIFY(!f.cards()->cards().first()->isSelected());
    }
};

// Supplies main() with a QApplication. The moc output is included below because the Q_OBJECT class
// is defined in a .cpp file.
QTEST_MAIN(TestBrainstormFullScreen)
#include "test_brainstorm_fullscreen.moc"
