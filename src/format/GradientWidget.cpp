/*
 * Edits a gradient through linked controls: type, direction, angle, and a bar of stops with the
 * selected stop's colour, tint and transparency. setPaint copies a paint into m_paint and loads
 * the controls while m_updating keeps gradientChanged quiet. User edits run the other way: a slot
 * changes m_paint, or changes the bar and copies its stops back with stopsFromBar, then emits the
 * signal and redraws the previews. The released flag tells a finished edit from a live step. Stop
 * colours live in both m_paint and the bar, so colour edits update both before the stops are
 * copied back.
 */
#include "GradientWidget.h"

#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "CustomBtn.h"
#include "CustomComboBox.h"
#include "CustomSlider.h"
#include "CustomSpinBox.h"
#include "GalleryMenu.h"
#include "GradientBar.h"
#include "JXVersion.h"
#include "Line.h"
#include "LineStylePage.h"
#include "AppFrame.h"
#include "RibbonGallery.h"
#include "SolidFormat.h"
#include "StyleButton.h"
#include "UnitUtil.h"
#include "SkinIcon.h"

using namespace Qtitan;

namespace {
// The add-stop picture: a white plus on a green disc.
QIcon addStopIcon()
{
    // Drawn on a 20 by 20 logical grid scaled by r, so a ratio of 1.5 gives 30 pixels. A ratio
    // that is not positive would leave no pixels to paint, hence the fallback to 1.
    const double r = UnitUtil::s_pixelRatio > 0 ? UnitUtil::s_pixelRatio : 1.0;
    QPixmap pix(int(20 * r), int(20 * r));
    pix.fill(Qt::transparent);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(r, r);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 182, 127));
    p.drawEllipse(QPointF(10, 10), 7.5, 7.5);
    p.setPen(QPen(Qt::white, 1.8, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(10, 6), QPointF(10, 14));
    p.drawLine(QPointF(6, 10), QPointF(14, 10));
    p.end();
    // Set after painting, since a painter opened on a pixmap with a ratio already scales by it and
    // p.scale would do so twice.
    pix.setDevicePixelRatio(r);
    return QIcon(pix);
}
} // namespace

JXPaint GradientWidget::defaultGradient()
{
    JXPaint p;
    p.setGradient(JXPaint::Linear, {JXGradientStop{0.f, JXColor(255, 255, 255, 255)},
                                    JXGradientStop{float(39.0 / 41.0), JXColor(240, 220, 90)}},
                  0, 0);
    return p;
}

