#pragma once
// Pictures of the Page Style galleries drawn by the program itself: a theme
// shown on a small sample map of a layout family (cached as PNG files under
// the configuration folder), layout pictures and the ribbon icons.
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QString>

class Theme;

namespace pagestyle {

// Sample map of the layout family (see themePictureFamily) in the theme, at
// size (device pixels). Cached in memory and in configDir("Theme")/Thumbs.
QPixmap themeThumbnail(const Theme& theme, const QString& family, const QSize& size);
// The cache file of a theme thumbnail.
QString themeThumbnailFile(uint themeId, const QString& family, const QSize& size);
// A picture of a layout code when its icon file is missing.
QPixmap layoutPicture(int code, const QSize& size);
// The Page Style ribbon icons by name ("theme", "customtheme", "fonttheme",
// "colortheme", "rainbow", "pagecolor", "browse", "bkremove", "watermark"):
// the resource picture when shipped, else drawn.
QIcon ribbonIcon(const QString& name);
// Property of an action whose icon is a ribbon icon of that name: drawn
// icons are drawn again in the ink of a new skin.
constexpr char kRibbonIconName[] = "ribbonIconName";
void redrawRibbonIcons(QObject* owner);

} // namespace pagestyle
