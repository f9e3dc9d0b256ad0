#include <QtTest>

#include <QPushButton>

#include "CustomColorDialog.h"
#include "OfficeStyle.h"
#include "ThemeStyle.h"
#include "UnitUtil.h"
#include "widgets_fixture.h"

// Builds CustomColorDialog on the test's stack, feeds it mouse events through sendMouse and
// compares its size, button sheets, hover zone, signals and pixels with fixed values. The dialog's
// look and size depend on a skin flag and a screen scale shared by the whole process. init()
// therefore puts both back to light and 96 dpi before each test, and a test that needs other
// values sets them before it constructs the dialog.
class TestWidgetsColorDialog : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        Qtitan::OfficeStyle::s_isOffice2013Dark = false;
        UnitUtil::initScreen(96, 1.0, QSize(1920, 1080));
    }

    void sizeByScale_data()
    {
        QTest::addColumn<double>("scale");
        QTest::addColumn<QSize>("built");
        QTest::addColumn<QSize>("shown");
        QTest::newRow("100%") << 1.0 << QSize(490, 550) << QSize(490, 550);
        // S96 snaps 1.1 to 1.0; the shown size follows S.
        QTest::newRow("110%") << 1.1 << QSize(490, 550) << QSize(539, 605);
    }

    // The design size, grown only where Qt's controls need more room.
    void sizeByScale()
    {
        QFETCH(double, scale);
        QFETCH(QSize, built);
        QFETCH(QSize, shown);
        // At 1.1 this is 105.6 dpi: the constructed dialog still measures 490x550, and show()
        // brings it to 539x605. expandedTo() takes the larger value per side, so a layout that
        // needs more room than the design size does not fail the test.
        UnitUtil::initScreen(96 * scale, 1.0, QSize(1920, 1080));
        CustomColorDialog dialog(Qt::red);
        const QSize need = dialog.layout()->sizeHint();
        QCOMPARE(dialog.size(), built.expandedTo(need));
        dialog.show();
        QCOMPARE(dialog.size(), shown.expandedTo(need));
        QCOMPARE(dialog.minimumSize(), dialog.maximumSize());
        QCOMPARE(dialog.currentColor(), QColor(Qt::red));
    }

    void buttonStyles()
    {
        CustomColorDialog dialog;
        dialog.retranslateAndStyle();
        const QList<QPushButton*> buttons = dialog.pushButtons();
        QVERIFY(buttons.size() >= 4);
        int cancels = 0;
        bool pick = false;
        for (QPushButton* b : buttons) {
            // Exactly one button may carry this name and sheet 0; a button added to the dialog
            // with any sheet other than 1 fails here.
            if (b->objectName() == "cancelQss") {
                ++cancels;
                QCOMPARE(b->text(), QString("Cancel"));
                QCOMPARE(b->styleSheet(), pushButtonStyleSheet(0));
            } else {
                QCOMPARE(b->styleSheet(), pushButtonStyleSheet(1));
            }
            pick = pick || b->text() == "Pick Screen Color";
        }
        QCOMPARE(cancels, 1);
        QVERIFY(pick);
    }

    void closeOnReleaseAnywhere()
    {
        CustomColorDialog dialog;
        dialog.show();
        QSignalSpy closed(&dialog, &CustomColorDialog::closeClicked);
        const QPoint onClose = dialog.closeSquare().center();
        sendMouse(&dialog, QEvent::MouseMove, onClose, Qt::NoButton);
        QCOMPARE(dialog.currentHoverZone(), 2);
        sendMouse(&dialog, QEvent::MouseButtonPress, onClose, Qt::LeftButton);
        // The pointer leaves the close square with the button held, and the release out here must
        // still close the dialog: the press decides, not the place of the release.
        sendMouse(&dialog, QEvent::MouseMove, QPoint(200, 300), Qt::LeftButton);
        sendMouse(&dialog, QEvent::MouseButtonRelease, QPoint(200, 300), Qt::NoButton);
        QCOMPARE(closed.count(), 1);
        QVERIFY(!dialog.isVisible());
    }

    void dragByTitle()
    {
        CustomColorDialog dialog;
        dialog.move(50, 50);
        dialog.show();
        // Read back after show(), so the drag is measured from where the window really is. Moving
        // from (100, 30) to (110, 45) must shift it by (10, 15).
        const QPoint start = dialog.pos();
        sendMouse(&dialog, QEvent::MouseButtonPress, QPoint(100, 30), Qt::LeftButton);
        sendMouse(&dialog, QEvent::MouseMove, QPoint(110, 45), Qt::LeftButton);
        QCOMPARE(dialog.pos(), start + QPoint(10, 15));
        sendMouse(&dialog, QEvent::MouseButtonRelease, QPoint(110, 45), Qt::NoButton);
        QVERIFY(dialog.isVisible());
    }

    void renders()
    {
        for (bool dark : {false, true}) {
            Qtitan::OfficeStyle::s_isOffice2013Dark = dark;
            CustomColorDialog dialog(QColor(0, 182, 127));
            dialog.setWindowTitle("Colors");
            dialog.show();
            const QImage image = dialog.grab().toImage();
            // Saving is optional; the pixel check below runs either way.
            if (!qEnvironmentVariableIsEmpty("RF_WIDGET_SHOTS"))
                image.save(qEnvironmentVariable("RF_WIDGET_SHOTS") + (dark ? "/color_dark.png" : "/color_light.png"));
            QCOMPARE(image.pixelColor(200, 30), dark ? QColor(56, 56, 60) : QColor(238, 238, 238));
        }
    }
};

QTEST_MAIN(TestWidgetsColorDialog)
#include "test_widgets_colordialog.moc"
