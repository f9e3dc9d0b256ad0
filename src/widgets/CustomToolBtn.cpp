/*
 * Gives a QToolButton a flat look in one of four colour sets, chosen by the primary flag and the
 * dark skin. The flag is fixed at construction; darkness is read anew whenever WidgetSkin runs the
 * restyle callback.
 */
#include "CustomToolBtn.h"

#include "JXVersion.h"
#include "UnitUtil.h"
#include "StyleEnv.h"
#include "WidgetSkin.h"

CustomToolBtn::CustomToolBtn(bool primary, QWidget* parent)
    : QToolButton(parent), m_primary(primary)
{
    setFont(JXVersion::menuFont());
    // The product is truncated: a scale of 1.5 gives 37, not 37.5.
    setFixedHeight(int(25 * UnitUtil::dpiScale96()));
}

CustomToolBtn::CustomToolBtn(bool primary, const QString& text, QWidget* parent)
    : CustomToolBtn(primary, parent)
{
    setText(text);
}

QString CustomToolBtn::styleSheetFor(bool primary, bool dark)
{
    const char* tail;
    if (dark)
        tail = primary ? "; background-color: #c5c7c8; color: #000000; border-radius: %1px;}QToolButton:hover{background-color: #e0e2e3;}"
                       : "; background-color: #737576; color: #f1f1f1; border-radius: %1px;}QToolButton:hover{background-color: #858788;}";
    else
        tail = primary ? "; background-color: #595d63; color: #ffffff; border-radius: %1px;}QToolButton:hover{background-color: #3f4247;}"
                       : "; background-color: #d6d6d6; color: #222222; border-radius: %1px;}QToolButton:hover{background-color: #c5c6c9;}";
    // Each tail starts with the semicolon that ends the font-family value. arg() binds to the tail
    // alone, so the font name is never searched for placeholders.
    return QStringLiteral("QToolButton{font-family: ") + WidgetSkin::fontFamily()
        + QString::fromLatin1(tail).arg(StyleEnv::num(3 * UnitUtil::dpiScale()));
}

void CustomToolBtn::restyle()
{
    setStyleSheet(styleSheetFor(m_primary, StyleEnv::dark()));
}

bool CustomToolBtn::event(QEvent* event)
{
    if (WidgetSkin::takeRestyleEvent(event, false, [this] { restyle(); }))
        return true;
    return QToolButton::event(event);
}
