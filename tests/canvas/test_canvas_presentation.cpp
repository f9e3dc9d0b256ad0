// Full-screen and brainstorming mode: the pens, the usage clock, the tool
// shortcuts and the sector-weight keys.
#include <QAction>
#include <QMainWindow>
#include <QShortcut>
#include <QScrollBar>
#include <QtTest>

#include "ActionManager.h"
#include "AppFrame.h"
#include "AppWindow.h"
#include "CanvasMenus.h"
#include "PresentCommands.h"
#include "DocumentCommands.h"
#include "BrainstormingBar.h"
#include "CustomRClickMenu.h"
#include "GCustomShortcut.h"
#include "GalleryItemColor.h"
#include "JXLayoutMindmap.h"
#include "JXMMShape.h"
#include "JXSelectTool.h"
#include "QtitanRibbon.h"
#include "JXText.h"
#include "ModalResponder.h"
#include "UsageTimerFrame.h"
#include "StyleButton.h"
#include "TextLabel.h"
#include "UnitUtil.h"
#include "canvas_fixture.h"

#include <QDialog>
#include <QLineEdit>

namespace {
// Drives the canvas view through full-screen and brainstorming mode in a shown window. Apart from
// the plain checks of the usage clock, a test builds its own fixture, enters the mode through the
// present commands and waits until the view reports it. It then calls the view or sends it events,
// and compares view state, configuration, undo counts or grabbed pixels. Configuration and
// shortcut table are process-wide, so init() resets them before a test and the fixture's
// destructor leaves the mode and drops the shortcut table again. The view must be out of the mode
// before the window under it is destroyed.
struct PresentationFixture : CanvasFixture
{
    // The constructor only records the result: a failed QVERIFY there would return from the
    // constructor alone and the test would run on. Tests therefore check this flag first.
    bool exposed = false;
    PresentationFixture()
    {
        window.resize(1000, 700);
        window.show();
        exposed = QTest::qWaitForWindowExposed(&window);
    }
    // This also runs when a failed check returns early from a test. The body runs before the base
    // class destroys window and view, so both can still be used here. Many tests have already left
    // the mode by then, so closeBrainstorming() has to accept a second call.
    ~PresentationFixture()
    {
        view.closeBrainstorming();
        GCustomShortcut::resetInstance();
    }
    // The commands leave the window on a short timer.
    bool enter(bool onlyFullScreen)
    {
        if (onlyFullScreen)
            frame.commands<PresentCommands>()->startFullScreen(nullptr);
        else
            frame.commands<PresentCommands>()->startBrainstormingMode();
        // qWaitFor() runs the event loop while it polls, which lets the commands' timer fire. It
        // gives false on timeout, so callers wrap enter() in QVERIFY.
        return QTest::qWaitFor([this] { return view.isViewFullScreen(); });
    }
    JXMMShape* mainTopic() const { return page()->centerTopic(); }
    int undoSteps() const { return doc->actionManager()->undoCount(); }
    // insertSubTopic() takes no parent and works from the selection, hence the select first. Tests
    // that count undo steps read the count after building their topics, so that these inserts stay
    // out of it.
    JXMMShape* addSub(JXMMShape* parent)
    {
        view.selectObject(parent, true);
        return view.insertSubTopic();
    }
    // The full-screen window runs the key: on a shortcut of its own or on
    // the main window's action it carries.
    bool hasToolKey(const QKeySequence& key) const
    {
        for (QShortcut* s : view.toolShortcuts())
            if (s->key() == key)
                return true;
        // Being listed in toolActions() is not enough: Qt runs an action's shortcut only through
        // widgets the action was added to, so the view must carry it too. The whole shortcut list
        // is searched, so a second key of an action counts as well.
        for (QAction* a : view.toolActions())
            if (a->shortcuts().contains(key) && view.actions().contains(a))
                return true;
        return false;
    }
};
}

