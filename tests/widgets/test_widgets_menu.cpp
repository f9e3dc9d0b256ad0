/*
 * Exercises three popup menu classes on a simulated screen: the fixed size, placement and owner
 * focus of gallery menus, and how the two action menus answer mouse and key releases. Sizes and
 * positions are compared as exact pixels, so the screen is set to 96 dpi before each test and data
 * row. Gallery menus share a global count of open menus, which affects where the next one is
 * placed. A test that opens such a menu therefore hides it again before it ends. Events are
 * delivered straight to the menu under test, so a result can be checked right after the call.
 */
#include "CustomMenu.h"
#include "GalleryMenu.h"
#include "Menu.h"
#include "PopupScreenRect.h"
#include "UnitUtil.h"

#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

namespace {
// Delivers a release with no press before it, which QTest::keyClick cannot do. sendEvent runs the
// handlers before it returns and does not take ownership, so the event can live on the stack.
void sendKeyRelease(QWidget* w, int key, Qt::KeyboardModifiers mods)
{
    QKeyEvent e(QEvent::KeyRelease, key, mods);
    QCoreApplication::sendEvent(w, &e);
}

// The layout has no parent here, and the label gets one only when the layout is installed on a
// widget. The caller must hand the result to a menu or it leaks.
QVBoxLayout* contentLayout()
{
    auto* layout = new QVBoxLayout;
    auto* body = new QLabel(QStringLiteral("gallery"));
    body->setFixedSize(120, 80);
    layout->addWidget(body);
    return layout;
}
} // namespace

class TestMenu : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this before each test function and again before each data row.
    void init();
    void gallerySize_data();
    void gallerySize();
    void menuLayoutSize_data();
    void menuLayoutSize();
    void clampedIntoScreen_data();
    void clampedIntoScreen();
    void fixedPosition();
    void lastHideTime();
    void galleryClickRefocusesOwner();
    void openCountFollowsShowAndHide();
    void menuReportsClickByPosition();
    void menuTriggersAfterPointerLeft();
    void customMenuCtrlTab();
    void customMenuCtrlWithoutTab();
};

void TestMenu::init()
{
    UnitUtil::initScreen(96, 1.0, QSize(1920, 1080));
}

void TestMenu::gallerySize_data()
{
    QTest::addColumn<double>("dpi");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QSize>("expected");
    // A 100x200 gallery grows by 51 in width and 50 in height. With rows below it the base height
    // is 255, plus 30 for one row (see menuLayoutSize_data) or 52 for two, so the second row adds
    // 22.
    QTest::newRow("rows 0") << 96.0 << 0 << QSize(151, 250);
    QTest::newRow("rows 2") << 96.0 << 2 << QSize(151, 255 + 52);
    // Base and row part are scaled and cut to whole pixels separately: 151 * 1.5 = 226.5 gives
    // 226, and 382 + 78 gives a height of 460.
    QTest::newRow("rows 2 at 150%") << 144.0 << 2 << QSize(int(151 * 1.5), int(255 * 1.5) + int(52 * 1.5));
}

void TestMenu::gallerySize()
{
    QFETCH(double, dpi);
    QFETCH(int, rows);
    QFETCH(QSize, expected);
    // Replaces the 96 dpi from init() and has to come before the menu is sized. The next init()
    // puts 96 back, so the 150% row does not affect later tests.
    UnitUtil::initScreen(dpi, 1.0, QSize(1920, 1080));
    GalleryMenu menu;
    menu.setGallerySize(QSize(100, 200), rows);
    // Equal minimum and maximum mean the menu cannot be resized. gallerySize() still returns the
    // 100x200 that was passed in, even in the 150% row.
    QCOMPARE(menu.minimumSize(), expected);
    QCOMPARE(menu.maximumSize(), expected);
    QCOMPARE(menu.gallerySize(), QSize(100, 200));
}

void TestMenu::menuLayoutSize_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<QSize>("expected");
    QTest::newRow("rows 0") << 0 << QSize(151, 250);
    QTest::newRow("rows 1") << 1 << QSize(151, 255 + 30);
}

void TestMenu::menuLayoutSize()
{
    QFETCH(int, rows);
    QFETCH(QSize, expected);
    GalleryMenu menu;
    menu.setMenuLayout(contentLayout(), QSize(100, 200), rows);
    QCOMPARE(menu.maximumSize(), expected);
    QVERIFY(menu.backgroundWidget());
    QCOMPARE(menu.backgroundWidget()->objectName(), QStringLiteral("layoutMenu_bgWidget"));
    QCOMPARE(menu.objectName(), QStringLiteral("layoutMenu"));
    QVERIFY(menu.testAttribute(Qt::WA_TranslucentBackground));
}

