// The shadow page and shadow dialog, in a main window with a map.
#include <QtTest>

#include <QDoubleSpinBox>
#include <QSpinBox>

#include "CustomComboBox.h"
#include "CustomSlider.h"
#include "JXShape.h"
#include "ShadowDialog.h"
#include "StyleButton.h"
#include "UnitUtil.h"
#include "app_test_config.h"
#include "fill_fixtures.h"

namespace {

// The shadow dialog opened from the style panel's "Shadow Options…".
struct ShadowMap : StyledMap
{
    ShadowDialog* dialog = nullptr;
    ShadowMap()
    {
        style->moreShadowOptions();
        // Read after moreShadowOptions(), which opens the dialog.
        dialog = style->shadowDialog();
    }
    ShadowPage* shadowPage() const { return dialog->page(); }
    // Returned by value, so a shadow taken before an edit stays as it was and can be compared with
    // a later one.
    JXShadow shadowOf(JXShape* s) const { return s->shapeFormat().shadow; }
};

// A row counts as enabled when both its slider and its box are. Its negation therefore holds as
// soon as one of the two is greyed.
bool rowEnabled(ShadowPage* p, int row) { return p->slider(row)->isEnabled() && p->box(row)->isEnabled(); }

} // namespace

class TestAppFillShadow : public QObject
{
    Q_OBJECT
    TestConfigDir* m_config = nullptr;

private slots:
    void init() { m_config = openFreshConfig(); }
    void cleanup() { closeFreshConfig(m_config); }

