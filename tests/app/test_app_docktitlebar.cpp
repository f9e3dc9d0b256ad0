// Dock title bar: clicks in the button area, sizes, the panel-mode tool tip
// and its painting in both skins.
#include <QDockWidget>
#include <QLabel>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QtTest>
#include <cmath>
#include <memory>

#include "JXVersion.h"
#include "OfficeStyle.h"
#include "TestConfigDir.h"
#include "UnitUtil.h"
#include "docks/DockTitleBar.h"

using Qtitan::OfficeStyle;

// The bars are driven by mouse events sent straight to the widget, so no window is shown and the
// real cursor plays no part. Signals are caught with QSignalSpy and painting is checked by
// rendering into an image. JXVersion::s_langPackingID and OfficeStyle::s_isOffice2013Dark are
// static, so a value set in one test carries over to the next unless it is put back.
class TestAppDockTitleBar : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<TestConfigDir> m_config;

    static void release(QWidget* w, QPoint at)
    {
        // A release names the left button as its cause but lists no button as still held, which is
        // how Qt reports it.
        QMouseEvent e(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    }
    static void move(QWidget* w, QPoint at)
    {
        // Sent directly, the move arrives even if the widget has no mouse tracking.
        QMouseEvent e(QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    }

private slots:
    void initTestCase() { m_config.reset(new TestConfigDir); }
    void cleanupTestCase() { m_config.reset(); }

    void clickInButtonArea_data()
    {
        QTest::addColumn<bool>("narrow");
        QTest::addColumn<bool>("dockOpen");
        QTest::addColumn<bool>("inButton");
        QTest::addColumn<int>("expected");   // -1: nothing sent
        QTest::newRow("collapsed dock expands") << true << false << true << 1;
        QTest::newRow("wide dock collapses") << false << false << true << 0;
        QTest::newRow("held open collapses") << true << true << true << 0;
        QTest::newRow("elsewhere nothing") << false << false << false << -1;
    }
    void clickInButtonArea()
    {
        QFETCH(bool, narrow);
        QFETCH(bool, dockOpen);
        QFETCH(bool, inButton);
        QFETCH(int, expected);
        QDockWidget dock;
        auto* bar = new DockTitleBar(nullptr, &dock);
        dock.setTitleBarWidget(bar);
        bar->dockOpen = dockOpen;
        // Both widths grow with the scale: at 1.5 the narrow bar is 150 wide and the other 375.
        const int width = narrow ? int(100 * UnitUtil::dpiScale()) : int(250 * UnitUtil::dpiScale());
        bar->resize(width, 25);
        QSignalSpy spy(bar, &DockTitleBar::showDockWd);
        release(bar, QPoint(inButton ? width - 3 : 5, 10));
        // With -1 the spy must stay empty, and its first entry is not read, since there is none.
        QCOMPARE(spy.count(), expected < 0 ? 0 : 1);
        if (expected >= 0)
            QCOMPARE(spy.first().first().toBool(), expected == 1);
    }

    void verticalBarTurnsClicksAndSize()
    {
        QDockWidget dock;
        dock.setFeatures(QDockWidget::DockWidgetVerticalTitleBar);
        auto* bar = new DockTitleBar(nullptr, &dock);
        dock.setTitleBarWidget(bar);
        bar->minWidth = 180;
        // The height is rounded, not cut: at a scale of 1.5, 37.5 becomes 38.
        const int h = int(std::lround(25 * UnitUtil::dpiScale96()));
        // The turned bar swaps its sides: the thickness is the width and minWidth becomes the
        // height.
        QCOMPARE(bar->minimumSizeHint(), QSize(h, 180));
        QCOMPARE(bar->sizeHint(), QSize(h, 180));
        // a turned bar of 250 runs upward: its button area is at the top
        bar->resize(25, 250);
        QSignalSpy spy(bar, &DockTitleBar::showDockWd);
        release(bar, QPoint(10, 3));
        QCOMPARE(spy.count(), 1);
        // The spy keeps adding up, so a count still at 1 means the click near the bottom sent
        // nothing.
        release(bar, QPoint(10, 240));
        QCOMPARE(spy.count(), 1);
    }

    void notOnADockSendsNothing()
    {
        QWidget plain;
        DockTitleBar bar(nullptr, &plain);
        bar.resize(80, 25);
        QSignalSpy spy(&bar, &DockTitleBar::showDockWd);
        release(&bar, QPoint(78, 10));
        QCOMPARE(spy.count(), 0);
        QImage before(bar.size(), QImage::Format_ARGB32);
        // DrawChildren without DrawWindowBackground keeps render() from filling the image first,
        // so magenta survives unless the bar itself paints.
        before.fill(Qt::magenta);
        bar.render(&before, QPoint(), QRegion(), QWidget::DrawChildren);
        QCOMPARE(before.pixelColor(2, 2), QColor(Qt::magenta));   // painted nothing
    }

    void panelMode()
    {
        const int pack = JXVersion::s_langPackingID;
        JXVersion::s_langPackingID = 1;
        QDockWidget dock;
        auto* bar = new DockTitleBar(nullptr, &dock);
        dock.setTitleBarWidget(bar);
        bar->minWidth = 272;
        bar->setPanelMode();
        // The pack only has to be 1 while the bar is built and switched to panel mode.
        JXVersion::s_langPackingID = pack;
        const double s = UnitUtil::dpiScale96();
        // Each part is cut to a whole number by itself. At 1.75 that gives 10 + 42 + 8 = 60, while
        // int(35 * 1.75) would be 61.
        QCOMPARE(bar->buttonAreaWidth(), int(6 * s) + int(24 * s) + int(5 * s));
        QCOMPARE(bar->minimumSizeHint(), QSize(272, int(std::lround(25 * s))));
        bar->resize(272, int(25 * s));

        OfficeStyle::s_isOffice2013Dark = false;
        // At scale 1 the button area is 35 wide and starts at 237, so 268 is inside it and 20 is
        // not.
        move(bar, QPoint(268, 10));
        QVERIFY(bar->isHovered());
        QCOMPARE(bar->toolTip(), QStringLiteral("<font color=#3c3c3c>Click to hide right side panel.</font>"));
        move(bar, QPoint(20, 10));
        QVERIFY(!bar->isHovered());
        QVERIFY(bar->toolTip().isEmpty());

        // The last move left the button, so this image shows it without hover; the dark one below
        // is taken with hover.
        QImage light(bar->size(), QImage::Format_ARGB32);
        bar->render(&light);
        QCOMPARE(light.pixelColor(5, 5), QColor(242, 242, 247));
        QCOMPARE(light.pixelColor(272 - 2, int(20 * s)), QColor(0xfa, 0xfa, 0xfc));

        OfficeStyle::s_isOffice2013Dark = true;
        // The tool tip went away with the last move, so a new move into the area is needed to get
        // the text in the dark skin's colour.
        move(bar, QPoint(268, 10));
        QCOMPARE(bar->toolTip(), QStringLiteral("<font color=#e4e4e4>Click to hide right side panel.</font>"));
        QImage dark(bar->size(), QImage::Format_ARGB32);
        bar->render(&dark);
        QCOMPARE(dark.pixelColor(5, 5), QColor(24, 24, 25));
        QCOMPARE(dark.pixelColor(272 - 2, int(20 * s)), QColor(0x46, 0x48, 0x49));   // hovered
        OfficeStyle::s_isOffice2013Dark = false;
    }

    void previewCaptions()
    {
        QDockWidget dock;
        auto* bar = new DockTitleBar(nullptr, &dock);
        bar->initPreviewLabels();
        bar->setSlideshowPreview(true);
        // The dock is never shown, so isVisible() would be false for both captions; isVisibleTo()
        // asks only about the state below the bar.
        QVERIFY(bar->slideshowCaption()->isVisibleTo(bar) && !bar->multiPageCaption()->isVisibleTo(bar));
        bar->setSlideshowPreview(false);
        QVERIFY(!bar->slideshowCaption()->isVisibleTo(bar) && bar->multiPageCaption()->isVisibleTo(bar));
    }
};

QTEST_MAIN(TestAppDockTitleBar)
#include "test_app_docktitlebar.moc"
