// Canvas view construction, call-backs and page geometry.
#include <QDir>
#include <QGraphicsScene>
#include <QTextEdit>
#include <QtTest>

#include "JXConfig.h"
#include "JXDocument.h"
#include "JXMMShape.h"
#include "JXPage.h"
#include "JXText.h"
#include "MdiView.h"
#include "canvas_fixture.h"
#include "TextLabel.h"
#include "RibbonToolTip.h"
#include "TestSupport.h"
#include "UnitUtil.h"

// Each test slot runs against a canvas opened by init() and closed by cleanup(), so scroll, zoom
// and documents from one test do not reach the next. Static state such as JXText::s_richEdit and
// the JXConfig singleton does outlive a single test.
class TestCanvasView : public QObject
{
    Q_OBJECT
private:
    // Declared before the canvas, so it is constructed first and destroyed last.
    TestConfigDir m_config;
    StandaloneCanvas m_canvas;
    QGraphicsScene* m_scene = nullptr;
    MdiView* m_view = nullptr;

private slots:
    void init()
    {
        // The pointers below are copied after open() has succeeded; they belong to m_canvas and
        // are not deleted here.
        QVERIFY(m_canvas.open(640, 480));
        m_scene = m_canvas.scene;
        m_view = m_canvas.view;
    }
    void cleanup() { m_canvas.close(); }

    void sharedEditorCreatedOnce()
    {
        QTextEdit* ed = JXText::s_richEdit;
        QVERIFY(ed);
        QCOMPARE(ed->objectName(), QStringLiteral("RichEdit"));
        QVERIFY(ed->isHidden());
        QVERIFY(ed->signalsBlocked());
        // The scene is declared before the second view, so the view is destroyed first. Building
        // that view must leave the static editor pointer unchanged.
        QGraphicsScene scene2;
        MdiView second(&scene2, nullptr);
        QCOMPARE(JXText::s_richEdit, ed);
        QCOMPARE(m_view->focusProxy(), static_cast<QWidget*>(m_view->inputAnchor()));
    }

    void userNameWithoutAccount()
    {
        const QString home = QStandardPaths::writableLocation(QStandardPaths::HomeLocation);
        // The expected name is the last non-empty part of the home path: "/home/user" gives
        // "user", with or without a trailing slash.
        QCOMPARE(m_view->currentUserName(), home.split(QLatin1Char('/'), Qt::SkipEmptyParts).last());
    }

    void atMostTwoHintToolTips()
    {
        m_view->showHintToolTip(QPointF(100, 100), QStringLiteral("one"));
        QCOMPARE(m_view->hintToolTipCount(), 1);
        m_view->showHintToolTip(QPointF(100, 100), QStringLiteral("two"));
        QCOMPARE(m_view->hintToolTipCount(), 2);
        // Hiding the visible tip does not give its turn back: the count stays at 2 and the third
        // text must not appear.
        Qtitan::RibbonToolTip::hideToolTip();
        m_view->showHintToolTip(QPointF(100, 100), QStringLiteral("three"));
        QCOMPARE(m_view->hintToolTipCount(), 2);
        // The visibility check comes first, so instance() is read just when a tip is showing.
        QVERIFY(!Qtitan::RibbonToolTip::isToolTipVisible()
                || Qtitan::RibbonToolTip::instance()->text() != QStringLiteral("three"));
    }

    // With no scene, each conversion must return an empty or zero value instead of reaching
    // through the null pointer.
    void geometryWithoutScene()
    {
        MdiView bare(nullptr, nullptr);
        QCOMPARE(bare.sceneSize(), QSizeF(0, 0));
        QCOMPARE(bare.visibleSceneRect(), QRect());
        QCOMPARE(bare.ratioToPagePoint(0.5, 0.5), QPointF(0, 0));
        QCOMPARE(bare.viewportRectToPage(QRect(0, 0, 10, 10)), QRectF());
    }

    void pageAndViewportRoundTrip()
    {
        m_view->newDocument(QString());
        m_view->page()->setZoomFactor(1.5);
        m_view->fitSceneToIdealSize();
        const QRectF page(40, -30, 120, 60);
        const QRectF vp = m_view->pageRectToViewport(page);
        // toRect() rounds each edge by up to half a pixel, about 0.33 page units at zoom 1.5 and a
        // DPI scale of 1. The check below therefore allows a difference under 1.
        const QRectF back = m_view->viewportRectToPage(vp.toRect());
        QVERIFY2(qAbs(back.left() - page.left()) < 1 && qAbs(back.top() - page.top()) < 1,
                 qPrintable(QStringLiteral("%1,%2").arg(back.left()).arg(back.top())));
        // width and height stay in the unit they were given in
        QCOMPARE(vp.size(), m_view->pageToScene(page).size());
    }

