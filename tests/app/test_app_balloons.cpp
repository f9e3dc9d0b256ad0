/*
 * Checks the small balloons of the main window: the word count, the reminder to save, the download
 * progress and the shared tool tip. init() makes one window on a fresh configuration and cleanup()
 * deletes it, while a CanvasFixture local to the test gives that window a document with topics.
 * The reminder tests call showBubbleMessage() themselves instead of waiting for the timer, and
 * look at the timer only to see whether it runs.
 */
#include <QPushButton>
#include "MdiTitle.h"
#include <QTimer>
#include <QtTest>

#include "app_test_config.h"
#include "JXConfig.h"
#include "JXMultiSel.h"
#include "MainWindow.h"
#include "DocumentCommands.h"
#include "QtitanRibbon.h"
#include "TestConfigDir.h"
#include "ToolTipWgt.h"
#include "TipWidget.h"
#include "statusbar_canvas_fixture.h"

using namespace Qtitan;

namespace
{
// Compared with the whole content of the bubble, so a new wording has to be entered here too.
const QString kReminder = QStringLiteral("Your file has not been saved, please remember to save it before closing.");

// The name is the one under which the configuration lists the command in quickAccessCommands.
QAction* quickSave(MainWindow* w)
{
    return w->quickAccessAction(QStringLiteral("Save"));
}

// Returns the window's own menu if it has one, otherwise that of the ribbon. If neither exists,
// one is made as a child of the ribbon bar, so callers can use the result without a null check.
RibbonBackstageView* fileMenu(MainWindow* w)
{
    if (!w->backstageView() && !w->ribbonBar()->backstageView())
        w->ribbonBar()->setBackstageView(new RibbonBackstageView(w->ribbonBar()));
    return w->backstageView() ? w->backstageView() : w->ribbonBar()->backstageView();
}
}

class TestAppBalloons : public QObject
{
    Q_OBJECT
private:
    TestConfigDir* m_config = nullptr;
    // Made in init() and deleted in cleanup(). Fixtures are locals of the tests, so they are gone
    // before the window is.
    MainWindow* w = nullptr;

    // A visible window with its file menu closed, one tab and the reminder timer.
    void prepareReminder(CanvasFixture& f, bool modified)
    {
        // An open file menu holds the reminder back, as reminderSkipped() shows, so it is closed
        // first.
        fileMenu(w)->hide();
        AppFrame::of(w)->commands<DocumentCommands>()->addDocumentTab(f.doc, -1);
        f.doc->setModified(modified);
        w->resize(1200, 800);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        w->createBubbleTimer();
        w->restartBubbleTimer();
    }

private slots:
    void init()
    {
        m_config = openFreshConfig();
        OfficeStyle::s_isOutlineMode = false;
        w = new MainWindow;
    }
    // The window goes before the configuration is closed, so it never outlives the settings it was
    // made with. The outline flag is static and is reset for the next test.
    void cleanup()
    {
        delete w;
        w = nullptr;
        OfficeStyle::s_isOutlineMode = false;
        closeFreshConfig(m_config);
    }

    void wordCountWithoutSelection()
    {
        CanvasFixture f(w);
        f.addTopic("abc");
        f.addTopic("hello");
        // Selecting nothing makes the balloon count the whole page, which is what getShapeCount()
        // is compared with below.
        f.canvas->selectItems({}, false);
        const int before = countEvents(DataFormat::recentEvents(), "S_Words_Counts");
        w->countButton()->click();
        TipWidget* balloon = w->wordCountBalloon();
        QVERIFY(balloon->isVisible());
        const QPair<int, int> counts = f.page->getShapeCount(true);
        QCOMPARE(balloon->topicCount(), counts.first);
        QCOMPARE(balloon->characterCount(), counts.second);
        const QVector<QJsonObject> events = eventsSince(0);
        QCOMPARE(countEvents(events, "S_Words_Counts"), before + 1);
        QCOMPARE(events.last().value("p").toObject().value("Mode").toString(), QStringLiteral("map"));
    }

