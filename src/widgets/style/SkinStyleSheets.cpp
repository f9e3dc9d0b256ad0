/*
 * Builds Qt style-sheet text for input fields, labels, scroll bars and item views, with one set of
 * colours for the light skin and one for the dark. Most builders join the font family into a
 * template and then put lengths, multiplied by the screen scale, into its numbered places with
 * arg(). The item view builder joins plain strings instead. Nothing is stored but uiFontFamily, so
 * a sheet holds the font, skin and scale of the moment it was built and has to be built and set
 * again when one of them changes.
 */
#include "SkinStyleSheets.h"

#include "StyleEnv.h"

QString uiFontFamily;

QString styleFontFamily()
{
    return uiFontFamily.isEmpty() ? StyleEnv::menuFont().family() : uiFontFamily;
}

namespace
{
// Formats a scaled length for a sheet; fractions stay in, so 3 * s at a scale of 1.25 becomes
// 3.75.
QString g(double v) { return StyleEnv::num(v); }

// Picks one of four picture folders: the w prefix marks the dark skin and the suffix 32 the small
// pictures. Dark with small pictures gives :/backstage/wimage32/backstage/down.png, the same path
// that themeImagePath(2, "down.png") yields.
QString comboArrow(bool dark)
{
    QString folder = dark ? QStringLiteral("wimage") : QStringLiteral("image");
    if (StyleEnv::isSmallImgReal())
        folder += QStringLiteral("32");
    return QStringLiteral(":/backstage/%1/backstage/down.png").arg(folder);
}

// One template serves both directions, since the selectors name no orientation and the flag just
// decides whether the thickness is written as width or as height. Lines and arrows get zero size,
// which leaves the handle the whole length of the bar. The radius of 4 stays under half the
// thickness of 9, so the ends are rounded at any scale.
QString scrollBarSheet(bool dark, bool vertical)
{
    const double s = StyleEnv::S();
    const QString handle = dark ? QStringLiteral("#4d4f50") : QStringLiteral("#d3d3d3");
    const QString hover = dark ? QStringLiteral("#5a5c5e") : QStringLiteral("#bfbfbf");
    return QStringLiteral("QScrollBar{background-color:transparent; %1: %2px;}"
                          "QScrollBar::handle {background-color: %3; border-radius: %4px;}"
                          "QScrollBar::handle:hover {background-color: %5;}"
                          "QScrollBar::handle:pressed {background-color: %5;}"
                          "QScrollBar::add-line, QScrollBar::sub-line {background:transparent; height: 0px; width: 0px;}"
                          "QScrollBar::add-page, QScrollBar::sub-page {background:transparent;}"
                          "QScrollBar::up-arrow, QScrollBar::down-arrow {background:transparent; height: 0px; width: 0px;}")
        .arg(vertical ? QStringLiteral("width") : QStringLiteral("height"), g(9 * s), handle, g(4 * s), hover);
}
}

QString skinLineEditStyleSheet() { return skinLineEditStyleSheet(StyleEnv::dark()); }

// The font family is joined in before arg() runs, so it must not contain a place marker such as
// %1; the same holds for the spin box and combo box sheets below. Only the dark sheet has a rule
// for the disabled state.
QString skinLineEditStyleSheet(bool dark)
{
    const double s = StyleEnv::S();
    const QString F = styleFontFamily();
    QString t;
    if (dark)
        t = "QLineEdit{font-family: " + F + ";color: #e4e4e4; background-color: #353537; border: 1px solid #7d7e7f; "
            "border-radius: %1px; padding-left: %2px;}QLineEdit::!enabled{background-color: #353738; border: 1px solid "
            "#68696a; border-radius: %1px;}QLineEdit:hover{border: 1px solid #14af78; border-radius: %1px;}";
    else
        t = "QLineEdit{font-family: " + F + ";color: #3c3c3c; background-color: #ffffff; border: 1px solid #d2d2d2; "
            "border-radius: %1px; padding-left: %2px;}QLineEdit:hover{border: 1px solid #14af78; border-radius: %1px;}";
    return t.arg(g(3 * s), g(s));
}

