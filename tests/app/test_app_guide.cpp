/*
 * Drives the step-by-step guide laid over the main window and checks its steps, its placement, its
 * closing message and the events it logs. The tests run against a window made anew by init(),
 * start the guide through the help commands or the Help menu, then move it on by clicking the
 * balloon's button or emitting the skip label's link signal. Event counts are read before and
 * after an action and compared by difference, so earlier entries do not matter. Two statics
 * outlive the window and have to be put back: the first-use flag in JXView and the publish button
 * pointer in RibbonWindow.
 */
#include <QAction>
#include <QLabel>
#include <QMainWindow>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QtTest>

#include "AppFrame.h"
#include "AppWindow.h"
#include "DocumentCommands.h"
#include "GuideWidget.h"
#include "HelpCommands.h"
#include "HoveShowMenu.h"
#include "JXView.h"
#include "ModalResponder.h"
#include "QtitanRibbon.h"
#include "RibbonWindow.h"
#include "TipWidget.h"
#include "app_test_config.h"

namespace {
// Looked up as a part of the closing box's joined label texts, so the box may hold other text
// around it. The two literals form one string, which is why the first ends in a space.
const char* const kAgain = "If you want to check the Beginner's Guide again and view more detailed video tutorials, "
                           "please go to [?] in the upper right corner.";
} // namespace

class TestAppGuide : public QObject
{
    Q_OBJECT
private:
    // Set by init() and handed to closeFreshConfig() in cleanup(); the two calls have to stay
    // paired.
    TestConfigDir* m_config = nullptr;
    std::unique_ptr<QMainWindow> m_window;
    // Looked up again at each call, because the window and its commands are replaced between
    // tests.
    HelpCommands* help() const { return AppFrame::of(m_window.get())->commands<HelpCommands>(); }

    // Titles and counters seen while pressing the balloon's button.
    QStringList walk(GuideWidget* guide)
    {
        QStringList seen;
        // The limit of 8 lies above the six steps, so a guide that fails to end gives a wrong list
        // instead of an endless loop. The guide is read again after the last click, so it has to
        // be hidden at that point and destroyed later.
        for (int i = 0; i < 8 && guide && guide->isVisible(); ++i) {
            // Recorded before the click, so the first step is included and the last one, "check
            // the file|6 / 6", still gets in before its click ends the guide.
            seen << guide->balloon()->title() + QLatin1Char('|') + guide->balloon()->counter();
            guide->balloon()->actionButton()->click();
        }
        return seen;
    }

private slots:
    void init()
    {
        // The config is opened before the window is made, and cleanup() destroys the window before
        // closing it, so the window's whole life falls within one config.
        m_config = openFreshConfig();
        m_window = makeMainWindow();
        // A known starting size: resizeShowsTheStepAgain() goes to 1200 x 800 and counts on that
        // being a real change.
        m_window->resize(1400, 900);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }
    void cleanup()
    {
        m_window.reset();
        // The flag is static, so a test that left it true would otherwise pass it on to the next
        // one.
        JXView::s_isFirstUse = false;
        closeFreshConfig(m_config);
    }

