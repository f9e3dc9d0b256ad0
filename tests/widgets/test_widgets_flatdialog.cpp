/*
 * Checks FlatDialog at two levels: the hit test as a plain calculation from point and size, and
 * live dialogs that are hovered, pressed, dragged and closed. The live tests all use a 400 x 300
 * window, so the points can be read against one set of borders. For closing, a hover comes first,
 * then press and release, and the signals are recorded in the order they arrive.
 */
#include <QtTest>

#include <QPushButton>

#include "FlatDialog.h"
#include "UnitUtil.h"
#include "widgets_fixture.h"

class TestFlatDialog : public QObject
{
    Q_OBJECT
private slots:
    // Bands along the border answer 10 to 17, which agree with the Windows non-client hit codes; 1
    // is the plain inside and 0 leaves the point to a child. Corners win over edges: (3, 3) lies
    // in both the left and the top band and gives 13.
    void hitTest_data()
    {
        QTest::addColumn<QPoint>("pos");
        QTest::addColumn<bool>("resizable");
        QTest::addColumn<bool>("overChild");
        QTest::addColumn<int>("code");
        const int w = 400, h = 300;
        QTest::newRow("top left corner") << QPoint(3, 3) << true << false << 13;
        QTest::newRow("bottom middle") << QPoint(w / 2, h - 3) << true << false << 15;
        // Column 0 does not belong to the band: x 0 gives 1, while x 3 at the same height gives
        // 10.
        QTest::newRow("left edge itself") << QPoint(0, h / 2) << true << false << 1;
        QTest::newRow("left band") << QPoint(3, h / 2) << true << false << 10;
        QTest::newRow("right band") << QPoint(w - 3, h / 2) << true << false << 11;
        QTest::newRow("top band") << QPoint(w / 2, 3) << true << false << 12;
        QTest::newRow("top right") << QPoint(w - 2, 2) << true << false << 14;
        QTest::newRow("bottom left") << QPoint(2, h - 2) << true << false << 16;
        QTest::newRow("bottom right") << QPoint(w - 2, h - 2) << true << false << 17;
        QTest::newRow("inside") << QPoint(w / 2, h / 2) << true << false << 1;
        QTest::newRow("not resizable") << QPoint(3, 3) << false << false << 1;
        // The same point as the first row, so a child beneath it is shown to override the resize
        // corner.
        QTest::newRow("over child") << QPoint(3, 3) << true << true << 0;
    }
    void hitTest()
    {
        QFETCH(QPoint, pos);
        QFETCH(bool, resizable);
        QFETCH(bool, overChild);
        QFETCH(int, code);
        // The static overload needs no window; the 1.0 is the scale, so the rows are in unscaled
        // pixels.
        QCOMPARE(FlatDialog::hitTest(pos, QSize(400, 300), resizable, 1.0, overChild), code);
    }

    // The member overload finds out by itself whether a child lies under the point.
    void childNearEdgeAnswersAsChild()
    {
        FlatDialog dialog;
        dialog.setResizable(true);
        dialog.resize(400, 300);
        auto* child = new QPushButton("x", &dialog);
        // Covers x 0 to 49 and y 100 to 129, so (3, 110) is on the button and (3, 200) is in the
        // left band below it.
        child->setGeometry(0, 100, 50, 30);
        QCOMPARE(dialog.hitTest(QPoint(3, 110)), int(FlatDialog::NotHandled));
        QCOMPARE(dialog.hitTest(QPoint(3, 200)), int(FlatDialog::HitLeft));
    }

    // The rows sit on both sides of each limit. The strip still drags at y 30 but not at 31, and
    // the close area starts at width - 41: x 358 drags, x 359 does not.
    void dragStart_data()
    {
        QTest::addColumn<QPoint>("pos");
        QTest::addColumn<int>("button");
        QTest::addColumn<bool>("drags");
        QTest::newRow("edge of strip") << QPoint(400 - 42, 30) << int(Qt::LeftButton) << true;
        QTest::newRow("close area") << QPoint(400 - 41, 10) << int(Qt::LeftButton) << false;
        QTest::newRow("below strip") << QPoint(100, 31) << int(Qt::LeftButton) << false;
        QTest::newRow("right button") << QPoint(100, 10) << int(Qt::RightButton) << false;
    }
    void dragStart()
    {
        QFETCH(QPoint, pos);
        QFETCH(int, button);
        QFETCH(bool, drags);
        FlatDialog dialog;
        dialog.resize(400, 300);
        dialog.show();
        QTest::mousePress(&dialog, Qt::MouseButton(button), Qt::NoModifier, pos);
        QCOMPARE(dialog.isDragging(), drags);
        QTest::mouseRelease(&dialog, Qt::MouseButton(button), Qt::NoModifier, pos);
        // Holds for every row: a release ends a drag and does not start one where the press did
        // not.
        QVERIFY(!dialog.isDragging());
    }

