/*
 * Holds the preset and custom theme lists and resolves ids to records. instance() fills them once
 * through load(), which hands two folders to loadFrom(); there the built-in set comes first, then
 * shipped files, then the user's files. Ids above 10000 mark custom records. Themes and texts have
 * a separate custom list, while custom shapes and effects share one list with the presets, so
 * saving and exporting pick them out by id. Lookups return pointers into these lists, and a
 * reload, which clears the lists, ends their validity.
 */
#include "ThemeManager.h"

#include "JXFilePathManager.h"
#include "RuningLog.h"

#include "ThemeXml.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QFileInfo>

bool ThemeManager::s_isLoaded = false;

ThemeManager::ThemeManager() = default;

ThemeManager& ThemeManager::instance()
{
    static ThemeManager manager;
    if (!s_isLoaded) {
        // The flag is set before load() so that a nested instance() call made while loading
        // returns the manager instead of starting a second load.
        s_isLoaded = true;
        manager.load();
    }
    return manager;
}

void ThemeManager::load()
{
    loadFrom(JXFilePathManager::dataFolder(QStringLiteral("Theme")), JXFilePathManager::configDir("Theme"));
    s_isLoaded = true;
}

// Rebuilds every list from scratch, so custom entries that were not saved are lost. The clearing
// has to come first because builtInPresets() only appends.
void ThemeManager::loadFrom(const QString& presetFolder, const QString& customFolder)
{
    m_customFolder = customFolder;
    presetThemes.clear();
    customThemes.clear();
    textThemes.clear();
    customTexts.clear();
    shapeThemes.clear();
    effectThemes.clear();
    colorThemes.clear();
    builtInPresets(*this);

    // Shipped preset files replace the built-in lists when they parse.
    const QDir pre(presetFolder);
    if (!presetFolder.isEmpty() && pre.exists()) {
        Themes t;
        // Each shipped file replaces its own built-in list as a whole, and only when it parses and
        // holds at least one entry. An absent, damaged or empty file leaves the built-in list in
        // place.
        if (t.parse(pre.filePath("PresetThemes.xml")) && t.count() > 0)
            presetThemes.assign(t);
        ThemeColors c;
        if (c.parse(pre.filePath("PresetThemeColors.xml")) && c.count() > 0)
            colorThemes.assign(c);
        ThemeTexts x;
        if (x.parse(pre.filePath("PresetThemeTexts.xml")) && x.count() > 0)
            textThemes.assign(x);
        ThemeShapes s;
        if (s.parse(pre.filePath("PresetThemeShape.xml")) && s.count() > 0)
            shapeThemes.assign(s);
        ThemeEffects e;
        if (e.parse(pre.filePath("PresetThemeEffects.xml")) && e.count() > 0)
            effectThemes.assign(e);
    }
    // Custom lists: their own files; a damaged file is logged and skipped.
    const QDir cus(customFolder);
    // Without a custom folder the custom lists stay empty, as cleared above, and nothing is
    // logged.
    if (customFolder.isEmpty() || !cus.exists())
        return;
    auto warn = [](const QString& path) {
        // A missing file is normal, for instance before the first save, so only a file that exists
        // and fails to parse is logged.
        if (QFileInfo::exists(path))
            RuningLog::errorLog("Theme file could not be read: " + path);
    };
    const QString themesPath = cus.filePath("PresetThemes.xml");
    if (!customThemes.parse(themesPath))
        warn(themesPath);
    const QString textsPath = cus.filePath("PresetThemeTexts.xml");
    if (!customTexts.parse(textsPath))
        warn(textsPath);
    ThemeShapes s;
    const QString shapesPath = cus.filePath("PresetThemeShape.xml");
    // Custom shapes join the preset list, and the effects below do the same. An id already in the
    // list is skipped, so a preset wins over a custom record with the same id.
    if (s.parse(shapesPath)) {
        for (int i = 0; i < s.count(); ++i)
            if (!shapeThemes.byID(s.at(i)->id))
                shapeThemes.append(*s.at(i));
    } else {
        warn(shapesPath);
    }
    ThemeEffects e;
    const QString effectsPath = cus.filePath("PresetThemeEffects.xml");
    if (e.parse(effectsPath)) {
        for (int i = 0; i < e.count(); ++i)
            if (!effectThemes.byID(e.at(i)->id))
                effectThemes.append(*e.at(i));
    } else {
        warn(effectsPath);
    }
}

