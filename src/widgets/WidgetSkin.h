#pragma once
#include <QString>

class QAbstractButton;
class QEvent;
class QPixmap;
class QWidget;

// Skin state and the picture rule shared by the themed controls.
namespace WidgetSkin
{
// Family of the UI font for style sheets.
QString fontFamily();

// True while the ribbon kit is switching skins.
bool isThemeSwitch();

// Program-wide guard: false while a restyle runs, so that style events caused
// by the restyle itself do not restyle again.
bool& restyleGuard();

// Show, or StyleChange while the skin switches (always for alwaysOnStyle),
// is taken: runs refresh under the guard and returns true. Other events
// return false and are left to the caller's base class.
template <typename F>
bool takeRestyleEvent(QEvent* event, bool alwaysOnStyle, F refresh);

bool isRestyleEvent(const QEvent* event, bool alwaysOnStyle);

// Sets the style sheet for a restyle event; a widget that has the sheet
// already keeps it (setting it again would only polish it once more).
void restyleWith(QWidget* widget, const QString& sheet);

// Light large-picture path (":/area/image32/...png") -> path for the skin and
// scale. Empty when the name is not a ":/...png" resource path.
QString skinPicturePath(const QString& image32Path, bool large, bool dark);

// Loads the skin picture for image32Path with the kit's large-picture test,
// falling back once from "wimage" to "image". Null when nothing loads.
QPixmap loadSkinPicture(const QString& image32Path);

// Applies the kit's pixel ratio, or scales to side x dpi rate when the kit scales.
QPixmap fitKitScale(const QPixmap& picture, int width, int height);
}

// Reloads a button's icon from the picture path kept in its object name;
// leaves the icon unchanged when the name is no picture path or nothing loads.
bool reloadSkinIcon(QAbstractButton* button);

#include <QEvent>
template <typename F>
bool WidgetSkin::takeRestyleEvent(QEvent* event, bool alwaysOnStyle, F refresh)
{
    if (!isRestyleEvent(event, alwaysOnStyle))
        return false;
    bool& guard = restyleGuard();
    if (guard) {
        guard = false;
        refresh();
        guard = true;
    }
    return true;
}
