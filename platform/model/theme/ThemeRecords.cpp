/*
 * Stores the colour, text, shape and effect records of themes, reads and writes their XML lists,
 * and applies single records to paints, shapes and text. Each list's parse() replaces its content
 * only once the document has loaded, and keeps the source element in raw, which save() passes to
 * ThemeXml::element(). The mergeXml() methods instead lay custom records from a package folder
 * over the existing list. When a shape is formatted, its colour has to be in place before
 * ThemeEffect runs, because the effect derives tints and gradients from the current fill.
 */
#include "ThemeRecords.h"

#include "JXFilePathManager.h"
#include "JXPaint.h"
#include "JXShapeFormat.h"
#include "JXTextFormat.h"
#include "ThemeXml.h"

#include <QSaveFile>

QVector<QColor> ThemeColors::s_colorPool;

// ---------------------------------------------------------------------------
// ThemeColor

QVector<QColor> ThemeColor::standardColors()
{
    // The position in this list is part of the index that panelColorIndex() returns, so reordering
    // the entries changes the meaning of such indexes.
    static const QVector<QColor> c = {QColor("#c00000"), QColor("#ff0000"), QColor("#ffc000"),
                                      QColor("#ffff00"), QColor("#92d050"), QColor("#00b050"),
                                      QColor("#00b0f0"), QColor("#0070c0"), QColor("#002060"),
                                      QColor("#7030a0"), QColor("#000000"), QColor("#ffffff")};
    return c;
}

// Panel columns 0-9: the ten theme colours, 10 white, 11 black; row 0 the
// colour, rows 1-3 tints 80/60/40 %, rows 4-6 shades 25/50/75 %.
QColor ThemeColor::getColorByPos(int col, int row) const
{
    // Out-of-range positions are clamped to the nearest edge of the panel, so column 15 reads as
    // 11 and row -1 as 0.
    col = qBound(0, col, 11);
    row = qBound(0, row, 6);
    QColor base = col == 10 ? QColor(Qt::white) : col == 11 ? QColor(Qt::black) : colors[size_t(col)];
    // A slot without a usable colour shows as gray, so the panel has no empty cell.
    if (!base.isValid())
        base = Qt::gray;
    // Indexed by row: positive values lighten and negative ones darken, while row 0 leaves the
    // colour as it is.
    static const int tints[7] = {0, 80, 60, 40, -25, -50, -75};
    // White cannot get lighter, so its rows bypass the table and darken step by step: row 1 gives
    // -15, row 6 gives -65.
    if (col == 10 && row > 0) // white only darkens
        return JXColor::tinted(base, -(5 + row * 10));
    return JXColor::tinted(base, tints[row]);
}

// Searches the panel row by row and then the standard colours, and returns the first match, so the
// lowest index wins when two cells look the same. Alpha plays no part, because rgb() drops it. Row
// 2, column 4 gives 2 * 12 + 4 = 28.
int ThemeColor::panelColorIndex(const QColor& c) const
{
    const QRgb want = c.rgb();
    for (int row = 0; row < 7; ++row)
        for (int col = 0; col < 12; ++col)
            if (getColorByPos(col, row).rgb() == want)
                return row * 12 + col;
    const QVector<QColor> std = standardColors();
    // The panel takes up indexes 0 to 83 (7 rows of 12), so the standard colours follow from 84 to
    // 95.
    for (int i = 0; i < std.size(); ++i)
        if (std[i].rgb() == want)
            return 84 + i;
    return -1;
}

// A negative index stands for no branch and gives the main idea colour. Other indexes cycle
// through the six accents in slots 4 to 9, so branch 7 gives 4 + 7 % 6 = slot 5.
QColor ThemeColor::accent(int branchIndex) const
{
    if (branchIndex < 0)
        return colors[2];
    return colors[size_t(4 + branchIndex % 6)];
}

