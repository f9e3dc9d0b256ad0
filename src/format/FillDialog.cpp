/*
 * Edits the fill of one object through four radio buttons and a stack of matching panels: none,
 * solid, gradient and pattern. setObject reads the object's fill into the radios and panels. In
 * the other direction, a radio click or a panel's change signal takes that panel's paint to
 * applyFill, which hands it to the theme target if one is set and otherwise to the frame's current
 * view. The radio order, the stack order and subPanel share one index, so they have to change
 * together.
 */
#include "FillDialog.h"

#include <QGroupBox>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "GradientWidget.h"
#include "HatchWidget.h"
#include "JXObject.h"
#include "JXPage.h"
#include "JXShapeFormat.h"
#include "JXVersion.h"
#include "JXView.h"
#include "AppFrame.h"
#include "OfficeStyle.h"
#include "PanelLook.h"
#include "SolidFormat.h"
#include "ThemeFormatTarget.h"
#include "ThemeRecords.h"
#include "UnitUtil.h"
#include "WindowTheme.h"

namespace {
// Theme colour (4, 0) of the object's page, carrying its theme slot.
JXColor fillBaseColor(JXPage* page, int tint)
{
    // Without a page or theme the result is mid grey with slot -1 in place of a theme slot; the
    // tint is passed on either way.
    ThemeColor* theme = page ? page->themeColor() : nullptr;
    JXColor c;
    if (theme)
        c.setThemeColor(4, theme->getColorByPos(4, 0), tint);
    else
        c.setThemeColor(-1, QColor(128, 128, 128), tint);
    return c;
}
} // namespace

// Builds three stops from copies of the base, so the base itself stays as it was: tint +20 at 0,
// the plain base at 0.65 and tint -20 at 1, with 90 as the angle.
JXPaint FillDialog::startGradient(const JXColor& base)
{
    JXColor light = base, dark = base;
    light.modifyTint(20);
    dark.modifyTint(-20);
    const JXColor colours[3] = {light, base, dark};
    const float positions[3] = {0.f, 0.65f, 1.f};
    JXPaint p;
    p.setGradient(JXPaint::Linear, colours, positions, 3, 90, 0);
    return p;
}

JXPaint FillDialog::startPattern(const JXColor& base)
{
    JXPaint p;
    p.setHatch(12, base, JXColor(255, 255, 255, 255));
    return p;
}

// A null frame ends construction before any radio or panel exists, which is why the entry points
// test m_frame before using them.
FillDialog::FillDialog(AppFrame* appFrame, QWidget* parent) : CustomDialog(parent), m_frame(appFrame)
{
    if (!m_frame)
        return;
    const double s = UnitUtil::dpiScale96();
    setThinShadow(true);
    setWindowFlags(Qt::FramelessWindowHint);
    setWindowTitle(tr("Fill"));
    setFont(JXVersion::menuFont());
    setBackgroundRole(QPalette::Window);

    auto* group = new QGroupBox(this);
    auto* radioLayout = new QVBoxLayout(group);
    radioLayout->setSpacing(int(5 * s));
    // The position in this list is the index checkedRadio returns: 0 none, 1 solid, 2 gradient, 3
    // pattern.
    for (const QString& text : {tr("No fill"), tr("Solid fill"), tr("Gradient fill"), tr("Pattern fill")}) {
        auto* r = new QRadioButton(text, group);
        r->setFocusPolicy(Qt::NoFocus);
        r->setFont(JXVersion::menuFont());
        radioLayout->addWidget(r);
        m_radios.append(r);
        // clicked is emitted for user clicks but not for setChecked, so setObject can select a
        // radio without applying a fill to the object.
        connect(r, &QRadioButton::clicked, this, &FillDialog::radioCheched);
    }
    m_radios.first()->setChecked(true);

    m_stack = new QStackedWidget(this);
    m_solid = new SolidFormat(m_stack, false);
    m_gradient = new GradientWidget(m_stack, false);
    m_hatch = new HatchWidget(m_stack);
    m_solid->setFrame(m_frame);
    m_gradient->setFrame(m_frame);
    m_hatch->setFrame(m_frame);
    // An empty page for "No fill" takes index 0 and keeps the three panels at 1 to 3, in step with
    // the radios.
    m_stack->addWidget(new QWidget(m_stack));
    m_stack->addWidget(m_solid);
    m_stack->addWidget(m_gradient);
    m_stack->addWidget(m_hatch);
    connect(m_solid, &SolidFormat::colorChanged, this, &FillDialog::solidFillChanged);
    connect(m_gradient, &GradientWidget::gradientChanged, this, &FillDialog::gradientFillChanged);
    connect(m_hatch, &HatchWidget::hatchChanged, this, &FillDialog::hatchFillChanged);
    connect(this, &CustomDialog::closeClicked, this, &FillDialog::hideFillDialog);
    if (WindowTheme* skins = m_frame ? m_frame->get<WindowTheme>() : nullptr)
        skins->onSkinApplied(this, [this] { this->applySkin(); });

    auto* layout = new QVBoxLayout;
    layout->setContentsMargins(int(5 * s), int(42 * s), int(5 * s), int(5 * s));
    layout->setSpacing(0);
    layout->addWidget(group);
    layout->addWidget(m_stack);
    layout->addStretch(1);
    setContentLayout(layout, QMargins(int(5 * s), int(42 * s), int(5 * s), int(5 * s)));
    setDialogSize(int(340 * s), int(500 * s));
    updateShadowStyle();
}

// Gives -1 when no radio is checked; callers clamp that to 0 before choosing a stack page.
int FillDialog::checkedRadio() const
{
    for (int i = 0; i < m_radios.size(); ++i)
        if (m_radios[i]->isChecked())
            return i;
    return -1;
}

