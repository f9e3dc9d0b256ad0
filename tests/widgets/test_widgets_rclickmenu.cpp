/*
 * Exercises context menus: how wide they become, where they open, how they follow the pointer, and
 * which icons they load. Most tests add actions, open the menu with popup(), read an entry's
 * rectangle from actionGeometry() and send made-up mouse events to it, then check signals, indexes
 * or visibility. Skin flag, screen values and the count of open menus are static, so init() resets
 * the first two and the tests that open menus hide them again. Icon files are written to a
 * temporary folder, and the final test samples the panel colour in both skins.
 */
#include <QtTest>

#include <QApplication>
#include <QDesktopWidget>
#include <QTemporaryDir>

#include <memory>

#include "CustomRClickMenu.h"
#include "HoveShowMenu.h"
#include "OfficeStyle.h"
#include "PopupScreenRect.h"
#include "UnitUtil.h"
#include "SkinIcon.h"

namespace
{
// Sends a left-button event at a position in the widget's own coordinates and returns once it is
// handled. On release the set of held buttons is empty, as Qt reports the state after the event;
// for other types the left button counts as held.
void sendMouse(QWidget* w, QEvent::Type type, const QPoint& pos)
{
    QMouseEvent event(type, pos, w->mapToGlobal(pos), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

// A plain 16 x 16 picture in one colour, so that a single sampled pixel tells which file an icon
// came from.
QPixmap filled(const QColor& c)
{
    QPixmap pm(16, 16);
    pm.fill(c);
    return pm;
}
}

class TestWidgetsRClickMenu : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // The skin flag is static and is turned on by skinIconReload() and renders(); the next
        // test must not inherit it.
        Qtitan::OfficeStyle::s_isOffice2013Dark = false;
        UnitUtil::initScreen(96, 1.0, QSize(1920, 1080));
    }

    void emptyWidth_data()
    {
        QTest::addColumn<double>("scale");
        QTest::addColumn<int>("width");
        QTest::newRow("100%") << 1.0 << 94;
        // 94 x 1.25 is 117.5, and the expected width is 117: the half pixel is not rounded up.
        QTest::newRow("125%") << 1.25 << 117;
    }

    void emptyWidth()
    {
        QFETCH(double, scale);
        QFETCH(int, width);
        // Replaces the values from init(). A scale of 1.25 gives 96 x 1.25 = 120 dpi, and it has
        // to be set before the menu is measured.
        UnitUtil::initScreen(96 * scale, 1.0, QSize(1920, 1080));
        CustomRClickMenu menu;
        // measure() returns the width and also applies it, so both checks see the same number.
        QCOMPARE(menu.measure(), width);
        QCOMPARE(menu.width(), width);
    }

    void shortcutColumnAndText()
    {
        CustomRClickMenu menu;
        QAction* both = menu.addAction("Select");
        // Two shortcuts on one action share a single cell, joined by a comma and a space.
        both->setShortcuts({QKeySequence("Ctrl+A"), QKeySequence("Ctrl+B")});
        QAction* data = menu.addAction("Data");
        // The stray spaces and the tab are deliberate: they must shrink to single spaces, giving
        // "Alt + X".
        data->setData("  Alt +\t  X ");
        QAction* file = menu.addAction("&File");
        // Fills the shortcut column that is read next. The column is indexed by action: 0 is
        // "Select", 1 is "Data".
        menu.measure();
        QCOMPARE(menu.shortcutColumn().value(0), QString("Ctrl+A, Ctrl+B"));
        // Action data is ignored here until setDataAsShortcut(true), and a new measure() is needed
        // for it to appear.
        QCOMPARE(menu.shortcutColumn().value(1), QString());
        menu.setDataAsShortcut(true);
        const int width = menu.measure();
        QCOMPARE(menu.shortcutColumn().value(1), QString("Alt + X"));

        // "&File" is measured as "File".
        const QFontMetrics fm(menu.font());
        const int shortcuts = qMax(fm.horizontalAdvance("Ctrl+A, Ctrl+B"), fm.horizontalAdvance("Alt + X"));
        const int texts = qMax(fm.horizontalAdvance("Select"), qMax(fm.horizontalAdvance("Data"), fm.horizontalAdvance("File")));
        // The widest shortcut and the widest text are added even when they come from different
        // entries, plus the 94 pixels an empty menu already takes.
        QCOMPARE(width, shortcuts + texts + 94);
        Q_UNUSED(file);

        // A reused menu shrinks again when its actions get shorter.
        both->setShortcuts({});
        menu.setDataAsShortcut(false);
        // Measuring again must start from nothing: if old maxima were kept, the menu would stay as
        // wide as its longest former shortcut.
        QVERIFY(menu.measure() < width);
    }

