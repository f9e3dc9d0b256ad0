// A custom theme from the look of a page: the theme editor's sample map is
// styled by the user and saved as a theme.
#include "JXMMShape.h"
#include "JXPage.h"
#include "JXShadow.h"
#include "JXShape.h"
#include "MapPainter.h"
#include "PageEngine.h"
#include "Theme.h"
#include "ThemeManager.h"
#include "ThemeStyle.h"

#include <array>

namespace {

// Relationships, boundaries and summaries have fixed levels by type; a topic supplies its own.
// Other shapes give -1, which the caller's range test drops.
int levelOf(const JXShape* s)
{
    switch (s->type()) {
    case JXKind::Relationship: return ThemeLevel::Relationship;
    case JXKind::Boundary: return ThemeLevel::Boundary;
    case JXKind::Summary: return ThemeLevel::Summary;
    default: break;
    }
    if (const JXMMShape* t = const_cast<JXShape*>(s)->objToMMShape())
        return t->levelIndexTheme();
    return -1;
}

// The preset (0-23) a shadow came from, 0 when it matches none.
int shadowPreset(const JXShadow& shadow)
{
    if (shadow.isNone())
        return 0;
    // Colour is not compared, so a recoloured preset is still recognised, and the lowest matching
    // number wins. Adding 1 to both sides is needed because qFuzzyCompare works relatively and
    // fails when one value is exactly 0.
    for (int preset = 1; preset <= 23; ++preset) {
        JXShadow p;
        p.setPreShadow(preset);
        if (p.kind == shadow.kind && p.size == shadow.size
            && qFuzzyCompare(p.xOffset + 1, shadow.xOffset + 1) && qFuzzyCompare(p.yOffset + 1, shadow.yOffset + 1)
            && qFuzzyCompare(p.blur + 1, shadow.blur + 1))
            return preset;
    }
    // A visible shadow that equals no preset still gets one according to its kind: 1 for kind 1,
    // 10 for kind 2, 19 otherwise. Zero is returned only for no shadow.
    return shadow.kind == 1 ? 1 : shadow.kind == 2 ? 10 : 19;
}

} // namespace

QVector<JXOpeObject*> JXPage::getObjectsAt(QPointF pt, double tolerance) const
{
    QVector<JXOpeObject*> out;
    auto* self = const_cast<JXPage*>(this);
    // The grid is queried by position, so the layout has to be up to date first.
    MapPainter::ensureLaidOut(self);
    for (void* h : PageEngine::of(self)->grid.at(pt, tolerance)) {
        // The grid hands out untyped pointers. The cast holds only if they were stored as
        // JXOpeObject pointers.
        auto* o = static_cast<JXOpeObject*>(h);
        if (!(o->opeFlags() & (JXOpeObject::DragPreview | JXOpeObject::Hidden)))
            out.append(o);
    }
    return out;
}

