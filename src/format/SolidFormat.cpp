#include "SolidFormat.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "CustomBtn.h"
#include "CustomSlider.h"
#include "CustomSpinBox.h"
#include "GalleryMenu.h"
#include "JXVersion.h"
#include "LineStylePage.h"
#include "MainWindow.h"
#include "RibbonGallery.h"
#include "SharedColorDialog.h"
#include "StyleButton.h"
#include "UnitUtil.h"

using namespace Qtitan;

PercentRow addPercentRow(QGridLayout* grid, int row, const QString& label, int minimum, int maximum, int value,
                         int labelWidth)
{
    const double s = UnitUtil::dpiScale96();
    auto* l = new QLabel(label);
    l->setFont(JXVersion::menuFont());
    l->setMinimumWidth(int(labelWidth * s));
    PercentRow r;
    r.slider = new CustomSlider(Qt::Horizontal);
    r.slider->setObjectName(QStringLiteral("Slider"));
    setSliderEnabledStyle(r.slider, true);
    r.slider->setRange(minimum, maximum);
    r.slider->setValue(value);
    r.slider->setPageStep(5);
    r.slider->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    r.box = new CustomSpinBox;
    r.box->setSuffix(QStringLiteral(" %"));
    r.box->setRange(minimum, maximum);
    r.box->setValue(value);
    r.box->setAccelerated(true);
    r.box->setFixedSize(int(64 * s), int(23 * s));
    grid->addWidget(l, row, 0);
    grid->addWidget(r.slider, row, 1);
    grid->addWidget(r.box, row, 2);
    return r;
}

SolidFormat::SolidFormat(QWidget* parent, bool forLine) : QWidget(parent), m_forLine(forLine)
{
    const double s = UnitUtil::dpiScale96();
    auto* colourLabel = new QLabel(tr("Color:"), this);
    colourLabel->setFont(JXVersion::menuFont());
    m_colorButton = new StyleButton(this);
    m_colorButton->setObjectName(QStringLiteral("Color_Button"));
    m_colorButton->setButtonType(3);
    m_colorButton->setFixedSize(int(64 * s), int(23 * s));
    m_colorButton->setToolTip(tr("Select fill color"));
    m_colorMenu = buildColorMenu(this, nullptr);
    m_colorButton->setMenu(m_colorMenu.menu);
    connect(m_colorMenu.menu, &QMenu::aboutToShow, this, &SolidFormat::showColorPanel);
    connect(m_colorMenu.gallery, &RibbonGallery::itemClicked, this, &SolidFormat::fillColorItemClicked);
    connect(m_colorMenu.more, &QPushButton::clicked, this, &SolidFormat::moreFillColor);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(int(11 * s));
    grid->setVerticalSpacing(int(11 * s));
    const PercentRow tint = addPercentRow(grid, 0, tr("Shade/Tint:"), -100, 100, 0, 87);
    const PercentRow trans = addPercentRow(grid, 1, tr("Transparency:"), 0, 100, 50, 87);
    m_tintSlider = tint.slider;
    m_tintBox = tint.box;
    m_transSlider = trans.slider;
    m_transBox = trans.box;
    connect(m_tintSlider, &QSlider::valueChanged, this, &SolidFormat::sliderTintValueChanged);
    connect(m_tintSlider, &QSlider::sliderReleased, this, &SolidFormat::sliderTintReleased);
    connect(m_tintBox, QOverload<int>::of(&QSpinBox::valueChanged), this, &SolidFormat::spinBoxTintValueChanged);
    connect(m_tintBox, &QSpinBox::editingFinished, this, &SolidFormat::spinBoxTintFinished);
    connect(m_transSlider, &QSlider::valueChanged, this, &SolidFormat::sliderTransValueChanged);
    connect(m_transSlider, &QSlider::sliderReleased, this, &SolidFormat::sliderTransReleased);
    connect(m_transBox, QOverload<int>::of(&QSpinBox::valueChanged), this, &SolidFormat::spinBoxTransValueChanged);
    connect(m_transBox, &QSpinBox::editingFinished, this, &SolidFormat::spinBoxTransFinished);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(9, int(9 * s), 0, 9);
    layout->setSpacing(int(6 * s));
    layout->addSpacing(int(5 * s));
    auto* colourRow = new QHBoxLayout;
    colourRow->addWidget(colourLabel);
    colourRow->addStretch(1);
    colourRow->addWidget(m_colorButton);
    layout->addLayout(colourRow);
    layout->addSpacing(int(5 * s));
    layout->addLayout(grid);
    layout->addSpacing(int(3 * s));
    if (!forLine)
        layout->addItem(new QSpacerItem(20, 200, QSizePolicy::Expanding, QSizePolicy::Expanding));
}

