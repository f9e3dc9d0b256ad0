// The line style sub-panel and the line dialog, in a main window with a map.
#include <QDoubleSpinBox>
#include <QtTest>

#include <QRadioButton>
#include <QStackedWidget>

#include "CustomComboBox.h"
#include "CustomDoubSpinBox.h"
#include "CustomSpinBox.h"
#include "GradientWidget.h"
#include "JXShape.h"
#include "LineDialog.h"
#include "LineStylePage.h"
#include "SpinBoxStyle.h"
#include "RibbonGallery.h"
#include "SolidFormat.h"
#include "ThemeRecords.h"
#include "UnitUtil.h"
#include "app_test_config.h"
#include "fill_fixtures.h"

namespace {

// What a line style page announced.
struct StyleLog
{
    // Pairs of mask and released flag in the order they arrived, so a test can compare the whole
    // sequence and not just the last call.
    Emitted calls;
    JXLineFormat last;
    explicit StyleLog(LineStylePage* page)
    {
        // The page is the context object, so the connection ends with the page. The lambda holds a
        // pointer to this log, which therefore has to stay where it is for as long as the page
        // emits. Calls made before the log is built are not recorded.
        QObject::connect(page, &LineStylePage::lineStyleChanged, page,
                         [this](unsigned mask, JXLineFormat& f, bool released) {
                             calls.append({mask, released});
                             // A copy is kept because the format arrives by reference. It stays at
                             // its default until the first announcement.
                             last = f;
                         });
    }
};

// The inverse direction to pt(): it turns a width in points into the page pixels that the model
// stores.
double px(double points) { return UnitUtil::unitToPixel(points, 10); }

// The line dialog opened from the style panel.
struct LineMap : StyledMap
{
    LineDialog* dialog = nullptr;
    LineMap()
    {
        // The StyledMap base is already built here, so its style panel can be used. The dialog
        // pointer is read after the options have been opened.
        style->moreLineOptions();
        dialog = style->lineDialog();
    }
    LineColorPage* colorPage() const { return dialog->page(); }
};

} // namespace

class TestAppFillLine : public QObject
{
    Q_OBJECT
    TestConfigDir* m_config = nullptr;

private slots:
    // QtTest runs init() before each test function and data row and cleanup() after it, also when
    // the row failed, so no setting carries over from one row to the next.
    void init() { m_config = openFreshConfig(); }
    void cleanup() { closeFreshConfig(m_config); }

    // ---- line style page

    void loadingShows_data()
    {
        QTest::addColumn<int>("dash");
        QTest::addColumn<int>("cap");
        QTest::addColumn<int>("dashItem");
        QTest::addColumn<int>("capItem");
        // Dash 0 and dash 1 both show as item 0, while 2 and 5 show as items 1 and 4, one below
        // their value. Caps go in steps of 16: 16 is item 1 and 32 is item 2. A cap of 48 has no
        // item and leaves the combo at -1.
        QTest::newRow("dash 0, flat") << 0 << 0 << 0 << 0;
        QTest::newRow("dash 1, square") << 1 << 16 << 0 << 1;
        QTest::newRow("dash 5, round") << 5 << 32 << 4 << 2;
        QTest::newRow("cap 48") << 2 << 48 << 1 << -1;
    }
    void loadingShows()
    {
        QFETCH(int, dash);
        QFETCH(int, cap);
        QFETCH(int, dashItem);
        QFETCH(int, capItem);
        LineStylePage page;
        StyleLog log(&page);
        JXLineFormat line;
        line.width = 4.f;
        line.dash = dash;
        line.cap = cap;
        // Size 9 is the fifth preset in 2, 3, 4, 6, 9, so the combo is expected at index 4.
        line.beginArrow.size = 9;
        page.setLineFormat(line);
        QCOMPARE(page.dashCombo()->currentIndex(), dashItem);
        QCOMPARE(page.capCombo()->currentIndex(), capItem);
        QCOMPARE(page.beginSizeCombo()->currentIndex(), 4);
        QVERIFY(qAbs(page.widthBox()->value() - pt(4)) < 0.01);
        // Loading a format must stay silent, otherwise showing a shape would write its own values
        // back as an edit.
        QVERIFY(log.calls.isEmpty());
    }

