// The multiple-topics editor: keys build an indented list, the dialog turns
// it into outline rows; and the paste-special list.
#include <QClipboard>
#include <QListWidget>
#include <QMimeData>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QtTest>

#include "AddMultiTopicDialog.h"
#include "MdData.h"
#include "PasteSpecialDialog.h"

namespace {
// "id,level,parent,[children],text" of every row.
QStringList describe(const MdDataSheet& sheet)
{
    // Turns each row into one line of text, so a failed comparison shows the whole outline and not
    // just a differing field.
    QStringList rows;
    for (int i = 0; i < sheet.count(); ++i) {
        const MdData* r = sheet.getAt(i);
        QStringList children;
        for (int c : r->childIds)
            children << QString::number(c);
        // The last arg() call fills two places in one pass, so a typed text that contains
        // something like %1 is not filled in again.
        rows << QStringLiteral("%1,%2,%3,[%4],%5")
                    .arg(r->id)
                    .arg(r->level)
                    .arg(r->parentId)
                    .arg(children.join(QLatin1Char(' ')), r->text);
    }
    return rows;
}

// Tokens: "t:text" types, otherwise a key name of the table below.
void play(QWidget* w, const QStringList& script)
{
    // Keys go straight to the widget, one after another, and each token acts on the caret position
    // that the one before left. Shift+Tab is sent as Key_Backtab, the key Qt reports for it. An
    // unknown token fails the test and ends the script.
    for (const QString& token : script) {
        if (token.startsWith(QLatin1String("t:")))
            QTest::keyClicks(w, token.mid(2));
        else if (token == QLatin1String("Enter"))
            QTest::keyClick(w, Qt::Key_Return);
        else if (token == QLatin1String("Tab"))
            QTest::keyClick(w, Qt::Key_Tab);
        else if (token == QLatin1String("BackTab"))
            QTest::keyClick(w, Qt::Key_Backtab, Qt::ShiftModifier);
        else if (token == QLatin1String("Back"))
            QTest::keyClick(w, Qt::Key_Backspace);
        else if (token == QLatin1String("Up"))
            QTest::keyClick(w, Qt::Key_Up);
        else if (token == QLatin1String("Home"))
            QTest::keyClick(w, Qt::Key_Home);
        else if (token == QLatin1String("End"))
            QTest::keyClick(w, Qt::Key_End);
        else if (token == QLatin1String("SelectAll"))
            QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
        else if (token == QLatin1String("CtrlEnter"))
            QTest::keyClick(w, Qt::Key_Return, Qt::ControlModifier);
        else if (token == QLatin1String("CtrlKeypadEnter"))
            QTest::keyClick(w, Qt::Key_Enter, Qt::ControlModifier | Qt::KeypadModifier);
        else
            QFAIL(qPrintable(QStringLiteral("unknown token ") + token));
    }
}
} // namespace

class TestMultiTopic : public QObject
{
    Q_OBJECT
private slots:
    void rows_data()
    {
        // Expected rows use ids counted from 1 and levels from 0. A parent of 0 marks a top level
        // row, and -1 a row for which no parent was found.
        QTest::addColumn<QStringList>("script");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<bool>("accepted");

        // Even an untouched editor gives one empty row, and Ctrl+Enter accepts the dialog without
        // adding a line.
        QTest::newRow("fresh dialog, Ctrl+Enter") << QStringList{"CtrlEnter"} << QStringList{"1,0,0,[],"} << true;
        QTest::newRow("a new line keeps the level above")
            << QStringList{"t:A", "Enter", "t:B", "Tab", "Enter", "t:C"}
            << QStringList{"1,0,0,[2 3],A", "2,1,1,[],B", "3,1,1,[],C"} << false;
        // A line can be at most one level deeper than the one above. The first Tab takes B from 0
        // to 1 below A at 0, and the second changes nothing.
        QTest::newRow("first line and a line one deeper do not indent")
            << QStringList{"t:A", "Tab", "Enter", "t:B", "Tab", "Tab"}
            << QStringList{"1,0,0,[2],A", "2,1,1,[],B"} << false;
        // C is first one level below B. Tab on B then moves both, B from 0 to 1 and C from 1 to 2,
        // so C stays its child.
        QTest::newRow("tab carries the subtree")
            << QStringList{"t:A", "Enter", "t:B", "Enter", "t:C", "Tab", "Up", "Tab"}
            << QStringList{"1,0,0,[2],A", "2,1,1,[3],B", "3,2,2,[],C"} << false;
        // D starts at level 2 like C, and Shift+Tab takes it to 1. Going back from D, C at 2 and B
        // at 1 are passed over, and A at 0 becomes the parent.
        QTest::newRow("parent found by scanning back")
            << QStringList{"t:A", "Enter", "t:B", "Tab", "Enter", "t:C", "Tab", "Enter", "t:D", "BackTab"}
            << QStringList{"1,0,0,[2 4],A", "2,1,1,[3],B", "3,2,2,[],C", "4,1,1,[],D"} << false;
        // Before the last key the levels are A 0, B 1, C 2, D 1. B goes to 0 and C follows to 1. D
        // was no deeper than B's old level, so it keeps 1 and now becomes a child of B.
        QTest::newRow("shift+tab stops at a line not deeper than before")
            << QStringList{"t:A", "Enter", "t:B", "Tab", "Enter", "t:C", "Tab", "Enter", "t:D", "BackTab", "Up",
                           "Up", "BackTab"}
            << QStringList{"1,0,0,[],A", "2,0,0,[3 4],B", "3,1,2,[],C", "4,1,2,[],D"} << false;
        // The keypad key differs from Ctrl with the main Enter key, which accepts the dialog.
        QTest::newRow("Ctrl + keypad Enter inserts a line")
            << QStringList{"t:A", "CtrlKeypadEnter", "t:B"} << QStringList{"1,0,0,[],A", "2,0,0,[],B"} << false;
        QTest::newRow("backspace joins an indented line to the line above")
            << QStringList{"t:A", "Enter", "t:B", "Tab", "Home", "Back"} << QStringList{"1,0,0,[],AB"} << false;
        QTest::newRow("backspace removes an empty line")
            << QStringList{"t:A", "Enter", "Back", "t:X"} << QStringList{"1,0,0,[],AX"} << false;
        // The first Backspace deletes the letter B, the second the empty line. C keeps level 2
        // while the only line above is at 0. With no line at level 1 its parent is -1, and its id
        // moves up from 3 to 2.
        QTest::newRow("removing the middle line leaves C without parent")
            << QStringList{"t:A", "Enter", "t:B", "Tab", "Enter", "t:C", "Tab", "Up", "End", "Back", "Back"}
            << QStringList{"1,0,0,[],A", "2,2,-1,[],C"} << false;
        // The first line must be at level 0, so after everything is deleted the new text may not
        // take over the indent that B had.
        QTest::newRow("deleting from the start resets the first line")
            << QStringList{"t:A", "Enter", "t:B", "Tab", "SelectAll", "Back", "t:Z"} << QStringList{"1,0,0,[],Z"}
            << false;
    }
    void rows()
    {
        QFETCH(QStringList, script);
        QFETCH(QStringList, rows);
        QFETCH(bool, accepted);
        AddMultiTopicDialog dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        play(dialog.editor(), script);
        // A dialog that is still open reports Rejected as its result, so false here means only
        // that no key accepted it.
        QCOMPARE(dialog.result() == QDialog::Accepted, accepted);
        MdDataSheet sheet;
        // Read after the keys, and in the Ctrl+Enter row after the dialog has closed, so the text
        // has to outlast accepting.
        dialog.fillDataSheet(sheet);
        QCOMPARE(describe(sheet), rows);
    }

