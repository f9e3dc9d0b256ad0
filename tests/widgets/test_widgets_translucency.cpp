/*
 * Checks the two ways windows are drawn: translucent with a soft shadow where the screen
 * composites, or opaque and cut to their card by a mask where it does not. The decision and the
 * card's shape are tested first as plain functions. Dialogs, message boxes, menus, tool tips and
 * combo boxes are then built in both modes. The mode comes from an environment variable, which has
 * to be set before the window is created.
 */
#include <QtTest>

#include <QGraphicsDropShadowEffect>
#include <QVBoxLayout>

#include "CustomComboBox.h"
#include "CustomDialog.h"
#include "CustomMsgBox.h"
#include "CustomRClickMenu.h"
#include "DlgShadowWidget.h"
#include "ModalResponder.h"
#include "NkDialog.h"
#include "ToolTipWgt.h"
#include "WindowTranslucency.h"

namespace
{
// Asks for opaque windows, as a screen without a compositing manager gives,
// while it lives.
class OpaqueWindows
{
public:
    // Passing false clears the variable as well, so a value from the surrounding environment
    // cannot change the result.
    explicit OpaqueWindows(bool on)
    {
        if (on)
            qputenv("RAMIFLOW_OPAQUE_WINDOWS", "1");
        else
            qunsetenv("RAMIFLOW_OPAQUE_WINDOWS");
    }
    // Clears the variable rather than restoring it, so these objects must not be nested: the end
    // of the inner one would also end the outer one's effect.
    ~OpaqueWindows() { qunsetenv("RAMIFLOW_OPAQUE_WINDOWS"); }
};
}

class TestTranslucency : public QObject
{
    Q_OBJECT
private slots:
    // Only on "xcb" does the compositing manager matter. The other platforms tested composite
    // without one being reported, and asking for opaque windows overrides everything else.
    void composites_data()
    {
        QTest::addColumn<QString>("platform");
        QTest::addColumn<bool>("compositor");
        QTest::addColumn<bool>("opaqueAsked");
        QTest::addColumn<bool>("expected");
        QTest::newRow("X11 without compositing manager") << "xcb" << false << false << false;
        QTest::newRow("X11 with compositing manager") << "xcb" << true << false << true;
        QTest::newRow("Wayland") << "wayland" << false << false << true;
        QTest::newRow("offscreen") << "offscreen" << false << false << true;
        QTest::newRow("X11 composited, opaque asked") << "xcb" << true << true << false;
        QTest::newRow("Wayland, opaque asked") << "wayland" << false << true << false;
    }
    void composites()
    {
        QFETCH(QString, platform);
        QFETCH(bool, compositor);
        QFETCH(bool, opaqueAsked);
        QFETCH(bool, expected);
        QCOMPARE(WindowTranslucency::composites(platform, compositor, opaqueAsked), expected);
    }

    void runningScreen()
    {
        // The tests' offscreen screen composites unless opaque windows are asked for.
        QCOMPARE(WindowTranslucency::screenComposites(), true);
        OpaqueWindows opaque(true);
        // The answer changes within one process, so the environment must be read again and not
        // remembered from the first call.
        QCOMPARE(WindowTranslucency::screenComposites(), false);
    }

    void cardRegion()
    {
        // QMargins takes left, top, right, bottom: the card starts at (10, 5) and measures 100 -
        // 10 - 20 = 70 by 80 - 5 - 15 = 60.
        const QRegion square = WindowTranslucency::cardRegion(QSize(100, 80), QMargins(10, 5, 20, 15), 0);
        QCOMPARE(square, QRegion(10, 5, 70, 60));
        const QRegion round = WindowTranslucency::cardRegion(QSize(100, 80), QMargins(10, 10, 10, 10), 8);
        QCOMPARE(round.boundingRect(), QRect(10, 10, 80, 60));
        // With radius 8 the corner pixel is cut off, while the middles of the top and left edges
        // below stay in.
        QVERIFY(!round.contains(QPoint(10, 10)));
        QVERIFY(round.contains(QPoint(50, 10)));
        QVERIFY(round.contains(QPoint(10, 40)));
        // Margins of 5 + 5 use up the whole width of 10, which must give an empty region.
        QVERIFY(WindowTranslucency::cardRegion(QSize(10, 10), QMargins(5, 5, 5, 5), 0).isEmpty());
    }