    // Widths show in points and reach the model in page pixels.
    void widthEdits()
    {
        LineStylePage page;
        JXLineFormat line;
        line.width = float(px(2));
        page.setLineFormat(line);
        QCOMPARE(page.widthBox()->value(), 2.0);
        // The log starts after the load, so it holds just the edits that follow.
        StyleLog log(&page);
        page.widthBox()->stepUp();
        page.widthBox()->stepUp();
        QTest::keyClick(page.widthBox(), Qt::Key_Return);
        QTest::keyClick(page.widthBox(), Qt::Key_Return);
        // Four actions give three calls. Both steps announce a preview with released false, the
        // first Return commits with released true, and the second Return finds nothing new and
        // stays silent. Two steps take 2.0 to 2.5, a quarter point each.
        QCOMPARE(log.calls, (Emitted{{101u, false}, {101u, false}, {101u, true}}));
        QVERIFY(qAbs(log.last.width - px(2.5)) < 1e-4);
        log.calls.clear();
        typeInto(page.widthBox(), QStringLiteral("0"));
        QCOMPARE(page.widthBox()->value(), 2.5);
        // A zero width is refused: the box returns to 2.5 and nothing is committed. Unreleased
        // previews are tolerated while typing, so the check looks for a released call and for the
        // final width instead of an empty log.
        QVERIFY(!log.calls.contains(qMakePair(101u, true)));
        QVERIFY(qAbs(log.last.width - px(2.5)) < 1e-4);
    }

    void listEdits_data()
    {
        QTest::addColumn<int>("which");   // 0 dash, 1 cap, 2 begin type, 3 end type
        QTest::addColumn<int>("item");
        QTest::addColumn<unsigned>("mask");
        QTest::addColumn<int>("value");
        // Item 0 writes dash 0 but item 1 writes dash 2, so a loaded dash of 1 shares item 0 and
        // is not what that item writes. Cap items write 16 times their index, and arrow types are
        // written as the index itself.
        QTest::newRow("dash item 0") << 0 << 0 << 102u << 0;
        QTest::newRow("dash item 1") << 0 << 1 << 102u << 2;
        QTest::newRow("cap Round") << 1 << 2 << 103u << 32;
        QTest::newRow("begin type 7") << 2 << 7 << 107u << 7;
        QTest::newRow("end type 12") << 3 << 12 << 109u << 12;
    }
    void listEdits()
    {
        QFETCH(int, which);
        QFETCH(int, item);
        QFETCH(unsigned, mask);
        QFETCH(int, value);
        LineStylePage page;
        StyleLog log(&page);
        // The order has to match the numbers in the "which" column.
        CustomComboBox* combos[4] = {page.dashCombo(), page.capCombo(), page.beginTypeCombo(), page.endTypeCombo()};
        // This is the signal a user's pick sends. Emitting it by hand does not move the current
        // index, so the expected value comes from the argument.
        emit combos[which]->activated(item);
        QCOMPARE(log.calls, (Emitted{{mask, true}}));
        const int got = which == 0 ? log.last.dash : which == 1 ? log.last.cap
                      : which == 2 ? log.last.beginArrow.type : log.last.endArrow.type;
        QCOMPARE(got, value);
    }

    void arrowSizes_data()
    {
        QTest::addColumn<int>("item");
        QTest::addColumn<QString>("name");
        QTest::addColumn<double>("points");
        // Names and sizes run in parallel: item i shows names[i] and writes sizes[i]. Item 4, for
        // example, reads "Extra Large" and writes 9.
        const char* names[] = {"Very Small", "Small", "Middle", "Large", "Extra Large", "Jumbo", "Colossal"};
        const double sizes[] = {2, 3, 4, 6, 9, 12, 14};
        for (int i = 0; i < 7; ++i)
            QTest::newRow(names[i]) << i << QString::fromLatin1(names[i]) << sizes[i];
    }
    void arrowSizes()
    {
        QFETCH(int, item);
        QFETCH(QString, name);
        QFETCH(double, points);
        LineStylePage page;
        StyleLog log(&page);
        QCOMPARE(page.endSizeCombo()->itemText(item), name);
        emit page.endSizeCombo()->activated(item);
        QCOMPARE(log.calls, (Emitted{{108u, true}}));
        QCOMPARE(log.last.endArrow.size, points);
    }

