/*
 * Exchanges a page's theme settings and shape looks with a stored set. The constructor stores the
 * state it finds, so the action has to be created before the theme is applied. Each swap captures
 * the present state, writes the stored one to the page and keeps the captured one for the next
 * call. Undo and redo are therefore the same operation, and correct results depend on calling them
 * alternately.
 */
#include "ThemeAction.h"

#include "JXLayoutMindmap.h"
#include "JXMMShape.h"
#include "JXPage.h"
#include "JXShape.h"

ThemeAction::ThemeAction(JXPage* page, const QString& name)
    : JXOpeAction(name), m_page(page)
{
    // Without a page nothing is captured, and swap returns at once.
    if (m_page) {
        m_pageLook = capturePage(m_page);
        m_looks = captureShapes();
    }
}

ThemeAction::PageLook ThemeAction::capturePage(const JXPage* page)
{
    PageLook l;
    l.themeId = page->themeId();
    l.textThemeId = page->textThemeId();
    l.colorTheme = page->colorThemeNo();
    l.rainbow = page->rainbowMode();
    l.effect = page->effectIndex();
    l.fill = page->fill();
    l.background = page->hasBackground();
    l.backgroundKind = page->backgroundKind();
    return l;
}

QVector<ShapeLook> ThemeAction::captureShapes() const
{
    QVector<ShapeLook> out;
    out.reserve(int(m_page->shapes().size()));
    for (JXObject* o : m_page->shapes())
        if (JXShape* s = o->objToShape())
            out.append(ShapeLook::capture(s));
    return out;
}

void ThemeAction::swap()
{
    if (!m_page)
        return;
    // Both captures must be finished before the first setter runs, or the state needed for the way
    // back would be partly overwritten.
    const PageLook pageNow = capturePage(m_page);
    const QVector<ShapeLook> now = captureShapes();
    m_page->setThemeId(m_pageLook.themeId);
    m_page->setTextThemeId(m_pageLook.textThemeId);
    m_page->setColorThemeNo(m_pageLook.colorTheme);
    m_page->setRainbowModeValue(m_pageLook.rainbow);
    m_page->setEffectIndex(m_pageLook.effect);
    m_page->setFill(m_pageLook.fill);
    m_page->setBackground(m_pageLook.background);
    m_page->setBackgroundKind(m_pageLook.backgroundKind);
    // by id: shapes this step did not make are looked up, never assumed
    for (const ShapeLook& l : m_looks)
        if (JXItem* it = m_page->getItemByID(l.id))
            if (JXShape* s = it->objToShape())
                l.restore(s);
    // fonts come from the page's text theme: a different one measures every topic again
    if (pageNow.textThemeId != m_pageLook.textThemeId || pageNow.themeId != m_pageLook.themeId)
        for (JXMMShape* t : m_page->getMMShapeAll(false))
            t->calcLayout();
    m_pageLook = pageNow;
    m_looks = now;
    // Runs last because the positions depend on the topic sizes measured above.
    JXLayoutMindmap::reLayoutMindMap(m_page);
}