QString skinSpinBoxStyleSheet() { return skinSpinBoxStyleSheet(StyleEnv::dark()); }

// The field takes a radius of 3 and its up and down buttons one of 2, both times the scale, so %1
// and %4 must not be mixed up. The buttons round just their outer right corner at rest and all
// four corners under the mouse.
QString skinSpinBoxStyleSheet(bool dark)
{
    const double s = StyleEnv::S();
    const QString F = styleFontFamily();
    QString t;
    if (dark)
        t = "QSpinBox{font-family: " + F + ";color: #e4e4e4; background-color: #353537; border: 1px solid #434040; "
            "border-radius: %1px; padding-left: %2px;}QSpinBox::hover{border: 1px solid #14af78; border-radius: %1px;}"
            "QSpinBox::!enabled{background-color: #353738; border: 1px solid #68696a; border-radius: %1px;}"
            "QSpinBox::up-button{width: %3px; border-top-right-radius:%4px; image: none}"
            "QSpinBox::up-button::hover{border-radius:%4px; background-color: #3b3b3b;}"
            "QSpinBox::down-button{width: %3px; border-bottom-right-radius:%4px; image: none}"
            "QSpinBox::down-button:hover{border-radius:%4px; background-color:#3b3b3b;}";
    else
        t = "QSpinBox{font-family: " + F + ";color: #3c3c3c;background-color: #ffffff; border: 1px solid #dcdee2; "
            "border-radius: %1px; padding-left: %2px;}QSpinBox::hover{border: 1px solid #14af78; border-radius: %1px;}"
            "QSpinBox::up-button{width: %3px; border-top-right-radius:%4px; image: none}"
            "QSpinBox::up-button::hover{border-radius:%4px; background-color: #efefef;}"
            "QSpinBox::down-button{width: %3px; border-bottom-right-radius:%4px; image: none}"
            "QSpinBox::down-button:hover{border-radius:%4px; background-color: #efefef;}";
    return t.arg(g(3 * s), g(s), g(16 * s), g(2 * s));
}

QString skinDoubleSpinBoxStyleSheet() { return skinDoubleSpinBoxStyleSheet(StyleEnv::dark()); }

// Differs from the QSpinBox sheet in its rounding: field and buttons both use 6 times the scale,
// where that one uses 3 and 2. Here the light sheet also has a disabled rule, which repeats the
// enabled background and border, so a disabled field keeps its frame colours.
QString skinDoubleSpinBoxStyleSheet(bool dark)
{
    const double s = StyleEnv::S();
    const QString F = styleFontFamily();
    QString t;
    if (dark)
        t = "QDoubleSpinBox{font-family: " + F + ";color: #e4e4e4; background-color: #353537; border: 1px solid "
            "#434040; border-radius: %1px; padding-left: %2px;}QDoubleSpinBox::hover{border: 1px solid #14af78; "
            "border-radius:%1px;}QDoubleSpinBox::!enabled{background-color: #353738; border: 1px solid #68696a; "
            "border-radius: %1px;}QDoubleSpinBox::up-button{width: %3px; border-top-right-radius:%4px; image: none}"
            "QDoubleSpinBox::up-button::hover{border-radius: %4px; background-color: #3b3b3b;}"
            "QDoubleSpinBox::down-button{width: %3px; border-bottom-right-radius:%4px;image: none}"
            "QDoubleSpinBox::down-button:hover{border-radius:%4px; background-color: #3b3b3b;}";
    else
        t = "QDoubleSpinBox{font-family: " + F + ";color: #3c3c3c;background-color: #ffffff; border: 1px solid "
            "#dcdee2; border-radius: %1px; padding-left: %2px;}QDoubleSpinBox::!enabled{background-color: #ffffff; "
            "border: 1px solid #dcdee2; border-radius: %1px;}QDoubleSpinBox::hover{border: 1px solid #14af78; "
            "border-radius: %1px;}QDoubleSpinBox::up-button{width: %3px; border-top-right-radius:%4px; image: none}"
            "QDoubleSpinBox::up-button::hover{border-radius:%4px; background-color:#efefef;}"
            "QDoubleSpinBox::down-button{width: %3px; border-bottom-right-radius:%4px; image: none}"
            "QDoubleSpinBox::down-button:hover{border-radius:%4px; background-color: #efefef;}";
    return t.arg(g(6 * s), g(s), g(16 * s), g(6 * s));
}

