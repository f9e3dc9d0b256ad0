/*
 * Styles a push button purely through a sheet chosen by two switches, the button's primary flag
 * and the dark skin. The constructor fixes only font and height, so the colours arrive with the
 * first restyle(), run from setPrimary() or from a restyle event.
 */
#include "CustomPushButton.h"

#include "JXVersion.h"
#include "UnitUtil.h"
#include "StyleEnv.h"
#include "WidgetSkin.h"

CustomPushButton::CustomPushButton(bool primary, QWidget* parent)
    : QPushButton(parent), m_primary(primary)
{
    setFont(JXVersion::menuFont());
    setFixedHeight(int(25 * UnitUtil::dpiScale96()));
}

void CustomPushButton::setPrimary(bool primary)
{
    m_primary = primary;
    restyle();
}

QString CustomPushButton::styleSheetFor(bool primary, bool dark)
{
    const char* tail;
    if (dark)
        tail = primary ? "; background-color: #c5c7c8; color: #000000; border-radius: %1px;padding-left:%2px;padding-right:%2px;}QPushButton:hover{background-color: #e0e2e3;}"
                       : "; background-color: #737576; color: #f1f1f1; border-radius: %1px;padding-left:%2px;padding-right:%2px;}QPushButton:hover{background-color: #858788;}";
    else
        tail = primary ? "; background-color: #595d63; color: #ffffff; border-radius: %1px;padding-left:%2px;padding-right:%2px;}QPushButton:hover{background-color: #3f4247;}"
                       : "; background-color: #d6d6d6; color: #222222; border-radius: %1px;padding-left:%2px;padding-right:%2px;}QPushButton:hover{background-color: #c5c6c9;}";
    const double d = UnitUtil::dpiScale();
    // arg() works on the tail alone, so a percent sign in the font family is left as it is; %2
    // occurs twice and one value fills both paddings. At a dpiScale of 2 the radius is 6 px and
    // each padding 8 px.
    return QStringLiteral("QPushButton{font-family: ") + WidgetSkin::fontFamily()
        + QString::fromLatin1(tail).arg(StyleEnv::num(3 * d), StyleEnv::num(4 * d));
}

void CustomPushButton::restyle()
{
    setStyleSheet(styleSheetFor(m_primary, StyleEnv::dark()));
}

bool CustomPushButton::event(QEvent* event)
{
    if (WidgetSkin::takeRestyleEvent(event, false, [this] { restyle(); }))
        return true;
    return QPushButton::event(event);
}
