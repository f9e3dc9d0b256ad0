/*
 * Edits a hatch fill: a pattern number plus a foreground and a background colour with tint and
 * transparency. The two colours share one set of methods that take k, 0 for foreground and 1 for
 * background, which indexes both m_sections and the colours in m_paint. setPaint loads a paint
 * into the controls with m_updating set, so that loading is not reported. Edits change m_paint
 * first, then emit hatchChanged with a mask for the property and a released flag, and refresh the
 * pattern button; colour edits also redraw the pattern tiles.
 */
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
    auto styleButton = [this](const QString& name, const QString& tip) { return panelButton(this, name, tip); };
    m_patternButton = styleButton(QStringLiteral("Fill_Button"), tr("Select fill direction"));
    const PreviewMenu patterns = buildPreviewMenu(this, QSize(186, 184));
    m_patternMenu = patterns.menu;
    m_patternGallery = patterns.gallery;
    m_patternGroup = patterns.group;
    connect(m_patternGallery, &RibbonGallery::itemClicked, this, &HatchWidget::hatchTypeItemClicked);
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
        sec.tint.build(grid, 0, tr("Shade/Tint:"), -100, 100, 0, 0);
        sec.trans.build(grid, 1, tr("Transparency:"), 0, 100, 50, 0);
        // k is captured by value because the callbacks outlive the loop; by reference they would
        // refer to a variable that is gone.
        sec.tint.apply = [this, k](int v, bool released) { applyTint(k, v, released); };
        sec.trans.apply = [this, k](int v, bool released) { applyTransparency(k, v, released); };
        sec.tint.connectTo(this);
        sec.trans.connectTo(this);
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

    // Comes last, since setPaint writes to both sections and the pattern gallery built above.
    JXPaint start;
    start.setHatch(12, JXColor(0, 0, 0), JXColor(255, 255, 255));
    setPaint(start);
}

// Draws tiles 0 to 14 in the current colours, so the tile index is the pattern number. The pattern
// is set on a copy, which leaves m_paint as it was. A paint that is not a pattern is drawn
// unchanged on each tile.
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
    // Pattern 12 checks tile 12, while 0 or a number past the last tile, such as 20, passes -1.
    m_patternGallery->setCheckedIndex(pattern >= 1 && pattern < m_patternGroup->itemCount() ? pattern : -1);
}

// Loads a paint without emitting hatchChanged. The button colours are made opaque because alpha is
// shown in the transparency rows.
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
        QColor shown = colours[k].qColor();
        shown.setAlpha(255);
        sec.button->setColor(QBrush(shown));
        sec.tint.show(colours[k].tint());
        sec.trans.show(transparencyOfAlpha(m_paint.getAlphaAt(k)));
    }
    m_updating = false;
    fillPatternGallery();
}

// Closes a colour or transparency edit. The signal goes out before the tiles and button are
// redrawn, so m_paint must already hold the change. It does not test m_updating; its callers do.
void HatchWidget::edited(unsigned mask, bool released)
{
    emit hatchChanged(mask, released);
    fillPatternGallery();
    m_patternButton->setPaint(m_paint);
}

// Keeps both colours by reading them back and setting them again with the new number. The tiles
// are not redrawn, as they depend on the colours, which stay the same.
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
    sec.tint.show(colour.tint());
    QColor shown = colour.qColor();
    shown.setAlpha(255);
    sec.button->setColor(QBrush(shown));
}

// The picked colour gets its alpha from the transparency row, so a new colour keeps the section's
// transparency. Reports 506 for foreground and 507 for background.
void HatchWidget::setSectionColor(int k, const JXColor& picked)
{
    JXColor colour = picked;
    colour.setAlpha(alphaOfTransparency(m_sections[k].trans.value()));
    m_paint.setColorAt(k, colour);
    showSectionColor(colour, k);
    if (!m_updating)
        edited(k == 0 ? 506 : 507, true);
}