    void sixStepsFromTheHelpMenu()
    {
        RibbonWindow* ribbon = qobject_cast<RibbonWindow*>(m_window.get());
        QVERIFY(ribbon);
        // A minimised ribbon on another page comes back on its first page.
        AppFrame::of(m_window.get())->ribbonBar()->setCurrentPage(1);
        AppFrame::of(m_window.get())->ribbonBar()->setMinimized(true);
        QAction* entry = nullptr;
        for (QAction* a : ribbon->helpMenu()->actions())
            if (a->text() == QLatin1String("Beginner's Guide"))
                entry = a;
        QVERIFY(entry);
        QVERIFY(entry->isEnabled());
        // Both counts are taken before the trigger, since that one call is expected to log the
        // click at once.
        const int clicks = eventCount("Guide", "SL143_Click_Beginner_Guide");
        const int done = eventCount("Guide", "SL151_Preview_Beginner_Guide", "Done");
        entry->trigger();
        QCOMPARE(eventCount("Guide", "SL143_Click_Beginner_Guide"), clicks + 1);
        GuideWidget* guide = help()->guideWidget();
        QVERIFY(guide && guide->isVisible());
        // The window's rect starts at (0, 0), so equality means that the guide covers the window
        // from its top left corner to its full size.
        QCOMPARE(guide->geometry(), m_window->rect());
        QVERIFY(!AppFrame::of(m_window.get())->ribbonBar()->isMinimized());
        QCOMPARE(AppFrame::of(m_window.get())->ribbonBar()->currentPageIndex(), 0);
        QCOMPARE(guide->balloon()->actionButton()->text(), QStringLiteral("Next"));
        // No answer is prepared here; the object just records, and its list has to be empty once
        // the last step is done.
        ModalResponder quiet; // a guide from the menu ends without a box
        const QStringList seen = walk(guide);
        QCOMPARE(seen, (QStringList{"Add Topic|1 / 6", "Style setting|2 / 6", "Export map|3 / 6", "Publish map|4 / 6",
                                    "Share map|5 / 6", "check the file|6 / 6"}));
        QVERIFY(quiet.seen().isEmpty());
        QCOMPARE(eventCount("Guide", "SL151_Preview_Beginner_Guide", "Done"), done + 1);
        // The guide goes away some time after the last click, so this check keeps the event loop
        // running until it is gone.
        QTRY_VERIFY(!help()->guideWidget());
    }

    // Every balloon, the one beside the quick-access Export button at the
    // window's left edge too, is whole inside the window and the screen.
    void balloonsStayInside_data()
    {
        QTest::addColumn<int>("step");
        // One row for each step, so a failure names the step whose balloon sticks out.
        for (int step = 1; step <= GuideWidget::kSteps; ++step)
            QTest::newRow(qPrintable(QStringLiteral("step %1").arg(step))) << step;
    }
    void balloonsStayInside()
    {
        QFETCH(int, step);
        // In the corner of the usable screen area a balloon has no spare room to the left or
        // above, which makes this the tightest position for those sides.
        m_window->move(QGuiApplication::primaryScreen()->availableGeometry().topLeft());
        help()->showGuideWidget();
        GuideWidget* guide = help()->guideWidget();
        QVERIFY(guide && guide->isVisible());
        // The guide opens on step 1, so step - 1 clicks are needed: for step 3 the loop runs with
        // i = 1 and 2.
        for (int i = 1; i < step; ++i)
            guide->balloon()->actionButton()->click();
        QCOMPARE(guide->step(), step);
        const QWidget* balloon = guide->balloon();
        // Both rectangles are turned into global coordinates, so they can be compared with each
        // other and with the screen.
        const QRect shown(balloon->mapToGlobal(QPoint()), balloon->size());
        const QRect window(m_window->mapToGlobal(QPoint()), m_window->size());
        QVERIFY2(window.contains(shown), qPrintable(QStringLiteral("%1,%2 %3x%4").arg(shown.x()).arg(shown.y())
                                                         .arg(shown.width()).arg(shown.height())));
        QVERIFY(QGuiApplication::primaryScreen()->availableGeometry().contains(shown));
    }