// Creates the controls, connects them and then loads the default gradient. setPaint must come last
// because it writes to the controls built here; m_updating keeps that first load from being
// reported.
GradientWidget::GradientWidget(QWidget* parent, bool forLine) : QWidget(parent), m_forLine(forLine)
{
    const double s = UnitUtil::dpiScale96();
    const QFont font = JXVersion::menuFont();
    auto label = [&](const QString& text) {
        auto* l = new QLabel(text, this);
        l->setFont(font);
        return l;
    };
    auto row = [&](QWidget* left, QWidget* right) {
        auto* r = new QHBoxLayout;
        r->addWidget(left);
        r->addStretch(1);
        r->addWidget(right);
        return r;
    };
    m_typeCombo = new CustomComboBox(this);
    m_typeCombo->setFont(font);
    m_typeCombo->addItems({tr("Linear"), tr("Radial"), tr("Rectangle")});
    m_typeCombo->setFixedSize(int(80 * s), int(23 * s));

    m_directionButton = panelButton(this, QStringLiteral("Fill_Button"), tr("Select fill direction"));
    const PreviewMenu directions = buildPreviewMenu(this, QSize(186, 92));
    m_directionMenu = directions.menu;
    m_directionGallery = directions.gallery;
    m_directionGroup = directions.group;
    connect(m_directionGallery, &RibbonGallery::itemClicked, this, &GradientWidget::fillDerectionItemClicked);
    m_directionButton->setMenu(m_directionMenu);

    m_angleLabel = label(tr("Angle:"));
    m_angleBox = new CustomSpinBox(this);
    m_angleBox->setSuffix(QStringLiteral(" deg"));
    m_angleBox->setRange(0, 360);
    m_angleBox->setAccelerated(true);
    m_angleBox->setFixedSize(int(80 * s), int(23 * s));

    auto* heading = new QHBoxLayout;
    heading->addWidget(label(tr("Gradient stops:")));
    auto* line = new Line(this);
    line->setMinimumSize(int(210 * s), 1);
    line->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    heading->addWidget(line);

    m_bar = new GradientBar(true, this);
    m_bar->setObjectName(QStringLiteral("Gradient_Bar"));
    // The bar receives the address of the member, so a new paint has to be assigned into m_paint
    // in place, as setPaint does.
    m_bar->setOwnerPaint(&m_paint);
    m_bar->setBarWidth(245 * s);
    const bool small = UnitUtil::isSmallImg();
    auto toolButton = [&](const QString& name, int iconSize) {
        auto* b = new QToolButton(this);
        b->setAutoRaise(true);
        b->setFixedSize(int(26 * s), int(26 * s));
        b->setIcon(QIcon(small ? QStringLiteral(":/dock/image32/dock/") + name : QStringLiteral(":/dock/image/dock/") + name));
        b->setIconSize(QSize(int(iconSize * s), int(iconSize * s)));
        SkinIcon::set(b, QStringLiteral(":/dock/image32/dock/") + name);
        return b;
    };
    m_addButton = toolButton(QStringLiteral("2_add.png"), 14);
    if (!QFile::exists(QStringLiteral(":/dock/image/dock/2_add.png")))
        m_addButton->setIcon(addStopIcon());
    m_addButton->setToolTip(tr("Add gradient stop"));
    m_deleteButton = toolButton(QStringLiteral("2_del.png"), 15);
    m_deleteButton->setToolTip(tr("Remove gradient stop"));
    auto* barRow = new QHBoxLayout;
    barRow->setSpacing(int(2 * s));
    barRow->addWidget(m_bar);
    barRow->addStretch(1);
    barRow->addWidget(m_addButton);
    barRow->addWidget(m_deleteButton);

    m_positionBox = new CustomSpinBox(this);
    m_positionBox->setSuffix(QStringLiteral(" %"));
    m_positionBox->setRange(0, 100);
    m_positionBox->setAccelerated(true);
    m_positionBox->setFixedSize(int(64 * s), int(23 * s));

    m_colorButton = panelButton(this, QStringLiteral("Color_Button"), tr("Select fill color"));
    m_colorMenu = buildColorMenu(this, nullptr);
    m_colorButton->setMenu(m_colorMenu.menu);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(int(6 * s));
    m_tint.build(grid, 0, tr("Shade/Tint:"), -100, 100, 0, 87);
    m_trans.build(grid, 1, tr("Transparency:"), 0, 100, 0, 87);
    m_tint.apply = [this](int v, bool released) { applyTint(v, released); };
    m_trans.apply = [this](int v, bool released) { applyTransparency(v, released); };

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(9, int(9 * s), 0, 9);
    layout->setSpacing(0);
    layout->addSpacing(int(5 * s));
    layout->addLayout(row(label(tr("Type:")), m_typeCombo));
    layout->addSpacing(int(5 * s));
    layout->addLayout(row(label(tr("Direction:")), m_directionButton));
    layout->addSpacing(int(5 * s));
    layout->addLayout(row(m_angleLabel, m_angleBox));
    layout->addSpacing(int(5 * s));
    layout->addLayout(heading);
    layout->addSpacing(int(4 * s));
    layout->addLayout(barRow);
    layout->addSpacing(int(2 * s));
    layout->addLayout(row(label(tr("Stop position:")), m_positionBox));
    layout->addSpacing(int(5 * s));
    layout->addLayout(row(label(tr("Color:")), m_colorButton));
    layout->addSpacing(int(5 * s));
    layout->addLayout(grid);
    layout->addSpacing(int(3 * s));
    if (!forLine)
        layout->addItem(new QSpacerItem(20, 200, QSizePolicy::Expanding, QSizePolicy::Expanding));

    connect(m_typeCombo, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &GradientWidget::lineTypeChanged);
    connect(m_angleBox, QOverload<int>::of(&QSpinBox::valueChanged), this, &GradientWidget::angleDegreeChanged);
    connect(m_angleBox, &QSpinBox::editingFinished, this, &GradientWidget::spinBoxAngleFinished);
    connect(m_addButton, &QToolButton::released, this, &GradientWidget::addGradientMark);
    connect(m_deleteButton, &QToolButton::released, this, &GradientWidget::delGradientMark);
    connect(m_bar, &GradientBar::markAdd, this, &GradientWidget::addMarkClickBar);
    connect(m_bar, &GradientBar::markDelete, this, &GradientWidget::delMarkClickBar);
    connect(m_bar, &GradientBar::markMoved, this, &GradientWidget::moveGradientMark);
    connect(m_bar, &GradientBar::markSelected, this, &GradientWidget::updateMarkSelected);
    connect(m_bar, &GradientBar::markReleased, this, &GradientWidget::gradientBarMouseReleased);
    connect(m_positionBox, QOverload<int>::of(&QSpinBox::valueChanged), this, &GradientWidget::stopPositionChanged);
    connect(m_positionBox, &QSpinBox::editingFinished, this, &GradientWidget::stopPositionFinished);
    connect(m_colorMenu.menu, &QMenu::aboutToShow, this, &GradientWidget::showColorPanel);
    connect(m_colorMenu.gallery, &RibbonGallery::itemClicked, this, &GradientWidget::fillColorItemClicked);
    connect(m_colorMenu.more, &QPushButton::clicked, this, &GradientWidget::moreFillColor);
    m_tint.connectTo(this);
    m_trans.connectTo(this);

    setPaint(defaultGradient());
}

