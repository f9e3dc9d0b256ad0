#pragma once
// What the Page Style page asks of the custom theme commands: the theme
// editor on the document's theme and the list of custom themes.
class ThemesForFormat
{
public:
    virtual ~ThemesForFormat() = default;
    virtual void extractDocumentTheme() = 0;
    virtual void manageCustomThemes() = 0;
};
