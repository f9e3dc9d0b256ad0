/*
 * Lets the user edit a shadow through presets, a colour button and rows that pair a slider with a
 * number box. ShadowPage works on its own copy, m_shadow: setTarget loads it from an item, the
 * controls change it, and apply sends the whole copy to the theme target if one is set, else to
 * the frame's current view. Moves are sent with released false, finished edits with true. While
 * m_updating is set, filling the controls sends nothing back. ShadowDialog puts the page in a
 * window and follows the skin.
 */
#include "ShadowDialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <cmath>

#include "CustomBtn.h"
#include "CustomComboBox.h"
#include "CustomDoubSpinBox.h"
#include "CustomSlider.h"
#include "CustomSpinBox.h"
#include "GalleryMenu.h"
#include "JXItem.h"
#include "JXVersion.h"
#include "JXView.h"
#include "AppFrame.h"
#include "RibbonGallery.h"
#include "StyleButton.h"
#include "ThemeFormatTarget.h"
#include "UnitUtil.h"
#include "WindowTheme.h"

using namespace Qtitan;

namespace {
// Second argument of the UnitUtil conversions for blur and both offsets. Reading and writing must
// use the same value, or a shadow would change just by being shown and applied.
constexpr int kShadowPoint = 10;

// isDouble chooses the class of the number box. It must be true for blur and the two offsets and
// false for the rest, because the constructor casts the boxes by row without a check.
struct ShadowRowSpec
{
    const char* label;
    int sliderMin, sliderMax, sliderStart;
    int boxMin, boxMax, boxStart;
    const char* suffix;
    bool isDouble;
};

// Indexed by row number, so the order must match the row constants of ShadowPage. The labels are
// only marked for translation here, and tr() looks them up in the constructor; the suffixes are
// shown untranslated.
const ShadowRowSpec kShadowRows[ShadowPage::RowCount] = {
    {QT_TRANSLATE_NOOP("ShadowPage", "Transparency:"), 0, 100, 50, 0, 100, 50, " %", false},
    {QT_TRANSLATE_NOOP("ShadowPage", "Size:"), 0, 200, 100, 0, 200, 50, " %", false},
    {QT_TRANSLATE_NOOP("ShadowPage", "Blur:"), 0, 100, 50, 0, 100, 50, " pt", true},
    {QT_TRANSLATE_NOOP("ShadowPage", "Angle:"), 0, 364, 0, 0, 360, 0, " deg", false},
    {QT_TRANSLATE_NOOP("ShadowPage", "X Offset:"), -200, 200, 0, -200, 200, 0, " pt", true},
    {QT_TRANSLATE_NOOP("ShadowPage", "Y Offset:"), -200, 200, 0, -200, 200, 0, " pt", true},
};
} // namespace

// Gives the code passed to JXView::setShadow for a change to one row. The list follows the row
// order of kShadowRows, where blur comes before angle, so blur has 26 and angle 25. Presets send
// 21 and colours 22 instead; a row out of range gives 20.
unsigned ShadowPage::maskOf(int row)
{
    static const unsigned masks[RowCount] = {23, 24, 26, 25, 27, 28};
    return row >= 0 && row < RowCount ? masks[row] : 20;
}