// Loads a paint without emitting gradientChanged, so the owner does not get its own value back as
// an edit. The direction button is set here because finish returns early during a load.
void GradientWidget::setPaint(const JXPaint& paint)
{
    m_paint = paint;
    m_directionButton->setPaint(m_paint);
    loadPaint();
}

void GradientWidget::setLineFormat(const JXLineFormat& line)
{
    setPaint(line.paint);
    if (m_lineStylePage)
        m_lineStylePage->setLineFormat(line);
}

// Creates the page on the first call and returns the same one afterwards. A line format set
// earlier is not passed on here.
LineStylePage* GradientWidget::attachLineStylePage()
{
    if (!m_lineStylePage)
        m_lineStylePage = LineStylePage::attachTo(this);
    return m_lineStylePage;
}

// Shows the colour opaque on the button, since its alpha appears in the transparency row. Callers
// test for a selected stop first.
void GradientWidget::showStopValues(int index)
{
    const JXColor c = m_paint.getColorAt(index);
    QColor shown = c.qColor();
    shown.setAlpha(255);
    m_colorButton->setColor(QBrush(shown));
    m_tint.show(c.tint());
    m_trans.show(transparencyOfAlpha(m_paint.getAlphaAt(index)));
}

// Copies m_paint into the controls. m_updating silences the slots that test it, but the position
// box needs a blocker too: stopPositionChanged does not test the flag and would move the mark.
void GradientWidget::loadPaint()
{
    QVector<JXGradientStop> stops;
    int angle = 0, radial = 0;
    m_paint.getGradient(stops, angle, radial);
    const int type = m_paint.type();
    m_updating = true;
    m_bar->setStops(stops);
    if (m_bar->selectedIndex() >= 0) {
        const QSignalBlocker b(m_positionBox);
        m_positionBox->setValue(m_bar->percentOf());
        showStopValues(m_bar->selectedIndex());
    }
    // Needed although lineTypeChanged also fills the gallery: the combo signals only a real index
    // change, so a new paint of the same type would keep the old previews.
    fillDirectionGallery(type == JXPaint::Linear ? 8 : 5);
    // The inverse of Linear + index in lineTypeChanged, so the two must change together. A type
    // outside the gradient range gives -1, which that slot ignores.
    m_typeCombo->setCurrentIndex(type >= JXPaint::Linear && type <= JXPaint::Rectangular ? type - 2 : -1);
    {
        const QSignalBlocker b(m_angleBox);
        m_angleBox->setValue(angle);
    }
    const bool linear = type == JXPaint::Linear;
    m_angleLabel->setEnabled(linear);
    m_angleBox->setEnabled(linear);
    m_updating = false;
    // The loaded angle becomes the baseline, so leaving the box without a change reports nothing.
    m_committedAngle = m_angleBox->value();
}

