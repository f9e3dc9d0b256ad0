// Applying themes to page objects.
//
// A theme change writes the theme's formats into the objects: their shape
// format, shape style and branch values take the theme's look for their kind,
// level and branch, except the parts the user set (custom bits, own branch
// values), which a theme keeps unless it covers them. Fonts stay derived
// from the page's text theme by level, so a topic moved to another level
// takes that level's font; the text format holds only what the user set.
#include "JXItem.h"
#include "JXMMShape.h"
#include "JXPage.h"
#include "JXShape.h"
#include "JXText.h"
#include "JXTextFormat.h"
#include "Theme.h"
#include "ThemeManager.h"
#include "ThemeStyle.h"

namespace {

constexpr quint32 kAllCustom = JXShape::CustomFill | JXShape::CustomLine | JXShape::CustomShadow
    | JXShape::CustomText | JXShape::CustomShape;
constexpr quint32 kOwnBranch = JXMMShape::OwnArrow | JXMMShape::OwnWeight | JXMMShape::OwnColor | JXMMShape::OwnFill
    | JXMMShape::OwnDash;

// What the user set on the text that a covering text theme resets (size,
// family, weight, italic, underline, colour; strike-out stays).
void clearUserFont(JXText* text)
{
    if (text)
        text->setTextFormat(JXTextFormat(), JXTextFormat::ThemeReset);
}

// Drops the user's formats of the given custom kinds.
void dropUserFormats(JXShape* s, quint32 bits)
{
    const quint32 had = s->customFormatBits();
    s->setCustomFormatBits(had & ~bits);
    JXMMShape* t = s->objToMMShape();
    if (!t)
        return;
    if (bits & (JXShape::CustomFill | JXShape::CustomLine)) {
        t->setBranchFlags(t->branchFlags() & ~kOwnBranch);
        t->setBranchThickness(0);
    }
    if (bits & JXShape::CustomShape)   // a whole theme also resets the connector style
        t->setBranchFlags(t->branchFlags() & ~ThemeStyle::kOwnConnectorStyle);
    if ((bits & JXShape::CustomText) && (had & JXShape::CustomText))
        clearUserFont(t->text());
}

// Writes the effective look (theme where the user set nothing) into the shape.
void writeThemeFormats(JXShape* s)
{
    JXMMShape* t = s->objToMMShape();
    const TopicStyle st = t ? ThemeStyle::topicStyle(t) : ThemeStyle::shapeStyleOf(s);
    const quint32 bits = s->customFormatBits();
    JXShapeFormat f = s->shapeFormat();
    if (!(bits & JXShape::CustomFill))
        f.fill = st.fill;
    if (!(bits & JXShape::CustomLine))
        f.line = st.line;
    if (!(bits & JXShape::CustomShadow))
        f.shadow = st.shadow;
    s->setShapeFormat(f);
    if (!(bits & JXShape::CustomShape))
        s->JXShape::setShapeStyle(st.shape);
    if (!t)
        return;
    // branch values not set by the user mirror the theme (flags stay clear)
    const quint32 flags = t->branchFlags();
    if (!(flags & JXMMShape::OwnColor))
        t->setBranchColor(JXColor(st.branchColor));
    if (!(flags & JXMMShape::OwnWeight))
        t->setBranchWeight(st.branchWidth);
    if (!(flags & JXMMShape::OwnDash))
        t->setBranchDash(st.branchDash);
    if (!(flags & JXMMShape::OwnArrow))
        t->setBranchArrow(st.branchArrow);
    if (!(flags & ThemeStyle::kOwnConnectorStyle))
        t->setConnectorStyle(st.connector);
    t->setBranchFlags(flags);
}

// remeasure: the change reaches fonts (colours alone keep every size)
void applyToPage(JXPage* page, bool cover, quint32 coverBits, bool remeasure)
{
    for (JXObject* o : page->shapes()) {
        JXShape* s = o->objToShape();
        if (!s || s->type() == JXKind::Trace)
            continue;
        if (cover)
            dropUserFormats(s, coverBits);
        writeThemeFormats(s);
        if (remeasure)
            if (JXMMShape* t = s->objToMMShape())
                t->calcLayout();
    }
}

void themeBackground(JXPage* page)
{
    if (page->hasBackground() || page->backgroundKind() > 1)
        return;
    JXPaint fill;
    fill.setSolidColor(JXColor(ThemeStyle::pageBackground(page)));
    page->setFill(fill);
}

} // namespace

void ThemeStyle::resetToTheme(JXShape* shape, quint32 customBits)
{
    if (!shape)
        return;
    dropUserFormats(shape, customBits);
    writeThemeFormats(shape);
    if (JXMMShape* t = shape->objToMMShape())
        t->calcLayout();
}

