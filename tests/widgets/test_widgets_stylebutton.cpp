/*
 * Drives StyleButton and MenuStyleButton as a user or caller would, then reads back type, picture,
 * colours, style sheets and single pixels of a grabbed rendering. The dark-skin flag, the screen
 * metrics and the two last-source codes are global state shared between tests. They are therefore
 * set to known values before each test and data row, and a test may change them without restoring
 * them itself. The pixel positions and picture sizes expected here rest on the 96 dpi set at the
 * start.
 */
#include "JXPaint.h"
#include "MenuStyleButton.h"
#include "OfficeStyle.h"
#include "StyleButton.h"
#include "UnitUtil.h"
#include "SkinIcon.h"

#include <QMenu>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

namespace {
QPixmap solidPixmap(int w, int h, const QColor& c)
{
    QPixmap pm(w, h);
    // A new QPixmap has undefined content, so it must be filled before anything compares its
    // pixels.
    pm.fill(c);
    return pm;
}
} // namespace

class TestStyleButton : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void pressCodes_data();
    void pressCodes();
    void rightPressOpensMenuOnly();
    void setColorType_data();
    void setColorType();
    void setPixmapHalve_data();
    void setPixmapHalve();
    void setPaintRendersPreview();
    void pictureFollowsSkin();
    void disabledColorBar();
    void colorCircle();
    void menuButtonSwatch();
    void menuButtonSkinSheet();
};

// Qt Test runs this before each test function and again for each data row. The -1 in both globals
// means "no press recorded", which rightPressOpensMenuOnly() relies on.
void TestStyleButton::init()
{
    UnitUtil::initScreen(96, 1.0, QSize(1920, 1080));
    Qtitan::OfficeStyle::s_isOffice2013Dark = false;
    lastStyleButtonItemSource = -1;
    lastStyleButtonMenuSource = -1;
}

// Runs even when a failed check has returned early from a test, so a dark skin or another dpi does
// not leak into the next one.
void TestStyleButton::cleanup()
{
    Qtitan::OfficeStyle::s_isOffice2013Dark = false;
    UnitUtil::initScreen(96, 1.0, QSize(1920, 1080));
}

// The label is the button's "What's This" text, from which the code is derived. Here -1 means that
// the label has no code and the globals must stay untouched.
void TestStyleButton::pressCodes_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<int>("code");
    QTest::newRow("color theme") << "Page Format Color Theme" << 12;
    QTest::newRow("layout") << "Topic Format Layout" << 1;
    QTest::newRow("shapes") << "Topic Format Topic Shapes" << 28;
    QTest::newRow("watermark") << "Page Format Watermark" << 20;
    QTest::newRow("unknown") << "Something Else" << -1;
    QTest::newRow("empty") << "" << -1;
}

void TestStyleButton::pressCodes()
{
    QFETCH(QString, label);
    QFETCH(int, code);
    StyleButton button;
    button.setWhatsThis(label);
    QSignalSpy pressed(&button, &StyleButton::mousePress);
    // Two different marker values, neither of them a code in the table, show whether each global
    // was written. "Page Format Watermark" must turn both into 20, while "Something Else" must
    // leave 77 and 78.
    lastStyleButtonItemSource = 77;
    lastStyleButtonMenuSource = 78;
    QTest::mousePress(&button, Qt::LeftButton);
    // The signal is expected for labels without a code too.
    QCOMPARE(pressed.count(), 1);
    QCOMPARE(lastStyleButtonItemSource, code < 0 ? 77 : code);
    QCOMPARE(lastStyleButtonMenuSource, code < 0 ? 78 : code);
    QTest::mouseRelease(&button, Qt::LeftButton);
}

void TestStyleButton::rightPressOpensMenuOnly()
{
    StyleButton button;
    button.setWhatsThis(QStringLiteral("Page Format Color Theme"));
    QMenu menu;
    menu.addAction(QStringLiteral("x"));
    button.setMenu(&menu);
    QSignalSpy shown(&menu, &QMenu::aboutToShow);
    QSignalSpy pressed(&button, &StyleButton::mousePress);
    // Closed from the menu's own loop once it is up.
    connect(&menu, &QMenu::aboutToShow, &menu, &QMenu::close, Qt::QueuedConnection);
    // This press may run the menu's own event loop and return only when the menu has closed, so
    // the queued close has to be connected beforehand.
    QTest::mousePress(&button, Qt::RightButton);
    QCOMPARE(shown.count(), 1);
    QCOMPARE(pressed.count(), 0);
    // A left press with this label would record 12, so the -1 from init() proves that the right
    // press recorded nothing.
    QCOMPARE(lastStyleButtonItemSource, -1);
    QCOMPARE(lastStyleButtonMenuSource, -1);
}