QString skinComboBoxStyleSheet() { return skinComboBoxStyleSheet(StyleEnv::dark()); }

// The two skins number their places differently, so each has its own arg() list: %4 is the scroll
// bar radius in the dark sheet but the left padding in the light one, where the radius moves to
// %5. The dark padding is a fixed 1px that does not grow with the scale.
QString skinComboBoxStyleSheet(bool dark)
{
    const double s = StyleEnv::S();
    const QString F = styleFontFamily();
    const QString arrow = comboArrow(dark);
    if (dark)
        return QString("QComboBox::QAbstractItemView {border:none;}QComboBox{font-family: " + F +
                       "; color: #ffffff; background-color: #353537; padding-left: 1px; border: 1px solid #535355; "
                       "border-radius: %1px;}QComboBox::!enabled{background-color: #353738; border: 1px solid #68696a; "
                       "border-radius: %1px;color:#a1a1a1;}QComboBox::drop-down {background-color: #353537; width: "
                       "%2px; border-top-right-radius: %1px; border-bottom-right-radius: %1px; image: url(" + arrow +
                       ");}QComboBox::drop-down:hover{background-color: #414142;}QComboBox::hover{border: 1px solid "
                       "#676768; border-radius: %1px;}QComboBox QScrollBar::vertical{width:%3px; background:#38383c; "
                       "border:none; border-radius:%4px;}QComboBox QScrollBar::handle::vertical{border-radius: %4px; "
                       "width: %3px; background:#4b4b4d;}QComboBox QScrollBar::handle::vertical::hover"
                       "{background:#5f5f61;}QComboBox QScrollBar::add-line::vertical{border:none}"
                       "QComboBox QScrollBar::sub-line::vertical{border:none}")
            .arg(g(6 * s), g(12 * s), g(8 * s), g(3 * s));
    // The scroll bar rules are nested under QComboBox, so they reach the bar of the popup list and
    // leave other scroll bars alone.
    return QString("QComboBox::QAbstractItemView {border:none;}QComboBox{font-family: " + F +
                   ";color: #000000; background-color: #ffffff; padding-left: %4px; border: 1px solid #e6e6e6; "
                   "border-radius: %1px;}QComboBox:!enabled{background-color: #eeeeee;color:#a1a1a1;}"
                   "QComboBox::drop-down {width: %2px; background-color: #ffffff; border-top-right-radius: %1px; "
                   "border-bottom-right-radius: %1px;image: url(" + arrow + ");}QComboBox::drop-down:hover"
                   "{background-color: #f2f2f2;}QComboBox::hover{border: 1px solid #b3b3b3; border-radius: %1px;}"
                   "QComboBox QScrollBar::vertical{width: %3px; background:#ffffff; border:none; border-radius:%5px;}"
                   "QComboBox QScrollBar::handle::vertical{border-radius: %5px; width: %3px; background:#cdcacf;}"
                   "QComboBox QScrollBar::handle::vertical::hover{background:#b5b3b7;}"
                   "QComboBox QScrollBar::add-line::vertical{border:none}"
                   "QComboBox QScrollBar::sub-line::vertical{border:none}")
        .arg(g(6 * s), g(12 * s), g(8 * s), g(s), g(3 * s));
}