// ---- effective formats ----------------------------------------------------------

JXPaint JXShape::getFillFormat() const
{
    if ((m_customBits & CustomFill) || !page())
        return shapeFormat().fill;
    const JXMMShape* t = const_cast<JXShape*>(this)->objToMMShape();
    return t ? ThemeStyle::topicStyle(t).fill : ThemeStyle::shapeStyleOf(this).fill;
}

JXLineFormat JXShape::getLineFormat() const
{
    if ((m_customBits & CustomLine) || !page())
        return shapeFormat().line;
    const JXMMShape* t = const_cast<JXShape*>(this)->objToMMShape();
    return t ? ThemeStyle::topicStyle(t).line : ThemeStyle::shapeStyleOf(this).line;
}

JXShadow JXShape::getShadowFormat() const
{
    if ((m_customBits & CustomShadow) || !page())
        return shapeFormat().shadow;
    const JXMMShape* t = const_cast<JXShape*>(this)->objToMMShape();
    return t ? ThemeStyle::topicStyle(t).shadow : ThemeStyle::shapeStyleOf(this).shadow;
}

// ---- items ----------------------------------------------------------------------

void JXItem::applyTheme(Theme* theme, bool cover)
{
    JXShape* s = objToShape();
    JXPage* pg = page();
    if (!s || !pg)
        return;
    // an item follows its page's theme; a theme other than the page's is the
    // page's new theme only through JXPage::applyTheme
    Q_UNUSED(theme)
    if (cover)
        dropUserFormats(s, kAllCustom);
    writeThemeFormats(s);
    if (JXMMShape* t = s->objToMMShape())
        t->calcLayout();
}

void JXMMShape::applyFormatWhenDocking(JXMMShape* topic, JXMMShape* newParent, bool cover)
{
    Q_UNUSED(newParent)
    if (!topic || !topic->page())
        return;
    QVector<JXMMShape*> branch{topic};
    for (int i = 0; i < branch.size(); ++i)
        for (uint id : branch[i]->subIds())
            if (JXMMShape* c = topic->page()->getMMShapeByID(id))
                branch.append(c);
    for (JXMMShape* t : branch)
        t->applyTheme(ThemeStyle::pageTheme(topic->page()), cover);
}

// ---- pages -------------------------------------------------------------------------

void JXPage::applyTheme(unsigned themeId, bool cover)
{
    applyTheme(ThemeManager::instance().themeByID(themeId), cover);
}

void JXPage::applyTheme(Theme* theme, bool cover)
{
    if (!theme)
        return;
    setThemeId(theme->id);
    setColorThemeNo(int(theme->colorId));
    setTextThemeId(theme->textId);
    setRainbowModeValue(qBound(0, theme->rainbow, 3));
    setEffectIndex(theme->effectIndex ? 1 : 0);
    themeBackground(this);
    applyToPage(this, cover, kAllCustom, true);
}

void JXPage::applyThemeColor(unsigned colorThemeNo, bool cover)
{
    if (!ThemeManager::instance().colorThemeByNumber(int(colorThemeNo)))
        return;
    setColorThemeNo(int(colorThemeNo));
    themeBackground(this);
    applyToPage(this, cover, JXShape::CustomFill | JXShape::CustomLine, false);
}

void JXPage::applyThemeText(unsigned textThemeId, bool cover)
{
    if (!ThemeManager::instance().textThemeByID(textThemeId))
        return;
    setTextThemeId(textThemeId);
    applyToPage(this, cover, JXShape::CustomText, true);
}

void JXPage::applyRainbowMode(int mode, bool cover)
{
    setRainbowModeValue(qBound(0, mode, 3));
    applyToPage(this, cover, JXShape::CustomFill, false);
}

bool JXPage::existCustomFormat(bool shapes, bool colours, bool texts) const
{
    quint32 wanted = 0;
    if (shapes)
        wanted |= JXShape::CustomShape | JXShape::CustomShadow;
    if (colours)
        wanted |= JXShape::CustomFill | JXShape::CustomLine;
    if (texts)
        wanted |= JXShape::CustomText;
    for (JXObject* o : this->shapes()) {
        JXShape* s = o->objToShape();
        if (!s)
            continue;
        if (s->customFormatBits() & wanted)
            return true;
        if (colours)
            if (JXMMShape* t = s->objToMMShape())
                if (t->branchFlags() & kOwnBranch)
                    return true;
    }
    return false;
}

bool JXPage::existCustomFontFormat() const
{
    return existCustomFormat(false, false, true);
}
