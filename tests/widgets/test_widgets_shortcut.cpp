/*
 * Feeds hand-built events to two table widgets and checks what they report or how they paint. Key
 * presses and releases go straight to a TableSCWidget while a QSignalSpy records its keyPress
 * signal, so each test controls the exact order of events. The scan code lookup is checked on its
 * own through virtualKeyToQtKey, and the hover test calls the TableWidget handlers directly and
 * reads item backgrounds. Tests that need a widget build their own on the stack, so no state
 * passes from one to the next.
 */
#include "TableSCWidget.h"
#include "TableWidget.h"
#include "VirtualKeyTable.h"

#include <QKeyEvent>
#include <QSignalSpy>
#include <QtTest>

namespace {
// sendEvent runs the handler before it returns, so a test may check the spy on the next line. The
// event is built by hand because QTest::keyClick has no parameter for a native scan code.
void press(QWidget* w, int key, Qt::KeyboardModifiers mods, quint32 scanCode = 0)
{
    QKeyEvent e(QEvent::KeyPress, key, mods, scanCode, 0, 0);
    QCoreApplication::sendEvent(w, &e);
}
// The modifiers are those the release event itself carries. They may differ from the ones given at
// the press, which some tests use on purpose.
void release(QWidget* w, int key, Qt::KeyboardModifiers mods, quint32 scanCode = 0)
{
    QKeyEvent e(QEvent::KeyRelease, key, mods, scanCode, 0, 0);
    QCoreApplication::sendEvent(w, &e);
}
} // namespace

class TestShortcut : public QObject
{
    Q_OBJECT
private slots:
    void combination_data();
    void combination();
    void modifiersAloneReportNothing();
    void overlappingKeys();
    void arrowKeysDoNotMoveSelection();
    void physicalKeyTable_data();
    void physicalKeyTable();
    void hoverTable();
};

void TestShortcut::combination_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("mods");
    QTest::addColumn<quint32>("scanCode");
    QTest::addColumn<QString>("text");
    QTest::newRow("ctrl+s") << int(Qt::Key_S) << int(Qt::ControlModifier) << 0u << "Ctrl+S";
    QTest::newRow("all four + F5") << int(Qt::Key_F5)
                                   << int(Qt::MetaModifier | Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier)
                                   << 0u << "Meta+Ctrl+Shift+Alt+F5";
    QTest::newRow("return") << int(Qt::Key_Return) << 0 << 0u << "Enter";
    QTest::newRow("shift+return") << int(Qt::Key_Return) << int(Qt::ShiftModifier) << 36u << "Shift+Enter";
    // Shift with the '=' key is named by the physical key, not by the '+' it types.
    QTest::newRow("shift+equal key") << int(Qt::Key_Plus) << int(Qt::ShiftModifier | Qt::ControlModifier) << 21u
                                     << "Ctrl+Shift+=";
    // Code 250 has no entry in the key table, so the name falls back to the typed '+': "Shift+"
    // followed by "+" gives "Shift++".
    QTest::newRow("shift, unknown code") << int(Qt::Key_Plus) << int(Qt::ShiftModifier) << 250u << "Shift++";
    QTest::newRow("plain letter") << int(Qt::Key_T) << 0 << 0u << "T";
}

void TestShortcut::combination()
{
    QFETCH(int, key);
    QFETCH(int, mods);
    QFETCH(quint32, scanCode);
    QFETCH(QString, text);
    TableSCWidget table;
    QSignalSpy spy(&table, &TableSCWidget::keyPress);
    const auto m = Qt::KeyboardModifiers(mods);
    press(&table, key, m, scanCode);
    // Nothing is reported while the key is down; the text comes with the release.
    QCOMPARE(spy.count(), 0);
    release(&table, key, m, scanCode);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toString(), text);
    QCOMPARE(spy.at(0).at(1).toBool(), true);
}

void TestShortcut::modifiersAloneReportNothing()
{
    TableSCWidget table;
    QSignalSpy spy(&table, &TableSCWidget::keyPress);
    for (int key : {int(Qt::Key_Control), int(Qt::Key_Shift), int(Qt::Key_Alt), int(Qt::Key_Meta), int(Qt::Key_AltGr)}) {
        press(&table, key, Qt::NoModifier);
        release(&table, key, Qt::NoModifier);
    }
    QCOMPARE(spy.count(), 0);
    // The remembered key survives a modifier release.
    press(&table, Qt::Key_S, Qt::ControlModifier);
    // Ctrl goes up first, so the release of S carries no modifier. The key comes from the press
    // but the modifiers from the release, hence "S" and not "Ctrl+S".
    release(&table, Qt::Key_Control, Qt::NoModifier);
    release(&table, Qt::Key_S, Qt::NoModifier);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toString(), QStringLiteral("S"));
}