// Opened at any corner, first or from another menu (moved by its offsets), a
// gallery menu is all on the screen's usable part.
void TestMenu::clampedIntoScreen_data()
{
    // A share of 1 lands one pixel past the edge, because QRect::right() is left + width - 1. On a
    // screen 1920 wide that starts at 0, the menu is asked for at x = 1920 while the last column
    // is 1919.
    QTest::addColumn<QPointF>("corner");   // where it is asked for, as a share of the screen
    QTest::addColumn<int>("openBefore");   // gallery menus already open
    QTest::newRow("bottom right") << QPointF(1, 1) << 0;
    QTest::newRow("bottom left") << QPointF(0, 1) << 0;
    QTest::newRow("top left") << QPointF(0, 0) << 0;
    QTest::newRow("top right") << QPointF(1, 0) << 0;
    QTest::newRow("top left, from another menu") << QPointF(0, 0) << 1;
    QTest::newRow("bottom right, from another menu") << QPointF(1, 1) << 1;
}

void TestMenu::clampedIntoScreen()
{
    QFETCH(QPointF, corner);
    QFETCH(int, openBefore);
    const QRect usable = QGuiApplication::primaryScreen()->availableGeometry();
    // Without a widget the rectangle is that of the primary screen, so the same area serves for
    // choosing the corner and for the final check.
    QCOMPARE(popupScreenRect(nullptr), usable);
    GalleryMenu first;
    first.setMenuLayout(contentLayout());
    if (openBefore)
        first.popup(usable.center());
    GalleryMenu menu;
    menu.setMenuLayout(contentLayout(), QSize(100, 300), 1);
    // Negative offsets push the top left case further off the screen. They count only when another
    // gallery menu is open, so the rows with openBefore 0 test the corner alone.
    menu.setOffset(-40, -40);
    const QPoint at(usable.left() + int(corner.x() * usable.width()), usable.top() + int(corner.y() * usable.height()));
    menu.popup(at);
    const QRect g = menu.geometry();
    QVERIFY2(usable.contains(g), qPrintable(QStringLiteral("%1,%2 %3x%4 outside %5,%6 %7x%8")
                                                .arg(g.x()).arg(g.y()).arg(g.width()).arg(g.height())
                                                .arg(usable.x()).arg(usable.y()).arg(usable.width()).arg(usable.height())));
    // Both menus have to be hidden to bring the global open count back to 0, which
    // openCountFollowsShowAndHide expects at its start.
    menu.hide();
    first.hide();
}

void TestMenu::fixedPosition()
{
    GalleryMenu menu;
    menu.setMenuLayout(contentLayout());
    // Once a fixed position is set, the point given to popup() is ignored and no shift is added:
    // the menu lands on exactly 40,50.
    menu.setFixedPopupPos(true, 40, 50);
    menu.popup(QPoint(300, 300));
    QCOMPARE(menu.pos(), QPoint(40, 50));
    menu.hide();
}

void TestMenu::lastHideTime()
{
    GalleryMenu menu;
    menu.setMenuLayout(contentLayout());
    // 0 stands for a menu that has not been hidden yet. Afterwards the time lies between two clock
    // readings, and both bounds are inclusive because everything may happen within one
    // millisecond.
    QCOMPARE(menu.lastHideTime(), qint64(0));
    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    menu.popup(QPoint(100, 100));
    menu.hide();
    QVERIFY(menu.lastHideTime() >= before);
    QVERIFY(menu.lastHideTime() <= QDateTime::currentMSecsSinceEpoch());
}

void TestMenu::galleryClickRefocusesOwner()
{
    QWidget owner;
    auto* edit = new QLineEdit(&owner);
    new QLineEdit(&owner);
    owner.show();
    // A widget has keyboard focus only while its window is active, so without this wait the
    // hasFocus() check below could fail.
    QVERIFY(QTest::qWaitForWindowActive(&owner));
    edit->setFocus();
    QVERIFY(edit->hasFocus());

    GalleryMenu menu(nullptr, &owner);
    menu.setMenuLayout(contentLayout());
    menu.popup(QPoint(100, 100));
    QVERIFY(menu.isVisible());
    menu.galleryClick();
    QVERIFY(menu.isHidden());
    // The window system may hand activation back to the owner some time after the menu hides, so
    // the check is repeated while events are processed. The second line edit makes it matter which
    // field gets the focus.
    QTRY_VERIFY(edit->hasFocus());

    // A menu without an owner only hides.
    GalleryMenu lone;
    lone.galleryClick();
    QVERIFY(lone.isHidden());
}

void TestMenu::openCountFollowsShowAndHide()
{
    GalleryMenu first;
    first.setMenuLayout(contentLayout());
    GalleryMenu second;
    second.setMenuLayout(contentLayout());
    second.setOffset(7, 0);
    QCOMPARE(openGalleryMenuCount, 0);
    first.popup(QPoint(200, 200));
    QCOMPARE(openGalleryMenuCount, 1);
    // A menu opened from another one is moved by the offset and 10 d upward.
    QCOMPARE(second.placedPosition(QPoint(300, 300), 2), QPoint(307, 297));
    // The second argument is the number of open menus. With 2 the offset of 7 is added and x
    // becomes 307. With 1 the offset is left out and x moves by 1 only. y is 297 both times.
    QCOMPARE(second.placedPosition(QPoint(300, 300), 1), QPoint(301, 297));
    second.popup(QPoint(300, 300));
    QCOMPARE(openGalleryMenuCount, 2);
    second.hide();
    first.hide();
    QCOMPARE(openGalleryMenuCount, 0);
}

