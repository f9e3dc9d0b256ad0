// Where the canvas view shows the map: it brings the topic chosen with the
// keys, or being edited, into view (and stays put while it is shown), and
// "Whole Page" centres the map.
#include <QScopeGuard>
#include <QScrollBar>
#include <QSpinBox>
#include <QToolButton>
#include <QtTest>

#include "DocumentCommands.h"
#include "JXLayoutMindmap.h"
#include "JXMMShape.h"
#include "JXText.h"
#include "TestConfigDir.h"
#include "UnitUtil.h"
#include "canvas_fixture.h"
#include "MainWindow.h"

class TestCanvasPlacement : public QObject
{
    Q_OBJECT
private:
    TestConfigDir m_config;
    CanvasFixture* m_f = nullptr;
    JXMMShape* m_root = nullptr;
    JXMMShape* m_branch = nullptr;

    MdiView& view() { return m_f->view; }
    QPoint scroll() { return QPoint(view().horizontalScrollBar()->value(), view().verticalScrollBar()->value()); }
    QRectF onScreen(const QRectF& pageRect) { return view().pageRectToViewport(pageRect); }
    bool shown(JXOpeObject* o) { return QRectF(view().viewport()->rect()).contains(onScreen(o->rect())); }
    JXMMShape* selected() { return view().activeMMShape(); }
    void key(Qt::Key k) { QTest::keyClick(&view(), k); }