    void wordCountOfSelection()
    {
        CanvasFixture f(w);
        JXMMShape* a = f.addTopic("abc");
        JXMMShape* b = f.addTopic("hello");
        JXMMShape* c = f.addTopic(QString());
        f.canvas->selectItems({a, b, c}, false);
        // Makes sure that three items really give a multiple selection, so the counts below test
        // that case.
        QVERIFY(f.canvas->m_selection && f.canvas->m_selection->objToMultiSel());
        w->countButton()->click();
        QCOMPARE(w->wordCountBalloon()->topicCount(), 3);
        // "abc" has 3 characters, "hello" has 5 and the empty topic none, together 8. The empty
        // one still counts as a topic, hence 3 topics.
        QCOMPARE(w->wordCountBalloon()->characterCount(), 8);

        // Needed because a click while the balloon is shown does not count again.
        w->wordCountBalloon()->hide();
        f.canvas->selectItems({b}, false);
        w->countButton()->click();
        QCOMPARE(w->wordCountBalloon()->topicCount(), 1);
        QCOMPARE(w->wordCountBalloon()->characterCount(), 5);
    }

    void secondClickWhileShownDoesNothing()
    {
        CanvasFixture f(w);
        w->countButton()->click();
        QVERIFY(w->wordCountBalloon()->isVisible());
        // The size of the whole event list is taken, so an event of any name recorded by the
        // second click would fail the test.
        const int before = DataFormat::recentEvents().size();
        f.addTopic("more text");
        w->countButton()->click();
        QCOMPARE(DataFormat::recentEvents().size(), before);
        QCOMPARE(w->wordCountBalloon()->topicCount(), 1);
    }

    // No fixture is made here, so there is no page to count and both numbers are 0. The balloon is
    // hidden after each round to make the next click an opening.
    void everyOpeningIsRecordedEvenWithoutPage()
    {
        const int before = countEvents(DataFormat::recentEvents(), "S_Words_Counts");
        for (int i = 0; i < 2; ++i) {
            w->countButton()->click();
            QCOMPARE(w->wordCountBalloon()->topicCount(), 0);
            QCOMPARE(w->wordCountBalloon()->characterCount(), 0);
            w->wordCountBalloon()->hide();
        }
        QCOMPARE(countEvents(DataFormat::recentEvents(), "S_Words_Counts"), before + 2);
    }

    void reminderShowsAtMostTwice()
    {
        CanvasFixture f(w);
        prepareReminder(f, true);
        QTimer* timer = w->bubbleTimer();
        QVERIFY(timer);
        QVERIFY(timer->isActive());
        QCOMPARE(timer->interval(), 300000);
        // The timer stands still while a bubble is shown. Hiding the first bubble starts it again,
        // hiding the second does not, so round < 2 is true once and then false.
        for (int round = 1; round <= 2; ++round) {
            w->showBubbleMessage();
            TipWidget* bubble = w->unsavedBubble();
            QVERIFY(bubble);
            QVERIFY(bubble->isVisible());
            QCOMPARE(bubble->content(), kReminder);
            QCOMPARE(bubble->arrowSide(), 1);
            QVERIFY(!timer->isActive());
            QCOMPARE(w->bubbleCount(), round);
            // The arrow tip sits on the Save button's bottom centre.
            QWidget* save = w->ribbonBar()->quickAccessBar()->widgetForAction(quickSave(w));
            // The point goes from the button over the screen into the window's coordinates, in
            // which the bubble's position is given. QRect::bottom() is the last row inside, 23 for
            // a height of 24.
            const QPoint anchor = w->mapFromGlobal(save->mapToGlobal(QPoint(save->rect().center().x(), save->rect().bottom())));
            QCOMPARE(bubble->pos() + bubble->arrowPoint(), anchor);
            w->hideBubbleMessage();
            QVERIFY(!w->unsavedBubble());
            QCOMPARE(timer->isActive(), round < 2);
        }
        // After two reminders even an explicit restart must leave the timer off.
        w->restartBubbleTimer();
        QVERIFY(!timer->isActive());
    }

    void reminderInOutlineModePointsSideways()
    {
        CanvasFixture f(w);
        prepareReminder(f, true);
        OfficeStyle::s_isOutlineMode = true;
        w->showBubbleMessage();
        QVERIFY(w->unsavedBubble());
        QCOMPARE(w->unsavedBubble()->arrowSide(), 4);
    }

    // Each row gives one reason to skip: no unsaved change, or a file menu covering the window
    // although there is one.
    void reminderSkipped_data()
    {
        QTest::addColumn<bool>("modified");
        QTest::addColumn<bool>("fileMenuOpen");
        QTest::newRow("nothing modified") << false << false;
        QTest::newRow("file menu open") << true << true;
    }
    void reminderSkipped()
    {
        QFETCH(bool, modified);
        QFETCH(bool, fileMenuOpen);
        CanvasFixture f(w);
        prepareReminder(f, modified);
        if (fileMenuOpen)
            fileMenu(w)->show();
        w->showBubbleMessage();
        QVERIFY(!w->unsavedBubble());
        // A skipped reminder does not use up one of the two, and the timer goes on so that it is
        // tried again later.
        QCOMPARE(w->bubbleCount(), 0);
        QVERIFY(w->bubbleTimer()->isActive());
    }

