// Topic traversal: stepping, framing, zoom, dimming, jumps between trees and
// the pinned note pop-ups, on a main window's own canvas.
#include <QtTest>

#include <QLabel>
#include <QMainWindow>
#include <QSlider>
#include <QToolButton>

#include "AppWindow.h"
#include "JXConfig.h"
#include "JXDocument.h"
#include "JXFloat.h"
#include "JXFullScreenView.h"
#include "JXLayoutMindmap.h"
#include "JXMMShape.h"
#include "JXPage.h"
#include "JXText.h"
#include "JXView.h"
#include "MdiView.h"
#include "PresentCommands.h"
#include "TestConfigDir.h"
#include "UnitUtil.h"

namespace {

// root - a (a1 - a11, a2), b; a floating tree f - f1.
struct TraverseMap
{
    // Members are built in declaration order and each one below leans on those above: the frame
    // comes from the window, the view from the frame, the page from the new document. They are
    // destroyed in reverse, so the window goes before the configuration directory.
    TestConfigDir configDir;
    std::unique_ptr<QMainWindow> window = makeMainWindow();
    AppFrame& frame = *AppFrame::of(window.get());
    PresentCommands& present = *frame.commands<PresentCommands>();
    MdiView& view = *frame.mdiView();
    JXDocument* doc = view.newDocument(QString());
    JXPage* page = view.page();
    JXMMShape* root = page->centerTopic(true);
    // Left unset by the initialisers and filled in the constructor body, because add() needs the
    // view and a parent topic first.
    JXMMShape *a, *a1, *a11, *a2, *b, *f, *f1;

    // Topics are added depth first, the order in which the tests expect to step through them: a,
    // a1, a11, a2, b.
    TraverseMap()
    {
        a = add(root, "a");
        a1 = add(a, "a1");
        a11 = add(a1, "a11");
        a2 = add(a, "a2");
        b = add(root, "b");
        // 900 units below the root's lower edge and centred on it, so the second tree sits well
        // apart from the first.
        f = view.insertFloatingAt(QPointF(root->rect().center().x(), root->rect().bottom() + 900));
        f->text()->setPlainText(QStringLiteral("f"));
        f1 = add(f, "f1");
        JXLayoutMindmap::reLayoutMindMap(page);
        // Building the map edits the document. Clearing the flag lets pinnedNotes() show that it
        // was set again later.
        doc->setModified(false);
    }
    // A failed QVERIFY or QCOMPARE returns from the test early, so the view is closed here. The
    // destructor body runs before the members go, so the window, frame and canvas still exist at
    // this point.
    ~TraverseMap()
    {
        if (JXFullScreenView* v = present.fullScreenView())
            v->closeView();
    }
    // insertSubTopic() takes no parent, so the parent is passed through the selection. The
    // selection is therefore different after each call, which is why start() sets its own.
    JXMMShape* add(JXMMShape* parent, const char* text)
    {
        view.selectObject(parent, false);
        JXMMShape* t = view.insertSubTopic();
        t->text()->setPlainText(QString::fromLatin1(text));
        return t;
    }
    // A null topic clears the selection and uses the preview commands, which begin at the main
    // idea. A topic is selected first and then used by the "current" commands. The selection must
    // come before the command, since the command gets no argument.
    JXFullScreenView* start(bool branch, JXMMShape* from)
    {
        view.selectObject(from, false);
        if (branch)
            from ? present.startTravelCurrentBranch() : present.startTravelBranchPreview();
        else
            from ? present.startTraverseCurrentTopic() : present.startTraverseTopicsPreview();
        return present.fullScreenView();
    }
    // Runs the event loop while waiting, so the animation can advance, and returns false after
    // five seconds. Needed before anything that reads the view's transform; the current topic can
    // be checked without it.
    static bool settle(JXFullScreenView* v)
    {
        return QTest::qWaitFor([v] { return !v->isAnimating(); }, 5000);
    }
    static void key(JXFullScreenView* v, Qt::Key k)
    {
        QTest::keyClick(v, k);
    }
    // A click at a viewport position, also one beyond the screen's edge.
    static void click(JXFullScreenView* v, QPointF pos, Qt::MouseButton button = Qt::LeftButton)
    {
        // sendEvent() delivers straight to the viewport and returns when the event is handled, so
        // no window lookup rejects an outside position. The press lists its button among those
        // held, the release lists none, because Qt reports the state after the event.
        QMouseEvent press(QEvent::MouseButtonPress, pos, button, button, Qt::NoModifier);
        QApplication::sendEvent(v->viewport(), &press);
        QMouseEvent release(QEvent::MouseButtonRelease, pos, button, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(v->viewport(), &release);
    }
};

} // namespace

// Tests that need a view build their own TraverseMap on the stack, so topics and selection never
// carry over. The static members JXDocument::s_config and JXView::s_isFullTravel are shared by the
// whole run.
class TestPresentTraverse : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the first test; dimming() later reads the level through this pointer.
    void initTestCase() { JXDocument::s_config = &JXConfig::instance(); }

