/*
 * Decides when themed controls restyle and which picture they show for the skin and scale. Style
 * events go through isRestyleEvent, and the shared guard stops a restyle from setting off another.
 * Pictures start from one light image32 path: skinPicturePath derives the variant, loadSkinPicture
 * loads it, and fitKitScale adapts it to the screen. reloadSkinIcon runs this chain for a button.
 */
#include "WidgetSkin.h"

#include <QWidget>

#include <QAbstractButton>
#include <QEvent>
#include <QIcon>
#include <QPixmap>

#include "JXVersion.h"
#include "SkinStyleSheets.h"
#include "StyleEnv.h"
#include "OfficeStyle.h"
#include "SkinIcon.h"

namespace WidgetSkin
{
QString fontFamily()
{
    return uiFontFamily.isEmpty() ? JXVersion::menuFont().family() : uiFontFamily;
}

bool isThemeSwitch()
{
    return Qtitan::OfficeStyle::s_isThemeSwitch;
}

bool& restyleGuard()
{
    // Handed out by reference because takeRestyleEvent lowers and raises it; true means that no
    // restyle is running.
    static bool guard = true;
    return guard;
}

bool isRestyleEvent(const QEvent* event, bool alwaysOnStyle)
{
    if (event->type() == QEvent::Show)
        return true;
    return event->type() == QEvent::StyleChange && (alwaysOnStyle || isThemeSwitch());
}

void restyleWith(QWidget* widget, const QString& sheet)
{
    // A widget that has the sheet already keeps it: on Show it is polished, and
    // a style change during a skin switch comes from its polish (an ancestor's
    // new sheet), which setting the same sheet would only repeat.
    if (widget->styleSheet() == sheet)
        return;
    widget->setStyleSheet(sheet);
}

QString skinPicturePath(const QString& image32Path, bool large, bool dark)
{
    if (image32Path.isEmpty() || !image32Path.startsWith(QLatin1String(":/"))
        || !image32Path.endsWith(QLatin1String(".png")))
        return QString();
    QString path = image32Path;
    // For ":/a/image32/x.png", large and dark gives ":/a/wimage32/x.png", small and dark
    // ":/a/wimage/x.png", small and light ":/a/image/x.png". Large and light keeps the path.
    if (large) {
        if (dark)
            path.replace(QLatin1String("image32"), QLatin1String("wimage32"));
    } else {
        path.replace(QLatin1String("image32"), dark ? QLatin1String("wimage") : QLatin1String("image"));
    }
    return path;
}

QPixmap loadSkinPicture(const QString& image32Path)
{
    QString path = skinPicturePath(image32Path, StyleEnv::kitIsSmallImg(), StyleEnv::dark());
    if (path.isEmpty())
        return QPixmap();
    QPixmap picture(path);
    if (picture.isNull()) {
        // A dark picture that is missing falls back to the light one of the same size folder.
        path.replace(QLatin1String("wimage"), QLatin1String("image"));
        picture.load(path);
    }
    return picture;
}

QPixmap fitKitScale(const QPixmap& picture, int width, int height)
{
    QPixmap result = picture;
    const double ratio = StyleEnv::kitPixelRatio();
    // A pixel ratio other than 1 takes precedence: the pixels stay untouched and only their
    // logical size changes. Scaling applies at ratio 1 alone, where 16 x 16 at a rate of 1.5 gives
    // a 24 x 24 box that the picture fits with its proportions kept.
    if (ratio != 1.0) {
        result.setDevicePixelRatio(ratio);
    } else if (StyleEnv::kitIsScale()) {
        const double rate = StyleEnv::kitDpiRate();
        result = result.scaled(int(width * rate), int(height * rate), Qt::KeepAspectRatio,
                               Qt::SmoothTransformation);
    }
    return result;
}

}

bool reloadSkinIcon(QAbstractButton* button)
{
    if (!button)
        return false;
    const QPixmap picture = WidgetSkin::loadSkinPicture(SkinIcon::path(button));
    if (picture.isNull())
        return false;
    button->setIcon(QIcon(WidgetSkin::fitKitScale(picture, 16, 16)));
    return true;
}