// Redraws the direction tiles from copies of the current paint. The count also picks the mode:
// below 6 the tiles are radial variants, otherwise linear angles in steps of 45, so tile 3 shows
// 135 degrees.
void GradientWidget::fillDirectionGallery(int count)
{
    const double s = UnitUtil::dpiScale96();
    m_directionGroup->clear();
    const int side = int(36 * s * UnitUtil::s_pixelRatio);
    for (int i = 0; i < count; ++i) {
        QPixmap pix(side, side);
        pix.fill(Qt::white);
        JXPaint copy = m_paint;
        if (count < 6)
            copy.setRadialIndex(i);
        else
            copy.setAngle((i * 45) % 360);
        QPainter p(&pix);
        QPainterPath path;
        path.addRect(QRectF(0, 0, side, side));
        copy.fillPath(p, path);
        p.end();
        pix.setDevicePixelRatio(UnitUtil::s_pixelRatio);
        RibbonGalleryItem* item = m_directionGroup->addItem(QString(), pix);
        item->setSizeHint(QSize(int(36 * s), int(36 * s)));
    }
    if (count < 6) {
        m_directionGallery->setBaseSize(int(232 * s), int(46 * s));
        m_directionGallery->setCheckedIndex(m_paint.radialIndex());
    } else {
        m_directionGallery->setBaseSize(int(186 * s), int(92 * s));
        m_directionGallery->setCheckedIndex(m_paint.angle() / 45);
    }
}

// Call with m_paint up to date: the signal goes out first, then the previews are redrawn. With
// refill false the direction tiles are skipped, which saves five or eight redraws for each step of
// a mark drag. During a load it does nothing.
void GradientWidget::finish(unsigned mask, bool released, bool refill)
{
    if (m_updating)
        return;
    emit gradientChanged(mask, released);
    if (refill)
        fillDirectionGallery(directionCount());
    m_directionButton->setPaint(m_paint);
}

// Overwrites the stops in m_paint with those of the bar. A colour changed in m_paint must
// therefore reach the bar through setSelectedColor before this call, or the old colour comes back.
void GradientWidget::stopsFromBar()
{
    m_paint.setColors(m_bar->stops());
}

// The type is written before the tiles are drawn, because they are made from m_paint. During a
// load the type and tiles are still updated, but nothing is reported.
void GradientWidget::lineTypeChanged(int index)
{
    if (index < 0 || index > 2)
        return;
    const bool linear = index == 0;
    m_angleLabel->setEnabled(linear);
    m_angleBox->setEnabled(linear);
    m_paint.setType(quint16(JXPaint::Linear + index));
    fillDirectionGallery(linear ? 8 : 5);
    if (!m_updating) {
        emit gradientChanged(code(511, 126), true);
        m_directionButton->setPaint(m_paint);
    }
}

void GradientWidget::fillDerectionItemClicked(RibbonGalleryItem* item)
{
    if (!item)
        return;
    const int index = item->getIndex();
    if (m_typeCombo->currentIndex() != 0) {
        m_paint.setRadialIndex(index);
    } else {
        {
            // Blocked so that angleDegreeChanged does not also report this click as an unfinished
            // angle edit.
            const QSignalBlocker b(m_angleBox);
            m_angleBox->setValue(index * 45);
        }
        if (m_paint.type() == JXPaint::Linear)
            m_paint.setAngle(index * 45);
    }
    if (!m_updating) {
        emit gradientChanged(code(510, 125), true);
        m_directionButton->setPaint(m_paint);
    }
    m_directionGallery->setCheckedIndex(index);
}

// Live step of an angle edit; spinBoxAngleFinished sends the released one. The checked preset
// follows by integer division, so 100 checks tile 2, the 90 degree one.
void GradientWidget::angleDegreeChanged(int value)
{
    {
        const QSignalBlocker b(m_directionGallery);
        m_directionGallery->setCheckedIndex(value / 45);
    }
    if (m_paint.type() == JXPaint::Linear)
        m_paint.setAngle(value % 360);
    if (!m_updating) {
        emit gradientChanged(code(510, 125), false);
        m_directionButton->setPaint(m_paint);
    }
}

