// The fill dialog and its solid, gradient and pattern sub-panels, with the
// gradient stop bar, driven in a main window with a map on its canvas.
#include <QtTest>

#include <cmath>
#include <memory>

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QToolButton>

#include "ActionManager.h"
#include "CustomBtn.h"
#include "CustomComboBox.h"
#include "CustomSlider.h"
#include "CustomSpinBox.h"
#include "FillDialog.h"
#include "GalleryItemColor.h"
#include "GalleryMenu.h"
#include "GradientBar.h"
#include "GradientWidget.h"
#include "HatchWidget.h"
#include "JXConnector.h"
#include "JXShape.h"
#include "JXShapeFormat.h"
#include "LineDialog.h"
#include "MainWindow.h"
#include "OfficeStyle.h"
#include "ShadowDialog.h"
#include "NewMapStyle.h"
#include "PanelLook.h"
#include "RibbonGallery.h"
#include "SolidFormat.h"
#include "StyleButton.h"
#include "ThemeFormatTarget.h"
#include "ThemeRecords.h"
#include "fill_fixtures.h"
#include "app_test_config.h"

using namespace Qtitan;

namespace {

// Gives every stop its own colour so that a mixed-up order would show: index 0 is (20 * 0, 100,
// 200), index 3 is (60, 100, 140).
GradientStops stopsAt(const QVector<float>& positions)
{
    GradientStops stops;
    for (int i = 0; i < positions.size(); ++i)
        stops.append(JXGradientStop{positions[i], JXColor(20 * i, 100, 200 - 20 * i)});
    return stops;
}

// The fill dialog opened from the style panel.
struct FillMap : StyledMap
{
    FillDialog* dialog = nullptr;

    // moreFillOptions() has to run first, because fillDialog() is read for the dialog that call
    // opened. Tests built on this fixture therefore start with the dialog already showing the fill
    // of shape a.
    FillMap()
    {
        style->moreFillOptions();
        dialog = style->fillDialog();
    }
    // Reads the shape's format anew on each call and returns a copy, so a test has to call it
    // again after each edit.
    JXPaint fillOf(JXShape* s) const { return s->shapeFormat().fill; }
};

} // namespace

// Tests work from the inside out: look helpers first, then the solid, gradient and pattern panels
// with the stop bar on their own, and last the fill dialog on a map. Panels are driven through
// their widgets or slots and judged by two things, the paint they hold and the list of (mask,
// released) pairs they emit. Dialog tests also compare the undo step count, which tells a preview
// or a plain load from a recorded edit. Functions ending in _data feed rows to the test of the
// same name.
class TestAppFill : public QObject
{
    Q_OBJECT
    TestConfigDir* m_config = nullptr;

private slots:
    // Runs before every test function and again for every data row, so no row sees settings left
    // by the one before; cleanup() closes the same config.
    void init() { m_config = openFreshConfig(); }
    void cleanup() { closeFreshConfig(m_config); }

    // ---- look helpers

    void sliderLook()
    {
        CustomSlider slider(Qt::Horizontal);
        setSliderEnabledStyle(&slider, false);
        QVERIFY(!slider.isEnabled());
        QVERIFY(slider.styleSheet().contains(QStringLiteral("rgb(200, 200, 200)")));
        // A disabled slider must not react to the pointer, so its sheet may hold no hover rule at
        // all.
        QVERIFY(!slider.styleSheet().contains(QStringLiteral(":hover")));
        setSliderEnabledStyle(&slider, true);
        QVERIFY(slider.isEnabled());
        QVERIFY(slider.styleSheet().contains(QStringLiteral("rgb(150, 180, 255)")));
        QVERIFY(slider.styleSheet().contains(QStringLiteral("rgb(90, 130, 255)")));
        // A null slider has to be accepted; there is nothing to compare, and reaching the end of
        // the test is the check.
        setSliderEnabledStyle(nullptr, true);
    }