    // Transparency and size are the values the sliders show, and the last two columns say which
    // rows the preset leaves usable. Angle is off in both presets, and size is on for Outer alone.
    void presets_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("transparency");
        QTest::addColumn<int>("size");
        QTest::addColumn<double>("offset");   // page pixels
        QTest::addColumn<bool>("sizeOn");
        QTest::addColumn<bool>("angleOn");
        QTest::newRow("Outer") << 1 << 70 << 106 << 2.0 << true << false;
        QTest::newRow("Inner") << 2 << 80 << 100 << 0.0 << false << false;
    }
    void presets()
    {
        QFETCH(int, kind);
        QFETCH(int, transparency);
        QFETCH(int, size);
        QFETCH(double, offset);
        QFETCH(bool, sizeOn);
        QFETCH(bool, angleOn);
        ShadowMap m;
        QVERIFY(!m.dialog->isHidden());
        QCOMPARE(m.dialog->windowTitle(), QStringLiteral("Shadow"));
        ShadowPage* p = m.shadowPage();
        const int steps = m.steps();
        emit p->presetCombo()->activated(kind);
        // A preset sets several values at once but records a single step, so one undo takes all of
        // them back.
        QCOMPARE(m.steps(), steps + 1);
        const JXShadow s = m.shadowOf(m.a);
        QCOMPARE(int(s.kind), kind);
        QCOMPARE(s.blur, 7.0);
        QCOMPARE(s.xOffset, offset);
        QCOMPARE(s.yOffset, offset);
        QCOMPARE(int(s.size), size);
        QCOMPARE(int(s.angle), 0);
        // Alpha 75 of 255 is about 70.6 percent transparent and shows as 70. Alpha 51 is exactly
        // 80 percent transparent.
        QCOMPARE(s.getColor().alpha(), kind == 2 ? 51 : 75);
        QCOMPARE(p->slider(ShadowPage::Transparency)->value(), transparency);
        QCOMPARE(p->slider(ShadowPage::Size)->value(), size);
        // The model keeps blur and offsets in page pixels while the boxes show points, so the
        // expected values are converted and compared with a small tolerance.
        QVERIFY(qAbs(p->boxValue(ShadowPage::Blur) - pt(7)) < 0.01);
        QVERIFY(qAbs(p->boxValue(ShadowPage::XOffset) - pt(offset)) < 0.01);
        QCOMPARE(rowEnabled(p, ShadowPage::Size), sizeOn);
        QCOMPARE(rowEnabled(p, ShadowPage::Angle), angleOn);
        QVERIFY(rowEnabled(p, ShadowPage::Blur));
        QVERIFY(p->colorButton()->isEnabled());
    }

    void unknownKindGreysAll()
    {
        ShadowMap m;
        ShadowPage* p = m.shadowPage();
        emit p->presetCombo()->activated(3);
        // The index is noted before the odd kind is loaded. Kind 5 has no entry, and the combo
        // must stay on the one it had.
        const int shown = p->presetCombo()->currentIndex();
        JXShadow odd = m.a->shapeFormat().shadow;
        odd.kind = 5;
        m.a->setShadowFormat(odd, 0);
        // The shadow was written straight to the shape, so the page is told to load it again.
        m.dialog->setTarget(m.a);
        QCOMPARE(p->presetCombo()->currentIndex(), shown);
        for (int r = 0; r < ShadowPage::RowCount; ++r)
            QVERIFY(!rowEnabled(p, r));
        QVERIFY(!p->colorButton()->isEnabled());
        // The button also loses its colour and is painted grey, so it does not suggest a shadow
        // colour that can be edited.
        QCOMPARE(p->colorButton()->colorBrush().color().rgb(), QColor(220, 220, 220).rgb());
    }

    void angleRange()
    {
        ShadowMap m;
        ShadowPage* p = m.shadowPage();
        // Presets 1 and 2 leave the angle row greyed, so the test picks preset 3.
        emit p->presetCombo()->activated(3);
        p->slider(ShadowPage::Angle)->setValue(400);
        // The slider runs a little past the box: 400 is cut to 364, and at that position the box
        // stops at 360.
        QCOMPARE(p->slider(ShadowPage::Angle)->value(), 364);
        QCOMPARE(p->boxValue(ShadowPage::Angle), 360.0);
    }

    // A drag previews each step and records one step on release; a box
    // left unchanged records nothing.
    void dragAndBoxes_data()
    {
        QTest::addColumn<int>("row");
        QTest::newRow("transparency") << int(ShadowPage::Transparency);
        QTest::newRow("size") << int(ShadowPage::Size);
        QTest::newRow("blur") << int(ShadowPage::Blur);
        QTest::newRow("x offset") << int(ShadowPage::XOffset);
    }
    void dragAndBoxes()
    {
        QFETCH(int, row);
        ShadowMap m;
        ShadowPage* p = m.shadowPage();
        // Preset 1 enables the size row, which preset 2 would grey, so all four data rows can be
        // dragged.
        emit p->presetCombo()->activated(1);
        const int steps = m.steps();
        const JXShadow before = m.shadowOf(m.a);
        CustomSlider* slider = p->slider(row);
        slider->setValue(slider->value() + 3);
        slider->setValue(slider->value() + 3);
        // Both moves already change the shape as a preview, yet no step is recorded until the
        // slider is released.
        QCOMPARE(m.steps(), steps);
        QVERIFY(m.shadowOf(m.a) != before);
        emit slider->sliderReleased();
        // The release turns the two moves into one step.
        QCOMPARE(m.steps(), steps + 1);
        const JXShadow after = m.shadowOf(m.a);
        emit p->box(row)->editingFinished();
        // The box already holds the dragged value, so finishing its edit must neither add a step
        // nor write a rounded value back to the shape.
        QCOMPARE(m.steps(), steps + 1);
        QCOMPARE(m.shadowOf(m.a), after);
    }

    void followsTheSelection()
    {
        ShadowMap m;
        JXMMShape* b = m.add(QStringLiteral("B"));
        m.view.selectObject(b, false);
        // The panel is told of the new selection directly, and the open dialog has to move to the
        // new shape along with it.
        m.style->updateForSelection(m.view.selection(), true);
        QCOMPARE(m.shadowPage()->target(), static_cast<JXItem*>(b));
    }

    void themeMode()
    {
        ShadowMap m;
        ThemeRecorder recorder;
        // This dialog is separate from the one ShadowMap opened. It is declared after the recorder
        // and so is destroyed before it.
        ShadowDialog dialog(&m.frame, &m.window);
        dialog.setThemeTarget(m.a, &recorder);
        const JXShapeFormat before = m.a->shapeFormat();
        const int steps = m.steps();
        ShadowPage* p = dialog.page();
        emit p->presetCombo()->activated(1);
        p->slider(ShadowPage::Size)->setValue(120);
        emit p->slider(ShadowPage::Size)->sliderReleased();
        QCOMPARE(m.steps(), steps);
        QCOMPARE(m.a->shapeFormat(), before);
        // The preset arrives as released at once. The slider then sends an unreleased preview and
        // a released commit, all three under mask 20.
        const QVector<QPair<unsigned, bool>> want{{20u, true}, {20u, false}, {20u, true}};
        QCOMPARE(recorder.shadows, want);
    }
};

QTEST_MAIN(TestAppFillShadow)
#include "test_app_fillshadow.moc"