void TestShortcut::overlappingKeys()
{
    TableSCWidget table;
    QSignalSpy spy(&table, &TableSCWidget::keyPress);
    press(&table, Qt::Key_S, Qt::NoModifier);
    press(&table, Qt::Key_T, Qt::NoModifier);
    // T was pressed last, so releasing S does not match it. That also drops the remembered key,
    // and the release of T then reports nothing.
    release(&table, Qt::Key_S, Qt::NoModifier);
    release(&table, Qt::Key_T, Qt::NoModifier);
    QCOMPARE(spy.count(), 0);

    press(&table, Qt::Key_S, Qt::NoModifier);
    press(&table, Qt::Key_T, Qt::NoModifier);
    release(&table, Qt::Key_T, Qt::NoModifier);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toString(), QStringLiteral("T"));
}

void TestShortcut::arrowKeysDoNotMoveSelection()
{
    TableSCWidget table;
    table.setRowCount(3);
    for (int r = 0; r < 3; ++r)
        table.setItem(r, 0, new QTableWidgetItem(QString::number(r)));
    table.setCurrentCell(1, 0);
    press(&table, Qt::Key_Down, Qt::NoModifier);
    release(&table, Qt::Key_Down, Qt::NoModifier);
    press(&table, Qt::Key_Up, Qt::NoModifier);
    QCOMPARE(table.currentRow(), 1);
}

void TestShortcut::physicalKeyTable_data()
{
    QTest::addColumn<quint32>("code");
    QTest::addColumn<int>("key");
    QTest::newRow("equal") << 21u << int(Qt::Key_Equal);
    QTest::newRow("a") << 38u << int(Qt::Key_A);
    QTest::newRow("q") << 24u << int(Qt::Key_Q);
    QTest::newRow("m") << 58u << int(Qt::Key_M);
    QTest::newRow("1") << 10u << int(Qt::Key_1);
    QTest::newRow("0") << 19u << int(Qt::Key_0);
    QTest::newRow("F1") << 67u << int(Qt::Key_F1);
    QTest::newRow("F12") << 96u << int(Qt::Key_F12);
    QTest::newRow("keypad enter") << 104u << int(Qt::Key_Enter);
    QTest::newRow("apostrophe") << 48u << int(Qt::Key_Apostrophe);
    // A code without an entry gives 0. The "shift, unknown code" row above uses the same code to
    // reach the fallback.
    QTest::newRow("unknown") << 250u << 0;
}

void TestShortcut::physicalKeyTable()
{
    QFETCH(quint32, code);
    QFETCH(int, key);
    QCOMPARE(virtualKeyToQtKey(code), key);
}

void TestShortcut::hoverTable()
{
    TableWidget table;
    table.setColumnCount(2);
    table.setRowCount(3);
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 2; ++c)
            table.setItem(r, c, new QTableWidgetItem(QStringLiteral("r%1c%2").arg(r).arg(c)));
    }
    // Replaces the item made in the loop. Column 0 of this row keeps its text, so the later check
    // shows that the entered cell's text decides.
    table.setItem(2, 1, new QTableWidgetItem(QString()));
    // Row 0 stays the current row after clearSelection, so it is exempt from hovering for being
    // current, not for being selected.
    table.setCurrentCell(0, 0);
    table.clearSelection();

    auto rowColor = [&](int r, int c) { return table.item(r, c)->background().color(); };
    // a row at rest has no ground of its own: the table's shows, in either skin
    auto atRest = [&](int r) { return !table.item(r, 0)->data(Qt::BackgroundRole).isValid(); };

    // Entering one cell colours the whole row: column 0 is compared with hoverColor() and column 1
    // with the literal value, which pins both.
    table.listEntered(1, 0);
    QCOMPARE(rowColor(1, 0), TableWidget::hoverColor());
    QCOMPARE(rowColor(1, 1), QColor(212, 222, 240));

    table.listEntered(0, 1); // the current row keeps its look
    QVERIFY(atRest(1));
    QVERIFY(rowColor(0, 0) != TableWidget::hoverColor());

    table.listEntered(2, 1); // empty text: no hover colour
    QVERIFY(rowColor(2, 0) != TableWidget::hoverColor());

    table.listClicked(1, 1);
    QCOMPARE(rowColor(1, 0), QColor(175, 190, 223));
    table.listClicked(0, 0);
    QVERIFY(rowColor(0, 0) != TableWidget::clickColor());

    // Red stands for a background set from outside. Leaving the table must put the clicked row 1
    // back to rest without wiping it.
    table.item(0, 0)->setBackground(Qt::red);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&table, &leave);
    QVERIFY(atRest(1));
    QCOMPARE(rowColor(0, 0), QColor(Qt::red));
}

// The Q_OBJECT class lives in this .cpp, so the generated moc file has to be included after it, or
// its meta-object would be missing at link time.
QTEST_MAIN(TestShortcut)
#include "test_widgets_shortcut.moc"
