// Status bar widgets, switch groups and the zoom slider pane.
#include "QtitanRibbon.h"

#include <QLabel>
#include <QMainWindow>
#include <QSignalSpy>
#include <QToolButton>
#include <QtTest>

using namespace Qtitan;

// Drives the zoom slider pane and the status bar with simulated mouse, key and wheel input, then
// checks values, signals and positions. The slider tests take their rows from the matching _data
// function, and each run builds a fresh Slider, so no value carries over from one row to the next.
// User input has to report through valueChanged, while setValue has to stay silent. The last test
// lays out a real window, because widget positions mean something only once it is shown.
class RibbonStatusBarTest : public QObject
{
    Q_OBJECT

    struct Slider
    {
        RibbonSliderPane pane;
        Slider()
        {
            pane.setScrollButtons(true);
            pane.setRange(10, 400);
            pane.setSingleStep(10);
            pane.setSliderPosition(100);
            pane.resize(130, 16);
            pane.show();
        }
    };

private slots:
    void userChangesReportValue_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("expected");
        QTest::newRow("plus") << "plus" << 100 << 110;
        QTest::newRow("minus") << "minus" << 100 << 90;
        // At a limit the expected value equals the start, which also makes the test expect no
        // signal at all.
        QTest::newRow("minus at minimum") << "minus" << 10 << 10;
        QTest::newRow("plus at maximum") << "plus" << 400 << 400;
        QTest::newRow("key right") << "right" << 200 << 210;
        QTest::newRow("key home") << "home" << 200 << 10;
        QTest::newRow("wheel up") << "wheel" << 100 << 110;
    }

    void userChangesReportValue()
    {
        QFETCH(QString, how);
        QFETCH(int, start);
        QFETCH(int, expected);
        Slider s;
        s.pane.setValue(start);
        // The spy is attached after setValue, so it counts just what the simulated input causes.
        QSignalSpy spy(&s.pane, &RibbonSliderPane::valueChanged);
        if (how == QLatin1String("plus"))
            QTest::mouseClick(s.pane.increaseButton(), Qt::LeftButton);
        else if (how == QLatin1String("minus"))
            QTest::mouseClick(s.pane.decreaseButton(), Qt::LeftButton);
        else if (how == QLatin1String("right"))
            QTest::keyClick(&s.pane, Qt::Key_Right);
        else if (how == QLatin1String("home"))
            QTest::keyClick(&s.pane, Qt::Key_Home);
        else {
            // An angle delta of 120 is one notch of a common wheel, and one notch is one single
            // step here: 100 becomes 110.
            QWheelEvent e(QPointF(60, 8), QPointF(60, 8), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(&s.pane, &e);
        }
        QCOMPARE(s.pane.value(), expected);
        QCOMPARE(spy.count(), expected == start ? 0 : 1);
        if (expected != start)
            QCOMPARE(spy.first().first().toInt(), expected);
    }

    void valueFromCodeIsSilentAndClamped_data()
    {
        QTest::addColumn<int>("set");
        QTest::addColumn<int>("expected");
        QTest::newRow("inside") << 250 << 250;
        QTest::newRow("below") << 1 << 10;
        QTest::newRow("above") << 1000 << 400;
    }

    void valueFromCodeIsSilentAndClamped()
    {
        QFETCH(int, set);
        QFETCH(int, expected);
        Slider s;
        // Here the spy comes before setValue. Each row also moves the value away from the initial
        // 100, so a count of 0 can't come from an unchanged value.
        QSignalSpy spy(&s.pane, &RibbonSliderPane::valueChanged);
        s.pane.setValue(set);
        QCOMPARE(s.pane.value(), expected);
        QCOMPARE(spy.count(), 0);
    }

    void clickOnTrackJumpsToStep()
    {
        Slider s;
        QSignalSpy spy(&s.pane, &RibbonSliderPane::valueChanged);
        const QRect g = s.pane.grooveRect();
        // QRect::right() is left + width - 1, the last pixel inside the groove, and a click there
        // must give the full maximum.
        QTest::mouseClick(&s.pane, Qt::LeftButton, {}, QPoint(g.right(), g.center().y()));
        QCOMPARE(s.pane.value(), 400);
        QTest::mouseClick(&s.pane, Qt::LeftButton, {}, QPoint(g.left() + g.width() / 2, g.center().y()));
        QCOMPARE(s.pane.value() % 10, 0);
        // The middle of 10 to 400 is 205, which is no multiple of 10, so both 200 and 210 are
        // accepted.
        QVERIFY(qAbs(s.pane.value() - 205) <= 10);
        QCOMPARE(spy.count(), 2);
        QVERIFY(s.pane.handleRect().center().x() > g.left());
    }

    void normalAndPermanentWidgets()
    {
        QMainWindow window;
        // The window takes ownership of the bar in setStatusBar, so nothing here deletes it.
        auto* bar = new RibbonStatusBar;
        window.setStatusBar(bar);
        auto* page = new QLabel(QStringLiteral("Page 1"));
        bar->addWidget(page);
        QWidget* sep = bar->addSeparator();
        auto* count = new QLabel(QStringLiteral("Words"));
        bar->addWidget(count);
        auto* group = new RibbonStatusBarSwitchGroup;
        QAction traverse(QStringLiteral("Traverse Topics"), nullptr);
        QAction full(QStringLiteral("Full Screen"), nullptr);
        group->addAction(&traverse);
        group->addAction(&full);
        bar->addPermanentWidget(group, 0);
        auto* zoom = new QLabel(QStringLiteral("100%"));
        bar->addPermanentWidget(zoom, 1);
        window.resize(900, 400);
        window.show();
        // The x positions compared below are settled by the layout, so the window must be exposed
        // first.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(page->x() < sep->x() && sep->x() < count->x());
        QVERIFY(group->x() > count->x());
        QVERIFY(zoom->x() > group->x());
        QToolButton* b = group->buttonForAction(&full);
        QVERIFY(b);
        QSignalSpy triggered(&full, &QAction::triggered);
        QTest::mouseClick(b, Qt::LeftButton);
        QCOMPARE(triggered.count(), 1);
        group->removeAction(&full);
        // The button is looked up again instead of using b, which belongs to the removed action.
        QVERIFY(!group->buttonForAction(&full));
    }
};

QTEST_MAIN(RibbonStatusBarTest)
#include "test_ribbon_statusbar.moc"
