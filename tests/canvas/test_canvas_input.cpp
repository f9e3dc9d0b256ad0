// Mouse, keys, wheel, the space key and the navigation shortcuts of the canvas.
#include <QScrollBar>
#include <QShortcut>
#include <QTextEdit>
#include <QtTest>

#include "ActionManager.h"
#include "QtitanRibbon.h"
#include "GCustomShortcut.h"
#include "JXMMShape.h"
#include "JXMark.h"
#include "JXSelectTool.h"
#include "JXText.h"
#include "TextLabel.h"
#include "canvas_fixture.h"
#include "CommandEntries.h"
#include "FindCommands.h"
#include "FindReplaceWidget.h"

namespace {
// Records what the view hands to its tool.
class RecordingTool : public JXSelectTool
{
public:
    using JXSelectTool::JXSelectTool;
    // One event as the tool received it: pt is in page coordinates and mods holds the tool's own
    // bits, not Qt's modifier values.
    struct Call
    {
        QString op;
        QPointF pt;
        unsigned mods;
    };
    QVector<Call> calls;
    // None of these overrides calls the base class, so recorded events select, move or edit
    // nothing.
    void mousePress(QPointF pt, unsigned mods) override { calls.append({"press", pt, mods}); }
    void rightPress(QPointF pt, unsigned mods) override { calls.append({"right", pt, mods}); }
    void mouseMove(QPointF pt, unsigned mods) override { calls.append({"move", pt, mods}); }
    void mouseRelease(QPointF pt, unsigned mods) override { calls.append({"release", pt, mods}); }
    void mouseDoubleClick(QPointF pt, unsigned mods) override { calls.append({"double", pt, mods}); }
    // Keeps the order of arrival, so the first element is the earliest event of that kind.
    QVector<Call> of(const QString& op) const
    {
        QVector<Call> out;
        for (const Call& c : calls)
            if (c.op == op)
                out.append(c);
        return out;
    }
};

// A shown, active window with a main topic and subtopics.
struct InputFixture : CanvasFixture
{
    // Whether the window became active in time. Tests check it first, because keys sent to an
    // inactive window would fail later in ways that are harder to read.
    bool active = false;
    // The focus is set only after the wait, since a widget can hold the keyboard focus only within
    // the active window.
    InputFixture()
    {
        window.resize(1000, 700);
        window.show();
        window.activateWindow();
        active = QTest::qWaitForWindowActive(&window);
        view.setFocus();
    }
    // The shortcut table is shared by the whole process, so keys changed by a test are dropped
    // with its fixture. This body runs before the base class takes the window down.
    ~InputFixture() { GCustomShortcut::resetInstance(); }
    JXMMShape* mainTopic() const { return page()->centerTopic(); }
    int undoSteps() const { return doc->actionManager()->undoCount(); }
    // insertSubTopic works on the selection, so the parent is selected first. This changes the
    // selection, and tests that depend on it select their topic again afterwards.
    JXMMShape* addSub(JXMMShape* parent)
    {
        view.selectObject(parent, true);
        return view.insertSubTopic();
    }
    // Replaces the entry as a whole: keys is the complete new list, and the flags go back to their
    // defaults. Shortcuts of a view that already exists follow at once.
    void rebind(const QString& id, const QStringList& keys)
    {
        GCustomShortcut::Entry e;
        e.id = id;
        e.keys = keys;
        GCustomShortcut::instance()->setEntry(e);
    }
};

// Compares the whole key sequence and gives null if none matches. A shortcut whose key was taken
// away still exists but is no longer found by the old key, which is how tests see that a key was
// released.
QShortcut* shortcutFor(MdiView& view, const QKeySequence& key)
{
    for (QShortcut* s : view.findChildren<QShortcut*>())
        if (s->key() == key)
            return s;
    return nullptr;
}
}

