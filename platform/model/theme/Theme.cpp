/*
 * Resolves the parts of a theme through ThemeManager and keeps a list of themes that can be loaded
 * from XML, saved, merged and searched. A theme stores only the numbers of its parts, so each
 * lookup asks the manager anew and may return null. Ids above 10000 mark custom themes: append
 * tracks the highest one, and removeById refuses the rest. Lookups return pointers into the list's
 * own storage, so they must not be kept across append, remove or parse.
 */
#include "Theme.h"

#include "JXFilePathManager.h"
#include "JXTextFormat.h"
#include "ThemeManager.h"
#include "ThemeXml.h"

// Shared by all lists, including the temporary one in mergeXml, whose parsing can raise it as
// well. Appending id 10005 to a fresh program sets it to 10005; removing that theme does not lower
// it again.
uint Themes::s_themeMaxID = 10000;

ThemeEffect* Theme::effectTheme() const { return ThemeManager::instance().effectThemeByID(effectId); }
ThemeColor* Theme::colorTheme() const { return ThemeManager::instance().colorThemeByNumber(int(colorId)); }
ThemeShape* Theme::shpTheme() const { return ThemeManager::instance().shapeThemeByID(shapeId); }
ThemeText* Theme::textTheme() const { return ThemeManager::instance().textThemeByID(textId); }

// The colour theme is applied after the text theme, so it has the last word on whatever both set.
// A part that cannot be found is skipped, and without either the result is a default JXTextFormat.
JXTextFormat Theme::defaultTextFormat() const
{
    JXTextFormat fmt;
    if (ThemeText* t = textTheme())
        t->applyTextFmt(fmt, 29, ThemeLevel::SubTopic, true);
    if (ThemeColor* c = colorTheme())
        c->applyTextFmt(fmt, ThemeLevel::SubTopic, true);
    return fmt;
}

// With duplicate ids the first entry wins; append does not check for them.
Theme* Themes::themeByID(uint id)
{
    for (auto& t : m_list)
        if (t.id == id)
            return &t;
    return nullptr;
}

int Themes::indexOfId(uint id) const
{
    for (int i = 0; i < m_list.size(); ++i)
        if (m_list[i].id == id)
            return i;
    return -1;
}

void Themes::append(const Theme& t)
{
    m_list.append(t);
    if (t.id > 10000 && t.id > s_themeMaxID)
        s_themeMaxID = t.id;
}

bool Themes::remove(int i)
{
    if (i < 0 || i >= m_list.size())
        return false;
    m_list.remove(i);
    return true;
}

bool Themes::removeById(uint id)
{
    if (id <= 10000)
        return false;
    // An unknown id gives index -1, which remove rejects, so the result is false and the list is
    // unchanged.
    return remove(indexOfId(id));
}

// The fallbacks for missing attributes equal the member defaults of Theme. An attribute that is
// present but not a number reads as 0, not as the fallback. The element is kept in raw because
// save builds the new element from it.
static void readTheme(const QDomElement& e, Theme& t)
{
    t.id = e.attribute("id").toUInt();
    t.setName(e.attribute("name"));
    t.colorId = e.attribute("color", "1").toUInt();
    t.textId = e.attribute("text", "41").toUInt();
    t.shapeId = e.attribute("shape", "41").toUInt();
    t.effectId = e.attribute("effect", "41").toUInt();
    t.rainbow = e.attribute("rainbow", "0").toInt();
    t.effectIndex = e.attribute("effectIndex", "0").toInt();
    t.background = e.attribute("background", "1").toInt();
    t.tag = e.attribute("tag");
    t.raw = e;
}

bool Themes::parse(const QString& path)
{
    QDomDocument doc;
    if (!JXFilePathManager::loadXmlFile(doc, path))
        return false;
    // Cleared only after the file has loaded, so a failed load leaves the previous themes in
    // place.
    m_list.clear();
    for (QDomElement e = doc.documentElement().firstChildElement("theme"); !e.isNull();
         e = e.nextSiblingElement("theme")) {
        Theme t;
        readTheme(e, t);
        append(t);
    }
    return true;
}

bool Themes::save(const QString& path) const
{
    QDomDocument doc;
    QDomElement root = doc.createElement("themes");
    doc.appendChild(root);
    for (const auto& t : m_list) {
        QDomElement e = ThemeXml::element(doc, t.raw, "theme");
        e.setAttribute("id", t.id);
        e.setAttribute("name", t.name());
        e.setAttribute("color", t.colorId);
        e.setAttribute("text", t.textId);
        e.setAttribute("shape", t.shapeId);
        e.setAttribute("effect", t.effectId);
        e.setAttribute("rainbow", t.rainbow);
        e.setAttribute("effectIndex", t.effectIndex);
        e.setAttribute("background", t.background);
        if (!t.tag.isEmpty())
            e.setAttribute("tag", t.tag);
        root.appendChild(e);
    }
    return ThemeXml::write(doc, path);
}

// Reads the package into a separate list and takes over its custom themes only. False means the
// package was not accepted or not readable; true is returned even if it held no custom theme.
bool Themes::mergeXml(const QString& folder, const QString& tag)
{
    Themes other;
    const QString path = folder + "/PresetThemes.xml";
    if (!ThemeXml::isAcceptedPackageList(path) || !other.parse(path))
        return false;
    for (auto t : other.m_list) {
        if (!ThemeXml::isCustomId(t.id))
            continue;
        t.tag = tag.right(11);
        // A theme with a known id is overwritten in place, keeping its position in the list and
        // existing pointers to it. The tag holds at most the last 11 characters of the argument.
        if (Theme* mine = themeByID(t.id))
            *mine = t;
        else
            append(t);
    }
    return true;
}

int Themes::effectUsedCount(uint id) const
{
    return int(std::count_if(m_list.begin(), m_list.end(), [id](const Theme& t) { return t.effectId == id; }));
}

int Themes::shapeUsedCount(uint id) const
{
    return int(std::count_if(m_list.begin(), m_list.end(), [id](const Theme& t) { return t.shapeId == id; }));
}

int Themes::textUsedCount(uint id) const
{
    return int(std::count_if(m_list.begin(), m_list.end(), [id](const Theme& t) { return t.textId == id; }));
}