// An item that yields no colour ends the click with nothing changed.
void HatchWidget::colorItemClicked(int k, RibbonGalleryItem* item)
{
    JXColor colour;
    if (!galleryItemColor(item, colour))
        return;
    setSectionColor(k, colour);
    recordRecentColor(m_frame, colour.qColor(), item->getIndex() - 98);
}

// pickMoreColor is given the current colour and returns the choice in the same variable; if it
// returns false, the paint stays as it was.
void HatchWidget::moreColor(int k)
{
    QColor c = m_paint.refColor(k).qColor();
    if (!pickMoreColor(c))
        return;
    setSectionColor(k, JXColor(c));
    recordRecentColor(m_frame, c, -1);
}

// The test of m_updating is needed because setPaint shows values in the rows, and without it
// loading a paint could count as an edit.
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
    // Live steps leave the committed value alone; a released one stores it.
    if (released)
        m_sections[k].tint.committed = tint;
}

// Changes alpha alone, so the opaque section button needs no update. With k = 1 the report is 509.
void HatchWidget::applyTransparency(int k, int value, bool released)
{
    if (m_updating)
        return;
    m_paint.setAlphaAt(k, alphaOfTransparency(value));
    edited(k == 0 ? 508 : 509, released);
    if (released)
        m_sections[k].trans.committed = value;
}

// Runs as the menu opens, so the gallery marks the colour the paint has at that time.
void HatchWidget::showFColorPanel() { markPanelColor(m_sections[0].menu.gallery, m_frame, m_paint.getColorAt(0).qColor()); }
void HatchWidget::showBColorPanel() { markPanelColor(m_sections[1].menu.gallery, m_frame, m_paint.getColorAt(1).qColor()); }
void HatchWidget::fHatchColorItemClicked(RibbonGalleryItem* item) { colorItemClicked(0, item); }
void HatchWidget::bHatchColorItemClicked(RibbonGalleryItem* item) { colorItemClicked(1, item); }
void HatchWidget::foreMoreFillColor() { moreColor(0); }
void HatchWidget::backMoreFillColor() { moreColor(1); }
// These slots pass signals on to the row of their section, whose apply callback leads to applyTint
// or applyTransparency with the same k.
void HatchWidget::foreTintSliderValueChanged(int value) { m_sections[0].tint.sliderMoved(value); }
void HatchWidget::foreTintSliderReleased() { m_sections[0].tint.sliderReleased(); }
void HatchWidget::foreTintSpinBoxValueChanged(int value) { m_sections[0].tint.boxChanged(value); }
void HatchWidget::spinBoxTintFFinished() { m_sections[0].tint.boxFinished(); }
void HatchWidget::foreTransSliderValueChanged(int value) { m_sections[0].trans.sliderMoved(value); }
void HatchWidget::foreTransSliderReleased() { m_sections[0].trans.sliderReleased(); }
void HatchWidget::foreTransSpinBoxValueChanged(int value) { m_sections[0].trans.boxChanged(value); }
void HatchWidget::spinBoxTransFFinished() { m_sections[0].trans.boxFinished(); }
void HatchWidget::backTintSliderValueChanged(int value) { m_sections[1].tint.sliderMoved(value); }
void HatchWidget::backTintSliderReleased() { m_sections[1].tint.sliderReleased(); }
void HatchWidget::backTintSpinBoxValueChanged(int value) { m_sections[1].tint.boxChanged(value); }
void HatchWidget::spinBoxTintBFinished() { m_sections[1].tint.boxFinished(); }
void HatchWidget::backTransSliderValueChanged(int value) { m_sections[1].trans.sliderMoved(value); }
void HatchWidget::backTransSliderReleased() { m_sections[1].trans.sliderReleased(); }
void HatchWidget::backTransSpinBoxValueChanged(int value) { m_sections[1].trans.boxChanged(value); }
void HatchWidget::spinBoxTransBFinished() { m_sections[1].trans.boxFinished(); }