    // One main topic with a branch of n sub-topics, far longer than the view is high.
    void buildBranch(int n)
    {
        m_branch = m_root->addSubTopic(nullptr, false, false);
        for (int i = 0; i < n; ++i)
            m_branch->addSubTopic(nullptr, false, false)->text()->setPlainText(QStringLiteral("Topic %1").arg(i));
        JXLayoutMindmap::reLayoutMindMap(m_f->page());
        view().fitSceneToIdealSize();
        view().scrollToMainTopic(m_f->page());
    }

private slots:
    void init()
    {
        m_f = new CanvasFixture;
        m_f->window.resize(1200, 800);
        m_f->window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&m_f->window));
        m_root = m_f->page()->centerTopic(true);
        view().setFocus();
    }
    void cleanup()
    {
        view().endEditing();
        delete m_f;
        m_f = nullptr;
    }

    void keysKeepTheSelectionInView()
    {
        buildBranch(150);
        view().selectObject(m_branch->subShapeAt(0), true);
        QVERIFY(shown(selected()));
        // Walking down the branch leaves the first screen; every step stays shown,
        // and steps onto topics already shown leave the view where it is.
        bool scrolled = false;
        for (int i = 1; i < 60; ++i) {
            const QPoint before = scroll();
            const bool wasShown = shown(m_branch->subShapeAt(i));
            key(Qt::Key_Down);
            QCOMPARE(selected(), m_branch->subShapeAt(i));
            QVERIFY2(shown(selected()), qPrintable(QStringLiteral("step %1").arg(i)));
            if (wasShown)
                QCOMPARE(scroll(), before);
            scrolled = scrolled || scroll() != before;
        }
        QVERIFY(scrolled);
    }

    void shownSelectionDoesNotMoveTheView_data()
    {
        QTest::addColumn<int>("target");
        QTest::newRow("main topic") << -1;
        QTest::newRow("branch") << 0;
        QTest::newRow("sub-topic beside the branch") << 1;
    }
    void shownSelectionDoesNotMoveTheView()
    {
        QFETCH(int, target);
        buildBranch(150);
        JXMMShape* t = target < 0 ? m_root : target == 0 ? m_branch : m_branch->subShapeAt(75);
        view().scrollPageRectIntoView(t->rect());
        QVERIFY(shown(t));
        const QPoint before = scroll();
        view().selectObject(t, true);
        QCOMPARE(scroll(), before);
    }

    void newTopicIsEditedInView()
    {
        buildBranch(150);
        view().selectObject(m_branch, true);
        const QPoint before = scroll();
        key(Qt::Key_Tab);
        JXMMShape* added = m_branch->subShapeAt(m_branch->subShapeNum() - 1);
        QCOMPARE(selected(), added);
        QVERIFY(shown(added));
        QVERIFY(scroll() != before);
        key(Qt::Key_F2);
        // The edit starts where it is shown and scrolling there did not end it.
        QVERIFY(view().isEditting());
        QVERIFY(shown(added));
    }

    void wholePageCentresTheMap_data()
    {
        QTest::addColumn<int>("topics");
        QTest::newRow("tall map") << 150;
        QTest::newRow("map beyond the smallest zoom") << 1500;
    }
    void wholePageCentresTheMap()
    {
        QFETCH(int, topics);
        buildBranch(topics);
        static_cast<MainWindow&>(m_f->window).fitToWindow(false);
        const double zoom = m_f->page()->zoomFactor();
        // The controls show the zoom the page has.
        QCOMPARE(static_cast<MainWindow&>(m_f->window).zoomField()->value(), qRound(zoom * 100));
        QCOMPARE(static_cast<MainWindow&>(m_f->window).zoomButton()->text(), QStringLiteral("%1%").arg(qRound(zoom * 100)));
        // The map's middle is the view's middle, on both axes.
        const QPointF middle = onScreen(m_f->page()->getOutline2(0x4F)).center();
        const QPointF viewMiddle = QRectF(view().viewport()->rect()).center();
        QVERIFY2(qAbs(middle.x() - viewMiddle.x()) < 12 && qAbs(middle.y() - viewMiddle.y()) < 12,
                 qPrintable(QStringLiteral("map middle %1,%2 in a view of %3 x %4")
                                .arg(middle.x()).arg(middle.y())
                                .arg(view().viewport()->width()).arg(view().viewport()->height())));
    }

    // A small map with topics left and right of its main topic: both fits
    // show every topic whole, centred across the view.
    // The screen's scale need not be a quarter step: the canvas draws with
    // the scale itself.
    void fitsShowTheWholeSmallMap_data()
    {
        QTest::addColumn<bool>("wholePage");
        QTest::addColumn<double>("screenScale");
        QTest::newRow("Whole Page") << true << 1.0;
        QTest::newRow("Page Width") << false << 1.0;
        QTest::newRow("Whole Page, screen at 1.1") << true << 1.1;
        QTest::newRow("Page Width, screen at 1.1") << false << 1.1;
    }
    void fitsShowTheWholeSmallMap()
    {
        QFETCH(bool, wholePage);
        QFETCH(double, screenScale);
        UnitUtil::initScreen(96 * screenScale, 1.0, QSize(1920, 1080));
        const auto rescale = qScopeGuard([] { UnitUtil::initFromPrimaryScreen(); });
        QCOMPARE(UnitUtil::dpiScale(), screenScale);
        m_f->window.resize(1920, 1080);
        QTRY_VERIFY(view().viewport()->width() > 1000);
        // The first blank map of a run: its welcome text and three hints.
        m_f->frame.commands<DocumentCommands>()->addFirstMapHints(false, true);
        QList<JXMMShape*> topics{m_root};
        for (int i = 0; i < m_root->subShapeNum(); ++i)
            topics << m_root->subShapeAt(i);
        QCOMPARE(topics.size(), 4);
        view().fitSceneToIdealSize();
        view().scrollToMainTopic(m_f->page());
        QRectF map;
        for (JXMMShape* t : topics)
            map |= t->rect();
        QVERIFY2(map.left() < m_root->rect().left() && map.right() > m_root->rect().right(), "topics on both sides");
        auto& window = static_cast<MainWindow&>(m_f->window);
        for (int press = 0; press < 2; ++press) {
            if (wholePage)
                window.fitToWindow(false);
            else
                window.zoomFitToWidth();
            const QRectF shown = QRectF(view().viewport()->rect());
            for (JXMMShape* t : topics)
                QVERIFY2(shown.contains(onScreen(t->rect())),
                         qPrintable(QStringLiteral("%1 at %2,%3 %4 x %5 in a view of %6 x %7, zoom %8")
                                        .arg(t->plainText())
                                        .arg(onScreen(t->rect()).left()).arg(onScreen(t->rect()).top())
                                        .arg(onScreen(t->rect()).width()).arg(onScreen(t->rect()).height())
                                        .arg(shown.width()).arg(shown.height()).arg(m_f->page()->zoomFactor())));
            QVERIFY(qAbs(onScreen(map).center().x() - shown.center().x()) < 12);
        }
    }
};

QTEST_MAIN(TestCanvasPlacement)
#include "test_canvas_placement.moc"