    // The pairs 49/50 and 249/250 hold two borders from both sides: the longer distance of each
    // pair takes two more steps. 900 takes the same 13 steps as 250, so distance stops adding
    // steps there.
    void animationSteps_data()
    {
        QTest::addColumn<double>("distance");
        QTest::addColumn<int>("steps");
        QTest::newRow("49") << 49.0 << 5;
        QTest::newRow("50") << 50.0 << 7;
        QTest::newRow("120") << 120.0 << 9;
        QTest::newRow("249") << 249.0 << 11;
        QTest::newRow("250") << 250.0 << 13;
        QTest::newRow("900") << 900.0 << 13;
    }
    void animationSteps()
    {
        QFETCH(double, distance);
        QFETCH(int, steps);
        QCOMPARE(JXFullScreenView::stepsForDistance(distance), steps);
    }

    // Values are whole percentages and 120 is one wheel notch. Crossing 300 stops on it from
    // either side: 310 goes down to 300, not past it. Results stay within 10 to 800, so 795 gives
    // 800 and 15 gives 10, and a delta of 7 changes nothing.
    void wheelZoom_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("delta");
        QTest::addColumn<int>("to");
        QTest::newRow("crosses 300 upward") << 290 << 120 << 300;
        QTest::newRow("from 300 on") << 300 << 120 << 315;
        QTest::newRow("crosses 300 downward") << 310 << -120 << 300;
        QTest::newRow("at 800") << 800 << 120 << 800;
        QTest::newRow("near 800") << 795 << 120 << 800;
        QTest::newRow("at 10") << 10 << -120 << 10;
        QTest::newRow("near 10") << 15 << -120 << 10;
        QTest::newRow("small delta") << 200 << 7 << 200;
    }
    void wheelZoom()
    {
        QFETCH(int, from);
        QFETCH(int, delta);
        QFETCH(int, to);
        QCOMPARE(JXFullScreenView::wheelZoomPercent(from, delta), to);
    }

    // Ctrl+wheel on the running view, where the framing limits leave the zoom alone.
    void ctrlWheelZoomsTheView()
    {
        TraverseMap m;
        JXFullScreenView* v = m.start(false, m.a1);
        // setZoom() takes a factor, so 2.9 is the 290 percent of the first wheelZoom() row; the
        // second notch then repeats the row that starts at 300.
        v->setZoom(2.9);
        // The Control modifier makes this a zoom; jumpIntoFloatingTree() sends a wheel event
        // without it.
        QWheelEvent notch(QPointF(100, 100), v->mapToGlobal(QPoint(100, 100)), QPoint(), QPoint(0, 120), Qt::NoButton,
                          Qt::ControlModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(v->viewport(), &notch);
        // Rounded because the zoom is a floating-point factor, and times 100 it may fall just
        // beside the whole percentage.
        QCOMPARE(qRound(v->zoom() * 100), 300);
        QApplication::sendEvent(v->viewport(), &notch);
        QCOMPARE(qRound(v->zoom() * 100), 315);
    }

    // The scale is inverted: a full slider gives no dimming and an empty one gives 255. Fractions
    // are cut off: 77 leaves 23 percent of 255, which is 58.65 and becomes 58, while 76 leaves
    // 61.2 and becomes 61.
    void dimming_data()
    {
        QTest::addColumn<int>("slider");
        QTest::addColumn<int>("level");
        QTest::newRow("100") << 100 << 0;
        QTest::newRow("77") << 77 << 58;
        QTest::newRow("76") << 76 << 61;
        QTest::newRow("0") << 0 << 255;
    }
    void dimming()
    {
        QFETCH(int, slider);
        QFETCH(int, level);
        TraverseMap m;
        JXFullScreenView* v = m.start(false, nullptr);
        // A slider emits valueChanged only when its value really changes. Moving it elsewhere
        // first makes the next call a change whatever value the view opened with; the row for 100
        // needs 99 here.
        v->slider()->setValue(slider == 100 ? 99 : 100);
        v->slider()->setValue(slider);
        QCOMPARE(JXDocument::s_config->travelDimLevel, level);
    }

    void bar()
    {
        TraverseMap m;
        JXFullScreenView* v = m.start(false, nullptr);
        const double s = UnitUtil::dpiScale96();
        // The scaled size is truncated, not rounded: at a scale of 1.25 the width 193.75 becomes
        // 193 and the height is 45.
        QCOMPARE(v->bar()->geometry().size(), QSize(int(155 * s), int(36 * s)));
        // QRect::bottom() is the last row inside the rectangle, so height minus one means the bar
        // touches the lower edge of the view.
        QCOMPARE(v->bar()->geometry().bottom(), v->height() - 1);
        QCOMPARE(v->exitButton()->toolTip(), QStringLiteral("Exit traversal mode"));
        bool brightness = false;
        for (QLabel* l : v->bar()->findChildren<QLabel*>())
            brightness = brightness || l->toolTip() == QLatin1String("Brightness adjustment");
        QVERIFY(brightness);
        // The view is still read after this click, so closing may hide it but must not delete it
        // at once.
        v->exitButton()->click();
        QVERIFY(!v->isVisible());
        QVERIFY(!JXView::s_isFullTravel);
    }

    // Branch traversal from a deep topic starts at its main topic; from a floating topic at that topic.
    void branchStart_data()
    {
        // Topics are passed by name because they do not exist until the test function builds its
        // map.
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("start");
        QTest::newRow("grandchild") << "a11" << "a";
        QTest::newRow("main topic") << "b" << "b";
        QTest::newRow("floating topic") << "f1" << "f1";
    }
    void branchStart()
    {
        QFETCH(QString, from);
        QFETCH(QString, start);
        TraverseMap m;
        // Names used in either column must be listed here: value() gives null for an unknown one,
        // and a null topic would start at the main idea.
        const QHash<QString, JXMMShape*> t{{"a", m.a}, {"a11", m.a11}, {"b", m.b}, {"f1", m.f1}};
        JXFullScreenView* v = m.start(true, t.value(from));
        // The pointer is tested first, so a command that created no view fails the test instead of
        // crashing it.
        QVERIFY(v && v->isVisible());
        QVERIFY(v->branchMode());
        QCOMPARE(v->currentTopic(), t.value(start));
        QVERIFY(JXView::s_isFullTravel);
        QVERIFY(m.view.m_travelling);
    }

    // Stepping with the keys in topic order; at the ends the view stays with a five-step animation.
    void keySteps()
    {
        TraverseMap m;
        JXFullScreenView* v = m.start(false, nullptr);
        QCOMPARE(v->currentTopic(), m.root);
        // The main idea has nothing before it, so the step goes nowhere but still starts the
        // shortest animation, the five steps of animationSteps().
        TraverseMap::key(v, Qt::Key_Up);
        QCOMPARE(v->currentTopic(), m.root);
        QCOMPARE(v->stepsTotal(), 5);
        QVERIFY(TraverseMap::settle(v));
        // The whole subtree of a comes before b. The keys follow each other without settling, so a
        // step must change the current topic at once, even while the last animation runs.
        const QList<JXMMShape*> order{m.a, m.a1, m.a11, m.a2, m.b};
        for (JXMMShape* expected : order) {
            TraverseMap::key(v, Qt::Key_Space);
            QCOMPARE(v->currentTopic(), expected);
        }
        // b ends the main tree, and Space does not go on into the floating tree.
        TraverseMap::key(v, Qt::Key_Space);
        QCOMPARE(v->currentTopic(), m.b);
        TraverseMap::key(v, Qt::Key_Backspace);
        QCOMPARE(v->currentTopic(), m.a2);
        TraverseMap::key(v, Qt::Key_Home);
        QCOMPARE(v->currentTopic(), m.a2->levelFirstShape());
        // The frame ends where the topic is: its centre in the middle of the view.
        QVERIFY(TraverseMap::settle(v));
        // targetRect() is in page coordinates and has to be mapped into the view before it can be
        // compared with the view's middle.
        const QPointF centre = v->viewTransform().map(v->targetRect().center());
        QVERIFY(qAbs(centre.x() - v->width() / 2.0) < 1);
        QVERIFY(qAbs(centre.y() - v->height() / 2.0) < 1);
    }

    // Every step key walks on from the main idea, in both traversals; at the
    // end the view stays. Tab and Backtab step too, never moving the focus.
    void nextKeys_data()
    {
        QTest::addColumn<bool>("branch");
        QTest::addColumn<int>("key");
        QTest::addColumn<QStringList>("steps");
        // The last name is repeated in both lists: one key press more than there are topics checks
        // that the view stays at the end.
        const QStringList branches{"a", "b", "b"};
        const QStringList topics{"a", "a1", "a11", "a2", "b", "b"};
        const std::pair<const char*, Qt::Key> keys[] = {
            {"Space", Qt::Key_Space}, {"Tab", Qt::Key_Tab}, {"Down", Qt::Key_Down}, {"Page Down", Qt::Key_PageDown}};
        for (const auto& k : keys) {
            // The key travels as an int and is cast back in the test. newRow() copies the row
            // name, so the temporary string may go afterwards.
            QTest::newRow(qPrintable(QStringLiteral("branches, %1").arg(k.first))) << true << int(k.second) << branches;
            QTest::newRow(qPrintable(QStringLiteral("topics, %1").arg(k.first))) << false << int(k.second) << topics;
        }
    }
    void nextKeys()
    {
        QFETCH(bool, branch);
        QFETCH(int, key);
        QFETCH(QStringList, steps);
        TraverseMap m;
        const QHash<QString, JXMMShape*> t{{"a", m.a}, {"a1", m.a1}, {"a11", m.a11}, {"a2", m.a2}, {"b", m.b}};
        JXFullScreenView* v = m.start(branch, nullptr);
        QCOMPARE(v->currentTopic(), m.root);
        for (const QString& expected : steps) {
            TraverseMap::key(v, Qt::Key(key));
            QCOMPARE(v->currentTopic(), t.value(expected));
            // QCOMPARE needs both sides to have the same type, hence the cast.
            QCOMPARE(v->focusWidget(), static_cast<QWidget*>(v));
        }
    }

    // The keys back go to the previous branch or topic, and back to the main idea.
    void previousKeys_data()
    {
        QTest::addColumn<bool>("branch");
        QTest::addColumn<int>("key");
        QTest::addColumn<QStringList>("steps");
        const std::pair<const char*, Qt::Key> keys[] = {{"Backtab", Qt::Key_Backtab},
                                                        {"Backspace", Qt::Key_Backspace},
                                                        {"Up", Qt::Key_Up},
                                                        {"Page Up", Qt::Key_PageUp}};
        for (const auto& k : keys) {
            // Starting from b, the branch walk passes a and reaches the root, while the topic walk
            // passes the whole subtree of a in reverse. The second "root" checks that a further
            // press stays there.
            QTest::newRow(qPrintable(QStringLiteral("branches, %1").arg(k.first)))
                << true << int(k.second) << QStringList{"a", "root", "root"};
            QTest::newRow(qPrintable(QStringLiteral("topics, %1").arg(k.first)))
                << false << int(k.second) << QStringList{"a2", "a11", "a1", "a", "root", "root"};
        }
    }
    void previousKeys()
    {
        QFETCH(bool, branch);
        QFETCH(int, key);
        QFETCH(QStringList, steps);
        TraverseMap m;
        const QHash<QString, JXMMShape*> t{{"root", m.root}, {"a", m.a},   {"a1", m.a1},
                                           {"a11", m.a11},   {"a2", m.a2}, {"b", m.b}};
        // b is last in both orders, so the keys have the full way back to walk.
        JXFullScreenView* v = m.start(branch, m.b);
        QCOMPARE(v->currentTopic(), m.b);
        for (const QString& expected : steps) {
            TraverseMap::key(v, Qt::Key(key));
            QCOMPARE(v->currentTopic(), t.value(expected));
            QCOMPARE(v->focusWidget(), static_cast<QWidget*>(v));
        }
    }

    // A tiny frame is zoomed up to 12 % of the view height; a wide one down to fit.
    void framingLimits()
    {
        TraverseMap m;
        JXFullScreenView* v = m.start(false, nullptr);
        const double s = UnitUtil::dpiScale();
        // Far below the 10 percent at which the wheel stops, so the next step has to raise the
        // zoom. The later 500 is a factor too, far above the wheel's 800 percent.
        v->setZoom(0.01);
        TraverseMap::key(v, Qt::Key_Space);
        QVERIFY(TraverseMap::settle(v));
        // For a view 1080 high at scale 1, the frame must come out 129.6 high.
        QVERIFY(qAbs(v->targetRect().height() * v->zoom() - 0.12 * v->height() / s) < 0.01);
        v->setZoom(500);
        TraverseMap::key(v, Qt::Key_Space);
        QVERIFY(TraverseMap::settle(v));
        const QRectF r = v->targetRect();
        // The vertical margin is 80 scaled by the view's proportions, so the usable area keeps its
        // shape: 1920 by 1080 gives a margin of 45 and leaves 1840 by 1035 at scale 1.
        const double margin = v->height() * 80.0 / v->width();
        QVERIFY(r.width() * v->zoom() <= v->width() / s - 80 + 0.01);
        QVERIFY(r.height() * v->zoom() <= v->height() / s - margin + 0.01);
    }

    // A wheel step into a floating tree lands on its root; Space past its end
    // goes on after the topic left behind.
    void jumpIntoFloatingTree()
    {
        TraverseMap m;
        JXFullScreenView* v = m.start(false, m.b);
        QCOMPARE(v->currentTopic(), m.b);
        QWheelEvent down(QPointF(100, 100), v->mapToGlobal(QPoint(100, 100)), QPoint(), QPoint(0, -120), Qt::NoButton,
                         Qt::NoModifier, Qt::NoScrollPhase, false);
        // From a2, the next topic in order is b; a click on f1 jumps trees.
        TraverseMap::key(v, Qt::Key_Backspace);
        QCOMPARE(v->currentTopic(), m.a2);
        // The click position below comes from the view's transform, which is final only when the
        // animation has ended.
        QVERIFY(TraverseMap::settle(v));
        // f1 may lie outside the visible part of the page, which click() allows for.
        TraverseMap::click(v, v->viewTransform().map(m.f1->rect().center()));
        // Clicking the child enters the tree at its root f. The view remembers a2 as the place to
        // return to and f as the root it entered by.
        QCOMPARE(v->currentTopic(), m.f);
        QCOMPARE(v->returnPoint(), m.a2);
        QCOMPARE(v->enteredRoot(), m.f);
        QVERIFY(TraverseMap::settle(v));
        TraverseMap::key(v, Qt::Key_Space);
        QCOMPARE(v->currentTopic(), m.f1);
        // f1 ends the floating tree, so this step returns to the main tree at b, the topic after
        // a2, and clears the return point.
        TraverseMap::key(v, Qt::Key_Space);
        QCOMPARE(v->currentTopic(), m.b);
        QVERIFY(!v->returnPoint());
        QVERIFY(TraverseMap::settle(v));
        // b is the last topic, so a plain wheel step down stays there just as a key does.
        QApplication::sendEvent(v->viewport(), &down);
        QCOMPARE(v->currentTopic(), m.b);
    }

    // Left click on empty space steps on; a right click there does nothing.
    void clickOnEmptySpace()
    {
        TraverseMap m;
        JXFullScreenView* v = m.start(false, nullptr);
        const QPoint empty(v->width() - 3, 3);
        // Makes sure the chosen corner really is empty; on a topic the clicks below would test
        // something else.
        QVERIFY(m.page->getObjectsAt(v->toPage(empty)).isEmpty());
        // The right click goes first, while the root is still current, so a wrong step would show.
        TraverseMap::click(v, empty, Qt::RightButton);
        QCOMPARE(v->currentTopic(), m.root);
        TraverseMap::click(v, empty);
        QCOMPARE(v->currentTopic(), m.a);
    }

    // Escape in the middle of an animation closes the view and gives the canvas back.
    void escapeDuringAnimation()
    {
        TraverseMap m;
        JXFullScreenView* v = m.start(false, nullptr);
        TraverseMap::key(v, Qt::Key_Space);
        // Without this check, a step that never animated would let the test pass without covering
        // its case.
        QVERIFY(v->isAnimating());
        TraverseMap::key(v, Qt::Key_Escape);
        QVERIFY(!v->isVisible());
        QVERIFY(!v->isAnimating());
        QVERIFY(!JXView::s_isFullTravel);
        QVERIFY(!m.view.m_travelling);
    }

    // A page without a central topic starts nothing and leaves no flag behind.
    void noCentralTopic()
    {
        TraverseMap m;
        // Id 0 leaves the page without a central topic. The selection is cleared as well, so no
        // topic is left to start from.
        m.page->setCenterTopicId(0);
        m.view.selectObject(nullptr, false);
        m.present.startTraverseTopicsPreview();
        // Both outcomes are accepted: no view was created, or one exists but stays hidden.
        QVERIFY(!m.present.fullScreenView() || !m.present.fullScreenView()->isVisible());
        QVERIFY(!JXView::s_isFullTravel);
        QVERIFY(!m.view.m_travelling);
    }

    // A moved pinned note keeps its place after the traversal; a closed one
    // goes back beside its topic.
    void pinnedNotes_data()
    {
        QTest::addColumn<bool>("closeIt");
        QTest::newRow("moved") << false;
        QTest::newRow("moved, then closed") << true;
    }
    void pinnedNotes()
    {
        QFETCH(bool, closeIt);
        TraverseMap m;
        m.a->noteRef().html = QStringLiteral("<p>note text</p>");
        JXFullScreenView* v = m.start(false, m.a);
        JXFloat* f = m.view.m_float;
        QVERIFY(f);
        // The pop-up and the hit code are filled in by hand, in place of real hovering and hit
        // testing, so the click position does not matter.
        f->hoverNote.topic = m.a;
        f->hoverNote.topicId = m.a->id();
        f->hoverNote.rect = QRectF(m.a->rect().right() + 5, m.a->rect().top(), 120, 60);
        // With this code set, the click pins the hovering note, as the checks after it show.
        f->hitCode = 2;
        const QPoint somewhere(5, 5);
        TraverseMap::click(v, somewhere);
        QVERIFY(m.a->noteRef().pinned);
        QVERIFY(m.doc->isModified());
        QCOMPARE(f->pinnedNotes.size(), 1);
        QVERIFY(TraverseMap::settle(v));

        // Drag the title 40 pixels to the right.
        const QRectF before = f->pinnedNotes[0].rect;
        f->hitCode = 30000;
        QTest::mousePress(v->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(100, 100));
        // A move reports no button of its own but lists the left one as held, which makes it a
        // drag.
        QMouseEvent move(QEvent::MouseMove, QPointF(140, 100), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(v->viewport(), &move);
        QCOMPARE(v->viewport()->cursor().shape(), Qt::ClosedHandCursor);
        QTest::mouseRelease(v->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(140, 100));
        // Copied by value, since closing the note below may take it out of the list. The drag is
        // in pixels and the rectangle in page units, so only the direction is compared.
        const QRectF after = f->pinnedNotes[0].rect;
        QVERIFY(after.left() > before.left());
        QCOMPARE(v->notePositions().value(m.a->id()), after.topLeft());
        QVERIFY(TraverseMap::settle(v));

        if (closeIt) {
            f->hitCode = 20000;
            TraverseMap::click(v, somewhere);
            QVERIFY(!m.a->noteRef().pinned);
            QVERIFY(!v->notePositions().contains(m.a->id()));
        }
        v->closeView();
        // The offset is measured from the topic's top left corner: a note at (365, 100) beside a
        // topic at (200, 100) stores (165, 0). A closed note stores a zero offset. It is read only
        // after closeView().
        const QPointF expected = closeIt ? QPointF() : after.topLeft() - m.a->topLeft();
        QCOMPARE(m.a->noteRef().offset, expected);
    }

    // The pointer moving over the page closes the pop-ups of a topic outside the frame.
    void popupsOutsideTheFrameClose()
    {
        TraverseMap m;
        JXFullScreenView* v = m.start(false, m.a);
        JXFloat* f = m.view.m_float;
        // The pop-ups belong to b while the frame is on a. A null topic afterwards means that the
        // pop-up is closed.
        f->hoverNote.topic = m.b;
        f->hoverNote.topicId = m.b->id();
        f->hoverNote.rect = QRectF(m.b->rect().topRight(), QSizeF(100, 50));
        f->commentPopup.topic = m.b;
        f->commentPopup.topicId = m.b->id();
        // No button is held, so this is plain pointer movement and not a drag.
        QMouseEvent move(QEvent::MouseMove, QPointF(v->width() - 5, 5), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(v->viewport(), &move);
        QVERIFY(!f->hoverNote.topic);
        QVERIFY(!f->commentPopup.topic);
    }

    // A topic that left the page is dropped before it is used again.
    void deletedTopicDropped()
    {
        TraverseMap m;
        JXFullScreenView* v = m.start(false, m.a2);
        QCOMPARE(v->currentTopic(), m.a2);
        m.page->remove(m.a2, true);
        // Has to follow the removal and come before the next use of the current topic, which would
        // otherwise still point at a2.
        v->dropStalePointers();
        QVERIFY(!v->currentTopic());
        // Without a current topic a step does nothing; it does not fall back to the main idea.
        TraverseMap::key(v, Qt::Key_Space);
        QVERIFY(!v->currentTopic());
        v->closeView();
    }

    // The names other code reaches these slots by resolve on the real classes.
    void callsByName_data()
    {
        // Signatures must be in Qt's normalised form, without spaces, because indexOfSlot()
        // compares text. A renamed slot still compiles where it is called by name, and shows up
        // here.
        QTest::addColumn<QString>("className");
        QTest::addColumn<QString>("signature");
        QTest::newRow("stale pointers") << "JXFullScreenView" << "dropStalePointers()";
        QTest::newRow("traverse topics") << "PresentCommands" << "startTraverseTopicsPreview()";
        QTest::newRow("from topic") << "PresentCommands" << "startTraverseCurrentTopic()";
        QTest::newRow("traverse branches") << "PresentCommands" << "startTravelBranchPreview()";
        QTest::newRow("from branch") << "PresentCommands" << "startTravelCurrentBranch()";
        QTest::newRow("close") << "PresentCommands" << "closeFullScreen()";
        QTest::newRow("play") << "PresentCommands" << "playSlideShow()";
        QTest::newRow("player closed") << "PresentCommands" << "closePlaySlideView()";
    }
    void callsByName()
    {
        QFETCH(QString, className);
        QFETCH(QString, signature);
        // Any other name falls through to the view class, so the comparison of class names below
        // catches a mistyped row.
        const QMetaObject* mo = className == QLatin1String("PresentCommands") ? &PresentCommands::staticMetaObject
                                                                               : &JXFullScreenView::staticMetaObject;
        QCOMPARE(QString::fromLatin1(mo->className()), className);
        QVERIFY(mo->indexOfSlot(signature.toLatin1().constData()) >= 0);
    }
};

// Creates the application object and runs the slots. The moc output is included after it because
// the Q_OBJECT class is defined in this source file, not in a header.
QTEST_MAIN(TestPresentTraverse)
#include "test_present_traverse.moc"
