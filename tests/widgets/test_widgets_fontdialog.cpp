/*
 * Checks CustomFontDialog: which bits it marks as changed when a font is picked, how its title
 * strip and child widgets are set up, and how its close square reacts. The mask is brought up to
 * date by currentTextFormat(), so that call has to come before changedMask is read. Skin and
 * screen scale are global, and init restores them before each test and each data row.
 */
#include <QtTest>

#include <QPushButton>

#include "CustomFontDialog.h"
#include "OfficeStyle.h"
#include "UnitUtil.h"
#include "widgets_fixture.h"

class TestWidgetsFontDialog : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        Qtitan::OfficeStyle::s_isOffice2013Dark = false;
        UnitUtil::initScreen(96, 1.0, QSize(1920, 1080));
    }

    // Bold answers with 0x40 and italic with 0x80; the clear column holds the other bit, so a mask
    // with both set fails.
    void changedBits_data()
    {
        QTest::addColumn<bool>("bold");
        QTest::addColumn<bool>("italic");
        QTest::addColumn<unsigned>("set");
        QTest::addColumn<unsigned>("clear");
        QTest::newRow("bold") << true << false << 0x40u << 0x80u;
        QTest::newRow("italic") << false << true << 0x80u << 0x40u;
    }

    void changedBits()
    {
        QFETCH(bool, bold);
        QFETCH(bool, italic);
        QFETCH(unsigned, set);
        QFETCH(unsigned, clear);
        CustomFontDialog dialog;
        // A family the dialog lists with a bold style.
        QFont font("DejaVu Sans", 12);
        font.setBold(bold);
        font.setItalic(italic);
        dialog.setCurrentFont(font);
        // No initial format has been given yet, so the choice of bold or italic counts as a
        // change.
        const JXTextFormat format = dialog.currentTextFormat();
        QCOMPARE(dialog.changedMask & set, set);
        QCOMPARE(dialog.changedMask & clear, 0u);
        QCOMPARE(format.charFormat.fontItalic(), italic);
        // Bold means a weight above 50; 50 itself is still not bold.
        QCOMPARE(format.weight() > 50, bold);

        // Against an initial format with the same font nothing has changed.
        dialog.setInitialFormat(format);
        dialog.currentTextFormat();
        QCOMPARE(dialog.changedMask, 0u);
    }

    void titleStripUnscaled_data()
    {
        QTest::addColumn<double>("scale");
        QTest::newRow("100%") << 1.0;
        QTest::newRow("200%") << 2.0;
    }

    // The minimum width grows with the screen scale, 550 * 2.0 = 1100 at 200%, while the title bar
    // stays at 42.
    void titleStripUnscaled()
    {
        QFETCH(double, scale);
        UnitUtil::initScreen(96 * scale, 1.0, QSize(1920, 1080));
        CustomFontDialog dialog;
        QCOMPARE(dialog.titleBarHeight(), 42);
        QCOMPARE(dialog.minimumWidth(), int(550 * scale));
    }

    void restyledChildren()
    {
        CustomFontDialog dialog;
        QDialogButtonBox* box = dialog.findChild<QDialogButtonBox*>();
        QVERIFY(box);
        QCOMPARE(box->button(QDialogButtonBox::Ok)->text(), QString("Ok"));
        QCOMPARE(box->button(QDialogButtonBox::Cancel)->size(), QSize(75, 25));
        // Direct children only, so the popup lists inside the combo boxes are not held to the
        // focus rule.
        for (QListView* list : dialog.findChildren<QListView*>(QString(), Qt::FindDirectChildrenOnly))
            QCOMPARE(list->focusPolicy(), Qt::NoFocus);
        // The size box may be absent, hence the guard. inherits() compares class names at run
        // time, so the view's header is not needed here.
        if (QComboBox* combo = dialog.sizeComboBox())
            QVERIFY(combo->view()->inherits("ListView"));
    }

    // A click on the close square closes the dialog and says so; a click on
    // the title strip does not.
    void closeSquareCloses()
    {
        CustomFontDialog dialog;
        dialog.show();
        sendMouse(&dialog, QEvent::MouseButtonPress, QPoint(100, 30), Qt::LeftButton);
        sendMouse(&dialog, QEvent::MouseButtonRelease, QPoint(100, 30), Qt::NoButton);
        QVERIFY(dialog.isVisible());

        QSignalSpy closed(&dialog, &CustomFontDialog::closeClicked);
        // Asks the dialog where the square is, so the test does not depend on the dialog's width.
        const QPoint onClose = dialog.closeSquare().center();
        sendMouse(&dialog, QEvent::MouseMove, onClose, Qt::NoButton);
        // The hover is checked before the press, so a failure here points at the zone and not at
        // the click.
        QCOMPARE(dialog.currentHoverZone(), 2);
        sendMouse(&dialog, QEvent::MouseButtonPress, onClose, Qt::LeftButton);
        sendMouse(&dialog, QEvent::MouseButtonRelease, onClose, Qt::NoButton);
        QCOMPARE(closed.count(), 1);
        QVERIFY(!dialog.isVisible());
    }

    void renders()
    {
        for (bool dark : {false, true}) {
            Qtitan::OfficeStyle::s_isOffice2013Dark = dark;
            CustomFontDialog dialog;
            dialog.setWindowTitle("Font");
            dialog.show();
            const QImage image = dialog.grab().toImage();
            if (!qEnvironmentVariableIsEmpty("RF_WIDGET_SHOTS"))
                image.save(qEnvironmentVariable("RF_WIDGET_SHOTS") + (dark ? "/font_dark.png" : "/font_light.png"));
            // At scale 1.0 the title strip is 42 high, so y 25 samples the strip and not the area
            // below it.
            QCOMPARE(image.pixelColor(200, 25), dark ? QColor(56, 56, 60) : QColor(255, 255, 255));
        }
    }
};

QTEST_MAIN(TestWidgetsFontDialog)
#include "test_widgets_fontdialog.moc"
