#include "HatchWidget.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "CustomBtn.h"
#include "CustomSlider.h"
#include "CustomSpinBox.h"
#include "GalleryMenu.h"
#include "JXVersion.h"
#include "RibbonGallery.h"
#include "SharedColorDialog.h"
#include "SolidFormat.h"
#include "StyleButton.h"
#include "UnitUtil.h"

using namespace Qtitan;

HatchWidget::HatchWidget(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    const double s = UnitUtil::dpiScale96();
    const QFont font = JXVersion::menuFont();
    auto row = [&](const QString& text, QWidget* right) {
        auto* r = new QHBoxLayout;
        auto* l = new QLabel(text, this);
        l->setFont(font);
        r->addWidget(l);
        r->addStretch(1);
        r->addWidget(right);
        return r;
    };
    auto styleButton = [&](const QString& name, const QString& tip) {
        auto* b = new StyleButton(this);
        b->setObjectName(name);
        b->setButtonType(3);
        b->setFixedSize(int(64 * s), int(23 * s));
        b->setToolTip(tip);
        return b;
    };
    m_patternButton = styleButton(QStringLiteral("Fill_Button"), tr("Select fill direction"));
    m_patternMenu = new GalleryMenu(this, this);
    m_patternGroup = new RibbonGalleryGroup(this);
    m_patternGroup->setSize(QSize(int(46 * s), int(46 * s)));
    m_patternGallery = new RibbonGallery;
    m_patternGallery->setBaseSize(int(186 * s), int(184 * s));
    m_patternGallery->setLabelsVisible(true);
    m_patternGallery->setScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_patternGallery->setGalleryGroup(m_patternGroup);
    connect(m_patternGallery, &RibbonGallery::itemClicked, this, &HatchWidget::hatchTypeItemClicked);
    connect(m_patternGallery, &RibbonGallery::itemGalleryClick, m_patternMenu, &GalleryMenu::galleryClick);
    auto* patternLayout = new QVBoxLayout;
    patternLayout->setContentsMargins(0, 0, 0, 0);
    patternLayout->addWidget(m_patternGallery);
    m_patternMenu->setMenuLayout(patternLayout, QSize(186, 184), 0);
    m_patternMenu->setGallery(m_patternGallery);
    m_patternButton->setMenu(m_patternMenu);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(9, int(9 * s), 0, 9);
    layout->setSpacing(int(6 * s));
    layout->addSpacing(int(5 * s));
    layout->addLayout(row(tr("Hatch:"), m_patternButton));
    for (int k = 0; k < 2; ++k) {
        Section& sec = m_sections[k];
        sec.button = styleButton(k == 0 ? QStringLiteral("Color_Button") : QStringLiteral("Color_Button2"),
                                 tr("Select fill color"));
        sec.button->m_caption = tr("Color");
        sec.menu = buildColorMenu(this, nullptr);
        sec.button->setMenu(sec.menu.menu);
        auto* grid = new QGridLayout;
        grid->setHorizontalSpacing(int(11 * s));
        grid->setVerticalSpacing(int(11 * s));
        const PercentRow tint = addPercentRow(grid, 0, tr("Shade/Tint:"), -100, 100, 0, 0);
        const PercentRow trans = addPercentRow(grid, 1, tr("Transparency:"), 0, 100, 50, 0);
        sec.tintSlider = tint.slider;
        sec.tintBox = tint.box;
        sec.transSlider = trans.slider;
        sec.transBox = trans.box;
        layout->addSpacing(int(20 * s));
        layout->addLayout(row(k == 0 ? tr("Foreground:") : tr("Background:"), sec.button));
        layout->addSpacing(int(5 * s));
        layout->addLayout(grid);
    }
    layout->addStretch(1);

    const Section& f = m_sections[0];
    const Section& b = m_sections[1];
    connect(f.menu.menu, &QMenu::aboutToShow, this, &HatchWidget::showFColorPanel);
    connect(f.menu.gallery, &RibbonGallery::itemClicked, this, &HatchWidget::fHatchColorItemClicked);
    connect(f.menu.more, &QPushButton::clicked, this, &HatchWidget::foreMoreFillColor);
    connect(b.menu.menu, &QMenu::aboutToShow, this, &HatchWidget::showBColorPanel);
    connect(b.menu.gallery, &RibbonGallery::itemClicked, this, &HatchWidget::bHatchColorItemClicked);
    connect(b.menu.more, &QPushButton::clicked, this, &HatchWidget::backMoreFillColor);
    connect(f.tintSlider, &QSlider::valueChanged, this, &HatchWidget::foreTintSliderValueChanged);
    connect(f.tintSlider, &QSlider::sliderReleased, this, &HatchWidget::foreTintSliderReleased);
    connect(f.tintBox, QOverload<int>::of(&QSpinBox::valueChanged), this, &HatchWidget::foreTintSpinBoxValueChanged);
    connect(f.tintBox, &QSpinBox::editingFinished, this, &HatchWidget::spinBoxTintFFinished);
    connect(f.transSlider, &QSlider::valueChanged, this, &HatchWidget::foreTransSliderValueChanged);
    connect(f.transSlider, &QSlider::sliderReleased, this, &HatchWidget::foreTransSliderReleased);
    connect(f.transBox, QOverload<int>::of(&QSpinBox::valueChanged), this, &HatchWidget::foreTransSpinBoxValueChanged);
    connect(f.transBox, &QSpinBox::editingFinished, this, &HatchWidget::spinBoxTransFFinished);
    connect(b.tintSlider, &QSlider::valueChanged, this, &HatchWidget::backTintSliderValueChanged);
    connect(b.tintSlider, &QSlider::sliderReleased, this, &HatchWidget::backTintSliderReleased);
    connect(b.tintBox, QOverload<int>::of(&QSpinBox::valueChanged), this, &HatchWidget::backTintSpinBoxValueChanged);
    connect(b.tintBox, &QSpinBox::editingFinished, this, &HatchWidget::spinBoxTintBFinished);
    connect(b.transSlider, &QSlider::valueChanged, this, &HatchWidget::backTransSliderValueChanged);
    connect(b.transSlider, &QSlider::sliderReleased, this, &HatchWidget::backTransSliderReleased);
    connect(b.transBox, QOverload<int>::of(&QSpinBox::valueChanged), this, &HatchWidget::backTransSpinBoxValueChanged);
    connect(b.transBox, &QSpinBox::editingFinished, this, &HatchWidget::spinBoxTransBFinished);

    JXPaint start;
    start.setHatch(12, JXColor(0, 0, 0), JXColor(255, 255, 255));
    setPaint(start);
}