    // The grey (220, 220, 220) replaces the button's own brush, so the helper has to keep the real
    // colour between the two calls. No state object is passed here, unlike with
    // setPanelEnabledLook().
    void colourButtonComesBack()
    {
        StyleButton button;
        button.setColor(QBrush(QColor(10, 120, 30)));
        setColorButtonEnabled(&button, false);
        QCOMPARE(button.colorBrush().color().rgb(), QColor(220, 220, 220).rgb());
        setColorButtonEnabled(&button, true);
        QCOMPARE(button.colorBrush().color().rgb(), QColor(10, 120, 30).rgb());
    }

    // Each panel names the parts the look helper greys; a gradient panel
    // greys to a flat bar without markers and comes back with its stops.
    void panelNamedParts_data()
    {
        QTest::addColumn<int>("panel");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("solid") << 0 << QStringList{"Color_Button"};
        QTest::newRow("gradient") << 1 << QStringList{"Color_Button", "Fill_Button", "Gradient_Bar"};
        QTest::newRow("pattern") << 2 << QStringList{"Color_Button", "Color_Button2", "Fill_Button"};
    }
    void panelNamedParts()
    {
        QFETCH(int, panel);
        QFETCH(QStringList, names);
        // The casts give all three branches one type, which the conditional operator needs; the
        // pointer then owns whichever panel was built.
        std::unique_ptr<QWidget> w(panel == 0   ? static_cast<QWidget*>(new SolidFormat(nullptr, false))
                                   : panel == 1 ? static_cast<QWidget*>(new GradientWidget(nullptr, false))
                                                : static_cast<QWidget*>(new HatchWidget(nullptr)));
        for (const QString& n : names)
            QVERIFY2(w->findChild<QWidget*>(n), qPrintable(n));
        // Solid and gradient panels have one tint and one transparency slider; the pattern panel
        // has two colour sections and so twice as many.
        QCOMPARE(w->findChildren<QSlider*>(QStringLiteral("Slider")).size(), panel == 2 ? 4 : 2);
        PanelLookState state;
        setPanelEnabledLook(state, w.get(), false);
        for (QSlider* s : w->findChildren<QSlider*>(QStringLiteral("Slider")))
            QVERIFY(s->styleSheet().contains(QStringLiteral("rgb(200, 200, 200)")));
        // Only the gradient panel has a stop bar, so the other two rows end here.
        if (auto* bar = w->findChild<GradientBar*>(QStringLiteral("Gradient_Bar"))) {
            QVERIFY(bar->isBlank());
            // While the bar is blank its stops are kept in state. The same state object must be
            // passed when the panel is enabled again, or the two stops could not come back.
            QCOMPARE(state.stops.size(), 2);
            setPanelEnabledLook(state, w.get(), true);
            QVERIFY(!bar->isBlank());
            QCOMPARE(bar->stops().size(), 2);
        }
    }

    // ---- solid panel

    void solidTransparency_data()
    {
        QTest::addColumn<int>("transparency");
        QTest::addColumn<int>("alpha");
        QTest::newRow("0") << 0 << 255;
        // Half of 255 is 127.5, and the expected alpha drops the fraction.
        QTest::newRow("50") << 50 << 127;
        QTest::newRow("100") << 100 << 0;
    }
    void solidTransparency()
    {
        QFETCH(int, transparency);
        QFETCH(int, alpha);
        SolidFormat panel(nullptr, false);
        // Alpha 127 is about 49.8 % opaque, which the box shows as a transparency of 50. In the
        // "50" row the slider is then set to the value already shown, and alpha must still be 127.
        panel.setPaint(JXPaint(JXColor(10, 20, 30, 127)));
        QCOMPARE(panel.transBox()->value(), 50);
        panel.transSlider()->setValue(transparency);
        // Setting the value only stands for the drag; this slot stands for letting go of the
        // handle, which a programmatic setValue() does not do.
        panel.sliderTransReleased();
        QCOMPARE(panel.paint().getAlphaAt(0), alpha);
    }

