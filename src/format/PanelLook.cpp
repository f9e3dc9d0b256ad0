/*
 * Builds and styles the controls that the format panels have in common: grey and live looks,
 * colour and preview drop-downs, and a percent row whose slider and box follow each other. A
 * picked colour comes in through galleryItemColor or pickMoreColor, and recordRecentColor then
 * stores it and refreshes the galleries. A PercentRow needs build before connectTo, and its apply
 * function set before the first signal, because the handlers use the widgets and call apply
 * without a test.
 */
#include "PanelLook.h"

#include <QGridLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

#include "CustomBtn.h"
#include "CustomSlider.h"
#include "CustomSpinBox.h"
#include "GalleryItemColor.h"
#include "GalleryMenu.h"
#include "GradientBar.h"
#include "JXConfig.h"
#include "JXPage.h"
#include "JXVersion.h"
#include "JXView.h"
#include "AppFrame.h"
#include <QMainWindow>
#include "PageStyleCommands.h"
#include "NewMapStyle.h"
#include "OfficeStyle.h"
#include "RibbonGallery.h"
#include "SharedColorDialog.h"
#include "StyleButton.h"
#include "ThemeRecords.h"
#include "UnitUtil.h"

using namespace Qtitan;

// The negative margins let the handle stick out of the thin groove: at scale 1 the groove is 1 px
// high, and 4 px above and below it make a handle 9 px high and 8 px wide.
QString sliderStyleSheet(bool enabled)
{
    const QString d = QString::number(UnitUtil::dpiScale(), 'g');
    const double dv = UnitUtil::dpiScale();
    QString s = QStringLiteral("QSlider::groove:horizontal{border:0px; height:") + d + QStringLiteral("px;}");
    s += QStringLiteral("QSlider::sub-page:horizontal{background:rgb(110, 110, 110);}"
                        "QSlider::add-page:horizontal{background:lightgray;}");
    s += QStringLiteral("QSlider::handle:horizontal{background:")
         + (enabled ? QStringLiteral("rgb(150, 180, 255)") : QStringLiteral("rgb(200, 200, 200)"))
         + QStringLiteral("; width:") + QString::number(8 * dv, 'g') + QStringLiteral("px; border-radius:")
         + QString::number(4 * dv, 'g') + QStringLiteral("px; margin:") + QString::number(-4 * dv, 'g')
         + QStringLiteral("px 0px ") + QString::number(-4 * dv, 'g') + QStringLiteral("px 0px;}");
    if (enabled)
        s += QStringLiteral("QSlider::handle:horizontal:hover{background:rgb(90, 130, 255);}");
    return s;
}

void setSliderEnabledStyle(QWidget* slider, bool enabled)
{
    if (!slider)
        return;
    slider->setEnabled(enabled);
    slider->setStyleSheet(sliderStyleSheet(enabled));
}

void setColorButtonEnabled(StyleButton* button, bool enabled)
{
    static bool initialised = false;
    static QColor remembered;
    if (!button)
        return;
    // The first call takes the colour even from a disabled button, so that enabling it has a valid
    // colour to show.
    if (!initialised) {
        remembered = button->colorBrush().color();
        initialised = true;
    }
    // Reading the colour only while the button is enabled keeps a second call with false from
    // storing the grey set below over the colour to bring back.
    if (button->isEnabled())
        remembered = button->colorBrush().color();
    button->setEnabled(enabled);
    button->setColor(QBrush(enabled ? remembered : QColor(220, 220, 220)));
}

// Each call overwrites `state` with what the parts show at that moment, and parts the panel
// doesn't have are skipped. With `enabled` true the colour buttons are only read, so the caller
// sets their colours, as ShadowPage::updateEnabledControls does.
void setPanelEnabledLook(PanelLookState& state, QWidget* panel, bool enabled)
{
    if (!panel)
        return;
    for (QSlider* s : panel->findChildren<QSlider*>(QStringLiteral("Slider")))
        s->setStyleSheet(sliderStyleSheet(enabled));
    auto colourButton = [&](const QString& name, QColor& keep) {
        if (auto* b = panel->findChild<StyleButton*>(name)) {
            keep = b->colorBrush().color();
            if (!enabled)
                b->setColor(QBrush(QColor(220, 220, 220)));
        }
    };
    colourButton(QStringLiteral("Color_Button"), state.colour1);
    colourButton(QStringLiteral("Color_Button2"), state.colour2);
    if (auto* b = panel->findChild<StyleButton*>(QStringLiteral("Fill_Button"))) {
        state.paint = b->paint();
        if (enabled)
            b->setPaint(state.paint);
        else
            b->setPaint(JXPaint(JXColor(220, 220, 220)));
    }
    if (auto* bar = panel->findChild<GradientBar*>(QStringLiteral("Gradient_Bar"))) {
        state.stops = bar->stops();
        bar->setBlank(!enabled);
    }
}