// editingFinished also fires when the box merely loses focus, so the value is compared with
// m_committedAngle before anything is reported.
void GradientWidget::spinBoxAngleFinished()
{
    if (m_angleBox->value() == m_committedAngle || m_updating)
        return;
    if (m_paint.type() == JXPaint::Linear)
        m_paint.setAngle(m_angleBox->value() % 360);
    emit gradientChanged(code(510, 125), true);
    m_directionButton->setPaint(m_paint);
    m_committedAngle = m_angleBox->value();
}

// Lets the bar add a stop next to the selected one. m_updating is held meanwhile, so a slot
// triggered by the bar reports nothing and a single finished change goes out at the end. The mark
// count shows whether a stop was added; if not, nothing is reported.
void GradientWidget::addGradientMark()
{
    if (m_bar->selectedIndex() < 0)
        return;
    const int before = m_bar->marks().size();
    m_updating = true;
    m_bar->addMarkAfterSelected();
    const bool added = m_bar->marks().size() > before;
    if (added) {
        const QSignalBlocker b(m_positionBox);
        m_positionBox->setValue(m_bar->percentOf());
        showStopValues(m_bar->selectedIndex());
    }
    m_updating = false;
    if (added)
        finish(code(512, 127), true);
}

// Only asks the bar; the stops are copied and reported in delMarkClickBar, the slot for the bar's
// markDelete.
void GradientWidget::delGradientMark()
{
    if (m_bar->selectedIndex() >= 0)
        m_bar->deleteMark(m_bar->selectedIndex());
}

void GradientWidget::addMarkClickBar(HoverMark*)
{
    stopsFromBar();
    finish(code(512, 127), true);
}

void GradientWidget::delMarkClickBar()
{
    stopsFromBar();
    finish(code(512, 127), true);
}

// One step of a drag, reported as not released. The box is blocked because stopPositionChanged
// would send the whole percentage back to the bar and move the mark again.
void GradientWidget::moveGradientMark(int percent)
{
    {
        const QSignalBlocker b(m_positionBox);
        m_positionBox->setValue(percent);
    }
    stopsFromBar();
    finish(code(512, 127), false, false);
}

// Restores the earlier flag value instead of clearing it, so that a call from within loadPaint or
// addGradientMark does not end their silence too soon.
void GradientWidget::updateMarkSelected(HoverMark* mark)
{
    const bool was = m_updating;
    m_updating = true;
    {
        const QSignalBlocker b(m_positionBox);
        m_positionBox->setValue(m_bar->percentOf(mark));
    }
    if (mark && m_bar->selectedIndex() >= 0)
        showStopValues(m_bar->selectedIndex());
    m_updating = was;
}

void GradientWidget::gradientBarMouseReleased()
{
    stopsFromBar();
    finish(code(512, 127), true);
}

// Turns the percentage into a bar position with half a mark left free at the ends. With a bar
// width of 200, a mark width of 10 and a half mark of 5, 50 gives 50 * 190 * 0.01 + 5 = 100.
void GradientWidget::stopPositionChanged(int percent)
{
    if (m_bar->selectedIndex() < 0)
        return;
    const double span = m_bar->barWidth() - GradientBar::markWidth();
    m_bar->moveSelectedMark(int(percent * span * 0.01 + GradientBar::halfMark()));
}

void GradientWidget::stopPositionFinished()
{
    if (m_bar->selectedIndex() < 0)
        return;
    stopsFromBar();
    finish(code(512, 127), true, false);
}

// The picked colour takes its alpha from the transparency row, so a new colour keeps the stop's
// transparency. The bar gets the result too, ready for the stopsFromBar call that follows in the
// callers.
void GradientWidget::applyStopColor(const JXColor& picked)
{
    const int i = m_bar->selectedIndex();
    if (i < 0)
        return;
    JXColor colour = picked;
    colour.setAlpha(alphaOfTransparency(m_trans.value()));
    m_paint.setColorAt(i, colour);
    m_bar->setSelectedColor(m_paint.getColorAt(i));
}

