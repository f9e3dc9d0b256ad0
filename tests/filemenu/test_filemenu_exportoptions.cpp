/*
 * Drives ExportDialog and ExportOptions against the shared word JXConfig::instance().exportFlags
 * and checks that switches, modes and page choices end up in the right bits or fields. Two tests
 * work on ExportOptions alone; the others build an ExportWindow, put a dialog on its window,
 * operate the dialog and read the result from the dialog, the view or the word. Final stored bits
 * are read after the dialog's inner scope has ended. Message boxes raised by accept() are answered
 * by a ModalResponder, which has to exist before that call because a modal box blocks it.
 */
#include <QLabel>
#include <QRadioButton>
#include <QtTest>

#include "CustomCheckBox.h"
#include "CustomComboBox.h"
#include "ExportOptionsDialog.h"
#include "ModalResponder.h"
#include "export_fixture.h"

// Qt Test runs the private slots in declaration order and calls a slot once for each row its _data
// partner adds. A failing QVERIFY or QCOMPARE returns from the slot at once, so a pointer check
// guards the lines after it.
class TestFilemenuExportOptions : public QObject
{
    Q_OBJECT
private slots:
    void optionWordRoundTrip_data();
    void optionWordRoundTrip();
    void elementSwitchesReachWriters_data();
    void elementSwitchesReachWriters();
    void thumbnailClearsItsCompanion();
    void pdfModesChoosePaper();
    void rangeChoosesPageAndSurvivesCancel();
    void radiationLayoutWarnsInMapModeOnly();
    void excelForms_data();
    void excelForms();
    void choicesSayWhatTheyWrite_data();
    void choicesSayWhatTheyWrite();
};

void TestFilemenuExportOptions::choicesSayWhatTheyWrite_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("Word") << int(ExportDialog::Word);
    QTest::newRow("PowerPoint") << int(ExportDialog::PowerPoint);
    QTest::newRow("PDF") << int(ExportDialog::Pdf);
}

// "Export Map" writes a picture, "Export Document" text one can edit: the dialog says so beside each.
void TestFilemenuExportOptions::choicesSayWhatTheyWrite()
{
    QFETCH(int, kind);
    ExportWindow w;
    ExportDialog d(&w.window, kind, false);
    QVERIFY(d.mapHint() && d.documentHint());
    // The dialog is not shown here, so isVisible() would be false; isVisibleTo() tells whether the
    // hint would appear along with the dialog.
    QVERIFY(d.mapHint()->isVisibleTo(&d) && d.documentHint()->isVisibleTo(&d));
    QVERIFY2(d.mapHint()->text().contains(QStringLiteral("picture")), qPrintable(d.mapHint()->text()));
    QVERIFY2(d.documentHint()->text().contains(QStringLiteral("text you can edit")),
             qPrintable(d.documentHint()->text()));
    QCOMPARE(d.mapRadio()->toolTip(), d.mapHint()->text());
    QCOMPARE(d.documentRadio()->toolTip(), d.documentHint()->text());
}

void TestFilemenuExportOptions::optionWordRoundTrip_data()
{
    QTest::addColumn<uint>("flags");
    // This word has bits 2 to 11, 14, 16, 20 and 26 set, so it mixes bits inside and outside the
    // mask used by the test, with bits 0 and 1 off.
    QTest::newRow("default") << 0x4114FFCu;
    QTest::newRow("all") << 0xFFFFFFFFu;
    QTest::newRow("none") << 0u;
    QTest::newRow("alternate") << 0xAAAAAAAAu;
}

// The switches read from the word write back exactly the bits they came
// from, and leave the bits of other dialogs alone.
void TestFilemenuExportOptions::optionWordRoundTrip()
{
    QFETCH(uint, flags);
    // Bits 0 to 11 and 18 to 21, that is 0x003C0FFF, are the ones ExportOptions may write. A new
    // switch stored elsewhere in the word needs its bit added here.
    const uint mine = 0xFFFu | (0xFu << 18);
    const ExportOptions o(flags);
    QCOMPARE(o.applyTo(flags), flags);
    // Starting from the inverted word makes each owned bit begin with the wrong value, so
    // applyTo() must both set and clear. For 0xAAAAAAAA the owned part must come out as
    // 0x00280AAA, while the rest keeps the inverted 0x55415000.
    QCOMPARE(o.applyTo(~flags) & mine, flags & mine);
    QCOMPARE(o.applyTo(~flags) & ~mine, ~flags & ~mine);
}

