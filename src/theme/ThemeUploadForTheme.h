#pragma once
// What the theme sync asks of the window's services: the upload of the custom themes.
class QString;

class ThemeUploadForTheme
{
public:
    virtual ~ThemeUploadForTheme() = default;
    // Packs the custom themes and uploads them to url; report tells success too.
    virtual void saveCustomThemesToCloud(const QString& url, bool report) = 0;
};
