#pragma once
#include <QPixmap>
#include <QString>

// A theme picture held by a widget that draws it on every paint (see
// themePixmap(ThemePixmapCache&, ...) in ThemeStyle.h).
struct ThemePixmapCache
{
    QString path;
    double ratio = 0;
    double scale = 0;
    QPixmap pixmap;
};
