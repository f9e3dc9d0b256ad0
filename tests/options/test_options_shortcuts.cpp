/*
 * Tests the shortcut section of the options page: how commands, keys and collisions are shown in
 * its table, how high the table becomes, and when the shortcut editor saves. The tests change the
 * GCustomShortcut singleton, call updateShortcutTable() and then read the cells, since the view
 * shows a change only after that refresh. The singleton is dropped before and after each test, so
 * edited keys do not reach the next one.
 */
#include <QtTest>

#include <QDialog>
#include <QFileInfo>

#include "GCustomShortcut.h"
#include "JXFilePathManager.h"
#include "ModalResponder.h"
#include "OfficeStyle.h"
#include "OptShortcutPage.h"
#include "TableSCWidget.h"
#include "UnitUtil.h"
#include "options_fixture.h"

class TestOptionsShortcuts : public QObject
{
    Q_OBJECT
private slots:
    void init() { GCustomShortcut::resetInstance(); }
    void cleanup() { GCustomShortcut::resetInstance(); }
    void rowsShowKeysAndMarks();
    void conflictRowsSayWhy_data();
    void conflictRowsSayWhy();
    void heightFollowsTheRows();
    void dialogResultDecidesTheSave_data();
    void dialogResultDecidesTheSave();
};

namespace {

// Null when the options page could not be opened; the callers check the result before they use it.
OptShortcutPage* shortcutSection(AppFrame& w)
{
    OptionPage* page = openOptions(w);
    return page ? page->shortcutSection() : nullptr;
}

// The keys column of the command's row ("" when it has no row).
QTableWidgetItem* keysOf(TableSCWidget* table, const QString& name)
{
    for (int r = 0; r < table->rowCount(); ++r)
        if (table->item(r, 0) && table->item(r, 0)->text() == "  " + name)
            return table->item(r, 1);
    return nullptr;
}

} // namespace

void TestOptionsShortcuts::rowsShowKeysAndMarks()
{
    FreshConfig config;
    const std::unique_ptr<QMainWindow> window = makeMainWindow();
    AppFrame& w = *AppFrame::of(window.get());
    OptShortcutPage* section = shortcutSection(w);
    QVERIFY(section);
    GCustomShortcut* shortcuts = GCustomShortcut::instance();
    shortcuts->initDefaults(true);
    // A local table that is edited below; the singleton gets the changes only through
    // setCurrentTable().
    ShortcutTable table = shortcuts->currentTable();
    const QString hyperlinkKey = table.value("AddHyperlink").keys.value(0);
    // This key is borrowed to make other commands collide. Were it empty, those rows would have no
    // key to show.
    QVERIFY(!hyperlinkKey.isEmpty());
    // disabled and colliding: the mark stays, the colour is the disabled grey
    table["AddNote"].keys = QStringList{hyperlinkKey};
    table["AddNote"].conflict = true;
    table["AddNote"].enabled = false;
    // both marks: only the collision shows
    table["SaveAs"].keys = QStringList{hyperlinkKey};
    table["SaveAs"].conflict = true;
    table["SaveAs"].hotConflict = true;
    // no key at all
    table["Print"].keys = QStringList{QString()};
    shortcuts->setCurrentTable(table);

    // Set before the refresh, as the colours expected below belong to this setting of the static
    // flag.
    Qtitan::OfficeStyle::s_isOffice2013Dark = false;
    section->updateShortcutTable();
    TableSCWidget* view = section->table();
    QVERIFY(view->rowCount() > 100);
    // the first row is a group title spanning the table
    QCOMPARE(view->item(0, 0)->text(), QStringLiteral("  Common Operation"));
    QVERIFY(view->columnSpan(0, 0) >= view->columnCount());

    QTableWidgetItem* note = keysOf(view, "Add Note");
    QVERIFY(note);
    QCOMPARE(note->text(), "  " + hyperlinkKey + " (Conflict)");
    // Being disabled decides the colour even over a collision: grey here, while the enabled "Save
    // As" with the same key is red.
    QCOMPARE(note->foreground().color(), QColor("#aeaeae"));
    QTableWidgetItem* saveAs = keysOf(view, "Save As");
    QVERIFY(saveAs);
    QCOMPARE(saveAs->text(), "  " + hyperlinkKey + " (Conflict)");
    QCOMPARE(saveAs->foreground().color(), QColor("#ff3200"));
    QTableWidgetItem* print = keysOf(view, "Print");
    QVERIFY(print);
    // An empty key leaves just the indent, with no mark, in the ordinary text colour.
    QCOMPARE(print->text(), QStringLiteral("  "));
    QCOMPARE(print->foreground().color(), QColor("#6d6d6d"));
    for (int r = 0; r < view->rowCount(); ++r)
        QVERIFY(!(view->item(r, 0)->flags() & Qt::ItemIsSelectable));
}

