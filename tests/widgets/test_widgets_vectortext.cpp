// The vector text dialog: format commands on the whole text and the controls
// that follow the current format.
#include <QtTest>

#include <QAbstractButton>
#include <QComboBox>
#include <QFontInfo>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>

#include "VectorTextDialog.h"

namespace {

// The char format at every position of the text (start of each fragment).
QVector<QTextCharFormat> fragmentFormats(QTextEdit* e)
{
    // A fragment is a run of neighbouring characters with the same format, so one evenly formatted
    // line gives one entry and a line with a bold word in the middle gives three. A block without
    // text has no fragments, so an empty document gives an empty list.
    QVector<QTextCharFormat> out;
    for (QTextBlock b = e->document()->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            out << it.fragment().charFormat();
    return out;
}

// Two lines, the cursor left inside the first word.
void fillText(VectorTextDialog& d)
{
    d.editor()->setPlainText(QStringLiteral("first line\nsecond line"));
    QTextCursor c = d.editor()->textCursor();
    // Position 2 lies between "fi" and "rst" and selects nothing, so a command that touched only
    // the selection or the current line would leave "second line" in its old format and fail the
    // checks.
    c.setPosition(2);
    d.editor()->setTextCursor(c);
}

} // namespace

// Qt Test runs each private slot as a test, and a slot with a matching _data function once per
// row. Every test builds its own dialog, so no format or button state carries over from one row to
// the next.
class TestVectorText : public QObject
{
    Q_OBJECT
private slots:
    void sizeCommand_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("expected");   // 0: unchanged
        QTest::newRow("fourteen") << "14" << 14.0;
        QTest::newRow("fraction") << "10.5" << 10.5;
        QTest::newRow("zero") << "0" << 0.0;
        QTest::newRow("negative") << "-3" << 0.0;
        QTest::newRow("not a number") << "abc" << 0.0;
    }
    void sizeCommand()
    {
        QFETCH(QString, text);
        QFETCH(double, expected);
        VectorTextDialog d;
        fillText(d);
        const QVector<QTextCharFormat> before = fragmentFormats(d.editor());
        d.textSize(text);
        const QVector<QTextCharFormat> after = fragmentFormats(d.editor());
        // The loop below would pass without checking anything if the list were empty.
        QVERIFY(!after.isEmpty());
        if (expected == 0) {
            QCOMPARE(after, before);
            return;
        }
        for (const QTextCharFormat& f : after)
            QCOMPARE(f.fontPointSize(), expected);
        // The format at the cursor is checked apart from the text, because it is what newly typed
        // characters would get.
        QCOMPARE(d.editor()->currentCharFormat().fontPointSize(), expected);
    }

    void toggles_data()
    {
        QTest::addColumn<int>("which");   // 0 bold, 1 italic, 2 underline
        QTest::newRow("bold") << 0;
        QTest::newRow("italic") << 1;
        QTest::newRow("underline") << 2;
    }
    void toggles()
    {
        QFETCH(int, which);
        VectorTextDialog d;
        fillText(d);
        // The order must match the values of "which", since the same number picks the button, the
        // command and the property read by the lambda.
        QAbstractButton* b[] = {d.boldButton(), d.italicButton(), d.underlineButton()};
        auto on = [which](const QTextCharFormat& f) {
            return which == 0 ? f.fontWeight() == QFont::Bold : which == 1 ? f.fontItalic() : f.fontUnderline();
        };
        // Switching on comes first so that the second pass has a format to remove.
        for (bool checked : {true, false}) {
            // The commands take no argument, so the button state is set beforehand. setChecked()
            // does not emit clicked(), hence the direct call that follows.
            b[which]->setChecked(checked);
            if (which == 0)
                d.textBold();
            else if (which == 1)
                d.textItalic();
            else
                d.textUnderline();
            for (const QTextCharFormat& f : fragmentFormats(d.editor()))
                QCOMPARE(on(f), checked);
            QCOMPARE(on(d.editor()->currentCharFormat()), checked);
        }
        // A click on the button runs the command.
        b[which]->click();
        // The loop above ended with the button unchecked, so this one click checks it and the
        // format must be back on.
        for (const QTextCharFormat& f : fragmentFormats(d.editor()))
            QVERIFY(on(f));
    }

