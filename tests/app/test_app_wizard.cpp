/*
 * Runs the user wizard inside a full main window: the dialog that lists the tours, the overlay
 * that plays one step by step, and the overlay's panel with its label and buttons. Each test gets
 * its own window on a fresh configuration and reaches the dialog through HelpCommands. The overlay
 * is searched for among the window's children, so a null result means that no tour is running.
 * Tests that start a tour by command show the list first; the ribbon test builds an overlay with
 * steps of its own. The dark-skin flag is static and outlives the window, so it is cleared around
 * each test.
 */
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QPushButton>
#include <QtTest>

#include "AppFrame.h"
#include "AppWindow.h"
#include "HelpCommands.h"
#include "MainWindow.h"
#include "OfficeStyle.h"
#include "QtitanRibbon.h"
#include "UnitUtil.h"
#include "UserWizard.h"
#include "app_test_config.h"

class TestAppWizard : public QObject
{
    Q_OBJECT
private:
    TestConfigDir* m_config = nullptr;
    std::unique_ptr<QMainWindow> m_window;
    HelpCommands* help() const { return AppFrame::of(m_window.get())->commands<HelpCommands>(); }
    UserWizardBackPixmap* overlay() const { return m_window->findChild<UserWizardBackPixmap*>(); }

    // Sends only the press, and sends it synchronously, so the handler has run when this returns
    // and the caller can compare at once.
    static void key(QWidget* w, int k, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        QKeyEvent press(QEvent::KeyPress, k, m);
        QCoreApplication::sendEvent(w, &press);
    }

private slots:
    void init()
    {
        m_config = openFreshConfig();
        Qtitan::OfficeStyle::s_isOffice2013Dark = false;
        m_window = makeMainWindow();
        m_window->resize(1300, 850);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }
    // The test object outlives every test, so the window has to be released here by hand, while
    // its configuration is still open.
    void cleanup()
    {
        m_window.reset();
        Qtitan::OfficeStyle::s_isOffice2013Dark = false;
        closeFreshConfig(m_config);
    }

    void listRowsAndSkin()
    {
        help()->showUserWizardDisplay();
        UserWizardDisplayDialog* dialog = help()->wizardDialog();
        QVERIFY(dialog && dialog->isVisible());
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Wizard"));
        QStringList names;
        for (int i = 0; i < dialog->list()->count(); ++i)
            names << dialog->list()->item(i)->text();
        QCOMPARE(names, (QStringList{"DockablePanel", "Insert Topic", "Insert Picture"}));
        QCOMPARE(dialog->list()->item(0)->background().color(), QColor(250, 250, 250));
        QCOMPARE(dialog->list()->item(1)->background().color(), QColor("#ffffff"));
        // A skin change recolours the open list at once.
        Qtitan::OfficeStyle::s_isOffice2013Dark = true;
        // Setting the flag repaints nothing by itself; this call makes the open list pick new row
        // colours. The flag must already be set, because the colours are compared without a turn
        // of the event loop.
        qobject_cast<MainWindow*>(m_window.get())->ribbonThemeChanged(10);
        QCOMPARE(dialog->list()->item(0)->background().color(), QColor("#192021"));
        QCOMPARE(dialog->list()->item(1)->background().color(), QColor("#1f1f21"));
        // Kept: a second call shows the same dialog.
        help()->showUserWizardDisplay();
        QCOMPARE(help()->wizardDialog(), dialog);
    }

    void outsideIndexStartsNothing_data()
    {
        // The list has three rows, 0 to 2, so -1 and 3 are the nearest indexes outside it on
        // either side.
        QTest::addColumn<int>("index");
        QTest::newRow("-1") << -1;
        QTest::newRow("3") << 3;
    }
    void outsideIndexStartsNothing()
    {
        QFETCH(int, index);
        help()->showUserWizardDisplay();
        help()->showUserWizard(index);
        QVERIFY(!overlay());
    }