// The first two rows collide in different ways, with another command and with a key kept for
// marks. The last has a free key, where an empty text means no tooltip and no red.
void TestOptionsShortcuts::conflictRowsSayWhy_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("told");
    QTest::newRow("another command's key") << "Copy Topic Up" << "Ctrl+K" << "Ctrl+K is the key of: Add Hyperlink.";
    QTest::newRow("a mark's key") << "Copy Topic Down" << "Ctrl+2" << "Ctrl+2 is kept for priority and level marks.";
    QTest::newRow("free key") << "Copy Topic Up" << "Ctrl+Alt+F11" << "";
}

// A red row tells what its key collides with.
void TestOptionsShortcuts::conflictRowsSayWhy()
{
    QFETCH(QString, command);
    QFETCH(QString, key);
    QFETCH(QString, told);
    FreshConfig config;
    const std::unique_ptr<QMainWindow> window = makeMainWindow();
    AppFrame& w = *AppFrame::of(window.get());
    OptShortcutPage* section = shortcutSection(w);
    QVERIFY(section);
    GCustomShortcut* shortcuts = GCustomShortcut::instance();
    shortcuts->initDefaults(true);
    QString id;
    // Rows pair a command's id with its display name. The test data gives the name, but
    // setCommandKey() wants the id.
    for (const GCustomShortcut::DisplayRow& row : shortcuts->displayTable())
        if (row.second == command)
            id = row.first;
    QVERIFY(!id.isEmpty());
    shortcuts->setCommandKey(id, key);
    section->updateShortcutTable();
    QTableWidgetItem* keys = keysOf(section->table(), command);
    QVERIFY(keys);
    QCOMPARE(keys->toolTip(), told);
    // Checks both directions at once: a row is red exactly when it has an explanation to show.
    QCOMPARE(keys->foreground().color() == QColor("#ff3200"), !told.isEmpty());
}

void TestOptionsShortcuts::heightFollowsTheRows()
{
    FreshConfig config;
    const std::unique_ptr<QMainWindow> window = makeMainWindow();
    AppFrame& w = *AppFrame::of(window.get());
    OptShortcutPage* section = shortcutSection(w);
    QVERIFY(section);
    GCustomShortcut* shortcuts = GCustomShortcut::instance();
    shortcuts->initDefaults(true);
    section->updateShortcutTable();
    TableSCWidget* view = section->table();
    int groups = 0;
    // A group title is recognised by its cell spanning more than one column; command rows do not
    // span.
    for (int r = 0; r < view->rowCount(); ++r)
        if (view->columnSpan(r, 0) > 1)
            ++groups;
    const int rows = view->rowCount();
    QVERIFY(groups > 0);
    const double s = UnitUtil::dpiScale();
    // Command rows count 28, titles 33, plus one unit for every three rows, with rows / 3 rounded
    // down before scaling. At scale 1, 10 rows with 2 titles give 224 + 3 + 66 = 293, and the
    // holder needs 40 more, 333. The cast cuts off fractions after the sum, so rounding each part
    // by itself could differ by a pixel.
    const int height = int(28 * (rows - groups) * s + (rows / 3) * s + 33 * groups * s);
    QCOMPARE(view->height(), height);
    QCOMPARE(section->tableHolder()->minimumHeight(), int(40 * s + height));
}

void TestOptionsShortcuts::dialogResultDecidesTheSave_data()
{
    QTest::addColumn<bool>("accept");
    QTest::newRow("cancel") << false;
    QTest::newRow("ok") << true;
}

void TestOptionsShortcuts::dialogResultDecidesTheSave()
{
    QFETCH(bool, accept);
    FreshConfig config;
    const std::unique_ptr<QMainWindow> window = makeMainWindow();
    AppFrame& w = *AppFrame::of(window.get());
    OptShortcutPage* section = shortcutSection(w);
    QVERIFY(section);
    const QString file = JXFilePathManager::configPath(QStringLiteral("shortcuts.xml"));
    // Removed first, so that a file found at the end can only come from this run of the dialog.
    QFile::remove(file);
    section->updateShortcutTable();
    const int rows = section->table()->rowCount();
    // Emptied after counting, so a rebuild is visible: the count returns to its old value after OK
    // and stays 0 after Cancel.
    section->table()->setRowCount(0);
    ModalResponder responder;
    // Queued before the dialog opens, because customShortcutsDialog() does not return until the
    // modal editor is closed. A modal widget that is no QDialog is left alone.
    responder.answer([accept](QWidget* modal) {
        if (auto* d = qobject_cast<QDialog*>(modal))
            accept ? d->accept() : d->reject();
    });
    section->customShortcutsDialog();
    QVERIFY(responder.waitDone());
    QCOMPARE(QFileInfo::exists(file), accept);
    // only an accepted editor rebuilds the table
    QCOMPARE(section->table()->rowCount(), accept ? rows : 0);
}

QTEST_MAIN(TestOptionsShortcuts)
#include "test_options_shortcuts.moc"