    void missingTargetIsSkipped()
    {
        QPointer<QWidget> publish = RibbonWindow::s_publishButton;
        // A null pointer stands for a button that does not exist. The guide has to cope with it
        // when it reaches step 4, not when it starts.
        RibbonWindow::s_publishButton = nullptr;
        help()->showGuideWidget();
        GuideWidget* guide = help()->guideWidget();
        QVERIFY(guide);
        guide->balloon()->actionButton()->click();
        guide->balloon()->actionButton()->click();
        QCOMPARE(guide->balloon()->title(), QStringLiteral("Export map"));
        // The third click would lead from step 3 to step 4, "Publish map". Without its target that
        // step is passed over and the guide lands on step 5, whose counter still reads 5 / 6.
        guide->balloon()->actionButton()->click();
        // Put back before the last two checks, because a failed QCOMPARE leaves the function at
        // once.
        RibbonWindow::s_publishButton = publish;
        QCOMPARE(guide->balloon()->title(), QStringLiteral("Share map"));
        QCOMPARE(guide->balloon()->counter(), QStringLiteral("5 / 6"));
    }

    // Only a guide that started by itself says where to find it again, when
    // skipped and when done.
    void skipAndTheClosingMessage_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<bool>("firstUse");   // the first-use flag before the start
        QTest::addColumn<bool>("done");
        // Serves twice: as the expected autoShown value and as whether the closing message has to
        // appear.
        QTest::addColumn<bool>("says");
        for (bool done : {false, true}) {
            const char* end = done ? ", done" : ", skipped";
            QTest::newRow(qPrintable(QStringLiteral("on first use") + end)) << "first use" << true << done << true;
            QTest::newRow(qPrintable(QStringLiteral("with the first map") + end)) << "first map" << true << done << true;
            // The two menu starts differ in the flag alone, which shows that the message depends
            // on how the guide was opened and not on the flag.
            QTest::newRow(qPrintable(QStringLiteral("from the menu") + end)) << "menu" << false << done << false;
            QTest::newRow(qPrintable(QStringLiteral("from the menu before the first map") + end))
                << "menu" << true << done << false;
        }
    }
    void skipAndTheClosingMessage()
    {
        QFETCH(QString, start);
        QFETCH(bool, firstUse);
        QFETCH(bool, done);
        QFETCH(bool, says);
        JXView::s_isFirstUse = firstUse;
        if (start == QLatin1String("first use"))
            help()->showFirstUseGuide();
        else if (start == QLatin1String("first map"))
            AppFrame::of(m_window.get())->commands<DocumentCommands>()->newMapDocument();
        else
            help()->guideClicked();
        GuideWidget* guide = help()->guideWidget();
        QVERIFY(guide && guide->isVisible());
        QCOMPARE(guide->autoShown, says);
        // Opened from the menu, the guide leaves the first map's start to come.
        QCOMPARE(JXView::s_isFirstUse, firstUse && start == QLatin1String("menu"));
        ModalResponder responder;
        QString said;
        // An answer is prepared just for the rows that expect a box. It runs while the box is
        // open, gathers the label texts and then presses OK to close it.
        if (says)
            responder.answer([&](QWidget* modal) {
                for (QLabel* l : modal->findChildren<QLabel*>())
                    said += l->text();
                ModalResponder::findButton(modal, QStringLiteral("OK"))->click();
            });
        const int skips = eventCount("Guide", "SL144_Skip");
        if (done)
            walk(guide);
        else
            emit guide->balloon()->skipLabel()->linkActivated(QStringLiteral("javascript:void(0)"));
        // Walking to the end must not count as a skip: the difference is 0 when done and 1 when
        // skipped.
        QCOMPARE(eventCount("Guide", "SL144_Skip"), skips + (done ? 0 : 1));
        QVERIFY(responder.waitDone());
        QCOMPARE(responder.seen().size(), says ? 1 : 0);
        if (says)
            QVERIFY2(said.contains(QLatin1String(kAgain)), qPrintable(said));
        QTRY_VERIFY(!help()->guideWidget());
        // Once started by itself, a second first-use start does nothing.
        if (!JXView::s_isFirstUse) {
            // Rows started from the menu with the flag still set do not get here, since for them a
            // first-use start would rightly open the guide.
            help()->showFirstUseGuide();
            QVERIFY(!help()->guideWidget());
        }
    }

    // While the closing message is up, a second skip or a resize of the window
    // leaves the one guide and its one message alone.
    void skipWhileTheMessageShows_data()
    {
        QTest::addColumn<bool>("resize");
        QTest::newRow("skipped again") << false;
        QTest::newRow("window resized") << true;
    }
    void skipWhileTheMessageShows()
    {
        QFETCH(bool, resize);
        JXView::s_isFirstUse = true;
        help()->showFirstUseGuide();
        // A guarded pointer, so the end of the test can check that the guide object itself was
        // destroyed and not merely forgotten by the help commands.
        QPointer<GuideWidget> guide = help()->guideWidget();
        QVERIFY(guide && guide->isVisible() && guide->autoShown);
        ModalResponder responder;
        // Runs inside the first skip, emitted further down, while its message is still open.
        responder.answer([&](QWidget* modal) {
            if (resize) {
                m_window->resize(m_window->width() + 40, m_window->height() + 30);
                QCoreApplication::processEvents();
            } else {
                emit guide->balloon()->skipLabel()->linkActivated(QStringLiteral("javascript:void(0)"));
            }
            // Carries out pending deleteLater() requests while the box is up, so a guide wrongly
            // scheduled for deletion by the step above would be gone before OK is pressed.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            ModalResponder::findButton(modal, QStringLiteral("OK"))->click();
        });
        emit guide->balloon()->skipLabel()->linkActivated(QStringLiteral("javascript:void(0)"));
        QVERIFY(responder.waitDone());
        QCOMPARE(responder.seen().size(), 1);
        QTRY_VERIFY(!help()->guideWidget());
        QTRY_VERIFY(!guide);
    }

    void resizeShowsTheStepAgain()
    {
        help()->showGuideWidget();
        GuideWidget* guide = help()->guideWidget();
        for (int i = 0; i < 3; ++i)
            guide->balloon()->actionButton()->click();
        QCOMPARE(guide->step(), 4);
        const QRectF before = guide->hole().boundingRect();
        const int shown = eventCount("Guide", "SL148_Preview_Beginner_Guide", "Step_4");
        m_window->resize(1200, 800);
        QTRY_COMPARE(guide->geometry(), m_window->rect());
        // Exactly one more preview event: the resize shows step 4 again once, without going back
        // to step 1.
        QCOMPARE(eventCount("Guide", "SL148_Preview_Beginner_Guide", "Step_4"), shown + 1);
        QCOMPARE(guide->step(), 4);
        // The hole is the circle around the publish button, wherever it is now.
        const QWidget* publish = RibbonWindow::s_publishButton;
        // The button's top left corner goes through global coordinates, as button and guide have
        // different parents. A point 8 pixels further in has to lie within the hole.
        const QPoint centre = guide->mapFromGlobal(publish->mapToGlobal(QPoint(0, 0)));
        QVERIFY(guide->hole().boundingRect().contains(QPointF(centre) + QPointF(8, 8)));
        Q_UNUSED(before)
        // The balloon's arrow points at the middle of the hole's bottom edge.
        const QRectF hole = guide->hole().boundingRect();
        // arrowTip() is relative to the balloon, so adding the balloon's position gives a point in
        // the guide's coordinates, the same as the hole's.
        const QPoint tip = guide->balloon()->pos() + guide->balloon()->arrowTip();
        // The tip is in whole pixels while the hole is not: a hole 45 wide starting at 100 has its
        // centre at 122.5, and a tip at 122 or 123 passes.
        QVERIFY2(qAbs(tip.x() - hole.center().x()) <= 1 && qAbs(tip.y() - hole.bottom()) <= 1,
                 qPrintable(QStringLiteral("%1,%2").arg(tip.x()).arg(tip.y())));
    }
};

// Supplies main() and runs the private slots, with init() and cleanup() around each data row. The
// moc include is needed because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestAppGuide)
#include "test_app_guide.moc"
