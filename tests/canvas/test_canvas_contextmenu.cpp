// A right-button release on the canvas opens the menu of what lies under it.
#include <QApplication>
#include <QMenu>
#include <QTimer>
#include <QtTest>

#include "JXMMShape.h"
#include "JXMark.h"
#include "JXMarkSheet.h"
#include "JXText.h"
#include "JXTool.h"
#include "canvas_fixture.h"

// Builds a small map with a root, one topic and a mark on it, then right-clicks the topic, the
// mark and the empty page. rightClick() sends real mouse events to the viewport and tells the
// menus apart by object name.
class TestCanvasContextMenu : public QObject
{
    Q_OBJECT
private:
    // Right-clicks the page point and returns the object name of the menu
    // that opened (closed again at once), or "" when none did.
    static QString rightClick(CanvasFixture& f, QPointF pagePoint)
    {
        QString shown;
        // A menu run with exec() would hold up the mouse release until it is closed. The timer
        // still fires in the menu's own event loop, notes the name and closes it.
        QTimer closer;
        closer.setInterval(10);
        QObject::connect(&closer, &QTimer::timeout, [&] {
            if (QWidget* popup = QApplication::activePopupWidget()) {
                shown = popup->objectName();
                popup->close();
            }
        });
        closer.start();
        f.view.viewUpdateClient(true);
        const QPoint at = f.view.pageToViewport(pagePoint);
        QTest::mousePress(f.view.viewport(), Qt::RightButton, {}, at);
        QTest::mouseRelease(f.view.viewport(), Qt::RightButton, {}, at);
        closer.stop();
        return shown;
    }

private slots:
    void menuOfWhatIsClicked()
    {
        CanvasFixture f;
        f.window.resize(1000, 700);
        f.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.window));
        JXMarkSheet::getInstance().createBuiltInGroups();
        JXMMShape* root = f.page()->centerTopic(true);
        // insertSubTopic() takes no target, so the root is selected first; the same goes for the
        // topic and insertMark().
        f.view.selectObject(root, false);
        JXMMShape* topic = f.view.insertSubTopic();
        topic->text()->setPlainText(QStringLiteral("Topic"));
        f.view.selectObject(topic, false);
        QVERIFY(f.view.insertMark(QStringLiteral("flag"), QStringLiteral("red"), true));
        JXMark* mark = topic->findMark(QStringLiteral("flag"), QStringLiteral("red"));
        QVERIFY(mark);

        QCOMPARE(rightClick(f, topic->rect().center() + QPointF(topic->rect().width() / 4, 0)),
                 QStringLiteral("m_shapeMenu"));
        // The mark's place inside the topic, as the hit test finds it.
        QPointF onMark;
        // Walks along the topic's middle line in steps of 1 until the hit test returns the mark,
        // then goes 2 further in, off its edge.
        const QRectF box = topic->rect();
        for (double x = box.left(); x < box.right() && onMark.isNull(); x += 1)
            if (f.view.tool()->getTopObjectAt(QPointF(x, box.center().y()), true) == mark)
                onMark = QPointF(x + 2, box.center().y());
        QVERIFY(!onMark.isNull());
        QCOMPARE(rightClick(f, onMark), QStringLiteral("markContextMenu"));
        QCOMPARE(rightClick(f, root->rect().center() - QPointF(0, 200)), QStringLiteral("pageContextMenu"));
        QVERIFY(!f.view.selection());
    }
};

QTEST_MAIN(TestCanvasContextMenu)
#include "test_canvas_contextmenu.moc"