ShadowPage::ShadowPage(QWidget* parent) : QWidget(parent)
{
    const double s = UnitUtil::dpiScale96();
    const QFont font = JXVersion::menuFont();
    setFont(font);
    setBackgroundRole(QPalette::Window);
    auto label = [&](const QString& text) {
        auto* l = new QLabel(text, this);
        l->setFont(font);
        return l;
    };

    m_presetCombo = new CustomComboBox(this);
    m_presetCombo->setFixedSize(int(100 * s), int(23 * s));
    m_presetCombo->setIconSize(QSize(70, 12));
    // An entry's position is the shadow kind, 0 to 3, which shadowPresets stores and setTarget
    // shows. Reordering the entries would change what they apply.
    m_presetCombo->addItems({tr("No Shadow"), tr("Outer"), tr("Inner"), tr("Perspective")});
    // activated comes from a user's choice and not from setCurrentIndex, so setTarget can show a
    // kind without applying its preset.
    connect(m_presetCombo, QOverload<int>::of(&QComboBox::activated), this, &ShadowPage::shadowPresets);

    m_colorButton = new StyleButton(this);
    m_colorButton->setObjectName(QStringLiteral("Color_Button"));
    m_colorButton->setFixedSize(int(72 * s), int(23 * s));
    m_colorButton->setButtonType(3);
    m_colorButton->setToolTip(tr("Select fill color"));
    m_colorButton->setColor(QBrush(QColor(220, 220, 220)));
    // The page gets its frame through setFrame after construction, so the menu is built without
    // one. The colour handlers read m_frame when they run.
    m_colorMenu = buildColorMenu(this, nullptr);
    m_colorButton->setMenu(m_colorMenu.menu);
    connect(m_colorMenu.menu, &QMenu::aboutToShow, this, &ShadowPage::showColorPanel);
    connect(m_colorMenu.gallery, &RibbonGallery::itemClicked, this, &ShadowPage::shadowColorItemClicked);
    connect(m_colorMenu.more, &QPushButton::clicked, this, &ShadowPage::moreShadowColor);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(int(11 * s));
    grid->setVerticalSpacing(int(11 * s));
    for (int r = 0; r < RowCount; ++r) {
        const ShadowRowSpec& row = kShadowRows[r];
        auto* slider = new CustomSlider(Qt::Horizontal);
        slider->setObjectName(QStringLiteral("Slider"));
        setSliderEnabledStyle(slider, true);
        slider->setRange(row.sliderMin, row.sliderMax);
        slider->setValue(row.sliderStart);
        slider->setPageStep(5);
        QAbstractSpinBox* box = nullptr;
        if (row.isDouble) {
            auto* d = new CustomDoubSpinBox(this);
            d->setRange(row.boxMin, row.boxMax);
            d->setValue(row.boxStart);
            d->setSuffix(QString::fromLatin1(row.suffix));
            box = d;
        } else {
            auto* i = new CustomSpinBox(this);
            i->setRange(row.boxMin, row.boxMax);
            i->setValue(row.boxStart);
            i->setSuffix(QString::fromLatin1(row.suffix));
            box = i;
        }
        box->setFixedSize(int(72 * s), int(23 * s));
        box->setAccelerated(true);
        grid->addWidget(label(tr(row.label)), r, 0);
        grid->addWidget(slider, r, 1);
        grid->addWidget(box, r, 2);
        m_sliders[r] = slider;
        m_boxes[r] = box;
    }
    // These casts rely on isDouble in kShadowRows. The connections are made after the loop, so
    // setting the start values runs none of the slots.
    auto intBox = [this](int r) { return static_cast<QSpinBox*>(m_boxes[r]); };
    auto dblBox = [this](int r) { return static_cast<QDoubleSpinBox*>(m_boxes[r]); };
    const auto intChanged = QOverload<int>::of(&QSpinBox::valueChanged);
    const auto dblChanged = QOverload<double>::of(&QDoubleSpinBox::valueChanged);
    connect(m_sliders[Transparency], &QSlider::valueChanged, this, &ShadowPage::sliderTransValueChanged);
    connect(m_sliders[Transparency], &QSlider::sliderReleased, this, &ShadowPage::sliderTransReleased);
    connect(intBox(Transparency), intChanged, this, &ShadowPage::spinBoxTransValueChanged);
    connect(intBox(Transparency), &QSpinBox::editingFinished, this, &ShadowPage::spinBoxTransFinished);
    connect(m_sliders[Size], &QSlider::valueChanged, this, &ShadowPage::sliderSizeValueChanged);
    connect(m_sliders[Size], &QSlider::sliderReleased, this, &ShadowPage::sliderSizeReleased);
    connect(intBox(Size), intChanged, this, &ShadowPage::spinBoxSizeValueChanged);
    connect(intBox(Size), &QSpinBox::editingFinished, this, &ShadowPage::spinBoxSizeFinished);
    connect(m_sliders[Blur], &QSlider::valueChanged, this, &ShadowPage::sliderBlurValueChanged);
    connect(m_sliders[Blur], &QSlider::sliderReleased, this, &ShadowPage::sliderBlurReleased);
    connect(dblBox(Blur), dblChanged, this, &ShadowPage::spinBoxBlurValueChanged);
    connect(dblBox(Blur), &QDoubleSpinBox::editingFinished, this, &ShadowPage::spinBoxBlurFinished);
    connect(m_sliders[Angle], &QSlider::valueChanged, this, &ShadowPage::sliderAngleValueChanged);
    connect(m_sliders[Angle], &QSlider::sliderReleased, this, &ShadowPage::sliderAngleReleased);
    connect(intBox(Angle), intChanged, this, &ShadowPage::spinBoxAngleValueChanged);
    connect(intBox(Angle), &QSpinBox::editingFinished, this, &ShadowPage::spinBoxAngleFinished);
    connect(m_sliders[XOffset], &QSlider::valueChanged, this, &ShadowPage::sliderXOffsetValueChanged);
    connect(m_sliders[XOffset], &QSlider::sliderReleased, this, &ShadowPage::sliderXOffsetReleased);
    connect(dblBox(XOffset), dblChanged, this, &ShadowPage::spinBoxXOffsetValueChanged);
    connect(dblBox(XOffset), &QDoubleSpinBox::editingFinished, this, &ShadowPage::spinBoxXOffsetFinished);
    connect(m_sliders[YOffset], &QSlider::valueChanged, this, &ShadowPage::sliderYOffsetValueChanged);
    connect(m_sliders[YOffset], &QSlider::sliderReleased, this, &ShadowPage::sliderYOffsetReleased);
    connect(dblBox(YOffset), dblChanged, this, &ShadowPage::spinBoxYOffsetValueChanged);
    connect(dblBox(YOffset), &QDoubleSpinBox::editingFinished, this, &ShadowPage::spinBoxYOffsetFinished);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, int(10 * s), 0, int(8 * s));
    layout->setSpacing(int(6 * s));
    auto* presetRow = new QHBoxLayout;
    presetRow->addWidget(label(tr("Presets:")));
    presetRow->addStretch(1);
    presetRow->addWidget(m_presetCombo);
    layout->addLayout(presetRow);
    layout->addSpacing(int(5 * s));
    auto* colourRow = new QHBoxLayout;
    colourRow->addWidget(label(tr("Color:")));
    colourRow->addStretch(1);
    colourRow->addWidget(m_colorButton);
    layout->addLayout(colourRow);
    layout->addSpacing(int(5 * s));
    layout->addLayout(grid);
    layout->addItem(new QSpacerItem(20, 100, QSizePolicy::Expanding, QSizePolicy::Expanding));
}

