/*
 * Runs the static show functions of a modal message box and checks the number they return, the
 * buttons they build and how the text is laid out. These calls block until the box closes, so each
 * test first queues an answer with a ModalResponder, which acts on the box while it is open. The
 * answer is a button text or a handler, and the handler from inspect() copies the box's state into
 * a BoxInfo before it closes the box. Results are button positions counted from 1, or -1 when the
 * box is closed without a button. The language id is static and shared by all tests, so a test
 * that changes it sets it back.
 */
#include <QtTest>

#include <QAbstractButton>
#include <QLabel>

#include "CustomCheckBox.h"
#include "CustomMsgBox.h"
#include "CustomPushButton.h"
#include "JXVersion.h"
#include "ModalResponder.h"
#include "UnitUtil.h"

namespace
{
CustomMsgBox* activeBox()
{
    return qobject_cast<CustomMsgBox*>(QApplication::activeModalWidget());
}

// Point on the painted close button, found through the base's hover zones.
QPoint closeButtonPoint(CustomMsgBox* box)
{
    // Goes through the top half row by row, from the right edge to the middle, and stops at the
    // first point in the close zone. If there is none the result is (-1, -1), so callers test x
    // for being negative.
    for (int y = 0; y < box->height() / 2; ++y)
        for (int x = box->width() - 1; x > box->width() / 2; --x)
            if (box->updateHoverZone(QPoint(x, y)) == CustomDialog::ZoneClose)
                return QPoint(x, y);
    return QPoint(-1, -1);
}

// State copied out while the box is open, for the test to compare once the show call has returned.
// texts and primary run in parallel, one entry for each button in display order.
struct BoxInfo
{
    QStringList texts;
    QList<bool> primary;
    QString labelText;
    int minimumHeight = 0;
    int maximumWidth = 0;
    int wrapExcess = 0;
    int expectedExcess = 0;
    bool hasRemember = false;
};

// Builds a handler that records the box into info and then ends it. press counts from 1 like the
// results of the show functions, and 0 rejects the box instead. Only the pointer is captured, so
// info must outlive the show call.
ModalResponder::Handler inspect(BoxInfo* info, int press)
{
    return [info, press](QWidget* w) {
        auto* box = qobject_cast<CustomMsgBox*>(w);
        QVERIFY(box);
        for (QAbstractButton* b : box->buttons()) {
            info->texts << b->text();
            auto* pb = qobject_cast<CustomPushButton*>(b);
            // A button of another class counts as not primary, which keeps both lists the same
            // length.
            info->primary << (pb && pb->isPrimary());
        }
        info->labelText = box->textLabel()->text();
        info->minimumHeight = box->minimumHeight();
        info->maximumWidth = box->maximumWidth();
        info->wrapExcess = box->wrapExcess();
        info->hasRemember = box->rememberBox() != nullptr;
        // Works out separately what wrapExcess() should report: the height the text needs at a
        // width of 240, less 34, and not below 0. A text 90 high gives 56. Without word wrap the
        // field keeps its 0.
        if (box->textLabel()->wordWrap())
            info->expectedExcess = qMax(0, box->textLabel()->heightForWidth(240) - 34);
        // When this variable names a directory, a picture of the box is saved there. The file name
        // holds only the number of buttons, so a later box with the same number replaces the
        // earlier picture.
        const QString shots = qEnvironmentVariable("RAMIFLOW_SHOTS");
        if (!shots.isEmpty())
            box->grab().save(QString("%1/msgbox_%2.png").arg(shots).arg(box->buttons().size()));
        // Has to come last, because the click or the reject ends the box that the lines above read
        // from.
        if (press > 0)
            box->buttons().at(press - 1)->click();
        else
            box->reject();
    };
}
}