void ThemeColor::applyFillFmt(JXPaint& paint) const
{
    // Colours that carry a theme slot take this theme's colour of the slot,
    // keeping their tint and alpha; other colours and the paint's kind stay.
    for (int i = 0; i < paint.stopCount(); ++i) {
        JXColor c = paint.getColorAt(i);
        // A stop is left unchanged if it has no theme slot, if the slot is out of range, or if
        // this theme has no valid colour for it.
        const int slot = c.themeSlot();
        if (slot < 0 || slot >= int(colors.size()) || !colors[size_t(slot)].isValid())
            continue;
        // Alpha is read before the colour is replaced and put back afterwards, so the new theme
        // colour cannot change it.
        const int alpha = c.alpha();
        c.setThemeColor(slot, colors[size_t(slot)], c.tint());
        c.setAlpha(alpha);
        // The colour was fetched as a local copy, so the change takes effect only when it is
        // written back to the stop.
        paint.setColorAt(i, c);
    }
}

// Gives the shape the accent of its branch. Without cover, a shape that has no fill stays
// unfilled; otherwise the fill becomes solid, even if it was a gradient. The line is recoloured in
// both cases, slightly darker than the fill so that the edge stays visible.
void ThemeColor::applyShapeFmt(JXShapeFormat& fmt, int rainbowIndex, bool cover) const
{
    const QColor c = accent(rainbowIndex);
    if (cover || fmt.fill.isNone() == false)
        fmt.fill.setSolidColor(JXColor(c));
    fmt.line.setColor(JXColor(c.darker(115)));
}

// Chooses a text colour that can be read on the fill of the level. Deeper levels take the theme's
// text colour from slot 1.
void ThemeColor::applyTextFmt(JXTextFormat& fmt, int level, bool) const
{
    QColor text = colors[1];
    if (level == ThemeLevel::MainIdea || level == ThemeLevel::MainTopic) {
        // light text on a strong fill
        const QColor fill = level == ThemeLevel::MainIdea ? colors[2] : colors[4];
        // Below a lightness of 0.6 the fill counts as dark and gets white text. The main idea
        // colour #1c4e80 has (28 + 128) / 510, about 0.31, and so takes white.
        text = fill.lightnessF() < 0.6 ? QColor(Qt::white) : colors[1];
    }
    // The same colour is stored in three places of the format, and they have to stay in step.
    fmt.textColor = JXColor(text);
    fmt.foreground = text;
    fmt.charFormat.setForeground(text);
}

// Gives the first entry with this id, or nullptr. The pointer leads into the list itself, so
// changes through it are kept, but it must not outlive a parse(), which clears the list.
ThemeColor* ThemeColors::clrThemeByID(int id)
{
    for (auto& c : m_list)
        if (c.id == id)
            return &c;
    return nullptr;
}

bool ThemeColors::parse(const QString& path)
{
    QDomDocument doc;
    if (!JXFilePathManager::loadXmlFile(doc, path))
        return false;
    // Cleared only after the document has loaded, so an unreadable file leaves the old entries in
    // place.
    m_list.clear();
    for (QDomElement e = doc.documentElement().firstChildElement("colorTheme"); !e.isNull();
         e = e.nextSiblingElement("colorTheme")) {
        ThemeColor c;
        c.id = quint16(e.attribute("id").toUInt());
        c.name = e.attribute("name");
        // Spaces, commas and semicolons all separate colours, in any mix, and empty parts are
        // dropped.
        const QStringList cols = e.attribute("colors").split(QRegExp("[\\s,;]+"), Qt::SkipEmptyParts);
        // Reads ten slots whatever the file holds: missing colours become mid gray and surplus
        // ones are ignored.
        for (int i = 0; i < 10; ++i)
            c.colors[size_t(i)] = QColor(cols.value(i, "#808080"));
        c.raw = e;
        m_list.append(c);
    }
    return true;
}

bool ThemeColors::save(const QString& path) const
{
    QDomDocument doc;
    QDomElement root = doc.createElement("colorThemes");
    doc.appendChild(root);
    for (const auto& c : m_list) {
        QDomElement e = ThemeXml::element(doc, c.raw, "colorTheme");
        e.setAttribute("id", c.id);
        e.setAttribute("name", c.name);
        // Written in slot order and joined by spaces, which parse() splits again. name() gives
        // #rrggbb, so alpha is not stored.
        QStringList cols;
        for (const QColor& q : c.colors)
            cols << q.name();
        e.setAttribute("colors", cols.join(' '));
        root.appendChild(e);
    }
    return ThemeXml::write(doc, path);
}

