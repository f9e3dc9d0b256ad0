// Scroll bars and the page's scroll ratio, centring and zoom steps of the canvas view.
#include <QAction>
#include <QGraphicsScene>
#include <QPaintEvent>
#include <QScrollBar>
#include <QtTest>

#include "JXConfig.h"
#include "JXDocument.h"
#include "JXMMShape.h"
#include "JXPage.h"
#include "MdiView.h"
#include "canvas_fixture.h"
#include "TestSupport.h"
#include "UnitUtil.h"

// Checks how the canvas view turns scroll bar positions into a ratio kept by the page, and where
// zooming stops. QtTest runs init before and cleanup after each test row, so tests share members
// but not a canvas. The scroll and zoom tests call bigPage first, since a page that fits the
// window would leave the bars no range. They then act through the view, its bars or a wheel event
// and read the result back.
class TestCanvasScroll : public QObject
{
    Q_OBJECT
private:
    // Declared ahead of the canvas, so it is constructed first and destroyed last.
    TestConfigDir m_config;
    StandaloneCanvas m_canvas;
    // Both pointers are borrowed from m_canvas and set anew by init.
    QGraphicsScene* m_scene = nullptr;
    MdiView* m_view = nullptr;

    // A document whose page is much larger than the view.
    void bigPage()
    {
        m_view->newDocument(QString());
        m_view->page()->setPageRect(QRectF(-2000, -1500, 4000, 3000));
        // The fit comes after the new page size, because it works from that size.
        m_view->fitSceneToIdealSize();
        QCoreApplication::processEvents();
    }

private slots:
    void init()
    {
        QVERIFY(m_canvas.open(600, 400));
        m_scene = m_canvas.scene;
        m_view = m_canvas.view;
    }
    void cleanup() { m_canvas.close(); }

    void sceneFollowsIdealSize()
    {
        bigPage();
        const QSize ideal = m_view->sceneIdealSize();
        // The margin is cut to whole pixels after scaling: 16 at a scale of 1, 20 at 1.25.
        const int m = int(16 * UnitUtil::dpiScale());
        QCOMPARE(qRound(m_scene->sceneRect().width()), ideal.width() - m);
        QCOMPARE(qRound(m_scene->sceneRect().height()), ideal.height() - m);
    }

    void programmaticScrollDoesNotReenter()
    {
        bigPage();
        // Notes at each bar movement whether the view is marked as syncing, which cannot be seen
        // once the call has returned.
        QList<bool> syncing;
        connect(m_view->horizontalScrollBar(), &QScrollBar::valueChanged, this,
                [&] { syncing << m_view->isScrollSyncing(); });
        connect(m_view->verticalScrollBar(), &QScrollBar::valueChanged, this,
                [&] { syncing << m_view->isScrollSyncing(); });
        const QRectF sr = m_scene->sceneRect();
        m_view->scrollToScenePoint(sr.width() * 0.3, sr.height() * 0.6);
        m_view->restorePageScroll();
        // An empty list would pass the next check too, so at least one movement must have been
        // recorded.
        QVERIFY(!syncing.isEmpty());
        QVERIFY(!syncing.contains(false));
        QVERIFY(!m_view->isScrollSyncing());
        const QPointF r = m_view->page()->scrollRatio();
        QVERIFY(qAbs(r.x() - 0.3) < 0.01);
        QVERIFY(qAbs(r.y() - 0.6) < 0.01);
    }

    void clampedScrollStoresReachedRatio()
    {
        bigPage();
        const QRectF sr = m_scene->sceneRect();
        m_view->scrollToScenePoint(0, 0);
        QCOMPARE(m_view->horizontalScrollBar()->value(), m_view->horizontalScrollBar()->minimum());
        const QPointF r = m_view->page()->scrollRatio();
        // The corner cannot be brought to the middle of the view, so the ratio of the point really
        // there is expected: with a viewport 600 wide and a scene 4000 wide, 300 / 4000 = 0.075
        // and not 0.
        const double wantX = qRound(m_view->viewport()->width() * 0.5) / sr.width();
        const double wantY = qRound(m_view->viewport()->height() * 0.5) / sr.height();
        QVERIFY2(qAbs(r.x() - wantX) < 0.005, qPrintable(QString::number(r.x())));
        QVERIFY2(qAbs(r.y() - wantY) < 0.005, qPrintable(QString::number(r.y())));
    }

    void userScrollStoresRatio()
    {
        bigPage();
        QScrollBar* h = m_view->horizontalScrollBar();
        // Moving the bar directly bypasses scrollToScenePoint, as dragging its handle does.
        h->setValue(h->maximum() / 2);
        const QRectF sr = m_scene->sceneRect();
        const QPointF c = m_view->mapToScene(QPoint(qRound(m_view->viewport()->width() * 0.5),
                                                    qRound(m_view->viewport()->height() * 0.5)));
        QVERIFY(qAbs(m_view->page()->scrollRatio().x() - c.x() / sr.width()) < 1e-6);
    }