// Sends mouse, wheel and key events to a shown canvas, or triggers its shortcuts, and compares
// topics, scroll bars, zoom and undo steps afterwards. Where timing matters, tests read or set
// members of the view and its tool directly instead of waiting for real key repeats. Each test
// builds its own fixture, so no selection or map carries over to the next.
class TestCanvasInput : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        // The table is loaded again from each test's own configuration folder.
        GCustomShortcut::resetInstance();
        JXConfig::instance().reset();
        JXDocument::s_config = &JXConfig::instance();
    }

    // The tool gets its own bits: Ctrl 0x100, Shift 0x200, Alt 0x400. They are combined by or, so
    // Ctrl+Shift gives 0x100 | 0x200 = 0x300, and Meta adds nothing.
    void mouseReachesToolWithPagePointsAndModifiers_data()
    {
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<unsigned>("bits");
        QTest::newRow("none") << int(Qt::NoModifier) << 0u;
        QTest::newRow("shift") << int(Qt::ShiftModifier) << 0x200u;
        QTest::newRow("ctrl") << int(Qt::ControlModifier) << 0x100u;
        QTest::newRow("alt") << int(Qt::AltModifier) << 0x400u;
        QTest::newRow("meta gives nothing") << int(Qt::MetaModifier) << 0u;
        QTest::newRow("ctrl+shift") << int(Qt::ControlModifier | Qt::ShiftModifier) << 0x300u;
    }
    void mouseReachesToolWithPagePointsAndModifiers()
    {
        QFETCH(int, modifiers);
        QFETCH(unsigned, bits);
        InputFixture f;
        QVERIFY(f.active);
        RecordingTool tool(&f.view);
        // The view's own tool is kept aside because the recorder is a local object that takes its
        // place only while the events are sent.
        JXTool* own = f.view.m_tool;
        f.view.m_tool = &tool;
        const QPoint at(300, 200);
        const auto mods = Qt::KeyboardModifiers(modifiers);
        QTest::mousePress(f.view.viewport(), Qt::LeftButton, mods, at);
        QTest::mouseRelease(f.view.viewport(), Qt::LeftButton, mods, at);
        QTest::mousePress(f.view.viewport(), Qt::RightButton, mods, at);
        QTest::mouseDClick(f.view.viewport(), Qt::LeftButton, mods, at);
        // Put back before the checks, since a failing check returns at once. The recorder is
        // declared after the fixture and so destroyed before it, which would leave the view
        // pointing at a dead tool.
        f.view.m_tool = own;

        // The expected point is worked out the way a click travels: from viewport pixels through
        // the inverted view transform to the scene, and from there to the page.
        const QPointF expected = f.view.sceneToPage(f.view.viewportTransform().inverted().map(QPointF(at)));
        for (const char* op : {"press", "release", "right"}) {
            const auto calls = tool.of(op);
            QVERIFY2(!calls.isEmpty(), op);
            QCOMPARE(calls.first().mods, bits);
            // A small tolerance is allowed because the point passes through floating-point
            // transforms.
            QVERIFY(qAbs(calls.first().pt.x() - expected.x()) < 1e-6);
            QVERIFY(qAbs(calls.first().pt.y() - expected.y()) < 1e-6);
        }
        const auto doubles = tool.of("double");
        QCOMPARE(doubles.size(), 1);
        // Double clicks carry no modifier bits in any row: the Ctrl row sends Ctrl with the double
        // click and still expects 0.
        QCOMPARE(doubles.first().mods, 0u);
    }

    // The last column is the number of children the main topic gains. Backtab is a key of its own
    // in Qt and not Tab with a modifier, so it has its own row.
    void tabInsertsSubtopicOnlyWithoutCtrlOrAlt_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("added");
        QTest::newRow("tab") << int(Qt::Key_Tab) << int(Qt::NoModifier) << 1;
        QTest::newRow("ctrl+tab") << int(Qt::Key_Tab) << int(Qt::ControlModifier) << 0;
        QTest::newRow("alt+tab") << int(Qt::Key_Tab) << int(Qt::AltModifier) << 0;
        QTest::newRow("backtab") << int(Qt::Key_Backtab) << int(Qt::NoModifier) << 0;
    }
    void tabInsertsSubtopicOnlyWithoutCtrlOrAlt()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, added);
        InputFixture f;
        QVERIFY(f.active);
        f.view.selectObject(f.mainTopic(), true);
        const int before = f.mainTopic()->subShapeNum();
        // Sent straight to the view, so no shortcut lookup comes first. QWidget by itself uses a
        // plain Tab to move the focus, so the new child also shows that the view took the key
        // before that.
        QKeyEvent press(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers));
        QApplication::sendEvent(&f.view, &press);
        QCOMPARE(f.mainTopic()->subShapeNum(), before + added);
    }

    // Counts undo steps to see how many of the key presses were carried out, whatever they changed
    // in the map.
    void altDigitsApplyOneLevelPer30ms()
    {
        InputFixture f;
        QVERIFY(f.active);
        // A chain seven levels deep, so levels 5 and 6 differ.
        JXMMShape* t = f.mainTopic();
        for (int i = 0; i < 7; ++i)
            t = f.addSub(t);
        const int before = f.undoSteps();
        QTest::keyClick(&f.view, Qt::Key_5, Qt::AltModifier);
        // Arrives while the first command still counts as in progress. It is dropped and not kept
        // for later, so only one undo step is added.
        QTest::keyClick(&f.view, Qt::Key_6, Qt::AltModifier);
        QCOMPARE(f.undoSteps(), before + 1);
        // Waits for the view to clear its flag rather than for a fixed time, which keeps the test
        // steady on a slow machine.
        QTRY_VERIFY(!f.view.m_operationInProgress);
        QTest::keyClick(&f.view, Qt::Key_6, Qt::AltModifier);
        QCOMPARE(f.undoSteps(), before + 2);
    }

    void pageKeysScrollByPages()
    {
        InputFixture f;
        QVERIFY(f.active);
        // Enlarging the map gives both scroll bars a range to move in.
        f.view.zoom(4.0, false);
        QScrollBar* v = f.view.verticalScrollBar();
        QScrollBar* h = f.view.horizontalScrollBar();
        // The range has to be larger than one page step. Otherwise the bar would stop at its
        // maximum and the exact sums below would not hold.
        QTRY_VERIFY(v->maximum() > v->pageStep() && h->maximum() > h->pageStep());
        v->setValue(v->minimum());
        h->setValue(h->minimum());
        const int v0 = v->value(), h0 = h->value();
        QTest::keyClick(&f.view, Qt::Key_PageDown);
        QCOMPARE(v->value(), v0 + v->pageStep());
        QCOMPARE(h->value(), h0);
        // Ctrl turns the same key to the horizontal bar; the vertical one has to stay where the
        // first press left it.
        QTest::keyClick(&f.view, Qt::Key_PageDown, Qt::ControlModifier);
        QCOMPARE(h->value(), h0 + h->pageStep());
        QCOMPARE(v->value(), v0 + v->pageStep());
    }

    void shiftDeleteFollowsTheDeleteCommandKey_data()
    {
        QTest::addColumn<QString>("deleteKey");
        QTest::addColumn<bool>("deletes");
        // An empty key means that the table is left untouched, not that the command is bound to
        // nothing.
        QTest::newRow("built-in") << QString() << true;
        QTest::newRow("still shift+del") << "Shift+Del" << true;
        // No action carries the command here, so the canvas keeps Shift+Del.
        QTest::newRow("rebound") << "Ctrl+Del" << true;
    }
    void shiftDeleteFollowsTheDeleteCommandKey()
    {
        QFETCH(QString, deleteKey);
        QFETCH(bool, deletes);
        InputFixture f;
        QVERIFY(f.active);
        if (!deleteKey.isEmpty())
            f.rebind(QStringLiteral("DeleteSelect"), {deleteKey});
        JXMMShape* sub = f.addSub(f.mainTopic());
        f.view.selectObject(sub, true);
        QTest::keyClick(&f.view, Qt::Key_Delete, Qt::ShiftModifier);
        // addSub gave the main topic its only child, so 0 means it was deleted and 1 that the key
        // did nothing.
        QCOMPARE(f.mainTopic()->subShapeNum(), deletes ? 0 : 1);
    }

    void ctrlDigitInsertsPriorityMark_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("mark");
        QTest::newRow("ctrl+3") << int(Qt::Key_3) << "3";
        QTest::newRow("ctrl+9") << int(Qt::Key_9) << "9";
        // An empty mark name stands for no mark at all: Ctrl+0 must leave the topic without one.
        QTest::newRow("ctrl+0") << int(Qt::Key_0) << QString();
    }
    void ctrlDigitInsertsPriorityMark()
    {
        QFETCH(int, key);
        QFETCH(QString, mark);
        InputFixture f;
        QVERIFY(f.active);
        f.view.selectObject(f.mainTopic(), true);
        QTest::keyClick(&f.view, Qt::Key(key), Qt::ControlModifier);
        const QVector<JXMark*> marks = f.mainTopic()->marks();
        if (mark.isEmpty()) {
            QVERIFY(marks.isEmpty());
        } else {
            // Exactly one mark, named after the digit: Ctrl+3 gives the mark 3 in the group
            // priority.
            QCOMPARE(marks.size(), 1);
            QCOMPARE(marks.first()->groupName(), QStringLiteral("priority"));
            QCOMPARE(marks.first()->markName(), mark);
        }
    }

    void spaceTapEditsAndHoldPans()
    {
        InputFixture f;
        QVERIFY(f.active);
        f.view.selectObject(f.mainTopic(), true);
        // The space key is sent to this label and not to the view, so it has to hold the focus
        // before the first press.
        TextLabel* anchor = f.view.inputAnchor();
        anchor->setFocus();
        QTRY_VERIFY(anchor->hasFocus());
        // A tap: press and release at once.
        QTest::keyPress(anchor, Qt::Key_Space);
        // The release follows with no event loop in between, so the hold timer cannot tick and the
        // press counts as a tap.
        QTest::keyRelease(anchor, Qt::Key_Space);
        QTRY_VERIFY(f.view.isEditting());
        f.view.endEditing();
        QTRY_VERIFY(!f.view.isEditting());

        // Held: the first tick is armed at 505 ms, then 50 ms.
        anchor->setFocus();
        // Starts the repeat count at zero, so the ticks below see only what the test itself puts
        // there.
        f.view.tool()->m_spaceCount = 0;
        QTest::keyPress(anchor, Qt::Key_Space);
        QVERIFY(f.view.isSpaceHeld());
        QTimer* spaceTimer = nullptr;
        // The timer is recognised by its first interval: after the press it is the active one set
        // to 505 ms.
        for (QTimer* t : f.view.findChildren<QTimer*>())
            if (t->isActive() && t->interval() == 505)
                spaceTimer = t;
        QVERIFY(spaceTimer);
        // Auto-repeat keeps the state while it arrives; a button held slows the ticks.
        f.view.tool()->m_leftDown = true;
        // Calls the tick by hand instead of waiting for it. With the left button down the hold
        // goes on although no repeat was counted, and the interval grows to 200 ms.
        f.view.spaceDownTimeout();
        QCOMPARE(spaceTimer->interval(), 200);
        f.view.tool()->m_leftDown = false;
        // Stands for one auto-repeat since the last tick. The next tick uses it up and keeps the
        // hold, so the one after that finds none and ends it.
        f.view.tool()->m_spaceCount = 1;
        f.view.spaceDownTimeout();
        QCOMPARE(spaceTimer->interval(), 50);
        QVERIFY(f.view.isSpaceHeld());
        // No repeat since the last tick: the key is up.
        f.view.spaceDownTimeout();
        QVERIFY(!f.view.isSpaceHeld());
        QVERIFY(!spaceTimer->isActive());
        // The end of a hold must not open the editor; only a tap does.
        QVERIFY(!f.view.isEditting());
    }

    // All values are percentages. A notch from 100 goes to 115, but one that would cross 100 stops
    // there: 95 up and 105 down both end at 100. The ends are 10 and 400, where a further notch
    // outwards changes nothing.
    void ctrlWheelZoomsInSteps_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("delta");
        QTest::addColumn<int>("to");
        QTest::newRow("95 up stops at 100") << 95 << 120 << 100;
        QTest::newRow("105 down stops at 100") << 105 << -120 << 100;
        QTest::newRow("400 up stays") << 400 << 120 << 400;
        QTest::newRow("20 down") << 20 << -120 << 10;
        QTest::newRow("10 down stays") << 10 << -120 << 10;
        QTest::newRow("100 up") << 100 << 120 << 115;
    }
    void ctrlWheelZoomsInSteps()
    {
        QFETCH(int, from);
        QFETCH(int, delta);
        QFETCH(int, to);
        InputFixture f;
        QVERIFY(f.active);
        f.view.zoom(from / 100.0, false);
        const QPointF at(400, 300);
        // An angle delta of 120 is one notch of an ordinary wheel, and its sign gives the
        // direction.
        QWheelEvent wheel(at, f.view.viewport()->mapToGlobal(at.toPoint()), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::ControlModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(f.view.viewport(), &wheel);
        // Rounded to a whole percentage, because the factor is a floating-point number and need
        // not be exactly 1.15.
        QCOMPARE(qRound(f.page()->zoomFactor() * 100), to);
        if (to != from)
            QCOMPARE(f.frame.zoomSlider()->value(), to);
    }

    void wheelScrolls()
    {
        InputFixture f;
        QVERIFY(f.active);
        f.view.zoom(4.0, false);
        QScrollBar* v = f.view.verticalScrollBar();
        QScrollBar* h = f.view.horizontalScrollBar();
        // Leaves far more range than the notches below use, so the bar never stops at its end and
        // the distances stay comparable.
        QTRY_VERIFY(v->maximum() > 4 * v->pageStep() && h->maximum() > h->pageStep());
        const QPointF at(400, 300);
        const QPoint g = f.view.viewport()->mapToGlobal(at.toPoint());
        auto notch = [&](QWidget* target, Qt::KeyboardModifiers mods) {
            QWheelEvent e(at, g, QPoint(), QPoint(0, -120), Qt::NoButton, mods, Qt::NoScrollPhase, false);
            QApplication::sendEvent(target, &e);
        };
        // One notch straight on the bar is the reference step.
        v->setValue(v->minimum());
        notch(v, Qt::NoModifier);
        // Measured and not written as a number, because the lines scrolled per notch depend on the
        // system's settings.
        const int step = v->value() - v->minimum();
        QVERIFY(step > 0);
        v->setValue(v->minimum());
        h->setValue(h->minimum());
        notch(f.view.viewport(), Qt::NoModifier);
        // A notch over the canvas moves twice as far as one on the bar itself: if the bar moves by
        // 60, the canvas moves by 120.
        QCOMPARE(v->value(), v->minimum() + 2 * step);
        // Shift: the horizontal bar, by lines rather than a page.
        notch(f.view.viewport(), Qt::ShiftModifier);
        QVERIFY(h->value() > h->minimum());
        QVERIFY(h->value() < h->minimum() + h->pageStep());
        // Still the value from the plain notch before, so the Shift notch moved the horizontal bar
        // alone.
        QCOMPARE(v->value(), v->minimum() + 2 * step);
    }

    void arrowsNudgeFloatingTopicsAndWalkTheMap()
    {
        InputFixture f;
        QVERIFY(f.active);
        // Siblings on one side of the map: the lower one's Up reaches the upper one.
        JXMMShape* branch = f.addSub(f.mainTopic());
        // Both are children of one branch, the second below the first, so Up has a sibling to
        // reach. Children of the main topic could lie on different sides of the map.
        JXMMShape* first = f.addSub(branch);
        JXMMShape* second = f.addSub(branch);
        f.view.selectObject(second, true);
        QTest::keyClick(&f.view, Qt::Key_Up);
        QCOMPARE(f.view.activeMMShape(), first);

        JXMMShape* floating = f.view.insertFloatingAt(QPointF(600, 600));
        QVERIFY(floating && floating->isFreeMovable());
        f.view.selectObject(floating, true);
        const QPointF before = floating->pos();
        QTest::keyClick(&f.view, Qt::Key_Up);
        // A topic that can move freely is shifted by 5 units and not left for another one. y grows
        // downwards, so Up subtracts.
        QCOMPARE(floating->pos(), before + QPointF(0, -5));
        QTest::keyClick(&f.view, Qt::Key_Left);
        // The steps add up: the earlier 5 upwards is still there when 5 to the left is added.
        QCOMPARE(floating->pos(), before + QPointF(-5, -5));
    }

    void copyKeysCopyOncePer30ms_data()
    {
        QTest::addColumn<QKeySequence>("key");
        QTest::newRow("ctrl+d") << QKeySequence(Qt::CTRL | Qt::Key_D);
        QTest::newRow("ctrl+alt+down") << QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_Down);
    }
    // Both keys run the same copy command and share its short lock. The signal is emitted
    // directly, so no key event or focus is involved.
    void copyKeysCopyOncePer30ms()
    {
        QFETCH(QKeySequence, key);
        InputFixture f;
        QVERIFY(f.active);
        JXMMShape* sub = f.addSub(f.mainTopic());
        f.view.selectObject(sub, true);
        QShortcut* sc = shortcutFor(f.view, key);
        QVERIFY(sc);
        emit sc->activated();
        // Comes while the first copy still counts as in progress and is ignored, so the main topic
        // has the original and one copy, 2 children. After the wait a third signal makes it 3.
        emit sc->activated();
        QCOMPARE(f.mainTopic()->subShapeNum(), 2);
        QTRY_VERIFY(!f.view.m_operationInProgress);
        emit sc->activated();
        QCOMPARE(f.mainTopic()->subShapeNum(), 3);
    }

    // The window's commands behind the canvas's keys are the command
    // entries of the subsystem that owns each: the canvas's editing and view,
    // the topic, the format, the find panel and the window's zoom.
    void keyCommandsRunInTheirSubsystem_data()
    {
        // The second column names the trace a command must leave: undo for one new undo step, zoom
        // for a changed zoom factor, find for a visible find panel.
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("effect");
        QTest::newRow("add topic") << "AddTopic" << "undo";
        QTest::newRow("zoom in") << "MapZoomPlus" << "zoom";
        QTest::newRow("numbering") << "AddNumber" << "undo";
        QTest::newRow("bold") << "FontBold" << "undo";
        QTest::newRow("find") << "Find" << "find";
        QTest::newRow("fit to width") << "MapFitPageWidth" << "zoom";
        QTest::newRow("fit to window") << "MapFitWholePage" << "zoom";
    }
    void keyCommandsRunInTheirSubsystem()
    {
        QFETCH(QString, command);
        QFETCH(QString, effect);
        InputFixture f;
        QVERIFY(f.active);
        f.addSub(f.mainTopic());
        f.view.selectObject(f.mainTopic(), true);
        // 3.0 is below the upper limit of 4.0, so zooming in still has room, and each zoom command
        // has to move away from this value to pass.
        f.view.zoom(3.0, false);
        const int steps = f.undoSteps();
        CommandEntries* entries = f.frame.get<CommandEntries>();
        QVERIFY(entries);
        QVERIFY(entries->run(command));
        // Exactly one step, so a command that splits its work over several undo steps fails here.
        if (effect == "undo")
            QCOMPARE(f.undoSteps(), steps + 1);
        else if (effect == "zoom")
            QVERIFY(!qFuzzyCompare(f.page()->zoomFactor(), 3.0));
        else if (effect == "find")
            QTRY_VERIFY(f.frame.commands<FindCommands>()->findReplaceWidget()
                        && f.frame.commands<FindCommands>()->findReplaceWidget()->isVisible());
    }

    // The commands that open a dialog have their owners in the window too.
    void dialogKeyCommandsHaveTheirOwner()
    {
        // Asks only whether the commands are registered. Running them would open dialogs that
        // nothing in this test answers, and it needs no active window for that.
        CanvasFixture f;
        CommandEntries* entries = f.frame.get<CommandEntries>();
        QVERIFY(entries);
        for (const char* id : {"AddHyperlink", "AddAttachment", "AddNote", "AddComment", "AddFormula", "AddPicture"})
            QVERIFY2(entries->hasCommand(QLatin1String(id)), id);
    }

    void reboundCommandKeysReplaceBuiltInOnes()
    {
        InputFixture f;
        QVERIFY(f.active);
        // Makes sure that the built-in key is there at first, so that its absence further down is
        // the effect of the new entry.
        QVERIFY(shortcutFor(f.view, QKeySequence(Qt::CTRL | Qt::Key_D)));
        f.rebind(QStringLiteral("CopyTopicDown"), {QStringLiteral("Ctrl+Shift+J"), QStringLiteral("Ctrl+J")});
        // The command has two built-in keys, and the new list has to displace both, not just the
        // first.
        QVERIFY(!shortcutFor(f.view, QKeySequence(Qt::CTRL | Qt::Key_D)));
        QVERIFY(!shortcutFor(f.view, QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_Down)));
        QShortcut* first = shortcutFor(f.view, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_J));
        QShortcut* second = shortcutFor(f.view, QKeySequence(Qt::CTRL | Qt::Key_J));
        // Each key of an entry gets a shortcut object of its own, and each can be traced to its
        // command by the id in whatsThis.
        QVERIFY(first && second && first != second);
        QCOMPARE(first->whatsThis(), QStringLiteral("CopyTopicDown"));
        // A disabled entry leaves its shortcut without a key; a conflict keeps the built-in key.
        GCustomShortcut::Entry off;
        off.id = QStringLiteral("SelectLevelFirst");
        off.keys = QStringList{QStringLiteral("Ctrl+Shift+9")};
        off.enabled = false;
        GCustomShortcut::instance()->setEntry(off);
        QVERIFY(!shortcutFor(f.view, QKeySequence(Qt::Key_Home)));
        GCustomShortcut::Entry clash;
        clash.id = QStringLiteral("SelectLevelLast");
        clash.keys = QStringList{QStringLiteral("Ctrl+Shift+8")};
        clash.conflict = true;
        GCustomShortcut::instance()->setEntry(clash);
        QVERIFY(shortcutFor(f.view, QKeySequence(Qt::Key_End)));
    }

    void shortcutTableSurvivesSaveAndLoad()
    {
        TestConfigDir dir;
        GCustomShortcut table;
        GCustomShortcut::Entry e;
        e.id = QStringLiteral("CopyTopicDown");
        e.keys = QStringList{QStringLiteral("Ctrl+Shift+J"), QStringLiteral("Ctrl+J")};
        e.hotConflict = true;
        table.setEntry(e);
        QVERIFY(table.saveToFile());
        // A new table reads the file, so the keys compared below come from disk and not from the
        // object that was saved.
        GCustomShortcut loaded;
        loaded.loadFromFile();
        const ShortcutEntry* back = loaded.entry(QStringLiteral("CopyTopicDown"));
        QVERIFY(back);
        QCOMPARE(back->keys, e.keys);
        // The one flag that was set has to come back, and the others must keep their default
        // values and not be mixed up with it.
        QVERIFY(back->hotConflict && back->canSet && back->enabled && !back->conflict);
        // A damaged file gives the default keys.
        QVERIFY(dir.writeFile(QStringLiteral("shortcuts.xml"), "<Shortcuts><Shortcut Name=\"X\">"));
        // Loaded into the table that already holds the changed keys. The unclosed elements are not
        // well-formed XML, and the old entry must give way to the default keys instead of staying.
        loaded.loadFromFile();
        QVERIFY(loaded.entry(QStringLiteral("CopyTopicDown")));
        QCOMPARE(loaded.entry(QStringLiteral("CopyTopicDown"))->keys,
                 QStringList({QStringLiteral("Ctrl+Alt+Down"), QStringLiteral("Ctrl+D")}));
    }

    void edgeScrollSteps_data()
    {
        // d is the distance and s the scale; the expected step grows with s. In the first row
        // min(6, 0.4) = 0.4 is raised to s, which gives 1.
        QTest::addColumn<double>("d");
        QTest::addColumn<double>("base");
        QTest::addColumn<double>("nearExtra");
        QTest::addColumn<double>("s");
        QTest::addColumn<double>("step");
        // Near the edge: the smaller of 6 s and the base, at least s.
        QTest::newRow("near, small base") << 20.0 << 0.4 << 0.0 << 1.0 << 1.0;
        // min(6, 8) = 6, so here the base is the value that gets cut.
        QTest::newRow("near, large base") << 20.0 << 8.0 << 0.0 << 1.0 << 6.0;
        // dl = 60 s on the left: max(0.5 s + base, 1.5 s).
        QTest::newRow("left 60 s") << 60.0 << 0.6 << 0.5 << 1.0 << 1.5;
        // Twice the scale of the row before: 120 is again 60 s, nearExtra is 0.5 s = 1, and max(1
        // + 2, 3) = 3.
        QTest::newRow("left 60 s, scale 2") << 120.0 << 2.0 << 1.0 << 2.0 << 3.0;
        QTest::newRow("far, capped at 10 s") << 400.0 << 1.0 << 0.0 << 1.0 << 10.0;
    }
    void edgeScrollSteps()
    {
        QFETCH(double, d);
        QFETCH(double, base);
        QFETCH(double, nearExtra);
        QFETCH(double, s);
        QFETCH(double, step);
        // QCOMPARE compares doubles with a relative tolerance, so rounding in the formula does no
        // harm.
        QCOMPARE(MdiView::edgeScrollStep(d, base, 0.15, nearExtra, s), step);
    }

    void laserModeAlwaysShowsTheLaserCursor()
    {
        InputFixture f;
        QVERIFY(f.active);
        // The mode is set before the cursor is asked for, because setToolCursor chooses by the
        // mode at the time of the call.
        f.view.tool()->setMode(JXTool::ModeLaser);
        f.view.setToolCursor(4);
        // In this mode the requested id 4 is replaced by 19; the same request in select mode gives
        // the pointing hand.
        QCOMPARE(f.view.m_cursorId, 19);
        f.view.tool()->setMode(JXTool::ModeSelect);
        f.view.setToolCursor(4);
        QCOMPARE(f.view.cursor().shape(), Qt::PointingHandCursor);
        // An id without a picture or shape leaves the cursor as it is.
        f.view.setToolCursor(14);
        QCOMPARE(f.view.cursor().shape(), Qt::PointingHandCursor);
    }
};

QTEST_MAIN(TestCanvasInput)
#include "test_canvas_input.moc"
