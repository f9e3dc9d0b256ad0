#pragma once
// Preset and custom theme lists. Presets come from appConfigDir()/Theme/ when
// present, else from the built-in set; custom lists live in configDir("Theme")
// in "PresetThemes.xml", "PresetThemeTexts.xml", "PresetThemeShape.xml" and
// "PresetThemeEffects.xml" (custom entries only).

#include "Theme.h"
#include <QHash>
#include <QStringList>
#include <functional>
#include "ThemeRecords.h"

class ThemeManager
{
public:
    ThemeManager();

    static ThemeManager& instance();   // the process-wide manager (loaded on first use)
    static bool s_isLoaded;

    void load();                       // read every list (idempotent per call)
    void loadFrom(const QString& presetFolder, const QString& customFolder);
    bool saveCustom(bool = true);
    QString customFolder() const { return m_customFolder; }

    Theme* themeByID(uint id);
    ThemeText* textThemeByID(uint id);
    ThemeShape* shapeThemeByID(uint id);
    ThemeEffect* effectThemeByID(uint id);
    ThemeColor* colorThemeByNumber(int number);   // 1-based
    int indexOf(const Theme* theme) const;        // preset index, or 10000 + custom index

    // Appends a custom theme with a fresh id (> 10000) and returns it.
    Theme* addCustomTheme(const Theme& t);

    // A custom theme with its own text, shape and effect records, as the theme
    // list files hold them (file name -> bytes); empty for an unknown theme.
    QHash<QString, QByteArray> customThemeLists(uint id);
    // Takes in a custom theme a document brings (its list files, read by
    // name) when this manager lacks it, and keeps it with the custom lists;
    // records already known stay as they are. True when the theme is known afterwards.
    bool adoptCustomTheme(uint id, const std::function<QByteArray(const QString& file)>& read);
    static const QStringList& listFileNames();

    Themes presetThemes;
    Themes customThemes;
    ThemeTexts textThemes;        // preset text themes
    ThemeTexts customTexts;
    ThemeShapes shapeThemes;      // presets + custom (custom ids > 10000)
    ThemeEffects effectThemes;    // presets + custom
    ThemeColors colorThemes;

    static void builtInPresets(ThemeManager& m);

private:
    QString m_customFolder;
};