// The input isn't clamped, so callers keep it within 0 to 100. For example, 50 gives 255 - 127.5 =
// 127.5, cut to 127.
int alphaOfTransparency(int transparency)
{
    return int(255.0 - transparency * 2.55);
}

int transparencyOfAlpha(int alpha)
{
    return int((255 - alpha) / 2.55);
}

QWidget* frameWidget(const AppFrame* frame)
{
    return frame ? frame->frameWindow() : nullptr;
}

// Connects only the menu's own slots. The caller connects the gallery's itemClicked and the
// button's clicked to act on the colour. `appFrame` may be null, and the menu then gets a null
// frame widget.
ColorMenu buildColorMenu(QWidget* owner, AppFrame* appFrame)
{
    const double s = UnitUtil::dpiScale96();
    ColorMenu m;
    m.menu = new GalleryMenu(owner, frameWidget(appFrame));
    m.gallery = new RibbonGallery;
    m.gallery->setBaseSize(int(266 * s), int(200 * s));
    m.gallery->setMaximumSize(int(266 * s), int(200 * s));
    m.gallery->setLabelsVisible(true);
    m.gallery->setScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m.gallery->setGalleryGroup(PageStyleCommands::s_shapeColorGroup);
    QObject::connect(m.gallery, &RibbonGallery::itemGalleryClick, m.menu, &GalleryMenu::galleryClick);
    m.menu->addSeparator();
    const QString icon = UnitUtil::isSmallImgReal() ? QStringLiteral(":/home/image32/home/5_moreColor.png")
                                                    : QStringLiteral(":/home/image/home/5_moreColor.png");
    m.more = new CustomBtn(QIcon(icon), QObject::tr("More Colors..."), m.menu, false, false);
    // Qt buttons emit released before clicked, so the menu's galleryClick runs before a handler
    // that the caller puts on clicked.
    QObject::connect(m.more, &QPushButton::released, m.menu, &GalleryMenu::galleryClick);
    auto* layout = new QVBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(int(6 * s));
    layout->addWidget(m.gallery);
    layout->addWidget(m.more);
    m.menu->setMenuLayout(layout, QSize(266, 200), 1);
    m.menu->setGallery(m.gallery);
    return m;
}

StyleButton* panelButton(QWidget* parent, const QString& name, const QString& toolTip)
{
    const double s = UnitUtil::dpiScale96();
    auto* b = new StyleButton(parent);
    b->setObjectName(name);
    b->setButtonType(3);
    b->setFixedSize(int(64 * s), int(23 * s));
    b->setToolTip(toolTip);
    return b;
}

PreviewMenu buildPreviewMenu(QWidget* owner, const QSize& size)
{
    const double s = UnitUtil::dpiScale96();
    PreviewMenu m;
    m.menu = new GalleryMenu(owner, owner);
    m.group = new RibbonGalleryGroup(owner);
    m.group->setSize(QSize(int(46 * s), int(46 * s)));
    m.gallery = new RibbonGallery;
    m.gallery->setBaseSize(int(size.width() * s), int(size.height() * s));
    m.gallery->setLabelsVisible(true);
    m.gallery->setScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m.gallery->setGalleryGroup(m.group);
    QObject::connect(m.gallery, &RibbonGallery::itemGalleryClick, m.menu, &GalleryMenu::galleryClick);
    auto* layout = new QVBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m.gallery);
    // The layout size is passed at 96 dpi, while the gallery's base size above is already scaled.
    m.menu->setMenuLayout(layout, size, 0);
    m.menu->setGallery(m.gallery);
    return m;
}

// Without a frame, view or page the earlier check mark stays. An invalid colour or a missing theme
// gives panel index -1, which is translated like the others because setCheckedIndex expects a
// gallery index.
void markPanelColor(RibbonGallery* gallery, AppFrame* appFrame, const QColor& colour)
{
    if (!gallery || !appFrame)
        return;
    JXView* view = appFrame->actionStateView();
    if (!view || !view->page())
        return;
    ThemeColor* theme = view->page()->themeColor();
    const int index = theme && colour.isValid() ? theme->panelColorIndex(colour) : -1;
    gallery->setCheckedIndex(NewMapStyle::galleryIndexOfPanelIndex(index));
}

// The cast also fails on a null item, so callers needn't test for one. `colour` is left untouched
// when the result is false.
bool galleryItemColor(RibbonGalleryItem* item, JXColor& colour)
{
    auto* c = dynamic_cast<GalleryItemColor*>(item);
    if (!c)
        return false;
    colour = c->color();
    return true;
}