    void customArrowSize()
    {
        LineStylePage page;
        JXLineFormat line;
        line.beginArrow.size = 6;
        page.setLineFormat(line);
        StyleLog log(&page);
        // Items 0 to 6 are the presets, so 7 is the custom entry. It writes nothing and opens a
        // box that starts from the loaded size. The page is never shown, hence isHidden(), which
        // reports the box's own state; isVisible() would be false throughout.
        emit page.beginSizeCombo()->activated(7);
        QVERIFY(log.calls.isEmpty());
        QVERIFY(!page.beginSizeBox()->isHidden());
        QCOMPARE(page.beginSizeBox()->value(), 6);
        // Leaving the box at 6 closes it without an announcement, so opening and closing the
        // custom entry makes no edit.
        emit page.beginSizeBox()->editingFinished();
        QVERIFY(log.calls.isEmpty());
        QVERIFY(page.beginSizeBox()->isHidden());
        emit page.beginSizeCombo()->activated(7);
        page.beginSizeBox()->setValue(10);
        emit page.beginSizeBox()->editingFinished();
        // One released call covers both setting the value and finishing the edit.
        QCOMPARE(log.calls, (Emitted{{106u, true}}));
        QCOMPARE(log.last.beginArrow.size, 10.0);
    }

    void roundingPresets_data()
    {
        QTest::addColumn<double>("mm");
        QTest::addColumn<int>("checked");
        QTest::newRow("0 mm") << 0.0 << 0;
        // A typed radius checks the preset that has the same value: 8 mm is preset 6 and 10 mm is
        // preset 7. With 7 mm there is no match and the gallery shows no check.
        QTest::newRow("8 mm") << 8.0 << 6;
        QTest::newRow("7 mm") << 7.0 << -1;
        QTest::newRow("10 mm") << 10.0 << 7;
    }
    void roundingPresets()
    {
        QFETCH(double, mm);
        QFETCH(int, checked);
        LineStylePage page;
        StyleLog log(&page);
        typeInto(page.roundingBox(), QString::number(mm));
        QCOMPARE(page.roundingGallery()->checkedIndex(), checked);
        // The 0 mm row checks neither the log nor the radius, so it makes no demand on whether
        // typing zero announces anything.
        if (mm != 0)
            QCOMPARE(log.calls, (Emitted{{104u, true}}));
        QVERIFY(qAbs(log.last.cornerRadius - UnitUtil::unitToPixel(mm, QStringLiteral("mm"))) < 1e-3 || mm == 0);
        // a preset writes its millimetres, converted
        log.calls.clear();
        // Preset 2 stands for 3 mm. The box shows the millimetres while the format receives page
        // pixels.
        page.roundingPresetsItemClicked(page.roundingGallery()->item(2));
        QCOMPARE(page.roundingBox()->value(), 3.0);
        QVERIFY(qAbs(log.last.cornerRadius - UnitUtil::unitToPixel(3, QStringLiteral("mm"))) < 1e-3);
    }

    // The rounding box's edit field holds its widest value and unit ("999.00 mm").
    void roundingBoxShowsItsUnit()
    {
        LineStylePage page;
        // The page has to be on screen first, so that the box has its final size and font when the
        // field is measured.
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QDoubleSpinBox* box = page.roundingBox();
        const QRect field = SpinBoxStyle::subControlRect(box, QStyle::SC_SpinBoxEditField);
        // The maximum gives the longest number, and the suffix is added because it is drawn in the
        // same edit field.
        const int text = box->fontMetrics().horizontalAdvance(box->textFromValue(box->maximum()) + box->suffix());
        QVERIFY2(field.width() >= text, qPrintable(QStringLiteral("%1 < %2").arg(field.width()).arg(text)));
    }

    // ---- line dialog

