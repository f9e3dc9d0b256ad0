/*
 * Lets WidgetSkin take restyle events, handing it the code that sets the sheet; others reach
 * QRadioButton.
 */
#include "CustomRadioBtn.h"

#include "ThemeStyle.h"
#include "WidgetSkin.h"

bool CustomRadioBtn::event(QEvent* event)
{
    if (WidgetSkin::takeRestyleEvent(event, false, [this] {
            setStyleSheet(radioCheckStyleSheet(CheckStyleParams(22)));
        }))
        return true;
    return QRadioButton::event(event);
}
