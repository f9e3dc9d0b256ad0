/*
 * Checks the slider's scaled style sheet text and its reaction to simulated mouse clicks on the
 * groove and the handle. The sheet is compared piece by piece for three scale rates. The mouse
 * tests show a slider 400 pixels wide, wait until it is exposed, and then send events at points
 * taken from the slider's own groove and handle rectangles, so no pixel position is hard-coded.
 */
#include "CustomSlider.h"

#include <QSignalSpy>
#include <QtTest>

class TestSlider : public QObject
{
    Q_OBJECT
private slots:
    void styleSheetSizes_data();
    void styleSheetSizes();
    void grooveClickJumpsOnRelease();
    void clickAtCurrentValueEmitsNothing();
    void rightClickDoesNotJump();
    void releaseAfterHandlePressDoesNotJump();

private:
    // Rounding up keeps the point from falling left of the exact fraction. With a groove 390
    // pixels wide, 0.75 gives 292.5: pixel 293 lies just past 75%, while 292 would lie just short
    // of it and could give the value 74.
    static QPoint groovePoint(CustomSlider& slider, double fraction)
    {
        const QRect g = slider.grooveRect();
        return QPoint(g.left() + int(std::ceil(fraction * g.width())), g.center().y());
    }
};

void TestSlider::styleSheetSizes_data()
{
    QTest::addColumn<double>("rate");
    QTest::addColumn<QStringList>("parts");
    QTest::newRow("100%") << 1.0
                          << QStringList{"height: 4px;", "sub-page:horizontal{background:rgb(1, 126, 255); border-radius: 2px;}",
                                         "width: 8px; border-radius: 6px;", "margin: -4px 0px; border: 2px solid #57A3F3;",
                                         "width: 12px; border-radius: 9px;", "margin: -7px 0px; border: 3px solid #57A3F3;",
                                         "!enabled{border: 2px solid rgb(204, 204, 204);}"};
    // Scaled sizes are cut to whole pixels toward zero: at 1.5 the radius 9 becomes 13.5 and then
    // 13, the margin -7 becomes -10, and the border 3 becomes 4.
    QTest::newRow("150%") << 1.5
                          << QStringList{"height: 6px;", "border-radius: 3px;}", "width: 12px; border-radius: 9px;",
                                         "margin: -6px 0px; border: 3px", "width: 18px; border-radius: 13px;",
                                         "margin: -10px 0px; border: 4px"};
    QTest::newRow("200%") << 2.0
                          << QStringList{"height: 8px;", "width: 16px; border-radius: 12px;", "margin: -8px 0px;",
                                         "width: 24px; border-radius: 18px;", "margin: -14px 0px; border: 6px"};
}

void TestSlider::styleSheetSizes()
{
    QFETCH(double, rate);
    QFETCH(QStringList, parts);
    const QString sheet = CustomSlider::styleSheetFor(rate);
    for (const QString& part : parts)
        QVERIFY2(sheet.contains(part), qPrintable(part + " missing in " + sheet));
}

void TestSlider::grooveClickJumpsOnRelease()
{
    CustomSlider slider(Qt::Horizontal);
    slider.setRange(0, 100);
    slider.resize(400, slider.height());
    slider.show();
    QVERIFY(QTest::qWaitForWindowExposed(&slider));
    QSignalSpy released(&slider, &QSlider::sliderReleased);
    const QPoint at = groovePoint(slider, 0.75);
    QTest::mousePress(&slider, Qt::LeftButton, Qt::NoModifier, at);
    // The press alone must leave the value at 0; the jump belongs to the release.
    QCOMPARE(slider.value(), 0);
    QTest::mouseRelease(&slider, Qt::LeftButton, Qt::NoModifier, at);
    QCOMPARE(slider.value(), 75);
    QCOMPARE(released.count(), 1);
}

void TestSlider::clickAtCurrentValueEmitsNothing()
{
    CustomSlider slider(Qt::Horizontal);
    slider.setRange(0, 10);
    slider.setValue(7);
    slider.resize(400, slider.height());
    slider.show();
    QVERIFY(QTest::qWaitForWindowExposed(&slider));
    QSignalSpy released(&slider, &QSlider::sliderReleased);
    QSignalSpy changed(&slider, &QSlider::valueChanged);
    // 0.79 of the range 0 to 10 is 7.9, so the position must be truncated to 7, not rounded to 8.
    const QPoint at = groovePoint(slider, 0.79); // still 7, beside the handle
    QVERIFY(!slider.handleRect().contains(at));
    QTest::mouseClick(&slider, Qt::LeftButton, Qt::NoModifier, at);
    QCOMPARE(slider.value(), 7);
    QCOMPARE(released.count(), 0);
    QCOMPARE(changed.count(), 0);
}

void TestSlider::rightClickDoesNotJump()
{
    CustomSlider slider(Qt::Horizontal);
    slider.setRange(0, 100);
    slider.setPageStep(10);
    slider.resize(400, slider.height());
    slider.show();
    QVERIFY(QTest::qWaitForWindowExposed(&slider));
    QTest::mouseClick(&slider, Qt::RightButton, Qt::NoModifier, groovePoint(slider, 0.75));
    // The base class may answer a right click with one page step, so 0 and 10 both pass. A jump to
    // the clicked place would give about 75.
    QVERIFY2(slider.value() == 0 || slider.value() == 10, qPrintable(QString::number(slider.value())));
}

void TestSlider::releaseAfterHandlePressDoesNotJump()
{
    CustomSlider slider(Qt::Horizontal);
    slider.setRange(0, 100);
    slider.resize(400, slider.height());
    slider.show();
    QVERIFY(QTest::qWaitForWindowExposed(&slider));
    const QPoint handle = slider.handleRect().center();
    QTest::mousePress(&slider, Qt::LeftButton, Qt::NoModifier, handle);
    // No move is sent between press and release, so only a wrongly triggered groove jump could
    // change the value here.
    QTest::mouseRelease(&slider, Qt::LeftButton, Qt::NoModifier, groovePoint(slider, 0.75));
    QCOMPARE(slider.value(), 0);
}

// The Q_OBJECT class is declared in a .cpp, so its moc output has to be included below for the
// program to link.
QTEST_MAIN(TestSlider)
#include "test_widgets_slider.moc"