    void visiblePageRectExcludesIdeaPanel()
    {
        m_view->newDocument(QString());
        QWidget panel(m_view);
        panel.resize(200, 100);
        m_view->setIdeaPanel(&panel);
        const QRect normal = m_view->visiblePageRect(false);
        m_view->showFullScreen();
        // The window system may apply the full-screen state later, so the check is repeated while
        // events are processed.
        QTRY_VERIFY(m_view->isFullScreen());
        const double s = UnitUtil::dpiScale();
        const QRect full = m_view->visiblePageRect(false);
        const QRect fromOrigin = m_view->visiblePageRect(true);
        const double scale = m_view->page()->zoomFactor() * s;
        // The panel takes its 200 pixels less 10 scaled ones. At a DPI scale of 1 the cut is 190,
        // so a viewport 1000 wide at zoom 1 leaves 810 page units.
        const int cut = int(200 - 10 * s);
        QCOMPARE(full.width(), qRound((m_view->viewport()->width() - cut) / scale));
        // With true passed, the width is the plain viewport width: no panel cut and no division by
        // the scale.
        QCOMPARE(fromOrigin.width(), m_view->viewport()->width());
        JXConfig::instance().showIdeaPanel = false;
        QCOMPARE(m_view->visiblePageRect(false).width(), qRound(m_view->viewport()->width() / scale));
        JXConfig::instance().showIdeaPanel = true;
        // The panel is a local object, so the view must let go of it before this function returns.
        m_view->setIdeaPanel(nullptr);
        m_view->showNormal();
        Q_UNUSED(normal);
    }

    void cornerPointsInsideView()
    {
        m_view->newDocument(QString());
        QPointF br;
        // The top left corner is the return value; the bottom right one is written to br.
        const QPointF tl = m_view->viewportCornerPoints(br);
        QVERIFY(tl.x() < br.x());
        QVERIFY(tl.y() < br.y());
        const QRect vis = m_view->visiblePageRect(false);
        QVERIFY(qAbs(tl.x() - vis.left()) < 5);
    }

    void paintDrawsMainTopic()
    {
        m_view->newDocument(QString());
        m_view->fitSceneToIdealSize();
        m_view->scrollToMainTopic(m_view->page());
        m_view->restorePageScroll();
        const QImage img = m_view->viewport()->grab().toImage();
        JXMMShape* main = m_view->page()->centerTopic(true);
        QVERIFY(main);
        // Clipping to the image keeps each coordinate passed to pixel() valid when the topic
        // reaches past the viewport.
        const QRect r = m_view->pageRectToViewport(main->rect()).toRect().intersected(img.rect());
        QVERIFY(!r.isEmpty());
        // Some pixel of the main topic differs from the page background.
        const QRgb bg = img.pixel(2, 2);
        bool found = false;
        // Every second pixel in both directions is sampled, and both loops stop at the first
        // difference. The bounds use <= because QRect's bottom() and right() are still inside the
        // rectangle.
        for (int y = r.top(); y <= r.bottom() && !found; y += 2)
            for (int x = r.left(); x <= r.right() && !found; x += 2)
                found = img.pixel(x, y) != bg;
        QVERIFY(found);
    }

    void repaintSkippedWhileSuspended()
    {
        m_view->newDocument(QString());
        m_view->repaintView();
        const QRectF covered = m_view->m_coveredPageRect;
        // Shows that a normal repaint fills the rectangle, without which the empty result further
        // down would prove nothing.
        QVERIFY(!covered.isEmpty());
        m_view->m_updatesSuspended = true;
        m_view->m_coveredPageRect = QRectF();
        m_view->repaintView();
        QVERIFY(m_view->m_coveredPageRect.isEmpty());
        m_view->m_updatesSuspended = false;
    }

    void typedTextCommittedOnResize()
    {
        m_view->newDocument(QString());
        JXMMShape* main = m_view->page()->centerTopic(true);
        // Sets the text being edited directly, without going through mouse or key events.
        m_view->m_editText = main->text();
        m_view->inputAnchor()->setText(QStringLiteral("Hello"));
        // The size must differ from the 640 by 480 of init(), or no resize would take place.
        m_view->resize(700, 500);
        QCoreApplication::processEvents();
        // The typed text has to move, not be copied: the input field ends up empty and the topic
        // holds the word.
        QVERIFY(m_view->inputAnchor()->text().isEmpty());
        QVERIFY2(main->text()->plainText().contains(QStringLiteral("Hello")), qPrintable(main->text()->plainText()));
    }
};

QTEST_MAIN(TestCanvasView)
#include "test_canvas_view.moc"