double ShadowPage::boxValue(int row) const
{
    if (auto* d = qobject_cast<QDoubleSpinBox*>(m_boxes[row]))
        return d->value();
    return static_cast<QSpinBox*>(m_boxes[row])->value();
}

// Writes silently, so boxChanged doesn't take the new value for an edit. Boxes for whole numbers
// get the nearest integer, and the box cuts the value to its own range.
void ShadowPage::setBoxValue(int row, double value)
{
    const QSignalBlocker b(m_boxes[row]);
    if (auto* d = qobject_cast<QDoubleSpinBox*>(m_boxes[row]))
        d->setValue(value);
    else
        static_cast<QSpinBox*>(m_boxes[row])->setValue(int(std::lround(value)));
}

// A theme target comes first and gets code 20 whatever the mask, and the view is then left alone.
// With neither a theme target nor a frame, the change stays in m_shadow.
void ShadowPage::apply(unsigned mask, bool released)
{
    if (m_updating)
        return;
    if (m_themeTarget) {
        m_themeTarget->setShadow(m_shadow, 20, released);
        return;
    }
    if (!m_frame)
        return;
    if (JXView* view = m_frame->actionStateView())
        view->setShadow(m_shadow, mask, false, released);
}

// Converts a value from the row's unit to what m_shadow stores: percent to alpha, points to
// pixels. It sends nothing, so callers follow it with apply.
void ShadowPage::setField(int row, double v)
{
    switch (row) {
    case Transparency: {
        JXColor c = m_shadow.getColor();
        c.setAlpha(alphaOfTransparency(int(v)));
        m_shadow.setColor(c);
        QColor shown = c.qColor();
        // The button shows the plain colour, without the alpha just stored, so it stays readable
        // at a high transparency.
        shown.setAlpha(255);
        m_colorButton->setColor(QBrush(shown));
        break;
    }
    // Size and angle are stored as unsigned 16-bit numbers, so a negative value is raised to 0
    // before the cast, and a fraction is cut off. The offsets may be negative.
    case Size: m_shadow.size = quint16(qMax(0.0, v)); break;
    case Blur: m_shadow.blur = UnitUtil::unitToPixel(v, kShadowPoint); break;
    case Angle: m_shadow.angle = quint16(qMax(0.0, v)); break;
    case XOffset: m_shadow.xOffset = UnitUtil::unitToPixel(v, kShadowPoint); break;
    case YOffset: m_shadow.yOffset = UnitUtil::unitToPixel(v, kShadowPoint); break;
    default: break;
    }
}

