/*
 * Operates the input dialog and the message box the way a user would and checks results, layout,
 * colours and mouse handling. The static calls getText() and information() return only once their
 * dialog is closed, so a ModalResponder is given a function beforehand that receives the open
 * widget and answers it. The other tests build an InputDialog themselves and use show(), which
 * returns at once.
 */
#include <QtTest>

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>

#include "CustomCheckBox.h"
#include "InputDialog.h"
#include "ModalResponder.h"
#include "MsgBox.h"
#include "OfficeStyle.h"
#include "widgets_fixture.h"

class TestInputDialog : public QObject
{
    Q_OBJECT
private slots:
    void getTextModes_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("accept");
        QTest::addColumn<bool>("tick");
        QTest::addColumn<bool>("okExpected");
        QTest::addColumn<bool>("checkedExpected");
        // The checked flag starts as true: mode 0 must leave it alone.
        QTest::newRow("mode 0 accepted") << 0 << true << false << true << true;
        QTest::newRow("mode 0 cancelled") << 0 << false << false << false << true;
        // The flag goes from true to false here, which proves that mode 1 writes the state of the
        // box back.
        QTest::newRow("mode 1 accepted unticked") << 1 << true << false << true << false;
        QTest::newRow("mode 1 cancelled ticked") << 1 << false << true << false << true;
    }
    void getTextModes()
    {
        QFETCH(int, mode);
        QFETCH(bool, accept);
        QFETCH(bool, tick);
        QFETCH(bool, okExpected);
        QFETCH(bool, checkedExpected);
        ModalResponder responder;
        responder.answer([accept, tick, mode](QWidget* w) {
            // A failing check in here returns from this function only, not from the test itself.
            auto* dialog = qobject_cast<InputDialog*>(w);
            QVERIFY(dialog);
            QCOMPARE(dialog->checkBox() != nullptr, mode == 1);
            // Only mode 1 has a check box, so a data row may set tick only together with mode 1.
            if (tick)
                dialog->checkBox()->setChecked(true);
            dialog->findChild<QLineEdit*>()->setText("New name");
            if (accept)
                dialog->accept();
            else
                dialog->reject();
        });
        // Starts as the opposite of the expected value, so the comparison passes only if getText()
        // has written it.
        bool ok = !okExpected;
        bool checked = true;
        const QString text = InputDialog::getText(nullptr, "Rename", "Name:", "Old", &ok, &checked, mode);
        // The typed text comes back even after a cancel, so a caller has to look at ok to tell the
        // two cases apart.
        QCOMPARE(text, QString("New name"));
        QCOMPARE(ok, okExpected);
        QCOMPARE(checked, checkedExpected);
    }

    void layoutAndButtons()
    {
        // Mode 1 includes the check box, so the height measured here is that of the dialog with
        // it.
        InputDialog dialog(nullptr, 1);
        dialog.setWindowTitle("Rename");
        dialog.show();
        QCOMPARE(dialog.height(), 220);
        QCOMPARE(dialog.width(), 250);
        QCOMPARE(dialog.findChild<QLineEdit*>()->height(), 23);
        auto* buttons = dialog.findChild<QDialogButtonBox*>();
        QCOMPARE(buttons->button(QDialogButtonBox::Ok)->text(), QString("Ok"));
        QCOMPARE(buttons->button(QDialogButtonBox::Ok)->size(), QSize(75, 25));
        QCOMPARE(dialog.bodyColor(), QColor(255, 255, 255));
    }

    void darkColours()
    {
        Qtitan::OfficeStyle::s_isOffice2013Dark = true;
        InputDialog dialog;
        dialog.show();
        // Reset before the first comparison, because a failing one leaves the function and would
        // keep the dark flag set for later tests. The dialog must keep its dark colours after
        // this.
        Qtitan::OfficeStyle::s_isOffice2013Dark = false;
        QCOMPARE(dialog.bodyColor(), QColor(77, 79, 80));
        QCOMPARE(dialog.titleColor(), QColor(77, 79, 80));
        // The same colour in hexadecimal: 77, 79 and 80 are 4d, 4f and 50.
        QVERIFY(dialog.styleSheet().contains("QLabel{background-color: #4d4f50; color:#e4e4e4;"));
    }

    void closeButtonCancels()
    {
        ModalResponder responder;
        responder.answer([](QWidget* w) {
            auto* dialog = qobject_cast<InputDialog*>(w);
            const QPoint close = dialog->closeArea().center();
            moveTo(dialog, close);
            // Area 2 is the close button and area 1 the title bar, as the next test shows.
            QCOMPARE(dialog->hoverArea(), 2);
            QTest::mousePress(dialog, Qt::LeftButton, Qt::NoModifier, close);
            // Hover is not updated while pressed: releasing elsewhere still closes.
            moveTo(dialog, QPoint(150, 150), Qt::LeftButton);
            QTest::mouseRelease(dialog, Qt::LeftButton, Qt::NoModifier, QPoint(150, 150));
        });
        // Starts as true, so the check below proves that closing has reported a cancel.
        bool ok = true;
        InputDialog::getText(nullptr, "Rename", "Name:", "Old", &ok);
        QVERIFY(!ok);
    }

    void titleDragDoesNotClose()
    {
        InputDialog dialog;
        dialog.move(200, 200);
        dialog.show();
        QSignalSpy spy(&dialog, &InputDialog::closeClicked);
        // The offset leads away from the corner into the title bar, clear of the close button.
        const QPoint inTitle = dialog.titleBarRect().topLeft() + QPoint(40, 10);
        moveTo(&dialog, inTitle);
        QCOMPARE(dialog.hoverArea(), 1);
        QTest::mousePress(&dialog, Qt::LeftButton, Qt::NoModifier, inTitle);
        QVERIFY(dialog.isPressed());
        QTest::mouseRelease(&dialog, Qt::LeftButton, Qt::NoModifier, inTitle);
        QCOMPARE(spy.count(), 0);
        // Outside the title bar a press does nothing.
        QTest::mousePress(&dialog, Qt::LeftButton, Qt::NoModifier, QPoint(100, 150));
        // This also shows that the release above has ended the first press.
        QVERIFY(!dialog.isPressed());
    }

    void msgBoxInformationDefaultsToOk()
    {
        QStringList texts;
        ModalResponder responder;
        responder.answer([&texts](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            QVERIFY(box);
            // The button texts are collected before the click, while the box is still open.
            for (QAbstractButton* b : box->buttons())
                texts << b->text();
            box->button(QMessageBox::Ok)->click();
        });
        QCOMPARE(MsgBox::information(nullptr, "Ramiflow", "Saved."), int(QMessageBox::Ok));
        QCOMPARE(texts.size(), 1);
    }
};

QTEST_MAIN(TestInputDialog)
#include "test_widgets_inputdialog.moc"