QString skinLabelStyleSheet() { return skinLabelStyleSheet(StyleEnv::dark()); }

// A dark label lets its parent show through, while a light one paints its own white background; on
// a coloured light parent it therefore shows as a white box.
QString skinLabelStyleSheet(bool dark)
{
    if (dark)
        return "QLabel{background-color:transparent; color:#e4e4e4; font-family: " + styleFontFamily() + ";}";
    return "QLabel{background-color: #ffffff; color:#3c3c3c; font-family: " + styleFontFamily() + ";}";
}

QString verticalScrollBarSheet() { return scrollBarSheet(StyleEnv::dark(), true); }
QString verticalScrollBarSheet(bool dark) { return scrollBarSheet(dark, true); }
QString horizontalScrollBarSheet() { return scrollBarSheet(StyleEnv::dark(), false); }
QString horizontalScrollBarSheet(bool dark) { return scrollBarSheet(dark, false); }

// Every rule starts with the selector text, so it has to be a single selector: with "A, B" the
// ::item and state parts would attach to B alone. The border width is text placed before px as it
// is, so a caller who wants it scaled must scale it first.
QString commonItemViewStyleSheet(const QString& selector, bool light, const QString& borderWidth,
                                 const QString& background, bool raisedDark)
{
    const QString S = selector;
    const QString F = styleFontFamily();
    QString B = background;
    // raisedDark matters in the dark skin alone, where it picks the lighter of two backgrounds. A
    // background given by the caller replaces this default, but the selection and hover colours
    // below still follow raisedDark.
    if (B.isEmpty())
        B = light ? "#ffffff" : (raisedDark ? "#2c2c2e" : "#1f1f21");
    const QString text = light ? "#3c3c3c" : "#e4e4e4";
    const QString border = light ? "#d2d2d2" : "#353738";
    // On the raised dark background #2c2c2e the selection is darker than its surroundings, on the
    // flat one #1f1f21 it is lighter, so that it stands out on both.
    const QString selected = light ? "#d2d2d2" : (raisedDark ? "#1f1f21" : "#252728");
    const QString hover = light ? "#efefef" : (raisedDark ? "#414344" : "#2b2d2e");
    const QString disabledItem = light ? "#a0a0a0" : "#a7a7a7";
    QString out;
    // These two rules do not carry the selector: they reach the header and the tool tips of
    // whatever widget the sheet is set on.
    out += "QToolTip{font-family: " + F + "; color: " + text + ";}";
    out += "QHeaderView::section {color: " + text + ";}";
    out += S + "{background-color:" + B + "; font-family: " + F + "; color: " + text + ";" + "border-width: " +
           borderWidth + "px; border-style: solid; border-color: " + border + ";}";
    out += S + ":disabled{background-color:" + B + "; font-family: " + F + "; color: " + text + ";" +
           "border-width: " + borderWidth + "px; border-style: solid; border-color: " + border + ";}";
    out += S + "::item{ background: " + B + ";color: " + text + ";}";
    // Selected rows get the same colours whether or not the window is active, so the selection
    // does not fade when the focus moves elsewhere. Both states are spelled out because each rule
    // matches just one of them.
    if (light) {
        out += S + "::item:selected:active{ background: " + selected + ";color: " + text + ";}";
        out += S + "::item:selected:!active { background: " + selected + ";color: " + text + ";}";
    } else {
        out += S + "::item:selected:active{background: " + selected + ";color: " + text + ";}";
        out += S + "::item:selected:!active{background: " + selected + ";color: " + text + ";}";
    }
    // This rule names one state and the selected rules above name two, so by style-sheet
    // precedence a selected row keeps its selection colour under the mouse.
    out += S + "::item:hover { background: " + hover + ";color: " + text + ";}";
    out += S + "::item:disabled { background: " + B + ";color: " + disabledItem + ";}";
    return out;
}