void ShadowPage::sliderMoved(int row, int value)
{
    // Has to come before the m_updating test: showShadowValues sets only the slider of the
    // transparency row and relies on this line to bring the box along.
    setBoxValue(row, value);
    if (m_updating)
        return;
    setField(row, value);
    apply(maskOf(row), false);
}

void ShadowPage::sliderReleased(int row)
{
    if (m_updating)
        return;
    const int v = m_sliders[row]->value();
    setField(row, v);
    // m_last holds the value that boxFinished compares with. Previews don't touch it, so an edit
    // still counts as a change when it ends.
    m_last[row] = v;
    apply(maskOf(row), true);
}

// Typing 2.6 in a blur or offset box puts the slider at 3 but stores 2.6. If the slider could
// signal here, sliderMoved would write 3 to both the box and m_shadow.
void ShadowPage::boxChanged(int row, double value)
{
    // The slider follows without rewriting the box the user types in.
    {
        const QSignalBlocker b(m_sliders[row]);
        m_sliders[row]->setValue(int(std::lround(value)));
    }
    if (m_updating)
        return;
    setField(row, value);
    apply(maskOf(row), false);
}

void ShadowPage::boxFinished(int row)
{
    const double v = boxValue(row);
    // qFuzzyCompare works relative to its arguments and is of no use near 0. Adding 1000 avoids
    // that: with offsets down to -200 the sums stay at 800 or more. Leaving a box without a change
    // is dropped here and applies nothing.
    if (m_updating || qFuzzyCompare(v + 1000, m_last[row] + 1000))
        return;
    setField(row, v);
    m_last[row] = v;
    apply(maskOf(row), true);
}

// These slots only add the row number and pass the value on to the four shared handlers, so a
// change in behaviour belongs there. Whole-number boxes deliver an int, which is widened to
// double.
void ShadowPage::sliderTransValueChanged(int value) { sliderMoved(Transparency, value); }
void ShadowPage::sliderTransReleased() { sliderReleased(Transparency); }
void ShadowPage::spinBoxTransValueChanged(int value) { boxChanged(Transparency, value); }
void ShadowPage::spinBoxTransFinished() { boxFinished(Transparency); }
void ShadowPage::sliderSizeValueChanged(int value) { sliderMoved(Size, value); }
void ShadowPage::sliderSizeReleased() { sliderReleased(Size); }
void ShadowPage::spinBoxSizeValueChanged(int value) { boxChanged(Size, value); }
void ShadowPage::spinBoxSizeFinished() { boxFinished(Size); }
void ShadowPage::sliderBlurValueChanged(int value) { sliderMoved(Blur, value); }
void ShadowPage::sliderBlurReleased() { sliderReleased(Blur); }
void ShadowPage::spinBoxBlurValueChanged(double value) { boxChanged(Blur, value); }
void ShadowPage::spinBoxBlurFinished() { boxFinished(Blur); }
void ShadowPage::sliderAngleValueChanged(int value) { sliderMoved(Angle, value); }
void ShadowPage::sliderAngleReleased() { sliderReleased(Angle); }
void ShadowPage::spinBoxAngleValueChanged(int value) { boxChanged(Angle, value); }
void ShadowPage::spinBoxAngleFinished() { boxFinished(Angle); }
void ShadowPage::sliderXOffsetValueChanged(int value) { sliderMoved(XOffset, value); }
void ShadowPage::sliderXOffsetReleased() { sliderReleased(XOffset); }
void ShadowPage::spinBoxXOffsetValueChanged(double value) { boxChanged(XOffset, value); }
void ShadowPage::spinBoxXOffsetFinished() { boxFinished(XOffset); }
void ShadowPage::sliderYOffsetValueChanged(int value) { sliderMoved(YOffset, value); }
void ShadowPage::sliderYOffsetReleased() { sliderReleased(YOffset); }
void ShadowPage::spinBoxYOffsetValueChanged(double value) { boxChanged(YOffset, value); }
void ShadowPage::spinBoxYOffsetFinished() { boxFinished(YOffset); }

// A picked colour brings its own alpha, which is replaced by that of the transparency row: at 50 %
// it becomes 127. The change is sent as finished at once, since a pick has no preview stage.
void ShadowPage::setShadowColor(const JXColor& picked)
{
    JXColor colour = picked;
    colour.setAlpha(alphaOfTransparency(int(boxValue(Transparency))));
    m_shadow.setColor(colour);
    apply(22, true);
}