    void opensOnLineless()
    {
        LineMap m;
        QVERIFY(m.dialog);
        QVERIFY(!m.dialog->isHidden());
        QCOMPARE(m.dialog->windowTitle(), QStringLiteral("Line"));
        JXLineFormat none;
        none.paint.setNone();
        m.a->setLineFormat(none, 0);
        // The format was changed behind the dialog, so the target is set again to make the page
        // load it.
        m.dialog->setTarget(m.a);
        QCOMPARE(m.colorPage()->checkedMode(), 0);
        QVERIFY(m.colorPage()->modeButtons()[0]->isHidden());
        QCOMPARE(m.colorPage()->stack()->currentIndex(), 0);

        // "Solid line" applies the theme colour (4, 0) at once
        const int steps = m.steps();
        m.colorPage()->modeButtons()[1]->click();
        QCOMPARE(m.steps(), steps + 1);
        // The colour is looked up in the page's own theme, so the check holds whichever theme the
        // page carries.
        const QColor want = m.page->themeColor()->getColorByPos(4, 0);
        QCOMPARE(m.a->shapeFormat().line.paint.getSolidColor().qColor(), want);
        QCOMPARE(int(m.a->shapeFormat().line.paint.type()), int(JXPaint::Solid));
    }

    void modeSizes()
    {
        LineMap m;
        // Two scales are in play: the dialog is sized with dpiScale96() and the colour page with
        // dpiScale().
        const double s = UnitUtil::dpiScale96(), d = UnitUtil::dpiScale();
        // The dialog opens at the 400 unit width, so whatever exceeds that is margin. It is
        // measured once, before any mode changes the size, and then expected on both axes.
        const int margin = m.dialog->width() - int(400 * s);
        m.colorPage()->modeButtons()[2]->click();
        // The 50 is added after scaling. At a scale of 1 the page is 336 by 747, and at a scale of
        // 2 it is 672 by 1444.
        QCOMPARE(m.colorPage()->size(), QSize(int(336 * d), int(697 * d + 50)));
        QCOMPARE(m.dialog->size(), QSize(int(405 * s) + margin, int(660 * s) + margin));
        m.colorPage()->modeButtons()[1]->click();
        QCOMPARE(m.colorPage()->size(), QSize(int(336 * d), int(487 * d)));
        QCOMPARE(m.dialog->size(), QSize(int(400 * s) + margin, int(596 * s) + margin));
    }

    // The dialog's width box writes pixels: 3 pt on a 1 px line.
    void widthReachesTheTopic()
    {
        LineMap m;
        // Solid mode comes first because the width box used here belongs to the solid panel's line
        // style page.
        m.colorPage()->modeButtons()[1]->click();
        typeInto(m.colorPage()->solidPanel()->lineStylePage()->widthBox(), QStringLiteral("3"));
        QVERIFY(qAbs(m.a->shapeFormat().line.width - px(3)) < 1e-4);
        // Loading the target again takes the stored pixels back through the conversion, which must
        // give the 3 points that were typed.
        m.dialog->setTarget(m.a);
        QCOMPARE(m.colorPage()->solidPanel()->lineStylePage()->widthBox()->value(), 3.0);
    }

    void themeMode()
    {
        LineMap m;
        // Declared before the dialog, so it is destroyed after the dialog that holds its address.
        ThemeRecorder recorder;
        LineDialog dialog(&m.frame, &m.window);
        dialog.setThemeTarget(m.a, &recorder);
        const JXShapeFormat before = m.a->shapeFormat();
        const int steps = m.steps();
        dialog.page()->modeButtons()[1]->click();
        dialog.page()->solidPanel()->lineStylePage()->widthBox()->stepUp();
        QTest::keyClick(dialog.page()->solidPanel()->lineStylePage()->widthBox(), Qt::Key_Return);
        // In theme mode the edits go to the recorder. The map gains no step and the shape keeps
        // its format.
        QCOMPARE(m.steps(), steps);
        QCOMPARE(m.a->shapeFormat(), before);
        // The mode click sends mask 120, the width step an unreleased 101 and Return a released
        // 101.
        QCOMPARE(recorder.formats.size(), 3);
        QCOMPARE(recorder.formats[0].mask, 120u);
        QCOMPARE(recorder.formats[1].mask, 101u);
        QCOMPARE(recorder.formats[1].released, false);
        QCOMPARE(recorder.formats[2].released, true);
    }
};

// The test class is declared in this source file, so its moc output is included below. QTEST_MAIN
// supplies main() with the application object that widgets need.
QTEST_MAIN(TestAppFillLine)
#include "test_app_fillline.moc"
