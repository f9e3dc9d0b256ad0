// Fills as the format dialogs make them: gradient and pattern painting,
// theme recolouring of a paint, and what a selection reports of its fill.
#include <QtTest>

#include <QPainter>

#include "ConnectorGeometry.h"
#include "JXConnector.h"
#include "JXMultiSel.h"
#include "JXPaint.h"
#include "JXText.h"
#include "ThemeRecords.h"
#include "model_view_fixture.h"

namespace {

// Paints fills into small images or sets them on topics of a test map, then checks the pixels or
// the values read back. The painting tests share two helpers: one renders a paint onto a white
// square, the other supplies a red-to-blue pair of stops, so a pixel's red and blue channels tell
// how far along the gradient it lies. The remaining tests work on the model: recolouring from a
// theme, keeping a format change on one topic, and the fill a selection reports. Each test builds
// its own paints and map, so none depends on another having run.
QImage paintInto(const JXPaint& paint, const QSize& size)
{
    QImage img(size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::white);
    QPainter p(&img);
    QPainterPath path;
    path.addRect(QRectF(QPointF(), QSizeF(size)));
    paint.fillPath(p, path);
    return img;
}

QVector<JXGradientStop> twoStops()
{
    return {JXGradientStop{0.f, JXColor(250, 40, 40)}, JXGradientStop{1.f, JXColor(20, 40, 220)}};
}

} // namespace