// Gallery items that carry no colour are ignored. The button is painted here because
// setShadowColor changes only m_shadow.
void ShadowPage::shadowColorItemClicked(RibbonGalleryItem* item)
{
    JXColor colour;
    if (!galleryItemColor(item, colour))
        return;
    m_colorButton->setColor(QBrush(colour.qColor()));
    setShadowColor(colour);
    recordRecentColor(m_frame, colour.qColor(), item->getIndex() - 98);
}

// Cancelling the dialog returns before anything changes. The picked colour is opaque, and
// setShadowColor then gives it the transparency of the row, so a new colour keeps the shadow as
// faint as before.
void ShadowPage::moreShadowColor()
{
    QColor c = m_shadow.getColor().qColor();
    if (!pickMoreColor(c))
        return;
    m_colorButton->setColor(QBrush(c));
    setShadowColor(JXColor(c));
    recordRecentColor(m_frame, c, -1);
}

// Runs each time the menu is about to open, so the check mark follows the present colour and the
// active page's theme.
void ShadowPage::showColorPanel()
{
    markPanelColor(m_colorMenu.gallery, m_frame, m_shadow.getColor().qColor());
}

// Kind 1 enables all rows but the angle, kind 2 all but size and angle, and kind 3 all of them.
// Kind 0 and values above 3 switch everything off except the preset list, so that a shadow can
// still be chosen.
void ShadowPage::updateEnabledControls(int kind)
{
    const bool on = kind >= 1 && kind <= 3;
    const bool sizeOn = kind == 1 || kind == 3;
    const bool angleOn = kind == 3;
    for (int r = 0; r < RowCount; ++r) {
        const bool enabled = r == Size ? sizeOn : r == Angle ? angleOn : on;
        setSliderEnabledStyle(m_sliders[r], enabled);
        m_boxes[r]->setEnabled(enabled);
    }
    // The colour comes from m_shadow and not from what setColorButtonEnabled remembers, because
    // setTarget has already painted the button grey by the time it calls this.
    if (on) {
        m_colorButton->setEnabled(true);
        QColor shown = m_shadow.getColor().qColor();
        shown.setAlpha(255);
        m_colorButton->setColor(QBrush(shown));
    } else {
        setColorButtonEnabled(m_colorButton, false);
    }
}

// Fills the rows from m_shadow. m_updating stays set meanwhile, since the sliders for
// transparency, size and angle do signal and would otherwise send half-loaded values to the model.
void ShadowPage::showShadowValues()
{
    m_updating = true;
    m_sliders[Transparency]->setValue(transparencyOfAlpha(m_shadow.getColor().alpha()));
    m_sliders[Size]->setValue(m_shadow.size);
    // A slider that already has the value emits nothing, so the box is set directly. The size
    // slider starts at 100 and its box at 50; a first shadow of size 100 would otherwise leave the
    // box at 50.
    setBoxValue(Size, m_shadow.size);
    m_sliders[Angle]->setValue(m_shadow.angle);
    setBoxValue(Angle, m_shadow.angle);
    const double blur = UnitUtil::pixelToUnit(m_shadow.blur, kShadowPoint);
    const double x = UnitUtil::pixelToUnit(m_shadow.xOffset, kShadowPoint);
    const double y = UnitUtil::pixelToUnit(m_shadow.yOffset, kShadowPoint);
    // These sliders are kept silent because sliderMoved writes the box even while m_updating is
    // set. An offset of 2.4 would then be shown as 2, the slider's rounded value.
    for (auto [row, v] : {std::pair<int, double>{Blur, blur}, {XOffset, x}, {YOffset, y}}) {
        setBoxValue(row, v);
        const QSignalBlocker b(m_sliders[row]);
        m_sliders[row]->setValue(int(std::lround(v)));
    }
    m_updating = false;
    // Rows with fractions take the value back from the box, after its own rounding and range
    // limits. boxFinished then compares like with like and doesn't see a change in an untouched
    // box.
    for (int r = 0; r < RowCount; ++r)
        m_last[r] = (r == Blur || r == XOffset || r == YOffset) ? boxValue(r) : m_sliders[r]->value();
}

