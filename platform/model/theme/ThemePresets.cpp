// The built-in theme set (our own design), used when no preset files ship.
#include "ThemeManager.h"

namespace {

// Fills the colour slots in the order given, starting at slot 0. The list must not hold more
// entries than the colors array has slots; slots past the end of a shorter list keep their
// default.
ThemeColor colorTheme(quint16 id, const char* name, std::initializer_list<const char*> colors)
{
    ThemeColor c;
    c.id = id;
    c.name = QString::fromLatin1(name);
    int i = 0;
    for (const char* s : colors)
        c.colors[size_t(i++)] = QColor(QString::fromLatin1(s));
    return c;
}

// Only levels 0 and 1 take their size from the caller; the deeper levels use the fixed sizes
// below. No level gets a family of its own, so ThemeText::font() uses the theme's family for all
// of them.
ThemeText textTheme(uint id, const char* name, const char* family, double mainSize, double topicSize,
                    int mainFlags, int topicFlags, int allFlags = 0)
{
    ThemeText t;
    t.id = id;
    t.name = QString::fromLatin1(name);
    t.family = QString::fromLatin1(family);
    const double sizes[ThemeLevel::Count] = {mainSize, topicSize, 13, 12, 14, 12, 13, 11, 12, 12};
    for (int n = 0; n < ThemeLevel::Count; ++n) {
        t.levels[size_t(n)].size = sizes[n];
        t.levels[size_t(n)].flags = allFlags;
    }
    // Added with |= so that the flags meant for all levels survive. With allFlags 8, mainFlags 1
    // and topicFlags 0, level 0 ends up with 9 and level 1 with 8.
    t.levels[0].flags |= mainFlags;
    t.levels[1].flags |= topicFlags;
    return t;
}

// A short list covers all levels because the last style given is repeated. Shape theme 42 names
// five styles, so levels 5 and up get {3, 0, 0}.
ThemeShape shapeTheme(uint id, std::initializer_list<ShapeStyle> levels)
{
    ThemeShape s;
    s.id = id;
    int n = 0;
    ShapeStyle last;
    for (const ShapeStyle& st : levels) {
        s.levels[size_t(n++)] = st;
        last = st;
    }
    for (; n < ThemeLevel::Count; ++n)
        s.levels[size_t(n)] = last;
    return s;
}

// Repeats the last level given, as shapeTheme() does. An invalid background, which all the
// built-in effects pass, makes applyPageFmt() leave the page fill alone.
ThemeEffect effectTheme(uint id, QColor background, std::initializer_list<ThemeEffect::Level> levels)
{
    ThemeEffect e;
    e.id = id;
    e.background = background;
    int n = 0;
    ThemeEffect::Level last;
    for (const auto& l : levels) {
        e.levels[size_t(n++)] = l;
        last = l;
    }
    for (; n < ThemeLevel::Count; ++n)
        e.levels[size_t(n)] = last;
    return e;
}

// The colour, text, shape and effect arguments are ids and not indexes. Nothing is looked up here,
// so a wrong id shows only when the theme is used.
Theme theme(uint id, const char* name, uint color, uint text, uint shape, uint effect, int rainbow = 0,
            int effectIndex = 0)
{
    Theme t;
    t.id = id;
    t.setName(QString::fromLatin1(name));
    t.colorId = color;
    t.textId = text;
    t.shapeId = shape;
    t.effectId = effect;
    t.rainbow = rainbow;
    t.effectIndex = effectIndex;
    return t;
}

} // namespace