void TestMenu::menuReportsClickByPosition()
{
    Menu menu;
    QAction* a = menu.addAction(QStringLiteral("A"));
    menu.addSeparator();
    QAction* b = menu.addAction(QStringLiteral("B"));
    // The signature is written as text to pick the two-number signal, since QMenu has a triggered
    // signal of its own that passes the action.
    QSignalSpy spy(&menu, SIGNAL(triggered(int, int)));
    QSignalSpy bTriggered(b, &QAction::triggered);
    menu.popup(QPoint(100, 100));
    QVERIFY(QTest::qWaitForWindowExposed(&menu));
    menu.setActiveAction(b);
    QTest::mouseRelease(&menu, Qt::LeftButton, Qt::NoModifier, menu.actionGeometry(b).center());
    QCOMPARE(spy.count(), 1);
    // The first number is the position among all entries, the second leaves separators out. B
    // stands after A and the separator, so it is 2 and 1, while A below is 0 and 0.
    QCOMPARE(spy.at(0).at(0).toInt(), 2);
    QCOMPARE(spy.at(0).at(1).toInt(), 1);
    // As long as the pointer has not left the menu, a release only reports the position: the menu
    // stays open and the action itself does not fire.
    QVERIFY(menu.isVisible());
    QCOMPARE(bTriggered.count(), 0);

    QTest::mouseRelease(&menu, Qt::LeftButton, Qt::NoModifier, menu.actionGeometry(a).center());
    QCOMPARE(spy.at(1).at(0).toInt(), 0);
    QCOMPARE(spy.at(1).at(1).toInt(), 0);
    menu.hide();
}

void TestMenu::menuTriggersAfterPointerLeft()
{
    Menu menu;
    menu.addAction(QStringLiteral("A"));
    menu.addSeparator();
    QAction* b = menu.addAction(QStringLiteral("B"));
    QSignalSpy leave(&menu, &Menu::leavePupop);
    QSignalSpy bTriggered(b, &QAction::triggered);
    menu.popup(QPoint(100, 100));
    QVERIFY(QTest::qWaitForWindowExposed(&menu));
    // After a Leave event the menu falls back to the usual behaviour: the press and release below
    // trigger the action and close the menu, unlike in menuReportsClickByPosition.
    QEvent leaveEvent(QEvent::Leave);
    QCoreApplication::sendEvent(&menu, &leaveEvent);
    QCOMPARE(leave.count(), 1);
    QVERIFY(menu.hasPointerLeft());
    menu.setActiveAction(b);
    QTest::mousePress(&menu, Qt::LeftButton, Qt::NoModifier, menu.actionGeometry(b).center());
    QTest::mouseRelease(&menu, Qt::LeftButton, Qt::NoModifier, menu.actionGeometry(b).center());
    QCOMPARE(bTriggered.count(), 1);
    QVERIFY(!menu.isVisible());
}

void TestMenu::customMenuCtrlTab()
{
    CustomMenu menu;
    menu.addAction(QStringLiteral("A"));
    QAction* b = menu.addAction(QStringLiteral("B"));
    QSignalSpy spy(&menu, &QMenu::triggered);
    menu.popup(QPoint(100, 100));
    QVERIFY(QTest::qWaitForWindowExposed(&menu));
    menu.setActiveAction(b);
    // The gesture takes two releases. Tab released with Ctrl held arms the menu, then the release
    // of Ctrl triggers the active action, closes the menu and disarms it.
    sendKeyRelease(&menu, Qt::Key_Tab, Qt::ControlModifier);
    QVERIFY(menu.isCtrlTabArmed());
    sendKeyRelease(&menu, Qt::Key_Control, Qt::NoModifier);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).value<QAction*>(), b);
    QVERIFY(!menu.isVisible());
    QVERIFY(!menu.isCtrlTabArmed());
}

void TestMenu::customMenuCtrlWithoutTab()
{
    CustomMenu menu;
    QAction* a = menu.addAction(QStringLiteral("A"));
    QSignalSpy spy(&menu, &QMenu::triggered);
    menu.popup(QPoint(100, 100));
    QVERIFY(QTest::qWaitForWindowExposed(&menu));
    // An action is active, so the count of 0 below comes from the menu not being armed and not
    // from a lack of something to trigger.
    menu.setActiveAction(a);
    sendKeyRelease(&menu, Qt::Key_Tab, Qt::NoModifier); // Tab without Ctrl does not arm
    sendKeyRelease(&menu, Qt::Key_Control, Qt::NoModifier);
    QCOMPARE(spy.count(), 0);
    QVERIFY(menu.isVisible());
    menu.hide();
}

QTEST_MAIN(TestMenu)
#include "test_widgets_menu.moc"