// ---------------------------------------------------------------------------
// ThemeText

QFont ThemeText::font(int level) const
{
    // A level beyond the range uses the nearest existing one.
    const size_t at = size_t(qBound(0, level, int(ThemeLevel::Count) - 1));
    const Level& l = levels[at];
    MadeFont& made = m_made[at];
    const QString& wanted = l.family.isEmpty() ? family : l.family;
    // Building a QFont for every call is avoided by keeping the last one made for each level. It
    // is reused as long as family, size and flags are unchanged, so edits to a level take effect
    // without an explicit reset.
    if (made.flags == l.flags && made.size == l.size && made.family == wanted)
        return made.font;
    QFont f(wanted);
    // A size of zero or less falls back to 12 points.
    f.setPointSizeF(l.size > 0 ? l.size : 12);
    // The flags are bits: 1 bold, 2 italic, 4 underline, 8 semi-condensed. A value of 9 is
    // therefore bold and semi-condensed.
    f.setBold(l.flags & 1);
    f.setItalic(l.flags & 2);
    f.setUnderline(l.flags & 4);
    if (l.flags & 8)
        f.setStretch(QFont::SemiCondensed);
    // The requested size is stored, not the fallback of 12; otherwise a level with size 0 would
    // never match the check above.
    made = {wanted, l.size, l.flags, f};
    return f;
}

// Sets family, size, weight, italic and underline only; the text colour comes from
// ThemeColor::applyTextFmt().
void ThemeText::applyTextFmt(JXTextFormat& fmt, int, int level, bool) const
{
    const QFont f = font(level);
    fmt.charFormat.setFontFamily(f.family());
    fmt.charFormat.setFontPointSize(f.pointSizeF());
    fmt.charFormat.setFontWeight(f.bold() ? QFont::Bold : QFont::Normal);
    fmt.charFormat.setFontItalic(f.italic());
    fmt.charFormat.setFontUnderline(f.underline());
}

ThemeText* ThemeTexts::byID(uint id)
{
    for (auto& t : m_list)
        if (t.id == id)
            return &t;
    return nullptr;
}

// Takes a list position and not an id. A position outside the list changes nothing and gives
// false.
bool ThemeTexts::remove(int i)
{
    if (i < 0 || i >= m_list.size())
        return false;
    m_list.remove(i);
    return true;
}

// Levels that the element does not mention keep the defaults of a new ThemeText.
static void readTextTheme(const QDomElement& e, ThemeText& t)
{
    t.id = e.attribute("id").toUInt();
    t.name = e.attribute("name");
    t.family = e.attribute("family");
    t.tag = e.attribute("tag");
    for (QDomElement l = e.firstChildElement("level"); !l.isNull(); l = l.nextSiblingElement("level")) {
        // A missing or unreadable number becomes 0 and so addresses the first level; numbers
        // outside the range are skipped.
        const int n = l.attribute("n").toInt();
        if (n < 0 || n >= ThemeLevel::Count)
            continue;
        auto& lv = t.levels[size_t(n)];
        lv.family = l.attribute("family");
        lv.size = l.attribute("size", "12").toDouble();
        lv.flags = l.attribute("flags").toInt();
    }
    t.raw = e;
}

bool ThemeTexts::parse(const QString& path)
{
    QDomDocument doc;
    if (!JXFilePathManager::loadXmlFile(doc, path))
        return false;
    m_list.clear();
    for (QDomElement e = doc.documentElement().firstChildElement("textTheme"); !e.isNull();
         e = e.nextSiblingElement("textTheme")) {
        ThemeText t;
        readTextTheme(e, t);
        m_list.append(t);
    }
    return true;
}