// "type" is set before setColor() and "after" is what must remain: the plain types tested become
// 3, the ones in the loop below are kept.
void TestStyleButton::setColorType_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("after");
    QTest::newRow("0 -> 3") << 0 << 3;
    QTest::newRow("2 -> 3") << 2 << 3;
    QTest::newRow("7 -> 3") << 7 << 3;
    for (int t : {10, 11, 12, 14, 15})
        QTest::newRow(qPrintable(QStringLiteral("%1 kept").arg(t))) << t << t;
}

void TestStyleButton::setColorType()
{
    QFETCH(int, type);
    QFETCH(int, after);
    StyleButton button;
    button.setButtonType(type);
    button.setColor(QBrush(QColor(200, 10, 20, 128)));
    QCOMPARE(button.buttonType(), after);
    // The brush went in with alpha 128 and must come out opaque: without the second argument,
    // setColor() drops the transparency.
    QCOMPARE(button.colorBrush().color(), QColor(200, 10, 20, 255));
    QVERIFY(!button.hasPaint());
    // With true as second argument the result is fully transparent, even though the colour passed
    // in is opaque.
    button.setColor(QBrush(QColor(200, 10, 20)), true);
    QCOMPARE(button.colorBrush().color().alpha(), 0);
}

// The source is 64 px wide. Halving gives 32, which is then scaled by dpi / 96: 32 * 1.5 = 48 and
// 32 * 1.25 = 40. At 96 dpi the picture is not halved at all and stays at 64.
void TestStyleButton::setPixmapHalve_data()
{
    QTest::addColumn<double>("dpi");
    QTest::addColumn<bool>("halve");
    QTest::addColumn<QSize>("size");
    QTest::newRow("100%") << 96.0 << true << QSize(64, 64);
    QTest::newRow("150%") << 144.0 << true << QSize(48, 48);
    QTest::newRow("200%") << 192.0 << true << QSize(64, 64);
    QTest::newRow("125%") << 120.0 << true << QSize(40, 40);
    QTest::newRow("150% no halve") << 144.0 << false << QSize(64, 64);
}

void TestStyleButton::setPixmapHalve()
{
    QFETCH(double, dpi);
    QFETCH(bool, halve);
    QFETCH(QSize, size);
    // Replaces the 96 dpi of init() and must come before setPixmap(), whose result depends on it.
    UnitUtil::initScreen(dpi, 1.0, QSize(1920, 1080));
    StyleButton button;
    button.setPixmap(solidPixmap(64, 64, Qt::red), halve);
    QCOMPARE(button.picture().size(), size);
}

void TestStyleButton::setPaintRendersPreview()
{
    StyleButton button;
    // The preview's size is worked out from the button's size, so the button is sized before it
    // gets its paint.
    button.resize(100, 40);
    QCOMPARE(button.buttonType(), 2);
    JXPaint paint;
    const JXColor colours[2] = {JXColor(255, 0, 0), JXColor(0, 0, 255)};
    const float positions[2] = {0.f, 1.f};
    paint.setGradient(4, colours, positions, 2, 0, 0);
    QCOMPARE(int(paint.type()), 4);
    button.setPaint(paint);
    QVERIFY(button.hasPaint());
    QCOMPARE(button.buttonType(), 3);
    // At 96 dpi the 100 x 40 button must hold a preview of 79 x 23.
    QVERIFY(!button.picture().isNull());
    // w - 11 s - round(0.1 w) by h - round(0.4 h) - 1
    QCOMPARE(button.picture().size(), QSize(100 - 11 - 10, 40 - 16 - 1));

    // Type 11 keeps its type and gets no preview picture. It takes the gradient's first stop, red
    // at position 0, as its plain colour.
    StyleButton bar;
    bar.setButtonType(11);
    bar.setPaint(paint);
    QCOMPARE(bar.buttonType(), 11);
    QVERIFY(bar.picture().isNull());
    QCOMPARE(bar.colorBrush().color(), QColor(255, 0, 0));
}

void TestStyleButton::pictureFollowsSkin()
{
    StyleButton button;
    SkinIcon::set(&button, QStringLiteral(":/shortbar/image32/shortbar/transparent.png"));
    button.setButtonType(2);
    button.resize(60, 40);
    const QImage light = QPixmap(QStringLiteral(":/shortbar/image32/shortbar/transparent.png")).toImage();
    const QImage dark = QPixmap(QStringLiteral(":/shortbar/wimage32/shortbar/transparent.png")).toImage();
    // If both skins had the same picture, the comparisons below could not tell whether it was
    // swapped.
    QVERIFY(!light.isNull() && !dark.isNull() && light != dark);

    Qtitan::OfficeStyle::s_isOffice2013Dark = true;
    // Nothing tells the button about the new skin. grab() makes it paint, and the picture and skin
    // code must have followed by then.
    button.grab();
    QCOMPARE(button.skinCode(), 10);
    QCOMPARE(button.picture().toImage(), dark);

    Qtitan::OfficeStyle::s_isOffice2013Dark = false;
    button.grab();
    QCOMPARE(button.skinCode(), 8);
    QCOMPARE(button.picture().toImage(), light);

    // A colour button (type 3) keeps its look.
    button.setColor(QBrush(Qt::red));
    Qtitan::OfficeStyle::s_isOffice2013Dark = true;
    button.grab();
    // Still the light picture under the dark skin, because setColor() has turned type 2 into 3.
    QCOMPARE(button.picture().toImage(), light);
}

