// The ribbon bar: tabs, minimise and restore, pop-up pages, keyboard and
// wheel switching, corner buttons and tool tips.
#include "QtitanRibbon.h"
#include "RibbonSample.h"

#include <QSignalSpy>
#include <QMenu>
#include <QtTest>

using namespace Qtitan;

// Exercises a RibbonBar as a user would, by clicks, keys, wheel events and window resizes, and
// compares the current page, the geometry and the signals with what is expected. Most tests build
// their own RibbonSample, show the window and wait for it to be exposed, because tab and button
// rectangles are meaningful once the layout has run. What settles later through the event loop is
// polled with the QTRY macros, while direct results are compared at once. A few tests need no
// window and work on a bare bar or button.
class RibbonBarTest : public QObject
{
    Q_OBJECT

    static QPoint tabCentre(RibbonBar* bar, int index)
    {
        // tabRect() is in the bar's coordinates, but the mouse events go to the tab widget, so the
        // point is mapped into that widget.
        return bar->tabBarWidget()->mapFrom(bar, bar->tabRect(index).center());
    }

private slots:
    // Tab and button widths come from their text, so one fixed font keeps the geometry checks from
    // varying with the desktop's default.
    void initTestCase() { QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 9)); }

    void minimiseAndRestore_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("call") << "call";
        QTest::newRow("ctrl+f1") << "key";
        QTest::newRow("double-click tab") << "double";
    }

    void minimiseAndRestore()
    {
        QFETCH(QString, how);
        RibbonSample s;
        s.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(s.window));
        // Taken before the first toggle, as the reference for both the lower minimised height and
        // the exact height after restoring.
        const int fullHeight = s.bar->sizeHint().height();
        QSignalSpy changed(s.bar, &RibbonBar::minimizationChanged);
        // Runs the row's own kind of input. It is called twice, so each way of minimising must
        // also restore.
        auto toggle = [&]() {
            if (how == QLatin1String("call"))
                s.bar->setMinimized(!s.bar->isMinimized());
            else if (how == QLatin1String("key"))
                QTest::keyClick(s.window, Qt::Key_F1, Qt::ControlModifier);
            else
                QTest::mouseDClick(s.bar->tabBarWidget(), Qt::LeftButton, {}, tabCentre(s.bar, 1));
        };
        toggle();
        QVERIFY(s.bar->isMinimized());
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.last().first().toBool(), true);
        QVERIFY(s.bar->sizeHint().height() < fullHeight);
        QVERIFY(!s.home->isVisible());
        toggle();
        QVERIFY(!s.bar->isMinimized());
        QCOMPARE(changed.count(), 2);
        QCOMPARE(s.bar->sizeHint().height(), fullHeight);
        // Asks for the current page rather than home, since the double-click row acts on tab 1 and
        // may have changed the page.
        QTRY_VERIFY(s.bar->currentPage()->isVisible());
    }

    void minimisedTabShowsPagePopup()
    {
        RibbonSample s;
        s.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(s.window));
        s.bar->setMinimized(true);
        // While minimised, a click on a tab both selects its page and shows it in a pop-up,
        // leaving the ribbon itself minimised.
        QTest::mouseClick(s.bar->tabBarWidget(), Qt::LeftButton, {}, tabCentre(s.bar, 1));
        QCOMPARE(s.bar->currentPageIndex(), 1);
        QTRY_VERIFY(s.bar->isPagePopupVisible());
        QVERIFY(s.style->isVisible());
        // window() gives the top-level ancestor, so a different result means the page now sits in
        // a pop-up window and not in the main one.
        QVERIFY(s.style->window() != s.window);
        // Closing the pop-up puts the page back; the ribbon stays minimised.
        s.style->window()->close();
        QTRY_VERIFY(!s.bar->isPagePopupVisible());
        QVERIFY(s.bar->isMinimized());
        // Restoring must show the same page again, now back under the main window. The cast below
        // gives QCOMPARE two operands of one type.
        s.bar->setMinimized(false);
        QTRY_VERIFY(s.style->isVisible());
        QCOMPARE(s.style->window(), static_cast<QWidget*>(s.window));
    }

    void tabClickSwitchesPage()
    {
        RibbonSample s;
        s.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(s.window));
        QSignalSpy spy(s.bar, &RibbonBar::currentPageChanged);
        // Goes from the first tab straight to index 4 and expects a single signal, so the pages
        // passed over must not be announced.
        QTest::mouseClick(s.bar->tabBarWidget(), Qt::LeftButton, {}, tabCentre(s.bar, 4));
        QCOMPARE(s.bar->currentPageIndex(), 4);
        QCOMPARE(s.bar->currentPage(), s.view);
        QVERIFY(s.view->isVisible());
        QVERIFY(!s.home->isVisible());
        QCOMPARE(spy.count(), 1);
    }

    void wheelOverTabsSwitchesPage_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("delta");
        QTest::addColumn<int>("expected");
        // An angle delta of 120 is one notch of an ordinary wheel, and negative means towards the
        // user. From page 1, -120 gives 2 and 120 gives 0; at pages 0 and 4 a further notch
        // outwards changes nothing, so switching does not wrap round.
        QTest::newRow("down moves right") << 1 << -120 << 2;
        QTest::newRow("up moves left") << 1 << 120 << 0;
        QTest::newRow("stops at the first") << 0 << 120 << 0;
        QTest::newRow("stops at the last") << 4 << -120 << 4;
    }

    void wheelOverTabsSwitchesPage()
    {
        QFETCH(int, start);
        QFETCH(int, delta);
        QFETCH(int, expected);
        RibbonSample s;
        s.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(s.window));
        s.bar->setCurrentPage(start);
        QWidget* tabs = s.bar->tabBarWidget();
        // The pointer stays over tab 0 whatever the starting page is, so the step must be counted
        // from the current page, not from the tab under the pointer: start 1 with -120 gives 2,
        // not 1.
        const QPoint p = tabCentre(s.bar, 0);
        // The pixel delta is left empty, so the handler has just the angle delta to go by.
        // sendEvent() delivers at once and does not take ownership, which is why the event can
        // live on the stack.
        QWheelEvent e(p, tabs->mapToGlobal(p), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(tabs, &e);
        QCOMPARE(s.bar->currentPageIndex(), expected);
    }

    void disabledTabsAreSkipped()
    {
        RibbonSample s;
        s.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(s.window));
        // This is the page of tab 1. Clicking its tab must leave page 0 current, and Right from
        // page 0 must pass over it to page 2.
        s.style->setEnabled(false);
        QTest::mouseClick(s.bar->tabBarWidget(), Qt::LeftButton, {}, tabCentre(s.bar, 1));
        QCOMPARE(s.bar->currentPageIndex(), 0);
        QWidget* tabs = s.bar->tabBarWidget();
        tabs->setFocus(Qt::TabFocusReason);
        QTest::keyClick(tabs, Qt::Key_Right);
        QCOMPARE(s.bar->currentPageIndex(), 2);
        // The current page may be disabled: it shows greyed.
        s.bar->setCurrentPage(1);
        QCOMPARE(s.bar->currentPageIndex(), 1);
    }

    void commandClosesPagePopup()
    {
        RibbonSample s;
        s.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(s.window));
        s.bar->setMinimized(true);
        // Tab 0 is already the current one, so this also shows that a click on the current tab
        // opens the pop-up when the ribbon is minimised.
        QTest::mouseClick(s.bar->tabBarWidget(), Qt::LeftButton, {}, tabCentre(s.bar, 0));
        QTRY_VERIFY(s.bar->isPagePopupVisible());
        RibbonButton* b = s.clipboard->buttonForAction(s.paste);
        // The click lands 8 pixels below the button's top edge, not at its centre.
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(b->width() / 2, 8));
        QTRY_VERIFY(!s.bar->isPagePopupVisible());
    }

    void keyboardOnTabs()
    {
        RibbonSample s;
        s.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(s.window));
        QSignalSpy focus(s.bar, &RibbonBar::ribbonFocus);
        QWidget* tabs = s.bar->tabBarWidget();
        tabs->setFocus(Qt::TabFocusReason);
        // The keys build on each other: Right goes from 0 to 1, End to 4, and Home back to 0, so
        // home is the page that Down then enters.
        QTest::keyClick(tabs, Qt::Key_Right);
        QCOMPARE(s.bar->currentPageIndex(), 1);
        QTest::keyClick(tabs, Qt::Key_End);
        QCOMPARE(s.bar->currentPageIndex(), 4);
        QTest::keyClick(tabs, Qt::Key_Home);
        QCOMPARE(s.bar->currentPageIndex(), 0);
        QTest::keyClick(tabs, Qt::Key_Down);
        // Down leaves the tabs for the page: focus must be on a tool button, and that button must
        // lie inside the home page.
        QVERIFY(qobject_cast<QToolButton*>(QApplication::focusWidget()));
        QVERIFY(s.home->isAncestorOf(QApplication::focusWidget()));
        // The key is sent to the tab widget, although a button in the page has the focus now. The
        // count of one covers the whole test, so none of the earlier keys may have sent
        // ribbonFocus.
        QTest::keyClick(tabs, Qt::Key_Escape);
        QCOMPARE(focus.count(), 1);
    }

    void commandReturnsFocus()
    {
        RibbonSample s;
        s.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(s.window));
        QSignalSpy focus(s.bar, &RibbonBar::ribbonFocus);
        RibbonButton* b = s.clipboard->buttonForAction(s.paste);
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(b->width() / 2, 8));
        // Running a command gives the focus back through the same signal that Escape uses on the
        // tabs.
        QCOMPARE(focus.count(), 1);
    }

    void cornerButtons()
    {
        RibbonBar bar;
        QVERIFY(!bar.actHelpBtn());
        QVERIFY(!bar.accountButton());
        // The bar recognises special buttons by the action's "what's this" text, so it is set
        // before the action is added. getLastWidget() then returns the button just made, or the
        // cast gives null if it is of another type.
        auto make = [&](const QString& whatsThis, Qt::ToolButtonStyle style) {
            auto* a = new QAction(whatsThis, &bar);
            a->setWhatsThis(whatsThis);
            bar.addAction(a, style);
            return qobject_cast<RibbonButton*>(bar.getLastWidget());
        };
        RibbonButton* help = make(QStringLiteral("actHelp"), Qt::ToolButtonIconOnly);
        RibbonButton* share = make(QStringLiteral("actShare"), Qt::ToolButtonTextBesideIcon);
        RibbonButton* account = make(QStringLiteral("signin"), Qt::ToolButtonTextBesideIcon);
        QVERIFY(help && share && account);
        QCOMPARE(bar.actHelpBtn(), help);
        QCOMPARE(bar.accountButton(), account);
        QCOMPARE(share->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
        // No product button exists until the backstage adds one. Buttons added there are found
        // through the bar as well, again by their "what's this" text.
        QVERIFY(!bar.productBtn());
        RibbonBackstageView backstage(&bar);
        auto* product = new QAction(&bar);
        product->setWhatsThis(QStringLiteral("PdtCenter"));
        RibbonButton* p = backstage.addRightTopBtns(product, Qt::ToolButtonIconOnly);
        QCOMPARE(bar.productBtn(), p);
        auto* app = new QAction(QStringLiteral("App"), &bar);
        app->setWhatsThis(QStringLiteral("AppDownload"));
        RibbonButton* a = backstage.addRightTopBtns(app, Qt::ToolButtonTextOnly);
        QCOMPARE(bar.actDownloadApp(), a);
        QCOMPARE(a->toolButtonStyle(), Qt::ToolButtonTextOnly);
        QCOMPARE(backstage.rightTopButtons().size(), 2);
    }

    void cornerAndSystemButtonsFollowSizeChanges()
    {
        RibbonSample s;
        s.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(s.window));
        RibbonSystemButton* sys = s.bar->getSystemButton();
        // With text alone shown, the width depends on the caption, so the longer text set next
        // must widen the button and push the first tab to the right.
        sys->setToolButtonStyle(Qt::ToolButtonTextOnly);
        sys->defaultAction()->setText(QStringLiteral("File and more"));
        QTRY_COMPARE(sys->width(), sys->sizeHint().width());
        QTRY_VERIFY(s.bar->tabRect(0).left() > sys->geometry().right());
        RibbonButton* account = s.bar->accountButton();
        account->defaultAction()->setText(QStringLiteral("A much longer user name"));
        QTRY_COMPARE(account->width(), account->sizeHint().width());
        // x = width() is one past the button's last pixel, so a button flush with the window's
        // edge gives exactly the window's width, and that still passes.
        QTRY_VERIFY(account->mapTo(s.window, QPoint(account->width(), 0)).x() <= s.window->width());
    }

    // A corner button of a fixed width (the account picture once signed in)
    // takes that width in the corner: the buttons beside it keep their text.
    void fixedWidthCornerButtonClipsNothing()
    {
        RibbonSample s;
        s.window->resize(1400, 600);
        s.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(s.window));
        RibbonButton* account = s.bar->accountButton();
        account->setMenu(new QMenu(account));
        account->setPopupMode(QToolButton::DelayedPopup);
        account->setToolButtonStyle(Qt::ToolButtonIconOnly);
        // The extra 20 pixels make the fixed width differ from the size hint. A layout that
        // reserved the hint alone, say 30 instead of 50, would come out too narrow and be noticed
        // below.
        account->setFixedWidth(account->sizeHint().width() + 20);
        // Laid out afresh, as any resize does.
        s.window->resize(1300, 600);
        QWidget* corner = account->parentWidget();
        // Lists the text of each button not hidden that is narrower than it needs or reaches
        // outside the corner. The need is the larger of hint and minimum width, because
        // setFixedWidth() raises the minimum but leaves the hint alone.
        auto clipped = [corner] {
            QStringList out;
            for (QObject* child : corner->children()) {
                auto* b = qobject_cast<RibbonButton*>(child);
                if (b && !b->isHidden()
                    && (b->width() < qMax(b->sizeHint().width(), b->minimumWidth())
                        || !corner->rect().contains(b->geometry())))
                    out << b->text();
            }
            return out;
        };
        QTRY_COMPARE(account->width(), account->sizeHint().width() + 20);
        // QRect::right() is the last column inside: children spanning 0 to 149 need a corner 150
        // wide, with no space left over and nothing cut off.
        QTRY_COMPARE(corner->width(), corner->childrenRect().right() + 1);
        QCOMPARE(clipped(), QStringList());
    }

    void narrowWindowSqueezesLastCornerButtons()
    {
        RibbonSample s;
        for (int i = 0; i < 8; ++i) {
            auto* a = new QAction(QStringLiteral("Corner %1").arg(i), s.bar);
            a->setWhatsThis(QStringLiteral("extra%1").arg(i));
            s.bar->addAction(a, Qt::ToolButtonTextOnly);
        }
        // Read straight after the loop, so this is "Corner 7", the button added last and the first
        // expected to go when room runs short.
        RibbonButton* last = qobject_cast<RibbonButton*>(s.bar->getLastWidget());
        s.window->resize(1400, 600);
        s.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(s.window));
        QTRY_VERIFY(last->isVisible());
        s.window->resize(360, 600);
        // Every tab still fits beside the corner, which dropped its last buttons.
        QTRY_VERIFY(!last->isVisible());
        QVERIFY(s.bar->actHelpBtn()->isVisible());
        for (int i = 0; i < s.bar->getPageCount(); ++i) {
            // Each page is made current before its tab is measured. Both sides of the comparison
            // are in the bar's coordinates, and the tab must end to the left of the corner.
            s.bar->setCurrentPage(i);
            QWidget* corner = s.bar->actHelpBtn()->parentWidget();
            QVERIFY(s.bar->tabRect(i).right() < corner->mapTo(s.bar, QPoint(0, 0)).x());
        }
        // Dropping a button is not final: once there is room again it must return by itself.
        s.window->resize(1400, 600);
        QTRY_VERIFY(last->isVisible());
    }

    // Once laid out, the ribbon asks for no other layout and paints nothing,
    // whether its groups are collapsed, its corner squeezed or a corner button
    // that gives way to the tabs hidden.
    void layoutSettlesAtEveryWidth_data()
    {
        QTest::addColumn<int>("width");
        for (int width : {300, 420, 600, 800, 1000, 1200, 1600, 1920})
            QTest::newRow(qPrintable(QString::number(width))) << width;
    }
    void layoutSettlesAtEveryWidth()
    {
        QFETCH(int, width);
        RibbonSample s;
        auto* options = new QAction(sampleIcon(Qt::darkGreen, QStringLiteral("O"), 16), QString(), s.bar);
        options->setWhatsThis(QStringLiteral("SoftOptions"));
        RibbonButton* givesWay = s.bar->addCornerButton(options, Qt::ToolButtonIconOnly);
        // A dynamic property marks this button as one that may be hidden in favour of the tabs;
        // the last check of this test depends on it.
        givesWay->setProperty("ribbonGivesWay", true);
        for (int i = 0; i < 3; ++i)
            s.bar->addAction(new QAction(QStringLiteral("Corner %1").arg(i), s.bar), Qt::ToolButtonTextOnly);
        // Clears the minimum set on the window, which could otherwise hold it wider than the
        // narrow rows ask for.
        s.window->setMinimumSize(0, 0);
        s.window->resize(width, 500);
        s.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(s.window));

        // Counts layout requests and paints for whatever object receives them. It returns false,
        // so the events still reach their receivers and the behaviour under test is unchanged. The
        // first ten class names are kept for the failure message.
        struct Counter : QObject
        {
            int events = 0;
            QStringList receivers;
            bool eventFilter(QObject* o, QEvent* e) override
            {
                if (e->type() == QEvent::LayoutRequest || e->type() == QEvent::Paint) {
                    ++events;
                    if (receivers.size() < 10)
                        receivers << QString::fromLatin1(o->metaObject()->className());
                }
                return false;
            }
        } counter;
        // A filter on the application object sees the events of all widgets, so a request from any
        // part of the ribbon is counted.
        qApp->installEventFilter(&counter);
        bool settled = false;
        // Waits for one quiet round of 200 ms, in at most 20 rounds or about 4 seconds. Counts of
        // 12, 3 and 0 would end the loop after the third round; a layout that keeps triggering
        // itself never gives a zero and fails.
        for (int round = 0; round < 20 && !settled; ++round) {
            counter.events = 0;
            counter.receivers.clear();
            QTest::qWait(200);
            settled = counter.events == 0;
        }
        // Removed before the check, because QVERIFY2 returns from the function on failure and
        // would skip anything placed after it.
        qApp->removeEventFilter(&counter);
        QVERIFY2(settled, qPrintable(counter.receivers.join(QStringLiteral(", "))));

        // Tabs never run under the corner, and never scroll while the button that
        // gives way could make room.
        QWidget* corner = s.bar->actHelpBtn()->parentWidget();
        const int cornerLeft = corner->mapTo(s.bar, QPoint(0, 0)).x();
        const QRect last = s.bar->tabRect(s.bar->getPageCount() - 1);
        // While the button is still shown, the last tab has to end before the corner: with the
        // corner at 700, at 699 or less. Once the button is hidden, nothing is asked of the tabs
        // here.
        if (givesWay->isVisible())
            QVERIFY(last.right() < cornerLeft);
    }

    void enterAndLeaveSignals()
    {
        RibbonButton b;
        QSignalSpy enter(&b, &RibbonButton::enterBtn);
        QSignalSpy leave(&b, &RibbonButton::leaveBtn);
        // Events are sent directly to a button that is not shown, so the result does not depend on
        // where the real pointer is.
        QEvent e(QEvent::Enter);
        QApplication::sendEvent(&b, &e);
        QEvent l(QEvent::Leave);
        QApplication::sendEvent(&b, &l);
        QCOMPARE(enter.count(), 1);
        QCOMPARE(leave.count(), 1);
    }

    void systemButtonOpensBackstage()
    {
        RibbonSample s;
        s.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(s.window));
        RibbonSystemButton* sys = s.bar->getSystemButton();
        QVERIFY(sys);
        QCOMPARE(sys->backstage(), s.backstage);
        QSignalSpy triggered(sys->defaultAction(), &QAction::triggered);
        QTest::mouseClick(sys, Qt::LeftButton);
        QCOMPARE(triggered.count(), 1);
        QVERIFY(s.backstage->isVisible());
        // The view starts at the height the bar reports and spans the full window width.
        QCOMPARE(s.backstage->y(), s.bar->backstageTop());
        QCOMPARE(s.backstage->width(), s.window->width());
        // The system button works as a toggle: a second click on it closes the view again.
        QTest::mouseClick(sys, Qt::LeftButton);
        QVERIFY(!s.backstage->isVisible());
    }

    void toolTipShowsTitleAndText()
    {
        RibbonSample s;
        s.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(s.window));
        RibbonButton* b = s.clipboard->buttonForAction(s.paste);
        // Sending the help event by hand avoids waiting for the hover delay. It carries the same
        // point in the button's and in global coordinates.
        QHelpEvent e(QEvent::ToolTip, QPoint(5, 5), b->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(b, &e);
        QVERIFY(RibbonToolTip::isToolTipVisible());
        QVERIFY(RibbonToolTip::instance()->title().startsWith(QStringLiteral("Paste (")));
        QCOMPARE(RibbonToolTip::instance()->text(), QStringLiteral("Insert clipboard contents."));
        RibbonToolTip::setWrapMode(0);
        QCOMPARE(RibbonToolTip::wrapMode(), 0);
        // Showing an empty title and text hides the tip. The tip is reached through static
        // functions, so it would otherwise outlast the sample.
        RibbonToolTip::showToolTip(QPoint(-20000, -20000), QString(), QString());
        QVERIFY(!RibbonToolTip::isToolTipVisible());
    }

    void quickAccessPosition()
    {
        RibbonSample s;
        s.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(s.window));
        QVERIFY(s.bar->quickAccessBar()->isVisible());
        // Kept before the move. mapTo() gives the position in the bar's coordinates, the same as
        // tabRect(), so the two can be compared directly.
        const int yTop = s.bar->quickAccessBar()->mapTo(s.bar, QPoint()).y();
        s.bar->setQuickAccessBarPosition(RibbonBar::QABottomPosition);
        QTRY_VERIFY(s.bar->quickAccessBar()->mapTo(s.bar, QPoint()).y() > s.bar->tabRect(0).bottom());
        QVERIFY(yTop < s.bar->tabRect(0).top());
        s.bar->showQuickAccess(false);
        QVERIFY(!s.bar->quickAccessBar()->isVisible());
    }

    void removingPageKeepsCurrentValid()
    {
        RibbonBar bar;
        RibbonPage* a = bar.addPage(QStringLiteral("A"));
        bar.addPage(QStringLiteral("B"));
        RibbonPage* c = bar.addPage(QStringLiteral("C"));
        // Page C is current when it is removed, so index 2 is out of range with two pages left.
        // Either 0 or 1 is accepted; after A goes too, B is the sole page and the index must be 0.
        bar.setCurrentPage(2);
        bar.removePage(c);
        QCOMPARE(bar.getPageCount(), 2);
        QVERIFY(bar.currentPageIndex() >= 0 && bar.currentPageIndex() < 2);
        bar.removePage(a);
        QCOMPARE(bar.getPage(0)->title(), QStringLiteral("B"));
        QCOMPARE(bar.currentPageIndex(), 0);
    }
};

// The generated main() pairs each test with the function of the same name ending in _data and runs
// it once per row, with a fresh sample where the test builds one.
QTEST_MAIN(RibbonBarTest)
#include "test_ribbon_bar.moc"