void HatchWidget::fillPatternGallery()
{
    const double s = UnitUtil::dpiScale96();
    m_patternGroup->clear();
    const int side = int(36 * s * UnitUtil::s_pixelRatio);
    int fgPattern = 0;
    JXColor fg, bg;
    m_paint.getHatch(fgPattern, fg, bg);
    for (int i = 0; i <= 14; ++i) {
        QPixmap pix(side, side);
        pix.fill(QColor(255, 255, 0));
        JXPaint copy = m_paint;
        if (copy.type() == JXPaint::Pattern)
            copy.setHatch(i, fg, bg);
        QPainter p(&pix);
        QPainterPath path;
        path.addRect(QRectF(0, 0, side, side));
        copy.fillPath(p, path);
        p.end();
        pix.setDevicePixelRatio(UnitUtil::s_pixelRatio);
        m_patternGroup->addItem(QString(), pix);
    }
    const int pattern = m_paint.pattern();
    m_patternGallery->setCheckedIndex(pattern >= 1 && pattern < m_patternGroup->itemCount() ? pattern : -1);
}

void HatchWidget::setPaint(const JXPaint& paint)
{
    m_paint = paint;
    m_patternButton->setPaint(m_paint);
    int pattern = 0;
    JXColor colours[2];
    m_paint.getHatch(pattern, colours[0], colours[1]);
    m_updating = true;
    for (int k = 0; k < 2; ++k) {
        Section& sec = m_sections[k];
        const QSignalBlocker b1(sec.tintSlider), b2(sec.tintBox), b3(sec.transSlider), b4(sec.transBox);
        QColor shown = colours[k].qColor();
        shown.setAlpha(255);
        sec.button->setColor(QBrush(shown));
        sec.tintSlider->setValue(colours[k].tint());
        sec.tintBox->setValue(colours[k].tint());
        sec.transSlider->setValue(transparencyOfAlpha(m_paint.getAlphaAt(k)));
        sec.transBox->setValue(sec.transSlider->value());
    }
    m_updating = false;
    fillPatternGallery();
    for (Section& sec : m_sections) {
        sec.committedTint = sec.tintBox->value();
        sec.committedTransparency = sec.transBox->value();
    }
}

void HatchWidget::edited(unsigned mask, bool released)
{
    emit hatchChanged(mask, released);
    fillPatternGallery();
    m_patternButton->setPaint(m_paint);
}

void HatchWidget::hatchTypeItemClicked(RibbonGalleryItem* item)
{
    if (!item)
        return;
    if (m_paint.type() == JXPaint::Pattern) {
        int pattern = 0;
        JXColor fg, bg;
        m_paint.getHatch(pattern, fg, bg);
        m_paint.setHatch(item->getIndex(), fg, bg);
    }
    if (!m_updating)
        emit hatchChanged(505, true);
    m_patternButton->setPaint(m_paint);
}

void HatchWidget::showSectionColor(const JXColor& colour, int k)
{
    Section& sec = m_sections[k];
    const bool was = m_updating;
    m_updating = true;
    {
        const QSignalBlocker b1(sec.tintSlider), b2(sec.tintBox);
        sec.tintSlider->setValue(colour.tint());
        sec.tintBox->setValue(colour.tint());
    }
    QColor shown = colour.qColor();
    shown.setAlpha(255);
    sec.button->setColor(QBrush(shown));
    m_updating = was;
    sec.committedTint = colour.tint();
}