bool pickMoreColor(QColor& colour)
{
    QColor c = colour.isValid() ? colour : QColor(Qt::white);
    // Alpha is dropped going in and coming out, since transparency has a control of its own;
    // ShadowPage::setShadowColor puts it back afterwards. Cancelling leaves `colour` as it was.
    c.setAlpha(255);
    if (!pickColorWithDialog(c))
        return false;
    addCustomColor(c);
    c.setAlpha(255);
    colour = c;
    return true;
}

void recordRecentColor(AppFrame* appFrame, const QColor& colour, int position)
{
    // QColor::name() gives #rrggbb, so the alpha isn't stored. The colour is stored before the
    // refresh below, and also when there is no frame to refresh.
    config().insertShapeColor(colour.name(), position);
    if (appFrame) {
        appFrame->commands<PageStyleCommands>()->refreshColorBar();
        appFrame->commands<PageStyleCommands>()->updateRecentColorGalleries(true);
    }
}

// Replaces only the Window role and keeps the rest of the palette. The skin is read at the time of
// the call, so a dialog has to call this again after a skin change.
void applyFormatDialogPalette(QWidget* dialog)
{
    QPalette palette = dialog->palette();
    palette.setColor(QPalette::Window,
                     QColor(Qtitan::OfficeStyle::s_isOffice2013Dark ? QStringLiteral("#2c2c2e") : QStringLiteral("#ffffff")));
    dialog->setPalette(palette);
}

void PercentRow::build(QGridLayout* grid, int row, const QString& label, int minimum, int maximum, int value,
                       int labelWidth)
{
    const double s = UnitUtil::dpiScale96();
    auto* l = new QLabel(label);
    l->setFont(JXVersion::menuFont());
    l->setMinimumWidth(int(labelWidth * s));
    slider = new CustomSlider(Qt::Horizontal);
    slider->setObjectName(QStringLiteral("Slider"));
    setSliderEnabledStyle(slider, true);
    // The range comes before the value, here and for the box: Qt sliders and spin boxes start with
    // 0 to 99 and would cut an early 100 to 99.
    slider->setRange(minimum, maximum);
    slider->setValue(value);
    slider->setPageStep(5);
    slider->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    box = new CustomSpinBox;
    box->setSuffix(QStringLiteral(" %"));
    box->setRange(minimum, maximum);
    box->setValue(value);
    box->setAccelerated(true);
    box->setFixedSize(int(64 * s), int(23 * s));
    // Taken as given, while the box cuts it to its range. `value` must therefore lie within the
    // range, or boxFinished would see a change that nobody typed.
    committed = value;
    grid->addWidget(l, row, 0);
    grid->addWidget(slider, row, 1);
    grid->addWidget(box, row, 2);
}

// The lambdas hold `this`, so the row must stay at the same address while `context` and the two
// widgets live. Copying the row elsewhere doesn't move the connections.
void PercentRow::connectTo(QObject* context)
{
    QObject::connect(slider, &QSlider::valueChanged, context, [this](int v) { sliderMoved(v); });
    QObject::connect(slider, &QSlider::sliderReleased, context, [this] { sliderReleased(); });
    QObject::connect(box, QOverload<int>::of(&QSpinBox::valueChanged), context, [this](int v) { boxChanged(v); });
    QObject::connect(box, &QSpinBox::editingFinished, context, [this] { boxFinished(); });
}

void PercentRow::show(int v)
{
    // With both widgets silent, nothing reaches apply. `committed` is read back from the box and
    // so is clamped: show(120) on a row of 0 to 100 commits 100.
    const QSignalBlocker b1(slider), b2(box);
    slider->setValue(v);
    box->setValue(v);
    committed = box->value();
}

int PercentRow::value() const
{
    return box->value();
}

void PercentRow::sliderMoved(int v)
{
    {
        // Without the blocker the box would signal boxChanged, which hands the value back to the
        // slider.
        const QSignalBlocker b(box);
        box->setValue(v);
    }
    apply(v, false);
}

void PercentRow::sliderReleased()
{
    apply(slider->value(), true);
}

void PercentRow::boxChanged(int v)
{
    // The slider's valueChanged runs sliderMoved, which does the preview. Typing 30 over 10 thus
    // gives apply(30, false) here and apply(30, true) from boxFinished.
    slider->setValue(v);
}

void PercentRow::boxFinished()
{
    // editingFinished also comes when the box merely loses focus, so an unchanged value is
    // skipped. This needs an apply that updates `committed` when released is true and leaves it
    // alone on previews; otherwise the final apply would be missed.
    if (box->value() != committed)
        apply(box->value(), true);
}