    void itemStyleSheet()
    {
        CustomRClickMenu plain;
        QCOMPARE(plain.styleSheet(), QString("QMenu::separator{height: 5px;}QMenu::item{padding:5px;}"));
        CustomRClickMenu large(nullptr, 30, 9);
        large.setLargeItems(true);
        // The 30 from the constructor becomes the item height, and separators grow from 5 to 15
        // pixels. The padding of 9 is not in the sheet, which keeps 5px; it shows up in
        // currentPadding().
        QCOMPARE(large.styleSheet(), QString("QMenu::separator{height: 15px;}QMenu::item{padding:5px; height: 30px;}"));
        QCOMPARE(large.currentPadding(), 9);
        QCOMPARE(plain.currentPadding(), 5);
        QCOMPARE(plain.contentsMargins(), QMargins(6, 8, 9, 15));
    }

    void placement()
    {
        const QRect screen = popupScreenRect(nullptr);
        QVERIFY(!screen.isEmpty());
        CustomRClickMenu menu;
        menu.addAction("One");
        menu.addAction("Two");
        QSignalSpy shown(&menu, &CustomRClickMenu::menuShowPop);
        menu.popup(QPoint(100, 100));
        QVERIFY(menu.isVisible());
        QCOMPARE(shown.count(), 1);
        // A first menu opens shifted from the requested point, 6 pixels left and 3 up: (100, 100)
        // becomes (94, 97).
        QCOMPARE(menu.pos(), QPoint(94, 97));
        // The count is static and spans the menu objects. It must return to 0 once both are
        // hidden, or a later menu would be counted on top.
        QCOMPARE(CustomRClickMenu::openMenus(), 1);

        // A submenu that fits stays where it was put.
        CustomRClickMenu sub;
        sub.addAction("Inner");
        sub.popup(QPoint(300, 200));
        QCOMPARE(CustomRClickMenu::openMenus(), 2);
        // With another menu already open there is no shift, so this one lands exactly on the
        // requested point.
        QCOMPARE(sub.pos(), QPoint(300, 200));
        sub.hide();
        menu.hide();
        QCOMPARE(CustomRClickMenu::openMenus(), 0);
        QVERIFY(menu.lastHideTime() > 0);

        // Crossing the right edge: ends at the edge, no shift.
        menu.popup(QPoint(screen.right() - 10, 100));
        // QRect::right() is the last column inside the screen. As x + width is the column after
        // the menu, its last pixel sits one column before that edge.
        QCOMPARE(menu.x() + menu.width(), screen.right());
        // y stays 100 and not 97, so the usual upward shift is dropped too.
        QCOMPARE(menu.y(), 100);
        menu.hide();
    }

    void indexMode()
    {
        CustomRClickMenu menu;
        menu.setIndexMode(true);
        menu.addAction("A");
        menu.addSeparator();
        menu.addAction("B");
        auto* subMenu = new QMenu("C", &menu);
        subMenu->addAction("C1");
        menu.addMenu(subMenu);
        QAction* d = menu.addAction("D");
        // The string form picks the signal with two ints and not QMenu's own triggered(QAction*).
        QSignalSpy triggered(&menu, SIGNAL(triggered(int, int)));
        menu.popup(QPoint(100, 100));
        // Waits until the window is on screen before the entry's rectangle is read and events are
        // sent.
        QVERIFY(QTest::qWaitForWindowExposed(&menu));
        const QPoint at = menu.actionGeometry(d).center();
        // Made-up mouse events bring no enter event with them, so one is sent before the release.
        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(&menu, &enter);
        sendMouse(&menu, QEvent::MouseButtonRelease, at);
        QCOMPARE(triggered.count(), 1);
        // The first number is the position among the menu's actions: A 0, separator 1, B 2, C 3, D
        // 4.
        QCOMPARE(triggered.at(0).at(0).toInt(), 4);
        // The second number leaves out the separator and the submenu entry: A 0, B 1, D 2.
        QCOMPARE(triggered.at(0).at(1).toInt(), 2);
        // Choosing an entry in index mode does not close the menu, so the test hides it itself.
        QVERIFY(menu.isVisible());
        menu.hide();
    }

