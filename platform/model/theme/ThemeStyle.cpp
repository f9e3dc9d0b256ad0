/*
 * Works out how a topic, relationship, boundary or summary looks by laying values over each other
 * in a fixed order. The page picks the theme records, themeStyle turns them into a complete style
 * for one level and branch index, and topicStyle and shapeStyleOf then replace the parts whose
 * custom bits are set on the object. Later layers win, so the order of the assignments is the rule
 * of precedence. Styles are built anew on each call and returned by value, so callers may change
 * them without touching the shared theme records.
 */
#include "ThemeStyle.h"

#include "ColorUtil.h"
#include "JXConfig.h"
#include "JXDocument.h"
#include "JXMMShape.h"
#include "JXPage.h"
#include "JXShape.h"
#include "JXText.h"
#include "JXTextFormat.h"
#include "Theme.h"
#include "ThemeManager.h"

#include <algorithm>
#include <cmath>

namespace {

// Topic texts are large: 3 to 1 reads.
constexpr double kReadableContrast = 3.0;

} // namespace

namespace ThemeStyle {

// Tries the page's own theme, then theme 41, then the preset default. A null page starts at 41.
// The result can still be null, which is why the callers here test it.
Theme* pageTheme(const JXPage* page)
{
    ThemeManager& m = ThemeManager::instance();
    Theme* t = page ? m.themeByID(page->themeId()) : nullptr;
    if (!t)
        t = m.themeByID(41);
    if (!t)
        t = m.presetThemes.defaultTheme();
    return t;
}

ThemeColor* pageColors(const JXPage* page)
{
    // A colour theme number above 0 on the page overrides the colours of the page's theme. A
    // number that is not found falls through to the theme instead of giving no colours.
    ThemeManager& m = ThemeManager::instance();
    if (page && page->colorThemeNo() > 0)
        if (ThemeColor* c = m.colorThemeByNumber(page->colorThemeNo()))
            return c;
    Theme* t = pageTheme(page);
    return t ? t->colorTheme() : m.colorThemes.clrThemeAt(0);
}

QColor pageBackground(const JXPage* page)
{
    // An effect theme with a valid background hides slot 0 of the colour theme. An invalid
    // background is the way a theme hands the choice back to the colours.
    Theme* t = pageTheme(page);
    if (t)
        if (ThemeEffect* e = t->effectTheme())
            if (e->background.isValid())
                return e->background;
    ThemeColor* c = pageColors(page);
    return c ? c->colors[0] : QColor(Qt::white);
}

TopicStyle themeStyle(const JXPage* page, int level, int branchIndex)
{
    TopicStyle s;
    Theme* theme = pageTheme(page);
    ThemeColor* colors = pageColors(page);
    ThemeManager& m = ThemeManager::instance();
    // A text theme set on the page goes before the one belonging to the page's theme.
    ThemeText* text = page ? m.textThemeByID(page->textThemeId()) : nullptr;
    if (!text && theme)
        text = theme->textTheme();
    ThemeShape* shape = theme ? theme->shpTheme() : nullptr;
    ThemeEffect* effect = theme ? theme->effectTheme() : nullptr;
    // The level indexes fixed arrays of ten entries below, so it is clamped first: -1 becomes 0
    // and 12 becomes 9.
    level = qBound(0, level, int(ThemeLevel::Count) - 1);

    // A negative branch index counts as 0 here, so the fill gets the first accent. The branch line
    // below treats the same index differently and takes the line colour.
    QColor accent = colors ? (level == ThemeLevel::MainIdea ? colors->colors[2] : colors->accent(std::max(0, branchIndex)))
                           : QColor("#2d7dd2");
    if (level == ThemeLevel::Floating && colors)
        accent = colors->colors[3];
    // The accent look is the starting point that the effect theme then works on. Without an effect
    // theme it is the final fill and line.
    JXShapeFormat fmt;
    fmt.fill.setSolidColor(JXColor(accent));
    fmt.line.setColor(JXColor(accent.darker(110)));
    fmt.line.width = 1;
    // Colours a custom theme fixes for a level give way to rainbow colouring.
    const bool rainbow = page && page->rainbowMode() != 0;
    // Stays at its defaults without an effect theme: invalid colours, width 0, dash and arrow -1.
    // None of the tests on it further down then succeed.
    ThemeEffect::Level fixed;
    if (effect) {
        fixed = effect->levels[size_t(level)];
        if (rainbow) {
            // The effect record is shared by everything using the theme, so the fixed colours are
            // cleared on a copy. Clearing them lets the accent come through.
            ThemeEffect plain = *effect;
            plain.levels[size_t(level)].fillColor = QColor();
            plain.levels[size_t(level)].lineColor = QColor();
            plain.applyShapeFmt(fmt, 0, 0, level, true);
        } else {
            effect->applyShapeFmt(fmt, 0, 0, level, true);
        }
    }
    s.fill = fmt.fill;
    s.line = fmt.line;
    s.shadow = fmt.shadow;
    // Without a shape theme the defaults of ShapeStyle stand: shape 2, connector 0, thickness 0.
    ShapeStyle st;
    if (shape)
        shape->applyShapeTheme(st, 0, 0, level);
    s.shape = st.shape;
    s.connector = st.connector;
    s.thickness = st.thickness;
    s.branchColor = colors ? (branchIndex >= 0 ? colors->accent(branchIndex) : colors->colors[3]) : QColor(Qt::gray);
    s.branchWidth = level <= 1 ? 2.0 : 1.5;
    if (fixed.branchColor.isValid() && !rainbow)
        s.branchColor = fixed.branchColor;
    // Unlike the fixed branch colour, the fixed width, dash and arrow hold in rainbow mode too.
    if (fixed.branchWidth > 0)
        s.branchWidth = fixed.branchWidth;
    if (fixed.branchDash >= 0)
        s.branchDash = fixed.branchDash;
    if (fixed.branchArrow >= 0)
        s.branchArrow = fixed.branchArrow;
    s.font = text ? text->font(level) : QFont(QStringLiteral("DejaVu Sans"), 12);
    // Text colour: readable on the fill.
    QColor behind = s.fill.isNone() ? pageBackground(page) : s.fill.getSolidColor().qColor();
    // A linear gradient is judged by its last stop.
    if (s.fill.type() == JXPaint::Linear && s.fill.stopCount() > 0)
        behind = s.fill.getColorAt(s.fill.stopCount() - 1).qColor();
    // This is the theme's text colour, which is light in a dark colour theme despite the
    // variable's name. On a fill of lightness 0.3, a text colour of lightness 0.1 gives way to
    // white, while one of 0.8 is kept.
    const QColor dark = colors ? colors->colors[1] : QColor(Qt::black);
    s.textColor = behind.lightnessF() < 0.55 ? QColor(Qt::white) : dark;
    if (behind.lightnessF() < 0.55 && dark.lightnessF() > 0.6)
        s.textColor = dark;
    // Where that does not read (a dark colour theme's light text on a pale
    // fill): the theme's text or background colour that does, else black or white.
    if (ColorUtil::contrastRatio(s.textColor, behind) < kReadableContrast) {
        const QColor back = colors ? colors->colors[0] : QColor(Qt::white);
        if (ColorUtil::contrastRatio(dark, behind) >= kReadableContrast)
            s.textColor = dark;
        else if (ColorUtil::contrastRatio(back, behind) >= kReadableContrast)
            s.textColor = back;
        else
            s.textColor = ColorUtil::contrastRatio(Qt::black, behind) > ColorUtil::contrastRatio(Qt::white, behind)
                              ? QColor(Qt::black)
                              : QColor(Qt::white);
    }
    // A text colour fixed by the theme comes last and is taken as it is, without the contrast
    // test.
    if (fixed.textColor.isValid())
        s.textColor = fixed.textColor;
    return s;
}

static int branchIndexOf(const JXMMShape* t, int rainbowMode)
{
    // With rainbow mode off the index is still looked up, as if in mode 1, but only its sign is
    // kept: 3 becomes 0 and -1 stays -1. All branches then share the first accent.
    if (t->type() == JXKind::MainIdea)
        return -1;
    const int i = t->levelIndexRainbow(rainbowMode == 0 ? 1 : rainbowMode);
    if (rainbowMode == 0)
        return i < 0 ? -1 : 0;
    return i;
}

QFont topicFont(const JXMMShape* topic)
{
    // Builds the font in layers: the text theme's font for the level, the configured family, then
    // the topic's own settings. With no text theme at all, the topic's own format gives the whole
    // font.
    if (!topic)
        return QFont();
    const JXPage* page = topic->page();
    ThemeManager& m = ThemeManager::instance();
    ThemeText* text = page ? m.textThemeByID(page->textThemeId()) : nullptr;
    if (!text)
        if (Theme* th = pageTheme(page))
            text = th->textTheme();
    if (!text)
        return topic->getTextFormat().font();
    QFont f = text->font(topic->levelIndexTheme());
    // The configured default font stands in for the theme's.
    if (const JXConfig* c = JXDocument::s_config)
        if (c->useDefaultFont && !c->defaultFontFamily.isEmpty())
            f.setFamily(c->defaultFontFamily);
    // Character settings the user made on the whole text win over the theme.
    const JXTextFormat& own = topic->text()->textFormat();
    // Each test asks whether the property is present, not what its value is. A user's "not italic"
    // therefore beats an italic theme, while an absent property leaves the theme's value alone.
    if (own.charFormat.hasProperty(QTextFormat::FontPointSize))
        f.setPointSizeF(own.pointSize());
    if (own.charFormat.hasProperty(QTextFormat::FontFamily) && !own.family().isEmpty())
        f.setFamily(own.family());
    // A weight of 75 or more turns bold on, and a lower one turns the theme's bold off.
    if (own.charFormat.hasProperty(QTextFormat::FontWeight))
        f.setBold(own.weight() >= 75);
    if (own.charFormat.hasProperty(QTextFormat::FontItalic))
        f.setItalic(own.italic());
    if (own.charFormat.hasProperty(QTextFormat::TextUnderlineStyle))
        f.setUnderline(own.underline());
    if (own.charFormat.hasProperty(QTextFormat::FontStrikeOut))
        f.setStrikeOut(own.strikeOut());
    return f;
}

int topicShape(const JXMMShape* t)
{
    // Gives the same shape as topicStyle without building the colours and fonts, so the two must
    // keep the same order: the custom shape first, then the shape theme at the clamped level.
    if (t->customFormatBits() & JXShape::CustomShape)
        return t->shapeStyleForUI();
    const Theme* theme = pageTheme(t->page());
    const ThemeShape* shape = theme ? theme->shpTheme() : nullptr;
    ShapeStyle st;
    if (shape)
        shape->applyShapeTheme(st, 0, 0, qBound(0, t->levelIndexTheme(), int(ThemeLevel::Count) - 1));
    return st.shape;
}

TopicStyle topicThemeStyle(const JXMMShape* t)
{
    // A topic without a page counts as rainbow mode 0.
    const JXPage* page = t->page();
    return themeStyle(page, t->levelIndexTheme(), branchIndexOf(t, page ? page->rainbowMode() : 0));
}

int branchIndex(const JXMMShape* t)
{
    const JXPage* page = t->page();
    return branchIndexOf(t, page ? page->rainbowMode() : 0);
}

BranchStyle branchStyle(const JXMMShape* t, const TopicStyle& theme)
{
    BranchStyle b{theme.connector, theme.thickness, theme.branchColor, theme.branchWidth, theme.branchDash,
                  theme.branchArrow};
    // The connector is looked up in three steps: the topic's own, the one set on its top-level
    // topic, then the theme's. A topic without a parent skips the second step.
    if (t->branchFlags() & kOwnConnectorStyle)
        b.connector = t->connectorStyle();
    else if (t->parentShape())
        if (const JXMMShape* root = t->topLevelMMShape2())
            if (root->branchFlags() & kOwnConnectorStyle)
                b.connector = root->connectorStyle();
    // The flags decide, not the values, so an own dash of 0 still replaces a theme dash of 2.
    const quint32 bf = t->branchFlags();
    if (bf & JXMMShape::OwnColor)
        b.color = t->branchColor().qColor();
    if (bf & JXMMShape::OwnWeight)
        b.width = t->branchWeight();
    if (bf & JXMMShape::OwnDash)
        b.dash = t->branchDash();
    if (bf & JXMMShape::OwnArrow)
        b.arrow = t->branchArrow();
    // Thickness has no flag: a value above 0 counts as set, and 0 keeps the theme's.
    if (t->branchThickness() > 0)
        b.thickness = t->branchThickness();
    return b;
}

TopicStyle topicStyle(const JXMMShape* t)
{
    const JXPage* page = t->page();
    TopicStyle s = themeStyle(page, t->levelIndexTheme(), branchIndex(t));
    const quint32 bits = t->customFormatBits();
    const JXShapeFormat& own = t->shapeFormat();
    if (bits & JXShape::CustomFill)
        s.fill = own.fill;
    if (bits & JXShape::CustomLine)
        s.line = own.line;
    if (bits & JXShape::CustomShadow)
        s.shadow = own.shadow;
    if (bits & JXShape::CustomShape)
        s.shape = t->shapeStyleForUI();
    // At this point the branch fields of s still hold the theme's values, which branchStyle needs
    // as its base. Its results are then written back over them.
    const BranchStyle b = branchStyle(t, s);
    s.connector = b.connector;
    s.thickness = b.thickness;
    s.branchColor = b.color;
    s.branchWidth = b.width;
    s.branchDash = b.dash;
    s.branchArrow = b.arrow;
    s.font = topicFont(t);
    const JXTextFormat& tf = t->text()->textFormat();
    // Both conditions are needed: a valid colour without the foreground property is not a user's
    // choice, and the theme's text colour stays.
    if (tf.textColor.isValid() && (tf.charFormat.hasProperty(QTextFormat::ForegroundBrush)))
        s.textColor = tf.textColor.qColor();
    return s;
}

TopicStyle shapeThemeStyleOf(const JXShape* shape)
{
    const JXPage* page = shape->page();
    // Anything that is neither a boundary nor a summary is styled at the relationship level.
    int level = ThemeLevel::Relationship;
    if (shape->type() == JXKind::Boundary)
        level = ThemeLevel::Boundary;
    else if (shape->type() == JXKind::Summary)
        level = ThemeLevel::Summary;
    TopicStyle s = themeStyle(page, level, -1);
    ThemeColor* colors = pageColors(page);
    const QColor line = colors ? colors->colors[3] : QColor(Qt::gray);
    // Replaces the line colour and width that themeStyle produced, including what the effect theme
    // gave. That is why the effect's fixed values are applied once more below.
    s.line.setColor(JXColor(line));
    s.line.width = 1.5f;
    if (shape->type() == JXKind::Relationship) {
        s.line.dash = 2;
        s.line.endArrow.type = 1;
        s.fill.setNone();
    } else if (shape->type() == JXKind::Boundary) {
        QColor f = line;
        // 28 of 255 is about 11% opacity, so what lies under the boundary shows through.
        f.setAlpha(28);
        s.fill.setSolidColor(JXColor(f));
        s.line.dash = 3;
    } else {
        s.fill.setNone();
    }
    if (Theme* theme = pageTheme(page))
        if (ThemeEffect* effect = theme->effectTheme()) {
            const ThemeEffect::Level& fixed = effect->levels[size_t(level)];
            if (fixed.lineColor.isValid())
                s.line.setColor(JXColor(fixed.lineColor));
            // 0 means the theme fixes no dash, and the value chosen above for the kind of shape
            // stays.
            if (fixed.lineDash > 0)
                s.line.dash = fixed.lineDash;
            if (fixed.fillColor.isValid())
                s.fill.setSolidColor(JXColor(fixed.fillColor));
        }
    s.shape = shape->type() == JXKind::Boundary ? 2 : 1;
    return s;
}

TopicStyle shapeStyleOf(const JXShape* shape)
{
    TopicStyle s = shapeThemeStyleOf(shape);
    const quint32 bits = shape->customFormatBits();
    // Fill and line are replaced whole. A custom line therefore brings its own dash and arrows,
    // and nothing of the theme's line remains.
    if (bits & JXShape::CustomFill)
        s.fill = shape->shapeFormat().fill;
    if (bits & JXShape::CustomLine)
        s.line = shape->shapeFormat().line;
    if (bits & JXShape::CustomShape)
        s.shape = shape->shapeStyleForUI();
    return s;
}

} // namespace ThemeStyle