// An item without a colour, or no selected stop, changes nothing. The stop number is added to the
// mask, so stop 2 reports 523, or 133 for a line.
void GradientWidget::fillColorItemClicked(RibbonGalleryItem* item)
{
    JXColor colour;
    const int i = m_bar->selectedIndex();
    if (!galleryItemColor(item, colour) || i < 0)
        return;
    m_colorButton->setColor(QBrush(colour.qColor()));
    recordRecentColor(m_frame, colour.qColor(), item->getIndex() - 98);
    applyStopColor(colour);
    m_tint.show(colour.tint());
    stopsFromBar();
    finish(code(521, 131) + unsigned(i), true);
}

void GradientWidget::moreFillColor()
{
    const int i = m_bar->selectedIndex();
    if (i < 0)
        return;
    QColor c = m_paint.refColor(i).qColor();
    if (!pickMoreColor(c))
        return;
    m_colorButton->setColor(QBrush(c));
    recordRecentColor(m_frame, c, -1);
    applyStopColor(JXColor(c));
    stopsFromBar();
    finish(code(521, 131) + unsigned(i), true);
}

// The m_updating test is needed because showStopValues writes to the rows during a load, and
// showing a stop must not edit it.
void GradientWidget::applyTint(int tint, bool released)
{
    const int i = m_bar->selectedIndex();
    if (m_updating || i < 0)
        return;
    JXColor colour = m_paint.getColorAt(i);
    colour.modifyTint(tint);
    m_paint.setColorAt(i, colour);
    QColor shown = colour.qColor();
    shown.setAlpha(255);
    m_colorButton->setColor(QBrush(shown));
    // The bar has to get the new colour before stopsFromBar reads its stops, or the tint would be
    // lost.
    m_bar->setSelectedColor(colour);
    stopsFromBar();
    finish(code(521, 131) + unsigned(i), released);
    if (released)
        m_tint.committed = tint;
}

// Changes the alpha alone, so the opaque colour button needs no refresh. Stop 1 reports 722, or
// 332 for a line.
void GradientWidget::applyTransparency(int value, bool released)
{
    const int i = m_bar->selectedIndex();
    if (m_updating || i < 0)
        return;
    m_paint.setAlphaAt(i, alphaOfTransparency(value));
    m_bar->setSelectedColor(m_paint.getColorAt(i));
    stopsFromBar();
    finish(code(721, 331) + unsigned(i), released);
    if (released)
        m_trans.committed = value;
}

void GradientWidget::sliderTintValueChanged(int value) { m_tint.sliderMoved(value); }
void GradientWidget::sliderTintReleased() { m_tint.sliderReleased(); }
void GradientWidget::spinBoxTintValueChanged(int value) { m_tint.boxChanged(value); }
void GradientWidget::spinBoxTintFinished() { m_tint.boxFinished(); }
void GradientWidget::sliderTransValueChanged(int value) { m_trans.sliderMoved(value); }
void GradientWidget::sliderTransReleased() { m_trans.sliderReleased(); }
void GradientWidget::spinBoxTransValueChanged(int value) { m_trans.boxChanged(value); }
void GradientWidget::spinBoxTransFinished() { m_trans.boxFinished(); }

// Runs as the menu opens, to mark the stop's present colour. With no selection, -1 is raised to 0
// and the first stop is used.
void GradientWidget::showColorPanel()
{
    const int i = qMax(0, m_bar->selectedIndex());
    markPanelColor(m_colorMenu.gallery, m_frame, m_paint.getColorAt(i).qColor());
}

// The bar gets the width of the side panel stack less 86 * s. At s = 1 a stack 300 wide gives 214;
// one 180 wide gives 94, which is under the limit of 100, so the bar keeps its width.
void GradientWidget::fitBarWidth()
{
    if (!m_frame || !m_frame->sidePanelStack())
        return;
    const double s = UnitUtil::dpiScale96();
    const double w = m_frame->sidePanelStack()->width() - 36 * s - 50 * s;
    if (w > 100 * s)
        m_bar->setBarWidth(w);
}

void GradientWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    fitBarWidth();
}