bool ThemeTexts::save(const QString& path) const
{
    QDomDocument doc;
    QDomElement root = doc.createElement("textThemes");
    doc.appendChild(root);
    for (const auto& t : m_list) {
        QDomElement e = ThemeXml::element(doc, t.raw, "textTheme");
        e.setAttribute("id", t.id);
        e.setAttribute("name", t.name);
        e.setAttribute("family", t.family);
        if (!t.tag.isEmpty())
            e.setAttribute("tag", t.tag);
        // Any level elements already under the element have to go first, or the ones added below
        // would stand next to them and each level would appear twice.
        ThemeXml::removeChildren(e, "level");
        for (int n = 0; n < ThemeLevel::Count; ++n) {
            QDomElement l = doc.createElement("level");
            l.setAttribute("n", n);
            l.setAttribute("family", t.levels[size_t(n)].family);
            l.setAttribute("size", t.levels[size_t(n)].size);
            l.setAttribute("flags", t.levels[size_t(n)].flags);
            e.appendChild(l);
        }
        root.appendChild(e);
    }
    return ThemeXml::write(doc, path);
}

// Brings in the custom texts of a package folder. A known id is overwritten with the package's
// record, unlike in adoptCustomTheme(), which keeps its own. The result is true once the file is
// accepted and parsed, even if it holds no custom record.
bool ThemeTexts::mergeXml(const QString& folder, const QString& tag)
{
    ThemeTexts other;
    const QString path = folder + "/PresetThemeTexts.xml";
    // The acceptance check has to come first, since parse() should see only files that pass it.
    if (!ThemeXml::isAcceptedPackageList(path) || !other.parse(path))
        return false;
    for (auto t : other.m_list) {
        // Only the last 11 characters of the tag are kept. The loop works on copies because of
        // this change.
        t.tag = tag.right(11);
        // Preset ids are skipped so that a package cannot replace the shipped themes.
        if (!ThemeXml::isCustomId(t.id))
            continue;
        if (ThemeText* mine = byID(t.id))
            *mine = t;
        else
            m_list.append(t);
    }
    return true;
}

// ---------------------------------------------------------------------------
// ThemeShape

void ThemeShape::applyShapeTheme(ShapeStyle& style, int, int, int level) const
{
    // Overwrites the whole style, so values set earlier on it are lost. The two unnamed arguments
    // have no influence.
    style = levels[size_t(qBound(0, level, int(ThemeLevel::Count) - 1))];
}

ThemeShape* ThemeShapes::byID(uint id)
{
    for (auto& s : m_list)
        if (s.id == id)
            return &s;
    return nullptr;
}

bool ThemeShapes::remove(int i)
{
    if (i < 0 || i >= m_list.size())
        return false;
    m_list.remove(i);
    return true;
}

bool ThemeShapes::parse(const QString& path)
{
    QDomDocument doc;
    if (!JXFilePathManager::loadXmlFile(doc, path))
        return false;
    m_list.clear();
    for (QDomElement e = doc.documentElement().firstChildElement("shapeTheme"); !e.isNull();
         e = e.nextSiblingElement("shapeTheme")) {
        ThemeShape s;
        s.id = e.attribute("id").toUInt();
        s.tag = e.attribute("tag");
        for (QDomElement l = e.firstChildElement("level"); !l.isNull(); l = l.nextSiblingElement("level")) {
            const int n = l.attribute("n").toInt();
            if (n < 0 || n >= ThemeLevel::Count)
                continue;
            auto& st = s.levels[size_t(n)];
            // Missing attributes give a rounded shape (2), a curved connector (0) and thickness 0.
            st.shape = l.attribute("shape", "2").toInt();
            st.connector = l.attribute("connector", "0").toInt();
            st.thickness = l.attribute("thickness", "0").toDouble();
        }
        s.raw = e;
        m_list.append(s);
    }
    return true;
}

bool ThemeShapes::save(const QString& path) const
{
    QDomDocument doc;
    QDomElement root = doc.createElement("shapeThemes");
    doc.appendChild(root);
    for (const auto& s : m_list) {
        QDomElement e = ThemeXml::element(doc, s.raw, "shapeTheme");
        e.setAttribute("id", s.id);
        if (!s.tag.isEmpty())
            e.setAttribute("tag", s.tag);
        ThemeXml::removeChildren(e, "level");
        // Writes every level, including those that were filled by repeating or by default, so a
        // saved theme no longer depends on the defaults used in parse().
        for (int n = 0; n < ThemeLevel::Count; ++n) {
            QDomElement l = doc.createElement("level");
            l.setAttribute("n", n);
            l.setAttribute("shape", s.levels[size_t(n)].shape);
            l.setAttribute("connector", s.levels[size_t(n)].connector);
            l.setAttribute("thickness", s.levels[size_t(n)].thickness);
            e.appendChild(l);
        }
        root.appendChild(e);
    }
    return ThemeXml::write(doc, path);
}

