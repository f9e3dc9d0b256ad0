/*
 * Drives custom-painted widgets and checks their sizes, texts, window flags, positions and sampled
 * pixels. Little of it waits for the event loop: handlers are called directly, events are sent
 * synchronously, and grab() renders a widget into an image that uniform() or a single pixel read
 * then judges. The skin flag and the screen values are static state shared by the tests, so init()
 * puts them back before a test runs. The last test builds a whole page in both skins and can save
 * it as pictures.
 */
#include <QtTest>

#include <QDesktopWidget>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include "DialogButtonBox.h"
#include "DropdownBtn.h"
#include "FilletToolButton.h"
#include "NkDialog.h"
#include "NkTextEdit.h"
#include "NkToolButton.h"
#include "OfficeStyle.h"
#include "RotateWgt.h"
#include "ThemeStyle.h"
#include "ToolTipWgt.h"
#include "UnitUtil.h"

namespace
{
// Compares the pixels with the top-left one and stops at the first difference, so true means
// nothing was drawn over the background. The image needs at least one pixel, as (0, 0) is read
// before the loops.
bool uniform(const QImage& image)
{
    const QRgb first = image.pixel(0, 0);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != first)
                return false;
    return true;
}
}

// QTest finds the private slots through the meta-object and runs them in order of declaration.
// init() is a hook, and a slot ending in _data supplies the rows for the slot named without that
// ending.
class TestWidgetsPainted : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // cardCaption() and renders() leave this static flag set to true, which would leak the
        // dark skin into whatever runs next.
        Qtitan::OfficeStyle::s_isOffice2013Dark = false;
        // The pixel values expected below, such as the 75 x 25 buttons, hold for this screen
        // setup.
        UnitUtil::initScreen(96, 1.0, QSize(1920, 1080));
    }

    void buttonBox_data()
    {
        QTest::addColumn<int>("buttons");
        QTest::addColumn<QStringList>("texts");
        // The flags travel as a plain int, a type the data table already knows, and are turned
        // back into StandardButtons in the test.
        QTest::newRow("ok cancel apply") << int(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Apply)
                                         << QStringList({"OK", "Cancel", "Apply"});
        QTest::newRow("ok cancel") << int(QDialogButtonBox::Ok | QDialogButtonBox::Cancel)
                                   << QStringList({"OK", "Cancel"});
    }

    void buttonBox()
    {
        QFETCH(int, buttons);
        QFETCH(QStringList, texts);
        // The braces matter: with round brackets this line would declare a function taking a
        // parameter named buttons.
        DialogButtonBox box{QDialogButtonBox::StandardButtons(buttons)};
        QCOMPARE(box.buttons().size(), texts.size());
        // Only membership is checked, because the order of the buttons in the box depends on the
        // platform's layout.
        for (QAbstractButton* b : box.buttons()) {
            QVERIFY(texts.contains(b->text()));
            QCOMPARE(b->size(), QSize(75, 25));
        }
        // Ok carries the style sheet variant 1 and Cancel variant 0, so exactly one of the two is
        // set apart.
        QCOMPARE(box.button(QDialogButtonBox::Ok)->styleSheet(), pushButtonStyleSheet(1));
        QCOMPARE(box.button(QDialogButtonBox::Cancel)->styleSheet(), pushButtonStyleSheet(0));
        QCOMPARE(box.maximumHeight(), 25);
    }

    void toolTipPlacement()
    {
        const QRect desk = QApplication::desktop()->geometry();
        ToolTipWgt tip;
        tip.setText("A short tip");
        tip.show();
        const QSize size = tip.size();
        // The placement cases below rely on this minimum: a tip larger than 24 pixels cannot fit
        // into the 5 or 20 pixels they leave at the edges.
        QVERIFY(size.width() > 24 && size.height() > 24);
        QCOMPARE(tip.windowFlags() & (Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus),
                 Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);

        // Only 5 pixels remain to the right of the anchor, so the tip moves left until its right
        // side meets the desktop's edge. Vertically there is room: with the default gap of 10, y
        // is 100 + 10 = 110.
        tip.setAnchor(QPoint(desk.width() - 5, 100));
        QCOMPARE(tip.computePosition().x() + size.width(), desk.width());
        QCOMPARE(tip.computePosition().y(), 110);

        // Near the bottom: above the anchor, ending at it.
        tip.setAnchor(QPoint(100, desk.height() - 20), 0);
        // The gap is 0 here, so the bottom of the tip meets the anchor's y exactly. Horizontally
        // it fits, and x stays 100.
        QCOMPARE(tip.computePosition().y() + size.height(), desk.height() - 20);
        QCOMPARE(tip.computePosition().x(), 100);
        // Never above the desktop.
        tip.setAnchor(QPoint(100, desk.height() - 20), desk.height());
        // A gap as tall as the desktop leaves no room below or above the anchor, so the top is
        // pinned to 0.
        QCOMPARE(tip.computePosition().y(), 0);

        // showAt() sets text and anchor together and uses the same gap of 10: y becomes 50 + 10 =
        // 60, and x is unchanged.
        tip.showAt(QPoint(40, 50), "Other");
        QCOMPARE(tip.pos(), QPoint(40, 60));
        QCOMPARE(tip.text(), QString("Other"));
    }

    void rotation()
    {
        RotateWgt spinner(":/home/image32/home/7_refresh.png");
        QCOMPARE(spinner.size(), QSize(20, 20));
        // Calling the timer's slot by hand turns the picture without waiting for real time to
        // pass.
        spinner.onRotateTimer();
        QCOMPARE(spinner.currentAngle(), 30.0);
        // Starts at 1 because one step is already done. Twelve steps of 30 degrees make 360, which
        // has to wrap to 0.
        for (int i = 1; i < 12; ++i)
            spinner.onRotateTimer();
        QCOMPARE(spinner.currentAngle(), 0.0);

        spinner.show();
        QVERIFY(spinner.isTurning());
        QCOMPARE(spinner.timer()->interval(), 100);
        // Starting a running QTimer again registers it anew under another id. An unchanged id
        // therefore proves that a second show event left the running timer alone.
        const int id = spinner.timer()->timerId();
        QShowEvent again;
        QApplication::sendEvent(&spinner, &again);
        QCOMPARE(spinner.timer()->timerId(), id);
        spinner.hide();
        QVERIFY(!spinner.isTurning());

        // A picture that cannot be loaded gives an empty widget, not the usual 20 x 20.
        RotateWgt broken(":/no/such/picture.png");
        QCOMPARE(broken.size(), QSize(0, 0));
    }

    void dropdownKinds()
    {
        DropdownBtn button;
        button.resize(200, 40);
        button.title = "A4";
        button.subtitle = "210 x 297 mm";
        button.setTextKind(3);
        // Kind 3 paints no text even though title and subtitle are set, so the grab has one
        // colour. Kind 0 with the same strings must leave marks.
        QVERIFY(uniform(button.grab().toImage()));
        button.setTextKind(0);
        QVERIFY(!uniform(button.grab().toImage()));
        QCOMPARE(button.popupMode(), QToolButton::InstantPopup);
        QCOMPARE(button.toolButtonStyle(), Qt::ToolButtonTextOnly);

        // The spy has to be in place before the press. No release follows, so the signal must come
        // from the press alone.
        QSignalSpy press(&button, &DropdownBtn::mousePress);
        button.show();
        QTest::mousePress(&button, Qt::LeftButton);
        QCOMPARE(press.count(), 1);
    }

    void cardCaption()
    {
        NkToolButton card;
        card.setCardSize(QSize(100, 80));
        QCOMPARE(card.size(), QSize(100, 80));
        // "PDF" fits the 100 pixel card, so it is shown whole and needs no tooltip. The longer
        // caption below is cut, and its full text moves to the tooltip.
        card.setElidedText("PDF");
        QCOMPARE(card.shownText(), QString("PDF"));
        QVERIFY(card.toolTip().isEmpty());
        const QString longText = "Portable Document Format with embedded fonts";
        card.setElidedText(longText);
        QVERIFY(card.shownText().endsWith(QChar(0x2026)));
        QCOMPARE(card.toolTip(), longText);
        QVERIFY(card.isCheckable());
        // The shadow effect exists from the start but is switched off until something enables it.
        QVERIFY(!card.shadow()->isEnabled());

        // The hover shadow follows the skin at the next show.
        Qtitan::OfficeStyle::s_isOffice2013Dark = true;
        card.show();
        QCOMPARE(card.shadow()->color().alpha(), 150);
    }

    void keywordEdit()
    {
        // The angle brackets and the ampersand are there on purpose: they must come back as typed
        // and not be taken for markup.
        NkTextEdit edit("Project <plan> & map");
        edit.setTextFont(12, "F");
        edit.setKeyword("map");
        edit.setContextChars(10);
        edit.setMaxTextWidth(2000);
        // The setters come first and refreshText() last; elided is read after it. A width of 2000
        // holds the whole text, while 30 below does not.
        edit.refreshText();
        QVERIFY(!edit.elided);
        QCOMPARE(edit.toPlainText(), QString("Project <plan> & map"));
        QCOMPARE(edit.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QCOMPARE(edit.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QVERIFY(edit.isReadOnly());
        edit.setMaxTextWidth(30);
        edit.refreshText();
        QVERIFY(edit.elided);

        QWheelEvent wheel(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(&edit, &wheel);
        // Qt hands a wheel event that was not accepted on to the parent widget, so a page around
        // the edit can still scroll.
        QVERIFY(!wheel.isAccepted());
    }

    void noFocusToolWindow()
    {
        NkDialog dialog;
        const Qt::WindowFlags before = dialog.windowFlags();
        dialog.setNoFocusToolWindow(false);
        QCOMPARE(dialog.windowFlags(), before);
        dialog.setNoFocusToolWindow(true);
        // Compared without a mask, unlike the tooltip's flags: turning the mode on replaces the
        // former window flags instead of adding to them.
        QCOMPARE(dialog.windowFlags(), Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
    }

    void filletCorners()
    {
        FilletToolButton button;
        button.resize(40, 24);
        button.setColors(Qt::red, Qt::blue);
        // No radii are set yet, so the first colour reaches into the very corner.
        QCOMPARE(button.grab().toImage().pixelColor(0, 0), QColor(Qt::red));
        button.setRadii(8, 8, 0, 0);
        const QImage rounded = button.grab().toImage();
        QVERIFY(rounded.pixelColor(0, 0) != QColor(Qt::red));
        // Column 39 is the last of the 40 wide button. The two zero radii keep this corner square
        // while the top-left one is cut.
        QCOMPARE(rounded.pixelColor(39, 0), QColor(Qt::red));
        // Mode 2 brings in the second colour, sampled at (20, 12), the middle of the 40 x 24
        // button.
        button.setPreviewMode(2);
        QCOMPARE(button.grab().toImage().pixelColor(20, 12), QColor(Qt::blue));
    }

    void renders()
    {
        for (bool dark : {false, true}) {
            // Set before the widgets are built, so that whatever they read from it, on
            // construction or on show, belongs to this pass.
            Qtitan::OfficeStyle::s_isOffice2013Dark = dark;
            QWidget page;
            // The #page selector keeps the background off the child widgets. It matches through
            // the object name set on the next line.
            page.setStyleSheet(dark ? "QWidget#page{background:#2c2c2e;}" : "QWidget#page{background:#ffffff;}");
            page.setObjectName("page");
            auto* column = new QVBoxLayout(&page);
            column->setContentsMargins(20, 20, 20, 20);
            auto* row = new QHBoxLayout;
            // Covers kinds 0 to 2; kind 3 is the blank one seen in dropdownKinds().
            for (int kind = 0; kind < 3; ++kind) {
                auto* drop = new DropdownBtn(&page);
                drop->setTextKind(kind);
                drop->title = kind == 0 ? "Portrait" : "Printer";
                drop->subtitle = "Ready";
                drop->setIconPixmap(themePixmap(0, "7_refresh.png"));
                drop->setFixedSize(180, kind == 0 ? 32 : 44);
                row->addWidget(drop);
            }
            column->addLayout(row);
            auto* cards = new QHBoxLayout;
            auto* card = new NkToolButton(&page);
            card->setCardSize(QSize(150, 120));
            card->iconFrameSize = QSize(110, 70);
            card->iconFrameColor = QColor(134, 145, 141, 12);
            card->roundness = 5;
            card->imageCategory = 4;
            card->imageName = "icon.png";
            card->setElidedText("Image (PNG, JPG and more)");
            cards->addWidget(card);
            auto* left = new FilletToolButton(&page);
            auto* right = new FilletToolButton(&page);
            left->setRadii(4, 4, 0, 0);
            right->setRadii(0, 0, 4, 4);
            for (FilletToolButton* b : {left, right}) {
                b->setFixedSize(36, 26);
                b->setColors(dark ? QColor(64, 64, 66) : QColor(238, 238, 240), QColor(0, 182, 127));
            }
            left->setPreviewMode(2);
            cards->addWidget(left);
            cards->addWidget(right);
            cards->addStretch();
            column->addLayout(cards);
            // The widgets are children of page, which lives on the stack, so they are destroyed
            // with it at the end of the pass.
            column->addWidget(new DialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &page));
            page.resize(600, 260);
            page.show();
            const QImage image = page.grab().toImage();
            // Pictures are written only when the variable is set and not empty. Its value is the
            // folder the file name is appended to.
            if (!qEnvironmentVariableIsEmpty("RF_WIDGET_SHOTS"))
                image.save(qEnvironmentVariable("RF_WIDGET_SHOTS") + (dark ? "/painted_dark.png" : "/painted_light.png"));
            // Passes as soon as two pixels differ; the exact look is not compared.
            QVERIFY(!uniform(image));
        }
    }
};

// QTEST_MAIN supplies main() with the application object the widgets need. The .moc include is
// required because a Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestWidgetsPainted)
#include "test_widgets_painted.moc"
