// The number boxes of the Options page: what a box takes is in its tool tip,
// and a typed number out of range is said beside the box, never taken
// silently.
#include <QLabel>
#include <QtTest>

#include "CustomComboBox.h"
#include "CustomLineEdit.h"
#include "CustomSpinBox.h"
#include "OptFormatPage.h"
#include "OptNetProxyPage.h"
#include "OptNormalPage.h"
#include "options_fixture.h"

// One test body runs over a table of boxes, so a new number box needs just new rows, provided that
// it is a CustomSpinBox or a QLineEdit and can be found by its object name.
class TestOptionsNumbers : public QObject
{
    Q_OBJECT
private slots:
    void typedNumbers_data();
    void typedNumbers();
};

// The rows cover three outcomes. A spin box moves a number out of range to the nearer limit and
// says so, an emptied one returns to its last number, and the port field leaves the typed text
// standing but notes that it is not taken.
void TestOptionsNumbers::typedNumbers_data()
{
    QTest::addColumn<int>("section");     // 0 General, 1 Format, 2 Network Proxy
    QTest::addColumn<QString>("box");     // object name
    QTest::addColumn<bool>("append");     // typed after the text shown, else over it
    QTest::addColumn<QString>("typed");   // empty: the text is deleted
    QTest::addColumn<QString>("shown");   // once editing ended
    QTest::addColumn<QString>("note");    // empty: none
    QTest::addColumn<QString>("range");   // the tool tip

    QTest::newRow("undo levels in range") << 0 << "undoLevels" << false << "50" << "50" << "" << "A number from 0 to 1000.";
    QTest::newRow("undo levels above") << 0 << "undoLevels" << false << "2000" << "1000"
                                       << "Undo levels: from 0 to 1000; 2000 becomes 1000." << "A number from 0 to 1000.";
    // The 30 comes from the undoLevels value that typedNumbers() stores before the window is
    // built; the two must be changed together.
    QTest::newRow("undo levels deleted") << 0 << "undoLevels" << false << "" << "30"
                                         << "Undo levels: from 0 to 1000; the box keeps its last number."
                                         << "A number from 0 to 1000.";
    QTest::newRow("recent files above") << 0 << "recentFileCount" << false << "1500" << "1000"
                                        << "Recently used file list: from 0 to 1000; 1500 becomes 1000."
                                        << "A number from 0 to 1000.";
    QTest::newRow("auto save below") << 0 << "autoSaveMinutes" << false << "0" << "1"
                                     << "Auto save for recovery: from 1 to 100; 0 becomes 1." << "A number from 1 to 100.";
    QTest::newRow("transparency above") << 0 << "uiTransparency" << false << "250" << "100"
                                        << "UI Transparency: from 1 to 100; 250 becomes 100." << "A number from 1 to 100.";
    QTest::newRow("timeline above") << 1 << "timelineWidth" << false << "20000" << "10000"
                                    << "Timeline width: from 300 to 10000; 20000 becomes 10000."
                                    << "A number from 300 to 10000.";
    QTest::newRow("timeline below") << 1 << "timelineWidth" << false << "100" << "300"
                                    << "Timeline width: from 300 to 10000; 100 becomes 300."
                                    << "A number from 300 to 10000.";
    QTest::newRow("margin right above") << 1 << "marginRight" << false << "200" << "100"
                                        << "Right: from -5 to 100; 200 becomes 100." << "A number from -5 to 100.";
    // The margins may be negative, so the lower limit is -5 and the minus sign has to be typable:
    // -9 becomes -5.
    QTest::newRow("margin left below") << 1 << "marginLeft" << false << "-9" << "-5"
                                       << "Left: from -5 to 100; -9 becomes -5." << "A number from -5 to 100.";
    QTest::newRow("margin top in range") << 1 << "marginTop" << false << "30" << "30" << "" << "A number from -5 to 100.";
    QTest::newRow("text width below") << 1 << "customTextWidth" << false << "20" << "50"
                                      << "Topic Text Width: from 50 to 1500; 20 becomes 50."
                                      << "A number from 50 to 1500.";
    QTest::newRow("text width above") << 1 << "customTextWidth" << false << "3000" << "1500"
                                      << "Topic Text Width: from 50 to 1500; 3000 becomes 1500."
                                      << "A number from 50 to 1500.";
    // The field shows 80 when the typing starts. Adding 3128 gives 80312, as the last digit is no
    // longer accepted, and that number stays in view instead of becoming 65535.
    QTest::newRow("port typed after 80") << 2 << "proxyPort" << true << "3128" << "80312"
                                         << "Port: from 1 to 65535; 80312 is not taken." << "A number from 1 to 65535.";
    QTest::newRow("port zero") << 2 << "proxyPort" << false << "0" << "0" << "Port: from 1 to 65535; 0 is not taken."
                               << "A number from 1 to 65535.";
    QTest::newRow("port in range") << 2 << "proxyPort" << false << "3128" << "3128" << "" << "A number from 1 to 65535.";
}