// Works like ThemeTexts::mergeXml(), except that each record keeps the tag found in the file.
bool ThemeShapes::mergeXml(const QString& folder)
{
    ThemeShapes other;
    const QString path = folder + "/PresetThemeShape.xml";
    if (!ThemeXml::isAcceptedPackageList(path) || !other.parse(path))
        return false;
    for (const auto& s : other.m_list) {
        if (!ThemeXml::isCustomId(s.id))
            continue;
        if (ThemeShape* mine = byID(s.id))
            *mine = s;
        else
            m_list.append(s);
    }
    return true;
}

// ---------------------------------------------------------------------------
// ThemeEffect

void ThemeEffect::applyPageFmt(JXShapeFormat& fmt, bool) const
{
    // An invalid background means the effect has none, and the page keeps its fill.
    if (background.isValid())
        fmt.fill.setSolidColor(JXColor(background));
}

void ThemeEffect::applyShapeFmt(JXShapeFormat& fmt, int, int, int level, bool) const
{
    const Level& l = levels[size_t(qBound(0, level, int(ThemeLevel::Count) - 1))];
    // A fill colour of the effect goes in before the base is read below, so the modes work from it
    // and not from the earlier colour.
    if (l.fillColor.isValid())
        fmt.fill.setSolidColor(JXColor(l.fillColor));
    const JXColor base = fmt.fill.getSolidColor();
    // Mode 1 lightens the fill, 2 removes it and 3 turns it into a gradient. Any other value keeps
    // the fill as it is.
    switch (l.fillMode) {
    case 1: {
        JXColor light = base;
        light.modifyTint(70);
        fmt.fill.setSolidColor(light);
        break;
    }
    case 2:
        fmt.fill.setNone();
        break;
    case 3: {
        JXColor top = base;
        top.modifyTint(40);
        // Colours and positions pair up by index: the lighter tint sits at 0 and the base colour
        // at 1.
        const JXColor cols[2] = {top, base};
        const float pos[2] = {0.f, 1.f};
        fmt.fill.setGradient(JXPaint::Linear, cols, pos, 2, 90, 0);
        break;
    }
    default:
        break;
    }
    // Width and corner radius are set without a check, so a width of 0 is passed on as well, while
    // the colour and dash below change only when the effect defines them.
    fmt.line.width = float(l.lineWidth);
    fmt.line.cornerRadius = float(l.cornerRadius);
    if (l.lineColor.isValid())
        fmt.line.setColor(JXColor(l.lineColor));
    if (l.lineDash > 0)
        fmt.line.dash = l.lineDash;
    // Removing the line comes after the colour is set, so lineMode 1 has the last word over a
    // lineColor.
    if (l.lineMode == 1)
        fmt.line.paint.setNone();
    fmt.shadow.setPreShadow(l.shadow);
}

ThemeEffect* ThemeEffects::byID(uint id)
{
    for (auto& e : m_list)
        if (e.id == id)
            return &e;
    return nullptr;
}

bool ThemeEffects::remove(int i)
{
    if (i < 0 || i >= m_list.size())
        return false;
    m_list.remove(i);
    return true;
}

