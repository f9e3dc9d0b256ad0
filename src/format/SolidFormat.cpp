/*
 * Holds its own copy of one paint and turns edits into changes of that copy, each followed by
 * colorChanged. The signal carries no colour, so a listener reads the result from paint(). Gallery
 * and dialog picks go through applyColor, while the two percent rows reach applyTint and
 * applyTransparency through their apply hooks. Loading runs the other way, from setPaint to the
 * button and the rows, with m_updating raised so that values put into the rows are not taken for
 * edits.
 */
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
#include "AppFrame.h"
#include "RibbonGallery.h"
#include "StyleButton.h"
#include "UnitUtil.h"

using namespace Qtitan;

SolidFormat::SolidFormat(QWidget* parent, bool forLine) : QWidget(parent), m_forLine(forLine)
{
    const double s = UnitUtil::dpiScale96();
    auto* colourLabel = new QLabel(tr("Color:"), this);
    colourLabel->setFont(JXVersion::menuFont());
    m_colorButton = panelButton(this, QStringLiteral("Color_Button"), tr("Select fill color"));
    m_colorMenu = buildColorMenu(this, nullptr);
    m_colorButton->setMenu(m_colorMenu.menu);
    connect(m_colorMenu.menu, &QMenu::aboutToShow, this, &SolidFormat::showColorPanel);
    connect(m_colorMenu.gallery, &RibbonGallery::itemClicked, this, &SolidFormat::fillColorItemClicked);
    connect(m_colorMenu.more, &QPushButton::clicked, this, &SolidFormat::moreFillColor);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(int(11 * s));
    grid->setVerticalSpacing(int(11 * s));
    m_tint.build(grid, 0, tr("Shade/Tint:"), -100, 100, 0, 87);
    m_trans.build(grid, 1, tr("Transparency:"), 0, 100, 50, 87);
    // These hooks carry a row's value into m_paint; released separates a finished edit, which also
    // becomes the row's committed value, from an interim one.
    m_tint.apply = [this](int v, bool released) { applyTint(v, released); };
    m_trans.apply = [this](int v, bool released) { applyTransparency(v, released); };
    m_tint.connectTo(this);
    m_trans.connectTo(this);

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
    // The copy comes first because showColorValues takes the alpha from m_paint, not from the
    // colour handed to it.
    m_paint = paint;
    const JXColor c = m_paint.getSolidColor();
    m_colorButton->setColor(QBrush(c.qColor()));
    showColorValues(c);
}

// Only the paint is kept here; the rest of the line reaches the line style page, and only if one
// is already attached.
void SolidFormat::setLineFormat(const JXLineFormat& line)
{
    setPaint(line.paint);
    if (m_lineStylePage)
        m_lineStylePage->setLineFormat(line);
}

LineStylePage* SolidFormat::attachLineStylePage()
{
    if (!m_lineStylePage)
        m_lineStylePage = LineStylePage::attachTo(this);
    return m_lineStylePage;
}

void SolidFormat::showColorValues(const JXColor& colour)
{
    // Raised around both show calls: applyTint and applyTransparency return at once while it is
    // set, so loading cannot write rounded row values back into the paint.
    m_updating = true;
    m_tint.show(colour.tint());
    m_trans.show(transparencyOfAlpha(m_paint.getAlphaAt(0)));
    m_updating = false;
}

void SolidFormat::applyColor(const JXColor& picked)
{
    JXColor colour = picked;
    // A newly picked colour takes over the transparency the row shows, replacing any alpha it came
    // with.
    colour.setAlpha(alphaOfTransparency(m_trans.value()));
    // A paint of another type becomes solid here; one that is solid already only has its first
    // colour replaced.
    if (m_paint.type() != JXPaint::Solid)
        m_paint.setSolidColor(colour);
    else
        m_paint.setColorAt(0, colour);
    // Runs after m_paint has changed, since the transparency row is filled from it; the tint row
    // moves to the new colour's own tint.
    showColorValues(colour);
    if (!m_updating)
        emit colorChanged(colorMask(), true);
}

void SolidFormat::fillColorItemClicked(RibbonGalleryItem* item)
{
    JXColor colour;
    // An item that yields no colour leaves paint, button and recent colours as they were.
    if (!galleryItemColor(item, colour))
        return;
    m_colorButton->setColor(QBrush(colour.qColor()));
    applyColor(colour);
    recordRecentColor(m_frame, colour.qColor(), item->getIndex() - 98);
}

void SolidFormat::moreFillColor()
{
    QColor c = m_paint.refColor(0).qColor();
    // The dialog starts from the current colour and writes its choice into c; when it reports
    // false, nothing changes.
    if (!pickMoreColor(c))
        return;
    m_colorButton->setColor(QBrush(c));
    applyColor(JXColor(c));
    recordRecentColor(m_frame, c, -1);
}

void SolidFormat::applyTint(int tint, bool released)
{
    if (m_updating)
        return;
    JXColor colour = m_paint.getColorAt(0);
    // Read before the tint is changed and put back afterwards, so shading leaves the transparency
    // alone.
    const int alpha = m_paint.getAlphaAt(0);
    colour.modifyTint(tint);
    colour.setAlpha(alpha);
    m_paint.setSolidColor(colour);
    emit colorChanged(colorMask(), released);
    // The button shows the colour opaque, however transparent the paint is.
    QColor shown = colour.qColor();
    shown.setAlpha(255);
    m_colorButton->setColor(QBrush(shown));
    if (released)
        m_tint.committed = tint;
}

void SolidFormat::applyTransparency(int value, bool released)
{
    if (m_updating)
        return;
    // Only the alpha changes, so the button needs no update and the separate transparency mask is
    // sent.
    m_paint.setAlphaAt(0, alphaOfTransparency(value));
    emit colorChanged(transparencyMask(), released);
    if (released)
        m_trans.committed = value;
}

void SolidFormat::sliderTintValueChanged(int value) { m_tint.sliderMoved(value); }
void SolidFormat::sliderTintReleased() { m_tint.sliderReleased(); }
void SolidFormat::spinBoxTintValueChanged(int value) { m_tint.boxChanged(value); }
void SolidFormat::spinBoxTintFinished() { m_tint.boxFinished(); }
void SolidFormat::sliderTransValueChanged(int value) { m_trans.sliderMoved(value); }
void SolidFormat::sliderTransReleased() { m_trans.sliderReleased(); }
void SolidFormat::spinBoxTransValueChanged(int value) { m_trans.boxChanged(value); }
void SolidFormat::spinBoxTransFinished() { m_trans.boxFinished(); }

void SolidFormat::showColorPanel()
{
    // Marked on each opening, as the paint may have changed since the menu was last shown.
    markPanelColor(m_colorMenu.gallery, m_frame, m_paint.getColorAt(0).qColor());
}