void TestStyleButton::disabledColorBar()
{
    StyleButton button;
    button.setButtonType(10);
    // Blue, so that the picture cannot be mistaken for the green bar sampled below.
    button.setPixmap(solidPixmap(16, 16, Qt::blue), false);
    button.setColor(QBrush(QColor(0, 200, 0)));
    button.resize(100, 40);
    QCOMPARE(button.grab().toImage().pixelColor(40, 32), QColor(0, 200, 0));
    button.setEnabled(false);
    // The same pixel turns grey when disabled, whatever colour was set.
    QCOMPARE(button.grab().toImage().pixelColor(40, 32), QColor(220, 220, 220));

    // No colour: a transparent bar.
    button.setEnabled(true);
    button.setColor(QBrush(QColor(0, 200, 0)), true);
    // Only green is ruled out, since what shows through a transparent bar depends on the
    // background.
    QVERIFY(button.grab().toImage().pixelColor(40, 32) != QColor(0, 200, 0));
}

void TestStyleButton::colorCircle()
{
    StyleButton button;
    button.setButtonType(14);
    button.resize(90, 90);
    button.setColor(QBrush(QColor(200, 0, 0)));
    QCOMPARE(button.buttonType(), 14);
    // (45, 45) is the middle of the 90 x 90 button.
    QCOMPARE(button.grab().toImage().pixelColor(45, 45), QColor(200, 0, 0));

    button.setColor(QBrush(QColor(0, 0, 0)), true); // transparent: the picture instead
    const QColor centre = button.grab().toImage().pixelColor(45, 45);
    QVERIFY(centre != QColor(0, 0, 0));
}

void TestStyleButton::menuButtonSwatch()
{
    MenuStyleButton button(nullptr, 2);
    QCOMPARE(button.height(), 28);
    QCOMPARE(button.popupMode(), QToolButton::InstantPopup);
    button.resize(100, 28);
    button.setColorSwatch(QSize(20, 12), QBrush(QColor(0, 0, 200)), false);
    // (14, 14) is half the button's height down and must fall inside the 20 x 12 swatch.
    QCOMPARE(button.grab().toImage().pixelColor(14, 14), QColor(0, 0, 200));

    button.setColorSwatch(QSize(20, 12), QBrush(QColor(0, 0, 200)), true);
    QCOMPARE(button.swatchBrush().color().alpha(), 0);
    QVERIFY(button.grab().toImage().pixelColor(14, 14) != QColor(0, 0, 200));

    // Made opaque again first, so that the grey below comes from disabling and not from the
    // transparent swatch.
    button.setColorSwatch(QSize(20, 12), QBrush(QColor(0, 0, 200)), false);
    button.setEnabled(false);
    QCOMPARE(button.grab().toImage().pixelColor(14, 14), QColor(220, 220, 220));

    MenuStyleButton icon(nullptr, 6);
    QCOMPARE(icon.toolButtonStyle(), Qt::ToolButtonIconOnly);
}

void TestStyleButton::menuButtonSkinSheet()
{
    MenuStyleButton plain(nullptr, 1);
    QVERIFY(plain.skinStyleSheet().contains(QStringLiteral("background-color: #ffffff")));
    MenuStyleButton tab(nullptr, 5);
    QVERIFY(tab.skinStyleSheet().contains(QStringLiteral("#def0eb")));
    Qtitan::OfficeStyle::s_isOffice2013Dark = true;
    // The same two buttons now answer with dark colours, so the sheet must be built from the flag
    // at each call and not kept from construction.
    QVERIFY(plain.skinStyleSheet().contains(QStringLiteral("#353537")));
    QVERIFY(tab.skinStyleSheet().contains(QStringLiteral("#1a352f")));
    // Showing restyles by itself.
    plain.show();
    // The button was made under the light skin, so show() must have applied the sheet of the dark
    // one.
    QCOMPARE(plain.styleSheet(), plain.skinStyleSheet());
}

// Creates the QApplication that widgets and pixmaps need, then runs the slots. The .moc include
// below is required because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestStyleButton)
#include "test_widgets_stylebutton.moc"