QWidget* FillDialog::subPanel(int index) const
{
    switch (index) {
    case 1: return m_solid;
    case 2: return m_gradient;
    case 3: return m_hatch;
    default: return nullptr;
    }
}

// The target stays in force for later setObject calls, since setObject does not touch it. Passing
// null here sends changes to the view again.
void FillDialog::setObjectForTheme(JXObject* object, ThemeFormatTarget* target)
{
    m_themeTarget = target;
    setObject(object);
}

// A null object disables the panels and is stored, after which radio clicks do nothing.
void FillDialog::setObject(JXObject* object)
{
    if (!m_frame)
        return;
    updateEnabled(object);
    m_object = object;
    if (!object)
        return;
    if (JXPage* page = object->page()) {
        // The first object that has a page seeds the three panels from its theme. Later objects
        // keep the paints already in the panels and only have them run through the page's theme,
        // so panels not in use follow it too. The object's own fill is read afterwards and
        // replaces the paint of its matching panel.
        if (!m_defaultsLoaded) {
            const JXColor base = fillBaseColor(page, 0);
            m_solid->setPaint(JXPaint(base));
            m_gradient->setPaint(startGradient(base));
            m_hatch->setPaint(startPattern(base));
            m_defaultsLoaded = true;
        } else if (ThemeColor* theme = page->themeColor()) {
            JXPaint p = m_solid->paint();
            theme->applyFillFmt(p);
            m_solid->setPaint(p);
            p = m_gradient->paint();
            theme->applyFillFmt(p);
            m_gradient->setPaint(p);
            p = m_hatch->paint();
            theme->applyFillFmt(p);
            m_hatch->setPaint(p);
        }
    }
    const JXPaint fill = object->getFillFormat();
    const int type = fill.type();
    if (type == JXPaint::None) {
        m_radios[0]->setChecked(true);
    } else if (type == JXPaint::Solid) {
        m_radios[1]->setChecked(true);
        m_solid->setPaint(fill);
    } else if (type >= JXPaint::Linear && type <= JXPaint::PathGradient) {
        m_radios[2]->setChecked(true);
        m_gradient->setPaint(fill);
    } else if (type == JXPaint::Pattern) {
        m_radios[3]->setChecked(true);
        m_hatch->setPaint(fill);
    }
    // A fill type matched by no branch above leaves the previous radio checked, and the stack
    // follows that radio.
    m_stack->setCurrentIndex(qMax(0, checkedRadio()));
}

// Connectors count as having no fill to edit: they disable the panels just as a null object does.
void FillDialog::updateEnabled(JXObject* object)
{
    const int i = checkedRadio();
    const bool enabled = object && !object->isConnector();
    PanelLookState state;
    if (QWidget* panel = subPanel(i))
        setPanelEnabledLook(state, panel, enabled);
    m_solid->setEnabled(enabled);
    m_gradient->setEnabled(enabled);
    m_hatch->setEnabled(enabled);
    m_stack->setEnabled(enabled);
}

// Below a width of 120 the bar keeps its present size.
void FillDialog::fitGradientBar()
{
    if (m_gradient && width() >= 120)
        m_gradient->fitBarWidth();
}

// Only the fill member of the format is filled in, and the mask tells the receiver which
// properties to take. With a theme target set the view is not called at all.
void FillDialog::applyFill(const JXPaint& paint, unsigned mask, bool released)
{
    if (!m_frame)
        return;
    JXShapeFormat format;
    format.fill = paint;
    if (m_themeTarget) {
        m_themeTarget->setFormat(format, mask, released);
        return;
    }
    if (JXView* view = m_frame->actionStateView())
        view->setFormat(format, mask, released);
}

// The paint comes from the panel as it stands, so going from solid to gradient and back applies
// the solid colour the panel still holds.
void FillDialog::radioCheched()
{
    if (!m_frame || !m_object)
        return;
    const int i = checkedRadio();
    JXPaint paint;
    switch (i) {
    case 1: paint = m_solid->paint(); break;
    case 2: paint = m_gradient->paint(); break;
    case 3: paint = m_hatch->paint(); break;
    default: paint.setNone(); break;
    }
    applyFill(paint, 500, true);
    m_stack->setCurrentIndex(qMax(0, i));
    // The bar is fitted after the page switch, once the gradient panel is the current page.
    if (i == 2)
        fitGradientBar();
}

void FillDialog::solidFillChanged(unsigned mask, bool released)
{
    if (m_frame && m_solid)
        applyFill(m_solid->paint(), mask, released);
}

void FillDialog::gradientFillChanged(unsigned mask, bool released)
{
    if (m_frame && m_gradient)
        applyFill(m_gradient->paint(), mask, released);
}

void FillDialog::hatchFillChanged(unsigned mask, bool released)
{
    if (m_frame && m_hatch)
        applyFill(m_hatch->paint(), mask, released);
}

// Closing hands keyboard focus back to the view.
void FillDialog::hideFillDialog()
{
    if (m_frame)
        m_frame->setViewFocus();
}

void FillDialog::applySkin()
{
    updateShadowStyle();
    applyFormatDialogPalette(this);
}

// Focus moves to the dialog first, leaving whichever child held it, and then on to the view. With
// a theme target the focus stays where it is.
void FillDialog::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_themeTarget && m_frame) {
        setFocus();
        m_frame->setViewFocus();
    }
    CustomDialog::mouseReleaseEvent(event);
}

void FillDialog::showEvent(QShowEvent* event)
{
    applyFormatDialogPalette(this);
    QDialog::showEvent(event);
}