// Kinds 0 and 3 change only the kind and keep the other values, so choosing "No Shadow" doesn't
// lose them. Kinds 1 and 2 also load a set of defaults, and the rows are refilled to match.
void ShadowPage::shadowPresets(int kind)
{
    if (kind < 0 || kind > 3)
        return;
    m_shadow.kind = quint8(kind);
    if (kind == 1 || kind == 2) {
        const bool inner = kind == 2;
        // Blur and offsets are written here in the stored pixel unit, so they skip unitToPixel,
        // and the rows show them converted to points.
        m_shadow.blur = 7.0;
        m_shadow.xOffset = m_shadow.yOffset = inner ? 0.0 : 2.0;
        JXColor c = m_shadow.getColor();
        if (!c.isValid())
            c = JXColor(0, 0, 0);
        // In the transparency row, alpha 75 appears as 180 / 2.55 = 70.6, cut to 70 %, and alpha
        // 51 as 204 / 2.55 = 80 %.
        c.setAlpha(inner ? 51 : 75);
        m_shadow.setColor(c);
        m_shadow.size = inner ? 100 : 106;
        m_shadow.angle = 0;
        showShadowValues();
    }
    updateEnabledControls(kind);
    apply(21, true);
}

// A null `target` sends later edits to the view again. Calling setTarget alone changes the item
// but leaves the theme target in place.
void ShadowPage::setThemeTarget(JXItem* item, ThemeFormatTarget* target)
{
    m_themeTarget = target;
    setTarget(item);
}

void ShadowPage::setTarget(JXItem* item)
{
    // The recorded state is thrown away. Greying everything first gives a null item its look, and
    // for a real item the steps below set the controls again from its shadow.
    PanelLookState state;
    setPanelEnabledLook(state, this, false);
    m_target = item;
    if (!item) {
        setEnabled(false);
        return;
    }
    setEnabled(true);
    m_shadow = item->getShadowFormat();
    // A kind above 3 has no entry, so the list keeps its earlier choice, and updateEnabledControls
    // switches the rows off.
    if (m_shadow.kind <= 3)
        m_presetCombo->setCurrentIndex(m_shadow.kind);
    updateEnabledControls(m_shadow.kind);
    showShadowValues();
}

void ShadowPage::mouseReleaseEvent(QMouseEvent* event)
{
    // Taking the focus ends an edit in a number box, so boxFinished can apply it before the view
    // gets the keyboard. With a theme target the focus stays in the dialog.
    if (!m_themeTarget && m_frame) {
        setFocus();
        m_frame->setViewFocus();
    }
    QWidget::mouseReleaseEvent(event);
}

// ---- ShadowDialog

ShadowDialog::ShadowDialog(AppFrame* appFrame, QWidget* parent) : CustomDialog(parent), m_frame(appFrame)
{
    // Without a frame no page is built, which is why the setters below test m_page.
    if (!m_frame)
        return;
    const double s = UnitUtil::dpiScale96();
    setThinShadow(true);
    m_page = new ShadowPage(this);
    // Must come before the page is used: without a frame, edits that have no theme target go
    // nowhere and recent colours aren't refreshed.
    m_page->setFrame(m_frame);
    setWindowFlags(Qt::FramelessWindowHint);
    setWindowTitle(tr("Shadow"));
    connect(this, &CustomDialog::closeClicked, this, [this] { m_frame->setViewFocus(); });
    // Registers for skin changes, so that an open dialog is restyled through applySkin.
    if (WindowTheme* skins = m_frame ? m_frame->get<WindowTheme>() : nullptr)
        skins->onSkinApplied(this, [this] { this->applySkin(); });
    auto* layout = new QVBoxLayout;
    const QMargins margins(int(5 * s), int(42 * s), int(5 * s), int(5 * s));
    layout->setContentsMargins(margins);
    layout->setSpacing(int(6 * s));
    layout->addWidget(m_page);
    layout->addStretch(1);
    setContentLayout(layout, margins);
    setDialogSize(int(340 * s), int(390 * s));
    updateShadowStyle();
}

void ShadowDialog::setTarget(JXItem* item)
{
    if (m_page)
        m_page->setTarget(item);
}

void ShadowDialog::setThemeTarget(JXItem* item, ThemeFormatTarget* target)
{
    if (m_page)
        m_page->setThemeTarget(item, target);
}

void ShadowDialog::applySkin()
{
    updateShadowStyle();
    applyFormatDialogPalette(this);
}

void ShadowDialog::showEvent(QShowEvent* event)
{
    // The constructor doesn't set the palette, so it is set at each showing, for the skin then in
    // force.
    applyFormatDialogPalette(this);
    QDialog::showEvent(event);
}