class TestModelFillPaint : public QObject
{
    Q_OBJECT
private slots:
    // A radial or rectangle gradient looks the same as the gradient brush itself.
    void gradientsMatchTheirBrush_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("radial");
        QTest::newRow("radial centre") << int(JXPaint::Radial) << 0;
        QTest::newRow("radial corner") << int(JXPaint::Radial) << 3;
        QTest::newRow("rectangle") << int(JXPaint::Rectangular) << 1;
    }
    void gradientsMatchTheirBrush()
    {
        QFETCH(int, type);
        QFETCH(int, radial);
        JXPaint paint;
        paint.setGradient(type, twoStops(), 0, radial);
        const QSize size(90, 30);
        const QImage got = paintInto(paint, size);
        QImage want(size, QImage::Format_ARGB32_Premultiplied);
        want.fill(Qt::white);
        {
            QPainter p(&want);
            // The brush gets the same rectangle that paintInto fills as a path. A gradient laid
            // out for another rectangle would shift its centre and differ for that reason alone.
            p.fillRect(QRectF(QPointF(), QSizeF(size)), paint.toBrush(QRectF(QPointF(), QSizeF(size))));
        }
        // Steps of 7 and 11 sample 5 rows and 9 columns of the 90 by 30 image, 45 points including
        // the top left corner.
        for (int y = 0; y < size.height(); y += 7)
            for (int x = 0; x < size.width(); x += 11) {
                const QColor a = got.pixelColor(x, y), b = want.pixelColor(x, y);
                // Two levels of difference are allowed for rounding between the two ways of
                // painting. Green is not compared because both stops have green 40, so it says
                // nothing about the position in the gradient.
                QVERIFY2(qAbs(a.red() - b.red()) <= 2 && qAbs(a.blue() - b.blue()) <= 2,
                         qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
            }
        // painted twice: the same picture
        QCOMPARE(paintInto(paint, size), got);
    }

    // A circle around a wide box has one gradient centre, the circle's.
    void radialGradientOnACircleHasOneCentre()
    {
        JXPaint paint;
        paint.setGradient(JXPaint::Radial, twoStops(), 0, 0);
        // The box is centred on (80, 75), the point read below as the gradient's centre. The
        // height check makes sure the shape really reaches far above and below the 30 high box;
        // otherwise the edge points would prove nothing.
        const QRectF box(20, 60, 120, 30);
        const QPainterPath circle = ConnectorGeometry::shapePath(box, 11, 0);
        QVERIFY(circle.boundingRect().height() > box.height() * 3);
        QImage img(160, 160, QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::white);
        {
            QPainter p(&img);
            paint.fillPath(p, circle, box);
        }
        const QColor centre = img.pixelColor(80, 75);
        // The first stop has red 250 against blue 40, so red must win at the centre. An unpainted
        // white pixel has equal channels and fails this strict comparison too.
        QVERIFY2(centre.red() > centre.blue(), qPrintable(centre.name()));
        // Both points lie 55 pixels from the centre, one above and one below, well outside the
        // box's 60 to 90 range. A gradient repeated per box height could show red there; one
        // spread over the circle is already mostly blue.
        for (const QPoint& edge : {QPoint(80, 20), QPoint(80, 130)}) {
            const QColor c = img.pixelColor(edge);
            QVERIFY2(c.blue() > c.red(), qPrintable(c.name()));
        }
    }

    // A pattern shows its hatch colour over its background colour.
    void patternShowsBothColours()
    {
        JXPaint paint;
        paint.setHatch(2, JXColor(200, 0, 0), JXColor(0, 0, 200));
        const QImage img = paintInto(paint, QSize(40, 40));
        bool fg = false, bg = false;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x) {
                const QRgb c = img.pixel(x, y);
                fg = fg || c == qRgb(200, 0, 0);
                bg = bg || c == qRgb(0, 0, 200);
                // White is what paintInto starts from, so a single white pixel means the pattern
                // left a gap. The two flags only need one exact match each.
                QVERIFY(c != qRgb(255, 255, 255));
            }
        QVERIFY(fg && bg);
    }

    // Theme-slot colours take the theme's colour of their slot, keeping tint
    // and alpha; other colours and the kind of paint stay.
    void applyFillFmtRecolours()
    {
        ThemeColor theme;
        // Each slot gets its own red value, ten times its index, so the result shows which slot
        // was read: slot 4 gives (40, 100, 150).
        for (size_t i = 0; i < theme.colors.size(); ++i)
            theme.colors[i] = QColor(int(10 * i), 100, 150);
        JXColor slotted;
        // The colour (1, 2, 3) stored with the slot stands for a stale value that the theme has to
        // replace, while tint 20 must survive.
        slotted.setThemeColor(4, QColor(1, 2, 3), 20);
        slotted.setAlpha(100);
        JXPaint paint;
        paint.setGradient(JXPaint::Radial, {JXGradientStop{0.f, slotted}, JXGradientStop{1.f, JXColor(7, 8, 9)}}, 0, 2);
        theme.applyFillFmt(paint);
        QCOMPARE(int(paint.type()), int(JXPaint::Radial));
        QCOMPARE(paint.radialIndex(), 2);
        QCOMPARE(paint.getColorAt(0).tint(), 20);
        QCOMPARE(paint.getColorAt(0).alpha(), 100);
        // The expected value is the theme colour with the tint applied again, not the bare slot
        // colour. Comparing rgb() leaves out the alpha of 100, which has its own check above.
        QCOMPARE(paint.getColorAt(0).qColor().rgb(), JXColor::tinted(QColor(40, 100, 150), 20).rgb());
        QCOMPARE(paint.getColorAt(1).qColor(), QColor(7, 8, 9));
    }

    // Topics share one default format until they change their own: a change
    // to one topic's format, by any way in, leaves its siblings as they were.
    void formatChangeStaysOnItsTopic_data()
    {
        QTest::addColumn<int>("way");
        QTest::newRow("fill mask") << 0;
        QTest::newRow("line mask") << 1;
        QTest::newRow("shadow mask") << 2;
        QTest::newRow("whole format") << 3;
        QTest::newRow("format reference") << 4;
        QTest::newRow("text alignment") << 5;
    }
    void formatChangeStaysOnItsTopic()
    {
        QFETCH(int, way);
        MapFixture m;
        const QVector<JXMMShape*> topics = m.build(3, 0);
        JXMMShape* changed = topics[1];
        // This is a copy, not a reference. If it referred to the topic's format, a change leaking
        // into the shared default would alter both sides of the later comparison.
        const JXShapeFormat before = topics[0]->shapeFormat();
        const int alignBefore = topics[0]->text()->alignment();
        JXShapeFormat fmt;
        fmt.fill.setHatch(5, JXColor(1, 1, 1), JXColor(2, 2, 2));
        fmt.line.width = 7;
        fmt.shadow.kind = 1;
        fmt.shadow.blur = 9;
        switch (way) {
        case 0: changed->setFillFormat(fmt.fill, 500); break;
        case 1: changed->setLineFormat(fmt.line, 101); break;
        case 2: changed->setShadowFormat(fmt.shadow, 21); break;
        case 3: changed->setFormat(fmt, 0); break;
        // This way writes straight through the returned reference, with no setter involved, so the
        // topic must already have its own format when the reference is handed out.
        case 4: changed->shapeFormatRef().line.width = 7; break;
        case 5: changed->text()->textFormatRef().setHAlign(1); break;
        }
        // The alignment belongs to the text, so the shape format is not expected to differ in that
        // case.
        if (way == 5)
            QCOMPARE(changed->text()->alignment(), 1);
        else
            QVERIFY(!(changed->shapeFormat() == before));
        // The changed topic is the middle one, so a sibling on either side is checked.
        for (JXMMShape* other : {topics[0], topics[2]}) {
            QVERIFY(other->shapeFormat() == before);
            QCOMPARE(other->text()->alignment(), alignBefore);
        }
    }

    // A selection answers for its reference item.
    void selectionFillAndConnector()
    {
        MapFixture m;
        const QVector<JXMMShape*> topics = m.build(2, 0);
        JXMMShape* a = topics[0];
        JXMMShape* b = topics[1];
        JXPaint fill;
        fill.setHatch(5, JXColor(1, 1, 1), JXColor(2, 2, 2));
        a->setFillFormat(fill, 500);
        JXMultiSel sel(m.page);
        // The reference item is passed second, so an answer taken simply from the first item given
        // would be b's fill and fail the comparison.
        sel.addSubObjs({b, a});
        sel.setRefItem(a);
        QCOMPARE(sel.getFillFormat(), fill);
        QVERIFY(!sel.isConnector());
        JXMMConnector connector;
        QVERIFY(connector.isConnector());
        QVERIFY(static_cast<JXObject&>(connector).getFillFormat().isNone());
        QVERIFY(!a->isConnector());
    }
};

QTEST_MAIN(TestModelFillPaint)
#include "test_model_fillpaint.moc"