// Typed as a user does, then Return ends the editing.
void TestOptionsNumbers::typedNumbers()
{
    QFETCH(int, section);
    QFETCH(QString, box);
    QFETCH(bool, append);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QString, note);
    QFETCH(QString, range);
    FreshConfig config;
    JXConfig& c = JXConfig::instance();
    // The stored values must be in place before the window is built, since the boxes take their
    // first numbers from them.
    c.undoLevels = 30;
    c.textWidthMode = 1;
    c.proxyPort = 0;
    const std::unique_ptr<QMainWindow> window = makeMainWindow();
    AppFrame& w = *AppFrame::of(window.get());
    OptionPage* options = openOptions(w);
    QVERIFY(options);
    // The order must match the numbers in the section column, which index this array.
    QWidget* sections[3] = {options->generalSection(), options->formatSection(), options->proxySection()};
    QWidget* page = sections[section];
    if (section == 2) {
        auto* proxy = options->proxySection();
        // Qt emits activated() only when a user picks an entry, not for setCurrentIndex(), so the
        // signal is sent by hand for the page to react.
        proxy->typeList()->setCurrentIndex(2);   // HTTP: the boxes open, the port shows 80
        emit proxy->typeList()->activated(2);
    }
    auto* field = page->findChild<QWidget*>(box);
    // A disabled widget takes no key events, so the typing below would do nothing. This check
    // fails with a clear reason instead.
    QVERIFY(field && field->isEnabled());
    QCOMPARE(field->toolTip(), range);
    auto* spin = qobject_cast<CustomSpinBox*>(field);
    auto* edit = qobject_cast<QLineEdit*>(field);
    QVERIFY(spin || edit);
    // A spin box keeps its text in a line edit of its own, which is needed to set the cursor or
    // the selection. The keys still go to the field itself.
    auto* editor = spin ? spin->findChild<QLineEdit*>() : edit;
    // end(false) moves the cursor behind the text without selecting it, so that typing adds to it.
    // With all text selected, the first key replaces it.
    if (append)
        editor->end(false);
    else
        editor->selectAll();
    // keyClicks() with an empty string would send nothing, so the selected text is deleted with
    // Backspace.
    if (typed.isEmpty())
        QTest::keyClick(field, Qt::Key_Backspace);
    else
        QTest::keyClicks(field, typed);
    QTest::keyClick(field, Qt::Key_Return);
    // Compares the text in view and not the value, because the port field may go on showing a
    // number that was not taken.
    QCOMPARE(spin ? spin->text() : edit->text(), shown);

    // Returns the text of the first note on show, or an empty string, which matches rows without a
    // note. isHidden() is asked rather than isVisible(), as it tells whether the label itself was
    // hidden, whatever the state of its parents.
    auto noteShown = [page]() {
        for (QLabel* l : page->findChildren<QLabel*>())
            if (!l->isHidden() && l->objectName().endsWith(QLatin1String("Note")))
                return l->text();
        return QString();
    };
    QCOMPARE(noteShown(), note);
    // A step of the arrows leaves the typed number behind, and its note.
    if (spin) {
        // The step must change the number. At the maximum Up would do nothing, so 1000 goes down
        // to 999, while 50 or a lower limit such as 300 goes up.
        QTest::keyClick(field, spin->value() == spin->maximum() ? Qt::Key_Down : Qt::Key_Up);
        QCOMPARE(noteShown(), QString());
    }
}

QTEST_MAIN(TestOptionsNumbers)
#include "test_options_numbers.moc"