void HatchWidget::setSectionColor(int k, const JXColor& picked)
{
    JXColor colour = picked;
    colour.setAlpha(alphaOfTransparency(m_sections[k].transBox->value()));
    m_paint.setColorAt(k, colour);
    showSectionColor(colour, k);
    if (!m_updating)
        edited(k == 0 ? 506 : 507, true);
}

void HatchWidget::colorItemClicked(int k, RibbonGalleryItem* item)
{
    JXColor colour;
    if (!galleryItemColor(item, colour))
        return;
    setSectionColor(k, colour);
    recordRecentColor(m_mainWindow, colour.qColor(), item->getIndex() - 98);
}

void HatchWidget::moreColor(int k)
{
    QColor c = m_paint.refColor(k).qColor();
    if (!c.isValid())
        c = Qt::white;
    if (!pickColorWithDialog(c))
        return;
    addCustomColor(c);
    c.setAlpha(255);
    setSectionColor(k, JXColor(c));
    recordRecentColor(m_mainWindow, c, -1);
}

void HatchWidget::applyTint(int k, int tint, bool released)
{
    if (m_updating)
        return;
    JXColor colour = m_paint.getColorAt(k);
    colour.modifyTint(tint);
    m_paint.setColorAt(k, colour);
    QColor shown = colour.qColor();
    shown.setAlpha(255);
    m_sections[k].button->setColor(QBrush(shown));
    edited(k == 0 ? 506 : 507, released);
    if (released)
        m_sections[k].committedTint = tint;
}

void HatchWidget::applyTransparency(int k, int value, bool released)
{
    if (m_updating)
        return;
    m_paint.setAlphaAt(k, alphaOfTransparency(value));
    edited(k == 0 ? 508 : 509, released);
    if (released)
        m_sections[k].committedTransparency = value;
}

void HatchWidget::tintSliderMoved(int k, int value)
{
    {
        const QSignalBlocker b(m_sections[k].tintBox);
        m_sections[k].tintBox->setValue(value);
    }
    applyTint(k, value, false);
}

void HatchWidget::transSliderMoved(int k, int value)
{
    {
        const QSignalBlocker b(m_sections[k].transBox);
        m_sections[k].transBox->setValue(value);
    }
    applyTransparency(k, value, false);
}

void HatchWidget::tintFinished(int k)
{
    if (m_sections[k].tintBox->value() != m_sections[k].committedTint)
        applyTint(k, m_sections[k].tintBox->value(), true);
}

void HatchWidget::transFinished(int k)
{
    if (m_sections[k].transBox->value() != m_sections[k].committedTransparency)
        applyTransparency(k, m_sections[k].transBox->value(), true);
}

void HatchWidget::showFColorPanel() { markPanelColor(m_sections[0].menu.gallery, m_mainWindow, m_paint.getColorAt(0).qColor()); }
void HatchWidget::showBColorPanel() { markPanelColor(m_sections[1].menu.gallery, m_mainWindow, m_paint.getColorAt(1).qColor()); }
void HatchWidget::fHatchColorItemClicked(RibbonGalleryItem* item) { colorItemClicked(0, item); }
void HatchWidget::bHatchColorItemClicked(RibbonGalleryItem* item) { colorItemClicked(1, item); }
void HatchWidget::foreMoreFillColor() { moreColor(0); }
void HatchWidget::backMoreFillColor() { moreColor(1); }
void HatchWidget::foreTintSliderValueChanged(int value) { tintSliderMoved(0, value); }
void HatchWidget::foreTintSliderReleased() { applyTint(0, m_sections[0].tintSlider->value(), true); }
void HatchWidget::foreTintSpinBoxValueChanged(int value) { m_sections[0].tintSlider->setValue(value); }
void HatchWidget::spinBoxTintFFinished() { tintFinished(0); }
void HatchWidget::foreTransSliderValueChanged(int value) { transSliderMoved(0, value); }
void HatchWidget::foreTransSliderReleased() { applyTransparency(0, m_sections[0].transSlider->value(), true); }
void HatchWidget::foreTransSpinBoxValueChanged(int value) { m_sections[0].transSlider->setValue(value); }
void HatchWidget::spinBoxTransFFinished() { transFinished(0); }
void HatchWidget::backTintSliderValueChanged(int value) { tintSliderMoved(1, value); }
void HatchWidget::backTintSliderReleased() { applyTint(1, m_sections[1].tintSlider->value(), true); }
void HatchWidget::backTintSpinBoxValueChanged(int value) { m_sections[1].tintSlider->setValue(value); }
void HatchWidget::spinBoxTintBFinished() { tintFinished(1); }
void HatchWidget::backTransSliderValueChanged(int value) { transSliderMoved(1, value); }
void HatchWidget::backTransSliderReleased() { applyTransparency(1, m_sections[1].transSlider->value(), true); }
void HatchWidget::backTransSpinBoxValueChanged(int value) { m_sections[1].transSlider->setValue(value); }
void HatchWidget::spinBoxTransBFinished() { transFinished(1); }
