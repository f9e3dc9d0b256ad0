/*
 * Fills the parameter records with defaults for the skin that is on while they are built. The
 * short constructors pass on to the longest one, which reads the skin once and sets the colours
 * through pick(). Sizes come from the initialisers in the header and are not scaled here. A record
 * does not follow a later skin change, so it is best built just before its sheet.
 */
#include "StyleParams.h"

#include "SkinStyleSheets.h"
#include "StyleEnv.h"
#include "ThemeStyle.h"

namespace
{
// The flag asks for dark, yet the light value comes first in the argument list; swapping the two
// would invert the skin.
QString pick(bool dark, const char* light, const char* darkValue)
{
    return QString::fromLatin1(dark ? darkValue : light);
}
}

StyleSheetParams::StyleSheetParams() : StyleSheetParams(0, 12) {}

StyleSheetParams::StyleSheetParams(int kind) : StyleSheetParams(kind, 12) {}

StyleSheetParams::StyleSheetParams(int k, int size) : kind(k), fontSize(size)
{
    const bool dark = StyleEnv::dark();
    const bool itemView = kind >= 11 && kind <= 14;
    fontFamily = styleFontFamily();
    fontWeight = QStringLiteral("normal");
    dialogBorderColor = kind == 16 ? pick(dark, "#eeeeee", "#414143") : QStringLiteral("transparent");
    textColor = pick(dark, "#222222", "#ffffff");
    disabledTextColor = pick(dark, "#a0a0a0", "#a7a7a7");
    textAlign = QStringLiteral("left");
    backgroundColor = kind == 16 ? pick(dark, "#ffffff", "#2e2e2e") : QStringLiteral("transparent");
    disabledBackgroundColor = QStringLiteral("transparent");
    hoverBackgroundColor = QStringLiteral("transparent");
    hoverTextColor = pick(dark, "#222222", "#ffffff");
    // Kinds outside 11 to 14 leave these three strings empty. pressedBackgroundColor is set for no
    // kind at all, so callers that style buttons supply it.
    if (itemView) {
        itemBackgroundColor = QStringLiteral("transparent");
        selectedBackgroundColor = pick(dark, "#dedede", "#434343");
        hoverItemBackgroundColor = pick(dark, "#eaeaea", "#4e4e4e");
    }
    selectedTextColor = pick(dark, "#222222", "#ffffff");
    hoverItemTextColor = pick(dark, "#222222", "#ffffff");
    borderWidth = kind == 16 ? 1 : 0;
    borderColor = QStringLiteral("transparent");
    hoverBorderColor = QStringLiteral("transparent");
    textDecoration = QStringLiteral("none");
}

CheckStyleParams::CheckStyleParams(int kind) : CheckStyleParams(kind, 12) {}

CheckStyleParams::CheckStyleParams(int k, int size) : kind(k), fontSize(size)
{
    const bool dark = StyleEnv::dark();
    fontFamily = styleFontFamily();
    textColor = pick(dark, "#3c3c3c", "#e4e4e4");
    disabledTextColor = pick(dark, "#a0a0a0", "#a7a7a7");
    backgroundColor = QStringLiteral("transparent");
    QString base;
    // Another kind returns early with empty picture paths. For kind 21 in the light skin with
    // full-size pictures, the first path becomes
    // :/backstage/image/backstage/cool/1_checkBox_normal.png.
    if (kind == 21)
        base = QStringLiteral("1_checkBox_");
    else if (kind == 22)
        base = QStringLiteral("1_radioBtn_");
    else
        return;
    uncheckedImage = themeImagePath(1, base + "normal.png");
    uncheckedHoverImage = themeImagePath(1, base + "hover.png");
    checkedImage = themeImagePath(1, base + "checked.png");
    checkedHoverImage = themeImagePath(1, base + "checked_hover.png");
    uncheckedDisabledImage = themeImagePath(1, base + "disabled.png");
    checkedDisabledImage = themeImagePath(1, base + "disabled_checked.png");
}

ScrollBarStyleParams::ScrollBarStyleParams(int k) : kind(k)
{
    const bool dark = StyleEnv::dark();
    backgroundColor = QStringLiteral("transparent");
    handleColor = pick(dark, "#cdcacf", "#4b4b4d");
    handleHoverColor = pick(dark, "#b5b3b7", "#5f5f61");
    handlePressedColor = pick(dark, "#a09ea2", "#737375");
}

DropDownStyleParams::DropDownStyleParams()
{
    const bool dark = StyleEnv::dark();
    backgroundColor = pick(dark, "#ffffff", "#353537");
    // A caller that wants an arrow puts a picture path here, as styleStandardDialog() does.
    image = QStringLiteral("none");
    hoverBackgroundColor = pick(dark, "#f2f2f2", "#414142");
}

ComboBoxStyleParams::ComboBoxStyleParams()
{
    const bool dark = StyleEnv::dark();
    fontFamily = styleFontFamily();
    textColor = pick(dark, "#000000", "#ffffff");
    backgroundColor = pick(dark, "#ffffff", "#353537");
    borderColor = pick(dark, "#e6e6e6", "#535355");
    hoverBorderColor = pick(dark, "#b3b3b3", "#676768");
    disabledBackgroundColor = pick(dark, "#eeeeee", "#353738");
    disabledTextColor = QStringLiteral("#a1a1a1");
}

SliderStyleParams::SliderStyleParams(int k) : kind(k)
{
    const bool dark = StyleEnv::dark();
    grooveColor = QStringLiteral("transparent");
    subPageColor = pick(dark, "rgba(34, 34, 34, 0.7)", "rgba(255, 255, 255, 0.4)");
    addPageColor = pick(dark, "rgba(0, 0, 0, 0.08)", "rgba(255, 255, 255, 0.1)");
    handleColor = pick(dark, "rgb(0, 0, 0)", "rgb(255, 255, 255)");
    handleBorderColor = QStringLiteral("transparent");
    hoverHandleColor = QStringLiteral("rgb(0, 182, 127)");
    hoverHandleBorderColor = QStringLiteral("transparent");
}
