/*
 * Records the looks of a set of shapes and the theme settings of their page, and exchanges them
 * with the current state on demand. The constructor captures both; each swap() writes the record
 * to the page and keeps what it replaced, so a second call reverses the first.
 */
#include "OpeAction.h"

#include "JXPage.h"
#include "JXShape.h"

OpeAction::OpeAction(JXPage* page, const QVector<JXShape*>& shapes, bool allShapes)
    : m_page(page), m_shapes(shapes)
{
    QVector<JXShape*> captured = shapes;
    if (allShapes && page)
        for (JXObject* o : page->shapes())
            if (JXShape* s = o->objToShape(); s && !captured.contains(s))
                captured.append(s);
    m_snapshots.reserve(captured.size());
    // A null shape still takes a place, so snapshot i belongs to entry i of the given shapes; the
    // page's other shapes follow.
    for (JXShape* s : captured) {
        ShapeFormatSnapshot snapshot;
        captureShape(s, snapshot);
        m_snapshots.append(snapshot);
    }
    capturePage();
}

void OpeAction::capturePage()
{
    if (!m_page)
        return;
    m_rainbow = m_page->rainbowMode();
    m_effect = m_page->effectIndex();
    m_colorTheme = m_page->colorThemeNo();
    m_textTheme = m_page->textThemeId();
    m_background = m_page->fill();
    m_hasBackground = m_page->hasBackground();
    m_backgroundKind = m_page->backgroundKind();
}

void OpeAction::captureShape(JXShape* shape, ShapeFormatSnapshot& snapshot)
{
    if (shape)
        snapshot = ShapeLook::capture(shape);
}

void OpeAction::restoreShape(JXShape* shape, int index) const
{
    if (!shape || index < 0 || index >= m_snapshots.size())
        return;
    m_snapshots[index].restore(shape);
}

bool OpeAction::swap()
{
    if (!m_page)
        return false;
    // Starts as a copy, so a shape no longer on the page keeps its old snapshot for a later swap.
    OpeAction now(*this);
    now.capturePage();
    for (int i = 0; i < m_snapshots.size(); ++i) {
        JXShape* s = m_snapshots[i].shape;
        if (!s || !m_page->isInPage(s))
            continue;
        // The current look must be captured before restoreShape() overwrites it.
        captureShape(s, now.m_snapshots[i]);
        restoreShape(s, i);
    }
    m_page->setRainbowModeValue(m_rainbow);
    m_page->setEffectIndex(m_effect);
    m_page->setColorThemeNo(m_colorTheme);
    m_page->setTextThemeId(m_textTheme);
    m_page->setFill(m_background);
    m_page->setBackground(m_hasBackground);
    m_page->setBackgroundKind(m_backgroundKind);
    m_snapshots = now.m_snapshots;
    m_rainbow = now.m_rainbow;
    m_effect = now.m_effect;
    m_colorTheme = now.m_colorTheme;
    m_textTheme = now.m_textTheme;
    m_background = now.m_background;
    m_hasBackground = now.m_hasBackground;
    m_backgroundKind = now.m_backgroundKind;
    return true;
}