void SolidFormat::setPaint(const JXPaint& paint)
{
    m_paint = paint;
    const JXColor c = m_paint.getSolidColor();
    m_colorButton->setColor(QBrush(c.qColor()));
    showColorValues(c);
}

void SolidFormat::setLineFormat(const JXLineFormat& line)
{
    setPaint(line.paint);
    if (m_lineStylePage)
        m_lineStylePage->setLineFormat(line);
}

LineStylePage* SolidFormat::attachLineStylePage()
{
    if (m_lineStylePage)
        return m_lineStylePage;
    m_lineStylePage = new LineStylePage(this);
    auto* box = static_cast<QVBoxLayout*>(layout());
    box->addWidget(m_lineStylePage);
    box->addStretch(1);
    return m_lineStylePage;
}

void SolidFormat::showColorValues(const JXColor& colour)
{
    m_updating = true;
    {
        const QSignalBlocker b1(m_tintBox), b2(m_tintSlider);
        m_tintBox->setValue(colour.tint());
        m_tintSlider->setValue(colour.tint());
    }
    {
        const QSignalBlocker b1(m_transBox), b2(m_transSlider);
        m_transSlider->setValue(transparencyOfAlpha(m_paint.getAlphaAt(0)));
        m_transBox->setValue(m_transSlider->value());
    }
    m_updating = false;
    m_committedTint = m_tintBox->value();
    m_committedTransparency = m_transBox->value();
}

void SolidFormat::applyColor(const JXColor& picked)
{
    JXColor colour = picked;
    colour.setAlpha(alphaOfTransparency(m_transBox->value()));
    if (m_paint.type() != JXPaint::Solid)
        m_paint.setSolidColor(colour);
    else
        m_paint.setColorAt(0, colour);
    showColorValues(colour);
    if (!m_updating)
        emit colorChanged(colorMask(), true);
}

void SolidFormat::fillColorItemClicked(RibbonGalleryItem* item)
{
    JXColor colour;
    if (!galleryItemColor(item, colour))
        return;
    m_colorButton->setColor(QBrush(colour.qColor()));
    applyColor(colour);
    recordRecentColor(m_mainWindow, colour.qColor(), item->getIndex() - 98);
}

void SolidFormat::moreFillColor()
{
    QColor c = m_paint.refColor(0).qColor();
    if (!c.isValid())
        c = Qt::white;
    if (!pickColorWithDialog(c))
        return;
    addCustomColor(c);
    c.setAlpha(255);
    m_colorButton->setColor(QBrush(c));
    applyColor(JXColor(c));
    recordRecentColor(m_mainWindow, c, -1);
}

void SolidFormat::applyTint(int tint, bool released)
{
    if (m_updating)
        return;
    JXColor colour = m_paint.getColorAt(0);
    const int alpha = m_paint.getAlphaAt(0);
    colour.modifyTint(tint);
    colour.setAlpha(alpha);
    m_paint.setSolidColor(colour);
    emit colorChanged(colorMask(), released);
    QColor shown = colour.qColor();
    shown.setAlpha(255);
    m_colorButton->setColor(QBrush(shown));
    if (released)
        m_committedTint = tint;
}

void SolidFormat::sliderTintValueChanged(int value)
{
    {
        const QSignalBlocker b(m_tintBox);
        m_tintBox->setValue(value);
    }
    applyTint(value, false);
}

void SolidFormat::sliderTintReleased() { applyTint(m_tintSlider->value(), true); }

void SolidFormat::spinBoxTintValueChanged(int value) { m_tintSlider->setValue(value); }

void SolidFormat::spinBoxTintFinished()
{
    if (m_tintBox->value() != m_committedTint)
        applyTint(m_tintBox->value(), true);
}

void SolidFormat::applyTransparency(int value, bool released)
{
    if (m_updating)
        return;
    m_paint.setAlphaAt(0, alphaOfTransparency(value));
    emit colorChanged(transparencyMask(), released);
    if (released)
        m_committedTransparency = value;
}

void SolidFormat::sliderTransValueChanged(int value)
{
    {
        const QSignalBlocker b(m_transBox);
        m_transBox->setValue(value);
    }
    applyTransparency(value, false);
}

void SolidFormat::sliderTransReleased() { applyTransparency(m_transSlider->value(), true); }

void SolidFormat::spinBoxTransValueChanged(int value) { m_transSlider->setValue(value); }

void SolidFormat::spinBoxTransFinished()
{
    if (m_transBox->value() != m_committedTransparency)
        applyTransparency(m_transBox->value(), true);
}

void SolidFormat::showColorPanel()
{
    markPanelColor(m_colorMenu.gallery, m_mainWindow, m_paint.getColorAt(0).qColor());
}