    void stepsPreviousNextAndEsc()
    {
        help()->showUserWizardDisplay();
        // A press on the second row starts "Insert Topic".
        QListWidget* list = help()->wizardDialog()->list();
        emit list->itemPressed(list->item(1));
        UserWizardBackPixmap* tour = overlay();
        QVERIFY(tour && tour->isVisible());
        QCOMPARE(tour->size(), m_window->size());
        QCOMPARE(tour->stepIndex(), 0);
        QCOMPARE(tour->panel()->label()->text(), QStringLiteral("Select Shape"));
        QVERIFY(!tour->panel()->previousButton()->isEnabled());
        // Back on the first step must not go below 0. Shift+Tab is sent here as Tab with a
        // modifier; further down it arrives as Backtab, and both forms have to work.
        key(tour, Qt::Key_Tab, Qt::ShiftModifier);
        QCOMPARE(tour->stepIndex(), 0);
        tour->panel()->nextButton()->click();
        QCOMPARE(tour->stepIndex(), 1);
        QCOMPARE(tour->panel()->label()->text(), QStringLiteral("Add sub shape"));
        QVERIFY(tour->panel()->previousButton()->isEnabled());
        // Next on the last step keeps it.
        tour->panel()->nextButton()->click();
        // This tour has two steps, so index 1 is the last. The button and the space bar each try
        // to pass it.
        key(tour, Qt::Key_Space);
        QCOMPARE(tour->stepIndex(), 1);
        QVERIFY(tour->panel()->nextButton()->isEnabled());
        // The bright rectangle glides to the Subtopic button.
        QTRY_COMPARE(tour->brightRect(), tour->stepRect());
        // Two empty rectangles would also compare equal above, so the target is checked for a real
        // area.
        QVERIFY(!tour->stepRect().isEmpty());
        tour->panel()->previousButton()->click();
        QCOMPARE(tour->stepIndex(), 0);
        // Tab goes forward, Shift+Tab back, through the window's own key handling.
        QTest::keyClick(tour, Qt::Key_Tab);
        QCOMPARE(tour->stepIndex(), 1);
        QTest::keyClick(tour, Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(tour->stepIndex(), 0);
        // The guarded pointer turns null when the overlay is destroyed, so the wait below proves
        // deletion and not just hiding.
        QPointer<UserWizardBackPixmap> gone(tour);
        key(tour, Qt::Key_Escape);
        QTRY_VERIFY(!gone);
    }

    // A step with a ribbon page brings it forward 200 ms after it shows; -1 leaves it.
    void ribbonPageAfter200ms()
    {
        Qtitan::RibbonBar* bar = AppFrame::of(m_window.get())->ribbonBar();
        // Page index 3 is the one the second step asks for, so the bar needs at least four pages.
        QVERIFY(bar->getPageCount() > 3);
        bar->setCurrentPage(0);
        UserWizardStep page;
        page.target = AppFrame::of(m_window.get())->guideTarget(AppFrame::GuideTarget::Topic);
        page.text = QStringLiteral("page");
        page.ribbonPage = 3;
        UserWizardStep stay = page;
        stay.ribbonPage = -1;
        auto* tour = new UserWizardBackPixmap(*AppFrame::of(m_window.get()), m_window.get(),
                                              UserWizardTour{QStringLiteral("t"), {stay, page}});
        tour->show();
        QCOMPARE(bar->currentPageIndex(), 0);
        tour->nextWizard();
        // Still the old page right after the step change: the switch is delayed, and the retry
        // below waits for it.
        QCOMPARE(bar->currentPageIndex(), 0);
        QTRY_COMPARE(bar->currentPageIndex(), 3);
        tour->close();
    }

    // Below the rectangle, else above, else inside its top.
    void panelPlacement()
    {
        help()->showUserWizardDisplay();
        help()->showUserWizard(1);
        UserWizardBackPixmap* tour = overlay();
        QVERIFY(tour);
        const int ph = tour->panel()->height();
        const int pw = tour->panel()->width();
        const int g = int(5 * UnitUtil::dpiScale());
        const int h = tour->height();
        // The right edge is 100 + 200 = 300 and the lower edge 50 + 40 = 90. The panel ends one
        // gap left of 300 and starts one gap below 90.
        const QRect low(100, 50, 200, 40);
        QCOMPARE(tour->panelPosition(low), QPoint(300 - pw - g, 90 + g));
        // This one ends at h - 10, too close to the window's end for the panel, which therefore
        // sits directly on the top edge, without a gap.
        const QRect bottom(100, h - 60, 200, 50);
        QCOMPARE(tour->panelPosition(bottom), QPoint(300 - pw - g, h - 60 - ph));
        // From 10 to h - 10 there is no room on either side, so the panel goes inside, one gap
        // under the top.
        const QRect tall(100, 10, 200, h - 20);
        QCOMPARE(tour->panelPosition(tall), QPoint(300 - pw - g, 10 + g));
        tour->close();
    }
};

QTEST_MAIN(TestAppWizard)
#include "test_app_wizard.moc"