    void hoverSkipsDisabled()
    {
        CustomRClickMenu menu;
        QAction* off = menu.addAction("Off");
        off->setEnabled(false);
        QAction* on = menu.addAction("On");
        menu.popup(QPoint(100, 100));
        // A move with no button held is plain hovering.
        QMouseEvent overOff(QEvent::MouseMove, menu.actionGeometry(off).center(), Qt::NoButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(&menu, &overOff);
        // A disabled entry is not taken as hovered, and -1 means none.
        QCOMPARE(menu.currentHoverIndex(), -1);
        QMouseEvent overOn(QEvent::MouseMove, menu.actionGeometry(on).center(), Qt::NoButton, Qt::NoButton,
                           Qt::NoModifier);
        QApplication::sendEvent(&menu, &overOn);
        // The index counts the disabled entry as well, so "On" is 1 and not 0.
        QCOMPARE(menu.currentHoverIndex(), 1);
        menu.hide();
    }

    // Resting the pointer on an entry with a submenu opens it, with no click,
    // whichever of the program's menus holds it.
    void hoverOpensSubmenu_data()
    {
        QTest::addColumn<bool>("hoverOwner");
        QTest::addColumn<bool>("customSubmenu");
        QTest::newRow("menu, own submenu") << false << true;
        QTest::newRow("menu, plain submenu") << false << false;
        QTest::newRow("hover menu, own submenu") << true << true;
    }

    void hoverOpensSubmenu()
    {
        QFETCH(bool, hoverOwner);
        QFETCH(bool, customSubmenu);
        // Both kinds are held through the base class. The submenu gets this menu as its parent and
        // is deleted with it.
        std::unique_ptr<CustomRClickMenu> menu(hoverOwner ? new HoveShowMenu : new CustomRClickMenu);
        menu->addAction("First");
        QMenu* sub = customSubmenu ? new CustomRClickMenu(menu.get()) : new QMenu(menu.get());
        sub->addAction("Inner");
        QAction* entry = menu->addAction("Entry");
        entry->setMenu(sub);
        menu->popup(QPoint(100, 100));
        QVERIFY(QTest::qWaitForWindowExposed(menu.get()));
        const QRect r = menu->actionGeometry(entry);
        // Several moves, as a pointer makes them, ending inside the entry.
        for (int step = 0; step <= 8; ++step) {
            // Nine points from 4 pixels inside the left edge to a third of the width further. For
            // an entry 120 wide the offsets run 4, 9, 14 and so on up to 44, so the pointer stays
            // inside.
            const QPoint p(r.left() + 4 + step * (r.width() / 3) / 8, r.center().y());
            QMouseEvent move(QEvent::MouseMove, p, menu->mapToGlobal(p), Qt::NoButton, Qt::NoButton,
                             Qt::NoModifier);
            QApplication::sendEvent(menu.get(), &move);
        }
        // A submenu opens after a delay, so the condition is polled with the event loop running
        // instead of being checked once.
        QTRY_VERIFY(sub->isVisible());
        QCOMPARE(menu->activeAction(), entry);
        menu->hide();
        // Hiding the menu must take its open submenu along.
        QVERIFY(!sub->isVisible());
    }

    void actionIconPath_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<bool>("small");
        QTest::addColumn<QString>("path");
        // Two independent changes to the folder name: the dark skin puts a "w" in front, and the
        // large size drops the "32". The rest of the path stays the same.
        QTest::newRow("dark small") << true << true << ":/home/wimage32/home/1_topic.png";
        QTest::newRow("light small") << false << true << ":/home/image32/home/1_topic.png";
        QTest::newRow("dark large") << true << false << ":/home/wimage/home/1_topic.png";
        QTest::newRow("light large") << false << false << ":/home/image/home/1_topic.png";
    }

    void actionIconPath()
    {
        QFETCH(bool, dark);
        QFETCH(bool, small);
        QFETCH(QString, path);
        // The input is the light, small path in each row, so "light small" must return it
        // unchanged.
        QCOMPARE(CustomRClickMenu::actionIconPath(":/home/image32/home/1_topic.png", dark, small), path);
    }