// Overwrites the custom theme with the given id if there is one, otherwise adds a new theme.
// Returns the stored theme, or null without a page or when adding fails.
Theme* JXPage::generateThemeFromShape(JXPage* page, unsigned themeId, bool withBackground, bool)
{
    if (!page)
        return nullptr;
    ThemeManager& m = ThemeManager::instance();
    Theme* existing = themeId > 10000 ? m.customThemes.themeByID(themeId) : nullptr;
    Theme* base = ThemeStyle::pageTheme(page);

    // First object of every level.
    std::array<JXShape*, ThemeLevel::Count> sample{};
    for (JXObject* o : page->shapes()) {
        JXShape* s = o->objToShape();
        if (!s || s->type() == JXKind::Trace)
            continue;
        const int level = levelOf(s);
        if (level >= 0 && level < ThemeLevel::Count && !sample[size_t(level)])
            sample[size_t(level)] = s;
    }

    // Starting from a copy means that levels with no object on the page keep the values of the
    // earlier theme. The id is cleared for a new theme so that it does not carry the base theme's
    // id.
    Theme theme = existing ? *existing : (base ? *base : Theme());
    if (!existing)
        theme.id = 0;
    ThemeText text;
    // The page can use a text theme other than the one its theme names, so the page's choice comes
    // first.
    if (ThemeText* t = m.textThemeByID(page->textThemeId()))
        text = *t;
    else if (ThemeText* t = base ? base->textTheme() : nullptr)
        text = *t;
    ThemeShape shape;
    if (ThemeShape* s = base ? base->shpTheme() : nullptr)
        shape = *s;
    ThemeEffect effect;
    if (ThemeEffect* e = base ? base->effectTheme() : nullptr)
        effect = *e;

    for (int level = 0; level < ThemeLevel::Count; ++level) {
        JXShape* s = sample[size_t(level)];
        if (!s)
            continue;
        JXMMShape* t = s->objToMMShape();
        const TopicStyle st = t ? ThemeStyle::topicStyle(t) : ThemeStyle::shapeStyleOf(s);
        // These references point into the local copies; the manager's records are not touched
        // until the parts are stored at the end.
        ThemeEffect::Level& e = effect.levels[size_t(level)];
        e.fillMode = st.fill.isNone() ? 2 : st.fill.type() == JXPaint::Linear ? 3 : 0;
        // A gradient is reduced to the colour of its last stop: with three stops, index 2. A
        // linear fill without stops falls through to the solid colour.
        e.fillColor = st.fill.isNone() ? QColor()
                      : st.fill.type() == JXPaint::Linear && st.fill.stopCount() > 0
                          ? st.fill.getColorAt(st.fill.stopCount() - 1).qColor()
                          : st.fill.getSolidColor().qColor();
        e.lineMode = st.line.paint.isNone() ? 1 : 0;
        e.lineColor = st.line.paint.isNone() ? QColor() : st.line.getColor().qColor();
        e.lineWidth = st.line.width;
        e.lineDash = st.line.dash;
        e.cornerRadius = st.line.cornerRadius;
        e.shadow = shadowPreset(st.shadow);
        ShapeStyle& look = shape.levels[size_t(level)];
        look.shape = st.shape;
        // Branch, font and text colour values exist for topics only. For relationships, boundaries
        // and summaries these fields keep what the base parts held.
        if (t) {
            e.branchColor = st.branchColor;
            e.branchWidth = st.branchWidth;
            e.branchDash = st.branchDash;
            e.branchArrow = st.branchArrow;
            e.textColor = st.textColor;
            look.connector = st.connector;
            look.thickness = st.thickness;
            const QFont f = ThemeStyle::topicFont(t);
            ThemeText::Level& l = text.levels[size_t(level)];
            l.family = f.family();
            l.size = f.pointSizeF();
            // Bold adds 1, italic 2 and underline 4, while bit 8 is carried over from the copied
            // level. Bold and underlined text with that bit set gives 1 + 4 + 8 = 13.
            l.flags = (f.bold() ? 1 : 0) | (f.italic() ? 2 : 0) | (f.underline() ? 4 : 0)
                      | (text.levels[size_t(level)].flags & 8);
        }
    }
    if (withBackground) {
        const JXPaint& fill = page->fill();
        if (fill.type() == JXPaint::Solid)
            effect.background = fill.getSolidColor().qColor();
        // Picture 7 is stored as 107; any other fill gives 1. Without withBackground the copied
        // theme's value stays.
        theme.background = fill.type() == JXPaint::Picture && fill.pictureNumber() > 0 ? 100 + fill.pictureNumber() : 1;
    }
    theme.colorId = uint(qMax(1, page->colorThemeNo()));
    theme.rainbow = page->rainbowMode();
    theme.effectIndex = page->effectIndex();

    Theme* saved = existing;
    if (saved) {
        const QString name = saved->name();
        *saved = theme;
        saved->setName(name);
    } else {
        // Nothing has been written to the part lists yet, so a failure here leaves them unchanged.
        // The returned pointer stays usable below because the later appends go to other lists.
        saved = m.addCustomTheme(theme);
        if (!saved)
            return nullptr;
    }
    // The parts take the theme's id: they belong to it alone.
    const uint id = saved->id;
    // The new id separates the copies from the base records, which remain as they were. The source
    // XML elements are cleared so that those of the base parts are not carried along.
    text.id = id;
    text.name = saved->name();
    text.raw = QDomElement();
    shape.id = id;
    shape.raw = QDomElement();
    effect.id = id;
    effect.raw = QDomElement();
    // A part with this id exists when a generated theme is saved again, and it is then replaced
    // instead of duplicated.
    if (ThemeText* t = m.customTexts.byID(id))
        *t = text;
    else
        m.customTexts.append(text);
    if (ThemeShape* s = m.shapeThemes.byID(id))
        *s = shape;
    else
        m.shapeThemes.append(shape);
    if (ThemeEffect* e = m.effectThemes.byID(id))
        *e = effect;
    else
        m.effectThemes.append(effect);
    saved->textId = id;
    saved->shapeId = id;
    saved->effectId = id;
    saved->raw = QDomElement();
    return saved;
}