    void solidMasks_data()
    {
        QTest::addColumn<bool>("forLine");
        // The same panel serves fills and lines, and only the masks it emits differ. In both rows
        // the transparency mask is the colour mask plus 200.
        QTest::addColumn<unsigned>("colour");
        QTest::addColumn<unsigned>("transparency");
        QTest::newRow("fill") << false << 521u << 721u;
        QTest::newRow("line") << true << 131u << 331u;
    }
    void solidMasks()
    {
        QFETCH(bool, forLine);
        QFETCH(unsigned, colour);
        QFETCH(unsigned, transparency);
        SolidFormat panel(nullptr, forLine);
        QSignalSpy spy(&panel, &SolidFormat::colorChanged);
        panel.setPaint(JXPaint(JXColor(10, 20, 30)));
        // Loading a paint must stay silent; otherwise showing an object's fill would look like an
        // edit by the user.
        QVERIFY(spy.isEmpty());
        GalleryItemColor item(JXColor(200, 10, 10), QString(), false, false, 1.0);
        panel.fillColorItemClicked(&item);
        panel.tintSlider()->setValue(30);
        panel.sliderTintReleased();
        typeInto(panel.transBox(), QStringLiteral("30"));
        QTest::keyClick(panel.transBox(), Qt::Key_Return);   // finishing again: nothing
        // In order: the gallery pick is one finished change, the tint drag gives a preview and
        // then a release, and the typed box gives two previews and one finish. The second Return
        // adds nothing because the value has not changed since.
        const Emitted want{{colour, true},        {colour, false},       {colour, true},
                           {transparency, false}, {transparency, false}, {transparency, true}};
        QCOMPARE(emitted(spy), want);
        QCOMPARE(panel.paint().getAlphaAt(0), alphaOfTransparency(30));
        // The tint set earlier must survive the later transparency edit.
        QCOMPARE(panel.paint().getColorAt(0).tint(), 30);
    }

    // ---- gradient stop bar

    void barClicks_data()
    {
        QTest::addColumn<int>("count");
        // An offset of 9 px already lies outside the marker but still too close to it for a new
        // one, while 60 px is clear of both markers.
        QTest::addColumn<int>("dx");   // click offset from the first marker's centre
        QTest::addColumn<int>("added");
        QTest::newRow("twenty markers") << 20 << 11 << 0;
        QTest::newRow("within 4 px of a marker") << 2 << 9 << 0;
        QTest::newRow("between markers") << 2 << 60 << 1;
    }
    void barClicks()
    {
        QFETCH(int, count);
        QFETCH(int, dx);
        QFETCH(int, added);
        GradientBar bar(true);
        QVector<float> pos;
        // Two markers stand at 0.1 and 0.9, leaving room on either side; twenty are spread evenly
        // from 0 to 1 in steps of 1/19.
        for (int i = 0; i < count; ++i)
            pos.append(count == 2 ? 0.1f + 0.8f * i : i / 19.f);
        bar.setStops(stopsAt(pos));
        QSignalSpy spy(&bar, &GradientBar::markAdd);
        const int x = int(bar.marks().first()->x) + dx;
        QTest::mouseClick(&bar, Qt::LeftButton, {}, QPoint(x, 5));
        QCOMPARE(spy.size(), added);
        // The signal count and the growth of the bar are checked against the same number, so a
        // marker can neither appear unannounced nor be announced without appearing.
        QCOMPARE(bar.marks().size(), count + added);
    }

    // A marker inserted before the first one becomes index 0, is selected, and takes its colour
    // from the former first marker. Only the base colour carries over: the source has tint 40, the
    // new marker has tint 0.
    void barClickLeftOfFirst()
    {
        GradientBar bar(true);
        JXColor tinted(100, 50, 0);
        tinted.modifyTint(40);
        bar.setStops({JXGradientStop{0.5f, tinted}, JXGradientStop{1.f, JXColor(0, 0, 0)}});
        QTest::mouseClick(&bar, Qt::LeftButton, {}, QPoint(20, 5));
        QCOMPARE(bar.marks().size(), 3);
        QCOMPARE(bar.selectedIndex(), 0);
        QCOMPARE(bar.marks().first()->colour.qColor().rgb(), QColor(100, 50, 0).rgb());
        QCOMPARE(bar.marks().first()->colour.tint(), 0);
    }