    void skinIconReload()
    {
        QTemporaryDir dir;
        // The two folders follow the naming rule tested above, so the dark file can be found from
        // the light path.
        QVERIFY(QDir(dir.path()).mkpath("image32"));
        QVERIFY(QDir(dir.path()).mkpath("wimage32"));
        const QString light = dir.path() + "/image32/topic.png";
        const QString dark = dir.path() + "/wimage32/topic.png";
        QVERIFY(filled(Qt::blue).save(light));
        QVERIFY(filled(Qt::red).save(dark));

        Qtitan::OfficeStyle::s_isOffice2013Dark = true;
        CustomRClickMenu menu;
        QAction* action = menu.addAction("Topic");
        // Only the light path is registered with the action; the menu derives the dark one when it
        // refreshes.
        SkinIcon::setReloadedInMenus(action, light);
        menu.refreshActionIcons();
        // The light file exists too, so red proves that the dark picture was preferred.
        QCOMPARE(action->icon().pixmap(16, 16).toImage().pixelColor(8, 8), QColor(Qt::red));

        // No dark picture: the light one is used.
        QFile::remove(dark);
        menu.refreshActionIcons();
        QCOMPARE(action->icon().pixmap(16, 16).toImage().pixelColor(8, 8), QColor(Qt::blue));

        // Nothing loads: the icon stays.
        QFile::remove(light);
        menu.refreshActionIcons();
        QCOMPARE(action->icon().pixmap(16, 16).toImage().pixelColor(8, 8), QColor(Qt::blue));
    }

    void hoverMenuOutside()
    {
        HoveShowMenu menu;
        menu.addAction("One");
        menu.popup(QPoint(100, 100));
        // Given in the menu's own coordinates: a strip 40 wide and 30 high directly above its top
        // edge.
        menu.stayRect = QRect(0, -30, 40, 30);
        QSignalSpy outside(&menu, &CustomRClickMenu::outsideAreaMove);
        // (10, -10) is outside the menu but within the strip, so no signal may come. (200, -100)
        // below lies outside both.
        QMouseEvent inStay(QEvent::MouseMove, QPoint(10, -10), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&menu, &inStay);
        QCOMPARE(outside.count(), 0);
        QMouseEvent away(QEvent::MouseMove, QPoint(200, -100), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&menu, &away);
        QCOMPARE(outside.count(), 1);
        menu.hide();
    }

    void renders()
    {
        for (bool dark : {false, true}) {
            // Set before the menu is built, so that construction, popup and painting see the same
            // skin.
            Qtitan::OfficeStyle::s_isOffice2013Dark = dark;
            CustomRClickMenu menu;
            menu.setIconColumn(true);
            // The entries cover the cases a row can be painted in: shortcut, separator, check
            // mark, disabled and submenu.
            QAction* cut = menu.addAction("Cut");
            cut->setShortcut(QKeySequence("Ctrl+X"));
            QAction* copy = menu.addAction("Copy");
            copy->setShortcut(QKeySequence("Ctrl+C"));
            menu.addSeparator();
            QAction* grid = menu.addAction("Show Grid");
            grid->setCheckable(true);
            grid->setChecked(true);
            QAction* off = menu.addAction("Disabled");
            off->setEnabled(false);
            auto* sub = new QMenu("More", &menu);
            sub->addAction("Inner");
            menu.addMenu(sub);
            menu.popup(QPoint(100, 100));
            // Hovers "Copy" and not "Cut", because the "Cut" row is sampled below and must show
            // the bare panel.
            QMouseEvent over(QEvent::MouseMove, menu.actionGeometry(copy).center(), Qt::NoButton, Qt::NoButton,
                             Qt::NoModifier);
            QApplication::sendEvent(&menu, &over);
            const QImage image = menu.grab().toImage();
            if (!qEnvironmentVariableIsEmpty("RF_WIDGET_SHOTS"))
                image.save(qEnvironmentVariable("RF_WIDGET_SHOTS") + (dark ? "/menu_dark.png" : "/menu_light.png"));
            // Halfway across the row lies between the text on the left and the shortcut on the
            // right, so the pixel shows the background and no lettering.
            const QColor panel = image.pixelColor(image.width() / 2, menu.actionGeometry(cut).center().y());
            QCOMPARE(panel, dark ? QColor(56, 56, 60) : QColor(255, 255, 255));
            // Closes the menu within its own pass, so the next one opens as the only menu.
            menu.hide();
        }
    }
};

// Supplies main() and the application object; the .moc include below is needed for the Q_OBJECT
// class defined in this .cpp file.
QTEST_MAIN(TestWidgetsRClickMenu)
#include "test_widgets_rclickmenu.moc"