    void tabNeverInsertsTabs()
    {
        AddMultiTopicDialog dialog;
        // The second line goes from level 0 to 1, ignores the next Tab, and comes back to 0 with
        // the first Shift+Tab. The last one has nothing left to remove. Ignored keys must not put
        // a tab character in the text either.
        play(dialog.editor(), {"t:A", "Tab", "Enter", "Tab", "Tab", "t:B", "BackTab", "BackTab"});
        QVERIFY(!dialog.editor()->toPlainText().contains(QLatin1Char('\t')));
        // The caret stays at the end of the line it acted on.
        QCOMPARE(dialog.editor()->textCursor().block().text(), QStringLiteral("B"));
        QVERIFY(dialog.editor()->textCursor().atBlockEnd());
    }

    void ctrlVWithSelectionPastesNothing()
    {
        QGuiApplication::clipboard()->setText(QStringLiteral("X"));
        AddMultiTopicDialog dialog;
        play(dialog.editor(), {"t:A", "SelectAll"});
        // While text is selected the paste is refused, and the selection is not replaced. End
        // drops the selection, after which the same key adds the X behind the A.
        QTest::keyClick(dialog.editor(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(dialog.editor()->toPlainText(), QStringLiteral("A"));
        play(dialog.editor(), {"End"});
        QTest::keyClick(dialog.editor(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(dialog.editor()->toPlainText(), QStringLiteral("AX"));
    }

    void pasteSpecialChoosing()
    {
        PasteSpecialDialog dialog;
        // -1 means that nothing has been chosen. Filling the list makes row 0 current, but that
        // alone is no choice yet.
        QCOMPARE(dialog.selectedIndex(), -1);
        dialog.setPasteFormats({QStringLiteral("Unformatted Text (Split paragraph)"), QStringLiteral("Unformatted Text")});
        QCOMPARE(dialog.listWidget()->currentRow(), 0);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // One click pastes.
        QListWidget* list = dialog.listWidget();
        // visualItemRect() is in viewport coordinates, so the click has to go to the viewport and
        // not to the list itself.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.selectedIndex(), 1);

        PasteSpecialDialog keyed;
        keyed.setPasteFormats({QStringLiteral("Picture"), QStringLiteral("Html Text")});
        // The key is sent to the dialog, not to its list, and takes the current row, which is 0
        // after filling.
        QTest::keyClick(&keyed, Qt::Key_Return);
        QCOMPARE(keyed.selectedIndex(), 0);
        QCOMPARE(keyed.result(), int(QDialog::Accepted));

        // OK takes the current form, Cancel none.
        for (const bool ok : {true, false}) {
            PasteSpecialDialog buttons;
            buttons.setPasteFormats({QStringLiteral("Picture"), QStringLiteral("Html Text")});
            // Row 1 differs from the row selected by default, so OK must read the current row.
            // Cancel gives -1 although a row is current.
            buttons.listWidget()->setCurrentRow(1);
            buttons.buttonBox()->button(ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)->click();
            QCOMPARE(buttons.result(), int(ok ? QDialog::Accepted : QDialog::Rejected));
            QCOMPARE(buttons.selectedIndex(), ok ? 1 : -1);
        }
    }
};

QTEST_MAIN(TestMultiTopic)
#include "test_widgets_multitopic.moc"
