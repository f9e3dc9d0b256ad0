#include "ThemeManager.h"

#include "JXFilePathManager.h"
#include "RuningLog.h"

#include <QDir>
#include <QFileInfo>

bool ThemeManager::s_isLoaded = false;

ThemeManager::ThemeManager() = default;

ThemeManager& ThemeManager::instance()
{
    static ThemeManager manager;
    if (!s_isLoaded) {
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
    if (customFolder.isEmpty() || !cus.exists())
        return;
    auto warn = [](const QString& path) {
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

ThemeText* ThemeManager::textThemeByID(uint id)
{
    if (ThemeText* t = textThemes.byID(id))
        return t;
    return customTexts.byID(id);
}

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

ThemeColor* ThemeManager::colorThemeByNumber(int number)
{
    if (ThemeColor* c = colorThemes.clrThemeByID(number))
        return c;
    return colorThemes.clrThemeAt(number - 1);
}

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

Theme* ThemeManager::addCustomTheme(const Theme& t)
{
    Theme copy = t;
    copy.id = std::max(Themes::s_themeMaxID, 10000u) + 1;
    customThemes.append(copy);
    return customThemes.themeByID(copy.id);
}