class TestMsgBox : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // The pixel numbers in these tests, such as 240, 34 and 370, hold at a scale of 1. A
        // failure here makes Qt Test skip the test functions.
        QCOMPARE(UnitUtil::dpiScale(), 1.0);
        // The tests look for the button texts "Yes", "No", "OK" and "Cancel", which belong to
        // language 0.
        JXVersion::s_langID = 0;
    }

    void questionResults_data()
    {
        QTest::addColumn<int>("mask1");
        QTest::addColumn<int>("mask2");
        QTest::addColumn<QString>("press");
        QTest::addColumn<int>("expected");
        QTest::newRow("yes first") << int(QMessageBox::Yes) << int(QMessageBox::No) << "Yes" << 1;
        QTest::newRow("no second") << int(QMessageBox::Yes) << int(QMessageBox::No) << "No" << 2;
        // The order of the masks does not set the order of the buttons. No is passed first, yet
        // Yes is still the first button and returns 1.
        QTest::newRow("table order wins") << int(QMessageBox::No) << int(QMessageBox::Yes) << "Yes" << 1;
        QTest::newRow("no primary in mask 1") << int(QMessageBox::No) << int(QMessageBox::Yes) << "No" << 2;
    }
    void questionResults()
    {
        QFETCH(int, mask1);
        QFETCH(int, mask2);
        QFETCH(QString, press);
        QFETCH(int, expected);
        ModalResponder responder;
        // Must be queued before showQuestion, which does not return until the box has been
        // answered.
        responder.answer(press);
        QCOMPARE(CustomMsgBox::showQuestion(nullptr, "Ramiflow", "Go on?", mask1, mask2, 0), expected);
        QVERIFY(responder.errors().isEmpty());
    }

    void primaryFollowsMaskNotOrder()
    {
        BoxInfo info;
        ModalResponder responder;
        responder.answer(inspect(&info, 1));
        // The first mask names the primary button wherever it ends up. No is passed first but
        // stands second, so primary reads false, true, while clicking the first button, Yes,
        // returns 1.
        QCOMPARE(CustomMsgBox::showQuestion(nullptr, "Ramiflow", "Go on?", QMessageBox::No, QMessageBox::Yes, 0), 1);
        QCOMPARE(info.texts, QStringList({"Yes", "No"}));
        QCOMPARE(info.primary, QList<bool>({false, true}));
    }

    void sameFlagTwiceGivesTwoButtons()
    {
        BoxInfo info;
        ModalResponder responder;
        responder.answer(inspect(&info, 2));
        // Here the result is shown to be a position and not a flag: both buttons are OK, and
        // clicking the second returns 2. Only the first of the two is primary.
        QCOMPARE(CustomMsgBox::showInformation(nullptr, "Ramiflow", "x", QMessageBox::Ok, QMessageBox::Ok, 0), 2);
        QCOMPARE(info.texts, QStringList({"OK", "OK"}));
        QCOMPARE(info.primary, QList<bool>({true, false}));
    }

    void closingReturnsMinusOne_data()
    {
        QTest::addColumn<int>("way");
        QTest::newRow("escape") << 0;
        QTest::newRow("close button") << 1;
        QTest::newRow("reject") << 2;
    }
    void closingReturnsMinusOne()
    {
        QFETCH(int, way);
        bool closeSignal = false;
        ModalResponder responder;
        // closeSignal is captured by reference. It stays valid because the show call below blocks
        // in this same function while the handler runs.
        responder.answer([way, &closeSignal](QWidget* w) {
            auto* box = qobject_cast<CustomMsgBox*>(w);
            QVERIFY(box);
            QObject::connect(box, &CustomDialog::closeClicked, [&closeSignal] { closeSignal = true; });
            if (way == 0) {
                QTest::keyClick(box, Qt::Key_Escape);
            } else if (way == 1) {
                const QPoint p = closeButtonPoint(box);
                // Catches the (-1, -1) that closeButtonPoint returns when it finds no close zone,
                // before any click is sent to a point outside the box.
                QVERIFY(p.x() >= 0);
                QTest::mouseMove(box, p);
                QTest::mousePress(box, Qt::LeftButton, Qt::NoModifier, p);
                QTest::mouseRelease(box, Qt::LeftButton, Qt::NoModifier, p);
            } else {
                box->reject();
            }
        });
        QCOMPARE(CustomMsgBox::showInformation(nullptr, "Ramiflow", "Done.", QMessageBox::Ok, 0, 0), -1);
        // All three ways return -1, but only the painted close button emits closeClicked. Escape
        // and reject() do not.
        QCOMPARE(closeSignal, way == 1);
    }

    void nestedBoxesKeepTheirResults()
    {
        int inner = 0;
        ModalResponder responder;
        responder.answer([&inner](QWidget* w) {
            auto* outer = qobject_cast<CustomMsgBox*>(w);
            QVERIFY(outer);
            // The inner box opens while the outer one runs its loop.
            QTimer::singleShot(0, outer, [outer, &inner] {
                // The inner call has a responder of its own, filled before the box opens. By the
                // time showQuestion returns here the inner box is finished, so the outer button is
                // clicked only afterwards.
                ModalResponder innerResponder;
                innerResponder.answer("No");
                inner = CustomMsgBox::showQuestion(outer, "Ramiflow", "Inner?", QMessageBox::Yes, QMessageBox::No, 0);
                outer->buttons().at(2)->click();
            });
        });
        // Three buttons, of which the timer clicks the one at index 2, Cancel, so the outer result
        // is 3. The inner "No" is a second button and gives 2. Neither call may pick up the
        // other's number.
        const int outer = CustomMsgBox::showQuestion(nullptr, "Ramiflow", "Outer?", QMessageBox::Yes, QMessageBox::No,
                                                     QMessageBox::Cancel);
        QCOMPARE(inner, 2);
        QCOMPARE(outer, 3);
    }

    void informationButtonsDefaultsToOk()
    {
        BoxInfo info;
        ModalResponder responder;
        responder.answer(inspect(&info, 1));
        QCOMPARE(CustomMsgBox::showInformationButtons(nullptr, "Ramiflow", "Saved.", "", "", ""), 1);
        QCOMPARE(info.texts, QStringList({"OK"}));
        QCOMPARE(info.primary, QList<bool>({true}));
    }

    void questionButtonsPrimaryIndex()
    {
        BoxInfo info;
        ModalResponder responder;
        responder.answer(inspect(&info, 2));
        // The last argument is the position of the primary button, counted from 1: 2 makes "No"
        // primary.
        QCOMPARE(CustomMsgBox::showQuestionButtons(nullptr, "Ramiflow", "Save?", "Yes", "No", "", 2), 2);
        QCOMPARE(info.texts, QStringList({"Yes", "No"}));
        QCOMPARE(info.primary, QList<bool>({false, true}));
    }

    void rememberFlag_data()
    {
        QTest::addColumn<bool>("askFlag");
        QTest::addColumn<int>("clicks");
        QTest::addColumn<bool>("expected");
        QTest::newRow("flag false, no box") << false << 0 << false;
        QTest::newRow("not ticked") << true << 0 << false;
        // The flag works both ways. True on entry asks for the tick box, and on return it holds
        // whether the box was ticked. An untouched box therefore turns true into false, and so do
        // two clicks.
        QTest::newRow("ticked once") << true << 1 << true;
        QTest::newRow("ticked twice") << true << 2 << false;
    }
    void rememberFlag()
    {
        QFETCH(bool, askFlag);
        QFETCH(int, clicks);
        QFETCH(bool, expected);
        // The same row runs through both variants, the one taking button texts and the one taking
        // standard button masks, as they must treat the flag alike.
        for (int standard = 0; standard < 2; ++standard) {
            bool remember = askFlag;
            bool hadBox = false;
            ModalResponder responder;
            responder.answer([clicks, &hadBox](QWidget* w) {
                auto* box = qobject_cast<CustomMsgBox*>(w);
                QVERIFY(box);
                hadBox = box->rememberBox() != nullptr;
                // rememberBox() is null when the flag was false, but that row asks for 0 clicks,
                // so the pointer is not used.
                for (int i = 0; i < clicks; ++i)
                    box->rememberBox()->click();
                box->buttons().at(0)->click();
            });
            const int result = standard
                ? CustomMsgBox::showQuestionRememberStandard(nullptr, "Ramiflow", "Paste?", &remember,
                                                             QMessageBox::Yes, QMessageBox::No)
                : CustomMsgBox::showQuestionRemember(nullptr, "Ramiflow", "Paste?", &remember, "Yes", "No");
            QCOMPARE(result, 1);
            QCOMPARE(hadBox, askFlag);
            QCOMPARE(remember, expected);
        }
    }

    void lineFeeds_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("shown");
        QTest::newRow("information") << 0 << "One<br/>two";
        QTest::newRow("question") << 1 << "One<br/>two";
        // Only the warning keeps the plain line feed. The other two kinds turn it into a line
        // break tag.
        QTest::newRow("warning") << 2 << "One\ntwo";
    }
    void lineFeeds()
    {
        QFETCH(int, kind);
        QFETCH(QString, shown);
        BoxInfo info;
        ModalResponder responder;
        // Press 1 fits the warning too, although its OK is passed as the third mask: masks of 0
        // add no button, so OK is the first and only one.
        responder.answer(inspect(&info, 1));
        if (kind == 0)
            CustomMsgBox::showInformation(nullptr, "Ramiflow", "One\ntwo", QMessageBox::Ok);
        else if (kind == 1)
            CustomMsgBox::showQuestion(nullptr, "Ramiflow", "One\ntwo", QMessageBox::Ok);
        else
            CustomMsgBox::showWarning(nullptr, "Ramiflow", "One\ntwo", 0, 0, QMessageBox::Ok);
        QCOMPARE(info.labelText, shown);
    }

    // Outside text (a file name) must never become live markup.
    void outsideTextStaysText()
    {
        // With true as second argument a line feed becomes a tag, while a lone & and a < that
        // opens no known markup are shown as characters.
        QCOMPARE(CustomMsgBox::displayText("File R&D <draft>.rmfx\nmissing", true),
                 QString("File R&amp;D &lt;draft&gt;.rmfx<br/>missing"));
        const QString name = "<a href='file:///etc'>x</a>";
        // The name is escaped before it is joined to text with markup of its own. displayText then
        // leaves the entities alone: the result holds "&lt;a href=", not a second escaping of the
        // &.
        const QString text = "The file <b>" + CustomMsgBox::escaped(name) + "</b> does not exist.";
        const QString shown = CustomMsgBox::displayText(text, true);
        QVERIFY(!shown.contains("<a "));
        QVERIFY(shown.contains("&lt;a href="));
    }

    // A long message wraps inside the box, long paths too, and ends above its buttons.
    void longMessageStaysAboveTheButtons_data()
    {
        QTest::addColumn<QString>("text");
        // The folder name with its slash has 26 characters, so five of them with both ends make a
        // path of 153 characters without one space to wrap at.
        const QString path = "/home/someone/" + QString("a-rather-long-folder-name/").repeated(5) + "Plan.rmfx";
        QTest::newRow("open failure with a path")
            << "\"Plan.rmfx\" could not be opened: it is not a Ramiflow document, or it is damaged.\n"
               "The file is damaged.\n" + path;
        QTest::newRow("open failure with a short path")
            << "\"d.rmfx\" could not be opened.<br/>The file is damaged.<br/>/tmp/d.rmfx";
        QTest::newRow("reason and a short path")
            << "\"a.rmfx\" could not be opened.\nThe file is empty.\n/a.rmfx";
        QTest::newRow("one long word") << QString("x").repeated(300);
        QTest::newRow("many sentences")
            << QString("The document could not be saved because the folder is read-only. ").repeated(6);
    }
    void longMessageStaysAboveTheButtons()
    {
        QFETCH(QString, text);
        ModalResponder responder;
        QRect label, button;
        int needed = 0;
        int boxWidth = 0;
        responder.answer([&](QWidget* w) {
            auto* box = qobject_cast<CustomMsgBox*>(w);
            QVERIFY(box);
            QLabel* l = box->textLabel();
            // Label and button may sit in different parents, so both rectangles are mapped to the
            // box before they are compared. They are copied because the click below ends the box.
            label = QRect(l->mapTo(box, QPoint()), l->size());
            QAbstractButton* b = box->buttons().first();
            button = QRect(b->mapTo(box, QPoint()), b->size());
            // The height the text needs at the width the label really got. A smaller label would
            // cut off its last lines.
            needed = l->heightForWidth(l->width());
            boxWidth = box->width();
            b->click();
        });
        CustomMsgBox::showInformationButtons(nullptr, "Ramiflow", text, "OK");
        QVERIFY(responder.waitDone());
        QVERIFY2(label.height() >= needed, qPrintable(QString("%1 < %2").arg(label.height()).arg(needed)));
        // QRect::bottom() is the last row inside the label, so a strict comparison means that
        // label and button share no row.
        QVERIFY2(label.bottom() < button.top(), qPrintable(QString("%1 >= %2").arg(label.bottom()).arg(button.top())));
        QVERIFY(label.right() < boxWidth);
    }

    void breakChances()
    {
        // Zero width space: it shows nothing but lets a line wrap at its place.
        const QChar zw(0x200B);
        QCOMPARE(CustomMsgBox::withBreakChances("Short words stay as they are."), QString("Short words stay as they are."));
        const QString broken = CustomMsgBox::withBreakChances("/home/someone/a-rather-long-folder-name/Plan.rmfx");
        QVERIFY(broken.contains(zw));
        // Taking the added characters out must give back the input exactly, so nothing else was
        // changed. remove() edits in place, hence the copy.
        QCOMPARE(QString(broken).remove(zw), QString("/home/someone/a-rather-long-folder-name/Plan.rmfx"));
        // never inside markup or an entity
        const QString rich = "<a href=\"" + QString("x/").repeated(40) + "\">" + QString("&amp;").repeated(30) + "</a>";
        const QString kept = CustomMsgBox::withBreakChances(rich);
        // The 80 characters in the attribute offer many slashes to break at, but a character added
        // there would change the link target.
        QVERIFY(kept.startsWith("<a href=\"" + QString("x/").repeated(40) + "\">"));
        QVERIFY(!kept.contains(QString("&") + zw) && !kept.contains(QString("&a") + zw));
        QCOMPARE(QString(kept).remove(zw), rich);
    }

    void widthLimits_data()
    {
        QTest::addColumn<int>("langId");
        QTest::addColumn<int>("width");
        QTest::newRow("english") << 0 << 370;
        QTest::newRow("french") << 1 << 395;
    }
    void widthLimits()
    {
        QFETCH(int, langId);
        QFETCH(int, width);
        JXVersion::s_langID = langId;
        BoxInfo info;
        int shadow = 0;
        ModalResponder responder;
        responder.answer([&info, &shadow](QWidget* w) {
            // Read while the box is still open, because the handler that inspect() returns is run
            // at once on the next line and closes it.
            shadow = qobject_cast<CustomMsgBox*>(w)->shadowMargin();
            inspect(&info, 1)(w);
        });
        CustomMsgBox::showInformation(nullptr, "Ramiflow", "Short.", QMessageBox::Ok);
        // Set back before the comparison, since a failing QCOMPARE leaves the function and the
        // next tests would run in the other language.
        JXVersion::s_langID = 0;
        // The shadow on both sides is part of the widget but not of the visible box. With a margin
        // of 10 the limit would be 370 + 20 - 20 = 370.
        QCOMPARE(info.maximumWidth, width + 2 * shadow - 20);
    }

    void longTextWrapsAndGrows()
    {
        BoxInfo shortInfo, longInfo;
        ModalResponder responder;
        // Two answers are queued in advance. They are used in order, the first for the short text
        // and the second for the long one.
        responder.answer(inspect(&shortInfo, 1));
        responder.answer(inspect(&longInfo, 1));
        CustomMsgBox::showInformation(nullptr, "Ramiflow", "Short.", QMessageBox::Ok);
        const QString longText = QString("The document could not be saved because the folder is read-only. ").repeated(3);
        CustomMsgBox::showInformation(nullptr, "Ramiflow", longText, QMessageBox::Ok);
        QCOMPARE(shortInfo.wrapExcess, 0);
        // Makes sure the text really wraps past its base height, otherwise the two comparisons
        // below could pass as 0 equal to 0.
        QVERIFY(longInfo.expectedExcess > 0);
        QCOMPARE(longInfo.wrapExcess, longInfo.expectedExcess);
        // The box grows by exactly what the label needs beyond its base height: an excess of 56
        // makes the minimum height 56 larger than for the short text.
        QCOMPARE(longInfo.minimumHeight - shortInfo.minimumHeight, longInfo.expectedExcess);
    }

    void noButtonsOnlyCloses()
    {
        BoxInfo info;
        ModalResponder responder;
        // There is no button to click, so the handler gets 0 and rejects the box.
        responder.answer(inspect(&info, 0));
        QCOMPARE(CustomMsgBox::showInformation(nullptr, "Ramiflow", "x", 0, 0, 0), -1);
        QVERIFY(info.texts.isEmpty());
    }

    void showMessagePlainButtons()
    {
        BoxInfo info;
        ModalResponder responder;
        responder.answer(inspect(&info, 2));
        // Takes all flags in one mask and so has no first mask to mark a primary button: both
        // entries are false. The result is still a position, 2 for Cancel.
        QCOMPARE(CustomMsgBox::showMessage(nullptr, "Ramiflow", "Hi", QMessageBox::Ok | QMessageBox::Cancel), 2);
        QCOMPARE(info.texts, QStringList({"OK", "Cancel"}));
        QCOMPARE(info.primary, QList<bool>({false, false}));
    }
};

QTEST_MAIN(TestMsgBox)
#include "test_widgets_msgbox.moc"