    void dragMovesWindow()
    {
        FlatDialog dialog;
        dialog.resize(400, 300);
        dialog.move(100, 100);
        dialog.show();
        // Waits until the window is on screen, so a placement made by the window system is already
        // part of start.
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        const QPoint start = dialog.pos();
        QTest::mousePress(&dialog, Qt::LeftButton, Qt::NoModifier, QPoint(50, 10));
        // The global point is computed before the dialog moves. The travel from (50, 10) to (80,
        // 30) is (30, 20), which is what the window must move by.
        QMouseEvent move(QEvent::MouseMove, QPoint(80, 30), dialog.mapToGlobal(QPoint(80, 30)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&dialog, &move);
        QCOMPARE(dialog.pos(), start + QPoint(30, 20));
    }

    // beforeHide is for work needed while the dialog is still up. QDialog emits rejected after
    // hiding, so whoever listens to closeClicked finds the dialog already closed.
    void closeButtonOrder()
    {
        FlatDialog dialog;
        dialog.resize(400, 300);
        dialog.show();
        QStringList order;
        connect(&dialog, &FlatDialog::beforeHide, [&] { order << "beforeHide"; });
        connect(&dialog, &QDialog::rejected, [&] { order << "rejected"; });
        connect(&dialog, &FlatDialog::closeClicked, [&] { order << "closeClicked"; });
        // x 380 is past the start of the close area at 359, and y 14 is inside the strip.
        const QPoint close(400 - 20, 14);
        moveTo(&dialog, close);
        QVERIFY(dialog.isCloseHovered());
        QTest::mousePress(&dialog, Qt::LeftButton, Qt::NoModifier, close);
        QTest::mouseRelease(&dialog, Qt::LeftButton, Qt::NoModifier, close);
        QCOMPARE(order, QStringList({"beforeHide", "rejected", "closeClicked"}));
        QVERIFY(!dialog.isVisible());
    }

    void movingOffCloseDoesNotClose()
    {
        FlatDialog dialog;
        dialog.resize(400, 300);
        dialog.show();
        QSignalSpy spy(&dialog, &FlatDialog::closeClicked);
        moveTo(&dialog, QPoint(380, 14));
        QTest::mousePress(&dialog, Qt::LeftButton, Qt::NoModifier, QPoint(380, 14));
        // Left is passed as held, making this a drag off the square rather than a new hover; the
        // release outside must then cancel the close.
        moveTo(&dialog, QPoint(200, 150), Qt::LeftButton);
        QTest::mouseRelease(&dialog, Qt::LeftButton, Qt::NoModifier, QPoint(200, 150));
        QCOMPARE(spy.count(), 0);
        QVERIFY(dialog.isVisible());
    }

    void noCloseButton()
    {
        // The second constructor argument takes the close button away, so the point that closes
        // other dialogs neither hovers nor clicks.
        FlatDialog dialog(nullptr, true);
        dialog.resize(400, 300);
        dialog.show();
        QSignalSpy spy(&dialog, &FlatDialog::closeClicked);
        moveTo(&dialog, QPoint(380, 14));
        QVERIFY(!dialog.isCloseHovered());
        QTest::mouseClick(&dialog, Qt::LeftButton, Qt::NoModifier, QPoint(380, 14));
        QCOMPARE(spy.count(), 0);
    }

    void titleSetsWindowTitle()
    {
        FlatDialog dialog;
        dialog.setTitle("Formula editor");
        QCOMPARE(dialog.windowTitle(), QString("Formula editor"));
        QCOMPARE(dialog.title(), QString("Formula editor"));
        // Masked to the two flags of interest, since others may be set as well. Qt::Dialog
        // contains the Qt::Window bit, so a dialog type passes too.
        QCOMPARE(int(dialog.windowFlags() & (Qt::Window | Qt::FramelessWindowHint)),
                 int(Qt::Window | Qt::FramelessWindowHint));
    }
};

QTEST_MAIN(TestFlatDialog)
#include "test_widgets_flatdialog.moc"