// Only appends, so the lists must be empty on entry; loadFrom() sees to that. The ids stay below
// 10000, which keeps presets out of saveCustom(). A shipped file may replace one of these lists
// and leave the others, so its records need the ids that the remaining lists refer to.
void ThemeManager::builtInPresets(ThemeManager& m)
{
    // colours: background, text, main idea, lines, six branch accents
    m.colorThemes.append(colorTheme(1, "Harbor", {"#ffffff", "#1f2933", "#1c4e80", "#4a6572", "#2d7dd2", "#3aa17e",
                                                  "#f29e4c", "#e0546b", "#8e6cc4", "#23b5d3"}));
    m.colorThemes.append(colorTheme(2, "Meadow", {"#fbfdf7", "#22301f", "#2e6b3a", "#5b7553", "#4caf50", "#8bc34a",
                                                  "#c0ca33", "#009688", "#607d3b", "#a1887f"}));
    m.colorThemes.append(colorTheme(3, "Ember", {"#fffaf5", "#3b2418", "#b5361c", "#8a5a44", "#e4572e", "#f3a712",
                                                 "#a8c256", "#29335c", "#db2b39", "#ef8354"}));
    m.colorThemes.append(colorTheme(4, "Slate", {"#f7f8fa", "#202327", "#37414f", "#6b7785", "#56657a", "#7f8c9d",
                                                 "#9aa7b8", "#4c566a", "#88a0b8", "#a3b1c2"}));
    m.colorThemes.append(colorTheme(5, "Orchid", {"#fcf9ff", "#2a1f33", "#5e3a87", "#7b6a8f", "#9b5de5", "#f15bb5",
                                                  "#e0c200", "#00a5e0", "#00c2a8", "#b388eb"}));
    m.colorThemes.append(colorTheme(6, "Citrus", {"#fffef5", "#2f2a12", "#d17a00", "#8a7a3c", "#ffb000", "#fe6100",
                                                  "#dc267f", "#785ef0", "#648fff", "#55a630"}));
    // Dark background with light text. Slots 2 and 4 are the same blue, whose lightness of about
    // 0.62 is just over the 0.6 limit in ThemeColor::applyTextFmt(), so text on it takes slot 1
    // and not pure white.
    m.colorThemes.append(colorTheme(7, "Night", {"#1e2129", "#e6e9ef", "#3d8bfd", "#8a93a6", "#3d8bfd", "#20c997",
                                                 "#ffc107", "#fd7e14", "#e35d6a", "#a78bfa"}));
    m.colorThemes.append(colorTheme(8, "Paper", {"#f6f1e7", "#3a3128", "#7c5a3a", "#9b8b78", "#a0522d", "#6b8e23",
                                                 "#4682b4", "#b8860b", "#8b4513", "#708090"}));

    // The numbers after the two sizes are flags for levels 0 and 1, where 1 means bold. Theme 43
    // adds a last argument for all levels, and its 8 selects the semi-condensed stretch.
    m.textThemes.append(textTheme(40, "Clean", "DejaVu Sans", 22, 16, 1, 0));
    m.textThemes.append(textTheme(41, "Standard", "DejaVu Sans", 20, 15, 1, 1));
    m.textThemes.append(textTheme(42, "Serif", "DejaVu Serif", 22, 16, 1, 0));
    m.textThemes.append(textTheme(43, "Condensed", "DejaVu Sans", 20, 14, 1, 0, 8));
    m.textThemes.append(textTheme(44, "Bold Heads", "DejaVu Sans", 24, 16, 1, 1));

    // shapes: 1 rectangle, 2 rounded, 3 capsule, 4 underline; connectors 0 curve,
    // 1 straight, 2 elbow, 3 rounded elbow, 4 tapered curve
    m.shapeThemes.append(shapeTheme(40, {{1, 2, 0}, {1, 2, 0}, {1, 2, 0}}));
    // Being first in the list, this is also the shape that shapeThemeByID() returns for an unknown
    // id while the built-in list is in use.
    m.shapeThemes.append(shapeTheme(41, {{2, 4, 6}, {2, 0, 0}, {4, 0, 0}, {4, 0, 0}, {2, 0, 0}, {2, 0, 0},
                                         {2, 0, 0}, {2, 0, 0}, {1, 0, 0}, {1, 0, 0}}));
    m.shapeThemes.append(shapeTheme(42, {{3, 4, 8}, {3, 0, 0}, {3, 0, 0}, {4, 0, 0}, {3, 0, 0}}));
    m.shapeThemes.append(shapeTheme(43, {{3, 3, 0}, {4, 3, 0}, {4, 3, 0}}));

    using L = ThemeEffect::Level;
    // Three levels are given, so levels 3 and up repeat the third one. As the first entry it is
    // the fallback of effectThemeByID() too.
    m.effectThemes.append(effectTheme(40, QColor(), {L{0, 1, 2, 0, 1}, L{0, 1, 2, 0, 1}, L{1, 1, 2, 0, 0}}));
    m.effectThemes.append(effectTheme(41, QColor(), {L{0, 0, 10, 0, 1}, L{1, 1.5, 8, 0, 0}, L{2, 1.5, 4, 0, 0},
                                                     L{2, 1, 4, 0, 0}, L{1, 1, 8, 0, 0}, L{1, 1, 6, 0, 0},
                                                     L{1, 1, 6, 0, 0}, L{2, 1.5, 0, 0, 0}, L{1, 1.5, 12, 0, 0},
                                                     L{2, 1.5, 0, 0, 0}}));
    m.effectThemes.append(effectTheme(42, QColor(), {L{3, 0, 12, 1, 1}, L{3, 1, 10, 1, 0}, L{2, 1.5, 4, 0, 0}}));
    m.effectThemes.append(effectTheme(43, QColor(), {L{2, 2.5, 10, 0, 0}, L{2, 2, 8, 0, 0}, L{2, 1.5, 4, 0, 0}}));

    // The order here sets the preset index that indexOf() reports: id 40 is index 0 and id 51 is
    // index 11. Records may be shared, as colour theme 1 is by themes 40, 41 and 49, so a change
    // to one record shows in several themes.
    m.presetThemes.append(theme(40, "Harbor Grid", 1, 40, 40, 40));
    m.presetThemes.append(theme(41, "Ramiflow Classic", 1, 41, 41, 41));
    m.presetThemes.append(theme(42, "Meadow", 2, 41, 42, 41));
    m.presetThemes.append(theme(43, "Ember", 3, 42, 41, 42));
    m.presetThemes.append(theme(44, "Slate Lines", 4, 40, 43, 43));
    m.presetThemes.append(theme(45, "Orchid", 5, 41, 42, 42));
    m.presetThemes.append(theme(46, "Citrus Boxes", 6, 44, 40, 40));
    m.presetThemes.append(theme(47, "Night", 7, 40, 41, 41));
    m.presetThemes.append(theme(48, "Paper", 8, 42, 43, 41));
    // Uses the same four records as theme 41 and sets a rainbow value on top.
    m.presetThemes.append(theme(49, "Rainbow", 1, 41, 41, 41, 1));
    // The trailing numbers are rainbow and effectIndex, so the 0 must be spelled out to reach the
    // second.
    m.presetThemes.append(theme(50, "Sketch", 8, 41, 41, 43, 0, 1));
    m.presetThemes.append(theme(51, "Symmetry", 5, 40, 42, 41, 2));
}