bool ThemeEffects::parse(const QString& path)
{
    QDomDocument doc;
    if (!JXFilePathManager::loadXmlFile(doc, path))
        return false;
    m_list.clear();
    for (QDomElement e = doc.documentElement().firstChildElement("effectTheme"); !e.isNull();
         e = e.nextSiblingElement("effectTheme")) {
        ThemeEffect t;
        t.id = e.attribute("id").toUInt();
        t.tag = e.attribute("tag");
        // Without the attribute the colour stays invalid, which the code reads as "not set". The
        // level colours below rely on the same convention.
        t.background = e.hasAttribute("background") ? QColor(e.attribute("background")) : QColor();
        for (QDomElement l = e.firstChildElement("level"); !l.isNull(); l = l.nextSiblingElement("level")) {
            const int n = l.attribute("n").toInt();
            if (n < 0 || n >= ThemeLevel::Count)
                continue;
            auto& lv = t.levels[size_t(n)];
            lv.fillMode = l.attribute("fill", "0").toInt();
            lv.lineWidth = l.attribute("line", "1").toDouble();
            lv.cornerRadius = l.attribute("corner", "6").toDouble();
            lv.shadow = l.attribute("shadow", "0").toInt();
            lv.lineMode = l.attribute("lineMode", "0").toInt();
            lv.fillColor = QColor(l.attribute("fillColor"));
            lv.lineColor = QColor(l.attribute("lineColor"));
            lv.branchColor = QColor(l.attribute("branchColor"));
            lv.textColor = QColor(l.attribute("textColor"));
            lv.lineDash = l.attribute("dash", "0").toInt();
            lv.branchWidth = l.attribute("branchWidth", "0").toDouble();
            // Dash and arrow use -1 for "not set" because 0 is a value of its own; save() writes
            // them from 0 upwards.
            lv.branchDash = l.attribute("branchDash", "-1").toInt();
            lv.branchArrow = l.attribute("branchArrow", "-1").toInt();
        }
        t.raw = e;
        m_list.append(t);
    }
    return true;
}

bool ThemeEffects::save(const QString& path) const
{
    QDomDocument doc;
    QDomElement root = doc.createElement("effectThemes");
    doc.appendChild(root);
    for (const auto& t : m_list) {
        QDomElement e = ThemeXml::element(doc, t.raw, "effectTheme");
        e.setAttribute("id", t.id);
        // Left out when invalid, so that parse() finds no attribute and again gets "not set".
        if (t.background.isValid())
            e.setAttribute("background", t.background.name());
        if (!t.tag.isEmpty())
            e.setAttribute("tag", t.tag);
        ThemeXml::removeChildren(e, "level");
        for (int n = 0; n < ThemeLevel::Count; ++n) {
            const auto& lv = t.levels[size_t(n)];
            QDomElement l = doc.createElement("level");
            l.setAttribute("n", n);
            l.setAttribute("fill", lv.fillMode);
            l.setAttribute("line", lv.lineWidth);
            l.setAttribute("corner", lv.cornerRadius);
            l.setAttribute("shadow", lv.shadow);
            l.setAttribute("lineMode", lv.lineMode);
            // Only valid colours are written. HexArgb keeps their alpha, which the plain name()
            // used for the background does not.
            const std::pair<const char*, QColor> colours[] = {
                {"fillColor", lv.fillColor}, {"lineColor", lv.lineColor},
                {"branchColor", lv.branchColor}, {"textColor", lv.textColor}};
            for (const auto& [name, colour] : colours)
                if (colour.isValid())
                    l.setAttribute(name, colour.name(QColor::HexArgb));
            // Optional values are written only when they differ from what parse() assumes for a
            // missing attribute, so leaving them out loses nothing.
            if (lv.lineDash > 0)
                l.setAttribute("dash", lv.lineDash);
            if (lv.branchWidth > 0)
                l.setAttribute("branchWidth", lv.branchWidth);
            if (lv.branchDash >= 0)
                l.setAttribute("branchDash", lv.branchDash);
            if (lv.branchArrow >= 0)
                l.setAttribute("branchArrow", lv.branchArrow);
            e.appendChild(l);
        }
        root.appendChild(e);
    }
    return ThemeXml::write(doc, path);
}

// Follows the same rules as the shape merge: custom ids only, with the package's record replacing
// a known one and new ones appended.
bool ThemeEffects::mergeXml(const QString& folder)
{
    ThemeEffects other;
    const QString path = folder + "/PresetThemeEffects.xml";
    if (!ThemeXml::isAcceptedPackageList(path) || !other.parse(path))
        return false;
    for (const auto& t : other.m_list) {
        if (!ThemeXml::isCustomId(t.id))
            continue;
        if (ThemeEffect* mine = byID(t.id))
            *mine = t;
        else
            m_list.append(t);
    }
    return true;
}