    // Both modes, one row each. The window tests further down reuse this table through their own
    // _data slots.
    void dialog_data()
    {
        QTest::addColumn<bool>("opaque");
        QTest::newRow("composited") << false;
        QTest::newRow("not composited") << true;
    }
    void dialog()
    {
        QFETCH(bool, opaque);
        // Declared before the dialog, so it takes effect first and is destroyed last.
        OpaqueWindows mode(opaque);
        CustomDialog dialog;
        auto* body = new QVBoxLayout;
        dialog.setContentLayout(body);
        dialog.setDialogSize(300, 200);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(dialog.isTranslucent(), !opaque);
        QCOMPARE(dialog.testAttribute(Qt::WA_TranslucentBackground), !opaque);
        QCOMPARE(dialog.shadowFrame()->graphicsEffect() != nullptr, !opaque);
        const int m = dialog.shadowMargin();
        // The card is the window without the shadow margin on all four sides. Its place is the
        // same in both modes, only the margin is drawn or cut away.
        const QRect card = dialog.rect().adjusted(m, m, -m, -m);
        QCOMPARE(dialog.shadowFrame()->geometry(), card);
        if (opaque) {
            // Only the card is shown, with a border of its own.
            QCOMPARE(dialog.mask().boundingRect(), card);
            QVERIFY(dialog.mask().contains(card.center()));
            // The middle of the margin strip at the corner, which the mask must leave out.
            QVERIFY(!dialog.mask().contains(QPoint(m / 2, m / 2)));
            QVERIFY(dialog.cardStyleSheet().contains(QLatin1String("border: 1px solid")));
            // The card keeps its place and size: resizing moves the cut with it.
            dialog.setFixedSize(dialog.width() + 40, dialog.height());
            // Retried for a while, as the new mask may only follow once the resize has been
            // handled.
            QTRY_COMPARE(dialog.mask().boundingRect().width(), card.width() + 40);
        } else {
            // An empty region from mask() means that no mask is set.
            QVERIFY(dialog.mask().isEmpty());
            QVERIFY(!dialog.cardStyleSheet().contains(QLatin1String("border:")));
        }
    }

    void messageBox_data() { dialog_data(); }
    void messageBox()
    {
        QFETCH(bool, opaque);
        OpaqueWindows mode(opaque);
        bool translucent = !opaque;
        QRegion mask;
        QRect rect;
        ModalResponder responder;
        // Must be set up before showInformation(), which blocks until the box is closed. The
        // callback copies what the checks need while the box exists, then rejects it so that the
        // call returns.
        responder.answer([&](QWidget* w) {
            translucent = w->testAttribute(Qt::WA_TranslucentBackground);
            mask = w->mask();
            rect = w->rect();
            static_cast<QDialog*>(w)->reject();
        });
        CustomMsgBox::showInformation(nullptr, QStringLiteral("Ramiflow"), QStringLiteral("Done."), QMessageBox::Ok);
        // The rectangle starts out invalid, so this fails if the callback never saw a box. The
        // other values could not show that, as "translucent" starts with the expected result.
        QVERIFY(rect.isValid());
        QCOMPARE(translucent, !opaque);
        QCOMPARE(mask.isEmpty(), !opaque);
        if (opaque) {
            // No black shadow margin: what lies outside the card is cut away.
            QVERIFY(!mask.contains(QPoint(1, 1)));
            QVERIFY(mask.contains(rect.center()));
        }
    }

    void roundedWindows_data() { dialog_data(); }
    void roundedWindows()
    {
        QFETCH(bool, opaque);
        OpaqueWindows mode(opaque);
        NkDialog nk;
        nk.resize(200, 100);
        ToolTipWgt tip;
        tip.setText(QStringLiteral("Tip"));
        tip.resize(200, 60);
        CustomRClickMenu menu;
        menu.addAction(QStringLiteral("One"));
        menu.addAction(QStringLiteral("Two"));
        menu.resize(menu.sizeHint());
        // None of the three is shown, so attribute and mask must already be in place after
        // construction and sizing.
        for (QWidget* w : {static_cast<QWidget*>(&nk), static_cast<QWidget*>(&tip), static_cast<QWidget*>(&menu)}) {
            QCOMPARE(w->testAttribute(Qt::WA_TranslucentBackground), !opaque);
            QCOMPARE(w->mask().isEmpty(), !opaque);
            if (opaque) {
                // The corner pixel lies outside the rounded shape.
                QVERIFY(!w->mask().contains(QPoint(0, 0)));
                QVERIFY(w->mask().contains(w->rect().center()));
            }
        }
    }

    void comboShadow_data() { dialog_data(); }
    void comboShadow()
    {
        QFETCH(bool, opaque);
        OpaqueWindows mode(opaque);
        CustomComboBox combo;
        combo.addItems({QStringLiteral("a"), QStringLiteral("b")});
        // The shadow panel is a window of shadow only: none without compositing.
        QCOMPARE(combo.shadowPanel() != nullptr, !opaque);
        combo.show();
        QVERIFY(QTest::qWaitForWindowExposed(&combo));
        // The popup has to open in both modes, also when there is no shadow panel to go with it.
        combo.showPopup();
        QTRY_VERIFY(combo.view()->isVisible());
        combo.hidePopup();
    }
};

QTEST_MAIN(TestTranslucency)
#include "test_widgets_translucency.moc"
