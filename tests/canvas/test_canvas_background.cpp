// The page's fill under a canvas that moves: what the view shows away from the
// map is the page's colour, with no copy of the map left where it was.
#include <QGuiApplication>
#include <QScreen>
#include <QScrollBar>
#include <QtTest>

#include "JXColor.h"
#include "JXLayoutMindmap.h"
#include "JXMMShape.h"
#include "JXText.h"
#include "PagePreview.h"
#include "TestConfigDir.h"
#include "canvas_fixture.h"
#include "DockWidthAnimation.h"
#include "WindowDocks.h"

// Each row lays out a small map in a real window, fills the page, moves the map and grabs the
// screen. Pixels outside the map's new box must then match the fill blended over white, so remains
// at the old place are found by their colour.
class TestCanvasBackground : public QObject
{
    Q_OBJECT
private:
    TestConfigDir m_config;

    // The canvas as the window shows it now.
    static QImage shown(MdiView& view)
    {
        QWidget* vp = view.viewport();
        const QPoint at = vp->mapTo(vp->window(), QPoint(0, 0));
        // The window is taken from the screen and not rendered anew: a fresh render would paint
        // the whole canvas and hide pixels left over from the move.
        const QPixmap all = vp->screen()->grabWindow(vp->window()->winId());
        // The grab is in device pixels, so offset and size are multiplied by the ratio: at ratio 2
        // a viewport at (100, 50) is cut out from (200, 100).
        const QImage image =
            all.copy(QRect(at * all.devicePixelRatio(), vp->size() * all.devicePixelRatio())).toImage();
        // Scaled back to the viewport's size, so that a pixel's position can be tested against
        // mapInView() directly.
        return image.scaled(vp->size()).convertToFormat(QImage::Format_RGB32);
    }
    // The map's box in the viewport, with room for its frames and shadows.
    static QRect mapInView(MdiView& view)
    {
        const QRectF bounds = view.page()->centerTopic(false)->m_branchRect;
        return QRect(view.pageToViewport(bounds.topLeft()), view.pageToViewport(bounds.bottomRight()))
            .adjusted(-12, -12, 12, 12);
    }

private slots:
    void movedMapLeavesNoCopy_data()
    {
        QTest::addColumn<QColor>("fill");
        QTest::addColumn<bool>("dock"); // moved by the page preview opening, else by scroll steps
        // The colour Solid Fill sets with no recent colours: fully transparent.
        QTest::newRow("transparent, scrolled") << QColor(220, 220, 220, 0) << false;
        QTest::newRow("transparent, preview opened") << QColor(220, 220, 220, 0) << true;
        QTest::newRow("half transparent, scrolled") << QColor(40, 120, 200, 128) << false;
        QTest::newRow("half transparent, preview opened") << QColor(40, 120, 200, 128) << true;
        QTest::newRow("opaque, scrolled") << QColor(250, 230, 180) << false;
        QTest::newRow("opaque, preview opened") << QColor(250, 230, 180) << true;
    }
    void movedMapLeavesNoCopy()
    {
        QFETCH(QColor, fill);
        QFETCH(bool, dock);
        CanvasFixture f;
        MdiView& view = f.view;
        f.window.resize(800, 600);
        f.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.window));
        // The preview is shut before the map is placed, so that opening it later is a move of its
        // own. The wait lets the dock's width animation end first.
        f.frame.get<WindowDocks>()->closeSlideDockWidget(false);
        QTRY_VERIFY(!DockWidthAnimation::isLocked());
        JXMMShape* root = f.page()->centerTopic(true);
        for (int i = 0; i < 4; ++i)
            root->addSubTopic(nullptr, false, false)->text()->setPlainText(QStringLiteral("Topic %1").arg(i));
        JXLayoutMindmap::reLayoutMindMap(f.page());
        view.fitSceneToIdealSize();
        view.scrollToMainTopic(f.page());
        view.selectObject(nullptr, true);
        QCoreApplication::processEvents();

        view.setPageFillColor(JXColor(fill), false);
        // The alpha has to arrive unchanged, since the expected colour further down is worked out
        // from it.
        QCOMPARE(f.page()->getFillFormat().getSolidColor().qColor().alpha(), fill.alpha());
        // Puts the map on screen with the new fill at its old place, so that there is something a
        // faulty move could leave behind.
        view.viewport()->repaint();
        QCoreApplication::processEvents();
        const QRect before = mapInView(view);
        if (dock) {
            f.frame.get<WindowDocks>()->closeSlideDockWidget(true);
            QTRY_VERIFY(!DockWidthAnimation::isLocked());
            QVERIFY(f.frame.pagePreview() && f.frame.pagePreview()->isVisible());
        } else {
            // Steps smaller than the map, the way a drag or the wheel moves it.
            QScrollBar* h = view.horizontalScrollBar();
            QScrollBar* v = view.verticalScrollBar();
            QVERIFY(h->maximum() - h->minimum() > 120 && v->maximum() - v->minimum() > 120);
            for (int i = 0; i < 10; ++i) {
                // Goes back when a step forward would pass the maximum, where the value would be
                // clamped and nothing would move. The range of more than 120 checked above leaves
                // room for either step.
                h->setValue(h->value() + (h->value() + 20 <= h->maximum() ? 20 : -20));
                v->setValue(v->value() + (v->value() + 12 <= v->maximum() ? 12 : -12));
                QCoreApplication::processEvents();
            }
        }
        QCoreApplication::processEvents();
        const QRect map = mapInView(view);
        // A map that stayed in place would pass the colour check without testing anything.
        QVERIFY2(map.topLeft() != before.topLeft(), "the map did not move");
        QVERIFY(view.viewport()->rect().intersects(map));

        // The fill over white, where the view does not show the map.
        const double a = fill.alphaF();
        // For QColor(40, 120, 200, 128) this gives (147, 187, 227): red is 40 * 0.502 + 255 *
        // 0.498. With alpha 0 it is plain white.
        const QColor page(qRound(fill.red() * a + 255 * (1 - a)), qRound(fill.green() * a + 255 * (1 - a)),
                          qRound(fill.blue() * a + 255 * (1 - a)));
        const QImage image = shown(view);
        int apart = 0;
        QPoint first(-1, -1);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                // Only the new box is left out; the part of the old one that the map has moved
                // away from is checked.
                if (map.contains(x, y))
                    continue;
                const QColor c = image.pixelColor(x, y);
                // The three channel differences are added up, and a sum of up to 6 passes as
                // rounding: 2 off in each channel is accepted, 3 in each is not.
                if (qAbs(c.red() - page.red()) + qAbs(c.green() - page.green()) + qAbs(c.blue() - page.blue()) > 6) {
                    // The count is read before it is raised, so only the first odd pixel is
                    // stored.
                    if (!apart++)
                        first = QPoint(x, y);
                }
            }
        // With no odd pixel, first stays at (-1, -1), which lies outside the image; the check on
        // first.x() keeps pixelColor() from being asked there.
        QVERIFY2(apart == 0, qPrintable(QStringLiteral("%1 pixels are not the page colour %2, the first at (%3, %4): %5")
                                            .arg(apart)
                                            .arg(page.name())
                                            .arg(first.x())
                                            .arg(first.y())
                                            .arg(first.x() >= 0 ? image.pixelColor(first).name() : QString())));
    }
};

QTEST_MAIN(TestCanvasBackground)
#include "test_canvas_background.moc"
