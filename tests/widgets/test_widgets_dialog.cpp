/*
 * Drives CustomDialog from outside: what closing asks and returns, how the shadow margin enters
 * the sizes, which zone a point falls in, and how presses, moves and releases become a drag, a
 * resize or a close. A test typically builds a dialog, gives it a body through buildBody, feeds it
 * events through sendMouse and reads zone, geometry or signals straight afterwards, since delivery
 * is synchronous. The skin flag, the screen scale and the UI font are globals shared by the tests,
 * so init resets them before each one. Code that reads the shadow effect needs the body set first.
 */
#include <QtTest>

#include <QGraphicsDropShadowEffect>
#include <QLabel>
#include <QVBoxLayout>

#include "CustomDialog.h"
#include "DlgShadowWidget.h"
#include "ModalResponder.h"
#include "OfficeStyle.h"
#include "SkinStyleSheets.h"
#include "UnitUtil.h"

namespace
{
// Delivers one mouse event directly, without the event queue, so its effects can be checked on the
// next line. The global position is worked out from the widget's place at the time of the call:
// once a drag has moved the dialog, the same local point maps to another screen point. For moves,
// button is Qt::NoButton and buttons tells what is held; for a release, buttons no longer contains
// the released button.
void sendMouse(QWidget* w, QEvent::Type type, const QPoint& pos, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    // A stack event is enough because sendEvent returns after handling and takes no ownership;
    // postEvent would need a heap object.
    QMouseEvent event(type, pos, w->mapToGlobal(pos), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

// A dialog whose accept is observable, as subclasses save there.
class EditDialog : public CustomDialog
{
public:
    using CustomDialog::CustomDialog;
    // Sets the inherited flag directly, standing in for a user edit; with it set, rejecting the
    // dialog raises the save question.
    void markChanged() { changed = true; }
    void makeResizable() { resizable = true; }
    int accepts = 0;
    void accept() override
    {
        // Counted before the base call, so the attempt is recorded whatever the base class then
        // does with it.
        ++accepts;
        CustomDialog::accept();
    }
};

// Gives the dialog a one-label body. Default, all-zero margins make the dialog use its own (20,
// 47, 20, 20), while other values are taken as they are; geometry() checks both.
void buildBody(CustomDialog& d, const QMargins& margins = QMargins())
{
    auto* layout = new QVBoxLayout;
    layout->addWidget(new QLabel("body"));
    d.setContentLayout(layout, margins);
}
}

// QtTest runs the private slots as tests. A slot ending in _data fills the table first, and the
// slot of the same name then runs once per row, with init before each run.
class TestWidgetsDialog : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // cardStyle and renders switch this flag and leave it switched, so a later test would
        // otherwise start in the dark skin.
        Qtitan::OfficeStyle::s_isOffice2013Dark = false;
        UnitUtil::initScreen(96, 1.0, QSize(1920, 1080));
        // A short family name that the expected style sheets in cardStyle_data can spell out.
        uiFontFamily = QStringLiteral("F");
    }

    // Accepts counts calls of accept(), questions counts save prompts. Only "Yes" goes through
    // accept(); "No" closes with Rejected and leaves the counter at 0.
    void saveQuestion_data()
    {
        QTest::addColumn<bool>("changed");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("accepts");
        QTest::addColumn<int>("questions");
        QTest::newRow("unchanged") << false << QString() << int(QDialog::Rejected) << 0 << 0;
        QTest::newRow("yes saves") << true << "Yes" << int(QDialog::Accepted) << 1 << 1;
        QTest::newRow("no discards") << true << "No" << int(QDialog::Rejected) << 0 << 1;
    }