    void familyCommand()
    {
        VectorTextDialog d;
        fillText(d);
        QVERIFY(d.familyBox()->count() > 0);
        // The check above also keeps this index from becoming -1.
        const QString family = d.familyBox()->itemText(d.familyBox()->count() - 1);
        d.textFamily(family);
        for (const QTextCharFormat& f : fragmentFormats(d.editor()))
            QCOMPARE(f.fontFamily(), family);
    }

    void controlsFollowFormat_data()
    {
        QTest::addColumn<int>("weight");
        QTest::addColumn<bool>("italic");
        QTest::addColumn<bool>("underline");
        QTest::addColumn<double>("size");
        QTest::addColumn<bool>("boldChecked");
        // Together with the next row this places the limit for a checked bold button above 57 and
        // no higher than 63, below QFont::Bold.
        QTest::newRow("demibold 63") << 63 << false << false << 12.0 << true;
        QTest::newRow("medium 57") << 57 << true << false << 9.0 << false;
        QTest::newRow("normal underlined") << 50 << false << true << 14.0 << false;
    }
    void controlsFollowFormat()
    {
        QFETCH(int, weight);
        QFETCH(bool, italic);
        QFETCH(bool, underline);
        QFETCH(double, size);
        QFETCH(bool, boldChecked);
        VectorTextDialog d;
        QTextCharFormat f;
        QFont font = d.font();
        font.setWeight(weight);
        font.setItalic(italic);
        font.setUnderline(underline);
        font.setPointSizeF(size);
        f.setFont(font);
        // The slot is called directly, so the editor's own text and format play no part here.
        d.currentCharFormatChanged(f);
        QCOMPARE(d.boldButton()->isChecked(), boldChecked);
        QCOMPARE(d.italicButton()->isChecked(), italic);
        QCOMPARE(d.underlineButton()->isChecked(), underline);
        // QString::number() drops a zero fraction: 12.0 must show as "12".
        QCOMPARE(d.sizeBox()->currentText(), QString::number(size));
        // QFontInfo names the family really in use, which can differ from the one requested.
        QCOMPARE(d.familyBox()->currentText(), QFontInfo(font).family());
    }

    void familyNotInBox()
    {
        VectorTextDialog d;
        QTextCharFormat f;
        f.setFont(d.font());
        const QString real = QFontInfo(d.font()).family();
        d.currentCharFormatChanged(f);
        // Shows that the family is found at first, so the -1 at the end comes from the change to
        // the list.
        QVERIFY(d.familyBox()->currentIndex() >= 0);
        // Without the real family (or one equal but for case) no entry is selected.
        for (int i = d.familyBox()->count() - 1; i >= 0; --i)
            if (d.familyBox()->itemText(i) == real)
                d.familyBox()->removeItem(i);
        // The new entry differs from the real name in case alone: "Arial" would become "ARIAL",
        // and a name already in capitals goes to lower case.
        d.familyBox()->addItem(real.toUpper() == real ? real.toLower() : real.toUpper());
        d.currentCharFormatChanged(f);
        QCOMPARE(d.familyBox()->currentIndex(), -1);
    }

    void editorSignalReachesControls()
    {
        VectorTextDialog d;
        d.editor()->setHtml(QStringLiteral("<b>bold</b> plain <i>slanted</i>"));
        // Positions count the text without tags, "bold plain slanted": 2 is inside "bold", 7
        // inside "plain" and 14 inside "slanted".
        const struct { int pos; bool bold; bool italic; } rows[] = {{2, true, false}, {7, false, false}, {14, false, true}};
        for (const auto& r : rows) {
            QTextCursor c = d.editor()->textCursor();
            c.setPosition(r.pos);
            // Moving the cursor is the only trigger; the buttons can follow only if the editor's
            // signal is connected to the dialog.
            d.editor()->setTextCursor(c);
            QCOMPARE(d.boldButton()->isChecked(), r.bold);
            QCOMPARE(d.italicButton()->isChecked(), r.italic);
        }
    }
};

QTEST_MAIN(TestVectorText)
#include "test_widgets_vectortext.moc"