    void eachPageKeepsItsRatio()
    {
        bigPage();
        JXDocument* doc = m_view->document();
        JXPage* first = m_view->page();
        JXPage* second = doc->createPage(-1);
        // The same rectangle as the first page, so the scene size read below serves for both.
        second->setPageRect(QRectF(-2000, -1500, 4000, 3000));
        const QRectF sr = m_scene->sceneRect();
        m_view->scrollToScenePoint(sr.width() * 0.25, sr.height() * 0.3);
        const int firstH = m_view->horizontalScrollBar()->value();

        m_view->setActivePage(second, false, false);
        m_view->fitSceneToIdealSize();
        m_view->scrollToScenePoint(sr.width() * 0.75, sr.height() * 0.7);
        // Unless the position differs here, finding the old one again later would prove nothing.
        QVERIFY(m_view->horizontalScrollBar()->value() != firstH);

        m_view->setActivePage(first, false, false);
        m_view->fitSceneToIdealSize();
        m_view->restorePageScroll();
        QCOMPARE(m_view->horizontalScrollBar()->value(), firstH);
        QVERIFY(qAbs(second->scrollRatio().x() - 0.75) < 0.01);
    }

    // Values are percentages. A step across 100 stops there, so 90 + 20 gives 100 and not 110, but
    // a step starting at 100 is taken whole. The ends are 10 and 400: 20 - 15 = 5 gives 10.
    void zoomSteps_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("expected");
        QTest::newRow("90 up stops at 100") << 90 << 20 << 100;
        QTest::newRow("110 down stops at 100") << 110 << -20 << 100;
        QTest::newRow("plain step") << 100 << 15 << 115;
        QTest::newRow("clamped at 400") << 390 << 30 << 400;
        QTest::newRow("at 400 nothing") << 400 << 15 << 400;
        QTest::newRow("at 10 nothing") << 10 << -15 << 10;
        QTest::newRow("20 down to 10") << 20 << -15 << 10;
    }
    void zoomSteps()
    {
        QFETCH(int, from);
        QFETCH(int, step);
        QFETCH(int, expected);
        bigPage();
        // Dividing by 100.0 avoids integer division, which would turn 90 / 100 into zero.
        m_view->page()->setZoomFactor(from / 100.0);
        m_view->zoomAtCursor(step, false);
        QCOMPARE(qRound(m_view->page()->zoomFactor() * 100), expected);
    }

    // A wheel step moves what is shown and paints the strip that comes into
    // view, not the whole canvas.
    void wheelPaintsOnlyTheUncoveredStrip()
    {
        bigPage();
        // Paints at once, so the recorder installed next sees nothing left over from the setup.
        m_view->viewport()->repaint();
        QRegion painted;
        PaintRecorder recorder(&painted);
        m_view->viewport()->installEventFilter(&recorder);
        const int before = m_view->verticalScrollBar()->value();
        const QPoint c(m_view->viewport()->width() / 2, m_view->viewport()->height() / 2);
        QWheelEvent ev(QPointF(c), QPointF(m_view->viewport()->mapToGlobal(c)), QPoint(), QPoint(0, -120),
                       Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(m_view->viewport(), &ev);
        const int moved = m_view->verticalScrollBar()->value() - before;
        QVERIFY(moved > 0);
        // The paint event arrives through the event loop, so the check has to wait for it.
        QTRY_VERIFY(!painted.isEmpty());
        const int h = m_view->viewport()->height();
        QVERIFY2(moved < h / 2, qPrintable(QString::number(moved)));
        // The last row of the view is h - 1. A move of 60 rows has to reach it while painting at
        // most 62.
        QCOMPARE(painted.boundingRect().bottom(), h - 1);
        QVERIFY2(painted.boundingRect().height() <= moved + 2,
                 qPrintable(QStringLiteral("%1 of %2 rows painted after %3").arg(painted.boundingRect().height()).arg(h).arg(moved)));
    }

    void ctrlWheelZooms()
    {
        bigPage();
        // From 95, a step of more than five would pass 100, so the wheel shows the same stop as
        // zoomSteps.
        m_view->page()->setZoomFactor(0.95);
        const QPoint c(m_view->viewport()->width() / 2, m_view->viewport()->height() / 2);
        QWheelEvent ev(QPointF(c), QPointF(m_view->viewport()->mapToGlobal(c)), QPoint(), QPoint(0, 120),
                       Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(m_view->viewport(), &ev);
        QCOMPARE(qRound(m_view->page()->zoomFactor() * 100), 100);
    }

    void hiddenScrollbarAction()
    {
        QAction act;
        act.setCheckable(true);
        act.setChecked(true);
        connect(&act, &QAction::triggered, m_view, &MdiView::hiddenScrollbar);
        act.trigger();   // unchecks: bars shown
        QCOMPARE(m_view->horizontalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
        act.trigger();   // checked: bars hidden
        QCOMPARE(m_view->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QCOMPARE(m_view->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QVERIFY(!JXConfig::instance().showScrollBars);
        // The configuration is one object for the whole process, so the setting is put back for
        // later tests.
        JXConfig::instance().showScrollBars = true;
    }

    void centresMainTopic()
    {
        bigPage();
        // Starts from the corner, so that the topic is not in the middle already.
        m_view->scrollToScenePoint(0, 0);
        m_view->scrollToMainTopic(m_view->page());
        m_view->restorePageScroll();
        JXMMShape* main = m_view->page()->centerTopic(true);
        QVERIFY(main);
        const QPoint p = m_view->pageToViewport(main->rect().center());
        QVERIFY(m_view->viewport()->rect().contains(p));
    }
};

QTEST_MAIN(TestCanvasScroll)
#include "test_canvas_scroll.moc"