    // Esc on the dialog; the question, when asked, gets the given answer.
    void saveQuestion()
    {
        QFETCH(bool, changed);
        QFETCH(QString, answer);
        QFETCH(int, result);
        QFETCH(int, accepts);
        QFETCH(int, questions);
        EditDialog dialog;
        buildBody(dialog);
        if (changed)
            dialog.markChanged();
        ModalResponder responder;
        // Answers have to be queued before exec(), which blocks in its own event loop. The first
        // goes to the dialog itself, the next to the question that Esc brings up.
        responder.answer([](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); });
        if (!answer.isEmpty())
            responder.answer(answer);
        QCOMPARE(dialog.exec(), result);
        QCOMPARE(dialog.accepts, accepts);
        // The dialog under test is itself the first modal window seen, hence the 1; with a
        // question the list has 2 entries and the question sits at index 1.
        QCOMPARE(responder.seen().size(), 1 + questions);
        if (questions)
            QCOMPARE(responder.seen().at(1), QString("Ramiflow|Do you want to save the changes?"));
        QVERIFY(responder.errors().isEmpty());
    }

    // Dismissing the question with neither Yes nor No cancels the closing: the dialog stays open
    // and nothing is accepted.
    void closingQuestionKeepsDialog()
    {
        EditDialog dialog;
        buildBody(dialog);
        dialog.markChanged();
        dialog.show();
        ModalResponder responder;
        QStringList buttons;
        responder.answer([&buttons](QWidget* box) {
            // Invisible and textless buttons are left out, so the list holds what a user could
            // read and press.
            for (QAbstractButton* b : box->findChildren<QAbstractButton*>())
                if (b->isVisible() && !b->text().isEmpty())
                    buttons << b->text();
            // The responder hands over a plain QWidget, which has no reject(), hence the cast; it
            // relies on the box being a QDialog.
            static_cast<QDialog*>(box)->reject();
        });
        // The question is answered inside this call, so buttons is filled by the time it returns.
        dialog.reject();
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.accepts, 0);
        QVERIFY(buttons.contains("Yes"));
        QVERIFY(buttons.contains("No"));
    }

    void geometry()
    {
        CustomDialog dialog;
        QCOMPARE(dialog.shadowMargin(), 40);
        dialog.setDialogSize(460, 426);
        // The window is 60 larger than the requested size in both directions: 460 + 60 = 520 and
        // 426 + 60 = 486. That is less than the two shadow margins together, 2 * 40 = 80. Minimum
        // and maximum are equal, so the size is fixed.
        QCOMPARE(dialog.minimumSize(), QSize(520, 486));
        QCOMPARE(dialog.maximumSize(), QSize(520, 486));
        dialog.setDialogMinimumHeight(100);
        // The same 60 is added to a minimum height: 100 + 60 = 160.
        QCOMPARE(dialog.minimumHeight(), 160);

        CustomDialog thin;
        // Set before the size and the body, as both depend on it: the thin variant adds nothing to
        // the requested size and gives its effect a smaller offset.
        thin.setThinShadow(true);
        QCOMPARE(thin.shadowMargin(), 10);
        thin.setDialogSize(460, 426);
        QCOMPARE(thin.minimumSize(), QSize(460, 426));

        buildBody(dialog);
        QCOMPARE(dialog.shadowFrame()->layout()->contentsMargins(), QMargins(20, 47, 20, 20));
        // The outer layout keeps the card away from the window border by exactly shadowMargin(),
        // leaving room for the shadow to be painted.
        QCOMPARE(dialog.layout()->contentsMargins(), QMargins(40, 40, 40, 40));
        auto* effect = qobject_cast<QGraphicsDropShadowEffect*>(dialog.shadowFrame()->graphicsEffect());
        QVERIFY(effect);
        QCOMPARE(effect->color(), QColor(0, 0, 0, 65));
        QCOMPARE(effect->blurRadius(), 40.0);
        QCOMPARE(effect->offset(), QPointF(0, 4));

        CustomDialog given;
        buildBody(given, QMargins(0, 0, 0, 1));
        QCOMPARE(given.shadowFrame()->layout()->contentsMargins(), QMargins(0, 0, 0, 1));
        buildBody(thin);
        auto* thinEffect = qobject_cast<QGraphicsDropShadowEffect*>(thin.shadowFrame()->graphicsEffect());
        QCOMPARE(thinEffect->offset(), QPointF(0, 1));

        // A null layout changes nothing.
        CustomDialog none;
        none.setContentLayout(nullptr);
        QVERIFY(!none.layout());
    }

    // A longer title set after the body raises the minimum width, but the card keeps the window
    // title it was given when the body was built.
    void titleWidensOnly()
    {
        CustomDialog dialog;
        dialog.setWindowTitle("Short");
        buildBody(dialog);
        const int before = dialog.minimumWidth();
        // Eighty wide letters are there to need more room than the width set for "Short".
        dialog.setWindowTitle(QString(80, 'W'));
        QVERIFY(dialog.minimumWidth() > before);
        QCOMPARE(dialog.shadowFrame()->windowTitle(), QString("Short"));
    }

    // Zones as the rows pin them down: 0 none, 1 title strip, 2 close square, 3 top, 4 bottom, 5
    // left, 6 right, 7 top-left, 8 top-right, 9 bottom-left, 10 bottom-right. With a margin of 40
    // the card is 400 - 80 = 320 wide, so its last column is 40 + 320 - 1 = 359. The side edge is
    // not limited to the card's height: (40, 0) and (39, 299) lie above and below it and still
    // give 5.
    void hitZones_data()
    {
        QTest::addColumn<bool>("resizable");
        QTest::addColumn<QPoint>("pos");
        QTest::addColumn<int>("zone");
        QTest::addColumn<int>("cursor");
        // 400 x 300 window, card from (40, 40) to (359, 259).
        QTest::newRow("left edge in top margin") << true << QPoint(40, 0) << 5 << int(Qt::SizeHorCursor);
        QTest::newRow("left edge middle") << true << QPoint(41, 150) << 5 << int(Qt::SizeHorCursor);
        QTest::newRow("left edge bottom margin") << true << QPoint(39, 299) << 5 << int(Qt::SizeHorCursor);
        QTest::newRow("top-left corner") << true << QPoint(40, 40) << 7 << int(Qt::SizeFDiagCursor);
        // Four pixels along the top edge still count as the corner, so corners must win over the
        // plain edges.
        QTest::newRow("top-left along top") << true << QPoint(44, 41) << 7 << int(Qt::SizeFDiagCursor);
        QTest::newRow("bottom-right") << true << QPoint(359, 259) << 10 << int(Qt::SizeFDiagCursor);
        QTest::newRow("bottom-left") << true << QPoint(40, 259) << 9 << int(Qt::SizeBDiagCursor);
        QTest::newRow("top-right") << true << QPoint(359, 40) << 8 << int(Qt::SizeBDiagCursor);
        QTest::newRow("right edge") << true << QPoint(360, 150) << 6 << int(Qt::SizeHorCursor);
        QTest::newRow("top edge") << true << QPoint(200, 41) << 3 << int(Qt::SizeVerCursor);
        QTest::newRow("bottom edge") << true << QPoint(200, 258) << 4 << int(Qt::SizeVerCursor);
        QTest::newRow("title strip") << false << QPoint(200, 60) << 1 << int(Qt::ArrowCursor);
        // A cursor of -1 means the cursor must be left as it was, which hitZones checks against a
        // cursor it sets itself.
        QTest::newRow("close square") << false << QPoint(335, 60) << 2 << -1;
        QTest::newRow("body") << false << QPoint(200, 150) << 0 << int(Qt::ArrowCursor);
        QTest::newRow("margin") << false << QPoint(10, 10) << 0 << int(Qt::ArrowCursor);
    }

    void hitZones()
    {
        QFETCH(bool, resizable);
        QFETCH(QPoint, pos);
        QFETCH(int, zone);
        QFETCH(int, cursor);
        CustomDialog dialog;
        dialog.setResizable(resizable);
        buildBody(dialog);
        dialog.resize(400, 300);
        // A shape no zone uses, so an untouched cursor can be told from one reset to the arrow.
        dialog.setCursor(Qt::WaitCursor);
        QCOMPARE(dialog.updateHoverZone(pos), zone);
        // The card keeps its own copy of the zone, and the two have to agree after each update.
        QCOMPARE(dialog.shadowFrame()->currentHoverZone(), zone);
        QCOMPARE(int(dialog.cursor().shape()), cursor == -1 ? int(Qt::WaitCursor) : cursor);
    }

    void pressInMarginPassesOn()
    {
        CustomDialog dialog;
        buildBody(dialog);
        dialog.resize(400, 300);
        dialog.show();
        sendMouse(&dialog, QEvent::MouseButtonPress, QPoint(10, 10), Qt::LeftButton, Qt::LeftButton);
        QCOMPARE(dialog.hoverZone(), 0);
        // Below the title strip: no gesture either, so moves keep hovering.
        sendMouse(&dialog, QEvent::MouseButtonRelease, QPoint(10, 10), Qt::LeftButton, Qt::NoButton);
        sendMouse(&dialog, QEvent::MouseButtonPress, QPoint(200, 150), Qt::LeftButton, Qt::LeftButton);
        // Left is still held, yet the zone changes from 0 to 1: a press that started no gesture
        // does not freeze hover tracking.
        sendMouse(&dialog, QEvent::MouseMove, QPoint(200, 60), Qt::NoButton, Qt::LeftButton);
        QCOMPARE(dialog.hoverZone(), 1);
    }

    // Closing needs both the press and the release on the square. beforeHide comes ahead of
    // closeClicked, and the dialog ends as Rejected.
    void closeButton()
    {
        CustomDialog dialog;
        buildBody(dialog);
        dialog.resize(400, 300);
        dialog.show();
        QStringList order;
        connect(&dialog, &CustomDialog::beforeHide, [&order] { order << "beforeHide"; });
        connect(&dialog, &CustomDialog::closeClicked, [&order] { order << "closeClicked"; });

        // Wandering off the square before the release does not close.
        sendMouse(&dialog, QEvent::MouseButtonPress, QPoint(335, 60), Qt::LeftButton, Qt::LeftButton);
        QCOMPARE(dialog.hoverZone(), 2);
        sendMouse(&dialog, QEvent::MouseMove, QPoint(200, 60), Qt::NoButton, Qt::LeftButton);
        sendMouse(&dialog, QEvent::MouseButtonRelease, QPoint(200, 60), Qt::LeftButton, Qt::NoButton);
        QVERIFY(dialog.isVisible());
        QVERIFY(order.isEmpty());

        // Hovering with no button held brings the zone back to the square before the second press.
        sendMouse(&dialog, QEvent::MouseMove, QPoint(335, 60), Qt::NoButton, Qt::NoButton);
        sendMouse(&dialog, QEvent::MouseButtonPress, QPoint(335, 60), Qt::LeftButton, Qt::LeftButton);
        sendMouse(&dialog, QEvent::MouseButtonRelease, QPoint(335, 60), Qt::LeftButton, Qt::NoButton);
        QCOMPARE(order, QStringList({"beforeHide", "closeClicked"}));
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
    }

    // The window follows the pointer's travel since the press, not its absolute position: from
    // (200, 50) to (230, 70) moves it by (30, 20).
    void dragMovesByTravel()
    {
        CustomDialog dialog;
        buildBody(dialog);
        dialog.resize(400, 300);
        dialog.move(100, 100);
        dialog.show();
        const QPoint start = dialog.pos();
        sendMouse(&dialog, QEvent::MouseButtonPress, QPoint(200, 50), Qt::LeftButton, Qt::LeftButton);
        sendMouse(&dialog, QEvent::MouseMove, QPoint(230, 70), Qt::NoButton, Qt::LeftButton);
        QCOMPARE(dialog.pos(), start + QPoint(30, 20));
        // The dialog has moved by then, so local (200, 50) is the same screen point as (230, 70)
        // was before the move.
        sendMouse(&dialog, QEvent::MouseButtonRelease, QPoint(200, 50), Qt::LeftButton, Qt::NoButton);

        // Move-anywhere: the shadow margin drags too.
        dialog.setMoveAnywhere(true);
        sendMouse(&dialog, QEvent::MouseButtonPress, QPoint(5, 5), Qt::LeftButton, Qt::LeftButton);
        sendMouse(&dialog, QEvent::MouseMove, QPoint(15, 5), Qt::NoButton, Qt::LeftButton);
        // The second drag adds to the first: 30 + 10 = 40 across, with the 20 down unchanged.
        QCOMPARE(dialog.pos(), start + QPoint(40, 20));
    }

    // Dragging one side past the minimum width must stop that side and leave the opposite one in
    // place; otherwise the window would be pushed along instead of resized.
    void resizeKeepsMinimum()
    {
        EditDialog dialog;
        dialog.makeResizable();
        buildBody(dialog);
        dialog.setMinimumWidth(300);
        dialog.setGeometry(100, 100, 400, 300);
        dialog.show();
        const QRect g = dialog.geometry();
        // Left edge dragged far right: the right edge stays.
        sendMouse(&dialog, QEvent::MouseButtonPress, QPoint(40, 150), Qt::LeftButton, Qt::LeftButton);
        QCOMPARE(dialog.hoverZone(), 5);
        // From the press at x 40 to x 300 the pointer travels 260, and 400 - 260 = 140 would be
        // under the minimum of 300.
        QMouseEvent move(QEvent::MouseMove, QPoint(300, 150), QPoint(g.left() + 300, g.top() + 150), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&dialog, &move);
        QCOMPARE(dialog.geometry().right(), g.right());
        QVERIFY(dialog.width() >= 300);
        sendMouse(&dialog, QEvent::MouseButtonRelease, QPoint(40, 150), Qt::LeftButton, Qt::NoButton);

        // Right edge dragged far left: the left edge stays, one past left + minimum.
        const QRect h = dialog.geometry();
        // The card ends at column width - 41, so this is the first column beyond it, which still
        // counts as the right edge, like (360, 150) in hitZones_data.
        const QPoint rightEdge(dialog.width() - 40, 150);
        sendMouse(&dialog, QEvent::MouseButtonPress, rightEdge, Qt::LeftButton, Qt::LeftButton);
        QCOMPARE(dialog.hoverZone(), 6);
        QMouseEvent back(QEvent::MouseMove, QPoint(0, 150), QPoint(h.left() + 10, h.top() + 150), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&dialog, &back);
        QCOMPARE(dialog.geometry().left(), h.left());
        // QRect::right() is left + width - 1, so left + 300 stands for a width of 301.
        QCOMPARE(dialog.geometry().right(), h.left() + 300);
    }

    // The dark sheet applies only with the dark skin, backdrop 0 and no forced light look;
    // changing either of the last two brings back the white card.
    void cardStyle_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<double>("scale");
        QTest::addColumn<int>("backdrop");
        QTest::addColumn<bool>("forceLight");
        QTest::addColumn<QString>("sheet");
        const QString white = "#DlgShadow {background:#ffffff; font-family: F; border-radius: %1px;}";
        const QString dark = "#DlgShadow {background:rgb(44, 44, 46); font-family: F; border-radius: 6px;}";
        QTest::newRow("light") << false << 1.0 << 0 << false << white.arg("6");
        // The corner radius scales without rounding: 6 * 1.25 = 7.5.
        QTest::newRow("light 125%") << false << 1.25 << 0 << false << white.arg("7.5");
        QTest::newRow("dark") << true << 1.0 << 0 << false << dark;
        QTest::newRow("dark accent band") << true << 1.0 << 1 << false << white.arg("6");
        QTest::newRow("dark forced light") << true << 1.0 << 0 << true << white.arg("6");
    }

    void cardStyle()
    {
        QFETCH(bool, dark);
        QFETCH(double, scale);
        QFETCH(int, backdrop);
        QFETCH(bool, forceLight);
        QFETCH(QString, sheet);
        Qtitan::OfficeStyle::s_isOffice2013Dark = dark;
        // The scale goes in before the dialog is created, so sizes taken at construction already
        // use it.
        UnitUtil::initScreen(96 * scale, 1.0, QSize(1920, 1080));
        CustomDialog dialog;
        buildBody(dialog);
        dialog.setBackdropStyle(backdrop);
        dialog.setForceLightLook(forceLight);
        dialog.show();
        QCOMPARE(dialog.shadowFrame()->styleSheet(), sheet);
        // Follows the skin flag alone: the accent band and forced light rows have a white card but
        // still the dark hover colour.
        QCOMPARE(dialog.closeHoverColor(), dark ? QColor(31, 31, 33) : QColor(217, 217, 217));
    }

    // Activation messages toggle the shadow between alpha 30 and 65, the first one dimming it. The
    // count returns to 0 on the eleventh, so the blinking can begin again.
    void activationBlink()
    {
        CustomDialog dialog;
        buildBody(dialog);
        auto* effect = qobject_cast<QGraphicsDropShadowEffect*>(dialog.shadowFrame()->graphicsEffect());
        dialog.handleNcActivate();
        QCOMPARE(effect->color().alpha(), 30);
        dialog.handleNcActivate();
        QCOMPARE(effect->color().alpha(), 65);
        // Nine more calls, for i from 2 to 10, make 11 with the two above; the eleventh restores
        // full alpha although an odd count would dim it.
        for (int i = 2; i < 11; ++i)
            dialog.handleNcActivate();
        QCOMPARE(dialog.ncActivateCount(), 0);
        QCOMPARE(effect->color().alpha(), 65);
        dialog.handleNcActivate();
        QCOMPARE(effect->color().alpha(), 30);
        // Called while dimmed, so it has to restore the alpha as well as the count.
        dialog.resetNcActivate();
        QCOMPARE(dialog.ncActivateCount(), 0);
        QCOMPARE(effect->color().alpha(), 65);

        // Without an effect the messages are still counted.
        CustomDialog bare;
        bare.handleNcActivate();
        QCOMPARE(bare.ncActivateCount(), 1);
    }

    // Hiding in the middle of a drag means no release will end it, so hide() itself must clear the
    // zone in both the dialog and the card.
    void hideClearsGesture()
    {
        CustomDialog dialog;
        buildBody(dialog);
        dialog.resize(400, 300);
        dialog.show();
        sendMouse(&dialog, QEvent::MouseButtonPress, QPoint(200, 50), Qt::LeftButton, Qt::LeftButton);
        QCOMPARE(dialog.hoverZone(), 1);
        dialog.hide();
        QCOMPARE(dialog.hoverZone(), 0);
        QCOMPARE(dialog.shadowFrame()->currentHoverZone(), 0);
        // Moves reaching a hidden dialog are dropped.
        sendMouse(&dialog, QEvent::MouseMove, QPoint(200, 60), Qt::NoButton, Qt::NoButton);
        QCOMPARE(dialog.hoverZone(), 0);
    }

    void renders()
    {
        for (bool dark : {false, true}) {
            Qtitan::OfficeStyle::s_isOffice2013Dark = dark;
            CustomDialog dialog;
            dialog.setWindowTitle("Insert Table");
            buildBody(dialog);
            dialog.setDialogSize(360, 200);
            dialog.show();
            // Puts the pointer on the close square, 40 of margin plus 20 into the card from the
            // right, so the image shows its hovered state.
            dialog.updateHoverZone(QPoint(dialog.width() - 40 - 20, 60));
            const QImage image = dialog.grab().toImage();
            QVERIFY(!image.isNull());
            // Images are written only when the variable names a folder, which must already exist
            // as save() creates none.
            if (!qEnvironmentVariableIsEmpty("RF_WIDGET_SHOTS"))
                image.save(qEnvironmentVariable("RF_WIDGET_SHOTS") + (dark ? "/dialog_dark.png" : "/dialog_light.png"));
            // The card is painted in the skin's colour.
            const QColor card = image.pixelColor(image.width() / 2, image.height() / 2);
            QCOMPARE(card, dark ? QColor(44, 44, 46) : QColor(255, 255, 255));
        }
    }
};

QTEST_MAIN(TestWidgetsDialog)
#include "test_widgets_dialog.moc"