void TestFilemenuExportOptions::elementSwitchesReachWriters_data()
{
    QTest::addColumn<int>("bit");
    QTest::addColumn<int>("field");   // index into ExportElements in order
    const char* names[] = {"thumbnail", "summary", "floating", "tags", "marks", "images",
                           "notes", "comments", "hyperlinks", "attachments", "relationships"};
    // Bit 1 is left out because it has no field of its own here; it follows bit 0, as
    // thumbnailClearsItsCompanion() shows. From the second entry on, the bit number is therefore
    // one more than the field index.
    const int bits[] = {0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    for (int i = 0; i < 11; ++i)
        QTest::newRow(names[i]) << bits[i] << i;
}

// Each element switch off goes to its own field of the writers and no other.
void TestFilemenuExportOptions::elementSwitchesReachWriters()
{
    QFETCH(int, bit);
    QFETCH(int, field);
    // One bit is cleared in a full word. For "tags" that is bit 4, giving 0xFFFFFFEF, and only
    // values[3] may be false.
    const ExportElements e = ExportOptions(0xFFFFFFFFu & ~(1u << bit)).elements();
    // The order must match the names and bits in the _data slot, since the field column is an
    // index into this array.
    const bool values[] = {e.thumbnail, e.summary, e.floating, e.tags, e.marks, e.images,
                           e.notes, e.comments, e.hyperlinks, e.attachments, e.relationships};
    for (int i = 0; i < 11; ++i)
        QCOMPARE(values[i], i != field);
}

void TestFilemenuExportOptions::thumbnailClearsItsCompanion()
{
    ExportWindow w;
    // Both bits are set before the dialog is built, so that its box starts checked and the first
    // click turns it off.
    JXConfig::instance().exportFlags |= 0x3;
    {
        ExportDialog d(&w.window, ExportDialog::Word, false);
        d.documentRadio()->click();
        d.checkBox("Thumbnail")->click();
        QVERIFY(!d.checkBox("Thumbnail")->isChecked());
        d.accept();
    }
    // Unchecking the box takes the pair from 0x3 to 0, although only one box was clicked.
    QCOMPARE(JXConfig::instance().exportFlags & 0x3, 0u);
    {
        ExportDialog d(&w.window, ExportDialog::Word, false);
        d.documentRadio()->click();
        d.checkBox("Thumbnail")->click();
        d.accept();
    }
    // Checking it again sets bit 0 alone. The pair becomes 0x1, not 0x3, so the companion does not
    // come back with the thumbnail.
    QCOMPARE(JXConfig::instance().exportFlags & 0x3, 0x1u);
}

void TestFilemenuExportOptions::pdfModesChoosePaper()
{
    ExportWindow w;
    ExportDialog d(&w.window, ExportDialog::Pdf, false);
    // Document mode is visited first, so the map checks below also prove that the switch replaces
    // the A4 and portrait choices.
    d.documentRadio()->click();
    QVERIFY(d.documentMode);
    QCOMPARE(d.pageSizeCombo()->currentText(), QStringLiteral("A4 sheet, 210 mm x 297 mm"));
    QCOMPARE(d.orientationCombo()->currentText(), QStringLiteral("Portrait Orientation"));
    QVERIFY(d.orientationCombo()->isEnabled());
    d.mapRadio()->click();
    QVERIFY(!d.documentMode);
    QCOMPARE(d.pageSizeCombo()->currentText(), QStringLiteral("Auto size"));
    QCOMPARE(d.orientationCombo()->currentText(), QStringLiteral("Landscape Orientation"));
    QCOMPARE(d.rangeCombo()->currentText(), QStringLiteral("Export All Pages"));
    QVERIFY(!d.orientationCombo()->isEnabled());
    // Both variables start with values that differ from the expected ones, so 0 and true can only
    // come from the call. Size 0 goes with "Auto size", and landscape is reported even though the
    // orientation box is disabled.
    int size = -1;
    bool landscape = false;
    d.pageSizeAndOrientation(size, landscape);
    QCOMPARE(size, 0);
    QVERIFY(landscape);
}

void TestFilemenuExportOptions::rangeChoosesPageAndSurvivesCancel()
{
    ExportWindow w;
    JXPage* second = w.addPage("Second", "Two");
    w.addPage("Third", "Three");
    {
        ExportDialog d(&w.window, ExportDialog::Pdf, false);
        // Three pages and the entry for all pages make four. Page entries start at index 1, so
        // index 2 stands for the second page.
        QCOMPARE(d.rangeCombo()->count(), 4);
        QVERIFY(d.rangeCombo()->itemText(1).endsWith(" (Current Page)"));
        QVERIFY(JXConfig::instance().exportFlags & (1u << 16));
        // The choice takes effect at once: the view changes page and the scope moves from bit 16
        // to bit 25. reject() then must not undo either.
        d.indexClicked(2);
        QCOMPARE(w.view.page(), second);
        d.reject();
    }
    QCOMPARE(w.view.page(), second);
    QVERIFY(JXConfig::instance().exportFlags & (1u << 25));
    QVERIFY(!(JXConfig::instance().exportFlags & (1u << 16)));
}

void TestFilemenuExportOptions::radiationLayoutWarnsInMapModeOnly()
{
    ExportWindow w;
    // Both top shapes get layout code 30, the root and the floating one, and two message boxes are
    // expected in map mode.
    w.root->setLayoutCode(30);
    w.view.selectObject(nullptr, false);
    JXMMShape* floating = w.view.insertFloatingAlone();
    QVERIFY(floating);
    floating->setLayoutCode(30);
    QCOMPARE(w.page->topMMShapesVisible().size(), 2);
    {
        ModalResponder responder;
        // Answers are queued before accept(), one for each expected box. With both answered by Ok,
        // the export goes on and the dialog result is Accepted.
        responder.answer(QDialogButtonBox::Ok);
        responder.answer(QDialogButtonBox::Ok);
        ExportDialog d(&w.window, ExportDialog::Word, false);
        d.accept();
        QVERIFY(responder.waitDone());
        QCOMPARE(responder.seen().size(), 2);
        QCOMPARE(d.result(), int(QDialog::Accepted));
    }
    {
        // No answer is queued, because document mode must raise no box for the same page and
        // layouts.
        ModalResponder responder;
        ExportDialog d(&w.window, ExportDialog::Word, false);
        d.documentRadio()->click();
        d.accept();
        QVERIFY(responder.seen().isEmpty());
    }
}

void TestFilemenuExportOptions::excelForms_data()
{
    QTest::addColumn<bool>("legacy");
    QTest::addColumn<QString>("hubText");
    QTest::addColumn<bool>("rowMode");
    QTest::newRow("xls") << true << "Hub layout" << false;
    QTest::newRow("xlsx") << false << "Merge Cell" << true;
}

void TestFilemenuExportOptions::excelForms()
{
    QFETCH(bool, legacy);
    QFETCH(QString, hubText);
    QFETCH(bool, rowMode);
    ExportWindow w;
    ExportDialog d(&w.window, ExportDialog::Excel, legacy);
    QCOMPARE(d.hubRadio()->text(), hubText);
    QCOMPARE(d.outlineRadio()->text(), QStringLiteral("Outliner"));
    // checkBox() gives null for a label the dialog does not have, so the comparison covers both
    // the xlsx row, where the box must exist, and the xls row, where it must not.
    QCOMPARE(d.checkBox("Row Mode") != nullptr, rowMode);
    QCOMPARE(d.checkBox("Task Information") != nullptr, rowMode);
    QVERIFY(!d.mapRadio()->isVisibleTo(&d));
    d.outlineRadio()->click();
    // The click alone updates options; accept() is not needed for it.
    QVERIFY(d.options.excelOutline);
}

// The class is defined in a .cpp, so the moc output for Q_OBJECT has to be included here, after
// the definition.
QTEST_MAIN(TestFilemenuExportOptions)
#include "test_filemenu_exportoptions.moc"