    void reminderShowsHiddenSave()
    {
        CanvasFixture f(w);
        // Save is left out of the stored list and hidden in the bar below, as if the user had
        // removed it. The reminder has to undo both, since its arrow needs a visible button to
        // point at.
        JXConfig::instance().quickAccessCommands = QStringList{"Undo"};
        QAction* save = quickSave(w);
        w->ribbonBar()->quickAccessBar()->setActionVisible(save, false);
        prepareReminder(f, true);
        w->showBubbleMessage();
        QVERIFY(w->unsavedBubble());
        QVERIFY(w->ribbonBar()->quickAccessBar()->isActionVisible(save));
        QVERIFY(JXConfig::instance().quickAccessCommands.contains("Save"));
    }

    void downloadProgress_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<QString>("text");
        QTest::newRow("half") << qint64(512) << qint64(1024) << QStringLiteral("更新下载中（50%）");
        // A third is 33.3 percent and shows as 34. The next row makes sure that an exact value is
        // not raised as well: 3 of 100 stays 3.
        QTest::newRow("third rounds up") << qint64(1) << qint64(3) << QStringLiteral("更新下载中（34%）");
        QTest::newRow("exact hundredth") << qint64(3) << qint64(100) << QStringLiteral("更新下载中（3%）");
        // Both sizes exceed what 32 bits can hold, so the arithmetic has to be done in 64.
        QTest::newRow("over 4 GB") << qint64(6000000000) << qint64(8000000000) << QStringLiteral("更新下载中（75%）");
        // With a total of 0 there is nothing to divide by, and the text stays without a
        // percentage.
        QTest::newRow("unknown total") << qint64(100) << qint64(0) << QStringLiteral("更新下载中\n");
        QTest::newRow("done") << qint64(1024) << qint64(1024) << QStringLiteral("更新下载中（100%）");
    }
    void downloadProgress()
    {
        QFETCH(qint64, size);
        QFETCH(qint64, total);
        QFETCH(QString, text);
        fileMenu(w)->hide();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        w->showDownloadMessage(0, total);
        QVERIFY(w->downloadBalloon());
        QCOMPARE(w->downloadBalloon()->content(), QStringLiteral("更新下载中\n"));
        const QPoint first = w->downloadBalloon()->pos();
        w->showDownloadMessage(size, total);
        QCOMPARE(w->downloadBalloon()->content(), text);
        // The second call changes the text of the balloon already shown and must not move it,
        // though the text has another length.
        QCOMPARE(w->downloadBalloon()->pos(), first);
        w->hideDownloadMessage();
        QVERIFY(!w->downloadBalloon());
    }

    // init() makes the window but does not show it, so the call has to do nothing.
    void downloadNeedsVisibleWindow()
    {
        w->showDownloadMessage(1, 2);
        QVERIFY(!w->downloadBalloon());
    }

    void countBalloonFollowsSkin()
    {
        // Only the skin flag changes between the two calls: white text on the dark skin, black
        // otherwise. The flag is static and ends as false, so it does not reach later tests.
        TipWidget balloon(9);
        OfficeStyle::s_isOffice2013Dark = true;
        balloon.refreshCountStyle();
        QVERIFY(balloon.styleSheet().contains("font-family: Microsoft YaHei; color: #ffffff;"));
        OfficeStyle::s_isOffice2013Dark = false;
        balloon.refreshCountStyle();
        QVERIFY(balloon.styleSheet().contains("font-family: Microsoft YaHei; color: #000000;"));
        // Other kinds keep their look.
        TipWidget reminder(1);
        reminder.refreshCountStyle();
        QVERIFY(reminder.styleSheet().isEmpty());
    }

    void sharedToolTip()
    {
        // Looked up before the first showToolTip(), so the window must already own the tool tip by
        // then.
        auto* tip = w->findChild<ToolTipWgt*>();
        QVERIFY(tip);
        w->showToolTip(QPoint(100, 100), QStringLiteral("Linked topic"));
        QVERIFY(tip->isVisible());
        QCOMPARE(tip->text(), QStringLiteral("Linked topic"));
        w->hideToolTip();
        QVERIFY(!tip->isVisible());
    }
};

QTEST_MAIN(TestAppBalloons)
#include "test_app_balloons.moc"
