// Groups and pages: buttons made by addAction, layout order, swapping an
// action in place, enabling by group and collapse when narrow.
#include "QtitanRibbon.h"
#include "RibbonSample.h"

#include <QMenu>
#include <QSignalSpy>
#include <QtTest>

using namespace Qtitan;

// Most cases build a RibbonPage, add a group to it and let addAction() turn each QAction into a
// RibbonButton, which they then inspect directly or find again with buttonForAction(). Cases that
// compare positions show the page and wait for it first, because the layout must have run before
// x() and y() mean anything. The collapse case uses the full sample window instead, and the last
// two work on a button without a group.
class RibbonGroupTest : public QObject
{
    Q_OBJECT

private slots:
    // Button heights and group widths are measured from the font, so one font for the whole run
    // keeps sizes from following the desktop's default.
    void initTestCase() { QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 9)); }

    void addActionMakesButton_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<bool>("withMenu");
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("split");
        // A split button needs both a menu and MenuButtonPopup. This row has the mode without a
        // menu, and the drop-down row a menu with InstantPopup, so neither is split.
        QTest::newRow("large plain") << int(Qt::ToolButtonTextUnderIcon) << false << int(QToolButton::MenuButtonPopup) << false;
        QTest::newRow("large split") << int(Qt::ToolButtonTextUnderIcon) << true << int(QToolButton::MenuButtonPopup) << true;
        QTest::newRow("large drop-down") << int(Qt::ToolButtonTextUnderIcon) << true << int(QToolButton::InstantPopup) << false;
        QTest::newRow("small split") << int(Qt::ToolButtonTextBesideIcon) << true << int(QToolButton::MenuButtonPopup) << true;
        QTest::newRow("small plain") << int(Qt::ToolButtonTextBesideIcon) << false << int(QToolButton::InstantPopup) << false;
    }

    void addActionMakesButton()
    {
        QFETCH(int, style);
        QFETCH(bool, withMenu);
        QFETCH(int, mode);
        QFETCH(bool, split);
        RibbonPage page;
        RibbonGroup* group = page.addGroup(QStringLiteral("Clipboard"));
        // Locals are destroyed in reverse order: the menu, then the action, then the page. The
        // button is therefore still there when its action and menu go.
        QAction action(QStringLiteral("Paste"), nullptr);
        QMenu menu;
        RibbonButton* b = group->addAction(&action, Qt::ToolButtonStyle(style), withMenu ? &menu : nullptr,
                                           QToolButton::ToolButtonPopupMode(mode), QStringLiteral(":/home/image32/home/1_paste.png"));
        QVERIFY(b);
        QCOMPARE(int(b->toolButtonStyle()), style);
        QCOMPARE(int(b->popupMode()), mode);
        QCOMPARE(b->defaultAction(), &action);
        QCOMPARE(b->menu(), withMenu ? &menu : nullptr);
        QCOMPARE(b->isSplit(), split);
        QCOMPARE(b->iconPath(), QStringLiteral(":/home/image32/home/1_paste.png"));
        QCOMPARE(group->buttonForAction(&action), b);
        QVERIFY(group->actions().contains(&action));
        // The guide finds the button as the last item of the group's layout.
        QCOMPARE(group->layout()->itemAt(group->layout()->count() - 1)->widget(), b);
        const QSize hint = b->sizeHint();
        // The height depends only on the style and the font, not on the menu or the popup mode, so
        // split and plain buttons line up in one row.
        if (style == Qt::ToolButtonTextUnderIcon)
            QCOMPARE(hint.height(), RibbonButton::largeHeight(b->font()));
        else
            QCOMPARE(hint.height(), RibbonButton::smallHeight(b->font()));
    }

    void splitButtonHalves()
    {
        RibbonPage page;
        page.resize(600, RibbonPage::pageHeight());
        RibbonGroup* group = page.addGroup(QStringLiteral("Topic"));
        QAction action(QStringLiteral("Topic"), nullptr);
        QMenu menu;
        menu.addAction(QStringLiteral("Topic Before"));
        RibbonButton* b = group->addAction(&action, Qt::ToolButtonTextUnderIcon, &menu, QToolButton::MenuButtonPopup);
        page.show();
        // Until the window is exposed the button may not have its final size, and the click points
        // below are computed from that size.
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QSignalSpy triggered(&action, &QAction::triggered);
        // 8 pixels from the top falls in the upper half, which acts as the plain command. The
        // second click, 6 pixels from the bottom, falls in the lower half.
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(b->width() / 2, 8));
        QCOMPARE(triggered.count(), 1);
        // The lower half opens the menu instead of triggering.
        QSignalSpy shown(&menu, &QMenu::aboutToShow);
        // The connection is queued because aboutToShow comes before the menu is visible, so a
        // direct close() would have nothing to close. Queued, it runs once events are processed
        // with the menu open, and the click can return even if the button waits for the menu.
        connect(&menu, &QMenu::aboutToShow, &menu, &QMenu::close, Qt::QueuedConnection);
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(b->width() / 2, b->height() - 6));
        QCOMPARE(shown.count(), 1);
        // Still 1 from the first click: opening the menu must not run the command as well.
        QCOMPARE(triggered.count(), 1);
    }

    void smallButtonsStackThreeToAColumn()
    {
        RibbonPage page;
        page.resize(800, RibbonPage::pageHeight());
        RibbonGroup* group = page.addGroup(QStringLiteral("Clipboard"));
        QList<RibbonButton*> buttons;
        // The group is the parent of these actions, so they are deleted with it.
        buttons << group->addAction(new QAction(QStringLiteral("Paste"), group), Qt::ToolButtonTextUnderIcon);
        for (const char* t : {"Cut", "Copy", "Format Painter", "Delete"})
            buttons << group->addAction(new QAction(QString::fromLatin1(t), group), Qt::ToolButtonTextBesideIcon);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        // Cut, Copy and Format Painter share one column from top to bottom. Delete is the fourth
        // small button and starts a new column to the right.
        QCOMPARE(buttons[1]->x(), buttons[2]->x());
        QCOMPARE(buttons[2]->x(), buttons[3]->x());
        QVERIFY(buttons[1]->y() < buttons[2]->y() && buttons[2]->y() < buttons[3]->y());
        QVERIFY(buttons[4]->x() > buttons[3]->x());
        QVERIFY(buttons[1]->x() >= buttons[0]->geometry().right());
    }

    void swapActionInPlace()
    {
        RibbonPage page;
        RibbonGroup* group = page.addGroup(QStringLiteral("File"));
        QAction recovery(QStringLiteral("File Recovery"), nullptr);
        QAction encrypt(QStringLiteral("Encrypt File "), nullptr);
        QAction change(QStringLiteral("Change Password"), nullptr);
        QAction gantt(QStringLiteral("Gantt"), nullptr);
        group->addAction(&recovery, Qt::ToolButtonTextUnderIcon);
        group->addAction(&encrypt, Qt::ToolButtonTextUnderIcon);
        group->addAction(&gantt, Qt::ToolButtonTextUnderIcon);
        // Removing the action takes its button out and leaves a gap at index 1, between File
        // Recovery and Gantt.
        group->removeAction(&encrypt);
        QVERIFY(!group->buttonForAction(&encrypt));
        QMenu menu;
        RibbonButton* b = group->addAction(&change, Qt::ToolButtonTextUnderIcon, &menu, QToolButton::MenuButtonPopup);
        // The next added action fills that gap instead of going to the end: Change Password takes
        // index 1 and Gantt stays last of three.
        QCOMPARE(group->groupLayout()->indexOf(b), 1);
        QCOMPARE(group->controls().size(), 3);
        QCOMPARE(group->controls().last(), group->buttonForAction(&gantt));
    }

    void disablingGroupDisablesButtons()
    {
        RibbonPage page;
        RibbonGroup* group = page.addGroup(QStringLiteral("Gantt"));
        QAction action(QStringLiteral("Gantt Chart"), nullptr);
        RibbonButton* b = group->addAction(&action, Qt::ToolButtonTextUnderIcon);
        group->setEnabled(false);
        QVERIFY(!b->isEnabled());
        group->setEnabled(true);
        QVERIFY(b->isEnabled());
        // isEnabled() takes the parents into account, so turning off the page reaches the button
        // through a group that is itself enabled.
        page.setEnabled(false);
        QVERIFY(!b->isEnabled());
    }

    void plainAddActionMakesSmallButton()
    {
        RibbonPage page;
        RibbonGroup* group = page.addGroup(QStringLiteral("Find"));
        QAction action(QStringLiteral("Find"), nullptr);
        // The qualified call skips the group's own addAction() overloads. QWidget::addAction() is
        // not virtual, so the group learns of the action from the ActionAdded event and has to
        // make the button there, with the small style as its default.
        group->QWidget::addAction(&action);
        RibbonButton* b = group->buttonForAction(&action);
        QVERIFY(b);
        QCOMPARE(b->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
    }

    void centeringPlacesSmallColumnInTheMiddle()
    {
        RibbonPage page;
        page.resize(600, RibbonPage::pageHeight());
        RibbonGroup* top = page.addGroup(QStringLiteral("A"));
        RibbonGroup* centred = page.addGroup(QStringLiteral("B"));
        centred->setControlsCentering(true);
        RibbonButton* a = top->addAction(new QAction(QStringLiteral("One"), top), Qt::ToolButtonTextBesideIcon);
        RibbonButton* b = centred->addAction(new QAction(QStringLiteral("One"), centred), Qt::ToolButtonTextBesideIcon);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QVERIFY(centred->isControlsCentering());
        // Each y() is relative to the button's parent. One small button leaves free height in its
        // group, so the centred one must sit lower than the one in the ordinary group.
        QVERIFY(b->y() > a->y());
    }

    void narrowPageCollapsesGroupsFromTheRight()
    {
        RibbonSample s;
        s.window->resize(1400, 500);
        s.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(s.window));
        // The list is taken while every group is expanded, so first and last keep meaning the same
        // groups through the resizing below.
        const QList<RibbonGroup*> groups = s.home->groups();
        for (RibbonGroup* g : groups)
            QVERIFY2(!s.home->isGroupReduced(g), qPrintable(g->title()));
        s.window->resize(520, 500);
        // The new width may be handled later by the event loop, so the check is retried. At 520
        // pixels the last group has collapsed while the first still shows its buttons.
        QTRY_VERIFY(s.home->isGroupReduced(groups.last()));
        QVERIFY(!s.home->isGroupReduced(groups.first()));
        RibbonButton* reduced = s.home->reducedButton(groups.last());
        QVERIFY(reduced && reduced->isVisible());
        QCOMPARE(reduced->text(), groups.last()->title());
        // Its button shows the whole group in a pop-up, and it comes back when closed.
        QTest::mouseClick(reduced, Qt::LeftButton);
        QTRY_VERIFY(groups.last()->isVisible());
        // The group itself moves into the pop-up's window, so its buttons are the same objects
        // there and no copies need to be kept in step.
        QVERIFY(groups.last()->window() != s.window);
        groups.last()->window()->close();
        // Closing the pop-up must hand the group back to the page, or the later widening would
        // have no group to lay out. The cast is there because QCOMPARE needs both sides to have
        // the same type.
        QTRY_COMPARE(groups.last()->parentWidget(), static_cast<QWidget*>(s.home));
        s.window->resize(1400, 500);
        QTRY_VERIFY(!s.home->isGroupReduced(groups.last()));
        QVERIFY(groups.last()->isVisible());
    }

    void iconPathFollowsSkinAndScale()
    {
        // The icon path names the normal-size light folder; a missing picture
        // leaves the action's own icon.
        RibbonButton b;
        // The pixmap's contents are never set. That is enough here, as only whether the button has
        // an icon is asked.
        QAction action(QIcon(QPixmap(16, 16)), QStringLiteral("Note"), nullptr);
        b.setDefaultAction(&action);
        b.setIconPath(QStringLiteral(":/home/image32/home/does-not-exist.png"));
        QVERIFY(!b.currentIcon().isNull());
        b.setIconPath(QStringLiteral(":/ribbon/arrow_down.svg"));
        QVERIFY(!b.currentIcon().isNull());
    }

    void sizeHintFollowsWhatItShows_data()
    {
        // The number names the one setting that setUp() varies. Everything else stays equal, so a
        // different size can be traced to that setting.
        QTest::addColumn<int>("change");
        QTest::newRow("text") << 0;
        QTest::newRow("font") << 1;
        QTest::newRow("style") << 2;
        QTest::newRow("menu") << 3;
        QTest::newRow("icon") << 4;
    }

    // A button asked again after a change measures what it shows now, as a
    // new button with the same settings does.
    void sizeHintFollowsWhatItShows()
    {
        QFETCH(int, change);
        // Applies the full set of settings to a button and its action. With changed false the
        // result is the same for each row; with it true, just the setting numbered by change
        // differs.
        auto setUp = [change](RibbonButton& b, QAction& a, QMenu& menu, bool changed) {
            a.setText(changed && change == 0 ? QStringLiteral("A much longer name") : QStringLiteral("Note"));
            if (!(changed && change == 4))
                a.setIcon(QIcon(QPixmap(16, 16)));
            // Qt copies text, icon and other properties from the action here, so the button's own
            // mode, style and font are set after it.
            b.setDefaultAction(&a);
            b.setPopupMode(QToolButton::InstantPopup);
            b.setToolButtonStyle(changed && change == 2 ? Qt::ToolButtonTextOnly : Qt::ToolButtonTextBesideIcon);
            QFont f = QApplication::font();
            if (changed && change == 1)
                f.setPointSize(f.pointSize() * 2);
            b.setFont(f);
            if (changed && change == 3)
                a.setMenu(&menu);
        };
        QMenu menu;
        RibbonButton b;
        QAction action(nullptr);
        setUp(b, action, menu, false);
        const QSize before = b.sizeHint();
        // Asking twice must give one answer. It also means the size has been worked out before the
        // change, so a remembered value would show up as stale below.
        QCOMPARE(b.sizeHint(), before);
        // For the icon row setUp() merely skips setting an icon, which would leave the old one on
        // this action. It has to be cleared by hand.
        if (change == 4)
            action.setIcon(QIcon());
        setUp(b, action, menu, true);
        // A button that never had the earlier settings supplies the expected size, so no pixel
        // values need to be written down.
        RibbonButton fresh;
        QAction freshAction(nullptr);
        QMenu freshMenu;
        setUp(fresh, freshAction, freshMenu, true);
        QCOMPARE(b.sizeHint(), fresh.sizeHint());
        // Without this a change that had no effect on the size would let the comparison above pass
        // and prove nothing.
        QVERIFY(b.sizeHint() != before);
    }
};

QTEST_MAIN(RibbonGroupTest)
#include "test_ribbon_group.moc"