    void barDragOff_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("after");
        QTest::newRow("three markers: deleted") << 3 << 2;
        QTest::newRow("two markers: snaps back") << 2 << 2;
    }
    // Dragging a marker far below the bar marks it for removal, and the release decides. With
    // three markers it goes; with two it has to stay, since a gradient keeps at least two stops.
    void barDragOff()
    {
        QFETCH(int, count);
        QFETCH(int, after);
        GradientBar bar(true);
        bar.setStops(stopsAt(count == 3 ? QVector<float>{0.f, 0.5f, 1.f} : QVector<float>{0.f, 0.5f}));
        HoverMark* m = bar.marks().at(1);
        const QPoint start(int(m->x), 5);
        QTest::mousePress(&bar, Qt::LeftButton, {}, start);
        // The event is built by hand so that it carries the left button as held, which makes it a
        // drag; the button that caused it is none, as Qt expects for moves.
        QMouseEvent move(QEvent::MouseMove, QPointF(start.x(), 200), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&bar, &move);
        // At y = 200 the marker is faded but still in the list, so the pointer is valid until the
        // release.
        QCOMPARE(m->opacity, 100);
        QTest::mouseRelease(&bar, Qt::LeftButton, {}, QPoint(start.x(), 200));
        QCOMPARE(bar.marks().size(), after);
        // Only the two-marker row may read m again, because in the other row the release has
        // removed that marker.
        if (count == 2)
            QCOMPARE(m->opacity, 255);
    }

    // Deleting the last of three markers selects index 0 and says so once. The second call then
    // finds only two markers and must leave both in place.
    void barDeleteLastSelectsFirst()
    {
        GradientBar bar(true);
        bar.setStops(stopsAt({0.f, 0.5f, 1.f}));
        QSignalSpy spy(&bar, &GradientBar::markSelected);
        bar.deleteMark(2);
        QCOMPARE(bar.selectedIndex(), 0);
        QCOMPARE(spy.size(), 1);
        bar.deleteMark(0);
        QCOMPARE(bar.marks().size(), 2);
    }

    void barPositions_data()
    {
        QTest::addColumn<float>("loaded");
        QTest::addColumn<float>("readBack");
        // Positions are limited to 0..1 and read back with two decimals, so 0.333 becomes 0.33.
        // The -0.2 stop ends at 0, level with the first stop, and must still come back as index 1.
        QTest::newRow("beyond the end") << 1.5f << 1.f;
        QTest::newRow("a third") << 0.333f << 0.33f;
        QTest::newRow("left end") << -0.2f << 0.f;
    }
    void barPositions()
    {
        QFETCH(float, loaded);
        QFETCH(float, readBack);
        GradientBar bar(true);
        bar.setStops({JXGradientStop{0.f, JXColor(0, 0, 0)}, JXGradientStop{loaded, JXColor(9, 9, 9)}});
        QCOMPARE(bar.stops().at(1).pos, readBack);
        // Markers sit at pixel positions, so a new width moves them; the relative position read
        // back must not drift with it.
        bar.setBarWidth(500);
        QCOMPARE(bar.stops().at(1).pos, readBack);
    }

    // ---- gradient panel

    void gradientDefault()
    {
        GradientWidget panel(nullptr, false);
        const JXPaint& p = panel.paint();
        QCOMPARE(int(p.type()), int(JXPaint::Linear));
        QCOMPARE(p.stopCount(), 2);
        QCOMPARE(p.getColorAt(0).qColor(), QColor(255, 255, 255));
        QCOMPARE(p.getColorAt(1).qColor(), QColor(240, 220, 90));
        // 39/41 is about 0.951. The stored position is a float, hence a tolerance instead of an
        // exact comparison.
        QVERIFY(qAbs(p.stops().at(1).pos - 39.0 / 41.0) < 1e-6);
    }

    void gradientType_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("angleOn");
        QTest::addColumn<int>("previews");
        QTest::newRow("Radial") << 1 << false << 5;
        QTest::newRow("Rectangle") << 2 << false << 5;
        QTest::newRow("Linear") << 0 << true << 8;
    }
    void gradientType()
    {
        QFETCH(int, index);
        QFETCH(bool, angleOn);
        QFETCH(int, previews);
        GradientWidget panel(nullptr, false);
        // Starts from a different entry, because a combo box reports no change when set to its
        // current index. The spy is created afterwards so that this preparing step is not counted.
        panel.typeCombo()->setCurrentIndex(index == 0 ? 1 : 0);
        QSignalSpy spy(&panel, &GradientWidget::gradientChanged);
        panel.typeCombo()->setCurrentIndex(index);
        QCOMPARE(panel.angleBox()->isEnabled(), angleOn);
        QCOMPARE(panel.directionGallery()->itemCount(), previews);
        // The paint types follow the combo order from Linear on, so index 1 must give Linear + 1,
        // which is Radial.
        QCOMPARE(int(panel.paint().type()), JXPaint::Linear + index);
        QCOMPARE(emitted(spy), (Emitted{{511u, true}}));
    }

    void gradientAngleAndPresets()
    {
        GradientWidget panel(nullptr, false);
        QSignalSpy spy(&panel, &GradientWidget::gradientChanged);
        // The box limits 400 to 360, and the paint stores a full turn as 0, so box and paint
        // differ here on purpose.
        panel.angleBox()->setValue(400);
        QCOMPARE(panel.angleBox()->value(), 360);
        QCOMPARE(panel.paint().angle(), 0);
        spy.clear();
        // Item 3 of the eight linear directions stands for 3 * 45 = 135 degrees. The pick also
        // updates the angle box, yet only one change may be emitted.
        panel.fillDerectionItemClicked(panel.directionGallery()->item(3));
        QCOMPARE(panel.angleBox()->value(), 135);
        QCOMPARE(panel.paint().angle(), 135);
        QCOMPARE(emitted(spy), (Emitted{{510u, true}}));
    }

    void gradientStopEdits()
    {
        GradientWidget panel(nullptr, false);
        JXPaint p;
        p.setGradient(JXPaint::Linear, stopsAt({0.f, 0.3f, 0.6f, 0.9f}), 0, 0);
        panel.setPaint(p);
        QSignalSpy spy(&panel, &GradientWidget::gradientChanged);
        // Clicking on a marker selects it, and the transparency typed next applies to that stop
        // alone.
        QTest::mouseClick(panel.bar(), Qt::LeftButton, {}, QPoint(int(panel.bar()->marks().at(3)->x), 5));
        QCOMPARE(panel.bar()->selectedIndex(), 3);
        typeInto(panel.transBox(), QStringLiteral("40"));
        QCOMPARE(emitted(spy).last(), qMakePair(724u, true));
        QCOMPARE(panel.paint().getAlphaAt(3), alphaOfTransparency(40));

        // the add button with the last stop selected: halfway between the last two
        const double x2 = panel.bar()->marks().at(2)->x, x3 = panel.bar()->marks().at(3)->x;
        // Both x values are read before the insert, since the former last marker then moves from
        // index 3 to 4. The midpoint is cut to a whole pixel: 100 and 151 would give 125.
        spy.clear();
        panel.addGradientMark();
        QCOMPARE(panel.bar()->marks().size(), 5);
        QCOMPARE(panel.bar()->selectedIndex(), 3);
        QCOMPARE(panel.bar()->marks().at(3)->x, std::trunc((x2 + x3) / 2));
        QCOMPARE(panel.paint().stopCount(), 5);
        QCOMPARE(emitted(spy), (Emitted{{512u, true}}));
    }

    // A press that neither hits nor inserts leaves no stop selected; stop
    // edits are then ignored.
    void gradientEditsWithoutSelection()
    {
        GradientWidget panel(nullptr, false);
        JXPaint p;
        p.setGradient(JXPaint::Linear, stopsAt({0.f, 0.5f}), 0, 0);
        panel.setPaint(p);
        // Three pixels beyond the marker's edge is a miss, but still inside the margin where no
        // new marker is inserted.
        const int x = int(panel.bar()->marks().at(0)->x) + GradientBar::markWidth() / 2 + 3;
        QTest::mouseClick(panel.bar(), Qt::LeftButton, {}, QPoint(x, 5));
        QCOMPARE(panel.bar()->selectedIndex(), -1);
        QSignalSpy spy(&panel, &GradientWidget::gradientChanged);
        panel.stopPositionBox()->setValue(70);
        panel.tintSlider()->setValue(20);
        panel.sliderTransReleased();
        GalleryItemColor item(JXColor(1, 2, 3), QString(), false, false, 1.0);
        panel.fillColorItemClicked(&item);
        QVERIFY(spy.isEmpty());
        // Covers all the edits above at once: position, tint, transparency and colour must each
        // leave the loaded stops as they were.
        QCOMPARE(panel.paint().stops(), p.stops());
    }

    // ---- pattern panel

    void patternEdits()
    {
        HatchWidget panel;
        JXPaint p;
        p.setHatch(3, JXColor(200, 0, 0), JXColor(0, 0, 200));
        panel.setPaint(p);
        // The previews have to be redrawn in the loaded colours. Finding one pixel in the second
        // hatch colour is enough, and the loops stop as soon as it is seen.
        const QImage preview = panel.patternGallery()->item(0)->pixmap().toImage();
        bool seesLoaded = false;
        for (int y = 0; y < preview.height() && !seesLoaded; ++y)
            for (int x = 0; x < preview.width() && !seesLoaded; ++x)
                seesLoaded = QColor(preview.pixel(x, y)) == QColor(0, 0, 200);
        QVERIFY(seesLoaded);

        QSignalSpy spy(&panel, &HatchWidget::hatchChanged);
        // The gallery position is the pattern number itself, so item 7 must give pattern 7.
        panel.hatchTypeItemClicked(panel.patternGallery()->item(7));
        QCOMPARE(panel.paint().pattern(), 7);
        QCOMPARE(emitted(spy), (Emitted{{505u, true}}));
        spy.clear();
        typeInto(panel.section(1).trans.box, QStringLiteral("40"));
        // 40 % transparency leaves 60 % of 255, which is 153. Section 1 edits the second colour of
        // the hatch and section 0 the first.
        QCOMPARE(panel.paint().getAlphaAt(1), 153);
        QCOMPARE(emitted(spy).last(), qMakePair(509u, true));
        // a picked foreground keeps the transparency the panel shows
        typeInto(panel.section(0).trans.box, QStringLiteral("20"));
        // The picked item brings a colour only, so the 20 % typed just before has to be put back
        // onto it.
        GalleryItemColor item(JXColor(0, 120, 0), QString(), false, false, 1.0);
        panel.fHatchColorItemClicked(&item);
        QCOMPARE(panel.paint().getColorAt(0).qColor().rgb(), QColor(0, 120, 0).rgb());
        QCOMPARE(panel.paint().getAlphaAt(0), alphaOfTransparency(20));
    }

    // ---- fill dialog

    void entryOpensDialog()
    {
        FillMap m;
        QVERIFY(m.dialog);
        QVERIFY(!m.dialog->isHidden());
        QCOMPARE(m.dialog->windowTitle(), QStringLiteral("Fill"));
        // The cast gives both sides the same type, which QCOMPARE requires.
        QCOMPARE(m.dialog->object(), static_cast<JXObject*>(m.a));
        bool found = false;
        for (CustomBtn* b : m.style->topicFill.menu->findChildren<CustomBtn*>())
            if (b->text() == QStringLiteral("More Options...")) {
                found = true;
                QVERIFY(b->isEnabled());
            }
        QVERIFY(found);
        // follows the selection while shown
        m.view.selectObject(m.root, false);
        // The selection is handed to the style panel directly, and the open dialog has to move
        // from shape a to the root along with it.
        m.style->updateForSelection(m.view.selection(), true);
        QCOMPARE(m.dialog->object(), static_cast<JXObject*>(m.root));
    }

    // The colour gallery checks theme colours at their panel index and the
    // standard colours one item on, past the "Standard Colors" separator.
    void galleryCheckOfColour_data()
    {
        QTest::addColumn<int>("panelIndex");
        QTest::addColumn<int>("item");
        QTest::newRow("theme 13") << 13 << 13;
        QTest::newRow("theme 50") << 50 << 50;
        QTest::newRow("first standard") << 84 << 85;
        QTest::newRow("second standard") << 85 << 86;
    }
    void galleryCheckOfColour()
    {
        QFETCH(int, panelIndex);
        QFETCH(int, item);
        FillMap m;
        ThemeColor* theme = m.page->themeColor();
        QVERIFY(theme);
        // Theme colours fill 12 columns by 7 rows, indexes 0 to 83: index 50 is column 2, row 4.
        // From 84 on the standard colours follow, so 85 is standard colour 1.
        const QColor colour = panelIndex < 84 ? theme->getColorByPos(panelIndex % 12, panelIndex / 12)
                                              : ThemeColor::standardColors().at(panelIndex - 84);
        // Makes sure the colour leads back to its own index first, so that a failure below points
        // to the gallery and not to the lookup.
        QCOMPARE(theme->panelColorIndex(colour), panelIndex);
        m.dialog->solid()->setPaint(JXPaint(JXColor(colour)));
        m.dialog->solid()->showColorPanel();
        QCOMPARE(m.dialog->solid()->colorGallery()->checkedIndex(), item);
    }

    // The three dialogs follow a skin change.
    void dialogsFollowTheSkin()
    {
        FillMap m;
        // The line and shadow dialogs have to be opened before their pointers are read, as the
        // fixture does for the fill dialog.
        m.style->moreLineOptions();
        m.style->moreShadowOptions();
        const QList<QWidget*> dialogs{m.dialog, m.style->lineDialog(), m.style->shadowDialog()};
        // The flag is static and so shared by the whole process. It is set before the signal,
        // because the dialogs choose their colours when the signal arrives, and it is false again
        // for the second pass.
        Qtitan::OfficeStyle::s_isOffice2013Dark = true;
        emit static_cast<MainWindow&>(m.window).themeApplied(0);
        for (QWidget* d : dialogs)
            QCOMPARE(d->palette().color(QPalette::Window), QColor(QStringLiteral("#2c2c2e")));
        Qtitan::OfficeStyle::s_isOffice2013Dark = false;
        emit static_cast<MainWindow&>(m.window).themeApplied(0);
        for (QWidget* d : dialogs)
            QCOMPARE(d->palette().color(QPalette::Window), QColor(QStringLiteral("#ffffff")));
    }

    void loadsTheObjectsFill_data()
    {
        QTest::addColumn<int>("type");
        // The same number is the index of the checked radio button and of the page shown in the
        // stack.
        QTest::addColumn<int>("radio");
        QTest::newRow("none") << int(JXPaint::None) << 0;
        QTest::newRow("solid") << int(JXPaint::Solid) << 1;
        QTest::newRow("radial") << int(JXPaint::Radial) << 2;
        QTest::newRow("pattern") << int(JXPaint::Pattern) << 3;
    }
    void loadsTheObjectsFill()
    {
        QFETCH(int, type);
        QFETCH(int, radio);
        FillMap m;
        // This is a copy; the shape changes only when the fill is written back with
        // setFillFormat().
        JXShapeFormat f = m.a->shapeFormat();
        if (type == JXPaint::None)
            f.fill.setNone();
        else if (type == JXPaint::Solid)
            f.fill.setSolidColor(JXColor(1, 2, 3));
        else if (type == JXPaint::Pattern)
            f.fill.setHatch(4, JXColor(1, 2, 3), JXColor(4, 5, 6));
        else
            f.fill.setGradient(type, stopsAt({0.f, 1.f}), 0, 2);
        m.a->setFillFormat(f.fill, 500);
        // Counted after the fill was written, so the final comparison shows that loading an object
        // into the dialog records no step of its own.
        const int steps = m.steps();
        m.dialog->setObject(m.a);
        QCOMPARE(m.dialog->checkedRadio(), radio);
        QCOMPARE(m.dialog->stack()->currentIndex(), radio);
        if (radio == 2)
            QCOMPARE(m.dialog->gradient()->typeCombo()->currentText(), QStringLiteral("Radial"));
        QCOMPARE(m.steps(), steps);
    }

    // No radio is clicked here: opening the dialog alone prepares the gradient and pattern pages
    // with paints based on the theme colour at column 4, row 0. The gradient runs from a lighter
    // to a darker tint of it, and the pattern sets it on white.
    void firstLoadSeedsThemePaints()
    {
        FillMap m;
        ThemeColor* theme = m.page->themeColor();
        QVERIFY(theme);
        const QColor base = theme->getColorByPos(4, 0);
        const JXPaint g = m.dialog->gradient()->paint();
        QCOMPARE(g.stopCount(), 3);
        QCOMPARE(g.angle(), 90);
        QCOMPARE(g.getColorAt(0).qColor(), JXColor::tinted(base, 20));
        QCOMPARE(g.getColorAt(1).qColor(), base);
        QCOMPARE(g.getColorAt(2).qColor(), JXColor::tinted(base, -20));
        QCOMPARE(g.stops().at(1).pos, 0.65f);
        const JXPaint h = m.dialog->hatch()->paint();
        QCOMPARE(h.pattern(), 12);
        QCOMPARE(h.getColorAt(0).qColor(), base);
        QCOMPARE(h.getColorAt(1).qColor(), QColor(255, 255, 255));
    }

    void radiosApply()
    {
        FillMap m;
        const int steps = m.steps();
        m.dialog->radios()[0]->click();
        QVERIFY(m.fillOf(m.a).isNone());
        QCOMPARE(m.dialog->stack()->currentIndex(), 0);
        // Choosing a radio button applies the paint its page holds at that moment, so the shape
        // must match the gradient panel exactly. Each of the two clicks records one step.
        m.dialog->radios()[2]->click();
        QCOMPARE(m.fillOf(m.a), m.dialog->gradient()->paint());
        QCOMPARE(m.steps(), steps + 2);
        // a slider drag previews and records one step on release
        m.dialog->gradient()->transSlider()->setValue(30);
        m.dialog->gradient()->transSlider()->setValue(40);
        QCOMPARE(m.steps(), steps + 2);
        m.dialog->gradient()->sliderTransReleased();
        QCOMPARE(m.steps(), steps + 3);
        // The last slider value counts: 40 % gives alpha 153, not the 30 % passed on the way.
        QCOMPARE(m.fillOf(m.a).getAlphaAt(0), alphaOfTransparency(40));
    }

    void connectorDisablesPanels()
    {
        FillMap m;
        // Puts the solid page in front, so that its greyed colour button can be checked once the
        // connector is loaded.
        m.dialog->radios()[1]->click();
        JXMMConnector connector;
        m.dialog->setObject(&connector);
        QVERIFY(!m.dialog->solid()->isEnabled());
        QVERIFY(!m.dialog->stack()->isEnabled());
        QCOMPARE(m.dialog->solid()->colorButton()->colorBrush().color().rgb(), QColor(220, 220, 220).rgb());
        // The radio buttons still switch pages while a connector is shown.
        m.dialog->radios()[3]->click();
        QCOMPARE(m.dialog->stack()->currentIndex(), 3);
        // Enables the panels again and also takes the dialog off the connector, which is a local
        // object and is destroyed before the dialog.
        m.dialog->setObject(m.a);
        QVERIFY(m.dialog->stack()->isEnabled());
    }

    // Theme mode: every change goes to the target with its mask and released
    // flag; the document is not touched.
    void themeMode()
    {
        FillMap m;
        // Declared before the dialog and therefore destroyed after it, because the dialog reports
        // to the recorder.
        ThemeRecorder recorder;
        FillDialog dialog(&m.frame, &m.window);
        dialog.setObjectForTheme(m.a, &recorder);
        // Format and step count are taken after the object was set, so any difference later would
        // come from the edits.
        const JXShapeFormat before = m.a->shapeFormat();
        const int steps = m.steps();
        dialog.radios()[0]->click();
        dialog.radios()[1]->click();
        dialog.solid()->transSlider()->setValue(60);
        dialog.solid()->sliderTransReleased();
        QCOMPARE(m.steps(), steps);
        QCOMPARE(m.a->shapeFormat(), before);
        // One record per action: the two radio clicks, the slider move and its release. Records 2
        // and 3 come from the same drag and differ in the released flag, and 721 is the fill
        // transparency mask that solidMasks also expects.
        QCOMPARE(recorder.formats.size(), 4);
        QCOMPARE(recorder.formats[0].mask, 500u);
        QVERIFY(recorder.formats[0].format.fill.isNone());
        QCOMPARE(recorder.formats[2].mask, 721u);
        QCOMPARE(recorder.formats[2].released, false);
        QCOMPARE(recorder.formats[3].released, true);
    }
};

// Provides main() and the application object that the widgets need; the .moc include has to follow
// the class definition.
QTEST_MAIN(TestAppFill)
#include "test_app_fill.moc"