// QtTest runs the private slots as tests. A slot with a partner ending in _data runs once for each
// row of it, and init() runs before each of these runs.
class TestCanvasPresentation : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        // The table is loaded again from each test's own configuration folder.
        GCustomShortcut::resetInstance();
        JXConfig::instance().reset();
        // Documents reach the configuration through this static pointer while tests mostly use
        // instance(). Both must name the same object, or a value set by a test would not reach the
        // code it checks.
        JXDocument::s_config = &JXConfig::instance();
    }

    // The rows pin the change of unit. 3659 s is still 60 whole minutes and stays in minutes; 3660
    // s is 61 minutes and becomes 3660 / 3600 = 1.01667 hours, with six significant digits.
    void todayUseText_data()
    {
        QTest::addColumn<int>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("3599 s") << 3599 << "59 minutes";
        QTest::newRow("3600 s") << 3600 << "60 minutes";
        QTest::newRow("3659 s") << 3659 << "60 minutes";
        QTest::newRow("3660 s") << 3660 << "1.01667 hours";
        QTest::newRow("two hours") << 7200 << "2 hours";
    }
    void todayUseText()
    {
        QFETCH(int, seconds);
        QFETCH(QString, text);
        QCOMPARE(UsageTimerFrame::todayUseText(seconds), text);
    }

    // The first two stamps lie only two minutes apart, on either side of midnight, and both are
    // less than a day before now, so elapsed time cannot decide. The last one has the same day and
    // month, so only the year tells it apart.
    void usageDayComparesTheWholeDate_data()
    {
        QTest::addColumn<QDateTime>("stamp");
        QTest::addColumn<bool>("otherDay");
        const QDateTime now(QDate(2026, 12, 16), QTime(10, 0));
        QTest::newRow("same day") << QDateTime(QDate(2026, 12, 16), QTime(0, 1)) << false;
        QTest::newRow("yesterday") << QDateTime(QDate(2026, 12, 15), QTime(23, 59)) << true;
        QTest::newRow("same date last year") << QDateTime(QDate(2025, 12, 16), QTime(10, 0)) << true;
    }
    void usageDayComparesTheWholeDate()
    {
        QFETCH(QDateTime, stamp);
        QFETCH(bool, otherDay);
        QCOMPARE(UsageTimerFrame::isOtherDay(stamp.toSecsSinceEpoch(), QDateTime(QDate(2026, 12, 16), QTime(10, 0))), otherDay);
    }

    void fullScreenOnlyHidesPanelsAndRestoresOptions()
    {
        PresentationFixture f;
        QVERIFY(f.exposed);
        // Both options are switched on first, so that reading false inside the mode and true after
        // it proves that they were turned off and then restored.
        JXConfig::instance().showIdeaPanel = true;
        JXConfig::instance().showTimerPanel = true;
        QVERIFY(f.enter(true));
        QVERIFY(f.view.isViewFullScreen());
        QVERIFY(f.view.brainstormingBar() && f.view.traceMenu() && f.view.timerPanel());
        QVERIFY(!JXConfig::instance().showIdeaPanel);
        QVERIFY(!JXConfig::instance().showTimerPanel);
        QVERIFY(f.view.timerPanel()->isHidden());
        QVERIFY(f.hasToolKey(QKeySequence(Qt::CTRL | Qt::Key_L)));
        // Ctrl+Shift+R belongs to the rectangle pen only (two owners run neither).
        int rectKeys = 0;
        // Each match adds 1, as a bool converts to int. A count is needed because hasToolKey()
        // would also be content with two owners.
        for (QShortcut* s : f.view.toolShortcuts())
            rectKeys += s->key() == QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_R);
        QCOMPARE(rectKeys, 1);

        f.view.closeBrainstorming();
        QVERIFY(!f.view.isViewFullScreen());
        // The view was a window of its own during the mode. A parent together with isWindow()
        // being false shows that it is embedded again.
        QCOMPARE(f.view.parentWidget() != nullptr, true);
        QVERIFY(!f.view.isWindow());
        QVERIFY(JXConfig::instance().showIdeaPanel);
        QVERIFY(JXConfig::instance().showTimerPanel);
        // The view's own action list must be empty too, or main-window actions would stay attached
        // to the view and pile up with the next run.
        QVERIFY(f.view.toolShortcuts().isEmpty() && f.view.toolActions().isEmpty() && f.view.actions().isEmpty());
        QVERIFY(!f.view.timerPanel() && !f.view.traceMenu());
        // Unlike the trace menu and the timer panel, this menu is still there after the mode has
        // ended.
        QVERIFY(f.view.switchDocMenu());
        // A second run builds everything again.
        QVERIFY(f.enter(false));
        QVERIFY(f.view.isViewFullScreen() && f.view.traceMenu());
        f.view.closeBrainstorming();
    }

    // The bar lives in the full-screen window, at its bottom-left corner and
    // above everything else there, expanded or shown by the corner when collapsed.
    void theBarStaysOnItsWindow_data()
    {
        QTest::addColumn<bool>("onlyFullScreen");
        QTest::newRow("full screen") << true;
        QTest::newRow("brainstorming") << false;
    }
    void theBarStaysOnItsWindow()
    {
        QFETCH(bool, onlyFullScreen);
        PresentationFixture f;
        QVERIFY(f.exposed);
        QVERIFY(f.enter(onlyFullScreen));
        BrainstormingBar* bar = f.view.brainstormingBar();
        QVERIFY(bar);
        QCOMPARE(bar->window(), static_cast<QWidget*>(&f.view));
        // on the bottom edge of the canvas, clear of its scroll bar
        QCOMPARE(bar->x(), 0);
        // Bar and viewport are both placed in the view's coordinates, so their bottom edges can be
        // compared directly.
        QCOMPARE(bar->geometry().bottom(), f.view.viewport()->geometry().bottom());
        // Kept while the bar is expanded, because the corner is probed below at a time when the
        // bar is hidden.
        const int barTop = bar->y();
        // childAt() gives the topmost visible child at a point, so a widget covering the bar would
        // be found in its place. A button inside the bar counts as the bar.
        auto onTop = [&] {
            QWidget* w = f.view.childAt(bar->geometry().center());
            return bar->isVisible() && (w == bar || bar->isAncestorOf(w));
        };
        QVERIFY(onTop());
        f.view.showOrHideToorbar();   // collapsed: out of the way
        QVERIFY(bar->isHidden());
        // A point 5 pixels inside the bar's corner brings the collapsed bar up; the middle of the
        // view, tried next, hides it again.
        f.view.showOrHideExpandBtn(QPoint(5, barTop + 5));
        QVERIFY(onTop());
        f.view.showOrHideExpandBtn(QPoint(f.view.width() / 2, f.view.height() / 2));
        QVERIFY(bar->isHidden());
        f.view.showOrHideToorbar();
        QVERIFY(onTop());
    }

    // A horizontal scroll bar of the full-screen view leaves the bar whole, above it.
    void theBarStaysAboveTheScrollBar()
    {
        PresentationFixture f;
        QVERIFY(f.exposed);
        QVERIFY(f.enter(true));
        BrainstormingBar* bar = f.view.brainstormingBar();
        QVERIFY(bar);
        // Forces the scroll bar to appear even though the map may fit the screen.
        f.view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        QScrollBar* scroll = f.view.horizontalScrollBar();
        QTRY_VERIFY(scroll->isVisible());
        // The scroll bar sits in a container inside the view, so its own position must be mapped
        // to the view before it is compared with the bar.
        const QRect below(scroll->mapTo(&f.view, QPoint()), scroll->size());
        QTRY_VERIFY2(bar->geometry().bottom() < below.top(),
                     qPrintable(QStringLiteral("%1 >= %2").arg(bar->geometry().bottom()).arg(below.top())));
        QCOMPARE(bar->x(), 0);
        f.view.setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        f.view.closeBrainstorming();
    }

    // The full-screen window carries the title of the map it shows.
    void theWindowIsTitledWithItsMap()
    {
        PresentationFixture f;
        QVERIFY(f.exposed);
        JXDocument* other = f.view.newDocument(QString());
        // Goes back to the first document, so that the mode starts on it and the switch to the
        // other one happens inside the mode.
        f.frame.commands<DocumentCommands>()->activateDocument(f.doc);
        QVERIFY(f.enter(true));
        QCOMPARE(f.view.windowTitle(), f.window.windowTitle());
        // The space after the file name stops a longer name from matching: "Map 1" would otherwise
        // also accept a title that starts with "Map 10".
        QVERIFY2(f.view.windowTitle().startsWith(f.doc->fileName() + QLatin1Char(' ')), qPrintable(f.view.windowTitle()));
        f.frame.commands<DocumentCommands>()->activateDocument(other);
        QVERIFY2(f.view.windowTitle().startsWith(other->fileName() + QLatin1Char(' ')), qPrintable(f.view.windowTitle()));
    }

    void closingAModalGivesTheKeyboardBackToTheCanvas()
    {
        PresentationFixture f;
        QVERIFY(f.exposed);
        auto* field = new QLineEdit(&f.window);
        field->show();
        // exec() blocks in its own event loop, so the answer that rejects the dialog must be set
        // up before it. The QVERIFY leaves only the lambda, though its failure still counts for
        // the test.
        auto runModal = [&f] {
            ModalResponder responder;
            responder.answer([](QWidget* w) { static_cast<QDialog*>(w)->reject(); });
            QDialog dialog(&f.window);
            dialog.exec();
            QVERIFY(responder.waitDone());
        };
        // Another widget of the window has the keyboard: the canvas takes it back.
        field->setFocus();
        QTRY_VERIFY(field->hasFocus());
        runModal();
        // (The window's focus child: without a window manager nothing re-activates the window.)
        QTRY_COMPARE(f.window.focusWidget(), static_cast<QWidget*>(f.view.inputAnchor()));

        // A topic being edited keeps its editor.
        f.view.selectObject(f.mainTopic(), true);
        f.view.keyF2StartEditing();
        QTRY_VERIFY(f.view.isEditting());
        runModal();
        // The editor is one static widget shared by the topics, so finding the focus there and the
        // view still editing means that the dialog did not end the edit.
        QTRY_COMPARE(f.window.focusWidget(), static_cast<QWidget*>(JXText::s_richEdit));
        QVERIFY(f.view.isEditting());
        f.view.endEditing();
    }

    // Zooming to 0.5 inside the mode is undone on leaving and 1.5 comes back. In the second run a
    // document is added during the mode, so the saved zoom is dropped and 0.5 stays.
    void zoomAndScrollComeBackOnlyWhenDocumentsDidNotChange()
    {
        PresentationFixture f;
        QVERIFY(f.exposed);
        f.view.zoom(1.5, false);
        QVERIFY(f.enter(true));
        f.view.zoom(0.5, false);
        f.view.closeBrainstorming();
        QCOMPARE(f.page()->zoomFactor(), 1.5);

        QVERIFY(f.enter(true));
        f.view.zoom(0.5, false);
        JXDocument* second = f.view.newDocument(QString());
        // The first document is made active again, so that the page whose zoom is read below is
        // the one shown when the mode ends.
        f.view.setActDocument(f.doc, true);
        f.view.closeBrainstorming();
        QCOMPARE(f.page()->zoomFactor(), 0.5);
        // Removed only after leaving, since its presence at that moment is what the second run
        // depends on.
        f.view.removeDocument(second);
    }

    // A stored colour that has no swatch falls back to the swatch at index 3.
    void unknownPenColourChecksRed()
    {
        PresentationFixture f;
        QVERIFY(f.exposed);
        JXConfig::instance().penColor = QStringLiteral("#123456");
        QVERIFY(f.enter(true));
        QCOMPARE(f.view.penGallery()->checkedIndex(), 3);
        // The lookup does more than return an index: it also checks the swatch it finds, as the
        // next line shows.
        QCOMPARE(f.view.indexFromStandColor(QStringLiteral("#0070c0")), 9);
        QCOMPARE(f.view.penGallery()->checkedIndex(), 9);
        // Picking a swatch stores its colour.
        f.view.penToolColorChanged(f.view.penGallery()->item(1));
        QCOMPARE(JXConfig::instance().penColor, QStringLiteral("#000000"));
    }

    // Picking a pen colour closes the trace menu and the page's context menu.
    void pickingAPenColourClosesTheMenus()
    {
        PresentationFixture f;
        QVERIFY(f.exposed);
        QVERIFY(f.enter(true));
        CanvasMenus* menus = f.frame.commands<CanvasMenus>();
        menus->buildPageContextMenu();
        QMenu* pageMenu = menus->pageContextMenu();
        QVERIFY(pageMenu);
        // popup() returns at once, unlike exec(), so both menus can be open together.
        pageMenu->popup(QPoint(10, 10));
        f.view.traceMenu()->popup(QPoint(40, 40));
        QTRY_VERIFY(pageMenu->isVisible() && f.view.traceMenu()->isVisible());
        f.view.penToolColorChanged(f.view.penGallery()->item(1));
        // Checked without waiting: the menus must be closed by the time penToolColorChanged()
        // returns.
        QVERIFY(!pageMenu->isVisible());
        QVERIFY(!f.view.traceMenu()->isVisible());
    }

    void pensSetModesAndClearingAllReturnsToTheArrow()
    {
        PresentationFixture f;
        QVERIFY(f.exposed);
        QVERIFY(f.enter(true));
        // Actions are found by position: 0 is the arrow, 1 the laser and 10 the eraser. Inserting
        // a menu entry before one of them shifts these numbers. Tool mode, cursor and checked
        // action have to change together.
        const QList<QAction*> actions = f.view.traceMenu()->actions();
        f.view.laserPenTool();
        QCOMPARE(f.view.tool()->mode(), int(JXTool::ModeLaser));
        QCOMPARE(f.view.m_cursorId, 19);
        QVERIFY(actions.at(1)->isChecked());
        // Clearing single traces is done with a tool, so this call switches to the eraser;
        // clearing all of them below is done at once and ends on the arrow.
        f.view.clearTraces();
        QCOMPARE(f.view.tool()->mode(), int(JXTool::ModeEraser));
        QCOMPARE(f.view.m_cursorId, 26);
        QVERIFY(actions.at(10)->isChecked());
        f.view.clearAllTraces();
        QCOMPARE(f.view.tool()->mode(), int(JXTool::ModeSelect));
        QCOMPARE(f.view.m_cursorId, 1);
        QVERIFY(actions.at(0)->isChecked());
        QCOMPARE(actions.at(0)->text(), QStringLiteral("Default Cursor"));
    }

    // What the pens draw belongs to the presentation: the map shows none of it
    // after full screen, and the page keeps it for the next presentation.
    void tracesShowOnlyWhilePresenting_data()
    {
        QTest::addColumn<bool>("thenBrainstorming");
        QTest::newRow("full screen again") << false;
        QTest::newRow("then brainstorming") << true;
    }
    void tracesShowOnlyWhilePresenting()
    {
        QFETCH(bool, thenBrainstorming);
        PresentationFixture f;
        QVERIFY(f.exposed);
        const QColor green(0, 176, 80);
        JXDocument::s_config->penColor = green.name();
        // Counts exact matches only, so blended edge pixels of the stroke are left out. The zero
        // before any drawing shows that the map itself has no pixel of this colour.
        auto greenPixels = [&] {
            const QImage shot = f.view.viewport()->grab().toImage();
            int n = 0;
            for (int y = 0; y < shot.height(); ++y)
                for (int x = 0; x < shot.width(); ++x)
                    n += QColor(shot.pixel(x, y)) == green;
            return n;
        };
        QCOMPARE(greenPixels(), 0);
        QVERIFY(f.enter(true));
        f.view.colorPencilTool();
        QWidget* port = f.view.viewport();
        const QPoint from(port->width() / 2, port->height() / 3);
        QTest::mousePress(port, Qt::LeftButton, Qt::NoModifier, from);
        // Twenty moves of 10 pixels make a stroke 200 pixels long, enough for the threshold of 100
        // even if it were one pixel high.
        for (int i = 1; i <= 20; ++i)
            QTest::mouseMove(port, from + QPoint(i * 10, 0));
        QTest::mouseRelease(port, Qt::LeftButton, Qt::NoModifier, from + QPoint(200, 0));
        QTRY_VERIFY(greenPixels() > 100);

        f.view.closeBrainstorming();
        QVERIFY(!f.view.isViewFullScreen());
        QCOMPARE(greenPixels(), 0);

        // enter() takes true for plain full screen, so the row's flag is inverted:
        // thenBrainstorming = true calls enter(false).
        QVERIFY(f.enter(!thenBrainstorming));
        QTRY_VERIFY(greenPixels() > 100);
        f.view.clearAllTraces();
        QTRY_COMPARE(greenPixels(), 0);
    }

    // The first Escape only puts the laser away and goes back to the arrow; the mode goes on. The
    // second one, with the arrow active, leaves the mode.
    void escapeLeavesTheLaserFirstThenTheMode()
    {
        PresentationFixture f;
        QVERIFY(f.exposed);
        QVERIFY(f.enter(true));
        f.view.laserPenTool();
        f.view.escKeyPressHandle();
        QCOMPARE(f.view.tool()->mode(), int(JXTool::ModeSelect));
        QVERIFY(f.view.traceMenu()->actions().first()->isChecked());
        QVERIFY(f.view.isViewFullScreen());
        f.view.escKeyPressHandle();
        QVERIFY(!f.view.isViewFullScreen());
        QVERIFY(!f.view.isWindow());
    }

    void turningTheTimerOnCountsNoSecond()
    {
        PresentationFixture f;
        QVERIFY(f.exposed);
        QVERIFY(f.enter(true));
        JXConfig& c = JXConfig::instance();
        // Both counters are read before the panel is switched on. The test runs no event loop of
        // its own until they are compared, so a difference would come from displayTimer() itself.
        const int elapsed = f.view.elapsedSeconds();
        const int today = c.todayUsageSeconds;
        QVERIFY(!c.showTimerPanel);
        f.view.displayTimer();
        QVERIFY(c.showTimerPanel);
        QVERIFY(f.view.timerPanel()->isVisible());
        QCOMPARE(f.view.elapsedSeconds(), elapsed);
        QCOMPARE(c.todayUsageSeconds, today);
        QVERIFY(!f.view.todayLabel()->text().isEmpty());
        f.view.displayTimer();
        QVERIFY(!c.showTimerPanel);
        QVERIFY(!f.view.timerPanel()->isVisible());
        f.view.closeBrainstorming();
        // The user's choice during the mode is kept.
        QVERIFY(!c.showTimerPanel);
    }

    void toolKeysGoAwayWithTheMode()
    {
        PresentationFixture f;
        QVERIFY(f.exposed);
        QVERIFY(f.enter(true));
        QVERIFY(f.hasToolKey(QKeySequence(Qt::CTRL | Qt::Key_L)));
        f.view.closeBrainstorming();
        // Searches the whole object tree below the view, so a shortcut that was dropped from the
        // list but still lives as a child is found too.
        for (QShortcut* s : f.view.findChildren<QShortcut*>())
            QVERIFY(s->key() != QKeySequence(Qt::CTRL | Qt::Key_L));
    }

    void leavingFromTheWindowTakesTheToolKeysAlong()
    {
        // A new document or a close while full screen leaves through the window.
        PresentationFixture f;
        QVERIFY(f.exposed);
        QVERIFY(f.enter(true));
        QVERIFY(f.hasToolKey(QKeySequence(Qt::CTRL | Qt::Key_L)));
        // Leaves through the command instead of closeBrainstorming(), which must clear away the
        // same shortcuts and timer panel.
        f.frame.commands<PresentCommands>()->showNormalView();
        QVERIFY(!f.view.isViewFullScreen());
        QVERIFY(f.view.toolShortcuts().isEmpty());
        for (QShortcut* s : f.view.findChildren<QShortcut*>())
            QVERIFY(s->key() != QKeySequence(Qt::CTRL | Qt::Key_L));
        QVERIFY(!f.view.timerPanel());
    }

    void userKeysWithoutDefaultJoinTheFullScreenWindow()
    {
        PresentationFixture f;
        QVERIFY(f.exposed);
        GCustomShortcut::Entry mine;
        mine.id = QStringLiteral("SaveAll");
        mine.keys = QStringList{QStringLiteral("Ctrl+Alt+S")};
        // The entries are set before entering the mode, and the full-screen window is then
        // expected to carry them. SaveAll gets its key there, while ActivationWindow stays out
        // although it has one.
        GCustomShortcut::instance()->setEntry(mine);
        GCustomShortcut::Entry activation;
        activation.id = QStringLiteral("ActivationWindow");
        activation.keys = QStringList{QStringLiteral("Ctrl+Alt+Q")};
        GCustomShortcut::instance()->setEntry(activation);
        QVERIFY(f.enter(true));
        QVERIFY(f.hasToolKey(QKeySequence(QStringLiteral("Ctrl+Alt+S"))));
        QVERIFY(!f.hasToolKey(QKeySequence(QStringLiteral("Ctrl+Alt+Q"))));
        f.view.closeBrainstorming();

        // The straight relationship shares Ctrl+Shift+R with the rectangle pen
        // until the user gives it a key of its own.
        GCustomShortcut::Entry straight;
        straight.id = QStringLiteral("AddRelatStraight");
        straight.keys = QStringList{QStringLiteral("Ctrl+Shift+J")};
        GCustomShortcut::instance()->setEntry(straight);
        QVERIFY(f.enter(true));
        // With a key of its own the relationship joins the window, and Ctrl+Shift+R stays with the
        // pen.
        QVERIFY(f.hasToolKey(QKeySequence(QStringLiteral("Ctrl+Shift+J"))));
        QVERIFY(f.hasToolKey(QKeySequence(QStringLiteral("Ctrl+Shift+R"))));
    }

    // The bar's page menu lists the document's pages; choosing one shows it
    // and names it on the page button.
    void thePageMenuSwitchesPages()
    {
        PresentationFixture f;
        QVERIFY(f.exposed);
        JXPage* first = f.page();
        first->setName(QStringLiteral("Plan"));
        JXPage* second = f.doc->createPage(-1);
        second->setName(QStringLiteral("Ideas"));
        QVERIFY(f.enter(true));
        CustomRClickMenu* menu = f.view.pageMenu();
        QVERIFY(menu && f.view.pageButton());
        const QList<QAction*> actions = menu->actions();
        QCOMPARE(actions.size(), 2);
        QCOMPARE(actions.at(0)->text(), QStringLiteral("Plan"));
        // The object name holds the page's index as text, here that of the page just created at
        // the end.
        QCOMPARE(actions.at(1)->objectName(), QStringLiteral("1"));
        QVERIFY(actions.at(0)->isChecked());
        QCOMPARE(f.view.pageButton()->text(), QStringLiteral("Plan"));

        actions.at(1)->trigger();
        QCOMPARE(f.view.page(), second);
        QVERIFY(actions.at(1)->isChecked());
        QVERIFY(!actions.at(0)->isChecked());
        QCOMPARE(f.view.pageButton()->text(), QStringLiteral("Ideas"));
        // The page already shown: nothing changes.
        actions.at(1)->trigger();
        QCOMPARE(f.view.page(), second);
        QVERIFY(actions.at(1)->isChecked());
        f.view.closeBrainstorming();
        QVERIFY(!f.view.pageMenu() && !f.view.pageButton());
    }

    // The chosen topic gets +35 and its siblings give that up in proportion to their sectors: 60 /
    // 90 * 35 = 23.33 and 30 / 90 * 35 = 11.67. The three weights add up to zero.
    void sectorWeightsShareTheParentsSector()
    {
        PresentationFixture f;
        QVERIFY(f.exposed);
        JXMMShape* parent = f.addSub(f.mainTopic());
        JXMMShape* a = f.addSub(parent);
        JXMMShape* b = f.addSub(parent);
        JXMMShape* topic = f.addSub(parent);
        // Sizes are set by hand after the inserts, so that the expected shares do not depend on a
        // layout.
        parent->setSectorSize(120);
        a->setSectorSize(60);
        b->setSectorSize(30);
        topic->setSectorSize(30);
        f.view.selectObject(topic, true);
        const int steps = f.undoSteps();
        f.view.addSectorWeight();
        QVERIFY(qAbs(a->sectorWeight() - (-60.0 / 90 * 35)) < 1e-9);
        QVERIFY(qAbs(b->sectorWeight() - (-30.0 / 90 * 35)) < 1e-9);
        QCOMPARE(topic->sectorWeight(), 35.0);
        // Three topics change, yet it is one undo step, so a single undo gives back all the
        // weights.
        QCOMPARE(f.undoSteps(), steps + 1);
        // Undo gives the weights back.
        f.doc->actionManager()->undo();
        QCOMPARE(topic->sectorWeight(), 0.0);
        QCOMPARE(a->sectorWeight(), 0.0);

        // Above two thirds of the parent's sector: nothing, no undo step.
        topic->setSectorSize(81);
        parent->setSectorSize(120);
        f.view.selectObject(topic, true);
        // The count is read again because the undo above has changed it.
        const int before = f.undoSteps();
        f.view.addSectorWeight();
        QCOMPARE(f.undoSteps(), before);
        QCOMPARE(topic->sectorWeight(), 0.0);
    }

    void reducingTwiceWithTheSameShareChangesNothing()
    {
        PresentationFixture f;
        QVERIFY(f.exposed);
        JXMMShape* parent = f.addSub(f.mainTopic());
        JXMMShape* a = f.addSub(parent);
        JXMMShape* topic = f.addSub(parent);
        // Run before both presses, so that the second one again sees 60 of 120, whatever the first
        // did to the sectors.
        auto setSizes = [&] {
            parent->setSectorSize(120);
            a->setSectorSize(60);
            topic->setSectorSize(60);
        };
        setSizes();
        f.view.selectObject(topic, true);
        const int steps = f.undoSteps();
        f.view.reduceSectorWeight();
        QCOMPARE(topic->sectorWeight(), -35.0);
        // As the only sibling, it takes the full 35.
        QCOMPARE(a->sectorWeight(), 35.0);
        setSizes();
        f.view.reduceSectorWeight();
        // The weight is set from the current share and not added up: the second press gives -35
        // again, not -70. Nothing changes, so no second undo step appears.
        QCOMPARE(topic->sectorWeight(), -35.0);
        QCOMPARE(f.undoSteps(), steps + 1);
    }

    // Three equal topics share 360 degrees, 120 each. Weight 35 widens the first to 155, and the
    // other two give up 17.5 each: 120 - 17.5 = 102.5. The sum stays 155 + 2 * 102.5 = 360.
    void ringLayoutsGiveWeightedTopicsWiderSectors()
    {
        PresentationFixture f;
        QVERIFY(f.exposed);
        JXMMShape* main = f.mainTopic();
        JXMMShape* a = f.addSub(main);
        JXMMShape* b = f.addSub(main);
        f.addSub(main);
        main->setLayoutCode(30); // sunburst
        JXLayoutMindmap::reLayoutMindMap(f.page());
        QVERIFY(qAbs(a->sectorSize() - 120) < 1e-6);
        f.view.selectObject(a, true);
        // No layout call follows, so the key's own handling has to lay the map out again for the
        // new sizes to show.
        f.view.addSectorWeight();
        QVERIFY(qAbs(a->sectorSize() - 155) < 1e-6);
        QVERIFY(qAbs(b->sectorSize() - 102.5) < 1e-6);
    }
};

// Supplies main() with a QApplication. The moc file is included after it because the Q_OBJECT
// class is defined in this source file and not in a header.
QTEST_MAIN(TestCanvasPresentation)
#include "test_canvas_presentation.moc"
