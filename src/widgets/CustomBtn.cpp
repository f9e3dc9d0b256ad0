/*
 * Styles a flat push button from the current skin and font. Both constructors end in init, which
 * sizes the button and calls refreshSkin; restyle events call refreshSkin again. With the check
 * toggle on, the icon itself is the checked state, and there is no separate flag.
 */
#include "CustomBtn.h"

#include "JXVersion.h"
#include "StyleEnv.h"
#include "ThemeStyle.h"
#include "UnitUtil.h"
#include "WidgetSkin.h"

CustomBtn::CustomBtn(const QIcon& icon, const QString& text, QWidget* parent, bool iconMode, bool disabledTextRule)
    : QPushButton(icon, text, parent), m_iconMode(iconMode), m_disabledTextRule(disabledTextRule)
{
    init();
}

CustomBtn::CustomBtn(const QString& text, QWidget* parent) : QPushButton(text, parent)
{
    init();
}

void CustomBtn::init()
{
    setFont(JXVersion::menuFont());
    setFixedHeight(int(25 * UnitUtil::dpiScale96()));
    refreshSkin();
    // m_iconMode is already set here, since the initializer list runs before init. The text-only
    // constructor leaves it false and keeps the default icon size.
    if (m_iconMode) {
        const int side = int(24 * UnitUtil::dpiScale());
        setIconSize(QSize(side, side));
    }
}

QString CustomBtn::styleSheetFor(bool dark, bool disabledTextRule)
{
    QString sheet;
    if (dark)
        sheet = QStringLiteral("QPushButton{background-color:transparent; color: #ffffff; text-align: left; border:none; border-radius: %1px; padding-left: %2px; padding-right: %2px;}QPushButton:hover{background-color: #4c4c4f;}");
    else if (disabledTextRule)
        sheet = QStringLiteral("QPushButton{background-color:transparent; color: #222222; text-align: left; border:none; border-radius: %1px; padding-left: %2px; padding-right: %2px;}QPushButton:hover{background-color: #f2f2f2;}QPushButton:!enabled{color: #d7d7d7;}");
    else
        sheet = QStringLiteral("QPushButton{background-color:transparent; color: #222222; text-align: left; border:none; border-radius: %1px; padding-left: %2px; padding-right: %2px;}QPushButton:hover{background-color: #f2f2f2;}");
    // The first arg fills %1, the corner radius; the second fills both %2 marks, the left and
    // right padding.
    return sheet.arg(UnitUtil::dpiValue(6)).arg(UnitUtil::dpiValue(8));
}

void CustomBtn::refreshSkin()
{
    setStyleSheet(styleSheetFor(StyleEnv::dark(), m_disabledTextRule));
    reloadSkinIcon(this);
}

bool CustomBtn::event(QEvent* event)
{
    if (WidgetSkin::takeRestyleEvent(event, false, [this] { refreshSkin(); }))
        return true;
    return QPushButton::event(event);
}

void CustomBtn::mousePressEvent(QMouseEvent* event)
{
    // The toggle happens on press, not on click, so releasing outside the button does not undo it.
    QPushButton::mousePressEvent(event);
    if (!m_checkIconToggle)
        return;
    if (icon().isNull())
        setIcon(themeIcon(2, QStringLiteral("tick.png")));
    else
        setIcon(QIcon());
}