// Writes four files, first picking the custom shapes and effects back out of the mixed lists by
// id. Colour themes are not written, and the argument is ignored.
bool ThemeManager::saveCustom(bool)
{
    if (m_customFolder.isEmpty())
        m_customFolder = JXFilePathManager::configDir("Theme");
    QDir().mkpath(m_customFolder);
    const QDir dir(m_customFolder);
    ThemeShapes shapes;
    for (int i = 0; i < shapeThemes.count(); ++i)
        if (shapeThemes.at(i)->id > 10000)
            shapes.append(*shapeThemes.at(i));
    ThemeEffects effects;
    for (int i = 0; i < effectThemes.count(); ++i)
        if (effectThemes.at(i)->id > 10000)
            effects.append(*effectThemes.at(i));
    bool ok = customThemes.save(dir.filePath("PresetThemes.xml"));
    // The save call stands before "&& ok" so that it runs even after an earlier failure. One bad
    // file does not keep the others from being written, yet the result is still false.
    ok = customTexts.save(dir.filePath("PresetThemeTexts.xml")) && ok;
    ok = shapes.save(dir.filePath("PresetThemeShape.xml")) && ok;
    ok = effects.save(dir.filePath("PresetThemeEffects.xml")) && ok;
    return ok;
}

Theme* ThemeManager::themeByID(uint id)
{
    if (Theme* t = presetThemes.themeByID(id))
        return t;
    return customThemes.themeByID(id);
}

// Gives nullptr for an id in neither list; there is no fallback to a first entry as for shapes and
// effects.
ThemeText* ThemeManager::textThemeByID(uint id)
{
    if (ThemeText* t = textThemes.byID(id))
        return t;
    return customTexts.byID(id);
}

// An unknown id falls back to the first shape theme, so the result is null only when the list is
// empty. effectThemeByID() works the same way.
ThemeShape* ThemeManager::shapeThemeByID(uint id)
{
    if (ThemeShape* s = shapeThemes.byID(id))
        return s;
    return shapeThemes.count() ? shapeThemes.at(0) : nullptr;
}

ThemeEffect* ThemeManager::effectThemeByID(uint id)
{
    if (ThemeEffect* e = effectThemes.byID(id))
        return e;
    return effectThemes.count() ? effectThemes.at(0) : nullptr;
}

// The number is tried as an id first and then as a 1-based position: with no id 3 in the list,
// number 3 asks for the entry at index 2.
ThemeColor* ThemeManager::colorThemeByNumber(int number)
{
    if (ThemeColor* c = colorThemes.clrThemeByID(number))
        return c;
    return colorThemes.clrThemeAt(number - 1);
}

// Matches by id and not by address, so a copy of a theme is found too. Custom index 2 gives 10002;
// a null or unknown theme gives -1.
int ThemeManager::indexOf(const Theme* theme) const
{
    if (!theme)
        return -1;
    const int p = presetThemes.indexOfId(theme->id);
    if (p >= 0)
        return p;
    const int c = customThemes.indexOfId(theme->id);
    return c >= 0 ? 10000 + c : -1;
}

const QStringList& ThemeManager::listFileNames()
{
    static const QStringList names{QStringLiteral("PresetThemes.xml"), QStringLiteral("PresetThemeTexts.xml"),
                                   QStringLiteral("PresetThemeShape.xml"), QStringLiteral("PresetThemeEffects.xml")};
    return names;
}

// Saves into a temporary folder, since the list classes write to paths, and reads the bytes back.
// The folder is removed together with the local object.
QHash<QString, QByteArray> ThemeManager::customThemeLists(uint id)
{
    QHash<QString, QByteArray> out;
    const Theme* theme = id > 10000 ? customThemes.themeByID(id) : nullptr;
    QTemporaryDir folder;
    if (!theme || !folder.isValid())
        return out;
    Themes themes;
    themes.append(*theme);
    ThemeTexts texts;
    // Only custom records travel with the theme. A preset text, shape or effect is left out, but
    // its list file is still written, just without entries.
    if (ThemeText* t = theme->textId > 10000 ? customTexts.byID(theme->textId) : nullptr)
        texts.append(*t);
    ThemeShapes shapes;
    if (ThemeShape* s = theme->shapeId > 10000 ? shapeThemes.byID(theme->shapeId) : nullptr)
        shapes.append(*s);
    ThemeEffects effects;
    if (ThemeEffect* e = theme->effectId > 10000 ? effectThemes.byID(theme->effectId) : nullptr)
        effects.append(*e);
    const QDir dir(folder.path());
    const QStringList& names = listFileNames();
    // The indexes follow the order in listFileNames(), on which adoptCustomTheme() relies as well.
    const bool written = themes.save(dir.filePath(names[0])) && texts.save(dir.filePath(names[1]))
                         && shapes.save(dir.filePath(names[2])) && effects.save(dir.filePath(names[3]));
    if (!written)
        return out;
    for (const QString& name : names) {
        QFile f(dir.filePath(name));
        if (f.open(QIODevice::ReadOnly))
            out.insert(name, f.readAll());
    }
    return out;
}

// Fetches, parses and finds the theme before it appends anything, so a failure in one of those
// stages leaves the manager's lists untouched.
bool ThemeManager::adoptCustomTheme(uint id, const std::function<QByteArray(const QString& file)>& read)
{
    if (id <= 10000)
        return false;
    if (themeByID(id))
        return true;
    QTemporaryDir folder;
    if (!folder.isValid())
        return false;
    const QDir dir(folder.path());
    for (const QString& name : listFileNames()) {
        const QByteArray bytes = read(name);
        // All of the list files are required: one empty or oversized answer rejects the theme.
        if (bytes.isEmpty() || bytes.size() > ThemeXml::kMaxPackageList)
            return false;
        // The file closes at the end of each pass, which flushes its bytes before the parsing
        // below opens it by name.
        QFile f(dir.filePath(name));
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            return false;
    }
    const QStringList& names = listFileNames();
    Themes themes;
    ThemeTexts texts;
    ThemeShapes shapes;
    ThemeEffects effects;
    if (!themes.parse(dir.filePath(names[0])) || !texts.parse(dir.filePath(names[1]))
        || !shapes.parse(dir.filePath(names[2])) || !effects.parse(dir.filePath(names[3])))
        return false;
    const Theme* theme = themes.themeByID(id);
    if (!theme)
        return false;
    // Takes just the text record this theme refers to, and only if its id is in neither text list.
    // Other records in the file are ignored; the shapes and effects below follow the same rule.
    for (int i = 0; i < texts.count(); ++i)
        if (texts[i].id == theme->textId && !textThemes.byID(texts[i].id) && !customTexts.byID(texts[i].id))
            customTexts.append(texts[i]);
    for (int i = 0; i < shapes.count(); ++i)
        if (shapes.at(i)->id == theme->shapeId && !shapeThemes.byID(shapes.at(i)->id))
            shapeThemes.append(*shapes.at(i));
    for (int i = 0; i < effects.count(); ++i)
        if (effects.at(i)->id == theme->effectId && !effectThemes.byID(effects.at(i)->id))
            effectThemes.append(*effects.at(i));
    customThemes.append(*theme);
    // Kept with the user's own themes: the lists are read again from there.
    if (!saveCustom())
        RuningLog::errorLog(QStringLiteral("theme %1 from a document not kept").arg(id));
    return true;
}

Theme* ThemeManager::addCustomTheme(const Theme& t)
{
    Theme copy = t;
    // The new id lies above both 10000 and s_themeMaxID: a maximum of 51 gives 10001, a maximum of
    // 10007 gives 10008.
    copy.id = std::max(Themes::s_themeMaxID, 10000u) + 1;
    customThemes.append(copy);
    // Looked up again so that the caller gets the stored entry and not the local copy. Nothing is
    // written to disk until saveCustom() runs.
    return customThemes.themeByID(copy.id);
}
